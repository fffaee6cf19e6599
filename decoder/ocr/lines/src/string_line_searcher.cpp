/*
 * Finds a line of text by tracing one character outline and stepping from neighbour to neighbour
 * in both directions. The long Start measures the first character, finds a second, lets
 * SearchStringLineEndPoint collect positions on either side, then splits them at spaces and
 * delivers the segments. RunSearch hands this object to searcher_, and the short Start judges the
 * outlines met on the way. Its verdict travels back through mutable members, as do the positions
 * and outlines, so one object can serve only one search at a time even though the methods are
 * const.
 */
#include "ocr/string_line_searcher.h"

#include <algorithm>
#include <cstring>

#include "core/geometry.h"
#include "ocr/contour_walk.h"
#include "ocr/outline_signal.h"

namespace DEC2DZarn {

using LineSearch::Abs;
using LineSearch::Contains;
using LineSearch::Middle;
using LineSearch::Square;
using LineSearch::SquaredDistance;

ClassicStringLineSearcher::ClassicStringLineSearcher(const CommonLineSettings& common, const OcrSettings& ocr)
    : common_(common),
      ocr_(ocr),
      searcher_(),
      first_(),
      met_(),
      visited_(),
      positions_(),
      segmentTable_(),
      reversed_(),
      current_() {}

// The position count is left alone here: the long Start sets it to 0 before its first Record, and
// Record writes a flag with every centre.
void ClassicStringLineSearcher::Initialize() {
  visited_.Clear();
  std::memset(positions_.blockFlags, 0, sizeof positions_.blockFlags);
}

bool ClassicStringLineSearcher::CalcCharacterEdgePoints(const GrayImage& image, bool polarity, EdgeTracer& tracer,
                                                        Outline& outline, bool fresh) const {
  outline.block = false;
  // Positive polarity keeps the lowest mean threshold along the outline and negative the highest,
  // so each starts from the opposite end of the 10-bit range. Means of 410, 396 and 402 leave 396
  // or 410.
  outline.threshold = polarity ? 1023 : 0;
  const bool traced = LineSearch::TraceOutline(
      image, polarity, tracer, area_, step_, stepTwo_, visited_, outline, fresh, [&](const EdgeTracer& t, unsigned index) {
        // Edge points are stored only in this mode, because IsBlock is their only reader here.
        // When no sub-pixel point is found, the pixel itself is used in 1/256 units (x = 12
        // becomes 3072), so that no index is left unfilled.
        if (e13b_) {
          Point edge;
          if (!t.CalcEdgePoint(image, 8, edge)) edge = Point{t.x * 256, t.y * 256};
          outline.edges[index] = PointAndEdgePattern{edge, t.pattern};
        }
        const std::uint32_t mean = ((static_cast<std::uint32_t>(t.calculator[0].threshold) + t.calculator[1].threshold +
                                     t.calculator[2].threshold + t.calculator[3].threshold) &
                                    0x3FFFFu) /
                                   4;
        if (polarity ? mean < outline.threshold : mean > outline.threshold) {
          outline.threshold = static_cast<std::uint16_t>(mean);
        }
      });
  if (!traced) return false;
  // IsBlock divides by the number of points, hence the check for an empty outline.
  if (e13b_ && outline.count > 0) outline.block = IsBlock(image, polarity, outline);
  return true;
}

// Tells whether an outline is a solid block: its walk may not turn inward twice in succession, and
// the rows between its edges must be filled with ink. The second part sorts outline.edges in
// place, so the walking order is lost afterwards.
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
    const Point& a = outline.edges[i].point;
    const Point& b = outline.edges[(i + 1) % n].point;
    return (a.x - cx) * (b.y - cy) - (a.y - cy) * (b.x - cx);
  };
  std::int64_t sense = 0;
  // The sense of the walk is a majority vote over the signs of the cross products about the
  // centroid, so a few irregular steps do not flip it.
  for (unsigned i = 0; i < n; ++i) sense += cross(i) < 0 ? -1 : (cross(i) > 0 ? 1 : 0);
  bool previousInward = false;
  for (unsigned i = 0; i < n; ++i) {
    const std::int64_t c = cross(i);
    const bool inward = sense >= 0 ? c < 0 : c > 0;
    // A single inward step is tolerated; two neighbouring ones mean a dent in the shape.
    if (inward && previousInward) return false;
    previousInward = inward;
  }
  // Row by row, the pixels between a left edge and the next right edge must all be ink.
  std::sort(outline.edges, outline.edges + n, [](const PointAndEdgePattern& a, const PointAndEdgePattern& b) {
    // Rows are compared in whole pixels, so y = 2565 and y = 2800, both in row 10, are ordered by
    // x. Comparing the raw y would mix left and right edges within a row.
    return (a.point.y >> 8) != (b.point.y >> 8) ? a.point.y < b.point.y : a.point.x < b.point.x;
  });
  auto opens = [](unsigned p) { return p == 4 || p == 5 || p == 7 || p == 8 || p == 10 || p == 11; };
  auto passes = [](unsigned p) { return (p >= 1 && p <= 3) || (p >= 12 && p <= 14); };
  for (unsigned i = 0; i < n; ++i) {
    if (!opens(outline.edges[i].pattern)) continue;
    unsigned j = i + 1;
    while (j < n && passes(outline.edges[j].pattern)) ++j;
    // Without a closing edge in the same row there is no span to test, so this opening edge is
    // passed over.
    if (j == n || (outline.edges[j].point.y >> 8) != (outline.edges[i].point.y >> 8)) continue;
    const int y = outline.edges[i].point.y >> 8;
    if (y < 0 || y >= static_cast<int>(image.height)) return false;
    // The edge pixels themselves are left out: edges at x = 2600 and 5200 lie in pixels 10 and 20,
    // so pixels 11 to 19 are tested.
    const int from = (outline.edges[i].point.x >> 8) + 1, to = outline.edges[j].point.x >> 8;
    for (int x = from < 0 ? 0 : from; x < to && x < static_cast<int>(image.width); ++x) {
      const unsigned v = *image.At(x, y);
      // Ink is brighter than the threshold for positive polarity and darker for negative; a pixel
      // equal to the threshold is not ink.
      if (polarity ? v <= outline.threshold : v >= outline.threshold) return false;
    }
  }
  return true;
}

