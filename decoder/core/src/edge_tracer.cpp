#include "core/edge_tracer.h"

#include <algorithm>
#include <cstring>

#include "core/pixel_walk.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace DEC2DZarn {

namespace {

// Whether v / s is odd; without a division for the search steps 1 and 2.
bool IsOddMultiple(int v, int s) {
  if (v >= 0 && s == 1) return (v & 1) != 0;
  if (v >= 0 && s == 2) return (v & 2) != 0;
  return ((v / s) & 1) != 0;
}

}  // namespace

unsigned ThresholdCalculator::Pick(const GrayImage& image, const std::uint16_t* p, PickType type) {
  switch (type) {
    case kWeightedMean: return PickAs<kWeightedMean>(image, p);
    case kBlackBold: return PickAs<kBlackBold>(image, p);
    default: return PickAs<kNoiseReduction>(image, p);
  }
}

namespace {

#if defined(__SSE2__)
inline __m128i NoiseReductionOf(__m128i a, __m128i b, __m128i c, __m128i e, __m128i f);

// Noise-reduction picks of eight points in 16-bit lanes: the same pixels as the one-at-a-time
// picks read, no more. Unsigned order by flipping the top bit (SSE2 compares signed words only).
inline __m128i NoiseReductionLanes(const std::uint16_t* const p[8], std::ptrdiff_t r) {
#define DEC2D_LANES(o) \
  _mm_set_epi16(static_cast<short>(p[7][o]), static_cast<short>(p[6][o]), static_cast<short>(p[5][o]), \
                static_cast<short>(p[4][o]), static_cast<short>(p[3][o]), static_cast<short>(p[2][o]), \
                static_cast<short>(p[1][o]), static_cast<short>(p[0][o]))
  return NoiseReductionOf(DEC2D_LANES(-r), DEC2D_LANES(-1), DEC2D_LANES(0), DEC2D_LANES(1), DEC2D_LANES(r));
#undef DEC2D_LANES
}

// The noise-reduction pick of each lane from its centre c and its four neighbours a, b, e and f.
inline __m128i NoiseReductionOf(__m128i a, __m128i b, __m128i c, __m128i e, __m128i f) {
  const __m128i top = _mm_set1_epi16(static_cast<short>(0x8000));
  const __m128i as = _mm_xor_si128(a, top), bs = _mm_xor_si128(b, top), cs = _mm_xor_si128(c, top);
  const __m128i es = _mm_xor_si128(e, top), fs = _mm_xor_si128(f, top);
  const __m128i low = _mm_min_epi16(_mm_min_epi16(as, bs), _mm_min_epi16(es, fs));
  const __m128i high = _mm_max_epi16(_mm_max_epi16(as, bs), _mm_max_epi16(es, fs));
  const __m128i extreme = _mm_or_si128(_mm_cmplt_epi16(cs, low), _mm_cmpgt_epi16(cs, high));
  // (a + b + e + f) >> 2 in 16 bits: the quarters' sum plus the carried sum of the two low bits.
  const __m128i three = _mm_set1_epi16(3);
  const __m128i quarters = _mm_add_epi16(_mm_add_epi16(_mm_srli_epi16(a, 2), _mm_srli_epi16(b, 2)),
                                         _mm_add_epi16(_mm_srli_epi16(e, 2), _mm_srli_epi16(f, 2)));
  const __m128i rests = _mm_add_epi16(_mm_add_epi16(_mm_and_si128(a, three), _mm_and_si128(b, three)),
                                      _mm_add_epi16(_mm_and_si128(e, three), _mm_and_si128(f, three)));
  const __m128i mean = _mm_add_epi16(quarters, _mm_srli_epi16(rests, 2));
  return _mm_or_si128(_mm_and_si128(extreme, mean), _mm_andnot_si128(extreme, c));
}

// PairCode of each 16-bit lane (the low four lanes used), as 32-bit codes.
inline __m128i PairCodeLanes(__m128i e, __m128i c, __m128i d) {
  const __m128i top = _mm_set1_epi16(static_cast<short>(0x8000));
  const __m128i h = _mm_or_si128(_mm_subs_epu16(e, c), _mm_subs_epu16(c, e));
  const __m128i v = _mm_or_si128(_mm_subs_epu16(e, d), _mm_subs_epu16(d, e));
  const __m128i vertical = _mm_cmplt_epi16(_mm_xor_si128(h, top), _mm_xor_si128(v, top));
  const __m128i strength = _mm_or_si128(_mm_and_si128(vertical, v), _mm_andnot_si128(vertical, h));
  const __m128i partner = _mm_or_si128(_mm_and_si128(vertical, d), _mm_andnot_si128(vertical, c));
  const __m128i byte = _mm_set1_epi16(255);
  const __m128i w = _mm_and_si128(_mm_srli_epi16(strength, 2), byte);
  // (e + partner) >> 3 without the 17th bit: halves plus the carry of both odd.
  const __m128i half = _mm_add_epi16(_mm_add_epi16(_mm_srli_epi16(e, 1), _mm_srli_epi16(partner, 1)),
                                     _mm_and_si128(_mm_and_si128(e, partner), _mm_set1_epi16(1)));
  const __m128i m = _mm_and_si128(_mm_srli_epi16(half, 2), byte);
  const __m128i strong = _mm_cmpgt_epi16(_mm_xor_si128(strength, top), _mm_set1_epi16(static_cast<short>(63 ^ 0x8000)));
  const __m128i code = _mm_and_si128(_mm_or_si128(_mm_slli_epi16(w, 8), m), strong);
  return _mm_unpacklo_epi16(code, _mm_and_si128(strong, _mm_set1_epi16(1)));
}

inline __m128i Load4(const std::uint16_t* p) { return _mm_loadl_epi64(reinterpret_cast<const __m128i*>(p)); }
inline __m128i Load8(const std::uint16_t* p) { return _mm_loadu_si128(reinterpret_cast<const __m128i*>(p)); }

// Lanes 0, 2, 4 and 6 of v in lanes 0 to 3, lanes 1, 3, 5 and 7 in lanes 4 to 7.
inline __m128i SplitLanes(__m128i v) {
  v = _mm_shufflehi_epi16(_mm_shufflelo_epi16(v, _MM_SHUFFLE(3, 1, 2, 0)), _MM_SHUFFLE(3, 1, 2, 0));
  return _mm_shuffle_epi32(v, _MM_SHUFFLE(3, 1, 2, 0));
}

// Four rows of four lanes (the low halves) turned: columns 0 and 2 of the rows in even, 1 and 3 in odd.
inline void TurnRows(__m128i r0, __m128i r1, __m128i r2, __m128i r3, __m128i& even, __m128i& odd) {
  const __m128i a = _mm_unpacklo_epi16(r0, r1), b = _mm_unpacklo_epi16(r2, r3);
  const __m128i low = _mm_unpacklo_epi32(a, b), high = _mm_unpackhi_epi32(a, b);
  even = _mm_unpacklo_epi64(low, high);
  odd = _mm_unpackhi_epi64(low, high);
}

// The picks of a line at step 1 (on points in lanes 0 to 3, their partners in 4 to 7) from whole
// rows instead of one word at a time: a point and its partner lie two pixels apart, so the rows'
// lanes hold them and their neighbours in turn. Every load lies within the box the single picks
// read (the last on point's included).
template <bool kVerticalLine>
__m128i NoiseReductionStepOnePicks(const std::uint16_t* q, std::ptrdiff_t r) {
  __m128i a, b, c, e, f, unused;
  if (kVerticalLine) {
    // Rows of four from the points' column: lanes 0 and 2 the point's column and its partner's.
    const __m128i above = Load4(q - r), row1 = Load4(q + r), row3 = Load4(q + 3 * r), row5 = Load4(q + 5 * r);
    TurnRows(Load4(q), Load4(q + 2 * r), Load4(q + 4 * r), Load4(q + 6 * r), c, e);
    TurnRows(above, row1, row3, row5, a, unused);
    TurnRows(row1, row3, row5, Load4(q + 7 * r), f, unused);
    TurnRows(Load4(q - 1), Load4(q + 2 * r - 1), Load4(q + 4 * r - 1), Load4(q + 6 * r - 1), b, unused);
  } else {
    // Rows of eight from the first point: the even lanes the points, the odd ones between them.
    const __m128i on = SplitLanes(Load8(q)), off = SplitLanes(Load8(q + 2 * r)), middle = SplitLanes(Load8(q + r));
    c = _mm_unpacklo_epi64(on, off);
    e = _mm_unpackhi_epi64(on, off);
    a = _mm_unpacklo_epi64(SplitLanes(Load8(q - r)), middle);
    f = _mm_unpacklo_epi64(middle, SplitLanes(Load8(q + 3 * r)));
    // The left neighbours are the right ones one lane on, the first of each row read alone.
    b = _mm_insert_epi16(_mm_insert_epi16(_mm_slli_epi64(e, 16), q[-1], 0), q[2 * r - 1], 4);
  }
  return NoiseReductionOf(a, b, c, e, f);
}

// The noise-reduction line in lanes: on points and off points in one vector, the last on point alone.
template <bool kVerticalLine>
void NoiseReductionLineLanes(const GrayImage& image, const std::uint16_t* q, int s, std::uint32_t out[4]) {
  const std::ptrdiff_t r = static_cast<std::ptrdiff_t>(image.stride);
  const std::ptrdiff_t twoS = 2 * static_cast<std::ptrdiff_t>(s);
  const std::ptrdiff_t gap = kVerticalLine ? twoS * r : twoS;
  const std::ptrdiff_t side = kVerticalLine ? twoS : twoS * r;
  __m128i picks;
  if (s == 1) {
    picks = NoiseReductionStepOnePicks<kVerticalLine>(q, r);
  } else {
    const std::uint16_t* const p[8] = {q, q + gap, q + 2 * gap, q + 3 * gap,
                                       q + side, q + gap + side, q + 2 * gap + side, q + 3 * gap + side};
    picks = NoiseReductionLanes(p, r);
  }
  const unsigned last = ThresholdCalculator::PickAs<ThresholdCalculator::kNoiseReduction>(image, q + 4 * gap);
  const __m128i next = _mm_insert_epi16(_mm_srli_si128(picks, 2), static_cast<int>(last), 3);
  const __m128i off = _mm_srli_si128(picks, 8);
  const __m128i codes = kVerticalLine ? PairCodeLanes(picks, off, next) : PairCodeLanes(picks, next, off);
  _mm_storeu_si128(reinterpret_cast<__m128i*>(out), codes);
}

// The noise-reduction codes of two points (a and b, the same point for one), lanes 0 and 1.
// Four pixels from a and four from b, interleaved: a's column j in lane 2j, b's in 2j + 1.
inline __m128i Interleave4(const std::uint16_t* a, const std::uint16_t* b) {
  return _mm_unpacklo_epi16(Load4(a), Load4(b));
}

// Columns 0 and 2 of the interleaved rows u, then column 0 of the rows v (as pairs of lanes).
inline __m128i Columns02Then0(__m128i u, __m128i v) {
  return _mm_unpacklo_epi64(_mm_shuffle_epi32(u, _MM_SHUFFLE(3, 1, 2, 0)), v);
}

// The picks of two points at step 1 (each point, its right partner, its lower one) from rows of
// four read whole instead of one word at a time: the rows of a point and of its right partner are
// the same, two pixels apart. Every load lies within the box the single picks read.
inline __m128i NoiseReductionStepOnePairPicks(const std::uint16_t* a, const std::uint16_t* b, std::ptrdiff_t r) {
  const __m128i on = Interleave4(a, b), low = Interleave4(a + 2 * r, b + 2 * r), middle = Interleave4(a + r, b + r);
  const __m128i c = Columns02Then0(on, low);
  const __m128i e = _mm_unpacklo_epi64(_mm_shuffle_epi32(on, _MM_SHUFFLE(3, 2, 3, 1)),
                                       _mm_shuffle_epi32(low, _MM_SHUFFLE(3, 2, 3, 1)));
  const __m128i left = Columns02Then0(Interleave4(a - 1, b - 1), Interleave4(a + 2 * r - 1, b + 2 * r - 1));
  const __m128i up = Columns02Then0(Interleave4(a - r, b - r), middle);
  const __m128i down = Columns02Then0(middle, Interleave4(a + 3 * r, b + 3 * r));
  return NoiseReductionOf(up, left, c, e, down);
}

inline __m128i NoiseReductionPairLanes(const std::uint16_t* a, const std::uint16_t* b, std::ptrdiff_t r, int s) {
  __m128i picks;
  if (s == 1) {
    picks = NoiseReductionStepOnePairPicks(a, b, r);
  } else {
    const std::ptrdiff_t twoS = 2 * static_cast<std::ptrdiff_t>(s);
    const std::uint16_t* const p[8] = {a, b, a + twoS, b + twoS, a + twoS * r, b + twoS * r, a, b};
    picks = NoiseReductionLanes(p, r);
  }
  return PairCodeLanes(picks, _mm_srli_si128(picks, 4), _mm_srli_si128(picks, 8));
}
#endif

// The measure codes of one window line starting at q, gap apart. Neighbouring sample points of the
// line share their picks: 9 picks instead of 12.
template <ThresholdCalculator::PickType T, bool kVerticalLine>
void MeasureLine(const GrayImage& image, const std::uint16_t* q, int s, std::uint32_t out[4]) {
  const std::ptrdiff_t r = static_cast<std::ptrdiff_t>(image.stride);
  const std::ptrdiff_t twoS = 2 * static_cast<std::ptrdiff_t>(s);
  const std::ptrdiff_t gap = kVerticalLine ? twoS * r : twoS;  // to the next sample point
  const std::ptrdiff_t side = kVerticalLine ? twoS : twoS * r;  // to the partner off the line
  unsigned on[5];
  for (int k = 0; k < 5; ++k) on[k] = ThresholdCalculator::PickAs<T>(image, q + k * gap);
  for (int k = 0; k < 4; ++k) {
    const unsigned off = ThresholdCalculator::PickAs<T>(image, q + k * gap + side);
    out[k] = kVerticalLine ? ThresholdCalculator::PairCode(on[k], off, on[k + 1])
                           : ThresholdCalculator::PairCode(on[k], on[k + 1], off);
  }
}

template <bool kVerticalLine>
void MeasureLineAs(ThresholdCalculator::PickType type, const GrayImage& image, const std::uint16_t* q, int s,
                   std::uint32_t out[4]) {
  switch (type) {
    case ThresholdCalculator::kWeightedMean:
      return MeasureLine<ThresholdCalculator::kWeightedMean, kVerticalLine>(image, q, s, out);
    case ThresholdCalculator::kBlackBold:
      return MeasureLine<ThresholdCalculator::kBlackBold, kVerticalLine>(image, q, s, out);
    default:
#if defined(__SSE2__)
      return NoiseReductionLineLanes<kVerticalLine>(image, q, s, out);
#else
      return MeasureLine<ThresholdCalculator::kNoiseReduction, kVerticalLine>(image, q, s, out);
#endif
  }
}

template <ThresholdCalculator::PickType T>
std::uint32_t MeasureCode(const GrayImage& image, const std::uint16_t* p, int s) {
  const std::ptrdiff_t r = static_cast<std::ptrdiff_t>(image.stride);
  return ThresholdCalculator::PairCode(ThresholdCalculator::PickAs<T>(image, p),
                                       ThresholdCalculator::PickAs<T>(image, p + 2 * s),
                                       ThresholdCalculator::PickAs<T>(image, p + 2 * s * r));
}

std::uint32_t MeasureCodeAs(ThresholdCalculator::PickType type, const GrayImage& image, const std::uint16_t* p,
                            int s) {
  switch (type) {
    case ThresholdCalculator::kWeightedMean: return MeasureCode<ThresholdCalculator::kWeightedMean>(image, p, s);
    case ThresholdCalculator::kBlackBold: return MeasureCode<ThresholdCalculator::kBlackBold>(image, p, s);
    default: return MeasureCode<ThresholdCalculator::kNoiseReduction>(image, p, s);
  }
}

}  // namespace

