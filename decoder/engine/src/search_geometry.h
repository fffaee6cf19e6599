// Small geometry shorthands shared by the searchers.
#pragma once

#include "core/dec_math.h"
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

// Whether a region marked as searched holds a point. A label read with all its corners at one point
// (a decode of a few codewords) encloses no ground, where the inclusion test would take in the frame.
inline bool Covers(const Region& r, const Point& p) {
  const Point& a = r.corner[0];
  if (a == r.corner[1] && a == r.corner[2] && a == r.corner[3]) return false;
  return Geometry::IsIncluding(r, p);
}

// The orientation index of a vector on the square scale, 2^rounds steps per half turn: a vector and
// its opposite share it.
inline int OrientationIndex(const Vector& v, unsigned rounds) {
  unsigned index = 0;
  CommonAngle::CalcAngleValue(v.x, v.y, rounds + 1, index);
  return static_cast<int>(index & ((1u << rounds) - 1));
}

}  // namespace search
}  // namespace DEC2DZarn
