// The filter path for dot-printed OCR G2 text: filtered copies of the image, the ring walk over
// them, and its own contour tracer.
#include <cstring>

#include "core/decoded_label.h"
#include "core/geometry.h"
#include "engine/code_searcher.h"
#include "engine/dec_filters.h"

namespace DEC2DZarn {

namespace {

// Rows are counted with their padding: stride times height is the number of samples
// MakeFileterImages copies into each buffer.
bool Fits(const GrayImage& image) {
  return image.width <= kMaxSearchWidth && image.height <= kMaxSearchHeight &&
         static_cast<std::size_t>(image.stride) * image.height <= CodeSearcher::kFilterSamples;
}

}  // namespace

// Each enabled filter gets its own copy of the whole image, filtered in place inside the
// configured area. Entries of images whose flag is off stay untouched, so true says only that the
// image fits, not that a filter ran.
bool CodeSearcher::MakeFileterImages(const GrayImage& image, Array<GrayImage, 3>& images) const {
  // The buffers and traced maps cover 752 x 480 samples: a larger image has no filter path.
  if (!Fits(image)) return false;
  const int w = static_cast<int>(image.width), h = static_cast<int>(image.height);
  const OcrG2SlotSettings& g2 = settings->ocrG2Slots;
  int left = g2.filterLeft.Enum(), top = g2.filterTop.Enum();
  int right = g2.filterRight.Enum(), bottom = g2.filterBottom.Enum();
  // A bound outside the image falls back to the image's own edge, each one by itself: at a width
  // of 640, a right bound of 700 becomes 639.
  if (left < 0 || left >= w) left = 0;
  if (top < 0 || top >= h) top = 0;
  if (right < 0 || right >= w) right = w - 1;
  if (bottom < 0 || bottom >= h) bottom = h - 1;
  const bool flags[3] = {searchDotOcrG2Filter1, searchDotOcrG2Filter2, searchDotOcrG2Filter3};
  const bool wide = image.width > 640;
  for (int i = 0; i < 3; ++i) {
    if (!flags[i]) continue;
    std::memcpy(filterImageBuffers[i], image.pixels,
                static_cast<std::size_t>(image.stride) * image.height * sizeof(std::uint16_t));
    GrayImage& f = images[static_cast<unsigned>(i)];
    // The assignment also copies the pixel pointer, so the pointer must be moved to the buffer
    // before any filter runs; otherwise the filters would write into the source image.
    f = image;
    f.pixels = filterImageBuffers[i];
    auto black = [&](unsigned dx, unsigned dy) { DecFilters::BlackBoldCenter(f, left, top, right, bottom, dx, dy, true); };
    auto white = [&](unsigned dx, unsigned dy) { DecFilters::WhiteBoldCenter(f, left, top, right, bottom, dx, dy, false); };
    auto mean = [&](unsigned dx, unsigned dy) { DecFilters::AverageCenter(f, left, top, right, bottom, dx, dy); };
    if (i == 0) {
      // Each filter works on the result of the one before it, so the order of the calls is part of
      // the setting and differs between wide and narrow images.
      if (wide) { mean(2, 2); black(4, 8); } else { black(2, 4); mean(2, 2); }
    } else if (i == 1) {
      if (wide) { mean(2, 2); black(6, 6); mean(2, 2); } else { black(2, 4); mean(2, 2); black(3, 4); white(2, 3); }
    } else {
      if (wide) { mean(2, 2); black(8, 4); } else { black(4, 2); mean(2, 2); }
    }
  }
  return true;
}

// Only the middle of each scan line counts: a line that crosses the rectangle with its midpoint
// outside does not match.
bool CodeSearcher::IsInScanLines(const Rectangle& rectangle, const Array<LineSegment, 4>& scanLines) {
  for (unsigned i = 0; i < 4; ++i) {
    Point c;
    Geometry::CalcCenterPoint(scanLines[i].start, scanLines[i].end, c);
    if (Geometry::IsIncluding(rectangle, c)) return true;
  }
  return false;
}

// One bit per sample, with rows kMaxSearchWidth apart whatever the image's stride. Bit 70 is bit 6
// of word 2; an index past the map is dropped. IsMarked must use the same layout.
void CodeSearcher::Mark(std::uint32_t* map, int x, int y) {
  const unsigned bit = static_cast<unsigned>(y) * kMaxSearchWidth + static_cast<unsigned>(x);
  if (bit < kFilterSamples) map[bit >> 5] |= 1u << (bit & 31);
}

bool CodeSearcher::IsMarked(const std::uint32_t* map, int x, int y) {
  const unsigned bit = static_cast<unsigned>(y) * kMaxSearchWidth + static_cast<unsigned>(x);
  return bit < kFilterSamples && ((map[bit >> 5] >> (bit & 31)) & 1u) != 0;
}

// Walks a contour cell by cell and gathers its extreme points, mean position and mean contrast.
// The tracer comes by value, so the caller can start again from the same cell with another root.
// False means that not one cell was counted; an open contour still returns true, with inside
// cleared.
bool CodeSearcher::CalcEdgeGroup(const GrayImage& image, bool useFilterMap, EdgeTracer tracer, Root root,
                                 EdgeGroup2& group) const {
  std::uint32_t* map = TracedMap(useFilterMap);
  // With a step of 2 the walk ends once it comes within about 18 samples of the image's edge.
  const int s = tracer.step, b = 9 * s;
  const Rectangle inner{b, b, static_cast<int>(image.width) - b - 1, static_cast<int>(image.height) - b - 1};
  const std::uint16_t* startCell = tracer.pixel.pixel;
  const Point first{tracer.x, tracer.y};
  group.rightmost = group.leftmost = group.bottommost = group.topmost = first;
  group.bottomRight = group.topLeft = group.topRight = group.bottomLeft = first;
  group.contrast = 0;
  group.flat = false;
  group.inside = true;
  // The root stands in for the previous move at the first cell only; from then on d is the last
  // move made, 0 to 3.
  int d = root;
  std::int64_t count = 0, sumX = 0, sumY = 0;
  Mark(map, tracer.x, tracer.y);
  if (tracer.invalid) {
    group.flat = true;
    group.inside = false;
  } else {
    for (;;) {
      const int x = tracer.x, y = tracer.y;
      // A contour visits each cell of the largest searched image at most once: a longer trace has
      // lost its way and ends like one that reached the border.
      if (!Geometry::IsIncluding(inner, Point{x, y}) || count > static_cast<std::int64_t>(kFilterSamples)) {
        group.inside = false;
        break;
      }
      sumX += x;
      sumY += y;
      group.contrast += EdgeGroupSearcher::CellContrast(tracer);
      auto take = [&](Point& p, bool better) {
        if (better) p = Point{x, y};
      };
      take(group.rightmost, x > group.rightmost.x);
      take(group.leftmost, x < group.leftmost.x);
      take(group.bottommost, y > group.bottommost.y);
      take(group.topmost, y < group.topmost.y);
      // y grows downwards, so the largest x + y lies at the bottom right and the largest x - y at
      // the top right: (9, 6) with sum 15 replaces (10, 4) with 14. On a tie the cell met first
      // stays.
      take(group.bottomRight, x + y > group.bottomRight.x + group.bottomRight.y);
      take(group.topLeft, x + y < group.topLeft.x + group.topLeft.y);
      take(group.topRight, x - y > group.topRight.x - group.topRight.y);
      take(group.bottomLeft, x - y < group.bottomLeft.x - group.bottomLeft.y);
      const int move = FilterMove(tracer.pattern, d);
      switch (move) {
        case 0: tracer.MoveDown(image); break;
        case 1: tracer.MoveLeft(image); break;
        case 2: tracer.MoveUp(image); break;
        default: tracer.MoveRight(image); break;
      }
      d = move;
      ++count;
      // Closing is judged by the cell's address alone, not by the direction of arrival. The start
      // was marked before the loop, so leaving here loses no mark.
      if (tracer.pixel.pixel == startCell) break;
      Mark(map, tracer.x, tracer.y);
      if (tracer.invalid) {
        group.flat = true;
        group.inside = false;
        break;
      }
    }
  }
  if (count == 0) return false;
  // Up to here contrast held the sum over the cells; it becomes their mean, which the later
  // thresholds are compared with.
  group.centre = Point{static_cast<std::int32_t>(sumX / count), static_cast<std::int32_t>(sumY / count)};
  group.contrast = static_cast<std::uint32_t>(group.contrast / static_cast<std::uint64_t>(count));
  return true;
}

// The move of this tracer's contour walk: the pattern and its complement behave alike.
int CodeSearcher::FilterMove(int pattern, int d) {
  // Outside 6 and 9 a contour has two ends in a cell, and d picks the one it did not come from: in
  // pattern 7 a walk that moved down (0) leaves left (1), one that moved right (3) leaves up (2).
  // Root 4 takes one end and root 5 the other, here up and left.
  switch (pattern) {
    case 7: case 8: return (d == 0 || d == 5) ? 1 : 2;
    case 5: case 10: return (d == 0 || d == 5) ? 0 : 2;
    case 1: case 14: return (d == 1 || d == 5) ? 0 : 3;
    case 3: case 12: return (d == 1 || d == 5) ? 1 : 3;
    case 4: case 11: return (d == 0 || d == 5) ? 3 : 2;
    case 2: case 13: return (d == 2 || d == 5) ? 1 : 0;
    case 6: {
      // Two contours pass through this cell, so all four moves occur. Entries 0 to 3 keep a walk
      // on its own contour; roots 4 and 5 start the two ends of one (up, left), roots 6 and 7
      // those of the other (right, down).
      static const int kSix[8] = {1, 0, 3, 2, 2, 1, 3, 0};
      return kSix[d & 7];
    }
    case 9: {
      static const int kNine[8] = {3, 2, 1, 0, 2, 3, 0, 1};
      return kNine[d & 7];
    }
    default: return 3;  // no contour: callers exclude such cells
  }
}

// The string searcher has the cell first. Once its read passes the central check, the result of
// HandOver is final, and the contour path below is not tried even when that result is false.
bool CodeSearcher::StartOnEdgeTracerForFilter(const GrayImage& filterImage, const EdgeTracer& tracer,
                                              int filterIndex) const {
  borderMargin = static_cast<unsigned>(tracer.step);
  if (tracer.invalid || tracer.pattern == 0 || tracer.pattern == 15) return false;
  if (readers.stringSearcher != nullptr && searchOcrG2) {
    const int number = filterIndex == 0 ? 1 : (filterIndex == 1 ? 2 : 3);
    if (readers.stringSearcher->Start(number, filterImage, tracer, ocrVerticalRead, true,
                                      static_cast<unsigned>(tracer.step), *label) &&
        CheckCentralReading(*label)) {
      return HandOver();
    }
  }
  if (!searchFastOcrG2) return false;
  // CalcEdgeGroup marks the cells it walks in this same map, so a cell on a contour already traced
  // is not traced again. The string searcher above is not held back by these marks.
  if (IsMarked(TracedMap(true), tracer.x, tracer.y)) return false;
  EdgeGroup2 groups[4];
  int n = 0;
  // One contour, traced from both ends when it does not close.
  auto trace = [&](Root forward, Root backward) -> bool {
    if (!CalcEdgeGroup(filterImage, true, tracer, forward, groups[n])) return false;
    ++n;
    if (!groups[n - 1].inside) {
      // The slot after the newest group only holds the backward half until it is composed, then
      // serves the next contour. Two contours thus reach index 2 at most. If the backward walk
      // counts no cell, the forward half is dropped too.
      if (CalcEdgeGroup(filterImage, true, tracer, backward, groups[n])) {
        groups[n - 1].Compose(groups[n]);
      } else {
        --n;
      }
    }
    return true;
  };
  trace(kRoot4, kRoot5);
  // These two patterns hold a second contour, which roots 4 and 5 cannot reach.
  if (tracer.pattern == 6 || tracer.pattern == 9) {
    if (!trace(kRoot6, kRoot7)) return false;
  }
  for (int i = n - 1; i >= 0; --i) {
    if (StartForDotOCRG2(filterImage, static_cast<unsigned>(tracer.step), groups[i], false)) return true;
  }
  return false;
}

}  // namespace DEC2DZarn
