#include "formatting/gs1_conversion.h"

#include "formatting_fixture.h"

namespace {

using namespace zarn_gs1;
using fmt_test::Identifier;

void Stored(std::uint8_t* field, char const* digits) {
  field[0] = static_cast<std::uint8_t>(digits[0]);
  field[1] = static_cast<std::uint8_t>(digits[1]);
}
void Ai(AiSetting& e, char const* ai) {
  for (int k = 0; k < 5; ++k) e.ai[k] = 0;
  for (int k = 0; k < 4 && ai[k] != 0; ++k) e.ai[k] = static_cast<std::uint8_t>(ai[k]);
}

struct Script {
  std::string pattern, format;
};
Script Build(Gs1ConversionSettings const& s) {
  Script out;
  EXPECT_TRUE(BuildScript(s, out.pattern, out.format));
  return out;
}

TEST(Gs1Conversion, WorkedExamples) {
  Gs1ConversionSettings s;
  s.decodemodec128 = 2;
  s.gs1outputmode = 2;
  s.outaimfirstfnc1 = false;
  Script r = Build(s);
  EXPECT_EQ(r.pattern,
            "\\s80\"\\Df00\"(?:<\\Ax>\"\\Ax\\(\\I\\)\\D1(\\d00\\D2|)(\\d00\\D3|)(\\d00\\D4|)\"(?:$|\"\\d00\"))+$");
  EXPECT_EQ(r.format, "[0]");

  Gs1ConversionSettings b;
  b.decodemodec128 = 2;
  r = Build(b);
  EXPECT_EQ(r.pattern, "(?:\\ST\\Su\\St\\Sk\\Sy\"\\Sa\"|)\\s80(?:<\\s80>\"\\x1D\"|.)+$");

  Gs1ConversionSettings m3;
  m3.decodemodec128 = 1;
  m3.gs1outputmode = 3;
  m3.decimalpoint = true;
  m3.delayvalue = 20;
  m3.delaymultiple = 4;
  m3.dataseparator = Separator{0x1D, 0, 0xFF, 0};
  m3.elementseparator = Separator{0x20, 0, 0xFF, 0};
  r = Build(m3);
  EXPECT_EQ(r.pattern,
            "(?:\\ST\\Su\\St\\Sk\\Sy\"\\Sa\"|)\\s80\"\\Df02\"(?:<\\Ax>\"\\Ax\\D1(\\x1D\\d08\\D2|)(\\x1D\\d08\\D3|)"
            "(\\x1D\\d08\\D4|)\"(?:$|\"\\x20\\d08\"))+$/\\ST.+$");

  Gs1ConversionSettings m1;
  m1.decodemodec128 = 2;
  m1.gs1outputmode = 1;
  m1.outaimfirstfnc1 = false;
  m1.decimalpoint = true;
  m1.outputsepevenifnotfoundai = true;
  Ai(m1.ai[0], "01");
  Stored(m1.ai[0].header1, "28");
  Stored(m1.ai[0].terminator1, "29");
  Ai(m1.ai[1], "17");
  m1.aiindex = 1;
  r = Build(m1);
  EXPECT_EQ(r.pattern, "\\s80\\Ax+$");
  EXPECT_EQ(r.format,
            "\\Df02\\x28(\\A01[0]\\D1(\\d00\\D2|)(\\d00\\D3|)(\\d00\\D4|)|)\\x29(\\A17[0]\\d00\\D1(\\d00\\D2|)"
            "(\\d00\\D3|)(\\d00\\D4|)|)");
  m1.aiindex = 0;
  m1.outputsepevenifnotfoundai = false;
  m1.removeday = true;
  Stored(m1.ai[0].header2, "5B");
  Stored(m1.ai[0].terminator2, "5D");
  r = Build(m1);
  EXPECT_EQ(r.format, "\\Df03(\\x28\\x5B\\A01[0]\\D1(\\d00\\D2|)(\\d00\\D3|)(\\d00\\D4|)\\x29\\x5D|)");
}

TEST(Gs1Conversion, EdgeCases) {
  Gs1ConversionSettings s;  // factory values: no Code 128 transfer, nothing to convert
  for (std::uint8_t mode = 0; mode <= 4; ++mode) {
    s.gs1outputmode = mode;
    Script r = Build(s);
    EXPECT_TRUE(r.pattern.empty() && r.format.empty());
  }
  s.decodemodec128 = 2;
  s.gs1outputmode = 0;
  EXPECT_TRUE(Build(s).pattern.empty());
  s.gs1outputmode = 4;
  s.outaimfirstfnc1 = false;
  s.fn1conv = Separator{};
  EXPECT_EQ(Build(s).pattern, "\\s80(?:<\\s80>\"\"|.)+$");
  s.fn1conv = Separator{0x1D, 0, 0x1E, 1};
  EXPECT_NE(Build(s).pattern.find("\"\\x1D\\k1E\""), std::string::npos);
  s.gs1outputmode = 2;
  s.delayvalue = 30;
  s.delaymultiple = 64;
  EXPECT_NE(Build(s).pattern.find("\\dC0"), std::string::npos);
  s.delayvalue = 10;
  s.delaymultiple = 1;
  EXPECT_NE(Build(s).pattern.find("\\d01"), std::string::npos);
  s.gs1outputmode = 1;
  s.delayvalue = 0;
  Ai(s.ai[0], "3103");
  Stored(s.ai[0].header1, "B1");
  s.ai[0].header1Key = 1;
  s.aiindex = 0;
  EXPECT_EQ(Build(s).format, "\\Df00(\\kB1\\A3103[0]\\D1(\\d00\\D2|)(\\d00\\D3|)(\\d00\\D4|)|)");
  Stored(s.ai[0].header1, "F0");
  Stored(s.ai[0].header2, "41");
  EXPECT_EQ(Build(s).format, "\\Df00(\\A3103[0]\\D1(\\d00\\D2|)(\\d00\\D3|)(\\d00\\D4|)|)");
  s.gs1outputmode = 5;
  std::string p, f;
  EXPECT_FALSE(BuildScript(s, p, f));
}

TEST(Gs1Conversion, ConvertsThroughMemoryFive) {
  fmt_test::ResetSettings();
  fmt_test::Set(fmt_test::T().indicator.buzzer.good_read.enable, false);
  Formatter formatter;
  fmt_test::RecordingServices services;
  formatter.SetServices(&services);
  Gs1ConversionSettings s;
  s.decodemodec128 = 2;
  s.gs1outputmode = 2;
  s.outaimfirstfnc1 = false;
  ASSERT_EQ(DataWitchConversion(s, formatter), 0);
  auto gs1 = Identifier(4, 1, "]C1", 'T');
  const std::string data = std::string("0112345678901231") + '\x1D' + "10AB";
  formatter.SetDecodeResult(&gs1, data.data(), static_cast<unsigned>(data.size()), nullptr, nullptr, 0);
  EXPECT_TRUE(formatter.FormatData());
  // Memory 5 with an output mode: the symbology suffix applies.
  EXPECT_EQ(services.Lines(), (std::vector<std::string>{"0:(01)12345678901231", "2:U+0000", "0:(10)AB", "0:\r"}));
  services.Clear();
  // A plain Code 128 label is not GS1: memory 5 does not take it.
  auto c128 = Identifier(4, 0, "]C0", 'T');
  formatter.SetDecodeResult(&c128, "AB", 2, nullptr, nullptr, 0);
  EXPECT_TRUE(formatter.FormatData());
  EXPECT_EQ(services.Lines(), (std::vector<std::string>{"0:AB", "0:\r"}));
  s.gs1outputmode = 7;
  EXPECT_EQ(DataWitchConversion(s, formatter), -1);
  EXPECT_TRUE(formatter.DataEdit().Enabled(5));  // unchanged
}

}  // namespace