bool ClassicStringLineSearcher::CalcCharacterArea(const Outline& outline, bool allowSmall, const Vector& direction,
                                                  CharacterArea& area) const {
  return LineSearch::Measure(outline, allowSmall, direction, step_, area);
}

// Judges one outline met by the search. 0 lets the search go on, 1 ends it with the verdict in
// accepted_, enclosesCurrent_, overflow_ and block_. An answer of 1 is therefore not yet a usable
// neighbour. The walk moves the tracer, so it works on a copy.
int ClassicStringLineSearcher::Start(const GrayImage& image, bool polarity, const EdgeTracer& found) const {
  EdgeTracer tracer = found;
  if (!CalcCharacterEdgePoints(image, polarity, tracer, met_, false)) return 0;
  if (met_.overflow) {
    // Only a block's area is used again, as the start of the search past it; any other outline
    // that overflows ends the search where it was met, so its 1,024 points are not measured.
    if (met_.block) {
      CalcCharacterArea(met_, true, current_.direction, *output_);
    } else {
      CharacterArea unread{};
      unread.edgeStrength = met_.edgeStrength;
      unread.box = met_.box;
      unread.centre = LineSearch::CentreOf(met_.box);
      unread.direction = current_.direction;
      *output_ = unread;
    }
    accepted_ = true;
    enclosesCurrent_ = Contains(met_.box, current_.centre);
    overflow_ = true;
    block_ = met_.block;
    return 1;
  }
  // The same box means the current character was met again, so the search continues past it.
  if (met_.box == current_.box) return 0;
  if (Contains(met_.box, current_.centre)) {
    accepted_ = false;
    enclosesCurrent_ = true;
    overflow_ = false;
    block_ = met_.block;
    return 1;
  }
  const Point centre = LineSearch::CentreOf(met_.box);
  Vector direction{centre.x - current_.centre.x, centre.y - current_.centre.y};
  if (direction.x == 0 && direction.y == 0) direction = current_.direction;
  // The edge test needs only the outline's strength: an outline it turns away is not measured.
  CharacterArea strength{};
  strength.edgeStrength = met_.edgeStrength;
  if (!LineSearch::JudgeEdge(current_, strength)) return 0;
  if (!CalcCharacterArea(met_, false, direction, *output_)) return 0;
  // A block counts as a neighbour whatever its size. Any other outline of unsuitable radius still
  // ends the search, but unaccepted, so nothing behind it is reached.
  accepted_ = met_.block || LineSearch::JudgeRadius(current_, *output_);
  enclosesCurrent_ = false;
  overflow_ = false;
  block_ = met_.block;
  return 1;
}

// Searches from the front of an area along reach, clipped to the allowed frame. The answer -1
// comes before the flags are reset, so they still hold the previous verdict then and must not be
// read.
int ClassicStringLineSearcher::RunSearch(const GrayImage& image, const CharacterArea& from, const Vector& reach) const {
  const LineSegment segment{from.front, Point{from.front.x + reach.x, from.front.y + reach.y}};
  LineSegment clipped;
  if (!Geometry::TrimLineSegment(segment, RectangleBorder::FromRectangle(area_), clipped)) return -1;
  current_ = from;
  accepted_ = enclosesCurrent_ = overflow_ = block_ = false;
  return searcher_.Start(image, clipped, *this, static_cast<unsigned>(step_));
}

