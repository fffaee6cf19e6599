// The MaxiCode decoder target's input: a small header that sizes the frame, and places, scales,
// turns, tilts and prints a MaxiCode symbol, followed by its 33 x 30 modules, one bit each.
// Hexagons and bullseye are drawn as printed (pointy-top hexagons, three dark rings round a light
// centre, 9 modules across), so every input is MaxiCode-shaped and the engine's finder, bullseye and
// grid work on what the bits leave of the symbol.
//
//   byte 0      frame width 160 + b % 97, byte 1 height 160 + b % 97 (pixels)
//   byte 2      module width in sixteenths of a pixel: 32 + b % 65 (2 to 6 pixels)
//   bytes 3-4   angle in degrees (little-endian, mod 360), clockwise
//   bytes 5-6   centre offset from the frame centre, signed, in pixels / 4 (x, y)
//   bytes 7-8   perspective: signed tilt along x and y, in 1/4096 per module
//   byte 9      ink level b * 2; byte 10 paper level 300 + b * 2 (ink may come out lighter)
//   byte 11     bits 0-1 blur passes, bits 2-6 noise amplitude, bit 7 printed light on dark
//   byte 12     ink spread in 1/64 module, signed (dark shapes grow, or shrink)
//   byte 13     bits 0-1 bullseye: printed, missing, light zones painted over the hexagons, rings
//               only at half width; bits 2-3 redundancy; bits 4-5 light-on-dark setting (positive,
//               negative, both, positive); bit 6 look on for further labels after the first; bits
//               6-7 both: every other symbology on too
//   bytes 14-15 noise seed
//   then        the modules, row after row, least significant bit first; missing bits are paper
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace fuzz {

constexpr int kMaxiRows = 33, kMaxiCols = 30;
constexpr int kMaxiFrameMax = 256;
constexpr std::size_t kMaxiHeaderSize = 16;

struct MaxiHeader {
  int width = 256, height = 256;
  double module = 4;  // pixels
  int angle = 0;
  int dx = 0, dy = 0;  // pixels
  int tiltX = 0, tiltY = 0;
  int ink = 120, paper = 800;
  int blur = 1, noise = 6;
  bool inverted = false;
  int spread = 0;  // 1/64 module
  int bullseye = 0, redundancy = 0, polarity = 0;
  bool everySymbology = false, lookOn = false;
  std::uint16_t seed = 1;
};

struct MaxiInput {
  int width = 0, height = 0;
  std::vector<std::uint16_t> frame;  // width x height, 10-bit samples
  std::string settings;              // "set" commands of the header's settings
  bool everySymbology = false, lookOn = false;
};

MaxiHeader ReadMaxiHeader(const std::uint8_t* data, std::size_t size);

// Builds the frame and the settings from fuzz bytes (any bytes give a frame).
void BuildMaxiInput(const std::uint8_t* data, std::size_t size, MaxiInput& out);

// The fuzz bytes of a header and 33 x 30 modules (row-major, nonzero = dark): seeds are made so.
std::string EncodeMaxi(const MaxiHeader& header, const std::vector<std::uint8_t>& modules);

}  // namespace fuzz
