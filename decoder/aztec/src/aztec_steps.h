// Module steps shared by the Aztec grid readers.
#pragma once

#include "core/value_types.h"
#include "aztec/aztec_mode.h"

namespace DEC2DZarn {
namespace aztec {

// n modules in direction d as a vector.
inline Vector Step(unsigned d, int n = 1) {
  int h, v;
  StepToDirection::Get(d & 3, n, h, v);
  return Vector{h, v};
}

inline Vector Plus(const Vector& a, const Vector& b) { return Vector{a.x + b.x, a.y + b.y}; }

}  // namespace aztec
}  // namespace DEC2DZarn
