/*
 * Finds the line of characters a configured slot describes, starting from one edge group. The
 * public Start traces the seed, looks for a neighbour ahead and then behind, fixes the direction
 * from the pair, grows the line from both ends and hands the split result to LineSearch::Deliver.
 * SearchNextCharacterArea runs the edge search, whose callback is the other Start; the two talk
 * through current_, output_, accepted_ and enclosesCurrent_. As these and the tables are mutable
 * members behind const methods, one object can run one search at a time.
 */
#include "ocr/ocrg2_line_searcher.h"

#include <algorithm>
#include <cstring>

#include "core/geometry.h"
#include "ocr/contour_walk.h"
#include "ocr/ocrg2_slot.h"
#include "ocr/outline_signal.h"

namespace DEC2DZarn {

using LineSearch::Abs;
using LineSearch::Contains;
using LineSearch::Square;
using LineSearch::SquaredDistance;

OCRG2StringLineSearcher::OCRG2StringLineSearcher(const OcrG2SlotSettings& slots)
    : slots_(slots), searcher_(), first_(), met_(), visited_(), positions_(), segmentTable_(), reversed_(), current_() {}

// Nothing else here clears visited_, so the marks of traced outlines last from one search to the
// next until this call.
void OCRG2StringLineSearcher::Initialize() {
  visited_.Clear();
  std::memset(positions_.blockFlags, 0, sizeof positions_.blockFlags);
}

// The margin comes off after the dot filter, so a filter left of 100 with step 1 begins at 109.
// False also means that nothing is left to search.
bool OCRG2StringLineSearcher::SearchArea(const GrayImage& image, int slot, int step, Rectangle& area) const {
  const int margin = 9 * step;
  Rectangle r{0, 0, static_cast<int>(image.width) - 1, static_cast<int>(image.height) - 1};
  if (GetOCRG2IsDot(slots_, slot)) {
    // The dot search's maps cover 752 x 480: a larger image has no dot line.
    if (image.width > static_cast<unsigned>(kMapWidth) || image.height > static_cast<unsigned>(kMapHeight)) return false;
    const Rectangle f{slots_.filterLeft.Get<std::int32_t>(), slots_.filterTop.Get<std::int32_t>(),
                      slots_.filterRight.Get<std::int32_t>(), slots_.filterBottom.Get<std::int32_t>()};
    if (f.left > r.left) r.left = f.left;
    if (f.top > r.top) r.top = f.top;
    if (f.right < r.right) r.right = f.right;
    if (f.bottom < r.bottom) r.bottom = f.bottom;
  }
  area = Rectangle{r.left + margin, r.top + margin, r.right - margin, r.bottom - margin};
  return area.left <= area.right && area.top <= area.bottom;
}

// Reads area_, step_ and stepTwo_, which the public Start must have set. The empty callback is
// there because no extra data is kept per outline point.
bool OCRG2StringLineSearcher::CalcCharacterEdgePoints(const GrayImage& image, bool polarity, EdgeTracer& tracer,
                                                      Outline& outline, bool fresh) const {
  return LineSearch::TraceOutline(image, polarity, tracer, area_, step_, stepTwo_, visited_, outline, fresh,
                                  [](const EdgeTracer&, unsigned) {});
}

bool OCRG2StringLineSearcher::CalcCharacterArea(const Outline& outline, const Vector& direction,
                                                CharacterArea& area) const {
  // Not wider than the slot allows, in percent of the height (across the reading for vertical text).
  const std::int64_t width = static_cast<std::int64_t>(outline.box.right) - outline.box.left;
  const std::int64_t height = static_cast<std::int64_t>(outline.box.bottom) - outline.box.top;
  const std::int64_t limit = GetOCRG2MaxCharacterWidth(slots_, slot_);
  // Cross-multiplied to avoid a rounding division: with a limit of 150 and a height of 40, a width
  // of 60 passes and 61 fails. Vertical text swaps the two sides.
  if (!vertical_ ? height * limit < width * 100 : width * limit < height * 100) return false;
  return LineSearch::Measure(outline, false, direction, step_, area);
}

// Answers 1 when the edge settles the search, with the verdict in accepted_ and enclosesCurrent_,
// and 0 when the edge does not count.
int OCRG2StringLineSearcher::Start(const GrayImage& image, bool polarity, const EdgeTracer& found) const {
  EdgeTracer tracer = found;
  if (!CalcCharacterEdgePoints(image, polarity, tracer, met_, false)) return 0;
  // An overflowed outline is not compared in contrast or radius; it is accepted if it can be
  // measured and does not enclose the current centre.
  if (met_.overflow) {
    enclosesCurrent_ = Contains(met_.box, current_.centre);
    accepted_ = !enclosesCurrent_ && CalcCharacterArea(met_, current_.direction, *output_);
    return 1;
  }
  // The search starts at the current character's front, so it can meet that character's own
  // outline.
  if (met_.box == current_.box) return 0;
  if (Contains(met_.box, current_.centre)) {
    accepted_ = false;
    enclosesCurrent_ = true;
    return 1;
  }
  const Point centre = LineSearch::CentreOf(met_.box);
  // Taken from centre to centre, so the line can follow a slant from one character to the next.
  Vector direction{centre.x - current_.centre.x, centre.y - current_.centre.y};
  if (direction.x == 0 && direction.y == 0) direction = current_.direction;
  // Poor contrast passes the edge over, while an unlike radius ends the search unaccepted: a
  // neighbour of radius 9 beside one of 20 stops the line.
  if (!CalcCharacterArea(met_, direction, *output_) || !LineSearch::JudgeEdge(current_, *output_)) return 0;
  accepted_ = LineSearch::JudgeRadius(current_, *output_);
  enclosesCurrent_ = false;
  return 1;
}

bool OCRG2StringLineSearcher::SearchNextCharacterArea(const GrayImage& image, const CharacterArea& current,
                                                      CharacterArea& next, bool& enclosesCurrent,
                                                      bool& accepted) const {
  enclosesCurrent = accepted = false;
  const std::int64_t across = vertical_ ? static_cast<std::int64_t>(current.box.right) - current.box.left
                                        : static_cast<std::int64_t>(current.box.bottom) - current.box.top;
  const bool backward = vertical_ ? current.direction.y < 0 : current.direction.x < 0;
  const std::int64_t distance =
      backward ? GetOCRG2SeparateDistanceLeft(slots_, slot_) : GetOCRG2SeparateDistanceRight(slots_, slot_);
  // The reach is a percentage of the character's size across the reading: a height of 40 and a
  // distance of 80 look 32 pixels beyond front.
  const std::int64_t r = across * distance / 100;
  if (r <= 0) return false;
  const std::int64_t norm = LineSearch::Length(current.direction);
  if (norm == 0) return false;
  const Vector reach = LineSearch::Scale(current.direction, r, norm);
  const LineSegment segment{current.front, Point{current.front.x + reach.x, current.front.y + reach.y}};
  LineSegment clipped;
  if (!Geometry::TrimLineSegment(segment, RectangleBorder::FromRectangle(area_), clipped)) return false;
  // The callback uses these, so they must be set before the search starts. next may be written
  // even for a candidate that is then turned down, so it counts only when accepted is true.
  current_ = current;
  output_ = &next;
  accepted_ = enclosesCurrent_ = false;
  const int answer = searcher_.Start(image, clipped, *this, static_cast<unsigned>(step_));
  enclosesCurrent = enclosesCurrent_;
  if (answer <= 0) return false;
  accepted = accepted_;
  return true;
}

bool OCRG2StringLineSearcher::Record(const Point& centre, const Rectangle& box) const {
  if (positions_.count >= kPositions) return false;
  positions_.centres[positions_.count] = centre;
  positions_.boxes[positions_.count] = box;
  positions_.blockFlags[positions_.count] = false;
  ++positions_.count;
  return true;
}

// Walks outward from area until no further neighbour fits, leaving end at the centre of the last
// character taken. It returns 1 for a normal end and 0 when the position table is full. A new
// round begins only after a position was recorded, so the table's size bounds the loop.
int OCRG2StringLineSearcher::SearchStringLineEndPoint(const GrayImage& image, const CharacterArea& area, Point& end,
                                                      bool& touchesLarge) const {
  touchesLarge = false;
  CharacterArea current = area;
  for (;;) {
    end = current.centre;
    CharacterArea next;
    bool encloses = false, accepted = false;
    const bool answered = SearchNextCharacterArea(image, current, next, encloses, accepted);
    if (encloses) {
      touchesLarge = true;
      return 1;
    }
    if (!answered || !accepted) return 1;
    const std::uint32_t smaller = current.radius < next.radius ? current.radius : next.radius;
    // Squares are compared to save a root: with a smaller radius of 20, centres more than 160
    // apart end the line.
    if (SquaredDistance(current.centre, next.centre) > Square(8 * static_cast<std::int64_t>(smaller))) return 1;
    if (!Record(next.centre, next.box)) return 0;
    current = next;
  }
}

bool OCRG2StringLineSearcher::CountSpace(bool startTouchesLarge, bool endTouchesLarge, unsigned& spaces) const {
  segmentCount_ = 0;
  spaces = 0;
  const unsigned n = positions_.count;
  // Below three positions there is one gap at most and nothing to compare it with in the line; the
  // caller then makes a single segment.
  if (n < 3) return false;
  const std::int64_t a = GetOCRG2SpaceDistance(slots_, slot_);
  segmentCount_ = LineSearch::SplitAtSpaces(
      positions_.centres, positions_.blockFlags, n, startTouchesLarge, endTouchesLarge, segmentTable_, spaces,
      [&](unsigned k) {
        const Rectangle& p = positions_.boxes[k];
        const Rectangle& q = positions_.boxes[k + 1];
        // The gap in reading order, whichever way the positions run.
        const bool forward = vertical_ ? positions_.centres[k + 1].y >= positions_.centres[k].y
                                       : positions_.centres[k + 1].x >= positions_.centres[k].x;
        std::int64_t size, gap;
        if (!vertical_) {
          size = static_cast<std::int64_t>(p.bottom - p.top) + (q.bottom - q.top);
          gap = forward ? static_cast<std::int64_t>(q.left) - p.right : static_cast<std::int64_t>(p.left) - q.right;
        } else {
          size = static_cast<std::int64_t>(p.right - p.left) + (q.right - q.left);
          gap = forward ? static_cast<std::int64_t>(q.top) - p.bottom : static_cast<std::int64_t>(p.top) - q.bottom;
        }
        // size is the sum of two heights (widths for vertical text), so the 200 makes a a
        // percentage of their mean: with heights of 40 and a = 50, a gap of 21 is a space and 20
        // is not.
        return a * size < gap * 200;
      });
  return true;
}

bool OCRG2StringLineSearcher::Start(const GrayImage& image, const EdgeGroup2& group, int slot, bool verticalRead,
                                    bool stepTwo, unsigned step, StackInterface<StringLine>& segments,
                                    StringLine& line, StackInterface<StringLine>& reversedSegments,
                                    StringLine& reversedLine) const {
  if (group.flat || step == 0 || step > 64 || image.pixels == nullptr) return false;
  // Set before any tracing or measuring, because the helpers read these members instead of taking
  // them as arguments.
  slot_ = slot;
  stepTwo_ = stepTwo;
  step_ = static_cast<int>(step);
  vertical_ = verticalRead;
  if (!SearchArea(image, slot, step_, area_)) return false;

  int x0, y0;
  Rectangle rectangle;
  if (!LineSearch::TraceStart(group, step_, x0, y0, rectangle)) return false;
  if (!Contains(area_, Point{x0, y0})) return false;
  EdgeTracer tracer;
  const ThresholdCalculator::PickType type = stepTwo ? ThresholdCalculator::kWeightedMean : ThresholdCalculator::kNoiseReduction;
  tracer.Place(image, x0, y0, step_, type, Serving(searcher_.measures, image, step_, type));
  const bool negative = GetOCRG2Negative(slots_, slot), both = GetOCRG2BothPositiveNegative(slots_, slot);
  // With both set either polarity is open; otherwise negative admits light alone, and its absence
  // dark alone.
  const bool light = negative || both, dark = !negative || both;
  bool polarity;
  if (tracer.pattern == 1 && light) {
    polarity = true;
  } else if (tracer.pattern == 14 && dark) {
    polarity = false;
  } else {
    return false;
  }
  // The traced box must equal the group's rectangle, or the trace has followed some other outline
  // than the group's.
  if (!CalcCharacterEdgePoints(image, polarity, tracer, first_) || first_.overflow || !(first_.box == rectangle)) {
    return false;
  }
  const Vector initial = verticalRead ? Vector{0, 1} : Vector{1, 0};
  CharacterArea firstArea;
  if (!CalcCharacterArea(first_, initial, firstArea)) return false;

  CharacterArea second;
  bool encloses = false, accepted = false;
  if (!SearchNextCharacterArea(image, firstArea, second, encloses, accepted) || !accepted) {
    if (encloses) return false;
    if (!SearchNextCharacterArea(image, LineSearch::Backwards(firstArea), second, encloses, accepted) || !accepted) {
      return false;
    }
  }
  // v points from the second character to the first, so measuring again with it puts the first's
  // front on the side away from the second. The pair must also lie mainly along the reading
  // direction.
  const Vector v{firstArea.centre.x - second.centre.x, firstArea.centre.y - second.centre.y};
  if (verticalRead ? Abs(v.y) < Abs(v.x) : Abs(v.x) < Abs(v.y)) return false;
  if (!CalcCharacterArea(first_, v, firstArea)) return false;

  // Each of the two with its own box: the space test compares neighbouring boxes, and the first
  // box twice would make the gap after the second character look a character wider.
  positions_.count = 0;
  Record(second.centre, second.box);
  Record(firstArea.centre, firstArea.box);

  Point start, end;
  bool startTouchesLarge = false, endTouchesLarge = false;
  // Growth from the first character appends outward; the reversal then lets growth from the second
  // append at the other end. With seed C and second D, the table goes D C B A, then A B C D, then
  // A B C D E.
  if (SearchStringLineEndPoint(image, firstArea, start, startTouchesLarge) == 0) return false;
  std::reverse(positions_.centres, positions_.centres + positions_.count);
  std::reverse(positions_.boxes, positions_.boxes + positions_.count);
  if (SearchStringLineEndPoint(image, second, end, endTouchesLarge) == 0) return false;

  unsigned spaces = 0;
  // If splitting is off or not possible, the line becomes one segment, because Deliver needs at
  // least one.
  if (!GetOCRG2InsertSpace(slots_, slot) || !CountSpace(startTouchesLarge, endTouchesLarge, spaces)) {
    spaces = 0;
    segmentTable_[0] = LineSearch::LineOver(start, end, positions_.count, startTouchesLarge, endTouchesLarge,
                                            positions_.centres, positions_.blockFlags, positions_.count);
    segmentCount_ = 1;
  }
  // Spaces count as characters but have no centre: 7 characters with one space give a
  // characterCount of 8 and a centreCount of 7.
  const StringLine whole = LineSearch::LineOver(start, end, positions_.count + spaces, startTouchesLarge,
                                                endTouchesLarge, positions_.centres, positions_.blockFlags,
                                                positions_.count);
  if (whole.characterCount < 2) return false;
  return LineSearch::Deliver(segmentTable_, segmentCount_, whole, reversed_, segments, line, reversedSegments,
                             reversedLine);
}

}  // namespace DEC2DZarn
