// The DataBar finder recognition against its straightforward form, which enters the part for both
// reading directions whenever the weight test passes: on every window of camera lines of DataBar
// and DataBar Expanded symbols, on the windows their noise deletions leave, and on random weights
// around the part's first test, both must agree on the result, the direction and the symbol.
#include <gtest/gtest.h>
#include <zint.h>

#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "line_kit.h"
#include "linear/databar.h"

namespace DEC2DZarn {
namespace {

bool PlainFinder(const RSSFinderPartialScanData& w, BarSymbol& out, bool& reversed) {
  std::int64_t e[5], sum = 0;
  for (int k = 0; k < 5; ++k) sum += e[k] = w.elements[k].weight;
  const std::int64_t u = sum / 15;
  auto min3 = [](std::int64_t a, std::int64_t b, std::int64_t c) { return a < b ? (a < c ? a : c) : (b < c ? b : c); };
  if (16 * min3(e[0], e[2], e[4]) < u || 16 * (e[1] < e[3] ? e[1] : e[3]) < u) return false;
  if (w.CalcFinderBarSymbolPart(false, out)) {
    reversed = false;
    return true;
  }
  if (w.CalcFinderBarSymbolPart(true, out)) {
    reversed = true;
    return true;
  }
  return false;
}

int ExpectSame(const RSSFinderPartialScanData& w, const std::string& where) {
  BarSymbol fast{}, plain{};
  bool fastReversed = false, plainReversed = false;
  const bool a = w.CalcFinderBarSymbol(fast, fastReversed), b = PlainFinder(w, plain, plainReversed);
  EXPECT_EQ(a, b) << where;
  if (!a || !b) return 0;
  EXPECT_TRUE(fastReversed == plainReversed && fast.value == plain.value && fast.begin == plain.begin &&
              fast.end == plain.end && fast.moduleWidth == plain.moduleWidth && fast.flag == plain.flag)
      << where;
  return 1;
}

int ExpectSameAlong(const std::vector<ScanElement>& line, const std::string& name) {
  int found = 0;
  for (std::size_t at = 1; at + 1 < line.size(); ++at) {
    RSSFinderPartialScanData w;
    if (!w.Set(linetest::At(line, at))) continue;
    int step = 0;
    do {
      found += ExpectSame(w, name + " at " + std::to_string(at) + " deletion " + std::to_string(step++));
    } while (w.DeleteNoise());
  }
  return found;
}

TEST(DataBarFinderDifferential, FinderMatchesThePlainFormOnCameraLines) {
  int found = 0, k = 0;
  const std::vector<int> symbols[] = {
      linetest::ZintRuns(BARCODE_DBAR_OMN, "0012345678905"),
      linetest::ZintRuns(BARCODE_DBAR_OMN, "0200123456789"),
      linetest::ZintRuns(BARCODE_DBAR_EXP, "[01]90012345678908", 0, GS1_MODE),
      linetest::ZintRuns(BARCODE_DBAR_EXP, "[01]98898765432106[3202]012345[15]991231", 0, GS1_MODE),
  };
  for (const std::vector<int>& runs : symbols) ASSERT_FALSE(runs.empty());
  for (const linetest::LineLook& look : linetest::CameraLooks()) {
    const std::vector<int>& runs = symbols[k % 4];
    found += ExpectSameAlong(linetest::MakeLine(runs, look), "look " + std::to_string(k++));
  }
  EXPECT_GT(found, 0);  // windows that hold a finder were compared
}

TEST(DataBarFinderDifferential, FinderMatchesThePlainFormOnRandomWeights) {
  // Finder-like weights (1 to 8 modules of 16) with jitter, free ones with zeros and large values,
  // and some below zero (sums of either sign), so both sides of every test of the part are met.
  std::mt19937 rng(23);
  int found = 0;
  for (int trial = 0; trial < 200000; ++trial) {
    RSSFinderPartialScanData w;
    std::int32_t x = 0;
    for (int i = 0; i < 5; ++i) {
      std::int32_t weight;
      if (trial % 4 == 3) {
        weight = static_cast<std::int32_t>(rng() % 64) - 24;
      } else if (trial % 4 == 2) {
        weight = static_cast<std::int32_t>(rng() % 4 == 0 ? rng() % 4 : rng() % 100000);
      } else {
        weight = static_cast<std::int32_t>((1 + rng() % 8) * 16 + rng() % 9) - 4;
      }
      w.elements[i] = PartialScanElement{(trial + i) % 2 == 0, 0, x, x + 16, 1, weight};
      x += 16;
    }
    found += ExpectSame(w, "trial " + std::to_string(trial));
  }
  EXPECT_GT(found, 0);
}

}  // namespace
}  // namespace DEC2DZarn
