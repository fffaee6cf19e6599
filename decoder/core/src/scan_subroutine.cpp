#include "core/scan_subroutine.h"

#include <algorithm>
#include <climits>

#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
#include <immintrin.h>
#define SCAN_DERIVATIVE_WIDE_LANES 1
#endif

namespace DEC2DZarn {

namespace {

constexpr std::int64_t kPlusInfinity = INT64_MAX / 4;
constexpr std::int64_t kMinusInfinity = -kPlusInfinity;

std::int32_t Magnitude(std::int32_t v) { return v < 0 ? -v : v; }

std::int32_t Hysteresis(std::uint32_t s, unsigned shift) {
  const std::uint32_t k = (s & 0x7FFFFFFFu) >> shift;
  return k == 0 ? 1 : static_cast<std::int32_t>(k);
}

// The derivative loop's statistics, kept across its wide and its plain part.
struct Statistics {
  std::uint32_t largestStep = 0;
  std::uint32_t highLevel = 0;
  std::uint32_t lowLevel = UINT32_MAX;
  std::int32_t highSlope = INT32_MIN;  // the first counted entry sets both
  std::int32_t lowSlope = INT32_MAX;
  bool counted = false;
};

#if defined(SCAN_DERIVATIVE_WIDE_LANES)
// Entries i .. end - 1 eight a time (mid, slope pairs stored at table), while every sample's position
// lies in [-2^30, 2^30), every level in [0, 2^20) and every position step is positive: then the
// sums and steps fit 32 bits, |level step * 1024| < 2^30, and the double quotient truncates to
// the integer one (a dividend below 2^53 in magnitude keeps the rounding short of the next integer).
// Returns the first entry not taken; the plain loop goes on from there.
// Eight samples as their positions and their levels.
__attribute__((target("avx2"), always_inline)) inline void SplitEight(const PickLineElement* at, __m256i& positions,
                                                                      __m256i& levels) {
  const __m256i split = _mm256_setr_epi32(0, 2, 4, 6, 1, 3, 5, 7);
  const __m256i x = _mm256_permutevar8x32_epi32(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(at)), split);
  const __m256i y = _mm256_permutevar8x32_epi32(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(at + 4)), split);
  positions = _mm256_permute2x128_si256(x, y, 0x20);
  levels = _mm256_permute2x128_si256(x, y, 0x31);
}

// Four truncated quotients dy * 1024 / dx.
__attribute__((target("avx2"), always_inline)) inline __m128i Quotient4(__m128i dy, __m128i dx) {
  return _mm256_cvttpd_epi32(
      _mm256_div_pd(_mm256_mul_pd(_mm256_cvtepi32_pd(dy), _mm256_set1_pd(1024.0)), _mm256_cvtepi32_pd(dx)));
}

// The largest (or smallest) of eight lanes.
template <bool kLargest>
__attribute__((target("avx2"), always_inline)) inline std::int32_t Extreme8(__m256i v) {
  __m128i x = kLargest ? _mm_max_epi32(_mm256_castsi256_si128(v), _mm256_extracti128_si256(v, 1))
                       : _mm_min_epi32(_mm256_castsi256_si128(v), _mm256_extracti128_si256(v, 1));
  const __m128i y = _mm_shuffle_epi32(x, 0x4E);
  x = kLargest ? _mm_max_epi32(x, y) : _mm_min_epi32(x, y);
  const __m128i z = _mm_shuffle_epi32(x, 0xB1);
  x = kLargest ? _mm_max_epi32(x, z) : _mm_min_epi32(x, z);
  return _mm_cvtsi128_si32(x);
}

// The running extremes of the wide part, in lanes.
struct WideStatistics {
  __m256i step, highLevel, lowLevel, highSlope, lowSlope, counted;
};

