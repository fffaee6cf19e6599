/*
 * Keeps what one scan line yields (runs, bars and the starts that decoders found) in stacks laid
 * over borrowed memory, and confirms a read by waiting for equal reads from further lines. Check
 * compares a new read with the held one and gathers the points where both sides of the label were
 * met. CalcDecodedRegion builds the corners from those points, so call it before a later Check
 * replaces them.
 */
#include "linear/line_decode_data.h"

#include "core/geometry.h"

namespace DEC2DZarn {

void StartBarSymbolList::Enter(const StartBarSymbol& record) {
  for (StartBarSymbol* r = list.first; r <= list.top; ++r) {
    if (r->decoder == record.decoder && r->first.value == record.first.value && r->reversed == record.reversed) {
      // The record with more bars wins and a tie keeps the older one. The counts are subtracted in
      // 64 bits, so 3 - 5 gives -2 and does not wrap.
      if (static_cast<std::int64_t>(r->count) - record.count < 0) *r = record;
      return;
    }
  }
  list.Push(record);
}

bool LineDecodeData::Carve(SharedMemoryDistributor& scratch, bool withStarts) {
  ScanElement* e = scratch.Take<ScanElement>(kElements);
  BarSymbol* b = scratch.Take<BarSymbol>(kBars);
  StartBarSymbol* s = withStarts ? scratch.Take<StartBarSymbol>(StartBarSymbolList::kCapacity) : nullptr;
  // The members are set after this test, so a failed Take leaves the stacks as they were.
  if (e == nullptr || b == nullptr || (withStarts && s == nullptr)) return false;
  elements = StackInterface<ScanElement>::Over(e, kElements);
  bars = StackInterface<BarSymbol>::Over(b, kBars);
  if (withStarts) starts.Over(s);
  return true;
}

// The loops use <= because top points at the last entry, not past it. line, tuning and starts are
// left alone, which is why Replace takes the tuning over itself. other must be a different object,
// since the stacks are cleared first.
void LineDecodeData::Copy(const LineDecodeData& other) {
  decoder = other.decoder;
  elements.Clear();
  for (const ScanElement* p = other.elements.first; p <= other.elements.top; ++p) {
    if (!elements.Push(*p)) break;
  }
  bars.Clear();
  for (const BarSymbol* p = other.bars.first; p <= other.bars.top; ++p) {
    if (!bars.Push(*p)) break;
  }
  reversed = other.reversed;
  inverted = other.inverted;
}

// Reads match by symbology and bar values, whichever decoder object or direction gave them.
// Without a decoder nothing matches, not even two blank objects.
bool LineDecodeData::EqualTo(const LineDecodeData& other) const {
  if (decoder == nullptr || other.decoder == nullptr) return false;
  if (decoder->Symbology() != other.decoder->Symbology()) return false;
  if (bars.Count() != other.bars.Count()) return false;
  for (unsigned i = 0; i < bars.Count(); ++i) {
    if (bars.first[i].value != other.bars.first[i].value) return false;
  }
  return true;
}

bool LineDecodeData::CalcDecodedLineSegment(const GrayImage& image, LineSegment& out) const {
  if (decoder == nullptr || bars.IsEmpty()) return false;
  return decoder->CalcDecodedLineSegment(image, line, reversed, bars, out);
}

LineDecodeDataChecker::LineDecodeDataChecker(const DecoderDetailSettings& detail)
    : detail_(detail),
      starts_(StackInterface<Point>::Over(startStorage_, 16)),
      ends_(StackInterface<Point>::Over(endStorage_, 16)) {
  held_.elements = StackInterface<ScanElement>::Over(heldElements_, LineDecodeData::kElements);
  held_.bars = StackInterface<BarSymbol>::Over(heldBars_, LineDecodeData::kBars);
}

// Looks at the last point alone: A, A, B, A is kept as A, B, A. Two or more entries therefore hold
// at least two different points, enough to fit a line.
void LineDecodeDataChecker::PushDistinct(StackInterface<Point>& points, const Point& p) {
  if (points.IsEmpty() || points.Top() != p) points.Push(p);
}

void LineDecodeDataChecker::Replace(const LineDecodeData& read, const LineSegment& segment) {
  starts_.Clear();
  ends_.Clear();
  starts_.Push(segment.start);
  ends_.Push(segment.end);
  held_.Copy(read);
  tuning_ = read.tuning;
  count_ = 1;
}

// redundancy counts the extra equal reads wanted: with 2, the first and second return false and
// the third true, while a differing read starts again at one.
bool LineDecodeDataChecker::Check(const LineDecodeData& read, const LineSegment& segment) {
  const unsigned redundancy = detail_.redundancy.U8();
  if (count_ == 0 || !held_.EqualTo(read)) {
    Replace(read, segment);
    return redundancy == 0;
  }
  PushDistinct(starts_, segment.start);
  PushDistinct(ends_, segment.end);
  // Merged field by field: rates 80 and 60 with values 5 and 9 end as 60 and 5, a pair that
  // neither read had.
  if (tuning_.valid) {
    if (read.tuning.rate < tuning_.rate) tuning_.rate = read.tuning.rate;
    if (read.tuning.value < tuning_.value) tuning_.value = read.tuning.value;
    if (read.tuning.sign > tuning_.sign) tuning_.sign = read.tuning.sign;
    if (read.tuning.overlapCount > tuning_.overlapCount) tuning_.overlapCount = read.tuning.overlapCount;
  }
  ++count_;
  if (count_ >= redundancy + 1) {
    // Zero makes the next read start afresh, yet the points and the held read stay in place for
    // the region.
    count_ = 0;
    return true;
  }
  return false;
}

namespace {

// One side of the label: the fitted line through the points, or the region's own side moved
// through the last point; its crossings with the top and bottom lines.
bool Side(const StackInterface<Point>& points, const Point& sideFrom, const Point& sideTo, const Line& top,
          const Line& bottom, Point& onTop, Point& onBottom) {
  if (points.IsEmpty()) return false;
  if (points.Count() >= 2) {
    auto it = ArrayIterator<const Point>::Forward(points.first, points.top);
    Line fit;
    Geometry::CalcLine(it, fit, -1);
    if (Geometry::CalcCrossPoint(fit, top, onTop) && Geometry::CalcCrossPoint(fit, bottom, onBottom)) return true;
  }
  const Point& last = points.Top();
  // Reached with a single point or when the fit misses a crossing. A side from (10,0) to (12,40)
  // and a last point (50,20) give moved (52,60), so the line runs parallel to that side.
  const Point moved{last.x + (sideTo.x - sideFrom.x), last.y + (sideTo.y - sideFrom.y)};
  Line side;
  Geometry::CalcLine(last, moved, side);
  return Geometry::CalcCrossPoint(side, top, onTop) && Geometry::CalcCrossPoint(side, bottom, onBottom);
}

}  // namespace

bool LineDecodeDataChecker::CalcDecodedRegion(const GrayImage& image, bool reversed, const Region& q,
                                              Region& out) const {
  (void)image;
  const Point* c = q.corner;
  Line top, bottom;
  if (!reversed) {
    Geometry::CalcLine(c[0], c[1], top);
    Geometry::CalcLine(c[3], c[2], bottom);
    return Side(starts_, c[0], c[3], top, bottom, out.corner[0], out.corner[3]) &&
           Side(ends_, c[1], c[2], top, bottom, out.corner[1], out.corner[2]);
  }
  // A reversed read turns the result by half a turn: in a box 100 wide and 40 high with sides at x
  // 10 and 90, corner[0] is (90,40) instead of (10,0).
  Geometry::CalcLine(c[3], c[2], top);
  Geometry::CalcLine(c[0], c[1], bottom);
  return Side(ends_, c[2], c[1], top, bottom, out.corner[0], out.corner[3]) &&
         Side(starts_, c[3], c[0], top, bottom, out.corner[1], out.corner[2]);
}

}  // namespace DEC2DZarn
