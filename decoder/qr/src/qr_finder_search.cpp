// The search for the other finders of a symbol from its first one, the symbol's far edges that
// bound that search, and the roles of the finders found.
#include <algorithm>
#include <cstdlib>

#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
#include <immintrin.h>
#define QR_EDGE_WIDE_LANES 1
#endif

#include "core/binary_heap.h"
#include "core/dec_math.h"
#include "core/geometry.h"
#include "qr/qr_finder.h"

namespace DEC2DZarn {

namespace {

Vector Sub(const Point& p, const Point& q) { return Vector{p.x - q.x, p.y - q.y}; }
std::int64_t Dot(const Vector& a, const Vector& b) {
  return static_cast<std::int64_t>(a.x) * b.x + static_cast<std::int64_t>(a.y) * b.y;
}
std::int64_t Cross(const Vector& a, const Vector& b) {
  return static_cast<std::int64_t>(a.x) * b.y - static_cast<std::int64_t>(a.y) * b.x;
}
Point Mid(const Point& p, const Point& q) {
  Point r;
  Geometry::CalcCenterPoint(p, q, r);
  return r;
}

// Corners P, C, A and B of the edge sweep per direction: the sweep leaves across side P-C.
const int kEdgeCorners[4][4] = {{0, 1, 2, 3}, {1, 2, 3, 0}, {3, 2, 1, 0}, {0, 3, 2, 1}};

// Sideways positions of the next-finder scan line, in sixths of the finder's side (3: the middle).
const int kSideways[NextQRFinderSearcher::kSteps] = {3, 2, 4, 1, 5, 0, 6, -1, 7, -2, 8, -3, 9, -4, 10};

struct ProductAndFinder {
  std::int64_t product;
  const QRFinderRegion* finder;
};

// Sorts the records by product, largest first.
void SortByProduct(ProductAndFinder* records, unsigned n) {
  BinaryHeap<ProductAndFinder> heap(records, n, [](const ProductAndFinder* a, const ProductAndFinder* b) {
    return a->product > b->product ? 1 : -1;
  });
  for (unsigned i = 0; i < n; ++i) heap.Push();
  while (heap.count > 0) heap.Pop();
}

#if defined(QR_EDGE_WIDE_LANES)
constexpr unsigned kWideSamples = 64;
static_assert(kWideSamples <= QRCodeEdgeSearcher::kMaxSamples, "the lanes read the sample store");

// The largest / least of sixteen signed 16-bit lanes.
__attribute__((target("avx2"), always_inline)) inline std::int32_t Largest(__m256i m) {
  m = _mm256_max_epi16(m, _mm256_permute2x128_si256(m, m, 1));
  m = _mm256_max_epi16(m, _mm256_shuffle_epi32(m, 0x4E));
  m = _mm256_max_epi16(m, _mm256_shuffle_epi32(m, 0xB1));
  m = _mm256_max_epi16(m, _mm256_srli_epi32(m, 16));
  return static_cast<std::int16_t>(_mm256_cvtsi256_si32(m));
}
__attribute__((target("avx2"), always_inline)) inline std::int32_t Least(__m256i m) {
  m = _mm256_min_epi16(m, _mm256_permute2x128_si256(m, m, 1));
  m = _mm256_min_epi16(m, _mm256_shuffle_epi32(m, 0x4E));
  m = _mm256_min_epi16(m, _mm256_shuffle_epi32(m, 0xB1));
  m = _mm256_min_epi16(m, _mm256_shufflelo_epi16(_mm256_shufflehi_epi16(m, 0xB1), 0xB1));
  return static_cast<std::int16_t>(_mm256_cvtsi256_si32(m));
}
// The sum of eight 32-bit lanes.
__attribute__((target("avx2"), always_inline)) inline std::uint32_t Total(__m256i m) {
  __m128i h = _mm_add_epi32(_mm256_castsi256_si128(m), _mm256_extracti128_si256(m, 1));
  h = _mm_add_epi32(h, _mm_shuffle_epi32(h, 0x4E));
  h = _mm_add_epi32(h, _mm_shuffle_epi32(h, 0xB1));
  return static_cast<std::uint32_t>(_mm_cvtsi128_si32(h));
}

// The least and greatest of n (1 ... 64) samples; lanes past n repeat the first. samples holds at
// least n rounded up to 16 entries.
__attribute__((target("avx2"))) void WideExtremes(const std::uint16_t* samples, unsigned n, std::uint32_t& lo,
                                                  std::uint32_t& hi) {
  const __m256i first = _mm256_set1_epi16(static_cast<short>(samples[0]));
  const __m256i index = _mm256_setr_epi16(0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15);
  __m256i least = first, most = first;
  for (unsigned i = 0; i < n; i += 16) {
    const __m256i read = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(samples + i));
    const __m256i inside = _mm256_cmpgt_epi16(_mm256_set1_epi16(static_cast<short>(n - i)), index);
    const __m256i v = _mm256_blendv_epi8(first, read, inside);
    least = _mm256_min_epu16(least, v);
    most = _mm256_max_epu16(most, v);
  }
  const __m128i l = _mm_min_epu16(_mm256_castsi256_si128(least), _mm256_extracti128_si256(least, 1));
  const __m128i m = _mm_max_epu16(_mm256_castsi256_si128(most), _mm256_extracti128_si256(most, 1));
  lo = static_cast<std::uint32_t>(_mm_cvtsi128_si32(_mm_minpos_epu16(l))) & 0xFFFFu;
  hi = 0xFFFFu - (static_cast<std::uint32_t>(_mm_cvtsi128_si32(_mm_minpos_epu16(_mm_xor_si128(m, _mm_set1_epi16(-1))))) & 0xFFFFu);
}

// The sweep contrast of n (2 ... 16 R) samples below 2^15 in 16-bit lanes, without buckets: each
// lane's distance to the nearest sample above it (every sample broadcast in turn), the largest
// distance, and the least sample having it (the first largest gap in ascending order); then the
// count and sum below the gap. Lanes past n repeat the first sample for the gaps and are masked
// out of the counts. samples holds at least 16 R entries.
template <int R>
__attribute__((target("avx2"))) std::int32_t WideContrast(const std::uint16_t* samples, unsigned n) {
  const __m256i first = _mm256_set1_epi16(static_cast<short>(samples[0]));
  const __m256i index = _mm256_setr_epi16(0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15);
  const __m256i one = _mm256_set1_epi16(1);
  __m256i v[R], inside[R], next[R], near[R];
  for (int r = 0; r < R; ++r) {
    const __m256i read = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(samples + 16 * r));
    inside[r] = _mm256_cmpgt_epi16(_mm256_set1_epi16(static_cast<short>(static_cast<int>(n) - 16 * r)), index);
    v[r] = _mm256_blendv_epi8(first, read, inside[r]);
    next[r] = _mm256_add_epi16(v[r], one);
    near[r] = _mm256_set1_epi16(-1);
  }
  // b - (v + 1) wraps for b <= v (the range is under 2^15) and is d - 1 for a sample d above: the
  // unsigned least is the nearest sample above, if any.
  unsigned j = 0;
  for (; j + 2 <= n; j += 2) {
    const __m256i b0 = _mm256_set1_epi16(static_cast<short>(samples[j]));
    const __m256i b1 = _mm256_set1_epi16(static_cast<short>(samples[j + 1]));
    for (int r = 0; r < R; ++r) {
      near[r] = _mm256_min_epu16(_mm256_min_epu16(_mm256_sub_epi16(b0, next[r]), _mm256_sub_epi16(b1, next[r])), near[r]);
    }
  }
  if (j < n) {
    const __m256i b = _mm256_set1_epi16(static_cast<short>(samples[j]));
    for (int r = 0; r < R; ++r) near[r] = _mm256_min_epu16(_mm256_sub_epi16(b, next[r]), near[r]);
  }
  // Gaps: positive with a sample above, 0 or below (signed) without.
  __m256i gaps[R];
  __m256i most = _mm256_set1_epi16(-32768);
  for (int r = 0; r < R; ++r) {
    gaps[r] = _mm256_add_epi16(near[r], one);
    most = _mm256_max_epi16(most, gaps[r]);
  }
  const std::int32_t gap = Largest(most);
  const __m256i wanted = _mm256_set1_epi16(static_cast<short>(gap)), none = _mm256_set1_epi16(0x7FFF);
  __m256i from = none;
  for (int r = 0; r < R; ++r) from = _mm256_min_epi16(from, _mm256_or_si256(v[r], _mm256_andnot_si256(_mm256_cmpeq_epi16(gaps[r], wanted), none)));
  const __m256i above = _mm256_set1_epi16(static_cast<short>(Least(from) + gap));
  std::uint32_t split = 0;
  __m256i lowSums = _mm256_setzero_si256(), sums = _mm256_setzero_si256();
  for (int r = 0; r < R; ++r) {
    const __m256i real = _mm256_and_si256(v[r], inside[r]);
    const __m256i below = _mm256_and_si256(_mm256_cmpgt_epi16(above, v[r]), inside[r]);
    split += static_cast<std::uint32_t>(__builtin_popcount(static_cast<unsigned>(_mm256_movemask_epi8(below)))) / 2;
    sums = _mm256_add_epi32(sums, _mm256_madd_epi16(real, one));
    lowSums = _mm256_add_epi32(lowSums, _mm256_madd_epi16(_mm256_and_si256(real, below), one));
  }
  const std::uint32_t sum = Total(sums), low = Total(lowSums);
  const std::int64_t high = static_cast<std::int64_t>(sum) - low;
  return static_cast<std::int32_t>(high / (n - split) - static_cast<std::int64_t>(low) / split);
}
#endif

}  // namespace

