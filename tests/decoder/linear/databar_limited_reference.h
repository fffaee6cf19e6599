// The DataBar Limited check character as its description reads, shared by the differential tests
// of its recognition and of the start search: the module shares of module_share_reference.h, the
// choice between the nine-module split and its rival, and the standard's width-set value; none of
// the decoder's helpers.
#pragma once

#include <algorithm>
#include <array>
#include <climits>
#include <cstdint>
#include <cstdlib>
#include <utility>

#include "linear/databar_limited.h"
#include "linear/databar_values.h"
#include "module_share_reference.h"

namespace DEC2DZarn {
namespace databar_limited_reference {


// A parity's seven records (window index, biased weight, raw width) and the module counts a split
// gives them.
using module_share_reference::Record;
using module_share_reference::SortByWeight;
using Parity = std::array<Record, 7>;

struct Split {
  Parity odd, even;
  std::int64_t oddModules, evenModules;
};

inline Split Distribute(const Parity& odd, const Parity& even, std::int64_t oddModules, std::int64_t evenModules) {
  Split s{odd, even, oddModules, evenModules};
  module_share_reference::Distribute(s.odd, oddModules, 1, 4);  // the widest element (3) plus one
  module_share_reference::Distribute(s.even, evenModules, 1, 4);
  return s;
}

// 0 when a explains the weights better, 1 for b (also on a tie), -1 when the winner is refused: its
// lead is small and the weights lean the other way.
inline int SelectPatternCandidate(const Split& a, const Split& b) {
  std::int64_t h = 0, total = 0, same = 0, apart[2] = {0, 0}, sOdd = 0, sEven = 0;
  for (std::size_t i = 0; i < 7; ++i) {
    const std::int64_t o = a.odd[i].weight, e = a.even[i].weight;
    total += o + e;
    sOdd += o;
    sEven += e;
    if (a.odd[i].modules == b.odd[i].modules) {
      h += o;
      same += a.odd[i].modules;
    } else {
      h -= o;
      apart[0] -= a.odd[i].modules;
      apart[1] -= b.odd[i].modules;
    }
    if (a.even[i].modules == b.even[i].modules) {
      h -= e;
      same -= a.even[i].modules;
    } else {
      h += e;
      apart[0] += a.even[i].modules;
      apart[1] += b.even[i].modules;
    }
  }
  // The prediction per module of the candidates' total (18 for a check character).
  const std::int64_t modules = a.oddModules + a.evenModules;
  const std::int64_t miss[2] = {std::llabs(h - total * (same + apart[0]) / modules),
                                std::llabs(h - total * (same + apart[1]) / modules)};
  const int winner = miss[0] < miss[1] ? 0 : 1;
  const Split& w = winner == 0 ? a : b;
  const bool narrowLead = 3 * miss[1 - winner] < 4 * miss[winner];
  if (narrowLead && sOdd * (w.evenModules + 1) < sEven * (w.oddModules - 1)) return -1;
  return winner;
}

inline void InOrder(const Parity& r, unsigned (&out)[7]) {
  for (const Record& x : r) out[x.index / 2] = static_cast<unsigned>(x.modules);
}

// n choose r (0 when r < 0 or r > n).
inline unsigned Choose(int n, int r) {
  if (r < 0 || r > n) return 0;
  std::uint64_t c = 1;
  for (int i = 1; i <= r; ++i) c = c * static_cast<std::uint64_t>(n - r + i) / static_cast<std::uint64_t>(i);
  return static_cast<unsigned>(c);
}

// The value of a width pattern among the patterns of the same total and element count whose widths
// stay within `widest` (and that hold a one-module element when one is required), counted as the
// symbology's standard counts them: element by element, the patterns whose element is narrower.
inline unsigned Value(const unsigned* modules, unsigned n, unsigned widest, bool narrowRequired) {
  const int elements = static_cast<int>(n), maxWidth = static_cast<int>(widest);
  int total = 0;
  for (unsigned k = 0; k < n; ++k) total += static_cast<int>(modules[k]);
  long long value = 0;
  bool allWide = true;  // no one-module element so far
  for (int bar = 0; bar < elements - 1; ++bar) {
    int width = 1;
    bool narrowHere = true;
    for (; width < static_cast<int>(modules[bar]); ++width, narrowHere = false) {
      const bool noNarrowYet = allWide && !narrowHere;
      long long sub = Choose(total - width - 1, elements - bar - 2);
      if (narrowRequired && noNarrowYet && total - width - (elements - bar - 1) >= elements - bar - 1) {
        sub -= Choose(total - width - (elements - bar), elements - bar - 2);
      }
      if (elements - bar - 1 > 1) {
        long long less = 0;
        for (int widestRest = total - width - (elements - bar - 2); widestRest > maxWidth; --widestRest) {
          less += Choose(total - width - widestRest - 1, elements - bar - 3);
        }
        sub -= less * (elements - 1 - bar);
      } else if (total - width > maxWidth) {
        --sub;
      }
      value += sub;
    }
    if (width == 1) allWide = false;
    total -= static_cast<int>(modules[bar]);  // an empty element (no pattern has one) takes nothing
  }
  return static_cast<unsigned>(value);
}

inline bool CalcFinderBarSymbol(const CommonPartialScanData& w, bool colourZeroAddsRow, BarSymbolForRSSLimited& out) {
  const PartialScanElement* elements = w.elements;
  std::int64_t sums[2] = {0, 0}, least[2] = {INT64_MAX, INT64_MAX};
  for (int k = 0; k < 14; ++k) {
    sums[k % 2] += elements[k].weight;
    if (elements[k].weight < least[k % 2]) least[k % 2] = elements[k].weight;
  }
  if (8 * least[0] < sums[0] / 9 || 8 * least[1] < sums[1] / 9) return false;
  if (sums[0] > 5 * sums[1] || sums[1] > 5 * sums[0]) return false;
  const std::int64_t bias = (sums[1] - sums[0]) / 14;
  Parity odd{}, even{};
  std::int64_t sOdd = 0, sEven = 0;
  for (int k = 0; k < 14; ++k) {
    const PartialScanElement& e = elements[k];
    const std::int64_t m = static_cast<std::int64_t>(e.weight) + (k % 2 == 0 ? bias : -bias);
    if (m < 0 || m > INT32_MAX) return false;  // the decoder's weights are 32-bit
    (k % 2 == 0 ? odd : even)[static_cast<std::size_t>(k / 2)] = Record{k, m, e.Width(), 0};
    (k % 2 == 0 ? sOdd : sEven) += m;
  }
  if (sOdd <= 0 || sEven <= 0) return false;
  auto lightest = [](const Parity& p) {
    std::int64_t lo = INT64_MAX;
    for (const Record& r : p) lo = std::min(lo, r.weight);
    return lo;
  };
  if (2 * lightest(odd) < sOdd / 9 || 2 * lightest(even) < sEven / 9) return false;
  SortByWeight(odd);
  SortByWeight(even);
  const Split nine = Distribute(odd, even, 9, 9);
  const Split foil = sEven < sOdd ? Distribute(odd, even, 11, 7) : Distribute(odd, even, 7, 11);
  if (SelectPatternCandidate(nine, foil) != 0) return false;
  unsigned o[7], e[7];
  InOrder(nine.odd, o);
  InOrder(nine.even, e);
  out.forward = out.reverse = -1;
  if (o[6] == 1 && e[6] == 1) {
    const unsigned n = Value(o, 6, 3, false) * 21 + Value(e, 6, 3, true);
    const std::uint8_t v = n < 338 ? DataBarLimitedCheckValue(n) : 255;
    if (v != 255) out.forward = v + ((!elements[0].bright) == colourZeroAddsRow ? 89 : 0);
  }
  if (o[0] == 1 && e[0] == 1) {
    unsigned ro[7], re[7];
    for (int k = 0; k < 7; ++k) ro[k] = e[6 - k], re[k] = o[6 - k];
    const unsigned n = Value(ro, 6, 3, false) * 21 + Value(re, 6, 3, true);
    const std::uint8_t v = n < 338 ? DataBarLimitedCheckValue(n) : 255;
    if (v != 255) out.reverse = v + (elements[0].bright == colourZeroAddsRow ? 89 : 0);
  }
  if (out.forward < 0 && out.reverse < 0) return false;
  out.begin = elements[0].begin;
  out.end = elements[13].end;
  out.moduleWidth = static_cast<std::uint32_t>((out.end - out.begin) / 18);
  return true;
}

}  // namespace databar_limited_reference
}  // namespace DEC2DZarn
