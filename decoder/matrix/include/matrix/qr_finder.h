// QR finder patterns: one finder measured from a crossing of its 1:1:3:1:1 runs, the search for
// the other finders of the same symbol, and their roles (top-left, top-right, bottom-left).
#pragma once

#include <cstdint>

#include "core/containers.h"
#include "core/value_types.h"

namespace DEC2DZarn {

// One finder. Coordinates in 1/256 pixel. The corners are the centres of the finder's four corner
// modules (six modules apart), clockwise on the image; side k runs from corner k to corner k + 1.
struct QRFinderRegion {
  Region region;
  Point sideMidpoint[4];
  std::int32_t measure;  // light level minus dark level
  Point centre;
  std::int32_t dark;   // levels in the finder's own sense (light-on-dark finders inverted)
  std::int32_t light;
  bool negative;

  // New corner i is old corner (i + k) mod 4.
  void Rotate(int k);
  // Turns the corners so that, with v from the top-left towards the top-right finder, they run
  // top-left, top-right, bottom-right, bottom-left in the symbol's frame.
  void NormalizeAngle(const Vector& v);
  // Point at module (a, b) of the finder's own frame, module (0, 0) at corner 0, in 1/256 pixel.
  Point ModulePoint(int a, int b) const;
  Point ModulePoint256(int a256, int b256) const;
  // Mean side length in 1/256 pixel over six: the module pitch.
  std::int32_t ModulePitch() const;

  static bool CalcModuleSize(const StackInterface<QRFinderRegion>& finders, unsigned& size);
};

// Up to three found finders in their roles; a null pointer where a finder is missing.
struct QRFinderGroup {
  QRFinderRegion finder[3];
  QRFinderRegion* topLeft;
  QRFinderRegion* topRight;
  QRFinderRegion* bottomLeft;
};

// The regions searched in this image, so that later candidates inside them are skipped.
struct QRFinderRegionStack {
  static constexpr unsigned kCapacity = 256;
  QRFinderRegion entries[kCapacity];
  StackInterface<QRFinderRegion> stack = StackInterface<QRFinderRegion>::Over(entries, kCapacity);

  bool IsIncluded(const Point& p) const;
};

class QRFinderSearcher {
 public:
  static constexpr unsigned kMaxSamples = 2048;
  static constexpr unsigned kMaxRuns = 1024;
  static constexpr int kRays = 64;

  // The first finder across the candidate region and the others of its symbol (at most three in
  // all); light is set for a light-on-dark symbol.
  bool Start(const GrayImage& image, const Region& candidate, bool darkAllowed, bool lightAllowed,
             StackInterface<QRFinderRegion>& out, bool& light) const;
  // The first finder along a pixel segment.
  bool Start(const GrayImage& image, const LineSegment& segment, bool darkAllowed, bool lightAllowed,
             QRFinderRegion& region, bool& light) const;
  // Turns the finder so that its corner 2 faces the busiest surroundings: the symbol.
  void RotateToBottomRightCornerAngle(const GrayImage& image, QRFinderRegion& finder) const;
  // Roles and groups of the found finders.
  static bool CalcFinderPosition(const StackInterface<QRFinderRegion>& finders, StackInterface<QRFinderGroup>& groups);

 private:
  struct Run {
    std::int32_t begin;  // position along the line, 1/256 pixel
    std::int32_t end;
    bool dark;  // in the image's sense
    std::int32_t level;
  };
  struct Crossing {
    Point start;   // outer begin of the first run, 1/256 pixel
    Point end;     // outer end of the fifth run
    Point centre;  // middle of the centre run
    Point resume;  // where a search goes on when this crossing is no finder
    std::int32_t dark, light;  // image levels of the dark and the light runs
    bool negative;             // the first run is light
  };

  // Samples the clipped segment one per pixel step and cuts it into runs; false when nothing is
  // left of it.
  bool Runs(const GrayImage& image, const LineSegment& segment, unsigned& count, Point& from, Point& step) const;
  bool IsFinderPattern(unsigned first) const;
  // A crossing along the segment whose runs surround position centre (or any when centre < 0).
  // The first crossing along the pixel segment of an allowed polarity; with centred, only one whose
  // runs surround the middle of the segment.
  bool FindCrossing(const GrayImage& image, const LineSegment& segment, bool darkAllowed, bool lightAllowed,
                    bool centred, Crossing& crossing) const;
  bool Measure(const GrayImage& image, const Crossing& first, QRFinderRegion& region) const;
  bool SearchFrom(const GrayImage& image, const QRFinderRegion& from, int side, StackInterface<QRFinderRegion>& out) const;
  bool IsKnown(const StackInterface<QRFinderRegion>& out, const QRFinderRegion& f) const;

  mutable std::uint16_t samples_[kMaxSamples];
  mutable Run runs_[kMaxRuns];
  mutable unsigned runCount_ = 0;
  mutable Point edge_[kRays];
};

}  // namespace DEC2DZarn
