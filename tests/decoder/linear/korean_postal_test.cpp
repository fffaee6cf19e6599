#include "linear/korean_postal.h"

#include <gtest/gtest.h>
#include <zint.h>

#include <random>

#include "linear/module_width.h"

#include "line_kit.h"

namespace korean_postal_test {
namespace {

using namespace DEC2DZarn;
using linetest::LineLook;

// The leading margin is as wide as the first window: about 21 zint modules at the factory setting.
LineLook Look(double module, double blur, int noise, bool reverse = false, bool invert = false) {
  return linetest::Look(module, blur, noise, reverse, invert, 30);
}

// Runs of a symbol printed as zint prints it (bars of one module, spaces of 3, 7 and 11 modules for
// 1, 2 and 3 units), digits in bar order from the short digit to the check digit.
std::vector<int> KoreanRuns(const std::string& physical) {
  std::vector<int> runs = {1};
  for (std::size_t k = 0; k < physical.size(); ++k) {
    int bits = 0;
    for (int i = 0; i < 16; ++i) {
      if (KoreanPostalDecoder::kTable[i] == physical[k] - '0') bits = i;
    }
    const int wide = __builtin_popcount(static_cast<unsigned>(bits));
    for (int s = 0; s < 4; ++s) {
      if (k == 0 && s == 0) continue;  // the short digit's leading space is the quiet zone
      runs.push_back((bits >> (3 - s)) & 1 ? (wide == 1 ? 11 : 7) : 3);
      runs.push_back(1);
    }
  }
  return runs;
}

// The plain form: counts sorted back into element order.
void PlainUnits(const CommonPartialScanData& w, unsigned start, unsigned count, unsigned total, unsigned* units) {
  MagnitudeAndIndex r[5];
  for (unsigned i = 0; i < count; ++i) {
    const PartialScanElement& e = w.elements[start + 2 * i];
    r[i] = MagnitudeAndIndex{static_cast<std::int32_t>(i), 0, e.weight, e.Width(), e.length};
  }
  VirtualArray<MagnitudeAndIndex> v{r, count};
  MagnitudeAndIndex::SortByMagnitude(v);
  MagnitudeAndIndex::CalcUnitWidth(v, total, 1, 3, 0);
  MagnitudeAndIndex::SortByIndex(v);
  for (unsigned i = 0; i < count; ++i) units[i] = r[i].moduleCount;
}

struct UnitsCase {
  unsigned start, count, total;
};
// Every call the reader makes: bars of a digit and of the start digit, spaces of both.
const UnitsCase kUnitsCases[] = {{0, 5, 10}, {1, 4, 6}, {0, 4, 8}, {1, 3, 3}, {1, 3, 4}, {1, 3, 5}};

void ExpectUnitsLikeThePlainForm(const CommonPartialScanData& w, const char* what, int n) {
  for (const UnitsCase& c : kUnitsCases) {
    if (c.start + 2 * (c.count - 1) >= static_cast<unsigned>(w.count)) continue;
    unsigned fast[5] = {9, 9, 9, 9, 9}, plain[5] = {9, 9, 9, 9, 9};
    KoreanPostalUnits(w, c.start, c.count, c.total, fast);
    PlainUnits(w, c.start, c.count, c.total, plain);
    for (unsigned i = 0; i < 5; ++i) {
      ASSERT_EQ(fast[i], plain[i]) << what << " " << n << " start " << c.start << " count " << c.count << " total "
                                   << c.total << " element " << i;
    }
  }
}

TEST(KoreanPostalUnits, MatchTheCountsSortedBackByElement) {
  // Random windows, weights from a narrow range so that ties are common.
  std::mt19937 rng(23);
  KoreanPostalPartialScanData w;
  for (int n = 0; n < 20000; ++n) {
    const int spread = n % 3 == 0 ? 3 : 400;
    std::int32_t x = 0;
    for (int i = 0; i < w.count; ++i) {
      PartialScanElement& e = w.elements[i];
      const std::int32_t width = 1 + static_cast<std::int32_t>(rng() % 60);
      e = PartialScanElement{i % 2 == 1, i % 2 == 1 ? 800 : 100, x, x + width, width / 4 + 1,
                             1 + static_cast<std::int32_t>(rng() % static_cast<unsigned>(spread))};
      x += width;
    }
    ExpectUnitsLikeThePlainForm(w, "random", n);
  }
  // Windows laid at every element of camera lines of real symbols.
  int windows = 0;
  for (const char* data : {"123456", "907856", "314159"}) {
    const auto runs = linetest::ZintRuns(BARCODE_KOREAPOST, data);
    ASSERT_FALSE(runs.empty());
    for (const LineLook& look : linetest::CameraLooks(30)) {
      const auto line = linetest::MakeLine(runs, look);
      for (std::size_t at = 1; at + 10 < line.size(); ++at) {
        if (!w.Set(linetest::At(line, at))) continue;
        ++windows;
        ExpectUnitsLikeThePlainForm(w, data, static_cast<int>(at));
      }
    }
  }
  EXPECT_GT(windows, 500);
}

struct KoreanFixture : ::testing::Test {
  linetest::Property prop;
  RateForTuningCalculator tuning;

