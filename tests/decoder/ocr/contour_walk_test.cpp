#include "ocr/contour_walk.h"

#include <gtest/gtest.h>

#include "ocr_frame.h"

namespace DEC2DZarn {
namespace contour_walk_test {
namespace {

using W = ContourWalk;

TEST(ContourWalkTest, MovesAndLengthsByPatternAndPreviousDirection) {
  // Rows of the walk's table that carry its distinctions: the starts of the two polarities, the
  // saddles that depend on where the walk came from, and the straight edges.
  struct Case {
    unsigned pattern;
    int previous;
    int move;
    int length;
  };
  const Case cases[] = {
      {1, W::kStartDark, W::kRight, 141}, {1, W::kStartLight, W::kDown, 141}, {1, W::kLeft, W::kDown, 141},
      {6, W::kDown, W::kLeft, 141},       {6, W::kLeft, W::kDown, 141},       {6, W::kUp, W::kRight, 141},
      {6, W::kRight, W::kUp, 141},        {9, W::kDown, W::kRight, 141},      {9, W::kLeft, W::kUp, 141},
      {9, W::kUp, W::kLeft, 141},         {9, W::kRight, W::kDown, 141},      {3, W::kLeft, W::kLeft, 200},
      {5, W::kDown, W::kDown, 200},       {10, W::kUp, W::kUp, 200},          {12, W::kRight, W::kRight, 200},
      {12, W::kStartDark, W::kLeft, 200}, {7, W::kStartLight, W::kLeft, 141}, {14, W::kUp, W::kRight, 141},
      {0, W::kDown, W::kNone, 0},         {15, W::kStartDark, W::kNone, 0},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(W::NextMove(c.pattern, c.previous), c.move) << c.pattern << " after " << c.previous;
    EXPECT_EQ(W::StepLength(c.pattern), c.length) << c.pattern;
  }
  // Every two-corner edge is straight, everything else that moves cuts a corner.
  for (unsigned p = 1; p < 15; ++p) {
    const bool straight = p == 3 || p == 5 || p == 10 || p == 12;
    EXPECT_EQ(W::StepLength(p), straight ? 200 : 141) << p;
    for (int d = 0; d < 6; ++d) EXPECT_NE(W::NextMove(p, d), W::kNone) << p << " " << d;
  }
  EXPECT_EQ(W::NextMove(16, 0), W::kNone);
  EXPECT_EQ(W::NextMove(1, 6), W::kNone);
}

// A tracer on a frame whose left half is dark: its cell straddles the edge.
struct EdgeScene {
  ocrtest::Frame frame{96, 96, 800};
  EdgeScene() { frame.Fill(0, 0, 47, 95, 150); }
};

bool SameWindow(const ThresholdCalculator& a, const ThresholdCalculator& b) {
  return a.origin.pixel == b.origin.pixel && a.total == b.total && a.threshold == b.threshold && a.flat == b.flat;
}

TEST(ContourWalkTest, DarkAndLightStartsLeaveTheSameCellDifferently) {
  // Only the bottom-right corner bright: the dark walk goes right, the light one down.
  ocrtest::Frame frame(64, 64, 150);
  frame.Fill(33, 33, 63, 63, 800);
  for (bool light : {false, true}) {
    EdgeTracer tracer;
    tracer.Place(frame.image, 32, 32, 1, ThresholdCalculator::kNoiseReduction);
    ASSERT_EQ(tracer.pattern, 1u);
    int direction = light ? W::kStartLight : W::kStartDark, length = 0;
    ASSERT_TRUE(W::Move(frame.image, tracer, direction, length));
    EXPECT_EQ(length, 141);
    EXPECT_EQ(direction, light ? W::kDown : W::kRight);
    EXPECT_EQ(tracer.x, light ? 32 : 33);
    EXPECT_EQ(tracer.y, light ? 33 : 32);
  }
}

TEST(ContourWalkTest, FlatCellStaysAndKeepsTheLastLength) {
  ocrtest::Frame frame(64, 64, 500);
  EdgeTracer tracer;
  tracer.Place(frame.image, 30, 30, 2, ThresholdCalculator::kNoiseReduction);
  int direction = W::kDown, length = 200;
  EXPECT_FALSE(W::Move(frame.image, tracer, direction, length));
  EXPECT_EQ(direction, W::kDown);
  EXPECT_EQ(length, 200);
  EXPECT_EQ(tracer.x, 30);
  EXPECT_EQ(tracer.y, 30);
}

TEST(ContourWalkTest, CalculatorsAreHandedOverOnOddMultiplesAndSlideOnEven) {
  // Walking down the vertical edge at step s: onto an odd multiple of s the top windows take the
  // bottom ones; onto an even multiple the bottom windows slide and equal windows placed afresh.
  EdgeScene scene;
  const GrayImage& image = scene.frame.image;
  for (int s : {1, 2, 3}) {
    EdgeTracer tracer;
    tracer.Place(image, 47 - (47 % s), 2 * s * 8, s, ThresholdCalculator::kNoiseReduction);
    ASSERT_EQ(tracer.pattern, 5u) << s;  // right column bright: a straight edge down
    for (int k = 0; k < 6; ++k) {
      const EdgeTracer before = tracer;
      int direction = W::kDown, length = 0;
      ASSERT_TRUE(W::Move(image, tracer, direction, length)) << s;
      EXPECT_EQ(direction, W::kDown);
      EXPECT_EQ(length, 200);
      EXPECT_EQ(tracer.y, before.y + s);
      EdgeTracer fresh;
      fresh.Place(image, tracer.x, tracer.y, s, ThresholdCalculator::kNoiseReduction);
      if ((tracer.y / s) % 2 == 1) {
        EXPECT_TRUE(SameWindow(tracer.calculator[0], before.calculator[2])) << s << " " << tracer.y;
        EXPECT_TRUE(SameWindow(tracer.calculator[1], before.calculator[3])) << s << " " << tracer.y;
      } else {
        EXPECT_FALSE(SameWindow(tracer.calculator[2], before.calculator[2])) << s << " " << tracer.y;
        EXPECT_TRUE(SameWindow(tracer.calculator[2], fresh.calculator[2])) << s << " " << tracer.y;
        EXPECT_TRUE(SameWindow(tracer.calculator[3], fresh.calculator[3])) << s << " " << tracer.y;
        EXPECT_TRUE(SameWindow(tracer.calculator[0], before.calculator[0])) << s << " " << tracer.y;
      }
      EXPECT_EQ(tracer.pattern, fresh.pattern);
    }
  }
}

}  // namespace
}  // namespace contour_walk_test
}  // namespace DEC2DZarn
