#include "linear/databar_limited.h"

#include <initializer_list>

namespace DEC2DZarn {

const std::uint8_t (&DataBarLimitedWeights())[2][14] {
  static const std::uint8_t table[2][14] = {
      {1, 3, 9, 27, 81, 65, 17, 51, 64, 14, 42, 37, 22, 66},
      {20, 60, 2, 6, 18, 54, 73, 41, 34, 13, 39, 28, 84, 74},
  };
  return table;
}

namespace {

// Pattern indexes of the check values 0-88, in order.
constexpr std::uint16_t kCheckIndexes[89] = {
    0,   1,   2,   3,   4,   5,   6,   7,   8,   9,   10,  11,  12,  13,  14,  15,  16,  17,  18,  19,  20,  21,  22,
    23,  24,  25,  26,  27,  28,  29,  30,  31,  32,  33,  34,  35,  36,  37,  38,  39,  40,  41,  42,  43,  45,  52,
    57,  63,  64,  65,  66,  73,  74,  75,  76,  77,  78,  79,  82,  126, 127, 128, 129, 130, 132, 141, 142, 143, 144,
    145, 146, 210, 211, 212, 213, 214, 215, 216, 217, 220, 316, 317, 318, 319, 320, 322, 323, 326, 337};

// CalcRSSValue of six widths with at most three modules an element, at compile time.
constexpr unsigned SixValue(const unsigned (&widths)[6], bool narrowRequired) {
  return RSSValueOf(widths, 6, 3, narrowRequired);
}

// The check character's group values by the first six widths of a parity, each one to three
// modules (code: the sum of (width - 1) x 3^k), where they hold eight modules as every nine-module
// group that ends in a one-module element does; and the check value of each pattern index.
struct CheckTables {
  static constexpr std::uint16_t kNone = 0xFFFF;
  std::uint16_t value[2][729];
  std::uint8_t check[338];

