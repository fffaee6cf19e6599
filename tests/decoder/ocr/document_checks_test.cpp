#include "ocr/document_checks.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace document_checks_test {
namespace {

using namespace DEC2DZarn;
using Zone = PassPortReaderChecks;

// A text stack over its own storage.
struct Text {
  std::vector<char> storage;
  StackInterface<char> stack;
  explicit Text(const std::string& s = "", unsigned capacity = 128) : storage(capacity) {
    stack = StackInterface<char>::Over(storage.data(), capacity);
    for (char c : s) stack.Push(c);
  }
  std::string Str() const { return std::string(storage.data(), stack.Count()); }
};

// ICAO 9303 specimens.
const std::string kTd3Line1 = "P<UTOERIKSSON<<ANNA<MARIA<<<<<<<<<<<<<<<<<<<";
const std::string kTd3Line2 = "L898902C36UTO7408122F1204159ZE184226B<<<<<10";
const std::string kTd1[3] = {"I<UTOD231458907<<<<<<<<<<<<<<<", "7408122F1204159UTO<<<<<<<<<<<6",
                             "ERIKSSON<<ANNA<MARIA<<<<<<<<<<"};
const std::string kTd2Line1 = "I<UTOERIKSSON<<ANNA<MARIA<<<<<<<<<<<";
const std::string kTd2Line2 = "D231458907UTO7408122F1204159<<<<<<<6";
const std::string kVisaALine1 = "V<UTOERIKSSON<<ANNA<MARIA<<<<<<<<<<<<<<<<<<<";
const std::string kVisaALine2 = "L8988901C4XXX4009078F96121096ZE184226B<<<<<<";
const std::string kVisaBLine1 = "V<UTOERIKSSON<<ANNA<MARIA<<<<<<<<<<<";
const std::string kVisaBLine2 = "L8988901C4XXX4009078F9612109<<<<<<<<";

bool CheckP(const std::string& s) { return Zone::CheckCheckDigitP(Text(s).stack); }
bool CheckV(const std::string& s) { return Zone::CheckCheckDigitV(Text(s).stack); }
bool CheckI1(const std::string& s) { return Zone::CheckCheckDigitI1(Text(s).stack); }
bool CheckI2(const std::string& s) { return Zone::CheckCheckDigitI2(Text(s).stack); }

std::string With(std::string s, unsigned position, char c) {
  s.replace(position, 1, 1, c);
  return s;
}

TEST(TravelDocument, CharacterValues) {
  EXPECT_EQ(Zone::CharToValue('0'), 0);
  EXPECT_EQ(Zone::CharToValue('9'), 9);
  EXPECT_EQ(Zone::CharToValue('A'), 10);
  EXPECT_EQ(Zone::CharToValue('Z'), 35);
  EXPECT_EQ(Zone::CharToValue('<'), 0);
  EXPECT_EQ(Zone::CharToValue('a'), 0);
}

// The specimens pass; every changed check digit fails; every changed checked character fails;
// changes at the skipped positions (nationality, sex) pass.
TEST(TravelDocument, CheckDigitsTable) {
  struct Layout {
    const char* name;
    std::string text;
    bool (*check)(const std::string&);
    std::vector<unsigned> checkDigits;
    std::vector<unsigned> free;  // positions no check covers
  } layouts[] = {
      {"TD3", kTd3Line2, CheckP, {9, 19, 27, 42, 43}, {10, 11, 12, 20}},
      {"visa A", kVisaALine2, CheckV, {9, 19, 27}, {10, 11, 12, 20, 28, 35, 43}},
      {"visa B", kVisaBLine2, CheckV, {9, 19, 27}, {10, 11, 12, 20, 28, 35}},
      {"TD2", kTd2Line2, CheckI1, {9, 19, 27, 35}, {10, 11, 12, 20}},
      {"TD1", kTd1[0] + kTd1[1], CheckI2, {14, 36, 44, 59}, {0, 1, 2, 3, 4, 37, 45, 46, 47}},
  };
  for (const Layout& l : layouts) {
    EXPECT_TRUE(l.check(l.text)) << l.name;
    for (unsigned p : l.checkDigits) {
      const char other = l.text[p] == '1' ? '2' : '1';
      EXPECT_FALSE(l.check(With(l.text, p, other))) << l.name << " check digit at " << p;
    }
    for (unsigned p = 0; p < l.text.size(); ++p) {
      bool isCheck = false, isFree = false;
      for (unsigned c : l.checkDigits) isCheck = isCheck || c == p;
      for (unsigned f : l.free) isFree = isFree || f == p;
      if (isCheck) continue;
      // A filler becomes a digit, a digit another digit: the value changes by 1 to 9.
      const char c = l.text[p];
      const char other = c == '<' ? '5' : c == '9' ? '8' : c >= '0' && c <= '8' ? static_cast<char>(c + 1) : 'Q';
      const bool covered = !isFree && !(l.check == CheckV && p >= 28);
      EXPECT_EQ(l.check(With(l.text, p, other)), !covered) << l.name << " position " << p;
    }
  }
}

TEST(TravelDocument, FillerAsCheckDigitPassesOnlyWhereAllowed) {
  // The filler still enters the composite sum as 0: 7 · 7 = 49 less, so the composite drops 9.
  EXPECT_TRUE(CheckI1(With(With(kTd2Line2, 9, '<'), 35, '7')));
  EXPECT_FALSE(CheckI1(With(With(kTd2Line2, 9, '8'), 35, '7')));
  EXPECT_TRUE(CheckI2(With(With(kTd1[0] + kTd1[1], 14, '<'), 59, '7')));
  EXPECT_FALSE(CheckI2(With(With(kTd1[0] + kTd1[1], 14, '8'), 59, '7')));
  EXPECT_FALSE(CheckP(With(kTd3Line2, 9, '<')));  // 9 is its check value 6
  EXPECT_FALSE(CheckI1(With(kTd2Line2, 19, '<')));
}

TEST(TravelDocument, ShortTextsAreCheckedAsFarAsTheyGo) {
  EXPECT_TRUE(CheckP(kTd3Line2.substr(0, 20)));
  EXPECT_FALSE(CheckP(With(kTd3Line2, 9, '0').substr(0, 10)));
  EXPECT_TRUE(CheckP(With(kTd3Line2, 9, '0').substr(0, 9)));
}

TEST(TravelDocument, KindOfLine1) {
  const Zone::Enabled all{true, true, true, true, true};
  struct Case {
    std::string line1;
    Zone::Enabled enabled;
    Zone::Kind kind;
  } cases[] = {
      {kTd3Line1, all, Zone::kPassport},
      {"T" + kTd3Line1.substr(1), all, Zone::kPassport},
      {kTd3Line1, {false, true, true, true, true}, Zone::kNone},
      {kVisaALine1, all, Zone::kVisaA},
      {kVisaBLine1, all, Zone::kVisaB},
      {kVisaBLine1, {true, true, false, true, true}, Zone::kNone},  // B with only A on
      {kVisaALine1, {true, false, true, true, true}, Zone::kNone},  // A with only B on
      {kTd2Line1, all, Zone::kTravelDocument2},
      {kTd3Line1.substr(0, 36), all, Zone::kNone},  // a passport is 44 long
      {"X" + kTd3Line1.substr(1), all, Zone::kNone},
      {kTd1[0], all, Zone::kNone},  // shorter than 36
  };
  for (const Case& c : cases) EXPECT_EQ(Zone::KindOfLine1(Text(c.line1).stack, c.enabled), c.kind) << c.line1;
}

TEST(TravelDocument, ZonesJoinedWithoutSeparator) {
  Text data;
  Text l1(kTd3Line1), l2(kTd3Line2);
  ASSERT_TRUE(Zone::CheckTwoLineZone(Zone::kPassport, l1.stack, l2.stack, data.stack));
  EXPECT_EQ(data.Str(), kTd3Line1 + kTd3Line2);
  EXPECT_EQ(data.stack.Count(), 88u);

  Text v1(kVisaBLine1), v2(kVisaBLine2), vd;
  ASSERT_TRUE(Zone::CheckTwoLineZone(Zone::kVisaB, v1.stack, v2.stack, vd.stack));
  EXPECT_EQ(vd.stack.Count(), 72u);
  Text t1(kTd2Line1), t2(kTd2Line2), td;
  ASSERT_TRUE(Zone::CheckTwoLineZone(Zone::kTravelDocument2, t1.stack, t2.stack, td.stack));
  EXPECT_EQ(td.stack.Count(), 72u);
  Text a(kTd1[0]), b(kTd1[1]), c(kTd1[2]), d3;
  ASSERT_TRUE(Zone::CheckThreeLineZone(a.stack, b.stack, c.stack, d3.stack));
  EXPECT_EQ(d3.Str(), kTd1[0] + kTd1[1] + kTd1[2]);

  // A visa's line 2 must be as long as its line 1.
  Text w1(kVisaALine1), w2(kVisaBLine2), wd;
  EXPECT_FALSE(Zone::CheckTwoLineZone(Zone::kVisaA, w1.stack, w2.stack, wd.stack));
}

// 'O' read for '0' in the document number passes as '0'; the name and nationality keep their O's.
TEST(TravelDocument, LetterOInTheDocumentNumber) {
  Text l1(kTd3Line1), l2(With(kTd3Line2, 5, 'O')), data;
  ASSERT_TRUE(Zone::CheckTwoLineZone(Zone::kPassport, l1.stack, l2.stack, data.stack));
  EXPECT_EQ(data.Str(), kTd3Line1 + kTd3Line2);
  EXPECT_EQ(data.Str().substr(2, 3), "UTO");
  EXPECT_EQ(data.Str()[44 + 12], 'O');

  // An O where the layout allows only letters or only digits stays and fails.
  Text m1(kTd3Line1), m2(With(kTd3Line2, 15, 'O')), md;  // birth date: digits only
  EXPECT_FALSE(Zone::CheckTwoLineZone(Zone::kPassport, m1.stack, m2.stack, md.stack));

  Text a(With(kTd1[0], 13, 'O')), b(kTd1[1]), c(kTd1[2]), d3;
  ASSERT_TRUE(Zone::CheckThreeLineZone(a.stack, b.stack, c.stack, d3.stack));
  EXPECT_EQ(d3.Str(), kTd1[0] + kTd1[1] + kTd1[2]);

  // A wrong check digit stays wrong without any O to change.
  Text n1(kTd3Line1), n2(With(kTd3Line2, 43, '1')), nd;
  EXPECT_FALSE(Zone::CheckTwoLineZone(Zone::kPassport, n1.stack, n2.stack, nd.stack));
}

// Swapping '0' and 'O' moves a 7-3-1 sum by 24 times the weight, so a few swaps can cancel: a zone
// whose check digits would pass another choice of '0'/'O' at the places that admit both is refused,
// whichever way it was read. A single such place, or places no check covers, stay as read.
TEST(TravelDocument, ZeroOrOTheCheckDigitsCannotSettleIsRefused) {
  struct Case {
    Zone::Kind kind;  // kNone: a three-line zone of these two lines and kTd1's third
    std::string line1, line2;
    bool read;
  };
  const Case cases[] = {
      // Printed 0s at 2, 4 and 5 (weights 1, 3, 1 in field and composite): read right or read as O.
      {Zone::kPassport, kTd3Line1, "LG02008315GJL4401166<331224529590628<<<<<<36", false},
      {Zone::kPassport, kTd3Line1, "LGO2OO8315GJL4401166<331224529590628<<<<<<36", false},
      // A letter O at 0 and a digit 0 at 3 share weight 7: their swap passes too.
      {Zone::kPassport, kTd3Line1, "O120456781UTO7408122F1204159ZE184226B<<<<<10", false},
      {Zone::kPassport, kTd3Line1, kTd3Line2, true},  // one 0 at 5: no other choice passes
      {Zone::kTravelDocument2, kTd2Line1, "0031458900UTO7408122F1204159<<<<<<<0", false},
      {Zone::kTravelDocument2, kTd2Line1, kTd2Line2, true},
      {Zone::kNone, "I<UTO0031458900<<<<<<<<<<<<<<<", "7408122F1204159UTO<<<<<<<<<<<0", false},
      {Zone::kNone, "I<UTOOO31458900<<<<<<<<<<<<<<<", "7408122F1204159UTO<<<<<<<<<<<0", false},
      {Zone::kNone, kTd1[0], kTd1[1], true},
      // A visa's optional data (from 28) is under no check: its 0 and O stay as read.
      {Zone::kVisaA, kVisaALine1, With(With(kVisaALine2, 30, '0'), 31, 'O'), true},
  };
  for (const Case& c : cases) {
    Text data;
    bool read;
    if (c.kind == Zone::kNone) {
      Text a(c.line1), b(c.line2), d(kTd1[2]);
      read = Zone::CheckThreeLineZone(a.stack, b.stack, d.stack, data.stack);
    } else {
      Text l1(c.line1), l2(c.line2);
      read = Zone::CheckTwoLineZone(c.kind, l1.stack, l2.stack, data.stack);
    }
    EXPECT_EQ(read, c.read) << c.line1 << " " << c.line2;
  }
}

TEST(TravelDocument, CahgeOTo0OnlyWhereDigitAndLetterMayStand) {
  Text t("OOOOOOOOOOOOO");
  ASSERT_TRUE(Zone::CahgeOTo0(Zone::PassportLine2Kinds(), t.stack));
  EXPECT_EQ(t.Str(), "000000000OOOO");  // 0-8 kind 19; 9 digits; 10-12 letters
  EXPECT_FALSE(Zone::CahgeOTo0(Zone::PassportLine2Kinds(), t.stack));
}

TEST(TravelDocument, CountAbove44Refused) {
  EXPECT_TRUE(Zone::CountFits(44));
  EXPECT_FALSE(Zone::CountFits(45));
}

TEST(TravelDocument, RegionHalfAPitchBeyondTheLines) {
  Region r{{{100, 100}, {500, 100}, {500, 141}, {100, 141}}};
  Zone::WidenRegion(r, 2);
  EXPECT_EQ(r.corner[0], (Point{100, 80}));
  EXPECT_EQ(r.corner[3], (Point{100, 161}));
  EXPECT_EQ(r.corner[1], (Point{500, 80}));
  EXPECT_EQ(r.corner[2], (Point{500, 161}));
  Region q{{{0, 0}, {10, 0}, {10, -9}, {0, -9}}};
  Zone::WidenRegion(q, 4);  // -9 / 4 truncates to -2
  EXPECT_EQ(q.corner[0], (Point{0, 2}));
  EXPECT_EQ(q.corner[3], (Point{0, -11}));
}

// ---- ISBN ----

std::string JoinIsbn(const std::vector<std::string>& segments, bool& ok) {
  Text data(std::string(), 64);
  unsigned wanted = 0, read = 0;
  ok = true;
  for (std::size_t i = 0; i < segments.size() && (i == 0 || read < wanted); ++i) {
    Text segment(segments[i]);
    if (!ISBNReaderChecks::AppendSegment(i == 0, segment.stack, data.stack, wanted)) {
      ok = false;
      return data.Str();
    }
    read += segment.stack.Count();
  }
  ok = ISBNReaderChecks::Finish(data.stack);
  return data.Str();
}

TEST(Isbn, SegmentsJoinedAndChecked) {
  const std::string dash(1, '\0');
  struct Case {
    std::vector<std::string> segments;
    const char* expected;  // nullptr: refused
  } cases[] = {
      {{"ISBN4", "10", "109205", "2"}, "ISBN4-10-109205-2"},
      {{"ISBN4", "10", "109205", "2", "C0093"}, "ISBN4-10-109205-2"},
      {{"ISBN4" + dash + "10", "109205" + dash + "2", "C0093"}, "ISBN4-10-109205-2"},
      {{"ISBN978", "4", "10", "109205", "8"}, "ISBN978-4-10-109205-8"},
      {{"ISBN4", "10", "109205", "3"}, nullptr},
      {{"ISBN978", "4", "10", "109205", "7"}, nullptr},
      {{"ISBN4101092052"}, nullptr},  // no hyphens
      // OCR-B's O and 0 alike: in the number an O is a 0, and the check digit decides.
      {{"ISBN978", "4", "1O", "1O92O5", "8"}, "ISBN978-4-10-109205-8"},
      {{"ISBN4", "1O", "1O92O5", "2", "C0093"}, "ISBN4-10-109205-2"},
      {{"ISBN978", "4", "1O", "1O92O5", "9"}, nullptr},
      {{"ISBN4", "1O", "1O92O5", "O"}, nullptr},
      {{"ISBX4", "10", "109205", "2"}, nullptr},
  };
  for (const Case& c : cases) {
    bool ok = false;
    const std::string out = JoinIsbn(c.segments, ok);
    if (c.expected) {
      EXPECT_TRUE(ok) << c.segments[0];
      EXPECT_EQ(out, c.expected);
    } else {
      EXPECT_FALSE(ok) << c.segments[0] << " " << out;
    }
  }
}

TEST(Isbn, WeightedSums) {
  // 4·10 + 1·9 + 0·8 + 1·7 + 0·6 + 9·5 + 2·4 + 0·3 + 5·2 + 2·1 = 121 = 11 · 11.
  EXPECT_TRUE(ISBNReaderChecks::CheckOldCheckDigit(Text("ISBN4-10-109205-2").stack));
  // 9 + 21 + 8 + 12 + 1 + 0 + 1 + 0 + 9 + 6 + 0 + 15 + 8 = 90.
  EXPECT_TRUE(ISBNReaderChecks::CheckNewCheckDigit(Text("ISBN978-4-10-109205-8").stack));
  // 'X' adds 10 as the last digit: 0-8044-2957-X has the sum 0+72+0+28+24+45+36+15+14+10 = 242 = 22 · 11.
  EXPECT_TRUE(ISBNReaderChecks::CheckOldCheckDigit(Text("ISBN0-8044-2957-X").stack));
  EXPECT_FALSE(ISBNReaderChecks::CheckOldCheckDigit(Text("ISBN0-8044-2957-0").stack));
  EXPECT_FALSE(ISBNReaderChecks::CheckNewCheckDigit(Text("ISBN978-4-10-109205-X").stack));
  // Unhyphenated: the tenth digit ends at 14, not 17.
  EXPECT_FALSE(ISBNReaderChecks::CheckOldCheckDigit(Text("ISBN4101092052").stack));
  EXPECT_FALSE(ISBNReaderChecks::CheckOldCheckDigit(Text("ISBN4-10-109205").stack));
}

TEST(Isbn, KindAndPrice) {
  const std::string yen(1, '\0');
  struct Case {
    std::string classification, price;
    const char* expected;
  } cases[] = {
      {"C0093", yen + "1500E", "C0093 \\1500E"},
      {"C0093", "P1500E", "C0093 P1500E"},
      {"C0093", yen + "1500", nullptr},
      {"C0093", "X1500E", nullptr},
      {"C093", yen + "1500E", nullptr},
      {"D0093", yen + "1500E", nullptr},
      {"C0093", yen + "E", nullptr},
  };
  for (const Case& c : cases) {
    Text data;
    const bool ok = ISBNReaderChecks::JoinKindAndPrice(Text(c.classification).stack, Text(c.price).stack, data.stack);
    EXPECT_EQ(ok, c.expected != nullptr) << c.classification;
    if (c.expected) {
      EXPECT_EQ(data.Str(), c.expected);
    }
  }
}

TEST(Isbn, RegionOnePitchEachSide) {
  Region r{};
  EXPECT_FALSE(ISBNReaderChecks::CalcRegion(LineSegment{{0, 0}, {100, 0}}, 0, r));
  ASSERT_TRUE(ISBNReaderChecks::CalcRegion(LineSegment{{100, 200}, {270, 200}}, 17, r));
  EXPECT_EQ(r.corner[0], (Point{100, 190}));
  EXPECT_EQ(r.corner[1], (Point{270, 190}));
  EXPECT_EQ(r.corner[2], (Point{270, 210}));
  EXPECT_EQ(r.corner[3], (Point{100, 210}));
}

// ---- common lines ----

TEST(CommonLine, DrivingLicenceWeights) {
  struct Case {
    const char* number;
    bool ok;
  } cases[] = {
      // 5·1 + 4·2 + 3·3 + 2·4 + 7·5 + 6·6 + 5·7 + 4·8 + 3·9 + 2·0 = 195; 195 mod 11 = 8; 11 − 8 = 3.
      {"123456789031", true},
      {"123456789037", true},  // the twelfth is free
      {"123456789041", false},
      // 4·3 = 12; 12 mod 11 = 1; (11 − 1) mod 10 = 0.
      {"030000000000", true},
      {"030000000010", false},
      // 0 mod 11 = 0: (11 − 0) mod 10 = 1.
      {"000000000019", true},
      {"12345678903", false},
      {"1234567890312", false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(CommonLineReaderChecks::CheckJapaneseDrivingLicenseCheckDigit(Text(c.number).stack), c.ok) << c.number;
  }
}

TEST(CommonLine, PersonalNumber) {
  Text data;
  ASSERT_TRUE(CommonLineReaderChecks::JoinPrivateNumber(Text("1234").stack, Text("5678").stack, Text("9012").stack,
                                                        data.stack));
  EXPECT_EQ(data.Str(), "1234 5678 9012");
  EXPECT_FALSE(CommonLineReaderChecks::JoinPrivateNumber(Text("1234").stack, Text("5678").stack, Text("90123").stack,
                                                         data.stack));
}

TEST(CommonLine, StreetAddressCode) {
  auto join = [](const std::vector<std::string>& groups, bool& ok) {
    Text data;
    ok = true;
    const auto k = static_cast<unsigned>(groups.size());
    for (unsigned j = 0; j < k && ok; ++j) {
      ok = CommonLineReaderChecks::AppendStreetAddressGroup(k, j, Text(groups[j]).stack, data.stack);
    }
    return data.Str();
  };
  bool ok = false;
  EXPECT_EQ(join({"[12345", "6789", "012]"}, ok), "[12345 6789 012]");
  EXPECT_TRUE(ok);
  EXPECT_EQ(join({"[12345", "6789]"}, ok), "[12345 6789]");
  EXPECT_TRUE(ok);
  EXPECT_EQ(join({"[12]"}, ok), "[12]");
  EXPECT_TRUE(ok);
  join({"[12345", "678]"}, ok);
  EXPECT_FALSE(ok);
  join({"[12345", "67A9", "012]"}, ok);
  EXPECT_FALSE(ok);
  join({"["}, ok);
  EXPECT_FALSE(ok);

  EXPECT_TRUE(CommonLineReaderChecks::StreetAddressSegmentFits(1, 0, 7, false, false));
  EXPECT_TRUE(CommonLineReaderChecks::StreetAddressSegmentFits(1, 0, 5, true, true));
  EXPECT_TRUE(CommonLineReaderChecks::StreetAddressSegmentFits(2, 1, 4, false, true));
  EXPECT_FALSE(CommonLineReaderChecks::StreetAddressSegmentFits(2, 1, 4, false, false));
  EXPECT_TRUE(CommonLineReaderChecks::StreetAddressSegmentFits(3, 2, 3, false, false));
  EXPECT_FALSE(CommonLineReaderChecks::StreetAddressSegmentFits(3, 1, 5, false, false));
}

TEST(CommonLine, FreeLineCells) {
  const std::string edge = std::string("\\\\") + '\0';
  Text data;
  // First segment at the left border (an edge marker and one blank cell), '?' unread as a digit.
  ASSERT_TRUE(CommonLineReaderChecks::AppendFreeLineCells(Text(std::string("1") + '\0').stack, Text("IB").stack,
                                                          Text("1B").stack, 2, -1, data.stack));
  ASSERT_TRUE(CommonLineReaderChecks::AppendFreeLineCells(Text("2").stack, Text("Z").stack, Text("2").stack, -1, 1,
                                                          data.stack));
  EXPECT_EQ(data.Str(), edge + "   " + "1I1" + "\\BB" + "   " + "2Z2" + edge);
  EXPECT_EQ(data.stack.Count() / 3, 7u);

  CommonLineReaderChecks::FixedLength length{};
  length.min = 1;
  length.max = 6;
  EXPECT_TRUE(CommonLineReaderChecks::LengthAccepted(length, 6));
  EXPECT_FALSE(CommonLineReaderChecks::LengthAccepted(length, 7));
  length.count = 2;
  length.fix[0] = 3;
  length.fix[1] = 18;
  EXPECT_FALSE(CommonLineReaderChecks::LengthAccepted(length, 6));
  EXPECT_TRUE(CommonLineReaderChecks::LengthAccepted(length, 18));
}

// A position with no reading in any of the three (0 or '\' in each) is not a character of the font:
// bars and textures read that way must not become a line of '\' cells.
TEST(CommonLine, FreeLineRefusesPositionsWithoutAnyReading) {
  const char z = '\0';
  struct Case {
    const char* name;
    std::string numeric, alphabet, main;
    bool accepted;
  };
  const Case cases[] = {
      {"every position read", "1\\8", "IBB", "1B8", true},
      {"a 0 read only as a digit", "0", "\\", "\\", true},
      {"a letter read only without kinds", std::string(1, z), std::string(1, z), "Q", true},
      {"one position read by none (backslashes)", "1\\", "I\\", "1\\", false},
      {"one position read by none (bytes 0)", std::string("1") + z, std::string("I") + z, std::string("1") + z, false},
      {"nothing read anywhere", "\\\\\\", "\\\\\\", "\\\\\\", false},
      {"no position at all", "", "", "", false},
  };
  for (const Case& c : cases) {
    Text data;
    EXPECT_EQ(CommonLineReaderChecks::AppendFreeLineCells(Text(c.numeric).stack, Text(c.alphabet).stack,
                                                          Text(c.main).stack, -1, -1, data.stack),
              c.accepted)
        << c.name;
  }
}

TEST(CommonLine, MarginMarksLinesAtTheBorder) {
  int l = 0, r = 0;
  // 10 characters from x 100 to 280: two pitches (d = 2·180/11 = 32) before the start stay inside.
  CommonLineReaderChecks::CheckMargin(640, 480, LineSegment{{100, 200}, {280, 200}}, 10, 1, l, r);
  EXPECT_EQ(l, -1);
  EXPECT_EQ(r, -1);
  // Start at x 30: two pitches out (−2) is outside the 9-px border, one pitch out (14) is inside.
  CommonLineReaderChecks::CheckMargin(640, 480, LineSegment{{30, 200}, {210, 200}}, 10, 1, l, r);
  EXPECT_EQ(l, 2);
  // Ending at the border: a marker right after the last cell.
  CommonLineReaderChecks::CheckMargin(640, 480, LineSegment{{440, 200}, {630, 200}}, 10, 1, l, r);
  EXPECT_EQ(r, 1);
  // With m = 2 the border is 18 px.
  CommonLineReaderChecks::CheckMargin(640, 480, LineSegment{{40, 200}, {220, 200}}, 10, 2, l, r);
  EXPECT_EQ(l, 2);
}

// ---- product keys ----

struct Key {
  std::vector<CharacterOptionalData> storage;
  StackInterface<CharacterOptionalData> records;
  explicit Key(const std::string& text, std::int32_t correlation = 60000) : storage(29) {
    records = StackInterface<CharacterOptionalData>::Over(storage.data(), 29);
    for (char c : text) {
      if (c == ' ') continue;
      CharacterOptionalData r{};
      r.character = c;
      r.correlation = correlation;
      records.Push(r);
    }
  }
};

TEST(ProductKey, GroupsWithAndWithoutHyphens) {
  const std::string key = "ABCDE FGH0J KLMNP QRSTV WXYZ1";
  Text hyphen(key);
  Key records(key);
  ASSERT_TRUE(ProductKeyReaderChecks::FormatKey(true, records.records, hyphen.stack));
  EXPECT_EQ(hyphen.Str(), "ABCDE-FGHQJ-KLMNP-QRSTV-WXYZ1");
  for (unsigned p : {5u, 11u, 17u, 23u}) EXPECT_EQ(hyphen.Str()[p], '-');
  Text plain(key);
  ASSERT_TRUE(ProductKeyReaderChecks::FormatKey(false, records.records, plain.stack));
  EXPECT_EQ(plain.Str(), "ABCDEFGHQJKLMNPQRSTVWXYZ1");

  Text early("ABCD EFGH0J KLMNP QRSTV WXYZ1");  // first blank at 4
  EXPECT_FALSE(ProductKeyReaderChecks::FormatKey(true, Key(early.Str()).records, early.stack));
  Text joined("ABCDEFGH0JKLMNPQRSTVWXYZ1");  // no blanks: inserting_space off
  EXPECT_FALSE(ProductKeyReaderChecks::FormatKey(false, Key(joined.Str()).records, joined.stack));
}

TEST(ProductKey, CorrelationLimits) {
  struct Case {
    char c;
    std::int32_t correlation;
    bool ok;
  } cases[] = {{'N', 50000, false}, {'N', 52428, true}, {'B', 50000, true}, {'B', 45873, false},
               {'Y', 52427, false}, {'0', 45874, true}, {'0', 45873, false}};
  for (const Case& c : cases) {
    std::string key = "AAAAA AAAAA AAAAA AAAAA AAAAA";
    key[7] = c.c;
    Key records(key, 60000);
    records.storage[6].correlation = c.correlation;
    Text text(key);
    EXPECT_EQ(ProductKeyReaderChecks::FormatKey(true, records.records, text.stack), c.ok) << c.c << c.correlation;
  }
}

// ---- payment slips ----

TEST(PaymentSlip, CharacterValues) {
  EXPECT_EQ(ShunoDaikoReaderChecks::CharToInt('#'), 39);
  EXPECT_EQ(ShunoDaikoReaderChecks::CharToInt('+'), 37);
  EXPECT_EQ(ShunoDaikoReaderChecks::CharToInt('-'), 38);
  EXPECT_EQ(ShunoDaikoReaderChecks::CharToInt('*'), 36);
  EXPECT_EQ(ShunoDaikoReaderChecks::CharToInt('/'), 0);
  EXPECT_EQ(ShunoDaikoReaderChecks::CharToInt('Z'), 35);
}

// Zeros with one character set show each position's weight; the two check characters worked by hand.
TEST(PaymentSlip, WeightsWrapNineDownToTwo) {
  auto line = [](unsigned position, char c, char check0, char check1) {
    std::string s(39, '0');
    s[position] = c;
    s[0] = check0;
    s[1] = check1;
    return s;
  };
  struct Case {
    std::string text;
    bool ok;
  } cases[] = {
      // Position 16 (even): weight 2 in the position-1 sum; 1 in the position-0 sum with 2·2 for the '2' at 1.
      {line(16, '1', '5', '2'), true},
      // Position 18: weight 9, sum 9; position-0 sum 2·9 + 1 = 19, 19 mod 11 = 8.
      {line(18, '1', '8', '9'), true},
      // Position 15 (odd): weight 1 in the first sum; 9 in the second: 2·1 + 9 = 11 → 0.
      {line(15, '1', '0', '1'), true},
      // Position 17: 1; then 2·1 + 2 = 4.
      {line(17, '1', '4', '1'), true},
      // '#' = 39 at 2 (weight 9): 351 → 1; 2·1 + 39 = 41 mod 11 = 8.
      {line(2, '#', '8', '1'), true},
      // '+' = 37 at 3 (weight 1, then 3): 37 → 7; 2·7 + 3·37 = 125 mod 11 = 4.
      {line(3, '+', '4', '7'), true},
      // '/' counts 0: all zeros.
      {line(3, '/', '0', '0'), true},
      {line(16, '1', '5', '3'), false},
      {line(16, '1', '6', '2'), false},
  };
  for (const Case& c : cases) EXPECT_EQ(ShunoDaikoReaderChecks::CheckCheckDigit(Text(c.text).stack), c.ok) << c.text;
}

TEST(PaymentSlip, BothLinesChecked) {
  const std::string upper = std::string("52") + std::string(14, '0') + "1" + std::string(22, '0');
  const std::string lower = std::string("00") + std::string(42, '0');
  Text data;
  ASSERT_TRUE(ShunoDaikoReaderChecks::Join(Text(upper).stack, Text(lower).stack, data.stack));
  EXPECT_EQ(data.Str(), upper + lower);
  EXPECT_EQ(data.stack.Count(), 83u);
  // A wrong upper line with a right lower one.
  EXPECT_FALSE(ShunoDaikoReaderChecks::Join(Text(With(upper, 1, '3')).stack, Text(lower).stack, data.stack));
}

}  // namespace
}  // namespace document_checks_test
