/*
 * Checks the geometry and line sampling of PostalSequentialProcess against results that can be
 * worked out by hand. Some tests are plain arithmetic on points, lines and regions; those that
 * need an image build a Picture, whose flat grey buffer can then be changed pixel by pixel.
 * Outputs are often filled beforehand or carried over from the previous call, so that a refusal
 * which must leave them alone can be told from a result. The tests share no state and can run in
 * whatever order.
 */
#include "postal/sequential_process.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <vector>

namespace sequential_process_test {
namespace {

using namespace DEC2DZarn;

struct Picture {
  std::vector<std::uint16_t> pixels;
  GrayImage image;
  // The pointer is set once the vector owns its storage. It refers to this object's own buffer, so
  // a copied Picture would still show the pixels of the one it was copied from.
  Picture(unsigned w, unsigned h, std::uint16_t level = 800) : pixels(w * h, level), image{w, h, w, nullptr, nullptr} {
    image.pixels = pixels.data();
  }
  void Set(int x, int y, std::uint16_t v) { pixels[static_cast<size_t>(y) * image.stride + x] = v; }
};

TEST(PostalSequentialProcessTest, CalcAngleIndex) {
  // The index counts 15-degree sectors from the positive x axis towards positive y: (10, 3) lies
  // at about 17 degrees and gives 1, (10, -3) at about 343 degrees and gives 22. The zero vector
  // has no direction and gives 15, the same as (-5, -5).
  const struct {
    int x, y, index;
  } cases[] = {{10, 0, 0},   {10, 3, 1},    {10, 6, 2},  {0, 10, 6},   {-10, 0, 12}, {0, -10, 18}, {5, 5, 3},
               {5, -5, 21},  {-5, 5, 9},    {-5, -5, 15}, {10, -3, 22}, {-10, 3, 10}, {3, 10, 4},  {-3, -10, 16},
               {1, 0, 0},    {100000, 1, 0}, {0, 0, 15}};
  for (const auto& c : cases) EXPECT_EQ(PostalSequentialProcess::CalcAngleIndex(c.x, c.y), c.index) << c.x << "," << c.y;
  // Every direction lands in its own 15-degree sector or a neighbour of it.
  for (int deg = 0; deg < 360; ++deg) {
    const double r = deg * 3.14159265358979 / 180;
    const int x = static_cast<int>(1000 * std::cos(r)), y = static_cast<int>(1000 * std::sin(r));
    const int k = PostalSequentialProcess::CalcAngleIndex(x, y);
    const int expected = (deg / 15) % 24;
    // Cutting the coordinates to whole numbers can move a direction across a sector border, so one
    // sector either way is accepted. Working modulo 24 makes 23 and 0 neighbours.
    EXPECT_TRUE(k == expected || (k + 1) % 24 == expected || (expected + 1) % 24 == k) << deg << " " << k;
  }
}

TEST(PostalSequentialProcessTest, ShortSidesAndScanLines) {
  PostalSequentialProcess p;
  LineSegment a{}, b{};
  unsigned la = 0, lb = 0;
  // A square: ties give A = P2 -> P3 and B = P0 -> P1.
  const Region square{{{0, 0}, {10, 0}, {10, 10}, {0, 10}}};
  p.GetShortSideLine(square, &a, &la, &b, &lb);
  EXPECT_EQ(a, (LineSegment{{10, 10}, {0, 10}}));
  EXPECT_EQ(b, (LineSegment{{0, 0}, {10, 0}}));
  // A wide region: the short sides are P1 -> P2 and P3 -> P0.
  const Region wide{{{0, 0}, {100, 0}, {100, 20}, {0, 22}}};
  p.GetShortSideLine(wide, &a, &la, &b, &lb);
  EXPECT_EQ(a, (LineSegment{{100, 0}, {100, 20}}));
  EXPECT_EQ(la, 20u);
  EXPECT_EQ(b, (LineSegment{{0, 22}, {0, 0}}));
  EXPECT_EQ(lb, 22u);
  // Try tables: spread 6 places the starts at 1/2, 1/6 and 5/6 of A; spread 2 with offset 2 half a side
  // before A's start.
  const int offsets[] = {0, 2, -2, 1, -1};
  const LineSegment sideA{{0, 0}, {0, 60}}, sideB{{100, 60}, {100, 0}};
  LineSegment s{};
  // The start lies at half the side less offset times side over spread: offset 2 with spread 6
  // gives 30 - 2 * 60 / 6 = 10. Sides A and B run in opposite directions round the region, so the
  // end is measured from B's far end to keep the line level.
  p.CalcFirstScanLine(60, 60, 0, 0, 6, offsets, sideA, sideB, &s);
  EXPECT_EQ(s, (LineSegment{{0, 30}, {100, 30}}));
  p.CalcFirstScanLine(60, 60, 0, 1, 6, offsets, sideA, sideB, &s);
  EXPECT_EQ(s, (LineSegment{{0, 10}, {100, 10}}));
  p.CalcFirstScanLine(60, 60, 1, 2, 6, offsets, sideA, sideB, &s);
  EXPECT_EQ(s, (LineSegment{{0, 50}, {100, 50}}));
  // Now 30 - 2 * 60 / 2 = -30: a start outside the side is not clamped.
  p.CalcFirstScanLine(60, 60, 0, 1, 2, offsets, sideA, sideB, &s);
  EXPECT_EQ(s.start, (Point{0, -30}));
  const LineSegment keep = s;
  // A third argument of 2 writes nothing, so the line of the previous call stays.
  p.CalcFirstScanLine(60, 60, 2, 0, 6, offsets, sideA, sideB, &s);
  EXPECT_EQ(s, keep);
  // Next pattern scan lines.
  const LineSegment s1{{0, 0}, {0, 40}}, s2{{80, 0}, {80, 40}};
  p.CalcNextPatternScanLine(0, 4, s1, s2, &s);
  EXPECT_EQ(s, keep);
  // Index i of 4 moves both ends i quarters along s1 and s2, so 4 reaches their far ends, while
  // index 0 above writes nothing.
  p.CalcNextPatternScanLine(1, 4, s1, s2, &s);
  EXPECT_EQ(s, (LineSegment{{0, 10}, {80, 10}}));
  p.CalcNextPatternScanLine(4, 4, s1, s2, &s);
  EXPECT_EQ(s, (LineSegment{{0, 40}, {80, 40}}));
}

TEST(PostalSequentialProcessTest, CutRegion) {
  PostalSequentialProcess p;
  const Rectangle w{3, 3, 96, 96};
  Region out{};
  const Region r{{{10, 10}, {50, 10}, {50, 120}, {10, 120}}};
  // Only the lower side leaves the rectangle, so its two corners move from 120 to 96 and the other
  // two stay.
  ASSERT_EQ(p.CutRegion(r, w, &out), 1);
  EXPECT_EQ(out.corner[0], (Point{10, 10}));
  EXPECT_EQ(out.corner[1], (Point{50, 10}));
  EXPECT_EQ(out.corner[2].y, 96);
  EXPECT_EQ(out.corner[3].y, 96);
  // Every side crossing the rectangle: nothing to cut from.
  const Region big{{{0, 50}, {50, 0}, {100, 50}, {50, 100}}};
  Region untouched{{{1, 1}, {1, 1}, {1, 1}, {1, 1}}};
  EXPECT_EQ(p.CutRegion(big, w, &untouched), 0);
  EXPECT_EQ(untouched.corner[0], (Point{1, 1}));
  // A long region past both ends of the rectangle: its long sides are cut at the rectangle's edges,
  // whichever corner comes first.
  const struct {
    // The bands are 140 by 20 and 20 by 139. The second row is the first one renumbered by one
    // corner, and the expected corners keep the order of the input.
    Region region;
    Point expected[4];
  } across[] = {
      {{{{-20, 40}, {120, 40}, {120, 60}, {-20, 60}}}, {{3, 40}, {96, 40}, {96, 60}, {3, 60}}},
      {{{{-20, 60}, {-20, 40}, {120, 40}, {120, 60}}}, {{3, 60}, {3, 40}, {96, 40}, {96, 60}}},
      {{{{40, -9}, {60, -9}, {60, 130}, {40, 130}}}, {{40, 3}, {60, 3}, {60, 96}, {40, 96}}},
  };
  for (const auto& a : across) {
    Region cut{};
    ASSERT_EQ(p.CutRegion(a.region, w, &cut), 1);
    for (int i = 0; i < 4; ++i) EXPECT_EQ(cut.corner[i], a.expected[i]) << "corner " << i;
  }
  // Past both ends but not long: refused as before.
  const Region square{{{-20, -20}, {120, -20}, {120, 120}, {-20, 120}}};
  EXPECT_EQ(p.CutRegion(square, w, &untouched), 0);
}

TEST(PostalSequentialProcessTest, StepsAndOffsets) {
  PostalSequentialProcess p;
  Picture pic(50, 40);
  const struct {
    Point q;
    Point step;
  } cases[] = {{{10, 0}, {1, 0}},  {{10, 10}, {1, 1}}, {{0, 10}, {0, 1}}, {{-10, 1}, {-1, 0}},
               {{-10, -10}, {-1, -1}}, {{10, 6}, {1, 1}}, {{10, 4}, {1, 0}}, {{0, 0}, {-1, -1}}};
  for (const auto& c : cases) {
    // The step exists as a pointer offset, which needs the image to be turned back into x and y,
    // and as a plain vector; both must agree. The slope is rounded: (10, 6) steps diagonally, (10,
    // 4) straight.
    PtrVector v{};
    p.CalcApproximativeVector(pic.image, Point{0, 0}, c.q, false, &v);
    // Starts at a value that no case expects, so an output left unwritten fails.
    Point back{9, 9};
    p.PtrVectorToOffset(pic.image, v, &back);
    EXPECT_EQ(back, c.step) << c.q.x << "," << c.q.y;
    Vector w{};
    p.CalcApproximativeVector(pic.image, Point{0, 0}, c.q, false, &w);
    EXPECT_EQ(w.x, c.step.x);
    EXPECT_EQ(w.y, c.step.y);
  }
  Vector w{};
  p.CalcApproximativeVector(pic.image, Point{0, 0}, Point{10, 0}, true, &w);  // a quarter turn: (0, 10)
  EXPECT_EQ(w.x, 0);
  EXPECT_EQ(w.y, 1);
  Point step{};
  p.PtrVectorToOffset(pic.image, PtrVector{2}, &step);
  EXPECT_EQ(step, (Point{0, 0}));
}

TEST(PostalSequentialProcessTest, CombineLineAveragesParallelLines) {
  PostalSequentialProcess p;
  Picture pic(60, 30);
  // Rows 10, 11 and 9 at levels 100, 400 and 700: their mean is 400.
  for (int x = 0; x < 60; ++x) pic.Set(x, 9, 700), pic.Set(x, 10, 100), pic.Set(x, 11, 400);
  std::vector<PickLineElement> a(PickLineToolSet::kCapacity), b(PickLineToolSet::kCapacity);
  PickLineToolSet tools(a.data(), b.data());
  PtrVector down{};
  p.CalcApproximativeVector(pic.image, Point{0, 0}, Point{0, 5}, false, &down);
  ASSERT_TRUE(p.CombineLine(pic.image, LineSegment{{5, 10}, {45, 10}}, 3, down, &tools));
  // Both end pixels are sampled, x = 5 to 45, hence 41.
  ASSERT_EQ(tools.pick.Count(), 41u);
  // The top pointer stands on the last element, not past it, so the loop includes it.
  for (const PickLineElement* e = tools.pick.first; e <= tools.pick.top; ++e) EXPECT_EQ(e->level, 400);
  EXPECT_EQ(tools.pick.first[1].position, 40);  // one pixel is 40 line-coordinate units on a 40-pixel line
  // One line: just the row.
  ASSERT_TRUE(p.CombineLine(pic.image, LineSegment{{5, 10}, {45, 10}}, 1, down, &tools));
  // The earlier 400s are gone from the bottom of the stack: the call starts it anew without a
  // Clear.
  EXPECT_EQ(tools.pick.first->level, 100);
  // Closer than the line count to an edge: refused, stack untouched.
  tools.pick.Clear();
  EXPECT_FALSE(p.CombineLine(pic.image, LineSegment{{2, 10}, {45, 10}}, 3, down, &tools));
  EXPECT_TRUE(tools.pick.IsEmpty());
  EXPECT_FALSE(p.CombineLine(pic.image, LineSegment{{5, 28}, {45, 28}}, 2, down, &tools));
}

TEST(PostalSequentialProcessTest, SmoothingDistancesAndPoints) {
  PostalSequentialProcess p;
  PickLineElement e[4] = {{0, 100}, {1, 400}, {2, 400}, {3, 400}};
  auto st = StackInterface<PickLineElement>::Over(e, 4);
  st.top = st.first + 3;
  // N = 3: y = y / 2 + x / 2.
  EXPECT_EQ(p.CalcExponentialMovingAverage(3, &st), 362u);
  EXPECT_EQ(e[1].level, 250);
  EXPECT_EQ(e[2].level, 325);
  EXPECT_EQ(p.CalcDistance(Point{0, 0}, Point{3, 4}), 5u);
  EXPECT_EQ(p.CalcDistance(Point{0, 0}, Point{2, 2}), 2u);
  EXPECT_EQ(PostalIsqrt(0), 0u);
  EXPECT_EQ(PostalIsqrt(99), 9u);
  EXPECT_EQ(PostalIsqrt(100), 10u);
  const Line horizontal{0, -10, 50};  // y = 5, direction (b, -a) = (-10, 0)
  Point o1{}, o2{};
  p.CalcPointOnLine(horizontal, 4, Point{20, 5}, &o1, &o2);
  EXPECT_EQ(o1, (Point{16, 5}));
  EXPECT_EQ(o2, (Point{24, 5}));
  // With two distances, the first belongs to the point along (b, -a), here towards smaller x, and
  // the second to the opposite point.
  p.CalcPointOnLine(horizontal, 4, 6, Point{20, 5}, &o1, &o2);
  EXPECT_EQ(o2, (Point{26, 5}));
  p.CalcPointPerpLine(horizontal, 3, Point{20, 5}, &o1, &o2);
  EXPECT_EQ(o1, (Point{20, 2}));
  EXPECT_EQ(o2, (Point{20, 8}));
  p.CalcPointOnLine(Line{0, 0, 0}, 4, Point{7, 7}, &o1, &o2);
  EXPECT_EQ(o1, (Point{7, 7}));
  p.ExtendedLineSegment(LineSegment{{10, 10}, {20, 10}}, 3, &o1, &o2);
  EXPECT_EQ(o1, (Point{7, 10}));
  EXPECT_EQ(o2, (Point{23, 10}));
  p.ExtendedLineSegment(LineSegment{{4, 4}, {4, 4}}, 3, &o1, &o2);
  EXPECT_EQ(o1, (Point{4, 4}));
  EXPECT_EQ(o2, (Point{4, 4}));
  Region r{{{0, 0}, {1, 0}, {1, 1}, {0, 1}}};
  p.ReverseRegion(false, &r);
  EXPECT_EQ(r.corner[0], (Point{0, 0}));
  // A half turn: corners 0 and 1 receive corners 2 and 3, so the order round the region is kept.
  p.ReverseRegion(true, &r);
  EXPECT_EQ(r.corner[0], (Point{1, 1}));
  EXPECT_EQ(r.corner[1], (Point{0, 1}));
  Picture pic(20, 10);
  // The margin is counted from the last pixel: with a width of 20 the largest x is 19 - 2 = 17.
  EXPECT_TRUE(p.IsInImage(pic.image, 2, LineSegment{{2, 2}, {17, 7}}));
  EXPECT_FALSE(p.IsInImage(pic.image, 2, LineSegment{{2, 2}, {18, 7}}));
}

}  // namespace
}  // namespace sequential_process_test
