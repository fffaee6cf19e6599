// MaxiCode from module values to text: zint symbols of every mode, the correction limits, the data
// decoding's code sets, ECI, numeric shifts and structured append, and the carrier message.
#include "maxicode/maxicode.h"
#include "../legacy/bound_engine.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <zint.h>

#include "legacy_core/engine_state.h"
#include "legacy_core/field_rs.h"
#include "legacy_core/settings_getters.h"
#include "legacy/engine.h"
#include "../legacy_core/gf64_encoder.h"
#include "zint_maxicode.h"

namespace maxicode_text_test {

namespace {

using namespace legacy;

// Answers every setting the engine asks for through the fixture, so a test changes the decoder's
// behaviour by writing a field here between two Decode calls.
class Settings final : public LegacySettingsSource {
 public:
  bool ignoreEci = false;
  // With 0 in front, the last two numbers bound the text length: {0, {}, 1, 5} refuses the eight
  // characters of "mode one". With a count in front, the braces list the lengths admitted, as {2,
  // {8, 99}, 0, 0} does for 8.
  LegacyLengthRecord maxi{0, {}, 1, 8000};
  // Every flag except kIgnoreEci reads as on.
  bool Flag(LegacyFlag which) const override { return which == LegacyFlag::kIgnoreEci ? ignoreEci : true; }
  bool Lengths(LegacyLengths, LegacyLengthRecord& out) const override {
    out = maxi;
    return true;
  }
};

struct Symbol {
  std::vector<std::uint8_t> modules;  // 33 x 30, 1 dark
};

// zint's MaxiCode module matrix for the data in mode `mode`.
Symbol Encode(const std::string& data, int mode, const std::string& primary = "", int eci = 0, int saIndex = 0,
              int saCount = 0) {
  return Symbol{legacy_test::MaxiModules(data, mode, primary, eci, saIndex, saCount)};
}

// The engine is one shared state, so SetUp empties its label list. Labels then pile up within a
// test, and tests that decode more than once look at the newest one or compare counts.
class MaxiCodeText : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    reset_max00();
  }
  void SetUp() override {
    SetLegacySettingsSource(&settings_);
    reset_multiple_label();
    clear_Bo_MX();
  }
  // settings_ ends with the fixture, so the engine must not keep a pointer to it.
  void TearDown() override { SetLegacySettingsSource(nullptr); }

  // The engine takes the characters '1' and '0', not the numbers; 990 is 33 rows of 30.
  static void Load(const Symbol& s) {
    for (int i = 0; i < 990; ++i) Engine().MX_bits[i] = s.modules[i] ? '1' : '0';
  }
  // One grid attempt on MX_bits, registered the way the decoder registers it.
  static int Decode(const Symbol& s) {
    Load(s);
    reset_max01();
    const int r = MX_read_attempt();
    // A negative result of the attempt becomes 129, the value for no symbol, before it is
    // registered. The tests expect 23 for a symbol on its own and 24 for a member of a structured
    // append set.
    return MX_register(r < 0 ? 129 : r);
  }
  // Reads the newest label, so at least one must be registered: with a count of 0 the index would
  // be -1.
  static std::string Text() {
    const MULTIPLE_LABEL_st& e = Engine().multiple_label[Engine().multiple_label_count - 1];
    return std::string(reinterpret_cast<const char*>(e.result.data), static_cast<std::size_t>(e.result.length));
  }
  static std::string Aim() { return std::string(Engine().multiple_label[Engine().multiple_label_count - 1].result.aim_id, 3); }

  // Module (row, col) that carries bit n.
  static void FlipBit(Symbol& s, int n) { s.modules[Engine().imaxbits_y[n] * 30 + Engine().imaxbits_x[n]] ^= 1; }
  // Codewords count from 0 and bits from 1, six to a codeword, so codeword 20 starts at bit 121.
  // One flipped bit spoils the whole codeword for the correction, and a second flip of the same
  // codeword would undo the first.
  static void FlipCodeword(Symbol& s, int codeword) { FlipBit(s, 6 * codeword + 1); }

