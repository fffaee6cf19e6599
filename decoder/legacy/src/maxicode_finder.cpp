/*
 * Confirms a suspected bullseye, given as a few runs on a horizontal line, and measures it.
 * MX_check_finderH3 turns the run count into a type and rough edges; measure_finder_MX scans
 * vertically through the middle, tests the ring widths, checks tilted lines and measures the
 * horizontal again; set_finder_result_MX then follows a ring with rays and stores centre,
 * distances and corner points in the engine. Run lengths are in 1/32 pixel, edges and distances in
 * 1/256 pixel, hence the many factors of 8. The scans share the engine's filter kind and start
 * offset, and a new scan replaces the offset of the one before.
 */
#include "legacy/engine.h"
#include "legacy/maxicode_finder.h"

#include <cstdlib>

#include "legacy/common_helpers.h"
#include "legacy/decode_driver.h"
#include "legacy/engine_state.h"
#include "legacy/maxicode.h"

namespace legacy {


namespace {

EngineState::MaxicodeFinderWork& Work() { return Engine().maxicodeFinder; }

// Indexes into an edges array: the outer edges of the finder and the start and end of its middle
// run, on both axes, in 1/256 pixel.
enum { kLeftX, kTopY, kStartX, kStartY, kEndX, kEndY, kRightX, kBottomY };

// Start position (1/32 pixel) of run j from the line's start coordinate.
int RunStart(const int* runs, int from, int j) {
  // The offset comes from the latest make_runlength_on_line_MX call, so the runs passed in have to
  // be from that same line.
  long long p = static_cast<long long>(from) * 32 + Engine().MX_start_SIRO_lenbar;
  for (int i = 0; i < j; ++i) p += runs[i];
  return static_cast<int>(p);
}

long long Square(long long v) { return v * v; }

// The window of eleven runs whose middle run lies nearest `target` (pixels), walking from the
// line's start coordinate `from`; -1 when none.
int FindWindow(const int* runs, int n, int from, int target) {
  // Steps of two keep the middle run on one colour. The last window can reach past the runs: n =
  // 12 gives 2, which would need 13 runs, so callers check i + 11 against n themselves.
  if (n < 11) return -1;
  long long previous = Square(target - from);
  const int last = (n - 10) & ~1;
  for (int i = 0; i <= last; i += 2) {
    const int probe = (RunStart(runs, from, i + 5) + runs[i + 5] / 2) / 32;
    const long long d = Square(target - probe);
    // The distance has begun to grow, so the window before this one was the nearest. Growing at
    // the first window means the target lies nearer to the line's start than to any middle run.
    if (d > previous) return i - 2 >= 0 ? i - 2 : -1;
    previous = d;
  }
  return last;
}

int Sum(const int* r, int from, int to) {
  int s = 0;
  for (int i = from; i < to; ++i) s += r[i];
  return s;
}

// Scans four lines through the centre, tilted from the vertical, and asks that at least `needed`
// of them show the distances up and down found on the vertical. A line that can't be measured
// counts as disagreeing.
bool TiltedScans(int cx, const int* edges, int length, int up, int down, int needed) {
  const int tilts[4] = {15, -15, 30, -30};
  const int cy = (edges[kStartY] + edges[kEndY]) >> 9;
  int agree = 0;
  for (int tilt : tilts) {
    int dx = 0, dy = 0;
    Rotate_Vector104_33(tilt, 0, length, &dx, &dy);
    int seg[4] = {cx - dx / 2, cy - dy / 2, cx + dx / 2, cy + dy / 2};
    COM_clip_xy(&seg[0], &seg[1], &seg[2], &seg[3]);
    // 5958 / 65536 is 1/11, so w is an eleventh of the finder's width. w8 is a quarter of that in
    // 1/32 pixel: for w = 1024, a ring of 4 pixels, it is 32.
    const int w = static_cast<int>((static_cast<long long>(edges[kRightX] - edges[kLeftX]) * 5958) >> 16);
    const int w8 = ((w + 4) / 8 + 2) / 4;
    int n = 0;
    if (make_runlength_on_line_MX(seg, 32, 200, Engine().MX_Bg32lenbayA, &n, w8) != 0) continue;
    // check_tilted_scan_MX reads the runs and their count from the engine, not from arguments.
    Engine().MX_Bg32lenbayA_count = n;
    // Taken after clipping, because run positions count from the clipped start.
    const int start[2] = {seg[0], seg[1]}, centre[2] = {cx, cy};
    if (check_tilted_scan_MX(start, centre, tilt, up, down) == 0) ++agree;
  }
  return agree >= needed;
}

}  // namespace

void set_Filter_param(FILTER_INFO* f, unsigned mode, unsigned submode, int lap_mode) {
  f->mode = mode;
  f->submode = submode;
  f->lap_mode = lap_mode;
}

// The last two arguments are the same array, which make_runlength_on_line_MX reads back whichever
// of the two run records it picks.
void MX_bind_runlength_records() {
  set_runlength_pointer(&Work().MX_MakethInfo, &Work().MX_PicLineInfo, &Work().MX_FilterA, &Work().MX_FilterB, &Work().MX_RunlenA, &Work().MX_RunlenB, Work().MX_thresh,
                        Work().sam_g0ww_topb_B, Work().g_picline_gray, Work().g_filteredA, Work().g_filteredB, Work().MX_lenbarB, Work().MX_lenbarB);
}

// Samples the segment and returns its runs, leaving the offset of the first one in the engine for
// RunStart. Kind 3 takes the runs from the second, filtered record, other kinds from the first.
// Contrast is tested against minrange only for kind 3, and by then runs and count have already
// been written.
int make_runlength_on_line_MX(const int* segment, int a, int minrange, int* runs, int* count, int c) {
  MX_bind_runlength_records();
  const bool filtered = Engine().MX_runlength_kind == 3;
  MAKETH_INFO& m = Work().MX_MakethInfo;
  // The reset below would wipe the trace pointer too, so it is carried across.
  unsigned short* trace = m.thresh_trace;
  m = MAKETH_INFO{};
  m.thresh_trace = trace;
  m.set[0] = m.set[1] = 1;
  m.min_contrast = 0;
  m.window = 8;
  m.thresh_mode = 1;
  m.log2_len = int_log2(a);
  set_PicLineInfo_param(&Work().MX_PicLineInfo, 0, 1, 1, segment[0], segment[1], segment[2], segment[3]);
  set_Filter_param(&Work().MX_FilterA, 0, 1, 0);
  // As pic_line_unified2 reads these fields, mode 1 with submode 1 selects lineLAP with weights 5,
  // 2, 2, while mode 0 just copies the samples.
  set_Filter_param(&Work().MX_FilterB, filtered ? 1 : 0, 1, 0);
  set_RunlenInfo_param(&Work().MX_RunInfoA, 1, filtered ? 0 : 2, 0, 2, c, 0);
  set_RunlenInfo_param(&Work().MX_RunInfoB, 1, filtered ? 3 : 0, 0, 2, c, 0);
  if (BC_make_runlength4(&Work().MX_MakethInfo, &Work().MX_PicLineInfo, &Work().MX_FilterA, &Work().MX_FilterB, &Work().MX_RunInfoA, &Work().MX_RunInfoB,
                         &Work().MX_RunlenA, &Work().MX_RunlenB) != 0) {
    return -1;
  }
  const RUNLEN_OUT& r = filtered ? Work().MX_RunlenB : Work().MX_RunlenA;
  int n = 0;
  start_from_black_unified(r.first_colour, -32, r.count, &n, &Engine().MX_start_SIRO_lenbar, Work().MX_lenbarB, Work().MX_runlength_buffer);
  // Two entries beyond the count are copied as well, so runs needs room for count + 2.
  memcpy_usho2int(runs, Work().MX_runlength_buffer, n + 2);
  *count = n;
  if (filtered && Work().MX_PicLineInfo.max_gray - Work().MX_PicLineInfo.min_gray < minrange) return -1;
  return 0;
}

// Returns 0 when the tilted line's distances from the centre match up and down, else -1. Positions
// are compared by y alone, so dividing by the cosine turns run lengths measured along y into
// lengths along the tilted line.
int check_tilted_scan_MX(const int* start, const int* centre, int angle, int up, int down) {
  const int* runs = Engine().MX_Bg32lenbayA;
  const int n = Engine().MX_Bg32lenbayA_count;
  const int i = FindWindow(runs, n, start[1], centre[1]);
  if (i < 0 || i + 11 > n) return -1;
  const int* r = runs + i;
  const long long cosine = my_cos104_33(angle);
  if (cosine == 0) return -1;
  const long long dt = (static_cast<long long>(r[1] + r[2] + r[3] + r[4] + r[5] / 2) * 100000 / cosine) * 8;
  const long long db = (static_cast<long long>(r[5] / 2 + r[6] + r[7] + r[8] + r[9]) * 100000 / cosine) * 8;
  // The outermost runs are left out above. The middle run counts double, so five ring widths
  // remain of the six in up and down, which 10 / 12 allows for.
  const long long upS = static_cast<long long>(up) * 10 / 12, downS = static_cast<long long>(down) * 10 / 12;
  if (db == 0 || downS == 0) return -1;
  const long long v = upS + downS, rv = upS * 100 / downS, rt = dt * 100 / db, t = dt + db;
  // Both the total and the up-to-down ratio may lie between about 0.72 and 1.32 of what is
  // expected. With up = down = 1200, v is 2000 and t has to lie between 1440 and 2640, and the
  // ratio between 72 and 132.
  const bool total = (v * 8 / 10) * 9 / 10 < t && t < (v * 12 / 10) * 11 / 10;
  const bool ratio = (rv * 8 / 10) * 9 / 10 < rt && rt < (rv * 12 / 10) * 11 / 10;
  return total && ratio ? 0 : -1;
}

// Scans the row through the refined centre, 20 ring widths to each side, and replaces the rough
// horizontal edges and the left and right distances. On failure edges and dist stay as they were.
int remeasure_horizontal_MX(int* edges, int* dist) {
  const int w = (edges[kRightX] - edges[kLeftX] + 5) / 11;
  const int cx = (edges[kStartX] + edges[kEndX]) / 512, cy = (edges[kStartY] + edges[kEndY]) / 512;
  const int wpx = w / 256, w8 = ((w + 4) / 8 + 2) / 4;
  const int seg[4] = {cx - 20 * wpx, cy, cx + 20 * wpx, cy};
  int n = 0;
  int* runs = Engine().MX_Bg32lenbarA;
  if (make_runlength_on_line_MX(seg, 32, 200, runs, &n, w8) != 0 || n < 11) return -1;
  const int i = FindWindow(runs, n, seg[0], cx);
  if (i < 0 || i + 11 > n) return -1;
  const int* r = runs + i;
  const int p = RunStart(runs, seg[0], i), s = Sum(r, 0, 11);
  edges[kLeftX] = p * 8;
  edges[kStartX] = (p + Sum(r, 0, 5)) * 8;
  edges[kEndX] = edges[kStartX] + r[5] * 8;
  edges[kRightX] = (p + s) * 8;
  dist[0] = (Sum(r, 0, 5) + r[5] / 2) * 8;
  dist[2] = (r[5] / 2 + Sum(r, 6, 11)) * 8;
  return 0;
}

// Expects rough horizontal edges and the row in ends[1]; on success the vertical edges and all
// four distances are filled in. Edges and distances may already have changed when it returns -1,
// so callers must drop them then.
int measure_finder_MX(const int* ends, int* edges, int type, int* dist, int /*side*/) {
  const int w = static_cast<int>((static_cast<long long>(edges[kRightX] - edges[kLeftX]) * 5958) >> 16);
  const int wpx = static_cast<int>((static_cast<long long>(edges[kRightX] - edges[kLeftX]) * 5958) >> 24);
  const int w8 = ((w + 4) / 8 + 2) / 4;
  const int cx = (edges[kStartX] + edges[kEndX] + 256) / 512;
  const int y = ends[1];
  // From here on a finder met with kind 2 is measured on filtered samples, and the change stays in
  // the engine for the later scans too.
  if (Engine().MX_runlength_kind == 2) Engine().MX_runlength_kind = 3;
  int seg[4] = {cx, y - 20 * wpx, cx, y + 20 * wpx};
  COM_clip_xy(&seg[0], &seg[1], &seg[2], &seg[3]);
  // Clipping may have moved the start, and run positions count from the moved one.
  const int ys = seg[1];
  const int length = std::abs(seg[3] - seg[1]);
  int n = 0;
  int* runs = Engine().MX_Bg32lenbayB;
  if (make_runlength_on_line_MX(seg, 32, 200, runs, &n, w8) != 0) return -1;
  if (n < 11) return -1;
  auto store = [&](int i, int up, int down) {
    const int* r = runs + i;
    const int p = RunStart(runs, ys, i), s = Sum(r, 0, 11);
    edges[kTopY] = p * 8;
    edges[kStartY] = (p + Sum(r, 0, 5)) * 8;
    edges[kEndY] = edges[kStartY] + r[5] * 8;
    edges[kBottomY] = (p + s) * 8;
    dist[1] = up;
    dist[3] = down;
  };
  // Type 1 showed all its rings on the horizontal line, so the window is centred on y itself, all
  // eleven runs are tested and all four tilted lines have to agree.
  if (type == 1) {
    const int i = FindWindow(runs, n, ys, y);
    if (i < 0 || i + 11 > n) return -1;
    const int* r = runs + i;
    const long long s = Sum(r, 0, 11);
    // Allows a run from a fifth to twice the mean of the eleven, doubled for the middle run. For s
    // = 1408, a mean of 128, that is 25 to 256, and 50 to 512 in the middle.
    const long long lo = (s * 1192) >> 16, hi = (s * 11920) >> 16;
    for (int j = 0; j < 11; ++j) {
      const long long l = j == 5 ? 2 * lo : lo, h = j == 5 ? 2 * hi : hi;
      if (r[j] < l || r[j] > h) return -1;
    }
    store(i, (Sum(r, 0, 5) + r[5] / 2) * 8, (r[5] / 2 + Sum(r, 6, 11)) * 8);
    if (!TiltedScans(cx, edges, length, dist[1], dist[3], 4)) return -1;
    return remeasure_horizontal_MX(edges, dist);
  }
  if (type < 2 || type > 4) return -1;
  // With fewer runs, the row is taken to pass through a ring beside the centre. The run nearest to
  // y is therefore put at place 4 of the window for type 2, place 3 for type 3 and place 2 for
  // type 4.
  const int k = type == 2 ? 4 : 2;
  long long previous = Square(y - ys);
  int start = -1;
  for (int i = 0;; i += 2) {
    // Type 3 looks at the odd runs and the others at the even ones, so runs of only one colour
    // compete for the place nearest to y.
    const int run = type == 3 ? i + 1 : i;
    if (run >= n) {
      start = i;
      break;
    }
    const int probe = (RunStart(runs, ys, run) + runs[run] / 2) / 32;
    const long long d = Square(y - probe);
    if (d > previous) {
      start = i - (k + 2);
      if (start < 0) return -1;
      break;
    }
    previous = d;
    if (i + 4 > n) {
      start = i;
      break;
    }
  }
  // Each retry moves the window two runs earlier, which puts the same run two places further
  // along: 4, 6, 8 for type 2.
  for (int attempt = 0; attempt < 3; ++attempt) {
    const int i = start - 2 * attempt;
    if (i < 0) break;
    if (i + 11 > n) continue;  // a window past the last run holds no ring widths
    const int* r = runs + i;
    const long long s = Sum(r, 0, 11);
    // The upper limit tightens from 2 to 1.5 times the mean once the eleven runs span 55 pixels
    // (1760 / 32). For s = 2816, a mean of 256, it is 384.
    const long long lo = (s * 1192) >> 16, hi = s < 1760 ? (s * 11920) >> 16 : (s * 8940) >> 16;
    int inside = 0, widened = 0;
    for (int j = 1; j <= 9; ++j) {
      const long long l = j == 5 ? 2 * lo : lo, h = j == 5 ? 2 * hi : hi;
      if (r[j] >= l && r[j] <= h) ++inside;
      if (r[j] >= l * 9 / 10 && r[j] <= h * 11 / 10) ++widened;
    }
    // One of the nine inner runs may miss its limits, provided it keeps within them when they are
    // widened by a tenth.
    if (!(inside == 9 || (inside == 8 && widened == 9))) continue;
    // Measured without the outermost runs, so five ring widths are scaled up to six: rings of 128
    // with a middle of 256 give 640 * 8 = 5120, which becomes 6144, or 24 pixels.
    store(i, (Sum(r, 1, 5) + r[5] / 2) * 8 * 12 / 10, (r[5] / 2 + Sum(r, 6, 10)) * 8 * 12 / 10);
    // With kind 0 no window gets past this point, so such a finder is accepted only as type 1.
    if (Engine().MX_runlength_kind == 0) continue;
    if (!TiltedScans(cx, edges, length, dist[1], dist[3], 3)) continue;
    if (remeasure_horizontal_MX(edges, dist) != 0) continue;
    return 0;
  }
  return -1;
}

// Returns kResultMaxiCode when the runs prove to be a bullseye and kResultNone otherwise. Layout 0
// is reduced to the other layout by cutting off both outer runs and moving the end points in to
// match. What remains has to be 9, 7, 5 or 3 runs, and fewer runs give a higher type.
int MX_check_finderH3(const int* runs, int n, const POINT_st* p1, const POINT_st* p2, int kind, int /*side*/,
                      int layout) {
  if (layout == 0) {
    // Both outer dark rings are in the runs: drop them and measure between the light runs.
    if (n < 5) return kResultNone;
    const int total = Sum(runs, 0, n);
    POINT_st a{}, b{};
    transfer_ryo2xyB(&a.x, &a.y, runs[0], p1->x, p1->y, p2->x, p2->y);
    transfer_ryo2xyB(&b.x, &b.y, total - runs[n - 1], p1->x, p1->y, p2->x, p2->y);
    return MX_check_finderH3(runs + 1, n - 2, &a, &b, kind, 0, 1);
  }
  // Has to be set before measuring, since measure_finder_MX and make_runlength_on_line_MX take the
  // kind from the engine.
  Engine().MX_runlength_kind = static_cast<unsigned char>(kind);
  int type;
  switch (n) {
    case 9: type = 1; break;
    case 7: type = 2; break;
    case 5: type = 3; break;
    case 3: type = 4; break;
    default: return kResultNone;
  }
  const int mid = n / 2;
  int edges[8], dist[4] = {0, 0, 0, 0};
  const int x32 = p1->x * 32;
  // The outer dark rings aren't in the runs, so each is taken to be as wide as the light run next
  // to it. With p1->x = 100 and nine runs of 128, the middle one 256, the edges fall at 96, 116,
  // 124 and 144 pixels.
  edges[kLeftX] = (x32 - runs[0]) * 8;
  edges[kStartX] = (x32 + Sum(runs, 0, mid)) * 8;
  edges[kEndX] = edges[kStartX] + runs[mid] * 8;
  edges[kRightX] = edges[kEndX] + (Sum(runs, mid + 1, n) + runs[n - 1]) * 8;
  // No height is known yet, so all four vertical edges start on the scanned row.
  edges[kTopY] = edges[kStartY] = edges[kEndY] = edges[kBottomY] = p1->y * 256;
  int ends[4];
  const int total = Sum(runs, 0, n);
  transfer_ryo2xyB(&ends[0], &ends[1], -runs[0], p1->x, p1->y, p2->x, p2->y);
  transfer_ryo2xyB(&ends[2], &ends[3], total + runs[n - 1], p1->x, p1->y, p2->x, p2->y);
  if (measure_finder_MX(ends, edges, type, dist, 0) != 0) return kResultNone;
  return set_finder_result_MX(edges, dist) == 0 ? kResultMaxiCode : kResultNone;
}

// Sends a ray from the centre at the given angle and returns the distance to the end of its fourth
// run, with that point in x and y, all in 1/32 pixel. On failure it returns -1 and leaves x and y
// at -1, the mark that set_finder_result_MX tests for.
int measure_ring_radius_MX(int* x, int* y, int* contrast, int angle) {
  *x = -1;
  *y = -1;
  const MxFinderRecord& f = Engine().MX_finder;
  const int q = (f.bottom_y - f.top_y) / 4;
  int dx = 0, dy = 0;
  // Half of this vector is used, so a finder 48 pixels high gives a length of 72 and a ray of 36,
  // half as long again as its radius.
  Rotate_Vector104_33(angle, 0, f.bottom_y - f.top_y + 2 * q, &dx, &dy);
  int seg[4] = {f.cx, f.cy, f.cx + dx / 2, f.cy + dy / 2};
  COM_clip_xy(&seg[0], &seg[1], &seg[2], &seg[3]);
  // Zero means not yet measured: the first ray fills the value in, and later rays given the same
  // variable reuse it.
  if (*contrast == 0) {
    int c = 0;
    get_contrast(seg[0], seg[1], seg[2], seg[3], &c);
    *contrast = c;
  }
  int a = (std::abs(seg[2] - seg[0]) > std::abs(seg[3] - seg[1]) ? std::abs(seg[2] - seg[0]) : std::abs(seg[3] - seg[1])) / 2;
  if (a < 2) a = 1;
  const int c = ((f.ring_width256 + 4) / 8 + 2) / 4;
  int n = 0;
  int* runs = Engine().MX_Bg32lenbayA;
  if (make_runlength_on_line_MX(seg, a, *contrast / 4, runs, &n, c) != 0) return -1;
  if (n < 4) return -1;
  const long long position = Engine().MX_start_SIRO_lenbar + static_cast<long long>(runs[0]) + runs[1] + runs[2] + runs[3];
  int px = 0, py = 0;
  // End points and length are both scaled by 32, so the point comes back in 1/32 pixel instead of
  // being rounded to whole pixels.
  transfer_ryo2xyB(&px, &py, static_cast<int>(position * 32), seg[0] * 32, seg[1] * 32, seg[2] * 32, seg[3] * 32);
  *x = px;
  *y = py;
  return int_sqrt33(static_cast<int>(Square(px - seg[0] * 32) + Square(py - seg[1] * 32)));
}

// Fills the engine's finder record first and tests the ring afterwards, so after -1 the record
// holds values of a rejected finder. The corner points are written only on success.
int set_finder_result_MX(const int* edges, const int* dist) {
  MxFinderRecord& f = Engine().MX_finder;
  f.cx = (edges[kStartX] + edges[kEndX]) >> 9;
  f.cy = (edges[kStartY] + edges[kEndY]) >> 9;
  f.cx256 = (edges[kStartX] + edges[kEndX]) >> 1;
  f.cy256 = (edges[kStartY] + edges[kEndY]) >> 1;
  f.top_y = edges[kTopY] >> 8;
  f.bottom_y = edges[kBottomY] >> 8;
  for (int i = 0; i < 4; ++i) {
    f.dist256[i] = dist[i];
    f.dist[i] = dist[i] >> 8;
  }
  f.ring_width256 = static_cast<int>((static_cast<long long>(edges[kRightX] - edges[kLeftX]) * 5958) >> 16);
  f.contrast = 0;
  int x = 0, y = 0;
  int ref = measure_ring_radius_MX(&x, &y, &f.contrast, 0);
  if (ref == -1) return -1;
  int failed = 0;
  for (int j = 0; j < 36; ++j) {
    // A radius has to lie within 80 to 120 percent of the last accepted one: after 768, values
    // from 615 to 921 pass. Comparing with the last accepted radius lets the ring widen or narrow
    // gradually, as a slanted view makes it do.
    const int r = measure_ring_radius_MX(&f.ring_x[j], &f.ring_y[j], &f.contrast, 10 * j);
    if (r == -1 || static_cast<long long>(r) * 100 < static_cast<long long>(ref) * 80 ||
        static_cast<long long>(ref) * 120 < static_cast<long long>(r) * 100) {
      f.ring_x[j] = f.ring_y[j] = -1;
      // Up to four bad rays are tolerated, and the fifth rejects the finder.
      if (++failed == 5) return -1;
      continue;
    }
    ref = r;
  }
  for (int j = 0; j < 36; ++j) {
    // Compares the chord between the two points before j with the chord from j to the next,
    // wrapping round at the ends: j = 0 uses points 34, 35, 0 and 1. On an even circle the two
    // differ by 20 degrees, so 70 or more means a kink no ring would have.
    const int a = (j + 34) % 36, b = (j + 35) % 36, c = j, d = (j + 1) % 36;
    if (f.ring_x[a] < 0 || f.ring_x[b] < 0 || f.ring_x[c] < 0 || f.ring_x[d] < 0) continue;
    int angle = 0, fraction = 0;
    if (COM_calc_angle(&angle, &fraction, f.ring_x[d] - f.ring_x[c], f.ring_y[d] - f.ring_y[c],
                       f.ring_x[b] - f.ring_x[a], f.ring_y[b] - f.ring_y[a]) == 0 &&
        angle >= 70) {
      return -1;
    }
  }
  // The corners lie three times the measured distances from the centre, in the order top left, top
  // right, bottom right, bottom left. A distance of 6144, or 24 pixels, puts a corner 72 pixels
  // away on that axis.
  const int ox[4] = {-f.dist256[0], f.dist256[2], f.dist256[2], -f.dist256[0]};
  const int oy[4] = {-f.dist256[1], -f.dist256[1], f.dist256[3], f.dist256[3]};
  for (int k = 0; k < 4; ++k) {
    Engine().MX_corner_x[k] = (f.cx256 + 3 * ox[k]) >> 8;
    Engine().MX_corner_y[k] = (f.cy256 + 3 * oy[k]) >> 8;
  }
  return 0;
}

}  // namespace legacy
