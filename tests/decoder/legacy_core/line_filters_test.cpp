#include "legacy_core/line_filters.h"
#include "../legacy/bound_engine.h"

#include <vector>

#include <gtest/gtest.h>

namespace line_filters_test {

namespace {

using namespace legacy;

// A two-channel buffer with channel 1 = the profile and channel 2 = a marker.
std::vector<unsigned short> Buffer(const std::vector<int>& profile, unsigned short marker = 7777) {
  std::vector<unsigned short> buf(profile.size() * 2 + 2, marker);
  for (std::size_t i = 0; i < profile.size(); ++i) buf[2 * i] = static_cast<unsigned short>(profile[i]);
  return buf;
}

std::vector<int> Channel2(const std::vector<unsigned short>& buf, int n) {
  std::vector<int> out;
  for (int i = 0; i < n; ++i) out.push_back(buf[2 * i + 1]);
  return out;
}

TEST(LineLap, PointWeightSets) {
  struct Case {
    int mode;
    std::vector<int> profile, expected;
  };
  const Case cases[] = {
      {3, {100, 200, 100}, {100, 600, 100}},
      {1, {100, 200, 100}, {100, 300, 100}},
      {2, {100, 200, 100}, {100, 400, 100}},
      {0, {100, 200, 100}, {100, 600, 100}},  // any other value is the strong set
      {3, {1000, 10, 1000}, {1000, 0, 1000}},
      {3, {0, 900, 0}, {0, 1023, 0}},
      {3, {5, 6}, {5, 6}},
  };
  for (const Case& c : cases) {
    auto buf = Buffer(c.profile);
    EXPECT_EQ(lineLAP(buf.data(), static_cast<int>(c.profile.size()), c.mode), 0);
    EXPECT_EQ(Channel2(buf, static_cast<int>(c.profile.size())), c.expected) << "mode " << c.mode;
  }
}

TEST(LineLap, BoxVariant) {
  auto shortLine = Buffer({1, 2, 3, 4, 5, 6});
  EXPECT_EQ(lineLAP(shortLine.data(), 6, 3 | 1 << 4), -1);
  EXPECT_EQ(Channel2(shortLine, 6), std::vector<int>(6, 7777));
  // w = 2, medium: boxes of two; a step 100 -> 300 at sample 4.
  auto buf = Buffer({100, 100, 100, 100, 300, 300, 300, 300});
  ASSERT_EQ(lineLAP(buf.data(), 8, 2 | 1 << 4), 0);
  // out[3 + j] = 3 (S1 >> 1) - (S0 >> 1) - (S2 >> 1), clamped, for j = 0..2.
  EXPECT_EQ(Channel2(buf, 8), (std::vector<int>{100, 100, 100, 0, 200, 500, 300, 300}));
}

TEST(AutoCoefLapTest, SharpeningFallsWithDistanceFromThreshold) {
  // stride 2, channel 1 to channel 2, thresholds interleaved likewise.
  std::vector<unsigned short> buf = {500, 0, 500, 0, 500, 0, 900, 0, 500, 0, 100, 0, 100, 0};
  std::vector<unsigned short> trace(buf.size(), 500);
  AutoCoefLap(buf.data(), buf.data() + 1, trace.data(), 7, 2);
  EXPECT_EQ(buf[1], 500);
  EXPECT_EQ(buf[13], 100);
  EXPECT_EQ(buf[7], 900) << "400 above the threshold: k = 1 leaves the sample";
  // Sample 4 lies on the threshold between 900 and 100: k = 7, (1000 + 7 * 0) / 2.
  EXPECT_EQ(buf[9], 500);
  // Sample 2 (500, neighbours 500 and 900): l = 1400 + 7 * (1000 - 1400) < 0 -> 0.
  EXPECT_EQ(buf[5], 0);
}

TEST(LineSmooth, WidthFourOnFourSamples) {
  auto buf = Buffer({10, 20, 30, 41});
  EXPECT_EQ(lineSMOOTH2_ASIC(2, buf.data(), 4, 4), 0);
  EXPECT_EQ(Channel2(buf, 4), std::vector<int>(4, 25));
  EXPECT_EQ(lineSMOOTH2_ASIC(2, buf.data(), 3, 4), -1);
  EXPECT_EQ(lineSMOOTH2_ASIC(2, buf.data(), 3, 0), -1);
}

TEST(RunLengthThresh, CrossingLevelsAndFractions) {
  const std::vector<unsigned short> line = {900, 900, 100, 100};
  const std::vector<unsigned short> trace(4, 500);
  unsigned short runs[8], levels[8];
  RUNLEN_OUT out{};
  out.runs = runs;
  out.thresholds = levels;
  ASSERT_EQ(make_runlength32Thresh(&out, 4, line.data(), trace.data(), 0, 2, 1, 1), 0);
  EXPECT_EQ(out.count, 2);
  EXPECT_EQ(out.first_colour, 0);
  EXPECT_EQ(runs[0], 112);
  EXPECT_EQ(runs[1], 48);
  EXPECT_EQ(runs[2], 0xFFFF);
  EXPECT_EQ(runs[3], 0xFFFF);
  EXPECT_EQ(levels[0], 500);
  EXPECT_EQ(levels[1], 500);
}

TEST(RunLengthThresh, RunsAddUpToEverySample) {
  // Interleaved like the engine's buffers (both steps 2), start kinds 2, 3 and by the first sample.
  std::vector<unsigned short> line, trace;
  const int profile[] = {800, 200, 300, 700, 700, 100, 1000, 512, 511, 900};
  for (int v : profile) {
    line.push_back(static_cast<unsigned short>(v));
    line.push_back(0);
    trace.push_back(512);
    trace.push_back(0);
  }
  for (int kind : {0, 1, 2, 3}) {
    unsigned short runs[16], levels[16];
    RUNLEN_OUT out{};
    out.runs = runs;
    out.thresholds = levels;
    make_runlength32Thresh(&out, 10, line.data(), trace.data(), 0, kind, 2, 2);
    int sum = 0;
    for (int i = 0; i < out.count; ++i) sum += runs[i];
    EXPECT_EQ(sum, 320 + (kind == 0 ? 0 : 32)) << "kind " << kind;
    EXPECT_EQ(runs[out.count], 0xFFFF);
    EXPECT_EQ(out.first_colour, kind == 3 ? 1 : 0);
  }
  unsigned short runs[4], levels[4];
  RUNLEN_OUT flat{};
  flat.runs = runs;
  flat.thresholds = levels;
  const unsigned short bright[] = {900, 900, 900};
  const unsigned short t[] = {500};
  make_runlength32Thresh(&flat, 3, bright, t, 0, 2, 0, 1);
  EXPECT_EQ(flat.count, 1);
  EXPECT_EQ(runs[0], 32 * 3 + 32);
}

TEST(RunLength32, ClippedThresholdAndMinimumNewRun) {
  // Threshold trace -50 + offset clipped to 0; a sample of 0 is dark (at or below).
  const unsigned short line[] = {600, 0, 600};
  const unsigned short trace[] = {100};
  unsigned short runs[8];
  int count = 0, first = -1;
  make_runlength32(&count, runs, &first, 3, line, trace, -150, 0, 0, 1);
  EXPECT_EQ(first, 0);
  ASSERT_EQ(count, 3);
  // Falls from 600 to 0 across threshold 0: F = 32 * 600 / 600 = 32, reduced to 31; the new run
  // keeps 1/32 and rises again at F = 32 * 1 / 600 = 0.
  EXPECT_EQ(runs[0], 63);
  EXPECT_EQ(runs[1], 1);
  EXPECT_EQ(runs[2], 32);
  EXPECT_EQ(runs[3], 0xFFFF);
  EXPECT_EQ(runs[4], 0xFFFF);
}

}  // namespace

}  // namespace line_filters_test
