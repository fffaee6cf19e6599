/*
 * Draws an artificial label and checks the search for the four dashes of its text line, the
 * painting that follows, and the cases that are refused. Each label owns its pixels, so a test can
 * compare single pixels, or the whole image, with what was drawn. Start gets a region that is
 * separate from the drawing, which lets a refusal case describe the symbol differently from how it
 * was drawn.
 */
#include "core/product_key_paint.h"

#include <gtest/gtest.h>

#include <vector>

#include "support/alloc_counter.h"

namespace DEC2DZarn {
namespace product_key_paint_test {
namespace {

constexpr int kPaper = 850;
constexpr int kInk = 150;

// A product-key label: a bar code from x = left over 300 pixels, rows top .. top + 60, and the
// key above it: 29 character slots of 300 / 29 pixels centred on the line 35 pixels above the
// bars, five blocks of five dark characters with a short dash in slots 5, 11, 17 and 23.
struct Label {
  Label(int left, int top) : pixels(640 * 480, kPaper), left(left), top(top) {
    image = GrayImage{640, 480, 640, pixels.data(), nullptr};
    // Fill includes both ends, so bars are 3 pixels wide with gaps of 3.
    for (int x = left; x < left + 300; x += 6) Fill(x, top, x + 2, top + 60, kInk);
    const int line = top - 35;
    for (int slot = 0; slot < 29; ++slot) {
      // The middle of a slot is an odd number of half slots, each 300 / 58 pixels. Slot 5 is
      // centred 11 * 300 / 58 = 56 pixels from the left edge.
      const int centre = left + (2 * slot + 1) * 300 / 58;
      if (slot % 6 == 5) {
        Fill(centre - 3, line - 1, centre + 3, line + 1, kInk);
      } else {
        Fill(centre - 3, line - 10, centre + 3, line + 10, kInk);
      }
    }
  }
  void Fill(int l, int t, int r, int b, int level) {
    for (int y = t; y <= b; ++y) {
      for (int x = l; x <= r; ++x) {
        // Clipping is needed: for a label with top 40 the text line is at row 5 and its characters
        // would begin at row -5.
        if (x >= 0 && y >= 0 && x < 640 && y < 480) pixels[y * 640 + x] = static_cast<std::uint16_t>(level);
      }
    }
  }
  Region Symbol() const { return Region{{{left, top}, {left + 300, top}, {left + 300, top + 60}, {left, top + 60}}}; }
  int At(int x, int y) const { return pixels[y * 640 + x]; }

  std::vector<std::uint16_t> pixels;
  GrayImage image;
  int left;
  int top;
};

TEST(PaintForProductKeyTest, FindsTheHyphensAndPaintsTheTextLine) {
  Label label(100, 200);
  PaintForProductKeySubroutine paint;
  Array<Point, 6> points;
  ASSERT_TRUE(paint.CalcBlockPointArray(label.image, label.Symbol(), points));
  for (int i = 1; i <= 4; ++i) {
    // Dash i follows i blocks of five and i - 1 earlier dashes, so it sits in slot 6 * i - 1: 5,
    // 11, 17 and 23.
    const int slot = 6 * i - 1;
    EXPECT_NEAR(points[i].x, 100 + (2 * slot + 1) * 300 / 58, 1) << i;
    EXPECT_NEAR(points[i].y, 165, 1) << i;
  }
  Rectangle painted{0, 0, 0, 0};
  {
    // The counter covers only Start, not the setup of the label.
    testkit::AllocationCounter counter;
    ASSERT_TRUE(paint.Start(label.Symbol(), label.image, painted));
    EXPECT_EQ(counter.Count(), 0u);
  }
  // The painted area begins 1.25 bar heights above the bars: 200 - 75 = 125, and (1800 - 1300 + 2)
  // >> 2 gives the same. The text, rows 155 to 175, lies inside.
  EXPECT_EQ(painted.top, (9 * 200 - 5 * 260 + 2) >> 2);
  EXPECT_EQ(painted.bottom, 200);
  EXPECT_EQ(painted.left, points[2].x);
  EXPECT_EQ(painted.right, points[3].x);
  // The hyphens are gone, the characters stay, the symbol's upper half is erased.
  for (int i = 1; i <= 4; ++i) EXPECT_GT(label.At(points[i].x, 165), 700) << i;
  EXPECT_EQ(label.At(100 + 300 / 58, 165), kInk);
  // Column 102 belongs to the first bar. Row 210 is above the middle of the bars at 230 and is
  // erased, row 250 is below it and keeps its ink.
  EXPECT_GT(label.At(102, 210), 700);
  EXPECT_EQ(label.At(102, 250), kInk);
  EXPECT_EQ(label.At(200, painted.top - 1), kPaper);
}

TEST(PaintForProductKeyTest, RefusesBeforeTouchingTheImage) {
  PaintForProductKeySubroutine paint;
  Rectangle painted{0, 0, 0, 0};
  struct Case {
    const char* name;
    int left, top;
    Region region;
  };
  Label upright(100, 200);
  // The first region lists the bottom corners first. The others are upright but leave too little
  // room: with top 40 the painted area would begin above row 0, and the last two touch column 0 or
  // 639.
  const Case cases[] = {
      {"not upright", 100, 200, Region{{{100, 260}, {400, 260}, {400, 200}, {100, 200}}}},
      {"text above the image", 100, 40, Region{{{100, 40}, {400, 40}, {400, 100}, {100, 100}}}},
      {"text line past the left border", 0, 200, Region{{{0, 200}, {300, 200}, {300, 260}, {0, 260}}}},
      {"text line past the right border", 339, 200, Region{{{339, 200}, {639, 200}, {639, 260}, {339, 260}}}},
  };
  for (const Case& c : cases) {
    Label label(c.left, c.top);
    // The whole image is compared, so a refusal that came after some painting would fail.
    const std::vector<std::uint16_t> before = label.pixels;
    EXPECT_FALSE(paint.Start(c.region, label.image, painted)) << c.name;
    EXPECT_TRUE(label.pixels == before) << c.name;
  }
}

TEST(PaintForProductKeyTest, PaintRectangleSetsOrCapsWithinTheImage) {
  std::vector<std::uint16_t> pixels = {100, 900, 100, 900, 500, 500, 500, 500, 300, 300, 300, 300};
  GrayImage image{4, 3, 4, pixels.data(), nullptr};
  PaintForProductKeySubroutine paint;
  // With true the level is an upper limit: 900 drops to 400 while 100 stays. With false, as below,
  // the level is written outright.
  paint.PaintRectangle(Rectangle{0, 0, 3, 0}, 400, true, image);
  EXPECT_EQ(pixels[0], 100);
  EXPECT_EQ(pixels[1], 400);
  paint.PaintRectangle(Rectangle{2, 1, 9, 9}, 7, false, image);  // clipped to the image
  EXPECT_EQ(pixels[5], 500);
  EXPECT_EQ(pixels[6], 7);
  EXPECT_EQ(pixels[11], 7);
  paint.PaintRectangle(Rectangle{3, 0, 2, 2}, 0, false, image);  // right < left: nothing
  EXPECT_EQ(pixels[10], 7);
  EXPECT_EQ(pixels[8], 300);
}

}  // namespace
}  // namespace product_key_paint_test
}  // namespace DEC2DZarn
