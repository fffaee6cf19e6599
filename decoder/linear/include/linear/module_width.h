// Turning a clean window into modules: narrow/wide classification for two-width symbologies,
// distribution of a known module total for the many-width ones, and the tuning statistic that
// tells how well bars and spaces were separated in a read.
#pragma once

#include <cstdint>

#include "core/containers.h"
#include "core/rate_for_tuning.h"
#include "window/scan_window.h"

namespace DEC2DZarn {

// A pattern word with an element's m modules shifted in at once, ones for a set element (32 or more
// leave only its own bits).
inline std::uint32_t ShiftInModules(std::uint32_t word, std::uint32_t m, bool set) {
  const std::uint32_t ones = set ? 0xFFFFFFFFu : 0u;
  if (m >= 32) return ones;
  return m > 0 ? (word << m) | (ones >> (32 - m)) : word;
}

// One element prepared for module counting.
struct MagnitudeAndIndex {
  std::int32_t index;
  std::uint32_t moduleCount;
  std::int32_t magnitude;
  std::int32_t rawWidth;
  std::int32_t sampleSpan;

  static bool CheckUnitWidth(VirtualArray<MagnitudeAndIndex>& records, int limit);
  // Distribute `total` modules over records sorted by ascending magnitude.
  static void CalcUnitWidth(VirtualArray<MagnitudeAndIndex>& records, unsigned total, unsigned minModules,
                            unsigned maxModules, int offset);
  // CalcUnitWidth over exactly N records (3, 4, 5 and 7 are built).
  template <unsigned N>
  static void CalcUnitWidthOf(MagnitudeAndIndex* records, unsigned total, unsigned minModules, unsigned maxModules,
                              int offset);
  // CalcUnitWidth over exactly two records.
  static void CalcUnitWidthOfTwo(MagnitudeAndIndex* records, unsigned total, unsigned minModules, unsigned maxModules,
                                 int offset);
  static void CalcUnitWidthOnlyRawWidth(VirtualArray<MagnitudeAndIndex>& records, unsigned total,
                                        unsigned minModules, unsigned maxModules, int offset);
  static void CalcUnitWidthOnlyMagnitude(VirtualArray<MagnitudeAndIndex>& records, unsigned total,
                                         unsigned minModules, unsigned maxModules, int offset);
  // Module pattern word: elements of `first` give 0 bits, of `second` 1 bits, placed by index.
  static bool CalcPattern(const VirtualArray<const MagnitudeAndIndex>& first,
                          const VirtualArray<const MagnitudeAndIndex>& second, bool reverse, unsigned& pattern);

  static void SortByMagnitude(VirtualArray<MagnitudeAndIndex>& records);
  // SortByMagnitude over exactly N records (3, 4, 5 and 7 are built).
  template <unsigned N>
  static void SortByMagnitudeOf(MagnitudeAndIndex* records);
  static void SortByIndex(VirtualArray<MagnitudeAndIndex>& records);
};

// Two-width symbologies: a wide element holds two or three narrow ones' ink (or light), so the
// lightest of the wide must clearly outweigh the heaviest of the narrow, by an eighth. Stripes of one
// width read as any character when the heaviest lead by a hair; blurred 2:1 symbols of a pixel and a
// quarter a module still lead by a tenth and more.
inline bool WideOutweighsNarrow(const MagnitudeAndIndex& wide, const MagnitudeAndIndex& narrow) {
  return static_cast<std::int64_t>(wide.magnitude) * 8 >= static_cast<std::int64_t>(narrow.magnitude) * 9;
}

struct TwoValuePattern {
  std::uint32_t pattern;    // one bit per element in reading order, first most significant, 1 = wide
  std::uint32_t wideCount;
  std::uint32_t narrowWidth;
  std::uint32_t narrowWeight;
  std::uint32_t wideWidth;
  std::uint32_t wideWeight;
};

class CommonTwoValuePartialScanData {
 public:
  // Narrow/wide classification of `count` elements of `window` from `start`, every `step`.
  static bool CalcPattern(const CommonPartialScanData& window, int minWide, int maxWide, bool reverse, unsigned start,
                          unsigned step, unsigned count, unsigned reference, TwoValuePattern& out, bool& doubtful);
};

// The window's GetMinWidth (widths taken unsigned) unrolled for the N elements a start search's
// window holds, inline: the start searches size each window's quiet zone by it. A window a short
// line left smaller takes GetMinWidth's loop.
template <int N>
unsigned SmallestWidthOf(const CommonPartialScanData& w) {
  if (w.count != N) return w.GetMinWidth();
  const PartialScanElement* const e = w.elements;
  unsigned smallest = static_cast<unsigned>(e[0].end - e[0].begin);
#pragma GCC unroll 32
  for (int i = 1; i < N; ++i) {
    const unsigned x = static_cast<unsigned>(e[i].end - e[i].begin);
    smallest = x < smallest ? x : smallest;
  }
  return smallest;
}

// Quality record of a read, carried in the decoded label.
struct LineTuning {
  bool valid;
  std::int32_t rate;
  std::int32_t value;
  std::int8_t sign;
  std::uint32_t overlapCount;
};

}  // namespace DEC2DZarn
