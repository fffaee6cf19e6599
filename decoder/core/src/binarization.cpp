#include "core/binarization.h"

#include <algorithm>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif
#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
#include <immintrin.h>
#define BINARIZATION_WIDE_LANES 1
#endif

#include "core/binary_heap.h"
#include "core/dec_math.h"
#include "core/edge_tracer.h"

namespace DEC2DZarn {

namespace {

int Level(const CommonLuminanceMap& map, int x, int y) {
  return map.data[static_cast<unsigned>(x) + static_cast<unsigned>(y) * map.columns];
}

bool HasMargin(const CommonLuminanceMap& map, const Rectangle& r, int before, int after) {
  return r.left <= r.right && r.top <= r.bottom && r.left - before >= 0 && r.top - before >= 0 &&
         static_cast<std::int64_t>(r.right) + after < map.columns && static_cast<std::int64_t>(r.bottom) + after < map.rows;
}

// Floor of the square root by Newton's iteration from the value itself.
std::uint64_t NewtonSqrt(std::uint64_t v) {
  if (v == 0) return 0;
  std::uint64_t x = v;
  for (;;) {
    const std::uint64_t y = (x + v / x) / 2;
    if (y >= x) return x;
    x = y;
  }
}

signed char AngleOf(int ratio) {
  // The ratio has 16 fraction bits, the arc cosine takes 32.
  const unsigned a = DecMath::ACos(RealNumber<long long, 32u>{static_cast<long long>(ratio) * 65536}).value;
  return static_cast<signed char>(a & 0xFF);
}

#if defined(BINARIZATION_WIDE_LANES)
// The largest of sixteen 16-bit lanes, signed.
__attribute__((target("avx2"), always_inline)) inline unsigned Largest(__m256i m) {
  m = _mm256_max_epi16(m, _mm256_permute2x128_si256(m, m, 1));
  m = _mm256_max_epi16(m, _mm256_shuffle_epi32(m, 0x4E));
  m = _mm256_max_epi16(m, _mm256_shuffle_epi32(m, 0xB1));
  m = _mm256_max_epi16(m, _mm256_srli_epi32(m, 16));
  return static_cast<unsigned>(_mm256_cvtsi256_si32(m)) & 0xFFFFu;
}

// The largest gap of n (1 ... 16 R) levels in 16-bit lanes, without sorting: each lane's distance
// to the nearest level above it (every level broadcast in turn), then the largest distance and,
// among the lanes that have it, the highest level (ties go to the later pair). Lanes past n
// repeat the first level, which changes no gap; so does a repeated broadcast. levels holds at
// least 16 R entries and an even count of at least n. False (nothing written) when a level is
// wider than 10 bits.
template <int R>
__attribute__((target("avx2"))) bool WideGap(const std::uint16_t* levels, int n, GapAndThreshold& out) {
  const __m256i first = _mm256_set1_epi16(static_cast<short>(levels[0]));
  const __m256i index = _mm256_setr_epi16(0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15);
  const __m256i one = _mm256_set1_epi16(1);
  __m256i v[R], next[R], any = _mm256_setzero_si256();
  for (int r = 0; r < R; ++r) {
    const __m256i read = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(levels + 16 * r));
    const __m256i inside = _mm256_cmpgt_epi16(_mm256_set1_epi16(static_cast<short>(n - 16 * r)), index);
    v[r] = _mm256_blendv_epi8(first, read, inside);
    any = _mm256_or_si256(any, v[r]);
    next[r] = _mm256_add_epi16(v[r], one);
  }
  if (!_mm256_testz_si256(any, _mm256_set1_epi16(static_cast<short>(0xFC00)))) return false;
  // b - (v + 1) wraps for b <= v (to 2^16 - 1024 or above) and is d - 1 for a level d above: the
  // unsigned least is the nearest level above, or, with none above, v - least level + 1 below 2^16.
  __m256i near[R];
  for (int r = 0; r < R; ++r) near[r] = _mm256_set1_epi16(-1);
  for (int j = 0; j < n; j += 2) {
    const __m256i b0 = _mm256_set1_epi16(static_cast<short>(levels[j]));
    const __m256i b1 = _mm256_set1_epi16(static_cast<short>(levels[j + 1]));
    for (int r = 0; r < R; ++r) {
      near[r] = _mm256_min_epu16(_mm256_min_epu16(_mm256_sub_epi16(b0, next[r]), _mm256_sub_epi16(b1, next[r])), near[r]);
    }
  }
  // Gaps: 1 ... 1023 with a level above; 0 or below (signed) without, 0 only when all are equal.
  __m256i gaps[R];
  __m256i most = _mm256_set1_epi16(-32768);
  for (int r = 0; r < R; ++r) {
    gaps[r] = _mm256_add_epi16(near[r], one);
    most = _mm256_max_epi16(most, gaps[r]);
  }
  const unsigned gap = Largest(most);
  const __m256i wanted = _mm256_set1_epi16(static_cast<short>(gap));
  __m256i from = _mm256_setzero_si256();
  for (int r = 0; r < R; ++r) from = _mm256_max_epi16(from, _mm256_and_si256(_mm256_cmpeq_epi16(gaps[r], wanted), v[r]));
  out.gap = static_cast<std::uint16_t>(gap);
  out.threshold = static_cast<std::uint16_t>(Largest(from) + gap / 2);
  return true;
}

// The window's levels gathered row after row, eight at a time where the reads stay inside the
// map (each row's store overwrites what the one before read past its end), else one at a time.
__attribute__((target("avx2"))) bool WideWindowGap(const CommonLuminanceMap& map, const Point& p, const Vector& size,
                                                   GapAndThreshold& out) {
  alignas(32) std::uint16_t levels[BinarizationSubroutine::kMaxWindowCells + 16];
  const unsigned columns = map.columns;
  const unsigned width = static_cast<unsigned>(size.x), height = static_cast<unsigned>(size.y);
  const std::uint16_t* row = map.data + static_cast<unsigned>(p.y) * columns + static_cast<unsigned>(p.x);
  const std::uint16_t repeat = row[0];
  const unsigned last = (static_cast<unsigned>(p.y) + height - 1) * columns + static_cast<unsigned>(p.x);
  unsigned n = 0;
  if (last + ((width + 7) & ~7u) <= columns * map.rows) {
    for (unsigned y = 0; y < height; ++y, row += columns) {
      for (unsigned x = 0; x < width; x += 8) {
        _mm_storeu_si128(reinterpret_cast<__m128i*>(levels + n + x), _mm_loadu_si128(reinterpret_cast<const __m128i*>(row + x)));
      }
      n += width;
    }
  } else {
    for (unsigned y = 0; y < height; ++y, row += columns) {
      for (unsigned x = 0; x < width; ++x) levels[n++] = row[x];
    }
  }
  levels[n] = repeat;
  switch ((n + 15) >> 4) {
    case 1: return WideGap<1>(levels, static_cast<int>(n), out);
    case 2: return WideGap<2>(levels, static_cast<int>(n), out);
    case 3: return WideGap<3>(levels, static_cast<int>(n), out);
    default: return WideGap<4>(levels, static_cast<int>(n), out);
  }
}
#endif

}  // namespace