std::uint64_t ThresholdCalculator::Measure(const GrayImage& image, const std::uint16_t* p, PickType type, int s) {
  return FromCode(MeasureCodeAs(type, image, p, s));
}

void ThresholdCalculator::LineMeasures(const GrayImage& image, const std::uint16_t* q, PickType type, int s,
                                       bool vertical, bool portable, std::uint32_t out[4]) {
  if (!portable) return vertical ? MeasureLineAs<true>(type, image, q, s, out) : MeasureLineAs<false>(type, image, q, s, out);
  switch (type) {
    case kWeightedMean:
      return vertical ? MeasureLine<kWeightedMean, true>(image, q, s, out) : MeasureLine<kWeightedMean, false>(image, q, s, out);
    case kBlackBold:
      return vertical ? MeasureLine<kBlackBold, true>(image, q, s, out) : MeasureLine<kBlackBold, false>(image, q, s, out);
    default:
      return vertical ? MeasureLine<kNoiseReduction, true>(image, q, s, out)
                      : MeasureLine<kNoiseReduction, false>(image, q, s, out);
  }
}

void ThresholdCalculator::PairMeasures(const GrayImage& image, const std::uint16_t* a, const std::uint16_t* b,
                                       PickType type, int s, bool portable, std::uint32_t out[2]) {
#if defined(__SSE2__)
  if (!portable && type != kWeightedMean && type != kBlackBold) {
    alignas(16) std::uint32_t codes[4];
    _mm_store_si128(reinterpret_cast<__m128i*>(codes),
                    NoiseReductionPairLanes(a, b, static_cast<std::ptrdiff_t>(image.stride), s));
    out[0] = codes[0];
    out[1] = codes[1];
    return;
  }
#endif
  static_cast<void>(portable);  // hosts without 128-bit lanes have the portable form only
  out[0] = MeasureCodeAs(type, image, a, s);
  out[1] = MeasureCodeAs(type, image, b, s);
}

