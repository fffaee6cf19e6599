// The worked values of the arithmetic and the geometry, one row each.
#include <functional>
#include <vector>

#include <gtest/gtest.h>

#include "core/big_integer.h"
#include "core/dec_math.h"
#include "core/geometry.h"
#include "support/alloc_counter.h"

namespace DEC2DZarn {
namespace worked_values_test {
namespace {

using Values = std::vector<long long>;

// One table row. The calculation is stored as a callable and runs only when the loop at the end of
// the test compares it, so a failure is reported under that row's name. Vector comparison also
// checks the number of values, so a helper must return exactly as many as its rows list.
struct Row {
  const char* name;
  std::function<Values()> actual;
  Values expected;
};

template <unsigned N>
SignedBigInteger<N> Big(long long v) {
  return SignedBigInteger<N>(v);
}

// The signed count leaves out the sign bit, and for a negative value it equals the bit length of
// the complement: -4 has the complement 3 and gives 2, while -1 has the complement 0 and gives 0.
Values BitLength(SignedBigInteger<1> v, bool isSigned) {
  unsigned n = 0;
  if (isSigned) {
    v.CalcSignedMostSignificantBitNumber(n);
  } else {
    v.CalcMostSignificantBitNumber(n);
  }
  // The braces build a list holding the one value n; parentheses would build n zeros instead.
  return {n};
}

// Four words make 0xFFFFFFFF a positive number of 32 bits; in a single word the same bits would be
// -1, with length 0.
Values SignedBitLength4(long long v) {
  SignedBigInteger<4> b(v);
  unsigned n = 0;
  b.CalcSignedMostSignificantBitNumber(n);
  return {n};
}

// The dividend is consumed: after the call x holds what is left, so 7 / 2 reads back as 3, 1, 2.
// The signed form rounds the quotient down, not toward zero: -7 / 2 is -4 and -1 / 5 is -1. Rows
// that only care about the quotient take element 0.
Values Divide(long long a, long long b, bool isSigned) {
  SignedBigInteger<2> x(a), d(b), q;
  if (isSigned) {
    x.DivSign(d, q);
  } else {
    x.Div(d, q);
  }
  return {q.GetLong(), x.GetLong(), d.GetLong()};  // quotient, what is left, divisor restored
}

// The root is rounded down, so 3 still gives 1 and 4 is the first value to give 2.
Values Root(long long v) { return {static_cast<long long>(DecMath::Sqrt(SignedBigInteger<4>(v)).GetULong())}; }
// Angles count 512 steps to a full turn, rounded to the nearest: (300, 400) is 53.13 degrees, or
// 75.56 steps, hence 76. Rounding just below a full turn can yield 512 itself.
Values ATan(int x, int y) { return {DecMath::ATan2(x, y).value}; }
// The argument is fixed point with 32 fraction bits, so 2^32 stands for 1.0. Negative angles wrap
// into the turn: the arcsine of -1.0 is 384, not -128.
Values ASin(long long v) { return {DecMath::ASin(RealNumber<long long, 32u>{v}).value}; }
Values ACos(long long v) { return {DecMath::ACos(RealNumber<long long, 32u>{v}).value}; }
// The index is unsigned, and the cast to int lets a row expect -1; widened directly it would read
// 4294967295. With 4 bits the turn has 16 steps, and the index grows toward negative y: (0, -10)
// is 4.
Values AngleValue(int dx, int dy, unsigned bits) {
  unsigned index = 0;
  CommonAngle::CalcAngleValue(dx, dy, bits, index);
  return {static_cast<int>(index)};
}
// Indexes run the same way round as in AngleValue: with 5 bits, 8 of 32 is a quarter turn and
// gives (0, -4).
Values AngleVector(unsigned index, unsigned bits) {
  Vector v;
  CommonAngle::CalcAngleVector(index, bits, v);
  return {v.x, v.y};
}
// The line is a*x + b*y + c = 0 with a = dy and b = -dx before any reduction. In the steep row c
// starts as -19999900000; three halvings still leave it outside a 32-bit int, the fourth gives
// -1249993750. The same halvings turn a from 200000 into 12500, while b stays -1 because the shift
// rounds down.
Values LineOf(Point p, Point q) {
  Line l;
  Geometry::CalcLine(p, q, l);
  return {l.a, l.b, l.c};
}
Values Cross(Line a, Line b) {
  // The -99 markers show whether the output was written: for parallel lines they must come back
  // unchanged.
  Point x{-99, -99};
  const bool found = Geometry::CalcCrossPoint(a, b, x);
  return {found, x.x, x.y};
}
// Equal weights give the midpoint, and halves round toward positive infinity: 1.5 becomes 2 but
// -1.5 becomes -1.
Values Dividing(int a, Point p, int b, Point q) {
  Point r;
  Geometry::CalcDividingPoint(a, p, b, q, r);
  return {r.x, r.y};
}
// The region is a copy, reordered in place and then flattened to x, y pairs. In its row the second
// and third corners change places, which uncrosses the outline and gives the corner order that the
// IsIncluding rows accept.
Values Corrected(Region r) {
  Geometry::CorrectRegion(r);
  Values v;
  for (const Point& p : r.corner) {
    v.push_back(p.x);
    v.push_back(p.y);
  }
  return v;
}
// A line that only touches a corner counts as not found and leaves the -99 markers, as x - y - 10
// does at (10, 0).
Values Through(Line l, Rectangle r) {
  LineSegment s{{-99, -99}, {-99, -99}};
  const bool found = Geometry::CalcLineSegment(l, RectangleBorder::FromRectangle(r), s);
  return {found, s.start.x, s.start.y, s.end.x, s.end.y};
}
// The trimmed segment keeps the direction of the input: (15, 5) to (-5, 5) becomes (10, 5) to (0,
// 5).
Values Trim(LineSegment seg, Rectangle r) {
  LineSegment s{{-99, -99}, {-99, -99}};
  const bool found = Geometry::TrimLineSegment(seg, RectangleBorder::FromRectangle(r), s);
  return {found, s.start.x, s.start.y, s.end.x, s.end.y};
}
Values Fit(std::vector<Point> p, int skip) {
  // Forward takes a pointer to the last element, not one past it, so the list must not be empty. A
  // skip of -1 leaves no point out.
  ArrayIterator<Point> it = ArrayIterator<Point>::Forward(p.data(), p.data() + p.size() - 1);
  Line l;
  // The rows match an unscaled least-squares fit. For (0,0), (10,1), (20,2), a = 3*50 - 30*3 = 60
  // and b = -(3*500 - 30*30) = -600. When the points spread further in y, the roles of x and y
  // swap.
  Geometry::CalcLine(it, l, skip);
  return {l.a, l.b, l.c};
}

TEST(WorkedValues, ArithmeticAndGeometry) {
  // This is 1.0 in the format ASin and ACos take. The LL suffix matters, since shifting a 32-bit
  // int by 32 is undefined.
  const long long two32 = 1LL << 32;
  const Row rows[] = {
      {"bit length 0", [] { return BitLength(Big<1>(0), false); }, {0}},
      {"bit length 1", [] { return BitLength(Big<1>(1), false); }, {1}},
      {"bit length 0x80000000", [] { return BitLength(Big<1>(0x80000000LL), false); }, {32}},
      {"signed bit length -1", [] { return BitLength(Big<1>(-1), true); }, {0}},
      {"signed bit length -2", [] { return BitLength(Big<1>(-2), true); }, {1}},
      {"signed bit length -3", [] { return BitLength(Big<1>(-3), true); }, {2}},
      {"signed bit length -4", [] { return BitLength(Big<1>(-4), true); }, {2}},
      {"signed bit length 3", [] { return BitLength(Big<1>(3), true); }, {2}},
      {"signed bit length 0xFFFFFFFF (4 words)", [] { return SignedBitLength4(0xFFFFFFFFLL); }, {32}},
      {"signed bit length -2^32 (4 words)", [] { return SignedBitLength4(-(1LL << 32)); }, {32}},
      {"SignedRightShift 0x80000000 by 1",
       [] {
         // The shift copies the sign bit into the vacated place, so the top two bits end up set;
         // reading the word as unsigned keeps the expected value positive.
         SignedBigInteger<1> v(0x80000000u);
         v.SignedRightShift(1);
         return Values{v.GetUInt()};
       },
       {0xC0000000LL}},
      {"Div 7 / 2", [] { return Divide(7, 2, false); }, {3, 1, 2}},
      // A zero divisor runs d + 1 = 4 steps that each subtract nothing: all ones, 5 left in place.
      {"Div 5 / 0", [] { return Divide(5, 0, false); }, {15, 5, 0}},
      {"Div 0 / 0", [] { return Divide(0, 0, false); }, {1, 0, 0}},
      {"DivSign -7 / 2", [] { return Values{Divide(-7, 2, true)[0]}; }, {-4}},
      {"DivSign 6 / 3", [] { return Values{Divide(6, 3, true)[0]}; }, {2}},
      {"DivSign -1 / 5", [] { return Values{Divide(-1, 5, true)[0]}; }, {-1}},
      {"DivSign 5 / 0", [] { return Values{Divide(5, 0, true)[0]}; }, {15}},
      {"DivSign -5 / 0", [] { return Values{Divide(-5, 0, true)[0]}; }, {-16}},
      {"Sqrt 0", [] { return Root(0); }, {0}},
      {"Sqrt 1", [] { return Root(1); }, {1}},
      {"Sqrt 2", [] { return Root(2); }, {1}},
      {"Sqrt 3", [] { return Root(3); }, {1}},
      {"Sqrt 4", [] { return Root(4); }, {2}},
      {"Sqrt 2^62", [] { return Root(1LL << 62); }, {1LL << 31}},
      {"ATan2(1000, 0)", [] { return ATan(1000, 0); }, {0}},
      {"ATan2(0, 1000)", [] { return ATan(0, 1000); }, {128}},
      {"ATan2(-5, 0)", [] { return ATan(-5, 0); }, {256}},
      {"ATan2(0, -7)", [] { return ATan(0, -7); }, {384}},
      {"ATan2(1000, 1000)", [] { return ATan(1000, 1000); }, {64}},
      {"ATan2(1000, -1000)", [] { return ATan(1000, -1000); }, {448}},
      {"ATan2(300, 400)", [] { return ATan(300, 400); }, {76}},
      {"ATan2(1000, -1) is 512, read as 0", [] { return ATan(1000, -1); }, {512}},
      {"ATan2(1, 1) is 0: the root of 2 is 1", [] { return ATan(1, 1); }, {0}},
      {"ATan2(0, 0) answers 0 instead of dividing by zero", [] { return ATan(0, 0); }, {0}},
      {"ASin(0)", [] { return ASin(0); }, {0}},
      {"ASin(2^32)", [=] { return ASin(two32); }, {128}},
      {"ASin(-2^32)", [=] { return ASin(-two32); }, {384}},
      {"ACos(2^32)", [=] { return ACos(two32); }, {0}},
      {"ACos(0)", [] { return ACos(0); }, {128}},
      {"ACos(-2^32)", [=] { return ACos(-two32); }, {256}},
      {"CalcAngleValue(10, 0, 4)", [] { return AngleValue(10, 0, 4); }, {0}},
      {"CalcAngleValue(10, -10, 4)", [] { return AngleValue(10, -10, 4); }, {2}},
      {"CalcAngleValue(0, -10, 4)", [] { return AngleValue(0, -10, 4); }, {4}},
      {"CalcAngleValue(0, 10, 4)", [] { return AngleValue(0, 10, 4); }, {12}},
      {"CalcAngleValue(10, 1, 4) is -1", [] { return AngleValue(10, 1, 4); }, {-1}},
      {"CalcAngleValue(-10, -10, 4)", [] { return AngleValue(-10, -10, 4); }, {5}},
      {"CalcAngleValue(10, 10, 4)", [] { return AngleValue(10, 10, 4); }, {13}},
      {"CalcAngleValue(-10, 10, 4)", [] { return AngleValue(-10, 10, 4); }, {10}},
      {"CalcAngleValue(0, 0, 4)", [] { return AngleValue(0, 0, 4); }, {5}},
      {"CalcAngleVector(1, 3)", [] { return AngleVector(1, 3); }, {1, -1}},
      {"CalcAngleVector(3, 4)", [] { return AngleVector(3, 4); }, {1, -2}},
      {"CalcAngleVector(0, 5)", [] { return AngleVector(0, 5); }, {4, 0}},
      {"CalcAngleVector(8, 5)", [] { return AngleVector(8, 5); }, {0, -4}},
      {"CalcAngleVector(16, 5)", [] { return AngleVector(16, 5); }, {-4, 0}},
      {"CalcAngleVector(24, 5)", [] { return AngleVector(24, 5); }, {0, 4}},
      {"CalcLine((0,0),(4,2))", [] { return LineOf({0, 0}, {4, 2}); }, {2, -4, 0}},
      {"CalcLine reduced four times", [] { return LineOf({100000, 100000}, {100001, 300000}); }, {12500, -1, -1249993750}},
      {"CalcCrossPoint of parallels", [] { return Cross({1, 0, -3}, {2, 0, 5}); }, {0, -99, -99}},
      {"CalcCrossPoint x-3, y-5", [] { return Cross({1, 0, -3}, {0, 1, -5}); }, {1, 3, 5}},
      {"CalcDividingPoint 1.5 rounds up", [] { return Dividing(1, {0, 0}, 1, {3, 3}); }, {2, 2}},
      {"CalcDividingPoint -1.5 rounds to -1", [] { return Dividing(1, {0, 0}, 1, {-3, -3}); }, {-1, -1}},
      {"CalcSharedRectangle one column",
       [] {
         Rectangle s;
         const bool r = Geometry::CalcSharedRectangle({0, 0, 10, 10}, {10, 0, 20, 10}, s);
         // Both rectangles contain column 10, so left and right are both 10. The result is still 0
         // for this zero width, although the rectangle has been filled in.
         return Values{r, s.left, s.top, s.right, s.bottom};
       },
       {0, 10, 0, 10, 10}},
      {"CalcEuclideanDistance (3,4)", [] { return Values{Geometry::CalcEuclideanDistance(Point{0, 0}, Point{3, 4})}; }, {5}},
      {"CalcEuclideanDistance (1,1)", [] { return Values{Geometry::CalcEuclideanDistance(Point{0, 0}, Point{1, 1})}; }, {1}},
      {"IsIncluding own corner",
       [] { return Values{Geometry::IsIncluding(Region{{{0, 0}, {10, 0}, {10, 10}, {0, 10}}}, Point{10, 10})}; },
       {1}},
      {"IsIncluding counterclockwise centre",
       [] { return Values{Geometry::IsIncluding(Region{{{0, 0}, {0, 10}, {10, 10}, {10, 0}}}, Point{5, 5})}; },
       {0}},
      {"CorrectRegion", [] { return Corrected(Region{{{0, 0}, {10, 10}, {10, 0}, {0, 10}}}); }, {0, 0, 10, 0, 10, 10, 0, 10}},
      {"CalcLineSegment y = 5", [] { return Through({0, 1, -5}, {0, 0, 10, 10}); }, {1, 10, 5, 0, 5}},
      {"CalcLineSegment touching a corner", [] { return Through({1, -1, -10}, {0, 0, 10, 10}); }, {0, -99, -99, -99, -99}},
      {"CalcLineSegment x + y - 10", [] { return Through({1, 1, -10}, {0, 0, 10, 10}); }, {1, 10, 0, 0, 10}},
      {"TrimLineSegment inside", [] { return Trim({{2, 2}, {8, 8}}, {0, 0, 10, 10}); }, {1, 2, 2, 8, 8}},
      {"TrimLineSegment across, reversed", [] { return Trim({{15, 5}, {-5, 5}}, {0, 0, 10, 10}); }, {1, 10, 5, 0, 5}},
      {"TrimLineSegment end outside", [] { return Trim({{5, 5}, {15, 5}}, {0, 0, 10, 10}); }, {1, 5, 5, 10, 5}},
      {"TrimLineSegment start outside", [] { return Trim({{5, -20}, {5, 4}}, {0, 0, 10, 10}); }, {1, 5, 0, 5, 4}},
      {"CalcLine<Point> y on x", [] { return Fit({{0, 0}, {10, 1}, {20, 2}}, -1); }, {60, -600, 0}},
      {"CalcLine<Point> x on y", [] { return Fit({{0, 0}, {1, 10}, {2, 20}}, -1); }, {-600, 60, 0}},
      {"CalcLine<Point> skipping index 1", [] { return Fit({{0, 0}, {5, 9}, {10, 4}}, 1); }, {40, -100, 0}},
  };
  for (const Row& row : rows) EXPECT_EQ(row.expected, row.actual()) << row.name;
}

TEST(WorkedValues, ArithmeticAllocatesNothing) {
  // The counter comes before the numbers so that their construction is counted too.
  testkit::AllocationCounter counter;
  SignedBigInteger<4> n(static_cast<long long>(0x7FFFFFFFFFFFLL)), d(977LL), q;
  n.Mul(d, q);
  // The product is divided by the same factor and the quotient goes back into n, which must regain
  // its starting value. The product needs about 57 bits, well within four words.
  q.DivSign(d, n);
  EXPECT_EQ(0x7FFFFFFFFFFFLL, n.GetLong());
  EXPECT_EQ(11863283u, DecMath::Sqrt(SignedBigInteger<4>(0x7FFFFFFFFFFFLL)).GetUInt());
  EXPECT_EQ(76u, DecMath::ATan2(300, 400).value);
  unsigned index = 0;
  CommonAngle::CalcAngleValue(3, -7, 6, index);
  // Read last, so that every calculation above falls within the count.
  EXPECT_EQ(0u, counter.Count());
}

}  // namespace
}  // namespace worked_values_test
}  // namespace DEC2DZarn
