// A dot candidate of the code search, as the dot decoders receive it.
#pragma once

#include "core/value_types.h"

namespace DEC2DZarn {

struct Dot {
  Point center;  // fixed point
  unsigned size;
  bool isBlack;
  unsigned kind;  // 0 single, 1 pair, 2 triangle
  Point second;
  Point third;
};

}  // namespace DEC2DZarn
