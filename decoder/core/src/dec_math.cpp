/*
 * Integer trigonometry on a sine table with 32 fraction bits and 1024 entries a turn; angles come
 * out in 512 steps a turn. ATan2 scales a vector by its length, searches the table through ASin or
 * ACos, and mirrors the result into the right quadrant. CalcAngleVector turns an index into a
 * direction without the table.
 */
#include "core/dec_math.h"

namespace DEC2DZarn {

namespace {
long long Sin(int i) { return DecMath::sinTable[i & 1023]; }
unsigned Half(int i) { return static_cast<unsigned>(i >> 1) & 0x1FFu; }
}  // namespace

// Binary search over the rising quarter of the table, indices -255 .. 255.
DecAngle DecMath::ASin(RealNumber<long long, 32u> v) {
  // Steps 128 down to 1 reach every index within 255 of the start. One half ends at i = 85, just
  // below it, so 86 is halved to 43, about 30 degrees.
  int i = 0, step = 128;
  long long s = Sin(0);
  for (int k = 0; k < 8; ++k, step /= 2) {
    if (v.value < s) {
      i -= step;
      s = Sin(i);
    } else if (v.value > s) {
      i += step;
      s = Sin(i);
    }
  }
  i &= 1023;
  if (v.value < s) return DecAngle{Half(i - 1)};
  if (v.value > s) return DecAngle{Half(i + 1)};
  return DecAngle{Half(i)};
}

// The same search on the cosine, read as sin(i + 256), indices 1 .. 511.
DecAngle DecMath::ACos(RealNumber<long long, 32u> v) {
  int i = 256, step = 128;
  long long s = Sin(512);
  for (int k = 0; k < 8; ++k, step /= 2) {
    if (v.value < s) {
      i = (i & 1023) + step;
      s = Sin(i + 256);
    } else if (v.value > s) {
      i = (i & 1023) - step;
      s = Sin(i + 256);
    }
  }
  const int m = i & 1023;
  if (v.value < s) return DecAngle{Half(m + 1)};
  if (v.value > s) return DecAngle{Half(m - 1)};
  return DecAngle{Half(i)};
}

DecAngle DecMath::ATan2(int x, int y) {
  // Negating as unsigned keeps the most negative int defined.
  const std::uint32_t ax = x < 0 ? 0u - static_cast<std::uint32_t>(x) : static_cast<std::uint32_t>(x);
  const std::uint32_t ay = y < 0 ? 0u - static_cast<std::uint32_t>(y) : static_cast<std::uint32_t>(y);
  SignedBigInteger<4> n(static_cast<unsigned long long>(ax) * ax), ySquare(static_cast<unsigned long long>(ay) * ay);
  n.Add(ySquare);
  const unsigned long long length = Sqrt(n).GetULong();
  if (length == 0) return DecAngle{0};  // the zero vector has no direction; answer 0, never divide by 0
  unsigned r = 0;
  // Each branch keeps to the steep part of the table: 0 .. 64 from ASin, 64 .. 128 from ACos.
  if (ay < ax) {
    r = ASin(RealNumber<long long, 32u>{static_cast<long long>((static_cast<unsigned long long>(ay) << 32) / length)}).value;
  } else {
    r = ACos(RealNumber<long long, 32u>{static_cast<long long>((static_cast<unsigned long long>(ax) << 32) / length)}).value;
  }
  r &= 0x1FFu;
  // For (0, -5) r is 128, and the answer 512 - 128 = 384.
  if (x >= 0) return DecAngle{y >= 0 ? r : 512 - r};
  return DecAngle{y >= 0 ? 256 - r : 256 + r};
}

void CommonAngle::CalcAngleVector(unsigned index, unsigned bits, Vector& v) {
  // Vectors end on a square of half side f, not a circle, and odd octants run backwards. With bits
  // 5 and index 13, f is 4, octant 3, a becomes 3, giving (-4, -3). Needs bits of at least 3.
  const int f = 1 << (bits - 3);
  const unsigned o = (index >> (bits - 3)) & 7u;
  int a = static_cast<int>(index & static_cast<unsigned>(f - 1));
  if (o & 1u) a = f - a;
  v = (o % 4 == 0 || o % 4 == 3) ? Vector{f, a} : Vector{a, f};
  if (o >= 2 && o <= 5) v.x = -v.x;
  if (o <= 3) v.y = -v.y;
}

bool HostHasWideLanes() {
#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
  static const bool host = [] {
    __builtin_cpu_init();
    return __builtin_cpu_supports("avx2") != 0;
  }();
  return host;
#else
  return false;
#endif
}

}  // namespace DEC2DZarn
