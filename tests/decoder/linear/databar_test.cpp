#include "linear/databar.h"
#include "linear/databar_limited.h"

#include <algorithm>
#include <cstdio>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <zint.h>

#include "core/decoded_label.h"
#include "core/pixel_walk.h"
#include "line_kit.h"

namespace databar_test {
namespace {

using namespace DEC2DZarn;

// A finder's five elements on a camera line, ground either side; the window starts at its first.
struct FinderRead {
  bool ok;
  unsigned value;
  bool reversed;
};
FinderRead ReadFinder(std::vector<int> widths, bool backwards, double module, bool lightFirst) {
  if (backwards) widths = std::vector<int>(widths.rbegin(), widths.rend());
  // MakeLine starts with ground, a speck and the quiet zone: the finder's first element is dark. A
  // light first element is had by leading with a dark one.
  std::vector<int> runs = widths;
  if (lightFirst) runs.insert(runs.begin(), 2);
  runs.push_back(2);
  const auto line = linetest::MakeLine(runs, linetest::Look(module, 0.8, 4, false, false, 3));
  RSSFinderPartialScanData w;
  FinderRead r{false, 0, false};
  if (!w.Set(linetest::At(line, lightFirst ? 4 : 3))) return r;
  BarSymbol s{};
  r.ok = w.CalcFinderBarSymbol(s, r.reversed);
  r.value = s.value;
  return r;
}

TEST(DataBar, FindersAreClassifiedBothWays) {
  const std::vector<int> kFinders[9] = {{3, 8, 2, 1, 1}, {3, 5, 5, 1, 1}, {3, 3, 7, 1, 1}, {3, 1, 9, 1, 1}, {2, 7, 4, 1, 1},
                                        {2, 5, 6, 1, 1}, {2, 3, 8, 1, 1}, {1, 5, 7, 1, 1}, {1, 3, 9, 1, 1}};
  for (unsigned v = 0; v < 9; ++v) {
    for (bool backwards : {false, true}) {
      for (double module : {1.6, 2.0, 2.7}) {
        const FinderRead r = ReadFinder(kFinders[v], backwards, module, false);
        ASSERT_TRUE(r.ok) << v << " backwards " << backwards << " module " << module;
        EXPECT_EQ(r.value, v);
        EXPECT_EQ(r.reversed, backwards);
      }
    }
  }
  // The last two elements wider than 2.5 modules together: no finder.
  EXPECT_FALSE(ReadFinder({3, 8, 2, 2, 1}, false, 2.0, false).ok);
  // An expanded finder tells its two orientations apart by the colour of its first element.
  const FinderRead dark = ReadFinder({1, 8, 4, 1, 1}, false, 2.0, false);
  const FinderRead light = ReadFinder({1, 8, 4, 1, 1}, false, 2.0, true);
  ASSERT_TRUE(dark.ok && light.ok);
  EXPECT_EQ(dark.value, 10u);
  EXPECT_EQ(light.value, 9u);
}

}  // namespace


namespace {

// Expanded data from bit strings written as '0'/'1' characters (anything else is spacing). "VV"
// stands for the two size bits, filled in from the symbol's count of characters; a trailing "+N" or
// "+A" pads the bits to whole characters (at least three) as an encoder does after numeric or other
// data.
struct ExpandedCase {
  const char* name;
  std::string bits;
  std::uint8_t ai, check;
  bool ok;
  std::string text;
};

// The bits of a whole symbol: padded (when asked) and with its size bits.
std::string Symbol(const std::string& written) {
  std::string bits;
  bool padNumeric = false, pad = false;
  for (std::size_t i = 0; i < written.size(); ++i) {
    const char b = written[i];
    if (b == '+') {
      pad = true;
      padNumeric = i + 1 < written.size() && written[i + 1] == 'N';
      break;
    }
    if (b == '0' || b == '1' || b == 'V') bits += b;
  }
  if (pad) {
    std::size_t total = std::max<std::size_t>(36, (bits.size() + 11) / 12 * 12);
    for (std::size_t k = 0; bits.size() < total; ++k) {
      const std::size_t j = padNumeric ? k : k + 4;
      bits += j < 4 ? '0' : "00100"[(j - 4) % 5];
    }
  }
  const unsigned characters = static_cast<unsigned>(bits.size() / 12 + 1);
  const std::size_t v = bits.find("VV");
  if (v != std::string::npos) {
    bits[v] = characters % 2 == 1 ? '1' : '0';
    bits[v + 1] = characters > 14 ? '1' : '0';
  }
  return bits;
}

TEST(DataBarExpandedData, BitStringsBecomeElementStrings) {
  const std::string gs = "\x1D";
  // GTIN 9001234567890(8) in four 10-bit groups after the "019": 001 234 567 890.
  const std::string item = " 0000000001 0011101010 1000110111 1101111010 ";
  // Numeric pairs: "10" 0010011, "12" 0010101, "15" 0011000, "99" 1110100, "31" 0101010, (3, FNC1) 0110011.
  const ExpandedCase cases[] = {
      // Method 1: two size bits, the first GTIN digit, the rest; no general-purpose data.
      {"1 with AI", Symbol("0 1 VV 1001" + item), 1, 1, true, "0190012345678908"},
      {"1 without AI", Symbol("0 1 VV 1001" + item), 0, 1, true, "90012345678908"},
      {"1 without check digit", Symbol("0 1 VV 1001" + item), 1, 0, true, "019001234567890"},
      // Method 00: seven pairs, then a final digit from 4 bits (4 to 6 bits left), two bits of padding.
      {"numeric tail of 4 bits",
       Symbol("0 00 VV 0010011 0010101 0101101 1000101 1011101 1101011 0010101 0100 00"), 1, 1, true,
       "101234567890123"},
      // A pair ending in FNC1: the trailing GS is dropped.
      {"trailing FNC1", Symbol("0 00 VV 0010011 0010101 0110011 +N"), 1, 1, true, "10123"},
      // Method 0101 with 10000 or more: AI 3203 and the value less 10000 (15 bits 10005).
      {"0101 heavy", Symbol("0 0101" + item + "010011100010101"), 1, 1, true, "01900123456789083203000005"},
      // Methods 0111xxx: weight 20 bits, then the date 38400 writes no date.
      {"0111000 no date", Symbol("0 0111000" + item + "00000000011011010110 1001011000000000"), 1, 1, true,
       "01900123456789083100001750"},
      {"0111000 date beyond no date", Symbol("0 0111000" + item + "00000000011011010110 1001011000000001"), 1, 1,
       false, ""},
      {"0111000 weight of a million", Symbol("0 0111000" + item + "11110100001001000000 1001011000000000"), 1, 1,
       false, ""},
      // ISO 646: latch (0000 to alphanumeric, 00100 to ISO 646), then 8-bit 253 fails.
      {"ISO 646 253", Symbol("0 00 VV 0010011 0000 00100 11111101 +A"), 1, 1, false, ""},
      // Linkage flag set: bit 11, and no length filter.
      {"linked", Symbol("1 00 VV 0010011 0010101 0110011 +N"), 1, 1, true, "10123"},
      // A read that lost or gained characters: the size bits disagree, or what follows the data is no
      // padding, or a compressed method's characters hold more than its fields.
      {"size bits disagree", Symbol("0 00 10 0010011 0010101 0110011 +N"), 1, 1, false, ""},
      {"data after the data", Symbol("0 00 VV 0010011 0010101 0110011 +N").substr(0, 31) + "11111", 1, 1, false, ""},
      {"0101 with a character more", Symbol("0 0101" + item + "010011100010101 000000000000"), 1, 1, false, ""},
      // 01, 3932 with currency 040 and "55GBP" (numeric "55", latch, G B P) in nine characters; then
      // the same with one character more whose bits give a W and padding (the size bits still say
      // nine), and with the last character's padding read as a W and one bit more.
      {"GBP", "0 01101 10" + item + "10 0000101000 1000100 0000 100110 100001 101111 0010000", 1, 1, true,
       "0190012345678908393204055GBP"},
      {"GBP and a character more",
       "0 01101 10" + item + "10 0000101000 1000100 0000 100110 100001 101111 110110 0010000100001", 1, 1, false,
       ""},
      {"GBP and a W for the padding", "0 01101 10" + item + "10 0000101000 1000100 0000 100110 100001 101111 110110 1",
       1, 1, false, ""},
      // Digits that are no element strings: AI 79 does not exist.
      {"no such identifier", Symbol("0 00 VV 1011110 0010101 +N"), 1, 1, false, ""},
      // Digits of no family (04 to 07) right after an FNC1 that ended letters: their pair starts with
      // 000 and a one, which is no latch; read past those zeros the bits would be other identifiers.
      // "10" "12" latch "A" (or ISO "a") FNC1, then the pair and "17" "15".
      {"04 after alphanumeric FNC1",
       Symbol("0 00 VV 0010011 0010101 0000 100000 01111 0001100 0011010 0011000 +N"), 1, 1, false, ""},
      {"05 after alphanumeric FNC1",
       Symbol("0 00 VV 0010011 0010101 0000 100000 01111 0001101 0011010 0011000 +N"), 1, 1, false, ""},
      {"06 after alphanumeric FNC1",
       Symbol("0 00 VV 0010011 0010101 0000 100000 01111 0001110 0011010 0011000 +N"), 1, 1, false, ""},
      {"07 after alphanumeric FNC1",
       Symbol("0 00 VV 0010011 0010101 0000 100000 01111 0001111 0011010 0011000 +N"), 1, 1, false, ""},
      {"04 after ISO FNC1",
       Symbol("0 00 VV 0010011 0010101 0000 00100 1011010 01111 0001100 0011010 0011000 +N"), 1, 1, false, ""},
      {"05 after ISO FNC1",
       Symbol("0 00 VV 0010011 0010101 0000 00100 1011010 01111 0001101 0011010 0011000 +N"), 1, 1, false, ""},
      {"06 after ISO FNC1",
       Symbol("0 00 VV 0010011 0010101 0000 00100 1011010 01111 0001110 0011010 0011000 +N"), 1, 1, false, ""},
      {"07 after ISO FNC1",
       Symbol("0 00 VV 0010011 0010101 0000 00100 1011010 01111 0001111 0011010 0011000 +N"), 1, 1, false, ""},
      // A numeric latch right after an alphanumeric FNC1, which has already returned to numeric: read
      // plainly, it and the next bit latch to alphanumeric, and no identifier follows; skipped, the
      // element strings are whole. "10" "12" latch "A" FNC1 000 "15" "99" "12" "31".
      {"needless latch after FNC1",
       Symbol("0 00 VV 0010011 0010101 0000 100000 01111 000 0011000 1110100 0010101 0101010 +N"), 1, 1, true,
       "1012A" + gs + "15991231"},
  };
  for (const ExpandedCase& c : cases) {
    std::uint8_t bytes[32] = {};
    unsigned n = 0;
    for (char b : c.bits) {
      if (b != '0' && b != '1') continue;
      if (b == '1') bytes[n / 8] = static_cast<std::uint8_t>(bytes[n / 8] | (0x80u >> (n % 8)));
      ++n;
    }
    ASSERT_EQ(n % 12, 0u) << c.name;
    // With the length list {26, 30} only those lengths pass, unless the symbol is linked.
    const FixedLengthNode lengths{2, {26, 30}, 1, 0xFFFF};
    for (bool listed : {false, true}) {
      linetest::Values v;
      std::uint8_t t = 1, ai = c.ai, check = c.check, f = 0;
      DataBarSettings settings{v.Ref(&t), v.Ref(&t), v.Ref(&check), v.Ref(&ai),
                               listed ? v.Ref(&lengths) : v.Ref(&v.anyLength), v.Ref(&t), v.Ref(&f)};
      DecoderDetailSettings detail = v.Detail();
      const auto decoder = std::make_unique<RSSDecoder>(detail, settings);
      DecodedLabel label;
      BitReader reader(bytes, n);
      const bool ok = decoder->MakeExpandedData(reader, label);
      const bool passes = !listed || c.bits[0] == '1' || c.text.size() == 26 || c.text.size() == 30;
      EXPECT_EQ(ok, c.ok && passes) << c.name << " listed " << listed;
      if (!ok || !c.ok) continue;
      EXPECT_EQ(std::string(label.data, label.DataLength()), c.text) << c.name;
      EXPECT_EQ((label.identifier.modifier >> 11) & 1u, c.bits[0] == '1' ? 1u : 0u) << c.name;
      EXPECT_EQ((label.identifier.modifier >> 8) & 3u, 2u) << c.name;
    }
  }
}

}  // namespace

namespace {

// An omnidirectional decoder fed lines one above the other across a symbol, each line at every
// element as the line decoder offers start candidates.
struct OmniLines {
  std::vector<std::uint16_t> pixels = std::vector<std::uint16_t>(640 * 480, 512);
  GrayImage image{640, 480, 640, pixels.data(), nullptr};
  Region region{{{10, 200}, {630, 200}, {630, 280}, {10, 280}}};
  linetest::Values v;
  std::uint8_t t = 1;
  DataBarSettings settings{v.Ref(&t), v.Ref(&t), v.Ref(&t), v.Ref(&t), v.Ref(&v.anyLength), v.Ref(&t), v.Ref(&t)};
  DecoderDetailSettings detail = v.Detail();
  std::unique_ptr<RSSDecoder> decoder = std::make_unique<RSSDecoder>(detail, settings);

