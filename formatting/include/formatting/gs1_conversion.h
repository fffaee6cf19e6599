// GS1 conversion scripts: the conversion settings turned into one pattern sentence and one format
// sentence of the data-editing language, installed as data-edit memory 5.
#pragma once

#include <cstdint>
#include <string>

class Formatter;

namespace zarn_gs1 {

// Two characters: code and direct-key mark each; code 0xFF means no character.
struct Separator {
  std::uint8_t code1 = 0xFF, key1 = 0, code2 = 0xFF, key2 = 0;
  bool Present() const { return code1 != 0xFF; }
};

// One entry of the AI table; characters stored as two upper-case hexadecimal digit characters.
struct AiSetting {
  std::uint8_t ai[5] = {0xFF, 0xFF, 0xFF, 0xFF, 0xFF};
  std::uint8_t header1[2] = {0xFF, 0xFF};
  std::uint8_t header1Key = 0;
  std::uint8_t header2[2] = {0xFF, 0xFF};
  std::uint8_t header2Key = 0;
  std::uint8_t terminator1[2] = {0xFF, 0xFF};
  std::uint8_t terminator1Key = 0;
  std::uint8_t terminator2[2] = {0xFF, 0xFF};
  std::uint8_t terminator2Key = 0;
};

struct Gs1ConversionSettings {
  std::uint8_t decodemodec128 = 0;
  std::uint8_t gs1outputmode = 4;
  bool checkai = false;
  bool removeday = false;
  bool outaimfirstfnc1 = true;
  bool outai = true;
  bool parentheseai = false;
  bool decimalpoint = false;
  bool outputsepevenifnotfoundai = false;
  std::uint8_t delayvalue = 0;
  std::uint8_t delaymultiple = 1;
  Separator dataseparator;
  Separator elementseparator;
  Separator fn1conv{0x1D, 0, 0xFF, 0};
  AiSetting ai[10];
  std::int32_t aiindex = 0;
};

// Builds the two sentences; false for an output mode above 4.
bool BuildScript(Gs1ConversionSettings const& s, std::string& pattern, std::string& format);
// Builds and installs them as memory 5: 0, or -1 when the mode is above 4 (nothing installed) or the
// formatter refused them.
int DataWitchConversion(Gs1ConversionSettings const& s, Formatter& formatter);

}  // namespace zarn_gs1
