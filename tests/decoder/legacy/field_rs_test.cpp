/*
 * Checks the table-driven Reed-Solomon corrector over GF(64) and the polynomial helpers beside it.
 * Random data is encoded to a valid codeword, damaged in a known number of places, passed through
 * the engine's shared MX_RSdata buffer and read back, so that both the answer and the symbols can
 * be compared. The answer is the number of symbols corrected, or -1 for a refusal, which must
 * leave the word as it was. The field tables have to exist before any correction, so the fixture
 * builds them ahead of each test.
 */
#include "legacy_core/field_rs.h"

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
  void SetUp() override { InitTables_mx(); }
  // n is the whole length and k the data part, leaving n - k check symbols. The data depends only
  // on the seed, so a failing seed reproduces the same word.
  std::vector<unsigned short> Codeword(int n, int k, unsigned seed) {
    std::mt19937 rng(seed);
    std::vector<unsigned short> data(k);
    for (auto& d : data) d = static_cast<unsigned short>(rng() % 64);
    return field_.Encode(data, n);
  }
  int Correct(std::vector<unsigned short>& word, int k) {
    // Block 1 is read from entry 250 of the shared buffer, so the word must be placed there to
    // match the block number passed below. Symbols are 16 bits wide, hence two bytes each.
    std::memcpy(MX_RSdata + 250, word.data(), word.size() * 2);
    const int answer = CorrectErrs_mx(1, static_cast<int>(word.size()), k, 0);
    // The word is copied back after a refusal too; otherwise the tests could not see whether a
    // failed correction had changed the buffer.
    std::memcpy(word.data(), MX_RSdata + 250, word.size() * 2);
    return answer;
  }
  Gf64 field_;
};

TEST_F(FieldRsTest, MaxiCodeFieldTables) {
  EXPECT_EQ(gfpwr_MX[0], 1);
  EXPECT_EQ(gfpwr_MX[6], 3);  // x^6 = x + 1
  // x^62 is the inverse of x, because x^63 = 1. From x^6 + x + 1 = 0 follows x(x^5 + 1) = 1, so
  // the value is x^5 + 1 = 33.
  EXPECT_EQ(gfpwr_MX[62], 33);
  EXPECT_EQ(gflog_MX[1], 0);
  // Zero has no logarithm, so only the 63 powers are checked. The round trip also proves that they
  // are all different.
  for (int i = 0; i < 63; ++i) EXPECT_EQ(gflog_MX[gfpwr_MX[i]], i);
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
      // Shuffled positions never repeat and the mask is never zero, so exactly `errors` symbols
      // differ and the returned count can be compared directly. With 10 checks the limit is 5.
      for (int e = 0; e < errors; ++e) word[positions[e]] ^= static_cast<unsigned short>(1 + rng() % 63);
      EXPECT_EQ(Correct(word, 10), errors) << "seed " << seed;
      EXPECT_EQ(word, good) << "seed " << seed << " errors " << errors;
    }
  }
}

TEST_F(FieldRsTest, SixErrorsFailWithTheWordUntouchedOrMiscorrectToACodeword) {
  int failures = 0;
  for (unsigned seed = 1; seed <= 40; ++seed) {
    const std::vector<unsigned short> good = Codeword(20, 10, seed);
    std::vector<unsigned short> word = good;
    // Positions 1, 4, 7, 10, 13 and 16 each get a nonzero change: six errors, one more than ten
    // checks can correct.
    for (int e = 0; e < 6; ++e) word[3 * e + 1] ^= static_cast<unsigned short>(1 + (seed + e) % 63);
    const std::vector<unsigned short> received = word;
    const int answer = Correct(word, 10);
    if (answer == -1) {
      ++failures;
      EXPECT_EQ(word, received) << "a refusal leaves every symbol as passed";
    } else {
      // A miscorrection must at least land on a codeword.
      std::vector<unsigned short> again = word;
      // An answer of 0 on a second pass means that no error was left. The result cannot be the
      // original word, as that is six symbols away and at most five are changed.
      EXPECT_EQ(Correct(again, 10), 0);
      EXPECT_NE(word, good);
    }
  }
  EXPECT_GT(failures, 30);
}

TEST_F(FieldRsTest, SecondaryMessageBlocks) {
  for (int k : {42, 34}) {
    const std::vector<unsigned short> good = Codeword(62, k, 9u + k);
    std::vector<unsigned short> word = good;
    // 62 - 42 = 20 checks correct 10 errors and 62 - 34 = 28 correct 14.
    const int t = (62 - k) / 2;
    for (int e = 0; e < t; ++e) word[e * 3] ^= 0x15;
    EXPECT_EQ(Correct(word, k), t);
    EXPECT_EQ(word, good);
    // The word was just restored, so this loop, running up to and including t, leaves t + 1
    // errors: 11 or 15.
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
  one[4] ^= 9;
  const auto bad = one;
  // One check symbol can reveal an error but not locate it (1 / 2 = 0 correctable), so the word is
  // refused unchanged.
  EXPECT_EQ(Correct(one, 10), -1);
  EXPECT_EQ(one, bad);
  (void)valid;
}

TEST_F(FieldRsTest, OutOfContractCodewordsAreRefused) {
  unsigned short word[70] = {};
  // The word is all zeros and the array holds 70 entries, so the length of 64 is the only thing
  // wrong: GF(64) allows at most 63 symbols.
  EXPECT_EQ(CorrectErrs_COM(2, word, gflog_MX, gfpwr_MX, 64, 64, 50, 0, nullptr, 0), -1) << "n above q - 1";
  word[3] = 64;  // not a field element
  EXPECT_EQ(CorrectErrs_COM(2, word, gflog_MX, gfpwr_MX, 64, 20, 10, 0, nullptr, 0), -1);
  EXPECT_EQ(CorrectErrs_mx(100, 62, 42, 0), -1) << "a block past the buffer";
}

TEST_F(FieldRsTest, PolynomialDivisionAndProduct) {
  unsigned short probe[3] = {0, 0, 0};
  CorrectErrs_COM(2, probe, gflog_MX, gfpwr_MX, 64, 3, 1, 0, nullptr, 0);  // selects GF(64)
  // Coefficients run from the constant term upwards. Addition is exclusive or, so the two middle
  // terms of the product cancel: 1 ^ 1 = 0.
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
  // A dividend of lower degree than the divisor is returned whole as the remainder. The quotient
  // still holds 1 from the division above, so reading 0 shows that it was written afresh.
  int small[1] = {5};
  EXPECT_EQ(GFdeconv_COM(small, b, q, r, 0, 1, &degQ, &degR), 0);
  EXPECT_EQ(degQ, 0);
  EXPECT_EQ(q[0], 0);
  EXPECT_EQ(r[0], 5);
}

}  // namespace

}  // namespace field_rs_test
