/*
 * Locates the outline of a symbol's data columns, working inward from one or both row-indicator
 * columns. The entry method first extends an indicator to the symbol's top and bottom edges, then
 * grows the data columns from it one neighbour at a time, and only after that settles the rows in
 * between. The border searches score 15 brightness samples along a segment against a bar pattern.
 * Points are in 1/256 pixel, and borders run from left to right. The methods are const yet write
 * to member work buffers, so overlapping calls on one object would disturb each other.
 */
#include "pdf417/pdf_outline.h"

#include "core/geometry.h"
#include "core/pixel_walk.h"
#include "pdf417/pdf_character.h"
#include "pdf_points.h"

namespace DEC2DZarn {

using pdfpoints::Centre;
using pdfpoints::MidSegment;

namespace {

Point Reflect(const Point& about, const Point& p) { return Point{2 * about.x - p.x, 2 * about.y - p.y}; }

Point Add(const Point& p, const Vector& v) { return Point{p.x + v.x, p.y + v.y}; }
Point Sub(const Point& p, const Vector& v) { return Point{p.x - v.x, p.y - v.y}; }
Vector Diff(const Point& p, const Point& q) { return Vector{p.x - q.x, p.y - q.y}; }
Vector Scaled(const Vector& v, int k) { return Vector{v.x * k, v.y * k}; }
// Integer division cuts toward zero, so a short vector can vanish. Callers test the result with
// IsZero unless its length is already bounded from below.
Vector Divided(const Vector& v, int k) { return Vector{v.x / k, v.y / k}; }
bool IsZero(const Vector& v) { return v.x == 0 && v.y == 0; }

// Pixels 1 … width-2 and 1 … height-2.
Rectangle Inner(const GrayImage& image) {
  return Rectangle{256, 256, (static_cast<std::int32_t>(image.width) - 2) * 256,
                   (static_cast<std::int32_t>(image.height) - 2) * 256};
}

bool Inside(const GrayImage& image, const Point& p) { return Geometry::IsIncluding(Inner(image), p); }
// Testing the two ends is enough: the rectangle is convex, so everything between them lies inside
// too.
bool Inside(const GrayImage& image, const LineSegment& s) { return Inside(image, s.start) && Inside(image, s.end); }

// Two equal points give no direction, so they fail before a line is computed.
bool Cross(const Point& a, const Point& b, const Line& with, Point& out) {
  if (a == b) return false;
  Line l{};
  Geometry::CalcLine(a, b, l);
  return Geometry::CalcCrossPoint(l, with, out);
}

// (a·p + b·q) / (a + b) per end point, rounded.
LineSegment Weighted(std::int64_t a, const LineSegment& p, std::int64_t b, const LineSegment& q) {
  LineSegment out{};
  pdfpoints::DividingPoint64(a, p.start, b, q.start, out.start);
  pdfpoints::DividingPoint64(a, p.end, b, q.end, out.end);
  return out;
}

unsigned Luminance(const GrayImage& image, const Point& p) { return GeometryEx::GetLuminance(image, p, 8); }

}  // namespace

// ---------------------------------------------------------------------------------------------
// Row borders

std::uint16_t CalcSymbolOutlineSubroutine::ScoreSamples(const Array<std::uint16_t, 15>& samples, bool negative,
                                                        bool isShort, std::uint16_t threshold,
                                                        unsigned pattern) const {
  std::uint16_t score = 0;
  score_->Start(samples, negative, isShort, threshold, pattern, score);
  return score;
}

// The threshold is the middle between the brightest and darkest level of this same segment, so the
// score follows local contrast rather than a level fixed for the image.
std::uint16_t CalcSymbolOutlineSubroutine::Score(const GrayImage& image, bool negative, bool isShort,
                                                 const LineSegment& s, unsigned pattern) const {
  Array<std::uint16_t, 15> samples{};
  std::uint16_t max = 0, min = 0;
  luminance_->Start(image, isShort, s, samples, max, min);
  return ScoreSamples(samples, negative, isShort, static_cast<std::uint16_t>((max + min) / 2), pattern);
}

// Both segments must score above 255 on their own patterns before the search starts; otherwise
// border is left as it was and the caller picks a fallback.
bool CalcSymbolOutlineSubroutine::CalcCharacterBorder(const GrayImage& image, bool negative, bool isShort,
                                                      const LineSegment& a, const LineSegment& b, unsigned pa,
                                                      unsigned pb, LineSegment& border) const {
  const std::uint16_t sa = Score(image, negative, isShort, a, pa);
  if (sa <= 255) return false;
  const std::uint16_t sb = Score(image, negative, isShort, b, pb);
  if (sb <= 255) return false;
  Bisect(image, negative, isShort, a, b, pa, pb, sa, sb, border);
  return true;
}

// Narrows the gap between a segment known to show pa and one known to show pb. With a at 0 and b
// at 1600, the middle 800 showing pa, 1200 showing pb and 1000 showing pa leave 1000 to 1200, and
// the border becomes 1100. Three halvings leave an eighth of the distance.
void CalcSymbolOutlineSubroutine::Bisect(const GrayImage& image, bool negative, bool isShort, const LineSegment& a,
                                         const LineSegment& b, unsigned pa, unsigned pb, std::uint16_t sa,
                                         std::uint16_t sb, LineSegment& border) const {
  LineSegment u = a, w = b;
  for (int step = 0; step < 3; ++step) {
    const LineSegment m = MidSegment(u, w);
    const std::uint16_t ma = Score(image, negative, isShort, m, pa);
    const std::uint16_t mb = Score(image, negative, isShort, m, pb);
    if (mb < ma) {
      // The winning pattern must also keep more than half the score it had at its own end. A
      // weaker win means the middle lies in the blurred transition, so the search stops with the
      // present interval.
      if (ma <= sa / 2) break;
      u = m;
    } else {
      // A tie tells nothing about the side, so it ends the search as well.
      if (ma == mb || mb <= sb / 2) break;
      w = m;
    }
  }
  border = MidSegment(u, w);
}

// Finds the borders between rows 1 and n - 2, closing in from both ends. Borders 0, 1, n - 1 and n
// must already be set, as CalcOuterSegments leaves them. For n = 5 the top walk finds border 2,
// the bottom walk border 3, and both meet at row 2.
void CalcSymbolOutlineSubroutine::CalcRowIndicatorInner(const GrayImage& image, bool negative,
                                                        RowIndicatorStack& stack) const {
  const int n = static_cast<int>(stack.Count());
  // With two or three rows the outer step has set all the borders already, so only the centre of
  // row 1 has to be taken from them.
  if (n < 4) {
    stack.SetRowCenterSegment(1);
    return;
  }
  const LineSegment& b0 = stack.borders[0];
  const LineSegment& bn = stack.borders[n];
  int t = 1, b = n - 2;
  bool topActive = true, bottomActive = true;
  auto centreOf = [&](int row) { return Centre(stack.entries[static_cast<unsigned>(row)].segment); };
  while (t < b) {
    if (topActive) {
      const Point prev = centreOf(t - 1);
      Point pt = centreOf(t), pn = centreOf(t + 1);
      const bool obsT = stack.observed[t] != 0, obsN = stack.observed[t + 1] != 0;
      // An unobserved row between two known centres is placed halfway between them.
      if (obsN && !obsT) pt = Centre(prev, pn);
      if (!obsN) {
        // With neither row observed, the centre is mirrored across the known border, and the next
        // one is mirrored across that. A previous centre at 100 and a border at 120 give 140 for
        // this row and 180 for the next.
        if (!obsT) pt = Reflect(Centre(stack.borders[t]), prev);
        pn = Reflect(pt, prev);
      }
      LineSegment st{}, sn{};
      // The guesses are turned into full segments fitted between the symbol's top and bottom
      // edges, so that they follow the slant of both.
      CalcDividingSegment(b0, bn, pt, st);
      CalcDividingSegment(b0, bn, pn, sn);
      if (CalcCharacterBorder(image, negative, false, sn, st, stack.entries[static_cast<unsigned>(t + 1)].pattern,
                              stack.entries[static_cast<unsigned>(t)].pattern, stack.borders[t + 1])) {
        stack.SetRowCenterSegment(static_cast<unsigned>(t));
        ++t;
      } else if (bottomActive) {
        // The first walk that fails stops for good and leaves the remaining rows to the other one,
        // which may arrive with better evidence from its side. At most one walk can be stopped
        // this way, so the loop still ends.
        topActive = false;
      } else {
        // The other walk has already stopped, so this one must advance without image evidence: the
        // border goes halfway between the two guesses, and the guess becomes the row's segment so
        // that the next turn can start from it.
        stack.borders[t + 1] = MidSegment(st, sn);
        stack.entries[static_cast<unsigned>(t)].segment = st;
        ++t;
      }
    }
    if (t < b && bottomActive) {
      // The same step mirrored: rows are taken upward, and the border sought is the upper one of
      // row b, which has index b.
      const Point prev = centreOf(b + 1);
      Point pb = centreOf(b), pn = centreOf(b - 1);
      const bool obsB = stack.observed[b] != 0, obsN = stack.observed[b - 1] != 0;
      if (obsN && !obsB) pb = Centre(prev, pn);
      if (!obsN) {
        if (!obsB) pb = Reflect(Centre(stack.borders[b + 1]), prev);
        pn = Reflect(pb, prev);
      }
      LineSegment sb{}, sn{};
      CalcDividingSegment(b0, bn, pb, sb);
      CalcDividingSegment(b0, bn, pn, sn);
      if (CalcCharacterBorder(image, negative, false, sn, sb, stack.entries[static_cast<unsigned>(b - 1)].pattern,
                              stack.entries[static_cast<unsigned>(b)].pattern, stack.borders[b])) {
        stack.SetRowCenterSegment(static_cast<unsigned>(b));
        --b;
      } else if (topActive) {
        bottomActive = false;
      } else {
        stack.borders[b] = MidSegment(sn, sb);
        stack.entries[static_cast<unsigned>(b)].segment = sb;
        --b;
      }
    }
  }
  // The walks have met at one row whose upper border came from the top walk and whose lower border
  // came from the bottom walk, or from the outer step where a walk never moved.
  stack.SetRowCenterSegment(static_cast<unsigned>(t));
}

// ---------------------------------------------------------------------------------------------
// Entry

bool CalcSymbolOutlineSubroutine::Start(const GrayImage& image, bool negative, const ColumnData* left,
                                        const ColumnData* right, const DecodeParameterForPDF& parameters,
                                        unsigned& ratio, bool& narrow, DataStackArray& array) const {
  narrow = false;
  ratio = 0;
  if (!enabled) return false;
  const unsigned columns = parameters.columns, rows = parameters.rows;
  if (columns < 2 || columns > DataStackArray::kCapacity || rows < 1 || rows > CommonCharacterStack::kMaxRows) {
    return false;
  }
  // All the stacks in use must be supplied by the caller; they are checked before anything is
  // written to the array.
  for (unsigned i = 0; i < columns; ++i) {
    if (array.stacks[i] == nullptr) return false;
  }
  const RowIndicatorStack* l = nullptr;
  const RowIndicatorStack* r = nullptr;
  if (left != nullptr) {
    left_.Initialize(false, parameters);
    if (CalcRowIndicatorOutline(image, negative, false, *left, left_)) l = &left_;
  }
  // Once the left indicator is good, the right one is optional and its failure merely leaves r
  // null. Without a good left indicator the right one has to succeed.
  if (l != nullptr) {
    if (right != nullptr) {
      right_.Initialize(true, parameters);
      if (CalcRowIndicatorOutline(image, negative, true, *right, right_)) r = &right_;
    }
  } else {
    if (right == nullptr) return false;
    right_.Initialize(true, parameters);
    if (!CalcRowIndicatorOutline(image, negative, true, *right, right_)) return false;
    r = &right_;
  }
  array.columns = columns;
  // CalcDataArrayOutline checks the column number against count, and the region search requires a
  // column to hold as many rows as its neighbour, so both must be set up before that call.
  array.count = columns;
  array.rows = rows;
  for (unsigned i = 0; i < columns; ++i) array.stacks[i]->Prepare(rows);

  // Row height in half modules.
  std::uint64_t h = 0, w = 0;
  // Heights of two sides and widths of two edges are summed, so the factor two cancels in the
  // quotient. A column is 17 modules or 34 half modules wide, and the two indicators add 68. For 2
  // columns, 10 rows, height 300 and width 680: h = 600 * 136 = 81600, w * rows = 13600, and the
  // ratio is 6, a row three modules high.
  if (l != nullptr && r != nullptr) {
    h = static_cast<std::uint64_t>(Geometry::CalcEuclideanDistance(l->borders[0].start, l->borders[rows].start)) +
        static_cast<std::uint64_t>(Geometry::CalcEuclideanDistance(r->borders[0].end, r->borders[rows].end));
    w = static_cast<std::uint64_t>(Geometry::CalcEuclideanDistance(l->borders[0].start, r->borders[0].end)) +
        static_cast<std::uint64_t>(Geometry::CalcEuclideanDistance(l->borders[rows].start, r->borders[rows].end));
    h *= 34u * columns + 68u;
  } else {
    // With one indicator only its own outline is measured, which is a single column of 34 half
    // modules.
    const RowIndicatorStack& one = l != nullptr ? *l : *r;
    h = static_cast<std::uint64_t>(Geometry::CalcEuclideanDistance(one.borders[0].start, one.borders[rows].start)) +
        static_cast<std::uint64_t>(Geometry::CalcEuclideanDistance(one.borders[0].end, one.borders[rows].end));
    w = static_cast<std::uint64_t>(Geometry::CalcEuclideanDistance(one.borders[0].start, one.borders[0].end)) +
        static_cast<std::uint64_t>(Geometry::CalcEuclideanDistance(one.borders[rows].start, one.borders[rows].end));
    h *= 34u;
  }
  if (w == 0) return false;
  ratio = static_cast<unsigned>(h / (w * rows));

  // The data columns need just the first and last borders of the indicators, so the rows inside
  // are worked out only after the outline has succeeded. CalcDataArrayInner comes last because l
  // and r point at the stacks that CalcRowIndicatorInner completes.
  if (!CalcDataArrayOutline(image, negative, l, r, columns, ratio, narrow, array)) return false;
  if (l != nullptr) CalcRowIndicatorInner(image, negative, left_);
  if (r != nullptr) CalcRowIndicatorInner(image, negative, right_);
  CalcDataArrayInner(l, r, columns, array);
  return true;
}

// ---------------------------------------------------------------------------------------------
// Row-indicator columns out to the symbol's edges

bool CalcSymbolOutlineSubroutine::CalcRowIndicatorOutline(const GrayImage& image, bool negative, bool right,
                                                          const ColumnData& column, RowIndicatorStack& stack) const {
  const unsigned count = column.Count();
  if (count < 1) return false;
  const int r0 = column[0].rowNumber, r1 = column[count - 1].rowNumber;
  if (r0 == r1) return false;
  const int rmin = r0 < r1 ? r0 : r1, rmax = r0 < r1 ? r1 : r0;
  if (rmin < 0 || rmax >= static_cast<int>(stack.Count())) return false;
  if (!SetIndicatorStackFromData(column, right, rmin, rmax, stack)) return false;
  if (!stack.observed[rmin] || !stack.observed[rmax]) return false;
  // Weight for guessing the neighbour of an end row by interpolation. With rows 2 and 6 seen, g =
  // 3 and (3 * row 2 + row 6) / 4 lands on row 3. If the end rows are adjacent, the neighbour is
  // itself observed and the weight goes unused.
  const std::int64_t g = rmax - rmin - 1;
  auto& e = stack.entries;
  const LineSegment guideTop = stack.observed[rmin + 1] ? e[static_cast<unsigned>(rmin + 1)].segment
                                                        : Weighted(g, e[static_cast<unsigned>(rmin)].segment, 1,
                                                                   e[static_cast<unsigned>(rmax)].segment);
  if (!CalcCharacterBorder(image, negative, false, e[static_cast<unsigned>(rmin)].segment, guideTop,
                           e[static_cast<unsigned>(rmin)].pattern, e[static_cast<unsigned>(rmin + 1)].pattern,
                           stack.borders[rmin + 1])) {
    // If the patterns do not score well enough, the border halfway between the row and its guide
    // is accepted, since the outward walk needs a starting border.
    stack.borders[rmin + 1] = MidSegment(e[static_cast<unsigned>(rmin)].segment, guideTop);
  }
  const LineSegment guideBottom = stack.observed[rmax - 1] ? e[static_cast<unsigned>(rmax - 1)].segment
                                                           : Weighted(g, e[static_cast<unsigned>(rmax)].segment, 1,
                                                                      e[static_cast<unsigned>(rmin)].segment);
  if (!CalcCharacterBorder(image, negative, false, e[static_cast<unsigned>(rmax)].segment, guideBottom,
                           e[static_cast<unsigned>(rmax)].pattern, e[static_cast<unsigned>(rmax - 1)].pattern,
                           stack.borders[rmax])) {
    stack.borders[rmax] = MidSegment(e[static_cast<unsigned>(rmax)].segment, guideBottom);
  }
  return CalcOuterSegments(image, negative, rmin, rmax, stack);
}

// Derives the mean step of one row separately for the left and right ends, so perspective or skew
// may make them differ. The steps point from rmax toward rmin and are negated for the downward
// walk.
bool CalcSymbolOutlineSubroutine::CalcOuterSegments(const GrayImage& image, bool negative, int rmin, int rmax,
                                                    RowIndicatorStack& stack) const {
  const LineSegment& a = stack.entries[static_cast<unsigned>(rmin)].segment;
  const LineSegment& b = stack.entries[static_cast<unsigned>(rmax)].segment;
  const int d = rmax - rmin;
  if (d <= 0) return false;
  const Vector ds = Divided(Diff(a.start, b.start), d);
  const Vector de = Divided(Diff(a.end, b.end), d);
  if (IsZero(ds) || IsZero(de)) return false;
  if (!CalcOuterSegments(image, negative, true, rmin, ds, de, stack)) return false;
  if (!CalcOuterSegments(image, negative, false, rmax, Vector{-ds.x, -ds.y}, Vector{-de.x, -de.y}, stack)) {
    return false;
  }
  const unsigned n = stack.Count();
  if (n >= 2) {
    // The borders next to the edges were found before both edges were known. They are now redrawn
    // through their own centres to fit between the two edges, and the centres of the outer rows
    // are recomputed from them.
    CalcDividingSegment(stack.borders[0], stack.borders[n], Centre(stack.borders[1]), stack.borders[1]);
    stack.SetRowCenterSegment(0);
    CalcDividingSegment(stack.borders[0], stack.borders[n], Centre(stack.borders[n - 1]), stack.borders[n - 1]);
    stack.SetRowCenterSegment(n - 1);
  }
  return true;
}

// Walks from an observed row to the first or last row, then on to the symbol's edge. At each turn
// b is the border on the inner side of row a, c the row's centre and p its pattern. If row is
// already the target, only the edge search runs.
bool CalcSymbolOutlineSubroutine::CalcOuterSegments(const GrayImage& image, bool negative, bool upward, int row,
                                                    const Vector& ds, const Vector& de,
                                                    RowIndicatorStack& stack) const {
  const int n = static_cast<int>(stack.Count());
  const int target = upward ? 0 : n - 1, s = upward ? -1 : 1;
  int a = row;
  LineSegment b = upward ? stack.borders[a + 1] : stack.borders[a];
  LineSegment c = stack.entries[static_cast<unsigned>(a)].segment;
  unsigned p = stack.entries[static_cast<unsigned>(a)].pattern;
  while (a != target) {
    LineSegment candidates[3];
    if (!CalcOuterSegmentArray(image, b, c, ds, de, candidates)) return false;
    const unsigned next = stack.entries[static_cast<unsigned>(a + s)].pattern;
    LineSegment border{}, nextRow{};
    if (!CalcOuterBorderSegment(image, negative, c, candidates, p, next, nextRow, border)) return false;
    // Border i lies above row i, so the border just crossed has index a going up and a + 1 going
    // down. Row a then has both borders, and its centre can be set.
    stack.borders[upward ? a : a + 1] = border;
    stack.SetRowCenterSegment(static_cast<unsigned>(a));
    c = nextRow;
    b = border;
    p = next;
    a += s;
  }
  LineSegment out{};
  // The symbol's edge must lie in the image: everything after samples along it.
  if (!CalcQuietBorder(image, negative, b, c, ds, de, p, out) || !Inside(image, out)) return false;
  stack.borders[upward ? 0 : n] = out;
  stack.SetRowCenterSegment(static_cast<unsigned>(target));
  return true;
}

bool CalcSymbolOutlineSubroutine::CalcOuterSegmentArray(const GrayImage& image, const LineSegment& border,
                                                        const LineSegment& row, const Vector& ds, const Vector& de,
                                                        LineSegment (&candidates)[3]) const {
  // First guess: the distance from border to row centre is half a row, so twice that distance
  // beyond the row reaches the next centre. Going up with the border at 120 and the row at 100
  // gives 3 * 100 - 2 * 120 = 60. The third guess uses the mean row step instead, and the second
  // lies between the two.
  candidates[0] = LineSegment{Point{3 * row.start.x - 2 * border.start.x, 3 * row.start.y - 2 * border.start.y},
                              Point{3 * row.end.x - 2 * border.end.x, 3 * row.end.y - 2 * border.end.y}};
  candidates[2] = LineSegment{Add(row.start, ds), Add(row.end, de)};
  candidates[1] = MidSegment(candidates[0], candidates[2]);
  for (const LineSegment& c : candidates) {
    if (!Inside(image, c)) return false;
  }
  return true;
}

bool CalcSymbolOutlineSubroutine::CalcOuterBorderSegment(const GrayImage& image, bool negative,
                                                         const LineSegment& row, const LineSegment (&candidates)[3],
                                                         unsigned pattern, unsigned nextPattern,
                                                         LineSegment& nextRow, LineSegment& border) const {
  const std::uint16_t sa = Score(image, negative, false, row, pattern);
  if (sa <= 255) return false;
  // Starting at 255 applies the usual minimum score to the candidates too. On equal scores the
  // earlier candidate stays, and nextRow is written only when one of them passes.
  std::uint16_t best = 255;
  for (const LineSegment& c : candidates) {
    const std::uint16_t score = Score(image, negative, false, c, nextPattern);
    if (score > best) {
      best = score;
      nextRow = c;
    }
  }
  if (best == 255) return false;
  Bisect(image, negative, false, row, nextRow, pattern, nextPattern, sa, best, border);
  return true;
}

// Works in two stages: first a segment wholly outside the symbol is found, then the edge is
// located between it and the outermost row. The dark flag carries the zone's brightness from the
// first stage to the second.
bool CalcSymbolOutlineSubroutine::CalcQuietBorder(const GrayImage& image, bool negative, const LineSegment& border,
                                                  const LineSegment& row, const Vector& ds, const Vector& de,
                                                  unsigned pattern, LineSegment& out) const {
  bool dark = false;
  LineSegment outer{};
  if (!CalcSymbolOuterSegment(image, negative, border, row, ds, de, pattern, dark, outer)) return false;
  return CalcSymbolBorderSegment(image, negative, dark, row, outer, pattern, out);
}

void CalcSymbolOutlineSubroutine::CalcSymbolEdgeLuminanceData(const GrayImage& image, bool negative,
                                                              const LineSegment& row, unsigned pattern,
                                                              std::uint16_t& mid,
                                                              Array<std::int32_t, 15>& offsets) const {
  Array<std::uint16_t, 15> samples{};
  std::uint16_t max = 0, min = 0;
  luminance_->Start(image, false, row, samples, max, min);
  mid = static_cast<std::uint16_t>((max + min) / 2);
  std::int32_t d = negative ? static_cast<std::int32_t>(min) - max : static_cast<std::int32_t>(max) - min;
  if (d > 32) d >>= 2;
  // Set pattern bits stand for spaces and are lowered; clear bits stand for bars and are raised.
  // In a non-negative image with levels 800 and 400, d is 100: the row itself becomes 700 and 500
  // and keeps its pattern, while a flat zone at 800 becomes 700 and 900, the inverse pattern.
  for (unsigned k = 0; k < 15; ++k) offsets[k] = ((pattern >> (15 - k)) & 1u) != 0 ? -d : d;
}

// Samples one probe beyond the row twice over, as read and with the offsets added. The shifted
// copy gets its own midpoint because the offsets move its extremes.
void CalcSymbolOutlineSubroutine::CalcSymbolOuterLuminanceData(const GrayImage& image, std::uint16_t rowMid,
                                                               const LineSegment& segment,
                                                               const Array<std::int32_t, 15>& offsets,
                                                               Array<std::uint16_t, 15>& raw,
                                                               Array<std::uint16_t, 15>& shifted,
                                                               std::uint16_t& rawMid, std::uint16_t& shiftedMid,
                                                               bool& dark) const {
  std::uint16_t max = 0, min = 0;
  luminance_->Start(image, false, segment, raw, max, min);
  rawMid = static_cast<std::uint16_t>((max + min) / 2);
  std::int32_t smax = 0, smin = 1023;
  unsigned below = 0;
  for (unsigned k = 0; k < 15; ++k) {
    std::int32_t t = static_cast<std::int32_t>(raw[k]) + offsets[k];
    if (t < 1) t = 0;
    shifted[k] = static_cast<std::uint16_t>(t > 0xFFFF ? 0xFFFF : t);
    if (t > smax) smax = t;
    if (t < smin) smin = t;
    // The comparison uses the row's midpoint, not the probe's own, because a flat zone has no
    // contrast to judge itself by. Eight of the 15 samples make a majority.
    if (raw[k] < rowMid) ++below;
  }
  shiftedMid = static_cast<std::uint16_t>((smax + smin) / 2);
  dark = below >= 8;
}

// Steps outward from the last row until the samples no longer carry its pattern. The test compares
// the raw samples against the pattern with the shifted samples against its inverse; the inverse
// wins once the offsets outweigh what the image shows.
bool CalcSymbolOutlineSubroutine::CalcSymbolOuterSegment(const GrayImage& image, bool negative,
                                                         const LineSegment& border, const LineSegment& row,
                                                         const Vector& ds, const Vector& de, unsigned pattern,
                                                         bool& dark, LineSegment& out) const {
  std::uint16_t rowMid = 0;
  Array<std::int32_t, 15> offsets{};
  CalcSymbolEdgeLuminanceData(image, negative, row, pattern, rowMid, offsets);
  const unsigned inverse = ~pattern & 0xFFFFu;
  // Half a row plus a whole row, so a third of it is half a row. With a row height of 1024 it is
  // 1536 and the step 512. With a height of 512 it is 768, which falls short of 769, so it is
  // doubled and the step becomes 512 again, here a full row.
  Vector d1{row.start.x - border.start.x + ds.x, row.start.y - border.start.y + ds.y};
  Vector d2{row.end.x - border.end.x + de.x, row.end.y - border.end.y + de.y};
  // At least three pixels a step; a vanishing row step finds no quiet zone.
  for (int k = 0; Geometry::CalcChebyshevDistance(d1) < 769 || Geometry::CalcChebyshevDistance(d2) < 769; ++k) {
    if (k == 16 || IsZero(d1) || IsZero(d2)) return false;
    d1 = Scaled(d1, 2);
    d2 = Scaled(d2, 2);
  }
  d1 = Divided(d1, 3);
  d2 = Divided(d2, 3);
  LineSegment s{Add(row.start, d1), Add(row.end, d2)};
  // Ten probes bound the search. Leaving the image before a quiet zone is found counts as failure,
  // and dark keeps the value of the last probe.
  for (int step = 0; step < 10; ++step) {
    if (!Inside(image, s)) return false;
    Array<std::uint16_t, 15> raw{}, shifted{};
    std::uint16_t rawMid = 0, shiftedMid = 0;
    CalcSymbolOuterLuminanceData(image, rowMid, s, offsets, raw, shifted, rawMid, shiftedMid, dark);
    const std::uint16_t a = ScoreSamples(raw, negative, false, rawMid, pattern);
    const std::uint16_t b = ScoreSamples(shifted, negative, false, shiftedMid, inverse);
    if (a < b) {
      out = s;
      return true;
    }
    s = LineSegment{Add(s.start, d1), Add(s.end, d2)};
  }
  return false;
}

bool CalcSymbolOutlineSubroutine::CalcSymbolBorderSegment(const GrayImage& image, bool negative, bool dark,
                                                          const LineSegment& row, const LineSegment& outer,
                                                          unsigned pattern, LineSegment& out) const {
  // A 34th of the row's length is half a module. Shifting both segments by it puts division point
  // i of 17 on the centre of module i instead of on its boundary.
  const Vector h = Divided(Diff(row.end, row.start), 34);
  if (IsZero(h)) return false;
  const LineSegment cs{Add(row.start, h), Add(row.end, h)};
  const LineSegment os{Add(outer.start, h), Add(outer.end, h)};
  if (!Inside(image, cs) || !Inside(image, os)) return false;
  unsigned found = 0;
  for (int i = 0; i <= 17; ++i) {
    // Positions 0 and 17 are taken as bars, 0 being the pattern's first module and 17 the one just
    // past its end.
    const bool space = i > 0 && i < 17 && ((pattern >> (16 - i)) & 1u) != 0;
    // Spaces show no edge against a light zone, so they are tried only when the zone is dark. Bars
    // are tried in both cases, and the contrast test below drops those that do not stand out.
    if (space && !dark) continue;
    const bool polarity = space ? negative : !negative;
    Point pc{}, po{};
    Geometry::CalcDividingPoint(17 - i, cs.start, i, cs.end, pc);
    Geometry::CalcDividingPoint(17 - i, os.start, i, os.end, po);
    const std::int32_t lo = static_cast<std::int32_t>(Luminance(image, po));
    const std::int32_t lc = static_cast<std::int32_t>(Luminance(image, pc));
    // polarity true expects the outer point to be the lighter one. A difference of 32 or less in
    // the expected direction is ignored, so that noise does not pull the fitted line.
    if ((polarity ? lo - lc : lc - lo) <= 32) continue;
    Point edge{};
    if (point_.Start(image, po, pc, polarity, 8, edge) && found < 18) edgePoints_[found++] = edge;
  }
  // A line needs two points. Its crossings with the lines from the row's ends to the outer
  // segment's ends give the edge the same side limits as the column.
  if (found < 2) return false;
  ArrayIterator<Point> it = ArrayIterator<Point>::Forward(edgePoints_, edgePoints_ + found - 1);
  Line edge{};
  Geometry::CalcLine(it, edge, -1);
  return Cross(row.start, outer.start, edge, out.start) && Cross(row.end, outer.end, edge, out.end);
}

// ---------------------------------------------------------------------------------------------
// Data column regions

bool CalcSymbolOutlineSubroutine::CalcDataArrayOutline(const GrayImage& image, bool negative,
                                                       const CommonCharacterStack* left,
                                                       const CommonCharacterStack* right, unsigned columns,
                                                       unsigned ratio, bool& narrow, DataStackArray& array) const {
  narrow = false;
  if (columns == 0 || columns > array.count) return false;
  // The last column needs no search when both neighbours are known: its corners are theirs.
  auto between = [&](const CommonCharacterStack& l, const CommonCharacterStack& r, DataCharacterStack& s) {
    const unsigned n = s.Count();
    s.borders[0] = LineSegment{l.borders[0].end, r.borders[0].start};
    s.borders[n] = LineSegment{l.borders[n].end, r.borders[n].start};
    s.SetVerticalData();
    narrow = narrow || s.narrow;
  };
  int lo = 0, hi = static_cast<int>(columns) - 1;
  const CommonCharacterStack* ln = left;
  const CommonCharacterStack* rn = right;
  if (ln == nullptr && rn == nullptr) return false;
  while (lo <= hi) {
    if (lo == hi && ln != nullptr && rn != nullptr) {
      between(*ln, *rn, *array.stacks[lo]);
      return true;
    }
    if (ln != nullptr) {
      DataCharacterStack& s = *array.stacks[lo];
      if (!region_.Start(image, *ln, negative, false, ratio, s)) return false;
      narrow = narrow || s.narrow;
      // The column just found becomes the neighbour for the next one, so an error here is carried
      // onward and a failure ends the whole walk.
      ln = &s;
      ++lo;
    }
    if (lo > hi) break;
    // A single column is left and both sides are known, so control returns to the top of the loop,
    // where it is closed between its neighbours.
    if (lo == hi && ln != nullptr && rn != nullptr) continue;
    if (rn != nullptr) {
      DataCharacterStack& s = *array.stacks[hi];
      if (!region_.Start(image, *rn, negative, true, ratio, s)) return false;
      narrow = narrow || s.narrow;
      rn = &s;
      --hi;
    }
  }
  return true;
}

bool CalcDataRegionSubroutine::Start(const GrayImage& image, const CommonCharacterStack& neighbour, bool negative,
                                     bool before, unsigned ratio, DataCharacterStack& column) const {
  const unsigned rows = neighbour.Count();
  if (rows == 0 || column.Count() != rows) return false;
  // Corners go round from top left to top right, bottom right and bottom left. The results below
  // are unpacked in the same order.
  const Region region{{neighbour.borders[0].start, neighbour.borders[0].end, neighbour.borders[rows].end,
                       neighbour.borders[rows].start}};
  Region out{};
  if (!Start(image, region, rows, negative, before, ratio, out)) return false;
  for (const Point& p : out.corner) {
    if (!Inside(image, p)) return false;
  }
  column.borders[0] = LineSegment{out.corner[0], out.corner[1]};
  column.borders[rows] = LineSegment{out.corner[3], out.corner[2]};
  column.SetVerticalData();
  return true;
}

// Finds the column beside region r, on its left when before is set and otherwise on its right. The
// far side is predicted, refined on the image, and then the top and bottom edges are corrected
// near it. out may already be written when a later step fails.
bool CalcDataRegionSubroutine::Start(const GrayImage& image, const Region& r, unsigned rows, bool negative,
                                     bool before, unsigned ratio, Region& out) const {
  lastFarEdge_ = FarEdge::kNone;
  if (rows == 0) return false;
  const Point& r0 = r.corner[0];
  const Point& r1 = r.corner[1];
  const Point& r2 = r.corner[2];
  const Point& r3 = r.corner[3];
  if (r0 == r3 || r1 == r2 || r0 == r1 || r3 == r2) return false;
  Line sharedSide{}, farSide{};
  Geometry::CalcLine(before ? r0 : r1, before ? r3 : r2, sharedSide);
  Geometry::CalcLine(before ? r1 : r0, before ? r2 : r3, farSide);
  Line f{};
  // Extrapolates one column width past the shared side. With the neighbour's far side at 100 and
  // the shared side at 270, the prediction is 2 * 270 - 100 = 440.
  if (!Geometry::CalcCenterLine(-1, farSide, 2, sharedSide, f)) return false;
  Line t{}, u{};
  Geometry::CalcLine(r0, r1, t);
  Geometry::CalcLine(r3, r2, u);
  Point a{}, b{};
  if (!Geometry::CalcCrossPoint(t, f, a) || !Geometry::CalcCrossPoint(u, f, b)) return false;
  if (!Inside(image, a) || !Inside(image, b)) return false;

  if (rows > 8) {
    const LineSegment pixels{Point{a.x / 256, a.y / 256}, Point{b.x / 256, b.y / 256}};
    const Vector v = Diff(r1, r0);
    const std::int32_t length = Geometry::CalcChebyshevDistance(v);
    // Half the column's width in pixels, with a floor of 5: a length of 10240 is 40 pixels and
    // gives 20. The floor meets the formula at 2560, where both give 5.
    const unsigned range = length < 2560 ? 5u : static_cast<unsigned>(length / 512);
    if (!fine_.Start(image, pixels, v, !negative, range, f)) return false;
    lastFarEdge_ = FarEdge::kFine;
  } else {
    Point c12{}, c03{};
    Geometry::CalcCenterPoint(r1, r2, c12);
    Geometry::CalcCenterPoint(r0, r3, c03);
    const Vector h = Divided(Diff(c12, c03), 34);
    if (IsZero(h)) return false;
    const Vector minus{-h.x, -h.y};
    // A character begins with a bar and ends with a space, so the dark side of a column boundary
    // is on the right, whichever side the new column lies on. A negative image swaps the two
    // directions.
    if (!CalcLowSymbolEdgeLine(image, rows, LineSegment{a, b}, negative ? minus : h, negative ? h : minus, f)) {
      return false;
    }
    lastFarEdge_ = FarEdge::kLowSymbol;
  }
  Point farTop{}, farBottom{};
  if (!Geometry::CalcCrossPoint(t, f, farTop) || !Geometry::CalcCrossPoint(u, f, farBottom)) return false;
  if (!Inside(image, farTop) || !Inside(image, farBottom)) return false;
  const Point& sharedTop = before ? r0 : r1;
  const Point& sharedBottom = before ? r3 : r2;
  // Captures farTop and farBottom by reference and is run again after both have been moved, so
  // that out receives the corrected corners.
  auto assign = [&]() {
    out = before ? Region{{farTop, sharedTop, sharedBottom, farBottom}}
                 : Region{{sharedTop, farTop, farBottom, sharedBottom}};
  };
  assign();

  // The top and bottom edges aimed again near the far side.
  Point c12{}, c03{};
  Geometry::CalcCenterPoint(out.corner[1], out.corner[2], c12);
  Geometry::CalcCenterPoint(out.corner[0], out.corner[3], c03);
  const Vector h = Divided(Diff(c12, c03), 34);
  if (IsZero(h)) return false;
  const Vector h2{-h.x, -h.y};
  // The probing step is a fraction of a row: the whole row when it is about half a module high,
  // half of it at two half modules, and a third from three upward. This keeps the samples close to
  // the edge for tall rows.
  const int k = ratio <= 1 ? 1 : ratio == 2 ? 2 : 3;
  const Vector step = Divided(Diff(farTop, farBottom), static_cast<int>(rows) * k);
  if (IsZero(step)) return false;
  const Vector back{-step.x, -step.y};
  Point d{};
  // Probing starts one step above the predicted corner and runs down across it, half a module to
  // either side of the far edge. The edge point found re-aims the top edge from the shared corner,
  // and its crossing with f is the new corner. The bottom is treated the same way, running upward.
  if (!CalcColumnEdgePoint(image, Add(Add(farTop, step), h), Add(Add(farTop, step), h2), back, d)) return false;
  if (!Cross(sharedTop, d, f, farTop) || !Inside(image, farTop)) return false;
  if (!CalcColumnEdgePoint(image, Add(Sub(farBottom, step), h), Add(Sub(farBottom, step), h2), step, d)) return false;
  if (!Cross(sharedBottom, d, f, farBottom)) return false;
  assign();
  return true;
}

// Samples three points along each of two parallel tracks and refines the edge on the pair with the
// strongest change. Two tracks are used because a bar and a space lie on either side of a column
// boundary, and only one of them may contrast with the zone outside.
bool CalcDataRegionSubroutine::CalcColumnEdgePoint(const GrayImage& image, const Point& p, const Point& q,
                                                   const Vector& step, Point& out) const {
  Point pk[3], qk[3];
  std::int32_t lp[3], lq[3];
  for (int k = 0; k < 3; ++k) {
    pk[k] = Add(p, Scaled(step, k));
    qk[k] = Add(q, Scaled(step, k));
    if (!Inside(image, pk[k]) || !Inside(image, qk[k])) return false;
    lp[k] = static_cast<std::int32_t>(Luminance(image, pk[k]));
    lq[k] = static_cast<std::int32_t>(Luminance(image, qk[k]));
  }
  // The third difference spans both steps and catches a blurred edge. Levels 800, 600, 400 give
  // 200, 200, 400 and choose the wide pair; 800, 400, 400 give 400, 0, 400 and keep the first,
  // because a tie does not replace it.
  const std::int32_t dp[3] = {lp[0] - lp[1], lp[1] - lp[2], lp[0] - lp[1] + lp[1] - lp[2]};
  const std::int32_t dq[3] = {lq[0] - lq[1], lq[1] - lq[2], lq[0] - lq[1] + lq[1] - lq[2]};
  const int first[3] = {0, 1, 0}, second[3] = {1, 2, 2};
  std::int32_t best = 32;
  int pair = -1;
  bool onP = true;
  for (int j = 0; j < 3; ++j) {
    // The first track gets half of the other's change added. Changes of 100 and 40 score 120
    // against 40 and choose it; 20 and 60 score 30 + 20 = 50 against 60 and choose the second.
    // Nothing at 32 or below counts.
    const std::int32_t sp = (dp[j] < 0 ? -dp[j] : dp[j]) + (dq[j] < 0 ? -dq[j] : dq[j]) / 2;
    const std::int32_t sq = dq[j] < 0 ? -dq[j] : dq[j];
    if (sp > best || sq > best) {
      best = sp > sq ? sp : sq;
      pair = j;
      onP = sp >= sq;
    }
  }
  if (pair < 0) return false;
  const Point* line = onP ? pk : qk;
  const std::int32_t difference = onP ? dp[pair] : dq[pair];
  return point_.Start(image, line[first[pair]], line[second[pair]], difference > 0, 8, out);
}

// Fits the far side of a symbol with few rows from one edge point per row. The limit on rows also
// protects the fixed points array.
bool CalcDataRegionSubroutine::CalcLowSymbolEdgeLine(const GrayImage& image, unsigned rows, const LineSegment& s,
                                                     const Vector& toward, const Vector& away, Line& line) const {
  if (rows == 0 || rows > CommonCharacterStack::kMaxRows) return false;
  Point points[CommonCharacterStack::kMaxRows];
  unsigned found = 0;
  for (unsigned i = 0; i < rows; ++i) {
    Point c{};
    // Odd weights hit the middle of each row, away from the row borders where two patterns mix:
    // for 3 rows they are 5:1, 3:3 and 1:5.
    Geometry::CalcDividingPoint(static_cast<int>(2 * rows - 1 - 2 * i), s.start, static_cast<int>(2 * i + 1), s.end, c);
    if (!Inside(image, c)) return false;
    const std::int32_t level = static_cast<std::int32_t>(Luminance(image, c));
    // From the predicted point one walk goes toward the bar while levels keep falling, and another
    // toward the space while they keep rising. At three half modules each, a prediction off by
    // about a module can still be caught. Reaching the image margin only ends a walk.
    Point pd = c, pl = c;
    std::int32_t darkest = level, lightest = level;
    bool moved = false;
    for (int k = 0; k < 3; ++k) {
      const Point next = Add(pd, toward);
      if (!Inside(image, next)) break;
      const std::int32_t l = static_cast<std::int32_t>(Luminance(image, next));
      if (l >= darkest) break;
      darkest = l;
      pd = next;
      moved = true;
    }
    for (int k = 0; k < 3; ++k) {
      const Point next = Add(pl, away);
      if (!Inside(image, next)) break;
      const std::int32_t l = static_cast<std::int32_t>(Luminance(image, next));
      if (l <= lightest) break;
      lightest = l;
      pl = next;
      moved = true;
    }
    // No darker point on one side and no lighter one on the other means no visible edge here, so
    // the row adds nothing. The fit below works as long as two rows remain.
    if (!moved) continue;
    Point edge{};
    if (point_.Start(image, pl, pd, true, 8, edge)) points[found++] = edge;
  }
  if (found < 2) return false;
  ArrayIterator<Point> it = ArrayIterator<Point>::Forward(points, points + found - 1);
  Geometry::CalcLine(it, line, -1);
  return true;
}

}  // namespace DEC2DZarn
