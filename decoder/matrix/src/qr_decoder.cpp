/*
 * Turns a candidate area of a grayscale image into a decoded QR label: finders are located,
 * version and format readings are taken for up to two groupings of them, and weighted votes choose
 * which code models are tried. Each model's decoding function lays a mesh of sample points over
 * the symbol, binarizes it into modules_, reads and corrects the codewords in stream_, and hands
 * them to Finish for conversion. The steps pass their results on through members, so they depend
 * on running in this order. A round on plain luminance comes first, and one on sharpened luminance
 * follows when it fails. On success modules_ is overwritten with the ideal symbol, against which
 * the quality figures are measured.
 */
#include "matrix/qr_decoder.h"

#include <cstdlib>
#include <cstring>
#include <initializer_list>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif
#if defined(__SSE2__) && defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
#include <immintrin.h>
#endif

#include "core/binary_heap.h"
#include "core/dec_math.h"
#include "core/geometry.h"
#include "core/pixel_walk.h"
#include "qr_sampling.h"
#include "matrix/qr_tables.h"

namespace DEC2DZarn {

namespace {

// GeometryEx::GetLapLuminance(image, p, 8) for a point SampleMesh accepts: the twelve
// pixels around the 2x2 block read once each, in 32 bits. The centre pairs b + c and a + d are
// shared by two sharpened pixels each, and the blend takes 255 * u + w * (v - u) for
// (255 - w) * u + w * v: a sharpened pixel is clipped to 1023 and a weight is at most 255, so
// every term stays under 2^27.
inline std::uint32_t LapLevel(const std::uint16_t* pixels, std::int32_t s, const Point& p) {
  // The whole part of p picks the upper left pixel of the block and the low eight bits become the
  // blend weights. For p = (1000, 600) that is column 3, row 2 with wx1 = 232 and wy1 = 88, and
  // the reads below cover columns 2 to 5 and rows 1 to 4. The caller must keep that margin inside
  // the image, as nothing is checked here.
  const std::uint16_t* const q = pixels + ((p.x >> 8) + (p.y >> 8) * s);
  const std::uint16_t* const r = q + s;
  const std::int32_t a = q[0], b = q[1], c = r[0], d = r[1];
  const std::int32_t bc = b + c, ad = a + d;
  auto clip = [](std::int32_t v) { return v < 0 ? 0 : (v > 1023 ? 1023 : v); };
  // Five times the pixel less its four direct neighbours leaves a flat area as it is and
  // exaggerates steps: 100 with neighbours 100, 100, 100 and 60 becomes 500 - 360 = 140. Negative
  // results have to be clipped before the blend, whose sum is shifted as an unsigned value.
  const std::int32_t l00 = clip(5 * a - bc - (q[-s] + q[-1]));
  const std::int32_t l10 = clip(5 * b - ad - (q[1 - s] + q[2]));
  const std::int32_t l01 = clip(5 * c - ad - (r[s] + r[-1]));
  const std::int32_t l11 = clip(5 * d - bc - (r[s + 1] + r[2]));
  const std::int32_t wx1 = p.x & 255, wy1 = p.y & 255;
  const std::int32_t left = 255 * l00 + wy1 * (l01 - l00), right = 255 * l10 + wy1 * (l11 - l10);
  // The weights of an axis add up to 255 while the shift divides by 65536, so levels come out
  // slightly low: a flat 100 gives 6502500 >> 16 = 99, and the largest value, 1023, gives 1015.
  // The vector forms below reproduce this rounding, so a change here has to be made in them as
  // well.
  return static_cast<std::uint32_t>(255 * left + wx1 * (right - left)) >> 16;
}

#if defined(__SSE2__)
// LapLevel in 128-bit lanes: the four sharpened pixels side by side in 32 bits, saturated to 16
// and clipped there (the same clip: saturation keeps the order and both bounds), then each
// column blend as one multiply-add of 16-bit pairs.
inline std::uint32_t LapLevelWide(const std::uint16_t* pixels, std::int32_t s, const Point& p) {
  const std::uint16_t* const q = pixels + ((p.x >> 8) + (p.y >> 8) * s);
  const __m128i zero = _mm_setzero_si128();
  std::uint32_t above, below;
  // Two pixels each from the row above and the row below the block. Together with the two 8-byte
  // loads at q - 1 and q + s - 1 these are the same twelve pixels the scalar form reads, so the
  // same margin is enough.
  std::memcpy(&above, q - s, 4);
  std::memcpy(&below, q + 2 * s, 4);
  const __m128i r0 = _mm_unpacklo_epi16(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(q - 1)), zero);
  const __m128i r1 = _mm_unpacklo_epi16(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(q + s - 1)), zero);
  const __m128i ra = _mm_unpacklo_epi16(_mm_cvtsi32_si128(static_cast<int>(above)), zero);
  const __m128i rb = _mm_unpacklo_epi16(_mm_cvtsi32_si128(static_cast<int>(below)), zero);
  // Lanes l00, l10, l01, l11: centres a b c d and their four neighbours each.
  const __m128i centre = _mm_unpacklo_epi64(_mm_srli_si128(r0, 4), _mm_srli_si128(r1, 4));
  const __m128i left = _mm_unpacklo_epi64(r0, r1);
  const __m128i right = _mm_unpacklo_epi64(_mm_srli_si128(r0, 8), _mm_srli_si128(r1, 8));
  const __m128i up = _mm_unpacklo_epi64(ra, centre);
  const __m128i down = _mm_unpacklo_epi64(_mm_unpackhi_epi64(centre, centre), rb);
  const __m128i v = _mm_sub_epi32(_mm_add_epi32(centre, _mm_slli_epi32(centre, 2)),
                                  _mm_add_epi32(_mm_add_epi32(up, down), _mm_add_epi32(left, right)));
  __m128i h = _mm_packs_epi32(v, v);
  h = _mm_min_epi16(_mm_max_epi16(h, zero), _mm_set1_epi16(1023));
  h = _mm_shufflelo_epi16(h, _MM_SHUFFLE(3, 1, 2, 0));  // l00 l01 l10 l11
  const std::int32_t wx1 = p.x & 255, wy1 = p.y & 255;
  // With l00 next to l01 and l10 next to l11, the repeated weight pair blends both columns at
  // once, the left one into lane 0 and the right one into lane 1. For wy1 = 64 the pair is 191 and
  // 64.
  const __m128i m = _mm_madd_epi16(h, _mm_set1_epi32((255 - wy1) | (wy1 << 16)));
  const std::uint32_t l = static_cast<std::uint32_t>(_mm_cvtsi128_si32(m));
  const std::uint32_t r = static_cast<std::uint32_t>(_mm_cvtsi128_si32(_mm_srli_si128(m, 4)));
  return ((255u - static_cast<std::uint32_t>(wx1)) * l + static_cast<std::uint32_t>(wx1) * r) >> 16;
}
// Tells SampleMesh that LapLevelWide is a vector form of its own; where it is false the scalar
// function is called directly.
constexpr bool kWideLanes = true;
#else
// Stands in on targets without SSE2, so that SampleMesh can name LapLevelWide in every build.
inline std::uint32_t LapLevelWide(const std::uint16_t* pixels, std::int32_t s, const Point& p) {
  return LapLevel(pixels, s, p);
}
constexpr bool kWideLanes = false;
#endif

