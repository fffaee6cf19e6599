#include "pdf417/pdf_line_edges.h"

#include "core/dec_math.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif
#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
#include <immintrin.h>
#define PDF_SAMPLE_WIDE_LANES 1
#endif

namespace DEC2DZarn {

namespace {

constexpr std::int32_t kWindow = 64;        // samples each side of the local mean
constexpr std::int32_t kMinimumSlope = 24;  // grey levels over two samples

// The bilinear level at pixel (ix, iy) plus (fx, fy) 1/256, clipped to 0..1023.
inline std::int32_t Level(const GrayImage& image, int ix, int iy, std::int32_t fx, std::int32_t fy) {
  const std::uint16_t* p = image.At(ix, iy);
  // a (256 - f) + b f as 256 a + (b - a) f: the same value with one product.
  const std::int32_t p0 = p[0], p1 = p[1], p2 = p[image.stride], p3 = p[image.stride + 1];
  const std::int32_t top = (p0 << 8) + (p1 - p0) * fx;
  const std::int32_t bottom = (p2 << 8) + (p3 - p2) * fx;
  const std::int32_t v = ((top << 8) + (bottom - top) * fy) >> 16;
  return v > 1023 ? 1023 : v;
}

#if defined(PDF_SAMPLE_WIDE_LANES)
// Level's samples eight a turn from positions (px, py) stepped by (sx, sy) in 32 bits: each sample's
// two pixel pairs gathered as 32-bit words (a pair never leaves the frame), the sums in 32-bit lanes
// as Level's. Returns how many of count it took (a multiple of eight).
__attribute__((target("avx2"))) unsigned SampleWide(const GrayImage& image, std::uint32_t px, std::uint32_t py,
                                                    std::uint32_t sx, std::uint32_t sy, unsigned count,
                                                    std::uint16_t flip, std::uint16_t* samples) {
  const __m256i lane = _mm256_setr_epi32(0, 1, 2, 3, 4, 5, 6, 7);
  __m256i x = _mm256_add_epi32(_mm256_set1_epi32(static_cast<int>(px)),
                               _mm256_mullo_epi32(lane, _mm256_set1_epi32(static_cast<int>(sx))));
  __m256i y = _mm256_add_epi32(_mm256_set1_epi32(static_cast<int>(py)),
                               _mm256_mullo_epi32(lane, _mm256_set1_epi32(static_cast<int>(sy))));
  const __m256i stepX = _mm256_set1_epi32(static_cast<int>(sx * 8u)), stepY = _mm256_set1_epi32(static_cast<int>(sy * 8u));
  const __m256i stride = _mm256_set1_epi32(static_cast<int>(image.stride));
  const __m256i fraction = _mm256_set1_epi32(255), half = _mm256_set1_epi32(0xFFFF);
  const __m256i highest = _mm256_set1_epi32(1023), flips = _mm256_set1_epi32(flip);
  // The low half of each 32-bit lane, eight of them into the low 128 bits.
  const __m256i halves = _mm256_setr_epi8(0, 1, 4, 5, 8, 9, 12, 13, -1, -1, -1, -1, -1, -1, -1, -1, 0, 1, 4, 5, 8, 9,
                                          12, 13, -1, -1, -1, -1, -1, -1, -1, -1);
  const int* const upperRow = reinterpret_cast<const int*>(image.pixels);
  const int* const lowerRow = reinterpret_cast<const int*>(image.pixels + image.stride);
  unsigned i = 0;
  for (; i + 8 <= count; i += 8) {
    const __m256i at = _mm256_add_epi32(_mm256_mullo_epi32(_mm256_srli_epi32(y, 16), stride), _mm256_srli_epi32(x, 16));
    const __m256i upper = _mm256_i32gather_epi32(upperRow, at, 2), lower = _mm256_i32gather_epi32(lowerRow, at, 2);
    const __m256i fx = _mm256_and_si256(_mm256_srli_epi32(x, 8), fraction);
    const __m256i fy = _mm256_and_si256(_mm256_srli_epi32(y, 8), fraction);
    const __m256i p0 = _mm256_and_si256(upper, half), p1 = _mm256_srli_epi32(upper, 16);
    const __m256i p2 = _mm256_and_si256(lower, half), p3 = _mm256_srli_epi32(lower, 16);
    const __m256i top = _mm256_add_epi32(_mm256_slli_epi32(p0, 8), _mm256_mullo_epi32(_mm256_sub_epi32(p1, p0), fx));
    const __m256i bottom = _mm256_add_epi32(_mm256_slli_epi32(p2, 8), _mm256_mullo_epi32(_mm256_sub_epi32(p3, p2), fx));
    __m256i v = _mm256_srai_epi32(
        _mm256_add_epi32(_mm256_slli_epi32(top, 8), _mm256_mullo_epi32(_mm256_sub_epi32(bottom, top), fy)), 16);
    v = _mm256_xor_si256(_mm256_min_epi32(v, highest), flips);
    const __m256i packed = _mm256_permute4x64_epi64(_mm256_shuffle_epi8(v, halves), 0xD8);
    _mm_storeu_si128(reinterpret_cast<__m128i*>(samples + i), _mm256_castsi256_si128(packed));
    x = _mm256_add_epi32(x, stepX);
    y = _mm256_add_epi32(y, stepY);
  }
  return i;
}
#endif

}  // namespace

unsigned PdfSampleLine(const GrayImage& image, std::int64_t x, std::int64_t y, std::int32_t dx, std::int32_t dy,
                       unsigned maxSamples, bool negative, unsigned& first, std::uint16_t* samples, bool wide) {
  // The samples t with (x + t dx, y + t dy) inside [0, w - 2] x [0, h - 2], so that every bilinear
  // read has its right and lower neighbours.
  if (image.width < 2 || image.height < 2) return 0;
  std::int64_t lo = 0, hi = static_cast<std::int64_t>(maxSamples) * 4;
  const std::int64_t limit[2] = {static_cast<std::int64_t>(image.width - 2) << 16,
                                 static_cast<std::int64_t>(image.height - 2) << 16};
  const std::int64_t start[2] = {x, y};
  const std::int64_t step[2] = {dx, dy};
  for (int a = 0; a < 2; ++a) {
    if (step[a] == 0) {
      if (start[a] < 0 || start[a] > limit[a]) return 0;
      continue;
    }
    // start + t step within [0, limit]
    std::int64_t t0, t1;
    if (step[a] > 0) {
      t0 = start[a] >= 0 ? 0 : (-start[a] + step[a] - 1) / step[a];
      t1 = (limit[a] - start[a]) >= 0 ? (limit[a] - start[a]) / step[a] : -1;
    } else {
      const std::int64_t s = -step[a];
      t0 = start[a] <= limit[a] ? 0 : (start[a] - limit[a] + s - 1) / s;
      t1 = start[a] >= 0 ? start[a] / s : -1;
    }
    if (t0 > lo) lo = t0;
    if (t1 < hi) hi = t1;
  }
  if (hi < lo) return 0;
  std::int64_t n = hi - lo + 1;
  if (n > maxSamples) n = maxSamples;
  first = static_cast<unsigned>(lo);
  // 1023 - v is v with its ten bits flipped.
  const std::uint16_t flip = negative ? 1023 : 0;
  if (limit[0] <= 0xFFFFFFFF && limit[1] <= 0xFFFFFFFF) {
    // Every sampled position lies in [0, limit]: 32 bits step there exactly (wrapping past the last
    // one is never read).
    std::uint32_t px = static_cast<std::uint32_t>(x + lo * dx), py = static_cast<std::uint32_t>(y + lo * dy);
    const std::uint32_t sx = static_cast<std::uint32_t>(dx), sy = static_cast<std::uint32_t>(dy);
    const unsigned count = static_cast<unsigned>(n);
    unsigned i = 0;
#if defined(PDF_SAMPLE_WIDE_LANES)
    if (wide && HostHasWideLanes()) {
      i = SampleWide(image, px, py, sx, sy, count, flip, samples);
      px += i * sx;
      py += i * sy;
    }
#else
    (void)wide;
#endif
    for (; i < count; ++i, px += sx, py += sy) {
      const std::int32_t v = Level(image, static_cast<int>(px >> 16), static_cast<int>(py >> 16),
                                   static_cast<std::int32_t>((px >> 8) & 255), static_cast<std::int32_t>((py >> 8) & 255));
      samples[i] = static_cast<std::uint16_t>(v ^ flip);
    }
  } else {
    for (std::int64_t i = 0; i < n; ++i) {
      const std::int64_t px = x + (lo + i) * dx, py = y + (lo + i) * dy;
      const std::int32_t v = Level(image, static_cast<int>(px >> 16), static_cast<int>(py >> 16),
                                   static_cast<std::int32_t>((px >> 8) & 255), static_cast<std::int32_t>((py >> 8) & 255));
      samples[i] = static_cast<std::uint16_t>(v ^ flip);
    }
  }
  return static_cast<unsigned>(n);
}

namespace {

#if defined(__SSE2__)
// prefix[i + 1] and squares[i + 1] for i < n - n % 8, eight samples a turn (four-lane scans with the
// running totals carried in the top lane); returns how many samples it took.
unsigned PrefixWide(const std::uint16_t* samples, unsigned n, std::int32_t* prefix, std::uint32_t* squares) {
  const __m128i zero = _mm_setzero_si128();
  __m128i sums = zero, squareSums = zero;
  auto scan = [](__m128i x, __m128i carry) {
    x = _mm_add_epi32(x, _mm_slli_si128(x, 4));
    x = _mm_add_epi32(x, _mm_slli_si128(x, 8));
    return _mm_add_epi32(x, carry);
  };
  unsigned i = 0;
  for (; i + 8 <= n; i += 8) {
    const __m128i s = _mm_loadu_si128(reinterpret_cast<const __m128i*>(samples + i));
    // Exact 32-bit squares of the unsigned 16-bit samples from their low and high halves.
    const __m128i low = _mm_mullo_epi16(s, s), high = _mm_mulhi_epu16(s, s);
    const __m128i s0 = scan(_mm_unpacklo_epi16(s, zero), sums);
    const __m128i q0 = scan(_mm_unpacklo_epi16(low, high), squareSums);
    const __m128i c0 = _mm_shuffle_epi32(s0, 0xFF), d0 = _mm_shuffle_epi32(q0, 0xFF);
    const __m128i s1 = scan(_mm_unpackhi_epi16(s, zero), c0);
    const __m128i q1 = scan(_mm_unpackhi_epi16(low, high), d0);
    sums = _mm_shuffle_epi32(s1, 0xFF);
    squareSums = _mm_shuffle_epi32(q1, 0xFF);
    _mm_storeu_si128(reinterpret_cast<__m128i*>(prefix + i + 1), s0);
    _mm_storeu_si128(reinterpret_cast<__m128i*>(prefix + i + 5), s1);
    _mm_storeu_si128(reinterpret_cast<__m128i*>(squares + i + 1), q0);
    _mm_storeu_si128(reinterpret_cast<__m128i*>(squares + i + 5), q1);
  }
  return i;
}

// Bit l set where position i + l may be a peak before the spread test: slope m at least the
// minimum, not below the one before and above the one after. Reads samples[i - 2 .. i + 9].
inline unsigned PeakCandidates(const std::uint16_t* samples, std::int32_t i, __m128i minimum) {
  auto load = [samples](std::int32_t at) {
    return _mm_loadu_si128(reinterpret_cast<const __m128i*>(samples + at));
  };
  const __m128i a = load(i - 2), b = load(i - 1), c = load(i), d = load(i + 1), e = load(i + 2);
  // Ten-bit levels: the slopes and their sizes fit 16-bit lanes.
  auto size = [](__m128i g) { return _mm_max_epi16(g, _mm_sub_epi16(_mm_setzero_si128(), g)); };
  const __m128i mb = size(_mm_sub_epi16(c, a)), m = size(_mm_sub_epi16(d, b)), ma = size(_mm_sub_epi16(e, c));
  const __m128i keep = _mm_and_si128(_mm_cmpgt_epi16(m, minimum), _mm_andnot_si128(_mm_cmpgt_epi16(mb, m), _mm_cmpgt_epi16(m, ma)));
  return static_cast<unsigned>(_mm_movemask_epi8(_mm_packs_epi16(keep, keep))) & 0xFFu;
}
#endif

}  // namespace

unsigned PdfFindEdges(const std::uint16_t* samples, unsigned n, std::int32_t* prefix, std::uint32_t* squares,
                      std::int32_t* edges, bool& firstDark, bool wide) {
  // Edges are the peaks of the slope, alternating in sign: a narrow element that blur keeps from
  // crossing any threshold still shows as a falling and a rising slope. A peak must stand above the
  // local spread of the levels, so that noise on paper makes no edges.
  // Squares of ten-bit levels over at most 2048 samples stay below 2^32.
  // The running sums stay in registers (the two tables may alias as far as the compiler knows).
  std::int32_t sum = 0;
  std::uint32_t squareSum = 0;
  prefix[0] = 0;
  squares[0] = 0;
  unsigned from = 0;
  (void)wide;  // hosts without the lanes have the one-at-a-time form only
#if defined(__SSE2__)
  if (wide) {
    from = PrefixWide(samples, n, prefix, squares);
    sum = prefix[from];
    squareSum = squares[from];
  }
#endif
  for (unsigned i = from; i < n; ++i) {
    const std::uint32_t s = samples[i];
    sum += static_cast<std::int32_t>(s);
    squareSum += s * s;
    prefix[i + 1] = sum;
    squares[i + 1] = squareSum;
  }
  const std::int32_t count = static_cast<std::int32_t>(n);
  // m at least half the local standard deviation: 4 m^2 >= variance.
  auto standsOut = [&](std::int32_t i, std::int32_t m) {
    const std::int32_t a = i - kWindow < 0 ? 0 : i - kWindow;
    const std::int32_t b = i + kWindow + 1 > count ? count : i + kWindow + 1;
    const std::int64_t c = b - a, sum = prefix[b] - prefix[a];
    const std::int64_t squareSum = squares[b] - squares[a];
    return 4 * static_cast<std::int64_t>(m) * m * c * c >= squareSum * c - sum * sum;
  };
  unsigned edgeCount = 0;
  edges[0] = 0;
  int lastSign = 0;
  std::int32_t lastStrength = 0;
  // A peak at i of size mi between the slopes bi before and after: false when the edges are full.
  auto take = [&](std::int32_t i, std::int32_t bi, std::int32_t gi, std::int32_t after, std::int32_t mi) {
    const int sign = gi > 0 ? 1 : -1;
    // Sub-sample peak of a parabola through the three slopes.
    const std::int32_t den = bi - 2 * gi + after;
    std::int32_t offset = den != 0 ? (bi - after) * 128 / den : 0;
    if (offset > 128) offset = 128;
    if (offset < -128) offset = -128;
    // The slope at i spans samples i - 1 .. i + 1, centred on i.
    const std::int32_t pos = i * 256 + offset;
    if (sign == lastSign) {
      if (mi > lastStrength && pos > edges[edgeCount - 1]) {
        edges[edgeCount] = pos;
        lastStrength = mi;
      }
      return true;
    }
    if (edgeCount + 2 >= kPdfMaxLineSamples) return false;
    if (edgeCount == 0) firstDark = sign > 0;  // a rising first edge leaves a dark element behind
    const std::int32_t previousEdge = edges[edgeCount];
    edges[++edgeCount] = pos > previousEdge ? pos : previousEdge + 1;
    lastSign = sign;
    lastStrength = mi;
    return true;
  };
  const std::int32_t last = count - 2;
  std::int32_t i = 2;
  bool full = false;
#if defined(__SSE2__)
  if (wide) {
    // Eight positions' first three tests at once; the few that pass them go on one by one.
    const __m128i minimum = _mm_set1_epi16(kMinimumSlope - 1);
    for (; i + 8 <= last && !full; i += 8) {
      for (unsigned bits = PeakCandidates(samples, i, minimum); bits != 0; bits &= bits - 1) {
        const std::int32_t at = i + __builtin_ctz(bits);
        const std::int32_t gi = static_cast<std::int32_t>(samples[at + 1]) - samples[at - 1];
        const std::int32_t mi = gi < 0 ? -gi : gi;
        if (!standsOut(at, mi)) continue;
        const std::int32_t bi = static_cast<std::int32_t>(samples[at]) - samples[at - 2];
        const std::int32_t after = static_cast<std::int32_t>(samples[at + 2]) - samples[at];
        if (!take(at, bi, gi, after, mi)) {
          full = true;
          break;
        }
      }
    }
  }
#endif
  // The slopes at i - 1, i and i + 1 move along with i.
  std::int32_t before = 0, g = 0, mb = 0, m = 0;
  if (!full && i < last) {
    before = static_cast<std::int32_t>(samples[i]) - samples[i - 2];
    g = static_cast<std::int32_t>(samples[i + 1]) - samples[i - 1];
    mb = before < 0 ? -before : before;
    m = g < 0 ? -g : g;
  }
  for (; !full && i < last; ++i) {
    const std::int32_t after = static_cast<std::int32_t>(samples[i + 2]) - samples[i];
    const std::int32_t ma = after < 0 ? -after : after;
    const bool peak = m >= kMinimumSlope && m >= mb && m > ma && standsOut(i, m);
    const std::int32_t gi = g, bi = before, mi = m;
    before = g;
    mb = m;
    g = after;
    m = ma;
    if (peak && !take(i, bi, gi, after, mi)) break;
  }
  if (edgeCount == 0) firstDark = false;
  edges[edgeCount + 1] = (count - 1) * 256 + 1;
  ++edgeCount;
  if (edges[edgeCount] <= edges[edgeCount - 1]) edges[edgeCount] = edges[edgeCount - 1] + 1;
  return edgeCount;
}

}  // namespace DEC2DZarn
