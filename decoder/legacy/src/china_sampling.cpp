/*
 * Turns the fitted lattice points of a symbol into a map of 0 and 1 modules. Module centres are
 * first laid off along the lattice lines in both directions; each module is then placed where the
 * segment between its two row lines crosses the one between its two column lines, and its grey
 * value is read there. The grey values are sharpened as a whole and thresholded one lattice cell
 * at a time. The stages share buffers in the engine's work area and must run in this order.
 */
#include "legacy/engine.h"
#include "legacy/china.h"
#include "legacy/engine_state.h"
#include "legacy/geometry.h"
#include "legacy/line_sampler.h"

namespace legacy {


namespace {

EngineState::ChinaSamplingWork& Work() { return Engine().chinaSampling; }

int Dominant(const POINT_st& a, const POINT_st& b) {
  const int dx = a.x > b.x ? a.x - b.x : b.x - a.x, dy = a.y > b.y ? a.y - b.y : b.y - a.y;
  return dx > dy ? dx : dy;
}

// The point at `distance` (dominant axis) from a towards b, extrapolated past b when longer.
bool LayOff(POINT_st* out, int distance, const POINT_st& a, const POINT_st& b) {
  // Equal points are refused, since span is the divisor below. A distance below 0 lands before a.
  const int span = Dominant(a, b);
  if (span < 1) return false;
  const long long dx = static_cast<long long>(b.x) - a.x, dy = static_cast<long long>(b.y) - a.y;
  // Rounds halves away from zero, so both directions behave alike: from (0, 0) towards (100, -30),
  // distance 25 gives y = -7.5, which becomes -8.
  auto div = [](long long n, long long d) { return n >= 0 ? (n + d / 2) / d : -((-n + d / 2) / d); };
  const long long x = a.x + div(dx * distance, span), y = a.y + div(dy * distance, span);
  // Points far outside any image are refused: the intersections multiply coordinates.
  if (x > kChinaMaxPoint || x < -kChinaMaxPoint || y > kChinaMaxPoint || y < -kChinaMaxPoint) return false;
  out->x = static_cast<int>(x);
  out->y = static_cast<int>(y);
  return true;
}

// Module centres of one lattice line whose lattice points are pts[0 .. m + 1]; `scale` is the
// module scale along the line for symbols without alignment lines.
bool LinePoints(POINT_st* out, const POINT_st* pts, const int* p, const CHINA_FUNCTION_INFO_st* info, int mode,
                const int* scale) {
  const int m = info->param_M;
  if (m == 0) {
    // One interval: the odd half-modules, rescaled so that the line's second point falls on
    // half-module 2 x (size - 1).
    const long long span = static_cast<long long>(scale[2 * (info->size - 1)]) - scale[0];
    if (span < 1) return false;
    const long long length = Dominant(pts[0], pts[1]);
    // With a uniform scale of 10 per half-module, size 23 and a length of 4400, span is 440:
    // module 0 lands at 100 and module 22 at 4500, which is 100 past the second point.
    for (int module = 0; module < info->size; ++module) {
      const long long d = (static_cast<long long>(scale[2 * module + 1]) - scale[0]) * length / span;
      if (d > kChinaMaxPoint || d < -kChinaMaxPoint) return false;
      if (!LayOff(&out[module], static_cast<int>(d), pts[0], pts[1])) return false;
    }
    return true;
  }
  for (int j = 0; j <= m; ++j) {
    // The fit needs three lattice points, so the last interval reuses the window of the one before
    // it.
    const int pair = j < m ? j : m - 1;
    const int w = p[pair + 1] - p[pair], k = p[pair + 2] - p[pair + 1];
    const int ab = Dominant(pts[pair], pts[pair + 1]), bc = Dominant(pts[pair + 1], pts[pair + 2]);
    int index[3] = {0, 2 * w, 2 * (w + k)};
    // The scale must reach half-module 2 * (w + k) + 1, the centre of the module that starts at
    // the window's third point. QR_calc_scale writes count + 1 entries, hence the strict bound
    // below.
    const int count = 2 * (w + k) + 2;
    if (count >= static_cast<int>(sizeof Work().g_scale / sizeof Work().g_scale[0])) return false;
    Work().g_scale[0] = 0;
    Work().g_scale[1] = ab;
    Work().g_scale[2] = ab + bc;
    if (QR_calc_scale(Work().g_scale, index, count, mode) != 0) return false;
    // Distances are laid off from pts[j], so the scale at that point is subtracted. It is 0 except
    // in the last interval, where pts[j] is the window's second point.
    const int first = 2 * (p[j] - p[pair]);
    const int last = j == m ? info->size - 1 : p[j + 1] - 1;
    for (int module = p[j]; module <= last; ++module) {
      const int h = 2 * (module - p[pair]) + 1;
      if (!LayOff(&out[module], Work().g_scale[h] - Work().g_scale[first], pts[j], pts[j + 1])) return false;
    }
  }
  return true;
}

// The lattice interval holding module `module`.
int Interval(int module, const int* p, int m) {
  // Stopping at m puts the module at p[m + 1] into the last interval: with p = 0, 10, 20 and m =
  // 1, modules 10 to 20 give 1.
  int j = 0;
  while (j < m && module >= p[j + 1]) ++j;
  return j;
}

int Grey(const POINT_st& pt) {
  if (pt.x < 0 || pt.y < 0) return 0;
  const int x = pt.x / 32, y = pt.y / 32;
  // The image's outermost pixels and beyond read as dark.
  if (x < 1 || y < 1 || x >= Engine().decode_image_info.width - 1 || y >= Engine().decode_image_info.height - 1) return 0;
  // Points are in 1/32 pixel and the remainder picks a quarter pixel: 1000 is pixel 31, quarter 1.
  return get_gray_dot((pt.x % 32) / 8, (pt.y % 32) / 8, x, y, 0, 0);
}

}  // namespace

int sample_CHINA_modules(const CHINA_FUNCTION_INFO_st* info, int mode) {
  const int m = info->param_M, size = info->size;
  if (m < 0 || m + 2 > kChinaLattice || size > kChinaMaxSize) return -1;
  int p[kChinaLattice];
  p[0] = 0;
  // Module numbers of the lattice lines: param_M = 1, param_R = 11 and param_K = 10 give 0, 10,
  // 20.
  for (int l = 1; l <= m + 1; ++l) p[l] = m == 0 ? size - 1 : info->param_R - 1 + info->param_K * (l - 1);
  POINT_st line[kChinaLattice];
  for (int i = 0; i <= m + 1; ++i) {
    if (!LinePoints(Work().g_rowLinePoints[i], Engine().CHINA_lattice_points[i], p, info, mode, Engine().CHINA_module_scale[0])) return -1;
    for (int j = 0; j <= m + 1; ++j) line[j] = Engine().CHINA_lattice_points[j][i];
    if (!LinePoints(Work().g_colLinePoints[i], line, p, info, mode, Engine().CHINA_module_scale[1])) return -1;
  }
  // The decoded area: the ends of the last and the first row line, in whole pixels.
  const POINT_st corners[4] = {Work().g_rowLinePoints[m + 1][0], Work().g_rowLinePoints[m + 1][size - 1],
                               Work().g_rowLinePoints[0][size - 1], Work().g_rowLinePoints[0][0]};
  for (int k = 0; k < 4; ++k) {
    Engine().CHINA_decoded_area_x[k] = (corners[k].x + 16) / 32;
    Engine().CHINA_decoded_area_y[k] = (corners[k].y + 16) / 32;
  }
  for (int r = 0; r < size; ++r) {
    const int jr = Interval(r, p, m);
    for (int c = 0; c < size; ++c) {
      const int jc = Interval(c, p, m);
      const POINT_st across[2] = {Work().g_rowLinePoints[jr][c], Work().g_rowLinePoints[jr + 1][c]};
      const POINT_st along[2] = {Work().g_colLinePoints[jc][r], Work().g_colLinePoints[jc + 1][r]};
      POINT_st at;
      // A failed crossing gives up before CHINA_module_map is touched, though the decoded area has
      // been updated by then.
      if (Calc_Intsec3(0, &at, across, along) != 0) return -1;
      Work().g_samples[r * kChinaMapStride + c] = static_cast<unsigned short>(Grey(at));
    }
  }
  picdot_laplacian(Work().g_sharp, Work().g_samples, size, size, kChinaMapStride);
  for (int cr = 0; cr <= m; ++cr) {
    const int r0 = p[cr], r1 = cr == m ? size - 1 : p[cr + 1] - 1;
    for (int cc = 0; cc <= m; ++cc) {
      const int c0 = p[cc], c1 = cc == m ? size - 1 : p[cc + 1] - 1;
      int lo = 1023, hi = 0;
      for (int r = r0; r <= r1; ++r) {
        for (int c = c0; c <= c1; ++c) {
          const int v = Work().g_sharp[r * kChinaMapStride + c];
          lo = v < lo ? v : lo;
          hi = v > hi ? v : hi;
        }
      }
      // Each cell is split halfway between its own extremes, so a darker or brighter cell does not
      // shift its neighbours. Extremes 200 and 600 give 400: 399 becomes 1 and 400 becomes 0.
      const int threshold = r1 < r0 || c1 < c0 ? 511 : (hi + lo) / 2;
      for (int r = r0; r <= r1; ++r) {
        for (int c = c0; c <= c1; ++c) {
          Engine().CHINA_module_map[r * kChinaMapStride + c] = Work().g_sharp[r * kChinaMapStride + c] < threshold ? 1 : 0;
        }
      }
    }
  }
  return 0;
}

}  // namespace legacy
