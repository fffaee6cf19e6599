/*
 * Checks the integer geometry routines in two ways: tables of cases worked out by hand, and
 * comparison with slow plain versions kept here. EuclideanPlain, FitLinePlain and ReducePlain are
 * those references; edge values and random draws from fixed seeds go through both sides, which
 * must agree exactly. Lines are integer triples a, b, c with a*x + b*y + c = 0, and y grows
 * downward. The clipping tests share the constant box from 0 to 10, and the last test runs a few
 * of the routines under an allocation counter.
 */
#include "core/geometry.h"

#include <cstdint>
#include <random>
#include <vector>

#include <gtest/gtest.h>

#include "core/big_integer.h"

#include "support/alloc_counter.h"

namespace DEC2DZarn {
namespace geometry_test {
namespace {

const RectangleBorder kBox = RectangleBorder::FromRectangle(Rectangle{0, 0, 10, 10});

TEST(Geometry, LinesAndTheirReduction) {
  struct Case {
    Point p, q;
    Line expected;
  };
  // The coefficients are a = dy, b = -dx and c = -(a*x + b*y) at the first point: from (0, 0) to
  // (4, 2) that is 2, -4, 0. Nothing is divided out while the values fit 32 bits. In the second
  // case a starts at 200000, and after three halvings c is still -2,499,987,500, below the 32-bit
  // minimum, so a fourth one follows.
  const Case cases[] = {
      {{0, 0}, {4, 2}, {2, -4, 0}},
      // c = -19,999,900,000 is halved four times; b = -1 stays -1 under the arithmetic shift.
      {{100000, 100000}, {100001, 300000}, {12500, -1, -1249993750}},
  };
  for (const Case& c : cases) {
    Line l;
    Geometry::CalcLine(c.p, c.q, l);
    EXPECT_EQ(c.expected, l);
  }
  Line l;
  Geometry::CalcLine(Point{0, 0}, Point{10, 0}, l);
  // The line is 0, -10, 0, so the point (5, -3) gives -10 * -3 = 30.
  EXPECT_GT(l.Value(Point{5, -3}), 0);  // left of the direction with y downward
}

TEST(Geometry, CrossPointsAndDividingPoints) {
  // A recognisable value, to show that parallel lines leave the output as it was.
  Point x{99, 99};
  EXPECT_FALSE(Geometry::CalcCrossPoint(Line{1, 0, -3}, Line{2, 0, 7}, x));
  EXPECT_EQ((Point{99, 99}), x);
  EXPECT_TRUE(Geometry::CalcCrossPoint(Line{1, 0, -3}, Line{0, 1, -5}, x));
  EXPECT_EQ((Point{3, 5}), x);
  struct Case {
    int a;
    Point p;
    int b;
    Point q;
    Point expected;
  };
  // The first weight belongs to the first point: 3 on (0, 0) and 1 on (8, 4) give (3*0 + 1*8) / 4
  // = 2 and (3*0 + 1*4) / 4 = 1. A larger weight therefore pulls the result towards its own point.
  const Case cases[] = {
      {1, {0, 0}, 1, {3, 3}, {2, 2}},     // 1.5 rounds up
      {1, {0, 0}, 1, {-3, -3}, {-1, -1}},  // -1.5 rounds towards zero
      {3, {0, 0}, 1, {8, 4}, {2, 1}},
  };
  for (const Case& c : cases) {
    Point r;
    Geometry::CalcDividingPoint(c.a, c.p, c.b, c.q, r);
    EXPECT_EQ(c.expected, r);
  }
  EXPECT_EQ(-1, Geometry::HalfUpQuotient(-5, 4));  // -1.25
  // The two signs do not mirror each other: 7 / 4 goes to 2, while -7 / 4 comes back as -1.
  EXPECT_EQ(-1, Geometry::HalfUpQuotient(-7, 4));  // -1.75
  EXPECT_EQ(2, Geometry::HalfUpQuotient(7, 4));
}

// The distance as first written: Newton's steps from the square itself down to the floor root.
std::int32_t EuclideanPlain(const Vector& v) {
  // Each square is taken in signed 64 bits, where even INT32_MIN gives only 2^62. The sum is
  // unsigned because two such squares make 2^63, one more than the signed type holds.
  const std::uint64_t n = static_cast<std::uint64_t>(static_cast<std::int64_t>(v.x) * v.x) +
                          static_cast<std::uint64_t>(static_cast<std::int64_t>(v.y) * v.y);
  // Zero has to leave early, or the first step would divide by it.
  if (n == 0) return 0;
  std::uint64_t x = n;
  for (;;) {
    // Starting from above, the steps fall until they reach the floor of the root and then stop
    // falling. For 25 they go 25, 13, 7, 5, and the next 5 ends the loop.
    const std::uint64_t y = (x + n / x) >> 1;
    if (y >= x) break;
    x = y;
  }
  return static_cast<std::int32_t>(x);
}

TEST(Geometry, EuclideanDistanceEqualsThePlainRoot) {
  std::mt19937 random(11);
  // The pairs sit on either side of word limits: 2 * 46340^2 = 4,294,791,200 is still below 2^32,
  // and 2 * 46341^2 = 4,294,976,562 is above it.
  std::vector<Vector> cases = {{0, 0},           {1, 0},         {0, -1},         {65535, 0},      {65536, 0},
                               {46340, 46340},   {46341, 46341}, {INT32_MAX, 0},  {INT32_MIN, 0},  {INT32_MIN, INT32_MIN},
                               {INT32_MAX, INT32_MAX}, {-3, 4}};
  for (int k = 0; k < 40000; ++k) {
    // Every magnitude from a pixel's fraction to the whole coordinate range.
    const unsigned shift = random() % 32;
    // The draw is made signed before it is shifted, so the sign survives: shift 0 keeps the full
    // range, and shift 31 leaves just 0 or -1.
    auto coordinate = [&] { return static_cast<std::int32_t>(random()) >> shift; };
    cases.push_back(Vector{coordinate(), coordinate()});
  }
  for (const Vector& v : cases) ASSERT_EQ(EuclideanPlain(v), Geometry::CalcEuclideanDistance(v)) << v.x << "," << v.y;
}

TEST(Geometry, DistancesAndRectangles) {
  EXPECT_EQ(5, Geometry::CalcEuclideanDistance(Point{0, 0}, Point{3, 4}));
  EXPECT_EQ(1, Geometry::CalcEuclideanDistance(Point{0, 0}, Point{1, 1}));
  EXPECT_EQ(4, Geometry::CalcChebyshevDistance(Point{0, 0}, Point{-3, 4}));
  EXPECT_EQ(7, Geometry::CalcManhattanDistance(Point{0, 0}, Point{-3, 4}));
  // The offset is the larger component with its sign, where the distance above drops it.
  EXPECT_EQ(-3, Geometry::CalcChebyshevOffset(Point{0, 0}, Point{-3, 2}));
  EXPECT_EQ(3, Geometry::CalcChebyshevOffset(Point{0, 0}, Point{3, 3}));  // ties take y
  Rectangle s;
  // Rectangles that merely touch share nothing, but the output is written all the same, here with
  // zero width. Callers must go by the return value.
  EXPECT_FALSE(Geometry::CalcSharedRectangle(Rectangle{0, 0, 10, 10}, Rectangle{10, 0, 20, 10}, s));
  EXPECT_EQ((Rectangle{10, 0, 10, 10}), s);
  EXPECT_TRUE(Geometry::CalcSharedRectangle(Rectangle{0, 0, 10, 10}, Rectangle{5, 2, 20, 10}, s));
  EXPECT_EQ((Rectangle{5, 2, 10, 10}), s);
  // Distance of a point from the line x = 3 along x, the ordinate being undefined.
  EXPECT_EQ(4, Geometry::CalcChebyshevDistance(Point{7, 1}, Line{1, 0, -3}));
  EXPECT_EQ(4, Geometry::CalcChebyshevOffset(Point{7, 1}, Line{1, 0, -3}));
}

TEST(Geometry, RegionInclusionAndCorrection) {
  // The corners run clockwise on screen. The same square listed the other way round fails even for
  // its centre, so the corner order is a precondition of IsIncluding. Points on a side or a corner
  // count as inside.
  const Region square{{{0, 0}, {10, 0}, {10, 10}, {0, 10}}};
  const Region counter{{{0, 0}, {0, 10}, {10, 10}, {10, 0}}};
  EXPECT_TRUE(Geometry::IsIncluding(square, Point{10, 0}));
  EXPECT_TRUE(Geometry::IsIncluding(square, Point{5, 10}));
  EXPECT_TRUE(Geometry::IsIncluding(square, Point{5, 5}));
  EXPECT_FALSE(Geometry::IsIncluding(square, Point{11, 5}));
  EXPECT_FALSE(Geometry::IsIncluding(counter, Point{5, 5}));
  // Two crossed orders, the reversed order and the right one. All start at (0, 0), and swapping
  // two of the other corners is enough to reach the square.
  const Region cases[] = {
      {{{0, 0}, {10, 10}, {10, 0}, {0, 10}}},
      {{{0, 0}, {0, 10}, {10, 10}, {10, 0}}},
      {{{0, 0}, {10, 0}, {0, 10}, {10, 10}}},
      {{{0, 0}, {10, 0}, {10, 10}, {0, 10}}},
  };
  for (Region r : cases) {
    Geometry::CorrectRegion(r);
    EXPECT_EQ(square, r);
  }
  EXPECT_TRUE(Geometry::IsCutting(square, Line{1, 0, -5}));
  EXPECT_FALSE(Geometry::IsCutting(square, Line{1, 0, 5}));
  // A segment has to pass right through to count as cutting: one that ends at (5, 5) crosses a
  // single side and does not.
  EXPECT_TRUE(Geometry::IsCutting(square, LineSegment{{-5, 5}, {15, 5}}));
  EXPECT_FALSE(Geometry::IsCutting(square, LineSegment{{-5, 5}, {5, 5}}));
  EXPECT_FALSE(Geometry::IsCutting(square, LineSegment{{12, 5}, {25, 5}}));
}

TEST(Geometry, LinesThroughABorder) {
  struct Case {
    Line line;
    bool found;
    LineSegment expected;
  };
  // The ends come in the border's order and not by growing x: y = 5 gives (10, 5) first. The
  // diagonal x + y = 10 runs through two corners and still yields a chord, unlike a line that
  // meets just one.
  const Case cases[] = {
      {{0, 1, -5}, true, {{10, 5}, {0, 5}}},
      {{1, -1, -10}, false, {}},  // touches the corner (10, 0) only
      {{1, 1, -10}, true, {{10, 0}, {0, 10}}},
      {{1, 0, -20}, false, {}},
  };
  for (const Case& c : cases) {
    LineSegment out{};
    EXPECT_EQ(c.found, Geometry::CalcLineSegment(c.line, kBox, out));
    if (c.found) {
      EXPECT_EQ(c.expected, out);
    }
  }
  // The line y = 5 passes exactly through two corners of the diamond, each shared by two sides,
  // and must still give two different ends.
  const RegionBorder diamond = RegionBorder::FromRegion(Region{{{5, 0}, {10, 5}, {5, 10}, {0, 5}}});
  LineSegment out;
  EXPECT_TRUE(Geometry::CalcLineSegment(Line{0, 1, -5}, diamond, out));
  EXPECT_EQ((LineSegment{{10, 5}, {0, 5}}), out);
}

TEST(Geometry, TrimLineSegmentKeepsTheSegmentsDirection) {
  struct Case {
    LineSegment s;
    bool found;
    LineSegment expected;
  };
  // An end inside the box is kept, and an end outside moves to the border, with start and end in
  // their given order. The last segment lies on x - 2y = 20, which has y between -10 and -5 for x
  // from 0 to 10, so even its line misses the box.
  const Case cases[] = {
      {{{2, 2}, {8, 8}}, true, {{2, 2}, {8, 8}}},
      {{{-5, 5}, {15, 5}}, true, {{0, 5}, {10, 5}}},
      {{{15, 5}, {-5, 5}}, true, {{10, 5}, {0, 5}}},
      {{{5, 5}, {15, 5}}, true, {{5, 5}, {10, 5}}},
      {{{-5, 3}, {5, 3}}, true, {{0, 3}, {5, 3}}},
      {{{5, -20}, {5, 4}}, true, {{5, 0}, {5, 4}}},
      // Neither end inside: the line's chord is answered even for a segment wholly outside.
      {{{20, 20}, {30, 30}}, true, {{0, 0}, {10, 10}}},
      {{{20, 0}, {30, 5}}, false, {}},
  };
  for (const Case& c : cases) {
    LineSegment out{};
    EXPECT_EQ(c.found, Geometry::TrimLineSegment(c.s, kBox, out));
    if (c.found) {
      EXPECT_EQ(c.expected, out) << c.s.start.x << "," << c.s.start.y;
    }
  }
}

TEST(Geometry, ExtendAndShortenSegments) {
  LineSegment s{{0, 0}, {10, 4}};
  // Both calls keep the midpoint (5, 2). With 3, extending takes the x length from 10 to 30, and
  // shortening then takes it from 30 to 20, so the second call does not undo the first.
  Geometry::ExtendLineSegment(s, 3);
  EXPECT_EQ((LineSegment{{-10, -4}, {20, 8}}), s);
  Geometry::ShotenLineSegment(s, 3);
  EXPECT_EQ((LineSegment{{-5, -2}, {15, 6}}), s);
}

TEST(Geometry, LeastSquaresFitsChooseTheirAxis) {
  struct Case {
    std::vector<Point> points;
    int skip;
    Line expected;
  };
  // For the first case n = 3, the sums of x and y are 30 and 3, and those of x*x and x*y are 500
  // and 50. That makes a = 3*50 - 30*3 = 60 and b = 30*30 - 3*500 = -600, the line y = x / 10.
  // Coinciding points have no direction, and every coefficient becomes zero.
  const std::vector<Case> cases = {
      {{{0, 0}, {10, 1}, {20, 2}}, -1, {60, -600, 0}},   // y on x
      {{{0, 0}, {1, 10}, {2, 20}}, -1, {-600, 60, 0}},   // x on y
      {{{0, 0}, {5, 9}, {10, 0}}, 1, {0, -100, 0}},      // the two others: y = 0
      {{{3, 4}, {3, 4}}, -1, {0, 0, 0}},
      {{}, -1, {0, 0, 0}},
  };
  for (const Case& c : cases) {
    std::vector<Point> p = c.points;
    p.push_back(Point{0, 0});
    // The iterator's last is inclusive, so a range with nothing in it is one whose current stands
    // just past last.
    ArrayIterator<Point> it = ArrayIterator<Point>::Forward(p.data(), p.data() + c.points.size() - 1);
    // Values no case expects, so the zero line for empty or coinciding points must have been
    // written by the fit.
    Line l{7, 7, 7};
    if (c.points.empty()) {
      it.current = it.last + 1;
    }
    Geometry::CalcLine(it, l, c.skip);
    EXPECT_EQ(c.expected, l);
  }
}

TEST(Geometry, FitsLargeCoordinatesExactly) {
  // Points of a frame at 8 fraction bits: the constant term needs more than 64 bits before it is
  // reduced together with a and b, and the line must still pass within a pixel of every point.
  std::vector<Point> p;
  // The y values sum to about 22 million and the squares of x to about 1.7e12. Their product, near
  // 3.8e19, is already above 2^64, about 1.8e19.
  for (int i = 0; i < 200; ++i) p.push_back(Point{256 * (20 + 3 * i), 256 * 400 + 77 * i});
  ArrayIterator<Point> it = ArrayIterator<Point>::Forward(p.data(), p.data() + p.size() - 1);
  Line l;
  Geometry::CalcLineY(it, l, -1);
  ASSERT_NE(0, l.b);
  for (const Point& q : p) {
    // Dividing by b turns the line's value into a vertical distance in 1/256 pixel, so 256 is one
    // pixel. The assertion above guards the division.
    const double v = (static_cast<double>(l.a) * q.x + static_cast<double>(l.b) * q.y + l.c) / l.b;
    EXPECT_NEAR(0.0, v, 256.0);
  }
}

// The fit's reduction as first written: all three halved together, one bit a pass, until each
// fits 32 bits (the constant in 128 bits).
Line FitLinePlain(const Geometry::FitSums& s, Geometry::FitAxis axis) {
  auto abs64 = [](std::int64_t v) { return v < 0 ? -v : v; };
  auto fits32 = [](std::int64_t v) { return v >= INT32_MIN && v <= INT32_MAX; };
  // Up to sign, a and b are the spreads of y and x. The axis with the larger spread becomes the
  // independent one, which keeps the divisor away from zero for steep and flat point sets alike;
  // equal spreads fit x on y.
  const std::int64_t a = s.sy * s.sy - s.n * s.syy;
  const std::int64_t b = s.sx * s.sx - s.n * s.sxx;
  const std::int64_t c = s.n * s.sxy - s.sx * s.sy;
  const bool yOnX = axis == Geometry::FitAxis::kYOnX || (axis == Geometry::FitAxis::kChoose && abs64(a) < abs64(b));
  // The constant is sy*sxx - sx*sxy for y on x, and sx*syy - sy*sxy for x on y. Choosing the
  // operands first lets one pair of wide products serve both.
  SignedBigInteger<4> p1(static_cast<long long>(yOnX ? s.sy : s.sx));
  SignedBigInteger<4> f1(static_cast<long long>(yOnX ? s.sxx : s.syy));
  SignedBigInteger<4> p2(static_cast<long long>(yOnX ? s.sx : s.sy));
  SignedBigInteger<4> f2(static_cast<long long>(s.sxy));
  SignedBigInteger<4> konst, second;
  p1.Mul(f1, konst);
  p2.Mul(f2, second);
  konst.Sub(second);
  std::int64_t la = yOnX ? c : a;
  std::int64_t lb = yOnX ? b : c;
  // Halving all three together keeps the line the same up to rounding. Each shift rounds
  // downwards, and repeated downward halving equals one shift by the total count, so a version
  // that shifts once can match this loop bit for bit.
  for (;;) {
    unsigned bits = 0;
    konst.CalcSignedMostSignificantBitNumber(bits);
    if (bits <= 31 && fits32(la) && fits32(lb)) break;
    la >>= 1;
    lb >>= 1;
    konst.SignedRightShift(1);
  }
  return Line{static_cast<std::int32_t>(la), static_cast<std::int32_t>(lb), konst.GetInt()};
}

void ReducePlain(std::int64_t* values, int count) {
  for (;;) {
    bool fit = true;
    // One value out of range makes all of them shrink, as their ratios carry the meaning.
    for (int i = 0; i < count; ++i) fit = fit && values[i] >= INT32_MIN && values[i] <= INT32_MAX;
    if (fit) return;
    for (int i = 0; i < count; ++i) values[i] >>= 1;
  }
}

TEST(Geometry, FitReductionEqualsThePlainLoop) {
  std::mt19937_64 random(29);
  // A value of at most `bits` magnitude bits (the sign drawn too), every length equally likely.
  auto draw = [&](unsigned bits) {
    // The length is drawn first because plain 64-bit draws would hardly ever be small. Length 0 is
    // handled apart, since a shift by 64 is undefined.
    const unsigned length = static_cast<unsigned>(random() % (bits + 1));
    const std::int64_t v = length == 0 ? 0 : static_cast<std::int64_t>(random() >> (64 - length));
    return random() % 2 == 0 ? v : -v;
  };
  const Geometry::FitAxis axes[] = {Geometry::FitAxis::kChoose, Geometry::FitAxis::kYOnX, Geometry::FitAxis::kXOnY};
  // 3037000499 is the largest integer whose square fits a signed 64-bit value, so those rows reach
  // the limit without overflowing in sx*sx or sy*sy.
  std::vector<Geometry::FitSums> sums = {
      {0, 0, 0, 0, 0, 0},
      {1, 0, 0, 0, 0, 0},
      // Constants at and beyond every word boundary of the 128-bit product.
      {1, INT32_MAX, INT32_MIN, INT64_MAX, INT64_MAX, 0},
      {1, INT32_MIN, INT32_MAX, INT64_MAX, INT64_MAX, INT64_C(1) << 62},
      {1, -1, 1, INT64_MAX, INT64_MAX, INT64_MIN + 1},
      {2, 1 << 16, -(1 << 16), INT64_C(1) << 61, INT64_C(1) << 61, -(INT64_C(1) << 61)},
      {3, 0, 0, INT64_C(0x7FFFFFFF), INT64_C(0x80000000), -INT64_C(0x80000000)},
      // With no points counted the squared sums may take any value: products near 2^94.
      {0, INT64_C(3037000499), -INT64_C(3037000499), INT64_MIN, INT64_MAX, INT64_MIN},
      {0, -INT64_C(3037000499), INT64_C(3037000499), INT64_MAX, INT64_MIN, INT64_MAX},
      {0, -INT64_C(3037000499), -INT64_C(3037000499), INT64_MIN, INT64_MIN, INT64_MAX},
  };
  for (int k = 0; k < 60000; ++k) {
    // Sums whose own products (a, b, c) stay inside 64 bits: the constant reaches ~94 bits.
    const unsigned nBits = static_cast<unsigned>(random() % 32);
    const unsigned sBits = static_cast<unsigned>(random() % 32);
    // With n below 2^nBits and a squared sum below 2^(62 - nBits), their product stays below 2^62,
    // as does sx*sy. The difference of two such terms fits 64 bits, which the plain reference
    // needs.
    const unsigned qBits = 62 - nBits;
    Geometry::FitSums s{draw(nBits), draw(sBits), draw(sBits), draw(qBits), draw(qBits), draw(qBits)};
    if (s.n < 0) s.n = -s.n;
    sums.push_back(s);
    // With n = 0 the squared sums drop out of a, b and c, so they may use all 63 bits.
    sums.push_back(Geometry::FitSums{0, draw(31), draw(31), draw(63), draw(63), draw(63)});
  }
  for (const Geometry::FitSums& s : sums) {
    for (Geometry::FitAxis axis : axes) {
      Line l;
      Geometry::FitLine(s, axis, l);
      ASSERT_EQ(FitLinePlain(s, axis), l) << s.n << " " << s.sx << " " << s.sy << " " << s.sxx << " " << s.syy << " "
                                          << s.sxy << " axis " << static_cast<int>(axis);
    }
  }
  // Point sets as the samplers give them, whole pixels and 8 fraction bits, through the fits.
  for (int k = 0; k < 3000; ++k) {
    const int count = 2 + static_cast<int>(random() % 300);
    // Scale 1 makes the second draw zero and leaves whole pixels; scale 256 adds a random
    // fraction.
    const std::int32_t scale = random() % 2 == 0 ? 1 : 256;
    std::vector<Point> p;
    for (int i = 0; i < count; ++i) {
      p.push_back(Point{static_cast<std::int32_t>(random() % 640) * scale + static_cast<std::int32_t>(random() % scale),
                        static_cast<std::int32_t>(random() % 480) * scale + static_cast<std::int32_t>(random() % scale)});
    }
    Geometry::FitSums s{0, 0, 0, 0, 0, 0};
    for (const Point& q : p) {
      ++s.n;
      s.sx += q.x;
      s.sy += q.y;
      // Widened before multiplying: a coordinate near 640 * 256 = 163840 squares to about 2.7e10,
      // too much for 32 bits.
      s.sxx += std::int64_t{q.x} * q.x;
      s.syy += std::int64_t{q.y} * q.y;
      s.sxy += std::int64_t{q.x} * q.y;
    }
    ArrayIterator<Point> it = ArrayIterator<Point>::Forward(p.data(), p.data() + p.size() - 1);
    Line l;
    Geometry::CalcLine(it, l, -1);
    // The sums above are built apart from the iterator, so this also checks that CalcLine visits
    // each point once, the last included.
    ASSERT_EQ(FitLinePlain(s, Geometry::FitAxis::kChoose), l);
  }
}

TEST(Geometry, ReduceEqualsThePlainLoop) {
  std::mt19937_64 random(31);
  // Neighbours on both sides of the 32-bit limits: 2^31 and -2^31 - 1 are the first values that
  // need a halving.
  std::vector<std::int64_t> values = {0,         1,          -1,         INT32_MAX,     INT32_MIN,     INT64_C(1) << 31,
                                      -(INT64_C(1) << 31) - 1, INT64_MAX,  INT64_MIN,     INT64_MIN + 1, INT64_C(1) << 62,
                                      -(INT64_C(1) << 62)};
  for (int k = 0; k < 30000; ++k) {
    const unsigned shift = static_cast<unsigned>(random() % 64);
    values.push_back(static_cast<std::int64_t>(random()) >> shift);
  }
  // Each window takes three neighbouring values, so a large one forces small ones to shrink with
  // it. INT32_MIN, 2^31 and -2^31 - 1 become -2^30, 2^30 and -2^30 - 1 after one pass.
  for (std::size_t i = 0; i + 2 < values.size(); ++i) {
    for (int count = 1; count <= 3; ++count) {
      std::int64_t fast[3] = {values[i], values[i + 1], values[i + 2]};
      std::int64_t plain[3] = {values[i], values[i + 1], values[i + 2]};
      Geometry::Reduce(fast, count);
      ReducePlain(plain, count);
      // All three are compared even when count is smaller, so Reduce must leave the values beyond
      // count alone.
      for (int j = 0; j < 3; ++j) ASSERT_EQ(plain[j], fast[j]) << values[i] << " " << values[i + 1] << " " << values[i + 2];
    }
  }
}

TEST(Geometry, DividingLinesAndRegionMapping) {
  Line out;
  EXPECT_TRUE(Geometry::CalcCenterLine(Line{1, 0, 0}, Line{1, 0, -10}, out));
  EXPECT_EQ((Line{2, 0, -10}), out);
  // The lines are x = 0 and x = 8 with opposite normals, and still divide as parallels: (3*0 +
  // 1*8) / 4 = 2. Lines that are not parallel are refused, as the next check shows.
  EXPECT_TRUE(Geometry::CalcDividingLine(3, Line{1, 0, 0}, 1, Line{-1, 0, 8}, out));
  EXPECT_EQ(0, out.Value(Point{2, 0}));  // nearer the first line, as with dividing points
  EXPECT_FALSE(Geometry::CalcDividingLine(1, Line{1, 0, 0}, 1, Line{0, 1, 0}, out));
  EXPECT_TRUE(Geometry::CalcDividingLine(Line{1, 0, 0}, Line{0, 1, 0}, Point{3, 6}, out));
  EXPECT_EQ(0, out.Value(Point{3, 6}));
  const Region a{{{0, 0}, {10, 0}, {10, 10}, {0, 10}}};
  const Region b{{{100, 100}, {300, 100}, {300, 300}, {100, 300}}};
  Point q;
  // (3, 4) lies at three and four tenths of the first square, and the second has sides of 200 from
  // (100, 100), so it maps to 100 + 60 and 100 + 80. For squares both mappings agree.
  EXPECT_TRUE(Geometry::CalcDividingPoint(a, Point{3, 4}, b, q));
  EXPECT_EQ((Point{160, 180}), q);
  EXPECT_TRUE(Geometry::CalcSimilarityPoint(a, Point{3, 4}, b, q));
  EXPECT_EQ((Point{160, 180}), q);
  int k1 = 0, k2 = 0;
  EXPECT_TRUE(Geometry::CalcDividingCoef(Line{1, 0, 0}, Line{1, 0, -10}, Point{3, 0}, k1, k2));
  // At (3, 0) the two lines have the values 3 and -7. Weights -7 and -3 make the combination -7*3
  // + -3*-7 = 0 there, so the combined line passes through the point.
  EXPECT_EQ(-7, k1);
  EXPECT_EQ(-3, k2);
}

TEST(Geometry, AbscissaAndOrdinateLieHalfAPixelBelowTheExactValue) {
  // X_L(y) = -(b*y + c + a/2) / a, truncated: the exact crossing less one half, towards zero.
  struct Case {
    Line line;
    int at;
    int abscissa;
    int ordinate;
  };
  // In the first case -(0 - 10 + 1) / 2 = 9 / 2 truncates to 4. 0x7FFFFFFF is the answer when the
  // coefficient to divide by is zero and the coordinate does not exist.
  const Case cases[] = {
      {{2, 0, -10}, 3, 4, 0x7FFFFFFF},   // x = 5
      {{-2, 0, 10}, 3, 4, 0x7FFFFFFF},   // the same line built the other way
      {{2, 0, 10}, 3, -5, 0x7FFFFFFF},   // x = -5: -5.5 truncates back to -5
      {{0, -10, 50}, 1, 0x7FFFFFFF, 4},  // y = 5
      {{1, 0, -5}, 0, 5, 0x7FFFFFFF},    // a/2 truncates to 0 for |a| = 1
      {{1, -1, 0}, 7, 7, 7},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(c.abscissa, Geometry::Abscissa(c.line, c.at));
    EXPECT_EQ(c.ordinate, Geometry::Ordinate(c.line, c.at));
  }
  // IsOnLine follows the half-pixel rule and not the exact equation: (5, 0) solves 2x - 10 = 0 and
  // is still refused.
  EXPECT_FALSE((Line{2, 0, -10}).IsOnLine(Point{5, 0}));
  EXPECT_TRUE((Line{2, 0, -10}).IsOnLine(Point{4, 0}));
  EXPECT_TRUE((Line{2, 0, 10}).IsOnLine(Point{-5, 0}));
}

TEST(Geometry, LineMembers) {
  Line l{1, -1, 0};  // y = x
  l.Move(Vector{2, 0});
  EXPECT_TRUE(l.IsOnLine(Point{2, 0}));
  l.Return(Vector{2, 0});
  EXPECT_TRUE(l.IsOnLine(Point{5, 5}));
  // The direction stays and only c changes, to -(1*0 + -1*3) = 3.
  l.MoveTo(Point{0, 3});
  EXPECT_EQ((Line{1, -1, 3}), l);
  // Shifting by 4 rescales the line to coordinates with four more fraction bits, so c goes from 3
  // to 48. Shifting back multiplies a and b by 16 and leaves c alone, which loses no bits; the
  // coefficients differ from the start, but the line is the same.
  l.Shift(4);
  EXPECT_EQ((Line{1, -1, 48}), l);
  l.Shift(-4);
  EXPECT_EQ((Line{16, -16, 48}), l);
  EXPECT_FALSE((Line{0, 0, 1}).IsOnLine(Point{0, 0}));
}

TEST(Geometry, RegionDistanceAndSearchedRegions) {
  const Region a{{{0, 0}, {10, 0}, {10, 10}, {0, 10}}};
  const Region above{{{2, -8}, {8, -8}, {8, -4}, {2, -4}}};
  EXPECT_EQ(4u, Geometry::CalcChebyshevDistance(a, above));
  // The abscissa lies half a pixel low, so a crossing with a vertical edge at x > 0 misses the
  // edge's own bounding box: the region to the right is measured from the far edge.
  const Region right{{{14, 2}, {20, 2}, {20, 8}, {14, 8}}};
  EXPECT_EQ(14u, Geometry::CalcChebyshevDistance(a, right));
  const Region far{{{100, 100}, {101, 150}, {51, 151}, {50, 101}}};
  // No exact distance is asked for here, just one that fits a positive 32-bit integer.
  EXPECT_LE(Geometry::CalcChebyshevDistance(a, far), 0x7FFFFFFFu);
  Array<Region, 4> storage;
  RingStackInterface<Region> ring = RingStackInterface<Region>::Over(storage);
  EXPECT_FALSE(IsIncludedInSearchedRegions(ring, Point{5, 5}, Direction<4u>{0}));
  ring.Push(a);  // corner 3 to corner 0 points up: orientation 8 of 16 per half turn
  struct Case {
    Point p;
    int direction;
    bool expected;
  };
  // Directions count modulo a half turn and may differ by one step: 25 is 9 after taking off 16,
  // one away from 8, while 6 and 10 are two away. A point outside the region fails whatever its
  // direction.
  const Case cases[] = {{{5, 5}, 8, true},  {{5, 5}, 7, true},  {{5, 5}, 25, true},   {{5, 5}, 10, false},
                        {{5, 5}, 0, false}, {{5, 5}, 6, false}, {{50, 5}, 8, false}};
  for (const Case& c : cases) {
    EXPECT_EQ(c.expected, IsIncludedInSearchedRegions(ring, c.p, Direction<4u>{c.direction})) << c.direction;
  }
}

TEST(Geometry, NothingAllocates) {
  testkit::AllocationCounter counter;
  Line l;
  Geometry::CalcLine(Point{1, 2}, Point{30, 40}, l);
  LineSegment out;
  Geometry::CalcLineSegment(l, kBox, out);
  // A plain array, because a vector would allocate by itself and spoil the count.
  Point p[3] = {{0, 0}, {10, 1}, {20, 2}};
  ArrayIterator<Point> it = ArrayIterator<Point>::Forward(p, p + 2);
  Geometry::CalcLine(it, l, -1);
  EXPECT_EQ(0u, counter.Count());
}

}  // namespace
}  // namespace geometry_test
}  // namespace DEC2DZarn
