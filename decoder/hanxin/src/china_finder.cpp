// Han Xin finder search: the 1:1:1:1:3 ratio on a scan line, then the pattern measured on lines
// through its core (core outline, a sweep around it, the outer edges refined on probe lines).
#include <cstring>

#include "hanxin/china.h"
#include "legacy_core/common_helpers.h"
#include "legacy_core/decode_driver.h"
#include "legacy_core/geometry.h"
#include "legacy_core/line_sampler.h"
#include "legacy_core/runlength.h"
#include "legacy_core/settings_getters.h"
#include "hanxin/china_state.h"
#include "legacy_core/engine_core.h"

namespace legacy {



namespace {

constexpr int kVerifyRuns = ChinaState::ChinaFinderWork::kVerifyRuns;
// The scratch arrays sit in the shared engine state, so one function can leave data for the next:
// the contour passes from the measuring code to the fitting code, and g_sideRetry carries an
// answer back from CHINA_refine_side to its caller.
ChinaState::ChinaFinderWork& Work() { return ChinaEngine().chinaFinder; }

// Core boundary points (1/32 pixel) and squared distances from the core centre.
constexpr int kContour = ChinaState::ChinaFinderWork::kContour;

using SweepHit = ChinaState::ChinaFinderWork::SweepHit;

// Edge points of one side, relative to the outline centre, 1/32 pixel.
constexpr int kSidePoints = ChinaState::ChinaFinderWork::kSidePoints;

int Abs(int v) { return v < 0 ? -v : v; }

// The angle between two vectors, each first shortened (its direction kept) so that the angle's
// products stay inside 64 bits.
int Angle(int* angle, long long ax, long long ay, long long bx, long long by) {
  // Both components are halved together, so the ratio and with it the direction is kept up to
  // truncation: (5000, 300) becomes (2500, 150), then (1250, 75). Afterwards both lie strictly
  // between -2048 and 2048, which also makes the narrowing to int below lossless.
  auto shorten = [](long long& x, long long& y) {
    while (x >= 2048 || x <= -2048 || y >= 2048 || y <= -2048) {
      x /= 2;
      y /= 2;
    }
  };
  shorten(ax, ay);
  shorten(bx, by);
  int fraction = 0;
  return COM_calc_angle(angle, &fraction, static_cast<int>(ax), static_cast<int>(ay), static_cast<int>(bx),
                        static_cast<int>(by));
}

POINT_st Rot(int degrees, POINT_st v) {
  POINT_st r{};
  Rotate_Vector104_33(degrees, v.x, v.y, &r.x, &r.y);
  return r;
}

// The point at `pos` (1/32 pixel along the dominant axis) of the line, in 1/32 pixel.
POINT_st At32(const CHINA_RUNLENGTH_st& line, int pos) {
  // The ends and the position are scaled by the same 32, so the result comes out in 1/32 pixel.
  // Callers compare it with pixel coordinates multiplied by 32.
  const POINT_st s{line.start.x * 32, line.start.y * 32}, e{line.end.x * 32, line.end.y * 32};
  POINT_st out = s;
  transfer_ryo2xyC(&out, pos * 32, &s, &e);
  return out;
}

// Takes its position in the same 1/32 pixel unit as At32, but the ends stay unscaled, so the
// result is a whole-pixel point.
POINT_st AtPixel(const POINT_st& s, const POINT_st& e, int pos) {
  POINT_st out = s;
  transfer_ryo2xyB(&out.x, &out.y, pos, s.x, s.y, e.x, e.y);
  return out;
}

// Clips a..b to the image and codes it; false when nothing of it can be coded.
bool CodeClipped(CHINA_RUNLENGTH_st* line, POINT_st a, POINT_st b) {
  // Clipping comes before the ends are stored: run positions count from line->start, so a caller
  // has to measure its own mark from the clipped start and not from the point it passed in. The
  // run buffer, its capacity and the size fields of the line must be filled in beforehand.
  if (COM_clip_xy(&a.x, &a.y, &b.x, &b.y) != 0) return false;
  if (a.x == b.x && a.y == b.y) return false;
  line->start = a;
  line->end = b;
  return china_make_runlength(line) == 0 && line->run_count > 0;
}

bool InSearchedArea(int x, int y) {
  // A searched quad holds its four x values first and its four y values after them, hence the + 4
  // for the second array.
  for (int i = 0; i < ChinaEngine().CHINA_searched_area_count; ++i) {
    if (point_in_area(x, y, ChinaEngine().CHINA_searched_area[i], ChinaEngine().CHINA_searched_area[i] + 4) != 0) return true;
  }
  return false;
}

void AddSquare(const POINT_st& q, int r) {
  const int quad[8] = {q.x - r, q.x + r, q.x + r, q.x - r, q.y - r, q.y - r, q.y + r, q.y + r};
  CHINA_add_searched_area(quad);
}

int Round32(int v) { return (v + 16) >> 5; }

// Least-squares line through n relative points; false when they fix none.
bool Fit(const int* xs, const int* ys, int n, Line_st* line) { return n >= 2 && Least_Sqr66(10, xs, ys, n, line) == 0; }

// Squared distance in whole pixels of a 1/32-pixel point from a line fitted on 1/32-pixel points.
int PixelDistance(const Line_st& l, int x, int y) {
  // A squared distance in 1/32 pixel units is 32 * 32 = 1024 times the one in pixels, so the shift
  // is by 10, with 512 added for rounding: 1535 gives 1, 1536 gives 2.
  const int d = sqr_point2line(l.type, l.slope, l.intercept, x, y, 1024);
  return (d + 512) >> 10;
}

// The core outline's four sides from the contour: the first division follows the turns of the
// contour, the second takes its four sharpest turns as corners.
bool FitCore(const POINT_st& q, int n, POINT_st corners[4]);

bool SidesToCorners(const Line_st sides[4], const POINT_st& q, POINT_st corners[4]) {
  // Corner k is where side k meets side k + 1, so the sides must come in order around the core.
  // Nearly parallel sides can cross very far away; the limit of 1 << 20 (32768 pixels) refuses
  // them before the rounded offset is added to q. The corner angles have the last word.
  for (int k = 0; k < 4; ++k) {
    int x = 0, y = 0;
    if (Calc_Intsec2(1024, &sides[k], &sides[(k + 1) % 4], &x, &y) != 0) return false;
    if (Abs(x) > 1 << 20 || Abs(y) > 1 << 20) return false;
    corners[k] = POINT_st{q.x + ((x + 16) >> 5), q.y + ((y + 16) >> 5)};
  }
  return CHINA_check_corner_angles(corners) == 0;
}

// Relative contour point i (1/32 pixel from the core centre).
POINT_st Rel(int i, int n, const POINT_st& q) {
  // The double remainder lets callers step off both ends of the closed contour: with n = 36, i =
  // -2 gives 34 and i = 37 gives 1.
  const POINT_st p = Work().g_contour[((i % n) + n) % n];
  return POINT_st{p.x - q.x * 32, p.y - q.y * 32};
}

// Walks once around the contour, starting beside the end of the longest chord, which in a square
// is a diagonal and so ends at a corner. Each point's local direction is compared with the
// direction from the start of the side; a lasting turn closes the side and starts the next. The
// result holds only if four sides were closed and their corners pass.
bool FirstDivision(const POINT_st& q, int n, POINT_st corners[4]) {
  int widest = 0;
  // Chord lengths exist for the n / 2 directions and not for the n contour points, which bounds
  // this loop.
  for (int i = 1; i < n / 2; ++i) widest = Work().g_contourDist[i] > Work().g_contourDist[widest] ? i : widest;
  // Directions hold starts then ends: the end of direction i is contour point i + n/2.
  const int first = widest + 1;
  Line_st sides[4];
  int side = 0, stored = 0, turns = 0;
  int xs[kSidePoints], ys[kSidePoints];
  POINT_st sideStart = Rel(first, n, q);
  xs[stored] = sideStart.x;
  ys[stored++] = sideStart.y;
  for (int step = 1; step <= n && side < 4; ++step) {
    // The local direction is taken across the two neighbours of q1, which smooths single-point
    // jitter, while the reference direction runs from the side's first point to q1.
    const POINT_st q0 = Rel(first + step - 1, n, q), q1 = Rel(first + step, n, q), q2 = Rel(first + step + 1, n, q);
    const bool last = step == n;
    int angle = 0;
    if (Angle(&angle, static_cast<long long>(q1.x) - sideStart.x, static_cast<long long>(q1.y) - sideStart.y,
              static_cast<long long>(q2.x) - q0.x, static_cast<long long>(q2.y) - q0.y) == 0) {
      if (stored < kSidePoints) {
        xs[stored] = q1.x;
        ys[stored++] = q1.y;
      }
      // Two turned points in a row are needed to end a side; one noisy point is forgotten at the
      // next straight one. A point whose angle can't be computed neither counts nor resets.
      turns = angle >= 31 ? turns + 1 : 0;
    }
    // The fourth side has no turn after it, because the walk ends at the corner where it began;
    // reaching the last step closes it instead.
    if (turns >= 2 || (last && side == 3)) {
      // The two points that revealed the turn already lie around the corner, so they are left out
      // of the fit. A side left with fewer than two points makes Fit fail and the whole division
      // with it.
      const int used = turns >= 2 ? stored - 2 : stored;
      if (!Fit(xs, ys, used, &sides[side])) return false;
      ++side;
      sideStart = q1;
      stored = 0;
      xs[stored] = q1.x;
      ys[stored++] = q1.y;
      turns = 0;
    }
  }
  return side == 4 && SidesToCorners(sides, q, corners);
}

// Measures the turn at each contour point between the steps from i - 2 to i and from i to i + 2,
// then picks the four largest as corners, kept apart from one another. Unlike the first division
// it doesn't depend on where the walk starts.
bool SecondDivision(const POINT_st& q, int n, POINT_st corners[4]) {
  int turn[kContour];
  for (int i = 0; i < n; ++i) {
    const POINT_st a = Rel(i - 2, n, q), b = Rel(i, n, q), c = Rel(i + 2, n, q);
    int angle = 0;
    turn[i] = Angle(&angle, static_cast<long long>(b.x) - a.x, static_cast<long long>(b.y) - a.y,
                    static_cast<long long>(c.x) - b.x, static_cast<long long>(c.y) - b.y) == 0
                  ? angle
                  : -1;
  }
  int picked[4], count = 0;
  // Around one real corner several neighbouring points turn sharply, so a new pick must lie more
  // than an eighth of the contour from the earlier ones. With n = 36 that is more than 4 points.
  const int apart = n / 8 > 1 ? n / 8 : 1;
  while (count < 4) {
    int best = -1;
    for (int i = 0; i < n; ++i) {
      if (turn[i] < 30) continue;
      bool near = false;
      for (int k = 0; k < count; ++k) {
        // Distance is taken the short way round the closed contour: with n = 36, points 35 and 1
        // are 34 apart by index but 2 apart in fact, so they count as near.
        const int d = Abs(i - picked[k]);
        near = near || (d < n - d ? d : n - d) <= apart;
      }
      if (!near && (best < 0 || turn[i] > turn[best])) best = i;
    }
    if (best < 0) return false;
    picked[count++] = best;
  }
  // Corners in contour order; side k runs between corner k and corner k + 1.
  for (int i = 1; i < 4; ++i) {
    for (int j = i; j > 0 && picked[j] < picked[j - 1]; --j) {
      const int t = picked[j];
      picked[j] = picked[j - 1];
      picked[j - 1] = t;
    }
  }
  Line_st sides[4];
  for (int k = 0; k < 4; ++k) {
    int xs[kContour], ys[kContour], m = 0;
    // Corner points are left out of both sides they join. The last side runs over the end of the
    // contour and Rel wraps it: corners 4, 13, 22 and 31 of 36 give it the points 32 to 39,
    // meaning 32 to 35 and 0 to 3.
    const int from = picked[k] + 1, to = k == 3 ? picked[0] + n - 1 : picked[k + 1] - 1;
    for (int i = from; i <= to && m < kContour; ++i) {
      const POINT_st p = Rel(i, n, q);
      xs[m] = p.x;
      ys[m++] = p.y;
    }
    if (!Fit(xs, ys, m, &sides[k])) return false;
  }
  return SidesToCorners(sides, q, corners);
}

bool FitCore(const POINT_st& q, int n, POINT_st corners[4]) {
  // The first division may have written some corners before failing; the second overwrites all
  // four when it succeeds. On false the corners hold nothing usable.
  return FirstDivision(q, n, corners) || SecondDivision(q, n, corners);
}

}  // namespace

void init_CHINA_searched_area() { ChinaEngine().CHINA_searched_area_count = 0; }
void init_CHINA_found_finder_count() { ChinaEngine().CHINA_found_area_count = 0; }

void CHINA_add_searched_area(const int quad[8]) {
  // A full table drops the quad without telling the caller. The cost is that points inside it
  // aren't skipped later and may be measured again.
  if (ChinaEngine().CHINA_searched_area_count >= kChinaSearchedAreas) return;
  std::memcpy(ChinaEngine().CHINA_searched_area[ChinaEngine().CHINA_searched_area_count++], quad, 8 * sizeof(int));
}

int CHINA_in_known_area(int x, int y) {
  // Two tables are consulted: the finders measured so far, through the area filled in by
  // CHINA_measure_finder, and the separately kept found areas, laid out as four x values followed
  // by four y values.
  for (int i = 0; i < ChinaEngine().CHINA_finder_count && i < kChinaFinders; ++i) {
    if (point_in_area(x, y, ChinaEngine().CHINA_finder[i].area_x, ChinaEngine().CHINA_finder[i].area_y) != 0) return 1;
  }
  for (int i = 0; i < ChinaEngine().CHINA_found_area_count; ++i) {
    if (point_in_area(x, y, ChinaEngine().CHINA_found_area[i], ChinaEngine().CHINA_found_area[i] + 4) != 0) return 1;
  }
  return 0;
}

// Returns 0 when the angle at each corner, between the directions to its two neighbours, is from
// 45 to 135 degrees inclusive. A square gives 90 four times, so considerable skew passes, while a
// collapsed or folded outline is refused. An angle that can't be computed also refuses.
int CHINA_check_corner_angles(const POINT_st corners[4]) {
  for (int k = 0; k < 4; ++k) {
    const POINT_st& c = corners[k];
    const POINT_st& a = corners[(k + 3) % 4];
    const POINT_st& b = corners[(k + 1) % 4];
    int angle = 0;
    if (Angle(&angle, static_cast<long long>(a.x) - c.x, static_cast<long long>(a.y) - c.y,
              static_cast<long long>(b.x) - c.x, static_cast<long long>(b.y) - c.y) != 0) {
      return -1;
    }
    if (angle < 45 || angle > 135) return -1;
  }
  return 0;
}

namespace {

// Whether a 1/32-pixel point lies within half a module (and a pixel) of the line a-b (pixels).
bool NearSide(const POINT_st& e, const POINT_st& a, const POINT_st& b) {
  // The cross product is 32 * distance * |ab|, so comparing squares avoids dividing by the length.
  // The side is seven modules long, so |ab| / 14 is half a module: a side of 70 pixels allows 70 /
  // 14 + 1 = 6 pixels. The point is in 1/32 pixel and a and b in pixels, hence the factor on a.
  const long long ux = b.x - a.x, uy = b.y - a.y, len2 = ux * ux + uy * uy;
  if (len2 == 0) return true;
  const long long px = e.x - 32LL * a.x, py = e.y - 32LL * a.y;
  const long long cross = px * uy - py * ux;  // 32 * pixel distance * |ab|
  const long long limit = 32 * (int_sqrt33(static_cast<int>(len2)) / 14 + 1);
  return cross * cross <= limit * limit * len2;
}

}  // namespace

// Lays short probe lines across the side, takes from each the dark-to-light change near the side,
// fits a line through these points and drops outliers until the rest agree. The line is stored
// relative to slot->outline_centre in 1/32 pixel, so that centre must be set first. On failure
// edge_lines[side] stays untouched, and g_sideRetry tells the caller whether a second call with a
// lower contrast makes sense.
int CHINA_refine_side(const POINT_st* corner_a, const POINT_st* corner_b, const POINT_st* across, POINT_st* out_end,
                      CHINA_FINDER_INFO_st* slot, int side) {
  CHINA_RUNLENGTH_st& line = ChinaEngine().CHINA_runlength_info_VERIFY;
  // Since `across` spans seven modules and points outward, d is about two modules: a component of
  // 70 gives 143 / 7 = 20. The probe runs from p - d inside the finder to p + d outside it; very
  // short probes are lengthened.
  POINT_st d{(2 * across->x + 3) / 7, (2 * across->y + 3) / 7};
  if (Abs(d.x) < 10 && Abs(d.y) < 10 && COM_enlarge_vector(&d.x, &d.y, d.x, d.y, 10) != 0) return -1;
  const bool outer = side == 0 || side == 3;
  // Sides 0 and 3 meet at corner 0, the outer one, and sides 1 and 2 at corner 2. Choosing by the
  // parity of the side makes both outer sides walk away from corner 0 and both inner sides away
  // from corner 2.
  const POINT_st from = (side & 1) == 0 ? *corner_a : *corner_b;
  const POINT_st to = (side & 1) == 0 ? *corner_b : *corner_a;
  // An outer side is cut in 28 parts, a quarter module each, and 41 steps carry the walk on past
  // the far corner. An inner side is cut in 14 parts, and 13 steps stay between its corners.
  const int steps = outer ? 41 : 13, parts = outer ? 28 : 14;
  int k = Work().g_sideRetry == 2 ? Work().g_sideFallbackContrast : slot->contrast;
  int stored = 0, weak = 0, weakSum = 0, lastDistance = 4;
  bool fitted = false;
  Line_st fit{-1, 0, 0};
  const POINT_st c32{slot->outline_centre.x * 32, slot->outline_centre.y * 32};
  for (int i = 1; i <= steps; ++i) {
    POINT_st p{};
    const int xs[2] = {from.x, to.x}, ys[2] = {from.y, to.y};
    COM_get_intermediate_point(&p.x, &p.y, xs, ys, i, parts);
    const bool coded = CodeClipped(&line, POINT_st{p.x - d.x, p.y - d.y}, POINT_st{p.x + d.x, p.y + d.y});
    // A probe below two thirds of the expected contrast counts as weak: with k = 90, anything
    // under 60. One that can't be coded adds zero to the sum but still counts, which lowers the
    // fallback average.
    if (!coded || line.contrast < (2 * k) / 3) {
      ++weak;
      weakSum += coded ? line.contrast : 0;
      // Past the middle of an outer side a weak probe ends the walk, since by then the edge may
      // have run out; in the first half it is just skipped.
      if (outer && i > 14) break;
      continue;
    }
    if (line.run_count < 2) continue;
    int mark = 0;
    // Clipping may have moved the start of the probe, so the position of p is measured afresh from
    // line.start.
    transfer_xy2ryo(line.start.x, line.start.y, p.x, p.y, &mark);
    int s = 0;
    bool taken = false;
    for (int r = 0; r < line.run_count && !taken; s += line.runs[r], ++r) {
      // Odd runs are dark, so the start of an even run from 2 on is a dark-to-light change. Light
      // runs that end before p are passed over; if the first one reaching p is refused, the next
      // is tried.
      if ((r & 1) != 0 || r == 0 || s + line.runs[r] < mark) continue;
      const POINT_st e = At32(line, s);
      const int ex = e.x - c32.x, ey = e.y - c32.y;
      if (stored < 5 || !fitted) {
        // Inner sides are ragged (bars end there): every point must lie near the outline's side.
        taken = NearSide(e, *corner_a, *corner_b);
      } else {
        const int dl = PixelDistance(fit, ex, ey);
        const int dx = (e.x - p.x * 32) >> 5, dy = (e.y - p.y * 32) >> 5;
        // Once a fit exists, a point must also be close to it or to the probe's middle. The factor
        // 9 on squared distances means three times the last distance, and as lastDistance is at
        // least 4, the tolerance is 6 pixels or more.
        taken = NearSide(e, *corner_a, *corner_b) && (dl <= 9 * lastDistance || dx * dx + dy * dy <= 9 * lastDistance);
        if (taken) lastDistance = dl < 4 ? 4 : dl;
      }
      if (!taken) continue;
      if (stored < kSidePoints) {
        Work().g_sideX[stored] = ex;
        Work().g_sideY[stored] = ey;
        ++stored;
      }
      if (stored >= 5) {
        if (!Fit(Work().g_sideX, Work().g_sideY, stored, &fit)) return -1;
        fitted = true;
      }
      // The expected contrast follows slow changes in lighting, three parts old to one part new:
      // 80 followed by 100 gives 342 / 4 = 85.
      k = (3 * k + line.contrast + 2) / 4;
    }
  }
  // An outer side needs at least 15 points. If weak probes were met on the first attempt, their
  // average contrast is left behind with g_sideRetry at 1, and the caller may call again with 2.
  // Inner sides ask for no retry, as two points are enough for them.
  if (outer && stored <= 14) {
    if (weak > 0 && Work().g_sideRetry == 0) {
      Work().g_sideRetry = 1;
      Work().g_sideFallbackContrast = weakSum / weak;
    }
    return -1;
  }
  if (stored < 2) return -1;
  if (out_end != nullptr) *out_end = POINT_st{Work().g_sideX[stored - 1] + c32.x, Work().g_sideY[stored - 1] + c32.y};
  const int span = (corner_a->x - corner_b->x) * (corner_a->x - corner_b->x) +
                   (corner_a->y - corner_b->y) * (corner_a->y - corner_b->y);
  // The limit is half a module squared, since 196 = 14 * 14: a side of 70 pixels has span 4900 and
  // limit 4924 / 196 = 25, so 5 pixels. Short sides keep a floor of 4, which is 2 pixels.
  const int limit = span < 956 ? 4 : (span + 24) / 196;
  if (!Fit(Work().g_sideX, Work().g_sideY, stored, &fit)) return -1;
  // Only the worst point goes in each pass, because a single stray point bends the fit and makes
  // good points look bad. Each pass shortens the list, so the loop ends with agreement or with too
  // few points.
  for (;;) {
    int worst = 0, worstDistance = -1;
    for (int i = 0; i < stored; ++i) {
      const int dl = PixelDistance(fit, Work().g_sideX[i], Work().g_sideY[i]);
      if (dl > worstDistance) worstDistance = dl, worst = i;
    }
    if (worstDistance < limit) break;
    for (int i = worst; i + 1 < stored; ++i) {
      Work().g_sideX[i] = Work().g_sideX[i + 1];
      Work().g_sideY[i] = Work().g_sideY[i + 1];
    }
    if (--stored < 2) return -1;
    if (!Fit(Work().g_sideX, Work().g_sideY, stored, &fit)) return -1;
  }
  slot->edge_lines[side] = fit;
  return 0;
}

// Measures one candidate in stages: two cross lines confirm the core, its dark extent gives a
// centre, the contour gives its corners, a sweep gives the outline and probe lines refine it.
// Failure at a stage moves on to the next of four cross angles. The slot may be partly written by
// failed attempts; it counts as a finder only once CHINA_finder_count is raised, just before
// returning 0.
int CHINA_measure_finder(const POINT_st* window_start, const POINT_st window_end_and_centre[2], const int* p,
                         int wide_last, int line_mode, int role, CHINA_FINDER_INFO_st* slot) {
  CHINA_RUNLENGTH_st& line = ChinaEngine().CHINA_runlength_info_VERIFY;
  const int g = p[0] + p[1] + p[2] + p[3] + p[4];
  line.runs = Work().g_verifyRuns;
  line.capacity = kVerifyRuns;
  line.line_mode = line_mode;
  // g covers seven modules, or 28 quarters. For 10-pixel modules g = 2240, which gives 2254 / 28 =
  // 80 in 1/32 pixel, that is 2.5 pixels; the feature size below becomes half the finder in
  // pixels, 35. The line is shared, so later stages and CHINA_refine_side rely on these settings.
  line.quarter_module = (g + 14) / 28;
  line.feature_size = ((g + 1) / 2 + 16) >> 5;
  line.min_contrast = 120;
  const POINT_st ws = *window_start, we = window_end_and_centre[0];
  // C is the middle of the wide element. With runs 320, 320, 320, 320, 960 and the wide one last,
  // it lies at (4480 - 960 + 1) / 2 = 1760 from the window start.
  const POINT_st C = AtPixel(ws, we, wide_last != 0 ? (2 * g - p[4] + 1) / 2 : (p[0] + 1) / 2);
  // v points from the narrow end toward the wide one in both cases, so the code below needs no
  // further distinction between the two orders.
  const POINT_st v = wide_last != 0 ? POINT_st{we.x - ws.x, we.y - ws.y} : POINT_st{ws.x - we.x, ws.y - we.y};
  static const int kFirst[4] = {-90, -30, 30, 90}, kLater[4] = {90, 30, -30, -90};
  const int* angles = ChinaEngine().CHINA_finder_count == 0 ? kFirst : kLater;
  for (int a = 0; a < 4; ++a) {
    // Cross lines: the sequence must end at the core from two more directions.
    POINT_st seq[3], cPrime{};
    int runs[5], wc = 0;
    bool crossed = true;
    for (int t = 0; t < 2 && crossed; ++t) {
      const POINT_st r = Rot(t == 0 ? angles[a] : angles[a] / 2, v);
      // The line starts 1.5 window lengths before C and ends 0.75 after it, about 10.5 and 5.25
      // modules. The pattern itself needs 5.5 and 1.5, which leaves room for skew and for the
      // border outside.
      POINT_st s{(2 * C.x - 3 * r.x + 1) / 2, (2 * C.y - 3 * r.y + 1) / 2};
      POINT_st e{(4 * C.x + 3 * r.x + 2) / 4, (4 * C.y + 3 * r.y + 2) / 4};
      POINT_st mark = C;
      // The strictness is passed through the engine state, so it has to be set before each
      // verification. The first cross line is strict; the second, at half the angle, is not.
      ChinaEngine().CHINA_verify_strict = t == 0 ? 1 : 0;
      crossed = COM_clip_xy(&s.x, &s.y, &e.x, &e.y) == 0 &&
                verify_china_finder_sequence(&s, &e, &mark, &line, seq, runs) == 0;
      if (crossed && t == 0) {
        cPrime = seq[1];
        wc = runs[4];
      }
    }
    if (!crossed) continue;
    if (CHINA_in_known_area(cPrime.x, cPrime.y) != 0 || InSearchedArea(cPrime.x, cPrime.y)) continue;
    // Core extent: the dark run around C' on nine directions.
    const int R = (2 * wc + 16) >> 5;
    if (R < 2) continue;
    int k = slot->contrast;
    long long sx = 0, sy = 0;
    int points = 0;
    bool ok = true;
    for (int deg = 0; deg < 180 && ok; deg += 20) {
      const POINT_st r = Rot(deg, POINT_st{R, 0});
      if (!CodeClipped(&line, POINT_st{cPrime.x - r.x, cPrime.y - r.y}, POINT_st{cPrime.x + r.x, cPrime.y + r.y})) {
        ok = false;
        break;
      }
      if (line.contrast < k / 2) {
        ok = false;
        break;
      }
      k = (3 * k + line.contrast + 2) / 4;
      int mark = 0;
      transfer_xy2ryo(line.start.x, line.start.y, cPrime.x, cPrime.y, &mark);
      int s = 0;
      for (int i = 0; i < line.run_count; s += line.runs[i], ++i) {
        // Looks for the first light run whose middle lies at or past C'; the dark run just before
        // it is taken as the core. Both of its ends go into the sum, so their mean over the
        // directions lands on the core's centre even when C' was off.
        if (i < 2 || (i & 1) != 0 || (2 * s + line.runs[i] + 1) / 2 < mark) continue;
        const POINT_st b0 = At32(line, s - line.runs[i - 1]), b1 = At32(line, s);
        sx += b0.x + b1.x;
        sy += b0.y + b1.y;
        points += 2;
        break;
      }
    }
    if (!ok || points == 0) continue;
    const POINT_st Q{static_cast<int>((sx / points + 16) >> 5), static_cast<int>((sy / points + 16) >> 5)};
    // Without a finder so far, the area is recorded now, even if a later stage fails. Neighbouring
    // scan lines and the remaining cross angles then skip this core instead of measuring it again;
    // with a finder present, the fitted core outline is recorded instead.
    if (ChinaEngine().CHINA_finder_count == 0) AddSquare(Q, R);
    // Core outline: the dark run around Q on eighteen directions, a closed contour.
    int n = 0;
    for (int deg = 0; deg < 180 && ok; deg += 10) {
      const POINT_st r = Rot(deg, POINT_st{R, 0});
      if (!CodeClipped(&line, POINT_st{Q.x - r.x, Q.y - r.y}, POINT_st{Q.x + r.x, Q.y + r.y})) {
        ok = false;
        break;
      }
      int mark = 0;
      transfer_xy2ryo(line.start.x, line.start.y, Q.x, Q.y, &mark);
      int s = 0;
      for (int i = 0; i < line.run_count; s += line.runs[i], ++i) {
        // Here the dark run must contain Q itself. A direction without such a run is left out and
        // n doesn't grow, so the two halves of the contour stay paired.
        if ((i & 1) == 0 || s + line.runs[i] < mark || s > mark) continue;
        Work().g_contour[n] = At32(line, s);
        Work().g_contour[n + kContour / 2] = At32(line, s + line.runs[i]);
        const int dx = (Work().g_contour[n + kContour / 2].x - Work().g_contour[n].x) >> 5;
        const int dy = (Work().g_contour[n + kContour / 2].y - Work().g_contour[n].y) >> 5;
        Work().g_contourDist[n] = dx * dx + dy * dy;
        ++n;
        break;
      }
    }
    if (!ok || n < 4) continue;
    // Close the two halves up: starts of all directions, then their ends.
    if (n < kContour / 2) {
      // FitCore expects the opposite of point i at i + n. With 16 of 18 directions found, the ends
      // move down to 16 to 31. The source lies above the target, so copying in rising order
      // overwrites nothing still to be read.
      for (int i = 0; i < n; ++i) Work().g_contour[n + i] = Work().g_contour[kContour / 2 + i];
    }
    POINT_st core[4];
    if (!FitCore(Q, 2 * n, core)) continue;
    if (ChinaEngine().CHINA_finder_count > 0) {
      const int quad[8] = {core[0].x, core[1].x, core[2].x, core[3].x, core[0].y, core[1].y, core[2].y, core[3].y};
      CHINA_add_searched_area(quad);
    }
    // Sweep around the core's centre: the sequence from outside on 40 directions.
    const POINT_st sw{2 * ((core[1].x + core[2].x) - (core[0].x + core[3].x)),
                      2 * ((core[1].y + core[2].y) - (core[0].y + core[3].y))};
    const POINT_st K{(core[0].x + core[1].x + core[2].x + core[3].x + 2) / 4,
                     (core[0].y + core[1].y + core[2].y + core[3].y + 2) / 4};
    int hits = 0, quadrant[4] = {0, 0, 0, 0};
    long long up = 0, low = 0, con = 0;
    for (int i = 0; i < 40; ++i) {
      const int deg = 9 * i;
      const POINT_st r = Rot(deg, sw);
      // sw is four core sides long, about 12 modules, and parallel to a side. The line thus starts
      // 12 modules out and ends 6 beyond the centre, which also covers the diagonal, where the
      // outer edge is about 7.8 modules away.
      POINT_st s{K.x - r.x, K.y - r.y}, e{K.x + r.x / 2, K.y + r.y / 2};
      POINT_st mark = K;
      // This is the distance in degrees from the diagonal of the core. Of the steps in a quadrant,
      // 36, 45 and 54 lie within 15 degrees of it and are verified loosely; the others are strict.
      const int off = Abs(deg % 90 - 45);
      ChinaEngine().CHINA_verify_strict = off >= 15 ? 1 : 0;
      if (COM_clip_xy(&s.x, &s.y, &e.x, &e.y) != 0 || verify_china_finder_sequence(&s, &e, &mark, &line, seq, runs) != 0) {
        continue;
      }
      Work().g_hits[hits++] = SweepHit{seq[0], seq[1], seq[2], deg};
      up += line.upper_level;
      low += line.lower_level;
      con += line.contrast;
      ++quadrant[i / 10];
    }
    if (hits == 0) continue;
    // These averages must be in the slot before the sides are refined, since CHINA_refine_side
    // takes its starting contrast from them.
    slot->upper_level = static_cast<int>((up + hits / 2) / hits);
    slot->lower_level = static_cast<int>((low + hits / 2) / hits);
    slot->contrast = static_cast<int>((con + hits / 2) / hits);
    int q = 0;
    for (int j = 1; j < 4; ++j) q = quadrant[j] > quadrant[q] ? j : q;
    // The full sequence shows from the directions facing the outer corner, which fall in one
    // quadrant. At least 7 of its 10 directions must have succeeded.
    if (quadrant[q] < 7) continue;
    // Outer edges from the sweep's outer starts, inner edges through its wide-element ends.
    Line_st lines[4];
    bool fitted = true;
    for (int e = 0; e < 2 && fitted; ++e) {
      // The first edge uses the quadrant's directions 0 to 36 and the second 54 to 90, leaving out
      // 45, which points at the corner where the two edges meet.
      const int lo = 90 * q + (e == 0 ? 0 : 54), hi = lo + 36;
      int xs[40], ys[40], m = 0;
      long long ix = 0, iy = 0;
      for (int h = 0; h < hits; ++h) {
        int deg = Work().g_hits[h].angle;
        // In the last quadrant the second range is 324 to 360, so a hit at 0 degrees is counted as
        // 360 to be included.
        if (deg < lo) deg += 360;
        if (deg > hi) continue;
        xs[m] = Work().g_hits[h].outer.x - Q.x;
        ys[m] = Work().g_hits[h].outer.y - Q.y;
        ix += Work().g_hits[h].end.x - Q.x;
        iy += Work().g_hits[h].end.y - Q.y;
        ++m;
      }
      if (!Fit(xs, ys, m, &lines[e])) {
        fitted = false;
        break;
      }
      parallel_move_line2(&lines[e + 2], &lines[e], static_cast<int>(ix / m), static_cast<int>(iy / m), 1024);
    }
    if (!fitted) continue;
    POINT_st outline[4];
    long long ox = 0, oy = 0;
    for (int i = 0; i < 4 && ok; ++i) {
      int x = 0, y = 0;
      ok = Calc_Intsec2(1024, &lines[i], &lines[(i + 1) % 4], &x, &y) == 0 && Abs(x) < 4096 && Abs(y) < 4096 &&
           point_in_inner_frame(x + Q.x, y + Q.y, 0) != 0;
      outline[i] = POINT_st{x + Q.x, y + Q.y};
      ox += outline[i].x;
      oy += outline[i].y;
    }
    if (!ok) continue;
    // Corner 0 the outer corner; the corners run clockwise on screen, as the readers expect.
    const long long cross = static_cast<long long>(outline[1].x - outline[0].x) * (outline[3].y - outline[0].y) -
                            static_cast<long long>(outline[1].y - outline[0].y) * (outline[3].x - outline[0].x);
    // Swapping corners 1 and 3 reverses the direction of travel and leaves corners 0 and 2 in
    // place, which the choice of outer sides in CHINA_refine_side depends on.
    if (cross < 0) {
      const POINT_st t = outline[1];
      outline[1] = outline[3];
      outline[3] = t;
    }
    for (int i = 0; i < 4; ++i) slot->outline[i] = outline[i];
    slot->outline_centre = POINT_st{static_cast<int>((ox + 2) / 4), static_cast<int>((oy + 2) / 4)};
    // Each side refined on probe lines across it, once more with a lower contrast when weak.
    for (int side = 0; side < 4 && ok; ++side) {
      const POINT_st& A = outline[side];
      const POINT_st& B = outline[(side + 1) % 4];
      const POINT_st across{(A.x + B.x - outline[(side + 2) % 4].x - outline[(side + 3) % 4].x) / 2,
                            (A.y + B.y - outline[(side + 2) % 4].y - outline[(side + 3) % 4].y) / 2};
      Work().g_sideRetry = 0;
      POINT_st end{};
      if (CHINA_refine_side(&A, &B, &across, &end, slot, side) == 0) continue;
      // A value of 1 means that the side failed with weak probes and left a fallback contrast;
      // another value means a retry has nothing new to work with.
      if (Work().g_sideRetry != 1) {
        ok = false;
        break;
      }
      Work().g_sideRetry = 2;
      ok = CHINA_refine_side(&A, &B, &across, &end, slot, side) == 0;
    }
    Work().g_sideRetry = 0;
    if (!ok) continue;
    long long ex = 0, ey = 0;
    for (int i = 0; i < 4 && ok; ++i) {
      int x = 0, y = 0;
      // Corner i lies between side i - 1 and side i, hence (i + 3) % 4. The crossing is relative
      // to the outline centre in 1/32 pixel and is made absolute below; the rounded corners then
      // replace the sweep's outline and become the area tested by CHINA_in_known_area.
      ok = Calc_Intsec2(1024, &slot->edge_lines[i], &slot->edge_lines[(i + 3) % 4], &x, &y) == 0 &&
           Abs(x) < 4096 * 32 && Abs(y) < 4096 * 32;
      slot->edge[i] = POINT_st{x + 32 * slot->outline_centre.x, y + 32 * slot->outline_centre.y};
      slot->outline[i] = POINT_st{Round32(slot->edge[i].x), Round32(slot->edge[i].y)};
      slot->area_x[i] = slot->outline[i].x;
      slot->area_y[i] = slot->outline[i].y;
      ex += slot->edge[i].x;
      ey += slot->edge[i].y;
    }
    if (!ok) continue;
    slot->edge_centre = POINT_st{static_cast<int>((ex + 2) / 4), static_cast<int>((ey + 2) / 4)};
    // Edge corners that fail the angle test leave only two defined corners: the candidate is
    // refused at this cross angle.
    if (CHINA_check_corner_angles(slot->outline) != 0) continue;
    slot->search_role = role;
    slot->found = 1;
    if (ChinaEngine().CHINA_finder_count > 0) {
      int sa = 0, sb = 0;
      if (CHINA_facing_sides(&sa, &sb, ChinaEngine().CHINA_finder_in_use, slot) != 0) {
        slot->found = 0;
        continue;
      }
      // This is the turn from the facing side of the finder in use to that of the new one, modulo
      // 4: sides 1 and 3 give (4 - 1 + 3) % 4 = 2. A relation not allowed withdraws the found flag
      // set above.
      const int relation = (4 - sa + sb) % 4;
      if (relation != ChinaEngine().CHINA_allowed_relation[0] && relation != ChinaEngine().CHINA_allowed_relation[1]) {
        slot->found = 0;
        continue;
      }
    }
    ++ChinaEngine().CHINA_finder_count;
    return 0;
  }
  return -1;
}

// Slides a window of five runs, starting on the dark ones, and hands the ones resembling 1:1:1:1:3
// in either direction to CHINA_measure_finder. Ratios are judged on sums of adjacent runs, where
// dark spreading into light cancels out. Returns 0 at the first finder measured.
int CHINA_scan_finder_runs(const POINT_st* start, const POINT_st* end, int line_mode, const int* runs, int run_count,
                           int role) {
  if (run_count < 6) return -1;
  int L = runs[0];
  // L is the distance from the line's start to the window and must advance by the two runs passed
  // over before w does.
  for (int w = 1; w + 4 <= run_count - 1; L += runs[w] + runs[w + 1], w += 2) {
    const int* p = runs + w;
    const int m = p[0] + p[1] + p[2] + p[3] + p[4];
    // 448 is 14 pixels in 1/32 pixel, or 2 pixels for each of the seven modules.
    if (m <= 448) continue;
    const int P1 = p[0] + p[1], P2 = p[1] + p[2], P3 = p[2] + p[3], P4 = p[3] + p[4];
    // For modules of 320, P1 to P3 are 640 and P4 is 1280: |1280 - 1920| = 640 is below 960, so
    // the window passes. The test allows P4 up to about 2.3 times P2. wideFirst is the mirror
    // image and decides when both hold.
    const bool wideLast = Abs(2 * P2 - (3 * P4) / 2) < (3 * P2) / 2 && Abs(P3 - P2) < P2 / 2 && Abs(P2 - P1) < P2 / 2 &&
                          p[2] < p[4];
    const bool wideFirst = Abs(2 * P3 - (3 * P1) / 2) < (3 * P3) / 2 && Abs(P2 - P3) < P3 / 2 &&
                           Abs(P3 - P4) < P3 / 2 && p[2] < p[0];
    if (!wideLast && !wideFirst) continue;
    int e[5];
    int centre;
    if (wideFirst) {
      const int J = p[1] + p[2] + p[3] + p[4];
      e[4] = 1;
      // The four narrow runs J stand for four modules, and each pair is rounded to modules before
      // the known neighbour is subtracted. With J = 1280, a pair of 640 gives 2 - 1 = 1, and the
      // wide pair of 1280 gives 4 - 1 = 3. A wide run of 2 is accepted too.
      e[3] = (4 * P4 + J / 2) / J - e[4];
      e[2] = (4 * P3 + J / 2) / J - e[3];
      e[1] = (4 * P2 + J / 2) / J - e[2];
      e[0] = (4 * P1 + J / 2) / J - e[1];
      if (e[1] != 1 || e[2] != 1 || e[3] != 1 || e[4] != 1 || e[0] < 2 || e[0] > 3) continue;
      // The middle of the wide run lies 1.5 of 7 modules into the window, or 3 / 14 of m; in the
      // other order it is 5.5 of 7, or 11 / 14. For m = 2240 that is 480 and 1760.
      centre = (14 * L + 3 * m + 7) / 14;
    } else {
      const int J = p[0] + p[1] + p[2] + p[3];
      const int pairs[4] = {P1, P2, P3, P4};
      e[0] = 1;
      for (int k = 0; k < 4; ++k) e[k + 1] = (4 * pairs[k] + J / 2) / J - e[k];
      if (e[1] != 1 || e[2] != 1 || e[3] != 1 || e[4] < 2 || e[4] > 3) continue;
      centre = (11 * m + 14 * L + 7) / 14;
    }
    POINT_st points[2];
    const POINT_st ws = AtPixel(*start, *end, L);
    points[0] = AtPixel(*start, *end, L + m);
    points[1] = AtPixel(*start, *end, centre);
    // This must precede the call below, which takes the entry at CHINA_finder_count as its slot.
    if (ChinaEngine().CHINA_finder_count >= kChinaFinders) continue;
    if (CHINA_in_known_area((ws.x + points[0].x) / 2, (ws.y + points[0].y) / 2) != 0) continue;
    if (InSearchedArea(points[1].x, points[1].y)) continue;
    if (CHINA_measure_finder(&ws, points, p, wideFirst ? 0 : 1, line_mode, role, &ChinaEngine().CHINA_finder[ChinaEngine().CHINA_finder_count]) ==
        0) {
      return 0;
    }
  }
  return -1;
}

int search_finder_CHINA(const POINT_st* p1, const POINT_st* p2, int laplacian) {
  if (GetChineseSensibleEnable() == 0) return -1;
  ChinaEngine().CHINA_line_mode = laplacian == 1 ? 2 : 1;
  const RUNLEN_OUT& r = laplacian == 1 ? EngineCore().MULTI_RunlenB : EngineCore().MULTI_RunlenA;
  // Two places are kept free for the end marks written after the runs.
  if (r.runs == nullptr || r.count < 1 || r.count + 2 > kChinaRunlengthInt) return -1;
  // The runs are copied because the noise filter merges them in place, and the driver's own list
  // must stay as it was.
  for (int i = 0; i < r.count; ++i) Work().g_driverRuns[i] = r.runs[i];
  Work().g_driverRuns[r.count] = Work().g_driverRuns[r.count + 1] = Work().g_driverRuns[r.count + 2] = 0xFFFF;
  // Runs under a pixel and a half are noise; at two pixels, as for wider codes, the one-module
  // runs of symbols printed at 2.2-2.7 pixels a module would merge away.
  const int count = ex_cut_noize(Work().g_driverRuns, nullptr, 48, 0);
  for (int i = 0; i < count; ++i) ChinaEngine().CHINA_runlength_int[i] = Work().g_driverRuns[i];
  ChinaEngine().CHINA_runlength_int[count] = ChinaEngine().CHINA_runlength_int[count + 1] = 0xFFFF;
  ChinaEngine().CHINA_finder_in_use = ChinaEngine().CHINA_finder;
  return CHINA_scan_finder_runs(p1, p2, ChinaEngine().CHINA_line_mode, ChinaEngine().CHINA_runlength_int, count, 0);
}

int CHINA_check_finderH3(const POINT_st* centre, int module_count, int width, int line_mode) {
  const int n = module_count, w = width;
  // n divides below, so zero and negative counts are refused first.
  if (n <= 0) return kResultNone;
  ChinaEngine().CHINA_line_mode = line_mode == 2 ? 2 : 1;
  ChinaEngine().CHINA_finder_in_use = ChinaEngine().CHINA_finder;
  CHINA_RUNLENGTH_st& line = ChinaEngine().CHINA_runlength_info_2ND;
  line.line_mode = ChinaEngine().CHINA_line_mode;
  // width / module_count is the module size in 1/32 pixel. With n = 10 and w = 3200, a quarter
  // module is 3220 / 40 = 80, the feature size is 2.5 modules or 25 pixels, and the vertical line
  // reaches r = 50 pixels, five modules, to each side of the centre.
  line.quarter_module = (2 * n + w) / (4 * n);
  line.feature_size = ((n + 5 * w) / (2 * n) + 16) >> 5;
  line.min_contrast = 120;
  line.runs = ChinaEngine().CHINA_runlength_int;
  line.capacity = kChinaRunlengthInt;
  const int r = ((5 * w + n / 2) / n + 16) >> 5;
  line.start = POINT_st{centre->x, centre->y - r};
  line.end = POINT_st{centre->x, centre->y + r};
  if (china_make_runlength(&line) != 0) return kResultNone;
  const POINT_st s = line.start, e = line.end;
  const int found = CHINA_scan_finder_runs(&s, &e, ChinaEngine().CHINA_line_mode, line.runs, line.run_count, 0);
  // The result says just whether a finder was measured; the finder itself stays in the engine's
  // table, counted by CHINA_finder_count.
  return found == 0 ? kResultChina : kResultNone;
}

}  // namespace legacy
