// The PDF417 image pipeline: one scan line through a candidate (a code-search region or a composite
// line), the start/stop and row-address columns found along it, then the PDF417 branch (row
// indicators, the outline or the column reading, correction, conversion) and the MicroPDF417
// branch, each writing one label.
#pragma once

#include <cstdint>

#include "core/decoded_label.h"
#include "core/rate_for_tuning.h"
#include "core/value_types.h"
#include "pdf417/bitstream_convert.h"
#include "pdf417/micro_pdf_columns.h"
#include "pdf417/pdf_column.h"
#include "pdf417/pdf_column_pick.h"
#include "pdf417/pdf_column_reader.h"
#include "pdf417/pdf_error_detection.h"
#include "pdf417/pdf_finder.h"
#include "pdf417/pdf_outline.h"
#include "pdf417/pdf_row_indicator.h"
#include "pdf417/pdf_row_scan.h"
#include "pdf417/pdf_stacks.h"

namespace DEC2DZarn {

struct PdfSettings;

// Which way a PDF417 attempt went, for the tests of the branches.
struct PdfPipelineTrace {
  bool pairFound = false;
  bool outline = false;        // the outline reading was taken
  bool columnPick = false;     // the data-column pick reader ran
  bool columnScan = false;     // the data-column scan reader ran
  bool pickIndicators = false;  // the row indicators came from the pick reader
  bool farEdgeFine = false;      // the outline found the symbol's far edge finely
  bool farEdgeLowSymbol = false;  // ... or by the low-symbol search
  bool microRetried = false;      // the MicroPDF417 size vote was retried without the centre column
  unsigned rows = 0, columns = 0, level = 0;
};

// Bytes of scratch n objects of T take, alignment included, from any starting offset.
template <typename T>
constexpr unsigned PdfCarvedBytes(unsigned n = 1) {
  return static_cast<unsigned>(n * sizeof(T) + alignof(T));
}

class PDFImagePipeline {
 public:
  // The scan buffers, data columns, data stacks, the run-length and edge-position subroutines, the
  // work tables of the cell and grid readers, the finder search with the start/stop and row-address
  // columns it tracks and the two row-indicator columns are work data of one attempt: they are
  // carved from the scratch area that the handle's decoders share (five scan buffers first) and
  // nothing is kept there between calls (the objects among them are built anew at each attempt).
  // A scratch area too small for them leaves a pipeline that reads nothing.
  PDFImagePipeline(SharedMemoryDistributor& scratch, const PdfSettings* settings);
  // Bytes of scratch the pipeline carves.
  static constexpr unsigned kScratchBytes =
      PdfCarvedBytes<ScanBuffer>(SearchFinderSubroutine::kScanBuffers) +
      PdfCarvedBytes<DataColumnData>(DataColumnArray::kCapacity) +
      PdfCarvedBytes<DataCharacterStack>(DataStackArray::kCapacity) + PdfCarvedBytes<ScanSubroutine>() +
      PdfCarvedBytes<CalcEdgePositionSubroutine>() + PdfCarvedBytes<PDFColumnScanSubroutine::Work>() +
      PdfCarvedBytes<PDFColumnPickSubroutine::Work>() + PdfCarvedBytes<SearchFinderSubroutine>() +
      PdfCarvedBytes<StartStopColumnDataStack>() + PdfCarvedBytes<MicroFinderColumnDataStack>() +
      PdfCarvedBytes<RowIndicatorColumnData>(2);
  PDFImagePipeline(const PDFImagePipeline&) = delete;
  PDFImagePipeline& operator=(const PDFImagePipeline&) = delete;

  // Region mode: the line through the middles of the region's sides 3-0 and 1-2.
  int Start(const GrayImage& image, const Region& region, DecodedLabel& label);
  // The same with the search's margin of one pixel (a single scan line, no band), whatever the
  // MicroPDF417 setting.
  int StartSingleLine(const GrayImage& image, const Region& region, DecodedLabel& label);
  // Line mode: a composite component along the line, read whatever the read and length settings say.
  int Start(const GrayImage& image, const LineSegment& line, bool negative, DecodedLabel& label);
  int StartPart(const GrayImage& image, const LineSegment& scanLine, unsigned margin, DecodedLabel& label);
  int StartRegion(const GrayImage& image, const Region& region, unsigned margin, DecodedLabel& label);
  int DecodePDF417(const GrayImage& image, const Vector& scanVector, DecodedLabel& label);
  int DecodeMicroPDF417(const GrayImage& image, const Vector& scanVector, DecodedLabel& label);