  constexpr CheckTables() : value(), check() {
    for (unsigned code = 0; code < 729; ++code) {
      unsigned w[6] = {}, sum = 0;
      for (unsigned k = 0, x = code; k < 6; ++k, x /= 3) w[k] = 1 + x % 3, sum += w[k];
      value[0][code] = sum == 8 ? static_cast<std::uint16_t>(SixValue(w, false)) : kNone;
      value[1][code] = sum == 8 ? static_cast<std::uint16_t>(SixValue(w, true)) : kNone;
    }
    for (unsigned n = 0; n < 338; ++n) check[n] = 255;
    for (unsigned v = 0; v < 89; ++v) check[kCheckIndexes[v]] = static_cast<std::uint8_t>(v);
  }
};

constexpr CheckTables kCheckTables;

}  // namespace

std::uint8_t DataBarLimitedCheckValue(unsigned index) {
  for (unsigned v = 0; v < 89; ++v) {
    if (kCheckIndexes[v] == index) return static_cast<std::uint8_t>(v);
  }
  return 255;
}

namespace {

struct LimitedGroup {
  unsigned odd, even, widestOdd, widestEven, t, gsum;
};

const LimitedGroup kGroups[7] = {{17, 9, 6, 3, 28, 0},          {13, 13, 5, 4, 728, 183064},
                                 {9, 17, 3, 6, 6454, 820064},    {15, 11, 5, 4, 203, 1000776},
                                 {11, 15, 4, 5, 2408, 1491021}, {19, 7, 8, 1, 1, 1979845},
                                 {7, 19, 1, 8, 16632, 1996939}};

const LimitedGroup* GroupOf(unsigned odd) {
  for (const LimitedGroup& g : kGroups) {
    if (g.odd == odd) return &g;
  }
  return nullptr;
}

std::int64_t Abs64(std::int64_t v) { return v < 0 ? -v : v; }

// Seven odd and seven even elements with the module counts of one hypothesis, in weight order.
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
  MagnitudeAndIndex::CalcUnitWidthOf<7>(s.odd, oddModules, 1, widestOdd + 1, 0);
  MagnitudeAndIndex::CalcUnitWidthOf<7>(s.even, evenModules, 1, widestEven + 1, 0);
  return s;
}

// The shares of the check character's splits, as CalcUnitWidth makes them with at most four modules
// an element. Nine modules over seven leave one to each of the five lightest and the last four to
// the two heaviest, by the second's share (returned: one or two); seven over seven are all ones.
// The share is first proposed in twelfths by magnitude, e = 48 m5 / s: below 17 it rounds to at
// most one module, which the clamp makes one; from 17 (or a negative m5) it goes by raw width,
// rounded, two when that reaches two. Compared as products where the divisor is positive.
std::uint32_t NineShare(std::int64_t m5, std::int64_t m6, std::int64_t raw5, std::int64_t raw6) {
  const std::int64_t s = (m5 > 0 ? m5 : 0) + (m6 > 0 ? m6 : 0);
  if (s == 0 || (m5 >= 0 && 48 * m5 < 17 * s)) return 1;
  const std::int64_t raw = raw5 + raw6;
  if (raw > 0) return 4 * raw5 + raw / 2 >= 2 * raw ? 2 : 1;
  const std::int64_t v = raw == 0 ? 0 : (4 * raw5 + raw / 2) / raw;
  return static_cast<std::uint32_t>(v < 1 ? 1 : (v > 2 ? 2 : v));
}

std::uint32_t NineShare(const MagnitudeAndIndex& second, const MagnitudeAndIndex& heaviest) {
  return NineShare(second.magnitude, heaviest.magnitude, second.rawWidth, heaviest.rawWidth);
}

Split NineSplit(const MagnitudeAndIndex* odd, const MagnitudeAndIndex* even) {
  Split s;
  for (int k = 0; k < 7; ++k) s.odd[k] = odd[k], s.even[k] = even[k];
  s.oddModules = 9, s.evenModules = 9;
  for (MagnitudeAndIndex* r : {s.odd, s.even}) {
    for (int k = 0; k < 5; ++k) r[k].moduleCount = 1;
    const std::uint32_t c = NineShare(r[5], r[6]);
    r[5].moduleCount = c;
    r[6].moduleCount = 4 - c;
  }
  return s;
}

// One parity of the nine-module split in element order. Only the two heaviest elements take more
// than one module: where they stand strictly above the rest, any sort puts them last and none is
// needed, `r` left in line order. Otherwise `r` is sorted. True when `r` was sorted.
bool NineCounts(MagnitudeAndIndex* r, unsigned (&counts)[7]) {
  int top = 0, second = -1;
  std::int32_t third = INT32_MIN;
  for (int k = 1; k < 7; ++k) {
    const std::int32_t m = r[k].magnitude;
    if (m > r[top].magnitude) {
      if (second >= 0) third = r[second].magnitude > third ? r[second].magnitude : third;
      second = top, top = k;
    } else if (second < 0 || m > r[second].magnitude) {
      if (second >= 0) third = r[second].magnitude > third ? r[second].magnitude : third;
      second = k;
    } else if (m > third) {
      third = m;
    }
  }
  bool sorted = false;
  if (!(r[top].magnitude > r[second].magnitude && r[second].magnitude > third)) {
    MagnitudeAndIndex::SortByMagnitudeOf<7>(r);
    top = 6, second = 5, sorted = true;
  }
  for (unsigned& c : counts) c = 1;
  const std::uint32_t c = NineShare(r[second], r[top]);
  counts[r[second].index / 2] = c;
  counts[r[top].index / 2] = 4 - c;
  return sorted;
}

// NineCounts read from the window's weights of one parity (elements parity, parity + 2, ...; the
// heaviest weighs `most`), for a parity whose two heaviest stand strictly above the rest: each
// then appears once. False otherwise, counts unset. The bias moves every weight of a parity alike,
// so it keeps their order; weighing waits.
bool NineCountsFromWeights(const PartialScanElement* elements, int parity, std::int32_t most, std::int64_t bias,
                           unsigned (&counts)[7]) {
  const PartialScanElement* p = elements + parity;
  int top = 0, tops = 0;
  std::int32_t next = INT32_MIN;
  for (int k = 0; k < 7; ++k) {
    const std::int32_t m = p[2 * k].weight;
    const bool is = m == most;
    top = is ? k : top;
    tops += is;
    next = !is && m > next ? m : next;
  }
  int second = 0, seconds = 0;
  for (int k = 0; k < 7; ++k) {
    const bool is = p[2 * k].weight == next;
    second = is ? k : second;
    seconds += is;
  }
  if (tops != 1 || seconds != 1) return false;
  const PartialScanElement &a = p[2 * second], &b = p[2 * top];
  for (unsigned& c : counts) c = 1;
  const std::uint32_t c = NineShare(a.weight + bias, b.weight + bias, a.Width(), b.Width());
  counts[second] = c;
  counts[top] = 4 - c;
  return true;
}

// Eleven modules to one parity, seven (one each) to the other.
Split FoilSplit(const MagnitudeAndIndex* odd, const MagnitudeAndIndex* even, bool elevenOdd) {
  Split s;
  for (int k = 0; k < 7; ++k) s.odd[k] = odd[k], s.even[k] = even[k];
  s.oddModules = elevenOdd ? 11 : 7, s.evenModules = elevenOdd ? 7 : 11;
  MagnitudeAndIndex* eleven = elevenOdd ? s.odd : s.even;
  MagnitudeAndIndex* seven = elevenOdd ? s.even : s.odd;
  MagnitudeAndIndex::CalcUnitWidthOf<7>(eleven, 11, 1, 4, 0);
  for (int k = 0; k < 7; ++k) seven[k].moduleCount = 1;
  return s;
}

// 0 for a, 1 for b, -1 when the winner is too doubtful.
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

// Module counts back in element order of one parity.
void InOrder(const MagnitudeAndIndex* r, unsigned (&out)[7]) {
  for (int k = 0; k < 7; ++k) out[r[k].index / 2] = r[k].moduleCount;
}

unsigned Value(const unsigned* modules, unsigned n, unsigned widest, bool narrowRequired) {
  unsigned copy[7];
  for (unsigned k = 0; k < n; ++k) copy[k] = modules[k];
  const auto stack = StackInterface<unsigned>{copy, copy + n - 1, copy + n - 1};
  unsigned v = 0;
  RSSCalculation::CalcRSSValue(stack, widest, narrowRequired, v);
  return v;
}

unsigned Least(const unsigned (&m)[7]) {
  unsigned least = 99;
  for (unsigned x : m) least = x < least ? x : least;
  return least;
}

// Weights of 14 elements taken from `first` by `step`, split by parity (the 1st, 3rd, ... are odd)
// with the bias removed; false when a weight turns negative.
bool Weigh(const CommonPartialScanData& w, int first, int step, std::int64_t bias, MagnitudeAndIndex (&odd)[7],
           MagnitudeAndIndex (&even)[7], std::int64_t& sOdd, std::int64_t& sEven) {
  sOdd = sEven = 0;
  // An odd and an even element a step, without a parity test per element.
  for (int j = 0; j < 7; ++j) {
    const int k = 2 * j;
    const PartialScanElement& a = w.elements[first + step * k];
    const std::int64_t ma = static_cast<std::int64_t>(a.weight) + bias;
    if (ma < 0 || ma > INT32_MAX) return false;
    odd[j] = MagnitudeAndIndex{k, 0, static_cast<std::int32_t>(ma), a.Width(), a.length};
    sOdd += ma;
    const PartialScanElement& b = w.elements[first + step * (k + 1)];
    const std::int64_t mb = static_cast<std::int64_t>(b.weight) - bias;
    if (mb < 0 || mb > INT32_MAX) return false;
    even[j] = MagnitudeAndIndex{k + 1, 0, static_cast<std::int32_t>(mb), b.Width(), b.length};
    sEven += mb;
  }
  return sOdd > 0 && sEven > 0;
}

}  // namespace

