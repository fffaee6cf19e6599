#include "linear/module_width.h"

#include <climits>

#include "core/binary_heap.h"
#include "core/dec_math.h"

namespace DEC2DZarn {

namespace {

template <typename Less>
void InsertionSort(MagnitudeAndIndex* r, unsigned n, Less less) {
  for (unsigned i = 1; i < n; ++i) {
    const MagnitudeAndIndex x = r[i];
    unsigned j = i;
    while (j > 0 && less(x, r[j - 1])) {
      r[j] = r[j - 1];
      --j;
    }
    r[j] = x;
  }
}

std::int64_t Positive(std::int64_t v) { return v > 0 ? v : 0; }

// Bounds shared by the three distributions: at least minModules, at least what the others can
// not take, the proposal, but never more than the average of what remains. The divisions run in U:
// 64 bits in general, 32 bits where Distribute has proven every quotient the same.
template <typename U, typename Propose>
[[gnu::always_inline]] inline void Share(VirtualArray<MagnitudeAndIndex>& records, unsigned total, unsigned minModules, unsigned maxModules,
           int offset, std::int64_t s, std::int64_t r, Propose propose) {
  const unsigned n = records.count;
  // Never below 0: each count is at most the average of what remains.
  std::int64_t t = total;
  for (unsigned i = 0; i + 1 < n; ++i) {
    MagnitudeAndIndex& rec = records[i];
    const std::int64_t k = n - i;
    const std::int64_t average = static_cast<std::int64_t>(static_cast<U>(t) / static_cast<U>(k));
    std::int64_t c = minModules;
    if (average <= c) {
      // The average caps the count below the minimum: the proposal cannot change it.
      c = average;
    } else {
      const std::int64_t v = propose(U{}, rec, t, s, r);
      const std::int64_t rest = t - static_cast<std::int64_t>(maxModules) * (k - 1);
      if (rest > c) c = rest;
      if (v > c) c = v;
      if (c > average) c = average;
    }
    rec.moduleCount = static_cast<std::uint32_t>(c);
    t -= c;
    s -= Positive(static_cast<std::int64_t>(offset) + rec.magnitude);
    r -= rec.rawWidth;
  }
  records[n - 1].moduleCount = static_cast<std::uint32_t>(t);
}

// A 64-bit division costs several 32-bit ones (and is a library call on 32-bit targets). With no
// width below zero, what remains of s and r always covers the record's own share, so every
// numerator below is at most (s + r) * (12 * total + 1) of the whole window.
bool FitsThirtyTwoBits(std::int64_t s, std::int64_t r, std::int32_t widthSigns, unsigned total) {
  if (widthSigns < 0) return false;
  const std::uint64_t sum = static_cast<std::uint64_t>(s) + static_cast<std::uint64_t>(r);
  return sum <= UINT32_MAX && sum * (12ull * total + 1) <= UINT32_MAX;
}

template <typename Propose>
[[gnu::always_inline]] inline void Distribute(VirtualArray<MagnitudeAndIndex>& records, unsigned total, unsigned minModules, unsigned maxModules,
                int offset, Propose propose) {
  const unsigned n = records.count;
  if (n == 0) return;
  std::int64_t s = 0, r = 0;
  std::int32_t widthSigns = 0;
  for (unsigned i = 0; i < n; ++i) {
    s += Positive(static_cast<std::int64_t>(offset) + records[i].magnitude);
    r += records[i].rawWidth;
    widthSigns |= records[i].rawWidth;
  }
  if (FitsThirtyTwoBits(s, r, widthSigns, total)) {
    Share<std::uint32_t>(records, total, minModules, maxModules, offset, s, r, propose);
  } else {
    Share<std::int64_t>(records, total, minModules, maxModules, offset, s, r, propose);
  }
}

template <typename U>
std::int64_t RawShare(const MagnitudeAndIndex& rec, std::int64_t t, std::int64_t r) {
  if (r == 0) return 0;
  return static_cast<std::int64_t>((static_cast<U>(t) * static_cast<U>(rec.rawWidth) + static_cast<U>(r) / 2) /
                                   static_cast<U>(r));
}

}  // namespace

namespace {
int CompareMagnitude(const MagnitudeAndIndex* a, const MagnitudeAndIndex* b) {
  return (a->magnitude < b->magnitude) - (a->magnitude > b->magnitude);
}
}  // namespace

// The largest magnitude on top; popping all leaves them ascending. Equal magnitudes come out in
// the heap's order, which decides how a module total is shared between them.
// Without equal magnitudes every sort gives that one order, so a window's few records are sorted
// by insertion and only a window with a tie goes through the heap.
namespace {

[[gnu::always_inline]] inline void SortByMagnitudeIn(MagnitudeAndIndex* records, unsigned n) {
  if (n <= static_cast<unsigned>(CommonPartialScanData::kMaxElements)) {
    // Sorted in place; the line order is kept aside for the heap, which a tie sends it to.
    MagnitudeAndIndex saved[CommonPartialScanData::kMaxElements];
    MagnitudeAndIndex* const sorted = records;
    for (unsigned i = 0; i < n; ++i) saved[i] = sorted[i];
    InsertionSort(sorted, n, [](const MagnitudeAndIndex& a, const MagnitudeAndIndex& b) { return a.magnitude < b.magnitude; });
    bool tie = false;
    for (unsigned i = 1; i < n && !tie; ++i) tie = sorted[i].magnitude == sorted[i - 1].magnitude;
    if (!tie) return;
    for (unsigned i = 0; i < n; ++i) sorted[i] = saved[i];
  }
  HeapSortInPlace(records, n,
                  [](const MagnitudeAndIndex* a, const MagnitudeAndIndex* b) { return CompareMagnitude(a, b); });
}

}  // namespace

void MagnitudeAndIndex::SortByMagnitude(VirtualArray<MagnitudeAndIndex>& records) {
  SortByMagnitudeIn(records.data, records.count);
}

template <unsigned N>
void MagnitudeAndIndex::SortByMagnitudeOf(MagnitudeAndIndex* records) {
  // The count a constant: the copies and the tie pass unroll.
  SortByMagnitudeIn(records, N);
}

template void MagnitudeAndIndex::SortByMagnitudeOf<3>(MagnitudeAndIndex*);
template void MagnitudeAndIndex::SortByMagnitudeOf<4>(MagnitudeAndIndex*);
template void MagnitudeAndIndex::SortByMagnitudeOf<5>(MagnitudeAndIndex*);
template void MagnitudeAndIndex::SortByMagnitudeOf<7>(MagnitudeAndIndex*);

void MagnitudeAndIndex::SortByIndex(VirtualArray<MagnitudeAndIndex>& records) {
  InsertionSort(records.data, records.count,
                [](const MagnitudeAndIndex& a, const MagnitudeAndIndex& b) { return a.index < b.index; });
}

bool MagnitudeAndIndex::CheckUnitWidth(VirtualArray<MagnitudeAndIndex>& records, int limit) {
  if (records.count == 0 || records[0].moduleCount != 1) return true;
  std::int32_t lo = records[0].magnitude, hi = records[0].magnitude;
  for (unsigned i = 0; i < records.count && records[i].moduleCount == 1; ++i) {
    if (records[i].magnitude < lo) lo = records[i].magnitude;
    if (records[i].magnitude > hi) hi = records[i].magnitude;
  }
  return static_cast<std::int64_t>(hi) - lo <= limit;
}

namespace {

// CalcUnitWidth's proposal: twelfths of a module by magnitude; a negative magnitude term is taken as
// huge, and a share of more than the minimum goes by raw width.
template <typename U>
std::int64_t ByMagnitude(const MagnitudeAndIndex& rec, std::int64_t t, std::int64_t s, std::int64_t r,
                         unsigned minModules, int offset) {
  if (s == 0) return 0;
  const std::int64_t m = static_cast<std::int64_t>(offset) + rec.magnitude;
  if (m < 0) return RawShare<U>(rec, t, r);
  const U e = static_cast<U>(m) * static_cast<U>(t) * 12 / static_cast<U>(s);
  if (static_cast<std::uint64_t>(e) < 12ull * minModules + 5) return static_cast<std::int64_t>((e + 6) / 12);
  return RawShare<U>(rec, t, r);
}

}  // namespace

void MagnitudeAndIndex::CalcUnitWidth(VirtualArray<MagnitudeAndIndex>& records, unsigned total, unsigned minModules,
                                      unsigned maxModules, int offset) {
  Distribute(records, total, minModules, maxModules, offset,
             [&](auto u, const MagnitudeAndIndex& rec, std::int64_t t, std::int64_t s, std::int64_t r) -> std::int64_t {
               return ByMagnitude<decltype(u)>(rec, t, s, r, minModules, offset);
             });
}

template <unsigned N>
void MagnitudeAndIndex::CalcUnitWidthOf(MagnitudeAndIndex* records, unsigned total, unsigned minModules,
                                        unsigned maxModules, int offset) {
  // The general distribution with the count known here: the loop unrolls and each average of what
  // remains divides by a constant.
  VirtualArray<MagnitudeAndIndex> view{records, N};
  Distribute(view, total, minModules, maxModules, offset,
             [&](auto u, const MagnitudeAndIndex& rec, std::int64_t t, std::int64_t s, std::int64_t r) -> std::int64_t {
               return ByMagnitude<decltype(u)>(rec, t, s, r, minModules, offset);
             });
}

template void MagnitudeAndIndex::CalcUnitWidthOf<3>(MagnitudeAndIndex*, unsigned, unsigned, unsigned, int);
template void MagnitudeAndIndex::CalcUnitWidthOf<4>(MagnitudeAndIndex*, unsigned, unsigned, unsigned, int);
template void MagnitudeAndIndex::CalcUnitWidthOf<5>(MagnitudeAndIndex*, unsigned, unsigned, unsigned, int);
template void MagnitudeAndIndex::CalcUnitWidthOf<7>(MagnitudeAndIndex*, unsigned, unsigned, unsigned, int);

void MagnitudeAndIndex::CalcUnitWidthOfTwo(MagnitudeAndIndex* records, unsigned total, unsigned minModules,
                                           unsigned maxModules, int offset) {
  // Share's one step for the lighter record: the average of what remains is half the total, the
  // heavier record takes the rest. The sums, the 32-bit test and the proposal are Distribute's.
  const std::int64_t t = total;
  const std::int64_t average = t / 2;
  std::int64_t c = minModules;
  if (average <= c) {
    c = average;
  } else {
    const MagnitudeAndIndex& a = records[0];
    const MagnitudeAndIndex& b = records[1];
    const std::int64_t s = Positive(static_cast<std::int64_t>(offset) + a.magnitude) +
                           Positive(static_cast<std::int64_t>(offset) + b.magnitude);
    const std::int64_t r = static_cast<std::int64_t>(a.rawWidth) + b.rawWidth;
    const std::int64_t v = FitsThirtyTwoBits(s, r, a.rawWidth | b.rawWidth, total)
                               ? ByMagnitude<std::uint32_t>(a, t, s, r, minModules, offset)
                               : ByMagnitude<std::int64_t>(a, t, s, r, minModules, offset);
    const std::int64_t rest = t - static_cast<std::int64_t>(maxModules);
    if (rest > c) c = rest;
    if (v > c) c = v;
    if (c > average) c = average;
  }
  records[0].moduleCount = static_cast<std::uint32_t>(c);
  records[1].moduleCount = static_cast<std::uint32_t>(t - c);
}

void MagnitudeAndIndex::CalcUnitWidthOnlyRawWidth(VirtualArray<MagnitudeAndIndex>& records, unsigned total,
                                                  unsigned minModules, unsigned maxModules, int offset) {
  Distribute(records, total, minModules, maxModules, offset,
             [](auto u, const MagnitudeAndIndex& rec, std::int64_t t, std::int64_t, std::int64_t r) {
               return RawShare<decltype(u)>(rec, t, r);
             });
}

void MagnitudeAndIndex::CalcUnitWidthOnlyMagnitude(VirtualArray<MagnitudeAndIndex>& records, unsigned total,
                                                   unsigned minModules, unsigned maxModules, int offset) {
  Distribute(records, total, minModules, maxModules, offset,
             [&](auto u, const MagnitudeAndIndex& rec, std::int64_t t, std::int64_t s, std::int64_t) -> std::int64_t {
               using U = decltype(u);
               if (s == 0) return 0;
               const U m = static_cast<U>(Positive(static_cast<std::int64_t>(offset) + rec.magnitude));
               return static_cast<std::int64_t>((static_cast<U>(s) / 2 + m * static_cast<U>(t)) / static_cast<U>(s));
             });
}

bool MagnitudeAndIndex::CalcPattern(const VirtualArray<const MagnitudeAndIndex>& first,
                                    const VirtualArray<const MagnitudeAndIndex>& second, bool reverse,
                                    unsigned& pattern) {
  const unsigned n = first.count + second.count;
  if (n > CommonPartialScanData::kMaxElements) return false;
  // n distinct places below n: every one is filled once, so only the marks need clearing.
  std::uint32_t modules[CommonPartialScanData::kMaxElements];
  bool bit[CommonPartialScanData::kMaxElements];
  bool placed[CommonPartialScanData::kMaxElements];
  for (unsigned i = 0; i < n; ++i) placed[i] = false;
  auto place = [&](const VirtualArray<const MagnitudeAndIndex>& a, bool b) {
    for (unsigned i = 0; i < a.count; ++i) {
      const std::int32_t at = a[i].index;
      if (at < 0 || static_cast<unsigned>(at) >= n || placed[at]) return false;
      placed[at] = true;
      modules[at] = a[i].moduleCount;
      bit[at] = b;
    }
    return true;
  };
  if (!place(first, false) || !place(second, true)) return false;
  unsigned word = 0, total = 0;
  for (unsigned k = 0; k < n; ++k) {
    const unsigned at = reverse ? n - 1 - k : k;
    total += modules[at];
    if (total > 32) return false;
    word = ShiftInModules(word, modules[at], bit[at]);
  }
  pattern = word;
  return true;
}

namespace {

// Sorting networks (0-1 principle checked for every input) for the counts the readers ask: a fixed
// sequence of min/max pairs, no data-dependent branches as in the insertion sort.
template <unsigned kCount>
struct WeightNetwork;
#define WEIGHT_NETWORK(N, ...)                                                        \
  template <>                                                                         \
  struct WeightNetwork<N> {                                                           \
    static constexpr unsigned char kPairs[][2] = {__VA_ARGS__};                       \
  };
WEIGHT_NETWORK(2, {0, 1})
WEIGHT_NETWORK(3, {0, 2}, {0, 1}, {1, 2})
WEIGHT_NETWORK(4, {0, 1}, {2, 3}, {0, 2}, {1, 3}, {1, 2})
WEIGHT_NETWORK(5, {0, 3}, {1, 4}, {0, 2}, {1, 3}, {0, 1}, {2, 4}, {1, 2}, {3, 4}, {2, 3})
WEIGHT_NETWORK(6, {0, 5}, {1, 3}, {2, 4}, {1, 2}, {3, 4}, {0, 3}, {2, 5}, {0, 1}, {2, 3}, {4, 5}, {1, 2}, {3, 4})
WEIGHT_NETWORK(7, {0, 6}, {2, 3}, {4, 5}, {0, 2}, {1, 4}, {3, 6}, {0, 1}, {2, 5}, {3, 4}, {1, 2}, {4, 6}, {2, 3},
               {4, 5}, {1, 2}, {3, 4}, {5, 6})
WEIGHT_NETWORK(8, {0, 2}, {1, 3}, {4, 6}, {5, 7}, {0, 4}, {1, 5}, {2, 6}, {3, 7}, {0, 1}, {2, 3}, {4, 5}, {6, 7},
               {2, 4}, {3, 5}, {1, 4}, {3, 6}, {1, 2}, {3, 4}, {5, 6})
#undef WEIGHT_NETWORK

template <unsigned kCount>
[[gnu::always_inline]] inline void SortWeights(std::int32_t* v) {
#pragma GCC unroll 32
  for (const auto& p : WeightNetwork<kCount>::kPairs) {
    const std::int32_t a = v[p[0]], b = v[p[1]];
    v[p[0]] = a < b ? a : b;
    v[p[1]] = a < b ? b : a;
  }
}

// The classification's body; kCount, when not 0, is the element count known at compile time, so
// the per-element loops unroll (the readers ask for two to eight elements). kEveryRange says that
// any number of wide elements is admissible (minWide INT32_MIN, maxWide INT32_MAX), as most
// readers ask: the gap search then spans every neighbouring pair.
template <unsigned kCount, bool kEveryRange>
[[gnu::always_inline]] inline bool TwoValuePatternOf(const CommonPartialScanData& window, int minWide, int maxWide,
                                                     bool reverse, unsigned start, unsigned step, unsigned countArg,
                                                     unsigned reference, TwoValuePattern& out, bool& doubtful) {
  const unsigned count = kCount != 0 ? kCount : countArg;
  doubtful = false;
  if (step < 1) step = 1;
  if (count < 2 || count > static_cast<unsigned>(CommonPartialScanData::kMaxElements)) return false;
  if (start + (count - 1) * step >= static_cast<unsigned>(window.count)) return false;
  // The elements in reading order (from the far end when reversed), so that the classification
  // walks its arrays straight; the gap search sorts a copy of the weights (the order among equal
  // weights cannot change the sorted values), whose ends are the weight extremes. Widths' extremes
  // and levels are read back from the window only where a refusal or the doubt test needs them.
  std::int32_t magnitude[CommonPartialScanData::kMaxElements], raw[CommonPartialScanData::kMaxElements];
  std::int32_t sorted[CommonPartialScanData::kMaxElements];
  {
    const PartialScanElement* const elements = window.elements;
    const int d = reverse ? -1 : 1;
    int r = reverse ? static_cast<int>(count) - 1 : 0;
    unsigned at = start;
    for (unsigned k = 0; k < count; ++k, at += step, r += d) {
      const PartialScanElement& e = elements[at];
      const std::int32_t weight = e.weight;
      magnitude[r] = weight, raw[r] = e.end - e.begin;
      if (kCount != 0) {
        sorted[k] = weight;
        continue;
      }
      unsigned j = k;
      for (; j > 0 && weight < sorted[j - 1]; --j) sorted[j] = sorted[j - 1];
      sorted[j] = weight;
    }
  }
  if constexpr (kCount != 0) SortWeights<kCount>(sorted);
  const std::int32_t minWeight = sorted[0], maxWeight = sorted[count - 1];

  // The threshold: the largest admissible gap between neighbouring sorted weights (count - s
  // elements above the gap at s, between minWide and maxWide).
  std::int64_t gap = INT64_MIN, largestSeen = INT64_MIN;
  bool found = false, distinct = false;
  const std::int64_t fromGap =
      kEveryRange ? 1
                  : (static_cast<std::int64_t>(count) - maxWide > 1 ? static_cast<std::int64_t>(count) - maxWide : 1);
  const std::int64_t toGap = kEveryRange ? static_cast<std::int64_t>(count) - 1
                             : static_cast<std::int64_t>(count) - minWide < static_cast<std::int64_t>(count) - 1
                                 ? static_cast<std::int64_t>(count) - minWide
                                 : static_cast<std::int64_t>(count) - 1;
  for (std::int64_t s = fromGap; s <= toGap; ++s) {
    const std::int64_t diff = static_cast<std::int64_t>(sorted[s]) - sorted[s - 1];
    if (!found || diff >= gap) {
      distinct = !found || 2 * diff > 3 * largestSeen;
      gap = diff;
      found = true;
    }
    if (diff > largestSeen) largestSeen = diff;
  }
  if (!found) gap = INT32_MIN;

  // Every flag is written before it is read: wide[k] at step k, the runs behind it only back to 0.
  bool wide[CommonPartialScanData::kMaxElements];
  wide[0] = false;
  std::int64_t rise = INT32_MIN, fall = INT32_MAX;
  for (unsigned k = 1; k < count; ++k) {
    const std::int64_t f = static_cast<std::int64_t>(magnitude[k]) - magnitude[k - 1];
    const bool wasWide = wide[k - 1];
    bool now = wasWide;
    if (f >= gap && !wasWide) {
      now = true;
      rise = f;
    } else if (f >= gap) {
      if (f > rise) {
        for (unsigned j = k; j-- > 0 && wide[j];) wide[j] = false;
      }
      if (f > rise) rise = f;
      now = true;
    } else if (f <= -gap && wasWide) {
      now = false;
      fall = f;
    } else if (f <= -gap) {
      if (f < fall) {
        for (unsigned j = k; j-- > 0 && !wide[j];) wide[j] = true;
      }
      if (f < fall) fall = f;
      now = false;
    }
    wide[k] = now;
  }

  std::uint32_t pattern = 0, wideCount = 0;
  std::int64_t wideWeight = 0, narrowWeight = 0, wideWidth = 0, narrowWidth = 0;
  for (unsigned k = 0; k < count; ++k) {
    pattern = (pattern << 1) | (wide[k] ? 1u : 0u);
    if (wide[k]) {
      ++wideCount;
      wideWeight += magnitude[k];
      wideWidth += raw[k];
    } else {
      narrowWeight += magnitude[k];
      narrowWidth += raw[k];
    }
  }
  const unsigned narrowCount = count - wideCount;
  const std::int64_t w = wideCount ? wideWeight / wideCount : 0;
  const std::int64_t m = narrowCount ? narrowWeight / narrowCount : 0;
  const std::uint32_t spread = 7u * static_cast<std::uint32_t>(w - m);
  if (spread > 4u * reference) {
    if (wideCount == 0 || narrowCount == 0) return false;
    if (kEveryRange || (minWide == INT32_MIN && maxWide == INT32_MAX)) {
      if (window.maxBlack < window.minWhite) {
        std::int32_t maxRaw = raw[0], minRaw = raw[0];
        for (unsigned k = 1; k < count; ++k) {
          if (raw[k] > maxRaw) maxRaw = raw[k];
          if (raw[k] < minRaw) minRaw = raw[k];
        }
        if (8ll * minRaw < maxRaw) return false;
      } else if (8ll * minWeight < maxWeight) {
        return false;
      }
    }
    if (window.maxBlack >= window.minWhite && distinct && w < 4 * m) {
      // The narrow elements' level spread, from the window in reading order.
      std::int32_t narrowHigh = INT32_MIN, narrowLow = INT32_MAX;
      for (unsigned k = 0; k < count; ++k) {
        if (wide[k]) continue;
        const std::int32_t level = window.elements[start + (reverse ? count - 1 - k : k) * step].level;
        if (level > narrowHigh) narrowHigh = level;
        if (level < narrowLow) narrowLow = level;
      }
      doubtful = static_cast<std::int64_t>(window.contrast) < 4ll * (static_cast<std::int64_t>(narrowHigh) - narrowLow);
    }
    out = TwoValuePattern{pattern,
                          wideCount,
                          static_cast<std::uint32_t>(narrowWidth / narrowCount),
                          static_cast<std::uint32_t>(m),
                          static_cast<std::uint32_t>(wideWidth / wideCount),
                          static_cast<std::uint32_t>(w)};
    return true;
  }
  if (spread > 3u * reference) return false;
  out = TwoValuePattern{0,
                        0,
                        static_cast<std::uint32_t>((narrowWidth + wideWidth) / count),
                        static_cast<std::uint32_t>((narrowWeight + wideWeight) / count),
                        0,
                        0};
  return true;
}

}  // namespace

bool CommonTwoValuePartialScanData::CalcPattern(const CommonPartialScanData& window, int minWide, int maxWide,
                                                bool reverse, unsigned start, unsigned step, unsigned count,
                                                unsigned reference, TwoValuePattern& out, bool& doubtful) {
#define TWO_VALUE_CASE(N, ANY) \
  return TwoValuePatternOf<N, ANY>(window, minWide, maxWide, reverse, start, step, count, reference, out, doubtful)
  if (minWide == INT32_MIN && maxWide == INT32_MAX) {
    switch (count) {
      case 2: TWO_VALUE_CASE(2, true);
      case 3: TWO_VALUE_CASE(3, true);
      case 4: TWO_VALUE_CASE(4, true);
      case 5: TWO_VALUE_CASE(5, true);
      case 6: TWO_VALUE_CASE(6, true);
      case 7: TWO_VALUE_CASE(7, true);
      case 8: TWO_VALUE_CASE(8, true);
      default: TWO_VALUE_CASE(0, true);
    }
  }
  switch (count) {
    case 2: TWO_VALUE_CASE(2, false);
    case 3: TWO_VALUE_CASE(3, false);
    case 4: TWO_VALUE_CASE(4, false);
    case 5: TWO_VALUE_CASE(5, false);
    case 6: TWO_VALUE_CASE(6, false);
    case 7: TWO_VALUE_CASE(7, false);
    case 8: TWO_VALUE_CASE(8, false);
    default: TWO_VALUE_CASE(0, false);
  }
#undef TWO_VALUE_CASE
}

}  // namespace DEC2DZarn
