// What the classic and the OCR G2 line searches do alike: tracing a character's outline into a
// fixed table, measuring it along the reading direction, the start of the search from an edge
// group, the split of a line at its spaces and the delivery of the line both ways round.
#pragma once

#include <cstdint>

#include "core/containers.h"
#include "core/edge_tracer.h"
#include "core/value_types.h"
#include "engine/edge_group.h"
#include "engine/ocr_interfaces.h"
#include "ocr/contour_walk.h"

namespace DEC2DZarn {
namespace LineSearch {

constexpr unsigned kPositions = 128;
constexpr unsigned kOutline = 1024;
constexpr int kMapWidth = 752;
constexpr int kMapHeight = 480;

// One traced character measured along a reading direction.
struct CharacterArea {
  std::uint32_t edgeStrength;
  Rectangle box;
  Point centre;
  Point front;
  Point back;
  Vector direction;
  std::uint32_t radius;
};

// One byte a pixel: an outline already traced in this image is not traced again.
struct VisitedMap {
  std::uint8_t cells[kMapHeight][kMapWidth];
  void Clear();
  bool Visited(int x, int y) const {
    return x >= 0 && y >= 0 && x < kMapWidth && y < kMapHeight && cells[y][x] != 0;
  }
  void Mark(int x, int y) {
    if (x >= 0 && y >= 0 && x < kMapWidth && y < kMapHeight) cells[y][x] = 1;
  }
};

// The traced outline's points, box and mean edge contrast.
struct Trace {
  Point points[kOutline];
  unsigned count;
  Rectangle box;
  std::uint32_t edgeStrength;
  bool overflow;
};

inline std::int64_t Square(std::int64_t v) { return v * v; }
inline int Abs(int v) { return v < 0 ? -v : v; }
std::int64_t SquaredDistance(const Point& a, const Point& b);
bool Contains(const Rectangle& r, const Point& p);
Point CentreOf(const Rectangle& r);
Point Middle(const Point& a, const Point& b);
// The image less a margin on every side, as the searches clip to it.
Rectangle Inset(const GrayImage& image, int margin);
// The four corner levels of the cell whose top-left sample is tl (top-left, top-right, bottom-left,
// bottom-right; `right` and `down` apart): a cell next to the last one measured takes over the two
// levels they share and reads only the other two.
template <typename Level>
void TakeCellCorners(const std::uint16_t* tl, const std::uint16_t* last, std::ptrdiff_t right, std::ptrdiff_t down,
                     int (&v)[4], Level level) {
  if (last != nullptr && tl == last + right) {
    v[0] = v[1];
    v[2] = v[3];
    v[1] = level(tl + right);
    v[3] = level(tl + down + right);
  } else if (last != nullptr && tl == last - right) {
    v[1] = v[0];
    v[3] = v[2];
    v[0] = level(tl);
    v[2] = level(tl + down);
  } else if (last != nullptr && tl == last + down) {
    v[0] = v[2];
    v[1] = v[3];
    v[2] = level(tl + down);
    v[3] = level(tl + down + right);
  } else if (last != nullptr && tl == last - down) {
    v[2] = v[0];
    v[3] = v[1];
    v[0] = level(tl);
    v[1] = level(tl + right);
  } else if (tl != last) {
    v[0] = level(tl);
    v[1] = level(tl + right);
    v[2] = level(tl + down);
    v[3] = level(tl + down + right);
  }
}
// The edge contrast at the tracer's pixel over a step-wide cell. A walk moves one cell at a time:
// the two corner levels a cell shares with the one before are taken over, not read again.
class CellContrast {
 public:
  unsigned At(const GrayImage& image, const EdgeTracer& tracer, int step, bool stepTwo);

