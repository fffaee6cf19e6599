// The start windows' fixed-count filling, weighing and noise deletion against the window's own
// SetLevels, SetWeights and DeleteNoise, step by step along every chain from every element of
// camera lines of several symbologies and of random lines (low contrast, levels beyond the other
// colour's, lines that end inside the window, both walking directions), for each count and mode the
// decoders use: both must agree on every step's result and, while the chain goes on, on every field
// of the window and its elements.
#include <gtest/gtest.h>
#include <zint.h>

#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "line_kit.h"
#include "window_differs.h"
#include "window/fixed_window.h"

namespace DEC2DZarn {
namespace {

using Iterator = ArrayIterator<const ScanElement>;

// A window of n elements in a given mode, as the decoders' own window classes hold them.
class Window : public PartialScanData<CommonPartialScanData::kMaxElements> {
 public:
  Window(int n, int windowMode) : PartialScanData<CommonPartialScanData::kMaxElements>(windowMode) {
    count = capacity = n;
  }
};


struct Tally {
  long steps = 0;       // deletion calls that went on in both
  long lastTaken = 0;   // of them, calls whose first deletion took the last element or the follower
  long reweighed = 0;   // of them, calls that moved an outer extreme (every element weighed again)
  long refused = 0;     // chains that ended with both refusing
};

// Every chain from every start of the line, the fast form against DeleteNoise. The plain window is
// set in one step, the fast one in the decoders' two (levels, then weights); the levels alone are
// also compared with the window's own SetLevels.
template <int N, int kMode>
void ExpectSameChains(const std::vector<ScanElement>& line, bool backward, const std::string& name, Tally& t) {
  for (std::size_t at = 0; at < line.size(); ++at) {
    Iterator it = backward ? Iterator::Backward(line.data() + line.size() - 1, line.data())
                           : Iterator::Forward(line.data(), line.data() + line.size() - 1);
    it.current = line.data() + at;
    Window plain(N, kMode), fast(N, kMode);
    const bool set = plain.Set(it);
    Window levels(N, kMode);
    const bool levelsSet = levels.SetLevels(it);
    ASSERT_EQ(levelsSet, SetLevelsOf<N>(fast, it)) << name << " at " << at;
    if (levelsSet) {
      const std::string d = WindowDiffers(levels, fast);
      ASSERT_TRUE(d.empty()) << name << " at " << at << " levels" << d;
    }
    ASSERT_EQ(set, levelsSet) << name << " at " << at;
    if (!set) continue;
    SetWeightsOf<N, kMode>(fast);
    const std::string d = WindowDiffers(plain, fast);
    ASSERT_TRUE(d.empty()) << name << " at " << at << " set" << d;
    for (int step = 0;; ++step) {
      const std::string where = name + " N " + std::to_string(N) + " mode " + std::to_string(kMode) + " at " +
                                std::to_string(at) + " step " + std::to_string(step);
      const int first = plain.preferWhite ? plain.weakestWhiteIndex : plain.weakestBlackIndex;
      const std::int32_t maxWhite = plain.maxWhite, minBlack = plain.minBlack;
      const bool a = plain.DeleteNoise(), b = DeleteNoiseOf<N, kMode>(fast);
      ASSERT_EQ(a, b) << where;
      if (!a) {
        ++t.refused;
        break;
      }
      ++t.steps;
      t.lastTaken += first >= N - 1;
      t.reweighed += plain.maxWhite != maxWhite || plain.minBlack != minBlack;
      const std::string after = WindowDiffers(plain, fast);
      ASSERT_TRUE(after.empty()) << where << after;
    }
  }
}

// The counts and modes of the decoders' start windows.
void ExpectSameChainsForEachWindow(const std::vector<ScanElement>& line, bool backward, const std::string& name,
                                   Tally& t) {
  ExpectSameChains<5, 0>(line, backward, name, t);
  ExpectSameChains<6, 0>(line, backward, name, t);
  ExpectSameChains<7, 0>(line, backward, name, t);
  ExpectSameChains<8, 1>(line, backward, name, t);
  ExpectSameChains<9, 0>(line, backward, name, t);
  ExpectSameChains<10, 0>(line, backward, name, t);
  ExpectSameChains<12, 0>(line, backward, name, t);
  ExpectSameChains<15, 0>(line, backward, name, t);
  ExpectSameChains<17, 0>(line, backward, name, t);
}

std::vector<ScanElement> RandomLine(std::mt19937& rng, int n, int lowLight, int highDark, int spread) {
  std::vector<ScanElement> line;
  std::int32_t x = 0;
  bool bright = rng() % 2 == 0;
  for (int i = 0; i < n; ++i) {
    // Mostly one to three modules of three units, now and then a thin speck or an empty element,
    // and a level pulled towards the other colour's (noise the deletions take); light levels may
    // fall below dark ones.
    std::int32_t width = static_cast<std::int32_t>(1 + rng() % 3) * 3 + static_cast<std::int32_t>(rng() % 3);
    if (rng() % 6 == 0) width = static_cast<std::int32_t>(rng() % 2);
    std::int32_t level = bright ? lowLight + static_cast<std::int32_t>(rng() % spread)
                                : highDark - static_cast<std::int32_t>(rng() % spread);
    if (rng() % 4 == 0) {
      const std::int32_t near = static_cast<std::int32_t>(rng() % 40);
      level = bright ? highDark - near : lowLight + near;
    }
    // Edges off the unit grid, so that the weights of elements and follower can tie.
    const std::int32_t end = (x + width) * 16 + static_cast<std::int32_t>(rng() % 16);
    line.push_back(ScanElement{bright, level, line.empty() ? x * 16 : line.back().end, end, width});
    x += width;
    bright = !bright;
  }
  return line;
}

void ExpectEveryKindOfStep(const Tally& t, const std::string& name) {
  EXPECT_GT(t.steps, 0) << name;
  EXPECT_GT(t.lastTaken, 0) << name;
  EXPECT_GT(t.reweighed, 0) << name;
  EXPECT_GT(t.refused, 0) << name;
}

TEST(FixedWindowDifferential, DeletionsMatchTheWindowsOwnOnCameraLines) {
  const std::vector<int> symbols[] = {
      linetest::ZintRuns(BARCODE_CODE39, "CODE-39 12"),
      linetest::ZintRuns(BARCODE_CODE93, "CODE93"),
      linetest::ZintRuns(BARCODE_CODABAR, "A123456B"),
      linetest::ZintRuns(BARCODE_C25INTER, "12345678"),
      linetest::ZintRuns(BARCODE_MSI_PLESSEY, "1234567"),
      linetest::ZintRuns(BARCODE_TELEPEN, "TELE"),
      linetest::ZintRuns(BARCODE_EANX, "9780201379624"),
      linetest::ZintRuns(BARCODE_UPCE, "0123456"),
      linetest::ZintRuns(BARCODE_PDF417, "PDF417 row"),
  };
  constexpr int kSymbols = sizeof(symbols) / sizeof(symbols[0]);
  for (const std::vector<int>& runs : symbols) ASSERT_FALSE(runs.empty());
  Tally tally;
  int k = 0;
  for (const linetest::LineLook& look : linetest::CameraLooks()) {
    const std::vector<ScanElement> clean = linetest::MakeLine(symbols[k % kSymbols], look);
    for (unsigned seed = 0; seed < 6; ++seed) {
      // Specks: now and then an element's level pulled near the other colour's, which the
      // deletions take (seed 0 leaves the line as it is).
      std::vector<ScanElement> line = clean;
      std::mt19937 rng(seed);
      for (ScanElement& e : line) {
        const int to = e.bright ? look.dark : look.light, pull = static_cast<int>(rng() % 16);
        if (seed > 0 && rng() % 6 == 0) e.level = (pull * e.level + (16 - pull) * to) / 16;
      }
      const std::string name = "look " + std::to_string(k) + " seed " + std::to_string(seed);
      ExpectSameChainsForEachWindow(line, false, name, tally);
      if (::testing::Test::HasFatalFailure()) return;
    }
    ++k;
  }
  ExpectEveryKindOfStep(tally, "camera");
}

TEST(FixedWindowDifferential, DeletionsMatchTheWindowsOwnOnRandomLines) {
  struct Case {
    const char* name;
    int lowLight, highDark, spread, length;
  };
  // Two-level lines with specks; lines whose colours overlap; contrast near the refusal of
  // weighing; short lines whose end falls inside the windows.
  const Case cases[] = {{"clean", 700, 300, 300, 90},
                        {"overlapping", 300, 700, 500, 90},
                        {"low contrast", 480, 520, 60, 90},
                        {"short", 700, 300, 300, 22}};
  for (const Case& c : cases) {
    std::mt19937 rng(static_cast<unsigned>(c.length * 131 + c.spread));
    Tally tally;
    for (int trial = 0; trial < 60; ++trial) {
      const std::vector<ScanElement> line = RandomLine(rng, c.length, c.lowLight, c.highDark, c.spread);
      const std::string name = std::string(c.name) + " " + std::to_string(trial);
      for (bool backward : {false, true}) {
        ExpectSameChainsForEachWindow(line, backward, name, tally);
        if (::testing::Test::HasFatalFailure()) return;
      }
    }
    ExpectEveryKindOfStep(tally, c.name);
  }
}

// A window of another count or mode than the one named takes the window's own filling, weighing and
// deletion.
TEST(FixedWindowDifferential, OtherWindowsTakeTheWindowsOwnDeletion) {
  std::mt19937 rng(7);
  long steps = 0;
  for (int trial = 0; trial < 40; ++trial) {
    const std::vector<ScanElement> line = RandomLine(rng, 60, 700, 300, 300);
    for (std::size_t at = 0; at < line.size(); ++at) {
      for (int mode : {0, 1, 2}) {
        Window plain(11, mode), fast(11, mode);
        const Iterator it = linetest::At(line, at);
        if (!plain.Set(it) || !SetLevelsOf<12>(fast, it)) continue;
        if (mode == 1) {
          SetWeightsOf<12, 1>(fast);
        } else {
          SetWeightsOf<12, 0>(fast);
        }
        ASSERT_TRUE(WindowDiffers(plain, fast).empty()) << trial << " at " << at << " mode " << mode;
        for (;;) {
          const bool a = plain.DeleteNoise();
          // Named for 12 elements in mode 0 or 1: neither fits an 11-element window.
          const bool b = mode == 1 ? DeleteNoiseOf<12, 1>(fast) : DeleteNoiseOf<12, 0>(fast);
          ASSERT_EQ(a, b) << trial << " at " << at << " mode " << mode;
          if (!a) break;
          ++steps;
          ASSERT_TRUE(WindowDiffers(plain, fast).empty()) << trial << " at " << at << " mode " << mode;
        }
      }
    }
  }
  EXPECT_GT(steps, 0);
}

}  // namespace
}  // namespace DEC2DZarn
