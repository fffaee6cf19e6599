#include "linear/wpc.h"

namespace DEC2DZarn {

namespace {
constexpr std::uint8_t kN = WPCDecoder::kNone;
}  // namespace

// {digit, parity} by the first six modules of a character (space 1): number sets A, B, C and A
// met backwards.
const WPCDecoder::Entry (&WPCDecoder::Table())[64] {
  static const Entry table[64] = {
    {kN, kN}, {kN, kN}, {6, 0}, {kN, kN}, {8, 0}, {9, 1}, {0, 1}, {kN, kN},
    {7, 0}, {2, 1}, {kN, kN}, {9, 0}, {1, 1}, {2, 0}, {4, 0}, {kN, kN},
    {3, 0}, {4, 1}, {kN, kN}, {0, 0}, {kN, kN}, {kN, kN}, {kN, kN}, {6, 1},
    {5, 1}, {1, 0}, {kN, kN}, {8, 1}, {5, 0}, {7, 1}, {3, 1}, {kN, kN},
    {kN, kN}, {3, 0}, {7, 0}, {5, 1}, {8, 0}, {kN, kN}, {1, 1}, {5, 0},
    {6, 0}, {kN, kN}, {kN, kN}, {kN, kN}, {0, 1}, {kN, kN}, {4, 0}, {3, 1},
    {kN, kN}, {4, 1}, {2, 1}, {1, 0}, {9, 1}, {kN, kN}, {2, 0}, {7, 1},
    {kN, kN}, {0, 0}, {9, 0}, {8, 1}, {kN, kN}, {6, 1}, {kN, kN}, {kN, kN},
  };
  return table;
}

// Leading digits of EAN-13 and check digits of a number-system-0 UPC-E by their parity patterns.
const std::uint8_t (&WPCDecoder::EvenOddTable())[64] {
  static const std::uint8_t table[64] = {
    kN, kN, kN, kN, kN, kN, kN, 0, kN, kN, kN, 1, kN, 2, 3, kN,
    kN, kN, kN, 4, kN, 7, 8, kN, kN, 5, 9, kN, 6, kN, kN, kN,
    kN, kN, kN, 6, kN, 9, 5, kN, kN, 8, 7, kN, 4, kN, kN, kN,
    kN, 3, 2, kN, 1, kN, kN, kN, kN, kN, kN, kN, kN, kN, kN, 0,
  };
  return table;
}

}  // namespace DEC2DZarn
