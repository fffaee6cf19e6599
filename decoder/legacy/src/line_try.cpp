#include "legacy/line_try.h"

#include "legacy/china.h"
#include "legacy/common_finder.h"
#include "legacy/engine_state.h"
#include "legacy/maxicode.h"
#include "legacy/settings_getters.h"

namespace legacy {

namespace {

tagGrayImage_t sGrayImage;

}  // namespace

tagGrayImage_t* GetGrayImage() { return &sGrayImage; }


unsigned char decmulti_all_next(const DECODE_EXEC_STATUS_st* enables, DECODE_EXEC_STATUS_st* completed,
                                PICLINE_INFO* line) {
  const POINT_st P{line->x0, line->y0}, Q{line->x1, line->y1};
  const bool maxi = enables->flag[2] != 0, aztec = enables->flag[3] != 0, hanxin = enables->flag[8] != 0;
  if (hanxin && completed->flag[8] == 0) {
    reset_china02();
    if (search_finder_CHINA(&P, &Q, get_new_decode_laplacian() == 1 ? 1 : 0) != -1) {
      decodePhase = 1;
      const unsigned char r = decode_china(0);
      if (r < 0x80) return r;
    }
  }
  const bool open = (maxi && completed->flag[2] == 0) || (aztec && completed->flag[3] == 0) ||
                    (hanxin && completed->flag[8] == 0);
  if (!open) return 0x81;
  int kind = get_new_decode_laplacian() == 1 ? 2 : 1;
  int result = 0x81;
  switch (COM_search_finder(enables, &P, &Q, &kind)) {
    case 40:
      decodePhase = 1;
      return 0x81;
    case 23:
      decodePhase = 1;
      if (!maxi) return 0x81;
      result = dec_maxi2(kind);
      break;
    case 53:
      decodePhase = 1;
      if (!hanxin) return 0x81;
      result = decode_china(kind);
      break;
    default:
      return 0x81;
  }
  return static_cast<unsigned char>(result >= 0x80 ? 0x81 : result);
}

unsigned char decmulti_all(const DECODE_EXEC_STATUS_st* enables, DECODE_EXEC_STATUS_st* completed, PICLINE_INFO* line) {
  return decmulti_all_next(enables, completed, line);
}

int TryDecodeOnLineEx(tagGrayImage_t* g, int x1, int y1, int x2, int y2) {
  NEW_DECODE_INFO_st& info = *g->info;
  info.x0 = x1;
  info.y0 = y1;
  info.x1 = x2;
  info.y1 = y2;
  POINT_st a{info.x0, info.y0}, b{info.x1, info.y1};
  if (LimitToScreen(&a, &b) == 0) {
    info.x0 = a.x;
    info.y0 = a.y;
    info.x1 = b.x;
    info.y1 = b.y;
  }
  int count = 0;
  if (decmulti_runlength(&info.enables, &count, info.x0, info.y0, info.x1, info.y1) != 0) return 1;
  new_decode_laplacian = info.laplacian;
  current_region_id = info.region_id;
  const unsigned char r = decmulti_all(&info.enables, g->handled, &MULTI_PicLineInfo);
  return (r & 0x80) != 0 ? 1 : 0;
}

int TryDecodeOnLineForFix2DEx(tagGrayImage_t* g, int x1, int y1, int x2, int y2) {
  decodePhase = 0;
  *g->handled = DECODE_EXEC_STATUS_st{};
  DECODE_EXEC_STATUS_st& e = g->info->enables;
  e = DECODE_EXEC_STATUS_st{};
  const int qr = GetQREnable(), micro = GetMicroQREnable(), maxi = GetMaxiEnable(), aztec = GetAztecEnable(),
            runes = GetAztecRunesEnable(), hanxin = GetChineseSensibleEnable();
  e.flag[0] = static_cast<unsigned char>(qr != 0 || micro != 0);
  e.flag[2] = static_cast<unsigned char>(maxi != 0);
  e.flag[3] = static_cast<unsigned char>(aztec != 0 || runes != 0);
  e.flag[8] = static_cast<unsigned char>(hanxin != 0);
  return TryDecodeOnLineEx(g, x1, y1, x2, y2);
}

}  // namespace legacy
