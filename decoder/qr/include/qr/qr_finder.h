// QR finder patterns: one finder measured from a crossing of its 1:1:3:1:1 runs, the search for
// the other finders of the same symbol, and their roles (top-left, top-right, bottom-left).
#pragma once

#include <cstdint>

#include "core/containers.h"
#include "core/pixel_walk.h"
#include "core/scan_subroutine.h"
#include "core/value_types.h"
#include "window/scan_window.h"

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

// One crossing of a finder along a scan line. Points in 1/256 pixel.
struct FinderRealLineSegment {
  LineSegment segment;  // middles of the first and the fifth element: six modules
  Point outerStart;     // begin of the first element
  Point outerEnd;       // end of the fifth element
  PartialScanElement elements[5];
  std::int32_t dark;   // highest level among the dark elements
  std::int32_t light;  // lowest level among the light elements
  bool noise;          // recognised only after the centre square's forced merge
  bool firstLight;     // the first element is light: a light-on-dark finder
};

// The five-element window of a finder crossing.
class QRFinderPartialScanData : public PartialScanData<5> {
 public:
  // The 1:1:3:1:1 test; narrow windows are judged on the noise weights.
  bool IsFinderPattern() const;
};

// The centre of a finder's centre square: the blob of centre-coloured grid points around the
// middle of a search rectangle.
class CalcCenterBlackPointSubroutine {
 public:
  static constexpr int kGrid = 32;
  // rectangle in pixels; centre out in 1/256 pixel. False when the blob reaches the grid's border
  // or nothing was counted.
  bool Start(const GrayImage& image, const Rectangle& rectangle, unsigned short threshold, bool lightCentre,
             Point& centre) const;

 private:
  mutable bool visited_[kGrid][kGrid];
  mutable std::uint16_t stack_[kGrid * kGrid];
};

// The far edge of a symbol beyond a finder: a segment swept away from the finder until the
// symbol's contrast is gone or the image ends.
class QRCodeEdgeSearcher {
 public:
  enum Direction { kDirection0 = 0, kDirection1 = 1, kDirection2 = 2, kDirection3 = 3 };
  static constexpr unsigned kMaxSamples = 1232;

  // The edges across sides 1 and 2 of the finder (lines in pixels).
  bool Start(const GrayImage& image, const Region& finder, Line& side1, Line& side2) const;
  bool Start(const GrayImage& image, const Region& finder, Direction d, Line& edge) const;

  // Contrast of a sweep segment's samples: the means on either side of the first largest gap
  // between their sorted values.
  std::int32_t Contrast(const std::uint16_t* samples, unsigned count) const;
  // The same with the samples' least and greatest values known.
  std::int32_t Contrast(const std::uint16_t* samples, unsigned count, std::uint32_t lo, std::uint32_t hi) const;

  // Tests: the contrast from buckets only, the form of hosts without 256-bit lanes.
  bool portableContrast = false;
  // The least and greatest of count (1 ... kMaxSamples) samples, as the sweep takes them.
  void Extremes(const std::uint16_t* samples, unsigned count, std::uint32_t& lo, std::uint32_t& hi) const;

 private:
  // Contrast of samples_[0, count), lo < hi, 2 <= count <= kMaxSamples; in lanes when wide allows.
  std::int32_t SampledContrast(unsigned count, std::uint32_t lo, std::uint32_t hi, bool wide) const;

  mutable std::uint16_t samples_[kMaxSamples];
  mutable std::int32_t offsets_[kMaxSamples];  // a sweep's pixel offsets from a segment's start
  // Contrast's buckets: least and greatest value.
  mutable std::uint16_t bucketLow_[kMaxSamples];
  mutable std::uint16_t bucketHigh_[kMaxSamples];
};

class QRFinderSearcher;

// The search for the next finder across one side of a found finder, one sideways position per try.
class NextQRFinderSearcher {
 public:
  enum Direction { kDirection0 = 0, kDirection1 = 1, kDirection2 = 2, kDirection3 = 3 };
  static constexpr unsigned kSteps = 15;