 private:
  const std::uint16_t* cell_ = nullptr;
  int v_[4] = {};  // top-left, top-right, bottom-left, bottom-right
};
// The unit direction scaled to r (norm: the direction's length, not 0).
Vector Scale(const Vector& direction, std::int64_t r, std::int64_t norm);
std::int64_t Length(const Vector& direction);

// Follows the edge from the tracer's pixel round to it again, every pixel inside area; pixel(tracer,
// index) sees each pixel before it is stored. False when the start was traced before (with fresh), the
// tracer lost its thresholds or the walk left the area; a full table stops with overflow set.
template <typename PerPixel>
bool TraceOutline(const GrayImage& image, bool polarity, EdgeTracer& tracer, const Rectangle& area, int step,
                  bool stepTwo, VisitedMap& visited, Trace& trace, bool fresh, PerPixel pixel) {
  trace.count = 0;
  trace.overflow = false;
  trace.edgeStrength = 0;
  if (fresh && visited.Visited(tracer.x, tracer.y)) return false;
  const std::uint16_t* const start = tracer.pixel.pixel;
  int direction = polarity ? ContourWalk::kStartLight : ContourWalk::kStartDark;
  int length = 0;
  std::uint64_t contrast = 0;
  unsigned steps = 0;
  CellContrast cell;
  Rectangle box{tracer.x, tracer.y, tracer.x, tracer.y};
  do {
    if (tracer.calculator[0].flat && tracer.calculator[1].flat && tracer.calculator[2].flat &&
        tracer.calculator[3].flat) {
      return false;
    }
    if (!Contains(area, Point{tracer.x, tracer.y})) return false;
    visited.Mark(tracer.x, tracer.y);
    if (trace.count == kOutline) {
      trace.overflow = true;
      break;
    }
    pixel(tracer, trace.count);
    trace.points[trace.count++] = Point{tracer.x, tracer.y};
    if (tracer.x < box.left) box.left = tracer.x;
    if (tracer.x > box.right) box.right = tracer.x;
    if (tracer.y < box.top) box.top = tracer.y;
    if (tracer.y > box.bottom) box.bottom = tracer.y;
    // Patterns 0 and 15 do not move: such a walk ends when the table is full.
    ContourWalk::Move(image, tracer, direction, length);
    contrast += cell.At(image, tracer, step, stepTwo);
    ++steps;
  } while (tracer.pixel.pixel != start);
  trace.box = box;
  trace.edgeStrength = steps == 0 ? 0u : static_cast<std::uint32_t>(contrast / steps);
  return true;
}

// Centre, radius, front and back of a traced outline along direction; false when it is smaller
// than a character (unless allowSmall) or no outline point lies on the direction line.
bool Measure(const Trace& trace, bool allowSmall, const Vector& direction, int step, CharacterArea& area);
bool JudgeEdge(const CharacterArea& a, const CharacterArea& b);
bool JudgeRadius(const CharacterArea& a, const CharacterArea& b);
// The same area measured the other way round.
CharacterArea Backwards(const CharacterArea& area);

// The start of the trace for an edge group: false when the group is too small for the step.
bool TraceStart(const EdgeGroup2& group, int step, int& x0, int& y0, Rectangle& rectangle);

// One line over all positions.
StringLine LineOver(const Point& start, const Point& end, unsigned characterCount, bool startTouchesLarge,
                    bool endTouchesLarge, const Point* centres, const bool* flags, unsigned count);

// Splits the positions at every gap space(k) (between k and k + 1) names into table; each segment
// counts its flagged positions as blocks. Answers the number of segments.
template <typename IsSpace>
unsigned SplitAtSpaces(const Point* centres, const bool* flags, unsigned n, bool startTouchesLarge,
                       bool endTouchesLarge, StringLine* table, unsigned& spaces, IsSpace space) {
  unsigned count = 0, first = 0;
  StringLine segment{};
  segment.start = centres[0];
  auto close = [&](unsigned last) {
    segment.centres = &centres[first];
    segment.blockFlags = &flags[first];
    segment.centreCount = segment.blockFlagCount = last - first + 1;
    table[count++] = segment;
  };
  for (unsigned k = 0; k < n; ++k) {
    segment.end = centres[k];
    if (flags[k]) {
      ++segment.blockCount;
    } else {
      ++segment.characterCount;
    }
    if (k + 1 == n) break;
    if (!space(k)) continue;
    close(k);
    ++spaces;
    first = k + 1;
    segment = StringLine{};
    // A segment starts at its own first centre, so that its pitch spans its own characters.
    segment.start = centres[k + 1];
  }
  close(n - 1);
  table[0].startTouchesLarge = startTouchesLarge;
  table[count - 1].endTouchesLarge = endTouchesLarge;
  return count;
}

// The line and its segments upside down, the centres copied backward into reversedTable.
void Reverse(const StackInterface<StringLine>& segments, const StringLine& line, Point* reversedTable,
             StackInterface<StringLine>& reversedSegments, StringLine& reversedLine);

// Hands the line over in reading order and upside down, whichever way it was grown.
bool Deliver(StringLine* table, unsigned segmentCount, const StringLine& whole, Point* reversedTable,
             StackInterface<StringLine>& segments, StringLine& line, StackInterface<StringLine>& reversedSegments,
             StringLine& reversedLine);

}  // namespace LineSearch
}  // namespace DEC2DZarn