void BinarizationSubroutine::CalcGapAndThreshold(StackInterface<int>& levels, GapAndThreshold& out) const {
  // The levels ascending. Levels whose differences fit an int (every map level does) are sorted
  // by insertion: a window holds at most 64. Others keep the heap sort with its subtracting
  // comparison, whatever order that gives.
  const int n = static_cast<int>(levels.Count());
  int* a = levels.first;
  bool small = true;
  for (int i = 0; i < n; ++i) small = small && a[i] >= -(1 << 29) && a[i] <= (1 << 29);
  if (small) {
    for (int i = 1; i < n; ++i) {
      const int v = a[i];
      int j = i;
      for (; j > 0 && a[j - 1] > v; --j) a[j] = a[j - 1];
      a[j] = v;
    }
  } else {
    BinaryHeap<int> heap(a, static_cast<unsigned>(n), [](const int* x, const int* y) { return *y - *x; });
    for (int i = 0; i < n; ++i) heap.Push();
    for (int i = 0; i < n; ++i) heap.Pop();
  }
  out.gap = 0;
  out.threshold = n > 0 ? static_cast<std::uint16_t>(a[0]) : 0;
  for (int i = 0; i + 1 < n; ++i) {
    const std::uint16_t d = static_cast<std::uint16_t>(a[i + 1] - a[i]);
    if (d >= out.gap) {
      out.gap = d;
      out.threshold = static_cast<std::uint16_t>((a[i] + a[i + 1]) / 2);
    }
  }
}

