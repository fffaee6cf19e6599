// The square angle scale: a direction's index is proportional to where its ray crosses a square of
// half side f = 2^(bits-3) steps per octant; index 0 is +x, growing counterclockwise on the image.
// Kept here until the foundation's arithmetic offers it.
#pragma once

#include "core/value_types.h"

namespace DEC2DZarn {
namespace SquareAngle {

// Index in -f .. 7f-1; callers reduce it modulo 2^bits.
inline int CalcAngleValue(int dx, int dy, unsigned bits) {
  const int f = 1 << (bits - 3);
  int base, m, t;
  if ((dy < 0 ? -dy : dy) < (dx < 0 ? -dx : dx)) {
    base = f - 1;
    m = dx;
    t = -dy;
  } else {
    base = 3 * f - 1;
    m = -dy;
    t = -dx;
  }
  if (m < 0) {
    base += 1 << (bits - 1);
    m = -m;
    t = -t;
  }
  int index = base, h = m >> 1, acc = 0;
  for (int s = f; s != 0; s >>= 1) {
    if (t < acc) {
      index -= s;
      acc -= h;
    } else {
      acc += h;
    }
    h >>= 1;
  }
  return index;
}

inline Vector CalcAngleVector(int index, unsigned bits) {
  const int f = 1 << (bits - 3);
  const int o = (index >> (bits - 3)) & 7;
  int a = index & (f - 1);
  if (o & 1) a = f - a;
  Vector v = (o % 4 == 0 || o % 4 == 3) ? Vector{f, a} : Vector{a, f};
  if (o >= 2 && o <= 5) v.x = -v.x;
  if (o <= 3) v.y = -v.y;
  return v;
}

}  // namespace SquareAngle
}  // namespace DEC2DZarn
