// The grey frame the decoder tests and the stand-in camera work on: what the camera delivers,
// 10-bit samples (0..1023) in 16-bit storage, row-major with stride == width. Pixel (x, y) covers the square
// [x, x+1) x [y, y+1) of frame coordinates, so its centre is at (x + 0.5, y + 0.5).
#pragma once

#include <cstdint>
#include <vector>

namespace imagefile {

constexpr int kFrameWidth = 640;
constexpr int kFrameHeight = 480;
constexpr int kMaxSample = 1023;

struct Frame {
  int width = kFrameWidth;
  int height = kFrameHeight;
  std::vector<std::uint16_t> pixels =
      std::vector<std::uint16_t>(static_cast<std::size_t>(kFrameWidth) * kFrameHeight);

  std::uint16_t At(int x, int y) const { return pixels[static_cast<std::size_t>(y) * width + x]; }
};

}  // namespace imagefile