std::int32_t QRCodeEdgeSearcher::Contrast(const std::uint16_t* samples, unsigned n) const {
  if (n < 2 || n > kMaxSamples) return 0;
  std::uint32_t lo = samples[0], hi = samples[0];
  for (unsigned i = 1; i < n; ++i) {
    if (samples[i] < lo) lo = samples[i];
    if (samples[i] > hi) hi = samples[i];
  }
  return Contrast(samples, n, lo, hi);
}

std::int32_t QRCodeEdgeSearcher::Contrast(const std::uint16_t* samples, unsigned n, std::uint32_t lo,
                                          std::uint32_t hi) const {
  if (n < 2 || n > kMaxSamples || lo >= hi) return 0;
  // The lanes read past the samples, so they are taken into the searcher's own store first.
  std::copy(samples, samples + n, samples_);
  return SampledContrast(n, lo, hi, !portableContrast && HostHasWideLanes());
}

void QRCodeEdgeSearcher::Extremes(const std::uint16_t* samples, unsigned n, std::uint32_t& lo, std::uint32_t& hi) const {
  lo = 0xFFFF;
  hi = 0;
  if (n == 0 || n > kMaxSamples) return;
  // The lanes read past the samples, so they are taken into the searcher's own store first.
  std::copy(samples, samples + n, samples_);
#if defined(QR_EDGE_WIDE_LANES)
  if (!portableContrast && HostHasWideLanes() && n <= kWideSamples) {
    WideExtremes(samples_, n, lo, hi);
    return;
  }
#endif
  for (unsigned i = 0; i < n; ++i) {
    lo = samples_[i] < lo ? samples_[i] : lo;
    hi = samples_[i] > hi ? samples_[i] : hi;
  }
}

