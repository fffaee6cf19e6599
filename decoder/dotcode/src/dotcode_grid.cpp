/*
 * Builds a grid of two crossing families of line segments through the dot centres and lets it be
 * grown or cut back at its borders. Family 1 runs along step 1 and family 2 along step 0, and each
 * is kept ending on the outermost segments of the other. Start makes the first grid: it groups
 * sorted centres into lines, fills gaps with evenly spaced segments and finds which crossings are
 * blank. Later growth puts provisional segments outside the range first to last, which are then
 * either fixed by a measured line or dropped. Any change at the front of one family shifts its
 * indices, so the index range and parity must change with it.
 */
#include "core/geometry.h"
#include "dotcode/dotcode_decoder.h"

namespace DEC2DZarn {

namespace {
Point At(const DotCenter& c) { return Point{c.x, c.y}; }
Point Plus(const Point& p, const Vector& v) { return Point{p.x + v.x, p.y + v.y}; }
Vector Half(const Vector& v) { return Vector{v.x / 2, v.y / 2}; }
void LineOf(const LineSegment& s, Line& l) { Geometry::CalcLine(s.start, s.end, l); }
bool Cross(const Line& a, const Line& b, Point& p) { return Geometry::CalcCrossPoint(a, b, p); }
// Selects the axis across a family: x for family 1, y for family 2.
std::int64_t Coord(const Point& p, bool x) { return x ? p.x : p.y; }
bool InBox(const Point& x, const Vector& minHalf, const Vector& maxHalf, const Point& p) {
  return p.x >= x.x + minHalf.x && p.x <= x.x + maxHalf.x && p.y >= x.y + minHalf.y && p.y <= x.y + maxHalf.y;
}
// x of a line at y (divides by a), y at x (divides by b); false where the divisor is 0.
bool XAt(const Line& l, std::int32_t y, std::int64_t& x) {
  if (l.a == 0) return false;
  x = Geometry::Abscissa(l, y);
  return true;
}
bool YAt(const Line& l, std::int32_t x, std::int64_t& y) {
  if (l.b == 0) return false;
  y = Geometry::Ordinate(l, x);
  return true;
}
}  // namespace

// ---- The grid.

void DataDotGrid::Clear() {
  family1.Clear();
  family2.Clear();
  parity = false;
  first1 = first2 = last1 = last2 = 0;
}

// Lists the corners from the start of the first family 1 segment, through the last segment, to the
// end of the first. Family 1 must not be empty.
Region DataDotGrid::Outline() const {
  const LineSegment& f = *family1.first;
  const LineSegment& l = *family1.top;
  return Region{{f.start, l.start, l.end, f.end}};
}

// An index past the end appends. segment must not refer to an element of s, as the shift could
// overwrite it before the final copy.
bool DataDotGrid::Insert(StackInterface<LineSegment>& s, unsigned index, const LineSegment& segment) {
  if (s.Count() >= s.Capacity()) return false;
  const unsigned n = s.Count();
  if (index > n) index = n;
  s.Push(segment);
  for (unsigned i = n; i > index; --i) s.first[i] = s.first[i - 1];
  s.first[index] = segment;
  return true;
}

// An index out of range is ignored, which also covers an empty stack.
void DataDotGrid::Delete(StackInterface<LineSegment>& s, unsigned index) {
  if (index >= s.Count()) return;
  for (unsigned i = index; i + 1 < s.Count(); ++i) s.first[i] = s.first[i + 1];
  s.Pop();
}

// Border crossings are read from the stored ends of the other family, and only inner ones are
// computed. This relies on both families ending on each other's outermost segments.
bool DataDotGrid::CalcPoint(unsigned i, unsigned j, Point& p) const {
  const unsigned n1 = family1.Count(), n2 = family2.Count();
  if (i >= n1 || j >= n2) return false;
  if (i == 0) {
    p = family2.first[j].start;
  } else if (i == n1 - 1) {
    p = family2.first[j].end;
  } else if (j == 0) {
    p = family1.first[i].start;
  } else if (j == n2 - 1) {
    p = family1.first[i].end;
  } else {
    Line a{}, b{};
    LineOf(family1.first[i], a);
    LineOf(family2.first[j], b);
    return Cross(a, b, p);
  }
  return true;
}

// Takes the corners in the order used by Outline. The four outer segments are set first, because
// the loop below cuts the inner segments of each family at the outer segments of the other. On
// failure some segments may already have changed.
bool DataDotGrid::ResetOutline(const Region& r) {
  if (family1.Count() < 2 || family2.Count() < 2) return false;
  family1.first[0] = LineSegment{r.corner[0], r.corner[3]};
  *family1.top = LineSegment{r.corner[1], r.corner[2]};
  family2.first[0] = LineSegment{r.corner[0], r.corner[1]};
  *family2.top = LineSegment{r.corner[3], r.corner[2]};
  for (int pass = 0; pass < 2; ++pass) {
    StackInterface<LineSegment>& a = pass == 0 ? family1 : family2;
    const StackInterface<LineSegment>& b = pass == 0 ? family2 : family1;
    Line front{}, back{};
    LineOf(b.first[0], front);
    LineOf(*b.top, back);
    for (unsigned i = 1; i + 1 < a.Count(); ++i) {
      Line l{};
      LineOf(a.first[i], l);
      LineSegment s{};
      if (!Cross(l, front, s.start) || !Cross(l, back, s.end)) return false;
      a.first[i] = s;
    }
  }
  return true;
}

// Moves one end of every segment in b onto line n, and returns in segment the stretch of n between
// the first and last of them. The method is const, but b is changed.
bool DataDotGrid::ExpandCrossSegmentStack(const Line& n, bool end, StackInterface<LineSegment>& b,
                                          LineSegment& segment) const {
  for (LineSegment* s = b.first; s <= b.top; ++s) {
    Line l{};
    LineOf(*s, l);
    Point x{};
    if (!Cross(l, n, x)) return false;
    (end ? s->end : s->start) = x;
  }
  if (b.Count() == 0) return false;
  segment = end ? LineSegment{b.first->end, b.top->end} : LineSegment{b.first->start, b.top->start};
  return true;
}

// Adds a guessed segment beyond the outermost one, spaced like the last two. It needs at least two
// segments and room for one more.
bool DataDotGrid::PushTempOuterSegment(const GrayImage& image, bool end, StackInterface<LineSegment>& a,
                                       StackInterface<LineSegment>& b) {
  if (a.Count() >= kSegments || a.Count() < 2) return false;
  const LineSegment& s1 = end ? *a.top : a.first[0];
  const LineSegment& s2 = end ? *(a.top - 1) : a.first[1];
  // Both ends are measured, since the segments may converge towards one side, and a guess from
  // segments too close together would be closer still.
  if (static_cast<unsigned>(Geometry::CalcChebyshevDistance(s2.start, s1.start)) < minSpacing ||
      static_cast<unsigned>(Geometry::CalcChebyshevDistance(s2.end, s1.end)) < minSpacing) {
    return false;
  }
  Line l1{}, l2{}, n{};
  LineOf(s2, l2);
  LineOf(s1, l1);
  // Weights of -1 and 2 continue the spacing outward: with the inner line at 700 and the outer at
  // 1000, the new one lies at 1300.
  if (!Geometry::CalcDividingLine(-1, l2, 2, l1, n)) return false;
  LineSegment segment{};
  if (!ExpandCrossSegmentStack(n, end, b, segment)) return false;
  // These are the same limits that InImage applies to a point.
  const Rectangle frame{256, 256, (static_cast<std::int32_t>(image.width) - 2) * 256,
                        (static_cast<std::int32_t>(image.height) - 2) * 256};
  if (!Geometry::IsIncluding(frame, segment)) return false;
  return end ? a.Push(segment) : Insert(a, 0, segment);
}

// Success leaves first and last on the same segments as before, so the new one lies outside their
// range and counts as provisional.
bool DataDotGrid::PushTempOuterSegment(const GrayImage& image, bool end, bool first) {
  if (!PushTempOuterSegment(image, end, first ? family1 : family2, first ? family2 : family1)) return false;
  if (!end) {
    if (first) {
      ++first1;
      ++last1;
    } else {
      ++first2;
      ++last2;
    }
    // A new front segment raises every index of its family by one, which swaps odd and even
    // crossings. Adding at the end moves no index.
    parity = !parity;
  }
  return true;
}

// Puts the second outermost segment midway between the third and the measured line k, as its old
// place was only extrapolated. The ends are cut at the outer segments of b.
bool DataDotGrid::CorrectSecondOuterSegment(const StackInterface<LineSegment>& b, const Line& k, bool end,
                                            StackInterface<LineSegment>& a) {
  if (a.Count() < 3) return false;
  const unsigned two = end ? a.Count() - 3 : 2;
  const unsigned one = end ? a.Count() - 2 : 1;
  Line l{}, m{}, front{}, back{};
  LineOf(a.first[two], l);
  if (!Geometry::CalcCenterLine(l, k, m)) return false;
  LineOf(b.first[0], front);
  LineOf(*b.top, back);
  LineSegment s{};
  if (!Cross(m, front, s.start) || !Cross(m, back, s.end)) return false;
  a.first[one] = s;
  return true;
}

// Replaces the outermost provisional segment with a measured line and extends the range to it,
// which makes the provisional segments on that side permanent.
bool DataDotGrid::PushOuterSegment(const Line& line, bool end, bool first) {
  StackInterface<LineSegment>& a = first ? family1 : family2;
  StackInterface<LineSegment>& b = first ? family2 : family1;
  unsigned& aFirst = first ? first1 : first2;
  unsigned& aLast = first ? last1 : last2;
  // The number of provisional segments on this side. With 12 segments and last at 9 there are two,
  // and then the one between the measured line and segment 9 has to be corrected as well.
  const unsigned count = end ? a.Count() - 1 - aLast : aFirst;
  LineSegment segment{};
  if (!ExpandCrossSegmentStack(line, end, b, segment)) return false;
  (end ? *a.top : a.first[0]) = segment;
  if (count > 1 && !CorrectSecondOuterSegment(b, line, end, a)) return false;
  if (end) {
    aLast = a.Count() - 1;
  } else {
    aFirst = 0;
  }
  return true;
}

// Gives count neighbours of segment j the same direction and length as j, keeping their opposite
// ends in place. step is -1 or +1 and says on which side they lie.
void DataDotGrid::CorrectCrossTempSegments(bool end, unsigned count, unsigned j, int step,
                                           StackInterface<LineSegment>& s) {
  const LineSegment& g = s.first[j];
  const Vector v = end ? Vector{g.end.x - g.start.x, g.end.y - g.start.y} : Vector{g.start.x - g.end.x, g.start.y - g.end.y};
  for (unsigned m = 1; m <= count; ++m) {
    const long index = static_cast<long>(j) + static_cast<long>(m) * step;
    if (index < 0 || index >= static_cast<long>(s.Count())) return;
    LineSegment& t = s.first[index];
    if (end) {
      t.end = Plus(t.start, v);
    } else {
      t.start = Plus(t.end, v);
    }
  }
}

// Sets the end of crossing segment j to the measured point c. When j is the first or last
// permanent segment, the provisional ones beyond it have no measurement of their own and follow
// it.
void DataDotGrid::CorrectCrossSegment(const Point& c, bool end, bool first, unsigned j) {
  StackInterface<LineSegment>& b = first ? family2 : family1;
  const unsigned bFirst = first ? first2 : first1;
  const unsigned bLast = first ? last2 : last1;
  if (j >= b.Count()) return;
  (end ? b.first[j].end : b.first[j].start) = c;
  if (j == bFirst && j != bLast) {
    if (j > 0) CorrectCrossTempSegments(end, j, j, -1, b);
  } else if (j == bLast && j + 1 < b.Count()) {
    CorrectCrossTempSegments(end, b.Count() - 1 - j, j, +1, b);
  }
}

// Undoes provisional growth of one family: everything outside first to last goes. Both indices and
// the parity follow each removal at the front, so that they still describe the same crossings.
bool DataDotGrid::DropOuterSegments(bool first) {
  StackInterface<LineSegment>& a = first ? family1 : family2;
  StackInterface<LineSegment>& b = first ? family2 : family1;
  unsigned& f = first ? first1 : first2;
  unsigned& l = first ? last1 : last2;
  if (a.Count() < 2) return false;
  while (a.Count() > l + 1) a.Pop();
  while (f > 0) {
    Delete(a, 0);
    --f;
    --l;
    parity = !parity;
  }
  // The crossing family ends on the outermost segments again.
  for (int side = 0; side < 2; ++side) {
    const bool end = side == 1;
    // The crossing segments had been stretched to the removed ones, so they are cut at the
    // remaining outer lines, and these take their ends from the new cuts.
    LineSegment& outer = end ? *a.top : a.first[0];
    Line line{};
    LineOf(outer, line);
    LineSegment cut{};
    if (!ExpandCrossSegmentStack(line, end, b, cut)) return false;
    outer = cut;
  }
  return true;
}

// Takes one segment off all four sides. Parity stays, since losing a front segment in both
// families lowers the index sum of a crossing by two. The indices fit when each side has one
// provisional segment: first 1 and last 8 of 10 segments become 0 and 7 of 8.
void DataDotGrid::DeleteOuterSegment() {
  StackInterface<LineSegment>* families[2] = {&family1, &family2};
  for (StackInterface<LineSegment>* s : families) {
    if (s->Count() > 0) s->Pop();
    Delete(*s, 0);
  }
  unsigned* indices[4] = {&first1, &first2, &last1, &last2};
  for (unsigned* index : indices) {
    if (*index > 0) --*index;
  }
}

// ---- The first grid from the dot centres.

bool CalcFirstDataDotGridSubroutine::CalcTempEdgeLineArray(const StackInterface<DotCenter>& centres, const Vector& s1,
                                                           const Vector& s0, Line* lines) const {
  const Point p0 = At(*centres.first);
  Geometry::CalcLine(p0, Plus(p0, s1), lines[0]);
  lines[2] = lines[0];
  Geometry::CalcLine(p0, Plus(p0, s0), lines[1]);
  lines[3] = lines[1];
  for (const DotCenter* c = centres.first + 1; c <= centres.top; ++c) {
    const Point p = At(*c);
    std::int64_t v = 0;
    if (!YAt(lines[1], p.x, v)) return false;
    if (p.y < v) lines[1].MoveTo(p);
    if (!YAt(lines[3], p.x, v)) return false;
    if (p.y > v) lines[3].MoveTo(p);
    if (!XAt(lines[0], p.y, v)) return false;
    if (p.x < v) lines[0].MoveTo(p);
    if (!XAt(lines[2], p.y, v)) return false;
    if (p.x > v) lines[2].MoveTo(p);
  }
  return true;
}

// Heap sort by key: pushed into a max-heap, then popped to the back.
void CalcFirstDataDotGridSubroutine::SortDotCenterStack(const Line& line, StackInterface<DotCenter>& centres) {
  const unsigned n = centres.Count();
  if (n == 0) return;
  DotCenter* e = centres.first;
  // The line passed in is an outer edge of the centres, so sorting by distance from it puts the
  // dots of one grid line next to each other.
  for (unsigned i = 0; i < n; ++i) e[i].key = Geometry::CalcChebyshevDistance(At(e[i]), line);
  // Negative when l has the larger key, which brings the largest key to the root. Swapping the
  // root to the back then leaves the keys in ascending order.
  auto cmp = [](const DotCenter& l, const DotCenter& r) { return static_cast<std::int64_t>(r.key) - l.key; };
  auto swap = [](DotCenter& a, DotCenter& b) {
    const DotCenter t = a;
    a = b;
    b = t;
  };
  for (unsigned count = 0; count < n; ++count) {
    unsigned child = count;
    while (child > 0) {
      const unsigned parent = (child - 1) / 2;
      if (cmp(e[child], e[parent]) >= 0) break;
      swap(e[child], e[parent]);
      child = parent;
    }
  }
  for (unsigned count = n; count > 1;) {
    swap(e[0], e[count - 1]);
    --count;
    unsigned parent = 0;
    for (;;) {
      unsigned child = 2 * parent + 1;
      if (child >= count) break;
      if (child + 1 < count && cmp(e[child + 1], e[child]) < 0) ++child;
      if (cmp(e[child], e[parent]) >= 0) break;
      swap(e[child], e[parent]);
      parent = child;
    }
  }
}

// line itself is moved to p, not just copied, so the caller's line passes through p afterwards.
void CalcFirstDataDotGridSubroutine::CalcBorderLines(const Point& p, Line& line, const Vector& v1, const Vector& v2,
                                                     Line& b1, Line& b2) {
  line.MoveTo(p);
  b1 = line;
  b1.Move(v1);
  b2 = line;
  b2.Move(v2);
}

// Accepts the borders in either order. For limits of 100 and 200 the lower one is inside and the
// upper one outside, so a point on a border shared by two bands belongs to one of them only. False
// means that a border has no crossing at this coordinate; the answer itself is in inside.
bool CalcFirstDataDotGridSubroutine::IsInnerBorder(const Line& b1, const Line& b2, bool flag, const Point& p,
                                                   bool& inside) {
  std::int64_t e1 = 0, e2 = 0;
  if (flag ? !(XAt(b1, p.y, e1) && XAt(b2, p.y, e2)) : !(YAt(b1, p.x, e1) && YAt(b2, p.x, e2))) return false;
  const std::int64_t v = flag ? p.x : p.y;
  inside = v < e1 ? e2 <= v : v < e2;
  return true;
}

// Cuts the sorted centres into runs that lie within half a step of the run's first centre, and
// makes one segment from each run. w carries the direction from one run to the next, so a run too
// short to give its own direction borrows the previous one.
bool CalcFirstDataDotGridSubroutine::CalcSegmentStack(const StackInterface<DotCenter>& centres, const Vector& v1,
                                                      const Vector& v2, Line w, const LineSegment& reference,
                                                      const Line& startLine, const Line& endLine, bool flag,
                                                      StackInterface<LineSegment>& out) const {
  std::int64_t prevA = Coord(reference.start, flag);
  std::int64_t prevB = Coord(reference.end, flag);
  const unsigned count = centres.Count();
  const DotCenter* c = centres.first;
  // The last index of the run after i that lies in the band of centre i around w.
  auto run = [&](unsigned i, unsigned& k) {
    // w is captured by reference and moved onto centre i here, so the segment made later passes
    // through the first centre of its run.
    Line b1{}, b2{};
    CalcBorderLines(At(c[i]), w, v1, v2, b1, b2);
    k = i;
    while (k + 1 < count) {
      bool inside = false;
      if (!IsInnerBorder(b1, b2, flag, At(c[k + 1]), inside)) return false;
      if (!inside) break;
      ++k;
    }
    return true;
  };
  unsigned i = 0;
  while (i < count) {
    unsigned k = i;
    if (!run(i, k)) return false;
    unsigned next = i;
    // A single centre tells nothing about direction, so only the position of w changes.
    if (k == i) {
      w.MoveTo(At(c[i]));
    } else {
      if (k == i + 1) {
        const std::uint32_t d = static_cast<std::uint32_t>(Geometry::CalcChebyshevDistance(At(c[i]), At(c[k])));
        const std::uint32_t length = static_cast<std::uint32_t>(
            Geometry::CalcChebyshevDistance(out.Count() > 0 ? *out.top : reference));
        // Two dots close together give a poor direction. If the previous segment is 8000 long, a
        // pair less than 2000 apart keeps the old direction.
        if (d < length / 4) {
          w.MoveTo(At(c[i]));
        } else {
          Geometry::CalcLine(At(c[i]), At(c[k]), w);
        }
      } else {
        // The fit reaches no further than centre i + 4, however long the run is.
        const unsigned last = i + (k - i < 4 ? k - i : 4);
        ArrayIterator<const DotCenter> it = ArrayIterator<const DotCenter>::Forward(c + i, c + last);
        Geometry::CalcLine(it, w, -1);
      }
      // The new direction turns the band, so the run is measured again, and the next one starts
      // after this second result.
      if (!run(i, next)) return false;
    }
    if (out.Count() >= DataDotGrid::kSegments) return false;
    LineSegment s{};
    if (!Cross(startLine, w, s.start) || !Cross(endLine, w, s.end)) return false;
    // Both ends must lie more than half a pixel beyond the last accepted segment. This keeps the
    // family in order and free of crossings or duplicates.
    if (out.Count() == 0 || (Coord(s.start, flag) > prevA + 128 && Coord(s.end, flag) > prevB + 128)) {
      out.Push(s);
      prevA = Coord(s.start, flag);
      prevB = Coord(s.end, flag);
    } else {
      // The rejected direction is thrown away, so the next run starts from the last accepted
      // segment.
      LineOf(*out.top, w);
    }
    i = next + 1;
  }
  return true;
}

// Estimates the grid size in steps from the mean length of opposite sides. A zero step gives 0
// instead of a division by zero.
void CalcFirstDataDotGridSubroutine::CalcTempSize(const Region& r, const Vector& s1, const Vector& s0, unsigned& n0,
                                                  unsigned& n1) {
  const std::uint32_t d0 = static_cast<std::uint32_t>(Geometry::CalcChebyshevDistance(s0));
  const std::uint32_t d1 = static_cast<std::uint32_t>(Geometry::CalcChebyshevDistance(s1));
  const std::uint32_t q0 = d0 == 0 ? 0
                                   : (static_cast<std::uint32_t>(Geometry::CalcChebyshevDistance(r.corner[0], r.corner[1])) +
                                      static_cast<std::uint32_t>(Geometry::CalcChebyshevDistance(r.corner[2], r.corner[3]))) /
                                         d0;
  const std::uint32_t q1 = d1 == 0 ? 0
                                   : (static_cast<std::uint32_t>(Geometry::CalcChebyshevDistance(r.corner[0], r.corner[3])) +
                                      static_cast<std::uint32_t>(Geometry::CalcChebyshevDistance(r.corner[1], r.corner[2]))) /
                                         d1;
  // Halves the sum of the two sides and rounds up. Sides of 9000 and 9200 with a step of 1000 give
  // 18 and so 9; a quotient of 19 would give 10.
  n0 = q0 / 2 + q0 % 2;
  n1 = q1 / 2 + q1 % 2;
}

// Inserts count evenly spaced segments between b - 1 and b. Without a segment on both sides it
// succeeds only if nothing is to be inserted.
bool CalcFirstDataDotGridSubroutine::InsertSegmentStack(unsigned b, unsigned count, StackInterface<LineSegment>& stack) {
  if (b == 0 || b >= stack.Count()) return count == 0;
  for (unsigned m = count; m >= 1; --m) {
    // Each new segment divides what is left of the gap. For three, the cuts fall at 1/4 of the
    // whole, 1/3 of the rest and 1/2 of the last part, which is 1/4, 1/2 and 3/4 of the gap.
    const unsigned j = count - m;
    const LineSegment& before = stack.first[b + j - 1];
    const LineSegment& after = stack.first[b + j];
    LineSegment s{};
    Geometry::CalcDividingPoint(static_cast<int>(m), before.start, 1, after.start, s.start);
    Geometry::CalcDividingPoint(static_cast<int>(m), before.end, 1, after.end, s.end);
    if (!DataDotGrid::Insert(stack, b + j, s)) return false;
  }
  return true;
}

// Walks along segment k and counts crossings that hold a dot, plus one at odd indices of b and
// minus one at even ones. The sign tells on which of the two the dots lie.
bool CalcFirstDataDotGridSubroutine::CalcOddScoreOnSegment(const StackInterface<LineSegment>& a,
                                                           const StackInterface<LineSegment>& b,
                                                           const StackInterface<DotCenter>& centres,
                                                           const Vector& minHalf, const Vector& maxHalf, unsigned k,
                                                           int& score) {
  if (b.Count() == 0 || k >= a.Count()) return false;
  Line g{};
  LineOf(a.first[k], g);
  score = 0;
  std::int64_t last = 0;
  const unsigned lastB = b.Count() - 1;
  for (unsigned i = 0; i <= lastB; ++i) {
    Point x{};
    // Border crossings come from stored ends, so this works only when both families have been cut
    // to the same outline.
    if (k == 0) {
      x = b.first[i].start;
    } else if (k == a.Count() - 1) {
      x = b.first[i].end;
    } else if (i == 0) {
      x = a.first[k].start;
    } else if (i == lastB) {
      x = a.first[k].end;
    } else {
      Line l{};
      LineOf(b.first[i], l);
      if (!Cross(g, l, x)) return false;
    }
    for (const DotCenter* c = centres.first; c <= centres.top; ++c) {
      if (!InBox(x, minHalf, maxHalf, At(*c))) continue;
      const std::int64_t d = Geometry::CalcChebyshevDistance(x, At(*c));
      if (i % 2 == 1) {
        ++score;
        last = d;
      } else {
        --score;
        last = -d;
      }
      // One dot is enough; a second centre in the same box must not count twice.
      break;
    }
  }
  // A tie is settled by leaving out the last dot found: dots at indices 0 and 3 cancel out, and
  // without the odd one the score is -1. It fails when no dot was found or the last one lay
  // exactly on its crossing.
  if (score != 0) return true;
  if (last == 0) return false;
  score = last < 0 ? 1 : -1;
  return true;
}

// Scores the first segment of each family, where the index along the segment equals the index sum
// of the crossing. A positive total means that dots lie at odd sums, so crossings with both
// indices odd or both even are blank.
bool CalcFirstDataDotGridSubroutine::CalcBlankInSameParity(const DataDotGrid& grid,
                                                           const StackInterface<DotCenter>& centres,
                                                           const Vector& minHalf, const Vector& maxHalf,
                                                           bool& parity) {
  int s1 = 0, s2 = 0;
  if (!CalcOddScoreOnSegment(grid.family1, grid.family2, centres, minHalf, maxHalf, 0, s1) ||
      !CalcOddScoreOnSegment(grid.family2, grid.family1, centres, minHalf, maxHalf, 0, s2) || s1 + s2 == 0) {
    return false;
  }
  parity = s1 + s2 > 0;
  return true;
}

// Fills the widest gap in target again and again until the spacing is even. The number of missing
// segments follows from the gap's width and from the dot parity on both sides of it, as
// neighbouring grid lines carry their dots on opposite parities.
bool CalcFirstDataDotGridSubroutine::InsertSegmentStack(const StackInterface<LineSegment>& other,
                                                        const StackInterface<DotCenter>& centres,
                                                        const Vector& minHalf, const Vector& maxHalf,
                                                        StackInterface<LineSegment>& target) const {
  // Kept in 64 bits because three times this starting value would not fit in 32.
  std::uint64_t minGap = 0xFFFFFFFFu;
  bool firstPass = true;
  for (;;) {
    std::uint64_t maxGap = 0;
    unsigned b = 0;
    for (unsigned i = 1; i < target.Count(); ++i) {
      Point m0{}, m1{};
      Geometry::CalcCenterPoint(target.first[i - 1].start, target.first[i - 1].end, m0);
      Geometry::CalcCenterPoint(target.first[i].start, target.first[i].end, m1);
      const std::uint64_t gap = static_cast<std::uint32_t>(Geometry::CalcChebyshevDistance(m0, m1));
      if (b == 0 || gap > maxGap) {  // the first of equal gaps
        maxGap = gap;
        b = i;
      }
      // The smallest gap stands for one step and is taken only before anything is inserted, so
      // that new segments cannot shrink the unit.
      if (firstPass && gap < minGap) minGap = gap;
    }
    firstPass = false;
    // Below one and a half steps even the widest gap has no room for a missing segment. A target
    // with fewer than two segments also ends here.
    if (2 * maxGap < 3 * minGap) return true;
    int s = 0, t = 0;
    if (!CalcOddScoreOnSegment(target, other, centres, minHalf, maxHalf, b - 1, s) ||
        !CalcOddScoreOnSegment(target, other, centres, minHalf, maxHalf, b, t)) {
      return false;
    }
    unsigned count = 0;
    // Equal parity on both sides means an odd number is missing. With a unit of 1000, a gap of
    // 2100 gets one segment and a gap of 4200 gets three.
    if ((s > 0) == (t > 0)) {
      count = maxGap < 4 * minGap ? 1 : 3;
    } else {
      // Opposite parity means an even number, possibly none. Below two units the segments are true
      // neighbours, and as this was the widest gap the work is done; a gap of 3100 gets two
      // segments.
      if (maxGap < 2 * minGap) return true;
      count = maxGap < 4 * minGap ? 2 : 4;
    }
    if (!InsertSegmentStack(b, count, target)) return false;
  }
}

// Reorders centres and overwrites their keys, so the caller must not rely on the order from
// before. A false return can leave the grid partly built.
bool CalcFirstDataDotGridSubroutine::Start(const StepVectors& steps, const Vector& minHalf, const Vector& maxHalf,
                                           StackInterface<DotCenter>& centres, DataDotGrid& grid) const {
  if (centres.Count() < 2) return false;
  Line l[4];
  if (!CalcTempEdgeLineArray(centres, steps.s[1], steps.s[0], l)) return false;
  Point p[4];
  for (int i = 0; i < 4; ++i) {
    if (!Cross(l[i], l[(i + 1) & 3], p[i])) return false;
  }
  grid.Clear();
  // Half steps both ways mark the band around a line: s0 and its negative for family 1, s1 and its
  // negative for family 2.
  const Vector h0 = Half(steps.s[0]), h1 = Half(steps.s[1]), h2 = Half(steps.s[2]), h3 = Half(steps.s[3]);
  SortDotCenterStack(l[0], centres);
  if (!CalcSegmentStack(centres, h2, h0, l[0], LineSegment{p[0], p[3]}, l[1], l[3], true, grid.family1)) return false;
  if (grid.family1.Count() == 0) return false;
  // Family 2 is cut at the fitted outer segments of family 1 instead of the raw edge lines, so
  // this has to come before its segments are made.
  LineOf(*grid.family1.first, l[0]);
  LineOf(*grid.family1.top, l[2]);
  SortDotCenterStack(l[1], centres);
  if (!CalcSegmentStack(centres, h3, h1, l[1], LineSegment{p[0], p[1]}, l[0], l[2], false, grid.family2)) return false;
  if (grid.family2.Count() == 0) return false;
  LineOf(*grid.family2.first, l[1]);
  LineOf(*grid.family2.top, l[3]);
  if (!Cross(l[1], l[2], p[1]) || !Cross(l[2], l[3], p[2]) || !Cross(l[3], l[0], p[3])) return false;
  if (!grid.ResetOutline(Region{{p[0], p[1], p[2], p[3]}})) return false;
  unsigned n0 = 0, n1 = 0;
  CalcTempSize(Region{{p[0], p[1], p[2], p[3]}}, steps.s[1], steps.s[0], n0, n1);
  // How many segments each family lacks against the estimate; a negative value means it has more
  // than expected.
  const int d = static_cast<int>(n0) - static_cast<int>(grid.family1.Count());
  const int e = static_cast<int>(n1) - static_cast<int>(grid.family2.Count());
  bool targetFirst = false;
  if (d >= 0) {
    targetFirst = d >= e;
  } else {
    // Only one family is filled, normally the one lacking more. With both one over the estimate,
    // family 1 is chosen only if the outline is longer in steps along s0 than along s1.
    targetFirst = d == -1 && e == -1 && n1 < n0;
  }
  if (targetFirst ? !InsertSegmentStack(grid.family2, centres, minHalf, maxHalf, grid.family1)
                  : !InsertSegmentStack(grid.family1, centres, minHalf, maxHalf, grid.family2)) {
    return false;
  }
  // Must follow the insertion, since new segments shift the indices that parity refers to.
  if (!CalcBlankInSameParity(grid, centres, minHalf, maxHalf, grid.parity)) return false;
  // All segments of the first grid count as permanent, so the range covers both families
  // completely.
  grid.first1 = grid.first2 = 0;
  grid.last1 = grid.family1.Count() - 1;
  grid.last2 = grid.family2.Count() - 1;
  return true;
}

}  // namespace DEC2DZarn