  linetest::LineRead Decode(const std::vector<int>& runs, const LineLook& look) {
    const auto line = linetest::MakeLine(runs, look);
    KoreanPostalDecoder decoder(prop.p.detail, tuning, prop.p.koreanPostal);
    return linetest::ReadLine(decoder, tuning, line, 3);
  }
};

TEST_F(KoreanFixture, ReadsAsACameraSeesIt) {
  const auto looks = linetest::CameraLooks(30);
  for (const char* data : {"123456", "907856", "000000", "314159"}) {
    const auto runs = linetest::ZintRuns(BARCODE_KOREAPOST, data);
    ASSERT_FALSE(runs.empty());
    for (const LineLook& look : looks) {
      prop.v.polarity = look.invert ? kBoth : kPositive;
      const auto r = Decode(runs, look);
      ASSERT_TRUE(r.ok) << data << " " << look.moduleWidth << (look.reverse ? " reversed" : "");
      EXPECT_EQ(r.text, std::string(data, 3) + "-" + std::string(data + 3));
      EXPECT_EQ(r.reversed, look.reverse);
      EXPECT_EQ(r.inverted, look.invert);
      EXPECT_EQ(r.symbology, 22u);
    }
  }
}

// The short digit at the left is the last data digit; the check digit at the right comes first.
TEST_F(KoreanFixture, OutputRunsFromTheCheckDigitToTheShortDigit) {
  struct Case {
    std::uint8_t check, dash;
    const char* expected;
    unsigned modifier;
  };
  const Case cases[] = {{0, 1, "123-456", 1u << 9}, {1, 1, "9123-456", 3u << 8}, {1, 0, "9123456", 1u << 8},
                        {0, 0, "123456", 0}};
  const auto runs = KoreanRuns("6543219");
  EXPECT_EQ(linetest::ZintRuns(BARCODE_KOREAPOST, "123456").size(), runs.size());
  for (const Case& c : cases) {
    prop.koreanCheck = c.check;
    prop.koreanDash = c.dash;
    for (bool reverse : {false, true}) {
      const auto r = Decode(runs, Look(2.0, 0, 0, reverse));
      ASSERT_TRUE(r.ok);
      EXPECT_EQ(r.text, c.expected);
      EXPECT_EQ(r.modifier, c.modifier);
    }
  }
}

TEST_F(KoreanFixture, OrientationSettings) {
  const auto runs = KoreanRuns("6543219");
  struct Case {
    std::uint8_t upsideDown, backward;
    bool forward, reversed;
  };
  const Case cases[] = {{1, 0, true, true}, {1, 1, true, true}, {0, 0, true, false}, {0, 1, false, true}};
  for (const Case& c : cases) {
    prop.koreanUpsideDown = c.upsideDown;
    prop.koreanBackward = c.backward;
    EXPECT_EQ(Decode(runs, Look(2.0, 0, 0)).ok, c.forward) << int(c.upsideDown) << int(c.backward);
    EXPECT_EQ(Decode(runs, Look(2.0, 0, 0, true)).ok, c.reversed) << int(c.upsideDown) << int(c.backward);
  }
}

// One orientation only: read from the wrong end, a symbol with a bad sum can pass as another one.
TEST_F(KoreanFixture, RefusesBadDigitsAndSums) {
  prop.koreanUpsideDown = 0;
  EXPECT_TRUE(Decode(KoreanRuns("6543219"), Look(2.0, 0, 0)).ok);
  EXPECT_FALSE(Decode(KoreanRuns("6543218"), Look(2.0, 0, 0)).ok);
  // Three wide spaces in one digit.
  auto runs = KoreanRuns("6543219");
  for (int i = 13; i <= 17; i += 2) runs[i] = 7;
  EXPECT_FALSE(Decode(runs, Look(2.0, 0, 0)).ok);
  // A bar of another width.
  runs = KoreanRuns("6543219");
  runs[16] = 3;
  EXPECT_FALSE(Decode(runs, Look(2.0, 0, 0)).ok);
  // Six digits are no symbol.
  EXPECT_FALSE(Decode(KoreanRuns("543219"), Look(2.0, 0, 0)).ok);
  prop.readKorean = 0;
  EXPECT_FALSE(Decode(KoreanRuns("6543219"), Look(2.0, 0, 0)).ok);
}

// A line along a 4-state symbol's ascenders or descenders sees equal bars with gaps of 1, 3, 5 ...
// modules, which sort into narrow and wide spaces too; an Intelligent Mail symbol's descenders once
// read as "000-538" when its sum came out right by chance. The bars of a Korean symbol stand on its
// pitch; these do not.
TEST_F(KoreanFixture, FourStateRowsAreNoSymbol) {
  const struct {
    int symbology;
    const char* data;
  } symbols[] = {{BARCODE_USPS_IMAIL, "01234567094987654321"}, {BARCODE_USPS_IMAIL, "01234567094987654321-01234567891"},
                 {BARCODE_RM4SCC, "BX11LT1A"},                {BARCODE_KIX, "2500GG30250"},
                 {BARCODE_AUSPOST, "96184209"},               {BARCODE_MAILMARK, "1100000000000XY11"},
                 {BARCODE_JAPANPOST, "15400233-16-4-205"}};
  std::vector<LineLook> looks = linetest::CameraLooks(30);
  for (double module : {1.25, 1.5, 1.75, 2.5, 2.64, 3.0}) {
    for (bool reverse : {false, true}) looks.push_back(Look(module, 0, 0, reverse));
  }
  for (const auto& sym : symbols) {
    const auto rows = linetest::ZintRowRuns(sym.symbology, sym.data);
    ASSERT_EQ(rows.size(), 3u) << sym.data;
    for (std::size_t row : {0u, 2u}) {
      // The row as a camera line, and as lines that start at one of its first bars.
      for (std::size_t cut : {0u, 2u, 4u, 6u, 8u}) {
        const std::vector<int> runs(rows[row].begin() + static_cast<std::ptrdiff_t>(cut), rows[row].end());
        for (const LineLook& look : looks) {
          prop.v.polarity = look.invert ? kBoth : kPositive;
          const auto r = Decode(runs, look);
          EXPECT_FALSE(r.ok) << sym.data << " row " << row << " from " << cut << " module " << look.moduleWidth
                             << (look.reverse ? " reversed" : "") << ": " << r.text;
        }
      }
    }
  }
}

TEST_F(KoreanFixture, FullStoreRefusesTheRead) {
  const auto line = linetest::MakeLine(KoreanRuns("6543219"), Look(2.0, 0, 0));
  KoreanPostalDecoder decoder(prop.p.detail, tuning, prop.p.koreanPostal);
  EXPECT_TRUE(linetest::ReadLine(decoder, tuning, line, 3, 7).ok);
  EXPECT_FALSE(linetest::ReadLine(decoder, tuning, line, 3, 6).ok);
  EXPECT_FALSE(linetest::ReadLine(decoder, tuning, line, 3, 616, 6).ok);
}

}  // namespace
}  // namespace korean_postal_test
