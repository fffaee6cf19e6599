// The clock-edge profile stepped once per band against its plain form (a dividing point per
// sample): equal on random frames, including segments past the border and longer than its 256
// samples. Runs on the 32-bit target too.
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

}  // namespace
}  // namespace DEC2DZarn
