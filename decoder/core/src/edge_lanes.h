// Lane primitives of the threshold windows and the edge tracer: noise-reduction picks of several
// points at once in 128-bit lanes, and the least and greatest of eight levels in vector lanes.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>

#include "core/edge_tracer.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace DEC2DZarn {
namespace edge_lanes {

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

// Eight levels as signed lanes (level - 32768), so that one instruction takes a minimum or maximum.
typedef std::int16_t Lanes __attribute__((vector_size(16)));

inline Lanes LoadLanes(const std::uint16_t* p) {
  Lanes v;
  std::memcpy(&v, p, sizeof v);
  const std::int16_t bias = static_cast<std::int16_t>(-32768);
  return v ^ Lanes{bias, bias, bias, bias, bias, bias, bias, bias};
}

inline void TakeLanes(Lanes v, Lanes& lo, Lanes& hi) {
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
inline int LanesRange(Lanes lo, Lanes hi) {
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

}  // namespace edge_lanes
}  // namespace DEC2DZarn
