/*
 * Grows a text line outward from one traced outline and returns it, with its segments, both in
 * reading order and reversed. The long Start traces the given group's contour, finds one
 * neighbour, then extends the chain from both ends, each found character supplying the direction
 * and starting point for the next probe. Probes go through searcher_, which gets this object as
 * its handler, so the short Start leaves its verdict in members that SearchNextCharacterArea reads
 * back. The const methods write to shared scratch members, so one object can serve only one search
 * at a time. Returned lines point into positions_ and reversed_, which the next search overwrites.
 */
#include "ocr/ocrg2_line_searcher.h"

#include <cstring>
#include <initializer_list>

#include "core/geometry.h"
#include "ocr/contour_walk.h"
#include "ocr/ocrg2_slot.h"
#include "ocr/outline_signal.h"

namespace DEC2DZarn {

namespace {

std::int64_t Square(std::int64_t v) { return v * v; }

// Widened to 64 bits before subtracting, so neither the differences nor their squares overflow for
// image coordinates.
std::int64_t SquaredDistance(const Point& a, const Point& b) {
  return Square(static_cast<std::int64_t>(b.x) - a.x) + Square(static_cast<std::int64_t>(b.y) - a.y);
}

int Abs(int v) { return v < 0 ? -v : v; }

// Borders count as inside on all four sides.
bool Contains(const Rectangle& r, const Point& p) {
  return r.left <= p.x && p.x <= r.right && r.top <= p.y && p.y <= r.bottom;
}

// 3 x 3 smoothing with weights 1-2-1 both ways; they sum to 16, hence the shift by 4. It reads one
// pixel beyond p on every side without a bounds check, so the caller must keep p inside the image.
unsigned Binomial(const GrayImage& image, const std::uint16_t* p) {
  const std::ptrdiff_t r = static_cast<std::ptrdiff_t>(image.stride);
  return (p[-r - 1] + 2u * p[-r] + p[-r + 1] + 2u * p[-1] + 4u * p[0] + 2u * p[1] + p[r - 1] + 2u * p[r] + p[r + 1]) >>
         4;
}

// Weighted mean of p (4) and its four direct neighbours (1 each), sum 8, hence the shift by 3.
// With smooth set, each of the five is itself a 3 x 3 mean, so the reads extend two pixels from p.
unsigned Cross(const GrayImage& image, const std::uint16_t* p, bool smooth) {
  const std::ptrdiff_t r = static_cast<std::ptrdiff_t>(image.stride);
  if (!smooth) return (4u * p[0] + p[-r] + p[r] + p[-1] + p[1]) >> 3;
  return (Binomial(image, p - 1) + Binomial(image, p + 1) + Binomial(image, p - r) + 4u * Binomial(image, p) +
          Binomial(image, p + r)) >>
         3;
}

}  // namespace

OCRG2StringLineSearcher::OCRG2StringLineSearcher(const OcrG2SlotSettings& slots)
    : slots_(slots), searcher_(), first_(), met_(), visited_(), positions_(), segmentTable_(), reversed_(), current_() {}

// Visit marks outlast a single Start: an outline walked once is refused as a starting point until
// they are cleared here. Marks left from another image would hide characters at the same
// coordinates. The position count needs no reset, since Start zeroes it before recording.
void OCRG2StringLineSearcher::Initialize() {
  std::memset(visited_, 0, sizeof visited_);
  std::memset(positions_.blockFlags, 0, sizeof positions_.blockFlags);
}

// Gives the rectangle that contour points must stay in; false when nothing is left of it. The
// margin leaves room for the pixels read around a point: for 752 x 480 at step 2 it is 18, giving
// x from 18 to 733 and y from 18 to 461.
bool OCRG2StringLineSearcher::SearchArea(const GrayImage& image, int slot, int step, Rectangle& area) const {
  const int margin = 9 * step;
  Rectangle r{0, 0, static_cast<int>(image.width) - 1, static_cast<int>(image.height) - 1};
  if (GetOCRG2IsDot(slots_, slot)) {
    // The dot search's maps cover 752 x 480: a larger image has no dot line.
    if (image.width > static_cast<unsigned>(kMapWidth) || image.height > static_cast<unsigned>(kMapHeight)) return false;
    const Rectangle f{slots_.filterLeft.Get<std::int32_t>(), slots_.filterTop.Get<std::int32_t>(),
                      slots_.filterRight.Get<std::int32_t>(), slots_.filterBottom.Get<std::int32_t>()};
    // The filter can only narrow the image rectangle, never widen it, and the margin is then taken
    // off the narrowed one.
    if (f.left > r.left) r.left = f.left;
    if (f.top > r.top) r.top = f.top;
    if (f.right < r.right) r.right = f.right;
    if (f.bottom < r.bottom) r.bottom = f.bottom;
  }
  area = Rectangle{r.left + margin, r.top + margin, r.right - margin, r.bottom - margin};
  return area.left <= area.right && area.top <= area.bottom;
}

// Coordinates outside the map read as unvisited and MarkVisited ignores them, so in a larger image
// an outline out there can be traced again.
bool OCRG2StringLineSearcher::Visited(int x, int y) const {
  return x >= 0 && y >= 0 && x < kMapWidth && y < kMapHeight && visited_[y][x] != 0;
}

void OCRG2StringLineSearcher::MarkVisited(int x, int y) const {
  if (x >= 0 && y >= 0 && x < kMapWidth && y < kMapHeight) visited_[y][x] = 1;
}

// Edge strength at the tracer's place, from four samples one step apart in a square. Left samples
// of 100 and right ones of 180 give gx = 160 and gy = 0, so the result is 80, the plain difference
// across the edge.
unsigned OCRG2StringLineSearcher::Contrast(const GrayImage& image, const EdgeTracer& tracer) const {
  const std::uint16_t* tl = tracer.pixel.pixel;
  const std::ptrdiff_t down = static_cast<std::ptrdiff_t>(step_) * static_cast<std::ptrdiff_t>(image.stride);
  const int vtl = static_cast<int>(Cross(image, tl, stepTwo_));
  const int vtr = static_cast<int>(Cross(image, tl + step_, stepTwo_));
  const int vbl = static_cast<int>(Cross(image, tl + down, stepTwo_));
  const int vbr = static_cast<int>(Cross(image, tl + down + step_, stepTwo_));
  const int gx = vtr + vbr - vtl - vbl, gy = vbl + vbr - vtl - vtr;
  return static_cast<unsigned>(Abs(gx >> 1) + Abs(gy >> 1));
}

// Follows the contour from the tracer's place until it comes back to the same pixel, collecting
// points, bounding box and mean contrast. True with overflow set means that the point buffer
// filled first: box and strength then cover just the part walked, so callers must test the flag.
// On false the box is not updated, while marks already made remain.
bool OCRG2StringLineSearcher::CalcCharacterEdgePoints(const GrayImage& image, bool polarity, EdgeTracer& tracer,
                                                      Outline& outline) const {
  outline.count = 0;
  outline.overflow = false;
  outline.edgeStrength = 0;
  // Only the starting point is tested; the walk itself may cross points marked earlier.
  if (Visited(tracer.x, tracer.y)) return false;
  const std::uint16_t* const start = tracer.pixel.pixel;
  int direction = polarity ? ContourWalk::kStartLight : ContourWalk::kStartDark;
  int length = 0;
  std::uint64_t contrast = 0;
  unsigned steps = 0;
  Rectangle box{tracer.x, tracer.y, tracer.x, tracer.y};
  do {
    // With all four corner calculators flat there is no edge left to follow.
    if (tracer.calculator[0].flat && tracer.calculator[1].flat && tracer.calculator[2].flat &&
        tracer.calculator[3].flat) {
      return false;
    }
    // Tested before the point is marked or stored, so stored points lie within area_.
    if (!Contains(area_, Point{tracer.x, tracer.y})) return false;
    MarkVisited(tracer.x, tracer.y);
    if (outline.count == kOutline) {
      outline.overflow = true;
      break;
    }
    outline.points[outline.count++] = Point{tracer.x, tracer.y};
    if (tracer.x < box.left) box.left = tracer.x;
    if (tracer.x > box.right) box.right = tracer.x;
    if (tracer.y < box.top) box.top = tracer.y;
    if (tracer.y > box.bottom) box.bottom = tracer.y;
    ContourWalk::Move(image, tracer, direction, length);
    contrast += Contrast(image, tracer);
    // The loop tests after moving because the walk begins on the very pixel that ends it.
    ++steps;
  } while (tracer.pixel.pixel != start);
  outline.box = box;
  outline.edgeStrength = steps == 0 ? 0u : static_cast<std::uint32_t>(contrast / steps);
  return true;
}

// Turns an outline into a character: centre of the box, radius, and the points where the line
// through the centre along direction leaves the outline. False when it is too wide, too small or
// has no point near that line; area may be partly filled by then.
bool OCRG2StringLineSearcher::CalcCharacterArea(const Outline& outline, const Vector& direction,
                                                CharacterArea& area) const {
  // Not wider than the slot allows, in percent of the height (across the reading for vertical text).
  const std::int64_t width = static_cast<std::int64_t>(outline.box.right) - outline.box.left;
  const std::int64_t height = static_cast<std::int64_t>(outline.box.bottom) - outline.box.top;
  const std::int64_t limit = GetOCRG2MaxCharacterWidth(slots_, slot_);
  // Compared by cross-multiplying, which avoids division: with a limit of 120 and a height of 50,
  // a width of 60 passes and 61 fails. Vertical text swaps the two sides.
  if (!vertical_ ? height * limit < width * 100 : width * limit < height * 100) return false;
  area.edgeStrength = outline.edgeStrength;
  area.box = outline.box;
  area.direction = direction;
  area.centre = Point{(outline.box.left + outline.box.right) / 2, (outline.box.top + outline.box.bottom) / 2};
  std::int64_t farthest = 0;
  for (unsigned i = 0; i < outline.count; ++i) {
    const std::int64_t d = SquaredDistance(area.centre, outline.points[i]);
    if (d > farthest) farthest = d;
  }
  // The radius reaches to the farthest outline point from the centre, not to the box edge;
  // anything below 4 pixels is dropped.
  area.radius = static_cast<std::uint32_t>(OcrSquareRoot(farthest));
  if (outline.count == 0 || area.radius < 4) return false;
  Line line;
  Geometry::CalcLine(area.centre, Point{area.centre.x + direction.x, area.centre.y + direction.y}, line);
  const bool alongX = Abs(direction.x) >= Abs(direction.y);
  // Flipping the sign makes the largest value the farthest in the direction of travel: for (-1, 0)
  // the front is the point with the smallest x.
  const bool negated = alongX ? direction.x < 0 : direction.y < 0;
  bool any = false;
  std::int32_t most = 0, least = 0;
  for (unsigned i = 0; i < outline.count; ++i) {
    const Point& p = outline.points[i];
    // Only points less than one step from the centre line may become front or back, so a part
    // sticking out above or below it does not shift the next probe.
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

// The weaker edge must have at least two thirds of the stronger one's strength: 60 against 90
// passes, 59 does not.
bool OCRG2StringLineSearcher::JudgeEdge(const CharacterArea& a, const CharacterArea& b) {
  const std::uint64_t lo = a.edgeStrength < b.edgeStrength ? a.edgeStrength : b.edgeStrength;
  const std::uint64_t hi = a.edgeStrength < b.edgeStrength ? b.edgeStrength : a.edgeStrength;
  return 3 * lo >= 2 * hi;
}

// The smaller radius must be at least half the larger: 10 against 20 passes, 10 against 21 does
// not.
bool OCRG2StringLineSearcher::JudgeRadius(const CharacterArea& a, const CharacterArea& b) {
  const std::uint64_t lo = a.radius < b.radius ? a.radius : b.radius;
  const std::uint64_t hi = a.radius < b.radius ? b.radius : a.radius;
  return 2 * lo >= hi;
}

// Judges an edge met on the probe from current_. It returns 1 when there is a verdict, held in
// accepted_ and enclosesCurrent_, and 0 when this edge gives none. An accepted character is
// written through output_.
int OCRG2StringLineSearcher::Start(const GrayImage& image, bool polarity, const EdgeTracer& found) const {
  EdgeTracer tracer = found;
  if (!CalcCharacterEdgePoints(image, polarity, tracer, met_)) return 0;
  // An outline too long for the buffer has only a partial box, so the edge and radius comparisons
  // are skipped and the current direction is kept.
  if (met_.overflow) {
    enclosesCurrent_ = Contains(met_.box, current_.centre);
    accepted_ = !enclosesCurrent_ && CalcCharacterArea(met_, current_.direction, *output_);
    return 1;
  }
  // The probe starts on the current character's own outline, so meeting the same box again is no
  // neighbour.
  if (met_.box == current_.box) return 0;
  // An outline around the current centre, such as a frame, ends the search on this side instead of
  // counting as a character.
  if (Contains(met_.box, current_.centre)) {
    accepted_ = false;
    enclosesCurrent_ = true;
    return 1;
  }
  const Point centre{(met_.box.left + met_.box.right) / 2, (met_.box.top + met_.box.bottom) / 2};
  // Pointing from the old centre to the new one lets the chain follow a tilted or gently bending
  // line.
  Vector direction{centre.x - current_.centre.x, centre.y - current_.centre.y};
  if (direction.x == 0 && direction.y == 0) direction = current_.direction;
  // A mismatch in edge strength gives no verdict, whereas a mismatch in radius below is a verdict
  // of not accepted.
  if (!CalcCharacterArea(met_, direction, *output_) || !JudgeEdge(current_, *output_)) return 0;
  accepted_ = JudgeRadius(current_, *output_);
  enclosesCurrent_ = false;
  return 1;
}

// Probes from the front of current along its direction. True means that the handler gave a
// verdict, not that next is usable: the caller must also check accepted.
bool OCRG2StringLineSearcher::SearchNextCharacterArea(const GrayImage& image, const CharacterArea& current,
                                                      CharacterArea& next, bool& enclosesCurrent,
                                                      bool& accepted) const {
  enclosesCurrent = accepted = false;
  const std::int64_t across = vertical_ ? static_cast<std::int64_t>(current.box.right) - current.box.left
                                        : static_cast<std::int64_t>(current.box.bottom) - current.box.top;
  const bool backward = vertical_ ? current.direction.y < 0 : current.direction.x < 0;
  const std::int64_t distance =
      backward ? GetOCRG2SeparateDistanceLeft(slots_, slot_) : GetOCRG2SeparateDistanceRight(slots_, slot_);
  // The probe length is a percentage of the character's height (width for vertical text): height
  // 40 at 150 percent gives 60 pixels. Direction (3, 4) has norm 5, so the reach becomes (36, 48).
  const std::int64_t r = across * distance / 100;
  if (r <= 0) return false;
  std::int64_t norm = OcrSquareRoot(Square(current.direction.x) + Square(current.direction.y));
  if (norm == 0) return false;
  const Vector reach{static_cast<std::int32_t>(r * current.direction.x / norm),
                     static_cast<std::int32_t>(r * current.direction.y / norm)};
  const LineSegment segment{current.front, Point{current.front.x + reach.x, current.front.y + reach.y}};
  LineSegment clipped;
  if (!Geometry::TrimLineSegment(segment, RectangleBorder::FromRectangle(area_), clipped)) return false;
  // The handler reads current_ and writes through output_, so both must be set, and the two flags
  // cleared, before the searcher runs. output_ points at the caller's next and is meant for this
  // call alone.
  current_ = current;
  output_ = &next;
  accepted_ = enclosesCurrent_ = false;
  const int answer = searcher_.Start(image, clipped, *this, static_cast<unsigned>(step_));
  // Copied before the answer is checked, so the caller learns of an enclosing outline whatever the
  // return value.
  enclosesCurrent = enclosesCurrent_;
  if (answer <= 0) return false;
  accepted = accepted_;
  return true;
}

// False when the table is full, with nothing stored.
bool OCRG2StringLineSearcher::Record(const Point& centre, const Rectangle& box) const {
  if (positions_.count >= kPositions) return false;
  positions_.centres[positions_.count] = centre;
  positions_.boxes[positions_.count] = box;
  positions_.blockFlags[positions_.count] = false;
  ++positions_.count;
  return true;
}

// Steps from character to character and leaves the last accepted centre in end. Returns 1 when the
// line ends and 0 when the table is full, which also bounds the loop. The starting area is not
// recorded here, so the caller must have done it.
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
    // Centres more than 8 times the smaller radius apart end the line: for radii 10 and 12 the
    // limit is 80 pixels.
    if (SquaredDistance(current.centre, next.centre) > Square(8 * static_cast<std::int64_t>(smaller))) return 1;
    if (!Record(next.centre, next.box)) return 0;
    current = next;
  }
}

// Cuts the recorded positions into segments at wide gaps. Boxes must already be in line order,
// because only neighbours in the table are compared. With fewer than 3 positions it returns false
// with no segments, and Start then makes a single one.
bool OCRG2StringLineSearcher::CountSpace(bool startTouchesLarge, bool endTouchesLarge, unsigned& spaces) const {
  segmentCount_ = 0;
  spaces = 0;
  const unsigned n = positions_.count;
  if (n < 3) return false;
  const std::int64_t a = GetOCRG2SpaceDistance(slots_, slot_);
  unsigned first = 0;
  StringLine segment{};
  segment.start = positions_.centres[0];
  // A segment borrows its stretch of the shared tables rather than copying it, so positions_ must
  // not be reordered afterwards.
  auto close = [&](unsigned last) {
    segment.centres = &positions_.centres[first];
    segment.blockFlags = &positions_.blockFlags[first];
    segment.centreCount = segment.blockFlagCount = last - first + 1;
    segmentTable_[segmentCount_++] = segment;
  };
  for (unsigned k = 0; k < n; ++k) {
    segment.end = positions_.centres[k];
    ++segment.characterCount;
    if (k + 1 == n) break;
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
    // size is the sum of two heights, so this compares the gap with a percent of their mean.
    // Heights 40 and 40 with a = 50 give 4000 < gap * 200: a gap of 20 is no space, 21 is one.
    if (!(a * size < gap * 200)) continue;
    close(k);
    ++spaces;
    first = k + 1;
    segment = StringLine{};
    segment.start = positions_.centres[k + 1];
  }
  close(n - 1);
  // Only the outer ends of the line can touch a large outline; cuts at spaces do not take these
  // flags.
  segmentTable_[0].startTouchesLarge = startTouchesLarge;
  segmentTable_[segmentCount_ - 1].endTouchesLarge = endTouchesLarge;
  return true;
}

// Builds the same line read from the other end: centres are copied backwards into reversed_,
// segments are taken last to first, and start and end swap along with their flags.
void OCRG2StringLineSearcher::CalcReverseStringLines(const StackInterface<StringLine>& segments, const StringLine& line,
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
    // Segments of 3 and 2 characters come out as 2 at offset 0 and 3 at offset 2, matching the
    // reversed centres.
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

// Builds the line from one edge group; false when the group is no usable character or no line of
// at least two can be formed. The members set first are read by the helpers, so they must be in
// place before any tracing.
bool OCRG2StringLineSearcher::Start(const GrayImage& image, const EdgeGroup2& group, int slot, bool verticalRead,
                                    bool stepTwo, unsigned step, StackInterface<StringLine>& segments,
                                    StringLine& line, StackInterface<StringLine>& reversedSegments,
                                    StringLine& reversedLine) const {
  if (group.flat || step == 0 || step > 64 || image.pixels == nullptr) return false;
  slot_ = slot;
  stepTwo_ = stepTwo;
  step_ = static_cast<int>(step);
  vertical_ = verticalRead;
  if (!SearchArea(image, slot, step_, area_)) return false;

  Region region, diagonal;
  group.CalcRegions(region, diagonal);
  std::int32_t longest = 0;
  for (const Region* r : {&region, &diagonal}) {
    for (int i = 0; i < 2; ++i) {
      const std::int32_t d = Geometry::CalcChebyshevDistance(r->corner[i], r->corner[i + 2]);
      if (d > longest) longest = d;
    }
  }
  // The longest corner-to-corner distance of either region must reach 8 steps, 16 pixels at step
  // 2.
  if (longest < 8 * step_) return false;
  Rectangle rectangle;
  group.CalcRectangle(rectangle);
  // Rounds the corner down to a multiple of the step: (107, 53) at step 2 becomes (106, 52).
  const int x0 = region.corner[0].x - region.corner[0].x % step_, y0 = region.corner[0].y - region.corner[0].y % step_;
  if (!Contains(area_, Point{x0, y0})) return false;
  EdgeTracer tracer;
  tracer.Place(image, x0, y0, step_, stepTwo ? ThresholdCalculator::kWeightedMean : ThresholdCalculator::kNoiseReduction);
  const bool negative = GetOCRG2Negative(slots_, slot), both = GetOCRG2BothPositiveNegative(slots_, slot);
  const bool light = negative || both, dark = !negative || both;
  bool polarity;
  // 14 is 1 with its four bits inverted, so the two patterns stand for opposite polarities, and
  // the slot settings decide which are allowed.
  if (tracer.pattern == 1 && light) {
    polarity = true;
  } else if (tracer.pattern == 14 && dark) {
    polarity = false;
  } else {
    return false;
  }
  // The traced box must equal the group's rectangle exactly, which confirms that the walk followed
  // this group's outline. first_ is kept apart from met_ because neighbours overwrite met_ before
  // the outline is needed again below.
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
    // With no neighbour ahead, the probe is repeated from the opposite side; swapping front and
    // back saves projecting the outline again.
    CharacterArea backwards = firstArea;
    backwards.direction = Vector{-firstArea.direction.x, -firstArea.direction.y};
    backwards.front = firstArea.back;
    backwards.back = firstArea.front;
    if (!SearchNextCharacterArea(image, backwards, second, encloses, accepted) || !accepted) return false;
  }
  // Points from the second character to the first, so the first one's walk leads away from the
  // second. With centres at x = 200 and 240 it is (-40, 0) and the walk goes left.
  const Vector v{firstArea.centre.x - second.centre.x, firstArea.centre.y - second.centre.y};
  // The pair must lie within 45 degrees of the reading axis.
  if (verticalRead ? Abs(v.y) < Abs(v.x) : Abs(v.x) < Abs(v.y)) return false;
  // The front found earlier belongs to the initial direction, so it is worked out again for v.
  if (!CalcCharacterArea(first_, v, firstArea)) return false;

  // Each of the two with its own box: the space test compares neighbouring boxes, and the first
  // box twice would make the gap after the second character look a character wider.
  positions_.count = 0;
  Record(second.centre, second.box);
  Record(firstArea.centre, firstArea.box);

  Point start, end;
  bool startTouchesLarge = false, endTouchesLarge = false;
  if (SearchStringLineEndPoint(image, firstArea, start, startTouchesLarge) == 0) return false;
  const unsigned n = positions_.count;
  // Recorded as second, first, A, B, the table becomes B, A, first, second, so that characters
  // found beyond the second can simply be appended. Centres and boxes must move together.
  for (unsigned i = 0; i < n / 2; ++i) {
    const unsigned j = n - 1 - i;
    const Point c = positions_.centres[i];
    positions_.centres[i] = positions_.centres[j];
    positions_.centres[j] = c;
    const Rectangle b = positions_.boxes[i];
    positions_.boxes[i] = positions_.boxes[j];
    positions_.boxes[j] = b;
  }
  if (SearchStringLineEndPoint(image, second, end, endTouchesLarge) == 0) return false;

  unsigned spaces = 0;
  if (!GetOCRG2InsertSpace(slots_, slot) || !CountSpace(startTouchesLarge, endTouchesLarge, spaces)) {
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
  StringLine whole{};
  whole.start = start;
  whole.end = end;
  // Spaces count as characters but have no centre: 5 characters with one space give a
  // characterCount of 6 and a centreCount of 5.
  whole.characterCount = positions_.count + spaces;
  whole.startTouchesLarge = startTouchesLarge;
  whole.endTouchesLarge = endTouchesLarge;
  whole.centres = positions_.centres;
  whole.blockFlags = positions_.blockFlags;
  whole.centreCount = whole.blockFlagCount = positions_.count;
  if (whole.characterCount < 2) return false;

  StackInterface<StringLine> made = StackInterface<StringLine>::Over(segmentTable_, segmentCount_);
  // The entries were written straight into the table, not pushed, so top is set by hand to the
  // last one in use.
  made.top = made.first + (segmentCount_ - 1);
  const Vector w{end.x - start.x, end.y - start.y};
  // The sign along the longer axis tells whether the chain was built against reading order; the
  // found chain then fills the reversed outputs and its mirror image the normal ones.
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
