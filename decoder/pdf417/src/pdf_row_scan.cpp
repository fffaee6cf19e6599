/*
 * Turns a located symbol into row lines, reads single cells and gathers the readings into a
 * codeword matrix. Row lines come from two numbered side columns, or from one column and an
 * assumed parallel side, and a generator must be set before lines are requested, because the row
 * count, corners and edge lengths are shared by its methods. Reading a cell yields a character
 * with a score. Such scores later decide each row of a data column, and rows without a clear
 * winner become erasures. The column array must be filled before codewords are taken from it.
 */
#include "pdf417/pdf_row_scan.h"

#include "core/dec_math.h"
#include "core/geometry.h"
#include "core/pixel_walk.h"
#include "pdf417/pdf_column_pick.h"
#include "pdf_points.h"

namespace DEC2DZarn {

using pdfpoints::DividingPoint64;
using pdfpoints::FitsInt32;

namespace {

Point Moved(const Point& p, std::int32_t dx, std::int32_t dy) { return Point{p.x + dx, p.y + dy}; }

// The containment rectangle of the row lines: the right edge one pixel short, the bottom not.
Rectangle RowLineRectangle(const GrayImage& image) {
  // For an image of 640 by 480 pixels the limits are 163584 and 122880.
  return Rectangle{0, 0, (static_cast<std::int32_t>(image.width) - 1) * 256,
                   static_cast<std::int32_t>(image.height) * 256};
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// Row lines

void RowScanLineGenerator::SetDirection() {
  // Takes the direction from the left side, top to bottom, as v sixteenths of a turn brought into
  // 0 to 15, then rounds it to eighths: 3 and 4 both give 2. Odd results are diagonals, which
  // Distance and GetScanLine treat differently.
  const Point& p0 = region_.corner[0];
  const Point& p3 = region_.corner[3];
  unsigned value = 0;
  CommonAngle::CalcAngleValue(p3.x - p0.x, p3.y - p0.y, 4, value);
  int v = static_cast<int>(value) % 16;
  if (v < 0) v += 16;
  directionIndex_ = (v + 1) / 2;
  CommonAngle::CalcAngleVector(static_cast<unsigned>(directionIndex_), 3, direction_);
}

// The measure must match the step in GetScanLine. A diagonal step of k in both x and y has
// Manhattan length 2k, while a straight step has its Chebyshev length.
std::int32_t RowScanLineGenerator::Distance(const Point& p, const Point& q) const {
  return (directionIndex_ & 1) ? Geometry::CalcManhattanDistance(p, q) : Geometry::CalcChebyshevDistance(p, q);
}

// The row count is checked before anything is stored, so a refused call leaves the generator
// unchanged.
bool RowScanLineGenerator::Set(unsigned rows, const Region& region) {
  if (rows < 3 || rows > kMaxRows) return false;
  rows_ = rows;
  region_ = region;
  // Both edge lengths must be known before the loop below, because CalcLineSegment weights the
  // rows with them.
  topLength_ = static_cast<unsigned>(Geometry::CalcChebyshevDistance(region.corner[0], region.corner[1]));
  bottomLength_ = static_cast<unsigned>(Geometry::CalcChebyshevDistance(region.corner[3], region.corner[2]));
  lines_.Clear();
  for (unsigned i = 0; i < rows; ++i) CalcLineSegment(static_cast<int>(i), *lines_.Advance());
  SetDirection();
  return true;
}

// Spaces the rows in perspective, closer together towards the shorter edge. With 11 rows, a top of
// 200 and a bottom of 100, row 5 has weights 1000 and 500 and lies two thirds of the way down. Row
// 0 falls on the top edge and the last row on the bottom one. Rows outside the symbol are
// extrapolated with one negative weight.
void RowScanLineGenerator::CalcLineSegment(int row, LineSegment& segment) const {
  const std::int64_t a = static_cast<std::int64_t>(row) * topLength_;
  const std::int64_t b = (static_cast<std::int64_t>(rows_) - row - 1) * bottomLength_;
  const std::int64_t magnitude = (a < 0 ? -a : a) + (b < 0 ? -b : b);
  // When the weights nearly cancel, the quotient would throw the point far away, so a sum below
  // 1/64 of their magnitudes is not used.
  if (a + b == 0 || ((a + b) < 0 ? -(a + b) : a + b) * 64 < magnitude) {
    // Degenerate side lengths (or an extrapolation that runs away): the row lies on the nearer edge.
    segment = row <= 0 ? LineSegment{region_.corner[0], region_.corner[1]}
                       : LineSegment{region_.corner[3], region_.corner[2]};
    return;
  }
  DividingPoint64(a, region_.corner[3], b, region_.corner[0], segment.start);
  DividingPoint64(a, region_.corner[2], b, region_.corner[1], segment.end);
}

// Uses the rows that both columns know as anchors and interpolates the others. Unlike the other
// overload, a failure here can leave the generator changed, with its lines cleared.
bool RowScanLineGenerator::Set(const GrayImage& image, unsigned rows, const ColumnData& left,
                               const ColumnData& right) {
  if (rows <= 2 || rows > kMaxRows) return false;
  rows_ = rows;
  lines_.Clear();
  LineSegment sl{}, sr{};
  if (!left.CalcLineSegment(rows, sl) || !right.CalcLineSegment(rows, sr)) return false;
  // The corners go round the symbol: top left, top right, bottom right, bottom left. The edge
  // lengths and CalcLineSegment rely on this order.
  region_ = Region{{sl.start, sr.start, sr.end, sl.end}};
  const Rectangle inside = RowLineRectangle(image);
  for (const Point& p : region_.corner) {
    if (!Geometry::IsIncluding(inside, p)) return false;
  }
  topLength_ = static_cast<unsigned>(Geometry::CalcChebyshevDistance(region_.corner[0], region_.corner[1]));
  bottomLength_ = static_cast<unsigned>(Geometry::CalcChebyshevDistance(region_.corner[3], region_.corner[2]));

  // The top edge serves as the anchor for row 0 until a known row replaces it, so a gap at the
  // beginning can be filled too.
  LineSegment last{region_.corner[0], region_.corner[1]};
  int lastRow = 0;
  for (unsigned i = 0; i < rows; ++i) {
    LineSegment* slot = lines_.Advance();
    Point pl{}, pr{};
    if (!left.CalcRowNumberPoint(static_cast<int>(i), pl) || !right.CalcRowNumberPoint(static_cast<int>(i), pr)) {
      // Row 0 without points lies on the top edge; later rows wait for the next known row.
      *slot = i == 0 ? last : LineSegment{};
      continue;
    }
    *slot = LineSegment{pl, pr};
    const std::int64_t lastLength = Geometry::CalcChebyshevDistance(last);
    const std::int64_t rowLength = Geometry::CalcChebyshevDistance(*slot);
    // Fills the gap since the last anchor, now that its other end is known. With equal lengths and
    // anchors at rows 2 and 6, row 3 gets weights 1 and 3 and lies a quarter of the way along.
    for (int r = lastRow + 1; r < static_cast<int>(i); ++r) {
      const std::int64_t d = lastLength * (r - lastRow), e = rowLength * (static_cast<int>(i) - r);
      LineSegment& line = lines_[static_cast<unsigned>(r)];
      DividingPoint64(d, slot->start, e, last.start, line.start);
      DividingPoint64(d, slot->end, e, last.end, line.end);
    }
    // Moves the anchor on only after the gap is filled, as the loop above still needs the old one.
    last = *slot;
    lastRow = static_cast<int>(i);
  }
  const int lastIndex = static_cast<int>(rows) - 1;
  // Rows after the last anchor have no known row to wait for, so they run towards the bottom edge.
  // For the final row e is 0, which places it on that edge.
  for (int r = lastRow + 1; r < static_cast<int>(rows); ++r) {
    const std::int64_t d = static_cast<std::int64_t>(topLength_) * (r - lastRow);
    const std::int64_t e = static_cast<std::int64_t>(bottomLength_) * (lastIndex - r);
    LineSegment& line = lines_[static_cast<unsigned>(r)];
    DividingPoint64(d, region_.corner[3], e, last.start, line.start);
    DividingPoint64(d, region_.corner[2], e, last.end, line.end);
  }
  SetDirection();
  return true;
}

// Gives the row's own line for sub 0 and then lines shifted alternately to both sides: sub 1, 2, 3
// and 4 shift by -1, 1, -2 and 2 pixels. It returns false, leaving segment untouched, once the
// shift would enter the neighbouring row's half.
bool RowScanLineGenerator::GetScanLine(unsigned sub, int row, LineSegment& segment) const {
  const std::int32_t s = (sub % 2 == 0) ? static_cast<std::int32_t>(sub / 2) : -static_cast<std::int32_t>((sub + 1) / 2);
  const std::int32_t o = 256 * s;
  const int stored = static_cast<int>(lines_.Count());
  LineSegment line{};
  if (row >= 0 && row < stored) {
    line = lines_[static_cast<unsigned>(row)];
  } else {
    CalcLineSegment(row, line);
  }
  if (o != 0) {
    std::int64_t g = 0;
    // An inner row measures the gap to the neighbour on the side of the shift, at the end where it
    // is wider. The first and last rows, and rows outside the symbol, use the average row height
    // instead.
    if (row > 0 && row < stored - 1) {
      const LineSegment& next = lines_[static_cast<unsigned>(o > 0 ? row + 1 : row - 1)];
      const std::int32_t ds = Distance(line.start, next.start), de = Distance(line.end, next.end);
      g = ds > de ? ds : de;
    } else {
      const std::int32_t d03 = Distance(region_.corner[0], region_.corner[3]);
      const std::int32_t d12 = Distance(region_.corner[1], region_.corner[2]);
      g = (d03 > d12 ? d03 : d12) / static_cast<std::int32_t>(rows_ == 0 ? 1 : rows_);
    }
    // The limits differ so that the middle between two rows belongs to one of them only. With a
    // gap of 1024, a shift of 512 is refused but -512 is allowed, so that line is read for the
    // lower row alone.
    if (o > 0 && !(o < (g + 1) / 2)) return false;
    if (o < 0 && !(o > -((g + 2) / 2))) return false;
  }
  // A diagonal direction moves x and y at once, so half the factor gives the same length in the
  // Manhattan measure used for the gap.
  const std::int32_t k = (directionIndex_ & 1) ? o / 2 : o;
  segment.start = Moved(line.start, k * direction_.x, k * direction_.y);
  segment.end = Moved(line.end, k * direction_.x, k * direction_.y);
  return true;
}

// Two columns give measured rows. With only one, the opposite side is that column's segment moved
// by 256 times codeVector, so top and bottom are equally long and the rows evenly spaced.
bool CalcRowScanLineSubroutine::Start(const GrayImage& image, const Vector& codeVector, const ColumnData* left,
                                      const ColumnData* right, unsigned rows,
                                      RowScanLineGenerator& generator) const {
  if (left != nullptr && right != nullptr) return generator.Set(image, rows, *left, *right);
  const ColumnData* one = left != nullptr ? left : right;
  if (one == nullptr) return false;
  LineSegment s{};
  if (!one->CalcLineSegment(rows, s)) return false;
  const Rectangle inside = RowLineRectangle(image);
  // Only the column's own segment has to lie in the image; the moved side may fall outside it.
  if (!Geometry::IsIncluding(inside, s)) return false;
  const std::int64_t vx = static_cast<std::int64_t>(codeVector.x) * 256, vy = static_cast<std::int64_t>(codeVector.y) * 256;
  // Checked in 64 bits first, because Moved adds in 32 bits and could overflow.
  if (!FitsInt32(s.start.x + vx) || !FitsInt32(s.start.y + vy) || !FitsInt32(s.end.x + vx) || !FitsInt32(s.end.y + vy)) {
    return false;
  }
  const Point ms = Moved(s.start, static_cast<std::int32_t>(vx), static_cast<std::int32_t>(vy));
  const Point me = Moved(s.end, static_cast<std::int32_t>(vx), static_cast<std::int32_t>(vy));
  const Region region = left != nullptr ? Region{{s.start, ms, me, s.end}} : Region{{ms, s.start, s.end, me}};
  return generator.Set(rows, region);
}

// ---------------------------------------------------------------------------------------------
// Vote and codeword matrix

void DataColumnData::GetValue(Array<std::uint16_t, kMaxRows>& values) const {
  // Elements of one row must stand next to each other, since each run is voted on its own. A value
  // is judged by its best score, not by how often it was read. Rows without elements keep kNone.
  for (unsigned i = 0; i < kMaxRows; ++i) values[i] = kNone;
  valueCount = 0;
  const unsigned n = Count();
  unsigned i = 0;
  while (i < n) {
    const int row = elements[i].rowNumber;
    unsigned j = i;
    std::uint16_t value[4] = {};
    std::uint32_t best[4] = {};
    unsigned used = 0;
    for (; j < n && elements[j].rowNumber == row; ++j) {
      const ColumnDataElement& e = elements[j];
      if (e.score <= kVoteScore) continue;
      unsigned k = 0;
      while (k < used && value[k] != e.value) ++k;
      if (k < used) {
        if (e.score > best[k]) best[k] = e.score;
      } else if (used < 4) {
        value[used] = e.value;
        best[used] = e.score;
        ++used;
      }
    }
    // Moves on before the range check, so that a run with an invalid row number is skipped and the
    // loop still advances.
    i = j;
    if (row < 0 || row >= static_cast<int>(kMaxRows)) continue;
    unsigned winner = 0;
    for (unsigned k = 1; k < used; ++k) {
      if (best[k] > best[winner]) winner = k;
    }
    std::uint32_t runnerUp = 0;
    for (unsigned k = 0; k < used; ++k) {
      if (k != winner && best[k] > runnerUp) runnerUp = best[k];
    }
    // A tie between two values leaves the row undecided, and GetCodeWords then reports an erasure.
    // A lone value only has to beat 0.
    if (used > 0 && best[winner] > runnerUp) {
      values[static_cast<unsigned>(row)] = value[winner];
      rowScore[row] = best[winner];
      ++valueCount;
    } else {
      rowScore[row] = 0;
    }
  }
}

// The counts are stored last, so they stay unchanged if a column is missing, although the columns
// before it have been filled already.
bool DataColumnArray::Fill(unsigned columnCountIn, unsigned rowsIn) {
  if (columnCountIn < 1 || columnCountIn > kCapacity || rowsIn > DataColumnData::kMaxRows) return false;
  for (unsigned k = 0; k < columnCountIn; ++k) {
    if (columns[k] == nullptr) return false;
    columns[k]->Fill(static_cast<int>(k));
  }
  count = columnCountIn;
  columnCount = columnCountIn;
  rows = rowsIn;
  return true;
}

// The matrix is stored row by row: with 3 columns, row 2 of column 1 is index 7. It is filled
// column by column, so the erasures are not in ascending order.
void DataColumnArray::GetCodeWords(StackInterface<unsigned short>& codewords,
                                   StackInterface<unsigned short>& erasures) const {
  codewords.Clear();
  erasures.Clear();
  const unsigned total = columnCount * rows;
  // A matrix that does not fit leaves both outputs empty.
  if (total > codewords.Capacity()) return;
  // All entries must exist beforehand, as the columns write to scattered indexes.
  for (unsigned k = 0; k < total; ++k) codewords.PushUnguarded(0);
  Array<std::uint16_t, DataColumnData::kMaxRows> values{};
  for (unsigned i = 0; i < columnCount && i < count; ++i) {
    columns[i]->GetValue(values);
    for (unsigned j = 0; j < rows; ++j) {
      const unsigned index = j * columnCount + i;
      if (values[j] == DataColumnData::kNone) {
        codewords[index] = 0;
        erasures.Push(static_cast<unsigned short>(index));
      } else {
        codewords[index] = values[j];
      }
    }
  }
}

// ---------------------------------------------------------------------------------------------
// One cell

bool PDFColumnScanSubroutine::Start(const GrayImage& image, const LineSegment& cell, bool bigger, unsigned contrast,
                                    bool negative, bool wide, unsigned threshold, PDFCharacterWithScore& character,
                                    int& cluster, std::uint16_t& contrastOut) const {
  // The buffers in work_ are overwritten by each call although the method is const, so calls
  // sharing one work_ must not overlap.
  if (work_ == nullptr) return false;
  const Point& s = cell.start;
  const Point& e = cell.end;
  Point a{}, b{};
  // A codeword is 17 modules wide, so these weights extend the line by three modules at each end.
  // A cell from 0 to 1700 is sampled from -300 to 2000, which takes in the edges even if the cell
  // is slightly off.
  DividingPoint64(20, s, -3, e, a);
  DividingPoint64(20, e, -3, s, b);
  const LineSegment pixels{Point{(a.x + 128) / 256, (a.y + 128) / 256}, Point{(b.x + 128) / 256, (b.y + 128) / 256}};
  const Rectangle inside{1, 1, static_cast<std::int32_t>(image.width) - 2, static_cast<std::int32_t>(image.height) - 2};
  if (!Geometry::IsIncluding(inside, pixels)) return false;
  const std::int32_t length = Geometry::CalcChebyshevDistance(pixels);
  // The sample buffer holds kCapacity entries, so a longer line is refused, as is one without
  // length.
  if (length == 0 || length >= static_cast<std::int32_t>(kCapacity)) return false;

  PtrLineSegment walk{};
  walk.Set(image, pixels);
  StackInterface<PickLineElement> samples = StackInterface<PickLineElement>::Over(work_->samples, kCapacity);
  walk.Walk(1, [&](std::uint16_t* p, std::int32_t position) {
    samples.Push(PickLineElement{position, static_cast<std::int32_t>(*p)});
  });
  StackInterface<ScanElement> elements = StackInterface<ScanElement>::Over(work_->elements, kCapacity);
  bool weak = false;
  unsigned maxStep = 0;
  if (!scan_->Start(image, samples, elements, wide, threshold == 0 ? 1 : threshold, weak, maxStep)) return false;
  // A codeword has four bars and four spaces, so fewer than eight elements cannot contain one.
  if (elements.Count() < 8) return false;

  Point before{};
  // This point lies one module before the cell's start.
  DividingPoint64(18, s, -1, e, before);
  const std::int32_t c0 = walk.CalcLineCoord(image, 8, before);
  const std::int32_t cs = walk.CalcLineCoord(image, 8, s);
  const std::int32_t ce = walk.CalcLineCoord(image, 8, e);
  const std::int32_t m = (ce > cs ? ce - cs : cs - ce) / 17;

  PDFPartialScanData window;
  const CommonPartialScanData::LineIterator line =
      CommonPartialScanData::LineIterator::Forward(elements.first, elements.top);
  if (!window.ForceSet(line, negative, c0, contrast, ce)) return false;
  if (window.count != 8) return false;
  const std::int32_t begin = window.elements[0].begin, end = window.elements[7].end;
  // Both ends of the window must lie within one module of the cell's edges, m being a seventeenth
  // of its width. This rejects eight elements that have slipped into a neighbouring codeword.
  if ((begin > cs ? begin - cs : cs - begin) > m || (end > ce ? end - ce : ce - end) > m) return false;

  StackInterface<PickLineSample> levels = StackInterface<PickLineSample>::Over(work_->levels, kCapacity);
  for (unsigned i = 0; i < samples.Count(); ++i) {
    levels.PushUnguarded(PickLineSample{samples[i].position, static_cast<std::uint16_t>(samples[i].level)});
  }
  BarSymbolForPDF symbol{};
  unsigned short quality = 0;
  if (!window.CalcBarSymbol(levels, bigger, false, negative, symbol, quality)) return false;
  const std::uint16_t value = PDFCharacterTable::Value(symbol.pattern);
  if (value == PDFCharacterTable::kNone) return false;
  // The outputs are written only after the last check, so a failed read leaves the caller's values
  // alone.
  character = PDFCharacterWithScore{value, quality};
  cluster = static_cast<int>(symbol.kind);
  contrastOut = static_cast<std::uint16_t>(window.contrast > 0xFFFF ? 0xFFFF : window.contrast);
  // The collector therefore receives levels only from cells that gave a valid character.
  if (collector_ != nullptr) {
    for (int i = 0; i < window.count; ++i) collector_->PushBit(window.elements[i].bright, window.elements[i].level);
  }
  return true;
}

}  // namespace DEC2DZarn