void BinarizationSubroutine::CalcGapAndThreshold(const CommonLuminanceMap& map, const Point& p, const Vector& size,
                                                 GapAndThreshold& out) const {
  WindowGap(map, p, size, !portableWindows && HostHasWideLanes(), out);
}

void BinarizationSubroutine::WindowGap(const CommonLuminanceMap& map, const Point& p, const Vector& size, bool wideHost,
                                       GapAndThreshold& out) const {
  // 10-bit levels go into a bitmap: the largest gap between neighbouring sorted levels is the
  // largest between neighbouring distinct ones (equal levels only make gaps of 0, which win only
  // when every level is the same, the threshold then being that level), met in ascending order
  // with ties to the later pair. Wider levels, or more than the window holds, take the sort.
  // A window beyond kMaxWindowCells would fill the levels before its end, so it goes to the sort
  // at once; otherwise the levels are all read and the width checked once at the end (a wide
  // level's bit is masked into the bitmap, which is then thrown away).
  const bool cells = size.x > 0 && size.y > 0;
  const bool fits = cells && static_cast<std::int64_t>(size.x) * size.y <= static_cast<std::int64_t>(kMaxWindowCells);
#if defined(BINARIZATION_WIDE_LANES)
  if (wideHost && fits && WideWindowGap(map, p, size, out)) return;
#else
  (void)wideHost;
#endif
  std::uint64_t present[1024 / 64] = {};
  unsigned low = 1023, high = 0, wide = 0;
  if (fits) {
    for (int y = p.y; y < p.y + size.y; ++y) {
      const std::uint16_t* row = map.data + static_cast<unsigned>(y) * map.columns;
      for (int x = p.x; x < p.x + size.x; ++x) {
        const unsigned v = row[x];
        wide |= v;
        present[(v >> 6) & 15u] |= std::uint64_t{1} << (v & 63);
        low = v < low ? v : low;
        high = v > high ? v : high;
      }
    }
  }
  if (fits && wide < 1024) {
    // From the lowest level on (its bit cleared), each next present level against the one before,
    // the record kept by select.
    unsigned gap = 0, threshold = low, previous = low;
    present[low >> 6] &= ~(std::uint64_t{1} << (low & 63));
    for (unsigned w = low >> 6; w <= (high >> 6); ++w) {
      std::uint64_t bits = present[w];
      while (bits != 0) {
        const unsigned v = w * 64 + static_cast<unsigned>(__builtin_ctzll(bits));
        bits &= bits - 1;
        const bool wider = v - previous >= gap;
        gap = wider ? v - previous : gap;
        threshold = wider ? (previous + v) / 2 : threshold;
        previous = v;
      }
    }
    out.gap = static_cast<std::uint16_t>(gap);
    out.threshold = static_cast<std::uint16_t>(threshold);
    return;
  }
  StackInterface<int> levels = StackInterface<int>::Over(levelStorage_, kMaxWindowCells);
  for (int y = p.y; y < p.y + size.y; ++y) {
    for (int x = p.x; x < p.x + size.x; ++x) {
      if (!levels.Push(Level(map, x, y))) break;
    }
  }
  CalcGapAndThreshold(levels, out);
}

void BinarizationSubroutine::CalcGapAndThresholdForFixMaxMinGap(const CommonLuminanceMap& map, const Point& p,
                                                                const Vector& size, unsigned divisor,
                                                                GapAndThreshold& out) const {
  int max = 0;
  int min = 1023;
  for (int y = p.y; y < p.y + size.y; ++y) {
    for (int x = p.x; x < p.x + size.x; ++x) {
      const int l = Level(map, x, y);
      if (l > max) max = l;
      if (l < min) min = l;
    }
  }
  out.gap = static_cast<std::uint16_t>(static_cast<unsigned>(max - min) / divisor);
  out.threshold = static_cast<std::uint16_t>((max + min) >> 1);
}

