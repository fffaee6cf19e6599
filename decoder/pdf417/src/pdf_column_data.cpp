// Columns of observations: ordering, outlier clean-up, row-number consistency, interpolation at a
// crossing, the lines fitted through a column, and the 17-module codeword column geometry.
#include "pdf417/pdf_column.h"

#include "core/binary_heap.h"

namespace DEC2DZarn {

namespace {

// Size of the stack array in FitView; elements from index 480 on take no part in a fit.
constexpr unsigned kMaxFitPoints = 480;

std::int32_t Abs32(std::int32_t v) { return v < 0 ? -v : v; }

std::int32_t Length(const ColumnDataElement& e) { return Geometry::CalcChebyshevDistance(e.start, e.end); }

Point Midpoint(const ColumnDataElement& e) {
  return Point{(e.start.x + e.end.x) / 2, (e.start.y + e.end.y) / 2};
}

// The comparators subtract a from b, and the sort must come out ascending: CalcNearlyIndex takes a
// negative offset to mean the crossing lies at a higher index, and DeleteIrregularWidth looks for
// short elements below the median.
int CompareStartX(const ColumnDataElement* a, const ColumnDataElement* b) { return b->start.x - a->start.x; }
int CompareStartY(const ColumnDataElement* a, const ColumnDataElement* b) { return b->start.y - a->start.y; }
int CompareLength(const ColumnDataElement* a, const ColumnDataElement* b) { return Length(*b) - Length(*a); }

// Sorts in place: the heap is laid over the stack's own storage, takes the elements in one by one,
// and the pops leave them there in order.
void HeapSort(StackInterface<ColumnDataElement>& elements, int (*compare)(const ColumnDataElement*, const ColumnDataElement*)) {
  const unsigned n = elements.Count();
  if (n < 2) return;
  BinaryHeap<ColumnDataElement> heap(elements.first, n, compare);
  for (unsigned i = 0; i < n; ++i) heap.Push();
  for (unsigned i = 0; i < n; ++i) heap.Pop();
}

enum class View { kSortX, kSortY, kMid, kStart, kEnd };

Point ViewPoint(const ColumnDataElement& e, View v) {
  switch (v) {
    // Coordinates carry 8 fraction bits. Here the position drops to whole pixels while the row
    // gains 8 fraction bits, so start.x 5120 in row 7 becomes (20, 1792).
    case View::kSortX: return Point{e.start.x >> 8, e.rowNumber * 256};
    case View::kSortY: return Point{e.start.y >> 8, e.rowNumber * 256};
    case View::kMid: return Midpoint(e);
    case View::kStart: return e.start;
    case View::kEnd: return e.end;
  }
  return e.start;
}

// Fits over the column's elements seen through a view; yOnX selects the fit of y on x.
void FitView(const StackInterface<ColumnDataElement>& elements, View v, bool yOnX, int skip, Line& line) {
  Point points[kMaxFitPoints];
  unsigned n = elements.Count();
  if (n > kMaxFitPoints) n = kMaxFitPoints;
  for (unsigned i = 0; i < n; ++i) points[i] = ViewPoint(elements[i], v);
  // Must come before the iterator is built: its end pointer is inclusive, and n - 1 would wrap for
  // an empty column.
  if (n == 0) {
    line = Line{0, 0, 0};
    return;
  }
  ArrayIterator<Point> it = ArrayIterator<Point>::Forward(points, points + n - 1);
  if (yOnX) {
    Geometry::CalcLineY(it, line, skip);
  } else {
    Geometry::CalcLine(it, line, skip);
  }
}

}  // namespace

// Records the order in which the clusters 0, 3 and 6 first turn up. Pushing 6, 0, 3 gives row[2] =
// 0, row[0] = 1, row[1] = 2. Other values are ignored.
void Mod3OfCluster::Push(unsigned cluster) {
  if (count >= 3 || (cluster != 0 && cluster != 3 && cluster != 6)) return;
  // The value 3 marks a cluster not yet seen, so a repeat neither overwrites its position nor uses
  // up a count.
  if (row[cluster / 3] != 3) return;
  row[cluster / 3] = count;
  ++count;
}

// Moves the prediction by at most one row, to the row whose remainder modulo 3 matches the
// cluster's recorded position. For prediction 10 (remainder 1), position 0 gives 9, 1 gives 10 and
// 2 gives 11. Prediction 0 with position 2 gives -1.
int RowOfCluster(const Mod3OfCluster& record, int cluster, int predictedRow) {
  const int m = static_cast<int>(record.Of(cluster));
  // The extra + 3 keeps the remainder in 0..2 for a negative prediction, where % alone would give
  // a negative result.
  const int r = ((predictedRow % 3) + 3) % 3;
  const int d = m - r;
  if (d == 0) return predictedRow;
  if (d == 2 || d == -1) return predictedRow - 1;
  return predictedRow + 1;
}

// Uses the midpoint because centerLine, which the lookup crosses with the query line, is fitted
// through midpoints.
std::int32_t ColumnData::SortCoordinate(const ColumnDataElement& e) const {
  const Point m = Midpoint(e);
  return sortType == SortX ? m.x : m.y;
}

void ColumnData::Remove(unsigned index) { RemoveRange(index, index + 1); }

// Removes the half-open range [from, to) and keeps the order of the rest, so a sorted column stays
// sorted. An end past the column is clamped, and an empty range does nothing.
void ColumnData::RemoveRange(unsigned from, unsigned to) {
  const unsigned n = Count();
  if (from >= to || from >= n) return;
  if (to > n) to = n;
  const unsigned removed = to - from;
  for (unsigned i = to; i < n; ++i) elements[i - removed] = elements[i];
  // The vacated tail slots are reset before each pop, so no stale observation stays in the
  // storage.
  for (unsigned i = 0; i < removed; ++i) {
    elements[n - 1 - i] = ColumnDataElement{};
    elements.Pop();
  }
}

void ColumnData::Sort() {
  if (sortType == SortX) {
    HeapSort(elements, CompareStartX);
  } else if (sortType == SortY) {
    HeapSort(elements, CompareStartY);
  }
}

// Shrinks the column by one by merging the two neighbours whose start points lie closest; on a tie
// the earlier pair wins. Only adjacent indices are compared, so the column should be sorted first.
void ColumnData::DeleteOne() {
  const unsigned n = Count();
  if (n < 2) return;
  unsigned best = 1;
  std::int32_t bestDistance = Geometry::CalcChebyshevDistance(elements[0].start, elements[1].start);
  for (unsigned i = 2; i < n; ++i) {
    const std::int32_t d = Geometry::CalcChebyshevDistance(elements[i - 1].start, elements[i].start);
    if (d < bestDistance) {
      bestDistance = d;
      best = i;
    }
  }
  // Both references point into the column, so the averages must be written before Remove shifts
  // the elements. The row average truncates: rows 4 and 7 give 5. The contrast of the earlier
  // element is kept.
  ColumnDataElement& a = elements[best - 1];
  const ColumnDataElement& b = elements[best];
  a.start = Point{(a.start.x + b.start.x) / 2, (a.start.y + b.start.y) / 2};
  a.end = Point{(a.end.x + b.end.x) / 2, (a.end.y + b.end.y) / 2};
  a.rowNumber = static_cast<std::int8_t>((a.rowNumber + b.rowNumber) / 2);
  Remove(best);
}

// Trims elements whose length jumps away from the rest. It sorts by length, then walks from the
// median towards both ends, comparing each length with the last accepted one.
void ColumnData::DeleteIrregularWidth() {
  unsigned n = Count();
  if (n == 0) return;
  HeapSort(elements, CompareLength);
  const unsigned m = n / 2;
  const unsigned lm = static_cast<unsigned>(Length(elements[m]));
  unsigned t = lm * 17 / 19;
  // The m >= 1 test stops the loop for a single element, where m - 1 has wrapped around.
  for (unsigned i = m - 1; m >= 1 && i >= 1; --i) {
    const unsigned len = static_cast<unsigned>(Length(elements[i]));
    if (len < t) {
      RemoveRange(1, i + 1);
      break;
    }
    // The threshold follows the accepted length, so a gradual change passes and a sudden one does
    // not. From a median of 1900 the bound is 1700; accepting 1750 lowers it to 1565, so 1600 then
    // passes too.
    t = len * 17 / 19;
  }
  n = Count();
  if (n / 2 < n - 1) {
    unsigned limit = lm * 19 / 17;
    // Lengths ascend here, so once one exceeds the limit everything after it is at least as long
    // and is cut with it. A last accepted length of 1700 allows up to 1900.
    for (unsigned i = n / 2 + 1; i < n; ++i) {
      const unsigned len = static_cast<unsigned>(Length(elements[i]));
      if (len > limit) {
        RemoveRange(i, n);
        break;
      }
      limit = len * 19 / 17;
    }
  }
  // Back from length order to position order, which the lookups and the row check depend on.
  Sort();
}

// True when row numbers run one way along the column, rising or falling, with repeats allowed.
// Fewer than two elements count as a failure.
bool ColumnData::CheckRowNumbers() const {
  const unsigned n = Count();
  if (n < 2) return false;
  // The end rows choose the direction. With equal ends the rising test applies and passes only if
  // all rows are equal: 5, 5, 5 passes and 5, 6, 5 fails.
  if (elements[n - 1].rowNumber >= elements[0].rowNumber) {
    for (unsigned i = 1; i < n; ++i) {
      if (elements[i].rowNumber < elements[i - 1].rowNumber) return false;
    }
  } else {
    for (unsigned i = n - 1; i > 0; --i) {
      if (elements[i - 1].rowNumber < elements[i].rowNumber) return false;
    }
  }
  return true;
}

namespace {

// Drops the element that fits the row trend worst, again and again, until the rows run one way.
// Any two rows do, so at least two elements survive. The column must already be in position order.
void AdjustRows(ColumnData& column, bool alongX) {
  if (column.Count() < 2) return;
  const View view = alongX ? View::kSortX : View::kSortY;
  while (!column.CheckRowNumbers()) {
    const unsigned n = column.Count();
    std::int64_t prediction = 0, worst = -1;
    unsigned worstIndex = 0;
    for (unsigned i = 0; i < n; ++i) {
      Line l;
      // The element's own index goes in as skip, so that an outlier is not judged against a line
      // it has pulled towards itself.
      FitView(column.elements, view, true, static_cast<int>(i), l);
      const ColumnDataElement& e = column[i];
      // Same whole-pixel scale as the sort views, as the fitted line is in those units.
      const std::int64_t x = (alongX ? e.start.x : e.start.y) >> 8;
      // Solves a*x + b*y + c = 0 for y, the expected row times 256. When b is 0 there is no
      // solution, and the previous element's prediction stays in use.
      if (l.b != 0) {
        prediction = -(static_cast<std::int64_t>(l.a) * x + l.c + l.b / 2) / l.b;
      }
      std::int64_t deviation = static_cast<std::int64_t>(e.rowNumber) * 256 - prediction;
      if (deviation < 0) deviation = -deviation;
      if (deviation > worst) {
        worst = deviation;
        worstIndex = i;
      }
    }
    column.Remove(worstIndex);
    if (column.Count() < 2) return;
  }
}

}  // namespace

void ColumnData::AdjustX() { AdjustRows(*this, true); }
void ColumnData::AdjustY() { AdjustRows(*this, false); }

// CalcNearlyIndex relies on this stored line. Sorting and removing elements do not refresh it, so
// call this again once the column has changed.
void ColumnData::CalcCenterLine() { FitView(elements, View::kMid, false, -1, centerLine); }
void ColumnData::CalcStartLine(Line& line) const { FitView(elements, View::kStart, false, -1, line); }
void ColumnData::CalcEndLine(Line& line) const { FitView(elements, View::kEnd, false, -1, line); }

// Finds two elements around the point where the line crosses centerLine, by bisection over the
// sort coordinate. Fails if the lines do not cross or there are fewer than two elements.
bool ColumnData::CalcNearlyIndex(const Line& line, unsigned& lo, std::int32_t& dlo, unsigned& hi,
                                 std::int32_t& dhi) const {
  Point p;
  if (!Geometry::CalcCrossPoint(line, centerLine, p)) return false;
  const unsigned n = Count();
  if (n < 2) return false;
  const std::int32_t sp = sortType == SortX ? p.x : p.y;
  lo = 0;
  hi = n - 1;
  dlo = SortCoordinate(elements[lo]) - sp;
  dhi = SortCoordinate(elements[hi]) - sp;
  unsigned d = n / 2, step = n / 4;
  // The probes need not narrow the bracket to neighbours: with 8 elements index 4 is tested, then
  // 2 or 6, which can leave 4 and 6. Below 4 elements the step is 0 and the two ends are used.
  while (step != 0) {
    const std::int32_t u = SortCoordinate(elements[d]) - sp;
    if (u < 0) {
      lo = d;
      dlo = u;
      d += step;
    } else {
      hi = d;
      dhi = u;
      d -= step;
    }
    // Rows at most one apart are close enough to interpolate between, so the search ends early,
    // unless the lower element's row is -1.
    if (elements[lo].rowNumber != -1 && Abs32(elements[lo].rowNumber - elements[hi].rowNumber) < 2) break;
    step /= 2;
  }
  if (elements[0].rowNumber >= 90) return true;
  // A bracket touching either end is widened until its two rows differ, as equal rows say nothing
  // about how rows advance. If the whole stretch has one row number, the lookup fails.
  if (lo == 0) {
    while (elements[hi].rowNumber == elements[lo].rowNumber) {
      if (++hi >= n) return false;
    }
  } else if (hi == n - 1) {
    while (elements[lo].rowNumber == elements[hi].rowNumber) {
      if (lo == 0) return false;
      --lo;
    }
  }
  return true;
}

namespace {

struct Interpolation {
  unsigned lo, hi;
  std::int32_t dlo, dhi;
};

// Evaluates contrast and row at offset 0, the crossing, by linear interpolation between offsets
// dlo and dhi. Equal offsets give no slope and fail before the division.
bool Interpolate(const ColumnData& c, const Interpolation& k, unsigned& contrast, unsigned& row, bool& outside) {
  const std::int64_t d = static_cast<std::int64_t>(k.dhi) - k.dlo;
  if (d == 0) return false;
  const ColumnDataElement& a = c[k.lo];
  const ColumnDataElement& b = c[k.hi];
  // The result is four times the contrast scale. With dlo -100, dhi 300 and contrasts 40 and 60,
  // the value at the crossing is 45, stored as 180.
  contrast = static_cast<unsigned>((4 * static_cast<std::int64_t>(a.contrast) * k.dhi -
                                    4 * static_cast<std::int64_t>(b.contrast) * k.dlo) / d);
  const std::int64_t r = (256 * static_cast<std::int64_t>(a.rowNumber) * k.dhi -
                          256 * static_cast<std::int64_t>(b.rowNumber) * k.dlo) / d;
  // Rounds from 8 fraction bits to the nearest row: 7.25 is held as 1856 and gives 7. An
  // extrapolated row can be negative, so callers have to cast it back to a signed type.
  row = static_cast<unsigned>(static_cast<std::int32_t>((r + 128) >> 8));
  const unsigned last = c.Count() - 1;
  // Only a bracket touching an end of the column can have the crossing beyond it; then both
  // offsets have the same sign.
  if (k.lo != 0 && k.lo != last && k.hi != 0 && k.hi != last) {
    outside = false;
  } else {
    outside = (k.dlo < 0 && k.dhi < 0) || (k.dlo > 0 && k.dhi > 0);
  }
  return true;
}

}  // namespace

bool ColumnData::CalcPickParameter(const GrayImage&, const Line& line, unsigned& contrast, unsigned& row,
                                   bool& outside) const {
  Interpolation k{};
  if (!CalcNearlyIndex(line, k.lo, k.dlo, k.hi, k.dhi)) return false;
  return Interpolate(*this, k, contrast, row, outside);
}

bool ColumnData::CalcPickParameter(const GrayImage& image, const Line& line, unsigned& row) const {
  unsigned contrast = 0;
  bool outside = false;
  return CalcPickParameter(image, line, contrast, row, outside);
}

// Prepares a scan that starts just inside one side of the column and runs outwards across it. Use
// out only when the result is true, because some fields are filled before the later steps can
// fail.
bool ColumnData::CalcScanParameter(const GrayImage& image, const Line& line, ScanParameter& out, bool startSide,
                                   bool longScan) const {
  Interpolation k{};
  if (!CalcNearlyIndex(line, k.lo, k.dlo, k.hi, k.dhi) || k.dlo == k.dhi) return false;
  const ColumnDataElement& a = elements[k.lo];
  const ColumnDataElement& b = elements[k.hi];
  // far is the side the scan leaves through, nearEdge the opposite one; both are drawn through the
  // two bracketing elements, so they follow the local slant.
  Line far, nearEdge;
  if (startSide) {
    Geometry::CalcLine(a.start, b.start, far);
    Geometry::CalcLine(a.end, b.end, nearEdge);
  } else {
    Geometry::CalcLine(a.end, b.end, far);
    Geometry::CalcLine(a.start, b.start, nearEdge);
  }
  Point p1, p2;
  if (!Geometry::CalcCrossPoint(line, nearEdge, p1) || !Geometry::CalcCrossPoint(line, far, p2)) return false;
  unsigned contrast = 0, row = 0;
  bool outside = false;
  if (!Interpolate(*this, k, contrast, row, outside)) return false;
  out.expectedContrast = static_cast<std::int32_t>(contrast);
  out.interpolatedRow = static_cast<std::int32_t>(row);
  out.outside = outside;
  const int m = moduleCount > 0 ? moduleCount : 17;
  Point q, s;
  // Each weight belongs to the point after it, so q lies one module and s two modules inside the
  // far edge.
  Geometry::CalcCenterPoint(1, p1, m - 1, p2, q);
  Geometry::CalcCenterPoint(2, p1, m - 2, p2, s);
  const Vector v{p2.x - p1.x, p2.y - p1.y};
  Vector e;
  // v spans m modules, so the long scan covers 23 modules, while the other covers one and a half
  // column widths. The long form multiplies in 64 bits before dividing.
  if (longScan) {
    e = Vector{static_cast<std::int32_t>(static_cast<std::int64_t>(v.x) * 23 / m),
               static_cast<std::int32_t>(static_cast<std::int64_t>(v.y) * 23 / m)};
  } else {
    e = Vector{v.x * 3 / 2, v.y * 3 / 2};
  }
  // Adding 128 before dividing by 256 rounds non-negative coordinates to the nearest pixel.
  const LineSegment pixels{{(s.x + 128) / 256, (s.y + 128) / 256},
                           {(s.x + e.x + 128) / 256, (s.y + e.y + 128) / 256}};
  if (!out.scanLine.Set(image, pixels, 1)) return false;
  out.scanLine.CalcRealLineCoord(image, 8, q, out.innerCoord);
  std::int32_t c2 = 0, c2v = 0;
  out.scanLine.CalcRealLineCoord(image, 8, p2, c2);
  out.scanLine.CalcRealLineCoord(image, 8, Point{p2.x + v.x, p2.y + v.y}, c2v);
  // Measures one column width in the scan line's own coordinates, then rescales from m modules to
  // 17. With m = 18, a width of 4608 gives 4352.
  out.codewordLength = static_cast<unsigned>(static_cast<std::int64_t>(c2v - c2) * 17 / m);
  return true;
}

// Averages both ends of every element in the row, hence the division by twice the count. The sums
// are 64-bit so that many fixed-point coordinates cannot overflow them.
bool ColumnData::CalcRowNumberPoint(int row, Point& p) const {
  std::int64_t sx = 0, sy = 0;
  std::int64_t count = 0;
  for (unsigned i = 0; i < Count(); ++i) {
    const ColumnDataElement& e = elements[i];
    if (e.rowNumber != row) continue;
    sx += static_cast<std::int64_t>(e.start.x) + e.end.x;
    sy += static_cast<std::int64_t>(e.start.y) + e.end.y;
    ++count;
  }
  if (count == 0) {
    p = Point{0, 0};
    return false;
  }
  p = Point{static_cast<std::int32_t>(sx / (2 * count)), static_cast<std::int32_t>(sy / (2 * count))};
  return true;
}

// Extends the column to its first and last row, 0 and rowCount - 1, from the mean points of the
// lowest and highest rows observed. One distinct row gives no direction, so it fails.
bool ColumnData::CalcLineSegment(unsigned rowCount, LineSegment& segment) const {
  if (Count() == 0) return false;
  int rmin = elements[0].rowNumber, rmax = rmin;
  for (unsigned i = 1; i < Count(); ++i) {
    if (elements[i].rowNumber < rmin) rmin = elements[i].rowNumber;
    if (elements[i].rowNumber > rmax) rmax = elements[i].rowNumber;
  }
  if (rmin == rmax) return false;
  Point pmin, pmax;
  if (!CalcRowNumberPoint(rmin, pmin) || !CalcRowNumberPoint(rmax, pmax)) return false;
  const int last = static_cast<int>(rowCount) - 1;
  // The weights in each call add up to rmax - rmin, which is non-zero here. For rows 2 and 10 and
  // a rowCount of 13, the start uses 10 and -2, the end -2 and 10.
  Geometry::CalcDividingPoint(rmax, pmin, -rmin, pmax, segment.start);
  Geometry::CalcDividingPoint(rmax - last, pmin, last - rmin, pmax, segment.end);
  return true;
}

// Mean extent of the elements across the sort axis: y differences for SortX, x differences
// otherwise.
bool ColumnData::CalcChebyshevWidth(unsigned& width) const {
  const unsigned n = Count();
  if (n == 0) return false;
  std::uint64_t sum = 0;
  for (unsigned i = 0; i < n; ++i) {
    const ColumnDataElement& e = elements[i];
    sum += static_cast<std::uint64_t>(sortType == SortX ? Abs32(e.start.y - e.end.y) : Abs32(e.start.x - e.end.x));
  }
  width = static_cast<unsigned>(sum / n);
  return true;
}

// Takes the first and last elements as the extremes, so the column has to be sorted.
bool ColumnData::CalcChebyshevHeight(unsigned& height) const {
  const unsigned n = Count();
  if (n < 2) return false;
  height = static_cast<unsigned>(Abs32(SortCoordinate(elements[0]) - SortCoordinate(elements[n - 1])));
  return true;
}

// ---------------------------------------------------------------------------------------------

bool PDFColumn::CalcInnerLines() {
  // Places a line on the centre of each of the 17 modules. The weights total 34 half modules: k =
  // 0 lies 1/34 of the way from firstEdge, k = 8 halfway, k = 16 at 33/34. Both edges must be
  // final.
  for (int k = 0; k < 17; ++k) {
    if (!Geometry::CalcCenterLine(2 * k + 1, secondEdge, 33 - 2 * k, firstEdge, moduleLines[k])) return false;
  }
  return true;
}

namespace {

bool Crossing(const Line& a, const Line& b, Point& p) { return Geometry::CalcCrossPoint(a, b, p); }

// Measures the width along the given middle line between the two edges, in 1/256 pixel, so it has
// to run after any edge refinement.
bool FinishWidth(PDFColumn& out, const Line& middle) {
  Point p, q;
  if (!Crossing(middle, out.firstEdge, p) || !Crossing(middle, out.secondEdge, q)) return false;
  out.width = static_cast<unsigned>(Geometry::CalcChebyshevDistance(p, q));
  out.narrow = out.width < PDFColumn::kNarrowWidth;
  return true;
}

}  // namespace

// Builds the column straight from observations. Start points give firstEdge and end points
// secondEdge, or the reverse with swap. The first, last and middle elements supply the centres and
// the width line, so position order matters.
bool CalcPDFColumnSubroutine::Start(const GrayImage&, const ColumnData& column, unsigned, bool swap,
                                    PDFColumn& out) const {
  const unsigned n = column.Count();
  if (n == 0) return false;
  column.CalcStartLine(out.firstEdge);
  column.CalcEndLine(out.secondEdge);
  if (swap) {
    const Line t = out.firstEdge;
    out.firstEdge = out.secondEdge;
    out.secondEdge = t;
  }
  Geometry::CalcCenterPoint(column[0].start, column[0].end, out.firstCenter);
  Geometry::CalcCenterPoint(column[n - 1].start, column[n - 1].end, out.lastCenter);
  Line middle;
  Geometry::CalcLine(column[n / 2].start, column[n / 2].end, middle);
  if (!FinishWidth(out, middle)) return false;
  return out.CalcInnerLines();
}

// Predicts the adjoining column from a known one and then refines its outer edge in the image. out
// must be a different object from column, as it is written while column is still being read.
bool CalcPDFColumnSubroutine::Start(const GrayImage& image, const PDFColumn& column, const Vector& direction,
                                    unsigned mode, bool polarity, bool before, PDFColumn& out) const {
  // Weights 2 and -1 mirror the far edge across the shared one, giving a neighbour of equal width.
  // The shared edge is copied as it is.
  if (before) {
    if (!Geometry::CalcCenterLine(2, column.firstEdge, -1, column.secondEdge, out.firstEdge)) return false;
    out.secondEdge = column.firstEdge;
  } else {
    if (!Geometry::CalcCenterLine(-1, column.firstEdge, 2, column.secondEdge, out.secondEdge)) return false;
    out.firstEdge = column.secondEdge;
  }
  // Two rays through the known column's centres along direction show where its ends carry over
  // into the new column.
  Line r1, r2;
  Geometry::CalcLine(column.firstCenter, Point{column.firstCenter.x + direction.x, column.firstCenter.y + direction.y}, r1);
  Geometry::CalcLine(column.lastCenter, Point{column.lastCenter.x + direction.x, column.lastCenter.y + direction.y}, r2);
  Point a, b, a2, b2;
  if (!Crossing(r1, out.firstEdge, a) || !Crossing(r2, out.firstEdge, b) || !Crossing(r1, out.secondEdge, a2) ||
      !Crossing(r2, out.secondEdge, b2)) {
    return false;
  }
  const Vector v{a2.x - a.x, a2.y - a.y};
  Geometry::CalcCenterPoint(a, a2, out.firstCenter);
  Geometry::CalcCenterPoint(b, b2, out.lastCenter);
  const std::int32_t g = Geometry::CalcChebyshevDistance(v);
  // In 1/256 pixel the smallest accepted span is 4352, which is 17 pixels, or one per module.
  if (g <= 4351) return false;
  const LineSegment segment = before ? LineSegment{{a.x / 256, a.y / 256}, {b.x / 256, b.y / 256}}
                                     : LineSegment{{a2.x / 256, a2.y / 256}, {b2.x / 256, b2.y / 256}};
  // Refinement writes directly into out, so the inner lines and the width computed below use the
  // refined edge, while the two centres keep the predicted one.
  Line& refined = before ? out.firstEdge : out.secondEdge;
  // Half the column width in whole pixels: a span of 8704 is 34 pixels and gives 17.
  const unsigned range = static_cast<unsigned>(g) >> 9;
  const bool ok = mode < 5 ? edge_.Start(image, segment, v, !polarity, range, refined)
                           : fine_.Start(image, segment, v, !polarity, range, refined);
  if (!ok || !out.CalcInnerLines()) return false;
  Line middle;
  if (!Geometry::CalcCenterLine(1, r1, 1, r2, middle)) return false;
  return FinishWidth(out, middle);
}

// Fills the gap between two known columns from their facing edges alone, without searching the
// image. The centres lie midway between those of the neighbours.
bool CalcPDFColumnSubroutine::Start(const GrayImage&, const PDFColumn& left, const PDFColumn& right, unsigned,
                                    PDFColumn& out) const {
  out.firstEdge = left.secondEdge;
  out.secondEdge = right.firstEdge;
  if (!out.CalcInnerLines()) return false;
  Geometry::CalcCenterPoint(left.firstCenter, right.firstCenter, out.firstCenter);
  Geometry::CalcCenterPoint(left.lastCenter, right.lastCenter, out.lastCenter);
  Point ml, mr;
  Geometry::CalcCenterPoint(left.firstCenter, left.lastCenter, ml);
  Geometry::CalcCenterPoint(right.firstCenter, right.lastCenter, mr);
  Line middle;
  Geometry::CalcLine(ml, mr, middle);
  return FinishWidth(out, middle);
}

// Looks for one edge point in each quarter of the segment, may drop one outlier, and draws the
// line through the outermost points left. Fewer than two hits is a failure.
bool CalcFineEdgeLineSubroutine::Start(const GrayImage& image, const LineSegment& segment, const Vector& direction,
                                       bool polarity, unsigned range, Line& out) const {
  Point points[4];
  std::int32_t offsets[4];
  unsigned k = 0;
  std::int64_t sum = 0;
  Point previous = segment.start;
  for (int i = 0; i < 4; ++i) {
    Point q;
    Geometry::CalcCenterPoint(3 - i, segment.start, i + 1, segment.end, q);
    Point found;
    if (pick_.Start(image, LineSegment{previous, q}, direction, range, polarity, found)) {
      Point centre;
      Geometry::CalcCenterPoint(previous, q, centre);
      points[k] = found;
      // The segment is in pixels and the found point in 1/256 pixel, so the quarter's centre is
      // scaled up before they are compared.
      offsets[k] = Geometry::CalcChebyshevOffset(found, Point{centre.x * 256, centre.y * 256});
      sum += offsets[k];
      ++k;
    }
    // Advances even after a miss, so that the next search covers its own quarter only.
    previous = q;
  }
  if (k < 2) return false;
  // Two points deviate equally from their mean, so an outlier can be told apart only with three or
  // more. Dropping one still leaves the two needed for a line.
  if (k > 2) {
    const std::int64_t mean = sum / static_cast<std::int64_t>(k);
    unsigned worst = 0;
    std::int64_t worstDeviation = -1;
    for (unsigned i = 0; i < k; ++i) {
      std::int64_t d = offsets[i] - mean;
      if (d < 0) d = -d;
      if (d > worstDeviation) {
        worstDeviation = d;
        worst = i;
      }
    }
    const std::int32_t larger = direction.x > direction.y ? direction.x : direction.y;
    const std::int64_t t = static_cast<std::int64_t>(static_cast<std::uint32_t>(larger) >> 4);
    if (worstDeviation > t) {
      // Closing the gap keeps the points in order along the segment, so the first and last entries
      // remain the widest pair.
      for (unsigned i = worst + 1; i < k; ++i) points[i - 1] = points[i];
      --k;
    }
  }
  LineSegment{points[0], points[k - 1]}.CalcLine(out);
  return true;
}

}  // namespace DEC2DZarn
