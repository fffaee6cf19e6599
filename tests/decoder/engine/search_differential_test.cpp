// The engine search's fast forms against their plain forms, kept here as the reference: bit-identical
// on random inputs and on rendered frames.
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <cstdint>
#include <random>
#include <vector>

#include "core/dec_math.h"
#include "core/geometry.h"
#include "engine/edge_direction_histogram.h"
#include "engine/edge_group.h"
#include "engine/edge_group_searcher.h"
#include "engine/square_angle.h"
#include "support/scene.h"

namespace DEC2DZarn {
namespace search_differential_test {
namespace {

namespace reference {

// The square-scale direction index of the shared angle kit, which the class test must match.
unsigned AngleValue(int dx, int dy, unsigned bits) {
  unsigned index = 0;
  CommonAngle::CalcAngleValue(dx, dy, bits, index);
  return index;
}

void Sample(const GradientSampling& g, const GrayImage& image, const std::uint16_t* p) {
  const int s = static_cast<int>(g.spacing);
  const int below = s * static_cast<int>(image.stride);
  const int a = p[0], b = p[s], c = p[below], d = p[below + s];
  const int gy = a + b - c - d, gx = b + d - a - c;
  const unsigned magnitude = static_cast<unsigned>((gy < 0 ? -gy : gy) + (gx < 0 ? -gx : gx)) >> 1;
  if (magnitude <= g.threshold) return;
  EdgeDirectionHistogram& h = *g.histogram;
  h.bins[AngleValue(gy, gx, 5) & 15u] += magnitude;
  if (magnitude > h.largest) h.largest = magnitude;
  h.count += 1;
  h.secondCount += 1;
}

// The straight-edge judge with a branch per step pick, as first written.
struct Judge {
  std::vector<std::int32_t> gradients;
  std::int32_t crossStep = 0, backStep = 0, offset = 0;
  std::int32_t strength = 0, maxGradient = 0, minGradient = 0, strongCount = 0;
  const std::uint16_t* imageStart = nullptr;
  const std::uint16_t* imageGuard = nullptr;
  bool brightLeft = false;
  unsigned step = 0;

  bool Walk(const GrayImage& image, Point p, const Vector& w, int n) {
    gradients.clear();
    offset = backStep * static_cast<std::int32_t>(step);  // a step back: the middle difference on the contour
    maxGradient = INT_MIN;
    minGradient = INT_MAX;
    strength = 0;
    strongCount = 0;
    const std::uint16_t* imageEnd = image.pixels + static_cast<std::size_t>(image.height) * image.stride;
    const int span = static_cast<int>(step) * crossStep;
    for (int k = 1; k <= n; ++k) {
      p.x += w.x;
      p.y += w.y;
      const std::uint16_t* start = image.At(p.x, p.y) + offset;
      if (start < imageStart || start >= imageGuard || start + 3 * span >= imageEnd) return false;
      int s[4];
      for (int j = 0; j < 4; ++j) s[j] = start[j * span];
      const int d1 = s[1] - s[0], d2 = s[2] - s[1], d3 = s[3] - s[2];
      auto mag = [](int v) { return v < 0 ? -v : v; };
      int index, g;
      if (mag(d3) < mag(d1)) {
        if (mag(d2) < mag(d1)) {
          index = 0;
          g = d1;
        } else {
          index = 1;
          g = d2;
        }
      } else if (mag(d2) < mag(d3)) {
        index = 2;
        g = d3;
      } else {
        index = 1;
        g = d2;
      }
      if (g > maxGradient) maxGradient = g;
      if (g < minGradient) minGradient = g;
      bool strong;
      if (-minGradient < maxGradient) {
        if (maxGradient / 2 < -minGradient) return false;
        strong = maxGradient < 2 * g;
        if (strong) {
          brightLeft = false;
          strength += g;
        }
      } else {
        if (maxGradient >= -(minGradient / 2)) return false;
        strong = 2 * g < minGradient;
        if (strong) {
          brightLeft = true;
          strength -= g;
        }
      }
      if (strong) {
        ++strongCount;
        if (index == 0) offset += backStep;
        if (index == 2) offset += crossStep;
      }
      if (gradients.size() == JudgeEdgeLineSubroutine::kCapacity) return false;
      gradients.push_back(g);
    }
    return true;
  }