std::int32_t QRCodeEdgeSearcher::SampledContrast(unsigned n, std::uint32_t lo, std::uint32_t hi, bool wide) const {
  const std::uint16_t* const samples = samples_;
#if defined(QR_EDGE_WIDE_LANES)
  if (wide && n <= kWideSamples && hi < 0x8000) {
    switch ((n + 15) >> 4) {
      case 1: return WideContrast<1>(samples, n);
      case 2: return WideContrast<2>(samples, n);
      case 3: return WideContrast<3>(samples, n);
      default: return WideContrast<4>(samples, n);
    }
  }
#else
  (void)wide;
#endif
  // The largest gap between neighbouring sorted values is at least range / (n - 1), the mean gap.
  // n buckets narrower than that hold no gap that large inside them, so the first largest gap is
  // the first largest between one bucket's highest value and the next filled bucket's lowest; no
  // sort is needed. A value's bucket is ((v - lo) * m) >> 16 with m = ceil((n - 1) * 2^16 / range):
  // the product stays under (n - 1 + 1) * 2^16, inside 32 bits.
  const std::uint32_t range = hi - lo;
  const std::uint32_t m = (((n - 1) << 16) + range - 1) / range;
  // Branch-free throughout (the samples' order is the image's, so tests on them would be guessed
  // wrong about half the time): an empty bucket keeps a low above its high.
  std::uint16_t* const lows = bucketLow_;
  std::uint16_t* const highs = bucketHigh_;
  std::fill(lows, lows + n, std::uint16_t{0xFFFF});
  std::fill(highs, highs + n, std::uint16_t{0});
  std::uint32_t sum = 0;
  for (unsigned i = 0; i < n; ++i) {
    const std::uint32_t v = samples[i];
    const std::uint32_t k = ((v - lo) * m) >> 16;
    sum += v;
    lows[k] = static_cast<std::uint16_t>(std::min<std::uint32_t>(lows[k], v));
    highs[k] = static_cast<std::uint16_t>(std::max<std::uint32_t>(highs[k], v));
  }
  // The first bucket holds lo and opens no gap, so a gap is measured from there on. What lies
  // below the gap is what lies below the low of the bucket after it: counted in a second pass
  // rather than per bucket, which costs the bucket pass a count and a sum per sample.
  std::int32_t gap = 0;
  std::uint32_t previous = lo, above = lo;
  for (unsigned k = 0; k < n; ++k) {
    const std::uint32_t l = lows[k], h = highs[k];
    const bool filled = l <= h;
    const std::int32_t g = static_cast<std::int32_t>(l) - static_cast<std::int32_t>(previous);
    const bool wider = filled && g > gap;
    gap = wider ? g : gap;
    above = wider ? l : above;
    previous = filled ? h : previous;
  }
  std::uint32_t split = 0, low = 0;
  for (unsigned i = 0; i < n; ++i) {
    const std::uint32_t v = samples[i];
    const std::uint32_t below = v < above ? 1u : 0u;
    split += below;
    low += v & (0u - below);
  }
  const std::int64_t high = static_cast<std::int64_t>(sum) - low;
  return static_cast<std::int32_t>(high / (n - split) - static_cast<std::int64_t>(low) / split);
}

