/*
 * Builds a line of characters outwards from one traced contour. The public Start traces the first
 * character and finds a neighbour, then extends the line on both sides: SearchNextCharacterArea
 * throws a segment ahead, searcher_ is handed this object, and the three-argument Start judges the
 * contours met. That judgement comes back through mutable members (current_, output_, accepted_
 * and the flags beside it), so one object can't run two searches at once. Accepted centres gather
 * in positions_, CountSpace cuts them into segments at wide gaps, and the result is delivered in
 * both reading directions. visited_ outlives a call and keeps a contour from being started again
 * until Initialize clears it.
 */
#include "ocr/string_line_searcher.h"

#include <algorithm>
#include <cstring>
#include <initializer_list>

#include "core/geometry.h"
#include "ocr/contour_walk.h"
#include "ocr/outline_signal.h"

namespace DEC2DZarn {

namespace {

// Works in 64 bits because the square of a pixel distance can exceed 32 bits.
std::int64_t Square(std::int64_t v) { return v * v; }

// The first operand of each difference is widened, so the subtraction itself is already done in 64
// bits.
std::int64_t SquaredDistance(const Point& a, const Point& b) {
  return Square(static_cast<std::int64_t>(b.x) - a.x) + Square(static_cast<std::int64_t>(b.y) - a.y);
}

int Abs(int v) { return v < 0 ? -v : v; }

// All four borders belong to the rectangle, so a point on its right or bottom edge is inside.
bool Contains(const Rectangle& r, const Point& p) {
  return r.left <= p.x && p.x <= r.right && r.top <= p.y && p.y <= r.bottom;
}

Point Middle(const Point& a, const Point& b) { return Point{(a.x + b.x) / 2, (a.y + b.y) / 2}; }

// 3 x 3 binomial smoothing of the raw samples.
unsigned Binomial(const GrayImage& image, const std::uint16_t* p) {
  // The stride is made signed because it is negated below; an unsigned value would wrap instead of
  // reaching the row above.
  const std::ptrdiff_t r = static_cast<std::ptrdiff_t>(image.stride);
  // The weights 1 2 1, 2 4 2, 1 2 1 add up to 16, so the shift by 4 returns to the sample scale:
  // an even area of 100 gives 1600 >> 4 = 100.
  return (p[-r - 1] + 2u * p[-r] + p[-r + 1] + 2u * p[-1] + 4u * p[0] + 2u * p[1] + p[r - 1] + 2u * p[r] + p[r + 1]) >>
         4;
}

// Weighted mean of a pixel and its four direct neighbours; the weights 4+1+1+1+1 make 8, hence the
// shift by 3. With smooth set, each of the five values is itself a 3 x 3 mean, so the reads reach
// two pixels from p instead of one.
unsigned Cross(const GrayImage& image, const std::uint16_t* p, bool smooth) {
  const std::ptrdiff_t r = static_cast<std::ptrdiff_t>(image.stride);
  if (!smooth) return (4u * p[0] + p[-r] + p[r] + p[-1] + p[1]) >> 3;
  return (Binomial(image, p - 1) + Binomial(image, p + 1) + Binomial(image, p - r) + 4u * Binomial(image, p) +
          Binomial(image, p + r)) >>
         3;
}

}  // namespace

ClassicStringLineSearcher::ClassicStringLineSearcher(const Settings& settings)
    : settings_(settings),
      searcher_(),
      first_(),
      met_(),
      visited_(),
      positions_(),
      segmentTable_(),
      reversed_(),
      current_() {}

// Must run before a new image is searched: marks left in visited_ would make contours that start
// on the same coordinates be turned down.
void ClassicStringLineSearcher::Initialize() {
  std::memset(visited_, 0, sizeof visited_);
  std::memset(positions_.blockFlags, 0, sizeof positions_.blockFlags);
}

// Pixels beyond the map count as not visited, and MarkVisited ignores them, so contours out there
// can be traced more than once.
bool ClassicStringLineSearcher::Visited(int x, int y) const {
  return x >= 0 && y >= 0 && x < kMapWidth && y < kMapHeight && visited_[y][x] != 0;
}

void ClassicStringLineSearcher::MarkVisited(int x, int y) const {
  if (x >= 0 && y >= 0 && x < kMapWidth && y < kMapHeight) visited_[y][x] = 1;
}

// Gradient strength from four samples at the corners of a square with side step_. Each difference
// sums two rows or two columns and is halved, so a straight edge yields its height: with 100 on
// the left and 300 on the right, gx is 400, gy is 0 and the result is 200.
unsigned ClassicStringLineSearcher::Contrast(const GrayImage& image, const EdgeTracer& tracer) const {
  const std::uint16_t* tl = tracer.pixel.pixel;
  const std::ptrdiff_t down = static_cast<std::ptrdiff_t>(step_) * static_cast<std::ptrdiff_t>(image.stride);
  const int vtl = static_cast<int>(Cross(image, tl, stepTwo_));
  const int vtr = static_cast<int>(Cross(image, tl + step_, stepTwo_));
  const int vbl = static_cast<int>(Cross(image, tl + down, stepTwo_));
  const int vbr = static_cast<int>(Cross(image, tl + down + step_, stepTwo_));
  const int gx = vtr + vbr - vtl - vbl, gy = vbl + vbr - vtl - vtr;
  return static_cast<unsigned>(Abs(gx >> 1) + Abs(gy >> 1));
}

// Walks once round a contour from the tracer's pixel and gathers its points, box, threshold and
// mean contrast. It fails when the start was visited before, when no edge is left or when the walk
// enters the frame margin; the marks made up to then stay. A full point table is not a failure: it
// returns true with overflow set, and the caller must test that flag.
bool ClassicStringLineSearcher::CalcCharacterEdgePoints(const GrayImage& image, bool polarity, EdgeTracer& tracer,
                                                        Outline& outline) const {
  outline.count = 0;
  outline.overflow = false;
  outline.block = false;
  outline.edgeStrength = 0;
  // The test covers the start pixel alone; the walk itself may cross pixels marked by earlier
  // walks.
  if (Visited(tracer.x, tracer.y)) return false;
  const int margin = 9 * step_;
  const int right = static_cast<int>(image.width) - 1 - margin, bottom = static_cast<int>(image.height) - 1 - margin;
  const std::uint16_t* const start = tracer.pixel.pixel;
  int direction = polarity ? ContourWalk::kStartLight : ContourWalk::kStartDark;
  int length = 0;
  std::uint64_t contrast = 0;
  unsigned steps = 0;
  Rectangle box{tracer.x, tracer.y, tracer.x, tracer.y};
  // Starts at the far end so that the first mean can replace it. The loop then keeps the smallest
  // mean for true polarity and the largest for false, which is the limit IsBlock compares pixels
  // with.
  outline.threshold = polarity ? 1023 : 0;
  do {
    // With all four calculators flat there is no edge under the tracer to follow.
    if (tracer.calculator[0].flat && tracer.calculator[1].flat && tracer.calculator[2].flat &&
        tracer.calculator[3].flat) {
      return false;
    }
    if (tracer.x < margin || tracer.x > right || tracer.y < margin || tracer.y > bottom) return false;
    MarkVisited(tracer.x, tracer.y);
    // Without this stop, a walk that doesn't come back to its start would write past the point
    // table. The box and threshold then cover just the part walked so far.
    if (outline.count == kOutline) {
      outline.overflow = true;
      break;
    }
    if (e13b_) {
      Point edge;
      // Edge points are in 1/256 pixel. If no finer position can be computed, the pixel's own
      // coordinates are scaled to the same unit, so IsBlock can shift by 8 in either case.
      if (!tracer.CalcEdgePoint(image, 8, edge)) edge = Point{tracer.x * 256, tracer.y * 256};
      outline.edges[outline.count] = PointAndEdgePattern{edge, tracer.pattern};
    }
    outline.points[outline.count++] = Point{tracer.x, tracer.y};
    const std::uint32_t mean = ((static_cast<std::uint32_t>(tracer.calculator[0].threshold) + tracer.calculator[1].threshold +
                                 tracer.calculator[2].threshold + tracer.calculator[3].threshold) &
                                0x3FFFFu) /
                               4;
    if (polarity ? mean < outline.threshold : mean > outline.threshold) outline.threshold = static_cast<std::uint16_t>(mean);
    if (tracer.x < box.left) box.left = tracer.x;
    if (tracer.x > box.right) box.right = tracer.x;
    if (tracer.y < box.top) box.top = tracer.y;
    if (tracer.y > box.bottom) box.bottom = tracer.y;
    // Patterns 0 and 15 do not move: such a walk ends when the table is full.
    ContourWalk::Move(image, tracer, direction, length);
    // Taken after the move, so a closed walk counts the start pixel once, at its end.
    contrast += Contrast(image, tracer);
    ++steps;
  } while (tracer.pixel.pixel != start);
  outline.box = box;
  outline.edgeStrength = steps == 0 ? 0u : static_cast<std::uint32_t>(contrast / steps);
  // IsBlock sorts the edges, so from here on edges[i] no longer belongs to points[i].
  // CalcCharacterArea uses just the points, which keep their order.
  if (e13b_ && outline.count > 0) outline.block = IsBlock(image, polarity, outline);
  return true;
}

// Tells whether an outline is a solid block, in two tests: its points must run round their centre
// with no two inward steps in a row, and the rows between its edges must be filled with ink. The
// caller guarantees at least one point, which the division by n needs. The edges are left sorted
// by row.
bool ClassicStringLineSearcher::IsBlock(const GrayImage& image, bool polarity, Outline& outline) {
  const unsigned n = outline.count;
  std::int64_t sx = 0, sy = 0;
  for (unsigned i = 0; i < n; ++i) {
    sx += outline.edges[i].point.x;
    sy += outline.edges[i].point.y;
  }
  const std::int64_t cx = sx / n, cy = sy / n;
  // Inward is against the sense the outline is walked in, whichever way round the walk goes.
  auto cross = [&](unsigned i) {
    // The sign of this cross product tells which way round the centre the step from point i to the
    // next one turns.
    const Point& a = outline.edges[i].point;
    const Point& b = outline.edges[(i + 1) % n].point;
    return (a.x - cx) * (b.y - cy) - (a.y - cy) * (b.x - cx);
  };
  std::int64_t sense = 0;
  // A majority vote of the signs gives the sense of the walk, so a few steps against it don't
  // change the outcome.
  for (unsigned i = 0; i < n; ++i) sense += cross(i) < 0 ? -1 : (cross(i) > 0 ? 1 : 0);
  bool previousInward = false;
  for (unsigned i = 0; i < n; ++i) {
    const std::int64_t c = cross(i);
    const bool inward = sense >= 0 ? c < 0 : c > 0;
    // A single step against the sense is tolerated as roughness of the edge; two in succession
    // mean a dent.
    if (inward && previousInward) return false;
    previousInward = inward;
  }
  // Row by row, the pixels between a left edge and the next right edge must all be ink.
  std::sort(outline.edges, outline.edges + n, [](const PointAndEdgePattern& a, const PointAndEdgePattern& b) {
    // Points are compared by whole pixel row first and by x within a row, so the fractions of y
    // can't disturb the left-to-right order the scan below depends on.
    return (a.point.y >> 8) != (b.point.y >> 8) ? a.point.y < b.point.y : a.point.x < b.point.x;
  });
  auto opens = [](unsigned p) { return p == 4 || p == 5 || p == 7 || p == 8 || p == 10 || p == 11; };
  auto passes = [](unsigned p) { return (p >= 1 && p <= 3) || (p >= 12 && p <= 14); };
  for (unsigned i = 0; i < n; ++i) {
    if (!opens(outline.edges[i].pattern)) continue;
    // Looks for the partner of the opening edge by skipping the patterns that pass. The partner is
    // the first edge whose pattern does not, and it counts just when it lies in the same pixel
    // row.
    unsigned j = i + 1;
    while (j < n && passes(outline.edges[j].pattern)) ++j;
    if (j == n || (outline.edges[j].point.y >> 8) != (outline.edges[i].point.y >> 8)) continue;
    const int y = outline.edges[i].point.y >> 8;
    if (y < 0 || y >= static_cast<int>(image.height)) return false;
    // The two edge pixels themselves are left out. With edges at x = 2600 and 3900, which are
    // pixels 10 and 15, the pixels 11 to 14 are tested.
    const int from = (outline.edges[i].point.x >> 8) + 1, to = outline.edges[j].point.x >> 8;
    for (int x = from < 0 ? 0 : from; x < to && x < static_cast<int>(image.width); ++x) {
      const unsigned v = *image.At(x, y);
      // A sample equal to the threshold is not ink in either polarity.
      if (polarity ? v <= outline.threshold : v >= outline.threshold) return false;
    }
  }
  return true;
}

// Turns an outline into the measures used for comparing and chaining characters. The front and
// back are the outline points near the line through the centre along direction, farthest ahead and
// farthest behind; the next search begins at the front. On false, front and back may be unset,
// though the box, centre and radius are already filled in.
bool ClassicStringLineSearcher::CalcCharacterArea(const Outline& outline, bool allowSmall, const Vector& direction,
                                                  CharacterArea& area) const {
  area.edgeStrength = outline.edgeStrength;
  area.box = outline.box;
  area.direction = direction;
  area.centre = Point{(outline.box.left + outline.box.right) / 2, (outline.box.top + outline.box.bottom) / 2};
  std::int64_t farthest = 0;
  for (unsigned i = 0; i < outline.count; ++i) {
    const std::int64_t d = SquaredDistance(area.centre, outline.points[i]);
    if (d > farthest) farthest = d;
  }
  area.radius = static_cast<std::uint32_t>(OcrSquareRoot(farthest));
  if (!allowSmall && (outline.count == 0 || area.radius < 4)) return false;
  Line line;
  Geometry::CalcLine(area.centre, Point{area.centre.x + direction.x, area.centre.y + direction.y}, line);
  const bool alongX = Abs(direction.x) >= Abs(direction.y);
  // Flipping the sign makes the largest value lie ahead whatever the direction. Heading left with
  // points at x = 40 and 60, the values are -40 and -60, so 40 becomes the front.
  const bool negated = alongX ? direction.x < 0 : direction.y < 0;
  bool any = false;
  std::int32_t most = 0, least = 0;
  for (unsigned i = 0; i < outline.count; ++i) {
    const Point& p = outline.points[i];
    // Outline points are not expected exactly on the line; anything nearer than one step counts as
    // crossing it.
    if (Geometry::CalcChebyshevDistance(p, line) >= step_) continue;
    std::int32_t v = alongX ? p.x : p.y;
    if (negated) v = -v;
    if (!any || v > most) {
      most = v;
      area.front = p;
    }
    if (!any || v < least) {
      least = v;
      area.back = p;
    }
    any = true;
  }
  return any;
}

// The weaker contrast must be at least two thirds of the stronger: 80 against 120 passes (240 >=
// 240), 79 does not.
bool ClassicStringLineSearcher::JudgeEdge(const CharacterArea& a, const CharacterArea& b) {
  const std::uint64_t lo = a.edgeStrength < b.edgeStrength ? a.edgeStrength : b.edgeStrength;
  const std::uint64_t hi = a.edgeStrength < b.edgeStrength ? b.edgeStrength : a.edgeStrength;
  return 3 * lo >= 2 * hi;
}

// The smaller radius must be at least half the larger: 10 against 20 passes, 10 against 21 does
// not.
bool ClassicStringLineSearcher::JudgeRadius(const CharacterArea& a, const CharacterArea& b) {
  const std::uint64_t lo = a.radius < b.radius ? a.radius : b.radius;
  const std::uint64_t hi = a.radius < b.radius ? b.radius : a.radius;
  return 2 * lo >= hi;
}

// Judges a contour met during RunSearch against current_. It returns 0 for a contour that is
// passed over and 1 for one that settles the search, and in that case the flags say how: accepted_
// for a usable neighbour, enclosesCurrent_ for a contour around the current character.
int ClassicStringLineSearcher::Start(const GrayImage& image, bool polarity, const EdgeTracer& found) const {
  // The walk moves the tracer, so it works on a copy.
  EdgeTracer tracer = found;
  if (!CalcCharacterEdgePoints(image, polarity, tracer, met_)) return 0;
  if (met_.overflow) {
    // The result is ignored because the outline is incomplete anyway; callers see overflow_ and
    // end the line here.
    CalcCharacterArea(met_, met_.block, current_.direction, *output_);
    accepted_ = true;
    enclosesCurrent_ = Contains(met_.box, current_.centre);
    overflow_ = true;
    block_ = met_.block;
    return 1;
  }
  // The same box means the search has met the current character's own contour.
  if (met_.box == current_.box) return 0;
  if (Contains(met_.box, current_.centre)) {
    accepted_ = false;
    enclosesCurrent_ = true;
    overflow_ = false;
    block_ = met_.block;
    return 1;
  }
  const Point centre{(met_.box.left + met_.box.right) / 2, (met_.box.top + met_.box.bottom) / 2};
  // Pointing from centre to centre lets the next search follow the slope of the line instead of
  // the original axis.
  Vector direction{centre.x - current_.centre.x, centre.y - current_.centre.y};
  if (direction.x == 0 && direction.y == 0) direction = current_.direction;
  // Unlike contrast, which makes the contour be passed over, a wrong radius below still returns 1
  // but leaves accepted_ false. Something of another size therefore ends the search instead of
  // being skipped.
  if (!CalcCharacterArea(met_, false, direction, *output_) || !JudgeEdge(current_, *output_)) return 0;
  // A block is exempt from the radius test, since its size may differ from that of the characters.
  accepted_ = met_.block || JudgeRadius(current_, *output_);
  enclosesCurrent_ = false;
  overflow_ = false;
  block_ = met_.block;
  return 1;
}

// Searches from the front of an area along reach. The caller must set output_ first. When nothing
// of the segment lies inside the frame margin it returns -1 before the flags are reset, so they
// still hold the previous search's values and must not be read.
int ClassicStringLineSearcher::RunSearch(const GrayImage& image, const CharacterArea& from, const Vector& reach) const {
  const LineSegment segment{from.front, Point{from.front.x + reach.x, from.front.y + reach.y}};
  LineSegment clipped;
  if (!Geometry::TrimLineSegment(segment, RectangleBorder::FromImage(image, 9 * step_), clipped)) return -1;
  current_ = from;
  accepted_ = enclosesCurrent_ = overflow_ = block_ = false;
  return searcher_.Start(image, clipped, *this, static_cast<unsigned>(step_));
}

// Finds the next character in the area's direction. A return of 0 means nothing was met; 1 means
// something was, but next is a usable character just when result.found is set. If blocks are met
// and no character follows, next is the last block, with block set and found clear.
int ClassicStringLineSearcher::SearchNextCharacterArea(const GrayImage& image, const CharacterArea& current,
                                                       unsigned reachFactor, CharacterArea& next,
                                                       NextSearch& result) const {
  result = NextSearch{false, false, false, false};
  // The reach is 2 * reachFactor radii, scaled along the direction. Radius 20 and factor 2 give 80
  // pixels; with direction (3, 4), whose length is 5, that becomes (48, 64).
  const std::int64_t r = 2 * static_cast<std::int64_t>(reachFactor) * current.radius;
  std::int64_t norm = OcrSquareRoot(Square(current.direction.x) + Square(current.direction.y));
  if (norm == 0) norm = 1;
  const Vector reach{static_cast<std::int32_t>(r * current.direction.x / norm),
                     static_cast<std::int32_t>(r * current.direction.y / norm)};
  output_ = &next;
  const int answer = RunSearch(image, current, reach);
  if (answer <= 0) {
    result.enclosesCurrent = answer == 0 && enclosesCurrent_;
    return 0;
  }
  result.block = block_;
  if (!accepted_) {
    result.enclosesCurrent = enclosesCurrent_;
    return 1;
  }
  // Blocks are stepped over: the search goes on from each block with the same reach.
  while (block_) {
    const CharacterArea blockArea = next;
    CharacterArea further;
    output_ = &further;
    const int on = RunSearch(image, blockArea, reach);
    if (on > 0 && accepted_) {
      next = further;
      continue;
    }
    next = blockArea;
    // The test for -1 keeps out a stale flag from the search before.
    result.enclosesCurrent = on >= 0 && enclosesCurrent_;
    return 1;
  }
  result.overflow = overflow_;
  result.enclosesCurrent = enclosesCurrent_;
  result.found = true;
  return 1;
}

// Appends to three parallel arrays that share one index; returns false, with nothing written, when
// they are full.
bool ClassicStringLineSearcher::Record(const Point& centre, std::uint32_t halfWidth, bool block) const {
  if (positions_.count >= kPositions) return false;
  positions_.centres[positions_.count] = centre;
  positions_.halfWidths[positions_.count] = halfWidth;
  positions_.blockFlags[positions_.count] = block;
  ++positions_.count;
  return true;
}

// Extends the line from area until no further character fits, appending to positions_. It returns
// 0 just when the table has no room; otherwise end is the centre of the last entry reached.
// touchesLarge reports that the line stopped at an enclosing or oversized contour. Each turn that
// continues adds an entry, so the table size bounds the loop.
int ClassicStringLineSearcher::SearchStringLineEndPoint(const GrayImage& image, const CharacterArea& area,
                                                        unsigned reachFactor, Point& end, bool& touchesLarge) const {
  touchesLarge = false;
  CharacterArea current = area;
  for (;;) {
    end = current.centre;
    CharacterArea next;
    NextSearch found;
    if (SearchNextCharacterArea(image, current, reachFactor, next, found) == 0) return 1;
    if (found.enclosesCurrent || found.overflow) {
      touchesLarge = true;
      return 1;
    }
    if (found.found) {
      const std::uint32_t smaller = current.radius < next.radius ? current.radius : next.radius;
      // Neighbours more than eight times the smaller radius apart don't belong to one line: with
      // radii 10 and 15 the limit is 80 pixels.
      if (SquaredDistance(current.centre, next.centre) > Square(8 * static_cast<std::int64_t>(smaller))) return 1;
      // However many blocks were stepped over, they get one entry halfway between the characters.
      // Room for both entries is checked first, so a block is never stored without the character
      // behind it.
      const unsigned needed = found.block ? 2u : 1u;
      if (positions_.count + needed > kPositions) return 0;
      if (found.block) Record(Middle(current.centre, next.centre), 0, true);
      Record(next.centre, static_cast<std::uint32_t>(next.box.right - next.box.left) / 2, false);
      current = next;
      continue;
    }
    // The line ends in a block with no character after it; the block becomes the end point.
    if (found.block) {
      if (!Record(next.centre, static_cast<std::uint32_t>(next.box.right - next.box.left) / 2, true)) return 0;
      end = next.centre;
    }
    return 1;
  }
}

// Splits positions_ into segments wherever the distance between neighbours is wide enough for a
// space, and counts the spaces. It returns false with no segments for fewer than three entries or
// when all widths are zero; the caller then builds a single segment.
bool ClassicStringLineSearcher::CountSpace(bool startTouchesLarge, bool endTouchesLarge, const Point&, const Point&,
                                           unsigned& spaces) const {
  segmentCount_ = 0;
  spaces = 0;
  const unsigned n = positions_.count;
  if (n < 3) return false;
  std::uint32_t widest = 0, narrowest = UINT32_MAX;
  for (unsigned i = 0; i < n; ++i) {
    if (positions_.halfWidths[i] > widest) widest = positions_.halfWidths[i];
    if (positions_.halfWidths[i] < narrowest) narrowest = positions_.halfWidths[i];
  }
  if (widest == 0) return false;
  std::int64_t closest = INT64_MAX;
  for (unsigned i = 0; i + 1 < n; ++i) {
    const std::int64_t t = Geometry::CalcChebyshevDistance(positions_.centres[i], positions_.centres[i + 1]);
    if (t < closest) closest = t;
  }
  // Widths are used when characters stand close together and differ at least twofold in width,
  // since centre distances alone then say little about the gaps. Otherwise the smallest distance
  // serves as the pitch.
  const bool useWidths = closest < 2 * static_cast<std::int64_t>(widest) && 2 * narrowest <= widest;
  const std::uint32_t limit = useWidths ? narrowest + 1 : 0;
  const std::uint32_t mean = (narrowest + widest) / 2;
  // Very narrow entries are measured with the mean instead. Half widths 4, 5 and 12 give a limit
  // of 5 and a mean of 8, so 4 and 5 count as 8 while 12 stays.
  auto width = [&](unsigned i) { return positions_.halfWidths[i] > limit ? positions_.halfWidths[i] : mean; };

  unsigned first = 0;
  StringLine segment{};
  segment.start = positions_.centres[0];
  auto close = [&](unsigned last) {
    // The segment points into positions_ and holds no copy, so it is valid until the next search
    // rewrites the table.
    segment.centres = &positions_.centres[first];
    segment.blockFlags = &positions_.blockFlags[first];
    segment.centreCount = segment.blockFlagCount = last - first + 1;
    segmentTable_[segmentCount_++] = segment;
  };
  for (unsigned k = 0; k < n; ++k) {
    segment.end = positions_.centres[k];
    if (positions_.blockFlags[k]) {
      ++segment.blockCount;
    } else {
      ++segment.characterCount;
    }
    if (k + 1 == n) break;
    const std::int64_t t = Geometry::CalcChebyshevDistance(positions_.centres[k], positions_.centres[k + 1]);
    // By widths, half widths 8 and 12 make a space when the centres are more than 40 apart. By
    // pitch, a closest distance of 20 makes a space of anything above 30.
    const bool space = useWidths ? 2 * (static_cast<std::int64_t>(width(k)) + width(k + 1)) < t : 3 * closest < 2 * t;
    if (!space) continue;
    close(k);
    ++spaces;
    first = k + 1;
    segment = StringLine{};
    // A segment starts at its own first centre, so that its pitch spans its own characters.
    segment.start = positions_.centres[k + 1];
  }
  close(n - 1);
  // Large contours can be touched just at the two ends of the whole line, so inner segments keep
  // both flags clear.
  segmentTable_[0].startTouchesLarge = startTouchesLarge;
  segmentTable_[segmentCount_ - 1].endTouchesLarge = endTouchesLarge;
  return true;
}

// Gives the same line read from its other end: segments in opposite order, with start and end and
// their flags swapped. The centres are copied backwards into reversed_, which the results point
// into, so the next call overwrites them.
void ClassicStringLineSearcher::CalcReverseStringLines(const StackInterface<StringLine>& segments,
                                                       const StringLine& line,
                                                       StackInterface<StringLine>& reversedSegments,
                                                       StringLine& reversedLine) const {
  const unsigned n = line.centreCount < kPositions ? line.centreCount : kPositions;
  for (unsigned i = 0; i < n; ++i) reversed_[i] = line.centres[n - 1 - i];
  reversedSegments.Clear();
  unsigned offset = 0;
  for (unsigned k = segments.Count(); k-- > 0;) {
    StringLine r = segments[k];
    r.start = segments[k].end;
    r.end = segments[k].start;
    r.startTouchesLarge = segments[k].endTouchesLarge;
    r.endTouchesLarge = segments[k].startTouchesLarge;
    // Segments take consecutive slices of reversed_, the last one first. With segments of 3 and 2
    // centres, the second gets entries 0 and 1 and the first gets 2 to 4.
    r.centres = &reversed_[offset < kPositions ? offset : 0];
    r.centreCount = r.characterCount + r.blockCount;
    offset += r.centreCount;
    if (!reversedSegments.Push(r)) break;
  }
  reversedLine = line;
  reversedLine.start = line.end;
  reversedLine.end = line.start;
  reversedLine.startTouchesLarge = line.endTouchesLarge;
  reversedLine.endTouchesLarge = line.startTouchesLarge;
  reversedLine.centres = reversed_;
  reversedLine.centreCount = offset;
}

// Builds a line from one edge group and returns it in both directions, line running right or down
// and reversedLine the other way. The results point into this object's tables and last until the
// next call. On false the outputs are not to be used, as some may already be filled.
bool ClassicStringLineSearcher::Start(const GrayImage& image, const EdgeGroup2& group, bool verticalRead,
                                      bool readE13B, bool stepTwo, unsigned step, unsigned minimumLength,
                                      StackInterface<StringLine>& segments, StringLine& line,
                                      StackInterface<StringLine>& reversedSegments, StringLine& reversedLine) const {
  const unsigned reachFactor = settings_.enableLongSpace.Bool() ? 3 : 2;
  // A zero step would divide by zero when the start is rounded to the grid.
  if (group.flat || step == 0 || step > 64 || image.pixels == nullptr) return false;
  // These three members steer the tracing and contrast methods, so they must be set before the
  // first walk.
  e13b_ = readE13B;
  stepTwo_ = stepTwo;
  step_ = static_cast<int>(step);

  Region region, diagonal;
  group.CalcRegions(region, diagonal);
  std::int32_t longest = 0;
  for (const Region* r : {&region, &diagonal}) {
    for (int i = 0; i < 2; ++i) {
      const std::int32_t d = Geometry::CalcChebyshevDistance(r->corner[i], r->corner[i + 2]);
      if (d > longest) longest = d;
    }
  }
  if (longest < 8 * step_) return false;
  Rectangle rectangle;
  group.CalcRectangle(rectangle);
  // Rounds down to the step grid: with step 4, 103 becomes 100.
  const int x0 = region.corner[0].x - region.corner[0].x % step_, y0 = region.corner[0].y - region.corner[0].y % step_;
  // A trace must stay 9 steps inside the frame: a start outside fails anyway, and placing the
  // tracer there would let its windows read past the border.
  if (x0 < 9 * step_ || y0 < 9 * step_ || x0 > static_cast<int>(image.width) - 1 - 9 * step_ ||
      y0 > static_cast<int>(image.height) - 1 - 9 * step_) {
    return false;
  }
  EdgeTracer tracer;
  tracer.Place(image, x0, y0, step_, stepTwo ? ThresholdCalculator::kWeightedMean : ThresholdCalculator::kNoiseReduction);
  bool polarity;
  if (tracer.pattern == 1) {
    polarity = true;
  } else if (tracer.pattern == 14) {
    polarity = false;
  } else {
    return false;
  }
  // The box must equal the group's rectangle, which proves that the walk followed the outline the
  // group describes and not a neighbour.
  if (!CalcCharacterEdgePoints(image, polarity, tracer, first_) || first_.block || first_.overflow ||
      !(first_.box == rectangle)) {
    return false;
  }
  const Vector initial = verticalRead ? Vector{0, 1} : Vector{1, 0};
  CharacterArea firstArea;
  if (!CalcCharacterArea(first_, false, initial, firstArea)) return false;

  CharacterArea second;
  NextSearch found;
  const int forward = SearchNextCharacterArea(image, firstArea, reachFactor, second, found);
  if (forward == 0 && found.enclosesCurrent) return false;
  // With no usable neighbour ahead, the first character may be the last of its line, so the search
  // is repeated the other way.
  if (!found.found || found.overflow) {
    CharacterArea backwards = firstArea;
    backwards.direction = Vector{-firstArea.direction.x, -firstArea.direction.y};
    // The front of the reversed direction is the old back.
    backwards.front = firstArea.back;
    backwards.back = firstArea.front;
    SearchNextCharacterArea(image, backwards, reachFactor, second, found);
    if (!found.found || found.overflow) return false;
  }
  const bool secondAcrossBlock = found.block;
  // Points from the second character to the first and beyond, so firstArea now searches away from
  // the second, while the second's own direction leads the opposite way.
  const Vector v{firstArea.centre.x - second.centre.x, firstArea.centre.y - second.centre.y};
  // The pair must lean towards the reading axis; exactly 45 degrees still passes.
  if (verticalRead ? Abs(v.y) < Abs(v.x) : Abs(v.x) < Abs(v.y)) return false;
  if (!CalcCharacterArea(first_, false, v, firstArea)) return false;

  positions_.count = 0;
  const std::uint32_t halfWidth = static_cast<std::uint32_t>(firstArea.box.right - firstArea.box.left) / 2;
  Record(second.centre, halfWidth, false);
  if (secondAcrossBlock) Record(Middle(second.centre, firstArea.centre), 0, true);
  Record(firstArea.centre, halfWidth, false);

  Point start, end;
  bool startTouchesLarge = false, endTouchesLarge = false;
  if (SearchStringLineEndPoint(image, firstArea, reachFactor, start, startTouchesLarge) == 0) return false;
  const unsigned n = positions_.count;
  // The table holds second, first and whatever follows the first. Reversing it puts the second
  // last, so the next search can append on its side: s f a b becomes b a f s, then b a f s c d.
  // Centres, widths and flags must be swapped together.
  for (unsigned i = 0; i < n / 2; ++i) {
    const unsigned j = n - 1 - i;
    const Point c = positions_.centres[i];
    positions_.centres[i] = positions_.centres[j];
    positions_.centres[j] = c;
    const std::uint32_t w = positions_.halfWidths[i];
    positions_.halfWidths[i] = positions_.halfWidths[j];
    positions_.halfWidths[j] = w;
    const bool b = positions_.blockFlags[i];
    positions_.blockFlags[i] = positions_.blockFlags[j];
    positions_.blockFlags[j] = b;
  }
  if (SearchStringLineEndPoint(image, second, reachFactor, end, endTouchesLarge) == 0) return false;

  unsigned spaces = 0;
  if (!settings_.insertingSpace.Bool() || !CountSpace(startTouchesLarge, endTouchesLarge, start, end, spaces)) {
    spaces = 0;
    StringLine one{};
    one.start = start;
    one.end = end;
    one.characterCount = positions_.count;
    one.startTouchesLarge = startTouchesLarge;
    one.endTouchesLarge = endTouchesLarge;
    one.centres = positions_.centres;
    one.blockFlags = positions_.blockFlags;
    one.centreCount = one.blockFlagCount = positions_.count;
    segmentTable_[0] = one;
    segmentCount_ = 1;
  }
  unsigned blocks = 0;
  for (unsigned i = 0; i < positions_.count; ++i) blocks += positions_.blockFlags[i] ? 1u : 0u;
  StringLine whole{};
  whole.start = start;
  whole.end = end;
  // Spaces count as characters here but have no centre: five centres with one space give a
  // characterCount of 6 and a centreCount of 5.
  whole.characterCount = positions_.count + spaces;
  whole.blockCount = blocks;
  whole.startTouchesLarge = startTouchesLarge;
  whole.endTouchesLarge = endTouchesLarge;
  whole.centres = positions_.centres;
  whole.blockFlags = positions_.blockFlags;
  whole.centreCount = whole.blockFlagCount = positions_.count;
  // A minimum above 2 has the same effect as 2.
  const unsigned shortest = minimumLength < 2 ? minimumLength : 2;
  if (whole.characterCount < shortest) return false;

  const StackInterface<StringLine> found2 = StackInterface<StringLine>::Over(segmentTable_, segmentCount_);
  StackInterface<StringLine> made = found2;
  // top is set to the last filled segment, not one past it; segmentCount_ is at least 1 by now.
  made.top = made.first + (segmentCount_ - 1);
  const Vector w{end.x - start.x, end.y - start.y};
  // The longer axis decides whether the line was collected against the reading order. If so, the
  // collected form goes to the reversed outputs and its reversal becomes the main line.
  const bool backwards = Abs(w.x) >= Abs(w.y) ? w.x < 0 : w.y < 0;
  if (!backwards) {
    segments.Clear();
    for (unsigned k = 0; k < segmentCount_; ++k) {
      if (!segments.Push(segmentTable_[k])) return false;
    }
    line = whole;
    CalcReverseStringLines(made, whole, reversedSegments, reversedLine);
  } else {
    reversedSegments.Clear();
    for (unsigned k = 0; k < segmentCount_; ++k) {
      if (!reversedSegments.Push(segmentTable_[k])) return false;
    }
    reversedLine = whole;
    CalcReverseStringLines(made, whole, segments, line);
  }
  return true;
}

}  // namespace DEC2DZarn
