// Turns a picked line of (position, level) samples into alternating dark and light runs with
// sub-sample edge positions: the first step of every reader of one-dimensional structure.
#pragma once

#include <climits>
#include <cstdint>

#include "core/containers.h"
#include "core/dec_math.h"
#include "core/geometry.h"
#include "core/value_types.h"
#include "core/pixel_walk.h"

namespace DEC2DZarn {

// One run between two edges.
struct ScanElement {
  bool bright;           // light run when true
  std::int32_t level;    // highest sample of a light run, lowest of a dark run
  std::int32_t begin;    // position of the edge that starts the run
  std::int32_t end;      // position of the edge that ends the run
  std::int32_t length;   // derivative entries the run spans
};

class ScanSubroutine {
 public:
  static constexpr unsigned kCapacity = 4928;

  // wideLanes: the derivative four entries a time in 256-bit lanes where the host has them (the
  // tests run both forms).
  explicit ScanSubroutine(bool wideLanes = HostHasWideLanes()) : wide_(wideLanes) {}

  // Pushes the runs onto elements (emptied by the caller). centred: statistics from the middle
  // half of the line and automatic retries; divisor sets the hysteresis otherwise (nonzero).
  // weak reports a doubtful edge; maxStep the largest level step between neighbouring samples.
  bool Start(const GrayImage& image, const StackInterface<PickLineElement>& samples,
             StackInterface<ScanElement>& elements, bool centred, unsigned divisor, bool& weak,
             unsigned& maxStep) const;
  // Centred, with the statistics and the doubt test taken between two sample positions instead of
  // the middle half: a line prolonged past another is cut into runs as that one was.
  bool StartWithin(const GrayImage& image, const StackInterface<PickLineElement>& samples,
                   StackInterface<ScanElement>& elements, std::int32_t centralLow, std::int32_t centralHigh,
                   bool& weak, unsigned& maxStep) const;

  // The derivative between neighbouring samples: level step * 1024 / position step (truncated,
  // dx > 0) and the middle position (a + b) / 2, as if in 64 bits; on a 32-bit core the common
  // small operands take 32-bit division (see kNarrowDivision).
  static std::int32_t Slope(std::int64_t dy, std::int64_t dx) {
    if (kNarrowDivision && dx <= INT32_MAX && dy > -(1 << 21) && dy < (1 << 21)) {
      return static_cast<std::int32_t>(dy) * 1024 / static_cast<std::int32_t>(dx);
    }
    return static_cast<std::int32_t>(dy * 1024 / dx);
  }
  // (a + b) / 2 truncated, as if in 64 bits, without leaving 32 bits: the floor of the half sum,
  // one up for an odd negative sum.
  static std::int32_t Mean(std::int32_t a, std::int32_t b) {
    const std::int32_t floor = (a >> 1) + (b >> 1) + (a & b & 1);
    return floor + ((floor >> 31) & (a ^ b) & 1);
  }
  static std::int32_t Middle(std::int32_t a, std::int32_t b) {
    if (kNarrowDivision && a >= -(1 << 30) && a < (1 << 30) && b >= -(1 << 30) && b < (1 << 30)) {
      return (a + b) / 2;
    }
    return static_cast<std::int32_t>((static_cast<std::int64_t>(a) + b) / 2);
  }

 private:
  struct Derivative {
    std::int32_t mid;
    std::int32_t slope;
  };
  struct Edge {
    std::int32_t first;
    std::int32_t extreme;
  };

  bool Run(const GrayImage& image, const StackInterface<PickLineElement>& samples,
           StackInterface<ScanElement>& elements, bool centred, unsigned divisor, std::int32_t centralLow,
           std::int32_t centralHigh, bool& weak, unsigned& maxStep) const;
  // One pass of the edge search with hysteresis k; fills edges_ and the doubt flags. stopAtTwo:
  // the pass may end at the second doubtful run of one colour (its edges then go unused).
  bool SearchEdges(std::int32_t k, bool stopAtTwo, bool& firstLight, bool& someDoubtful, bool& twoDoubtful,
                   bool& trackingMinimum, std::int32_t& maxIdx, std::int32_t& minIdx) const;
  template <bool kRising>
  std::int32_t EdgePositionAs(std::int32_t x0, std::int32_t k) const;
  template <bool kBright>
  bool EmitRun(const Edge& edge, const PickLineElement* sample, std::int32_t count, std::int32_t k,
               std::int32_t& pos, StackInterface<ScanElement>& elements) const;

  const bool wide_;
  mutable Derivative derivative_[kCapacity];
  mutable Edge edges_[kCapacity];
  mutable unsigned derivativeCount_ = 0;
  mutable unsigned edgeCount_ = 0;
  // Bounds of the central part of the line, for the doubt test.
  mutable std::int32_t centralLow_ = 0;
  mutable std::int32_t centralHigh_ = 0;
};

}  // namespace DEC2DZarn
