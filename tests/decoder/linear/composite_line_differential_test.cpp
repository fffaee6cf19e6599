// The composite line's sliding correlation and square root against the straightforward forms they
// replace: every window recomputed from scratch, Newton's steps started from the value itself. The
// values must be identical at every position, on random lines and (host build) on picture rows.
#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <vector>

#include "linear/composite_line.h"

#ifdef CORPUS_INPUTS
#include "imagefile/image_io.h"
#endif

namespace DEC2DZarn {
namespace {

// ---- The straightforward forms, kept as the reference. ----
namespace reference {

std::uint64_t SquareRoot(std::uint64_t a) {
  if (a < 2) return a;
  std::uint64_t r = a, next = (r + a / r) / 2;
  while (next < r) {
    r = next;
    next = (r + a / r) / 2;
  }
  return r;
}

std::int64_t Correlate(const PickLineElement* a, std::int32_t averageA, const PickLineElement* b,
                       std::int32_t averageB, int w) {
  std::int64_t p = 0, qa = 0, qb = 0;
  for (int t = 0; t < w; ++t) {
    const std::int64_t x = a[t].level - averageA, y = b[t].level - averageB;
    p += x * y;
    qa += x * x;
    qb += y * y;
  }
  if (qa == 0 || qb == 0) return 0;
  const std::uint64_t root = SquareRoot(static_cast<std::uint64_t>(qa) * static_cast<std::uint64_t>(qb));
  if (root == 0) return 0;
  const std::int64_t r = p * 65536 / static_cast<std::int64_t>(root);
  const std::int64_t c = r * r / 65536;
  return p < 0 ? -c : c;
}

}  // namespace reference

TEST(CompositeLineDifferential, SquareRootIsTheFloorOfTheRoot) {
  std::mt19937_64 rng(11);
  std::vector<std::uint64_t> values = {0, 1, 2, 3, 4, 5, 8, 9, 15, 16, 17, 0xFFFFFFFFull, 0x100000000ull,
                                       0xFFFFFFFE00000001ull, 0xFFFFFFFFFFFFFFFEull, 0x8000000000000000ull};
  for (std::uint64_t r : {std::uint64_t{3}, std::uint64_t{1000}, std::uint64_t{65535}, std::uint64_t{3037000499},
                          std::uint64_t{4294967295}}) {
    values.push_back(r * r - 1), values.push_back(r * r), values.push_back(r * r + 1);
  }
  for (int i = 0; i < 20000; ++i) values.push_back(rng() >> (rng() % 64));
  for (std::uint64_t v : values) ASSERT_EQ(SquareRoot(v), reference::SquareRoot(v)) << v;
  // The old first step overflowed here (a + 1 wrapped to 0) and divided by zero.
  EXPECT_EQ(SquareRoot(0xFFFFFFFFFFFFFFFFull), 0xFFFFFFFFull);
}

// Slides over two lines at one offset and compares every window with the recomputed one.
void ExpectSameAlong(const std::vector<PickLineElement>& a, const std::vector<PickLineElement>& b, int w, int offset,
                     std::int32_t averageA, std::int32_t averageB, int positions) {
  SlidingCorrelation c;
  c.Start(a.data(), averageA, b.data() + offset, averageB, w);
  for (int k = 0; k < positions; ++k) {
    if (k > 0) c.Next();
    ASSERT_EQ(c.Value(), reference::Correlate(a.data() + k, averageA, b.data() + offset + k, averageB, w))
        << "window " << w << " offset " << offset << " position " << k;
  }
}

std::vector<PickLineElement> Line(const std::vector<std::int32_t>& levels) {
  std::vector<PickLineElement> out;
  for (std::size_t i = 0; i < levels.size(); ++i) out.push_back(PickLineElement{static_cast<std::int32_t>(i) << 8, levels[i]});
  return out;
}

TEST(CompositeLineDifferential, SlidingCorrelationMatchesEveryWindowOnRandomLines) {
  std::mt19937 rng(7);
  // Level ranges: a 10-bit line, a sharpened line overshooting on both sides, and bars with flat runs
  // (windows without variance give 0).
  struct Kind {
    std::int32_t low, high;
    int run;  // entries per constant run; 1 for noise
  };
  const Kind kinds[] = {{0, 1023, 1}, {-2000, 4000, 1}, {100, 900, 9}, {500, 501, 1}, {0, 1023, 70}};
  for (const Kind& kind : kinds) {
    for (int trial = 0; trial < 12; ++trial) {
      const int length = 300 + static_cast<int>(rng() % 400);
      std::uniform_int_distribution<std::int32_t> level(kind.low, kind.high);
      std::vector<std::int32_t> la(length), lb(length);
      const int run = kind.run > 0 ? kind.run : 1;
      for (int i = 0; i < length; ++i) {
        la[i] = i % run == 0 ? level(rng) : la[i - 1];
        lb[i] = i % run == 0 ? level(rng) : lb[i - 1];
      }
      if (trial % 3 == 0) lb = la;  // the same bars: the best correlation
      const int w = 16 + static_cast<int>(rng() % 49);
      const int offset = static_cast<int>(rng() % 40);
      const std::int32_t averageA = level(rng), averageB = level(rng);
      ExpectSameAlong(Line(la), Line(lb), w, offset, averageA, averageB, length - w - offset);
    }
  }
}

#ifdef CORPUS_INPUTS
// Neighbouring rows of real pictures as the two lines.
TEST(CompositeLineDifferential, SlidingCorrelationMatchesEveryWindowOnPictureRows) {
  const std::string root = CORPUS_INPUTS;
  int pictures = 0;
  for (const char* name : {"/ean13-1/15.png", "/code128-2/01.png", "/qrcode-2/1.png", "/pdf417-2/01.png"}) {
    testkit::Frame image;
    if (!testkit::LoadImageFile(root + name, image)) continue;
    ++pictures;
    for (int y = 4; y + 4 < image.height; y += image.height / 6) {
      std::vector<std::int32_t> la, lb;
      for (int x = 0; x < image.width; ++x) la.push_back(image.At(x, y) * 3), lb.push_back(image.At(x, y + 3) * 3);
      const int w = y % 2 == 0 ? 64 : 40;
      const int offset = y % 17;
      ExpectSameAlong(Line(la), Line(lb), w, offset, 1500, 1480, image.width - w - offset);
    }
  }
  if (pictures == 0) GTEST_SKIP() << "no corpus at " << root;
}
#endif

}  // namespace
}  // namespace DEC2DZarn
