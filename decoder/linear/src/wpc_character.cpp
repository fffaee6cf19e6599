// The UPC/EAN character split: element weights shared out into module counts, one character or a
// whole pattern at a time.
#include "linear/wpc.h"

#include <utility>

#include "wpc_kit.h"

namespace DEC2DZarn {

using wpc_kit::Abs64;
using wpc_kit::IsBar;
using wpc_kit::Magnitude;
using wpc_kit::Misfit;

namespace {

// Distributes bar and space modules over elements ordered by magnitude.
void Distribute(MagnitudeAndIndex* bars, unsigned nb, unsigned barModules, MagnitudeAndIndex* spaces, unsigned ns,
                unsigned spaceModules, unsigned maxModules) {
  VirtualArray<MagnitudeAndIndex> bv{bars, nb}, sv{spaces, ns};
  MagnitudeAndIndex::CalcUnitWidth(bv, barModules, 1, maxModules, 0);
  MagnitudeAndIndex::CalcUnitWidth(sv, spaceModules, 1, maxModules, 0);
}

// CalcUnitWidthOfTwo's proposal for the lighter record, minimum one module: twelfths of the total
// by magnitude, by raw width above the minimum or for a negative magnitude. U as there: 32 bits where
// every quotient is proven the same.
template <typename U>
std::int64_t LighterProposal(const MagnitudeAndIndex& a, std::int64_t t, std::int64_t s, std::int64_t r) {
  auto raw = [&]() -> std::int64_t {
    if (r == 0) return 0;
    return static_cast<std::int64_t>((static_cast<U>(t) * static_cast<U>(a.rawWidth) + static_cast<U>(r) / 2) /
                                     static_cast<U>(r));
  };
  if (s == 0) return 0;
  if (a.magnitude < 0) return raw();
  const U e = static_cast<U>(a.magnitude) * static_cast<U>(t) * 12 / static_cast<U>(s);
  if (static_cast<std::uint64_t>(e) < 17u) return static_cast<std::int64_t>((e + 6) / 12);
  return raw();
}

}  // namespace

// Totals 2 and 3 average one module a record, which the lighter takes whatever its weight; 4 and 5
// cap it at two and share the sums.
void WpcLighterShares(const MagnitudeAndIndex& lighter, const MagnitudeAndIndex& heavier, std::uint32_t counts[4]) {
  counts[0] = 1;
  counts[1] = 1;
  const std::int64_t s = static_cast<std::int64_t>(lighter.magnitude > 0 ? lighter.magnitude : 0) +
                         (heavier.magnitude > 0 ? heavier.magnitude : 0);
  const std::int64_t r = static_cast<std::int64_t>(lighter.rawWidth) + heavier.rawWidth;
  const std::uint64_t sum = static_cast<std::uint64_t>(s) + static_cast<std::uint64_t>(r);
  const bool small = (lighter.rawWidth | heavier.rawWidth) >= 0 && sum <= UINT32_MAX;
  for (unsigned t = 4; t <= 5; ++t) {
    const bool fits = small && sum * (12ull * t + 1) <= UINT32_MAX;
    const std::int64_t v = fits ? LighterProposal<std::uint32_t>(lighter, t, s, r)
                                : LighterProposal<std::int64_t>(lighter, t, s, r);
    // At least one module (the rest past the heavier's four is at most one), at most the average, two.
    std::int64_t c = v > 1 ? v : 1;
    if (c > 2) c = 2;
    counts[t - 2] = static_cast<std::uint32_t>(c);
  }
}

namespace {

// The module counts of one split of a character, lighter bar, heavier bar, lighter space, heavier
// space: u bar modules over the bars, the rest of seven over the spaces.
struct Split {
  std::uint32_t count[4];
  unsigned u;
};

// Which of two splits the measured magnitudes favour: 0 the first, 1 the second, -1 no decision.
// magnitude[] is in the splits' record order; shift bounds the nudge towards an extreme split (the
// smaller spread of a pair, at most a 28th of the total): the same for every pair of a character.
int Select(const std::int32_t magnitude[4], const Split& a, const Split& b, std::int64_t total, std::int64_t shift) {
  std::int64_t n = 0, m1 = 0, m2 = 0;
  bool agreed = false;
  for (int j = 0; j < 4; ++j) {
    const bool agree = a.count[j] == b.count[j];
    agreed = agreed || agree;
    const bool plus = (j < 2) == agree;
    const std::int64_t x = magnitude[j], p = a.count[j], q = b.count[j];
    n += plus ? x : -x;
    m1 += plus ? p : -p;
    m2 += plus ? q : -q;
  }
  if (!agreed) return -1;
  if (m1 <= -7 && m2 <= -7) n += shift;
  if (m1 >= 7 && m2 >= 7) n -= shift;
  return Abs64(7 * n - m1 * total) < Abs64(7 * n - m2 * total) ? 0 : 1;
}

// A split's seven-module code, first module highest and a space module 1; at[] holds the element
// position of each record. Every record has one to four modules.
unsigned PatternOf(const Split& s, const std::int32_t at[4], const bool space[4]) {
  std::uint32_t m[4];
  for (int j = 0; j < 4; ++j) m[at[j]] = s.count[j];
  std::uint32_t word = 0;
  for (int k = 0; k < 4; ++k) word = (word << m[k]) | (space[k] ? (1u << m[k]) - 1u : 0u);
  return word;
}

// int32 difference as the target's wrapping arithmetic gives it.
std::int32_t Spread(std::int32_t heavier, std::int32_t lighter) {
  return static_cast<std::int32_t>(static_cast<std::uint32_t>(heavier) - static_cast<std::uint32_t>(lighter));
}

}  // namespace

// Every one of the four splits shares the records' magnitudes, so they are held once and a split is
// its four counts alone; the counts come from the pair shares, which are at least one and at most
// four modules, so a split's code is seven modules read straight off.
bool WpcCharacter(const CommonPartialScanData& w, int first, bool inverted, std::int64_t eb, std::int64_t es,
                  BarSymbolForWPC& out, const std::uint32_t* known) {
  if (first < 0 || first + 4 > w.count) return false;
  MagnitudeAndIndex bars[2], spaces[2];
  bool space[4];
  unsigned nb = 0, ns = 0;
  std::int32_t lo = INT32_MAX, hi = INT32_MIN;
  for (int k = 0; k < 4; ++k) {
    const PartialScanElement& e = w.elements[first + k];
    const MagnitudeAndIndex r{k, 0, Magnitude(e), e.Width(), e.length};
    space[k] = !IsBar(e, inverted);
    if (!space[k]) {
      if (nb == 2) return false;
      bars[nb++] = r;
    } else {
      if (ns == 2) return false;
      spaces[ns++] = r;
    }
    if (e.level < lo) lo = e.level;
    if (e.level > hi) hi = e.level;
  }
  if (nb != 2 || ns != 2) return false;
  // Lighter first; equal magnitudes keep their order.
  if (bars[1].magnitude < bars[0].magnitude) std::swap(bars[0], bars[1]);
  if (spaces[1].magnitude < spaces[0].magnitude) std::swap(spaces[0], spaces[1]);
  const std::int64_t b = static_cast<std::int64_t>(bars[0].magnitude) + bars[1].magnitude;
  const std::int64_t s = static_cast<std::int64_t>(spaces[0].magnitude) + spaces[1].magnitude;
  if (b <= 0 || s <= 0 || 28 * b < s || 28 * s < b) return false;
  const std::int64_t t = b + s;

  // Split i gives the bars i + 2 modules and the spaces 5 - i.
  std::uint32_t barShares[4], spaceShares[4];
  WpcLighterShares(bars[0], bars[1], barShares);
  WpcLighterShares(spaces[0], spaces[1], spaceShares);
  Split splits[4];
  for (unsigned i = 0; i < 4; ++i) {
    splits[i].u = i + 2;
    splits[i].count[0] = barShares[i];
    splits[i].count[1] = i + 2 - barShares[i];
    splits[i].count[2] = spaceShares[3 - i];
    splits[i].count[3] = 5 - i - spaceShares[3 - i];
  }
  const std::int32_t magnitude[4] = {bars[0].magnitude, bars[1].magnitude, spaces[0].magnitude, spaces[1].magnitude};
  std::int64_t shift = Spread(bars[1].magnitude, bars[0].magnitude);
  const std::int64_t spaceSpread = Spread(spaces[1].magnitude, spaces[0].magnitude);
  if (spaceSpread < shift) shift = spaceSpread;
  if (t / 28 < shift) shift = t / 28;
  const int semi1 = Select(magnitude, splits[0], splits[1], t, shift);
  const int semi2 = Select(magnitude, splits[2], splits[3], t, shift);
  if (semi1 < 0 || semi2 < 0) return false;
  const Split& w1 = splits[semi1];
  const Split& w2 = splits[2 + semi2];
  const std::int32_t at[4] = {bars[0].index, bars[1].index, spaces[0].index, spaces[1].index};
  const int decided = Select(magnitude, w1, w2, t, shift);
  const Split* chosen;
  const Split* rival;
  bool ambiguous = false;
  if (decided >= 0) {
    chosen = decided == 0 ? &w1 : &w2;
    rival = decided == 0 ? &w2 : &w1;
  } else if (known != nullptr) {
    const bool first1 = PatternOf(w1, at, space) == (*known & 127u);
    if (!first1 && PatternOf(w2, at, space) != (*known & 127u)) return false;
    chosen = first1 ? &w1 : &w2;
    rival = first1 ? &w2 : &w1;
  } else {
    const bool first = Misfit(w1.u, b, s, eb, es) < Misfit(w2.u, b, s, eb, es);
    chosen = first ? &w1 : &w2;
    rival = first ? &w2 : &w1;
    ambiguous = true;
  }
  const std::int64_t u = chosen->u;
  if (t * (4 * u - 7) > 28 * b || 28 * b > t * (4 * u + 7)) return false;
  if (known == nullptr && (8 * u * bars[0].magnitude < b || 8 * (7 - u) * spaces[0].magnitude < s)) return false;
  const unsigned code = PatternOf(*chosen, at, space);
  out.symbol.value = code;
  // A mirrored window runs backwards along the line: the extent is the outer edges either way.
  const PartialScanElement& a = w.elements[first];
  const PartialScanElement& z = w.elements[first + 3];
  out.symbol.begin = a.begin < z.begin ? a.begin : z.begin;
  out.symbol.end = a.end > z.end ? a.end : z.end;
  out.symbol.moduleWidth = static_cast<std::uint32_t>((out.symbol.end - out.symbol.begin) / 7);
  out.symbol.contrast = static_cast<std::uint32_t>(hi - lo);
  out.symbol.flag = 0;
  out.barModules = chosen->u;
  out.rivalModules = rival->u;
  out.ambiguous = ambiguous;
  out.barSum = b;
  out.spaceSum = s;
  return true;
}


// The code is read straight off the counts by element position, the way the general pattern
// builder places them: one slot per element, so only the module total can refuse.
bool WpcWholePattern(const CommonPartialScanData& w, bool inverted, unsigned barModules, unsigned spaceModules,
                     unsigned& pattern) {
  MagnitudeAndIndex bars[8], spaces[8];
  bool space[16];
  unsigned nb = 0, ns = 0;
  for (int k = 0; k < w.count && k < 16; ++k) {
    const PartialScanElement& e = w.elements[k];
    const MagnitudeAndIndex r{k, 0, Magnitude(e), e.Width(), e.length};
    space[k] = !IsBar(e, inverted);
    if (!space[k]) {
      if (nb == 8) return false;
      bars[nb++] = r;
    } else {
      if (ns == 8) return false;
      spaces[ns++] = r;
    }
  }
  if (nb + ns != static_cast<unsigned>(w.count) || nb > barModules || ns > spaceModules) return false;
  VirtualArray<MagnitudeAndIndex> bv{bars, nb}, sv{spaces, ns};
  MagnitudeAndIndex::SortByMagnitude(bv);
  MagnitudeAndIndex::SortByMagnitude(sv);
  Distribute(bars, nb, barModules, spaces, ns, spaceModules, 4);
  std::uint32_t modules[16];
  for (unsigned i = 0; i < nb; ++i) modules[bars[i].index] = bars[i].moduleCount;
  for (unsigned i = 0; i < ns; ++i) modules[spaces[i].index] = spaces[i].moduleCount;
  std::uint32_t word = 0, total = 0;
  for (int k = 0; k < w.count; ++k) {
    total += modules[k];
    if (total > 32) return false;
    word = ShiftInModules(word, modules[k], space[k]);
  }
  pattern = word;
  return true;
}

}  // namespace DEC2DZarn
