/*
 * Checks the Reed-Solomon corrector and the field tables and polynomial helpers under it.
 * Codewords come from a separate GF(64) encoder, are damaged at chosen positions and go through
 * the corrector, which answers the number of symbols fixed, or -1 with the word left as received.
 * Most cases pass through the engine's shared MaxiCode buffer; others call the general corrector
 * with explicit tables, which lets the tables themselves be swapped. The polynomial helpers take
 * no tables, so a corrector call has to select the field before them.
 */
#include "legacy_core/field_rs.h"
#include "../legacy/bound_engine.h"

#include <algorithm>
#include <cstring>
#include <random>
#include <vector>

#include <gtest/gtest.h>

#include "gf64_encoder.h"

namespace field_rs_test {

namespace {

using namespace legacy;

using legacy_test::Gf64;

class FieldRsTest : public ::testing::Test {
 protected:
  // Returns n symbols encoded from k random ones in 0..63, leaving n - k checks. The same seed
  // gives the same word, so a failing seed can be replayed.
  std::vector<unsigned short> Codeword(int n, int k, unsigned seed) {
    std::mt19937 rng(seed);
    std::vector<unsigned short> data(k);
    for (auto& d : data) d = static_cast<unsigned short>(rng() % 64);
    return field_.Encode(data, n);
  }
  // Runs block 1 of the engine's buffer, which starts at symbol 250. The buffer is copied back
  // whatever the answer, so callers can also see whether a refusal changed anything. Lengths are
  // doubled because memcpy counts bytes and a symbol takes two.
  int Correct(std::vector<unsigned short>& word, int k) {
    std::memcpy(Engine().MX_RSdata + 250, word.data(), word.size() * 2);
    const int answer = CorrectErrs_mx(1, static_cast<int>(word.size()), k, 0);
    std::memcpy(word.data(), Engine().MX_RSdata + 250, word.size() * 2);
    return answer;
  }
  Gf64 field_;
};

TEST_F(FieldRsTest, MaxiCodeFieldTables) {
  EXPECT_EQ(gfpwr_MX[0], 1);
  EXPECT_EQ(gfpwr_MX[6], 3);  // x^6 = x + 1
  // The cycle closes here: 33 doubled is 66, and 66 ^ 0x43 = 1, the power at 0 again.
  EXPECT_EQ(gfpwr_MX[62], 33);
  EXPECT_EQ(gflog_MX[1], 0);
  for (int i = 0; i < 63; ++i) EXPECT_EQ(gflog_MX[gfpwr_MX[i]], i);
}

// The tables the engine once built itself: alpha^i by doubling and reducing, log[0] = 0, and the
// power table's last entry 1 (Han Xin) or left 0 (MaxiCode).
struct OwnField {
  int pwr[256] = {};
  int log[256] = {};
};

// poly includes the top bit, so one XOR brings an overflowing v back below size: for 64, 32
// doubles to 64 and 64 ^ 0x43 = 3. The loop stops at size - 2, as the next power would be 1 again
// and overwrite log[1] with size - 1.
OwnField BuiltByTheEngine(int size, int poly, bool lastPowerOne) {
  OwnField f;
  int v = 1;
  for (int i = 0; i < size - 1; ++i) {
    f.pwr[i] = v;
    f.log[v] = i;
    v <<= 1;
    if (v >= size) v ^= poly;
  }
  if (lastPowerOne) f.pwr[size - 1] = 1;
  return f;
}

TEST_F(FieldRsTest, TheCoreFieldsHoldTheEngineTablesEntryForEntry) {
  const OwnField mx = BuiltByTheEngine(64, 0x43, false), hx = BuiltByTheEngine(256, 0x163, true),
                 hx16 = BuiltByTheEngine(16, 0x13, true);
  for (int i = 0; i < 64; ++i) {
    EXPECT_EQ(gflog_MX[i], mx.log[i]) << i;
    if (i < 63) {
      EXPECT_EQ(gfpwr_MX[i], mx.pwr[i]) << i;
    }
  }
  // The one difference: alpha^63 where the engine left 0.
  EXPECT_EQ(mx.pwr[63], 0);
  EXPECT_EQ(gfpwr_MX[63], 1);
  for (int i = 0; i < 256; ++i) {
    EXPECT_EQ(gfpwr_CHINA[i], hx.pwr[i]) << i;
    EXPECT_EQ(gflog_CHINA[i], hx.log[i]) << i;
  }
  for (int i = 0; i < 16; ++i) {
    EXPECT_EQ(gfpwr_CHINA16[i], hx16.pwr[i]) << i;
    EXPECT_EQ(gflog_CHINA16[i], hx16.log[i]) << i;
  }
}

TEST_F(FieldRsTest, TheCorrectorNeverReadsMaxiCodesPower63) {
  // Over the core's table (1 at 63), the engine's own (0) and one with any other element there,
  // the corrector gives the same answer and the same word: codewords of every length and check
  // count with 0 to checks + 2 errors, and words of random symbols.
  OwnField own = BuiltByTheEngine(64, 0x43, false), other = own;
  other.pwr[63] = 45;
  std::mt19937 rng(63);
  int words = 0, corrected = 0;
  for (int n = 2; n <= 63; ++n) {
    // Spreads about eight values of k over the longer lengths, to keep the run short.
    for (int k = 0; k < n; k += 1 + n / 8) {
      for (int round = 0; round < 6; ++round) {
        std::vector<unsigned short> word = Codeword(n, k, rng());
        // Up to n - k + 2 hits go past what the checks can correct. Positions may repeat and a new
        // value may equal the old, so this is an upper bound on the real errors.
        const int errors = round == 5 ? n : static_cast<int>(rng() % static_cast<unsigned>(n - k + 3));
        for (int e = 0; e < errors; ++e) word[rng() % static_cast<unsigned>(n)] = static_cast<unsigned short>(rng() % 64);
        std::vector<unsigned short> a = word, b = word, c = word;
        const int ra = CorrectErrs_COM(2, a.data(), gflog_MX, gfpwr_MX, 64, n, k, 0, nullptr, 0);
        const int rb = CorrectErrs_COM(2, b.data(), own.log, own.pwr, 64, n, k, 0, nullptr, 0);
        const int rc = CorrectErrs_COM(2, c.data(), other.log, other.pwr, 64, n, k, 0, nullptr, 0);
        ASSERT_EQ(ra, rb) << n << " " << k;
        ASSERT_EQ(ra, rc) << n << " " << k;
        ASSERT_EQ(a, b) << n << " " << k;
        ASSERT_EQ(a, c) << n << " " << k;
        ++words;
        corrected += ra > 0 ? 1 : 0;
      }
    }
  }
  EXPECT_GT(corrected, words / 4) << "the comparison ran through corrections, not only refusals";
}

TEST_F(FieldRsTest, ErrorsUpToHalfTheChecksAreCorrectedAndCounted) {
  for (int errors = 0; errors <= 5; ++errors) {
    for (unsigned seed = 1; seed <= 20; ++seed) {
      const std::vector<unsigned short> good = Codeword(20, 10, seed);
      std::vector<unsigned short> word = good;
      std::mt19937 rng(seed * 77 + errors);
      std::vector<int> positions(20);
      for (int i = 0; i < 20; ++i) positions[i] = i;
      std::shuffle(positions.begin(), positions.end(), rng);
      // XOR with 1..63 changes the symbol and keeps it in the field; with the shuffled, distinct
      // positions the word has exactly this many errors.
      for (int e = 0; e < errors; ++e) word[positions[e]] ^= static_cast<unsigned short>(1 + rng() % 63);
      EXPECT_EQ(Correct(word, 10), errors) << "seed " << seed;
      EXPECT_EQ(word, good) << "seed " << seed << " errors " << errors;
    }
  }
}

// Ten checks correct five errors, so six lie beyond reach. The corrector may refuse, or find a
// different codeword within five symbols of the received word; it cannot return the original,
// which is six away.
TEST_F(FieldRsTest, SixErrorsFailWithTheWordUntouchedOrMiscorrectToACodeword) {
  int failures = 0;
  for (unsigned seed = 1; seed <= 40; ++seed) {
    const std::vector<unsigned short> good = Codeword(20, 10, seed);
    std::vector<unsigned short> word = good;
    for (int e = 0; e < 6; ++e) word[3 * e + 1] ^= static_cast<unsigned short>(1 + (seed + e) % 63);
    const std::vector<unsigned short> received = word;
    const int answer = Correct(word, 10);
    if (answer == -1) {
      ++failures;
      EXPECT_EQ(word, received) << "a refusal leaves every symbol as passed";
    } else {
      // A miscorrection must at least land on a codeword.
      std::vector<unsigned short> again = word;
      EXPECT_EQ(Correct(again, 10), 0);
      EXPECT_NE(word, good);
    }
  }
  EXPECT_GT(failures, 30);
}

// With 62 symbols, 42 data leave 20 checks and correct 10 errors; 34 leave 28 and correct 14. The
// second round starts from the repaired word and damages t + 1 symbols, one too many.
TEST_F(FieldRsTest, SecondaryMessageBlocks) {
  for (int k : {42, 34}) {
    const std::vector<unsigned short> good = Codeword(62, k, 9u + k);
    std::vector<unsigned short> word = good;
    const int t = (62 - k) / 2;
    for (int e = 0; e < t; ++e) word[e * 3] ^= 0x15;
    EXPECT_EQ(Correct(word, k), t);
    EXPECT_EQ(word, good);
    for (int e = 0; e <= t; ++e) word[e * 3] ^= 0x2A;
    const std::vector<unsigned short> received = word;
    const int answer = Correct(word, k);
    if (answer == -1) EXPECT_EQ(word, received);
    else EXPECT_NE(word, good);
  }
}

TEST_F(FieldRsTest, NoChecksAndSingleCheck) {
  std::vector<unsigned short> word = Codeword(10, 10, 3);
  const auto kept = word;
  EXPECT_EQ(Correct(word, 10), -1) << "n = k";
  EXPECT_EQ(word, kept);
  std::vector<unsigned short> one = Codeword(11, 10, 3);
  EXPECT_EQ(Correct(one, 10), 0);
  const auto valid = one;
  // One check can show that a symbol is wrong but not which, so the answer is a refusal.
  one[4] ^= 9;
  const auto bad = one;
  EXPECT_EQ(Correct(one, 10), -1);
  EXPECT_EQ(one, bad);
  (void)valid;
}

// Each call breaks one precondition: length at most 63, symbols below 64, and a block that lies
// inside the engine's buffer.
TEST_F(FieldRsTest, OutOfContractCodewordsAreRefused) {
  unsigned short word[70] = {};
  EXPECT_EQ(CorrectErrs_COM(2, word, gflog_MX, gfpwr_MX, 64, 64, 50, 0, nullptr, 0), -1) << "n above q - 1";
  word[3] = 64;  // not a field element
  EXPECT_EQ(CorrectErrs_COM(2, word, gflog_MX, gfpwr_MX, 64, 20, 10, 0, nullptr, 0), -1);
  EXPECT_EQ(CorrectErrs_mx(100, 62, 42, 0), -1) << "a block past the buffer";
}

TEST_F(FieldRsTest, PolynomialDivisionAndProduct) {
  unsigned short probe[3] = {0, 0, 0};
  CorrectErrs_COM(2, probe, gflog_MX, gfpwr_MX, 64, 3, 1, 0, nullptr, 0);  // selects GF(64)
  // Coefficients run from the constant term up. a is passed as degree 2 with a zero leading term,
  // so the reported product degree must be the true 2, not 2 + 1 = 3.
  int a[3] = {1, 1, 0}, b[2] = {1, 1}, c[8] = {}, q[8] = {}, r[8] = {};
  int degC = -5, degQ = -5, degR = -5;
  GFconv_COM(a, b, c, 2, 1, &degC);
  EXPECT_EQ(degC, 2);  // (1 + x)(1 + x) = 1 + x^2
  EXPECT_EQ(c[0], 1);
  EXPECT_EQ(c[1], 0);
  EXPECT_EQ(c[2], 1);
  EXPECT_EQ(GFdeconv_COM(c, b, q, r, 2, 1, &degQ, &degR), 0);
  EXPECT_EQ(degQ, 1);
  EXPECT_EQ(q[0], 1);
  EXPECT_EQ(q[1], 1);
  EXPECT_EQ(degR, 0);
  EXPECT_EQ(r[0], 0);
  int zero[2] = {0, 0};
  EXPECT_EQ(GFdeconv_COM(c, zero, q, r, 2, 1, &degQ, &degR), -1);
  // A dividend of lower degree than the divisor comes back whole as the remainder, with quotient
  // 0.
  int small[1] = {5};
  EXPECT_EQ(GFdeconv_COM(small, b, q, r, 0, 1, &degQ, &degR), 0);
  EXPECT_EQ(degQ, 0);
  EXPECT_EQ(q[0], 0);
  EXPECT_EQ(r[0], 5);
}

}  // namespace

}  // namespace field_rs_test
