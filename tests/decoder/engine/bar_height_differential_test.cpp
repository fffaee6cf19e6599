// The bar-height and direction-bar walks against their plain forms (a level walk, then a gradient
// walk with the gradient sample and the direction-bar test written here from their description):
// the same answers and the same analysis state, section by section, on noise, bars of both
// orientations and a flat frame.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "core/geometry.h"
#include "core/pixel_walk.h"
#include "engine/bar_height_analysis.h"
#include "engine/code_analysis_belt.h"
#include "engine/edge_direction_histogram.h"
#include "engine/stack_code_searcher.h"

namespace DEC2DZarn {
namespace bar_height_differential_test {
namespace {

constexpr unsigned kSize = 160;

struct Frame {
  std::string name;
  std::vector<std::uint16_t> pixels;
};

std::vector<Frame> Frames() {
  std::mt19937 random(1315);
  std::vector<Frame> frames;
  auto noise = [&](const char* name, unsigned mask) {
    Frame f{name, std::vector<std::uint16_t>(kSize * kSize)};
    for (std::uint16_t& v : f.pixels) v = static_cast<std::uint16_t>(random() & mask);
    frames.push_back(std::move(f));
  };
  noise("10-bit noise", 0x3FF);
  noise("16-bit noise", 0xFFFF);
  noise("low noise", 0x3F);  // under the least contrast: every section fails the level test
  // Bars of period 3 over the middle, vertical, horizontal and slanted, with a little noise.
  for (int kind = 0; kind < 3; ++kind) {
    Frame f{kind == 0 ? "vertical bars" : kind == 1 ? "horizontal bars" : "slanted bars",
            std::vector<std::uint16_t>(kSize * kSize, 900)};
    for (unsigned y = 20; y < 140; ++y) {
      for (unsigned x = 20; x < 140; ++x) {
        const unsigned u = kind == 0 ? x : kind == 1 ? y : x + y / 2;
        f.pixels[x + y * kSize] = static_cast<std::uint16_t>(((u / 3) % 2 == 0 ? 100 : 900) + random() % 40);
      }
    }
    frames.push_back(std::move(f));
  }
  frames.push_back(Frame{"flat", std::vector<std::uint16_t>(kSize * kSize, 500)});
  return frames;
}

void ExpectSameHistogram(const EdgeDirectionHistogram& got, const EdgeDirectionHistogram& want,
                         const std::string& what) {
  for (int k = 0; k < 16; ++k) ASSERT_EQ(got.bins[k], want.bins[k]) << what << " bin " << k;
  ASSERT_EQ(got.largest, want.largest) << what;
  ASSERT_EQ(got.count, want.count) << what;
  ASSERT_EQ(got.secondCount, want.secondCount) << what;
}

// A random histogram as earlier sections leave it.
EdgeDirectionHistogram Preloaded(std::mt19937& random) {
  EdgeDirectionHistogram h{};
  if (random() % 2 == 0) return h;
  for (std::uint32_t& b : h.bins) b = random() % 5000;
  h.largest = random() % 700;
  h.count = h.secondCount = random() % 60;
  return h;
}

namespace reference {

// The gradient sample and the direction-bar test as their description reads, so that the plain
// walks below share neither with the decoder.

// Orientation of (x, y), 16 steps per half turn on the square scale: 0 and 15 either side of
// horizontal, 7 and 8 either side of vertical; a vector and its opposite alike.
int Orientation(std::int64_t x, std::int64_t y) {
  int g;
  std::int64_t m, t;
  if (std::llabs(y) < std::llabs(x)) {
    g = 3, m = x, t = -y;
  } else {
    g = 11, m = -y, t = -x;
  }
  if (m < 0) m = -m, t = -t;
  // Three halvings place t / m among eight steps.
  std::int64_t half = m >> 1, acc = 0;
  for (int step : {4, 2, 1}) {
    if (t < acc) {
      g -= step;
      acc -= half;
    } else {
      acc += half;
    }
    half >>= 1;
  }
  return ((g % 16) + 16) % 16;
}

// The 2 x 2 gradient at p with spacing s into h when its magnitude exceeds the threshold.
void Sample(const GrayImage& image, const std::uint16_t* p, unsigned s, unsigned threshold, EdgeDirectionHistogram& h) {
  const std::ptrdiff_t below = static_cast<std::ptrdiff_t>(s) * static_cast<std::ptrdiff_t>(image.stride);
  const std::int64_t a = p[0], b = p[s], c = p[below], d = p[below + static_cast<std::ptrdiff_t>(s)];
  const std::int64_t gy = a + b - c - d, gx = b + d - a - c;
  const std::int64_t magnitude = (std::llabs(gy) + std::llabs(gx)) >> 1;
  if (magnitude <= static_cast<std::int64_t>(threshold)) return;
  const int k = Orientation(gy, gx);
  h.bins[k] += static_cast<std::uint32_t>(magnitude);
  h.largest = std::max<std::uint32_t>(h.largest, static_cast<std::uint32_t>(magnitude));
  h.count += 1;
  h.secondCount += 1;
}

// Edges near the bar orientation weigh more than twice those away from it, each bin weighed by how
// far it lies from the orientation (most at it and, away, at the perpendicular).
bool DirectionBar(const EdgeDirectionHistogram& h, Direction<4u> dir, unsigned tolerance) {
  static const std::uint32_t kWeights[4][16] = {{4, 3, 2, 1, 1, 2, 3, 4, 4, 4, 3, 2, 1, 1, 2, 3},
                                                {4, 4, 3, 2, 1, 1, 2, 3, 4, 3, 2, 1, 1, 2, 3, 4},
                                                {4, 4, 4, 3, 2, 1, 1, 2, 3, 2, 1, 1, 2, 3, 4, 4},
                                                {4, 4, 4, 4, 3, 2, 1, 1, 2, 1, 1, 2, 3, 4, 4, 4}};
  // The table has rows for 3 to 6; no caller passes more, the decoder takes 6 then as well.
  const unsigned t = std::min(std::max(tolerance, 3u), 6u);
  std::uint32_t near = 0, off = 0;
  for (int k = 0; k < 16; ++k) {
    const unsigned i = static_cast<unsigned>(((k - dir.value) % 16 + 16) % 16);
    const std::uint32_t v = kWeights[t - 3][i] * h.bins[k];
    (i <= t || i >= 16 - t ? near : off) += v;
  }
  return 2 * off < near;
}

}  // namespace reference

// A section's levels and gradients, each walked one pixel at a time from `from`.
struct PlainSection {
  unsigned lo = 0xFFFFu, hi = 0;
  EdgeDirectionHistogram h{};
};

PlainSection PlainSamples(const GrayImage& image, const CyclePatternSegment<5u>& cross, std::uint16_t* from,
                          unsigned spacing, unsigned threshold) {
  PlainSection s;
  cross.Walk(from, [&](std::uint16_t* p) {
    if (*p < s.lo) s.lo = *p;
    if (*p > s.hi) s.hi = *p;
    return false;
  });
  cross.Walk(from, [&](std::uint16_t* p) {
    reference::Sample(image, p, spacing, threshold, s.h);
    return false;
  });
  return s;
}

// The cross section as first written: the levels walked one pixel at a time for the contrast, then
// the gradients walked again into the histogram once the section passed.
// The section's positions moved half a step on along it (along: that many half steps along the bars instead),
// (dx, dy), with every moved position's sample inside the frame; false where a position would read beyond it
// or the section takes no such move.
bool HalfStepMove(const GrayImage& image, const CyclePatternSegment<5u>& cross, int& dx, int& dy,
                  int along = 0) {
  const int m = static_cast<int>(cross.multiple), space = m >> 1 > 1 ? m >> 1 : 1;
  const int stride = static_cast<int>(image.stride);
  if (m <= space || cross.count == 0) return false;
  const int v = cross.steps[0];
  const int rows = (v + (v < 0 ? -stride / 2 : stride / 2)) / stride;
  dx = (v - rows * stride) * space / m;
  dy = rows * space / m;
  if (along != 0) {
    const int across = dx;
    dx = -along * dy;
    dy = along * across;
  }
  if (dx == 0 && dy == 0) return false;
  bool inside = true;
  cross.Walk(cross.start.pixel, [&](std::uint16_t* p) {
    int x, y;
    image.ToCoordinates(p, x, y);
    x += dx;
    y += dy;
    inside = inside && x >= 0 && y >= 0 && x + space < static_cast<int>(image.width) &&
             y + space < static_cast<int>(image.height);
    return false;
  });
  return inside;
}

// The measure's choice of where the gradients are taken: with halfStep set, half a step on wherever the
// moved section lies in the frame.
struct GradientPlace {
  bool halfStep = false;
  std::int32_t For(const GrayImage& image, const CyclePatternSegment<5u>& cross) const {
    int dx = 0, dy = 0;
    if (!halfStep || !HalfStepMove(image, cross, dx, dy)) return 0;
    return dx + dy * static_cast<std::int32_t>(image.stride);
  }
};

bool PlainCrossSection(const BarHeightAnalysis& a, const GrayImage& image, const CyclePatternSegment<5u>& cross,
                       const PtrPoint& at, std::int32_t gradientsAt = 0) {
  if (a.skipBudget != 0) {
    --a.skipBudget;
    if (a.skipCount >= 4) return false;
    ++a.skipCount;
  }
  if (cross.count == 0) return true;
  const unsigned spacing = cross.multiple >> 1 > 1 ? cross.multiple >> 1 : 1;
  PlainSection s = PlainSamples(image, cross, cross.start.pixel, spacing, a.sampling->threshold);
  if (gradientsAt != 0) s.h = PlainSamples(image, cross, cross.start.pixel + gradientsAt, spacing, a.sampling->threshold).h;
  const unsigned contrast = s.hi - s.lo;
  if (contrast < 63 || 3 * contrast < a.maxContrast) return true;
  if (8 * contrast > 10 * a.maxContrast) a.maxContrast = contrast;
  a.contrastSum += contrast;
  a.contrastCount += 1;
  a.sampling->histogram = &a.histogram;
  a.sampling->spacing = spacing;
  for (int k = 0; k < 16; ++k) a.histogram.bins[k] += s.h.bins[k];
  a.histogram.largest = std::max(a.histogram.largest, s.h.largest);
  a.histogram.count += s.h.count;
  a.histogram.secondCount += s.h.secondCount;
  if (reference::DirectionBar(a.histogram, a.direction, a.tolerance)) {
    *a.lastGood = at;
    for (int k = 0; k < 16; ++k) a.total.bins[k] += a.histogram.bins[k];
    if (a.histogram.largest > a.total.largest) a.total.largest = a.histogram.largest;
    a.total.count += a.histogram.count;
    a.total.secondCount += a.histogram.secondCount;
    a.histogram.Clear();
    a.failCount = 0;
    a.endRun = 0;
    return false;
  }
  if (a.shortBarEnds && 4 * contrast >= 3 * a.maxContrast && a.endRun < 6) {
    ++a.endRun;
    a.histogram.Clear();
    return false;
  }
  a.failCount += 1;
  return a.failCount == a.failLimit;
}

// The segment test as first written: the gradients through GradientSampling::Sample.
bool PlainSegment(const BarHeightAnalysis& a, const GrayImage& image, const LineSegment& segment,
                  const RectangleBorder& border, unsigned minimum) {
  LineSegment t;
  if (!Geometry::TrimLineSegment(segment, border, t)) {
    a.failCount += 1;
    return a.failCount >= a.failLimit;
  }
  PtrManhattanLineSegment walk;
  walk.Set(image, t);
  a.sampling->histogram = &a.histogram;
  a.sampling->spacing = a.spacing >> 1 > 1 ? a.spacing >> 1 : 1;
  walk.Walk(static_cast<int>(a.spacing == 0 ? 1 : a.spacing),
            [&](std::uint16_t* p, std::int32_t) {
              reference::Sample(image, p, a.sampling->spacing, a.sampling->threshold, a.histogram);
            });
  if (minimum < (a.spacing * a.histogram.secondCount) / 2 && reference::DirectionBar(a.histogram, a.direction, a.tolerance)) {
    a.histogram.Clear();
    a.failCount = 0;
    return false;
  }
  a.failCount += 1;
  return a.failCount >= a.failLimit;
}

struct Pair {
  GradientSampling fastSampling{31, nullptr, 1}, plainSampling{31, nullptr, 1};
  Region labels[4];
  RingStackInterface<Region> ring = RingStackInterface<Region>::Over(labels, 4);
  BarHeightAnalysis fast{fastSampling, ring}, plain{plainSampling, ring};
  PtrPoint goodFast{nullptr}, goodPlain{nullptr};

