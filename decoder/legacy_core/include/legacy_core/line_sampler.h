// Image access and scan-line sampling of the legacy engine. A scan line of n samples sits in a
// two-channel buffer: sample k at [2k] (grey) and [2k + 1] (filtered).
#pragma once

#include <cstdint>

namespace legacy {

// Samples a line buffer holds (the engine's buffers are 2,560 samples).
constexpr int kLineSamples = 2560;
constexpr int kGrayLine = 1280;

struct FILTER_INFO {
  unsigned mode;     // 0 none, 1 line sharpening
  unsigned submode;  // kernel of mode 1 (cnv_filter_mode)
  int lap_mode;
  unsigned short* work;
};

struct PICLINE_INFO {
  int count;
  int major_count;
  unsigned short* samples;  // kLineSamples pairs
  unsigned short* gray;     // kGrayLine entries
  int min_gray;
  int max_gray;
  int error_flags;
  int lap_flag;
  int sample_switch;
  int minmax_switch;
  int copy_switch;
  int mode;
  int x0;
  int y0;
  int x1;
  int y1;
  int unused[4];
  const std::uint16_t* image_base;
  int stride;
  int rows;
  int tries[8];
  void* try_pointer;
};

const std::uint16_t* ImgGrayValuePtr(int x, int y);
int ImgGrayValue(int x, int y);
int point_in_inner_frame(int x, int y, int margin);
int Set_gray_ptr(int x, int y, const std::uint16_t** out);
int Set_pic_line_gray_IMG_ptr(int x, int y, const std::uint16_t** out);
int Set_line_ptr33(int channel, unsigned short** out, unsigned short* buffer);
int get_gray_dot(int fx, int fy, int x, int y, int kind, int max_flag);
int picdot_laplacian(unsigned short* dst, const unsigned short* src, int width, int height, int stride);

int calc_line_dot_count(int mode, int x0, int y0, int x1, int y1);
int pic_line_H33_onlyG(int* count, unsigned short* buf, int x0, int y, int x1, int y1);
int pic_line_V33_onlyG(int* count, unsigned short* buf, int x, int y0, int x1, int y1);
int pic_line33_onlyG(int* count, unsigned short* buf, int x0, int y0, int x1, int y1);
int pic_line_unified2(const FILTER_INFO* f1, const FILTER_INFO* f2, int mode, int* major_count, int* count,
                      unsigned short* buf, int x0, int y0, int x1, int y1);
int cnv_filter_mode(int submode);
int conv_lapmode(FILTER_INFO* f, int lap);
void set_PicLineInfo_param(PICLINE_INFO* p, int mode, int sample_switch, int minmax_switch, int x0, int y0, int x1,
                           int y1);
void extract_gray_data(int channel, unsigned short* dst, const unsigned short* buf, int n);

}  // namespace legacy