void MeasureMap::Forget() {
  bound = false;
  ++binding;
  if (++stamp > kLastStamp) {
    std::memset(entries, 0, sizeof(entries));
    stamp = 1;
  }
}

void MeasureMap::Bind(const GrayImage& image, int s, ThresholdCalculator::PickType type) {
  if (Serves(image, s, type)) return;
  Forget();
  if (s <= 0 || image.width == 0 || image.height == 0) return;
  const std::int32_t c = static_cast<std::int32_t>((image.width - 1) / (2u * static_cast<unsigned>(s)) + 1);
  const std::int32_t r = static_cast<std::int32_t>((image.height - 1) / (2u * static_cast<unsigned>(s)) + 1);
  if (c > kMaxSamples / r) return;  // larger than the map: the windows measure for themselves
  pixels = image.pixels;
  width = image.width;
  height = image.height;
  stride = image.stride;
  step = s;
  pickType = type;
  columns = c;
  rows = r;
  lineColumns = static_cast<std::uint32_t>(std::max(c - 3, 0));
  lineRows = static_cast<std::uint32_t>(std::max(r - 3, 0));
  bound = true;
}

// The line's four measures: those the map knows from it, one or two missing ones measured alone,
// more as a line sharing its picks; whatever was measured is kept. A line on the map's lattice
// takes the short way: four look-ups, the common case once the ring walk has passed.
template <bool kVerticalLine>
inline void ThresholdCalculator::LineCodes(const GrayImage& image, const std::uint16_t* q, std::int32_t c,
                                           std::int32_t r, std::uint32_t out[4]) const {
  if (map != nullptr && map->Current(image, binding) && map->Holds(c, r, kVerticalLine)) {
    const std::int32_t first = r * map->Columns() + c, along = kVerticalLine ? map->Columns() : 1;
    // Written out: this runs at every slide.
    const std::uint32_t e0 = map->Entry(first), e1 = map->Entry(first + along);
    const std::uint32_t e2 = map->Entry(first + 2 * along), e3 = map->Entry(first + 3 * along);
    out[0] = MeasureMap::Code(e0);  // overwritten when unknown
    out[1] = MeasureMap::Code(e1);
    out[2] = MeasureMap::Code(e2);
    out[3] = MeasureMap::Code(e3);
    if (map->AllKnown(e0, e1, e2, e3)) return;
    const unsigned knownMask = map->KnownMask(e0, e1, e2, e3);
    const std::int32_t index[4] = {first, first + along, first + 2 * along, first + 3 * along};
    return MeasureMissing<kVerticalLine>(image, q, knownMask, index, true, out);
  }
  LineCodesOffLattice<kVerticalLine>(image, q, c, r, out);
}

template <bool kVerticalLine>
void ThresholdCalculator::LineCodesOffLattice(const GrayImage& image, const std::uint16_t* q, std::int32_t c,
                                              std::int32_t r, std::uint32_t out[4]) const {
  std::int32_t index[4] = {MeasureMap::kOff, MeasureMap::kOff, MeasureMap::kOff, MeasureMap::kOff};
  unsigned knownMask = 0;
  const bool mapped = map != nullptr && map->Current(image, binding);
  if (mapped) {
    for (int k = 0; k < 4; ++k) {
      index[k] = map->Index(kVerticalLine ? c : c + k, kVerticalLine ? r + k : r);
      const std::uint32_t entry = map->Entry(index[k]);
      out[k] = MeasureMap::Code(entry);
      knownMask |= static_cast<unsigned>(map->Known(entry)) << k;
    }
    if (knownMask == 15u) return;
  }
  MeasureMissing<kVerticalLine>(image, q, knownMask, index, mapped, out);
}

template <ThresholdCalculator::PickType T>
inline void ThresholdCalculator::MeasureAlone(const GrayImage& image, const std::uint16_t* q, std::ptrdiff_t gap,
                                              unsigned knownMask, const std::int32_t index[4],
                                              std::uint32_t out[4]) const {
  for (int k = 0; k < 4; ++k) {
    if (((knownMask >> k) & 1u) == 0) {
      out[k] = MeasureCode<T>(image, q + k * gap, step);
      map->Keep(index[k], out[k]);
    }
  }
}

template <bool kVerticalLine>
void ThresholdCalculator::MeasureMissing(const GrayImage& image, const std::uint16_t* q, unsigned knownMask,
                                         const std::int32_t index[4], bool mapped, std::uint32_t out[4]) const {
  // Missing measures for each mask: at most two are measured alone.
  static constexpr std::uint8_t kMissing[16] = {4, 3, 3, 2, 3, 2, 2, 1, 3, 2, 2, 1, 2, 1, 1, 0};
  if (kMissing[knownMask] <= 2) {
#if defined(__SSE2__)
    if (pickType != kWeightedMean && pickType != kBlackBold) {
      // The first and last missing measure (the same one when only one is missing).
      static constexpr std::uint8_t kFirst[16] = {0, 1, 0, 2, 0, 1, 0, 3, 0, 1, 0, 2, 0, 1, 0, 0};
      static constexpr std::uint8_t kLast[16] = {3, 3, 3, 3, 3, 3, 3, 3, 2, 2, 2, 2, 1, 1, 0, 0};
      const unsigned k0 = kFirst[knownMask], k1 = kLast[knownMask];
      const std::ptrdiff_t r = static_cast<std::ptrdiff_t>(image.stride);
      const std::ptrdiff_t gap = 2 * static_cast<std::ptrdiff_t>(step) * (kVerticalLine ? r : 1);
      alignas(16) std::uint32_t codes[4];
      _mm_store_si128(reinterpret_cast<__m128i*>(codes),
                      NoiseReductionPairLanes(q + k0 * gap, q + k1 * gap, r, step));
      out[k0] = codes[0];
      map->Keep(index[k0], codes[0]);
      out[k1] = codes[1];
      map->Keep(index[k1], codes[1]);
      return;
    }
#endif
    const std::ptrdiff_t gap = 2 * static_cast<std::ptrdiff_t>(step) *
                               (kVerticalLine ? static_cast<std::ptrdiff_t>(image.stride) : 1);
    // The pick type chosen once for the line, not at each missing measure.
    switch (pickType) {
      case kWeightedMean: return MeasureAlone<kWeightedMean>(image, q, gap, knownMask, index, out);
      case kBlackBold: return MeasureAlone<kBlackBold>(image, q, gap, knownMask, index, out);
      default: return MeasureAlone<kNoiseReduction>(image, q, gap, knownMask, index, out);
    }
  }
  MeasureLineAs<kVerticalLine>(pickType, image, q, step, out);
  if (mapped) {
    for (int k = 0; k < 4; ++k) map->Keep(index[k], out[k]);
  }
}