bool QRCodeEdgeSearcher::Start(const GrayImage& image, const Region& finder, Direction d, Line& edge) const {
  const Point& p = finder.corner[kEdgeCorners[d][0]];
  const Point& c = finder.corner[kEdgeCorners[d][1]];
  const Point& a = finder.corner[kEdgeCorners[d][2]];
  const Point& b = finder.corner[kEdgeCorners[d][3]];
  const Vector z{(6 * p.x + c.x) / 7 - b.x, (6 * p.y + c.y) / 7 - b.y};
  // A sweep of less than a pixel per twelve steps would not leave the image in bounded time.
  if (Geometry::CalcChebyshevDistance(z) < 256) return false;
  const Point s0 = Mid(b, p);
  Point e0 = Mid(a, c);
  e0 = Point{e0.x + (e0.x - s0.x), e0.y + (e0.y - s0.y)};
  const std::int32_t f = Geometry::CalcChebyshevDistance(s0, e0);
  const Vector x{(e0.x - s0.x) / 6, (e0.y - s0.y) / 6};
  const LineSegment base{Point{(s0.x - x.x) / 256, (s0.y - x.y) / 256}, Point{(e0.x + x.x) / 256, (e0.y + x.y) / 256}};
  if (base.start == base.end) return false;
  const int step = f / 3072 > 1 ? f / 3072 : 1;
  const std::int32_t right = static_cast<std::int32_t>(image.width) - 2, bottom = static_cast<std::int32_t>(image.height) - 2;
  auto inside = [&](const Point& q) { return q.x >= 1 && q.y >= 1 && q.x <= right && q.y <= bottom; };
  std::int32_t reference = 0;
  int low = 0;
  // Every sweep segment is the base moved whole pixels, and a walk's steps depend on the segment's
  // vector only: the base's pixel offsets from its start, taken once as PtrLineSegment::Walk would
  // step (in offsets, as the base may lie off the image), serve every position.
  unsigned count = 0;
  bool full = false;
  const bool wide = !portableContrast && HostHasWideLanes();
  {
    PtrLineSegment walk;
    walk.Set(image, LineSegment{Point{0, 0}, Point{base.end.x - base.start.x, base.end.y - base.start.y}});
    std::int32_t offset = 0, position = 0, threshold = walk.sideInterval / 2;
    for (;;) {
      if (count >= kMaxSamples) {
        full = true;
        break;
      }
      offsets_[count++] = offset;
      offset += step * walk.mainStep;
      position += step * walk.mainAdvance;
      if (threshold < position) {
        offset += walk.sideStep;
        for (;;) {
          threshold += walk.sideInterval;
          position += walk.sideAdvance;
          if (!(threshold < position)) break;
          offset += walk.sideStep;
        }
      }
      if (position > walk.squaredLength) break;
    }
  }
  LineSegment s = base;
  for (std::int64_t n = 16;; ++n) {
    const Vector o{static_cast<std::int32_t>(n * z.x / 3072), static_cast<std::int32_t>(n * z.y / 3072)};
    s = LineSegment{Point{base.start.x + o.x, base.start.y + o.y}, Point{base.end.x + o.x, base.end.y + o.y}};
    if (!inside(s.start) || !inside(s.end)) break;
    if (full) return false;
    const std::uint16_t* const origin = image.At(s.start.x, s.start.y);
    std::uint32_t darkest = 0xFFFF, lightest = 0;
#if defined(QR_EDGE_WIDE_LANES)
    if (wide && count <= kWideSamples) {
      // The extremes from the lanes, the samples only gathered here.
      for (unsigned i = 0; i < count; ++i) samples_[i] = origin[offsets_[i]];
      WideExtremes(samples_, count, darkest, lightest);
    } else
#endif
    {
      for (unsigned i = 0; i < count; ++i) {
        const std::uint16_t v = origin[offsets_[i]];
        samples_[i] = v;
        darkest = v < darkest ? v : darkest;
        lightest = v > lightest ? v : lightest;
      }
    }
    // The contrast, a difference of two means of the samples, is at most their range: a range
    // under a third of the reference is a low position whatever the contrast.
    const bool surelyLow = count > 0 && 3 * static_cast<std::int32_t>(lightest - darkest) < reference;
    const std::int32_t contrast = surelyLow || count < 2 || darkest >= lightest ? 0 : SampledContrast(count, darkest, lightest, wide);
    if (surelyLow || 3 * contrast < reference) {
      if (++low >= 5) break;  // the symbol's contrast is gone: its quiet zone
      continue;
    }
    low = 0;
    if (reference == 0 || (9 * reference < 10 * contrast && 9 * contrast < 10 * reference)) reference = contrast;
  }
  Geometry::CalcLine(s.start, s.end, edge);
  return true;
}

