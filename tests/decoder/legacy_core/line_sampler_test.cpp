/*
 * Checks how grey samples are read from an image along a line, between pixels and through the
 * sharpening filters. The fixture points the shared engine state at a tiny image whose pixel
 * values spell out their own position, so 203 can only come from column 3, row 2. A test can then
 * compare a whole walk with a plain list of numbers. Line buffers are interleaved: even places
 * hold the raw samples, odd places the filtered ones. The engine's own image info is saved before
 * each test and restored after it.
 */
#include "legacy_core/line_sampler.h"
#include "../legacy/bound_engine.h"

#include <vector>

#include <gtest/gtest.h>

#include "legacy_core/engine_state.h"
#include "legacy/engine.h"

namespace line_sampler_test {

namespace {

using namespace legacy;

// A small work image whose sample encodes its position: x + 100 y (kept below 1024 by the size).
class SamplerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    saved_ = Engine().decode_image_info;
    Use(10, 8);
  }
  void TearDown() override { Engine().decode_image_info = saved_; }
  // The pointers are taken after assign, since assign may move the storage; pixels_ owns the
  // samples and must outlive their use by the engine. The work image and the original image share
  // the same samples, and a row skip of 0 fits rows laid out w apart.
  void Use(int w, int h) {
    pixels_.assign(static_cast<std::size_t>(w) * h, 0);
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) pixels_[y * w + x] = static_cast<std::uint16_t>(x + 100 * y);
    Engine().decode_image_info.image = Engine().decode_image_info.orig_image = pixels_.data();
    Engine().decode_image_info.width = Engine().decode_image_info.orig_width = w;
    Engine().decode_image_info.height = Engine().decode_image_info.orig_height = h;
    Engine().decode_image_info.row_skip = Engine().decode_image_info.orig_row_skip = 0;
  }
  std::vector<std::uint16_t> pixels_;
  DecodeImageInfo saved_{};
};

std::vector<int> Channel1(const unsigned short* buf, int n) {
  std::vector<int> out;
  for (int i = 0; i < n; ++i) out.push_back(buf[2 * i]);
  return out;
}

TEST_F(SamplerTest, FixedPointWalks) {
  struct Case {
    int x0, y0, x1, y1, answer;
    std::vector<int> samples;
  };
  // A walk takes one sample per step of the longer axis, both ends included, so (0,0)-(7,3) gives
  // 8 samples. Its row step is 3 * 65536 / 7, cut to 28086; seven steps make 196602, just below 3
  // * 65536 = 196608, so the end reads 207 and not 307.
  const Case cases[] = {
      // 3/7 truncated to 16.16 falls short: the last row is 2.
      {0, 0, 7, 3, 0, {0, 1, 2, 103, 104, 205, 206, 207}},
      {9, 0, 2, 0, 0, {9, 8, 7, 6, 5, 4, 3, 2}},
      {3, 6, 3, 2, 0, {603, 503, 403, 303, 203}},
      {0, 7, 3, 0, 0, {700, 600, 500, 401, 301, 202, 102, 2}},
      {3, 0, 0, 7, 0, {3, 102, 202, 301, 401, 500, 600, 700}},  // x = 3 - 3k/7 floored, not rounded
      {5, 5, 5, 5, -1, {}},
  };
  for (const Case& c : cases) {
    unsigned short buf[2 * kLineSamples] = {};
    // The count starts at 99 so that the refused single point, which expects 0 samples, proves
    // that the count is written on failure too.
    int count = 99;
    EXPECT_EQ(pic_line33_onlyG(&count, buf, c.x0, c.y0, c.x1, c.y1), c.answer);
    EXPECT_EQ(count, static_cast<int>(c.samples.size()));
    EXPECT_EQ(Channel1(buf, count), c.samples) << c.x0 << "," << c.y0 << " -> " << c.x1 << "," << c.y1;
    if (c.answer == 0) {
      EXPECT_EQ(calc_line_dot_count(0, c.x0, c.y0, c.x1, c.y1), count);
    }
  }
}

TEST_F(SamplerTest, PixelAccessIsBounded) {
  EXPECT_EQ(ImgGrayValue(3, 2), 203);
  EXPECT_EQ(ImgGrayValue(-1, 0), 1023);
  EXPECT_EQ(ImgGrayValue(1280, 0), 1023);
  EXPECT_EQ(ImgGrayValue(10, 0), 1023) << "inside 1280 x 1024 but right of the work image";
  EXPECT_EQ(ImgGrayValue(0, 8), 1023);
  // A line straight through the image's edge reads white beyond it, not past the samples.
  unsigned short buf[2 * 64] = {};
  int count = 0;
  EXPECT_EQ(pic_line33_onlyG(&count, buf, 8, 1, 12, 1), 0);
  EXPECT_EQ(Channel1(buf, count), (std::vector<int>{108, 109, 1023, 1023, 1023}));
  EXPECT_EQ(pic_line33_onlyG(&count, buf, 0, 0, 5000, 1), -1) << "longer than any line buffer";
}

