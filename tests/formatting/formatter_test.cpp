/*
 * Sends labels through the Formatter and compares the records it queues with expected lines, each
 * made of the record kind, a colon and the content. Interface code 9 gives the text as bytes in
 * kind 0 records, while 10 converts it through a code page and gives code points in kind 1
 * records. Settings and recorded output carry over from one row to the next, so the loops set what
 * a row depends on and clear the recorder before each label. Rows that need code page conversion
 * are left out where iconv does not offer it.
 */
#include "formatting/formatter.h"

#include "formatting/symbology.h"
#include "formatting_fixture.h"

namespace formatter_test {

namespace {

using fmt_test::FormatterTest;
using fmt_test::Identifier;
using fmt_test::Set;
using fmt_test::SetText;
using fmt_test::T;
using Lines = std::vector<std::string>;

// Builds strings with zero bytes, at which a string made from a plain literal would end.
std::string Bytes(std::initializer_list<int> bytes) {
  std::string s;
  for (int b : bytes) s.push_back(static_cast<char>(b));
  return s;
}

TEST_F(FormatterTest, SymbologyNumbers) {
  struct Row {
    int symbology;
    unsigned modifier;
    int identifier;
  };
  // The modifier picks between variants of one symbology: 4 gives 31 with modifier 0 or 3 but 32
  // with 1 or 5. For symbology 1, bit 4 goes before bit 8, so 12 gives 15 and not 16. A symbology
  // without a number, such as 77, gives 0.
  const Row rows[] = {
      {1, 0, 14},      {1, 4, 15},      {1, 8, 16},      {1, 12, 15},     {3, 0, 17},      {4, 1, 32},
      {4, 5, 32},      {4, 3, 31},      {4, 0, 31},      {5, 0, 18},      {6, 0, 21},      {7, 0, 22},
      {8, 0, 23},      {9, 0, 24},      {10, 0, 25},     {11, 0, 27},     {12, 0, 5},      {12, 0x100, 6},
      {13, 0x200, 10}, {13, 0, 9},      {14, 0x100, 8},  {15, 0, 11},     {15, 0x300, 12}, {16, 0, 35},
      {16, 0x100, 36}, {16, 0x200, 37}, {16, 0x300, 36}, {17, 0, 33},     {18, 0, 34},     {19, 0, 30},
      {20, 0, 28},     {21, 0, 29},     {22, 0, 26},     {23, 0, 40},     {24, 0, 39},     {25, 0, 63},
      {26, 0, 64},     {27, 0, 66},     {28, 0, 65},     {29, 0, 38},     {30, 0, 79},     {31, 0, 50},
      {32, 0, 51},     {33, 0, 47},     {33, 2, 59},     {34, 0, 48},     {35, 0x11, 58},  {35, 0x12, 43},
      {35, 1, 58},     {36, 0, 44},     {36, 0x10, 45},  {37, 0, 46},     {38, 0, 49},     {39, 0, 52},
      {40, 0, 97},     {40, 1, 98},     {41, 0, 42},     {42, 0, 80},     {51, 0, 89},     {57, 0, 95},
      {59, 0, 96},     {0, 0, 0},       {58, 0, 0},      {60, 0, 0},      {77, 0, 0},
  };
  for (Row const& r : rows) {
    // A label of another family first, so a number left over from it would show.
    auto before = Identifier(33, 0, "]Q1");
    // This label sets the number to 47, so the rows that expect 0 prove that the number is reset.
    formatter->SetDecodeResult(&before, "x", 1, nullptr, nullptr, 0);
    auto id = Identifier(r.symbology, r.modifier, "]Z9", 'k');
    formatter->SetDecodeResult(&id, "x", 1, nullptr, nullptr, 0);
    EXPECT_EQ(formatter->Identifier(), r.identifier) << r.symbology << "/" << r.modifier;
    // The AIM identifier and code id are taken over from the label even when its symbology has no
    // number.
    EXPECT_STREQ(formatter->Result().aim, "]Z9");
    EXPECT_EQ(formatter->Result().codeId, 'k');
  }
  // A menu label leaves the label facts as they were.
  auto qr = Identifier(33, 2, "]Q3", 'Q');
  formatter->SetDecodeResult(&qr, "x", 1, nullptr, nullptr, 0);
  auto menu = Identifier(2, 0, "]A0", 'M');
  formatter->SetDecodeResult(&menu, "x", 1, nullptr, nullptr, 0);
  EXPECT_EQ(formatter->Identifier(), 59);
  EXPECT_STREQ(formatter->Result().aim, "]Q3");
}

TEST_F(FormatterTest, RecordOrderAndIndication) {
  SetText(T().string.common_prefix, "<<");
  SetText(T().string.common_suffix, ">");
  SetText(T().string.code128.prefix, "[");
  SetText(T().string.code128.suffix, "]");
  auto id = Identifier(4, 0, "]C0", 'T');
  struct Row {
    bool beep;
    unsigned timing;
    Lines lines;
  };
  // The common texts lie outside the symbology's own, on both sides. Each prefix or suffix
  // character is a record of its own, while the data stays in one. Timing 0 puts the kind 4
  // indication before the text and 1 puts it after.
  const Row rows[] = {
      {true, 0, {"4:U+0002", "0:<", "0:<", "0:[", "0:DATA", "0:]", "0:>"}},
      {true, 1, {"0:<", "0:<", "0:[", "0:DATA", "0:]", "0:>", "4:U+0002"}},
      {false, 0, {"0:<", "0:<", "0:[", "0:DATA", "0:]", "0:>"}},
  };
  for (Row const& r : rows) {
    services.Clear();
    Set(T().indicator.buzzer.good_read.enable, r.beep);
    Set(T().indicator.timing, r.timing);
    EXPECT_TRUE(Label(id, "DATA"));
    EXPECT_EQ(services.Lines(), r.lines);
    // The two indicator actions are the same for each row: neither the beep setting nor the timing
    // changes them.
    EXPECT_EQ(services.leds, (std::vector<std::pair<int, int>>{{2, 200}, {4, 0}}));
  }
  // Output of a data-edit memory 1-4 gets only the common texts.
  services.Clear();
  std::vector<OutputBufferData> records(1);
  records[0].bytes = {'E'};
  EXPECT_TRUE(formatter->FormatAndPushToOutputinterface(records, 2));
  // The last row left the beep off, so no kind 4 line is expected here.
  EXPECT_EQ(services.Lines(), (Lines{"0:<", "0:<", "0:E", "0:>"}));

  // An empty label queues nothing and lights nothing, and still counts as output.
  services.Clear();
  EXPECT_TRUE(Label(id, ""));
  EXPECT_TRUE(services.records.empty());
  EXPECT_TRUE(services.leds.empty());
}

TEST_F(FormatterTest, SpecialsInPrefixesAndSuffixes) {
  Set(T().indicator.buzzer.good_read.enable, false);
  auto qr = Identifier(33, 0, "]Q1", 'Q');
  auto c39 = Identifier(1, 0, "]A0", 'V');
  struct Row {
    DEC2DZarn::CommonSymbologyIdentifier const* id;
    std::vector<unsigned> suffix;
    std::string data;
    unsigned char interfaceCode;
    Lines lines;
  };
  // 0xAB writes the number of characters sent, as six digits: 12 characters give 000012. 0xAE does
  // the same for QR but uses two digits for Code 39. 0xAD writes the AIM identifier, 0xAF the code
  // id, and 0xC0 becomes the key U+E0C0, while 0xBD leaves no record.
  const Row rows[] = {
      {&qr, {0xAB}, "ABCDEFGHIJKL", 9, {"0:ABCDEFGHIJKL", "0:000012"}},
      {&qr, {0xAE}, "1234567", 9, {"0:1234567", "0:000007"}},
      {&c39, {0xAE}, "1234567", 9, {"0:1234567", "0:07"}},
      {&qr, {0xAD, 0xAF}, "A", 9, {"0:A", "0:]Q1", "0:Q"}},
      {&qr, {0xC0, 0xBD}, "A", 9, {"0:A", "1:U+E0C0"}},
      {&qr, {'A', 'B', 'C'}, "x", 9, {"0:x", "0:A", "0:B", "0:C"}},
      {&qr, {0x20AC}, "x", 9, {"0:x"}},  // low 8 bits 0xAC: neither special nor a key
      {&qr, {0xAD, 'z', 0xC0}, "A", 10, {"1:U+0041", "1:U+005D U+0051 U+0031", "1:U+007A", "1:U+E0C0"}},
      {&qr, {0xAB}, "AB", 10, {"1:U+0041 U+0042", "1:U+0030 U+0030 U+0030 U+0030 U+0030 U+0032"}},
  };
  const bool codePages = fmt_test::CodePagesAvailable();
  for (Row const& r : rows) {
    if (r.interfaceCode == 10 && !codePages) continue;
    // Both symbologies get the suffix, so a row can use either label without setting more.
    SetText(T().string.qr_code.suffix, r.suffix);
    SetText(T().string.code39.suffix, r.suffix);
    services.Clear();
    services.interfaceCode = r.interfaceCode;
    EXPECT_TRUE(Label(*r.id, r.data));
    EXPECT_EQ(services.Lines(), r.lines);
  }
}

TEST_F(FormatterTest, EciEscapesAndCodePages) {
  Set(T().indicator.buzzer.good_read.enable, false);
  SetText(T().string.qr_code.suffix, std::vector<unsigned>{0xAB});  // shows the output count
  SetText(T().string.code128.suffix, std::vector<unsigned>{0xAB});
  auto qr = Identifier(33, 0, "]Q2", 'Q');
  auto c128 = Identifier(4, 0, "]C0", 'T');
  auto ocr = Identifier(53, 0, "", 'O');
  const std::string eci = "AB\\000026CD";
  struct Row {
    DEC2DZarn::CommonSymbologyIdentifier const* id;
    bool ignore;
    unsigned char interfaceCode;
    std::string data;
    Lines lines;
  };
  // The designator counts as output when it is sent: 2 + 7 + 2 gives 11, but 4 when it is ignored.
  // On interface 10 it is not sent and switches the code page instead, so E9 before it and C3 A9
  // after it both end up as U+00E9, three characters in all. An escape without six digits, such as
  // \00002x, stays plain text.
  const Row rows[] = {
      {&qr, false, 9, eci, {"0:AB", "3:\\000026", "0:CD", "0:000011"}},
      {&qr, true, 9, eci, {"0:AB", "0:CD", "0:000004"}},
      {&qr, false, 10, "A\xE9\\000026\xC3\xA9", {"1:U+0041 U+00E9", "1:U+00E9", "1:U+0030 U+0030 U+0030 U+0030 U+0030 U+0033"}},
      {&c128, false, 9, eci, {"0:" + eci, "0:000011"}},
      {&ocr, false, 9, eci, {"0:" + eci, "0:\r"}},  // no AIM identifier: no ECI list matches
      {&qr, false, 9, "\\000026", {"3:\\000026", "0:000007"}},
      {&qr, false, 9, "\\00002x\\12345", {"0:\\00002x\\12345", "0:000013"}},
      {&qr, false, 10, "\\000014\x80", {"1:U+20AC", "1:U+0030 U+0030 U+0030 U+0030 U+0030 U+0031"}},
  };
  const bool codePages = fmt_test::CodePagesAvailable();
  for (Row const& r : rows) {
    SCOPED_TRACE(r.data);
    if (r.interfaceCode == 10 && !codePages) continue;
    Set(T().string.ignore_eci_protocol.enable, r.ignore);
    services.Clear();
    services.interfaceCode = r.interfaceCode;
    EXPECT_TRUE(Label(*r.id, r.data));
    EXPECT_EQ(services.Lines(), r.lines);
  }
  // Asks for the list directly. The position is that of the backslash in the label, and the text
  // includes the backslash.
  formatter->SetDecodeResult(&qr, eci.data(), static_cast<unsigned>(eci.size()), nullptr, nullptr, 0);
  formatter->SearchECIPatterns(eci.data(), static_cast<unsigned>(eci.size()));
  ASSERT_EQ(formatter->EciList().size(), 1u);
  EXPECT_EQ(formatter->EciList()[0].position, 2);
  EXPECT_EQ(formatter->EciList()[0].text, "\\000026");
}

TEST_F(FormatterTest, CodePointConversion) {
  if (!fmt_test::CodePagesAvailable()) GTEST_SKIP() << "iconv has no code page modules here";
  struct Row {
    int ccl;
    std::string designator;
    std::string bytes;
    bool ok;
    std::vector<unsigned> points;
  };
  // With 99 the designator chooses the code page; in the other rows the setting does. A byte the
  // page lacks is skipped, and the conversion goes on after it, so 41 81 42 gives two points and
  // still succeeds.
  const Row rows[] = {
      {51, "", Bytes({0x00, 0x41, 0x30, 0x42}), true, {0x41, 0x3042}},        // CP_UTF16: big-endian units
      {99, "\\000014", Bytes({0x80}), true, {0x20AC}},                        // not in the map: Windows-1252
      {99, "\\000026", Bytes({0xE3, 0x81, 0x82}), true, {0x3042}},
      {99, "\\000020", Bytes({0x82, 0xA0}), true, {0x3042}},                 // Shift-JIS
      {7, "", Bytes({0x41, 0x81, 0x42}), true, {0x41, 0x42}},                // CP1257 lacks 0x81: skipped
      {2, "", Bytes({0x41, 0x81, 0x42}), true, {0x41, 0x42}},                // CP1252 likewise
      {50, "", Bytes({0x41, 0x42, 0xE3, 0x81}), true, {0x41, 0x42}},         // truncated tail dropped
      {5, "", Bytes({0x41, 0xE0}), true, {0x41, 0x5D0}},                     // CP1255 flushed at the end
      {8, "", Bytes({0x41, 0x61}), true, {0x41, 0x61}},                      // CP1258 too
      {42, "", Bytes({0x80}), true, {0x20AC}},                               // unknown value: Windows-1252
      {99, "", "", true, {}},
  };
  for (Row const& r : rows) {
    SCOPED_TRACE(r.designator + " " + std::to_string(r.ccl));
    Set(T().character_conversion.ccl_source, r.ccl);
    // The leftover value shows that the call replaces the contents instead of adding to them, also
    // for empty input.
    std::vector<unsigned int> points{0xDEAD};
    EXPECT_EQ(formatter->ConvertToCodePoints(r.designator, std::vector<unsigned char>(r.bytes.begin(), r.bytes.end()),
                                             points),
              r.ok);
    EXPECT_EQ(points, r.points);
  }
  // The reply path: one record, converted on the keyboard only.
  std::vector<OutputBufferData> records;
  // A null reply of length 0 is refused and leaves the records untouched.
  EXPECT_FALSE(Formatter::BuildOutputBufferBasedOnInterface(nullptr, 0, records, 10));
  EXPECT_TRUE(records.empty());
  Set(T().character_conversion.ccl_source, 99);
  const unsigned char reply[] = {'O', 'K', 0x80};
  // Each call appends to the list, so both replies are found in order below. With no designator,
  // 0x80 is read as Windows-1252 and gives U+20AC.
  EXPECT_TRUE(Formatter::BuildOutputBufferBasedOnInterface(reply, 3, records, 10));
  EXPECT_TRUE(Formatter::BuildOutputBufferBasedOnInterface(reply, 2, records, 9));
  ASSERT_EQ(records.size(), 2u);
  EXPECT_EQ(fmt_test::RecordingServices::Line(records[0]), "1:U+004F U+004B U+20AC");
  EXPECT_EQ(fmt_test::RecordingServices::Line(records[1]), "0:OK");
}

TEST_F(FormatterTest, CharactersToRecords) {
  auto c = [](std::uint32_t v) { return DecodeDataByte::Of(v); };
  struct Row {
    std::vector<DecodeDataByte> chars;
    Lines lines;
  };
  // Plain characters that follow one another share a record, and so do those of the 0xE003 kind; a
  // change of kind starts a new one. The double character 0x6000889F gives no output but still
  // separates A from B. A zero is data here, not an end, since the length is passed in.
  const Row rows[] = {
      {{c('A'), c('B'), c(0x00E00105), c('C')}, {"0:AB", "2:U+0005", "0:C"}},
      {{c('A'), c(0x6000889F), c('B')}, {"0:A", "0:B"}},
      {{c(0xE0030041), c(0xE0030042), c('x'), c(0xE0030043)}, {"1:U+0041 U+0042", "0:x", "1:U+0043"}},
      {{c(0xE0030041), c(0x00E00102)}, {"1:U+0041", "2:U+0002"}},
      {{c(0), c('A')}, {Bytes({'0', ':', 0, 'A'})}},
  };
  for (Row const& r : rows) {
    std::vector<OutputBufferData> records;
    EXPECT_TRUE(formatter->DecodeDataByteToOutputBuffer(r.chars.data(), static_cast<unsigned>(r.chars.size()), records));
    Lines lines;
    for (auto const& record : records) lines.push_back(fmt_test::RecordingServices::Line(record));
    EXPECT_EQ(lines, r.lines);
  }
}

TEST_F(FormatterTest, CaseConversionAndGs1Separators) {
  Set(T().indicator.buzzer.good_read.enable, false);
  // Empty suffixes leave the label's own record as the sole line to compare.
  SetText(T().string.code128.suffix, "");
  SetText(T().string.gs1_128.suffix, "");
  auto c128 = Identifier(4, 0, "]C0", 'T');
  // Mode 1 gives upper case, 2 lower case and 3 swaps the two; an unknown mode such as 7 changes
  // nothing. The bracket comes right after Z in ASCII, so a range check that is one too wide would
  // show up in it.
  const std::pair<unsigned, std::string> cases[] = {{0, "aB[z"}, {1, "AB[Z"}, {2, "ab[z"}, {3, "Ab[Z"}, {7, "aB[z"}};
  for (auto const& [mode, out] : cases) {
    Set(T().string.case_conversion, mode);
    services.Clear();
    EXPECT_TRUE(Label(c128, "aB[z"));
    EXPECT_EQ(services.Lines(), Lines{"0:" + out});
  }
  Set(T().string.case_conversion, 0);
  auto gs1 = Identifier(4, 1, "]C1", 'T');
  services.Clear();
  // In a GS1 label the separators 0x1D and 0x1C leave as 0x80 and 0x84.
  EXPECT_TRUE(Label(gs1, Bytes({'1', '0', 'A', 0x1D, '2', '1', 0x1C, 'B'})));
  EXPECT_EQ(services.Lines(), (Lines{"0:" + Bytes({'1', '0', 'A', 0x80, '2', '1', 0x84, 'B'})}));
  // A plain Code 128 label keeps its separators.
  services.Clear();
  EXPECT_TRUE(Label(c128, Bytes({'A', 0x1D, 'B'})));
  EXPECT_EQ(services.Lines(), (Lines{"0:" + Bytes({'A', 0x1D, 'B'})}));
}

TEST_F(FormatterTest, LongLabelsGoOutWhole) {
  Set(T().indicator.buzzer.good_read.enable, false);
  auto qr = Identifier(33, 0, "]Q1", 'Q');
  for (unsigned n : {7999u, 8000u, 8192u}) {
    services.Clear();
    std::string data(n, 'a');
    // A last byte that differs from the others shows whether the end of the label was cut off.
    data[n - 1] = 'z';
    EXPECT_TRUE(Label(qr, data));
    // The text is not split, even at 8192 bytes: it fills the first record, and one more record
    // follows it.
    ASSERT_EQ(services.records.size(), 2u) << n;
    EXPECT_EQ(services.records[0].bytes.size(), n);
    EXPECT_EQ(services.records[0].bytes.back(), 'z');
  }
  // Longer than a label can be: refused whole.
  services.Clear();
  // One byte over the limit is refused instead of being cut to 8192.
  EXPECT_FALSE(Label(qr, std::string(8193, 'a')));
  EXPECT_TRUE(services.records.empty());
  // Free-line OCR is never output.
  auto freeLine = Identifier(51, 0, "", 'O');
  // The result is false here, unlike for an empty label, which also queues nothing but counts as
  // output.
  EXPECT_FALSE(Label(freeLine, "TEXT"));
  EXPECT_TRUE(services.records.empty());
}

}  // namespace

}  // namespace formatter_test
