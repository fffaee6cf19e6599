// Shared pieces of the line searcher tests: a frame as the decoder's image and the edge group the
// code search would hand over for one rendered character.
#pragma once

#include <algorithm>
#include <array>

#include "core/edge_tracer.h"
#include "engine/edge_group.h"
#include "ocr/contour_walk.h"
#include "support/text.h"

namespace DEC2DZarn {
namespace linetest {

inline GrayImage ImageOf(testkit::Frame& f) {
  return GrayImage{static_cast<unsigned>(f.width), static_cast<unsigned>(f.height), static_cast<unsigned>(f.width),
                   f.pixels.data(), nullptr};
}

// What the code search hands over for one character: the box of its traced outline and, as corner
// 0, a cell of the outline whose pattern marks its top-left (14 dark on light, 1 light on dark).
inline bool GroupOf(testkit::Frame& frame, const std::array<testkit::Point, 4>& box, bool light, EdgeGroup2& group) {
  GrayImage image = ImageOf(frame);
  double left = 1e9, right = -1e9;
  for (const auto& p : box) left = std::min(left, p.x), right = std::max(right, p.x);
  const int middle = static_cast<int>((box[0].y + box[2].y) / 2);
  const int x0 = std::max(2, static_cast<int>(left) - 6);
  const int x1 = std::min(frame.width - 3, static_cast<int>(right) + 6);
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
    const std::uint16_t* start = tracer.pixel.pixel;
    int direction = light ? ContourWalk::kStartLight : ContourWalk::kStartDark, length = 0;
    Rectangle r{tracer.x, tracer.y, tracer.x, tracer.y};
    bool corner = false;
    Point top{};
    int steps = 0;
    do {
      r.left = std::min(r.left, tracer.x);
      r.right = std::max(r.right, tracer.x);
      r.top = std::min(r.top, tracer.y);
      r.bottom = std::max(r.bottom, tracer.y);
      if (!corner && tracer.pattern == (light ? 1 : 14)) {
        corner = true;
        top = Point{tracer.x, tracer.y};
      }
      if (!ContourWalk::Move(image, tracer, direction, length)) break;
    } while (tracer.pixel.pixel != start && ++steps < 4000);
    if (tracer.pixel.pixel != start || !corner) continue;
    group = EdgeGroup2{};
    group.leftmost = Point{r.left, top.y};
    group.rightmost = Point{r.right, top.y};
    group.topmost = Point{top.x, r.top};
    group.bottommost = Point{top.x, r.bottom};
    group.topLeft = top;
    group.topRight = Point{r.right, r.top};
    group.bottomRight = Point{r.right, r.bottom};
    group.bottomLeft = Point{r.left, r.bottom};
    group.centre = Point{(r.left + r.right) / 2, (r.top + r.bottom) / 2};
    group.contrast = 100;
    return true;
  }
  return false;
}

}  // namespace linetest
}  // namespace DEC2DZarn
