#include "postal/bar_analyzer.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace bar_analyzer_test {
namespace {

using namespace DEC2DZarn;

struct Reads {
  std::uint8_t imb = 0, postnet = 0, kix = 0;
  PostalSettings s;
  Reads() {
    s.intelligentMail.read = PostalSetting::Constant(&imb);
    s.postnet.read = PostalSetting::Constant(&postnet);
    s.kix.read = PostalSetting::Constant(&kix);
  }
  Reads(const Reads&) = delete;
};

struct Fixture : ::testing::Test {
  Reads reads;
  PostalSequentialProcess process;
  PostalPropertys propertys{reads.s};
  PostalBarAnalyzer analyzer{process, propertys};
  const LineSegment scan{{0, 50}, {200, 50}};
  std::vector<LineSegment> bars;

  // Bars 10 px apart, each reaching top pixels above and bottom pixels below the scan line.
  void Bars(const std::vector<std::pair<int, int>>& reach) {
    bars.clear();
    int x = 10;
    for (const auto& r : reach) bars.push_back(LineSegment{{x, 50 - r.first}, {x, 50 + r.second}}), x += 10;
  }
  ArrayIterator<LineSegment> It() { return ArrayIterator<LineSegment>::Forward(bars.data(), bars.data() + bars.size() - 1); }
};

TEST_F(Fixture, ThreeLengthsFromSevenBars) {
  reads.kix = 1;
  // Tracker, ascender, descender, full, tracker, ascender, descender with tops and bottoms 2 or 6 px.
  Bars({{2, 2}, {6, 2}, {2, 6}, {6, 6}, {2, 2}, {6, 2}, {2, 6}});
  auto it = It();
  Array<unsigned, 7> lengths{};
  bool two = true;
  unsigned t3[2] = {PostalPropertys::kNone, PostalPropertys::kNone}, t2[2] = {PostalPropertys::kNone, PostalPropertys::kNone};
  PostalDumbbellData stretch;
  ASSERT_TRUE(analyzer.JudgePostalBarsLengthTwoOrThree(7, scan, &it, &lengths, &two, t3, t2, &stretch));
  const unsigned expected[7] = {4, 8, 8, 12, 4, 8, 8};
  for (unsigned i = 0; i < 7; ++i) EXPECT_EQ(lengths[i], expected[i]);
  EXPECT_EQ(t3[0], 8u);
  EXPECT_EQ(t3[1], 12u);
  EXPECT_FALSE(two);
  EXPECT_EQ(stretch.reach[0], 60u);
  EXPECT_EQ(stretch.reach[1], 60u);
  // Dividing points and class averages of that reading.
  Point rows[7][5];
  it = It();
  EXPECT_EQ(analyzer.MakeDividingPoint(7, true, t3, lengths, &it, rows), 3u);  // two trackers and the full bar
  EXPECT_EQ(PostalBarAnalyzer::CountPathAmount(rows[0]), 2u);
  EXPECT_EQ(PostalBarAnalyzer::CountPathAmount(rows[1]), 3u);
  EXPECT_EQ(PostalBarAnalyzer::CountPathAmount(rows[3]), 4u);
  PostalBarData averages;
  unsigned unit = 0;
  analyzer.CalcAverageOfShortestBarLength(7, true, t3, lengths, &averages, &unit);
  EXPECT_EQ(averages.shortAverage, 4u);
  EXPECT_EQ(averages.middleAverage, 8u);
  EXPECT_EQ(averages.longAverage, 12u);
  EXPECT_EQ(unit, 4u);
}

TEST_F(Fixture, TwoLengthsWithAFlatSide) {
  reads.postnet = 1;
  Bars({{8, 1}, {3, 1}, {3, 1}, {8, 1}, {8, 1}, {3, 1}, {8, 1}});
  auto it = It();
  Array<unsigned, 7> lengths{};
  bool two = false;
  unsigned t3[2] = {PostalPropertys::kNone, PostalPropertys::kNone}, t2[2] = {PostalPropertys::kNone, PostalPropertys::kNone};
  PostalDumbbellData stretch;
  stretch.orientationFlag = true;
  ASSERT_TRUE(analyzer.JudgePostalBarsLengthTwoOrThree(7, scan, &it, &lengths, &two, t3, t2, &stretch));
  EXPECT_TRUE(two);
  EXPECT_FALSE(stretch.orientationFlag);  // the bottoms are flat
  EXPECT_EQ(t2[0], 9u);
  // The same bars upside down: the tops are flat.
  for (auto& b : bars) b = LineSegment{{b.start.x, 50 - (b.end.y - 50)}, {b.end.x, 50 + (50 - b.start.y)}};
  it = It();
  ASSERT_TRUE(analyzer.JudgePostalBarsLengthTwoOrThree(7, scan, &it, &lengths, &two, t3, t2, &stretch));
  EXPECT_TRUE(two);
  EXPECT_TRUE(stretch.orientationFlag);
}

TEST_F(Fixture, EqualBars) {
  Bars(std::vector<std::pair<int, int>>(7, {4, 4}));
  auto it = It();
  Array<unsigned, 7> lengths{};
  bool two = false;
  unsigned t3[2] = {1, 1}, t2[2] = {1, 1};
  PostalDumbbellData stretch;
  EXPECT_FALSE(analyzer.JudgePostalBarsLengthTwoOrThree(7, scan, &it, &lengths, &two, t3, t2, &stretch));
  reads.imb = 1;
  it = It();
  EXPECT_TRUE(analyzer.JudgePostalBarsLengthTwoOrThree(7, scan, &it, &lengths, &two, t3, t2, &stretch));
  EXPECT_EQ(t3[0], PostalPropertys::kNone);
  EXPECT_EQ(t3[1], PostalPropertys::kNone);
  EXPECT_EQ(stretch.reach[0], 0u);
}

TEST_F(Fixture, OrientationFlatnessAndPointClasses) {
  // A bar running along the scan line is refused; one pointing the other way is turned round.
  bars = {LineSegment{{10, 60}, {10, 40}}, LineSegment{{20, 40}, {20, 60}}};
  auto it = It();
  ASSERT_TRUE(analyzer.AlignBardirection(2, scan, &it));
  EXPECT_EQ(bars[0].start.y, bars[1].start.y);  // both now run the same way
  bars.push_back(LineSegment{{30, 50}, {60, 50}});
  it = It();
  EXPECT_FALSE(analyzer.AlignBardirection(3, scan, &it));
  // Flat sides: one bar never, two always.
  bars = {LineSegment{{10, 40}, {10, 60}}};
  it = It();
  EXPECT_FALSE(analyzer.CheckFlat(1, &it, 0));
  bars.push_back(LineSegment{{20, 30}, {20, 60}});
  it = It();
  EXPECT_TRUE(analyzer.CheckFlat(2, &it, 0));
  bars.push_back(LineSegment{{30, 40}, {30, 60}});
  it = It();
  EXPECT_FALSE(analyzer.CheckFlat(3, &it, 0));  // tops 40, 30, 40: a bend
  EXPECT_TRUE(analyzer.CheckFlat(3, &it, 1));
  // A long 4-state bar from (0, 0) to (0, 17).
  bars = {LineSegment{{0, 0}, {0, 17}}};
  it = It();
  Array<unsigned, 7> lengths{};
  lengths[0] = 17;
  const unsigned t[2] = {5, 12};
  Point rows[7][5];
  EXPECT_EQ(analyzer.MakeDividingPoint(1, true, t, lengths, &it, rows), 1u);
  EXPECT_EQ(rows[0][1], (Point{0, 6}));
  EXPECT_EQ(rows[0][2], (Point{0, 11}));
  EXPECT_EQ(rows[0][3], (Point{0, 17}));
  EXPECT_EQ(rows[0][4].x, -1);
  EXPECT_EQ(analyzer.MakeDividingPoint(0, true, t, lengths, &it, rows), 0u);
  // Only long bars of average 30.
  lengths[0] = 28, lengths[1] = 32;
  PostalBarData averages;
  unsigned unit = 0;
  analyzer.CalcAverageOfShortestBarLength(2, true, t, lengths, &averages, &unit);
  EXPECT_EQ(averages.shortAverage, 10u);
  EXPECT_EQ(averages.middleAverage, 20u);
  EXPECT_EQ(averages.longAverage, 30u);
  EXPECT_EQ(unit, 10u);
  EXPECT_EQ(averages.shortPresent, 0u);
  EXPECT_EQ(averages.longPresent, 1u);
  // Classes that leave one out: two lengths with short bars only, three with middle and long bars
  // where twice the middle falls short of the long. No unit or average wraps round below zero (a unit
  // of some four billion had drawn candidate lines two billion pixels beside the group).
  lengths[0] = 4, lengths[1] = 4;
  analyzer.CalcAverageOfShortestBarLength(2, false, t, lengths, &averages, &unit);
  EXPECT_EQ(averages.shortAverage, 4u);
  EXPECT_EQ(unit, 0u);
  lengths[0] = 6, lengths[1] = 14;
  const unsigned wide[2] = {5, 13};
  analyzer.CalcAverageOfShortestBarLength(2, true, wide, lengths, &averages, &unit);
  EXPECT_EQ(averages.shortAverage, 0u);
  EXPECT_EQ(averages.middleAverage, 6u);
  EXPECT_EQ(averages.longAverage, 14u);
  const unsigned classes[3][4] = {{0, 2, 1, 1}, {0, 1, 2, 1}, {3, 0, 2, 3}};
  for (unsigned k = 2; k <= 4; ++k)
    for (unsigned i = 0; i < 4; ++i) EXPECT_EQ(PostalBarAnalyzer::UpperOrLower(k, i), classes[k - 2][i]);
  EXPECT_EQ(PostalBarAnalyzer::UpperOrLower(5, 0), 1u);
}

TEST(IndexWithValueTest, SortsAscending) {
  IndexWithValue list[6] = {{0, 5}, {1, -3}, {2, 9}, {3, 0}, {4, 5}, {5, 2}};
  SortIndexWithValue(list, 6);
  const int values[6] = {-3, 0, 2, 5, 5, 9};
  for (unsigned i = 0; i < 6; ++i) EXPECT_EQ(list[i].value, values[i]);
}

}  // namespace
}  // namespace bar_analyzer_test
