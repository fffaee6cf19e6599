// Image sampling shared by the QR sources.
#pragma once

#include "core/pixel_walk.h"
#include "core/value_types.h"

namespace DEC2DZarn {

// Bilinear luminance (1/256 pixel) at a point held inside the image less a two-pixel border, so
// that no sample reads outside the frame.
inline unsigned QRLuminance(const GrayImage& image, Point p) {
  const std::int32_t maxX = (static_cast<std::int32_t>(image.width) - 3) * 256;
  const std::int32_t maxY = (static_cast<std::int32_t>(image.height) - 3) * 256;
  if (maxX < 256 || maxY < 256) return 0;
  p.x = p.x < 256 ? 256 : (p.x > maxX ? maxX : p.x);
  p.y = p.y < 256 ? 256 : (p.y > maxY ? maxY : p.y);
  return GeometryEx::GetLuminance(image, p, 8);
}

}  // namespace DEC2DZarn
