// The soft run-length maker: extremum list, block thresholds and the two run lists of a line.
#include <vector>

#include <gtest/gtest.h>

#include "legacy_core/engine_state.h"
#include "legacy_core/runlength.h"
#include "../legacy/bound_engine.h"
#include "legacy/engine.h"

namespace soft_runlength_test {

namespace {

using namespace legacy;

// A two-channel buffer with the profile in channel 1 and room for the extra slot.
std::vector<unsigned short> Buffer(const std::vector<int>& profile) {
  std::vector<unsigned short> buf(2 * profile.size() + 4, 0);
  for (std::size_t i = 0; i < profile.size(); ++i) buf[2 * i] = static_cast<unsigned short>(profile[i]);
  return buf;
}

std::vector<std::pair<int, int>> Extrema(const unsigned short* out, int words) {
  std::vector<std::pair<int, int>> e;
  for (int i = 0; i < words; i += 2) e.emplace_back(out[i], out[i + 1]);
  return e;
}

TEST(MaxMinLocTest, PeaksAndValleysWithHysteresis) {
  // Plateau of four equal samples from sample 10: listed at 20 + 2 * (4 / 2) = 24; the ten equal
  // samples before it at 0 + 2 * (10 / 2), the last valley at its first sample.
  std::vector<int> profile(20, 100);
  for (int i = 10; i < 14; ++i) profile[i] = 500;
  auto buf = Buffer(profile);
  unsigned short out[64];
  const int words = MaxMinLoc(20, buf.data(), out, 32, 2);
  EXPECT_EQ(Extrema(out, words), (std::vector<std::pair<int, int>>{{100, 10}, {500, 24}, {100, 28}}));
  EXPECT_EQ(out[words], 0xFFFF);
  EXPECT_EQ(out[words + 1], 0xFFFF);
  EXPECT_EQ(buf[40], buf[38]) << "the slot after the line repeats the last sample";
  // Below the hysteresis nothing is an extremum.
  auto small = Buffer({100, 120, 100, 125, 100});
  EXPECT_EQ(MaxMinLoc(5, small.data(), out, 32, 2), 0);
  EXPECT_EQ(MaxMinLoc(0, small.data(), out, 32, 2), 0);
  EXPECT_EQ(MaxMinLoc(5, small.data(), out, 0, 2), 0);
}

TEST(GrayStatis, AlternatingLineMakesABlockEveryEightPeaks) {
  // 100, 900, 100, 900, ...: every peak is strong (800 above its valley).
  std::vector<int> profile;
  for (int i = 0; i < 80; ++i) profile.push_back(i % 2 == 0 ? 100 : 900);
  auto buf = Buffer(profile);
  std::vector<unsigned short> trace(160, 7);
  GetGrayStatis(buf.data(), 80, 2, trace.data());
  const int words = MaxMinLoc(80, buf.data(), Engine().max_loc_min_loc, 32, 2);
  EXPECT_EQ(words / 2, 80) << "every sample is an extremum";
  // Peaks at odd samples; a block ends at the valley after each 8th peak (samples 16, 32, 48, 64)
  // and the last at the line's end. In each block every bin's error count is at most the limit
  // (m + c) / 2 = 8, so each threshold is 16 x the mean bin, 504.
  for (int s = 0; s < 80; ++s) EXPECT_EQ(trace[2 * s], 504) << s;
  EXPECT_EQ(trace[1], 7) << "odd entries are not written";
}

TEST(GrayStatis, FlatLineKeepsThePreviousTrace) {
  auto buf = Buffer(std::vector<int>(50, 600));
  std::vector<unsigned short> trace(100, 321);
  GetGrayStatis(buf.data(), 50, 2, trace.data());
  for (int s = 0; s < 50; ++s) EXPECT_EQ(trace[2 * s], 321);
}

TEST(GrayStatis, ManyStrongPeaksStayWithinTheBlockTables) {
  std::vector<int> profile;
  for (int i = 0; i < 1280; ++i) profile.push_back(i % 2 == 0 ? 50 + (i % 7) : 950 - (i % 5));
  auto buf = Buffer(profile);
  std::vector<unsigned short> trace(2560, 0);
  GetGrayStatis(buf.data(), 1280, 2, trace.data());
  for (int s = 0; s < 1280; ++s) {
    EXPECT_GT(trace[2 * s], 50);
    EXPECT_LT(trace[2 * s], 950);
  }
}

class SoftTest : public ::testing::Test {
 protected:
  void SetUp() override { saved_ = Engine().decode_image_info; }
  void TearDown() override { Engine().decode_image_info = saved_; }
  DecodeImageInfo saved_{};
};

TEST_F(SoftTest, TwoRunListsStartingLight) {
  // A row of bars: 3 light, 3 dark, ... in an 64 x 4 image.
  std::vector<std::uint16_t> pixels(64 * 4);
  for (int y = 0; y < 4; ++y)
    for (int x = 0; x < 64; ++x) pixels[y * 64 + x] = (x / 3) % 2 == 0 ? 850 : 150;
  Engine().decode_image_info.image = pixels.data();
  Engine().decode_image_info.width = 64;
  Engine().decode_image_info.height = 4;
  Engine().decode_image_info.row_skip = 0;
  static unsigned short samples[2 * kLineSamples + 4];
  PICLINE_INFO p{};
  p.samples = samples;
  p.x0 = 0;
  p.y0 = 1;
  p.x1 = 63;
  p.y1 = 1;
  RUNLEN_OUT gry{}, lap{};
  EXPECT_EQ(SoftRunlength(&p, &gry, &lap, 2, 1, nullptr), 129);
  EXPECT_EQ(p.count, 64);
  EXPECT_EQ(p.lap_flag, 1);
  EXPECT_EQ(gry.first_colour, 0);
  EXPECT_EQ(lap.first_colour, 0);
  EXPECT_EQ(Engine().num_gry_runlen, gry.count);
  EXPECT_EQ(Engine().num_lap_runlen, lap.count);
  // 64 samples in bars of 3 (the last of one): 22 bars, the first lengthened by the white start.
  EXPECT_EQ(gry.count, 22);
  int sum = 0;
  for (int i = 0; i < gry.count; ++i) sum += gry.runs[i];
  EXPECT_EQ(sum, 32 * 65);
  EXPECT_EQ(gry.runs[gry.count], 0xFFFF);
  EXPECT_EQ(gry.runs[gry.count + 1], 0xFFFF);
  EXPECT_EQ(gry.runs[gry.count + 2], 0);
  EXPECT_EQ(lap.runs[lap.count + 2], 1);
  EXPECT_EQ(gry.thresholds, Engine().gry_run_thresh);
  for (int i = 0; i < gry.count - 1; ++i) {
    EXPECT_GT(gry.thresholds[i], 150);
    EXPECT_LT(gry.thresholds[i], 850);
  }
  // A line outside the image gives empty lists.
  p.x1 = 64;
  SoftRunlength(&p, &gry, &lap, 2, 1, nullptr);
  EXPECT_EQ(gry.count, 0);
  EXPECT_EQ(gry.runs[0], 0xFFFF);
  EXPECT_EQ(p.count, 0);
}

}  // namespace

}  // namespace soft_runlength_test