bool QRCodeEdgeSearcher::Start(const GrayImage& image, const Region& finder, Line& side1, Line& side2) const {
  return Start(image, finder, kDirection1, side1) && Start(image, finder, kDirection2, side2);
}

void NextQRFinderSearcher::Initialize(const QRFinderRegion& finder, Direction d) {
  for (int i = 0; i < 4; ++i) {
    corner_[i] = finder.region.corner[(d + i) & 3];
    sideMidpoint_[i] = finder.sideMidpoint[(d + i) & 3];
  }
  measure_ = finder.measure;
  step = 0;
  active = true;
}

bool NextQRFinderSearcher::Start(const GrayImage& image, bool light, const Line& bound, unsigned stepLimit,
                                 QRFinderRegion& found) {
  Line far = bound;
  far.Shift(8);
  while (active && step < kSteps && stepLimit < kSteps && step <= stepLimit) {
    const int g = kSideways[step];
    Point a = Mid(corner_[3], corner_[2]), b = Mid(corner_[0], corner_[1]), c, d;
    Geometry::CalcDividingPoint(g, corner_[3], 6 - g, corner_[2], c);
    Geometry::CalcDividingPoint(g, corner_[0], 6 - g, corner_[1], d);
    const Vector shift{((c.x + d.x) - (a.x + b.x)) / 2, ((c.y + d.y) - (a.y + b.y)) / 2};
    a = Point{a.x + shift.x, a.y + shift.y};
    b = Point{b.x + shift.x, b.y + shift.y};
    // From six modules beyond the finder's front side to the symbol's far edge.
    const Vector u = Sub(b, a);
    a = Point{a.x + 2 * u.x, a.y + 2 * u.y};
    b = Point{b.x + 2 * u.x, b.y + 2 * u.y};
    Line scan;
    Point end;
    bool light2 = false;
    if (!(a == b)) {
      Geometry::CalcLine(a, b, scan);
      if (Geometry::CalcCrossPoint(scan, far, end)) {
        const LineSegment s{Point{(a.x + 128) / 256, (a.y + 128) / 256}, Point{(end.x + 128) / 256, (end.y + 128) / 256}};
        if (searcher_->Start(image, s, !light, light, found, light2)) {
          active = false;
          return true;
        }
      }
    }
    ++step;
  }
  return false;
}

