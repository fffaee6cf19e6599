#include "legacy/engine.h"
#include "legacy/line_sampler.h"

#include <cstdlib>

#include "legacy/engine_state.h"
#include "legacy/line_filters.h"

namespace legacy {

namespace {

int Stride() { return Engine().decode_image_info.width + Engine().decode_image_info.row_skip; }

// Every sampled pixel goes through here: outside the work image (or the engine's largest image)
// the answer is white, so no walk reads past the samples.
int Pixel(int x, int y) {
  const DecodeImageInfo& d = Engine().decode_image_info;
  if (d.image == nullptr || x < 0 || y < 0 || x >= d.width || y >= d.height || x >= kMaxImageWidth ||
      y >= kMaxImageHeight) {
    return 1023;
  }
  return d.image[x + static_cast<long>(y) * Stride()];
}

int Sign(int v) { return v < 0 ? -1 : 1; }

// The pixel at a along the major axis and b across it.
int PixelAlong(bool xMajor, int a, int b) { return xMajor ? Pixel(a, b) : Pixel(b, a); }

// True when (x, y) reads a real pixel (Pixel answers no white for it).
bool Inside(int x, int y) {
  const DecodeImageInfo& d = Engine().decode_image_info;
  return d.image != nullptr && x >= 0 && y >= 0 && x < d.width && y < d.height && x < kMaxImageWidth &&
         y < kMaxImageHeight;
}

// A line between two readable pixels stays on readable pixels: its samples are read straight
// from the image, one step in memory apart.
void ReadInside(unsigned short* buf, int n, int x0, int y0, int stepX, int stepY) {
  const int stride = Stride();
  const std::uint16_t* at = Engine().decode_image_info.image + x0 + static_cast<long>(y0) * stride;
  const long step = stepX + static_cast<long>(stepY) * stride;
  for (int k = 0; k < n; ++k) buf[2 * k] = at[k * step];
}

// Gray samples from a0 to a1 on the major axis at b across it.
int StraightLine(int* count, unsigned short* buf, int a0, int a1, int b, bool xMajor) {
  const int n = std::abs(a1 - a0) + 1;
  if (n > kGrayLine) {
    *count = 0;
    return -1;
  }
  const int step = a1 >= a0 ? 1 : -1;
  if (xMajor ? Inside(a0, b) && Inside(a1, b) : Inside(b, a0) && Inside(b, a1)) {
    ReadInside(buf, n, xMajor ? a0 : b, xMajor ? b : a0, xMajor ? step : 0, xMajor ? 0 : step);
  } else {
    for (int k = 0; k < n; ++k) buf[2 * k] = static_cast<unsigned short>(PixelAlong(xMajor, a0 + k * step, b));
  }
  *count = n;
  return 0;
}

// Gray samples one pixel apart along the major axis (|da| > |db|) from (a0, b0). A 16.16 walk: the
// slope truncated toward zero, the position floored by the arithmetic shift.
int SlantedLine(int* count, unsigned short* buf, int a0, int b0, int da, int db, bool xMajor) {
  const int n = std::abs(da) + 1;
  if (n > kGrayLine) return -1;
  const long long inc = static_cast<long long>(db) * 65536 / da;
  const int s = Sign(da);
  // The walk across stays between b0 and b0 + db (the slope is truncated toward zero), so both ends
  // readable means every sample is.
  const bool inside = xMajor ? Inside(a0, b0) && Inside(a0 + da, b0 + db) : Inside(b0, a0) && Inside(b0 + db, a0 + da);
  const int stride = Stride();
  const std::uint16_t* image = Engine().decode_image_info.image;
  for (int k = 0; k < n; ++k) {
    const int a = a0 + k * s;
    const int b = static_cast<int>((static_cast<long long>(b0) * 65536 + k * inc * s) >> 16);
    if (inside) {
      buf[2 * k] = xMajor ? image[a + static_cast<long>(b) * stride] : image[b + static_cast<long>(a) * stride];
    } else {
      buf[2 * k] = static_cast<unsigned short>(PixelAlong(xMajor, a, b));
    }
  }
  *count = n;
  return 0;
}

}  // namespace

const std::uint16_t* ImgGrayValuePtr(int x, int y) {
  return Engine().decode_image_info.image + x + static_cast<long>(y) * Stride();
}

int ImgGrayValue(int x, int y) { return Pixel(x, y); }

int point_in_inner_frame(int x, int y, int margin) {
  const DecodeImageInfo& d = Engine().decode_image_info;
  return margin <= x && x < d.width - margin && margin <= y && y < d.height - margin ? 1 : 0;
}

int Set_gray_ptr(int x, int y, const std::uint16_t** out) {
  *out = ImgGrayValuePtr(x, y);
  return 0;
}

int Set_pic_line_gray_IMG_ptr(int x, int y, const std::uint16_t** out) {
  *out = ImgGrayValuePtr(x, y);
  return 0;
}

int Set_line_ptr33(int channel, unsigned short** out, unsigned short* buffer) {
  *out = channel == 2 ? buffer + 1 : buffer;
  return 0;
}

int get_gray_dot(int fx, int fy, int x, int y, int /*kind*/, int /*max_flag*/) {
  if (point_in_inner_frame(x, y, 2) == 0) return 128;
  const int p00 = Pixel(x, y), p10 = Pixel(x + 1, y), p01 = Pixel(x, y + 1), p11 = Pixel(x + 1, y + 1);
  return ((4 - fy) * ((4 - fx) * p00 + fx * p10) + fy * ((4 - fx) * p01 + fx * p11)) >> 4;
}

int picdot_laplacian(unsigned short* dst, const unsigned short* src, int width, int height, int stride) {
  if (width < 1 || height < 1) return 0;
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      const int c = src[x + y * stride];
      int v = c;
      if (x > 0) v += c - src[x - 1 + y * stride];
      if (x + 1 < width) v += c - src[x + 1 + y * stride];
      if (y > 0) v += c - src[x + (y - 1) * stride];
      if (y + 1 < height) v += c - src[x + (y + 1) * stride];
      dst[x + y * stride] = static_cast<unsigned short>(v < 0 ? 0 : (v > 1023 ? 1023 : v));
    }
  }
  return 0;
}

