// The DataBar Limited check-character recognition against its straightforward form, which weighs the
// nine-module split against its rival before reading any value: on every window of camera lines of
// Limited symbols and of random lines, and on the windows their noise deletions leave, both must
// agree on the result and on the symbol.
#include <gtest/gtest.h>
#include <zint.h>

#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "line_kit.h"
#include "linear/databar_limited.h"
#include "linear/databar_values.h"
#include "linear/module_width.h"

namespace DEC2DZarn {
namespace {

namespace reference {

std::int64_t Abs64(std::int64_t v) { return v < 0 ? -v : v; }

struct Split {
  MagnitudeAndIndex odd[7];
  MagnitudeAndIndex even[7];
  unsigned oddModules = 0, evenModules = 0;
};

Split Distribute(const MagnitudeAndIndex* odd, const MagnitudeAndIndex* even, unsigned oddModules,
                 unsigned evenModules, unsigned widestOdd, unsigned widestEven) {
  Split s;
  for (int k = 0; k < 7; ++k) s.odd[k] = odd[k], s.even[k] = even[k];
  s.oddModules = oddModules, s.evenModules = evenModules;
  VirtualArray<MagnitudeAndIndex> o{s.odd, 7}, e{s.even, 7};
  MagnitudeAndIndex::CalcUnitWidth(o, oddModules, 1, widestOdd + 1, 0);
  MagnitudeAndIndex::CalcUnitWidth(e, evenModules, 1, widestEven + 1, 0);
  return s;
}

int SelectPatternCandidate(const Split& a, const Split& b, unsigned modules) {
  std::int64_t h = 0, sOdd = 0, sEven = 0, sameCount = 0, diffA = 0, diffB = 0;
  for (int k = 0; k < 7; ++k) {
    const std::int64_t o = a.odd[k].magnitude, e = a.even[k].magnitude;
    sOdd += o, sEven += e;
    if (a.odd[k].moduleCount == b.odd[k].moduleCount) {
      h += o, sameCount += a.odd[k].moduleCount;
    } else {
      h -= o, diffA -= a.odd[k].moduleCount, diffB -= b.odd[k].moduleCount;
    }
    if (a.even[k].moduleCount == b.even[k].moduleCount) {
      h -= e, sameCount -= a.even[k].moduleCount;
    } else {
      h += e, diffA += a.even[k].moduleCount, diffB += b.even[k].moduleCount;
    }
  }
  const std::int64_t tot = sOdd + sEven;
  const std::int64_t la = Abs64(h - tot * (sameCount + diffA) / modules);
  const std::int64_t lb = Abs64(h - tot * (sameCount + diffB) / modules);
  const int winner = la < lb ? 0 : 1;
  const Split& w = winner == 0 ? a : b;
  const std::int64_t lw = winner == 0 ? la : lb, ll = winner == 0 ? lb : la;
  if (3 * ll < 4 * lw && sOdd * (static_cast<std::int64_t>(w.evenModules) + 1) <
                             sEven * (static_cast<std::int64_t>(w.oddModules) - 1)) {
    return -1;
  }
  return winner;
}

void InOrder(const MagnitudeAndIndex* r, unsigned (&out)[7]) {
  for (int k = 0; k < 7; ++k) out[r[k].index / 2] = r[k].moduleCount;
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
  MagnitudeAndIndex odd[7], even[7];
  std::int64_t sOdd = 0, sEven = 0;
  for (int k = 0; k < 14; ++k) {
    const PartialScanElement& e = elements[k];
    const std::int64_t m = static_cast<std::int64_t>(e.weight) + (k % 2 == 0 ? bias : -bias);
    if (m < 0 || m > INT32_MAX) return false;
    const MagnitudeAndIndex r{k, 0, static_cast<std::int32_t>(m), e.Width(), e.length};
    if (k % 2 == 0) {
      odd[k / 2] = r, sOdd += m;
    } else {
      even[k / 2] = r, sEven += m;
    }
  }
  if (sOdd <= 0 || sEven <= 0) return false;
  std::int64_t lo[2] = {INT64_MAX, INT64_MAX};
  for (int k = 0; k < 7; ++k) {
    lo[0] = odd[k].magnitude < lo[0] ? odd[k].magnitude : lo[0];
    lo[1] = even[k].magnitude < lo[1] ? even[k].magnitude : lo[1];
  }
  if (2 * lo[0] < sOdd / 9 || 2 * lo[1] < sEven / 9) return false;
  VirtualArray<MagnitudeAndIndex> ov{odd, 7}, ev{even, 7};
  MagnitudeAndIndex::SortByMagnitude(ov);
  MagnitudeAndIndex::SortByMagnitude(ev);
  const Split nine = Distribute(odd, even, 9, 9, 3, 3);
  const Split foil = sEven < sOdd ? Distribute(odd, even, 11, 7, 3, 3) : Distribute(odd, even, 7, 11, 3, 3);
  if (SelectPatternCandidate(nine, foil, 18) != 0) return false;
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

TEST(DataBarLimitedDifferential, CheckCharacterMatchesThePlainFormOnCameraAndRandomLines) {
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

TEST(DataBarLimitedDifferential, CheckCharacterMatchesThePlainFormOnRandomWeights) {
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
