// DotCode dot tables to labels on zint symbols: the pattern tables, the dot order in both
// directions, masks, error correction in one and several blocks, and the refusals.
#include <gtest/gtest.h>

#include <algorithm>
#include <bitset>
#include <memory>
#include <string>
#include <vector>

#include "dotcode_zint.h"
#include "dotcode/dotcode_codeword.h"

namespace DEC2DZarn {
namespace dotcode_codeword_test {
namespace {

using dctest::Encode;
using dctest::Options;
using dctest::Symbol;
using dctest::Table;
using dctest::View;
using dctest::Viewed;

// Checks the DotCode pattern tables and size rule, then reads zint symbols through
// DotCodeSymbolReader and compares text, identifiers and correction counts. A symbol is turned to
// an even width, copied into a dot table and decoded into the fixture's shared label. Error tests
// damage codewords in that table with Spoil first, which needs SetDotOrder to have been called
// because it finds dots by their place in the reading order. The fixture's settings are bound by
// address, so a test can change them after the reader is built.
unsigned Transitions(unsigned p) {
  unsigned t = 0;
  // Compares the eight neighbouring pairs of a 9-bit pattern: 0x155 (101010101) gives 8, 0x01F
  // (000011111) gives 1.
  for (unsigned b = 0; b < 8; ++b) t += ((p >> b) & 1u) != ((p >> (b + 1)) & 1u) ? 1 : 0;
  return t;
}

TEST(DotCodePatternsTable, FollowsTheConstructionRuleAndItsInverse) {
  // Candidates are collected in ascending order, which the sort below relies on. There are 126
  // ways to set five bits of nine.
  std::vector<unsigned> five;
  for (unsigned p = 0; p < 512; ++p) {
    if (std::bitset<9>(p).count() == 5) five.push_back(p);
  }
  ASSERT_EQ(five.size(), 126u);
  // Most transitions first. The sort has to be stable: patterns with equal counts must stay in
  // ascending order, or the values would be assigned differently.
  std::stable_sort(five.begin(), five.end(), [](unsigned a, unsigned b) { return Transitions(a) > Transitions(b); });
  // Only the first 113 become codewords; the 13 patterns with the fewest transitions are dropped.
  for (unsigned v = 0; v < 113; ++v) EXPECT_EQ(DotCodePatterns::kPattern[v], five[v]) << v;
  unsigned valid = 0;
  for (unsigned p = 0; p < 512; ++p) {
    const unsigned v = DotCodePatterns::kValue[p];
    if (v == DotCodePatterns::kInvalid) continue;
    ++valid;
    // Together with the count of 113 below, this shows that the two tables are exact inverses.
    EXPECT_EQ(DotCodePatterns::kPattern[v], p);
  }
  EXPECT_EQ(valid, 113u);
  // The first three are a single run of five dots with at most two transitions, so they are among
  // those dropped; the last works out to 0, the pattern without dots.
  for (unsigned unused : {0x01Fu, 0x03Eu, 0x1F0u, 0x1CCu - 0x1CCu}) EXPECT_EQ(DotCodePatterns::kValue[unused], 255u);
}

TEST(DotCodeSizeRule, CountsOfATable) {
  struct Case {
    unsigned w, h, n, c, d;
  };
  // Half of the positions are dots, two dots hold the mask and nine each further codeword; n and d
  // include the mask codeword. 12 x 19 has 114 dots, so 112 / 9 gives 12 codewords, and n is 13 =
  // 6 + 7. 28 x 21 has room for 32 besides the mask, but 20 data codewords would need 13 check
  // codewords, 33 in all, so it stays at 19 + 12 and n is 32.
  const Case cases[] = {{28, 21, 32, 12, 20}, {12, 19, 13, 6, 7}, {74, 111, 457, 154, 303}};
  for (const Case& k : cases) {
    const DotCodeSize s = DotCodeSize::Of(k.w, k.h);
    EXPECT_EQ(s.n, k.n) << k.w << "x" << k.h;
    EXPECT_EQ(s.c, k.c);
    EXPECT_EQ(s.d, k.d);
  }
}

struct DotCodeReader : ::testing::Test {
  bool quality = false;
  bool ignoreEci = false;
  // No listed lengths and the widest range, so length refuses nothing until a test changes it.
  FixedLengthNode length{0, {}, 1, 65535};
  DotCodeSettings settings{};
  std::unique_ptr<DotCodeSymbolReader> reader;
  std::unique_ptr<DecodedLabel> label{new DecodedLabel()};

