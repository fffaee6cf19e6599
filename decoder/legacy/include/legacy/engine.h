// The legacy engine's state: everything its functions keep during a line try and from one call to
// the next, one object per decoder handle. It is made of the shared steps' part (legacy_core), MaxiCode's
// and Han Xin Code's parts and the driver's own; each part's functions reach their part of the state
// bound now, the driver the whole (Engine()). The adapter binds its handle's state on every call, so
// two handles never share any of it. The names are the engine's own; each file's private work tables
// are grouped under that file's name.
#pragma once

#include "hanxin/china_state.h"
#include "legacy/common_finder.h"
#include "legacy/line_try.h"
#include "legacy_core/engine_core.h"
#include "maxicode/maxicode_state.h"

namespace legacy {

struct EngineState : CoreState, MaxiCodeState, ChinaState {
  EngineState() = default;
  EngineState(const EngineState&) = delete;
  EngineState& operator=(const EngineState&) = delete;

  // common_finder
  int COM_line_runs[3][kRunCapacity];
  COM_PLURAL_LINES_st COM_scan;
  COM_PLURAL_LINES_st COM_scan_saved;
  int COM_edges_square = 0;
  // The finder checks across the scan lines an image may spend in vain. Frames with a Han Xin or
  // MaxiCode symbol spend a few hundred at most; a field of finder-like tiles offers a check at
  // every tile of every line tried.
  static constexpr int kFruitlessFinderChecks = 1000;
  int COM_finder_checks_left = kFruitlessFinderChecks;
  // The Han Xin decodes after a finder an image may spend in vain: each searches round the finder
  // for the other three, which a field of finder-like rings or tiles offers everywhere. A decode
  // whose function information checks (a symbol's, damaged or not) does not count: a frame of
  // damaged symbols otherwise spent them before its good one.
  static constexpr int kFruitlessChinaDecodes = 4;
  int china_decodes_left = kFruitlessChinaDecodes;
  struct CommonFinderWork {
    // The run lists the search made in this line try: its three-line placements overlap (MaxiCode
    // lays them round the segment, on it and to its other side), and a line is sampled once.
    struct KeptLine {
      POINT_st start, end;
      int mode, noise, count, first;
    };
    static constexpr int kKeptLines = 8;
    static constexpr int kKeptRuns = 4096;
    // The enable bytes of the search's call: what the search reads its symbologies' switches from
    // (COM_maxi_enable, COM_aztec_enable and COM_hanxin_enable of common_finder.cpp).
    const DECODE_EXEC_STATUS_st* COM_enables = nullptr;
    int COM_line_mode = 0;
    int g_counts[3];
    POINT_st g_starts[3], g_ends[3];
    KeptLine g_kept[kKeptLines];
    int g_keptRuns[kKeptRuns];
    int g_keptCount = 0, g_keptUsed = 0;
    bool g_keeping = false;
    int g_keepRow[kRunCapacity];
  } commonFinder;

  // line_try
  struct LineTryWork {
    tagGrayImage_t sGrayImage;
  } lineTry;
};

// The state the engine works on now; BindEngine(nullptr) leaves none bound.
extern EngineState* g_engine;
inline EngineState& Engine() { return *g_engine; }
inline void BindEngine(EngineState* state) {
  g_engine = state;
  g_coreState = state;
  g_maxiState = state;
  g_chinaState = state;
}

}  // namespace legacy
