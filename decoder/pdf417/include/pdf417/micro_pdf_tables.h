// MicroPDF417 and CC-A: the row address patterns and the symbol sizes.
#pragma once

#include <cstdint>

namespace DEC2DZarn {

class MicroPDFCharacterTable {
 public:
  static const std::uint8_t table[256];
  static constexpr std::uint8_t kNone = 255;
  static constexpr std::uint8_t kCentre = 64;
};

class MicroPDFVersionTable {
 public:
  struct Element {
    std::uint8_t columns;
    std::uint8_t rows;
    std::uint8_t ecCodewords;
    std::uint8_t leftStart;
    std::uint8_t step;
    std::uint8_t ccA;

    // Row address (1-52) of row r in the column at position 0 left, 1 centre, 2 right.
    unsigned Address(unsigned position, unsigned row) const {
      if (columns < 3 && position != 0) position = 1;
      return (leftStart - 1u + position * step + row) % 52u + 1u;
    }
    // The row whose address in that column is a; false when no row has it.
    bool RowOf(unsigned position, unsigned address, unsigned& row) const {
      const unsigned first = Address(position, 0);
      row = (address + 52u - first) % 52u;
      return row < rows;
    }
  };
  static constexpr unsigned kSizes = 51;
  static const Element table[kSizes];
};

}  // namespace DEC2DZarn
