// What the data-column readers stand on: the middle line of every row (and lines shifted beside
// it), the observations of one data column with the vote over each row's readings, the codeword
// matrix of all columns, and the reading of one codeword cell between its two ends.
#pragma once

#include <cstdint>

#include "core/containers.h"
#include "core/scan_subroutine.h"
#include "core/value_types.h"
#include "pdf417/pdf_character.h"
#include "pdf417/pdf_column.h"

namespace DEC2DZarn {

class RowScanLineGenerator {
 public:
  static constexpr unsigned kMaxRows = 90;

  RowScanLineGenerator() { lines_ = StackInterface<LineSegment>::Over(storage_, kMaxRows); }

  // Row lines through the row points of two row-numbered columns, pending rows filled between.
  bool Set(const GrayImage& image, unsigned rows, const ColumnData& left, const ColumnData& right);
  // Row lines dividing a region P0 (row 0 left), P1 (row 0 right), P2 (last row right), P3.
  bool Set(unsigned rows, const Region& region);
  // Row line by proportion; rows outside the symbol are extrapolated.
  void CalcLineSegment(int row, LineSegment& segment) const;
  // sub 0, 1, 2, 3, 4, ... gives the row line shifted by 0, -1, +1, -2, +2 pixels; false when the
  // shift reaches half way to a neighbouring row.
  bool GetScanLine(unsigned sub, int row, LineSegment& segment) const;

  unsigned Rows() const { return rows_; }
  unsigned StoredLines() const { return lines_.Count(); }
  int DirectionIndex() const { return directionIndex_; }
  const Vector& Direction() const { return direction_; }

 private:
  void SetDirection();
  std::int32_t Distance(const Point& p, const Point& q) const;

  StackInterface<LineSegment> lines_{};
  unsigned rows_ = 0;
  Region region_{};
  LineSegment storage_[kMaxRows]{};
  Vector direction_{1, 0};
  int directionIndex_ = 0;
  unsigned topLength_ = 0;
  unsigned bottomLength_ = 0;
};

// The readings of one data column and the vote over them.
class DataColumnData : public ColumnDataWithStore<480> {
 public:
  static constexpr unsigned kMaxRows = 90;
  static constexpr std::uint16_t kNone = 0xFFFF;
  static constexpr std::uint32_t kVoteScore = 26214;  // 0.4: weaker readings do not vote
  static constexpr std::uint32_t kGoodScore = 45875;  // 0.7: such a row is not read again

  std::int32_t columnIndex = 0;
  mutable std::uint32_t rowScore[kMaxRows] = {};
  mutable std::int32_t valueCount = 0;

  void Fill(int index) {
    Empty(17);
    columnIndex = index;
    for (unsigned i = 0; i < kMaxRows; ++i) rowScore[i] = 0;
    valueCount = 0;
  }
  // values[r]: the codeword that won row r's vote, kNone without a clear winner.
  void GetValue(Array<std::uint16_t, kMaxRows>& values) const;
};

class DataColumnArray {
 public:
  static constexpr unsigned kCapacity = 30;

  DataColumnData* columns[kCapacity] = {};
  unsigned count = 0;
  unsigned columnCount = 0;
  unsigned rows = 0;

  // Empties the first `columns` column stores (false when the symbol has none or too many).
  bool Fill(unsigned columnCountIn, unsigned rowsIn);
  // The codeword matrix row by row; a row without a value gives 0 and an erasure.
  void GetCodeWords(StackInterface<unsigned short>& codewords, StackInterface<unsigned short>& erasures) const;
};

// Receives the levels of the elements a cell reading accepted.
class PdfLevelCollector {
 public:
  virtual void PushBit(bool light, int level) const = 0;

 protected:
  ~PdfLevelCollector() = default;
};

// Reads the codeword between the two ends of a cell, along the pixels of the extended cell.
class PDFColumnScanSubroutine {
 public:
  static constexpr unsigned kCapacity = 1232;  // samples of one walk: cells up to 1,231 pixels

  // The samples, levels and runs of one cell: work data that the owner places (the decoder carves
  // it from the scratch area); nothing in it is kept between calls.
  struct Work {
    PickLineElement samples[kCapacity];
    PickLineSample levels[kCapacity];
    ScanElement elements[kCapacity];
  };

  // The scan subroutine is shared with the decoder's other line readers (it keeps nothing between
  // calls). Without work data (null) the subroutine reads nothing.
  PDFColumnScanSubroutine(const ScanSubroutine& scan, Work* work) : scan_(&scan), work_(work) {}
  PDFColumnScanSubroutine(const ScanSubroutine* scan, Work* work) : scan_(scan), work_(work) {}

  // Where the levels of every accepted reading go (the decoder's tuning rate); none by default.
  void SetLevelCollector(const PdfLevelCollector* levels) { collector_ = levels; }

  bool Start(const GrayImage& image, const LineSegment& cell, bool bigger, unsigned contrast, bool negative, bool wide,
             unsigned threshold, PDFCharacterWithScore& character, int& cluster, std::uint16_t& contrastOut) const;

 private:
  const ScanSubroutine* scan_;
  Work* work_;
  const PdfLevelCollector* collector_ = nullptr;
};

// Row lines of a symbol from its row-numbered side columns (either may be missing).
class CalcRowScanLineSubroutine {
 public:
  bool Start(const GrayImage& image, const Vector& codeVector, const ColumnData* left, const ColumnData* right,
             unsigned rows, RowScanLineGenerator& generator) const;
};

}  // namespace DEC2DZarn