  DotCodeReader() {
    settings.quality = SettingRef::Constant(&quality);
    settings.ignoreEci = SettingRef::Constant(&ignoreEci);
    settings.fixedLength = SettingRef::Constant(&length);
    reader.reset(new DotCodeSymbolReader(settings));
  }
  // zint prints odd widths folded by columns: read those transposed.
  static Symbol Upright(const Symbol& m) { return m.columns % 2 == 0 ? m : Viewed(m, View::kTransposed); }
  int Read(const Symbol& m, bool& direction) {
    // A fresh table for each reading, so the symbol itself stays as printed. Decoding sets up the
    // dot order on its own here.
    Table t(m);
    return reader->DecodeBinarizationTable(false, t.table, direction, *label);
  }
  int Read(const Symbol& m) {
    bool direction = false;
    return Read(m, direction);
  }
  // Uses the stored length, since binary data may start with a zero byte.
  std::string Text() const { return std::string(label->data, label->DataLength()); }
  std::string Aim() const {
    char aim[8] = {};
    label->identifier.GetAIMIdentifier(aim, sizeof aim);
    return aim;
  }
};

std::string Chars(unsigned n, unsigned seed) {
  std::string s;
  // Steps through the 95 printable ASCII characters by 37, which shares no factor with 95, so none
  // repeats within 95 characters. Seed 3 begins "#Hm3". The same arguments always give the same
  // text, so callers can build input and expectation separately.
  for (unsigned i = 0; i < n; ++i) s.push_back(static_cast<char>(' ' + (seed + i * 37u) % 95u));
  return s;
}

TEST_F(DotCodeReader, ZintSymbolsGiveTheirDataAndIdentifier) {
  struct Case {
    const char* name;
    Options options;
    std::string text;
    const char* aim;
    tagStructuredAppend sa;
    // In the rows below 1 goes with GS1 data, 4 with an ECI, 5 with both an ECI and a two-digit
    // lead, and 8 with reader initialisation, which leaves the AIM identifier at "]J0".
    unsigned modifier;
  };
  auto opt = [](std::string data, int columns = 0, int mask = -1) {
    Options o;
    o.data = std::move(data);
    o.columns = columns;
    o.mask = mask;
    return o;
  };
  std::vector<Case> cases = {
      {"upper case", opt("HELLO"), "HELLO", "]J0", {}, 0},
      {"digits get an FNC1 first", opt("1234567890"), "1234567890", "]J0", {}, 0},
      {"mixed text", opt("Hello World 0123456789 abc"), "Hello World 0123456789 abc", "]J0", {}, 0},
      {"control characters", opt(std::string("A\tB\r\nC\x1D" "D\x01", 9)), std::string("A\tB\r\nC\x1D" "D\x01", 9), "]J0", {}, 0},
      {"high bytes", opt("caf\xE9 \x80\x9F\xA0\xFF"), "caf\xE9 \x80\x9F\xA0\xFF", "]J0", {}, 0},
      {"binary run", opt(std::string("\x00\x01\x02\x81\x82\x83\xFE\xFD\xFC\x10\x11", 11)),
       std::string("\x00\x01\x02\x81\x82\x83\xFE\xFD\xFC\x10\x11", 11), "]J0", {}, 0},
      {"macro 05", opt("[)>\x1E" "05\x1D" "abc\x1E\x04"), "[)>\x1E" "05\x1D" "abc\x1E\x04", "]J0", {}, 0},
      {"macro 06", opt("[)>\x1E" "06\x1D" "XYZ12\x1E\x04"), "[)>\x1E" "06\x1D" "XYZ12\x1E\x04", "]J0", {}, 0},
  };
  for (int mask = 0; mask < 8; ++mask) {
    cases.push_back({"mask", opt("MASK TEST 42", 0, mask), "MASK TEST 42", "]J0", {}, 0});
  }
  // Even and odd widths: 13, 27 and 61 also exercise the transposed path of Upright.
  for (int columns : {6, 10, 13, 20, 27, 40, 61, 90}) {
    cases.push_back({"width", opt(Chars(40, static_cast<unsigned>(columns)), columns), Chars(40, static_cast<unsigned>(columns)),
                     "]J0", {}, 0});
  }
  {
    Case k{"GS1", opt("[01]09501101530003[17]250101[10]AB12[21]X"), "01095011015300031725010110AB12\x1D" "21X", "]J1", {}, 1};
    // Fields 01 and 17 have fixed lengths and need no separator; 10 is variable, hence the 0x1D
    // before 21.
    k.options.inputMode = GS1_MODE;
    cases.push_back(k);
  }
  {
    Case k{"ECI", opt("a\\b\xE9"), "\\000003a\\\\b\xE9", "]J3", {}, 4};
    // An ECI shows up in the text as a backslash and six digits, and backslashes of the data are
    // doubled. The case object is reused below, so fields that are not reassigned carry over to
    // the next row.
    k.options.eci = 3;
    cases.push_back(k);
    k.name = "large ECI";
    k.options.eci = 811799;
    k.text = "\\811799a\\\\b\xE9";
    cases.push_back(k);
  }
  {
    // An escape's last digit and one data character are no GS1 lead; two data digits are.
    Case k{"ECI before a digit", opt("1A345"), "\\0000031A345", "]J3", {}, 4};
    k.options.eci = 3;
    cases.push_back(k);
    k.name = "ECI before two digits";
    k.options.data = "12A45";
    k.text = "\\00000312A45";
    k.aim = "]J4";
    k.modifier = 5;
    cases.push_back(k);
  }
  {
    Case k{"reader initialisation", opt("INIT"), "INIT", "]J0", {}, 8};
    k.options.readerInit = true;
    cases.push_back(k);
  }
  {
    // zint 2.11 closes Code Set B with 106 (latch C) before the two characters, so the data ends
    // in Code Sets A or C here.
    Case k{"structured append", opt("12345678"), "12345678", "]J0", {1, 1, 3, 2}, 0};
    k.options.saIndex = 2;
    k.options.saCount = 3;
    cases.push_back(k);
    k.name = "structured append 12 of 35";
    k.options.data = "PART\\";
    k.text = "PART\\";
    // Index and count are one character each, 1 to 9 and then A to Z, so 12 of 35 is sent as C and
    // Z, 35 being the largest value. Without an ECI the backslash of the text stays single.
    k.options.saIndex = 12;
    k.options.saCount = 35;
    // The total comes before the position here, the reverse of the options above.
    k.sa = {1, 1, 35, 12};
    cases.push_back(k);
  }
  for (const Case& k : cases) {
    const Symbol printed = Encode(k.options);
    ASSERT_TRUE(printed.ok) << k.name << ": " << printed.error;
    const Symbol m = Upright(printed);
    // The flipped view must give the same label and differ only in the direction reported.
    for (const View v : {View::kUpright, View::kFlipped}) {
      bool direction = false;
      ASSERT_EQ(Read(Viewed(m, v), direction), 1) << k.name << " " << printed.columns << "x" << printed.rows << " view " << int(v);
      // Printed upright, the dots run from the bottom; folded by columns, from the left.
      EXPECT_EQ(direction, (printed.columns % 2 == 0) == (v == View::kUpright)) << k.name;
      EXPECT_EQ(Text(), k.text) << k.name;
      EXPECT_EQ(Aim(), k.aim) << k.name;
      EXPECT_EQ(label->identifier.GetZarnIdentifier(), 'k');
      EXPECT_EQ(label->identifier.symbology, SYMBOLOGY_DOTCODE);
      EXPECT_EQ(label->identifier.modifier, k.modifier) << k.name;
      EXPECT_EQ(label->structuredAppend.present, k.sa.present) << k.name;
      EXPECT_EQ(label->structuredAppend.total, k.sa.total) << k.name;
      EXPECT_EQ(label->structuredAppend.position, k.sa.position) << k.name;
    }
  }
}

// Rewrites codeword i (1 .. N - 1) of a table read in the direction: another value, or a pattern
// that no codeword has.
void Spoil(BinarizationTableForDotCode& t, unsigned i, bool erase, bool direction = true) {
  unsigned column = 0, row = 0;
  t.GetCoord(direction, 2 + 9 * (i - 1), column, row);
  unsigned pattern = 0;
  // The first two dots hold the mask, so codeword 1 takes dots 2 to 10 and codeword 31 dots 272 to
  // 280. The first dot is the highest bit, which is why the write below shifts by 8 - b. Index 0
  // is not allowed: the position would wrap below zero.
  for (unsigned b = 0; b < 9; ++b) {
    t.GetCoord(direction, 2 + 9 * (i - 1) + b, column, row);
    pattern = pattern << 1 | (t.table.At(column, row) ? 1u : 0u);
  }
  const unsigned value = DotCodePatterns::kValue[pattern];
  // 0x1FF has nine dots instead of five, so the reader knows the place is bad (an erasure). The
  // next value, with 112 wrapping to 0, is a valid pattern, so correction has to find the place as
  // well.
  const unsigned spoilt = erase ? 0x1FFu : DotCodePatterns::kPattern[(value + 1) % 113];
  for (unsigned b = 0; b < 9; ++b) {
    t.GetCoord(direction, 2 + 9 * (i - 1) + b, column, row);
    t.table.At(column, row) = ((spoilt >> (8 - b)) & 1u) != 0;
  }
}

TEST_F(DotCodeReader, OneBlockCorrectsUpToItsCheckCodewordsLessTwo) {
  Options o;
  o.columns = 28;
  // A mask that forces no corner dots, so the undamaged symbol needs no correction and the counts
  // below are exactly the damage done here.
  o.mask = 0;
  Symbol m;
  // Lengthens the data until zint needs 21 rows at this width; the assertions after the loop catch
  // a search that ended without it.
  for (unsigned length = 14; length < 30 && m.rows != 21; ++length) {
    o.data = Chars(length, 3);
    m = Encode(o);
    ASSERT_TRUE(m.ok) << m.error;
  }
  ASSERT_EQ(m.columns, 28);
  ASSERT_EQ(m.rows, 21);  // N 32, c 12, d 20
  struct Case {
    unsigned errors, erasures;
    int read;
  };
  // With 12 check codewords a table is readable while 2 x errors + erasures is at most 10. 2
  // errors and 6 erasures make 10 and pass; 3 and 5 make 11 and are refused, although 12 erasures
  // would equal the check codewords.
  const Case cases[] = {{0, 0, 1}, {5, 0, 1}, {0, 10, 1}, {2, 6, 1}, {6, 0, 0}, {0, 11, 0}, {0, 12, 0}, {3, 5, 0}};
  for (const Case& k : cases) {
    Table t(m);
    ASSERT_TRUE(t.table.SetDotOrder());
    // Errors go to codewords 1, 4, 7 up to 16 and erasures from 31 down to 20, so the two never
    // meet.
    for (unsigned e = 0; e < k.errors; ++e) Spoil(t.table, 1 + e * 3, false);
    for (unsigned e = 0; e < k.erasures; ++e) Spoil(t.table, 31 - e, true);
    bool direction = false;
    label->Reset();
    EXPECT_EQ(reader->DecodeBinarizationTable(false, t.table, direction, *label), k.read)
        << k.errors << " errors, " << k.erasures << " erasures";
    if (k.read == 1) {
      EXPECT_EQ(Text(), o.data);
      EXPECT_EQ(reader->CorrectedCount(), k.errors + k.erasures);
    }
  }
}

TEST_F(DotCodeReader, InterleavedBlocksEachCorrectTheirOwnErrors) {
  Options o;
  o.data = Chars(300, 11);
  o.mask = 0;
  const Symbol m = Upright(Encode(o));
  ASSERT_TRUE(m.ok) << m.error;
  const DotCodeSize size = DotCodeSize::Of(static_cast<unsigned>(m.columns), static_cast<unsigned>(m.rows));
  // One block for every 112 codewords begun, so three blocks mean n is at least 225.
  const unsigned blocks = (size.n + 111) / 112;
  ASSERT_GE(blocks, 3u) << size.n;
  bool direction = false;
  // The undamaged reading also supplies the direction that Spoil needs to count codewords as the
  // reader does.
  ASSERT_EQ(Read(m, direction), 1);
  EXPECT_EQ(reader->CorrectedCount(), 0u);
  // Every block at once with as many errors as it corrects: (its check codewords - 2) / 2.
  Table spoilt(m);
  ASSERT_TRUE(spoilt.table.SetDotOrder());
  unsigned count = 0;
  unsigned lastT = 0;
  for (unsigned b = 0; b < blocks; ++b) {
    // Block b owns codewords b, b + blocks, b + 2 x blocks and so on. The first quotient counts
    // its members below n, the second those below d, and the difference is its check codewords.
    // For n 457, d 303 and 5 blocks, block 0 has 92 - 61 = 31 and corrects 14 errors.
    const unsigned check = (size.n + blocks - 1 - b) / blocks - (size.d + blocks - 1 - b) / blocks;
    lastT = (check - 2) / 2;
    // Starts one stride in, so block 0 does not touch codeword 0, the mask, and takes every second
    // member: with 5 blocks, block 2 loses 7, 17, 27 and so on.
    for (unsigned e = 0; e < lastT; ++e, ++count) Spoil(spoilt.table, b + (1 + 2 * e) * blocks, false, direction);
  }
  ASSERT_EQ(reader->DecodeBinarizationTable(false, spoilt.table, direction, *label), 1);
  EXPECT_EQ(Text(), o.data);
  EXPECT_EQ(reader->CorrectedCount(), count);
  // One error more in the last block alone is too many for it.
  Spoil(spoilt.table, blocks - 1 + 2 * lastT * blocks + blocks, false, direction);
  // The earlier errors are still in the table and lastT belongs to the last block, so that block
  // now has one too many. A single failed block refuses the whole symbol.
  EXPECT_EQ(reader->DecodeBinarizationTable(false, spoilt.table, direction, *label), 0);
}

TEST_F(DotCodeReader, CornerForcingMasksReadThroughCorrection) {
  unsigned corrected = 0;
  for (int mask = 4; mask < 8; ++mask) {
    for (unsigned length = 5; length < 25; ++length) {
      Options o;
      o.data = Chars(length, static_cast<unsigned>(mask));
      o.mask = mask;
      const Symbol m = Upright(Encode(o));
      ASSERT_TRUE(m.ok) << m.error;
      ASSERT_EQ(Read(m), 1) << mask << " " << length;
      EXPECT_EQ(Text(), o.data);
      // The forced corner dots overwrite codeword dots after encoding, and the reader repairs them
      // as errors. A symbol may have those dots lit already, so only the sum over all 80 symbols
      // is required to be above zero.
      corrected += reader->CorrectedCount();
    }
  }
  EXPECT_GT(corrected, 0u);
}

TEST_F(DotCodeReader, RefusesTablesItCannotRead) {
  Table blank(28, 21);
  bool direction = false;
  EXPECT_EQ(reader->DecodeBinarizationTable(false, blank.table, direction, *label), 0);  // every pattern unreadable
  Table odd(27, 21);
  EXPECT_EQ(reader->DecodeBinarizationTable(false, odd.table, direction, *label), 0);
  // 128 x 127 positions would hold more than 847 codewords.
  Table large(128, 127);
  // These 16256 positions hold 8128 dots, enough for 902 codewords after the mask.
  EXPECT_EQ(reader->DecodeBinarizationTable(false, large.table, direction, *label), 0);
  Options o;
  o.data = "LENGTH";
  const Symbol m = Upright(Encode(o));
  // "LENGTH" has six characters: a list with only 5 refuses it, a list of 5 and 6 accepts it, and
  // without a list the range 7 to 20 refuses it. The reader sees each change through the bound
  // address.
  length = FixedLengthNode{1, {5}, 1, 65535};
  EXPECT_EQ(Read(m), 0);
  length = FixedLengthNode{2, {5, 6}, 1, 65535};
  EXPECT_EQ(Read(m), 1);
  length = FixedLengthNode{0, {}, 7, 20};
  EXPECT_EQ(Read(m), 0);
}

TEST_F(DotCodeReader, QualityRedrawsTheIdealTable) {
  Options o;
  o.data = "IDEAL 123";
  o.mask = 1;
  const Symbol m = Upright(Encode(o));
  Table t(m);
  quality = true;
  ASSERT_TRUE(t.table.SetDotOrder());
  Spoil(t.table, 3, false);
  bool direction = false;
  // Decodes and, with quality on, writes the ideal dots back into the table passed in.
  ASSERT_EQ(reader->DecodeBinarizationTable(true, t.table, direction, *label), 1);
  // The redrawn table is the printed one: the spoilt codeword repaired, the filler and corners dots.
  for (int r = 0; r < m.rows; ++r) {
    for (int c = 0; c < m.columns; ++c) {
      // Only positions with an even sum of row and column carry dots, so the others are not
      // compared. At takes column then row, Dot row then column.
      if ((r + c) % 2 == 0) {
        EXPECT_EQ(t.table.table.At(c, r), m.Dot(r, c)) << r << "," << c;
      }
    }
  }
}

}  // namespace
}  // namespace dotcode_codeword_test
}  // namespace DEC2DZarn
