/*
 * Finds the line and height of a row of print by walking contours outward from a seed cell. Begin
 * resets the shared work tables and puts two tracers on the seed, so it must run before Search,
 * with the same active list. Search repeats one round: tracers walk until they leave a range,
 * their points widen the ink table and the extent, a line is fitted to that ink, and new tracers
 * start where the line leaves the range. The range grows evenly at first, then as far past the ink
 * as the reach allows.
 */
#include "ocr/search_line.h"

#include <cstring>

#include "core/binary_heap.h"
#include "core/geometry.h"
#include "ocr/line_search_kit.h"

namespace DEC2DZarn {

namespace {

// The move taken becomes the next column index into kMoves, so the values of kDown, kLeft, kUp and
// kRight have to match the order of its first four columns.
constexpr int D = SearchLine::kDown, L = SearchLine::kLeft, U = SearchLine::kUp, R = SearchLine::kRight,
              N = SearchLine::kNone, E = SearchLine::kEnd;

// [pattern][after down, left, up, right, fresh 4, fresh 5]. Saddles turn the way the walk came
// from, so the two tracers of a contour never cross over to the neighbouring one.
constexpr int kMoves[16][6] = {
    {N, N, N, N, N, N},  // 0
    {R, D, R, R, R, D},  // 1 BR
    {D, D, L, D, D, L},  // 2 BL
    {R, L, R, R, R, L},  // 3 BL BR
    {R, U, U, U, U, R},  // 4 TR
    {D, U, U, U, U, D},  // 5 TR BR
    {R, U, L, D, E, E},  // 6 TR BL
    {L, U, U, U, U, L},  // 7 TR BL BR
    {L, L, L, U, L, U},  // 8 TL
    {L, D, R, U, E, E},  // 9 TL BR
    {D, D, U, D, D, U},  // 10 TL BL
    {R, U, R, R, R, U},  // 11 TL BL BR
    {L, L, L, R, L, R},  // 12 TL TR
    {L, L, L, D, L, D},  // 13 TL TR BR
    {D, D, R, D, D, R},  // 14 TL TR BL
    {N, N, N, N, N, N},  // 15
};

// Lines from 32 px on (in 1/256 pixel) are looked at as rows of bars; below, the wide search
// costs little.
constexpr int kBarsFrom = 32 * 256;
// Lines lower than 8 px are not read (in 1/256 pixel).
constexpr int kReadableFrom = 8 * 256;

// Written as a difference because the literal 2147483648 does not fit a 32-bit int.
constexpr std::int32_t kMinInt = -2147483647 - 1;
constexpr std::int32_t kMaxInt = 2147483647;

// Longest walk of one call: a contour inside the bitmaps is far shorter; this only keeps a walk
// that never returns to its start from running on.
constexpr int kMaxSteps = 4 * (752 + 480) * 4;

// CalcDifferential without smoothing, for a walk that measures cell after cell: a cell next to the
// one measured before (last) takes over the two corner levels they share.
void WalkGradient(const GrayImage& image, const std::uint16_t* tl, const std::uint16_t*& last, int (&v)[4],
                  Vector& gradient) {
  const std::ptrdiff_t s = static_cast<std::ptrdiff_t>(image.stride);
  // The weights 4 + 1 + 1 + 1 + 1 add up to 8, so the shift by 3 keeps the scale: five pixels of
  // 100 give 800 >> 3 = 100.
  auto level = [s](const std::uint16_t* p) { return (4 * p[0] + p[-s] + p[s] + p[-1] + p[1]) >> 3; };
  LineSearch::TakeCellCorners(tl, last, 1, s, v, level);
  // Has to follow the corner update, which still needs the cell measured before to know what is
  // shared.
  last = tl;
  // The corners lie in v as top left, top right, bottom left, bottom right: x is right minus left,
  // y is bottom minus top, as in CalcDifferential.
  gradient.x = (v[1] + v[3]) - (v[0] + v[2]);
  gradient.y = (v[2] + v[3]) - (v[0] + v[1]);
}

inline std::int32_t Min(std::int32_t a, std::int32_t b) { return a < b ? a : b; }
inline std::int32_t Max(std::int32_t a, std::int32_t b) { return a > b ? a : b; }

}  // namespace

// Out-of-range input gives kNone, which ends a walk. Both parameters are unsigned, so a negative
// value wraps to a large one and is caught by the same test.
int SearchLine::NextMove(unsigned pattern, unsigned direction) {
  if (pattern > 15 || direction > 5) return kNone;
  return kMoves[pattern][direction];
}

// Returns false for kNone and kEnd and leaves the tracer where it is.
bool SearchLine::StepTracer(const GrayImage& image, EdgeTracer& tracer, int move) {
  switch (move) {
    case kDown: tracer.MoveDown(image); return true;
    case kLeft: tracer.MoveLeft(image); return true;
    case kUp: tracer.MoveUp(image); return true;
    case kRight: tracer.MoveRight(image); return true;
    default: return false;
  }
}

// Goes cell by cell, first along x and then along y, so the cost grows with the distance. The
// target has to lie inside the image; AddNewEdgeTracers tests that before it calls.
void SearchLine::MoveWalker(const GrayImage& image, EdgeTracer& walker, int x, int y) {
  while (walker.x < x) walker.MoveRight(image);
  while (walker.x > x) walker.MoveLeft(image);
  while (walker.y < y) walker.MoveDown(image);
  while (walker.y > y) walker.MoveUp(image);
}

// Measures the brightness slope over the 2 x 2 cell whose top left pixel the tracer stands on.
// Positive x means brighter to the right, positive y brighter downwards. The neighbours of all
// four corners are read, so the cell must keep a distance from the image border.
void SearchLine::CalcDifferential(const GrayImage& image, const EdgeTracer& tracer, bool smooth, Vector& gradient) {
  const std::ptrdiff_t s = static_cast<std::ptrdiff_t>(image.stride);
  // Each corner blended with its four neighbours; smoothed, the 3 x 3 weighted mean instead.
  auto level = [&](const std::uint16_t* p) -> int {
    if (smooth) return static_cast<int>(WeightedMeanLuminance(image, p));
    return (4 * p[0] + p[-s] + p[s] + p[-1] + p[1]) >> 3;
  };
  const std::uint16_t* tl = tracer.pixel.pixel;
  const int a = level(tl), b = level(tl + 1), c = level(tl + s), d = level(tl + s + 1);
  gradient.x = (b + d) - (a + c);
  gradient.y = (c + d) - (a + b);
}

// Closes the gaps in place and keeps the order of the remaining points; those below from are not
// touched. The surplus at the top is popped afterwards, since a stack can shrink only from there.
void SearchLine::RemoveId(std::uint32_t id, unsigned from, StackInterface<PointAndEdgePatternAndCoord>& points) {
  const unsigned n = points.Count();
  unsigned kept = from;
  for (unsigned i = from; i < n; ++i) {
    if (points[i].id != id) points[kept++] = points[i];
  }
  while (points.Count() > kept) points.Pop();
}

// Hands every tracer of the pool back to the free stack, even those an active list still points
// to. Such a list must be cleared before new tracers are taken, as Begin does.
void SearchLine::Reset() const {
  t_.freeTracers.Clear();
  for (unsigned i = 0; i < kTracers; ++i) t_.freeTracers.Push(&t_.tracerPool[i]);
  // An empty range has first above last, so the first Min and Max of a flush set both ends, and
  // CalcSearchLinePart can tell positions without ink.
  for (unsigned i = 0; i < kPositions; ++i) t_.ink[i] = Range::Empty();
  std::memset(t_.pointsTaken, 0, kBitmapBytes);
  std::memset(t_.cellsWalked, 0, kBitmapBytes);
  t_.edgePoints.Clear();
  t_.pendingPoints.Clear();
}

// Directions 4 and 5 send the two tracers around the seed's contour in opposite ways. State 2
// means that a tracer has not yet stopped at either end of the range.
void SearchLine::Begin(const EdgeTracer& seed, ActiveTracers& active) const {
  Reset();
  walkers_[0] = seed;
  walkers_[1] = seed;
  active.Clear();
  for (std::uint32_t direction = 4; direction <= 5; ++direction) {
    EdgeTracerAndDirection* t = nullptr;
    if (!TakeTracer(t)) return;
    *t = EdgeTracerAndDirection{seed, direction, 2, 0, 0, false};
    active.Push(t);
  }
  // Id 0 belongs to the seed's contour; StartContour counts on from here.
  nextId_ = 1;
}

bool SearchLine::TakeTracer(EdgeTracerAndDirection*& tracer) const {
  if (t_.freeTracers.IsEmpty()) return false;
  tracer = t_.freeTracers.Top();
  t_.freeTracers.Pop();
  return true;
}

// Walks one tracer until it steps out of the range. Returns 1 when it pauses there and can go on
// once the range has grown, 0 when its walk is over. State 1 means waiting below the range, state
// 0 waiting above it. Points are collected in pendingPoints and reach the ink table and the extent
// only in the flush, so a walk that is rejected changes neither.
int SearchLine::MoveUntilRange(const GrayImage& image, bool vertical, const Range& range, int step, int height,
                               EdgeTracerAndDirection& t, bool narrow, Range& extent) const {
  const int margin = 9 * step;
  const int right = static_cast<int>(image.width) - 1 - margin, bottom = static_cast<int>(image.height) - 1 - margin;
  // Heights and edge points are in 1/256 pixel, cells and ranges in whole pixels.
  const int heightPx = height / 256;
  const unsigned entry = t_.edgePoints.Count();
  t_.pendingPoints.Clear();
  EdgeTracer& tracer = t.tracer;
  // The pixel address identifies the cell, so coming back to it means that the contour has closed
  // since this call began.
  const std::uint16_t* start = tracer.pixel.pixel;
  int result = 0;
  bool ended = false;
  const std::uint16_t* measured = nullptr;
  int levels[4] = {};
  for (int steps = 0;; ++steps) {
    // Leaving the margin ends the walk but does not reject it: the points so far are flushed and
    // the result stays 0.
    if (tracer.x < margin || tracer.y < margin || tracer.x > right || tracer.y > bottom || steps > kMaxSteps) break;
    const int c = vertical ? tracer.y : tracer.x;
    // The limit is set while the direction is still fresh, before the first step, and then stays
    // with the tracer for later calls.
    if (t.direction >= 4) {
      t.narrowFlag = narrow;
      if (t.state == 0 && c > extent.last) {
        t.limit = extent.last;
      } else if (t.state != 0 && c < extent.first) {
        t.limit = extent.first;
      } else if (narrow) {
        // These extremes keep the height test below from ever firing for a tracer started in the
        // narrow phase, even after the wide phase begins.
        t.limit = t.state == 0 ? kMinInt : kMaxInt;
      } else {
        t.limit = t.state == 0 ? extent.last : extent.first;
      }
    }
    // Leaving at the side where the tracer already waits is a pause. Leaving at the opposite side
    // in the wide phase means it has crossed the whole range, which rejects the walk. In the
    // narrow phase either side is a pause, and the state is set anew.
    bool pause = false;
    if (c < range.first) {
      if (t.state == 2 || narrow) {
        t.state = 1;
        pause = true;
      } else if (t.state == 1) {
        pause = true;
      } else {
        ended = true;
      }
    } else if (c > range.last) {
      if (t.state == 2 || narrow) {
        t.state = 0;
        pause = true;
      } else if (t.state == 0) {
        pause = true;
      } else {
        ended = true;
      }
    } else if (!narrow) {
      // Rejects a contour that runs more than one line height inward from its limit. With a height
      // of 20 pixels, limit 100 and state 1, the walk ends at position 121.
      if ((t.state == 1 && static_cast<std::int64_t>(t.limit) < static_cast<std::int64_t>(c) - heightPx) ||
          (t.state == 0 && static_cast<std::int64_t>(c) + heightPx < t.limit)) {
        ended = true;
      }
    }
    if (ended) break;
    if (pause) {
      result = 1;
      break;
    }
    // The point of this cell.
    if (tracer.pattern != 0 && tracer.pattern != 15 && !IsFlat(tracer)) {
      // Adds up bits 32 to 47 of each calculator's total as the contrast of the cell.
      unsigned contrast = 0;
      for (const ThresholdCalculator& k : tracer.calculator) contrast += static_cast<unsigned>(k.total >> 32) & 0xFFFFu;
      if (contrast >= 128) {
        Vector g{};
        WalkGradient(image, tracer.pixel.pixel, measured, levels, g);
        const int gradient = (g.x < 0 ? -g.x : g.x) + (g.y < 0 ? -g.y : g.y);
        if (gradient >= 127) {
          PendingPoint p{};
          // When no edge point can be calculated, the cell's own corner stands in, scaled to 1/256
          // pixel.
          if (!tracer.CalcEdgePoint(image, 8, p.point.point)) p.point.point = Point{tracer.x * 256, tracer.y * 256};
          p.point.pattern = tracer.pattern;
          p.point.gradient = gradient;
          p.point.id = t.id;
          p.x = tracer.x;
          p.y = tracer.y;
          // A full stack gives up the whole walk: nothing is flushed and the caller frees the
          // tracer.
          if (!t_.pendingPoints.Push(p)) {
            t_.pendingPoints.Clear();
            return 0;
          }
          // In the narrow phase the point is stored at once. The bit keeps the two tracers of a
          // contour, or a later walk, from storing the same cell twice.
          if (narrow && !Tables::Bit(t_.pointsTaken, tracer.x, tracer.y)) {
            Tables::SetBit(t_.pointsTaken, tracer.x, tracer.y);
            t_.edgePoints.Push(p.point);  // a full stack drops the point
          }
        }
      }
    }
    const int move = NextMove(tracer.pattern, t.direction);
    // A fresh start on a saddle has no previous direction to choose a branch by, so this walk is
    // dropped with its pending points.
    if (move == kEnd) {
      t_.pendingPoints.Clear();
      return 0;
    }
    if (move == kNone) break;
    StepTracer(image, tracer, move);
    t.direction = static_cast<std::uint32_t>(move);
    // Tested after the step, otherwise the start cell would end each walk at once. Either case
    // leaves the result at 0, yet the points still count. Cells of this walk are marked only in
    // the flush, so it does not stop on its own trail.
    if (tracer.pixel.pixel == start || IsWalked(tracer.x, tracer.y)) break;
  }
  if (ended) {
    t_.pendingPoints.Clear();
    if (!t.narrowFlag) RemoveId(t.id, entry, t_.edgePoints);
    return 0;
  }
  // Flush.
  for (unsigned i = 0; i < t_.pendingPoints.Count(); ++i) {
    const PendingPoint& p = t_.pendingPoints[i];
    // Narrow points are in edgePoints already; wide ones are added here, once the walk is known to
    // be accepted.
    if (!narrow && !Tables::Bit(t_.pointsTaken, p.x, p.y)) t_.edgePoints.Push(p.point);
    Tables::SetBit(t_.pointsTaken, p.x, p.y);
    Tables::SetBit(t_.cellsWalked, p.x, p.y);
    // The table is indexed by whole pixels along the line and holds the lowest and highest cross
    // position in 1/256 pixel.
    const int along = vertical ? p.y : p.x;
    const std::int32_t cross = vertical ? p.point.point.x : p.point.point.y;
    if (along >= 0 && along < static_cast<int>(kPositions)) {
      Range& r = t_.ink[static_cast<unsigned>(along)];
      r.first = Min(r.first, cross);
      r.last = Max(r.last, cross);
    }
    extent.first = Min(extent.first, along);
    extent.last = Max(extent.last, along);
  }
  t_.pendingPoints.Clear();
  return result;
}

// Moves each active tracer and closes up the list in place; kept never passes i, so no entry is
// overwritten before it is read. A tracer that stops on the same cell as one already kept goes
// back to the pool, since both would repeat the same walk.
int SearchLine::MoveUntilRange(const GrayImage& image, bool vertical, const Range& range, int step, int height,
                               ActiveTracers& active, bool narrow, Range& extent) const {
  const unsigned n = active.Count();
  unsigned kept = 0;
  for (unsigned i = 0; i < n; ++i) {
    EdgeTracerAndDirection* t = active[i];
    bool stays = MoveUntilRange(image, vertical, range, step, height, *t, narrow, extent) != 0;
    if (stays) {
      for (unsigned j = 0; j < kept; ++j) {
        if (active[j]->tracer.pixel.pixel == t->tracer.pixel.pixel) {
          stays = false;
          break;
        }
      }
    }
    if (stays) {
      active[kept++] = t;
    } else {
      t_.freeTracers.Push(t);
    }
  }
  while (active.Count() > kept) active.Pop();
  return 1;
}

// Both tracers get the same id, so their points count as one contour in RemoveId and IsRowOfBars.
// A pool tracer still holds values from its last use, so each field is set again.
void SearchLine::StartContour(const EdgeTracer& at, std::int32_t state, ActiveTracers& active) const {
  const std::uint32_t id = nextId_++;
  for (std::uint32_t direction = 4; direction <= 5; ++direction) {
    EdgeTracerAndDirection* t = nullptr;
    if (!TakeTracer(t)) return;
    t->tracer = at;
    t->direction = direction;
    t->state = state;
    t->id = id;
    t->limit = 0;
    t->narrowFlag = false;
    // With the list full, the tracer returns to the pool instead of being lost to both.
    if (!active.Push(t)) t_.freeTracers.Push(t);
  }
}

// Starts contours where the line meets the first position beyond each end of the range. Returns 0
// when the pool is too low; Search then stops with what it has, while AddAllEdgeTracers passes the
// failure on.
int SearchLine::AddNewEdgeTracers(const GrayImage& image, bool vertical, const Range& range, int height, int step,
                                  const Line& line, bool upperDowner, ActiveTracers& active) const {
  const int margin = 9 * step;
  const Rectangle inside{margin, margin, static_cast<int>(image.width) - 1 - margin,
                         static_cast<int>(image.height) - 1 - margin};
  Line pixelLine = line;
  // Drops the eight fraction bits, so that the line can be evaluated in whole pixels.
  pixelLine.Shift(-8);
  // A quarter of the line height in pixels: a height of 20 pixels is 5120 and gives a band of 5.
  const int band = height / 1024;
  // Two sides may each start one contour, and a contour takes two tracers.
  if (t_.freeTracers.Count() < 4) return 0;
  for (int side = 0; side < 2; ++side) {
    const int along = side == 0 ? range.first - 1 : range.last + 1;
    Point p{};
    if (vertical) {
      // Without an x term the line runs along the rows and has no single crossing with this one.
      if (pixelLine.a == 0) continue;
      p = Point{pixelLine.b == 0 ? -pixelLine.c / pixelLine.a : Geometry::Abscissa(pixelLine, along), along};
    } else {
      if (pixelLine.b == 0) continue;
      p = Point{along, pixelLine.a == 0 ? -pixelLine.c / pixelLine.b : Geometry::Ordinate(pixelLine, along)};
    }
    if (!Geometry::IsIncluding(inside, p)) continue;
    bool occupied = false;
    for (unsigned i = 0; i < active.Count(); ++i) {
      // A tracer already waiting on this cell will follow the contour itself.
      if (active[i]->tracer.x == p.x && active[i]->tracer.y == p.y) occupied = true;
    }
    if (occupied) continue;
    // One walker is kept per side between calls. The ends of the range usually move by one
    // position, so it has only a few cells to go.
    EdgeTracer& walker = walkers_[side];
    MoveWalker(image, walker, p.x, p.y);
    // The new contour starts just outside the range, so it gets the state of a tracer waiting at
    // that side.
    const std::int32_t state = side == 0 ? 1 : 0;
    if (walker.pattern != 0 && walker.pattern != 15 && !IsFlat(walker)) {
      StartContour(walker, state, active);
      continue;
    }
    if (!upperDowner || band < 1) continue;
    // The scan moves copies, so the walker stays on the line for the next call.
    EdgeTracer upper = walker, lower = walker;
    for (int k = 0; k < band; ++k) {
      // Away from the line: up and down, or right and left for vertical text.
      if (vertical) {
        upper.MoveRight(image);
        lower.MoveLeft(image);
      } else {
        upper.MoveUp(image);
        lower.MoveDown(image);
      }
      if (!Geometry::IsIncluding(inside, Point{upper.x, upper.y}) ||
          !Geometry::IsIncluding(inside, Point{lower.x, lower.y})) {
        break;
      }
      if (upper.pattern != 0 && upper.pattern != 15 && !IsFlat(upper)) {
        if (!Tables::Bit(t_.pointsTaken, upper.x, upper.y)) {
          StartContour(upper, state, active);
          break;
        }
        continue;
      }
      if (lower.pattern != 0 && lower.pattern != 15 && !IsFlat(lower) &&
          !Tables::Bit(t_.pointsTaken, lower.x, lower.y)) {
        StartContour(lower, state, active);
        break;
      }
    }
  }
  return 1;
}

// Repeats the narrow phase from the middle outwards with the line and height now known, which
// reaches contours that the earlier, rougher lines missed. For the range 10 to 30 it starts at 20
// to 20 and last works on 11 to 29. Tracers waiting outside the small range pause again without
// moving.
int SearchLine::AddAllEdgeTracers(const GrayImage& image, bool vertical, const Range& range, int height, int step,
                                  const Line& line, ActiveTracers& active, bool upperDowner, Range& extent) const {
  const int mid = (range.first + range.last) / 2;
  if (!(range.first < mid)) return 1;
  Range work{mid, mid};
  while (work.last < range.last) {
    MoveUntilRange(image, vertical, work, step, height, active, true, extent);
    if (!AddNewEdgeTracers(image, vertical, work, height, step, line, upperDowner, active)) return 0;
    --work.first;
    ++work.last;
    if (work.first <= range.first) break;
  }
  return 1;
}

// Cuts the window into stretches, takes the centre and height of the ink in each, and fits a line
// through the centres whose heights agree with the height near the seed. Returns 0 when there are
// fewer positions than parts or no ink at all.
int SearchLine::CalcSearchLinePart(const GrayImage& image, bool vertical, const Point& seed, const Range& window,
                                   int parts, int& height, Line& line) const {
  (void)image;
  const std::int64_t lo = window.first, hi = window.last;
  if (parts < 1 || hi - lo + 1 < parts) return 0;
  t_.stretches.Clear();
  for (int i = 0; i < parts; ++i) {
    // Neighbouring stretches share their border: 100 to 200 in 4 parts gives 100 to 125, 125 to
    // 150, 150 to 175 and 175 to 200. The products are 64-bit so that they cannot overflow.
    const std::int32_t a = static_cast<std::int32_t>(lo + i * (hi - lo) / parts);
    const std::int32_t b = static_cast<std::int32_t>(lo + (i + 1) * (hi - lo) / parts);
    std::int32_t low = kMaxInt, high = kMinInt;
    for (std::int32_t p = Max(a, 0); p <= b && p < static_cast<std::int32_t>(kPositions); ++p) {
      const Range& r = t_.ink[static_cast<unsigned>(p)];
      if (r.first > r.last) continue;
      low = Min(low, r.first);
      high = Max(high, r.last);
    }
    if (low > high) continue;
    const std::int32_t position = (a + b) / 2;
    const std::int32_t centre = static_cast<std::int32_t>((static_cast<std::int64_t>(low) + high) / 2);
    PointAndHeight s{vertical ? Point{centre, position} : Point{position, centre}, high - low};
    if (!t_.stretches.Push(s)) break;
  }
  const unsigned n = t_.stretches.Count();
  if (n == 0) return 0;
  PointAndHeight* st = t_.stretches.first;
  auto pos = [vertical](const PointAndHeight& s) { return vertical ? s.point.y : s.point.x; };
  auto cross = [vertical](const PointAndHeight& s) { return vertical ? s.point.x : s.point.y; };
  const std::int32_t seedAlong = vertical ? seed.y : seed.x;
  // The last stretch serves when all of them lie before the seed.
  unsigned idx = n - 1;
  for (unsigned i = 0; i < n; ++i) {
    if (pos(st[i]) >= seedAlong) {
      idx = i;
      break;
    }
  }
  height = st[idx].height;
  auto byHeight = [](const PointAndHeight* a, const PointAndHeight* b) {
    return a->height > b->height ? -1 : (a->height < b->height ? 1 : 0);
  };
  auto byPosition = [vertical](const PointAndHeight* a, const PointAndHeight* b) {
    const std::int32_t pa = vertical ? a->point.y : a->point.x, pb = vertical ? b->point.y : b->point.x;
    return pa > pb ? -1 : (pa < pb ? 1 : 0);
  };
  if (n >= 4) {
    // Takes a quarter of the stretches around the seed's one: with 16 stretches and index 6 these
    // are 4 to 7. Near either end the window would not fit, and the height of the single stretch
    // stays.
    const int start = static_cast<int>(idx) - static_cast<int>(n / 8);
    const int size = Min(static_cast<int>(n / 4), static_cast<int>(n + n / 8) - static_cast<int>(idx));
    if (start >= 0 && start + static_cast<int>(n / 4) <= static_cast<int>(n) && size >= 0) {
      PointAndHeight* w = st + start;
      // Sorted by height to read the middle value, which one odd stretch cannot shift far, and
      // then by position again, because the fit below goes through neighbouring stretches.
      HeapSortInPlace(w, static_cast<unsigned>(size), byHeight);
      height = size > 0 ? w[size / 2].height : w[0].height;
      HeapSortInPlace(w, static_cast<unsigned>(size), byPosition);
    }
  }
  t_.fitPoints.Clear();
  auto inBand = [&](const PointAndHeight& s) {
    // Accepts heights strictly between two thirds and three halves of the line height: for 30,
    // from 21 to 44. Multiplying in 64 bits avoids both rounding and overflow.
    return 2LL * height < 3LL * s.height && 2LL * s.height < 3LL * height;
  };
  auto take = [&](const PointAndHeight& s) {
    // The cross value is in 1/256 pixel already; the position along the line has to be scaled to
    // match.
    const std::int32_t along = pos(s) * 256;
    t_.fitPoints.Push(vertical ? Point{cross(s), along} : Point{along, cross(s)});
  };
  const int mid = static_cast<int>(n / 2);
  bool taken = false;
  // From the middle towards each end, stretches are skipped until one fits, then taken until one
  // does not. Each half thus gives one unbroken run, and print beyond a gap of other heights does
  // not bend the line.
  for (int k = mid - 1; k >= 0; --k) {
    if (inBand(st[k])) {
      take(st[k]);
      taken = true;
    } else if (taken) {
      break;
    }
  }
  taken = false;
  for (int k = mid; k < static_cast<int>(n); ++k) {
    if (inBand(st[k])) {
      take(st[k]);
      taken = true;
    } else if (taken) {
      break;
    }
  }
  if (t_.fitPoints.Count() >= 2 && n >= 4) {
    ArrayIterator<Point> it = ArrayIterator<Point>::Forward(t_.fitPoints.first, t_.fitPoints.top);
    Geometry::CalcLine(it, line, -1);
    return 1;
  }
  HeapSortInPlace(st, n, byHeight);
  const PointAndHeight& m = st[n / 2];
  // Too few points for a fit: the line runs parallel to the axis through the centre of the stretch
  // of middle height. With {0, -1, y} the equation reads -Y + y = 0.
  line = vertical ? Line{-1, 0, m.point.x} : Line{0, -1, m.point.y};
  height = st[idx].height;
  return 1;
}

// In the wide phase, raises the number of stretches until each is shorter than the line is high.
// Ends early for a short window or a height under 8 pixels. Because height is updated in each
// round, the window changes with it.
int SearchLine::CalcSearchLine(const GrayImage& image, bool vertical, const Point& seed, const Range& extent,
                               bool narrow, int previousParts, int step, int& parts, int& height, Line& line) const {
  if (extent.first > extent.last) return 0;
  if (narrow) {
    parts = 1;
    return CalcSearchLinePart(image, vertical, seed, extent, 1, height, line);
  }
  const int s = vertical ? seed.y : seed.x;
  // Starting from the previous count keeps the number of parts from falling between rounds of a
  // search.
  int m = Max((extent.last - extent.first) / (96 * step), previousParts);
  if (m < 1) m = 1;
  for (;;) {
    parts = m;
    // Reaches up to four line heights to each side of the seed: 5120, or 20 pixels, gives 160 / 2
    // = 80 pixels.
    const int r = Min(static_cast<int>(image.width / 2), height / 32) / 2;
    const Range window{Max(extent.first, s - r), Min(extent.last, s + r)};
    if (!CalcSearchLinePart(image, vertical, seed, window, m, height, line)) return 0;
    const std::int64_t length = static_cast<std::int64_t>(window.last) - window.first;
    // Compares length / m with the height in pixels without dividing. For 160 pixels and a height
    // of 5120 it first holds at m = 9.
    if (length < 32 * step || length * 256 < static_cast<std::int64_t>(height) * m || height < 2048) return 1;
    ++m;
  }
}

// Returns false when the seed is too near the border, the image is not covered, no line can be
// found or the tracers run out on the way to the wide phase. A true result may still be a line
// that is too low or marked as bars, so the caller has to look at out.
bool SearchLine::Search(const GrayImage& image, bool vertical, const EdgeTracer& seed, const Reach& reach,
                        ActiveTracers& active, Result& out) const {
  const int c = vertical ? seed.y : seed.x;
  const int limit = static_cast<int>(vertical ? image.height : image.width) - 10;
  if (c < 9 || !Covers(image)) return false;
  Range range{c, c};
  Range extent = Range::Empty();
  int h = 0, parts = 1;
  bool narrow = true, wide = false, haveLine = false;
  Line line{0, -1, seed.y * 256};
  const Point seedCell{seed.x, seed.y};
  while (range.last <= limit) {
    MoveUntilRange(image, vertical, range, 1, h, active, narrow, extent);
    // Passed in as the current height because the wide phase sizes its window by it, and replaced
    // by the new measurement.
    int hNew = h;
    Line lineNew{};
    if (!CalcSearchLine(image, vertical, seedCell, extent, narrow, parts, 1, parts, hNew, lineNew)) return false;
    // The narrow phase lasts while the range is shorter than two line heights, and at least 32
    // pixels: a height of 5120 gives 40, one of 2560 still gives 32. After it h is fixed.
    if (!wide && range.last - range.first < Max(hNew, 4096) / 128) {
      h = hNew;
    } else {
      narrow = false;
      if (range.last == range.first) h = hNew;
    }
    // A measurement a third or more above the fixed height has probably taken in something beside
    // the line, so the earlier line is kept: for a height of 30, 39 passes and 40 does not.
    if (!haveLine || 3LL * hNew < 4LL * h) {
      line = lineNew;
      haveLine = true;
    }
    if (!AddNewEdgeTracers(image, vertical, range, h, 1, line, reach.upperDowner, active)) break;
    if (narrow) {
      // The rows of a stacked bar code make the narrow range run across the whole symbol; a look
      // every 32 pixels of range ends it early.
      const int width = range.last - range.first;
      // The width starts at 0 and grows by two a round, so it meets each multiple of 32.
      if (reach.refuseBars && h >= kBarsFrom && width >= 64 && width % 32 == 0 &&
          CrossesBars(image, vertical, range, line, h)) {
        out = Result{line, h, range, extent, true};
        return true;
      }
      if (range.first <= 9) break;  // the range stops at the margin
      --range.first;
      ++range.last;
      continue;
    }
    if (!wide) {
      // The height is final from here on: a line too low to read ends now, not after the wide phase.
      if (h < kReadableFrom) {
        out = Result{line, h, range, extent, false};
        return true;
      }
      // The wide search would follow a bar code's bars and the label's edges across the frame;
      // such a line is turned away once read, so it ends here.
      if (reach.refuseBars && h >= kBarsFrom &&
          (IsRowOfBars(vertical, h) || CrossesBars(image, vertical, range, line, h))) {
        out = Result{line, h, range, extent, true};
        return true;
      }
      if (!AddAllEdgeTracers(image, vertical, range, h, 1, line, active, reach.upperDowner, extent)) return false;
      wide = true;
    }
    // The reach is a percentage of the line height, turned into pixels: 5120 * 150 / 25600 = 30.
    // The range may run that far past the last ink found; new ink moves the extent and lets it go
    // on.
    const std::int64_t reachLow = static_cast<std::int64_t>(h) * (reach.maxWidth + reach.separateLeft) / 25600;
    const std::int64_t reachHigh = static_cast<std::int64_t>(h) * (reach.maxWidth + reach.separateRight) / 25600;
    bool moved = false;
    if (extent.first - range.first < reachLow && range.first > 9) {
      --range.first;
      moved = true;
    }
    if (range.last - extent.last < reachHigh) {
      ++range.last;
      moved = true;
    }
    // Both ends have used up their reach or met the margin, so another round would find nothing
    // new.
    if (!moved) break;
  }
  out.line = line;
  out.height = h;
  out.range = range;
  out.extent = extent;
  out.bars = false;
  return true;
}

// Builds a bounding box for each contour from the stored edge points and counts the tall, thin
// ones.
bool SearchLine::IsRowOfBars(bool vertical, int height) const {
  struct Box {
    std::int32_t alongLow, alongHigh, crossLow, crossHigh;
  };
  // Contours past the first kBoxes are not looked at: six bars are among them, or the line is
  // searched in full as before.
  constexpr unsigned kBoxes = 64;
  // Left uninitialised; seen tells which boxes have been filled.
  Box boxes[kBoxes];
  bool seen[kBoxes] = {};
  for (unsigned i = 0; i < t_.edgePoints.Count(); ++i) {
    const PointAndEdgePatternAndCoord& p = t_.edgePoints[i];
    if (p.id >= kBoxes) continue;
    const std::int32_t along = vertical ? p.point.y : p.point.x, cross = vertical ? p.point.x : p.point.y;
    Box& b = boxes[p.id];
    if (!seen[p.id]) {
      b = Box{along, along, cross, cross};
      seen[p.id] = true;
      continue;
    }
    b.alongLow = Min(b.alongLow, along);
    b.alongHigh = Max(b.alongHigh, along);
    b.crossLow = Min(b.crossLow, cross);
    b.crossHigh = Max(b.crossHigh, cross);
  }
  unsigned bars = 0;
  for (unsigned id = 0; id < kBoxes; ++id) {
    if (!seen[id]) continue;
    const std::int64_t wide = static_cast<std::int64_t>(boxes[id].alongHigh) - boxes[id].alongLow;
    const std::int64_t tall = static_cast<std::int64_t>(boxes[id].crossHigh) - boxes[id].crossLow;
    // A bar spans at least two thirds of the line height and is less than a quarter as wide as it
    // is tall: at a height of 40 pixels, a box 28 pixels tall has to be under 7 wide.
    if (3 * tall >= 2LL * height && 4 * wide < tall) ++bars;
  }
  return bars >= 6;
}

// Reads up to seven pixel rows parallel to the line, from three eighths of the height on one side
// of it to three eighths on the other, and counts dark runs. One row with many closely spaced bars
// is enough.
bool SearchLine::CrossesBars(const GrayImage& image, bool vertical, const Range& range, const Line& line,
                             int height) {
  const int h = height / 256;
  const int length = static_cast<int>(vertical ? image.height : image.width);
  const int depth = static_cast<int>(vertical ? image.width : image.height);
  const int first = Max(range.first, 1), last = Min(range.last, length - 2);
  if (h < 8 || last - first < 16) return false;
  // The line's cross position in the middle of the range; the narrow range's line is axis-parallel.
  Line pixelLine = line;
  pixelLine.Shift(-8);
  const int mid = (first + last) / 2;
  int centre = 0;
  if (vertical) {
    if (pixelLine.a == 0) return false;
    centre = pixelLine.b == 0 ? -pixelLine.c / pixelLine.a : Geometry::Abscissa(pixelLine, mid);
  } else {
    if (pixelLine.b == 0) return false;
    centre = pixelLine.a == 0 ? -pixelLine.c / pixelLine.b : Geometry::Ordinate(pixelLine, mid);
  }
  const std::ptrdiff_t along = vertical ? static_cast<std::ptrdiff_t>(image.stride) : 1;
  const std::ptrdiff_t across = vertical ? 1 : static_cast<std::ptrdiff_t>(image.stride);
  for (int k = -3; k <= 3; ++k) {
    const int c = centre + k * h / 8;
    // The second row lies two pixels deeper, so both have to fit inside the image.
    if (c < 1 || c + 3 >= depth) continue;
    const std::uint16_t* a = vertical ? image.At(c, first) : image.At(first, c);
    const std::uint16_t* b = a + 2 * across;
    std::int32_t lo = a[0], hi = a[0];
    for (int i = 0; i <= last - first; ++i) {
      const std::int32_t va = a[i * along], vb = b[i * along];
      lo = Min(lo, Min(va, vb));
      hi = Max(hi, Max(va, vb));
    }
    // Too flat for bars: under a quarter of the light level.
    if (4 * (hi - lo) < hi) continue;
    // Two thresholds keep noise from splitting a run: with levels from 40 to 200 a run starts
    // below 100 and ends above 140.
    const std::int32_t middle = (lo + hi) / 2, hysteresis = (hi - lo) / 8;
    int runs = 0, runFirst = 0, runLast = 0, start = -1;
    for (int i = 0; i <= last - first + 1; ++i) {
      const std::int32_t v = i <= last - first ? a[i * along] : hi;  // light past the end closes a run
      if (start < 0) {
        if (v < middle - hysteresis) start = i;
        continue;
      }
      if (v <= middle + hysteresis) continue;
      // A dark run [start, i): a bar when it is dark two pixels deeper as well.
      if (b[((start + i - 1) / 2) * along] < middle) {
        if (runs == 0) runFirst = start;
        runLast = i;
        ++runs;
      }
      start = -1;
    }
    // At least twelve bars, with an average spacing under a sixth of the height: for 48 pixels and
    // 12 runs, the span from first to last has to be under 96 pixels.
    if (runs >= 12 && static_cast<std::int64_t>(runs) * h > 6LL * (runLast - runFirst)) return true;
  }
  return false;
}

}  // namespace DEC2DZarn
