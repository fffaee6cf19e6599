// What Han Xin Code's steps keep: its part of the legacy engine state.
// The engine binds one whole state (legacy/engine.h) for each decoder handle; ChinaEngine() is this part
// of the state bound now.
#pragma once

#include <cstdint>

#include "hanxin/china.h"
#include "legacy_core/common_helpers.h"
#include "legacy_core/decode_driver.h"
#include "legacy_core/engine_state.h"
#include "legacy_core/field_rs.h"
#include "legacy_core/geometry.h"
#include "legacy_core/line_filters.h"
#include "legacy_core/line_sampler.h"
#include "legacy_core/runlength.h"
#include "legacy_core/settings_getters.h"

namespace legacy {

struct ChinaState {
  ChinaState() = default;
  // Some members point into the object itself.
  ChinaState(const ChinaState&) = delete;
  ChinaState& operator=(const ChinaState&) = delete;

  // china_codewords
  unsigned short CHINA_module_map[kChinaMapStride * kChinaMaxSize];
  struct ChinaCodewordsWork {
    unsigned short g_block[256];
    unsigned short g_erasures[256];
  } chinaCodewords;

  // china_finder
  CHINA_RUNLENGTH_st CHINA_runlength_info_VERIFY;
  CHINA_RUNLENGTH_st CHINA_runlength_info_REMAINING;
  const CHINA_FINDER_INFO_st* CHINA_finder_in_use = CHINA_finder;
  int CHINA_allowed_relation[2] = {1, 1};
  int CHINA_searched_area[kChinaSearchedAreas][8];
  int CHINA_searched_area_count = 0;
  int CHINA_found_area[kChinaFoundAreas][8];
  int CHINA_found_area_count = 0;
  struct ChinaFinderWork {
    static constexpr int kVerifyRuns = 1280;
    // Core boundary points (1/32 pixel) and squared distances from the core centre.
    static constexpr int kContour = 36;
    // Edge points of one side, relative to the outline centre, 1/32 pixel.
    static constexpr int kSidePoints = 50;
    struct SweepHit {
      POINT_st outer, middle, end;
      int angle;
    };
    int g_verifyRuns[kVerifyRuns];
    unsigned short g_driverRuns[kRunCapacity + 4];
    POINT_st g_contour[kContour];
    int g_contourDist[kContour / 2];
    SweepHit g_hits[40];
    int g_sideX[kSidePoints], g_sideY[kSidePoints];
    int g_sideRetry = 0;
    int g_sideFallbackContrast = 0;
  } chinaFinder;

  // china_finder_relation
  struct ChinaFinderRelationWork {
    CHINA_FINDER_INFO_st g_swap;
  } chinaFinderRelation;

  // china_function_info
  unsigned char CHINA_fi_bits[4][17];
  int CHINA_fi_read[4];
  unsigned short CHINA_fi_symbols[2][8];
  struct ChinaFunctionInfoWork {
    static constexpr int kGrid = 13;
    unsigned short g_grey[kGrid * kGrid];
    unsigned short g_sharp[kGrid * kGrid];
    unsigned char g_dark[kGrid * kGrid];
    POINT_st g_grid[kGrid * kGrid];
    POINT_st g_setA[kGrid][2];
    POINT_st g_setB[kGrid][2];
  } chinaFunctionInfo;

  // china_lattice
  int CHINA_edge_table[2][2][kChinaEdgeTable];
  int CHINA_module_scale[2][kChinaEdgeTable];
  int CHINA_edge_table_reach = 0;
  int CHINA_lattice_located = 0;
  int CHINA_lattice_anchor = -1;
  struct ChinaLatticeWork {
    static constexpr int kProbes = 13;
    static constexpr int kProbeRuns = 40;
    // Anchor frame: direction 0 from the anchor towards its first neighbour (along a lattice row),
    // direction 1 towards its second neighbour (down a lattice column). Prediction line l of
    // direction 0 is lattice row l (line 0 the anchor's edge), its points one per column line.
    struct Anchor {
      int slot;
      int neighbour[2];
      int opposite;
      bool reversed[2];  // direction 0 runs against the map's columns, direction 1 against its rows
      int last;
      int size;
      int lineCount;
      int p[kChinaLattice];  // module position of each lattice line in the map frame
      int tolerance;
      POINT_st corner;  // the anchor's outer corner
    };
    // Set for the line being tracked when its prediction was refitted from located points.
    int g_precision = 0;
    int g_probeRuns[kProbes][kProbeRuns];
    int g_probeCount[kProbes];
    POINT_st g_probeStart[kProbes], g_probeEnd[kProbes];
    CHINA_RUNLENGTH_st g_probe;
    // Map frame: predicted points, the completion's next points and status grid.
    POINT_st g_predicted[kChinaLattice][kChinaLattice];
    POINT_st g_next[kChinaLattice][kChinaLattice];
    int g_nextStatus[kChinaLattice * kChinaLattice];
    // Where a crossing was last tried without success (map frame): not tried again until it moves.
    POINT_st g_triedAt[kChinaLattice * kChinaLattice];
    unsigned char g_tried[kChinaLattice * kChinaLattice];
    Anchor g_a;
    POINT_st g_pred[2][kChinaLattice][kChinaLattice];
    int g_predStatus[2][kChinaLattice];
    POINT_st g_line[kChinaLattice];
    POINT_st g_before[kChinaLattice];
    int g_fit[kChinaEdgeTable];
  } chinaLattice;

