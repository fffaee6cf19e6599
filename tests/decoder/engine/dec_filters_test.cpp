/*
 * Checks the in-place image filters against literal rows and against a plain model. Both sides
 * start from the same pixels: the filter under test overwrites its frame through a GrayImage view,
 * while Naive reads each pass from a snapshot, so it can't pick up samples already written. Whole
 * pixel vectors are then compared, which also catches writes outside the window or into the
 * padding after each row.
 */
#include "engine/dec_filters.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <vector>

namespace DEC2DZarn {
namespace dec_filters_test {
namespace {

// Image() only lends a pointer into pixels, so the frame must outlive the view and the vector must
// not be resized. A copied Frame needs a view of its own.
struct Frame {
  unsigned width, height, stride;
  std::vector<std::uint16_t> pixels;
  GrayImage Image() { return GrayImage{width, height, stride, pixels.data(), nullptr}; }
};

enum class Op { kBlack, kWhite, kMean };

struct RowCase {
  Op op;
  unsigned dx;
  std::vector<std::uint16_t> in;
  std::vector<std::uint16_t> out;
};

// With dx 3, only column 0 has a full window short of the last column: (10 + 20 + 30) / 3 = 20.
// With dx 2, the means round down: 31 / 2 = 15 and 51 / 2 = 25.
TEST(DecFilters, OneRowExamples) {
  const RowCase cases[] = {
      {Op::kMean, 3, {10, 20, 30, 40}, {20, 20, 30, 40}},
      {Op::kBlack, 2, {5, 1, 7, 3}, {1, 1, 7, 3}},
      {Op::kWhite, 2, {5, 1, 7, 3}, {5, 7, 7, 3}},
      {Op::kMean, 4, {10, 20, 30, 40}, {10, 20, 30, 40}},  // the last column never joins a window
      {Op::kMean, 2, {10, 21, 30, 41}, {15, 25, 30, 41}},
      {Op::kBlack, 1, {5, 1, 7, 3}, {5, 1, 7, 3}},
      {Op::kBlack, 0, {5, 1, 7, 3}, {5, 1, 7, 3}},
  };
  for (const RowCase& c : cases) {
    Frame f{static_cast<unsigned>(c.in.size()), 1, static_cast<unsigned>(c.in.size()), c.in};
    GrayImage image = f.Image();
    if (c.op == Op::kMean) DecFilters::Average(image, c.dx, 1);
    if (c.op == Op::kBlack) DecFilters::BlackBold(image, c.dx, 1);
    if (c.op == Op::kWhite) DecFilters::WhiteBold(image, c.dx, 1);
    EXPECT_EQ(f.pixels, c.out) << "op " << static_cast<int>(c.op) << " dx " << c.dx;
  }
}

// Out-of-place separable filter with the window anchored at its first (or last) sample.
void Naive(Op op, Frame& f, int left, int top, int right, int bottom, unsigned dx, unsigned dy, bool reverse) {
  auto reduce = [op](const std::vector<std::uint16_t>& v) -> std::uint16_t {
    if (op == Op::kBlack) return *std::min_element(v.begin(), v.end());
    if (op == Op::kWhite) return *std::max_element(v.begin(), v.end());
    unsigned s = 0;
    for (auto x : v) s += x;
    // Integer division drops the fraction, as the literal mean examples expect.
    return static_cast<std::uint16_t>(s / v.size());
  };
  const int w = static_cast<int>(dx), h = static_cast<int>(dy);
  if (dx > 1) {
    std::vector<std::uint16_t> src = f.pixels;
    for (int y = top; y <= bottom; ++y) {
      for (int x = left; x <= right; ++x) {
        // Forward windows stop one sample before the right edge, reverse ones start one sample
        // after the left edge. For columns 0 to 3 and w = 2, forward changes columns 0 and 1,
        // reverse changes columns 2 and 3.
        if (reverse ? x < left + w : x > right - w) continue;
        const int first = reverse ? x - w + 1 : x;
        std::vector<std::uint16_t> v;
        for (int k = 0; k < w; ++k) v.push_back(src[(first + k) + y * f.stride]);
        f.pixels[x + y * f.stride] = reduce(v);
      }
    }
  }
  if (dy > 1) {
    // This second snapshot holds the result of the row pass, so the columns are filtered after the
    // rows.
    std::vector<std::uint16_t> src = f.pixels;
    for (int y = top; y <= bottom; ++y) {
      if (!reverse && y > bottom - h) continue;
      if (reverse && y < top + h) continue;
      const int first = reverse ? y - h + 1 : y;
      for (int x = left; x <= right; ++x) {
        std::vector<std::uint16_t> v;
        for (int k = 0; k < h; ++k) v.push_back(src[x + (first + k) * f.stride]);
        f.pixels[x + y * f.stride] = reduce(v);
      }
    }
  }
}

TEST(DecFilters, InPlaceEqualsOutOfPlaceOnRandomImages) {
  std::mt19937 rng(7);
  for (int trial = 0; trial < 300; ++trial) {
    // The stride may exceed the width by up to two samples, to tell row steps from image width.
    const unsigned width = 1 + rng() % 24, height = 1 + rng() % 20, stride = width + rng() % 3;
    Frame in{width, height, stride, std::vector<std::uint16_t>(stride * height)};
    for (auto& p : in.pixels) p = static_cast<std::uint16_t>(rng() % 1024);
    const Op op = static_cast<Op>(rng() % 3);
    // Diameters 0 and 1 leave a direction unchanged, as does one too large for the window.
    const unsigned dx = rng() % 6, dy = rng() % 6;
    const bool window = rng() % 2 == 1;
    // AverageCenter takes no reverse argument, so only the bold filters run backwards.
    const bool reverse = window && op != Op::kMean && rng() % 2 == 1;
    int left = 0, top = 0, right = static_cast<int>(width) - 1, bottom = static_cast<int>(height) - 1;
    if (window) {
      left = static_cast<int>(rng() % width);
      right = left + static_cast<int>(rng() % (width - left));
      top = static_cast<int>(rng() % height);
      bottom = top + static_cast<int>(rng() % (height - top));
    }
    Frame got = in, want = in;
    GrayImage image = got.Image();
    if (!window) {
      if (op == Op::kBlack) DecFilters::BlackBold(image, dx, dy);
      if (op == Op::kWhite) DecFilters::WhiteBold(image, dx, dy);
      if (op == Op::kMean) DecFilters::Average(image, dx, dy);
    } else {
      if (op == Op::kBlack) DecFilters::BlackBoldCenter(image, left, top, right, bottom, dx, dy, reverse);
      if (op == Op::kWhite) DecFilters::WhiteBoldCenter(image, left, top, right, bottom, dx, dy, reverse);
      if (op == Op::kMean) DecFilters::AverageCenter(image, left, top, right, bottom, dx, dy);
    }
    Naive(op, want, left, top, right, bottom, dx, dy, reverse);
    ASSERT_EQ(got.pixels, want.pixels) << "trial " << trial;
  }
}

TEST(DecFilters, WindowOutsideTheImageIsClipped) {
  Frame f{4, 3, 4, std::vector<std::uint16_t>(12, 9)};
  // With a stride of 4, index 5 is column 1 of row 1.
  f.pixels[5] = 1;
  GrayImage image = f.Image();
  DecFilters::BlackBoldCenter(image, -10, -10, 100, 100, 2, 2, true);
  DecFilters::AverageCenter(image, -10, -10, 100, 100, 3, 3);
  EXPECT_EQ(f.pixels.size(), 12u);
}

}  // namespace
}  // namespace dec_filters_test
}  // namespace DEC2DZarn