  Settings settings_;
};

const std::string GS = "\x1d";

TEST_F(MaxiCodeText, TablesAreBitPermutations) {
  std::vector<int> seen(865, 0);
  for (int r = 0; r < kMxRows; ++r)
    for (int c = 0; c < kMxCols; ++c)
      if (maxbits[r][c] > 0) ++seen[maxbits[r][c]];
  // 144 codewords of 6 bits make 864 bits, each on exactly one module; entries of 0 or less in
  // maxbits carry no bit.
  for (int n = 1; n <= 864; ++n) EXPECT_EQ(seen[n], 1) << n;
  std::vector<int> used(145, 0);
  for (unsigned char v : Mode0ToModex) ++used[v];
  // The table's codeword numbers count from 1: 21 to 144 are the 124 codewords after the 20 of the
  // primary message, four blocks of 31.
  for (int n = 21; n <= 144; ++n) EXPECT_EQ(used[n], 1) << n;
  std::vector<int> positions(48, 0);
  for (unsigned char v : Mode0Module817) ++positions[v];
  for (int p = 0; p < 48; ++p) EXPECT_EQ(positions[p], 1);
}

TEST_F(MaxiCodeText, ZintModesReadToTheirText) {
  struct Case {
    int mode;
    std::string data, primary, text, aim;
    int eci;
  };
  const std::string secondary = "Parcel 12345 to Mr. Smith, 1 Main St";
  // The primary string is postal code, three country digits and three class digits. The carrier
  // fields precede the text, except after a "[)>" header, where they go behind its "96". A
  // reported ECI is a backslash and six digits, and backslashes in the data are then doubled. The
  // "\x1e" "01" literals are split so that the hex escape does not take in the digits.
  const Case cases[] = {
      {4, "HELLO maxicode 0123456789 !?", "", "HELLO maxicode 0123456789 !?", "]U0", 0},
      {5, "Enhanced ECC", "", "Enhanced ECC", "]U0", 0},
      {6, "Reader program", "", "Reader program", "]U0", 0},
      {2, secondary, "152382802840001", "152382802" + GS + "840" + GS + "001" + GS + secondary, "]U1", 0},
      {2, secondary, "12345840001", "12345" + GS + "840" + GS + "001" + GS + secondary, "]U1", 0},
      {3, secondary, "AB12CD826001", "AB12CD" + GS + "826" + GS + "001" + GS + secondary, "]U1", 0},
      {2, "[)>\x1e" "01" + GS + "96" + "1Z00004951" + GS + "UPSN", "152382802840001",
       "[)>\x1e" "01" + GS + "96" + "152382802" + GS + "840" + GS + "001" + GS + "1Z00004951" + GS + "UPSN", "]U1", 0},
      {4, "A\\B", "", "\\000003A\\\\B", "]U2", 3},
      {2, "data", "152382802840001", "152382802" + GS + "840" + GS + "001" + GS + "\\000026data", "]U3", 26},
      {4, "\xE0\xE9\xFF\xA1 mixed sets", "", "\xE0\xE9\xFF\xA1 mixed sets", "]U0", 0},
      {4, "123456789012345678901234567890", "", "123456789012345678901234567890", "]U0", 0},
  };
  for (const Case& c : cases) {
    const Symbol s = Encode(c.data, c.mode, c.primary, c.eci);
    EXPECT_EQ(Decode(s), 23) << c.data;
    ASSERT_GT(Engine().multiple_label_count, 0);
    EXPECT_EQ(Text(), c.text) << "mode " << c.mode;
    EXPECT_EQ(Aim(), c.aim) << c.data;
    EXPECT_EQ(GetMaxiMode(), c.mode);
    EXPECT_EQ(Engine().multiple_label[Engine().multiple_label_count - 1].struct_append.type, 129);
  }
}