bool QRFinderSearcher::Start(const GrayImage& image, const QRFinderRegion& first, bool light,
                             StackInterface<QRFinderRegion>& out) const {
  Line edge1, edge2, edge3{0, 1, 0};
  if (!edge_.Start(image, first.region, edge1, edge2)) return false;
  NextQRFinderSearcher searchers[3] = {NextQRFinderSearcher(*this), NextQRFinderSearcher(*this),
                                       NextQRFinderSearcher(*this)};
  searchers[0].Initialize(first, NextQRFinderSearcher::kDirection1);
  searchers[1].Initialize(first, NextQRFinderSearcher::kDirection2);
  QRFinderRegion* slot = out.PushSlot();
  if (slot == nullptr) return true;
  for (unsigned pass = 0; pass < NextQRFinderSearcher::kSteps; ++pass) {
    for (int k = 0; k < 2; ++k) {
      if (!searchers[k].Start(image, light, k == 0 ? edge1 : edge2, pass, *slot)) continue;
      if (out.Count() == 3) return true;
      // The third finder lies across the new one's side that faces along the symbol's other edge.
      const QRCodeEdgeSearcher::Direction d = k == 0 ? QRCodeEdgeSearcher::kDirection0 : QRCodeEdgeSearcher::kDirection2;
      if (!edge_.Start(image, slot->region, d, edge3)) return false;
      searchers[2].Initialize(*slot, k == 0 ? NextQRFinderSearcher::kDirection0 : NextQRFinderSearcher::kDirection2);
      slot = out.PushSlot();
      if (slot == nullptr) return true;
    }
    if (searchers[2].Start(image, light, edge3, pass, *slot) && out.Count() == 3) return true;
  }
  out.Pop();  // the reserved slot stays empty
  return true;
}