int ClassicStringLineSearcher::SearchNextCharacterArea(const GrayImage& image, const CharacterArea& current,
                                                       unsigned reachFactor, CharacterArea& next,
                                                       NextSearch& result) const {
  result = NextSearch{false, false, false, false};
  // The reach grows with the character: radius 40 and factor 2 give 2 * 2 * 40 = 160.
  const std::int64_t r = 2 * static_cast<std::int64_t>(reachFactor) * current.radius;
  std::int64_t norm = LineSearch::Length(current.direction);
  if (norm == 0) norm = 1;
  const Vector reach = LineSearch::Scale(current.direction, r, norm);
  // The short Start writes the area it measures through output_, so it must point at a live area
  // before every RunSearch.
  output_ = &next;
  const int answer = RunSearch(image, current, reach);
  if (answer <= 0) {
    result.enclosesCurrent = answer == 0 && enclosesCurrent_;
    return 0;
  }
  // This stays set when the search steps over the block to a character, which tells the caller
  // that a block lies between the two.
  result.block = block_;
  if (!accepted_) {
    result.enclosesCurrent = enclosesCurrent_;
    return 1;
  }
  // Blocks are stepped over: the search goes on from each block with the same reach.
  while (block_) {
    const CharacterArea blockArea = next;
    CharacterArea further;
    // The area past the block goes into its own variable, so a rejected outline cannot overwrite
    // the block's area.
    output_ = &further;
    const int on = RunSearch(image, blockArea, reach);
    if (on > 0 && accepted_) {
      next = further;
      continue;
    }
    next = blockArea;
    // Nothing acceptable follows the block: found stays false while block is true, and next holds
    // the last block, which the caller takes as the end of the line.
    result.enclosesCurrent = on >= 0 && enclosesCurrent_;
    return 1;
  }
  result.overflow = overflow_;
  result.enclosesCurrent = enclosesCurrent_;
  result.found = true;
  return 1;
}

bool ClassicStringLineSearcher::Record(const Point& centre, std::uint32_t halfWidth, bool block) const {
  if (positions_.count >= kPositions) return false;
  positions_.centres[positions_.count] = centre;
  positions_.halfWidths[positions_.count] = halfWidth;
  positions_.blockFlags[positions_.count] = block;
  ++positions_.count;
  return true;
}

// Walks from neighbour to neighbour and records each one until the line ends. The starting area is
// not recorded, so the caller must have done that. Returns 0 only when the positions run out;
// touchesLarge reports that the walk stopped at an enclosing or overflowing outline.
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
      // Centres further apart than 8 times the smaller radius do not belong together: radii 30 and
      // 40 allow 240. Squares are compared, which saves the root.
      if (SquaredDistance(current.centre, next.centre) > Square(8 * static_cast<std::int64_t>(smaller))) return 1;
      const unsigned needed = found.block ? 2u : 1u;
      // Room for both entries is checked beforehand, so a block marker is never stored without the
      // character behind it.
      if (positions_.count + needed > kPositions) return 0;
      // However many blocks were crossed, they leave one marker halfway, with half width 0.
      if (found.block) Record(Middle(current.centre, next.centre), 0, true);
      Record(next.centre, static_cast<std::uint32_t>(next.box.right - next.box.left) / 2, false);
      current = next;
      continue;
    }
    if (found.block) {
      if (!Record(next.centre, static_cast<std::uint32_t>(next.box.right - next.box.left) / 2, true)) return 0;
      end = next.centre;
    }
    return 1;
  }
}

// Decides which gaps are spaces and fills segmentTable_. Fewer than three positions give a single
// gap with nothing to compare it to, so it answers false and the caller builds one undivided
// segment.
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
  // Widths are used only when they vary by a factor of two or more and the closest pair is tight.
  // With half widths from 10 to 40 and a closest distance of 70, 70 < 80 and 20 <= 40 both hold.
  const bool useWidths = closest < 2 * static_cast<std::int64_t>(widest) && 2 * narrowest <= widest;
  const std::uint32_t limit = useWidths ? narrowest + 1 : 0;
  const std::uint32_t mean = (narrowest + widest) / 2;
  // Entries close to the narrowest, such as the 0 of a block marker, would make their gaps look
  // too wide, so the mean stands in: for 10 and 40, half widths up to 11 count as 25.
  auto width = [&](unsigned i) { return positions_.halfWidths[i] > limit ? positions_.halfWidths[i] : mean; };

  segmentCount_ = LineSearch::SplitAtSpaces(
      positions_.centres, positions_.blockFlags, n, startTouchesLarge, endTouchesLarge, segmentTable_, spaces,
      [&](unsigned k) {
        const std::int64_t t = Geometry::CalcChebyshevDistance(positions_.centres[k], positions_.centres[k + 1]);
        // By widths, two neighbours of half width 40 have a space between them beyond 160.
        // Otherwise a gap must exceed 1.5 times the closest one: with 60, a distance of 90 is no
        // space and 91 is.
        return useWidths ? 2 * (static_cast<std::int64_t>(width(k)) + width(k + 1)) < t : 3 * closest < 2 * t;
      });
  return true;
}

