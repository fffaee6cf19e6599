// Dark/light decisions for sampled module levels: local largest-gap thresholds per window, the
// edge-tracer-like common method, bright-outlier clipping, and the quality rating of a result.
#pragma once

#include <cstdint>

#include "core/containers.h"
#include "core/value_types.h"

namespace DEC2DZarn {

// One 10-bit level per module; cell (x, y) is data[x + y * columns].
using CommonLuminanceMap = VariableSizeVirtualTable<std::uint16_t>;

struct GapAndThreshold {
  std::uint16_t gap;
  std::uint16_t threshold;
};

using CommonGapAndThresholdMap = VariableSizeVirtualTable<GapAndThreshold>;

// A gradient measure read as one 64-bit value: packed in the low half, weight in the high half.
struct WeightLuminance {
  std::uint32_t packed;
  std::uint32_t weight;

  std::uint64_t Value() const { return (static_cast<std::uint64_t>(weight) << 32) | packed; }
  void SetValue(std::uint64_t v) {
    packed = static_cast<std::uint32_t>(v);
    weight = static_cast<std::uint32_t>(v >> 32);
  }
};

using CommonWeightLuminanceMap = VariableSizeVirtualTable<WeightLuminance>;

class BinarizationSubroutine {
 public:
  static constexpr unsigned kMaxWindowCells = 64;

  // Tests: classify one cell at a time, the form of hosts without 128-bit lanes.
  bool portableCells = false;
  // Tests: window records from the level bitmap, the form of hosts without 256-bit lanes.
  bool portableWindows = false;

  // Sorts the levels ascending in place; the largest gap between neighbours (ties to the later
  // pair) and the threshold in its middle. Needs at least two levels.
  void CalcGapAndThreshold(StackInterface<int>& levels, GapAndThreshold& out) const;
  // The same over the window [p.x, p.x + size.x) x [p.y, p.y + size.y) of at most 64 cells.
  void CalcGapAndThreshold(const CommonLuminanceMap& map, const Point& p, const Vector& size,
                           GapAndThreshold& out) const;
  // One record per window tiling r; false when the windows do not fit the map or out.
  bool MakeGapAndThresholdMap(const CommonLuminanceMap& map, const Rectangle& r, const Vector& size,
                              CommonGapAndThresholdMap& out) const;
  void CalcGapAndThresholdForFixMaxMinGap(const CommonLuminanceMap& map, const Point& p, const Vector& size,
                                          unsigned divisor, GapAndThreshold& out) const;
  bool MakeGapAndThresholdMapForFixMaxMinGap(const CommonLuminanceMap& map, const Rectangle& r, const Vector& size,
                                             unsigned divisor, CommonGapAndThresholdMap& out) const;
  // Classifies cell p from its level, its four neighbours and its window record; answers light.
  bool CalcWhiteOrBlack(const CommonLuminanceMap& map, const GapAndThreshold& record, const Point& p,
                        bool& light) const;

  // Gap method over r. False (a refusal) when r with its one-cell margin leaves the map, a window
  // is empty or larger than 64 cells, or the tables cannot take the shape.
  bool Start(const GrayImage& image, const CommonLuminanceMap& map, const Rectangle& r,
             CommonGapAndThresholdMap& gapMap, const Vector& size, bool invert,
             VariableSizeVirtualTable<bool>& bits) const;
  // Fixed-gap method: gap (max - min) / divisor, threshold the mid level of each window; a
  // divisor of 0 is the gap method.
  bool Start(const GrayImage& image, const CommonLuminanceMap& map, const Rectangle& r,
             CommonGapAndThresholdMap& gapMap, const Vector& size, bool invert, unsigned divisor,
             VariableSizeVirtualTable<bool>& bits) const;

  // Correlation of the bits (light true) with the centred levels of map cells (border + x,
  // border + y): ratio in 16.16 fixed point, angle its arc cosine (1/512 turn, low byte).
  static void CalcInnerProduct(const CommonLuminanceMap& map, const VirtualTable<bool>& bits, long long& product,
                               int& ratio, signed char& angle, int border);

 private:
  bool MakeMap(const CommonLuminanceMap& map, const Rectangle& r, const Vector& size, unsigned divisor,
               CommonGapAndThresholdMap& out) const;
  void WindowGap(const CommonLuminanceMap& map, const Point& p, const Vector& size, bool wide,
                 GapAndThreshold& out) const;
  bool Classify(const CommonLuminanceMap& map, const Rectangle& r, const CommonGapAndThresholdMap& gapMap,
                const Vector& size, bool invert, VariableSizeVirtualTable<bool>& bits) const;

  mutable int levelStorage_[kMaxWindowCells];
};

class CommonBinarizationSubroutine {
 public:
  // Measures every second cell from (r.left - 3, r.top - 3) to (r.right + 3, r.bottom + 3).
  static bool CalcFirstGapAndThresholdMap(const CommonLuminanceMap& map, const Rectangle& r,
                                          CommonWeightLuminanceMap& out);
  // 4 x 4 window sums of the measures and the threshold of each window.
  static bool MakeThresholdMap(CommonWeightLuminanceMap& weights, CommonLuminanceMap& thresholds);
  // False when r with its margin (3 before, 5 after) leaves the map or a table cannot take the shape.
  static bool Start(const GrayImage& image, const CommonLuminanceMap& map, const Rectangle& r,
                    CommonWeightLuminanceMap& weights, CommonLuminanceMap& thresholds, bool invert,
                    VariableSizeVirtualTable<bool>& bits);
};

class RangeChanger {
 public:
  // Clips the bright levels of every block to (3 max + min) / 4; the last row and column stay.
  static void AutoHighLowCut(CommonLuminanceMap& map, const Vector& size);
};

}  // namespace DEC2DZarn
