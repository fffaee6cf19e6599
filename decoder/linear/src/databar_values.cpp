#include "linear/databar_values.h"

#include "core/geometry.h"

namespace DEC2DZarn {

unsigned Combination(unsigned n, unsigned r) {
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

void RSSCalculation::CalcRSSValue(const StackInterface<unsigned>& widths, unsigned maxWidth, bool narrowRequired,
                                  unsigned& value) {
  const int k = static_cast<int>(widths.Count());
  value = 0;
  if (k <= 1) return;
  int n = 0;
  for (int i = 0; i < k; ++i) n += static_cast<int>(widths.first[i]);
  // Counts in signed arithmetic: the limits below may go negative for short groups.
  auto c = [](int a, int r) -> unsigned {
    return (a < 0 || r < 0 || r > a) ? 0u : Combination(static_cast<unsigned>(a), static_cast<unsigned>(r));
  };
  const int max = static_cast<int>(maxWidth);
  unsigned narrowMask = 0;
  for (int bar = 0; bar + 1 < k; ++bar) {
    const int w = static_cast<int>(widths.first[bar]);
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
}

bool BarSymbolForRSS::CalcLineSegment(const GrayImage& image, bool reversed, unsigned minLength,
                                      const PtrLineSegment& line) {
  line.CalcLineCoordPoint(image, reversed ? end : begin, segment.start);
  line.CalcLineCoordPoint(image, reversed ? begin : end, segment.end);
  return static_cast<unsigned>(Geometry::CalcManhattanDistance(segment)) >= minLength;
}

}  // namespace DEC2DZarn
