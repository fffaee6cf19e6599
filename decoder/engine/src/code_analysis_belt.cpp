/*
 * Finds straight code edges by histogramming gradient directions along thin strips and inside
 * small rectangles of a 16-bit grey image. Belts are laid out from a point by
 * CreateFrontAndBackBelt; the bar searcher then walks one, samples a cross section at each
 * position and joins neighbouring hits into runs with a middle point and a length. Rectangle
 * probes instead feed a histogram that grows over a series of rectangles until it holds enough
 * edges to analyse. Both paths point the shared sampling object at their own histogram and spacing
 * before they sample. The gradient walks come in a scalar form and, with SSE2, a four-lane form.
 */
#include "engine/code_analysis_belt.h"

#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "core/geometry.h"
#include "engine/square_angle.h"

namespace DEC2DZarn {

// Builds a repeating cycle of four pointer steps that approximates one of 32 directions. The upper
// three bits of d pick a neighbour step a from the table, the lower two mix in the next neighbour
// b. With d = 2, a is 1 and b is 1 - stride, so the cycle goes right, up-right, right, up-right:
// four columns across and two rows up.
template <unsigned Bits>
void CyclePatternSegment<Bits>::Set(unsigned stride, const PtrPoint& first, unsigned d, unsigned length,
                                    unsigned m) {
  const std::int32_t s = static_cast<std::int32_t>(stride);
  // The ninth entry repeats the first, so that k + 1 stays valid for k = 7 without a wrap.
  const std::int32_t t[9] = {1, 1 - s, -s, -s - 1, -1, s - 1, s, s + 1, 1};
  const unsigned k = (d >> 2) & 7, f = d & 3;
  const std::int32_t a = t[k], b = t[k + 1];
  const std::int32_t cycle[4][4] = {{a, a, a, a}, {a, a, a, b}, {a, b, a, b}, {a, b, b, b}};
  if (m == 0) m = 1;
  start = first;
  multiple = m;
  // The division drops a remainder, so the walk does not pass length: 10 pixels at a multiple of 4
  // give 2 positions.
  count = length / m;
  for (unsigned j = 0; j < 4; ++j) {
    std::int32_t sum = 0;
    // Each stored step joins m unit steps and goes on in the cycle where the previous one stopped.
    // For m = 3 and the pattern a, a, a, b the four sums are 3a, 2a + b, 2a + b and 2a + b, which
    // keeps the ratio of 9a to 3b over twelve pixels.
    for (unsigned u = 0; u < m; ++u) sum += cycle[f][(j * m + u) & 3];
    steps[j] = sum;
  }
}

// Set is defined in this source file, so the explicit instantiation is what lets other translation
// units link against the 5-bit version.
template struct CyclePatternSegment<5u>;

namespace {

// Multiplies before dividing to keep the precision of the small angle vector. Integer division
// truncates toward zero, so opposite vectors give exactly mirrored results: 3 and -3 at
// crossLength 10 become 51 / 8 = 6 and -6.
Vector Scaled(const Vector& v, unsigned crossLength) {
  const int n = static_cast<int>(crossLength) + 7;
  return Vector{v.x * n / 8, v.y * n / 8};
}

}  // namespace

// Lays out two belts that leave the same point in opposite directions along dir and share one
// cross section. The geometry is worked out from p while the walks start at q, so both must name
// the same pixel. The outputs are written only after the last check, so a false return leaves
// front and back as they were.
bool CodeAnalysisBelt::CreateFrontAndBackBelt(const GrayImage& image, const Point& p, const PtrPoint& q,
                                              unsigned crossLength, const Direction<4u>& dir, unsigned alongStep,
                                              const Direction<4u>& crossDir, unsigned crossStep,
                                              const RectangleBorder& border, CodeAnalysisBelt& front,
                                              CodeAnalysisBelt& back) {
  const unsigned c = static_cast<unsigned>(crossDir.value) & 15u;
  const unsigned d = static_cast<unsigned>(dir.value) & 15u;
  // a and b reach from p to the two sides of the belt: adding 16 to a direction out of 32 turns it
  // by half a circle.
  const Vector a = Scaled(SquareAngle::CalcAngleVector(static_cast<int>(c), 5), crossLength);
  const Vector b = Scaled(SquareAngle::CalcAngleVector(static_cast<int>(c + 16), 5), crossLength);
  if (!Geometry::IsIncluding(border, LineSegment{{p.x + a.x, p.y + a.y}, {p.x + b.x, p.y + b.y}})) return false;
  const Vector u = SquareAngle::CalcAngleVector(static_cast<int>(d), 5);
  Line line;
  LineSegment{p, {p.x + u.x, p.y + u.y}}.CalcLine(line);
  LineSegment s1, s2;
  Line moved = line;
  // The border is cut at both side lines of the belt and not at its middle, because a slanted
  // border can end one side earlier than the other.
  moved.Move(a);
  if (!Geometry::CalcLineSegment(moved, border, s1)) return false;
  moved = line;
  moved.Move(b);
  if (!Geometry::CalcLineSegment(moved, border, s2)) return false;
  auto shift = [](LineSegment& s, const Vector& v) {
    s.start = Point{s.start.x + v.x, s.start.y + v.y};
    s.end = Point{s.end.x + v.x, s.end.y + v.y};
  };
  // Each clipped side is moved back by the opposite vector onto the middle line, so that the
  // distances from p can be compared.
  shift(s1, b);
  shift(s2, a);
  auto upward = [](LineSegment& s) {
    if (Compare(s.start, s.end) < 0) s = LineSegment{s.end, s.start};
  };
  // Both segments have to run the same way before the distances are taken, since the ends count as
  // the reach along d and the starts as the reach along d + 16.
  upward(s1);
  upward(s2);
  auto cheb = [&p](const Point& x) { return static_cast<unsigned>(Geometry::CalcChebyshevDistance(p, x)); };
  const unsigned f1 = cheb(s1.end), f2 = cheb(s2.end), b1 = cheb(s1.start), b2 = cheb(s2.start);
  // The shorter side limits each belt. A Chebyshev distance is also the number of unit steps,
  // because the two steps mixed in a cycle share an axis on which both advance by one pixel.
  const unsigned forward = f1 < f2 ? f1 : f2, backward = b1 < b2 ? b1 : b2;
  if (forward == 0 || backward == 0) return false;
  front.along.Set(image.stride, q, d, forward, alongStep);
  front.cross.Set(image.stride, q, c, crossLength, crossStep);
  back.along.Set(image.stride, q, d + 16, backward, alongStep);
  back.cross = front.cross;
  // The cross section begins at the b side and runs in direction c, so the searcher adds this
  // offset to each position on the middle line.
  front.offset = back.offset = b.y * static_cast<std::int32_t>(image.stride) + b.x;
  return true;
}

// The run stack keeps its points in the member array run, which CloseRun reads by index.
// candidates stays null until one of the Start overloads that take a list sets it, so those have
// to run before the ones that handle a single position.
DirectionBarSearcher::DirectionBarSearcher(GradientSampling& s)
    : sampling(&s), histogram{}, pointOffset(0), candidates(nullptr), direction{0}, tolerance(0),
      runStack(StackInterface<PtrPoint>::Over(run, kRunCapacity)), minRun(0), step(1), bridge(false),
      gapOpen(false), gap{}, gaps(0) {}

void DirectionBarSearcher::Push(const PtrPoint& p) const {
  // A run longer than the storage is closed and a new one begins.
  if (runStack.IsFull()) CloseRun();
  runStack.PushUnguarded(p);
}

void DirectionBarSearcher::CloseRun() const {
  const unsigned n = runStack.Count();
  // Bridged gaps count for the reported length and the middle point, but not for the minimum. A
  // hit, a gap and two hits give n = 4 and gaps = 1, so they pass a minRun of 3 and report the
  // third point with length 4. The test for n > 0 matters when minRun is 0.
  if (n - gaps >= minRun && n > 0) candidates->Push(PtrPointWithBarLength{run[n / 2], n});
  runStack.Clear();
  gapOpen = false;
  gaps = 0;
}

// Handles one position of a belt: it samples the cross section into a fresh histogram, then
// extends, bridges or closes the current run. The outcome is kept in the run state, and the return
// value is false for a hit as well as for a miss.
bool DirectionBarSearcher::Start(const GrayImage& image, const CyclePatternSegment<5u>& cross,
                                 const PtrPoint& at) const {
  histogram.Clear();
  sampling->histogram = &histogram;
  sampling->spacing = cross.multiple >> 1 > 1 ? cross.multiple >> 1 : 1;
  GradientWalk gradients(sampling->threshold, sampling->spacing, image.stride, histogram.bins);
  SampleCross(cross, image.stride, gradients, nullptr, nullptr);
  // The walk adds to the histogram's bins directly but keeps its own count and largest value, so
  // these must be handed over before the histogram is judged.
  gradients.AddCountsTo(histogram);
  if (histogram.IsDirectionBar(direction, tolerance)) {
    // A remembered miss joins the run only now that a hit follows it. A miss at the end of a run
    // is therefore not counted.
    if (gapOpen) {
      Push(gap);
      gapOpen = false;
      ++gaps;
    }
    Push(at);
  } else if (bridge && !gapOpen && runStack.Count() != 0 && runStack.Count() + 2 <= kRunCapacity) {
    gapOpen = true;
    gap = at;
  } else {
    CloseRun();
  }
  return false;
}

bool DirectionBarSearcher::Start(const GrayImage& image, const CodeAnalysisBelt& belt, Direction<4u> dir,
                                 unsigned tol, unsigned, unsigned least,
                                 StackInterface<PtrPointWithBarLength>& list, bool bridging) const {
  minRun = least;
  candidates = &list;
  direction = dir;
  tolerance = tol;
  bridge = bridging;
  runStack.Clear();
  gapOpen = false;
  gaps = 0;
  // The cross section is copied because its start is moved at each position, while the belt is
  // const.
  CyclePatternSegment<5u> cross = belt.cross;
  belt.Walk(image.stride, [&](std::uint16_t* p) {
    cross.start.pixel = p + belt.offset;
    return Start(image, cross, PtrPoint{p});
  });
  // A run that reaches the end of the belt has no miss after it to close it.
  CloseRun();
  return true;
}

// Handles one position of the band walk, without bridging: a miss closes the run at once. It
// relies on step, pointOffset, direction and tolerance as set by the overload that takes a border.
// The point stored is the middle of the cross section, not its start.
bool DirectionBarSearcher::Start(const GrayImage& image, const PtrLineSegment& cross) const {
  histogram.Clear();
  sampling->histogram = &histogram;
  sampling->spacing = step >> 1 > 1 ? step >> 1 : 1;
  GradientWalk gradients(sampling->threshold, sampling->spacing, image.stride, histogram.bins);
  SampleLineGradients(cross, static_cast<int>(step), image.stride, gradients);
  gradients.AddCountsTo(histogram);
  if (histogram.IsDirectionBar(direction, tolerance)) {
    Push(PtrPoint{cross.pixel + pointOffset});
  } else {
    CloseRun();
  }
  return false;
}

// Searches a band around the line through centre along dir, using cross sections that span the
// band from one side line to the other. It returns false when the band has no width direction or a
// side line does not fit in the border and the image.
bool DirectionBarSearcher::Start(const GrayImage& image, const RegionBorder& border, const Point& centre,
                                 const Direction<4u>& dir, unsigned tol, unsigned walkStep, unsigned least,
                                 StackInterface<PtrPointWithBarLength>& list) const {
  minRun = least;
  step = walkStep == 0 ? 1 : walkStep;
  Point m1, m2;
  Geometry::CalcCenterPoint(border.edge[0].start, border.edge[2].end, m1);
  Geometry::CalcCenterPoint(border.edge[0].end, border.edge[2].start, m2);
  const Vector v{m2.x - m1.x, m2.y - m1.y};
  const int length = Geometry::CalcChebyshevDistance(v);
  if (length == 0) return false;  // the two side middles coincide: no band
  // Scales v so that its larger component becomes 33, then halves it to 16. For v = (120, 30) this
  // gives w = (16, 4), and the cross section from -w to +w covers 33 pixels along its longer axis.
  const Vector w{((33 * v.x) / length) / 2, ((33 * v.y) / length) / 2};
  const Vector u = SquareAngle::CalcAngleVector(dir.value & 15, 5);
  Line l0;
  LineSegment{centre, {centre.x + u.x, centre.y + u.y}}.CalcLine(l0);
  Line l1 = l0, l2 = l0;
  l1.Move(Vector{-w.x, -w.y});
  l2.Move(w);
  const Rectangle inner{1, 1, static_cast<int>(image.width) - 2, static_cast<int>(image.height) - 2};
  LineSegment s1, s2;
  if (!Geometry::CalcLineSegment(l1, border, s1) || !Geometry::IsIncluding(inner, s1)) return false;
  if (!Geometry::CalcLineSegment(l2, border, s2) || !Geometry::IsIncluding(inner, s2)) return false;
  LineSegment walk = s1;
  // The shorter side line sets the length of the walk. If that is s2, it is moved by -2w onto the
  // other side, so the walk runs on the -w side in both cases and the cross section can point the
  // same way.
  if (Geometry::CalcChebyshevDistance(s1) >= Geometry::CalcChebyshevDistance(s2)) {
    walk = LineSegment{{s2.start.x - 2 * w.x, s2.start.y - 2 * w.y}, {s2.end.x - 2 * w.x, s2.end.y - 2 * w.y}};
  }
  PtrLineSegment along, cross;
  along.Set(image, walk);
  // Only the shape of this segment is used; its start pixel is replaced at each position of the
  // walk.
  cross.Set(image, LineSegment{{0, 0}, {2 * w.x, 2 * w.y}});
  pointOffset = w.y * static_cast<std::int32_t>(image.stride) + w.x;
  candidates = &list;
  direction = dir;
  tolerance = tol;
  bridge = false;
  runStack.Clear();
  gapOpen = false;
  gaps = 0;
  along.Walk(static_cast<int>(step), [&](std::uint16_t* p, std::int32_t) {
    cross.pixel = p;
    Start(image, cross);
  });
  // With a full list the last run is dropped instead of pushed, and the stack is emptied either
  // way.
  if (!candidates->IsFull()) CloseRun();
  runStack.Clear();
  return true;
}

namespace {

// The scalar walk of a probe rectangle.
void SampleProbePlain(const PtrRectangle& rect, std::ptrdiff_t stride, unsigned step, const GrayImage& image,
                      const GradientSampling& sampling) {
  const unsigned every = step >> 1 > 1 ? step >> 1 : 1;
  // Step 2 takes every row but every second column, and odd rows start one column later, which
  // makes a checkerboard: columns 0, 2, 4 and then 1, 3, 5.
  const std::ptrdiff_t rowStep = step == 2 ? 1 : (step == 4 ? 2 : static_cast<std::ptrdiff_t>(every));
  const std::ptrdiff_t colStep = step == 2 ? 2 : (step == 4 ? 2 : static_cast<std::ptrdiff_t>(every));
  const std::ptrdiff_t width = rect.topRight - rect.topLeft;
  const GradientSampling local = sampling;  // kept in registers over the walk
  for (std::ptrdiff_t row = 0; rect.topLeft + row * stride + width <= rect.bottomRight; row += rowStep) {
    const std::uint16_t* left = rect.topLeft + row * stride;
    const std::ptrdiff_t first = (step == 2 && (row & 1) != 0) ? 1 : 0;
    for (std::ptrdiff_t x = first; x <= width; x += colStep) local.Sample(image, left + x);
  }
}

#if defined(__SSE2__)
// OrientationClass in four 32-bit lanes (the same steps; SSE2 has no 32-bit minimum or maximum, so the
// larger and smaller component are picked by the flat mask).
inline __m128i OrientationClasses(__m128i gy, __m128i gx, __m128i ay, __m128i ax) {
  const __m128i flat = _mm_cmpgt_epi32(ay, ax);
  // Exclusive or with the masked difference swaps the two magnitudes only in lanes where ay is
  // larger.
  const __m128i swap = _mm_and_si128(_mm_xor_si128(ax, ay), flat);
  const __m128i big = _mm_xor_si128(ax, swap), small = _mm_xor_si128(ay, swap);
  const __m128i e = _mm_xor_si128(flat, _mm_srai_epi32(_mm_xor_si128(gy, gx), 31));
  const __m128i t = _mm_sub_epi32(_mm_xor_si128(small, e), e);
  const __m128i h1 = _mm_srai_epi32(big, 1), h2 = _mm_srai_epi32(big, 2);
  // A binary search places the signed ratio t / big among eight intervals: first the sign, then a
  // half, then a quarter. The masks are 0 or -1, so they are weighted by 4, 2 and 1 and added to
  // the base of 11, or 3 in flat lanes. gx = 100 with gy = 0 gives 11 - 2 - 1 = 8, gy = 100 with
  // gx = 0 gives 3 - 2 - 1 = 0, and gx = gy = 100 gives 11.
  const __m128i b0 = _mm_srai_epi32(t, 31);
  const __m128i acc1 = _mm_sub_epi32(_mm_xor_si128(h1, b0), b0);
  const __m128i b1 = _mm_cmpgt_epi32(acc1, t);
  const __m128i acc2 = _mm_add_epi32(acc1, _mm_sub_epi32(_mm_xor_si128(h2, b1), b1));
  const __m128i b2 = _mm_cmpgt_epi32(acc2, t);
  __m128i value = _mm_add_epi32(_mm_set1_epi32(11), _mm_and_si128(flat, _mm_set1_epi32(-8)));
  value = _mm_add_epi32(value, _mm_add_epi32(_mm_slli_epi32(b0, 2), _mm_add_epi32(_mm_add_epi32(b1, b1), b2)));
  return _mm_and_si128(value, _mm_set1_epi32(15));
}

// Steps 2 and 4 (one pixel wide samples every second column): four samples from eight pixels of a row and
// eight of the row below. Levels are moved by -32768 so the pair sums fit the signed multiply-add; the bias
// drops out of both differences, so the whole 16-bit range is exact in the 32-bit lanes (no level guard is
// needed). A block with a strong sample adds all four lanes to their bins, the weak ones as zero: no branch
// per sample.
void SampleProbeLanes(const PtrRectangle& rect, std::ptrdiff_t stride, unsigned step, const GrayImage& image,
                      const GradientSampling& sampling) {
  const std::ptrdiff_t rowStep = step == 2 ? 1 : 2;
  const std::ptrdiff_t width = rect.topRight - rect.topLeft;
  EdgeDirectionHistogram& h = *sampling.histogram;
  const __m128i bias = _mm_set1_epi16(static_cast<short>(0x8000));
  const __m128i sum = _mm_set1_epi16(1);
  const __m128i difference = _mm_set1_epi32(0x0001FFFF);  // -1 on the left pixel, +1 on the right
  // The lanes compare as signed numbers, so a larger threshold would turn negative and let weak
  // samples through.
  const std::uint32_t t = sampling.threshold > 0x7FFFFFFFu ? 0x7FFFFFFFu : sampling.threshold;
  const __m128i threshold = _mm_set1_epi32(static_cast<int>(t));
  alignas(16) std::uint32_t keys[4];
  __m128i largest = _mm_setzero_si128();
  __m128i counts = _mm_setzero_si128();
  for (std::ptrdiff_t row = 0; rect.topLeft + row * stride + width <= rect.bottomRight; row += rowStep) {
    const std::uint16_t* left = rect.topLeft + row * stride;
    std::ptrdiff_t x = (step == 2 && (row & 1) != 0) ? 1 : 0;
    // The four samples lie at x, x + 2, x + 4 and x + 6, so the last one must still be within
    // width. The load reaches x + 7, which is the right neighbour that the last sample needs
    // anyway.
    for (; x + 6 <= width; x += 8) {
      const __m128i top = _mm_xor_si128(_mm_loadu_si128(reinterpret_cast<const __m128i*>(left + x)), bias);
      const __m128i below =
          _mm_xor_si128(_mm_loadu_si128(reinterpret_cast<const __m128i*>(left + x + stride)), bias);
      const __m128i gy = _mm_sub_epi32(_mm_madd_epi16(top, sum), _mm_madd_epi16(below, sum));
      const __m128i gx = _mm_add_epi32(_mm_madd_epi16(top, difference), _mm_madd_epi16(below, difference));
      const __m128i sy = _mm_srai_epi32(gy, 31), sx = _mm_srai_epi32(gx, 31);
      const __m128i ay = _mm_sub_epi32(_mm_xor_si128(gy, sy), sy), ax = _mm_sub_epi32(_mm_xor_si128(gx, sx), sx);
      const __m128i magnitude = _mm_srli_epi32(_mm_add_epi32(ay, ax), 1);
      const __m128i strong = _mm_cmpgt_epi32(magnitude, threshold);
      const unsigned mask = static_cast<unsigned>(_mm_movemask_ps(_mm_castsi128_ps(strong)));
      if (mask == 0) continue;
      // Magnitudes are below 2^17: key = magnitude << 4 | class.
      const __m128i kept = _mm_and_si128(magnitude, strong);
      const __m128i more = _mm_cmpgt_epi32(kept, largest);
      largest = _mm_or_si128(_mm_and_si128(more, kept), _mm_andnot_si128(more, largest));
      _mm_store_si128(reinterpret_cast<__m128i*>(keys),
                      _mm_or_si128(_mm_slli_epi32(kept, 4), OrientationClasses(gy, gx, ay, ax)));
      // The bins are updated one after another because several lanes can fall into the same bin.
      h.bins[keys[0] & 15u] += keys[0] >> 4;
      h.bins[keys[1] & 15u] += keys[1] >> 4;
      h.bins[keys[2] & 15u] += keys[2] >> 4;
      h.bins[keys[3] & 15u] += keys[3] >> 4;
      counts = _mm_sub_epi32(counts, strong);  // strong lanes are all ones
    }
    const GradientSampling local = sampling;
    for (; x <= width; x += 2) local.Sample(image, left + x);
  }
  alignas(16) std::uint32_t most[4], lanes[4];
  _mm_store_si128(reinterpret_cast<__m128i*>(most), largest);
  _mm_store_si128(reinterpret_cast<__m128i*>(lanes), counts);
  // The lane results are merged rather than assigned, since the scalar samples at the row ends,
  // and an earlier pass over the same histogram, may already have counted there.
  for (const std::uint32_t m : most) h.largest = m > h.largest ? m : h.largest;
  const std::uint32_t count = lanes[0] + lanes[1] + lanes[2] + lanes[3];
  h.count += count;
  h.secondCount += count;
}

// A pixel and its right neighbour as one word (the left one low, as the multiply-add pairs them).
inline int PixelPair(const std::uint16_t* p) {
  std::uint32_t v;
  // A pixel address need not be a multiple of four, so the two pixels are copied instead of read
  // through a cast pointer.
  std::memcpy(&v, p, sizeof v);
  return static_cast<int>(v);
}

// One-pixel-wide samples four positions at a time: each position's pixel and its right neighbour are one
// 32-bit load, the row below another, so the multiply-add of the probe lanes gives the four gradients; the
// left pixels' words (levels moved by -32768, so signed word extremes order them) give the level extremes.
class SampleLanes {
 public:
  SampleLanes(const GradientWalk& walk, std::ptrdiff_t rowStride)
      : stride(rowStride),
        threshold(_mm_set1_epi32(static_cast<int>(walk.threshold > 0x7FFFFFFFu ? 0x7FFFFFFFu : walk.threshold))),
        bins(walk.bins) {}

