/*
 * Measures how far each bar of a postal code reaches to either side of its centre line and turns
 * that into one small state value per bar. Lines parallel to the code are sampled from the gray
 * image, dark samples are counted per bar and side, and the counts, or ready-made lengths in a
 * second route, are sorted into long and short. Each conversion rewrites data->work; the combining
 * step then moves those values into data->states, which grows from stretch to stretch. The overlap
 * has to be worked out while states still holds only the earlier stretches, because it decides
 * which bars are joined.
 */
#include "postal/bar_height_converter.h"

#include "core/geometry.h"

namespace DEC2DZarn {

namespace {

// More than about 22 degrees off both axes: a pixel walk there steps well over a pixel.
bool Steep(const LineSegment& line) {
  const std::int64_t dx = line.end.x - line.start.x, dy = line.end.y - line.start.y;
  const std::int64_t ax = dx < 0 ? -dx : dx, ay = dy < 0 ? -dy : dy;
  // Both tests are strict: with dx 10, dy 4 gives 20 > 20 and is not steep, while dy 5 gives 25 >
  // 20 and 50 > 10 and is. A line of zero length is not steep.
  return 5 * ay > 2 * ax && 5 * ax > 2 * ay;
}

unsigned Min3(unsigned a, unsigned b, unsigned c) {
  const unsigned m = a < b ? a : b;
  return m < c ? m : c;
}

}  // namespace

// Integer line walk: every round takes a main step, and a side step whenever position has passed
// the threshold. Positions run from 0 up to squaredLength, not in pixels. On false the samples
// pushed so far stay on the stack, and CalcBarHeight still uses them.
bool BoundedPickLineWalk(const GrayImage& image, const PtrLineSegment& walk, StackInterface<PickLineElement>* stack) {
  const std::int64_t size = static_cast<std::int64_t>(image.stride) * image.height;
  std::int64_t offset = walk.pixel - image.pixels;
  // The column is found with a modulo by the stride, so zero must be turned away first.
  if (image.stride == 0) return false;
  std::int64_t previousX = -1;
  // Starting at half an interval puts the first side step midway, so the walk stays on the pixel
  // nearest to the line.
  std::int32_t position = 0, threshold = walk.sideInterval / 2;
  for (;;) {
    if (offset < 0 || offset >= size) return false;
    const std::int64_t x = offset % image.stride;
    // Past the last column the offset runs on into the next row: that is the border too.
    if (x >= image.width || (previousX >= 0 && (x - previousX > 2 || previousX - x > 2))) return false;
    // Remembered for the jump test: a change of more than 2 columns between samples means the
    // offset wrapped across a row edge, for instance from column 0 to the end of the row above.
    previousX = x;
    if (!stack->Push(PickLineElement{position, static_cast<std::int32_t>(image.pixels[offset])})) return false;
    offset += walk.mainStep;
    position += walk.mainAdvance;
    if (threshold < position) {
      offset += walk.sideStep;
      // One side step is already taken; more follow while the threshold still lags. sideInterval
      // must exceed sideAdvance, or the threshold would never catch up and the loop would not end.
      for (;;) {
        threshold += walk.sideInterval;
        position += walk.sideAdvance;
        if (!(threshold < position)) break;
        offset += walk.sideStep;
      }
    }
    // Tested after stepping, so a sample lying exactly at squaredLength is still taken and none
    // beyond it.
    if (position > walk.squaredLength) return true;
  }
}

// Takes one sample per pixel of length, blending the four surrounding pixels. Positions use the
// same squared-length scale as BoundedPickLineWalk, so callers can treat both results alike.
// Samples taken before the border are kept on false here too.
bool UnitStepLineWalk(const GrayImage& image, const LineSegment& line, StackInterface<PickLineElement>* stack) {
  const std::int64_t dx = static_cast<std::int64_t>(line.end.x) - line.start.x;
  const std::int64_t dy = static_cast<std::int64_t>(line.end.y) - line.start.y;
  const std::int64_t squared = dx * dx + dy * dy;
  const std::int64_t length = PostalIsqrt(static_cast<std::uint64_t>(squared));
  // Both the point and the position formulas divide by length.
  if (length == 0) return false;
  const std::int64_t w = image.width, h = image.height;
  for (std::int64_t k = 0; k <= length; ++k) {
    // The point k pixels along the line, in 1/256 of a pixel.
    const std::int64_t fx = 256 * static_cast<std::int64_t>(line.start.x) + (256 * dx * k) / length;
    const std::int64_t fy = 256 * static_cast<std::int64_t>(line.start.y) + (256 * dy * k) / length;
    // The shift rounds down, so a point just left of the picture, fx = -1, gives x = -1 and is
    // rejected instead of landing in column 0.
    const std::int64_t x = fx >> 8, y = fy >> 8;
    // Blending reads the right and lower neighbours, so the last column and the last row already
    // count as outside.
    if (x < 0 || y < 0 || x + 1 >= w || y + 1 >= h) return false;
    const std::int64_t ax = fx & 255, ay = fy & 255;
    const std::uint16_t* p = image.pixels + y * image.stride + x;
    const std::int64_t top = p[0] * (256 - ax) + p[1] * ax;
    const std::int64_t bottom = p[image.stride] * (256 - ax) + p[image.stride + 1] * ax;
    // The weights add up to 65536, and 32768 is added for rounding. With levels 100 and 200 in
    // both rows, ax 64 and ay 0, top is 32000 and the level is 125.
    const std::int64_t level = (top * (256 - ay) + bottom * ay + 32768) >> 16;
    // For an offset of 3 by 4, squared is 25 and length 5, so the samples sit at 0, 5, 10 and so
    // on up to exactly 25.
    const std::int64_t position = squared * k / length;
    if (!stack->Push(PickLineElement{static_cast<std::int32_t>(position), static_cast<std::int32_t>(level)})) return false;
  }
  return true;
}

// Derives a bar height from the bar spacing: up to seven gaps are averaged from the start of
// positions for first, and up to seven from the end for second. Separate values let the height
// differ between the two ends. The outputs are written only on success.
bool BarHeightConverter::EstimateBarEdgeHeight(unsigned span, BAR_HEIGHT_JUDGE_TYPE type,
                                               const StackInterface<unsigned>& positions, unsigned* first,
                                               unsigned* second) const {
  // Positions are on the squared-length scale, so dividing a gap by the root of the span gives
  // pixels: with span 10000 a gap of 1500 is 15 pixels.
  const unsigned w = PostalIsqrt(span);
  const unsigned n = positions.Count();
  if (w == 0 || n < 2) return false;
  const unsigned* p = positions.first;
  unsigned sum = 0, count = 0;
  for (unsigned i = 0; i + 1 < n && count < 7; ++i) {
    // A gap that starts at position zero is left out and does not use up one of the seven.
    if (p[i] == 0) continue;
    sum += (p[i + 1] - p[i]) / w, ++count;
  }
  if (count == 0) return false;
  const unsigned f = sum / count;
  sum = 0, count = 0;
  // The decrement inside the test starts i at n - 2, the last index with a right neighbour, and
  // lets the unsigned counter stop after 0.
  for (unsigned i = n - 1; i-- > 0 && count < 7;) {
    if (p[i] == 0) continue;
    sum += (p[i + 1] - p[i]) / w, ++count;
  }
  if (count == 0) return false;
  const unsigned g = sum / count;
  // Multiplying before dividing keeps the precision: a spacing of 15 becomes 30, 39 or 22
  // depending on the type.
  const auto scale = [type](unsigned v) {
    return type == kSpacing20 ? v * 2 : type == kSpacing26 ? v * 26 / 10 : v * 3 / 2;
  };
  first[0] = first[1] = scale(f);
  second[0] = second[1] = scale(g);
  return true;
}

// Builds, at each end of the stretch, one segment to either side of the centre line. Index 0 is
// the upper side and index 1 the other, the same side index CalcBarHeight uses for its counters.
void BarHeightConverter::CalcSideLine(const GrayImage&, bool fourState, const PostalDumbbellData& stretch,
                                      const Point* ends, const unsigned* first, const unsigned* second,
                                      LineSegment* firstPair, LineSegment* secondPair) const {
  const Line& s1 = stretch.sideLines[0];
  const Line& s4 = stretch.sideLines[3];
  Point aPlus{}, aMinus{}, dPlus{}, dMinus{};
  process_->CalcPointOnLine(s1, first[0], first[1], ends[0], &aPlus, &aMinus);
  process_->CalcPointOnLine(s4, second[0], second[1], ends[1], &dPlus, &dMinus);
  const LineSegment along{stretch.endPoints[0], stretch.endPoints[1]};
  if (!analyzer_->CheckPointdirection(along, aPlus, aMinus)) {
    // The plus points go to the upper side: distances and results exchanged.
    process_->CalcPointOnLine(s1, first[1], first[0], ends[0], &aMinus, &aPlus);
    // Distances and outputs are swapped together, so each plus point keeps its own distance,
    // element 0, and only changes direction. The first end alone is tested and the answer serves
    // both ends.
    process_->CalcPointOnLine(s4, second[1], second[0], ends[1], &dMinus, &dPlus);
  }
  if (fourState) {
    firstPair[0] = {ends[0], aPlus}, firstPair[1] = {ends[0], aMinus};
    secondPair[0] = {ends[1], dPlus}, secondPair[1] = {ends[1], dMinus};
    return;
  }
  Point ePlus{}, eMinus{}, fPlus{}, fMinus{};
  process_->CalcPointOnLine(s1, stretch.lengths[0], ends[0], &ePlus, &eMinus);
  process_->CalcPointOnLine(s4, stretch.lengths[1], ends[1], &fPlus, &fMinus);
  // A two-state code is measured on one side only: index 1 when orientationFlag is set, otherwise
  // index 0, as in CalcBarHeight. That side takes the estimated height, the other the length
  // stored in the stretch.
  if (stretch.orientationFlag) {
    firstPair[0] = {ends[0], ePlus}, firstPair[1] = {ends[0], aMinus};
    secondPair[0] = {ends[1], fPlus}, secondPair[1] = {ends[1], dMinus};
  } else {
    firstPair[0] = {ends[0], aPlus}, firstPair[1] = {ends[0], eMinus};
    secondPair[0] = {ends[1], dPlus}, secondPair[1] = {ends[1], fMinus};
  }
}

// Mode 0 sets all four corners. Any other mode replaces only corners 1 and 2, so corners 0 and 3
// must already hold the start of the region, which is thereby extended to the new stretch.
void BarHeightConverter::SetPostalRegion(const GrayImage&, bool side, unsigned mode, const LineSegment* firstPair,
                                         const LineSegment* secondPair, Region* region) const {
  Point* r = region->corner;
  if (mode == 0) {
    if (!side) {
      r[0] = firstPair[0].end, r[3] = firstPair[1].end, r[1] = secondPair[0].end, r[2] = secondPair[1].end;
    } else {
      // The same four points turned by half a turn, so the corners keep running round the region
      // in the same sense.
      r[0] = secondPair[1].end, r[3] = secondPair[0].end, r[1] = firstPair[1].end, r[2] = firstPair[0].end;
    }
    return;
  }
  if (!side) {
    r[1] = secondPair[0].end, r[2] = secondPair[1].end;
  } else {
    r[1] = firstPair[1].end, r[2] = firstPair[0].end;
  }
}

// Each counter ends up as the number of scan lines on which that bar was dark, at most the step
// count of its side. These counts are the heights that ConvertBarHightToStateValue sorts.
void BarHeightConverter::CalcBarHeight(const GrayImage& image, bool fourState, unsigned maxSteps, const unsigned* first,
                                       const unsigned* second, const PostalDumbbellData& stretch,
                                       const CommonPostalDecoderOutputData& bars, const LineSegment* firstPair,
                                       const LineSegment* secondPair, const ArrayIterator<const ScanElement>& elements,
                                       const StackInterface<unsigned>& positions, PickLineToolSet* tools,
                                       unsigned (*counters)[kMaxBars]) const {
  // The lower end limits both: with maxSteps 20 and heights 15 and 18, that side gets 15 scan
  // lines.
  const unsigned steps[2] = {Min3(maxSteps, first[0], second[0]), Min3(maxSteps, first[1], second[1])};
  const ScanElement* firstBar = elements.first + static_cast<int>(bars.firstBar) * elements.step;
  const ScanElement* lastBar = elements.first + static_cast<int>(bars.lastBar) * elements.step;
  const unsigned from = firstBar->begin > 0 ? static_cast<unsigned>(firstBar->begin) : 0;
  const unsigned to = lastBar->end > 0 ? static_cast<unsigned>(lastBar->end) : 0;
  const unsigned threshold = (stretch.barLevel + stretch.spaceLevel) / 2;
  const Rectangle picture{0, 0, static_cast<int>(image.width) - 1, static_cast<int>(image.height) - 1};
  for (unsigned side = 0; side < 2; ++side) {
    const bool measured = fourState || (side == 1) == stretch.orientationFlag;
    // The counters of a side that is not measured are left as they were, so they must not be read
    // for a two-state code.
    if (!measured) continue;
    for (unsigned i = 0; i < kMaxBars; ++i) counters[side][i] = 0;
    const unsigned n = steps[side];
    for (unsigned i = 1; i <= n; ++i) {
      LineSegment line = firstPair[side];
      process_->CalcNextPatternScanLine(i, n, firstPair[side], secondPair[side], &line);
      tools->pick.Clear();
      tools->current = &tools->pick;
      // A line that starts outside the picture finds nothing; one that leaves it ends at its border.
      if (!Geometry::IsIncluding(picture, line.start)) continue;
      // Has to come before either walk: one reads its steps from tools->line, and squaredLength is
      // needed below after both.
      tools->line.Set(image, line);
      const bool complete = Steep(line) ? UnitStepLineWalk(image, line, &tools->pick)
                                        : BoundedPickLineWalk(image, tools->line, &tools->pick);
      if (tools->pick.IsEmpty()) continue;
      // A walk cut short by the border keeps the full line length as its scale. Using its last
      // position would squeeze all bars into the visible part; this way bars past the border
      // simply get no samples.
      const unsigned length = complete ? static_cast<unsigned>(tools->pick.top->position)
                                    : static_cast<unsigned>(tools->line.squaredLength);
      auto samples = ArrayIterator<const PickLineElement>::Forward(tools->pick.first, tools->pick.top);
      auto pos = ArrayIterator<const unsigned>::Forward(positions.first, positions.top);
      if (positions.IsEmpty()) continue;
      ArrayIterator<const ScanElement> at = elements;
      at.current = firstBar;
      CountUpBlackBarHeight(at, from, to, threshold, &samples, length, &pos, counters[side]);
    }
  }
}

// Shares the samples of one scan line out among the bars. Each position closes one bar's window,
// and the sample iterator only moves forward, so positions must ascend. A bar gains at most one
// count per call.
void BarHeightConverter::CountUpBlackBarHeight(const ArrayIterator<const ScanElement>& elements, unsigned from,
                                               unsigned to, unsigned threshold,
                                               ArrayIterator<const PickLineElement>* samples, unsigned length,
                                               ArrayIterator<const unsigned>* positions, unsigned* counters) const {
  if (to <= from || !positions->HasNext()) return;
  ArrayIterator<const ScanElement> bar = elements;
  positions->Next();  // the first position opens the first bar's window
  for (unsigned k = 1; positions->HasNext() && bar.HasNext() && k <= kMaxBars; ++k) {
    const unsigned position = positions->Next();
    const std::uint64_t offset = position > from ? position - from : 0;
    // Rescales from the reference line to this one: with from 100, to 1100, length 500 and
    // position 300, the window ends at 200 * 500 / 1000 = 100. The 64-bit product keeps large
    // squared lengths from overflowing.
    const std::uint64_t mapped = offset * length / (to - from);
    unsigned dark = 0;
    while (samples->HasNext() && static_cast<std::uint64_t>(samples->current->position) < mapped) {
      if (samples->Next().level < static_cast<std::int32_t>(threshold)) ++dark;
    }
    // A single dark sample is not enough, so an isolated dark pixel does not count as a bar.
    if (dark >= 2) ++counters[k - 1];
    // Bars are every second element, with spaces between. This iterator only ends the loop when
    // the elements run out.
    bar.current += 2 * bar.step;
  }
}

// Finds how many bars of this stretch were already read, by locating where its scan line crosses
// the previous one. With no states yet it succeeds without writing overlap, which
// CombineStateValueData does not use in that case.
bool BarHeightConverter::CalcOverlapBarAmount(const GrayImage& image, const PostalDumbbellData& stretch,
                                              const ArrayIterator<const ScanElement>& elements,
                                              const CommonPostalDecoderOutputData& bars, const PostalDecodeData& data,
                                              const LineSegment& previous, const PickLineToolSet& tools,
                                              unsigned* overlap) const {
  if (data.states.IsEmpty()) return true;
  const bool backwards = stretch.sideFlag;
  ArrayIterator<const ScanElement> it = elements;
  it.current = elements.first + static_cast<int>(backwards ? bars.lastBar : bars.firstBar) * elements.step;
  if (!it.HasNext()) return false;
  const auto pickPoint = [&](std::int32_t t) {
    Point p{0, 0};
    tools.line.CalcLineCoordPoint(image, t, p);
    return p;
  };
  // The outer edge of the starting bar, on the side away from the others, is the origin for all
  // distances below.
  const Point o = pickPoint(backwards ? it.current->end : it.current->begin);
  Line l1{}, l2{};
  previous.CalcLine(l1);
  Geometry::CalcLine(stretch.endPoints[0], stretch.endPoints[1], l2);
  Point x{0, 0};
  Geometry::CalcCrossPoint(l1, l2, x);
  const unsigned h = process_->CalcDistance(o, x);
  Point before = o, q = o;
  unsigned i = 0;
  for (; i < bars.barCount; ++i) {
    q = pickPoint(backwards ? it.current->begin : it.current->end);
    // Stops at the first bar whose far edge lies beyond the crossing; before still holds the far
    // edge of the bar ahead of it.
    if (h < process_->CalcDistance(o, q)) break;
    before = q;
    it.current += (backwards ? -2 : 2) * it.step;
    if (!it.HasNext()) return false;
  }
  // The edge nearer to the crossing decides, and a tie takes the larger count. With far edges at
  // 10, 30 and 50, a crossing at 42 is 12 from 30 and 8 from 50, giving 3 bars; at 38 it gives 2.
  const int dl = static_cast<int>(h) - static_cast<int>(process_->CalcDistance(o, before));
  const int du = static_cast<int>(h) - static_cast<int>(process_->CalcDistance(o, q));
  if ((dl < 0 ? -dl : dl) >= (du < 0 ? -du : du)) {
    *overlap = i + 1;
    return true;
  }
  *overlap = i;
  // No shared bar means there is nothing to join the stretch by.
  return i != 0;
}

// Sorts the scan-line counts into long and short and stores the states in data->work, still in
// element order. CombineStateValueData turns the order later if needed.
bool BarHeightConverter::ConvertBarHightToStateValue(bool fourState, const PostalDumbbellData& stretch, unsigned levels,
                                                     const unsigned* upper, const unsigned* lower, unsigned n,
                                                     PostalDecodeData* data) const {
  if (n > kMaxBars) return false;
  bool a[kMaxBars], b[kMaxBars];
  if (fourState) {
    DecideBarHeight(upper, levels, n, a);
    DecideBarHeight(lower, levels, n, b);
    // Seen from the other end, up and down change places, so the two sides are swapped here.
    if (stretch.sideFlag) {
      AsignBarFourStateValue(n, b, a, &data->work);
    } else {
      AsignBarFourStateValue(n, a, b, &data->work);
    }
    return true;
  }
  DecideBarHeight(stretch.orientationFlag ? lower : upper, levels, n, a);
  AsignBarTwoStateValue(n, a, &data->work);
  // Set when exactly one of the flags is set: a half turn also swaps the sides, so both together
  // cancel out.
  data->reversed = stretch.orientationFlag != stretch.sideFlag;
  return true;
}

// Counterpart of ConvertBarHightToStateValue for bars whose lengths were measured directly. A
// two-state code is read from whichever side varies more.
bool BarHeightConverter::ConvertBarLengthToStateValue(bool fourState, const int* top, const int* bottom,
                                                      const int* total, unsigned scale, const int* widths, unsigned n,
                                                      PostalDecodeData* data) const {
  if (n > kMaxBars) return false;
  bool a[kMaxBars], b[kMaxBars];
  if (fourState) {
    if (!EstimateBarHeight(top, bottom, total, scale, widths, n, a, b)) return false;
    AsignBarFourStateValue(n, a, b, &data->work);
    return true;
  }
  const bool reversed = CheckReverseDirectionForTwo(top, bottom, n);
  // n was checked above, the only reason for this call to fail, so its result is not needed.
  EstimateBarHeightForOneSide(reversed ? bottom : top, scale, widths, n, a);
  AsignBarTwoStateValue(n, a, &data->work);
  data->reversed = reversed;
  return true;
}

// Neighbour comparison comes first because it tolerates a slow drift in height along the code; the
// single global threshold is the fallback. A failed check writes nothing to out.
void BarHeightConverter::DecideBarHeight(const unsigned* heights, unsigned levels, unsigned n, bool* out) const {
  if (!CheckBarHeight(heights, n, out)) DecideBarHeightWithBetweenClassVariance(heights, levels, n, out);
}

// Follows a level that starts at 1 and moves by one on each change of 2 or more. Heights 3, 9, 8,
// 2 give levels 1, 2, 2, 1, hence short, long, long, short. Any number of levels other than two is
// refused, including bars of all equal height.
bool BarHeightConverter::CheckBarHeight(const unsigned* h, unsigned n, bool* out) const {
  if (n <= 1 || n > kMaxBars) return false;
  int level = 1, low = 1, high = 1;
  for (unsigned k = 1; k < n; ++k) {
    // The margin is added to the smaller side because subtracting unsigned heights would wrap
    // round.
    if (h[k] >= h[k - 1] + 2) {
      ++level;
    } else if (h[k - 1] >= h[k] + 2) {
      --level;
    }
    if (level < low) low = level;
    if (level > high) high = level;
  }
  if (high - low != 1 || (low != 0 && low != 1)) return false;
  // The first bar sits at level 1, so it is the long kind exactly when the level later dropped to
  // 0.
  out[0] = low == 0;
  for (unsigned k = 1; k < n; ++k) {
    const unsigned d = h[k] > h[k - 1] ? h[k] - h[k - 1] : h[k - 1] - h[k];
    // With only two levels, clear steps must alternate up and down, so each one flips the state.
    out[k] = d >= 2 ? !out[k - 1] : out[k - 1];
  }
  return true;
}

// Tries each threshold below levels and keeps the one that best separates two groups, scored by
// the group sizes times the squared distance of their means, as in Otsu's method.
void BarHeightConverter::DecideBarHeightWithBetweenClassVariance(const unsigned* h, unsigned levels, unsigned n,
                                                                 bool* out) const {
  if (n > kMaxBars) n = kMaxBars;
  std::int64_t best = -1;
  unsigned bestT = 0;
  bool found = false;
  for (unsigned t = 0; t < levels; ++t) {
    std::int64_t sumLow = 0, sumHigh = 0, nLow = 0, nHigh = 0;
    for (unsigned i = 0; i < n; ++i) {
      if (h[i] <= t) {
        // The factor 8 keeps three binary places of the mean through the integer division: heights
        // 1 and 2 give 24 / 2 = 12, which stands for 1.5.
        sumLow += 8 * static_cast<std::int64_t>(h[i]), ++nLow;
      } else {
        sumHigh += 8 * static_cast<std::int64_t>(h[i]), ++nHigh;
      }
    }
    // An empty group has no mean and would divide by zero.
    if (nLow == 0 || nHigh == 0) continue;
    const std::int64_t d = sumLow / nLow - sumHigh / nHigh;
    const std::int64_t score = nLow * nHigh * d * d;
    // Strictly greater keeps the lowest of equal thresholds: for heights 2, 2 and 9, every t from
    // 2 to 8 scores the same and 2 is kept.
    if (score > best) best = score, bestT = t, found = true;
  }
  // When all heights are equal no split is found, and every bar counts as short.
  for (unsigned i = 0; i < n; ++i) out[i] = found && h[i] > bestT;
}

// Compares each bar with its left neighbour and keeps a running level for the top and the bottom
// side. The first bar is level 0 on both; afterwards the highest level on a side means long.
bool BarHeightConverter::EstimateBarHeight(const int* top, const int* bottom, const int* total, unsigned scale,
                                           const int* widths, unsigned n, bool* topLong, bool* bottomLong) const {
  if (n > kMaxBars) return false;
  if (n == 0) return true;
  unsigned upper = 0, midSst = 0, lstSst = 0;
  propertys_->GetMidSstRatio(&upper, &midSst);
  propertys_->GetLstSstRatio(&upper, &lstSst);
  // Both ratios are lowered by a factor of 1.2 before use: 150 becomes 125 percent.
  const std::uint32_t a = midSst * 100u / 120u, b = lstSst * 100u / 120u;
  int topLevel[kMaxBars], bottomLevel[kMaxBars];
  topLevel[0] = bottomLevel[0] = 0;
  int topLow = 0, topHigh = 0, bottomLow = 0, bottomHigh = 0;
  for (unsigned k = 1; k < n; ++k) {
    // lo is the longer of the two bars and sh the shorter. The step below is +1 when the current
    // bar is the longer, so the differences can be taken one way round.
    const unsigned lo = total[k] >= total[k - 1] ? k : k - 1, sh = lo == k ? k - 1 : k;
    const int step = lo == k ? 1 : -1;
    const std::int64_t divisor = total[sh] == 0 ? 1 : total[sh];
    const std::uint32_t v = static_cast<std::uint32_t>(static_cast<std::int64_t>(total[lo]) * 100 / divisor);
    const std::int64_t dT = static_cast<std::int64_t>(top[lo]) - top[sh], dB = static_cast<std::int64_t>(bottom[lo]) - bottom[sh];
    // With a top of 10 on the shorter bar, a difference of 7 is still small and 8 is not. The
    // bottom test is the opposite: true only when the difference is above 70 percent.
    const bool smallTop = static_cast<std::int64_t>(top[sh]) * 70 / 100 >= dT;
    const bool bigBottom = static_cast<std::int64_t>(bottom[sh]) * 70 / 100 < dB;
    topLevel[k] = topLevel[k - 1], bottomLevel[k] = bottomLevel[k - 1];
    // The totals differ clearly, so at least one side must change level: both if both grew enough,
    // otherwise the one that grew more, with a tie going to the bottom.
    if (v > a) {
      if (v > b && !smallTop && bigBottom) {
        topLevel[k] += step, bottomLevel[k] += step;
      } else if (dB < dT) {
        topLevel[k] += step;
      } else {
        bottomLevel[k] += step;
      }
    } else if (v > b && !smallTop && bigBottom) {
      // Reached only if b is below a; the totals then differ less, but both sides still changed
      // together.
      topLevel[k] += step, bottomLevel[k] += step;
    } else {
      // Similar lengths: each side on its own, with a tighter margin for long bars.
      const std::uint64_t s9 = 9ull * scale;
      // Long means a total above 1.8 times scale times width, for either bar of the pair: with
      // scale 2 and width 5, 90 < 5 * 19 holds, so 19 is long and 18 is not.
      const bool longBars = s9 * static_cast<std::uint32_t>(widths[k - 1]) < 5ull * static_cast<std::uint32_t>(total[k - 1]) ||
                            s9 * static_cast<std::uint32_t>(widths[k]) < 5ull * static_cast<std::uint32_t>(total[k]);
      const std::int64_t hm = longBars ? 90 : 150;
      // Here v is the array of one side's lengths, not the percentage above. The change must
      // exceed hm percent of the shorter value: from 10, a rise to 20 counts at 90 percent, but 26
      // is needed at 150.
      const auto move = [hm](const int* v, unsigned k, int* level) {
        if (hm * v[k - 1] / 100 < static_cast<std::int64_t>(v[k]) - v[k - 1]) {
          level[k] = level[k - 1] + 1;
        } else if (hm * v[k] / 100 < static_cast<std::int64_t>(v[k - 1]) - v[k]) {
          level[k] = level[k - 1] - 1;
        }
      };
      move(top, k, topLevel);
      move(bottom, k, bottomLevel);
    }
    topLow = topLevel[k] < topLow ? topLevel[k] : topLow, topHigh = topLevel[k] > topHigh ? topLevel[k] : topHigh;
    bottomLow = bottomLevel[k] < bottomLow ? bottomLevel[k] : bottomLow;
    bottomHigh = bottomLevel[k] > bottomHigh ? bottomLevel[k] : bottomHigh;
    // A side can only be long or short, so a third level means the comparisons contradict each
    // other. The outputs have not been touched yet.
    if (topHigh - topLow > 1 || bottomHigh - bottomLow > 1) return false;
  }
  // On a side whose level never moved, every bar is at the highest level and counts as long.
  for (unsigned i = 0; i < n; ++i) topLong[i] = topLevel[i] == topHigh, bottomLong[i] = bottomLevel[i] == bottomHigh;
  return true;
}

// Judges each bar alone, by its length against its width: long means more than 1.5 times scale
// times width. With scale 2 and width 4, 13 is long and 12 is not.
bool BarHeightConverter::EstimateBarHeightForOneSide(const int* v, unsigned scale, const int* w, unsigned n,
                                                     bool* out) const {
  if (n > kMaxBars) return false;
  for (unsigned i = 0; i < n; ++i) {
    // The end bars are judged against their inner neighbour's width.
    const unsigned j = n < 2 ? i : (i == 0 ? 1 : (i == n - 1 ? n - 2 : i));
    out[i] = 2ull * static_cast<std::uint32_t>(v[i]) > 3ull * scale * static_cast<std::uint32_t>(w[j]);
  }
  return true;
}

// Adds up the squared changes between neighbouring bars on each side; the side with the larger sum
// carries the data. Bottom 10, 20, 10 gives 200 against 2 for top 10, 11, 10, so the code is
// reversed. A tie also counts as reversed.
bool BarHeightConverter::CheckReverseDirectionForTwo(const int* top, const int* bottom, unsigned n) const {
  if (n < 2) return true;
  std::int64_t b = 0, t = 0;
  for (unsigned k = 1; k < n; ++k) {
    const std::int64_t db = static_cast<std::int64_t>(bottom[k]) - bottom[k - 1], dt = static_cast<std::int64_t>(top[k]) - top[k - 1];
    b += db * db, t += dt * dt;
  }
  return b >= t;
}

void BarHeightConverter::AsignBarFourStateValue(unsigned n, const bool* topLong, const bool* bottomLong,
                                                StackInterface<char>* out) const {
  out->Clear();
  for (unsigned i = 0; i < n; ++i) {
    // 0 is long on both sides, 1 top only, 2 bottom only, 3 neither. FlipVertical depends on this
    // numbering.
    const char s = topLong[i] ? (bottomLong[i] ? 0 : 1) : (bottomLong[i] ? 2 : 3);
    if (!out->Push(s)) return;
  }
}

// Here 1 is a long bar and 0 a short one, so the values do not mean the same as in a four-state
// code.
void BarHeightConverter::AsignBarTwoStateValue(unsigned n, const bool* longBar, StackInterface<char>* out) const {
  out->Clear();
  for (unsigned i = 0; i < n; ++i) {
    if (!out->Push(longBar[i] ? 1 : 0)) return;
  }
}

// Adds the states in data->work to those already collected, reading work from its end when
// sideFlag is set. The first stretch is taken over whole.
bool BarHeightConverter::CombineStateValueData(unsigned n, const PostalDumbbellData& stretch, unsigned overlap,
                                               PostalDecodeData* data) const {
  const StackInterface<char>& work = data->work;
  auto it = stretch.sideFlag ? ArrayIterator<const char>::Backward(work.top, work.first)
                             : ArrayIterator<const char>::Forward(work.first, work.top);
  if (data->states.IsEmpty()) {
    while (it.HasNext()) {
      if (!data->states.Push(it.Next())) return false;
    }
    return true;
  }
  // An overlap larger than the bar count means this stretch brings nothing new, which is a success
  // that leaves states as they are.
  if (n < overlap) return true;
  return StoreStateValue(overlap, &it, &data->states);
}

// Joins only if the last m collected states equal the first m new ones. With 1, 0, 1, 1 collected,
// m 2 and 1, 1, 0 new, the result is 1, 0, 1, 1, 0. A mismatch leaves target untouched.
bool BarHeightConverter::StoreStateValue(unsigned m, ArrayIterator<const char>* it, StackInterface<char>* target) const {
  if (target->Count() < m) return false;
  // The comparison runs on a copy so that the original iterator still stands at the first new
  // state for the pushes below.
  ArrayIterator<const char> probe = *it;
  // top points at the last element itself, so the final m states begin m - 1 places before it.
  const char* tail = target->top - (static_cast<int>(m) - 1);
  for (unsigned i = 0; i < m; ++i) {
    if (!probe.HasNext() || probe.Next() != tail[i]) return false;
  }
  // The matched states are removed because the loop below pushes the new stretch from its very
  // first state.
  for (unsigned i = 0; i < m; ++i) target->Pop();
  while (it->HasNext()) {
    if (!target->Push(it->Next())) return false;
  }
  return true;
}

// Turns four-state values upside down: top-only and bottom-only change places, while 0 and 3 look
// the same either way. The order of the bars is not changed here, and two-state values must not be
// passed, since their 1 means long.
void BarHeightConverter::FlipVertical(ArrayIterator<const char>* states, StackInterface<char>* out) const {
  out->Clear();
  while (states->HasNext()) {
    char s = states->Next();
    if (s == 1) {
      s = 2;
    } else if (s == 2) {
      s = 1;
    }
    if (!out->Push(s)) return;
  }
}

}  // namespace DEC2DZarn
