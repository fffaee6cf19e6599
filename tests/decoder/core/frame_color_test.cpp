/*
 * Checks the frame colour code against small painted grey images and coordinates worked out by
 * hand. Square builds the four-cornered regions that the tests share, scaled by a number of
 * fraction bits. The ring tests paint levels into a Canvas and ask CalcFrameColorSubroutine
 * whether the frame is the darker part; the correlation test paints along one segment and asks
 * FrameDeviations how well its samples follow a numbered shape. The last test fills a region stack
 * laid over local storage and asks which points and regions were already tried.
 */
#include "core/frame_color.h"

#include <gtest/gtest.h>

#include <vector>

#include "canvas.h"

namespace DEC2DZarn {
namespace frame_color_test {
namespace {

using coretest::Canvas;

// Corners run clockwise on screen from the top left, with y downward; the tests index them, so
// corner 1 is the top right. With f = 8 the coordinate 10 becomes 2560.
Region Square(int left, int top, int right, int bottom, int f) {
  return Region{{{left << f, top << f}, {right << f, top << f}, {right << f, bottom << f}, {left << f, bottom << f}}};
}

TEST(CalcFrameColorTest, CornersMoveOnePixelAlongTheDiagonals) {
  CalcFrameColorSubroutine frame;
  Region inside, outside;
  frame.MakeInsideAndOutsideRegion(Square(10, 10, 20, 20, 0), 0, inside, outside);
  EXPECT_EQ(inside, (Region{{{11, 11}, {19, 11}, {19, 19}, {11, 19}}}));
  EXPECT_EQ(outside, (Region{{{9, 9}, {21, 9}, {21, 21}, {9, 21}}}));
  // With fraction bits the diagonal grows by half a pixel first: (2560 + 128) / 10 per step.
  frame.MakeInsideAndOutsideRegion(Square(10, 10, 20, 20, 8), 8, inside, outside);
  // 2688 / 10 truncates to 268, a little more than the 256 of a whole pixel. Inside corner 0 moves
  // right and down, outside corner 1 right and up.
  EXPECT_EQ(inside.corner[0], (Point{(10 << 8) + 268, (10 << 8) + 268}));
  EXPECT_EQ(outside.corner[1], (Point{(20 << 8) + 268, (10 << 8) - 268}));
}

TEST(CalcFrameColorTest, TellsADarkRingFromALightOne) {
  struct Case {
    int ring;
    int paper;
    bool darkFrame;
  };
  for (const Case& c : {Case{150, 850, true}, Case{850, 150, false}}) {
    Canvas canvas(60, 60, c.paper);
    canvas.Fill(20, 20, 40, 40, c.ring);
    canvas.Fill(24, 24, 36, 36, c.paper);
    CalcFrameColorSubroutine frame;
    // Starts at the wrong answer, so the check passes only if Start really writes its result.
    bool dark = !c.darkFrame;
    ASSERT_TRUE(frame.Start(canvas.image, Square(20, 20, 40, 40, 8), 8, dark));
    EXPECT_EQ(dark, c.darkFrame);
  }
}

TEST(CalcFrameColorTest, RefusesEqualLevelsAndTheOutermostPixels) {
  Canvas canvas(60, 60, 500);
  CalcFrameColorSubroutine frame;
  bool dark = false;
  EXPECT_FALSE(frame.Start(canvas.image, Square(20, 20, 40, 40, 8), 8, dark));
  canvas.Fill(20, 2, 40, 40, 100);
  // The outside corners land on row 1 here, and that is still accepted.
  EXPECT_TRUE(frame.Start(canvas.image, Square(20, 2, 40, 40, 0), 0, dark));
  EXPECT_TRUE(dark);
  // The outside corners would reach row 0 or column 59.
  EXPECT_FALSE(frame.Start(canvas.image, Square(20, 1, 40, 40, 0), 0, dark));
  EXPECT_FALSE(frame.Start(canvas.image, Square(20, 20, 58, 40, 0), 0, dark));
}

TEST(FrameDeviationsTest, CorrelatesSampledLevelsWithTheShapes) {
  // Nine samples at tenths of a segment from x = 0 to 100: columns 10, 20, ... 90.
  Canvas canvas(110, 10, 400);
  FrameDeviations d;
  d.Set(canvas.image, true, LineSegment{{0, 5 << 8}, {100 << 8, 5 << 8}});
  // A flat segment has no deviations, yet the sum is 1 and not 0.
  EXPECT_EQ(d.squareSum, 1u);
  int correlation = -1;
  for (unsigned n = 0; n < FrameDeviations::kShapes; ++n) EXPECT_EQ(d.CalcCorrelation(n, correlation), 0);
  // Low, low, low, high, high, high, low, low, low: shape 1.
  canvas.Fill(35, 0, 65, 9, 900);
  d.Set(canvas.image, true, LineSegment{{0, 5 << 8}, {100 << 8, 5 << 8}});
  // Columns 40, 50 and 60 fall in the painted band and the other six outside it. A full match
  // comes out near 4096; the margin leaves room for integer rounding.
  EXPECT_NEAR(d.CalcCorrelation(1, correlation), 4096, 8);
  EXPECT_EQ(correlation, d.CalcCorrelation(1, correlation));
  EXPECT_EQ(d.CalcCorrelation(3, correlation), 0);  // orthogonal to shape 1
  // The other sign turns the correlation over.
  d.Set(canvas.image, false, LineSegment{{0, 5 << 8}, {100 << 8, 5 << 8}});
  EXPECT_NEAR(d.CalcCorrelation(1, correlation), -4096, 8);
  EXPECT_EQ(d.CalcCorrelation(FrameDeviations::kShapes, correlation), 0);
}

TEST(SearchedRegionStackTest, RemembersRegionsTried) {
  Region storage[4];
  SearchedRegionStack stack;
  // The storage is handed over through the base class, so the array must outlive the stack.
  static_cast<StackInterface<Region>&>(stack) = StackInterface<Region>::Over(storage, 4);
  EXPECT_FALSE(stack.IsIncluded(Point{5, 5}));
  stack.Push(Square(0, 0, 10, 10, 0));
  stack.Push(Square(100, 100, 120, 110, 0));
  EXPECT_TRUE(stack.IsIncluded(Point{10, 10}));
  EXPECT_TRUE(stack.IsIncluded(Point{110, 105}));
  EXPECT_FALSE(stack.IsIncluded(Point{50, 50}));
  // Regions are judged by their centre and not by overlap: the 40 by 40 square below covers the
  // whole first region and is still not included.
  EXPECT_FALSE(stack.IsIncluded(Square(5, 5, 30, 9, 0)));   // centre (17, 7)
  EXPECT_TRUE(stack.IsIncluded(Square(0, 0, 20, 20, 0)));   // centre (10, 10)
  EXPECT_FALSE(stack.IsIncluded(Square(0, 0, 40, 40, 0)));  // centre (20, 20)
}

}  // namespace
}  // namespace frame_color_test
}  // namespace DEC2DZarn
