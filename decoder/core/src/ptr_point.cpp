/*
 * Computes a luminance from a pixel and its four neighbours through raw offsets, with no bounds
 * test, so the point must lie at least one pixel, or d pixels, inside the border.
 */
#include "core/value_types.h"

namespace DEC2DZarn {

unsigned PtrPoint::GetBlackBoldLuminance(const GrayImage& image) const {
  const std::int32_t s = static_cast<std::int32_t>(image.stride);
  unsigned m = pixel[0];
  const std::int32_t offsets[4] = {1, -1, s, -s};
  for (std::int32_t o : offsets) {
    if (pixel[o] < m) m = pixel[o];
  }
  return (pixel[0] + m) >> 1;
}

unsigned PtrPoint::GetNoiseReductionLuminance(const GrayImage& image, unsigned d) const {
  const std::int32_t s = static_cast<std::int32_t>(image.stride) * static_cast<std::int32_t>(d);
  const std::int32_t k = static_cast<std::int32_t>(d);
  const unsigned c = pixel[0];
  const unsigned n[4] = {pixel[-s], pixel[-k], pixel[k], pixel[s]};
  bool below = true, above = true;
  for (unsigned v : n) {
    below = below && c < v;
    above = above && c > v;
  }
  // Only a strict extreme is replaced: 90 among four 50s becomes 50, while a tie keeps c.
  return (below || above) ? (n[0] + n[1] + n[2] + n[3]) >> 2 : c;
}

}  // namespace DEC2DZarn
