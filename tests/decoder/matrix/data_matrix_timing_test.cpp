// The clock-edge profile stepped once per band against its plain form (a dividing point per
// sample): equal on random frames, including segments past the border and longer than its 256
// samples. The clock-track sampler's stepped points against GetLuminance's one by one. Runs on
// the 32-bit target too.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "dm_timing_reference.h"

namespace DEC2DZarn {
namespace {

TEST(DataMatrixTimingProfile, EqualsThePlainFormOnRandomFrames) {
  std::mt19937 random(21);
  for (int frame = 0; frame < 3; ++frame) {
    // Noise, then blocks of modules with soft edges, then full-range levels.
    const unsigned width = 320, height = 240;
    std::vector<std::uint16_t> pixels(width * height);
    for (unsigned y = 0; y < height; ++y) {
      for (unsigned x = 0; x < width; ++x) {
        unsigned v = random() % 1024;
        if (frame == 1) v = (((x / 5) ^ (y / 5)) & 1u) != 0 ? 200 + random() % 60 : 800 + random() % 60;
        if (frame == 2) v = random() % 65536;
        pixels[y * width + x] = static_cast<std::uint16_t>(v);
      }
    }
    const GrayImage image{width, height, width, pixels.data(), nullptr};
    int compared = 0, refused = 0;
    std::vector<std::string> faults;
    dmprofile::CompareProfiles(image, random, 3000, compared, refused, faults);
    EXPECT_TRUE(faults.empty()) << faults.size() << " differ, first: " << faults.front();
    EXPECT_GT(compared, 300);
    EXPECT_GT(refused, 300);
  }
}

TEST(DataMatrixClockTrackLevels, EqualTheWeightedPointsOneByOne) {
  std::mt19937 random(22);
  const unsigned width = 320, height = 240;
  std::vector<std::uint16_t> pixels(width * height);
  for (std::uint16_t& p : pixels) p = static_cast<std::uint16_t>(random() % 1024);
  const GrayImage image{width, height, width, pixels.data(), nullptr};
  int compared = 0;
  for (int c = 0; c < 4000; ++c) {
    // A skewed quadrilateral around a random centre, some reaching past the border.
    const std::int32_t cx = static_cast<std::int32_t>(random() % (width * 256)),
                       cy = static_cast<std::int32_t>(random() % (height * 256));
    const std::int32_t half = 256 * (2 + static_cast<std::int32_t>(random() % 100));
    auto jitter = [&] { return static_cast<std::int32_t>(random() % static_cast<unsigned>(half)) - half / 2; };
    const Region region{{Point{cx - half + jitter(), cy - half + jitter()}, Point{cx + half + jitter(), cy - half + jitter()},
                         Point{cx + half + jitter(), cy + half + jitter()}, Point{cx - half + jitter(), cy + half + jitter()}}};
    const unsigned columns = 1 + random() % 40, rows = 1 + random() % 40;
    const unsigned skip = random() % 3;  // none, the top track, the right track
    TimingPatternGrid grid;
    if (!grid.Set(image, region, columns, rows, skip == 1, skip == 2)) continue;
    std::vector<unsigned> plain;
    if (skip != 1) {
      for (unsigned i = 1; i <= columns; ++i) plain.push_back(grid.GetLuminance(image, i, 1));
    }
    if (skip != 2) {
      for (unsigned j = skip == 1 ? 1 : 2; j <= rows; ++j) plain.push_back(grid.GetLuminance(image, columns, j));
    }
    std::uint16_t levels[2 * 144];
    ASSERT_EQ(plain.size(), grid.Levels(image, levels));
    std::int64_t sum = 0;
    for (unsigned k = 0; k < plain.size(); ++k) {
      ASSERT_EQ(plain[k], levels[k]) << "case " << c << " module " << k;
      sum += k % 2 == 0 ? -static_cast<std::int64_t>(plain[k]) : plain[k];
    }
    const int score = plain.empty() ? 0 : static_cast<int>(sum / static_cast<std::int64_t>(plain.size()));
    EXPECT_EQ(score, grid.CalcVersionPoint(image, false));
    EXPECT_EQ(-score, grid.CalcVersionPoint(image, true));
    ++compared;
  }
  EXPECT_GT(compared, 1000);
}

}  // namespace
}  // namespace DEC2DZarn