  explicit NextQRFinderSearcher(const QRFinderSearcher& searcher) : searcher_(&searcher) {}
  void Initialize(const QRFinderRegion& finder, Direction d);
  // Tries the positions up to stepLimit; bound is the symbol's far edge (pixels).
  bool Start(const GrayImage& image, bool light, const Line& bound, unsigned stepLimit, QRFinderRegion& found);
  bool active = false;
  unsigned step = 0;

 private:
  const QRFinderSearcher* searcher_;
  Point corner_[4];  // the finder's corners renumbered for the direction
  Point sideMidpoint_[4];
  std::int32_t measure_ = 0;
};

class QRFinderSearcher {
 public:
  static constexpr unsigned kMaxCrossings = 32;  // per side-line run

  // The first finder across the candidate region and the others of its symbol (at most three in
  // all); light is set for a light-on-dark symbol.
  bool Start(const GrayImage& image, const Region& candidate, bool darkAllowed, bool lightAllowed,
             StackInterface<QRFinderRegion>& out, bool& light) const;
  // The remaining finders from the first one, at its polarity; false when an edge search fails.
  bool Start(const GrayImage& image, const QRFinderRegion& first, bool light, StackInterface<QRFinderRegion>& out) const;
  // The first finder along a pixel segment.
  bool Start(const GrayImage& image, const LineSegment& segment, bool darkAllowed, bool lightAllowed,
             QRFinderRegion& region, bool& light) const;
  // Turns the finder so that its corner 2 faces the busiest surroundings: the symbol.
  void RotateToBottomRightCornerAngle(const GrayImage& image, QRFinderRegion& finder) const;
  // Roles and groups of the found finders.
  static bool CalcFinderPosition(const StackInterface<QRFinderRegion>& finders, StackInterface<QRFinderGroup>& groups);

  static constexpr unsigned kMaxLineSamples = 4096;

  // Test seam: off, the search for a crossing near the last one, or around a line's middle, reads
  // the whole line instead of stopping where no crossing can lie there any more.
  bool stopScansEarly = true;

  // One sampled pixel segment cut into scan elements.
  struct ScannedLine {
    ScanElement elements[ScanSubroutine::kCapacity];
    unsigned count;
    LineSegment segment;     // the clipped pixel segment; positions run along it
    std::int32_t lastPosition;
    std::int32_t threshold;  // level step an element must make to start a window
  };

  // One pair of opposite sides from scan lines parallel to the first one (pixels), moved by shift
  // between the bound lines (pixels); the first crossing lies near the reference line (1/256
  // pixel), each later one near the one before. False past kMaxCrossings or under four crossings.
  bool CalcFinderSideLines(const GrayImage& image, const Line& reference, const Line& bound1, const Line& bound2,
                           const Line& firstScanLine, const Vector& shift, bool light, Line& startSide,
                           Line& endSide, Point& startMid, Point& endMid, std::int32_t& measure) const;

  // The window test on the scan elements from index e.
  static bool CalcFinderRealLineSegment(const ScannedLine& line, unsigned e, bool mergeRetry,
                                        FinderRealLineSegment& crossing);

 private:
  enum class Accept { kNear, kCentre };

  bool SampleLine(const GrayImage& image, const LineSegment& segment, ScannedLine& line) const;
  bool CalcFinderRealRegion(const GrayImage& image, const LineSegment& segment, bool darkAllowed, bool lightAllowed,
                            QRFinderRegion& region, bool& light) const;
  bool CalcFinderRealRegionPart(const GrayImage& image, const FinderRealLineSegment& first, QRFinderRegion& region) const;
  // A crossing of one colour along a pixel segment: near the reference line (or the last
  // crossing), or around the segment's middle.
  bool FindCrossing(const GrayImage& image, const LineSegment& segment, bool light, Accept accept,
                    const Line* reference, const FinderRealLineSegment* last, FinderRealLineSegment& crossing) const;

  mutable PickLineElement samples_[kMaxLineSamples];
  mutable ScannedLine outer_;  // the line a first finder is searched on
  mutable ScannedLine inner_;  // the crossings that measure it
  mutable Point startPoints_[kMaxCrossings];
  mutable Point endPoints_[kMaxCrossings];
  mutable bool noisy_[kMaxCrossings];
  ScanSubroutine scan_;
  CalcCenterBlackPointSubroutine centre_;
  QRCodeEdgeSearcher edge_;
};

}  // namespace DEC2DZarn
