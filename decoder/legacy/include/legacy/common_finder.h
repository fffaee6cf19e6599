// The common finder search: three parallel scan lines four pixels apart, their edges walked
// together, bull's-eye crossings and edge pairs handed to the MaxiCode (and Han Xin) finder checks.
#pragma once

#include "legacy/decode_driver.h"
#include "legacy_core/geometry.h"

namespace legacy {

struct COM_PLURAL_LINES_st {
  int line_kind;  // 0 horizontal, 1 diagonal (y grows with x), 2 vertical, 3 anti-diagonal, 4 other
  int line_pitch;
  int run_index[3];
  int window_first[3];
  int window_end[3];
  int edge_pos[3];
  int window_first_pos[3];
  int window_end_pos[3];
  const POINT_st* line_starts;
  const POINT_st* line_ends;
  int direction[2];
};


// While on, a line the search samples again gives the run list it gave before; switched on and off
// round one line try, over which the image stays as it is (either way forgets the lines).
void COM_keep_lines(bool on);
// Keeps the line p1-p2 just sampled (scan_pdf_1D78) as the search would sample it in `mode` with
// these enables.
void COM_keep_sampled_line(const POINT_st* p1, const POINT_st* p2, int mode, const DECODE_EXEC_STATUS_st* status);
// Runs shorter than this (1/32 pixel) the search merges into their neighbours as noise.
int COM_noise_run(const DECODE_EXEC_STATUS_st* status);
int COM_search_finder(const DECODE_EXEC_STATUS_st* status, const POINT_st* p1, const POINT_st* p2, const int* mode);
int COM_get_plural_lines(int* offset_kind, POINT_st* starts, POINT_st* ends, int count, const POINT_st* p1,
                         const POINT_st* p2);
void COM_follow_plural_lines(const int* counts, COM_PLURAL_LINES_st* scan);
void COM_point_on_plural_line(POINT_st* out, const POINT_st* start, const POINT_st* end, const int direction[2],
                              int position, int line_kind);
int COM_check_edge_pair(int slant_class, int parity);
int COM_search_second_edge(const int* counts, int slant_class, int parity);

// Han Xin Code's finder check on the vertical line through a candidate centre: 53 when a finder was
// recorded, else 129.
int CHINA_check_finderH3(const POINT_st* centre, int modules, int width, int mode);

}  // namespace legacy
