// What the legacy engine's shared steps keep (line sampling, run-lengths, fields, settings, the
// image descriptor): the part of the engine state below MaxiCode and Han Xin Code.
// The engine binds one whole state (legacy/engine.h) for each decoder handle; EngineCore() is this part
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

namespace legacy {

struct CoreState {
  CoreState() = default;
  // Some members point into the object itself.
  CoreState(const CoreState&) = delete;
  CoreState& operator=(const CoreState&) = delete;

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

  // label_table: the labels of the frame, which MaxiCode and Han Xin Code register and the driver reads
  MULTIPLE_LABEL_st multiple_label[kMultipleLabels];
  int multiple_label_count = 0;
  unsigned char ans_DATA16[kMultipleLabels][kLabelDataBytes];
  unsigned char ans_DATA16_1d[kMultipleLabels][kComponentBytes];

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

extern CoreState* g_coreState;
inline CoreState& EngineCore() { return *g_coreState; }

}  // namespace legacy