#if defined(__SSE2__) && defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
// Set where the compiler can build single functions for AVX2 whatever the rest of the unit is
// built for. That says nothing about the processor in use, on which these instructions may be
// illegal, so SampleMesh also asks HostHasWideLanes() before it calls the functions below.
#define QR_SAMPLE_PAIRS 1
// LapLevelWide for two points at once, one per 128-bit half of 256-bit lanes; levels[i] for every
// point i below count & ~1 (the caller samples an odd last one). In each half the four sharpened
// pixels (centres a b c d) are 5 centre - (horizontal pair + vertical pair); the row blend is the
// same multiply-add, the column blend a 32-bit product (under 2^27, as in the scalar form).
__attribute__((target("avx2"))) void LapLevelPairs(const std::uint16_t* pixels, std::int32_t s, const Point* points,
                                                   unsigned count, std::uint16_t* levels) {
  const __m256i zero = _mm256_setzero_si256(), most = _mm256_set1_epi16(1023);
  const __m128i low = _mm_set1_epi32(255);
  // Picks lane 0 of the lower and lane 0 of the upper half, which is where each point's finished
  // level ends up.
  const __m256i firsts = _mm256_setr_epi32(0, 4, 0, 4, 0, 4, 0, 4);
  const __m128i strides = _mm_set1_epi32(s);
  // Two points load as x0 y0 x1 y1, so lanes 1 and 3 hold the y weights: the first is spread over
  // the lower half, the second over the upper.
  const __m256i halves = _mm256_setr_epi32(1, 1, 1, 1, 3, 3, 3, 3);
  // Rounded down to an even count: with 529 points the loop writes 528 levels and leaves the last
  // to the caller. For a count of 0 or 1 it does not run at all.
  const Point* const end = points + (count & ~1u);
  for (const Point* at = points; at != end; at += 2, levels += 2) {
    // Both points' pixel offsets (x >> 8) + (y >> 8) s in one register.
    const __m128i p = _mm_loadu_si128(reinterpret_cast<const __m128i*>(at));
    const __m128i whole = _mm_srai_epi32(p, 8);
    // The shuffle doubles each y over its pair of lanes, so that after the product and the sum
    // lane 0 holds x0 + y0 * s and lane 2 holds x1 + y1 * s. Lanes 1 and 3 are by-products that
    // are not read.
    const __m128i offsets =
        _mm_add_epi32(whole, _mm_mullo_epi32(_mm_shuffle_epi32(whole, _MM_SHUFFLE(3, 3, 1, 1)), strides));
    const std::uint16_t* const qa = pixels + _mm_cvtsi128_si32(offsets);
    const std::uint16_t* const qb = pixels + _mm_extract_epi32(offsets, 2);
    // Rows [L a b R] and [L c d R] of both points, and [up a, up b, down c, down d].
    __m128i row0 = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(qa - 1));
    // The double-precision load is used purely to place eight bytes in the upper half; no
    // floating-point arithmetic touches the pixels.
    row0 = _mm_castpd_si128(_mm_loadh_pd(_mm_castsi128_pd(row0), reinterpret_cast<const double*>(qb - 1)));
    __m128i row1 = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(qa + s - 1));
    row1 = _mm_castpd_si128(_mm_loadh_pd(_mm_castsi128_pd(row1), reinterpret_cast<const double*>(qb + s - 1)));
    std::uint32_t ua, da, ub, db;
    std::memcpy(&ua, qa - s, 4);
    std::memcpy(&da, qa + 2 * s, 4);
    std::memcpy(&ub, qb - s, 4);
    std::memcpy(&db, qb + 2 * s, 4);
    const __m128i ends = _mm_setr_epi32(static_cast<int>(ua), static_cast<int>(da), static_cast<int>(ub), static_cast<int>(db));
    const __m256i r0 = _mm256_cvtepu16_epi32(row0), r1 = _mm256_cvtepu16_epi32(row1);
    const __m256i ud = _mm256_cvtepu16_epi32(ends);
    // Takes the middle two pixels of [L a b R] and of [L c d R], which gives a b c d in each half.
    const __m256i centre = _mm256_castps_si256(
        _mm256_shuffle_ps(_mm256_castsi256_ps(r0), _mm256_castsi256_ps(r1), _MM_SHUFFLE(2, 1, 2, 1)));
    // The lower pairs [L a] and [L c] plus the upper pairs [b R] and [d R] give every centre the
    // sum of its left and right neighbours: L + b for a, a + R for b, and likewise for c and d.
    const __m256i across = _mm256_add_epi32(_mm256_unpacklo_epi64(r0, r1), _mm256_unpackhi_epi64(r0, r1));
    // Swapping the two halves of the centres puts c d a b beside up a, up b, down c, down d. The
    // neighbour inside the block and the one outside it are added in one step.
    const __m256i along = _mm256_add_epi32(ud, _mm256_shuffle_epi32(centre, _MM_SHUFFLE(1, 0, 3, 2)));
    const __m256i v = _mm256_sub_epi32(_mm256_add_epi32(centre, _mm256_slli_epi32(centre, 2)),
                                       _mm256_add_epi32(across, along));
    __m256i h = _mm256_packs_epi32(v, v);
    h = _mm256_min_epi16(_mm256_max_epi16(h, zero), most);
    h = _mm256_shufflelo_epi16(h, _MM_SHUFFLE(3, 1, 2, 0));  // l00 l01 l10 l11
    // Weights of both points: [wx, wy] fractions, the rows' pairs (255 - wy) | wy << 16 spread over
    // each half, the columns' [255 - wx, wx].
    const __m128i w1 = _mm_and_si128(p, low), w0 = _mm_sub_epi32(low, w1);
    // Each 32-bit lane holds 255 - w in its low and w in its high 16 bits, the layout the
    // multiply-add expects. The cast leaves the upper 128 bits undefined, which does no harm
    // because indexes 1 and 3 read from the lower ones.
    const __m256i rows = _mm256_permutevar8x32_epi32(_mm256_castsi128_si256(_mm_or_si128(w0, _mm_slli_epi32(w1, 16))), halves);
    const __m256i columns = _mm256_inserti128_si256(_mm256_castsi128_si256(_mm_unpacklo_epi32(w0, w1)),
                                                    _mm_unpackhi_epi32(w0, w1), 1);
    // In each half lanes 0 and 1 are the left and right column with their x weights. Lanes 2 and 3
    // come from the duplicated upper half of the pack and the y weights; they mean nothing and are
    // dropped further down.
    const __m256i m = _mm256_mullo_epi32(_mm256_madd_epi16(h, rows), columns);
    // Swapping neighbouring lanes and adding brings left plus right into lane 0, and the shift
    // then matches the scalar rounding.
    const __m256i sum = _mm256_srli_epi32(_mm256_add_epi32(m, _mm256_shuffle_epi32(m, _MM_SHUFFLE(2, 3, 0, 1))), 16);
    // Both levels (below 2^16) side by side: halves' first lanes together, packed to 16 bits.
    const __m128i both = _mm256_castsi256_si128(_mm256_permutevar8x32_epi32(sum, firsts));
    // The first point's level lies in the low 16 bits, so on this little-endian target the
    // four-byte copy stores the levels in point order.
    const std::uint32_t word = static_cast<std::uint32_t>(_mm_cvtsi128_si32(_mm_packus_epi32(both, both)));
    std::memcpy(levels, &word, 4);
  }
}

