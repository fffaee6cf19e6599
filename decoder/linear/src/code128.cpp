#include "linear/code128.h"

#include "linear/codablock_f.h"
#include "linear/code128_window.h"

#include <cstdlib>
#include <initializer_list>

namespace DEC2DZarn {

namespace {

std::int64_t Abs64(std::int64_t v) { return v < 0 ? -v : v; }

// Element k in reading order (of a window, or of a window's corrected elements).
template <class W>
const PartialScanElement& Read(const W& w, bool reversed, int k) {
  return w.elements[reversed ? w.count - 1 - k : k];
}

// Module widths of bars and spaces must be plausible against their weight sums.
bool Plausible(const std::int32_t* barWeights, const std::int32_t* spaceWeights, std::int64_t ld, std::int64_t ls,
               std::int64_t m) {
  if (m <= 0 || m >= 11) return false;
  std::int64_t minBar = INT64_MAX, maxBar = INT64_MIN, minSpace = INT64_MAX, maxSpace = INT64_MIN;
  for (int i = 0; i < 3; ++i) {
    if (barWeights[i] < minBar) minBar = barWeights[i];
    if (barWeights[i] > maxBar) maxBar = barWeights[i];
    if (spaceWeights[i] < minSpace) minSpace = spaceWeights[i];
    if (spaceWeights[i] > maxSpace) maxSpace = spaceWeights[i];
  }
  if (8 * minBar < ld / m || 8 * minSpace < ls / (11 - m)) return false;
  if (maxBar >= 5 * ld / m || maxSpace >= 5 * ls / (11 - m)) return false;
  return true;
}

template <class W>
void FillSymbol(const W& w, std::uint32_t value, BarSymbol& out) {
  out.value = value;
  out.begin = w.elements[0].begin;
  out.end = w.elements[w.count - 1].end;
  out.moduleWidth = static_cast<std::uint32_t>((out.end - out.begin) / 11);
  out.contrast = w.contrast;
  out.flag = 0;
}

}  // namespace

bool Code128Decoder::IsStartPattern(std::uint32_t pattern) { return pattern == 355 || pattern == 367 || pattern == 379; }

unsigned Code128Decoder::ValueOf(std::uint32_t pattern) { return pattern < 1024 ? Table()[pattern >> 2][3] : 255; }

namespace {

// Three records in ascending magnitude. Distinct magnitudes have one order, whatever the sort;
// equal ones are left where the shared sort leaves them.
void SortThree(MagnitudeAndIndex (&r)[3]) {
  const std::int32_t a = r[0].magnitude, b = r[1].magnitude, c = r[2].magnitude;
  if (a == b || b == c || a == c) {
    VirtualArray<MagnitudeAndIndex> view{r, 3};
    MagnitudeAndIndex::SortByMagnitude(view);
    return;
  }
  auto order = [&r](int i, int j) {
    if (r[j].magnitude < r[i].magnitude) {
      const MagnitudeAndIndex t = r[i];
      r[i] = r[j];
      r[j] = t;
    }
  };
  order(0, 1);
  order(1, 2);
  order(0, 1);
}

// MagnitudeAndIndex::CalcUnitWidthOnlyMagnitude(records, total, 1, 4, offset) over three records.
void ShareThree(MagnitudeAndIndex* r, std::int64_t total, std::int64_t offset) {
  std::int64_t m[3], s = 0;
  for (int i = 0; i < 3; ++i) {
    const std::int64_t v = offset + r[i].magnitude;
    m[i] = v > 0 ? v : 0;
    s += m[i];
  }
  std::int64_t t = total;
  for (int i = 0; i < 2; ++i) {
    const std::int64_t k = 3 - i;
    const std::int64_t v = s == 0 ? 0 : (s / 2 + m[i] * t) / s;
    std::int64_t c = 1;
    const std::int64_t rest = t - 4 * (k - 1);
    if (rest > c) c = rest;
    if (v > c) c = v;
    if (c > t / k) c = t / k;
    r[i].moduleCount = static_cast<std::uint32_t>(c);
    t -= c;
    s -= m[i];
  }
  r[2].moduleCount = static_cast<std::uint32_t>(t);
}

}  // namespace

namespace {

// Module counts of one colour in reading order, four bits an element (bars at 0, 2, 4 and spaces at
// 1, 3, 5 both land on bits 0, 4, 8).
unsigned CountKey(const MagnitudeAndIndex* r) {
  unsigned key = 0;
  for (int k = 0; k < 3; ++k) key |= r[k].moduleCount << ((r[k].index & ~1) * 2);
  return key;
}

// The opening character of a search: read forwards one of the three starts (211412, 211214,
// 211232), read backwards the stop's last six elements (233111).
bool OpeningBars(unsigned key, bool reversed) { return reversed ? key == 0x132u : key == 0x112u || key == 0x312u; }
bool OpeningSpaces(unsigned bars, unsigned spaces, bool reversed) {
  if (reversed) return bars == 0x132u && spaces == 0x113u;
  return bars == 0x112u ? spaces == 0x241u || spaces == 0x421u : bars == 0x312u && spaces == 0x221u;
}

// Recognition by weights; kOpening keeps only the opening character and gives up on a window as
// soon as neither module hypothesis can make one.
template <bool kOpening, class W>
bool RecogniseByWeights(const W& w, bool reversed, BarSymbol& out) {
  MagnitudeAndIndex bars[3], spaces[3];
  std::int32_t barWeights[3], spaceWeights[3];
  std::int64_t ld = 0, ls = 0;
  for (int k = 0; k < 6; ++k) {
    const PartialScanElement& e = Read(w, reversed, k);
    const MagnitudeAndIndex r{k, 0, e.weight, e.Width(), e.length};
    if (k % 2 == 0) {
      bars[k / 2] = r;
      barWeights[k / 2] = e.weight;
      ld += e.weight;
    } else {
      spaces[k / 2] = r;
      spaceWeights[k / 2] = e.weight;
      ls += e.weight;
    }
  }
  const std::int64_t t = ld + ls;
  if (t <= 0) return false;
  SortThree(bars);

  // Two hypotheses for the (even) number of bar modules.
  const int x = 5 * ld < 6 * ls ? 4 : 6;
  const int y = x + 2;
  if (kOpening) {
    // Four bar modules always share 1, 1, 2 in sorted order and six give three only to the bar
    // sorted last: the starts (bars 2-1-1 of four, 2-1-3 of six) need that bar first (four) or
    // third, the stop backwards (2-3-1 of six) second.
    const std::int32_t last = bars[2].index;
    if (reversed ? last != 2 : (x == 4 ? last == 2 : last != 4)) return false;
  }
  MagnitudeAndIndex bx[3], sx[3], by[3], sy[3];
  const int offsetX = static_cast<int>((x * t / 11 - ld) / 3), offsetY = static_cast<int>((y * t / 11 - ld) / 3);
  for (int i = 0; i < 3; ++i) bx[i] = by[i] = bars[i];
  unsigned barKeyX = 0, barKeyY = 0;
  if (kOpening) {
    // The starts' bars hold four or six modules, the stop's six: only such a hypothesis is tried
    // before the other is needed for the residual.
    const bool xMay = !reversed || x == 6, yMay = y == 6;
    if (xMay) ShareThree(bx, x, offsetX), barKeyX = CountKey(bx);
    if (yMay) ShareThree(by, y, offsetY), barKeyY = CountKey(by);
    if (!OpeningBars(barKeyX, reversed) && !OpeningBars(barKeyY, reversed)) return false;
    if (!xMay) ShareThree(bx, x, offsetX);
    if (!yMay) ShareThree(by, y, offsetY);
  } else {
    ShareThree(bx, x, offsetX);
    ShareThree(by, y, offsetY);
  }
  SortThree(spaces);
  for (int i = 0; i < 3; ++i) sx[i] = sy[i] = spaces[i];
  ShareThree(sx, 11 - x, -offsetX);
  ShareThree(sy, 11 - y, -offsetY);
  if (kOpening && !OpeningSpaces(barKeyX, CountKey(sx), reversed) && !OpeningSpaces(barKeyY, CountKey(sy), reversed)) {
    return false;
  }

  // Residual of each hypothesis against the weights.
  std::int64_t i = 0, md = 0, dd = 0, wd = 0, nd = 0, pd = 0, qd = 0;
  std::int64_t j = 0, ms = 0, ds = 0, ws = 0, ns = 0, os = 0, qs = 0;
  for (int k = 0; k < 3; ++k) {
    if (bx[k].moduleCount == by[k].moduleCount) {
      i += bx[k].moduleCount, ++md, dd += bx[k].magnitude;
    } else {
      wd += bx[k].magnitude, ++nd, pd += bx[k].moduleCount, qd += by[k].moduleCount;
    }
    if (sx[k].moduleCount == sy[k].moduleCount) {
      j += sx[k].moduleCount, ++ms, ds += sx[k].magnitude;
    } else {
      ws += sx[k].magnitude, ++ns, os += sx[k].moduleCount, qs += sy[k].moduleCount;
    }
  }
  if (md != ns && md + ms != 0) {
    std::int64_t r = (dd - t * i / 11 + t * j / 11 - ds) / (md + ms);
    const std::int64_t limit = t / 44;
    if (r > limit) r = limit;
    if (r < -limit) r = -limit;
    ds += ms * r;
    dd -= md * r;
    ws += ns * r;
    wd -= nd * r;
  }
  const std::int64_t base = dd + ws - wd - ds;
  const std::int64_t scoreX = base - t * (i + os - pd - j) / 11;
  const std::int64_t scoreY = base - (i + qs - qd - j) * t / 11;
  const bool takeX = Abs64(scoreX) < Abs64(scoreY);
  const MagnitudeAndIndex* b = takeX ? bx : by;
  const MagnitudeAndIndex* s = takeX ? sx : sy;
  // The counts back in element order (bars at even, spaces at odd places); they sum to 11.
  std::uint32_t modules[6];
  for (int k = 0; k < 3; ++k) {
    modules[b[k].index] = b[k].moduleCount;
    modules[s[k].index] = s[k].moduleCount;
  }
  unsigned value = 0;
  for (int k = 0; k < 6; ++k) {
    for (std::uint32_t m = 0; m < modules[k]; ++m) value = (value << 1) | static_cast<unsigned>(k % 2);
  }
  if (kOpening && !(reversed ? value == Code128Decoder::kStopPattern : Code128Decoder::IsStartPattern(value))) {
    return false;
  }
  if (!Plausible(barWeights, spaceWeights, ld, ls, takeX ? x : y)) return false;
  FillSymbol(w, value, out);
  return true;
}

}  // namespace

bool Code128PartialScanData::CalcBarSymbolPart(bool reversed, BarSymbol& out) const {
  return RecogniseByWeights<false>(*this, reversed, out);
}

bool Code128PartialScanData::CalcOpeningBarSymbolPart(bool reversed, BarSymbol& out) const {
  return RecogniseByWeights<true>(*this, reversed, out);
}

bool Code128PartialScanData::CalcCorrectedOpeningBarSymbolPart(bool reversed, BarSymbol& out) const {
  if (count != 6) {
    Code128PartialScanData corrected = *this;
    corrected.Correct();
    return corrected.CalcOpeningBarSymbolPart(reversed, out);
  }
  // Without a correction step the elements stay as they are.
  const std::int32_t c = ((maxWhite - minBlack) >> 2) & 0xFF;
  if (c == 0) return RecogniseByWeights<true>(*this, reversed, out);
  // The corrected edges as Correct places them: each element narrowed to its weight about its
  // centre, each shared edge between the narrowed ends weighed by the two elements' strengths.
  std::int32_t begin[6], end[6];
  // Half the narrowed width, (weight / c) / 2, in one division: truncated quotients nest
  // (q / a) / b == q / (a * b) for positive a and b, whatever the sign of q.
  const std::int32_t c2 = 2 * c;
  auto narrow = [&](int k) {
    const PartialScanElement& e = elements[k];
    const std::int32_t half = e.weight / c2, centre = (e.begin + e.end) / 2;
    begin[k] = centre - half;
    end[k] = centre + half;
  };
  auto strength = [this](const PartialScanElement& e) -> std::int64_t {
    return e.bright ? (maxWhite - e.level) + 1 : (e.level - minBlack) + 1;
  };
  // Edge k (between elements k and k + 1) reads only their narrowed ends, so edges are placed in
  // any order: each end[k] and begin[k + 1] is written by its own edge alone.
  std::int64_t strong[6];
  auto edge = [&](int k) {
    const std::int64_t ea = strong[k], eb = strong[k + 1], sum = ea + eb;
    const std::int32_t at = sum != 0 ? static_cast<std::int32_t>((ea * end[k] + eb * begin[k + 1]) / sum) : end[k];
    end[k] = at;
    begin[k + 1] = at;
  };
  std::int32_t weight[6];
  auto settle = [&](int k) { weight[k] = (end[k] - begin[k]) * c; };
  if (reversed) {
    // Backwards the bar at 3 must weigh at least the bars at 5 and 1 (see below; a refusal of either
    // kind returns the same): the far end's elements first, so a lighter 3 than 5 ends the window
    // before the near end's two edges are divided out.
    for (int k = 2; k < 6; ++k) narrow(k), strong[k] = strength(elements[k]);
    edge(2), edge(3), edge(4);
    settle(3), settle(4), settle(5);
    if (weight[3] < weight[5]) return false;
    for (int k = 0; k < 2; ++k) narrow(k), strong[k] = strength(elements[k]);
    edge(0), edge(1);
    settle(0), settle(1), settle(2);
    if (weight[3] < weight[1]) return false;
    std::int64_t total = 0;
    for (int k = 0; k < 6; ++k) total += weight[k];
    if (total <= 0) return false;
  } else {
    for (int k = 0; k < 6; ++k) narrow(k), strong[k] = strength(elements[k]);
    for (int k = 0; k < 5; ++k) edge(k);
    std::int64_t ld = 0, ls = 0;
    for (int k = 0; k < 6; ++k) {
      settle(k);
      (k % 2 == 0 ? ld : ls) += weight[k];
    }
    if (ld + ls <= 0) return false;
    // The bar sorted heaviest decides (see RecogniseByWeights): refused here when a strictly heavier
    // bar rules it out, whatever order equal weights take; the corrected window is built otherwise.
    const std::int32_t b0 = weight[0], b1 = weight[2], b2 = weight[4];
    if (5 * ld < 6 * ls) {
      if (b1 > b0 && b1 > b2) return false;
    } else if (b2 < b0 || b2 < b1) {
      return false;
    }
  }
  // The corrected elements alone: recognition reads nothing else of the window but its contrast.
  struct {
    PartialScanElement elements[6];
    std::int32_t count;
    std::uint32_t contrast;
  } corrected;
  for (int k = 0; k < 6; ++k) {
    const PartialScanElement& e = elements[k];
    corrected.elements[k] =
        PartialScanElement{e.bright, e.bright ? maxWhite : minBlack, begin[k], end[k], e.length, weight[k]};
  }
  corrected.count = 6;
  corrected.contrast = contrast;
  return RecogniseByWeights<true>(corrected, reversed, out);
}

namespace {

// Recognition by bar-plus-space pairs. The pair sums survive into the element widths (neighbours
// add up to them), so kOpening gives up once a set of pairs cannot be the opening character's.
template <bool kOpening>
bool RecogniseByPairs(const Code128PartialScanData& w, bool reversed, BarSymbol& out) {
  std::int32_t span = 0;
  const PartialScanElement* e[6];
  for (int k = 0; k < 6; ++k) {
    e[k] = &Read(w, reversed, k);
    span += e[k]->length;
  }
  if (span <= 16) return false;
  std::int32_t barWeights[3], spaceWeights[3];
  std::int64_t ld = 0, ls = 0;
  for (int k = 0; k < 3; ++k) {
    barWeights[k] = e[2 * k]->weight;
    spaceWeights[k] = e[2 * k + 1]->weight;
    ld += barWeights[k];
    ls += spaceWeights[k];
  }
  const bool byMagnitude =
      (w.minWhite - w.maxBlack) < ((w.maxBlack + w.maxWhite) / 2 - (w.minWhite + w.minBlack) / 2);
  // Pair sets: (e0+e1, e2+e3, e4+e5) and (e1+e2, e3+e4, e5+e0).
  std::int32_t modules[2][3];
  for (int set = 0; set < 2; ++set) {
    MagnitudeAndIndex pairs[3];
    for (int k = 0; k < 3; ++k) {
      const PartialScanElement& a = *e[(2 * k + set) % 6];
      const PartialScanElement& b = *e[(2 * k + set + 1) % 6];
      pairs[k] = MagnitudeAndIndex{k, 0, a.weight + b.weight, a.Width() + b.Width(), a.length + b.length};
    }
    if (kOpening) {
      // Eleven modules over three pairs of two to seven: the pair sorted heaviest takes four to
      // seven, the others two to four (the lightest at most three). The opening's first pair holds
      // two or three forwards, so it is not strictly the heaviest; backwards five or six, so no
      // pair is strictly heavier, and the first set's second pair four, so it is not strictly the
      // lightest.
      const std::int32_t m0 = pairs[0].magnitude, m1 = pairs[1].magnitude, m2 = pairs[2].magnitude;
      if (reversed ? (m1 > m0 || m2 > m0 || (set == 0 && m1 < m0 && m1 < m2)) : (m0 > m1 && m0 > m2)) return false;
    }
    VirtualArray<MagnitudeAndIndex> view{pairs, 3};
    MagnitudeAndIndex::SortByMagnitudeOf<3>(pairs);
    if (byMagnitude) {
      MagnitudeAndIndex::CalcUnitWidthOf<3>(pairs, 11, 2, 7, 0);
    } else {
      MagnitudeAndIndex::CalcUnitWidthOnlyRawWidth(view, 11, 2, 7, 0);
    }
    MagnitudeAndIndex::SortByIndex(view);
    for (int k = 0; k < 3; ++k) modules[set][k] = static_cast<std::int32_t>(pairs[k].moduleCount);
    if (kOpening) {
      // Forwards the starts' pairs are 3, 2, 3|5, 3|5; backwards the stop's are 5, 6, 4, 2.
      const std::int32_t a = modules[set][0], b = modules[set][1];
      const bool fits = set == 0 ? (reversed ? a == 5 && b == 4 : a == 3 && (b == 3 || b == 5))
                                 : (reversed ? a == 6 && b == 2 : a == 2 && (b == 3 || b == 5));
      if (!fits) return false;
    }
  }
  const std::int32_t p0 = modules[0][0], p2 = modules[0][1], p1 = modules[1][0], p3 = modules[1][1];
  std::int32_t d = 0;
  for (std::int32_t c : {1 + p1 + p3, 1 + p0 + p3, 1 + p0 + p2}) {
    if (c > d) d = c;
  }
  std::int32_t m[6] = {d - p1 - p3, p0 + p1 + p3 - d, d - p0 - p3, p0 + p2 + p3 - d, d - p0 - p2, 11 - d};
  if ((m[0] + m[2] + m[4]) % 2 != 0) {
    for (int k = 0; k < 6; ++k) m[k] += k % 2 == 0 ? 1 : -1;
  }
  if (m[1] <= 0 || m[3] <= 0 || m[5] <= 0) return false;
  if (m[0] + m[1] + m[2] + m[3] + m[4] + m[5] != 11) return false;
  unsigned value = 0;
  for (int k = 0; k < 6; ++k) {
    for (int n = 0; n < m[k]; ++n) value = (value << 1) | static_cast<unsigned>(k % 2);
  }
  if (kOpening && !(reversed ? value == Code128Decoder::kStopPattern : Code128Decoder::IsStartPattern(value))) {
    return false;
  }
  if (!Plausible(barWeights, spaceWeights, ld, ls, m[0] + m[2] + m[4])) return false;
  FillSymbol(w, value, out);
  return true;
}

}  // namespace

bool Code128PartialScanData::CalcBarSymbolForBigger(bool reversed, BarSymbol& out) const {
  return RecogniseByPairs<false>(*this, reversed, out);
}

bool Code128PartialScanData::CalcOpeningBarSymbolForBigger(bool reversed, BarSymbol& out) const {
  return RecogniseByPairs<true>(*this, reversed, out);
}

namespace {

// Module widths of a pattern word's six elements; false unless it has six.
bool ModulesOf(std::uint32_t pattern, std::int32_t (&modules)[6]) {
  for (int k = 0; k < 6; ++k) modules[k] = 0;
  int run = 0;
  for (int bit = 10; bit >= 0; --bit) {
    if (bit < 10 && ((pattern >> bit) & 1u) != ((pattern >> (bit + 1)) & 1u) && ++run > 5) return false;
    ++modules[run];
  }
  return run == 5;
}

// The element widths of the 107 characters, from the symbol table.
struct CharacterWidths {
  std::int32_t modules[107][6];
  CharacterWidths() {
    for (unsigned word = 0; word < 1024; ++word) {
      const unsigned value = Code128Decoder::ValueOf(word);
      std::int32_t m[6];
      if (value >= 107 || !ModulesOf(word, m) || (m[0] + m[2] + m[4]) % 2 != 0 || (word & 1u) == 0) continue;
      for (int k = 0; k < 6; ++k) modules[value][k] = m[k];
    }
  }
};

// How far a character's bar-plus-space sums lie from the measured ones, in elevenths of the
// character's width.
std::int64_t PairMisfit(const std::int64_t (&e)[6], std::int64_t total, const std::int32_t (&modules)[6]) {
  std::int64_t misfit = 0;
  for (int k = 0; k < 5; ++k) {
    const std::int64_t off = 11 * (e[k] + e[k + 1]) - (modules[k] + modules[k + 1]) * total;
    misfit += off < 0 ? -off : off;
  }
  return misfit;
}

}  // namespace

// A bar and the space after it (or a space and the bar after it) run from one edge to the next edge
// of the same kind, which ink spread moves alike: those five sums measure the character as printed.
// A character recognised from the element weights is refused when another character fits the sums
// by far better (two misread characters can still pass the check character); blur leaves the sums
// of the right one close enough.
bool Code128Decoder::PairsAgree(const CommonPartialScanData& window, bool reversed, std::uint32_t pattern) {
  static const CharacterWidths table;
  std::int32_t modules[6];
  if (window.count != 6 || !ModulesOf(pattern, modules)) return false;
  std::int64_t e[6], total = 0;
  for (int k = 0; k < 6; ++k) {
    e[k] = window.elements[reversed ? 5 - k : k].Width();
    total += e[k];
  }
  if (total <= 0) return false;
  // Two modules in all: characters misread under ink spread were seen three and more modules worse
  // than the best fit, right ones under 1.5 px of blur less than one.
  const std::int64_t misfit = PairMisfit(e, total, modules), margin = 2 * total;
  if (misfit < margin) return true;
  for (const auto& other : table.modules) {
    if (misfit - PairMisfit(e, total, other) >= margin) return false;
  }
  return true;
}

bool Code128Decoder::Recognise(Code128PartialScanData& window, bool reversed, BarSymbol& out) const {
  if (bigger_) return window.CalcBarSymbolForBigger(reversed, out) && PairsAgree(window, reversed, out.value);
  // Correction moves the edges: the sums are measured before it.
  const Code128PartialScanData raw = window;
  window.Correct();
  return window.CalcBarSymbolPart(reversed, out) && PairsAgree(raw, reversed, out.value);
}

bool Code128Decoder::Margin(const CommonPartialScanData& window, std::int32_t width, bool after, bool inner,
                            int skipCount) const {
  const unsigned length = static_cast<unsigned>((width * 10) / 11) * QuietZone() / 7;
  const unsigned skip = skipCount >= 0 ? static_cast<unsigned>(skipCount) : (code128_.smartQuietZone.Bool() ? 2 : 0);
  return negative_ ? window.CheckBlackMargin(length, after, inner, skip) : window.CheckMargin(length, after, inner, skip);
}

bool Code128Decoder::MarginOf(const CommonPartialScanData& window, std::int32_t width, unsigned quiet,
                              unsigned skip) const {
  const unsigned length = static_cast<unsigned>((width * 10) / 11) * quiet / 7;
  return Code128MarginBefore(window, negative_, length, false, skip);
}

bool Code128Decoder::FinalBarFits(const PartialScanElement& first, const PartialScanElement& last,
                                  const ScanElement* after, const ScanLineIterator& line, bool reversed,
                                  bool negative) {
  const ScanElement* const lo = line.first < line.last ? line.first : line.last;
  const ScanElement* const hi = line.first < line.last ? line.last : line.first;
  const ScanElement* const bar = reversed ? line.current - line.step : after;
  if (bar == nullptr || bar < lo || bar > hi || bar->bright != negative) return false;
  // Edges of one kind only, so that ink spread cancels: the bar with the space beside it spans three
  // modules, the stop from its first bar to the final one (forwards, mirrored backwards) eleven.
  const std::int64_t pair = reversed ? std::int64_t{first.end} - bar->begin : std::int64_t{bar->end} - last.begin;
  const std::int64_t span = reversed ? std::int64_t{last.end} - bar->end : std::int64_t{bar->begin} - first.begin;
  if (pair <= 0 || span <= 0) return false;
  return 2 * 11 * pair >= 5 * span && 2 * 11 * pair < 7 * span;
}

void Code128Decoder::FindStart(Code128PartialScanData& w, bool reversed, unsigned quiet, unsigned skip,
                               FoundStart& mine, FoundStart* pairs) const {
  // Margin's quiet zone before the window, the settings read once for the search.
  auto margin = [&](std::int32_t width, bool inner) {
    const unsigned length = static_cast<unsigned>((width * 10) / 11) * quiet / 7;
    return Code128MarginBefore(w, negative_, length, inner, skip);
  };
  // A search ends when a margin fails before it has a start; the windows go on while either lasts.
  bool mineOver = false, pairsOver = pairs == nullptr;
  BarSymbol symbol{};
  bool first = true;  // the first window's margin is tested by the caller
  auto keep = [&](const BarSymbol& s, FoundStart& start) {
    if (reversed ? s.value == kStopPattern : IsStartPattern(s.value)) {
      if (PairsAgree(w, reversed, s.value) && margin(s.end - s.begin, true)) {
        start.symbol = s;
        start.window = w;
        start.found = true;
      }
    }
  };
  do {
    if (!first && !margin(w.Width(), false)) {
      mineOver = mineOver || !mine.found;
      pairsOver = pairsOver || !pairs->found;
      if (mineOver && pairsOver) return;
      continue;
    }
    first = false;
    if (!mineOver) {
      // Only an opening character counts here; recognition by weights reads corrected edges, so the
      // window itself goes on unedited.
      const bool ok = bigger_ ? w.CalcOpeningBarSymbolForBigger(reversed, symbol)
                              : w.CalcCorrectedOpeningBarSymbolPart(reversed, symbol);
      if (ok) keep(symbol, mine);
    }
    if (!pairsOver && w.CalcOpeningBarSymbolForBigger(reversed, symbol)) keep(symbol, *pairs);
  } while (DeleteCode128StartNoise(w));
}

bool Code128Decoder::ExecuteBinarization(const ScanLineIterator& line, StackInterface<BarSymbol>& bars,
                                         bool& inverted, bool& reversed) const {
  const bool session = session_ != nullptr && *session_ != 0;
  if (pairs_ != nullptr) pairs_->shared_.session = 0;  // kept only by a search that ends
  const ScanLineIterator& kept = shared_.line;
  // The partner keeps a search for this decoder only once it has passed the gates below on this
  // line in this session, with the same settings and polarity: they pass here too.
  const bool partnered = session && shared_.session == *session_ && kept.first == line.first &&
                         kept.last == line.last && kept.current == line.current && kept.step == line.step;
  if (!partnered) {
    if (!PolarityAllows(Detail(), negative_)) return false;
    if (!code128_.read.Bool() && !code128_.programming.Bool() && !codablock_.read.Bool()) return false;
    if (!line.HasNext()) return false;
  }
  inverted = negative_;
  reversed = line.current->bright != negative_;

  if (partnered) {
    // The partner's search over these windows found this decoder's start (or none).
    shared_.session = 0;
    bars.Clear();
    if (!shared_.start.found) return false;
  }
  // Most calls end at the first window: the windows of the characters after a start are made
  // only past it.
  Code128PartialScanData w;
  BarSymbol held{};
  if (partnered) {
    held = shared_.start.symbol;
    w = shared_.start.window;
  } else {
    const bool share = session && pairs_ != nullptr;
    // The partner lays the same first window with the same margin: a candidate refused here is
    // refused there too.
    auto refuseBoth = [&]() {
      if (share) {
        pairs_->shared_.start.found = false;
        pairs_->shared_.session = *session_;
        pairs_->shared_.line = line;
      }
      return false;
    };
    if (!SetCode128StartLevels(w, line)) return refuseBoth();
    bars.Clear();
    // The first margin needs no noise weights: it is asked before they are taken.
    const unsigned quiet = QuietZone(), skip = code128_.smartQuietZone.Bool() ? 2 : 0;
    if (!MarginOf(w, w.Width(), quiet, skip)) return refuseBoth();
    WeighCode128StartWindow(w);
    FoundStart mine;
    if (share) pairs_->shared_.start.found = false;
    FindStart(w, reversed, quiet, skip, mine, share ? &pairs_->shared_.start : nullptr);
    if (share) {
      pairs_->shared_.session = *session_;
      pairs_->shared_.line = line;
    }
    if (!mine.found) return false;
    held = mine.symbol;
    w = mine.window;
  }
  // Backwards the stop came first: its elements for the final bar's test at the end.
  const PartialScanElement stopFirst = w.elements[0], stopLast = w.elements[5];
  if (!bars.Push(held)) return false;
  Tuning().Push(w);

  Code128PartialScanData b;
  BarSymbol symbol{};
  for (;;) {
    const std::int32_t width = w.Width();
    if (!w.SetNextRunLengthData(static_cast<unsigned>(5 * width / 6), static_cast<unsigned>(6 * width / 5))) {
      return false;
    }
    b = w;
    if (!Recognise(w, reversed, symbol)) return false;
    const bool isStart = IsStartPattern(symbol.value), isStop = symbol.value == kStopPattern;
    if (reversed ? isStop : isStart) return false;
    const bool end = reversed ? isStart : isStop;
    if (end && !Margin(b, w.Width(), true, true)) return false;
    if (end && !(reversed ? FinalBarFits(stopFirst, stopLast, nullptr, line, true, negative_)
                          : FinalBarFits(b.elements[0], b.elements[5], b.iterator.current, line, false, negative_))) {
      return false;
    }
    w = b;
    if (!bars.Push(symbol)) return false;
    Tuning().Push(w);
    if (end) return true;
  }
}

bool Code128Decoder::CheckCheckDigit(const StackInterface<BarSymbol>& bars, bool reversed) const {
  const unsigned n = bars.Count();
  if (n < 4) return false;
  unsigned k = 0;
  while (k < n && (ValueOf(InReadingOrder(bars, reversed, k).value) < 103 ||
                   ValueOf(InReadingOrder(bars, reversed, k).value) > 105)) {
    ++k;
  }
  if (k == n) return false;
  std::uint64_t sum = ValueOf(InReadingOrder(bars, reversed, k).value);
  unsigned position = 0, previous = 0;
  for (++k; k < n; ++k) {
    const unsigned value = ValueOf(InReadingOrder(bars, reversed, k).value);
    if (value == 106) {
      const std::uint64_t check = previous;
      // The check character itself was added with weight `position`.
      return (sum - position * check) % 103 == check;
    }
    if (value > 106) return false;
    ++position;
    sum += static_cast<std::uint64_t>(value) * position;
    previous = value;
  }
  return false;
}

bool Code128Decoder::Translate(const StackInterface<BarSymbol>& bars, bool reversed, StackInterface<char>& data,
                               Translation& info) {
  info = Translation{};
  data.Clear();
  const unsigned n = bars.Count();
  unsigned k = 0;
  while (k < n && !IsStartPattern(InReadingOrder(bars, reversed, k).value)) ++k;
  if (k == n) return false;
  const unsigned startAt = k;
  unsigned stopAt = startAt;
  while (stopAt < n && ValueOf(InReadingOrder(bars, reversed, stopAt).value) != 106) ++stopAt;
  if (stopAt == n) return false;
  const unsigned checkPosition = stopAt - startAt - 1;  // the start is position 0

  int set = 0;  // 0 A, 1 B, 2 C
  bool shift = false, mark = false, extended = false, lastWasFnc4 = false;
  unsigned appendedPrevious = 0;
  for (unsigned position = 0; position <= checkPosition; ++position) {
    const std::uint32_t pattern = InReadingOrder(bars, reversed, startAt + position).value;
    if (ValueOf(pattern) > 105) return false;
    const std::uint8_t* row = Table()[pattern >> 2];
    const int column = (set < 2 && shift) ? 1 - set : set;
    shift = false;
    const std::uint8_t meaning = row[column];
    unsigned appended = 0;
    const bool wasFnc4 = lastWasFnc4;
    lastWasFnc4 = false;
    if (meaning < 0x80) {
      char bytes[2];
      if (set == 2) {
        bytes[0] = static_cast<char>('0' + meaning / 10);
        bytes[1] = static_cast<char>('0' + meaning % 10);
        appended = 2;
      } else {
        // A lone FNC4 flips the next data character against the latched mode: extended while the
        // mode is off, plain ASCII while it is on.
        bytes[0] = static_cast<char>(mark != extended ? meaning + 128 : meaning);
        mark = false;
        appended = 1;
      }
      if (!AppendBytes(data, bytes, appended)) return false;
    } else {
      switch (meaning) {
        case kFnc1:
          if (position == 1 || position == 2) {
            info.modifier = (info.modifier & ~3u) | position;
          } else {
            const char gs = 0x1D;
            if (!AppendBytes(data, &gs, 1)) return false;
            appended = 1;
          }
          break;
        case kFnc2:
          if (position != checkPosition) info.modifier |= 1u << 3;
          break;
        case kFnc3:
          if (position == 1 && position != checkPosition) info.modifier |= 1u << 4;
          break;
        case kFnc4:
          if (wasFnc4) {
            extended = !extended;
            mark = false;
          } else {
            mark = true;
            lastWasFnc4 = true;
          }
          break;
        case kShift:
          shift = true;
          break;
        case kCodeA:
        case kStartA:
          set = 0;
          break;
        case kCodeB:
        case kStartB:
          set = 1;
          break;
        case kCodeC:
        case kStartC:
          set = 2;
          break;
        default:
          return false;
      }
    }
    if (position == checkPosition) {
      // The check character never reaches the data.
      for (unsigned i = 0; i < appended; ++i) data.Pop();
    } else if (position > 0) {
      info.setBeforeLast = info.setAfterLast;
      info.setAfterLast = set;
      info.lastPairFourBytes = appendedPrevious + appended == 4;
      appendedPrevious = appended;
    } else {
      info.setAfterLast = set;
    }
  }
  return true;
}

bool Code128Decoder::Start(const StackInterface<BarSymbol>& bars, bool reversed, LabelText& out) const {
  Translation info;
  if (!Translate(bars, reversed, out.data, info)) return false;
  unsigned modifier = info.modifier;
  const unsigned length = out.data.Count();
  unsigned kind = 0;
  int rows = 0, row = 0;
  if (codablock_.read.Bool() && CodablockFDecoder::CalcTotalRowsAndRowNumber(reversed, bars, kind, rows, row)) {
    if (info.lastPairFourBytes) modifier |= 1u << 11;
    out.modifier = modifier | (1u << 10);
    out.symbology = kCodablockFRow;
    return true;
  }
  if ((modifier & 3u) == 1) {
    if (!code128_.read.Bool() || !LengthAllowed(gs1_.fixedLength, length & 0xFFFF)) return false;
    // Which way the code set turned at the last data character.
    const int turn = (info.setAfterLast - info.setBeforeLast + 3) % 3;
    if (turn == 1) modifier |= 1u << 8;
    if (turn == 2) modifier |= 1u << 9;
  } else if (modifier & (1u << 4)) {
    if (!code128_.programming.Bool()) return false;
  } else if (!code128_.read.Bool() || !LengthAllowed(code128_.fixedLength, length & 0xFFFF)) {
    return false;
  }
  out.modifier = modifier & ~(1u << 10);
  out.symbology = Symbology();
  return true;
}

bool Code128Decoder::CountModule(const StackInterface<BarSymbol>& bars, unsigned& modules) const {
  modules = 11 * bars.Count();
  return true;
}

}  // namespace DEC2DZarn

