// The host decoding tool's frame loading: area-average reduction of larger images, centring of
// smaller ones on their border colour.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "support/image_io.h"
#include "tools/decode_reader.h"

namespace {

using readerd_decode::ScaleDown;

TEST(ScaleDown, WeighsEverySourcePixelByItsOverlap) {
  struct Case {
    const char* name;
    std::vector<std::uint16_t> in;
    int w, h, sw, sh;
    std::vector<std::uint16_t> out;
  };
  const Case cases[] = {
      {"halves average 2 x 2 blocks", {0, 100, 200, 300, 400, 500, 600, 700}, 4, 2, 2, 1, {250, 450}},
      {"three into two splits the middle pixel", {0, 300, 600}, 3, 1, 2, 1, {100, 500}},
      {"an edge inside an output pixel becomes grey", {0, 0, 0, 0, 0, 0, 1000, 1000, 1000, 1000}, 10, 1, 4, 1,
       {0, 0, 600, 1000}},
      {"columns reduce as rows do", {0, 0, 0, 0, 0, 0, 1000, 1000, 1000, 1000}, 1, 10, 1, 4, {0, 0, 600, 1000}},
      {"same size is a copy", {7, 8, 9, 10}, 2, 2, 2, 2, {7, 8, 9, 10}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ScaleDown(c.in, c.w, c.h, c.sw, c.sh), c.out) << c.name;
  }
}

// Bars of 6 source pixels reduced by 1061/640: every output pixel covers the same source span, so
// the dark area of a row and the width of each bar keep their ratio (within one grey pixel).
TEST(ScaleDown, KeepsBarWidthsAtAFractionalRatio) {
  const int w = 1061, sw = 640;
  std::vector<std::uint16_t> row(w, 1023);
  const int starts[] = {30, 96, 210, 402, 700, 1000};
  const int widths[] = {6, 12, 18, 24, 6, 30};
  for (int b = 0; b < 6; ++b) {
    for (int x = starts[b]; x < starts[b] + widths[b]; ++x) row[x] = 0;
  }
  const std::vector<std::uint16_t> out = ScaleDown(row, w, 1, sw, 1);
  for (int b = 0; b < 6; ++b) {
    // Dark area over the bar's output span, in 1/1023 pixel.
    const int from = starts[b] * sw / w - 1, to = (starts[b] + widths[b]) * sw / w + 2;
    int dark = 0;
    for (int x = from; x < to; ++x) dark += 1023 - out[x];
    EXPECT_NEAR(dark / 1023.0, widths[b] * static_cast<double>(sw) / w, 0.01) << "bar " << b;
  }
}

// A small picture whose bars reach its top and bottom edges: the frame around it takes the colour
// that the border mostly has, not a grey mixed from bars and ground, which would draw a false edge
// of some hundred levels all around the picture.
TEST(LoadFrame, CentresOnTheColourTheBorderMostlyHas) {
  struct Case {
    const char* name;
    int barEvery;  // a dark column every n columns, reaching both edges
    std::uint16_t fill;
  };
  const Case cases[] = {
      {"light ground, bars through the border", 4, 1020},
      {"no bars", 0, 1020},
      {"dark ground, light gaps", 0, 0},
  };
  for (const Case& c : cases) {
    testkit::Frame picture;
    picture.width = 120;
    picture.height = 60;
    picture.pixels.assign(120 * 60, c.fill);
    for (int x = 0; c.barEvery != 0 && x < 120; x += c.barEvery) {
      for (int y = 0; y < 60; ++y) picture.pixels[static_cast<std::size_t>(y) * 120 + x] = 0;
    }
    if (c.fill == 0) picture.pixels[0] = 1020;
    const std::string path = ::testing::TempDir() + "border_colour.pgm";
    ASSERT_TRUE(testkit::WritePgm(picture, path)) << c.name;
    std::vector<std::uint16_t> frame;
    ASSERT_TRUE(readerd_decode::LoadFrame(path, frame)) << c.name;
    std::remove(path.c_str());
    ASSERT_EQ(frame.size(), static_cast<std::size_t>(readerd_decode::kWidth) * readerd_decode::kHeight);
    EXPECT_EQ(frame.front(), c.fill) << c.name;
    EXPECT_EQ(frame.back(), c.fill) << c.name;
    // The picture itself is copied unchanged into the middle.
    const int ox = (readerd_decode::kWidth - 120) / 2, oy = (readerd_decode::kHeight - 60) / 2;
    EXPECT_EQ(frame[static_cast<std::size_t>(oy) * readerd_decode::kWidth + ox + 1], c.fill) << c.name;
    if (c.barEvery != 0) {
      EXPECT_EQ(frame[static_cast<std::size_t>(oy) * readerd_decode::kWidth + ox], 0) << c.name;
    }
  }
}

}  // namespace