// GeometryEx::GetLuminance(image, p, 8) for two points at once, one per 128-bit half, as
// LapLevelPairs: [a b c d] widened to 32 bits, times [255 - wy, 255 - wy, wy, wy], the columns summed,
// times [255 - wx, wx] and summed. The total stays below 255 * 255 * 65536 < 2^32, so the 32-bit
// products and sums are the scalar form's unsigned ones.
__attribute__((target("avx2"))) void PlainLevelPairs(const std::uint16_t* pixels, std::int32_t s, const Point* points,
                                                     unsigned count, std::uint16_t* levels) {
  const __m128i low = _mm_set1_epi32(255);
  const __m256i firsts = _mm256_setr_epi32(0, 4, 0, 4, 0, 4, 0, 4);
  const __m128i strides = _mm_set1_epi32(s);
  const Point* const end = points + (count & ~1u);
  for (const Point* at = points; at != end; at += 2, levels += 2) {
    // Both points' pixel offsets (x >> 8) + (y >> 8) s in one register.
    const __m128i p = _mm_loadu_si128(reinterpret_cast<const __m128i*>(at));
    const __m128i whole = _mm_srai_epi32(p, 8);
    const __m128i offsets =
        _mm_add_epi32(whole, _mm_mullo_epi32(_mm_shuffle_epi32(whole, _MM_SHUFFLE(3, 3, 1, 1)), strides));
    const std::uint16_t* const qa = pixels + _mm_cvtsi128_si32(offsets);
    const std::uint16_t* const qb = pixels + _mm_extract_epi32(offsets, 2);
    // Two pixels per copy, the upper and the lower pair of the 2x2 block. Nothing outside the
    // block is read here, since no sharpening takes place.
    std::uint32_t a0, a1, b0, b1;
    std::memcpy(&a0, qa, 4);
    std::memcpy(&a1, qa + s, 4);
    std::memcpy(&b0, qb, 4);
    std::memcpy(&b1, qb + s, 4);
    const __m256i v = _mm256_cvtepu16_epi32(
        _mm_setr_epi32(static_cast<int>(a0), static_cast<int>(a1), static_cast<int>(b0), static_cast<int>(b1)));
    const __m128i w1 = _mm_and_si128(p, low), w0 = _mm_sub_epi32(low, w1);
    // [255 - wx, wx, 255 - wy, wy] of each point.
    const __m256i w = _mm256_inserti128_si256(_mm256_castsi128_si256(_mm_unpacklo_epi32(w0, w1)),
                                              _mm_unpackhi_epi32(w0, w1), 1);
    // The shuffle picks lanes 2 and 3 of w, the y weights, giving 255 - wy to a and b and wy to c
    // and d.
    const __m256i t = _mm256_mullo_epi32(v, _mm256_shuffle_epi32(w, _MM_SHUFFLE(3, 3, 2, 2)));
    // Adding t to itself with its halves swapped puts a + c in lane 0 and b + d in lane 1, both
    // already weighted by row, where they meet 255 - wx and wx. The other two lanes are
    // by-products.
    const __m256i u = _mm256_mullo_epi32(_mm256_add_epi32(t, _mm256_shuffle_epi32(t, _MM_SHUFFLE(1, 0, 3, 2))), w);
    const __m256i sum = _mm256_srli_epi32(_mm256_add_epi32(u, _mm256_shuffle_epi32(u, _MM_SHUFFLE(2, 3, 0, 1))), 16);
    // Both levels (below 2^16) side by side: halves' first lanes together, packed to 16 bits.
    const __m128i both = _mm256_castsi256_si128(_mm256_permutevar8x32_epi32(sum, firsts));
    const std::uint32_t word = static_cast<std::uint32_t>(_mm_cvtsi128_si32(_mm_packus_epi32(both, both)));
    std::memcpy(levels, &word, 4);
  }
}
#endif

// Whether each of the count points has x - 512 below spanX and y - 512 below spanY, as unsigned
// values. In 128-bit lanes two points a register, four a turn: the unsigned order is the signed one
// with the top bit flipped, and adding 2^31 - 512 subtracts 512 and flips it at once.
bool AllInside(const Point* points, unsigned count, std::uint32_t spanX, std::uint32_t spanY, bool portable) {
  // Shared between the vector part and the scalar loop, which goes on at the first point not yet
  // tested. With a count of 0 neither runs and the answer is true.
  unsigned i = 0;
  std::uint32_t outside = 0;
#if defined(__SSE2__)
  if (!portable) {
    // For x = 600 the sum is 88 above the smallest signed value, and a span of 1000 flips to 1000
    // above it, so the point passes. For x = 500 the sum is 12 below 2^31, a large positive
    // number, and the point fails. A span of 0 flips to the smallest value itself, which no sum
    // can be below.
    const __m128i shift = _mm_set1_epi32(0x7FFFFE00);
    const int sx = static_cast<int>(spanX ^ 0x80000000u), sy = static_cast<int>(spanY ^ 0x80000000u);
    const __m128i span = _mm_set_epi32(sy, sx, sy, sx);
    __m128i inside = _mm_set1_epi32(-1);
    // Results are gathered in one mask without an early exit, so one failing coordinate decides
    // the outcome while the loop stays free of branches that depend on the data.
    for (; i + 4 <= count; i += 4) {
      const __m128i p = _mm_loadu_si128(reinterpret_cast<const __m128i*>(points + i));
      const __m128i q = _mm_loadu_si128(reinterpret_cast<const __m128i*>(points + i + 2));
      inside = _mm_and_si128(inside, _mm_and_si128(_mm_cmpgt_epi32(span, _mm_add_epi32(p, shift)),
                                                   _mm_cmpgt_epi32(span, _mm_add_epi32(q, shift))));
    }
    // After the loop at most three points are left; this takes two of them, so the scalar loop
    // below has at most one to do.
    if (i + 2 <= count) {
      const __m128i p = _mm_loadu_si128(reinterpret_cast<const __m128i*>(points + i));
      inside = _mm_and_si128(inside, _mm_cmpgt_epi32(span, _mm_add_epi32(p, shift)));
      i += 2;
    }
    // Each passing coordinate contributes four set bits, so a mask other than 0xFFFF means that at
    // least one coordinate has failed.
    outside = _mm_movemask_epi8(inside) != 0xFFFF ? 1u : 0u;
  }
#else
  (void)portable;
#endif
  for (; i < count; ++i) {
    // The subtraction is unsigned, so a coordinate below 512, negative ones included, wraps to a
    // huge value and fails the same comparison that catches the far edge.
    outside |= static_cast<std::uint32_t>(static_cast<std::uint32_t>(points[i].x) - 512u >= spanX) |
               static_cast<std::uint32_t>(static_cast<std::uint32_t>(points[i].y) - 512u >= spanY);
  }
  return outside == 0;
}

// One vote of the code-model choice.
struct ModelVote {
  // 0 and 4 stand for model 1, 1 and 5 for model 2, 2 and 3 for Micro QR plain and mirrored.
  // Values from 4 up belong to the second finder group, the others to the first.
  std::uint32_t model;
  std::uint32_t count;
};

}  // namespace

// All nine work buffers come out of scratch before any is checked. If one is missing, carved_
// stays false, no table is laid over storage, and the public Start turns every candidate down. The
// members hold views of this memory, so it has to outlive the decoder's use.
QRCodeDecoder::QRCodeDecoder(SharedMemoryDistributor& scratch, const QRSettings& settings, QRSharedWorkTable& shared)
    : settings_(settings), shared_(shared), conversion_(settings) {
  Point* mesh = scratch.Take<Point>(kTableCells);
  std::uint16_t* plain = scratch.Take<std::uint16_t>(kTableCells);
  std::uint16_t* lap = scratch.Take<std::uint16_t>(kTableCells);
  bool* modules = scratch.Take<bool>(kTableCells);
  int* sequence = scratch.Take<int>(kTableCells);
  int* mirrored = scratch.Take<int>(kTableCells);
  BitAndLuminance* bits = scratch.Take<BitAndLuminance>(kTableCells);
  unsigned short* e1 = scratch.Take<unsigned short>(CalcErasureIndexSubroutine::kMaxCandidates);
  unsigned short* e2 = scratch.Take<unsigned short>(CalcErasureIndexSubroutine::kMaxCandidates);
  carved_ = mesh != nullptr && plain != nullptr && lap != nullptr && modules != nullptr &&
            sequence != nullptr && mirrored != nullptr && bits != nullptr && e1 != nullptr && e2 != nullptr;
  if (!carved_) return;
  // Assigns the table part of the mesh alone, which is why the number of fraction bits is set
  // separately. It is 8 because mesh points are in 1/256 pixel, the unit the samplers shift and
  // mask by.
  static_cast<VariableSizeVirtualTable<Point>&>(mesh_) = VariableSizeVirtualTable<Point>::Over(mesh, 256, 256);
  mesh_.fractionBits = 8;
  plainMap_ = CommonLuminanceMap::Over(plain, 256, 256);
  lapMap_ = CommonLuminanceMap::Over(lap, 256, 256);
  modules_ = VariableSizeVirtualTable<bool>::Over(modules, 256, 256);
  sequence_ = VariableSizeVirtualTable<int>::Over(sequence, 256, 256);
  mirroredSequence_ = VariableSizeVirtualTable<int>::Over(mirrored, 256, 256);
  // These arrays start empty over their storage; the erasure code fills them for one mesh at a
  // time.
  bits_ = VariableLengthVirtualArray<BitAndLuminance>{bits, 0};
  plainErasures_ = VariableLengthVirtualArray<unsigned short>{e1, 0};
  mirroredErasures_ = VariableLengthVirtualArray<unsigned short>{e2, 0};
}

