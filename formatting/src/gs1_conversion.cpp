/*
 * Turns the GS1 conversion settings into a pattern and a format string for the formatter, and
 * changes those settings from commands, JSON and the settings tree. BuildScript does the
 * translation and DataWitchConversion hands the two strings over, so a changed setting reaches the
 * formatter once that has run. ExecuteCommand handles a command and restarts the token counts; if
 * the command takes parameters, its tokens then go one by one to SetParameter. The global XSW
 * holds the transfer mode in two bits of its word 31.
 */
#include "formatting/gs1_conversion.h"

#include <cstdio>

#include "formatting/formatter.h"
#include "settings/settings.h"
#include "settings/tree/handles.h"

std::uint16_t XSW[128];

namespace zarn_gs1 {

namespace {

constexpr char const* kAimGroupCapturing = "(\\ST\\Su\\St\\Sk\\Sy\"\\Sa\"|)";
constexpr char const* kAimGroup = "(?:\\ST\\Su\\St\\Sk\\Sy\"\\Sa\"|)";
constexpr char const* kCode128Alternative = "/\\ST.+$";
constexpr char const* kMode1Body = "\\s80\\Ax+$";
constexpr char const* kMode1AimPrefix = "[0,1]";
constexpr char const* kSingleGroup = "[0]";
// The heads of modes 2 and 3 open one group, kElementTail opens a second and kElementEnd closes
// both; kMode4Head and kMode4Tail pair up on their own. Change a head and its tail together, or
// the joined pattern's brackets no longer match.
constexpr char const* kMode2Head = "\"(?:<\\Ax>\"\\Ax\\(\\I\\)\\D1";
constexpr char const* kMode3Head = "\"(?:<\\Ax>\"\\Ax\\D1";
constexpr char const* kElementTail = "\"(?:$|\"";
constexpr char const* kElementEnd = "\"))+$";
constexpr char const* kMode4Head = "\\s80(?:<\\s80>\"";
constexpr char const* kMode4Tail = "\"|.)+$";

// Code 0x0D becomes \x0D, or \k0D when key marks it as a keyboard key.
std::string Escape(std::uint8_t code, std::uint8_t key) {
  char text[8];
  std::snprintf(text, sizeof text, "\\%c%02X", key ? 'k' : 'x', code);
  return text;
}

// An unset separator gives an empty string, so callers can join it in without a test. A second
// code of 0xFF means there is none.
std::string SeparatorString(Separator const& s) {
  if (!s.Present()) return std::string();
  std::string out = Escape(s.code1, s.key1);
  if (s.code2 != 0xFF) out += Escape(s.code2, s.key2);
  return out;
}

// The product is divided by 10 and reduced to one byte to keep two hex digits: 20 times 16 is 320,
// which gives 32 and \d20. Larger products wrap: 200 times 64 gives 1280, which is 0 modulo 256.
std::string Delay(Gs1ConversionSettings const& s) {
  char text[8];
  std::snprintf(text, sizeof text, "\\d%02X", ((s.delayvalue * s.delaymultiple) / 10) % 256);
  return text;
}

// These are the bit values OutputField tests in its fmtByte: 1 for the day, 2 for the decimal
// point.
std::string DayDecimal(Gs1ConversionSettings const& s) {
  char text[8];
  std::snprintf(text, sizeof text, "\\Df%02X", (s.removeday ? 1 : 0) | (s.decimalpoint ? 2 : 0));
  return text;
}

// Elements 2 to 4 are optional, so the separator and delay sit inside the element's group and go
// away with it. Callers write element 1 themselves, as no data separator precedes it.
std::string DataElements(Gs1ConversionSettings const& s) {
  const std::string prefix = SeparatorString(s.dataseparator) + Delay(s);
  std::string out;
  for (char k : {'2', '3', '4'}) out += "(" + prefix + "\\D" + k + "|)";
  return out;
}

// A header or terminator: set when its first stored digit is neither 0xFF nor "F".
bool IsSet(std::uint8_t const* field) { return field[0] != 0xFF && field[0] != 'F'; }
// The field already holds two hex digit characters from StoreHex, so they are copied and not
// formatted as in Escape.
std::string Character(std::uint8_t const* field, std::uint8_t key) {
  return std::string(key ? "\\k" : "\\x") + static_cast<char>(field[0]) + static_cast<char>(field[1]);
}

// Adds one group per stored identifier, in table order. With aiindex -1 the loop does not run and
// the day and decimal part stands alone.
std::string Mode1Format(Gs1ConversionSettings const& s) {
  std::string out = DayDecimal(s);
  const int last = s.aiindex < 9 ? s.aiindex : 9;
  for (int i = 0; i <= last; ++i) {
    AiSetting const& e = s.ai[i];
    if (e.ai[0] == 0xFF) continue;  // only entries that hold an AI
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
    // Stops at the first 0, which SetParameter stores for the padding of short identifiers.
    for (int k = 0; k < 4 && e.ai[k] != 0 && e.ai[k] != 0xFF; ++k) ai.push_back(static_cast<char>(e.ai[k]));
    // The group ends in an empty alternative, so what stands inside it is dropped when the
    // identifier is missing. The flag moves headers and terminators outside the group, where they
    // are put out either way.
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

// Both strings come back empty for mode 0 and for decodemodec128 0. An unknown mode gives false
// even with decodemodec128 0, because the mode is tested first.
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

// An unknown mode gives -1 and leaves the formatter alone; otherwise the result is the
// formatter's, and callers take 0 as success.
int DataWitchConversion(Gs1ConversionSettings const& s, Formatter& formatter) {
  std::string pattern, format;
  if (!BuildScript(s, pattern, format)) return -1;
  formatter.SetGS1OutputMode(s.gs1outputmode);
  return formatter.SetGS1DataString(reinterpret_cast<unsigned char const*>(pattern.c_str()),
                                    reinterpret_cast<unsigned char const*>(format.c_str()));
}

// ---- the settings object ----------------------------------------------------------------------

namespace {

using Tree = zarn_configuration::configuration::Handle;
Tree& T() { return zarn_configuration::RootAs<Tree>(); }

char HexDigit(unsigned v) { return "0123456789ABCDEF"[v & 15]; }

struct KeyCode {
  char const* token;
  unsigned char code;
};
// CheckParameter asks TableCharacter first, so a token accepted there would not reach this table.
// The ranges in that function leave out the tokens listed here.
const KeyCode kDirectKeys[] = {
    {"7H", 0xB1}, {"7I", 0xB2}, {"7J", 0xB3}, {"7K", 0xB4}, {"7L", 0xF3}, {"7M", 0xB6}, {"7N", 0xB7}, {"7O", 0xBC},
    {"7P", 0xEA}, {"7Q", 0xD8}, {"7T", 0xB8}, {"7U", 0xD9}, {"7V", 0xDA}, {"7W", 0xDB}, {"7X", 0xDC}, {"7Y", 0x9F},
    {"7Z", 0xDE}, {"8J", 0xF0}, {"8K", 0xE2}, {"8L", 0xC9}, {"8M", 0xCA}, {"8N", 0xCB}, {"8O", 0xCC}, {"8P", 0xCD},
    {"8Q", 0xCE}, {"8R", 0xF2}, {"8S", 0xD0}, {"8T", 0xF1}, {"8U", 0xD2}, {"9S", 0xBE}, {"9X", 0xB0}, {"VQ", 0xB9},
    {"VR", 0xBA}, {"VS", 0xBB},
};

// The character of a two-character table code; false for other tokens.
bool TableCharacter(char a, char b, unsigned char& c) {
  // Maps a run of letters to consecutive codes: 5B is 0x20 + 1, the exclamation mark. A failed
  // range leaves c alone, so another can be tried after it.
  auto range = [&](char first, char last, unsigned base) {
    if (b < first || b > last) return false;
    c = static_cast<unsigned char>(base + (b - first));
    return true;
  };
  switch (a) {
    case '0': return range('A', 'Z', 'A');
    case '$':
      if (range('A', 'Z', 'a')) return true;
      switch (b) {
        case '1': c = 0xAD; return true;
        case '2': c = 0xAF; return true;
        case '3': c = 0xAE; return true;
        case '6': c = 0xAB; return true;
        case '8': c = 0xDF; return true;
        default: return false;
      }
    case '1': return range('A', 'Z', 0x01);
    case '5': return range('A', 'P', 0x20);
    case '6': return range('A', 'G', 0x3A);
    case '7': return range('A', 'F', 0x5B);
    case '9':
      if (range('A', 'E', 0x1B) || range('T', 'W', 0x7B)) return true;
      if (b == 'F') return c = 0x7F, true;
      // A match whose code is 0: callers must go by the result, not by c being nonzero.
      if (b == 'G') return c = 0x00, true;
      return false;
    default: return false;
  }
}

// Writes 0x0D as the characters 0 and D, without a terminating zero.
void StoreHex(std::uint8_t* field, unsigned value) {
  field[0] = static_cast<std::uint8_t>(HexDigit(value >> 4));
  field[1] = static_cast<std::uint8_t>(HexDigit(value));
}

}  // namespace

GS1Conversion& GS1Conversion::getInstance() {
  static GS1Conversion conversion(Formatter::getInstance());
  return conversion;
}

// Sets up XSW and the first script before joining the settings tree. The observers are bound
// before they are pushed, so the tree does not receive one without its callback.
GS1Conversion::GS1Conversion(Formatter& formatter) : formatter_(formatter) {
  XSW[124] = static_cast<std::uint16_t>(XSW[124] | (1u << 12));
  SetTransferWord(0);
  XSW[32] = static_cast<std::uint16_t>(0x3400 | (XSW[32] & 1));
  DataWitchConversion();
  enableObserver_.Bind<GS1Conversion, &GS1Conversion::onChangeGs1ConversionEnable>(*this);
  transferObserver_.Bind<GS1Conversion, &GS1Conversion::onChangeTransferGS128>(*this);
  T().gs1_conversion.enable.Push(enableObserver_);
  T().code.code128.enable_transfer_gs1_128.Push(transferObserver_);
}

// The tree has to let go of the observers before this object ends.
GS1Conversion::~GS1Conversion() {
  T().gs1_conversion.enable.Delete(enableObserver_);
  T().code.code128.enable_transfer_gs1_128.Delete(transferObserver_);
}

// Replaces bits 10 and 11 and keeps the rest of the word: mode 2 sets bit 11 and clears bit 10.
void GS1Conversion::SetTransferWord(std::uint8_t mode) {
  XSW[31] = static_cast<std::uint16_t>((XSW[31] & ~(3u << 10)) | ((mode & 3u) << 10));
}

// Leaves separators, delays and identifier entries as they are. Nothing is rebuilt here, so
// ExecuteCommand calls build after the presets of modes 2 and 3.
void GS1Conversion::Preset(std::uint8_t mode, std::uint8_t decode, bool checkai, bool removeday, bool aim, bool outai,
                           bool parentheses, bool decimal, bool sepEven) {
  s_.gs1outputmode = mode;
  s_.decodemodec128 = decode;
  s_.checkai = checkai;
  s_.removeday = removeday;
  s_.outaimfirstfnc1 = aim;
  s_.outai = outai;
  s_.parentheseai = parentheses;
  s_.decimalpoint = decimal;
  s_.outputsepevenifnotfoundai = sepEven;
}

int GS1Conversion::DataWitchConversion() { return zarn_gs1::DataWitchConversion(s_, formatter_); }

void GS1Conversion::SetDefault() {
  // The entry number outlives the reset, while the entries go back to their defaults. Deserialize
  // starts from here, so JSON without aiindex keeps the old number.
  const std::int32_t aiindex = s_.aiindex;
  s_ = Gs1ConversionSettings();
  s_.aiindex = aiindex;
  SetTransferWord(0);
  DataWitchConversion();
}

int GS1Conversion::ExecuteCommand(std::uint32_t code) {
  // SetParameter counts from here; without the reset a new command would go on in the middle of
  // the previous one's entry.
  tokens_ = separators_ = 0;
  // The code packs three characters, so X/K is 0x582F4B. The result is 1 when tokens are to
  // follow, 2 when the command is done, 0 when the script could not be set and 3 for an unknown
  // code.
  if ((code >> 8) != (('X' << 8) | '/')) return 3;
  const char c = static_cast<char>(code & 0xFF);
  auto build = [this] { return DataWitchConversion() == 0 ? 2 : 0; };
  switch (c) {
    case '1':
      Preset(1, 2, true, false, false, false, false, true, true);
      SetTransferWord(2);
      // No script is built yet; SetParameter does that after each identifier, header or terminator
      // token it accepts.
      for (AiSetting& e : s_.ai) e = AiSetting();
      s_.aiindex = 0;
      return 1;
    case '2': Preset(2, 2, true, false, false, true, true, false, false); SetTransferWord(2); return build();
    case '3': Preset(3, 2, true, false, false, false, false, true, false); SetTransferWord(2); return build();
    case 'A':
    case 'B':
      s_.decodemodec128 = c == 'A' ? 1 : 2;
      SetTransferWord(s_.decodemodec128);
      return build();
    case 'C': s_.outputsepevenifnotfoundai = true; return build();
    case 'D': s_.outputsepevenifnotfoundai = false; return build();
    case 'E': s_.removeday = false; return build();
    case 'F': s_.removeday = true; return build();
    case 'I': s_.delayvalue = 0; return build();
    case 'J': s_.delayvalue = 10; return build();
    case 'K': s_.delayvalue = 20; return build();
    case 'L': s_.delayvalue = 30; return build();
    case 'M': s_.delaymultiple = 1; return build();
    case 'N': s_.delaymultiple = 4; return build();
    case 'O': s_.delaymultiple = 16; return build();
    case 'P': s_.delaymultiple = 64; return build();
    case 'Q': s_.outaimfirstfnc1 = false; return build();
    case 'R': s_.outaimfirstfnc1 = true; return build();
    case 'S': s_.decimalpoint = false; return build();
    case 'T': s_.decimalpoint = true; return build();
    // Starting again from the default lets a single token replace a former separator of two codes.
    case 'W': s_.dataseparator = Separator(); return 1;
    case 'X': s_.elementseparator = Separator(); return 1;
    case 'Y': s_.fn1conv = Separator(); return 1;
    case 'Z':
      if (reply_ != nullptr) reply_(ShowSetting());
      return 2;
    default: return 3;
  }
}

// Reads $ with up to seven hex digits, or up to ten unsigned decimal digits: $1F is 31. The sum
// needs long long, since ten digits can exceed an int, as 9999999999 does; such numbers are
// refused after the loop. On failure value is untouched.
bool GS1Conversion::IsNumericalValue(char const* token, int length, int& value) {
  if (length <= 0) return false;
  long long v = 0;
  if (token[0] == '$') {
    if (length < 2 || length > 8) return false;
    for (int i = 1; i < length; ++i) {
      const char c = token[i];
      const int d = c >= '0' && c <= '9' ? c - '0' : c >= 'A' && c <= 'F' ? c - 'A' + 10 : c >= 'a' && c <= 'f' ? c - 'a' + 10 : -1;
      if (d < 0) return false;
      v = v * 16 + d;
    }
  } else {
    if (length > 10) return false;
    for (int i = 0; i < length; ++i) {
      if (token[i] < '0' || token[i] > '9') return false;
      v = v * 10 + (token[i] - '0');
    }
  }
  if (v > 0x7FFFFFFF) return false;
  value = static_cast<int>(v);
  return true;
}

bool GS1Conversion::CheckDirectKeyboardKeys(char const* token, int length, unsigned char& code) {
  if (length != 2) return false;
  for (KeyCode const& k : kDirectKeys)
    if (token[0] == k.token[0] && token[1] == k.token[1]) return code = k.code, true;
  return false;
}

// Sorts a token into a kind and its value. In the result, 4 marks a token usable as a character,
// 0x20 adds that it is a keyboard key, 0x10 is a packed identifier and 1 is no known form. The
// order of the tests matters: $A is found in the character table as the letter a before it could
// be read as hex 10, while $0A has three characters and gives 10.
int GS1Conversion::CheckParameter(char const* token, int length, int& number, unsigned char& character) {
  number = 0;
  character = 0;
  // Q5 has two readings: character is the digit's code 0x35 and number is 5.
  if (length == 2 && token[0] == 'Q' && token[1] >= '0' && token[1] <= '9') {
    character = static_cast<unsigned char>(token[1]);
    number = token[1] - '0';
    return 6;
  }
  if (length == 2 && TableCharacter(token[0], token[1], character)) {
    number = character;
    return 4;
  }
  if (length == 3) {
    static const KeyCode three[] = {{"DDX", 0xAA}, {"DDY", 0xA8}, {"EDG", 0xE1}, {"EDJ", 0xE6}};
    for (KeyCode const& k : three)
      if (std::string(token, 3) == k.token) {
        character = k.code;
        number = k.code;
        return 4;
      }
  }
  if (CheckDirectKeyboardKeys(token, length, character)) {
    number = character;
    return 0x24;
  }
  int value = 0;
  if (IsNumericalValue(token, length, value)) {
    number = value;
    // A number such as 300 lacks the 4 in its kind and so cannot pass as a character.
    if (value < 256) {
      character = static_cast<unsigned char>(value);
      return 0x0E;
    }
    return 0x0A;
  }
  if (length == 5 && token[0] == '/') {
    number = static_cast<int>((static_cast<unsigned>(static_cast<unsigned char>(token[1])) << 24) |
                              (static_cast<unsigned char>(token[2]) << 16) | (static_cast<unsigned char>(token[3]) << 8) |
                              static_cast<unsigned char>(token[4]));
    return 0x10;
  }
  return 1;
}

// Stores the next token of a command. It returns 16 on success, 64 for an unfit token or a full
// identifier table, 65 for a third separator token, 66 for a separator number above 255, and -1
// for other codes or a script that could not be set. Tokens refused with 64 are not counted, so
// the next one is tried in the same place.
int GS1Conversion::SetParameter(std::uint32_t code, char const* token, unsigned length) {
  int number = 0;
  unsigned char character = 0;
  const int kind = CheckParameter(token, static_cast<int>(length), number, character);
  if (code == Code('1')) {
    // Tokens come in rounds of five: identifier, two headers, two terminators. The seventh token
    // finds tokens_ at 6, so position 1 makes it header1 of the second entry.
    const unsigned position = tokens_ % 5;
    if (position == 0) {
      if (kind != 0x10) return 64;
      int entry = -1;
      // A first byte of 0xFF marks a free entry, and the lowest one is taken.
      for (int i = 0; i < 10 && entry < 0; ++i)
        if (s_.ai[i].ai[0] == 0xFF) entry = i;
      if (entry < 0) return 64;
      // F pads short identifiers: /01FF stores the characters 0 and 1 and two zero bytes.
      for (int k = 0; k < 4; ++k) s_.ai[entry].ai[k] = token[1 + k] == 'F' ? 0 : static_cast<std::uint8_t>(token[1 + k]);
      s_.aiindex = entry;
    } else {
      if ((kind & 0x04) == 0 || number < 0 || number >= 256 || s_.aiindex < 0 || s_.aiindex > 9) return 64;
      AiSetting& e = s_.ai[s_.aiindex];
      std::uint8_t* fields[4] = {e.header1, e.header2, e.terminator1, e.terminator2};
      std::uint8_t* marks[4] = {&e.header1Key, &e.header2Key, &e.terminator1Key, &e.terminator2Key};
      // A plain 0 leaves the field as it was but uses up the token, which skips a header or
      // terminator. The table token 9G means a real zero and is stored as 00.
      const bool zeroAllowed = length >= 2 && (token[0] == '9' || token[1] == 'G');
      if (character != 0 || zeroAllowed) {
        StoreHex(fields[position - 1], character);
        *marks[position - 1] = kind == 0x24 ? 1 : 0;
      }
    }
    ++tokens_;
    return DataWitchConversion() == 0 ? 16 : -1;
  }
  Separator* separator = code == Code('W') ? &s_.dataseparator : code == Code('X') ? &s_.elementseparator
                         : code == Code('Y') ? &s_.fn1conv : nullptr;
  if (separator == nullptr) return -1;
  if (number >= 256) return 66;
  unsigned char value = character;
  if (kind == 0x0E && number == 0) value = 0xFF;  // a number 0 is no character
  if (separators_ >= 2) return 65;
  if ((kind & 0x04) == 0) return 64;
  const std::uint8_t mark = kind == 0x24 ? 1 : 0;
  if (separators_ == 0) {
    separator->code1 = value;
    separator->key1 = mark;
  } else {
    separator->code2 = value;
    separator->key2 = mark;
  }
  ++separators_;
  return 16;
}

std::string GS1Conversion::ShowSetting() const {
  std::string r = "GS1 Convert Settings\r[Enable]\r  Code128             = ";
  r += HexDigit(s_.decodemodec128 % 16);
  r += "\r  DataMatrix          = 0\r  QR                  = 0\r[Settings]";
  const std::pair<char const*, bool> flags[] = {
      {"\r  CheckAI             = ", s_.checkai},       {"\r  RemoveDay)          = ", s_.removeday},
      {"\r  AimIdOutput         = ", s_.outaimfirstfnc1}, {"\r  AiOutput            = ", s_.outai},
      {"\r  ParenthesesAI       = ", s_.parentheseai},  {"\r  DecimalPoint        = ", s_.decimalpoint},
      {"\r  NoAIOutputSeparator = ", s_.outputsepevenifnotfoundai},
  };
  for (auto const& [label, value] : flags) r += std::string(label) + (value ? '1' : '0');
  auto hh = [](std::uint8_t c) { return std::string{HexDigit(c >> 4), HexDigit(c)}; };
  r += "\r\r[Separator]";
  r += "\r  Data Separator           = " + hh(s_.dataseparator.code1) + hh(s_.dataseparator.code2);
  r += "\r  Element String Separator = " + hh(s_.elementseparator.code1) + hh(s_.elementseparator.code2);
  r += "\r  Field Separator          = " + hh(s_.fn1conv.code1) + hh(s_.fn1conv.code2);
  r += "\r\r[Extra AI Field]\r  No _AI_ Head. Term.";
  auto column = [](std::uint8_t const* field) {
    std::string out;
    // The bytes are hex characters already and go out as they are, except that 0xFF is shown as F
    // and 0 as the digit 0.
    for (int k = 0; k < 2; ++k) out.push_back(field[k] == 0xFF ? 'F' : field[k] == 0 ? '0' : static_cast<char>(field[k]));
    return out;
  };
  for (int n = 1; n <= 10; ++n) {
    AiSetting const& e = s_.ai[n - 1];
    char head[16];
    std::snprintf(head, sizeof head, "\r  %2d ", n);
    std::string ai;
    if (e.ai[0] == 0xFF) {
      ai = "FFFF";
    } else {
      for (int k = 0; k < 4 && e.ai[k] != 0; ++k) ai.push_back(HexDigit(e.ai[k] & 15));
      // Zeros fill the left side up to four places, so identifier 01 is shown as 0001.
      ai.insert(0, 4 - ai.size(), '0');
    }
    r += head + ai + " " + column(e.header1) + " " + column(e.header2) + " " + column(e.terminator1) + " " +
         column(e.terminator2);
  }
  r += "\rEND\r";
  return r;
}

// Writes what differs from the defaults, plus aiindex in every case; Deserialize fills the gaps by
// starting from SetDefault. AddMember does not look for an existing key, so d must not hold these
// members yet.
void GS1Conversion::Serialize(rapidjson::Document& d) const {
  if (!d.IsObject()) d.SetObject();
  auto& a = d.GetAllocator();
  Gs1ConversionSettings const f;
  auto number = [&](char const* key, unsigned v, unsigned factory) {
    // StringRef keeps the pointer and not a copy, so a key must outlive the document, as literals
    // do.
    if (v != factory) d.AddMember(rapidjson::StringRef(key), v, a);
  };
  auto flag = [&](char const* key, bool v, bool factory) {
    if (v != factory) d.AddMember(rapidjson::StringRef(key), v, a);
  };
  number("decodemodec128", s_.decodemodec128, f.decodemodec128);
  flag("checkai", s_.checkai, f.checkai);
  flag("removeday", s_.removeday, f.removeday);
  flag("outaimfirstfnc1", s_.outaimfirstfnc1, f.outaimfirstfnc1);
  flag("outai", s_.outai, f.outai);
  flag("parentheseai", s_.parentheseai, f.parentheseai);
  flag("decimalpoint", s_.decimalpoint, f.decimalpoint);
  flag("outputsepevenifnotfoundai", s_.outputsepevenifnotfoundai, f.outputsepevenifnotfoundai);
  number("delayvalue", s_.delayvalue, f.delayvalue);
  number("delaymultiple", s_.delaymultiple, f.delaymultiple);
  number("gs1outputmode", s_.gs1outputmode, f.gs1outputmode);
  auto separator = [&](char const* key, Separator const& sep) {
    if (sep.code1 == 0xFF && sep.code2 == 0xFF) return;
    rapidjson::Value v(rapidjson::kArrayType);
    v.PushBack(static_cast<unsigned>(sep.code1), a).PushBack(static_cast<unsigned>(sep.code2), a);
    d.AddMember(rapidjson::StringRef(key), v, a);
  };
  separator("dataseparator", s_.dataseparator);
  separator("elementseparator", s_.elementseparator);
  separator("fn1conv", s_.fn1conv);
  d.AddMember("aiindex", s_.aiindex, a);
  if (s_.aiindex < 0) return;
  rapidjson::Value list(rapidjson::kArrayType);
  // Blank entries up to aiindex are written too, so the others keep their positions when read
  // back.
  for (int i = 0; i <= s_.aiindex && i < 10; ++i) {
    AiSetting const& e = s_.ai[i];
    auto bytes = [&](std::uint8_t const* p, int n) {
      rapidjson::Value v(rapidjson::kArrayType);
      for (int k = 0; k < n; ++k) v.PushBack(static_cast<unsigned>(p[k]), a);
      return v;
    };
    rapidjson::Value entry(rapidjson::kObjectType);
    entry.AddMember("ai", bytes(e.ai, 5), a);
    entry.AddMember("header1", bytes(e.header1, 2), a);
    entry.AddMember("header2", bytes(e.header2, 2), a);
    entry.AddMember("terminator1", bytes(e.terminator1, 2), a);
    entry.AddMember("terminator2", bytes(e.terminator2, 2), a);
    list.PushBack(entry, a);
  }
  d.AddMember("aisettings", list, a);
}

// False means the key is missing and the settings are unchanged.
bool GS1Conversion::Deserialize(rapidjson::Document& document) {
  if (!document.IsObject() || !document.HasMember("gs1conversion")) return false;
  return Deserialize(static_cast<rapidjson::Value const&>(document["gs1conversion"]));
}

// The reset comes first, so a missing setting gets its default, apart from aiindex. A value that
// is no object leaves the defaults and still gives true.
bool GS1Conversion::Deserialize(rapidjson::Value const& v) {
  SetDefault();
  if (!v.IsObject()) return true;
  // Values of another type than the setting's are skipped; arrays fill at most their fields.
  auto byte = [&](char const* key, std::uint8_t& out) {
    auto it = v.FindMember(key);
    // A number above 255 keeps its low eight bits: 300 becomes 44.
    if (it != v.MemberEnd() && it->value.IsUint()) out = static_cast<std::uint8_t>(it->value.GetUint());
  };
  auto flag = [&](char const* key, bool& out) {
    auto it = v.FindMember(key);
    if (it == v.MemberEnd()) return;
    // Flags may be numbers too; the low byte decides, so 256 counts as false.
    if (it->value.IsBool()) out = it->value.GetBool();
    else if (it->value.IsUint()) out = (it->value.GetUint() & 0xFF) != 0;
  };
  auto bytes = [](rapidjson::Value const& array, std::uint8_t* out, unsigned n) {
    if (!array.IsArray()) return;
    for (rapidjson::SizeType k = 0; k < array.Size() && k < n; ++k)
      if (array[k].IsUint()) out[k] = static_cast<std::uint8_t>(array[k].GetUint());
  };
  byte("decodemodec128", s_.decodemodec128);
  flag("checkai", s_.checkai);
  flag("removeday", s_.removeday);
  flag("outaimfirstfnc1", s_.outaimfirstfnc1);
  flag("outai", s_.outai);
  flag("parentheseai", s_.parentheseai);
  flag("decimalpoint", s_.decimalpoint);
  flag("outputsepevenifnotfoundai", s_.outputsepevenifnotfoundai);
  byte("delayvalue", s_.delayvalue);
  byte("delaymultiple", s_.delaymultiple);
  byte("gs1outputmode", s_.gs1outputmode);
  const std::pair<char const*, Separator*> separators[] = {
      {"dataseparator", &s_.dataseparator}, {"elementseparator", &s_.elementseparator}, {"fn1conv", &s_.fn1conv}};
  for (auto const& [key, sep] : separators) {
    auto it = v.FindMember(key);
    if (it == v.MemberEnd()) continue;
    // Begins with the present codes, so an array of one number changes code1 alone.
    std::uint8_t codes[2] = {sep->code1, sep->code2};
    bytes(it->value, codes, 2);
    sep->code1 = codes[0];
    sep->code2 = codes[1];
    // The JSON carries no key marks, so loaded codes are written as plain characters.
    sep->key1 = sep->key2 = 0;
  }
  auto index = v.FindMember("aiindex");
  if (index != v.MemberEnd() && index->value.IsInt()) {
    const int i = index->value.GetInt();
    // Keeps the number between -1, for no entry, and 9, the last index of s_.ai.
    s_.aiindex = i < -1 ? -1 : i > 9 ? 9 : i;
  }
  auto list = v.FindMember("aisettings");
  if (list != v.MemberEnd() && list->value.IsArray()) {
    for (rapidjson::SizeType i = 0; i < list->value.Size() && i < 10; ++i) {
      rapidjson::Value const& e = list->value[i];
      // The slot keeps its default, and later entries still land at their own index.
      if (!e.IsObject()) continue;
      AiSetting& entry = s_.ai[i];
      const std::pair<char const*, std::pair<std::uint8_t*, unsigned>> fields[] = {
          {"ai", {entry.ai, 5}},           {"header1", {entry.header1, 2}},         {"header2", {entry.header2, 2}},
          {"terminator1", {entry.terminator1, 2}}, {"terminator2", {entry.terminator2, 2}}};
      for (auto const& [key, field] : fields) {
        auto it = e.FindMember(key);
        if (it != e.MemberEnd()) bytes(it->value, field.first, field.second);
      }
      entry.header1Key = entry.header2Key = entry.terminator1Key = entry.terminator2Key = 0;
    }
  }
  // With an unknown gs1outputmode this leaves the formatter alone, and it keeps what SetDefault
  // handed over.
  DataWitchConversion();
  return true;
}

bool GS1Conversion::onChangeGs1ConversionEnable() {
  // Off selects mode 0 and decodemodec128 0, for which BuildScript gives two empty strings. Either
  // preset overwrites the flags that commands have set.
  if (T().gs1_conversion.enable.Get()) Preset(4, 2, false, false, true, true, false, true, false);
  else Preset(0, 0, false, true, true, true, false, false, false);
  return true;
}

bool GS1Conversion::onChangeTransferGS128() {
  const unsigned v = static_cast<unsigned>(T().code.code128.enable_transfer_gs1_128.Get());
  // Values above 2 are ignored and the former mode stays; the cast to unsigned turns negative ones
  // into large values, so they are ignored too.
  if (v <= 2) s_.decodemodec128 = static_cast<std::uint8_t>(v);
  return true;
}

}  // namespace zarn_gs1
