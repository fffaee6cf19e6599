// Corrected Aztec Code data codewords to label data: the five character modes and byte runs,
// FLG(n) with ECI escapes and FNC1, structured append, runes and the fixed-length check.
#pragma once

#include <cstdint>

#include "core/containers.h"
#include "core/decoded_label.h"
#include "core/decoder_settings.h"

namespace DEC2DZarn {

class DataStreamConversionForAztecCode {
 public:
  explicit DataStreamConversionForAztecCode(const AztecSettings& settings) : settings_(settings) {}

  // 1 with the label written; 0 when the stream is refused (the label then holds a partial result).
  // codewords holds the data codewords first; width is 6, 8, 10 or 12 bits.
  int Start(const VirtualArray<std::uint16_t>& codewords, unsigned width, unsigned data, DecodedLabel& label) const;
  // A rune's value as three digits.
  void StartForRunes(unsigned char value, DecodedLabel& label) const;

 private:
  enum Mode : unsigned { kUpper = 0, kLower = 1, kMixed = 2, kPunct = 3, kDigit = 4, kByte = 5 };
  struct CodeSet {
    unsigned mode;
    unsigned saved;
    bool shift;
  };
  // Where the conversion stands in the codewords: codeword index and bit position (0 the most
  // significant of width bits).
  struct Cursor {
    const std::uint16_t* words;
    unsigned count;  // codewords present
    unsigned width;
    unsigned data;   // data codewords
    unsigned index;
    unsigned position;
    unsigned charWidth;
  };
  // What a run of characters has seen: FNC1 flag (0 none, 1 first, 2 second position), ECI
  // escape written, and whether it is the structured-append message ID.
  struct Flags {
    unsigned fnc1;
    bool eci;
    bool id;
  };
  enum Result { kGo, kStop, kFail };

  static unsigned CalcCharData(Cursor& c, unsigned n);
  // Bits from the cursor to the end of the last data codeword.
  static bool Fits(const Cursor& c, unsigned n);
  Result DecodeCharData(unsigned value, Cursor& c, CodeSet& set, Flags& flags, DecodedLabel& label) const;
  static Result Upper(unsigned value, CodeSet& set, DecodedLabel& label);
  static Result Lower(unsigned value, CodeSet& set, DecodedLabel& label);
  static Result Mixed(unsigned value, CodeSet& set, const Flags& flags, DecodedLabel& label);
  Result Punct(unsigned value, Cursor& c, CodeSet& set, Flags& flags, DecodedLabel& label) const;
  static Result Digit(unsigned value, CodeSet& set, DecodedLabel& label);
  static Result Byte(unsigned value, Cursor& c, CodeSet& set, const Flags& flags, DecodedLabel& label);
  Result FLGn(Cursor& c, Flags& flags, DecodedLabel& label) const;
  static Result FNC1(Flags& flags, DecodedLabel& label);
  static bool DoubleASCII92(DecodedLabel& label);
  bool CalcStructuredAppend(Cursor& c, CodeSet& set, DecodedLabel& label, unsigned& id, unsigned& total,
                            unsigned& index) const;
  static unsigned CalcStructureID(const DecodedLabel& label);
  static void Restore(CodeSet& set);
  static void Shift(CodeSet& set, unsigned to);

  const AztecSettings& settings_;
};

}  // namespace DEC2DZarn
