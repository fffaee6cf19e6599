// Integer geometry on the value types: distances, dividing points, lines and crossings,
// rectangles, inclusion and clipping, and exact least-squares line fits. 64-bit intermediates
// (128-bit in the fits); lines are kept in three 32-bit words.
#pragma once

#include <cstdint>
#include <climits>

#include "core/containers.h"
#include "core/value_types.h"

namespace DEC2DZarn {

// Whether 64-bit division is a library call here (a 32-bit core): the hot quotients then take a
// 32-bit division whenever their operands fit, with the same truncated result.
constexpr bool kNarrowDivision = sizeof(long) < 8;

class Geometry {
 public:
  // Rounding and reduction rules shared by the operations (and by their users).
  // q := 2N / D truncated, result (q + 1) >> 1: halves round up, negative fractions towards zero.
  // Inline; on a 32-bit core in 32 bits whenever 2N and D fit there (the samplers' points in 1/256
  // pixel do): the same truncated quotient.
  static std::int32_t HalfUpQuotient(std::int64_t n, std::int64_t d) {
    const std::int64_t twice = 2 * n;
    const std::int32_t n32 = static_cast<std::int32_t>(twice), d32 = static_cast<std::int32_t>(d);
    if (kNarrowDivision && n32 == twice && d32 == d && n32 != INT32_MIN) {
      return static_cast<std::int32_t>((static_cast<std::int64_t>(n32 / d32) + 1) >> 1);
    }
    return static_cast<std::int32_t>((twice / d + 1) >> 1);
  }
  // X_L(y) and Y_L(x); 0x7FFFFFFF where the coefficient they divide by is zero.
  static std::int32_t Abscissa(const Line& line, std::int32_t y);
  static std::int32_t Ordinate(const Line& line, std::int32_t x);
  // Halves all values together (arithmetic shift) until each fits 32 signed bits.
  static void Reduce(std::int64_t* values, int count);
  static void ReduceTo(std::int64_t a, std::int64_t b, std::int64_t c, Line& out);

  static void CalcVector(const Point& p, const Point& q, Vector& v) { v = Vector{q.x - p.x, q.y - p.y}; }

  // Inline, as the point-in-rectangle test below: both are called per pixel or per sample.
  static std::int32_t CalcChebyshevDistance(const Vector& v) {
    const std::int32_t ax = v.x < 0 ? -v.x : v.x, ay = v.y < 0 ? -v.y : v.y;
    return ax > ay ? ax : ay;
  }
  static std::int32_t CalcChebyshevDistance(const Point& p, const Point& q) {
    return CalcChebyshevDistance(Vector{q.x - p.x, q.y - p.y});
  }
  static std::int32_t CalcChebyshevDistance(const LineSegment& s) { return CalcChebyshevDistance(s.start, s.end); }
  static std::int32_t CalcManhattanDistance(const Vector& v);
  static std::int32_t CalcManhattanDistance(const Point& p, const Point& q);
  static std::int32_t CalcManhattanDistance(const LineSegment& s);
  static std::int32_t CalcEuclideanDistance(const Vector& v);
  static std::int32_t CalcEuclideanDistance(const Point& p, const Point& q);
  static std::int32_t CalcEuclideanDistance(const LineSegment& s);
  static std::int32_t CalcChebyshevOffset(const Point& p, const Point& q);
  static std::int32_t CalcChebyshevDistance(const Point& p, const Line& line);
  static std::int32_t CalcChebyshevOffset(const Point& p, const Line& line);
  static unsigned CalcChebyshevDistance(const Region& a, const Region& b);

  // Inline: the samplers divide a segment per sample point.
  static void CalcDividingPoint(int a, const Point& p, int b, const Point& q, Point& r) {
    const std::int64_t d = static_cast<std::int64_t>(a) + b;
    r.x = HalfUpQuotient(static_cast<std::int64_t>(a) * p.x + static_cast<std::int64_t>(b) * q.x, d);
    r.y = HalfUpQuotient(static_cast<std::int64_t>(a) * p.y + static_cast<std::int64_t>(b) * q.y, d);
  }
  static void CalcCenterPoint(const Point& p, const Point& q, Point& r) { CalcDividingPoint(1, p, 1, q, r); }
  static void CalcCenterPoint(int a, const Point& p, int b, const Point& q, Point& r) { CalcDividingPoint(a, p, b, q, r); }
  static void CalcCenterPoint(const Region& region, Point& r);