bool QRFinderSearcher::Start(const GrayImage& image, const Region& candidate, bool darkAllowed, bool lightAllowed,
                             StackInterface<QRFinderRegion>& out, bool& light) const {
  out.Clear();
  Point p, q;
  Geometry::CalcCenterPoint(candidate.corner[0], candidate.corner[3], p);
  Geometry::CalcCenterPoint(candidate.corner[1], candidate.corner[2], q);
  const Vector v = Sub(q, p);
  QRFinderRegion first;
  if (!Start(image, LineSegment{Point{p.x - v.x, p.y - v.y}, Point{q.x + v.x, q.y + v.y}}, darkAllowed, lightAllowed,
             first, light)) {
    return false;
  }
  RotateToBottomRightCornerAngle(image, first);
  if (!out.Push(first) || !Start(image, first, light, out)) return false;
  if (out.Count() == 2) RotateToBottomRightCornerAngle(image, out[1]);
  return true;
}

bool QRFinderSearcher::CalcFinderPosition(const StackInterface<QRFinderRegion>& f, StackInterface<QRFinderGroup>& groups) {
  groups.Clear();
  const unsigned n = f.Count();
  if (n == 0 || n > 3) return false;
  QRFinderGroup* g = groups.PushSlot();
  if (g == nullptr) return false;
  g->topRight = g->bottomLeft = nullptr;
  if (n == 1) {
    g->finder[0] = f[0];
    g->topLeft = &g->finder[0];
    return true;
  }
  if (n == 2) {
    const QRFinderRegion& f1 = f[0];
    const QRFinderRegion& f2 = f[1];
    const Vector v = Sub(f1.centre, f2.centre);
    int edge = 0;
    std::int64_t best = 0;
    for (int i = 0; i < 4; ++i) {
      const std::int64_t d = Dot(v, Sub(f1.region.corner[i], f1.region.corner[(i + 1) & 3]));
      if (i == 0 || d > best) {
        best = d;
        edge = i;
      }
    }
    if (edge >= 2) {
      groups.Clear();
      return false;
    }
    const QRFinderRegion& p = edge == 1 ? f2 : f1;
    const QRFinderRegion& q = edge == 1 ? f1 : f2;
    g->finder[0] = p;
    g->finder[1] = q;
    g->topLeft = &g->finder[0];
    g->topRight = &g->finder[1];
    const Vector pq = Sub(q.centre, p.centre);
    g->finder[0].NormalizeAngle(pq);
    g->finder[1].NormalizeAngle(pq);
    QRFinderGroup* h = groups.PushSlot();
    if (h == nullptr) return true;
    h->topRight = nullptr;
    h->finder[0] = q;
    h->finder[1] = p;
    h->topLeft = &h->finder[0];
    h->bottomLeft = &h->finder[1];
    const Vector side = Sub(h->finder[1].region.corner[2], h->finder[1].region.corner[1]);
    h->finder[0].NormalizeAngle(side);
    h->finder[1].NormalizeAngle(side);
    return true;
  }
  // Three: the top-left finder sees the other two nearest a right angle.
  ProductAndFinder records[3];
  for (unsigned i = 0; i < 3; ++i) {
    const QRFinderRegion& x = f[i];
    records[i] = ProductAndFinder{Dot(Sub(f[(i + 1) % 3].centre, x.centre), Sub(f[(i + 2) % 3].centre, x.centre)), &x};
  }
  SortByProduct(records, 3);
  const QRFinderRegion& tl = *records[2].finder;
  const QRFinderRegion& a = *records[0].finder;
  const QRFinderRegion& b = *records[1].finder;
  // Top-left, top-right, bottom-left turn clockwise on the image (y down).
  const std::int64_t x = Cross(Sub(b.centre, a.centre), Sub(tl.centre, a.centre));
  ProductAndFinder roles[2] = {{-x, &a}, {x, &b}};
  SortByProduct(roles, 2);
  g->finder[0] = tl;
  g->finder[1] = *roles[1].finder;
  g->finder[2] = *roles[0].finder;
  g->topLeft = &g->finder[0];
  g->topRight = &g->finder[1];
  g->bottomLeft = &g->finder[2];
  const Vector right = Sub(g->topRight->centre, g->topLeft->centre);
  for (QRFinderRegion& r : g->finder) r.NormalizeAngle(right);
  return true;
}

}  // namespace DEC2DZarn
