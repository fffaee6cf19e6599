// What the PDF417 and MicroPDF417 line readers share: a sampled line's geometry.
#pragma once

#include <cstdint>

namespace DEC2DZarn {
namespace pdf_line {

inline std::int32_t Abs(std::int32_t v) { return v < 0 ? -v : v; }

// A sampled line: origin and step in 1/65536 pixel, the first sample taken, the samples, and whether
// it is read backwards.
struct LineGeometry {
  bool reversed;
  std::int64_t x, y;
  std::int32_t dx, dy;
  unsigned first, n;

  // The frame point (1/256 pixel) of line position s (1/256 sample, in reading order).
  void Point(std::int32_t s, std::int32_t& px, std::int32_t& py) const {
    const std::int64_t at = reversed ? static_cast<std::int64_t>(n - 1) * 256 - s : s;
    px = static_cast<std::int32_t>((x + static_cast<std::int64_t>(first) * dx + at * dx / 256) >> 8);
    py = static_cast<std::int32_t>((y + static_cast<std::int64_t>(first) * dy + at * dy / 256) >> 8);
  }
};

}  // namespace pdf_line
}  // namespace DEC2DZarn
