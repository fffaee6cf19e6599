#include "formatting/gs1_conversion.h"

#include <cstdio>

#include "formatting/formatter.h"

namespace zarn_gs1 {

namespace {

constexpr char const* kAimGroupCapturing = "(\\ST\\Su\\St\\Sk\\Sy\"\\Sa\"|)";
constexpr char const* kAimGroup = "(?:\\ST\\Su\\St\\Sk\\Sy\"\\Sa\"|)";
constexpr char const* kCode128Alternative = "/\\ST.+$";
constexpr char const* kMode1Body = "\\s80\\Ax+$";
constexpr char const* kMode1AimPrefix = "[0,1]";
constexpr char const* kSingleGroup = "[0]";
constexpr char const* kMode2Head = "\"(?:<\\Ax>\"\\Ax\\(\\I\\)\\D1";
constexpr char const* kMode3Head = "\"(?:<\\Ax>\"\\Ax\\D1";
constexpr char const* kElementTail = "\"(?:$|\"";
constexpr char const* kElementEnd = "\"))+$";
constexpr char const* kMode4Head = "\\s80(?:<\\s80>\"";
constexpr char const* kMode4Tail = "\"|.)+$";

std::string Escape(std::uint8_t code, std::uint8_t key) {
  char text[8];
  std::snprintf(text, sizeof text, "\\%c%02X", key ? 'k' : 'x', code);
  return text;
}

std::string SeparatorString(Separator const& s) {
  if (!s.Present()) return std::string();
  std::string out = Escape(s.code1, s.key1);
  if (s.code2 != 0xFF) out += Escape(s.code2, s.key2);
  return out;
}

std::string Delay(Gs1ConversionSettings const& s) {
  char text[8];
  std::snprintf(text, sizeof text, "\\d%02X", ((s.delayvalue * s.delaymultiple) / 10) % 256);
  return text;
}

std::string DayDecimal(Gs1ConversionSettings const& s) {
  char text[8];
  std::snprintf(text, sizeof text, "\\Df%02X", (s.removeday ? 1 : 0) | (s.decimalpoint ? 2 : 0));
  return text;
}

std::string DataElements(Gs1ConversionSettings const& s) {
  const std::string prefix = SeparatorString(s.dataseparator) + Delay(s);
  std::string out;
  for (char k : {'2', '3', '4'}) out += "(" + prefix + "\\D" + k + "|)";
  return out;
}

// A header or terminator: set when its first stored digit is neither 0xFF nor "F".
bool IsSet(std::uint8_t const* field) { return field[0] != 0xFF && field[0] != 'F'; }
std::string Character(std::uint8_t const* field, std::uint8_t key) {
  return std::string(key ? "\\k" : "\\x") + static_cast<char>(field[0]) + static_cast<char>(field[1]);
}

std::string Mode1Format(Gs1ConversionSettings const& s) {
  std::string out = DayDecimal(s);
  const int last = s.aiindex < 9 ? s.aiindex : 9;
  for (int i = 0; i <= last; ++i) {
    AiSetting const& e = s.ai[i];
    std::string headers, terminators;
    if (IsSet(e.header1)) {
      headers = Character(e.header1, e.header1Key);
      if (IsSet(e.header2)) headers += Character(e.header2, e.header2Key);
    }
    if (IsSet(e.terminator1)) {
      terminators = Character(e.terminator1, e.terminator1Key);
      if (IsSet(e.terminator2)) terminators += Character(e.terminator2, e.terminator2Key);
    }
    std::string ai;
    for (int k = 0; k < 4 && e.ai[k] != 0 && e.ai[k] != 0xFF; ++k) ai.push_back(static_cast<char>(e.ai[k]));
    if (!s.outputsepevenifnotfoundai) out += "(";
    out += headers;
    if (s.outputsepevenifnotfoundai) out += "(";
    out += "\\A" + ai + "[0]";
    if (i > 0) out += Delay(s);
    out += "\\D1" + DataElements(s);
    out += s.outputsepevenifnotfoundai ? "|)" + terminators : terminators + "|)";
  }
  return out;
}

std::string ElementPattern(Gs1ConversionSettings const& s, char const* head) {
  return "\\s80\"" + DayDecimal(s) + head + DataElements(s) + kElementTail + SeparatorString(s.elementseparator) +
         Delay(s) + kElementEnd;
}

}  // namespace

bool BuildScript(Gs1ConversionSettings const& s, std::string& pattern, std::string& format) {
  pattern.clear();
  format.clear();
  const bool aim = s.outaimfirstfnc1;
  switch (s.gs1outputmode) {
    case 0: break;
    case 1:
      pattern = std::string(aim ? kAimGroupCapturing : "") + kMode1Body;
      format = std::string(aim ? kMode1AimPrefix : "") + Mode1Format(s);
      break;
    case 2:
    case 3:
      pattern = std::string(aim ? kAimGroup : "") + ElementPattern(s, s.gs1outputmode == 2 ? kMode2Head : kMode3Head);
      format = kSingleGroup;
      break;
    case 4:
      pattern = std::string(aim ? kAimGroup : "") + kMode4Head + SeparatorString(s.fn1conv) + kMode4Tail;
      format = kSingleGroup;
      break;
    default: return false;
  }
  if (s.gs1outputmode != 0 && s.decodemodec128 == 1) pattern += kCode128Alternative;
  if (s.decodemodec128 == 0) {
    pattern.clear();
    format.clear();
  }
  return true;
}

int DataWitchConversion(Gs1ConversionSettings const& s, Formatter& formatter) {
  std::string pattern, format;
  if (!BuildScript(s, pattern, format)) return -1;
  formatter.SetGS1OutputMode(s.gs1outputmode);
  return formatter.SetGS1DataString(reinterpret_cast<unsigned char const*>(pattern.c_str()),
                                    reinterpret_cast<unsigned char const*>(format.c_str()));
}

}  // namespace zarn_gs1
