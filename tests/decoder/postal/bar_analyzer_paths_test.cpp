#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <utility>
#include <vector>

#include "postal/bar_analyzer.h"

namespace bar_analyzer_paths_test {
namespace {

using namespace DEC2DZarn;

struct Paths : ::testing::Test {
  std::uint8_t imb = 1;
  PostalSettings settings;
  PostalSequentialProcess process;
  PostalPropertys propertys{settings};
  PostalBarAnalyzer analyzer{process, propertys};
  std::vector<std::uint16_t> pixels = std::vector<std::uint16_t>(200 * 100, 900);
  GrayImage image{200, 100, 200, pixels.data(), nullptr};
  Point rows[7][5] = {};
  Array<Point, 14> paths[3] = {};
  unsigned counts[3] = {};
  Paths() { settings.intelligentMail.read = PostalSetting::Constant(&imb); }

  // Rows of a 4-state group along y = 50, 10 px apart from x = 10: trackers 40-60, ascenders 20-60,
  // descenders 40-80, full bars 20-80, with the analyzer's dividing points (6/17 and 11/17 of a long bar).
  void Row(unsigned i, char kind) {
    const int x = 10 + 10 * static_cast<int>(i);
    Point* r = rows[i];
    switch (kind) {
      case 'T': r[0] = {x, 40}, r[1] = {x, 60}, r[2] = {-1, 0}; break;
      case 'A': r[0] = {x, 20}, r[1] = {x, 40}, r[2] = {x, 60}, r[3] = {-1, 0}; break;
      case 'D': r[0] = {x, 40}, r[1] = {x, 60}, r[2] = {x, 80}, r[3] = {-1, 0}; break;
      default: r[0] = {x, 20}, r[1] = {x, 41}, r[2] = {x, 59}, r[3] = {x, 80}, r[4] = {-1, 0}; break;
    }
  }
  void Group(const char* kinds) {
    for (auto& row : rows)
      for (Point& p : row) p = Point{0, 0};
    for (unsigned i = 0; kinds[i] != 0; ++i) Row(i, kinds[i]);
  }
  std::vector<Point> Path(unsigned which) const { return std::vector<Point>(paths[which].Data(), paths[which].Data() + counts[which]); }
};

TEST_F(Paths, SettledPath) {
  Group("TAF");
  ASSERT_TRUE(analyzer.CheckSettledPath(image, 3, 2, rows, paths, counts));
  EXPECT_EQ(counts[0], 4u);
  EXPECT_EQ(Path(1), (std::vector<Point>{{10, 40}, {30, 41}}));
  EXPECT_EQ(Path(2), (std::vector<Point>{{10, 60}, {30, 59}}));
  EXPECT_EQ(paths[0][2], (Point{10, 60}));
  // Only one settled row.
  Group("TAD");
  EXPECT_FALSE(analyzer.CheckSettledPath(image, 3, 1, rows, paths, counts));
  EXPECT_FALSE(analyzer.CheckSettledPath(image, 3, 2, rows, paths, counts));
  // Rows as the sub-frame hands them over, every point after a row's end at x = -1: a three-point
  // row (its points 1 and 2 are a descender's middle and end) stays out of the paths.
  Group("TDTF");
  for (auto& row : rows)
    for (unsigned k = PostalBarAnalyzer::CountPathAmount(row); k < 5; ++k) row[k].x = -1;
  ASSERT_TRUE(analyzer.CheckSettledPath(image, 4, 3, rows, paths, counts));
  EXPECT_EQ(Path(1), (std::vector<Point>{{10, 40}, {30, 40}, {40, 41}}));
  EXPECT_EQ(Path(2), (std::vector<Point>{{10, 60}, {30, 60}, {40, 59}}));
}

TEST_F(Paths, MinimumDistanceAndAnglePaths) {
  Group("FADTF");
  ASSERT_TRUE(analyzer.CheckMinDistancePath(image, 5, 3, rows, paths, counts));
  EXPECT_EQ(counts[0], 10u);
  // Starts on the long bar's two dividing points: one path runs along the tracker's upper boundary,
  // the other along its lower one (equal scores, so either may come first).
  const int upper = Path(1)[0].y < 50 ? 1 : 2;
  for (const Point& p : Path(upper)) EXPECT_NEAR(p.y, 40, 1);
  for (const Point& p : Path(3 - upper)) EXPECT_NEAR(p.y, 60, 1);
  ASSERT_TRUE(analyzer.CheckMinAnglePath(image, 5, 3, rows, paths, counts));
  // The outer ends of the full bars (class 3) never join a path.
  for (unsigned which = 1; which <= 2; ++which)
    for (const Point& p : Path(which)) EXPECT_TRUE(p.y != 20 && p.y != 80) << p.x << "," << p.y;
  EXPECT_FALSE(analyzer.CheckMinAnglePath(image, 1, 1, rows, paths, counts));
}

TEST_F(Paths, BarIntervalAndNextScanLine) {
  Group("TAFDT");
  LineSegment line{{0, 50}, {199, 50}};
  Point last{};
  ASSERT_TRUE(analyzer.CheckBarInterval(5, rows, &line, &last));
  EXPECT_EQ(last, (Point{50, 50}));
  // The start moves to the point half a spacing (40 / 3 / 2 = 6) from the last crossing on the
  // line's start side.
  EXPECT_EQ(line.start, (Point{44, 50}));
  // Out of order: the third bar before the second.
  std::swap(rows[1], rows[2]);
  rows[1][0].x = rows[1][1].x = rows[1][2].x = rows[1][3].x = 30;
  rows[2][0].x = rows[2][1].x = rows[2][2].x = 20;
  line = LineSegment{{0, 50}, {199, 50}};
  EXPECT_FALSE(analyzer.CheckBarInterval(5, rows, &line, &last));
  Group("TAFDT");
  EXPECT_FALSE(analyzer.CheckBarInterval(2, rows, &line, &last));  // two bars: no spacing to average
  EXPECT_FALSE(analyzer.CheckBarInterval(1, rows, &line, &last));
  // The next scan line runs between the boundary paths, from the edge to the picture's side.
  ASSERT_TRUE(analyzer.CheckSettledPath(image, 5, 3, rows, paths, counts));
  PostalDumbbellData stretch;
  CandidatePostalData candidate;
  ASSERT_TRUE(analyzer.GetNextScanLineSegment(image, LineSegment{{0, 50}, {100, 50}}, 5, true, rows, paths, counts,
                                              Point{52, 50}, 3, &stretch, &candidate));
  // Boundaries at y = 40 and 60, each rounded to the nearest pixel: the tracker's middle is 50 (a
  // rounding that took half a pixel off put it at 49).
  EXPECT_EQ(candidate.anchor, (Point{50, 50}));
  EXPECT_EQ(candidate.scanLine.start, (Point{44, 50}));
  EXPECT_EQ(candidate.scanLine.end, (Point{196, 50}));  // to the picture's side, cut to the margin rectangle
  CandidatePostalData other;
  ASSERT_TRUE(analyzer.GetNextScanLineSegment(image, LineSegment{{0, 50}, {100, 50}}, 5, false, rows, paths, counts,
                                              Point{52, 50}, 3, &stretch, &other));
  EXPECT_EQ(other.scanLine.end.x, 3);  // the other side of the picture
  EXPECT_EQ(stretch.beginPatternCount, 5u);
  EXPECT_EQ(stretch.beginPattern[2][1], rows[2][1]);
  // Its neighbours: the same direction and length, half the given distance either side, cut.
  CandidatePostalData pair[2];
  candidate.threeLengths = true;
  ASSERT_TRUE(analyzer.CreateNextScanLineSegmentEachHand(image, candidate, 4, 3, pair));
  EXPECT_EQ(pair[0].scanLine.start.y + pair[1].scanLine.start.y, 100);
  EXPECT_EQ(std::abs(pair[0].scanLine.start.y - 50), 4);
  EXPECT_EQ(pair[0].scanLine.end.y, pair[0].scanLine.start.y);
  EXPECT_TRUE(pair[1].threeLengths);
  EXPECT_LE(pair[1].scanLine.end.x, 196);
}

TEST_F(Paths, EdgeLines) {
  std::vector<LineSegment> bars = {{{10, 40}, {10, 60}}, {{20, 30}, {20, 60}}, {{30, 40}, {30, 70}}};
  auto it = ArrayIterator<LineSegment>::Forward(bars.data(), bars.data() + 2);
  PostalDumbbellData stretch;
  analyzer.CalcEdgeLineSegment(image, LineSegment{{0, 50}, {100, 50}}, 3, it, Point{32, 50}, Point{8, 50}, &stretch);
  // Lines along the bars (vertical) through the far edge and the outer edge.
  const auto on = [](const Line& l, Point p) {
    return static_cast<std::int64_t>(l.a) * p.x + static_cast<std::int64_t>(l.b) * p.y + l.c == 0;
  };
  EXPECT_TRUE(on(stretch.sideLines[0], Point{32, 0}));
  EXPECT_TRUE(on(stretch.sideLines[0], Point{32, 99}));
  EXPECT_TRUE(on(stretch.sideLines[1], Point{8, 10}));
  EXPECT_EQ(stretch.sideLines[1].b, 0);
}

}  // namespace
}  // namespace bar_analyzer_paths_test
