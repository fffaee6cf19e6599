// Compact Aztec symbols on a curved surface: the module table filled line by line outward from the
// bullseye, each line's colours following from the previous line and the edges between them, and
// each line's measured module centres correcting the grid before the next line is read.
#pragma once

#include <cstdint>

#include "core/containers.h"
#include "core/value_types.h"
#include "aztec/aztec_grid.h"
#include "aztec/aztec_mode.h"

namespace DEC2DZarn {

// A vector grid over the largest compact symbol (half size 13).
struct CompactGrid {
  CommonVectorGrid grid;
  Vector columns[27];
  Vector rows[27];

  CompactGrid() { grid.Bind(columns, rows, 13); }
  CompactGrid(const CompactGrid&) = delete;
  CompactGrid& operator=(const CompactGrid&) = delete;
  void CopyFrom(const CompactGrid& other) {
    grid.Clear();
    grid.Copy(other.grid);
  }
};

class CalcCurvedCompactTableSubroutine {
 public:
  // Fills the (2h + 1) x (2h + 1) table (true a dark module) and the symbol's corners in whole pixels.
  void Start(const GrayImage& image, bool reversed, int h, const AztecFinderGrid& finder,
             BinarizationTableForAztec& table, Region& corners) const;

  void SetThreshold(const GrayImage& image, const AztecFinderGrid& finder) const;
  void CalcAverageOfFrameLuminance(const GrayImage& image, const AztecFinderGrid& finder, int ring,
                                   unsigned& average) const;
  void CalcGridAlongGrid(const GrayImage& image, bool reversed, int h, unsigned side, CompactGrid& grid,
                         BinarizationTableForAztec& table) const;
  void CalcModulesOfRightAndLeft(const GrayImage& image, bool reversed, bool top, int h, CompactGrid& grid,
                                 BinarizationTableForAztec& table) const;
  void CalcModulesOfCorner(const GrayImage& image, bool reversed, const Vector& start, int h, bool right,
                           CompactGrid& grid, BinarizationTableForAztec& table) const;
  void SetCornerModuleTable(const GrayImage& image, bool reversed, int h, const CompactGrid& grid,
                            BinarizationTableForAztec& table) const;
  void SetBinarizationTable(const GrayImage& image, bool reversed, const CompactGrid& grid, int x, int y,
                            BinarizationTableForAztec& table) const;
  void CalcModuleBitsOnLine(const GrayImage& image, const Rectangle& inside, bool reversed, const CompactGrid& grid,
                            const Vector& start, const Vector& walk, unsigned count, unsigned short& bits) const;
  void CalcOuterEdgeModuleBits(const GrayImage& image, const Rectangle& inside, bool reversed,
                               const CompactGrid& grid, const Vector& line, const Vector& next, const Vector& walk,
                               unsigned short lineBits, unsigned count, unsigned short& edges) const;
  bool SearchPointIsEdge(const GrayImage& image, const Rectangle& inside, const Point& p, bool wantDark) const;
  bool ConfirmGridByScan(const GrayImage& image, const Rectangle& inside, bool reversed, const Vector& start,
                         unsigned direction, unsigned short lineBits, unsigned short mask, unsigned count, bool across,
                         CompactGrid& grid) const;

  unsigned threshold() const { return threshold_; }

 private:
  mutable unsigned threshold_ = 0;
  CalcModuleCenterSubroutine centre_;
};

}  // namespace DEC2DZarn