// Handles one candidate from finder search to label and returns false at the first step that finds
// nothing to go on with. The decoding itself lies in the overload that takes finder groups; this
// one adds the bookkeeping around it, namely the polarity, the areas already searched and the
// quality figures.
bool QRCodeDecoder::Start(const GrayImage& image, const Region& region, DecodedLabel& label) {
  if (!carved_) return false;
  const bool readQr = settings_.qrCode.Bool() || settings_.qrCodeAlways.Bool();
  if (!readQr && !settings_.microQr.Bool()) return false;
  const int polarity = settings_.polarity.Enum();
  // Polarity 0 allows dark symbols, 1 light ones and 2 both; with another value neither is
  // allowed.
  const bool darkAllowed = polarity == 0 || polarity == 2;
  const bool lightAllowed = polarity == 1 || polarity == 2;
  Region scaled;
  // The candidate comes in whole pixels while finders are kept in 1/256 pixel, so it is scaled
  // before its centre is compared with them.
  for (int i = 0; i < 4; ++i) scaled.corner[i] = Point{region.corner[i].x * 256, region.corner[i].y * 256};
  Point centre;
  Geometry::CalcCenterPoint(scaled, centre);
  // A candidate centred on a finder met earlier is skipped before the costly search.
  if (searched_.IsIncluded(centre)) return false;
  // The image stays as it is through one candidate: alignment searches repeated by the mesh
  // families are answered from the first.
  struct Remembering {
    const QRMiniFinderSearcher& searcher;
    explicit Remembering(const QRMiniFinderSearcher& s) : searcher(s) { searcher.Remember(true); }
    // Runs on each of the returns below, so remembered answers last for this one candidate and
    // cannot be taken for those of another image.
    ~Remembering() { searcher.Remember(false); }
  } remembering(model2Mesh_.searcher());
  QRFinderRegion found[3];
  StackInterface<QRFinderRegion> finders = StackInterface<QRFinderRegion>::Over(found, 3);
  bool negative = false;
  if (!finderSearcher_.Start(image, region, darkAllowed, lightAllowed, finders, negative)) return false;
  // Recorded before decoding is attempted, so a symbol that fails to decode is not tried again
  // through another candidate on the same finders.
  for (unsigned i = 0; i < finders.Count(); ++i) searched_.stack.Push(finders[i]);  // a full stack records no more
  QRFinderGroup groupStorage[2];
  StackInterface<QRFinderGroup> groups = StackInterface<QRFinderGroup>::Over(groupStorage, 2);
  if (!QRFinderSearcher::CalcFinderPosition(finders, groups)) return false;
  unsigned moduleSize = 0;
  // Acts as a gate: finders for which no module size can be worked out end the candidate here.
  if (!QRFinderRegion::CalcModuleSize(finders, moduleSize)) return false;
  const int result = Start(image, negative, groups, label);
  if (result == 0) return false;
  label.negative = negative;
  // By now modules_ holds the ideal symbol drawn by Finish and decodedMap_ the luminance map that
  // was binarized last. Their inner product tells how well the image agrees with what was decoded,
  // so this has to come after a successful decode.
  if (settings_.quality.Bool() && decodedMap_ != nullptr) {
    long long product = 0;
    int ratio = 0;
    signed char angle = 0;
    BinarizationSubroutine::CalcInnerProduct(*decodedMap_, modules_, product, ratio, angle, 1);
    const long long cells = static_cast<long long>(modules_.columns) * modules_.rows;
    label.tuningResult.valid = true;
    // Average agreement per module; the test keeps an empty table from causing a division by zero.
    label.tuningResult.rate = static_cast<std::int32_t>(cells > 0 ? product / cells : 0);
    label.tuningResult.ratio = ratio;
    label.tuningResult.angle = angle;
    label.tuningResult.overlapCount = 0;
  }
  return true;
}

// Takes version and format readings for each finder group and leaves the choice of model to Vote.
// A failed reading is reset to an empty one, so nothing half filled can cast a vote.
int QRCodeDecoder::Start(const GrayImage& image, bool negative, const StackInterface<QRFinderGroup>& groups,
                         DecodedLabel& label) {
  const unsigned ng = groups.Count();
  if (ng == 0) return 0;
  // Zeroed so that with a single group the second entry has no valid reading.
  QRCodeVersionReader::Readings readings[2] = {};
  if (ng == 2) {
    const QRFinderGroup& g = groups[1];
    if (versionReader_.Start(image, *g.topLeft, g.topRight, g.bottomLeft, negative, readings[1]) == 0) {
      readings[1] = QRCodeVersionReader::Readings{};
    }
  }
  {
    const QRFinderGroup& g = groups[0];
    if (versionReader_.Start(image, *g.topLeft, g.topRight, g.bottomLeft, negative, readings[0]) == 0) {
      // A lone group without readings ends the attempt, while with two groups the second may still
      // carry the decode.
      if (ng == 1) return 0;
      readings[0] = QRCodeVersionReader::Readings{};
    }
  }
  return Vote(image, negative, groups, readings, label);
}

// Every model with a valid format reading gets a vote weighted by how few bits had to be
// corrected. The votes are sorted and tried in turn until one decodes. Returns 0 when there is no
// vote or no model succeeds.
int QRCodeDecoder::Vote(const GrayImage& image, bool negative, const StackInterface<QRFinderGroup>& groups,
                        const QRCodeVersionReader::Readings (&readings)[2], DecodedLabel& label) {
  const unsigned ng = groups.Count();
  if (ng == 0) return 0;
  ModelVote votes[6];
  unsigned voteCount = 0;
  // Votes for the same model are added together. There are six model values, so the array has room
  // for all of them.
  auto add = [&](std::uint32_t model, std::uint32_t n) {
    for (unsigned i = 0; i < voteCount; ++i) {
      if (votes[i].model == model) {
        votes[i].count += n;
        return;
      }
    }
    if (voteCount < 6) votes[voteCount++] = ModelVote{model, n};
  };
  // The better of the plain and the mirrored reading counts, and three or more corrections weigh
  // the same. With one corrected bit in the plain and two in the mirrored reading, c ends at 1 and
  // the weight is 3; the result always lies between 1 and 4.
  auto weight = [](const QRFormatInformation& p, const QRFormatInformation& m) {
    unsigned c = 3;
    if (p.valid && p.corrected < c) c = p.corrected;
    if (m.valid && m.corrected < c) c = m.corrected;
    return 4 - c;
  };
  const QRCodeVersionReader::Readings& r1 = readings[0];
  const QRCodeVersionReader::Readings& r2 = readings[1];
  if (r1.microMirrored.valid) add(3, 4 - r1.microMirrored.corrected);
  if (r1.microPlain.valid) add(2, 4 - r1.microPlain.corrected);
  if (ng == 2 && (r2.model1Plain.valid || r2.model1Mirrored.valid)) add(4, weight(r2.model1Plain, r2.model1Mirrored));
  if (r1.model1Plain.valid || r1.model1Mirrored.valid) add(0, weight(r1.model1Plain, r1.model1Mirrored));
  if (ng == 2 && (r2.model2Plain.valid || r2.model2Mirrored.valid)) add(5, weight(r2.model2Plain, r2.model2Mirrored));
  if (r1.model2Plain.valid || r1.model2Mirrored.valid) add(1, weight(r1.model2Plain, r1.model2Mirrored));
  if (voteCount == 0) return 0;
  // The heap works on the votes array itself, so pushing all entries and popping them again leaves
  // that array sorted by count, without further storage.
  BinaryHeap<ModelVote> heap(votes, 6, [](const ModelVote* a, const ModelVote* b) {
    return static_cast<int>(a->count) - static_cast<int>(b->count);
  });
  for (unsigned i = 0; i < voteCount; ++i) heap.Push();
  while (heap.count > 0) heap.Pop();
  const bool readQr = settings_.qrCode.Bool() || settings_.qrCodeAlways.Bool();
  for (unsigned i = 0; i < voteCount; ++i) {
    const std::uint32_t model = votes[i].model;
    const QRFinderGroup& g = groups[model >= 4 ? 1 : 0];
    const QRCodeVersionReader::Readings& r = readings[model >= 4 ? 1 : 0];
    int result = 0;
    if (model == 2 || model == 3) {
      // Meeting a vote for a family that is switched off ends the whole choice; the votes after it
      // are not tried. The same holds for readQr in the other two branches.
      if (!settings_.microQr.Bool()) return 0;
      const MicroQRFormatInformation& f = model == 2 ? r.microPlain : r.microMirrored;
      if (f.valid) result = DecodeMicroCommonVersions(image, *g.topLeft, negative, model == 3, f.version, f, label);
    } else if (model == 0 || model == 4) {
      if (!readQr) return 0;
      if (r.model1Plain.valid || r.model1Mirrored.valid) {
        // The plain reading's version is preferred, and the mirrored one serves when there is no
        // plain reading.
        const unsigned v = r.model1Plain.valid ? r.model1Plain.version : r.model1Mirrored.version;
        result = DecodeModel1CommonVersions(image, g.topLeft, g.topRight, g.bottomLeft, negative, v, r.model1Plain,
                                            r.model1Mirrored, label);
      }
    } else {
      if (!readQr) return 0;
      if (!r.model2Plain.valid && !r.model2Mirrored.valid) continue;
      const unsigned v = r.model2Plain.valid ? r.model2Plain.version : r.model2Mirrored.version;
      // The curved, small-version and version-one routes take all three finders by reference, so
      // each depends on this test before it dereferences the pointers.
      const bool three = g.topRight != nullptr && g.bottomLeft != nullptr;
      // For versions 1 to 6 several meshes are tried one after the other, the curved one first. A
      // later one runs only while result is still 0, so the order decides which mesh wins when
      // more than one would decode.
      if (three && v >= 1 && v <= 6) {
      result = DecodeCurvedModel2VersionOne(image, *g.topLeft, *g.topRight, *g.bottomLeft, negative, v,
                                              r.model2Plain, r.model2Mirrored, label);
      }
      if (result == 0 && three && v >= 2 && v <= 6) {
      result = DecodeModel2SmallVersions(image, *g.topLeft, *g.topRight, *g.bottomLeft, negative, v, r.model2Plain,
                                           r.model2Mirrored, label);
      }
      if (result == 0 && three && v >= 1 && v <= 6) {
      result = DecodeModel2VersionOne(image, *g.topLeft, *g.topRight, *g.bottomLeft, negative, v, r.model2Plain,
                                        r.model2Mirrored, label);
      }
      // The alignment-pattern grid also serves the small versions when the lines through the
      // finders do not.
      if (result == 0) {
      // Takes pointers and therefore also runs with a finder missing. It has no upper version test
      // here, so versions above 6 come straight to it.
      result = DecodeModel2CommonVersions(image, g.topLeft, g.topRight, g.bottomLeft, negative, v, r.model2Plain,
                                            r.model2Mirrored, label);
      }
      // Without version information the estimate rests on the finders' sizes, which a curved
      // label foreshortens: the neighbouring small versions get the curved grid too.
      for (const unsigned w : {v + 1, v - 1}) {
        // For v = 1 this tries 2 and skips 0; for v = 6 it skips 7 and tries 5. A v of 0 makes v -
        // 1 wrap to a huge unsigned value, which the upper bound rejects. The format readings can
        // be passed on unchanged, as level and mask do not depend on the version.
        if (result != 0 || !three || v > 6 || w < 1 || w > 6) continue;
        result = DecodeCurvedModel2VersionOne(image, *g.topLeft, *g.topRight, *g.bottomLeft, negative, w,
                                              r.model2Plain, r.model2Mirrored, label);
      }
    }
    if (result != 0) return result;
  }
  return 0;
}