  // Both analyses in one random state.
  void Seed(std::mt19937& random) {
    const std::uint32_t threshold = std::vector<std::uint32_t>{0, 31, 200, 0xFFFFFFFFu}[random() % 4];
    fastSampling = plainSampling = GradientSampling{threshold, nullptr, static_cast<std::uint32_t>(1 + random() % 3)};
    fast.lastGood = &goodFast;
    plain.lastGood = &goodPlain;
    fast.failLimit = plain.failLimit = 1 + random() % 4;
    fast.failCount = plain.failCount = random() % 3;
    fast.maxContrast = plain.maxContrast = random() % 3 == 0 ? 0 : random() % 2000;
    fast.skipBudget = plain.skipBudget = random() % 3 == 0 ? random() % 8 : 0;
    fast.skipCount = plain.skipCount = random() % 6;
    fast.contrastSum = plain.contrastSum = random() % 1000;
    fast.contrastCount = plain.contrastCount = random() % 10;
    fast.direction = plain.direction = Direction<4u>{static_cast<int>(random() % 32)};
    fast.tolerance = plain.tolerance = 2 + random() % 6;
    fast.spacing = plain.spacing = random() % 5;
    fast.histogram = plain.histogram = Preloaded(random);
    fast.total = plain.total = Preloaded(random);
  }

