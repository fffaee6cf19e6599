// Small helpers the legacy decoders share: ECI backslash doubling, line positions, clipping,
// contrast along a line and array statistics.
#pragma once

#include "legacy_core/geometry.h"

namespace legacy {

// Doubles every backslash of the data in place; the buffer must hold the doubled text. Refuses
// (-1, nothing changed) a text whose doubled form exceeds the scratch copy.
int double_backslash_ECI(unsigned char* data, int* length);
constexpr int kEciScratch = 16000;

int transfer_xy2ryo(int x0, int y0, int x1, int y1, int* position);
int transfer_ryo2xyC(POINT_st* out, int position, const POINT_st* start, const POINT_st* end);
int transfer_ryo2xyB(int* x, int* y, int position, int x0, int y0, int x1, int y1);

void COM_clip_x(int* x);
void COM_clip_y(int* y);
int COM_clip_xy(int* x0, int* y0, int* x1, int* y1);
int get_max_min33(int x0, int y0, int x1, int y1, int* max, int* min);
int get_contrast(int x0, int y0, int x1, int y1, int* contrast);

int get_sum_array(const int* a, int n);
int get_average_array(const int* a, int n);
int get_max_array(int* index, const int* a, int n);
int get_min_array(int* index, const int* a, int n);
void swap_int_value(int* a, int* b);
void reverse_buffer(int* a, int n);
void copy_line_struct(Line_st* dst, Line_st src);

void reset_com00();

}  // namespace legacy
