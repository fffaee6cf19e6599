/*
 * Turns edge points found around a text line into character cells laid out along that line. Each
 * point is projected onto the line to get a position along it and a signed distance across it, and
 * the points are then sorted by position, an order that CalcHeights and CalcRegions both depend
 * on. CalcHeights gives all points of one column a shared height measurement, and CalcRegions
 * walks the points once, joining neighbouring columns into runs and the runs into regions. The
 * remaining steps work on that region list: estimating a text height, cutting wide regions,
 * dropping distant ones and merging several into one cell. Coordinates are fixed point, 256 units
 * to a column.
 */
#include "ocr/character_regions.h"

#include "core/binary_heap.h"
#include "core/geometry.h"

namespace DEC2DZarn {

namespace {

// Written as a subtraction because 2147483648 does not fit a 32-bit int. The two limits seed
// minimum and maximum searches, so a range nobody widened stays inverted, with first above last.
constexpr std::int32_t kMinInt = -2147483647 - 1;
constexpr std::int32_t kMaxInt = 2147483647;

// Patterns by bit: kind A and kind B for horizontal and vertical text.
constexpr unsigned kHorizontalA = (1u << 1) | (1u << 2) | (1u << 3) | (1u << 5) | (1u << 6) | (1u << 7) | (1u << 9) |
                                  (1u << 10) | (1u << 11);
// Pattern p is kind A exactly when 15 - p is kind B, here and in the vertical pair: horizontal A
// holds 1, so B holds 14. Patterns 5, 6, 9 and 10 are in both horizontal masks, and 0 and 15 in
// neither.
constexpr unsigned kHorizontalB = (1u << 4) | (1u << 5) | (1u << 6) | (1u << 8) | (1u << 9) | (1u << 10) | (1u << 12) |
                                  (1u << 13) | (1u << 14);
// Here the patterns belonging to both kinds are 3, 6, 9 and 12.
constexpr unsigned kVerticalA = (1u << 2) | (1u << 3) | (1u << 6) | (1u << 8) | (1u << 9) | (1u << 10) | (1u << 11) |
                                (1u << 12) | (1u << 14);
constexpr unsigned kVerticalB = (1u << 1) | (1u << 3) | (1u << 4) | (1u << 5) | (1u << 6) | (1u << 7) | (1u << 9) |
                                (1u << 12) | (1u << 13);

inline std::int32_t Min(std::int32_t a, std::int32_t b) { return a < b ? a : b; }
inline std::int32_t Max(std::int32_t a, std::int32_t b) { return a > b ? a : b; }
// Takes 64 bits so that the magnitude of kMinInt, which has no 32-bit counterpart, can still be
// represented.
inline std::int64_t Abs(std::int64_t v) { return v < 0 ? -v : v; }
// Division truncates toward zero, so positions from -255 to 255 all fall in column 0, while 256 to
// 511 form column 1.
inline std::int32_t Column(std::int32_t along) { return along / 256; }

// The limits run from 256 to (size - 1) * 256, so a width of 640 gives 256 to 163584. CalcRegions
// drops cells that are not inside it.
Rectangle ImageRectangle(const GrayImage& image) {
  return Rectangle{256, 256, (static_cast<std::int32_t>(image.width) - 1) * 256,
                   (static_cast<std::int32_t>(image.height) - 1) * 256};
}

// An inverted pair such as (kMaxInt, kMinInt) leaves the range as it was, so columns without a
// measurement can be passed in.
void Widen(StringSearcherRecords::Range& r, std::int32_t lo, std::int32_t hi) {
  r.first = Min(r.first, lo);
  r.last = Max(r.last, hi);
}

// The heights are subtracted in 64 bits because the difference of two 32-bit bounds can overflow.
// The sign convention is the same as in ByAlong, so both sorts run in the same direction.
int ByRegionHeight(const StringSearcherRecords::RegionAndRange* a, const StringSearcherRecords::RegionAndRange* b) {
  const std::int64_t ha = static_cast<std::int64_t>(a->across.last) - a->across.first;
  const std::int64_t hb = static_cast<std::int64_t>(b->across.last) - b->across.first;
  return ha > hb ? -1 : (ha < hb ? 1 : 0);
}

}  // namespace

// The bound on pattern comes first: it makes larger values answer false and keeps the shift within
// the width of the mask.
bool CharacterRegions::IsKindA(bool vertical, unsigned pattern) {
  return pattern < 16 && (((vertical ? kVerticalA : kHorizontalA) >> pattern) & 1u);
}
bool CharacterRegions::IsKindB(bool vertical, unsigned pattern) {
  return pattern < 16 && (((vertical ? kVerticalB : kHorizontalB) >> pattern) & 1u);
}

// Builds a line direction at a slant of k/20 to the exact normal. With k = 0 the coefficients are
// (20b, -20a), a true perpendicular; with k = 20 they are (a + b, b - a) times 20, which is 45
// degrees off. The result is false when both coefficients come out as zero.
bool CharacterRegions::CalcVerticalLine(int k, const Line& line, Line& out) {
  Geometry::ReduceTo(static_cast<std::int64_t>(k) * line.a + 20LL * line.b,
                     static_cast<std::int64_t>(k) * line.b - 20LL * line.a, 0, out);
  return out.a != 0 || out.b != 0;
}

namespace {

// Slides the slanted line through each point and takes its crossing with the text line as the
// foot. The foot gives the position along, and the point's offset from the foot gives the distance
// across: x for vertical text, y for horizontal text, where a smaller y than the foot counts as
// positive. A failed crossing stops the loop, with the earlier points already overwritten.
bool MeasureAgainst(bool vertical, const Line& line, int k, CharacterRegions::Points& points) {
  Line perpendicular{};
  if (!CharacterRegions::CalcVerticalLine(k, line, perpendicular)) return false;
  for (unsigned i = 0; i < points.Count(); ++i) {
    StringSearcherRecords::PointAndEdgePatternAndCoord& p = points[i];
    Line through = perpendicular;
    through.MoveTo(p.point);
    Point foot{};
    if (!Geometry::CalcCrossPoint(line, through, foot)) return false;
    p.along = vertical ? foot.y : foot.x;
    p.across = vertical ? p.point.x - foot.x : foot.y - p.point.y;
  }
  return true;
}

// A larger position yields -1. The code after the sort relies on positions ending up ascending, so
// this sign must change only together with those loops.
template <typename T>
int ByAlong(const T* a, const T* b) {
  return a->along > b->along ? -1 : (a->along < b->along ? 1 : 0);
}

}  // namespace

bool CharacterRegions::CalcCoords(bool vertical, const Line& line, int k, Points& points) {
  if (!MeasureAgainst(vertical, line, k, points)) return false;
  if (!points.IsEmpty()) HeapSortInPlace(points.first, points.Count(), ByAlong<PointAndEdgePatternAndCoord>);
  return true;
}

// Sorts small position keys instead of whole points, then moves each point into place. If there
// are fewer keys than points it falls back to sorting the points directly, with the same outcome.
bool CharacterRegions::CalcCoords(bool vertical, const Line& line, int k, Points& points,
                                  VirtualArray<StringSearcherRecords::AlongKey> keys) {
  const unsigned n = points.Count();
  if (keys.count < n) return CalcCoords(vertical, line, k, points);
  if (!MeasureAgainst(vertical, line, k, points)) return false;
  for (unsigned i = 0; i < n; ++i) keys[i] = StringSearcherRecords::AlongKey{points[i].along, i};
  // The keys take the very comparisons the points would: the same order, ties included.
  HeapSortInPlace(keys.data, n, ByAlong<StringSearcherRecords::AlongKey>);
  // Place j takes the point keys[j] names; each cycle of the permutation is walked once, the keys
  // walked marked as their own place.
  for (unsigned j = 0; j < n; ++j) {
    if (keys[j].index == j) continue;
    // With key indices 2, 0, 1, place 0 is held, point 2 moves to place 0 and point 1 to place 2.
    // Place 1 then asks for point 0, which has been overwritten, so it gets the held copy and the
    // cycle ends.
    const PointAndEdgePatternAndCoord held = points[j];
    unsigned to = j;
    for (;;) {
      const unsigned from = keys[to].index;
      keys[to].index = to;
      if (from == j) {
        points[to] = held;
        break;
      }
      points[to] = points[from];
      to = from;
    }
  }
  return true;
}

// A pattern of both kinds widens both ranges, and one of neither kind still widens the along
// range.
void CharacterRegions::UpdateHeightRange(bool vertical, const PointAndEdgePatternAndCoord& p, bool& a, bool& b,
                                         HeightRange& r) {
  a = IsKindA(vertical, p.pattern);
  b = IsKindB(vertical, p.pattern);
  if (a) {
    r.lowestA = Min(r.lowestA, p.across);
    r.highestA = Max(r.highestA, p.across);
  }
  if (b) {
    r.lowestB = Min(r.lowestB, p.across);
    r.highestB = Max(r.highestB, p.across);
  }
  r.lowestAlong = Min(r.lowestAlong, p.along);
  r.highestAlong = Max(r.highestAlong, p.along);
}

// Measures the column that contains index. Scanning both ways finds its points only because equal
// columns are adjacent after sorting. Edges are chosen by id: an id with one strong point brings
// in its weak points in the column too.
void CharacterRegions::CalcMaxHeight(bool vertical, int index, const Points& points, HeightRange& r) {
  const int n = static_cast<int>(points.Count());
  const std::int32_t column = Column(points[static_cast<unsigned>(index)].along);
  int first = index, last = index;
  while (first > 0 && Column(points[static_cast<unsigned>(first - 1)].along) == column) --first;
  while (last + 1 < n && Column(points[static_cast<unsigned>(last + 1)].along) == column) ++last;
  std::int32_t g = 0;
  for (int i = first; i <= last; ++i) g = Max(g, points[static_cast<unsigned>(i)].gradient);
  // Sixteen distinct ids at most are remembered; strong ids met after that do not contribute to
  // the height.
  std::uint32_t strong[16];
  unsigned strongCount = 0;
  for (int i = first; i <= last; ++i) {
    const PointAndEdgePatternAndCoord& p = points[static_cast<unsigned>(i)];
    // Strong means strictly above half of the column's peak gradient: with a peak of 100, 51
    // counts and 50 does not. A column whose peak is zero has no strong id.
    if (2LL * p.gradient <= g) continue;
    bool known = false;
    for (unsigned j = 0; j < strongCount; ++j) known = known || strong[j] == p.id;
    if (!known && strongCount < 16) strong[strongCount++] = p.id;
  }
  // Starting inverted means a column without strong points, or without one of the kinds, keeps
  // first-above-last limits instead of a false height of zero.
  r = HeightRange{kMaxInt, kMinInt, kMaxInt, kMinInt, kMaxInt, kMinInt};
  for (int i = first; i <= last; ++i) {
    const PointAndEdgePatternAndCoord& p = points[static_cast<unsigned>(i)];
    bool isStrong = false;
    for (unsigned j = 0; j < strongCount; ++j) isStrong = isStrong || strong[j] == p.id;
    if (!isStrong) continue;
    bool a = false, b = false;
    UpdateHeightRange(vertical, p, a, b, r);
  }
}

// Needs the points sorted by CalcCoords, since a column's points are taken as one unbroken
// stretch. An empty list returns false.
bool CharacterRegions::CalcHeights(bool vertical, Points& points) {
  const unsigned n = points.Count();
  if (n == 0) return false;
  // One measurement per column, shared by its points.
  for (unsigned i = 0; i < n;) {
    HeightRange r{};
    CalcMaxHeight(vertical, static_cast<int>(i), points, r);
    const std::int32_t column = Column(points[i].along);
    while (i < n && Column(points[i].along) == column) points[i++].heights = r;
  }
  return true;
}

// Tells whether an edge continues into this point's column: some point from index to the column's
// end must share its id with an earlier point in the same or the previous column. From position
// 600, column 2, a point at 300 is near enough, but one at 255, column 0, is not. Index 0 has
// nothing before it and gives false.
bool CharacterRegions::JudgeRange(const Range& range, const Points& points, int index) {
  (void)range;
  const int n = static_cast<int>(points.Count());
  if (index < 0 || index >= n) return false;
  const std::int32_t column = Column(points[static_cast<unsigned>(index)].along);
  for (int f = index; f < n && Column(points[static_cast<unsigned>(f)].along) == column; ++f) {
    const std::uint32_t id = points[static_cast<unsigned>(f)].id;
    for (int b = index - 1; b >= 0 && column - Column(points[static_cast<unsigned>(b)].along) <= 1; --b) {
      if (points[static_cast<unsigned>(b)].id == id) return true;
    }
  }
  return false;
}

// Tests whether a box reaches far enough on both sides of the line, but not too far. With minChar
// 200 and h 1000, top must lie strictly between 250 and 1000 and bottom between -1000 and -250;
// the width must also exceed h/4 or the height h/3. For a positive h, the two limits leave room
// only if minChar is above 100.
bool CharacterRegions::JudgeRange(int minChar, int h, const Range& along, const Range& across) {
  const std::int64_t m = minChar, H = h, top = across.last, bottom = across.first;
  const bool reach = 2 * m * top > 100 * H && 200 * top < m * H && -2 * m * bottom > 100 * H && -200 * bottom < m * H;
  const std::int64_t width = static_cast<std::int64_t>(along.last) - along.first, height = top - bottom;
  return reach && (4 * width > H || 3 * height > H);
}

// Accepts low, wide marks that the character test would turn down. For h = 900 and a height of
// 200, which is under a third of h, the width must exceed both 300 and 180.
bool CharacterRegions::JudgeSignHeight(int h, const Range& along, const Range& across) {
  if (across.first > across.last) return false;
  const std::int64_t height = static_cast<std::int64_t>(across.last) - across.first;
  const std::int64_t width = static_cast<std::int64_t>(along.last) - along.first;
  if (3 * height < h) return 2 * width > 3 * height && 5 * width > h;
  return false;
}

bool CharacterRegions::JudgeBiggerHeight(int h, const Range& along, const Range& across) {
  (void)along;
  return static_cast<std::int64_t>(across.last) - across.first > h;
}

// Maps ranges back to image points, reversing MeasureAgainst for an unslanted normal. Corners go
// round the box: first and last along at the high across side, then last and first at the low
// side. An inverted range, a line with no usable coefficient for the direction, or a corner
// outside 32 bits gives false, possibly with some corners already written.
bool CharacterRegions::MakeCell(bool vertical, const Line& line, const Range& along, const Range& across,
                                Region& cell) {
  // A point at along u and across d: the foot on the line at u, moved across along the line's
  // normal until its cross coordinate has changed by d.
  auto corner = [&](std::int32_t u, std::int32_t d, Point& p) -> bool {
    if (vertical) {
      if (line.a == 0) return false;
      const std::int64_t footX = -(static_cast<std::int64_t>(line.b) * u + line.c) / line.a;
      const std::int64_t y = u + static_cast<std::int64_t>(d) * line.b / line.a;
      p = Point{static_cast<std::int32_t>(footX + d), static_cast<std::int32_t>(y)};
      // The narrowed point is compared with the 64-bit values, so an overflowing corner is
      // rejected instead of wrapping.
      return footX + d == p.x && y == p.y;
    }
    if (line.b == 0) return false;
    const std::int64_t footY = -(static_cast<std::int64_t>(line.a) * u + line.c) / line.b;
    const std::int64_t x = u - static_cast<std::int64_t>(d) * line.a / line.b;
    p = Point{static_cast<std::int32_t>(x), static_cast<std::int32_t>(footY - d)};
    return x == p.x && footY - d == p.y;
  };
  if (along.first > along.last || across.first > across.last) return false;
  return corner(along.first, across.last, cell.corner[0]) && corner(along.last, across.last, cell.corner[1]) &&
         corner(along.last, across.first, cell.corner[2]) && corner(along.first, across.first, cell.corner[3]);
}

// Walks the sorted, measured points as a small state machine with one run open at a time. A run
// grows while edges continue and ends at an empty column, a break in continuity, an underline
// change or an unsuitable change of class. The result is false when no region remains, when a cell
// cannot be built or when the list is full.
bool CharacterRegions::CalcRegions(const GrayImage& image, bool vertical, bool negative, bool small,
                                   bool splitUnderline, int minChar, int h, const Line& line, int k,
                                   const Points& points, Regions& regions) {
  (void)k;
  const unsigned n = points.Count();
  if (n == 0) return false;
  regions.Clear();
  const Rectangle inside = ImageRectangle(image);
  // For h = 160 an underline column must be thinner than 20 and lie more than 50 from the line.
  const std::int64_t thin = h / 8, far = 5LL * h / 16;
  enum Class { kEmpty, kCrossing, kSide };
  // Sorts a span by its relation to the line at zero: -5 to 8 crosses it, 3 to 8 lies to one side,
  // and an inverted (kMaxInt, kMinInt) is empty. Touching zero from one side, as 0 to 5 does,
  // still counts as crossing.
  auto classify = [](std::int32_t lo, std::int32_t hi) {
    if (hi < 1 && lo >= 0) return kEmpty;
    if ((hi < 0 && lo < 0) || (lo > 0 && hi >= 1)) return kSide;
    return kCrossing;
  };
  struct Run {
    Range across, along;
    std::int32_t firstPoint, lastPoint;
    unsigned firstIndex, lastIndex;
  };
  bool open = false, pending = false, underline = false, failed = false;
  Class mode = kCrossing, pendingMode = kCrossing;
  Run run{};

  auto emit = [&](const Run& r) {
    // Runs no longer than one column's width are dropped before the full-list check, so they
    // cannot make the call fail.
    if (static_cast<std::int64_t>(r.along.last) - r.along.first <= 256) return;
    // U is the height measured within the run; W also takes in marks next to it. The two lead to
    // the alternative and the main cell.
    const Range U = r.across;
    Range W = U;
    auto widen = [&](unsigned j) {
      std::int32_t lo, hi;
      Span(points[j].heights, negative, lo, hi);
      const unsigned pattern = points[j].pattern;
      const bool top = negative ? IsKindA(vertical, pattern) : IsKindB(vertical, pattern);
      const bool bottom = negative ? IsKindB(vertical, pattern) : IsKindA(vertical, pattern);
      // Only a neighbour's edge nearer the line is used, and only if it enlarges W. With W at -300
      // to 300, a neighbour spanning -900 to -350 moves W.first to -350, not to -900.
      if (top && Abs(hi) < Abs(lo) && hi < W.first) W.first = hi;
      if (bottom && Abs(lo) < Abs(hi) && lo > W.last) W.last = lo;
    };
    // Neighbours are points outside the run within 512 units, two columns, of its end points.
    // Stopping at the first one farther away relies on the sorted order.
    for (unsigned j = r.firstIndex; j-- > 0 && static_cast<std::int64_t>(points[j].along) >= r.firstPoint - 512LL;) widen(j);
    for (unsigned j = r.lastIndex + 1; j < n && static_cast<std::int64_t>(points[j].along) <= r.lastPoint + 512LL; ++j) {
      widen(j);
    }
    const bool ap = JudgeRange(minChar, h, r.along, W);
    bool alt = small && JudgeSignHeight(h, r.along, U);
    if (!alt) alt = JudgeRange(minChar, h, r.along, U);
    const bool big = JudgeBiggerHeight(h, r.along, W);
    if (regions.IsFull()) {
      failed = true;
      return;
    }
    // The run never received a usable height, so no cell can be built from it.
    if (W.last == kMinInt || W.first == kMaxInt) return;
    RegionAndRange g{};
    g.along = r.along;
    g.firstAlong = r.firstPoint;
    g.lastAlong = r.lastPoint;
    // The widened box is too tall and no character. If the unwidened box passes, it becomes the
    // region by itself; otherwise the run is dropped.
    if (big && !ap) {
      if (!alt) return;
      g.character = 1;
      g.across = U;
      if (!MakeCell(vertical, line, r.along, U, g.region)) {
        failed = true;
        return;
      }
      if (Geometry::IsIncluding(inside, g.region)) regions.Push(g);
      return;
    }
    g.character = ap ? 1 : 0;
    g.alternative = alt ? 1 : 0;
    g.normalHeight = big ? 0 : 1;
    g.across = W;
    if (!MakeCell(vertical, line, r.along, W, g.region)) {
      failed = true;
      return;
    }
    if (alt) {
      BasicRegionAndRange a{g.region, U, r.along, r.firstPoint, r.lastPoint};
      if (!MakeCell(vertical, line, r.along, U, a.region)) {
        failed = true;
        return;
      }
      // Both cells must be inside the image, even though one of them may end up unused.
      if (!Geometry::IsIncluding(inside, g.region) || !Geometry::IsIncluding(inside, a.region)) return;
      g.alternativeCell = a;
      // Only the unwidened box passed, so it takes the main place and no separate alternative is
      // flagged.
      if (!ap) {
        g.region = a.region;
        g.across = U;
        g.character = 1;
        g.alternative = 0;
      }
    } else {
      if (!Geometry::IsIncluding(inside, g.region)) return;
      // Without an alternative the main cell is copied, so the field still holds a usable cell.
      g.alternativeCell = BasicRegionAndRange{g.region, g.across, g.along, g.firstAlong, g.lastAlong};
    }
    regions.Push(g);
  };
  auto close = [&]() {
    if (open) emit(run);
    open = false;
  };
  auto openAt = [&](unsigned i, Class c) {
    std::int32_t lo, hi;
    Span(points[i].heights, negative, lo, hi);
    run = Run{Range{lo, hi}, Range{points[i].heights.lowestAlong, points[i].heights.highestAlong},
              points[i].along, points[i].along, i, i};
    open = true;
    mode = c;
  };
  auto extend = [&](unsigned i) {
    std::int32_t lo, hi;
    Span(points[i].heights, negative, lo, hi);
    // Only the far end of the along range needs moving, since later points never lie in an earlier
    // column.
    Widen(run.across, lo, hi);
    run.along.last = Max(run.along.last, points[i].heights.highestAlong);
    run.lastPoint = points[i].along;
    run.lastIndex = i;
  };

  for (unsigned i = 0; i < n && !failed; ++i) {
    const PointAndEdgePatternAndCoord& p = points[i];
    std::int32_t lo, hi;
    Span(p.heights, negative, lo, hi);
    const Class c = classify(lo, hi);
    const bool continuous = JudgeRange(Range{}, points, static_cast<int>(i));
    bool opened = false;
    // After a break the new run starts at the following point but keeps the class of the point
    // that caused the break. For the first point of the list continuity is false, so no run can
    // start before the second.
    if (pending) {
      openAt(i, pendingMode);
      pending = false;
      opened = true;
    }
    if (splitUnderline) {
      const std::int64_t l = lo, u = hi;
      const HeightRange& r = p.heights;
      const bool ul = static_cast<std::int64_t>(r.highestB) - r.lowestA < thin &&
                      static_cast<std::int64_t>(r.highestA) - r.lowestB < thin && (u < -far || l > far);
      // Entering or leaving an underline always ends the run, so the stroke and the characters
      // beside it never share a region.
      if (ul != underline) {
        underline = ul;
        close();
        pending = c != kEmpty;
        pendingMode = c;
        continue;
      }
    }
    if (c == kEmpty) {
      close();
      pending = false;
      continue;
    }
    // The point that opened the run is already in it, so it must not be tested for continuity as
    // well.
    if (opened) continue;
    if (open) {
      if (c == mode) {
        if (continuous) {
          extend(i);
        } else {
          close();
          pending = true;
          pendingMode = c;
        }
      } else {
        const bool unbounded = run.across.last == kMinInt || run.across.first == kMaxInt;
        const bool low = static_cast<std::int64_t>(run.across.last) - run.across.first <= h;
        // A change of class is accepted while the run is still unmeasured, no taller than h, or
        // already shaped like a character. Otherwise a new run is started.
        if (continuous && (unbounded || low || JudgeRange(minChar, h, run.along, run.across))) {
          extend(i);
          mode = c;
        } else {
          close();
          pending = true;
          pendingMode = c;
        }
      }
      continue;
    }
    if (continuous) {
      openAt(i, c);
    } else {
      pending = true;
      pendingMode = c;
    }
  }
  // Closing the last run can itself set failed, so the flag is read again afterwards.
  if (!failed) close();
  if (failed) return false;
  return !regions.IsEmpty();
}

// Estimates the text height from regions near seedPos. Regions must be in along order, as the span
// is read from the first and last entries, and scratch must be a separate list because it is
// cleared. When nothing qualifies, height is left as it was.
bool CharacterRegions::CalcHeight(int h, int seedPos, int minChar, const Regions& regions, Regions& scratch,
                                  int& height) {
  if (regions.IsEmpty()) return false;
  const std::int64_t span =
      static_cast<std::int64_t>(regions[regions.Count() - 1].along.last) - regions[0].along.first;
  // A quarter of the span on each side of the seed: for a span of 4000 and a seed at 1000, regions
  // overlapping 0 to 2000 are considered.
  const std::int64_t q = span / 4;
  scratch.Clear();
  const std::int64_t limit = static_cast<std::int64_t>(h) * minChar;
  for (unsigned i = 0; i < regions.Count(); ++i) {
    const RegionAndRange& r = regions[i];
    if (!(r.along.first < seedPos + q && r.along.last > seedPos - q)) continue;
    if (!(200LL * r.across.last < limit && -200LL * r.across.first < limit)) continue;
    if (!(4 * (static_cast<std::int64_t>(r.across.last) - r.across.first) > h)) continue;
    if (!scratch.Push(r)) break;
  }
  if (scratch.IsEmpty()) return false;
  HeapSortInPlace(scratch.first, scratch.Count(), ByRegionHeight);
  // Taking the entry a third of the way in, index 2 of 7, keeps a few extreme heights from setting
  // the result.
  const RegionAndRange& m = scratch[scratch.Count() / 3];
  height = m.across.last - m.across.first;
  return true;
}

// Finds the point with the smallest measured span between lo and hi, both included. Ties keep the
// earliest point, and along is untouched when nothing is found, which SplitRegionToHalf uses for
// its default.
bool CharacterRegions::ThinnestPoint(bool negative, const Points& points, std::int32_t lo, std::int32_t hi,
                                     std::int32_t& along) {
  bool found = false;
  std::int64_t best = 0;
  for (unsigned i = 0; i < points.Count(); ++i) {
    const PointAndEdgePatternAndCoord& p = points[i];
    if (p.along < lo || p.along > hi) continue;
    std::int32_t a, b;
    Span(p.heights, negative, a, b);
    if (a > b) continue;
    const std::int64_t span = static_cast<std::int64_t>(b) - a;
    if (!found || span < best) {
      found = true;
      best = span;
      along = p.along;
    }
  }
  return found;
}

// Splits a region at cut and measures each part's height again from its own points. It fails if
// either part has no points or no height. The outputs are written only after both parts succeed.
bool CharacterRegions::CutAt(bool vertical, bool negative, const Line& line, const Points& points,
                             const RegionAndRange& region, std::int32_t cut, RegionAndRange& first,
                             RegionAndRange& rest) {
  RegionAndRange parts[2];
  const Range alongs[2] = {Range{region.along.first, cut}, Range{cut, region.along.last}};
  for (int k = 0; k < 2; ++k) {
    RegionAndRange& g = parts[k];
    g = region;
    g.along = alongs[k];
    g.across = Range::Empty();
    g.firstAlong = kMaxInt;
    g.lastAlong = kMinInt;
    bool any = false;
    for (unsigned i = 0; i < points.Count(); ++i) {
      const PointAndEdgePatternAndCoord& p = points[i];
      if (p.along < g.along.first || p.along > g.along.last) continue;
      if (k == 0 && p.along == cut) continue;  // the cut belongs to the rest
      std::int32_t lo, hi;
      Span(p.heights, negative, lo, hi);
      any = true;
      if (lo <= hi) Widen(g.across, lo, hi);
      g.firstAlong = Min(g.firstAlong, p.along);
      g.lastAlong = Max(g.lastAlong, p.along);
    }
    if (!any || g.across.first > g.across.last) return false;
    if (!MakeCell(vertical, line, g.along, g.across, g.region)) return false;
    g.alternative = 0;
    g.alternativeCell = BasicRegionAndRange{g.region, g.across, g.along, g.firstAlong, g.lastAlong};
  }
  first = parts[0];
  rest = parts[1];
  return true;
}

// Looks for a cut between half and a full maximum width from the start, leaving at least half a
// width at the end. With height 1000, maxWidth 120 and along 0 to 3000, the window is 600 to 1200;
// if no measured point lies there, the cut goes to 750.
bool CharacterRegions::SplitRegion(bool vertical, bool negative, int h, const Line& line, const Points& points,
                                   int maxWidth, const RegionAndRange& region, RegionAndRange& first,
                                   RegionAndRange& rest) {
  (void)h;
  const std::int64_t H = static_cast<std::int64_t>(region.across.last) - region.across.first;
  const std::int64_t lo = region.along.first + H * maxWidth / 200;
  const std::int64_t hi = region.along.first + H * maxWidth / 100 < region.along.last - H * maxWidth / 200
                              ? region.along.first + H * maxWidth / 100
                              : region.along.last - H * maxWidth / 200;
  if (hi < lo || region.along.last < lo) return false;
  std::int32_t cut = 0;
  if (!ThinnestPoint(negative, points, static_cast<std::int32_t>(lo), static_cast<std::int32_t>(hi), cut)) {
    cut = static_cast<std::int32_t>(region.along.first + 3 * H / 4);
  }
  return CutAt(vertical, negative, line, points, region, cut, first, rest);
}

// Regions that are not wide or not characters pass through unchanged, while pieces cut from wide
// ones are kept only if they pass the character test. The new list grows in scratch, so a false
// return leaves regions as it was.
bool CharacterRegions::SplitWideRegions(const GrayImage& image, bool vertical, bool negative, int minChar, int h,
                                        const Line& line, const Points& points, int maxWidth, Regions& regions,
                                        Regions& scratch) {
  (void)image;
  scratch.Clear();
  // maxWidth is a percentage of the height: at 120, a region 1000 high is wide once it is longer
  // than 1200.
  auto wide = [maxWidth](const RegionAndRange& r) {
    return (static_cast<std::int64_t>(r.across.last) - r.across.first) * maxWidth <
           (static_cast<std::int64_t>(r.along.last) - r.along.first) * 100;
  };
  auto character = [&](const RegionAndRange& r) { return JudgeRange(minChar, h, r.along, r.across); };
  for (unsigned i = 0; i < regions.Count(); ++i) {
    const RegionAndRange& r = regions[i];
    if (!wide(r) || !character(r)) {
      if (!scratch.Push(r)) return false;
      continue;
    }
    RegionAndRange rest = r;
    // Every cut moves the start on by at least half a width; the count only guards the loop.
    for (int guard = 0; guard < 752 && wide(rest); ++guard) {
      RegionAndRange first{}, next{};
      if (!SplitRegion(vertical, negative, h, line, points, maxWidth, rest, first, next)) return false;
      if (character(first) && !scratch.Push(first)) return false;
      if (next.along.first <= rest.along.first) return false;
      rest = next;
    }
    if (character(rest) && !scratch.Push(rest)) return false;
  }
  regions.Clear();
  for (unsigned i = 0; i < scratch.Count(); ++i) regions.Push(scratch[i]);
  return true;
}

// Starts at the first character region ending beyond seedPos and walks outwards both ways until a
// gap exceeds the reach. If there is no such region, it returns false and the list is unchanged.
bool CharacterRegions::CutDistantRegions(const GrayImage& image, int seedPos, bool vertical, int h, const Line& line,
                                         bool small, int reachLeft, int reachRight, Regions& regions) {
  (void)image;
  (void)vertical;
  (void)h;
  (void)line;
  const int n = static_cast<int>(regions.Count());
  int k = -1;
  for (int i = 0; i < n; ++i) {
    if (regions[static_cast<unsigned>(i)].character && regions[static_cast<unsigned>(i)].along.last > seedPos) {
      k = i;
      break;
    }
  }
  if (k < 0) return false;
  auto counts = [&](int i) {
    const RegionAndRange& r = regions[static_cast<unsigned>(i)];
    return r.character || (small && r.normalHeight);
  };
  int keepFrom = 0, keepTo = n - 1;
  for (int j = k - 1, nearer = k; j >= 0; --j) {
    // Regions that do not count neither bridge nor break a gap; the distance is measured between
    // the counting ones around them.
    if (!counts(j)) continue;
    const std::int64_t gap = static_cast<std::int64_t>(regions[static_cast<unsigned>(nearer)].along.first) -
                             regions[static_cast<unsigned>(j)].along.last;
    // A gap equal to the reach is still accepted. With reachLeft 500, a region ending at 1400
    // before one starting at 2000 leaves 600, so the kept part begins at the latter.
    if (gap > reachLeft) {
      keepFrom = nearer;
      break;
    }
    nearer = j;
  }
  for (int j = k + 1, nearer = k; j < n; ++j) {
    if (!counts(j)) continue;
    const std::int64_t gap = static_cast<std::int64_t>(regions[static_cast<unsigned>(j)].along.first) -
                             regions[static_cast<unsigned>(nearer)].along.last;
    if (gap > reachRight) {
      keepTo = nearer;
      break;
    }
    nearer = j;
  }
  unsigned out = 0;
  // out never runs ahead of i, so no region is overwritten before it has been copied.
  for (int i = keepFrom; i <= keepTo; ++i) regions[out++] = regions[static_cast<unsigned>(i)];
  while (regions.Count() > out) regions.Pop();
  return !regions.IsEmpty();
}

// Cuts at the thinnest point in the middle half of the region. For along 0 to 1000 the search
// covers 250 to 750, and 500 remains the cut when no measured point is found there.
bool CharacterRegions::SplitRegionToHalf(const GrayImage& image, bool vertical, bool negative, int h,
                                         const Line& line, const RegionAndRange& region, const Points& points,
                                         int maxWidth, RegionAndRange& first, RegionAndRange& second) {
  (void)image;
  (void)h;
  (void)maxWidth;
  const std::int64_t a = region.along.first, b = region.along.last;
  const std::int32_t q1 = static_cast<std::int32_t>((3 * a + b) / 4), q3 = static_cast<std::int32_t>((a + 3 * b) / 4);
  std::int32_t cut = static_cast<std::int32_t>((static_cast<std::int64_t>(q1) + q3) / 2);
  ThinnestPoint(negative, points, q1, q3, cut);
  return CutAt(vertical, negative, line, points, region, cut, first, second);
}

// Swapping opposite corners turns the cell by half a turn, so reading starts from the other end;
// its ranges stay the same.
void CharacterRegions::Reverse(BasicRegionAndRange& cell) {
  const Point c0 = cell.region.corner[0], c1 = cell.region.corner[1];
  cell.region.corner[0] = cell.region.corner[2];
  cell.region.corner[2] = c0;
  cell.region.corner[1] = cell.region.corner[3];
  cell.region.corner[3] = c1;
}

// Merges regions from to to, both included, into one cell and one alternative cell. In reverse the
// indices count from the end of the list: with five regions, 0 to 1 means entries 4 and 3.
bool CharacterRegions::CalcCompositeCharacterRegion(bool reverse, bool vertical, const Line& line, int minChar,
                                                    int h, const Regions& regions, int from, int to,
                                                    BasicRegionAndRange& cell, BasicRegionAndRange& altCell) {
  (void)minChar;
  (void)h;
  const int n = static_cast<int>(regions.Count());
  if (from < 0 || to < from || to >= n) return false;
  auto at = [&](int i) -> const RegionAndRange& { return regions[static_cast<unsigned>(reverse ? n - 1 - i : i)]; };
  const RegionAndRange& r0 = at(from);
  cell = BasicRegionAndRange{r0.region, r0.across, r0.along, r0.firstAlong, r0.lastAlong};
  altCell = r0.alternative ? r0.alternativeCell : cell;
  for (int i = from + 1; i <= to; ++i) {
    const RegionAndRange& r = at(i);
    Widen(cell.across, r.across.first, r.across.last);
    Widen(cell.along, r.along.first, r.along.last);
    cell.firstAlong = Min(cell.firstAlong, r.firstAlong);
    cell.lastAlong = Max(cell.lastAlong, r.lastAlong);
    // A region without an alternative contributes its main ranges, so the alternative cell still
    // covers the whole group.
    const Range& aAcross = r.alternative ? r.alternativeCell.across : r.across;
    const Range& aAlong = r.alternative ? r.alternativeCell.along : r.along;
    Widen(altCell.across, aAcross.first, aAcross.last);
    Widen(altCell.along, aAlong.first, aAlong.last);
    altCell.firstAlong = Min(altCell.firstAlong, r.firstAlong);
    altCell.lastAlong = Max(altCell.lastAlong, r.lastAlong);
  }
  // The corners copied from the first region no longer fit the merged ranges, so they are rebuilt
  // before any reversal.
  if (!MakeCell(vertical, line, cell.along, cell.across, cell.region)) return false;
  if (!MakeCell(vertical, line, altCell.along, altCell.across, altCell.region)) return false;
  if (reverse) {
    Reverse(cell);
    Reverse(altCell);
  }
  return true;
}

}  // namespace DEC2DZarn
