// Walks along a code direction with a cross section at every position (belts), the bar candidate
// collector over them, and the direction analysis of the block search's probe squares.
#pragma once

#include <cstdint>

#include "core/containers.h"
#include "core/pixel_walk.h"
#include "core/value_types.h"
#include "engine/edge_direction_histogram.h"

namespace DEC2DZarn {

// A walk of pixel pointers in one of 32 directions (0 right, 8 up, 16 left, 24 down).
template <unsigned Bits>
struct CyclePatternSegment {
  PtrPoint start;
  std::int32_t steps[4];
  unsigned count;
  unsigned multiple;

  void Set(unsigned stride, const PtrPoint& first, unsigned direction, unsigned length, unsigned unitsPerStep);
  // Visits count positions: visit(pointer); a true answer stops the walk.
  template <typename Visit>
  bool Walk(std::uint16_t* p, Visit&& visit) const {
    for (unsigned i = 0; i < count; ++i) {
      if (visit(p)) return true;
      p += steps[i & 3];
    }
    return false;
  }
  // The same positions with no stop: visit(pointer) at each. The four steps are held in registers
  // and taken a cycle a round; the cross sections' level and gradient walks take it per pixel,
  // where the step's index and load cost about as much as a level's own test.
  template <typename Visit>
  void VisitEach(const std::uint16_t* p, Visit&& visit) const {
    const std::int32_t s0 = steps[0], s1 = steps[1], s2 = steps[2], s3 = steps[3];
    unsigned i = 0;
    for (; i + 4 <= count; i += 4) {
      visit(p);
      visit(p + s0);
      visit(p + s0 + s1);
      visit(p + s0 + s1 + s2);
      p += s0 + s1 + s2 + s3;
    }
    if (i < count) visit(p);
    if (i + 1 < count) visit(p + s0);
    if (i + 2 < count) visit(p + s0 + s1);
  }
};

struct CodeAnalysisBelt {
  CyclePatternSegment<5u> along;
  CyclePatternSegment<5u> cross;
  std::int32_t offset;  // from an along position to the start of its cross section

  static int Compare(const Point& p, const Point& q) { return p.y == q.y ? q.x - p.x : p.y - q.y; }
  static bool CreateFrontAndBackBelt(const GrayImage& image, const Point& p, const PtrPoint& q, unsigned crossLength,
                                     const Direction<4u>& dir, unsigned alongStep, const Direction<4u>& crossDir,
                                     unsigned crossStep, const RectangleBorder& border, CodeAnalysisBelt& front,
                                     CodeAnalysisBelt& back);
  // The belt walk: test(pixel) at every along position, and at the pixel between the two halves of
  // a diagonal move; a true answer stops the walk. Answers whether it was stopped.
  template <typename Test>
  bool Walk(unsigned stride, Test&& test) const {
    const std::int32_t s = static_cast<std::int32_t>(stride);
    std::uint16_t* p = along.start.pixel;
    for (unsigned i = 0;;) {
      if (test(p)) return true;
      if (++i >= along.count) return false;
      const std::int32_t d = along.steps[i & 3];
      std::int32_t first = 0, second = 0;
      if (d == 1 - s) {
        first = 1, second = -s;
      } else if (d == -s - 1) {
        first = -s, second = -1;
      } else if (d == s - 1) {
        first = -1, second = s;
      } else if (d == s + 1) {
        first = s, second = 1;
      }
      if (first == 0) {
        p += d;
        continue;
      }
      p += first;
      if (test(p)) return true;
      p += second;
    }
  }
};

// Bars turned about 45 degrees (orientations 3-5 and 11-13): a walk along them moves mostly
// diagonally.
inline bool NearlyDiagonal(Direction<4u> dir) {
  const int turned = dir.value & 7;
  return turned >= 3 && turned <= 5;
}

struct PtrPointWithBarLength {
  PtrPoint point;
  unsigned barLength;
};

// Collects runs of positions whose edges follow a bar orientation as bar candidates.
class DirectionBarSearcher {
 public:
  static constexpr unsigned kRunCapacity = 1232;
  explicit DirectionBarSearcher(GradientSampling& sampling);

  // bridge: a single position without bars between two with them keeps the run open (it is counted
  // in the run's length but not towards minRun).
  bool Start(const GrayImage& image, const CodeAnalysisBelt& belt, Direction<4u> dir, unsigned tolerance,
             unsigned unread, unsigned minRun, StackInterface<PtrPointWithBarLength>& candidates,
             bool bridge = false) const;
  bool Start(const GrayImage& image, const RegionBorder& border, const Point& centre, const Direction<4u>& dir,
             unsigned tolerance, unsigned step, unsigned minRun,
             StackInterface<PtrPointWithBarLength>& candidates) const;
  bool Start(const GrayImage& image, const CyclePatternSegment<5u>& cross, const PtrPoint& at) const;
  bool Start(const GrayImage& image, const PtrLineSegment& cross) const;

