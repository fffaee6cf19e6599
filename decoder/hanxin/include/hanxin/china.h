// Han Xin Code (ChineseSensible) on the legacy engine: finder search and placement, function
// information, alignment lattice, module sampling, codeword reading, error correction and text.
#pragma once

#include <cstdint>

#include "legacy_core/engine_state.h"
#include "legacy_core/geometry.h"
#include "core/reed_solomon.h"

namespace legacy {

// --- Text stage -------------------------------------------------------------------------------

constexpr int kChinaByteSequence = 4000;
constexpr int kAnsData = 8000;

// The text of the last symbol.
// Han Xin finders recorded by the current search.

// Decodes CHINA_byte_sequence into ans_DATA. 0, or -1 when the symbol must fail: its text would
// not fit ans_DATA, or it names an ECI of 1,000,000 or more.
int develop_text_CHINA();
int develop_region_text_CHINA(int region);
int register_CHINA_area(int type, int sub_type);
// The symbology's share of the engine's start-up and per-image resets.
void reset_china00();
void reset_china01();
void reset_china02();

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
// 1 strict 1:1:1:1:3, 0 also 1:1:1:2:2.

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
int CHINA_get_lattice_status(int column, int row);
// Final lattice points in the module-map frame, [row line][column line], 1/32 pixel.

// --- Tables and Reed-Solomon --------------------------------------------------------------------

extern const std::uint16_t kChinaTotalCodewords[84];
extern const unsigned char CHINA_rs_block_count[84][4][3];
extern const unsigned char CHINA_rs_block_n[84][4][3];
extern const unsigned char CHINA_rs_block_2t[84][4][3];

// Han Xin's fields, the decoder core's: GF(256) over x^8 + x^6 + x^5 + x + 1 for the data blocks,
// built on the first call, and GF(16) over x^4 + x + 1 for the function information.
const DEC2DZarn::PowerOfTwoField<256>& InitTables_CHINA();
extern const DEC2DZarn::PowerOfTwoField<16> kChinaField16;
extern const int (&gfpwr_CHINA)[256];
extern const int (&gflog_CHINA)[256];
extern const int (&gfpwr_CHINA16)[16];
extern const int (&gflog_CHINA16)[16];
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
// Frees the eight finder records and sets CHINA_finder_count to 0.
void init_CHINA_finder();

// For each of two found finders the side (edge k from edge corner k to k + 1, numbered (-k) mod 4)
// pointing most nearly from a towards b; 0, or -1 when either is not found. Neighbours in the
// expected relation give side a 0 and side b 1.
int CHINA_facing_sides(int* side_a, int* side_b, const CHINA_FINDER_INFO_st* a, const CHINA_FINDER_INFO_st* b);
void swap_finder_CHINA(CHINA_FINDER_INFO_st* a, CHINA_FINDER_INFO_st* b);

// The function-information bits read next to each finder slot (1 dark) and whether it was read.
// The two combination buffers: seven 4-bit symbols and the 6-bit filler.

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

// --- Finder search and placement ----------------------------------------------------------------

constexpr int kChinaSearchedAreas = 40;
constexpr int kChinaFoundAreas = 20;
// The finder a new measurement is related to, and the facing relations it may have to it.
// Quadrilaterals (four x, then four y): candidates already examined, and finders already used.
// Neighbours found on a band moved along the symbol's edge, counted for tests.

void init_CHINA_searched_area();
void init_CHINA_found_finder_count();
void CHINA_add_searched_area(const int quad[8]);
int CHINA_in_known_area(int x, int y);
int CHINA_check_corner_angles(const POINT_st corners[4]);
// A finder on the driver's segment: 0 when one was measured and recorded, else -1.
int search_finder_CHINA(const POINT_st* start, const POINT_st* end, int laplacian);
// The 1:1:1:1:3 ratio looked for in either direction on a run list (light run first).
int CHINA_scan_finder_runs(const POINT_st* start, const POINT_st* end, int line_mode, const int* runs, int run_count,
                           int role);
// A candidate confirmed on lines through its core and measured into `slot`: 0, or -1.
int CHINA_measure_finder(const POINT_st* window_start, const POINT_st window_end_and_centre[2], const int* five_runs,
                         int wide_last, int line_mode, int role, CHINA_FINDER_INFO_st* slot);
int CHINA_refine_side(const POINT_st* corner_a, const POINT_st* corner_b, const POINT_st* across, POINT_st* out_end,
                      CHINA_FINDER_INFO_st* slot, int side);
int CHINA_search_neighbour_finder(CHINA_FINDER_INFO_st* from, CHINA_RUNLENGTH_st* line, int* relation,
                                  const int allowed[2], int role, int side);
void CHINA_register_found_finders(const int counts[2]);
int search_remaining_finders_CHINA(CHINA_FINDER_INFO_st* base, CHINA_RUNLENGTH_st* line);
// Puts the finders in role order around the symbol: 0, or -1 when they cannot be arranged.
int adjust_finder_circulation_CHINA();

// --- Lattice and the decoder ---------------------------------------------------------------------

// Edge tables per lattice direction (0 from the anchor finder towards its first neighbour, 1
// towards its second), two copies each: half-module h (0 .. 2 x (size + 1)) -> distance in 1/32
// pixel from the anchor's edge. 2 x (189 + 1) + 1 entries for the largest symbol.
constexpr int kChinaEdgeTable = 2 * (189 + 1) + 1;
// The first copies turned to the module map (0 along a row, 1 along a column): half-module ->
// distance from the map's first lattice line. Symbols without alignment lines sample through them.
// Highest half-module written into the edge tables by the last call, and its anchor slot.
// Lattice points located on their alignment bars by the last call, counted for tests.
// Reads the symbol described by info with the finders of slots 0-3: 0 with the corrected data in
// CHINA_byte_sequence, or -1. Mode 1 fits the edge scales as straight lines, 0 as perspective maps.
int get_CHINA_alignment_pattern(int mode, CHINA_FUNCTION_INFO_st* info, CHINA_FINDER_INFO_st* finders);
// The Han Xin decoder after a recorded finder: 53 with the label registered, else 0x81.
unsigned char decode_china(int kind);

// --- Codeword reading ---------------------------------------------------------------------------

constexpr int kChinaMaxSize = 189;
constexpr int kChinaMapStride = 189;
// 0 light, 1 dark, 2 function module; finder slot 3's outer corner at (0, 0).

// Samples every module through the lattice of CHINA_lattice_points into CHINA_module_map (0 light,
// 1 dark): module centres along each lattice line fitted per pair of intervals (mode as
// QR_calc_scale), or for symbols without alignment lines read from CHINA_module_scale; one
// intersection per module, sharpened samples against one threshold per lattice cell. Also sets
// the decoded area's corners. -1 on a degenerate fit or parallel lines.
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