namespace {

// floor((2^32 - 1) / b), and 0 for b = 0. With r = this + 1 = ceil(2^32 / b) for b >= 1, r b - 2^32
// lies below b, so a r / 2^32 exceeds a / b by less than a / 2^32 < 1 / b for a < 2^20: never enough to
// reach the next multiple of 1 / b.
struct Reciprocals {
  std::uint32_t value[4096];
  constexpr Reciprocals() : value() {
    for (std::uint32_t b = 1; b < 4096; ++b) value[b] = 0xFFFFFFFFu / b;
  }
};
constexpr Reciprocals kReciprocals;

}  // namespace

std::uint32_t ThresholdCalculator::SmallQuotient(std::uint32_t a, std::uint32_t b) {
  return static_cast<std::uint32_t>((static_cast<std::uint64_t>(a) * kReciprocals.value[b & 4095u] + a) >> 32);
}

bool ThresholdCalculator::Summarize() {
  const std::uint32_t contrastSum = static_cast<std::uint32_t>(total >> 32);
  const std::uint32_t low = static_cast<std::uint32_t>(total);
  flat = (contrastSum & 0xFFFFu) < 16;
  // No branch on flat either: windows on an edge's border turn flat and back at random.
  const std::uint32_t kept = 0u - static_cast<std::uint32_t>(!flat);
  threshold = static_cast<std::uint16_t>((SmallQuotient(low >> 12, low & 4095u) * 4u) & kept);
  return flat;
}

bool ThresholdCalculator::Initialize(const GrayImage& image, const Point& c, PickType type, unsigned s,
                                     MeasureMap* shared) {
  total = 0;
  pickType = type;
  step = static_cast<int>(s);
  const int ox = c.x - 3 * step, oy = c.y - 3 * step;
  origin.pixel = image.At(ox, oy);
  // Only a window on the map's lattice shares its measures.
  const int twoS = 2 * step;
  const bool onLattice = shared != nullptr && step > 0 && ox >= 0 && oy >= 0 && ox % twoS == 0 && oy % twoS == 0;
  map = onLattice && shared->Serves(image, step, type) ? shared : nullptr;
  binding = map != nullptr ? map->Binding() : 0;
  column = map != nullptr ? ox / twoS : 0;
  row = map != nullptr ? oy / twoS : 0;
  const std::ptrdiff_t r = static_cast<std::ptrdiff_t>(image.stride);
  firstRow = firstColumn = 0;
  for (int j = 0; j < 4; ++j) {
    std::uint32_t codes[4];
    LineCodes<false>(image, origin.pixel + twoS * j * r, column, row + j, codes);
    for (int i = 0; i < 4; ++i) {
      cell[j][i] = FromCode(codes[i]);
      total += cell[j][i];
    }
  }
  return Summarize();
}

// Slides the window by 2s: the cells of the leaving column (row) drop out of the total and the
// entering ones take their place in the ring.
template <bool kHorizontal, bool kForward>
bool ThresholdCalculator::Slide(const GrayImage& image) {
  const std::ptrdiff_t along = kHorizontal ? 1 : static_cast<std::ptrdiff_t>(image.stride);
  origin.pixel += (kForward ? 2 : -2) * step * along;
  constexpr int kEntering = kForward ? 3 : 0;
  (kHorizontal ? column : row) += kForward ? 1 : -1;
  const std::uint16_t* q = origin.pixel + 2 * step * kEntering * along;
  const std::int32_t c = kHorizontal ? column + kEntering : column, r = kHorizontal ? row : row + kEntering;
  // LineCodes with its short way written out here: the four known codes turn into their parts in
  // registers instead of passing through the codes' array.
  std::uint64_t parts[4];
  std::uint32_t entering[4];
  if (map != nullptr && map->Current(image, binding) && map->Holds(c, r, kHorizontal)) {
    const std::int32_t first = r * map->Columns() + c, next = kHorizontal ? map->Columns() : 1;
    const std::uint32_t e0 = map->Entry(first), e1 = map->Entry(first + next);
    const std::uint32_t e2 = map->Entry(first + 2 * next), e3 = map->Entry(first + 3 * next);
    if (map->AllKnown(e0, e1, e2, e3)) {
      parts[0] = FromCode(MeasureMap::Code(e0));
      parts[1] = FromCode(MeasureMap::Code(e1));
      parts[2] = FromCode(MeasureMap::Code(e2));
      parts[3] = FromCode(MeasureMap::Code(e3));
    } else {
      entering[0] = MeasureMap::Code(e0);
      entering[1] = MeasureMap::Code(e1);
      entering[2] = MeasureMap::Code(e2);
      entering[3] = MeasureMap::Code(e3);
      const unsigned knownMask = map->KnownMask(e0, e1, e2, e3);
      const std::int32_t index[4] = {first, first + next, first + 2 * next, first + 3 * next};
      MeasureMissing<kHorizontal>(image, q, knownMask, index, true, entering);
      for (int k = 0; k < 4; ++k) parts[k] = FromCode(entering[k]);
    }
  } else {
    LineCodesOffLattice<kHorizontal>(image, q, c, r, entering);
    for (int k = 0; k < 4; ++k) parts[k] = FromCode(entering[k]);
  }
  // Forward the first line leaves and the ring starts one further; backward the last one leaves
  // and becomes the first.
  std::uint8_t& first = kHorizontal ? firstColumn : firstRow;
  const unsigned slot = kForward ? first : (first + 3u) & 3u;
  first = static_cast<std::uint8_t>(kForward ? (first + 1u) & 3u : slot);
  const unsigned across = kHorizontal ? firstRow : firstColumn;
  for (unsigned line = 0; line < 4; ++line) {
    std::uint64_t& held = kHorizontal ? cell[(across + line) & 3u][slot] : cell[slot][(across + line) & 3u];
    total += parts[line] - held;
    held = parts[line];
  }
  return Summarize();
}

bool ThresholdCalculator::MoveRight(const GrayImage& image) { return Slide<true, true>(image); }
bool ThresholdCalculator::MoveLeft(const GrayImage& image) { return Slide<true, false>(image); }
bool ThresholdCalculator::MoveDowner(const GrayImage& image) { return Slide<false, true>(image); }
bool ThresholdCalculator::MoveUpper(const GrayImage& image) { return Slide<false, false>(image); }