std::uint8_t DataBarLimitedCheckValueOf(const unsigned* odd, const unsigned* even) {
  unsigned co = 0, ce = 0;
  bool small = true;
  for (int k = 5; k >= 0; --k) {
    small = small && odd[k] - 1 < 3 && even[k] - 1 < 3;
    co = 3 * co + (odd[k] - 1), ce = 3 * ce + (even[k] - 1);
  }
  unsigned vo = CheckTables::kNone, ve = CheckTables::kNone;
  if (small) vo = kCheckTables.value[0][co], ve = kCheckTables.value[1][ce];
  // Widths the nine-module split does not give; kept for any.
  if (vo == CheckTables::kNone || ve == CheckTables::kNone) {
    vo = Value(odd, 6, 3, false), ve = Value(even, 6, 3, true);
  }
  const unsigned n = vo * 21 + ve;
  return n < 338 ? kCheckTables.check[n] : 255;
}

bool RSSLimitedStartPartialScanData::CalcFinderBarSymbol(bool colourZeroAddsRow, BarSymbolForRSSLimited& out) const {
  // Odd and even elements in pairs, in registers rather than arrays indexed by parity.
  std::int64_t sum0 = 0, sum1 = 0;
  std::int32_t least0 = INT32_MAX, least1 = INT32_MAX, most0 = INT32_MIN, most1 = INT32_MIN;
  for (int k = 0; k < 14; k += 2) {
    const std::int32_t a = elements[k].weight, b = elements[k + 1].weight;
    sum0 += a, sum1 += b;
    least0 = a < least0 ? a : least0;
    least1 = b < least1 ? b : least1;
    most0 = a > most0 ? a : most0;
    most1 = b > most1 ? b : most1;
  }
  const std::int64_t sums[2] = {sum0, sum1}, least[2] = {least0, least1};
  if (8 * least[0] < sums[0] / 9 || 8 * least[1] < sums[1] / 9) return false;
  if (sums[0] > 5 * sums[1] || sums[1] > 5 * sums[0]) return false;
  // Bars and spaces of the check character hold nine modules each: their difference is ink spread.
  const std::int64_t bias = (sums[1] - sums[0]) / 14;
  // The bias moves every weight of a parity alike, so the weighing's range and sum tests and the
  // least-weight test after it are settled by the extremes and sums: most windows end here unweighed.
  const std::int64_t sOdd = sum0 + 7 * bias, sEven = sum1 - 7 * bias;
  const std::int64_t loOdd = least0 + bias, loEven = least1 - bias;
  if (loOdd < 0 || loEven < 0 || most0 + bias > INT32_MAX || most1 - bias > INT32_MAX) return false;
  if (sOdd <= 0 || sEven <= 0) return false;
  if (2 * loOdd < sOdd / 9 || 2 * loEven < sEven / 9) return false;
  MagnitudeAndIndex odd[7], even[7];
  std::int64_t weighedOdd, weighedEven;
  unsigned o[7], e[7];
  bool weighed = false, oddSorted = false, evenSorted = false;
  const bool oddRead = NineCountsFromWeights(elements, 0, most0, bias, o);
  // Neither end of the odd elements one module: no value either way (the test below).
  if (oddRead && o[6] != 1 && o[0] != 1) return false;
  if (!oddRead || !NineCountsFromWeights(elements, 1, most1, -bias, e)) {
    if (!Weigh(*this, 0, 1, bias, odd, even, weighedOdd, weighedEven)) return false;
    weighed = true;
    oddSorted = NineCounts(odd, o), evenSorted = NineCounts(even, e);
  }
  // Elements 0-13 alternate odd, even; the last odd and the last even are the last two elements.
  // A value needs one-module elements at one end of the nine-module split and a pattern that has a
  // check value, which most windows lack: they need not be weighed against the rival split.
  const bool forwardEnd = o[6] == 1 && e[6] == 1, reverseEnd = o[0] == 1 && e[0] == 1;
  if (!forwardEnd && !reverseEnd) return false;
  std::int32_t forward = -1, reverse = -1;
  if (forwardEnd) {
    const std::uint8_t v = DataBarLimitedCheckValueOf(o, e);
    if (v != 255) forward = v + ((!elements[0].bright) == colourZeroAddsRow ? 89 : 0);
  }
  if (reverseEnd) {
    // Backwards element 13 leads and the parities swap.
    unsigned ro[7], re[7];
    for (int k = 0; k < 7; ++k) ro[k] = e[6 - k], re[k] = o[6 - k];
    const std::uint8_t v = DataBarLimitedCheckValueOf(ro, re);
    if (v != 255) reverse = v + (elements[0].bright == colourZeroAddsRow ? 89 : 0);
  }
  if (forward < 0 && reverse < 0) return false;
  // The rival split shares modules by the sorted order, which the weighing compares place by place.
  if (!weighed && !Weigh(*this, 0, 1, bias, odd, even, weighedOdd, weighedEven)) return false;
  if (!oddSorted) MagnitudeAndIndex::SortByMagnitudeOf<7>(odd);
  if (!evenSorted) MagnitudeAndIndex::SortByMagnitudeOf<7>(even);
  const Split nine = NineSplit(odd, even);
  const Split foil = FoilSplit(odd, even, sEven < sOdd);
  if (SelectPatternCandidate(nine, foil, 18) != 0) return false;
  out.forward = forward;
  out.reverse = reverse;
  out.begin = elements[0].begin;
  out.end = elements[13].end;
  out.moduleWidth = static_cast<std::uint32_t>((out.end - out.begin) / 18);
  return true;
}

