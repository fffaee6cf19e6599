// The DataBar Limited check-character recognition against a reference written here from its
// description, with its own weight sort, module split and choice between the nine-module split and
// its rival, and the standard's width-set value: on every window of camera lines of
// Limited symbols and of random lines, and on the windows their noise deletions leave, both must
// agree on the result and on the symbol.
#include <gtest/gtest.h>
#include <zint.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdlib>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "line_kit.h"
#include "linear/databar_limited.h"
#include "linear/databar_values.h"

namespace DEC2DZarn {
namespace {

namespace reference {

// A parity's seven records (window index, biased weight, raw width) and the module counts a split
// gives them; the sort, the split and the choice between two splits are this file's own.
struct Record {
  int index;
  std::int64_t weight, raw, modules;
};
using Parity = std::array<Record, 7>;

// Push all, pop all through a heap whose top is the heaviest: ascending weights, ties in the heap's
// order.
void SortByWeight(Parity& r) {
  auto above = [](const Record& a, const Record& b) { return a.weight > b.weight; };
  for (std::size_t size = 1; size <= r.size(); ++size) {
    for (std::size_t child = size - 1; child > 0 && above(r[child], r[(child - 1) / 2]); child = (child - 1) / 2) {
      std::swap(r[child], r[(child - 1) / 2]);
    }
  }
  for (std::size_t heap = r.size() - 1; heap > 0; --heap) {
    std::swap(r[0], r[heap]);
    for (std::size_t at = 0;;) {
      const std::size_t left = 2 * at + 1, right = left + 1;
      if (left >= heap) break;
      const std::size_t pick = right < heap && above(r[right], r[left]) ? right : left;
      if (!above(r[pick], r[at])) break;
      std::swap(r[pick], r[at]);
      at = pick;
    }
  }
}

// total modules over records sorted by weight, one to most each: the weight decides which are one
// module wide, the raw width shares out the rest.
void Share(Parity& r, std::int64_t total, std::int64_t most) {
  std::int64_t s = 0, widths = 0;
  for (const Record& x : r) s += std::max<std::int64_t>(0, x.weight), widths += x.raw;
  std::int64_t left = total;
  for (std::size_t i = 0; i + 1 < r.size(); ++i) {
    const std::int64_t k = static_cast<std::int64_t>(r.size() - i);
    const std::uint64_t twelfths =
        s == 0 ? 0 : static_cast<std::uint64_t>(r[i].weight * left * 12) / static_cast<std::uint64_t>(s);
    const std::int64_t byWidth = widths == 0 ? 0 : (left * r[i].raw + widths / 2) / widths;
    const std::int64_t v = twelfths < 17 ? static_cast<std::int64_t>((twelfths + 6) / 12) : byWidth;
    r[i].modules = std::min(std::max({std::int64_t{1}, left - most * (k - 1), v}), left / k);
    left -= r[i].modules;
    s -= std::max<std::int64_t>(0, r[i].weight);
    widths -= r[i].raw;
  }
  r.back().modules = left;
}

struct Split {
  Parity odd, even;
  std::int64_t oddModules, evenModules;
};

Split Distribute(const Parity& odd, const Parity& even, std::int64_t oddModules, std::int64_t evenModules) {
  Split s{odd, even, oddModules, evenModules};
  Share(s.odd, oddModules, 4);  // the widest element (3) plus one
  Share(s.even, evenModules, 4);
  return s;
}

// 0 when a explains the weights better, 1 for b (also on a tie), -1 when the winner is refused: its
// lead is small and the weights lean the other way.
int SelectPatternCandidate(const Split& a, const Split& b) {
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

void InOrder(const Parity& r, unsigned (&out)[7]) {
  for (const Record& x : r) out[x.index / 2] = static_cast<unsigned>(x.modules);
}

// n choose r (0 when r < 0 or r > n).
unsigned Choose(int n, int r) {
  if (r < 0 || r > n) return 0;
  std::uint64_t c = 1;
  for (int i = 1; i <= r; ++i) c = c * static_cast<std::uint64_t>(n - r + i) / static_cast<std::uint64_t>(i);
  return static_cast<unsigned>(c);
}

// The value of a width pattern among the patterns of the same total and element count whose widths
// stay within `widest` (and that hold a one-module element when one is required), counted as the
// symbology's standard counts them: element by element, the patterns whose element is narrower.
unsigned Value(const unsigned* modules, unsigned n, unsigned widest, bool narrowRequired) {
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

bool CalcFinderBarSymbol(const CommonPartialScanData& w, bool colourZeroAddsRow, BarSymbolForRSSLimited& out) {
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

}  // namespace reference

// Every window of the line and the windows its noise deletions leave, both colour conventions.
int ExpectSameAlong(const std::vector<ScanElement>& line, const std::string& name) {
  int found = 0;
  for (std::size_t at = 1; at + 1 < line.size(); ++at) {
    RSSLimitedStartPartialScanData w;
    if (!w.Set(linetest::At(line, at))) continue;
    int step = 0;
    do {
      for (bool rows : {true, false}) {
        BarSymbolForRSSLimited fast, plain;
        const bool a = w.CalcFinderBarSymbol(rows, fast), b = reference::CalcFinderBarSymbol(w, rows, plain);
        const std::string where = name + " at " + std::to_string(at) + " deletion " + std::to_string(step);
        EXPECT_EQ(a, b) << where;
        if (!a || !b) continue;
        ++found;
        EXPECT_TRUE(fast.forward == plain.forward && fast.reverse == plain.reverse && fast.begin == plain.begin &&
                    fast.end == plain.end && fast.moduleWidth == plain.moduleWidth)
            << where;
      }
      ++step;
    } while (w.DeleteNoise());
  }
  return found;
}

TEST(DataBarLimitedDifferential, CheckCharacterMatchesTheReferenceOnCameraAndRandomLines) {
  int found = 0;
  const char* data[] = {"0123456789012", "1501234567890", "0000000000000"};
  int k = 0;
  for (const linetest::LineLook& look : linetest::CameraLooks()) {
    const auto runs = linetest::ZintRuns(BARCODE_DBAR_LTD, data[k++ % 3]);
    ASSERT_FALSE(runs.empty());
    found += ExpectSameAlong(linetest::MakeLine(runs, look), "look " + std::to_string(k));
  }
  std::mt19937 rng(14);
  for (int trial = 0; trial < 60; ++trial) {
    std::vector<ScanElement> line;
    std::int32_t x = 0;
    bool bright = trial % 2 == 0;
    for (int i = 0; i < 90; ++i) {
      // Mostly one to three module runs, as a check character holds, with level noise.
      const std::int32_t width = static_cast<std::int32_t>(1 + rng() % 3) * 3 + static_cast<std::int32_t>(rng() % 3);
      const std::int32_t level = bright ? 700 + static_cast<std::int32_t>(rng() % 300) : static_cast<std::int32_t>(rng() % 300);
      line.push_back(ScanElement{bright, level, x * 16, (x + width) * 16, width});
      x += width;
      bright = !bright;
    }
    found += ExpectSameAlong(line, "random " + std::to_string(trial));
  }
  EXPECT_GT(found, 0);  // windows that hold a check character were compared
}

}  // namespace
}  // namespace DEC2DZarn

namespace DEC2DZarn {
namespace {

TEST(DataBarLimitedDifferential, CheckCharacterMatchesTheReferenceOnRandomWeights) {
  // Check-character-like weights (1 to 3 modules of 16, jittered) with one element now and then
  // made small or large, so the weight tests before the split are met on both sides; and weights
  // of a few exact values over uneven widths, so that the heaviest of a parity tie with each other
  // or with the third, and the sort's order of equal weights and the raw widths decide the split.
  struct Case {
    const char* name;
    unsigned seed;
    bool tied;
  };
  const Case cases[] = {{"jittered", 41, false}, {"tied", 43, true}};
  for (const Case& c : cases) {
    std::mt19937 rng(c.seed);
    int found = 0;
    for (int trial = 0; trial < 100000; ++trial) {
      RSSLimitedStartPartialScanData w;
      std::int32_t x = 0;
      for (int i = 0; i < 14; ++i) {
        std::int32_t weight, width = 16;
        if (c.tied) {
          weight = static_cast<std::int32_t>(16 * (1 + rng() % 3) + (rng() % 4 == 0 ? 16 : 0));
          width = static_cast<std::int32_t>(rng() % 44) - 4;  // empty and reversed elements too
        } else {
          weight = static_cast<std::int32_t>((1 + rng() % 3) * 16 + rng() % 9) - 4;
          if (rng() % 8 == 0) weight = static_cast<std::int32_t>(rng() % 2 == 0 ? rng() % 6 : 60 + rng() % 200);
        }
        w.elements[i] = PartialScanElement{i % 2 == trial % 2, 0, x, x + width, 1, weight};
        x += width;
      }
      for (bool rows : {true, false}) {
        BarSymbolForRSSLimited fast, plain;
        const bool a = w.CalcFinderBarSymbol(rows, fast), b = reference::CalcFinderBarSymbol(w, rows, plain);
        EXPECT_EQ(a, b) << c.name << " trial " << trial;
        if (!a || !b) continue;
        ++found;
        EXPECT_TRUE(fast.forward == plain.forward && fast.reverse == plain.reverse && fast.begin == plain.begin &&
                    fast.end == plain.end && fast.moduleWidth == plain.moduleWidth)
            << c.name << " trial " << trial;
      }
    }
    EXPECT_GT(found, 0) << c.name;
  }
}

TEST(DataBarLimitedDifferential, CheckValueOfSixWidthsMatchesTheValues) {
  // Every pair of six-width groups of one to three modules (those of eight modules are the ones a
  // nine-module split gives) and random wider or empty ones, against the values and index lookup.
  auto plain = [](const unsigned* odd, const unsigned* even) -> std::uint8_t {
    const unsigned n = reference::Value(odd, 6, 3, false) * 21 + reference::Value(even, 6, 3, true);
    return n < 338 ? DataBarLimitedCheckValue(n) : 255;
  };
  int valued = 0;
  for (unsigned co = 0; co < 729; ++co) {
    for (unsigned ce = 0; ce < 729; ce += (co % 7 == 0 ? 1 : 13)) {
      unsigned odd[6], even[6];
      for (unsigned k = 0, a = co, b = ce; k < 6; ++k, a /= 3, b /= 3) odd[k] = 1 + a % 3, even[k] = 1 + b % 3;
      const std::uint8_t v = DataBarLimitedCheckValueOf(odd, even);
      EXPECT_EQ(v, plain(odd, even)) << co << " " << ce;
      valued += v != 255;
    }
  }
  EXPECT_GT(valued, 0);
  std::mt19937 rng(7);
  for (int trial = 0; trial < 20000; ++trial) {
    unsigned odd[6], even[6];
    for (int k = 0; k < 6; ++k) odd[k] = rng() % 6, even[k] = rng() % 6;
    EXPECT_EQ(DataBarLimitedCheckValueOf(odd, even), plain(odd, even)) << "trial " << trial;
  }
}

}  // namespace
}  // namespace DEC2DZarn