  bool Start(const GrayImage& image, const LineSegment& side, unsigned s, bool diagonal, bool& bright) {
    step = s;
    imageStart = image.pixels;
    imageGuard = image.pixels + static_cast<std::ptrdiff_t>(static_cast<int>(image.height) - 4) *
                                    static_cast<std::ptrdiff_t>(image.stride);
    const Vector v{side.end.x - side.start.x, side.end.y - side.start.y};
    const unsigned length = static_cast<unsigned>(Geometry::CalcChebyshevDistance(v));
    const double euclidean = std::hypot(static_cast<double>(v.x), static_cast<double>(v.y));
    if (euclidean < 8.0 * s) return false;
    const int c = static_cast<int>(AngleValue(v.x, v.y, 5) & 15u);
    const bool diagonalFamily = c == 3 || c == 4 || c == 11 || c == 12, axisFamily = c == 0 || c == 7 || c == 8 || c == 15;
    if ((diagonalFamily && !diagonal) || (axisFamily && diagonal)) return false;
    const int q = SquareAngle::CalcAngleValue(v.x, v.y, 3) & 7;
    crossStep = (q == 0 || q == 3 || q == 4 || q == 7) ? static_cast<int>(image.stride) : 1;
    backStep = -crossStep;
    const unsigned twice = 2 * s;
    const unsigned b = twice >= 16 ? 8 : twice >= 8 ? 7 : twice >= 4 ? 6 : 5;
    const int walkStep = 1 << (b - 4);
    const int index = ((SquareAngle::CalcAngleValue(v.x, v.y, b) & ((1 << b) - 1)) + 1) >> 1;
    const Vector w = SquareAngle::CalcAngleVector(index, b - 1);
    const int n = (static_cast<int>(length) - walkStep) / walkStep;
    // The walk starts half a step along the side, on the contour's row or column; at the one-pixel
    // step a pixel along where the side falls in its cross direction (the samples then lean to the
    // region's outside), else not at all.
    const bool rows = crossStep != 1;
    const bool falls = rows ? v.y > 0 : v.x < 0;
    const int half = s == 1 ? (falls ? 1 : 0) : static_cast<int>(s / 2);
    const Vector along = rows ? Vector{half, 0} : Vector{0, half};
    // A walk that ends with too few strong steps hands over to the other end, as a broken one does.
    auto held = [this] {
      const unsigned count = static_cast<unsigned>(gradients.size());
      return count != 0 && 3u * static_cast<unsigned>(strongCount) >= count;
    };
    if (!Walk(image, Point{side.start.x + along.x, side.start.y + along.y}, w, n) || !held()) {
      if (!Walk(image, Point{side.end.x + along.x, side.end.y + along.y}, Vector{-w.x, -w.y}, n) || !held())
        return false;
    }
    const unsigned count = static_cast<unsigned>(gradients.size());
    strength = static_cast<std::int32_t>(static_cast<unsigned>(strength) / count);
    bright = brightLeft;
    if (q >= 3 && q <= 6) bright = !bright;
    return true;
  }
};

unsigned CellContrast(const EdgeTracer& t) {
  unsigned sum = 0;
  for (const ThresholdCalculator& c : t.calculator) sum += static_cast<unsigned>(c.total >> 32);
  return sum >> 2;
}

}  // namespace reference

void ExpectSameHistogram(const EdgeDirectionHistogram& got, const EdgeDirectionHistogram& want, const char* what) {
  for (int k = 0; k < 16; ++k) ASSERT_EQ(got.bins[k], want.bins[k]) << what << " bin " << k;
  ASSERT_EQ(got.largest, want.largest) << what;
  ASSERT_EQ(got.count, want.count) << what;
  ASSERT_EQ(got.secondCount, want.secondCount) << what;
}

// Every gradient a 2 x 2 sample of 10-bit levels can have, and random wide ones.
// The same state before the first walk: sides refused early leave it as it was.
void SameState(const JudgeEdgeLineSubroutine& fast, reference::Judge& plain) {
  plain.strength = fast.strength;
  plain.maxGradient = fast.maxGradient;
  plain.minGradient = fast.minGradient;
  plain.strongCount = fast.strongCount;
  plain.offset = fast.offset;
}

// Both judges on side i: the same answer, state and gradients; bright gets the fast judge's
// brightness and the plain one's.
void JudgeAlike(JudgeEdgeLineSubroutine& fast, reference::Judge& plain, const GrayImage& image, const LineSegment& side,
                unsigned s, bool diagonal, int i, bool& got, bool (&bright)[2]) {
  got = fast.Start(image, side, s, diagonal, bright[0]);
  const bool want = plain.Start(image, side, s, diagonal, bright[1]);
  ASSERT_EQ(got, want) << i;
  ASSERT_EQ(fast.strength, plain.strength) << i;
  ASSERT_EQ(fast.strongCount, plain.strongCount) << i;
  ASSERT_EQ(fast.offset, plain.offset) << i;
  ASSERT_EQ(fast.maxGradient, plain.maxGradient) << i;
  ASSERT_EQ(fast.minGradient, plain.minGradient) << i;
  ASSERT_EQ(fast.gradientStack.Count(), plain.gradients.size()) << i;
  for (unsigned k = 0; k < plain.gradients.size(); ++k) ASSERT_EQ(fast.gradients[k], plain.gradients[k]) << i;
}

TEST(SearchDifferential, OrientationClassEqualsTheBranchingAngle) {
  for (int gy = -2046; gy <= 2046; ++gy) {
    for (int gx = -2046; gx <= 2046; ++gx) {
      ASSERT_EQ(OrientationClass(gy, gx), reference::AngleValue(gy, gx, 5) & 15u) << gy << " " << gx;
    }
  }
  std::mt19937 rng(7);
  std::uniform_int_distribution<int> wide(-(1 << 24), 1 << 24);
  for (int i = 0; i < 1000000; ++i) {
    const int gy = wide(rng) >> (rng() % 24), gx = wide(rng) >> (rng() % 24);
    ASSERT_EQ(OrientationClass(gy, gx), reference::AngleValue(gy, gx, 5) & 15u) << gy << " " << gx;
  }
}

std::vector<std::vector<std::uint16_t>> Frames() {
  std::vector<std::vector<std::uint16_t>> frames;
  std::mt19937 rng(3);
  std::vector<std::uint16_t> noise(640 * 480);
  for (auto& p : noise) p = static_cast<std::uint16_t>(rng() % 1024);
  frames.push_back(noise);
  const int symbologies[] = {BARCODE_QRCODE, BARCODE_DATAMATRIX, BARCODE_CODE128};
  for (int i = 0; i < 3; ++i) {
    testkit::SceneOptions o;
    o.symbology = symbologies[i];
    o.data = "SEARCH 0123456789";
    o.module = 2.5 + i;
    o.angle = 17 + 31 * i;
    o.blur = 0.6;
    o.noise = 6;
    testkit::Scene scene = testkit::RenderScene(o);
    EXPECT_TRUE(scene.ok) << scene.error;
    if (scene.ok) frames.push_back(scene.frame.pixels);
  }
  return frames;
}

TEST(SearchDifferential, GradientSampleEqualsThePlainForm) {
  for (std::vector<std::uint16_t>& pixels : Frames()) {
    const GrayImage image{640, 480, 640, pixels.data(), nullptr};
    for (std::uint32_t spacing = 1; spacing <= 3; ++spacing) {
      for (std::uint32_t threshold : {0u, 31u, 120u}) {
        EdgeDirectionHistogram fast{}, plain{};
        const GradientSampling g{threshold, &fast, spacing}, r{threshold, &plain, spacing};
        for (int y = 0; y + 3 < 480; ++y) {
          for (int x = 0; x + 3 < 640; ++x) {
            g.Sample(image, image.At(x, y));
            reference::Sample(r, image, image.At(x, y));
          }
        }
        ExpectSameHistogram(fast, plain, "frame");
      }
    }
  }
}

// Random sides of every length, slope and step over rendered codes (straight edges of both
// polarities) and noise; the walks stop at the image's rows as the judge does.
TEST(SearchDifferential, EdgeJudgeEqualsThePlainForm) {
  std::mt19937 rng(21);
  int judged = 0;
  for (std::vector<std::uint16_t>& pixels : Frames()) {
    const GrayImage image{640, 480, 640, pixels.data(), nullptr};
    JudgeEdgeLineSubroutine fast;
    reference::Judge plain;
    SameState(fast, plain);
    for (int i = 0; i < 20000; ++i) {
      const unsigned s = 1 + rng() % 4;
      const Point a{static_cast<int>(rng() % 640), static_cast<int>(rng() % 480)};
      const int reach = 8 + static_cast<int>(rng() % 200);
      const Point b{a.x + static_cast<int>(rng() % (2 * reach + 1)) - reach,
                    a.y + static_cast<int>(rng() % (2 * reach + 1)) - reach};
      if (b.x < 0 || b.x >= 640 || b.y < 0 || b.y >= 480) continue;
      const bool diagonal = rng() % 2 == 0;
      bool got = false, bright[2] = {};
      ASSERT_NO_FATAL_FAILURE(JudgeAlike(fast, plain, image, LineSegment{a, b}, s, diagonal, i, got, bright));
      if (got) {
        ASSERT_EQ(bright[0], bright[1]) << i;
        ++judged;
      }
    }
  }
  EXPECT_GT(judged, 100);
}

// Images of other shapes: wide enough for a side's walk to fill the gradient stack, a few rows
// tall (the bounds refuse every sample), small (walks stop on the bounds' very first index), and
// rows padded past the width; sides reach the borders.
TEST(SearchDifferential, EdgeJudgeEqualsThePlainFormOnOtherShapes) {
  struct Shape {
    unsigned width, height, stride;
  };
  std::mt19937 rng(23);
  int judged = 0, full = 0;
  for (const Shape& shape : {Shape{3000, 40, 3000}, Shape{200, 5, 200}, Shape{300, 9, 300}, Shape{120, 90, 131},
                             Shape{64, 2000, 64}, Shape{24, 14, 24}, Shape{18, 20, 21}, Shape{40, 11, 40}}) {
    std::vector<std::uint16_t> pixels(static_cast<std::size_t>(shape.stride) * shape.height);
    // Bands across the long axis with noise: straight edges of both polarities along it.
    for (unsigned y = 0; y < shape.height; ++y) {
      for (unsigned x = 0; x < shape.stride; ++x) {
        const unsigned across = shape.width > shape.height ? y : x;
        const unsigned band = (across / 3) % 2 == 0 ? 150u : 800u;
        pixels[static_cast<std::size_t>(y) * shape.stride + x] = static_cast<std::uint16_t>(band + rng() % 40);
      }
    }
    const GrayImage image{shape.width, shape.height, shape.stride, pixels.data(), nullptr};
    JudgeEdgeLineSubroutine fast;
    reference::Judge plain;
    SameState(fast, plain);
    const int w = static_cast<int>(shape.width), h = static_cast<int>(shape.height);
    for (int i = 0; i < 4000; ++i) {
      const unsigned s = 1 + rng() % 4;
      Point a{static_cast<int>(rng() % shape.width), static_cast<int>(rng() % shape.height)};
      Point b{static_cast<int>(rng() % shape.width), static_cast<int>(rng() % shape.height)};
      // Every other side runs along the long axis, end to end, mostly straight along a band.
      if (i % 2 == 0) {
        if (w > h) {
          a.x = static_cast<int>(rng() % 8);
          b.x = w - 1 - static_cast<int>(rng() % 8);
          if (i % 4 == 0) b.y = a.y;
        } else {
          a.y = static_cast<int>(rng() % 8);
          b.y = h - 1 - static_cast<int>(rng() % 8);
          if (i % 4 == 0) b.x = a.x;
        }
      }
      const bool diagonal = rng() % 4 == 0;
      bool got = false, bright[2] = {};
      ASSERT_NO_FATAL_FAILURE(JudgeAlike(fast, plain, image, LineSegment{a, b}, s, diagonal, i, got, bright));
      ASSERT_EQ(fast.brightLeft, plain.brightLeft) << i;
      if (got) ++judged;
      if (plain.gradients.size() == JudgeEdgeLineSubroutine::kCapacity) ++full;
    }
  }
  EXPECT_GT(judged, 100);
  EXPECT_GT(full, 0);  // some walk ran into the gradient stack's end
}

// Window totals of every size, those whose contrast sums wrap included.
TEST(SearchDifferential, CellContrastEqualsTheLoop) {
  std::mt19937_64 rng(44);
  EdgeTracer t{};
  for (int i = 0; i < 200000; ++i) {
    for (ThresholdCalculator& c : t.calculator) c.total = rng() >> (rng() % 64);
    ASSERT_EQ(EdgeGroupSearcher::CellContrast(t), reference::CellContrast(t)) << i;
  }
}

}  // namespace
}  // namespace search_differential_test
}  // namespace DEC2DZarn
