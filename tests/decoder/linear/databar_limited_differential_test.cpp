// The DataBar Limited check-character recognition against the reference written from its
// description (databar_limited_reference.h): on every window of camera lines of
// Limited symbols and of random lines, and on the windows their noise deletions leave, both must
// agree on the result and on the symbol.
#include <gtest/gtest.h>
#include <zint.h>

#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "databar_limited_reference.h"
#include "line_kit.h"
#include "linear/databar_limited.h"
#include "linear/databar_values.h"

namespace DEC2DZarn {
namespace databar_limited_differential_test {
namespace {

namespace reference = databar_limited_reference;

// Every window of the line and the windows its noise deletions leave, both colour conventions.
int ExpectSameAlong(const std::vector<ScanElement>& line, const std::string& name) {
  int found = 0;
  for (std::size_t at = 1; at + 1 < line.size(); ++at) {
    RSSLimitedStartPartialScanData w;
    if (!w.Set(linetest::At(line, at))) continue;
    int step = 0;
    do {
      for (bool rows : {true, false}) {
        BarSymbolForRSSLimited fast, plain;
        const bool a = w.CalcFinderBarSymbol(rows, fast), b = reference::CalcFinderBarSymbol(w, rows, plain);
        const std::string where = name + " at " + std::to_string(at) + " deletion " + std::to_string(step);
        EXPECT_EQ(a, b) << where;
        if (!a || !b) continue;
        ++found;
        EXPECT_TRUE(fast.forward == plain.forward && fast.reverse == plain.reverse && fast.begin == plain.begin &&
                    fast.end == plain.end && fast.moduleWidth == plain.moduleWidth)
            << where;
      }
      ++step;
    } while (w.DeleteNoise());
  }
  return found;
}

TEST(DataBarLimitedDifferential, CheckCharacterMatchesTheReferenceOnCameraAndRandomLines) {
  int found = 0;
  const char* data[] = {"0123456789012", "1501234567890", "0000000000000"};
  int k = 0;
  for (const linetest::LineLook& look : linetest::CameraLooks()) {
    const auto runs = linetest::ZintRuns(BARCODE_DBAR_LTD, data[k++ % 3]);
    ASSERT_FALSE(runs.empty());
    found += ExpectSameAlong(linetest::MakeLine(runs, look), "look " + std::to_string(k));
  }
  std::mt19937 rng(14);
  for (int trial = 0; trial < 60; ++trial) {
    std::vector<ScanElement> line;
    std::int32_t x = 0;
    bool bright = trial % 2 == 0;
    for (int i = 0; i < 90; ++i) {
      // Mostly one to three module runs, as a check character holds, with level noise.
      const std::int32_t width = static_cast<std::int32_t>(1 + rng() % 3) * 3 + static_cast<std::int32_t>(rng() % 3);
      const std::int32_t level = bright ? 700 + static_cast<std::int32_t>(rng() % 300) : static_cast<std::int32_t>(rng() % 300);
      line.push_back(ScanElement{bright, level, x * 16, (x + width) * 16, width});
      x += width;
      bright = !bright;
    }
    found += ExpectSameAlong(line, "random " + std::to_string(trial));
  }
  EXPECT_GT(found, 0);  // windows that hold a check character were compared
}

}  // namespace
}  // namespace databar_limited_differential_test
}  // namespace DEC2DZarn

namespace DEC2DZarn {
namespace databar_limited_differential_test {
namespace {

TEST(DataBarLimitedDifferential, CheckCharacterMatchesTheReferenceOnRandomWeights) {
  // Check-character-like weights (1 to 3 modules of 16, jittered) with one element now and then
  // made small or large, so the weight tests before the split are met on both sides; and weights
  // of a few exact values over uneven widths, so that the heaviest of a parity tie with each other
  // or with the third, and the sort's order of equal weights and the raw widths decide the split.
  struct Case {
    const char* name;
    unsigned seed;
    bool tied;
  };
  const Case cases[] = {{"jittered", 41, false}, {"tied", 43, true}};
  for (const Case& c : cases) {
    std::mt19937 rng(c.seed);
    int found = 0;
    for (int trial = 0; trial < 100000; ++trial) {
      RSSLimitedStartPartialScanData w;
      std::int32_t x = 0;
      for (int i = 0; i < 14; ++i) {
        std::int32_t weight, width = 16;
        if (c.tied) {
          weight = static_cast<std::int32_t>(16 * (1 + rng() % 3) + (rng() % 4 == 0 ? 16 : 0));
          width = static_cast<std::int32_t>(rng() % 44) - 4;  // empty and reversed elements too
        } else {
          weight = static_cast<std::int32_t>((1 + rng() % 3) * 16 + rng() % 9) - 4;
          if (rng() % 8 == 0) weight = static_cast<std::int32_t>(rng() % 2 == 0 ? rng() % 6 : 60 + rng() % 200);
        }
        w.elements[i] = PartialScanElement{i % 2 == trial % 2, 0, x, x + width, 1, weight};
        x += width;
      }
      for (bool rows : {true, false}) {
        BarSymbolForRSSLimited fast, plain;
        const bool a = w.CalcFinderBarSymbol(rows, fast), b = reference::CalcFinderBarSymbol(w, rows, plain);
        EXPECT_EQ(a, b) << c.name << " trial " << trial;
        if (!a || !b) continue;
        ++found;
        EXPECT_TRUE(fast.forward == plain.forward && fast.reverse == plain.reverse && fast.begin == plain.begin &&
                    fast.end == plain.end && fast.moduleWidth == plain.moduleWidth)
            << c.name << " trial " << trial;
      }
    }
    EXPECT_GT(found, 0) << c.name;
  }
}

TEST(DataBarLimitedDifferential, CheckValueOfSixWidthsMatchesTheValues) {
  // Every pair of six-width groups of one to three modules (those of eight modules are the ones a
  // nine-module split gives) and random wider or empty ones, against the values and index lookup.
  auto plain = [](const unsigned* odd, const unsigned* even) -> std::uint8_t {
    const unsigned n = reference::Value(odd, 6, 3, false) * 21 + reference::Value(even, 6, 3, true);
    return n < 338 ? DataBarLimitedCheckValue(n) : 255;
  };
  int valued = 0;
  for (unsigned co = 0; co < 729; ++co) {
    for (unsigned ce = 0; ce < 729; ce += (co % 7 == 0 ? 1 : 13)) {
      unsigned odd[6], even[6];
      for (unsigned k = 0, a = co, b = ce; k < 6; ++k, a /= 3, b /= 3) odd[k] = 1 + a % 3, even[k] = 1 + b % 3;
      const std::uint8_t v = DataBarLimitedCheckValueOf(odd, even);
      EXPECT_EQ(v, plain(odd, even)) << co << " " << ce;
      valued += v != 255;
    }
  }
  EXPECT_GT(valued, 0);
  std::mt19937 rng(7);
  for (int trial = 0; trial < 20000; ++trial) {
    unsigned odd[6], even[6];
    for (int k = 0; k < 6; ++k) odd[k] = rng() % 6, even[k] = rng() % 6;
    EXPECT_EQ(DataBarLimitedCheckValueOf(odd, even), plain(odd, even)) << "trial " << trial;
  }
}

}  // namespace
}  // namespace databar_limited_differential_test
}  // namespace DEC2DZarn
