// The decoder target's input: a small header that places, scales, turns and prints a module grid,
// and picks a few settings and the decode option, followed by the grid itself, one bit per module.
//
//   byte 0      module size in quarter pixels: 4 + b % 29 (1 to 8 pixels)
//   bytes 1-2   angle in degrees (little-endian, mod 360), clockwise
//   bytes 3-4   centre offset from the frame centre, signed, in 2-pixel steps (x, y)
//   byte 5      ink level b * 2; byte 6 paper level 300 + b * 2 (ink may come out lighter)
//   byte 7      bits 0-1 blur passes, bits 2-6 noise amplitude (over the label and its surround)
//   bytes 8-9   columns and rows of the grid (0 counts as 1)
//   byte 10     height of every grid row in modules: 1 + b % 64 (tall rows for bar codes)
//   byte 11     quiet zone in modules: b % 16; bits 4-6 one group of OCR readings on (0: none; each
//               reads every line the search finds), bit 7 MaxiCode read on (the legacy engine runs
//               on the frame's scan lines, many times slower: only frames that ask for either)
//   byte 12     settings: bits 0-1 redundancy, 2-3 light-on-dark (positive, negative, both,
//               positive), 4-5 bar-code decode mode, 6 moving-average filter, 7 code search mode
//               fixed mount instead of handheld
//   byte 13     decode option: bit 0 pass one (else the decoder takes its default), bits 1-2
//               search mode, bits 3-5 search step, bit 6 linear only, bit 7 central reading forced
//   bytes 14-15 noise seed; with the option: byte 16 search margins (top/bottom, left/right)
//   then        the grid, row after row, least significant bit first; missing bits are paper
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/decode_option.h"

namespace fuzz {

constexpr int kFrameWidth = 640;
constexpr int kFrameHeight = 480;
constexpr std::size_t kHeaderSize = 17;

// The OCR readings a header can switch on, a group at a time (null-terminated).
inline constexpr const char* kOcrGroups[7][6] = {
    {"machine_readable_passports", "machine_readable_visas_a", "machine_readable_visas_b",
     "official_travel_documents1", "official_travel_documents2", nullptr},
    {"isbn", "japan_book_kind_and_price", "japan_drivers_license", "japan_my_number", "japan_street_address_code",
     nullptr},
    {"ocrb", "ocra", "e13b", nullptr},
    {"ms_gothic", "ms_mincho", "dynamic_font", nullptr},
    {"win_product_key", "payment_handling_ocr", nullptr},
    {"ocrg2_1", "ocrg2_2", "ocrg2_3", "ocrg2_4", nullptr},
    {"ocrg2_date", "ocrg2_dot_date", "ocrg2_delivery_slips", nullptr},
};

struct GridHeader {
  double module = 2;  // pixels
  int angle = 0;
  int dx = 0, dy = 0;
  int ink = 100, paper = 800;
  int blur = 1, noise = 8;
  int cols = 1, rows = 1, rowHeight = 1, quiet = 10;
  bool maxiCode = false;
  int ocrGroup = 0;  // 1-7: the OCR readings of kOcrGroups[ocrGroup - 1] on
  std::uint8_t settings = 0, option = 0, margins = 0;
  std::uint16_t seed = 1;
};

struct DecodeInput {
  std::vector<std::uint16_t> frame;    // 640 x 480, 10-bit samples
  std::string settings;                // "set" commands, one per top-level member
  bool useOption = false;
  DEC2DZarn::tagDecodeOption option{};
};

// The header of fuzz bytes (missing bytes read as zero).
GridHeader ReadHeader(const std::uint8_t* data, std::size_t size);

// Narrows the run [first, end) of k to those where t0 + k dt lies in [lo, hi): one run, as the
// value is monotone in k. Finding its ends costs a few evaluations, not one per pixel.
void NarrowRun(double t0, double dt, double lo, double hi, int& first, int& end);

// The noise of pixel (x, y): a hash of the seed and the place, so that no pixel's noise waits on
// another's (a row's noise is one loop the compiler can widen).
std::uint32_t NoiseAt(std::uint32_t seed, int x, int y);

// Builds the frame, the settings and the option from fuzz bytes (any bytes give a frame).
void BuildDecodeInput(const std::uint8_t* data, std::size_t size, DecodeInput& out);

// The fuzz bytes of a header and a grid (modules row-major, nonzero = ink): seeds are made so.
std::string EncodeGrid(const GridHeader& header, const std::vector<std::uint8_t>& modules);

}  // namespace fuzz
