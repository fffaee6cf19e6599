/*
 * Searches along an image line for MaxiCode and Han Xin Code finders. COM_search_finder samples
 * the line and two parallel neighbours into run lists, then walks the edges of the first line and
 * looks for matching edges on the other two. Where the three edges line up or bend suitably,
 * either a bull's-eye test follows or a search for the opposite edge of the shape, and a candidate
 * centre goes to the symbology's own check. The run lists, counts, enables and scan state are
 * shared through the engine, so the inner functions rely on COM_search_finder having filled them
 * for the current line.
 */
#include "legacy/engine.h"
#include "legacy/common_finder.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "legacy_core/common_helpers.h"
#include "legacy_core/engine_state.h"
#include "maxicode/maxicode.h"
#include "maxicode/maxicode_finder.h"

namespace legacy {


namespace {

EngineState::CommonFinderWork& Work() { return Engine().commonFinder; }

// Enable bytes 2 (MaxiCode), 3 (Aztec Code) and 8 (Han Xin Code) of the search's call, read through
// the call's pointer rather than copied.
bool Enabled(int byte) { return Work().COM_enables != nullptr && Work().COM_enables->flag[byte] != 0; }
bool COM_maxi_enable() { return Enabled(2); }
bool COM_aztec_enable() { return Enabled(3); }
bool COM_hanxin_enable() { return Enabled(8); }

// The run lists the search made in this line try: its three-line placements overlap (MaxiCode lays
// them round the segment, on it and to its other side), and a line is sampled once. Rows that no
// longer fit are simply made again.
using KeptLine = EngineState::CommonFinderWork::KeptLine;
constexpr int kKeptLines = EngineState::CommonFinderWork::kKeptLines;
constexpr int kKeptRuns = EngineState::CommonFinderWork::kKeptRuns;

// A hit needs the same mode, noise limit and both end points in the same order; the same line
// taken backwards is a miss.
const KeptLine* FindKept(const POINT_st& s, const POINT_st& e, int mode, int noise) {
  if (!Work().g_keeping) return nullptr;
  for (int i = 0; i < Work().g_keptCount; ++i) {
    const KeptLine& k = Work().g_kept[i];
    if (k.mode == mode && k.noise == noise && k.start.x == s.x && k.start.y == s.y && k.end.x == e.x && k.end.y == e.y) return &k;
  }
  return nullptr;
}

void Keep(const POINT_st& s, const POINT_st& e, int mode, int noise, const int* row, int count) {
  // A row that does not fit is dropped whole and nothing older is evicted, because kept entries
  // refer to their runs by offset.
  if (!Work().g_keeping || Work().g_keptCount >= kKeptLines || count < 0 || count > kKeptRuns - Work().g_keptUsed) return;
  Work().g_kept[Work().g_keptCount++] = KeptLine{s, e, mode, noise, count, Work().g_keptUsed};
  std::memcpy(Work().g_keptRuns + Work().g_keptUsed, row, sizeof(int) * static_cast<std::size_t>(count));
  Work().g_keptUsed += count;
}

// The search's row of the line just sampled: its run list for `mode` with the first run shortened by
// two pixels and runs shorter than `noise` merged, ended by three 65535; 0 (an empty row) when the
// line has no run.
int LineRow(int mode, int noise, int* row) {
  const RUNLEN_OUT& r = mode == 2 ? Engine().MULTI_RunlenB : Engine().MULTI_RunlenA;
  if (r.count < 1) return 0;
  unsigned short runs[kRunCapacity];
  // Works on a copy, as the steps below change the runs in place and the sampler's own list must
  // stay intact.
  for (int j = 0; j < r.count + 2; ++j) runs[j] = r.runs[j];
  runs[r.count + 2] = 0xFFFF;
  if (runs[0] < 64) {
    const int missing = 64 - runs[0];
    runs[0] = 0;
    // What the first run cannot supply is taken from the second, so later edges still move by 64:
    // runs 40 and 100 become 0 and 76.
    if (r.count > 1) runs[1] = static_cast<unsigned short>(runs[1] > missing ? runs[1] - missing : 0);
  } else {
    runs[0] = static_cast<unsigned short>(runs[0] - 64);
  }
  // The first run is left out of the merging and counted separately, which keeps the numbering of
  // runs anchored at the line's start.
  const int merged = r.count > 1 ? ex_cut_noize(runs + 1, nullptr, noise, 0) : 0;
  const int count = merged + 1;
  for (int j = 0; j < count; ++j) row[j] = runs[j];
  for (int j = count; j < count + 3; ++j) row[j] = 65535;
  return count;
}

// Reading outside the row gives the end mark, a width too large to pass for a real run.
int Run(int line, int index) { return index < 0 || index >= Work().g_counts[line] ? 65535 : Engine().COM_line_runs[line][index]; }

POINT_st PointAt(const COM_PLURAL_LINES_st& s, int line, int position) {
  POINT_st p{};
  COM_point_on_plural_line(&p, &s.line_starts[line], &s.line_ends[line], s.direction, position, s.line_kind);
  return p;
}

int Abs(int v) { return v < 0 ? -v : v; }

// Which of three counts is the largest (the first of equals).
int Largest(const int* c) {
  int t = 0;
  for (int i = 1; i < 3; ++i) {
    if (c[i] > c[t]) t = i;
  }
  return t;
}

// The bull's-eye test at the current runs of the three lines.
int BullseyeTest() {
  // An edge with index k is the end of run k, so the runs that follow it start at cur + 1.
  const COM_PLURAL_LINES_st& s = Engine().COM_scan;
  int cur[3], e[3];
  for (int t = 0; t < 3; ++t) {
    cur[t] = s.run_index[t];
    e[t] = s.edge_pos[t];
    if (cur[t] + 2 >= Work().g_counts[t]) return kResultNone;
  }
  int smallest[3] = {65535, 65535, 65535};
  int s0 = 0, dev1 = 0, dev2 = 0;
  for (int j = 1; j <= 5; ++j) {
    for (int t = 0; t < 3; ++t) {
      if (cur[t] + j < Work().g_counts[t] && Run(t, cur[t] + j) < smallest[t]) smallest[t] = Run(t, cur[t] + j);
    }
    s0 += Run(0, cur[0] + j);
    if (cur[1] + j < Work().g_counts[1]) dev1 = std::max(dev1, Abs(Run(1, cur[1] + j) - Run(0, cur[0] + j)));
    if (cur[2] + j < Work().g_counts[2]) dev2 = std::max(dev2, Abs(Run(2, cur[2] + j) - Run(0, cur[0] + j)));
  }
  for (int t = 0; t < 3; ++t) {
    if (smallest[t] < 64) return kResultNone;
  }
  if (!(s0 < 10 * std::max(dev1, dev2))) return kResultNone;
  int u = 1 << 30, m = 0;
  for (int t = 0; t < 3; ++t) {
    const int pair = Run(t, cur[t] + 1) + Run(t, cur[t] + 2);
    if (pair < u) {
      u = pair;
      m = t;
    }
  }
  const int r = Run(m, cur[m] + 1);
  // The second run must be about half to twice the first: r = 100 allows u from 150 to 300.
  if (!((3 * r) / 2 <= u && u <= 3 * r)) return kResultNone;
  // W is the expected width of nine runs, taken from the narrowest pair: u = 200 gives 900.
  const int W = (9 * u + 1) / 2;
  int Q[3], best[3];
  POINT_st begin[3], end[3];
  for (int t = 0; t < 3; ++t) {
    const int mt = Work().g_counts[t] - cur[t];
    best[t] = e[t];
    if (mt < 2) {
      Q[t] = -1;
    } else {
      int bestDev = W, pos = e[t];
      bool larger = false;
      for (int q = 1; q <= mt - 1; ++q) {
        pos += Run(t, cur[t] + q);
        // Only odd numbers of runs are considered, so that the span ends on an edge of the
        // opposite kind to the one it began with. The walk stops once the distance to W grows:
        // with runs of 100 and W = 900 it reaches 0 at q = 9, rises to 200 at q = 11, and Q
        // becomes 9.
        if (q % 2 == 1) {
          const int dev = Abs(pos - e[t] - W);
          if (dev <= bestDev) {
            bestDev = dev;
            best[t] = pos;
          } else {
            Q[t] = q - 2;
            larger = true;
            break;
          }
        }
      }
      // The row ended before the distance grew. If the last odd span would use up the row's final
      // run, the line gets 0, which puts it last in the choice below.
      if (!larger) Q[t] = mt % 2 == 1 ? mt - 2 : 0;
    }
    begin[t] = PointAt(s, t, e[t]);
    end[t] = PointAt(s, t, best[t]);
  }
  if (std::min(Q[0], std::min(Q[1], Q[2])) > 9) return kResultNone;
  // The end edges of the three lines must lie within two pixels of a straight line, measured as a
  // second difference in 1/32 pixel.
  const bool collinear = Abs((best[2] - best[0]) - 2 * (best[1] - best[0])) < 64;
  if (Q[0] == Q[1] && Q[1] == Q[2]) {
    if (!(Q[0] == 9 && 3 * u > 1024 && collinear)) return kResultNone;
  } else if (!collinear) {
    return kResultNone;
  }
  if (!COM_maxi_enable()) return kResultNone;
  // Lines are tried from the largest run count down. A rejected line is set to 0 so that Largest
  // moves on, and 12 or more runs would not fit w.
  for (int choice = 0; choice < 3; ++choice) {
    const int t = Largest(Q);
    if (Q[t] >= 12) {
      Q[t] = 0;
      continue;
    }
    const int q = Q[t];
    if (q < 1) return kResultNone;
    int w[12];
    int total = 0;
    for (int j = 0; j < q; ++j) {
      w[j] = Run(t, cur[t] + 1 + j);
      total += w[j];
    }
    bool elements = total > 0;
    int el = 1;
    for (int j = 0; elements && j + 1 < q; ++j) {
      // Elements are estimated in ninths of the total from neighbouring pairs. The middle one must
      // fill what the others leave: with q = 5 the pattern is 1, 1, 5, 1, 1, and with q = 9 it is
      // nine ones.
      const int next = (9 * (w[j] + w[j + 1]) + total / 2) / total - el;
      const int expected = j + 1 == q / 2 ? 10 - q : 1;
      if (next != expected) elements = false;
      el = next;
    }
    if (q == 1) elements = false;
    if (elements && q / 2 == 0 && 1 != 10 - q) elements = false;
    if (!elements) {
      Q[t] = 0;
      continue;
    }
    int before = 0;
    for (int j = 0; j < q / 2; ++j) before += w[j];
    // Centre of the middle run, measured from begin[t]: runs 100, 100, 500, 100, 100 give 450.
    const int c = (2 * before + w[q / 2] + 1) / 2;
    int cx = 0, cy = 0;
    transfer_ryo2xyB(&cx, &cy, c, begin[t].x, begin[t].y, end[t].x, end[t].y);
    if (point_in_valid_region(cx, cy) == 0) return kResultNone;
    return MX_check_finderH3(w, q, &begin[t], &end[t], Work().COM_line_mode, 0, 1) == kResultNone ? kResultNone : kResultMaxiCode;
  }
  return kResultNone;
}

}  // namespace


int COM_get_plural_lines(int* offset_kind, POINT_st* starts, POINT_st* ends, int count, const POINT_st* p1,
                         const POINT_st* p2) {
  int sx, sy;
  // The offset is four pixels in one or both axes, chosen so that the copies do not fall on the
  // line itself. A line from (10, 50) to (90, 50) gets neighbours at y = 54 and y = 58; copy 0 is
  // the line as given.
  if (p1->y == p2->y) {
    *offset_kind = 0;
    sx = 0;
    sy = 4;
  } else if (p1->x == p2->x) {
    *offset_kind = 1;
    sx = 4;
    sy = 0;
  } else if (p2->y - p1->y == p2->x - p1->x) {
    *offset_kind = 2;
    sx = -4;
    sy = 4;
  } else {
    *offset_kind = 3;
    sx = 4;
    sy = 4;
  }
  for (int i = 0; i < count; ++i) {
    starts[i] = {p1->x + i * sx, p1->y + i * sy};
    ends[i] = {p2->x + i * sx, p2->y + i * sy};
  }
  return 0;
}

void COM_point_on_plural_line(POINT_st* out, const POINT_st* start, const POINT_st* end, const int direction[2],
                              int position, int line_kind) {
  if (line_kind == 4) {
    transfer_ryo2xyB(&out->x, &out->y, position, start->x, start->y, end->x, end->y);
    return;
  }
  // Positions are in 1/32 pixel and the result is rounded to whole pixels: start 10, position 80
  // and direction 1 give 13. On diagonals both axes advance by the full position, so it is
  // measured along one axis and not as a true distance.
  out->x = (32 * start->x + position * direction[0] + 16) >> 5;
  out->y = (32 * start->y + position * direction[1] + 16) >> 5;
}

namespace {

// Steps along line t's runs from (idx, pos) while the run start lies before `limit`; false when the
// line's runs end first (idx and pos are then left where they stopped).
bool WalkRunsBefore(const int* counts, int t, int limit, int& idx, int& pos) {
  while (pos < limit) {
    if (idx >= counts[t]) return false;
    pos += Engine().COM_line_runs[t][idx];
    ++idx;
  }
  return true;
}

}  // namespace

void COM_follow_plural_lines(const int* counts, COM_PLURAL_LINES_st* scan) {
  // The windows continue from where the previous call left them, so successive calls on one scan
  // must not move edge_pos[0] backwards. Starting a new line needs them zeroed.
  const int e0 = scan->edge_pos[0];
  for (int t = 1; t <= 2; ++t) {
    const int T = 64 * scan->line_pitch * t;
    // Window start: the last run starting more than T before e0.
    {
      int idx = scan->window_first[t], pos = scan->window_first_pos[t];
      if (WalkRunsBefore(counts, t, e0 - T, idx, pos)) {
        if (idx <= 0) {
          scan->window_first[t] = 0;
          scan->window_first_pos[t] = 0;
        } else {
          scan->window_first[t] = idx - 1;
          scan->window_first_pos[t] = pos - Engine().COM_line_runs[t][idx - 1];
        }
      }
    }
    // Window end: the first run starting at least T beyond e0.
    {
      int idx = scan->window_end[t], pos = scan->window_end_pos[t];
      if (WalkRunsBefore(counts, t, e0 + T, idx, pos)) {
        scan->window_end[t] = idx;
        scan->window_end_pos[t] = pos;
      }
    }
  }
  scan->window_first_pos[0] = e0;
  scan->window_end_pos[0] = e0;
}

int COM_check_edge_pair(int slant_class, int parity) {
  // COM_scan holds the first edge and COM_scan_saved the second, despite its name; the runs
  // between them are what is judged here.
  const COM_PLURAL_LINES_st& a = Engine().COM_scan;
  const COM_PLURAL_LINES_st& b = Engine().COM_scan_saved;
  POINT_st F[3], S[3];
  int w[3][12], c[3];
  for (int t = 0; t < 3; ++t) {
    F[t] = PointAt(a, t, a.edge_pos[t]);
    S[t] = PointAt(b, t, b.edge_pos[t]);
    const int n = b.run_index[t] - a.run_index[t];
    if (n <= 0) return kResultNone;
    // Spans of 12 or more runs are not copied; their count is capped at 12 so that the loop below
    // discards the line.
    if (n < 12) {
      for (int j = 0; j < n; ++j) w[t][j] = Run(t, a.run_index[t] + 1 + j);
    }
    c[t] = n < 12 ? n : 12;
  }
  if (std::max(c[0], std::max(c[1], c[2])) < 2) return kResultNone;
  const int passes = Engine().COM_edges_square == 1 ? 1 : 2;
  for (int pass = 0; pass < passes; ++pass) {
    const int t = Largest(c);
    if (c[t] >= 12) {
      c[t] = 0;
      continue;
    }
    const int n = c[t];
    if (n < 1) continue;
    // n is odd because both callers' edge walks keep the three lines in step and the second edge
    // lies an odd number of runs on, so h is the true middle run.
    const int h = n / 2;
    int total = 0;
    for (int j = 0; j < n; ++j) total += w[t][j];
    int rest = total - w[t][h];
    bool wide = false, thick = false;
    if (n == 1) {
      rest = 0;
    } else {
      if (rest <= 0) {
        c[t] = 0;
        continue;
      }
      int e[12];
      e[0] = 1;
      // Widths are in units of the mean run outside the middle, worked inwards from both ends.
      // Runs 64, 64, 320, 64, 64 have rest = 256 and give 1, 1, 5, 1, 1.
      for (int j = 0; j < h; ++j) e[j + 1] = ((n - 1) * (w[t][j] + w[t][j + 1]) + rest / 2) / rest - e[j];
      e[n - 1] = 1;
      for (int j = n - 2; j >= h + 1; --j) e[j] = ((n - 1) * (w[t][j] + w[t][j + 1]) + rest / 2) / rest - e[j + 1];
      int dev = 0;
      for (int j = 0; j < n; ++j) {
        if (j != h) dev += Abs(e[j] - 1);
      }
      // The allowed middle depends on parity: a middle of 5 among five runs passes with parity 0,
      // where the limit is 7 - 2, but is rejected with parity 1, where the limit is 6 - 2 and it
      // also counts as thick.
      if (parity == 0) {
        wide = e[h] > 7 - h;
        thick = true;
      } else if (n != 11) {
        wide = e[h] > 6 - h;
        thick = e[h] >= 3;
      } else {
        wide = thick = e[h] >= 2;
      }
      // The outer runs may deviate by 2 units in total, but with three runs not at all, since so
      // few give little evidence.
      if ((wide && thick) || (n > 3 && dev > 2) || (n <= 3 && dev > 0)) {
        c[t] = 0;
        continue;
      }
    }
    int before = 0;
    for (int j = 0; j < h; ++j) before += w[t][j];
    POINT_st centre{};
    transfer_ryo2xyB(&centre.x, &centre.y, (2 * before + w[t][h] + 1) / 2, F[t].x, F[t].y, S[t].x, S[t].y);
    if (point_in_valid_region(centre.x, centre.y) == 0) return kResultNone;
    // A budget shared by both finder checks: each failed check costs one, and at 0 candidates are
    // passed over without a check.
    int& left = Engine().COM_finder_checks_left;
    if (COM_hanxin_enable() && Engine().COM_edges_square == 1 && !thick && left > 0) {
      if (CHINA_check_finderH3(&centre, n - 1, rest, Work().COM_line_mode) == kResultChina) return kResultChina;
      --left;
    }
    if (COM_maxi_enable() && !wide && left > 0) {
      if (MX_check_finderH3(w[t], n, &F[t], &S[t], Work().COM_line_mode, slant_class, parity) == kResultMaxiCode) {
        return kResultMaxiCode;
      }
      --left;
    }
    c[t] = 0;
  }
  return kResultNone;
}

namespace {

// Sets line 0's edge at run k, follows it onto lines 1 and 2 and offers each pair of edges there of the
// same parity as k to try(e1, e2); the first answer other than kResultNone ends the walk.
template <typename Try>
int TryEdgeTriples(const int* counts, COM_PLURAL_LINES_st& s, int k, int e0, Try try_edges) {
  // Updates s before calling try_edges, because the tests read the current edges from the scan and
  // not from their arguments.
  s.run_index[0] = k;
  s.edge_pos[0] = e0;
  COM_follow_plural_lines(counts, &s);
  int e1 = s.window_first_pos[1];
  for (int l = s.window_first[1]; l < s.window_end[1] && l < counts[1]; ++l) {
    // The width is added before the parity test, since skipped runs still move the position of the
    // next edge.
    e1 += Engine().COM_line_runs[1][l];
    if ((l - k) % 2 != 0) continue;
    int e2 = s.window_first_pos[2];
    for (int i = s.window_first[2]; i < s.window_end[2] && i < counts[2]; ++i) {
      e2 += Engine().COM_line_runs[2][i];
      if ((i - k) % 2 != 0) continue;
      s.run_index[1] = l;
      s.run_index[2] = i;
      s.edge_pos[1] = e1;
      s.edge_pos[2] = e2;
      const int result = try_edges(e1, e2);
      if (result != kResultNone) return result;
    }
  }
  return kResultNone;
}

}  // namespace

int COM_search_second_edge(const int* counts, int slant_class, int parity) {
  // The second edge is sought on a copy, so the first stays in COM_scan for COM_check_edge_pair;
  // the copied windows also spare a walk from the line's start.
  Engine().COM_scan_saved = Engine().COM_scan;
  COM_PLURAL_LINES_st& s = Engine().COM_scan_saved;
  POINT_st f[3];
  for (int t = 0; t < 3; ++t) f[t] = PointAt(Engine().COM_scan, t, Engine().COM_scan.edge_pos[t]);
  const int k = Engine().COM_scan.run_index[0];
  const int last = std::min(k + (parity == 1 ? 7 : 9), counts[0] - 1);
  int e0 = Engine().COM_scan.edge_pos[0];
  for (int k2 = k + 1; k2 <= last; ++k2) {
    e0 += Engine().COM_line_runs[0][k2];
    // The far side of a shape is an edge of the opposite kind, which lies an odd number of runs
    // on.
    if ((k2 - k) % 2 == 0) continue;
    const int result = TryEdgeTriples(counts, s, k2, e0, [&](int e1, int e2) {
      const int d1 = e1 - e0, d2 = e2 - e0;
      if (slant_class == 1 && d1 > 0 && d2 > 0 && e2 < e1 && d1 < 256) {
        Engine().COM_edges_square = 0;
        return COM_check_edge_pair(slant_class, parity);
      }
      if (slant_class == 2 && d1 < 0 && d2 < 0 && e2 < e1 && -d2 < 256) {
        Engine().COM_edges_square = 0;
        return COM_check_edge_pair(slant_class, parity);
      }
      if (slant_class == 0 && parity == 1 && Abs(d2 - 2 * d1) < (Abs(d1) < 130 ? 64 : Abs(d1) / 2)) {
        POINT_st sp[3];
        for (int t = 0; t < 3; ++t) sp[t] = PointAt(s, t, s.edge_pos[t]);
        const long long vx = f[2].x - f[0].x, vy = f[2].y - f[0].y;
        const long long wx = sp[2].x - sp[0].x, wy = sp[2].y - sp[0].y;
        if ((vx < 0) != (wx < 0)) {
          const long long dot = vx * wx + vy * wy;
          // Compares the squared cosine with 1/4, so the flag is set when the two sides meet at
          // between 60 and 120 degrees. Sides (-8, 8) and (8, 8) have a dot product of 0 and give
          // 1. It must be set before COM_check_edge_pair, which reads it.
          Engine().COM_edges_square = 100 * dot * dot < 25 * (vx * vx + vy * vy) * (wx * wx + wy * wy) ? 1 : 0;
          return COM_check_edge_pair(0, 1);
        }
      }
      return kResultNone;
    });
    if (result != kResultNone) return result;
  }
  return kResultNone;
}

void COM_keep_lines(bool on) {
  // Switching either way empties the store, so rows cannot outlive the line try they were made in.
  Work().g_keeping = on;
  Work().g_keptCount = 0;
  Work().g_keptUsed = 0;
}

int COM_noise_run(const DECODE_EXEC_STATUS_st* status) {
  // The bullseye's rings of a symbol printed at 3 pixels a module and sharply focused sample as
  // 2-pixel runs in places: with MaxiCode on, only runs under 1.75 pixels are noise (at 1.5 the
  // many more short runs of ordinary pictures cost a percent more time for a few symbols at 2.5).
  return status->flag[2] != 0 ? 56 : 64;
}

void COM_keep_sampled_line(const POINT_st* p1, const POINT_st* p2, int mode, const DECODE_EXEC_STATUS_st* status) {
  const int noise = COM_noise_run(status);
  // The line p1 to p2 must be the one sampled last in this mode, because LineRow reads the
  // sampler's current output. A separate row buffer leaves COM_line_runs untouched.
  if (!Work().g_keeping || FindKept(*p1, *p2, mode, noise) != nullptr) return;
  Keep(*p1, *p2, mode, noise, Work().g_keepRow, LineRow(mode, noise, Work().g_keepRow));
}

int COM_search_finder(const DECODE_EXEC_STATUS_st* status, const POINT_st* p1, const POINT_st* p2, const int* mode) {
  Work().COM_enables = status;
  Work().COM_line_mode = *mode;
  reset_max02();
  reset_china02();
  if (!COM_maxi_enable() && !COM_aztec_enable() && !COM_hanxin_enable()) return kResultNone;
  const int noise = COM_noise_run(status);
  int offsetKind = 0;
  COM_get_plural_lines(&offsetKind, Work().g_starts, Work().g_ends, 3, p1, p2);
  for (int t = 0; t < 3; ++t) {
    if (point_in_inner_frame(Work().g_starts[t].x, Work().g_starts[t].y, 0) == 0 ||
        point_in_inner_frame(Work().g_ends[t].x, Work().g_ends[t].y, 0) == 0) {
      return kResultNone;
    }
    if (const KeptLine* k = FindKept(Work().g_starts[t], Work().g_ends[t], *mode, noise)) {
      if (k->count == 0) return kResultNone;
      Work().g_counts[t] = k->count;
      std::memcpy(Engine().COM_line_runs[t], Work().g_keptRuns + k->first, sizeof(int) * static_cast<std::size_t>(k->count));
      // Kept rows are stored without their end marks, so these are written again.
      for (int j = k->count; j < k->count + 3; ++j) Engine().COM_line_runs[t][j] = 65535;
      continue;
    }
    int count = 0;
    if (scan_pdf_1D78(Work().g_starts[t].x, Work().g_starts[t].y, Work().g_ends[t].x, Work().g_ends[t].y, 0, &count, offsetKind) != 0) return kResultNone;
    Work().g_counts[t] = LineRow(*mode, noise, Engine().COM_line_runs[t]);
    // Stored before the test for 0, so an empty line is remembered too and is not sampled again.
    Keep(Work().g_starts[t], Work().g_ends[t], *mode, noise, Engine().COM_line_runs[t], Work().g_counts[t]);
    if (Work().g_counts[t] == 0) return kResultNone;
  }
  // Zeroing also puts the edge windows back at run 0, which COM_follow_plural_lines needs for a
  // new line.
  std::memset(&Engine().COM_scan, 0, sizeof Engine().COM_scan);
  COM_PLURAL_LINES_st& s = Engine().COM_scan;
  s.line_starts = Work().g_starts;
  s.line_ends = Work().g_ends;
  // Must match the four-pixel step in COM_get_plural_lines, as the window reach is computed from
  // it.
  s.line_pitch = 4;
  const POINT_st S = Work().g_starts[0], E = Work().g_ends[0];
  if (S.y == E.y) {
    s.line_kind = 0;
    s.direction[0] = S.x < E.x ? 1 : -1;
    s.direction[1] = 0;
  } else {
    const int dy = S.y < E.y ? 1 : -1;
    if (S.x == E.x) {
      s.line_kind = 2;
      s.direction[0] = 0;
      s.direction[1] = dy;
    } else {
      s.direction[0] = S.x < E.x ? 1 : -1;
      s.direction[1] = dy;
      // A line whose ends differ by (50, 50) is kind 1, by (-50, 50) kind 3; other slants are kind
      // 4, whose points are interpolated between the ends instead of stepped by direction.
      s.line_kind = E.y - S.y == E.x - S.x ? 1 : (S.x - E.x == E.y - S.y ? 3 : 4);
    }
  }
  int e0 = 0;
  for (int k = 0; k < Work().g_counts[0]; ++k) {
    e0 += Engine().COM_line_runs[0][k];
    const int result = TryEdgeTriples(Work().g_counts, s, k, e0, [&](int e1, int e2) {
      const int d1 = e1 - e0, d2 = e2 - e0;
      int r = kResultNone;
      // Nearly straight edges with a small shift get the bull's-eye test first; the searches for a
      // second edge follow only if it finds nothing.
      if (Abs(d2 - 2 * d1) < 64 && Abs(d1) < 128) {
        r = BullseyeTest();
      }
      if (r == kResultNone && k % 2 == 1 && Abs(d2 - 2 * d1) < 64 && Abs(d1) >= 64 && Abs(d1) <= 256) {
        r = COM_search_second_edge(Work().g_counts, 0, 1);
      }
      if (r == kResultNone && Abs(d1) > 32 && Abs(d1) < 64) {
        // A bent edge sets the slant class by its side: shifts 40 and 60 give class 2, shifts -50
        // and -20 give class 1.
        if (d1 > 0 && d1 < d2 && d2 < 256) r = COM_search_second_edge(Work().g_counts, 2, k % 2);
        else if (d1 < 0 && d1 < d2 && d2 < 0) r = COM_search_second_edge(Work().g_counts, 1, k % 2);
      }
      return r;
    });
    // A result with the failed bit ends the whole search as well, but is reported as nothing
    // found.
    if (result != kResultNone) return (result & kResultFailedBit) != 0 ? kResultNone : result;
  }
  return kResultNone;
}

}  // namespace legacy
