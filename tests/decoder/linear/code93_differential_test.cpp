// The Code 93 character recognition against a reference written here from its description (its own
// weight sort, module shares, choice between splits and pattern word), and the start/stop search's
// early refusal against "the full reading, then the value compared": on every window of camera lines of Code 93 symbols, on the windows their
// noise deletions leave, and on windows with random weights (equal ones included).
#include <gtest/gtest.h>
#include <zint.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdlib>
#include <random>
#include <utility>
#include <vector>

#include "line_kit.h"
#include "module_share_reference.h"
#include "linear/code93.h"

namespace DEC2DZarn {
namespace code93_differential_test {
namespace {

namespace reference {

// Code 93 character recognition written from its description, over the module shares of
// module_share_reference.h with its own choice between splits and pattern word.
using module_share_reference::Record;
using Group = std::array<Record, 3>;

// total modules over a group sorted by weight, one to four each; the counts come back in position
// order.
std::array<int, 3> Share(Group r, std::int64_t total) {
  module_share_reference::Distribute(r, total, 1, 4);
  std::array<int, 3> counts{};
  for (const Record& x : r) counts[static_cast<std::size_t>(x.index / 2)] = static_cast<int>(x.modules);
  return counts;
}

struct Split {
  std::array<int, 3> bars, spaces;
  int BarTotal() const { return bars[0] + bars[1] + bars[2]; }
};

// The split whose module counts explain the raw widths better, the second on a tie.
Split Select(const Split& one, const Split& two, const std::array<int, 3>& barWidths,
             const std::array<int, 3>& spaceWidths) {
  std::int64_t d = 0;
  for (int i = 0; i < 3; ++i) d += barWidths[static_cast<std::size_t>(i)] + spaceWidths[static_cast<std::size_t>(i)];
  std::int64_t wab = 0, mab = 0, nab = 0, wdb = 0, m1b = 0, m2b = 0, ndb = 0;
  std::int64_t was = 0, mas = 0, nas = 0, wds = 0, m1s = 0, m2s = 0, nds = 0;
  for (std::size_t i = 0; i < 3; ++i) {
    if (one.bars[i] == two.bars[i]) {
      wab += barWidths[i], mab += one.bars[i], ++nab;
    } else {
      wdb += barWidths[i], m1b += one.bars[i], m2b += two.bars[i], ++ndb;
    }
    if (one.spaces[i] == two.spaces[i]) {
      was += spaceWidths[i], mas += one.spaces[i], ++nas;
    } else {
      wds += spaceWidths[i], m1s += one.spaces[i], m2s += two.spaces[i], ++nds;
    }
  }
  if (nab != nds && nab + nas != 0) {
    const std::int64_t c = std::clamp(((wab - mab * d / 9) + (d * mas / 9 - was)) / (nab + nas), -(d / 9), d / 9);
    wab -= c * nab;
    wdb -= c * ndb;
    was += c * nas;
    wds += c * nds;
  }
  const std::int64_t base = (wab - wdb) - (was - wds);
  const std::int64_t error1 = std::llabs(base - ((mab - m1b) - (mas - m1s)) * d / 9);
  const std::int64_t error2 = std::llabs(base - ((mab - m2b) - (mas - m2s)) * d / 9);
  return error2 <= error1 ? two : one;
}

bool CalcBarSymbol(const CommonPartialScanData& w, bool reversed, BarSymbol& out) {
  const int barParity = reversed ? 1 : 0;
  Group bars{}, spaces{};
  std::array<int, 3> barWidths{}, spaceWidths{};
  for (int i = 0; i < 6; ++i) {
    const PartialScanElement& e = w.elements[i];
    const bool bar = i % 2 == barParity;
    (bar ? bars : spaces)[static_cast<std::size_t>(i / 2)] = Record{i, e.weight, e.Width(), 0};
    (bar ? barWidths : spaceWidths)[static_cast<std::size_t>(i / 2)] = e.Width();
  }
  module_share_reference::SortByWeight(bars);
  module_share_reference::SortByWeight(spaces);
  Split splits[4];  // A, B, C, D: three to six bar modules of nine
  for (int b = 3; b <= 6; ++b) splits[b - 3] = Split{Share(bars, b), Share(spaces, 9 - b)};
  const Split first = Select(splits[0], splits[2], barWidths, spaceWidths);
  const Split second = Select(splits[1], splits[3], barWidths, spaceWidths);
  Split result;
  if (first.BarTotal() == 3 && second.BarTotal() == 6) {
    result = splits[3].bars == std::array<int, 3>{2, 2, 2} ? splits[0] : splits[3];
  } else {
    result = Select(first, second, barWidths, spaceWidths);
  }
  // Module counts by position, read from the far end when reversed; bars 0 bits, spaces 1 bits.
  int modules[6];
  for (int i = 0; i < 6; ++i) {
    const bool bar = i % 2 == barParity;
    modules[i] = (bar ? result.bars : result.spaces)[static_cast<std::size_t>(i / 2)];
  }
  unsigned value = 0;
  for (int k = 0; k < 6; ++k) {
    const int i = reversed ? 5 - k : k;
    const unsigned bit = i % 2 == barParity ? 0u : 1u;
    for (int m = 0; m < modules[i]; ++m) value = (value << 1) | bit;
  }
  out.value = value;
  out.begin = w.elements[0].begin;
  out.end = w.elements[5].end;
  out.moduleWidth = static_cast<std::uint32_t>((out.end - out.begin) / 9);
  out.contrast = w.contrast;
  out.flag = 0;
  return true;
}

}  // namespace reference

struct Counts {
  unsigned reads = 0, starts = 0;
};

void ExpectSame(const Code93PartialScanData& w, Counts& n) {
  for (bool reversed : {false, true}) {
    BarSymbol fast{}, plain{}, start{};
    const bool ok = w.CalcBarSymbol(reversed, fast);
    ASSERT_EQ(ok, reference::CalcBarSymbol(w, reversed, plain));
    const bool isStart = w.CalcStartStopBarSymbol(reversed, start);
    ASSERT_EQ(isStart, ok && plain.value == Code93Decoder::kStartStop);
    if (!ok) continue;
    ++n.reads;
    ASSERT_EQ(fast.value, plain.value);
    EXPECT_EQ(fast.begin, plain.begin);
    EXPECT_EQ(fast.end, plain.end);
    EXPECT_EQ(fast.moduleWidth, plain.moduleWidth);
    EXPECT_EQ(fast.contrast, plain.contrast);
    if (!isStart) continue;
    ++n.starts;
    EXPECT_EQ(start.value, plain.value);
    EXPECT_EQ(start.begin, plain.begin);
    EXPECT_EQ(start.end, plain.end);
  }
}

TEST(Code93Differential, RecognitionMatchesTheReferenceOnCameraLines) {
  const char* texts[] = {"CODE 93", "12345", "A-Z $/+%", "abc"};
  Counts n;
  for (const char* text : texts) {
    const auto runs = linetest::ZintRuns(BARCODE_CODE93, text);
    for (const linetest::LineLook& look : linetest::CameraLooks()) {
      const auto line = linetest::MakeLine(runs, look);
      for (std::size_t at = 1; at + 7 < line.size(); ++at) {
        Code93PartialScanData w;
        if (!w.Set(linetest::At(line, at))) continue;
        int rounds = 0;
        do {
          ExpectSame(w, n);
        } while (++rounds < 8 && w.DeleteNoise());
      }
    }
  }
  EXPECT_GT(n.reads, 1000u);
  EXPECT_GT(n.starts, 20u);
}

TEST(Code93Differential, RecognitionMatchesTheReferenceOnRandomWeights) {
  std::mt19937 random(93);
  const auto line = linetest::MakeLine(linetest::ZintRuns(BARCODE_CODE93, "RANDOM"), linetest::Look(2.0, 0, 0));
  Counts n;
  for (int trial = 0; trial < 60000; ++trial) {
    Code93PartialScanData w;
    ASSERT_TRUE(w.Set(linetest::At(line, 13 + trial % 20)));
    // Small ranges make equal weights common; some windows are start/stop-like by construction.
    const int range = trial % 3 == 0 ? 4 : (trial % 3 == 1 ? 40 : 4000);
    static const int kStartModules[6] = {1, 1, 1, 1, 4, 1};
    for (int k = 0; k < w.count; ++k) {
      const int modules = trial % 4 == 0 ? kStartModules[(trial / 4) % 2 == 0 ? k : 5 - k] : 1 + static_cast<int>(random() % 4);
      w.elements[k].begin = k == 0 ? 0 : w.elements[k - 1].end;
      w.elements[k].end = w.elements[k].begin + modules * 8 + static_cast<std::int32_t>(random() % 5);
      w.elements[k].weight = trial % 4 == 0 ? modules * 100 + static_cast<std::int32_t>(random() % range)
                                            : static_cast<std::int32_t>(random() % range) + 1;
    }
    ExpectSame(w, n);
  }
  EXPECT_GT(n.reads, 10000u);
  EXPECT_GT(n.starts, 1000u);
}

}  // namespace
}  // namespace code93_differential_test
}  // namespace DEC2DZarn
