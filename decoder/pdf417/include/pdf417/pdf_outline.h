// The outline reading of a PDF417 symbol: the observed row-indicator columns turned into a full
// grid (every row border of every column, out to the symbol's top and bottom edges), so that each
// codeword can be read at the centre of its cell.
#pragma once

#include <cstdint>

#include "core/containers.h"
#include "core/edge_point.h"
#include "core/value_types.h"
#include "pdf417/pdf_column.h"
#include "pdf417/pdf_stacks.h"

namespace DEC2DZarn {

// The region of a data column found from its neighbour's region.
class CalcDataRegionSubroutine {
 public:
  // How the last region's far side was refined: along the whole side (taller symbols) or row by
  // row (eight rows or fewer).
  enum class FarEdge { kNone, kFine, kLowSymbol };

  explicit CalcDataRegionSubroutine(const CalcEdgePositionSubroutine& position) : fine_(position) {}
  explicit CalcDataRegionSubroutine(const CalcEdgePositionSubroutine* position) : fine_(position) {}

  bool Start(const GrayImage& image, const CommonCharacterStack& neighbour, bool negative, bool before, unsigned ratio,
             DataCharacterStack& column) const;
  bool Start(const GrayImage& image, const Region& neighbour, unsigned rows, bool negative, bool before,
             unsigned ratio, Region& out) const;
  bool CalcColumnEdgePoint(const GrayImage& image, const Point& p, const Point& q, const Vector& step,
                           Point& out) const;
  bool CalcLowSymbolEdgeLine(const GrayImage& image, unsigned rows, const LineSegment& s, const Vector& toward,
                             const Vector& away, Line& line) const;

  FarEdge LastFarEdge() const { return lastFarEdge_; }

 private:
  CalcEdgePointSubroutine point_;
  CalcFineEdgeLineSubroutine fine_;
  mutable FarEdge lastFarEdge_ = FarEdge::kNone;
};

class CalcSymbolOutlineSubroutine {
 public:
  CalcSymbolOutlineSubroutine(const CalcEdgePositionSubroutine& position, const CalcSegmentScoreSubroutine& score,
                              const CalcPatternLuminanceSubroutine& luminance)
      : region_(position), score_(&score), luminance_(&luminance) {}
  CalcSymbolOutlineSubroutine(const CalcEdgePositionSubroutine* position, const CalcSegmentScoreSubroutine& score,
                              const CalcPatternLuminanceSubroutine& luminance)
      : region_(position), score_(&score), luminance_(&luminance) {}

  // Test switch: with the outline off the decoder goes straight to the column reading.
  bool enabled = true;

  bool Start(const GrayImage& image, bool negative, const ColumnData* left, const ColumnData* right,
             const DecodeParameterForPDF& parameters, unsigned& ratio, bool& narrow, DataStackArray& array) const;

  // Row borders and segments.
  bool CalcCharacterBorder(const GrayImage& image, bool negative, bool isShort, const LineSegment& a,
                           const LineSegment& b, unsigned pa, unsigned pb, LineSegment& border) const;
  static void CalcDividingSegment(const LineSegment& top, const LineSegment& bottom, const Point& p, LineSegment& out);
  static void CalcNextPoint(const LineSegment& nearSide, const LineSegment& farSide, const Point& p, Point& out);
  static bool SetIndicatorStackFromData(const ColumnData& column, bool right, int rmin, int rmax,
                                        RowIndicatorStack& stack);
  void CalcRowIndicatorInner(const GrayImage& image, bool negative, RowIndicatorStack& stack) const;
  static void SetInnerSegments(const CommonCharacterStack& neighbour, bool fromRight, CommonCharacterStack& stack);
  static void CalcDataArrayInner(const CommonCharacterStack* left, const CommonCharacterStack* right,
                                 unsigned columns, DataStackArray& array);

  // Outer borders and data column regions.
  bool CalcRowIndicatorOutline(const GrayImage& image, bool negative, bool right, const ColumnData& column,
                               RowIndicatorStack& stack) const;
  bool CalcOuterSegments(const GrayImage& image, bool negative, int rmin, int rmax, RowIndicatorStack& stack) const;
  bool CalcOuterSegments(const GrayImage& image, bool negative, bool upward, int row, const Vector& ds,
                         const Vector& de, RowIndicatorStack& stack) const;
  bool CalcOuterSegmentArray(const GrayImage& image, const LineSegment& border, const LineSegment& row,
                             const Vector& ds, const Vector& de, LineSegment (&candidates)[3]) const;
  bool CalcOuterBorderSegment(const GrayImage& image, bool negative, const LineSegment& row,
                              const LineSegment (&candidates)[3], unsigned pattern, unsigned nextPattern,
                              LineSegment& nextRow, LineSegment& border) const;
  bool CalcQuietBorder(const GrayImage& image, bool negative, const LineSegment& border, const LineSegment& row,
                       const Vector& ds, const Vector& de, unsigned pattern, LineSegment& out) const;
  bool CalcSymbolOuterSegment(const GrayImage& image, bool negative, const LineSegment& border,
                              const LineSegment& row, const Vector& ds, const Vector& de, unsigned pattern,
                              bool& dark, LineSegment& out) const;
  void CalcSymbolEdgeLuminanceData(const GrayImage& image, bool negative, const LineSegment& row, unsigned pattern,
                                   std::uint16_t& mid, Array<std::int32_t, 15>& offsets) const;
  void CalcSymbolOuterLuminanceData(const GrayImage& image, std::uint16_t rowMid, const LineSegment& segment,
                                    const Array<std::int32_t, 15>& offsets, Array<std::uint16_t, 15>& raw,
                                    Array<std::uint16_t, 15>& shifted, std::uint16_t& rawMid,
                                    std::uint16_t& shiftedMid, bool& dark) const;
  bool CalcSymbolBorderSegment(const GrayImage& image, bool negative, bool dark, const LineSegment& row,
                               const LineSegment& outer, unsigned pattern, LineSegment& out) const;
  bool CalcDataArrayOutline(const GrayImage& image, bool negative, const CommonCharacterStack* left,
                            const CommonCharacterStack* right, unsigned columns, unsigned ratio, bool& narrow,
                            DataStackArray& array) const;

  const CalcDataRegionSubroutine& Regions() const { return region_; }

 private:
  // Three halvings between two rows towards the place where the patterns' scores cross.
  void Bisect(const GrayImage& image, bool negative, bool isShort, const LineSegment& a, const LineSegment& b,
              unsigned pa, unsigned pb, std::uint16_t sa, std::uint16_t sb, LineSegment& border) const;
  // Score of samples against a pattern.
  std::uint16_t ScoreSamples(const Array<std::uint16_t, 15>& samples, bool negative, bool isShort,
                             std::uint16_t threshold, unsigned pattern) const;
  // Score of a segment's samples against a pattern with the segment's own threshold.
  std::uint16_t Score(const GrayImage& image, bool negative, bool isShort, const LineSegment& s,
                      unsigned pattern) const;

  mutable RowIndicatorStack left_;
  mutable RowIndicatorStack right_;
  mutable Point edgePoints_[18]{};
  CalcDataRegionSubroutine region_;
  CalcEdgePointSubroutine point_;
  const CalcSegmentScoreSubroutine* score_;
  const CalcPatternLuminanceSubroutine* luminance_;
};

}  // namespace DEC2DZarn
