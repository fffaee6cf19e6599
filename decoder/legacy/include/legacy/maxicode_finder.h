// MaxiCode bullseye check: a candidate cut from the common finder search is measured vertically,
// along four tilted lines and again horizontally; the finder record is stored and the outer dark
// ring tested for roundness.
#pragma once

#include "legacy/geometry.h"
#include "legacy/runlength.h"

namespace legacy {

struct MxFinderRecord {
  int cx, cy;          // pixels
  int cx256, cy256;    // 1/256 pixel
  int top_y, bottom_y; // pixels
  int dist256[4];      // left, up, right, down
  int dist[4];         // the same in pixels
  int ring_width256;
  int ring_x[36], ring_y[36];  // outer-ring points, 1/32 pixel; -1 for a failed direction
  int contrast;
};


void set_Filter_param(FILTER_INFO* f, unsigned mode, unsigned submode, int lap_mode);
// Wires MaxiCode's run-length records to its buffers.
void MX_bind_runlength_records();

int MX_check_finderH3(const int* runs, int n, const POINT_st* p1, const POINT_st* p2, int kind, int side, int layout);
int measure_finder_MX(const int* ends, int* edges, int type, int* dist, int side);
int check_tilted_scan_MX(const int* start, const int* centre, int angle, int up, int down);
int make_runlength_on_line_MX(const int* segment, int a, int minrange, int* runs, int* count, int c);
int remeasure_horizontal_MX(int* edges, int* dist);
int set_finder_result_MX(const int* edges, const int* dist);
int measure_ring_radius_MX(int* x, int* y, int* contrast, int angle);

}  // namespace legacy
