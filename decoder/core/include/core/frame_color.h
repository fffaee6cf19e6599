// Helpers of the Aztec Code and DotCode decoders: whether a candidate's outer ring is darker than
// its surroundings, the correlation of nine samples along a frame side with reference shapes, and
// the memory of regions already tried in the current image.
#pragma once

#include <cstdint>

#include "core/containers.h"
#include "core/value_types.h"

namespace DEC2DZarn {

class CalcFrameColorSubroutine {
 public:
  // r's corners moved one pixel inwards and outwards along the diagonals (f fraction bits).
  void MakeInsideAndOutsideRegion(const Region& r, int f, Region& inside, Region& outside) const;
  // Compares the levels just inside and just outside r; false when they are equal or a corner
  // leaves the image's inner area.
  bool Start(const GrayImage& image, const Region& r, int f, bool& darkFrame) const;
};

class FrameDeviations {
 public:
  static constexpr unsigned kShapes = 6;

  std::int32_t deviation[9];
  std::uint64_t squareSum;

  // Nine levels at (i + 1) / 10 of s (8 fraction bits) as deviations from their mean.
  void Set(const GrayImage& image, bool darkMinus, const LineSegment& s);
  // Correlation with shape n in 12 fraction bits (4096: perfect); 0 for an unknown shape.
  int CalcCorrelation(unsigned n, int& correlation) const;
};

// Regions already tried in the current image.
struct SearchedRegionStack : StackInterface<Region> {
  bool IsIncluded(const Point& p) const;
  // Whether the centre of r lies in a stored region.
  bool IsIncluded(const Region& r) const;
};

}  // namespace DEC2DZarn