bool BinarizationSubroutine::MakeMap(const CommonLuminanceMap& map, const Rectangle& r, const Vector& size,
                                     unsigned divisor, CommonGapAndThresholdMap& out) const {
  if (size.x <= 0 || size.y <= 0 || size.x * size.y > static_cast<int>(kMaxWindowCells)) return false;
  if (r.right < r.left || r.bottom < r.top) return false;
  // The fixed-gap windows (divisor not 0) have no lanes: they skip the host check.
  const bool wideHost = divisor == 0 && !portableWindows && HostHasWideLanes();
#if !defined(BINARIZATION_WIDE_LANES)
  (void)wideHost;
#endif
  const unsigned nc = static_cast<unsigned>((r.right - r.left) / size.x + 1);
  const unsigned nl = static_cast<unsigned>((r.bottom - r.top) / size.y + 1);
  if (!out.Reshape(nc, nl)) return false;
  // Windows tile r from its top left; the last of each row and column is pulled back to end on
  // the border.
  for (unsigned l = 0; l < nl; ++l) {
    int y = r.top + static_cast<int>(l) * size.y;
    if (y > r.bottom - size.y + 1) y = r.bottom - size.y + 1;
    for (unsigned c = 0; c < nc; ++c) {
      int x = r.left + static_cast<int>(c) * size.x;
      if (x > r.right - size.x + 1) x = r.right - size.x + 1;
      if (x < 0 || y < 0 || x + size.x > static_cast<int>(map.columns) || y + size.y > static_cast<int>(map.rows)) {
        return false;
      }
      if (divisor == 0) {
#if defined(BINARIZATION_WIDE_LANES)
        // Straight to the lanes (the size fits, checked above); WindowGap takes what they refuse.
        if (wideHost && WideWindowGap(map, Point{x, y}, size, out.At(c, l))) continue;
#endif
        WindowGap(map, Point{x, y}, size, false, out.At(c, l));
      } else {
        CalcGapAndThresholdForFixMaxMinGap(map, Point{x, y}, size, divisor, out.At(c, l));
      }
    }
  }
  return true;
}

bool BinarizationSubroutine::MakeGapAndThresholdMap(const CommonLuminanceMap& map, const Rectangle& r,
                                                    const Vector& size, CommonGapAndThresholdMap& out) const {
  return MakeMap(map, r, size, 0, out);
}

bool BinarizationSubroutine::MakeGapAndThresholdMapForFixMaxMinGap(const CommonLuminanceMap& map, const Rectangle& r,
                                                                   const Vector& size, unsigned divisor,
                                                                   CommonGapAndThresholdMap& out) const {
  return divisor != 0 && MakeMap(map, r, size, divisor, out);
}

bool BinarizationSubroutine::CalcWhiteOrBlack(const CommonLuminanceMap& map, const GapAndThreshold& record,
                                              const Point& p, bool& light) const {
  const int g = Level(map, p.x, p.y);
  const int n[4] = {Level(map, p.x, p.y - 1), Level(map, p.x - 1, p.y), Level(map, p.x + 1, p.y),
                    Level(map, p.x, p.y + 1)};
  int hi = n[0], lo = n[0], sum = 0;
  for (int v : n) {
    if (v > hi) hi = v;
    if (v < lo) lo = v;
    sum += v;
  }
  const int mean = sum >> 2;
  const int gap = record.gap;
  // Far below the brightest neighbour: light only when clearly above the darkest one too.
  if (hi - g < gap) {
    light = g - lo >= gap || record.threshold < g;
  } else {
    light = g - lo >= gap && mean < g;
  }
  return light;
}

