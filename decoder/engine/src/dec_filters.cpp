#include "engine/dec_filters.h"

#include <cstdint>

namespace DEC2DZarn {
namespace {

enum class Kind { kMinimum, kMaximum, kMean };

// Reduces `count` samples starting at p, `step` samples apart.
inline std::uint16_t Reduce(Kind kind, const std::uint16_t* p, int step, unsigned count) {
  if (kind == Kind::kMean) {
    unsigned sum = 0;
    for (unsigned i = 0; i < count; ++i, p += step) sum += *p;
    return static_cast<std::uint16_t>(sum / count);
  }
  std::uint16_t best = *p;
  for (unsigned i = 1; i < count; ++i) {
    p += step;
    if (kind == Kind::kMinimum ? *p < best : *p > best) best = *p;
  }
  return best;
}

// Each pass walks away from the samples its windows still need, so every output is computed from
// the values before that pass without any buffer.
void Filter(Kind kind, GrayImage& image, int left, int top, int right, int bottom, unsigned dx, unsigned dy,
            bool reverse) {
  if (image.pixels == nullptr || image.width == 0 || image.height == 0) return;
  if (left < 0) left = 0;
  if (top < 0) top = 0;
  if (right > static_cast<int>(image.width) - 1) right = static_cast<int>(image.width) - 1;
  if (bottom > static_cast<int>(image.height) - 1) bottom = static_cast<int>(image.height) - 1;
  if (left > right || top > bottom) return;
  const int stride = static_cast<int>(image.stride);
  const int wx = static_cast<int>(dx);
  const int wy = static_cast<int>(dy);
  if (dx > 1 && right - left >= wx) {
    for (int y = top; y <= bottom; ++y) {
      std::uint16_t* row = image.pixels + y * stride;
      if (!reverse) {
        for (int x = left; x <= right - wx; ++x) row[x] = Reduce(kind, row + x, 1, dx);
      } else {
        for (int x = right; x >= left + wx; --x) row[x] = Reduce(kind, row + x - wx + 1, 1, dx);
      }
    }
  }
  if (dy > 1 && bottom - top >= wy) {
    if (!reverse) {
      for (int y = top; y <= bottom - wy; ++y) {
        std::uint16_t* row = image.pixels + y * stride;
        for (int x = left; x <= right; ++x) row[x] = Reduce(kind, row + x, stride, dy);
      }
    } else {
      for (int y = bottom; y >= top + wy; --y) {
        std::uint16_t* row = image.pixels + y * stride;
        for (int x = right; x >= left; --x) row[x] = Reduce(kind, row + x - (wy - 1) * stride, stride, dy);
      }
    }
  }
}

void Whole(Kind kind, GrayImage& image, unsigned dx, unsigned dy) {
  Filter(kind, image, 0, 0, static_cast<int>(image.width) - 1, static_cast<int>(image.height) - 1, dx, dy, false);
}

}  // namespace

void DecFilters::BlackBold(GrayImage& image, unsigned dx, unsigned dy) { Whole(Kind::kMinimum, image, dx, dy); }
void DecFilters::WhiteBold(GrayImage& image, unsigned dx, unsigned dy) { Whole(Kind::kMaximum, image, dx, dy); }
void DecFilters::Average(GrayImage& image, unsigned dx, unsigned dy) { Whole(Kind::kMean, image, dx, dy); }

void DecFilters::BlackBoldCenter(GrayImage& image, int left, int top, int right, int bottom, unsigned dx,
                                 unsigned dy, bool reverse) {
  Filter(Kind::kMinimum, image, left, top, right, bottom, dx, dy, reverse);
}
void DecFilters::WhiteBoldCenter(GrayImage& image, int left, int top, int right, int bottom, unsigned dx,
                                 unsigned dy, bool reverse) {
  Filter(Kind::kMaximum, image, left, top, right, bottom, dx, dy, reverse);
}
void DecFilters::AverageCenter(GrayImage& image, int left, int top, int right, int bottom, unsigned dx,
                               unsigned dy) {
  Filter(Kind::kMean, image, left, top, right, bottom, dx, dy, false);
}

}  // namespace DEC2DZarn
