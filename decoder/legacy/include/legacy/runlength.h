// Run-length making of the legacy engine: a line is sampled, given a threshold per sample and cut
// into runs in 1/32 of a sample step. The threshold-driven maker (window, block average or one
// threshold) serves the finder checks; the soft maker (block thresholds from peak and valley
// histograms) serves the decode driver.
#pragma once

#include "legacy/line_filters.h"
#include "legacy/line_sampler.h"

namespace legacy {

// Run buffers hold a run per sample of the longest line, its terminator and the word after it.
constexpr int kRunCapacity = kLineSamples + 4;

struct MAKETH_INFO {
  int set[2];
  int min_contrast;
  int window;
  int thresh_mode;  // 0 window, 1 block average, 4 one threshold
  int log2_len;
  int unused[7];
  unsigned short* thresh_trace;  // kLineSamples entries
};

struct RUNLEN_INFO {
  int w0;
  int kind;  // 0 none, 2 make, 3 make and need the filter's length
  int offset;
  int start_kind;
  int noise_limit;
  int w5;
  int copy_mode;
  int w7;
};

void set_runlength_pointer(MAKETH_INFO* m, PICLINE_INFO* p, FILTER_INFO* fa, FILTER_INFO* fb, RUNLEN_OUT* ra,
                           RUNLEN_OUT* rb, unsigned short* trace, unsigned short* samples, unsigned short* gray,
                           unsigned short* fa_work, unsigned short* fb_work, unsigned short* runs_a,
                           unsigned short* runs_b);
int BC_make_runlength4(MAKETH_INFO* m, PICLINE_INFO* p, FILTER_INFO* fa, FILTER_INFO* fb, RUNLEN_INFO* ia,
                       RUNLEN_INFO* ib, RUNLEN_OUT* ra, RUNLEN_OUT* rb);
int BC_make_runlength4sub(MAKETH_INFO* m, PICLINE_INFO* p, FILTER_INFO* fa, FILTER_INFO* fb, RUNLEN_INFO* ia,
                          RUNLEN_INFO* ib, RUNLEN_OUT* ra, RUNLEN_OUT* rb);
int check_valid_runlength_param(MAKETH_INFO* m, PICLINE_INFO* p, FILTER_INFO* fa, FILTER_INFO* fb, RUNLEN_INFO* ia,
                                RUNLEN_INFO* ib, RUNLEN_OUT* ra, RUNLEN_OUT* rb);
int check_peak_bottom_error(const MAKETH_INFO* m, int n);
int ex_DS_threshold(PICLINE_INFO* p, MAKETH_INFO* m);
int ex_cut_noize(unsigned short* runs, unsigned short* parallel, int limit, int adaptive);
void set_RunlenInfo_param(RUNLEN_INFO* r, int w0, int kind, int offset, int start_kind, int noise_limit, int w5);
int int_log2(int v);
void get_max_min_byte_array(int* max, int* min, const unsigned short* a, int n, int step);
int start_from_black_unified(int first_colour, int adjust, int count, int* out_count, int* out_lead,
                             const unsigned short* runs, unsigned short* dst);
int memcpy_usho2int(int* dst, const unsigned short* src, int n);

// The soft maker (its buffers are in the engine state).
constexpr int kSoftBlocks = 21;

using SoftRunlengthCallback = int (*)(void);
int SoftRunlength(PICLINE_INFO* p, RUNLEN_OUT* gry, RUNLEN_OUT* lap, int channels, int sample,
                  SoftRunlengthCallback callback);
void GetGrayStatis(unsigned short* samples, int n, int stride, unsigned short* trace);
int MaxMinLoc(int n, unsigned short* src, unsigned short* out, int hysteresis, int stride);

}  // namespace legacy
