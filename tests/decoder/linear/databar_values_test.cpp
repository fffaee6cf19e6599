/*
 * Checks that width sets are numbered without gaps or repeats, and that a line segment flips with
 * the reading direction. Value wraps one width list for CalcRSSValue, and CheckBijection calls it
 * for each set it enumerates. The segment test needs no decoder, only a blank image and two marks
 * on one row.
 */
#include "linear/databar_values.h"

#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <vector>

namespace databar_values_test {
namespace {

using namespace DEC2DZarn;

TEST(DataBarValues, Combination) {
  EXPECT_EQ(Combination(8, 0), 1u);
  EXPECT_EQ(Combination(8, 8), 1u);
  EXPECT_EQ(Combination(17, 8), 24310u);
  EXPECT_EQ(Combination(10, 3), 120u);
}

unsigned Value(std::vector<unsigned> widths, unsigned maxWidth, bool narrow) {
  auto s = StackInterface<unsigned>::Over(widths.data(), static_cast<unsigned>(widths.size()));
  s.top = s.limit;
  // Preset to a value no test expects, so a result left unwritten can't pass for the valid value
  // 0.
  unsigned v = 99;
  RSSCalculation::CalcRSSValue(s, maxWidth, narrow, v);
  return v;
}

// Every width set of a sum and size within the limits maps to a distinct value below their number.
void CheckBijection(unsigned sum, unsigned k, unsigned maxWidth, bool narrow) {
  std::vector<unsigned> w(k);
  std::set<unsigned> values;
  unsigned sets = 0;
  std::function<void(unsigned, unsigned)> walk = [&](unsigned at, unsigned left) {
    // The last width is not free: it must take up whatever the sum has left.
    if (at + 1 == k) {
      if (left < 1 || left > maxWidth) return;
      w[at] = left;
      bool hasNarrow = false;
      for (unsigned x : w) hasNarrow = hasNarrow || x == 1;
      if (narrow && !hasNarrow) return;
      ++sets;
      values.insert(Value(w, maxWidth, narrow));
      return;
    }
    // Stopping below left keeps at least one module for the widths still to come.
    for (unsigned x = 1; x <= maxWidth && x < left; ++x) {
      w[at] = x;
      walk(at + 1, left - x);
    }
  };
  walk(0, sum);
  EXPECT_EQ(values.size(), sets) << sum << "/" << k << "/" << maxWidth << "/" << narrow;
  if (!values.empty()) {
    // With as many distinct values as sets, a largest value below that count means they are
    // exactly 0 to sets - 1.
    EXPECT_LT(*values.rbegin(), sets);
  }
}

TEST(DataBarValues, WidthGroups) {
  EXPECT_EQ(Value({3}, 8, false), 0u);
  EXPECT_EQ(Value({1, 1, 1, 1, 4}, 8, false), 0u);
  CheckBijection(12, 4, 8, false);
  // Of the 161 sets, the 35 without a width of 1 drop out, leaving values 0 to 125.
  CheckBijection(12, 4, 8, true);
  CheckBijection(13, 5, 6, false);
}

TEST(DataBarValues, SegmentFollowsTheReadingDirection) {
  std::vector<std::uint16_t> pixels(100 * 20, 0);
  const GrayImage image{100, 20, 100, pixels.data(), nullptr};
  PtrLineSegment line;
  line.Set(image, LineSegment{{0, 10}, {99, 10}});
  BarSymbolForRSS s{0, 0, 0, {}};
  line.CalcLineCoordPoint(image, 0, s.segment.start);
  s.begin = line.CalcLineCoord(image, Point{20, 10});
  s.end = line.CalcLineCoord(image, Point{60, 10});
  ASSERT_TRUE(s.CalcLineSegment(image, false, 40, line));
  EXPECT_LT(s.segment.start.x, s.segment.end.x);
  ASSERT_TRUE(s.CalcLineSegment(image, true, 40, line));
  EXPECT_GT(s.segment.start.x, s.segment.end.x);
  // The marks at x = 20 and x = 60 lie 40 apart, so 40 is accepted above and 41 is refused.
  EXPECT_FALSE(s.CalcLineSegment(image, true, 41, line));
}

}  // namespace
}  // namespace databar_values_test
