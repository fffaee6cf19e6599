#include "ocr/search_line.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "search_fixture.h"
#include "support/scene.h"

namespace DEC2DZarn {
namespace search_line_test {
namespace {

using searchtest::ImageOf;
using searchtest::SeedOn;
using searchtest::Text;
using searchtest::Work;

// The tracer moves by pattern, written out as the reader's contour rules give them: after a move
// down, left, up, right, and fresh in either sense ('x': the tracer ends).
TEST(SearchLineTest, MovesByPatternAndDirection) {
  const char* rows[16] = {"------", "RDRRRD", "DDLDDL", "RLRRRL", "RUUUUR", "DUUUUD", "RULDxx", "LUUUUL",
                          "LLLULU", "LDRUxx", "DDUDDU", "RURRRU", "LLLRLR", "LLLDLD", "DDRDDR", "------"};
  for (unsigned pattern = 0; pattern < 16; ++pattern) {
    for (unsigned d = 0; d < 6; ++d) {
      const char c = rows[pattern][d];
      const int expected = c == 'D'   ? SearchLine::kDown
                           : c == 'L' ? SearchLine::kLeft
                           : c == 'U' ? SearchLine::kUp
                           : c == 'R' ? SearchLine::kRight
                           : c == 'x' ? SearchLine::kEnd
                                      : SearchLine::kNone;
      EXPECT_EQ(SearchLine::NextMove(pattern, d), expected) << pattern << " " << d;
    }
  }
  EXPECT_EQ(SearchLine::NextMove(16, 0), SearchLine::kNone);
  EXPECT_EQ(SearchLine::NextMove(3, 6), SearchLine::kNone);
}

double AngleOf(const Line& l) { return std::atan2(-static_cast<double>(l.a), static_cast<double>(l.b)) * 180 / M_PI; }

// The line through the middle of rendered text: its slant within half a degree and the height of
// the capitals within a tenth, at the angles the search accepts.
TEST(SearchLineTest, FitsTheLineThroughRenderedText) {
  const SearchLine::Reach reach{150, 100, 100, false, false};
  for (double angle : {0.0, 3.0, -5.0}) {
    for (double height : {20.0, 30.0}) {
      testkit::TextScene s = Text("HE2024TAX81", angle, height);
      ASSERT_TRUE(s.ok) << s.error;
      Work w;
      EdgeTracer seed;
      ASSERT_TRUE(SeedOn(s, 3, seed));
      GrayImage image = ImageOf(s.frame);
      w.line->Begin(seed, w.active);
      SearchLine::Result r{};
      ASSERT_TRUE(w.line->Search(image, false, seed, reach, w.active, r)) << angle;
      double measured = AngleOf(r.line);
      if (measured > 90) measured -= 180;
      if (measured < -90) measured += 180;
      EXPECT_NEAR(measured, angle, 0.5) << angle << " " << height;
      EXPECT_NEAR(r.height / 256.0, height, height / 10) << angle << " " << height;
      // The line runs through the middle of the seed's character.
      const auto& box = s.corners[3];
      const double cx = (box[0].x + box[1].x + box[2].x + box[3].x) / 4, cy = (box[0].y + box[1].y + box[2].y + box[3].y) / 4;
      const double v = (static_cast<double>(r.line.a) * cx * 256 + static_cast<double>(r.line.b) * cy * 256 + r.line.c) /
                       std::hypot(r.line.a, r.line.b) / 256;
      EXPECT_LT(std::fabs(v), height / 5) << angle << " " << height;
      // The extent covers the whole text and nothing far beyond it.
      EXPECT_LE(r.extent.first, s.corners.front()[0].x + height / 10);
      EXPECT_GE(r.extent.last, s.corners.back()[1].x - height / 10);
      EXPECT_GT(r.extent.first, s.corners.front()[0].x - height);
      EXPECT_LT(r.extent.last, s.corners.back()[1].x + height);
    }
  }
}

TEST(SearchLineTest, RefusesSeedsWithoutTextOrTooNearTheStart) {
  const SearchLine::Reach reach{150, 100, 100, false, false};
  testkit::TextScene s = Text("HE2024", 0, 24, 60, 240);
  ASSERT_TRUE(s.ok) << s.error;
  GrayImage image = ImageOf(s.frame);
  Work w;
  SearchLine::Result r{};
  // A seed in the blank paper: no ink, no line.
  EdgeTracer blank;
  blank.Place(image, 400, 100, 1, ThresholdCalculator::kNoiseReduction);
  w.line->Begin(blank, w.active);
  EXPECT_FALSE(w.line->Search(image, false, blank, reach, w.active, r));
  // A seed at x 8 (or y 8 for vertical text) is refused before any walk.
  EdgeTracer near;
  near.Place(image, 8, 240, 1, ThresholdCalculator::kNoiseReduction);
  w.line->Begin(near, w.active);
  EXPECT_FALSE(w.line->Search(image, false, near, reach, w.active, r));
  near.Place(image, 200, 8, 1, ThresholdCalculator::kNoiseReduction);
  w.line->Begin(near, w.active);
  EXPECT_FALSE(w.line->Search(image, true, near, reach, w.active, r));
  // Text at the left margin: the range stops at 9.
  testkit::TextScene edge = Text("HE2024", 0, 24, 74, 240);
  ASSERT_TRUE(edge.ok);
  EdgeTracer seed;
  ASSERT_TRUE(SeedOn(edge, 0, seed));
  GrayImage edgeImage = ImageOf(edge.frame);
  w.line->Begin(seed, w.active);
  ASSERT_TRUE(w.line->Search(edgeImage, false, seed, reach, w.active, r));
  EXPECT_GE(r.range.first, 9);
  for (unsigned i = 0; i < w.tables.edgePoints.Count(); ++i) {
    EXPECT_GE(w.tables.edgePoints[i].point.x, 9 * 256);
  }
}

// A seed on a bar of a bar code (bars 60 to 90 px high) ends the search once the narrow range has
// been walked when rows of bars are refused, the line and height those of the bars; without the
// refusal the wide search goes on over the whole symbol. Tall text, narrow strokes included, is
// searched as before.
TEST(SearchLineTest, EndsOnARowOfBarsWhenBarsAreRefused) {
  for (const double module : {2.0, 3.0}) {
    for (const float barHeight : {30.0f, 20.0f}) {
      testkit::SceneOptions o;
      o.symbology = BARCODE_CODE128;
      o.data = "CODE128 ROW OF BARS";
      o.module = module;
      o.bar_height = barHeight;
      o.blur = 0.8;
      o.noise = 8;
      testkit::Scene scene = testkit::RenderScene(o);
      ASSERT_TRUE(scene.ok) << scene.error;
      GrayImage image = ImageOf(scene.frame);
      // The first bar edge left of the centre.
      EdgeTracer seed;
      bool placed = false;
      for (int x = 320; x > 200 && !placed; --x) {
        seed.Place(image, x, 240, 1, ThresholdCalculator::kNoiseReduction);
        placed = seed.pattern != 0 && seed.pattern != 15;
      }
      ASSERT_TRUE(placed);
      const std::string at = std::to_string(module) + " " + std::to_string(barHeight);
      SearchLine::Result refused{}, searched{};
      {
        Work w;
        w.line->Begin(seed, w.active);
        ASSERT_TRUE(w.line->Search(image, false, seed, SearchLine::Reach{140, 100, 100, true, true}, w.active, refused));
      }
      {
        Work w;
        w.line->Begin(seed, w.active);
        ASSERT_TRUE(w.line->Search(image, false, seed, SearchLine::Reach{140, 100, 100, true, false}, w.active, searched));
      }
      EXPECT_TRUE(refused.bars) << at;
      EXPECT_FALSE(searched.bars) << at;
      EXPECT_GE(refused.height, 2 * module * barHeight * 256 / 3) << at;
      EXPECT_LT(refused.extent.last - refused.extent.first, searched.extent.last - searched.extent.first) << at;
    }
  }
  for (const char* text : {"1I1I1I1I1I", "HE2024TAX81"}) {
    for (const double height : {40.0, 56.0}) {
      testkit::TextScene s = Text(text, 0, height);
      ASSERT_TRUE(s.ok) << s.error;
      GrayImage image = ImageOf(s.frame);
      EdgeTracer seed;
      ASSERT_TRUE(SeedOn(s, 4, seed));
      Work w;
      w.line->Begin(seed, w.active);
      SearchLine::Result r{};
      ASSERT_TRUE(w.line->Search(image, false, seed, SearchLine::Reach{140, 100, 100, true, true}, w.active, r));
      EXPECT_FALSE(r.bars) << text << " " << height;
      EXPECT_LE(r.extent.first, s.corners.front()[0].x + height / 10) << text << " " << height;
      EXPECT_GE(r.extent.last, s.corners.back()[1].x - height / 10) << text << " " << height;
    }
  }
}

// A stacked bar code's rows are joined by their separators, so the narrow range takes the rows
// together as one tall line and its contours as combs: the search still ends as on a row of bars
// when bars are refused, before the narrow range has run across the whole symbol; without the
// refusal it goes on over the symbol. Text with its densest strokes is never taken for bars.
TEST(SearchLineTest, EndsOnStackedRowsWhenBarsAreRefused) {
  struct Case {
    double module, blur, angle;
    int noise;
  };
  for (const Case c : {Case{3.0, 0.0, 0.0, 0}, Case{3.5, 1.0, 2.0, 8}, Case{4.0, 1.5, -3.0, 16}}) {
    testkit::SceneOptions o;
    o.symbology = BARCODE_DBAR_EXPSTK;
    o.input_mode = GS1_MODE;
    o.data = "[01]90012345678908[3103]012233[15]991231";
    o.option_2 = 2;  // two segments a row
    o.module = c.module;
    o.blur = c.blur;
    o.angle = c.angle;
    o.noise = c.noise;
    testkit::Scene scene = testkit::RenderScene(o);
    ASSERT_TRUE(scene.ok) << scene.error;
    GrayImage image = ImageOf(scene.frame);
    const std::string at = std::to_string(c.module) + " " + std::to_string(c.blur);
    unsigned stopped = 0, seeds = 0;
    // Seeds on the first bar edge left of the centre, at several depths over the rows.
    for (int y = 200; y <= 280; y += 20) {
      EdgeTracer seed;
      bool placed = false;
      for (int x = 330; x > 250 && !placed; --x) {
        seed.Place(image, x, y, 1, ThresholdCalculator::kNoiseReduction);
        placed = seed.pattern != 0 && seed.pattern != 15;
      }
      if (!placed) continue;
      ++seeds;
      SearchLine::Result refused{}, searched{};
      {
        Work w;
        w.line->Begin(seed, w.active);
        if (!w.line->Search(image, false, seed, SearchLine::Reach{140, 100, 100, true, true}, w.active, refused)) continue;
      }
      if (!refused.bars) continue;
      ++stopped;
      Work w;
      w.line->Begin(seed, w.active);
      ASSERT_TRUE(w.line->Search(image, false, seed, SearchLine::Reach{140, 100, 100, true, false}, w.active, searched));
      EXPECT_FALSE(searched.bars) << at << " " << y;
      EXPECT_LT(refused.range.last - refused.range.first, searched.range.last - searched.range.first) << at << " " << y;
    }
    EXPECT_GE(stopped, 3u) << at << " of " << seeds;
  }
  // Text, narrow and dense strokes included, across its middle and above and below it.
  for (const char* text : {"1I1I1I1I1I1I", "mmmmmmmm", "iiiiiiiiiiiiii", "IIIIIIIIIIIIIIII", "HE2024TAX81"}) {
    for (const char* table : {"SANFRANCISCO_MONO", "ARIAL", "TIMES_NEW_ROMAN"}) {
      for (const double height : {32.0, 48.0}) {
        testkit::TextScene s = Text(text, 0, height, 320, 240, table);
        ASSERT_TRUE(s.ok) << s.error;
        GrayImage image = ImageOf(s.frame);
        const Line line{0, -1, 240 * 256};
        for (const int h : {static_cast<int>(height), static_cast<int>(height * 3 / 4)}) {
          const int first = static_cast<int>(s.corners.front()[0].x) - 4;
          const int last = static_cast<int>(s.corners.back()[1].x) + 4;
          EXPECT_FALSE(SearchLine::CrossesBars(image, false, StringSearcherRecords::Range{first, last}, line, h * 256))
              << text << " " << table << " " << height << " " << h;
        }
      }
    }
  }
}

// Frames beyond the bitmaps are refused; every point stays inside the frame's margin.
TEST(SearchLineTest, StaysInsideTheMapsAndTheMargin) {
  testkit::TextScene s = Text("HE2024TAX", 0, 24, 320, 14);
  ASSERT_TRUE(s.ok);
  GrayImage image = ImageOf(s.frame);
  Work w;
  const SearchLine::Reach reach{150, 100, 100, true, false};
  EdgeTracer seed;
  ASSERT_TRUE(SeedOn(s, 2, seed));
  w.line->Begin(seed, w.active);
  SearchLine::Result r{};
  w.line->Search(image, false, seed, reach, w.active, r);
  for (unsigned i = 0; i < w.tables.edgePoints.Count(); ++i) {
    const Point& p = w.tables.edgePoints[i].point;
    EXPECT_GE(p.y, 9 * 256);
    EXPECT_LE(p.y, (static_cast<int>(image.height) - 9) * 256);
  }
  GrayImage big = image;
  big.width = 800;
  big.stride = 800;
  EXPECT_FALSE(SearchLine::Covers(big));
  big.width = 640;
  big.height = 481;
  EXPECT_FALSE(SearchLine::Covers(big));
}

// A long rule (an underline) met by a tracer of the wide phase: the walk crosses the whole range
// and ends, and none of its points stay; the same walk in the narrow phase pauses at the range's
// end and keeps them.
TEST(SearchLineTest, DropsTheWidePhasePointsOfAnUnderline) {
  testkit::Frame frame = testkit::Blank(820, 320, 120);
  for (int y = 60; y < 63; ++y)
    for (int x = 40; x < 280; ++x) frame.pixels[static_cast<std::size_t>(y) * frame.width + x] = 120;
  GrayImage image = ImageOf(frame);
  for (bool narrow : {false, true}) {
    Work w;
    w.line->Reset();
    EdgeTracer at;
    at.Place(image, 39, 60, 1, ThresholdCalculator::kNoiseReduction);
    ASSERT_NE(at.pattern, 0);
    ASSERT_NE(at.pattern, 15);
    SearchLine::EdgeTracerAndDirection t{at, 4, 1, 7, 0, false};
    SearchLine::Range extent{30, 100};
    const SearchLine::Range range{30, 120};
    const int kept = w.line->MoveUntilRange(image, false, range, 1, 24 * 256, t, narrow, extent);
    if (narrow) {
      EXPECT_EQ(kept, 1);
      EXPECT_EQ(t.state, 0);  // paused beyond the high end
      EXPECT_GT(w.tables.edgePoints.Count(), 60u);
    } else {
      EXPECT_EQ(kept, 0);
      EXPECT_EQ(w.tables.edgePoints.Count(), 0u);
      EXPECT_EQ(w.tables.ink[60].first, SearchLine::Range::Empty().first);
    }
  }
}

TEST(SearchLineTest, RemoveIdKeepsTheOrderOfTheRest) {
  SearchLine::PointAndEdgePatternAndCoord storage[8]{};
  auto points = StackInterface<SearchLine::PointAndEdgePatternAndCoord>::Over(storage, 8);
  const std::uint32_t ids[] = {1, 2, 1, 3, 2, 1};
  for (unsigned i = 0; i < 6; ++i) {
    SearchLine::PointAndEdgePatternAndCoord p{};
    p.id = ids[i];
    p.along = static_cast<int>(i);
    points.Push(p);
  }
  SearchLine::RemoveId(1, 1, points);
  ASSERT_EQ(points.Count(), 4u);
  const int along[] = {0, 1, 3, 4};
  for (unsigned i = 0; i < 4; ++i) EXPECT_EQ(points[i].along, along[i]);
}

}  // namespace
}  // namespace search_line_test
}  // namespace DEC2DZarn
