#include "linear/databar.h"

#include <vector>

#include <gtest/gtest.h>

#include "line_kit.h"

namespace {

using namespace DEC2DZarn;

// A finder's five elements on a camera line, ground either side; the window starts at its first.
struct FinderRead {
  bool ok;
  unsigned value;
  bool reversed;
};
FinderRead ReadFinder(std::vector<int> widths, bool backwards, double module, bool lightFirst) {
  if (backwards) widths = std::vector<int>(widths.rbegin(), widths.rend());
  // MakeLine starts with ground, a speck and the quiet zone: the finder's first element is dark. A
  // light first element is had by leading with a dark one.
  std::vector<int> runs = widths;
  if (lightFirst) runs.insert(runs.begin(), 2);
  runs.push_back(2);
  const auto line = linetest::MakeLine(runs, linetest::Look(module, 0.8, 4, false, false, 3));
  RSSFinderPartialScanData w;
  FinderRead r{false, 0, false};
  if (!w.Set(linetest::At(line, lightFirst ? 4 : 3))) return r;
  BarSymbol s{};
  r.ok = w.CalcFinderBarSymbol(s, r.reversed);
  r.value = s.value;
  return r;
}

TEST(DataBar, FindersAreClassifiedBothWays) {
  const std::vector<int> kFinders[9] = {{3, 8, 2, 1, 1}, {3, 5, 5, 1, 1}, {3, 3, 7, 1, 1}, {3, 1, 9, 1, 1}, {2, 7, 4, 1, 1},
                                        {2, 5, 6, 1, 1}, {2, 3, 8, 1, 1}, {1, 5, 7, 1, 1}, {1, 3, 9, 1, 1}};
  for (unsigned v = 0; v < 9; ++v) {
    for (bool backwards : {false, true}) {
      for (double module : {1.6, 2.0, 2.7}) {
        const FinderRead r = ReadFinder(kFinders[v], backwards, module, false);
        ASSERT_TRUE(r.ok) << v << " backwards " << backwards << " module " << module;
        EXPECT_EQ(r.value, v);
        EXPECT_EQ(r.reversed, backwards);
      }
    }
  }
  // The last two elements wider than 2.5 modules together: no finder.
  EXPECT_FALSE(ReadFinder({3, 8, 2, 2, 1}, false, 2.0, false).ok);
  // An expanded finder tells its two orientations apart by the colour of its first element.
  const FinderRead dark = ReadFinder({1, 8, 4, 1, 1}, false, 2.0, false);
  const FinderRead light = ReadFinder({1, 8, 4, 1, 1}, false, 2.0, true);
  ASSERT_TRUE(dark.ok && light.ok);
  EXPECT_EQ(dark.value, 10u);
  EXPECT_EQ(light.value, 9u);
}

}  // namespace