// One block of eight entries from at; false (nothing stored) when it leaves the wide form's range.
template <bool kCentred>
__attribute__((target("avx2"), always_inline)) inline bool DerivativeBlock(const PickLineElement* sample,
                                                                           std::int32_t at, std::int32_t low,
                                                                           std::int32_t high, std::int32_t* table,
                                                                           WideStatistics& w) {
  const __m256i bias = _mm256_set1_epi32(1 << 30);
  const __m256i zero = _mm256_setzero_si256();
  const __m256i maxInt = _mm256_set1_epi32(INT32_MAX), minInt = _mm256_set1_epi32(INT32_MIN);
  __m256i ap, al, bp, bl;
  SplitEight(sample + at, ap, al);
  SplitEight(sample + at + 1, bp, bl);
  const __m256i outside = _mm256_or_si256(
      _mm256_and_si256(_mm256_or_si256(_mm256_add_epi32(ap, bias), _mm256_add_epi32(bp, bias)), minInt),
      _mm256_and_si256(_mm256_or_si256(al, bl), _mm256_set1_epi32(~((1 << 20) - 1))));
  const __m256i dx = _mm256_sub_epi32(bp, ap);
  if (!_mm256_testz_si256(outside, outside) || _mm256_movemask_epi8(_mm256_cmpgt_epi32(dx, zero)) != -1) {
    return false;
  }
  const __m256i dy = _mm256_sub_epi32(bl, al);
  const __m256i sum = _mm256_add_epi32(ap, bp);
  const __m256i mid = _mm256_srai_epi32(_mm256_add_epi32(sum, _mm256_srli_epi32(sum, 31)), 1);
  const __m256i slope = _mm256_inserti128_si256(
      _mm256_castsi128_si256(Quotient4(_mm256_castsi256_si128(dy), _mm256_castsi256_si128(dx))),
      Quotient4(_mm256_extracti128_si256(dy, 1), _mm256_extracti128_si256(dx, 1)), 1);
  const __m256i lo = _mm256_unpacklo_epi32(mid, slope), hi = _mm256_unpackhi_epi32(mid, slope);
  _mm256_storeu_si256(reinterpret_cast<__m256i*>(table + 2 * at), _mm256_permute2x128_si256(lo, hi, 0x20));
  _mm256_storeu_si256(reinterpret_cast<__m256i*>(table + 2 * at + 8), _mm256_permute2x128_si256(lo, hi, 0x31));
  if (kCentred) {
    const __m256i m = _mm256_and_si256(_mm256_cmpgt_epi32(mid, _mm256_set1_epi32(low)),
                                       _mm256_cmpgt_epi32(_mm256_set1_epi32(high), mid));
    w.counted = _mm256_or_si256(w.counted, m);
    w.step = _mm256_max_epi32(w.step, _mm256_and_si256(_mm256_abs_epi32(dy), m));
    w.highLevel = _mm256_max_epi32(w.highLevel, _mm256_and_si256(bl, m));
    w.lowLevel = _mm256_min_epi32(w.lowLevel, _mm256_blendv_epi8(maxInt, bl, m));
    w.highSlope = _mm256_max_epi32(w.highSlope, _mm256_blendv_epi8(minInt, slope, m));
    w.lowSlope = _mm256_min_epi32(w.lowSlope, _mm256_blendv_epi8(maxInt, slope, m));
  } else {
    w.counted = maxInt;
    w.step = _mm256_max_epi32(w.step, _mm256_abs_epi32(dy));
    w.highLevel = _mm256_max_epi32(w.highLevel, bl);
    w.lowLevel = _mm256_min_epi32(w.lowLevel, bl);
    w.highSlope = _mm256_max_epi32(w.highSlope, slope);
    w.lowSlope = _mm256_min_epi32(w.lowSlope, slope);
  }
  return true;
}

