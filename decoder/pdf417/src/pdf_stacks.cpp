/*
 * Turns the rows and columns of a PDF417 symbol into geometry and then into a codeword list. A
 * column of n rows has n + 1 borders, and a row's segment normally lies midway between the two
 * borders around it. Inner borders are carried from one column to the next, so borders 0 and n of
 * a column must be set before its inner borders or module lines are derived. Row scores finally
 * decide which values count and which positions go to error correction as erasures.
 */
#include "pdf417/pdf_stacks.h"

#include "core/geometry.h"
#include "core/pixel_walk.h"
#include "pdf417/pdf_character.h"
#include "pdf417/pdf_outline.h"
#include "pdf_points.h"

namespace DEC2DZarn {

using pdfpoints::Centre;
using pdfpoints::MidSegment;

// ---------------------------------------------------------------------------------------------
// Stacks

void CommonCharacterStack::SetRowCenterSegment(unsigned row) {
  if (row >= Count() || row + 1 > kMaxRows) return;
  entries[row].segment = MidSegment(borders[row], borders[row + 1]);
}

// Computes the codewords an indicator column must show for the given rows, columns and level, so
// they can be compared with the image. The three facts rotate with the row's cluster, in a
// different order on each side. With 10 rows, 4 columns and level 2, d is 9 and levelPart 6; row 4
// has cluster 3 and expects 6 + 30 = 36 on the left, 3 + 30 = 33 on the right.
void RowIndicatorStack::Initialize(bool right, const DecodeParameterForPDF& parameters) {
  Clear();
  // The clamp bounds the unguarded pushes and the writes to observed below.
  const unsigned rows = parameters.rows > kMaxRows ? kMaxRows : parameters.rows;
  const unsigned d = rows == 0 ? 0 : rows - 1;
  const unsigned columns = parameters.columns == 0 ? 0 : parameters.columns - 1;
  const unsigned levelPart = 3 * parameters.level + d % 3;
  const unsigned base[3] = {right ? columns : d / 3, right ? d / 3 : levelPart, right ? levelPart : columns};
  for (unsigned i = 0; i < rows; ++i) {
    const unsigned cluster = 3 * (i % 3);
    const unsigned value = base[i % 3] + 30 * (i / 3);
    unsigned pattern = 0;
    PDFCharacterTable::ValueAndClusterToPattern(value, cluster, pattern);
    entries.PushUnguarded(CharacterStackEntry{static_cast<std::uint16_t>(value), pattern, LineSegment{}});
    observed[i] = 0;
  }
}

void DataCharacterStack::Prepare(unsigned rows) {
  Clear();
  if (rows > kMaxRows) rows = kMaxRows;
  for (unsigned i = 0; i < rows; ++i) {
    entries.PushUnguarded(CharacterStackEntry{0, 0, LineSegment{}});
    // A zero score makes GetValueArray report the row as unread until a real score replaces it.
    rowScore[i] = 0;
  }
  narrow = false;
}

void DataCharacterStack::SetVerticalData() {
  const unsigned n = Count();
  const LineSegment& b0 = borders[0];
  const LineSegment& bn = borders[n];
  const Point p = Centre(b0.start, bn.start), q = Centre(b0.end, bn.end);
  narrow = Geometry::CalcChebyshevDistance(p, q) < static_cast<std::int32_t>(PDFColumn::kNarrowWidth);
  const std::int64_t hs = Geometry::CalcEuclideanDistance(b0.start, bn.start);
  const std::int64_t he = Geometry::CalcEuclideanDistance(b0.end, bn.end);
  for (int k = 0; k < 17; ++k) {
    // Each side is weighted by the height of the opposite one, which corrects for perspective:
    // modules look narrower where the column looks lower. With hs = 200 and he = 100 the middle
    // module (k = 8) gets weights 1700 and 3400, so its centre lies two thirds of the way to the
    // lower end. With equal heights the centres are evenly spaced at (2k + 1) / 34.
    const std::int64_t a = (33 - 2 * k) * he, b = (2 * k + 1) * hs;
    Point t{}, u{};
    pdfpoints::DividingPoint64(a, b0.start, b, b0.end, t);
    pdfpoints::DividingPoint64(a, bn.start, b, bn.end, u);
    Geometry::CalcLine(t, u, moduleLines[k]);
  }
}

void DataCharacterStack::GetValueArray(Array<std::uint16_t, kMaxRows>& values) const {
  // 0xFFFF marks a row without a usable value; PDF417 codewords end at 928, so it cannot clash
  // with one.
  for (unsigned k = 0; k < kMaxRows; ++k) values[k] = 0xFFFF;
  for (unsigned k = 0; k < Count(); ++k) {
    if (rowScore[k] >= 45875) values[k] = entries[k].value;
  }
}

void DataStackArray::GetCodeWords(StackInterface<unsigned short>& codewords,
                                  StackInterface<unsigned short>& erasures) const {
  codewords.Clear();
  erasures.Clear();
  const unsigned total = columns * rows;
  // On this return both lists are empty, which is how a caller can tell that nothing was
  // collected.
  if (total > codewords.Capacity() || columns > count) return;
  for (unsigned k = 0; k < total; ++k) codewords.PushUnguarded(0);
  Array<std::uint16_t, CommonCharacterStack::kMaxRows> values{};
  for (unsigned i = 0; i < columns; ++i) {
    stacks[i]->GetValueArray(values);
    for (unsigned j = 0; j < rows && j < CommonCharacterStack::kMaxRows; ++j) {
      // Codewords are stored row by row although the stacks are read column by column: with 3
      // columns, row 2 of column 1 goes to 7. Erasures are therefore not in ascending order.
      const unsigned index = j * columns + i;
      if (values[j] == 0xFFFF) {
        codewords[index] = 0;
        erasures.Push(static_cast<unsigned short>(index));
      } else {
        codewords[index] = values[j];
      }
    }
  }
}

void CalcPatternLuminanceSubroutine::Start(const GrayImage& image, bool isShort, const LineSegment& segment,
                                           Array<std::uint16_t, 15>& samples, std::uint16_t& max,
                                           std::uint16_t& min) const {
  max = 0;
  min = 1023;
  const unsigned n = isShort ? 7 : 15;
  for (unsigned k = 0; k < 15; ++k) samples[k] = 0;
  for (unsigned k = 0; k < n; ++k) {
    Point p{};
    if (isShort) {
      // Centres of modules 2 … 8 of a 10-module pattern.
      Geometry::CalcDividingPoint(static_cast<int>(15 - 2 * k), segment.start, static_cast<int>(2 * k + 5),
                                  segment.end, p);
    } else {
      // Weights add up to 34, two per module, so k = 0 hits the centre of module 1 and k = 14 that
      // of module 15, counting from 0. Modules 0 and 16 are left out because every PDF417 codeword
      // begins with a bar and ends with a space.
      Geometry::CalcDividingPoint(static_cast<int>(31 - 2 * k), segment.start, static_cast<int>(2 * k + 3),
                                  segment.end, p);
    }
    // A point off the image reads the nearest pixel pair inside it: the score then fails, the read stays inside.
    const std::int32_t right = (static_cast<std::int32_t>(image.width) - 2) * 256;
    // Coordinates have 8 fractional bits. In an image 480 pixels high the cap is row 478, leaving
    // row 479 as the second of the pair.
    const std::int32_t bottom = (static_cast<std::int32_t>(image.height) - 2) * 256;
    p.x = p.x < 0 ? 0 : (p.x > right ? right : p.x);
    p.y = p.y < 0 ? 0 : (p.y > bottom ? bottom : p.y);
    const std::uint16_t level = static_cast<std::uint16_t>(GeometryEx::GetLuminance(image, p, 8));
    samples[k] = level;
    if (level > max) max = level;
    if (level < min) min = level;
  }
}

// ---------------------------------------------------------------------------------------------
// Row borders

void CalcSymbolOutlineSubroutine::CalcDividingSegment(const LineSegment& top, const LineSegment& bottom,
                                                      const Point& p, LineSegment& out) {
  const std::int64_t a = Geometry::CalcChebyshevDistance(p, Centre(top));
  const std::int64_t b = Geometry::CalcChebyshevDistance(p, Centre(bottom));
  if (a + b == 0) {
    // Both borders meet at the point: no proportion exists, take the midway segment.
    out = MidSegment(top, bottom);
    return;
  }
  // The weights are crossed so that the nearer border counts more: 30 from the top and 10 from the
  // bottom gives three quarters bottom, one quarter top.
  pdfpoints::DividingPoint64(a, bottom.start, b, top.start, out.start);
  pdfpoints::DividingPoint64(a, bottom.end, b, top.end, out.end);
}

void CalcSymbolOutlineSubroutine::CalcNextPoint(const LineSegment& nearSide, const LineSegment& farSide,
                                                const Point& p, Point& out) {
  // The ratio in which p splits the near side is repeated on the far side. Distances of 10 to the
  // start and 30 to the end put the result a quarter of the way along the far side.
  const std::int64_t a = Geometry::CalcEuclideanDistance(p, nearSide.start);
  const std::int64_t b = Geometry::CalcEuclideanDistance(p, nearSide.end);
  pdfpoints::DividingPoint64(b, farSide.start, a, farSide.end, out);
}

bool CalcSymbolOutlineSubroutine::SetIndicatorStackFromData(const ColumnData& column, bool right, int rmin, int rmax,
                                                            RowIndicatorStack& stack) {
  if (rmax < rmin) return true;
  const unsigned n = column.Count();
  unsigned i = 0;
  // Each run of neighbouring entries with the same row number yields one segment, so entries must
  // be grouped by row; a later run of the same row would overwrite the earlier one.
  while (i < n) {
    const int row = column[i].rowNumber;
    unsigned j = i;
    while (j < n && column[j].rowNumber == row) ++j;
    const unsigned run = j - i;
    LineSegment s{};
    // An odd run takes its middle entry, an even one the midpoint of its first and last: entries 4
    // to 6 give entry 5, entries 4 to 7 the centre of 4 and 7.
    if (run % 2 == 1) {
      s = LineSegment{column[i + run / 2].start, column[i + run / 2].end};
    } else {
      s = LineSegment{Centre(column[i].start, column[j - 1].start), Centre(column[i].end, column[j - 1].end)};
    }
    if (right) s = LineSegment{s.end, s.start};
    // Rows stored before this failure stay in the stack, so a false result leaves it partly
    // filled.
    if (row < 0 || static_cast<unsigned>(row) >= stack.Count()) return false;
    stack.entries[static_cast<unsigned>(row)].segment = s;
    stack.observed[row] = 1;
    i = j;
  }
  return true;
}

void CalcSymbolOutlineSubroutine::SetInnerSegments(const CommonCharacterStack& neighbour, bool fromRight,
                                                   CommonCharacterStack& stack) {
  const unsigned n = stack.Count();
  if (n == 0) return;
  const LineSegment& b0 = stack.borders[0];
  const LineSegment& bn = stack.borders[n];
  const LineSegment nearSide = fromRight ? LineSegment{b0.end, bn.end} : LineSegment{b0.start, bn.start};
  const LineSegment farSide = fromRight ? LineSegment{b0.start, bn.start} : LineSegment{b0.end, bn.end};
  // The neighbour's border end on the shared side becomes this column's own point, which keeps
  // adjoining borders connected. The neighbour's inner borders must already be final.
  for (unsigned k = 1; k < n; ++k) {
    const Point p = fromRight ? neighbour.borders[k].start : neighbour.borders[k].end;
    Point f{};
    CalcNextPoint(nearSide, farSide, p, f);
    stack.borders[k] = fromRight ? LineSegment{f, p} : LineSegment{p, f};
    // Row k - 1 can be centred only now that its lower border k is known; the last row waits until
    // after the loop because border n is given.
    stack.SetRowCenterSegment(k - 1);
  }
  stack.SetRowCenterSegment(n - 1);
}

void CalcSymbolOutlineSubroutine::CalcDataArrayInner(const CommonCharacterStack* left,
                                                     const CommonCharacterStack* right, unsigned columns,
                                                     DataStackArray& array) {
  if (columns == 0 || columns > array.count) return;
  auto fillBetween = [](const CommonCharacterStack& l, const CommonCharacterStack& r, CommonCharacterStack& s) {
    const unsigned n = s.Count();
    for (unsigned k = 0; k + 1 < n; ++k) {
      s.entries[k].segment = LineSegment{l.entries[k].segment.end, r.entries[k].segment.start};
      s.borders[k + 1] = LineSegment{l.borders[k + 1].end, r.borders[k + 1].start};
    }
    // The last row has no lower inner border to copy, so its segment comes from borders n - 1 and
    // n.
    if (n > 0) s.SetRowCenterSegment(n - 1);
  };
  int lo = 0, hi = static_cast<int>(columns) - 1;
  const CommonCharacterStack* ln = left;
  const CommonCharacterStack* rn = right;
  // Works inwards from both sides, each filled column serving as neighbour for the next. Five
  // columns are filled in the order 0, 4, 1, 3, 2, and the last is joined to both neighbours. With
  // one neighbour only, the filling runs straight across.
  while (lo <= hi) {
    if (lo == hi && ln != nullptr && rn != nullptr) {
      fillBetween(*ln, *rn, *array.stacks[lo]);
      return;
    }
    if (ln != nullptr) {
      SetInnerSegments(*ln, false, *array.stacks[lo]);
      ln = array.stacks[lo];
      ++lo;
    }
    if (lo > hi) break;
    // Without this jump back an even count would fill its last column from the right alone: of
    // four columns, 0, 3 and 1 are done here and column 2 still needs fillBetween.
    if (lo == hi && ln != nullptr && rn != nullptr) continue;
    if (rn != nullptr) {
      SetInnerSegments(*rn, true, *array.stacks[hi]);
      rn = array.stacks[hi];
      --hi;
    }
    // With no neighbour on either side lo and hi would never move, and the loop would not end.
    if (ln == nullptr && rn == nullptr) return;
  }
}

}  // namespace DEC2DZarn
