/*
 * Reads the data columns of a symbol, starting from its row-indicator columns, and corrects the
 * resulting codeword matrix. One reader follows scan lines out of a neighbouring column and finds
 * the codeword by its edges; the other first constructs the edges of each column and then reads
 * between them. Both collect elements in a DataColumnArray over repeated cycles, each at other
 * line positions, and try the correction in between. A column that has been read becomes the
 * neighbour for the next one inwards, so it must be sorted, adjusted and given its centre line
 * first.
 */
#include "pdf417/pdf_column_reader.h"

#include "core/geometry.h"
#include "pdf417/pdf_character.h"
#include "pdf417/pdf_column_pick.h"

namespace DEC2DZarn {

namespace {

// Two equal points define no line; the result is then false and line stays unset.
bool LineOf(const LineSegment& s, Line& line) {
  if (s.start == s.end) return false;
  Geometry::CalcLine(s.start, s.end, line);
  return true;
}

// The voted codeword matrix, corrected: true when the correction holds.
bool CorrectMatrix(PDFErrorDetection& detection, unsigned short* erasureStore, unsigned capacity, unsigned ecCount,
                   const DataColumnArray& array, StackInterface<unsigned short>& codewords) {
  StackInterface<unsigned short> erasures = StackInterface<unsigned short>::Over(erasureStore, capacity);
  array.GetCodeWords(codewords, erasures);
  // The correction needs a complete matrix, with unread places listed as erasures: 3 columns of 10
  // rows must give 30 codewords.
  if (codewords.Count() != array.columnCount * array.rows) return false;
  return detection.Start(ecCount, codewords, erasures);
}

// Visits the data columns from both ends towards the middle, a left step then a right step, each
// from the side's last good neighbour (a row-indicator column first). A side without a neighbour
// waits; after one side fails only the other goes on, until it fails too. step(position,
// neighbour, fromRight) answers 1 (the column is the side's next neighbour), 0 (failed) or -1
// (nothing to read there); every step moves its side one column inwards. False when neither side
// could step before the two met.
template <typename Step>
bool VisitFromBothEnds(unsigned columns, const ColumnData* left, const ColumnData* right, const DataColumnArray& array,
                       Step&& step) {
  // The two positions close in on each other, so each column is visited at most once: four columns
  // are taken in the order 0, 3, 1, 2.
  const ColumnData* neighbours[2] = {left, right};
  int positions[2] = {0, static_cast<int>(columns) - 1};
  bool failed[2] = {false, false};
  while (positions[0] <= positions[1]) {
    bool stepped = false;
    for (int side = 0; side < 2 && positions[0] <= positions[1]; ++side) {
      // A failed side is held back only while the other has not failed. Once both have, both step
      // again, each from its last good neighbour.
      if (neighbours[side] == nullptr || (failed[side] && !failed[1 - side])) continue;
      int& position = positions[side];
      stepped = true;
      const int result = step(position, *neighbours[side], side == 1);
      if (result > 0) {
        // Only a column that was read becomes the neighbour. After a failure or an empty place the
        // older one stays, and the next step reaches across the gap.
        neighbours[side] = array.columns[position];
      } else if (result == 0) {
        failed[side] = true;
      }
      position += side == 1 ? -1 : 1;
    }
    // Nothing moved in this round, so another one would not either. This happens with no neighbour
    // at all, or when the only side that has one has failed.
    if (!stepped) return false;
  }
  return true;
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// Scan reader

bool DataColumnScanSubroutine::CalcCodeWords(unsigned ecCount, const DataColumnArray& array,
                                             StackInterface<unsigned short>& codewords) const {
  return CorrectMatrix(*detection_, erasures_, kErasures, ecCount, array, codewords);
}

// Projects a codeword-sized search area from the neighbour along scan line row, at the line
// position sub. False when there is no such line or the neighbour cannot place it.
bool DataColumnScanSubroutine::CalcScanParameter(const GrayImage& image, const RowScanLineGenerator& generator,
                                                 const ColumnData& neighbour, unsigned sub, int row, bool startSide,
                                                 ScanParameter& out) const {
  LineSegment s{};
  Line line{};
  if (!generator.GetScanLine(sub, row, s) || !LineOf(s, line)) return false;
  return neighbour.CalcScanParameter(image, line, out, startSide, true);
}

// Reads one codeword on one scan line. The result steers the walk in ScanOneCycle: 0 ends the
// current direction and 1 goes on, whether or not something was stored.
int DataColumnScanSubroutine::Scan(const GrayImage& image, const ScanParameter& parameter, bool oneColumn,
                                   unsigned rows, const Mod3OfCluster& mod3, bool negative, bool fromRight,
                                   DataColumnData& column) const {
  const int r = parameter.interpolatedRow;
  // A failed reading past the last row ends the walk, while within the symbol it is just skipped.
  // Before row 0 the walk goes on and is ended by its own limit.
  const int more = r < static_cast<int>(rows) ? 1 : 0;
  // A row that already has a good score is not read again; the range check protects the index into
  // rowScore.
  if (r >= 0 && r < 90 && column.rowScore[r] >= DataColumnData::kGoodScore) return 1;
  unsigned largestStep = 0;
  if (!parameter.scanLine.Scan(image, *scan_, *buffer_, largestStep)) return 0;
  const unsigned n = parameter.codewordLength;
  if (n == 0) return more;
  PDFPartialScanData window;
  const CommonPartialScanData::LineIterator line = CommonPartialScanData::LineIterator::Forward(
      buffer_->elementStack.first, buffer_->elementStack.top);
  if (buffer_->elementStack.IsEmpty()) return more;
  const unsigned contrast = parameter.expectedContrast < 0 ? 0u : static_cast<unsigned>(parameter.expectedContrast);
  // The first element met is a bar from the left and a space from the right, so its colour depends
  // on both flags. The codeword width may differ from the expected n by the factor 17/19 or 19/17,
  // two modules in either direction: n = 3230 allows 2890 to 3610. A codeword has four bars and
  // four spaces, hence 8 elements.
  if (!window.Set(line, negative != fromRight, parameter.innerCoord, contrast, n * 17 / 19, n * 19 / 17, 2 * n / 17) ||
      window.count != 8) {
    return more;
  }
  const std::int64_t t = static_cast<std::int64_t>(window.elements[7].end) - window.elements[0].begin;
  const std::int64_t ln = n;
  // A single data column is allowed much more play, from 2/3 to 3/2 of the expected width: 2000 to
  // 4500 for n = 3000. If the length is still wrong, the walk ends only when the line was already
  // marked as outside.
  if (oneColumn) {
    if (t < 2 * ln / 3 || t > 3 * ln / 2) return parameter.outside ? 0 : 1;
  } else if (t < ln * 17 / 19 || t > ln * 19 / 17) {
    return more;
  }
  // Kept as the reading has always chosen it: the segment's whole-pixel length against 6,528.
  const bool bigger = Geometry::CalcChebyshevDistance(parameter.scanLine.segment) >= 6528;
  // The symbol decoder wants position and level only, so the samples are copied into that form.
  // The unchecked push relies on sampleStack holding no more than ScanBuffer::kCapacity entries.
  StackInterface<PickLineSample> levels = StackInterface<PickLineSample>::Over(levels_, ScanBuffer::kCapacity);
  for (unsigned i = 0; i < buffer_->sampleStack.Count(); ++i) {
    const PickLineElement& e = buffer_->sampleStack[i];
    levels.PushUnguarded(PickLineSample{e.position, static_cast<std::uint16_t>(e.level)});
  }
  BarSymbolForPDF symbol{};
  unsigned short quality = 0;
  if (!window.CalcBarSymbol(levels, bigger, fromRight, negative, symbol, quality)) return more;
  const std::uint16_t value = PDFCharacterTable::Value(symbol.pattern);
  if (value == PDFCharacterTable::kNone) return more;
  // The cluster corrects the estimated row. A result outside the symbol is dropped, but the lines
  // after it may still be good.
  const int row = RowOfCluster(mod3, static_cast<int>(symbol.kind), r);
  if (row < 0 || row >= static_cast<int>(rows)) return 1;
  // No slot means the column is full, so reading on in this direction is pointless. The slot is
  // filled in place, and every field the column uses later has to be set below.
  ColumnDataElement* e = column.elements.PushSlot();
  if (e == nullptr) return 0;
  e->rowNumber = static_cast<std::int8_t>(row);
  e->value = value;
  e->contrast = static_cast<std::uint8_t>((window.contrast >> 2) > 255 ? 255 : window.contrast >> 2);
  e->score = quality;
  e->cluster = static_cast<std::int32_t>(symbol.kind);
  parameter.scanLine.CalcRealLineCoordPoint(image, symbol.begin, 8, e->start);
  parameter.scanLine.CalcRealLineCoordPoint(image, symbol.end, 8, e->end);
  // Only elements of accepted codewords reach the collector, so misreadings do not distort its
  // levels.
  if (collector_ != nullptr) {
    for (int i = 0; i < window.count; ++i) collector_->PushBit(window.elements[i].bright, window.elements[i].level);
  }
  return 1;
}

// Walks from the middle row to three rows before the first and then to three past the last: with
// 10 rows, 5 down to -3 and then 6 up to 12. The end of one direction does not affect the other.
// The result is 1 once a scan line could be placed, even if no codeword was read, so callers must
// look at the element count for success.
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
  // Runs once per cycle, after both directions, because the count and the centre line are used by
  // the caller and by the next column.
  column.Sort();
  column.Adjust();
  column.CalcCenterLine();
  return any;
}

// Reads columns inwards from both sides, with at least one indicator given. Each round starts
// again at the outer columns, but elements and line positions are kept, so it adds new readings to
// the old ones. Rounds repeat until the correction holds or no scan lines are left.
bool DataColumnScanSubroutine::Start(const GrayImage& image, const ColumnData* left, const ColumnData* right,
                                     const Mod3OfCluster& mod3, const DecodeParameterForPDF& parameters,
                                     const RowScanLineGenerator& generator, bool negative, DataColumnArray& array,
                                     StackInterface<unsigned short>& codewords) const {
  if (left == nullptr && right == nullptr) return false;
  const unsigned rows = parameters.rows, columns = parameters.columns;
  // PDF417 has 2 to the power level + 1 correction codewords: level 2 gives 8.
  const unsigned ec = 2u << parameters.level;
  if (!array.Fill(columns, rows)) return false;
  const bool one = columns == 1;
  unsigned shift[DataColumnArray::kCapacity] = {};
  // A column must hold more elements than this to serve as a neighbour: for 12 rows, more than 8.
  const unsigned enough = 2 * rows / 3;

  // One data column between two indicators: read from the wider one.
  const ColumnData* leftStart = left;
  const ColumnData* rightStart = right;
  if (one && left != nullptr && right != nullptr) {
    unsigned wl = 0, wr = 0;
    // The left indicator is kept when the widths are equal or one of them cannot be determined.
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
        // References, so that one body serves both sides and moves the right neighbour and
        // position.
        const ColumnData*& neighbour = fromRight ? rn : ln;
        int& position = fromRight ? rp : lp;
        if (neighbour == nullptr || lp > rp) continue;
        DataColumnData& column = *array.columns[position];
        // Repeats the same column at new line positions until it has enough elements or runs out
        // of lines. The scan comes before the count is checked, so in a later round a column that
        // already has enough still gets one more cycle.
        for (;;) {
          const int result = ScanOneCycle(image, generator, one, rows, mod3, *neighbour, negative, false, fromRight,
                                          shift[position], column);
          if (result == 0) break;
          progress = true;
          // Counts per column and is not reset between rounds; otherwise the same lines would be
          // scanned again.
          ++shift[position];
          if (column.Count() > enough) break;
        }
        if (column.Count() > enough) {
          neighbour = &column;
          position += fromRight ? -1 : 1;
        } else {
          // Without enough elements the column cannot guide the next one, so this side stops for
          // the round and the other may take over the remaining columns.
          neighbour = nullptr;
        }
      }
      if (!progress && ln == nullptr && rn == nullptr) break;
    }
    if (CalcCodeWords(ec, array, codewords)) return true;
    // progress describes the last sweep over the two sides. With no scan line placed there, a
    // further round is not started.
    if (!progress) return false;
  }
}