  template <bool Levels>
  [[gnu::always_inline]] void Four(const std::uint16_t* q0, const std::uint16_t* q1, const std::uint16_t* q2,
                                   const std::uint16_t* q3) {
    const __m128i bias = _mm_set1_epi16(static_cast<short>(0x8000));
    const __m128i sum = _mm_set1_epi16(1);
    const __m128i difference = _mm_set1_epi32(0x0001FFFF);  // -1 on the left pixel, +1 on the right
    const __m128i top =
        _mm_xor_si128(_mm_set_epi32(PixelPair(q3), PixelPair(q2), PixelPair(q1), PixelPair(q0)), bias);
    const __m128i below = _mm_xor_si128(
        _mm_set_epi32(PixelPair(q3 + stride), PixelPair(q2 + stride), PixelPair(q1 + stride), PixelPair(q0 + stride)),
        bias);
    // The levels are taken before the early return below, because a round without a strong
    // gradient still counts for the extremes.
    if (Levels) {
      // Copying each left pixel over its right neighbour keeps the neighbours out of the extremes,
      // so they cover the sampled positions only, as in the scalar walk.
      const __m128i left = _mm_shufflehi_epi16(_mm_shufflelo_epi16(top, 0xA0), 0xA0);  // words 0, 0, 2, 2
      low = _mm_min_epi16(low, left);
      high = _mm_max_epi16(high, left);
    }
    const __m128i gy = _mm_sub_epi32(_mm_madd_epi16(top, sum), _mm_madd_epi16(below, sum));
    const __m128i gx = _mm_add_epi32(_mm_madd_epi16(top, difference), _mm_madd_epi16(below, difference));
    const __m128i sy = _mm_srai_epi32(gy, 31), sx = _mm_srai_epi32(gx, 31);
    const __m128i ay = _mm_sub_epi32(_mm_xor_si128(gy, sy), sy), ax = _mm_sub_epi32(_mm_xor_si128(gx, sx), sx);
    const __m128i magnitude = _mm_srli_epi32(_mm_add_epi32(ay, ax), 1);
    const __m128i strong = _mm_cmpgt_epi32(magnitude, threshold);
    if (_mm_movemask_ps(_mm_castsi128_ps(strong)) == 0) return;
    const __m128i kept = _mm_and_si128(magnitude, strong);
    const __m128i more = _mm_cmpgt_epi32(kept, largest);
    largest = _mm_or_si128(_mm_and_si128(more, kept), _mm_andnot_si128(more, largest));
    _mm_store_si128(reinterpret_cast<__m128i*>(keys),
                    _mm_or_si128(_mm_slli_epi32(kept, 4), OrientationClasses(gy, gx, ay, ax)));
    bins[keys[0] & 15u] += keys[0] >> 4;
    bins[keys[1] & 15u] += keys[1] >> 4;
    bins[keys[2] & 15u] += keys[2] >> 4;
    bins[keys[3] & 15u] += keys[3] >> 4;
    counts = _mm_sub_epi32(counts, strong);  // strong lanes are all ones
  }