// Fills map with one level per mesh point, plain or sharpened. It returns false if the map cannot
// take the mesh's size or a point lies too near the border for the sharpening reads. With portable
// set the scalar code is used; the levels are the same either way.
bool QRCodeDecoder::SampleMesh(const GrayImage& image, const CommonCodeMesh& mesh, bool laplacian,
                               CommonLuminanceMap& map, bool portable) {
  if (!map.Reshape(mesh.columns, mesh.rows)) return false;
  // Points two pixels or more from the top and left, over three from the right and bottom: one
  // unsigned comparison per axis, none passing when the image is too small.
  const std::int32_t right = (static_cast<std::int32_t>(image.width) - 3) * 256;
  const std::int32_t bottom = (static_cast<std::int32_t>(image.height) - 3) * 256;
  const std::uint32_t spanX = right > 512 ? static_cast<std::uint32_t>(right - 512) : 0u;
  const std::uint32_t spanY = bottom > 512 ? static_cast<std::uint32_t>(bottom - 512) : 0u;
  // One loop per sampler: when every point is inside (checked first, in one pass), over the whole
  // mesh without a test per point; otherwise row by row up to the first point outside, the levels
  // before it written.
  const bool inside = AllInside(mesh.data, mesh.columns * mesh.rows, spanX, spanY, portable);
  // The sampler is a template argument, so each of the three calls at the end gets its own loops
  // with the sampler built in rather than called through a pointer.
  auto sample = [&](auto level) {
    if (inside) {
      const Point* const points = mesh.data;
      std::uint16_t* const levels = map.data;
      const unsigned count = mesh.columns * mesh.rows;
      for (unsigned i = 0; i < count; ++i) levels[i] = static_cast<std::uint16_t>(level(points[i]));
      return true;
    }
    for (unsigned y = 0; y < mesh.rows; ++y) {
      const Point* const points = &mesh.At(0, y);
      std::uint16_t* const levels = &map.At(0, y);
      for (unsigned x = 0; x < mesh.columns; ++x) {
        // The single bar evaluates both axes and leaves one branch per point.
        if ((static_cast<std::uint32_t>(points[x].x) - 512u >= spanX) |
            (static_cast<std::uint32_t>(points[x].y) - 512u >= spanY)) {
          // The rest of the map keeps its old content, so the levels must not be used after a
          // false result.
          return false;
        }
        levels[x] = static_cast<std::uint16_t>(level(points[x]));
      }
    }
    return true;
  };
  // The image's fields in locals: the stores to the map could otherwise alias them.
  const std::uint16_t* const pixels = image.pixels;
  const std::int32_t stride = static_cast<std::int32_t>(image.stride);
#if defined(QR_SAMPLE_PAIRS)
  // Every point inside: two at a time where the host has 256-bit lanes, an odd last one alone.
  if (inside && !portable && HostHasWideLanes()) {
    const unsigned count = mesh.columns * mesh.rows;
    if (laplacian) {
      LapLevelPairs(pixels, stride, mesh.data, count, map.data);
      if ((count & 1u) != 0) map.data[count - 1] = static_cast<std::uint16_t>(LapLevelWide(pixels, stride, mesh.data[count - 1]));
    } else {
      PlainLevelPairs(pixels, stride, mesh.data, count, map.data);
      // The scalar sampler the pair form reproduces, so the last point gets the value it would
      // have had in a pair.
      if ((count & 1u) != 0) map.data[count - 1] = static_cast<std::uint16_t>(GeometryEx::GetLuminance(image, mesh.data[count - 1], 8));
    }
    return true;
  }
#endif
  if (!laplacian) return sample([&](const Point& p) { return GeometryEx::GetLuminance(image, p, 8); });
  if (kWideLanes && !portable) return sample([&](const Point& p) { return LapLevelWide(pixels, stride, p); });
  return sample([&](const Point& p) { return LapLevel(pixels, stride, p); });
}

// Samples the mesh and cuts it into modules_, with negative passed on for light-on-dark symbols.
// The result counts only if the table comes out as n by n modules.
bool QRCodeDecoder::Binarize(const GrayImage& image, unsigned n, bool negative, bool laplacian) {
  CommonLuminanceMap& map = laplacian ? lapMap_ : plainMap_;
  if (!SampleMesh(image, mesh_, laplacian, map)) return false;
  // The mesh has one extra module on every side, which the inner rectangle leaves out. For 21
  // modules the mesh is 23 wide and the rectangle runs from 1 to 21. The margin is still sampled
  // and passed along in the map.
  const Rectangle inner{1, 1, static_cast<std::int32_t>(mesh_.columns) - 2, static_cast<std::int32_t>(mesh_.rows) - 2};
  if (!binarization_.Start(image, map, inner, shared_, Vector{5, 5}, negative, modules_)) return false;
  // Remembered for the quality figures, which have to use the same map the modules came from.
  decodedMap_ = &map;
  return modules_.columns == n && modules_.rows == n;
}