  static void CalcLine(const Point& p1, const Point& p2, Line& line);
  static bool CalcCrossPoint(const Line& l1, const Line& l2, Point& x);
  static bool CalcDividingLine(int a, const Line& l1, int b, const Line& l2, Line& out);
  static bool CalcCenterLine(int a, const Line& l1, int b, const Line& l2, Line& out) {
    return CalcDividingLine(a, l1, b, l2, out);
  }
  static bool CalcCenterLine(const Line& l1, const Line& l2, Line& out) { return CalcDividingLine(1, l1, 1, l2, out); }
  static bool CalcDividingLine(const Line& l1, const Line& l2, const Point& p, Line& out);
  static bool CalcDividingLine(const Line& lp, int a, const Line& lq, int b, const Point& p, const Line& lr, int c,
                               const Line& ls, int d, Line& out);
  static bool CalcDividingCoef(const Line& l1, const Line& l2, const Point& p, int& k1, int& k2);
  static bool CalcDividingCoef(const Line& l1, const Line& l2, const Line& l3, const Line& l4, const Point& p, int& k1,
                               int& k2);
  static bool CalcDividingPoint(const Region& a, const Point& p, const Region& b, Point& q);
  static bool CalcSimilarityPoint(const Region& a, const Point& p, const Region& b, Point& q);

  static void CalcRectangle(const Point& p, const Point& q, Rectangle& r);
  static void CalcRectangle(const LineSegment& s, Rectangle& r) { CalcRectangle(s.start, s.end, r); }
  static void CalcRectangle(const Region& region, Rectangle& r);
  static bool CalcSharedRectangle(const Rectangle& r1, const Rectangle& r2, Rectangle& s);
  static bool CalcRegion(const LineSegment& s1, const LineSegment& s2, Region& region);

  static bool IsIncluding(const Rectangle& r, const Point& p) {
    return r.left <= p.x && p.x <= r.right && r.top <= p.y && p.y <= r.bottom;
  }
  static bool IsIncluding(const Rectangle& r, const LineSegment& s);
  static bool IsIncluding(const Rectangle& r, const Rectangle& inner);
  static bool IsIncluding(const Rectangle& r, const Region& region);
  static bool IsIncluding(const Rectangle& r, const HorizontalLineSegment& s);
  static bool IsIncluding(const Rectangle& r, const VerticalLineSegment& s);
  static bool IsIncluding(const RectangleBorder& b, const Point& p) { return IsIncluding(b.ToRectangle(), p); }
  static bool IsIncluding(const RectangleBorder& b, const LineSegment& s) { return IsIncluding(b.ToRectangle(), s); }
  static bool IsIncluding(const RectangleBorder& b, const Rectangle& r) { return IsIncluding(b.ToRectangle(), r); }
  static bool IsIncluding(const RectangleBorder& b, const Region& r) { return IsIncluding(b.ToRectangle(), r); }
  static bool IsIncluding(const Region& region, const Point& p);
  static bool IsIncluding(const RegionBorder& b, const Point& p);
  static bool IsIncluding(const RegionBorder& b, const LineSegment& s);
  static bool IsCutting(const Region& region, const Line& line);
  static bool IsCutting(const Region& region, const LineSegment& s);
  static void CorrectRegion(Region& region);

  static bool CalcLineSegment(const Line& line, const RectangleBorder& border, LineSegment& out);
  static bool CalcLineSegment(const Line& line, const RegionBorder& border, LineSegment& out);
  static bool TrimLineSegment(const LineSegment& s, const RectangleBorder& border, LineSegment& out);
  static void ExtendLineSegment(LineSegment& s, unsigned n);
  static void ShotenLineSegment(LineSegment& s, unsigned n);

  // Least-squares fits over the iterator's points, leaving out the point whose index is skip
  // (-1 keeps all). The iterator is consumed.
  template <typename P>
  static void CalcLine(ArrayIterator<P>& it, Line& line, int skip) {
    FitSums s = Accumulate(it, skip);
    FitLine(s, FitAxis::kChoose, line);
  }
  template <typename P>
  static void CalcLineY(ArrayIterator<P>& it, Line& line, int skip) {
    FitSums s = Accumulate(it, skip);
    FitLine(s, FitAxis::kYOnX, line);
  }
  template <typename P>
  static void CalcLineX(ArrayIterator<P>& it, Line& line, int skip) {
    FitSums s = Accumulate(it, skip);
    FitLine(s, FitAxis::kXOnY, line);
  }

  // The sums a fit works from; the line from them (y on x, x on y, or the axis with the larger
  // spread), its three coefficients halved together until each fits 32 bits.
  struct FitSums {
    std::int64_t n, sx, sy, sxx, syy, sxy;
  };
  enum class FitAxis { kChoose, kYOnX, kXOnY };
  static void FitLine(const FitSums& s, FitAxis axis, Line& line);

 private:
  template <typename P>
  static FitSums Accumulate(ArrayIterator<P>& it, int skip) {
    FitSums s{0, 0, 0, 0, 0, 0};
    while (it.HasNext()) {
      const int index = it.Index();
      const P& p = it.Next();
      if (index == skip) continue;
      const std::int64_t x = p.x, y = p.y;
      ++s.n;
      s.sx += x;
      s.sy += y;
      s.sxx += x * x;
      s.syy += y * y;
      s.sxy += x * y;
    }
    return s;
  }
};

// Whether p lies in a recently searched region whose orientation is within one step of direction.
bool IsIncludedInSearchedRegions(const RingStackInterface<Region>& ring, const Point& p, Direction<4u> direction);

}  // namespace DEC2DZarn
