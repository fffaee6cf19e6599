// Gratings drawn for the tests: even bars, as a camera sees them at any turn.
#pragma once

#include <cmath>

namespace enginetest {

// How much of pixel (x, y), in sixteenths, the dark bars of a grating cover: bars `dark` of each
// `period` pixels, turned `degrees`.
inline int GratingCover(int x, int y, double period, double dark, double degrees) {
  const double a = degrees * 3.14159265358979 / 180, c = std::cos(a), s = std::sin(a);
  int covered = 0;
  for (int k = 0; k < 16; ++k) {
    const double u = (x + (k % 4 + 0.5) / 4) * c + (y + (k / 4 + 0.5) / 4) * s;
    covered += u - std::floor(u / period) * period < period * dark ? 1 : 0;
  }
  return covered;
}

}  // namespace enginetest