void EdgeTracer::Place(const GrayImage& image, int px, int py, int s, ThresholdCalculator::PickType type,
                       MeasureMap* map) {
  if (map != nullptr) map->Bind(image, s, type);
  x = px - px % s;
  y = py - py % s;
  oddX = IsOddMultiple(x, s);
  oddY = IsOddMultiple(y, s);
  const int x0 = oddX ? x : x - s;
  const int x1 = x == x0 ? x0 : x0 + 2 * s;
  const int y0 = oddY ? y : y - s;
  const int y1 = y == y0 ? y0 : y0 + 2 * s;
  const unsigned us = static_cast<unsigned>(s);
  // Windows on the same centre are filled once.
  calculator[0].Initialize(image, Point{x0, y0}, type, us, map);
  if (x1 == x0) calculator[1].CopyFrom(calculator[0]); else calculator[1].Initialize(image, Point{x1, y0}, type, us, map);
  if (y1 == y0) {
    calculator[2].CopyFrom(calculator[0]);
    calculator[3].CopyFrom(calculator[1]);
  } else {
    calculator[2].Initialize(image, Point{x0, y1}, type, us, map);
    if (x1 == x0) calculator[3].CopyFrom(calculator[2]); else calculator[3].Initialize(image, Point{x1, y1}, type, us, map);
  }
  pixel.pixel = image.At(x, y);
  step = s;
  pickType = type;
  SetEdgePattern(image);
}

// One step of s: onto an odd multiple the windows on the far side are copied over, onto an even
// one the windows ahead slide by 2s.
template <bool kHorizontal, bool kForward>
void EdgeTracer::Step(const GrayImage& image) {
  int& coordinate = kHorizontal ? x : y;
  coordinate += kForward ? step : -step;
  bool& odd = kHorizontal ? oddX : oddY;
  odd = !odd;
  constexpr int kPartner = kHorizontal ? 1 : 2;  // index distance within a pair of windows
  constexpr int kPairs[2] = {0, kHorizontal ? 2 : 1};
  if (odd) {
    for (int low : kPairs) calculator[kForward ? low : low + kPartner].CopyFrom(calculator[kForward ? low + kPartner : low]);
  } else {
    // The two windows ahead are one and the same when the other coordinate is an odd multiple.
    const int first = kPairs[0] + (kForward ? kPartner : 0), second = kPairs[1] + (kForward ? kPartner : 0);
    calculator[first].Slide<kHorizontal, kForward>(image);
    if (kHorizontal ? oddY : oddX) {
      calculator[second].CopyFrom(calculator[first]);
    } else {
      calculator[second].Slide<kHorizontal, kForward>(image);
    }
  }
  const std::ptrdiff_t unit = kHorizontal ? 1 : static_cast<std::ptrdiff_t>(image.stride);
  pixel.pixel += (kForward ? step : -step) * unit;
}


template <ThresholdCalculator::PickType T>
inline void EdgeTracer::DifferencesAs(const GrayImage& image, int d[4], const ThresholdCalculator* used[4]) const {
  // Corners of an even column (row) use the window on their far side; see the placement.
  const int cx = oddX ? 0 : 1;
  const int cy = oddY ? 0 : 1;
  used[0] = &calculator[0];
  used[1] = &calculator[cx];
  used[2] = &calculator[2 * cy];
  used[3] = &calculator[2 * cy + cx];
  const std::ptrdiff_t down = static_cast<std::ptrdiff_t>(step) * static_cast<std::ptrdiff_t>(image.stride);
  const std::uint16_t* p = pixel.pixel;
  // The noise-reduction windows compare the raw corner samples.
  auto sample = [&image](const std::uint16_t* q) -> int {
    return static_cast<int>(T == ThresholdCalculator::kNoiseReduction ? *q : ThresholdCalculator::PickAs<T>(image, q));
  };
  // Written out: the tracer takes these four at every step.
  d[0] = sample(p) - static_cast<int>(used[0]->threshold);
  d[1] = sample(p + step) - static_cast<int>(used[1]->threshold);
  d[2] = sample(p + down) - static_cast<int>(used[2]->threshold);
  d[3] = sample(p + down + step) - static_cast<int>(used[3]->threshold);
}

inline void EdgeTracer::Differences(const GrayImage& image, int d[4], const ThresholdCalculator* used[4]) const {
  switch (pickType) {
    case ThresholdCalculator::kWeightedMean: return DifferencesAs<ThresholdCalculator::kWeightedMean>(image, d, used);
    case ThresholdCalculator::kBlackBold: return DifferencesAs<ThresholdCalculator::kBlackBold>(image, d, used);
    default: return DifferencesAs<ThresholdCalculator::kNoiseReduction>(image, d, used);
  }
}

// The pattern straight from the four corners, without the differences' bookkeeping: the tracer
// sets it at every step. The same windows and comparisons as Differences.
// On an odd column (row) the windows on both sides are copies of each other, so each corner can
// take its own window: the same threshold as the far side's that Differences picks.
template <ThresholdCalculator::PickType T>
inline void EdgeTracer::SetEdgePatternAs(const GrayImage& image) {
  const unsigned t0 = calculator[0].threshold, t1 = calculator[1].threshold;
  const unsigned t2 = calculator[2].threshold, t3 = calculator[3].threshold;
  const std::ptrdiff_t down = static_cast<std::ptrdiff_t>(step) * static_cast<std::ptrdiff_t>(image.stride);
  const std::uint16_t* p = pixel.pixel;
  auto sample = [&image](const std::uint16_t* q) -> unsigned {
    return T == ThresholdCalculator::kNoiseReduction ? *q : ThresholdCalculator::PickAs<T>(image, q);
  };
  pattern = static_cast<std::uint8_t>((sample(p) >= t0 ? 8 : 0) | (sample(p + step) >= t1 ? 4 : 0) |
                                      (sample(p + down) >= t2 ? 2 : 0) | (sample(p + down + step) >= t3 ? 1 : 0));
  // A zero threshold less one sets the top bit; any other lies below 2^16.
  invalid = (((t0 - 1) | (t1 - 1) | (t2 - 1) | (t3 - 1)) >> 31) != 0;
}

template <ThresholdCalculator::PickType T>
[[gnu::noinline]] void EdgeTracer::SetSmoothedEdgePattern(const GrayImage& image) {
  SetEdgePatternAs<T>(image);
}

// The raw-sample pattern, taken at most steps, is a few loads and compares: written into each move;
// the smoothed ones, larger, stay apart.
[[gnu::always_inline]] inline unsigned EdgeTracer::UpdatePattern(const GrayImage& image) {
  switch (pickType) {
    case ThresholdCalculator::kWeightedMean: SetSmoothedEdgePattern<ThresholdCalculator::kWeightedMean>(image); break;
    case ThresholdCalculator::kBlackBold: SetSmoothedEdgePattern<ThresholdCalculator::kBlackBold>(image); break;
    default: SetEdgePatternAs<ThresholdCalculator::kNoiseReduction>(image); break;
  }
  return pattern;
}

void EdgeTracer::SetEdgePattern(const GrayImage& image) { UpdatePattern(image); }

unsigned EdgeTracer::MoveRight(const GrayImage& image) { Step<true, true>(image); return UpdatePattern(image); }
unsigned EdgeTracer::MoveLeft(const GrayImage& image) { Step<true, false>(image); return UpdatePattern(image); }
unsigned EdgeTracer::MoveDown(const GrayImage& image) { Step<false, true>(image); return UpdatePattern(image); }
unsigned EdgeTracer::MoveUp(const GrayImage& image) { Step<false, false>(image); return UpdatePattern(image); }

// On an odd row both rows of windows hold the same; the step across would copy the column ahead
// into both rows, and the step down (up) slide one of those copies. Sliding the original in the row
// ahead instead saves that copy: two copies and one slide. The pattern is set here.
template <bool kDown>
[[gnu::noinline]] void EdgeTracer::DiagonalFromOddRow(const GrayImage& image, int dx) {
  const int ahead = dx > 0 ? 1 : 0;  // the column the windows take
  constexpr int kRowAhead = kDown ? 2 : 0, kRowBehind = 2 - kRowAhead;
  calculator[kRowBehind + 1 - ahead].CopyFrom(calculator[kRowBehind + ahead]);
  calculator[kRowAhead + ahead].Slide<false, kDown>(image);
  calculator[kRowAhead + 1 - ahead].CopyFrom(calculator[kRowAhead + ahead]);
  const int sx = dx > 0 ? step : -step, sy = kDown ? step : -step;
  x += sx;
  y += sy;
  oddX = true;
  oddY = false;
  pixel.pixel += sx + static_cast<std::ptrdiff_t>(sy) * static_cast<std::ptrdiff_t>(image.stride);
  UpdatePattern(image);
}