template <bool kCentred>
__attribute__((target("avx2"))) std::int32_t DerivativeWide(const PickLineElement* sample, std::int32_t i,
                                                            std::int32_t end, std::int32_t low, std::int32_t high,
                                                            std::int32_t* table, Statistics& st) {
  if (end - i < 8) return i;
  const __m256i maxInt = _mm256_set1_epi32(INT32_MAX);
  WideStatistics w{_mm256_setzero_si256(), _mm256_setzero_si256(), maxInt, _mm256_set1_epi32(INT32_MIN), maxInt,
                   _mm256_setzero_si256()};
  for (; i + 8 <= end; i += 8) {
    if (!DerivativeBlock<kCentred>(sample, i, low, high, table, w)) break;
  }
  // The last few entries in one block ending at end, over entries taken before: the same values
  // again, and a repeat leaves every extreme as it is.
  if (i + 8 > end && i < end && DerivativeBlock<kCentred>(sample, end - 8, low, high, table, w)) i = end;
  if (_mm256_testz_si256(w.counted, w.counted)) return i;
  // Every level and step here lies in [0, 2^20): the signed lanes order them as the unsigned ones.
  st.largestStep = std::max(st.largestStep, static_cast<std::uint32_t>(Extreme8<true>(w.step)));
  st.highLevel = std::max(st.highLevel, static_cast<std::uint32_t>(Extreme8<true>(w.highLevel)));
  st.lowLevel = std::min(st.lowLevel, static_cast<std::uint32_t>(Extreme8<false>(w.lowLevel)));
  st.highSlope = std::max(st.highSlope, Extreme8<true>(w.highSlope));
  st.lowSlope = std::min(st.lowSlope, Extreme8<false>(w.lowSlope));
  st.counted = true;
  return i;
}
#endif

}  // namespace

bool ScanSubroutine::SearchEdges(std::int32_t k, bool stopAtTwo, bool& firstLight, bool& someDoubtful,
                                 bool& twoDoubtful, bool& trackingMinimum, std::int32_t& maxIdx,
                                 std::int32_t& minIdx) const {
  edgeCount_ = 0;
  someDoubtful = false;
  twoDoubtful = false;
  bool lastDoubtful[2] = {false, false};  // by colour: [bright]
  const std::int32_t n = static_cast<std::int32_t>(derivativeCount_);

  // Initial direction: the first move of the slope by k decides whether the line starts in a
  // dark run (slope rises: track a maximum) or a light one (slope falls: track a minimum).
  std::int64_t lo = kPlusInfinity;
  std::int64_t hi = kMinusInfinity;
  std::int64_t ext = 0;
  std::int32_t j = 0;
  for (;; ++j) {
    if (j >= n) return false;
    const std::int64_t v = derivative_[j].slope;
    if (v + k < lo) lo = v + k;
    if (v - k > hi) hi = v - k;
    if (lo <= v) {
      trackingMinimum = false;
      ext = kMinusInfinity;
      break;
    }
    if (v <= hi) {
      trackingMinimum = true;
      ext = kPlusInfinity;
      break;
    }
  }
  firstLight = trackingMinimum;

  // The walk's state in locals (the out-parameters and members could alias the tables), written
  // back when it ends; the extreme's update is a select.
  bool tracking = trackingMinimum;
  std::int32_t maxAt = 0, minAt = 0;
  unsigned count = 0;
  bool some = false, two = false;
  const std::int32_t low = centralLow_, high = centralHigh_;
  const Derivative* const d = derivative_;
  Edge* const out = edges_;
  auto finish = [&](bool result) {
    edgeCount_ = count;
    someDoubtful = some;
    twoDoubtful = two;
    trackingMinimum = tracking;
    maxIdx = maxAt;
    minIdx = minAt;
    return result;
  };
  for (; j < n; ++j) {
    const std::int64_t v = d[j].slope;
    bool bright;
    std::int32_t at;
    if (tracking) {
      const bool lower = v + k < ext;
      ext = lower ? v + k : ext;
      minAt = lower ? j : minAt;
      if (ext > v) continue;
      if (count == kCapacity) return finish(false);
      out[count++] = Edge{maxAt + 1, minAt};
      bright = true;
      at = minAt;
      ext = v - k;
      maxAt = j;
      tracking = false;
    } else {
      const bool higher = ext < v - k;
      ext = higher ? v - k : ext;
      maxAt = higher ? j : maxAt;
      if (v > ext) continue;
      if (count == kCapacity) return finish(false);
      out[count++] = Edge{minAt + 1, maxAt};
      bright = false;
      at = maxAt;
      ext = v + k;
      minAt = j;
      tracking = true;
    }
    // Doubtful: the run's extreme slope has the wrong sign, and the edge that ends it here lies
    // in the central part (asked only then).
    const bool wrongSign = bright ? d[at].slope >= 0 : d[at].slope <= 0;
    const bool doubtful = wrongSign && low < d[j].mid && d[j].mid < high;
    if (doubtful) {
      some = true;
      if (lastDoubtful[bright]) {
        two = true;
        // The caller retries whatever follows, unless the rest could still fill the edge table.
        if (stopAtTwo && count + static_cast<unsigned>(n - j - 1) <= kCapacity) return finish(true);
      }
    }
    lastDoubtful[bright] = doubtful;
  }
  return finish(true);
}

