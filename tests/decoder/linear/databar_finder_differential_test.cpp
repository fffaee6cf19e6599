// The DataBar finder recognition against a reference written here from its description (the weight
// test, then the classification by two width differences in each reading direction): on every
// window of camera lines of DataBar and DataBar Expanded symbols, on the windows their noise
// deletions leave, and on random weights, both must agree on the result, the direction and the
// symbol. The data character against its own reference (below) on random windows of each kind.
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
#include "module_share_reference.h"
#include "linear/databar.h"
#include "linear/databar_values.h"

namespace DEC2DZarn {
namespace databar_finder_differential_test {
namespace {

// ---- References written from the description of the finder and character recognition, with their
// own sort, module shares and value computation (none of the decoder's helpers). ----

// The finder classification in one reading direction: the two width differences d and c of the
// first four elements, each held to a band of about one module around a finder's nominal values.
bool ReferenceFinderPart(const RSSFinderPartialScanData& w, bool reversed, BarSymbol& out) {
  std::int64_t e[5];
  for (int k = 0; k < 5; ++k) e[k] = w.elements[reversed ? 4 - k : k].weight;
  const std::int64_t f = e[0] + e[1] + e[2] + e[3];
  if (5 * f / 28 < e[3] + e[4]) return false;
  const std::int64_t d = e[0] + e[1] - e[2] - e[3], c = e[1] + e[4] - e[0] - e[3];
  if (d < -(f / 2)) return false;
  const int k = w.elements[0].bright ? 1 : 0;
  // n/56ths and n/14ths of f, floored toward zero as the window's integer divisions are.
  auto q56 = [f](std::int64_t n) { return n * f / 56; };
  auto q14 = [f](std::int64_t n) { return n * f / 14; };
  auto within = [c](std::int64_t lo, std::int64_t hi) { return lo <= c && c <= hi; };
  int value = -1;
  if (d < -q14(5)) {
    if (c < -q14(3)) {
    } else if (c < -q14(1)) {
      if (within(-q56(11), -q56(5))) value = 3;
    } else if (c < q14(1)) {
      if (within(-q56(3), q56(3))) value = 20 - k;
    } else if (c < q14(3) && within(q56(5), q56(11))) {
      value = 8;
    }
  } else if (d < -q14(3)) {
    if (c < -(f / 7)) {
    } else if (c < 0) {
      if (within(-(f / 8), -q56(1))) value = 16 - k;
    } else if (c < f / 7 && within(q56(1), f / 8)) {
      value = 6;
    }
  } else if (d < -q14(1)) {
    if (c < -q14(1)) {
    } else if (c < q14(1)) {
      if (within(-q56(3), q56(3))) value = 2;
    } else if (q14(3) <= c && c < q14(5) && within(q56(13), q56(19))) {
      value = 7;
    }
  } else if (d < q14(1)) {
    if (c < 0) {
    } else if (c < f / 7) {
      if (within(q56(1), f / 8)) value = 14 - k;
    } else if (c < q14(4) && within(q56(9), q56(15))) {
      value = 5;
    }
  } else if (d < q14(3)) {
    if (c < q14(1)) {
    } else if (c < q14(3)) {
      if (within(q56(5), q56(11))) value = 1;
    } else if (c < q14(5) && within(q56(13), q56(19))) {
      value = 18 - k;
    }
  } else if (d < q14(5)) {
    if (c < f / 7) {
    } else if (c < q14(4)) {
      if (within(q56(9), q56(15))) value = 12 - k;
    } else if (c >= q14(6)) {
      if (c < q14(8) && within(q56(25), q56(31))) value = 10 - k;
    } else if (within(q56(17), q56(23))) {
      value = 4;
    }
  } else if (f / 2 <= d && d < q14(9) && q14(4) <= c && c < q14(6) && within(q56(17), q56(23))) {
    value = 0;
  }
  if (value < 0) return false;
  out.value = static_cast<std::uint32_t>(value);
  out.begin = w.elements[0].begin;
  out.end = w.elements[4].end;
  out.moduleWidth = static_cast<std::uint32_t>((out.end - out.begin) / 15);
  out.flag = 0;
  return true;
}

bool ReferenceFinder(const RSSFinderPartialScanData& w, BarSymbol& out, bool& reversed) {
  std::int64_t e[5], sum = 0;
  for (int k = 0; k < 5; ++k) sum += e[k] = w.elements[k].weight;
  const std::int64_t u = sum / 15;
  if (16 * std::min({e[0], e[2], e[4]}) < u || 16 * std::min(e[1], e[3]) < u) return false;
  for (bool backwards : {false, true}) {
    if (ReferenceFinderPart(w, backwards, out)) {
      reversed = backwards;
      return true;
    }
  }
  return false;
}

int ExpectSame(const RSSFinderPartialScanData& w, const std::string& where) {
  BarSymbol fast{}, plain{};
  bool fastReversed = false, plainReversed = false;
  const bool a = w.CalcFinderBarSymbol(fast, fastReversed), b = ReferenceFinder(w, plain, plainReversed);
  EXPECT_EQ(a, b) << where;
  if (!a || !b) return 0;
  EXPECT_TRUE(fastReversed == plainReversed && fast.value == plain.value && fast.begin == plain.begin &&
              fast.end == plain.end && fast.moduleWidth == plain.moduleWidth && fast.flag == plain.flag)
      << where;
  return 1;
}

int ExpectSameAlong(const std::vector<ScanElement>& line, const std::string& name) {
  int found = 0;
  for (std::size_t at = 1; at + 1 < line.size(); ++at) {
    RSSFinderPartialScanData w;
    if (!w.Set(linetest::At(line, at))) continue;
    int step = 0;
    do {
      found += ExpectSame(w, name + " at " + std::to_string(at) + " deletion " + std::to_string(step++));
    } while (w.DeleteNoise());
  }
  return found;
}

TEST(DataBarFinderDifferential, FinderMatchesTheReferenceOnCameraLines) {
  int found = 0, k = 0;
  const std::vector<int> symbols[] = {
      linetest::ZintRuns(BARCODE_DBAR_OMN, "0012345678905"),
      linetest::ZintRuns(BARCODE_DBAR_OMN, "0200123456789"),
      linetest::ZintRuns(BARCODE_DBAR_EXP, "[01]90012345678908", 0, GS1_MODE),
      linetest::ZintRuns(BARCODE_DBAR_EXP, "[01]98898765432106[3202]012345[15]991231", 0, GS1_MODE),
  };
  for (const std::vector<int>& runs : symbols) ASSERT_FALSE(runs.empty());
  for (const linetest::LineLook& look : linetest::CameraLooks()) {
    const std::vector<int>& runs = symbols[k % 4];
    found += ExpectSameAlong(linetest::MakeLine(runs, look), "look " + std::to_string(k++));
  }
  EXPECT_GT(found, 0);  // windows that hold a finder were compared
}

// The character's reference: the four group hypotheses split by module shares, the knock-out
// between them, the standard's value of each parity's widths and the checksum contribution.
namespace reference {

struct Group {
  unsigned odd, even, widestOdd, widestEven, t, gsum;
};

const Group kOutside[5] = {{12, 4, 8, 1, 1, 0},       {10, 6, 6, 3, 10, 161},  {8, 8, 4, 5, 34, 961},
                           {6, 10, 3, 6, 70, 2015},   {4, 12, 1, 8, 126, 2715}};
const Group kInside[4] = {{11, 4, 8, 1, 81, 1516}, {9, 6, 6, 3, 48, 1036}, {7, 8, 4, 5, 20, 336}, {5, 10, 2, 7, 4, 0}};
const Group kExpanded[5] = {{12, 5, 7, 2, 4, 0},      {10, 7, 5, 4, 20, 348},  {8, 9, 4, 5, 52, 1388},
                            {6, 11, 3, 6, 104, 2948}, {4, 13, 1, 8, 204, 3988}};

using module_share_reference::Distribute;
using module_share_reference::Record;
using module_share_reference::SortByIndex;
using module_share_reference::SortByWeight;
using Parity = std::array<Record, 4>;

std::int64_t Combinations(std::int64_t n, std::int64_t r) {
  if (r < 0 || n < r) return 0;
  std::int64_t v = 1;
  for (std::int64_t i = 1; i <= r; ++i) v = v * (n - r + i) / i;
  return v;
}

// The standard's value of one parity's widths: the widths that come before them in its enumeration
// of width sets with this total, none wider than widest and, where narrowRequired, with a one.
std::int64_t WidthsValue(const std::array<std::int64_t, 4>& widths, std::int64_t widest, bool narrowRequired) {
  const std::int64_t elements = 4;
  std::int64_t n = 0, value = 0;
  for (std::int64_t w : widths) n += w;
  bool narrowSeen = false;  // a one-module element before this one
  for (std::int64_t e = 0; e + 1 < elements; ++e) {
    const std::int64_t rest = elements - e - 1;  // elements after this one
    std::int64_t width = 1;
    for (; width < widths[static_cast<std::size_t>(e)]; ++width) {
      // Width sets that put `width` here (smaller than the actual width) and any widths after it.
      std::int64_t sets = Combinations(n - width - 1, rest - 1);
      // Without a one-module element so far and this one wider, the sets whose rest has none go.
      if (narrowRequired && !narrowSeen && width > 1 && n - width - rest >= rest) {
        sets -= Combinations(n - width - rest - 1, rest - 1);
      }
      if (rest > 1) {
        std::int64_t tooWide = 0;
        for (std::int64_t big = n - width - (rest - 1); big > widest; --big) {
          tooWide += Combinations(n - width - big - 1, rest - 2);
        }
        sets -= tooWide * rest;
      } else if (n - width > widest) {
        --sets;
      }
      value += sets;
    }
    if (width == 1) narrowSeen = true;
    n -= width;
  }
  return value;
}

struct Candidate {
  const Group* group = nullptr;
  Parity odd{}, even{};
};

bool NarrowOdd(int modules) { return modules != 16; }

bool Qualifies(const Candidate& c, int modules) {
  const Parity& r = NarrowOdd(modules) ? c.odd : c.even;
  return std::min({r[0].modules, r[1].modules, r[2].modules, r[3].modules}) == 1;
}

// The better of two hypotheses by the measured weights; false when neither can be told.
bool Select(int n, const Candidate& a, const Candidate& b, Candidate& out) {
  const bool qa = Qualifies(a, n), qb = Qualifies(b, n);
  if (!qa || !qb) {
    if (qa || qb) out = qa ? a : b;
    return qa || qb;
  }
  std::int64_t tot = 0, aoEq = 0, aoNe = 0, ooEq = 0, oaNe = 0, obNe = 0, noEq = 0, noNe = 0;
  std::int64_t beEq = 0, beNe = 0, eeEq = 0, eaNe = 0, ebNe = 0, neEq = 0, neNe = 0;
  for (std::size_t k = 0; k < 4; ++k) {
    const std::int64_t oddWeight = a.odd[k].weight, evenWeight = a.even[k].weight;
    tot += oddWeight + evenWeight;
    if (a.odd[k].modules == b.odd[k].modules) {
      aoEq += oddWeight;
      ooEq += a.odd[k].modules;
      ++noEq;
    } else {
      aoNe += oddWeight;
      oaNe += a.odd[k].modules;
      obNe += b.odd[k].modules;
      ++noNe;
    }
    if (a.even[k].modules == b.even[k].modules) {
      beEq += evenWeight;
      eeEq += a.even[k].modules;
      ++neEq;
    } else {
      beNe += evenWeight;
      eaNe += a.even[k].modules;
      ebNe += b.even[k].modules;
      ++neNe;
    }
  }
  if (neEq == 0 && noEq == 0) return false;
  if (neNe != noEq && neNe + noEq != 0) {
    const std::int64_t u = tot / n;
    const std::int64_t g =
        std::clamp(((aoEq - tot * ooEq / n) + (tot * eeEq / n - beEq)) / (neNe + noEq), -u, u);
    aoEq -= g * noEq;
    aoNe -= g * noNe;
    beEq += g * neEq;
    beNe += g * neNe;
  }
  const std::int64_t r = n * ((aoEq - aoNe) - (beEq - beNe));
  const std::int64_t da = std::llabs(r - tot * ((ooEq - oaNe) - (eeEq - eaNe)));
  const std::int64_t db = std::llabs(r - tot * ((ooEq - obNe) - (eeEq - ebNe)));
  out = da < db ? a : b;
  return true;
}

// How far a hypothesis lies from the measured weights (the decoder's fallback when the knock-out
// settles on a hypothesis its tests refuse).
std::int64_t Distance(int n, const Candidate& c) {
  std::int64_t tot = 0, d = 0;
  for (std::size_t k = 0; k < 4; ++k) tot += c.odd[k].weight + c.even[k].weight;
  for (std::size_t k = 0; k < 4; ++k) {
    d += std::llabs(n * c.odd[k].weight - tot * c.odd[k].modules) + std::llabs(n * c.even[k].weight - tot * c.even[k].modules);
  }
  return d;
}

bool Character(const RSSPartialScanData& w, int modules, unsigned weightRow, unsigned pairedRow, bool farSide,
               unsigned regionIndex, BarSymbolForRSS& first, BarSymbolForRSS& second) {
  if (w.count != 8 || regionIndex > 15) return false;
  Parity odd{}, even{};
  std::int64_t sOdd = 0, sEven = 0;
  for (int k = 0; k < 8; ++k) {
    const PartialScanElement& e = w.elements[farSide ? 7 - k : k];
    Record& r = (k % 2 == 0 ? odd : even)[static_cast<std::size_t>(k / 2)];
    r = Record{k, e.weight, e.Width(), 0};
    (k % 2 == 0 ? sOdd : sEven) += e.weight;
  }
  if (sOdd <= 0 || sEven <= 0) return false;
  SortByWeight(odd);
  SortByWeight(even);
  const Group* groups = nullptr;
  std::int64_t m = 79;
  if (modules == 16) {
    groups = sEven < sOdd ? kOutside : kOutside + 1;
  } else if (modules == 15) {
    groups = kInside;
  } else if (modules == 17) {
    groups = 8 * sEven < 9 * sOdd ? kExpanded : kExpanded + 1;
    m = 211;
  } else {
    return false;
  }
  std::array<Candidate, 4> c;
  for (std::size_t i = 0; i < 4; ++i) {
    c[i] = Candidate{&groups[i], odd, even};
    Distribute(c[i].odd, groups[i].odd, 1, groups[i].widestOdd);
    Distribute(c[i].even, groups[i].even, 1, groups[i].widestEven);
  }
  auto acceptable = [&](const Candidate& x) {
    return Qualifies(x, modules) && 8 * odd[0].weight * x.group->odd >= sOdd &&
           8 * even[0].weight * x.group->even >= sEven;
  };
  Candidate left, right, chosen;
  if (!(Select(modules, c[0], c[1], left) && Select(modules, c[2], c[3], right) &&
        Select(modules, left, right, chosen) && acceptable(chosen))) {
    const Candidate* nearest = nullptr;
    for (const Candidate& x : c) {
      if (acceptable(x) && (nearest == nullptr || Distance(modules, x) < Distance(modules, *nearest))) nearest = &x;
    }
    if (nearest == nullptr) return false;
    chosen = *nearest;
  }
  const Group& g = *chosen.group;
  SortByIndex(chosen.odd);
  SortByIndex(chosen.even);
  std::array<std::int64_t, 4> oddModules{}, evenModules{};
  for (std::size_t k = 0; k < 4; ++k) oddModules[k] = chosen.odd[k].modules, evenModules[k] = chosen.even[k].modules;
  const std::int64_t vOdd = WidthsValue(oddModules, g.widestOdd, NarrowOdd(modules));
  const std::int64_t vEven = WidthsValue(evenModules, g.widestEven, !NarrowOdd(modules));
  const std::int64_t value = modules == 15 ? g.gsum + g.t * vEven + vOdd : g.gsum + g.t * vOdd + vEven;
  auto contribution = [&](unsigned row) {
    const std::uint8_t* weights = modules == 17 ? DataBarExpandedWeights()[row % 24] : DataBarOmniWeights()[row & 3];
    std::int64_t sum = 0;
    for (std::size_t i = 0; i < 4; ++i) sum += weights[2 * i] * oddModules[i] + weights[2 * i + 1] * evenModules[i];
    return sum % m;
  };
  const std::uint32_t base = (static_cast<std::uint32_t>(regionIndex) << 28) | (farSide ? RSSValue::kFar : 0u);
  first.begin = second.begin = w.elements[0].begin;
  first.end = second.end = w.elements[7].end;
  first.value = base | static_cast<std::uint32_t>(value * m + contribution(weightRow));
  second.value = base | static_cast<std::uint32_t>(value * m + contribution(pairedRow));
  return true;
}

}  // namespace reference

TEST(DataBarFinderDifferential, FinderMatchesTheReferenceOnRandomWeights) {
  // Finder-like weights (1 to 8 modules of 16) with jitter, free ones with zeros and large values,
  // and some below zero (sums of either sign), so both sides of every test of the part are met.
  std::mt19937 rng(23);
  int found = 0;
  for (int trial = 0; trial < 200000; ++trial) {
    RSSFinderPartialScanData w;
    std::int32_t x = 0;
    for (int i = 0; i < 5; ++i) {
      std::int32_t weight;
      if (trial % 4 == 3) {
        weight = static_cast<std::int32_t>(rng() % 64) - 24;
      } else if (trial % 4 == 2) {
        weight = static_cast<std::int32_t>(rng() % 4 == 0 ? rng() % 4 : rng() % 100000);
      } else {
        weight = static_cast<std::int32_t>((1 + rng() % 8) * 16 + rng() % 9) - 4;
      }
      w.elements[i] = PartialScanElement{(trial + i) % 2 == 0, 0, x, x + 16, 1, weight};
      x += 16;
    }
    found += ExpectSame(w, "trial " + std::to_string(trial));
  }
  EXPECT_GT(found, 0);
}

TEST(DataBarFinderDifferential, CharacterMatchesTheReferenceOnRandomWeights) {
  // Character-like windows (1 to 8 modules an element, jittered), free weights with zeros, negative and
  // large ones, for each character kind, both sides, every check row and region indexes past the last.
  std::mt19937 rng(91);
  int read = 0;
  for (int trial = 0; trial < 120000; ++trial) {
    RSSPartialScanData w;
    const int unit = 6 + static_cast<int>(rng() % 40);
    std::int32_t x = 0;
    for (int i = 0; i < 8; ++i) {
      std::int32_t weight, width;
      if (trial % 5 == 4) {
        weight = static_cast<std::int32_t>(rng() % 200) - 60;
        width = static_cast<std::int32_t>(rng() % 30) - 5;
      } else if (trial % 5 == 3) {
        weight = static_cast<std::int32_t>(rng() % 4 == 0 ? rng() % 3 : rng() % 2000000000u);
        width = static_cast<std::int32_t>(rng() % 1000);
      } else {
        const int modules = 1 + static_cast<int>(rng() % (trial % 5 == 2 ? 3 : 8));
        weight = modules * unit + static_cast<int>(rng() % 7) - 3;
        width = modules * unit + static_cast<int>(rng() % 5) - 2;
      }
      w.elements[i] = PartialScanElement{i % 2 == 1, 0, x, x + width, 1 + width / 2, weight};
      x += width;
    }
    const int modules = 15 + trial % 3;
    const unsigned rows = modules == 17 ? 24 : 4;
    const unsigned row = rng() % rows, paired = rng() % rows, region = rng() % 18;
    const bool far = (trial / 3) % 2 == 1;
    BarSymbolForRSS fast[2] = {}, slow[2] = {};
    const bool a = w.CalcBarSymbol(modules, row, paired, far, region, fast[0], fast[1]);
    const bool b = reference::Character(w, modules, row, paired, far, region, slow[0], slow[1]);
    ASSERT_EQ(a, b) << "trial " << trial;
    if (!a) continue;
    ++read;
    for (int k = 0; k < 2; ++k) {
      ASSERT_TRUE(fast[k].value == slow[k].value && fast[k].begin == slow[k].begin && fast[k].end == slow[k].end)
          << "trial " << trial << " symbol " << k << ": " << fast[k].value << " against " << slow[k].value;
    }
  }
  EXPECT_GT(read, 30000);
}

}  // namespace
}  // namespace databar_finder_differential_test
}  // namespace DEC2DZarn