void EdgeTracer::MoveDiagonal(const GrayImage& image, int dx, int dy) {
  // The step onto an odd multiple, which copies, goes first: from an odd column and an even row the
  // step across would slide both windows ahead only for the step down to overwrite one of them.
  if (oddX && !oddY) {
    if (dy > 0) Step<false, true>(image); else Step<false, false>(image);
    if (dx > 0) Step<true, true>(image); else Step<true, false>(image);
  } else if (oddY && !oddX) {
    if (dy > 0) DiagonalFromOddRow<true>(image, dx); else DiagonalFromOddRow<false>(image, dx);
    return;
  } else {
    if (dx > 0) Step<true, true>(image); else Step<true, false>(image);
    if (dy > 0) Step<false, true>(image); else Step<false, false>(image);
  }
  UpdatePattern(image);
}


bool EdgeTracer::CalcEdgePoint(const GrayImage& image, unsigned fractionBits, Point& point) const {
  int d[4];
  const ThresholdCalculator* used[4];
  Differences(image, d, used);
  const int tl = d[0], tr = d[1], bl = d[2], br = d[3];
  const int u = 1 << fractionBits;
  int n = 0;
  int sx = 0;
  int sy = 0;
  // Zero crossing of the bilinear surface on each side of the cell, as a fraction of u.
  auto side = [&](int from, int to, int fx, int fy, int along) {
    if (from == to) return;
    const int t = static_cast<int>(static_cast<std::int64_t>(u - 1) * from / (from - to));
    if (t < 0 || t >= u) return;
    sx += along == 0 ? t : fx;
    sy += along == 1 ? t : fy;
    ++n;
  };
  side(tl, tr, 0, 0, 0);  // top
  side(tr, br, u, 0, 1);  // right
  side(bl, br, 0, u, 0);  // bottom
  side(tl, bl, 0, 0, 1);  // left
  if (n == 0) return false;
  point.x = (x << fractionBits) + sx / n;
  point.y = (y << fractionBits) + sy / n;
  return true;
}

namespace {

// Eight levels as signed lanes (level - 32768), so that one instruction takes a minimum or maximum.
typedef std::int16_t Lanes __attribute__((vector_size(16)));

Lanes LoadLanes(const std::uint16_t* p) {
  Lanes v;
  std::memcpy(&v, p, sizeof v);
  const std::int16_t bias = static_cast<std::int16_t>(-32768);
  return v ^ Lanes{bias, bias, bias, bias, bias, bias, bias, bias};
}

void TakeLanes(Lanes v, Lanes& lo, Lanes& hi) {
  lo = v < lo ? v : lo;
  hi = v > hi ? v : hi;
}

// Lanes picked from a (0 to 7) and b (8 to 15) in the order given (GCC and clang spell the shuffle apart).
template <int A, int B, int C, int D, int E, int F, int G, int H>
Lanes Shuffle(Lanes a, Lanes b) {
#if defined(__clang__)
  return __builtin_shufflevector(a, b, A, B, C, D, E, F, G, H);
#else
  return __builtin_shuffle(a, b, Lanes{A, B, C, D, E, F, G, H});
#endif
}

// The lanes of v in the order given.
template <int A, int B, int C, int D, int E, int F, int G, int H>
Lanes Permute(Lanes v) {
  return Shuffle<A, B, C, D, E, F, G, H>(v, v);
}

// The highest level less the lowest. The complement turns the lowest into a highest, so both fold
// together, one maximum a round: the highest in lanes 0 to 3, the complement of the lowest in 4 to 7.
int LanesRange(Lanes lo, Lanes hi) {
  const Lanes low = ~lo;
  // The lower halves of both side by side, and their upper halves.
  Lanes v = Shuffle<0, 1, 2, 3, 8, 9, 10, 11>(hi, low);
  const Lanes w = Shuffle<4, 5, 6, 7, 12, 13, 14, 15>(hi, low);
  v = w > v ? w : v;
  Lanes a = Permute<2, 3, 0, 1, 6, 7, 4, 5>(v);
  v = a > v ? a : v;
  a = Permute<1, 0, 3, 2, 5, 4, 7, 6>(v);
  v = a > v ? a : v;
  // ~x = -x - 1: the lowest is -v[4] - 1.
  return static_cast<int>(v[0]) + static_cast<int>(v[4]) + 1;
}

// The box written out for its length: one load a row down a column box, two overlapping ones a row
// across a row box (reaching its last column exactly).
template <int N, bool kVertical>
bool RunBoxIsFlatAs(const std::uint16_t* q, std::ptrdiff_t stride) {
  Lanes lo = LoadLanes(q), hi = lo;
  if (kVertical) {
    for (int k = 1; k < 2 * N + 3; ++k) TakeLanes(LoadLanes(q + k * stride), lo, hi);
    // Lanes 5 to 7 lie beside the box: they take lane 4's extremes, one shuffle each.
    lo = Permute<0, 1, 2, 3, 4, 4, 4, 4>(lo);
    hi = Permute<0, 1, 2, 3, 4, 4, 4, 4>(hi);
  } else {
    constexpr int kLast = 2 * N + 3 - 8;
    TakeLanes(LoadLanes(q + kLast), lo, hi);
    for (int k = 1; k < 5; ++k) {
      TakeLanes(LoadLanes(q + k * stride), lo, hi);
      TakeLanes(LoadLanes(q + k * stride + kLast), lo, hi);
    }
  }
  return LanesRange(lo, hi) <= 63;
}

template <bool kVertical>
bool RunBoxIsFlatOf(const std::uint16_t* q, std::ptrdiff_t stride, int n) {
  switch (n) {
    case 5: return RunBoxIsFlatAs<5, kVertical>(q, stride);
    case 4: return RunBoxIsFlatAs<4, kVertical>(q, stride);
    default: return RunBoxIsFlatAs<3, kVertical>(q, stride);
  }
}

}  // namespace

namespace {

// RunBoxIsFlat written into the ring walk's line test, which takes it for every line entering fresh
// ground: no call, and the orientation is known there.
template <bool kVertical>
[[gnu::always_inline]] inline bool RunBoxIsFlatAt(const GrayImage& image, int x, int y, int n) {
  const std::ptrdiff_t stride = static_cast<std::ptrdiff_t>(image.stride);
  return RunBoxIsFlatOf<kVertical>(image.At(x - 1, y - 1), stride, n);
}

}  // namespace

bool RunBoxIsFlat(const GrayImage& image, int x, int y, int n, bool vertical) {
  return vertical ? RunBoxIsFlatAt<true>(image, x, y, n) : RunBoxIsFlatAt<false>(image, x, y, n);
}