  std::int32_t modules = 0;  // the last label's width in modules
  double module = 2.0;       // pixels per module of the lines

  // The label after `lines` lines over the runs (from the guard bar on); empty when none.
  std::string Read(const std::vector<int>& runs, unsigned lines) { return ReadRows({runs}, lines); }
  // As Read, each row of a stacked symbol in a scan region of its own, one below the other.
  std::string ReadRows(const std::vector<std::vector<int>>& rows, unsigned lines) {
    decoder->Initialize();
    for (std::size_t r = 0; r < rows.size(); ++r) {
      const int top = 100 * static_cast<int>(r);
      const Region rowRegion{{{10, 200 + top}, {630, 200 + top}, {630, 280 + top}, {10, 280 + top}}};
      for (unsigned k = 0; k < lines; ++k) {
        PtrLineSegment walk;
        const int y = 210 + top + 5 * static_cast<int>(k);
        walk.Set(image, LineSegment{{10, y}, {630, y}});
        linetest::LineLook look = linetest::Look(module, 0.8, 6);
        look.seed = k + 1;
        look.unit = walk.mainAdvance;  // line coordinates as the walk counts them
        const std::vector<ScanElement> line = linetest::MakeLine(rows[r], look);
        for (std::size_t at = 1; at + 1 < line.size(); ++at) decoder->ExecuteBinarization(image, rowRegion, walk, linetest::At(line, at));
      }
    }
    DecodedLabel label;
    if (decoder->Start(label) != 1) return "";
    modules = label.moduleCount;
    return std::string(label.data, label.DataLength());
  }
};

// Each character is counted once a line: three sightings are not enough for a label, four are.
TEST(DataBar, FourSightingsOfEachCharacterMakeALabel) {
  OmniLines omni;
  std::vector<int> runs = linetest::ZintRuns(BARCODE_DBAR_OMN, "0200123456789");
  runs.erase(runs.begin());  // the guard's leading space joins the quiet zone
  EXPECT_EQ(omni.Read(runs, 3), "");
  EXPECT_EQ(omni.Read(runs, 4), "0102001234567893");
}

// The label's module width: 92 for a symbol in one scan region, 46 when its pairs stand in two.
TEST(DataBar, StackedPairsInTwoRegionsGiveHalfTheModuleWidth) {
  OmniLines omni;
  std::vector<int> runs = linetest::ZintRuns(BARCODE_DBAR_OMN, "0012345678905");
  runs.erase(runs.begin());
  EXPECT_EQ(omni.Read(runs, 4), "0100123456789050");
  EXPECT_EQ(omni.modules, 92);
  const std::vector<std::vector<int>> rows = linetest::ZintRowRuns(BARCODE_DBAR_STK, "0012345678905");
  ASSERT_EQ(rows.size(), 3u);  // top row, separator, bottom row
  omni.modules = 0;
  EXPECT_EQ(omni.ReadRows({rows[0], rows[2]}, 4), "0100123456789050");
  EXPECT_EQ(omni.modules, 46);
}

// A pair's top values after sorting, whichever order the values were first seen in: the most
// frequent wins; of values tied for the top, the left and right characters seen in one scan region
// go first, so that the order the rows came in (the symbol's turn) decides nothing.
TEST(DataBar, PairTiesPreferTheCharactersOfOneScanRegion) {
  struct Seen {
    unsigned region;
    std::uint32_t value;
    std::uint32_t count;
  };
  struct Case {
    const char* name;
    std::vector<Seen> left, right;
    std::uint32_t topLeft, topRight;  // values (without their region)
    bool anyOrder;                    // false: a tie that nothing settles keeps the first seen
  };
  const Case cases[] = {
      {"right tied across rows", {{8, 101, 16}}, {{2, 555, 16}, {8, 202, 16}}, 101, 202, true},
      {"left tied across rows", {{2, 555, 5}, {8, 101, 5}}, {{8, 202, 5}}, 101, 202, true},
      {"both tied, one region shared", {{2, 555, 4}, {8, 101, 4}}, {{5, 666, 4}, {8, 202, 4}}, 101, 202, true},
      {"the more frequent wins over the region", {{8, 101, 6}}, {{2, 555, 7}, {8, 202, 6}}, 101, 555, true},
      {"one row seen in two regions", {{3, 101, 9}, {4, 101, 9}}, {{3, 202, 9}, {4, 202, 9}}, 101, 202, true},
      {"no region shared", {{1, 101, 4}}, {{2, 202, 4}, {3, 555, 4}}, 101, 202, false},
  };
  auto map = std::make_unique<RSSPairCandidateMap>();
  for (const Case& c : cases) {
    for (bool reversed : {false, true}) {
      if (reversed && !c.anyOrder) continue;
      map->Clear();
      const std::vector<Seen>* halves[2] = {&c.left, &c.right};
      for (int h = 0; h < 2; ++h) {
        std::vector<Seen> seen = *halves[h];
        if (reversed) seen.assign(halves[h]->rbegin(), halves[h]->rend());
        for (const Seen& x : seen) map->half[h].tally[map->half[h].tallies++] = {(x.region << 28) | x.value, x.count};
      }
      map->Sort();
      EXPECT_EQ(RSSValue::Low(map->half[0].tally[0].value), c.topLeft) << c.name << " reversed " << reversed;
      EXPECT_EQ(RSSValue::Low(map->half[1].tally[0].value), c.topRight) << c.name << " reversed " << reversed;
      // The pair keeps one region where its top values allow it.
      if (c.anyOrder && c.topRight != 555) {
        EXPECT_EQ(RSSValue::Region(map->half[0].tally[0].value), RSSValue::Region(map->half[1].tally[0].value))
            << c.name << " reversed " << reversed;
      }
    }
  }
}

// An Expanded symbol holds at most 22 characters. A check character whose value announces more
// (any of group 5's odd-all-one characters from 4009 on announces 23) gives no label, whatever
// the rest of the row; the finder sequence table has no row for it.
TEST(DataBar, ExpandedCheckCharacterAnnouncingTwentyThreeCharactersFails) {
  OmniLines omni;
  std::vector<int> runs = linetest::ZintRuns(BARCODE_DBAR_EXP, "[01]90012345678908", 0, GS1_MODE);
  runs.erase(runs.begin());
  ASSERT_EQ(omni.Read(runs, 4), "0190012345678908");
  // runs[0] is the left guard's bar, runs[1..8] the check character.
  for (int a = 1; a <= 8; ++a) {
    for (int b = 1; b <= 8; ++b) {
      for (int c = 1; c <= 8; ++c) {
        const int d = 13 - a - b - c;
        if (d < 1 || d > 8) continue;
        const int even[4] = {a, b, c, d};
        for (int parity : {0, 1}) {
          std::vector<int> changed = runs;
          for (int k = 0; k < 8; ++k) changed[1 + k] = k % 2 == parity ? 1 : even[k / 2];
          EXPECT_EQ(omni.Read(changed, 4), "") << a << b << c << d << " parity " << parity;
        }
      }
    }
  }
}

// The element widths of one side of an Expanded character: the split of `total` modules into four
// elements of 1 to `widest` (with a one-module element when `narrow`) whose value is `value` (the
// side values are checked against their computation and zint's symbols elsewhere).
std::vector<int> Side(int value, unsigned group, bool odd, int total, int widest, bool narrow) {
  for (unsigned a = 1; a <= static_cast<unsigned>(widest); ++a) {
    for (unsigned b = 1; b <= static_cast<unsigned>(widest); ++b) {
      for (unsigned c = 1; c <= static_cast<unsigned>(widest); ++c) {
        const int d = total - static_cast<int>(a + b + c);
        if (d < 1 || d > widest || (narrow && std::min(std::min(a, b), std::min(c, static_cast<unsigned>(d))) != 1)) {
          continue;
        }
        const unsigned w[4] = {a, b, c, static_cast<unsigned>(d)};
        if (DataBarSideValue(17, group, odd, w) == static_cast<unsigned>(value)) {
          return {static_cast<int>(a), static_cast<int>(b), static_cast<int>(c), d};
        }
      }
    }
  }
  return {};
}

// The eight element widths of a 12-bit Expanded character value, in reading order.
std::vector<int> ExpandedCharacter(int value) {
  // {odd modules, even modules, widest odd, widest even, even combinations, first value}
  static const int kGroups[5][6] = {{12, 5, 7, 2, 4, 0},
                                    {10, 7, 5, 4, 20, 348},
                                    {8, 9, 4, 5, 52, 1388},
                                    {6, 11, 3, 6, 104, 2948},
                                    {4, 13, 1, 8, 204, 3988}};
  int g = 4;
  while (value < kGroups[g][5]) --g;
  const int v = value - kGroups[g][5];
  const unsigned group = static_cast<unsigned>(g);
  const std::vector<int> odd = Side(v / kGroups[g][4], group, true, kGroups[g][0], kGroups[g][2], true);
  const std::vector<int> even = Side(v % kGroups[g][4], group, false, kGroups[g][1], kGroups[g][3], false);
  std::vector<int> e;
  for (std::size_t i = 0; i < 4 && odd.size() == 4 && even.size() == 4; ++i) {
    e.push_back(odd[i]);
    e.push_back(even[i]);
  }
  return e;
}

// The runs of a one-row Expanded symbol (from its left guard bar) whose data characters hold `bits`
// ('0'/'1', anything else spacing): zint's guards and finders of a symbol of as many characters,
// the check character computed.
std::vector<int> ExpandedRuns(const std::string& written) {
  std::string bits;
  for (char b : written) {
    if (b == '0' || b == '1') bits += b;
  }
  const int k = static_cast<int>(bits.size() / 12) + 1;
  const int modules = 2 + 17 * k + 15 * ((k + 1) / 2);  // the guard bars, the characters and finders
  std::vector<int> runs;
  for (std::size_t n = 1; n < 120; ++n) {
    const std::string data = "[90]" + std::string(std::min<std::size_t>(n, 30), '7') +
                             (n > 30 ? "[91]" + std::string(n - 30, '7') : std::string());
    runs = linetest::ZintRuns(BARCODE_DBAR_EXP, data, 0, GS1_MODE);
    if (runs.empty()) continue;
    runs.erase(runs.begin());  // the left guard's space joins the quiet zone
    int sum = 0;
    for (int r : runs) sum += r;
    if (sum == modules || sum == modules + 1) break;  // a light guard module before the last bar
    runs.clear();
  }
  if (runs.empty()) return runs;
  const std::uint8_t* sequence = DataBarExpandedSequences()[(k - 3) / 2];
  int checksum = 0;
  std::vector<std::vector<int>> characters(static_cast<std::size_t>(k));
  for (int i = 1; i < k; ++i) {
    const int value = std::stoi(bits.substr(static_cast<std::size_t>(12 * (i - 1)), 12), nullptr, 2);
    characters[static_cast<std::size_t>(i)] = ExpandedCharacter(value);
    const std::uint8_t* w = DataBarExpandedWeights()[2 * sequence[i / 2] + i % 2];
    for (int j = 0; j < 8; ++j) checksum += w[j] * characters[static_cast<std::size_t>(i)][static_cast<std::size_t>(j)];
  }
  characters[0] = ExpandedCharacter(211 * (k - 4) + checksum % 211);
  // Pair p: its left character read forwards from run 1 + 21p, its right one backwards from run 21 + 21p.
  for (int i = 0; i < k; ++i) {
    const std::vector<int>& e = characters[static_cast<std::size_t>(i)];
    if (e.size() != 8) return {};
    for (int j = 0; j < 8; ++j) {
      const int at = i % 2 == 0 ? 1 + 21 * (i / 2) + j : 21 + 21 * (i / 2) - j;
      runs[static_cast<std::size_t>(at)] = e[static_cast<std::size_t>(j)];
    }
  }
  return runs;
}

// Photographed symbols whose encoder wrote a numeric latch (000) right after an alphanumeric FNC1,
// which already returns to numeric: drawn here from their bits (zint writes no such latch), with the
// same data encoded without the latch beside them. Both read as meant.
TEST(DataBar, ExpandedNeedlessLatchAfterFnc1ReadsAsMeant) {
  const std::string gs = "\x1D";
  const struct {
    const char* name;
    const char* bits;
    std::string text;
  } cases[] = {
      {"latch before 422",
       "0 00 00 0010011 0010101 0000 100000 01111 000 0110110 0011111 0100001 1111000 0010100 0100001 0111001 1010100 "
       "0110110 0101001 0010101 0101101 1000101 1011101 1101011 0011101 0000001",
       "1012A" + gs + "422123" + gs + "21123456" + gs + "423012345678901"},
      {"no latch before 422",
       "0 00 00 0010011 0010101 0000 100000 01111 0110110 0011111 0100001 1111000 0010100 0100001 0111001 1010100 "
       "0110110 0101001 0010101 0101101 1000101 1011101 1101011 0011101 0000001000",
       "1012A" + gs + "422123" + gs + "21123456" + gs + "423012345678901"},
      {"latch before 15",
       "0 00 00 0010011 0010101 0101101 1000101 0000 100000 000 0010101 0101101 0000 100000 01111 000 0011000 1110100 "
       "0010101 0101010 00",
       "10123456A1234A" + gs + "15991231"},
      {"no latch before 15",
       "0 00 00 0010011 0010101 0101101 1000101 0000 100000 000 0010101 0101101 0000 100000 01111 0011000 1110100 "
       "0010101 0101010 00000",
       "10123456A1234A" + gs + "15991231"},
      // Read plainly, the latch's letters are digits of an identifier no table holds (7074); skipped, the
      // same bits are a date (AI 15) and a lot: the reading of known identifiers is sent.
      {"latch, or an identifier no table holds",
       "0 00 1 0 0011111 0000 100000 00110 00111 01111 000 0 01100 00101 01100 01001 00101 01001 00110 00111 00110 "
       "00111 01011",
       "21A12" + gs + "1532011210063890"},
  };
  OmniLines omni;
  omni.module = 1.5;
  for (const auto& c : cases) {
    const std::vector<int> runs = ExpandedRuns(c.bits);
    ASSERT_FALSE(runs.empty()) << c.name;
    EXPECT_EQ(omni.Read(runs, 4), c.text) << c.name;
  }
}

// Random element strings of every kind of character zint draws in one row: every one reads back as
// written, AIs as digits and GS after a field of variable length.
TEST(DataBar, ExpandedRandomElementStringsReadBack) {
  std::mt19937 rng(2406);
  auto pick = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
  auto text = [&](int n) {
    static const std::string kChars =
        "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ*,-./abcdefghijklmnopqrstuvwxyz!\"%&'()+:;<=>?_";
    std::string t;
    while (static_cast<int>(t.size()) < n) {
      const int run = pick(1, 5), from = pick(0, static_cast<int>(kChars.size()) - 1);
      for (int i = 0; i < run && static_cast<int>(t.size()) < n; ++i) {
        t += kChars[static_cast<std::size_t>(from + i) % kChars.size()];
      }
    }
    return t;
  };
  auto digits = [&](int n) {
    std::string d;
    for (int i = 0; i < n; ++i) d += static_cast<char>('0' + pick(0, 9));
    return d;
  };
  auto gtin = [&](char first) {
    std::string d = std::string(1, first) + digits(12);
    int sum = 0;
    for (int i = 0; i < 13; ++i) sum += (d[static_cast<std::size_t>(i)] - '0') * (i % 2 == 0 ? 3 : 1);
    return d + static_cast<char>('0' + (10 - sum % 10) % 10);
  };
  OmniLines omni;
  omni.module = 1.5;
  int read = 0;
  for (int trial = 0; trial < 200; ++trial) {
    std::string input, expected;
    const char* kinds[] = {"10", "21", "90", "15", "3103", "3922", "30"};
    if (pick(0, 1) == 1) {
      const std::string g = gtin(pick(0, 1) == 1 ? '9' : '0');
      input += "[01]" + g;
      expected += "01" + g;
    }
    for (int n = pick(1, 2); n > 0; --n) {
      const std::string ai = kinds[pick(0, 6)];
      std::string data;
      if (ai == "15") data = "990" + std::string(1, static_cast<char>('0' + pick(1, 9))) + std::to_string(pick(10, 28));
      else if (ai == "3103") data = "0" + digits(5);
      else if (ai == "3922" || ai == "30") data = digits(pick(1, 6));
      else data = text(pick(1, 8));
      if (!input.empty() && input.find(']') != std::string::npos) {
        const std::string last = input.substr(input.rfind('[') + 1, input.rfind(']') - input.rfind('[') - 1);
        const int two = std::stoi(last.substr(0, 2));
        if (!(two <= 4 || (two >= 11 && two <= 20) || (two >= 31 && two <= 36) || two == 41)) expected += '\x1D';
      }
      input += "[" + ai + "]" + data;
      expected += ai + data;
    }
    std::vector<int> runs = linetest::ZintRuns(BARCODE_DBAR_EXP, input, 0, GS1_MODE);
    int width = 0;
    for (int r : runs) width += r;
    if (runs.empty() || width > 380) continue;  // the lines' 620 pixels at 1.5 a module
    runs.erase(runs.begin());
    const std::string got = omni.Read(runs, 4);
    EXPECT_TRUE(got.empty() || got == expected) << input;
    read += got == expected;
  }
  EXPECT_GT(read, 100);
}

}  // namespace

namespace {

// GS1 DataBar Limited on single lines, through the line decoder's calling pattern.
struct LimitedFixture : ::testing::Test {
  linetest::Values v;
  std::uint8_t t = 1, protect = 1;
  DecoderDetailSettings detail = v.Detail();
  DataBarSettings settings{v.Ref(&t), v.Ref(&t), v.Ref(&t), v.Ref(&t), v.Ref(&v.anyLength), v.Ref(&t), v.Ref(&protect)};
  RateForTuningCalculator tuning;
  RSSLimitedDecoder decoder{detail, tuning, settings};

