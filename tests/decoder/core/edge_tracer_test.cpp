#include "core/edge_tracer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <random>
#include <vector>

#include "core/pixel_walk.h"
#include "scene_image.h"
#include "canvas.h"
#include "support/alloc_counter.h"

namespace DEC2DZarn {
namespace edge_tracer_test {
namespace {

using coretest::Canvas;

void ExpectSameCalculator(const ThresholdCalculator& a, const ThresholdCalculator& b, const char* what) {
  EXPECT_EQ(a.origin.pixel, b.origin.pixel) << what;
  EXPECT_EQ(a.total, b.total) << what;
  EXPECT_EQ(a.flat, b.flat) << what;
  EXPECT_EQ(a.threshold, b.threshold) << what;
}

TEST(ThresholdCalculatorTest, WindowWithoutGradientIsFlatAndItsTracerInvalid) {
  Canvas c(64, 64, 500);
  ThresholdCalculator calc;
  EXPECT_TRUE(calc.Initialize(c.image, Point{32, 32}, ThresholdCalculator::kWeightedMean, 2));
  EXPECT_EQ(calc.threshold, 0);
  EXPECT_EQ(calc.total, 0u);
  EdgeTracer tracer;
  tracer.Place(c.image, 32, 32, 2, ThresholdCalculator::kWeightedMean);
  EXPECT_TRUE(tracer.invalid);
}

TEST(ThresholdCalculatorTest, OneCellAboveTheContrastFloorGivesItsMidLevel) {
  // A 3 x 3 patch on the partner of the window's bottom-right sample point only: one cell pairs
  // 500 with the patch; strength 63 is no gradient, 64 gives weight 16 and the contrast sum 16.
  // Beyond 10 bits the weight wraps: strength 1036 weighs 3, a flat window whatever its mean
  // level says, and 1088 weighs 16 again with the mid level wrapped to (2088 >> 3) & 255 = 5.
  struct Case {
    int patch;
    bool flat;
    unsigned threshold;
    unsigned contrast;
  };
  for (const Case& k : {Case{563, true, 0, 0}, Case{564, false, ((500 + 564) >> 3) * 4u, 16},
                        Case{1536, true, 0, 3}, Case{1588, false, 5 * 4u, 16}}) {
    Canvas c(64, 64, 500);
    const Point centre{30, 30};
    c.Fill(centre.x + 9, centre.y + 5, centre.x + 11, centre.y + 7, k.patch);
    ThresholdCalculator calc;
    EXPECT_EQ(calc.Initialize(c.image, centre, ThresholdCalculator::kWeightedMean, 2), k.flat) << k.patch;
    EXPECT_EQ(calc.threshold, k.threshold) << k.patch;
    EXPECT_EQ(calc.total >> 32, k.contrast) << k.patch;
  }
}

TEST(EdgeTracerTest, MovesSlideOrCopyTheWindowsByColumnParity) {
  Canvas c(96, 96, 300);
  c.Fill(40, 0, 95, 95, 700);
  EdgeTracer t;
  t.Place(c.image, 34, 30, 2, ThresholdCalculator::kNoiseReduction);  // x = 34, an odd multiple of 2
  const std::uint16_t* origin1 = t.calculator[1].origin.pixel;
  t.MoveRight(c.image);  // x = 36, even: calculators 1 and 3 slide by 4
  EXPECT_EQ(t.x, 36);
  EXPECT_EQ(t.calculator[1].origin.pixel, origin1 + 4);
  EXPECT_EQ(t.calculator[3].origin.pixel - t.calculator[2].origin.pixel, 4);
  t.MoveRight(c.image);  // x = 38, odd: 0 := 1 and 2 := 3
  ExpectSameCalculator(t.calculator[0], t.calculator[1], "0 copies 1");
  ExpectSameCalculator(t.calculator[2], t.calculator[3], "2 copies 3");
  EXPECT_EQ(t.pixel.pixel, c.image.At(38, 30));
}

// Line measures in lanes and one pick at a time against each point measured alone, at every line
// position whose reads fit the image (its four borders included), every step and pick type.
void ExpectLinesMeasureAsTheirPoints(const GrayImage& image, const char* what) {
  const int w = static_cast<int>(image.width), h = static_cast<int>(image.height);
  const std::ptrdiff_t r = static_cast<std::ptrdiff_t>(image.stride);
  for (int s = 1; s <= 6; ++s) {
    for (int type : {ThresholdCalculator::kNoiseReduction, ThresholdCalculator::kWeightedMean,
                     ThresholdCalculator::kBlackBold}) {
      const auto t = static_cast<ThresholdCalculator::PickType>(type);
      for (bool vertical : {false, true}) {
        // Picks read one pixel around each point; the points span 8s along and 2s across.
        const int spanX = vertical ? 2 * s : 8 * s, spanY = vertical ? 8 * s : 2 * s;
        const std::ptrdiff_t gap = 2 * s * (vertical ? r : 1);
        for (int y = 1; y + spanY + 1 < h; ++y) {
          for (int x = 1; x + spanX + 1 < w; ++x) {
            const std::uint16_t* q = image.At(x, y);
            std::uint32_t lanes[4], portable[4];
            ThresholdCalculator::LineMeasures(image, q, t, s, vertical, false, lanes);
            ThresholdCalculator::LineMeasures(image, q, t, s, vertical, true, portable);
            for (int k = 0; k < 4; ++k) {
              const std::uint64_t alone = ThresholdCalculator::Measure(image, q + k * gap, t, s);
              ASSERT_EQ(ThresholdCalculator::FromCode(lanes[k]), alone)
                  << what << " lanes at " << x << "," << y << " point " << k << " step " << s << " type " << type
                  << (vertical ? " down" : " across");
              ASSERT_EQ(ThresholdCalculator::FromCode(portable[k]), alone)
                  << what << " portable at " << x << "," << y << " point " << k << " step " << s;
              ASSERT_EQ(lanes[k], portable[k]) << what << " codes at " << x << "," << y << " step " << s;
            }
          }
        }
      }
    }
  }
}

// Random frames (10 and 16 bits, edges, flats and speckles) and scenes, for the measure checks.
template <typename Check>
void OverMeasureImages(Check check) {
  std::mt19937 random(909);
  struct Case {
    unsigned maxLevel;
    unsigned block;  // random levels held over blocks of this size: edges, flats and speckles
    unsigned noise;
  };
  constexpr Case kCases[] = {{1023, 1, 0}, {1023, 3, 40}, {1023, 7, 0}, {65535, 1, 0}, {65535, 4, 3000},
                             {65535, 9, 0}, {70, 2, 10}};
  for (const Case& k : kCases) {
    const unsigned w = 70 + random() % 9, h = 60 + random() % 7;
    std::vector<std::uint16_t> levels((w / k.block + 1) * (h / k.block + 1)), pixels(w * h);
    for (auto& l : levels) l = static_cast<std::uint16_t>(random() % (k.maxLevel + 1));
    for (unsigned y = 0; y < h; ++y) {
      for (unsigned x = 0; x < w; ++x) {
        int v = levels[(y / k.block) * (w / k.block + 1) + x / k.block];
        if (k.noise != 0) v += static_cast<int>(random() % (2 * k.noise + 1)) - static_cast<int>(k.noise);
        pixels[y * w + x] = static_cast<std::uint16_t>(std::min(std::max(v, 0), static_cast<int>(k.maxLevel)));
      }
    }
    const GrayImage image{w, h, w, pixels.data(), nullptr};
    check(image, "random");
  }
  // Scenes, as 10-bit frames and scaled to 16 bits; cut to a corner of the symbol to keep the walk short.
  for (int symbology : {BARCODE_QRCODE, BARCODE_DATAMATRIX}) {
    testkit::SceneOptions o;
    o.symbology = symbology;
    o.data = "lanes";
    o.module = 3;
    o.angle = 11;
    o.blur = 0.7;
    o.noise = 6;
    o.frame_width = 96;
    o.frame_height = 80;
    o.centre_x = 40;
    o.centre_y = 36;
    o.quiet_zone = 2;
    testkit::Scene scene = testkit::RenderScene(o);
    ASSERT_TRUE(scene.ok) << scene.error;
    GrayImage image = coretest::View(scene.frame);
    check(image, "scene");
    for (auto& v : scene.frame.pixels) v = static_cast<std::uint16_t>(v * 64u + v % 64u);
    check(image, "scene at 16 bits");
  }
}

TEST(ThresholdCalculatorTest, LineMeasuresEqualTheirPointsMeasuredAlone) {
  OverMeasureImages(ExpectLinesMeasureAsTheirPoints);
}

// One or two points of a line measured together, in lanes and one pick at a time, against each
// point measured alone: every pair of a line's points (a point with itself included), both
// directions, every position whose reads fit the image (its borders included), every step and type.
void ExpectPairsMeasureAsTheirPoints(const GrayImage& image, const char* what) {
  const int w = static_cast<int>(image.width), h = static_cast<int>(image.height);
  const std::ptrdiff_t r = static_cast<std::ptrdiff_t>(image.stride);
  for (int s = 1; s <= 6; ++s) {
    for (int type : {ThresholdCalculator::kNoiseReduction, ThresholdCalculator::kWeightedMean,
                     ThresholdCalculator::kBlackBold}) {
      const auto t = static_cast<ThresholdCalculator::PickType>(type);
      for (bool vertical : {false, true}) {
        for (int k = 0; k < 4; ++k) {
          // Picks read one pixel around each point; a point spans 2s across and down, b lies k points on.
          const int spanX = 2 * s + (vertical ? 0 : 2 * s * k), spanY = 2 * s + (vertical ? 2 * s * k : 0);
          for (int y = 1; y + spanY + 1 < h; ++y) {
            for (int x = 1; x + spanX + 1 < w; ++x) {
              const std::uint16_t* a = image.At(x, y);
              const std::uint16_t* b = a + 2 * s * k * (vertical ? r : 1);
              std::uint32_t lanes[2], portable[2];
              ThresholdCalculator::PairMeasures(image, a, b, t, s, false, lanes);
              ThresholdCalculator::PairMeasures(image, a, b, t, s, true, portable);
              const std::uint64_t alone[2] = {ThresholdCalculator::Measure(image, a, t, s),
                                              ThresholdCalculator::Measure(image, b, t, s)};
              for (int i = 0; i < 2; ++i) {
                ASSERT_EQ(ThresholdCalculator::FromCode(lanes[i]), alone[i])
                    << what << " lanes at " << x << "," << y << " point " << i << " of " << k << " step " << s
                    << " type " << type << (vertical ? " down" : " across");
                ASSERT_EQ(lanes[i], portable[i]) << what << " codes at " << x << "," << y << " step " << s;
              }
            }
          }
        }
      }
    }
  }
}

TEST(ThresholdCalculatorTest, PairMeasuresEqualTheirPointsMeasuredAlone) {
  OverMeasureImages(ExpectPairsMeasureAsTheirPoints);
}

// A window whose lines find any pattern of their measures already known (one bit per point of the
// line) measures the rest as a window without a map does, and leaves each of them known.
TEST(ThresholdCalculatorTest, WindowsOverEveryPatternOfKnownMeasuresEqualFreshOnes) {
  static MeasureMap map;  // large: kept off the stack
  std::mt19937 random(4242);
  for (unsigned maxLevel : {1023u, 65535u}) {
    const unsigned w = 112, h = 104;
    std::vector<std::uint16_t> pixels(w * h);
    for (auto& v : pixels) v = static_cast<std::uint16_t>(random() % (maxLevel + 1));
    const GrayImage image{w, h, w, pixels.data(), nullptr};
    const std::ptrdiff_t r = static_cast<std::ptrdiff_t>(image.stride);
    for (int s = 1; s <= 4; ++s) {
      for (int type : {ThresholdCalculator::kNoiseReduction, ThresholdCalculator::kWeightedMean,
                       ThresholdCalculator::kBlackBold}) {
        const auto t = static_cast<ThresholdCalculator::PickType>(type);
        auto code = [&](int c, int row) {
          const std::uint16_t* p = image.At(2 * s * c, 2 * s * row);
          return ThresholdCalculator::PairCode(ThresholdCalculator::Pick(image, p, t),
                                               ThresholdCalculator::Pick(image, p + 2 * s, t),
                                               ThresholdCalculator::Pick(image, p + 2 * s * r, t));
        };
        for (unsigned mask = 0; mask < 16; ++mask) {
          map.Forget();
          map.Bind(image, s, t);
          const int c0 = 1 + static_cast<int>(mask % 3), r0 = 1 + static_cast<int>(mask % 2);
          // Rows of the window and the row entering below: point i of a line known by bit i;
          // the column entering on the right: point j by bit j.
          for (int j = 0; j < 5; ++j) {
            for (int i = 0; i < 4; ++i) {
              if ((mask >> i) & 1u) map.Keep(map.Index(c0 + i + (j == 4), r0 + j), code(c0 + i + (j == 4), r0 + j));
            }
          }
          for (int j = 0; j < 4; ++j) {
            if ((mask >> j) & 1u) map.Keep(map.Index(c0 + 4, r0 + j), code(c0 + 4, r0 + j));
          }
          const Point centre{2 * s * c0 + 3 * s, 2 * s * r0 + 3 * s};
          ThresholdCalculator shared, fresh;
          shared.Initialize(image, centre, t, static_cast<unsigned>(s), &map);
          fresh.Initialize(image, centre, t, static_cast<unsigned>(s));
          ASSERT_EQ(shared.map, &map);
          auto same = [&](const char* what) {
            for (int j = 0; j < 4; ++j) {
              for (int i = 0; i < 4; ++i) ASSERT_EQ(shared.Cell(j, i), fresh.Cell(j, i)) << what << " " << j << "," << i;
            }
            ExpectSameCalculator(shared, fresh, what);
          };
          SCOPED_TRACE(::testing::Message() << "mask " << mask << " step " << s << " type " << type << " max " << maxLevel);
          same("placed");
          shared.MoveRight(image);
          fresh.MoveRight(image);
          same("moved right");
          shared.MoveDowner(image);
          fresh.MoveDowner(image);
          same("moved down");
          for (int j = 0; j < 5; ++j) {
            for (int i = 0; i < 5; ++i) {
              const std::uint32_t entry = map.Entry(map.Index(c0 + i, r0 + j));
              if (i == 0 && j == 4) continue;  // the one point no line reached
              ASSERT_TRUE(map.Known(entry)) << i << "," << j;
              ASSERT_EQ(MeasureMap::Code(entry), code(c0 + i, r0 + j)) << i << "," << j;
            }
          }
        }
      }
    }
  }
}

TEST(EdgeTracerTest, IncrementalWindowsEqualFreshOnesAfter500RandomMoves) {
  testkit::SceneOptions o;
  o.symbology = BARCODE_QRCODE;
  o.data = "incremental thresholds";
  o.module = 5;
  o.angle = 17;
  o.blur = 0.9;
  o.noise = 8;
  o.gradient = 0.5;
  testkit::Scene s = testkit::RenderScene(o);
  ASSERT_TRUE(s.ok) << s.error;
  GrayImage image = coretest::View(s.frame);
  struct Case {
    int step;
    ThresholdCalculator::PickType type;
  };
  for (const Case& k : {Case{2, ThresholdCalculator::kWeightedMean}, Case{2, ThresholdCalculator::kBlackBold},
                        Case{3, ThresholdCalculator::kNoiseReduction}, Case{4, ThresholdCalculator::kWeightedMean}}) {
    std::mt19937 random(static_cast<unsigned>(k.step * 10 + k.type));
    const int margin = 10 * k.step;
    EdgeTracer moved;
    moved.Place(image, 320, 240, k.step, k.type);
    int edges = 0;
    {
      testkit::AllocationCounter counter;
      for (int i = 0; i < 500; ++i) {
        switch (random() % 4) {
          case 0:
            if (moved.x + k.step < static_cast<int>(image.width) - margin) moved.MoveRight(image);
            break;
          case 1:
            if (moved.x - k.step > margin) moved.MoveLeft(image);
            break;
          case 2:
            if (moved.y + k.step < static_cast<int>(image.height) - margin) moved.MoveDown(image);
            break;
          default:
            if (moved.y - k.step > margin) moved.MoveUp(image);
            break;
        }
        if (moved.pattern != 0 && moved.pattern != 15) ++edges;
      }
      EXPECT_EQ(counter.Count(), 0u);
    }
    EXPECT_GT(edges, 0) << "the walk should meet the symbol";
    EdgeTracer fresh;
    fresh.Place(image, moved.x, moved.y, k.step, k.type);
    for (int i = 0; i < 4; ++i) ExpectSameCalculator(moved.calculator[i], fresh.calculator[i], "calculator");
    EXPECT_EQ(moved.pattern, fresh.pattern);
    EXPECT_EQ(moved.invalid, fresh.invalid);
  }
}

TEST(DiagonalWalkTest, CrossesFlatGroundWithoutATracerAndPlacesTheOneWalkedThereElsewhere) {
  // Diagonals across a camera scene: on the background the walk holds no tracer and
  // every window a fresh tracer would place there is flat; near the symbol its tracer is that one.
  testkit::SceneOptions o;
  o.symbology = BARCODE_QRCODE;
  o.data = "diagonal walk";
  o.module = 4;
  o.angle = 11;
  o.blur = 0.8;
  o.noise = 6;
  testkit::Scene s = testkit::RenderScene(o);
  ASSERT_TRUE(s.ok) << s.error;
  GrayImage image = coretest::View(s.frame);
  static MeasureMap map;  // large: kept off the stack
  map.Forget();
  int quiet = 0, placed = 0;
  EdgeTracer tracer;
  for (int offset : {-30, 0, 30}) {
    for (int dy : {1, -1}) {
      // Through the middle of the frame, where the symbol is.
      DiagonalWalk walk;
      walk.Start(image, 120, 240 + offset - 200 * dy, 1, ThresholdCalculator::kNoiseReduction, map, tracer);
      testkit::AllocationCounter counter;
      for (int i = 0; i < 400 && walk.Y() > 20 && walk.Y() < static_cast<int>(image.height) - 20; ++i) {
        EdgeTracer fresh;
        fresh.Place(image, walk.X(), walk.Y(), 1, ThresholdCalculator::kNoiseReduction);
        if (walk.Quiet()) {
          ++quiet;
          for (const ThresholdCalculator& c : fresh.calculator) ASSERT_TRUE(c.flat) << walk.X() << "," << walk.Y();
        } else {
          ++placed;
          const EdgeTracer& t = walk.Tracer();
          for (int c = 0; c < 4; ++c) ExpectSameCalculator(t.calculator[c], fresh.calculator[c], "placed window");
          EXPECT_EQ(t.pattern, fresh.pattern);
          EXPECT_EQ(t.invalid, fresh.invalid);
        }
        walk.Advance(1, dy);
      }
      EXPECT_EQ(counter.Count(), 0u);
    }
  }
  EXPECT_GT(quiet, 100);
  EXPECT_GT(placed, 100);
}

TEST(EdgeTracerTest, EdgePointInterpolatesTheCellSides) {
  Canvas c(16, 16, 100);
  EdgeTracer t;
  t.x = 4;
  t.y = 6;
  t.step = 2;
  t.oddX = false;  // 4 / 2
  t.oddY = true;   // 6 / 2
  t.pickType = ThresholdCalculator::kNoiseReduction;  // corners read raw
  t.pixel.pixel = c.image.At(4, 6);
  for (ThresholdCalculator& calc : t.calculator) calc.threshold = 100;
  Point p{0, 0};
  // All corners on one side: no edge.
  c.Fill(4, 6, 6, 8, 150);
  EXPECT_FALSE(t.CalcEdgePoint(c.image, 8, p));
  // tl = -1, tr = bl = br = +1: crossings at 127/256 on the top and the left side.
  *c.image.At(4, 6) = 99;
  c.Fill(6, 6, 6, 6, 101);
  c.Fill(4, 8, 6, 8, 101);
  ASSERT_TRUE(t.CalcEdgePoint(c.image, 8, p));
  EXPECT_EQ(p.x, (4 << 8) + 63);
  EXPECT_EQ(p.y, (6 << 8) + 63);
  t.SetEdgePattern(c.image);
  EXPECT_EQ(t.pattern, 4 | 2 | 1);
}

TEST(PointAndEdgePatternTest, ComparesRowsThenColumns) {
  const PointAndEdgePattern a{{5, 3}, 0}, b{{2, 3}, 0}, c{{0, 7}, 0};
  EXPECT_EQ(PointAndEdgePattern::ComparePoint(&a, &b), -3);
  EXPECT_EQ(PointAndEdgePattern::ComparePoint(&a, &c), 4);
}

struct Recorder : AbstractEdgeTracerSubroutine {
  int Start(const GrayImage&, bool rising, const EdgeTracer& tracer) const override {
    calls.push_back(Call{rising, tracer.x, tracer.y, tracer.pattern});
    return stopAt != 0 && static_cast<int>(calls.size()) == stopAt ? 7 : 0;
  }
  struct Call {
    bool rising;
    int x, y;
    int pattern;
  };
  mutable std::vector<Call> calls;
  int stopAt = 0;
};

TEST(EdgeSearcherTest, ReportsCrossingsOfTheWalkWithTheirPolarity) {
  // Dark, then a light band from x = 40 to 59, then dark again.
  Canvas c(100, 60, 200);
  c.Fill(40, 0, 59, 59, 800);
  EdgeSearcher searcher;
  Recorder recorder;
  recorder.calls.reserve(16);
  {
    testkit::AllocationCounter counter;
    EXPECT_EQ(searcher.Start(c.image, LineSegment{{10, 30}, {90, 30}}, recorder, 2), 0);
    EXPECT_EQ(counter.Count(), 0u);
  }
  ASSERT_EQ(recorder.calls.size(), 2u);
  EXPECT_TRUE(recorder.calls[0].rising);
  EXPECT_EQ(recorder.calls[0].x, 38);
  EXPECT_FALSE(recorder.calls[1].rising);
  EXPECT_EQ(recorder.calls[1].x, 58);
  // The other way round the polarities swap.
  recorder.calls.clear();
  EXPECT_EQ(searcher.Start(c.image, LineSegment{{90, 30}, {10, 30}}, recorder, 2), 0);
  ASSERT_EQ(recorder.calls.size(), 2u);
  EXPECT_TRUE(recorder.calls[0].rising);
  EXPECT_FALSE(recorder.calls[1].rising);
  // A nonzero answer ends the search.
  recorder.calls.clear();
  recorder.stopAt = 1;
  EXPECT_EQ(searcher.Start(c.image, LineSegment{{10, 30}, {90, 30}}, recorder, 2), 1);
  EXPECT_EQ(recorder.calls.size(), 1u);
}

TEST(EdgeSearcherTest, SlantedWalkStepsOneCellAtATime) {
  Canvas c(100, 90, 200);
  c.Fill(40, 0, 59, 89, 800);
  EdgeSearcher searcher;
  Recorder recorder;
  recorder.calls.reserve(16);
  EXPECT_EQ(searcher.Start(c.image, LineSegment{{12, 14}, {88, 70}}, recorder, 2), 0);
  ASSERT_EQ(recorder.calls.size(), 2u);
  EXPECT_TRUE(recorder.calls[0].rising);
  EXPECT_EQ(recorder.calls[0].x, 38);
  EXPECT_FALSE(recorder.calls[1].rising);
  EXPECT_EQ(recorder.calls[1].x, 58);
  // The walk ends near the segment's end, on the grid of the step.
  EXPECT_LE(std::abs(searcher.tracer.x - 88), 2);
  EXPECT_LE(std::abs(searcher.tracer.y - 70), 2);
}

TEST(EdgeSearcherTest, WalkAlongAnEdgeReportsNothing) {
  // Light below y = 40: moving right with the cell astride the edge keeps pattern 3. The walks
  // keep the windows (up to 8 steps around the cell) inside the image.
  Canvas c(100, 80, 200);
  c.Fill(0, 40, 99, 79, 800);
  EdgeSearcher searcher;
  Recorder recorder;
  EXPECT_EQ(searcher.Start(c.image, LineSegment{{12, 38}, {88, 38}}, recorder, 2), 0);
  EXPECT_EQ(searcher.tracer.pattern, 3);
  EXPECT_TRUE(recorder.calls.empty());
  // Walking down across it reports one rising crossing.
  EXPECT_EQ(searcher.Start(c.image, LineSegment{{50, 12}, {50, 60}}, recorder, 2), 0);
  ASSERT_EQ(recorder.calls.size(), 1u);
  EXPECT_TRUE(recorder.calls[0].rising);
  EXPECT_EQ(recorder.calls[0].y, 38);
}

}  // namespace
}  // namespace edge_tracer_test
}  // namespace DEC2DZarn
