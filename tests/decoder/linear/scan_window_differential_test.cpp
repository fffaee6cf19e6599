// The scan window's one-pass level statistics against the straightforward form they replace (a pass
// for the extremes, one for the weights, one for the lightest dark and darkest light elements): every
// field and weight identical on random windows with many equal levels and widths, both directions and
// every window mode.
#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <random>
#include <vector>

#include "linear/scan_window.h"

namespace DEC2DZarn {
namespace {

// ---- The straightforward form, kept as the reference. ----
namespace reference {

std::int32_t NoiseWeight(std::int32_t distance, std::int32_t width) { return ((distance >> 2) & 0xFF) * width; }

bool Magnitude(CommonPartialScanData& w, const ScanElement& follow, int p, bool reverse) {
  w.previousLevel = p;
  const int followIndex = reverse ? -1 : w.count;
  w.maxWhite = INT_MIN;
  w.minWhite = INT_MAX;
  w.minBlack = INT_MAX;
  w.maxBlack = INT_MIN;
  auto levels = [&](bool bright, std::int32_t level, bool winsTies) {
    if (bright) {
      if (level > w.maxWhite || (winsTies && level == w.maxWhite)) w.maxWhite = level;
      if (level < w.minWhite || (winsTies && level == w.minWhite)) w.minWhite = level;
    } else {
      if (level < w.minBlack || (winsTies && level == w.minBlack)) w.minBlack = level;
      if (level > w.maxBlack || (winsTies && level == w.maxBlack)) w.maxBlack = level;
    }
  };
  for (int i = 0; i < w.count; ++i) levels(w.elements[i].bright, w.elements[i].level, true);
  levels(follow.bright, follow.level, !reverse);
  w.highLevel = w.maxWhite > p ? w.maxWhite : p;
  w.lowLevel = w.minBlack < p ? w.minBlack : p;
  w.contrast = static_cast<std::uint32_t>(w.highLevel - w.lowLevel);
  if (w.highLevel - w.lowLevel <= 62) return false;
  if (w.maxBlack < w.minWhite) {
    w.maxWhite = w.highLevel;
    w.minBlack = w.lowLevel;
  }
  w.weakestBlackWeight = INT_MAX;
  w.weakestWhiteWeight = INT_MAX;
  w.weakestBlackIndex = followIndex;
  w.weakestWhiteIndex = followIndex;
  std::int32_t weakBlackLevel = follow.level, weakWhiteLevel = follow.level;
  auto distance = [&](bool bright, std::int32_t level) { return bright ? level - w.minBlack : w.maxWhite - level; };
  auto compete = [&](bool bright, std::int32_t weight, std::int32_t level, int index, bool winsTies) {
    std::int32_t& best = bright ? w.weakestWhiteWeight : w.weakestBlackWeight;
    if (weight < best || (winsTies && weight == best)) {
      best = weight;
      (bright ? w.weakestWhiteIndex : w.weakestBlackIndex) = index;
      (bright ? weakWhiteLevel : weakBlackLevel) = level;
    }
  };
  for (int i = 0; i < w.count; ++i) {
    PartialScanElement& e = w.elements[i];
    e.weight = NoiseWeight(distance(e.bright, e.level), e.Width()) + 1;
    compete(e.bright, e.weight, e.level, i, true);
  }
  compete(follow.bright, NoiseWeight(distance(follow.bright, follow.level), follow.end - follow.begin), follow.level,
          followIndex, !reverse);
  w.preferWhite = (weakWhiteLevel - w.lowLevel) < (w.highLevel - weakBlackLevel);
  if (w.mode == 2) {
    w.weakestBlackWeight = w.highLevel - weakBlackLevel;
    w.weakestWhiteWeight = weakWhiteLevel - w.lowLevel;
    int lightestBlack = followIndex, darkestWhite = followIndex;
    std::int32_t lb = INT_MIN, dw = INT_MAX;
    auto pick = [&](bool bright, std::int32_t level, int index, bool winsTies) {
      if (bright) {
        if (level < dw || (winsTies && level == dw)) dw = level, darkestWhite = index;
      } else {
        if (level > lb || (winsTies && level == lb)) lb = level, lightestBlack = index;
      }
    };
    for (int i = 0; i < w.count; ++i) pick(w.elements[i].bright, w.elements[i].level, i, true);
    pick(follow.bright, follow.level, followIndex, !reverse);
    w.weakestBlackIndex = lightestBlack;
    w.weakestWhiteIndex = darkestWhite;
  }
  return true;
}

}  // namespace reference

template <int N>
void ExpectSameWindows(std::mt19937& rng, int trials) {
  for (int trial = 0; trial < trials; ++trial) {
    // A line of N + 2 runs; the window holds N of them and the one after (or before) follows.
    // Levels and widths from few values, so that ties are common; colours alternate except now and
    // then, as after a deletion.
    const int levelSteps = 2 + static_cast<int>(rng() % 6);
    std::vector<ScanElement> line;
    int x = 0;
    bool bright = rng() % 2 != 0;
    for (int i = 0; i < N + 2; ++i) {
      const std::int32_t level = 100 + static_cast<std::int32_t>(rng() % levelSteps) * (rng() % 2 != 0 ? 150 : 7);
      const std::int32_t width = 4 + static_cast<std::int32_t>(rng() % 3) * 8;
      line.push_back(ScanElement{bright, level, x, x + width, width / 4});
      x += width;
      if (rng() % 8 != 0) bright = !bright;
    }
    const bool reverse = rng() % 2 != 0;
    const int mode = static_cast<int>(rng() % 3);
    PartialScanData<N> fast(mode), slow(mode);
    for (int i = 0; i < N; ++i) {
      const ScanElement& s = line[static_cast<std::size_t>(i + 1)];
      fast.elements[i] = slow.elements[i] = PartialScanElement{s.bright, s.level, s.begin, s.end, s.length, -7};
    }
    const std::size_t at = reverse ? 0 : N + 1;
    fast.iterator = ArrayIterator<const ScanElement>::Forward(line.data(), line.data() + line.size() - 1);
    fast.iterator.current = line.data() + at;
    const int p = rng() % 4 == 0 ? 100 + static_cast<int>(rng() % 900) : line[reverse ? N + 1 : 0].level;
    const bool read = reverse ? fast.CalcReverceMagnitude(p) : fast.CalcMagnitude(p);
    const bool expected = reference::Magnitude(slow, line[at], p, reverse);
    ASSERT_EQ(read, expected) << trial;
    EXPECT_EQ(fast.previousLevel, slow.previousLevel);
    EXPECT_EQ(fast.maxWhite, slow.maxWhite) << trial;
    EXPECT_EQ(fast.minWhite, slow.minWhite) << trial;
    EXPECT_EQ(fast.minBlack, slow.minBlack) << trial;
    EXPECT_EQ(fast.maxBlack, slow.maxBlack) << trial;
    EXPECT_EQ(fast.highLevel, slow.highLevel) << trial;
    EXPECT_EQ(fast.lowLevel, slow.lowLevel) << trial;
    EXPECT_EQ(fast.contrast, slow.contrast) << trial;
    if (!expected) continue;  // the rest is left as it was
    EXPECT_EQ(fast.weakestBlackWeight, slow.weakestBlackWeight) << trial;
    EXPECT_EQ(fast.weakestWhiteWeight, slow.weakestWhiteWeight) << trial;
    EXPECT_EQ(fast.weakestBlackIndex, slow.weakestBlackIndex) << trial;
    EXPECT_EQ(fast.weakestWhiteIndex, slow.weakestWhiteIndex) << trial;
    EXPECT_EQ(fast.preferWhite, slow.preferWhite) << trial;
    for (int i = 0; i < N; ++i) ASSERT_EQ(fast.elements[i].weight, slow.elements[i].weight) << trial << " at " << i;
  }
}

TEST(ScanWindowDifferential, LevelStatisticsMatchTheStraightforwardPasses) {
  std::mt19937 rng(3);
  ExpectSameWindows<1>(rng, 2000);
  ExpectSameWindows<2>(rng, 2000);
  ExpectSameWindows<6>(rng, 4000);
  ExpectSameWindows<9>(rng, 4000);
  ExpectSameWindows<32>(rng, 2000);
}

}  // namespace
}  // namespace DEC2DZarn