bool RSSLimitedPartialScanData::CalcBarSymbol(unsigned side, BarSymbolForRSSLimited& out) const {
  if (count != 28 || side > 1) return false;
  const int charFirst = side == 0 ? 0 : 14, checkFirst = side == 0 ? 14 : 0;
  std::int64_t checkOdd = 0, checkEven = 0;
  for (int k = 0; k < 14; ++k) ((checkFirst + k) % 2 == 1 ? checkOdd : checkEven) += elements[checkFirst + k].weight;
  // The check character's nine and nine modules tell the ink spread of this window.
  const std::int64_t w = (checkOdd - checkEven) / 14;
  const std::int64_t bias = (charFirst % 2 == 0) ? w : -w;
  MagnitudeAndIndex odd[7], even[7];
  std::int64_t sOdd, sEven;
  if (!Weigh(*this, charFirst, 1, bias, odd, even, sOdd, sEven)) return false;
  // The even-to-odd weight ratio picks two neighbouring groups.
  const struct {
    std::int64_t num, den;
    unsigned a, b;
  } kBands[] = {{5, 21, 0, 0}, {9, 17, 19, 17}, {11, 15, 17, 15}, {1, 1, 15, 13}, {15, 11, 13, 11}, {17, 9, 11, 9}, {21, 5, 9, 7}};
  unsigned ga = 0, gb = 0;
  for (const auto& band : kBands) {
    if (sEven * band.den < sOdd * band.num) {
      ga = band.a, gb = band.b;
      break;
    }
  }
  if (ga == 0) return false;
  const LimitedGroup* a = GroupOf(ga);
  const LimitedGroup* b = GroupOf(gb);
  if (a == nullptr || b == nullptr) return false;
  MagnitudeAndIndex::SortByMagnitudeOf<7>(odd);
  MagnitudeAndIndex::SortByMagnitudeOf<7>(even);
  const Split sa = Distribute(odd, even, a->odd, a->even, a->widestOdd, a->widestEven);
  const Split sb = Distribute(odd, even, b->odd, b->even, b->widestOdd, b->widestEven);
  const int choice = SelectPatternCandidate(sa, sb, 26);
  if (choice < 0) return false;
  const Split& s = choice == 0 ? sa : sb;
  const LimitedGroup& g = choice == 0 ? *a : *b;
  if (8 * static_cast<std::int64_t>(odd[0].magnitude) * g.odd < sOdd ||
      8 * static_cast<std::int64_t>(even[0].magnitude) * g.even < sEven) {
    return false;
  }
  // With little ink spread and the weakest dark and light elements still half the window's contrast
  // apart, narrow elements are measured true: the one-module elements of a parity must then agree
  // within half a module. Under heavier blur their widths drift and are not held to it.
  const std::int64_t spread = w < 0 ? -w : w;
  const std::int64_t weakest = static_cast<std::int64_t>(minWhite) - maxBlack;
  if (4 * spread < (sOdd + sEven) / 26 && 2 * weakest >= static_cast<std::int64_t>(maxWhite) - minBlack) {
    Split t = s;
    VirtualArray<MagnitudeAndIndex> to{t.odd, 7}, te{t.even, 7};
    if (!MagnitudeAndIndex::CheckUnitWidth(to, static_cast<int>(sOdd / g.odd / 2)) ||
        !MagnitudeAndIndex::CheckUnitWidth(te, static_cast<int>(sEven / g.even / 2))) {
      return false;
    }
  }
  unsigned o[7], e[7];
  InOrder(s.odd, o);
  InOrder(s.even, e);
  out.forward = out.reverse = -1;
  if (Least(e) == 1) {
    unsigned sum = 0;
    for (int k = 0; k < 7; ++k) sum += DataBarLimitedWeights()[side][2 * k] * o[k] + DataBarLimitedWeights()[side][2 * k + 1] * e[k];
    const unsigned v = g.gsum + g.t * Value(o, 7, g.widestOdd, false) + Value(e, 7, g.widestEven, true);
    out.forward = static_cast<std::int32_t>(v * 89 + sum % 89);
  }
  const LimitedGroup* mirror = GroupOf(g.even);
  if (Least(o) == 1 && mirror != nullptr) {
    // Read backwards: element 13 first, so the even elements lead; the other side's weights.
    unsigned ro[7], re[7];
    for (int k = 0; k < 7; ++k) ro[k] = e[6 - k], re[k] = o[6 - k];
    unsigned sum = 0;
    for (int k = 0; k < 7; ++k) {
      sum += DataBarLimitedWeights()[1 - side][2 * k] * ro[k] + DataBarLimitedWeights()[1 - side][2 * k + 1] * re[k];
    }
    const unsigned v = mirror->gsum + mirror->t * Value(ro, 7, mirror->widestOdd, false) +
                       Value(re, 7, mirror->widestEven, true);
    out.reverse = static_cast<std::int32_t>(v * 89 + sum % 89);
  }
  if (out.forward < 0 && out.reverse < 0) return false;
  out.begin = elements[charFirst].begin;
  out.end = elements[charFirst + 13].end;
  out.moduleWidth = static_cast<std::uint32_t>((out.end - out.begin) / 26);
  out.oddModules = g.odd, out.widestOdd = g.widestOdd, out.evenModules = g.even, out.widestEven = g.widestEven;
  return true;
}

