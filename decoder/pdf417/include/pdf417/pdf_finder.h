// The finder search of the PDF417 image pipeline: start and stop patterns along one scan line,
// each followed up and down the symbol into a column of observations; the choice of the start and
// stop column of one symbol and the code vector between them.
#pragma once

#include <cstdint>

#include "pdf417/micro_pdf_columns.h"
#include "pdf417/pdf_character.h"
#include "pdf417/pdf_column.h"

namespace DEC2DZarn {

class SearchFinderSubroutine {
 public:
  static constexpr unsigned kScanBuffers = 5;
  static constexpr unsigned kPdfCandidates = 16;
  static constexpr unsigned kMicroCandidates = 1024;
  // Patterns tried at one window: forward start, forward stop, reverse start, reverse stop.
  using FourCandidates = FinderCandidate[4];

  // buffers: five consecutive scan buffers; scan: the shared run-length subroutine.
  SearchFinderSubroutine(ScanBuffer* buffers, const ScanSubroutine& scan) : buffers_(buffers), scan_(&scan) {}
  SearchFinderSubroutine(ScanBuffer* buffers, const ScanSubroutine* scan) : buffers_(buffers), scan_(scan) {}

  // Searches the line and tracks every PDF417 candidate into the start/stop stack. MicroPDF417
  // candidates are collected for the row-address tracking.
  int Start(const GrayImage& image, const LineSegment& line, unsigned margin, bool pdfWanted, bool microWanted,
            bool notLineMode, bool positive, bool negative, bool lineMode, StartStopColumnDataStack& columns,
            MicroFinderColumnDataStack* microColumns = nullptr);

  // The directions a window is read in: forward and/or reverse, by the table of settings.
  static void Directions(bool notLineMode, bool positive, bool negative, bool firstLight, bool& forward,
                         bool& reverse);
  // The start and stop patterns readable at the window starting at the line's current element.
  bool CheckFinderCandidate(const GrayImage& image, const PDFScanLine& line, const ArrayIterator<const ScanElement>& at,
                            bool notLineMode, bool positive, bool negative, FourCandidates& out) const;
  bool CalcStartStopColumnData(const GrayImage& image, const FinderCandidate& candidate, unsigned margin,
                               ColumnData::SortType sortType, StartStopColumnData& out);
  bool CheckFinderCandidateIsEnabled(const GrayImage& image, const FinderCandidate& probe, unsigned margin,
                                     FinderCandidate& out);

  // Row address patterns at the window: forward and reverse read.
  bool CheckMicroFinderCandidate(const GrayImage& image, const PDFScanLine& line,
                                 const ArrayIterator<const ScanElement>& at, bool notLineMode, bool positive,
                                 bool negative, FinderCandidate (&out)[2]) const;
  // The MicroPDF417 confirmation on four parallel lines.
  bool CalcVerticalBasicVector(StackInterface<FinderCandidate>& candidates, const Vector& lineVector, Vector& basic);
  bool ScanParallel(const GrayImage& image, const PDFScanLine& line, const Vector& basic);
  bool CheckMicroFinderCandidateIsEnabled(const GrayImage& image, const Vector& basic,
                                          const FinderCandidate& candidate) const;
  bool RemoveDisabledMicroFinderCandidate(const GrayImage& image, const Vector& basic,
                                          StackInterface<FinderCandidate>& candidates) const;
  // The parallel-line check of one candidate on one scanned line.
  static bool CheckMicroFinderCandidate(const GrayImage& image, const PDFScanLineWithScanBuffer& line,
                                        const FinderCandidate& candidate, FinderCandidate& out);
  // Row-address column tracking.
  bool CalcMicroFinderColumnData(const GrayImage& image, const FinderCandidate& candidate, unsigned margin,
                                 ColumnData::SortType sortType, MicroFinderColumnData& out);
  bool CheckMicroFinderCandidateIsEnabled(const GrayImage& image, const FinderCandidate& probe, unsigned margin,
                                          FinderCandidate& out);

  // The point of the line (pixels) that the symbol wanted lies at, where the line may cross others.
  void Focus(const Point& p) {
    focused_ = true;
    focus_ = p;
  }

  const StackInterface<FinderCandidate>& PdfCandidates() const { return pdfStack_; }
  const PDFScanLineWithScanBuffer& ScannedLine(unsigned i) const { return lines_[i]; }
  // Row address candidates the last search found on its line, before their confirmation.
  unsigned RawMicroCandidates() const { return rawMicro_; }
  // The edge threshold of a scanned line.
  static unsigned EdgeThreshold(unsigned largestStep) { return largestStep < 172 ? largestStep / 2 : 85; }

 private:
  void SearchFinderCandidate(const GrayImage& image, bool pdfWanted, bool microWanted, bool notLineMode,
                             bool positive, bool negative);

  ScanBuffer* buffers_;
  const ScanSubroutine* scan_;
  PDFScanLineWithScanBuffer lines_[kScanBuffers];
  FinderCandidate pdfStore_[kPdfCandidates];
  FinderCandidate microStore_[kMicroCandidates];
  StackInterface<FinderCandidate> pdfStack_ = StackInterface<FinderCandidate>::Over(pdfStore_, kPdfCandidates);
  StackInterface<FinderCandidate> microStack_ = StackInterface<FinderCandidate>::Over(microStore_, kMicroCandidates);
  ColumnData::SortType sortType_ = ColumnData::SortX;
  unsigned rawMicro_ = 0;
  bool focused_ = false;
  Point focus_{};
};

// The vector from the middle of the start column to the middle of the stop column; false when
// either is missing or their lengths differ by more than a factor of two.
class CalcCodeVectorSubroutine {
 public:
  static bool Start(const StartStopColumnData* start, const StartStopColumnData* stop, Vector& out);
};

}  // namespace DEC2DZarn