#include "linear/multi_line.h"

namespace DEC2DZarn {

bool Code128Decoder::ExecuteBlockBinarization(const StackInterface<ScanLineIterator>& lines,
                                              StackInterface<MultiLineBlockData>& blocks, bool inverted,
                                              bool& reversed) const {
  bool endFound = false;
  const bool isWhite = inverted != reversed;
  StepBlocks(blocks, lines.Count(), [&](std::int32_t line, const MultiLineBlockData& previous, BarSymbol& symbol) {
    const std::int32_t m = static_cast<std::int32_t>(previous.elementWidth);
    const std::int32_t e = previous.GetEndLineCoord(line), b = previous.GetBeginLineCoord(line);
    Code128PartialScanData w;
    if (!w.Set(lines[static_cast<unsigned>(line)], isWhite, e - m, previous.GetContrast(line),
               static_cast<unsigned>((e - b) * 5 / 6), static_cast<unsigned>((e - b) * 6 / 5), 0xFFFFFFFFu) ||
        w.elements[0].begin > e + m) {
      return false;
    }
    const Code128PartialScanData unchanged = w;
    if (!Recognise(w, reversed, symbol)) return false;
    const bool isStart = IsStartPattern(symbol.value), isStop = symbol.value == kStopPattern;
    if (reversed ? isStop : isStart) return false;
    if (!(reversed ? isStart : isStop)) return true;
    endFound = true;
    return Margin(unchanged, symbol.end - symbol.begin, true, true, 0);
  });
  return endFound;
}

bool Code128Decoder::MakeBarSymbolArray(const StackInterface<MultiLineBlockData>& blocks, bool& reversed,
                                        StackInterface<BarSymbol>& bars, unsigned& smallestVote) const {
  const unsigned n = blocks.Count();
  if (n == 0 || n > MultiLineDecodeData::kBlocks) return false;
  VoteList* votes = votes_;
  for (unsigned k = 0; k < n; ++k) {
    votes[k].Clear();
    const MultiLineBlockData& block = blocks.first[k];
    for (const BlockRecord* r = block.records.first; r <= block.records.top; ++r) votes[k].Add(r->symbol.value, 1);
    if (votes[k].Size() == 0) return false;  // a block without a record has no character
    votes[k].SortByCount();
  }
  // The end block: the most votes for an end character, a later block winning ties.
  int endBlock = -1;
  unsigned endVotes = 0;
  for (unsigned k = 0; k < n; ++k) {
    for (unsigned i = 0; i < votes[k].Size(); ++i) {
      const std::uint32_t v = votes[k].Value(i);
      const bool isEnd = reversed ? IsStartPattern(v) : v == kStopPattern;
      if (isEnd && votes[k].Count(i) >= endVotes && votes[k].Count(i) > 0) {
        endBlock = static_cast<int>(k);
        endVotes = votes[k].Count(i);
      }
    }
  }
  if (endBlock <= 0 || endVotes < 2) return false;
  // A block past the end block is a step beyond the stop; the last one is left out.
  const unsigned used = static_cast<unsigned>(endBlock) + 1 < n ? n - 1 : n;
  if (used > bars.Capacity()) return false;
  // Blocks with lower-ranked candidates, the only ones a substitution can change.
  unsigned open[MultiLineDecodeData::kBlocks];
  unsigned opens = 0;
  for (unsigned k = 0; k < used; ++k) {
    if (votes[k].Size() > 1) open[opens++] = k;
  }
  bars.Clear();
  for (unsigned k = 0; k < used; ++k) bars.PushUnguarded(BarSymbol{votes[k].Value(0), 0, 0, 0, 0, 0});
  std::uint32_t held[MultiLineDecodeData::kBlocks];
  bool haveHeld = false;
  unsigned heldChanges = 0;
  // false when the read passes the check but differs from the held one in exactly two symbols:
  // the check character cannot tell the two apart.
  auto consider = [&](unsigned changes) -> bool {
    if (!CheckCheckDigit(bars, reversed)) return true;
    if (haveHeld) {
      unsigned differ = 0;
      for (unsigned k = 0; k < used; ++k) differ += held[k] != bars.first[k].value;
      if (differ == 2) return false;
      if (changes >= heldChanges) return true;
    }
    for (unsigned k = 0; k < used; ++k) held[k] = bars.first[k].value;
    haveHeld = true;
    heldChanges = changes;
    return true;
  };
  auto pick = [&](unsigned block, unsigned candidate) { bars.first[block].value = votes[block].Value(candidate); };
  if (!consider(0)) return false;
  for (unsigned a = 0; a < opens; ++a) {
    for (unsigned ai = 1; ai < votes[open[a]].Size(); ++ai) {
      pick(open[a], ai);
      if (!consider(1)) return false;
    }
    pick(open[a], 0);
  }
  // Without a read of at most one substitution the vote fails whatever the pairs give; with one,
  // every pair is still tried for a second read the check would also accept.
  if (!haveHeld) return false;
  for (unsigned a = 0; a < opens; ++a) {
    for (unsigned ai = 1; ai < votes[open[a]].Size(); ++ai) {
      pick(open[a], ai);
      for (unsigned b = a + 1; b < opens; ++b) {
        for (unsigned bi = 1; bi < votes[open[b]].Size(); ++bi) {
          pick(open[b], bi);
          if (!consider(2)) return false;
        }
        pick(open[b], 0);
      }
    }
    pick(open[a], 0);
  }
  // Each two neighbouring characters that won their blocks' votes were read together on some line.
  // Two symbols one above the other, touching, give each block the lines of both: the vote then takes
  // some characters from one and the rest from the other, and a substitution finds a mix the check
  // character lets through.
  for (unsigned k = 0; k + 1 < used; ++k) {
    if (held[k] != votes[k].Value(0) || held[k + 1] != votes[k + 1].Value(0)) continue;
    bool together = false;
    const MultiLineBlockData& a = blocks.first[k];
    const MultiLineBlockData& b = blocks.first[k + 1];
    for (const BlockRecord* r = a.records.first; !together && r <= a.records.top; ++r) {
      if (r->symbol.value != held[k]) continue;
      for (const BlockRecord* t = b.records.first; t <= b.records.top; ++t) {
        if (t->line == r->line && t->symbol.value == held[k + 1]) {
          together = true;
          break;
        }
      }
    }
    if (!together) return false;
  }
  bars.Clear();
  smallestVote = UINT32_MAX;
  for (unsigned k = 0; k < used; ++k) {
    bars.PushUnguarded(BarSymbol{held[k], 0, 0, 0, 0, 0});
    for (unsigned i = 0; i < votes[k].Size(); ++i) {
      if (votes[k].Value(i) == held[k] && votes[k].Count(i) < smallestVote) smallestVote = votes[k].Count(i);
    }
  }
  return heldChanges <= 1;
}

}  // namespace DEC2DZarn
