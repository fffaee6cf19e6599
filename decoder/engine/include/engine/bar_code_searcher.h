// Turns a hint (a pixel with a bar orientation, a candidate region, or a region already found) into
// the quadrilateral of one linear bar code, and the shared pieces of the stacked searcher.
#pragma once

#include <cstdint>

#include "core/containers.h"
#include "core/value_types.h"
#include "engine/bar_height_analysis.h"
#include "engine/code_analysis_belt.h"

namespace DEC2DZarn {

using BarCodeRegion = Region;

// The forward step across bars of an orientation: Chebyshev length 4.
Vector BarStepVector(int orientation);
// The line of a line's own part inside the border; false when it misses the border.
bool NormaliseInside(const RectangleBorder& inner, Line& line);
// The mean width of the bars and spaces that the segment from `from` to `to` passes whole, in
// sixteenths of a pixel; 0 when the segment leaves the frame or passes fewer than two.
unsigned MeanElementWidth16(const GrayImage& image, const Point& from, const Point& to);
// Whether a field holds bars all of one width at one pitch whose ends are not aligned: a line along
// the field crosses every bar, and lines higher or lower (up to the field's height beyond it) cross a
// share of them spread over the whole symbol, as bars of two to four heights give. A linear symbol's
// elements have several widths and its bars one height.
bool EvenBarsOfUnequalHeights(const GrayImage& image, const Region& field);
// Bars of one width and spaces of one width, kGratingElements of them or more (2/3 of that where none
// is narrower than 3 pixels): data modules of a symbol repeat no width that long.
constexpr int kGratingElements = 48, kGratingBehind = 96, kGratingReach = 512;
// Pixels along the line from (x, y) by (dx, dy), each -1, 0 or 1, that cross such a run that holds the
// point; 0 where a width ends the line's run too soon, -1 where the line ends first. The run may begin
// up to `back` pixels behind the point and is followed at most `reach` pixels ahead.
int GratingAhead(const GrayImage& image, int x, int y, int dx, int dy, int back = kGratingBehind,
                 int reach = kGratingReach);
// Whether the pixel row or column through (x, y) is such a run from the image's edge to its edge (but
// for an element cut at each): no symbol that has its start and stop in the frame gives one.
bool SeedInGrating(const GrayImage& image, int x, int y);
// Whether lines along a bar field at a quarter, half and three quarters of its height each cross such a
// run from end to end (but for an element cut at each end). No linear symbol does: every family's
// start or stop pattern breaks the run at an end, or it has far fewer bars (but a postal symbol's
// tracker band: beyond, the same runs also half the field's height past its top and bottom, which no
// postal symbol gives).
bool EvenGrating(const GrayImage& image, const Region& field, bool beyond = false);
// Whether a bar field is a row of tiles (matrix symbols' finder patterns, say): lines along it at a
// quarter, half and three quarters of its height each cross kTileFieldElements or more whole elements,
// all but kTileSpare of them in stretches that repeat the same few widths (up to kTileElements, a
// tile's) three times or more, and the middle line finds no element wider than the field's widest two
// widest elements past either end. A linear symbol's start, stop and check characters repeat none of its
// data (the symbols read leave 8 elements or more outside such stretches on one of the lines), and
// a symbol of repeated data has its quiet zone.
constexpr int kTileElements = 16, kTileFieldElements = 24, kTileSpare = 4;
bool RepeatedTiles(const GrayImage& image, const Region& field);
// Boundary lines through the starts (lineA) and ends (lineB) of the segments, and the region they
// bound inside the border.
bool FitBoundaryLines(const RectangleBorder& border, const LineSegmentWithWidth* segments, unsigned count,
                      Point* fitPoints, Line& lineA, Line& lineB, Region& region);

// The same, with both lines replaced by the lines of their parts inside the image inset by one.
bool FitBoundaryLinesInside(const GrayImage& image, const RectangleBorder& border,
                            const LineSegmentWithWidth* segments, unsigned count, Point* fitPoints, Line& lineA,
                            Line& lineB);
// Removes the first segment; the list again starts at slot 0.
void DropFirstSegment(LineSegmentWithWidth* segments, unsigned& count);
// Of three segments, drops the end one whose length lies farther from the reference (the last on a tie).
void DropFartherEnd(LineSegmentWithWidth* segments, unsigned& count, int reference);

// Truncates belts to the range over which the cross sections keep their contrast.
class BarStackRangeAnalysis {
 public:
  bool Start(const GrayImage& image, const RectangleBorder& border, const PtrPoint& start, unsigned crossLength,
             Direction<4u> dir, const unsigned& ignored1, Direction<4u> cross, unsigned ignored2,
             unsigned alongStep, CodeAnalysisBelt& front, CodeAnalysisBelt& back, unsigned lead = 0) const;
  // lead: sections without bars that may come before the first with them (a start beside the bars'
  // ends); the belt then begins at the start and reaches over them.
  bool Start(const GrayImage& image, const CodeAnalysisBelt& belt, unsigned failLimit, CodeAnalysisBelt& out,
             unsigned lead = 0) const;
  bool Start(const GrayImage& image, const CyclePatternSegment<5u>& cross, const PtrPoint& at) const;