int calc_line_dot_count(int /*mode*/, int x0, int y0, int x1, int y1) {
  const int dx = std::abs(x1 - x0), dy = std::abs(y1 - y0);
  return (dx > dy ? dx : dy) + 1;
}

int pic_line_H33_onlyG(int* count, unsigned short* buf, int x0, int y, int x1, int /*y1*/) {
  return StraightLine(count, buf, x0, x1, y, true);
}

int pic_line_V33_onlyG(int* count, unsigned short* buf, int x, int y0, int /*x1*/, int y1) {
  return StraightLine(count, buf, y0, y1, x, false);
}

int pic_line33_onlyG(int* count, unsigned short* buf, int x0, int y0, int x1, int y1) {
  const int dx = x1 - x0, dy = y1 - y0;
  *count = 0;
  if (std::abs(dy) < std::abs(dx)) {
    if (y0 == y1) return pic_line_H33_onlyG(count, buf, x0, y0, x1, y1);
    return SlantedLine(count, buf, x0, y0, dx, dy, true);
  }
  if (y0 == y1) return -1;  // one point
  if (x0 == x1) return pic_line_V33_onlyG(count, buf, x0, y0, x1, y1);
  return SlantedLine(count, buf, y0, x0, dy, dx, false);
}

int pic_line_unified2(const FILTER_INFO* /*f1*/, const FILTER_INFO* f2, int /*mode*/, int* major_count, int* count,
                      unsigned short* buf, int x0, int y0, int x1, int y1) {
  if (point_in_inner_frame(x0, y0, 0) == 0 || point_in_inner_frame(x1, y1, 0) == 0) return -1;
  *major_count = 0;
  if (pic_line33_onlyG(count, buf, x0, y0, x1, y1) != 0) return -1;
  if (f2->mode == 1) {
    return lineLAP(buf, *count, cnv_filter_mode(static_cast<int>(f2->submode)) | f2->lap_mode << 4) != 0 ? -1 : 0;
  }
  for (int k = 0; k < *count; ++k) buf[2 * k + 1] = buf[2 * k];
  return 0;
}

int cnv_filter_mode(int submode) { return submode == 0 ? 2 : (submode == 1 ? 3 : 1); }

int conv_lapmode(FILTER_INFO* f, int lap) {
  if (lap == 2) {
    f->mode = 1;
    f->submode = 0;
  } else {
    f->mode = 0;
    f->submode = 1;
  }
  f->lap_mode = 0;
  return 0;
}

void set_PicLineInfo_param(PICLINE_INFO* p, int mode, int sample_switch, int minmax_switch, int x0, int y0, int x1,
                           int y1) {
  p->mode = mode;
  p->sample_switch = sample_switch;
  p->minmax_switch = minmax_switch;
  p->x0 = x0;
  p->y0 = y0;
  p->x1 = x1;
  p->y1 = y1;
  p->lap_flag = 0;
  p->copy_switch = 0;
  p->image_base = ImgGrayValuePtr(0, 0);
  p->stride = Stride();
  p->rows = Engine().decode_image_info.height;
}

void extract_gray_data(int channel, unsigned short* dst, const unsigned short* buf, int n) {
  const int offset = channel == 2 ? 1 : 0;
  for (int k = 0; k < n; ++k) dst[k] = buf[2 * k + offset];
}

}  // namespace legacy
