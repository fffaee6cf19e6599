#include "linear/databar.h"

#include <algorithm>
#include <climits>
#include <cstdint>
#include <initializer_list>

#include "linear/databar_window.h"

namespace DEC2DZarn {

// Each weight is 3^(8 x row + element) mod 79; a test rebuilds them that way.
const std::uint8_t (&DataBarOmniWeights())[4][8] {
  static const std::uint8_t table[4][8] = {
      {1, 3, 9, 27, 2, 6, 18, 54},
      {4, 12, 36, 29, 8, 24, 72, 58},
      {16, 48, 65, 37, 32, 17, 51, 74},
      {64, 34, 23, 69, 49, 68, 46, 59},
  };
  return table;
}

// Row 2 x finder + side (A1 = 0 ... F2 = 11; side 0 left of the finder); row 0, the check
// character's, is not weighted. Row r >= 1 holds 3^(8(r - 1) + element) mod 211.
const std::uint8_t (&DataBarExpandedWeights())[24][8] {
  static const std::uint8_t table[24][8] = {
      {0, 0, 0, 0, 0, 0, 0, 0},
      {1, 3, 9, 27, 81, 32, 96, 77},
      {20, 60, 180, 118, 143, 7, 21, 63},
      {189, 145, 13, 39, 117, 140, 209, 205},
      {193, 157, 49, 147, 19, 57, 171, 91},
      {62, 186, 136, 197, 169, 85, 44, 132},
      {185, 133, 188, 142, 4, 12, 36, 108},
      {113, 128, 173, 97, 80, 29, 87, 50},
      {150, 28, 84, 41, 123, 158, 52, 156},
      {46, 138, 203, 187, 139, 206, 196, 166},
      {76, 17, 51, 153, 37, 111, 122, 155},
      {43, 129, 176, 106, 107, 110, 119, 146},
      {16, 48, 144, 10, 30, 90, 59, 177},
      {109, 116, 137, 200, 178, 112, 125, 164},
      {70, 210, 208, 202, 184, 130, 179, 115},
      {134, 191, 151, 31, 93, 68, 204, 190},
      {148, 22, 66, 198, 172, 94, 71, 2},
      {6, 18, 54, 162, 64, 192, 154, 40},
      {120, 149, 25, 75, 14, 42, 126, 167},
      {79, 26, 78, 23, 69, 207, 199, 175},
      {103, 98, 83, 38, 114, 131, 182, 124},
      {161, 61, 183, 127, 170, 88, 53, 159},
      {55, 165, 73, 8, 24, 72, 5, 15},
      {45, 135, 194, 160, 58, 174, 100, 89},
  };
  return table;
}

// The finders of 2 to 11 pairs in symbol order (A1 = 0 ... F2 = 11), padded with 12.
const std::uint8_t (&DataBarExpandedSequences())[10][11] {
  static const std::uint8_t table[10][11] = {
      {0, 1, 12, 12, 12, 12, 12, 12, 12, 12, 12},
      {0, 3, 2, 12, 12, 12, 12, 12, 12, 12, 12},
      {0, 5, 2, 7, 12, 12, 12, 12, 12, 12, 12},
      {0, 9, 2, 7, 4, 12, 12, 12, 12, 12, 12},
      {0, 9, 2, 7, 6, 11, 12, 12, 12, 12, 12},
      {0, 9, 2, 7, 8, 11, 10, 12, 12, 12, 12},
      {0, 1, 2, 3, 4, 5, 6, 7, 12, 12, 12},
      {0, 1, 2, 3, 4, 5, 6, 9, 8, 12, 12},
      {0, 1, 2, 3, 4, 5, 6, 9, 10, 11, 12},
      {0, 1, 2, 3, 4, 7, 6, 9, 8, 11, 10},
  };
  return table;
}

// ---------------------------------------------------------------------------------------------
// Finder patterns

bool RSSFinderPartialScanData::CalcFinderBarSymbol(BarSymbol& out, bool& reversed) const {
  // Named values rather than an array: run at every window of every candidate, an array here is
  // packed into vector registers through the stack.
  const std::int64_t e0 = elements[0].weight, e1 = elements[1].weight, e2 = elements[2].weight;
  const std::int64_t e3 = elements[3].weight, e4 = elements[4].weight;
  // Each element at least a sixteenth of a fifteenth of the sum (truncated), in products: for an
  // integer x, x < sum / 15 truncated when 15 x + 15 <= sum for sum >= 0, when 15 x + 1 <= sum below.
  const std::int64_t sum = e0 + e1 + e2 + e3 + e4, slack = sum >= 0 ? 15 : 1;
  const std::int64_t leastOdd = e0 < e2 ? (e0 < e4 ? e0 : e4) : (e2 < e4 ? e2 : e4);
  if (240 * leastOdd + slack <= sum || 240 * (e1 < e3 ? e1 : e3) + slack <= sum) return false;
  // A reading needs its last two elements within 5/28 of its first four (the part's own first
  // test, 5 f / 28 >= x, as a product for f > 0); most windows fail it both ways, so the part is
  // entered only where it can match.
  const std::int64_t middle = e1 + e2 + e3, forward = e0 + middle, backward = e4 + middle;
  if (forward > 0 && 5 * forward >= 28 * (e3 + e4) && CalcFinderBarSymbolPart(false, out)) {
    reversed = false;
    return true;
  }
  if (backward > 0 && 5 * backward >= 28 * (e1 + e0) && CalcFinderBarSymbolPart(true, out)) {
    reversed = true;
    return true;
  }
  return false;
}

bool RSSFinderPartialScanData::CalcFinderBarSymbolPart(bool reversed, BarSymbol& out) const {
  std::int64_t w[5];
  for (int k = 0; k < 5; ++k) w[k] = elements[reversed ? 4 - k : k].weight;
  const std::int64_t f = w[0] + w[1] + w[2] + w[3];
  if (f <= 0 || 5 * f / 28 < w[3] + w[4]) return false;
  const std::int64_t d = w[0] + w[1] - w[2] - w[3];
  const std::int64_t c = w[1] + w[4] - w[0] - w[3];
  if (d < -(f / 2)) return false;
  const int k = elements[0].bright ? 1 : 0;
  // n/m of the finder's 14 modules, truncated.
  auto F = [f](std::int64_t n, std::int64_t m) { return n * f / m; };
  auto in = [c](std::int64_t lo, std::int64_t hi) { return lo <= c && c <= hi; };
  int value = -1;
  if (d < -F(5, 14)) {
    if (c < -F(3, 14)) {
    } else if (c < -F(1, 14)) {
      if (in(-F(11, 56), -F(5, 56))) value = 3;
    } else if (c < F(1, 14)) {
      if (in(-F(3, 56), F(3, 56))) value = 20 - k;
    } else if (c < F(3, 14) && in(F(5, 56), F(11, 56))) {
      value = 8;
    }
  } else if (d < -F(3, 14)) {
    if (c < -F(1, 7)) {
    } else if (c < 0) {
      if (in(-F(1, 8), -F(1, 56))) value = 16 - k;
    } else if (c < F(1, 7) && in(F(1, 56), F(1, 8))) {
      value = 6;
    }
  } else if (d < -F(1, 14)) {
    if (c < -F(1, 14)) {
    } else if (c < F(1, 14)) {
      if (in(-F(3, 56), F(3, 56))) value = 2;
    } else if (F(3, 14) <= c && c < F(5, 14) && in(F(13, 56), F(19, 56))) {
      value = 7;
    }
  } else if (d < F(1, 14)) {
    if (c < 0) {
    } else if (c < F(1, 7)) {
      if (in(F(1, 56), F(1, 8))) value = 14 - k;
    } else if (c < F(4, 14) && in(F(9, 56), F(15, 56))) {
      value = 5;
    }
  } else if (d < F(3, 14)) {
    if (c < F(1, 14)) {
    } else if (c < F(3, 14)) {
      if (in(F(5, 56), F(11, 56))) value = 1;
    } else if (c < F(5, 14) && in(F(13, 56), F(19, 56))) {
      value = 18 - k;
    }
  } else if (d < F(5, 14)) {
    if (c < F(1, 7)) {
    } else if (c < F(4, 14)) {
      if (in(F(9, 56), F(15, 56))) value = 12 - k;
    } else if (c >= F(6, 14)) {
      if (c < F(8, 14) && in(F(25, 56), F(31, 56))) value = 10 - k;
    } else if (in(F(17, 56), F(23, 56))) {
      value = 4;
    }
  } else if (F(1, 2) <= d && d < F(9, 14) && F(4, 14) <= c && c < F(6, 14) && in(F(17, 56), F(23, 56))) {
    value = 0;
  }
  if (value < 0) return false;
  out.value = static_cast<std::uint32_t>(value);
  out.begin = elements[0].begin;
  out.end = elements[4].end;
  out.moduleWidth = static_cast<std::uint32_t>((out.end - out.begin) / 15);
  out.contrast = contrast;
  out.flag = 0;
  return true;
}

// ---------------------------------------------------------------------------------------------
// Data characters

namespace {

struct Group {
  unsigned odd, even, widestOdd, widestEven, t, gsum;
};

constexpr Group kOutside[5] = {{12, 4, 8, 1, 1, 0},       {10, 6, 6, 3, 10, 161},  {8, 8, 4, 5, 34, 961},
                           {6, 10, 3, 6, 70, 2015},   {4, 12, 1, 8, 126, 2715}};
constexpr Group kInside[4] = {{11, 4, 8, 1, 81, 1516}, {9, 6, 6, 3, 48, 1036}, {7, 8, 4, 5, 20, 336}, {5, 10, 2, 7, 4, 0}};
constexpr Group kExpanded[5] = {{12, 5, 7, 2, 4, 0},      {10, 7, 5, 4, 20, 348},  {8, 9, 4, 5, 52, 1388},
                            {6, 11, 3, 6, 104, 2948}, {4, 13, 1, 8, 204, 3988}};

// Side values by table: the computation of RSSCalculation::CalcRSSValue for four widths, at compile time,
// over each group side's width total, widest width and narrow rule.
constexpr unsigned ConstSideValue(const unsigned (&widths)[4], int max, bool narrowRequired) {
  return RSSValueOf(widths, 4, max, narrowRequired);
}

// Kind 0 outside (16 modules), 1 inside (15), 2 expanded (17); the narrow rule as NarrowOdd says.
constexpr const Group* KindGroups(int kind) { return kind == 0 ? kOutside : kind == 1 ? kInside : kExpanded; }
constexpr int KindOf(int modules) { return modules == 16 ? 0 : modules == 15 ? 1 : 2; }

// Entry (w0 - 1) x 64 + (w1 - 1) x 8 + (w2 - 1); w3 is the rest of the total.
struct SideValueTables {
  std::uint16_t value[3][5][2][512];
  constexpr SideValueTables() : value() {
    for (int kind = 0; kind < 3; ++kind) {
      const int groups = kind == 1 ? 4 : 5;
      for (int g = 0; g < groups; ++g) {
        for (int side = 0; side < 2; ++side) {
          const Group& gr = KindGroups(kind)[g];
          const int total = static_cast<int>(side == 1 ? gr.odd : gr.even);
          const int max = static_cast<int>(side == 1 ? gr.widestOdd : gr.widestEven);
          const bool narrow = (side == 1) == (kind != 0);
          for (int i = 0; i < 512; ++i) {
            const unsigned w[4] = {static_cast<unsigned>(i / 64 + 1), static_cast<unsigned>(i / 8 % 8 + 1),
                                   static_cast<unsigned>(i % 8 + 1), 0u};
            const int rest = total - static_cast<int>(w[0] + w[1] + w[2]);
            if (rest < 1 || rest > 8) continue;
            const unsigned full[4] = {w[0], w[1], w[2], static_cast<unsigned>(rest)};
            value[kind][g][side][i] = static_cast<std::uint16_t>(ConstSideValue(full, max, narrow));
          }
        }
      }
    }
  }
};

constexpr SideValueTables kSideValues;

// A side's sums as the split needs them: magnitudes above zero, raw widths, and whether a width is negative.
struct SideSums {
  std::int64_t s = 0, r = 0;
  std::int32_t widthSigns = 0;
};

SideSums SumsOf(const MagnitudeAndIndex (&records)[4]) {
  SideSums x;
  for (int k = 0; k < 4; ++k) {
    x.s += records[k].magnitude > 0 ? records[k].magnitude : 0;
    x.r += records[k].rawWidth;
    x.widthSigns |= records[k].rawWidth;
  }
  return x;
}

template <typename U>
std::int64_t RawShare(const MagnitudeAndIndex& rec, std::int64_t t, std::int64_t r) {
  if (r == 0) return 0;
  return static_cast<std::int64_t>((static_cast<U>(t) * static_cast<U>(rec.rawWidth) + static_cast<U>(r) / 2) /
                                   static_cast<U>(r));
}

// The split with one module at least: a share by magnitude below 17 twelfths rounds to at most one module,
// which the minimum already gives, so only the shares at or above it need their quotient (then by raw width).
// With no width below zero and (s + r)(12 total + 1) below 2^32 the general split's divisions are 32-bit.
template <typename U>
void SplitIn(MagnitudeAndIndex (&rec)[4], unsigned total, unsigned maxModules, std::int64_t s, std::int64_t r) {
  std::int64_t t = total;
  for (int i = 0; i < 3; ++i) {
    const std::int64_t k = 4 - i;
    const std::int64_t average = static_cast<std::int64_t>(static_cast<U>(t) / static_cast<U>(k));
    std::int64_t c = 1;
    const std::int64_t m = rec[i].magnitude;
    if (average <= c) {
      c = average;
    } else {
      const std::int64_t rest = t - static_cast<std::int64_t>(maxModules) * (k - 1);
      if (rest > c) c = rest;
      if (s != 0 && (m < 0 || 12 * m * t >= 17 * s)) {
        const std::int64_t v = RawShare<U>(rec[i], t, r);
        if (v > c) c = v;
      }
      if (c > average) c = average;
    }
    rec[i].moduleCount = static_cast<std::uint32_t>(c);
    t -= c;
    s -= m > 0 ? m : 0;
    r -= rec[i].rawWidth;
  }
  rec[3].moduleCount = static_cast<std::uint32_t>(t);
}

void Split(MagnitudeAndIndex (&records)[4], unsigned total, unsigned maxModules, const SideSums& x) {
  const std::uint64_t sum = static_cast<std::uint64_t>(x.s) + static_cast<std::uint64_t>(x.r);
  if (x.widthSigns >= 0 && sum <= UINT32_MAX && sum * (12ull * total + 1) <= UINT32_MAX) {
    SplitIn<std::uint32_t>(records, total, maxModules, x.s, x.r);
  } else {
    SplitIn<std::int64_t>(records, total, maxModules, x.s, x.r);
  }
}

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
bool SelectCharacterCandidate(int n, const Candidate& a, const Candidate& b, const Candidate*& out) {
  const bool qa = Qualifies(a, n), qb = Qualifies(b, n);
  if (!qa && !qb) return false;
  if (qa != qb) {
    out = qa ? &a : &b;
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
  out = da < db ? &a : &b;
  return true;
}

}  // namespace

void DataBarSplitSide(MagnitudeAndIndex (&records)[4], unsigned total, unsigned maxModules) {
  Split(records, total, maxModules, SumsOf(records));
}

namespace {

[[gnu::always_inline]] inline unsigned SideValue(int modules, unsigned group, bool odd, const unsigned (&widths)[4]) {
  const int kind = KindOf(modules);
  const Group& g = KindGroups(kind)[group];
  const unsigned total = odd ? g.odd : g.even;
  const unsigned w0 = widths[0] - 1, w1 = widths[1] - 1, w2 = widths[2] - 1, w3 = widths[3] - 1;
  if ((w0 | w1 | w2 | w3) < 8 && widths[0] + widths[1] + widths[2] + widths[3] == total) {
    return kSideValues.value[kind][group][odd ? 1 : 0][w0 * 64 + w1 * 8 + w2];
  }
  unsigned copy[4] = {widths[0], widths[1], widths[2], widths[3]};
  const auto stack = StackInterface<unsigned>{copy, copy + 3, copy + 3};
  unsigned v = 0;
  RSSCalculation::CalcRSSValue(stack, odd ? g.widestOdd : g.widestEven, odd == NarrowOdd(modules), v);
  return v;
}

}  // namespace

unsigned DataBarSideValue(int modules, unsigned group, bool odd, const unsigned (&widths)[4]) {
  return SideValue(modules, group, odd, widths);
}

bool RSSPartialScanData::SetFromRSSFinderPartialScanData(const RSSFinderPartialScanData& finder) {
  const std::int64_t w = finder.elements[finder.count - 1].end - finder.elements[0].begin;
  if (w <= 0) return false;
  return SetNextRunLengthData(finder, static_cast<unsigned>(5 * w / 6), static_cast<unsigned>(6 * w / 5));
}

bool RSSPartialScanData::ReverceSetFromRSSFinderPartialScanData(const RSSFinderPartialScanData& finder) {
  const std::int64_t w = finder.elements[finder.count - 1].end - finder.elements[0].begin;
  if (w <= 0) return false;
  return ReverceSetNextRunLengthData(finder, static_cast<unsigned>(5 * w / 6), static_cast<unsigned>(6 * w / 5));
}

bool RSSPartialScanData::CalcBarSymbol(int modules, unsigned weightRow, unsigned pairedRow, bool farSide,
                                       unsigned regionIndex, BarSymbolForRSS& first, BarSymbolForRSS& second) const {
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
  const SideSums oddSums = SumsOf(odd), evenSums = SumsOf(even);
  for (int i = 0; i < 4; ++i) {
    c[i].group = &groups[i];
    for (int k = 0; k < 4; ++k) c[i].odd[k] = odd[k], c[i].even[k] = even[k];
    Split(c[i].odd, groups[i].odd, groups[i].widestOdd, oddSums);
    Split(c[i].even, groups[i].even, groups[i].widestEven, evenSums);
  }
  auto acceptable = [&](const Candidate& x) {
    return Qualifies(x, modules) && 8 * static_cast<std::int64_t>(odd[0].magnitude) * x.group->odd >= sOdd &&
           8 * static_cast<std::int64_t>(even[0].magnitude) * x.group->even >= sEven;
  };
  const Candidate *w1 = nullptr, *w2 = nullptr, *chosen = nullptr;
  const bool knockedOut = SelectCharacterCandidate(modules, c[0], c[1], w1) &&
                          SelectCharacterCandidate(modules, c[2], c[3], w2) &&
                          SelectCharacterCandidate(modules, *w1, *w2, chosen);
  if (!knockedOut || !acceptable(*chosen)) {
    // The knock-out can settle on a group whose split the tests then refuse, though a valid
    // character lies among the four: take the acceptable hypothesis nearest the measured weights.
    const Candidate* nearest = nullptr;
    for (const Candidate& x : c) {
      if (acceptable(x) && (nearest == nullptr || Distance(modules, x) < Distance(modules, *nearest))) nearest = &x;
    }
    if (nearest == nullptr) return false;
    chosen = nearest;
  }
  const Group& g = *chosen->group;
  // Back into reading order: odd records hold the line's places 0, 2, 4, 6, even ones 1, 3, 5, 7.
  unsigned oddModules[4], evenModules[4];
  for (int k = 0; k < 4; ++k) {
    oddModules[chosen->odd[k].index / 2] = chosen->odd[k].moduleCount;
    evenModules[chosen->even[k].index / 2] = chosen->even[k].moduleCount;
  }
  const unsigned groupIndex = static_cast<unsigned>(chosen->group - KindGroups(KindOf(modules)));
  const unsigned vOdd = SideValue(modules, groupIndex, true, oddModules);
  const unsigned vEven = SideValue(modules, groupIndex, false, evenModules);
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

// ---------------------------------------------------------------------------------------------
// Tallies

bool RSSRegionCollector::Push(const Region& r, unsigned& index) {
  for (unsigned i = 0; i < count_; ++i) {
    if (regions_[i] == r) {
      index = i;
      return true;
    }
  }
  // A seventeenth region is not stored: its line's characters are dropped, never overwritten.
  if (count_ == kCapacity) return false;
  regions_[count_] = r;
  index = count_++;
  return true;
}

void RSSPairCandidateMap::Half::AddCandidate(const BarSymbolForRSS& c) {
  if (recordCount < kCapacity) records[recordCount++] = Record{c.value, c.segment};
  for (unsigned i = 0; i < tallies; ++i) {
    if (tally[i].value == c.value) {
      ++tally[i].count;
      return;
    }
  }
  if (tallies < kCapacity) tally[tallies++] = Tally{c.value, 1};
}

bool RSSPairCandidateMap::Half::Prevails(std::uint32_t value) const {
  const std::uint32_t low = RSSValue::Low(value);
  std::uint64_t same = 0, other = 0;
  for (unsigned i = 0; i < tallies; ++i) (RSSValue::Low(tally[i].value) == low ? same : other) += tally[i].count;
  return same >= other;
}

void RSSPairCandidateMap::Half::Sort() {
  // Stable by count, largest first: equal counts keep the order in which they were first seen.
  for (unsigned i = 1; i < tallies; ++i) {
    const Tally x = tally[i];
    unsigned j = i;
    while (j > 0 && tally[j - 1].count < x.count) {
      tally[j] = tally[j - 1];
      --j;
    }
    tally[j] = x;
  }
}

namespace {

// Entry i to the front, the ones before it one place on.
void ToFront(RSSPairCandidateMap::Half& h, unsigned i) {
  const RSSPairCandidateMap::Tally x = h.tally[i];
  for (; i > 0; --i) h.tally[i] = h.tally[i - 1];
  h.tally[0] = x;
}

}  // namespace

void RSSPairCandidateMap::Sort() {
  Half& a = half[0];
  Half& b = half[1];
  a.Sort();
  b.Sort();
  if (a.tallies == 0 || b.tallies == 0) return;
  if (RSSValue::Region(a.tally[0].value) == RSSValue::Region(b.tally[0].value)) return;
  // Ties keep the order in which the values were first seen, which is the order the rows were
  // scanned in and so turns with the symbol: a character misread on another row then wins over the
  // true one at some turns and not at others. The two characters of a pair lie on the same lines, so
  // of the tied values, one seen in the same scan region as the other half's goes first.
  for (unsigned i = 0; i < a.tallies && a.tally[i].count == a.tally[0].count; ++i) {
    for (unsigned j = 0; j < b.tallies && b.tally[j].count == b.tally[0].count; ++j) {
      if (RSSValue::Region(a.tally[i].value) != RSSValue::Region(b.tally[j].value)) continue;
      ToFront(a, i);
      ToFront(b, j);
      return;
    }
  }
}

void RSSPairCandidateMap::Clear() {
  for (Half& h : half) h.tallies = h.recordCount = 0;
  tuning.Initialize(true);
}

// ---------------------------------------------------------------------------------------------
// The decoder

void RSSDecoder::Initialize() const {
  regions_.Clear();
  image_ = GrayImage{};
  for (auto& maps : omni_) {
    for (RSSPairCandidateMap& m : maps) m.Clear();
  }
  for (auto& maps : expanded_) {
    for (RSSPairCandidateMap& m : maps) m.Clear();
  }
}

namespace {

// A character spans 15 to 17 modules and its finder 15 beside it on the same line, so both have the
// same module within a little perspective and edge placement. A window that ran over merged narrow
// elements (heavy blur) spans two or three times that; one whose outer element was cut short (a line
// along the edge of a stacked row) spans a module or more less. Either reads as another character,
// and the same on every such line, often enough to pass the checksum: the span must be within an
// eighth of the finder's modules.
bool SpanFits(const RSSFinderPartialScanData& finder, const RSSPartialScanData& character, int modules) {
  const std::int64_t f = finder.elements[4].end - finder.elements[0].begin;
  const std::int64_t c = character.elements[7].end - character.elements[0].begin;
  if (f <= 0 || c <= 0) return false;
  const std::int64_t off = 15 * c - modules * f;
  return 8 * (off < 0 ? -off : off) <= modules * f;
}

}  // namespace

int RSSDecoder::ExecuteBinarization(const GrayImage& image, const Region& region, const PtrLineSegment& line,
                                    const ArrayIterator<const ScanElement>& elements) const {
  const bool omni = s_.read.Bool(), expanded = s_.readExpanded.Bool();
  if (!omni && !expanded) return 0;
  image_ = image;  // the block's frame, for the look between a stacked symbol's rows
  RSSFinderPartialScanData window;
  bool alternating;
  if (!SetStartWindow<5>(window, elements, alternating)) return 0;
  RSSFinderPartialScanData finder;
  BarSymbol symbol{};
  bool found = false, reversed = false;
  // The window slides to the line's end, merging noise as it goes; the last finder it meets counts.
  do {
    BarSymbol s{};
    bool r = false;
    if (window.CalcFinderBarSymbol(s, r)) {
      finder = window;
      symbol = s;
      reversed = r;
      found = true;
    }
  } while (DeleteStartWindowNoise<5>(window, alternating));
  if (!found || (symbol.value < 9 ? !omni : !expanded)) return 0;
  unsigned index = 0;
  if (!regions_.Push(region, index)) return 0;

  const int k = finder.elements[0].bright ? 1 : 0;
  const int p = detail_.polarity.Enum();
  const bool positive = p == kPositive || p == kBoth, negative = p == kNegative || p == kBoth;
  if (symbol.value >= 9) {
    const unsigned x = symbol.value;
    const bool rr = reversed != (x % 2 == 0);
    const unsigned partner = x % 2 == 0 ? x - 1 : x + 1;
    RSSPairCandidateMap& posMap = expanded_[0][x - 9];
    RSSPairCandidateMap& negMap = expanded_[1][partner - 9];
    for (int side = 0; side < 2; ++side) {
      const bool far = side == 1;
      // Before the finder the left character unless the pair reads backwards.
      const bool left = far == rr;
      RSSPartialScanData w;
      const bool set = far ? w.SetFromRSSFinderPartialScanData(finder) : w.ReverceSetFromRSSFinderPartialScanData(finder);
      if (!set || !SpanFits(finder, w, 17)) continue;
      const unsigned row = 2 * (x - 9) + (left ? 0 : 1);
      // The partner finder's row: 0 and 3, 1 and 2 swap within each group of four.
      const unsigned paired = (row & ~3u) | (3u - (row & 3u));
      BarSymbolForRSS pos{}, neg{};
      if (!w.CalcBarSymbol(17, row, paired, far, index, pos, neg)) continue;
      if (positive && pos.CalcLineSegment(image, rr, 17, line)) {
        posMap.half[left ? 0 : 1].AddCandidate(pos);
        posMap.tuning.Push(finder);
      }
      if (negative && neg.CalcLineSegment(image, !rr, 17, line)) {
        negMap.half[left ? 1 : 0].AddCandidate(neg);
        negMap.tuning.Push(finder);
      }
    }
    return 0;
  }
  const unsigned outsideRow = k == 1 ? 0 : 2, insideRow = k == 1 ? 1 : 3;
  RSSPairCandidateMap& posMap = omni_[k == 1 ? 0 : 1][symbol.value];
  RSSPairCandidateMap& negMap = omni_[k == 1 ? 3 : 2][symbol.value];
  const bool orientation = reversed != (k == 0);
  for (int side = 0; side < 2; ++side) {
    const bool far = side == 1;
    // Before the finder: outside unless read backwards; after it the other one.
    const bool outside = far == reversed;
    const int modules = outside ? 16 : 15;
    const unsigned row = outside ? outsideRow : insideRow;
    RSSPartialScanData w;
    const bool set = far ? w.SetFromRSSFinderPartialScanData(finder) : w.ReverceSetFromRSSFinderPartialScanData(finder);
    if (!set || !SpanFits(finder, w, modules)) continue;
    BarSymbolForRSS pos{}, neg{};
    if (!w.CalcBarSymbol(modules, row, (row + 2) % 4, far, index, pos, neg)) continue;
    const unsigned half = outside ? 0 : 1;
    if (positive && pos.CalcLineSegment(image, orientation, static_cast<unsigned>(modules), line)) {
      posMap.half[half].AddCandidate(pos);
      posMap.tuning.Push(finder);
    }
    if (negative && neg.CalcLineSegment(image, !orientation, static_cast<unsigned>(modules), line)) {
      negMap.half[half].AddCandidate(neg);
      negMap.tuning.Push(finder);
    }
  }
  return 0;
}

int RSSDecoder::Start(DecodedLabel& label) const {
  label.Reset();
  const int p = detail_.polarity.Enum();
  unsigned modules = 0;
  bool negative = false;
  if ((p == kPositive || p == kBoth) && CheckCheckDigit(omni_[0], omni_[1], label, modules)) {
    negative = false;
  } else if ((p == kNegative || p == kBoth) && CheckCheckDigit(omni_[2], omni_[3], label, modules)) {
    negative = true;
  } else if ((p == kPositive || p == kBoth) && CheckExpanded(expanded_[0], label, modules)) {
    negative = false;
  } else if ((p == kNegative || p == kBoth) && CheckExpanded(expanded_[1], label, modules)) {
    negative = true;
  } else {
    return 0;
  }
  label.moduleCount = static_cast<std::int32_t>(modules);
  label.reserved = 0;
  label.negative = negative;
  return 1;
}

bool RSSDecoder::CheckCheckDigit(Maps& left, Maps& right, DecodedLabel& label, unsigned& modules) const {
  for (unsigned i = 0; i < 9; ++i) {
    if (left[i].half[0].tallies == 0 || left[i].half[1].tallies == 0) continue;
    for (unsigned j = 0; j < 9; ++j) {
      if ((i == 0 && j == 8) || (i == 8 && j == 0)) continue;
      if (right[j].half[0].tallies == 0 || right[j].half[1].tallies == 0) continue;
      const unsigned a = 9 * i + j;
      const unsigned checksum = a < 9 ? a : (a < 73 ? a - 1 : a - 2);
      left[i].Sort();
      right[j].Sort();
      if (CheckPair(left[i], right[j], checksum, label, modules)) return true;
    }
  }
  return false;
}

void RSSDecoder::CollectPoints(const RSSPairCandidateMap::Half& half, std::uint32_t value, bool ends,
                               StackInterface<Point>& to) const {
  for (unsigned r = 0; r < half.recordCount; ++r) {
    if (half.records[r].value != value) continue;
    // Points past the list's end are dropped.
    to.Push(ends ? half.records[r].segment.end : half.records[r].segment.start);
  }
}

namespace {

// The line through two corners of a scan region: 0 to 1 (its first side) or 3 to 2.
Line RegionSide(const Region& r, bool far) {
  Line l;
  if (far) {
    Geometry::CalcLine(r.corner[3], r.corner[2], l);
  } else {
    Geometry::CalcLine(r.corner[0], r.corner[1], l);
  }
  return l;
}

// How far a region's sides 0-1 and 3-2 are from parallel: their cross product over directions
// scaled to a Chebyshev length of 1024 (0 parallel; a degree about 18,000).
std::int64_t SidesSkew(const Region& r) {
  auto scaled = [](const Point& a, const Point& b, std::int64_t& x, std::int64_t& y) {
    x = std::int64_t{b.x} - a.x;
    y = std::int64_t{b.y} - a.y;
    const std::int64_t m = std::max(x < 0 ? -x : x, y < 0 ? -y : y);
    if (m == 0) return false;
    x = x * 1024 / m;
    y = y * 1024 / m;
    return true;
  };
  std::int64_t ax, ay, bx, by;
  if (!scaled(r.corner[0], r.corner[1], ax, ay) || !scaled(r.corner[3], r.corner[2], bx, by)) return INT64_MAX;
  const std::int64_t cross = ax * by - ay * bx;
  return cross < 0 ? -cross : cross;
}

bool Fit(StackInterface<Point>& points, Line& line) {
  if (points.Count() < 2) return false;
  auto it = ArrayIterator<Point>::Forward(points.first, points.top);
  Geometry::CalcLine(it, line, -1);
  return line.a != 0 || line.b != 0;
}

// The lines of one character: their summed start and end points and how many.
struct RowLines {
  std::int64_t sx = 0, sy = 0, ex = 0, ey = 0, n = 0;
  RowLines(const RSSPairCandidateMap::Half& half, std::uint32_t value) {
    for (unsigned r = 0; r < half.recordCount; ++r) {
      if (half.records[r].value != value) continue;
      const LineSegment& g = half.records[r].segment;
      sx += g.start.x;
      sy += g.start.y;
      ex += g.end.x;
      ey += g.end.y;
      ++n;
    }
  }
};

// A row read across the symbol: where its module 2 lies and one module's step along it, in
// 1/256 pixel.
struct RowPlace {
  std::int64_t x, y, dx, dy;
};

// The modules of a row between its guards and the separator's light ends (modules 4 to 45 of 50),
// at fraction k / n of the way from one row to the other; false when a sample falls outside the image.
constexpr int kRowFirst = 4, kRowCells = 42;
bool RowBits(const GrayImage& image, const RowPlace& a, const RowPlace& b, std::int64_t k, std::int64_t n,
             int threshold, bool (&bits)[kRowCells], int* levels = nullptr) {
  for (int j = 0; j < kRowCells; ++j) {
    const std::int64_t half = 2 * (kRowFirst + j - 2) + 1;  // the module's middle in half modules from module 2
    const std::int64_t ax = a.x + half * a.dx / 2, ay = a.y + half * a.dy / 2;
    const std::int64_t bx = b.x + half * b.dx / 2, by = b.y + half * b.dy / 2;
    const std::int64_t px = (ax + (bx - ax) * k / n + 128) >> 8, py = (ay + (by - ay) * k / n + 128) >> 8;
    if (px < 0 || py < 0 || px >= static_cast<std::int64_t>(image.width) || py >= static_cast<std::int64_t>(image.height)) {
      return false;
    }
    const int v = *image.At(static_cast<int>(px), static_cast<int>(py));
    if (levels != nullptr) levels[j] = v;
    bits[j] = v < threshold;
  }
  return true;
}

int Differences(const bool (&a)[kRowCells], const bool (&b)[kRowCells], bool inverse) {
  int d = 0;
  for (int j = 0; j < kRowCells; ++j) d += (a[j] != b[j]) != inverse ? 1 : 0;
  return d;
}

// Whether on some line the right pair's inside character starts where the left pair's ends, within a
// module, and runs on along that line at the same module: the two halves of one row. Any line's
// sighting of either value counts (a row's halves may be tallied from different scan regions).
bool PairsMeet(const RSSPairCandidateMap::Half& leftInside, std::uint32_t li,
               const RSSPairCandidateMap::Half& rightInside, std::uint32_t ri) {
  for (unsigned i = 0; i < leftInside.recordCount; ++i) {
    const RSSPairCandidateMap::Record& a = leftInside.records[i];
    if (RSSValue::Low(a.value) != RSSValue::Low(li)) continue;
    const std::int64_t ax = std::int64_t{a.segment.end.x} - a.segment.start.x;
    const std::int64_t ay = std::int64_t{a.segment.end.y} - a.segment.start.y;
    const std::int64_t la = (ax < 0 ? -ax : ax) + (ay < 0 ? -ay : ay);
    const std::int64_t length = ax * ax + ay * ay;
    if (length == 0) continue;
    // A module and two pixels for the rounding of both ends to pixels.
    const std::int64_t reach = la / 15 + 2;
    for (unsigned j = 0; j < rightInside.recordCount; ++j) {
      const RSSPairCandidateMap::Record& b = rightInside.records[j];
      if (RSSValue::Low(b.value) != RSSValue::Low(ri)) continue;
      const std::int64_t bx = std::int64_t{b.segment.end.x} - b.segment.start.x;
      const std::int64_t by = std::int64_t{b.segment.end.y} - b.segment.start.y;
      const std::int64_t lb = (bx < 0 ? -bx : bx) + (by < 0 ? -by : by);
      if (5 * (la > lb ? la - lb : lb - la) > (la > lb ? la : lb) || ax * bx + ay * by <= 0) continue;
      const std::int64_t gx = std::int64_t{b.segment.start.x} - a.segment.end.x;
      const std::int64_t gy = std::int64_t{b.segment.start.y} - a.segment.end.y;
      if (gx * gx + gy * gy > reach * reach) continue;
      // The right character's far end on the left one's line.
      const std::int64_t cross = ax * (std::int64_t{b.segment.end.y} - a.segment.start.y) -
                                 ay * (std::int64_t{b.segment.end.x} - a.segment.start.x);
      if (cross * cross <= reach * reach * length) return true;
    }
  }
  return false;
}

}  // namespace

bool RSSDecoder::CheckPair(RSSPairCandidateMap& left, RSSPairCandidateMap& right, unsigned checksum,
                           DecodedLabel& label, unsigned& modules) const {
  const RSSPairCandidateMap::Tally& lo = left.half[0].tally[0];
  const RSSPairCandidateMap::Tally& li = left.half[1].tally[0];
  const RSSPairCandidateMap::Tally& ro = right.half[0].tally[0];
  const RSSPairCandidateMap::Tally& ri = right.half[1].tally[0];
  if (lo.count < 4 || li.count < 4 || ro.count < 4 || ri.count < 4) return false;
  // A blurred character misread alike on a few lines has rivals; the checksum alone lets one of the
  // many combinations a blurred symbol gives through often enough.
  if (!left.half[0].Prevails(lo.value) || !left.half[1].Prevails(li.value) || !right.half[0].Prevails(ro.value) ||
      !right.half[1].Prevails(ri.value)) {
    return false;
  }
  const std::uint32_t v[4] = {RSSValue::Low(lo.value), RSSValue::Low(li.value), RSSValue::Low(ro.value),
                              RSSValue::Low(ri.value)};
  unsigned sum = 0;
  for (std::uint32_t x : v) sum += x % 79;
  if (sum % 79 != checksum) return false;
  const std::uint64_t V = (1597ull * (v[0] / 79) + v[1] / 79) * 4537077ull + 1597ull * (v[2] / 79) + v[3] / 79;
  const std::uint64_t kLinkage = 10000000000000ull;
  // The pairs reach a little past twice the thirteen digits' range (with and without the linkage
  // flag): a value there is no symbol's.
  if (V >= 2 * kLinkage) return false;
  const bool check = s_.transmitCheckDigit.Bool();
  const unsigned modifier = (V >= kLinkage ? 1u << 11 : 0u) | (check ? 1u << 10 : 0u);
  StackInterface<char>& data = label.dataStack;
  data.Clear();
  if (s_.transmitApplicationIdentifier.Bool() && !AppendBytes(data, "01", 2)) return false;
  char digits[13];
  const std::uint64_t item = V % kLinkage;
  std::uint64_t power = 1000000000000ull;
  unsigned weighted = 0;
  for (int n = 0; n < 13; ++n, power /= 10) {
    const unsigned d = static_cast<unsigned>(item / power % 10);
    digits[n] = static_cast<char>('0' + d);
    weighted += n % 2 == 0 ? 3 * d : d;
  }
  if (!AppendBytes(data, digits, 13)) return false;
  if (check) {
    const char c = static_cast<char>('0' + (10 - weighted % 10) % 10);
    if (!AppendBytes(data, &c, 1)) return false;
  }

  auto leftList = StackInterface<Point>::Over(leftPoints_, kPoints);
  auto rightList = StackInterface<Point>::Over(rightPoints_, kPoints);
  CollectPoints(left.half[0], lo.value, false, leftList);
  CollectPoints(right.half[0], ro.value, true, rightList);
  // Pairs seen in two scan regions are two rows unless they lie side by side: a single-row symbol's
  // pairs read in two regions (one beside a finder, one across the symbol) are one row, 92 modules,
  // and its inside characters' points are no edge of it.
  bool oneRow = false;
  if (!PairsOfOneSymbol(left, right, lo.value, li.value, ro.value, ri.value, oneRow)) return false;
  const bool stacked = RSSValue::Region(lo.value) != RSSValue::Region(ro.value) && !oneRow;
  // Corners: the sides of the scan regions above and below, the fitted left and right edges. One row
  // seen in two regions takes both sides from the region whose sides run the more alike (a region
  // beside a finder can be a skewed one).
  const Region* topRegion = &regions_.Get(RSSValue::Region(lo.value));
  const Region* bottomRegion = &regions_.Get(RSSValue::Region(ro.value));
  bool topFar = (lo.value & RSSValue::kFar) != 0, bottomFar = (ro.value & RSSValue::kFar) != 0;
  if (oneRow && topRegion != bottomRegion) {
    if (SidesSkew(*bottomRegion) < SidesSkew(*topRegion)) {
      topRegion = bottomRegion;
      topFar = !bottomFar;
    } else {
      bottomRegion = topRegion;
      bottomFar = !topFar;
    }
  }
  const Line top = RegionSide(*topRegion, topFar);
  const Line bottom = RegionSide(*bottomRegion, bottomFar);
  if (stacked) {
    CollectPoints(right.half[1], ri.value, false, leftList);
    CollectPoints(left.half[1], li.value, true, rightList);
  }
  Line leftEdge, rightEdge;
  if (!Fit(leftList, leftEdge) || !Fit(rightList, rightEdge)) return false;
  Region corners;
  if (!Geometry::CalcCrossPoint(leftEdge, top, corners.corner[0]) ||
      !Geometry::CalcCrossPoint(top, rightEdge, corners.corner[1]) ||
      !Geometry::CalcCrossPoint(rightEdge, bottom, corners.corner[2]) ||
      !Geometry::CalcCrossPoint(bottom, leftEdge, corners.corner[3])) {
    return false;
  }
  // Every character was seen inside the frame: corners far outside it (edges fitted through points of
  // another row, nearly along the symbol) are no symbol's.
  const std::int64_t w = image_.width, h = image_.height, margin = w > h ? w : h;
  for (const Point& c : corners.corner) {
    if (c.x < -margin / 2 || c.y < -margin / 2 || c.x > w + margin / 2 || c.y > h + margin / 2) {
      return false;
    }
  }
  label.region = corners;
  label.SetIdentifier(static_cast<tagSymbology>(kSymbology), modifier);
  modules = stacked ? 46 : 92;

  RateForTuningCalculator quality;
  quality.Initialize(true);
  quality.Push(left.tuning);
  quality.Push(right.tuning);
  quality.Divide(2);
  int rate = 0, value = 0;
  signed char sign = 0;
  unsigned extra = 0;
  label.tuningResult = RateForTuningResult{};
  if (quality.CalcResult(rate, value, sign, extra)) label.tuningResult = RateForTuningResult{true, rate, value, sign, extra};
  return true;
}

// A left and a right pair make a symbol only when they lie as its pairs do: in one row, the right
// pair's inside character starting on a line where the left pair's ends; else stacked, the right
// pair's row below the left pair's, its start under the left pair's, of the same modules and width,
// with nothing between them but the rows themselves and their separator (modules the complement of a
// row's, or alternating). The pairs of two symbols pass the checksum for about one mix in eighty: two
// stacked symbols one above the other have rows of the same ends and modules and the other rows (and
// paper) between them; two symbols side by side (level, one raised, touching) have a gap or guards
// between their pairs on every line, and the one's row lies beside the other's, not under it.
bool RSSDecoder::PairsOfOneSymbol(const RSSPairCandidateMap& left, const RSSPairCandidateMap& right, std::uint32_t lo,
                                  std::uint32_t li, std::uint32_t ro, std::uint32_t ri, bool& oneRow) const {
  oneRow = false;
  const RowLines tlo(left.half[0], lo), tli(left.half[1], li), bri(right.half[1], ri), bro(right.half[0], ro);
  if (tlo.n == 0 || tli.n == 0 || bri.n == 0 || bro.n == 0 || image_.pixels == nullptr) return false;
  // Mean points in 1/256 pixel; each row from module 2 (its outside or inside character's start) on,
  // a module's step from its outside character (16 modules).
  auto mean = [](std::int64_t sum, std::int64_t n) { return sum * 256 / n; };
  const RowPlace top{mean(tlo.sx, tlo.n), mean(tlo.sy, tlo.n), mean(tlo.ex - tlo.sx, tlo.n) / 16,
                     mean(tlo.ey - tlo.sy, tlo.n) / 16};
  const RowPlace bottom{mean(bri.sx, bri.n), mean(bri.sy, bri.n), mean(bro.ex - bro.sx, bro.n) / 16,
                        mean(bro.ey - bro.sy, bro.n) / 16};
  auto squared = [](std::int64_t x, std::int64_t y) { return x * x + y * y; };
  const std::int64_t topModule = squared(top.dx, top.dy), bottomModule = squared(bottom.dx, bottom.dy);
  if (topModule < 256 * 256 || bottomModule < 256 * 256) return false;  // below a pixel a module
  // One row: on some line the right pair starts where the left pair ends.
  if (PairsMeet(left.half[1], li, right.half[1], ri)) {
    oneRow = true;
    return true;
  }
  // Else two rows, the right pair's under the left pair's: its start lies across the lines from the
  // left pair's start, aside along them only as far as lines crossing the bars aslant put it. A line
  // that reads a character and its finder (31 modules) inside a row of at most 33 modules' height
  // runs at most about as far across as along, so the aside is at most about the across, and two
  // modules more for edges and perspective. The pairs of two symbols side by side lie a row's width
  // or more aside.
  const std::int64_t start = 2 * ((bottom.x - top.x) * top.dx + (bottom.y - top.y) * top.dy) / topModule;
  const std::int64_t across = ((bottom.y - top.y) * top.dx - (bottom.x - top.x) * top.dy);
  const std::int64_t steps = 2 * across / topModule;  // half modules from row to row
  if (steps < 2 || steps > 256) return false;
  if (8 * (start < 0 ? -start : start) > 9 * steps + 32) return false;
  // Stacked rows of one print: modules within a sixth (squares within a third), and each row 46
  // modules from its first character's start to its last one's end, within two.
  if (3 * (topModule > bottomModule ? topModule - bottomModule : bottomModule - topModule) >
      (topModule > bottomModule ? topModule : bottomModule)) {
    return false;
  }
  auto width = [&](const RowPlace& p, const RowLines& last) {
    const std::int64_t x = mean(last.ex, last.n) - p.x, y = mean(last.ey, last.n) - p.y;
    return (x * p.dx + y * p.dy) / squared(p.dx, p.dy);  // in modules
  };
  const std::int64_t topWidth = width(top, tli), bottomWidth = width(bottom, bro);
  if (topWidth < 44 || topWidth > 48 || bottomWidth < 44 || bottomWidth > 48) return false;
  // From the top row's lines to the bottom row's, half a module a step, each module of a line between
  // the same module of the two rows: each line is the top row, the bottom one, or their separator,
  // but for the blurred change from one to the next.
  bool topBits[kRowCells], bottomBits[kRowCells], bits[kRowCells];
  int levels[kRowCells];
  if (!RowBits(image_, top, bottom, 0, steps, 0, topBits, levels)) return false;
  int lightest = 0, darkest = 1023;
  for (int v : levels) {
    lightest = v > lightest ? v : lightest;
    darkest = v < darkest ? v : darkest;
  }
  const int threshold = (lightest + darkest) / 2;
  if (!RowBits(image_, top, bottom, 0, steps, threshold, topBits) ||
      !RowBits(image_, top, bottom, steps, steps, threshold, bottomBits)) {
    return false;
  }
  constexpr int kLike = kRowCells / 4;  // differences a row read near a blurred edge may have
  int strange = 0;                      // half modules in a row that are none of these
  for (std::int64_t k = 1; k < steps; ++k) {
    if (!RowBits(image_, top, bottom, k, steps, threshold, bits)) return false;
    int changes = 0;
    for (int j = 1; j < kRowCells; ++j) changes += bits[j] != bits[j - 1] ? 1 : 0;
    const bool known = Differences(bits, topBits, false) <= kLike || Differences(bits, bottomBits, false) <= kLike ||
                       Differences(bits, topBits, true) <= kLike || Differences(bits, bottomBits, true) <= kLike ||
                       changes >= kRowCells - kLike;
    strange = known ? 0 : strange + 1;
    // The separator (partly neither complement nor alternating beside the finders) and the blurred
    // changes beside it span four modules at most; another symbol's rows between span five or more.
    if (strange >= 10) return false;
  }
  return true;
}

bool RSSDecoder::CalcPairRegion(RSSPairCandidateMap& map, Region& out) const {
  RSSPairCandidateMap::Half& h0 = map.half[0];
  RSSPairCandidateMap::Half& h1 = map.half[1];
  if (h0.tallies == 0 || h1.tallies == 0) return false;
  map.Sort();
  if (h0.tally[0].count < 3 || h1.tally[0].count < 3) return false;
  auto starts = StackInterface<Point>::Over(leftPoints_, kPoints);
  auto ends = StackInterface<Point>::Over(rightPoints_, kPoints);
  CollectPoints(h0, h0.tally[0].value, false, starts);
  CollectPoints(h1, h1.tally[0].value, true, ends);
  Line startLine, endLine;
  if (!Fit(starts, startLine) || !Fit(ends, endLine)) return false;
  const Region& scan = regions_.Get(RSSValue::Region(h0.tally[0].value));
  Line a, b;
  Geometry::CalcLine(scan.corner[0], scan.corner[1], a);
  Geometry::CalcLine(scan.corner[2], scan.corner[3], b);
  return Geometry::CalcCrossPoint(startLine, a, out.corner[0]) && Geometry::CalcCrossPoint(a, endLine, out.corner[1]) &&
         Geometry::CalcCrossPoint(endLine, b, out.corner[2]) && Geometry::CalcCrossPoint(b, startLine, out.corner[3]);
}

bool RSSDecoder::CalcFinderRegions(StackInterface<Region>& regions) const {
  regions.Clear();
  for (auto& maps : omni_) {
    for (RSSPairCandidateMap& m : maps) {
      Region r;
      if (CalcPairRegion(m, r)) return regions.Push(r);
    }
  }
  for (auto& maps : expanded_) {
    for (RSSPairCandidateMap& m : maps) {
      Region r;
      if (CalcPairRegion(m, r)) regions.Push(r);
    }
    if (!regions.IsEmpty()) return true;
  }
  return false;
}

bool RSSDecoder::CalcRightPairRegion(Region& out) const {
  for (unsigned polarity = 0; polarity < 2; ++polarity) {
    bool insideOnly = false;
    for (const RSSPairCandidateMap& m : omni_[2 * polarity + 1]) {
      if (m.half[0].tallies != 0) {
        insideOnly = false;
        break;
      }
      if (m.half[1].tallies != 0) insideOnly = true;
    }
    if (!insideOnly) continue;
    for (RSSPairCandidateMap& m : omni_[2 * polarity]) {
      Region r;
      if (!CalcPairRegion(m, r)) continue;
      // The pair region runs from the outside character's start to the inside one's end; the right
      // pair, as long, follows it, and the row's guard after that: a pair's length and an eighth on.
      // Its corners lie in the frame (lines crossing far outside it are no pair's edges).
      const Point* c = r.corner;
      const Rectangle frame{0, 0, static_cast<int>(image_.width) - 1, static_cast<int>(image_.height) - 1};
      if (!Geometry::IsIncluding(frame, r)) continue;
      const Vector top{c[1].x - c[0].x, c[1].y - c[0].y}, bottom{c[2].x - c[3].x, c[2].y - c[3].y};
      out = Region{{c[1], Point{c[1].x + top.x * 9 / 8, c[1].y + top.y * 9 / 8},
                    Point{c[2].x + bottom.x * 9 / 8, c[2].y + bottom.y * 9 / 8}, c[2]}};
      return true;
    }
  }
  return false;
}

bool RSSDecoder::CheckExpanded(RSSPairCandidateMap (&maps)[12], DecodedLabel& label, unsigned& modules) const {
  RSSPairCandidateMap::Half& checkHalf = maps[0].half[0];
  if (checkHalf.tallies == 0) return false;
  maps[0].Sort();
  // As for a pair: a character misread alike on a few lines has rivals, and the checksum alone lets
  // one of the many combinations a blurred symbol gives through often enough.
  if (checkHalf.tally[0].count < 4 || !checkHalf.Prevails(checkHalf.tally[0].value)) return false;
  const std::uint32_t checkValue = RSSValue::Low(checkHalf.tally[0].value) / 211;
  const unsigned k = checkValue / 211 + 4;
  if (k > 22) return false;
  const std::uint8_t* sequence = DataBarExpandedSequences()[(k - 3) / 2];
  std::uint8_t bits[32] = {};
  unsigned bitCount = 0, checksum = 0;
  RateForTuningCalculator quality;
  quality.Initialize(true);
  std::uint32_t chosen[22] = {checkHalf.tally[0].value};
  for (unsigned i = 1; i < k; ++i) {
    const unsigned f = sequence[i / 2];
    if (f > 11) return false;
    RSSPairCandidateMap& map = maps[f];
    RSSPairCandidateMap::Half& h = map.half[i % 2];
    if (h.tallies == 0) return false;
    if (i % 2 == 0) quality.Push(map.tuning);
    map.Sort();
    if (h.tally[0].count < 4 || !h.Prevails(h.tally[0].value)) return false;
    // Two values seen on as many lines: the one from the row region the character before came from.
    // A row's characters follow one another in the sequence, so the other (another row's character
    // whose finder was misread as this one's) is the stray.
    unsigned pick = 0;
    const unsigned row = RSSValue::Region(chosen[i - 1]);
    if (h.tallies > 1 && h.tally[1].count == h.tally[0].count && RSSValue::Region(h.tally[0].value) != row &&
        RSSValue::Region(h.tally[1].value) == row && h.Prevails(h.tally[1].value)) {
      pick = 1;
    }
    const std::uint32_t v = RSSValue::Low(h.tally[pick].value);
    chosen[i] = h.tally[pick].value;
    const unsigned c = v / 211;
    for (int b = 11; b >= 0; --b, ++bitCount) {
      if ((c >> b) & 1u) bits[bitCount / 8] = static_cast<std::uint8_t>(bits[bitCount / 8] | (0x80u >> (bitCount % 8)));
    }
    checksum += v % 211;
  }
  if (checksum % 211 != checkValue % 211) return false;
  quality.Push(maps[0].tuning);
  quality.Divide(2);

  // Corners: the first pair's scan region above, the last one's below, the fitted outer characters.
  const unsigned pairs = (k + 1) / 2;
  const bool far = (chosen[0] & RSSValue::kFar) != 0;
  const unsigned firstRegion = RSSValue::Region(chosen[0]);
  const unsigned lastChar = k - 1;
  const unsigned lastRegion = RSSValue::Region(chosen[lastChar]);
  const Line top = RegionSide(regions_.Get(firstRegion), far);
  const Line bottom = RegionSide(regions_.Get(lastRegion), !far);
  auto leftList = StackInterface<Point>::Over(leftPoints_, kPoints);
  auto rightList = StackInterface<Point>::Over(rightPoints_, kPoints);
  CollectPoints(checkHalf, chosen[0], false, leftList);
  unsigned firstRow = 0;
  for (unsigned q = 0; q < pairs && RSSValue::Region(chosen[2 * q]) == firstRegion; ++q) ++firstRow;
  // The right edge: the last character of the first row.
  const unsigned edgeChar = firstRow == pairs ? lastChar : 2 * firstRow - 1;
  CollectPoints(maps[sequence[edgeChar / 2]].half[edgeChar % 2], chosen[edgeChar], true, rightList);
  Line leftEdge, rightEdge;
  Region corners;
  if (!Fit(leftList, leftEdge) || !Fit(rightList, rightEdge) ||
      !Geometry::CalcCrossPoint(leftEdge, top, corners.corner[0]) ||
      !Geometry::CalcCrossPoint(top, rightEdge, corners.corner[1]) ||
      !Geometry::CalcCrossPoint(rightEdge, bottom, corners.corner[2]) ||
      !Geometry::CalcCrossPoint(bottom, leftEdge, corners.corner[3])) {
    return false;
  }
  label.region = corners;
  modules = 49 * firstRow - (firstRow == pairs && k % 2 == 1 ? 32 : 0);
  int rate = 0, value = 0;
  signed char sign = 0;
  unsigned extra = 0;
  label.tuningResult = RateForTuningResult{};
  if (quality.CalcResult(rate, value, sign, extra)) label.tuningResult = RateForTuningResult{true, rate, value, sign, extra};
  BitReader reader{bits, bitCount};
  return MakeExpandedData(reader, label);
}

}  // namespace DEC2DZarn
