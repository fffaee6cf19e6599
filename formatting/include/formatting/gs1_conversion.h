// GS1 conversion scripts: the conversion settings turned into one pattern sentence and one format
// sentence of the data-editing language, installed as data-edit memory 5.
#pragma once

#include <cstdint>
#include <string>

#include <rapidjson/document.h>

#include "settings/observer.h"

class Formatter;

// The legacy matrix-code engine's switch words; GS1 conversion writes words 31, 32 and 124.
extern std::uint16_t XSW[128];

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

// The conversion settings with their commands ("X/1" ... "X/Z" and the parameter tokens that follow
// some of them), the settings report, the member "gs1conversion" of /data/settings, and the script
// build after every change. The application registers it as parameter object 7 and hands its
// replies to the command channel.
class GS1Conversion {
 public:
  using Reply = void (*)(std::string const& text);

  // The one object; building it builds the formatter first.
  static GS1Conversion& getInstance();
  explicit GS1Conversion(Formatter& formatter);
  ~GS1Conversion();
  GS1Conversion(GS1Conversion const&) = delete;
  GS1Conversion& operator=(GS1Conversion const&) = delete;

  static constexpr std::uint32_t Code(char c) { return ('X' << 16) | ('/' << 8) | static_cast<unsigned char>(c); }

  // 1 parameter tokens follow, 2 done, 0 the script built after the change was refused, 3 not a
  // command of this object.
  int ExecuteCommand(std::uint32_t code);
  // 16 accepted, 64 / 65 / 66 refused, -1 no parameters for this code or the script was refused.
  int SetParameter(std::uint32_t code, char const* token, unsigned length);
  static int CheckParameter(char const* token, int length, int& number, unsigned char& character);
  static bool IsNumericalValue(char const* token, int length, int& value);
  static bool CheckDirectKeyboardKeys(char const* token, int length, unsigned char& code);

  void SetDefault();
  std::string ShowSetting() const;
  void SetReply(Reply reply) { reply_ = reply; }
  void Serialize(rapidjson::Document& document) const;
  bool Deserialize(rapidjson::Document& document);
  bool Deserialize(rapidjson::Value const& value);
  int DataWitchConversion();

  Gs1ConversionSettings const& Settings() const { return s_; }

  bool onChangeGs1ConversionEnable();
  bool onChangeTransferGS128();

 private:
  void Preset(std::uint8_t mode, std::uint8_t decode, bool checkai, bool removeday, bool aim, bool outai,
              bool parentheses, bool decimal, bool sepEven);
  void SetTransferWord(std::uint8_t mode);

  Formatter& formatter_;
  Gs1ConversionSettings s_;
  unsigned tokens_ = 0;      // parameter tokens since "X/1"
  unsigned separators_ = 0;  // separator characters since "X/W", "X/X", "X/Y"
  Reply reply_ = nullptr;
  zarn_configuration::DelegateObserver enableObserver_;
  zarn_configuration::DelegateObserver transferObserver_;
};

// Builds the two sentences; false for an output mode above 4.
bool BuildScript(Gs1ConversionSettings const& s, std::string& pattern, std::string& format);
// Builds and installs them as memory 5: 0, or -1 when the mode is above 4 (nothing installed) or the
// formatter refused them.
int DataWitchConversion(Gs1ConversionSettings const& s, Formatter& formatter);

}  // namespace zarn_gs1
