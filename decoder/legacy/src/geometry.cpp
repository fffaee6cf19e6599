/*
 * Does plane geometry and trigonometry in integers: fitting, crossing and measuring lines,
 * rotating vectors, finding angles and trimming segments to the image. A line is a type with slope
 * and intercept at a common scale s: type 0 means y = (slope * x + intercept) / s, and type 1
 * swaps x and y so that steep lines keep a small slope. COM_points2line and the least-squares fits
 * produce such lines, and the crossing, distance and area functions consume them, so producer and
 * consumer must use the same scale. COM_calc_angle also needs the engine's sorted cosine tables
 * filled beforehand.
 */
#include "legacy/engine.h"
#include "legacy/geometry.h"

#include <climits>
#include <cmath>
#include <cstdlib>

#include "legacy/engine_state.h"
#include "legacy/multprec.h"

namespace legacy {

// round(100000 sin(i degrees)), i = 0..90.
const int SIN104_33[91] = {
    0, 1745, 3490, 5234, 6976, 8716, 10453, 12187, 13917, 15643, 17365, 19081, 20791, 22495, 24192,
    25882, 27564, 29237, 30902, 32557, 34202, 35837, 37461, 39073, 40674, 42262, 43837, 45399, 46947,
    48481, 50000, 51504, 52992, 54464, 55919, 57358, 58779, 60182, 61566, 62932, 64279, 65606, 66913,
    68200, 69466, 70711, 71934, 73135, 74314, 75471, 76604, 77715, 78801, 79864, 80902, 81915, 82904,
    83867, 84805, 85717, 86603, 87462, 88295, 89101, 89879, 90631, 91355, 92050, 92718, 93358, 93969,
    94552, 95106, 95630, 96126, 96593, 97030, 97437, 97815, 98163, 98481, 98769, 99027, 99255, 99452,
    99619, 99756, 99863, 99939, 99985, 100000};


namespace {

using Big = unsigned short[kMultprecWords];

int ToInt(const unsigned short* x) {
  int v = 0;
  multprec_transform(&v, x);
  return v;
}

long long Div64(long long a, long long b) { return b == 0 ? 0 : a / b; }

// A 64-bit value as a wide number: magnitude in 15-bit words, zero always positive.
void SetWide(unsigned short* x, long long v) {
  // Negating in unsigned arithmetic also works for the most negative value. The five words hold 75
  // bits, enough for any 64-bit magnitude: 40000 becomes 7232 in the first word and 1 in the
  // second.
  unsigned long long m = v < 0 ? 0ULL - static_cast<unsigned long long>(v) : static_cast<unsigned long long>(v);
  for (int i = 0; i < 5; ++i) {
    x[i] = static_cast<unsigned short>(m & 0x7FFF);
    m >>= 15;
  }
  x[5] = v < 0 ? 1 : 0;
}

bool Large(int v) { return v < -999999 || v > 999999; }

// r := a b - c d; true when it leaves 64 bits.
bool MulSub(long long a, long long b, long long c, long long d, long long& r) {
  // On overflow the chain stops early, so r is meaningful only when the answer is false.
  long long ab, cd;
  return __builtin_mul_overflow(a, b, &ab) || __builtin_mul_overflow(c, d, &cd) || __builtin_sub_overflow(ab, cd, &r);
}

// A line along the axis a (|da| >= |db|) through (a0, b0): b = slope * a / s + intercept / s. The
// intercept is worked out in multiple precision, where s * da * b0 cannot overflow.
void LineAlong(int s, int da, int db, int a0, int b0, int* slope, int* intercept) {
  *slope = (s * db + da / 2) / da;
  // Computes (s * da * b0 - s * db * a0) / da. For (0,10)-(100,60) at s = 1024 the slope is 51250
  // / 100 = 512 and the intercept 1024000 / 100 = 10240, which puts the line at 10 where a is 0.
  Big a, b;
  multprec_init(a, s * da);
  multprec_mul(a, a, b0);
  multprec_init(b, s * db);
  multprec_mul(b, b, a0);
  multprec_sub(a, a, b);
  multprec_div(a, a, da);
  *intercept = ToInt(a);
}

}  // namespace

void copy_point_struct(POINT_st* dst, POINT_st src) { *dst = src; }

// The sum is taken field by field, so r may be the same object as a or b.
void add_point_struct(POINT_st* r, const POINT_st* a, const POINT_st* b) {
  r->x = a->x + b->x;
  r->y = a->y + b->y;
}

void subtract_point_struct(POINT_st* r, const POINT_st* a, const POINT_st* b) {
  r->x = a->x - b->x;
  r->y = a->y - b->y;
}

void substitute_point_struct(POINT_st* dst, const int* xs, const int* ys, int n) {
  for (int i = 0; i < n; ++i) dst[i] = {xs[i], ys[i]};
}

void develop_point_struct(int* xs, int* ys, const POINT_st* src, int n) {
  for (int i = 0; i < n; ++i) {
    xs[i] = src[i].x;
    ys[i] = src[i].y;
  }
}

int COM_points2line(int s, int x0, int y0, int x1, int y1, int* slope, int* intercept) {
  const int dx = x1 - x0, dy = y1 - y0;
  // The longer axis becomes the independent one, which keeps the slope within the scale and the
  // divisor as large as possible. An exact diagonal goes to type 1.
  if (std::abs(dy) < std::abs(dx)) {
    LineAlong(s, dx, dy, x0, y0, slope, intercept);
    return 0;
  }
  // Here |dy| >= |dx|, so equal y values mean that the points coincide. No line exists, and slope
  // and intercept stay unset.
  if (y0 == y1) return -1;
  LineAlong(s, dy, dx, y0, x0, slope, intercept);
  return 1;
}

int parallel_move_line2(Line_st* dst, const Line_st* src, int x, int y, int s) {
  dst->type = src->type;
  dst->slope = src->slope;
  // Keeping the slope and solving the line equation for the intercept makes the new line pass
  // through (x, y).
  dst->intercept = src->type == 0 ? s * y - src->slope * x : s * x - src->slope * y;
  return 0;
}

int Calc_Intsec(int s, int type_a, int slope_a, int intercept_a, int type_b, int slope_b, int intercept_b, int* x,
                int* y) {
  const long long S = s, h = s / 2, ss = S * S;
  const long long sa = slope_a, sb = slope_b, ia = intercept_a, ib = intercept_b;
  if (type_a == type_b && (type_a == 0 || type_a == 1)) {
    // Both lines give the same coordinate, so setting them equal yields u = (ia - ib) / (sb - sa).
    // Equal slopes are parallel and have no single crossing.
    const long long den = sb - sa;
    if (den == 0) return -1;
    const long long u = (ia - ib + (den > 0 ? h : -h)) / den;
    const long long v = Div64(sa * u + ia + h, S);
    if (type_a == 0) {
      *x = static_cast<int>(u);
      *y = static_cast<int>(v);
    } else {
      *y = static_cast<int>(u);
      *x = static_cast<int>(v);
    }
    return 0;
  }
  if (type_a == 0 && type_b == 1) {
    long long yy;
    // For large intercepts the terms are divided by the scale before they are combined, which
    // keeps them small at the cost of some low bits.
    if (Large(intercept_a) || Large(intercept_b)) {
      const long long den = S - Div64(sa * sb, S);
      if (den == 0) return -1;
      const long long t = Large(intercept_b) ? Div64(ib, S) * sa : Div64(sa * ib, S);
      yy = (ia + t + (den > 0 ? h : -h)) / den;
    } else {
      const long long den = ss - sa * sb;
      if (den == 0) return -1;
      // Putting x = (sb * y + ib) / S into the type 0 line gives this quotient. At S = 1024, the
      // lines y = 479 (ia = 490496) and x = 100 (ib = 102400), both of slope 0, give y = 479 and x
      // = 102912 / 1024 = 100.
      yy = (S * ia + sa * ib + (den > 0 ? ss / 2 : -ss / 2)) / den;
    }
    *y = static_cast<int>(yy);
    *x = static_cast<int>(Div64(sb * yy + ib + h, S));
    return 0;
  }
  // The mirrored pair is the same crossing with the lines swapped.
  if (type_a == 1 && type_b == 0) {
    // The swapped call has types 0 and 1, so it goes no deeper than one level.
    return Calc_Intsec(s, type_b, slope_b, intercept_b, type_a, slope_a, intercept_a, x, y);
  }
  // A type other than 0 or 1, such as the -1 of a failed fit, ends here with x and y untouched.
  return -1;
}

int Calc_Intsec2(int s, const Line_st* a, const Line_st* b, int* x, int* y) {
  return Calc_Intsec(s, a->type, a->slope, a->intercept, b->type, b->slope, b->intercept, x, y);
}

int Calc_Intsec3(int shift, POINT_st* out, const POINT_st line_a[2], const POINT_st line_b[2]) {
  const long long d1x = static_cast<long long>(line_a[1].x) - line_a[0].x;
  const long long d1y = static_cast<long long>(line_a[1].y) - line_a[0].y;
  const long long d2x = static_cast<long long>(line_b[1].x) - line_b[0].x;
  const long long d2y = static_cast<long long>(line_b[1].y) - line_b[0].y;
  const long long ex = static_cast<long long>(line_b[0].x) - line_a[0].x;
  const long long ey = static_cast<long long>(line_b[0].y) - line_a[0].y;
  // Far points can leave 64 bits in the products, and a near-parallel pair can cross outside the
  // int range: both are refused like parallel lines.
  long long p, q, den, u, nx, ny;
  // den is the cross product of the two directions and u / den the distance along line_a in units
  // of its own length. It is not limited to 0..1, so the segments are treated as endless lines.
  if (MulSub(d1x, d2y, d1y, d2x, den) || den == 0 || MulSub(ex, d2y, ey, d2x, u)) return -1;
  if (shift < 0 || shift > 62) return -1;
  // The result is scaled by 2^shift to keep fraction bits. With shift 0, (0,0)-(4,4) and
  // (0,4)-(4,0) give den = -32 and u = -16, so x = (-64 - 16) / -32 = 2.
  const long long scale = 1LL << shift;
  if (__builtin_mul_overflow(line_a[0].x, den, &p) || __builtin_mul_overflow(d1x, u, &q) ||
      __builtin_add_overflow(p, q, &nx) || __builtin_mul_overflow(nx, scale, &nx) ||
      __builtin_add_overflow(nx, den / 2, &nx)) {
    return -1;
  }
  if (__builtin_mul_overflow(line_a[0].y, den, &p) || __builtin_mul_overflow(d1y, u, &q) ||
      __builtin_add_overflow(p, q, &ny) || __builtin_mul_overflow(ny, scale, &ny) ||
      __builtin_add_overflow(ny, den / 2, &ny)) {
    return -1;
  }
  if (den == -1 && (nx == LLONG_MIN || ny == LLONG_MIN)) return -1;  // the quotient leaves 64 bits
  const long long x = nx / den, y = ny / den;
  if (x < INT_MIN || x > INT_MAX || y < INT_MIN || y > INT_MAX) return -1;
  out->x = static_cast<int>(x);
  out->y = static_cast<int>(y);
  return 0;
}

int sqr_point2line(int type, int slope, int intercept, int x, int y, int s) {
  // f is the line equation evaluated at the point, and f * f / (slope² + s²) is the squared
  // perpendicular distance, in which the scale cancels. For the line y = 0 at s = 1024 and a point
  // with y = 3, f is 3072 and the answer 9.
  const long long f = type == 0 ? static_cast<long long>(s) * y - static_cast<long long>(slope) * x - intercept
                                : static_cast<long long>(s) * x - static_cast<long long>(slope) * y - intercept;
  const long long d = static_cast<long long>(slope) * slope + static_cast<long long>(s) * s;
  if (d == 0) return 0;
  return static_cast<int>((f * f + d / 2) / d);
}

namespace {

// Is (x, y) between lines a and b (scale 1024)? A point on a line is on its lower side.
bool Between(const Line_st& a, const Line_st& b, int x, int y) {
  auto along = [](const Line_st& l, int t) {  // the line's coordinate at t on its own axis
    return static_cast<long long>(l.slope) * t + l.intercept;
  };
  if (a.type == 0 && b.type == 0) {
    const long long ya = along(a, x) / 1024, yb = along(b, x) / 1024;
    // The point lies between the lines when it is above one and not above the other, so the order
    // of a and b does not matter.
    return (y - ya > 0) != (y - yb > 0);
  }
  if (a.type == 1 && b.type == 1) {
    const long long xa = along(a, y) / 1024, xb = along(b, y) / 1024;
    return (x - xa > 0) != (x - xb > 0);
  }
  if (a.type == 0) {
    // Lines of different type are compared on a's axis by solving b for it. With slope 0 line b
    // has no single value there, and the division is not possible.
    if (b.slope == 0) return false;
    const long long ya = along(a, x) / 1024, yb = (1024LL * x - b.intercept) / b.slope;
    return (y - ya > 0) != (y - yb > 0);
  }
  if (b.slope == 0) return false;
  const long long xa = along(a, y) / 1024, xb = (1024LL * y - b.intercept) / b.slope;
  return (x - xa > 0) != (x - xb > 0);
}

bool LineOf(int i, int j, const int xs[4], const int ys[4], Line_st& l) {
  l.type = COM_points2line(1024, xs[i], ys[i], xs[j], ys[j], &l.slope, &l.intercept);
  return l.type >= 0;
}

}  // namespace

int point_in_area(int x, int y, const int xs[4], const int ys[4]) {
  // Corners must follow the outline, since sides 0-1 and 2-3 as well as 3-0 and 1-2 are paired as
  // opposites. A side without length gives no line, and the point then counts as outside.
  Line_st l01, l23, l30, l12;
  if (!LineOf(0, 1, xs, ys, l01) || !LineOf(2, 3, xs, ys, l23) || !LineOf(3, 0, xs, ys, l30) ||
      !LineOf(1, 2, xs, ys, l12)) {
    return 0;
  }
  return Between(l01, l23, x, y) && Between(l30, l12, x, y) ? 1 : 0;
}

int COM_enlarge_vector(int* ox, int* oy, int vx, int vy, int length) {
  *ox = vx;
  *oy = vy;
  if (std::abs(vx) < std::abs(vy)) {
    // The larger component is set to the wanted length with its own sign, and the other follows in
    // proportion: (3,-6) with length 12 becomes (6,-12).
    const int d = vy < 0 ? -length : length;
    *oy = d;
    *ox = static_cast<int>(static_cast<long long>(vx) * d / vy);
    return 0;
  }
  // This branch has |vx| >= |vy|, so a zero vx means a zero vector, which has no direction to
  // stretch.
  if (vx == 0) return -1;
  const int d = vx < 0 ? -length : length;
  *ox = d;
  *oy = static_cast<int>(static_cast<long long>(vy) * d / vx);
  return 0;
}

int COM_get_intermediate_point(int* x, int* y, const int xs[2], const int ys[2], int k, int n) {
  // The weights n - k and k make k = 0 the first point and k = n the second. Between 0 and 10, k =
  // 1 of n = 4 gives (10 + 2) / 4 = 3.
  if (n < 1) return -1;
  *x = static_cast<int>((static_cast<long long>(n - k) * xs[0] + static_cast<long long>(k) * xs[1] + n / 2) / n);
  *y = static_cast<int>((static_cast<long long>(n - k) * ys[0] + static_cast<long long>(k) * ys[1] + n / 2) / n);
  return 0;
}

int int_sqrt33(int v) { return v < 0 ? 0 : static_cast<int>(std::sqrt(static_cast<double>(v))); }

int COM_Least_Sqr66(int shift, const int* xs, const int* ys, int n, Line_st* line, int y_on_x) {
  // Marking the line as invalid first lets a caller recognise a failed fit by its type alone.
  line->type = -1;
  // A shift the multi-precision shifts refuse would leave the sums unreduced and the slope unset.
  if (n < 2 || shift < -63 || shift > 63) return -1;
  int sx = 0, sy = 0;
  // Exact products summed in 64 bits, put into the wide numbers once instead of point by point.
  long long pxy = 0, pxx = 0, pyy = 0;
  for (int i = 0; i < n; ++i) {
    // Coordinate sums that leave an int, or product sums that leave 64 bits, cannot be fitted.
    if (__builtin_add_overflow(sx, xs[i], &sx) || __builtin_add_overflow(sy, ys[i], &sy) ||
        __builtin_add_overflow(pxy, static_cast<long long>(xs[i]) * ys[i], &pxy) ||
        __builtin_add_overflow(pxx, static_cast<long long>(xs[i]) * xs[i], &pxx) ||
        __builtin_add_overflow(pyy, static_cast<long long>(ys[i]) * ys[i], &pyy))
      return -1;
  }
  Big sxy, sxx, syy, t;
  SetWide(sxy, pxy);
  SetWide(sxx, pxx);
  SetWide(syy, pyy);
  Big cxy, cxx, cyy;
  // These are n times the sum of products minus the product of sums, which are the covariance and
  // variances times n². Leaving the factor in avoids fractions.
  multprec_mul(cxy, sxy, n);
  multprec_init(t, sx);
  multprec_mul(t, t, sy);
  multprec_sub(cxy, cxy, t);
  multprec_mul(cxx, sxx, n);
  multprec_init(t, sx);
  multprec_mul(t, t, sx);
  multprec_sub(cxx, cxx, t);
  multprec_mul(cyy, syy, n);
  multprec_init(t, sy);
  multprec_mul(t, t, sy);
  multprec_sub(cyy, cyy, t);
  Big limit;
  multprec_init(limit, 1000000000);
  // All three sums shift by the same amount, so the ratio that gives the slope is preserved apart
  // from dropped bits.
  while (shift > 0 && (multprec_ucmp(cxx, limit) < 0 || multprec_ucmp(cyy, limit) < 0)) {
    multprec_shift(cxy, cxy, -shift);
    multprec_shift(cxx, cxx, -shift);
    multprec_shift(cyy, cyy, -shift);
  }
  const int ixx = ToInt(cxx), iyy = ToInt(cyy);
  int type;
  if (y_on_x == 1) {
    // With y forced onto x, equal x values everywhere leave the slope undefined.
    if (ixx == 0) return -1;
    type = 0;
  } else if (std::llabs(iyy) < std::llabs(ixx)) {  // in 64 bits: INT_MIN has no int magnitude
    type = 0;
  } else if (iyy != 0) {
    type = 1;
  } else {
    return -1;
  }
  const int divisor = type == 0 ? ixx : iyy;
  // The sums swap roles with the type, so one formula serves both axes. For (0,1), (1,3), (2,5)
  // with y_on_x = 1 and shift 0, the slope is 12 / 6 = 2 and the intercept (9 - 2 * 3) / 3 = 1.
  const int sumA = type == 0 ? sy : sx, sumB = type == 0 ? sx : sy;
  Big slope;
  multprec_shift(slope, cxy, shift);
  multprec_div(slope, slope, divisor);
  const int m = ToInt(slope);
  Big a, b;
  multprec_init(a, sumA);
  multprec_shift(a, a, shift);
  multprec_init(b, sumB);
  multprec_mul(b, b, m);
  multprec_sub(a, a, b);
  multprec_div(a, a, n);
  line->type = type;
  line->slope = m;
  line->intercept = ToInt(a);
  return 0;
}

int Least_Sqr66(int shift, const int* xs, const int* ys, int n, Line_st* line) {
  return COM_Least_Sqr66(shift, xs, ys, n, line, 0);
}

int Simple_Least_Sqr66(int shift, const int* xs, const int* ys, int n, int* slope, int* intercept) {
  // A failed fit sets nothing but the type, so the zeros given here are what the caller then
  // receives as slope and intercept.
  Line_st line{-1, 0, 0};
  const int answer = COM_Least_Sqr66(shift, xs, ys, n, &line, 1);
  *slope = line.slope;
  *intercept = line.intercept;
  return answer;
}

int my_sin104_33(int degrees) {
  // Widened so that the most negative int can be negated.
  long long a = degrees;
  const bool negative = a < 0;
  if (negative) a = -a;
  const int r = static_cast<int>(a % 360);
  int v;
  // The table covers one quarter turn; the others follow by mirroring and sign. An angle of 200
  // reads entry 20 and gives -34202.
  if (r <= 90) v = SIN104_33[r];
  else if (r <= 180) v = SIN104_33[180 - r];
  else if (r <= 270) v = -SIN104_33[r - 180];
  else v = -SIN104_33[360 - r];
  return negative ? -v : v;
}

int my_cos104_33(int degrees) {
  const long long a = degrees < 0 ? -static_cast<long long>(degrees) : degrees;
  // Uses cos d = sin(90 - d). Reducing to one turn first keeps the argument between -269 and 90;
  // 180 degrees becomes sin(-90) = -100000.
  return my_sin104_33(static_cast<int>(90 - a % 360));
}

int Rotate_Vector104_33(int degrees, int x, int y, int* rx, int* ry) {
  // Sine and cosine carry a factor of 100000, which the division removes after half of it is
  // added. Turning (10,0) by 90 degrees gives (0,10).
  const long long c = my_cos104_33(degrees), s = my_sin104_33(degrees);
  *rx = static_cast<int>((x * c - y * s + 50000) / 100000);
  *ry = static_cast<int>((x * s + y * c + 50000) / 100000);
  return 0;
}

int COM_generate_sorted_cosine_table(int* angles, int* cosines) {
  for (int j = 0; j <= 180; ++j) {
    // Running from 180 degrees down to 0 makes the cosines rise from -100000 to 100000, the
    // ascending order that COM_tree_search needs. Both arrays must hold 181 entries, matched by
    // index.
    cosines[j] = my_cos104_33(180 - j);
    angles[j] = 180 - j;
  }
  return 0;
}

int COM_tree_search(int* index, const int* keys, const int* values, int n, int key) {
  *index = -1;
  int lo = 0, hi = n - 1, mid = 0;
  if (n < 1) return -1;
  if (hi > 0) {
    for (;;) {
      mid = (lo + hi) >> 1;
      if (keys[mid] == key) {
        *index = mid;
        return values[mid];
      }
      if (keys[mid] < key) lo = mid + 1;
      else hi = mid - 1;
      // The loop stops with one candidate at lo still untested, and the check after it covers that
      // one, as well as an array of a single key.
      if (lo >= hi) break;
    }
  }
  if (lo >= 0 && lo < n && keys[lo] == key) {
    *index = lo;
    return values[lo];
  }
  *index = mid;
  // On a miss the index is the last one probed: a place near the key, not necessarily the nearest
  // entry.
  return -1;
}

int COM_calc_angle(int* angle, int* fraction, int ax, int ay, int bx, int by) {
  *angle = 0;
  const long long A = static_cast<long long>(ax) * ax + static_cast<long long>(ay) * ay;
  const long long B = static_cast<long long>(bx) * bx + static_cast<long long>(by) * by;
  const long long dot = static_cast<long long>(ax) * bx + static_cast<long long>(ay) * by;
  // A vector without length forms no angle. The angle has been set to 0 by now, but the fraction
  // is not written.
  if (A == 0 || B == 0) return -1;
  const long long ab = A * B;
  const long long d256 = dot * 256;
  // The squared cosine times 65536, so its root r is 256 times the cosine. For (1,0) and (1,1), q
  // is 32768, r is 181, and c becomes 70703 on the table's scale of 100000.
  const long long q = (d256 * d256 + ab / 2) / ab;
  const long long r = static_cast<long long>(std::sqrt(static_cast<double>(q)));
  long long c = (r * 100000 + 128) >> 8;
  // Squaring lost the sign, which the dot product still has; a negative one means an angle above
  // 90 degrees.
  if (dot < 0) c = -c;
  const int* cosine = Engine().sorted_cosine_table;
  int i0 = 0;
  // Computed cosines seldom equal an entry exactly, so the return value is ignored and the index
  // is used.
  COM_tree_search(&i0, cosine, Engine().sorted_angle_table, 181, static_cast<int>(c));
  if (i0 < 0) i0 = 0;
  if (i0 > 180) i0 = 180;
  *angle = 180 - i0;
  auto distance = [&](int j) { return std::llabs(cosine[j] - c); };
  int j = i0;
  while (j > 0 && distance(j - 1) < distance(j)) --j;
  while (j < 180 && distance(j + 1) <= distance(j)) ++j;
  int f = 0;
  // The fraction tells how far c lies between two neighbouring entries, in 1/256 of their
  // distance. The index guards keep the read of the neighbour inside the table.
  if (c >= cosine[j] && j < 180) {
    const long long span = cosine[j + 1] - cosine[j];
    if (span != 0) f = static_cast<int>(((c - cosine[j]) * 256 + span / 2) / span);
  } else if (c < cosine[j] && j > 0) {
    const long long span = cosine[j] - cosine[j - 1];
    if (span != 0) f = static_cast<int>(((c - cosine[j - 1]) * 256 + span / 2) / span);
  }
  *fraction = f;
  return 0;
}

int LimitToScreen(POINT_st* p0, POINT_st* p1) {
  const int X = Engine().decode_image_info.width - 1, Y = Engine().decode_image_info.height - 1;
  auto inside = [&](const POINT_st& p) { return p.x >= 0 && p.x <= X && p.y >= 0 && p.y <= Y; };
  if (inside(*p0) && inside(*p1)) return 0;
  auto clamp = [](int v, int hi) { return v < 0 ? 0 : (v > hi ? hi : v); };
  // Vertical and horizontal lines are settled first, because the general case divides by both dx
  // and dy.
  if (p0->x == p1->x) {
    if (p0->x < 0 || p0->x > X) return -1;
    p0->y = clamp(p0->y, Y);
    p1->y = clamp(p1->y, Y);
    return 0;
  }
  if (p0->y == p1->y) {
    if (p0->y < 0 || p0->y > Y) return -1;
    p0->x = clamp(p0->x, X);
    p1->x = clamp(p1->x, X);
    return 0;
  }
  const long long x0 = p0->x, y0 = p0->y, dx = p1->x - p0->x, dy = p1->y - p0->y;
  const long long yL = y0 + (0 - x0) * dy / dx, yR = y0 + (X - x0) * dy / dx;
  const long long xT = x0 + (0 - y0) * dx / dy, xB = x0 + (Y - y0) * dx / dy;
  POINT_st a = *p0, b = *p1;
  int met = 0;
  auto move = [&](bool beyondA, bool beyondB, long long mx, long long my) {
    // Every crossing that lies on the screen is counted, even if it moves neither end, because the
    // count shows whether the line meets the image at all.
    ++met;
    if (beyondA) a = {static_cast<int>(mx), static_cast<int>(my)};
    else if (beyondB) b = {static_cast<int>(mx), static_cast<int>(my)};
  };
  // With X = 639 and Y = 479, the segment (-100,0)-(100,200) has yL = 100, so its first end moves
  // to (0,100). It also crosses the bottom at x = 379, but no end lies beyond that border, so
  // nothing moves there.
  if (yL >= 0 && yL <= Y) move(a.x < 0, b.x < 0, 0, yL);
  if (yR >= 0 && yR <= Y) move(a.x > X, b.x > X, X, yR);
  if (xT >= 0 && xT <= X) move(a.y < 0, b.y < 0, xT, 0);
  if (xB >= 0 && xB <= X) move(a.y > Y, b.y > Y, xB, Y);
  // Fewer than two crossings mean that the line misses the screen. The work was done on copies, so
  // the caller's points are unchanged.
  if (met < 2) return -1;
  *p0 = a;
  *p1 = b;
  return 0;
}

}  // namespace legacy
