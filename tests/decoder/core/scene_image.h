// Views of test-kit frames as decoder images, and small picked-line helpers for the tests.
#pragma once

#include <cmath>

#include "core/pixel_walk.h"
#include "core/value_types.h"
#include "support/scene.h"

namespace coretest {

inline DEC2DZarn::GrayImage View(testkit::Frame& frame) {
  return DEC2DZarn::GrayImage{static_cast<unsigned>(frame.width), static_cast<unsigned>(frame.height),
                              static_cast<unsigned>(frame.width), frame.pixels.data(), nullptr};
}

inline DEC2DZarn::Point Pixel(const testkit::Point& p) {
  return DEC2DZarn::Point{static_cast<int>(std::floor(p.x)), static_cast<int>(std::floor(p.y))};
}

// Fixed point with f fraction bits, for a frame coordinate (pixel centres at +0.5).
inline DEC2DZarn::Point Fixed(const testkit::Point& p, int f) {
  const double scale = static_cast<double>(1 << f);
  return DEC2DZarn::Point{static_cast<int>(std::lround((p.x - 0.5) * scale)),
                          static_cast<int>(std::lround((p.y - 0.5) * scale))};
}

}  // namespace coretest
