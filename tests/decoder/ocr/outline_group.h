// The edge group the code search hands over for one character, from its traced outline: shared by
// the line searcher tests and the rendered-line fuzz target.
#pragma once

#include <algorithm>
#include <cstdint>

#include "core/edge_tracer.h"
#include "engine/edge_group.h"
#include "ocr/contour_walk.h"

namespace DEC2DZarn {
namespace linetest {

// Walks the outline the tracer stands on (at most 4000 steps, while inside(x, y) holds) and gives
// its box and, as corner 0, a cell of the outline whose pattern marks its top-left (14 dark on
// light, 1 light on dark). False when the walk leaves, stops or does not close.
template <typename Inside>
bool OutlineGroup(const GrayImage& image, EdgeTracer& tracer, bool light, Inside inside, EdgeGroup2& group) {
  const std::uint16_t* start = tracer.pixel.pixel;
  int direction = light ? ContourWalk::kStartLight : ContourWalk::kStartDark, length = 0;
  Rectangle r{tracer.x, tracer.y, tracer.x, tracer.y};
  bool corner = false;
  Point top{};
  for (int steps = 0; steps < 4000; ++steps) {
    r.left = std::min(r.left, tracer.x);
    r.right = std::max(r.right, tracer.x);
    r.top = std::min(r.top, tracer.y);
    r.bottom = std::max(r.bottom, tracer.y);
    if (!corner && tracer.pattern == (light ? 1 : 14)) {
      corner = true;
      top = Point{tracer.x, tracer.y};
    }
    if (!inside(tracer.x, tracer.y)) return false;
    if (!ContourWalk::Move(image, tracer, direction, length)) return false;
    if (tracer.pixel.pixel == start) break;
  }
  if (tracer.pixel.pixel != start || !corner) return false;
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

}  // namespace linetest
}  // namespace DEC2DZarn
