// Finds the quadrilateral of a stacked code from one pixel and its bar orientation: like the bar
// code searcher, but its height measurement tests only contrast, so it runs through row gaps.
#pragma once

#include <cstdint>

#include "core/containers.h"
#include "core/value_types.h"
#include "engine/bar_height_analysis.h"
#include "engine/code_analysis_belt.h"

namespace DEC2DZarn {

// Along a cross section: the highest and lowest level (raised and lowered from high and low) and the sum
// of the level steps between neighbouring pixels (added to variation). Lanes of eight pixels where the
// host has them; portable forces the pixel walk (the other targets' form, and the lanes' oracle).
void CrossLevelRun(const CyclePatternSegment<5u>& cross, unsigned& high, unsigned& low, unsigned& variation,
                   bool portable = false);

class StackHeightAnalysis {
 public:
  bool Start(const GrayImage& image, unsigned step, const RectangleBorder& border, const PtrPoint& start,
             Direction<4u> dir, unsigned tolerance, Direction<4u> cross, unsigned stepSource, unsigned crossLength,
             LineSegmentWithWidth& out) const;
  bool Start(const GrayImage& image, const CodeAnalysisBelt& belt, unsigned failLimit, PtrPoint& lastGood) const;
  bool Start(const GrayImage& image, const CyclePatternSegment<5u>& cross, const PtrPoint& at) const;

  mutable PtrPoint* lastGood = nullptr;
  mutable unsigned failLimit = 1, failCount = 0, maxContrast = 0, contrastSum = 0, contrastCount = 0;
  mutable std::int32_t state = 0;
  mutable unsigned variationSum = 0, runMax = 0, runMin = 0xFFFFFFFFu;

 private:
  // A section's level run: its extremes and summed steps.
  struct LevelRun {
    unsigned high, low, variation;
  };
  bool Judge(const LevelRun& run, const PtrPoint& at) const;
  void BeginBelt(const CodeAnalysisBelt& belt, unsigned failLimit, PtrPoint& lastGood) const;
  // The belt walk of Start(image, belt, ...) with the first section's run taken from first when kept is
  // set, or run, kept there and kept set otherwise.
  void WalkBelt(const CodeAnalysisBelt& belt, unsigned failLimit, PtrPoint& lastGood, LevelRun& first,
                bool& kept) const;
};

class StackCodeSearcher {
 public:
  static constexpr unsigned kSegments = 64;

  StackCodeSearcher(const RingStackInterface<Region>& stackRegions, const RingStackInterface<Region>& labelRegions)
      : status(0), stackRegions(&stackRegions), labelRegions(&labelRegions) {}

  // The entry: cross sections perpendicular to the bars, step vectors of the bar orientation.
  bool Start(const GrayImage& image, unsigned step, const RectangleBorder& border, const PtrPoint& start,
             Direction<4u> dir, unsigned tolerance, Region& region) const {
    return Start(image, step, border, start, dir, tolerance, Direction<4u>{(dir.value & 15) + 8}, 3, region);
  }
  bool Start(const GrayImage& image, unsigned step, const RectangleBorder& border, const PtrPoint& start,
             Direction<4u> dir, unsigned tolerance, Direction<4u> cross, unsigned stepSource, Region& region) const;
  bool Start(const GrayImage& image, unsigned step, const RectangleBorder& border, const PtrPoint& start,
             Direction<4u> dir, unsigned tolerance, Direction<4u> cross, unsigned stepSource, const Vector& vecBack,
             const Vector& vecFwd, Region& region) const;
  bool CalcNextStackHeightSegment(const GrayImage& image, unsigned step, const RectangleBorder& border,
                                  Direction<4u> dir, unsigned tolerance, Direction<4u> cross, unsigned stepSource,
                                  unsigned crossLength, const LineSegment& previous, const Vector& vec,
                                  LineSegmentWithWidth& out) const;

  StackHeightAnalysis heightAnalysis;
  mutable LineSegmentWithWidth forwardSegments[kSegments];
  mutable LineSegmentWithWidth orderedSegments[kSegments];
  mutable Point fitPoints[kSegments];
  mutable std::int32_t status;
  const RingStackInterface<Region>* stackRegions;
  const RingStackInterface<Region>* labelRegions;
};

}  // namespace DEC2DZarn