// Builds the table that gives each module its place in the data stream, or keeps the one already
// there. This pays off because the same version is often tried with several meshes and the table
// does not depend on the image.
bool QRCodeDecoder::Model2Sequence(unsigned version, const QRFormatInformation& format, bool mirroredTable) {
  VariableSizeVirtualTable<int>& table = mirroredTable ? mirroredSequence_ : sequence_;
  unsigned& count = mirroredTable ? mirroredCount_ : sequenceCount_;
  std::uint32_t& key = mirroredTable ? mirroredKey_ : sequenceKey_;
  // The table depends on the version and the level only.
  const std::uint32_t wanted = 0x80000000u | (version << 16) | (format.level & 0xFFFFu);
  if (key == wanted) return true;
  // Cleared before building, so that a build that fails halfway is not taken for a finished table
  // next time.
  key = 0;
  const unsigned i = mirroredTable ? 1 : 0;
  positionsBuilt_[i] = false;
  if (!dataSequence.StartForModel2(version, format, table, count, positions_[i], mirroredTable)) return false;
  key = wanted;
  positionsBuilt_[i] = true;
  return true;
}

// Reads modules_ through the plain or the mirrored table into stream_, removing the mask on the
// way. When the list of module positions was built along with the table the shorter route over
// that list is taken, otherwise the table itself is scanned.
bool QRCodeDecoder::ReadStream(bool mirroredTable, unsigned mask) {
  const VariableSizeVirtualTable<int>& table = mirroredTable ? mirroredSequence_ : sequence_;
  const unsigned count = mirroredTable ? mirroredCount_ : sequenceCount_;
  const unsigned i = mirroredTable ? 1 : 0;
  if (!positionsBuilt_[i]) return CalcMaskedDataStream(mirroredTable, mask, table, modules_, count, stream_);
  return CalcMaskedDataStreamAt(mirroredTable, mask, positions_[i], table, modules_, count, dark_, stream_);
}

// Tries the plain reading and then the mirrored one on the modules as they stand. On success
// stream_ holds the corrected codewords, and mask and format word are kept for redrawing the
// symbol. mirroredOut is set before each try, so it has a meaning only when the result is true.
bool QRCodeDecoder::DecodeModel2MeshPart(unsigned version, const QRFormatInformation& plain,
                                         const QRFormatInformation& mirrored, bool& mirroredOut) {
  if (plain.valid) {
    mirroredOut = false;
    if (ReadStream(false, plain.mask)) {
      const bool ok = usePlainErasures_ ? CorrectDataStreamModel2(version, plain, plainErasures_, stream_)
                                        : CorrectDataStreamModel2(version, plain, stream_);
      if (ok) {
        decodedMask_ = plain.mask;
        decodedWord_ = plain.word;
        return true;
      }
    }
  }
  if (mirrored.valid) {
    mirroredOut = true;
    // Same version as the plain reading's table, so this cannot fail where that one did not.
    if (!mirroredBuilt_ && !Model2Sequence(version, mirrored, true)) return false;
    // Keeps the second round on the sharpened map from asking for the table again.
    mirroredBuilt_ = true;
    if (!ReadStream(true, mirrored.mask)) return false;
    const bool ok = useMirroredErasures_ ? CorrectDataStreamModel2(version, mirrored, mirroredErasures_, stream_)
                                         : CorrectDataStreamModel2(version, mirrored, stream_);
    if (ok) {
      decodedMask_ = mirrored.mask;
      decodedWord_ = mirrored.word;
    }
    return ok;
  }
  return false;
}

// Decodes the current mesh_ in up to two rounds, plain luminance first and sharpened second, and
// returns 1 or 0. The tables are built once and serve both rounds.
int QRCodeDecoder::DecodeModel2Mesh(const GrayImage& image, unsigned version, const QRFormatInformation& plain,
                                    const QRFormatInformation& mirrored, bool negative, bool erasures,
                                    bool& mirroredOut) {
  if (!plain.valid && !mirrored.valid) return 0;
  const unsigned n = QRSymbolSize(QRModel::kModel2, version);
  if (!Binarize(image, n, negative, false)) return 0;
  if (plain.valid && !Model2Sequence(version, plain, false)) return 0;
  // The mirrored reading's table waits until a reading needs it: most symbols decode plain.
  mirroredBuilt_ = false;
  const bool withErasures = erasures && useErasureCandidates;
  // Two cases cannot wait: without a plain reading the mirrored one is certain to be used, and the
  // erasure search below needs the table to know which module carries which bit.
  if (mirrored.valid && (!plain.valid || withErasures)) {
    if (!Model2Sequence(version, mirrored, true)) return 0;
    mirroredBuilt_ = true;
  }
  usePlainErasures_ = useMirroredErasures_ = false;
  // Erasure candidates are codewords whose modules were hard to tell apart, judged on the plain
  // map. They are worked out once, before the first round, and used again in the sharpened one. If
  // the search yields nothing, correction goes on without them.
  if (withErasures) {
    if (plain.valid && (positionsBuilt_[0] ? CalcBitAndLuminanceAt(positions_[0], sequence_, modules_, plainMap_,
                                                                   sequenceCount_, false, bits_, kTableCells)
                                           : CalcBitAndLuminance(sequence_, modules_, plainMap_, sequenceCount_,
                                                                 false, bits_, kTableCells))) {
      usePlainErasures_ = erasureIndex.Start(negative, bits_, plainErasures_);
    }
    // Fills the same bits_ array again, which is possible because the plain erasures have already
    // been taken from it.
    if (mirrored.valid && (positionsBuilt_[1] ? CalcBitAndLuminanceAt(positions_[1], mirroredSequence_, modules_,
                                                                      plainMap_, mirroredCount_, true, bits_,
                                                                      kTableCells)
                                              : CalcBitAndLuminance(mirroredSequence_, modules_, plainMap_,
                                                                    mirroredCount_, true, bits_, kTableCells))) {
      useMirroredErasures_ = erasureIndex.Start(negative, bits_, mirroredErasures_);
    }
  }
  if (!DecodeModel2MeshPart(version, plain, mirrored, mirroredOut)) {
    // This replaces modules_ and decodedMap_, so the quality figures later refer to the sharpened
    // map if this round succeeds.
    if (!Binarize(image, n, negative, true)) return 0;
    if (!DecodeModel2MeshPart(version, plain, mirrored, mirroredOut)) return 0;
  }
  return 1;
}

