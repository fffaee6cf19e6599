// How far a field of parallel bars extends along the bars through a pixel, and whether the ground
// between two boundary lines still looks like bars.
#pragma once

#include <cstdint>

#include "core/containers.h"
#include "core/value_types.h"
#include "engine/code_analysis_belt.h"
#include "engine/edge_direction_histogram.h"

namespace DEC2DZarn {

struct LineSegmentWithWidth {
  LineSegment lineSegment;  // start: the end against the bar direction; end: along it
  unsigned width;
};

// The orientation (16 steps per half turn) of a vector.
int Orientation(const Vector& v);

class BarHeightAnalysis {
 public:
  BarHeightAnalysis(GradientSampling& sampling, const RingStackInterface<Region>& labelRegions);

  bool Start(const GrayImage& image, const RectangleBorder& border, const PtrPoint& start, Direction<4u> dir,
             unsigned step, unsigned tolerance, LineSegmentWithWidth& out, unsigned crossLength) const;
  bool Start(const GrayImage& image, const RectangleBorder& border, const PtrPoint& start, Direction<4u> dir,
             unsigned tolerance, unsigned crossLength, unsigned step, const LineSegment& previous,
             LineSegmentWithWidth& out) const;
  bool Start(const GrayImage& image, const CodeAnalysisBelt& belt, Direction<4u> dir, unsigned tolerance,
             unsigned failLimit, unsigned spacing, PtrPoint& lastGood) const;
  bool Start(const GrayImage& image, const CyclePatternSegment<5u>& cross, const PtrPoint& at) const;
  bool Start(const GrayImage& image, const LineSegment& segment, const RectangleBorder& border,
             unsigned minimum) const;
  bool Start(const GrayImage& image, const Line& lineA, const Line& lineB, const RectangleBorder& border,
             unsigned ignoredLength, const Line& start, const Vector& step, Direction<4u> dir, unsigned tolerance,
             unsigned failLimit, Line& out) const;

  GradientSampling* sampling;
  const RingStackInterface<Region>* labelRegions;
  mutable EdgeDirectionHistogram histogram;
  mutable EdgeDirectionHistogram total;
  mutable unsigned failLimit, failCount, spacing;
  mutable Direction<4u> direction;
  mutable unsigned tolerance;
  mutable PtrPoint* lastGood;
  mutable unsigned maxContrast, contrastSum, contrastCount, skipCount;
  mutable std::int32_t state;
  mutable unsigned skipBudget;
  // Cross sections sampled since the image began: the measure of what the walks cost.
  mutable unsigned sections = 0;
  // Set by the caller: the walks pass over sections through the ends of short bars among long ones
  // (endRun of them in a row so far).
  mutable bool shortBarEnds;
  mutable unsigned endRun;
  // Set when a section with bars followed some passed over: the walk went on only through short bar
  // ends (cleared by the caller).
  mutable bool passedBarEnds = false;
  // Set by the caller of the outer edge search (0: not used). A run of failLimit positions without
  // bars goes on, up to runLimit positions once some line's own samples crossed an edge, while the
  // lines have crossed edges never quietRun pixels apart; where the frame ends the search, quietRun
  // pixels without an edge found the end.
  mutable unsigned quietRun;
  mutable unsigned runLimit;
  // Set by the caller of the outer edge search (0: not used): the mean contrast of the bars' cross
  // sections, from which bare ground is judged.
  mutable unsigned barContrast = 0;
  mutable unsigned sinceEdge;  // positions since the last line across an edge
  mutable unsigned edgeGap;    // the most positions between two edges crossed
  mutable unsigned lastGap;    // the positions between the last two edges crossed
  mutable unsigned bareRun = 0;  // lines in a row with an edge at hardly any point
  mutable bool printCrossed = false;  // the last line showed edges at many of its points
  // The outer edge search ended at quiet ground because print followed it, first met at printAt.
  mutable bool printMet = false;
  mutable Point printAt{};
  static constexpr unsigned kBarePoints = 8;  // the fewest points of a line that can show it bare
  // Edge points in stretches that followed on line after line since the last edge crossed, and the
  // points [tiltFrom, tiltTo) of the last line's stretch.
  mutable unsigned tiltRun, tiltFrom, tiltTo;
  // The fewest points in a row with an edge that make a stretch of a turned edge.
  static constexpr unsigned kEdgeStretch = 12;
  mutable bool ownEdge;        // some line's own samples crossed an edge
  mutable unsigned paperLevel = 0;  // the lightest middle of a line without edges in this walk
  // Where the frame's border ended the search without an end found: the bar-free pixels before it.
  mutable unsigned groundAtFrame = 0;

