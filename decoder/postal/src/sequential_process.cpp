/*
 * Provides the geometry and sampling steps for scanning postal bars in a gray image. From a
 * region's short sides a first scan line is laid across the symbol, and further lines are
 * interpolated between two given ones. CombineLine averages a line with its parallel neighbours
 * into one row of samples, which the moving average can smooth in place. Results go to
 * out-parameters and the caller's PickLineToolSet, not to members. Several methods leave their
 * out-parameter untouched when they refuse the input.
 */
#include "postal/sequential_process.h"

#include "core/dec_math.h"

namespace DEC2DZarn {

namespace {

Point Center(unsigned m, const Point& p, unsigned n, const Point& q) {
  Point r{0, 0};
  Geometry::CalcCenterPoint(static_cast<int>(m), p, static_cast<int>(n), q, r);
  return r;
}

// Center with weights that may be negative (a try outside the side).
Point CenterSigned(int m, const Point& p, int n, const Point& q) {
  if (m + n == 0) return p;
  Point r{0, 0};
  Geometry::CalcCenterPoint(m, p, n, q, r);
  return r;
}

}  // namespace

// Newton's iteration for the square root, rounded down. It starts at or above the root and falls
// until a step no longer lowers x: for s = 10 the values are 10, 5, 3, and the next one, 3 again,
// ends it. Zero is answered first because the loop divides by x.
std::uint32_t PostalIsqrt(std::uint64_t s) {
  if (s == 0) return 0;
  std::uint64_t x = s;
  for (;;) {
    const std::uint64_t y = (s / x + x) >> 1;
    if (y >= x) return static_cast<std::uint32_t>(x);
    x = y;
  }
}

bool PickLineWalk(const PtrLineSegment& walk, StackInterface<PickLineElement>* stack) {
  bool room = true;
  walk.Walk(1, [&](const std::uint16_t* p, std::int32_t position) {
    // After the first failed Push the walk goes on without storing, so the stack keeps the leading
    // samples and the caller gets false.
    if (room) room = stack->Push(PickLineElement{position, static_cast<std::int32_t>(*p)});
  });
  return room;
}

void PostalSequentialProcess::GetShortSideLine(const Region& r, LineSegment* a, unsigned* lenA, LineSegment* b,
                                               unsigned* lenB) const {
  const Point* p = r.corner;
  const unsigned s0 = static_cast<unsigned>(Geometry::CalcChebyshevDistance(p[0], p[1]));
  const unsigned s1 = static_cast<unsigned>(Geometry::CalcChebyshevDistance(p[1], p[2]));
  const unsigned s2 = static_cast<unsigned>(Geometry::CalcChebyshevDistance(p[2], p[3]));
  const unsigned s3 = static_cast<unsigned>(Geometry::CalcChebyshevDistance(p[3], p[0]));
  const unsigned minDB = s3 < s1 ? s3 : s1, minCA = s2 < s0 ? s2 : s0;
  // The pair of opposite sides that holds the shortest side wins, the pair s0 and s2 on a tie.
  // Within it a is never longer than b, which CalcFirstScanLine needs. Both follow the corner
  // order, so they run in opposite directions and a.start faces b.end.
  if (minDB < minCA) {
    if (s1 < s3) {
      *a = LineSegment{p[1], p[2]}, *lenA = s1, *b = LineSegment{p[3], p[0]}, *lenB = s3;
    } else {
      *a = LineSegment{p[3], p[0]}, *lenA = s3, *b = LineSegment{p[1], p[2]}, *lenB = s1;
    }
  } else if (s0 < s2) {
    *a = LineSegment{p[0], p[1]}, *lenA = s0, *b = LineSegment{p[2], p[3]}, *lenB = s2;
  } else {
    *a = LineSegment{p[2], p[3]}, *lenA = s2, *b = LineSegment{p[0], p[1]}, *lenB = s0;
  }
}

int PostalSequentialProcess::CutRegion(const Region& r, const Rectangle& rect, Region* out) const {
  const RectangleBorder border = RectangleBorder::FromRectangle(rect);
  for (int i = 0; i < 4; ++i) {
    const Point& p = r.corner[i];
    const Point& q = r.corner[(i + 1) & 3];
    // A side lying wholly inside is kept, and its two neighbours are cut at the border. Corners
    // keep their indices, and out is written only once both cuts have succeeded.
    if (!Geometry::IsIncluding(rect, p) || !Geometry::IsIncluding(rect, q)) continue;
    const LineSegment next{q, r.corner[(i + 2) & 3]};
    const LineSegment previous{r.corner[(i + 3) & 3], p};
    LineSegment nextCut{}, previousCut{};
    if (!Geometry::TrimLineSegment(next, border, nextCut) || !Geometry::TrimLineSegment(previous, border, previousCut)) {
      return 0;
    }
    out->corner[i] = p;
    out->corner[(i + 1) & 3] = q;
    out->corner[(i + 2) & 3] = nextCut.end;
    out->corner[(i + 3) & 3] = previousCut.start;
    return 1;
  }
  // No side inside: a long symbol whose region reaches past the frame at both ends. Its two long
  // sides (at least twice the short ones) are cut where they leave the rectangle.
  const auto length = [&r](int i) { return Geometry::CalcChebyshevDistance(r.corner[i], r.corner[(i + 1) & 3]); };
  const int even = length(0) + length(2), odd = length(1) + length(3);
  // One pair of sides must be at least twice as long as the other: sums of 300 and 100 pass, 300
  // and 200 do not.
  if (even < 2 * odd && odd < 2 * even) return 0;
  const int first = even > odd ? 0 : 1;
  const LineSegment a{r.corner[first], r.corner[first + 1]}, b{r.corner[first + 2], r.corner[(first + 3) & 3]};
  LineSegment aCut{}, bCut{};
  if (!Geometry::TrimLineSegment(a, border, aCut) || !Geometry::TrimLineSegment(b, border, bCut)) return 0;
  const auto within = [](const LineSegment& s, const Point& p) {
    const int left = s.start.x < s.end.x ? s.start.x : s.end.x, right = s.start.x < s.end.x ? s.end.x : s.start.x;
    const int top = s.start.y < s.end.y ? s.start.y : s.end.y, bottom = s.start.y < s.end.y ? s.end.y : s.start.y;
    // Refuses a cut point outside the side's bounding box, with one pixel allowed for rounding.
    return left - 1 <= p.x && p.x <= right + 1 && top - 1 <= p.y && p.y <= bottom + 1;
  };
  if (!within(a, aCut.start) || !within(a, aCut.end) || !within(b, bCut.start) || !within(b, bCut.end)) return 0;
  out->corner[first] = aCut.start;
  out->corner[first + 1] = aCut.end;
  out->corner[first + 2] = bCut.start;
  out->corner[(first + 3) & 3] = bCut.end;
  return 1;
}

void PostalSequentialProcess::CalcFirstScanLine(unsigned lenA, unsigned lenB, unsigned orientation, unsigned index,
                                                unsigned spread, const int* offsets, const LineSegment& a,
                                                const LineSegment& b, LineSegment* out) const {
  const int h = static_cast<int>(spread / 2), v = offsets[index];
  const int la = static_cast<int>(lenA), lb = static_cast<int>(lenB);
  // The weights add up to 2h, so v = 0 gives the middle of the side, v = h its start, and a larger
  // v a point beyond it. With spread 8 and offset 2 they are 6 and 2, a quarter of the way from
  // a.start.
  const Point start = CenterSigned(h + v, a.start, h - v, a.end);
  if (orientation == 0) {
    // t lies lenA away from b.end, so the used part of b is as long as a and the scan line runs
    // parallel to the edge from a.start to b.end. Orientation 1 measures from b.start instead and
    // follows the other edge.
    const Point t = CenterSigned(la, b.start, lb - la, b.end);
    *out = LineSegment{start, CenterSigned(h - v, t, h + v, b.end)};
  } else if (orientation == 1) {
    const Point t = CenterSigned(lb - la, b.start, la, b.end);
    *out = LineSegment{start, CenterSigned(h - v, b.start, h + v, t)};
  }
}

void PostalSequentialProcess::CalcNextPatternScanLine(unsigned k, unsigned n, const LineSegment& s1,
                                                      const LineSegment& s2, LineSegment* out) const {
  // The range check also keeps the unsigned n - k below from wrapping.
  if (k == 0 || k > n) return;
  if (k == n) {
    *out = LineSegment{s1.end, s2.end};
    return;
  }
  *out = LineSegment{Center(n - k, s1.start, k, s1.end), Center(n - k, s2.start, k, s2.end)};
}

namespace {

Vector KingMove(const Point& p, const Point& q, bool perpendicular) {
  Vector v{q.x - p.x, q.y - p.y};
  if (perpendicular) v = Vector{-v.y, v.x};
  if (v.x == 0 && v.y == 0) return Vector{-1, -1};
  unsigned angle = 0;
  CommonAngle::CalcAngleValue(v.x, v.y, 4, angle);
  // Rounds 16 angle steps to 8 directions: steps 1 and 2 give 1, and step 15 gives 8, which wraps
  // to 0.
  const unsigned index = (((angle % 16) + 1) >> 1) % 8;
  Vector w{0, 0};
  CommonAngle::CalcAngleVector(index, 3, w);
  return Vector{w.x > 0 ? 1 : (w.x < 0 ? -1 : 0), w.y > 0 ? 1 : (w.y < 0 ? -1 : 0)};
}

}  // namespace

void PostalSequentialProcess::CalcApproximativeVector(const GrayImage& image, const Point& p, const Point& q,
                                                      bool perpendicular, PtrVector* out) const {
  const Vector w = KingMove(p, q, perpendicular);
  out->offset = w.x + static_cast<std::int32_t>(image.stride) * w.y;
}

void PostalSequentialProcess::CalcApproximativeVector(const GrayImage&, const Point& p, const Point& q,
                                                      bool perpendicular, Vector* out) const {
  *out = KingMove(p, q, perpendicular);
}

void PostalSequentialProcess::PtrVectorToOffset(const GrayImage& image, const PtrVector& v, Point* step) const {
  // Inverts x + stride * y by trying the eight neighbours: with stride 640, offset 639 is one left
  // and one down. The answer is unique from a stride of 3 up, and an offset that matches none
  // gives (0, 0).
  const std::int32_t row = static_cast<std::int32_t>(image.stride);
  for (int dy = -1; dy <= 1; ++dy) {
    for (int dx = -1; dx <= 1; ++dx) {
      if ((dx != 0 || dy != 0) && v.offset == dx + row * dy) {
        *step = Point{dx, dy};
        return;
      }
    }
  }
  *step = Point{0, 0};
}

bool PostalSequentialProcess::CombineLine(const GrayImage& image, const LineSegment& s, unsigned count,
                                          const PtrVector& step, PickLineToolSet* tools) const {
  if (count == 0 || !IsInImage(image, count, s)) return false;
  Point d{0, 0};
  if (count >= 2) PtrVectorToOffset(image, step, &d);
  tools->pick.Clear();
  tools->line.Set(image, s);
  tools->current = &tools->pick;
  if (!PickLineWalk(tools->line, &tools->pick)) return false;
  const Rectangle whole{0, 0, static_cast<int>(image.width) - 1, static_cast<int>(image.height) - 1};
  // One copy moved on from line to line: k steps one way, then k + 1 the other, so the copies lie
  // at +1, -1, +2, -2, ... steps from the segment.
  PtrLineSegment walk = tools->line;
  // moved follows the walk in coordinates, because a pixel pointer alone cannot tell whether the
  // line is still in the image. Copies lie at most count / 2 steps away, less than the margin
  // required above.
  LineSegment moved = s;
  for (unsigned k = 1; k < count; ++k) {
    const int sign = (k % 2 == 1) ? 1 : -1;
    for (unsigned j = 0; j < k; ++j) {
      moved.start.x += sign * d.x, moved.start.y += sign * d.y;
      moved.end.x += sign * d.x, moved.end.y += sign * d.y;
      if (Geometry::IsIncluding(whole, moved.start) && Geometry::IsIncluding(whole, moved.end)) {
        walk.pixel += sign * step.offset;
      }
    }
    tools->current = &tools->scratch;
    tools->scratch.Clear();
    if (!PickLineWalk(walk, &tools->scratch)) return false;
    // pick holds the running sum and scratch only the current copy; Divide turns the sum into a
    // mean after the last line.
    PickLineStackForAverageScan::Add(tools->pick, tools->scratch, 0);
  }
  tools->current = &tools->pick;
  PickLineStackForAverageScan::Divide(tools->pick, static_cast<int>(count));
  return true;
}

bool PostalSequentialProcess::IsInImage(const GrayImage& image, unsigned margin, const LineSegment& s) const {
  RectangleBorder b;
  GetMarginImageRectangle(image, margin, &b);
  const Rectangle r = b.ToRectangle();
  // A rectangle is convex, so checking both ends covers the whole segment.
  return Geometry::IsIncluding(r, s.start) && Geometry::IsIncluding(r, s.end);
}

bool PostalSequentialProcess::GetMarginImageRectangle(const GrayImage& image, unsigned margin,
                                                      RectangleBorder* out) const {
  *out = RectangleBorder::FromImage(image, static_cast<int>(margin));
  return true;
}

unsigned PostalSequentialProcess::CalcExponentialMovingAverage(unsigned period,
                                                               StackInterface<PickLineElement>* stack) const {
  PickLineElement* first = stack->first;
  if (stack->IsEmpty()) return static_cast<unsigned>(first->level);
  std::uint32_t y = static_cast<std::uint32_t>(first->level);
  for (PickLineElement* e = first + 1; e <= stack->top; ++e) {
    // With period 3, a previous value of 100 and a level of 200 give 50 + 100 = 150. Both
    // divisions round down, so a flat row of 101 with period 4 becomes 60 + 40 = 100 after its
    // first element, which stays as it is. Period 1 changes nothing.
    y = (y * (period - 1)) / (period + 1) + (2 * static_cast<std::uint32_t>(e->level)) / (period + 1);
    e->level = static_cast<std::int32_t>(y);
  }
  return y;
}

unsigned PostalSequentialProcess::CalcDistance(const Point& p, const Point& q) const {
  const std::int64_t dx = p.x - q.x, dy = p.y - q.y;
  return PostalIsqrt(static_cast<std::uint64_t>(dx * dx + dy * dy));
}

void PostalSequentialProcess::CalcPointOnLine(const Line& l, unsigned d, const Point& p, Point* out1, Point* out2) const {
  CalcPointOnLine(l, d, d, p, out1, out2);
}

void PostalSequentialProcess::CalcPointOnLine(const Line& l, unsigned d1, unsigned d2, const Point& p, Point* out1,
                                              Point* out2) const {
  const std::int64_t a = l.a, b = l.b;
  const std::int64_t n = PostalIsqrt(static_cast<std::uint64_t>(a * a + b * b));
  if (n == 0) {
    *out1 = *out2 = p;
    return;
  }
  // (b, -a) runs along the line and n is its length, so only the direction of l matters and p need
  // not lie on it. For a = 3, b = 4 and a distance of 10 the first point is p + (8, -6).
  const std::int64_t e1 = d1, e2 = d2;
  *out1 = Point{static_cast<int>(p.x + e1 * b / n), static_cast<int>(p.y - e1 * a / n)};
  *out2 = Point{static_cast<int>(p.x - e2 * b / n), static_cast<int>(p.y + e2 * a / n)};
}

void PostalSequentialProcess::CalcPointPerpLine(const Line& l, unsigned d, const Point& p, Point* out1,
                                                Point* out2) const {
  const std::int64_t a = l.a, b = l.b;
  const std::int64_t n = PostalIsqrt(static_cast<std::uint64_t>(a * a + b * b));
  if (n == 0) {
    *out1 = *out2 = p;
    return;
  }
  // (a, b) is the line's normal, so the two points lie on either side of p, across the line.
  const std::int64_t e = d;
  *out1 = Point{static_cast<int>(p.x + e * a / n), static_cast<int>(p.y + e * b / n)};
  *out2 = Point{static_cast<int>(p.x - e * a / n), static_cast<int>(p.y - e * b / n)};
}

void PostalSequentialProcess::ExtendedLineSegment(const LineSegment& s, unsigned d, Point* start, Point* end) const {
  Line l{};
  s.CalcLine(l);
  const std::int64_t a = l.a, b = l.b;
  const std::int64_t n = PostalIsqrt(static_cast<std::uint64_t>(a * a + b * b));
  if (n == 0) {
    *start = s.start, *end = s.end;
    return;
  }
  // The ends move outwards only if CalcLine gives an (a, b) for which (b, -a) points from the end
  // to the start; the opposite sign would shorten the segment.
  const std::int64_t e = d;
  *start = Point{static_cast<int>(s.start.x + e * b / n), static_cast<int>(s.start.y - e * a / n)};
  *end = Point{static_cast<int>(s.end.x - e * b / n), static_cast<int>(s.end.y + e * a / n)};
}

int PostalSequentialProcess::CalcAngleIndex(int x, int y) {
  // Cubes of larger components would overflow: halve both, which keeps the direction closely.
  while (x > 65535 || x < -65535 || y > 65535 || y < -65535) x /= 2, y /= 2;
  const std::int64_t ax = x < 0 ? -static_cast<std::int64_t>(x) : x, ay = y < 0 ? -static_cast<std::int64_t>(y) : y;
  // Diagonals are settled here because the cubic reaches only 8.5 at 45 degrees, which would put
  // (1, 1) in sector 2 instead of 3. The zero vector ends up as 15.
  if (ax == ay) {
    if (x > 0) return y > 0 ? 3 : 21;
    return y > 0 ? 9 : 15;
  }
  // A cubic of the tangent that crosses the sector borders near every 15 degrees.
  const auto q = [](std::int64_t u, std::int64_t w) {
    // With t = w / u this is (3t - t^3) * 4000 / 3142 + 6. The 6 keeps the numerator positive, so
    // the division rounds down for negative t too. For x = 100, y = 40 it is 7.4, and 7 + 18 wraps
    // to sector 1. Components up to 65535 keep the numerator near 7.6e18, within 64 bits.
    return static_cast<int>(((3 * u * u * w - w * w * w) * 4000 + u * u * u * 18852) / (u * u * u * 3142));
  };
  const auto mod24 = [](int v) { return ((v % 24) + 24) % 24; };
  // Each quadrant around an axis is turned so that u is positive and larger than |w|; the added
  // constant turns the sector back. Indices rise from positive x towards positive y.
  if (ay < ax) return x > 0 ? mod24(q(x, y) + 18) : mod24(q(-static_cast<std::int64_t>(x), -static_cast<std::int64_t>(y)) + 6);
  return y > 0 ? mod24(q(y, -static_cast<std::int64_t>(x))) : mod24(q(-static_cast<std::int64_t>(y), x) + 12);
}

void PostalSequentialProcess::ReverseRegion(bool reverse, Region* r) const {
  if (!reverse) return;
  const Region c = *r;
  // Moving each corner by two places is a half turn: opposite sides trade places and the winding
  // stays the same.
  r->corner[0] = c.corner[2], r->corner[1] = c.corner[3], r->corner[2] = c.corner[0], r->corner[3] = c.corner[1];
}

}  // namespace DEC2DZarn
