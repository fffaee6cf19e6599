// Follows one bar from a point inside it: a spine of single steps along the bar and, at each step,
// ribs sideways in both directions as far as the pixels stay dark. The ribs' last dark pixels are
// the bar's edges; the next step starts half way between them (rounded towards the spine), so the
// spine follows a bar that leans against its step.
#pragma once

#include "core/containers.h"
#include "core/value_types.h"
#include "postal/sequential_process.h"

namespace DEC2DZarn {

class FishBoneTracking {
 public:
  explicit FishBoneTracking(const PostalSequentialProcess& process) : process_(&process) {}

  // Main step across the scan line, side steps along it.
  bool CalcStepVector(const LineSegment& scan, Vector* main, Vector* side0, Vector* side1) const;
  // Tracks from one main step beyond start; reach bounds each rib and (7 times) the spine.
  bool Enter(const GrayImage& image, const PtrPoint& start, unsigned reach, unsigned short threshold, const Vector& main,
             const Vector* sides, StackInterface<Point>* points, Point* max, Point* min) const;
  bool CheckInnerPoint(const GrayImage& image, const Point& p, const Rectangle& area, unsigned short threshold,
                       bool dark) const;
  void UpdateMax(const Point& p, Point* max) const;
  void UpdateMin(const Point& p, Point* min) const;

 private:
  [[maybe_unused]] const PostalSequentialProcess* process_;  // the process it belongs to, not read yet
};

}  // namespace DEC2DZarn
