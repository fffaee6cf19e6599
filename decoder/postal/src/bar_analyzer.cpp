/*
 * Sorts the bars of a group into length classes and marks the points on each where the tracker's
 * edges may lie. AlignBardirection turns the bars so that their starts lie on one side of the scan
 * line; without that the tops and bottoms from MeasureBarHeight cannot be compared.
 * JudgePostalBarsLengthTwoOrThree derives length thresholds from them, by which MakeDividingPoint
 * lays out a row of points per bar and CalcAverageOfShortestBarLength estimates the unit height.
 */
#include "postal/bar_analyzer.h"

#include "core/binary_heap.h"
#include "core/dec_math.h"
#include "core/geometry.h"

namespace DEC2DZarn {

namespace {

// Positive when a is the smaller, which makes the heap sort below end in ascending order; callers
// rely on entry 0 being the smallest. For values from 0 to INT_MAX the difference fits an int.
int CompareIndexWithValue(const IndexWithValue* a, const IndexWithValue* b) {
  return static_cast<int>(static_cast<std::uint32_t>(b->value) - static_cast<std::uint32_t>(a->value));
}

// Sector of the direction, 2^bits to the turn. The second modulo folds negatives: with 4 bits, -3
// becomes (-3 + 16) % 16 = 13.
unsigned Angle(const Point& from, const Point& to, unsigned bits) {
  unsigned a = 0;
  CommonAngle::CalcAngleValue(to.x - from.x, to.y - from.y, bits, a);
  return static_cast<unsigned>((static_cast<int>(a) % (1 << bits) + (1 << bits)) % (1 << bits));
}

Point Scaled(const Point& p, unsigned s) { return Point{p.x * static_cast<int>(s), p.y * static_cast<int>(s)}; }

std::uint32_t Length(const Point& p, const Point& q) {
  const std::int64_t dx = p.x - q.x, dy = p.y - q.y;
  return PostalIsqrt(static_cast<std::uint64_t>(dx * dx + dy * dy));
}

}  // namespace

// The heap lives in list itself, so emptying it leaves the sorted entries there.
void SortIndexWithValue(IndexWithValue* list, unsigned count) {
  BinaryHeap<IndexWithValue> heap(list, count, &CompareIndexWithValue);
  for (unsigned i = 0; i < count; ++i) heap.Push();
  while (heap.count > 0) heap.Pop();
}

// True when p -> q is turned from s by 0 to 7 of 16 sectors in one sense. The same direction
// passes, the opposite one (8) does not.
bool PostalBarAnalyzer::CheckPointdirection(const LineSegment& s, const Point& p, const Point& q) const {
  const int d = static_cast<int>(Angle(s.start, s.end, 4)) - static_cast<int>(Angle(p, q, 4));
  return ((d % 16) + 16) % 16 < 8;
}

// Works from the iterator's current position. A bar parallel to the scan line has no side to turn
// to and fails the group; bars swapped before it stay swapped.
bool PostalBarAnalyzer::AlignBardirection(unsigned count, const LineSegment& scan, ArrayIterator<LineSegment>* bars) const {
  const int a = static_cast<int>(Angle(scan.start, scan.end, 4));
  for (unsigned i = 0; i < count && bars->HasNext(); ++i) {
    LineSegment& bar = bars->Next();
    const int c = ((a - static_cast<int>(Angle(bar.start, bar.end, 4))) % 16 + 16) % 16;
    if (c == 0 || c == 8) return false;
    // With the scan line in sector 0, a bar in sector 12 gives c = 4 and stays, and one in sector
    // 4 gives c = 12 and is swapped.
    if (c > 8) {
      const Point t = bar.start;
      bar.start = bar.end;
      bar.end = t;
    }
  }
  return true;
}

// Splits each bar where the scan line crosses it: top is the distance from its start, bottom from
// its end, both in 1/scale pixels so that the floored roots keep a fraction. The three arrays need
// count entries.
bool PostalBarAnalyzer::MeasureBarHeight(const LineSegment& scan, unsigned count, unsigned scale,
                                         ArrayIterator<LineSegment>* bars, IndexWithValue* top, IndexWithValue* bottom,
                                         IndexWithValue* total) const {
  if (count > 100) return false;
  Line l{};
  Geometry::CalcLine(Scaled(scan.start, scale), Scaled(scan.end, scale), l);
  bars->current = bars->first;
  for (unsigned i = 0; i < count && bars->HasNext(); ++i) {
    const LineSegment& bar = bars->Next();
    const Point s = Scaled(bar.start, scale), e = Scaled(bar.end, scale);
    Line b{};
    Geometry::CalcLine(s, e, b);
    Point x{0, 0};
    Geometry::CalcCrossPoint(l, b, x);
    const int t = static_cast<int>(Length(s, x)), u = static_cast<int>(Length(e, x));
    top[i] = {static_cast<int>(i), t};
    bottom[i] = {static_cast<int>(i), u};
    total[i] = {static_cast<int>(i), t + u};
  }
  return true;
}

// Whether the bars' starts (side 0) or ends (any other side) lie nearly on a line. The number of
// bars comes from the iterator; two always pass.
bool PostalBarAnalyzer::CheckFlat(unsigned, ArrayIterator<LineSegment>* bars, unsigned side) const {
  const int n = static_cast<int>((bars->last - bars->first) * bars->step) + 1;
  if (n < 2) return false;
  if (n == 2) return true;
  const auto end = [&](int i) -> const Point& {
    const LineSegment& s = bars->first[i * bars->step];
    return side == 0 ? s.start : s.end;
  };
  for (int i = 0; i + 2 < n; ++i) {
    const Point &r = end(i), &q = end(i + 1), &p = end(i + 2);
    int d = static_cast<int>(Angle(q, r, 6)) - static_cast<int>(Angle(q, p, 6));
    if (d < 0) d = -d;
    if (d > 32) d = 64 - d;
    // Neighbours on a straight line are 32 of 64 sectors apart, and 28 allows a bend of about 22
    // degrees. Directions 2 and 60 differ by 58, folded to 6, and fail.
    if (d < 28) return false;
  }
  return true;
}

// Measures in tenths of a pixel but gives lengths and thresholds in whole pixels; only
// stretch->reach stays in tenths. t3 separates short, middle and long bars. When one side of the
// bars is level, *two and t2[0] offer a two-length reading beside it.
bool PostalBarAnalyzer::JudgePostalBarsLengthTwoOrThree(unsigned n, const LineSegment& scan,
                                                        ArrayIterator<LineSegment>* bars, Array<unsigned, 7>* lengths,
                                                        bool* two, unsigned* t3, unsigned* t2,
                                                        PostalDumbbellData* stretch) const {
  if (n == 0 || n > kGroupBars) return false;
  IndexWithValue top[kGroupBars], bottom[kGroupBars], total[kGroupBars];
  if (!MeasureBarHeight(scan, n, 10, bars, top, bottom, total)) return false;
  for (unsigned i = 0; i < n; ++i) (*lengths)[i] = static_cast<unsigned>(top[i].value + bottom[i].value) / 10;
  // Sorting loses the bars' order, which the search for the first far-reaching bar needs.
  const IndexWithValue byBarTop[kGroupBars] = {top[0], top[1], top[2], top[3], top[4], top[5], top[6]};
  const IndexWithValue byBarBottom[kGroupBars] = {bottom[0], bottom[1], bottom[2], bottom[3], bottom[4], bottom[5], bottom[6]};
  SortIndexWithValue(top, n);
  SortIndexWithValue(bottom, n);
  // A top (bottom) reaching clearly further than the shortest one: 20 T1 > 31 T0.
  const auto longer = [n](const IndexWithValue* sorted, int* found) {
    for (unsigned k = 1; k < n; ++k) {
      if (20 * sorted[k].value > 31 * sorted[0].value) {
        *found = sorted[k].value;
        return true;
      }
    }
    return false;
  };
  int t1 = 0, b1 = 0;
  const bool longTop = n >= 2 && longer(top, &t1), longBottom = n >= 2 && longer(bottom, &b1);
  stretch->reach[0] = stretch->reach[1] = 0;
  if (longTop && longBottom) {
    for (unsigned i = 0; i < n; ++i) {
      if (byBarTop[i].value >= t1) {
        stretch->reach[0] = static_cast<unsigned>(byBarTop[i].value);
        break;
      }
    }
    for (unsigned i = 0; i < n; ++i) {
      if (byBarBottom[i].value >= b1) {
        stretch->reach[1] = static_cast<unsigned>(byBarBottom[i].value);
        break;
      }
    }
  }
  SortIndexWithValue(total, n);
  const int s0 = total[0].value;
  bool isLong = false, thirdSet = false;
  unsigned m = 0;
  for (unsigned k = 1; k < n; ++k) {
    // Totals ascend, so each limit is met first by the shortest bar beyond it: 1.35 s0 for t3[0],
    // 1.8 s0 for isLong. With s0 = 100, a total of 136 sets t3[0] to 13 and 181 sets isLong.
    if (!thirdSet && 20 * total[k].value > 27 * s0) t3[0] = static_cast<unsigned>(total[k].value / 10), thirdSet = true;
    if (5 * total[k].value > 9 * s0) {
      isLong = true, m = k;
      break;
    }
  }
  bool flat = false;
  if (!longTop && !longBottom) {
    // Tops and bottoms within 1.55 times their shortest keep every total within 1.55 s0, so isLong
    // is false whenever flat is set.
    if (!propertys_->IsFlatPattern()) return false;
    t3[0] = t3[1] = PostalPropertys::kNone;
    flat = true;
  }
  *two = false;
  if (isLong) {
    for (unsigned k = m + 1; k < n; ++k) {
      // A second step, over half as large again as the first, shows three lengths: with s0 = 100
      // and total[m] = 200, a total above 250.
      if (2 * (total[k].value - s0) > 3 * (total[m].value - s0)) {
        t3[1] = static_cast<unsigned>(total[k].value / 10);
        return true;
      }
    }
  }
  bool flatSide = false;
  if (propertys_->IsEnabledTypeTwoSymbol()) {
    if (CheckFlat(n, bars, 1)) {
      // Ends are tried first, so the flag is false when both sides are level.
      stretch->orientationFlag = false, flatSide = true;
    } else if (CheckFlat(n, bars, 0)) {
      stretch->orientationFlag = true, flatSide = true;
    }
  }
  if (flatSide) {
    t2[0] = t3[0];
    for (unsigned k = 1; k < n; ++k) {
      if (5 * total[k].value > 9 * s0) {
        t2[0] = static_cast<unsigned>(total[k].value / 10);
        break;
      }
    }
    *two = true;
  }
  if (flat) return true;
  // The shortest bars count as middle ones here. Totals 200 and 300 give t3 = {20, 30}: 20 is not
  // below t3[0], and 30 reaches t3[1].
  if (!isLong) {
    t3[1] = t3[0];
    t3[0] = static_cast<unsigned>(s0 / 10);
    return true;
  }
  for (unsigned k = 1; k < n; ++k) {
    if (100 * total[k].value > 262 * s0) {
      t3[1] = static_cast<unsigned>(total[k].value / 10);
      t3[0] = static_cast<unsigned>(total[n - 1].value / 10);
      return true;
    }
  }
  t3[1] = static_cast<unsigned>(total[n - 1].value / 10);
  return true;
}

// Each row lists its bar's points from start to end, closed by x = -1, so it needs five entries.
// Answers how many rows fix both tracker edges; a middle bar does not, since it may be an ascender
// or a descender.
unsigned PostalBarAnalyzer::MakeDividingPoint(unsigned n, bool three, const unsigned* t, const Array<unsigned, 7>& lengths,
                                              ArrayIterator<LineSegment>* bars, Point (*rows)[5]) const {
  unsigned known = 0;
  const unsigned count = n < kGroupBars ? n : kGroupBars;
  for (unsigned i = 0; i < count; ++i) {
    const LineSegment& bar = bars->first[static_cast<int>(i) * bars->step];
    Point* row = rows[i];
    // Tested before t[0], which may be the larger: totals 100, 280 and 300 give t = {30, 28}, and
    // the bar of 28 must still count as long.
    if (three && lengths[i] >= t[1]) {
      row[0] = bar.start;
      Geometry::CalcDividingPoint(11, bar.start, 6, bar.end, row[1]);
      Geometry::CalcDividingPoint(6, bar.start, 11, bar.end, row[2]);
      row[3] = bar.end;
      row[4] = Point{-1, 0};
      ++known;
    } else if (lengths[i] < t[0]) {
      row[0] = bar.start, row[1] = bar.end, row[2] = Point{-1, 0};
      ++known;
    } else {
      row[0] = bar.start;
      Geometry::CalcDividingPoint(1, bar.start, 1, bar.end, row[1]);
      row[2] = bar.end, row[3] = Point{-1, 0};
    }
  }
  return known;
}

// Short, middle and long bars are taken as one, two and three units high. Classes without a bar
// are derived from the others, and the present flags tell measured averages from derived ones.
void PostalBarAnalyzer::CalcAverageOfShortestBarLength(unsigned n, bool three, const unsigned* t,
                                                       const Array<unsigned, 7>& lengths, PostalBarData* averages,
                                                       unsigned* unit) const {
  unsigned sum[3] = {0, 0, 0}, count[3] = {0, 0, 0};
  for (unsigned i = 0; i < n && i < kGroupBars; ++i) {
    const unsigned c = lengths[i] < t[0] ? 0 : (three && lengths[i] < t[1]) ? 1 : 2;
    sum[c] += lengths[i], ++count[c];
  }
  const unsigned s = count[0] ? sum[0] / count[0] : 0, m = count[1] ? sum[1] / count[1] : 0,
                 l = count[2] ? sum[2] / count[2] : 0;
  averages->Clear();
  if (!three) {
    averages->shortAverage = s, averages->shortPresent = 1;
    averages->longAverage = l, averages->longPresent = 1;
    // A group of short bars alone has no long class: no unit between the two (it had wrapped round
    // to some four billion, and lines were drawn half that far beside the group).
    *unit = l > s ? l - s : 0;
    return;
  }
  const bool hs = count[0] != 0, hm = count[1] != 0, hl = count[2] != 0;
  unsigned S = 0, M = 0, L = 0, u = 0;
  if (hs && hm && hl) {
    S = s, M = m, L = l, u = (l - s) / 2;
  } else if (hm && hl) {
    // m = 20 and l = 30 give S = 10 and u = 10. S stops at 0 where the unsigned difference would
    // wrap.
    S = 2 * m > l ? 2 * m - l : 0, M = m, L = l, u = l - m;
  } else if (hs && hl) {
    S = s, M = s + (l - s) / 2, L = l, u = (l - s) / 2;
  } else if (hl) {
    S = l / 3, M = 2 * l / 3, L = l, u = 2 * l / 3 - l / 3;
  } else if (hs && hm) {
    S = s, M = m, L = 2 * m - s, u = m - s;
  } else if (hm) {
    S = m / 2, M = m, L = 3 * m / 2, u = m - m / 2;
  } else if (hs) {
    S = s, M = 2 * s, L = 3 * s, u = s;
  }
  *averages = PostalBarData();
  averages->shortAverage = S, averages->shortPresent = hs;
  averages->middleAverage = M, averages->middlePresent = hm;
  averages->longAverage = L, averages->longPresent = hl;
  *unit = u;
}

// Class of point i in a row of k points: 0 the tracker edge on the start side, 2 the one on the
// end side, 1 either of them, 3 the outer end of a full bar, which is on neither.
unsigned PostalBarAnalyzer::UpperOrLower(unsigned k, unsigned i) {
  static const unsigned char table[3][4] = {{0, 2, 1, 1}, {0, 1, 2, 1}, {3, 0, 2, 3}};
  if (k < 2 || k > 4 || i > 3) return 1;
  return table[k - 2][i];
}

unsigned PostalBarAnalyzer::CountPathAmount(const Point* row) {
  unsigned n = 0;
  while (n < 5 && row[n].x != -1) ++n;
  return n;
}

}  // namespace DEC2DZarn
