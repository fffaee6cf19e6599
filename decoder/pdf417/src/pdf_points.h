// Point and segment arithmetic shared by the grid stages, in 1/256 pixel.
#pragma once

#include <cstdint>

#include "core/geometry.h"
#include "core/value_types.h"

namespace DEC2DZarn {
namespace pdfpoints {

inline bool FitsInt32(std::int64_t v) { return v >= INT32_MIN && v <= INT32_MAX; }

inline Point Centre(const Point& p, const Point& q) {
  Point c{};
  Geometry::CalcCenterPoint(p, q, c);
  return c;
}

inline Point Centre(const LineSegment& s) { return Centre(s.start, s.end); }

inline LineSegment MidSegment(const LineSegment& a, const LineSegment& b) {
  return LineSegment{Centre(a.start, b.start), Centre(a.end, b.end)};
}

// (a·p + b·q) / (a + b), rounded, the 64-bit weights halved together until they fit; the centre
// when they cancel.
inline void DividingPoint64(std::int64_t a, const Point& p, std::int64_t b, const Point& q, Point& out) {
  while (!FitsInt32(a) || !FitsInt32(b) || !FitsInt32(a + b)) {
    a >>= 1;
    b >>= 1;
  }
  if (a + b == 0) {
    out = Centre(p, q);
    return;
  }
  Geometry::CalcDividingPoint(static_cast<int>(a), p, static_cast<int>(b), q, out);
}

}  // namespace pdfpoints
}  // namespace DEC2DZarn