  bool Carved() const {
    return buffers_ != nullptr && dataColumns_ != nullptr && stacks_ != nullptr && scan_ != nullptr &&
           position_ != nullptr && cellWork_ != nullptr && pickWork_ != nullptr && search_ != nullptr &&
           startStop_ != nullptr && microColumns_ != nullptr && indicators_ != nullptr;
  }

  // Test switch: with the outline off the column reading runs.
  CalcSymbolOutlineSubroutine& Outline() { return outline_; }

  // 1 after a PDF417 attempt that found a start/stop pair but wrote no label.
  int status = 0;
  const PdfPipelineTrace& Trace() const { return trace_; }
  // Whether the last attempt met anything of the PDF417 family: a start or stop pattern, or row
  // address patterns.
  bool SawFinderPatterns() const { return sawPatterns_; }

 private:
  bool CalcCodeRegion(const StartStopColumnData* start, const StartStopColumnData* stop, const ColumnData* left,
                      const ColumnData* right, Region& out) const;
  bool CalcCodeRegion(const StartStopColumnData* start, const StartStopColumnData* stop, Region& out) const;
  bool CalcCodeRegion(const MicroFinderColumnData* left, const MicroFinderColumnData* right,
                      const MicroPDFVersionTable::Element& size, Region& out) const;
  int Finish(bool micro, const StackInterface<unsigned short>& codewords, bool ccA, const Region& region,
             bool negative, DecodedLabel& label);

  const PdfSettings* settings_;
  bool lineMode_ = false;
  Point focus_{};  // region mode: the region's centre
  bool positive_ = true;
  bool negative_ = false;
  PdfPipelineTrace trace_{};
  bool sawPatterns_ = false;

  // Carved storage; null where the scratch area was too small.
  ScanBuffer* buffers_;
  DataColumnData* dataColumns_;
  DataCharacterStack* stacks_;
  ScanSubroutine* scan_;
  CalcEdgePositionSubroutine* position_;
  PDFColumnScanSubroutine::Work* cellWork_;
  PDFColumnPickSubroutine::Work* pickWork_;
  SearchFinderSubroutine* search_;
  StartStopColumnDataStack* startStop_;
  MicroFinderColumnDataStack* microColumns_;
  RowIndicatorColumnData* indicators_;  // left and right
  MicroPDFVersionBallotBox::Entry ballotStore_[MicroPDFVersionBallotBox::kEntries];
  MicroPDFVersionBallotBox ballot_{ballotStore_};
  unsigned microModifier_ = 0;
  Mod3OfCluster mod3_{};
  DecodeParameterForPDF parameters_{};
  RowScanLineGenerator generatorA_, generatorB_;
  DataColumnArray columnArray_;
  DataStackArray stackArray_;
  unsigned short codewords_[PDFErrorDetection::kCapacity];
  PDFErrorDetection errors_;

  // The level statistics of the attempt, for the label's quality record.
  RateForTuningCalculator tuning_;
  CalcPDFColumnSubroutine columns_{position_};
  PDFColumnScanSubroutine cells_{scan_, cellWork_};
  CalcSegmentScoreSubroutine score_;
  CalcPatternLuminanceSubroutine luminance_;
  PDFColumnPickSubroutine pick_{score_, &tuning_, pickWork_};
  RowIndicatorScanSubroutine indicatorScan_{buffers_, scan_};
  RowIndicatorPickSubroutine indicatorPick_{columns_, cells_, pick_};
  CalcRowScanLineSubroutine rowLines_;
  DataColumnScanSubroutine dataScan_{errors_, scan_, buffers_};
  DataColumnPickSubroutine dataPick_{columns_, cells_, &pick_, errors_};
  CalcDataStackArraySubroutine stackReader_{pick_, cells_, errors_};
  CalcSymbolOutlineSubroutine outline_{position_, score_, luminance_};
  BitstreamConvert convert_;
};

}  // namespace DEC2DZarn