  // The lanes' largest and count into walk; with lo and hi given the level extremes too.
  void Finish(GradientWalk& walk, unsigned* lo, unsigned* hi) {
    alignas(16) std::uint32_t most[4], lanes[4];
    _mm_store_si128(reinterpret_cast<__m128i*>(most), largest);
    _mm_store_si128(reinterpret_cast<__m128i*>(lanes), counts);
    for (const std::uint32_t m : most) walk.largest = m > walk.largest ? m : walk.largest;
    walk.count += lanes[0] + lanes[1] + lanes[2] + lanes[3];
    if (lo == nullptr) return;
    // Two folds are enough to reduce the eight words to one, as the two words of each 32-bit lane
    // are equal.
    low = _mm_min_epi16(low, _mm_srli_si128(low, 8));
    low = _mm_min_epi16(low, _mm_srli_si128(low, 4));
    high = _mm_max_epi16(high, _mm_srli_si128(high, 8));
    high = _mm_max_epi16(high, _mm_srli_si128(high, 4));
    const unsigned l = static_cast<unsigned>(_mm_cvtsi128_si32(low) & 0xFFFF) ^ 0x8000u;  // 0xFFFF: no round
    const unsigned h = static_cast<unsigned>(_mm_cvtsi128_si32(high) & 0xFFFF) ^ 0x8000u;  // 0: no round
    *lo = l < *lo ? l : *lo;
    *hi = h > *hi ? h : *hi;
  }

