// The inline sampling arithmetic (sub-pixel luminance, the half-up quotient, the window gap) against
// plain forms written here: bit-identical on random and edge-case inputs.
// Runs on the 32-bit target too, where the fast forms take 32-bit arithmetic.
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cstdint>
#include <random>
#include <vector>

#include "core/binarization.h"
#include "core/geometry.h"
#include "core/pixel_walk.h"
#include "core/scan_subroutine.h"

namespace DEC2DZarn {
namespace sampling_differential_test {
namespace {

namespace reference {

std::int32_t HalfUpQuotient(std::int64_t n, std::int64_t d) {
  const std::int64_t q = (2 * n) / d;
  return static_cast<std::int32_t>((q + 1) >> 1);
}

// The 2 x 2 block's levels, each weighed by its column's and its row's weight (the far neighbour's
// weight is the fraction, the near one's the fraction's complement to 2^f - 1), summed in 64 bits.
unsigned GetLuminance(const GrayImage& image, const Point& p, int f) {
  const int shift = f > 0 ? f : 0;
  const std::int64_t full = (std::int64_t{1} << shift) - 1;
  const std::int64_t fx = f > 0 ? (p.x & full) : 0, fy = f > 0 ? (p.y & full) : 0;
  const std::int64_t wx[2] = {f > 0 ? full - fx : 1, fx}, wy[2] = {f > 0 ? full - fy : 1, fy};
  const unsigned x0 = static_cast<unsigned>(p.x >> shift), y0 = static_cast<unsigned>(p.y >> shift);
  std::int64_t sum = 0;
  for (unsigned j = 0; j < 2; ++j) {
    for (unsigned i = 0; i < 2; ++i) sum += wy[j] * wx[i] * image.pixels[(y0 + j) * image.stride + x0 + i];
  }
  return static_cast<unsigned>(sum >> (2 * shift)) & 0xFFFFu;
}

// The same weights over the sharpened pixels: 5 times the pixel less its four neighbours, clipped
// to 0 ... 1023, each computed on its own in 64 bits.
unsigned GetLapLuminance(const GrayImage& image, const Point& p, int f) {
  const int shift = f > 0 ? f : 0;
  const std::int64_t full = (std::int64_t{1} << shift) - 1;
  const std::int64_t fx = f > 0 ? (p.x & full) : 0, fy = f > 0 ? (p.y & full) : 0;
  const std::int64_t wx[2] = {f > 0 ? full - fx : 1, fx}, wy[2] = {f > 0 ? full - fy : 1, fy};
  const std::int64_t x0 = p.x >> shift, y0 = p.y >> shift;
  auto at = [&image](std::int64_t x, std::int64_t y) -> std::int64_t { return image.pixels[y * image.stride + x]; };
  std::int64_t sum = 0;
  for (std::int64_t j = 0; j < 2; ++j) {
    for (std::int64_t i = 0; i < 2; ++i) {
      const std::int64_t x = x0 + i, y = y0 + j;
      const std::int64_t v = 5 * at(x, y) - at(x - 1, y) - at(x + 1, y) - at(x, y - 1) - at(x, y + 1);
      sum += wy[j] * wx[i] * std::min<std::int64_t>(1023, std::max<std::int64_t>(0, v));
    }
  }
  return static_cast<unsigned>(sum >> (2 * shift)) & 0xFFFFu;
}

std::int32_t Slope(std::int64_t dy, std::int64_t dx) { return static_cast<std::int32_t>(dy * 1024 / dx); }
std::int32_t Middle(std::int32_t a, std::int32_t b) {
  return static_cast<std::int32_t>((static_cast<std::int64_t>(a) + b) / 2);
}

// The window's largest gap: levels sorted, the highest of the largest steps searched from the top.
GapAndThreshold GapOf(std::vector<int> a) {
  std::sort(a.begin(), a.end());
  const int n = static_cast<int>(a.size());
  auto step = [&a](int i) { return static_cast<std::uint16_t>(a[i + 1] - a[i]); };
  int best = -1;
  for (int i = n - 2; i >= 0; --i) {
    if (best < 0 || step(i) > step(best)) best = i;
  }
  GapAndThreshold out{};
  out.gap = best < 0 ? 0 : step(best);
  out.threshold = best >= 0 ? static_cast<std::uint16_t>((a[best] + a[best + 1]) / 2)
                            : static_cast<std::uint16_t>(n > 0 ? a[0] : 0);
  return out;
}

}  // namespace reference

TEST(SamplingDifferentialTest, HalfUpQuotientEqualsThePlainFormAcrossTheRanges) {
  std::mt19937_64 random(17);
  const std::int64_t edges[] = {0, 1, -1, 2, -2, INT32_MAX / 2, INT32_MIN / 2, INT32_MAX / 2 + 1, INT32_MIN / 2 - 1,
                                INT32_MAX, INT32_MIN, std::int64_t{1} << 40, -(std::int64_t{1} << 40)};
  const std::int64_t divisors[] = {1, -1, 2, -2, 3, 7, 256, -256, INT32_MAX, INT32_MIN, std::int64_t{1} << 33};
  for (std::int64_t n : edges) {
    for (std::int64_t d : divisors) ASSERT_EQ(Geometry::HalfUpQuotient(n, d), reference::HalfUpQuotient(n, d)) << n << "/" << d;
  }
  for (int i = 0; i < 300000; ++i) {
    // Numerators of 8 to 40 bits, divisors of 1 to 34 bits, either sign.
    const int nb = 8 + static_cast<int>(random() % 33), db = 1 + static_cast<int>(random() % 34);
    std::int64_t n = static_cast<std::int64_t>(random() & ((std::uint64_t{1} << nb) - 1));
    std::int64_t d = static_cast<std::int64_t>(random() & ((std::uint64_t{1} << db) - 1));
    if (d == 0) d = 1;
    if (random() & 1) n = -n;
    if (random() & 1) d = -d;
    ASSERT_EQ(Geometry::HalfUpQuotient(n, d), reference::HalfUpQuotient(n, d)) << n << "/" << d;
  }
}

TEST(SamplingDifferentialTest, SubPixelLuminanceEqualsThePlainFormAtEveryPrecision) {
  std::mt19937 random(41);
  for (unsigned maxLevel : {1023u, 65535u}) {
    const unsigned w = 40, h = 30;
    std::vector<std::uint16_t> pixels(w * h);
    for (auto& v : pixels) v = static_cast<std::uint16_t>(random() % (maxLevel + 1));
    // Extremes too: every sample at the top level gives the largest weighted sum.
    for (int x = 0; x < 8; ++x) pixels[static_cast<std::size_t>(x)] = pixels[w + static_cast<std::size_t>(x)] = static_cast<std::uint16_t>(maxLevel);
    const GrayImage image{w, h, w, pixels.data(), nullptr};
    for (int f = 0; f <= 12; ++f) {
      for (int i = 0; i < 20000; ++i) {
        const int x = static_cast<int>(random() % ((w - 1) << f)), y = static_cast<int>(random() % ((h - 1) << f));
        const Point p = i < 64 ? Point{(i % 7) << f | ((1 << f) - 1) , (i % 2) << f} : Point{x, y};
        ASSERT_EQ(GeometryEx::GetLuminance(image, p, f), reference::GetLuminance(image, p, f))
            << "f " << f << " at " << p.x << "," << p.y;
      }
    }
  }
}

// Random levels, and a checkerboard of the extremes where every sharpened pixel clips at one end
// or the other; points one pixel in from the border, where the neighbours lie in the frame.
TEST(SamplingDifferentialTest, SharpenedLuminanceEqualsThePlainFormAtEveryPrecision) {
  std::mt19937 random(43);
  const unsigned w = 40, h = 30;
  for (int picture = 0; picture < 3; ++picture) {
    const unsigned maxLevel = picture == 0 ? 1023u : 65535u;
    std::vector<std::uint16_t> pixels(w * h);
    for (unsigned k = 0; k < w * h; ++k) {
      pixels[k] = picture < 2 ? static_cast<std::uint16_t>(random() % (maxLevel + 1))
                              : static_cast<std::uint16_t>(((k % w) + (k / w)) % 2 == 0 ? 0 : maxLevel);
    }
    const GrayImage image{w, h, w, pixels.data(), nullptr};
    for (int f = 0; f <= 12; ++f) {
      for (int i = 0; i < 20000; ++i) {
        const int x = static_cast<int>((1u << f) + random() % ((w - 3) << f));
        const int y = static_cast<int>((1u << f) + random() % ((h - 3) << f));
        const Point p = i < 64 ? Point{(1 + i % 7) << f | ((1 << f) - 1), (1 + i % 2) << f} : Point{x, y};
        ASSERT_EQ(GeometryEx::GetLapLuminance(image, p, f), reference::GetLapLuminance(image, p, f))
            << "picture " << picture << " f " << f << " at " << p.x << "," << p.y;
      }
    }
  }
}

TEST(SamplingDifferentialTest, ScanDerivativeEqualsThePlainForm) {
  // Level steps of picked lines (sums of many samples too) over position steps in 1/256 pixel,
  // the bounds of the 32-bit forms and beyond.
  const std::int64_t steps[] = {0, 1, -1, (1 << 21) - 1, -(1 << 21) + 1, 1 << 21, -(1 << 21), INT32_MAX, INT32_MIN};
  const std::int64_t spans[] = {1, 2, 255, 256, INT32_MAX, std::int64_t{INT32_MAX} + 1, std::int64_t{1} << 40};
  for (std::int64_t dy : steps) {
    for (std::int64_t dx : spans) ASSERT_EQ(ScanSubroutine::Slope(dy, dx), reference::Slope(dy, dx)) << dy << "/" << dx;
  }
  const std::int32_t ends[] = {0, 1, -1, (1 << 30) - 1, 1 << 30, -(1 << 30), -(1 << 30) - 1, INT32_MAX, INT32_MIN};
  for (std::int32_t a : ends) {
    for (std::int32_t b : ends) ASSERT_EQ(ScanSubroutine::Middle(a, b), reference::Middle(a, b)) << a << "," << b;
  }
  std::mt19937 random(53);
  for (int i = 0; i < 300000; ++i) {
    const int bits = 1 + static_cast<int>(random() % 31);
    const std::int32_t a = static_cast<std::int32_t>(random() & ((1u << bits) - 1u)) * (random() % 2 == 0 ? 1 : -1);
    const std::int32_t b = static_cast<std::int32_t>(random() & ((1u << bits) - 1u)) * (random() % 2 == 0 ? 1 : -1);
    ASSERT_EQ(ScanSubroutine::Middle(a, b), reference::Middle(a, b)) << a << "," << b;
    const std::int64_t dx = 1 + static_cast<std::int64_t>(random() & ((1u << bits) - 1u));
    const std::int64_t dy = static_cast<std::int64_t>(a) - b;
    ASSERT_EQ(ScanSubroutine::Slope(dy, dx), reference::Slope(dy, dx)) << dy << "/" << dx;
  }
}

TEST(SamplingDifferentialTest, WindowGapEqualsTheHeapSortedForm) {
  static BinarizationSubroutine binarization;
  std::mt19937 random(61);
  for (int i = 0; i < 20000; ++i) {
    // Window sizes up to the largest, levels of 10 and 16 bits with many ties, and a few values
    // far outside any map (the heap path).
    const int n = static_cast<int>(random() % 65);
    const unsigned range = i % 3 == 0 ? 8u : (i % 3 == 1 ? 1024u : 65536u);
    std::vector<int> levels(static_cast<std::size_t>(n));
    for (int& v : levels) v = static_cast<int>(random() % range);
    if (i % 50 == 0 && n > 0) levels[random() % static_cast<unsigned>(n)] = i % 100 == 0 ? 3 << 28 : -(3 << 28);
    std::vector<int> storage(64);
    StackInterface<int> stack = StackInterface<int>::Over(storage.data(), 64);
    for (int v : levels) ASSERT_TRUE(stack.Push(v));
    GapAndThreshold fast{};
    binarization.CalcGapAndThreshold(stack, fast);
    const GapAndThreshold slow = reference::GapOf(levels);
    ASSERT_EQ(fast.gap, slow.gap) << i;
    ASSERT_EQ(fast.threshold, slow.threshold) << i;
  }
}

}  // namespace
}  // namespace sampling_differential_test
}  // namespace DEC2DZarn
