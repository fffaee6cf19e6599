// The contour walk around a character outline: from the tracer's edge pattern and the previous
// move it picks the next move, moves the tracer one cell and tells the step's length.
#pragma once

#include <cstdint>

#include "core/edge_tracer.h"

namespace DEC2DZarn {

class ContourWalk {
 public:
  enum Direction : int { kDown = 0, kLeft = 1, kUp = 2, kRight = 3, kStartDark = 4, kStartLight = 5 };
  enum : int { kNone = -1 };
  static constexpr int kStraight = 200;  // two corners set on one side of the cell
  static constexpr int kCorner = 141;    // one or three corners set, or a saddle

  // The move for a pattern (0-15) after a direction code (0-5); kNone for patterns 0 and 15.
  static int NextMove(unsigned pattern, int direction);
  // The step length of a pattern's move, 0 for patterns 0 and 15.
  static int StepLength(unsigned pattern);
  // Moves the tracer by its pattern and direction; direction takes the move, length the step's
  // length. Patterns 0 and 15 leave all three as they are and answer false.
  static bool Move(const GrayImage& image, EdgeTracer& tracer, int& direction, int& length);
};

}  // namespace DEC2DZarn
