// The two readers of the data codewords when the outline reading does not apply: the pick reader
// locates every data column between its edges and reads each cell on the row lines; the scan
// reader scans beyond a neighbour column along each row line. Both vote per row and correct the
// codeword matrix after every cycle, stopping at the first set that corrects.
#pragma once

#include <cstdint>

#include "core/containers.h"
#include "core/scan_subroutine.h"
#include "core/value_types.h"
#include "pdf417/micro_pdf_columns.h"
#include "pdf417/micro_pdf_tables.h"
#include "pdf417/pdf_column.h"
#include "pdf417/pdf_error_detection.h"
#include "pdf417/pdf_row_scan.h"

namespace DEC2DZarn {

class PDFColumnPickSubroutine;
class PdfLevelCollector;

class DataColumnScanSubroutine {
 public:
  static constexpr unsigned kErasures = 2700;

  // The scan subroutine and the scan buffer are the decoder's, shared with its other line readers.
  DataColumnScanSubroutine(PDFErrorDetection& detection, const ScanSubroutine& scan, ScanBuffer* buffer)
      : detection_(&detection), scan_(&scan), buffer_(buffer) {}
  DataColumnScanSubroutine(PDFErrorDetection& detection, const ScanSubroutine* scan, ScanBuffer* buffer)
      : detection_(&detection), scan_(scan), buffer_(buffer) {}
  // Where the levels of every accepted reading go (the decoder's tuning rate); none by default.
  void SetLevelCollector(const PdfLevelCollector* levels) { collector_ = levels; }

  // PDF417: rows below nine, or after a pick reading that asked for it.
  bool Start(const GrayImage& image, const ColumnData* left, const ColumnData* right, const Mod3OfCluster& mod3,
             const DecodeParameterForPDF& parameters, const RowScanLineGenerator& generator, bool negative,
             DataColumnArray& array, StackInterface<unsigned short>& codewords) const;
  // MicroPDF417: every data column beside its row-address column.
  bool Start(const GrayImage& image, const MicroFinderColumnData* left, const MicroFinderColumnData* centre,
             const MicroFinderColumnData* right, const Mod3OfCluster& mod3,
             const MicroPDFVersionTable::Element& size, const RowScanLineGenerator& generatorA,
             const RowScanLineGenerator& generatorB, bool negative, DataColumnArray& array,
             StackInterface<unsigned short>& codewords) const;

  bool CalcScanParameter(const GrayImage& image, const RowScanLineGenerator& generator, const ColumnData& neighbour,
                         unsigned sub, int row, bool startSide, ScanParameter& out) const;
  int Scan(const GrayImage& image, const ScanParameter& parameter, bool oneColumn, unsigned rows,
           const Mod3OfCluster& mod3, bool negative, bool fromRight, DataColumnData& column) const;
  int ScanOneCycle(const GrayImage& image, const RowScanLineGenerator& generator, bool oneColumn, unsigned rows,
                   const Mod3OfCluster& mod3, const ColumnData& neighbour, bool negative, bool startSide,
                   bool fromRight, unsigned sub, DataColumnData& column) const;
  bool CalcCodeWords(unsigned ecCount, const DataColumnArray& array, StackInterface<unsigned short>& codewords) const;

 private:
  PDFErrorDetection* detection_;
  const PdfLevelCollector* collector_ = nullptr;
  const ScanSubroutine* scan_;
  ScanBuffer* buffer_;
  mutable PickLineSample levels_[ScanBuffer::kCapacity];
  mutable unsigned short erasures_[kErasures];
};

class DataColumnPickSubroutine {
 public:
  static constexpr unsigned kErasures = 2700;

  DataColumnPickSubroutine(const CalcPDFColumnSubroutine& columns, const PDFColumnScanSubroutine& cell,
                           const PDFColumnPickSubroutine* pick, PDFErrorDetection& detection)
      : columns_(&columns), cell_(&cell), pick_(pick), detection_(&detection) {}

  bool Start(const GrayImage& image, const ColumnData* left, const ColumnData* right, const Mod3OfCluster& mod3,
             const DecodeParameterForPDF& parameters, const RowScanLineGenerator& generator, bool negative,
             DataColumnArray& array, StackInterface<unsigned short>& codewords) const;

  // Set when the rows are tall and a row-indicator column narrow: the scan reader should read.
  bool ScanReadingRequested() const { return scanRequested_; }

  int Scan(const GrayImage& image, const PDFColumn& column, unsigned contrast, int row, unsigned rows,
           const Mod3OfCluster& mod3, const LineSegment& rowLine, bool negative, bool fromRight,
           DataColumnData& data) const;
  int ScanOneCycle(const GrayImage& image, const RowScanLineGenerator& generator, unsigned rows,
                   const Mod3OfCluster& mod3, const ColumnData& neighbour, bool fromRight, const PDFColumn& column,
                   bool negative, unsigned sub, DataColumnData& data) const;
  bool ErrorDetection(unsigned ecCount, const DataColumnArray& array, StackInterface<unsigned short>& codewords) const;

  bool DataColumnBuilt(unsigned k) const { return built_[k]; }

 private:
  bool BuildColumns(const GrayImage& image, unsigned columns, const Vector& direction, unsigned rows, bool negative,
                    bool haveLeft, bool haveRight, bool& narrowSymbol) const;
  // One pass of cells over the columns from both sides; false when neither side could step.
  bool PickPass(const GrayImage& image, const Mod3OfCluster& mod3, unsigned rows, unsigned columns,
                const ColumnData* left, const ColumnData* right, const Line& top, const Line& bottom, bool negative,
                unsigned pass, DataColumnArray& array) const;
  bool ScanCycle(const GrayImage& image, const RowScanLineGenerator& generator, unsigned rows, unsigned columns,
                 const Mod3OfCluster& mod3, const ColumnData* left, const ColumnData* right, bool negative,
                 unsigned sub, DataColumnArray& array) const;

  const CalcPDFColumnSubroutine* columns_;
  const PDFColumnScanSubroutine* cell_;
  const PDFColumnPickSubroutine* pick_;
  PDFErrorDetection* detection_;
  mutable PDFColumn leftColumn_{};
  mutable PDFColumn rightColumn_{};
  mutable PDFColumn data_[DataColumnArray::kCapacity]{};
  mutable bool built_[DataColumnArray::kCapacity] = {};
  mutable unsigned short erasures_[kErasures];
  mutable bool scanRequested_ = false;
};

}  // namespace DEC2DZarn