bool ClassicStringLineSearcher::Start(const GrayImage& image, const EdgeGroup2& group, bool verticalRead,
                                      bool readE13B, bool stepTwo, unsigned step, unsigned minimumLength,
                                      StackInterface<StringLine>& segments, StringLine& line,
                                      StackInterface<StringLine>& reversedSegments, StringLine& reversedLine) const {
  const unsigned reachFactor = common_.enableLongSpace.Bool() ? 3 : 2;
  if (group.flat || step == 0 || step > 64 || image.pixels == nullptr) return false;
  e13b_ = readE13B;
  stepTwo_ = stepTwo;
  step_ = static_cast<int>(step);

  area_ = LineSearch::Inset(image, 9 * step_);
  int x0, y0;
  Rectangle rectangle;
  if (!LineSearch::TraceStart(group, step_, x0, y0, rectangle)) return false;
  // A trace must stay 9 steps inside the frame: a start outside fails anyway, and placing the
  // tracer there would let its windows read past the border.
  if (!Contains(area_, Point{x0, y0})) return false;
  EdgeTracer tracer;
  const ThresholdCalculator::PickType type = stepTwo ? ThresholdCalculator::kWeightedMean : ThresholdCalculator::kNoiseReduction;
  tracer.Place(image, x0, y0, step_, type, Serving(searcher_.measures, image, step_, type));
  bool polarity;
  if (tracer.pattern == 1) {
    polarity = true;
  } else if (tracer.pattern == 14) {
    polarity = false;
  } else {
    return false;
  }
  // The trace must reproduce the rectangle of the edge group exactly; otherwise the outline walked
  // is not the one the group describes.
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
  // With no usable neighbour ahead, the same character is searched from its other side. The second
  // character may therefore lie on either side of the first.
  if (!found.found || found.overflow) {
    SearchNextCharacterArea(image, LineSearch::Backwards(firstArea), reachFactor, second, found);
    if (!found.found || found.overflow) return false;
  }
  const bool secondAcrossBlock = found.block;
  // This vector points from the second character to the first, so the first, measured again along
  // it, searches away from the second.
  const Vector v{firstArea.centre.x - second.centre.x, firstArea.centre.y - second.centre.y};
  // The pair may lean at most 45 degrees from the reading direction: for horizontal reading, (30,
  // 20) passes and (20, 30) is refused.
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
  // The walk past the first character appended its finds behind it. Reversing all three arrays
  // together puts the second character last, so the other walk can append too: S F A B becomes B A
  // F S, then B A F S C.
  std::reverse(positions_.centres, positions_.centres + positions_.count);
  std::reverse(positions_.halfWidths, positions_.halfWidths + positions_.count);
  std::reverse(positions_.blockFlags, positions_.blockFlags + positions_.count);
  if (SearchStringLineEndPoint(image, second, reachFactor, end, endTouchesLarge) == 0) return false;

  unsigned spaces = 0;
  if (!ocr_.insertingSpace.Bool() || !CountSpace(startTouchesLarge, endTouchesLarge, start, end, spaces)) {
    spaces = 0;
    segmentTable_[0] = LineSearch::LineOver(start, end, positions_.count, startTouchesLarge, endTouchesLarge,
                                            positions_.centres, positions_.blockFlags, positions_.count);
    segmentCount_ = 1;
  }
  unsigned blocks = 0;
  for (unsigned i = 0; i < positions_.count; ++i) blocks += positions_.blockFlags[i] ? 1u : 0u;
  StringLine whole = LineSearch::LineOver(start, end, positions_.count + spaces, startTouchesLarge, endTouchesLarge,
                                          positions_.centres, positions_.blockFlags, positions_.count);
  whole.blockCount = blocks;
  // A minimum length above 2 counts as 2 here.
  const unsigned shortest = minimumLength < 2 ? minimumLength : 2;
  if (whole.characterCount < shortest) return false;
  return LineSearch::Deliver(segmentTable_, segmentCount_, whole, reversed_, segments, line, reversedSegments,
                             reversedLine);
}

}  // namespace DEC2DZarn
