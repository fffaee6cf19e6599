// Small geometry shorthands shared by the searchers.
#pragma once

#include "core/geometry.h"
#include "core/value_types.h"

namespace DEC2DZarn {
namespace search {

inline Point Coordinates(const GrayImage& image, const std::uint16_t* p) {
  Point c;
  image.ToCoordinates(p, c.x, c.y);
  return c;
}

inline Point Centre(const Point& a, const Point& b) {
  Point c;
  Geometry::CalcCenterPoint(a, b, c);
  return c;
}

inline Point Centre(const LineSegment& s) { return Centre(s.start, s.end); }

inline LineSegment Moved(const LineSegment& s, const Vector& v) {
  return LineSegment{{s.start.x + v.x, s.start.y + v.y}, {s.end.x + v.x, s.end.y + v.y}};
}

inline unsigned Cheb(const LineSegment& s) { return static_cast<unsigned>(Geometry::CalcChebyshevDistance(s)); }
inline unsigned Cheb(const Point& a, const Point& b) {
  return static_cast<unsigned>(Geometry::CalcChebyshevDistance(a, b));
}

// The orientation index of a vector on the square scale: 2^rounds steps per half turn, the bases
// being the indices of the two axes' middle; a vector and its opposite share it.
inline int OrientationIndex(const Vector& v, int rounds) {
  const int half = 1 << rounds;
  int base, m, t;
  if ((v.y < 0 ? -v.y : v.y) < (v.x < 0 ? -v.x : v.x)) {
    base = half / 4 - 1, m = v.x, t = -v.y;
  } else {
    base = 3 * half / 4 - 1, m = -v.y, t = -v.x;
  }
  if (m < 0) m = -m, t = -t;
  int g = base, h = m >> 1, acc = 0;
  for (int s = half / 4; s != 0; s >>= 1) {
    if (t < acc) {
      g -= s;
      acc -= h;
    } else {
      acc += h;
    }
    h >>= 1;
  }
  return g & (half - 1);
}

}  // namespace search
}  // namespace DEC2DZarn
