// Shared by the line searcher tests: the edge group the code search would hand over for one rendered
// character.
#pragma once

#include <algorithm>
#include <array>

#include "edge_rows.h"
#include "outline_group.h"

namespace DEC2DZarn {
namespace linetest {

// What the code search hands over for one character: the group of its traced outline.
inline bool GroupOf(testkit::Frame& frame, const std::array<testkit::Point, 4>& box, bool light, EdgeGroup2& group) {
  double left = 1e9, right = -1e9;
  for (const auto& p : box) left = std::min(left, p.x), right = std::max(right, p.x);
  const int middle = static_cast<int>((box[0].y + box[2].y) / 2);
  const int x0 = std::max(2, static_cast<int>(left) - 6);
  const int x1 = std::min(frame.width - 3, static_cast<int>(right) + 6);
  return OnRowsNearMiddle(frame, middle, x0, x1, light, [&](const GrayImage& image, EdgeTracer& tracer) {
    return OutlineGroup(image, tracer, light, [](int, int) { return true; }, group);
  });
}

}  // namespace linetest
}  // namespace DEC2DZarn
