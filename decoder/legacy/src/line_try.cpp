#include "legacy/engine.h"
#include "legacy/line_try.h"

#include "hanxin/china.h"
#include "legacy/common_finder.h"
#include "legacy_core/engine_state.h"
#include "maxicode/maxicode.h"
#include "legacy_core/settings_getters.h"

namespace legacy {

namespace {

EngineState::LineTryWork& Work() { return Engine().lineTry; }

}  // namespace

tagGrayImage_t* GetGrayImage() { return &Work().sGrayImage; }

void COM_centred_start(const POINT_st* p1, const POINT_st* p2, int width, int height, POINT_st* start,
                       POINT_st* end) {
  // The engine's own offset between neighbouring lines for this direction.
  POINT_st starts[2], ends[2];
  int kind = 0;
  COM_get_plural_lines(&kind, starts, ends, 2, p1, p2);
  const int dx = starts[1].x - starts[0].x, dy = starts[1].y - starts[0].y;
  const POINT_st s{p1->x - dx, p1->y - dy}, e{p2->x - dx, p2->y - dy};
  // A line the engine would clip anyway stays clipped; only a move out of the image is refused.
  auto leaves = [](int before, int after, int size) {
    return before >= 0 && before < size && (after < 0 || after >= size);
  };
  const bool out = leaves(p1->x, s.x, width) || leaves(p1->y, s.y, height) || leaves(p2->x, e.x, width) ||
                   leaves(p2->y, e.y, height);
  *start = out ? *p1 : s;
  *end = out ? *p2 : e;
}

unsigned char decmulti_all_next(const DECODE_EXEC_STATUS_st* enables, DECODE_EXEC_STATUS_st* completed,
                                PICLINE_INFO* line) {
  const POINT_st P{line->x0, line->y0}, Q{line->x1, line->y1};
  const bool maxi = enables->flag[2] != 0, aztec = enables->flag[3] != 0, hanxin = enables->flag[8] != 0;
  int& chinaLeft = Engine().china_decodes_left;
  if (hanxin && completed->flag[8] == 0 && chinaLeft > 0) {
    reset_china02();
    if (search_finder_CHINA(&P, &Q, get_new_decode_laplacian() == 1 ? 1 : 0) != -1) {
      Engine().decodePhase = 1;
      const unsigned char r = decode_china(0);
      if (r < kResultFailedBit) return r;
      // A symbol's finders with function information that checks are decoded whatever was spent.
      if (!Engine().CHINA_function_info_held) --chinaLeft;
    }
  }
  const bool open = (maxi && completed->flag[2] == 0) || (aztec && completed->flag[3] == 0) ||
                    (hanxin && completed->flag[8] == 0);
  if (!open) return kResultNone;
  int kind = get_new_decode_laplacian() == 1 ? 2 : 1;
  int result = kResultNone;
  // The common search's three lines lie one and two pitches to one side of the segment it starts
  // on. With MaxiCode on, a small bullseye needs the segment near the middle line: the lines are
  // laid round the segment first, then on it and its one side, then on its other side, each
  // placement only while none before met a finder. Han Xin's finders are met with the segment as
  // handed over (its own search above runs on it alone).
  POINT_st S = P, E = Q;
  if (maxi) COM_centred_start(&P, &Q, Engine().decode_image_info.width, Engine().decode_image_info.height, &S, &E);
  int found = COM_search_finder(enables, &S, &E, &kind);
  if (maxi && found == kResultNone && (S.x != P.x || S.y != P.y)) {
    found = COM_search_finder(enables, &P, &Q, &kind);
    if (found == kResultNone) {
      POINT_st S2 = S, E2 = E;
      COM_centred_start(&S, &E, Engine().decode_image_info.width, Engine().decode_image_info.height, &S2, &E2);
      if (S2.x != S.x || S2.y != S.y) found = COM_search_finder(enables, &S2, &E2, &kind);
    }
  }
  switch (found) {
    case kFinderAztec:
      Engine().decodePhase = 1;
      return kResultNone;
    case kResultMaxiCode:
      Engine().decodePhase = 1;
      if (!maxi) return kResultNone;
      result = dec_maxi2(kind);
      break;
    case kResultChina:
      Engine().decodePhase = 1;
      if (!hanxin || chinaLeft == 0) return kResultNone;
      result = decode_china(kind);
      if (result >= kResultFailedBit) --chinaLeft;
      break;
    default:
      return kResultNone;
  }
  return static_cast<unsigned char>(result >= kResultFailedBit ? kResultNone : result);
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
  Engine().new_decode_laplacian = info.laplacian;
  Engine().current_region_id = info.region_id;
  COM_keep_lines(true);
  // The try's own line is the search's first line on the segment as handed over.
  const POINT_st p{info.x0, info.y0}, q{info.x1, info.y1};
  COM_keep_sampled_line(&p, &q, Engine().new_decode_laplacian == 1 ? 2 : 1, &info.enables);
  const unsigned char r = decmulti_all(&info.enables, g->handled, &Engine().MULTI_PicLineInfo);
  COM_keep_lines(false);
  return (r & kResultFailedBit) != 0 ? 1 : 0;
}

int TryDecodeOnLineForFix2DEx(tagGrayImage_t* g, int x1, int y1, int x2, int y2) {
  Engine().decodePhase = 0;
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
