// The retail symbologies' tables against their construction rules; nothing here draws a symbol,
// so these run on the target as well.
#include <gtest/gtest.h>

#include <string>

#include "linear/databar.h"
#include "linear/databar_limited.h"
#include "linear/wpc.h"

namespace retail_tables_test {
namespace {

using namespace DEC2DZarn;

TEST(RetailTables, UpcEanFollowTheNumberSets) {
  // Each digit's four patterns as zint draws them: sets A and B in an EAN-13's left half, set C in
  // its right half, and all of them met backwards when the symbol lies the other way.
  const char* const kSetA[10] = {"3211", "2221", "2122", "1411", "1132", "1231", "1114", "1312", "1213", "3112"};
  unsigned filled = 0;
  for (int digit = 0; digit < 10; ++digit) {
    const std::string w = kSetA[digit];
    const std::string reversed(w.rbegin(), w.rend());
    // Set A and C share widths (A starts with a space, C with a bar); set B is C backwards.
    const struct {
      std::string widths;
      bool spaceFirst;
      std::uint8_t parity;
    } forms[4] = {{w, true, 0}, {reversed, true, 1}, {w, false, 1}, {reversed, false, 0}};
    for (const auto& f : forms) {
      unsigned code = 0;
      bool space = f.spaceFirst;
      for (char c : f.widths) {
        for (int m = 0; m < c - '0'; ++m) code = (code << 1) | (space ? 1u : 0u);
        space = !space;
      }
      const WPCDecoder::Entry e = WPCDecoder::Lookup(code);
      EXPECT_EQ(e.digit, digit) << f.widths;
      EXPECT_EQ(e.parity, f.parity) << f.widths;
      ++filled;
    }
  }
  unsigned valid = 0;
  for (const WPCDecoder::Entry& e : WPCDecoder::Table()) valid += e.digit != WPCDecoder::kNone;
  EXPECT_EQ(valid, filled);
  // Leading digits: the parity of the left half as zint lays it out, bit 5 leftmost, set for set A.
  const char* const kLeft[10] = {"AAAAAA", "AABABB", "AABBAB", "AABBBA", "ABAABB",
                                 "ABBAAB", "ABBBAA", "ABABAB", "ABABBA", "ABBABA"};
  for (int digit = 0; digit < 10; ++digit) {
    unsigned pattern = 0;
    for (int k = 0; k < 6; ++k) pattern = (pattern << 1) | (kLeft[digit][k] == 'A' ? 1u : 0u);
    EXPECT_EQ(WPCDecoder::EvenOddTable()[pattern], digit);
  }
}

TEST(RetailTables, DataBarWeightsArePowersOfThree) {
  unsigned p = 1;
  for (int row = 0; row < 4; ++row) {
    for (int k = 0; k < 8; ++k, p = p * 3 % 79) EXPECT_EQ(DataBarOmniWeights()[row][k], p) << row << "," << k;
  }
  p = 1;
  for (int side = 0; side < 2; ++side) {
    for (int k = 0; k < 14; ++k, p = p * 3 % 89) EXPECT_EQ(DataBarLimitedWeights()[side][k], p) << side << "," << k;
  }
}

TEST(RetailTables, LimitedCheckValuesHaveOnePatternEach) {
  unsigned values = 0;
  bool seen[89] = {};
  for (unsigned n = 0; n < 400; ++n) {
    const std::uint8_t v = DataBarLimitedCheckValue(n);
    if (v == 255) continue;
    ASSERT_LT(v, 89u);
    EXPECT_FALSE(seen[v]) << n;
    seen[v] = true;
    ++values;
    EXPECT_LT(n, 338u);
  }
  EXPECT_EQ(values, 89u);
  EXPECT_EQ(DataBarLimitedCheckValue(44), 255);
  EXPECT_EQ(DataBarLimitedCheckValue(337), 88);
}

TEST(RetailTables, DataBarRegionCollectorNeverOverwrites) {
  RSSRegionCollector c;
  unsigned index = 99;
  for (int i = 0; i < 16; ++i) {
    const Region r{{{i, 0}, {i + 1, 0}, {i + 1, 1}, {i, 1}}};
    ASSERT_TRUE(c.Push(r, index));
    EXPECT_EQ(index, static_cast<unsigned>(i));
  }
  const Region again{{{3, 0}, {4, 0}, {4, 1}, {3, 1}}};
  ASSERT_TRUE(c.Push(again, index));
  EXPECT_EQ(index, 3u);
  const Region seventeenth{{{40, 0}, {41, 0}, {41, 1}, {40, 1}}};
  EXPECT_FALSE(c.Push(seventeenth, index));
  EXPECT_EQ(c.Get(0).corner[0].x, 0);
}

}  // namespace
}  // namespace retail_tables_test