 private:
  // A measurement's sections take their gradients half a step on (halfStep) when its first section,
  // through the start, shows bars in its levels but no edge in its samples (phaseOpen until then).
  mutable bool halfStep;
  mutable bool phaseOpen;
  // A cross section's samples: the gradient bins, their largest and count, and the level extremes.
  struct CrossSamples {
    std::uint32_t bins[16];
    std::uint32_t largest, count;
    unsigned lo, hi;
  };
  void Sample(const GrayImage& image, const CyclePatternSegment<5u>& cross, CrossSamples& out) const;
  // The section moved half a step on along itself (along non-zero: that many half steps along the bars,
  // one way or the other by its sign, instead); false where it would read beyond the frame.
  bool HalfStepOn(const GrayImage& image, const CyclePatternSegment<5u>& cross, unsigned space,
                  CyclePatternSegment<5u>& half, int along) const;
  // Whether the section through the start lies on a grid of sharp modules rather than on bars: moved
  // half a step along the bars, and kGridReach half steps, it shows at least kGridEdges edges on both sides.
  bool OnModuleGrid(const GrayImage& image, const CyclePatternSegment<5u>& cross, unsigned space) const;
  static constexpr std::uint32_t kGridEdges = 2;
  static constexpr std::uint32_t kGridReach = 9;
  bool Judge(const CrossSamples& s, unsigned space, const PtrPoint& at) const;
  void BeginBelt(const CodeAnalysisBelt& belt, Direction<4u> dir, unsigned tolerance, unsigned failLimit,
                 unsigned spacing, PtrPoint& lastGood) const;
  // The belt walk of Start(image, belt, ...) with the first section's samples taken from first when
  // replay is set, or kept there otherwise.
  bool WalkBelt(const GrayImage& image, const CodeAnalysisBelt& belt, Direction<4u> dir, unsigned tolerance,
                unsigned failLimit, unsigned spacing, PtrPoint& lastGood, CrossSamples& first, bool replay) const;
  // Past quiet ground, the print the outer edge search meets (out moved back to the ground's end).
  bool PrintBeyondQuietGround(Line& out, Line& quietEnd, bool& quietSeen) const;
  std::uint32_t StrongEdgeLevel() const;
  // The line check of the outer edge search; whether the line crosses an edge at all is judged on
  // samples covering the whole step back to the previous line (sinceEdge), and on its own (ownEdge).
  bool CheckLineAcross(const GrayImage& image, const LineSegment& segment, const RectangleBorder& border,
                       unsigned minimum, const Vector& step) const;
  struct LineEdges {
    unsigned points, edges, own, longest, longestEnd;
    unsigned strong;  // points with an edge at the strong level
    unsigned level;  // the mean of the lightest sample at each edge point
  };
  unsigned EdgeShifts(const GrayImage& image, const LineSegment& t, const Vector& step,
                      std::int32_t (&shifts)[8]) const;
  LineEdges CountEdges(const GrayImage& image, const LineSegment& t, const std::int32_t* shifts, unsigned n) const;
  void FollowStretch(const LineEdges& c) const;
  void NoteEdgeCrossed(const LineEdges& c, bool ownShift) const;
  bool Measure(const GrayImage& image, const RectangleBorder& border, const PtrPoint& start, Direction<4u> dir,
               unsigned step, unsigned tolerance, unsigned crossLength, unsigned skip, unsigned shortLimit,
               unsigned shortWidth, LineSegmentWithWidth& out) const;
};

}  // namespace DEC2DZarn
