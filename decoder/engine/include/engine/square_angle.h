// Call-site helpers over the square angle scale.
#pragma once

#include "core/dec_math.h"

namespace DEC2DZarn {
namespace SquareAngle {

// Index in -f .. 7f-1 (f = 2^(bits-3)); callers reduce it modulo 2^bits.
inline int CalcAngleValue(int dx, int dy, unsigned bits) {
  unsigned index = 0;
  CommonAngle::CalcAngleValue(dx, dy, bits, index);
  return static_cast<int>(index);
}

inline Vector CalcAngleVector(int index, unsigned bits) {
  Vector v{0, 0};
  CommonAngle::CalcAngleVector(static_cast<unsigned>(index), bits, v);
  return v;
}

}  // namespace SquareAngle
}  // namespace DEC2DZarn
