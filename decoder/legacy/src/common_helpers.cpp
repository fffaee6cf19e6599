/*
 * Supplies integer helpers for line sampling, clipping and array statistics, taking the image
 * size, scratch space and lookup tables from the shared engine. Contrast is measured in three
 * stages: COM_clip_xy pulls a segment into the image, get_max_min33 samples gray values along it,
 * and get_contrast subtracts the extremes. A second group converts between pixel coordinates and a
 * single position along a line, counted in 1/32 steps of its longer axis. The image size must be
 * set in decode_image_info before anything is clipped.
 */
#include "legacy/engine.h"
#include "legacy/common_helpers.h"

#include <cstdlib>
#include <cstring>

#include "legacy/engine_state.h"
#include "legacy/line_sampler.h"

namespace legacy {

namespace {

EngineState::CommonHelpersWork& Work() { return Engine().commonHelpers; }

long long Square(long long v) { return v * v; }

}  // namespace

int double_backslash_ECI(unsigned char* data, int* length) {
  if (*length < 1) {
    *length = 0;
    return 0;
  }
  int doubled = *length;
  for (int i = 0; i < *length; ++i) doubled += data[i] == '\\' ? 1 : 0;
  // The final length is known before data is touched, so a refusal leaves both data and length as
  // they were. The caller's buffer must have room for the growth: three characters with one
  // backslash among them come back as four.
  if (doubled > kEciScratch) return -1;
  std::memcpy(Work().g_eciScratch, data, static_cast<std::size_t>(*length));
  int n = 0;
  for (int i = 0; i < *length; ++i) {
    data[n++] = Work().g_eciScratch[i];
    if (Work().g_eciScratch[i] == '\\') data[n++] = '\\';
  }
  *length = n;
  return 0;
}

int transfer_xy2ryo(int x0, int y0, int x1, int y1, int* position) {
  const int dx = std::abs(x1 - x0), dy = std::abs(y1 - y0);
  *position = 32 * (dx > dy ? dx : dy);
  return 0;
}

int transfer_ryo2xyC(POINT_st* out, int position, const POINT_st* start, const POINT_st* end) {
  const long long dx = std::llabs(static_cast<long long>(end->x) - start->x);
  const long long dy = std::llabs(static_cast<long long>(end->y) - start->y);
  // When dy >= dx, equal y values mean that both differences are zero, which would make d zero in
  // the divisions below.
  if (dy >= dx && start->y == end->y) return -1;
  const long long d = 32 * (dx > dy ? dx : dy);
  // Adding d / 2 rounds to the nearest pixel. Position 160 on (0,0)-(10,4) has d = 320, so rx =
  // 1760 / 320 = 5 and ry = 800 / 320 = 2.
  const long long rx = (position * dx + d / 2) / d, ry = (position * dy + d / 2) / d;
  out->x = static_cast<int>(start->x < end->x ? start->x + rx : start->x - rx);
  out->y = static_cast<int>(start->y < end->y ? start->y + ry : start->y - ry);
  return 0;
}

int transfer_ryo2xyB(int* x, int* y, int position, int x0, int y0, int x1, int y1) {
  const POINT_st a{x0, y0}, b{x1, y1};
  POINT_st out = a;  // a line of one point gives its start
  const int answer = transfer_ryo2xyC(&out, position, &a, &b);
  *x = out.x;
  *y = out.y;
  return answer;
}

void COM_clip_x(int* x) {
  // The bounds are inclusive: with a width of 640, -5 becomes 0 and 700 becomes 639.
  if (*x < 0) *x = 0;
  if (*x >= Engine().decode_image_info.width) *x = Engine().decode_image_info.width - 1;
}

void COM_clip_y(int* y) {
  if (*y < 0) *y = 0;
  if (*y >= Engine().decode_image_info.height) *y = Engine().decode_image_info.height - 1;
}

int COM_clip_xy(int* x0, int* y0, int* x1, int* y1) {
  if (point_in_inner_frame(*x0, *y0, 0) == 1 && point_in_inner_frame(*x1, *y1, 0) == 1) return 0;
  const int W = Engine().decode_image_info.width, H = Engine().decode_image_info.height;
  auto refuse = [&]() {
    *x0 = 1;
    *y0 = 1;
    *x1 = 2;
    *y1 = 2;
    return -1;
  };
  int slope = 0, intercept = 0;
  const int type = COM_points2line(1024, *x0, *y0, *x1, *y1, &slope, &intercept);
  if (type < 0) return refuse();
  // Type 1 gives x from y and type 0 gives y from x, so these are x = 0, x = W - 1, y = 0 and y =
  // H - 1 at scale 1024.
  const Line_st borders[4] = {{1, 0, 0}, {1, 0, 1024 * (W - 1)}, {0, 0, 0}, {0, 0, 1024 * (H - 1)}};
  int cx[4], cy[4], count = 0;
  for (int i = 0; i < 4; ++i) {
    int x = -1, y = -1;
    if (Calc_Intsec(1024, type, slope, intercept, borders[i].type, borders[i].slope, borders[i].intercept, &x, &y) != 0) {
      x = -1;
      y = -1;
    }
    if (point_in_inner_frame(x, y, 0) == 1) {
      cx[count] = x;
      cy[count] = y;
      ++count;
    }
  }
  if (count < 2) return refuse();
  // A line through a corner meets two borders there, so the list can hold duplicates. The crossing
  // farthest from the first one marks the other end of the visible stretch.
  if (count > 2) {
    int far = 1;
    for (int i = 2; i < count; ++i) {
      if (Square(cx[i] - cx[0]) + Square(cy[i] - cy[0]) > Square(cx[far] - cx[0]) + Square(cy[far] - cy[0])) far = i;
    }
    cx[1] = cx[far];
    cy[1] = cy[far];
  }
  // Which candidate is nearer to (x, y)? On a tie the second.
  auto nearer = [&](int x, int y) {
    return Square(cx[0] - x) + Square(cy[0] - y) < Square(cx[1] - x) + Square(cy[1] - y) ? 0 : 1;
  };
  // An end that is already inside stays put; the outside end moves to the crossing nearer to it.
  if (point_in_inner_frame(*x0, *y0, 0) == 1) {
    const int k = nearer(*x1, *y1);
    *x1 = cx[k];
    *y1 = cy[k];
    return 0;
  }
  const int k = nearer(*x0, *y0);
  *x0 = cx[k];
  *y0 = cy[k];
  // With both ends outside, the second takes the crossing that the first did not.
  if (point_in_inner_frame(*x1, *y1, 0) == 0) {
    *x1 = cx[1 - k];
    *y1 = cy[1 - k];
  }
  return 0;
}

int get_max_min33(int x0, int y0, int x1, int y1, int* max, int* min) {
  COM_clip_xy(&x0, &y0, &x1, &y1);
  const int dx = x1 - x0, dy = y1 - y0;
  if (dx == 0 && dy == 0) return -1;
  int hi = 0, lo = 1023;
  const bool xMajor = std::abs(dy) < std::abs(dx);
  const int major = xMajor ? std::abs(dx) : std::abs(dy);
  const int step = xMajor ? (dx < 0 ? -1 : 1) : (dy < 0 ? -1 : 1);
  // Minor-axis advance per major-axis pixel in 1/65536 units. For dx = 8 and dy = 4 it is 32768,
  // so k = 3 gives 98304 >> 16 = 1.
  const long long inc = static_cast<long long>(xMajor ? dy : dx) * 65536 / major;
  for (int k = 0; k <= major; ++k) {
    const int minor = static_cast<int>((k * inc) >> 16);
    const int x = xMajor ? x0 + k * step : x0 + minor;
    const int y = xMajor ? y0 + minor : y0 + k * step;
    const int v = ImgGrayValue(x, y);
    if (v > hi) hi = v;
    if (v < lo) lo = v;
  }
  *max = hi;
  *min = lo;
  return 0;
}

int get_contrast(int x0, int y0, int x1, int y1, int* contrast) {
  int hi = 0, lo = 0;
  if (get_max_min33(x0, y0, x1, y1, &hi, &lo) != 0) {
    *contrast = 0;
    return -1;
  }
  *contrast = hi - lo;
  return 0;
}

int get_sum_array(const int* a, int n) {
  int sum = 0;
  for (int i = 0; i < n; ++i) sum += a[i];
  return sum;
}

int get_average_array(const int* a, int n) { return n < 1 ? -1 : get_sum_array(a, n) / n; }

int get_max_array(int* index, const int* a, int n) {
  // The first element is read before n is looked at, so the array must hold at least one value.
  // The strict comparison below keeps the first of equal maxima.
  int best = a[0];
  *index = 0;
  for (int i = 1; i < n; ++i) {
    if (a[i] > best) {
      best = a[i];
      *index = i;
    }
  }
  return best;
}

int get_min_array(int* index, const int* a, int n) {
  int best = a[0];
  *index = 0;
  for (int i = 1; i < n; ++i) {
    if (a[i] < best) {
      best = a[i];
      *index = i;
    }
  }
  return best;
}

void swap_int_value(int* a, int* b) {
  const int t = *a;
  *a = *b;
  *b = t;
}

void reverse_buffer(int* a, int n) {
  // The two indexes close in on each other, so the middle value of an odd count stays and a count
  // of 0 or 1 swaps nothing.
  for (int i = 0, j = n - 1; i < j; ++i, --j) swap_int_value(a + i, a + j);
}

void copy_line_struct(Line_st* dst, Line_st src) { *dst = src; }

void reset_com00() { COM_generate_sorted_cosine_table(Engine().sorted_angle_table, Engine().sorted_cosine_table); }

}  // namespace legacy
