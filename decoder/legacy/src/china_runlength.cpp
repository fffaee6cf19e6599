/*
 * Samples an image line into a list of run lengths and checks whether the five runs before a given
 * mark have the proportions of a finder pattern. verify_china_finder_sequence sets the line's
 * ends, has china_make_runlength fill the run list, and then measures those runs against the mark.
 * Buffers and parameter blocks sit in the engine's shared work area, so each sampling overwrites
 * what the previous one left there.
 */
#include "legacy/engine.h"
#include "legacy/china.h"
#include "legacy/common_helpers.h"
#include "legacy/runlength.h"

namespace legacy {


namespace {

EngineState::ChinaRunlengthWork& Work() { return Engine().chinaRunlength; }

void FillMaketh(const CHINA_RUNLENGTH_st* line, int thresholdMode) {
  MAKETH_INFO& m = Work().CHINA_MakethInfo;
  // The trace pointer is carried over because resetting the whole struct would lose it.
  unsigned short* trace = m.thresh_trace;
  m = MAKETH_INFO{};
  m.thresh_trace = trace;
  m.set[0] = m.set[1] = 1;
  m.min_contrast = line->min_contrast;
  m.window = line->feature_size;
  m.thresh_mode = thresholdMode;
  m.log2_len = int_log2(line->feature_size / 2);
  const int rest[7] = {2, 1, 0, 1, 1, 1, 0};
  for (int i = 0; i < 7; ++i) m.unused[i] = rest[i];
}

}  // namespace

void reset_CHINA_runlength_param() {
  set_runlength_pointer(&Work().CHINA_MakethInfo, &Work().CHINA_PicLineInfo, &Work().CHINA_FilterA, &Work().CHINA_FilterB, &Work().CHINA_RunlenA,
                        &Work().CHINA_RunlenB, Work().g_trace, Work().g_samples, Work().g_gray, Work().g_filterWorkA, Work().g_filterWorkB, Work().g_runsA, Work().g_runsB);
  Engine().CHINA_runlength_info_2ND.runs = Engine().CHINA_runlength_int;
  Engine().CHINA_runlength_info_2ND.capacity = kChinaRunlengthInt;
}

int china_make_runlength(CHINA_RUNLENGTH_st* line) {
  reset_CHINA_runlength_param();
  // Cleared before anything can fail, so a failed call leaves a run count of 0 and not that of an
  // earlier line.
  line->run_count = 0;
  line->sampled_count = 0;
  const int dx = line->end.x - line->start.x, dy = line->end.y - line->start.y;
  const int length = (dx < 0 ? -dx : dx) > (dy < 0 ? -dy : dy) ? (dx < 0 ? -dx : dx) + 1 : (dy < 0 ? -dy : dy) + 1;
  FillMaketh(line, 0);
  // When the check rejects this length under mode 0, the parameters are rebuilt from the start
  // with mode 4.
  if (check_peak_bottom_error(&Work().CHINA_MakethInfo, length) != 0) FillMaketh(line, 4);
  set_PicLineInfo_param(&Work().CHINA_PicLineInfo, 0, 1, 1, line->start.x, line->start.y, line->end.x, line->end.y);
  Work().CHINA_FilterA = FILTER_INFO{0, 0, 0, Work().g_filterWorkA};
  Work().CHINA_FilterB = FILTER_INFO{0, 0, 0, Work().g_filterWorkB};
  const int quarter = line->quarter_module > 255 ? 255 : line->quarter_module;
  const bool laplacian = line->line_mode == 2;
  if (laplacian) {
    conv_lapmode(&Work().CHINA_FilterB, 2);
    set_RunlenInfo_param(&Work().CHINA_RunlenInfoA, 0, 0, 0, 0, 0, 0);
    set_RunlenInfo_param(&Work().CHINA_RunlenInfoB, 1, 3, 0, 0, quarter, 0);
  } else {
    set_RunlenInfo_param(&Work().CHINA_RunlenInfoA, 1, 2, 0, 0, quarter, 0);
    set_RunlenInfo_param(&Work().CHINA_RunlenInfoB, 0, 0, 0, 0, 0, 0);
  }
  if (BC_make_runlength4(&Work().CHINA_MakethInfo, &Work().CHINA_PicLineInfo, &Work().CHINA_FilterA, &Work().CHINA_FilterB, &Work().CHINA_RunlenInfoA,
                         &Work().CHINA_RunlenInfoB, &Work().CHINA_RunlenA, &Work().CHINA_RunlenB) != 0) {
    return -1;
  }
  const RUNLEN_OUT& r = laplacian ? Work().CHINA_RunlenB : Work().CHINA_RunlenA;
  line->sampled_count = Work().CHINA_PicLineInfo.count;
  line->upper_level = Work().CHINA_PicLineInfo.max_gray;
  line->lower_level = Work().CHINA_PicLineInfo.min_gray;
  line->contrast = line->upper_level - line->lower_level;
  if (r.count < 1 || r.count > kRunCapacity - 2) return -1;
  int n = 0, lead = 0;
  start_from_black_unified(r.first_colour, -32, r.count, &n, &lead, r.runs, Work().g_unified);
  // The lead takes slot 0, so n runs need n + 1 places.
  if (n + 1 > line->capacity || line->runs == nullptr) return -1;
  line->runs[0] = lead < 0 ? 0 : lead;
  for (int i = 0; i < n; ++i) line->runs[i + 1] = Work().g_unified[i];
  line->run_count = n + 1;
  return 0;
}

int verify_china_finder_sequence(POINT_st* start, POINT_st* end, POINT_st* mark, CHINA_RUNLENGTH_st* line,
                                 POINT_st out[3], int runs[5]) {
  if (point_in_inner_frame(start->x, start->y, 0) == 0 || point_in_inner_frame(end->x, end->y, 0) == 0) return -1;
  line->start = *start;
  line->end = *end;
  int d = 0;
  transfer_xy2ryo(start->x, start->y, mark->x, mark->y, &d);
  if (china_make_runlength(line) != 0 || line->run_count < 1) return -1;
  const int* r = line->runs;
  // Finds the first even-numbered run whose midpoint is at or past the mark; s is then the start
  // of that run. With s = 448 and a run of 100 the midpoint is 498, so a mark at 490 stops here.
  int s = 0, i = 0;
  for (; i < line->run_count; s += r[i], ++i) {
    if ((i & 1) == 0 && (2 * s + r[i] + 1) / 2 >= d) break;
  }
  if (i >= line->run_count || i < 5) return -1;
  const int* q = r + i - 5;
  int pairs[4], g = 0;
  for (int k = 0; k < 5; ++k) g += q[k];
  if (g <= 0) return -1;
  for (int k = 0; k < 4; ++k) pairs[k] = q[k] + q[k + 1];
  int e[5];
  e[0] = 1;
  // Each pair of neighbours is rounded to sevenths of the total and the previous element
  // subtracted. Runs 64, 64, 64, 64, 192 have g = 448 and pairs 2, 2, 2, 4, giving elements 1, 1,
  // 1, 1, 3.
  for (int k = 0; k < 4; ++k) e[k + 1] = (7 * pairs[k] + g / 2) / g - e[k];
  const bool strict = e[1] == 1 && e[2] == 1 && e[3] == 1 && e[4] == 3;
  // Runs 64, 64, 64, 96, 160 give 1, 1, 1, 2, 2, which passes here but not the strict test.
  const bool lenient = e[1] == 1 && e[2] == 1 && ((e[3] == 1 && e[4] == 3) || (e[3] == 2 && e[4] == 2));
  if (Engine().CHINA_verify_strict == 1 ? !strict : !lenient) return -1;
  const int first = s - g;  // start of run i - 5
  transfer_ryo2xyB(&out[0].x, &out[0].y, first, start->x, start->y, end->x, end->y);
  transfer_ryo2xyB(&out[2].x, &out[2].y, s, start->x, start->y, end->x, end->y);
  // The middle point is the centre of the fifth run, not of the whole pattern: with first = 0, s =
  // 448 and q[4] = 192 it lies at 352.
  transfer_ryo2xyB(&out[1].x, &out[1].y, (2 * s - q[4] + 1) / 2, start->x, start->y, end->x, end->y);
  for (int k = 0; k < 5; ++k) runs[k] = q[k];
  return 0;
}

}  // namespace legacy