  mutable unsigned failLimit = 0, failCount = 0, maxContrast = 0, phase = 0, leading = 0, leadLimit = 0;
};

class BarCodeSearcher {
 public:
  static constexpr unsigned kSegments = 52;
  static constexpr unsigned kCandidates = 512;

  BarCodeSearcher(GradientSampling& sampling, RingStackInterface<Region>& searchedRegions,
                  const RingStackInterface<Region>& labelRegions);

  bool CalcNextBarHeightSegment(const GrayImage& image, const RectangleBorder& border, Direction<4u> dir,
                                unsigned tolerance, unsigned crossLength, unsigned step, const LineSegment& previous,
                                const Vector& vec, LineSegmentWithWidth& out, const Vector& lean = Vector{0, 0}) const;
  bool Start(const GrayImage& image, const RectangleBorder& border, const PtrPoint& start, Direction<4u> dir,
             unsigned step, unsigned tolerance, const Vector& vecBack, const Vector& vecFwd, Region& region,
             unsigned crossLength) const;
  bool Start(const GrayImage& image, const RectangleBorder& border, const PtrPoint& start, Direction<4u> dir,
             unsigned step, unsigned tolerance, BarCodeRegion& region, unsigned crossLength) const;
  bool Start(const GrayImage& image, const RectangleBorder& border, const PtrPoint& start, Direction<4u> dir,
             unsigned step, unsigned tolerance, BarCodeRegion& region) const {
    return Start(image, border, start, dir, step, tolerance, region, 16 * step);
  }
  // Around a point, through the range analysis and bar candidates. fourState: 4-state postal symbols
  // are looked for (a postal code is on).
  bool StartAround(const GrayImage& image, const RectangleBorder& border, const PtrPoint& start, Direction<4u> dir,
                   unsigned rangeLength, unsigned rangeStep, BarCodeRegion& region, bool fourState = false) const;
  // Inside a candidate region.
  bool Start(const GrayImage& image, const RectangleBorder& border, const Region& area, Direction<4u> dir,
             unsigned step, unsigned tolerance, BarCodeRegion& region) const;
  // Beside a region already found; pushes every new region.
  bool Start(const GrayImage& image, const RectangleBorder& border, const Region& found, Direction<4u> dir,
             unsigned step, unsigned tolerance, StackInterface<Region>& regions) const;

  BarHeightAnalysis heightAnalysis;
  DirectionBarSearcher barSearcher;
  BarStackRangeAnalysis rangeAnalysis;
  mutable LineSegmentWithWidth forwardSegments[kSegments];
  mutable LineSegmentWithWidth orderedSegments[kSegments];
  mutable Point fitPoints[kSegments];
  mutable std::int32_t status;
  // An around search tries no further candidate once the height analysis has sampled this many
  // sections (its count since the image began).
  mutable unsigned walkLimit = ~0u;
  // The bar-free ground, in mean elements, that ends a field's outer walk (a quiet zone).
  mutable unsigned quietElements = 4;
  // The field's walk met the frame's border on one side only (status 2) after a quarter of a quiet
  // zone of ground there: the paper beyond a whole symbol rather than a symbol cut. A quarter: a
  // stacked DataBar fitted into the frame on a few modules of paper ends 3-4 modules from its edge,
  // and its wide elements make the quiet zone some ten modules.
  mutable bool groundToFrame = false;
  // Where the last field found ended at quiet ground because print followed (up to one point each way).
  mutable Point printBeyond[2];
  mutable unsigned printBeyondCount = 0;
  // The candidates an around search tries in vain before it gives up (0: all of them).
  static constexpr unsigned kAroundTries = 8;
  mutable unsigned aroundTries = 0;
  mutable PtrPointWithBarLength candidates[kCandidates];
  // While a row is searched beside a row already found: the found one, at whose edge the heights
  // walked are cut.
  mutable const Region* besideRow = nullptr;
  // Which heights were cut at its edge (the last one walked, and those kept in order).
  mutable bool clipped = false;
  mutable bool forwardClipped[kSegments];
  mutable bool orderedClipped[kSegments];
  RingStackInterface<Region>* searchedRegions;
  const RingStackInterface<Region>* labelRegions;

 private:
  // The region of the bar code through a point, whether or not it was searched before.
  bool Through(const GrayImage& image, const RectangleBorder& border, const PtrPoint& start, Direction<4u> dir,
               unsigned step, unsigned tolerance, BarCodeRegion& region, unsigned crossLength) const;
  bool InSearchedRegions(const GrayImage& image, const PtrPoint& p) const;
  void NotePrintBeyond(const Point* at, unsigned count) const;
  bool TryCandidates(const GrayImage& image, const RectangleBorder& border, unsigned count, Direction<4u> dir,
                     unsigned step, unsigned tolerance, unsigned crossFactor, BarCodeRegion& region) const;
};

}  // namespace DEC2DZarn
