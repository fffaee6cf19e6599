// Han Xin alignment lattice: crossing points predicted from the finders along the symbol's edges,
// located on the alignment bars that meet there, the rest completed from located neighbours; then
// the modules are sampled through it and the codewords read. Also the Han Xin decoder itself.
#include <cstring>

#include "legacy/china.h"
#include "legacy/common_helpers.h"
#include "legacy/geometry.h"
#include "legacy/line_sampler.h"
#include "legacy/settings_getters.h"

namespace legacy {

int CHINA_m0_reference[2][2];
int CHINA_lattice_located = 0;

namespace {

POINT_st g_predicted[kChinaLattice][kChinaLattice];
POINT_st g_next[kChinaLattice][kChinaLattice];
int g_nextStatus[kChinaLattice * kChinaLattice];
constexpr int kProbes = 13;
constexpr int kProbeRuns = 40;
int g_probeRuns[kProbes][kProbeRuns];
int g_probeCount[kProbes];
POINT_st g_probeStart[kProbes], g_probeEnd[kProbes];
CHINA_RUNLENGTH_st g_probe;

int Abs(int v) { return v < 0 ? -v : v; }

int Dominant(const POINT_st& a, const POINT_st& b) {
  const int dx = Abs(a.x - b.x), dy = Abs(a.y - b.y);
  return dx > dy ? dx : dy;
}

bool LayOff(POINT_st* out, int distance, const POINT_st& a, const POINT_st& b) {
  if (Dominant(a, b) < 1) return false;
  const long long dx = static_cast<long long>(b.x) - a.x, dy = static_cast<long long>(b.y) - a.y;
  const long long span = Dominant(a, b);
  auto div = [](long long n, long long d) { return n >= 0 ? (n + d / 2) / d : -((-n + d / 2) / d); };
  const long long x = a.x + div(dx * distance, span), y = a.y + div(dy * distance, span);
  if (x > kChinaMaxPoint || x < -kChinaMaxPoint || y > kChinaMaxPoint || y < -kChinaMaxPoint) return false;
  *out = POINT_st{static_cast<int>(x), static_cast<int>(y)};
  return true;
}


// One edge of the symbol as a one-dimensional perspective map: module position t (0 .. n) from
// `from` towards `to`, through a third point `mid` at half-module hm.
struct Edge {
  POINT_st from, to;
  int scale[2 * 190 + 2];
  bool ok = false;
};
Edge g_edges[4];  // 0 bottom (map row line 0), 1 top, 2 left (map column line 0), 3 right

bool BuildEdge(Edge* e, const POINT_st& from, const POINT_st& to, const POINT_st& mid, int hm, int n, int mode) {
  e->ok = false;
  e->from = from;
  e->to = to;
  const int span = Dominant(from, to);
  if (span < 32) return false;
  int coord[2 * 190 + 2];
  int index[3] = {0, hm, 2 * n};
  coord[0] = 0;
  coord[1] = Dominant(from, mid);
  coord[2] = span;
  if (QR_calc_scale(coord, index, 2 * n, mode) != 0) return false;
  for (int h = 0; h <= 2 * n; ++h) e->scale[h] = coord[h];
  e->ok = true;
  return true;
}

// The point of the edge at half-module h.
bool EdgePoint(const Edge& e, int h, POINT_st* out) { return LayOff(out, e.scale[h], e.from, e.to); }

// Light-to-dark edge of an alignment bar from a to b, crossed by 13 probes running along `dir`
// (towards the dark side). The fitted line's points go to g_edgeX/Y; false when no edge agrees.
bool FitBar(const POINT_st& a, const POINT_st& b, const POINT_st& dir, int tolerance, Line_st* line) {
  const int dx = b.x - a.x, dy = b.y - a.y;
  // dx * dx + dy * dy stays inside an int.
  if (Abs(dx) >= 1 << 15 || Abs(dy) >= 1 << 15) return false;
  const int length = int_sqrt33(dx * dx + dy * dy);
  if (length < 64) return false;
  POINT_st n{-dy, dx};
  if (static_cast<long long>(n.x) * dir.x + static_cast<long long>(n.y) * dir.y < 0) n = POINT_st{dy, -dx};
  // Half the bar's length on either side, measured along the probe's dominant axis.
  POINT_st half{};
  if (COM_enlarge_vector(&half.x, &half.y, n.x, n.y, length / 2) != 0) return false;
  for (int k = 0; k < kProbes; ++k) {
    const POINT_st c{a.x + static_cast<int>(static_cast<long long>(dx) * (k + 2) / 16),
                     a.y + static_cast<int>(static_cast<long long>(dy) * (k + 2) / 16)};
    POINT_st s{(c.x - half.x + 16) >> 5, (c.y - half.y + 16) >> 5}, e{(c.x + half.x + 16) >> 5, (c.y + half.y + 16) >> 5};
    g_probeCount[k] = 0;
    g_probeStart[k] = s;
    g_probeEnd[k] = e;
    if (COM_clip_xy(&s.x, &s.y, &e.x, &e.y) != 0 || s.x != g_probeStart[k].x || s.y != g_probeStart[k].y) continue;
    g_probe.start = s;
    g_probe.end = e;
    g_probe.runs = g_probeRuns[k];
    g_probe.capacity = kProbeRuns;
    if (china_make_runlength(&g_probe) == 0) g_probeCount[k] = g_probe.run_count;
  }
  // Candidates: the light-to-dark edges of the probe at 11/16.
  const int ref = 9;
  if (g_probeCount[ref] < 2) return false;
  long long bestScore = -1;
  int bestMatched = 0;
  int bestX[kProbes], bestY[kProbes];
  int end = 0;
  for (int r = 0; r + 1 < g_probeCount[ref]; ++r) {
    end += g_probeRuns[ref][r];
    if ((r & 1) != 0) continue;
    int misses = 0, matched = 0;
    long long sum = 0;
    int xs[kProbes], ys[kProbes];
    for (int k = 0; k < kProbes && misses < 4; ++k) {
      int s = 0, i = 0;
      for (; i < g_probeCount[k]; ++i) {
        if (s + g_probeRuns[k][i] > end) break;
        s += g_probeRuns[k][i];
      }
      // The edge that ends the light run holding that distance (or the one before it).
      int pos = -1;
      if (i < g_probeCount[k]) pos = (i & 1) == 0 ? s + g_probeRuns[k][i] : s;
      if (i >= g_probeCount[k] || pos < 0 || Abs(pos - end) > tolerance) {
        ++misses;
        continue;
      }
      const POINT_st ps{g_probeStart[k].x * 32, g_probeStart[k].y * 32}, pe{g_probeEnd[k].x * 32, g_probeEnd[k].y * 32};
      POINT_st at = ps;
      transfer_ryo2xyC(&at, pos * 32, &ps, &pe);
      const POINT_st c{a.x + static_cast<int>(static_cast<long long>(dx) * (k + 2) / 16),
                       a.y + static_cast<int>(static_cast<long long>(dy) * (k + 2) / 16)};
      const long long ex = (at.x - c.x) >> 5, ey = (at.y - c.y) >> 5;
      sum += ex * ex + ey * ey;
      xs[matched] = at.x;
      ys[matched] = at.y;
      ++matched;
    }
    if (misses >= 4 || matched < 3) continue;
    const long long score = sum / matched * (2 * misses + 1);
    if (bestScore < 0 || score < bestScore) {
      bestScore = score;
      bestMatched = matched;
      std::memcpy(bestX, xs, sizeof xs);
      std::memcpy(bestY, ys, sizeof ys);
    }
  }
  const long long tolPixels = (tolerance + 31) / 32;
  if (bestScore < 0 || bestScore >= 4 * tolPixels * tolPixels + 4) return false;
  return Least_Sqr66(10, bestX, bestY, bestMatched, line) == 0;
}

int Status(int i, int j) { return CHINA_lattice_status[i * kChinaLattice + j]; }
void SetStatus(int i, int j, int s) { CHINA_lattice_status[i * kChinaLattice + j] = s; }

// Lattice point (i, j) located where the alignment bars meeting there cross.
bool Locate(const CHINA_FUNCTION_INFO_st* info, int i, int j, int tolerance, POINT_st* out) {
  const int last = info->param_M + 1;
  const POINT_st& p = CHINA_lattice_points[i][j];
  // The row bar runs to the left interval when (j - 1 + i) is odd, else to the right one.
  const int jn = ((j - 1 + i) & 1) != 0 ? j - 1 : j + 1;
  const int in = ((i - 1 + j) & 1) != 0 ? i - 1 : i + 1;
  if (jn < 0 || jn > last || in < 0 || in > last) return false;
  const POINT_st& rowOther = CHINA_lattice_points[i][jn];
  const POINT_st& colOther = CHINA_lattice_points[in][j];
  const int iu = i < last ? i + 1 : i, id = i > 0 ? i - 1 : i, ju = j < last ? j + 1 : j, jd = j > 0 ? j - 1 : j;
  const POINT_st rowDir{CHINA_lattice_points[iu][j].x - CHINA_lattice_points[id][j].x,
                        CHINA_lattice_points[iu][j].y - CHINA_lattice_points[id][j].y};
  const POINT_st colDir{CHINA_lattice_points[i][ju].x - CHINA_lattice_points[i][jd].x,
                        CHINA_lattice_points[i][ju].y - CHINA_lattice_points[i][jd].y};
  Line_st rowLine{-1, 0, 0}, colLine{-1, 0, 0};
  if (!FitBar(p, rowOther, rowDir, tolerance, &rowLine)) return false;
  if (!FitBar(p, colOther, colDir, tolerance, &colLine)) return false;
  int x = 0, y = 0;
  if (Calc_Intsec2(1024, &rowLine, &colLine, &x, &y) != 0) return false;
  if (Abs(x - p.x) > 2 * tolerance || Abs(y - p.y) > 2 * tolerance) return false;
  *out = POINT_st{x, y};
  return true;
}

// Points not located: crossing of the lines through the two nearest usable neighbours in their
// row and column, else the prediction.
void Complete(int last, const int* p) {
  const int count = last + 1;
  for (int i = 0; i <= last; ++i) {
    for (int j = 0; j <= last; ++j) {
      g_next[i][j] = CHINA_lattice_points[i][j];
      g_nextStatus[i * kChinaLattice + j] = Status(i, j);
      if (Status(i, j) == 2) continue;
      int row[2], col[2];
      const bool inRow = QR_get_2nn_index(6, 0, row, j, i, count) == 0;
      const bool inColumn = QR_get_2nn_index(6, 1, col, j, i, count) == 0;
      // Without two usable points in a direction, that direction's line is the predicted one.
      const POINT_st a[2] = {inRow ? CHINA_lattice_points[i][row[0]] : g_predicted[i][0],
                             inRow ? CHINA_lattice_points[i][row[1]] : g_predicted[i][last]};
      const POINT_st b[2] = {inColumn ? CHINA_lattice_points[col[0]][j] : g_predicted[0][j],
                             inColumn ? CHINA_lattice_points[col[1]][j] : g_predicted[last][j]};
      POINT_st at{};
      if (inRow && inColumn && Calc_Intsec3(0, &at, a, b) == 0 && Abs(at.x) < kChinaMaxPoint &&
          Abs(at.y) < kChinaMaxPoint) {
        g_next[i][j] = at;
        g_nextStatus[i * kChinaLattice + j] = 3;
        continue;
      }
      if (inRow != inColumn) {
        // One direction only: its two points give the spacing, laid off by module positions.
        const int k0 = inRow ? row[0] : col[0], k1 = inRow ? row[1] : col[1], k = inRow ? j : i;
        const POINT_st& u = inRow ? a[0] : b[0];
        const POINT_st& v = inRow ? a[1] : b[1];
        if (p[k1] != p[k0]) {
          const long long num = p[k] - p[k0], den = p[k1] - p[k0];
          g_next[i][j] = POINT_st{static_cast<int>(u.x + (static_cast<long long>(v.x) - u.x) * num / den),
                                  static_cast<int>(u.y + (static_cast<long long>(v.y) - u.y) * num / den)};
          g_nextStatus[i * kChinaLattice + j] = 4;
          continue;
        }
      }
      g_next[i][j] = g_predicted[i][j];
      g_nextStatus[i * kChinaLattice + j] = 4;
    }
  }
  for (int i = 0; i <= last; ++i) {
    for (int j = 0; j <= last; ++j) {
      CHINA_lattice_points[i][j] = g_next[i][j];
      SetStatus(i, j, g_nextStatus[i * kChinaLattice + j]);
    }
  }
}

bool Corner(const CHINA_FINDER_INFO_st& f, int k, POINT_st* out) {
  if (f.found == 0) return false;
  *out = f.edge[k];
  return true;
}

bool Cross(const POINT_st& a0, const POINT_st& a1, const POINT_st& b0, const POINT_st& b1, POINT_st* out) {
  const POINT_st a[2] = {a0, a1}, b[2] = {b0, b1};
  return Calc_Intsec3(0, out, a, b) == 0 && Abs(out->x) < kChinaMaxPoint && Abs(out->y) < kChinaMaxPoint;
}

}  // namespace

int get_CHINA_alignment_pattern(int mode, CHINA_FUNCTION_INFO_st* info, CHINA_FINDER_INFO_st* f) {
  const int n = info->size, m = info->param_M, last = m + 1;
  if (n < 23 || n > kChinaMaxSize || last + 1 > kChinaLattice) return -1;
  // The symbol's corners: top left, top right, bottom right (slots 0-2's outer corners) and bottom
  // left (slot 3's, whose pattern is reversed).
  POINT_st TL{}, TR{}, BR{}, BL{};
  bool has[4] = {Corner(f[0], 0, &TL), Corner(f[1], 0, &TR), Corner(f[2], 0, &BR), Corner(f[3], 2, &BL)};
  const int found = has[0] + has[1] + has[2] + has[3];
  if (found < 1) return -1;
  const bool given[4] = {has[0], has[1], has[2], has[3]};
  // Points seven modules along each edge from the corner that a found finder marks.
  // Missing corners: where the two symbol edges through them meet, else the parallelogram.
  for (int pass = 0; pass < 2; ++pass) {
    if (!has[0] && has[1] && has[3]) has[0] = Cross(f[1].edge[0], f[1].edge[3], f[3].edge[2], f[3].edge[3], &TL);
    if (!has[1] && has[0] && has[2]) has[1] = Cross(f[0].edge[0], f[0].edge[1], f[2].edge[0], f[2].edge[3], &TR);
    if (!has[2] && has[1] && has[3]) has[2] = Cross(f[1].edge[0], f[1].edge[1], f[3].edge[2], f[3].edge[1], &BR);
    if (!has[3] && has[0] && has[2]) has[3] = Cross(f[0].edge[0], f[0].edge[3], f[2].edge[0], f[2].edge[1], &BL);
  }
  if (!has[0] && has[1] && has[2] && has[3]) TL = POINT_st{TR.x + BL.x - BR.x, TR.y + BL.y - BR.y}, has[0] = true;
  if (!has[1] && has[0] && has[2] && has[3]) TR = POINT_st{TL.x + BR.x - BL.x, TL.y + BR.y - BL.y}, has[1] = true;
  if (!has[2] && has[0] && has[1] && has[3]) BR = POINT_st{TR.x + BL.x - TL.x, TR.y + BL.y - TL.y}, has[2] = true;
  if (!has[3] && has[0] && has[1] && has[2]) BL = POINT_st{TL.x + BR.x - TR.x, TL.y + BR.y - TR.y}, has[3] = true;
  // Still missing: the symbol's side (n modules) laid off along a found finder's outer edge,
  // seven modules of it measured on the finder itself.
  auto extend = [&](bool from, const POINT_st& c, const POINT_st& towards, POINT_st* out, bool* have) {
    if (*have || !from) return;
    *out = POINT_st{static_cast<int>(c.x + (static_cast<long long>(towards.x) - c.x) * n / 7),
                    static_cast<int>(c.y + (static_cast<long long>(towards.y) - c.y) * n / 7)};
    *have = Abs(out->x) < kChinaMaxPoint && Abs(out->y) < kChinaMaxPoint;
  };
  for (int pass = 0; pass < 2; ++pass) {
    extend(has[1] && f[1].found, f[1].edge[0], f[1].edge[3], &TL, &has[0]);
    extend(has[3] && f[3].found, f[3].edge[2], f[3].edge[3], &TL, &has[0]);
    extend(has[0] && f[0].found, f[0].edge[0], f[0].edge[1], &TR, &has[1]);
    extend(has[2] && f[2].found, f[2].edge[0], f[2].edge[3], &TR, &has[1]);
    extend(has[1] && f[1].found, f[1].edge[0], f[1].edge[1], &BR, &has[2]);
    extend(has[3] && f[3].found, f[3].edge[2], f[3].edge[1], &BR, &has[2]);
    extend(has[0] && f[0].found, f[0].edge[0], f[0].edge[3], &BL, &has[3]);
    extend(has[2] && f[2].found, f[2].edge[0], f[2].edge[1], &BL, &has[3]);
  }
  if (!(has[0] && has[1] && has[2] && has[3])) return -1;
  // Each edge's perspective map through its corners and its midpoint, which lies on the line from
  // the symbol's centre towards the vanishing point of the crossing edges (or parallel to them).
  POINT_st centre{};
  if (!Cross(TL, BR, TR, BL, &centre)) return -1;
  auto middle = [&](const POINT_st& a, const POINT_st& b, const POINT_st& c0, const POINT_st& c1, const POINT_st& d0,
                    const POINT_st& d1, POINT_st* out) {
    POINT_st vanish{};
    POINT_st towards{};
    if (Cross(c0, c1, d0, d1, &vanish) && (vanish.x != centre.x || vanish.y != centre.y)) {
      towards = vanish;
    } else {
      towards = POINT_st{centre.x + (c1.x - c0.x) + (d1.x - d0.x), centre.y + (c1.y - c0.y) + (d1.y - d0.y)};
    }
    return Cross(a, b, centre, towards, out);
  };
  POINT_st mb{}, mt{}, ml{}, mr{};
  if (!middle(BL, BR, BL, TL, BR, TR, &mb) || !middle(TL, TR, BL, TL, BR, TR, &mt) ||
      !middle(BL, TL, BL, BR, TL, TR, &ml) || !middle(BR, TR, BL, BR, TL, TR, &mr)) {
    return -1;
  }
  if (!BuildEdge(&g_edges[0], BL, BR, mb, n, n, mode) || !BuildEdge(&g_edges[1], TL, TR, mt, n, n, mode) ||
      !BuildEdge(&g_edges[2], BL, TL, ml, n, n, mode) || !BuildEdge(&g_edges[3], BR, TR, mr, n, n, mode)) {
    return -1;
  }
  // Lattice line l sits at module boundary P(l): map row line i at printed height n - P(i),
  // map column line j at P(j).
  int p[kChinaLattice];
  p[0] = 0;
  for (int l = 1; l <= last; ++l) p[l] = m == 0 ? n - 1 : info->param_R - 1 + info->param_K * (l - 1);
  std::memset(CHINA_lattice_status, 0, sizeof CHINA_lattice_status);
  for (int i = 0; i <= last; ++i) {
    for (int j = 0; j <= last; ++j) {
      POINT_st l0{}, l1{}, b0{}, b1{};
      if (!EdgePoint(g_edges[2], 2 * p[i], &l0) || !EdgePoint(g_edges[3], 2 * p[i], &l1) ||
          !EdgePoint(g_edges[0], 2 * p[j], &b0) || !EdgePoint(g_edges[1], 2 * p[j], &b1)) {
        return -1;
      }
      if (!Cross(l0, l1, b0, b1, &g_predicted[i][j])) return -1;
      CHINA_lattice_points[i][j] = g_predicted[i][j];
      SetStatus(i, j, 1);
    }
  }
  // The four lattice corners stand as the finders give them.
  // Corners laid off from another finder are only predictions: completion may move them.
  SetStatus(0, 0, given[3] ? 2 : 1);
  SetStatus(0, last, given[2] ? 2 : 1);
  SetStatus(last, 0, given[0] ? 2 : 1);
  SetStatus(last, last, given[1] ? 2 : 1);
  const POINT_st mean{(CHINA_lattice_points[0][0].x + CHINA_lattice_points[0][last].x +
                         CHINA_lattice_points[last][0].x + CHINA_lattice_points[last][last].x) / 4,
                        (CHINA_lattice_points[0][0].y + CHINA_lattice_points[0][last].y +
                         CHINA_lattice_points[last][0].y + CHINA_lattice_points[last][last].y) / 4};
  if (point_in_inner_frame(mean.x >> 5, mean.y >> 5, 0) == 0) return -1;
  // Tracking tolerances from the finders' runs: one module.
  const CHINA_FINDER_INFO_st& anchor = f[3].found ? f[3] : f[1].found ? f[1] : f[0].found ? f[0] : f[2];
  int S = 0;
  for (int k = 0; k < 5; ++k) S += anchor.runs_first[k] + anchor.runs_second[k];
  const int tolerance = S < 903 ? 64 : ((S + 1) / 2 + 3) / 7;
  g_probe.line_mode = CHINA_line_mode;
  g_probe.quarter_module = ((S + 1) / 2 + 14) / 28;
  g_probe.feature_size = (((S + 1) / 2 + 1) / 2 + 16) / 32;
  g_probe.min_contrast = 120;
  CHINA_lattice_located = 0;
  if (m > 0) {
    // Two rounds: the second starts from the points the first located or completed.
    for (int round = 0; round < 2; ++round) {
      for (int i = 1; i < last; ++i) {
        for (int j = 1; j < last; ++j) {
          if (Status(i, j) == 2) continue;
          POINT_st at{};
          if (Locate(info, i, j, tolerance, &at)) {
            g_next[i][j] = at;
            g_nextStatus[i * kChinaLattice + j] = 2;
          } else {
            g_nextStatus[i * kChinaLattice + j] = 0;
          }
        }
      }
      for (int i = 1; i < last; ++i) {
        for (int j = 1; j < last; ++j) {
          if (Status(i, j) == 2 || g_nextStatus[i * kChinaLattice + j] != 2) continue;
          CHINA_lattice_points[i][j] = g_next[i][j];
          SetStatus(i, j, 2);
          ++CHINA_lattice_located;
        }
      }
      Complete(last, p);
    }
    // Corners laid off from another finder: where the completed boundary lines meet.
    for (int ci = 0; ci < 4 && last >= 3; ++ci) {
      const int i = ci < 2 ? 0 : last, j = (ci & 1) == 0 ? 0 : last;
      if (Status(i, j) == 2) continue;
      const int i1 = i == 0 ? 1 : last - 1, i2 = i == 0 ? 2 : last - 2, j1 = j == 0 ? 1 : last - 1,
                j2 = j == 0 ? 2 : last - 2;
      const POINT_st a[2] = {CHINA_lattice_points[i][j1], CHINA_lattice_points[i][j2]};
      const POINT_st b[2] = {CHINA_lattice_points[i1][j], CHINA_lattice_points[i2][j]};
      POINT_st at{};
      if (Calc_Intsec3(0, &at, a, b) == 0 && Abs(at.x) < kChinaMaxPoint && Abs(at.y) < kChinaMaxPoint) {
        CHINA_lattice_points[i][j] = at;
        SetStatus(i, j, 4);
      }
    }
  } else {
    // Module centres straight from the edges: where seven modules lie along each lattice line.
    CHINA_m0_reference[0][0] = g_edges[0].scale[14];
    CHINA_m0_reference[0][1] = g_edges[1].scale[14];
    CHINA_m0_reference[1][0] = g_edges[2].scale[14];
    CHINA_m0_reference[1][1] = g_edges[3].scale[14];
  }
  if (sample_CHINA_modules(info, mode) != 0) return -1;
  return read_CHINA_codewords(info);
}

unsigned char decode_china(int /*kind*/) {
  if (GetChineseSensibleEnable() == 0 || CHINA_finder_count <= 0) return 0x81;
  CHINA_runlength_info_REMAINING = CHINA_runlength_info_VERIFY;
  CHINA_runlength_info_2ND = CHINA_runlength_info_VERIFY;
  search_remaining_finders_CHINA(&CHINA_finder[CHINA_finder_count - 1], &CHINA_runlength_info_REMAINING);
  if (adjust_finder_circulation_CHINA() != 0) return 0x81;
  int quality = 100, m = 0;
  if (get_CHINA_function_info(&quality, &CHINA_function_info, CHINA_finder, CHINA_finder_count) != 0) return 0x81;
  if (get_param_M(&m, CHINA_function_info.version) != 0) return 0x81;
  if (get_CHINA_alignment_pattern(1, &CHINA_function_info, CHINA_finder) != 0 &&
      (m >= 2 || get_CHINA_alignment_pattern(0, &CHINA_function_info, CHINA_finder) != 0)) {
    return 0x81;
  }
  if (develop_text_CHINA() != 0) return 0x81;
  if (CheckChineseSensibleLength(static_cast<unsigned>(CHINA_final_data_count)) == 0) return 0x81;
  if (register_CHINA_area(28, 53) != 0) return 0x81;
  return 53;
}

}  // namespace legacy
