#include "engine/bar_code_searcher.h"

#include <gtest/gtest.h>

#include <vector>

namespace DEC2DZarn {
namespace {

constexpr unsigned kSize = 100;

// Vertical bars of period 3 over the rows [top, bottom) and columns [left, right) on a light ground.
struct BarField {
  std::vector<std::uint16_t> pixels;
  BarField(int left, int right, int top, int bottom) : pixels(kSize * kSize, 900) {
    for (int y = top; y < bottom; ++y)
      for (int x = left; x < right; ++x) pixels[x + y * kSize] = (x / 3) % 2 == 0 ? 100 : 900;
  }
  GrayImage Image() { return GrayImage{kSize, kSize, kSize, pixels.data(), nullptr}; }
};

struct Searcher {
  GradientSampling sampling{31, nullptr, 1};
  Region searched[32], labels[32];
  RingStackInterface<Region> searchedRing = RingStackInterface<Region>::Over(searched, 32);
  RingStackInterface<Region> labelRing = RingStackInterface<Region>::Over(labels, 32);
  BarCodeSearcher bar{sampling, searchedRing, labelRing};
};

// The next height segment is judged against the previous one also when the caller lets the answer
// overwrite it in place, as the walk across the bars does.
TEST(BarCodeSearcher, NextHeightSegmentAgainstThePrevious) {
  struct Case {
    const char* name;
    int previousTop, previousBottom;  // the previous segment at x = 50
    bool want;
  } cases[] = {
      {"same height", 10, 89, true},
      {"far shorter before", 46, 54, false},  // 79 > max(4 * 8 / 3, 8 + 4)
      {"far longer before", -100, 199, false},  // 79 < 299 - 16
  };
  BarField field(10, 90, 10, 90);
  const GrayImage image = field.Image();
  const RectangleBorder border = RectangleBorder::FromImage(image, 0);
  const Direction<4u> dir{8};
  for (const Case& c : cases) {
    Searcher s;
    const LineSegment previous{{50, c.previousTop}, {50, c.previousBottom}};
    LineSegmentWithWidth separate{};
    EXPECT_EQ(s.bar.CalcNextBarHeightSegment(image, border, dir, 3, 4, 1, previous, Vector{-4, 0}, separate), c.want)
        << c.name;
    LineSegmentWithWidth inPlace{previous, 0};
    EXPECT_EQ(s.bar.CalcNextBarHeightSegment(image, border, dir, 3, 4, 1, inPlace.lineSegment, Vector{-4, 0}, inPlace),
              c.want)
        << c.name << " in place";
  }
}

// Of three segments the end whose length lies farther from the first measurement goes; a tie drops
// the last one.
TEST(BarCodeSearcher, DropFartherEnd) {
  struct Case {
    int first, middle, last;
    int keptFirst, keptLast;
  } cases[] = {
      {40, 52, 60, 40, 52},  // 10 and 10: the last goes
      {40, 52, 55, 52, 55},  // 5 is below 10: the first goes
      {49, 52, 60, 49, 52},
  };
  for (const Case& c : cases) {
    LineSegmentWithWidth segments[3] = {{{{0, 0}, {0, c.first}}, 1}, {{{4, 0}, {4, c.middle}}, 2},
                                        {{{8, 0}, {8, c.last}}, 3}};
    unsigned n = 3;
    DropFartherEnd(segments, n, 50);
    ASSERT_EQ(n, 2u);
    EXPECT_EQ(segments[0].lineSegment.end.y, c.keptFirst) << c.first << " " << c.last;
    EXPECT_EQ(segments[1].lineSegment.end.y, c.keptLast) << c.first << " " << c.last;
  }
}

}  // namespace
}  // namespace DEC2DZarn
