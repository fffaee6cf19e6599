#include "engine/code_analysis_belt.h"

#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "support/scene.h"

namespace DEC2DZarn {
namespace code_analysis_belt_test {
namespace {

constexpr unsigned kStride = 100;
constexpr int S = static_cast<int>(kStride);

TEST(CyclePattern, Set) {
  struct Case {
    unsigned direction, length, multiple;
    std::int32_t steps[4];
    unsigned count;
  } cases[] = {
      {0, 10, 1, {1, 1, 1, 1}, 10},
      {1, 8, 1, {1, 1, 1, 1 - S}, 8},
      {2, 8, 2, {2 - S, 2 - S, 2 - S, 2 - S}, 4},
      {8, 8, 1, {-S, -S, -S, -S}, 8},
      {16, 4, 1, {-1, -1, -1, -1}, 4},
      {24, 4, 1, {S, S, S, S}, 4},
  };
  for (const Case& c : cases) {
    CyclePatternSegment<5u> p;
    p.Set(kStride, PtrPoint{nullptr}, c.direction, c.length, c.multiple);
    EXPECT_EQ(p.count, c.count) << c.direction;
    for (int j = 0; j < 4; ++j) EXPECT_EQ(p.steps[j], c.steps[j]) << c.direction << " step " << j;
  }
}

TEST(CyclePattern, VisitEachTakesTheWalksPositions) {
  // Every direction, length and multiple (counts 0 to 40, so every remainder of the four-step
  // rounds): the positions visited, in order, are those the plain walk visits.
  std::vector<std::uint16_t> pixels(kStride * kStride);
  const std::uint16_t* middle = pixels.data() + 50 * kStride + 50;
  int walks = 0;
  for (unsigned direction = 0; direction < 32; ++direction) {
    for (unsigned length = 0; length <= 40; ++length) {
      for (unsigned multiple = 1; multiple <= 4; ++multiple) {
        CyclePatternSegment<5u> p;
        p.Set(kStride, PtrPoint{const_cast<std::uint16_t*>(middle)}, direction, length, multiple);
        std::vector<std::ptrdiff_t> walked, visited;
        p.Walk(p.start.pixel, [&](std::uint16_t* q) {
          walked.push_back(q - middle);
          return false;
        });
        p.VisitEach(p.start.pixel, [&](const std::uint16_t* q) { visited.push_back(q - middle); });
        ASSERT_EQ(visited, walked) << direction << " " << length << " " << multiple;
        walks += walked.empty() ? 0 : 1;
      }
    }
  }
  EXPECT_GT(walks, 4000);
}

TEST(CodeAnalysisBelt, PointOrder) {
  EXPECT_EQ(CodeAnalysisBelt::Compare({0, 5}, {3, 5}), 3);
  EXPECT_EQ(CodeAnalysisBelt::Compare({3, 5}, {0, 5}), -3);
  EXPECT_EQ(CodeAnalysisBelt::Compare({0, 5}, {0, 2}), 3);
}

TEST(CodeAnalysisBelt, WalkStartsAtTheSecondStepAndSplitsDiagonals) {
  std::vector<std::uint16_t> pixels(kStride * kStride);
  CodeAnalysisBelt belt{};
  std::uint16_t* start = pixels.data() + 50 * kStride + 10;
  belt.along.Set(kStride, PtrPoint{start}, 1, 5, 1);
  std::vector<std::ptrdiff_t> visited;
  belt.Walk(kStride, [&](std::uint16_t* p) {
    visited.push_back(p - start);
    return false;
  });
  // Moves +1, +1, then 1 - S split as right (tested) and up, then +1.
  const std::vector<std::ptrdiff_t> want = {0, 1, 2, 3, 3 - S, 4 - S};
  EXPECT_EQ(visited, want);
}

struct Bars {
  std::vector<std::uint16_t> pixels;
  Bars(int period) : pixels(kStride * kStride) {
    for (int y = 0; y < S; ++y)
      for (int x = 0; x < S; ++x) pixels[x + y * S] = (x / period) % 2 == 0 ? 100 : 900;
  }
  GrayImage Image() { return GrayImage{kStride, kStride, kStride, pixels.data(), nullptr}; }
};

TEST(CodeDirectionAnalysis, FindsTheBarOrientation) {
  Bars bars(3);
  const GrayImage image = bars.Image();
  GradientSampling sampling{31, nullptr, 1};
  CodeDirectionAnalysis analysis(sampling);
  CodeDirectionElement storage[16];
  auto out = StackInterface<CodeDirectionElement>::Over(storage, 16);
  const PtrRectangle rect{image.At(20, 20), image.At(67, 20), image.At(67, 67)};
  ASSERT_TRUE(analysis.Start(image, rect, 2, out));
  ASSERT_GE(out.Count(), 1u);
  EXPECT_EQ(out[0].direction % 16, 8u);  // vertical bars
  EXPECT_EQ(analysis.histogram.secondCount, 0u);

  // A flat rectangle gives nothing.
  std::vector<std::uint16_t> flat(kStride * kStride, 500);
  const GrayImage plain{kStride, kStride, kStride, flat.data(), nullptr};
  out.Clear();
  EXPECT_FALSE(analysis.Start(plain, PtrRectangle{plain.At(20, 20), plain.At(51, 20), plain.At(51, 51)}, 2, out));
  EXPECT_EQ(out.Count(), 0u);
}

// Wide bars held close: a probe square inside one element holds no edge at all. It says nothing of a
// direction and leaves the series as it was (it ended it, and the series over a stacked DataBar's
// wide elements never gathered enough samples); a square with a few strong edges still ends it.
TEST(CodeDirectionAnalysis, ASquareWithoutEdgesLeavesTheSeries) {
  std::vector<std::uint16_t> pixels(kStride * kStride, 900);
  for (int y = 0; y < S; ++y)
    for (int x = 40; x < 75; ++x) pixels[x + y * S] = x == 40 ? 500 : 100;  // a wide bar
  pixels[88 + 60 * S] = pixels[89 + 60 * S] = 100;                           // a speck on the ground
  const GrayImage image{kStride, kStride, kStride, pixels.data(), nullptr};
  GradientSampling sampling{31, nullptr, 1};
  CodeDirectionAnalysis analysis(sampling);
  CodeDirectionElement storage[16];
  auto out = StackInterface<CodeDirectionElement>::Over(storage, 16);
  const auto square = [&](int x, int y, int size) {
    return PtrRectangle{image.At(x, y), image.At(x + size - 1, y), image.At(x + size - 1, y + size - 1)};
  };
  // Across the bar's edge: the series begins.
  EXPECT_FALSE(analysis.Start(image, square(26, 0, 24), 2, out));
  const unsigned pooled = analysis.histogram.secondCount;
  ASSERT_GT(pooled, 0u);
  ASSERT_LT(pooled, 192u);
  EXPECT_EQ(analysis.series, 1u);
  // Inside the bar: the series stands.
  EXPECT_FALSE(analysis.Start(image, square(46, 30, 24), 2, out));
  EXPECT_EQ(analysis.histogram.secondCount, pooled);
  EXPECT_EQ(analysis.series, 1u);
  // Across the edge again, lower: the series goes on until it holds enough for the bars' direction.
  bool analysed = false;
  for (int y = 24; y + 30 < S && !analysed; y += 6) analysed = analysis.Start(image, square(26, y, 24), 2, out);
  ASSERT_TRUE(analysed);
  ASSERT_GE(out.Count(), 1u);
  EXPECT_EQ(out[0].direction % 16, 8u);
  // A square with a speck: its edges are too few, and the series it began ends.
  out.Clear();
  EXPECT_FALSE(analysis.Start(image, square(26, 0, 24), 2, out));
  ASSERT_GT(analysis.histogram.secondCount, 0u);
  EXPECT_FALSE(analysis.Start(image, square(78, 50, 24), 2, out));
  EXPECT_EQ(analysis.histogram.secondCount, 0u);
}

// Perfectly sharp bars seen by probe rectangles: the samples are a pixel wide and two columns apart, so an
// edge between an odd and an even column shows in none of a row's samples (step 4), or in every second
// row's (step 2's checkerboard). A series of such rectangles down the bars still gathers enough edges for
// the analysis instead of being discarded rectangle by rectangle; rectangles of print as sharp (an edge
// every way) and of a flat ground stay as they were.
TEST(CodeDirectionAnalysis, SharpBarsGatherASeries) {
  struct Case {
    const char* name;
    unsigned step;
    int probe;          // width and height of the rectangles
    int barFrom, barTo;  // the dark columns [barFrom, barTo)
    bool analysed;
  } cases[] = {
      {"step 4, a bar with an edge of each parity", 4, 32, 41, 48, true},
      {"step 4, a bar whose edges the first samples miss", 4, 32, 41, 50, true},
      {"step 2, one edge in each rectangle", 2, 24, 41, 100, true},
      {"flat ground", 4, 32, 0, 0, false},
  };
  for (const Case& c : cases) {
    std::vector<std::uint16_t> pixels(kStride * kStride, 900);
    for (int y = 0; y < S; ++y)
      for (int x = c.barFrom; x < c.barTo; ++x) pixels[x + y * S] = 100;
    const GrayImage image{kStride, kStride, kStride, pixels.data(), nullptr};
    GradientSampling sampling{31, nullptr, 1};
    CodeDirectionAnalysis analysis(sampling);
    CodeDirectionElement storage[16];
    auto out = StackInterface<CodeDirectionElement>::Over(storage, 16);
    bool analysed = false;
    // Rectangles down the bars from x = 32, each a quarter of its height below the last.
    for (int y = 0; y + c.probe + 4 < S && !analysed; y += c.probe / 4) {
      const PtrRectangle rect{image.At(32, y), image.At(32 + c.probe - 1, y), image.At(32 + c.probe - 1, y + c.probe - 1)};
      analysed = analysis.Start(image, rect, c.step, out);
    }
    EXPECT_EQ(analysed, c.analysed) << c.name;
    if (analysed) {
      ASSERT_GE(out.Count(), 1u) << c.name;
      EXPECT_EQ(out[0].direction % 16, 8u) << c.name;
    }
  }
}

// The probe walk's fast form (lanes where the host has them) against the scalar walk: every bin, the
// largest magnitude and both counts, over random 10- and 16-bit frames, full-swing 16-bit frames, a QR
// scene and a bar frame, each step, thresholds around the magnitudes, and rectangles of every width up to
// a few lanes, inside and against the image's right and bottom borders.
TEST(CodeDirectionAnalysis, ProbeSamplesMatchTheScalarWalk) {
  struct Picture {
    unsigned width, height;
    std::vector<std::uint16_t> pixels;
  };
  std::vector<Picture> frames;
  std::mt19937 random(9);
  for (std::uint32_t range : {1024u, 65536u, 2u}) {
    Picture f{97, 61, std::vector<std::uint16_t>(97 * 61)};
    for (auto& p : f.pixels) p = static_cast<std::uint16_t>(range == 2 ? (random() % 2) * 65535 : random() % range);
    frames.push_back(f);
  }
  {
    testkit::SceneOptions o;
    o.symbology = BARCODE_QRCODE;
    o.data = "PROBE LANES 0123456789";
    o.module = 3;
    o.angle = 23;
    o.blur = 0.6;
    o.noise = 6;
    const testkit::Scene scene = testkit::RenderScene(o);
    ASSERT_TRUE(scene.ok) << scene.error;
    frames.push_back(Picture{static_cast<unsigned>(scene.frame.width), static_cast<unsigned>(scene.frame.height),
                           scene.frame.pixels});
  }
  {
    Bars bars(3);
    frames.push_back(Picture{kStride, kStride, bars.pixels});
  }
  std::uint64_t counted = 0;
  for (std::size_t n = 0; n < frames.size(); ++n) {
    Picture& f = frames[n];
    const GrayImage image{f.width, f.height, f.width, f.pixels.data(), nullptr};
    for (unsigned step : {2u, 4u, 6u, 8u, 12u}) {
      const unsigned spacing = step >> 2 > 1 ? step >> 2 : 1;
      const int w = static_cast<int>(f.width), h = static_cast<int>(f.height), s = static_cast<int>(spacing);
      for (std::uint32_t threshold : {0u, 31u, 400u, 0x80000000u}) {
        for (int width = 0; width <= 26; ++width) {
          // Inside, at the top left corner, and against the right and bottom borders (the sample reads
          // spacing pixels to the right and below).
          const Point corners[] = {{5, 7}, {0, 0}, {w - 1 - s - width, h - 1 - s - 13}, {w - 1 - s - width, 0}};
          for (const Point& c : corners) {
            const int height = c.y == 0 ? h - 1 - s : 13;
            const PtrRectangle rect{image.At(c.x, c.y), image.At(c.x + width, c.y),
                                    image.At(c.x + width, c.y + height)};
            EdgeDirectionHistogram fast{}, plain{};
            fast.largest = plain.largest = 300;
            fast.count = plain.count = 5;
            fast.secondCount = plain.secondCount = 7;
            fast.bins[3] = plain.bins[3] = 11;
            SampleProbeGradients(image, rect, step, GradientSampling{threshold, &fast, spacing});
            SampleProbeGradients(image, rect, step, GradientSampling{threshold, &plain, spacing}, true);
            const std::string at = "frame " + std::to_string(n) + " step " + std::to_string(step) + " threshold " +
                                   std::to_string(threshold) + " width " + std::to_string(width) + " at " +
                                   std::to_string(c.x) + "," + std::to_string(c.y);
            for (int k = 0; k < 16; ++k) ASSERT_EQ(fast.bins[k], plain.bins[k]) << at << " bin " << k;
            ASSERT_EQ(fast.largest, plain.largest) << at;
            ASSERT_EQ(fast.count, plain.count) << at;
            ASSERT_EQ(fast.secondCount, plain.secondCount) << at;
            counted += plain.count - 5;
          }
        }
      }
    }
  }
  EXPECT_GT(counted, 100000u);
}

// The belt up from start along vertical bars, its sections 16 pixels across them.
CodeAnalysisBelt BeltUp(const GrayImage& image, const Point& start, unsigned alongStep) {
  CodeAnalysisBelt front{}, back{};
  EXPECT_TRUE(CodeAnalysisBelt::CreateFrontAndBackBelt(image, start, PtrPoint{image.At(start.x, start.y)}, 16,
                                                       Direction<4u>{8}, alongStep, Direction<4u>{0}, 1,
                                                       RectangleBorder::FromImage(image, 2), front, back));
  return front;
}

TEST(DirectionBarSearcher, BeltAcrossBarsYieldsOneCandidate) {
  Bars bars(3);
  const GrayImage image = bars.Image();
  GradientSampling sampling{31, nullptr, 1};
  DirectionBarSearcher searcher(sampling);
  CodeAnalysisBelt front{}, back{};
  const RectangleBorder border = RectangleBorder::FromImage(image, 2);
  // Walk along the bars (up), cross sections run across them.
  ASSERT_TRUE(CodeAnalysisBelt::CreateFrontAndBackBelt(image, Point{50, 50}, PtrPoint{image.At(50, 50)}, 16,
                                                       Direction<4u>{8}, 2, Direction<4u>{0}, 1, border, front,
                                                       back));
  PtrPointWithBarLength storage[8];
  auto candidates = StackInterface<PtrPointWithBarLength>::Over(storage, 8);
  EXPECT_TRUE(searcher.Start(image, front, Direction<4u>{8}, 3, 0, 4, candidates));
  ASSERT_EQ(candidates.Count(), 1u);
  EXPECT_GE(candidates[0].barLength, 4u);
}

// A run longer than the run storage is closed when the storage is full and a new one begins.
TEST(DirectionBarSearcher, LongRunsStayBounded) {
  const unsigned width = 40, height = 1400;
  std::vector<std::uint16_t> pixels(width * height);
  for (unsigned y = 0; y < height; ++y)
    for (unsigned x = 0; x < width; ++x) pixels[x + y * width] = (x / 3) % 2 == 0 ? 100 : 900;
  const GrayImage image{width, height, width, pixels.data(), nullptr};
  GradientSampling sampling{31, nullptr, 1};
  DirectionBarSearcher searcher(sampling);
  const CodeAnalysisBelt front = BeltUp(image, Point{20, 1395}, 1);
  ASSERT_GT(front.along.count, DirectionBarSearcher::kRunCapacity);
  PtrPointWithBarLength storage[8];
  auto candidates = StackInterface<PtrPointWithBarLength>::Over(storage, 8);
  searcher.Start(image, front, Direction<4u>{8}, 3, 0, 4, candidates);
  ASSERT_EQ(candidates.Count(), 2u);
  EXPECT_EQ(candidates[0].barLength, DirectionBarSearcher::kRunCapacity);
  EXPECT_EQ(candidates[0].barLength + candidates[1].barLength, front.along.count);
}

// Vertical bars in rows [top, bottom] with some rows flat grey (no bars), walked up from row 68 two
// rows a section: the section at an even row y samples rows y and y + 1. Bridging keeps a run open
// over one section without bars, not over two, and a bridged section does not count towards the
// least run.
TEST(DirectionBarSearcher, BridgingPassesOverOneSectionWithoutBars) {
  const struct {
    int top, bottom;
    std::vector<int> flat;
    unsigned minRun;
    bool bridge;
    std::vector<unsigned> lengths;  // the candidates' bar lengths
  } cases[] = {
      {10, 69, {}, 4, false, {30}},
      {10, 69, {}, 4, true, {30}},
      {10, 69, {47}, 4, false, {11, 18}},          // section 46 fails
      {10, 69, {47}, 4, true, {30}},
      {10, 69, {45, 46, 47}, 4, true, {11, 17}},   // sections 44 and 46 fail
      {61, 69, {65}, 4, true, {}},                 // 68, 66 pass, 64 fails, 62 passes, 60 fails
      {61, 69, {65}, 3, true, {4}},
      {61, 69, {65}, 3, false, {}},
  };
  for (const auto& c : cases) {
    std::vector<std::uint16_t> pixels(kStride * kStride, 500);
    for (int y = c.top; y <= c.bottom; ++y) {
      bool flat = false;
      for (int f : c.flat) flat |= f == y;
      if (flat) continue;
      for (int x = 0; x < S; ++x) pixels[x + y * S] = (x / 3) % 2 == 0 ? 100 : 900;
    }
    const GrayImage image{kStride, kStride, kStride, pixels.data(), nullptr};
    GradientSampling sampling{31, nullptr, 1};
    DirectionBarSearcher searcher(sampling);
    const CodeAnalysisBelt front = BeltUp(image, Point{50, 68}, 2);
    PtrPointWithBarLength storage[8];
    auto candidates = StackInterface<PtrPointWithBarLength>::Over(storage, 8);
    searcher.Start(image, front, Direction<4u>{8}, 3, 0, c.minRun, candidates, c.bridge);
    SCOPED_TRACE(testing::Message() << "bars " << c.top << "-" << c.bottom << " flat " << c.flat.size()
                                    << " minRun " << c.minRun << " bridge " << c.bridge);
    ASSERT_EQ(candidates.Count(), c.lengths.size());
    for (unsigned i = 0; i < candidates.Count(); ++i) EXPECT_EQ(candidates[i].barLength, c.lengths[i]);
  }
}

TEST(DirectionBarSearcher, CentreLineWalkOfADegenerateRegion) {
  Bars bars(3);
  const GrayImage image = bars.Image();
  GradientSampling sampling{31, nullptr, 1};
  DirectionBarSearcher searcher(sampling);
  PtrPointWithBarLength storage[8];
  auto candidates = StackInterface<PtrPointWithBarLength>::Over(storage, 8);
  // The middles of sides 3-0 and 1-2 coincide: no band to walk.
  const Region flat{{{50, 40}, {50, 40}, {50, 60}, {50, 60}}};
  EXPECT_FALSE(searcher.Start(image, RegionBorder::FromRegion(flat), Point{50, 50}, Direction<4u>{8}, 3, 2, 4,
                              candidates));
  const Region wide{{{20, 30}, {80, 30}, {80, 70}, {20, 70}}};
  EXPECT_TRUE(searcher.Start(image, RegionBorder::FromRegion(wide), Point{50, 50}, Direction<4u>{8}, 3, 2, 4,
                             candidates));
  EXPECT_EQ(candidates.Count(), 1u);
}

}  // namespace
}  // namespace code_analysis_belt_test
}  // namespace DEC2DZarn
