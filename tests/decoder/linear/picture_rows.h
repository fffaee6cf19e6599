// Rows of real pictures as scan lines for the window and character tests: a row cut into runs at its
// middle level, each run's level its extreme sample (10-bit), positions in sixteenths of a pixel.
#pragma once

#include <algorithm>
#include <climits>
#include <vector>

#include "core/scan_subroutine.h"
#include "imagefile/image_io.h"

namespace linetest {

inline std::vector<DEC2DZarn::ScanElement> PictureRowRuns(const imagefile::Frame& image, int y) {
  int lo = INT_MAX, hi = INT_MIN;
  for (int x = 0; x < image.width; ++x) lo = std::min<int>(lo, image.At(x, y)), hi = std::max<int>(hi, image.At(x, y));
  const int middle = (lo + hi) / 2;
  std::vector<DEC2DZarn::ScanElement> line;
  for (int x = 0; x < image.width;) {
    const bool bright = image.At(x, y) > middle;
    int level = image.At(x, y) * 4, end = x;
    for (; end < image.width && (image.At(end, y) > middle) == bright; ++end) {
      level = bright ? std::max<int>(level, image.At(end, y) * 4) : std::min<int>(level, image.At(end, y) * 4);
    }
    line.push_back(DEC2DZarn::ScanElement{bright, level, x * 16, end * 16, end - x});
    x = end;
  }
  return line;
}

}  // namespace linetest
