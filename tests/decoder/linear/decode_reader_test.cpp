// The host decoding tool's frame loading: area-average reduction of larger images.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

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

}  // namespace
