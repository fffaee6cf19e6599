// MaxiCode: module values (MX_bits) to codewords, error correction, data decoding and the
// structured carrier message, whose working state is in the engine state.
#pragma once

#include <cstdint>

#include "legacy/engine_state.h"

namespace legacy {

constexpr int kMxRows = 33;
constexpr int kMxCols = 30;
constexpr int kMxTextSize = 1000;

extern const std::int16_t maxbits[kMxRows][kMxCols];
extern const unsigned char Mode0ToModex[124];
extern const unsigned char Mode0Module817[48];
extern const unsigned char Mode0CodeSetA[64];

struct MxPoint {
  int x;
  int y;
};


// Decodes the symbol whose bullseye the finder check just confirmed: 23, 24 or 129.
int dec_maxi2(int unused);
int GetMaxiMode();
void reset_max00();
void reset_max01();
void reset_max02();
void clear_Bo_MX();
int MX_determine_AIM_ID(int mode, int eci);

// One grid attempt's reading of MX_bits: codewords, correction, data, text (MAX_ans).
// 23 or 24 a text was chosen; 129 the text's length is refused (no further attempt); -1 the
// attempt ended.
int MX_read_attempt();
// Hands the result to the result table (corners from Modl on success, else the finder's) and
// answers the result code.
int MX_register(int result);

int MX_read_codewords();
int MX_correct_secondary();
int MX_mode0_translate();
int decode_codesetA_MX(int end, int count);
int decode_codesetB_MX(int end, int count);
int decode_codesetC_MX(int end, int count);
int decode_codesetD_MX(int end, int count);
int decode_codesetE_MX(int end, int count);
int decode_ECI_MX();
int decode_numeric_shift_MX();
int MX_decode_datastream();
int parse_primary_message_MX();
int make_carrier_message_MX();

}  // namespace legacy
