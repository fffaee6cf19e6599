// A small grey frame for the OCR measurement tests: flat ground, filled boxes, a box blur.
#pragma once

#include <cstdint>
#include <vector>

#include "core/value_types.h"

namespace ocrtest {

struct Frame {
  std::vector<std::uint16_t> pixels;
  DEC2DZarn::GrayImage image;

  Frame(unsigned width, unsigned height, std::uint16_t ground) : pixels(width * height, ground) {
    image = DEC2DZarn::GrayImage{width, height, width, pixels.data(), nullptr};
  }
  Frame(const Frame&) = delete;
  Frame& operator=(const Frame&) = delete;

  std::uint16_t& At(int x, int y) { return pixels[static_cast<unsigned>(y) * image.stride + static_cast<unsigned>(x)]; }
  // Pixels x0..x1, y0..y1 inclusive.
  void Fill(int x0, int y0, int x1, int y1, std::uint16_t v) {
    for (int y = y0; y <= y1; ++y)
      for (int x = x0; x <= x1; ++x) At(x, y) = v;
  }
  // 3 x 3 box blur, n times, borders kept.
  void Blur(int n) {
    std::vector<std::uint16_t> copy;
    for (int k = 0; k < n; ++k) {
      copy = pixels;
      for (unsigned y = 1; y + 1 < image.height; ++y)
        for (unsigned x = 1; x + 1 < image.width; ++x) {
          unsigned s = 0;
          for (int dy = -1; dy <= 1; ++dy)
            for (int dx = -1; dx <= 1; ++dx) s += copy[(y + dy) * image.stride + x + dx];
          pixels[y * image.stride + x] = static_cast<std::uint16_t>(s / 9);
        }
    }
  }
};

}  // namespace ocrtest