namespace {

// One row's cells one at a time (CalcWhiteOrBlack's test written out), one window's stretch at a
// time with its record held; the cell and its left neighbour carry over from the cell before.
void ClassifyRow(const std::uint16_t* row, const std::uint16_t* up, const std::uint16_t* down, const Rectangle& r,
                 const GapAndThreshold* record, int width, unsigned flip, bool* out) {
  int left = row[r.left - 1], g = row[r.left];
  for (int x = r.left; x <= r.right; ++record) {
    const int end = width <= 0 || r.right - x < width ? r.right : x + width - 1;
    const int gap = record->gap, threshold = record->threshold;
    for (; x <= end; ++x) {
      const int right = row[x + 1];
      const int n0 = up[x], n3 = down[x];
      const int hi = std::max(std::max(n0, left), std::max(right, n3));
      const int lo = std::min(std::min(n0, left), std::min(right, n3));
      const int mean = (n0 + left + right + n3) >> 2;
      // Selected without branches: the outcome follows the image, which a guess would not.
      const unsigned clear = g - lo >= gap ? 1u : 0u;
      const unsigned near = hi - g < gap ? 1u : 0u;
      const unsigned above = threshold < g ? 1u : 0u, bright = mean < g ? 1u : 0u;
      const unsigned light = (near & (clear | above)) | (~near & clear & bright);
      out[x - r.left] = (flip ^ light) != 0;
      left = g;
      g = right;
    }
  }
}

#if defined(__SSE2__)
// Levels and records below 2^14 fit signed 16-bit lanes, and the sum of four levels an unsigned one.
constexpr unsigned kLaneLevelLimit = 1u << 14;
constexpr int kLaneCells = 512;

// The light mask of cells x ... x + 7 of a row, each against its own window's gap and threshold
// (gaps, thresholds: the row's records spread cell by cell). Every level read is or-ed into wide:
// one reaching the lane limit sends the row back to the one-at-a-time form.
inline __m128i LaneCells(const std::uint16_t* row, const std::uint16_t* up, const std::uint16_t* down, int x,
                         const std::int16_t* gaps, const std::int16_t* thresholds, __m128i& wide) {
  auto load = [](const std::uint16_t* p) { return _mm_loadu_si128(reinterpret_cast<const __m128i*>(p)); };
  const __m128i g = load(row + x), left = load(row + x - 1), right = load(row + x + 1);
  const __m128i n0 = load(up + x), n3 = load(down + x);
  wide = _mm_or_si128(wide, _mm_or_si128(_mm_or_si128(_mm_or_si128(left, right), _mm_or_si128(n0, n3)), g));
  const __m128i hi = _mm_max_epi16(_mm_max_epi16(n0, left), _mm_max_epi16(right, n3));
  const __m128i lo = _mm_min_epi16(_mm_min_epi16(n0, left), _mm_min_epi16(right, n3));
  const __m128i mean = _mm_srli_epi16(_mm_add_epi16(_mm_add_epi16(n0, left), _mm_add_epi16(right, n3)), 2);
  const __m128i gap = load(reinterpret_cast<const std::uint16_t*>(gaps));
  const __m128i threshold = load(reinterpret_cast<const std::uint16_t*>(thresholds));
  // clear: g - lo >= gap; near: hi - g < gap.
  const __m128i notClear = _mm_cmpgt_epi16(gap, _mm_sub_epi16(g, lo));
  const __m128i near = _mm_cmpgt_epi16(gap, _mm_sub_epi16(hi, g));
  const __m128i above = _mm_cmpgt_epi16(g, threshold), bright = _mm_cmpgt_epi16(g, mean);
  // near: clear | above; otherwise clear & bright.
  const __m128i nearLight = _mm_andnot_si128(_mm_andnot_si128(above, notClear), near);
  const __m128i farLight = _mm_andnot_si128(_mm_or_si128(near, notClear), bright);
  return _mm_or_si128(nearLight, farLight);
}
#endif

}  // namespace

bool BinarizationSubroutine::Classify(const CommonLuminanceMap& map, const Rectangle& r,
                                      const CommonGapAndThresholdMap& gapMap, const Vector& size, bool invert,
                                      VariableSizeVirtualTable<bool>& bits) const {
  // Each cell's record is its window's, (x - r.left) / size.x along the row (the last window
  // takes what is left, never more than a window's width: MakeMap tiles r so).
  const unsigned columns = map.columns;
  const unsigned flip = invert ? 1u : 0u;
#if defined(__SSE2__)
  const int cells = r.right - r.left + 1;
  // Eight cells at a time in 16-bit lanes, the records spread cell by cell once per window row.
  const bool lanes = !portableCells && cells >= 8 && cells <= kLaneCells;
  std::int16_t gaps[kLaneCells], thresholds[kLaneCells];
  int spread = -1;
  bool narrow = false;
  const __m128i one = _mm_set1_epi8(1), flipped = _mm_set1_epi8(static_cast<char>(flip));
#endif
  for (int y = r.top; y <= r.bottom; ++y) {
    const std::uint16_t* const row = map.data + static_cast<unsigned>(y) * columns;
    const std::uint16_t* const up = row - columns;
    const std::uint16_t* const down = row + columns;
    const int windowRow = (y - r.top) / size.y;
    const GapAndThreshold* const records = &gapMap.At(0, static_cast<unsigned>(windowRow));
    bool* const out = &bits.At(0, static_cast<unsigned>(y - r.top));
#if defined(__SSE2__)
    if (lanes) {
      if (spread != windowRow) {
        spread = windowRow;
        unsigned any = 0;
        // Window by window: cell i takes record i / size.x.
        const int width = size.x > 0 ? size.x : cells;
        const GapAndThreshold* record = records;
        for (int i = 0; i < cells; ++record) {
          const int end = cells - i < width ? cells : i + width;
          any |= static_cast<unsigned>(record->gap) | record->threshold;
          const std::int16_t gap = static_cast<std::int16_t>(record->gap);
          const std::int16_t threshold = static_cast<std::int16_t>(record->threshold);
          for (; i < end; ++i) {
            gaps[i] = gap;
            thresholds[i] = threshold;
          }
        }
        narrow = any < kLaneLevelLimit;
      }
      if (narrow) {
        __m128i wide = _mm_setzero_si128();
        int i = 0;
        for (; i + 8 <= cells; i += 8) {
          const __m128i light = LaneCells(row, up, down, r.left + i, gaps + i, thresholds + i, wide);
          const __m128i bytes = _mm_xor_si128(_mm_and_si128(_mm_packs_epi16(light, light), one), flipped);
          _mm_storel_epi64(reinterpret_cast<__m128i*>(out + i), bytes);
        }
        if (i < cells) {
          // The last cells as a lane block ending on the row's last cell.
          const __m128i light = LaneCells(row, up, down, r.left + cells - 8, gaps + cells - 8, thresholds + cells - 8, wide);
          const __m128i bytes = _mm_xor_si128(_mm_and_si128(_mm_packs_epi16(light, light), one), flipped);
          _mm_storel_epi64(reinterpret_cast<__m128i*>(out + cells - 8), bytes);
        }
        if ((_mm_movemask_epi8(_mm_cmpeq_epi16(_mm_srli_epi16(wide, 14), _mm_setzero_si128())) & 0xFFFF) == 0xFFFF) {
          continue;
        }
      }
    }
#endif
    ClassifyRow(row, up, down, r, records, size.x, flip, out);
  }
  return true;
}

