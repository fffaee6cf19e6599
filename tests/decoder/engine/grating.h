// Gratings drawn for the tests: even bars, as a camera sees them at any turn.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstddef>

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

// How much of pixel (x, y), in sixteenths, square tiles cover: nested rings `rings` modules wide (dark,
// light, dark, ... from the outside in, the last one the centre), one module of paper between tiles,
// `module` pixels a module, turned `degrees`, as matrix symbols' finder patterns in rows and columns.
template <std::size_t N>
inline int TileCover(int x, int y, const int (&rings)[N], double module, double degrees) {
  int size = 0;
  for (const int w : rings) size += w;
  const double pitch = (2 * size + 1) * module;
  const double a = degrees * 3.14159265358979 / 180, c = std::cos(a), s = std::sin(a);
  int covered = 0;
  for (int k = 0; k < 16; ++k) {
    const double px = x + (k % 4 + 0.5) / 4, py = y + (k / 4 + 0.5) / 4;
    const double u0 = px * c + py * s + 1000 * pitch, v0 = py * c - px * s + 1000 * pitch;
    const double u = std::fmod(u0, pitch) / module - size, v = std::fmod(v0, pitch) / module - size;
    const double in = size - std::max(std::fabs(u), std::fabs(v));
    int at = 0;
    for (std::size_t i = 0; i < N && in >= 0; ++i) {
      at += rings[i];
      if (in < at) {
        covered += i % 2 == 0 ? 1 : 0;
        break;
      }
    }
  }
  return covered;
}

}  // namespace enginetest