bool CheckGuardBar(const CommonPartialScanData& w, int charFirst, int checkFirst, const int* guards, int n,
                   const BarSymbolForRSSLimited& character) {
  if (charFirst < 0 || charFirst + 14 > w.count || checkFirst < 0 || checkFirst + 14 > w.count || n > 2) return false;
  // The check character's nine bar and nine space modules tell the ink spread, as for the character.
  std::int64_t bars = 0, spaces = 0;
  for (int k = checkFirst; k < checkFirst + 14; ++k) (w.elements[k].bright ? spaces : bars) += w.elements[k].weight;
  const std::int64_t spread = (bars - spaces) / 14;
  const bool oddBright = w.elements[charFirst].bright;
  MagnitudeAndIndex odd[8], even[8];
  unsigned no = 0, ne = 0, extraOdd = 0, extraEven = 0;
  auto add = [&](int index, bool guard) {
    const PartialScanElement& e = w.elements[index];
    const std::int64_t m = static_cast<std::int64_t>(e.weight) + (e.bright ? spread : -spread);
    if (m < 0 || m > INT32_MAX) return false;
    const MagnitudeAndIndex r{index, 0, static_cast<std::int32_t>(m), e.Width(), e.length};
    if (e.bright == oddBright) {
      if (no == 8) return false;
      odd[no++] = r, extraOdd += guard ? 1 : 0;
    } else {
      if (ne == 8) return false;
      even[ne++] = r, extraEven += guard ? 1 : 0;
    }
    return true;
  };
  for (int k = charFirst; k < charFirst + 14; ++k) {
    if (!add(k, false)) return false;
  }
  for (int k = 0; k < n; ++k) {
    if (guards[k] < 0 || guards[k] >= w.count || !add(guards[k], true)) return false;
  }
  VirtualArray<MagnitudeAndIndex> ov{odd, no}, ev{even, ne};
  MagnitudeAndIndex::SortByMagnitude(ov);
  MagnitudeAndIndex::SortByMagnitude(ev);
  MagnitudeAndIndex::CalcUnitWidth(ov, character.oddModules + extraOdd, 1, character.widestOdd + 1, 0);
  MagnitudeAndIndex::CalcUnitWidth(ev, character.evenModules + extraEven, 1, character.widestEven + 1, 0);
  for (const VirtualArray<MagnitudeAndIndex>* v : {&ov, &ev}) {
    for (unsigned i = 0; i < v->count; ++i) {
      for (int k = 0; k < n; ++k) {
        if ((*v)[i].index == guards[k] && (*v)[i].moduleCount != 1) return false;
      }
    }
  }
  return true;
}

