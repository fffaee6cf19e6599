// Where an Aztec symbol's modules lie: a grid of column and row vectors from the bullseye centre,
// grown ring by ring and extrapolated beyond, and the bullseye finder that refines a candidate
// quadrilateral to the ring the mode message needs. Module (h, v) counts from the centre, v
// towards side 0; positions carry 8 fraction bits.
#pragma once

#include <cstdint>

#include "core/containers.h"
#include "core/edge_point.h"
#include "core/value_types.h"

namespace DEC2DZarn {

class CommonVectorGrid {
 public:
  Point centre{0, 0};
  int N = 0;
  Vector* H = nullptr;  // 2N + 1 column vectors, index -N at H[0]
  Vector* V = nullptr;  // 2N + 1 row vectors
  Vector step[4] = {};
  int extent[4] = {};

  void Bind(Vector* columns, Vector* rows, int n);
  // Centre, vectors, steps and extents to zero.
  void Clear();

  void CalcTempVector(int index, bool horizontal, Vector& out) const;
  void CalcTempHorizontalVector(int index, Vector& out) const { CalcTempVector(index, true, out); }
  void CalcTempVerticalVector(int index, Vector& out) const { CalcTempVector(index, false, out); }
  void CalcTempVectorFromCrossPoint(int h, int v, Vector& out) const;
  // Within the confirmed range only.
  void CalcVectorFromCrossPoint(const Vector& hv, Vector& out) const;
  Point GetTempModuleCenter(const Vector& hv) const;
  bool CalcTempModuleLuminance(const GrayImage& image, const Vector& hv, unsigned shift, std::uint16_t& out) const;
  // The module b rings out in direction d lies at vec from the centre; false when b is outside
  // the arrays (nothing changed).
  bool ConfirmGrid(const Vector& vec, unsigned d, unsigned b);
  void Copy(const CommonVectorGrid& other);
  // Half-way between the module centres of ring and ring + 1 at the corner, shifted down.
  void CalcCornerOfSymbolRegion(int ring, unsigned corner, unsigned shift, Point& out) const;
  // Steps from the ring-n vectors, extents at ring n.
  void Truncate(int n);

 private:
  Vector& At(bool horizontal, int index) { return (horizontal ? H : V)[index + N]; }
  const Vector& At(bool horizontal, int index) const { return (horizontal ? H : V)[index + N]; }
};

class CalcDiagonalCenterSubroutine {
 public:
  static bool Start(const Region& region, Point& centre);
};

class CalcFinderRegionSubroutine {
 public:
  // steps[i]: one module from the centre towards side i. polarity: the outside of the edges is
  // brighter.
  bool Start(const GrayImage& image, const Vector (&steps)[4], const Region& approx, bool polarity,
             Region& refined) const;
  bool CalcRoughEdgeLine(const GrayImage& image, const LineSegment& side, const Vector& across, bool polarity,
                         Line& line) const;

 private:
  mutable Point points_[5];
  CalcEdgePointSubroutine edge_;
};

// The centre of the module in the middle of a segment, between its two edges.
class CalcModuleCenterSubroutine {
 public:
  bool Start(const GrayImage& image, const LineSegment& segment, bool light, unsigned shift, Point& centre) const;

 private:
  CalcEdgePointSubroutine edge_;
};

struct AztecFinderGrid {
  CommonVectorGrid grid;
  Vector columns[11];
  Vector rows[11];
  bool compact = true;
  Region finder{};  // outer edge of ring 3 (compact) or 5, corner i the grid's corner i

  AztecFinderGrid() { grid.Bind(columns, rows, 5); }
  AztecFinderGrid(const AztecFinderGrid& other) : AztecFinderGrid() { *this = other; }
  AztecFinderGrid& operator=(const AztecFinderGrid& other);

  void SetGrid(const Region& region, unsigned k);
  // Every module of the bullseye out to ring 4 (compact) or 6, those of the even rings dark (light
  // when reversed), of the odd rings light: counts the modules read the other way of the level
  // half-way between the two groups' means; false when a module leaves the image or the means lie
  // the other way round.
  bool CountBullseyeMisreads(const GrayImage& image, bool reversed, unsigned& misreads, unsigned& modules) const;
  Region GetInnerFrameCenterRegion() const;
  void SetRotatedGrid(const AztecFinderGrid& other, unsigned orientation, bool mirrored);
};

class AztecFinderSearcher {
 public:
  explicit AztecFinderSearcher(const CalcFinderRegionSubroutine& region) : region_(&region) {}

  bool Start(const GrayImage& image, bool reversed, const Region& region, unsigned k, AztecFinderGrid& grid) const;
  bool CalcOuterFrameRegion(const GrayImage& image, const AztecFinderGrid& grid, unsigned k, const Region& current,
                            bool colour, Region& outer) const;
  static void SetOuterGridAndCenterPoint(const Region& outer, unsigned ring, AztecFinderGrid& grid,
                                         Point (&sideMidpoints)[4]);

 private:
  const CalcFinderRegionSubroutine* region_;
};

}  // namespace DEC2DZarn
