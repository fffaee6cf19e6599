// The PDF417 image pipeline: entries, the PDF417 branch, the code region and the label.
#include "pdf417/pdf_pipeline.h"

#include "pdf417/pdf_decoder.h"

namespace DEC2DZarn {

PDFImagePipeline::PDFImagePipeline(const PdfSettings* settings) : settings_(settings) {
  right_.rightSide = true;
  left_.Empty();
  right_.Empty();
  for (unsigned k = 0; k < DataColumnArray::kCapacity; ++k) columnArray_.columns[k] = &dataColumns_[k];
  for (unsigned k = 0; k < DataStackArray::kCapacity; ++k) stackArray_.stacks[k] = &stacks_[k];
  PDFCharacterTable::Initialize();
}

int PDFImagePipeline::Start(const GrayImage& image, const Region& region, DecodedLabel& label) {
  lineMode_ = false;
  const int polarity = settings_ != nullptr ? settings_->Pdf417Polarity() : 0;
  positive_ = polarity == 0 || polarity == 2;
  negative_ = polarity == 1 || polarity == 2;
  Point p, q;
  Geometry::CalcCenterPoint(region.corner[0], region.corner[3], p);
  Geometry::CalcCenterPoint(region.corner[1], region.corner[2], q);
  if (p == q) return 0;
  Line line;
  Geometry::CalcLine(p, q, line);
  LineSegment whole;
  const Rectangle border{0, 0, static_cast<std::int32_t>(image.width), static_cast<std::int32_t>(image.height)};
  if (!Geometry::CalcLineSegment(line, RectangleBorder::FromRectangle(border), whole)) return 0;
  // Along P to Q.
  const std::int64_t along = static_cast<std::int64_t>(whole.end.x - whole.start.x) * (q.x - p.x) +
                             static_cast<std::int64_t>(whole.end.y - whole.start.y) * (q.y - p.y);
  if (along < 0) whole = LineSegment{whole.end, whole.start};
  const bool micro = settings_ != nullptr && settings_->ReadMicroPdf417();
  return StartPart(image, whole, micro ? 1 : 5, label);
}

int PDFImagePipeline::Start(const GrayImage& image, const LineSegment& line, bool negative, DecodedLabel& label) {
  lineMode_ = true;
  positive_ = !negative;
  negative_ = negative;
  const int result = StartPart(image, line, 1, label);
  lineMode_ = false;
  return result;
}

int PDFImagePipeline::StartPart(const GrayImage& image, const LineSegment& scanLine, unsigned margin,
                                DecodedLabel& label) {
  status = 0;
  trace_ = PdfPipelineTrace{};
  startStop_.Clear();
  const bool pdfWanted = lineMode_ || (settings_ != nullptr && settings_->ReadPdf417());
  const bool microWanted = lineMode_ || (settings_ != nullptr && settings_->ReadMicroPdf417());
  const int found = search_.Start(image, scanLine, margin, pdfWanted, microWanted, !lineMode_, positive_, negative_,
                                  lineMode_, startStop_);
  if (found == 0) return 0;
  const Vector scanVector{scanLine.end.x - scanLine.start.x, scanLine.end.y - scanLine.start.y};
  if (pdfWanted && DecodePDF417(image, scanVector, label) != 0) return found;
  return 0;
}

int PDFImagePipeline::DecodePDF417(const GrayImage& image, const Vector& scanVector, DecodedLabel& label) {
  StackInterface<unsigned short> codewords =
      StackInterface<unsigned short>::Over(codewords_, PDFErrorDetection::kCapacity);
  const StartStopColumnData *start = nullptr, *stop = nullptr;
  bool negative = false;
  if (!startStop_.GetStartStopColumnDataPtr(start, stop, negative)) return 0;
  status = 1;
  trace_.pairFound = true;
  Vector codeVector;
  if (!CalcCodeVectorSubroutine::Start(start, stop, codeVector)) codeVector = scanVector;
  if (indicatorPick_.Start(image, codeVector, start, stop, negative, left_, right_, mod3_, parameters_)) {
    trace_.pickIndicators = true;
  } else if (!indicatorScan_.Start(image, codeVector, start, stop, negative, left_, right_, mod3_, parameters_)) {
    return 0;
  }
  const unsigned rows = parameters_.rows;
  trace_.rows = rows;
  trace_.columns = parameters_.columns;
  trace_.level = parameters_.level;
  const ColumnData* l = left_.Count() > 0 ? &left_ : nullptr;
  const ColumnData* r = right_.Count() > 0 ? &right_ : nullptr;
  Region region{};
  // The column path (the outline reading is not available here).
  if (!rowLines_.Start(image, codeVector, l, r, rows, generatorA_)) return 0;
  const unsigned threshold = (l != nullptr && r != nullptr) ? rows / 2 : rows / 4;
  const ColumnData* useLeft = threshold < left_.CalcRowCount() ? l : nullptr;
  const ColumnData* useRight = threshold < right_.CalcRowCount() ? r : nullptr;
  bool read = false;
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
  if (!CalcCodeRegion(start, stop, l, r, region)) region = Region{};
  // The length descriptor counts the data codewords; any other value is a misread.
  if (codewords.Count() == 0 || codewords_[0] != codewords.Count()) return 0;
  label.Reset();
  ArrayIterator<const unsigned short> it =
      ArrayIterator<const unsigned short>::Forward(codewords_, codewords_ + codewords.Count() - 1);
  bool linked = false;
  if (convert_.convertNormalPDF(it, label, linked) == 0) return 0;
  if (!lineMode_ && (settings_ == nullptr || !settings_->Pdf417LengthAllowed(label.DataLength()))) return 0;
  label.region = region;
  label.SetIdentifier(PDFIdentifier(SYMBOLOGY_PDF417, 2u | (linked ? 1u << 8 : 0u)));
  label.negative = negative;
  status = 0;
  return 1;
}

bool PDFImagePipeline::CalcCodeRegion(const StartStopColumnData* start, const StartStopColumnData* stop,
                                      const ColumnData* left, const ColumnData* right, Region& out) const {
  const unsigned columns = parameters_.columns < columnArray_.count ? parameters_.columns : columnArray_.count;
  const unsigned rows = parameters_.rows;
  if (left == nullptr || right == nullptr) {
    if (columns < 1) return false;
    auto filled = [&](unsigned k) { return 3 * columnArray_.columns[k]->Count() > 2 * rows; };
    if (left == nullptr) {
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
  (stop != nullptr ? static_cast<const ColumnData*>(stop) : right)->CalcStartLine(rightEdge);
  LineSegment sl, sr;
  if (!left->CalcLineSegment(rows, sl) || !right->CalcLineSegment(rows, sr)) return false;
  Line top, bottom;
  Geometry::CalcLine(sl.start, sr.start, top);
  Geometry::CalcLine(sl.end, sr.end, bottom);
  Point c[4];
  if (!Geometry::CalcCrossPoint(leftEdge, top, c[0]) || !Geometry::CalcCrossPoint(top, rightEdge, c[1]) ||
      !Geometry::CalcCrossPoint(rightEdge, bottom, c[2]) || !Geometry::CalcCrossPoint(bottom, leftEdge, c[3])) {
    return false;
  }
  for (int i = 0; i < 4; ++i) out.corner[i] = Point{c[i].x / 256, c[i].y / 256};
  return true;
}

}  // namespace DEC2DZarn
