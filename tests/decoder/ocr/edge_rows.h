// A rendered character's rows as the OCR tests trace them: the frame as the decoder's image and a
// tracer placed on the character's first edge.
#pragma once

#include <algorithm>

#include "core/edge_tracer.h"
#include "support/text.h"

namespace DEC2DZarn {
namespace linetest {

inline GrayImage ImageOf(testkit::Frame& f) {
  return GrayImage{static_cast<unsigned>(f.width), static_cast<unsigned>(f.height), static_cast<unsigned>(f.width),
                   f.pixels.data(), nullptr};
}

// Places a tracer on the first edge met from x0 towards x1 on the rows nearest `middle` (alternately
// below and above) that span enough contrast, until `found` takes one.
template <typename Found>
bool OnRowsNearMiddle(testkit::Frame& frame, int middle, int x0, int x1, bool light, Found found) {
  GrayImage image = ImageOf(frame);
  for (int k = 0; k < 12; ++k) {
    const int y = middle + ((k & 1) ? -(k + 1) / 2 : k / 2);
    int lo = 1023, hi = 0;
    for (int x = x0; x <= x1; ++x) {
      lo = std::min<int>(lo, frame.At(x, y));
      hi = std::max<int>(hi, frame.At(x, y));
    }
    const int level = (lo + hi) / 2;
    int x = x0;
    while (x <= x1 && (light ? frame.At(x, y) <= level : frame.At(x, y) >= level)) ++x;
    if (x > x1 || hi - lo < 100) continue;
    EdgeTracer tracer;
    tracer.Place(image, x - 1, y, 1, ThresholdCalculator::kNoiseReduction);
    if (found(image, tracer)) return true;
  }
  return false;
}

}  // namespace linetest
}  // namespace DEC2DZarn
