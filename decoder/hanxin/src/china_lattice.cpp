// Han Xin alignment lattice: from one finder (the anchor) and the distances to its neighbours the
// lattice lines are predicted along the symbol's edges; crossings are located on their alignment
// bars line by line outwards from the anchor, each line's prediction refitted from what was
// located, and the rest completed from located neighbours. Then the modules are sampled through
// the lattice and the codewords read. Also the Han Xin decoder itself.
#include <cstring>

#include "hanxin/china.h"
#include "legacy_core/common_helpers.h"
#include "legacy_core/decode_driver.h"
#include "legacy_core/geometry.h"
#include "legacy_core/line_sampler.h"
#include "legacy_core/settings_getters.h"
#include "hanxin/china_state.h"

namespace legacy {


namespace {

ChinaState::ChinaLatticeWork& Work() { return ChinaEngine().chinaLattice; }
constexpr int kProbes = ChinaState::ChinaLatticeWork::kProbes;
constexpr int kProbeRuns = ChinaState::ChinaLatticeWork::kProbeRuns;

// Anchor frame: direction 0 from the anchor towards its first neighbour (along a lattice row),
// direction 1 towards its second neighbour (down a lattice column). Prediction line l of
// direction 0 is lattice row l (line 0 the anchor's edge), its points one per column line.
using Anchor = ChinaState::ChinaLatticeWork::Anchor;

int Abs(int v) { return v < 0 ? -v : v; }

int Dominant(const POINT_st& a, const POINT_st& b) {
  const int dx = Abs(a.x - b.x), dy = Abs(a.y - b.y);
  return dx > dy ? dx : dy;
}

long long DivRound(long long n, long long d) { return n >= 0 ? (n + d / 2) / d : -((-n + d / 2) / d); }

// The point at `distance` (1/32 pixel, dominant axis) from a towards b, beyond b when longer.
bool LayOff(POINT_st* out, long long distance, const POINT_st& a, const POINT_st& b) {
  const int span = Dominant(a, b);
  if (span < 1 || distance > kChinaMaxPoint * 4 || distance < -kChinaMaxPoint * 4) return false;
  const long long dx = static_cast<long long>(b.x) - a.x, dy = static_cast<long long>(b.y) - a.y;
  const long long x = a.x + DivRound(dx * distance, span), y = a.y + DivRound(dy * distance, span);
  // Points far outside any image are refused: the intersections multiply coordinates.
  if (x > kChinaMaxPoint || x < -kChinaMaxPoint || y > kChinaMaxPoint || y < -kChinaMaxPoint) return false;
  *out = POINT_st{static_cast<int>(x), static_cast<int>(y)};
  return true;
}

bool Cross(const POINT_st& a0, const POINT_st& a1, const POINT_st& b0, const POINT_st& b1, POINT_st* out) {
  const POINT_st a[2] = {a0, a1}, b[2] = {b0, b1};
  return Calc_Intsec3(0, out, a, b) == 0 && Abs(out->x) < kChinaMaxPoint && Abs(out->y) < kChinaMaxPoint;
}

// Light-to-dark edge of an alignment bar from a to b, crossed by 13 probes running along `dir`
// (towards the dark side): the line fitted through the edge the probes agree on. With the
// precision flag set (a line whose prediction was refitted) the tolerance is halved and misses
// cost nothing more; one more miss is allowed when the caller asks for it.
bool fit_CHINA_alignment_edge(const POINT_st& a, const POINT_st& b, const POINT_st& dir, int tolerance,
                              bool extraMiss, Line_st* line) {
  if (Work().g_precision != 0) tolerance /= 2;
  const int missLimit = extraMiss ? 5 : 4;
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
    Work().g_probeCount[k] = 0;
    Work().g_probeStart[k] = s;
    Work().g_probeEnd[k] = e;
    if (COM_clip_xy(&s.x, &s.y, &e.x, &e.y) != 0 || s.x != Work().g_probeStart[k].x || s.y != Work().g_probeStart[k].y) continue;
    Work().g_probe.start = s;
    Work().g_probe.end = e;
    Work().g_probe.runs = Work().g_probeRuns[k];
    Work().g_probe.capacity = kProbeRuns;
    if (china_make_runlength(&Work().g_probe) == 0) Work().g_probeCount[k] = Work().g_probe.run_count;
  }
  // Candidates: the light-to-dark edges of the probe at 11/16.
  const int ref = 9;
  if (Work().g_probeCount[ref] < 2) return false;
  long long bestScore = -1;
  int bestMatched = 0;
  int bestX[kProbes], bestY[kProbes];
  int end = 0;
  for (int r = 0; r + 1 < Work().g_probeCount[ref]; ++r) {
    end += Work().g_probeRuns[ref][r];
    if ((r & 1) != 0) continue;
    int misses = 0, matched = 0;
    long long sum = 0;
    int xs[kProbes], ys[kProbes];
    for (int k = 0; k < kProbes && misses < missLimit; ++k) {
      int s = 0, i = 0;
      for (; i < Work().g_probeCount[k]; ++i) {
        if (s + Work().g_probeRuns[k][i] > end) break;
        s += Work().g_probeRuns[k][i];
      }
      // The edge that ends the light run holding that distance (or the one before it).
      int pos = -1;
      if (i < Work().g_probeCount[k]) pos = (i & 1) == 0 ? s + Work().g_probeRuns[k][i] : s;
      if (i >= Work().g_probeCount[k] || pos < 0 || Abs(pos - end) > tolerance) {
        ++misses;
        continue;
      }
      const POINT_st ps{Work().g_probeStart[k].x * 32, Work().g_probeStart[k].y * 32}, pe{Work().g_probeEnd[k].x * 32, Work().g_probeEnd[k].y * 32};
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
    if (misses >= missLimit || matched < 3) continue;
    const long long score = sum / matched * (extraMiss || Work().g_precision != 0 ? 1 : 2 * misses + 1);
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

int Status(int i, int j) { return ChinaEngine().CHINA_lattice_status[i * kChinaLattice + j]; }
void SetStatus(int i, int j, int s) { ChinaEngine().CHINA_lattice_status[i * kChinaLattice + j] = s; }

int MapRow(int ia) { return Work().g_a.reversed[1] ? Work().g_a.last - ia : ia; }
int MapCol(int ja) { return Work().g_a.reversed[0] ? Work().g_a.last - ja : ja; }
// Map-frame row and column of position k on prediction line l of direction d.
int RowOf(int d, int l, int k) { return MapRow(d == 0 ? l : k); }
int ColOf(int d, int l, int k) { return MapCol(d == 0 ? k : l); }
// Half-module of lattice line l of the crossing family, counted from the anchor along direction d.
int HalfModule(int d, int l) { return Work().g_a.reversed[d] ? 2 * (Work().g_a.size - Work().g_a.p[Work().g_a.last - l]) : 2 * Work().g_a.p[l]; }

// Each finder's outer corner; slot 3's pattern is reversed.
const POINT_st& OuterCorner(const CHINA_FINDER_INFO_st& f, int slot) { return f.edge[slot == 3 ? 2 : 0]; }
// The anchor's edge corner along the symbol's edge towards its neighbour in direction d.
int TowardsCorner(int slot, int d) { return (slot == 1) == (d == 0) ? 3 : 1; }

// The finder's own point at its lattice corner: slot 3's outer corner (lattice lines 0 and 0),
// slot 1's inner corner, and for slots 0 and 2 the point one module along the edge that the
// last lattice line crosses.
POINT_st Seed(const CHINA_FINDER_INFO_st& f, int slot) {
  auto seventh = [](const POINT_st& a, const POINT_st& b) {
    return POINT_st{static_cast<int>(DivRound(6LL * a.x + b.x, 7)), static_cast<int>(DivRound(6LL * a.y + b.y, 7))};
  };
  switch (slot) {
    case 0: return seventh(f.edge[0], f.edge[3]);
    case 1: return f.inner_corner;
    case 2: return seventh(f.edge[0], f.edge[1]);
    default: return f.edge[2];
  }
}

// Lattice point (i, j) located where the alignment bars meeting there cross.
bool Locate(const CHINA_FUNCTION_INFO_st* info, int i, int j, int tolerance, POINT_st* out) {
  const int last = info->param_M + 1;
  const POINT_st& p = ChinaEngine().CHINA_lattice_points[i][j];
  // The row bar runs to the left interval when (j - 1 + i) is odd, else to the right one.
  const int jn = ((j - 1 + i) & 1) != 0 ? j - 1 : j + 1;
  const int in = ((i - 1 + j) & 1) != 0 ? i - 1 : i + 1;
  if (jn < 0 || jn > last || in < 0 || in > last) return false;
  const POINT_st& rowOther = ChinaEngine().CHINA_lattice_points[i][jn];
  const POINT_st& colOther = ChinaEngine().CHINA_lattice_points[in][j];
  const int iu = i < last ? i + 1 : i, id = i > 0 ? i - 1 : i, ju = j < last ? j + 1 : j, jd = j > 0 ? j - 1 : j;
  const POINT_st rowDir{ChinaEngine().CHINA_lattice_points[iu][j].x - ChinaEngine().CHINA_lattice_points[id][j].x,
                        ChinaEngine().CHINA_lattice_points[iu][j].y - ChinaEngine().CHINA_lattice_points[id][j].y};
  const POINT_st colDir{ChinaEngine().CHINA_lattice_points[i][ju].x - ChinaEngine().CHINA_lattice_points[i][jd].x,
                        ChinaEngine().CHINA_lattice_points[i][ju].y - ChinaEngine().CHINA_lattice_points[i][jd].y};
  Line_st rowLine{-1, 0, 0}, colLine{-1, 0, 0};
  if (!fit_CHINA_alignment_edge(p, rowOther, rowDir, tolerance, false, &rowLine)) return false;
  if (!fit_CHINA_alignment_edge(p, colOther, colDir, tolerance, false, &colLine)) return false;
  int x = 0, y = 0;
  if (Calc_Intsec2(1024, &rowLine, &colLine, &x, &y) != 0) return false;
  if (Abs(x - p.x) > 2 * tolerance || Abs(y - p.y) > 2 * tolerance) return false;
  *out = POINT_st{x, y};
  return true;
}

// The lattice point at module boundaries (x, y) of a symbol whose four corner points lie at 0 and
// `span` (the square-to-quadrilateral map through them): false when the corners fix no map or the
// point falls far outside any image.
bool ThroughCorners(int last, long long span, long long x, long long y, POINT_st* out) {
  const POINT_st& q0 = ChinaEngine().CHINA_lattice_points[0][0];
  const POINT_st& q1 = ChinaEngine().CHINA_lattice_points[0][last];
  const POINT_st& q2 = ChinaEngine().CHINA_lattice_points[last][last];
  const POINT_st& q3 = ChinaEngine().CHINA_lattice_points[last][0];
  const double dx1 = q1.x - q2.x, dx2 = q3.x - q2.x, dx3 = q0.x - q1.x + q2.x - q3.x;
  const double dy1 = q1.y - q2.y, dy2 = q3.y - q2.y, dy3 = q0.y - q1.y + q2.y - q3.y;
  const double den = dx1 * dy2 - dx2 * dy1;
  if (span < 1 || den == 0) return false;
  const double g = (dx3 * dy2 - dx2 * dy3) / den, h = (dx1 * dy3 - dx3 * dy1) / den;
  const double u = static_cast<double>(x) / span, v = static_cast<double>(y) / span;
  const double w = g * u + h * v + 1;
  if (!(w > 1e-6)) return false;
  const double px = ((q1.x - q0.x + g * q1.x) * u + (q3.x - q0.x + h * q3.x) * v + q0.x) / w;
  const double py = ((q1.y - q0.y + g * q1.y) * u + (q3.y - q0.y + h * q3.y) * v + q0.y) / w;
  if (!(px > -kChinaMaxPoint && px < kChinaMaxPoint && py > -kChinaMaxPoint && py < kChinaMaxPoint)) return false;
  *out = POINT_st{static_cast<int>(px < 0 ? px - 0.5 : px + 0.5), static_cast<int>(py < 0 ? py - 0.5 : py + 0.5)};
  return true;
}

// Every corner of the lattice seeded from its own finder.
bool FourCorners(int last) {
  return Status(0, 0) == 2 && Status(0, last) == 2 && Status(last, 0) == 2 && Status(last, last) == 2;
}

// Points not located: crossing of the lines through the two nearest usable neighbours in their
// row and column, else the prediction.
void Complete(int last) {
  const int* p = Work().g_a.p;
  const int count = last + 1;
  // With all four corners from their finders a point still missing is placed through the corners'
  // perspective: laid off by module counts, or along a refitted line, it drifts by a module or more
  // on a tilted symbol.
  const bool corners = FourCorners(last);
  for (int i = 0; i <= last; ++i) {
    for (int j = 0; j <= last; ++j) {
      Work().g_next[i][j] = ChinaEngine().CHINA_lattice_points[i][j];
      Work().g_nextStatus[i * kChinaLattice + j] = Status(i, j);
      if (Status(i, j) == 2) continue;
      int row[2], col[2];
      const bool inRow = QR_get_2nn_index(6, 0, row, j, i, count) == 0;
      const bool inColumn = QR_get_2nn_index(6, 1, col, j, i, count) == 0;
      // Without two usable points in a direction, that direction's line is the predicted one.
      const POINT_st a[2] = {inRow ? ChinaEngine().CHINA_lattice_points[i][row[0]] : Work().g_predicted[i][0],
                             inRow ? ChinaEngine().CHINA_lattice_points[i][row[1]] : Work().g_predicted[i][last]};
      const POINT_st b[2] = {inColumn ? ChinaEngine().CHINA_lattice_points[col[0]][j] : Work().g_predicted[0][j],
                             inColumn ? ChinaEngine().CHINA_lattice_points[col[1]][j] : Work().g_predicted[last][j]};
      POINT_st at{};
      if (inRow && inColumn && Calc_Intsec3(0, &at, a, b) == 0 && Abs(at.x) < kChinaMaxPoint &&
          Abs(at.y) < kChinaMaxPoint) {
        Work().g_next[i][j] = at;
        Work().g_nextStatus[i * kChinaLattice + j] = 3;
        continue;
      }
      // Still missing: the row's or the column's prediction, from the line with more located
      // points. Only inner lines qualify: the outer predictions may run along the symbol's edge.
      const int ia = MapRow(i), ja = MapCol(j);
      int rowLocated = 0, colLocated = 0;
      for (int k = 0; k <= last; ++k) {
        rowLocated += Status(i, k) == 2 || Status(i, k) == 3 ? 1 : 0;
        colLocated += Status(k, j) == 2 || Status(k, j) == 3 ? 1 : 0;
      }
      const bool rowFit = ia > 0 && ia < last && Work().g_predStatus[0][ia] == 2;
      const bool colFit = ja > 0 && ja < last && Work().g_predStatus[1][ja] == 2;
      Work().g_nextStatus[i * kChinaLattice + j] = 4;
      if (corners && ThroughCorners(last, p[last], p[j], p[i], &Work().g_next[i][j])) continue;
      if (rowFit && (!colFit || rowLocated >= colLocated)) {
        Work().g_next[i][j] = Work().g_pred[0][ia][ja];
      } else if (colFit) {
        Work().g_next[i][j] = Work().g_pred[1][ja][ia];
      } else if (inRow != inColumn && p[inRow ? row[1] : col[1]] != p[inRow ? row[0] : col[0]]) {
        // No refitted line: the two usable points of the one direction, by module positions.
        const int k0 = inRow ? row[0] : col[0], k1 = inRow ? row[1] : col[1], k = inRow ? j : i;
        const POINT_st& u = inRow ? a[0] : b[0];
        const POINT_st& v = inRow ? a[1] : b[1];
        const long long num = p[k] - p[k0], den = p[k1] - p[k0];
        Work().g_next[i][j] = POINT_st{static_cast<int>(u.x + (static_cast<long long>(v.x) - u.x) * num / den),
                                static_cast<int>(u.y + (static_cast<long long>(v.y) - u.y) * num / den)};
      } else {
        Work().g_next[i][j] = Work().g_predicted[i][j];
      }
    }
  }
  for (int i = 0; i <= last; ++i) {
    for (int j = 0; j <= last; ++j) {
      ChinaEngine().CHINA_lattice_points[i][j] = Work().g_next[i][j];
      SetStatus(i, j, Work().g_nextStatus[i * kChinaLattice + j]);
    }
  }
}

// Edge table of direction d: half-module -> distance from the anchor's edge, through the finder's
// runs and, with the neighbour found, the finder-to-finder distance.
bool BuildEdgeTable(const CHINA_FINDER_INFO_st* f, int d, int mode) {
  const int slot = Work().g_a.slot, neighbour = Work().g_a.neighbour[d];
  const CHINA_FINDER_INFO_st& a = f[slot];
  const bool towardsOne = TowardsCorner(slot, d) == 1;
  // Runs along 0 -> 3 are the first record, along 0 -> 1 the second; slot 3 reads them backwards.
  const int* r = slot == 3 ? (towardsOne ? a.runs_first : a.runs_second) : (towardsOne ? a.runs_second : a.runs_first);
  int runs[5], cum[6] = {0, 0, 0, 0, 0, 0};
  for (int k = 0; k < 5; ++k) {
    runs[k] = slot == 3 ? r[4 - k] : r[k];
    cum[k + 1] = cum[k] + runs[k];
  }
  const int count = 2 * (Work().g_a.size + 1);
  if (count >= kChinaEdgeTable) return false;
  int index[3];
  if (f[neighbour].found != 0) {
    index[0] = 0, index[1] = 14, index[2] = 2 * Work().g_a.size;
    Work().g_fit[0] = 0, Work().g_fit[1] = cum[5], Work().g_fit[2] = Dominant(OuterCorner(a, slot), OuterCorner(f[neighbour], neighbour));
  } else {
    // The middle of the run 3.5 modules in (the fourth, or the second when reversed).
    const int m = slot == 3 ? 1 : 3;
    index[0] = 0, index[1] = 7, index[2] = 14;
    Work().g_fit[0] = 0, Work().g_fit[1] = (2 * cum[m] + runs[m] + 1) / 2, Work().g_fit[2] = cum[5];
  }
  if (QR_calc_scale(Work().g_fit, index, count, mode) != 0) return false;
  for (int h = 0; h <= count; ++h) ChinaEngine().CHINA_edge_table[d][0][h] = ChinaEngine().CHINA_edge_table[d][1][h] = Work().g_fit[h];
  if (count > ChinaEngine().CHINA_edge_table_reach) ChinaEngine().CHINA_edge_table_reach = count;
  return true;
}

// Prediction line l of direction d: every lattice position laid off from a (at half-module ha)
// towards b (at hb) at the table's distances, rescaled to the distance from a to b.
bool Place(int d, int l, const int* t, const POINT_st& a, int ha, const POINT_st& b, int hb) {
  const long long span = static_cast<long long>(t[hb]) - t[ha];
  if (span < 1) return false;
  const long long length = Dominant(a, b);
  for (int k = 0; k <= Work().g_a.last; ++k) {
    const long long from = static_cast<long long>(t[HalfModule(d, k)]) - t[ha];
    if (!LayOff(&Work().g_line[k], DivRound(from * length, span), a, b)) return false;
  }
  for (int k = 0; k <= Work().g_a.last; ++k) Work().g_pred[d][l][k] = Work().g_line[k];
  return true;
}

// Prediction line 0 from the anchor's edge, and the far line of direction d from the symbol's
// opposite edge (corners: each slot's outer corner, found or derived).
bool EdgeLines(const CHINA_FINDER_INFO_st* f, int d, const POINT_st corners[4]) {
  const int* t = ChinaEngine().CHINA_edge_table[d][0];
  const int whole = 2 * Work().g_a.size, last = Work().g_a.last;
  const CHINA_FINDER_INFO_st& a = f[Work().g_a.slot];
  if (f[Work().g_a.neighbour[d]].found != 0) {
    if (!Place(d, 0, t, corners[Work().g_a.slot], 0, corners[Work().g_a.neighbour[d]], whole)) return false;
    Work().g_predStatus[d][0] = 2;
  } else {
    // Without the neighbour the finder's own edge and runs give the scale.
    const POINT_st& from = OuterCorner(a, Work().g_a.slot);
    const POINT_st& to = a.edge[TowardsCorner(Work().g_a.slot, d)];
    for (int k = 0; k <= last; ++k) {
      if (!LayOff(&Work().g_pred[d][0][k], static_cast<long long>(t[HalfModule(d, k)]) - t[0], from, to)) return false;
    }
    Work().g_predStatus[d][0] = 1;
  }
  if (!Place(d, last, t, corners[Work().g_a.neighbour[1 - d]], 0, corners[Work().g_a.opposite], whole)) return false;
  Work().g_predStatus[d][last] = 1;
  return true;
}

// The first line after `index` with a prediction (the last line for the last index), else the
// nearest before it down to line 1.
int find_CHINA_nearest_line(int d, int index) {
  for (int l = index < Work().g_a.last ? index + 1 : Work().g_a.last; l <= Work().g_a.last; ++l) {
    if (Work().g_predStatus[d][l] != 0) return l;
  }
  for (int l = (index < Work().g_a.last ? index : Work().g_a.last) - 1; l >= 1; --l) {
    if (Work().g_predStatus[d][l] != 0) return l;
  }
  return -1;
}

// Lattice points where the predicted column and row lines cross; points not located take them.
// The four corners are seeded from their own finders.
bool build_CHINA_lattice_points(const CHINA_FINDER_INFO_st* f) {
  const int last = Work().g_a.last;
  int nearest[2][kChinaLattice];
  for (int d = 0; d < 2; ++d) {
    for (int k = 0; k <= last; ++k) {
      nearest[d][k] = find_CHINA_nearest_line(d, k);
      if (nearest[d][k] < 0) return false;
    }
  }
  for (int ia = 0; ia <= last; ++ia) {
    for (int ja = 0; ja <= last; ++ja) {
      const int kr = nearest[0][ia], kc = nearest[1][ja];
      const int i = MapRow(ia), j = MapCol(ja);
      if (!Cross(Work().g_pred[0][0][ja], Work().g_pred[0][kr][ja], Work().g_pred[1][0][ia], Work().g_pred[1][kc][ia], &Work().g_predicted[i][j])) {
        return false;
      }
      if (Status(i, j) != 2 && Status(i, j) != 3) {
        ChinaEngine().CHINA_lattice_points[i][j] = Work().g_predicted[i][j];
        SetStatus(i, j, 1);
      }
    }
  }
  const int slots[4] = {Work().g_a.slot, Work().g_a.neighbour[0], Work().g_a.neighbour[1], Work().g_a.opposite};
  for (int c = 0; c < 4; ++c) {
    const int i = MapRow(c < 2 ? 0 : last), j = MapCol((c & 1) == 0 ? 0 : last);
    if (f[slots[c]].found == 0 || Status(i, j) == 2) continue;
    ChinaEngine().CHINA_lattice_points[i][j] = Seed(f[slots[c]], slots[c]);
    SetStatus(i, j, 2);
    Work().g_nextStatus[i * kChinaLattice + j] = 2;
  }
  long long mx = 0, my = 0;
  for (int c = 0; c < 4; ++c) {
    const POINT_st& q = ChinaEngine().CHINA_lattice_points[c < 2 ? 0 : last][(c & 1) == 0 ? 0 : last];
    mx += q.x;
    my += q.y;
  }
  return point_in_inner_frame(static_cast<int>(mx / 4) >> 5, static_cast<int>(my / 4) >> 5, 0) != 0;
}

// First, last and middle located point (status 2 or 3) of prediction line l of direction d.
int find_CHINA_line_span(int d, int l, int* first, int* middle, int* lastK) {
  int count = 0;
  *first = *middle = *lastK = -1;
  auto usable = [&](int k) {
    const int s = Status(RowOf(d, l, k), ColOf(d, l, k));
    return s == 2 || s == 3;
  };
  for (int k = 0; k <= Work().g_a.last; ++k) {
    if (!usable(k)) continue;
    if (*first < 0) *first = k;
    *lastK = k;
    ++count;
  }
  const int mid = Work().g_a.last / 2;
  for (int off = 0; off <= Work().g_a.last && *middle < 0; ++off) {
    if (mid + off <= Work().g_a.last && usable(mid + off)) *middle = mid + off;
    else if (off > 0 && mid - off >= 0 && usable(mid - off)) *middle = mid - off;
  }
  return count;
}

// Refits prediction line l of direction d from the crossings located on it: 0, or -1.
int predict_CHINA_lattice_line(int d, int l) {
  const int last = Work().g_a.last, count = 2 * (Work().g_a.size + 1);
  int* table = ChinaEngine().CHINA_edge_table[d][l == 0 ? 0 : 1];
  int first = -1, middle = -1, end = -1;
  const int located = find_CHINA_line_span(d, l, &first, &middle, &end);
  const int need = l == 0 ? 3 : (Work().g_a.lineCount - 2 > 3 ? Work().g_a.lineCount - 2 : 3);
  auto at = [&](int k) { return ChinaEngine().CHINA_lattice_points[RowOf(d, l, k)][ColOf(d, l, k)]; };
  if (located >= need && middle != first && middle != end) {
    int index[3] = {HalfModule(d, first), HalfModule(d, middle), HalfModule(d, end)};
    Work().g_fit[0] = 0, Work().g_fit[1] = Dominant(at(first), at(middle)), Work().g_fit[2] = Dominant(at(first), at(end));
    if (QR_calc_scale(Work().g_fit, index, count, 0) == 0) {
      std::memcpy(table, Work().g_fit, sizeof(int) * static_cast<std::size_t>(count + 1));
      if (Place(d, l, table, at(first), index[0], at(end), index[2])) {
        Work().g_predStatus[d][l] = 2;
        return 0;
      }
    }
    if (l == 0) return -1;
  } else if (l == 0) {
    // Two crossings on the anchor's edge line: a straight scale from the anchor's corner.
    if (located < 2) return -1;
    int index[3] = {0, HalfModule(d, first), HalfModule(d, end)};
    Work().g_fit[0] = 0, Work().g_fit[1] = Dominant(Work().g_a.corner, at(first)), Work().g_fit[2] = Dominant(Work().g_a.corner, at(end));
    if (QR_calc_scale(Work().g_fit, index, count, 1) != 0) return -1;
    std::memcpy(table, Work().g_fit, sizeof(int) * static_cast<std::size_t>(count + 1));
    if (!Place(d, l, table, Work().g_a.corner, 0, at(end), index[2])) return -1;
    Work().g_predStatus[d][l] = 2;
    return 0;
  }
  // Too few crossings: the edge table restored, laid between the line's crossings with the
  // outermost refitted lines of the other direction, else between its predicted ends.
  std::memcpy(ChinaEngine().CHINA_edge_table[d][1], ChinaEngine().CHINA_edge_table[d][0], sizeof(int) * static_cast<std::size_t>(count + 1));
  int c0 = -1, c1 = -1;
  // Only inner lines: they run through their located crossings, the outer ones along the edges.
  for (int c = 1; c < last; ++c) {
    if (Work().g_predStatus[1 - d][c] != 2) continue;
    if (c0 < 0) c0 = c;
    c1 = c;
  }
  if (c0 >= 0 && c1 > c0) {
    if (!Place(d, l, ChinaEngine().CHINA_edge_table[d][1], Work().g_pred[1 - d][c0][l], HalfModule(d, c0), Work().g_pred[1 - d][c1][l],
               HalfModule(d, c1))) {
      return -1;
    }
  } else {
    const POINT_st a = Work().g_predicted[RowOf(d, l, 0)][ColOf(d, l, 0)];
    const POINT_st b = Work().g_predicted[RowOf(d, l, last)][ColOf(d, l, last)];
    if (!Place(d, l, ChinaEngine().CHINA_edge_table[d][1], a, HalfModule(d, 0), b, HalfModule(d, last))) return -1;
  }
  Work().g_predStatus[d][l] = 1;
  return 0;
}

// How far the located neighbours of (i, j) lie from their predictions, on average: the straight
// edge scales drift smoothly under perspective, so a crossing is looked for where its neighbours'
// drift carries it. Corners are seeded from the finders, not located on bars, and do not count.
POINT_st NeighbourShift(int i, int j) {
  const int last = Work().g_a.last;
  static const int kStep[4][2] = {{-1, 0}, {1, 0}, {0, -1}, {0, 1}};
  long long sx = 0, sy = 0;
  int count = 0;
  for (const auto& d : kStep) {
    const int a = i + d[0], b = j + d[1];
    if (a < 0 || a > last || b < 0 || b > last || Status(a, b) != 2) continue;
    if ((a == 0 || a == last) && (b == 0 || b == last)) continue;
    sx += ChinaEngine().CHINA_lattice_points[a][b].x - Work().g_predicted[a][b].x;
    sy += ChinaEngine().CHINA_lattice_points[a][b].y - Work().g_predicted[a][b].y;
    ++count;
  }
  if (count == 0) return POINT_st{0, 0};
  const long long x = DivRound(sx, count), y = DivRound(sy, count);
  // A drift beyond a few modules is a neighbour located on the wrong bar, not perspective.
  const long long limit = 4LL * Work().g_a.tolerance;
  if (x > limit || x < -limit || y > limit || y < -limit) return POINT_st{0, 0};
  return POINT_st{static_cast<int>(x), static_cast<int>(y)};
}

// Locates the alignment crossings of lattice line s of direction d (only `only` when it is not
// negative): 0 when none is left to locate. Every crossing carries two bars, so all are tried.
int track_CHINA_alignment(const CHINA_FUNCTION_INFO_st* info, int d, int s, int only) {
  const int last = Work().g_a.last;
  if (s <= 0 || s >= last) return 0;  // edge lines hold no crossing of two bars
  Work().g_precision = Work().g_predStatus[d][s] == 2 ? 1 : 0;
  int answer = 0;
  for (int k = 1; k < last; ++k) {
    if (only >= 0 && k != only) continue;
    const int i = RowOf(d, s, k), j = ColOf(d, s, k), at = i * kChinaLattice + j;
    if (Status(i, j) == 2) continue;
    const POINT_st& p = ChinaEngine().CHINA_lattice_points[i][j];
    // A crossing that failed where it still stands is not tried again.
    if (Work().g_tried[at] != 0 && Abs(p.x - Work().g_triedAt[at].x) + Abs(p.y - Work().g_triedAt[at].y) < Work().g_a.tolerance) {
      answer = -1;
      continue;
    }
    POINT_st found{};
    const POINT_st predicted = p;
    const POINT_st shift = Status(i, j) == 1 ? NeighbourShift(i, j) : POINT_st{0, 0};
    // With all four corners known the crossing is looked for through their perspective, and a bar
    // edge found more than half a module from there belongs to a neighbouring module.
    POINT_st start{p.x + shift.x, p.y + shift.y};
    const bool cornered = Status(i, j) == 1 && FourCorners(last) &&
                          ThroughCorners(last, Work().g_a.p[last], Work().g_a.p[j], Work().g_a.p[i], &start);
    ChinaEngine().CHINA_lattice_points[i][j] = start;
    const int limit = Work().g_a.tolerance / 2;
    if (Locate(info, i, j, Work().g_a.tolerance, &found) &&
        (!cornered || (Abs(found.x - start.x) <= limit && Abs(found.y - start.y) <= limit))) {
      ChinaEngine().CHINA_lattice_points[i][j] = found;
      SetStatus(i, j, 2);
      ++ChinaEngine().CHINA_lattice_located;
    } else {
      ChinaEngine().CHINA_lattice_points[i][j] = predicted;
      Work().g_tried[at] = 1;
      Work().g_triedAt[at] = predicted;
      answer = -1;
    }
  }
  return answer;
}

// Refits lines s, s + 1 and the last of both directions, rebuilding the lattice after each.
bool Refit(const CHINA_FINDER_INFO_st* f, int s) {
  const int lines[3] = {s, s + 1 < Work().g_a.last ? s + 1 : Work().g_a.last, Work().g_a.last};
  for (int d = 0; d < 2; ++d) {
    for (int n = 0; n < 3; ++n) {
      if (n > 0 && lines[n] == lines[n - 1]) continue;
      // A refit that leaves the line where it was would rebuild the same lattice.
      const bool had = Work().g_predStatus[d][lines[n]] != 0;
      std::memcpy(Work().g_before, Work().g_pred[d][lines[n]], sizeof Work().g_before);
      if (predict_CHINA_lattice_line(d, lines[n]) != 0) continue;
      if (had && std::memcmp(Work().g_before, Work().g_pred[d][lines[n]], sizeof Work().g_before) == 0) continue;
      if (!build_CHINA_lattice_points(f)) return false;
    }
  }
  return true;
}

// One attempt with the anchor of the slot given: the lattice located and completed, 0 or -1.
int BuildLattice(const CHINA_FUNCTION_INFO_st* info, CHINA_FINDER_INFO_st* f, int anchor, int mode) {
  static const int kSlots[4][4] = {{0, 1, 3, 2}, {1, 0, 2, 3}, {2, 3, 1, 0}, {3, 2, 0, 1}};
  const int n = info->size, m = info->param_M, last = m + 1;
  Work().g_a.slot = anchor;
  Work().g_a.neighbour[0] = kSlots[anchor][1];
  Work().g_a.neighbour[1] = kSlots[anchor][2];
  Work().g_a.opposite = kSlots[anchor][3];
  Work().g_a.reversed[0] = anchor == 1 || anchor == 2;
  Work().g_a.reversed[1] = anchor == 1 || anchor == 0;
  Work().g_a.last = last;
  Work().g_a.size = n;
  Work().g_a.lineCount = info->line_count;
  Work().g_a.p[0] = 0;
  for (int l = 1; l <= last; ++l) Work().g_a.p[l] = info->param_R - 1 + info->param_K * (l - 1);
  Work().g_a.corner = OuterCorner(f[anchor], anchor);
  ChinaEngine().CHINA_lattice_anchor = anchor;
  // The symbol's outer corners per slot: found, or where the edges of found finders meet, or the
  // parallelogram's, or laid off along a found finder's edge.
  POINT_st c[4] = {};
  bool has[4] = {};
  for (int s = 0; s < 4; ++s) {
    has[s] = f[s].found != 0;
    if (has[s]) c[s] = OuterCorner(f[s], s);
  }
  for (int pass = 0; pass < 2; ++pass) {
    if (!has[0] && has[1] && has[3]) has[0] = Cross(f[1].edge[0], f[1].edge[3], f[3].edge[2], f[3].edge[3], &c[0]);
    if (!has[1] && has[0] && has[2]) has[1] = Cross(f[0].edge[0], f[0].edge[1], f[2].edge[0], f[2].edge[3], &c[1]);
    if (!has[2] && has[1] && has[3]) has[2] = Cross(f[1].edge[0], f[1].edge[1], f[3].edge[2], f[3].edge[1], &c[2]);
    if (!has[3] && has[0] && has[2]) has[3] = Cross(f[0].edge[0], f[0].edge[3], f[2].edge[0], f[2].edge[1], &c[3]);
  }
  for (int s = 0; s < 4; ++s) {
    const int a = (s + 1) & 3, o = (s + 2) & 3, b = (s + 3) & 3;
    if (!has[s] && has[a] && has[o] && has[b]) {
      c[s] = POINT_st{c[a].x + c[b].x - c[o].x, c[a].y + c[b].y - c[o].y};
      has[s] = true;
    }
  }
  auto extend = [&](int from, int corner, int towards, int to) {
    if (has[to] || !has[from] || f[from].found == 0) return;
    const POINT_st& o = f[from].edge[corner];
    const POINT_st& t = f[from].edge[towards];
    c[to] = POINT_st{static_cast<int>(o.x + (static_cast<long long>(t.x) - o.x) * n / 7),
                     static_cast<int>(o.y + (static_cast<long long>(t.y) - o.y) * n / 7)};
    has[to] = Abs(c[to].x) < kChinaMaxPoint && Abs(c[to].y) < kChinaMaxPoint;
  };
  for (int pass = 0; pass < 2; ++pass) {
    extend(1, 0, 3, 0), extend(3, 2, 3, 0), extend(0, 0, 1, 1), extend(2, 0, 3, 1);
    extend(1, 0, 1, 2), extend(3, 2, 1, 2), extend(0, 0, 3, 3), extend(2, 0, 1, 3);
  }
  if (!(has[0] && has[1] && has[2] && has[3])) return -1;
  std::memset(ChinaEngine().CHINA_lattice_status, 0, sizeof ChinaEngine().CHINA_lattice_status);
  std::memset(Work().g_nextStatus, 0, sizeof Work().g_nextStatus);
  std::memset(Work().g_tried, 0, sizeof Work().g_tried);
  std::memset(Work().g_predStatus, 0, sizeof Work().g_predStatus);
  for (int d = 0; d < 2; ++d) {
    if (!BuildEdgeTable(f, d, mode) || !EdgeLines(f, d, c)) return -1;
  }
  if (!build_CHINA_lattice_points(f)) return -1;
  // Tracking tolerance and the bar probes' run-length request, from the anchor's runs.
  int S = 0;
  for (int k = 0; k < 5; ++k) S += f[anchor].runs_first[k] + f[anchor].runs_second[k];
  Work().g_a.tolerance = S < 903 ? 64 : ((S + 1) / 2 + 3) / 7;
  Work().g_probe.line_mode = ChinaEngine().CHINA_line_mode;
  Work().g_probe.quarter_module = ((S + 1) / 2 + 14) / 28;
  Work().g_probe.feature_size = (((S + 1) / 2 + 1) / 2 + 16) / 32;
  Work().g_probe.min_contrast = 120;
  if (m > 0) {
    if (anchor == 1) {
      track_CHINA_alignment(info, 0, 1, -1);
    } else if (anchor != 3) {
      track_CHINA_alignment(info, 0, 0, -1);
      track_CHINA_alignment(info, 1, 0, -1);
      // The crossing diagonally next to the anchor's corner must be found from these anchors.
      if (Status(MapRow(1), MapCol(1)) != 2) {
        track_CHINA_alignment(info, 0, 1, 1);
        if (Status(MapRow(1), MapCol(1)) != 2) {
          if (m < 2) return -1;
          SetStatus(MapRow(1), MapCol(1), 3);
        }
      }
    }
    // Outward steps up to line_count - 1 (anchor 3: line_count - 2), each on lattice line s.
    const int steps = anchor == 3 ? info->line_count - 2 : info->line_count - 1;
    for (int s = 0; s <= steps && s <= last; ++s) {
      for (int round = 0; round < 4; ++round) {
        const int a0 = track_CHINA_alignment(info, 0, s, -1);
        const int a1 = track_CHINA_alignment(info, 1, s, -1);
        if (!Refit(f, s)) return -1;
        if (a0 == 0 && a1 == 0) break;
      }
    }
  }
  Complete(last);
  // A corner no finder gave: where its completed boundary row and column meet (their fits).
  for (int c = 0; c < 4 && last >= 3; ++c) {
    const int i = c < 2 ? 0 : last, j = (c & 1) == 0 ? 0 : last;
    if (Status(i, j) == 2) continue;
    const int i1 = i == 0 ? 1 : last - 1, i2 = i == 0 ? 2 : last - 2, j1 = j == 0 ? 1 : last - 1,
              j2 = j == 0 ? 2 : last - 2;
    POINT_st at{};
    if (Cross(ChinaEngine().CHINA_lattice_points[i][j1], ChinaEngine().CHINA_lattice_points[i][j2], ChinaEngine().CHINA_lattice_points[i1][j],
              ChinaEngine().CHINA_lattice_points[i2][j], &at)) {
      ChinaEngine().CHINA_lattice_points[i][j] = at;
      SetStatus(i, j, 4);
    }
  }
  // The module scales of symbols without alignment lines, in the map frame.
  for (int d = 0; d < 2; ++d) {
    const int* t = ChinaEngine().CHINA_edge_table[d][0];
    for (int h = 0; h <= 2 * n; ++h) ChinaEngine().CHINA_module_scale[d][h] = Work().g_a.reversed[d] ? t[2 * n] - t[2 * n - h] : t[h];
  }
  return 0;
}

}  // namespace

int get_CHINA_alignment_pattern(int mode, CHINA_FUNCTION_INFO_st* info, CHINA_FINDER_INFO_st* f) {
  const int n = info->size, m = info->param_M;
  if (n < 21 || n > kChinaMaxSize || m < 0 || m + 2 > kChinaLattice) return -1;
  // The anchor: the first found of slots 3, 1, 0, 2.
  int anchor = -1;
  static const int kOrder[4] = {3, 1, 0, 2};
  for (int slot : kOrder) {
    if (anchor < 0 && f[slot].found != 0) anchor = slot;
  }
  ChinaEngine().CHINA_lattice_located = 0;
  ChinaEngine().CHINA_edge_table_reach = 0;
  ChinaEngine().CHINA_lattice_anchor = -1;
  if (anchor < 0) return -1;
  auto attempt = [&](int a) {
    return BuildLattice(info, f, a, mode) == 0 && sample_CHINA_modules(info, mode) == 0 && read_CHINA_codewords(info) == 0;
  };
  if (attempt(anchor)) return 0;
  if (anchor != 0) return -1;
  // Slot 0 alone of the anchors: once more with its record as slot 2's.
  swap_finder_CHINA(&f[0], &f[2]);
  if (f[2].found != 0 && attempt(2)) return 0;
  swap_finder_CHINA(&f[0], &f[2]);
  return -1;
}

unsigned char decode_china(int /*kind*/) {
  ChinaEngine().CHINA_function_info_held = false;
  if (GetChineseSensibleEnable() == 0 || ChinaEngine().CHINA_finder_count <= 0) return kResultNone;
  ChinaEngine().CHINA_runlength_info_REMAINING = ChinaEngine().CHINA_runlength_info_VERIFY;
  ChinaEngine().CHINA_runlength_info_2ND = ChinaEngine().CHINA_runlength_info_VERIFY;
  search_remaining_finders_CHINA(&ChinaEngine().CHINA_finder[ChinaEngine().CHINA_finder_count - 1], &ChinaEngine().CHINA_runlength_info_REMAINING);
  if (adjust_finder_circulation_CHINA() != 0) return kResultNone;
  int quality = 100, m = 0;
  if (get_CHINA_function_info(&quality, &ChinaEngine().CHINA_function_info, ChinaEngine().CHINA_finder, ChinaEngine().CHINA_finder_count) != 0) {
    return kResultNone;
  }
  if (get_param_M(&m, ChinaEngine().CHINA_function_info.version) != 0) return kResultNone;
  ChinaEngine().CHINA_function_info_held = true;
  // Module positions between lattice lines on a straight scale, then on one that follows the lines'
  // perspective (a tilted symbol of any version).
  if (get_CHINA_alignment_pattern(1, &ChinaEngine().CHINA_function_info, ChinaEngine().CHINA_finder) != 0 &&
      get_CHINA_alignment_pattern(0, &ChinaEngine().CHINA_function_info, ChinaEngine().CHINA_finder) != 0) {
    return kResultNone;
  }
  if (develop_text_CHINA() != 0) return kResultNone;
  if (CheckChineseSensibleLength(static_cast<unsigned>(ChinaEngine().CHINA_final_data_count)) == 0) return kResultNone;
  if (register_CHINA_area(kLabelTypeChina, kResultChina) != 0) return kResultNone;
  return kResultChina;
}

}  // namespace legacy
