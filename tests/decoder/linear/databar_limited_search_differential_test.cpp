// The DataBar Limited start search of one candidate against a plain search that walks every chain to
// its end with the window's own Set and DeleteNoise and reads each window by the check character's
// reference (databar_limited_reference.h): from every element of camera lines of Limited symbols
// cut short at every place past their middle, and of random lines, in both walking directions. Where both find a check window it
// must be the same window, read alike; where only the plain form finds one, the right character's
// window must not fit on the line after it (the reading ends there either way).
#include <gtest/gtest.h>
#include <zint.h>

#include <cstddef>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "databar_limited_reference.h"
#include "line_kit.h"
#include "window_differs.h"
#include "linear/databar_limited.h"

namespace DEC2DZarn {
namespace databar_limited_search_differential_test {
namespace {

using Iterator = ArrayIterator<const ScanElement>;

namespace reference {

// Every chain walked to its end by the window's own Set and DeleteNoise, each window read by the
// check character's reference; the last window read is the one kept.
bool FindLimitedCheckWindow(const Iterator& line, RSSLimitedStartPartialScanData& check, BarSymbolForRSSLimited& c) {
  RSSLimitedStartPartialScanData window;
  if (!window.Set(line)) return false;
  bool found = false;
  do {
    BarSymbolForRSSLimited x;
    if (databar_limited_reference::CalcFinderBarSymbol(window, true, x)) {
      check = window;
      c = x;
      found = true;
    }
  } while (window.DeleteNoise());
  return found;
}

}  // namespace reference

// The right character's window as the decoder forms it after a check window.
bool RightWindowFits(const RSSLimitedStartPartialScanData& check) {
  const std::int64_t w = check.Width();
  const unsigned lo = static_cast<unsigned>(w + 24 * w / 18), hi = static_cast<unsigned>(w + 28 * w / 18);
  RSSLimitedPartialScanData right;
  return right.Set(check, 14, lo, hi);
}

struct Tally {
  long both = 0;      // candidates where both forms found a check window
  long cut = 0;       // candidates where only the plain form did, its right window off the line
  long cutFits = 0;   // of the plain form's finds, those whose right window fits (none may be cut)
};

void ExpectSameSearches(const std::vector<ScanElement>& line, bool backward, const std::string& name, Tally& t) {
  if (line.size() < 2) return;
  for (std::size_t at = 0; at < line.size(); ++at) {
    Iterator it = backward ? Iterator::Backward(line.data() + line.size() - 1, line.data())
                           : Iterator::Forward(line.data(), line.data() + line.size() - 1);
    it.current = line.data() + at;
    RSSLimitedStartPartialScanData fastCheck, plainCheck;
    BarSymbolForRSSLimited fastChar, plainChar;
    const bool fast = FindLimitedCheckWindow(it, fastCheck, fastChar);
    const bool plain = reference::FindLimitedCheckWindow(it, plainCheck, plainChar);
    const std::string where = name + " at " + std::to_string(at) + (backward ? " backward" : " forward");
    if (fast) {
      ASSERT_TRUE(plain) << where;
      const std::string d = WindowDiffers(plainCheck, fastCheck);
      ASSERT_TRUE(d.empty()) << where << d;
      EXPECT_TRUE(fastChar.forward == plainChar.forward && fastChar.reverse == plainChar.reverse &&
                  fastChar.begin == plainChar.begin && fastChar.end == plainChar.end &&
                  fastChar.moduleWidth == plainChar.moduleWidth)
          << where;
      ++t.both;
    } else if (plain) {
      ASSERT_FALSE(RightWindowFits(plainCheck)) << where << ": a check window with room after it was refused";
      ++t.cut;
    }
    if (plain && RightWindowFits(plainCheck)) ++t.cutFits;
  }
}

std::vector<ScanElement> RandomLine(std::mt19937& rng, int n) {
  std::vector<ScanElement> line;
  std::int32_t x = 0;
  bool bright = rng() % 2 == 0;
  for (int i = 0; i < n; ++i) {
    // One to three module runs, as a check character holds, with level noise and now and then a
    // speck pulled towards the other colour.
    const std::int32_t width = static_cast<std::int32_t>(1 + rng() % 3) * 3 + static_cast<std::int32_t>(rng() % 3);
    std::int32_t level = bright ? 700 + static_cast<std::int32_t>(rng() % 300) : static_cast<std::int32_t>(rng() % 300);
    if (rng() % 8 == 0) level = bright ? 320 + static_cast<std::int32_t>(rng() % 60) : 640 + static_cast<std::int32_t>(rng() % 60);
    line.push_back(ScanElement{bright, level, x * 16, (x + width) * 16, width});
    x += width;
    bright = !bright;
  }
  return line;
}

TEST(DataBarLimitedSearchDifferential, MatchesThePlainSearchOnCutCameraLines) {
  // The symbol's characters lie 14, 14 and 14 elements from its left guard: cutting the line at
  // every place from the check character on puts the line's end before, at and after the last
  // place the right character's window needs.
  const char* data[] = {"0123456789012", "1501234567890", "0000000000000"};
  Tally t;
  int k = 0;
  for (const linetest::LineLook& look : linetest::CameraLooks(2)) {
    const auto runs = linetest::ZintRuns(BARCODE_DBAR_LTD, data[k % 3]);
    ASSERT_FALSE(runs.empty());
    const std::vector<ScanElement> whole = linetest::MakeLine(runs, look);
    for (std::size_t keep = whole.size() / 3; keep <= whole.size(); ++keep) {
      const std::vector<ScanElement> line(whole.begin(), whole.begin() + static_cast<std::ptrdiff_t>(keep));
      const std::string name = "look " + std::to_string(k) + " keep " + std::to_string(keep);
      for (bool backward : {false, true}) ExpectSameSearches(line, backward, name, t);
    }
    // And cut at the front, for the backward walks' far end.
    for (std::size_t drop = 0; drop + whole.size() / 3 <= whole.size(); ++drop) {
      const std::vector<ScanElement> line(whole.begin() + static_cast<std::ptrdiff_t>(drop), whole.end());
      const std::string name = "look " + std::to_string(k) + " drop " + std::to_string(drop);
      for (bool backward : {false, true}) ExpectSameSearches(line, backward, name, t);
    }
    ++k;
  }
  EXPECT_GT(t.both, 0);
  EXPECT_GT(t.cut, 0);
  EXPECT_GT(t.cutFits, 0);
}

TEST(DataBarLimitedSearchDifferential, MatchesThePlainSearchOnRandomLines) {
  struct Case {
    const char* name;
    int length, trials;
  };
  // Lines shorter than a start window and its follower, as long as one, a little longer than the
  // check and right windows together, and long ones.
  const Case cases[] = {{"shorter than a window", 12, 200}, {"one window", 16, 200},
                        {"check and right", 31, 300},       {"long", 90, 150}};
  for (const Case& c : cases) {
    std::mt19937 rng(static_cast<unsigned>(c.length * 7 + 3));
    Tally t;
    for (int trial = 0; trial < c.trials; ++trial) {
      const std::vector<ScanElement> line = RandomLine(rng, c.length);
      const std::string name = std::string(c.name) + " " + std::to_string(trial);
      for (bool backward : {false, true}) ExpectSameSearches(line, backward, name, t);
    }
    if (c.length > 30) {
      EXPECT_GT(t.both, 0) << c.name;
      EXPECT_GT(t.cut, 0) << c.name;
    }
  }
}

}  // namespace
}  // namespace databar_limited_search_differential_test
}  // namespace DEC2DZarn
