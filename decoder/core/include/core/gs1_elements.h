// GS1 element strings as the GS1 symbologies carry them: application identifiers written as digits,
// each followed by its data, FNC1 as GS after a field of variable length. A decoder that reads such
// data checks it here before it sends it as GS1: bits that decode to identifiers that do not exist,
// or to data of the wrong length or kind, are a misread, not a label.
#pragma once

#include <cstdint>

namespace DEC2DZarn {

// One application identifier, or a run of them that differ in one digit (and a decimal point's).
struct Gs1AiFormat {
  enum Kind : std::uint8_t {
    kDigits = 0,      // every data character a digit
    kCharacters = 1,  // the first `digits` characters digits, the rest of GS1's 82 characters
    kDate = 2,        // digits, a date YYMMDD first (day 00 for a month's end)
  };
  char prefix[5];         // the identifier's first digits
  char first, last;       // the range of the digit after them ('0'-'9'), or 0 for none
  std::uint8_t min, max;  // data length
  Kind kind;
  std::uint8_t digits;  // kCharacters: leading characters that must be digits
  char decimals;        // a last digit for the decimal point from '0' to this one, or 0 for none
};

// The identifiers, ordered by their digits. Defined in gs1_ai_table.cpp.
const Gs1AiFormat* Gs1AiFormats(unsigned& count);

// The format of the identifier at the start of text (n bytes), and its length in digits; null when
// no identifier starts there.
const Gs1AiFormat* FindGs1Ai(const char* text, unsigned n, unsigned& aiLength);

// Whether text (n bytes, not empty) is a run of element strings: identifiers that exist, each with
// data of its length and kind. GS, or `separator` when nonzero, ends a field of variable length (held
// to its least length and leading digits only); a field of fixed length may also be followed by one.
bool IsGs1ElementStrings(const char* text, unsigned n, char separator = 0);

}  // namespace DEC2DZarn