// Centroid of the derivative peak around x0: the slopes above the base, with a monotonic tail
// once the walk has left the band of k below the peak. A falling edge is mirrored onto a rising
// one (s' = -s); each direction is walked by its own loop.
template <bool kRising>
[[gnu::always_inline]] inline std::int32_t ScanSubroutine::EdgePositionAs(std::int32_t x0, std::int32_t k) const {
  const std::int32_t n = static_cast<std::int32_t>(derivativeCount_);
  auto slope = [this](std::int32_t i) -> std::int64_t {
    const std::int64_t v = derivative_[i].slope;
    return kRising ? v : -v;
  };
  const std::int64_t h = slope(x0);
  const std::int64_t thr = h - k;
  const std::int64_t base = thr < 0 ? thr : 0;
  if (h <= base) return derivative_[x0].mid;
  std::int64_t w = h - base;
  std::int64_t m = static_cast<std::int64_t>(derivative_[x0].mid) * w;
  // A rising edge keeps falling towards lower indices with s <= prev, towards higher ones with
  // s < prev; a falling edge uses the strict rule both ways.
  std::int64_t prev = h;
  bool left = false;
  for (std::int32_t i = x0 - 1; i >= 0; --i) {
    const std::int64_t s = slope(i);
    if (s <= base) break;
    const bool monotonic = kRising ? s <= prev : s < prev;
    if (s <= thr) left = true;
    if (left && !monotonic) break;
    w += s - base;
    m += static_cast<std::int64_t>(derivative_[i].mid) * (s - base);
    prev = s;
  }
  prev = h;
  left = false;
  for (std::int32_t i = x0 + 1; i < n; ++i) {
    const std::int64_t s = slope(i);
    if (s <= base) break;
    if (s <= thr) left = true;
    if (left && !(s < prev)) break;
    w += s - base;
    m += static_cast<std::int64_t>(derivative_[i].mid) * (s - base);
    prev = s;
  }
  // The same truncated quotient in 32 bits whenever both fit: a 64-bit division takes markedly
  // longer (a library call on a 32-bit core).
  if (m >= INT32_MIN && m <= INT32_MAX && w <= INT32_MAX) {
    return static_cast<std::int32_t>(m) / static_cast<std::int32_t>(w);
  }
  return static_cast<std::int32_t>(m / w);
}

// One run: its extreme level over the samples it spans and the edge that ends it (a light run
// ends on a falling edge, a dark run on a rising one). False when the element stack is full.
template <bool kBright>
[[gnu::always_inline]] inline bool ScanSubroutine::EmitRun(const Edge& edge, const PickLineElement* sample,
                                                          std::int32_t count, std::int32_t k, std::int32_t& pos,
                                                          StackInterface<ScanElement>& elements) const {
  if (elements.top == elements.limit) return false;
  const std::int32_t lastSample = edge.extreme + 1 < count ? edge.extreme + 1 : count - 1;
  // A run spans one sample at least and mostly no more than four: the first four are read with
  // their indexes held to the last (a repeated sample leaves the extreme as it is), without a
  // branch whose way depends on the run's length; longer runs go on one by one.
  auto pick = [](std::int32_t x, std::int32_t y) { return kBright ? std::max(x, y) : std::min(x, y); };
  const std::int32_t first = edge.first;
  const std::int32_t i1 = first + 1 < lastSample ? first + 1 : lastSample;
  const std::int32_t i2 = first + 2 < lastSample ? first + 2 : lastSample;
  const std::int32_t i3 = first + 3 < lastSample ? first + 3 : lastSample;
  std::int32_t level = pick(pick(sample[first].level, sample[i1].level), pick(sample[i2].level, sample[i3].level));
  for (std::int32_t i = first + 4; i <= lastSample; ++i) level = pick(level, sample[i].level);
  const std::int32_t end = EdgePositionAs<!kBright>(edge.extreme, k);
  *++elements.top = ScanElement{kBright, level, pos, end, edge.extreme - edge.first};
  pos = end;
  return true;
}