bool BinarizationSubroutine::Start(const GrayImage& image, const CommonLuminanceMap& map, const Rectangle& r,
                                   CommonGapAndThresholdMap& gapMap, const Vector& size, bool invert,
                                   VariableSizeVirtualTable<bool>& bits) const {
  return Start(image, map, r, gapMap, size, invert, 0, bits);
}

// divisor 0 selects the largest-gap windows, any other the fixed max-min gap.
bool BinarizationSubroutine::Start(const GrayImage& /*image*/, const CommonLuminanceMap& map, const Rectangle& r,
                                   CommonGapAndThresholdMap& gapMap, const Vector& size, bool invert,
                                   unsigned divisor, VariableSizeVirtualTable<bool>& bits) const {
  if (!HasMargin(map, r, 1, 1)) return false;
  if (!bits.Reshape(static_cast<unsigned>(r.right - r.left + 1), static_cast<unsigned>(r.bottom - r.top + 1))) {
    return false;
  }
  if (!MakeMap(map, r, size, divisor, gapMap)) return false;
  return Classify(map, r, gapMap, size, invert, bits);
}

void BinarizationSubroutine::CalcInnerProduct(const CommonLuminanceMap& map, const VirtualTable<bool>& bits,
                                              long long& product, int& ratio, signed char& angle, int border) {
  product = 0;
  ratio = 0;
  angle = AngleOf(0);
  if (bits.rows == 0) return;
  // Sums of all levels and of those under true bits, per row without a branch per cell (the bits
  // follow the image, so a branch on them would be guessed wrong about half the time).
  std::int64_t sumAll = 0, sumTrue = 0, nTrue = 0, n = 0;
  for (unsigned y = 0; y < bits.rows; ++y) {
    const std::uint16_t* const level =
        map.data + static_cast<unsigned>(border + static_cast<int>(y)) * map.columns + static_cast<unsigned>(border);
    const bool* const bit = bits.data + y * bits.columns;
    std::uint64_t rowAll = 0, rowTrue = 0;
    std::uint32_t rowCount = 0;
    for (unsigned x = 0; x < bits.columns; ++x) {
      const std::uint32_t b = bit[x] ? 1u : 0u;
      rowAll += level[x];
      rowTrue += level[x] * b;
      rowCount += b;
    }
    sumAll += static_cast<std::int64_t>(rowAll);
    sumTrue += static_cast<std::int64_t>(rowTrue);
    nTrue += rowCount;
    n += bits.columns;
  }
  const std::int64_t sumFalse = sumAll - sumTrue, nFalse = n - nTrue;
  // One class empty: its mean is undefined, so there is no correlation to report.
  if (nTrue == 0 || nFalse == 0) return;
  const std::int64_t mid = (sumTrue / nTrue + sumFalse / nFalse) >> 1;
  product = (sumTrue - nTrue * mid) + (nFalse * mid - sumFalse);
  std::int64_t q = 0;
  for (unsigned y = 0; y < bits.rows; ++y) {
    for (unsigned x = 0; x < bits.columns; ++x) {
      const std::int64_t d = Level(map, border + static_cast<int>(x), border + static_cast<int>(y)) - mid;
      q += d * d;
    }
  }
  const std::int64_t scaled = product * 65536;
  const std::int64_t spread = q * (nTrue + nFalse);
  if (scaled > 0 && spread != 0) {
    const std::int64_t root = static_cast<std::int64_t>(NewtonSqrt(static_cast<std::uint64_t>(spread)));
    ratio = static_cast<int>(scaled / root);
    angle = AngleOf(ratio);
  }
}