namespace {

// The codes of n points of a lattice run from q, gap apart, sharing the picks on the run: 2n + 1
// picks instead of 3n.
template <ThresholdCalculator::PickType T, bool kVerticalLine>
void MeasureRunAs(const GrayImage& image, const std::uint16_t* q, int s, int n, std::uint32_t* out) {
  const std::ptrdiff_t r = static_cast<std::ptrdiff_t>(image.stride);
  const std::ptrdiff_t twoS = 2 * static_cast<std::ptrdiff_t>(s);
  const std::ptrdiff_t gap = kVerticalLine ? twoS * r : twoS;
  const std::ptrdiff_t side = kVerticalLine ? twoS : twoS * r;
  unsigned on = ThresholdCalculator::PickAs<T>(image, q);
  for (int k = 0; k < n; ++k) {
    const std::uint16_t* p = q + k * gap;
    const unsigned next = ThresholdCalculator::PickAs<T>(image, p + gap);
    const unsigned off = ThresholdCalculator::PickAs<T>(image, p + side);
    out[k] = kVerticalLine ? ThresholdCalculator::PairCode(on, off, next) : ThresholdCalculator::PairCode(on, next, off);
    on = next;
  }
}

template <bool kVerticalLine>
void MeasureRunOf(ThresholdCalculator::PickType type, const GrayImage& image, const std::uint16_t* q, int s, int n,
                  std::uint32_t* out) {
  switch (type) {
    case ThresholdCalculator::kWeightedMean:
      return MeasureRunAs<ThresholdCalculator::kWeightedMean, kVerticalLine>(image, q, s, n, out);
    case ThresholdCalculator::kBlackBold:
      return MeasureRunAs<ThresholdCalculator::kBlackBold, kVerticalLine>(image, q, s, n, out);
    default:
      return MeasureRunAs<ThresholdCalculator::kNoiseReduction, kVerticalLine>(image, q, s, n, out);
  }
}

// Whether the n codes of a run from q (step 1) are all zero for sure, from bounds alone: a
// noise-reduction pick lies between the least and the greatest of its five pixels, so when all the
// pixels the run's picks read lie within 63 levels no pair is strong enough. Those pixels, along the
// run: the picks' own line and its neighbours on both sides, the partners' line and the line beyond.
// About a third of the cost of the picks themselves.
template <int N, bool kVertical>
bool RunIsSurelyFlatAs(const std::uint16_t* q, std::ptrdiff_t stride) {
  const std::ptrdiff_t along = kVertical ? stride : 1, across = kVertical ? 1 : stride;
  unsigned lo = q[0], hi = q[0];
  auto take = [&lo, &hi](unsigned v) {
    lo = v < lo ? v : lo;
    hi = v > hi ? v : hi;
  };
  // Every sample point's own pixel, those before and after it along the run and its partner's.
  for (int k = 0; k <= 2 * N; ++k) {
    take(q[(k - 1) * along]);
    take(q[(k - 1) * along + 2 * across]);
  }
  take(q[(2 * N + 1) * along]);
  take(q[2 * N * along]);
  take(q[2 * N * along + across]);
  // The lines beside: the points' pixels before them and between them and their partners, and
  // those beyond the partners.
  for (int k = 0; k < N; ++k) {
    const std::uint16_t* p = q + 2 * k * along;
    take(p[-across]);
    take(p[across]);
    take(p[3 * across]);
  }
  take(q[2 * N * along - across]);
  return hi - lo <= 63;
}

// Runs of four and five points (a window's reach) written out in full; shorter ones are rare.
template <bool kVertical>
bool RunIsSurelyFlatOf(const std::uint16_t* q, std::ptrdiff_t stride, int n) {
  switch (n) {
    case 5: return RunIsSurelyFlatAs<5, kVertical>(q, stride);
    case 4: return RunIsSurelyFlatAs<4, kVertical>(q, stride);
    case 3: return RunIsSurelyFlatAs<3, kVertical>(q, stride);
    case 2: return RunIsSurelyFlatAs<2, kVertical>(q, stride);
    default: return RunIsSurelyFlatAs<1, kVertical>(q, stride);
  }
}

// Eight samples compared at once where the host has 128-bit lanes; elsewhere the lanes would be
// taken one by one, slower than the pixel list above.
#if defined(__SSE2__)
constexpr bool kWideLanes = true;
#else
constexpr bool kWideLanes = false;
#endif

bool RunIsSurelyFlat(const GrayImage& image, int x, int y, int n, bool vertical) {
  if (kWideLanes && RunBoxFits(image, x, y, n, vertical)) return RunBoxIsFlat(image, x, y, n, vertical);
  const std::ptrdiff_t stride = static_cast<std::ptrdiff_t>(image.stride);
  const std::uint16_t* q = image.At(x, y);
  return vertical ? RunIsSurelyFlatOf<true>(q, stride, n) : RunIsSurelyFlatOf<false>(q, stride, n);
}


// A placed tracer is given up after this many flat cells in a row: placing costs about two moves.
constexpr int kFlatCellsBeforeLeaving = 2;

}  // namespace

void DiagonalWalk::Start(const GrayImage& img, int px, int py, int s, ThresholdCalculator::PickType type,
                         MeasureMap& m, EdgeTracer& t) {
  image = &img;
  map = &m;
  tracer = &t;
  pickType = type;
  step = s;
  x = px - px % s;
  y = py - py % s;
  qx = x / s;
  qy = y / s;
  placed = false;
  flatRun = 0;
  quiet = false;
  served = false;
  m.Bind(img, s, type);
}

const EdgeTracer& DiagonalWalk::Tracer() {
  if (!placed) {
    tracer->Place(*image, x, y, step, pickType, map->Serves(*image, step, pickType) ? map : nullptr);
    placed = true;
    flatRun = 0;
  }
  return *tracer;
}

void DiagonalWalk::MovePlaced(int dx, int dy) {
  const ThresholdCalculator* c = tracer->calculator;
  flatRun = (c[0].flat && c[1].flat && c[2].flat && c[3].flat) ? flatRun + 1 : 0;
  if (flatRun < kFlatCellsBeforeLeaving) {
    tracer->MoveDiagonal(*image, dx, dy);
    x = tracer->x;
    y = tracer->y;
    qx += dx;
    qy += dy;
    return;
  }
  placed = false;
  quiet = false;
  x += dx * step;
  y += dy * step;
  qx += dx;
  qy += dy;
}

template <bool kPlain>
bool DiagonalWalk::QuietHereAs() {
  const bool wasQuiet = quiet;
  quiet = false;
  if (kPlain || !served || map->Binding() != servedBinding) {
    if (!map->Serves(*image, step, pickType)) return false;
    served = true;
    servedBinding = map->Binding();
  }
  // The windows' reach: the lattice box of their four origins, as Place sets them, in steps: the
  // origins lie on odd multiples of the step, 3 steps past the first lattice point of their window.
  const int oddX = qx & 1, oddY = qy & 1;
  const int x0 = qx - 1 + oddX, x1 = qx + 1 - oddX;
  const int y0 = qy - 1 + oddY, y1 = qy + 1 - oddY;
  if (x0 < 3 || y0 < 3) return false;
  const std::int32_t c0 = (x0 - 3) >> 1, c1 = ((x1 - 3) >> 1) + 3;
  const std::int32_t r0 = (y0 - 3) >> 1, r1 = ((y1 - 3) >> 1) + 3;
  if (c1 >= map->Columns() || r1 >= map->Rows()) return false;
  const std::int32_t width = c1 - c0 + 1, height = r1 - r0 + 1;
  if (!wasQuiet) {
    for (std::int32_t c = c0; c <= c1; ++c) {
      if (!LineIsZero(c, r0, height, true)) return false;
    }
  } else {
    // Only the lines outside the last quiet box need a look: the columns first, then the rows.
    for (std::int32_t c = c0; c <= c1 && c < box[0]; ++c) {
      if (!LineIsZero(c, r0, height, true)) return false;
    }
    for (std::int32_t c = std::max(c0, box[1] + 1); c <= c1; ++c) {
      if (!LineIsZero(c, r0, height, true)) return false;
    }
    for (std::int32_t r = r0; r <= r1 && r < box[2]; ++r) {
      if (!LineIsZero(c0, r, width, false)) return false;
    }
    for (std::int32_t r = std::max(r0, box[3] + 1); r <= r1; ++r) {
      if (!LineIsZero(c0, r, width, false)) return false;
    }
  }
  box[0] = c0;
  box[1] = c1;
  box[2] = r0;
  box[3] = r1;
  quiet = true;
  return true;
}

template bool DiagonalWalk::QuietHereAs<true>();
template bool DiagonalWalk::QuietHereAs<false>();