TEST_F(MaxiCodeText, IgnoringEciDropsTheDesignator) {
  settings_.ignoreEci = true;
  EXPECT_EQ(Decode(Encode("A\\B", 4, "", 3)), 23);
  EXPECT_EQ(Text(), "A\\B");
  EXPECT_EQ(Aim(), "]U0");
}

TEST_F(MaxiCodeText, StructuredAppend) {
  // Position 2 of 3 in mode 4, then position 1 and 3 of 3 in mode 2 (the carrier fields only on the first).
  EXPECT_EQ(Decode(Encode("second part", 4, "", 0, 2, 3)), 24);
  EXPECT_EQ(Text(), "second part");
  const STRUCT_APPEND_st& sa = Engine().multiple_label[Engine().multiple_label_count - 1].struct_append;
  EXPECT_EQ(sa.type, 24);
  // The engine counts positions from 0, so zint's 2 of 3 is index 1.
  EXPECT_EQ(sa.index, 1);
  EXPECT_EQ(sa.total, 3);
  EXPECT_EQ(sa.id, 0);
  EXPECT_EQ(sa.appended, 1);
  EXPECT_EQ(Decode(Encode("first", 2, "152382802840001", 0, 1, 3)), 24);
  EXPECT_EQ(Text(), "152382802" + GS + "840" + GS + "001" + GS + "first");
  EXPECT_EQ(Decode(Encode("third", 2, "152382802840001", 0, 3, 3)), 24);
  EXPECT_EQ(Text(), "third");
  EXPECT_EQ(Engine().multiple_label[Engine().multiple_label_count - 1].struct_append.index, 2);
  // The members stay separate labels; they are not merged into one.
  EXPECT_EQ(Engine().multiple_label_count, 3);
}

// Two check codewords are spent per corrected error: the primary message has 10 and mends 5. Each
// half of the secondary message has 20 in modes 2 and 4 and mends 10, and 28 in mode 5 and mends
// 14.
TEST_F(MaxiCodeText, CorrectionLimitsPerMessage) {
  struct Case {
    int mode;
    int perHalf;
  };
  for (const Case c : {Case{4, 10}, Case{5, 14}, Case{2, 10}}) {
    const Symbol clean = Encode("Correction limits of the secondary message", c.mode, c.mode == 2 ? "152382802840001" : "");
    Symbol s = clean;
    for (int i = 0; i < 5; ++i) FlipCodeword(s, 2 * i + 1);  // primary: 5 of 20
    for (int i = 0; i < c.perHalf; ++i) {
      // Even codeword numbers from 20 on belong to one half and odd ones to the other. In mode 5
      // the loop reaches 72 and 75, and the extra errors below fall on 76 and 79, so no codeword
      // is flipped twice.
      FlipCodeword(s, 20 + 4 * i);      // even half
      FlipCodeword(s, 21 + 4 * i + 2);  // odd half
    }
    EXPECT_EQ(Decode(s), 23) << "mode " << c.mode;
    Symbol primaryBroken = s;
    // Codewords 1, 3, 5, 7 and 9 are already wrong, so 14 is a new error and not a repair.
    FlipCodeword(primaryBroken, 14);
    EXPECT_EQ(Decode(primaryBroken), 129) << "a sixth primary error";
    Symbol evenBroken = s;
    FlipCodeword(evenBroken, 20 + 4 * c.perHalf);
    EXPECT_EQ(Decode(evenBroken), 129) << "one more in the even half, mode " << c.mode;
    Symbol oddBroken = s;
    FlipCodeword(oddBroken, 21 + 4 * c.perHalf + 2);
    EXPECT_EQ(Decode(oddBroken), 129) << "one more in the odd half, mode " << c.mode;
  }
}

