// The UPC/EAN character recognition against its first form (four full module splits, each a copy
// of the sorted records, and the code placed by index): on every window of camera lines of UPC/EAN
// symbols and of picture rows, on the windows their noise deletions leave, and on windows with
// random weights (equal, zero, negative and extreme ones included), with and without a known code.
#include <gtest/gtest.h>
#include <zint.h>

#include <algorithm>
#include <climits>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "line_kit.h"
#include "linear/module_width.h"
#include "linear/wpc.h"

#ifdef CORPUS_INPUTS
#include "picture_rows.h"
#endif

namespace DEC2DZarn {
namespace wpc_character_differential_test {
namespace {

namespace reference {

std::int64_t Abs64(std::int64_t v) { return v < 0 ? -v : v; }

bool IsBar(const PartialScanElement& e, bool inverted) { return inverted ? e.bright : !e.bright; }

struct Split {
  MagnitudeAndIndex bars[2];
  MagnitudeAndIndex spaces[2];
  unsigned u = 0;
};

void Swap2(MagnitudeAndIndex* r) {
  if (r[1].magnitude < r[0].magnitude) {
    const MagnitudeAndIndex t = r[0];
    r[0] = r[1];
    r[1] = t;
  }
}

// The spreads in 32 bits, wrapping as the target does.
std::int32_t Spread(std::int32_t heavier, std::int32_t lighter) {
  return static_cast<std::int32_t>(static_cast<std::uint32_t>(heavier) - static_cast<std::uint32_t>(lighter));
}

int Select(const Split& a, const Split& b, std::int64_t total) {
  std::int64_t n = 0, m1 = 0, m2 = 0;
  bool agreed = false;
  auto add = [&](const MagnitudeAndIndex& x, const MagnitudeAndIndex& y, bool bar) {
    const bool agree = x.moduleCount == y.moduleCount;
    agreed = agreed || agree;
    const int sign = (bar == agree) ? 1 : -1;
    n += sign * static_cast<std::int64_t>(x.magnitude);
    m1 += sign * static_cast<std::int64_t>(x.moduleCount);
    m2 += sign * static_cast<std::int64_t>(y.moduleCount);
  };
  for (int i = 0; i < 2; ++i) add(a.bars[i], b.bars[i], true);
  for (int i = 0; i < 2; ++i) add(a.spaces[i], b.spaces[i], false);
  if (!agreed) return -1;
  std::int64_t shift = Spread(a.bars[1].magnitude, a.bars[0].magnitude);
  const std::int64_t spaceSpread = Spread(a.spaces[1].magnitude, a.spaces[0].magnitude);
  if (spaceSpread < shift) shift = spaceSpread;
  if (total / 28 < shift) shift = total / 28;
  if (m1 <= -7 && m2 <= -7) n += shift;
  if (m1 >= 7 && m2 >= 7) n -= shift;
  return Abs64(7 * n - m1 * total) < Abs64(7 * n - m2 * total) ? 0 : 1;
}

std::int64_t Misfit(unsigned u, std::int64_t barSum, std::int64_t spaceSum, std::int64_t eb, std::int64_t es) {
  return Abs64(es - spaceSum / (7 - static_cast<std::int64_t>(u))) + Abs64(eb - barSum / static_cast<std::int64_t>(u));
}

bool CalcBarSymbol(const CommonPartialScanData& w, int first, bool inverted, std::int64_t eb, std::int64_t es,
                   BarSymbolForWPC& out, const std::uint32_t* known) {
  if (first < 0 || first + 4 > w.count) return false;
  Split base;
  unsigned nb = 0, ns = 0;
  std::int32_t lo = INT32_MAX, hi = INT32_MIN;
  for (int k = 0; k < 4; ++k) {
    const PartialScanElement& e = w.elements[first + k];
    const MagnitudeAndIndex r{k, 0, e.weight, e.Width(), e.length};
    if (IsBar(e, inverted)) {
      if (nb == 2) return false;
      base.bars[nb++] = r;
    } else {
      if (ns == 2) return false;
      base.spaces[ns++] = r;
    }
    if (e.level < lo) lo = e.level;
    if (e.level > hi) hi = e.level;
  }
  if (nb != 2 || ns != 2) return false;
  Swap2(base.bars);
  Swap2(base.spaces);
  const std::int64_t b = static_cast<std::int64_t>(base.bars[0].magnitude) + base.bars[1].magnitude;
  const std::int64_t s = static_cast<std::int64_t>(base.spaces[0].magnitude) + base.spaces[1].magnitude;
  if (b <= 0 || s <= 0 || 28 * b < s || 28 * s < b) return false;
  const std::int64_t t = b + s;
  std::uint32_t barShares[4], spaceShares[4];
  WpcLighterShares(base.bars[0], base.bars[1], barShares);
  WpcLighterShares(base.spaces[0], base.spaces[1], spaceShares);
  Split splits[4];
  for (unsigned i = 0; i < 4; ++i) {
    splits[i] = base;
    splits[i].u = i + 2;
    splits[i].bars[0].moduleCount = barShares[i];
    splits[i].bars[1].moduleCount = i + 2 - barShares[i];
    splits[i].spaces[0].moduleCount = spaceShares[3 - i];
    splits[i].spaces[1].moduleCount = 5 - i - spaceShares[3 - i];
  }
  const int semi1 = Select(splits[0], splits[1], t);
  const int semi2 = Select(splits[2], splits[3], t);
  if (semi1 < 0 || semi2 < 0) return false;
  const Split& w1 = splits[semi1];
  const Split& w2 = splits[2 + semi2];
  // Which semifinalist wins: the weights when they decide, else the known code, else the module
  // sizes of the characters around (and then the pick stays in doubt).
  auto spells = [&known](const Split& x) {
    unsigned c = 0;
    return MagnitudeAndIndex::CalcPattern(VirtualArray<const MagnitudeAndIndex>{x.bars, 2},
                                          VirtualArray<const MagnitudeAndIndex>{x.spaces, 2}, false, c) &&
           c == (*known & 127u);
  };
  int pick = Select(w1, w2, t);
  const bool ambiguous = pick < 0 && known == nullptr;
  if (pick < 0 && known != nullptr) {
    if (spells(w1)) {
      pick = 0;
    } else if (spells(w2)) {
      pick = 1;
    } else {
      return false;
    }
  } else if (ambiguous) {
    pick = Misfit(w1.u, b, s, eb, es) < Misfit(w2.u, b, s, eb, es) ? 0 : 1;
  }
  const Split* chosen = pick == 0 ? &w1 : &w2;
  const Split* rival = pick == 0 ? &w2 : &w1;
  // The bars' share of the weight lies within a quarter of u / 7, and (without a known code) neither
  // lighter element weighs under an eighth of its colour's module.
  const std::int64_t u = chosen->u, barShare = 28 * b;
  if (barShare < t * (4 * u - 7) || barShare > t * (4 * u + 7)) return false;
  const bool thinBar = 8 * u * base.bars[0].magnitude < b;
  const bool thinSpace = 8 * (7 - u) * base.spaces[0].magnitude < s;
  if (known == nullptr && (thinBar || thinSpace)) return false;
  unsigned code = 0;
  const VirtualArray<const MagnitudeAndIndex> chosenBars{chosen->bars, 2}, chosenSpaces{chosen->spaces, 2};
  if (!MagnitudeAndIndex::CalcPattern(chosenBars, chosenSpaces, false, code) || code >= 128) return false;
  const PartialScanElement* e = w.elements + first;
  out.symbol.value = code;
  out.symbol.begin = std::min(e[0].begin, e[3].begin);
  out.symbol.end = std::max(e[0].end, e[3].end);
  out.symbol.moduleWidth = static_cast<std::uint32_t>((out.symbol.end - out.symbol.begin) / 7);
  out.symbol.contrast = static_cast<std::uint32_t>(hi - lo);
  out.symbol.flag = 0;
  out.barSum = b;
  out.spaceSum = s;
  out.ambiguous = ambiguous;
  out.barModules = chosen->u;
  out.rivalModules = rival->u;
  return true;
}


bool WholePattern(const CommonPartialScanData& w, bool inverted, unsigned barModules, unsigned spaceModules,
                  unsigned& pattern) {
  MagnitudeAndIndex bars[8], spaces[8];
  unsigned nb = 0, ns = 0;
  // Each colour's elements in line order: more than eight of one colour, or more elements of a
  // colour than its modules, make no whole pattern.
  for (int k = 0; k < w.count && k < 16; ++k) {
    const PartialScanElement& e = w.elements[k];
    const bool bar = IsBar(e, inverted);
    unsigned& n = bar ? nb : ns;
    if (n == 8) return false;
    (bar ? bars : spaces)[n++] = MagnitudeAndIndex{k, 0, e.weight, e.Width(), e.length};
  }
  if (nb + ns != static_cast<unsigned>(w.count)) return false;
  if (nb > barModules || ns > spaceModules) return false;
  VirtualArray<MagnitudeAndIndex> barView{bars, nb}, spaceView{spaces, ns};
  MagnitudeAndIndex::SortByMagnitude(barView);
  MagnitudeAndIndex::SortByMagnitude(spaceView);
  MagnitudeAndIndex::CalcUnitWidth(barView, barModules, 1, 4, 0);
  MagnitudeAndIndex::CalcUnitWidth(spaceView, spaceModules, 1, 4, 0);
  return MagnitudeAndIndex::CalcPattern(VirtualArray<const MagnitudeAndIndex>{bars, nb},
                                        VirtualArray<const MagnitudeAndIndex>{spaces, ns}, false, pattern);
}

}  // namespace reference

struct Counts {
  unsigned reads = 0, ambiguous = 0, knownPicks = 0, patterns = 0;
};

// A result both forms write over: every field set to a value no reading gives.
BarSymbolForWPC Sentinel() {
  BarSymbolForWPC s;
  s.symbol = BarSymbol{0xDEADu, -7, -9, 0xBEEFu, 0xF00Du, 0x5A};
  s.barModules = 99;
  s.rivalModules = 98;
  s.ambiguous = true;
  s.barSum = -12345;
  s.spaceSum = -54321;
  return s;
}

void ExpectSameResult(const BarSymbolForWPC& fast, const BarSymbolForWPC& plain) {
  EXPECT_EQ(fast.symbol.value, plain.symbol.value);
  EXPECT_EQ(fast.symbol.begin, plain.symbol.begin);
  EXPECT_EQ(fast.symbol.end, plain.symbol.end);
  EXPECT_EQ(fast.symbol.moduleWidth, plain.symbol.moduleWidth);
  EXPECT_EQ(fast.symbol.contrast, plain.symbol.contrast);
  EXPECT_EQ(fast.symbol.flag, plain.symbol.flag);
  EXPECT_EQ(fast.barModules, plain.barModules);
  EXPECT_EQ(fast.rivalModules, plain.rivalModules);
  EXPECT_EQ(fast.ambiguous, plain.ambiguous);
  EXPECT_EQ(fast.barSum, plain.barSum);
  EXPECT_EQ(fast.spaceSum, plain.spaceSum);
}

// One window at every character offset and both colours, with the expected module sizes given and
// without, and with no known code, the code the plain form reads, its mirror and a random one.
void ExpectSame(const CommonPartialScanData& w, std::int64_t eb, std::int64_t es, std::uint32_t randomKnown,
                Counts& n) {
  for (int first = -1; first + 4 <= w.count + 1; ++first) {
    for (bool inverted : {false, true}) {
      BarSymbolForWPC seen = Sentinel();
      const bool read = reference::CalcBarSymbol(w, first, inverted, eb, es, seen, nullptr);
      const std::uint32_t knowns[] = {0u, seen.symbol.value, seen.symbol.value ^ 0x41u, randomKnown,
                                      (seen.symbol.value & 127u) | 0xA80u};
      for (int k = -1; k < 5; ++k) {
        const std::uint32_t* known = k < 0 ? nullptr : &knowns[k];
        BarSymbolForWPC fast = Sentinel(), plain = Sentinel();
        const bool ok = WpcCharacter(w, first, inverted, eb, es, fast, known);
        ASSERT_EQ(ok, reference::CalcBarSymbol(w, first, inverted, eb, es, plain, known))
            << "first " << first << " inverted " << inverted << " known " << k;
        ExpectSameResult(fast, plain);
        if (!ok) continue;
        ++n.reads;
        if (plain.ambiguous) ++n.ambiguous;
        if (known != nullptr && read && plain.barModules != seen.barModules) ++n.knownPicks;
      }
      (void)read;
    }
  }
}

// Every module total the readers ask of a window (guards with a character, the add-on's forms)
// and others up to four modules an element, across the 32-module word, both colours.
void ExpectSamePatterns(const CommonPartialScanData& w, Counts& n) {
  for (bool inverted : {false, true}) {
    for (unsigned bars = 1; bars <= 32; ++bars) {
      for (unsigned spaces : {bars - 1, 5u, 8u - bars % 8, 10u - bars % 10, 13u - bars % 13, 32u - bars, 33u - bars,
                              bars + 3}) {
        unsigned fast = 0xABCDu, plain = 0xABCDu;
        const bool ok = WpcWholePattern(w, inverted, bars, spaces, fast);
        ASSERT_EQ(ok, reference::WholePattern(w, inverted, bars, spaces, plain)) << bars << " " << spaces;
        EXPECT_EQ(fast, plain) << bars << " " << spaces;
        if (ok) ++n.patterns;
      }
    }
  }
}

// The expected module sizes the readers pass: a guard's means, a previous character's, none.
void ExpectSameForGuesses(const CommonPartialScanData& w, std::uint32_t randomKnown, Counts& n) {
  std::int64_t bar = 0, space = 0;
  for (int k = 0; k < 3 && k < w.count; ++k) (k % 2 == 0 ? bar : space) += w.elements[k].weight;
  ExpectSame(w, bar / 2, space, randomKnown, n);
  ExpectSame(w, 0, 0, randomKnown, n);
  ExpectSame(w, w.count > 0 ? w.elements[0].weight : 1, w.count > 1 ? w.elements[1].weight / 3 : 1, randomKnown, n);
}

void ExpectSameAlong(const std::vector<ScanElement>& line, std::mt19937& random, Counts& n) {
  for (std::size_t at = 1; at + 9 < line.size(); ++at) {
    PartialScanData<8> w;
    if (!w.Set(linetest::At(line, at))) continue;
    int rounds = 0;
    do {
      ExpectSameForGuesses(w, random() & 127u, n);
      ExpectSamePatterns(w, n);
    } while (++rounds < 6 && w.DeleteNoise());
    // The guard windows: six to ten elements, the centre's thirteen.
    PartialScanData<13> wide;
    if (!wide.Set(linetest::At(line, at))) continue;
    for (int count : {7, 10, 13}) {
      wide.count = count;
      ExpectSamePatterns(wide, n);
    }
  }
}

TEST(WpcCharacterDifferential, MatchesThePlainFormOnCameraLines) {
  struct Symbol {
    int symbology;
    const char* data;
  };
  const Symbol symbols[] = {{BARCODE_EANX, "590123412345"}, {BARCODE_UPCA, "03600029145"},
                            {BARCODE_EANX, "9638507"},      {BARCODE_UPCE, "0123456"},
                            {BARCODE_EANX, "978020137962"}, {BARCODE_EANX, "4006381333931+12"}};
  std::mt19937 random(13);
  Counts n;
  for (const Symbol& s : symbols) {
    const auto runs = linetest::ZintRuns(s.symbology, s.data);
    for (const linetest::LineLook& look : linetest::CameraLooks()) {
      ExpectSameAlong(linetest::MakeLine(runs, look), random, n);
    }
  }
  EXPECT_GT(n.reads, 10000u);
  EXPECT_GT(n.ambiguous, 100u);
  EXPECT_GT(n.knownPicks, 0u);
  EXPECT_GT(n.patterns, 10000u);
}

TEST(WpcCharacterDifferential, MatchesThePlainFormOnRandomWindows) {
  std::mt19937 random(17);
  const auto line = linetest::MakeLine(linetest::ZintRuns(BARCODE_EANX, "590123412345"), linetest::Look(2.0, 0, 0));
  Counts n;
  const std::int32_t extremes[] = {INT32_MIN, INT32_MIN + 1, -1, 0, 1, INT32_MAX - 1, INT32_MAX};
  for (int trial = 0; trial < 40000; ++trial) {
    PartialScanData<8> w;
    ASSERT_TRUE(w.Set(linetest::At(line, 13 + trial % 20)));
    // Small ranges make equal weights common; a few windows take extreme or non-positive weights,
    // and some break the alternation of colours.
    const int kind = trial % 8;
    const unsigned range = kind < 3 ? 5u : (kind < 6 ? 60u : 40000u);
    for (int k = 0; k < w.count; ++k) {
      PartialScanElement& e = w.elements[k];
      e.begin = k == 0 ? static_cast<std::int32_t>(random() % 50) : w.elements[k - 1].end;
      e.end = e.begin + 1 + static_cast<std::int32_t>(random() % 80);
      e.level = static_cast<std::int32_t>(random() % 1024);
      e.weight = static_cast<std::int32_t>(random() % range) + (kind == 2 ? 0 : 1);
      if (kind == 7 && random() % 4 == 0) e.weight = extremes[random() % 7];
      if (kind == 6 && random() % 3 == 0) e.bright = !e.bright;
    }
    if (trial % 16 == 5) std::swap(w.elements[2], w.elements[3]);  // a window walked backwards
    const std::int64_t eb = static_cast<std::int64_t>(random() % 200) - 20, es = static_cast<std::int64_t>(random() % 200);
    ExpectSame(w, eb, es, random() & 127u, n);
    ExpectSamePatterns(w, n);
  }
  EXPECT_GT(n.reads, 20000u);
  EXPECT_GT(n.patterns, 20000u);
  EXPECT_GT(n.ambiguous, 1000u);
}

#ifdef CORPUS_INPUTS
// Rows of real pictures cut into runs at their middle level, each run's level its extreme sample.
TEST(WpcCharacterDifferential, MatchesThePlainFormOnPictureRows) {
  const std::string root = CORPUS_INPUTS;
  std::mt19937 random(19);
  int pictures = 0;
  Counts n;
  for (const char* name : {"/ean13-1/15.png", "/upce-1/1.png", "/upca-1/3.png", "/falsepositives-2/15.png"}) {
    imagefile::Frame image;
    if (!imagefile::LoadImageFile(root + name, image)) continue;
    ++pictures;
    for (int y = 2; y + 2 < image.height; y += image.height / 6) {
      const std::vector<ScanElement> line = linetest::PictureRowRuns(image, y);
      ExpectSameAlong(line, random, n);
    }
  }
  if (pictures == 0) GTEST_SKIP() << "no sample pictures at " << root;
  EXPECT_GT(n.reads, 1000u);
}
#endif

}  // namespace
}  // namespace wpc_character_differential_test
}  // namespace DEC2DZarn
