// Profile filters and run-length makers over a sampled scan line. Runs are in 1/32 of a sample
// step, closed by two 0xFFFF words; a run list of n samples needs n + 3 entries.
#pragma once

namespace legacy {

struct RUNLEN_OUT {
  int count;
  unsigned short* runs;
  int first_colour;  // 1 dark, 0 light
  int unused[2];
  unsigned short* thresholds;
};

// Sharpening of channel 1 into channel 2; mode bits 0-3 the weight set, bits 4-5 the box exponent.
int lineLAP(unsigned short* buf, int n, int mode);
void AutoCoefLap(const unsigned short* src, unsigned short* dst, const unsigned short* trace, int n, int step);
int lineSMOOTH2_ASIC(int channel, unsigned short* buf, int n, int w);
int make_runlength32Thresh(RUNLEN_OUT* out, int n, const unsigned short* line, const unsigned short* trace, int offset,
                           int start_kind, int trace_step, int line_step);
int make_runlength32(int* count, unsigned short* runs, int* first_colour, int n, const unsigned short* line,
                     const unsigned short* trace, int offset, int start_kind, int trace_step, int line_step);

constexpr int kSmoothScratch = 5120;

}  // namespace legacy