bool RSSLimitedDecoder::Protected(const RSSLimitedPartialScanData& left, const RSSLimitedPartialScanData& right,
                                  const BarSymbolForRSSLimited& l, const BarSymbolForRSSLimited& r,
                                  std::int64_t checkWidth, bool reversed, bool inverted, bool margins) const {
  // The printed left guard is one bar (its space joins the quiet zone), the right one a space and a
  // bar. Read backwards the printed left character is the line's right one: every test is mirrored.
  const RSSLimitedPartialScanData& a = reversed ? right : left;  // the printed left character's window
  const RSSLimitedPartialScanData& b = reversed ? left : right;
  const BarSymbolForRSSLimited& ac = reversed ? r : l;
  const BarSymbolForRSSLimited& bc = reversed ? l : r;
  const int aFirst = reversed ? 14 : 0, bFirst = reversed ? 0 : 14;
  const std::int64_t u = a.elements[aFirst + 13].end - a.elements[aFirst].begin;
  const std::int64_t rw = b.elements[bFirst + 13].end - b.elements[bFirst].begin;
  const std::int64_t w = checkWidth;
  auto bounds = [&](std::int64_t x, std::int64_t lo, std::int64_t hi, unsigned& min, unsigned& max) {
    const std::int64_t a0 = x * lo / 26 + w, a1 = x * hi / 26 + w;
    if (a0 < 0 || a1 > 0x7FFFFFFF) return false;
    min = static_cast<unsigned>(a0), max = static_cast<unsigned>(a1);
    return true;
  };
  // A window reaching n elements past a character window on its outer side; false when it cannot be
  // formed within the bounds.
  auto beyond = [&](CommonPartialScanData& out, const RSSLimitedPartialScanData& from, bool before, unsigned min,
                    unsigned max) {
    const bool set = before ? out.ReverceSet(from, 28, min, max) : out.Set(from, 28, min, max);
    return set && static_cast<unsigned>(out.Width()) >= min && static_cast<unsigned>(out.Width()) <= max;
  };
  auto margin = [&](const CommonPartialScanData& x, std::int64_t length, bool after) {
    const unsigned n = length < 0 ? 0u : static_cast<unsigned>(length);
    return inverted ? x.CheckBlackMargin(n, after, true, 0) : x.CheckMargin(n, after, true, 0);
  };
  unsigned min = 0, max = 0;
  // The left guard: one element past the printed left character. Without the protection only the
  // guards' extent is asked for, with a module more room for a guard bar grown by ink spread: the
  // split of a guard with the character's elements makes such a bar, or one kept sharp beside the
  // quiet zone while the character's narrow elements blur, two modules.
  PartialScanData<29> leftGuard;
  if (!bounds(u, 26, margins ? 28 : 29, min, max) || !beyond(leftGuard, a, !reversed, min, max)) return false;
  {
    const int guard = reversed ? 28 : 0;
    const int charFirst = reversed ? 14 : 1, checkFirst = reversed ? 0 : 15;
    if (margins && !CheckGuardBar(leftGuard, charFirst, checkFirst, &guard, 1, ac)) return false;
  }
  // The right guard: two elements past the printed right character.
  PartialScanData<30> rightGuard;
  if (!bounds(rw, 27, margins ? 29 : 30, min, max) || !beyond(rightGuard, b, reversed, min, max)) return false;
  {
    const int guards[2] = {reversed ? 0 : 28, reversed ? 1 : 29};
    const int charFirst = reversed ? 2 : 14, checkFirst = reversed ? 16 : 0;
    if (margins && !CheckGuardBar(rightGuard, charFirst, checkFirst, guards, 2, bc)) return false;
  }
  if (!margins) return true;
  // Without ten modules of quiet zone before the left guard, four more elements there that make
  // six to eight modules are the rest of a longer symbol.
  if (!margin(leftGuard, u * 10 / 26, reversed)) {
    PartialScanData<32> longer;
    if (bounds(u, 32, 34, min, max) && (reversed ? longer.Set(a, 28, min, max) : longer.ReverceSet(a, 28, min, max)) &&
        static_cast<unsigned>(longer.Width()) > min && static_cast<unsigned>(longer.Width()) < max) {
      return false;
    }
  }
  return margin(leftGuard, u / 26, reversed) && margin(rightGuard, rw * 5 / 26, !reversed);
}