namespace {

// The codes of a line's n entries or'ed together and the mask of those unknown (bit k for entry k).
template <int N>
inline void ReadLineAs(const MeasureMap& map, std::int32_t first, std::int32_t along, std::uint32_t& codes,
                       unsigned& unknown) {
  for (int k = 0; k < N; ++k) {
    const std::uint32_t e = map.Entry(first + k * along);
    codes |= MeasureMap::Code(e);
    unknown |= static_cast<unsigned>(!map.Known(e)) << k;
  }
}

// The box's lines are four or five points long: those counts written out.
inline void ReadLine(const MeasureMap& map, std::int32_t first, std::int32_t along, int n, std::uint32_t& codes,
                     unsigned& unknown) {
  if (n == 5) return ReadLineAs<5>(map, first, along, codes, unknown);
  if (n == 4) return ReadLineAs<4>(map, first, along, codes, unknown);
  for (int k = 0; k < n; ++k) {
    const std::uint32_t e = map.Entry(first + k * along);
    codes |= MeasureMap::Code(e);
    unknown |= static_cast<unsigned>(!map.Known(e)) << k;
  }
}

}  // namespace

bool DiagonalWalk::LineIsZero(std::int32_t c, std::int32_t r, int n, bool vertical) {
  if (n > 5) n = 5;  // a box is at most five points across
  const std::int32_t along = vertical ? map->Columns() : 1;
  const std::int32_t first = r * map->Columns() + c;
  std::uint32_t codes = 0;
  unsigned unknown = 0;
  ReadLine(*map, first, along, n, codes, unknown);
  // Known codes are kept in full; the code bits of an unknown entry are those of an older binding.
  if (unknown == 0) return codes == 0;
  // A line unknown from end to end, the common case where the walk enters fresh ground, as the
  // general way takes it when the run's box fits: kept apart, without that way's bookkeeping.
  if (kWideLanes && unknown == (1u << n) - 1u && pickType == ThresholdCalculator::kNoiseReduction && step == 1 &&
      RunBoxFits(*image, 2 * c, 2 * r, n, vertical)) {
    if (vertical ? RunBoxIsFlatAt<true>(*image, 2 * c, 2 * r, n) : RunBoxIsFlatAt<false>(*image, 2 * c, 2 * r, n)) {
      for (int k = 0; k < n; ++k) map->KeepZeroOn(first + k * along);
      return true;
    }
    std::uint32_t measured[5], any = 0;
    MeasureRun(c, r, n, vertical, measured);
    for (int k = 0; k < n; ++k) any |= measured[k];
    return any == 0;
  }
  return UnknownLineIsZero(c, r, n, vertical, unknown);
}

bool DiagonalWalk::UnknownLineIsZero(std::int32_t c, std::int32_t r, int n, bool vertical, unsigned unknown) {
  const std::int32_t along = vertical ? map->Columns() : 1;
  const std::int32_t first = r * map->Columns() + c;
  std::uint32_t codes = 0;
  for (int k = 0; k < n;) {
    if (((unknown >> k) & 1u) == 0) {
      codes |= MeasureMap::Code(map->Entry(first + k * along));
      ++k;
      continue;
    }
    // The run of unknown points from k: no bit of unknown lies at or beyond n.
    const int end = k + __builtin_ctz(~(unknown >> k));
    const std::int32_t rc = vertical ? c : c + k, rr = vertical ? r + k : r;
    if (pickType == ThresholdCalculator::kNoiseReduction && step == 1 &&
        RunIsSurelyFlat(*image, 2 * rc, 2 * rr, end - k, vertical)) {
      for (; k < end; ++k) map->KeepZeroOn(first + k * along);  // the box lies on the lattice
      continue;
    }
    std::uint32_t measured[5];
    MeasureRun(rc, rr, end - k, vertical, measured);
    for (int i = 0; i < end - k; ++i) codes |= measured[i];
    k = end;
  }
  return codes == 0;
}

void DiagonalWalk::MeasureRun(std::int32_t c, std::int32_t r, int n, bool vertical, std::uint32_t* codes) {
  if (n > 5) n = 5;  // a box is at most five points across
  const std::uint16_t* q = image->At(2 * step * c, 2 * step * r);
  if (vertical) {
    MeasureRunOf<true>(pickType, *image, q, step, n, codes);
  } else {
    MeasureRunOf<false>(pickType, *image, q, step, n, codes);
  }
  for (int k = 0; k < n; ++k) map->Keep(map->Index(vertical ? c : c + k, vertical ? r + k : r), codes[k]);
}

int PointAndEdgePattern::ComparePoint(const PointAndEdgePattern* a, const PointAndEdgePattern* b) {
  if (b->point.y != a->point.y) return b->point.y - a->point.y;
  return b->point.x - a->point.x;
}

namespace {

// Edge patterns that a move into the cell turns into a crossing: bit n set for pattern n.
struct CrossingMasks {
  std::uint16_t rising;
  std::uint16_t falling;
};

constexpr std::uint16_t Mask(int a, int b, int c, int d) {
  return static_cast<std::uint16_t>((1u << a) | (1u << b) | (1u << c) | (1u << d));
}

constexpr CrossingMasks kRight{Mask(1, 4, 5, 6), Mask(9, 10, 11, 14)};
constexpr CrossingMasks kDown{Mask(1, 2, 3, 9), Mask(6, 12, 13, 14)};
constexpr CrossingMasks kUp{Mask(4, 8, 9, 12), Mask(3, 6, 7, 11)};
constexpr CrossingMasks kLeft{Mask(2, 6, 8, 10), Mask(5, 7, 9, 13)};

}  // namespace

int EdgeSearcher::Start(const GrayImage& image, const LineSegment& segment,
                        const AbstractEdgeTracerSubroutine& callback, unsigned s) const {
  PtrManhattanLineSegment walk;
  walk.Set(image, segment);
  return Start(image, walk, callback, s);
}

int EdgeSearcher::Start(const GrayImage& image, const PtrManhattanLineSegment& walk,
                        const AbstractEdgeTracerSubroutine& callback, unsigned s) const {
  subroutine = &callback;
  step = s;
  previous.pixel = walk.pixel;
  const std::int64_t k = static_cast<std::int64_t>(s);
  std::int64_t position = 0;
  std::int64_t threshold = k * walk.sideInterval / 2;
  PtrPoint current{walk.pixel};
  for (;;) {
    if (Start(image, current) != 0) return 1;
    current.pixel += k * walk.mainStep;
    position += k * walk.mainAdvance;
    if (position > walk.squaredLength) return 0;
    if (position >= threshold) {
      if (Start(image, current) != 0) return 1;
      current.pixel += k * walk.sideStep;
      position += k * walk.sideAdvance;
      if (position > walk.squaredLength) return 0;
      threshold += k * walk.sideInterval;
    }
  }
}

int EdgeSearcher::Start(const GrayImage& image, const PtrPoint& point) const {
  const int s = static_cast<int>(step);
  if (point.pixel == previous.pixel) {
    int px, py;
    image.ToCoordinates(point.pixel, px, py);
    tracer.Place(image, px, py, s, ThresholdCalculator::kNoiseReduction);
    return 0;
  }
  const std::ptrdiff_t difference = point.pixel - previous.pixel;
  const std::ptrdiff_t row = static_cast<std::ptrdiff_t>(s) * static_cast<std::ptrdiff_t>(image.stride);
  const CrossingMasks* masks;
  if (difference == s) {
    tracer.MoveRight(image);
    masks = &kRight;
  } else if (difference == -s) {
    tracer.MoveLeft(image);
    masks = &kLeft;
  } else if (difference == row) {
    tracer.MoveDown(image);
    masks = &kDown;
  } else if (difference == -row) {
    tracer.MoveUp(image);
    masks = &kUp;
  } else {
    previous = point;
    return 0;
  }
  const std::uint16_t bit = static_cast<std::uint16_t>(1u << tracer.pattern);
  const bool rising = (masks->rising & bit) != 0;
  if (!rising && (masks->falling & bit) == 0) {
    previous = point;
    return 0;
  }
  if (!tracer.invalid) {
    found = tracer;
    found.invalid = false;
    const int answer = subroutine->Start(image, rising, found);
    if (answer != 0) return answer;
  }
  previous = point;
  return 0;
}

}  // namespace DEC2DZarn
