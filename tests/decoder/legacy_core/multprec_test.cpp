/*
 * Tests signed arithmetic on numbers too large for an int. A number is an array of 15-bit words,
 * the lowest first, with 75 bits of magnitude in words 0 to 4 and the sign in word 5, where 1
 * means negative. Tests build numbers from ints or as raw powers of two, run an operation, and
 * read the result back as an int or look at its words. Operations answer 0, or -1 when the result
 * does not fit.
 */
#include "legacy_core/multprec.h"
#include "../legacy/bound_engine.h"

#include <climits>

#include <gtest/gtest.h>

namespace multprec_test {

namespace {

using namespace legacy;

struct Num {
  unsigned short w[kMultprecWords];
  explicit Num(int v = 0) { multprec_init(w, v); }
  int Value() const {
    int v = 0;
    multprec_transform(&v, w);
    return v;
  }
};

// 2^(15 i + b) as a raw number.
Num PowerOfTwo(int exponent) {
  // The exponent must stay below 75: 74 sets bit 14 of word 4, the top bit, while 75 would land in
  // the sign word.
  Num n;
  n.w[exponent / 15] = static_cast<unsigned short>(1u << (exponent % 15));
  return n;
}

TEST(Multprec, InitAndTransformKeepIntMin) {
  // The magnitude 2^31 fits no int, so INT_MIN is the value that breaks a plain negation.
  Num n(INT_MIN);
  EXPECT_EQ(n.w[5], 1);
  EXPECT_EQ(n.w[0], 0);
  EXPECT_EQ(n.w[1], 0);
  EXPECT_EQ(n.w[2], 2);  // 2^31 = 2 * 2^30
  EXPECT_EQ(n.Value(), INT_MIN);
  EXPECT_EQ(Num(123456789).Value(), 123456789);
  EXPECT_EQ(Num(-7).Value(), -7);
}

TEST(Multprec, SignedSumsAndDifferences) {
  struct Case {
    int a, b, sum, difference;
  };
  const Case cases[] = {{5, -5, 0, 10}, {5, 3, 8, 2}, {3, 5, 8, -2}, {-3, 5, 2, -8}, {-5, 3, -2, -8},
                        {-5, -3, -8, -2}, {100000, -200000, -100000, 300000}, {0, 0, 0, 0}};
  for (const Case& c : cases) {
    Num a(c.a), b(c.b), r;
    EXPECT_EQ(multprec_add(r.w, a.w, b.w), 0);
    EXPECT_EQ(r.Value(), c.sum) << c.a << " + " << c.b;
    if (c.sum == 0) {
      EXPECT_EQ(r.w[5], 0) << "a zero sum carries sign 0";
    }
    EXPECT_EQ(multprec_sub(r.w, a.w, b.w), 0);
    EXPECT_EQ(r.Value(), c.difference) << c.a << " - " << c.b;
  }
}

TEST(Multprec, NegativeZeroStillReadsZero) {
  Num a(5), b(-5), r;
  multprec_add(r.w, a.w, b.w);
  // Negation flips the sign word without looking at the magnitude, so a zero can carry sign 1.
  // Code that tests word 5 alone would take it for a negative number.
  multprec_negative(r.w);
  EXPECT_EQ(r.w[5], 1);
  EXPECT_EQ(r.Value(), 0);
}

TEST(Multprec, MagnitudeComparisonAndMagnitudeOperations) {
  Num two(2), three(3), minusThree(-3), r(-1);
  // The order is the reverse of strcmp: 1 means the second number is larger. Signs are ignored, so
  // -3 and 3 compare equal.
  EXPECT_EQ(multprec_ucmp(two.w, three.w), 1);
  EXPECT_EQ(multprec_ucmp(three.w, two.w), -1);
  EXPECT_EQ(multprec_ucmp(minusThree.w, three.w), 0);
  EXPECT_EQ(multprec_uadd(r.w, two.w, three.w), 0);
  EXPECT_EQ(r.Value(), -5) << "the magnitude operations keep r's sign";
  EXPECT_EQ(multprec_usub(r.w, two.w, three.w), -1) << "a borrow out of word 4";
  Num top = PowerOfTwo(74);
  EXPECT_EQ(multprec_uadd(r.w, top.w, top.w), -1);
}

TEST(Multprec, ProductsInPlaceAndOverflow) {
  Num a(-40000);
  // Result and operand are the same array, so no word may be overwritten while it is still needed.
  EXPECT_EQ(multprec_mul(a.w, a.w, 50000), 0);
  Num back;
  EXPECT_EQ(multprec_div(back.w, a.w, 50000), 0);
  EXPECT_EQ(back.Value(), -40000);
  EXPECT_EQ(a.w[5], 1);
  Num m(3);
  EXPECT_EQ(multprec_mul(m.w, m.w, INT_MIN), 0);
  EXPECT_EQ(m.w[5], 1);
  Num top = PowerOfTwo(74), r;
  EXPECT_EQ(multprec_mul(r.w, top.w, 2), -1);
  EXPECT_EQ(multprec_mul(r.w, top.w, 1), 0);
}

TEST(Multprec, Shifts) {
  Num one(1), r;
  EXPECT_EQ(multprec_shift(r.w, one.w, 60), 0);
  EXPECT_EQ(r.w[4], 1);
  EXPECT_EQ(r.w[0] | r.w[1] | r.w[2] | r.w[3], 0);
  EXPECT_EQ(multprec_shift(r.w, r.w, -60), 0);
  EXPECT_EQ(r.Value(), 1);
  Num big = PowerOfTwo(15);
  EXPECT_EQ(multprec_shift(r.w, big.w, 60), -1);
  Num v(-1000001);
  // 1000001 / 8 is 125000.125 and is cut to 125000. An arithmetic right shift of a negative int
  // would round down to -125001 instead.
  EXPECT_EQ(multprec_shift(r.w, v.w, -3), 0);
  EXPECT_EQ(r.Value(), -125000) << "the magnitude is truncated, the sign kept";
  EXPECT_EQ(multprec_shift(r.w, v.w, 7), 0);
  EXPECT_EQ(r.Value(), -128000128);
}

TEST(Multprec, DivisionTable) {
  struct Case {
    int a, d, q;
  };
  // Quotients are cut towards zero: -100 / 7 is -14. The divisor 131073 needs more than one 15-bit
  // word. INT_MIN / -1 is 2^31, which no int can hold, and it reads back as INT_MIN.
  const Case cases[] = {{100, -7, -14},       {-100, 7, -14},   {-100, -7, 14}, {1000000, 131073, 7},
                        {1000000, 65536, 15}, {7, 8, 0},        {INT_MAX, INT_MIN, 0},
                        {INT_MIN, INT_MIN, 1}, {INT_MIN, -1, INT_MIN}};
  for (const Case& c : cases) {
    Num a(c.a), r;
    EXPECT_EQ(multprec_div(r.w, a.w, c.d), 0);
    EXPECT_EQ(r.Value(), c.q) << c.a << " / " << c.d;
  }
}

TEST(Multprec, DivisionByZeroLeavesResult) {
  Num a(100), r(42);
  // The old 42 still looks like a valid quotient, so the return value must be checked.
  EXPECT_EQ(multprec_div(r.w, a.w, 0), -1);
  EXPECT_EQ(r.Value(), 42);
}

TEST(Multprec, LargeQuotientOfShiftedValues) {
  // 2^70 / 3: exact in 75 bits.
  Num top = PowerOfTwo(70), r, back;
  EXPECT_EQ(multprec_div(r.w, top.w, 3), 0);
  EXPECT_EQ(multprec_mul(back.w, r.w, 3), 0);
  Num diff;
  multprec_sub(diff.w, top.w, back.w);
  EXPECT_EQ(diff.Value(), 1);  // 2^70 mod 3
}

TEST(Multprec, Clip) {
  // The range is 0..1023, the 10-bit samples, whatever the name suggests.
  EXPECT_EQ(clip256(1024), 1023);
  EXPECT_EQ(clip256(-1), 0);
  EXPECT_EQ(clip256(500), 500);
}

}  // namespace

}  // namespace multprec_test
