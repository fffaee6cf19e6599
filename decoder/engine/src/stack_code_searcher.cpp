/*
 * Grows a four-cornered region around a start pixel from high-contrast height segments. The outer
 * search screens the start point; the inner one measures a first segment there, repeats the
 * measurement step by step in both directions until a segment no longer fits, then intersects
 * fitted side lines with two end lines. Each measurement walks two belts away from a point and
 * judges their cross sections by level extremes and summed variation. The methods are const but
 * keep sums, state, status and segment arrays in members, so one object serves one search at a
 * time, and the analysis state must be read before the next measurement resets it.
 */
#include "engine/stack_code_searcher.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "core/geometry.h"
#include "search_geometry.h"
#include "engine/bar_code_searcher.h"

namespace DEC2DZarn {

using search::Centre;
using search::Cheb;
using search::Coordinates;
using search::Moved;

// Widens high and low with the levels of one cross section and adds the absolute differences
// between neighbouring pixels to variation. All three are in-out, so the caller seeds them. Levels
// 10, 200, 50 add 190 + 150 = 340. The count includes the start pixel, and an empty section
// changes nothing.
void CrossLevelRun(const CyclePatternSegment<5u>& cross, unsigned& high, unsigned& low, unsigned& variation,
                   bool portable) {
  if (cross.count == 0) return;
  const std::uint16_t* p = cross.start.pixel;
  unsigned previous = *p;
  high = previous > high ? previous : high;
  low = previous < low ? previous : low;
  // The cycle's four steps in registers and four pixels a round: the step's index and load per
  // pixel cost about as much as the pixel's own work.
  const std::int32_t s0 = cross.steps[0], s1 = cross.steps[1], s2 = cross.steps[2], s3 = cross.steps[3];
  unsigned i = 1;
#if defined(__SSE2__)
  // Two cycles (eight pixels) a round in word lanes: each pixel's step from the one before is the
  // saturated difference both ways; the steps are summed by the multiply-add after moving them by
  // -32768 (each lane pair then sums 65536 short, added back per round); the extremes as signed words
  // of the levels moved the same way.
  if (!portable && cross.count >= 9) {
    const __m128i bias = _mm_set1_epi16(static_cast<short>(0x8000));
    const __m128i ones = _mm_set1_epi16(1);
    __m128i least = _mm_set1_epi16(0x7FFF), most = bias, sums = _mm_setzero_si128();
    __m128i last = _mm_cvtsi32_si128(static_cast<int>(previous));
    std::uint32_t rounds = 0;
    // A round needs eight pixels beyond those already taken, hence the minimum count of 9. Two
    // whole cycles per round leave the next step at s0, which the scalar code below relies on.
    for (; i + 8 <= cross.count; i += 8, ++rounds) {
      const std::uint16_t* const q1 = p + s0;
      const std::uint16_t* const q2 = q1 + s1;
      const std::uint16_t* const q3 = q2 + s2;
      const std::uint16_t* const q4 = q3 + s3;
      const std::uint16_t* const q5 = q4 + s0;
      const std::uint16_t* const q6 = q5 + s1;
      const std::uint16_t* const q7 = q6 + s2;
      p = q7 + s3;
      const __m128i v = _mm_set_epi16(static_cast<short>(*p), static_cast<short>(*q7), static_cast<short>(*q6),
                                      static_cast<short>(*q5), static_cast<short>(*q4), static_cast<short>(*q3),
                                      static_cast<short>(*q2), static_cast<short>(*q1));
      const __m128i before = _mm_or_si128(_mm_slli_si128(v, 2), last);
      last = _mm_srli_si128(v, 14);
      // One of the two saturated differences is zero in each lane, so the OR gives the absolute
      // difference: 300 against 500 is 0 | 200.
      const __m128i step = _mm_or_si128(_mm_subs_epu16(v, before), _mm_subs_epu16(before, v));
      sums = _mm_add_epi32(sums, _mm_madd_epi16(_mm_xor_si128(step, bias), ones));
      const __m128i moved = _mm_xor_si128(v, bias);
      least = _mm_min_epi16(least, moved);
      most = _mm_max_epi16(most, moved);
    }
    alignas(16) std::uint32_t lanes[4];
    _mm_store_si128(reinterpret_cast<__m128i*>(lanes), sums);
    // Four lanes, each 65536 short per round, make 262144 to add back per round. Unsigned
    // wrap-around keeps the total right although the lanes themselves may hold negative sums.
    variation += lanes[0] + lanes[1] + lanes[2] + lanes[3] + rounds * 4u * 65536u;
    // Folding by halves brings the extreme of all eight lanes into lane 0; the zeros shifted in
    // reach only lanes that no longer feed it.
    least = _mm_min_epi16(least, _mm_srli_si128(least, 8));
    least = _mm_min_epi16(least, _mm_srli_si128(least, 4));
    least = _mm_min_epi16(least, _mm_srli_si128(least, 2));
    most = _mm_max_epi16(most, _mm_srli_si128(most, 8));
    most = _mm_max_epi16(most, _mm_srli_si128(most, 4));
    most = _mm_max_epi16(most, _mm_srli_si128(most, 2));
    const unsigned l = static_cast<unsigned>(_mm_cvtsi128_si32(least) & 0xFFFF) ^ 0x8000u;
    const unsigned h = static_cast<unsigned>(_mm_cvtsi128_si32(most) & 0xFFFF) ^ 0x8000u;
    high = h > high ? h : high;
    low = l < low ? l : low;
    // The scalar tail takes its first difference against the last pixel of the final round.
    previous = *p;
  }
#else
  (void)portable;
#endif
  auto take = [&](std::int32_t step) {
    p += step;
    const unsigned v = *p;
    high = v > high ? v : high;
    low = v < low ? v : low;
    const int d = static_cast<int>(v) - static_cast<int>(previous);  // levels are 16-bit
    variation += static_cast<unsigned>(d < 0 ? -d : d);
    previous = v;
  };
  for (; i + 4 <= cross.count; i += 4) {
    take(s0);
    take(s1);
    take(s2);
    take(s3);
  }
  // At most three pixels remain, and the cycle is again at its first step.
  if (i < cross.count) take(s0);
  if (i + 1 < cross.count) take(s1);
  if (i + 2 < cross.count) take(s2);
}

// Accepts or rejects one section and returns true when the walk should stop, that is when
// failLimit sections in a row have failed. A failed section leaves its extremes in runMax and
// runMin, so the next one is judged on the merged range; its variation is not added to the sums.
bool StackHeightAnalysis::Judge(const LevelRun& run, const PtrPoint& at) const {
  runMax = run.high;
  runMin = run.low;
  const unsigned contrast = runMax - runMin;
  // The order test guards the unsigned subtraction above, whose result is meaningless if no level
  // was taken. With a reference contrast of 900, a section needs at least 300, and never less than
  // 127.
  if (runMax < runMin || contrast < 127 || 3 * contrast < maxContrast) {
    failCount += 1;
    return failCount == failLimit;
  }
  *lastGood = at;
  // The reference follows any contrast above four fifths of it, downwards too: from 1000, a
  // section of 850 sets it to 850, while one of 700 leaves it at 1000.
  if (4 * maxContrast < 5 * contrast) maxContrast = contrast;
  contrastSum += contrast;
  contrastCount += 1;
  variationSum += run.variation;
  runMax = 0;
  runMin = 0xFFFFFFFFu;
  failCount = 0;
  return false;
}

// Seeds the run with the extremes left by earlier failed sections, or with the reset values after
// a pass.
bool StackHeightAnalysis::Start(const GrayImage&, const CyclePatternSegment<5u>& cross, const PtrPoint& at) const {
  // The extremes in locals: as members their updates were conditional stores, branches on the
  // picture that mispredict.
  LevelRun run{runMax, runMin, 0};
  CrossLevelRun(cross, run.high, run.low, run.variation);
  return Judge(run, at);
}

// The walk's state at the start of a belt.
inline void StackHeightAnalysis::BeginBelt(const CodeAnalysisBelt& belt, unsigned limit, PtrPoint& good) const {
  failLimit = limit;
  failCount = 0;
  maxContrast = 0;
  runMax = 0;
  runMin = 0xFFFFFFFFu;
  lastGood = &good;
  // If the very first section fails, the belt's end stays at its start. The contrast and variation
  // sums are not cleared here, because they run on across both belts.
  good = belt.along.start;
}

bool StackHeightAnalysis::Start(const GrayImage& image, const CodeAnalysisBelt& belt, unsigned limit,
                                PtrPoint& good) const {
  BeginBelt(belt, limit, good);
  CyclePatternSegment<5u> cross = belt.cross;
  belt.along.Walk(belt.along.start.pixel, [&](std::uint16_t* p) {
    cross.start.pixel = p + belt.offset;
    return Start(image, cross, PtrPoint{p});
  });
  return true;
}

// Walks one belt and leaves the last accepted position in good. The first call measures the shared
// start section into first and sets kept; the second reuses it. Judge still runs on it in each
// belt, so that section can enter the sums twice.
void StackHeightAnalysis::WalkBelt(const CodeAnalysisBelt& belt, unsigned limit, PtrPoint& good, LevelRun& first,
                                   bool& kept) const {
  BeginBelt(belt, limit, good);
  CyclePatternSegment<5u> cross = belt.cross;
  if (belt.along.count == 0) return;
  // The first section starts from the reset extremes, so its run is the same in either belt.
  cross.start.pixel = belt.along.start.pixel + belt.offset;
  if (!kept) {
    first = LevelRun{runMax, runMin, 0};
    CrossLevelRun(cross, first.high, first.low, first.variation);
    kept = true;
  }
  if (Judge(first, belt.along.start)) return;
  const std::int32_t s0 = belt.along.steps[0];
  CyclePatternSegment<5u> rest = belt.along;
  rest.count -= 1;
  // The walk resumes one pixel on, so the step cycle is rotated by one: s0 s1 s2 s3 becomes s1 s2
  // s3 s0. Without this the path would leave the original line.
  rest.steps[0] = belt.along.steps[1], rest.steps[1] = belt.along.steps[2], rest.steps[2] = belt.along.steps[3];
  rest.steps[3] = s0;
  rest.Walk(belt.along.start.pixel + s0, [&](std::uint16_t* p) {
    cross.start.pixel = p + belt.offset;
    LevelRun run{runMax, runMin, 0};
    CrossLevelRun(cross, run.high, run.low, run.variation);
    return Judge(run, PtrPoint{p});
  });
}

// Measures the segment through start: the two belts supply its ends, and the sums over both supply
// a width. A false result with state 1 means that no belts could be built; with state 0 the
// measurement itself was too weak.
bool StackHeightAnalysis::Start(const GrayImage& image, unsigned a, const RectangleBorder& border,
                                const PtrPoint& start, Direction<4u> dir, unsigned, Direction<4u> cross, unsigned,
                                unsigned crossLength, LineSegmentWithWidth& out) const {
  state = 0;
  unsigned crossStep = a;
  // Two pixels less across a short section, one at least (a step below three would wrap).
  if (crossLength < 16 * a) crossStep = a > 2 ? a - 2 : 1;
  CodeAnalysisBelt front, back;
  if (!CodeAnalysisBelt::CreateFrontAndBackBelt(image, Coordinates(image, start.pixel), start, crossLength, dir, a,
                                                cross, crossStep, border, front, back)) {
    state = 1;
    return false;
  }
  contrastSum = contrastCount = variationSum = 0;
  // Both belts begin with the section through the start, taken in the same state: it is run once.
  PtrPoint e1, e0;
  LevelRun first;
  bool kept = false;
  WalkBelt(front, 1, e1, first, kept);
  out.lineSegment.end = Coordinates(image, e1.pixel);
  WalkBelt(back, 1, e0, first, kept);
  out.lineSegment.start = Coordinates(image, e0.pixel);
  if (contrastCount < 5) return false;
  // Accepted sections have a contrast of at least 127, so the mean is never zero as a divisor. The
  // field contrastSum holds this mean from here on.
  const unsigned avg = contrastSum / contrastCount;
  contrastSum = avg;
  const unsigned o = (32 * variationSum) / avg;
  // Ensures that o / contrastCount is at least 1 before it divides below.
  if (o < contrastCount) return false;
  // The inner quotient is 32 times the mean variation per section in units of mean contrast.
  // Variation worth 10 contrasts per section gives 320, and a width of 4096 / 320 = 12.
  out.width = 4096 / (o / contrastCount);
  return true;
}

// Predicts the neighbour by moving previous a quarter of crossLength along vec, measures there,
// and accepts the result only if it resembles the prediction. Callers pass the same object as
// previous and out, so previous must be read before the measurement writes out.
bool StackCodeSearcher::CalcNextStackHeightSegment(const GrayImage& image, unsigned a, const RectangleBorder& border,
                                                   Direction<4u> dir, unsigned b, Direction<4u> cross, unsigned c,
                                                   unsigned crossLength, const LineSegment& previous,
                                                   const Vector& vec, LineSegmentWithWidth& out) const {
  const int cl = static_cast<int>(crossLength);
  const LineSegment guess = Moved(previous, Vector{cl * vec.x / 4, cl * vec.y / 4});
  const Point c1 = Centre(guess.start, guess.end);
  if (!Geometry::IsIncluding(border, c1)) {
    heightAnalysis.state = 1;  // no belt can be built across a centre beyond the border
    return false;
  }
  if (!heightAnalysis.Start(image, a, border, PtrPoint{image.At(c1.x, c1.y)}, dir, b, cross, c, crossLength, out)) {
    return false;
  }
  const Point c2 = Centre(out.lineSegment.start, out.lineSegment.end);
  const Vector u{c2.x - c1.x, c2.y - c1.y};
  const unsigned len = Cheb(out.lineSegment);
  if (len < 12) return false;
  // The tolerance is a quarter of the length but at least 8: a length of 20 allows 8, a length of
  // 100 allows 25. It bounds first the shift of the centre, then the distance of each end once
  // that shift is taken out.
  const unsigned t = len < 32 ? 8 : len / 4;
  if (static_cast<unsigned>(Geometry::CalcChebyshevDistance(u)) > t) return false;
  const LineSegment guess2 = Moved(guess, u);
  return Cheb(out.lineSegment.start, guess2.start) <= t && Cheb(out.lineSegment.end, guess2.end) <= t;
}

bool StackCodeSearcher::Start(const GrayImage& image, unsigned a, const RectangleBorder& border,
                              const PtrPoint& start, Direction<4u> dir, unsigned b, Direction<4u> cross, unsigned c,
                              const Vector& vecBack, const Vector& vecFwd, Region& region) const {
  LineSegmentWithWidth out0;
  if (!heightAnalysis.Start(image, a, border, start, dir, b, cross, c, 16 * a, out0)) return false;
  const unsigned d = Cheb(out0.lineSegment);
  if (d > 120 * a) {
    status = 1;
    return false;
  }
  if (d < 6 * a) return false;
  // The step between segments scales with the measured width: a = 4 and width 12 give 2 * 12 = 24.
  const unsigned w = (a >> 1 > 1 ? a >> 1 : 1) * out0.width;
  if (w > 32 * a) return false;
  unsigned forward = 0;
  LineSegmentWithWidth cur = out0;
  while (CalcNextStackHeightSegment(image, a, border, dir, b, cross, c, w, cur.lineSegment, vecFwd, cur)) {
    if (forward == kSegments) return false;
    forwardSegments[forward++] = cur;
  }
  // Must be read before the backward walk, which resets the state. True means the walk ended at
  // the border rather than on a poor segment.
  const bool endFwd = heightAnalysis.state == 1;
  if (forward + 1 > kSegments) return false;
  unsigned n = 0;
  // Reversing the forward segments puts the array in spatial order, from the farthest forward
  // through the first measurement to the farthest backward; the end lines below depend on this.
  for (unsigned i = forward; i > 0; --i) orderedSegments[n++] = forwardSegments[i - 1];
  orderedSegments[n++] = out0;
  cur = out0;
  while (CalcNextStackHeightSegment(image, a, border, dir, b, cross, c, w, cur.lineSegment, vecBack, cur)) {
    if (n == kSegments) return false;
    orderedSegments[n++] = cur;
  }
  const bool endBack = heightAnalysis.state == 1;
  if (n <= 2) return false;
  if (n == 3) {
    const int mean = static_cast<int>((Cheb(orderedSegments[0].lineSegment) + Cheb(orderedSegments[1].lineSegment) +
                                       Cheb(orderedSegments[2].lineSegment)) / 3);
    DropFartherEnd(orderedSegments, n, mean);
  } else {
    DropFirstSegment(orderedSegments, n);
    --n;
  }
  Line lineA, lineB;
  if (!FitBoundaryLinesInside(image, border, orderedSegments, n, fitPoints, lineA, lineB)) return false;
  const RectangleBorder inner = RectangleBorder::FromImage(image, 1);
  const int wi = static_cast<int>(w);
  // The end lines lie one step w beyond the outermost remaining segments, each in its own
  // direction.
  const LineSegment f = Moved(orderedSegments[0].lineSegment, Vector{wi * vecFwd.x, wi * vecFwd.y});
  const LineSegment k = Moved(orderedSegments[n - 1].lineSegment, Vector{wi * vecBack.x, wi * vecBack.y});
  Line lineF, lineK;
  f.CalcLine(lineF);
  k.CalcLine(lineK);
  NormaliseInside(inner, lineF);
  NormaliseInside(inner, lineK);
  // Exactly one walk ran into the border. This only records the status; the search goes on and may
  // still succeed.
  if (endFwd != endBack) status = 2;
  const bool crossFirst = (cross.value & 15) < (dir.value & 15);
  const Line& near = crossFirst ? lineF : lineK;
  const Line& far = crossFirst ? lineK : lineF;
  // Corners 0 and 1 lie on lineB, 2 and 3 on lineA; 0 and 3 are on the near end, 1 and 2 on the
  // far end. The checks below use this order.
  if (!Geometry::CalcCrossPoint(lineB, near, region.corner[0]) || !Geometry::CalcCrossPoint(lineB, far, region.corner[1]) ||
      !Geometry::CalcCrossPoint(lineA, far, region.corner[2]) || !Geometry::CalcCrossPoint(lineA, near, region.corner[3])) {
    return false;
  }
  const Point* p = region.corner;
  const Point m0 = Centre(p[0], p[3]), m1 = Centre(p[1], p[2]);
  // Directions count modulo 16, so the mask handles wrap-around: orientation 1 against cross 15
  // gives 2, which is accepted as within two steps.
  const int off = (Orientation(Vector{m1.x - m0.x, m1.y - m0.y}) - cross.value) & 15;
  if (!(off <= 2 || off >= 14)) return false;
  const unsigned h1 = Cheb(p[0], p[3]), h2 = Cheb(p[1], p[2]);
  const unsigned longer = h1 >= h2 ? h1 : h2, shorter = h1 >= h2 ? h2 : h1;
  if (longer > 12 * a && longer > 3 * shorter) return false;
  Point x;
  // Side lines that meet within the span of corners 0 and 1 would make the region fold over
  // itself; a crossing farther out is harmless convergence.
  if (Geometry::CalcCrossPoint(lineA, lineB, x)) {
    Rectangle span;
    Geometry::CalcRectangle(LineSegment{p[0], p[1]}, span);
    return !Geometry::IsIncluding(span, x);
  }
  return true;
}

// Runs the cheap tests on the start point before any measuring, then checks the finished region:
// it must contain the start, and its centre must not fall in a region already searched for this
// direction.
bool StackCodeSearcher::Start(const GrayImage& image, unsigned a, const RectangleBorder& border,
                              const PtrPoint& start, Direction<4u> dir, unsigned b, Direction<4u> cross, unsigned c,
                              Region& region) const {
  status = 0;
  if (b >= 11) return false;
  const Point p = Coordinates(image, start.pixel);
  if (IsIncludedInSearchedRegions(*stackRegions, p, dir)) return false;
  const int k = c >= 6 ? (dir.value & 15) + 8 : cross.value;
  // For c of 6 or more the two additions of 8 cancel, so forward follows dir: dir 3 gives k = 11
  // and (11 + 8) & 15 = 3. Otherwise forward is opposite to cross.
  const Vector fwd = BarStepVector((k + 8) & 15);
  if (!Start(image, a, border, start, dir, b, cross, c, Vector{-fwd.x, -fwd.y}, fwd, region)) return false;
  if (!Geometry::IsIncluding(region, p)) return false;
  Point centre;
  Geometry::CalcCenterPoint(region, centre);
  if (IsIncludedInSearchedRegions(*stackRegions, centre, dir)) return false;
  RingStackIterator<Region> it = labelRegions->GetReverceIterator();
  while (!it.finished) {
    const Region& r = *it.current;
    Point rc;
    Geometry::CalcCenterPoint(r, rc);
    const int o = (dir.value - Orientation(Vector{r.corner[0].x - r.corner[3].x, r.corner[0].y - r.corner[3].y})) & 15;
    // Rejects the region if it holds the centre of a label region whose side from corner 3 to
    // corner 0 points within one sixteenth of a turn of dir.
    if (Geometry::IsIncluding(region, rc) && (o <= 1 || o == 15)) return false;
    it.Next();
  }
  return true;
}

}  // namespace DEC2DZarn
