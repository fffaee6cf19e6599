// Integer geometry shared by the postal pipeline's stages: short sides and scan lines of a
// candidate region, averaged sampled lines, smoothing, distances, king-move steps and 24-sector
// directions. Line coordinates run from 0 at a sampled segment's start to its squared length.
#pragma once

#include <cstdint>

#include "core/containers.h"
#include "core/geometry.h"
#include "core/value_types.h"
#include "postal/pick_line_tool_set.h"

namespace DEC2DZarn {

// Floor of the square root by Newton's iteration; 0 for 0.
std::uint32_t PostalIsqrt(std::uint64_t s);

// Samples the prepared walk into stack: {line coordinate, level} from its first pixel to its end.
// False when the stack fills before the walk ends.
bool PickLineWalk(const PtrLineSegment& walk, StackInterface<PickLineElement>* stack);

class PostalSequentialProcess {
 public:
  // Side A: the shortest side; side B: the side opposite it, both in the region's corner order.
  void GetShortSideLine(const Region& r, LineSegment* a, unsigned* lenA, LineSegment* b, unsigned* lenB) const;
  // The region with its first side lying wholly inside the rectangle kept and its two neighbours
  // clipped; 0 when no side lies inside.
  int CutRegion(const Region& r, const Rectangle& rect, Region* out) const;
  void CalcFirstScanLine(unsigned lenA, unsigned lenB, unsigned orientation, unsigned index, unsigned spread,
                         const int* offsets, const LineSegment& a, const LineSegment& b, LineSegment* out) const;
  void CalcNextPatternScanLine(unsigned k, unsigned n, const LineSegment& s1, const LineSegment& s2,
                               LineSegment* out) const;
  // The king move nearest the direction p -> q (turned a quarter when perpendicular is set).
  void CalcApproximativeVector(const GrayImage& image, const Point& p, const Point& q, bool perpendicular,
                               PtrVector* out) const;
  void CalcApproximativeVector(const GrayImage& image, const Point& p, const Point& q, bool perpendicular,
                               Vector* out) const;
  void PtrVectorToOffset(const GrayImage& image, const PtrVector& v, Point* step) const;
  // The segment sampled as the average of count parallel lines, stepped by step, into tools->pick.
  bool CombineLine(const GrayImage& image, const LineSegment& s, unsigned count, const PtrVector& step,
                   PickLineToolSet* tools) const;
  bool IsInImage(const GrayImage& image, unsigned margin, const LineSegment& s) const;
  bool GetMarginImageRectangle(const GrayImage& image, unsigned margin, RectangleBorder* out) const;
  // Smooths the levels in place; answers the last smoothed level.
  unsigned CalcExponentialMovingAverage(unsigned period, StackInterface<PickLineElement>* stack) const;
  unsigned CalcDistance(const Point& p, const Point& q) const;
  void CalcPointOnLine(const Line& l, unsigned d, const Point& p, Point* out1, Point* out2) const;
  void CalcPointOnLine(const Line& l, unsigned d1, unsigned d2, const Point& p, Point* out1, Point* out2) const;
  void CalcPointPerpLine(const Line& l, unsigned d, const Point& p, Point* out1, Point* out2) const;
  void ExtendedLineSegment(const LineSegment& s, unsigned d, Point* start, Point* end) const;
  // Direction of (x, y) in 24 sectors counter-clockwise from +x.
  static int CalcAngleIndex(int x, int y);
  void ReverseRegion(bool reverse, Region* r) const;
};

}  // namespace DEC2DZarn
