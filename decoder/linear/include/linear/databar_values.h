// Helpers of the GS1 DataBar decoders: the combinatorial value of a group of element widths, the
// binomial coefficient it uses, and the image segment of a DataBar character.
#pragma once

#include <cstdint>

#include "core/containers.h"
#include "core/pixel_walk.h"

namespace DEC2DZarn {

// Binomial coefficient in unsigned 32-bit arithmetic, divisions interleaved to stay exact.
constexpr unsigned Combination(unsigned n, unsigned r) {
  const unsigned minDenom = r < n - r ? r : n - r;
  const unsigned maxDenom = r < n - r ? n - r : r;
  unsigned value = 1, j = 1;
  for (unsigned i = n; i > maxDenom; --i) {
    value *= i;
    if (j <= minDenom) value /= j++;
  }
  for (; j <= minDenom; ++j) value /= j;
  return value;
}

// The value of k element widths among all groups of their sum and size within the limits; also
// at compile time, for the decoders' value tables.
constexpr unsigned RSSValueOf(const unsigned* widths, int k, int max, bool narrowRequired) {
  if (k <= 1) return 0;
  int n = 0;
  for (int i = 0; i < k; ++i) n += static_cast<int>(widths[i]);
  // Counts in signed arithmetic: the limits below may go negative for short groups.
  auto c = [](int a, int r) -> unsigned {
    return (a < 0 || r < 0 || r > a) ? 0u : Combination(static_cast<unsigned>(a), static_cast<unsigned>(r));
  };
  unsigned value = 0, narrowMask = 0;
  for (int bar = 0; bar + 1 < k; ++bar) {
    const int w = static_cast<int>(widths[bar]);
    narrowMask |= 1u << bar;
    for (int e = 1; e < w; ++e) {
      unsigned sub = c(n - e - 1, k - bar - 2);
      if (narrowRequired && narrowMask == 0 && n - e - (k - bar - 1) >= k - bar - 1) {
        sub -= c(n - e - (k - bar), k - bar - 2);
      }
      if (k - bar - 1 > 1) {
        unsigned less = 0;
        for (int m = n - e - (k - bar - 2); m > max; --m) less += c(n - e - m - 1, k - bar - 3);
        sub -= less * static_cast<unsigned>(k - 1 - bar);
      } else if (n - e > max) {
        --sub;
      }
      value += sub;
      narrowMask &= ~(1u << bar);
    }
    n -= w;
  }
  return value;
}

class RSSCalculation {
 public:
  // The value of the width group among all groups of its sum and size within the limits.
  static void CalcRSSValue(const StackInterface<unsigned>& widths, unsigned maxWidth, bool narrowRequired,
                           unsigned& value);
};

struct BarSymbolForRSS {
  std::uint32_t value;
  std::int32_t begin;
  std::int32_t end;
  LineSegment segment;

  // The character's image segment (swapped when reversed); true when it is at least minLength long.
  bool CalcLineSegment(const GrayImage& image, bool reversed, unsigned minLength, const PtrLineSegment& line);
};

}  // namespace DEC2DZarn
