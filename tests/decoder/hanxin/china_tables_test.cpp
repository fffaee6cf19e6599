// Han Xin fields, the function-information corrector, the block table and the version parameters.
#include <algorithm>
#include <random>
#include <vector>

#include <gtest/gtest.h>

#include "hanxin/china.h"
#include "legacy_core/decode_driver.h"
#include "legacy_core/field_rs.h"
#include "../legacy/bound_engine.h"

namespace china_tables_test {

namespace {

using namespace legacy;

class ChinaTablesTest : public ::testing::Test {
 protected:
};

// Multiplies by adding logarithms; zero has none, so it is handled first. order is the number of
// non-zero elements (255 or 15), and the modulo wraps the exponent sum back into the table. In the
// 16-element field 8 * 2 adds logs 3 and 1 and gives pwr[4] = 3.
int Mul(int a, int b, const int* pwr, const int* log, int order) {
  if (a == 0 || b == 0) return 0;
  return pwr[(log[a] + log[b]) % order];
}

// Systematic encoder written out here: check symbols = remainder of data x^(n-k) by the generator
// with roots alpha^1 .. alpha^(n-k).
std::vector<unsigned short> Encode(const std::vector<int>& data, int n, const int* pwr, const int* log, int order) {
  // There must be at least one check symbol, because the division below reads rem[0].
  const int checks = n - static_cast<int>(data.size());
  std::vector<int> gen{1};  // highest power first
  // Each pass multiplies gen by (x + alpha^r); subtraction is XOR here, so the sign of the root
  // does not matter. The first pass turns {1} into {1, 2}, and gen ends with checks + 1
  // coefficients, the leading one always 1.
  for (int r = 1; r <= checks; ++r) {
    std::vector<int> next(gen.size() + 1, 0);
    for (std::size_t i = 0; i < gen.size(); ++i) {
      next[i] ^= gen[i];
      next[i + 1] ^= Mul(gen[i], pwr[r % order], pwr, log, order);
    }
    gen = next;
  }
  std::vector<int> rem(checks, 0);
  for (int d : data) {
    // The coefficient the division cancels in this step; it has to be taken before the loop shifts
    // rem[0] away.
    const int f = d ^ rem[0];
    // Ascending order matters: rem[i + 1] is read before the next pass overwrites it. gen[0] is 1
    // and already accounted for by f.
    for (int i = 0; i + 1 < checks; ++i) rem[i] = rem[i + 1] ^ Mul(f, gen[i + 1], pwr, log, order);
    rem[checks - 1] = Mul(f, gen[checks], pwr, log, order);
  }
  std::vector<unsigned short> word(data.begin(), data.end());
  for (int r : rem) word.push_back(static_cast<unsigned short>(r));
  return word;
}

TEST_F(ChinaTablesTest, Fields) {
  // Successive doublings of 1. After 128 the value 256 leaves the byte and is reduced by 0x163,
  // which gives 99.
  const int exp256[] = {1, 2, 4, 8, 16, 32, 64, 128, 99, 198, 239};
  for (int i = 0; i < 11; ++i) EXPECT_EQ(gfpwr_CHINA[i], exp256[i]) << i;
  EXPECT_EQ(gflog_CHINA[1], 0);
  EXPECT_EQ(gflog_CHINA[2], 1);
  // Here 8 doubled is 16, which reduces by 0x13 to 3.
  const int exp16[] = {1, 2, 4, 8, 3, 6, 12, 11};
  for (int i = 0; i < 8; ++i) EXPECT_EQ(gfpwr_CHINA16[i], exp16[i]) << i;
  // Both tables are permutations of the non-zero elements.
  std::vector<int> seen(256, 0);
  // 255 exponents must hit 255 non-zero values once each. gflog_CHINA[0] is not checked, since
  // zero has no logarithm.
  for (int i = 0; i < 255; ++i) {
    ++seen[gfpwr_CHINA[i]];
    EXPECT_EQ(gflog_CHINA[gfpwr_CHINA[i]], i);
  }
  for (int v = 1; v < 256; ++v) EXPECT_EQ(seen[v], 1) << v;
  for (int i = 0; i < 15; ++i) EXPECT_EQ(gflog_CHINA16[gfpwr_CHINA16[i]], i);
}

TEST_F(ChinaTablesTest, FunctionInformationWord) {
  std::mt19937 rng(7);
  for (int trial = 0; trial < 50; ++trial) {
    // The last data symbol is drawn from 1..15 so that the word is never all zero, which the
    // corrector refuses even though it is a valid code word.
    std::vector<int> data{static_cast<int>(rng() % 16), static_cast<int>(rng() % 16), static_cast<int>(1 + rng() % 15)};
    const std::vector<unsigned short> clean = Encode(data, 7, gfpwr_CHINA16, gflog_CHINA16, 15);
    unsigned short word[8];
    for (int i = 0; i < 7; ++i) word[i] = clean[i];
    // The eighth entry lies outside the seven-symbol code word; this marker shows that correction
    // leaves it alone.
    word[7] = 0x2A;
    EXPECT_EQ(CorrectErrs_CHINA(word), 0);
    const int p = static_cast<int>(rng() % 7);
    // XOR with 1..15 cannot be a no-op, so exactly one symbol is wrong.
    word[p] ^= static_cast<unsigned short>(1 + rng() % 15);
    EXPECT_EQ(CorrectErrs_CHINA(word), 1);
    for (int i = 0; i < 7; ++i) EXPECT_EQ(word[i], clean[i]);
    EXPECT_EQ(word[7], 0x2A);
    // Two wrong: refused, the two-symbol correction left in place.
    const int q = (p + 1 + static_cast<int>(rng() % 6)) % 7;
    // The word is clean again at this point, and q is p plus 1..6 modulo 7, so the two errors fall
    // on different symbols. Four checks can locate both, yet the result must be -1: callers have
    // to go by the return value, not by the contents.
    word[p] ^= 5;
    word[q] ^= 9;
    EXPECT_EQ(CorrectErrs_CHINA(word), -1);
    for (int i = 0; i < 7; ++i) EXPECT_EQ(word[i], clean[i]) << trial;
  }
  unsigned short zero[8] = {0, 0, 0, 0, 0, 0, 0, 0};
  EXPECT_EQ(CorrectErrs_CHINA(zero), -1);
  // One symbol away from zero corrects to the all-zero word: refused too.
  zero[3] = 4;
  EXPECT_EQ(CorrectErrs_CHINA(zero), -1);
}

TEST_F(ChinaTablesTest, BlockTableAddsUp) {
  for (int v = 1; v <= 84; ++v) {
    for (int level = 0; level < 4; ++level) {
      int sum = 0;
      bool empty = false;
      for (int g = 0; g < 3; ++g) {
        // Versions count from 1 and the tables from 0. Once a group has no blocks, every later
        // group of that level must be empty too.
        const int count = CHINA_rs_block_count[v - 1][level][g];
        if (count == 0) {
          empty = true;
          continue;
        }
        EXPECT_FALSE(empty) << "groups with blocks come first: v" << v;
        // Two checks are needed per corrected symbol, hence the even count, and a block cannot be
        // longer than the 255 non-zero elements of the field.
        const int n = CHINA_rs_block_n[v - 1][level][g], checks = CHINA_rs_block_2t[v - 1][level][g];
        EXPECT_GE(checks, 4);
        EXPECT_EQ(checks % 2, 0);
        EXPECT_LT(checks, n);
        EXPECT_LE(n, 255);
        sum += count * n;
      }
      EXPECT_EQ(sum, kChinaTotalCodewords[v - 1]) << "v" << v << " L" << level + 1;
    }
  }
  EXPECT_EQ(CHINA_rs_block_count[0][3][0], 1);
  EXPECT_EQ(CHINA_rs_block_n[0][3][0], 25);
  EXPECT_EQ(CHINA_rs_block_2t[0][3][0], 16);
  // Traced for version 84, first level: 30 * 125 + 1 * 136 = 3886, the total expected at the end
  // of this test.
  EXPECT_EQ(CHINA_rs_block_count[83][0][0], 30);
  EXPECT_EQ(CHINA_rs_block_n[83][0][0], 125);
  EXPECT_EQ(CHINA_rs_block_count[83][0][1], 1);
  EXPECT_EQ(CHINA_rs_block_n[83][0][1], 136);
  const int first[] = {25, 37, 50, 54, 69, 84, 100, 117, 136, 155};
  for (int v = 1; v <= 10; ++v) EXPECT_EQ(kChinaTotalCodewords[v - 1], first[v - 1]);
  EXPECT_EQ(kChinaTotalCodewords[83], 3886);
}

TEST_F(ChinaTablesTest, DataBlocksCorrectFewerThanHalfTheChecks) {
  std::mt19937 rng(3);
  struct Case {
    int n, checks;
  };
  for (const Case c : {Case{25, 4}, Case{25, 16}, Case{136, 22}, Case{50, 30}, Case{178, 28}}) {
    for (int trial = 0; trial < 6; ++trial) {
      std::vector<int> data(static_cast<std::size_t>(c.n - c.checks));
      for (int& d : data) d = static_cast<int>(rng() % 256);
      const std::vector<unsigned short> clean = Encode(data, c.n, gfpwr_CHINA, gflog_CHINA, 255);
      // The last pass has e at exactly half the checks, the first count that must be refused. With
      // 4 checks, e = 1 is accepted (2 < 4) and e = 2 is not (4 < 4 is false).
      for (int e = 0; 2 * e <= c.checks; ++e) {
        std::vector<unsigned short> word = clean;
        std::vector<int> pos(static_cast<std::size_t>(c.n));
        for (int i = 0; i < c.n; ++i) pos[static_cast<std::size_t>(i)] = i;
        std::shuffle(pos.begin(), pos.end(), rng);
        // The first e entries of a shuffled permutation are distinct positions and the XOR value
        // is 1..255, so exactly e symbols differ from clean.
        for (int i = 0; i < e; ++i) word[static_cast<std::size_t>(pos[static_cast<std::size_t>(i)])] ^= 1 + rng() % 255;
        unsigned short erasures[256];
        const int got = CorrectErrs_COM(4, word.data(), gflog_CHINA, gfpwr_CHINA, 256, c.n, c.n - c.checks, 0,
                                        erasures, 0);
        // The reader's acceptance: corrected count e with 2e below the check count.
        const bool accepted = got >= 0 && 2 * got < c.checks;
        if (2 * e < c.checks) {
          EXPECT_TRUE(accepted) << c.n << "/" << c.checks << " e=" << e;
          EXPECT_EQ(got, e);
          EXPECT_EQ(word, clean);
        } else {
          // Either outcome satisfies this: a failed correction, or a successful one whose count is
          // too high for the acceptance rule.
          EXPECT_FALSE(accepted) << c.n << "/" << c.checks << " e=" << e;
        }
      }
    }
  }
}

TEST_F(ChinaTablesTest, VersionParameters) {
  for (int v = 1; v <= 84; ++v) {
    int m, r, k, size;
    // ASSERT rather than EXPECT, because the variables are uninitialised and the checks below read
    // them.
    ASSERT_EQ(get_param_M(&m, v), 0);
    ASSERT_EQ(get_param_R(&r, v), 0);
    ASSERT_EQ(get_param_K(&k, v), 0);
    ASSERT_EQ(get_size_CHINA(&size, v), 0);
    EXPECT_EQ(size, 2 * v + 21);
    // The side splits into one stretch of r modules and m stretches of k: version 4 gives 15 + 1 *
    // 14 = 29. Versions 1 to 3 have no k stretches, so r is the whole side.
    EXPECT_EQ(size, r + m * k) << v;
    if (v <= 3) {
      EXPECT_EQ(m, 0);
      EXPECT_EQ(k, 0);
      EXPECT_EQ(r, size);
    }
  }
  struct Row {
    int v, size, r, m, k;
  };
  // Neighbouring versions can split quite differently: 82 is 23 + 9 * 18 = 185, while 83 is 17 +
  // 10 * 17 = 187.
  for (const Row row : {Row{4, 29, 15, 1, 14}, Row{11, 43, 15, 2, 14}, Row{84, 189, 19, 10, 17}, Row{10, 41, 21, 1, 20},
                        Row{22, 65, 17, 3, 16}, Row{81, 183, 21, 9, 18},
                        Row{82, 185, 23, 9, 18}, Row{83, 187, 17, 10, 17}}) {
    int m, r, k, size;
    get_param_M(&m, row.v);
    get_param_R(&r, row.v);
    get_param_K(&k, row.v);
    get_size_CHINA(&size, row.v);
    EXPECT_EQ(size, row.size);
    EXPECT_EQ(r, row.r);
    EXPECT_EQ(m, row.m);
    EXPECT_EQ(k, row.k);
  }
  // A marker value: a refused version must leave the output untouched.
  int out = 77;
  for (int bad : {0, 85, -1}) {
    EXPECT_EQ(get_param_M(&out, bad), -1);
    EXPECT_EQ(get_param_R(&out, bad), -1);
    EXPECT_EQ(get_param_K(&out, bad), -1);
    EXPECT_EQ(get_size_CHINA(&out, bad), -1);
  }
  EXPECT_EQ(out, 77);
}

TEST_F(ChinaTablesTest, FunctionInformationRecord) {
  CHINA_FUNCTION_INFO_st info{};
  // Version 4 (raw 24 = 0x18), level L3, mask 2.
  unsigned short word[8] = {1, 8, 2 * 4 + 2, 0, 0, 0, 0, 0x15};
  // The first two symbols form the raw number, high one first: 1 * 16 + 8 = 24, and 20 less is
  // version 4. The third holds the level in its upper two bits and the mask in its lower two.
  ASSERT_EQ(set_CHINA_function_info(&info, word), 0);
  EXPECT_EQ(info.version, 4);
  // The stored level counts from 0, so L3 is 2.
  EXPECT_EQ(info.ecc_level, 2);
  EXPECT_EQ(info.mask, 2);
  EXPECT_EQ(info.filler, 0x15);
  EXPECT_EQ(info.size, 29);
  EXPECT_EQ(info.param_K, 14);
  EXPECT_EQ(info.line_count, 3);
  unsigned short versions1to3[8] = {1, 6, 3, 0, 0, 0, 0, 0};  // raw 22: version 2
  ASSERT_EQ(set_CHINA_function_info(&info, versions1to3), 0);
  EXPECT_EQ(info.param_M, 0);
  EXPECT_EQ(info.param_R, info.size);
  EXPECT_EQ(info.line_count, 2);
  // Raw 20 and 105 are outside 1..84; the first four fields are still written.
  unsigned short low[8] = {1, 4, 7, 0, 0, 0, 0, 0};
  EXPECT_EQ(set_CHINA_function_info(&info, low), -1);
  // Raw 20 gives version 0, which is stored despite the refusal, so info is usable only after a
  // return of 0.
  EXPECT_EQ(info.version, 0);
  EXPECT_EQ(info.mask, 3);
  unsigned short high[8] = {6, 9, 0, 0, 0, 0, 0, 0};
  EXPECT_EQ(set_CHINA_function_info(&info, high), -1);
  // The upper limit: 6 * 16 + 8 = 104 gives version 84, while 105 above would be 85.
  unsigned short top[8] = {6, 8, 0, 0, 0, 0, 0, 0};
  EXPECT_EQ(set_CHINA_function_info(&info, top), 0);
  EXPECT_EQ(info.version, 84);
  unsigned short bottom[8] = {1, 5, 0, 0, 0, 0, 0, 0};
  EXPECT_EQ(set_CHINA_function_info(&info, bottom), 0);
  EXPECT_EQ(info.version, 1);
}

// Each search frees the finder records.
TEST(ChinaResetTest, PerSearch) {
  Engine().CHINA_finder[0].found = 1;
  Engine().CHINA_finder[7].found = 1;
  Engine().CHINA_finder_count = 2;
  reset_china02();
  EXPECT_EQ(Engine().CHINA_finder_count, 0);
  for (const CHINA_FINDER_INFO_st& f : Engine().CHINA_finder) EXPECT_EQ(f.found, 0);
  Engine().CHINA_finder_count = 1;
  reset_multi01();
  EXPECT_EQ(Engine().CHINA_finder_count, 0);
  EXPECT_EQ(Engine().CHINA_runlength_info_2ND.runs, Engine().CHINA_runlength_int);
}

}  // namespace

}  // namespace china_tables_test