bool RSSLimitedDecoder::ExecuteBinarization(const ScanLineIterator& line, StackInterface<BarSymbol>& bars,
                                            bool& inverted, bool& reversed) const {
  if (!s_.readLimited.Bool() || line.current == nullptr) return false;
  RSSLimitedStartPartialScanData check;
  BarSymbolForRSSLimited c;
  const bool found = FindLimitedCheckWindow(line, check, c);
  if (!found) return false;
  const std::int64_t w = check.Width();
  const unsigned lo = static_cast<unsigned>(w + 24 * w / 18), hi = static_cast<unsigned>(w + 28 * w / 18);
  RSSLimitedPartialScanData left, right;
  if (!left.ReverceSet(check, 14, lo, hi) || left.elements[14].begin != check.elements[0].begin) return false;
  if (static_cast<unsigned>(left.Width()) < lo || static_cast<unsigned>(left.Width()) > hi) return false;
  if (!right.Set(check, 14, lo, hi) || right.elements[13].end != check.elements[13].end) return false;
  if (static_cast<unsigned>(right.Width()) < lo || static_cast<unsigned>(right.Width()) > hi) return false;
  BarSymbolForRSSLimited l, r;
  if (!left.CalcBarSymbol(0, l) || !right.CalcBarSymbol(1, r)) return false;
  auto agrees = [](std::int32_t a, std::int32_t b, std::int32_t k) {
    return a >= 0 && b >= 0 && k >= 0 && (a + b) % 89 == k % 89;
  };
  const bool forwardOk = agrees(l.forward, r.forward, c.forward);
  const bool reverseOk = agrees(l.reverse, r.reverse, c.reverse);
  if (!forwardOk && !reverseOk) return false;
  const int k = check.elements[0].bright ? 1 : 0;
  const int p = Detail().polarity.Enum();
  bool back;
  if (p == kPositive) {
    back = k == 0;
  } else if (p == kNegative) {
    back = k == 1;
  } else {
    back = !forwardOk;
  }
  if (back ? !reverseOk : !forwardOk) return false;
  inverted = back ? k == 1 : k == 0;
  reversed = back;
  // Three characters whose checksum agrees turn up inside other symbols' bars (an EAN-8's end with its
  // add-on and ruled bars beside it, a DataBar printed with ink spread): the guards must be there too.
  if (!Protected(left, right, l, r, w, back, inverted, s_.protectUpcA.Bool())) return false;
  const BarSymbolForRSSLimited* parts[3] = {&l, &c, &r};
  bars.Clear();
  for (const BarSymbolForRSSLimited* x : parts) {
    const BarSymbol b{static_cast<std::uint32_t>(back ? x->reverse : x->forward), x->begin, x->end, x->moduleWidth,
                      check.contrast, 0};
    if (!bars.Push(b)) return false;
  }
  Tuning().Push(left);
  Tuning().Push(check);
  Tuning().Push(right);
  return true;
}

