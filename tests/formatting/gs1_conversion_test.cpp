/*
 * Checks how GS1 conversion settings become a data edit script and how that script acts on labels.
 * BuildScript turns a Gs1ConversionSettings into a pattern and a format, DataWitchConversion
 * stores them in the formatter's memory 5, and FormatData then runs labels through that memory.
 * GS1Conversion sits above this: it changes its settings by commands and parameter tokens, reports
 * them, and saves and loads them as JSON. The tests follow the same layers, from script text
 * through converted output to commands and the settings file.
 */
#include "formatting/gs1_conversion.h"

#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include "formatting_fixture.h"

namespace gs1_conversion_test {

namespace {

using namespace zarn_gs1;
using fmt_test::Identifier;

// The field holds the hex digits as two characters without a terminator: "28" is stored as '2' and
// '8' and appears in the script as \x28.
void Stored(std::uint8_t* field, char const* digits) {
  field[0] = static_cast<std::uint8_t>(digits[0]);
  field[1] = static_cast<std::uint8_t>(digits[1]);
}
// Clears all five bytes first, since unset entries hold 0xFF; with at most four characters copied,
// the fifth byte stays 0 and ends the text.
void Ai(AiSetting& e, char const* ai) {
  for (int k = 0; k < 5; ++k) e.ai[k] = 0;
  for (int k = 0; k < 4 && ai[k] != 0; ++k) e.ai[k] = static_cast<std::uint8_t>(ai[k]);
}

struct Script {
  std::string pattern, format;
};
// Fails the running test when the settings are refused, so it suits only settings that must build;
// an empty script still counts as built.
Script Build(Gs1ConversionSettings const& s) {
  Script out;
  EXPECT_TRUE(BuildScript(s, out.pattern, out.format));
  return out;
}

TEST(Gs1Conversion, WorkedExamples) {
  // Mode 2 puts each identifier in parentheses. With outaimfirstfnc1 off, the pattern lacks the
  // optional \Sa part that the next two examples start with.
  Gs1ConversionSettings s;
  s.decodemodec128 = 2;
  s.gs1outputmode = 2;
  s.outaimfirstfnc1 = false;
  Script r = Build(s);
  EXPECT_EQ(r.pattern,
            "\\s80\"\\Df00\"(?:<\\Ax>\"\\Ax\\(\\I\\)\\D1(\\d00\\D2|)(\\d00\\D3|)(\\d00\\D4|)\"(?:$|\"\\d00\"))+$");
  EXPECT_EQ(r.format, "[0]");

  // With the other settings at factory values, the label passes through whole and only the
  // separators inside it are replaced, here by 1D.
  Gs1ConversionSettings b;
  b.decodemodec128 = 2;
  r = Build(b);
  EXPECT_EQ(r.pattern, "(?:\\ST\\Su\\St\\Sk\\Sy\"\\Sa\"|)\\s80(?:<\\s80>\"\\x1D\"|.)+$");

  // The delay is 20 times 4, so 80 ms; the script counts in steps of 10 ms and in hex, hence \d08.
  // The data separator goes before fields 2 to 4, the element separator between elements. A
  // decodemodec128 of 1 adds the \ST alternative at the end, and decimalpoint makes the format
  // \Df02.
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

  // Mode 1 sends chosen identifiers in table order, so the choice moves into the format and the
  // pattern only collects elements.
  Gs1ConversionSettings m1;
  m1.decodemodec128 = 2;
  m1.gs1outputmode = 1;
  m1.outaimfirstfnc1 = false;
  m1.decimalpoint = true;
  // With this on, header 28 and terminator 29 stand outside the optional group and go out even
  // when the label has no 01. The second build turns it off, and they move inside.
  m1.outputsepevenifnotfoundai = true;
  Ai(m1.ai[0], "01");
  Stored(m1.ai[0].header1, "28");
  Stored(m1.ai[0].terminator1, "29");
  Ai(m1.ai[1], "17");
  // aiindex is the index of the last entry in use, not a count: 1 means two entries.
  m1.aiindex = 1;
  r = Build(m1);
  EXPECT_EQ(r.pattern, "\\s80\\Ax+$");
  EXPECT_EQ(r.format,
            "\\Df02\\x28(\\A01[0]\\D1(\\d00\\D2|)(\\d00\\D3|)(\\d00\\D4|)|)\\x29(\\A17[0]\\d00\\D1(\\d00\\D2|)"
            "(\\d00\\D3|)(\\d00\\D4|)|)");
  // Entry 17 is still stored in ai[1] but lies beyond aiindex, so the format leaves it out.
  m1.aiindex = 0;
  m1.outputsepevenifnotfoundai = false;
  // Together with decimalpoint, still on from the first build, this raises the format from \Df02
  // to \Df03.
  m1.removeday = true;
  Stored(m1.ai[0].header2, "5B");
  Stored(m1.ai[0].terminator2, "5D");
  r = Build(m1);
  EXPECT_EQ(r.format, "\\Df03(\\x28\\x5B\\A01[0]\\D1(\\d00\\D2|)(\\d00\\D3|)(\\d00\\D4|)\\x29\\x5D|)");
}

TEST(Gs1Conversion, EdgeCases) {
  Gs1ConversionSettings s;  // factory values: no Code 128 transfer, nothing to convert
  // No mode produces a script while the Code 128 transfer is off, and the empty result is not an
  // error.
  for (std::uint8_t mode = 0; mode <= 4; ++mode) {
    s.gs1outputmode = mode;
    Script r = Build(s);
    EXPECT_TRUE(r.pattern.empty() && r.format.empty());
  }
  s.decodemodec128 = 2;
  // The other way round, mode 0 gives no script even with the transfer on.
  s.gs1outputmode = 0;
  EXPECT_TRUE(Build(s).pattern.empty());
  s.gs1outputmode = 4;
  s.outaimfirstfnc1 = false;
  // An empty separator leaves empty quotes, so separators in the label are removed rather than
  // copied.
  s.fn1conv = Separator{};
  EXPECT_EQ(Build(s).pattern, "\\s80(?:<\\s80>\"\"|.)+$");
  // The key flag after each code chooses how it is written: 1D without it gives \x1D, 1E with it
  // gives \k1E.
  s.fn1conv = Separator{0x1D, 0, 0x1E, 1};
  EXPECT_NE(Build(s).pattern.find("\"\\x1D\\k1E\""), std::string::npos);
  s.gs1outputmode = 2;
  // 30 times 64 is 1920 ms, or 192 steps of 10 ms, written C0 in hex. The shortest delay tried
  // below, 10 ms, gives 01.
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
  // F0 as the first header leaves out the whole header: neither it nor the 41 in header2 reaches
  // the format.
  Stored(s.ai[0].header1, "F0");
  Stored(s.ai[0].header2, "41");
  EXPECT_EQ(Build(s).format, "\\Df00(\\A3103[0]\\D1(\\d00\\D2|)(\\d00\\D3|)(\\d00\\D4|)|)");
  // Modes run from 0 to 4. BuildScript is called directly because Build would count the expected
  // refusal as a failure.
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
  // Both labels use symbology 4; modifier 1 and the AIM identifier ]C1 mark the GS1 form, modifier
  // 0 and ]C0 the plain one.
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
  // Long element strings convert whole; an output beyond a label's room is refused, never cut.
  for (int elements : {300, 356}) {
    services.Clear();
    std::string big;
    for (int i = 0; i < elements; ++i) big += (i ? "\x1D" : "") + std::string("10") + std::string(20, 'A');
    formatter.SetDecodeResult(&gs1, big.data(), static_cast<unsigned>(big.size()), nullptr, nullptr, 0);
    const bool out = formatter.FormatData();
    std::size_t bytes = 0, pauses = 0;
    // Text and pauses are separate records, so they are counted by kind; pauses stand only between
    // elements, one fewer than there are elements.
    for (auto const& r : services.records) {
      if (r.kind == OutputBufferData::kSerial) bytes += r.bytes.size();
      if (r.kind == OutputBufferData::kPause10ms) ++pauses;
    }
    if (elements == 300) {
      EXPECT_TRUE(out);
      EXPECT_EQ(pauses, 299u);
      EXPECT_EQ(bytes, 300u * 24 + 1);  // "(10)" and 20 characters each, then the suffix
    } else {
      EXPECT_FALSE(out);  // 8,187 bytes would become 8,544 characters
      EXPECT_TRUE(services.records.empty());
    }
  }
  // A refused mode returns -1 before memory 5 is touched, so the script stored earlier stays in
  // force.
  s.gs1outputmode = 7;
  EXPECT_EQ(DataWitchConversion(s, formatter), -1);
  EXPECT_TRUE(formatter.DataEdit().Enabled(5));  // unchanged
}

}  // namespace

namespace {

// Compact text, so comparing two results also compares the order of the members.
std::string Json(rapidjson::Document const& d) {
  rapidjson::StringBuffer b;
  rapidjson::Writer<rapidjson::StringBuffer> w(b);
  d.Accept(w);
  return b.GetString();
}

// Drives GS1Conversion as a command source would: ExecuteCommand selects a command, then Token
// feeds its parameters one at a time.
class Gs1CommandTest : public ::testing::Test {
 protected:
  void SetUp() override {
    fmt_test::ResetSettings();
    fmt_test::Set(fmt_test::T().indicator.buzzer.good_read.enable, false);
    formatter.reset(new Formatter);
    formatter->SetServices(&services);
    // Needs the formatter to exist already, since the conversion is built on it.
    gs1.reset(new GS1Conversion(*formatter));
  }
  int Token(char c, std::string const& token) {
    return gs1->SetParameter(GS1Conversion::Code(c), token.data(), static_cast<unsigned>(token.size()));
  }
  // Members are destroyed in reverse order, so the conversion goes before the formatter it was
  // built on, and the formatter before its services.
  fmt_test::RecordingServices services;
  std::unique_ptr<Formatter> formatter;
  std::unique_ptr<GS1Conversion> gs1;
};

TEST_F(Gs1CommandTest, ReportAndAiTable) {
  const std::string fresh = gs1->ShowSetting();
  // rfind with position 0 looks only at the start, making this a check that the report begins with
  // the text.
  EXPECT_EQ(fresh.rfind("GS1 Convert Settings\r[Enable]\r  Code128             = 0\r  DataMatrix          = 0", 0), 0u);
  EXPECT_NE(fresh.find("\r  Field Separator          = 1DFF"), std::string::npos);
  EXPECT_NE(fresh.find("\r  10 FFFF FF FF FF FF\rEND\r"), std::string::npos);
  EXPECT_NE(fresh.find("\r   1 FFFF FF FF FF FF\r   2 "), std::string::npos);

  // A result of 1 comes from commands that take tokens afterwards; '2' and 'A' return 2 and
  // rebuild the script at once.
  EXPECT_EQ(gs1->ExecuteCommand(GS1Conversion::Code('1')), 1);
  // The token with a slash opens an entry for its identifier, and the next four fill header1,
  // header2, terminator1 and terminator2. "0A" stands for the letter A, 41, and "1M" for the
  // control character 0D.
  for (char const* t : {"/01FF", "0A", "0B", "1M", "1J"}) EXPECT_EQ(Token('1', t), 16) << t;
  EXPECT_NE(gs1->ShowSetting().find("\r   1 0001 41 42 0D 0A"), std::string::npos);
  EXPECT_EQ(Token('1', "0A"), 64);  // an AI is due
  // Nine more entries after the first fill the table, leaving aiindex at 9, the last index.
  for (int i = 1; i < 10; ++i) {
    EXPECT_EQ(Token('1', "/17FF"), 16);
    for (int k = 0; k < 4; ++k) EXPECT_EQ(Token('1', "00"), 16);
  }
  EXPECT_EQ(Token('1', "/10FF"), 64);  // no free entry among the ten
  EXPECT_EQ(gs1->Settings().aiindex, 9);
  // Command '2' takes no parameters, so a token for it is refused outright.
  EXPECT_EQ(Token('2', "0A"), -1);

  // Separators: two characters at most, numbers below 256.
  EXPECT_EQ(gs1->ExecuteCommand(GS1Conversion::Code('W')), 1);
  // A refused number takes up no place: "9C" and "7H" still become the first and second character.
  // Only once both are set does the result change to 65.
  EXPECT_EQ(Token('W', "300"), 66);
  EXPECT_EQ(Token('W', "9C"), 16);
  EXPECT_EQ(Token('W', "7H"), 16);
  EXPECT_EQ(Token('W', "0A"), 65);
  EXPECT_EQ(Token('W', "xyz"), 65);  // the count is checked before the kind
  EXPECT_EQ(gs1->Settings().dataseparator.code1, 0x1D);
  EXPECT_EQ(gs1->Settings().dataseparator.code2, 0xB1);
  EXPECT_EQ(gs1->Settings().dataseparator.key2, 1);

  // CheckParameter classifies a token without changing any settings: the kind is the result, the
  // value goes to number or c.
  int number = 0;
  unsigned char c = 0;
  EXPECT_EQ(GS1Conversion::CheckParameter("Q7", 2, number, c), 6);
  EXPECT_EQ(GS1Conversion::CheckParameter("$Q", 2, number, c), 4);
  EXPECT_EQ(c, 'q');
  EXPECT_EQ(GS1Conversion::CheckParameter("$1", 2, number, c), 4);
  EXPECT_EQ(c, 0xAD);
  EXPECT_EQ(GS1Conversion::CheckParameter("EDJ", 3, number, c), 4);
  // 255 still fits one character and 256 does not; the two results differ by the bit 4 that
  // single-character tokens return.
  EXPECT_EQ(GS1Conversion::CheckParameter("$ff", 3, number, c), 0x0E);
  EXPECT_EQ(number, 255);
  EXPECT_EQ(GS1Conversion::CheckParameter("$100", 4, number, c), 0x0A);
  EXPECT_EQ(GS1Conversion::CheckParameter("9G", 2, number, c), 4);
  EXPECT_EQ(c, 0);
  EXPECT_EQ(GS1Conversion::CheckParameter("??", 2, number, c), 1);
}

TEST_F(Gs1CommandTest, CommandsBuildTheScript) {
  // No separate build step is needed: the command itself leaves memory 5 ready for the next label.
  EXPECT_EQ(gs1->ExecuteCommand(GS1Conversion::Code('2')), 2);
  auto gs1128 = Identifier(4, 1, "]C1", 'T');
  const std::string data = std::string("0112345678901231") + '\x1D' + "10AB";
  formatter->SetDecodeResult(&gs1128, data.data(), static_cast<unsigned>(data.size()), nullptr, nullptr, 0);
  EXPECT_TRUE(formatter->FormatData());
  EXPECT_EQ(services.Lines(), (std::vector<std::string>{"0:(01)12345678901231", "2:U+0000", "0:(10)AB", "0:\r"}));
  // Bits 10 and 11 of this word follow the Code 128 transfer setting: 2 after command '2', 1 after
  // 'A', whose pattern gains the \ST alternative.
  EXPECT_EQ(XSW[31] >> 10 & 3, 2);
  EXPECT_EQ(gs1->ExecuteCommand(GS1Conversion::Code('A')), 2);
  EXPECT_EQ(XSW[31] >> 10 & 3, 1);
  EXPECT_EQ(formatter->DataEdit().PatternText(5), std::string("\\s80\"\\Df00\"(?:<\\Ax>\"\\Ax\\(\\I\\)\\D1(\\d00\\D2|)(\\d00\\D3|)(\\d00\\D4|)\"(?:$|\"\\d00\"))+$/\\ST.+$"));
  // With the Code 128 alternative a plain Code 128 label is taken by memory 5 and waits: nothing goes out.
  services.Clear();
  auto c128 = Identifier(4, 0, "]C0", 'T');
  formatter->SetDecodeResult(&c128, "AB", 2, nullptr, nullptr, 0);
  EXPECT_FALSE(formatter->FormatData());
  EXPECT_TRUE(services.records.empty());
  // "X/Y" without characters empties the field separator; the default restores GS.
  EXPECT_EQ(gs1->ExecuteCommand(GS1Conversion::Code('Y')), 1);
  EXPECT_EQ(gs1->Settings().fn1conv.code1, 0xFF);
  gs1->SetDefault();
  EXPECT_EQ(gs1->Settings().fn1conv.code1, 0x1D);
  EXPECT_EQ(gs1->ExecuteCommand(GS1Conversion::Code('G')), 3);
  // The enable setting applies its preset; the script waits for the next build.
  fmt_test::SetFlag(fmt_test::T().gs1_conversion.enable, true);
  // SetFlag writes only the stored byte, so the setting is marked as updated and committed before
  // the preset is looked for in gs1.
  fmt_test::T().gs1_conversion.enable.UpdateAll();
  EXPECT_TRUE(zarn_configuration::GetCommandSystem().Commit());
  EXPECT_EQ(gs1->Settings().gs1outputmode, 4);
  EXPECT_EQ(gs1->Settings().decodemodec128, 2);
  EXPECT_FALSE(formatter->DataEdit().Enabled(5));
}

TEST_F(Gs1CommandTest, SettingsFile) {
  rapidjson::Document d;
  gs1->Serialize(d);
  // With factory values just the field separator, aiindex and one identifier entry are written;
  // entries go up to aiindex, and 255 marks an unset byte.
  EXPECT_EQ(Json(d), "{\"fn1conv\":[29,255],\"aiindex\":0,\"aisettings\":[{\"ai\":[255,255,255,255,255],\"header1\":"
                     "[255,255],\"header2\":[255,255],\"terminator1\":[255,255],\"terminator2\":[255,255]}]}");
  gs1->ExecuteCommand(GS1Conversion::Code('1'));
  for (char const* t : {"/01FF", "0A", "0B", "1M", "1J"}) Token('1', t);
  gs1->ExecuteCommand(GS1Conversion::Code('L'));
  rapidjson::Document saved;
  gs1->Serialize(saved);
  rapidjson::Document file;
  file.SetObject();
  // The value is copied with the allocator of file, because AddMember takes over what it is given
  // and saved is still needed for the last comparison.
  file.AddMember("gs1conversion", rapidjson::Value(saved, file.GetAllocator()), file.GetAllocator());
  GS1Conversion other(*formatter);
  EXPECT_TRUE(other.Deserialize(file));
  // Two checks of the round trip: the reports must agree, and saving the loaded settings must give
  // the same text, so no field is lost on either side.
  EXPECT_EQ(other.ShowSetting(), gs1->ShowSetting());
  rapidjson::Document again;
  other.Serialize(again);
  EXPECT_EQ(Json(again), Json(saved));

  rapidjson::Document none;
  // A file without the gs1conversion member is reported as not loaded.
  none.Parse("{\"other\":1}");
  EXPECT_FALSE(other.Deserialize(none));
  // Wrong types are skipped, arrays fill at most their fields, aiindex stays within the table.
  rapidjson::Document odd;
  // The text for delayvalue leaves the 0 in place, while 77 for aiindex is cut to 9, the last of
  // ten entries. Of four numbers for fn1conv the first two are kept, of eight for ai the first
  // five, and 49 is the character '1'. Twelve array elements meet a table of ten.
  odd.Parse("{\"gs1conversion\":{\"delayvalue\":\"x\",\"removeday\":true,\"aiindex\":77,\"fn1conv\":[1,2,3,4],"
            "\"aisettings\":[{\"ai\":[48,49,0,0,0,9,9,9],\"header1\":\"no\"},1,2,3,4,5,6,7,8,9,10,11]}}");
  EXPECT_TRUE(other.Deserialize(odd));
  EXPECT_EQ(other.Settings().delayvalue, 0);
  EXPECT_TRUE(other.Settings().removeday);
  EXPECT_EQ(other.Settings().aiindex, 9);
  EXPECT_EQ(other.Settings().fn1conv.code2, 2);
  EXPECT_EQ(other.Settings().ai[0].ai[1], '1');
}

}  // namespace

namespace {

// Looks at the process-wide instances rather than fresh objects, so it holds only while no other
// test in the same process has changed them. Memory 5 is off although the mode is 4, because the
// factory settings transfer no Code 128 labels.
TEST(Gs1ConversionInstance, BuiltOnceWithTheFormatter) {
  GS1Conversion& one = GS1Conversion::getInstance();
  EXPECT_EQ(&one, &GS1Conversion::getInstance());
  EXPECT_EQ(one.Settings().gs1outputmode, 4);
  EXPECT_FALSE(Formatter::getInstance().DataEdit().Enabled(5));  // nothing to convert by default
}

}  // namespace

}  // namespace gs1_conversion_test