bool CommonBinarizationSubroutine::CalcFirstGapAndThresholdMapPart(const CommonLuminanceMap& map, const Point& p,
                                                                   WeightLuminance& out) {
  const std::uint64_t v = ThresholdCalculator::PackPair(
      static_cast<unsigned>(Level(map, p.x, p.y)), static_cast<unsigned>(Level(map, p.x + 2, p.y)),
      static_cast<unsigned>(Level(map, p.x, p.y + 2)));
  if (v == 0) return false;
  out.SetValue(v);
  return true;
}

bool CommonBinarizationSubroutine::CalcFirstGapAndThresholdMap(const CommonLuminanceMap& map, const Rectangle& r,
                                                               CommonWeightLuminanceMap& out) {
  if (!HasMargin(map, r, 3, 5)) return false;
  const unsigned nc = static_cast<unsigned>((r.right - r.left + 6) / 2 + 1);
  const unsigned nr = static_cast<unsigned>((r.bottom - r.top + 6) / 2 + 1);
  if (!out.Reshape(nc, nr)) return false;
  // Every second cell against the cells two to its right and two below (a pair below the
  // contrast floor packs to 0).
  const unsigned columns = map.columns;
  for (unsigned j = 0; j < nr; ++j) {
    const std::uint16_t* const row =
        map.data + static_cast<unsigned>(r.top - 3 + 2 * static_cast<int>(j)) * columns + static_cast<unsigned>(r.left - 3);
    const std::uint16_t* const below = row + 2 * columns;
    WeightLuminance* const cells = &out.At(0, j);
    for (unsigned i = 0; i < nc; ++i) {
      cells[i].SetValue(ThresholdCalculator::PackPair(row[2 * i], row[2 * i + 2], below[2 * i]));
    }
  }
  return true;
}

bool CommonBinarizationSubroutine::MakeThresholdMap(CommonWeightLuminanceMap& weights, CommonLuminanceMap& thresholds) {
  if (weights.columns < 4 || weights.rows < 4) return false;
  const unsigned nc = weights.columns - 3;
  const unsigned nr = weights.rows - 3;
  if (!thresholds.Reshape(nc, nr)) return false;
  // Each cell becomes the sum of the 4 x 4 block starting at it: rows first (a sum sliding along
  // the row, in the same 64-bit arithmetic), then columns. Sums are kept as 64-bit values, carries
  // from the packed half into the weight included.
  const unsigned stride = weights.columns;
  WeightLuminance* const data = weights.data;
  for (unsigned j = 0; j < weights.rows; ++j) {
    WeightLuminance* const row = data + j * stride;
    std::uint64_t sum = row[0].Value() + row[1].Value() + row[2].Value() + row[3].Value();
    for (unsigned i = 0; i < nc; ++i) {
      const std::uint64_t first = row[i].Value();
      row[i].SetValue(sum);
      if (i + 4 < stride) sum = sum - first + row[i + 4].Value();
    }
  }
  for (unsigned j = 0; j < nr; ++j) {
    WeightLuminance* const r0 = data + j * stride;
    const WeightLuminance* const r1 = r0 + stride;
    const WeightLuminance* const r2 = r1 + stride;
    const WeightLuminance* const r3 = r2 + stride;
    for (unsigned i = 0; i < nc; ++i) r0[i].SetValue(r0[i].Value() + r1[i].Value() + r2[i].Value() + r3[i].Value());
  }
  for (unsigned j = 0; j < nr; ++j) {
    const WeightLuminance* const row = data + j * stride;
    std::uint16_t* const out = &thresholds.At(0, j);
    for (unsigned i = 0; i < nc; ++i) {
      const WeightLuminance& w = row[i];
      const std::uint32_t count = w.packed & 4095u;
      out[i] = ((w.weight & 0xFFFFu) == 0 || count == 0) ? 0 : static_cast<std::uint16_t>(((w.packed >> 12) / count) * 4u);
    }
  }
  return true;
}

