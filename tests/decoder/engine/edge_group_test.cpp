#include "engine/edge_group.h"

#include <gtest/gtest.h>

#include <vector>

namespace DEC2DZarn {
namespace edge_group_test {
namespace {

Region Quad(Point a, Point b, Point c, Point d) { return Region{{a, b, c, d}}; }

TEST(EdgeGroup, SquarishTest) {
  struct Case {
    Region r;
    unsigned minSide;
    bool want;
  } cases[] = {
      {Quad({0, 0}, {100, 0}, {100, 100}, {0, 100}), 8, true},
      {Quad({0, 0}, {150, 0}, {150, 100}, {0, 100}), 8, true},    // 1.5 times: still squarish
      {Quad({0, 0}, {160, 0}, {160, 100}, {0, 100}), 8, false},   // 1.6 times
      {Quad({0, 0}, {100, 0}, {160, 100}, {0, 100}), 8, false},   // opposite sides 100 and 160
      {Quad({0, 0}, {7, 0}, {7, 7}, {0, 7}), 8, false},           // below the smallest side
      {Quad({0, 0}, {8, 0}, {8, 8}, {0, 8}), 8, true},
  };
  for (const Case& c : cases) EXPECT_EQ(EdgeGroup2::CheckRegion(c.r, c.minSide), c.want) << c.r.corner[1].x;
}

TEST(EdgeGroup, OrientationClasses) {
  struct Case {
    Vector v;
    int want;
  } cases[] = {{{10, 0}, 0}, {{-10, 0}, 0}, {{0, 10}, 8}, {{0, -10}, 8}, {{10, -10}, 4}, {{10, 10}, 11}};
  for (const Case& c : cases) EXPECT_EQ(OrientationClass(c.v), c.want) << c.v.x << "," << c.v.y;
}

EdgeGroup2 Group(int left, int top, int right, int bottom) {
  EdgeGroup2 g{};
  g.leftmost = {left, bottom};
  g.topmost = {left, top};
  g.rightmost = {right, top};
  g.bottommost = {right, bottom};
  g.topLeft = {left, top};
  g.topRight = {right, top};
  g.bottomRight = {right, bottom};
  g.bottomLeft = {left, bottom};
  g.centre = {(left + right) / 2, (top + bottom) / 2};
  g.contrast = 200;
  g.inside = true;
  return g;
}

TEST(EdgeGroup, NearnessIsOneSided) {
  EdgeGroupRegion a, b;
  a.Set(Quad({10, 10}, {20, 10}, {20, 20}, {10, 20}));
  b.Set(Quad({28, 10}, {40, 10}, {40, 20}, {28, 20}));  // 8 px right of a
  EXPECT_TRUE(EdgeGroupRegion::IsNear(a, b));
  b.Set(Quad({29, 10}, {40, 10}, {40, 20}, {29, 20}));  // 9 px
  EXPECT_FALSE(EdgeGroupRegion::IsNear(a, b));
  EdgeGroupRegion big;
  big.Set(Quad({0, 0}, {100, 0}, {100, 100}, {0, 100}));
  EXPECT_FALSE(EdgeGroupRegion::IsNear(a, big));
  EXPECT_TRUE(EdgeGroupRegion::IsNear(big, a));
}

// A group that merges with nothing is stored as searched, a merged one as still to search.
TEST(EdgeGroup, RegistryMarksUnmergedGroupsDecoded) {
  EdgeGroupGroup registry;
  registry.Reset();
  EXPECT_FALSE(registry.ResisterEdgeGroup(Group(10, 10, 50, 50)));
  EXPECT_FALSE(registry.ResisterEdgeGroup(Group(10, 10, 50, 50)));  // the same again: near, not widened
  ASSERT_EQ(registry.stack.Count(), 2u);
  EXPECT_TRUE(registry.stack[0].decoded);
  EXPECT_TRUE(registry.stack[1].decoded);

  EXPECT_TRUE(registry.ResisterEdgeGroup(Group(30, 30, 80, 80)));  // widens both stored entries
  ASSERT_EQ(registry.stack.Count(), 1u);
  EXPECT_FALSE(registry.stack[0].decoded);
  EXPECT_EQ(registry.stack[0].leftmost.x, 10);
  EXPECT_EQ(registry.stack[0].rightmost.x, 80);
}

TEST(EdgeGroup, FullRegistryKeepsNewGroupsOut) {
  EdgeGroupGroup registry;
  registry.Reset();
  for (int i = 0; i < 256; ++i) registry.ResisterEdgeGroup(Group(i * 100, 0, i * 100 + 10, 10));
  ASSERT_EQ(registry.stack.Count(), 256u);
  EXPECT_FALSE(registry.ResisterEdgeGroup(Group(0, 5000, 10, 5010)));
  EXPECT_EQ(registry.stack.Count(), 256u);
}

struct Canvas {
  unsigned width, height;
  std::vector<std::uint16_t> pixels;
  Canvas(unsigned w, unsigned h, std::uint16_t level) : width(w), height(h), pixels(w * h, level) {}
  void Fill(int left, int top, int right, int bottom, std::uint16_t level) {
    for (int y = top; y <= bottom; ++y)
      for (int x = left; x <= right; ++x) pixels[x + y * width] = level;
  }
  GrayImage Image() { return GrayImage{width, height, width, pixels.data(), nullptr}; }
};

TEST(EdgeGroup, UprightDarkSquareIsRegionWithDarkL) {
  Canvas canvas(200, 200, 800);
  canvas.Fill(50, 50, 149, 149, 100);
  const GrayImage image = canvas.Image();
  const EdgeGroup2 g = Group(50, 50, 149, 149);
  JudgeEdgeLineSubroutine judge;
  CalcDotSubroutine dots;
  Region region;
  LPattern axisL{}, diagonalL{};
  LineSegment edge, centreLine;
  CircleArea circle;
  Dot dot;
  bool regionFound, axisLFound, diagonalLFound, edgeFound, centreLineFound, circleFound, dotFound;
  ASSERT_TRUE(g.CalcAllPattern(image, judge, dots, 1, region, regionFound, axisL, axisLFound, diagonalL,
                               diagonalLFound, edge, edgeFound, centreLine, centreLineFound, circle, circleFound, dot,
                               dotFound));
  EXPECT_TRUE(regionFound);
  EXPECT_TRUE(axisLFound);
  EXPECT_FALSE(axisL.flag);  // dark interior
  EXPECT_TRUE(circleFound);
  EXPECT_FALSE(dotFound);
  EXPECT_FALSE(centreLineFound);
  EXPECT_EQ(region.corner[0], (Point{50, 50}));

  // The inverted square gives the opposite polarity.
  Canvas light(200, 200, 100);
  light.Fill(50, 50, 149, 149, 800);
  ASSERT_TRUE(g.CalcAllPattern(light.Image(), judge, dots, 1, region, regionFound, axisL, axisLFound, diagonalL,
                               diagonalLFound, edge, edgeFound, centreLine, centreLineFound, circle, circleFound, dot,
                               dotFound));
  EXPECT_TRUE(axisLFound);
  EXPECT_TRUE(axisL.flag);
}

// A large symbol's group may meet at a ragged corner: its extremes then give a region with a stub
// side a few pixels long on the symbol's own edge. The stub is no leg: the L is the two long sides
// that meet at the solid corner, whichever corner the region starts at, with the stub as strong as
// the long sides or stronger.
TEST(EdgeGroup, AStubSideIsNoLegOfTheL) {
  const Point tl{184, 103}, stubTop{467, 363}, br{467, 380}, bl{184, 380};
  struct Case {
    const char* name;
    std::uint16_t stubPatch;  // the level of the dark patch by the stub (the square's own level: none)
  } cases[] = {{"stub as strong as the sides", 200}, {"stub stronger than the sides", 0}};
  for (const Case& c : cases) {
    Canvas canvas(560, 480, 800);
    canvas.Fill(tl.x, tl.y, br.x, br.y, 200);
    canvas.Fill(br.x - 30, stubTop.y - 4, br.x, br.y, c.stubPatch);
    const Point corners[4] = {tl, stubTop, br, bl};
    for (int shift = 0; shift < 4; ++shift) {
      const Region r = Quad(corners[shift], corners[(shift + 1) & 3], corners[(shift + 2) & 3], corners[(shift + 3) & 3]);
      JudgeEdgeLineSubroutine judge;
      LPattern l{};
      bool single = false, parallel = false;
      ASSERT_TRUE(EdgeGroup2::CalcLPattern(canvas.Image(), r, judge, 1, false, l, single, parallel))
          << c.name << ", shift " << shift;
      EXPECT_EQ(l.first.start, br) << c.name << ", shift " << shift;
      EXPECT_EQ(l.first.end, bl) << c.name << ", shift " << shift;
      EXPECT_EQ(l.second.start, bl) << c.name << ", shift " << shift;
      EXPECT_EQ(l.second.end, tl) << c.name << ", shift " << shift;
      EXPECT_FALSE(l.flag) << c.name << ", shift " << shift;
    }
  }
}

// A search without a dot reader skips the dot test: the group's other findings stay as they were.
TEST(EdgeGroup, TheDotTestIsSparedWhenNoDotIsWanted) {
  for (int size : {4, 8, 13}) {
    Canvas canvas(200, 200, 100);
    canvas.Fill(60, 60, 60 + size, 60 + size, 800);  // a light dot up to 12 px
    const GrayImage image = canvas.Image();
    const EdgeGroup2 g = Group(60, 60, 60 + size, 60 + size);
    JudgeEdgeLineSubroutine judge;
    CalcDotSubroutine dots;
    struct Findings {
      Region region{};
      LPattern axisL{}, diagonalL{};
      LineSegment edge{}, centreLine{};
      CircleArea circle{};
      Dot dot{};
      bool found[7] = {};
    } wanted, spared;
    for (Findings* f : {&wanted, &spared}) {
      ASSERT_TRUE(g.CalcAllPattern(image, judge, dots, 1, f->region, f->found[0], f->axisL, f->found[1], f->diagonalL,
                                   f->found[2], f->edge, f->found[3], f->centreLine, f->found[4], f->circle,
                                   f->found[5], f->dot, f->found[6], f == &wanted));
    }
    EXPECT_EQ(wanted.found[6], size <= 12) << size;
    EXPECT_FALSE(spared.found[6]);
    for (int i = 0; i < 6; ++i) EXPECT_EQ(wanted.found[i], spared.found[i]) << size << " finding " << i;
    for (int i = 0; i < 4; ++i) EXPECT_EQ(wanted.region.corner[i], spared.region.corner[i]) << size;
    EXPECT_EQ(wanted.axisL.first, spared.axisL.first) << size;
    EXPECT_EQ(wanted.diagonalL.second, spared.diagonalL.second) << size;
  }
}

TEST(EdgeGroup, JudgeRejectsShortAndMixedSides) {
  Canvas canvas(100, 100, 800);
  canvas.Fill(0, 50, 99, 99, 100);  // a horizontal edge at y = 50
  const GrayImage image = canvas.Image();
  JudgeEdgeLineSubroutine judge;
  bool bright = false;
  EXPECT_TRUE(judge.Start(image, LineSegment{{10, 50}, {18, 50}}, 1, false, bright));
  EXPECT_TRUE(bright);  // light above = left of a rightward side
  EXPECT_FALSE(judge.Start(image, LineSegment{{10, 50}, {17, 50}}, 1, false, bright));
  EXPECT_FALSE(judge.Start(image, LineSegment{{10, 50}, {60, 50}}, 1, true, bright));  // wrong family
  Canvas flat(100, 100, 500);
  EXPECT_FALSE(judge.Start(flat.Image(), LineSegment{{10, 50}, {60, 50}}, 1, false, bright));
  // Near the bottom rows the cross window would leave the image: refused.
  EXPECT_FALSE(judge.Start(image, LineSegment{{10, 98}, {60, 98}}, 2, false, bright));
}

// A side whose start lies inside the symbol's own dark bar (the region's corner a few pixels past
// the L's corner): the walk from there meets one strong step and then only the bar's inside, and
// runs through without holding the edge. The walk from the far end follows the edge and judges the
// side. The same pixels at every quarter turn.
TEST(EdgeGroup, JudgeTakesTheFarEndWhenTheFirstWalkHoldsNoEdge) {
  constexpr int kSide = 400;
  Canvas upright(kSide, kSide, 800);
  for (int y = 0; y < kSide; ++y) {
    for (int x = 100; x < kSide; ++x) upright.pixels[x + y * kSide] = static_cast<std::uint16_t>(200 + 2 * (x - 100) / 3);
  }
  upright.Fill(107, 290, 140, 300, 60);  // a dark spot where the first walk starts
  const Point start{106, 300}, end{100, 100};  // light on the side's left
  for (int q = 0; q < 4; ++q) {
    // Turned clockwise q times: (x, y) -> (side - 1 - y, x).
    auto turn = [q](Point p) {
      for (int i = 0; i < q; ++i) p = Point{kSide - 1 - p.y, p.x};
      return p;
    };
    Canvas turned(kSide, kSide, 0);
    for (int y = 0; y < kSide; ++y) {
      for (int x = 0; x < kSide; ++x) {
        const Point t = turn(Point{x, y});
        turned.pixels[t.x + t.y * kSide] = upright.pixels[x + y * kSide];
      }
    }
    JudgeEdgeLineSubroutine judge;
    bool bright = false;
    EXPECT_TRUE(judge.Start(turned.Image(), LineSegment{turn(start), turn(end)}, 1, false, bright)) << 90 * q;
    EXPECT_TRUE(bright) << 90 * q;
  }
}

TEST(DotCheck, Classification) {
  Canvas canvas(40, 40, 800);
  canvas.Fill(18, 18, 22, 22, 100);
  const GrayImage image = canvas.Image();
  CalcDotSubroutine check;
  struct Case {
    Region r;
    unsigned maxSize;
    bool want;
    unsigned size;
  } cases[] = {
      {Quad({17, 17}, {23, 17}, {23, 23}, {17, 23}), 12, true, 6},
      {Quad({17, 17}, {23, 17}, {23, 23}, {17, 23}), 5, false, 0},   // larger than the maximum
      {Quad({20, 20}, {21, 20}, {21, 21}, {20, 21}), 12, false, 0},  // size 1
      {Quad({10, 17}, {20, 17}, {20, 20}, {10, 20}), 12, false, 0},  // sides 10, 3, 10, 3
      {Quad({0, 0}, {6, 0}, {6, 6}, {0, 6}), 12, false, 0},          // at the border
  };
  for (const Case& c : cases) {
    Dot dot{};
    EXPECT_EQ(check.Start(image, c.r, c.maxSize, 8, dot), c.want) << c.r.corner[0].x;
    if (c.want) {
      EXPECT_EQ(dot.size, c.size);
      EXPECT_TRUE(dot.isBlack);
      EXPECT_EQ(dot.kind, 0u);
      EXPECT_EQ(dot.center, (Point{20 << 8, 20 << 8}));
    }
  }
}

TEST(DotCheck, SamplesNextToTheBorderStayInside) {
  Canvas canvas(12, 12, 800);
  canvas.Fill(1, 1, 10, 10, 100);
  CalcDotSubroutine check;
  Dot dot{};
  // Corners one pixel inside the image: allowed, and every read stays in the buffer.
  check.Start(canvas.Image(), Quad({1, 1}, {10, 1}, {10, 10}, {1, 10}), 12, 8, dot);
  // The last pixel: its neighbours beyond the border repeat the edge, so the flat corner reads c.
  EXPECT_EQ(CalcDotSubroutine::LapLuminance(canvas.Image(), Point{11, 11}, 0), 800u);
  EXPECT_EQ(CalcDotSubroutine::LapLuminance(canvas.Image(), Point{0, 0}, 0), 800u);
}

TEST(DotCheck, TrianglePoints) {
  Dot dot{};
  ASSERT_TRUE(CalcDotSubroutine::CalcTrianglePoints(Quad({0, 0}, {4, 0}, {6, 12}, {-2, 12}), 0, dot));
  EXPECT_EQ(dot.center, (Point{2, 3}));
  EXPECT_EQ(dot.second, (Point{1, 9}));
  EXPECT_EQ(dot.third, (Point{3, 9}));
  EXPECT_FALSE(CalcDotSubroutine::CalcTrianglePoints(Quad({0, 0}, {4, 0}, {4, 1}, {0, 1}), 0, dot));
}

}  // namespace
}  // namespace edge_group_test
}  // namespace DEC2DZarn
