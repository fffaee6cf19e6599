// What MaxiCode's steps keep: its part of the legacy engine state.
// The engine binds one whole state (legacy/engine.h) for each decoder handle; MaxiEngine() is this part
// of the state bound now.
#pragma once

#include <cstdint>

#include "legacy_core/common_helpers.h"
#include "legacy_core/decode_driver.h"
#include "legacy_core/engine_state.h"
#include "legacy_core/field_rs.h"
#include "legacy_core/geometry.h"
#include "legacy_core/line_filters.h"
#include "legacy_core/line_sampler.h"
#include "legacy_core/runlength.h"
#include "legacy_core/settings_getters.h"
#include "maxicode/maxicode.h"
#include "maxicode/maxicode_finder.h"
#include "maxicode/maxicode_grid.h"

namespace legacy {

// Members without an initializer, such as MX_bits or BlockP, are zero only if the object is
// value-initialized, as by new MaxiCodeState(); a plain new leaves them indeterminate.
struct MaxiCodeState {
  MaxiCodeState() = default;
  // Some members point into the object itself.
  MaxiCodeState(const MaxiCodeState&) = delete;
  // With copying deleted the compiler supplies no move either, so a state stays at the address
  // where it was built.
  MaxiCodeState& operator=(const MaxiCodeState&) = delete;

  // maxicode_finder
  MxFinderRecord MX_finder;
  unsigned char MX_runlength_kind = 0;
  int MX_start_SIRO_lenbar = 0;
  int MX_Bg32lenbayA[kRunCapacity];
  int MX_Bg32lenbayB[kRunCapacity];
  int MX_Bg32lenbarA[kRunCapacity];
  int MX_Bg32lenbayA_count = 0;
  // Type and member are declared together; the buffers are part of the state itself, so no
  // separate allocation or release is needed.
  struct MaxicodeFinderWork {
    // MaxiCode's run-length request records and buffers (its one run buffer serves both channels).
    MAKETH_INFO MX_MakethInfo;
    PICLINE_INFO MX_PicLineInfo;
    FILTER_INFO MX_FilterA, MX_FilterB;
    RUNLEN_OUT MX_RunlenA, MX_RunlenB;
    RUNLEN_INFO MX_RunInfoA, MX_RunInfoB;
    unsigned short MX_thresh[kLineSamples];
    unsigned short sam_g0ww_topb_B[2 * kLineSamples + 4];
    unsigned short g_picline_gray[kGrayLine];
    unsigned short g_filteredA[kGrayLine], g_filteredB[kGrayLine];
    unsigned short MX_lenbarB[kRunCapacity];
    unsigned short MX_runlength_buffer[kRunCapacity];
  } maxicodeFinder;

  // maxicode_grid
  int THRESHOLD2 = 512, THRESHOLD3 = 512, TH_SELECT = 0, METHOD1 = 1, ADJPB = 0, HALFPB = 0, AVE_SPAN = 32;
  int Mx_Xc = 0, Mx_Yc = 0, Mx_Cxy = 0;
  int Mx_Th[18];
  XY_t tCenter;
  int RingEdge[360][7];
  // These three arrays and RingEdge share a first extent of 360, so an index valid in one is valid
  // in all four.
  int MX_ring_raw[360];
  int MX_ring_radius[360];
  int MX_ring_skew[360];
  XY_t tMod[16][37];
  XY_t tModL[16][37];
  XY_t tModR[16][37];
  XY_t Cir28[8];
  XY_t Cir38[8];
  std::int16_t BlockP[256];

  // maxicode_orientation
  HexagonRecord Hexagon2[kHexagons];
  int NumH2 = 0;
  int Lcur = 0;
  int Lmax = 0;
  XY_t tGroup[6];
  struct MaxicodeOrientationWork {
    struct OrienRecord {
      int x[3], y[3];
      unsigned char cls[3];
      unsigned char code;
    };
    static constexpr int kEntries = 12;  // per group, the closing entry included
    struct SearchRun {
      int start, middle, end;
    };
    // n has no initializer, so it must be set before entries are added or read, and it may not
    // pass 16.
    struct SearchList {
      SearchRun e[16];
      int n;
    };
    struct Candidate {
      int dir[3];  // groups g + 1, g, g - 1
      int support;
    };
    // Holds at most kEntries candidates; as in SearchList, n must be set before use.
    struct CandidateList {
      Candidate e[kEntries];
      int n;
    };
    OrienRecord Orien1[360];
    int g_marks[360];
    HexagonRecord g_candidate;
    SearchList g_runs[8];
    CandidateList g_candidates[6];
    HexagonRecord g_result;
  } maxicodeOrientation;

  // maxicode_text
  int imaxbits_x[1000];
  int imaxbits_y[1000];
  // One flat array of 33 * 30 = 990 modules, so the 1000-entry imaxbits tables have room for each.
  // These members share their names with the externs in maxicode.h; outside the struct, a bare
  // name means the extern, not the bound state's member.
  unsigned short MX_bits[kMxRows * kMxCols];
  MxPoint Modl[37][37];
  int MX_corner_x[4];
  int MX_corner_y[4];
  unsigned char MX_codewords[144];
  unsigned char MX_datastream[96];
  int MX_datastream_len = 0;
  int MX_in_pos = 0;
  unsigned char MX_text[kMxTextSize];
  unsigned char MX_carrier_text[kMxTextSize];
  int MX_out_cnt = 0;
  int MX_codeset = 1;
  int MX_mode = 0;
  std::uint8_t MX_eci_seen = 0;
  char MX_aim_id[4];
  int StructNo_MX = 1;
  int StructBo_MX = 0;
  int StructParity_MX = 0;
  int cur_StructFlag_MX = 0;
  unsigned char MX_postal[20];
  int MX_postal_len = 0;
  unsigned char MX_country[20];
  unsigned char MX_service_class[20];
  // A plain pointer: destroying the state does not free what it points to.
  const unsigned char* MAX_ans = nullptr;
  int MAX_ans_cnt = 0;
  MULTIPLE_LABEL_st MX_label;
  STRUCT_APPEND_st MX_struct_append;
};

// There is one pointer for the process, not one per thread, so binding another state changes what
// all callers of MaxiEngine() see.
extern MaxiCodeState* g_maxiState;
// A state must be bound first, as the pointer is dereferenced without a null check. A reference
// kept across a rebinding still refers to the earlier state.
inline MaxiCodeState& MaxiEngine() { return *g_maxiState; }

}  // namespace legacy