bool RSSLimitedDecoder::Start(const StackInterface<BarSymbol>& bars, bool reversed, LabelText& out) const {
  if (bars.Count() != 3) return false;
  const std::uint32_t left = reversed ? bars.first[2].value : bars.first[0].value;
  const std::uint32_t right = reversed ? bars.first[0].value : bars.first[2].value;
  std::uint64_t v = static_cast<std::uint64_t>(left / 89) * 2013571ull + right / 89;
  unsigned modifier = 1u << 8;
  if (v >= kLinkage) {
    v -= kLinkage;
    modifier |= 1u << 11;
  }
  // The item starts 0 or 1; the characters reach further, below the offset and above it, where no
  // symbol's value lies.
  if (v >= 2000000000000ull) return false;
  const bool check = s_.transmitCheckDigit.Bool();
  if (check) modifier |= 1u << 10;
  out.symbology = RSSDecoder::kSymbology;
  out.modifier = modifier;
  if (s_.transmitApplicationIdentifier.Bool() && !AppendBytes(out.data, "01", 2)) return false;
  char digits[14];
  unsigned weighted = 0;
  std::uint64_t power = 1000000000000ull;
  for (int n = 0; n < 13; ++n, power /= 10) {
    const unsigned d = static_cast<unsigned>(v / power % 10);
    digits[n] = static_cast<char>('0' + d);
    weighted += n % 2 == 0 ? 3 * d : d;
  }
  digits[13] = static_cast<char>('0' + (10 - weighted % 10) % 10);
  return AppendBytes(out.data, digits, check ? 14 : 13);
}

}  // namespace DEC2DZarn
