// The gain and exposure law on frames whose grid samples are set directly.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <vector>

#include "devices/isp.h"

namespace isp_test {

namespace {

// Drives the gain and exposure calculation with synthetic frames and checks the pair it yields,
// the code it answers and the brightness it measured. Frames start as one uniform level, and
// helpers then overwrite the 400 grid samples, so a test decides exactly what is measured. The
// results are read from the object after the call, so each check follows a calculateGainExposure
// on that same object. The last test feeds each result back into the next frame's brightness and
// expects the loop to settle.
constexpr int kW = 640, kH = 480;

// The using-declaration makes setStoredPair public here, so a test can choose the stored pair
// before the first calculation.
struct TestIsp : Isp {
  TestIsp() : Isp(kW, kH, 160, 120, 479, 359) {}
  using Isp::setStoredPair;
};

std::vector<std::uint16_t> Frame(std::uint16_t level) { return std::vector<std::uint16_t>(kW * kH, level); }

// Grid sample k (row-major over the 20 x 20 grid).
std::uint16_t& GridSample(std::vector<std::uint16_t>& f, int k) {
  // The quotient picks the grid row and the remainder the column: k = 21 is row 1, column 1. The
  // returned reference points into f, so assigning to it changes the frame.
  const int y = Isp::kGridTop + Isp::kGridRowStep * (k / 20), x = Isp::kGridLeft + Isp::kGridColumnStep * (k % 20);
  return f[static_cast<std::size_t>(y) * kW + x];
}

std::vector<std::uint16_t> GridFrame(std::uint16_t grid, std::uint16_t rest) {
  std::vector<std::uint16_t> f = Frame(rest);
  for (int k = 0; k < 400; ++k) GridSample(f, k) = grid;
  return f;
}

TEST(Isp, ControlLawTable) {
  struct Case {
    const char* name;
    std::uint16_t level;        // every grid sample: the top-quantile mean
    int storedGain, storedExposure;
    int sensorGain, sensorExposure;
    // In these rows 2 goes with a result equal to the sensor's pair, 1 with a different pair at a
    // level strictly between 500 and 750, and 0 with a different pair at any other level.
    int gain, exposure, answer;
  };
  // Most rows follow from gain x exposure x 625 / level, with the factor left out inside the
  // window. At level 500, 32 x 20 x 625 / 500 = 800, and 800 / 64 = 12.5 gives 13 lines. At 300,
  // 16 x 3 becomes 100; gain 20 would give exactly 5 lines, so 19 is expected.
  const Case cases[] = {
      {"in the window a low-gain pair moves to gain 4.0", 625, 32, 20, 32, 20, 64, 10, 1},
      {"the result equals the sensor's pair", 625, 64, 10, 64, 10, 64, 10, 2},
      {"fresh pair in the window", 625, 0, 0, 64, 10, 16, 0, 1},
      {"just above the lower bound is in the window", 501, 32, 20, 32, 20, 64, 10, 1},
      {"just below the upper bound is in the window", 749, 32, 20, 32, 20, 64, 10, 1},
      {"the lower bound itself asks for a new value", 500, 32, 20, 32, 20, 64, 13, 0},
      {"the upper bound itself asks for a new value", 750, 32, 20, 32, 20, 64, 8, 0},
      {"exactly 5 lines at gain 4.0 is not above the shortest time", 625, 16, 20, 64, 10, 63, 5, 1},
      {"very dark at the greatest exposure value", 100, 1023, 260, 1023, 260, 1023, 260, 2},
      {"very bright at the least exposure value", 1000, 16, 1, 16, 1, 16, 1, 2},
      {"too bright: fewer lines", 1000, 64, 10, 64, 10, 64, 6, 0},
      {"dark, short: the highest gain that keeps 5 lines", 300, 16, 3, 16, 3, 19, 5, 0},
      {"dark: a long time raises the gain", 300, 64, 20, 64, 20, 104, 26, 0},
      {"beyond 260 lines at gain 1.0, gain raised to its limit", 100, 64, 260, 64, 260, 1023, 102, 0},
      {"far beyond: 260 lines at the greatest gain", 100, 1023, 100, 1023, 100, 1023, 260, 0},
      {"stored pair at gain 4.0 and a short time stays", 600, 64, 20, 16, 5, 64, 20, 1},
      {"stored pair at high gain but a long time is raised", 600, 64, 40, 64, 40, 99, 26, 1},
  };
  for (const Case& c : cases) {
    TestIsp isp;
    isp.setStoredPair(c.storedGain, c.storedExposure);
    const std::vector<std::uint16_t> f = GridFrame(c.level, 0);
    EXPECT_EQ(isp.calculateGainExposure(f.data(), c.sensorGain, c.sensorExposure), c.answer) << c.name;
    EXPECT_EQ(isp.gain(), c.gain) << c.name;
    EXPECT_EQ(isp.exposure(), c.exposure) << c.name;
    EXPECT_GE(isp.gain(), 16) << c.name;
    EXPECT_LE(isp.gain(), 1023) << c.name;
    // Exposure gets no lower check because the fresh-pair row ends at 0.
    EXPECT_LE(isp.exposure(), 260) << c.name;
  }
}

TEST(Isp, BlackFrameKeepsTheStoredPairForWritingBack) {
  TestIsp isp;
  isp.setStoredPair(32, 20);
  // The bright surroundings show that black is judged on the grid alone. The stored 32/20 has the
  // same product as the sensor's 64/10, yet it must not be moved to gain 64.
  const std::vector<std::uint16_t> f = GridFrame(0, 1023);
  EXPECT_EQ(isp.calculateGainExposure(f.data(), 64, 10), Isp::NEW_EXPOSURE_VALUE);
  EXPECT_EQ(isp.gain(), 32);
  EXPECT_EQ(isp.exposure(), 20);
  EXPECT_EQ(isp.maximum(), 0);
  EXPECT_EQ(isp.topQuantileMean(), 0.0f);
}

TEST(Isp, OnlyTheGridIsMeasured) {
  // Every pixel off the grid at full scale, then dark: the measure does not move.
  for (std::uint16_t rest : {0, 1023}) {
    TestIsp isp;
    const std::vector<std::uint16_t> f = GridFrame(600, rest);
    isp.calculateGainExposure(f.data(), 64, 10);
    EXPECT_EQ(isp.maximum(), 600) << rest;
    EXPECT_EQ(isp.topQuantileMean(), 600.0f) << rest;
  }
  // The grid's corners are rows 126 and 354, columns 168 and 472; their neighbours are off it.
  std::vector<std::uint16_t> f = GridFrame(600, 0);
  // These 16 pixels are the diagonal neighbours of the four corners, one row and one column away.
  for (int y : {125, 127, 353, 355})
    for (int x : {167, 169, 471, 473}) f[static_cast<std::size_t>(y) * kW + x] = 1023;
  TestIsp isp;
  isp.calculateGainExposure(f.data(), 64, 10);
  EXPECT_EQ(isp.maximum(), 600);
  f[354 * kW + 472] = 1000;  // the last grid sample
  isp.calculateGainExposure(f.data(), 64, 10);
  EXPECT_EQ(isp.maximum(), 1000);
}

TEST(Isp, TopQuantileStopsPastTwentySamples) {
  struct Group {
    int count;
    std::uint16_t level;
  };
  struct Case {
    const char* name;
    std::vector<Group> groups;  // the rest of the grid stays at 100
    std::uint16_t maximum;
    float mean;
  };
  // Levels are taken whole from the top until more than 20 samples are in. With 20 at 1000 the
  // count is not yet past 20, so all 380 at 100 join and the mean is 145; 10 at 1000 plus 15 at
  // 900 stop at 25 samples with 940.
  const Case cases[] = {
      {"exactly 20 bright samples take the next level in", {{20, 1000}}, 1000, (20 * 1000 + 380 * 100) / 400.0f},
      {"21 bright samples are the quantile", {{21, 1000}}, 1000, 1000.0f},
      {"two levels past the stop", {{10, 1000}, {15, 900}}, 1000, (10 * 1000 + 15 * 900) / 25.0f},
      {"one sample over the scale counts as full scale", {{1, 0xFFFF}, {20, 800}}, 1023, (1023 + 20 * 800) / 21.0f},
      {"samples at level 0 count in the mean", {{380, 0}}, 100, 20 * 100 / 400.0f},
  };
  for (const Case& c : cases) {
    std::vector<std::uint16_t> f = GridFrame(100, 0);
    int k = 0;
    // 37 shares no factor with 400, so the positions do not repeat within 400 steps. k runs on
    // across groups, which keeps a later group from overwriting an earlier one.
    for (const Group& g : c.groups)
      for (int n = 0; n < g.count; ++n) GridSample(f, (k++ * 37) % 400) = g.level;  // spread over the grid
    TestIsp isp;
    isp.calculateGainExposure(f.data(), 64, 10);
    EXPECT_EQ(isp.maximum(), c.maximum) << c.name;
    EXPECT_EQ(isp.topQuantileMean(), c.mean) << c.name;
  }
}

}  // namespace

namespace {

// The loop as the stand-in camera closes it: the scene reaches the sensor scaled by
// gain x exposure / 640, clipped at full scale; control writes land in the sensor's ranges. A
// saturated start only learns "too bright" and steps down by 625/1023 a frame, hence the frames.
TEST(Isp, ClosedLoopEntersTheWindowFromAnyStart) {
  struct Pair {
    int gain, exposure;
  };
  for (const Pair start : {Pair{16, 1}, Pair{64, 10}, Pair{1023, 260}, Pair{200, 100}, Pair{16, 260}}) {
    for (int scene : {5, 40, 300, 620, 1023}) {
      TestIsp isp;
      int gain = start.gain, exposure = start.exposure;
      bool inWindow = false;
      if (static_cast<long>(scene) * gain * exposure / 640 == 0) continue;  // sees nothing to steer by
      // The worst start, 1023/260 with scene 1023, is about 425,000 before clipping; some 13 steps
      // of 625/1023 bring it below 750, which fits in 16 frames.
      for (int frame = 0; frame < 16 && !inWindow; ++frame) {
        const long level = std::min<long>(1023, static_cast<long>(scene) * gain * exposure / 640);
        const std::vector<std::uint16_t> f = Frame(static_cast<std::uint16_t>(level));
        const float m = static_cast<float>(level);
        // Frame 0 shows only the start pair, so the window counts from the first frame taken after
        // a calculation.
        inWindow = frame > 0 && m > 500 && m < 750;
        if (isp.calculateGainExposure(f.data(), gain, exposure) != Isp::UNCHANGED) {
          EXPECT_GE(isp.gain(), 16);
          EXPECT_LE(isp.gain(), 1023);
          EXPECT_LE(isp.exposure(), 260);
          gain = std::max(16, std::min(1023, isp.gain()));
          // A calculated exposure of 0 is raised to 1 here; otherwise the next frame would be
          // black.
          exposure = std::max(1, std::min(260, isp.exposure()));
        }
      }
      EXPECT_TRUE(inWindow) << "from " << start.gain << "/" << start.exposure << " scene " << scene;
    }
  }
}

}  // namespace

}  // namespace isp_test
