#include "engine/edge_direction_histogram.h"

#include <climits>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "core/binary_heap.h"
#include "engine/edge_group.h"

namespace DEC2DZarn {
namespace {

constexpr std::uint8_t kWeight[4][16] = {
    {4, 3, 2, 1, 1, 2, 3, 4, 4, 4, 3, 2, 1, 1, 2, 3},
    {4, 4, 3, 2, 1, 1, 2, 3, 4, 3, 2, 1, 1, 2, 3, 4},
    {4, 4, 4, 3, 2, 1, 1, 2, 3, 2, 1, 1, 2, 3, 4, 4},
    {4, 4, 4, 4, 3, 2, 1, 1, 2, 1, 1, 2, 3, 4, 4, 4},
};

inline int Mod16(int i) { return i & 15; }

// The bar test's weight of every bin for each tolerance (3 to 6) and direction (mod 16), split
// into the near sum's and the far sum's (the other one 0): the test is then two multiply-adds a
// bin, without the turned index and the branch on it (about a third of its cost on the corpus).
struct BarWeights {
  std::uint8_t near[4][16][16];
  std::uint8_t off[4][16][16];
  constexpr BarWeights() : near(), off() {
    for (int t = 0; t < 4; ++t) {
      for (int d = 0; d < 16; ++d) {
        for (int k = 0; k < 16; ++k) {
          const int i = (k - d) & 15;
          const bool isNear = i <= t + 3 || i >= 16 - (t + 3);
          (isNear ? near : off)[t][d][k] = kWeight[t][i];
        }
      }
    }
  }
};
constexpr BarWeights kBarWeights;

#if defined(__SSE2__)
// The same weights as lane masks: a bin's weight (0 to 4) as its three bits, each all ones or zero, so a
// product is three selections and two shifts (SSE2 has no 32-bit multiply), and the near sum's bins.
struct BarMasks {
  alignas(16) std::uint32_t one[4][16][16];
  alignas(16) std::uint32_t two[4][16][16];
  alignas(16) std::uint32_t four[4][16][16];
  alignas(16) std::uint32_t near[4][16][16];
  constexpr BarMasks() : one(), two(), four(), near() {
    for (int t = 0; t < 4; ++t) {
      for (int d = 0; d < 16; ++d) {
        for (int k = 0; k < 16; ++k) {
          const unsigned w = kBarWeights.near[t][d][k] + kBarWeights.off[t][d][k];
          one[t][d][k] = (w & 1u) != 0 ? 0xFFFFFFFFu : 0u;
          two[t][d][k] = (w & 2u) != 0 ? 0xFFFFFFFFu : 0u;
          four[t][d][k] = (w & 4u) != 0 ? 0xFFFFFFFFu : 0u;
          near[t][d][k] = kBarWeights.near[t][d][k] != 0 ? 0xFFFFFFFFu : 0u;
        }
      }
    }
  }
};
constexpr BarMasks kBarMasks;

inline std::uint32_t LaneSum(__m128i v) {
  v = _mm_add_epi32(v, _mm_srli_si128(v, 8));
  v = _mm_add_epi32(v, _mm_srli_si128(v, 4));
  return static_cast<std::uint32_t>(_mm_cvtsi128_si32(v));
}
#endif

// Position of a rising edge of D around a, in 1/256 steps (sign 1); with sign -1 the mirror image,
// the position of a falling edge.
std::int32_t Centroid(const std::int32_t* d, int a, std::int32_t level, int sign) {
  auto at = [&](int i) { return static_cast<std::int64_t>(sign) * d[Mod16(i)]; };
  const std::int64_t lv = static_cast<std::int64_t>(sign) * level;
  const std::int64_t c = at(a);
  if (lv >= c) return 256 * a;
  std::int64_t wsum = c - lv, psum = std::int64_t{256} * a * (c - lv);
  for (int k = 1; k < 16; ++k) {
    const std::int64_t l = at(a - k);
    const bool left = a - k >= 0 && lv < l && l < at(a - k + 1);
    if (left) {
      wsum += l - lv;
      psum += std::int64_t{256} * (a - k) * (l - lv);
    }
    const std::int64_t r = at(a + k);
    if (!(lv < r && r < at(a + k - 1))) break;
    wsum += r - lv;
    psum += std::int64_t{256} * (a + k) * (r - lv);
    if (!left) break;
  }
  return static_cast<std::int32_t>(psum / wsum);
}

int CompareStrength(const CodeDirectionElement* x, const CodeDirectionElement* y) {
  return static_cast<int>(static_cast<std::int32_t>(x->strength - y->strength));
}

}  // namespace

bool EdgeDirectionHistogram::IsDirectionBar(const Direction<4u>& dir, unsigned tolerance) const {
  const unsigned t = tolerance < 3 ? 3 : (tolerance > 6 ? 6 : tolerance);
#if defined(__SSE2__)
  const int d = Mod16(dir.value);
  const __m128i* one = reinterpret_cast<const __m128i*>(kBarMasks.one[t - 3][d]);
  const __m128i* two = reinterpret_cast<const __m128i*>(kBarMasks.two[t - 3][d]);
  const __m128i* four = reinterpret_cast<const __m128i*>(kBarMasks.four[t - 3][d]);
  const __m128i* nearMask = reinterpret_cast<const __m128i*>(kBarMasks.near[t - 3][d]);
  __m128i nearSum = _mm_setzero_si128(), offSum = _mm_setzero_si128();
  for (int v = 0; v < 4; ++v) {
    const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(bins + 4 * v));
    const __m128i product =
        _mm_add_epi32(_mm_and_si128(b, one[v]), _mm_add_epi32(_mm_slli_epi32(_mm_and_si128(b, two[v]), 1),
                                                              _mm_slli_epi32(_mm_and_si128(b, four[v]), 2)));
    nearSum = _mm_add_epi32(nearSum, _mm_and_si128(product, nearMask[v]));
    offSum = _mm_add_epi32(offSum, _mm_andnot_si128(nearMask[v], product));
  }
  const std::uint32_t near = LaneSum(nearSum), off = LaneSum(offSum);
#else
  const std::uint8_t* nearWeight = kBarWeights.near[t - 3][Mod16(dir.value)];
  const std::uint8_t* offWeight = kBarWeights.off[t - 3][Mod16(dir.value)];
  std::uint32_t near = 0, off = 0;
  for (int k = 0; k < 16; ++k) {
    near += nearWeight[k] * bins[k];
    off += offWeight[k] * bins[k];
  }
#endif
  return 2 * off < near;
}

