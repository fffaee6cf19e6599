// The legacy engine's start-up, per-image reset and the decode driver's line records: the
// run-lengths of a line try and the decode regions that accept finder positions.
#pragma once

#include "legacy/engine_state.h"
#include "legacy/runlength.h"

namespace legacy {

struct DECODE_EXEC_STATUS_st {
  unsigned char flag[10];  // 0 QR, 2 MaxiCode, 3 Aztec, 4 PDF417, 5 MicroPDF417, 7 Data Matrix, 8 Han Xin
};

struct DecodeRegion {
  int x[4];
  int y[4];
};


void InitDecodeMainEx();
void reset_multi00();
void reset_multi01();
void reset_MULTI_runlength_param();

int decmulti_runlength(const DECODE_EXEC_STATUS_st* enables, int* count, int x0, int y0, int x1, int y1);
int scan_pdf_1D78(int x0, int y0, int x1, int y1, int unused5, int* count, int unused7);
int multiple_decode_success(unsigned char result);
int get_new_decode_laplacian();
int calc_decode_regions();
int point_in_valid_region(int x, int y);
int point_in_bar_likeH(int x);
int point_in_multiple_label_area(int x, int y, int kind);
int get_target_multiple_label_count();

// Han Xin Code's share of the start-up and resets.
void reset_china00();
void reset_china01();
void reset_china02();

}  // namespace legacy
