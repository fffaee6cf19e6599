// MaxiCode module grid helpers: the refined bullseye centre and ring profile, sub-pixel image
// sampling, and the guide-line operations (parallelogram completion, respacing, module-centre
// correction, line meeting points, band sampling into MX_bits).
#pragma once

#include <cstdint>

#include "legacy/maxicode.h"

namespace legacy {

using XY_t = MxPoint;
struct XYZ_t {
  int x;
  int y;
  int z;
};

extern const int MX_sin16[360];  // round(65536 sin theta)
extern const int MX_cos16[360];



int ImgValue0(int y, int x);
int ImgValueAve(int y, int x);
XY_t ImgValueTH(int y, int x, int dir);
XY_t ImgSame4(int y, int x, int dir);
void Quadrant(XYZ_t xs, XYZ_t ys, XYZ_t* light, XYZ_t* dark);
int CenterRadii(int cx, int cy, int up, int down, int left, int right);

// Grid positions are kept within 8,192 pixels of the origin in 16.16, so that no estimate from a
// damaged image overflows the arithmetic that follows it.
inline int ClampPosition(long long v) {
  constexpr long long kLimit = 1LL << 29;
  return static_cast<int>(v < -kLimit ? -kLimit : (v > kLimit ? kLimit : v));
}
inline int ClampPosition(float v) {
  constexpr float kLimit = 536870912.0f;
  return static_cast<int>(v < -kLimit ? -kLimit : (v > kLimit ? kLimit : v));
}

// 4096 / k (4096 for k = 0): dividing a distance into k steps.
int StepFactor(int k);
void MX_build_block_table();
XY_t Point4_Calc(XY_t p0, XY_t p1, XY_t p2, XY_t w1, XY_t w2);
void Average(int row, int col, int before, int n, int after);
XYZ_t SetCenter(int x, int y, int s);
int AdjustXY36(XY_t p0, XY_t p1, int row, int col, int dir, int n);
int PowCos2A(XY_t x, XY_t p, XY_t q);
int SelectPoint(int a, int b, int c, int d, int e, int f);
int SelectPoint3(int a, int b, int c, int d, int e, int f, int g, int h, int l);
void ModuleSet(int a, int b, int n, int start);

}  // namespace legacy

namespace legacy {

// One hexagon of orientation groups: per group its run (middle, length, last direction), the sums
// of the Orien1 sample points over the run and their number, and the points at its middle.
struct HexagonRecord {
  int dir[6];
  int len[6];
  int deviation;
  int total;
  int scale;
  int last[6];
  long long sum[6][6];  // x0, y0, x1, y1, x2, y2
  int count[6];
  int px[3][6], py[3][6];
  int cls[3][6];
  int code[6];
};

constexpr int kHexagons = 20;

XY_t OnCircle(XY_t v, int scale, int tol);
int PatternFind();
int PatternSearch(int attempt);
int Calc_P4(int g);
int ModuleLocation(int cx, int cy, int up, int down, int left, int right, int attempt);
// One phase (1-5) of the guide-line construction that ModuleLocation runs after the orientation
// search; `right` is the finder's distance to the right, as ModuleLocation takes it.
void MxGridPhase(int phase, int right);

}  // namespace legacy
