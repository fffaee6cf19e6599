// The legacy engine's state: everything its functions keep during a line try and from one call to
// the next, one object per decoder handle. The engine's functions reach the state bound to the
// engine (Engine()); the adapter binds its handle's state on every call, so two handles never
// share any of it. The names are the engine's own; each file's private work tables are grouped
// under that file's name.
#pragma once

#include <cstdint>

#include "legacy/china.h"
#include "legacy/common_finder.h"
#include "legacy/common_helpers.h"
#include "legacy/decode_driver.h"
#include "legacy/engine_state.h"
#include "legacy/field_rs.h"
#include "legacy/geometry.h"
#include "legacy/line_filters.h"
#include "legacy/line_sampler.h"
#include "legacy/line_try.h"
#include "legacy/maxicode.h"
#include "legacy/maxicode_finder.h"
#include "legacy/maxicode_grid.h"
#include "legacy/runlength.h"
#include "legacy/settings_getters.h"

namespace legacy {

struct EngineState {
  EngineState() = default;
  // Several members point into the object itself.
  EngineState(const EngineState&) = delete;
  EngineState& operator=(const EngineState&) = delete;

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

  // common_finder
  int COM_line_runs[3][kRunCapacity];
  COM_PLURAL_LINES_st COM_scan;
  COM_PLURAL_LINES_st COM_scan_saved;
  int COM_edges_square = 0;
  struct CommonFinderWork {
    // The run lists the search made in this line try: its three-line placements overlap (MaxiCode
    // lays them round the segment, on it and to its other side), and a line is sampled once.
    struct KeptLine {
      POINT_st start, end;
      int mode, noise, count, first;
    };
    static constexpr int kKeptLines = 8;
    static constexpr int kKeptRuns = 4096;
    // The enable bytes of the search's call: what the search reads its symbologies' switches from.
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

  // common_helpers
  struct CommonHelpersWork {
    unsigned char g_eciScratch[kEciScratch];
  } commonHelpers;

  // decode_driver
  PICLINE_INFO MULTI_PicLineInfo;
  RUNLEN_OUT MULTI_RunlenA;
  RUNLEN_OUT MULTI_RunlenB;
  FILTER_INFO MULTI_FilterA;
  FILTER_INFO MULTI_FilterB;
  MAKETH_INFO MULTI_MakethInfo;
  int new_decode_laplacian = 0;
  int current_region_id = 0;
  DecodeRegion decode_regions[4];
  struct DecodeDriverWork {
    unsigned short xSHx33[kLineSamples];
    unsigned short lineBUF_ww_pdf[2 * kLineSamples + 4];
    unsigned short g_picline_gray[kGrayLine];
    unsigned short g_filteredA[kGrayLine];
    unsigned short g_filteredB[kGrayLine];
  } decodeDriver;

  // engine_state
  DecodeImageInfo decode_image_info = {nullptr, 640, 0, 480, 1000, nullptr, 0, 640, 480};
  int decodePhase = 0;

  // field_rs
  unsigned short MX_RSdata[kMxRsDataSize];
  struct FieldRsWork {
    static constexpr int kPoly = 2 * kFieldRsMaxSymbols + 2;
    // The field of the current call and the algorithm's work polynomials.
    const int* g_log = nullptr;
    const int* g_pwr = nullptr;
    int g_q = 0;
    int g_syndromes[kFieldRsMaxSymbols];
    int g_rPrev[kPoly], g_rCur[kPoly], g_rNew[kPoly];
    int g_aPrev[kPoly], g_aCur[kPoly], g_aNew[kPoly];
    int g_quotient[kPoly], g_product[kPoly];
    int g_chien[kPoly];
    int g_positions[kFieldRsMaxSymbols];
    int g_values[kFieldRsMaxSymbols];
  } fieldRs;

  // geometry
  int sorted_cosine_table[181];
  int sorted_angle_table[181];

  // line_filters
  struct LineFiltersWork {
    unsigned short g_lineBUF_ww_smooth[kSmoothScratch];
  } lineFilters;

  // line_try
  struct LineTryWork {
    tagGrayImage_t sGrayImage;
  } lineTry;

  // maxicode_finder
  MxFinderRecord MX_finder;
  unsigned char MX_runlength_kind = 0;
  int MX_start_SIRO_lenbar = 0;
  int MX_Bg32lenbayA[kRunCapacity];
  int MX_Bg32lenbayB[kRunCapacity];
  int MX_Bg32lenbarA[kRunCapacity];
  int MX_Bg32lenbayA_count = 0;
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
    struct SearchList {
      SearchRun e[16];
      int n;
    };
    struct Candidate {
      int dir[3];  // groups g + 1, g, g - 1
      int support;
    };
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
  const unsigned char* MAX_ans = nullptr;
  int MAX_ans_cnt = 0;
  MULTIPLE_LABEL_st MX_label;
  STRUCT_APPEND_st MX_struct_append;

  // result_table
  MULTIPLE_LABEL_st multiple_label[kMultipleLabels];
  int multiple_label_count = 0;
  unsigned char ans_DATA16[kMultipleLabels][kLabelDataBytes];
  unsigned char ans_DATA16_1d[kMultipleLabels][kComponentBytes];

  // runlength
  struct RunlengthWork {
    unsigned short PCf_gray_data[kLineSamples];
    unsigned short PCf_aSHa[kLineSamples + 8];
    unsigned short PCf_aSHb[kLineSamples + 8];
    unsigned short PCf_fwd_hi[kLineSamples];
    unsigned short PCf_fwd_lo[kLineSamples];
    unsigned short PCf_back_hi[kLineSamples];
    unsigned short PCf_back_lo[kLineSamples];
    PICLINE_INFO g_extended;  // the line lengthened or shortened by one sample
  } runlength;

  // settings_getters
  struct SettingsGettersWork {
    const LegacySettingsSource* g_source = nullptr;
  } settingsGetters;

  // soft_runlength
  unsigned short Soft_Thresh_Trace[kLineSamples];
  unsigned short max_loc_min_loc[2 * kLineSamples + 4];
  unsigned short gry_run_thresh[kRunCapacity];
  unsigned short lap_run_thresh[kRunCapacity];
  unsigned short num_gry_runlen = 0;
  unsigned short num_lap_runlen = 0;
  unsigned short* gry_wwsmpl_work = softRunlength.g_gryRuns;
  unsigned short* lap_wwsmpl_work = softRunlength.g_lapRuns;
  struct SoftRunlengthWork {
    static constexpr int kBlockEnds = 64;
    unsigned short g_gryRuns[kRunCapacity];
    unsigned short g_lapRuns[kRunCapacity];
    unsigned char peak_statis[kSoftBlocks][65];
    unsigned char bottom_statis[kSoftBlocks][65];
    int block_thresh[kSoftBlocks];
    int g_blockEnds[kBlockEnds];
  } softRunlength;
};

// The state the engine works on now; BindEngine(nullptr) leaves none bound.
extern EngineState* g_engine;
inline EngineState& Engine() { return *g_engine; }
inline void BindEngine(EngineState* state) { g_engine = state; }

}  // namespace legacy
