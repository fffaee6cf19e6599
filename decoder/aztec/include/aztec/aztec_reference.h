// The reference grid of a full-range Aztec symbol of more than four layers: the crossings of its
// lines (every 16 modules from the centre) found ring by ring outward by following each line with a
// correlation search against its alternating modules, and the side points where the lines reach
// the ring inside the symbol's edge.
#pragma once

#include <cstdint>

#include "core/containers.h"
#include "core/value_types.h"
#include "aztec/aztec_grid.h"

namespace DEC2DZarn {

// Crossing (x, y) of the lines 16x and 16y modules from the centre, x, y in [-5, 5]; a point (0, 0)
// is not found. Index m + 1 is the side ring.
struct ReferenceGridPointTable {
  Point point[121];
  int m;
  int f;
  bool nearEdge;

  Point& At(int x, int y) { return point[(y + 5) * 11 + (x + 5)]; }
  const Point& At(int x, int y) const { return point[(y + 5) * 11 + (x + 5)]; }
  // Inside the rings in use and found.
  bool Available(int x, int y) const;
  void Clear();
};

// A vector grid without stored vectors: every position is centre + h step + v step.
struct ReferenceGrid {
  CommonVectorGrid grid;
  Vector zeroColumn[1];
  Vector zeroRow[1];

  ReferenceGrid() { grid.Bind(zeroColumn, zeroRow, 0); }
  ReferenceGrid(const ReferenceGrid&) = delete;
  ReferenceGrid& operator=(const ReferenceGrid&) = delete;

  void SetGrid(const ReferenceGridPointTable& table, unsigned ring, const Vector& index);
  void SetCenterGrid(const GrayImage& image, bool reversed, bool laplacian, const ReferenceGridPointTable& table,
                     unsigned ring, const Vector& index);
  void CalcOutermostStepOfCenter(const ReferenceGridPointTable& table, const Vector& index);
  void CalcOutermostStepOfCenter(const GrayImage& image, bool reversed, bool laplacian,
                                 const ReferenceGridPointTable& table, const Vector& index);
  void CalcOutermostStepOfCorner(const ReferenceGridPointTable& table, unsigned ring, int x, int y);
  static void CalcInsideIndex(int x, int y, unsigned& direction);

 private:
  void PerpendicularSteps(const ReferenceGridPointTable& table, const Vector& index, const Vector& inner,
                          unsigned inward);
};

struct GridForSearchNextGrid {
  CommonVectorGrid grid;
  Vector zeroColumn[1];
  Vector zeroRow[1];

  GridForSearchNextGrid() { grid.Bind(zeroColumn, zeroRow, 0); }
  GridForSearchNextGrid(const GridForSearchNextGrid&) = delete;
  GridForSearchNextGrid& operator=(const GridForSearchNextGrid&) = delete;

  void SetGrid(const CommonVectorGrid& from, unsigned direction, const Point& start, const Point& end);
};

class CalcGridCorrelationSubroutine {
 public:
  // n = 5 ... 10 samples along the segment against the alternating pattern; false when a sample
  // leaves the image or n has no kernel.
  bool Start(const GrayImage& image, bool laplacian, unsigned n, const LineSegment& segment, bool startDark,
             int& correlation) const;
};

class CalcGridCenterPointSubroutine {
 public:
  explicit CalcGridCenterPointSubroutine(const CalcGridCorrelationSubroutine& correlation)
      : correlation_(&correlation) {}
  void Start(const GrayImage& image, bool laplacian, const Point& p, const Point& q, bool startDark, unsigned modules,
             Point& centre) const;

 private:
  const CalcGridCorrelationSubroutine* correlation_;
};

class CalcReferencePointsSubroutine {
 public:
  using Offsets = Array<Vector, 24>;

  CalcReferencePointsSubroutine() = default;
  CalcReferencePointsSubroutine(const CalcReferencePointsSubroutine&) = delete;
  CalcReferencePointsSubroutine& operator=(const CalcReferencePointsSubroutine&) = delete;

  void CalcCrossPoints(const GrayImage& image, bool reversed, bool laplacian, const AztecFinderGrid& grid,
                       unsigned layers, ReferenceGridPointTable& table) const;
  bool CalcSidePoints(const GrayImage& image, bool reversed, bool laplacian, ReferenceGridPointTable& table) const;
  void CalcSidePoints(const GrayImage& image, bool reversed, bool laplacian, bool vertical, const Vector& index,
                      unsigned s, ReferenceGridPointTable& table) const;
  void CalcOuterPointsOnCenterGrid(const GrayImage& image, bool reversed, bool laplacian, unsigned distance, int ring,
                                   ReferenceGridPointTable& table) const;
  void CalcOuterPointsOnCornerGrid(const GrayImage& image, bool reversed, bool laplacian, int ring,
                                   ReferenceGridPointTable& table) const;
  void CalcOuterPointsOnCornerGrid(const GrayImage& image, bool reversed, bool laplacian, unsigned ring,
                                   const Vector& index, ReferenceGridPointTable& table) const;
  static bool CalcSymbolCorners(ReferenceGridPointTable& table);

  void CalcGridEndPoint(const GrayImage& image, bool reversed, bool laplacian, bool wide, bool across,
                        bool fromFinder, const CommonVectorGrid& grid, unsigned direction, unsigned distance,
                        Point& result) const;
  static void CalcToNextPointVectorArray(const Vector (&steps)[4], bool wide, Offsets& offsets);
  bool CalcMaxCorrelationSegment(const GrayImage& image, bool reversed, bool laplacian, bool wide, bool across,
                                 unsigned anchor, const Offsets& offsets, const CommonVectorGrid& grid,
                                 unsigned direction, unsigned count, unsigned start, LineSegment& segment) const;
  void CalcGridForSearch(const GrayImage& image, bool reversed, bool laplacian, const ReferenceGrid& grid,
                         unsigned direction, GridForSearchNextGrid& search) const;
  void CalcMaxCorrelationCrossPoint(const GrayImage& image, bool reversed, bool laplacian,
                                    const GridForSearchNextGrid (&grids)[2], unsigned corner, Point& point) const;

  const CalcGridCorrelationSubroutine& correlation() const { return correlation_; }

 private:
  CalcModuleCenterSubroutine centre_;
  CalcGridCorrelationSubroutine correlation_;
  CalcGridCenterPointSubroutine gridCentre_{correlation_};
};

}  // namespace DEC2DZarn