bool ScanSubroutine::Start(const GrayImage& image, const StackInterface<PickLineElement>& samples,
                           StackInterface<ScanElement>& elements, bool centred, unsigned divisor,
                           bool& weak, unsigned& maxStep) const {
  maxStep = 0;
  const std::int32_t count = static_cast<std::int32_t>(samples.top - samples.first + 1);
  if (count < 2) return false;
  const std::int32_t lastPosition = samples.first[count - 1].position;
  const std::int32_t q = static_cast<std::int32_t>(static_cast<std::uint32_t>(lastPosition) >> 2);
  return Run(image, samples, elements, centred, divisor, q, lastPosition - q, weak, maxStep);
}

bool ScanSubroutine::StartWithin(const GrayImage& image, const StackInterface<PickLineElement>& samples,
                                 StackInterface<ScanElement>& elements, std::int32_t centralLow,
                                 std::int32_t centralHigh, bool& weak, unsigned& maxStep) const {
  maxStep = 0;
  if (samples.top - samples.first + 1 < 2 || centralHigh <= centralLow) return false;
  return Run(image, samples, elements, true, 0, centralLow, centralHigh, weak, maxStep);
}

bool ScanSubroutine::Run(const GrayImage& /*image*/, const StackInterface<PickLineElement>& samples,
                         StackInterface<ScanElement>& elements, bool centred, unsigned divisor,
                         std::int32_t centralLow, std::int32_t centralHigh, bool& weak, unsigned& maxStep) const {
  const std::int32_t count = static_cast<std::int32_t>(samples.top - samples.first + 1);
  centralLow_ = centralLow;
  centralHigh_ = centralHigh;

  // Derivative with the line's statistics (from its central half only in the centred mode).
  // Counts, bounds and extremes in locals: the table's stores could otherwise alias them.
  derivativeCount_ = 0;
  Statistics st;
  const std::int32_t low = centralLow_, high = centralHigh_;
  Derivative* const table = derivative_;
  std::int32_t i = 0;
#if defined(SCAN_DERIVATIVE_WIDE_LANES)
  if (wide_) {
    const std::int32_t end = count - 1 < static_cast<std::int32_t>(kCapacity) ? count - 1
                                                                              : static_cast<std::int32_t>(kCapacity);
    std::int32_t* const pairs = reinterpret_cast<std::int32_t*>(table);
    i = centred ? DerivativeWide<true>(samples.first, 0, end, low, high, pairs, st)
                : DerivativeWide<false>(samples.first, 0, end, low, high, pairs, st);
  }
#endif
  bool counted = st.counted;
  std::uint32_t highLevel = st.highLevel;
  std::uint32_t lowLevel = st.lowLevel;
  std::int32_t highSlope = st.highSlope;
  std::int32_t lowSlope = st.lowSlope;
  std::uint32_t largestStep = st.largestStep;
  unsigned entries = static_cast<unsigned>(i);
  for (; i + 1 < count; ++i) {
    const PickLineElement& a = samples.first[i];
    const PickLineElement& b = samples.first[i + 1];
    const std::int64_t dx = static_cast<std::int64_t>(b.position) - a.position;
    if (dx <= 0) {
      maxStep = largestStep;
      return false;
    }
    const std::int64_t dy = static_cast<std::int64_t>(b.level) - a.level;
    const std::int32_t mid = Middle(a.position, b.position);
    const std::int32_t slope = Slope(dy, dx);
    if (!centred || (low < mid && mid < high)) {
      const std::uint32_t step = static_cast<std::uint32_t>(dy < 0 ? -dy : dy);
      if (step > largestStep) largestStep = step;
      const std::uint32_t level = static_cast<std::uint32_t>(b.level);
      if (level > highLevel) highLevel = level;
      if (level < lowLevel) lowLevel = level;
      highSlope = std::max(highSlope, slope);
      lowSlope = std::min(lowSlope, slope);
      counted = true;
    }
    if (entries == kCapacity) {
      maxStep = largestStep;
      derivativeCount_ = entries;
      return false;
    }
    table[entries++] = Derivative{mid, slope};
  }
  maxStep = largestStep;
  derivativeCount_ = entries;
  // No statistics (a centred line too short for a central entry) or a flat derivative.
  if (!counted || highSlope == lowSlope) return false;
  const std::uint32_t range = highLevel - lowLevel;
  const std::int32_t hs = Magnitude(highSlope);
  const std::int32_t ls = Magnitude(lowSlope);
  const std::uint32_t s = static_cast<std::uint32_t>(hs > ls ? hs : ls);

  // Low contrast or soft edges: average neighbouring derivative entries once.
  const bool smoothed = range < 255 || 4 * maxStep < range;
  if (smoothed) {
    // In 32 bits, which the compiler widens into vector lanes.
    for (unsigned j = 0; j + 1 < entries; ++j) {
      table[j].mid = Mean(table[j].mid, table[j + 1].mid);
      table[j].slope = Mean(table[j].slope, table[j + 1].slope);
    }
    --derivativeCount_;
    if (derivativeCount_ < 2) return false;
  }

  std::int32_t k;
  unsigned a = 0;
  if (!centred) {
    if (divisor == 0) return false;
    const std::uint32_t kk = 2 * s / divisor;
    k = kk == 0 ? 1 : static_cast<std::int32_t>(kk);
  } else if (smoothed && 6 * maxStep < range) {
    k = Hysteresis(s, 2);
    a = 8;
  } else {
    k = Hysteresis(s, 3);
    a = 16;
  }
  weak = false;

  bool firstLight = false;
  bool trackingMinimum = false;
  std::int32_t maxIdx = 0;
  std::int32_t minIdx = 0;
  for (;;) {
    bool someDoubtful = false;
    bool twoDoubtful = false;
    // Two doubtful runs of one colour decide a retry at 16 and 64: that pass may stop there.
    const bool stopAtTwo = centred && (a == 16 || a == 64);
    if (!SearchEdges(k, stopAtTwo, firstLight, someDoubtful, twoDoubtful, trackingMinimum, maxIdx, minIdx)) {
      return false;
    }
    if (!centred) break;
    // Retries: two doubtful runs of one colour ask for a coarser hysteresis, a single one for a
    // finer one (and mark an unsmoothed line weak).
    if (twoDoubtful) {
      if (!smoothed) weak = false;
      if (a == 16 || a == 64) {
        k = Hysteresis(s, 2);
        a = 8;
        continue;
      }
      break;
    }
    if (someDoubtful) {
      if (!smoothed) weak = true;
      if (a == 16) {
        k = Hysteresis(s, 5);
        a = 64;
        continue;
      }
      break;
    }
    if (!smoothed) weak = false;
    break;
  }

  // Close the last run at the end of the derivative list.
  if (edgeCount_ == kCapacity) return false;
  const std::int32_t lastIndex = static_cast<std::int32_t>(derivativeCount_) - 1;
  edges_[edgeCount_++] = Edge{(trackingMinimum ? maxIdx : minIdx) + 1, lastIndex};

  // The runs alternate in colour from the first one: taken in pairs after a leading dark run, so
  // each run's extreme and edge walk are chosen at compile time.
  std::int32_t pos = derivative_[0].mid;
  const PickLineElement* const sample = samples.first;
  const unsigned runs = edgeCount_;
  unsigned e = 0;
  if (!firstLight && runs > 0) {
    if (!EmitRun<false>(edges_[0], sample, count, k, pos, elements)) return false;
    e = 1;
  }
  for (; e + 1 < runs; e += 2) {
    if (!EmitRun<true>(edges_[e], sample, count, k, pos, elements)) return false;
    if (!EmitRun<false>(edges_[e + 1], sample, count, k, pos, elements)) return false;
  }
  if (e < runs && !EmitRun<true>(edges_[e], sample, count, k, pos, elements)) return false;
  return true;
}

}  // namespace DEC2DZarn
