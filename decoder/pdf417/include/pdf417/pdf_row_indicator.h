// The two row-indicator columns of a PDF417 symbol: read beside the start and stop columns, voted
// into the symbol's row count, data column count and error-correction level, cleaned and numbered
// by row so that the later readers can use them as the symbol's left and right edges.
#pragma once

#include <cstdint>

#include "pdf417/pdf_character.h"
#include "pdf417/pdf_column.h"
#include "pdf417/pdf_column_pick.h"
#include "pdf417/pdf_row_scan.h"

namespace DEC2DZarn {

// The three votes of the symbol parameters.
struct RowIndicatorVotes {
  ParameterVoteTable a, b, c;

  void Clear() {
    a.Clear();
    b.Clear();
    c.Clear();
  }
  // The table a reading of this side and cluster votes in; null for a cluster other than 0, 3, 6.
  ParameterVoteTable* For(bool rightSide, int cluster);
  // All three decide and the symbol is plausible.
  bool Decide(DecodeParameterForPDF& out) const;
};

// What both readers share once their readings are in: the vote, the completion of the sides and
// the final clean-up of the columns.
class RowIndicatorReading {
 public:
  // Votes; on success stores the parameters in both columns and marks which side is complete.
  static bool Vote(const RowIndicatorVotes& votes, unsigned thresholdNumerator, unsigned thresholdDenominator,
                   RowIndicatorColumnData& left, RowIndicatorColumnData& right, bool& leftComplete,
                   bool& rightComplete, Mod3OfCluster& record, DecodeParameterForPDF& parameters);
  // Both columns emptied, the record cleared, the sort type of the start (else stop) column copied.
  static bool Begin(const StartStopColumnData* start, const StartStopColumnData* stop, RowIndicatorColumnData& left,
                    RowIndicatorColumnData& right, Mod3OfCluster& record);
  // One reading appended to its column and voted with its weight.
  static void Append(const ColumnDataElement& e, unsigned weight, RowIndicatorVotes& votes,
                     RowIndicatorColumnData& out);
  // Steps after the passes: default cluster order, usable sides cleaned, the rest emptied.
  static bool Finish(RowIndicatorColumnData& left, RowIndicatorColumnData& right, Mod3OfCluster& record,
                     const DecodeParameterForPDF& parameters);
};

// Reads the row-indicator characters on scan lines started from the start or stop pattern.
class RowIndicatorScanSubroutine {
 public:
  static constexpr unsigned kMaxLines = 1024;

  RowIndicatorScanSubroutine(ScanBuffer& buffer, const ScanSubroutine& scan) : buffer_(&buffer), scan_(&scan) {}
  // A buffer that may be missing (a pipeline whose scratch was too small never calls Start).
  RowIndicatorScanSubroutine(ScanBuffer* buffer, const ScanSubroutine& scan) : buffer_(buffer), scan_(&scan) {}
  RowIndicatorScanSubroutine(ScanBuffer* buffer, const ScanSubroutine* scan) : buffer_(buffer), scan_(scan) {}

  bool Start(const GrayImage& image, const Vector& codeVector, const StartStopColumnData* start,
             const StartStopColumnData* stop, bool negative, RowIndicatorColumnData& left,
             RowIndicatorColumnData& right, Mod3OfCluster& record, DecodeParameterForPDF& parameters);
  // One character on one sampled line; 0 once the line runs past the column without a reading.
  bool Scan(const GrayImage& image, const Vector& codeVector, const StartStopColumnData& pattern, bool negative,
            unsigned variant, bool half, unsigned lineIndex, RowIndicatorColumnData& out);

 private:
  ScanBuffer* buffer_;
  const ScanSubroutine* scan_;
  RowIndicatorVotes votes_;
  PickLineSample samples_[ScanBuffer::kCapacity];
  bool anyRead_ = false;
};

// Reads the row-indicator characters over the located columns beside the start and stop patterns:
// module grids first, then cells on scan lines across the pattern column.
class RowIndicatorPickSubroutine {
 public:
  static constexpr unsigned kMaxLines = 1024;

  RowIndicatorPickSubroutine(const CalcPDFColumnSubroutine& columns, const PDFColumnScanSubroutine& cells,
                             const PDFColumnPickSubroutine& pick)
      : columns_(&columns), cells_(&cells), pick_(&pick) {}

  bool Start(const GrayImage& image, const Vector& codeVector, const StartStopColumnData* start,
             const StartStopColumnData* stop, bool negative, RowIndicatorColumnData& left,
             RowIndicatorColumnData& right, Mod3OfCluster& record, DecodeParameterForPDF& parameters);
  // One character on one scan line across the pattern column.
  bool Scan(const GrayImage& image, const Vector& codeVector, const StartStopColumnData& pattern,
            const PDFColumn* column, bool negative, bool rightSide, unsigned variant, bool half, unsigned lineIndex,
            RowIndicatorColumnData& out);
  // Appends picked elements to the output column and votes them.
  bool Register(const ColumnData& picked, RowIndicatorColumnData& out);

 private:
  // The pattern column and the row-indicator column inward of it; false when either is missing.
  bool Locate(const GrayImage& image, const Vector& codeVector, const StartStopColumnData& pattern, bool rightSide,
              bool negative, PDFColumn& patternColumn, PDFColumn& column) const;

  const CalcPDFColumnSubroutine* columns_;
  const PDFColumnScanSubroutine* cells_;
  const PDFColumnPickSubroutine* pick_;
  PDFColumn leftPattern_{}, rightPattern_{}, leftColumn_{}, rightColumn_{};
  ColumnDataWithStore<480> working_;
  RowIndicatorVotes votes_;
};

}  // namespace DEC2DZarn
