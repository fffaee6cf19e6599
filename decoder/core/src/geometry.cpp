/*
 * Integer plane geometry on points, segments, rectangles, four-cornered regions and lines held as
 * a*x + b*y + c = 0. Products are formed in 64 bits, or 128 in the line fit, and the coefficients
 * are then shifted down together to fit 32 bits, which keeps their proportions and so the line.
 * Most region work follows one path: corners become edge lines, edge lines are blended or
 * intersected, and the crossing point is the answer. Methods that return bool report failure for
 * parallel or degenerate input, and their output must not be used then.
 */
#include "core/geometry.h"

#include "core/dec_math.h"

namespace DEC2DZarn {

namespace {

// Returned by Abscissa or Ordinate when the line runs parallel to the axis being solved for. It is
// the largest 32-bit value, so the distance methods that take the smaller of two offsets normally
// fall back on the other axis.
constexpr std::int32_t kUndefined = 0x7FFFFFFF;

std::int64_t Abs64(std::int64_t v) { return v < 0 ? -v : v; }

// A value's bits besides its sign: v, or ~v when negative. OR-ed over several values, its bit
// length is the largest bits any of them needs; a value fits 32 signed bits exactly when that is
// at most 31, and each arithmetic halving lowers it by one (down to 0), so halving until all fit
// is one shift by the largest excess.
std::uint64_t Magnitude64(std::int64_t v) { return static_cast<std::uint64_t>(v ^ (v >> 63)); }
unsigned BitLength64(std::uint64_t u) { return u == 0 ? 0u : 64u - static_cast<unsigned>(__builtin_clzll(u)); }

// x * y exactly as a 128-bit two's-complement value, four words least significant first: the
// magnitudes' product from 32-bit halves, negated when the signs differ.
void MulWide(std::int64_t x, std::int64_t y, std::uint32_t* out) {
  // Negating in unsigned arithmetic stays defined even for the most negative 64-bit value.
  const std::uint64_t ux = x < 0 ? 0 - static_cast<std::uint64_t>(x) : static_cast<std::uint64_t>(x);
  const std::uint64_t uy = y < 0 ? 0 - static_cast<std::uint64_t>(y) : static_cast<std::uint64_t>(y);
  const std::uint64_t x0 = ux & 0xFFFFFFFFu, x1 = ux >> 32, y0 = uy & 0xFFFFFFFFu, y1 = uy >> 32;
  const std::uint64_t p00 = x0 * y0, p01 = x0 * y1, p10 = x1 * y0, p11 = x1 * y1;
  // Three terms below 2^32 each, so the sum cannot overflow; its upper half is the carry into the
  // high words.
  const std::uint64_t middle = (p00 >> 32) + (p01 & 0xFFFFFFFFu) + (p10 & 0xFFFFFFFFu);
  const std::uint64_t high = p11 + (p01 >> 32) + (p10 >> 32) + (middle >> 32);
  out[0] = static_cast<std::uint32_t>(p00);
  out[1] = static_cast<std::uint32_t>(middle);
  out[2] = static_cast<std::uint32_t>(high);
  out[3] = static_cast<std::uint32_t>(high >> 32);
  if ((x < 0) == (y < 0)) return;
  // Two's-complement negation: invert each word and add one, with the carry passing on only while
  // the words come out as zero.
  std::uint32_t carry = 1;
  for (int i = 0; i < 4; ++i) {
    out[i] = ~out[i] + carry;
    carry = carry != 0 && out[i] == 0 ? 1u : 0u;
  }
}

// The bits besides its sign of a 128-bit value.
unsigned SignedBitsWide(const std::uint32_t* w) {
  const std::uint32_t fill = (w[3] & 0x80000000u) != 0 ? 0xFFFFFFFFu : 0u;
  for (int i = 3; i >= 0; --i) {
    const std::uint32_t v = w[i] ^ fill;
    if (v != 0) return 32u * static_cast<unsigned>(i) + 32u - static_cast<unsigned>(__builtin_clz(v));
  }
  return 0;
}

// The low word of a 128-bit value arithmetically shifted right by k (k <= 127).
std::int32_t LowWordShifted(const std::uint32_t* w, unsigned k) {
  const std::uint32_t fill = (w[3] & 0x80000000u) != 0 ? 0xFFFFFFFFu : 0u;
  const unsigned q = k / 32, r = k % 32;
  const std::uint32_t low = w[q];
  const std::uint32_t high = q + 1 < 4 ? w[q + 1] : fill;
  // A shift by 32 would be undefined, so a whole-word shift takes the word as it is.
  return static_cast<std::int32_t>(r == 0 ? low : (low >> r) | (high << (32 - r)));
}

std::int32_t Min32(std::int32_t a, std::int32_t b) { return a < b ? a : b; }
std::int32_t Max32(std::int32_t a, std::int32_t b) { return a > b ? a : b; }

// Dominant axis of a vector: x only when |dy| < |dx|.
bool XDominant(std::int64_t dx, std::int64_t dy) { return Abs64(dy) < Abs64(dx); }

std::int64_t Cross(const Vector& u, const Vector& w) {
  return static_cast<std::int64_t>(u.x) * w.y - static_cast<std::int64_t>(u.y) * w.x;
}

// The vector from the first point to the second. The subtraction is done in 32 bits, so the
// coordinates must lie close enough for it to fit.
Vector Diff(const Point& p, const Point& q) { return Vector{q.x - p.x, q.y - p.y}; }

// v strictly between the two ends, in either order.
bool StrictlyBetween(std::int32_t v, std::int32_t e1, std::int32_t e2) {
  return (e1 < v && v < e2) || (e2 < v && v < e1);
}
bool Between(std::int32_t v, std::int32_t e1, std::int32_t e2) {
  return (e1 <= v && v <= e2) || (e2 <= v && v <= e1);
}

// a*L1 + b*L2 per coefficient, reduced.
void Combine(std::int64_t w1, const Line& l1, std::int64_t w2, const Line& l2, Line& out) {
  // The dividing-line methods reduce both weights to 32 bits beforehand, which holds each product
  // here within 2^62 in magnitude.
  Geometry::ReduceTo(w1 * l1.a + w2 * l2.a, w1 * l1.b + w2 * l2.b, w1 * l1.c + w2 * l2.c, out);
}

// Edge i runs from corner i to corner i + 1, with the mask wrapping edge 3 back to corner 0.
// Following the outline this way makes opposite edges of a rectangle run in opposite directions,
// so their coefficients have opposite signs. The lengths are optional.
void EdgeLines(const Region& r, Line* lines, std::int32_t* lengths) {
  for (int i = 0; i < 4; ++i) {
    Geometry::CalcLine(r.corner[i], r.corner[(i + 1) & 3], lines[i]);
    if (lengths != nullptr) lengths[i] = Geometry::CalcEuclideanDistance(r.corner[i], r.corner[(i + 1) & 3]);
  }
}

}  // namespace

std::int32_t Geometry::Abscissa(const Line& l, std::int32_t y) {
  if (l.a == 0) return kUndefined;
  const std::int64_t num = -(static_cast<std::int64_t>(l.b) * y + l.c + l.a / 2);
  return static_cast<std::int32_t>(num / l.a);
}

std::int32_t Geometry::Ordinate(const Line& l, std::int32_t x) {
  if (l.b == 0) return kUndefined;
  const std::int64_t num = -(static_cast<std::int64_t>(l.a) * x + l.c + l.b / 2);
  return static_cast<std::int32_t>(num / l.b);
}

void Geometry::Reduce(std::int64_t* values, int count) {
  std::uint64_t all = 0;
  for (int i = 0; i < count; ++i) all |= Magnitude64(values[i]);
  if ((all >> 31) == 0) return;
  // One common shift for all values keeps their ratios, apart from the low bits lost. For {2^33,
  // 6} the bit length is 34, k is 3 and the result is {2^30, 0}. Negative values round down, so -1
  // stays -1.
  const unsigned k = BitLength64(all) - 31;
  for (int i = 0; i < count; ++i) values[i] >>= k;
}

void Geometry::ReduceTo(std::int64_t a, std::int64_t b, std::int64_t c, Line& out) {
  std::int64_t v[3] = {a, b, c};
  Reduce(v, 3);
  out = Line{static_cast<std::int32_t>(v[0]), static_cast<std::int32_t>(v[1]), static_cast<std::int32_t>(v[2])};
}


std::int32_t Geometry::CalcManhattanDistance(const Vector& v) {
  return (v.x < 0 ? -v.x : v.x) + (v.y < 0 ? -v.y : v.y);
}
std::int32_t Geometry::CalcManhattanDistance(const Point& p, const Point& q) { return CalcManhattanDistance(Diff(p, q)); }
std::int32_t Geometry::CalcManhattanDistance(const LineSegment& s) { return CalcManhattanDistance(Diff(s.start, s.end)); }

std::int32_t Geometry::CalcEuclideanDistance(const Vector& v) {
  // Added as unsigned because two squares of 2^62 would overflow a signed 64-bit sum.
  const std::uint64_t n = static_cast<std::uint64_t>(static_cast<std::int64_t>(v.x) * v.x) +
                          static_cast<std::uint64_t>(static_cast<std::int64_t>(v.y) * v.y);
  if (n == 0) return 0;
  // Newton's steps fall to floor(sqrt(n)) from any start at or above it; a power of two just
  // above the root saves the ~15 halving steps a start at n would take (each a division).
  const int bits = 64 - __builtin_clzll(n);
  if (n <= 0xFFFFFFFFu) {
    const std::uint32_t n32 = static_cast<std::uint32_t>(n);
    // The start is above the root because n is below 2^bits. For n = 25, bits is 5 and x starts at
    // 8; the next values are 5 and 5 again, which ends the loop with 5.
    std::uint32_t x = 1u << ((bits + 1) / 2);
    for (;;) {
      const std::uint32_t y = (x + n32 / x) >> 1;
      if (y >= x) break;
      x = y;
    }
    return static_cast<std::int32_t>(x);
  }
  std::uint64_t x = std::uint64_t{1} << ((bits + 1) / 2);
  for (;;) {
    const std::uint64_t y = (x + n / x) >> 1;
    if (y >= x) break;
    x = y;
  }
  return static_cast<std::int32_t>(x);
}
std::int32_t Geometry::CalcEuclideanDistance(const Point& p, const Point& q) { return CalcEuclideanDistance(Diff(p, q)); }
std::int32_t Geometry::CalcEuclideanDistance(const LineSegment& s) { return CalcEuclideanDistance(Diff(s.start, s.end)); }

// The signed component of q - p on the longer axis, with a tie going to y: from (0, 0) to (3, -5)
// it is -5. The overload taking a line has the opposite sense, point minus line.
std::int32_t Geometry::CalcChebyshevOffset(const Point& p, const Point& q) {
  const Vector v = Diff(p, q);
  return XDominant(v.x, v.y) ? v.x : v.y;
}

// Takes the smaller of the horizontal and vertical gaps. For the line y = 10 and the point (4,
// 13), Abscissa is undefined and gives a huge dx, while dy is 3, so the result is 3.
std::int32_t Geometry::CalcChebyshevDistance(const Point& p, const Line& l) {
  const std::int64_t dx = Abs64(static_cast<std::int64_t>(p.x) - Abscissa(l, p.y));
  const std::int64_t dy = Abs64(static_cast<std::int64_t>(p.y) - Ordinate(l, p.x));
  return static_cast<std::int32_t>(dx < dy ? dx : dy);
}

std::int32_t Geometry::CalcChebyshevOffset(const Point& p, const Line& l) {
  const std::int64_t dx = static_cast<std::int64_t>(p.x) - Abscissa(l, p.y);
  const std::int64_t dy = static_cast<std::int64_t>(p.y) - Ordinate(l, p.x);
  return static_cast<std::int32_t>(Abs64(dx) < Abs64(dy) ? dx : dy);
}

// Projects the corners of each region horizontally and vertically onto the other region's edges
// and keeps the shortest gap. Both directions are needed, since the nearest corner may belong to
// either region. A projection counts only if it lands in the edge's bounding box; if none does,
// the result is 0x7FFFFFFF.
unsigned Geometry::CalcChebyshevDistance(const Region& a, const Region& b) {
  unsigned result = 0xFFFFFFFFu;
  const Region* regions[2] = {&a, &b};
  for (int side = 0; side < 2; ++side) {
    const Region& from = *regions[side];
    const Region& to = *regions[1 - side];
    Line lines[4];
    EdgeLines(to, lines, nullptr);
    for (int e = 0; e < 4; ++e) {
      Rectangle box;
      CalcRectangle(to.corner[e], to.corner[(e + 1) & 3], box);
      const Line& l = lines[e];
      for (int c = 0; c < 4; ++c) {
        const Point& p = from.corner[c];
        unsigned d = 0x7FFFFFFFu;
        if (l.a != 0) {
          const std::int32_t x = Abscissa(l, p.y);
          if (IsIncluding(box, Point{x, p.y})) d = static_cast<unsigned>(Abs64(static_cast<std::int64_t>(p.x) - x));
        }
        if (l.b != 0) {
          const std::int32_t y = Ordinate(l, p.x);
          if (IsIncluding(box, Point{p.x, y})) {
            const unsigned dy = static_cast<unsigned>(Abs64(static_cast<std::int64_t>(p.y) - y));
            if (dy < d) d = dy;
          }
        }
        if (d < result) result = d;
      }
    }
  }
  return result;
}

void Geometry::CalcCenterPoint(const Region& g, Point& r) {
  // Summed wide: a region handed in from outside may have corners anywhere in 32 bits.
  auto mean = [](std::int64_t a, std::int64_t b, std::int64_t c, std::int64_t d) {
    // The shift rounds down for negative sums too: 7 gives 1 and -7 gives -2.
    return static_cast<std::int32_t>((a + b + c + d) >> 2);
  };
  r.x = mean(g.corner[0].x, g.corner[1].x, g.corner[2].x, g.corner[3].x);
  r.y = mean(g.corner[0].y, g.corner[1].y, g.corner[2].y, g.corner[3].y);
}

// Both points satisfy the resulting equation: (1, 2) and (4, 3) give a = 1, b = -3, c = 5.
// Swapping the points flips all three signs, which matters to code that tests the side of a line.
// Two equal points give an all-zero line.
void Geometry::CalcLine(const Point& p1, const Point& p2, Line& line) {
  const std::int64_t a = static_cast<std::int64_t>(p2.y) - p1.y;
  const std::int64_t b = static_cast<std::int64_t>(p1.x) - p2.x;
  const std::int64_t c = static_cast<std::int64_t>(p2.x) * p1.y - static_cast<std::int64_t>(p1.x) * p2.y;
  ReduceTo(a, b, c, line);
}

void LineSegment::CalcLine(Line& line) const { Geometry::CalcLine(start, end, line); }

bool Geometry::CalcCrossPoint(const Line& l1, const Line& l2, Point& x) {
  // Cramer's rule. A zero determinant means parallel or coinciding lines, or an all-zero one, and
  // leaves x untouched.
  const std::int64_t det = static_cast<std::int64_t>(l1.a) * l2.b - static_cast<std::int64_t>(l2.a) * l1.b;
  if (det == 0) return false;
  x.x = HalfUpQuotient(static_cast<std::int64_t>(l1.b) * l2.c - static_cast<std::int64_t>(l2.b) * l1.c, det);
  x.y = HalfUpQuotient(static_cast<std::int64_t>(l2.a) * l1.c - static_cast<std::int64_t>(l1.a) * l2.c, det);
  return true;
}

bool Geometry::CalcDividingLine(int a, const Line& l1, int b, const Line& l2, Line& out) {
  const bool useA = (l1.b < 0 ? -static_cast<std::int64_t>(l1.b) : l1.b) < (l1.a < 0 ? -static_cast<std::int64_t>(l1.a) : l1.a);
  const std::int32_t k1 = useA ? l1.a : l1.b;
  const std::int32_t k2 = useA ? l2.a : l2.b;
  if (k1 == 0 || k2 == 0) return false;
  // Cross-multiplying by the other line's axis coefficient cancels differences in scale and sign
  // between the two lines. Take x = 0 as {1, 0, 0} and x = 10 as {-2, 0, 20} with a = b = 1: the
  // weights are -2 and 1, and the blend {-4, 0, 20} is x = 5. A larger b pulls the result towards
  // l2.
  std::int64_t w[2] = {static_cast<std::int64_t>(a) * k2, static_cast<std::int64_t>(b) * k1};
  Reduce(w, 2);
  Combine(w[0], l1, w[1], l2, out);
  return true;
}

bool Geometry::CalcDividingLine(const Line& l1, const Line& l2, const Point& p, Line& out) {
  // With these weights the blend evaluates to l2(p) * l1(p) - l1(p) * l2(p) = 0 at p, so before
  // any reduction the line passes through p and through the crossing of l1 and l2. Weights that
  // cancel out, as when p lies on both lines, are refused.
  std::int64_t k[2] = {l2.Value(p), -l1.Value(p)};
  Reduce(k, 2);
  if (k[0] + k[1] == 0) return false;
  Combine(k[0], l1, k[1], l2, out);
  return true;
}

bool Geometry::CalcDividingLine(const Line& lp, int a, const Line& lq, int b, const Point& p, const Line& lr, int c,
                                const Line& ls, int d, Line& out) {
  if (a == 0 || b == 0) return false;
  // Carries the position of p between lp and lq over to lr and ls. The divisors a and b are the
  // edge lengths in CalcDividingPoint, which turn line values into distances, as CalcLine's
  // coefficients grow with the edge. If p lies on lp, k[1] is 0 and the result is lr itself, up to
  // scale.
  std::int64_t k[2] = {(static_cast<std::int64_t>(d) * lq.Value(p)) / b, (static_cast<std::int64_t>(c) * lp.Value(p)) / a};
  Reduce(k, 2);
  if (k[0] + k[1] == 0) return false;
  return CalcDividingLine(static_cast<int>(k[0]), lr, static_cast<int>(k[1]), ls, out);
}

namespace {
// Offsets of p from l2 and from l1 along the axis that `chooser` favours.
bool DividingCoef(const Line& l1, const Line& l2, const Line& chooser, const Point& p, int& k1, int& k2) {
  const bool useA = Abs64(chooser.b) < Abs64(chooser.a);
  const std::int32_t axis1 = useA ? l1.a : l1.b;
  const std::int32_t axis2 = useA ? l2.a : l2.b;
  if (axis1 == 0 || axis2 == 0) return false;
  // The minus sign gives both coefficients the same sign when p lies between the lines. For x = 0,
  // x = 10 and p = (4, 0), with both a equal to 1, they are -6 and -4; CalcDividingLine then
  // yields {-10, 0, 40}, which is x = 4 again.
  std::int64_t k[2] = {l2.Value(p) / axis2, -l1.Value(p) / axis1};
  Geometry::Reduce(k, 2);
  k1 = static_cast<int>(k[0]);
  k2 = static_cast<int>(k[1]);
  return true;
}
}  // namespace

bool Geometry::CalcDividingCoef(const Line& l1, const Line& l2, const Point& p, int& k1, int& k2) {
  Line m;
  if (!CalcCenterLine(l1, l2, m)) return false;
  return DividingCoef(l1, l2, m, p, k1, k2);
}

bool Geometry::CalcDividingCoef(const Line& l1, const Line& l2, const Line& l3, const Line&, const Point& p, int& k1,
                                int& k2) {
  return DividingCoef(l1, l2, l3, p, k1, k2);
}

// Maps p from region a to the corresponding q in region b. One line is blended from edges 0 and 2
// of b, another from edges 3 and 1, each in the proportion p has in a, and q is their crossing.
// CalcSimilarityPoint does the same with offsets along an axis instead of edge lengths.
bool Geometry::CalcDividingPoint(const Region& a, const Point& p, const Region& b, Point& q) {
  Line la[4], lb[4];
  std::int32_t na[4], nb[4];
  EdgeLines(a, la, na);
  EdgeLines(b, lb, nb);
  Line first, second;
  if (!CalcDividingLine(la[0], na[0], la[2], na[2], p, lb[0], nb[0], lb[2], nb[2], first)) return false;
  if (!CalcDividingLine(la[3], na[3], la[1], na[1], p, lb[3], nb[3], lb[1], nb[1], second)) return false;
  return CalcCrossPoint(first, second, q);
}

bool Geometry::CalcSimilarityPoint(const Region& a, const Point& p, const Region& b, Point& q) {
  Line la[4], lb[4];
  EdgeLines(a, la, nullptr);
  EdgeLines(b, lb, nullptr);
  int k1 = 0, k2 = 0, k3 = 0, k4 = 0;
  if (!CalcDividingCoef(la[0], la[2], lb[0], lb[2], p, k1, k2)) return false;
  if (!CalcDividingCoef(la[1], la[3], lb[1], lb[3], p, k3, k4)) return false;
  Line first, second;
  if (!CalcDividingLine(k1, lb[0], k2, lb[2], first)) return false;
  if (!CalcDividingLine(k3, lb[1], k4, lb[3], second)) return false;
  return CalcCrossPoint(first, second, q);
}

void Geometry::CalcRectangle(const Point& p, const Point& q, Rectangle& r) {
  r = Rectangle{Min32(p.x, q.x), Min32(p.y, q.y), Max32(p.x, q.x), Max32(p.y, q.y)};
}

void Geometry::CalcRectangle(const Region& g, Rectangle& r) {
  CalcRectangle(g.corner[0], g.corner[1], r);
  for (int i = 2; i < 4; ++i) {
    r.left = Min32(r.left, g.corner[i].x);
    r.top = Min32(r.top, g.corner[i].y);
    r.right = Max32(r.right, g.corner[i].x);
    r.bottom = Max32(r.bottom, g.corner[i].y);
  }
}

bool Geometry::CalcSharedRectangle(const Rectangle& r1, const Rectangle& r2, Rectangle& s) {
  s = Rectangle{Max32(r1.left, r2.left), Max32(r1.top, r2.top), Min32(r1.right, r2.right), Min32(r1.bottom, r2.bottom)};
  // Rectangles that merely touch, such as right = 5 against left = 5, do not share an area; s is
  // written all the same.
  return s.left < s.right && s.top < s.bottom;
}

bool Geometry::CalcRegion(const LineSegment& s1, const LineSegment& s2, Region& region) {
  Line l1, l2;
  s1.CalcLine(l1);
  s2.CalcLine(l2);
  Point x;
  if (!CalcCrossPoint(l1, l2, x)) return false;
  // Builds a parallelogram by sliding s2 so that its line passes through each end of s1. With s1
  // from (0, 5) to (10, 5) and s2 from (5, 0) to (5, 10), u is (-5, 0), w is (5, 0), and the
  // corners are (0, 0), (0, 10), (10, 10), (10, 0).
  const Vector u = Diff(x, s1.start), w = Diff(x, s1.end);
  region.corner[0] = Point{s2.start.x + u.x, s2.start.y + u.y};
  region.corner[1] = Point{s2.end.x + u.x, s2.end.y + u.y};
  region.corner[2] = Point{s2.end.x + w.x, s2.end.y + w.y};
  region.corner[3] = Point{s2.start.x + w.x, s2.start.y + w.y};
  return true;
}

bool Geometry::IsIncluding(const Rectangle& r, const LineSegment& s) { return IsIncluding(r, s.start) && IsIncluding(r, s.end); }
bool Geometry::IsIncluding(const Rectangle& r, const Rectangle& inner) {
  return IsIncluding(r, Point{inner.left, inner.top}) && IsIncluding(r, Point{inner.right, inner.bottom});
}
bool Geometry::IsIncluding(const Rectangle& r, const Region& g) {
  for (const Point& p : g.corner) {
    if (!IsIncluding(r, p)) return false;
  }
  return true;
}
bool Geometry::IsIncluding(const Rectangle& r, const HorizontalLineSegment& s) {
  return IsIncluding(r, s.start) && r.left <= s.endX && s.endX <= r.right;
}
bool Geometry::IsIncluding(const Rectangle& r, const VerticalLineSegment& s) {
  return IsIncluding(r, s.start) && r.top <= s.endY && s.endY <= r.bottom;
}

// The point must lie on the same side of all four edges, so the region has to be convex and in the
// corner order CorrectRegion sets up; in the reverse order an inner point fails. Points on the
// border give a zero product and count as inside.
bool Geometry::IsIncluding(const Region& g, const Point& p) {
  for (int i = 0; i < 4; ++i) {
    if (Cross(Diff(p, g.corner[i]), Diff(p, g.corner[(i + 1) & 3])) < 0) return false;
  }
  return true;
}

bool Geometry::IsIncluding(const RegionBorder& b, const Point& p) {
  return IsIncluding(Region{{b.edge[0].start, b.edge[1].start, b.edge[2].start, b.edge[3].start}}, p);
}
bool Geometry::IsIncluding(const RegionBorder& b, const LineSegment& s) { return IsIncluding(b, s.start) && IsIncluding(b, s.end); }

bool Geometry::IsCutting(const Region& g, const Line& l) {
  bool positive = false, other = false;
  for (const Point& p : g.corner) {
    // A corner exactly on the line counts with the negative side, so a line touching one corner
    // cuts the region only if another corner is positive.
    if (l.Value(p) > 0) {
      positive = true;
    } else {
      other = true;
    }
  }
  return positive && other;
}

bool Geometry::IsCutting(const Region& g, const LineSegment& s) {
  Line l;
  s.CalcLine(l);
  if (!IsCutting(g, l) || IsIncluding(g, s.start) || IsIncluding(g, s.end)) return false;
  Point c;
  CalcCenterPoint(g, c);
  // The line may cut the region while the segment stops short of it. Requiring the centre to lie
  // between the ends, on the axis the segment mostly follows, rules that out.
  return Abs64(l.a) < Abs64(l.b) ? StrictlyBetween(c.x, s.start.x, s.end.x) : StrictlyBetween(c.y, s.start.y, s.end.y);
}

namespace {
// Whether x lies strictly inside the segment p-q, judged on the segment's dominant axis.
bool StrictlyInside(const Point& x, const Point& p, const Point& q) {
  return XDominant(static_cast<std::int64_t>(q.x) - p.x, static_cast<std::int64_t>(q.y) - p.y)
             ? StrictlyBetween(x.x, p.x, q.x)
             : StrictlyBetween(x.y, p.y, q.y);
}
// Opposite edges i and i + 2 that cross inside both are untangled by swapping corners i+1, i+2.
void Untangle(Region& g, int i) {
  Point* c = g.corner;
  const int j = (i + 1) & 3, k = (i + 2) & 3, l = (i + 3) & 3;
  Line e1, e2;
  Geometry::CalcLine(c[i], c[j], e1);
  Geometry::CalcLine(c[k], c[l], e2);
  Point x;
  // The corners (0, 0), (10, 10), (10, 0), (0, 10) have edges 0 and 2 crossing at (5, 5). Swapping
  // corners 1 and 2 gives the plain square (0, 0), (10, 0), (10, 10), (0, 10).
  if (Geometry::CalcCrossPoint(e1, e2, x) && StrictlyInside(x, c[i], c[j]) && StrictlyInside(x, c[k], c[l])) {
    const Point t = c[j];
    c[j] = c[k];
    c[k] = t;
  }
}
}  // namespace

void Geometry::CorrectRegion(Region& g) {
  Untangle(g, 0);
  Untangle(g, 1);
  Line l;
  CalcLine(g.corner[0], g.corner[2], l);
  // The constant term is left out because it would add the same amount to both sides of the
  // comparison. Swapping corners 1 and 3 reverses the winding while the diagonal 0-2 stays put,
  // giving the order the inclusion test expects.
  const std::int64_t v1 = static_cast<std::int64_t>(l.a) * g.corner[1].x + static_cast<std::int64_t>(l.b) * g.corner[1].y;
  const std::int64_t v3 = static_cast<std::int64_t>(l.a) * g.corner[3].x + static_cast<std::int64_t>(l.b) * g.corner[3].y;
  if (v1 < v3) {
    const Point t = g.corner[1];
    g.corner[1] = g.corner[3];
    g.corner[3] = t;
  }
}

namespace {
// Crossing of the line with border edge e (0 top, 1 right, 2 bottom, 3 left) lying on the edge.
bool BorderCrossing(const Line& l, const RectangleBorder& b, int e, Point& x) {
  Line edge;
  std::int32_t from = 0, to = 0;
  bool horizontal = false;
  switch (e) {
    case 0: edge = Line{0, 1, -b.top.start.y}; from = b.top.start.x; to = b.top.endX; horizontal = true; break;
    case 1: edge = Line{1, 0, -b.right.start.x}; from = b.right.start.y; to = b.right.endY; break;
    case 2: edge = Line{0, 1, -b.bottom.start.y}; from = b.bottom.start.x; to = b.bottom.endX; horizontal = true; break;
    default: edge = Line{1, 0, -b.left.start.x}; from = b.left.start.y; to = b.left.endY; break;
  }
  if (!Geometry::CalcCrossPoint(l, edge, x)) return false;
  return Between(horizontal ? x.x : x.y, from, to);
}
}  // namespace

bool Geometry::CalcLineSegment(const Line& l, const RectangleBorder& b, LineSegment& out) {
  int firstEdge = -1;
  Point p0{0, 0};
  for (int e = 0; e < 4; ++e) {
    Point x;
    if (!BorderCrossing(l, b, e, x)) continue;
    if (firstEdge < 0) {
      firstEdge = e;
      p0 = x;
      continue;
    }
    const bool adjacent = (e == firstEdge + 1);
    // Consecutive edges share a corner, and a line through it meets both at the same point. Asking
    // for both coordinates to differ keeps such a pair from becoming a segment of no length, and
    // the search goes on to the next edge.
    const bool differs = adjacent ? (x.x != p0.x && x.y != p0.y) : (x.x != p0.x || x.y != p0.y);
    if (differs) {
      out = LineSegment{p0, x};
      return true;
    }
  }
  return false;
}

bool Geometry::CalcLineSegment(const Line& l, const RegionBorder& b, LineSegment& out) {
  bool found = false;
  Point p0{0, 0};
  for (int e = 0; e < 4; ++e) {
    Line edge;
    b.edge[e].CalcLine(edge);
    Rectangle box;
    CalcRectangle(b.edge[e], box);
    Point x;
    // The crossing is computed with the edge's endless line, so the bounding box test decides
    // whether it belongs to the edge. Crossings rounded to the same point, as at a corner, are
    // merged by the comparison below.
    if (!CalcCrossPoint(l, edge, x) || !IsIncluding(box, x)) continue;
    if (!found) {
      found = true;
      p0 = x;
    } else if (x != p0) {
      out = LineSegment{p0, x};
      return true;
    }
  }
  return false;
}

bool Geometry::TrimLineSegment(const LineSegment& s, const RectangleBorder& b, LineSegment& out) {
  Rectangle r;
  CalcRectangle(s, r);
  // Shrinks the segment's bounding box by one unit at both ends of its longer axis, so that a
  // border crossing at the segment's own end is not taken as the cut.
  if (r.right - r.left > r.bottom - r.top) {
    ++r.left;
    --r.right;
  } else {
    ++r.top;
    --r.bottom;
  }
  const bool startIn = IsIncluding(b, s.start), endIn = IsIncluding(b, s.end);
  if (startIn && endIn) {
    out = s;
    return true;
  }
  Line l;
  s.CalcLine(l);
  if (!startIn && !endIn) {
    if (!CalcLineSegment(l, b, out)) return false;
  } else {
    bool found = false;
    Point x{0, 0};
    // With one end inside, the cut must lie on the border and also within the segment's shrunken
    // box, as the line may leave the border on the far side too.
    for (int e = 0; e < 4 && !found; ++e) found = BorderCrossing(l, b, e, x) && IsIncluding(r, x);
    if (!found) return false;
    out = startIn ? LineSegment{s.start, x} : LineSegment{x, s.end};
  }
  const Vector v = Diff(s.start, s.end), w = Diff(out.start, out.end);
  const bool xAxis = XDominant(v.x, v.y);
  // A chord found in edge order may run against the original segment. Comparing signs on the
  // original's longer axis restores its direction.
  if (((xAxis ? v.x : v.y) > 0) != ((xAxis ? w.x : w.y) > 0)) {
    const Point t = out.start;
    out.start = out.end;
    out.end = t;
  }
  return true;
}

void Geometry::ExtendLineSegment(LineSegment& s, unsigned n) {
  const Vector v = Diff(s.start, s.end);
  const std::int32_t k = static_cast<std::int32_t>(n) - 1;
  // Each end moves out by (n - 1) / 2 lengths, making the segment n times as long about the same
  // middle. (0, 0)-(10, 0) with n = 3 becomes (-10, 0)-(20, 0); n = 1 changes nothing.
  const Vector e{(k * v.x) / 2, (k * v.y) / 2};
  s.start = Point{s.start.x - e.x, s.start.y - e.y};
  s.end = Point{s.end.x + e.x, s.end.y + e.y};
}

void Geometry::ShotenLineSegment(LineSegment& s, unsigned n) {
  if (n == 0) return;
  const Vector v = Diff(s.start, s.end);
  const std::int32_t k = 2 * static_cast<std::int32_t>(n);
  // Each end moves in by 1/(2n) of the length: (0, 0)-(10, 0) with n = 5 becomes (1, 0)-(9, 0),
  // and n = 1 collapses it to its middle. Components smaller than 2n truncate to no move.
  const Vector f{v.x / k, v.y / k};
  s.start = Point{s.start.x + f.x, s.start.y + f.y};
  s.end = Point{s.end.x - f.x, s.end.y - f.y};
}

// Least-squares line from running sums, without any division. The points (0, 1), (1, 3), (2, 5)
// give a = -24, b = -6, c = 12; the wider spread in y selects x on y, the constant is 3 * 35 - 9 *
// 13 = -12, and -24x + 12y - 12 = 0 is y = 2x + 1. Empty sums or a single point produce an
// all-zero line.
void Geometry::FitLine(const FitSums& s, FitAxis axis, Line& line) {
  const std::int64_t a = s.sy * s.sy - s.n * s.syy;
  const std::int64_t b = s.sx * s.sx - s.n * s.sxx;
  const std::int64_t c = s.n * s.sxy - s.sx * s.sy;
  const bool yOnX = axis == FitAxis::kYOnX || (axis == FitAxis::kChoose && Abs64(a) < Abs64(b));
  // Constant term exactly, in 128 bits: Sy*Sxx - Sx*Sxy (y on x) or Sx*Syy - Sy*Sxy (x on y).
  std::uint32_t konst[4], second[4];
  MulWide(yOnX ? s.sy : s.sx, yOnX ? s.sxx : s.syy, konst);
  MulWide(yOnX ? s.sx : s.sy, s.sxy, second);
  std::uint32_t borrow = 0;
  for (int i = 0; i < 4; ++i) {
    const std::uint32_t x = konst[i], y = second[i];
    konst[i] = x - y - borrow;
    borrow = (x < y || (x == y && borrow != 0)) ? 1u : 0u;
  }
  std::int64_t la = yOnX ? c : a;
  std::int64_t lb = yOnX ? b : c;
  // All three halved together until each fits 32 bits: one shift by the largest excess.
  unsigned bits = SignedBitsWide(konst);
  const unsigned bab = BitLength64(Magnitude64(la) | Magnitude64(lb));
  if (bab > bits) bits = bab;
  unsigned k = 0;
  if (bits > 31) {
    // At most 127 - 31 = 96, which stays within the range LowWordShifted accepts.
    k = bits - 31;
    // Past 63 a 64-bit value is only its sign.
    la >>= k < 63 ? k : 63u;
    lb >>= k < 63 ? k : 63u;
  }
  line = Line{static_cast<std::int32_t>(la), static_cast<std::int32_t>(lb), LowWordShifted(konst, k)};
}

void Line::Move(const Vector& v) {
  // Substituting x - v.x and y - v.y moves the line by v: x = 3, or {1, 0, -3}, moved by (2, 0)
  // becomes {1, 0, -5}. Return applies the opposite sign to undo it.
  Geometry::ReduceTo(a, b, c - static_cast<std::int64_t>(a) * v.x - static_cast<std::int64_t>(b) * v.y, *this);
}

void Line::Return(const Vector& v) {
  Geometry::ReduceTo(a, b, c + static_cast<std::int64_t>(a) * v.x + static_cast<std::int64_t>(b) * v.y, *this);
}

void Line::MoveTo(const Point& p) {
  Geometry::ReduceTo(a, b, -static_cast<std::int64_t>(a) * p.x - static_cast<std::int64_t>(b) * p.y, *this);
}

void Line::Shift(int n) {
  // Rescales the line for coordinates multiplied by 2^n: {1, 0, -3} with n = 2 becomes {1, 0,
  // -12}. For negative n, a and b are multiplied instead of dividing c, so low bits of c go only
  // if ReduceTo has to shift. The shift count must stay small enough for the 64-bit products.
  if (n >= 0) {
    Geometry::ReduceTo(a, b, static_cast<std::int64_t>(c) * (std::int64_t{1} << n), *this);
  } else {
    const std::int64_t f = std::int64_t{1} << (-n);
    Geometry::ReduceTo(a * f, b * f, c, *this);
  }
}

bool Line::IsOnLine(const Point& p) const {
  if (Abs64(a) < Abs64(b)) return p.y == Geometry::Ordinate(*this, p.x);
  // Reached with a = 0 only when b is 0 as well; an all-zero line contains no point.
  if (a == 0) return false;
  return p.x == Geometry::Abscissa(*this, p.y);
}

bool IsIncludedInSearchedRegions(const RingStackInterface<Region>& ring, const Point& p, Direction<4u> direction) {
  for (RingStackIterator<Region> it = ring.GetReverceIterator(); !it.finished; it.Next()) {
    const Region& g = it.Current();
    if (!Geometry::IsIncluding(g, p)) continue;
    // The orientation of edge 3-0 on the square scale, 16 steps per half turn.
    const Vector v = Diff(g.corner[3], g.corner[0]);
    unsigned index = 0;
    CommonAngle::CalcAngleValue(v.x, v.y, 5, index);
    const int g4 = static_cast<int>(index);
    // The mask makes the difference circular over 16 steps, so direction 0 against index 15 gives
    // 1 and counts as a neighbour. A region that contains p but is turned by more than one step
    // does not count, and the search continues.
    const int diff = (direction.value - g4) & 15;
    if (diff == 0 || diff == 1 || diff == 15) return true;
  }
  return false;
}

}  // namespace DEC2DZarn