bool CommonBinarizationSubroutine::Start(const GrayImage& /*image*/, const CommonLuminanceMap& map, const Rectangle& r,
                                         CommonWeightLuminanceMap& weights, CommonLuminanceMap& thresholds, bool invert,
                                         VariableSizeVirtualTable<bool>& bits) {
  if (!bits.Reshape(static_cast<unsigned>(r.right - r.left + 1), static_cast<unsigned>(r.bottom - r.top + 1))) {
    return false;
  }
  if (!CalcFirstGapAndThresholdMap(map, r, weights) || !MakeThresholdMap(weights, thresholds)) return false;
  // Each threshold serves a 2 x 2 block of cells.
  const unsigned width = static_cast<unsigned>(r.right - r.left + 1);
  for (int y = r.top; y <= r.bottom; ++y) {
    const unsigned i = static_cast<unsigned>(y - r.top);
    const std::uint16_t* const levels = map.data + static_cast<unsigned>(y) * map.columns + static_cast<unsigned>(r.left);
    const std::uint16_t* const threshold = &thresholds.At(0, i >> 1);
    bool* const out = &bits.At(0, i);
    unsigned j = 0;
#if defined(__SSE2__)
    // Sixteen cells at a time against their eight thresholds, each spread over its two cells:
    // threshold < level where the saturated level - threshold is not 0. The rest one at a time.
    const __m128i zero = _mm_setzero_si128(), one = _mm_set1_epi8(1), kept = _mm_set1_epi8(invert ? 0 : 1);
    for (; j + 16 <= width; j += 16) {
      const __m128i t = _mm_loadu_si128(reinterpret_cast<const __m128i*>(threshold + j / 2));
      const __m128i l0 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(levels + j));
      const __m128i l1 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(levels + j + 8));
      const __m128i notAbove0 = _mm_cmpeq_epi16(_mm_subs_epu16(l0, _mm_unpacklo_epi16(t, t)), zero);
      const __m128i notAbove1 = _mm_cmpeq_epi16(_mm_subs_epu16(l1, _mm_unpackhi_epi16(t, t)), zero);
      const __m128i bytes = _mm_xor_si128(_mm_and_si128(_mm_packs_epi16(notAbove0, notAbove1), one), kept);
      _mm_storeu_si128(reinterpret_cast<__m128i*>(out + j), bytes);
    }
#endif
    for (; j < width; ++j) out[j] = invert != (threshold[j >> 1] < levels[j]);
  }
  return true;
}

void RangeChanger::AutoHighLowCut(CommonLuminanceMap& map, const Vector& size) {
  if (size.y < 1 || size.x < 1 || map.rows == 0) return;
  const int rows = static_cast<int>(map.rows);
  const int columns = static_cast<int>(map.columns);
  // The map must be larger than one block each way.
  if (rows - 1 - size.y < 0 || columns - 1 - size.x < 0) return;
  auto cut = [&](int x0, int y0) {
    int max = 0, min = 1023;
    for (int y = y0; y < y0 + size.y; ++y) {
      for (int x = x0; x < x0 + size.x; ++x) {
        const int l = Level(map, x, y);
        if (l > max) max = l;
        if (l < min) min = l;
      }
    }
    const int limit = (3 * max + min) >> 2;
    for (int y = y0; y < y0 + size.y; ++y) {
      for (int x = x0; x < x0 + size.x; ++x) {
        std::uint16_t& l = map.At(static_cast<unsigned>(x), static_cast<unsigned>(y));
        if (l > limit) l = static_cast<std::uint16_t>(limit);
      }
    }
  };
  // Blocks from the top left, then one more pulled back to end before the last row (column).
  auto band = [&](int y0) {
    for (int x0 = 0; x0 + size.x < columns; x0 += size.x) cut(x0, y0);
    cut(columns - 1 - size.x, y0);
  };
  for (int y0 = 0; y0 + size.y < rows; y0 += size.y) band(y0);
  band(rows - 1 - size.y);
}

}  // namespace DEC2DZarn
