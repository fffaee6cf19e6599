// Han Xin segment run coding and the finder sequence test on drawn stripes.
#include <vector>

#include <gtest/gtest.h>

#include "hanxin/china.h"
#include "legacy_core/decode_driver.h"
#include "legacy_core/engine_state.h"
#include "../legacy/bound_engine.h"
#include "legacy/engine.h"

namespace china_runlength_test {

namespace {

using namespace legacy;

// Paints synthetic light and dark stripes into a frame, points the shared engine state at it, and
// checks how a scan line is cut into runs and matched as a finder sequence. Draw has to come
// before a measurement, because the engine reads the pixels through the pointers set there. One
// test calls the run coder with its own record, the other goes through Verify, which fills the
// engine's record and leaves it set for later calls.
class ChinaRunlengthTest : public ::testing::Test {
 protected:
  void SetUp() override { InitDecodeMainEx(); }
  // The engine only borrows pixels_, whose storage ends with the fixture.
  void TearDown() override { Engine().decode_image_info.image = nullptr; }
  // Vertical stripes: widths in pixels, light first, on a 240 x 24 frame.
  void Draw(std::initializer_list<int> widths) {
    pixels_.assign(240 * 24, 820);
    int x = 0;
    bool dark = false;
    for (int w : widths) {
      // Stripes are clipped at the frame edge: widths 50, 10, 10, 10, 10, 30, 130 add up to 250,
      // so the last one is drawn 120 pixels wide.
      for (int i = 0; i < w && x < 240; ++i, ++x) {
        for (int y = 0; y < 24; ++y) pixels_[static_cast<std::size_t>(y * 240 + x)] = dark ? 120 : 820;
      }
      dark = !dark;
    }
    Engine().decode_image_info.image = Engine().decode_image_info.orig_image = pixels_.data();
    Engine().decode_image_info.width = Engine().decode_image_info.orig_width = 240;
    Engine().decode_image_info.height = Engine().decode_image_info.orig_height = 24;
    reset_multi01();
  }
  int Verify(int markX, int strict, int runs[5], POINT_st out[3]) {
    CHINA_RUNLENGTH_st& line = Engine().CHINA_runlength_info_2ND;
    line.runs = Engine().CHINA_runlength_int;
    line.capacity = kChinaRunlengthInt;
    line.line_mode = 1;
    // A quarter of a 10 pixel module in 1/32 pixel: 10 * 32 / 4 = 80.
    line.quarter_module = 10 * 8;
    line.feature_size = 35;
    line.min_contrast = 120;
    Engine().CHINA_verify_strict = strict;
    POINT_st start{10, 12}, end{220, 12}, mark{markX, 12};
    return verify_china_finder_sequence(&start, &end, &mark, &line, out, runs);
  }
  std::vector<std::uint16_t> pixels_;
};

TEST_F(ChinaRunlengthTest, SegmentRuns) {
  Draw({50, 10, 10, 10, 10, 30, 130});
  CHINA_RUNLENGTH_st line{};
  line.start = POINT_st{10, 12};
  line.end = POINT_st{220, 12};
  line.line_mode = 1;
  line.quarter_module = 80;
  line.feature_size = 35;
  line.min_contrast = 120;
  int runs[64];
  line.runs = runs;
  line.capacity = 64;
  ASSERT_EQ(china_make_runlength(&line), 0);
  // Between x = 10 and x = 220 the line crosses edges at 50, 60, 70, 80, 90 and 120, which makes
  // seven runs.
  ASSERT_EQ(line.run_count, 7);
  // Light first, then the dark and light runs in 1/32 pixel.
  const int expected[6] = {40 * 32, 320, 320, 320, 320, 960};
  for (int i = 1; i < 6; ++i) EXPECT_NEAR(runs[i], expected[i], 40) << i;
  // The first run is expected one pixel (32 units) short of its drawn 40, so it is checked apart
  // from the loop.
  EXPECT_NEAR(runs[0], expected[0] - 32, 40);
  EXPECT_GT(line.contrast, 500);
  // Too small a run array refuses the line.
  line.capacity = 4;
  EXPECT_EQ(china_make_runlength(&line), -1);
}

TEST_F(ChinaRunlengthTest, SequenceStrictAndLenient) {
  int runs[5];
  POINT_st out[3];
  Draw({50, 10, 10, 10, 10, 30, 130});
  ASSERT_EQ(Verify(105, 1, runs, out), 0);
  // The sequence spans the dark stripe starting at 50 to the end of the wide one at 120; the mark
  // at 105 is the middle of that last stripe, 90 to 120.
  EXPECT_NEAR(out[0].x, 50, 1);
  EXPECT_NEAR(out[2].x, 120, 1);
  EXPECT_NEAR(out[1].x, 105, 1);
  EXPECT_NEAR(runs[4], 960, 40);
  EXPECT_EQ(Verify(105, 0, runs, out), 0);
  // 1:1:1:2:2 only leniently.
  Draw({50, 10, 10, 10, 20, 20, 130});
  EXPECT_EQ(Verify(110, 1, runs, out), -1);
  EXPECT_EQ(Verify(110, 0, runs, out), 0);
  // A mark before the fifth run has no sequence.
  Draw({50, 10, 10, 10, 10, 30, 130});
  // x = 62 falls in the light stripe from 60 to 70, the second run of the sequence.
  EXPECT_EQ(Verify(62, 1, runs, out), -1);
  // A line leaving the image.
  Engine().CHINA_verify_strict = 1;
  POINT_st start{-5, 12}, end{220, 12}, mark{105, 12};
  // Reuses the record filled by the last Verify call, so only the start point at x = -5 differs in
  // kind.
  EXPECT_EQ(verify_china_finder_sequence(&start, &end, &mark, &Engine().CHINA_runlength_info_2ND, out, runs), -1);
}

}  // namespace

}  // namespace china_runlength_test