// MicroPDF417 reader. Each data column lies directly beside one of the finder columns, so it is
// read from that one and not from another data column. The plan fixes neighbour, side and line
// generator for each column. All columns are then scanned once per cycle until the correction
// holds or none has lines left.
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
  // Only the finder columns that a layout uses must be present; three columns do without the left
  // one. Where there is a centre column, generatorA serves the columns before it and generatorB
  // those after it.
  switch (columns) {
    case 1:
      if (left == nullptr || right == nullptr) return false;
      // With one column between two finders the one with more elements is the better guide; a tie
      // goes to the left.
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
      // The side from which the column is read also selects the start side here, while the other
      // Start always passes false for it.
      if (ScanOneCycle(image, *p.generator, false, rows, mod3, *p.neighbour, negative, p.fromRight, p.fromRight,
                       shift[k], *array.columns[k]) != 0) {
        // A column without further lines keeps its elements and does not stop the others.
        ++shift[k];
        any = true;
      }
    }
    if (!any) return false;
    if (CalcCodeWords(size.ecCodewords, array, codewords)) return true;
  }
}

}  // namespace DEC2DZarn

// ---------------------------------------------------------------------------------------------
// Pick reader

namespace DEC2DZarn {

namespace {

// Widened to 64 bits, so that the sums and products built from it below do not overflow.
std::int64_t Distance(const Point& p, const Point& q) { return Geometry::CalcEuclideanDistance(p, q); }

}  // namespace

bool DataColumnPickSubroutine::ErrorDetection(unsigned ecCount, const DataColumnArray& array,
                                              StackInterface<unsigned short>& codewords) const {
  return CorrectMatrix(*detection_, erasures_, kErasures, ecCount, array, codewords);
}

// Reads the codeword between the two column edges on one row line. As in the scan reader, 0 ends
// the current direction and 1 goes on; an unreadable cell or an impossible corrected row counts as
// 1.
int DataColumnPickSubroutine::Scan(const GrayImage& image, const PDFColumn& column, unsigned contrast, int row,
                                   unsigned rows, const Mod3OfCluster& mod3, const LineSegment& rowLine,
                                   bool negative, bool fromRight, DataColumnData& data) const {
  if (row < 0 || row >= static_cast<int>(rows)) return 0;
  // The limit of 89 protects the index into rowScore; rows with a good score are not read again.
  if (row <= 89 && data.rowScore[row] >= DataColumnData::kGoodScore) return 1;
  Line line{};
  if (!LineOf(rowLine, line)) return 0;
  Point p{}, q{};
  // The column edges are already known, so the codeword's ends are simply where the row line
  // crosses them.
  if (!Geometry::CalcCrossPoint(line, column.firstEdge, p) || !Geometry::CalcCrossPoint(line, column.secondEdge, q)) {
    return 0;
  }
  PDFCharacterWithScore character{};
  int cluster = 0;
  std::uint16_t readContrast = 0;
  if (!cell_->Start(image, LineSegment{p, q}, !column.narrow, contrast, negative, !column.narrow,
                    column.narrow ? 64 : 16, character, cluster, readContrast)) {
    return 1;
  }
  const int t = RowOfCluster(mod3, cluster, row);
  if (t < 0 || t >= static_cast<int>(rows)) return 1;
  ColumnDataElement* e = data.elements.PushSlot();
  if (e == nullptr) return 0;
  e->rowNumber = static_cast<std::int8_t>(t);
  e->value = character.value;
  e->contrast = static_cast<std::uint8_t>((readContrast >> 2) > 255 ? 255 : readContrast >> 2);
  e->score = character.score;
  e->cluster = cluster;
  // The start is on the side from which the column was reached, which is the second edge when
  // coming from the right.
  e->start = fromRight ? q : p;
  e->end = fromRight ? p : q;
  return 1;
}

// Reads one column along the scan lines at position sub, from the middle row to each end. It
// returns 1 if at least one line gave a result other than 0, and VisitFromBothEnds then takes the
// column as the next neighbour.
int DataColumnPickSubroutine::ScanOneCycle(const GrayImage& image, const RowScanLineGenerator& generator,
                                           unsigned rows, const Mod3OfCluster& mod3, const ColumnData& neighbour,
                                           bool fromRight, const PDFColumn& column, bool negative, unsigned sub,
                                           DataColumnData& data) const {
  data.sortType = neighbour.sortType;
  int last = 0;
  const int half = static_cast<int>(rows / 2);
  const int n = static_cast<int>(rows);
  // Rows beyond the symbol stop at the first reading outside it; the bounds only guard the walk.
  for (int direction = -1; direction <= 1; direction += 2) {
    // With 10 rows the walk covers at most 5 down to -10 and 6 up to 20; Scan ends it earlier, as
    // it answers 0 for a row outside the symbol.
    for (int k = direction < 0 ? half : half + 1; k >= -n && k <= 2 * n; k += direction) {
      LineSegment s{};
      Line line{};
      if (!generator.GetScanLine(sub, k, s) || !LineOf(s, line)) break;
      unsigned contrast = 0, row = 0;
      bool outside = false;
      // The neighbour supplies the expected contrast and the row for this line; without them the
      // direction ends.
      if (!neighbour.CalcPickParameter(image, line, contrast, row, outside)) break;
      const int result = Scan(image, column, contrast, static_cast<int>(row), rows, mod3, s, negative, fromRight, data);
      if (result == 0) break;
      last = result;
    }
  }
  data.Sort();
  data.Adjust();
  data.CalcCenterLine();
  return last;
}

// Constructs the edges of each data column from the column beside it, from both sides towards the
// middle, before any codeword is read. A column that cannot be constructed keeps built_ false, and
// the reading passes step over it.
bool DataColumnPickSubroutine::BuildColumns(const GrayImage& image, unsigned columns, const Vector& direction,
                                            unsigned rows, bool negative, bool haveLeft, bool haveRight,
                                            bool& narrowSymbol) const {
  // Clears the flags of an earlier symbol; old edges left in data_ are not used while their flag
  // is false.
  for (unsigned k = 0; k < DataColumnArray::kCapacity; ++k) built_[k] = false;
  narrowSymbol = false;
  const PDFColumn* ln = haveLeft ? &leftColumn_ : nullptr;
  const PDFColumn* rn = haveRight ? &rightColumn_ : nullptr;
  int lo = 0, hi = static_cast<int>(columns) - 1;
  bool lastLeft = false;
  auto build = [&](int k, const PDFColumn& from, bool before) {
    if (!columns_->Start(image, from, direction, rows, negative, before, data_[k])) return false;
    built_[k] = true;
    return true;
  };
  while (lo <= hi && (ln != nullptr || rn != nullptr)) {
    // The last open column has a neighbour on each side and is best placed between the two. If
    // that fails it is built from one side, first the one that did not build the latest column,
    // then the other.
    if (lo == hi && ln != nullptr && rn != nullptr) {
      if (columns_->Start(image, *ln, *rn, 0, data_[lo])) {
        built_[lo] = true;
      } else if (lastLeft && columns > 1) {
        if (!build(lo, *rn, true)) build(lo, *ln, false);
      } else if (!build(lo, *ln, false)) {
        build(lo, *rn, true);
      }
      break;
    }
    if (ln != nullptr) {
      if (build(lo, *ln, false)) {
        // Points into data_, whose entries stay in place, so the new column can guide the next
        // one.
        ln = &data_[lo];
        ++lo;
        lastLeft = true;
      } else {
        // This side ends here, but the other goes on and may fill the columns it leaves.
        ln = nullptr;
      }
    }
    if (lo > hi) break;
    // The left step may have left a single column between two good neighbours; going back to the
    // loop head lets the two-sided case handle it.
    if (lo == hi && ln != nullptr && rn != nullptr) continue;
    if (rn != nullptr) {
      if (build(hi, *rn, true)) {
        rn = &data_[hi];
        --hi;
        lastLeft = false;
      } else {
        rn = nullptr;
      }
    }
  }
  for (unsigned k = 0; k < columns; ++k) {
    if (built_[k] && data_[k].narrow) narrowSymbol = true;
  }
  return true;
}

// One scan cycle over all columns. A column without constructed edges answers -1, so it is passed
// over without counting as a failure of its side.
bool DataColumnPickSubroutine::ScanCycle(const GrayImage& image, const RowScanLineGenerator& generator,
                                         unsigned rows, unsigned columns, const Mod3OfCluster& mod3,
                                         const ColumnData* left, const ColumnData* right, bool negative, unsigned sub,
                                         DataColumnArray& array) const {
  return VisitFromBothEnds(columns, left, right, array, [&](int position, const ColumnData& neighbour, bool fromRight) {
    if (!built_[position]) return -1;
    return ScanOneCycle(image, generator, rows, mod3, neighbour, fromRight, data_[position], negative, sub,
                        *array.columns[position]) != 0
               ? 1
               : 0;
  });
}

// One grid pass over all columns. Passes 0 and 1 use step 16 and passes 2 and 3 step 4, while the
// odd ones use the extended grid, whose lines fall between those of the even ones. False also when
// there is no pick reader.
bool DataColumnPickSubroutine::PickPass(const GrayImage& image, const Mod3OfCluster& mod3, unsigned rows,
                                        unsigned columns, const ColumnData* left, const ColumnData* right,
                                        const Line& top, const Line& bottom, bool negative, unsigned pass,
                                        DataColumnArray& array) const {
  if (pick_ == nullptr) return false;
  const unsigned step = pass < 2 ? 16 : 4;
  return VisitFromBothEnds(columns, left, right, array, [&](int position, const ColumnData& neighbour, bool fromRight) {
    if (!built_[position]) return -1;
    const PDFColumn& column = data_[position];
    DataColumnData& data = *array.columns[position];
    data.sortType = neighbour.sortType;
    // The order has to be top, second edge, bottom, first edge, because the pick reader takes the
    // lines by index.
    const RegionBorderLine border{{top, column.secondEdge, bottom, column.firstEdge}};
    if (!pick_->Start(image, &mod3, rows, neighbour, border, step, negative, fromRight, pass % 2 != 0,
                      static_cast<unsigned>(position), 0, !column.narrow, data)) {
      return 0;
    }
    data.Sort();
    data.Adjust();
    data.CalcCenterLine();
    return 1;
  });
}

// Builds the indicator columns, estimates the row height, constructs the data columns and then
// runs picks and scans in an order that suits that height. The correction is tried after each pass
// or cycle, and the first success ends the read.
bool DataColumnPickSubroutine::Start(const GrayImage& image, const ColumnData* left, const ColumnData* right,
                                     const Mod3OfCluster& mod3, const DecodeParameterForPDF& parameters,
                                     const RowScanLineGenerator& generator, bool negative, DataColumnArray& array,
                                     StackInterface<unsigned short>& codewords) const {
  // Reset on each call, so that after a false result it tells a request for the scan reader from
  // an ordinary failure.
  scanRequested_ = false;
  const unsigned rows = parameters.rows, columns = parameters.columns;
  const unsigned ec = 2u << parameters.level;
  // An indicator whose edges cannot be built is treated as absent from here on; one of the two is
  // enough.
  const bool haveLeft = left != nullptr && columns_->Start(image, *left, rows, false, leftColumn_);
  const bool haveRight = right != nullptr && columns_->Start(image, *right, rows, true, rightColumn_);
  if (!haveLeft && !haveRight) return false;
  if (rows == 0) return false;
  LineSegment s0{}, sn{};
  Line top{}, bottom{};
  if (!generator.GetScanLine(0, 0, s0) || !generator.GetScanLine(0, static_cast<int>(rows) - 1, sn) ||
      !LineOf(s0, top) || !LineOf(sn, bottom)) {
    return false;
  }

  // Row height in half modules from the outer sides of the row-indicator columns.
  const PDFColumn& a = haveLeft ? leftColumn_ : rightColumn_;
  const PDFColumn& b = haveRight ? rightColumn_ : leftColumn_;
  Point p{}, q{}, p2{}, q2{};
  if (!Geometry::CalcCrossPoint(top, a.firstEdge, p) || !Geometry::CalcCrossPoint(bottom, a.firstEdge, q) ||
      !Geometry::CalcCrossPoint(top, b.secondEdge, p2) || !Geometry::CalcCrossPoint(bottom, b.secondEdge, q2)) {
    return false;
  }
  const std::int64_t h = Distance(p, q) + Distance(p2, q2);
  const std::int64_t w = Distance(p, p2) + Distance(q, q2);
  if (w == 0) return false;
  // A codeword is 34 half modules wide, and the two indicators add 68. With 4 columns the width is
  // 204 half modules; for h = 600, w = 2040 and 10 rows the ratio is 204 * 600 / (2040 * 10) = 6.
  // Since h and w each sum two opposite sides, the factor two cancels out.
  const std::int64_t ratio = (haveLeft && haveRight ? 34 * static_cast<std::int64_t>(columns) + 68 : 34) * h /
                             (w * static_cast<std::int64_t>(rows));
  // Tall rows with narrow modules are left to the scan reader: the flag is set and nothing is read
  // here.
  if (ratio > 5 && ((haveLeft && leftColumn_.narrow) || (haveRight && rightColumn_.narrow))) {
    scanRequested_ = true;
    return false;
  }

  LineSegment middle{};
  if (!generator.GetScanLine(0, static_cast<int>(columns / 2), middle)) return false;
  const Vector direction{middle.end.x - middle.start.x, middle.end.y - middle.start.y};
  if (!array.Fill(columns, rows)) return false;
  bool narrow = false;
  BuildColumns(image, columns, direction, rows, negative, haveLeft, haveRight, narrow);

  // P: pick pass, S: the five scan cycles; tall rows scan first, narrow columns pick first.
  const char* schedule = "PPPPS";
  if (ratio < 2) {
    schedule = "PPPPS";
  } else if (ratio > 3) {
    schedule = narrow ? "PPSPP" : "SPPPP";
  } else {
    schedule = narrow ? "PSPPP" : "PPSPP";
  }
  const ColumnData* l = haveLeft ? left : nullptr;
  const ColumnData* r = haveRight ? right : nullptr;
  // Both counters run on through the whole schedule, so each P uses the next pass setting and each
  // scan cycle a new line position.
  unsigned pass = 0, cycle = 0;
  bool skipScans = false, last = false;
  for (const char* s = schedule; *s != '\0'; ++s) {
    if (*s == 'P') {
      const bool met = PickPass(image, mod3, rows, columns, l, r, top, bottom, negative, pass, array);
      ++pass;
      // If the visit could not get through the columns, the scans that follow are skipped, as they
      // walk the same columns in the same way. Scans scheduled before the first pick still run.
      if (!met) skipScans = true;
      last = ErrorDetection(ec, array, codewords);
      if (last) return true;
    } else {
      if (skipScans) continue;
      for (unsigned k = 0; k < 5; ++k, ++cycle) {
        ScanCycle(image, generator, rows, columns, mod3, l, r, negative, cycle, array);
        // Tested after every single cycle, since one more line per row may be enough and the
        // remaining cycles are then saved.
        last = ErrorDetection(ec, array, codewords);
        if (last) return true;
      }
    }
  }
  return last;
}

}  // namespace DEC2DZarn
