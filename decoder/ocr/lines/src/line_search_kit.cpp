/*
 * Turns traced outlines into character areas, compares neighbouring characters and packs a
 * finished chain of centres into lines for both reading directions. Measure supplies the centre,
 * radius, front and back by which a search can step onward; JudgeEdge and JudgeRadius weigh two
 * such areas against each other. Deliver works out which way the line was grown and has Reverse
 * build the opposite one. The lines point into position tables owned by the caller, which must
 * outlive them.
 */
#include "ocr/line_search_kit.h"

#include <cstring>
#include <initializer_list>

#include "core/geometry.h"
#include "ocr/outline_signal.h"

namespace DEC2DZarn {
namespace LineSearch {

namespace {

// 3 x 3 binomial smoothing of the raw samples.
unsigned Binomial(const GrayImage& image, const std::uint16_t* p) {
  const std::ptrdiff_t r = static_cast<std::ptrdiff_t>(image.stride);
  return (p[-r - 1] + 2u * p[-r] + p[-r + 1] + 2u * p[-1] + 4u * p[0] + 2u * p[1] + p[r - 1] + 2u * p[r] + p[r + 1]) >>
         4;
}

// The weights, 4 for the middle and 1 for its four neighbours, sum to 8, which the shift by 3
// removes. With smooth, pixels up to two away from p are read and must exist.
unsigned Cross(const GrayImage& image, const std::uint16_t* p, bool smooth) {
  const std::ptrdiff_t r = static_cast<std::ptrdiff_t>(image.stride);
  if (!smooth) return (4u * p[0] + p[-r] + p[r] + p[-1] + p[1]) >> 3;
  return (Binomial(image, p - 1) + Binomial(image, p + 1) + Binomial(image, p - r) + 4u * Binomial(image, p) +
          Binomial(image, p + r)) >>
         3;
}

}  // namespace

void VisitedMap::Clear() { std::memset(cells, 0, sizeof cells); }

std::int64_t SquaredDistance(const Point& a, const Point& b) {
  return Square(static_cast<std::int64_t>(b.x) - a.x) + Square(static_cast<std::int64_t>(b.y) - a.y);
}

bool Contains(const Rectangle& r, const Point& p) {
  return r.left <= p.x && p.x <= r.right && r.top <= p.y && p.y <= r.bottom;
}

Point CentreOf(const Rectangle& r) { return Point{(r.left + r.right) / 2, (r.top + r.bottom) / 2}; }

Point Middle(const Point& a, const Point& b) { return Point{(a.x + b.x) / 2, (a.y + b.y) / 2}; }

// Both ends are inclusive: a width of 752 with margin 9 gives 9 to 742. A too small image gives
// left > right, and Contains then rejects any point.
Rectangle Inset(const GrayImage& image, int margin) {
  return Rectangle{margin, margin, static_cast<int>(image.width) - 1 - margin,
                   static_cast<int>(image.height) - 1 - margin};
}

unsigned CellContrast::At(const GrayImage& image, const EdgeTracer& tracer, int step, bool stepTwo) {
  const std::uint16_t* tl = tracer.pixel.pixel;
  const std::ptrdiff_t down = static_cast<std::ptrdiff_t>(step) * static_cast<std::ptrdiff_t>(image.stride);
  auto level = [&](const std::uint16_t* p) { return static_cast<int>(Cross(image, p, stepTwo)); };
  TakeCellCorners(tl, cell_, step, down, v_, level);
  const int* v = v_;
  cell_ = tl;
  // Right column less left, bottom row less top: corners 10, 30, 10, 30 give gx 40 and gy 0, so
  // the contrast is 20.
  const int gx = v[1] + v[3] - v[0] - v[2], gy = v[2] + v[3] - v[0] - v[1];
  return static_cast<unsigned>(Abs(gx >> 1) + Abs(gy >> 1));
}

std::int64_t Length(const Vector& direction) { return OcrSquareRoot(Square(direction.x) + Square(direction.y)); }

// norm is the length of direction and must not be zero. Multiplying before dividing keeps the
// fraction: (3, 4) with r 10 and norm 5 becomes (6, 8), where dividing first would give (0, 0).
Vector Scale(const Vector& direction, std::int64_t r, std::int64_t norm) {
  return Vector{static_cast<std::int32_t>(r * direction.x / norm), static_cast<std::int32_t>(r * direction.y / norm)};
}

// Takes centre and radius from the box and points, then finds where the line through the centre
// along direction leaves the outline: front ahead, back behind. On false, front and back have not
// been set.
bool Measure(const Trace& trace, bool allowSmall, const Vector& direction, int step, CharacterArea& area) {
  area.edgeStrength = trace.edgeStrength;
  area.box = trace.box;
  area.direction = direction;
  area.centre = CentreOf(trace.box);
  std::int64_t farthest = 0;
  for (unsigned i = 0; i < trace.count; ++i) {
    const std::int64_t d = SquaredDistance(area.centre, trace.points[i]);
    if (d > farthest) farthest = d;
  }
  area.radius = static_cast<std::uint32_t>(OcrSquareRoot(farthest));
  if (!allowSmall && (trace.count == 0 || area.radius < 4)) return false;
  Line line;
  Geometry::CalcLine(area.centre, Point{area.centre.x + direction.x, area.centre.y + direction.y}, line);
  // Points are ranked along the direction's longer axis, with the sign turned for a negative
  // direction: for (-10, 2) the leftmost point near the line has the largest v and becomes front.
  const bool alongX = Abs(direction.x) >= Abs(direction.y);
  const bool negated = alongX ? direction.x < 0 : direction.y < 0;
  bool any = false;
  std::int32_t most = 0, least = 0;
  for (unsigned i = 0; i < trace.count; ++i) {
    const Point& p = trace.points[i];
    if (Geometry::CalcChebyshevDistance(p, line) >= step) continue;
    std::int32_t v = alongX ? p.x : p.y;
    if (negated) v = -v;
    // The flag admits the first point whatever its sign; negated coordinates lie below the initial
    // 0 and could otherwise not become front.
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

// The weaker edge must reach two thirds of the stronger: 20 against 30 passes, 19 does not.
bool JudgeEdge(const CharacterArea& a, const CharacterArea& b) {
  const std::uint64_t lo = a.edgeStrength < b.edgeStrength ? a.edgeStrength : b.edgeStrength;
  const std::uint64_t hi = a.edgeStrength < b.edgeStrength ? b.edgeStrength : a.edgeStrength;
  return 3 * lo >= 2 * hi;
}

// The smaller radius must be at least half the larger: 10 against 20 passes, 9 does not.
bool JudgeRadius(const CharacterArea& a, const CharacterArea& b) {
  const std::uint64_t lo = a.radius < b.radius ? a.radius : b.radius;
  const std::uint64_t hi = a.radius < b.radius ? b.radius : a.radius;
  return 2 * lo >= hi;
}

CharacterArea Backwards(const CharacterArea& area) {
  CharacterArea backwards = area;
  backwards.direction = Vector{-area.direction.x, -area.direction.y};
  // The front of the reversed direction is the old back.
  backwards.front = area.back;
  backwards.back = area.front;
  return backwards;
}

bool TraceStart(const EdgeGroup2& group, int step, int& x0, int& y0, Rectangle& rectangle) {
  Region region, diagonal;
  group.CalcRegions(region, diagonal);
  std::int32_t longest = 0;
  for (const Region* r : {&region, &diagonal}) {
    for (int i = 0; i < 2; ++i) {
      const std::int32_t d = Geometry::CalcChebyshevDistance(r->corner[i], r->corner[i + 2]);
      if (d > longest) longest = d;
    }
  }
  if (longest < 8 * step) return false;
  group.CalcRectangle(rectangle);
  // Rounded down to the step's grid: 103 with step 4 starts at 100.
  x0 = region.corner[0].x - region.corner[0].x % step;
  y0 = region.corner[0].y - region.corner[0].y % step;
  return true;
}

StringLine LineOver(const Point& start, const Point& end, unsigned characterCount, bool startTouchesLarge,
                    bool endTouchesLarge, const Point* centres, const bool* flags, unsigned count) {
  StringLine one{};
  one.start = start;
  one.end = end;
  one.characterCount = characterCount;
  one.startTouchesLarge = startTouchesLarge;
  one.endTouchesLarge = endTouchesLarge;
  one.centres = centres;
  one.blockFlags = flags;
  one.centreCount = one.blockFlagCount = count;
  return one;
}

// The last segment comes first and takes the start of the reversed table: segments of 3 and 4
// centres get offsets 4 and 0. This relies on the segments' counts adding up to the line's
// centres.
void Reverse(const StackInterface<StringLine>& segments, const StringLine& line, Point* reversedTable,
             StackInterface<StringLine>& reversedSegments, StringLine& reversedLine) {
  const unsigned n = line.centreCount < kPositions ? line.centreCount : kPositions;
  for (unsigned i = 0; i < n; ++i) reversedTable[i] = line.centres[n - 1 - i];
  reversedSegments.Clear();
  unsigned offset = 0;
  for (unsigned k = segments.Count(); k-- > 0;) {
    StringLine r = segments[k];
    r.start = segments[k].end;
    r.end = segments[k].start;
    r.startTouchesLarge = segments[k].endTouchesLarge;
    r.endTouchesLarge = segments[k].startTouchesLarge;
    r.centres = &reversedTable[offset < kPositions ? offset : 0];
    r.centreCount = r.characterCount + r.blockCount;
    offset += r.centreCount;
    if (!reversedSegments.Push(r)) break;
  }
  reversedLine = line;
  reversedLine.start = line.end;
  reversedLine.end = line.start;
  reversedLine.startTouchesLarge = line.endTouchesLarge;
  reversedLine.endTouchesLarge = line.startTouchesLarge;
  reversedLine.centres = reversedTable;
  reversedLine.centreCount = offset;
}

// segmentCount must be at least 1, since the stack view is marked as filled by pointing top at the
// last table entry.
bool Deliver(StringLine* table, unsigned segmentCount, const StringLine& whole, Point* reversedTable,
             StackInterface<StringLine>& segments, StringLine& line, StackInterface<StringLine>& reversedSegments,
             StringLine& reversedLine) {
  StackInterface<StringLine> made = StackInterface<StringLine>::Over(table, segmentCount);
  made.top = made.first + (segmentCount - 1);
  // A line grown right to left (bottom to top) is the upside-down one.
  const Vector w{whole.end.x - whole.start.x, whole.end.y - whole.start.y};
  // The longer axis decides: from (300, 100) to (40, 110) is -260 along x, so the table goes to
  // reversedSegments and Reverse fills segments and line.
  const bool backwards = Abs(w.x) >= Abs(w.y) ? w.x < 0 : w.y < 0;
  StackInterface<StringLine>& grown = backwards ? reversedSegments : segments;
  grown.Clear();
  for (unsigned k = 0; k < segmentCount; ++k) {
    if (!grown.Push(table[k])) return false;
  }
  if (!backwards) {
    line = whole;
    Reverse(made, whole, reversedTable, reversedSegments, reversedLine);
  } else {
    reversedLine = whole;
    Reverse(made, whole, reversedTable, segments, line);
  }
  return true;
}

}  // namespace LineSearch
}  // namespace DEC2DZarn
