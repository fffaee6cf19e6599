// A synthetic grey image of one level that the tests paint on.
#pragma once

#include <cstdint>
#include <vector>

#include "core/value_types.h"

namespace coretest {

struct Canvas {
  Canvas(unsigned w, unsigned h, int level) : pixels(w * h, static_cast<std::uint16_t>(level)) {
    image = DEC2DZarn::GrayImage{w, h, w, pixels.data(), nullptr};
  }
  void Fill(int left, int top, int right, int bottom, int level) {
    for (int y = top; y <= bottom; ++y) {
      for (int x = left; x <= right; ++x) *image.At(x, y) = static_cast<std::uint16_t>(level);
    }
  }
  // Paints the pixels whose centre lies left of the line from p to q (y downward).
  void PaintLeftOf(double px, double py, double qx, double qy, int level) {
    for (unsigned y = 0; y < image.height; ++y) {
      for (unsigned x = 0; x < image.width; ++x) {
        if ((qx - px) * (y - py) - (qy - py) * (x - px) < 0) *image.At(x, y) = static_cast<std::uint16_t>(level);
      }
    }
  }

  std::vector<std::uint16_t> pixels;
  DEC2DZarn::GrayImage image;
};

}  // namespace coretest
