// Paints the text line above a product-key Code 128 so that the OCR search sees the key's
// characters apart on an even background, and gives the rectangle of the key's middle block.
#pragma once

#include "core/containers.h"
#include "core/value_types.h"

namespace DEC2DZarn {

class PaintForProductKeySubroutine {
 public:
  // True when the image was painted; painted gets its top and bottom once the block points are
  // found, its left and right on success.
  bool Start(const Region& symbolRegion, GrayImage& image, Rectangle& painted) const;
  // The left end of the text line, the four hyphen centres and the right end.
  bool CalcBlockPointArray(const GrayImage& image, const Region& region, Array<Point, 6>& points) const;
  void CalcHyphenCenterPoint(const GrayImage& image, const Point& start, const Array<Vector, 2>& across,
                             const Array<Vector, 2>& along, int acrossStep, int alongStep, Point& centre) const;
  // Sets every sample of r (clipped to the image) to value, or caps it at value.
  void PaintRectangle(const Rectangle& r, unsigned value, bool capOnly, GrayImage& image) const;
};

}  // namespace DEC2DZarn