TEST_F(MaxiCodeText, BitFreeModulesOfRowZeroAreIgnored) {
  Symbol s = Encode("row zero", 4);
  s.modules[28] ^= 1;
  s.modules[29] ^= 1;
  EXPECT_EQ(Decode(s), 23);
  EXPECT_EQ(Text(), "row zero");
}

// Writes codewords into a module matrix through the bit tables.
void PutCodewords(Symbol& s, const unsigned char* cw) {
  for (int i = 0; i < 144; ++i) {
    for (int b = 0; b < 6; ++b) {
      // Bits run from the most significant down: bit 7 is the top bit of codeword 1. Modules
      // without a bit keep their value.
      const int n = 6 * i + 1 + b;
      s.modules[Engine().imaxbits_y[n] * 30 + Engine().imaxbits_x[n]] = (cw[i] >> (5 - b)) & 1;
    }
  }
}

// The primary message with its checks recomputed.
void Primary(unsigned char* cw) {
  // The first ten codewords are the data and the other ten their checks, which must be renewed
  // after any change to the data.
  const std::vector<unsigned short> data(cw, cw + 10);
  const std::vector<unsigned short> word = legacy_test::Gf64().Encode(data, 20);
  for (int i = 0; i < 20; ++i) cw[i] = static_cast<unsigned char>(word[i]);
}

TEST_F(MaxiCodeText, ModeOneAndRefusedLengthsGiveNothing) {
  Symbol s = Encode("mode one", 4);
  const int before = Engine().multiple_label_count;
  settings_.maxi = {0, {}, 1, 5};
  EXPECT_EQ(Decode(s), 129) << "length refused";
  EXPECT_EQ(Engine().multiple_label_count, before) << "nothing registered";
  settings_.maxi = {2, {8, 99}, 0, 0};
  EXPECT_EQ(Decode(s), 23);
  EXPECT_EQ(Text(), "mode one");
  // The same symbol rewritten to mode 1, its primary checks recomputed.
  Load(s);
  ASSERT_EQ(MX_read_codewords(), 0);
  unsigned char cw[144];
  std::memcpy(cw, Engine().MX_codewords, 144);
  // The mode is the low four bits; the mask keeps the two bits above it.
  cw[0] = static_cast<unsigned char>((cw[0] & 0x30) | 1);
  // With the old checks the changed codeword would count as a single error and be corrected back
  // to mode 4.
  Primary(cw);
  Symbol one = s;
  PutCodewords(one, cw);
  const int count = Engine().multiple_label_count;
  EXPECT_EQ(Decode(one), 129);
  // The mode is still reported for a symbol that gives no label.
  EXPECT_EQ(GetMaxiMode(), 1);
  EXPECT_EQ(Engine().multiple_label_count, count);
  cw[0] = static_cast<unsigned char>((cw[0] & 0x30) | 9);
  Primary(cw);
  PutCodewords(one, cw);
  EXPECT_EQ(Decode(one), 129);
  EXPECT_EQ(GetMaxiMode(), 9);
}

// An all-light reading, or one a few modules off it, corrects to codewords of zeros: no symbol.
TEST_F(MaxiCodeText, AnAllLightReadingIsNoSymbol) {
  Symbol light = Encode("anything", 4);
  std::fill(light.modules.begin(), light.modules.end(), 0);
  const int before = Engine().multiple_label_count;
  // A word of zeros satisfies the Reed-Solomon checks, so correction alone cannot refuse it, and
  // its mode bits would read as mode 0.
  EXPECT_EQ(Decode(light), 129);
  for (int n = 1; n <= 5; ++n) FlipCodeword(light, 2 * n);  // five primary errors on nothing
  EXPECT_EQ(Decode(light), 129);
  EXPECT_EQ(Engine().multiple_label_count, before);
}

