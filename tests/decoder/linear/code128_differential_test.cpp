// The Code 128 character recognition by element weights against a reference written here from its
// description (its own sort, module shares and pattern word, none of the decoder's helpers): on every
// window of camera lines of Code 128 symbols, blur-corrected or not, on the windows their noise
// deletions leave, and on windows with random weights (equal ones included), both must agree on the
// result and on the symbol; so must the recognition by pairs. The start search's forms of both must
// keep exactly the plain forms' starts and stops. The start window's own weighing and noise
// deletions must leave it as the window's Set and DeleteNoise do, step by step along every chain,
// and its quiet-zone test must agree with the window's on every window of the chains.
#include <gtest/gtest.h>
#include <zint.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "line_kit.h"
#include "module_share_reference.h"
#include "noisy_line.h"
#include "window_differs.h"
#include "linear/code128.h"
#include "linear/code128_window.h"
#include "linear/module_width.h"

namespace DEC2DZarn {
namespace code128_differential_test {
namespace {

namespace reference {

// Code 128 character recognition written from its description, over the module shares of
// module_share_reference.h and its own pattern word.
using module_share_reference::Distribute;
using module_share_reference::Record;
using module_share_reference::Share;
using module_share_reference::SortByIndex;
using module_share_reference::SortByWeight;

// Bars (0 bits) and spaces (1 bits) placed by index, most significant first.
unsigned Pattern(const std::vector<Record>& bars, const std::vector<Record>& spaces) {
  std::vector<std::pair<int, unsigned>> seq;  // index, bit
  std::vector<std::int64_t> counts(bars.size() + spaces.size());
  for (const Record& b : bars) counts[static_cast<std::size_t>(b.index)] = b.modules;
  for (const Record& s : spaces) counts[static_cast<std::size_t>(s.index)] = s.modules;
  unsigned value = 0;
  for (std::size_t k = 0; k < counts.size(); ++k) {
    for (std::int64_t m = 0; m < counts[k]; ++m) value = (value << 1) | static_cast<unsigned>(k % 2);
  }
  return value;
}

const PartialScanElement& Read(const CommonPartialScanData& w, bool reversed, int k) {
  return w.elements[reversed ? w.count - 1 - k : k];
}

// Bar and space weights within bounds of the mean module the chosen bar modules m give.
bool Plausible(const std::vector<Record>& bars, const std::vector<Record>& spaces, std::int64_t m) {
  if (m <= 0 || m >= 11) return false;
  auto extremes = [](const std::vector<Record>& v, std::int64_t& lo, std::int64_t& hi, std::int64_t& sum) {
    lo = INT64_MAX, hi = INT64_MIN, sum = 0;
    for (const Record& r : v) lo = std::min(lo, r.weight), hi = std::max(hi, r.weight), sum += r.weight;
  };
  std::int64_t barLo, barHi, ld, spaceLo, spaceHi, ls;
  extremes(bars, barLo, barHi, ld);
  extremes(spaces, spaceLo, spaceHi, ls);
  return !(8 * barLo < ld / m || 8 * spaceLo < ls / (11 - m) || barHi >= 5 * ld / m || spaceHi >= 5 * ls / (11 - m));
}

void FillSymbol(const CommonPartialScanData& w, unsigned value, BarSymbol& out) {
  out.value = value;
  out.begin = w.elements[0].begin;
  out.end = w.elements[w.count - 1].end;
  out.moduleWidth = static_cast<std::uint32_t>((out.end - out.begin) / 11);
  out.contrast = w.contrast;
  out.flag = 0;
}

bool CalcBarSymbolPart(const CommonPartialScanData& w, bool reversed, BarSymbol& out) {
  std::vector<Record> bars, spaces;
  for (int k = 0; k < 6; ++k) {
    const PartialScanElement& e = Read(w, reversed, k);
    (k % 2 == 0 ? bars : spaces).push_back(Record{k, e.weight, e.Width(), 0});
  }
  std::int64_t ld = 0, ls = 0;
  for (const Record& r : bars) ld += r.weight;
  for (const Record& r : spaces) ls += r.weight;
  const std::int64_t t = ld + ls;
  if (t <= 0) return false;
  SortByWeight(bars);
  SortByWeight(spaces);
  // The two even bar-module counts the weights allow.
  const std::int64_t x = 5 * ld < 6 * ls ? 4 : 6, y = x + 2;
  auto hypothesis = [&](std::int64_t h, std::vector<Record>& b, std::vector<Record>& s) {
    b = bars;
    s = spaces;
    const std::int64_t offset = static_cast<int>((h * t / 11 - ld) / 3);
    Distribute(b, h, 1, 4, offset, Share::kWeight);
    Distribute(s, 11 - h, 1, 4, -offset, Share::kWeight);
  };
  std::vector<Record> bx, sx, by, sy;
  hypothesis(x, bx, sx);
  hypothesis(y, by, sy);
  // Where the two agree and where they part, per colour.
  std::int64_t i = 0, md = 0, dd = 0, wd = 0, nd = 0, pd = 0, qd = 0;
  std::int64_t j = 0, ms = 0, ds = 0, ws = 0, ns = 0, os = 0, qs = 0;
  for (std::size_t k = 0; k < 3; ++k) {
    if (bx[k].modules == by[k].modules) {
      i += bx[k].modules;
      ++md;
      dd += bx[k].weight;
    } else {
      wd += bx[k].weight;
      ++nd;
      pd += bx[k].modules;
      qd += by[k].modules;
    }
    if (sx[k].modules == sy[k].modules) {
      j += sx[k].modules;
      ++ms;
      ds += sx[k].weight;
    } else {
      ws += sx[k].weight;
      ++ns;
      os += sx[k].modules;
      qs += sy[k].modules;
    }
  }
  if (md != ns && md + ms != 0) {
    const std::int64_t limit = t / 44;
    const std::int64_t r = std::min(limit, std::max(-limit, (dd - t * i / 11 + t * j / 11 - ds) / (md + ms)));
    ds += ms * r;
    dd -= md * r;
    ws += ns * r;
    wd -= nd * r;
  }
  const std::int64_t base = dd + ws - wd - ds;
  const std::int64_t scoreX = base - t * (i + os - pd - j) / 11, scoreY = base - (i + qs - qd - j) * t / 11;
  const bool takeX = std::llabs(scoreX) < std::llabs(scoreY);
  std::vector<Record>& b = takeX ? bx : by;
  std::vector<Record>& s = takeX ? sx : sy;
  SortByIndex(b);
  SortByIndex(s);
  const unsigned value = Pattern(b, s);
  if (!Plausible(bars, spaces, takeX ? x : y)) return false;
  FillSymbol(w, value, out);
  return true;
}

bool CalcBarSymbolForBigger(const CommonPartialScanData& w, bool reversed, BarSymbol& out) {
  std::int64_t span = 0;
  for (int k = 0; k < 6; ++k) span += Read(w, reversed, k).length;
  if (span <= 16) return false;
  std::vector<Record> bars, spaces;
  for (int k = 0; k < 6; ++k) {
    const PartialScanElement& e = Read(w, reversed, k);
    (k % 2 == 0 ? bars : spaces).push_back(Record{k, e.weight, e.Width(), 0});
  }
  const bool byWeight =
      (w.minWhite - w.maxBlack) < ((w.maxBlack + w.maxWhite) / 2 - (w.minWhite + w.minBlack) / 2);
  // Bar-and-space pairs starting at element 0 (first set) and at element 1 (second set).
  std::int64_t p[2][3];
  for (int set = 0; set < 2; ++set) {
    std::vector<Record> pairs;
    for (int k = 0; k < 3; ++k) {
      const PartialScanElement& a = Read(w, reversed, (2 * k + set) % 6);
      const PartialScanElement& c = Read(w, reversed, (2 * k + set + 1) % 6);
      pairs.push_back(Record{k, std::int64_t{a.weight} + c.weight, std::int64_t{a.Width()} + c.Width(), 0});
    }
    SortByWeight(pairs);
    Distribute(pairs, 11, 2, 7, 0, byWeight ? Share::kMixed : Share::kRawWidth);
    SortByIndex(pairs);
    for (int k = 0; k < 3; ++k) p[set][k] = pairs[static_cast<std::size_t>(k)].modules;
  }
  const std::int64_t p0 = p[0][0], p2 = p[0][1], p1 = p[1][0], p3 = p[1][1];
  const std::int64_t d = std::max({std::int64_t{0}, 1 + p1 + p3, 1 + p0 + p3, 1 + p0 + p2});
  std::int64_t m[6] = {d - p1 - p3, p0 + p1 + p3 - d, d - p0 - p3, p0 + p2 + p3 - d, d - p0 - p2, 11 - d};
  if ((m[0] + m[2] + m[4]) % 2 != 0) {
    for (int k = 0; k < 6; ++k) m[k] += k % 2 == 0 ? 1 : -1;
  }
  if (m[1] <= 0 || m[3] <= 0 || m[5] <= 0) return false;
  if (!Plausible(bars, spaces, m[0] + m[2] + m[4])) return false;
  if (m[0] + m[1] + m[2] + m[3] + m[4] + m[5] != 11) return false;
  for (int k = 0; k < 6; ++k) (k % 2 == 0 ? bars : spaces)[static_cast<std::size_t>(k / 2)].modules = m[k];
  FillSymbol(w, Pattern(bars, spaces), out);
  return true;
}

}  // namespace reference

// A symbol read by a fast form field by field against the plain form's.
void ExpectSameSymbol(const BarSymbol& fast, const BarSymbol& plain, const std::string& what) {
  EXPECT_EQ(fast.value, plain.value) << what;
  EXPECT_EQ(fast.begin, plain.begin) << what;
  EXPECT_EQ(fast.end, plain.end) << what;
  EXPECT_EQ(fast.moduleWidth, plain.moduleWidth) << what;
  EXPECT_EQ(fast.contrast, plain.contrast) << what;
}

// An opening form must read exactly the plain form's starts (forwards) and stops (backwards).
void ExpectSameOpening(const Code128PartialScanData& w, bool reversed, bool pairs, bool plainOk,
                       const BarSymbol& plain, const char* what, unsigned& openings) {
  const bool opening = plainOk && (reversed ? plain.value == Code128Decoder::kStopPattern
                                            : Code128Decoder::IsStartPattern(plain.value));
  BarSymbol fast{};
  const bool fastOk =
      pairs ? w.CalcOpeningBarSymbolForBigger(reversed, fast) : w.CalcOpeningBarSymbolPart(reversed, fast);
  ASSERT_EQ(fastOk, opening) << what << (reversed ? " backwards" : " forwards") << (pairs ? " by pairs" : "");
  if (!opening) return;
  ++openings;
  ExpectSameSymbol(fast, plain, what);
}

// The opening test on corrected elements against Correct on a copy, the window left as it was.
void ExpectSameCorrectedOpening(const Code128PartialScanData& w, const char* what, unsigned& openings) {
  Code128PartialScanData corrected = w;
  corrected.Correct();
  for (bool reversed : {false, true}) {
    BarSymbol fast{}, plain{};
    const bool plainOk = corrected.CalcOpeningBarSymbolPart(reversed, plain);
    const Code128PartialScanData before = w;
    ASSERT_EQ(w.CalcCorrectedOpeningBarSymbolPart(reversed, fast), plainOk) << what;
    for (int k = 0; k < w.count; ++k) {
      ASSERT_EQ(w.elements[k].begin, before.elements[k].begin) << what;
      ASSERT_EQ(w.elements[k].end, before.elements[k].end) << what;
      ASSERT_EQ(w.elements[k].weight, before.elements[k].weight) << what;
      ASSERT_EQ(w.elements[k].level, before.elements[k].level) << what;
    }
    if (!plainOk) continue;
    ++openings;
    ExpectSameSymbol(fast, plain, what);
  }
}

void ExpectSame(const Code128PartialScanData& w, const char* what, unsigned& reads, unsigned& openings,
                unsigned& pairsOpenings) {
  for (bool reversed : {false, true}) {
    BarSymbol fast{}, plain{};
    const bool ok = w.CalcBarSymbolPart(reversed, fast);
    const bool plainOk = reference::CalcBarSymbolPart(w, reversed, plain);
    ASSERT_EQ(ok, plainOk) << what;
    ExpectSameOpening(w, reversed, false, plainOk, plain, what, openings);
    BarSymbol byPairs{}, plainPairs{};
    const bool pairsOk = reference::CalcBarSymbolForBigger(w, reversed, plainPairs);
    ASSERT_EQ(w.CalcBarSymbolForBigger(reversed, byPairs), pairsOk) << what << " by pairs";
    if (pairsOk) {
      EXPECT_EQ(byPairs.value, plainPairs.value) << what;
      EXPECT_EQ(byPairs.begin, plainPairs.begin) << what;
      EXPECT_EQ(byPairs.end, plainPairs.end) << what;
    }
    ExpectSameOpening(w, reversed, true, pairsOk, plainPairs, what, pairsOpenings);
    if (!ok) continue;
    ++reads;
    ASSERT_EQ(fast.value, plain.value) << what;
    EXPECT_EQ(fast.begin, plain.begin) << what;
    EXPECT_EQ(fast.end, plain.end) << what;
    EXPECT_EQ(fast.moduleWidth, plain.moduleWidth) << what;
    EXPECT_EQ(fast.contrast, plain.contrast) << what;
  }
}

TEST(Code128Differential, WeightRecognitionMatchesTheReferenceOnCameraLines) {
  const char* texts[] = {"Code 128", "12345678901234", "ABC-abc-0042", "\x1DGS1 style"};
  unsigned reads = 0, windows = 0, openings = 0, pairsOpenings = 0, correctedOpenings = 0;
  for (const char* text : texts) {
    const auto runs = linetest::ZintRuns(BARCODE_CODE128, text);
    for (const linetest::LineLook& look : linetest::CameraLooks()) {
      const auto line = linetest::MakeLine(runs, look);
      for (std::size_t at = 1; at + 7 < line.size(); ++at) {
        Code128PartialScanData w;
        if (!w.Set(linetest::At(line, at))) continue;
        int rounds = 0;
        do {
          ++windows;
          ExpectSame(w, text, reads, openings, pairsOpenings);
          ExpectSameCorrectedOpening(w, text, correctedOpenings);
          Code128PartialScanData corrected = w;
          corrected.Correct();
          ExpectSame(corrected, text, reads, openings, pairsOpenings);
        } while (++rounds < 8 && w.DeleteNoise());
      }
    }
  }
  EXPECT_GT(reads, 1000u) << windows;
  EXPECT_GT(windows, 1000u) << reads;
  EXPECT_GT(openings, 100u) << reads;
  EXPECT_GT(pairsOpenings, 50u) << reads;
  EXPECT_GT(correctedOpenings, 50u) << reads;
}

TEST(Code128Differential, WeightRecognitionMatchesTheReferenceOnRandomWeights) {
  std::mt19937 random(128);
  const auto runs = linetest::ZintRuns(BARCODE_CODE128, "random");
  const auto line = linetest::MakeLine(runs, linetest::Look(2.0, 0, 0));
  unsigned reads = 0, openings = 0, pairsOpenings = 0, correctedOpenings = 0;
  for (int trial = 0; trial < 60000; ++trial) {
    Code128PartialScanData w;
    ASSERT_TRUE(w.Set(linetest::At(line, 13 + trial % 20)));
    // Small ranges make equal weights common; a few non-positive ones test the guards.
    const int range = trial % 3 == 0 ? 4 : (trial % 3 == 1 ? 40 : 4000);
    for (int k = 0; k < w.count; ++k) {
      w.elements[k].weight = static_cast<std::int32_t>(random() % range) + (trial % 50 == 0 ? -2 : 1);
      w.elements[k].begin = k == 0 ? 0 : w.elements[k - 1].end;
      w.elements[k].end = w.elements[k].begin + 1 + static_cast<std::int32_t>(random() % 60);
    }
    ExpectSame(w, "random", reads, openings, pairsOpenings);
    // Random levels too, so that the correction's strengths and contrast vary.
    for (int k = 0; k < w.count; ++k) w.elements[k].level = static_cast<std::int32_t>(random() % 256);
    w.maxWhite = static_cast<std::int32_t>(random() % 256);
    w.minBlack = static_cast<std::int32_t>(random() % 256);
    ExpectSameCorrectedOpening(w, "random corrected", correctedOpenings);
  }
  EXPECT_GT(reads, 10000u);
  EXPECT_GT(openings, 1000u) << reads;
  EXPECT_GT(pairsOpenings, 200u) << reads;
  EXPECT_GT(correctedOpenings, 0u) << reads;
}

// Windows the correction leaves as they are (levels at the extremes, weights their widths' worth)
// with widths of one to three modules: equal bar weights are common, so the start search's refusal
// before the recognition meets every tie of the bar sorted heaviest.
TEST(Code128Differential, CorrectedOpeningMatchesTheReferenceOnEqualWidths) {
  std::mt19937 random(1128);
  const auto runs = linetest::ZintRuns(BARCODE_CODE128, "ties");
  const auto line = linetest::MakeLine(runs, linetest::Look(2.0, 0, 0));
  unsigned correctedOpenings = 0;
  for (int trial = 0; trial < 40000; ++trial) {
    Code128PartialScanData w;
    ASSERT_TRUE(w.Set(linetest::At(line, 13 + trial % 20)));
    w.maxWhite = 200;
    w.minBlack = 20;
    const std::int32_t c = ((w.maxWhite - w.minBlack) >> 2) & 0xFF;
    const std::int32_t module = 2 * (1 + trial % 3);
    for (int k = 0; k < w.count; ++k) {
      PartialScanElement& e = w.elements[k];
      e.begin = k == 0 ? 10 : w.elements[k - 1].end;
      e.end = e.begin + module * (1 + static_cast<std::int32_t>(random() % 3));
      e.level = e.bright ? w.maxWhite : w.minBlack;
      e.weight = e.Width() * c;
    }
    ExpectSameCorrectedOpening(w, "equal widths", correctedOpenings);
  }
  EXPECT_GT(correctedOpenings, 100u);
}

// Openings read by pairs whose pair sums tie: the starts' and the stop's modules at two to four
// units, a little jitter, then one pair's sum set equal to the heaviest other one, so that the
// order of equal pairs (the heaviest takes four modules or more) decides what is read.
TEST(Code128Differential, PairOpeningMatchesTheReferenceOnTiedPairs) {
  std::mt19937 random(2128);
  const auto runs = linetest::ZintRuns(BARCODE_CODE128, "ties");
  const auto line = linetest::MakeLine(runs, linetest::Look(2.0, 0, 0));
  // The starts forwards, the stop's last six elements backwards (read from the window's far end).
  const int patterns[][6] = {{2, 1, 1, 4, 1, 2}, {2, 1, 1, 2, 1, 4}, {2, 1, 1, 2, 3, 2}, {1, 1, 1, 3, 3, 2}};
  unsigned openings = 0;
  for (int trial = 0; trial < 60000; ++trial) {
    Code128PartialScanData w;
    ASSERT_TRUE(w.Set(linetest::At(line, 13 + trial % 20)));
    const int* modules = patterns[trial % 4];
    const std::int32_t unit = 2 + static_cast<std::int32_t>(random() % 3);
    for (int k = 0; k < 6; ++k) {
      PartialScanElement& e = w.elements[k];
      e.begin = k == 0 ? 0 : w.elements[k - 1].end;
      e.end = e.begin + modules[k] * unit + static_cast<std::int32_t>(random() % 3) - 1;
      e.weight = 8 * (e.end - e.begin) + static_cast<std::int32_t>(random() % 4);
    }
    // Which pair of which set is made to tie with the heaviest other pair of its set.
    const int set = static_cast<int>(random() % 2), pair = static_cast<int>(random() % 3);
    auto at = [&](int p, int i) -> PartialScanElement& { return w.elements[(2 * p + set + i) % 6]; };
    std::int32_t heaviest = INT32_MIN;
    for (int p = 0; p < 3; ++p) {
      if (p != pair) heaviest = std::max(heaviest, at(p, 0).weight + at(p, 1).weight);
    }
    const std::int32_t other = at(pair, 0).weight;
    if (heaviest - other < 1) continue;
    at(pair, 1).weight = heaviest - other;
    // Both module rules of the pairs: by weight where the colours' levels stand apart, else by width.
    if (trial % 3 == 0) std::swap(w.minWhite, w.maxBlack);
    for (bool reversed : {false, true}) {
      BarSymbol plain{};
      const bool plainOk = reference::CalcBarSymbolForBigger(w, reversed, plain);
      ExpectSameOpening(w, reversed, true, plainOk, plain, "tied pairs", openings);
    }
  }
  EXPECT_GT(openings, 100u);
}


struct ChainTally {
  long steps = 0;       // deletion calls that went on in both
  long lastTaken = 0;   // of them, calls whose first deletion took the last element or the follower
  long moved = 0;       // of them, calls after which an outer extreme had moved
  long zones = 0;       // quiet zones before the window that the window's own test passes
  long intruded = 0;    // and that it refuses
};

// The start search's quiet-zone test before the window against the window's own, for both zone
// colours, both level rules, up to two specks skipped and zone lengths from none to three windows.
void ExpectSameMargins(const CommonPartialScanData& w, const std::string& where, ChainTally& t) {
  const unsigned width = static_cast<unsigned>(w.Width());
  for (bool dark : {false, true}) {
    for (bool inner : {false, true}) {
      for (unsigned skip : {0u, 1u, 2u}) {
        for (unsigned length : {0u, width / 2, width * 10 / 11, 3 * width}) {
          const bool plain = dark ? w.CheckBlackMargin(length, false, inner, skip)
                                  : w.CheckMargin(length, false, inner, skip);
          ASSERT_EQ(Code128MarginBefore(w, dark, length, inner, skip), plain)
              << where << (dark ? " dark" : " light") << (inner ? " inner" : "") << " skip " << skip << " length "
              << length;
          (plain ? t.zones : t.intruded) += 1;
        }
      }
    }
  }
}

// From every element of the line, the start window's own level setting against SetLevels (weights
// still zero) and, weighed, against Set, then every chain of the fast deletions against DeleteNoise.
void ExpectSameStartChains(const std::vector<ScanElement>& line, bool backward, const std::string& name,
                           ChainTally& t) {
  using Iterator = ArrayIterator<const ScanElement>;
  for (std::size_t at = 0; at < line.size(); ++at) {
    Iterator it = backward ? Iterator::Backward(line.data() + line.size() - 1, line.data())
                           : Iterator::Forward(line.data(), line.data() + line.size() - 1);
    it.current = line.data() + at;
    Code128PartialScanData plain, fast, levels;
    const bool set = plain.Set(it);
    ASSERT_EQ(set, SetCode128StartLevels(fast, it)) << name << " at " << at;
    ASSERT_EQ(set, levels.SetLevels(it)) << name << " at " << at;
    if (!set) continue;
    const std::string l = WindowDiffers(levels, fast);
    ASSERT_TRUE(l.empty()) << name << " at " << at << " levels" << l;
    WeighCode128StartWindow(fast);
    const std::string d = WindowDiffers(plain, fast);
    ASSERT_TRUE(d.empty()) << name << " at " << at << " set" << d;
    ExpectSameMargins(fast, name + " at " + std::to_string(at), t);
    for (int step = 0;; ++step) {
      const std::string where = name + " at " + std::to_string(at) + " step " + std::to_string(step);
      const int first = plain.preferWhite ? plain.weakestWhiteIndex : plain.weakestBlackIndex;
      const std::int32_t maxWhite = plain.maxWhite, minBlack = plain.minBlack;
      const bool a = plain.DeleteNoise(), b = DeleteCode128StartNoise(fast);
      ASSERT_EQ(a, b) << where;
      if (!a) break;
      ++t.steps;
      t.lastTaken += first >= 5;
      t.moved += plain.maxWhite != maxWhite || plain.minBlack != minBlack;
      const std::string after = WindowDiffers(plain, fast);
      ASSERT_TRUE(after.empty()) << where << after;
      ExpectSameMargins(fast, where, t);
    }
  }
}

TEST(Code128Differential, StartWindowDeletionsMatchTheWindowsOwnOnCameraLines) {
  const char* texts[] = {"Code 128", "12345678901234", "ABC-abc-0042", "\x1DGS1 style"};
  ChainTally t;
  int k = 0;
  for (const linetest::LineLook& look : linetest::CameraLooks()) {
    const std::vector<ScanElement> clean = linetest::MakeLine(linetest::ZintRuns(BARCODE_CODE128, texts[k % 4]), look);
    for (unsigned seed = 0; seed < 12; ++seed) {
      // Specks: now and then an element's level pulled near the other colour's (seed 0 leaves the
      // line as it is).
      std::vector<ScanElement> line = clean;
      std::mt19937 rng(seed);
      for (ScanElement& e : line) {
        const int to = e.bright ? look.dark : look.light, pull = static_cast<int>(rng() % 16);
        if (seed > 0 && rng() % 5 == 0) e.level = (pull * e.level + (16 - pull) * to) / 16;
      }
      ExpectSameStartChains(line, false, "look " + std::to_string(k) + " seed " + std::to_string(seed), t);
    }
    ++k;
  }
  EXPECT_GT(t.steps, 1000);
  EXPECT_GT(t.lastTaken, 0);
  EXPECT_GT(t.moved, 0);
  EXPECT_GT(t.zones, 1000);
  EXPECT_GT(t.intruded, 1000);
}

TEST(Code128Differential, StartWindowDeletionsMatchTheWindowsOwnOnRandomLines) {
  struct Case {
    const char* name;
    int lowLight, highDark, spread, length;
  };
  // Two-level lines with specks; lines whose colours overlap; contrast near the refusal of
  // weighing; short lines whose end falls inside the windows.
  const Case cases[] = {{"clean", 700, 300, 300, 90},
                        {"overlapping", 300, 700, 500, 90},
                        {"low contrast", 480, 520, 60, 90},
                        {"short", 700, 300, 300, 12}};
  for (const Case& c : cases) {
    std::mt19937 rng(static_cast<unsigned>(c.length * 131 + c.spread));
    ChainTally t;
    for (int trial = 0; trial < 300; ++trial) {
      // One to four modules, levels that repeat often enough to tie.
      const std::vector<ScanElement> line =
          NoisyLine(rng, c.length, NoisyLineLook{c.lowLight, c.highDark, c.spread, 4, true, 0});
      const std::string name = std::string(c.name) + " " + std::to_string(trial);
      for (bool backward : {false, true}) ExpectSameStartChains(line, backward, name, t);
    }
    EXPECT_GT(t.steps, 0) << c.name;
    EXPECT_GT(t.lastTaken, 0) << c.name;
    EXPECT_GT(t.moved, 0) << c.name;
    EXPECT_GT(t.zones, 0) << c.name;
    EXPECT_GT(t.intruded, 0) << c.name;
  }
}

}  // namespace
}  // namespace code128_differential_test
}  // namespace DEC2DZarn
