/*
 * Brings the shared engine state to a known start, turns one scan line into run lengths, and tests
 * points against nested image regions. InitDecodeMainEx sets default image dimensions, clears the
 * labels and runs the one-level-deeper resets, while reset_multi01 refills the work counters and
 * resets the symbol decoders again. Scan results stay in the engine's MULTI_ structures, so those
 * must be wired to their buffers before a line is scanned. calc_decode_regions must likewise run
 * before point_in_valid_region.
 */
#include "legacy/decode_driver.h"
#include "legacy/engine.h"

#include "hanxin/china.h"
#include "legacy_core/common_helpers.h"
#include "legacy_core/engine_state.h"
#include "maxicode/maxicode.h"

namespace legacy {


namespace {

EngineState::DecodeDriverWork& Work() { return Engine().decodeDriver; }

}  // namespace

void reset_MULTI_runlength_param() {
  // Hands the run-length structures their storage in the engine, which they share from one scan to
  // the next.
  set_runlength_pointer(&Engine().MULTI_MakethInfo, &Engine().MULTI_PicLineInfo, &Engine().MULTI_FilterA, &Engine().MULTI_FilterB, &Engine().MULTI_RunlenA,
                        &Engine().MULTI_RunlenB, Work().xSHx33, Work().lineBUF_ww_pdf, Work().g_picline_gray, Work().g_filteredA, Work().g_filteredB,
                        Engine().gry_wwsmpl_work, Engine().lap_wwsmpl_work);
}

void reset_multi00() {
  reset_MULTI_runlength_param();
  reset_struct_append();
  force_reset_multiple();
}

void InitDecodeMainEx() {
  Engine().decode_image_info = {nullptr, 640, 0, 480, 1000, nullptr, 0, 640, 480};
  for (MULTIPLE_LABEL_st& label : Engine().multiple_label) invalidate_multiple_label(&label);
  reset_com00();
  reset_multi00();
  reset_max00();
  reset_china00();
  Engine().decodePhase = 0;
}

void reset_multi01() {
  Engine().COM_finder_checks_left = EngineState::kFruitlessFinderChecks;
  Engine().china_decodes_left = EngineState::kFruitlessChinaDecodes;
  reset_multiple_label();
  reset_MULTI_runlength_param();
  reset_max01();
  reset_china01();
  // Wiring the buffers again after the decoder resets makes this setup the one in force on return,
  // whatever those resets did to it.
  reset_MULTI_runlength_param();
}

int scan_pdf_1D78(int x0, int y0, int x1, int y1, int /*unused5*/, int* count, int /*unused7*/) {
  Engine().MULTI_PicLineInfo.x0 = x0;
  Engine().MULTI_PicLineInfo.y0 = y0;
  Engine().MULTI_PicLineInfo.x1 = x1;
  Engine().MULTI_PicLineInfo.y1 = y1;
  SoftRunlength(&Engine().MULTI_PicLineInfo, &Engine().MULTI_RunlenA, &Engine().MULTI_RunlenB, 2, 1, nullptr);
  *count = Engine().MULTI_PicLineInfo.count;
  return 0;
}

int decmulti_runlength(const DECODE_EXEC_STATUS_st* enables, int* count, int x0, int y0, int x1, int y1) {
  // With no flag set there is nothing to scan for, and *count is left untouched.
  bool any = false;
  for (unsigned char f : enables->flag) any = any || f != 0;
  if (!any) return -1;
  return scan_pdf_1D78(x0, y0, x1, y1, 0, count, 0);
}

int multiple_decode_success(unsigned char result) { return result < kResultFailedBit ? 1 : 0; }

int get_new_decode_laplacian() { return Engine().new_decode_laplacian; }

int calc_decode_regions() {
  const int W = Engine().decode_image_info.width, H = Engine().decode_image_info.height;
  const int cx = W / 2, cy = H / 2;
  // Half sizes from the centre outwards. At 640 by 480 the first region spans x 240 to 399 and y
  // 180 to 299, the third covers the full image, and the zero pair collapses to the point (0,0).
  const int halves[4][2] = {{W / 8, H / 8}, {W / 4, H / 4}, {W / 2, H / 2}, {0, 0}};
  auto clampX = [&](int v) { return v < 0 ? 0 : (v > W - 1 ? W - 1 : v); };
  auto clampY = [&](int v) { return v < 0 ? 0 : (v > H - 1 ? H - 1 : v); };
  for (int r = 0; r < 4; ++r) {
    const int hw = halves[r][0], hh = halves[r][1];
    const int left = hw > 0 ? cx - hw : 0, right = hw > 0 ? cx + hw - 1 : 0;
    const int top = hh > 0 ? cy - hh : 0, bottom = hh > 0 ? cy + hh - 1 : 0;
    // Corners run top left, top right, bottom right, bottom left; point_in_valid_region relies on
    // this order when it reads x[0], x[1], y[0] and y[3].
    const int xs[4] = {left, right, right, left}, ys[4] = {top, top, bottom, bottom};
    for (int i = 0; i < 4; ++i) {
      Engine().decode_regions[r].x[i] = clampX(xs[i]);
      Engine().decode_regions[r].y[i] = clampY(ys[i]);
    }
  }
  return 0;
}

int point_in_valid_region(int x, int y) {
  // Regions up to and including the current one count, so a negative id rejects every point and an
  // id above 3 is capped.
  for (int i = 0; i <= Engine().current_region_id && i < 4; ++i) {
    const DecodeRegion& r = Engine().decode_regions[i];
    if (r.x[0] <= x && x <= r.x[1] && r.y[0] <= y && y <= r.y[3]) return 1;
  }
  return 0;
}

int point_in_bar_likeH(int /*x*/) { return 0; }
int point_in_multiple_label_area(int /*x*/, int /*y*/, int /*kind*/) { return 0; }
int get_target_multiple_label_count() { return 1; }

}  // namespace legacy