// Data modules go in first and the function patterns are drawn over them, so the order of the
// blocks matters. It needs the corrected stream_, the table it was read with, decodedWord_ and the
// size of modules_ from the last Binarize.
void QRCodeDecoder::IdealTable(QRModel model, unsigned version, unsigned mask, bool mirrored, bool negative) {
  // The symbol redrawn from the corrected codewords, dark = true while drawing.
  const VariableSizeVirtualTable<int>& seq = mirrored && model != QRModel::kMicro ? mirroredSequence_ : sequence_;
  const int n = static_cast<int>(modules_.columns);
  // Micro QR has four masks, which are the QR masks 1, 4, 6 and 7; mask 2, for example, draws with
  // pattern 6.
  static const unsigned kMicroMask[4] = {1, 4, 6, 7};
  const unsigned m = model == QRModel::kMicro ? kMicroMask[mask & 3] : mask;
  // Works in the symbol's own frame and swaps x and y for a mirrored symbol, so the drawing code
  // below needs no second version. Positions outside the symbol are dropped, which lets the
  // finders draw their light border without minding the edges.
  auto put = [&](int x, int y, bool dark) {
    if (x < 0 || y < 0 || x >= n || y >= n) return;
    modules_.At(static_cast<unsigned>(mirrored ? y : x), static_cast<unsigned>(mirrored ? x : y)) = dark;
  };
  for (int y = 0; y < n; ++y) {
    const unsigned maskRow = MaskRow(m, static_cast<unsigned>(y));
    // maskRow holds the pattern of twelve columns, after which it repeats; column 25, for
    // instance, uses bit 1. The running counter avoids a division for every module.
    for (int x = 0, rx = 0; x < n; ++x, rx = rx == 11 ? 0 : rx + 1) {
      // b is the bit's index in the stream, highest bit first: 13 is bit 0x04 of codeword 1.
      // Modules that carry no data have a negative b; they count as 0 and still get the mask,
      // until the patterns below cover those that belong to them.
      const int b = seq.At(static_cast<unsigned>(x), static_cast<unsigned>(y));
      const bool bit = b >= 0 && static_cast<unsigned>(b) / 8 < DataStreamForQRCode::kCapacity &&
                       (stream_.codewords[b / 8] & (0x80u >> (b % 8))) != 0;
      put(x, y, bit != (((maskRow >> rx) & 1u) != 0));
    }
  }
  auto finder = [&](int x0, int y0) {
    for (int dy = -1; dy <= 7; ++dy) {
      for (int dx = -1; dx <= 7; ++dx) {
        // Distance from the finder's centre counted in square rings: 0 and 1 form the dark 3x3
        // core, 2 is the light ring, 3 the dark frame and 4 the light separator. For dx = -1, ax
        // is 4, so that column is light.
        const int ax = dx - 3 < 0 ? 3 - dx : dx - 3, ay = dy - 3 < 0 ? 3 - dy : dy - 3;
        const int ring = ax > ay ? ax : ay;
        put(x0 + dx, y0 + dy, ring != 2 && ring <= 3);
      }
    }
  };
  std::uint16_t word = 0;
  if (model == QRModel::kMicro) {
    finder(0, 0);
    // Micro QR has its timing patterns along the top row and the left column, with even positions
    // dark.
    for (int i = 8; i < n; ++i) {
      put(i, 0, i % 2 == 0);
      put(0, i, i % 2 == 0);
    }
    QRFormatCodes::CalcMicroFormatPattern(decodedWord_, word);
    // The 15 format bits run along row 8 from column 1 to 8, highest first, and then up column 8
    // from row 7 to 1, ending with bit 0.
    for (int i = 0; i < 8; ++i) put(1 + i, 8, (word >> (14 - i)) & 1);
    for (int i = 0; i < 7; ++i) put(8, 7 - i, (word >> (6 - i)) & 1);
  } else {
    finder(0, 0);
    finder(n - 7, 0);
    finder(0, n - 7);
    for (int i = 8; i < n - 8; ++i) {
      put(i, 6, i % 2 == 0);
      put(6, i, i % 2 == 0);
    }
    if (model == QRModel::kModel2) {
      QRFormatCodes::CalcModel2FormatPattern(decodedWord_, word);
    } else {
      QRFormatCodes::CalcModel1FormatPattern(decodedWord_, word);
    }
    // Both lists leave out 6, where the timing patterns cross the format area. Module (8, 8) is
    // written by both, each time with bit 7.
    static const int kUpper[8] = {0, 1, 2, 3, 4, 5, 7, 8}, kLeft[8] = {8, 7, 5, 4, 3, 2, 1, 0};
    for (int i = 0; i < 8; ++i) {
      put(kUpper[i], 8, (word >> (14 - i)) & 1);
      put(8, kLeft[i], (word >> (7 - i)) & 1);
      put(n - 8 + i, 8, (word >> (7 - i)) & 1);
    }
    // Second copy of the upper seven bits, from the bottom edge upwards. The module above them, at
    // row n - 8, is dark in every symbol.
    for (int i = 0; i < 7; ++i) put(8, n - 1 - i, (word >> (14 - i)) & 1);
    put(8, n - 8, true);
    if (model == QRModel::kModel2) {
      const MiniFinderPositionTable::Entry& e = MiniFinderPositionTable::miniFinderPositionTable[version - 1];
      const int last = e.count - 1;
      for (int i = 0; version >= 2 && i <= last; ++i) {
        for (int j = 0; j <= last; ++j) {
          // The three corners of the position grid that fall on finders are skipped: with three
          // positions per axis, six of the nine patterns are drawn. For version 1 the loop does
          // not run.
          if ((i == 0 && j == 0) || (i == 0 && j == last) || (i == last && j == 0)) continue;
          for (int dy = -2; dy <= 2; ++dy) {
            for (int dx = -2; dx <= 2; ++dx) {
              const int ring = (dx < 0 ? -dx : dx) > (dy < 0 ? -dy : dy) ? (dx < 0 ? -dx : dx) : (dy < 0 ? -dy : dy);
              put(e.position[i] + dx, e.position[j] + dy, ring != 1);
            }
          }
        }
      }
      std::uint32_t bits = 0;
      if (QRFormatCodes::CalcModel2VersionBits(version, bits)) {
        for (int i = 0; i < 18; ++i) {
          // Two copies of the 18 version bits, one the transpose of the other: bit 4 goes to (n -
          // 10, 1) and to (1, n - 10). They are drawn only when the version has such bits.
          put(n - 11 + i % 3, i / 3, (bits >> i) & 1);
          put(i / 3, n - 11 + i % 3, (bits >> i) & 1);
        }
      }
    } else {
      // Model 1 carries groups of four modules along the right and bottom edges, dark outside and
      // light inside, every eight modules. Version 1 with 21 modules starts at 17 and has no room
      // for one; version 2 with 25 has one at 13.
      for (int start = version % 2 == 0 ? 13 : 17; start + 4 <= n - 2; start += 8) {
        for (int k = start; k < start + 4; ++k) {
          put(k, n - 2, false);
          put(k, n - 1, true);
          put(n - 2, k, false);
          put(n - 1, k, true);
        }
      }
      put(n - 2, n - 2, false);
      put(n - 1, n - 2, false);
      put(n - 2, n - 1, false);
      put(n - 1, n - 1, true);
    }
  }
  // In the image's sense: true where the module shows light.
  for (unsigned i = 0; i < modules_.size; ++i) modules_.data[i] = modules_.data[i] == negative;
}

// Gives the symbol's corners in whole pixels. Mesh point (0, 0) belongs to the extra module
// outside the corner and (1, 1) to the first module inside, so the point halfway between them is
// the outer corner of the symbol.
void QRCodeDecoder::CalcCodeRegion(bool mirrored, Region& region) const {
  const unsigned w = mesh_.columns, h = mesh_.rows;
  auto mid = [&](unsigned x0, unsigned y0, unsigned x1, unsigned y1) {
    Point p;
    Geometry::CalcCenterPoint(mesh_.At(x0, y0), mesh_.At(x1, y1), p);
    return Point{p.x / 256, p.y / 256};
  };
  region.corner[0] = mid(0, 0, 1, 1);
  region.corner[1] = mid(w - 1, 0, w - 2, 1);
  region.corner[2] = mid(w - 1, h - 1, w - 2, h - 2);
  region.corner[3] = mid(0, h - 1, 1, h - 2);
  // A mirrored symbol has rows and columns exchanged, so corners 1 and 3 trade places; 0 and 2 lie
  // on the diagonal and stay.
  if (mirrored) {
    const Point t = region.corner[1];
    region.corner[1] = region.corner[3];
    region.corner[3] = t;
  }
}

// Common end of all decode routes. Conversion comes first, so a stream that corrects but does not
// convert returns 0 with modules_ still as binarized, and Vote can go on with its next attempt.
// The ideal symbol is drawn only for an accepted result.
int QRCodeDecoder::Finish(QRModel model, unsigned version, bool mirrored, bool negative, DecodedLabel& label) {
  const unsigned dataCount = stream_.count;
  if (conversion_.Start(model, version, VirtualArray<std::uint16_t>{stream_.codewords, dataCount}, label) == 0) {
    return 0;
  }
  CalcCodeRegion(mirrored, label.region);
  IdealTable(model, version, decodedMask_, mirrored, negative);
  return 1;
}

// Lays a single block over the whole symbol, without alignment patterns, erasures or a second fit
// to the timing patterns. Despite the name it takes versions 1 to 6.
int QRCodeDecoder::DecodeModel2VersionOne(const GrayImage& image, const QRFinderRegion& tl, const QRFinderRegion& tr,
                                          const QRFinderRegion& bl, bool negative, unsigned version,
                                          const QRFormatInformation& plain, const QRFormatInformation& mirrored,
                                          DecodedLabel& label) {
  if (version < 1 || version > 6) return 0;
  Region region;
  if (model2Mesh_.StartForVersionOne(image, tl, tr, bl, negative, version, region) == 0) return 0;
  const int n = static_cast<int>(QRSymbolSize(QRModel::kModel2, version));
  // The rectangle runs from module -1 to module n on both axes, which makes n + 2 points a side,
  // 23 for version 1. Binarize counts on this margin.
  if (!mesh_.Reshape(static_cast<unsigned>(n + 2), static_cast<unsigned>(n + 2)) ||
      !model2Mesh_.CalcBlockMesh(image, region, Rectangle{-1, -1, n, n}, n - 1, n - 1, Vector{0, 0}, mesh_)) {
    return 0;
  }
  bool mirroredOut = false;
  if (DecodeModel2Mesh(image, version, plain, mirrored, negative, false, mirroredOut) == 0) return 0;
  lastFamily = 1;
  return Finish(QRModel::kModel2, version, mirroredOut, negative, label);
}

