// Decides whether the small quadrilateral of an edge group is a dot of a dot-printed code: a single
// dot, two touching dots or a triangle of three, with their colour, size and fixed-point centres.
#pragma once

#include <cstdint>

#include "core/value_types.h"
#include "engine/dot.h"

namespace DEC2DZarn {

class CalcDotSubroutine {
 public:
  bool Start(const GrayImage& image, const Region& region, unsigned maxSize, unsigned shift, Dot& dot) const;
  static bool CalcTrianglePoints(const Region& region, unsigned edge, Dot& dot);
  static bool CalcCenterSegment(const Region& region, unsigned longA, unsigned shortA, unsigned longB,
                                unsigned shortB, LineSegment& segment, bool& split);
  static bool CalcDotIsBlack(const GrayImage& image, const Region& region, unsigned short centerLuminance,
                             unsigned threshold, unsigned shift, bool& isBlack);
  static bool CheckTriangleContrast(const GrayImage& image, const Dot& dot, unsigned threshold, unsigned shift);
  static bool TryDotSeparate(const GrayImage& image, const LineSegment& segment, unsigned threshold, unsigned shift,
                             Dot& dot);
  // Bilinear sample of the Laplacian-sharpened image; reads next to the border repeat the edge pixels.
  static unsigned LapLuminance(const GrayImage& image, const Point& p, unsigned shift);
};

}  // namespace DEC2DZarn