TEST_F(SamplerTest, InnerFrameAndBilinear) {
  EXPECT_EQ(point_in_inner_frame(0, 0, 0), 1);
  EXPECT_EQ(point_in_inner_frame(9, 7, 0), 1);
  // The image is 10 wide, so 9 is the last column. The third argument is a margin: with 2, column
  // 1 is too close to the edge.
  EXPECT_EQ(point_in_inner_frame(10, 7, 0), 0);
  EXPECT_EQ(point_in_inner_frame(1, 3, 2), 0);
  // The first two arguments are offsets in quarters of a pixel to the right and down. (2, 2)
  // weighs four pixels equally: 1414 / 4 = 353. Columns 1 and 8 are too near the sides and give
  // the fixed value 128.
  EXPECT_EQ(get_gray_dot(0, 0, 3, 3, 0, 0), 303);
  EXPECT_EQ(get_gray_dot(2, 2, 3, 3, 0, 0), (303 + 304 + 403 + 404) / 4);
  EXPECT_EQ(get_gray_dot(1, 0, 3, 3, 0, 0), (3 * 303 + 304) / 4);
  EXPECT_EQ(get_gray_dot(0, 0, 1, 3, 0, 0), 128);
  EXPECT_EQ(get_gray_dot(0, 0, 8, 3, 0, 0), 128);
}

TEST_F(SamplerTest, UnifiedSamplingAndFilters) {
  unsigned short buf[2 * kLineSamples];
  int count = 77, major = 5;
  FILTER_INFO none{0, 0, 0, nullptr}, strong{1, 1, 0, nullptr}, medium{1, 0, 0, nullptr};
  // An end outside the image is refused here and the count stays at 77, whereas pic_line33_onlyG
  // reads white beyond the edge and sets the count to 0 when it refuses.
  EXPECT_EQ(pic_line_unified2(&none, &none, 0, &major, &count, buf, 0, 0, 10, 0), -1) << "end outside";
  EXPECT_EQ(count, 77);
  ASSERT_EQ(pic_line_unified2(&none, &none, 0, &major, &count, buf, 0, 1, 3, 1), 0);
  EXPECT_EQ(major, 0);
  EXPECT_EQ(count, 4);
  EXPECT_EQ(buf[3], 101);
  ASSERT_EQ(pic_line_unified2(&none, &strong, 0, &major, &count, buf, 0, 0, 0, 2), 0);
  // Column 0: 0, 100, 200 -> the middle 5*100 - 2*0 - 2*200 = 100.
  EXPECT_EQ(buf[1], 0);
  EXPECT_EQ(buf[3], 100);
  EXPECT_EQ(buf[5], 200);
  ASSERT_EQ(pic_line_unified2(&none, &medium, 0, &major, &count, buf, 0, 0, 0, 2), 0);
  // The medium weights are 3, -1, -1: 3 * 100 - 0 - 200 = 100.
  EXPECT_EQ(buf[3], 300 - 200);
  EXPECT_EQ(pic_line_unified2(&none, &none, 0, &major, &count, buf, 4, 4, 4, 4), -1);
  EXPECT_EQ(cnv_filter_mode(0), 2);
  EXPECT_EQ(cnv_filter_mode(1), 3);
  EXPECT_EQ(cnv_filter_mode(5), 1);
  // Starting from 9 shows that both mode and submode are overwritten: 2 becomes the same pair as
  // the medium filter above, and 0 sets mode to 0 with submode 1.
  FILTER_INFO f{9, 9, 9, nullptr};
  conv_lapmode(&f, 2);
  EXPECT_EQ(f.mode, 1u);
  EXPECT_EQ(f.submode, 0u);
  conv_lapmode(&f, 0);
  EXPECT_EQ(f.mode, 0u);
  EXPECT_EQ(f.submode, 1u);
  unsigned short gray[4];
  extract_gray_data(2, gray, buf, 3);
  EXPECT_EQ(gray[1], 100);
}

TEST_F(SamplerTest, PatchSharpening) {
  // A flat patch must stay flat, so the centre weight is one more than the number of neighbours: 5
  // * 300 - 4 * 300 in the middle, 4 * 300 - 3 * 300 on an edge.
  const unsigned short flat[9] = {300, 300, 300, 300, 300, 300, 300, 300, 300};
  unsigned short out[9] = {};
  picdot_laplacian(out, flat, 3, 3, 3);
  for (unsigned short v : out) EXPECT_EQ(v, 300);
  const unsigned short spot[9] = {0, 0, 0, 0, 100, 0, 0, 0, 0};
  picdot_laplacian(out, spot, 3, 3, 3);
  EXPECT_EQ(out[4], 500);
  EXPECT_EQ(out[1], 0);  // 4*0 - 3 neighbours (one of them 100) clamps to 0
  EXPECT_EQ(out[0], 0);
}

}  // namespace

}  // namespace line_sampler_test
