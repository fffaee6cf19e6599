// The PDF417 image pipeline: entries, the PDF417 branch, the code region and the label.
#include "pdf417/pdf_pipeline.h"

#include "pdf417/pdf_decoder.h"

#include <initializer_list>
#include <new>

namespace DEC2DZarn {

namespace {

// Takes n objects of T from the scratch area and builds them there; null when they do not fit.
template <typename T>
T* CarveObjects(SharedMemoryDistributor& scratch, unsigned n) {
  // Take hands out bare storage, so the objects exist only once the loop below has built each one
  // in place. Nothing here runs destructors on them.
  T* at = scratch.Take<T>(n);
  if (at == nullptr) return nullptr;
  for (unsigned k = 0; k < n; ++k) new (&at[k]) T();
  return at;
}

}  // namespace

// The arrays from CarveObjects are built once here. Members filled with scratch.Take alone are
// storage only: StartPart constructs the search, start/stop, finder and indicator objects in them
// before each attempt. A block that does not fit leaves a null pointer, which is why StartPart
// tests Carved() before touching any of them.
PDFImagePipeline::PDFImagePipeline(SharedMemoryDistributor& scratch, const PdfSettings* settings)
    : settings_(settings),
      buffers_(CarveObjects<ScanBuffer>(scratch, SearchFinderSubroutine::kScanBuffers)),
      dataColumns_(CarveObjects<DataColumnData>(scratch, DataColumnArray::kCapacity)),
      stacks_(CarveObjects<DataCharacterStack>(scratch, DataStackArray::kCapacity)),
      scan_(CarveObjects<ScanSubroutine>(scratch, 1)),
      position_(CarveObjects<CalcEdgePositionSubroutine>(scratch, 1)),
      cellWork_(scratch.Take<PDFColumnScanSubroutine::Work>(1)),
      pickWork_(scratch.Take<PDFColumnPickSubroutine::Work>(1)),
      search_(scratch.Take<SearchFinderSubroutine>(1)),
      startStop_(scratch.Take<StartStopColumnDataStack>(1)),
      microColumns_(scratch.Take<MicroFinderColumnDataStack>(1)),
      indicators_(scratch.Take<RowIndicatorColumnData>(2)) {
  // The pointer tables are filled only when carving succeeded, since otherwise they would be
  // computed from null bases.
  if (Carved()) {
    for (unsigned k = 0; k < DataColumnArray::kCapacity; ++k) columnArray_.columns[k] = &dataColumns_[k];
    for (unsigned k = 0; k < DataStackArray::kCapacity; ++k) stackArray_.stacks[k] = &stacks_[k];
  }
  PDFCharacterTable::Initialize();
}

// The margin is handed unchanged to the finder search: 1 with MicroPDF417 enabled, 5 otherwise or
// without settings.
int PDFImagePipeline::Start(const GrayImage& image, const Region& region, DecodedLabel& label) {
  const bool micro = settings_ != nullptr && settings_->microPdf417.Bool();
  return StartRegion(image, region, micro ? 1 : 5, label);
}

// Takes the same path as the region entry above but fixes the margin at 1, whatever the settings
// say.
int PDFImagePipeline::StartSingleLine(const GrayImage& image, const Region& region, DecodedLabel& label) {
  return StartRegion(image, region, 1, label);
}

// Runs StartPart on up to four lines and returns the first nonzero result. It stops early once a
// line has shown a pattern of the symbol, because that settles which way the symbol runs.
int PDFImagePipeline::StartRegion(const GrayImage& image, const Region& region, unsigned margin, DecodedLabel& label) {
  lineMode_ = false;
  sawPatterns_ = false;
  // The line runs on through the frame, across any symbol beside this one: the region's centre
  // tells which of their patterns are this symbol's.
  Geometry::CalcCenterPoint(region, focus_);
  // 0 searches dark-on-light style positives only, 1 negatives only, 2 both; missing settings
  // count as 0. Any other value leaves both flags false.
  const int polarity = settings_ != nullptr ? settings_->pdf417Polarity.Enum() : 0;
  positive_ = polarity == 0 || polarity == 2;
  negative_ = polarity == 1 || polarity == 2;
  // The line through the middles of sides 3-0 and 1-2; a region whose corners were numbered from
  // another corner of the symbol is read across the other two sides when the first line finds no
  // start/stop pair. With MicroPDF417 on, a first line that reads nothing is followed by two lines a
  // sixteenth of the side above and below it: a symbol of an even number of rows has a row border
  // at its middle, where the row address patterns of two rows blur into each other.
  const bool micro = settings_ != nullptr && settings_->microPdf417.Bool();
  const Rectangle border{0, 0, static_cast<std::int32_t>(image.width), static_cast<std::int32_t>(image.height)};
  for (int across = 0; across < 2; ++across) {
    // P lies on side a0-a1 and Q on side b0-b1. With corners (0,0), (160,0), (160,80), (0,80) the
    // first pass runs from (0,40) to (160,40), the second from (80,0) to (80,80).
    const Point& a0 = region.corner[across == 0 ? 0 : 1];
    const Point& a1 = region.corner[across == 0 ? 3 : 0];
    const Point& b0 = region.corner[across == 0 ? 1 : 2];
    const Point& b1 = region.corner[across == 0 ? 2 : 3];
    bool met = false;
    for (int shift = 0; shift < (across == 0 && micro ? 3 : 1); ++shift) {
      // Sixteenths of the way from corner a0 to a1 (and b0 to b1): 8, then 9 and 7.
      const std::int64_t k = shift == 0 ? 8 : (shift == 1 ? 9 : 7);
      // The difference is widened to 64 bits before it is multiplied, so distant corners cannot
      // overflow. On a side from y = 0 to y = 80, k = 9 gives 45 and k = 7 gives 35.
      auto at = [k](const Point& u, const Point& v) {
        return Point{static_cast<std::int32_t>(u.x + (static_cast<std::int64_t>(v.x) - u.x) * k / 16),
                     static_cast<std::int32_t>(u.y + (static_cast<std::int64_t>(v.y) - u.y) * k / 16)};
      };
      Point p, q;
      // The middle line takes its points from CalcCenterPoint, so k = 8 is not used in the
      // arithmetic.
      if (shift == 0) {
        Geometry::CalcCenterPoint(a0, a1, p);
        Geometry::CalcCenterPoint(b0, b1, q);
      } else {
        p = at(a0, a1);
        q = at(b0, b1);
      }
      // Coinciding points give no direction for a line, so this shift is skipped and the next one
      // is tried.
      if (p == q) continue;
      Line line;
      Geometry::CalcLine(p, q, line);
      LineSegment whole;
      if (!Geometry::CalcLineSegment(line, RectangleBorder::FromRectangle(border), whole)) continue;
      // Along P to Q.
      const std::int64_t along =
          (static_cast<std::int64_t>(whole.end.x) - whole.start.x) * (static_cast<std::int64_t>(q.x) - p.x) +
          (static_cast<std::int64_t>(whole.end.y) - whole.start.y) * (static_cast<std::int64_t>(q.y) - p.y);
      // Clipping to the frame may return the ends in either order. With P (10,50), Q (90,50) and a
      // segment from (100,50) to (0,50) the product is -100 * 80 = -8000, so the ends are swapped
      // and the scan runs from P's side to Q's.
      if (along < 0) whole = LineSegment{whole.end, whole.start};
      const int result = StartPart(image, whole, margin, label);
      if (result != 0) return result;
      // StartPart clears the trace on each call, so this speaks of the line just read. A
      // start/stop pair that was found but not decoded ends the attempt without trying further
      // lines.
      if (trace_.pairFound) return 0;
      // Carved() must come first, as microColumns_ may be null when the scratch area was too
      // small. The flag gathers over the shifts: a finder column on any one of them rules out the
      // second pass.
      met = met || (Carved() && microColumns_->count > 0);
    }
    if (met) return 0;
  }
  return 0;
}

// Reads one given line instead of a region. Line mode wants both symbologies whatever the
// settings, skips the length limits in Finish and sets no focus; the polarity comes from the
// caller.
int PDFImagePipeline::Start(const GrayImage& image, const LineSegment& line, bool negative, DecodedLabel& label) {
  // A line that ends far outside the frame is no line through a component: refused before any
  // arithmetic on its ends can overflow.
  const std::int64_t far = 4 * (static_cast<std::int64_t>(image.width) + image.height) + 16;
  // For a 640 x 480 image the limit is 4 * 1120 + 16 = 4496, so coordinates from -4496 to 4496 are
  // accepted.
  for (const std::int32_t v : {line.start.x, line.start.y, line.end.x, line.end.y}) {
    if (v < -far || v > far) return 0;
  }
  lineMode_ = true;
  sawPatterns_ = false;
  positive_ = !negative;
  negative_ = negative;
  const int result = StartPart(image, line, 1, label);
  // Cleared again so that the mode does not outlast this call.
  lineMode_ = false;
  return result;
}

// One attempt along one line: rebuilds the working objects, searches for finder patterns, then
// decodes. Returns the search's own nonzero value when a label was read, otherwise 0.
int PDFImagePipeline::StartPart(const GrayImage& image, const LineSegment& scanLine, unsigned margin,
                                DecodedLabel& label) {
  // DecodePDF417 raises this to 1 once it has a start/stop pair and Finish puts it back to 0 on
  // success. A 1 after a failed attempt therefore means that a pair was seen but not read.
  status = 0;
  trace_ = PdfPipelineTrace{};
  if (!Carved()) return 0;
  // Other decoders wrote over the scratch area since the last attempt.
  new (scan_) ScanSubroutine;
  new (position_) CalcEdgePositionSubroutine;
  // The search is given buffers_ and scan_, so it is built after scan_ has been renewed.
  new (search_) SearchFinderSubroutine(buffers_, scan_);
  // focus_ is set by StartRegion alone; in line mode it could still hold the centre of an earlier
  // region.
  if (!lineMode_) search_->Focus(focus_);
  new (startStop_) StartStopColumnDataStack;
  new (microColumns_) MicroFinderColumnDataStack;
  // Index 0 is the left indicator column and index 1 the right one; DecodePDF417 relies on this
  // order.
  for (unsigned k = 0; k < 2; ++k) {
    new (&indicators_[k]) RowIndicatorColumnData;
    indicators_[k].rightSide = k == 1;
    indicators_[k].Empty();
  }
  startStop_->Clear();
  microColumns_->Clear();
  tuning_.Initialize(true);
  // Outside line mode, missing settings switch both symbologies off.
  const bool pdfWanted = lineMode_ || (settings_ != nullptr && settings_->pdf417.Bool());
  const bool microWanted = lineMode_ || (settings_ != nullptr && settings_->microPdf417.Bool());
  const int found = search_->Start(image, scanLine, margin, pdfWanted, microWanted, !lineMode_, positive_, negative_,
                                  lineMode_, *startStop_, microColumns_);
  // Recorded before the early return below, so that patterns count even when the search finds
  // nothing usable. The flag adds up over all lines of one StartRegion call: one PDF417 candidate
  // is enough, MicroPDF417 needs two raw ones.
  sawPatterns_ = sawPatterns_ || search_->PdfCandidates().Count() > 0 || search_->RawMicroCandidates() >= 2;
  if (found == 0) return 0;
  // The line as the search trimmed it to the frame.
  const LineSegment& trimmed = search_->ScannedLine(0).line.segment;
  // The scan direction stands in for the code direction when DecodePDF417 cannot derive one, and
  // it steers the row lines of DecodeMicroPDF417.
  const Vector scanVector{trimmed.end.x - trimmed.start.x, trimmed.end.y - trimmed.start.y};
  // MicroPDF417 is tried only when PDF417 is not wanted or fails. Both write to the same codeword,
  // column and row line members, so they cannot be run side by side.
  if (!(pdfWanted && DecodePDF417(image, scanVector, label) != 0) &&
      !(microWanted && DecodeMicroPDF417(image, scanVector, label) != 0)) {
    return 0;
  }
  // The quality record from the levels of the modules the grid readings took.
  int rate = 0, value = 0;
  signed char sign = 0;
  unsigned extra = 0;
  // Set after decoding because Finish resets the label before filling it.
  if (tuning_.CalcResult(rate, value, sign, extra)) label.tuningResult = RateForTuningResult{true, rate, value, sign, extra};
  return found;
}

namespace {

// Converts from 1/256 pixel units to whole pixels. The division truncates toward zero: 1000
// becomes 3 and -100 becomes 0.
Point Pixels(const Point& p) { return Point{p.x / 256, p.y / 256}; }

// Crosses neighbouring edges in the order left-top, top-right, right-bottom, bottom-left, which
// fixes the corner numbering 0 to 3. If any crossing fails it returns false and leaves out
// untouched.
bool Corners(const Line& left, const Line& top, const Line& right, const Line& bottom, Region& out) {
  Point c[4];
  if (!Geometry::CalcCrossPoint(left, top, c[0]) || !Geometry::CalcCrossPoint(top, right, c[1]) ||
      !Geometry::CalcCrossPoint(right, bottom, c[2]) || !Geometry::CalcCrossPoint(bottom, left, c[3])) {
    return false;
  }
  for (int i = 0; i < 4; ++i) out.corner[i] = Pixels(c[i]);
  return true;
}

// The row points of rows 0 and rows - 1 moved half a row outward, onto the symbol's top and
// bottom edges: the label's corners lie on the symbol's outline, not on its outer rows' middles.
void OuterRows(unsigned rows, LineSegment& s) {
  // With a single row the divisor below would be zero.
  if (rows < 2) return;
  // The segment spans rows - 1 row heights, so dividing by twice that gives half a row. For 11
  // rows and y from 0 to 2000, d is 20 and the shift 100: the result runs from -100 to 2100, which
  // is 11 rows of 200.
  const std::int64_t d = 2 * (static_cast<std::int64_t>(rows) - 1);
  const std::int64_t hx = (static_cast<std::int64_t>(s.end.x) - s.start.x) / d;
  const std::int64_t hy = (static_cast<std::int64_t>(s.end.y) - s.start.y) / d;
  s.start = Point{static_cast<std::int32_t>(s.start.x - hx), static_cast<std::int32_t>(s.start.y - hy)};
  s.end = Point{static_cast<std::int32_t>(s.end.x + hx), static_cast<std::int32_t>(s.end.y + hy)};
}

// The stop pattern's outer edge one module further out: its observations leave out the closing
// one-module bar.
void StopOuterEdge(const StartStopColumnData& stop, Line& out) {
  stop.CalcStartLine(out);
  const ColumnDataElement& e = stop[stop.Count() / 2];
  // The observed width covers 17 modules, so a seventeenth of it is one module. Start minus end
  // points outward, since an observation's start lies on the outer side: a width of 340 moves the
  // edge by 20.
  out.Move(Vector{(e.start.x - e.end.x) / 17, (e.start.y - e.end.y) / 17});
}

}  // namespace

// Goes from the start/stop pair through the row indicators, which supply rows, columns and level,
// to the codewords. These are read by the outline path if an outline is found, otherwise by the
// column path; Finish makes the label from either.
int PDFImagePipeline::DecodePDF417(const GrayImage& image, const Vector& scanVector, DecodedLabel& label) {
  StackInterface<unsigned short> codewords =
      StackInterface<unsigned short>::Over(codewords_, PDFErrorDetection::kCapacity);
  const StartStopColumnData *start = nullptr, *stop = nullptr;
  bool negative = false;
  if (!startStop_->GetStartStopColumnDataPtr(start, stop, negative)) return 0;
  status = 1;
  // Set before any later step can fail, because StartRegion reads it to decide whether more lines
  // are worth trying.
  trace_.pairFound = true;
  Vector codeVector;
  if (!CalcCodeVectorSubroutine::Start(start, stop, codeVector)) codeVector = scanVector;
  // The picking reader goes first and the scanning reader is the fallback. Both fill the same
  // indicator columns, mod3_ and parameters_, on which the rest of this method depends.
  if (indicatorPick_.Start(image, codeVector, start, stop, negative, indicators_[0], indicators_[1], mod3_, parameters_)) {
    trace_.pickIndicators = true;
  } else if (!indicatorScan_.Start(image, codeVector, start, stop, negative, indicators_[0], indicators_[1], mod3_, parameters_)) {
    return 0;
  }
  const unsigned rows = parameters_.rows;
  trace_.rows = rows;
  trace_.columns = parameters_.columns;
  trace_.level = parameters_.level;
  const RowIndicatorColumnData& leftColumn = indicators_[0];
  const RowIndicatorColumnData& rightColumn = indicators_[1];
  // An empty indicator column becomes null here, so the later steps need only test the pointer.
  const ColumnData* l = leftColumn.Count() > 0 ? &leftColumn : nullptr;
  const ColumnData* r = rightColumn.Count() > 0 ? &rightColumn : nullptr;
  Region region{};
  unsigned ratio = 0;
  bool narrow = false;
  if (outline_.Start(image, negative, l, r, parameters_, ratio, narrow, stackArray_)) {
    trace_.outline = true;
    trace_.farEdgeFine = outline_.Regions().LastFarEdge() == CalcDataRegionSubroutine::FarEdge::kFine;
    trace_.farEdgeLowSymbol = outline_.Regions().LastFarEdge() == CalcDataRegionSubroutine::FarEdge::kLowSymbol;
    // Once an outline is found there is no way back to the column path: a failed reading or region
    // ends the attempt.
    if (!stackReader_.Start(image, negative, ratio, narrow, parameters_, stackArray_, codewords)) return 0;
    if (!CalcCodeRegion(start, stop, region)) return 0;
    return Finish(false, codewords, false, region, negative, label);
  }
  // The column path.
  if (!rowLines_.Start(image, codeVector, l, r, rows, generatorA_)) return 0;
  // A side is used for reading data only if it has more rows than the threshold. With 20 rows, two
  // sides need at least 11 each, while a lone side needs 6. The row lines above use both sides
  // regardless.
  const unsigned threshold = (l != nullptr && r != nullptr) ? rows / 2 : rows / 4;
  const ColumnData* useLeft = threshold < leftColumn.CalcRowCount() ? l : nullptr;
  const ColumnData* useRight = threshold < rightColumn.CalcRowCount() ? r : nullptr;
  bool read = false;
  // Symbols of nine or more rows are picked first and scanned only if the picker asks for it;
  // smaller ones go straight to the scan.
  if (rows >= 9) {
    trace_.columnPick = true;
    read = dataPick_.Start(image, useLeft, useRight, mod3_, parameters_, generatorA_, negative, columnArray_,
                           codewords);
    if (!read && dataPick_.ScanReadingRequested()) {
      trace_.columnScan = true;
      read = dataScan_.Start(image, useLeft, useRight, mod3_, parameters_, generatorA_, negative, columnArray_,
                             codewords);
    }
  } else {
    trace_.columnScan = true;
    read = dataScan_.Start(image, useLeft, useRight, mod3_, parameters_, generatorA_, negative, columnArray_,
                           codewords);
  }
  if (!read) return 0;
  // Unlike on the outline path, a region that cannot be computed does not cost the label here; it
  // is returned with an empty region.
  if (!CalcCodeRegion(start, stop, l, r, region)) region = Region{};
  return Finish(false, codewords, false, region, negative, label);
}

// Converts the codewords, applies the length limits and completes the label. On failure the label
// may already have been reset or partly filled, so callers must go by the return value.
int PDFImagePipeline::Finish(bool micro, const StackInterface<unsigned short>& codewords, bool ccA,
                             const Region& region, bool negative, DecodedLabel& label) {
  const unsigned n = codewords.Count();
  if (n == 0) return 0;
  // The length descriptor of PDF417 counts the data codewords; any other value is a misread.
  if (!micro && codewords_[0] != n) return 0;
  label.Reset();
  // The second pointer addresses the last codeword, not one past it, so the check for n == 0 above
  // has to come first.
  ArrayIterator<const unsigned short> it = ArrayIterator<const unsigned short>::Forward(codewords_, codewords_ + n - 1);
  if (micro) {
    microModifier_ = 0;
    const int converted = ccA ? convert_.convertCCA(it, label, microModifier_)
                              : convert_.convertMicroPDF(it, label, microModifier_);
    if (converted == 0) return 0;
    if (!lineMode_ && (settings_ == nullptr || !LengthAllowed(settings_->microPdf417FixedLength, label.DataLength()))) return 0;
    label.SetIdentifier(SYMBOLOGY_MICRO_PDF417, microModifier_);
  } else {
    bool linked = false;
    if (convert_.convertNormalPDF(it, label, linked) == 0) return 0;
    // Outside line mode a missing settings object rejects the label, as no length limits can be
    // looked up.
    if (!lineMode_ && (settings_ == nullptr || !LengthAllowed(settings_->pdf417FixedLength, label.DataLength()))) return 0;
    // The modifier is 2, or 258 when the conversion reports a linked symbol, which sets bit 8.
    label.SetIdentifier(SYMBOLOGY_PDF417, 2u | (linked ? 1u << 8 : 0u));
  }
  label.region = region;
  label.negative = negative;
  status = 0;
  return 1;
}

int PDFImagePipeline::DecodeMicroPDF417(const GrayImage& image, const Vector& scanVector, DecodedLabel& label) {
  StackInterface<unsigned short> codewords =
      StackInterface<unsigned short>::Over(codewords_, PDFErrorDetection::kCapacity);
  MicroFinderColumnData *left = nullptr, *centre = nullptr, *right = nullptr;
  bool negative = false;
  if (!microColumns_->GetLeftCenterRightColumnDataPtr(left, centre, right, negative)) return 0;
  bool retry = false;
  // The right finder column is required. All three columns may be present, or the right one with
  // exactly one of the others; only the full set leaves something to drop for a second try.
  if (left != nullptr && centre != nullptr && right != nullptr) {
    retry = true;
  } else if (!(right != nullptr && (centre != nullptr) != (left != nullptr))) {
    return 0;
  }
  ballot_.Reset();
  MicroPDFVersionTable::Element size{};
  if (!microColumns_->GetMicroPDFVersion(ballot_, left, centre, right, size, mod3_)) {
    if (!retry) return 0;
    trace_.microRetried = true;
    // Clearing the pointer also keeps the centre out of the row numbering and row lines below. A
    // size of more than two columns is then refused, as it needs a centre.
    centre = nullptr;
    // The votes of the failed try must not count in the second.
    ballot_.Reset();
    if (!microColumns_->GetMicroPDFVersion(ballot_, left, nullptr, right, size, mod3_)) return 0;
  }
  MicroFinderColumnData* present[3] = {left, centre, right};
  for (unsigned k = 0; k < 3; ++k) {
    if (present[k] != nullptr) present[k]->SetRowNumbers(k, size);
  }
  const unsigned rows = size.rows;
  trace_.rows = rows;
  trace_.columns = size.columns;
  const RowScanLineGenerator* first = &generatorA_;
  // Up to two data columns, one set of row lines from left to right suffices. Wider symbols use
  // two: generatorA_ from left to centre and generatorB_ from centre to right. Without a left
  // column, generatorB_ serves as the first set too.
  if (size.columns <= 2) {
    if (left == nullptr || right == nullptr) return 0;
    if (!rowLines_.Start(image, scanVector, left, right, rows, generatorA_)) return 0;
  } else {
    if (centre == nullptr || right == nullptr) return 0;
    if (!rowLines_.Start(image, scanVector, centre, right, rows, generatorB_)) return 0;
    if (left != nullptr) {
      if (!rowLines_.Start(image, scanVector, left, centre, rows, generatorA_)) return 0;
    } else {
      first = &generatorB_;
    }
  }
  if (!dataScan_.Start(image, left, centre, right, mod3_, size, *first, generatorB_, negative, columnArray_,
                       codewords)) {
    return 0;
  }
  Region region{};
  if (!CalcCodeRegion(left, right, size, region)) return 0;
  return Finish(true, codewords, size.ccA != 0, region, negative, label);
}

// Region for the column path. The sides come from the start and stop patterns where present, the
// top and bottom from the outer row points of the left and right columns.
bool PDFImagePipeline::CalcCodeRegion(const StartStopColumnData* start, const StartStopColumnData* stop,
                                      const ColumnData* left, const ColumnData* right, Region& out) const {
  const unsigned columns = parameters_.columns < columnArray_.count ? parameters_.columns : columnArray_.count;
  const unsigned rows = parameters_.rows;
  if (left == nullptr || right == nullptr) {
    if (columns < 1) return false;
    // A data column may replace a missing indicator when more than two thirds of its rows are
    // filled: of 12 rows, 9 pass (27 > 24) and 8 do not (24 > 24 fails).
    auto filled = [&](unsigned k) { return 3 * columnArray_.columns[k]->Count() > 2 * rows; };
    if (left == nullptr) {
      // The search below runs from the left and keeps the first filled column; this last column
      // remains only if none qualifies. The right side mirrors this.
      left = columnArray_.columns[columns - 1];
      for (unsigned k = 0; k < columns; ++k) {
        if (filled(k)) {
          left = columnArray_.columns[k];
          break;
        }
      }
    }
    if (right == nullptr) {
      right = columnArray_.columns[0];
      // Testing before decrementing lets the unsigned index reach 0 without wrapping.
      for (unsigned k = columns; k-- > 0;) {
        if (filled(k)) {
          right = columnArray_.columns[k];
          break;
        }
      }
    }
  }
  Line leftEdge, rightEdge;
  (start != nullptr ? static_cast<const ColumnData*>(start) : left)->CalcStartLine(leftEdge);
  if (stop != nullptr) {
    StopOuterEdge(*stop, rightEdge);
  } else {
    right->CalcStartLine(rightEdge);
  }
  LineSegment sl, sr;
  if (!left->CalcLineSegment(rows, sl) || !right->CalcLineSegment(rows, sr)) return false;
  OuterRows(rows, sl);
  OuterRows(rows, sr);
  Line top, bottom;
  Geometry::CalcLine(sl.start, sr.start, top);
  Geometry::CalcLine(sl.end, sr.end, bottom);
  return Corners(leftEdge, top, rightEdge, bottom, out);
}


// Region for the outline path, taken from the borders of the first and last data stacks and, where
// present, the start and stop patterns.
bool PDFImagePipeline::CalcCodeRegion(const StartStopColumnData* start, const StartStopColumnData* stop,
                                      Region& out) const {
  const unsigned columns = parameters_.columns;
  // The column count indexes the stack table below, so it must lie within 1 and the capacity.
  if (columns < 1 || columns > DataStackArray::kCapacity) return false;
  const DataCharacterStack& first = *stackArray_.stacks[0];
  const DataCharacterStack& last = *stackArray_.stacks[columns - 1];
  if (first.Count() == 0 || last.Count() == 0) return false;
  // The shorter stack sets the bottom, so both sides end at the same row. Borders number one more
  // than rows: with n = 10, borders[0] is the top of the first row and borders[10] the bottom of
  // the tenth.
  const unsigned n = first.Count() < last.Count() ? first.Count() : last.Count();
  // The outer ends of the top and bottom borders of the outer stacks: the symbol's outline (the
  // entries' own segments lie on the middles of the outer rows).
  const Point ft = first.borders[0].start, fb = first.borders[n].start;
  const Point lt = last.borders[0].end, lb = last.borders[n].end;
  Line left, right, top, bottom;
  if (start != nullptr) {
    start->CalcStartLine(left);
  } else {
    Geometry::CalcLine(ft, fb, left);
  }
  if (stop != nullptr) {
    StopOuterEdge(*stop, right);
  } else {
    Geometry::CalcLine(lt, lb, right);
  }
  Geometry::CalcLine(ft, lt, top);
  Geometry::CalcLine(fb, lb, bottom);
  return Corners(left, top, right, bottom, out);
}

// Region for MicroPDF417. The right finder column is indispensable, while a missing or empty left
// one is replaced by the first data column.
bool PDFImagePipeline::CalcCodeRegion(const MicroFinderColumnData* left, const MicroFinderColumnData* right,
                                      const MicroPDFVersionTable::Element& size, Region& out) const {
  if (right == nullptr || right->Count() == 0) return false;
  const ColumnData* leftColumn = left;
  if (leftColumn == nullptr || leftColumn->Count() == 0) {
    if (columnArray_.count == 0) return false;
    leftColumn = columnArray_.columns[0];
  }
  if (leftColumn->Count() == 0) return false;
  Line leftEdge, rightEdge;
  leftColumn->CalcStartLine(leftEdge);
  // The right finder's outer side is its end line, whereas the stop pattern of PDF417 has its
  // outer side at the start line.
  right->CalcEndLine(rightEdge);
  LineSegment sl, sr;
  if (!leftColumn->CalcLineSegment(size.rows, sl) || !right->CalcLineSegment(size.rows, sr)) return false;
  Line top, bottom;
  Geometry::CalcLine(sl.start, sr.start, top);
  Geometry::CalcLine(sl.end, sr.end, bottom);
  return Corners(leftEdge, top, rightEdge, bottom, out);
}

}  // namespace DEC2DZarn