// Counterpart of DecodeModel2MeshPart for model 1. Both tables are built before the call, so a
// reading that fails simply passes on to the next.
bool QRCodeDecoder::DecodeModel1MeshPart(unsigned version, const QRFormatInformation& plain,
                                         const QRFormatInformation& mirrored, bool& mirroredOut) {
  for (int pass = 0; pass < 2; ++pass) {
    const bool m = pass == 1;
    const QRFormatInformation& f = m ? mirrored : plain;
    if (!f.valid) continue;
    mirroredOut = m;
    if (!ReadStream(m, f.mask)) continue;
    if (CorrectDataStreamModel1(version, f, stream_)) {
      decodedMask_ = f.mask;
      decodedWord_ = f.word;
      return true;
    }
  }
  return false;
}

int QRCodeDecoder::DecodeModel1CommonVersions(const GrayImage& image, const QRFinderRegion* tl, const QRFinderRegion* tr,
                                              const QRFinderRegion* bl, bool negative, unsigned version,
                                              const QRFormatInformation& plain, const QRFormatInformation& mirrored,
                                              DecodedLabel& label) {
  if (version < 1 || version > 14) return 0;
  if (!plain.valid && !mirrored.valid) return 0;
  if (model1Mesh_.Start(image, tl, tr, bl, negative, version, mesh_) == 0) return 0;
  const unsigned n = QRSymbolSize(QRModel::kModel1, version);
  if (plain.valid) {
    // The model 1 table goes into the storage Model2Sequence uses. Without clearing the key, a
    // later model 2 attempt could take this table for its own.
    sequenceKey_ = 0;
    positionsBuilt_[0] = false;
    if (!dataSequence.StartForModel1(version, plain, sequence_, sequenceCount_, positions_[0], false)) return 0;
    positionsBuilt_[0] = true;
  }
  if (mirrored.valid) {
    mirroredKey_ = 0;
    positionsBuilt_[1] = false;
    if (!dataSequence.StartForModel1(version, mirrored, mirroredSequence_, mirroredCount_, positions_[1], true)) return 0;
    positionsBuilt_[1] = true;
  }
  bool mirroredOut = false;
  bool ok = false;
  // The tables do not depend on the luminance, so the second attempt just samples and cuts the
  // mesh again, sharpened this time.
  for (int attempt = 0; attempt < 2 && !ok; ++attempt) {
    if (!Binarize(image, n, negative, attempt == 1)) return 0;
    ok = DecodeModel1MeshPart(version, plain, mirrored, mirroredOut);
  }
  if (!ok) return 0;
  lastFamily = 4;
  return Finish(QRModel::kModel1, version, mirroredOut, negative, label);
}

// The version is not tested here; Vote passes 1 to 6, including the neighbours of the estimated
// version.
int QRCodeDecoder::DecodeCurvedModel2VersionOne(const GrayImage& image, const QRFinderRegion& tl,
                                                const QRFinderRegion& tr, const QRFinderRegion& bl, bool negative,
                                                unsigned version, const QRFormatInformation& plain,
                                                const QRFormatInformation& mirrored, DecodedLabel& label) {
  if (model2Mesh_.StartForCurvedSmallVersion(image, tl, tr, bl, negative, version, mesh_) == 0) return 0;
  bool mirroredOut = false;
  if (DecodeModel2Mesh(image, version, plain, mirrored, negative, false, mirroredOut) == 0) return 0;
  lastFamily = 6;
  return Finish(QRModel::kModel2, version, mirroredOut, negative, label);
}

int QRCodeDecoder::DecodeModel2SmallVersions(const GrayImage& image, const QRFinderRegion& tl, const QRFinderRegion& tr,
                                             const QRFinderRegion& bl, bool negative, unsigned version,
                                             const QRFormatInformation& plain, const QRFormatInformation& mirrored,
                                             DecodedLabel& label) {
  if (model2Mesh_.StartForSmallVersion(image, tl, tr, bl, negative, version, mesh_) == 0) return 0;
  bool mirroredOut = false;
  if (DecodeModel2Mesh(image, version, plain, mirrored, negative, false, mirroredOut) == 0) {
    // Mesh point 7 is module 6, where the timing patterns run, because of the extra margin.
    // Version 2 has 27 mesh columns and so 13 steps, the number of modules from 6 to 18 with both
    // ends counted, which reaches the first column of the far finder.
    const unsigned steps = mesh_.columns - 14;
    if (timing_.Start(image, Point{7, 7}, steps, false, Point{7, 7}, steps, false, negative, mesh_) == 0) return 0;
    // The mesh has moved, so both luminance rounds are run again; the stream tables are still
    // valid and are found by their keys.
    if (DecodeModel2Mesh(image, version, plain, mirrored, negative, false, mirroredOut) == 0) return 0;
  }
  lastFamily = 5;
  return Finish(QRModel::kModel2, version, mirroredOut, negative, label);
}

// The one route that asks for erasures, and one that accepts any version from 1 to 40. The finders
// beyond the top left one may be null.
int QRCodeDecoder::DecodeModel2CommonVersions(const GrayImage& image, const QRFinderRegion* tl, const QRFinderRegion* tr,
                                              const QRFinderRegion* bl, bool negative, unsigned version,
                                              const QRFormatInformation& plain, const QRFormatInformation& mirrored,
                                              DecodedLabel& label) {
  if (version < 1 || version > 40) return 0;
  if (model2Mesh_.Start(image, tl, tr, bl, negative, version, mesh_) == 0) return 0;
  bool mirroredOut = false;
  if (DecodeModel2Mesh(image, version, plain, mirrored, negative, true, mirroredOut) == 0) {
    // Refit the mesh to both timing patterns and try once more.
    const unsigned steps = mesh_.columns - 14;
    if (timing_.Start(image, Point{7, 7}, steps, false, Point{7, 7}, steps, false, negative, mesh_) == 0) return 0;
    if (DecodeModel2Mesh(image, version, plain, mirrored, negative, true, mirroredOut) == 0) return 0;
  }
  lastFamily = 2;
  return Finish(QRModel::kModel2, version, mirroredOut, negative, label);
}

// A Micro QR symbol has a single finder, so the mesh starts from that alone. Whether the symbol is
// mirrored has already been settled by the vote; there is one table, and the flag passed to the
// stream reader sets the way it is read.
int QRCodeDecoder::DecodeMicroCommonVersions(const GrayImage& image, const QRFinderRegion& finder, bool negative,
                                             bool mirrored, unsigned version, const MicroQRFormatInformation& format,
                                             DecodedLabel& label) {
  if (microMesh_.Start(image, finder, negative, version, mesh_) == 0) return 0;
  const unsigned n = QRSymbolSize(QRModel::kMicro, version);
  // The table overwrites the one held for model 2, so its key must go.
  sequenceKey_ = 0;
  positionsBuilt_[0] = false;  // read either way here, by the table itself
  if (!dataSequence.StartForMicro(version, format, sequence_, sequenceCount_)) return 0;
  bool ok = false;
  for (int attempt = 0; attempt < 2 && !ok; ++attempt) {
    if (!Binarize(image, n, negative, attempt == 1)) return 0;
    static const unsigned kModel2Mask[4] = {1, 4, 6, 7};  // as MaskingForMicro picks
    if (!CalcMaskedDataStream(mirrored, kModel2Mask[format.mask & 3], sequence_, modules_, sequenceCount_, stream_)) {
      return 0;
    }
    ok = CorrectDataStreamMicro(version, format, stream_);
  }
  if (!ok) return 0;
  // The mask is kept in its two-bit form, because IdealTable does the mapping to the QR masks
  // itself.
  decodedMask_ = format.mask;
  decodedWord_ = format.word;
  lastFamily = 3;
  return Finish(QRModel::kMicro, version, mirrored, negative, label);
}

}  // namespace DEC2DZarn