  GradientSampling* sampling;
  mutable EdgeDirectionHistogram histogram;
  mutable std::int32_t pointOffset;
  mutable StackInterface<PtrPointWithBarLength>* candidates;
  mutable Direction<4u> direction;
  mutable unsigned tolerance;
  mutable PtrPoint run[kRunCapacity];
  mutable StackInterface<PtrPoint> runStack;
  mutable unsigned minRun;
  mutable unsigned step;
  mutable bool bridge;
  mutable bool gapOpen;   // the last position failed inside a run
  mutable PtrPoint gap;   // that position
  mutable unsigned gaps;  // bridged positions in the current run

 private:
  void Push(const PtrPoint& p) const;
  void CloseRun() const;
};

// How far right of and below its bottom right pixel the direction analysis of a probe rectangle reads
// for the given step.
unsigned ProbeReach(unsigned step);

// Adds the gradient samples of a probe rectangle to sampling.histogram (rows and columns every step / 2, the
// 2 x 2 sample sampling.spacing wide). Where lanes exist and the sample is one pixel wide they take four samples
// at a time; portable forces the scalar walk (the other targets' form, and the lanes' oracle).
void SampleProbeGradients(const GrayImage& image, const PtrRectangle& rect, unsigned step,
                          const GradientSampling& sampling, bool portable = false);

// The gradient samples at a cross section's positions into walk (bins, largest, count), and with lo and
// hi given the lowest and highest level there (lowered and raised from their values). Where lanes exist
// and the sample is one pixel wide they take a cycle of four positions at a time; portable forces the
// position-by-position walk (the other targets' form, and the lanes' oracle).
void SampleCross(const CyclePatternSegment<5u>& cross, unsigned stride, GradientWalk& walk, unsigned* lo, unsigned* hi,
                 bool portable = false);

// The gradient samples at n positions into walk, in lanes as SampleCross (four positions at a time).
void SamplePositions(const std::uint16_t* const* positions, unsigned n, unsigned stride, GradientWalk& walk,
                     bool portable = false);

// The gradient samples at a line walk's positions (every k-th step) into walk: one-pixel-wide samples
// are gathered into rounds for SamplePositions' lanes, wider ones sampled as the walk goes.
template <typename Line>
void SampleLineGradients(const Line& line, int k, unsigned stride, GradientWalk& walk) {
  if (walk.right != 1) {
    GradientWalk local = walk;  // in registers over the walk
    line.Walk(k, [&](std::uint16_t* p, std::int32_t) { local.Sample(p); });
    walk = local;
    return;
  }
  constexpr unsigned kRound = 64;
  const std::uint16_t* positions[kRound];
  unsigned n = 0;
  line.Walk(k, [&](std::uint16_t* p, std::int32_t) {
    positions[n++] = p;
    if (n == kRound) {
      SamplePositions(positions, n, stride, walk);
      n = 0;
    }
  });
  SamplePositions(positions, n, stride, walk);
}

// Dominant orientations of a series of probe rectangles.
class CodeDirectionAnalysis {
 public:
  explicit CodeDirectionAnalysis(GradientSampling& sampling) : sampling(&sampling), histogram{} {}
  bool Start(const GrayImage& image, const PtrRectangle& rect, unsigned step,
             StackInterface<CodeDirectionElement>& out) const;

  GradientSampling* sampling;
  mutable EdgeDirectionHistogram histogram;
  mutable unsigned series = 0;  // rectangles in the last analysed series
  // Whether a rectangle with strong edges but too few is sampled again between its first samples,
  // and the rectangles of the last series that were.
  mutable bool resampleSharp = true;
  mutable unsigned sharpSeries = 0;
  mutable bool overFlat = true;  // a rectangle without an edge leaves the series standing
  // The last series: whether it stood past a rectangle without an edge, and its first rectangle's top
  // left pixel.
  mutable bool pastFlat = false;
  mutable const std::uint16_t* seriesStart = nullptr;
  // The rectangle of the series that held the most edges (its first corner) and their count.
  mutable const std::uint16_t* lead = nullptr;
  mutable unsigned leadCount = 0;
};

}  // namespace DEC2DZarn
