// The DataBar finder recognition against its straightforward form, which enters the part for both
// reading directions whenever the weight test passes: on every window of camera lines of DataBar
// and DataBar Expanded symbols, on the windows their noise deletions leave, and on random weights
// around the part's first test, both must agree on the result, the direction and the symbol.
// The data character against its straightforward form (below) on random windows of each kind.
#include <gtest/gtest.h>
#include <zint.h>

#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "line_kit.h"
#include "linear/databar.h"
#include "linear/databar_values.h"
#include "linear/module_width.h"

namespace DEC2DZarn {
namespace {

bool PlainFinder(const RSSFinderPartialScanData& w, BarSymbol& out, bool& reversed) {
  std::int64_t e[5], sum = 0;
  for (int k = 0; k < 5; ++k) sum += e[k] = w.elements[k].weight;
  const std::int64_t u = sum / 15;
  auto min3 = [](std::int64_t a, std::int64_t b, std::int64_t c) { return a < b ? (a < c ? a : c) : (b < c ? b : c); };
  if (16 * min3(e[0], e[2], e[4]) < u || 16 * (e[1] < e[3] ? e[1] : e[3]) < u) return false;
  if (w.CalcFinderBarSymbolPart(false, out)) {
    reversed = false;
    return true;
  }
  if (w.CalcFinderBarSymbolPart(true, out)) {
    reversed = true;
    return true;
  }
  return false;
}

int ExpectSame(const RSSFinderPartialScanData& w, const std::string& where) {
  BarSymbol fast{}, plain{};
  bool fastReversed = false, plainReversed = false;
  const bool a = w.CalcFinderBarSymbol(fast, fastReversed), b = PlainFinder(w, plain, plainReversed);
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

TEST(DataBarFinderDifferential, FinderMatchesThePlainFormOnCameraLines) {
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

// The character's straightforward form: every group's split by the general distribution, the value
// by the combinatorial walk, reading order by sorting.
namespace plain {

struct Group {
  unsigned odd, even, widestOdd, widestEven, t, gsum;
};

const Group kOutside[5] = {{12, 4, 8, 1, 1, 0},       {10, 6, 6, 3, 10, 161},  {8, 8, 4, 5, 34, 961},
                           {6, 10, 3, 6, 70, 2015},   {4, 12, 1, 8, 126, 2715}};
const Group kInside[4] = {{11, 4, 8, 1, 81, 1516}, {9, 6, 6, 3, 48, 1036}, {7, 8, 4, 5, 20, 336}, {5, 10, 2, 7, 4, 0}};
const Group kExpanded[5] = {{12, 5, 7, 2, 4, 0},      {10, 7, 5, 4, 20, 348},  {8, 9, 4, 5, 52, 1388},
                            {6, 11, 3, 6, 104, 2948}, {4, 13, 1, 8, 204, 3988}};

struct Candidate {
  const Group* group = nullptr;
  MagnitudeAndIndex odd[4];
  MagnitudeAndIndex even[4];
};

// The narrow-element rule holds for the even elements of an outside character and the odd ones of an
// inside or expanded character: a valid character has a one-module element there.
bool NarrowOdd(int modules) { return modules != 16; }

bool Qualifies(const Candidate& c, int modules) {
  const MagnitudeAndIndex* r = NarrowOdd(modules) ? c.odd : c.even;
  unsigned least = 99;
  for (int k = 0; k < 4; ++k) least = r[k].moduleCount < least ? r[k].moduleCount : least;
  return least == 1;
}

std::int64_t Abs64(std::int64_t v) { return v < 0 ? -v : v; }

// How far a hypothesis lies from the measured weights, summed over the eight elements.
std::int64_t Distance(int n, const Candidate& c) {
  std::int64_t tot = 0, d = 0;
  for (int k = 0; k < 4; ++k) tot += static_cast<std::int64_t>(c.odd[k].magnitude) + c.even[k].magnitude;
  for (int k = 0; k < 4; ++k) {
    d += Abs64(n * static_cast<std::int64_t>(c.odd[k].magnitude) - tot * c.odd[k].moduleCount);
    d += Abs64(n * static_cast<std::int64_t>(c.even[k].magnitude) - tot * c.even[k].moduleCount);
  }
  return d;
}

// The better of two group hypotheses by the measured weights; false when neither can be told.
bool SelectCharacterCandidate(int n, const Candidate& a, const Candidate& b, Candidate& out) {
  const bool qa = Qualifies(a, n), qb = Qualifies(b, n);
  if (!qa && !qb) return false;
  if (qa != qb) {
    out = qa ? a : b;
    return true;
  }
  std::int64_t tot = 0;
  std::int64_t aoEq = 0, aoNe = 0, ooEq = 0, oaNe = 0, obNe = 0, noEq = 0, noNe = 0;
  std::int64_t beEq = 0, beNe = 0, eeEq = 0, eaNe = 0, ebNe = 0, neEq = 0, neNe = 0;
  for (int k = 0; k < 4; ++k) {
    const std::int64_t A = a.odd[k].magnitude, B = a.even[k].magnitude;
    tot += A + B;
    if (a.odd[k].moduleCount == b.odd[k].moduleCount) {
      aoEq += A, ooEq += a.odd[k].moduleCount, ++noEq;
    } else {
      aoNe += A, oaNe += a.odd[k].moduleCount, obNe += b.odd[k].moduleCount, ++noNe;
    }
    if (a.even[k].moduleCount == b.even[k].moduleCount) {
      beEq += B, eeEq += a.even[k].moduleCount, ++neEq;
    } else {
      beNe += B, eaNe += a.even[k].moduleCount, ebNe += b.even[k].moduleCount, ++neNe;
    }
  }
  if (neEq == 0 && noEq == 0) return false;
  if (neNe != noEq && neNe + noEq != 0) {
    const std::int64_t u = tot / n;
    std::int64_t g = ((aoEq - tot * ooEq / n) + (tot * eeEq / n - beEq)) / (neNe + noEq);
    if (g > u) g = u;
    if (g < -u) g = -u;
    aoEq -= g * noEq, aoNe -= g * noNe, beEq += g * neEq, beNe += g * neNe;
  }
  const std::int64_t r = n * ((aoEq - aoNe) - (beEq - beNe));
  const std::int64_t da = Abs64(r - tot * ((ooEq - oaNe) - (eeEq - eaNe)));
  const std::int64_t db = Abs64(r - tot * ((ooEq - obNe) - (eeEq - ebNe)));
  out = da < db ? a : b;
  return true;
}


bool PlainCharacter(const RSSPartialScanData& w, int modules, unsigned weightRow, unsigned pairedRow, bool farSide,
                    unsigned regionIndex, BarSymbolForRSS& first, BarSymbolForRSS& second) {
  const int count = w.count;
  const PartialScanElement* const elements = w.elements;
  if (count != 8 || regionIndex > 15) return false;
  MagnitudeAndIndex odd[4], even[4];
  std::int64_t sOdd = 0, sEven = 0;
  for (int k = 0; k < 8; ++k) {
    const PartialScanElement& e = elements[farSide ? 7 - k : k];
    const MagnitudeAndIndex r{k, 0, e.weight, e.Width(), e.length};
    if (k % 2 == 0) {
      odd[k / 2] = r, sOdd += e.weight;
    } else {
      even[k / 2] = r, sEven += e.weight;
    }
  }
  if (sOdd <= 0 || sEven <= 0) return false;
  MagnitudeAndIndex::SortByMagnitudeOf<4>(odd);
  MagnitudeAndIndex::SortByMagnitudeOf<4>(even);

  const Group* groups;
  unsigned m;
  if (modules == 16) {
    groups = sEven < sOdd ? kOutside : kOutside + 1;
    m = 79;
  } else if (modules == 15) {
    groups = kInside;
    m = 79;
  } else if (modules == 17) {
    groups = 8 * sEven < 9 * sOdd ? kExpanded : kExpanded + 1;
    m = 211;
  } else {
    return false;
  }
  Candidate c[4];
  for (int i = 0; i < 4; ++i) {
    c[i].group = &groups[i];
    for (int k = 0; k < 4; ++k) c[i].odd[k] = odd[k], c[i].even[k] = even[k];
    MagnitudeAndIndex::CalcUnitWidthOf<4>(c[i].odd, groups[i].odd, 1, groups[i].widestOdd, 0);
    MagnitudeAndIndex::CalcUnitWidthOf<4>(c[i].even, groups[i].even, 1, groups[i].widestEven, 0);
  }
  auto acceptable = [&](const Candidate& x) {
    return Qualifies(x, modules) && 8 * static_cast<std::int64_t>(odd[0].magnitude) * x.group->odd >= sOdd &&
           8 * static_cast<std::int64_t>(even[0].magnitude) * x.group->even >= sEven;
  };
  Candidate w1, w2, chosen;
  const bool knockedOut = SelectCharacterCandidate(modules, c[0], c[1], w1) &&
                          SelectCharacterCandidate(modules, c[2], c[3], w2) &&
                          SelectCharacterCandidate(modules, w1, w2, chosen);
  if (!knockedOut || !acceptable(chosen)) {
    // The knock-out can settle on a group whose split the tests then refuse, though a valid
    // character lies among the four: take the acceptable hypothesis nearest the measured weights.
    const Candidate* nearest = nullptr;
    for (const Candidate& x : c) {
      if (acceptable(x) && (nearest == nullptr || Distance(modules, x) < Distance(modules, *nearest))) nearest = &x;
    }
    if (nearest == nullptr) return false;
    chosen = *nearest;
  }
  const Group& g = *chosen.group;
  // Back into reading order.
  VirtualArray<MagnitudeAndIndex> co{chosen.odd, 4}, ce{chosen.even, 4};
  MagnitudeAndIndex::SortByIndex(co);
  MagnitudeAndIndex::SortByIndex(ce);
  unsigned oddModules[4], evenModules[4];
  for (int k = 0; k < 4; ++k) oddModules[k] = chosen.odd[k].moduleCount, evenModules[k] = chosen.even[k].moduleCount;
  const auto oddStack = StackInterface<unsigned>{oddModules, oddModules + 3, oddModules + 3};
  const auto evenStack = StackInterface<unsigned>{evenModules, evenModules + 3, evenModules + 3};
  unsigned vOdd = 0, vEven = 0;
  RSSCalculation::CalcRSSValue(oddStack, g.widestOdd, NarrowOdd(modules), vOdd);
  RSSCalculation::CalcRSSValue(evenStack, g.widestEven, !NarrowOdd(modules), vEven);
  const unsigned value = modules == 15 ? g.gsum + g.t * vEven + vOdd : g.gsum + g.t * vOdd + vEven;

  auto contribution = [&](unsigned row) -> unsigned {
    unsigned sum = 0;
    for (int i = 0; i < 4; ++i) {
      const std::uint8_t* w = modules == 17 ? DataBarExpandedWeights()[row % 24] : DataBarOmniWeights()[row & 3];
      sum += w[2 * i] * oddModules[i] + w[2 * i + 1] * evenModules[i];
    }
    return sum % m;
  };
  const std::uint32_t base = (static_cast<std::uint32_t>(regionIndex) << 28) | (farSide ? RSSValue::kFar : 0u);
  const PartialScanElement& a = elements[0];
  const PartialScanElement& z = elements[7];
  first.begin = second.begin = a.begin;
  first.end = second.end = z.end;
  first.value = base | (value * m + contribution(weightRow));
  second.value = base | (value * m + contribution(pairedRow));
  return true;
}

}  // namespace plain

TEST(DataBarFinderDifferential, FinderMatchesThePlainFormOnRandomWeights) {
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

TEST(DataBarFinderDifferential, CharacterMatchesThePlainFormOnRandomWeights) {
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
    const bool b = plain::PlainCharacter(w, modules, row, paired, far, region, slow[0], slow[1]);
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
}  // namespace DEC2DZarn
