#include "pdf417/pdf_column_reader.h"

#include "core/geometry.h"
#include "pdf417/pdf_character.h"

namespace DEC2DZarn {

namespace {

bool LineOf(const LineSegment& s, Line& line) {
  if (s.start == s.end) return false;
  Geometry::CalcLine(s.start, s.end, line);
  return true;
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// Scan reader

bool DataColumnScanSubroutine::CalcCodeWords(unsigned ecCount, const DataColumnArray& array,
                                             StackInterface<unsigned short>& codewords) const {
  StackInterface<unsigned short> erasures = StackInterface<unsigned short>::Over(erasures_, kErasures);
  array.GetCodeWords(codewords, erasures);
  if (codewords.Count() != array.columnCount * array.rows) return false;
  return detection_->Start(ecCount, codewords, erasures);
}

bool DataColumnScanSubroutine::CalcScanParameter(const GrayImage& image, const RowScanLineGenerator& generator,
                                                 const ColumnData& neighbour, unsigned sub, int row, bool startSide,
                                                 ScanParameter& out) const {
  LineSegment s{};
  Line line{};
  if (!generator.GetScanLine(sub, row, s) || !LineOf(s, line)) return false;
  return neighbour.CalcScanParameter(image, line, out, startSide, true);
}

int DataColumnScanSubroutine::Scan(const GrayImage& image, const ScanParameter& parameter, bool oneColumn,
                                   unsigned rows, const Mod3OfCluster& mod3, bool negative, bool fromRight,
                                   DataColumnData& column) const {
  const int r = parameter.interpolatedRow;
  const int more = r < static_cast<int>(rows) ? 1 : 0;
  if (r >= 0 && r < 90 && column.rowScore[r] > 45874) return 1;
  unsigned largestStep = 0;
  if (!parameter.scanLine.Scan(image, scan_, buffer_, largestStep)) return 0;
  const unsigned n = parameter.codewordLength;
  if (n == 0) return more;
  PDFPartialScanData window;
  const CommonPartialScanData::LineIterator line = CommonPartialScanData::LineIterator::Forward(
      buffer_.elementStack.first, buffer_.elementStack.top);
  if (buffer_.elementStack.IsEmpty()) return more;
  const unsigned contrast = parameter.expectedContrast < 0 ? 0u : static_cast<unsigned>(parameter.expectedContrast);
  if (!window.Set(line, negative != fromRight, parameter.innerCoord, contrast, n * 17 / 19, n * 19 / 17, 2 * n / 17) ||
      window.count != 8) {
    return more;
  }
  const std::int64_t t = static_cast<std::int64_t>(window.elements[7].end) - window.elements[0].begin;
  const std::int64_t ln = n;
  if (oneColumn) {
    if (t < 2 * ln / 3 || t > 3 * ln / 2) return parameter.outside ? 0 : 1;
  } else if (t < ln * 17 / 19 || t > ln * 19 / 17) {
    return more;
  }
  // Kept as the reading has always chosen it: the segment's whole-pixel length against 6,528.
  const bool bigger = Geometry::CalcChebyshevDistance(parameter.scanLine.segment) >= 6528;
  StackInterface<PickLineSample> levels = StackInterface<PickLineSample>::Over(levels_, ScanBuffer::kCapacity);
  for (unsigned i = 0; i < buffer_.sampleStack.Count(); ++i) {
    const PickLineElement& e = buffer_.sampleStack[i];
    levels.PushUnguarded(PickLineSample{e.position, static_cast<std::uint16_t>(e.level)});
  }
  BarSymbolForPDF symbol{};
  unsigned short quality = 0;
  if (!window.CalcBarSymbol(levels, bigger, fromRight, negative, symbol, quality)) return more;
  const std::uint16_t value = PDFCharacterTable::Value(symbol.pattern);
  if (value == PDFCharacterTable::kNone) return more;
  const int row = RowOfCluster(mod3, static_cast<int>(symbol.kind), r);
  if (row < 0 || row >= static_cast<int>(rows)) return 1;
  ColumnDataElement* e = column.elements.PushSlot();
  if (e == nullptr) return 0;
  e->rowNumber = static_cast<std::int8_t>(row);
  e->value = value;
  e->contrast = static_cast<std::uint8_t>((window.contrast >> 2) > 255 ? 255 : window.contrast >> 2);
  e->score = quality;
  e->cluster = static_cast<std::int32_t>(symbol.kind);
  parameter.scanLine.CalcRealLineCoordPoint(image, symbol.begin, 8, e->start);
  parameter.scanLine.CalcRealLineCoordPoint(image, symbol.end, 8, e->end);
  return 1;
}

int DataColumnScanSubroutine::ScanOneCycle(const GrayImage& image, const RowScanLineGenerator& generator,
                                           bool oneColumn, unsigned rows, const Mod3OfCluster& mod3,
                                           const ColumnData& neighbour, bool negative, bool startSide, bool fromRight,
                                           unsigned sub, DataColumnData& column) const {
  column.sortType = neighbour.sortType;
  int any = 0;
  ScanParameter parameter;
  const int half = static_cast<int>(rows / 2);
  for (int k = half; k >= -3; --k) {
    if (!CalcScanParameter(image, generator, neighbour, sub, k, startSide, parameter)) break;
    any = 1;
    if (Scan(image, parameter, oneColumn, rows, mod3, negative, fromRight, column) == 0) break;
  }
  for (int k = half + 1; k <= static_cast<int>(rows) + 2; ++k) {
    if (!CalcScanParameter(image, generator, neighbour, sub, k, startSide, parameter)) break;
    any = 1;
    if (Scan(image, parameter, oneColumn, rows, mod3, negative, fromRight, column) == 0) break;
  }
  column.Sort();
  column.Adjust();
  column.CalcCenterLine();
  return any;
}

bool DataColumnScanSubroutine::Start(const GrayImage& image, const ColumnData* left, const ColumnData* right,
                                     const Mod3OfCluster& mod3, const DecodeParameterForPDF& parameters,
                                     const RowScanLineGenerator& generator, bool negative, DataColumnArray& array,
                                     StackInterface<unsigned short>& codewords) const {
  if (left == nullptr && right == nullptr) return false;
  const unsigned rows = parameters.rows, columns = parameters.columns;
  const unsigned ec = 2u << parameters.level;
  if (!array.Fill(columns, rows)) return false;
  const bool one = columns == 1;
  unsigned shift[DataColumnArray::kCapacity] = {};
  const unsigned enough = 2 * rows / 3;

  // One data column between two indicators: read from the wider one.
  const ColumnData* leftStart = left;
  const ColumnData* rightStart = right;
  if (one && left != nullptr && right != nullptr) {
    unsigned wl = 0, wr = 0;
    if (left->CalcChebyshevWidth(wl) && right->CalcChebyshevWidth(wr) && wl < wr) {
      leftStart = nullptr;
    } else {
      rightStart = nullptr;
    }
  }

  for (;;) {
    const ColumnData* ln = leftStart;
    const ColumnData* rn = rightStart;
    int lp = 0, rp = static_cast<int>(columns) - 1;
    bool progress = false;
    while (lp <= rp && (ln != nullptr || rn != nullptr)) {
      progress = false;
      for (int side = 0; side < 2; ++side) {
        const bool fromRight = side == 1;
        const ColumnData*& neighbour = fromRight ? rn : ln;
        int& position = fromRight ? rp : lp;
        if (neighbour == nullptr || lp > rp) continue;
        DataColumnData& column = *array.columns[position];
        for (;;) {
          const int result = ScanOneCycle(image, generator, one, rows, mod3, *neighbour, negative, false, fromRight,
                                          shift[position], column);
          if (result == 0) break;
          progress = true;
          ++shift[position];
          if (column.Count() > enough) break;
        }
        if (column.Count() > enough) {
          neighbour = &column;
          position += fromRight ? -1 : 1;
        } else {
          neighbour = nullptr;
        }
      }
      if (!progress && ln == nullptr && rn == nullptr) break;
    }
    if (CalcCodeWords(ec, array, codewords)) return true;
    if (!progress) return false;
  }
}

bool DataColumnScanSubroutine::Start(const GrayImage& image, const MicroFinderColumnData* left,
                                     const MicroFinderColumnData* centre, const MicroFinderColumnData* right,
                                     const Mod3OfCluster& mod3, const MicroPDFVersionTable::Element& size,
                                     const RowScanLineGenerator& generatorA, const RowScanLineGenerator& generatorB,
                                     bool negative, DataColumnArray& array,
                                     StackInterface<unsigned short>& codewords) const {
  const unsigned columns = size.columns, rows = size.rows;
  if (!array.Fill(columns, rows)) return false;
  struct Plan {
    const ColumnData* neighbour;
    const RowScanLineGenerator* generator;
    bool fromRight;
  } plan[4] = {};
  const RowScanLineGenerator* a = &generatorA;
  const RowScanLineGenerator* b = &generatorB;
  switch (columns) {
    case 1:
      if (left == nullptr || right == nullptr) return false;
      plan[0] = right->Count() < left->Count() ? Plan{left, a, false} : Plan{right, a, true};
      break;
    case 2:
      if (left == nullptr || right == nullptr) return false;
      plan[0] = Plan{left, a, false};
      plan[1] = Plan{right, a, true};
      break;
    case 3:
      if (centre == nullptr || right == nullptr) return false;
      plan[0] = Plan{centre, a, true};
      plan[1] = Plan{centre, b, false};
      plan[2] = Plan{right, b, true};
      break;
    case 4:
      if (left == nullptr || centre == nullptr || right == nullptr) return false;
      plan[0] = Plan{left, a, false};
      plan[1] = Plan{centre, a, true};
      plan[2] = Plan{centre, b, false};
      plan[3] = Plan{right, b, true};
      break;
    default:
      return false;
  }
  unsigned shift[4] = {};
  for (;;) {
    bool any = false;
    for (unsigned k = 0; k < columns; ++k) {
      const Plan& p = plan[k];
      if (ScanOneCycle(image, *p.generator, false, rows, mod3, *p.neighbour, negative, p.fromRight, p.fromRight,
                       shift[k], *array.columns[k]) != 0) {
        ++shift[k];
        any = true;
      }
    }
    if (!any) return false;
    if (CalcCodeWords(size.ecCodewords, array, codewords)) return true;
  }
}

}  // namespace DEC2DZarn
