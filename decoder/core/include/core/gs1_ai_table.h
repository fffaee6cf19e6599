// The GS1 application identifiers the system knows, one table for all: the decoders check element
// strings against it, and the formatter builds its identifier trie from it.
#pragma once

#include <cstdint>

namespace DEC2DZarn {

struct Gs1AiField {
  // Bit 3 marks a fixed length; without it the length is a maximum.
  enum Format : std::uint8_t {
    kNone = 0,
    kDigits = 1,
    kCharacters = 2,       // GS1's 82 characters
    kDecimal = 3,          // digits of a number with an implied decimal point
    kOddLength = 4,        // 2 x decimals + 1 characters
    kPointDigit = 7,       // one digit of the identifier: the decimals of the number after it
    kFixedDigits = 9,
    kFixedCharacters = 10,
    kFixedDecimal = 11,
    kDate = 12,            // YYMMDD
  };
  std::uint8_t format;
  std::uint8_t length;
};

// One identifier, or a run of them that differ only in their last digit.
struct Gs1Ai {
  char prefix[5];           // the identifier's digits (a run: all but the last)
  char first, last;         // a run's last digits, '0'-'9'; 0 for a single identifier
  Gs1AiField fields[4];     // up to four data fields, the unused ones {0, 0}
  bool optionalTail;        // the last field, of variable length, may be left out
};

// The identifiers, one row each (a run counts once). Defined in gs1_ai_table.cpp.
const Gs1Ai* Gs1AiTable(unsigned& count);

}  // namespace DEC2DZarn