bool EdgeDirectionHistogram::Analyze(const GrayImage&, StackInterface<CodeDirectionElement>& out) const {
  std::int32_t a[16], d[16];
  for (int i = 0; i < 16; ++i) {
    a[i] = static_cast<std::int32_t>(bins[Mod16(i - 1)] + bins[i] + bins[Mod16(i + 1)]);
  }
  std::int32_t dmax = INT_MIN, dmin = INT_MAX;
  for (int i = 0; i < 16; ++i) {
    d[i] = a[Mod16(i + 1)] - a[Mod16(i - 1)];
    if (d[i] > dmax) dmax = d[i];
    if (d[i] < dmin) dmin = d[i];
  }
  if (dmax == dmin) return false;
  const std::int32_t q = (dmax - dmin) / 4;
  // Without a hysteresis margin the extremum search need not close its circle: no usable peaks.
  if (q == 0) return false;

  std::int32_t lo = INT_MAX, hi = INT_MIN, best = 0;
  int start = -1;
  bool seekMax = true;
  for (int i = 0; i < 16 && start < 0; ++i) {
    if (d[i] + q < lo) lo = d[i] + q;
    if (d[i] - q > hi) hi = d[i] - q;
    if (d[i] >= lo) {
      start = i;
      seekMax = true;
      best = INT_MIN;
    } else if (d[i] <= hi) {
      start = i;
      seekMax = false;
      best = INT_MAX;
    }
  }
  if (start < 0) return false;

  // Extremum indices: they rise strictly and close the circle one turn after the first; the list
  // is bounded, and a list that fills before the circle closes has no usable peaks.
  constexpr int kCapacity = 32;
  int extrema[kCapacity];
  bool isMax[kCapacity];
  int n = 0, idx = 0;
  bool closed = false;
  for (int i = start; !closed; ++i) {
    if (i - start > 16 * (kCapacity + 1)) return false;
    const std::int32_t v = d[Mod16(i)];
    bool record = false;
    if (seekMax) {
      if (v - q > best) {
        best = v - q;
        idx = i;
      }
      record = v <= best;
    } else {
      if (v + q < best) {
        best = v + q;
        idx = i;
      }
      record = v >= best;
    }
    if (!record) continue;
    if (n == kCapacity) return false;
    extrema[n] = idx;
    isMax[n] = seekMax;
    ++n;
    if (idx == extrema[0] + 16) {
      closed = true;
    } else {
      seekMax = !seekMax;
      best = seekMax ? v - q : v + q;
      idx = i;
    }
  }
  if (n < 3) return false;

  struct Record {
    std::int32_t value, first, second;
    bool peak;
  } records[kCapacity];
  int r = 0;
  std::int32_t rise = 0, fall = 0;
  for (int e = 0; e < n; ++e) {
    const int at = extrema[e];
    if (isMax[e]) {
      rise = Centroid(d, at, d[Mod16(at)] - q > 0 ? d[Mod16(at)] - q : 0, 1);
    } else {
      fall = Centroid(d, at, d[Mod16(at)] + q < 0 ? d[Mod16(at)] + q : 0, -1);
    }
    if (e == 0) continue;
    const int from = extrema[e - 1];
    if (!isMax[e]) {
      std::int32_t m = INT_MIN;
      for (int k = from; k <= at; ++k) m = a[Mod16(k)] > m ? a[Mod16(k)] : m;
      records[r++] = Record{m, rise, fall, true};
    } else {
      std::int32_t m = INT_MAX;
      for (int k = from; k <= at; ++k) m = a[Mod16(k)] < m ? a[Mod16(k)] : m;
      records[r++] = Record{m, fall, rise, false};
    }
  }
  std::uint32_t valleySum = 0, peaks = 0;
  for (int i = 0; i < r; ++i) {
    if (records[i].peak) {
      ++peaks;
    } else {
      valleySum += static_cast<std::uint32_t>(records[i].second - records[i].first) *
                   static_cast<std::uint32_t>(records[i].value);
    }
  }
  if (peaks == 0) return false;
  const std::uint32_t avg = valleySum / peaks;
  for (int i = 0; i < r; ++i) {
    const Record& p = records[i];
    if (!p.peak || p.value <= 0) continue;
    CodeDirectionElement* slot = out.PushSlot();
    if (slot == nullptr) break;
    slot->direction = static_cast<std::uint32_t>((p.first + p.second + 512) / 512);
    slot->offCentre = (p.first + p.second + 512) % 512 - 256;
    slot->spread = (static_cast<std::uint32_t>(p.second - p.first) + avg / static_cast<std::uint32_t>(p.value) + 128) >> 8;
    slot->strength = static_cast<std::uint32_t>(p.value);
    slot->decoderSpread = slot->spread < 4 ? 4 : 2 * (slot->spread - 1);
  }
  const unsigned total = out.Count();
  HeapSortInPlace(out.first, total,
                  [](const CodeDirectionElement* a, const CodeDirectionElement* b) { return CompareStrength(a, b); });
  return true;
}

}  // namespace DEC2DZarn
