// Han Xin finder placement: the other finders searched along a found finder's outer edges, and
// the finder table put in role order around the symbol.
#include "legacy/engine.h"
#include "legacy/china.h"
#include "legacy/common_helpers.h"
#include "legacy/geometry.h"
#include "legacy/line_sampler.h"

namespace legacy {


namespace {

constexpr int kBandLines = EngineState::ChinaNeighboursWork::kBandLines;
constexpr int kBandRuns = EngineState::ChinaNeighboursWork::kBandRuns;
EngineState::ChinaNeighboursWork& Work() { return Engine().chinaNeighbours; }

int Abs(int v) { return v < 0 ? -v : v; }

POINT_st Between(const POINT_st& a, const POINT_st& b, int k, int n) {
  POINT_st p = a;
  const int xs[2] = {a.x, b.x}, ys[2] = {a.y, b.y};
  COM_get_intermediate_point(&p.x, &p.y, xs, ys, k, n);
  return p;
}

void CopyParams(CHINA_RUNLENGTH_st* to, const CHINA_RUNLENGTH_st& from) {
  to->line_mode = from.line_mode;
  to->quarter_module = from.quarter_module;
  to->feature_size = from.feature_size;
  to->min_contrast = from.min_contrast;
}

// Crossing lines around an agreeing edge at G: the neighbour's finder from its outer side.
int ScanAcross(const POINT_st& G, const POINT_st& X, const POINT_st& V, const CHINA_RUNLENGTH_st& line, int role) {
  CHINA_RUNLENGTH_st& scan = Engine().CHINA_runlength_info_2ND;
  CopyParams(&scan, line);
  scan.runs = Engine().CHINA_runlength_int;
  scan.capacity = kChinaRunlengthInt;
  // Around G, then six modules further back: the edge that agrees is often the neighbour's far
  // edge, and its core lies up to seven modules before it.
  for (int back = 0; back < 2; ++back) {
  const POINT_st c{G.x - (6 * back * V.x) / 7, G.y - (6 * back * V.y) / 7};
  const POINT_st a0{c.x - X.x - V.x, c.y - X.y - V.y}, a1{c.x - X.x + V.x, c.y - X.y + V.y};
  const POINT_st b0{c.x + X.x - V.x, c.y + X.y - V.y}, b1{c.x + X.x + V.x, c.y + X.y + V.y};
  for (int k = 1; k <= 13; ++k) {
    POINT_st s{((14 - k) * a0.x + k * a1.x + 7) / 14, ((14 - k) * a0.y + k * a1.y + 7) / 14};
    POINT_st e{((14 - k) * b0.x + k * b1.x + 7) / 14, ((14 - k) * b0.y + k * b1.y + 7) / 14};
    if (COM_clip_xy(&s.x, &s.y, &e.x, &e.y) != 0) continue;
    scan.start = s;
    scan.end = e;
    if (china_make_runlength(&scan) != 0) continue;
    if (CHINA_scan_finder_runs(&s, &e, scan.line_mode, scan.runs, scan.run_count, role) == 0) return 0;
  }
  }
  return -1;
}

// Where the dark bar crossing the band at p (reference line s-e, four modules in) meets the
// symbol's outer edge: the first dark run on lines coming in from outside (X: a finder width
// outwards), a quarter, a half and three quarters of a module into the bar; their mean.
bool EdgeOfBar(POINT_st* out, const POINT_st& s, const POINT_st& e, int p, int tolerance, const POINT_st& X,
               const CHINA_RUNLENGTH_st& params) {
  CHINA_RUNLENGTH_st& probe = Engine().CHINA_runlength_info_2ND;
  CopyParams(&probe, params);
  probe.runs = Engine().CHINA_runlength_int;
  probe.capacity = kChinaRunlengthInt;
  long long sx = 0, sy = 0;
  int count = 0;
  for (int k = 1; k <= 3; ++k) {
    POINT_st g = s;
    transfer_ryo2xyB(&g.x, &g.y, p + k * tolerance / 4, s.x, s.y, e.x, e.y);
    POINT_st from{g.x + X.x, g.y + X.y};
    POINT_st to = g;
    if (point_in_inner_frame(from.x, from.y, 0) == 0 || point_in_inner_frame(to.x, to.y, 0) == 0) continue;
    probe.start = from;
    probe.end = to;
    if (china_make_runlength(&probe) != 0 || probe.run_count < 3 || probe.runs[0] <= 0) continue;
    POINT_st at = from;
    transfer_ryo2xyB(&at.x, &at.y, probe.runs[0], from.x, from.y, to.x, to.y);
    sx += at.x;
    sy += at.y;
    ++count;
  }
  if (count == 0) return false;
  *out = POINT_st{static_cast<int>((sx + count / 2) / count), static_cast<int>((sy + count / 2) / count)};
  return true;
}

}  // namespace

int CHINA_search_neighbour_finder(CHINA_FINDER_INFO_st* from, CHINA_RUNLENGTH_st* line, int* relation,
                                  const int allowed[2], int role, int side) {
  init_CHINA_searched_area();
  Engine().CHINA_allowed_relation[0] = allowed[0];
  Engine().CHINA_allowed_relation[1] = allowed[1];
  Engine().CHINA_finder_in_use = from;
  const int s = side & 3;
  const int order[4] = {s, (s + 1) & 3, (s + 3) & 3, (s + 2) & 3};
  const int odd[4] = {(s + 3) & 3, (s + 2) & 3, s, (s + 1) & 3};
  const int* idx = (s & 1) != 0 ? odd : order;
  const POINT_st A = from->outline[idx[0]], D = from->outline[idx[2]];
  POINT_st B = from->outline[idx[1]], C = from->outline[idx[3]];
  int w = 0;
  transfer_xy2ryo(A.x, A.y, B.x, B.y, &w);
  if (w <= 0) return -1;
  int e = 7;
  const int tolerance = w < 452 ? 64 : (w + 3) / 7;
  bool moved = false;
  for (int attempt = 0; attempt < 7; ++attempt) {
    POINT_st b0 = Between(A, B, e + 3, e), b1 = Between(A, B, e + 73, e);
    POINT_st c0 = Between(D, C, e + 3, e), c1 = Between(D, C, e + 73, e);
    if (point_in_inner_frame(b0.x, b0.y, 0) == 0 || point_in_inner_frame(c0.x, c0.y, 0) == 0) return -1;
    const POINT_st X{b0.x - c0.x, b0.y - c0.y};
    // Ten lines one module apart across the band, from two to eleven modules in.
    int lines = 0;
    POINT_st starts[kBandLines], ends[kBandLines];
    for (int h = 2; h <= 11; ++h) {
      POINT_st s0 = Between(b0, c0, h, 7), s1 = Between(b1, c1, h, 7);
      if (COM_clip_xy(&s0.x, &s0.y, &s1.x, &s1.y) != 0) break;
      line->start = s0;
      line->end = s1;
      line->runs = Work().g_bandRuns[h - 2];
      line->capacity = kBandRuns;
      if (china_make_runlength(line) != 0) break;
      Work().g_bandCount[h - 2] = line->run_count;
      starts[h - 2] = s0;
      ends[h - 2] = s1;
      ++lines;
    }
    bool restart = false;
    POINT_st endPoint{};
    bool haveEnd = false;
    if (lines == kBandLines) {
      POINT_st V{};
      COM_enlarge_vector(&V.x, &V.y, B.x - A.x, B.y - A.y, (w + 16) >> 5);
      const int ref = 2;
      int at[kBandLines] = {}, endPos[kBandLines] = {};
      for (int l = 0; l < kBandLines; ++l) endPos[l] = Work().g_bandRuns[l][0];
      int p = 0;
      for (int j = 0; j + 1 < Work().g_bandCount[ref] && !restart; ++j) {
        p += Work().g_bandRuns[ref][j];
        // A dark run ending on the lines across the finder's own width may be the neighbour's
        // edge; a light run ending on all ten is a bar crossing the band.
        const int span = (j & 1) != 0 ? 5 : kBandLines;
        int lacking = 0;
        for (int l = 0; l < kBandLines; ++l) {
          if (l == ref) continue;
          while (at[l] + 1 < Work().g_bandCount[l] && endPos[l] < p) endPos[l] += Work().g_bandRuns[l][++at[l]];
          if (l >= span) continue;
          int r = at[l], pos = endPos[l];
          if (((r ^ j) & 1) != 0) {
            pos -= Work().g_bandRuns[l][r];
            --r;
          }
          if (r < 0 || pos <= 0 || Abs(pos - p) >= tolerance) ++lacking;
        }
        if (lacking > 1) continue;
        POINT_st G = starts[ref];
        transfer_ryo2xyB(&G.x, &G.y, p, starts[ref].x, starts[ref].y, ends[ref].x, ends[ref].y);
        if ((j & 1) != 0) {
          const int before = Engine().CHINA_finder_count;
          if (ScanAcross(G, X, V, *line, role) != 0 || Engine().CHINA_finder_count <= before) continue;
          CHINA_FINDER_INFO_st& found = Engine().CHINA_finder[Engine().CHINA_finder_count - 1];
          int sa = 0, sb = 0;
          CHINA_facing_sides(&sa, &sb, from, &found);
          *relation = (4 - sa + sb) & 3;
          if (*relation == allowed[0] || *relation == allowed[1]) {
            if (moved) ++Engine().CHINA_edge_follow_count;
            return 0;
          }
          found.found = 0;
          --Engine().CHINA_finder_count;
          restart = true;
        } else {
          // The farthest bar crossing the band, where it meets the symbol's outer edge, is where
          // the next band starts when this one holds no neighbour.
          // The finder's edge drifts over a long band: the crossing is taken where the bar's dark
          // column actually meets the quiet zone, on probe lines coming in from outside.
          POINT_st at{};
          if (EdgeOfBar(&at, starts[ref], ends[ref], p, tolerance, X, *line)) {
            endPoint = at;
            haveEnd = true;
          }
        }
      }
    }
    if (restart) continue;
    int t = 0;
    transfer_xy2ryo(A.x, A.y, endPoint.x, endPoint.y, &t);
    // Only a crossing beyond the finder moves the band on.
    if (!haveEnd || t <= w) return -1;
    moved = true;
    e = (7 * t + w / 2) / w;
    if (e < 8) return -1;
    B = endPoint;
    C = POINT_st{D.x + endPoint.x - A.x, D.y + endPoint.y - A.y};
  }
  return -1;
}

void CHINA_register_found_finders(const int counts[2]) {
  const int c1 = counts[0], c2 = counts[1];
  if (c2 > c1) {
    const int phase2 = c2 - 1;
    const int from = Engine().CHINA_finder_count - (c2 - 1);
    for (int i = 0; i < phase2 && from + i < kChinaFinders; ++i) {
      if (from + i != 1 + i) Engine().CHINA_finder[1 + i] = Engine().CHINA_finder[from + i];
    }
    Engine().CHINA_finder_count = c2;
  } else {
    Engine().CHINA_finder_count = c1;
  }
  for (int i = 1; i < kChinaFinders; ++i) {
    if (i >= Engine().CHINA_finder_count) Engine().CHINA_finder[i].found = 0;
  }
  for (int i = 0; i < Engine().CHINA_finder_count && Engine().CHINA_found_area_count < kChinaFoundAreas; ++i) {
    for (int k = 0; k < 4; ++k) {
      Engine().CHINA_found_area[Engine().CHINA_found_area_count][k] = Engine().CHINA_finder[i].area_x[k];
      Engine().CHINA_found_area[Engine().CHINA_found_area_count][4 + k] = Engine().CHINA_finder[i].area_y[k];
    }
    ++Engine().CHINA_found_area_count;
  }
}

int search_remaining_finders_CHINA(CHINA_FINDER_INFO_st* base, CHINA_RUNLENGTH_st* line) {
  static const int kAllowed[4][2] = {{1, 3}, {1, 3}, {3, 3}, {1, 1}};
  static const int kRole[4] = {1, 3, 1, 3};
  int counts[2] = {Engine().CHINA_finder_count, Engine().CHINA_finder_count};
  // Four finders end the whole search.
  for (int r = 0; r < 4 && counts[0] < 4 && counts[1] < 4; ++r) {
    int& c = counts[r / 2];
    int relation = 0;
    if (CHINA_search_neighbour_finder(base, line, &relation, kAllowed[r], kRole[r], r) != 0) continue;
    if (++c >= 4) break;
    int allowed[2], side;
    switch (r) {
      case 0:
        allowed[0] = relation == 1 ? 1 : 3, allowed[1] = 3, side = relation == 1 ? 0 : 2;
        break;
      case 1:
        allowed[0] = 1, allowed[1] = relation == 1 ? 1 : 3, side = relation == 1 ? 3 : 1;
        break;
      case 2: allowed[0] = allowed[1] = 1, side = 0; break;
      default: allowed[0] = allowed[1] = 1, side = 1; break;
    }
    int second = 0;
    if (CHINA_search_neighbour_finder(&Engine().CHINA_finder[Engine().CHINA_finder_count - 1], line, &second, allowed, 2, side) == 0) ++c;
  }
  CHINA_register_found_finders(counts);
  return 0;
}

namespace {

void SortByRole(int n) {
  for (int i = 0; i < n; ++i) {
    int best = i;
    for (int j = i + 1; j < n; ++j) best = Engine().CHINA_finder[j].search_role < Engine().CHINA_finder[best].search_role ? j : best;
    if (best != i) swap_finder_CHINA(&Engine().CHINA_finder[i], &Engine().CHINA_finder[best]);
  }
}

void TurnRoles(int by) {
  for (int i = 0; i < 4; ++i) Engine().CHINA_finder[i].search_role = (Engine().CHINA_finder[i].search_role + by) & 3;
  SortByRole(4);
}

}  // namespace

int adjust_finder_circulation_CHINA() {
  const int n = Engine().CHINA_finder_count;
  if (n <= 0 || n > 4) return -1;
  SortByRole(n);
  int missingLast = 0;
  if (n != 4) {
    int next = n;
    for (int role = 0; role < 4 && next < 4; ++role) {
      bool present = false;
      for (int i = 0; i < n; ++i) present = present || Engine().CHINA_finder[i].search_role == role;
      if (present) continue;
      Engine().CHINA_finder[next].found = 0;
      Engine().CHINA_finder[next].search_role = role;
      ++next;
      missingLast = role;
    }
    SortByRole(4);
  }
  int expected = 0;
  for (int i = 0; i < 4; ++i) {
    int a = 0, b = 0;
    if (CHINA_facing_sides(&a, &b, &Engine().CHINA_finder[i], &Engine().CHINA_finder[(i + 1) & 3]) != 0) continue;
    if (a == 0 && b == 1) {
      ++expected;
      continue;
    }
    TurnRoles(a != 0 ? 3 - i : 3 - ((i + 1) & 3));
    return 0;
  }
  int quality = 100;
  switch (n) {
    case 1: return get_CHINA_function_info(&quality, &Engine().CHINA_function_info, Engine().CHINA_finder, 1) == 0 ? 0 : -1;
    case 2:
      if (expected != 1) return -1;
      for (int i = 0; i < 4; ++i) {
        if (Engine().CHINA_finder[i].found != 0 && Engine().CHINA_finder[i].search_role == 3) {
          TurnRoles(1);
          break;
        }
      }
      for (int k = 0; k < 2; ++k) {
        TurnRoles(k);
        if (get_CHINA_function_info(&quality, &Engine().CHINA_function_info, Engine().CHINA_finder, 2) == 0 && quality < 3) return 0;
      }
      return -1;
    case 3:
      if (expected != 2) return -1;
      TurnRoles(3 - missingLast);
      return 0;
    default:
      // Four finders all facing as expected are already in order.
      return expected == 4 ? 0 : -1;
  }
}

}  // namespace legacy
