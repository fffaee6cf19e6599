// DotCode dot tables to codewords: the codeword patterns, the dot order of a table, error
// correction over GF(113) in interleaved blocks, and the reading in both vertical directions.
#pragma once

#include <cstdint>

#include "core/containers.h"
#include "core/decoded_label.h"
#include "core/reed_solomon.h"
#include "dotcode/dotcode_conversion.h"

namespace DEC2DZarn {

struct DotCodePatterns {
  static constexpr unsigned kInvalid = 255;
  static const std::uint16_t kPattern[113];  // nine dots, the first in bit 8
  static const std::uint8_t kValue[512];     // the inverse, kInvalid where no codeword has the pattern
};

// A table of dot positions, true where a dot is seen; W even and H odd where codewords are read.
class BinarizationTableForDotCode {
 public:
  // A grid family holds at most 128 lines.
  static constexpr unsigned kMaxSide = 128;

  VariableSizeVirtualTable<bool> table{};
  unsigned half = 0;
  unsigned regular = 0;
  unsigned t1 = 0;
  unsigned t2 = 0;
  unsigned t3 = 0;

  static BinarizationTableForDotCode Over(bool* storage, unsigned maxColumns, unsigned maxRows);
  // Dot order of the table's present shape; false for a table too small to hold its corners.
  bool SetDotOrder();
  unsigned Dots() const { return table.columns * table.rows / 2; }
  // Position of dot k read from the top (direction false) or from the bottom (true).
  void GetCoord(bool direction, unsigned k, unsigned& column, unsigned& row) const;
  void ReverseX();
  // Into part: index 0 drops the first row, 1 the last (both drop the first and last columns);
  // 2 drops the first column, 3 the last; mirrored copies each row reversed.
  bool ExtractPartTable(unsigned index, bool mirrored, BinarizationTableForDotCode& part) const;
  // Back from part (mirrored back when mirrored); the rest cleared to noDot.
  void SetPartTable(unsigned index, bool mirrored, const BinarizationTableForDotCode& part, bool noDot);
  // Transposes through other, which holds the result and is copied back.
  bool ExchangeXY(BinarizationTableForDotCode& other);
};

// Codeword counts of a table of W x H positions.
struct DotCodeSize {
  unsigned dots;
  unsigned n;  // codewords with the mask indicator
  unsigned c;  // check codewords
  unsigned d;  // data codewords with the mask indicator
  static DotCodeSize Of(unsigned columns, unsigned rows);
};

class DotCodeErrorDetection {
 public:
  static constexpr unsigned kBlock = 112;
  // Corrects n codewords holding d data ones in place, in (n + 111) / 112 interleaved blocks.
  bool Start(unsigned n, unsigned d, unsigned erasureCount, std::uint16_t* codewords, const std::uint16_t* erasures,
             unsigned& corrected);

 private:
  bool CorrectMultiBlock(unsigned n, unsigned d, unsigned erasureCount, std::uint16_t* codewords,
                         const std::uint16_t* erasures, unsigned& corrected);

  RSdecodingOfDotCode rs_;
  std::uint16_t block_[kBlock] = {};
  int blockErasures_[kBlock] = {};
};

// The codeword stage of the DotCode decoder: dot table to label.
class DotCodeSymbolReader {
 public:
  static constexpr unsigned kCodewords = 848;
  static constexpr unsigned kErasures = 284;

  explicit DotCodeSymbolReader(const DotCodeSettings& settings) : settings_(settings), conversion_(settings) {}

  // Reads from the bottom, then from the top; 1 with the label written and direction telling
  // which, 0 when neither reads. With the quality flag the table is redrawn from the codewords.
  int DecodeBinarizationTable(bool light, BinarizationTableForDotCode& table, bool& direction, DecodedLabel& label);
  bool CalcCodeWordFromBinarizationTable(const BinarizationTableForDotCode& table, bool direction, unsigned n,
                                         unsigned c, unsigned& erasureCount);
  void CalcCompleteBinarizationTable(bool direction, bool light, unsigned n, BinarizationTableForDotCode& table) const;

  const std::uint16_t* Codewords() const { return codewords_; }
  unsigned CorrectedCount() const { return corrected_; }
  void ResetCount() { corrected_ = 0; }

 private:
  const DotCodeSettings& settings_;
  DataStreamConversionForDotCode conversion_;
  DotCodeErrorDetection errorDetection_;
  std::uint16_t codewords_[kCodewords] = {};
  std::uint16_t erasures_[kErasures] = {};
  unsigned corrected_ = 0;
};

}  // namespace DEC2DZarn
