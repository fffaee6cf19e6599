// The level at every point of a sampled QR mesh, bilinear or of the Laplacian-sharpened image, with
// the border check done once for the whole mesh where it can be.
#include <cstdint>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif
#if defined(__SSE2__) && defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
#include <immintrin.h>
#endif

#include "core/dec_math.h"
#include "core/pixel_walk.h"
#include "qr/qr_decoder.h"

namespace DEC2DZarn {

namespace {

// GeometryEx::GetLapLuminance(image, p, 8) for a point SampleMesh accepts.
inline std::uint32_t LapLevel(const std::uint16_t* pixels, std::int32_t s, const Point& p) {
  return GeometryEx::LapBlend(pixels + ((p.x >> 8) + (p.y >> 8) * s), s, p.x & 255, p.y & 255, 8);
}

#if defined(__SSE2__)
// LapLevel in 128-bit lanes: the four sharpened pixels side by side in 32 bits, saturated to 16
// and clipped there (the same clip: saturation keeps the order and both bounds), then each
// column blend as one multiply-add of 16-bit pairs.
inline std::uint32_t LapLevelWide(const std::uint16_t* pixels, std::int32_t s, const Point& p) {
  const std::uint16_t* const q = pixels + ((p.x >> 8) + (p.y >> 8) * s);
  const __m128i zero = _mm_setzero_si128();
  std::uint32_t above, below;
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
  const __m128i m = _mm_madd_epi16(h, _mm_set1_epi32((255 - wy1) | (wy1 << 16)));
  const std::uint32_t l = static_cast<std::uint32_t>(_mm_cvtsi128_si32(m));
  const std::uint32_t r = static_cast<std::uint32_t>(_mm_cvtsi128_si32(_mm_srli_si128(m, 4)));
  return ((255u - static_cast<std::uint32_t>(wx1)) * l + static_cast<std::uint32_t>(wx1) * r) >> 16;
}
constexpr bool kWideLanes = true;
#else
inline std::uint32_t LapLevelWide(const std::uint16_t* pixels, std::int32_t s, const Point& p) {
  return LapLevel(pixels, s, p);
}
constexpr bool kWideLanes = false;
#endif

#if defined(__SSE2__) && defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
#define QR_SAMPLE_PAIRS 1
// Two points [xa ya xb yb] (8 fraction bits) as loaded, and the pixels (x >> 8) + (y >> 8) s of both,
// their offsets formed in one register.
__attribute__((target("avx2"), always_inline)) inline __m128i PairPixels(const std::uint16_t* pixels, __m128i strides,
                                                                         const Point* at, const std::uint16_t*& qa,
                                                                         const std::uint16_t*& qb) {
  const __m128i p = _mm_loadu_si128(reinterpret_cast<const __m128i*>(at));
  const __m128i whole = _mm_srai_epi32(p, 8);
  const __m128i offsets =
      _mm_add_epi32(whole, _mm_mullo_epi32(_mm_shuffle_epi32(whole, _MM_SHUFFLE(3, 3, 1, 1)), strides));
  qa = pixels + _mm_cvtsi128_si32(offsets);
  qb = pixels + _mm_extract_epi32(offsets, 2);
  return p;
}

// LapLevelWide for two points at once, one per 128-bit half of 256-bit lanes; levels[i] for every
// point i below count & ~1 (the caller samples an odd last one). In each half the four sharpened
// pixels (centres a b c d) are 5 centre - (horizontal pair + vertical pair); the row blend is the
// same multiply-add, the column blend a 32-bit product (under 2^27, as in the scalar form).
__attribute__((target("avx2"))) void LapLevelPairs(const std::uint16_t* pixels, std::int32_t s, const Point* points,
                                                   unsigned count, std::uint16_t* levels) {
  const __m256i zero = _mm256_setzero_si256(), most = _mm256_set1_epi16(1023);
  const __m128i low = _mm_set1_epi32(255);
  const __m256i firsts = _mm256_setr_epi32(0, 4, 0, 4, 0, 4, 0, 4);
  const __m128i strides = _mm_set1_epi32(s);
  const __m256i halves = _mm256_setr_epi32(1, 1, 1, 1, 3, 3, 3, 3);
  const Point* const end = points + (count & ~1u);
  for (const Point* at = points; at != end; at += 2, levels += 2) {
    const std::uint16_t *qa, *qb;
    const __m128i p = PairPixels(pixels, strides, at, qa, qb);
    // Rows [L a b R] and [L c d R] of both points, and [up a, up b, down c, down d].
    __m128i row0 = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(qa - 1));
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
    const __m256i centre = _mm256_castps_si256(
        _mm256_shuffle_ps(_mm256_castsi256_ps(r0), _mm256_castsi256_ps(r1), _MM_SHUFFLE(2, 1, 2, 1)));
    const __m256i across = _mm256_add_epi32(_mm256_unpacklo_epi64(r0, r1), _mm256_unpackhi_epi64(r0, r1));
    const __m256i along = _mm256_add_epi32(ud, _mm256_shuffle_epi32(centre, _MM_SHUFFLE(1, 0, 3, 2)));
    const __m256i v = _mm256_sub_epi32(_mm256_add_epi32(centre, _mm256_slli_epi32(centre, 2)),
                                       _mm256_add_epi32(across, along));
    __m256i h = _mm256_packs_epi32(v, v);
    h = _mm256_min_epi16(_mm256_max_epi16(h, zero), most);
    h = _mm256_shufflelo_epi16(h, _MM_SHUFFLE(3, 1, 2, 0));  // l00 l01 l10 l11
    // Weights of both points: [wx, wy] fractions, the rows' pairs (255 - wy) | wy << 16 spread over
    // each half, the columns' [255 - wx, wx].
    const __m128i w1 = _mm_and_si128(p, low), w0 = _mm_sub_epi32(low, w1);
    const __m256i rows = _mm256_permutevar8x32_epi32(_mm256_castsi128_si256(_mm_or_si128(w0, _mm_slli_epi32(w1, 16))), halves);
    const __m256i columns = _mm256_inserti128_si256(_mm256_castsi128_si256(_mm_unpacklo_epi32(w0, w1)),
                                                    _mm_unpackhi_epi32(w0, w1), 1);
    const __m256i m = _mm256_mullo_epi32(_mm256_madd_epi16(h, rows), columns);
    const __m256i sum = _mm256_srli_epi32(_mm256_add_epi32(m, _mm256_shuffle_epi32(m, _MM_SHUFFLE(2, 3, 0, 1))), 16);
    // Both levels (below 2^16) side by side: halves' first lanes together, packed to 16 bits.
    const __m128i both = _mm256_castsi256_si128(_mm256_permutevar8x32_epi32(sum, firsts));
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
    const std::uint16_t *qa, *qb;
    const __m128i p = PairPixels(pixels, strides, at, qa, qb);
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
    const __m256i t = _mm256_mullo_epi32(v, _mm256_shuffle_epi32(w, _MM_SHUFFLE(3, 3, 2, 2)));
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
  unsigned i = 0;
  std::uint32_t outside = 0;
#if defined(__SSE2__)
  if (!portable) {
    const __m128i shift = _mm_set1_epi32(0x7FFFFE00);
    const int sx = static_cast<int>(spanX ^ 0x80000000u), sy = static_cast<int>(spanY ^ 0x80000000u);
    const __m128i span = _mm_set_epi32(sy, sx, sy, sx);
    __m128i inside = _mm_set1_epi32(-1);
    for (; i + 4 <= count; i += 4) {
      const __m128i p = _mm_loadu_si128(reinterpret_cast<const __m128i*>(points + i));
      const __m128i q = _mm_loadu_si128(reinterpret_cast<const __m128i*>(points + i + 2));
      inside = _mm_and_si128(inside, _mm_and_si128(_mm_cmpgt_epi32(span, _mm_add_epi32(p, shift)),
                                                   _mm_cmpgt_epi32(span, _mm_add_epi32(q, shift))));
    }
    if (i + 2 <= count) {
      const __m128i p = _mm_loadu_si128(reinterpret_cast<const __m128i*>(points + i));
      inside = _mm_and_si128(inside, _mm_cmpgt_epi32(span, _mm_add_epi32(p, shift)));
      i += 2;
    }
    outside = _mm_movemask_epi8(inside) != 0xFFFF ? 1u : 0u;
  }
#else
  (void)portable;
#endif
  for (; i < count; ++i) {
    outside |= static_cast<std::uint32_t>(static_cast<std::uint32_t>(points[i].x) - 512u >= spanX) |
               static_cast<std::uint32_t>(static_cast<std::uint32_t>(points[i].y) - 512u >= spanY);
  }
  return outside == 0;
}

}  // namespace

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
        if ((static_cast<std::uint32_t>(points[x].x) - 512u >= spanX) |
            (static_cast<std::uint32_t>(points[x].y) - 512u >= spanY)) {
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
      if ((count & 1u) != 0) map.data[count - 1] = static_cast<std::uint16_t>(GeometryEx::GetLuminance(image, mesh.data[count - 1], 8));
    }
    return true;
  }
#endif
  if (!laplacian) return sample([&](const Point& p) { return GeometryEx::GetLuminance(image, p, 8); });
  if (kWideLanes && !portable) return sample([&](const Point& p) { return LapLevelWide(pixels, stride, p); });
  return sample([&](const Point& p) { return LapLevel(pixels, stride, p); });
}

}  // namespace DEC2DZarn
