// The legacy engine's start-up, per-image reset and decode driver: the run-lengths of a line try and
// the decode regions that accept finder positions.
#pragma once

#include "legacy_core/decode_driver.h"

namespace legacy {

void InitDecodeMainEx();
void reset_multi00();
void reset_multi01();
void reset_MULTI_runlength_param();
// Starts the frame's structured-append sequence afresh (MaxiCode keeps its part).
void reset_struct_append();

int decmulti_runlength(const DECODE_EXEC_STATUS_st* enables, int* count, int x0, int y0, int x1, int y1);
int scan_pdf_1D78(int x0, int y0, int x1, int y1, int unused5, int* count, int unused7);
int multiple_decode_success(unsigned char result);
int get_new_decode_laplacian();
int calc_decode_regions();
int point_in_valid_region(int x, int y);
int point_in_bar_likeH(int x);
int point_in_multiple_label_area(int x, int y, int kind);
int get_target_multiple_label_count();

}  // namespace legacy
