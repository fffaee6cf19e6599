// Fixed-point angles without floating point: a sine table, arc sine, arc cosine and arc tangent in
// 512 steps per turn (growing clockwise on the image), the integer square root, and the square
// angle scale of CommonAngle.
#pragma once

#include <cstdint>

#include "core/big_integer.h"
#include "core/value_types.h"

namespace DEC2DZarn {

// Signed fixed point with F fraction bits.
template <typename T, unsigned F>
struct RealNumber {
  T value;
  static constexpr T kOne = static_cast<T>(1) << F;
};

// An angle in 512 steps per turn; readers mask the word with 0x1FF.
struct DecAngle {
  unsigned value;
  unsigned Reduced() const { return value & 0x1FFu; }
};

class DecMath {
 public:
  static const long long sinTable[1024];

  static DecAngle ASin(RealNumber<long long, 32u> v);
  static DecAngle ACos(RealNumber<long long, 32u> v);
  // Direction of (x, y), 0 .. 512 (512 is 0); the zero vector is not allowed.
  static DecAngle ATan2(int x, int y);

  // Floor of the square root of a non-negative value, by Newton steps with signed division.
  template <typename T>
  static T Sqrt(const T& n) {
    T zero;
    if (n.IsEqualTo(zero)) return zero;
    T x = n;
    for (;;) {
      T dividend = n, y;
      dividend.DivSign(x, y);
      T z = x;
      z.Add(y);
      z.SignedRightShift(1);
      if (!z.IsSignedSmallerThan(x)) return x;
      x = z;
    }
  }
};

class CommonAngle {
 public:
  // Index of the direction of (dx, dy) on the square scale of 2^bits steps per turn, growing
  // counterclockwise on the image; it may come out as -f .. 7f - 1, callers reduce it.
  // Inline: the searches take it per gradient sample.
  static void CalcAngleValue(int dx, int dy, unsigned bits, unsigned& index) {
    const int f = 1 << (bits - 3);
    const int ax = dx < 0 ? -dx : dx, ay = dy < 0 ? -dy : dy;
    int base = 0, m = 0, t = 0;
    if (ay < ax) {
      base = f - 1, m = dx, t = -dy;
    } else {
      base = 3 * f - 1, m = -dy, t = -dx;
    }
    if (m < 0) {
      base += 1 << (bits - 1);
      m = -m;
      t = -t;
    }
    int value = base, h = m >> 1, acc = 0;
    for (int s = f; s != 0; s >>= 1) {
      if (t < acc) {
        value -= s;
        acc -= h;
      } else {
        acc += h;
      }
      h >>= 1;
    }
    index = static_cast<unsigned>(value);
  }
  // A vector of that direction on the square of half side 2^(bits - 3).
  static void CalcAngleVector(unsigned index, unsigned bits, Vector& v);
};

// Whether this host runs the 256-bit integer lanes (AVX2) some routines have beside their portable
// form; false wherever they are not built (the target among them).
bool HostHasWideLanes();

}  // namespace DEC2DZarn
