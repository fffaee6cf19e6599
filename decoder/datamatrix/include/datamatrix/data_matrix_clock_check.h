// The cheap check an L candidate passes before the Data Matrix decoder spends on it: the two sides
// opposite the L show an alternating clock track, runs of one module each. A symbol's L passes;
// ruled grids, text and bars beside a symbol rarely do (their runs differ in length).
#pragma once

#include <cstdint>

#include "core/value_types.h"

namespace DEC2DZarn {

class ClockTrackCheck {
 public:
  // The fewest runs a track shows: the short side of the smallest symbols has eight modules.
  static constexpr unsigned kLeastModules = 8;
  // A track is looked for at most this many pixels inside its side (half a module of 20 pixels):
  // larger modules are left to the budget of L's without a track.
  static constexpr unsigned kMaxDepth = 10;
  // The least light-minus-dark contrast along a track (sample units).
  static constexpr std::uint32_t kLeastContrast = 16;
  static constexpr unsigned kMaxRuns = 160;
  // Samples along a side, one a pixel up to this many (a longer side is sampled more sparsely).
  static constexpr unsigned kMaxSteps = 1024;

  // first: from the L corner outward; second: toward the corner (pixels), as the code search gives them.
  bool Passes(const GrayImage& image, const LineSegment& first, const LineSegment& second) const;
  // Whether levels along a line alternate in runs of one length (lo, hi: their least and greatest).
  static bool Regular(const std::uint16_t* levels, unsigned count, std::uint32_t lo, std::uint32_t hi);

 private:
  // Lines parallel to the side from..from + along, 1 ... pixels toward inward: one that alternates.
  bool TrackAlternates(const GrayImage& image, const Point& from, const Vector& along, const Vector& inward) const;
  mutable std::uint16_t levels_[kMaxSteps + 1] = {};
};

}  // namespace DEC2DZarn