  linetest::LineRead Read(const std::vector<ScanElement>& line) {
    for (std::size_t at = 1; at + 1 < line.size(); ++at) {
      linetest::LineRead r = linetest::ReadLine(decoder, tuning, line, at);
      if (r.ok) return r;
    }
    return linetest::LineRead{};
  }
  // The symbol's runs from its left guard bar (the guard's space joins the quiet zone).
  static std::vector<int> Runs(const char* data) {
    std::vector<int> runs = linetest::ZintRuns(BARCODE_DBAR_LTD, data);
    runs.erase(runs.begin());
    runs.pop_back();  // the space after the right guard is quiet zone too
    return runs;
  }
};

// Where a Limited-like pattern stands without quiet zone, four elements of six to eight modules
// before its left guard make it part of a longer symbol; ten modules there do not. Both directions.
TEST_F(LimitedFixture, ProtectionRefusesAPatternInsideALongerSymbol) {
  struct Case {
    const char* name;
    std::vector<int> before;  // from the line's quiet zone on, starting with a bar
    bool protectedRead;
  };
  const Case cases[] = {
      {"quiet zone", {}, true},
      {"seven modules of a longer symbol", {3, 2, 2, 2}, false},
      {"ten modules, no longer symbol", {3, 5, 2, 2}, true},
  };
  const std::vector<int> symbol = Runs("1234567890123");
  for (const Case& c : cases) {
    std::vector<int> runs = c.before;
    runs.insert(runs.end(), symbol.begin(), symbol.end());
    for (bool reverse : {false, true}) {
      SCOPED_TRACE(std::string(c.name) + (reverse ? " backwards" : ""));
      const std::vector<ScanElement> line = linetest::MakeLine(runs, linetest::Look(2.2, 0.6, 4, reverse));
      protect = 1;
      const linetest::LineRead r = Read(line);
      EXPECT_EQ(r.ok, c.protectedRead);
      if (r.ok) {
        EXPECT_EQ(r.text, "0112345678901231");
        EXPECT_EQ(r.reversed, reverse);
      }
      protect = 0;
      EXPECT_TRUE(Read(line).ok);
    }
  }
}

// The guards must split as one module each: a right guard bar of three modules is no guard.
TEST_F(LimitedFixture, GuardsSplitAsOneModuleEach) {
  for (int guardBar : {1, 3}) {
    std::vector<int> runs = Runs("0950110153000");
    runs.back() = guardBar;
    for (bool reverse : {false, true}) {
      const linetest::LineRead r = Read(linetest::MakeLine(runs, linetest::Look(2.0, 0.5, 4, reverse)));
      EXPECT_EQ(r.ok, guardBar == 1) << guardBar << (reverse ? " backwards" : "");
    }
  }
}

// The one-module elements of a sharp data character must agree within half a module; on a blurred
// line, where narrow elements lose contrast, their widths are not held to that.
TEST_F(LimitedFixture, OneModuleElementsAgreeOnSharpLinesOnly) {
  protect = 0;
  const std::vector<int> runs = Runs("1234567890123");
  // Left character (runs 1-14): 2 2 2 4 2 1 1 1 3 1 2 3 1 1. Its one-module bars 6 and 10 become
  // 0.7 and 1.3 modules, their wider neighbours 5 and 11 give and take the difference.
  ASSERT_EQ(runs[6], 1);
  ASSERT_EQ(runs[10], 1);
  ASSERT_GE(runs[5], 2);
  ASSERT_GE(runs[11], 2);
  for (double blur : {0.0, 7.5}) {
    const linetest::LineLook look = linetest::Look(3.0, blur, 0);
    std::vector<ScanElement> line = linetest::MakeLine(runs, look);
    ASSERT_TRUE(Read(line).ok) << blur;
    const std::size_t first = linetest::SymbolStart(line, look);
    const std::int32_t shift = static_cast<std::int32_t>(0.3 * 3.0 * look.unit);
    line[first + 5].end += shift, line[first + 6].begin += shift;
    line[first + 10].end += shift, line[first + 11].begin += shift;
    for (std::size_t k : {first + 5, first + 6, first + 10, first + 11}) line[k].length = (line[k].end - line[k].begin) / look.unit;
    EXPECT_EQ(Read(line).ok, blur > 0) << blur;
  }
}

// The linear row of a Limited symbol with a CC-A component: its value carries the linkage offset.
std::vector<int> LinkedLimitedRuns(const char* primary) {
  std::vector<int> runs;
  zint_symbol* s = ZBarcode_Create();
  s->symbology = BARCODE_DBAR_LTD_CC;
  s->input_mode = GS1_MODE;
  std::snprintf(s->primary, sizeof s->primary, "%s", primary);
  static const char kComponent[] = "[10]A1";
  if (ZBarcode_Encode(s, reinterpret_cast<const unsigned char*>(kComponent), sizeof kComponent - 1) < 5) {
    const int row = s->rows - 1;
    bool prev = false;
    for (int c = 0; c < s->width; ++c) {
      const bool dark = (s->encoded_data[row][c / 8] >> (c % 8)) & 1;
      if (runs.empty() && !dark) continue;  // the guard's space joins the quiet zone
      if (!runs.empty() && dark == prev) {
        ++runs.back();
      } else {
        runs.push_back(1);
      }
      prev = dark;
    }
    if (runs.size() % 2 == 0) runs.pop_back();
  }
  ZBarcode_Delete(s);
  return runs;
}

// A linked Limited symbol sets bit 11 and gives the digits of its value less the linkage offset;
// the offset itself gives thirteen zeros. The unlinked symbol of the same data has no bit 11.
TEST_F(LimitedFixture, LinkageFlagSetsBitElevenAndSubtractsTheOffset) {
  protect = 0;
  const struct {
    const char* data;
    const char* text;
  } cases[] = {{"0000000000000", "0100000000000000"},
               {"1234567890123", "0112345678901231"},
               {"1999999999999", "0119999999999991"}};
  for (const auto& c : cases) {
    const std::vector<int> linked = LinkedLimitedRuns(c.data);
    ASSERT_FALSE(linked.empty()) << c.data;
    ASSERT_NE(linked, Runs(c.data)) << c.data;  // the offset changes the characters
    for (bool reverse : {false, true}) {
      SCOPED_TRACE(std::string(c.data) + (reverse ? " backwards" : ""));
      const linetest::LineRead r = Read(linetest::MakeLine(linked, linetest::Look(2.2, 0.6, 4, reverse)));
      ASSERT_TRUE(r.ok);
      EXPECT_EQ(r.text, c.text);
      EXPECT_NE(r.modifier & (1u << 11), 0u);
      EXPECT_NE(r.modifier & (1u << 8), 0u);
      const linetest::LineRead plain = Read(linetest::MakeLine(Runs(c.data), linetest::Look(2.2, 0.6, 4, reverse)));
      ASSERT_TRUE(plain.ok);
      EXPECT_EQ(plain.text, c.text);
      EXPECT_EQ(plain.modifier & (1u << 11), 0u);
    }
  }
}

// The characters' values reach past the item's range (first digit 0 or 1) and the linkage offset
// plus that range: such a value is no symbol's and gives no label, linked or not.
TEST_F(LimitedFixture, ValuesOutsideTheItemRangeGiveNoLabel) {
  const struct {
    const char* name;
    std::uint64_t value;
    const char* text;  // empty: refused
  } cases[] = {
      {"largest item", 1999999999999ull, "0119999999999991"},
      {"one past it", 2000000000000ull, ""},
      {"just below the offset", RSSLimitedDecoder::kLinkage - 1, ""},
      {"largest linked item", RSSLimitedDecoder::kLinkage + 1999999999999ull, "0119999999999991"},
      {"one past it, linked", RSSLimitedDecoder::kLinkage + 2000000000000ull, ""},
      {"largest pair of characters", 2013570ull * 2013571ull + 2013570ull, ""},
  };
  for (const auto& c : cases) {
    // Each character's value times 89 (its checksum part 0); the check character is not read here.
    BarSymbol storage[3];
    auto bars = StackInterface<BarSymbol>::Over(storage, 3);
    BarSymbol left{}, check{}, right{};
    left.value = static_cast<std::uint32_t>(c.value / 2013571ull * 89);
    right.value = static_cast<std::uint32_t>(c.value % 2013571ull * 89);
    ASSERT_TRUE(bars.Push(left) && bars.Push(check) && bars.Push(right));
    char text[32];
    auto data = StackInterface<char>::Over(text, sizeof text);
    LabelText out{data, 0, 0};
    const bool ok = decoder.Start(bars, false, out);
    EXPECT_EQ(ok, c.text[0] != 0) << c.name;
    if (ok) {
      EXPECT_EQ(std::string(data.first, data.Count()), c.text) << c.name;
    }
  }
}

}  // namespace

namespace {

// The finder value of five module runs in reading order, -1 for none.
int FinderValue(const int* r) {
  static const int kFinders[9][3] = {{3, 8, 2}, {3, 5, 5}, {3, 3, 7}, {3, 1, 9}, {2, 7, 4},
                                     {2, 5, 6}, {2, 3, 8}, {1, 5, 7}, {1, 3, 9}};
  for (int v = 0; v < 9; ++v) {
    if (r[0] == kFinders[v][0] && r[1] == kFinders[v][1] && r[2] == kFinders[v][2] && r[3] == 1 && r[4] == 1) return v;
  }
  return -1;
}

// The finder pairs of the checksums at the ends of their ranges: checksum 71 is carried by (8, 1)
// because (8, 0) is left out, checksum 8 by (1, 0) because (0, 8) is. Symbols with those finders read.
// The side values come from tables; the computation they replace is the oracle, over every group side
// and every four widths of 0-9 modules: the table's domain and the computed rest on either side of it.
TEST(DataBar, SideValuesMatchTheComputedValues) {
  struct Kind {
    int modules;
    unsigned groups;
    unsigned widest[5][2];  // odd, even
  };
  const Kind kinds[] = {
      {16, 5, {{8, 1}, {6, 3}, {4, 5}, {3, 6}, {1, 8}}},
      {15, 4, {{8, 1}, {6, 3}, {4, 5}, {2, 7}}},
      {17, 5, {{7, 2}, {5, 4}, {4, 5}, {3, 6}, {1, 8}}},
  };
  for (const Kind& kind : kinds) {
    for (unsigned g = 0; g < kind.groups; ++g) {
      for (int side = 0; side < 2; ++side) {
        const bool odd = side == 0;
        // The narrow element is required on the even side of a 16-module character, the odd side otherwise.
        const bool narrow = odd == (kind.modules != 16);
        unsigned mismatches = 0;
        for (unsigned i = 0; i < 10000; ++i) {
          const unsigned w[4] = {i / 1000, i / 100 % 10, i / 10 % 10, i % 10};
          unsigned copy[4] = {w[0], w[1], w[2], w[3]};
          auto stack = StackInterface<unsigned>::Over(copy, 4);
          stack.top = stack.limit;
          unsigned expected = 0;
          RSSCalculation::CalcRSSValue(stack, kind.widest[g][side], narrow, expected);
          const unsigned got = DataBarSideValue(kind.modules, g, odd, w);
          if (got != expected && ++mismatches <= 3) {
            ADD_FAILURE() << kind.modules << " group " << g << (odd ? " odd " : " even ") << w[0] << w[1] << w[2]
                          << w[3] << ": " << got << " != " << expected;
          }
        }
        EXPECT_EQ(mismatches, 0u) << kind.modules << " group " << g << (odd ? " odd" : " even");
      }
    }
  }
}

// A character side's split against the general split it stands for, over random sides of every kind:
// camera-like weights, weights near the 32-bit bound, negative and zero magnitudes and widths.
TEST(DataBar, SideSplitMatchesTheGeneralSplit) {
  struct Range {
    const char* name;
    std::int32_t magLo, magHi, rawLo, rawHi;
  };
  const Range ranges[] = {
      {"camera", 1, 4000, 1, 400},        {"small", 0, 40, 0, 12},
      {"negative", -300, 3000, -40, 300}, {"huge", 1 << 20, 1 << 30, 1, 1 << 28},
      {"tied", 100, 103, 8, 10},          {"zero widths", -5, 5, 0, 0},
  };
  std::mt19937 rng(1713);
  for (const Range& range : ranges) {
    std::uniform_int_distribution<std::int32_t> mag(range.magLo, range.magHi), raw(range.rawLo, range.rawHi);
    unsigned mismatches = 0;
    for (int trial = 0; trial < 20000; ++trial) {
      MagnitudeAndIndex a[4];
      for (int k = 0; k < 4; ++k) a[k] = MagnitudeAndIndex{k, 0, mag(rng), raw(rng), 0};
      if (trial % 2 == 0) MagnitudeAndIndex::SortByMagnitudeOf<4>(a);
      const unsigned total = 4 + static_cast<unsigned>(trial % 10);
      const unsigned widest = 1 + static_cast<unsigned>(trial / 10 % 8);
      MagnitudeAndIndex want[4], got[4];
      for (int k = 0; k < 4; ++k) want[k] = got[k] = a[k];
      MagnitudeAndIndex::CalcUnitWidthOf<4>(want, total, 1, widest, 0);
      DataBarSplitSide(got, total, widest);
      for (int k = 0; k < 4; ++k) {
        if (got[k].moduleCount != want[k].moduleCount && ++mismatches <= 3) {
          ADD_FAILURE() << range.name << " trial " << trial << " record " << k << ": " << got[k].moduleCount
                        << " != " << want[k].moduleCount;
        }
      }
    }
    EXPECT_EQ(mismatches, 0u) << range.name;
  }
}

TEST(DataBar, FinderPairsSkipZeroEightAndEightZero) {
  OmniLines omni;
  struct Want {
    int left, right;
  };
  for (const Want want : {Want{8, 1}, Want{1, 0}}) {
    // Runs: guard space and bar, left outside (8), left finder (5), two inside characters (16), the
    // right finder backwards (5), right outside (8), guard bar.
    std::string digits;
    std::vector<int> runs;
    for (unsigned long long n = 1; n < 20000 && digits.empty(); ++n) {
      std::string d = std::to_string(n * 7919ull % 10000000000000ull);
      d = std::string(13 - d.size(), '0') + d;
      runs = linetest::ZintRuns(BARCODE_DBAR_OMN, d);
      if (runs.size() != 45) continue;
      const int rf[5] = {runs[35], runs[34], runs[33], runs[32], runs[31]};
      if (FinderValue(&runs[10]) == want.left && FinderValue(rf) == want.right) digits = d;
    }
    ASSERT_FALSE(digits.empty()) << want.left << want.right;
    runs.erase(runs.begin());
    const std::string got = omni.Read(runs, 4);
    unsigned sum = 0;
    for (int p = 0; p < 13; ++p) sum += static_cast<unsigned>(digits[static_cast<std::size_t>(p)] - '0') * (p % 2 == 0 ? 3 : 1);
    const std::string expected = "01" + digits + static_cast<char>('0' + (10 - sum % 10) % 10);
    EXPECT_EQ(got, expected);
  }
}

// The pairs' values reach past twice the thirteen digits' range (with and without the linkage flag):
// such a symbol gives no label. Built from zint's symbol of a right pair holding `outside` x 1597
// and a left pair of 0: its right outside character copied to the left one's place and the finders
// set for the new checksum.
TEST(DataBar, PairValuesPastTheLinkedRangeGiveNoLabel) {
  static const int kFinders[9][5] = {{3, 8, 2, 1, 1}, {3, 5, 5, 1, 1}, {3, 3, 7, 1, 1}, {3, 1, 9, 1, 1}, {2, 7, 4, 1, 1},
                                     {2, 5, 6, 1, 1}, {2, 3, 8, 1, 1}, {1, 5, 7, 1, 1}, {1, 3, 9, 1, 1}};
  const struct {
    unsigned outside;      // both outside characters' value
    const char* expected;  // empty: refused
  } cases[] = {{2759, "0199909237285942"}, {2800, ""}};
  for (const auto& c : cases) {
    std::string digits = std::to_string(c.outside * 1597ull);
    digits = std::string(13 - digits.size(), '0') + digits;
    std::vector<int> runs = linetest::ZintRuns(BARCODE_DBAR_OMN, digits);
    ASSERT_EQ(runs.size(), 45u) << digits;
    const int left = FinderValue(&runs[10]);
    const int rf[5] = {runs[35], runs[34], runs[33], runs[32], runs[31]};
    const int right = FinderValue(rf);
    ASSERT_TRUE(left >= 0 && right >= 0) << digits;
    const int a = 9 * left + right;
    int checksum = a < 9 ? a : (a < 73 ? a - 1 : a - 2);
    // The left outside character (places 2-9, weights 3^n mod 79) takes the right one's widths.
    int weight = 1;
    for (int i = 0; i < 8; ++i, weight = weight * 3 % 79) {
      const int now = runs[static_cast<std::size_t>(43 - i)];
      checksum += weight * (now - runs[static_cast<std::size_t>(2 + i)]);
      runs[static_cast<std::size_t>(2 + i)] = now;
    }
    checksum = (checksum % 79 + 79) % 79;
    const int pair = checksum + (checksum >= 8 ? 1 : 0) + (checksum >= 71 ? 1 : 0);
    for (int k = 0; k < 5; ++k) {
      runs[static_cast<std::size_t>(10 + k)] = kFinders[pair / 9][k];
      runs[static_cast<std::size_t>(35 - k)] = kFinders[pair % 9][k];
    }
    runs.erase(runs.begin());
    OmniLines omni;
    EXPECT_EQ(omni.Read(runs, 4), c.expected) << c.outside;
  }
}

}  // namespace
}  // namespace databar_test
