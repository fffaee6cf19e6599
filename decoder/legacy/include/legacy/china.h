// Han Xin Code (ChineseSensible) on the legacy engine: text stage, error correction tables,
// function information and codeword reading.
#pragma once

#include <cstdint>

#include "legacy/engine_state.h"
#include "legacy/geometry.h"

namespace legacy {

// --- Text stage -------------------------------------------------------------------------------

constexpr int kChinaByteSequence = 4000;
constexpr int kAnsData = 8000;

extern unsigned char CHINA_byte_sequence[kChinaByteSequence];
extern int CHINA_total_byte_count;
extern int CHINA_byte_index;
extern int CHINA_bit_index;
extern int CHINA_byte_data;
// The text of the last symbol.
extern unsigned char ans_DATA[kAnsData];
extern unsigned char* CHINA_final_data;
extern int CHINA_final_data_count;
extern int CHINA_ECI_flag;
extern int CHINA_Text_submode;
extern int CHINA_decoded_area_x[4];
extern int CHINA_decoded_area_y[4];
extern char CHINA_aim_id[4];
extern MULTIPLE_LABEL_st CHINA_multiple_label;
extern STRUCT_APPEND_st CHINA_struct_append;
// Han Xin finders recorded by the current search.
extern int CHINA_finder_count;

// Decodes CHINA_byte_sequence into ans_DATA. 0, or -1 when the symbol must fail: its text would
// not fit ans_DATA, or it names an ECI of 1,000,000 or more.
int develop_text_CHINA();
int develop_region_text_CHINA(int region);
int register_CHINA_area(int type, int sub_type);

// Module coordinates 0..count from three modules (index, coordinate); mode 1 a least-squares line,
// mode 0 the exact perspective map. 0, or -1 when the fit is degenerate.
int QR_calc_scale(int* coord, int* index, int count, int mode);
// The two nearest usable lattice lines around (col, row) in the direction (0 along a row).
int QR_get_2nn_index(int type, int direction, int* out, int col, int row, int count);

// --- Run-length coding of a segment and the finder sequence test ---------------------------------

struct CHINA_RUNLENGTH_st {
  POINT_st start;
  POINT_st end;
  int line_mode;       // 2 the Laplacian profile, else grey
  int quarter_module;  // 1/32 pixel
  int feature_size;    // pixels
  int min_contrast;
  int sampled_count;
  int* runs;           // light run first (0 when the line starts dark), 1/32 pixel
  int capacity;
  int run_count;
  int upper_level;
  int lower_level;
  int contrast;
};

constexpr int kChinaRunlengthInt = 2560;
extern int CHINA_runlength_int[kChinaRunlengthInt];
extern CHINA_RUNLENGTH_st CHINA_runlength_info_2ND;
extern int CHINA_line_mode;
// 1 strict 1:1:1:1:3, 0 also 1:1:1:2:2.
extern int CHINA_verify_strict;

void reset_CHINA_runlength_param();
int china_make_runlength(CHINA_RUNLENGTH_st* line);
// The finder's 1:1:1:1:3 runs ending in the dark run at the mark: 0 with out[0] the sequence's
// start, out[1] the middle of its wide run, out[2] its end and the five runs; else -1.
int verify_china_finder_sequence(POINT_st* start, POINT_st* end, POINT_st* mark, CHINA_RUNLENGTH_st* line,
                                 POINT_st out[3], int runs[5]);

// --- Lattice status (13 x 13, row-major) --------------------------------------------------------

constexpr int kChinaLattice = 13;
// Largest coordinate (1/32 pixel, 4,096 pixels) of a point laid out along a line.
constexpr long long kChinaMaxPoint = 1 << 17;
extern int CHINA_lattice_status[kChinaLattice * kChinaLattice];
int CHINA_get_lattice_status(int column, int row);
// Final lattice points in the module-map frame, [row line][column line], 1/32 pixel.
extern POINT_st CHINA_lattice_points[kChinaLattice][kChinaLattice];

// --- Tables and Reed-Solomon --------------------------------------------------------------------

extern int gfpwr_CHINA[256];
extern int gflog_CHINA[256];
extern int gfpwr_CHINA16[16];
extern int gflog_CHINA16[16];
extern const std::uint16_t kChinaTotalCodewords[84];
extern const unsigned char CHINA_rs_block_count[84][4][3];
extern const unsigned char CHINA_rs_block_n[84][4][3];
extern const unsigned char CHINA_rs_block_2t[84][4][3];

void InitTables_CHINA();
// Seven 4-bit symbols (3 data, 4 check) in word[0..6]; word[7] is left alone.
int CorrectErrs_CHINA(unsigned short* word);

// --- Function information -----------------------------------------------------------------------

struct CHINA_FUNCTION_INFO_st {
  int version;
  int ecc_level;
  int mask;
  int filler;
  int param_K;
  int param_R;
  int param_M;
  int size;
  int line_count;
};

extern CHINA_FUNCTION_INFO_st CHINA_function_info;

// One measured finder. Edge corner 0 is the pattern's outer corner; 0 -> 1 and 0 -> 3 its outer
// edges, the corners clockwise on screen for an upright symbol.
struct CHINA_FINDER_INFO_st {
  int upper_level;
  int lower_level;
  int contrast;
  int area_x[4];
  int area_y[4];
  int search_role;
  int found;
  int runs_first[5];
  int runs_second[5];
  POINT_st outline_centre;
  POINT_st edge_centre;   // 1/32 pixel
  POINT_st outline[4];    // pixels
  POINT_st edge[4];       // 1/32 pixel
  POINT_st inner_corner;
  Line_st edge_lines[4];
};

constexpr int kChinaFinders = 8;
extern CHINA_FINDER_INFO_st CHINA_finder[kChinaFinders];
// Frees the eight finder records and sets CHINA_finder_count to 0.
void init_CHINA_finder();

// For each of two found finders the side (edge k from edge corner k to k + 1, numbered (-k) mod 4)
// pointing most nearly from a towards b; 0, or -1 when either is not found. Neighbours in the
// expected relation give side a 0 and side b 1.
int CHINA_facing_sides(int* side_a, int* side_b, const CHINA_FINDER_INFO_st* a, const CHINA_FINDER_INFO_st* b);
void swap_finder_CHINA(CHINA_FINDER_INFO_st* a, CHINA_FINDER_INFO_st* b);

// The function-information bits read next to each finder slot (1 dark) and whether it was read.
extern unsigned char CHINA_fi_bits[4][17];
extern int CHINA_fi_read[4];
// The two combination buffers: seven 4-bit symbols and the 6-bit filler.
extern unsigned short CHINA_fi_symbols[2][8];

// Reads the function information next to every found finder of slots 0-3 (count: the finders
// measured) and combines the readings: 0 with info and quality filled, or -1.
int get_CHINA_function_info(int* quality, CHINA_FUNCTION_INFO_st* info, CHINA_FINDER_INFO_st* finders, int count);

// Combines the slots' readings into the function information: pairs (0, 1), (0, 3), (2, 1),
// (2, 3) corrected; a single finder's uncorrected reading; else the reading whose size agrees
// with the size measured between the finders. 0 with info and quality filled, or -1.
int combine_CHINA_function_info(int* quality, CHINA_FUNCTION_INFO_st* info, const CHINA_FINDER_INFO_st* finders,
                                int count);

int get_param_M(int* out, int version);
int get_param_R(int* out, int version);
int get_size_CHINA(int* out, int version);
int get_param_K(int* out, int version);
int set_CHINA_function_info(CHINA_FUNCTION_INFO_st* info, const unsigned short* symbols);

// --- Codeword reading ---------------------------------------------------------------------------

constexpr int kChinaMaxSize = 189;
constexpr int kChinaMapStride = 189;
// 0 light, 1 dark, 2 function module; finder slot 3's outer corner at (0, 0).
extern unsigned short CHINA_module_map[kChinaMapStride * kChinaMaxSize];

// Samples every module through the lattice of CHINA_lattice_points into CHINA_module_map (0 light,
// 1 dark): module centres along each lattice line fitted per pair of intervals (mode as
// QR_calc_scale), one intersection per module, sharpened samples against one threshold per
// lattice cell. Also sets the decoded area's corners. Symbols with alignment lines only; -1 on a
// degenerate fit or parallel lines.
int sample_CHINA_modules(const CHINA_FUNCTION_INFO_st* info, int mode);

// Marks the function modules of the symbol with 2. -1 for a record out of range.
int mark_CHINA_function_modules(const CHINA_FUNCTION_INFO_st* info);
// Bit of the data mask at reading row i and column j (both from 1).
int CHINA_mask_bit(int mask, int i, int j);
// Position in CHINA_byte_sequence of codeword n of a symbol of total codewords.
int CHINA_deinterleave_position(int n, int total);
// Reads, de-interleaves and corrects the codewords of CHINA_module_map: 0 with the data bytes in
// CHINA_byte_sequence and their count in CHINA_total_byte_count; -1 (area registered as located)
// when a block cannot be corrected.
int read_CHINA_codewords(const CHINA_FUNCTION_INFO_st* info);

}  // namespace legacy
