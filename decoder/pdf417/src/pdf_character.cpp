/*
 * Turns runs of eight bar and space elements from a scan line into 17-module symbols: start or
 * stop patterns, or codewords. Finder tests compare sums of neighbouring widths with fixed module
 * counts. Codeword reads go through CalcBarSymbol, which gets module counts from element weights
 * or from pair widths, has the resulting pattern confirmed by the shared pattern table, and then
 * grades it against the sampled light levels. That table must be filled by Initialize before a
 * codeword is read. Results leave through one writer, with begin and end in line order even when
 * the elements were read in reverse.
 */
#include "pdf417/pdf_character.h"

#include "core/binary_heap.h"
#include "core/dec_math.h"

#include <initializer_list>

namespace DEC2DZarn {

// Static storage starts as zeros, and 0 is also the value of a codeword, so a lookup before
// Initialize could not tell an unknown pattern from a real one.
std::uint16_t PDFCharacterTable::table[PDFCharacterTable::kEntries];

void PDFCharacterTable::Initialize() {
  // A thread-safe one-time fill: decoders may be built on several threads.
  static const bool filled = [] {
    // Marking every entry as unknown has to come first, because the loop below sets only the
    // entries that belong to a codeword.
    for (std::uint16_t& e : table) e = kNone;
    for (unsigned v = 0; v < kCodewords; ++v) {
      // The clusters share one table and an entry keeps only the value, so readers work out the
      // cluster from the bar widths themselves.
      for (const auto& cluster : kClusterPatterns) table[cluster[v]] = static_cast<std::uint16_t>(v);
    }
    return true;
  }();
  (void)filled;
}

// Accepts clusters 0, 3 and 6 only and leaves the pattern untouched on failure. The stored words
// lack the final module, which is light in each codeword, so doubling and adding one puts it back.
bool PDFCharacterTable::ValueAndClusterToPattern(unsigned value, unsigned cluster, unsigned& pattern) {
  if (value >= kCodewords || cluster > 6 || cluster % 3 != 0) return false;
  pattern = kClusterPatterns[cluster / 3][value] * 2u + 1u;
  return true;
}

// Shares total modules among the records in their given order, working from what remains after
// each one, so rounding errors do not pile up. The last record takes the rest. If total lies
// between n times minimum and n times maximum, each count stays within those limits. Example with
// weights and raw widths 10, 20, 30, 40, total 10 and limits 1 to 6: the first gets 1, then 2 of
// the remaining 9, 3 of 7, and the last 4.
void MagnitudeAndIndexForPDF::CalcUnitWidth(VirtualArray<MagnitudeAndIndexForPDF> records, unsigned total,
                                            unsigned minimum, unsigned maximum, int bias) {
  const unsigned n = records.count;
  // With no records, the final write to records[n - 1] would fall outside the list.
  if (n == 0) return;
  std::uint64_t m = 0;
  std::int32_t r = 0;
  for (unsigned k = 0; k < n; ++k) {
    m += static_cast<std::uint32_t>(bias + static_cast<int>(records[k].magnitude));
    r += static_cast<std::int32_t>(records[k].rawWidth);
  }
  unsigned remaining = total;
  for (unsigned k = 0; k + 1 < n; ++k) {
    MagnitudeAndIndexForPDF& e = records[k];
    const unsigned left = n - k;
    const std::uint32_t weight = static_cast<std::uint32_t>(bias + static_cast<int>(e.magnitude));
    // Twelfths of a module; a thin element is rounded, a wide one measured by its pixels.
    const std::uint64_t twelfths = m == 0 ? 0 : std::uint64_t{weight} * remaining * 12u / m;
    std::uint64_t share;
    // With a minimum of 1 the limit is 17 twelfths, so a record worth up to 16 twelfths rounds to
    // 0 or 1 and the minimum then makes it 1. Raw width takes over above that.
    if (twelfths < 12u * minimum + 5u) {
      share = (twelfths + 6u) / 12u;
    } else {
      share = r <= 0 ? 0 : (static_cast<std::uint64_t>(r >> 1) + std::uint64_t{remaining} * e.rawWidth) /
                               static_cast<std::uint32_t>(r);
    }
    // The least this record must take so that the ones after it can hold the rest at their
    // maximum: with 20 modules left for four records of at most 6, it is 20 - 18 = 2.
    std::int64_t count = static_cast<std::int64_t>(remaining) - static_cast<std::int64_t>(left - 1) * maximum;
    if (count < static_cast<std::int64_t>(minimum)) count = minimum;
    if (static_cast<std::uint64_t>(count) < share) count = static_cast<std::int64_t>(share);
    // Capping at the average of what remains keeps enough modules for the later records, which the
    // codeword reader passes in ascending order of weight. The cap comes last and so overrides the
    // share and the minimum.
    if (remaining / left < static_cast<std::uint64_t>(count)) count = remaining / left;
    e.moduleCount = static_cast<std::uint32_t>(count);
    remaining -= e.moduleCount;
    m -= weight;
    r -= static_cast<std::int32_t>(e.rawWidth);
  }
  records[n - 1].moduleCount = remaining;
}

// Puts the two lists back into element order by index and writes one bit per module, light as 1,
// with the first module read as the highest bit.
void MagnitudeAndIndexForPDF::CalcPattern(VirtualArray<MagnitudeAndIndexForPDF> bars,
                                          VirtualArray<MagnitudeAndIndexForPDF> spaces, bool reverse,
                                          unsigned& pattern) {
  std::uint32_t modules[8] = {};
  bool isSpace[8] = {};
  unsigned highest = 0;
  auto place = [&](const VirtualArray<MagnitudeAndIndexForPDF>& list, bool space) {
    for (unsigned k = 0; k < list.count; ++k) {
      const unsigned i = list[k].index & 7u;
      modules[i] = list[k].moduleCount;
      isSpace[i] = space;
      if (i > highest) highest = i;
    }
  };
  place(bars, false);
  place(spaces, true);
  const unsigned n = highest + 1;
  // Only the first element read sets the colour and the bit then flips at each index, so bars and
  // spaces must alternate. An index without a record adds no modules but still flips the bit.
  unsigned bit = isSpace[reverse ? highest : 0] ? 1u : 0u;
  pattern = 0;
  for (unsigned k = 0; k < n; ++k) {
    const unsigned i = reverse ? highest - k : k;
    for (std::uint32_t j = 0; j < modules[i]; ++j) pattern = (pattern << 1) | bit;
    bit ^= 1u;
  }
}

namespace {

// Element k in reading order.
const PartialScanElement& Read(const CommonPartialScanData& w, bool reverse, int k) {
  // Reading backwards changes only the index; the elements themselves stay in line order.
  return w.elements[reverse ? w.count - 1 - k : k];
}

void Write(const CommonPartialScanData& w, std::uint32_t pattern, std::uint32_t kind, BarSymbolForPDF& out) {
  out.pattern = pattern;
  out.kind = kind;
  out.begin = w.elements[0].begin;
  out.end = w.elements[w.count - 1].end;
  // Eight elements span 17 modules, for codewords and for both finder patterns alike; the division
  // drops the remainder.
  out.moduleWidth = static_cast<std::uint32_t>(out.end - out.begin) / 17u;
  out.contrast = w.contrast;
}

// Edge-to-similar-edge distances in modules, the last wrapping from the last element to the first.
constexpr int kStartModules[8] = {9, 2, 2, 2, 2, 2, 4, 11};
// Each entry is the sum of two neighbouring elements. The eight elements 7, 1, 1, 3, 1, 1, 1, 2
// give 7+1=8, 1+1=2, 1+3=4 and so on, with 2+7=9 as the wrapping pair. Bar growth widens one
// element of a pair and narrows the other, so the sums hold.
constexpr int kStopModules[8] = {8, 2, 4, 4, 2, 2, 3, 9};

}  // namespace

// Checks the weights first, then whether each pair sum lies within one module of its expected
// count. The divisors set how weak the weakest element may be.
bool PDFFinderPartialScanData::Matches(bool reverse, const int (&modules)[8], unsigned qDivisor,
                                       unsigned rDivisor) const {
  if (count != 8) return false;
  // Every element must carry weight: a sliver among strong elements is noise, not a module.
  unsigned qMin = ~0u, rMin = ~0u, qSum = 0, rSum = 0;
  for (int k = 0; k < 7; ++k) {
    const unsigned q = static_cast<unsigned>(Read(*this, reverse, k).weight);
    const unsigned r = static_cast<unsigned>(Read(*this, reverse, k + 1).weight);
    qSum += q;
    rSum += r;
    if (q < qMin) qMin = q;
    if (r < rMin) rMin = r;
  }
  // For the start code's divisor of 11, a weight sum of 880 gives 80, so the weakest of those
  // seven elements must weigh at least 10.
  if (8u * qMin < qSum / qDivisor || 8u * rMin < rSum / rDivisor) return false;
  int t[8];
  for (int k = 0; k < 7; ++k) t[k] = Read(*this, reverse, k).Width() + Read(*this, reverse, k + 1).Width();
  t[7] = elements[7].Width() + elements[0].Width();
  // Pairs 0, 2, 4 and 6 together cover all eight elements once, so s is the full width of 17
  // modules.
  const int s = t[0] + t[2] + t[4] + t[6];
  for (int k = 0; k < 8; ++k) {
    // With s = 170 a module is 10, so a pair expected to hold 2 modules may measure 10 to 30 and
    // one of 9 modules 80 to 100.
    if (t[k] < (modules[k] - 1) * s / 17 || t[k] > (modules[k] + 1) * s / 17) return false;
  }
  return true;
}

bool PDFFinderPartialScanData::IsStartCode(bool reverse) const { return Matches(reverse, kStartModules, 11, 6); }

bool PDFFinderPartialScanData::IsStopCode(bool reverse) const { return Matches(reverse, kStopModules, 10, 7); }

namespace {

// Patterns in line order, one bit per module, light 1: [start/stop][reverse][first element light].
constexpr std::uint32_t kFinderPatterns[2][2][2] = {{{0x157, 0x1FEA8}, {0x2AFF, 0x1D500}},
                                                    {{0x2EB, 0x1FD14}, {0x517F, 0x1AE80}}};
// These equal first - second + third - fourth over elements 0, 2, 4 and 6 in line order: start
// 8-1+1-1=7, reversed 3-1+1-1=2, stop 7-1+1-1=6, reversed 2-1+3-1=3. Since 6 and 3 are also
// codeword clusters, the kind alone does not identify a stop pattern.
constexpr std::uint32_t kFinderKinds[2][2] = {{7, 2}, {6, 3}};

}  // namespace

// Tests one reading direction, start before stop, and leaves out untouched when neither fits.
bool PDFFinderPartialScanData::CalcStartStopBarSymbol(bool reverse, BarSymbolForPDF& out) const {
  const auto& kPatterns = kFinderPatterns;
  const auto& kKinds = kFinderKinds;
  int which;
  if (IsStartCode(reverse)) {
    which = 0;
  } else if (IsStopCode(reverse)) {
    which = 1;
  } else {
    return false;
  }
  // A light first element selects the complement of the dark-first pattern, for example 0x1FEA8
  // against 0x157 over 17 bits.
  Write(*this, kPatterns[which][reverse][elements[0].bright ? 1 : 0], kKinds[which][reverse], out);
  return true;
}

// Tests both directions at once and returns a mask: bit 0 for forward in out[0], bit 1 for reverse
// in out[1]. An entry whose bit is clear is not written, so callers must check the mask before
// using it.
unsigned PDFFinderPartialScanData::CalcStartStopBarSymbols(BarSymbolForPDF (&out)[2]) const {
  if (count != 8) return 0;
  // Read backwards, the pair widths come in the opposite order (the wrapping pair stays last), their
  // total is the same, and the two weight runs (elements 0-6 and 1-7) swap roles: one pass serves
  // the four tests.
  int pairs[8];
  for (int k = 0; k < 7; ++k) pairs[k] = elements[k].Width() + elements[k + 1].Width();
  pairs[7] = elements[7].Width() + elements[0].Width();
  const int s = pairs[0] + pairs[2] + pairs[4] + pairs[6];
  auto widthsFit = [&](const int (&modules)[8], bool reverse) {
    for (int k = 0; k < 8; ++k) {
      const int t = reverse && k < 7 ? pairs[6 - k] : pairs[k];
      if (t < (modules[k] - 1) * s / 17 || t > (modules[k] + 1) * s / 17) return false;
    }
    return true;
  };
  const bool widths[2][2] = {{widthsFit(kStartModules, false), widthsFit(kStopModules, false)},
                             {widthsFit(kStartModules, true), widthsFit(kStopModules, true)}};
  // Most of the cost can be skipped here, as the weights matter only once some set of widths fits.
  if (!widths[0][0] && !widths[0][1] && !widths[1][0] && !widths[1][1]) return 0;
  unsigned headMin = ~0u, tailMin = ~0u, headSum = 0, tailSum = 0;  // elements 0-6 and 1-7
  for (int k = 0; k < 7; ++k) {
    const unsigned a = static_cast<unsigned>(elements[k].weight), b = static_cast<unsigned>(elements[k + 1].weight);
    headSum += a;
    tailSum += b;
    if (a < headMin) headMin = a;
    if (b < tailMin) tailMin = b;
  }
  auto weightsCarry = [&](bool reverse, unsigned qDivisor, unsigned rDivisor) {
    const unsigned qMin = reverse ? tailMin : headMin, qSum = reverse ? tailSum : headSum;
    const unsigned rMin = reverse ? headMin : tailMin, rSum = reverse ? headSum : tailSum;
    return !(8u * qMin < qSum / qDivisor || 8u * rMin < rSum / rDivisor);
  };
  unsigned found = 0;
  for (int r = 0; r < 2; ++r) {
    const bool reverse = r != 0;
    int which;
    // A start whose widths fit but whose weights fail still falls through to the stop test, the
    // same order as in CalcStartStopBarSymbol.
    if (widths[r][0] && weightsCarry(reverse, 11, 6)) {
      which = 0;
    } else if (widths[r][1] && weightsCarry(reverse, 10, 7)) {
      which = 1;
    } else {
      continue;
    }
    Write(*this, kFinderPatterns[which][r][elements[0].bright ? 1 : 0], kFinderKinds[which][r], out[r]);
    found |= 1u << r;
  }
  return found;
}

// Picks between two module splits by the weights measured. Counts and weights must share one
// order, entry j being the j-th lightest bar or space rather than element j. The positions where
// the candidates agree serve as a reference for those where they differ.
void PDFPartialScanData::SelectCharacterCandidate(const CharacterCandidate& first, const CharacterCandidate& second,
                                                  const Array<int, 4>& barWeights, const Array<int, 4>& spaceWeights,
                                                  CharacterCandidate& winner) {
  struct Split {
    int nEq = 0, eqW = 0, eqM = 0, nDiff = 0, diffW = 0, diff1 = 0, diff2 = 0;
  };
  auto split = [](const std::uint32_t (&a)[4], const std::uint32_t (&b)[4], const Array<int, 4>& weights) {
    Split s;
    for (unsigned j = 0; j < 4; ++j) {
      if (a[j] == b[j]) {
        ++s.nEq;
        s.eqW += weights[j];
        s.eqM += static_cast<int>(a[j]);
      } else {
        ++s.nDiff;
        s.diffW += weights[j];
        s.diff1 += static_cast<int>(a[j]);
        s.diff2 += static_cast<int>(b[j]);
      }
    }
    return s;
  };
  Split b = split(first.bars, second.bars, barWeights);
  Split s = split(first.spaces, second.spaces, spaceWeights);
  int w = 0;
  for (unsigned j = 0; j < 4; ++j) w += barWeights[j] + spaceWeights[j];
  // Ink spread moves weight from spaces to bars; the equal counts show how much.
  if (b.nEq != s.nDiff) {
    int d = ((b.eqW - b.eqM * w / 17) + (s.eqM * w / 17 - s.eqW)) / (b.nEq + s.nDiff);
    // The correction is held to the weight of one average module, w / 17, in either direction.
    if (d > w / 17) d = w / 17;
    if (d < -(w / 17)) d = -(w / 17);
    b.eqW -= d * b.nEq;
    b.diffW -= d * b.nDiff;
    s.eqW += d * s.nEq;
    s.diffW += d * s.nDiff;
  }
  // x is measured weight, agreeing minus differing positions, bars minus spaces; y1 and y2 are the
  // same expression in modules for each candidate. Comparing 17 * x with y * w asks whether x / w
  // matches y / 17 without losing precision to a division.
  const std::int64_t x = (b.eqW - b.diffW) - (s.eqW - s.diffW);
  const std::int64_t y1 = (b.eqM - b.diff1) - (s.eqM - s.diff1);
  const std::int64_t y2 = (b.eqM - b.diff2) - (s.eqM - s.diff2);
  std::int64_t err1 = 17 * x - y1 * w, err2 = 17 * x - y2 * w;
  if (err1 < 0) err1 = -err1;
  if (err2 < 0) err2 = -err2;
  // A tie goes to the second, which in the caller's list is the candidate with more bar modules.
  winner = err1 < err2 ? first : second;
}

namespace {

// Module counts in element order (bars 0, 2, 4, 6 and spaces between) as a pattern word, light 1.
unsigned PatternOf(const std::uint32_t (&bars)[4], const std::uint32_t (&spaces)[4]) {
  // Bars of 8, 1, 1, 1 with spaces of 1, 1, 1, 3 give 0x157. The leading bar adds only zeros, so
  // its length shows in the number only through the total of 17.
  unsigned pattern = 0;
  for (unsigned k = 0; k < 4; ++k) {
    for (std::uint32_t j = 0; j < bars[k]; ++j) pattern <<= 1;
    for (std::uint32_t j = 0; j < spaces[k]; ++j) pattern = (pattern << 1) | 1u;
  }
  return pattern;
}

}  // namespace

// Tries eight consecutive splits of the 17 modules into bars and spaces, keeps those that form a
// known codeword, and lets the weights choose among them.
bool PDFPartialScanData::CalcBarSymbolForSmaller(bool reverse, BarSymbolForPDF& out) const {
  if (count != 8) return false;
  MagnitudeAndIndexForPDF barRecords[4], spaceRecords[4];
  std::uint64_t wb = 0, ws = 0;
  for (unsigned k = 0; k < 4; ++k) {
    const PartialScanElement& bar = Read(*this, reverse, static_cast<int>(2 * k));
    const PartialScanElement& space = Read(*this, reverse, static_cast<int>(2 * k + 1));
    barRecords[k] = {2 * k, static_cast<std::uint32_t>(bar.weight), static_cast<std::uint32_t>(bar.Width()), 0};
    spaceRecords[k] = {2 * k + 1, static_cast<std::uint32_t>(space.weight),
                       static_cast<std::uint32_t>(space.Width()), 0};
    wb += barRecords[k].magnitude;
    ws += spaceRecords[k].magnitude;
  }
  // The weight order is sorted once from element order (`sorted`). The first total's counts are
  // shared over that order sorted once more, which may move equal weights (`first`); every later
  // total starts again from element order and so shares over `sorted`.
  MagnitudeAndIndexForPDF sortedBars[4], sortedSpaces[4], firstBars[4], firstSpaces[4];
  for (unsigned k = 0; k < 4; ++k) sortedBars[k] = barRecords[k], sortedSpaces[k] = spaceRecords[k];
  MagnitudeAndIndexForPDF::Sort<MagnitudeAndIndexForPDF::CompareMagnitude>({sortedBars, 4});
  MagnitudeAndIndexForPDF::Sort<MagnitudeAndIndexForPDF::CompareMagnitude>({sortedSpaces, 4});
  for (unsigned k = 0; k < 4; ++k) firstBars[k] = sortedBars[k], firstSpaces[k] = sortedSpaces[k];
  MagnitudeAndIndexForPDF::Sort<MagnitudeAndIndexForPDF::CompareMagnitude>({firstBars, 4});
  MagnitudeAndIndexForPDF::Sort<MagnitudeAndIndexForPDF::CompareMagnitude>({firstSpaces, 4});
  // The lighter the bars, the lower the first total: bar and space weights of 700 and 1000 try
  // totals 4 to 11, 900 and 1000 try 5 to 12, and 1200 and 1000 try 6 to 13. Each total leaves at
  // least four modules for the four spaces.
  const unsigned lowest = 9 * wb < 8 * ws ? 4 : (8 * wb < 9 * ws ? 5 : 6);
  CharacterCandidate kept[8];
  unsigned n = 0;
  for (unsigned barTotal = lowest; barTotal < lowest + 8; ++barTotal) {
    // The slot is claimed only when n advances below, so a rejected candidate is overwritten by
    // the next.
    CharacterCandidate& c = kept[n];
    c.barTotal = barTotal;
    c.spaceTotal = 17 - barTotal;
    c.barMaximum = 6;
    c.spaceMaximum = 6;
    MagnitudeAndIndexForPDF* bars = barTotal == lowest ? firstBars : sortedBars;
    MagnitudeAndIndexForPDF* spaces = barTotal == lowest ? firstSpaces : sortedSpaces;
    MagnitudeAndIndexForPDF::CalcUnitWidth({bars, 4}, c.barTotal, 1, c.barMaximum, 0);
    MagnitudeAndIndexForPDF::CalcUnitWidth({spaces, 4}, c.spaceTotal, 1, c.spaceMaximum, 0);
    std::uint32_t inOrderBars[4], inOrderSpaces[4];
    for (unsigned k = 0; k < 4; ++k) {
      c.bars[k] = bars[k].moduleCount;
      c.spaces[k] = spaces[k].moduleCount;
      inOrderBars[(bars[k].index >> 1) & 3u] = bars[k].moduleCount;
      inOrderSpaces[(spaces[k].index >> 1) & 3u] = spaces[k].moduleCount;
    }
    // The cluster needs the bars in element order, not weight order. The difference can be
    // negative, as with bars 1, 5, 1, 5, where 2 - 10 = -8 becomes cluster 1.
    const int cluster = static_cast<int>(inOrderBars[0] + inOrderBars[2] + 9) -
                        static_cast<int>(inOrderBars[1] + inOrderBars[3]);
    c.cluster = static_cast<std::uint32_t>((cluster % 9 + 9) % 9);
    if (c.cluster % 3 == 0 && PDFCharacterTable::Value(PatternOf(inOrderBars, inOrderSpaces)) != PDFCharacterTable::kNone) {
      ++n;
    }
  }
  if (n == 0) return false;
  // The weights in ascending order, as the candidates hold their counts.
  Array<int, 4> barWeights, spaceWeights;
  for (unsigned k = 0; k < 4; ++k) {
    barWeights[k] = static_cast<int>(sortedBars[k].magnitude);
    spaceWeights[k] = static_cast<int>(sortedSpaces[k].magnitude);
  }
  // A knockout between neighbours: five candidates become three, then two, then one. An odd one
  // out passes unopposed. Winners are written at or before the pair just read, so no waiting
  // candidate is lost, and the order by bar total is kept.
  while (n > 1) {
    unsigned winners = 0;
    for (unsigned i = 0; i < n; i += 2) {
      if (i + 1 < n) {
        CharacterCandidate w;
        SelectCharacterCandidate(kept[i], kept[i + 1], barWeights, spaceWeights, w);
        kept[winners++] = w;
      } else {
        kept[winners++] = kept[i];
      }
    }
    n = winners;
  }
  // The winner's counts go back to the elements through the once-sorted order.
  std::uint32_t inOrderBars[4], inOrderSpaces[4];
  for (unsigned k = 0; k < 4; ++k) {
    inOrderBars[(sortedBars[k].index >> 1) & 3u] = kept[0].bars[k];
    inOrderSpaces[(sortedSpaces[k].index >> 1) & 3u] = kept[0].spaces[k];
  }
  Write(*this, PatternOf(inOrderBars, inOrderSpaces), kept[0].cluster, out);
  return true;
}

namespace {

// Four records ascending by raw width, as the heap sort leaves them. With distinct widths (small
// enough for the comparison's difference) that order is the only one, and insertion finds it in a
// few steps when one record has just narrowed; equal widths keep the heap's own order.
void SortFourByRawWidth(MagnitudeAndIndexForPDF (&list)[4]) {
  const std::uint32_t w0 = list[0].rawWidth, w1 = list[1].rawWidth, w2 = list[2].rawWidth, w3 = list[3].rawWidth;
  // Widths below 2 to the 30th keep their difference within a signed 32-bit integer.
  const bool small = ((w0 | w1 | w2 | w3) >> 30) == 0;
  if (!small || w0 == w1 || w0 == w2 || w0 == w3 || w1 == w2 || w1 == w3 || w2 == w3) {
    MagnitudeAndIndexForPDF::Sort<MagnitudeAndIndexForPDF::CompareRawWidth>(VirtualArray<MagnitudeAndIndexForPDF>{list, 4});
    return;
  }
  for (unsigned i = 1; i < 4; ++i) {
    const MagnitudeAndIndexForPDF x = list[i];
    unsigned j = i;
    while (j > 0 && x.rawWidth < list[j - 1].rawWidth) {
      list[j] = list[j - 1];
      --j;
    }
    list[j] = x;
  }
}

}  // namespace

// Finds module counts from pair widths alone. List a holds each bar with the space after it, list
// b each space with the next bar, the last one wrapping to the first bar. The pair sums fix the
// eight counts except for one shift between bars and spaces, which is set so that the narrowest
// bar is one module. Returns false if that leaves a space without a module.
bool PDFPartialScanData::CalcUnitWidth(bool reverse, Array<int, 4>& barsOut, Array<int, 4>& spacesOut) const {
  if (count != 8) return false;
  MagnitudeAndIndexForPDF a[4], b[4];
  for (unsigned j = 0; j < 4; ++j) {
    const PartialScanElement& bar = Read(*this, reverse, static_cast<int>(2 * j));
    const PartialScanElement& space = Read(*this, reverse, static_cast<int>(2 * j + 1));
    const PartialScanElement& next = Read(*this, reverse, j == 3 ? 0 : static_cast<int>(2 * j + 2));
    a[j] = {2 * j, static_cast<std::uint32_t>(bar.weight + space.weight), static_cast<std::uint32_t>(bar.Width() + space.Width()), 0};
    b[j] = {2 * j + 1, static_cast<std::uint32_t>(space.weight + next.weight),
            static_cast<std::uint32_t>(space.Width() + next.Width()), 0};
  }
  const VirtualArray<MagnitudeAndIndexForPDF> listA{a, 4}, listB{b, 4};
  const std::uint32_t unit = static_cast<std::uint32_t>(Width()) / 17u;
  // Seventeen modules handed out one at a time to the widest remaining distance of each list.
  for (int step = 0; step < 17; ++step) {
    for (auto* list : {&a, &b}) {
      SortFourByRawWidth(*list);
      MagnitudeAndIndexForPDF& widest = (*list)[3];
      ++widest.moduleCount;
      // Stopping at zero matters because the width is unsigned and would otherwise wrap round and
      // become the widest.
      widest.rawWidth = widest.rawWidth > unit ? widest.rawWidth - unit : 0;
    }
  }
  // Dealing out the modules left the lists in width order; the equations below need reading order.
  MagnitudeAndIndexForPDF::Sort<MagnitudeAndIndexForPDF::CompareIndex>(listA);
  MagnitudeAndIndexForPDF::Sort<MagnitudeAndIndexForPDF::CompareIndex>(listB);
  const int ta0 = static_cast<int>(a[0].moduleCount), ta1 = static_cast<int>(a[1].moduleCount),
            ta2 = static_cast<int>(a[2].moduleCount);
  const int tb0 = static_cast<int>(b[0].moduleCount), tb1 = static_cast<int>(b[1].moduleCount),
            tb2 = static_cast<int>(b[2].moduleCount);
  // Each value is a bar less the common amount h. With bars 2, 1, 3, 1 and spaces 3, 2, 1, 4 the
  // pairs are a = 5, 3, 4 and b = 4, 5, 2. Then rb is -11, -12, -10, -12, h becomes 13, and the
  // bars come back as 2, 1, 3, 1. The first space is 5+4+5+2-13 = 3.
  const int rb[4] = {-(tb0 + tb1 + tb2), -(ta0 + tb1 + tb2), -(ta0 + ta1 + tb2), -(ta0 + ta1 + ta2)};
  const int rs[3] = {ta0 + tb0 + tb1 + tb2, ta0 + ta1 + tb1 + tb2, ta0 + ta1 + ta2 + tb2};
  int h = 0;
  for (int v : rb) {
    if (1 - v > h) h = 1 - v;
  }
  for (unsigned j = 0; j < 4; ++j) barsOut[j] = rb[j] + h;
  for (unsigned j = 0; j < 3; ++j) spacesOut[j] = rs[j] - h;
  // Gives the last space whatever the other seven elements leave, so the counts total 17.
  spacesOut[3] = 17 - h;
  for (unsigned j = 0; j < 4; ++j) {
    if (spacesOut[j] < 1) return false;
  }
  return true;
}

// Starts from the narrowest bars the pair sums allow and moves one module at a time from every
// space to every bar. It ends at the first known pattern or when a space runs out.
bool PDFPartialScanData::CalcBarSymbolForBigger(bool reverse, BarSymbolForPDF& out) const {
  Array<int, 4> bars, spaces;
  if (!CalcUnitWidth(reverse, bars, spaces)) return false;
  // Widen the bars step by step until the counts make a codeword.
  for (;;) {
    unsigned pattern = 0;
    for (unsigned j = 0; j < 4; ++j) {
      for (int m = 0; m < bars[j]; ++m) pattern <<= 1;
      for (int m = 0; m < spaces[j]; ++m) pattern = pattern << 1 | 1u;
    }
    if (PDFCharacterTable::Value(pattern) != PDFCharacterTable::kNone) {
      // Widening all four bars by one leaves this alternating sum unchanged, so a cluster that
      // fails here could not be mended by further steps.
      const int cluster = ((bars[0] - bars[1] + bars[2] - bars[3]) % 9 + 9) % 9;
      if (cluster % 3 != 0) return false;
      Write(*this, pattern, static_cast<std::uint32_t>(cluster), out);
      return true;
    }
    for (unsigned j = 0; j < 4; ++j) {
      ++bars[j];
      if (--spaces[j] < 1) return false;
    }
  }
}

// Reads the codeword by one of the two methods, then grades it by correlating the light level at
// each module's centre with the pattern. When sampling fails it returns false after out has been
// written but with quality unset, so neither should be used then.
bool PDFPartialScanData::CalcBarSymbol(const StackInterface<PickLineSample>& line, bool bigger, bool reverse, bool inverted,
                                       BarSymbolForPDF& out, unsigned short& quality) const {
  if (!(bigger ? CalcBarSymbolForBigger(reverse, out) : CalcBarSymbolForSmaller(reverse, out))) return false;
  const std::int64_t begin = out.begin, end = out.end;
  const unsigned samples = line.Count();
  std::int32_t levels[17];
  unsigned at = 0;
  std::int32_t highest = 0, lowest = 1023;
  for (unsigned i = 0; i < 17; ++i) {
    // The centre of module i in line order.
    const std::int64_t x = (begin * 33 + end + static_cast<std::int64_t>(i) * 2 * (end - begin)) / 34;
    while (at < samples && line[at].coordinate < x) ++at;
    // A centre needs a sample on both sides to interpolate between, so a symbol too near either
    // end of the line is refused.
    if (at == 0 || at >= samples) return false;
    const PickLineSample& p0 = line[at - 1];
    const PickLineSample& p1 = line[at];
    const std::int64_t span = p1.coordinate - p0.coordinate;
    const std::int64_t level =
        span == 0 ? p1.level : ((p1.coordinate - x) * p0.level + (x - p0.coordinate) * p1.level) / span;
    levels[i] = static_cast<std::int32_t>(static_cast<std::uint16_t>(level));
    if (levels[i] > highest) highest = levels[i];
    if (levels[i] < lowest) lowest = levels[i];
  }
  const std::int32_t mid = (highest + lowest) / 2;
  std::int64_t agreement = 0, energy = 0;
  for (unsigned i = 0; i < 17; ++i) {
    const std::int64_t m = levels[i] - mid;
    // The pattern's top bit is the first module read, while levels run in line order. Module 0 is
    // therefore bit 16 when reading forwards and bit 0 in reverse.
    const unsigned bit = reverse ? i : 16 - i;
    agreement += ((out.pattern >> bit) & 1u) != 0 ? m : -m;
    energy += m * m;
  }
  // All levels equal the middle one, so there is nothing to correlate and the square root below
  // would divide by zero.
  if (energy == 0) return false;
  // Integer square root by Newton's method, starting from above and stopping when it no longer
  // falls: for 100 it goes 50, 26, 14, 10. The factor 17 is the squared length of a pattern of 17
  // values of plus or minus one.
  std::int64_t w = 17 * energy;
  for (;;) {
    const std::int64_t next = (17 * energy / w + w) / 2;
    if (next >= w) break;
    w = next;
  }
  // The cosine of the angle between levels and pattern, scaled to 65535. The agreement cannot
  // exceed the root w, so c stays within plus or minus 65535.
  std::int64_t c = agreement * 65535 / w;
  if (inverted) c = -c;
  // Levels that run against the pattern give quality 0 but the reading still succeeds, so callers
  // must look at quality as well as the return value.
  if (c < 0) {
    quality = 0;
    return true;
  }
  const DecAngle theta = DecMath::ACos(RealNumber<long long, 32u>{static_cast<long long>(c) << 16});
  quality = static_cast<unsigned short>((255 - static_cast<int>(theta.Reduced())) * 256);
  return true;
}

}  // namespace DEC2DZarn
