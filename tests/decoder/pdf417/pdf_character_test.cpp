/*
 * Checks the reading of PDF417 codewords and of start and stop patterns on synthetic scan lines
 * with GoogleTest. A test usually takes a 17-bit pattern from the codeword table, splits it into
 * module runs, scales these to element widths, builds a line from them, sets a window on it and
 * compares what the window reads with the pattern it began with. In a pattern a 0 bit is a bar
 * module and a 1 bit a space module. The codeword table is shared state that the fixture fills
 * before its first test. The nested reference namespace holds slow, plain versions of two
 * calculations, and one test runs them beside the library's own on the same windows.
 */
#include "pdf417/pdf_character.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <vector>

namespace pdf_character_test {
namespace {

using namespace DEC2DZarn;

// Grey levels, the higher one being the brighter. Random levels in the tests are drawn as kDark
// plus a value below kLight - kDark, so they lie between 160 and 819.
constexpr int kDark = 160, kLight = 820;

// A clean line: light ground, the runs (first one dark unless lightFirst), ground again. widths
// are in line units; the runs start at element 1.
std::vector<ScanElement> Line(const std::vector<int>& widths, bool lightFirst = false) {
  // The leading 60 is element 0, which is why tests start at element 1 and find the end of an
  // eight-run character at line[8].end. Colours simply alternate through the whole list, including
  // the three closing elements, so their colour depends on the number of runs.
  std::vector<int> all = {60};
  all.insert(all.end(), widths.begin(), widths.end());
  all.insert(all.end(), {60, 10, 60});
  std::vector<ScanElement> line;
  int x = 0;
  bool bright = !lightFirst;
  for (int w : all) {
    line.push_back(ScanElement{bright, bright ? kLight : kDark, x, x + w, w});
    x += w;
    bright = !bright;
  }
  return line;
}

// A template because the finder window and the codeword window are both placed this way. The
// default position 1 skips the leading ground. The result is the window's own answer: tests with a
// known line assert it, while the sweeps over all positions skip a position that is refused. Tests
// that alter levels do so before this call.
template <class Window>
bool SetAt(Window& w, const std::vector<ScanElement>& line, std::size_t at = 1) {
  auto it = ArrayIterator<const ScanElement>::Forward(line.data(), line.data() + line.size() - 1);
  it.current = line.data() + at;
  return w.Set(it);
}

std::vector<int> Scaled(const std::vector<int>& modules, int unit) {
  std::vector<int> w;
  for (int m : modules) w.push_back(m * unit);
  return w;
}

std::vector<int> Mirrored(std::vector<int> v) { return std::vector<int>(v.rbegin(), v.rend()); }

// Module runs of a 17-bit codeword pattern, first module in bit 16, bars 0.
std::vector<int> Runs(unsigned pattern) {
  std::vector<int> runs;
  // 2 is no bit value, so the first module always opens a new run and runs.back() is never called
  // on an empty vector. Example: 0x2A3F is 000 1 0 1 0 1 000 111111 in 17 bits and gives 3 1 1 1 1
  // 1 3 6.
  unsigned prev = 2;
  for (int b = 16; b >= 0; --b) {
    const unsigned bit = (pattern >> b) & 1u;
    if (bit == prev) {
      ++runs.back();
    } else {
      runs.push_back(1);
    }
    prev = bit;
  }
  return runs;
}

// The small-module reading in its straightforward form: every module total re-sorts the records by
// weight and back by element.
namespace reference {

// Maps reading order to line order: for a reverse reading k = 0 is the last element, so the
// callers below can treat even k as bars and odd k as spaces in both directions.
const PartialScanElement& Read(const CommonPartialScanData& w, bool reverse, int k) {
  return w.elements[reverse ? w.count - 1 - k : k];
}

// Tries eight splits of the 17 modules between bars and spaces, keeps those whose counts form a
// real codeword, and lets the survivors compete in pairs. Returns false for a window without
// exactly eight elements or when no split survives; out is written only on success.
bool CalcBarSymbolForSmaller(const PDFPartialScanData& w, bool reverse, BarSymbolForPDF& out) {
  if (w.count != 8) return false;
  MagnitudeAndIndexForPDF barRecords[4], spaceRecords[4];
  const VirtualArray<MagnitudeAndIndexForPDF> bars{barRecords, 4}, spaces{spaceRecords, 4};
  std::uint64_t wb = 0, ws = 0;
  for (unsigned k = 0; k < 4; ++k) {
    const PartialScanElement& bar = Read(w, reverse, static_cast<int>(2 * k));
    const PartialScanElement& space = Read(w, reverse, static_cast<int>(2 * k + 1));
    // The record holds element number, weight, width and module count. Bars get the even numbers
    // and spaces the odd ones, so sorting by number later restores reading order.
    barRecords[k] = {2 * k, static_cast<std::uint32_t>(bar.weight), static_cast<std::uint32_t>(bar.Width()), 0};
    spaceRecords[k] = {2 * k + 1, static_cast<std::uint32_t>(space.weight),
                       static_cast<std::uint32_t>(space.Width()), 0};
    wb += barRecords[k].magnitude;
    ws += spaceRecords[k].magnitude;
  }
  MagnitudeAndIndexForPDF::Sort<MagnitudeAndIndexForPDF::CompareMagnitude>(bars);
  MagnitudeAndIndexForPDF::Sort<MagnitudeAndIndexForPDF::CompareMagnitude>(spaces);
  // The ratio of bar weight to space weight picks the range of bar totals: below 8/9 it is 4 to
  // 11, below 9/8 it is 5 to 12, otherwise 6 to 13. Equal weights of 100 fail 900 < 800 but pass
  // 800 < 900, so the start is 5 and both colours range over 5 to 12. In every range each colour
  // keeps at least four modules, one per element.
  const unsigned lowest = 9 * wb < 8 * ws ? 4 : (8 * wb < 9 * ws ? 5 : 6);
  PDFPartialScanData::CharacterCandidate kept[8];
  unsigned n = 0;
  for (unsigned barTotal = lowest; barTotal < lowest + 8; ++barTotal) {
    // The slot is claimed only when n is advanced at the end of the round. A rejected split is
    // overwritten by the next one, and the kept ones stay in ascending order of bar total.
    PDFPartialScanData::CharacterCandidate& c = kept[n];
    c.barTotal = barTotal;
    c.spaceTotal = 17 - barTotal;
    c.barMaximum = 6;
    c.spaceMaximum = 6;
    // The previous round left the records in element order, but the modules are shared out by
    // weight rank, so the weight order has to be restored first.
    MagnitudeAndIndexForPDF::Sort<MagnitudeAndIndexForPDF::CompareMagnitude>(bars);
    MagnitudeAndIndexForPDF::Sort<MagnitudeAndIndexForPDF::CompareMagnitude>(spaces);
    MagnitudeAndIndexForPDF::CalcUnitWidth(bars, c.barTotal, 1, c.barMaximum, 0);
    MagnitudeAndIndexForPDF::CalcUnitWidth(spaces, c.spaceTotal, 1, c.spaceMaximum, 0);
    for (unsigned k = 0; k < 4; ++k) {
      // Copied while the records are in weight order: entry k belongs to the k-th lightest
      // element, not to the k-th element of the line. The pairwise decision relies on this.
      c.bars[k] = barRecords[k].moduleCount;
      c.spaces[k] = spaceRecords[k].moduleCount;
    }
    MagnitudeAndIndexForPDF::Sort<MagnitudeAndIndexForPDF::CompareIndex>(bars);
    MagnitudeAndIndexForPDF::Sort<MagnitudeAndIndexForPDF::CompareIndex>(spaces);
    // The first and third bars minus the second and fourth, modulo 9. The sum can fall below zero
    // even with the added 9: bars 1 6 1 6 give 11 - 12 = -1, whose remainder in C++ is -1, and the
    // second + 9 turns that into 8.
    const int cluster = static_cast<int>(barRecords[0].moduleCount + barRecords[2].moduleCount + 9) -
                        static_cast<int>(barRecords[1].moduleCount + barRecords[3].moduleCount);
    c.cluster = static_cast<std::uint32_t>((cluster % 9 + 9) % 9);
    unsigned pattern = 0;
    MagnitudeAndIndexForPDF::CalcPattern(bars, spaces, false, pattern);
    // Two filters: the cluster must be 0, 3 or 6, and the table must know the pattern. Up to eight
    // splits can pass, which is the size of kept.
    if (c.cluster % 3 == 0 && PDFCharacterTable::Value(pattern) != PDFCharacterTable::kNone) ++n;
  }
  if (n == 0) return false;
  // The weights in ascending order, as the candidates hold their counts.
  MagnitudeAndIndexForPDF::Sort<MagnitudeAndIndexForPDF::CompareMagnitude>(bars);
  MagnitudeAndIndexForPDF::Sort<MagnitudeAndIndexForPDF::CompareMagnitude>(spaces);
  Array<int, 4> barWeights, spaceWeights;
  for (unsigned k = 0; k < 4; ++k) {
    barWeights[k] = static_cast<int>(barRecords[k].magnitude);
    spaceWeights[k] = static_cast<int>(spaceRecords[k].magnitude);
  }
  // Knockout rounds: five candidates become three, then two, then one, an odd one out advancing
  // unopposed. Writing winners back into the same array is harmless because winners never exceeds
  // i, so no candidate is overwritten before it has been compared. Order is preserved, so a tie,
  // which goes to the second candidate, goes to the larger bar total.
  while (n > 1) {
    unsigned winners = 0;
    for (unsigned i = 0; i < n; i += 2) {
      if (i + 1 < n) {
        PDFPartialScanData::CharacterCandidate winner;
        PDFPartialScanData::SelectCharacterCandidate(kept[i], kept[i + 1], barWeights, spaceWeights, winner);
        kept[winners++] = winner;
      } else {
        kept[winners++] = kept[i];
      }
    }
    n = winners;
  }
  for (unsigned k = 0; k < 4; ++k) {
    // The records are still in weight order here, matching the winner's counts. Only after this
    // copy may they be sorted back into element order for the pattern.
    barRecords[k].moduleCount = kept[0].bars[k];
    spaceRecords[k].moduleCount = kept[0].spaces[k];
  }
  MagnitudeAndIndexForPDF::Sort<MagnitudeAndIndexForPDF::CompareIndex>(bars);
  MagnitudeAndIndexForPDF::Sort<MagnitudeAndIndexForPDF::CompareIndex>(spaces);
  unsigned pattern = 0;
  MagnitudeAndIndexForPDF::CalcPattern(bars, spaces, false, pattern);
  out.pattern = pattern;
  out.kind = kept[0].cluster;
  // The extent is in line order whatever the reading direction, so begin is below end for a
  // reverse reading too. The module width is a whole-number division by 17 and drops the
  // remainder.
  out.begin = w.elements[0].begin;
  out.end = w.elements[w.count - 1].end;
  out.moduleWidth = static_cast<std::uint32_t>(out.end - out.begin) / 17u;
  out.contrast = w.contrast;
  return true;
}

// The large-module counts in their straightforward form: both distance lists re-sorted by the heap
// before every module is handed out.
bool CalcUnitWidth(const PDFPartialScanData& w, bool reverse, Array<int, 4>& barsOut, Array<int, 4>& spacesOut) {
  if (w.count != 8) return false;
  MagnitudeAndIndexForPDF a[4], b[4];
  for (unsigned j = 0; j < 4; ++j) {
    const PartialScanElement& bar = Read(w, reverse, static_cast<int>(2 * j));
    const PartialScanElement& space = Read(w, reverse, static_cast<int>(2 * j + 1));
    // The last space is paired with the first bar, so list b covers the full character width just
    // as list a does and both can share out 17 modules.
    const PartialScanElement& next = Read(w, reverse, j == 3 ? 0 : static_cast<int>(2 * j + 2));
    a[j] = {2 * j, static_cast<std::uint32_t>(bar.weight + space.weight), static_cast<std::uint32_t>(bar.Width() + space.Width()), 0};
    b[j] = {2 * j + 1, static_cast<std::uint32_t>(space.weight + next.weight),
            static_cast<std::uint32_t>(space.Width() + next.Width()), 0};
  }
  const VirtualArray<MagnitudeAndIndexForPDF> listA{a, 4}, listB{b, 4};
  const std::uint32_t unit = static_cast<std::uint32_t>(w.Width()) / 17u;
  // Each step gives one module to the widest remaining distance in each list and takes one module
  // width off it, stopping at zero. With runs 3 1 1 1 1 1 3 6 at ten units per module, list a is
  // 40 20 20 90 and ends with 4 2 2 9, while list b is 20 20 40 90 and ends with 2 2 4 9.
  for (int step = 0; step < 17; ++step) {
    for (MagnitudeAndIndexForPDF* list : {a, b}) {
      MagnitudeAndIndexForPDF::Sort<MagnitudeAndIndexForPDF::CompareRawWidth>(VirtualArray<MagnitudeAndIndexForPDF>{list, 4});
      MagnitudeAndIndexForPDF& widest = list[3];
      ++widest.moduleCount;
      widest.rawWidth = widest.rawWidth > unit ? widest.rawWidth - unit : 0;
    }
  }
  MagnitudeAndIndexForPDF::Sort<MagnitudeAndIndexForPDF::CompareIndex>(listA);
  MagnitudeAndIndexForPDF::Sort<MagnitudeAndIndexForPDF::CompareIndex>(listB);
  const int ta0 = static_cast<int>(a[0].moduleCount), ta1 = static_cast<int>(a[1].moduleCount),
            ta2 = static_cast<int>(a[2].moduleCount);
  const int tb0 = static_cast<int>(b[0].moduleCount), tb1 = static_cast<int>(b[1].moduleCount),
            tb2 = static_cast<int>(b[2].moduleCount);
  // Element counts up to one unknown offset, which is 17 minus the last space. For the example
  // above the bars are -8 -10 -10 -8 and the first three spaces 12 12 12.
  const int rb[4] = {-(tb0 + tb1 + tb2), -(ta0 + tb1 + tb2), -(ta0 + ta1 + tb2), -(ta0 + ta1 + ta2)};
  const int rs[3] = {ta0 + tb0 + tb1 + tb2, ta0 + ta1 + tb1 + tb2, ta0 + ta1 + ta2 + tb2};
  int h = 0;
  // The smallest offset that leaves each bar at least one module, so the thinnest bar comes out as
  // exactly 1. In the example h = 11, giving bars 3 1 1 3 and spaces 1 1 1 6. The eight counts add
  // up to 17 for any h.
  for (int v : rb) {
    if (1 - v > h) h = 1 - v;
  }
  for (unsigned j = 0; j < 4; ++j) barsOut[j] = rb[j] + h;
  for (unsigned j = 0; j < 3; ++j) spacesOut[j] = rs[j] - h;
  spacesOut[3] = 17 - h;
  // Both outputs are already filled when a space is refused here. The comparison test checks them
  // even when the result is false, so this check must stay after the assignments.
  for (unsigned j = 0; j < 4; ++j) {
    if (spacesOut[j] < 1) return false;
  }
  return true;
}

}  // namespace reference

struct PdfCharacter : ::testing::Test {
  // Runs once before the first test of the suite. The expected patterns and the table lookups all
  // depend on the filled table.
  static void SetUpTestSuite() { PDFCharacterTable::Initialize(); }
};

// Every codeword follows the symbology's construction rule, and every pattern is a codeword once.
TEST_F(PdfCharacter, TableFollowsTheConstructionRule) {
  std::set<unsigned> seen;
  for (unsigned cluster : {0u, 3u, 6u}) {
    for (unsigned v = 0; v < PDFCharacterTable::kCodewords; ++v) {
      unsigned pattern = 0;
      ASSERT_TRUE(PDFCharacterTable::ValueAndClusterToPattern(v, cluster, pattern));
      // Shifting by 16 also exposes any bit above the 17 modules, so this checks the pattern's
      // length as well as its first colour.
      ASSERT_EQ(pattern >> 16, 0u) << "starts with a bar";
      ASSERT_EQ(pattern & 1u, 1u) << "ends with a space";
      const auto runs = Runs(pattern);
      ASSERT_EQ(runs.size(), 8u) << cluster << "/" << v;
      for (int r : runs) ASSERT_TRUE(r >= 1 && r <= 6) << cluster << "/" << v;
      // The alternating sum can be as low as 1 - 6 + 1 - 6 = -10, where the remainder is -1 and
      // the cast makes a huge number. This cannot hide a valid codeword: -10 is congruent to 8,
      // and the cluster is 0, 3 or 6.
      EXPECT_EQ(static_cast<unsigned>((runs[0] - runs[2] + runs[4] - runs[6] + 9) % 9), cluster) << v;
      EXPECT_EQ(PDFCharacterTable::Value(pattern), v);
      seen.insert(pattern);
    }
  }
  EXPECT_EQ(seen.size(), 3u * PDFCharacterTable::kCodewords);
  unsigned entries = 0;
  // Counts the used slots of the table itself. Together with the set of distinct patterns this
  // shows that the table holds no entry beyond the codewords just visited.
  for (std::uint16_t e : PDFCharacterTable::table) entries += e != PDFCharacterTable::kNone;
  EXPECT_EQ(entries, 3u * PDFCharacterTable::kCodewords);
}

TEST_F(PdfCharacter, ValueAndClusterToPattern) {
  unsigned pattern = 0;
  ASSERT_TRUE(PDFCharacterTable::ValueAndClusterToPattern(0, 0, pattern));
  EXPECT_EQ(Runs(pattern), (std::vector<int>{3, 1, 1, 1, 1, 1, 3, 6}));
  // Valid codewords are 0 to 928 and valid clusters 0, 3 and 6, so one value past the end, a
  // cluster in between and a cluster past the last are each refused.
  EXPECT_FALSE(PDFCharacterTable::ValueAndClusterToPattern(929, 0, pattern));
  EXPECT_FALSE(PDFCharacterTable::ValueAndClusterToPattern(0, 1, pattern));
  EXPECT_FALSE(PDFCharacterTable::ValueAndClusterToPattern(0, 9, pattern));
  // The shift binds tighter than the or, so this sets bit 17 above whatever pattern holds. A
  // number wider than 17 modules must not find an entry.
  EXPECT_EQ(PDFCharacterTable::Value(1u << 17 | pattern), PDFCharacterTable::kNone);
}

// The start pattern and the first eight runs of the stop pattern, each 17 modules long. The
// closing one-module bar of the PDF417 stop pattern is left out because a window reads eight
// elements.
const std::vector<int> kStart = {8, 1, 1, 1, 1, 1, 1, 3};
const std::vector<int> kStop = {7, 1, 1, 3, 1, 1, 1, 2};

TEST_F(PdfCharacter, StartAndStopPatterns) {
  struct Case {
    const char* name;
    std::vector<int> modules;  // in line order
    bool lightFirst, reverse;
    bool read;
    // The kinds match the cluster sum over the runs in line order: start 8 - 1 + 1 - 1 = 7, stop 7
    // - 1 + 1 - 1 = 6, and mirrored 3 - 1 + 1 - 1 = 2 and 2 - 1 + 3 - 1 = 3. The pattern is also
    // in line order, not turned back for a reverse reading. Light first inverts all 17 bits, as
    // 0x157 becomes 0x1FEA8, and leaves the kind alone.
    std::uint32_t kind, pattern;
  } cases[] = {
      {"start forward", kStart, false, false, true, 7, 0x157},
      {"start forward, read backward", kStart, false, true, false, 0, 0},
      {"start backward", Mirrored(kStart), false, true, true, 2, 0x2AFF},
      {"start backward, light first", Mirrored(kStart), true, true, true, 2, 0x1D500},
      {"start forward, light first", kStart, true, false, true, 7, 0x1FEA8},
      {"stop forward", kStop, false, false, true, 6, 0x2EB},
      {"stop forward, light first", kStop, true, false, true, 6, 0x1FD14},
      {"stop backward", Mirrored(kStop), false, true, true, 3, 0x517F},
      {"stop backward, light first", Mirrored(kStop), true, true, true, 3, 0x1AE80},
      {"stop backward, read forward", Mirrored(kStop), false, false, false, 0, 0},
      {"codeword", {3, 1, 1, 1, 1, 1, 3, 6}, false, false, false, 0, 0},
  };
  for (const Case& c : cases) {
    for (int unit : {5, 17, 40}) {
      const auto line = Line(Scaled(c.modules, unit), c.lightFirst);
      PDFFinderPartialScanData w(1);
      ASSERT_TRUE(SetAt(w, line)) << c.name;
      BarSymbolForPDF s{};
      ASSERT_EQ(w.CalcStartStopBarSymbol(c.reverse, s), c.read) << c.name << " unit " << unit;
      if (!c.read) continue;
      EXPECT_EQ(s.kind, c.kind) << c.name;
      EXPECT_EQ(s.pattern, c.pattern) << c.name;
      EXPECT_EQ(s.begin, line[1].begin);
      EXPECT_EQ(s.end, line[8].end);
      EXPECT_EQ(s.moduleWidth, static_cast<unsigned>(unit));
      EXPECT_EQ(s.contrast, w.contrast);
    }
  }
}

// Each edge-to-similar-edge distance may be one module off, not more.
TEST_F(PdfCharacter, StopToleratesOneModulePerDistance) {
  const int u = 17;  // S = 289 line units, one module exactly 17
  for (int d : {0, u, u + 1}) {
    // Moves only the edge between the second bar and the second space, so the total stays 289. The
    // distance ending at that edge grows by d and the one starting there shrinks by d: 2 and 4
    // modules become 3 and 3 at d = 17, which passes, and d = 18 does not. The second bar with its
    // space stays at 4 modules, two more than the start pattern has, so it is never taken for a
    // start.
    const auto line = Line({7 * u, u, u + d, 3 * u - d, u, u, u, 2 * u});
    PDFFinderPartialScanData w(1);
    ASSERT_TRUE(SetAt(w, line));
    EXPECT_EQ(w.IsStopCode(false), d <= u) << d;
    EXPECT_FALSE(w.IsStartCode(false));
  }
}

// A sliver among strong elements is noise, whatever the distances say.
TEST_F(PdfCharacter, WeakElementRefusesTheFinder) {
  auto line = Line(Scaled(kStart, 20));
  // Only the level changes. The widths, and so all the distances, still fit the start pattern
  // exactly, which leaves the weak element as the sole reason for the refusal.
  line[3].level = kLight - 40;  // the first one-module bar barely darkens the line
  PDFFinderPartialScanData w(1);
  ASSERT_TRUE(SetAt(w, line));
  EXPECT_FALSE(w.IsStartCode(false));
}

// Every codeword of every cluster, in both directions, at several module widths and with ink spread
// (bars wider by what the spaces lose).
TEST_F(PdfCharacter, SmallModuleReadingFindsEveryCodeword) {
  struct Look {
    // Spread is added to each bar and taken from each space, so the character keeps its width. At
    // unit 16 and spread 4, codeword 0 of cluster 0 has 144 units of bars and 128 of spaces
    // instead of 128 and 144, so the ratio alone does not give the bar total.
    int unit, spread;
  } looks[] = {{3, 0}, {5, 0}, {8, 1}, {16, -3}, {16, 4}};
  for (const Look& look : looks) {
    for (unsigned cluster : {0u, 3u, 6u}) {
      for (unsigned v = 0; v < PDFCharacterTable::kCodewords; ++v) {
        unsigned pattern = 0;
        PDFCharacterTable::ValueAndClusterToPattern(v, cluster, pattern);
        std::vector<int> widths = Scaled(Runs(pattern), look.unit);
        for (std::size_t i = 0; i < widths.size(); ++i) widths[i] += i % 2 == 0 ? look.spread : -look.spread;
        for (bool reverse : {false, true}) {
          // Mirroring puts the codeword's last space first on the line, hence the light first
          // element. The reverse reading undoes this, so the same pattern is expected in both
          // directions.
          const auto line = Line(reverse ? Mirrored(widths) : widths, reverse);
          PDFPartialScanData w(2);
          ASSERT_TRUE(SetAt(w, line));
          BarSymbolForPDF s{};
          ASSERT_TRUE(w.CalcBarSymbolForSmaller(reverse, s)) << cluster << "/" << v << " unit " << look.unit;
          ASSERT_EQ(s.pattern, pattern) << cluster << "/" << v << " unit " << look.unit << " spread " << look.spread
                                        << (reverse ? " reversed" : "");
          EXPECT_EQ(s.kind, cluster);
        }
      }
    }
  }
}

// Both readings give the same value and cluster for every codeword at module widths from 1.2 to 6
// pixels (16 line units per pixel), with bar growth and edge jitter.
TEST_F(PdfCharacter, LargeAndSmallModuleReadingsAgree) {
  struct Look {
    int unit16, spread, jitter;
  } looks[] = {{19, 0, 0}, {24, 3, 2}, {40, -4, 3}, {64, 6, 4}, {96, -8, 6}};
  unsigned seed = 3;
  for (const Look& look : looks) {
    for (unsigned cluster : {0u, 3u, 6u}) {
      // Takes every third value to limit the run time. The jitter seed carries on across looks,
      // clusters and values, so the widths are the same on each run.
      for (unsigned v = 0; v < PDFCharacterTable::kCodewords; v += 3) {
        unsigned pattern = 0;
        PDFCharacterTable::ValueAndClusterToPattern(v, cluster, pattern);
        std::vector<int> widths = Scaled(Runs(pattern), look.unit16);
        for (std::size_t i = 0; i < widths.size(); ++i) {
          seed = seed * 1103515245u + 12345u;
          // Gives a whole number from -jitter to +jitter. With no jitter the divisor is 1 and the
          // result 0. The upper bits are used because the low bits of such a generator repeat
          // after few steps.
          const int jitter = static_cast<int>((seed >> 16) % static_cast<unsigned>(2 * look.jitter + 1)) - look.jitter;
          widths[i] += (i % 2 == 0 ? look.spread : -look.spread) + (i % 2 == 0 ? jitter : -jitter);
        }
        for (bool reverse : {false, true}) {
          const auto line = Line(reverse ? Mirrored(widths) : widths, reverse);
          PDFPartialScanData w(2);
          ASSERT_TRUE(SetAt(w, line));
          BarSymbolForPDF big{}, small{};
          ASSERT_TRUE(w.CalcBarSymbolForBigger(reverse, big)) << cluster << "/" << v << " unit " << look.unit16;
          ASSERT_TRUE(w.CalcBarSymbolForSmaller(reverse, small)) << cluster << "/" << v << " unit " << look.unit16;
          EXPECT_EQ(big.pattern, pattern) << cluster << "/" << v << " unit " << look.unit16;
          EXPECT_EQ(small.pattern, pattern) << cluster << "/" << v << " unit " << look.unit16;
          EXPECT_EQ(big.kind, cluster);
          EXPECT_EQ(small.kind, cluster);
        }
      }
    }
  }
}

// The distances give relative counts; a thinnest bar of two modules needs one widening step, and
// the counts come out right either way.
TEST_F(PdfCharacter, LargeModuleReadingWidensTheBars) {
  std::set<int> thinnest;
  for (unsigned v = 0; v < PDFCharacterTable::kCodewords; ++v) {
    unsigned pattern = 0;
    PDFCharacterTable::ValueAndClusterToPattern(v, 0, pattern);
    const std::vector<int> runs = Runs(pattern);
    const int minBar = std::min(std::min(runs[0], runs[2]), std::min(runs[4], runs[6]));
    // Keeps the first codeword found for each thinnest-bar width of two or more. The set both
    // skips repeats and, at the end, proves that at least one such codeword was tried.
    if (minBar < 2 || !thinnest.insert(minBar).second) continue;
    const auto line = Line(Scaled(runs, 10));
    PDFPartialScanData w(2);
    ASSERT_TRUE(SetAt(w, line));
    Array<int, 4> bars, spaces;
    ASSERT_TRUE(w.CalcUnitWidth(false, bars, spaces));
    EXPECT_EQ(bars[0] + bars[1] + bars[2] + bars[3] + spaces[0] + spaces[1] + spaces[2] + spaces[3], 17);
    // Bars of 2 2 2 2 would come out as 1 1 1 1 with each space one module too wide. The total is
    // still 17 and the alternating bar sum is unchanged, so neither of them reveals the missing
    // step.
    EXPECT_EQ(std::min(std::min(bars[0], bars[1]), std::min(bars[2], bars[3])), 1);  // before widening
    BarSymbolForPDF s{};
    ASSERT_TRUE(w.CalcBarSymbolForBigger(false, s));
    EXPECT_EQ(s.pattern, pattern);
  }
  EXPECT_FALSE(thinnest.empty());
}

// The fit of a read character to the grey levels along the line: 65,280 for levels that follow
// its modules, 32,512 for levels unrelated to them, 0 (still read) for levels against them.
TEST_F(PdfCharacter, QualityOfTheFit) {
  unsigned pattern = 0;
  PDFCharacterTable::ValueAndClusterToPattern(100, 3, pattern);
  const auto line = Line(Scaled(Runs(pattern), 16));
  PDFPartialScanData w(2);
  ASSERT_TRUE(SetAt(w, line));
  // Samples every 4 line units from before the character to after it.
  const int begin = line[1].begin, end = line[8].end;
  auto levelAt = [&](int x, int mode) {
    const int module = (x - begin) / 16;
    // Outside the character this is false, so mode 0 gives dark there and mode 1 light. Inside,
    // mode 0 makes spaces light and bars dark, and mode 1 swaps them.
    const bool space = module >= 0 && module < 17 && ((pattern >> (16 - module)) & 1u) != 0;
    return (mode == 0) == space ? kLight : kDark;
  };
  const struct {
    int mode;
    unsigned short quality;
  } cases[] = {{0, 65280}, {1, 0}};
  for (const auto& c : cases) {
    std::vector<PickLineSample> samples;
    for (int x = begin - 40; x <= end + 40; x += 4) samples.push_back({x, static_cast<std::uint16_t>(levelAt(x, c.mode))});
    auto stack = StackInterface<PickLineSample>::Over(samples.data(), static_cast<unsigned>(samples.size()));
    // The stack is filled by hand: Over lays it on the samples, and top is then set to the last
    // sample.
    stack.top = samples.data() + samples.size() - 1;
    BarSymbolForPDF s{};
    // Starts at 1 so that the expected 0 of the second case can only pass if the call really wrote
    // it.
    unsigned short quality = 1;
    for (bool bigger : {false, true}) {
      ASSERT_TRUE(w.CalcBarSymbol(stack, bigger, false, false, s, quality)) << c.mode;
      EXPECT_EQ(quality, c.quality) << c.mode;
      EXPECT_EQ(s.pattern, pattern);
    }
    // Light bars on a dark ground turn the measure round.
    ASSERT_TRUE(w.CalcBarSymbol(stack, true, false, true, s, quality));
    EXPECT_EQ(quality, c.mode == 0 ? 0 : 65280) << c.mode;
  }
  // Levels with no relation to the modules: near the middle of the scale.
  std::vector<PickLineSample> flat;
  unsigned seed = 11;
  for (int x = begin - 40; x <= end + 40; x += 4) {
    seed = seed * 1103515245u + 12345u;
    flat.push_back({x, static_cast<std::uint16_t>(kDark + (seed >> 16) % (kLight - kDark))});
  }
  auto stack = StackInterface<PickLineSample>::Over(flat.data(), static_cast<unsigned>(flat.size()));
  stack.top = flat.data() + flat.size() - 1;
  BarSymbolForPDF s{};
  unsigned short quality = 0;
  ASSERT_TRUE(w.CalcBarSymbol(stack, true, false, false, s, quality));
  // The random levels do not land exactly on the middle, so the limits are wide. They still
  // exclude both a good fit and an inverted one.
  EXPECT_GT(quality, 16000);
  EXPECT_LT(quality, 49000);
  // A line that ends before the character cannot measure it.
  auto shortStack = StackInterface<PickLineSample>::Over(flat.data(), 5);
  shortStack.top = flat.data() + 4;
  EXPECT_FALSE(w.CalcBarSymbol(shortStack, true, false, false, s, quality));
}

// The candidate whose counts explain the weights wins, in either order; a tie goes to the second.
TEST_F(PdfCharacter, PairwiseDecision) {
  using C = PDFPartialScanData::CharacterCandidate;
  const Array<int, 4> bars = {{10, 10, 20, 30}}, spaces = {{20, 20, 30, 30}};  // 1 1 2 3 / 2 2 3 3
  // Both candidates share out 17 modules. The good one gives exactly 10 units of weight per module
  // in every element; the other gives 30 / 4 = 7.5 for the heaviest bar and 20 / 1 for the
  // lightest space. Counts and weights must both be in ascending weight order.
  const C good{7, 10, 6, 6, 0, {1, 1, 2, 3}, {2, 2, 3, 3}};
  const C worse{8, 9, 6, 6, 0, {1, 1, 2, 4}, {1, 2, 3, 3}};
  C winner{};
  PDFPartialScanData::SelectCharacterCandidate(good, worse, bars, spaces, winner);
  EXPECT_EQ(winner.bars[3], 3u);
  PDFPartialScanData::SelectCharacterCandidate(worse, good, bars, spaces, winner);
  EXPECT_EQ(winner.bars[3], 3u);
  const C twin = good;
  C second = good;
  second.cluster = 3;  // same counts: the tie goes to the second
  PDFPartialScanData::SelectCharacterCandidate(twin, second, bars, spaces, winner);
  EXPECT_EQ(winner.cluster, 3u);
}

// Modules shared by weight: each share within [minimum, maximum], the total kept.
TEST_F(PdfCharacter, ModuleDistribution) {
  struct Case {
    std::vector<unsigned> magnitudes, widths;
    unsigned total;
    std::vector<unsigned> counts;
  } cases[] = {
      {{10, 10, 20, 30}, {10, 10, 20, 30}, 7, {1, 1, 2, 3}},
      {{10, 20, 30, 40}, {10, 20, 30, 40}, 10, {1, 2, 3, 4}},
      {{1, 1, 1, 100}, {1, 1, 1, 100}, 13, {1, 1, 5, 6}},  // the maximum pushes the surplus down
  };
  for (const Case& c : cases) {
    MagnitudeAndIndexForPDF r[4];
    // The magnitudes are listed in ascending order, as the reading code sorts its records before
    // this call. In the last case the heaviest record stops at 6, the two lightest keep the
    // minimum of 1, and the remaining 5 go to the second heaviest.
    for (unsigned k = 0; k < 4; ++k) r[k] = {k, c.magnitudes[k], c.widths[k], 0};
    MagnitudeAndIndexForPDF::CalcUnitWidth({r, 4}, c.total, 1, 6, 0);
    for (unsigned k = 0; k < 4; ++k) EXPECT_EQ(r[k].moduleCount, c.counts[k]) << c.total << " record " << k;
  }
}

TEST_F(PdfCharacter, PatternFromCounts) {
  // Only the element number and the module count are set, since the pattern is built from counts
  // alone. The records are in element order, bars even and spaces odd.
  MagnitudeAndIndexForPDF bars[4] = {{0, 0, 0, 3}, {2, 0, 0, 1}, {4, 0, 0, 1}, {6, 0, 0, 3}};
  MagnitudeAndIndexForPDF spaces[4] = {{1, 0, 0, 1}, {3, 0, 0, 1}, {5, 0, 0, 1}, {7, 0, 0, 6}};
  unsigned forward = 0, reverse = 0;
  MagnitudeAndIndexForPDF::CalcPattern({bars, 4}, {spaces, 4}, false, forward);
  MagnitudeAndIndexForPDF::CalcPattern({bars, 4}, {spaces, 4}, true, reverse);
  unsigned expected = 0;
  PDFCharacterTable::ValueAndClusterToPattern(0, 0, expected);
  EXPECT_EQ(forward, expected);
  EXPECT_EQ(reverse >> 16, 1u);  // read backwards it starts with the last space
  EXPECT_EQ(Runs(reverse), Mirrored(Runs(expected)));
}

// The sort with its comparison inlined leaves every record, equal keys included, where the shared
// heap leaves it: element counts 1-8, keys from a small range so that ties are common.
TEST_F(PdfCharacter, SortMatchesTheHeap) {
  using Compare = int (*)(const MagnitudeAndIndexForPDF*, const MagnitudeAndIndexForPDF*);
  const Compare compares[] = {MagnitudeAndIndexForPDF::CompareMagnitude, MagnitudeAndIndexForPDF::CompareRawWidth,
                              MagnitudeAndIndexForPDF::CompareIndex};
  std::uint32_t x = 12345;
  auto next = [&x](std::uint32_t range) {
    x = x * 1664525u + 1013904223u;
    return (x >> 16) % range;
  };
  for (int trial = 0; trial < 3000; ++trial) {
    const unsigned n = 1 + next(8);
    const std::uint32_t range = trial % 3 == 0 ? 3 : 400;
    MagnitudeAndIndexForPDF plain[8], fast[8], fixed[8];
    // The module count serves as a name tag: it is unique in each trial, so comparing it shows
    // where each record of a tie went. Values in braces are evaluated left to right, which keeps
    // the draws in a fixed order.
    for (unsigned k = 0; k < n; ++k) plain[k] = {next(range), next(range), next(range), k};
    // The heap sorts plain in place, so the second and third comparisons start from the order the
    // previous one left. The copies are taken before that sort, so all three arrays enter it
    // equal.
    for (unsigned c = 0; c < 3; ++c) {
      std::copy(plain, plain + n, fast);
      std::copy(plain, plain + n, fixed);
      BinaryHeap<MagnitudeAndIndexForPDF> heap(plain, n, compares[c]);
      for (unsigned k = 0; k < n; ++k) heap.Push();
      for (unsigned k = 0; k < n; ++k) heap.Pop();
      MagnitudeAndIndexForPDF::Sort({fast, n}, compares[c]);
      const VirtualArray<MagnitudeAndIndexForPDF> view{fixed, n};
      if (c == 0) MagnitudeAndIndexForPDF::Sort<MagnitudeAndIndexForPDF::CompareMagnitude>(view);
      if (c == 1) MagnitudeAndIndexForPDF::Sort<MagnitudeAndIndexForPDF::CompareRawWidth>(view);
      if (c == 2) MagnitudeAndIndexForPDF::Sort<MagnitudeAndIndexForPDF::CompareIndex>(view);
      for (unsigned k = 0; k < n; ++k) {
        ASSERT_EQ(fast[k].moduleCount, plain[k].moduleCount) << "trial " << trial << " at " << k;
        ASSERT_EQ(fixed[k].moduleCount, plain[k].moduleCount) << "trial " << trial << " at " << k;
      }
    }
  }
}

// The two-direction finder test gives what the one-direction test gives each way: lines of start
// and stop patterns (both directions, either colour first) with jittered widths, levels and weak
// slivers, every window position and every noise deletion of it.
TEST_F(PdfCharacter, BothDirectionFinderMatchesTheSingleTests) {
  std::uint32_t x = 2718281u;
  auto next = [&x](std::uint32_t range) {
    x = x * 1664525u + 1013904223u;
    return (x >> 16) % range;
  };
  const std::vector<int> patterns[] = {kStart, kStop, Mirrored(kStart), Mirrored(kStop), {3, 1, 1, 1, 1, 1, 3, 6}};
  unsigned reads[2] = {0, 0}, windows = 0;
  for (int trial = 0; trial < 1500; ++trial) {
    std::vector<int> modules;
    for (int piece = 0; piece < 3; ++piece) {
      const auto& p = patterns[next(5)];
      // Each pattern has eight runs, an even number, so the colours stay in step from one piece to
      // the next.
      modules.insert(modules.end(), p.begin(), p.end());
    }
    const int unit = 3 + static_cast<int>(next(20));
    const int jitter = trial % 4 == 0 ? unit : unit / 2 + 1;
    std::vector<int> widths;
    for (int m : modules) widths.push_back(std::max(1, m * unit + static_cast<int>(next(jitter)) - jitter / 2));
    auto line = Line(widths, next(2) != 0);
    for (auto& e : line) e.level += static_cast<int>(next(trial % 3 == 0 ? 400 : 60)) - (trial % 3 == 0 ? 200 : 30);
    // Weak elements anywhere between the two colours put the weight test at its edge.
    if (trial % 2 == 1) {
      // Picks from element 1 to the last but one, leaving the two outer elements as they were. The
      // same element may be picked twice.
      for (int k = 0; k < 4; ++k) line[1 + next(static_cast<std::uint32_t>(line.size() - 2))].level = kDark + next(kLight - kDark);
    }
    for (std::size_t at = 1; at + 8 < line.size(); ++at) {
      PDFFinderPartialScanData w(trial % 2 == 0 ? 1 : 2);
      if (!SetAt(w, line, at)) continue;
      int rounds = 0;
      // Each state of the window is tested before noise is removed from it. The round limit is
      // checked first, so DeleteNoise is not called after the sixteenth round.
      do {
        ++windows;
        BarSymbolForPDF both[2] = {}, single[2] = {};
        const unsigned found = w.CalcStartStopBarSymbols(both);
        for (int r = 0; r < 2; ++r) {
          const bool one = w.CalcStartStopBarSymbol(r != 0, single[r]);
          // Bit 0 of found stands for the forward reading and bit 1 for the reverse one, matching
          // the index into both.
          ASSERT_EQ((found >> r) & 1u, one ? 1u : 0u) << "trial " << trial << " at " << at << " r " << r;
          if (!one) continue;
          ++reads[r];
          EXPECT_EQ(both[r].pattern, single[r].pattern);
          EXPECT_EQ(both[r].kind, single[r].kind);
          EXPECT_EQ(both[r].begin, single[r].begin);
          EXPECT_EQ(both[r].end, single[r].end);
          EXPECT_EQ(both[r].moduleWidth, single[r].moduleWidth);
          EXPECT_EQ(both[r].contrast, single[r].contrast);
        }
      } while (++rounds < 16 && w.DeleteNoise());
    }
  }
  // These floors keep the test from passing with nothing compared, should the generated lines stop
  // producing reads.
  EXPECT_GT(reads[0], 500u);
  EXPECT_GT(reads[1], 500u);
  EXPECT_GT(windows, 20000u);
}

// The small-module reading that sorts its weights once, and the large-module counts that sort their
// distances by insertion where no two are equal, give what the straightforward forms give:
// codewords of every cluster with jittered widths, ink spread, ties (equal clean elements) and weak
// slivers, every window position and every noise deletion of it, in both directions.
TEST_F(PdfCharacter, SmallModuleReadingMatchesThePlainForm) {
  std::uint32_t x = 31415u;
  auto next = [&x](std::uint32_t range) {
    x = x * 1664525u + 1013904223u;
    return (x >> 16) % range;
  };
  unsigned reads = 0, windows = 0;
  for (int trial = 0; trial < 1200; ++trial) {
    std::vector<int> modules;
    for (int piece = 0; piece < 3; ++piece) {
      unsigned pattern = 0;
      ASSERT_TRUE(PDFCharacterTable::ValueAndClusterToPattern(next(PDFCharacterTable::kCodewords), 3 * next(3), pattern));
      const auto runs = Runs(pattern >> 1);
      modules.insert(modules.end(), runs.begin(), runs.end());
    }
    const int unit = 2 + static_cast<int>(next(12));
    // A third of the trials have no jitter, so equal module counts give equal widths and the tie
    // handling is exercised. The others vary by about half a module or a whole one.
    const int jitter = trial % 3 == 0 ? 0 : (trial % 3 == 1 ? unit / 2 + 1 : unit + 1);
    const int spread = static_cast<int>(next(3)) - 1;
    std::vector<int> widths;
    for (std::size_t k = 0; k < modules.size(); ++k) {
      const int w = modules[k] * unit + (k % 2 == 0 ? spread : -spread) + static_cast<int>(next(jitter + 1)) - jitter / 2;
      // Keeps each element at least one unit wide. With unit 2, jitter 3, spread -1 and a draw of
      // 0, a one-module bar would get 2 - 1 + 0 - 1 = 0.
      widths.push_back(std::max(1, w));
    }
    auto line = Line(widths, trial % 5 == 4);
    if (trial % 2 == 1) {
      for (auto& e : line) e.level += static_cast<int>(next(80)) - 40;
      for (int k = 0; k < 3; ++k) line[1 + next(static_cast<std::uint32_t>(line.size() - 2))].level = kDark + next(kLight - kDark);
    }
    for (std::size_t at = 1; at + 8 < line.size(); ++at) {
      PDFPartialScanData w(2);
      if (!SetAt(w, line, at)) continue;
      int rounds = 0;
      do {
        for (bool reverse : {false, true}) {
          ++windows;
          // All four arrays start at zero, so they also agree when both versions refuse before
          // writing any count.
          Array<int, 4> fastBars{}, fastSpaces{}, plainBars{}, plainSpaces{};
          const bool counted = w.CalcUnitWidth(reverse, fastBars, fastSpaces);
          ASSERT_EQ(counted, reference::CalcUnitWidth(w, reverse, plainBars, plainSpaces)) << "trial " << trial;
          for (unsigned j = 0; j < 4; ++j) {
            ASSERT_EQ(fastBars[j], plainBars[j]) << "trial " << trial << " at " << at;
            ASSERT_EQ(fastSpaces[j], plainSpaces[j]) << "trial " << trial << " at " << at;
          }
          BarSymbolForPDF fast{}, plain{};
          const bool read = w.CalcBarSymbolForSmaller(reverse, fast);
          // Both versions read the same window in the same state, and must agree on refusals as
          // well as on results.
          ASSERT_EQ(read, reference::CalcBarSymbolForSmaller(w, reverse, plain)) << "trial " << trial << " at " << at;
          if (!read) continue;
          ++reads;
          ASSERT_EQ(fast.pattern, plain.pattern) << "trial " << trial << " at " << at;
          ASSERT_EQ(fast.kind, plain.kind) << "trial " << trial << " at " << at;
          EXPECT_EQ(fast.begin, plain.begin);
          EXPECT_EQ(fast.end, plain.end);
          EXPECT_EQ(fast.moduleWidth, plain.moduleWidth);
          EXPECT_EQ(fast.contrast, plain.contrast);
        }
      } while (++rounds < 8 && w.DeleteNoise());
    }
  }
  EXPECT_GT(reads, 10000u);
  EXPECT_GT(windows, 30000u);
}

}  // namespace
}  // namespace pdf_character_test