  // china_neighbours
  int CHINA_edge_follow_count = 0;
  struct ChinaNeighboursWork {
    static constexpr int kBandLines = 10;
    static constexpr int kBandRuns = 1280;
    int g_bandRuns[kBandLines][kBandRuns];
    int g_bandCount[kBandLines];
  } chinaNeighbours;

  // china_runlength
  int CHINA_runlength_int[kChinaRunlengthInt];
  CHINA_RUNLENGTH_st CHINA_runlength_info_2ND;
  int CHINA_line_mode = 1;
  int CHINA_verify_strict = 1;
  struct ChinaRunlengthWork {
    MAKETH_INFO CHINA_MakethInfo;
    PICLINE_INFO CHINA_PicLineInfo;
    FILTER_INFO CHINA_FilterA;
    FILTER_INFO CHINA_FilterB;
    RUNLEN_OUT CHINA_RunlenA;
    RUNLEN_OUT CHINA_RunlenB;
    RUNLEN_INFO CHINA_RunlenInfoA;
    RUNLEN_INFO CHINA_RunlenInfoB;
    unsigned short g_trace[kLineSamples];
    unsigned short g_samples[2 * kLineSamples + 4];
    unsigned short g_gray[kGrayLine];
    unsigned short g_filterWorkA[kGrayLine];
    unsigned short g_filterWorkB[kGrayLine];
    unsigned short g_runsA[kRunCapacity];
    unsigned short g_runsB[kRunCapacity];
    unsigned short g_unified[kRunCapacity];
  } chinaRunlength;

  // china_sampling
  POINT_st CHINA_lattice_points[kChinaLattice][kChinaLattice];
  struct ChinaSamplingWork {
    // Module centres along each lattice line: row lines give the column positions, column lines
    // the row positions (1/32 pixel).
    POINT_st g_rowLinePoints[kChinaLattice][kChinaMaxSize];
    POINT_st g_colLinePoints[kChinaLattice][kChinaMaxSize];
    unsigned short g_samples[kChinaMapStride * kChinaMaxSize];
    unsigned short g_sharp[kChinaMapStride * kChinaMaxSize];
    int g_scale[512];
  } chinaSampling;

  // china_scale
  int CHINA_lattice_status[kChinaLattice * kChinaLattice];

  // china_tables
  CHINA_FUNCTION_INFO_st CHINA_function_info;
  // The last decode_china found function information whose check held: its finders belong to a
  // symbol (one printed damaged fails later), which other print rarely offers.
  bool CHINA_function_info_held = false;

  // china_text
  unsigned char CHINA_byte_sequence[kChinaByteSequence];
  int CHINA_total_byte_count = 0;
  int CHINA_byte_index = 0;
  int CHINA_bit_index = 0;
  int CHINA_byte_data = 0;
  unsigned char ans_DATA[kAnsData];
  unsigned char* CHINA_final_data = ans_DATA;
  int CHINA_final_data_count = 0;
  int CHINA_ECI_flag = 0;
  int CHINA_Text_submode = 0;
  int CHINA_decoded_area_x[4];
  int CHINA_decoded_area_y[4];
  char CHINA_aim_id[4];
  MULTIPLE_LABEL_st CHINA_multiple_label;
  STRUCT_APPEND_st CHINA_struct_append;
  int CHINA_finder_count = 0;
  CHINA_FINDER_INFO_st CHINA_finder[kChinaFinders];
  struct ChinaTextWork {
    // Set when the text cannot be delivered as read: the output is full or an ECI is out of range.
    bool g_textFailed = false;
  } chinaText;
};

extern ChinaState* g_chinaState;
inline ChinaState& ChinaEngine() { return *g_chinaState; }

}  // namespace legacy
