// The DataBar start windows' noise deletions (fixed count, statistics in locals) against the
// window's own DeleteNoise, step by step along every chain: from every element of camera lines of
// DataBar Limited and DataBar symbols and of random lines (low contrast, levels beyond the other
// colour's, lines that end inside the window, both walking directions), both must agree on every
// step's result and, while the chain goes on, on every field of the window and its elements.
#include <gtest/gtest.h>
#include <zint.h>

#include <cstddef>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "line_kit.h"
#include "noisy_line.h"
#include "window_differs.h"
#include "linear/databar.h"
#include "linear/databar_limited.h"
#include "linear/databar_window.h"

namespace DEC2DZarn {
namespace databar_window_differential_test {
namespace {

using Iterator = ArrayIterator<const ScanElement>;


struct Tally {
  long steps = 0;      // deletion calls that went on in both
  long lastTaken = 0;  // of them, calls whose first deletion took the last element or the follower
  long alternating = 0, repeating = 0;  // of them, calls on windows whose colours alternate or not
  long lineEnds = 0;   // chains that ended because the line held no two more places past the follower
};

// Every chain from every start of the line, the fast form against DeleteNoise.
template <class Window, int N>
void ExpectSameChains(const std::vector<ScanElement>& line, bool backward, const std::string& name, Tally& t) {
  for (std::size_t at = 0; at < line.size(); ++at) {
    Iterator it = backward ? Iterator::Backward(line.data() + line.size() - 1, line.data())
                           : Iterator::Forward(line.data(), line.data() + line.size() - 1);
    it.current = line.data() + at;
    Window plain, fast;
    const bool set = plain.Set(it);
    bool alternating = false;
    ASSERT_EQ(set, SetStartWindow<N>(fast, it, alternating)) << name << " at " << at;
    if (!set) continue;
    const std::string d = WindowDiffers(plain, fast);
    ASSERT_TRUE(d.empty()) << name << " at " << at << " set" << d;
    for (int step = 0;; ++step) {
      const std::string where = name + " at " + std::to_string(at) + " step " + std::to_string(step);
      const int first = plain.preferWhite ? plain.weakestWhiteIndex : plain.weakestBlackIndex;
      const bool wasAlternating = alternating;
      const std::ptrdiff_t twoOn = (plain.iterator.current - line.data()) + 2 * plain.iterator.step;
      const bool lineEnd = twoOn < 0 || twoOn >= static_cast<std::ptrdiff_t>(line.size());
      const bool a = plain.DeleteNoise(), b = DeleteStartWindowNoise<N>(fast, alternating);
      ASSERT_EQ(a, b) << where;
      // Past the line's end no deletion can go on, whatever element it would take.
      if (lineEnd) {
        ASSERT_FALSE(a) << where;
      }
      if (!a) {
        t.lineEnds += lineEnd;
        break;
      }
      ++t.steps;
      ++(wasAlternating ? t.alternating : t.repeating);
      t.lastTaken += first >= N - 1;
      const std::string after = WindowDiffers(plain, fast);
      ASSERT_TRUE(after.empty()) << where << after;
    }
  }
}

TEST(DataBarWindowDifferential, DeletionsMatchTheWindowsOwnOnCameraLines) {
  const std::vector<int> symbols[] = {
      linetest::ZintRuns(BARCODE_DBAR_LTD, "0123456789012"),
      linetest::ZintRuns(BARCODE_DBAR_LTD, "1501234567890"),
      linetest::ZintRuns(BARCODE_DBAR_OMN, "0012345678905"),
      linetest::ZintRuns(BARCODE_DBAR_EXP, "[01]98898765432106[3202]012345[15]991231", 0, GS1_MODE),
  };
  for (const std::vector<int>& runs : symbols) ASSERT_FALSE(runs.empty());
  Tally limited, finder;
  int k = 0;
  for (const linetest::LineLook& look : linetest::CameraLooks()) {
    const std::vector<ScanElement> clean = linetest::MakeLine(symbols[k % 4], look);
    for (unsigned seed = 0; seed < 16; ++seed) {
      // Specks: now and then an element's level pulled near the other colour's, which the
      // deletions take (seed 0 leaves the line as it is).
      std::vector<ScanElement> line = clean;
      std::mt19937 rng(seed);
      for (ScanElement& e : line) {
        const int to = e.bright ? look.dark : look.light, pull = static_cast<int>(rng() % 16);
        if (seed > 0 && rng() % 6 == 0) e.level = (pull * e.level + (16 - pull) * to) / 16;
      }
      const std::string name = "look " + std::to_string(k) + " seed " + std::to_string(seed);
      ExpectSameChains<RSSLimitedStartPartialScanData, 14>(line, false, name, limited);
      ExpectSameChains<RSSFinderPartialScanData, 5>(line, false, name, finder);
    }
    ++k;
  }
  EXPECT_GT(limited.steps, 0);
  EXPECT_GT(finder.steps, 0);
  EXPECT_GT(limited.alternating, 0);
  EXPECT_GT(finder.alternating, 0);
  EXPECT_GT(limited.lineEnds, 0);
  EXPECT_GT(finder.lineEnds, 0);
}

TEST(DataBarWindowDifferential, DeletionsMatchTheWindowsOwnOnRandomLines) {
  struct Case {
    const char* name;
    int lowLight, highDark, spread, length, repeatOneIn;
  };
  // Two-level lines with specks; lines whose colours overlap; contrast near the refusal of
  // weighing; short lines whose end falls inside the windows; lines where a colour repeats now and
  // then (the windows' colours no longer alternate, or only for a while).
  const Case cases[] = {{"clean", 700, 300, 300, 90, 0},       {"overlapping", 300, 700, 500, 90, 0},
                        {"low contrast", 480, 520, 60, 90, 0}, {"short", 700, 300, 300, 22, 0},
                        {"repeating", 700, 300, 300, 90, 25},  {"repeating often", 300, 700, 500, 90, 6}};
  for (const Case& c : cases) {
    std::mt19937 rng(static_cast<unsigned>(c.length * 131 + c.spread));
    Tally limited, finder;
    for (int trial = 0; trial < 150; ++trial) {
      const std::vector<ScanElement> line =
          NoisyLine(rng, c.length, NoisyLineLook{c.lowLight, c.highDark, c.spread, 3, false, c.repeatOneIn});
      const std::string name = std::string(c.name) + " " + std::to_string(trial);
      for (bool backward : {false, true}) {
        ExpectSameChains<RSSLimitedStartPartialScanData, 14>(line, backward, name, limited);
        ExpectSameChains<RSSFinderPartialScanData, 5>(line, backward, name, finder);
      }
    }
    EXPECT_GT(limited.steps, 0) << c.name;
    EXPECT_GT(finder.steps, 0) << c.name;
    EXPECT_GT(limited.lastTaken, 0) << c.name;
    EXPECT_GT(finder.lastTaken, 0) << c.name;
    EXPECT_GT(limited.alternating, 0) << c.name;
    EXPECT_GT(finder.alternating, 0) << c.name;
    EXPECT_GT(limited.lineEnds, 0) << c.name;
    EXPECT_GT(finder.lineEnds, 0) << c.name;
    if (c.repeatOneIn != 0) {
      EXPECT_GT(limited.repeating, 0) << c.name;
      EXPECT_GT(finder.repeating, 0) << c.name;
    }
  }
}

}  // namespace
}  // namespace databar_window_differential_test
}  // namespace DEC2DZarn
