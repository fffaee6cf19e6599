// Codewords read by sampling a grid of 17 module lines over a known codeword column: grey levels
// at every module centre, binarized against local thresholds and looked up, with a shifted search
// and a one-module repair for rows that do not give a codeword.
#pragma once

#include <cstdint>

#include "core/binarization.h"
#include "core/code_grid.h"
#include "core/rate_for_tuning.h"
#include "pdf417/pdf_character.h"
#include "pdf417/pdf_column.h"
#include "pdf417/pdf_error_detection.h"
#include "pdf417/pdf_row_scan.h"
#include "pdf417/pdf_stacks.h"

namespace DEC2DZarn {

class PDFColumnPickSubroutine {
 public:
  static constexpr unsigned kColumns = 17;
  static constexpr unsigned kMaxRows = 274;
  static constexpr unsigned kMaxSteps = 270;

  // The grid lines, mesh, levels and binarization of one call: work data that the owner places
  // (the decoder carves it from the scratch area); nothing in it is kept between calls.
  struct Work {
    Line columnLines[kColumns];
    Line rowLines[kMaxRows];
    Point meshStore[kColumns * kMaxRows];
    std::uint16_t mapStore[kColumns * kMaxRows];
    GapAndThreshold gapStore[5 * 92];
    bool tableStore[kMaxRows * 16];
  };

  // Without work tables (null) the subroutine reads nothing.
  PDFColumnPickSubroutine(const CalcSegmentScoreSubroutine& score, const RateForTuningCalculator* levels, Work* work);
  PDFColumnPickSubroutine(const PDFColumnPickSubroutine&) = delete;
  PDFColumnPickSubroutine& operator=(const PDFColumnPickSubroutine&) = delete;

  // Column form: the codewords of a column bounded by four lines, appended to out.
  bool Start(const GrayImage& image, const Mod3OfCluster* record, unsigned rows, const ColumnData& patternColumn,
             const RegionBorderLine& border, unsigned step, bool negative, bool swap, bool extend, unsigned unused,
             unsigned extra, bool fallback, ColumnData& out) const;

  // Stack form: the codeword of every row of one data column of the outline reading.
  bool Start(const GrayImage& image, bool negative, unsigned startRowMod3, unsigned step, bool fallback,
             DataCharacterStack& stack) const;

  // Steps, public for the tests.
  bool CalcCodeMesh(const GrayImage& image, const DataCharacterStack& stack) const;
  bool CalcBinarizationTable(const GrayImage& image, bool negative, bool noCut, unsigned step, unsigned extra,
                             unsigned rows) const;
  void MakeLuminanceLineMap(const GrayImage& image, const Point (&points)[17], bool laplacian,
                            unsigned (&levels)[17], std::uint16_t& threshold) const;
  bool CalcCharacterPart(const GrayImage& image, const Point (&points)[17], bool laplacian, bool negative,
                         std::uint16_t& pattern, unsigned& value, std::uint16_t& score) const;
  bool CalcCharacter(const GrayImage& image, const Point (&points)[17], bool laplacian, bool negative,
                     std::uint16_t& pattern, PDFCharacterWithScore& character) const;
  bool Register(const GrayImage& image, const Mod3OfCluster* record, const Line& firstEdge, const Line& secondEdge,
                int row, unsigned rows, const Line& rowLine, unsigned pattern, const PDFCharacterWithScore& character,
                std::uint16_t contrast, bool swap, ColumnData& out) const;
  static bool CalcClusterFromPattern(std::uint16_t pattern, int& cluster);
  bool CalcPatternFromCluster(const unsigned (&levels)[17], bool negative, std::uint16_t threshold, int cluster,
                              std::uint16_t& bestPattern, unsigned& bestValue, std::uint16_t& bestScore) const;
  // Segment score of levels 1..15 of 17 against a pattern.
  std::uint16_t ScoreOf(const unsigned (&levels)[17], bool negative, std::uint16_t threshold, unsigned pattern) const;
  // The level statistics of one row of modules (bits: modules 1..15 of index, module 0 a bar, 16 a
  // space), by the colours the image shows.
  void PushRowStatistics(const unsigned (&levels)[17], unsigned index, bool negative) const;

  // The work tables of the last call.
  CommonCodeMesh& Mesh() const { return mesh_; }
  CommonLuminanceMap& Map() const { return map_; }
  VariableSizeVirtualTable<bool>& Table() const { return table_; }

 private:
  const CalcSegmentScoreSubroutine* score_;
  const RateForTuningCalculator* levels_;  // the decoder's level statistics; none in some tests
  BinarizationSubroutine binarization_;
  Work* work_;
  // Views over the work tables.
  mutable CommonCodeGrid grid_{};
  mutable CommonCodeMesh mesh_{};
  mutable CommonLuminanceMap map_{};
  mutable CommonGapAndThresholdMap gapMap_{};
  mutable VariableSizeVirtualTable<bool> table_{};
};

// The codeword reading of the outline path: pick passes of the stack form and scan cycles over the
// rows still uncertain, with error detection after every pass.
class CalcDataStackArraySubroutine {
 public:
  static constexpr std::uint16_t kUncertain = 45874;  // rows scoring this or less are read again

  CalcDataStackArraySubroutine(const PDFColumnPickSubroutine& pick, const PDFColumnScanSubroutine& cells,
                               PDFErrorDetection& errors)
      : pick_(&pick), cells_(&cells), errors_(&errors) {}

  bool Start(const GrayImage& image, bool negative, unsigned rowHeight, bool narrow,
             const DecodeParameterForPDF& parameters, DataStackArray& array,
             StackInterface<unsigned short>& codewords);
  void ScanOneCycle(const GrayImage& image, unsigned unused, unsigned startRowMod3, bool negative, bool fiveCycles,
                    unsigned cycle, DataCharacterStack& stack) const;
  static void CalcTargetContrast(const GrayImage& image, const LineSegment& segment, unsigned& contrast);
  bool ErrorDetection(const DataStackArray& array, unsigned ecCount, StackInterface<unsigned short>& codewords);

 private:
  const PDFColumnPickSubroutine* pick_;
  const PDFColumnScanSubroutine* cells_;
  PDFErrorDetection* errors_;
  unsigned short erasureStore_[PDFErrorDetection::kCapacity];
};

}  // namespace DEC2DZarn