  void ExpectSame(const std::string& where) const {
    ExpectSameHistogram(fast.histogram, plain.histogram, where + " histogram");
    ExpectSameHistogram(fast.total, plain.total, where + " total");
    ASSERT_EQ(fast.failCount, plain.failCount) << where;
    ASSERT_EQ(fast.maxContrast, plain.maxContrast) << where;
    ASSERT_EQ(fast.contrastSum, plain.contrastSum) << where;
    ASSERT_EQ(fast.contrastCount, plain.contrastCount) << where;
    ASSERT_EQ(fast.skipBudget, plain.skipBudget) << where;
    ASSERT_EQ(fast.skipCount, plain.skipCount) << where;
    ASSERT_EQ(goodFast.pixel, goodPlain.pixel) << where;
    ASSERT_EQ(fastSampling.spacing, plainSampling.spacing) << where;
    ASSERT_EQ(fastSampling.histogram == &fast.histogram, plainSampling.histogram == &plain.histogram) << where;
  }
};

// A section moves at most one pixel each way per unit of its length and the sample reads two
// pixels right and below: 40 units from a start in [44, 116) stay inside the frame.
CyclePatternSegment<5u> RandomCross(std::mt19937& random, std::vector<std::uint16_t>& pixels, bool empty) {
  const unsigned x = 44 + random() % 72, y = 44 + random() % 72;
  CyclePatternSegment<5u> cross;
  cross.Set(kSize, PtrPoint{pixels.data() + x + y * kSize}, random() % 32, empty ? 0 : random() % 41, random() % 5);
  return cross;
}

// Runs of sections through one analysis: answers and the whole state after each section.
TEST(BarHeightDifferential, CrossSectionsAsTheTwoWalks) {
  std::mt19937 random(20261213);
  for (Frame& f : Frames()) {
    const GrayImage image{kSize, kSize, kSize, f.pixels.data(), nullptr};
    for (int trial = 0; trial < 300; ++trial) {
      Pair pair;
      pair.Seed(random);
      for (int section = 0; section < 12; ++section) {
        const CyclePatternSegment<5u> cross = RandomCross(random, f.pixels, section == 0 && trial % 7 == 0);
        const PtrPoint at{cross.start.pixel + 1};
        const bool a = pair.fast.Start(image, cross, at), b = PlainCrossSection(pair.plain, image, cross, at);
        const std::string where = f.name + " trial " + std::to_string(trial) + " section " + std::to_string(section) +
                                  " count " + std::to_string(cross.count);
        ASSERT_EQ(a, b) << where;
        pair.ExpectSame(where);
      }
    }
  }
}

// Segments of every slope, some reaching past the border (trimmed) or wholly outside it, through
// the segment test with spacings 0 to 4.
TEST(BarHeightDifferential, SegmentsAsTheSampleWalk) {
  std::mt19937 random(7);
  for (Frame& f : Frames()) {
    const GrayImage image{kSize, kSize, kSize, f.pixels.data(), nullptr};
    const RectangleBorder border = RectangleBorder::FromImage(image, 4);
    for (int trial = 0; trial < 200; ++trial) {
      Pair pair;
      pair.Seed(random);
      for (int segment = 0; segment < 8; ++segment) {
        auto coordinate = [&] { return static_cast<int>(random() % (kSize + 40)) - 20; };
        const LineSegment s{{coordinate(), coordinate()}, {coordinate(), coordinate()}};
        const unsigned minimum = random() % 4 == 0 ? 0 : random() % 200;
        const bool a = pair.fast.Start(image, s, border, minimum), b = PlainSegment(pair.plain, image, s, border, minimum);
        const std::string where = f.name + " trial " + std::to_string(trial) + " segment " + std::to_string(segment);
        ASSERT_EQ(a, b) << where;
        pair.ExpectSame(where);
      }
    }
  }
}

// The direction-bar searcher's histogram of a section or a line, against the plain sample walk.
TEST(BarHeightDifferential, DirectionBarHistogramsAsTheSampleWalk) {
  std::mt19937 random(11);
  for (Frame& f : Frames()) {
    const GrayImage image{kSize, kSize, kSize, f.pixels.data(), nullptr};
    for (int trial = 0; trial < 600; ++trial) {
      GradientSampling sampling{std::vector<std::uint32_t>{0, 31, 200}[random() % 3], nullptr, 1};
      PtrPointWithBarLength storage[8];
      auto list = StackInterface<PtrPointWithBarLength>::Over(storage, 8);
      DirectionBarSearcher searcher(sampling);
      searcher.candidates = &list;
      searcher.direction = Direction<4u>{static_cast<int>(random() % 32)};
      searcher.tolerance = 3 + random() % 4;
      searcher.histogram = Preloaded(random);
      EdgeDirectionHistogram plain{};
      GradientSampling plainSampling{sampling.threshold, &plain, 1};
      const std::string where = f.name + " trial " + std::to_string(trial);
      if (trial % 2 == 0) {
        const CyclePatternSegment<5u> cross = RandomCross(random, f.pixels, trial % 14 == 0);
        plainSampling.spacing = cross.multiple >> 1 > 1 ? cross.multiple >> 1 : 1;
        cross.Walk(cross.start.pixel, [&](std::uint16_t* p) {
          reference::Sample(image, p, plainSampling.spacing, plainSampling.threshold, plain);
          return false;
        });
        searcher.Start(image, cross, PtrPoint{cross.start.pixel});
      } else {
        const int x0 = 4 + static_cast<int>(random() % 150), y0 = 4 + static_cast<int>(random() % 150);
        const int x1 = 4 + static_cast<int>(random() % 150), y1 = 4 + static_cast<int>(random() % 150);
        PtrLineSegment line;
        line.Set(image, LineSegment{{x0, y0}, {x1, y1}});
        searcher.step = 1 + random() % 4;
        plainSampling.spacing = searcher.step >> 1 > 1 ? searcher.step >> 1 : 1;
        line.Walk(static_cast<int>(searcher.step), [&](std::uint16_t* p, std::int32_t) {
          reference::Sample(image, p, plainSampling.spacing, plainSampling.threshold, plain);
        });
        searcher.Start(image, line);
      }
      ExpectSameHistogram(searcher.histogram, plain, where);
      ASSERT_EQ(sampling.spacing, plainSampling.spacing) << where;
      ASSERT_EQ(sampling.histogram, &searcher.histogram) << where;
    }
  }
}

// The cross-section samples in lanes against the position-by-position walk: bins, largest, count and
// the level extremes (from preloaded values), over every direction, lengths 0 to 40 (whole cycles and
// every tail), sections along the frame's last columns and rows, thresholds about the magnitudes, on
// 10-bit, 16-bit and full-swing noise as well as the bar frames.
TEST(BarHeightDifferential, CrossSamplesInLanesAsThePlainWalk) {
  std::mt19937 random(23);
  std::vector<Frame> frames = Frames();
  Frame swing{"full swing", std::vector<std::uint16_t>(kSize * kSize)};
  for (std::uint16_t& v : swing.pixels) v = random() % 2 == 0 ? 0 : 0xFFFF;
  frames.push_back(std::move(swing));
  for (Frame& f : frames) {
    for (int trial = 0; trial < 2000; ++trial) {
      CyclePatternSegment<5u> cross;
      const unsigned length = random() % 41;
      unsigned direction = random() % 32;
      // Either anywhere well inside, or running along the last column or row a sample may start on.
      unsigned x = 44 + random() % 72, y = 44 + random() % 72;
      if (trial % 4 == 1) x = kSize - 2, y = 50 + random() % 60, direction = 8 + 16 * (random() % 2);
      if (trial % 4 == 2) y = kSize - 2, x = 50 + random() % 60, direction = 16 * (random() % 2);
      cross.Set(kSize, PtrPoint{f.pixels.data() + x + y * kSize}, direction, length, 1 + random() % 4);
      const std::uint32_t threshold = std::vector<std::uint32_t>{0, 31, 200, 5000, 0xFFFFFFFFu}[random() % 5];
      const EdgeDirectionHistogram start = Preloaded(random);
      EdgeDirectionHistogram fast = start, plain = start;
      GradientWalk lanes(threshold, 1, kSize, fast.bins), walk(threshold, 1, kSize, plain.bins);
      lanes.largest = walk.largest = start.largest;
      lanes.count = walk.count = start.count;
      const bool levels = trial % 3 != 0;
      unsigned loFast = 0xFFFFu, hiFast = 0, loPlain = 0xFFFFu, hiPlain = 0;
      if (trial % 5 == 0) loFast = loPlain = random() % 65536, hiFast = hiPlain = random() % 65536;
      SampleCross(cross, kSize, lanes, levels ? &loFast : nullptr, levels ? &hiFast : nullptr);
      SampleCross(cross, kSize, walk, levels ? &loPlain : nullptr, levels ? &hiPlain : nullptr, true);
      const std::string where = f.name + " trial " + std::to_string(trial) + " count " + std::to_string(cross.count);
      for (int k = 0; k < 16; ++k) ASSERT_EQ(fast.bins[k], plain.bins[k]) << where << " bin " << k;
      ASSERT_EQ(lanes.largest, walk.largest) << where;
      ASSERT_EQ(lanes.count, walk.count) << where;
      ASSERT_EQ(loFast, loPlain) << where;
      ASSERT_EQ(hiFast, hiPlain) << where;
    }
  }
}

// Position lists in lanes against the position-by-position walk: lengths 0 to 70 (whole rounds and every
// tail), positions anywhere a sample may start (the last column and row included), repeated positions.
TEST(BarHeightDifferential, PositionSamplesInLanesAsThePlainWalk) {
  std::mt19937 random(29);
  std::vector<Frame> frames = Frames();
  for (Frame& f : frames) {
    for (int trial = 0; trial < 1000; ++trial) {
      const unsigned n = random() % 71;
      std::vector<const std::uint16_t*> positions;
      for (unsigned i = 0; i < n; ++i) {
        const unsigned x = random() % (kSize - 1), y = random() % (kSize - 1);
        positions.push_back(i > 0 && random() % 8 == 0 ? positions.back() : f.pixels.data() + x + y * kSize);
      }
      const std::uint32_t threshold = std::vector<std::uint32_t>{0, 31, 200, 5000, 0xFFFFFFFFu}[random() % 5];
      const EdgeDirectionHistogram start = Preloaded(random);
      EdgeDirectionHistogram fast = start, plain = start;
      GradientWalk lanes(threshold, 1, kSize, fast.bins), walk(threshold, 1, kSize, plain.bins);
      lanes.largest = walk.largest = start.largest;
      lanes.count = walk.count = start.count;
      SamplePositions(positions.data(), n, kSize, lanes);
      SamplePositions(positions.data(), n, kSize, walk, true);
      const std::string where = f.name + " trial " + std::to_string(trial) + " n " + std::to_string(n);
      for (int k = 0; k < 16; ++k) ASSERT_EQ(fast.bins[k], plain.bins[k]) << where << " bin " << k;
      ASSERT_EQ(lanes.largest, walk.largest) << where;
      ASSERT_EQ(lanes.count, walk.count) << where;
    }
  }
}

// The stack-height level run in lanes against the pixel walk: extremes from preloaded values (the
// analysis keeps them across failing sections) and the summed steps, every direction, lengths 0 to 40
// at one unit a step (every round count and tail), on the bar frames, 10/16-bit and full-swing noise.
TEST(BarHeightDifferential, CrossLevelRunInLanesAsThePixelWalk) {
  std::mt19937 random(31);
  std::vector<Frame> frames = Frames();
  Frame swing{"full swing", std::vector<std::uint16_t>(kSize * kSize)};
  for (std::uint16_t& v : swing.pixels) v = random() % 2 == 0 ? 0 : 0xFFFF;
  frames.push_back(std::move(swing));
  for (Frame& f : frames) {
    for (int trial = 0; trial < 2000; ++trial) {
      const unsigned x = 44 + random() % 72, y = 44 + random() % 72;
      CyclePatternSegment<5u> cross;
      cross.Set(kSize, PtrPoint{f.pixels.data() + x + y * kSize}, random() % 32, trial % 41, 1 + random() % 3 / 2);
      unsigned highFast = 0, lowFast = 0xFFFFFFFFu;
      if (trial % 3 == 0) highFast = random() % 70000, lowFast = random() % 70000;
      unsigned highPlain = highFast, lowPlain = lowFast;
      unsigned variationFast = random() % 1000, variationPlain = variationFast;
      CrossLevelRun(cross, highFast, lowFast, variationFast);
      CrossLevelRun(cross, highPlain, lowPlain, variationPlain, true);
      const std::string where = f.name + " trial " + std::to_string(trial) + " count " + std::to_string(cross.count);
      ASSERT_EQ(highFast, highPlain) << where;
      ASSERT_EQ(lowFast, lowPlain) << where;
      ASSERT_EQ(variationFast, variationPlain) << where;
    }
  }
}

// The walk along a belt as its description reads: the cross section at every along position, and
// at the pixel between the two halves of a diagonal step, through the plain cross-section test.
bool PlainBelt(const BarHeightAnalysis& a, const GrayImage& image, const CodeAnalysisBelt& belt, Direction<4u> dir,
               unsigned tolerance, unsigned failLimit, unsigned spacing, PtrPoint& lastGood,
               const GradientPlace& place) {
  a.histogram.Clear();
  a.failCount = 0;
  a.endRun = 0;
  a.maxContrast = 0;
  a.skipCount = 0;
  a.direction = dir;
  a.tolerance = tolerance;
  a.failLimit = failLimit;
  a.spacing = spacing;
  a.lastGood = &lastGood;
  lastGood = PtrPoint{belt.along.start.pixel};
  auto section = [&](std::uint16_t* at) {
    CyclePatternSegment<5u> cross = belt.cross;
    cross.start = PtrPoint{at + belt.offset};
    return PlainCrossSection(a, image, cross, PtrPoint{at}, place.For(image, cross));
  };
  const std::int32_t s = static_cast<std::int32_t>(image.stride);
  std::uint16_t* p = belt.along.start.pixel;
  for (unsigned i = 0;;) {
    if (section(p)) return true;
    if (++i >= belt.along.count) return false;
    const std::int32_t d = belt.along.steps[i % 4];
    // A diagonal step as two 4-connected ones, the pixel between them tested too.
    std::int32_t first = d, second = 0;
    if (d == 1 - s) {
      first = 1, second = -s;
    } else if (d == -s - 1) {
      first = -s, second = -1;
    } else if (d == s - 1) {
      first = -1, second = s;
    } else if (d == s + 1) {
      first = s, second = 1;
    }
    p += first;
    if (second != 0) {
      if (section(p)) return true;
      p += second;
    }
  }
}

// The height measure as its description reads: both belts walked by the plain belt walk above, the
// section through the start sampled in each.
bool PlainMeasure(const BarHeightAnalysis& a, const GrayImage& image, const RectangleBorder& border,
                  const PtrPoint& start, Direction<4u> dir, unsigned step, unsigned tol, unsigned crossLength,
                  unsigned skip, unsigned shortLimit, unsigned shortWidth, LineSegmentWithWidth& out) {
  Point p;
  image.ToCoordinates(start.pixel, p.x, p.y);
  if (IsIncludedInSearchedRegions(*a.labelRegions, p, dir)) {
    a.state = 2;
    return false;
  }
  a.state = 0;
  CodeAnalysisBelt front, back;
  const Direction<4u> cross{(dir.value & 15) + 8};
  if (!CodeAnalysisBelt::CreateFrontAndBackBelt(image, p, start, crossLength, dir, step, cross, step, border, front,
                                                back)) {
    a.state = 1;
    return false;
  }
  unsigned limit = tol - 3;
  if (limit == 0) limit = 1;
  if (limit >= 5) limit = 4;
  a.contrastSum = a.contrastCount = 0;
  a.total.Clear();
  PtrPoint e1, e0;
  // The section through the start: levels that show bars and samples without an edge move the gradients
  // of the whole measure half a step on, when the moved samples see an edge there, unless the samples
  // moved along the bars show edges on both sides (a grid of modules).
  GradientPlace place;
  CyclePatternSegment<5u> first = front.cross;
  first.start = PtrPoint{start.pixel + front.offset};
  int dx = 0, dy = 0;
  if (first.count != 0 && HalfStepMove(image, first, dx, dy)) {
    const unsigned spacing = first.multiple >> 1 > 1 ? first.multiple >> 1 : 1;
    const PlainSection s = PlainSamples(image, first, first.start.pixel, spacing, a.sampling->threshold);
    const PlainSection moved = PlainSamples(image, first, first.start.pixel + dx + dy * static_cast<std::int32_t>(image.stride),
                                            spacing, a.sampling->threshold);
    place.halfStep = s.h.count == 0 && s.hi >= s.lo + 63 && moved.h.count != 0;
    // Bars run on along themselves; a grid of modules shows edges half a step along them on both sides,
    // and nine half steps along as well (a stacked symbol's separator is only a few modules high).
    unsigned sides = 0;
    for (const int along : {1, -1, 9, -9}) {
      int ax = 0, ay = 0;
      if (!HalfStepMove(image, first, ax, ay, along)) break;
      const PlainSection grid = PlainSamples(image, first, first.start.pixel + ax + ay * static_cast<std::int32_t>(image.stride),
                                             spacing, a.sampling->threshold);
      if (grid.h.count < 2) break;
      ++sides;
    }
    if (sides == 4) place.halfStep = false;
  }
  a.skipBudget = skip;
  if (!PlainBelt(a, image, front, dir, tol, limit, step, e1, place)) a.state = 1;
  image.ToCoordinates(e1.pixel, out.lineSegment.end.x, out.lineSegment.end.y);
  a.skipBudget = skip;
  if (!PlainBelt(a, image, back, dir, tol, limit, step, e0, place)) a.state = 1;
  image.ToCoordinates(e0.pixel, out.lineSegment.start.x, out.lineSegment.start.y);
  if (a.contrastCount == 0) return false;
  const unsigned length = static_cast<unsigned>(Geometry::CalcChebyshevDistance(out.lineSegment));
  const unsigned avg = a.contrastSum / a.contrastCount;
  a.contrastSum = avg;
  unsigned sum = 0;
  for (std::uint32_t b : a.total.bins) sum += b;
  if (avg == 0) return false;
  const unsigned q = (32 * sum) / avg;
  if (q < a.contrastCount) return false;
  out.width = 3072 / (q / a.contrastCount);
  if (length < shortLimit) {
    out.width = shortWidth;
    return true;
  }
  CodeDirectionElement storage[16];
  auto elements = StackInterface<CodeDirectionElement>::Over(storage, 16);
  if (!a.total.Analyze(image, elements)) return false;
  return elements.Count() <= 1;
}

// The stack height as first written: both belts walked section by section through the belt entry.
bool PlainStackHeight(const StackHeightAnalysis& a, const GrayImage& image, unsigned step,
                      const RectangleBorder& border, const PtrPoint& start, Direction<4u> dir, Direction<4u> cross,
                      unsigned crossLength, LineSegmentWithWidth& out) {
  a.state = 0;
  unsigned crossStep = step;
  if (crossLength < 16 * step) crossStep = step > 2 ? step - 2 : 1;
  Point p;
  image.ToCoordinates(start.pixel, p.x, p.y);
  CodeAnalysisBelt front, back;
  if (!CodeAnalysisBelt::CreateFrontAndBackBelt(image, p, start, crossLength, dir, step, cross, crossStep, border,
                                                front, back)) {
    a.state = 1;
    return false;
  }
  a.contrastSum = a.contrastCount = a.variationSum = 0;
  PtrPoint e1, e0;
  a.Start(image, front, 1, e1);
  image.ToCoordinates(e1.pixel, out.lineSegment.end.x, out.lineSegment.end.y);
  a.Start(image, back, 1, e0);
  image.ToCoordinates(e0.pixel, out.lineSegment.start.x, out.lineSegment.start.y);
  if (a.contrastCount < 5) return false;
  const unsigned avg = a.contrastSum / a.contrastCount;
  a.contrastSum = avg;
  const unsigned o = (32 * a.variationSum) / avg;
  if (o < a.contrastCount) return false;
  out.width = 4096 / (o / a.contrastCount);
  return true;
}

void ExpectSameSegment(const LineSegmentWithWidth& got, const LineSegmentWithWidth& want, const std::string& where) {
  ASSERT_EQ(got.lineSegment.start.x, want.lineSegment.start.x) << where;
  ASSERT_EQ(got.lineSegment.start.y, want.lineSegment.start.y) << where;
  ASSERT_EQ(got.lineSegment.end.x, want.lineSegment.end.x) << where;
  ASSERT_EQ(got.lineSegment.end.y, want.lineSegment.end.y) << where;
  ASSERT_EQ(got.width, want.width) << where;
}

// Frames for whole measures: the section frames, bars of both orientations in a short block (belts that
// end inside the frame on either side), and bars fading out one way (contrast falling section by section).
std::vector<Frame> MeasureFrames() {
  std::vector<Frame> frames = Frames();
  std::mt19937 random(41);
  for (int kind = 0; kind < 3; ++kind) {
    Frame f{kind == 0 ? "short vertical block" : kind == 1 ? "short horizontal block" : "fading bars",
            std::vector<std::uint16_t>(kSize * kSize, 600)};
    for (unsigned y = 0; y < kSize; ++y) {
      for (unsigned x = 0; x < kSize; ++x) {
        const bool inside = kind == 2 ? (x >= 10 && x < 150 && y >= 10 && y < 150)
                                      : (x >= 30 && x < 130 && y >= 60 && y < 100);
        if (!inside) continue;
        const unsigned u = kind == 1 ? y : x;
        const unsigned swing = kind == 2 ? 40 + 5 * y : 800;
        f.pixels[x + y * kSize] = static_cast<std::uint16_t>(((u / (2 + u % 3)) % 2 == 0 ? 100 : 100 + swing) +
                                                             random() % 30);
      }
    }
    frames.push_back(std::move(f));
  }
  return frames;
}

// Whole height measures (both entries, with skip budgets from earlier segments) against the measure that
// samples the start's section in both belts: answers, segments, widths and the analysis state after.
TEST(BarHeightDifferential, MeasuresAsTheTwoBeltWalks) {
  std::mt19937 random(43);
  for (Frame& f : MeasureFrames()) {
    const GrayImage image{kSize, kSize, kSize, f.pixels.data(), nullptr};
    for (int trial = 0; trial < 400; ++trial) {
      Pair pair;
      pair.Seed(random);
      const unsigned step = 1 + random() % 4;
      const unsigned tol = 3 + random() % 6;
      const unsigned crossLength = std::vector<unsigned>{4 * step, 12 * step, 16 * step, static_cast<unsigned>(1 + random() % 64)}[random() % 4];
      const RectangleBorder border = RectangleBorder::FromImage(image, static_cast<int>(step + 1 + random() % 3));
      const int x = static_cast<int>(random() % kSize), y = static_cast<int>(random() % kSize);
      const PtrPoint start{image.At(x, y)};
      const Direction<4u> dir{static_cast<int>(random() % 32)};
      LineSegmentWithWidth outFast{{{1, 2}, {3, 4}}, 77}, outPlain = outFast;
      pair.fast.shortBarEnds = pair.plain.shortBarEnds = trial % 3 == 0;
      bool a, b;
      if (trial % 2 == 0) {
        a = pair.fast.Start(image, border, start, dir, step, tol, outFast, crossLength);
        b = PlainMeasure(pair.plain, image, border, start, dir, step, tol, crossLength, 0, 16, 24, outPlain);
      } else {
        const int h = static_cast<int>(random() % 120);
        const LineSegment previous{{x, y}, {x + (random() % 2 == 0 ? h : 0), y + h}};
        a = pair.fast.Start(image, border, start, dir, tol, crossLength, step, previous, outFast);
        const unsigned len = static_cast<unsigned>(Geometry::CalcChebyshevDistance(previous));
        const unsigned skip = len < 16 * step ? 0 : (len - 16 * step) / (2 * step);
        b = PlainMeasure(pair.plain, image, border, start, dir, step, tol, crossLength, skip, 8 * step, 12 * step,
                         outPlain);
      }
      const std::string where = f.name + " trial " + std::to_string(trial) + " at " + std::to_string(x) + "," +
                                std::to_string(y) + " dir " + std::to_string(dir.value) + " step " +
                                std::to_string(step) + " cross " + std::to_string(crossLength);
      ASSERT_EQ(a, b) << where;
      ASSERT_EQ(pair.fast.state, pair.plain.state) << where;
      ExpectSameSegment(outFast, outPlain, where);
      pair.ExpectSame(where);
    }
  }
}

// Stack heights against the height that runs the start's section in both belts: every bar and cross
// orientation, cross lengths below and above the full-step limit, starts anywhere (belts of no length
// along the border).
TEST(BarHeightDifferential, StackHeightsAsTheTwoBeltWalks) {
  std::mt19937 random(47);
  for (Frame& f : MeasureFrames()) {
    const GrayImage image{kSize, kSize, kSize, f.pixels.data(), nullptr};
    for (int trial = 0; trial < 400; ++trial) {
      StackHeightAnalysis fast, plain;
      // The searchers ask for two pixels and up; one pixel across a short section once wrapped its
      // cross step and walked for ever.
      const unsigned step = 1 + random() % 8;
      const unsigned crossLength = std::vector<unsigned>{16 * step, 8 * step, static_cast<unsigned>(1 + random() % 90)}[random() % 3];
      const RectangleBorder border = RectangleBorder::FromImage(image, static_cast<int>(step + 1 + random() % 3));
      const int x = static_cast<int>(random() % kSize), y = static_cast<int>(random() % kSize);
      const PtrPoint start{image.At(x, y)};
      const Direction<4u> dir{static_cast<int>(random() % 32)};
      const Direction<4u> cross{random() % 2 == 0 ? (dir.value & 15) + 8 : static_cast<int>(random() % 32)};
      fast.contrastSum = plain.contrastSum = random() % 500;
      fast.variationSum = plain.variationSum = random() % 500;
      LineSegmentWithWidth outFast{{{1, 2}, {3, 4}}, 77}, outPlain = outFast;
      const bool a = fast.Start(image, step, border, start, dir, 3, cross, 3, crossLength, outFast);
      const bool b = PlainStackHeight(plain, image, step, border, start, dir, cross, crossLength, outPlain);
      const std::string where = f.name + " trial " + std::to_string(trial) + " at " + std::to_string(x) + "," +
                                std::to_string(y) + " dir " + std::to_string(dir.value) + " cross " +
                                std::to_string(cross.value) + " step " + std::to_string(step) + " length " +
                                std::to_string(crossLength);
      ASSERT_EQ(a, b) << where;
      ASSERT_EQ(fast.state, plain.state) << where;
      ExpectSameSegment(outFast, outPlain, where);
      ASSERT_EQ(fast.contrastSum, plain.contrastSum) << where;
      ASSERT_EQ(fast.contrastCount, plain.contrastCount) << where;
      ASSERT_EQ(fast.variationSum, plain.variationSum) << where;
      ASSERT_EQ(fast.failCount, plain.failCount) << where;
      ASSERT_EQ(fast.failLimit, plain.failLimit) << where;
      ASSERT_EQ(fast.maxContrast, plain.maxContrast) << where;
      ASSERT_EQ(fast.runMax, plain.runMax) << where;
      ASSERT_EQ(fast.runMin, plain.runMin) << where;
    }
  }
}

// The edge count of the walk between two boundary lines, written plainly: the segment's points every
// `spacing` pixels, each with samples moved back towards the previous line by every `spacing / 2`
// (those that stay in the frame); a line with a strong sample at three quarters of its points or
// more crosses an edge, and so do lines in a row whose longest stretches of strong points move on
// along the line from one line to the next and cover that many; edgeGap keeps the widest run between
// two such lines; ownEdge is set once the unmoved samples alone are strong at three quarters of a
// line's points. Then the plain segment test, and the run's end as the walk judges it: runLimit
// bounds the run only once ownEdge is set.
bool PlainEdgeSegment(const BarHeightAnalysis& a, const GrayImage& image, const LineSegment& segment,
                      const RectangleBorder& border, unsigned minimum, const Vector& step) {
  LineSegment t;
  if (a.spacing != 0 && Geometry::TrimLineSegment(segment, border, t)) {
    const int s = static_cast<int>(a.spacing), w = std::max(1, s / 2);
    std::vector<Vector> shifts;
    for (int j = 0; j * w < s && shifts.size() < 8; ++j) {
      const Vector d{-(step.x * j * w) / s, -(step.y * j * w) / s};
      const bool inside = std::min(t.start.x, t.end.x) + d.x >= 0 && std::min(t.start.y, t.end.y) + d.y >= 0 &&
                          std::max(t.start.x, t.end.x) + d.x + w < static_cast<int>(image.width) &&
                          std::max(t.start.y, t.end.y) + d.y + w < static_cast<int>(image.height);
      if (!inside) break;
      shifts.push_back(d);
    }
    PtrManhattanLineSegment walk;
    walk.Set(image, t);
    std::vector<bool> strongAt;
    unsigned own = 0, certain = 0;  // certain: points with an edge above an eighth of the bars' contrast
    const std::int64_t eighth = std::max<std::int64_t>(a.sampling->threshold, a.barContrast / 8);
    std::uint64_t lightSum = 0;  // each strong point's lightest sample at its first strong shift
    walk.Walk(s, [&](std::uint16_t* p, std::int32_t) {
      bool strong = false;
      for (std::size_t j = 0; j < shifts.size(); ++j) {
        const Vector& d = shifts[j];
        const std::uint16_t* q = p + d.x + d.y * static_cast<std::ptrdiff_t>(image.stride);
        const std::ptrdiff_t below = static_cast<std::ptrdiff_t>(w) * static_cast<std::ptrdiff_t>(image.stride);
        const std::int64_t v0 = q[0], v1 = q[w], v2 = q[below], v3 = q[below + w];
        const std::int64_t gy = v0 + v1 - v2 - v3, gx = v1 + v3 - v0 - v2;
        const bool here = ((std::llabs(gy) + std::llabs(gx)) >> 1) > static_cast<std::int64_t>(a.sampling->threshold);
        if (here && j == 0) ++own;
        if (here && !strong) lightSum += static_cast<std::uint64_t>(std::max({v0, v1, v2, v3}));
        strong = strong || here;
      }
      bool sure = false;
      for (std::size_t j = 0; j < shifts.size() && !sure; ++j) {
        const Vector& d = shifts[j];
        const std::uint16_t* q = p + d.x + d.y * static_cast<std::ptrdiff_t>(image.stride);
        const std::ptrdiff_t below = static_cast<std::ptrdiff_t>(w) * static_cast<std::ptrdiff_t>(image.stride);
        const std::int64_t v0 = q[0], v1 = q[w], v2 = q[below], v3 = q[below + w];
        sure = ((std::llabs(v0 + v1 - v2 - v3) + std::llabs(v1 + v3 - v0 - v2)) >> 1) > eighth;
      }
      certain += sure ? 1 : 0;
      strongAt.push_back(strong);
    });
    const unsigned points = static_cast<unsigned>(strongAt.size());
    const unsigned edges = static_cast<unsigned>(std::count(strongAt.begin(), strongAt.end(), true));
    // The line's longest stretch of strong points in a row (the first of equal ones); when it is a
    // quarter of the line's points (kEdgeStretch at least) and has moved on along the line from the
    // last line's stretch (overlapping it or within two points), the points it gained are added.
    std::size_t longest = 0, longestFrom = 0;
    for (std::size_t i = 0; i < strongAt.size();) {
      std::size_t j = i;
      while (j < strongAt.size() && strongAt[j]) ++j;
      if (j - i > longest) {
        longest = j - i;
        longestFrom = i;
      }
      i = j == i ? i + 1 : j;
    }
    const std::size_t stretch = std::max<std::size_t>(BarHeightAnalysis::kEdgeStretch, points / 4);
    if (longest < stretch) {
      a.tiltRun = 0;
    } else {
      const long from = static_cast<long>(longestFrom), to = static_cast<long>(longestFrom + longest);
      const long lastFrom = a.tiltFrom, lastTo = a.tiltTo;
      if (a.tiltRun != 0 && from >= lastFrom && from <= lastTo + 2 && to > lastTo) {
        a.tiltRun += static_cast<unsigned>(to - lastTo);  // moved on forwards
      } else if (a.tiltRun != 0 && to <= lastTo && to + 2 >= lastFrom && from < lastFrom) {
        a.tiltRun += static_cast<unsigned>(lastFrom - from);  // moved on backwards
      } else {
        a.tiltRun = static_cast<unsigned>(longest);
      }
      a.tiltFrom = static_cast<unsigned>(from);
      a.tiltTo = static_cast<unsigned>(to);
    }
    // A line without edges gives the paper's level at its middle; an edge whose light side lies
    // below a third of it is no bar's.
    if (edges == 0) {
      a.paperLevel = std::max<unsigned>(a.paperLevel, *image.At((t.start.x + t.end.x) / 2, (t.start.y + t.end.y) / 2));
    }
    const unsigned level = edges == 0 ? 0 : static_cast<unsigned>(lightSum / edges);
    const bool across = 3 * level >= a.paperLevel && (4 * edges >= 3 * points || 4 * a.tiltRun >= 3 * points);
    if (across) a.tiltRun = 0;
    if (across && a.sinceEdge != 0 && a.edgeGap < a.sinceEdge) a.edgeGap = a.sinceEdge;
    if (across && a.sinceEdge != 0) a.lastGap = a.sinceEdge;
    a.sinceEdge = across ? 0 : a.sinceEdge + 1;
    if (!shifts.empty() && 4 * own >= 3 * points) a.ownEdge = true;
    // Bare ground: a line of eight points or more with such edges at an eighth of them at most; print:
    // at half of them or more.
    a.bareRun = points >= 8 && 8 * certain <= points ? a.bareRun + 1 : 0;
    a.printCrossed = points >= 8 && 2 * certain >= points;
  }
  if (!PlainSegment(a, image, segment, border, minimum)) return false;
  return a.quietRun == 0 || a.sinceEdge * a.spacing >= a.quietRun || a.edgeGap * a.spacing >= a.quietRun ||
         (a.ownEdge && a.failCount >= a.runLimit);
}

// The walk between two boundary lines as first written: every length taken again at each position,
// each position's line checked by the plain edge count and segment test; where the frame's edge ends
// the walk, quietRun pixels without an edge (since the last one, between two, or on either side of
// the last one) answer true, and so does more than half the limit of positions without one.
bool PlainBetweenLines(const BarHeightAnalysis& a, const GrayImage& image, const Line& lineA, const Line& lineB,
                       const RectangleBorder& border, const Line& start, const Vector& step, Direction<4u> dir,
                       unsigned tol, unsigned limit, Line& out) {
  a.histogram.Clear();
  a.direction = dir;
  a.tolerance = tol;
  a.failLimit = limit;
  a.failCount = 0;
  a.spacing = static_cast<unsigned>(Geometry::CalcChebyshevDistance(step));
  a.sinceEdge = 0;
  a.edgeGap = 0;
  a.lastGap = 0;
  a.tiltRun = a.tiltFrom = a.tiltTo = 0;
  a.ownEdge = false;
  a.paperLevel = 0;
  a.bareRun = 0;
  a.printCrossed = false;
  a.printMet = false;
  // Bare ground of one and a half quietRun (and as many positions without bars), then print: the walk
  // ends on the line where that ground was reached.
  bool quietSeen = false;
  Line quietEnd = start;
  auto frameEdge = [&]() {
    return a.quietRun != 0 && (a.sinceEdge * a.spacing >= a.quietRun || (a.edgeGap + 1) * a.spacing >= a.quietRun ||
                               2 * a.sinceEdge > a.failLimit || 2 * a.edgeGap > a.failLimit ||
                               (a.lastGap + a.sinceEdge) * a.spacing >= a.quietRun);
  };
  const RectangleBorder inner = RectangleBorder::FromImage(image, 1);
  Line line = start;
  for (unsigned guard = 0; guard < 4 * (image.width + image.height) + 8; ++guard) {
    Point p, q;
    if (!Geometry::CalcCrossPoint(line, lineA, p) || !Geometry::CalcCrossPoint(line, lineB, q)) return false;
    LineSegment t;
    if (!Geometry::TrimLineSegment(LineSegment{p, q}, inner, t)) return frameEdge();
    const Vector u{t.end.x - t.start.x, t.end.y - t.start.y};
    const std::int64_t e1 = Geometry::CalcEuclideanDistance(u), e2 = Geometry::CalcEuclideanDistance(step);
    if (e1 * e2 == 0) return false;
    const std::int64_t cosine =
        ((static_cast<std::int64_t>(u.x) * step.x + static_cast<std::int64_t>(u.y) * step.y) * 65536) / (e1 * e2);
    if (cosine > 56754 || cosine < -56754) return false;
    Rectangle bounds;
    Geometry::CalcRectangle(p, q, bounds);
    if (!Geometry::IsIncluding(bounds, t)) return frameEdge();
    if (Geometry::CalcManhattanDistance(t) < 4) return frameEdge();
    Point centre;
    Geometry::CalcCenterPoint(t.start, t.end, centre);
    if (IsIncludedInSearchedRegions(*a.labelRegions, centre, a.direction)) return true;
    out = line;
    const unsigned length = static_cast<unsigned>(Geometry::CalcChebyshevDistance(t));
    line.Move(step);
    const bool ended = PlainEdgeSegment(a, image, t, border, 2 * length, step);
    if (a.quietRun != 0 && quietSeen && a.printCrossed) {
      out = quietEnd;
      const int k = static_cast<int>(a.quietRun / std::max(1u, a.spacing));
      a.printAt = Point{centre.x + k * step.x, centre.y + k * step.y};
      a.printMet = Geometry::IsIncluding(inner, a.printAt);
      return true;
    }
    const unsigned ground = a.quietRun + a.quietRun / 2;
    if (a.quietRun != 0 && !quietSeen && a.failCount * a.spacing >= ground && a.bareRun * a.spacing >= ground) {
      quietSeen = true;
      quietEnd = out;
    }
    if (ended) return true;
  }
  return false;
}

// Walks between two boundary lines (parallel, slanted or crossing, steps of every length and a zero
// step) against the walk that takes the step's length at every position: answers, the last line and
// the analysis state.
TEST(BarHeightDifferential, BetweenLinesAsTheFirstWalk) {
  std::mt19937 random(53);
  std::vector<Frame> frames = MeasureFrames();
  // Noise-free upright bars two and four pixels wide, every edge on the same side of a pixel pair: lines
  // laid along them an even step apart see either every edge or none with their own samples.
  Frame sharp{"sharp upright bars", std::vector<std::uint16_t>(kSize * kSize, 900)};
  for (unsigned x = 20, i = 0; x < 140; x += 2 * (1 + i % 2), ++i) {
    for (unsigned y = 20; y < 140 && i % 2 == 0; ++y) {
      for (unsigned u = x; u < x + 2 * (1 + i % 2) && u < 140; ++u) sharp.pixels[u + y * kSize] = 100;
    }
  }
  frames.push_back(std::move(sharp));
  for (Frame& f : frames) {
    const bool upright = f.name == "sharp upright bars";
    const GrayImage image{kSize, kSize, kSize, f.pixels.data(), nullptr};
    const RectangleBorder border = RectangleBorder::FromImage(image, 4);
    for (int trial = 0; trial < 300; ++trial) {
      Pair pair;
      pair.Seed(random);
      auto coordinate = [&] { return static_cast<int>(random() % kSize); };
      auto line = [&](const Point& p, const Vector& v) {
        Line l;
        LineSegment{p, {p.x + v.x, p.y + v.y}}.CalcLine(l);
        return l;
      };
      const Vector along = upright ? Vector{4, 0} : Vector{static_cast<int>(random() % 9) - 4, 4};
      const Vector slant{along.x + static_cast<int>(random() % 3) - 1, along.y};
      const Line lineA = line(Point{coordinate(), upright ? 10 + coordinate() % 20 : coordinate()}, along);
      const Line lineB = line(Point{coordinate(), upright ? 130 + coordinate() % 20 : coordinate()},
                              trial % 3 == 0 ? slant : along);
      const Vector stepVector = upright ? Vector{(random() % 2 == 0 ? 2 : -2) * static_cast<int>(1 + random() % 2), 0}
                                        : Vector{static_cast<int>(random() % 7) - 3, static_cast<int>(random() % 7) - 3};
      const Line start = line(upright ? Point{20 + static_cast<int>(random() % 120), 80} : Point{coordinate(), coordinate()},
                              Vector{along.y, -along.x});
      const Direction<4u> dir{upright && trial % 2 == 0 ? 8 : static_cast<int>(random() % 16)};
      const unsigned tol = 3 + random() % 5, limit = 1 + random() % 4;
      pair.fast.quietRun = pair.plain.quietRun = random() % 3 == 0 ? 0 : 1 + random() % 24;
      pair.fast.runLimit = pair.plain.runLimit = limit + random() % 8;
      pair.fast.barContrast = pair.plain.barContrast = random() % 2 == 0 ? 0 : static_cast<unsigned>(random() % 1024);
      Line outFast = start, outPlain = start;
      const bool a = pair.fast.Start(image, lineA, lineB, border, 0, start, stepVector, dir, tol, limit, outFast);
      const bool b = PlainBetweenLines(pair.plain, image, lineA, lineB, border, start, stepVector, dir, tol, limit,
                                       outPlain);
      const std::string where = f.name + " trial " + std::to_string(trial);
      ASSERT_EQ(a, b) << where;
      ASSERT_EQ(std::memcmp(&outFast, &outPlain, sizeof outFast), 0) << where;
      ASSERT_EQ(pair.fast.spacing, pair.plain.spacing) << where;
      ASSERT_EQ(pair.fast.sinceEdge, pair.plain.sinceEdge) << where;
      ASSERT_EQ(pair.fast.edgeGap, pair.plain.edgeGap) << where;
      ASSERT_EQ(pair.fast.tiltRun, pair.plain.tiltRun) << where;
      ASSERT_EQ(pair.fast.tiltFrom, pair.plain.tiltFrom) << where;
      ASSERT_EQ(pair.fast.tiltTo, pair.plain.tiltTo) << where;
      ASSERT_EQ(pair.fast.ownEdge, pair.plain.ownEdge) << where;
      ASSERT_EQ(pair.fast.bareRun, pair.plain.bareRun) << where;
      ASSERT_EQ(pair.fast.printMet, pair.plain.printMet) << where;
      if (pair.fast.printMet) {
        ASSERT_TRUE(pair.fast.printAt == pair.plain.printAt) << where;
      }
      pair.ExpectSame(where);
    }
  }
}

}  // namespace
}  // namespace bar_height_differential_test
}  // namespace DEC2DZarn
