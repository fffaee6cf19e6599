// MaxiCode: module values (MX_bits) to codewords, error correction, data decoding and the
// structured carrier message, with the decoder's process-wide working state.
#pragma once

#include <cstdint>

#include "legacy_core/engine_state.h"

namespace legacy {

constexpr int kMxRows = 33;
constexpr int kMxCols = 30;
constexpr int kMxTextSize = 1000;

extern const std::int16_t maxbits[kMxRows][kMxCols];
extern int imaxbits_x[1000];
extern int imaxbits_y[1000];
extern const unsigned char Mode0ToModex[124];
extern const unsigned char Mode0Module817[48];
extern const unsigned char Mode0CodeSetA[64];

struct MxPoint {
  int x;
  int y;
};

extern unsigned short MX_bits[kMxRows * kMxCols];  // '1' dark, '0' light
extern MxPoint Modl[37][37];                       // module centres, 16.16
extern int MX_corner_x[4];
extern int MX_corner_y[4];
extern unsigned char MX_codewords[144];
extern unsigned char MX_datastream[96];
extern int MX_datastream_len;
extern int MX_in_pos;
extern unsigned char MX_text[kMxTextSize];
extern unsigned char MX_carrier_text[kMxTextSize];
extern int MX_out_cnt;
extern int MX_codeset;
extern int MX_mode;
extern std::uint8_t MX_eci_seen;
extern char MX_aim_id[4];
extern int StructNo_MX;
extern int StructBo_MX;
extern int StructParity_MX;
extern int cur_StructFlag_MX;
extern unsigned char MX_postal[20];
extern int MX_postal_len;
extern unsigned char MX_country[20];
extern unsigned char MX_service_class[20];
extern const unsigned char* MAX_ans;
extern int MAX_ans_cnt;
extern MULTIPLE_LABEL_st MX_label;
extern STRUCT_APPEND_st MX_struct_append;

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
