// Multi-line grouping: segments merged into one record with its own centres, and two to four
// records arranged into a layout in reading order.
#include "ocr/multi_line_grouping.h"

#include <gtest/gtest.h>

#include <vector>

namespace DEC2DZarn {
namespace multi_line_grouping_test {
namespace {

// A horizontal line of n characters at height y from x0, pitch p, left to right (or right to left).
struct Line {
  std::vector<Point> centres;
  std::vector<char> flags;
  StringLine line{};
  Line(unsigned n, int x0, int y, int p, bool backwards = false) {
    for (unsigned i = 0; i < n; ++i) centres.push_back(Point{x0 + (backwards ? -1 : 1) * static_cast<int>(i) * p, y});
    flags.assign(n, 0);
    line.start = centres.front();
    line.end = centres.back();
    line.characterCount = n;
    line.centres = centres.data();
    line.centreCount = n;
    line.blockFlags = reinterpret_cast<const bool*>(flags.data());
    line.blockFlagCount = n;
  }
};

StringLineForMultiLine Record(const Line& l) {
  MultiLineGrouping g;
  StringLineForMultiLine r{};
  StringLine storage[1] = {l.line};
  auto segments = StackInterface<StringLine>::Over(storage, 1);
  segments.Push(l.line);
  EXPECT_TRUE(g.SetRecord(r, segments));
  return r;
}

TEST(MultiLineGroupingTest, SegmentsMergeWithAPositionPerGap) {
  MultiLineGrouping g;
  Line a(3, 100, 50, 10), b(4, 150, 50, 10);
  b.flags[1] = 1;
  StringLine storage[40];
  auto segments = StackInterface<StringLine>::Over(storage, 40);
  segments.Push(a.line);
  b.line.blockCount = 1;
  b.line.characterCount = 3;
  segments.Push(b.line);
  StringLineForMultiLine r{};
  ASSERT_TRUE(g.SetRecord(r, segments));
  EXPECT_EQ(r.line.centreCount, 8u);
  EXPECT_EQ(r.line.characterCount, 7u);  // 3 + 3 + the gap
  EXPECT_EQ(r.line.blockCount, 1u);
  EXPECT_EQ(r.points[3], (Point{135, 50}));  // midway between 120 and 150
  EXPECT_EQ(r.flags[3], 0);
  EXPECT_EQ(r.flags[5], 1);
  EXPECT_EQ(r.line.centres, r.points);
  EXPECT_EQ(r.line.start, a.line.start);
  EXPECT_EQ(r.line.end, b.line.end);
  // 33 segments, or 65 positions counting the gaps, are refused; none at all too.
  Line one(1, 10, 10, 5);
  segments.Clear();
  for (int i = 0; i < 33; ++i) segments.Push(one.line);
  EXPECT_FALSE(g.SetRecord(r, segments));
  segments.Pop();
  EXPECT_TRUE(g.SetRecord(r, segments));  // 32 segments, 63 positions
  Line l33(33, 0, 0, 5), l31(31, 0, 0, 5), l30(30, 0, 0, 5);
  segments.Clear();
  segments.Push(l33.line);
  segments.Push(l31.line);  // 33 + 31 + 1 = 65
  EXPECT_FALSE(g.SetRecord(r, segments));
  segments.Pop();
  segments.Push(l30.line);  // 64
  EXPECT_TRUE(g.SetRecord(r, segments));
  segments.Clear();
  EXPECT_FALSE(g.SetRecord(r, segments));
}

TEST(MultiLineGroupingTest, TravelDocumentPairsAndTheirOrder) {
  MultiLineGrouping g;
  StringLine storage[4];
  auto out = StackInterface<StringLine>::Over(storage, 4);
  struct Case {
    unsigned upper, lower;
    bool upperFirst;  // stack order
    bool pair;
  };
  const Case cases[] = {{44, 44, true, true}, {44, 44, false, true}, {39, 44, true, true}, {39, 44, false, true},
                        {44, 39, true, false}, {44, 39, false, false}, {36, 36, true, true}, {30, 30, true, false}};
  for (const Case& c : cases) {
    Line upper(c.upper, 20, 100, 10), lower(c.lower, 20, 140, 10);
    const StringLineForMultiLine u = Record(upper), l = Record(lower);
    bool travel = false;
    const bool made = c.upperFirst ? g.SetTwoLines(u, l, true, out, travel, false)
                                   : g.SetTwoLines(l, u, true, out, travel, false);
    EXPECT_EQ(made, c.pair) << c.upper << "/" << c.lower << " " << c.upperFirst;
    EXPECT_EQ(travel, c.pair);
    if (!made) continue;
    EXPECT_EQ(out[0].start.y, 100);  // the upper line first, whatever the stack order
    EXPECT_EQ(out[1].start.y, 140);
  }
  // Lines found right to left are turned: canonical copies run left to right.
  Line a(44, 450, 100, 10, true), b(44, 450, 140, 10, true);
  bool travel = false;
  ASSERT_TRUE(g.SetTwoLines(Record(a), Record(b), true, out, travel, false));
  EXPECT_LT(out[0].start.x, out[0].end.x);
  EXPECT_EQ(out[0].start.y, 100);
}

TEST(MultiLineGroupingTest, LineCountRulesAndLayouts) {
  MultiLineGrouping g;
  StringLineForMultiLine storage[4];
  auto set = StackInterface<StringLineForMultiLine>::Over(storage, 4);
  GrayImage image{};
  bool zone = false, count = false;
  MultiLinePattern pattern{};
  // Any two lines with line_count 2; with 3 they must be a travel-document pair.
  Line a(10, 20, 100, 12), b(12, 20, 140, 12);
  set.Push(Record(b));
  set.Push(Record(a));
  ASSERT_TRUE(g.SetPattern(image, set, 2, false, zone, count, pattern));
  EXPECT_TRUE(count);
  EXPECT_FALSE(zone);
  EXPECT_EQ(pattern.lineCount, 2u);
  EXPECT_EQ(pattern.lines[0].characterCount, 10u);  // the upper line
  EXPECT_FALSE(g.SetPattern(image, set, 3, false, zone, count, pattern));
  // Three 30-character lines with line_count 3: a triple, ordered top to bottom.
  Line t1(30, 20, 100, 10), t2(30, 20, 130, 10), t3(30, 20, 160, 10);
  set.Clear();
  set.Push(Record(t3));
  set.Push(Record(t1));
  set.Push(Record(t2));
  ASSERT_TRUE(g.SetPattern(image, set, 3, false, zone, count, pattern));
  EXPECT_TRUE(zone);
  EXPECT_TRUE(count);
  ASSERT_EQ(pattern.lineCount, 3u);
  EXPECT_EQ(pattern.lines[0].start.y, 100);
  EXPECT_EQ(pattern.lines[1].start.y, 130);
  EXPECT_EQ(pattern.lines[2].start.y, 160);
  EXPECT_TRUE(g.Horizontal());
  // Four records with line_count 4: a four-line layout by start coordinate.
  Line f(8, 20, 115, 10);
  set.Push(Record(f));
  ASSERT_TRUE(g.SetPattern(image, set, 4, false, zone, count, pattern));
  EXPECT_TRUE(count);
  ASSERT_EQ(pattern.lineCount, 4u);
  const int want[4] = {100, 115, 130, 160};
  for (int i = 0; i < 4; ++i) EXPECT_EQ(pattern.lines[i].start.y, want[i]) << i;
  // One record: nothing.
  set.Clear();
  set.Push(Record(a));
  EXPECT_FALSE(g.SetPattern(image, set, 2, false, zone, count, pattern));
}

TEST(MultiLineGroupingTest, GaussianAdviceByCharacterSpacing) {
  StringLine storage[2];
  auto lines = StackInterface<StringLine>::Over(storage, 2);
  for (int length : {170, 150}) {
    lines.Clear();
    for (int i = 0; i < 2; ++i) {
      StringLine l{};
      l.characterCount = 10;
      l.start = Point{0, 40 * i};
      l.end = Point{length, 40 * i};
      lines.Push(l);
    }
    EXPECT_EQ(MultiLineGrouping::SetShouldUseGaussian(lines), length == 170) << length;
  }
  lines.Clear();
  EXPECT_FALSE(MultiLineGrouping::SetShouldUseGaussian(lines));
}

}  // namespace
}  // namespace multi_line_grouping_test
}  // namespace DEC2DZarn
