/*
 * Reads 17 bits beside each found finder and turns pairs of slots into the symbol's function
 * information. The reading half measures the finder's runs, lays a module grid over it, samples
 * and thresholds that grid, and leaves bits and read flags in the engine state. The combining half
 * works from those stored bits and the finder positions, so they must be filled before it is
 * called. It takes the first slot pair that passes correction; failing that it falls back on the
 * packed bits, which must agree with the measured size unless the count is 1.
 */
#include "legacy/engine.h"
#include "legacy/china.h"
#include "legacy/common_helpers.h"
#include "legacy/geometry.h"
#include "legacy/line_sampler.h"

namespace legacy {


namespace {

// Even slot's 17 bits, then the odd slot's: seven symbols of four bits and the filler.
void Pack(unsigned short* symbols, int even, int odd) {
  int bits[34];
  for (int i = 0; i < 17; ++i) {
    bits[i] = Engine().CHINA_fi_bits[even][i] & 1;
    bits[17 + i] = Engine().CHINA_fi_bits[odd][i] & 1;
  }
  for (int s = 0; s < 7; ++s) {
    int v = 0;
    // Symbol 4 straddles the slots: the even slot's bit 16, then the odd slot's first three bits.
    for (int b = 0; b < 4; ++b) v = (v << 1) | bits[4 * s + b];
    symbols[s] = static_cast<unsigned short>(v);
  }
  int filler = 0;
  for (int b = 28; b < 34; ++b) filler = (filler << 1) | bits[b];
  symbols[7] = static_cast<unsigned short>(filler);
}

POINT_st Mean(const POINT_st& a, const POINT_st& b) { return POINT_st{(a.x + b.x + 1) / 2, (a.y + b.y + 1) / 2}; }

int Distance(const POINT_st& a, const POINT_st& b) {
  int d = 0;
  transfer_xy2ryo(a.x, a.y, b.x, b.y, &d);
  return d;
}

// Symbol size in modules from the read finders' positions; 0 when no pair gives one.
int MeasuredSize(const CHINA_FINDER_INFO_st* f) {
  static const int kPairs[6][2] = {{0, 1}, {1, 2}, {2, 3}, {3, 0}, {0, 2}, {1, 3}};
  long long sum = 0;
  int count = 0;
  for (int p = 0; p < 6; ++p) {
    const int ia = kPairs[p][0], ib = kPairs[p][1];
    if (Engine().CHINA_fi_read[ia] == 0 || Engine().CHINA_fi_read[ib] == 0) continue;
    const POINT_st* a = f[ia].edge;
    const POINT_st* b = f[ib].edge;
    POINT_st m1, m2, m3, m4;
    if (p <= 1) {
      m1 = Mean(a[0], a[3]), m2 = Mean(a[1], a[2]), m3 = Mean(b[0], b[1]), m4 = Mean(b[2], b[3]);
    } else if (p == 2) {
      m1 = Mean(a[0], a[3]), m2 = Mean(a[1], a[2]), m3 = Mean(b[2], b[3]), m4 = Mean(b[0], b[1]);
    } else if (p == 3) {
      m1 = Mean(a[1], a[2]), m2 = Mean(a[3], a[0]), m3 = Mean(b[0], b[1]), m4 = Mean(b[2], b[3]);
    } else if (p == 4) {
      m1 = a[0], m2 = a[2], m3 = b[0], m4 = b[2];
    } else {
      m1 = a[0], m2 = a[2], m3 = b[2], m4 = b[0];
    }
    const long long w = static_cast<long long>(Distance(m1, m2)) + Distance(m3, m4);
    if (w <= 0) continue;
    // Two finder widths of seven modules make w 14 modules, so the unit of length cancels: widths
    // of 28 and 28 with a distance of 92 give (14 * 92 + 28) / 56 = 23 modules.
    const long long estimate = (14LL * Distance(m1, m3) + w / 2) / w;
    if (estimate > 0) {
      sum += estimate;
      ++count;
    }
  }
  if (count == 0) return 0;
  return static_cast<int>((sum + count / 2) / count);
}

constexpr int kGrid = EngineState::ChinaFunctionInfoWork::kGrid;
EngineState::ChinaFunctionInfoWork& Work() { return Engine().chinaFunctionInfo; }

// The point at `distance` (1/32 pixel, dominant axis) from a towards b, both in 1/32 pixel.
bool LayOff(POINT_st* out, int distance, const POINT_st& a, const POINT_st& b) {
  const long long dx = static_cast<long long>(b.x) - a.x, dy = static_cast<long long>(b.y) - a.y;
  // The longer axis difference serves as the length: from (0, 0) towards (640, 320), distance 64
  // gives (64, 32). A negative distance lands before a, which the grid needs for its rows outside
  // the finder.
  const long long span = (dx < 0 ? -dx : dx) > (dy < 0 ? -dy : dy) ? (dx < 0 ? -dx : dx) : (dy < 0 ? -dy : dy);
  if (span < 1) return false;
  auto div = [](long long n, long long d) { return n >= 0 ? (n + d / 2) / d : -((-n + d / 2) / d); };
  const long long x = a.x + div(dx * distance, span), y = a.y + div(dy * distance, span);
  // Points far outside any image are refused: the intersections multiply coordinates.
  if (x > kChinaMaxPoint || x < -kChinaMaxPoint || y > kChinaMaxPoint || y < -kChinaMaxPoint) return false;
  out->x = static_cast<int>(x);
  out->y = static_cast<int>(y);
  return true;
}

POINT_st Intermediate(const POINT_st& a, const POINT_st& b, int k, int n) {
  const int xs[2] = {a.x, b.x}, ys[2] = {a.y, b.y};
  POINT_st p{a.x, a.y};
  COM_get_intermediate_point(&p.x, &p.y, xs, ys, k, n);
  return p;
}

// One side's five finder runs on test lines across the finder (side 1: d = 1, side 2: d = 3).
void MeasureSide(CHINA_FINDER_INFO_st* f, int d, int* runs) {
  // Fourteenths of the finder's side: 5.5, 5 and 6 of its seven modules, all within the
  // three-module run that ends the 1:1:1:1:3 sequence.
  static const int kRatios[3] = {11, 10, 12};
  const POINT_st* o = f->outline;
  // Strictly first; small symbols blur the 1:1:1:1:3 runs, so then leniently.
  for (int strict = 1; strict >= 0; --strict) {
    for (int t = 0; t < 3; ++t) {
      const POINT_st p = Intermediate(o[0], o[d], kRatios[t], 14);
      const POINT_st q = Intermediate(o[(d + 2) % 4], o[2], kRatios[t], 14);
      // The scan reaches half the length of p-q beyond both ends, so the outer runs can end inside
      // it.
      POINT_st start{p.x - (q.x - p.x) / 2, p.y - (q.y - p.y) / 2};
      POINT_st end{q.x + (q.x - p.x) / 2, q.y + (q.y - p.y) / 2};
      POINT_st mark = Intermediate(p, q, 11, 14);
      POINT_st points[3];
      Engine().CHINA_verify_strict = strict;
      if (verify_china_finder_sequence(&start, &end, &mark, &Engine().CHINA_runlength_info_2ND, points, runs) == 0) return;
    }
  }
  // No line shows the sequence: the nominal runs over the finder's edge, never runs of an earlier
  // symbol left in the record.
  int w = 0;
  transfer_xy2ryo(f->edge[0].x, f->edge[0].y, f->edge[d].x, f->edge[d].y, &w);
  w /= 32;
  // A w of 28 gives 4, 4, 4, 4 and 12.
  for (int k = 0; k < 5; ++k) runs[k] = (w * (k == 4 ? 3 : 1) + 3) / 7;
}

// The 17 bits of one found finder's slot; false when the reading cannot be laid out.
bool ReadSlot(int slot, CHINA_FINDER_INFO_st* f) {
  Engine().CHINA_runlength_info_2ND.runs = Engine().CHINA_runlength_int;
  Engine().CHINA_runlength_info_2ND.capacity = kChinaRunlengthInt;
  Engine().CHINA_runlength_info_2ND.line_mode = Engine().CHINA_line_mode;
  for (int side = 0; side < 2; ++side) {
    int* runs = side == 0 ? f->runs_first : f->runs_second;
    MeasureSide(f, side == 0 ? 1 : 3, runs);
    const int a = runs[0], b = runs[1], c = runs[2], d = runs[3], e = runs[4];
    // The scale counts half modules: entry 6 is the finder's near edge, 13 the middle of its
    // fourth module (3.5) and 20 its far edge (7). Odd entries are therefore module centres: row 0
    // uses entry 1, 2.5 modules before the finder, and row 3 uses entry 7, 0.5 inside it.
    int scale[27] = {0, (2 * (a + b + c) + d + 1) / 2, a + b + c + d + e};
    int index[3] = {6, 13, 20};
    if (QR_calc_scale(scale, index, 26, 0) != 0) return false;
    // Side 1 lines run parallel to edge 0-1 stepping along 0 -> 3; side 2 parallel to 0-3.
    const POINT_st* k = f->edge;
    for (int i = 0; i < kGrid; ++i) {
      POINT_st(*set)[2] = side == 0 ? Work().g_setA : Work().g_setB;
      const bool ok = side == 0 ? LayOff(&set[i][0], scale[2 * i + 1], k[0], k[3]) &&
                                      LayOff(&set[i][1], scale[2 * i + 1], k[1], k[2])
                                : LayOff(&set[i][0], scale[2 * i + 1], k[0], k[1]) &&
                                      LayOff(&set[i][1], scale[2 * i + 1], k[3], k[2]);
      if (!ok) return false;
    }
  }
  for (int r = 0; r < kGrid; ++r) {
    for (int c = 0; c < kGrid; ++c) {
      POINT_st& at = Work().g_grid[r * kGrid + c];
      if (Calc_Intsec3(0, &at, Work().g_setA[r], Work().g_setB[c]) != 0) return false;
      const int x = at.x >> 5, y = at.y >> 5;
      // The lower five bits become quarter pixels: x = 333 is pixel 10, quarter 1.
      Work().g_grey[r * kGrid + c] = static_cast<unsigned short>(get_gray_dot((at.x & 31) / 8, (at.y & 31) / 8, x, y, 0, 0));
    }
  }
  // Grid points 3 and 4 lie 0.5 and 1.5 modules in, so their mean is the point one module in from
  // both sides at corner 0.
  f->inner_corner = POINT_st{(Work().g_grid[3 * kGrid + 3].x + Work().g_grid[4 * kGrid + 4].x + 1) / 2,
                             (Work().g_grid[3 * kGrid + 3].y + Work().g_grid[4 * kGrid + 4].y + 1) / 2};
  picdot_laplacian(Work().g_sharp, Work().g_grey, kGrid, kGrid, kGrid);
  for (int qr = 0; qr < 2; ++qr) {
    for (int qc = 0; qc < 2; ++qc) {
      const int r0 = qr * 7, r1 = qr == 0 ? 6 : 12, c0 = qc * 7, c1 = qc == 0 ? 6 : 12;
      int lo = 1023, hi = 0;
      for (int r = r0; r <= r1; ++r) {
        for (int c = c0; c <= c1; ++c) {
          const int v = Work().g_sharp[r * kGrid + c];
          lo = v < lo ? v : lo;
          hi = v > hi ? v : hi;
        }
      }
      // Each quadrant has its own threshold, so a brightness change across the grid does not
      // decide the bits elsewhere. The comparison is strict: a quadrant of one even value reads as
      // all light.
      const int threshold = (hi + lo) / 2;
      for (int r = r0; r <= r1; ++r) {
        for (int c = c0; c <= c1; ++c) Work().g_dark[r * kGrid + c] = Work().g_sharp[r * kGrid + c] < threshold ? 1 : 0;
      }
    }
  }
  for (int i = 0; i < 8; ++i) {
    // The finder fills rows and columns 3 to 9, and the bits form an L two grid steps outside it.
    // Slot 3 takes row 1 from column 9 to 2, then column 1 from row 1 to 9; the others take row 11
    // from column 3 to 10, then column 11 from row 11 up to 3. The corner is read once, by the
    // second run.
    Engine().CHINA_fi_bits[slot][i] = slot == 3 ? Work().g_dark[1 * kGrid + (9 - i)] : Work().g_dark[11 * kGrid + (3 + i)];
  }
  for (int i = 0; i < 9; ++i) {
    Engine().CHINA_fi_bits[slot][8 + i] = slot == 3 ? Work().g_dark[(1 + i) * kGrid + 1] : Work().g_dark[(11 - i) * kGrid + 11];
  }
  return true;
}

}  // namespace

int get_CHINA_function_info(int* quality, CHINA_FUNCTION_INFO_st* info, CHINA_FINDER_INFO_st* finders, int count) {
  *quality = 100;
  for (int slot = 0; slot < 4; ++slot) {
    // Clearing first makes an unread slot pack as zeros instead of an earlier symbol's bits.
    for (unsigned char& bit : Engine().CHINA_fi_bits[slot]) bit = 0;
    Engine().CHINA_fi_read[slot] = 0;
    if (finders[slot].found == 0) continue;
    // A finder whose reading cannot be laid out leaves its slot unread; the others may still agree.
    if (!ReadSlot(slot, &finders[slot])) continue;
    Engine().CHINA_fi_read[slot] = 1;
  }
  return combine_CHINA_function_info(quality, info, finders, count);
}

int combine_CHINA_function_info(int* quality, CHINA_FUNCTION_INFO_st* info, const CHINA_FINDER_INFO_st* finders,
                                int count) {
  *quality = 100;
  static const int kCombinations[4][2] = {{0, 1}, {0, 3}, {2, 1}, {2, 3}};
  for (const auto& c : kCombinations) {
    unsigned short* buffer = Engine().CHINA_fi_symbols[c[0] == 0 ? 0 : 1];
    // Packing precedes the read check because the fallbacks below need both buffers filled. After
    // an unsuccessful loop, buffer 0 comes from slots 0 and 3, and buffer 1 from slots 2 and 3.
    Pack(buffer, c[0], c[1]);
    if (Engine().CHINA_fi_read[c[0]] == 0 || Engine().CHINA_fi_read[c[1]] == 0) continue;
    const int corrected = CorrectErrs_CHINA(buffer);
    if (corrected >= 0 && set_CHINA_function_info(info, buffer) == 0) {
      *quality = corrected;
      return 0;
    }
  }
  if (count == 1) {
    // One finder gives no distance to check a size against, so the result is accepted with quality
    // 100.
    if (set_CHINA_function_info(info, Engine().CHINA_fi_symbols[0]) != 0) return -1;
    *quality = 100;
    return 0;
  }
  const int measured = MeasuredSize(finders);
  if (measured <= 0) return -1;
  int best = -1, bestDeviation = 100;
  CHINA_FUNCTION_INFO_st scratch[2];
  for (int b = 0; b < 2; ++b) {
    int deviation = 100;
    if (set_CHINA_function_info(&scratch[b], Engine().CHINA_fi_symbols[b]) == 0) {
      const int diff = measured > scratch[b].size ? measured - scratch[b].size : scratch[b].size - measured;
      // Deviation is a rounded percentage of the measured size: measured 25 against a stated 23
      // gives (200 + 12) / 25 = 8, which passes with quality 11.
      deviation = (diff * 100 + measured / 2) / measured;
    }
    if (best < 0 || deviation < bestDeviation) {
      best = b;
      bestDeviation = deviation;
    }
  }
  // A buffer that could not be interpreted keeps deviation 100, so this test also stops an
  // unfilled scratch record from being copied. On a tie buffer 0 wins.
  if (bestDeviation >= 10) return -1;
  *info = scratch[best];
  *quality = 3 + bestDeviation;
  return 0;
}

}  // namespace legacy
