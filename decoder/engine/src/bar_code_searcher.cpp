#include "engine/bar_code_searcher.h"

#include <algorithm>
#include <cstdlib>

#include "core/binary_heap.h"
#include "core/geometry.h"
#include "search_geometry.h"
#include "core/memory.h"
#include "engine/square_angle.h"

namespace DEC2DZarn {

using search::Centre;
using search::Cheb;
using search::Coordinates;
using search::Moved;
namespace {






int CompareLength(const PtrPointWithBarLength* x, const PtrPointWithBarLength* y) {
  return static_cast<int>(static_cast<std::int32_t>(x->barLength - y->barLength));
}

void SortByLength(PtrPointWithBarLength* items, unsigned count) {
  HeapSortInPlace(items, count,
                  [](const PtrPointWithBarLength* x, const PtrPointWithBarLength* y) { return CompareLength(x, y); });
}

}  // namespace

unsigned MeanElementWidth16(const GrayImage& image, const Point& from, const Point& to) {
  const Rectangle frame{0, 0, static_cast<int>(image.width) - 1, static_cast<int>(image.height) - 1};
  if (!Geometry::IsIncluding(frame, from) || !Geometry::IsIncluding(frame, to) || from == to) return 0;
  PtrLineSegment walk;
  walk.Set(image, LineSegment{from, to});
  unsigned lo = 0xFFFFu, hi = 0;
  walk.Walk(1, [&](std::uint16_t* p, std::int32_t) {
    lo = *p < lo ? *p : lo;
    hi = *p > hi ? *p : hi;
  });
  if (hi <= lo) return 0;
  // Each bar and each space is a turn of the level by more than an eighth of the contrast: the
  // turns, not crossings of one middle level, so that light falling off along the line loses none.
  const int swing = static_cast<int>((hi - lo) / 8);
  int top = -1, bottom = -1, rising = 0;  // rising: 1 towards a space, -1 towards a bar, 0 not yet known
  unsigned elements = 0;
  walk.Walk(1, [&](std::uint16_t* p, std::int32_t) {
    const int v = *p;
    if (top < 0) {
      top = bottom = v;
    } else if (rising == 0) {
      top = v > top ? v : top;
      bottom = v < bottom ? v : bottom;
      if (v > bottom + swing) {
        rising = 1;
        top = v;
      } else if (v < top - swing) {
        rising = -1;
        bottom = v;
      }
    } else if (rising > 0) {
      if (v > top) {
        top = v;
      } else if (v < top - swing) {
        ++elements;  // a space passed
        rising = -1;
        bottom = v;
      }
    } else if (v < bottom) {
      bottom = v;
    } else if (v > bottom + swing) {
      ++elements;  // a bar passed
      rising = 1;
      top = v;
    }
  });
  if (elements < 2) return 0;
  return 16u * Cheb(from, to) / elements;
}

namespace {

// A quarter of the contrast along a segment: the turn an edge walk across bars counts as an edge.
int QuarterSwing(const GrayImage& image, const Point& from, const Point& to) {
  int lo = 0xFFFF, hi = 0;
  PtrLineSegment walk;
  walk.Set(image, LineSegment{from, to});
  walk.Walk(1, [&](std::uint16_t* p, std::int32_t) {
    lo = *p < lo ? *p : lo;
    hi = *p > hi ? *p : hi;
  });
  return (hi - lo) / 4;
}

// Falls (light to dark) and rises along a segment, turns by more than swing; the positions, in
// pixels from the segment's start, of up to `capacity` of each go to falls and rises.
struct EdgeWalk {
  unsigned falls = 0, first = 0, last = 0;
};

EdgeWalk WalkEdges(const GrayImage& image, const Point& from, const Point& to, int swing, std::uint16_t* falls,
                   std::uint16_t* rises, unsigned capacity, unsigned& riseCount) {
  EdgeWalk out;
  riseCount = 0;
  PtrLineSegment walk;
  walk.Set(image, LineSegment{from, to});
  int top = -1, bottom = -1, rising = 0;
  unsigned i = 0;
  walk.Walk(1, [&](std::uint16_t* p, std::int32_t) {
    const int v = *p;
    if (top < 0) {
      top = bottom = v;
    } else if (rising >= 0 && v < top - swing) {
      if (falls != nullptr && out.falls < capacity) falls[out.falls] = static_cast<std::uint16_t>(i);
      if (out.falls == 0) out.first = i;
      out.last = i;
      ++out.falls;
      rising = -1;
      bottom = v;
    } else if (rising <= 0 && v > bottom + swing) {
      if (rising < 0 && rises != nullptr && riseCount < capacity) rises[riseCount++] = static_cast<std::uint16_t>(i);
      rising = 1;
      top = v;
    } else {
      top = v > top ? v : top;
      bottom = v < bottom ? v : bottom;
    }
    ++i;
  });
  return out;
}

// Whether nearly all of the widths lie within `quarter` / 4 (and at least a pixel) of their median, which
// is at least `least` pixels: below that a pixel of slack takes in widths of 1 and 2 modules alike.
// The median, or 0 when they do not.
int OneWidth(std::uint16_t* widths, unsigned count, int least, int quarter) {
  if (count < 16) return 0;
  std::sort(widths, widths + count);
  const int median = widths[count / 2];
  if (median < least) return 0;
  if (quarter == 0) quarter = median;
  const int slack = quarter / 4 > 1 ? quarter / 4 : 1;
  unsigned within = 0;
  for (unsigned k = 0; k < count; ++k) {
    const int d = widths[k] - median;
    within += (d < 0 ? -d : d) <= slack ? 1 : 0;
  }
  return 8 * within >= 7 * count ? median : 0;
}

// The bars' widths: each fall's bar ends at the first rise after it.
unsigned BarWidths(const std::uint16_t* falls, unsigned n, const std::uint16_t* rises, unsigned riseCount,
                   std::uint16_t* widths) {
  unsigned bars = 0;
  for (unsigned k = 0, r = 0; k < n; ++k) {
    while (r < riseCount && rises[r] <= falls[k]) ++r;
    if (r == riseCount) break;
    if (k + 1 < n && rises[r] > falls[k + 1]) continue;
    widths[bars++] = static_cast<std::uint16_t>(rises[r] - falls[k]);
  }
  return bars;
}

// Whether three quarters of the bars lie within half their median width (and at least a pixel) of it.
bool LooselyOneWidth(const std::uint16_t* falls, std::uint16_t* rises, std::uint16_t* widths, unsigned fallCount,
                     unsigned riseCount) {
  const unsigned bars = BarWidths(falls, fallCount < 256 ? fallCount : 256, rises, riseCount, widths);
  if (bars < 10) return false;
  std::sort(widths, widths + bars);
  const int median = widths[bars / 2];
  const int slack = median / 2 > 1 ? median / 2 : 1;
  unsigned within = 0;
  for (unsigned k = 0; k < bars; ++k) {
    const int d = widths[k] - median;
    within += (d < 0 ? -d : d) <= slack ? 1 : 0;
  }
  return 4 * within >= 3 * bars;
}

}  // namespace

bool EvenBarsOfUnequalHeights(const GrayImage& image, const Region& field) {
  const Rectangle frame{0, 0, static_cast<int>(image.width) - 1, static_cast<int>(image.height) - 1};
  // Lines at eighths of the height, from one height above the field to one below it: the field may
  // hold only the bars' middles, or only their tops, and the line crossing most bars can lie outside it.
  constexpr int kFrom = -8, kTo = 16;
  auto at = [&](int k, Point& from, Point& to) {
    const Point& a = field.corner[0];
    const Point& b = field.corner[1];
    const Point& c = field.corner[2];
    const Point& d = field.corner[3];
    from = Point{a.x + (d.x - a.x) * k / 8, a.y + (d.y - a.y) * k / 8};
    to = Point{b.x + (c.x - b.x) * k / 8, b.y + (c.y - b.y) * k / 8};
    return Geometry::IsIncluding(frame, from) && Geometry::IsIncluding(frame, to) && from != to;
  };
  Point from, to;
  if (!at(4, from, to)) return false;
  const int swing = QuarterSwing(image, from, to);
  if (swing <= 0) return false;
  // Bar widths of 1 to 4 modules along the middle turn most linear fields away at the cost of one line.
  constexpr unsigned kCapacity = 256;
  std::uint16_t falls[kCapacity], rises[kCapacity], widths[kCapacity];
  unsigned riseCount = 0;
  const unsigned middleFalls = WalkEdges(image, from, to, swing, falls, rises, kCapacity, riseCount).falls;
  if (!LooselyOneWidth(falls, rises, widths, middleFalls, riseCount)) return false;
  EdgeWalk walks[kTo - kFrom + 1];
  bool inside[kTo - kFrom + 1] = {};
  int best = -1;
  for (int k = kFrom; k <= kTo; ++k) {
    if (!at(k, from, to)) continue;
    inside[k - kFrom] = true;
    walks[k - kFrom] = WalkEdges(image, from, to, swing, nullptr, nullptr, 0, riseCount);
    if (best < 0 || walks[k - kFrom].falls > walks[best - kFrom].falls) best = k;
  }
  if (best < 0) return false;
  const EdgeWalk& all = walks[best - kFrom];
  if (all.falls < 20) return false;
  // A share of the bars, spread over the symbol, on lines over at least 3 pixels of height: not the bars
  // a line leaves through the field's tilted top (a run of them, at one end), nor the few a line grazing
  // the bars' ragged ends meets, nor the longer guard bars of some symbols.
  const unsigned span = all.last - all.first;
  bool share = false;
  int runFrom = kTo + 1;
  for (int k = kFrom; k <= kTo && !share; ++k) {
    const EdgeWalk& w = walks[k - kFrom];
    if (!inside[k - kFrom] || 4 * w.falls < all.falls || 3 * w.falls > 2 * all.falls ||
        4 * (w.last - w.first) < 3 * span) {
      runFrom = kTo + 1;
      continue;
    }
    if (runFrom > k) runFrom = k;
    Point a, b, c, d;
    at(runFrom, a, b);
    at(k, c, d);
    share = Cheb(a, c) >= 3;
  }
  if (!share) return false;
  // One pitch and one bar width along the line that crosses them all.
  at(best, from, to);
  const EdgeWalk w = WalkEdges(image, from, to, swing, falls, rises, kCapacity, riseCount);
  const unsigned n = w.falls < kCapacity ? w.falls : kCapacity;
  unsigned pitches = 0, bars;
  for (unsigned k = 1; k < n; ++k) widths[pitches++] = static_cast<std::uint16_t>(falls[k] - falls[k - 1]);
  const int pitch = OneWidth(widths, pitches, 5, 0);
  if (pitch == 0) return false;
  bars = BarWidths(falls, n, rises, riseCount, widths);
  // Bars as wide within a quarter of the pitch: at one module a bar, the widths of 1 and 2 modules that
  // share a pitch of 3 lie 1/3 of it apart.
  return OneWidth(widths, bars, 2, pitch) != 0;
}

namespace {

// The run of bars of one width and spaces of one width that holds sample `origin` of n samples `step`
// apart: its first and last edges and the elements between them. Dark and light about the middle grey
// of the `contrast` samples from the origin on: a sample that falls on an edge joins one side or the
// other, so a bar a pixel and a half wide measures 1 or 2 pixels and never vanishes as it would under
// a swing. The elements before a run's first edge and after its last are cut: they are not measured.
struct OneWidthRun {
  int first = -1, last = -1, elements = 0, narrowest = 0, widest = 0;
  bool broken = false;  // a width ended it before the line's end
};

OneWidthRun RunOfOneWidth(const std::uint16_t* p, std::ptrdiff_t step, int n, int origin, int contrast) {
  OneWidthRun run;
  if (n < 2) return run;
  int lo = 0xFFFF, hi = 0;
  for (int i = origin, m = std::min(n, origin + contrast); i < m; ++i) {
    const int v = p[i * step];
    lo = std::min(lo, v);
    hi = std::max(hi, v);
  }
  if (hi - lo < 8) return run;
  const int middle = (lo + hi) / 2;
  bool dark = p[0] < middle;
  int least[2] = {0, 0}, most[2] = {0, 0};  // bars, spaces
  for (int i = 1; i < n; ++i) {
    const bool d = p[i * step] < middle;
    if (d == dark) continue;
    dark = d;
    if (run.first < 0) {
      run.first = run.last = i;
      continue;
    }
    // The element that ends here: a space where the dark begins.
    const int kind = d ? 1 : 0;
    const int width = i - run.last;
    least[kind] = least[kind] == 0 ? width : std::min(least[kind], width);
    most[kind] = std::max(most[kind], width);
    // One width: a spread of a pixel, or of a quarter of the narrowest beyond 5 pixels.
    if (most[kind] - least[kind] > std::max(1, (least[kind] + 2) / 4)) {
      if (i > origin) {
        run.broken = true;
        break;
      }
      // A run that broke before the origin: one may start here.
      least[0] = least[1] = most[0] = most[1] = run.elements = 0;
      run.first = run.last = i;
      continue;
    }
    run.last = i;
    ++run.elements;
  }
  run.narrowest = least[0] == 0 || least[1] == 0 ? 0 : std::min(least[0], least[1]);
  run.widest = std::max(most[0], most[1]);
  return run;
}

// Elements of one or two pixels are told apart less surely: more of them.
bool LongEnough(const OneWidthRun& run) {
  return run.narrowest != 0 && run.elements >= (run.narrowest <= 2 ? kGratingElements : 2 * kGratingElements / 3);
}

}  // namespace

int GratingAhead(const GrayImage& image, int x, int y, int dx, int dy, int back, int reach) {
  const int w = static_cast<int>(image.width), h = static_cast<int>(image.height);
  if (x < 0 || y < 0 || x >= w || y >= h) return 0;
  // The line's reach inside the image, behind the point and ahead of it.
  const int behind = std::min({back, dx > 0 ? x : dx < 0 ? w - 1 - x : back, dy > 0 ? y : dy < 0 ? h - 1 - y : back});
  const int ahead = std::min({reach, dx > 0 ? w - x : dx < 0 ? x + 1 : reach, dy > 0 ? h - y : dy < 0 ? y + 1 : reach});
  if (behind + ahead < 2 * kGratingElements) return -1;
  const std::ptrdiff_t step = static_cast<std::ptrdiff_t>(dy) * image.stride + dx;
  const OneWidthRun run = RunOfOneWidth(image.At(x - behind * dx, y - behind * dy), step, behind + ahead, behind, 64);
  // The point lies in the run, or in the element cut at its start.
  if (LongEnough(run) && run.first <= behind + run.widest && run.last > behind) return run.last - behind;
  // A run that held to the line's end was too short for it.
  return run.broken ? 0 : -1;
}

namespace {

// The run from (x, y) to the image's edge by (dx, dy): it must hold to the edge, but for an element cut
// there. The contrast is the one about the point.
bool RunToEdge(const GrayImage& image, int x, int y, int dx, int dy, OneWidthRun& run) {
  const int w = static_cast<int>(image.width), h = static_cast<int>(image.height);
  const int n = dx > 0 ? w - x : dx < 0 ? x + 1 : dy > 0 ? h - y : y + 1;
  const std::ptrdiff_t step = static_cast<std::ptrdiff_t>(dy) * image.stride + dx;
  run = RunOfOneWidth(image.At(x, y), step, n, 0, 64);
  return run.first >= 0 && !run.broken && run.narrowest != 0 && run.first <= run.widest &&
         n - 1 - run.last < run.widest;
}

}  // namespace

bool SeedInGrating(const GrayImage& image, int x, int y) {
  if (x < 0 || y < 0 || x >= static_cast<int>(image.width) || y >= static_cast<int>(image.height)) return false;
  for (const bool across : {false, true}) {
    const int dx = across ? 0 : 1, dy = across ? 1 : 0;
    OneWidthRun ahead, behind;
    if (!RunToEdge(image, x, y, dx, dy, ahead) || !RunToEdge(image, x, y, -dx, -dy, behind)) continue;
    OneWidthRun both = ahead;
    both.elements += behind.elements;
    both.narrowest = std::min(ahead.narrowest, behind.narrowest);
    // The halves' elements within about a run's own spread of each other, bars and spaces alike: a grating
    // of thin bars on wide spaces is left to the field searches.
    const int least = both.narrowest, most = std::max(ahead.widest, behind.widest);
    if (most - least > std::max(1, (least + 2) / 4) + 1) continue;
    if (LongEnough(both)) return true;
  }
  return false;
}

namespace {

// The point k eighths of the way from a field's corner i to its corner j: lines across the bars.
Point Across(const Region& field, int k, int i, int j) {
  const Point& a = field.corner[i];
  const Point& d = field.corner[j];
  return Point{a.x + (d.x - a.x) * k / 8, a.y + (d.y - a.y) * k / 8};
}

constexpr int kLineCapacity = 1024;

// The pixels of the line from `from` to `to`, one a step, into `samples` (kLineCapacity of them);
// -1 where the line leaves the frame, is a point or is longer.
int SampleLine(const GrayImage& image, const Point& from, const Point& to, std::uint16_t* samples) {
  const Rectangle frame{0, 0, static_cast<int>(image.width) - 1, static_cast<int>(image.height) - 1};
  if (!Geometry::IsIncluding(frame, from) || !Geometry::IsIncluding(frame, to) || from == to) return -1;
  int n = 0;
  PtrLineSegment walk;
  walk.Set(image, LineSegment{from, to});
  walk.Walk(1, [&](std::uint16_t* p, std::int32_t) {
    if (n < kLineCapacity) samples[n++] = *p;
  });
  return n < kLineCapacity ? n : -1;
}

}  // namespace

bool EvenGrating(const GrayImage& image, const Region& field, bool beyond) {
  std::uint16_t samples[kLineCapacity];
  // The middle line first: most fields fail there. Beyond: half the field's height past its top and its
  // bottom too, where a postal symbol's tracker band has ascenders or descenders only, or ground; a line
  // that leaves the frame there holds (bars to the frame's edge are no postal symbol's).
  for (const int k : {4, 2, 6, -4, 12}) {
    if (!beyond && (k < 0 || k > 8)) break;
    const int n = SampleLine(image, Across(field, k, 0, 3), Across(field, k, 1, 2), samples);
    if (n < 0 && (k < 0 || k > 8)) continue;
    if (n < 0) return false;
    // One run from end to end, but for an element cut at each: a symbol's start and stop patterns, at
    // its ends, break it.
    const OneWidthRun run = RunOfOneWidth(samples, 1, n, 0, n);
    if (!LongEnough(run) || run.first > run.widest || n - 1 - run.last >= run.widest) return false;
  }
  return true;
}

namespace {

// The widths of the bars and spaces that the line from `from` to `to` passes whole, dark and light
// about `middle` (where negative, the middle of the line's own contrast, written back), and the pieces
// of elements its ends cut; -1 where the line leaves the frame or has no contrast.
int WholeElements(const GrayImage& image, const Point& from, const Point& to, std::uint16_t* widths,
                  int capacity, int& middle, int* cut) {
  std::uint16_t samples[kLineCapacity];
  const int n = SampleLine(image, from, to, samples);
  if (n < 0) return -1;
  if (middle < 0) {
    const auto range = std::minmax_element(samples, samples + n);
    if (*range.second - *range.first < 8) return -1;
    middle = (*range.first + *range.second) / 2;
  }
  int m = 0, first = -1, last = -1;
  bool dark = samples[0] < middle;
  for (int i = 1; i < n; ++i) {
    const bool d = samples[i] < middle;
    if (d == dark) continue;
    dark = d;
    if (last >= 0 && m < capacity) widths[m++] = static_cast<std::uint16_t>(i - last);
    if (first < 0) first = i;
    last = i;
  }
  cut[0] = first < 0 ? n : first;
  cut[1] = last < 0 ? n : n - last;
  return m;
}

// Whether stretches of repeats cover the widths but for `spare` elements at most. A stretch repeats
// the same p widths (p even, up to kTileElements) three times or more over 12 elements or more; at
// either end of the line, where it may be cut, twice.
bool CoveredByRepeats(const std::uint16_t* w, int m, int spare) {
  auto same = [](int x, int y) { return std::abs(x - y) <= std::max(1, (std::min(x, y) + 2) / 4); };
  for (int i = 0; i < m;) {
    int end = -1;
    for (int p = 2; p <= kTileElements && end < 0; p += 2) {
      const int need = std::max(2 * p, 12 - p);
      int l = 0;
      while (i + l + p < m && same(w[i + l], w[i + l + p])) ++l;
      if (l >= need || (l >= p && (i == 0 || i + l + p == m))) end = i + l + p;
    }
    if (end >= 0) {
      i = end;
    } else {
      if (--spare < 0) return false;
      ++i;
    }
  }
  return true;
}

}  // namespace

bool RepeatedTiles(const GrayImage& image, const Region& field) {
  const Rectangle frame{0, 0, static_cast<int>(image.width) - 1, static_cast<int>(image.height) - 1};
  constexpr int kCapacity = 1024;
  std::uint16_t w[kCapacity];
  // The middle line first: most fields fail there.
  for (const int k : {4, 2, 6}) {
    const Point from = Across(field, k, 0, 3), to = Across(field, k, 1, 2);
    int middle = -1, cut[2];
    const int m = WholeElements(image, from, to, w, kCapacity, middle, cut);
    if (m < kTileFieldElements || !CoveredByRepeats(w, m, kTileSpare)) return false;
    if (k != 4) continue;
    // Tiles go on past the field's ends (or the frame ends them); a symbol's quiet zone, wider than any of
    // its elements, ends it. The middle line is followed two widest elements on at each end, up to the
    // frame.
    const int widest = *std::max_element(w, w + m), most = widest + std::max(1, (widest + 2) / 4);
    const int dx = to.x - from.x, dy = to.y - from.y, n = std::max(std::abs(dx), std::abs(dy));
    auto beyond = [&](const Point& p, int sign) {
      for (int e = 2 * widest + 2; e > 0; --e) {
        const Point q{p.x + sign * dx * e / n, p.y + sign * dy * e / n};
        if (Geometry::IsIncluding(frame, q)) return q;
      }
      return p;
    };
    const int m2 = WholeElements(image, beyond(from, -1), beyond(to, 1), w, kCapacity, middle, cut);
    if (m2 < m || cut[0] > most || cut[1] > most || *std::max_element(w, w + m2) > most) return false;
  }
  return true;
}

namespace {

// Cuts a height walked beside a row already found at that row's near edge (the one facing `from`,
// where the walk began). Where the bars of two stacked rows line up across the separator the walk
// runs on into the found row, or through it: the height no longer matches its neighbours', and the
// top or bottom fitted through it slants across the rows.
bool ClipAtRow(const Region& row, const Point& from, LineSegment& s) {
  Line edges[2];
  Geometry::CalcLine(row.corner[0], row.corner[1], edges[0]);
  Geometry::CalcLine(row.corner[3], row.corner[2], edges[1]);
  Point centre;
  Geometry::CalcCenterPoint(row, centre);
  for (const Line& e : edges) {
    const bool rowSide = e.Value(centre) < 0;
    if ((e.Value(from) < 0) == rowSide) continue;
    const bool startIn = (e.Value(s.start) < 0) == rowSide, endIn = (e.Value(s.end) < 0) == rowSide;
    if (startIn == endIn) return false;
    Line l;
    Geometry::CalcLine(s.start, s.end, l);
    Point x;
    if (!Geometry::CalcCrossPoint(l, e, x) || x == (startIn ? s.end : s.start)) return false;
    (startIn ? s.start : s.end) = x;
    return true;
  }
  return false;
}

// The direction along a found row where its two edges agree within 3 degrees (sine 0.05): the sum
// of both edges, each from the row's start to its end.
bool RowsDirection(const Region& row, Vector& out) {
  const std::int64_t ax = row.corner[1].x - row.corner[0].x, ay = row.corner[1].y - row.corner[0].y;
  const std::int64_t bx = row.corner[2].x - row.corner[3].x, by = row.corner[2].y - row.corner[3].y;
  const std::int64_t cross = ax * by - ay * bx;
  const std::int64_t a2 = ax * ax + ay * ay, b2 = bx * bx + by * by;
  if (a2 == 0 || b2 == 0 || ax * bx + ay * by <= 0 || cross * cross * 400 > a2 * b2) return false;
  out = Vector{static_cast<std::int32_t>(ax + bx), static_cast<std::int32_t>(ay + by)};
  return true;
}

bool InRing(const RingStackInterface<Region>& ring, const Point& p) {
  RingStackIterator<Region> it = ring.GetReverceIterator();
  while (!it.finished) {
    if (search::Covers(*it.current, p)) return true;
    it.Next();
  }
  return false;
}

// The bars' own direction where the one the search walked is a step off them. The direction analysis
// rounds to steps of a sixteenth of a half turn, and the leaning staircase a resampled sharp edge
// makes can tip it into the neighbouring step: the heights, walked along it, still end on the bars'
// top and bottom, but sides drawn along it shear the field across the bars. The bars stand square to
// the fitted top and bottom where those two agree; that direction is taken when the walked one is
// more than half a step (5.6 degrees) and at most a step and a half (17 degrees) off it. Bars much
// taller than their elements are sheared across more than an element within the nearest step already
// (a side through the first bar's corner cuts into the symbol at its other end, and the lines from
// its middle start inside the symbol): there a quarter step (2.8 degrees) off is enough.
// `least`: the least squared sine taken, in 1/10,000.
bool BarsAcrossEnds(const Line& top, const Line& bottom, const LineSegment& walked, std::int64_t least,
                    Vector& bars) {
  std::int64_t wx = std::int64_t{walked.end.x} - walked.start.x, wy = std::int64_t{walked.end.y} - walked.start.y;
  const std::int64_t wm = std::max(wx < 0 ? -wx : wx, wy < 0 ? -wy : wy);
  if (wm == 0) return false;
  // Every vector at a Chebyshev length of 1024, so that the squared products below stay in 64 bits.
  wx = wx * 1024 / wm;
  wy = wy * 1024 / wm;
  auto normal = [&](const Line& l, std::int64_t& x, std::int64_t& y) {
    const std::int64_t m = std::max(l.a < 0 ? -std::int64_t{l.a} : l.a, l.b < 0 ? -std::int64_t{l.b} : l.b);
    if (m == 0) return false;
    x = std::int64_t{l.a} * 1024 / m;
    y = std::int64_t{l.b} * 1024 / m;
    if (x * wx + y * wy < 0) x = -x, y = -y;
    return true;
  };
  std::int64_t ax, ay, bx, by;
  if (!normal(top, ax, ay) || !normal(bottom, bx, by)) return false;
  // Top and bottom within 6 degrees of each other (sine 0.105, squared 109/10,000).
  const std::int64_t ab = ax * by - ay * bx;
  if (ab * ab * 10000 > 109 * (ax * ax + ay * ay) * (bx * bx + by * by)) return false;
  const std::int64_t nx = ax + bx, ny = ay + by;
  const std::int64_t cross = nx * wy - ny * wx;
  const std::int64_t n2 = nx * nx + ny * ny, w2 = wx * wx + wy * wy;
  // The sine of 17 degrees, squared: 855/10,000.
  if (cross * cross * 10000 <= least * n2 * w2 || cross * cross * 10000 > 855 * n2 * w2) return false;
  bars = Vector{static_cast<std::int32_t>(nx), static_cast<std::int32_t>(ny)};
  return true;
}

// The level turns by more than swing along a segment: the edges it crosses.
unsigned Turns(const GrayImage& image, const Point& from, const Point& to, int swing) {
  PtrLineSegment walk;
  walk.Set(image, LineSegment{from, to});
  int top = -1, bottom = -1, rising = 0;
  unsigned turns = 0;
  walk.Walk(1, [&](std::uint16_t* p, std::int32_t) {
    const int v = *p;
    if (top < 0) {
      top = bottom = v;
    } else if (rising >= 0 && v < top - swing) {
      turns += rising > 0 ? 1 : 0;
      rising = -1;
      bottom = v;
    } else if (rising <= 0 && v > bottom + swing) {
      turns += rising < 0 ? 1 : 0;
      rising = 1;
      top = v;
    } else {
      top = v > top ? v : top;
      bottom = v < bottom ? v : bottom;
    }
  });
  return turns;
}

// Whether lines along the bars' own direction, at `places` + 1 places (five by default) from the
// middle of the first height to that of the last, cross clearly fewer edges than lines along the
// heights walked: a line along the bars stays in one bar or space, one a step off crosses the bars
// (few, where they are wide, or far apart as a postal code's: 2 against 5, so the walked count need
// only reach one and a half times the other and one and a half more).
// Each count is the least of three lines two pixels apart across the bars, so that a line laid on
// an edge (whose resampled staircase it weaves through) is not taken for one across the bars.
// Top and bottom fitted over bars of unequal length (the longer guard bars of UPC/EAN) lean too, and
// there the walked direction is the one along the bars.
bool AlongFewerEdges(const GrayImage& image, const LineSegment& walked, const Point& cf, const Point& ck,
                     const Vector& bars, int places = 4) {
  const Rectangle frame{0, 0, static_cast<int>(image.width) - 1, static_cast<int>(image.height) - 1};
  if (!Geometry::IsIncluding(frame, cf) || !Geometry::IsIncluding(frame, ck) || cf == ck) return false;
  const int swing = QuarterSwing(image, cf, ck);
  if (swing <= 0) return false;
  // Both directions over the middle four fifths of the walked height's length.
  const std::int32_t wx = walked.end.x - walked.start.x, wy = walked.end.y - walked.start.y;
  const std::int32_t half = static_cast<std::int32_t>(Cheb(walked)) * 2 / 5;
  const std::int32_t bm = std::max(bars.x < 0 ? -bars.x : bars.x, bars.y < 0 ? -bars.y : bars.y);
  const std::int32_t wm = std::max(wx < 0 ? -wx : wx, wy < 0 ? -wy : wy);
  const std::int32_t ux = ck.x - cf.x, uy = ck.y - cf.y;
  const std::int32_t um = std::max(ux < 0 ? -ux : ux, uy < 0 ? -uy : uy);
  if (half <= 0 || bm == 0 || wm == 0) return false;
  const Vector b{static_cast<std::int32_t>(std::int64_t{bars.x} * half / bm),
                 static_cast<std::int32_t>(std::int64_t{bars.y} * half / bm)};
  const Vector w{static_cast<std::int32_t>(std::int64_t{wx} * half / wm),
                 static_cast<std::int32_t>(std::int64_t{wy} * half / wm)};
  const Vector u{2 * ux / um, 2 * uy / um};
  auto least = [&](const Point& c, const Vector& v, unsigned& out) {
    out = ~0u;
    for (int k = -1; k <= 1; ++k) {
      const Point m{c.x + k * u.x, c.y + k * u.y};
      const Point p0{m.x - v.x, m.y - v.y}, p1{m.x + v.x, m.y + v.y};
      if (!Geometry::IsIncluding(frame, p0) || !Geometry::IsIncluding(frame, p1)) return false;
      const unsigned t = Turns(image, p0, p1, swing);
      out = t < out ? t : out;
    }
    return true;
  };
  unsigned alongBars = 0, alongWalked = 0;
  for (int j = 0; j <= places; ++j) {
    const Point c{cf.x + ux * j / places, cf.y + uy * j / places};
    unsigned tb, tw;
    if (!least(c, b, tb) || !least(c, w, tw)) return false;
    alongBars += tb;
    alongWalked += tw;
  }
  return 3 * alongBars + 3 <= 2 * alongWalked;
}

}  // namespace

Vector BarStepVector(int d) {
  static const Vector kTable[16] = {{0, 4},  {1, 4},  {2, 4},  {3, 4},  {4, 4},   {4, 3},   {4, 2},   {4, 1},
                                    {-4, 0}, {-4, 1}, {-4, 2}, {-4, 3}, {-4, 4}, {-3, 4}, {-2, 4}, {-1, 4}};
  return kTable[d & 15];
}

bool NormaliseInside(const RectangleBorder& inner, Line& line) {
  LineSegment s;
  if (!Geometry::CalcLineSegment(line, inner, s)) return false;
  s.CalcLine(line);
  return true;
}

bool FitBoundaryLines(const RectangleBorder& border, const LineSegmentWithWidth* segments, unsigned count,
                      Point* fitPoints, Line& lineA, Line& lineB, Region& region) {
  for (unsigned i = 0; i < count; ++i) fitPoints[i] = segments[i].lineSegment.start;
  auto it = ArrayIterator<Point>::Backward(fitPoints + count - 1, fitPoints);
  Geometry::CalcLine(it, lineA, -1);
  for (unsigned i = 0; i < count; ++i) fitPoints[i] = segments[i].lineSegment.end;
  it = ArrayIterator<Point>::Backward(fitPoints + count - 1, fitPoints);
  Geometry::CalcLine(it, lineB, -1);
  LineSegment sa, sb;
  if (!Geometry::CalcLineSegment(lineA, border, sa) || !Geometry::CalcLineSegment(lineB, border, sb)) return false;
  const Vector va{sa.end.x - sa.start.x, sa.end.y - sa.start.y};
  const bool steep = (va.y < 0 ? -va.y : va.y) >= (va.x < 0 ? -va.x : va.x);
  auto key = [steep](const Point& p) { return steep ? p.y : p.x; };
  const bool aStartFirst = key(sa.start) <= key(sa.end);
  region.corner[0] = aStartFirst ? sa.start : sa.end;
  region.corner[1] = aStartFirst ? sa.end : sa.start;
  const bool bEndLast = key(sb.end) >= key(sb.start);
  region.corner[2] = bEndLast ? sb.end : sb.start;
  region.corner[3] = bEndLast ? sb.start : sb.end;
  return true;
}

bool FitBoundaryLinesInside(const GrayImage& image, const RectangleBorder& border,
                            const LineSegmentWithWidth* segments, unsigned count, Point* fitPoints, Line& lineA,
                            Line& lineB) {
  Region fitted;
  if (!FitBoundaryLines(border, segments, count, fitPoints, lineA, lineB, fitted)) return false;
  const RectangleBorder inner = RectangleBorder::FromImage(image, 1);
  return NormaliseInside(inner, lineA) && NormaliseInside(inner, lineB);
}

void DropFirstSegment(LineSegmentWithWidth* segments, unsigned& count) {
  Memory::Delete(segments, count * sizeof(LineSegmentWithWidth), sizeof(LineSegmentWithWidth), 0);
  --count;
}

void DropFartherEnd(LineSegmentWithWidth* segments, unsigned& count, int reference) {
  const int first = static_cast<int>(Cheb(segments[0].lineSegment)) - reference;
  const int last = static_cast<int>(Cheb(segments[2].lineSegment)) - reference;
  if ((last < 0 ? -last : last) < (first < 0 ? -first : first)) {
    DropFirstSegment(segments, count);
  } else {
    --count;
  }
}

bool BarStackRangeAnalysis::Start(const GrayImage&, const CyclePatternSegment<5u>& cross,
                                  const PtrPoint&) const {
  if ((phase & 1u) != 0) {
    phase += 1;
    return false;
  }
  unsigned lo = 0xFFFFu, hi = 0;
  cross.VisitEach(cross.start.pixel, [&](const std::uint16_t* p) {
    if (*p < lo) lo = *p;
    if (*p > hi) hi = *p;
  });
  const unsigned contrast = cross.count == 0 ? 0 : hi - lo;
  if (cross.count != 0 && contrast >= 127 && 3 * contrast >= maxContrast) {
    if (5 * contrast > 4 * maxContrast) maxContrast = contrast;
    failCount = 0;
    phase += 1;
    return false;
  }
  if (phase == 0 && leading < leadLimit) {
    leading += 1;
    return false;
  }
  failCount += 1;
  return failCount == failLimit;
}

bool BarStackRangeAnalysis::Start(const GrayImage& image, const CodeAnalysisBelt& belt, unsigned limit,
                                  CodeAnalysisBelt& out, unsigned lead) const {
  failLimit = limit;
  failCount = 0;
  maxContrast = 0;
  phase = 0;
  leading = 0;
  leadLimit = lead;
  CyclePatternSegment<5u> cross = belt.cross;
  belt.along.Walk(belt.along.start.pixel, [&](std::uint16_t* p) {
    cross.start.pixel = p + belt.offset;
    return Start(image, cross, PtrPoint{p});
  });
  out = belt;
  out.along.count = phase == 0 ? 0 : phase + leading;
  return true;
}

bool BarStackRangeAnalysis::Start(const GrayImage& image, const RectangleBorder& border, const PtrPoint& start,
                                  unsigned crossLength, Direction<4u> dir, const unsigned&, Direction<4u> cross,
                                  unsigned, unsigned alongStep, CodeAnalysisBelt& front, CodeAnalysisBelt& back,
                                  unsigned lead) const {
  CodeAnalysisBelt front0, back0;
  if (!CodeAnalysisBelt::CreateFrontAndBackBelt(image, Coordinates(image, start.pixel), start, crossLength, dir,
                                                alongStep, cross, 2, border, front0, back0)) {
    return false;
  }
  Start(image, front0, 3, front, lead);
  return Start(image, back0, 3, back, lead);
}

BarCodeSearcher::BarCodeSearcher(GradientSampling& sampling, RingStackInterface<Region>& searched,
                                 const RingStackInterface<Region>& labels)
    : heightAnalysis(sampling, labels), barSearcher(sampling), status(0), searchedRegions(&searched),
      labelRegions(&labels) {}

bool BarCodeSearcher::CalcNextBarHeightSegment(const GrayImage& image, const RectangleBorder& border,
                                               Direction<4u> dir, unsigned b, unsigned c, unsigned a,
                                               const LineSegment& previousIn, const Vector& vec,
                                               LineSegmentWithWidth& out, const Vector& lean) const {
  const LineSegment previous = previousIn;  // the walk passes out's own segment here
  const int ci = static_cast<int>(c);
  const LineSegment guess = Moved(previous, Vector{ci * vec.x / 4 + lean.x, ci * vec.y / 4 + lean.y});
  const Point c1 = Centre(guess);
  if (!Geometry::IsIncluding(border, c1)) {
    heightAnalysis.state = 1;  // no belt can be built across a centre beyond the border
    return false;
  }
  if (!heightAnalysis.Start(image, border, PtrPoint{image.At(c1.x, c1.y)}, dir, b, c, a, previous, out)) {
    return false;
  }
  clipped = besideRow != nullptr && ClipAtRow(*besideRow, c1, out.lineSegment);
  const Point c2 = Centre(out.lineSegment);
  const unsigned len = Cheb(out.lineSegment);
  if (len < ((b - 3) * 2 * a + a) * 2) return false;
  const unsigned drift = Cheb(c1, c2);
  if (drift > (len / 3 > 2 * a ? len / 3 : 2 * a)) return false;
  const unsigned l = Cheb(previous);
  const unsigned lower = l > 16 * a ? l - 16 * a : (3 * l < 16 ? 4 : 3 * l / 4);
  if (len < lower) return false;
  return len <= (4 * l / 3 > l + 4 ? 4 * l / 3 : l + 4);
}

bool BarCodeSearcher::Start(const GrayImage& image, const RectangleBorder& border, const PtrPoint& start,
                            Direction<4u> dir, unsigned a, unsigned b, const Vector& vecBack, const Vector& vecFwd,
                            Region& region, unsigned c) const {
  LineSegmentWithWidth out0;
  if (!heightAnalysis.Start(image, border, start, dir, a, b, out0, c)) return false;
  bool clipped0 = besideRow != nullptr && ClipAtRow(*besideRow, Coordinates(image, start.pixel), out0.lineSegment);
  unsigned d = Cheb(out0.lineSegment);
  if (d > 120 * a) {
    status = 1;
    return false;
  }
  const unsigned minimum = 2 * a * (2 * b - 5);
  if (d < minimum) {
    if (!heightAnalysis.Start(image, border, start, dir, a, b, out0, 12 * a)) return false;
    clipped0 = besideRow != nullptr && ClipAtRow(*besideRow, Coordinates(image, start.pixel), out0.lineSegment);
    d = Cheb(out0.lineSegment);
    if (d < minimum) return false;
  }
  const unsigned contrast0 = heightAnalysis.contrastSum;  // the mean of out0's cross sections
  const unsigned half = a >> 1 > 1 ? a >> 1 : 1;
  const unsigned w = half * out0.width < 32 * a ? half * out0.width : 32 * a;

  bool touched = false;
  unsigned forward = 0;
  LineSegmentWithWidth cur = out0;
  // The step across the bars is the searched direction's, up to some 8 degrees off the bars' own:
  // along bars a few modules high (a stacked symbol's low rows) its guesses leave the row within a
  // few steps. A low chain that would end there tries once more with the guess moved by the mean
  // drift of its heights from the step so far; a chain that follows its step keeps its heights.
  const Point origin = Centre(out0.lineSegment);
  const int wi = static_cast<int>(w);
  auto next = [&](const Vector& vec, int steps) {
    const LineSegment previous = cur.lineSegment;
    if (CalcNextBarHeightSegment(image, border, dir, b, w, a, previous, vec, cur)) return true;
    if (steps == 0 || heightAnalysis.state != 0 || Cheb(previous) > 8 * a) return false;
    const Point c = Centre(previous);
    const Vector lean{(c.x - origin.x - steps * (wi * vec.x / 4)) / steps,
                      (c.y - origin.y - steps * (wi * vec.y / 4)) / steps};
    // A pixel a step is within the heights' own ends' wander; more than a step 7 degrees off drifts
    // is no row's turn.
    const int drift = std::max(std::abs(lean.x), std::abs(lean.y));
    if (drift < 2 || drift > wi / 8) return false;
    if (CalcNextBarHeightSegment(image, border, dir, b, w, a, previous, vec, cur, lean)) return true;
    heightAnalysis.state = 0;
    return false;
  };
  while (next(vecFwd, static_cast<int>(forward))) {
    if (heightAnalysis.state == 1) touched = true;
    if (forward == kSegments) return false;
    forwardClipped[forward] = clipped;
    forwardSegments[forward++] = cur;
  }
  bool endFwd = heightAnalysis.state == 1;
  if (forward + 1 > kSegments) return false;
  unsigned n = 0;
  for (unsigned i = forward; i > 0; --i) {
    orderedClipped[n] = forwardClipped[i - 1];
    orderedSegments[n++] = forwardSegments[i - 1];
  }
  orderedClipped[n] = clipped0;
  orderedSegments[n++] = out0;
  cur = out0;
  const unsigned before = n;
  while (next(vecBack, static_cast<int>(n - before))) {
    if (heightAnalysis.state == 1) touched = true;
    if (n == kSegments) return false;
    orderedClipped[n] = clipped;
    orderedSegments[n++] = cur;
  }
  bool endBack = heightAnalysis.state == 1;
  // A height cut at the found row's edge ends there, not at the bars' end: out of the fit while two
  // whole ones remain.
  unsigned whole = 0;
  for (unsigned i = 0; i < n; ++i) whole += orderedClipped[i] ? 0 : 1;
  if (whole >= 2 && whole < n) {
    unsigned kept = 0;
    for (unsigned i = 0; i < n; ++i) {
      if (!orderedClipped[i]) orderedSegments[kept++] = orderedSegments[i];
    }
    n = kept;
  }
  if (n < 2) return false;

  LineSegmentWithWidth* list = orderedSegments;
  if (d > 4 * a) {
    if (n == 2) {
      if (b > 3) return false;
    } else if (n == 3) {
      if (b >= 5) return false;
      DropFartherEnd(list, n, static_cast<int>(d));
    } else {
      // Both end heights off the middle two by over a third: a chain cut short by wide elements on
      // both sides, whose sides would be fitted over two heights a step apart and whose walks end at
      // the first wide element. No field at this step: a finer one from the next seed spans the bars.
      if (n == 4) {
        const unsigned mid = (Cheb(list[1].lineSegment) + Cheb(list[2].lineSegment)) / 2;
        auto off = [mid](const LineSegmentWithWidth& s) {
          const unsigned h = Cheb(s.lineSegment);
          return 3 * h < 2 * mid || 3 * h > 4 * mid;
        };
        if (off(list[0]) && off(list[3])) return false;
      }
      DropFirstSegment(list, n);
      --n;
    }
  } else if (n >= 5) {
    DropFirstSegment(list, n);
    --n;
  }
  Line lineA, lineB;
  if (!FitBoundaryLinesInside(image, border, list, n, fitPoints, lineA, lineB)) return false;
  const RectangleBorder inner = RectangleBorder::FromImage(image, 1);
  // Beside a found row whose two edges agree: the direction its rows run.
  Vector rows;
  const bool alongRows = besideRow != nullptr && RowsDirection(*besideRow, rows);
  if (alongRows) {
    // A stacked symbol's rows run side by side: a top or bottom fitted more than 3 degrees across the
    // found row's direction (over a few heights whose ends the separator's squares make ragged) takes
    // that direction through the heights' mean ends. Over low rows (heights of 8 steps on average or
    // less) from 1 degree (sine 1/60): a degree over a long row is half a row 4.5 modules high.
    std::int64_t sx = 0, sy = 0, ex = 0, ey = 0;
    for (unsigned i = 0; i < n; ++i) {
      sx += list[i].lineSegment.start.x;
      sy += list[i].lineSegment.start.y;
      ex += list[i].lineSegment.end.x;
      ey += list[i].lineSegment.end.y;
    }
    const std::int64_t ni = n;
    const Point ms{static_cast<std::int32_t>(sx / ni), static_cast<std::int32_t>(sy / ni)};
    const Point me{static_cast<std::int32_t>(ex / ni), static_cast<std::int32_t>(ey / ni)};
    std::int64_t heights = 0;
    for (unsigned i = 0; i < n; ++i) heights += Cheb(list[i].lineSegment);
    const std::int64_t off = heights <= std::int64_t{8} * a * n ? 3600 : 400;  // 1 / sine squared
    auto along = [&rows, off](Line& line, const Point& through) {
      const std::int64_t lx = line.b, ly = -std::int64_t{line.a}, rx = rows.x, ry = rows.y;
      const std::int64_t cross = lx * ry - ly * rx;
      if (cross * cross * off <= (lx * lx + ly * ly) * (rx * rx + ry * ry)) return true;
      line = Line{};
      Geometry::CalcLine(through, Point{through.x + rows.x, through.y + rows.y}, line);
      return false;
    };
    if (!along(lineA, ms) && !NormaliseInside(inner, lineA)) return false;
    if (!along(lineB, me) && !NormaliseInside(inner, lineB)) return false;
  }
  const LineSegmentWithWidth& f = list[0];
  const LineSegmentWithWidth& k = list[n - 1];
  unsigned lengthSum = 0, widthSum = 0;
  for (unsigned i = 0; i < n; ++i) {
    lengthSum += Cheb(list[i].lineSegment);
    widthSum += list[i].width;
  }
  const unsigned meanLength = lengthSum / n, meanWidth = widthSum / n;
  const Point cf = Centre(f.lineSegment), ck = Centre(k.lineSegment);
  Vector v{ck.x - cf.x, ck.y - cf.y};
  const int across = (Orientation(v) - dir.value) & 15;
  if (across < 5 || across > 11) return false;
  const int e = Geometry::CalcChebyshevDistance(v);
  if (e == 0) return false;  // the segments do not spread across the bars
  const int ai = static_cast<int>(a);
  v = Vector{ai * v.x / e, ai * v.y / e};
  const Vector negV{-v.x, -v.y};
  Line lineF, lineK;
  f.lineSegment.CalcLine(lineF);
  k.lineSegment.CalcLine(lineK);
  unsigned element16 = MeanElementWidth16(image, cf, ck);
  // Heights found a few steps apart only (a row beside another one, between wide elements) span too
  // few elements to measure them, and without a measure no quiet run ends the walks along the row:
  // a wide space ends them. The line is lengthened each way by the bars' height.
  const int stepLength = Geometry::CalcChebyshevDistance(vecFwd);
  if (element16 == 0 && stepLength > 0) {
    const int steps = static_cast<int>(Cheb(f.lineSegment)) / stepLength;
    const Point from{cf.x + steps * vecBack.x, cf.y + steps * vecBack.y};
    const Point to{ck.x + steps * vecFwd.x, ck.y + steps * vecFwd.y};
    element16 = MeanElementWidth16(image, from, to);
  }
  // The least turn taken: half a step (sine 5.6 degrees squared, 98/10,000); a quarter step (24/10,000)
  // where the turn shears the walked height across more than a mean element (sine over element / height).
  const std::int64_t height = Cheb(f.lineSegment);
  std::int64_t least = 98;
  if (height > 0 && element16 > 0) {
    const std::int64_t e = element16;
    const std::int64_t shear = 10000 * e * e / (256 * height * height);
    least = shear < 24 ? 24 : (shear < 98 ? shear : 98);
  }
  // Beside a found row the top and bottom run along the rows, and the heights, whose ends the
  // separator's squares make ragged, lean off the bars: a turn of 3 degrees (sine 0.05) is taken.
  if (alongRows && least > 25) least = 25;
  Vector bars;
  // Beside a found row the turn taken is small, and over bars a few elements high lines along the
  // walked heights cross an edge at only some places: one place a mean element (up to 32), so that
  // the counts are not left to five lines that may all fall inside bars.
  int places = 4;
  if (alongRows && element16 > 0) {
    const int p = static_cast<int>(16 * Cheb(cf, ck) / element16);
    places = p < 4 ? 4 : (p > 32 ? 32 : p);
  }
  if (BarsAcrossEnds(lineA, lineB, f.lineSegment, least, bars) &&
      AlongFewerEdges(image, f.lineSegment, cf, ck, bars, places)) {
    lineF = Line{};
    lineK = Line{};
    Geometry::CalcLine(cf, Point{cf.x + bars.x, cf.y + bars.y}, lineF);
    Geometry::CalcLine(ck, Point{ck.x + bars.x, ck.y + bars.y}, lineK);
  }
  if (!NormaliseInside(inner, lineF) || !NormaliseInside(inner, lineK)) return false;
  const unsigned edgeTolerance = b > 4 ? 4 : 3;
  unsigned limit = meanWidth < 3 * meanLength ? meanWidth : 3 * meanLength;
  if (limit < 32) limit = 32;
  limit >>= 1;
  // A line counts as bars once about five edges have gathered since the last such line, and the
  // check's samples see half the edges of a perfectly sharp symbol, or none: the run goes on while
  // lines still cross edges, up to the symbol's widest stretch of that many edges with room to spare,
  // sixteen mean elements (where they see none, without that bound); ground without edges four mean
  // elements wide (seven modules and more, wider than any element but GS1 DataBar's) ends it.
  const unsigned spanned = (16 * element16 / 16 + a - 1) / a;
  heightAnalysis.quietRun = quietElements * element16 / 16;
  heightAnalysis.runLimit = spanned > limit ? spanned : limit;
  heightAnalysis.barContrast = contrast0;
  Line out1 = lineF, out2 = lineK;
  const bool r1 = heightAnalysis.Start(image, lineA, lineB, border, 0, lineF, negV, dir, edgeTolerance, limit, out1);
  const unsigned ground1 = heightAnalysis.groundAtFrame;
  Point printAt[2];
  unsigned prints = 0;
  if (heightAnalysis.printMet) printAt[prints++] = heightAnalysis.printAt;
  const bool r2 = heightAnalysis.Start(image, lineA, lineB, border, 0, lineK, v, dir, edgeTolerance, limit, out2);
  if (heightAnalysis.printMet) printAt[prints++] = heightAnalysis.printAt;
  const unsigned ground = r1 ? heightAnalysis.groundAtFrame : ground1;
  groundToFrame = r1 != r2 && 4 * ground >= heightAnalysis.quietRun;
  heightAnalysis.quietRun = 0;
  heightAnalysis.runLimit = 0;
  heightAnalysis.barContrast = 0;
  if (r1 && !r2) endFwd = false;
  if (!r1 && r2) endBack = false;
  if (!(r1 && r2) && endFwd != endBack) status = 2;
  NormaliseInside(inner, out1);
  NormaliseInside(inner, out2);
  Point p[4];
  const bool upper = (dir.value & 8) != 0;
  const Line& first = upper ? out1 : out2;
  const Line& second = upper ? out2 : out1;
  if (!Geometry::CalcCrossPoint(lineB, first, p[0]) || !Geometry::CalcCrossPoint(lineB, second, p[1]) ||
      !Geometry::CalcCrossPoint(lineA, second, p[2]) || !Geometry::CalcCrossPoint(lineA, first, p[3])) {
    return false;
  }
  if (!touched) {
    const unsigned h1 = Cheb(p[0], p[3]), h2 = Cheb(p[1], p[2]);
    const unsigned longer = h1 >= h2 ? h1 : h2, shorter = h1 >= h2 ? h2 : h1;
    if (longer > 12 * a && longer > 3 * shorter) return false;
  }
  region = Region{{p[0], p[1], p[2], p[3]}};
  Point x;
  if (Geometry::CalcCrossPoint(lineA, lineB, x)) {
    Rectangle span;
    Geometry::CalcRectangle(p[0], p[1], span);
    if (Geometry::IsIncluding(span, x)) return false;
  }
  NotePrintBeyond(printAt, prints);
  return true;
}

// Print met past a field's quiet ground (its walk ended there) is searched as a field of its own: a
// neighbour standing 13 modules or more beyond a small symbol, whose own probes may all have gone to
// the symbol's field before.
void BarCodeSearcher::NotePrintBeyond(const Point* at, unsigned count) const {
  printBeyondCount = count;
  for (unsigned i = 0; i < count; ++i) printBeyond[i] = at[i];
}

bool BarCodeSearcher::Through(const GrayImage& image, const RectangleBorder& border, const PtrPoint& start,
                              Direction<4u> dir, unsigned step, unsigned tolerance, BarCodeRegion& region,
                              unsigned crossLength) const {
  status = 0;
  if (tolerance >= 9) return false;
  const unsigned t = (tolerance > 5 ? tolerance : 5) - 2;
  const Vector fwd = BarStepVector(dir.value);
  if (!Start(image, border, start, dir, step, t, Vector{-fwd.x, -fwd.y}, fwd, region, crossLength)) return false;
  const Point p = Coordinates(image, start.pixel);
  if (Geometry::IsIncluding(region, p)) return true;
  // The field's top and bottom are fitted inside the bars' ends, so a seed on the ends' edge (where
  // a symbol's only seeds can lie, a component's bars standing on it) falls a pixel or two outside:
  // it counts where two pixels along the bars bring it in. Not on a low field, a stacked symbol's
  // row, whose seeds by its ends lie on the separator and are the stacked search's.
  const unsigned low = std::min(Cheb(region.corner[0], region.corner[3]), Cheb(region.corner[1], region.corner[2]));
  if (low < 8 * step) return false;
  const std::int32_t m = std::max(fwd.x < 0 ? -fwd.x : fwd.x, fwd.y < 0 ? -fwd.y : fwd.y);
  const Vector along{-2 * fwd.y / m, 2 * fwd.x / m};
  return Geometry::IsIncluding(region, Point{p.x + along.x, p.y + along.y}) ||
         Geometry::IsIncluding(region, Point{p.x - along.x, p.y - along.y});
}

bool BarCodeSearcher::Start(const GrayImage& image, const RectangleBorder& border, const PtrPoint& start,
                            Direction<4u> dir, unsigned step, unsigned tolerance, BarCodeRegion& region,
                            unsigned crossLength) const {
  if (!Through(image, border, start, dir, step, tolerance, region, crossLength)) return false;
  Point c;
  Geometry::CalcCenterPoint(region, c);
  return !InRing(*searchedRegions, c);
}

bool BarCodeSearcher::InSearchedRegions(const GrayImage& image, const PtrPoint& p) const {
  return InRing(*searchedRegions, Coordinates(image, p.pixel));
}

bool BarCodeSearcher::TryCandidates(const GrayImage& image, const RectangleBorder& border, unsigned count,
                                    Direction<4u> dir, unsigned step, unsigned tolerance, unsigned crossFactor,
                                    BarCodeRegion& region) const {
  SortByLength(candidates, count);
  unsigned tries = 0;
  for (unsigned i = 0; i < count; ++i) {
    const PtrPointWithBarLength& c = candidates[i];
    if (InSearchedRegions(image, c.point)) continue;
    const unsigned s = c.barLength > 8 * step ? step : (step >> 1 > 1 ? step >> 1 : 1);
    heightAnalysis.passedBarEnds = false;
    if (Start(image, border, c.point, dir, s, tolerance, region, crossFactor * step)) return true;
    if (++tries == aroundTries || (aroundTries != 0 && heightAnalysis.sections >= walkLimit)) return false;
  }
  return false;
}

bool BarCodeSearcher::StartAround(const GrayImage& image, const RectangleBorder& border, const PtrPoint& start,
                                  Direction<4u> dir, unsigned rangeLength, unsigned rangeStep,
                                  BarCodeRegion& region, bool fourState) const {
  auto list = StackInterface<PtrPointWithBarLength>::Over(candidates, kCandidates);
  CodeAnalysisBelt front, back;
  const unsigned ignored = 3;
  // The start is a probe's centre. Bars turned about 45 degrees may cross only a corner of the probe,
  // up to half its diagonal from the centre along the bars: there the belts reach that far before
  // their first bars. Other directions keep the short reach (a farther one finds stripes in noise).
  const bool diagonal = NearlyDiagonal(dir);
  const unsigned lead = diagonal ? 8 : 0;
  if (!rangeAnalysis.Start(image, border, start, rangeLength, dir, ignored, Direction<4u>{(dir.value + 8) & 15}, 3,
                           rangeStep, front, back, lead)) {
    return false;
  }
  // Sections through the ends of 4-state bars (tracker, ascenders, descenders) turned that far show
  // edges across the bars: one such section between two with bars does not end a run, and the
  // heights of the candidates pass over them. Only where 4-state symbols are looked for, and only
  // here, after the search through the probe itself and the stacked search: the rows of stacked
  // symbols (Codablock F, PDF417) turned that far end alike.
  const bool shortBarEnds = fourState && diagonal;
  if (!barSearcher.Start(image, front, dir, 3, 0, 4, list, shortBarEnds) ||
      !barSearcher.Start(image, back, dir, 3, 0, 4, list, shortBarEnds)) {
    return false;
  }
  if (list.Count() == 0) return false;
  heightAnalysis.shortBarEnds = shortBarEnds;
  // The longest bars first: a few that lead to no field are as many as the search tries.
  aroundTries = kAroundTries;
  const bool found = TryCandidates(image, border, list.Count(), dir, rangeStep, 3, 16, region);
  heightAnalysis.shortBarEnds = false;
  aroundTries = 0;
  return found;
}

bool BarCodeSearcher::Start(const GrayImage& image, const RectangleBorder& border, const Region& area,
                            Direction<4u> dir, unsigned a, unsigned b, BarCodeRegion& region) const {
  auto list = StackInterface<PtrPointWithBarLength>::Over(candidates, kCandidates);
  if (b >= 9) return false;
  Point centre;
  Geometry::CalcCenterPoint(area, centre);
  const unsigned t = (b > 5 ? b : 5) - 2;
  if (!barSearcher.Start(image, RegionBorder::FromRegion(area), centre, dir, t, a, 4, list)) return false;
  if (list.Count() == 0) return false;
  return TryCandidates(image, border, list.Count(), dir, a, b, 16, region);
}

bool BarCodeSearcher::Start(const GrayImage& image, const RectangleBorder& border, const Region& found,
                            Direction<4u> dir, unsigned a, unsigned b, StackInterface<Region>& regions) const {
  auto list = StackInterface<PtrPointWithBarLength>::Over(candidates, kCandidates);
  const Point* q = found.corner;
  const unsigned h = Cheb(q[0], q[3]) + Cheb(q[1], q[2]);
  if (h > image.height) return false;
  const unsigned half = h / 2;
  const unsigned a2 = half < 6 * a ? (a >> 1 > 1 ? a >> 1 : 1) : a;
  const Point c0 = Centre(q[0], q[3]), c1 = Centre(q[1], q[2]);
  const Vector v{c1.x - c0.x, c1.y - c0.y};
  const int k = search::OrientationIndex(v, 5);  // 32 steps per half turn
  const Direction<4u> cross{((k & 31) + 1) >> 1};
  const Point mid = Centre(c0, c1);
  unsigned l = 3 * half;
  if (l < 32) l = 32;
  if (l >= 65) l = 64;
  CodeAnalysisBelt front, back;
  if (!rangeAnalysis.Start(image, border, PtrPoint{image.At(mid.x, mid.y)}, l, dir, b, cross, 3, a2, front, back)) {
    return false;
  }
  if (!barSearcher.Start(image, front, dir, b, 0, 4, list) || !barSearcher.Start(image, back, dir, b, 0, 4, list)) {
    return false;
  }
  const RegionBorder foundBorder = RegionBorder::FromRegion(found);
  // A region the code search tried before without a read (a row cut short at a stacked symbol's
  // full-height start and stop columns) is still one of these rows: only the found region and the
  // regions this search has pushed already are passed over.
  auto pushed = [&regions](const Point& p) {
    for (unsigned j = 0; j < regions.Count(); ++j) {
      if (Geometry::IsIncluding(regions.first[j], p)) return true;
    }
    return false;
  };
  for (unsigned i = 0; i < list.Count(); ++i) {
    const PtrPointWithBarLength& c = candidates[i];
    const Point p = Coordinates(image, c.point.pixel);
    if (Geometry::IsIncluding(foundBorder, p) || pushed(p) || regions.IsFull()) continue;
    const unsigned s = c.barLength > 8 * a ? a : (a >> 1 > 1 ? a >> 1 : 1);
    Region tmp;
    // A row whose walk met the frame on one side only (status 2) is taken all the same: a stacked
    // DataBar fitted into the frame stands on a few modules of paper, and its rows' pairs read
    // whole however far the row's field reaches.
    besideRow = &found;
    const bool through = Through(image, border, c.point, dir, s, b, tmp, l);
    besideRow = nullptr;
    if (!through || (status != 0 && status != 2)) continue;
    Point centre;
    Geometry::CalcCenterPoint(tmp, centre);
    if (Geometry::IsIncluding(foundBorder, centre) || pushed(centre)) continue;
    if (24 * a < half && !(half < 2 * (Cheb(tmp.corner[0], tmp.corner[3]) + Cheb(tmp.corner[1], tmp.corner[2])))) {
      continue;
    }
    searchedRegions->Push(tmp);
    regions.Push(tmp);
  }
  return true;
}

}  // namespace DEC2DZarn
