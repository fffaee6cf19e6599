#include "ocr/outline_signal.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <random>
#include <vector>

namespace DEC2DZarn {
namespace outline_signal_test {
namespace {

// floor(sqrtl(n)) corrected by one either way, the reference for the integer root.
std::int64_t ReferenceRoot(std::int64_t n) {
  std::int64_t r = static_cast<std::int64_t>(std::floor(std::sqrt(static_cast<long double>(n))));
  while (r > 0 && static_cast<std::uint64_t>(r) * static_cast<std::uint64_t>(r) > static_cast<std::uint64_t>(n)) --r;
  while (static_cast<std::uint64_t>(r + 1) * static_cast<std::uint64_t>(r + 1) <= static_cast<std::uint64_t>(n)) ++r;
  return r;
}

TEST(OcrSquareRootTest, FloorRootOfAMillionSums) {
  std::mt19937_64 random(48);
  for (int i = 0; i < 1000000; ++i) {
    // Sums of squares of 16-bit values over up to 135 points reach 2^38; cover the whole range.
    const int bits = 1 + i % 62;
    const std::int64_t n = static_cast<std::int64_t>(random() >> (64 - bits));
    ASSERT_EQ(OcrSquareRoot(n), ReferenceRoot(n)) << n;
  }
  for (std::int64_t k : {1LL, 2LL, 3LL, 46340LL, 3037000499LL}) {
    EXPECT_EQ(OcrSquareRoot(k * k), k);
    EXPECT_EQ(OcrSquareRoot(k * k - 1), k - 1);
  }
  EXPECT_EQ(OcrSquareRoot(0), 0);
  EXPECT_EQ(OcrSquareRoot(INT64_MAX), 3037000499LL);
}

TEST(DifferentialSignalTest, PowersTakeTheHalfBeforeTheRoot) {
  struct Case {
    std::vector<DifferentialSignalStruct> points;
    long long power, half;
  };
  const Case cases[] = {{{{3, 4}, {0, 5}}, 7, 5}, {{{1, 0}}, 1, 0}, {{{0, 0}, {0, 0}}, 0, 0}, {{{-6, 8}}, 10, 7}};
  for (const Case& c : cases) {
    long long power = -1, half = -1;
    DifferentialSignal::CalcPowers(c.points.data(), static_cast<unsigned>(c.points.size()), power, half);
    EXPECT_EQ(power, c.power);
    EXPECT_EQ(half, c.half);
  }
}

std::vector<DifferentialSignalStruct> Wave(unsigned n, int phase) {
  std::vector<DifferentialSignalStruct> v(n);
  for (unsigned i = 0; i < n; ++i) {
    const double a = 2 * M_PI * (i + phase) / n;
    v[i] = DifferentialSignalStruct{static_cast<std::int16_t>(std::lround(300 * std::cos(a) + 40 * std::sin(3 * a))),
                                    static_cast<std::int16_t>(std::lround(300 * std::sin(a)))};
  }
  return v;
}

DifferentialSignal View(const std::vector<DifferentialSignalStruct>& v) {
  DifferentialSignal s{v.data(), static_cast<std::uint32_t>(v.size()), {0, 0, 0, 0}, 0, 0};
  DifferentialSignal::CalcPowers(v.data(), s.count, s.norm, s.halfNorm);
  return s;
}

TEST(DifferentialSignalTest, SelfCorrelationIsOneOrJustAboveAndNegatesWithPolarity) {
  // Two points (3, 4), (0, 5): S = 50, not a square, so the product of the floor roots is below S.
  const std::vector<DifferentialSignalStruct> square{{3, 4}, {0, 0}, {0, 5}, {0, 0}};  // S = 50, half sums 25 / 25
  const std::vector<DifferentialSignalStruct> exact{{6, 8}, {0, 0}, {0, 0}, {0, 0}};   // S = 100
  int c = 0;
  DifferentialSignal e = View(exact);
  DifferentialSignal::Compare(false, 0, e, 0, e, 0, 0, false, c);
  EXPECT_EQ(c, 65536);
  DifferentialSignal::Compare(true, 0, e, 0, e, 0, 0, false, c);
  EXPECT_EQ(c, -65536);
  DifferentialSignal s = View(square);
  DifferentialSignal::Compare(false, 0, s, 0, s, 0, 0, false, c);
  EXPECT_EQ(c, (50LL << 16) / 49);
  const auto wave = Wave(48, 0);
  DifferentialSignal w = View(wave);
  DifferentialSignal::Compare(false, 5, w, 5, w, -1, 1, true, c);
  EXPECT_GE(c, 65536);
  EXPECT_LT(c, 65536 + 200);
}

TEST(DifferentialSignalTest, ShiftSearchFindsTheOffsetAndStopsEarly) {
  const auto a = Wave(48, 0), b = Wave(48, 1);  // b is a advanced by one point
  DifferentialSignal sa = View(a), sb = View(b);
  int aligned = 0, shifted = 0, none = 0;
  DifferentialSignal::Compare(false, 10, sa, 9, sb, -1, 1, false, aligned);
  DifferentialSignal::Compare(false, 10, sa, 10, sb, -1, 1, false, shifted);
  DifferentialSignal::Compare(false, 10, sa, 10, sb, 0, 0, false, none);
  EXPECT_GE(aligned, 65536);
  EXPECT_EQ(shifted, aligned);  // -1 tried after 0, and wins
  EXPECT_LT(none, shifted);
  // Inverted, the coarse score is negative: early stop answers 0 without other shifts.
  int stopped = 1;
  DifferentialSignal::Compare(true, 10, sa, 9, sb, -1, 1, true, stopped);
  EXPECT_EQ(stopped, 0);
  DifferentialSignal::Compare(false, 10, sa, 10, sb, 1, 0, false, stopped);
  EXPECT_EQ(stopped, 0);  // no shift to try
}

TEST(DifferentialSignalTest, EarlyStopAtHalfTheCoarseScore) {
  // a: even points (2, 0), half power 2. b: even points (8192, 0), odd points (0, y): the coarse
  // score is (32768 << 16) / (2 · isqrt(8192² + y²)), 32768 for y = 31728 and 32767 for 31729.
  const std::vector<DifferentialSignalStruct> a{{2, 0}, {0, 0}, {2, 0}, {0, 0}};
  const DifferentialSignal sa = View(a);
  ASSERT_EQ(sa.halfNorm, 2);
  struct Case {
    std::int16_t y;
    bool stops;
  };
  for (const Case& k : {Case{31728, false}, Case{31729, true}}) {
    const std::vector<DifferentialSignalStruct> b{{8192, 0}, {0, k.y}, {8192, 0}, {0, k.y}};
    const DifferentialSignal sb = View(b);
    int c = -1;
    DifferentialSignal::Compare(false, 0, sa, 0, sb, 0, 0, true, c);
    EXPECT_EQ(c, k.stops ? 0 : static_cast<int>((32768LL << 16) / (sa.norm * sb.norm))) << k.y;
    DifferentialSignal::Compare(false, 0, sa, 0, sb, 0, 0, false, c);
    EXPECT_EQ(c, static_cast<int>((32768LL << 16) / (sa.norm * sb.norm))) << k.y;
  }
}

TEST(DifferentialSignalTest, ZeroPowerMismatchedCountsAndBadStartsAnswerZero) {
  const auto a = Wave(32, 0);
  const std::vector<DifferentialSignalStruct> zero(32, DifferentialSignalStruct{0, 0});
  const auto other = Wave(48, 0);
  DifferentialSignal sa = View(a), sz = View(zero), so = View(other);
  int c = 1;
  DifferentialSignal::Compare(false, 0, sa, 0, sz, -1, 1, false, c);
  EXPECT_EQ(c, 0);
  c = 1;
  DifferentialSignal::Compare(false, 0, sa, 0, so, -1, 1, false, c);
  EXPECT_EQ(c, 0);
  c = 1;
  DifferentialSignal::Compare(false, 32, sa, 0, sa, 0, 0, false, c);
  EXPECT_EQ(c, 0);
  // A start on the last index wraps to index 0 for the second half of the points.
  DifferentialSignal::Compare(false, 31, sa, 31, sa, 0, 0, false, c);
  EXPECT_GE(c, 65536);
}

TEST(DifferentialSignalTest, RotationRebasesPositionsAndResamplingKeepsAConstant) {
  DifferentialSignalElement storage[6] = {{1, 0, 141}, {2, 0, 341}, {3, 0, 482}, {4, 0, 682}, {5, 0, 823}, {6, 0, 1023}};
  StackInterface<DifferentialSignalElement> s = StackInterface<DifferentialSignalElement>::Over(storage, 6);
  for (int i = 0; i < 6; ++i) s.PushUnguarded(storage[i]);
  DifferentialSignal::GetRotatedSignal(2, s);
  const int dx[6] = {3, 4, 5, 6, 1, 2};
  const int pos[6] = {482 - 341, 682 - 341, 823 - 341, 1023 - 341, 141 + 1023 - 341, 1023};
  for (unsigned i = 0; i < 6; ++i) {
    EXPECT_EQ(s[i].dx, dx[i]) << i;
    EXPECT_EQ(s[i].position, pos[i]) << i;
  }
  // Constant elements resample to the constant, at both counts.
  DifferentialSignalElement flat[7];
  for (int i = 0; i < 7; ++i) flat[i] = DifferentialSignalElement{-120, 37, 141 * (i + 1) + 59 * (i & 1)};
  DifferentialSignalStruct out[48];
  StackInterface<DifferentialSignalStruct> o = StackInterface<DifferentialSignalStruct>::Over(out, 48);
  for (unsigned n : {32u, 48u}) {
    ASSERT_TRUE(DifferentialSignal::GetSignal(n, VirtualArray<const DifferentialSignalElement>{flat, 7}, o));
    ASSERT_EQ(o.Count(), n);
    for (unsigned i = 0; i < n; ++i) {
      EXPECT_EQ(o[i].dx, -120) << i;
      EXPECT_EQ(o[i].dy, 37) << i;
    }
  }
  StackInterface<DifferentialSignalStruct> small = StackInterface<DifferentialSignalStruct>::Over(out, 31);
  EXPECT_FALSE(DifferentialSignal::GetSignal(32, VirtualArray<const DifferentialSignalElement>{flat, 7}, small));
}

TEST(DifferentialSignalTest, ResamplingAveragesALinearRamp) {
  // Elements at 100, 200, ... 400 with dx 0, 100, 200, 300; L = 400, p0 = 100. Over [100, 200] the
  // mean of the ramp 0..100 is 50; the last part runs from 300 at 400 back to element 0's 0 at
  // 500 (p0 + L): mean 150.
  DifferentialSignalElement ramp[4] = {{0, 0, 100}, {100, 0, 200}, {200, 0, 300}, {300, 0, 400}};
  DifferentialSignalStruct out[4];
  StackInterface<DifferentialSignalStruct> o = StackInterface<DifferentialSignalStruct>::Over(out, 4);
  ASSERT_TRUE(DifferentialSignal::GetSignal(4, VirtualArray<const DifferentialSignalElement>{ramp, 4}, o));
  EXPECT_EQ(out[0].dx, 50);
  EXPECT_EQ(out[1].dx, 150);
  EXPECT_EQ(out[2].dx, 250);
  EXPECT_EQ(out[3].dx, 150);
}

TEST(CharacterProfile2Test, CorrelationPowerAndEdgeProfile) {
  std::vector<short> a(135), zero(135, 0), constant(135, -77);
  for (unsigned i = 0; i < 135; ++i) a[i] = static_cast<short>((i * 37) % 200 - 100);
  const VirtualArray<const short> va{a.data(), 135}, vz{zero.data(), 135}, vc{constant.data(), 135};
  long long pa = 0, pz = -1, pc = 0;
  CharacterProfile2::CalcPower(va, pa);
  CharacterProfile2::CalcPower(vz, pz);
  CharacterProfile2::CalcPower(vc, pc);
  EXPECT_EQ(pz, 0);
  EXPECT_EQ(pc, OcrSquareRoot(135LL * 77 * 77));
  int c = 0;
  EXPECT_GE(CharacterProfile2::Compare(false, va, pa, va, pa, c), 65536);
  EXPECT_LE(c, 65536 + 2 * 65536 / pa + 1);  // S / isqrt(S)^2 < 1 + 2 / isqrt(S)
  EXPECT_EQ(CharacterProfile2::Compare(true, va, pa, va, pa, c), -CharacterProfile2::Compare(false, va, pa, va, pa, c));
  EXPECT_EQ(CharacterProfile2::Compare(false, va, pa, vz, pz, c), 0);
  EXPECT_EQ(CharacterProfile2::Compare(false, vz, pz, va, pa, c), 0);

  short edge[135];
  StackInterface<short> e = StackInterface<short>::Over(edge, 135);
  ASSERT_TRUE(CharacterProfile2::CalcEdgeProfile(vc, e));
  ASSERT_EQ(e.Count(), 128u);
  for (unsigned i = 0; i < 128; ++i) EXPECT_EQ(edge[i], 0);
  ASSERT_TRUE(CharacterProfile2::CalcEdgeProfile(va, e));
  const unsigned ring[4] = {44, 36, 28, 20};
  unsigned at = 0;
  for (unsigned r = 0; r < 4; ++r) {
    int sum = 0;
    for (unsigned k = 0; k < ring[r]; ++k) sum += edge[at + k];
    EXPECT_EQ(sum, 0) << r;
    // The ring's first step runs from its top-left cell one to the right.
    EXPECT_EQ(edge[at], a[r * 9 + r + 1] - a[r * 9 + r]) << r;
    at += ring[r];
  }
  // Ring 0's right column starts after its top row: cell (1, 8) minus (0, 8).
  EXPECT_EQ(edge[8], a[9 + 8] - a[8]);
  std::vector<short> shortProfile(134, 0);
  EXPECT_FALSE(CharacterProfile2::CalcEdgeProfile(VirtualArray<const short>{shortProfile.data(), 134}, e));
}

// The correlation is the exact dot product over the powers' product, whatever the values' size: small
// profiles (sums in 32 bits), image-sized ones, and the full 16-bit range (sums in 64 bits).
TEST(CharacterProfile2Test, CorrelationExactAtEveryMagnitude) {
  std::mt19937 random(7);
  for (int magnitude : {1, 300, 1023, 2047, 8000, 32767}) {
    for (int trial = 0; trial < 200; ++trial) {
      std::uniform_int_distribution<int> value(-magnitude, magnitude);
      std::vector<short> a(135), b(135);
      for (unsigned i = 0; i < 135; ++i) {
        a[i] = static_cast<short>(value(random));
        b[i] = static_cast<short>(trial % 2 == 0 ? a[i] : value(random));  // the largest sums: alike
      }
      const VirtualArray<const short> va{a.data(), 135}, vb{b.data(), 135};
      long long pa = 0, pb = 0;
      CharacterProfile2::CalcPower(va, pa);
      CharacterProfile2::CalcPower(vb, pb);
      if (pa == 0 || pb == 0) continue;
      std::int64_t d = 0;
      for (unsigned i = 0; i < 135; ++i) d += static_cast<std::int64_t>(a[i]) * b[i];
      const int expected = static_cast<int>(static_cast<std::int64_t>(static_cast<std::uint64_t>(d) << 16) / (pa * pb));
      int c = 0;
      ASSERT_EQ(CharacterProfile2::Compare(false, va, pa, vb, pb, c), expected) << magnitude << " " << trial;
    }
  }
}

}  // namespace
}  // namespace outline_signal_test
}  // namespace DEC2DZarn