 private:
  std::ptrdiff_t stride;
  __m128i threshold;
  // Borrowed from the walk and written in each strong round, so Finish has only the count and the
  // extremes left to hand over.
  std::uint32_t* bins;
  alignas(16) std::uint32_t keys[4];
  __m128i largest = _mm_setzero_si128(), counts = _mm_setzero_si128();
  __m128i low = _mm_set1_epi16(0x7FFF), high = _mm_set1_epi16(static_cast<short>(0x8000));
};

// A cross section a cycle of four positions a round; the positions past the last whole cycle take the
// scalar sample.
template <bool Levels>
void SampleCrossLanes(const CyclePatternSegment<5u>& cross, std::ptrdiff_t stride, GradientWalk& walk, unsigned* lo,
                      unsigned* hi) {
  const std::int32_t s0 = cross.steps[0], s1 = cross.steps[1], s2 = cross.steps[2], s3 = cross.steps[3];
  SampleLanes lanes(walk, stride);
  const std::uint16_t* p = cross.start.pixel;
  unsigned i = 0;
  for (; i + 4 <= cross.count; i += 4) {
    const std::uint16_t* const q1 = p + s0;
    const std::uint16_t* const q2 = q1 + s1;
    const std::uint16_t* const q3 = q2 + s2;
    lanes.Four<Levels>(p, q1, q2, q3);
    p = q3 + s3;
  }
  lanes.Finish(walk, lo, hi);
  auto visit = [&](const std::uint16_t* q) {
    if (Levels) {
      const unsigned v = *q;
      *lo = v < *lo ? v : *lo;
      *hi = v > *hi ? v : *hi;
    }
    walk.Sample(q);
  };
  // A round ends at a cycle boundary, so the up to three remaining positions start again with the
  // first step. A count of 10 leaves p and p + s0.
  if (i < cross.count) visit(p);
  if (i + 1 < cross.count) visit(p + s0);
  if (i + 2 < cross.count) visit(p + s0 + s1);
}
#endif

}  // namespace

namespace {

unsigned ProbeSpacing(unsigned step) { return step >> 2 > 1 ? step >> 2 : 1; }

// The move of a probe rectangle's second pass onto the pixels its first pass's samples leave between
// them: the columns (step 2's checkerboard already takes every row), or the columns and the rows.
void ProbeShift(unsigned step, unsigned& dx, unsigned& dy) {
  // For step 4 the shift is one column and one row, from the even pixels to the odd ones. For step
  // 2 it is one column, which lands on the other colour of the checkerboard.
  dx = ProbeSpacing(step);
  dy = step == 2 ? 0 : dx;
}

}  // namespace

// Gives the margin that probing needs beyond its rectangle: the sample spacing plus the larger
// shift of the second pass. Step 4 gives 1 + 1 = 2, step 8 gives 2 + 2 = 4.
unsigned ProbeReach(unsigned step) {
  unsigned dx, dy;
  ProbeShift(step, dx, dy);
  return ProbeSpacing(step) + (dx > dy ? dx : dy);
}

void SampleProbeGradients(const GrayImage& image, const PtrRectangle& rect, unsigned step,
                          const GradientSampling& sampling, bool portable) {
  const std::ptrdiff_t stride = image.stride;
#if defined(__SSE2__)
  // The lanes pair each pixel with its direct right neighbour and the next row, so they fit only a
  // spacing of 1.
  if (!portable && (step == 2 || step == 4) && sampling.spacing == 1) {
    SampleProbeLanes(rect, stride, step, image, sampling);
    return;
  }
#else
  (void)portable;
#endif
  SampleProbePlain(rect, stride, step, image, sampling);
}

// Samples a list of positions that may lie anywhere in the image, four at a time where the walk's
// right neighbour is the next pixel, and the rest one by one.
void SamplePositions(const std::uint16_t* const* positions, unsigned n, unsigned stride, GradientWalk& walk,
                     bool portable) {
  unsigned i = 0;
#if defined(__SSE2__)
  if (!portable && walk.right == 1) {
    SampleLanes lanes(walk, stride);
    for (; i + 4 <= n; i += 4) lanes.Four<false>(positions[i], positions[i + 1], positions[i + 2], positions[i + 3]);
    lanes.Finish(walk, nullptr, nullptr);
  }
#else
  (void)portable;
  (void)stride;
#endif
  // The copy must be taken after Finish; an earlier one would lack the lane results and overwrite
  // them when it is written back.
  GradientWalk local = walk;  // in registers over the walk
  for (; i < n; ++i) local.Sample(positions[i]);
  walk = local;
}

// Samples one cross section into walk and, if lo is given, widens the level range in lo and hi.
// Both are read as well as written, so the caller has to set them first, and hi must be given
// whenever lo is.
void SampleCross(const CyclePatternSegment<5u>& cross, unsigned stride, GradientWalk& walk, unsigned* lo, unsigned* hi,
                 bool portable) {
#if defined(__SSE2__)
  if (!portable && walk.right == 1) {
    if (lo != nullptr) {
      SampleCrossLanes<true>(cross, stride, walk, lo, hi);
    } else {
      SampleCrossLanes<false>(cross, stride, walk, lo, hi);
    }
    return;
  }
#else
  (void)portable;
  (void)stride;
#endif
  GradientWalk local = walk;  // in registers over the walk
  if (lo != nullptr) {
    unsigned l = *lo, h = *hi;
    cross.VisitEach(cross.start.pixel, [&](const std::uint16_t* p) {
      const unsigned v = *p;
      l = v < l ? v : l;
      h = v > h ? v : h;
      local.Sample(p);
    });
    *lo = l;
    *hi = h;
  } else {
    cross.VisitEach(cross.start.pixel, [&](const std::uint16_t* p) { local.Sample(p); });
  }
  walk = local;
}

// Adds one probe rectangle to the running series and analyses the series once it holds 192 edges.
// Rectangles with 80, 70 and 60 edges reach 210, so the third call runs the analysis; the first
// two return false.
bool CodeDirectionAnalysis::Start(const GrayImage& image, const PtrRectangle& rect, unsigned step,
                                  StackInterface<CodeDirectionElement>& out) const {
  // The rectangle gets its own histogram, so it can be judged before it touches the series.
  EdgeDirectionHistogram h{};
  sampling->histogram = &h;
  sampling->spacing = ProbeSpacing(step);
  SampleProbeGradients(image, rect, step, *sampling);
  // The samples are narrower than the columns are apart: a perfectly sharp edge shows only where it
  // falls inside one, so a rectangle with strong edges but too few of them is sampled again between the
  // first samples, and its edges count about as a blurred edge's do.
  bool again = false;
  if (resampleSharp && h.secondCount < 24 && h.largest >= 2 * sampling->threshold) {
    again = true;
    unsigned dx, dy;
    ProbeShift(step, dx, dy);
    const std::ptrdiff_t move = static_cast<std::ptrdiff_t>(dx) + static_cast<std::ptrdiff_t>(dy) * image.stride;
    SampleProbeGradients(image, PtrRectangle{rect.topLeft + move, rect.topRight + move, rect.bottomRight + move}, step,
                         *sampling);
  }
  // A square without a single edge lies inside one element (wide bars held close) or on bare ground:
  // it shows no direction, and the series goes on past it.
  if (h.largest == 0 && overFlat) {
    pastFlat = pastFlat || histogram.secondCount != 0;
    return false;
  }
  if (h.secondCount < 24 || h.largest < 2 * sampling->threshold) {
    histogram.Clear();
    return false;
  }
  // A rectangle with enough edges of its own is analysed alone, without the directions of earlier
  // ones mixed in.
  if (h.secondCount >= 192) histogram.Clear();
  if (histogram.secondCount == 0) {
    pastFlat = false;
    seriesStart = rect.topLeft;
  }
  // An empty histogram marks the start of a series, so the series fields must be updated before
  // the counts are added below.
  series = histogram.secondCount == 0 ? 1 : series + 1;
  // lead is the rectangle with the most edges so far; on a tie the earlier one stays.
  if (series == 1 || h.secondCount > leadCount) {
    lead = rect.topLeft;
    leadCount = h.secondCount;
  }
  sharpSeries = (histogram.secondCount == 0 ? 0 : sharpSeries) + (again ? 1 : 0);
  for (int k = 0; k < 16; ++k) histogram.bins[k] += h.bins[k];
  if (h.largest > histogram.largest) histogram.largest = h.largest;
  histogram.count += h.count;
  histogram.secondCount += h.secondCount;
  if (histogram.secondCount < 192) return false;
  const bool r = histogram.Analyze(image, out);
  // Cleared whatever the analysis returned, so the next strong rectangle opens a new series. The
  // series fields keep their values until then and still describe the one just analysed.
  histogram.Clear();
  return r;
}

}  // namespace DEC2DZarn
