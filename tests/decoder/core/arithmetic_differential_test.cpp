// Multi-word arithmetic, square root and angles checked against the host's 128-bit integers and
// floating point on random cases.
#include <cmath>
#include <cstdint>
#include <random>

#include <gtest/gtest.h>

#include "core/big_integer.h"
#include "core/dec_math.h"

namespace DEC2DZarn {
namespace arithmetic_differential_test {
namespace {

using u128 = unsigned __int128;
using i128 = __int128;
// Each randomised loop below runs this many cases, once per operand width in the integer tests.
constexpr int kCases = 100000;

// Splits v into N 32-bit words, least significant first. N can be at most 4, since a shift by 32 *
// i must stay below 128.
template <unsigned N>
SignedBigInteger<N> FromWide(u128 v) {
  SignedBigInteger<N> b;
  for (unsigned i = 0; i < N; ++i) b.storage[i] = static_cast<std::uint32_t>(v >> (32 * i));
  return b;
}

// The caller must pass the operand's own N, because only the low N words are read from the base
// type.
template <unsigned N>
u128 ToWide(const CommonBigInteger& b) {
  u128 v = 0;
  for (unsigned i = N; i-- > 0;) v = (v << 32) | b.words[i];
  return v;
}

template <unsigned N>
u128 Mask() {
  // Four words need their own branch, as shifting a 128-bit value by 128 is undefined.
  if constexpr (N == 4) {
    return ~u128{0};
  } else {
    return (u128{1} << (32 * N)) - 1;
  }
}

// Random values with a random bit length, so that small and large operands both occur.
struct Source {
  std::mt19937_64 rng{20261212};
  template <unsigned N>
  u128 Next() {
    const u128 raw = (static_cast<u128>(rng()) << 64) | rng();
    // The length runs from 0 to 32 * N inclusive, so zero and full-width operands both occur.
    const unsigned bits = static_cast<unsigned>(rng() % (32 * N + 1));
    const u128 v = bits == 128 ? raw : (raw & ((u128{1} << bits) - 1));
    // About one value in four is negated in two's complement: with two words, 5 becomes 2^64 - 5,
    // which the signed checks read as -5.
    return (rng() % 4 == 0 ? (0 - v) : v) & Mask<N>();
  }
};

// Sign-extends an N-word pattern to 128 bits: with two words, 2^64 - 1 has its sign bit set and
// becomes -1.
template <unsigned N>
i128 Signed(u128 v) {
  if constexpr (N == 4) {
    return static_cast<i128>(v);
  } else {
    const u128 sign = u128{1} << (32 * N - 1);
    return (v & sign) ? static_cast<i128>(v) - static_cast<i128>(u128{1} << (32 * N)) : static_cast<i128>(v);
  }
}

template <unsigned N>
void Differential() {
  Source s;
  const u128 m = Mask<N>();
  for (int i = 0; i < kCases; ++i) {
    const u128 a = s.Next<N>(), b = s.Next<N>();
    // Shifts reach 32 * N + 7, past the operand's width, where the host's own shift can be
    // undefined; the expected values below spell those cases out.
    const unsigned shift = static_cast<unsigned>(s.rng() % (32 * N + 8));
    SignedBigInteger<N> x = FromWide<N>(a), y = FromWide<N>(b), r;
    r = x;
    r.Add(y);
    ASSERT_EQ((a + b) & m, ToWide<N>(r));
    r = x;
    r.Sub(y);
    ASSERT_EQ((a - b) & m, ToWide<N>(r));
    x.Mul(y, r);
    ASSERT_EQ((a * b) & m, ToWide<N>(r));
    r = x;
    r.LeftShift(shift);
    ASSERT_EQ(shift >= 32 * N ? 0 : (a << shift) & m, ToWide<N>(r));
    r = x;
    r.RightShift(shift);
    ASSERT_EQ(shift >= 32 * N ? 0 : a >> shift, ToWide<N>(r));
    r = x;
    r.SignedRightShift(shift);
    const i128 sa = Signed<N>(a);
    const i128 expectedShift = shift >= 32 * N ? (sa < 0 ? -1 : 0) : (sa >> shift);
    ASSERT_EQ(static_cast<u128>(expectedShift) & m, ToWide<N>(r));
    ASSERT_EQ(a < b, x.IsSmallerThan(y));
    ASSERT_EQ(sa < Signed<N>(b), x.IsSignedSmallerThan(y));
    if (b != 0) {
      // Div works in place: rem enters as the dividend and leaves as the remainder, while the
      // quotient goes to q.
      SignedBigInteger<N> q, rem = x;
      rem.Div(y, q);
      ASSERT_EQ(a / b, ToWide<N>(q));
      ASSERT_EQ(a % b, ToWide<N>(rem));
      ASSERT_EQ(b, ToWide<N>(y));  // the divisor is restored
      // Signed division rounds towards minus infinity (positive divisors, as its caller uses).
      const i128 sb = Signed<N>(b);
      if (sb > 0) {
        rem = x;
        rem.DivSign(y, q);
        // Host division truncates towards zero, so an inexact negative quotient is lowered by one:
        // -7 / 2 gives -3 with remainder -1, and the floor is -4.
        i128 floor = sa / sb;
        if ((sa % sb) != 0 && sa < 0) --floor;
        ASSERT_EQ(static_cast<u128>(floor) & m, ToWide<N>(q)) << static_cast<long long>(sa) << " / " << static_cast<long long>(sb);
      }
    }
  }
}

TEST(BigIntegerDifferential, TwoWords) { Differential<2>(); }
TEST(BigIntegerDifferential, FourWords) { Differential<4>(); }

TEST(DecMathDifferential, SqrtIsTheExactFloorRoot) {
  Source s;
  for (int i = 0; i < kCases; ++i) {
    u128 n = s.Next<4>() >> 1;  // non-negative
    if (i % 10 == 0) {
      const u128 r = s.rng() >> 1;
      // With r = 5 this gives 25, whose root is 5, or 24, whose root is 4: the two sides of a step
      // in the result.
      n = r * r - (i % 20 == 0 ? 1 : 0);  // squares and one below them
    }
    const u128 root = ToWide<4>(DecMath::Sqrt(FromWide<4>(n)));
    ASSERT_LE(root * root, n);
    // The root stays below 2^64 because n is under 2^127, so squaring its successor does not
    // overflow.
    const u128 next = root + 1;
    ASSERT_GT(next * next, n);
  }
}

TEST(DecMathDifferential, SineTableFollowsItsFormula) {
  for (int i = 0; i < 1024; ++i) {
    // A full turn is 1024 entries and full scale is 2^32 - 1; entry 128, an eighth of a turn, is
    // 3037000499.
    const long long expected = std::llround(std::sin(2.0 * M_PI * i / 1024.0) * 4294967295.0);
    ASSERT_EQ(expected, DecMath::sinTable[i]) << i;
  }
  const struct {
    int i;
    long long value;
  } rows[] = {{0, 0},         {1, 26353424},   {128, 3037000499LL}, {256, 4294967295LL},
              {512, 0},       {768, -4294967295LL}, {1023, -26353424}};
  for (const auto& row : rows) EXPECT_EQ(row.value, DecMath::sinTable[row.i]) << row.i;
}

TEST(DecMathDifferential, ATan2IsWithinOneStep) {
  std::mt19937 rng(7);
  std::uniform_int_distribution<int> coordinate(-100000, 100000);
  for (int i = 0; i < kCases; ++i) {
    int x = coordinate(rng), y = coordinate(rng);
    if (i % 3 == 0) {
      // A third of the vectors shrink to coordinates of at most 2000, near the length cut-off of
      // 1000 below.
      x /= 50;
      y /= 50;
    }
    // On short vectors the truncated length alone moves the angle by more than a step.
    if (x * static_cast<long long>(x) + y * static_cast<long long>(y) < 1000000) continue;
    // A turn is 512 steps. Adding 512 before fmod folds negative angles: straight down is -128,
    // which becomes 384.
    const double exact = std::fmod(std::atan2(y, x) * 256.0 / M_PI + 512.0, 512.0);
    const double got = DecMath::ATan2(x, y).value & 0x1FF;
    double diff = std::fabs(got - exact);
    // Measures the shorter way round, so 511.6 against 0 differs by 0.4.
    diff = std::fmin(diff, 512.0 - diff);
    ASSERT_LE(diff, 1.0) << x << "," << y;
  }
}

}  // namespace
}  // namespace arithmetic_differential_test
}  // namespace DEC2DZarn
