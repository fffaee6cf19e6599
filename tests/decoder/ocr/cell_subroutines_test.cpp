/*
 * Checks three small building blocks of cell reading on synthetic frames whose gray levels are
 * chosen so that expected results can be worked out by hand. The threshold comes from the dark and
 * bright ends of a cell's histogram, the fit uses such a threshold to move a region onto the ink,
 * and the last test picks the best entry of a correlation list. Threshold tests give regions in
 * whole pixels, while the fitting tests give them in 1/256 pixel.
 */
#include "ocr/cell_subroutines.h"

#include <gtest/gtest.h>

#include <cstdlib>

#include "ocr_frame.h"

namespace DEC2DZarn {
namespace cell_subroutines_test {
namespace {

// Corners run top left, top right, bottom right, bottom left, the order the fitted corners are
// compared in. A scale of 256 turns pixel numbers into 1/256 pixel units.
Region Box(int x0, int y0, int x1, int y1, int scale = 1) {
  return Region{{{x0 * scale, y0 * scale}, {x1 * scale, y0 * scale}, {x1 * scale, y1 * scale}, {x0 * scale, y1 * scale}}};
}

TEST(CalcThresholdSubroutineTest, MiddleOfTheDarkestAndBrightestThirtySecond) {
  struct Case {
    const char* what;
    Region region;
    unsigned short threshold;
  };
  ocrtest::Frame uniform(40, 40, 400);
  ocrtest::Frame halves(40, 40, 100);
  halves.Fill(20, 0, 39, 39, 900);
  // One object serves all three calls, so Start has to clear what the previous region counted; the
  // zero count below depends on it.
  static CalcThresholdSubroutine sub;
  unsigned short t = 0;
  EXPECT_TRUE(sub.Start(uniform.image, Box(5, 5, 30, 30), t));
  EXPECT_EQ(t, 400);  // every pixel in level 100
  EXPECT_TRUE(sub.Start(halves.image, Box(10, 10, 29, 29), t));
  // Levels are gray values divided by 4: 100 gives 25 and 900 gives 225, their middle is 125, and
  // shifting back gives 500.
  EXPECT_EQ(t, 500);  // ((25 + 225) >> 1) << 2
  // A region too thin to hold a whole pixel square: nothing counted, F = 0, H = 255.
  EXPECT_TRUE(sub.Start(uniform.image, Region{{{10, 10}, {20, 10}, {20, 10}, {10, 10}}}, t));
  EXPECT_EQ(sub.count, 0u);
  // (0 + 255) >> 1 = 127, and 127 << 2 = 508, so an empty histogram still yields a threshold and
  // an answer of true.
  EXPECT_EQ(t, 508);
}

TEST(CalcThresholdSubroutineTest, CellsAtTheFrameEdgeCountOnlyPixelsInside) {
  ocrtest::Frame frame(30, 20, 600);
  static CalcThresholdSubroutine sub;
  unsigned short t = 0;
  // Regions reaching past each border and corner: only the pixels of the frame are read.
  const Region regions[] = {Box(-5, -5, 10, 10), Box(20, 10, 40, 30), Box(-100, 5, 5, 8), Box(-3, -3, 33, 23)};
  for (const Region& r : regions) {
    EXPECT_TRUE(sub.Start(frame.image, r, t));
    EXPECT_EQ(t, 600);
    EXPECT_GT(sub.count, 0u);
    // The last region covers the whole frame, so its count may reach 600 but not pass it; counting
    // clipped positions as well would.
    EXPECT_LE(sub.count, 30u * 20u);
  }
}

TEST(CalcMultiBlockStructureSubroutineTest, EdgePointOfATwoByTwoCell) {
  ocrtest::Frame frame(8, 8, 0);
  frame.Fill(0, 3, 7, 3, 1023);  // rows 2 dark, 3 bright: cell at (2, 2) has TL = TR = 0, BL = BR = 1023
  Point p;
  // The exact quotient is 128.1, cut to 128. Both sides cross at the same height, so the point
  // also lies halfway across the cell in x, at 640 in both coordinates.
  ASSERT_TRUE(CalcMultiBlockStructureSubroutine::CalcEdgePoint(frame.image, PtrPoint{frame.image.At(2, 2)}, 512, 8, p));
  // Left and right sides cross at (0 - 512) · 256 / (0 - 1023) = 128.
  EXPECT_EQ(p, (Point{2 * 256 + 128, 2 * 256 + 128}));
  ocrtest::Frame flat(8, 8, 512);
  // A frame lying exactly on the threshold has no crossing, and neither does the cell at (2, 4),
  // whose rows 4 and 5 are both dark.
  EXPECT_FALSE(CalcMultiBlockStructureSubroutine::CalcEdgePoint(flat.image, PtrPoint{flat.image.At(2, 2)}, 512, 8, p));
  EXPECT_FALSE(CalcMultiBlockStructureSubroutine::CalcEdgePoint(frame.image, PtrPoint{frame.image.At(2, 4)}, 512, 8, p));
}

TEST(CalcMultiBlockStructureSubroutineTest, FitsTheRegionOntoTheInk) {
  ocrtest::Frame frame(60, 60, 800);
  frame.Fill(20, 18, 31, 41, 100);  // ink columns 20-31, rows 18-41
  static CalcMultiBlockStructureSubroutine sub;
  unsigned short t = 0;
  Region fitted{};
  ASSERT_TRUE(sub.Start(frame.image, Box(10, 10, 45, 50, 256), t, fitted));
  EXPECT_EQ(t, 448);  // ((25 + 200) >> 1) << 2
  // The ink's edge lies between pixel 19 and 20 (column), 17 and 18 (row), ...
  const Point expected[4] = {{19 * 256 + 128, 17 * 256 + 128}, {31 * 256 + 128, 17 * 256 + 128},
                             {31 * 256 + 128, 41 * 256 + 128}, {19 * 256 + 128, 41 * 256 + 128}};
  for (int i = 0; i < 4; ++i) {
    // 96 is 3/8 of a pixel, so a corner that snapped to a whole pixel, 128 away, would fail.
    EXPECT_LE(std::abs(fitted.corner[i].x - expected[i].x), 96) << i;
    EXPECT_LE(std::abs(fitted.corner[i].y - expected[i].y), 96) << i;
  }
}

TEST(CalcMultiBlockStructureSubroutineTest, RefusesCornersNearTheFrameAndCellsWithoutInk) {
  ocrtest::Frame frame(40, 30, 800);
  frame.Fill(15, 10, 20, 18, 100);
  static CalcMultiBlockStructureSubroutine sub;
  unsigned short t = 0;
  Region fitted{};
  struct Case {
    Region region;
    bool ok;
    const char* what;
  };
  // The limits are inclusive: 38 = 40 - 2 and 28 = 30 - 2 still pass, and 1/256 pixel beyond any
  // of them is refused. The last box lies inside the limits but right of and below the ink, so it
  // holds only the background of 800.
  const Case cases[] = {
      {Box(256, 256, 38 * 256, 28 * 256), true, "one pixel from every border"},
      {Box(255, 256, 38 * 256, 28 * 256), false, "left of column 1"},
      {Box(256, 255, 38 * 256, 28 * 256), false, "above row 1"},
      {Box(256, 256, 38 * 256 + 1, 28 * 256), false, "right of width - 2"},
      {Box(256, 256, 38 * 256, 28 * 256 + 1), false, "below height - 2"},
      {Box(25 * 256, 20 * 256, 35 * 256, 27 * 256), false, "no edge point in the cell"},
  };
  for (const Case& c : cases) EXPECT_EQ(sub.Start(frame.image, c.region, t, fitted), c.ok) << c.what;
}

TEST(CharacterAndCorrelationTest, MaxCorrelationTakesTheFirstOfEqualOnes) {
  CharacterAndCorrelation list[3] = {{'A', 100}, {'B', 300}, {'C', 300}};
  char c = 0;
  int r = 0;
  ASSERT_TRUE(CharacterAndCorrelation::GetMaxCorrelation(VirtualArray<CharacterAndCorrelation>{list, 3}, c, r));
  EXPECT_EQ(c, 'B');
  EXPECT_EQ(r, 300);
  // Entries all at -2^31: the first still sets the character (an answer of true never leaves it unset).
  CharacterAndCorrelation lowest[2] = {{'X', INT32_MIN}, {'Y', INT32_MIN}};
  // Cleared so that 'X' can only come from this call. A search starting from the lowest int and
  // asking for strictly more would leave it at 0.
  c = 0;
  ASSERT_TRUE(CharacterAndCorrelation::GetMaxCorrelation(VirtualArray<CharacterAndCorrelation>{lowest, 2}, c, r));
  EXPECT_EQ(c, 'X');
  EXPECT_EQ(r, INT32_MIN);
  // The array still holds entries; the length of 0 alone decides the refusal.
  EXPECT_FALSE(CharacterAndCorrelation::GetMaxCorrelation(VirtualArray<CharacterAndCorrelation>{list, 0}, c, r));
}

}  // namespace
}  // namespace cell_subroutines_test
}  // namespace DEC2DZarn