TEST_F(MaxiCodeText, ModeZeroFromThePartsTables) {
  // Primary: postal 123456789, country 840, class 1, mode 0.
  const std::uint32_t postal = 123456789;
  const int country = 840, service = 1;
  unsigned char cw[144] = {};
  // The postal code's 30 bits are spread low end first: 2 above the mode, four times 6, then 4.
  // For 123456789 the low two bits are 1, so this codeword is 16.
  cw[0] = static_cast<unsigned char>((postal & 3) << 4);
  cw[1] = (postal >> 2) & 63;
  cw[2] = (postal >> 8) & 63;
  cw[3] = (postal >> 14) & 63;
  cw[4] = (postal >> 20) & 63;
  cw[5] = (postal >> 26) & 15;
  cw[6] = static_cast<unsigned char>((country & 3) << 4);
  cw[7] = (country >> 2) & 63;
  // Country 840 splits into 0, 18 and 3 (0 + 18 * 4 + 3 * 256); the 3 shares this codeword with
  // class 1, giving 4 + 3 = 7.
  cw[8] = static_cast<unsigned char>(((service & 15) << 2) | (country >> 8));
  cw[9] = static_cast<unsigned char>(service >> 4);
  Primary(cw);
  // 84 characters of the mode-0 set, as their values.
  std::string text;
  unsigned char values[84];
  for (int i = 0; i < 84; ++i) {
    // 7 and 64 have no common factor, so the first 64 steps already visit every value of the set
    // once.
    values[i] = static_cast<unsigned char>((i * 7 + 1) % 64);
    text += static_cast<char>(Mode0CodeSetA[values[i]]);
  }
  // Block b's data elements e = 0..20 come back as codeword 20 + 21 (3 - b) + (20 - e).
  unsigned char final[144];
  std::memcpy(final, cw, 144);
  for (int b = 0; b < 4; ++b) {
    std::vector<unsigned short> data(21);
    // The text lies backwards: block 0 starts with the last value, 83, and block 3 ends with value
    // 0.
    for (int e = 0; e <= 20; ++e) data[e] = values[21 * (3 - b) + 20 - e];
    const std::vector<unsigned short> block = legacy_test::Gf64().Encode(data, 31);
    // 21 data and 10 check codewords fill a block of 31; the table counts codewords from 1, hence
    // the -1.
    for (int t = 0; t < 31; ++t) final[Mode0ToModex[31 * b + t] - 1] = static_cast<unsigned char>(block[t]);
  }
  // The inverse of the bit permutation of codewords 136-143.
  unsigned char scratch[48];
  // All 48 bits are unpacked before any codeword is rebuilt, because the permutation may move bits
  // between the eight codewords.
  for (int j = 0; j < 8; ++j)
    for (int p = 0; p < 6; ++p) scratch[6 * j + p] = (final[136 + j] >> (5 - p)) & 1;
  for (int j = 0; j < 8; ++j) {
    int v = 0;
    for (int p = 0; p < 6; ++p) v = v * 2 + scratch[Mode0Module817[6 * j + p]];
    final[136 + j] = static_cast<unsigned char>(v);
  }
  Symbol s;
  s.modules.assign(990, 0);
  PutCodewords(s, final);
  EXPECT_EQ(Decode(s), 23);
  EXPECT_EQ(Text(), "123456789" + GS + "840" + GS + "001" + GS + text);
  EXPECT_EQ(Aim(), "]U1");
  // 84 characters, 9 postal digits, and 9 for the two three-digit fields with their three
  // separators.
  EXPECT_EQ(Engine().MX_out_cnt, 84 + 9 + 9);
  // One error in each mode-0 block is corrected.
  Symbol damaged = s;
  for (int b = 0; b < 4; ++b) FlipCodeword(damaged, Mode0ToModex[31 * b + 3] - 1);
  EXPECT_EQ(Decode(damaged), 23);
  EXPECT_EQ(Text(), "123456789" + GS + "840" + GS + "001" + GS + text);
}

}  // namespace

}  // namespace maxicode_text_test
