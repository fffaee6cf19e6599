// What the UPC/EAN character split and the line readings share: an element's colour and measure,
// how far a split's module sizes lie from the expected ones, and a guard's module sizes.
#pragma once

#include <cstdint>

#include "linear/wpc.h"

namespace DEC2DZarn {
namespace wpc_kit {

inline std::int64_t Abs64(std::int64_t v) { return v < 0 ? -v : v; }

inline bool IsBar(const PartialScanElement& e, bool inverted) { return inverted ? e.bright : !e.bright; }

// An element's measure for module counting: its noise weight, the width scaled by how far its level
// lies from the other colour, so that a blurred narrow element that never reaches full contrast
// counts as narrow.
inline std::int32_t Magnitude(const PartialScanElement& e) { return e.weight; }

// How far the module magnitudes of a split lie from the expected ones.
inline std::int64_t Misfit(unsigned u, std::int64_t barSum, std::int64_t spaceSum, std::int64_t eb, std::int64_t es) {
  return Abs64(es - spaceSum / (7 - static_cast<std::int64_t>(u))) + Abs64(eb - barSum / static_cast<std::int64_t>(u));
}

// A guard's bar and space module magnitudes: mean of the bars and of the spaces among the elements.
inline void GuardModules(const CommonPartialScanData& w, int from, int n, bool inverted, std::int64_t& eb,
                         std::int64_t& es) {
  std::int64_t b = 0, s = 0, nb = 0, ns = 0;
  for (int k = from; k < from + n; ++k) {
    if (IsBar(w.elements[k], inverted)) {
      b += Magnitude(w.elements[k]), ++nb;
    } else {
      s += Magnitude(w.elements[k]), ++ns;
    }
  }
  eb = nb > 0 ? b / nb : 0;
  es = ns > 0 ? s / ns : 0;
}

// Every character is seven modules wide, and light and tilt change that only slowly along a
// symbol: a character half as wide again as its neighbour is no character of the same symbol (a
// GS1 DataBar's wide elements can read as digits of a UPC-E that way).
inline bool EvenCharacters(const StackInterface<BarSymbol>& bars) {
  const unsigned n = bars.Count();
  for (unsigned i = 1; i < n; ++i) {
    const std::int64_t a = static_cast<std::int64_t>(bars[i - 1].end) - bars[i - 1].begin;
    const std::int64_t b = static_cast<std::int64_t>(bars[i].end) - bars[i].begin;
    if (a <= 0 || b <= 0) continue;
    if (2 * b > 3 * a || 2 * a > 3 * b) return false;
  }
  return true;
}

// The character of elements first..first+3 of a window, coded `code` in the elements' order (seven
// modules, the first in bit 6), has its edges where the code puts them: the span over each two
// neighbouring elements (from one edge to the next of the same kind, which thin print and ink spread
// leave in place) and its whole width lie within a module of the code's, `seven` being the width of
// seven modules (the character's own, or its neighbour's). Heavy blur moves a span by up to about three
// quarters of a module; a character cut by the frame's edge through its last bar reads as another
// whose code fits its shortened elements, and the add-on's parity passes as often as not.
inline bool EdgesFit(const CommonPartialScanData& w, int first, unsigned code, std::int64_t seven) {
  if (seven <= 0 || first < 0 || first + 4 > w.count) return false;
  std::int64_t run[4] = {};
  int k = 0;
  for (int bit = 6; bit >= 0; --bit) {
    if (bit < 6 && ((code >> bit) & 1u) != ((code >> (bit + 1)) & 1u) && ++k > 3) return false;
    ++run[k];
  }
  if (k != 3) return false;
  auto span = [&](int a, int b) {
    std::int64_t lo = w.elements[first + a].begin, hi = w.elements[first + a].end;
    for (int j = a + 1; j <= b; ++j) {
      if (w.elements[first + j].begin < lo) lo = w.elements[first + j].begin;
      if (w.elements[first + j].end > hi) hi = w.elements[first + j].end;
    }
    return hi - lo;
  };
  auto fits = [&](std::int64_t measured, std::int64_t modules) {
    return Abs64(7 * measured - modules * seven) <= seven;
  };
  for (int j = 0; j < 3; ++j) {
    if (!fits(span(j, j + 1), run[j] + run[j + 1])) return false;
  }
  return fits(span(0, 3), 7);
}

}  // namespace wpc_kit
}  // namespace DEC2DZarn
