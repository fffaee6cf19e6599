// Corrected ECC 200 data codewords to label data: ASCII, C40, Text, X12, EDIFACT and Base 256,
// FNC1, structured append, reader programming, the 05/06 macros and ECI escapes.
#pragma once

#include <cstdint>

#include "core/containers.h"
#include "core/decoded_label.h"
#include "core/decoder_settings.h"

namespace DEC2DZarn {

class DataStreamConversionForECC200 {
 public:
  explicit DataStreamConversionForECC200(const DataMatrixSettings& settings) : settings_(settings) {}

  // 1 with the label filled, 0 when the stream is invalid or the label's data is full.
  int Start(const VirtualArray<std::uint16_t>& codewords, DecodedLabel& label);

  static unsigned UnRandomizing255State(unsigned value, unsigned position);
  // Shared with the other matrix conversions: the macro header "[)>" RS "0n" GS, and every
  // backslash written so far doubled once an ECI escape appears.
  static bool InsertMacroHeader(unsigned n, DecodedLabel& label);
  static bool SetDoubleBackSlash(DecodedLabel& label);

 private:
  enum Mode : int {
    kAscii = 0,
    kEnd = 1,
    kC40 = 2,
    kBase256 = 3,
    kStructuredAppend = 4,
    kReaderProgramming = 5,
    kMacro05 = 6,
    kMacro06 = 7,
    kX12 = 8,
    kText = 9,
    kEdifact = 10,
    kEci = 11,
    kError = 12,
  };
  struct Iterator {
    const std::uint16_t* first;
    const std::uint16_t* last;  // one past the last codeword
    const std::uint16_t* current;
    bool AtEnd() const { return current >= last; }
    unsigned Remaining() const { return static_cast<unsigned>(last - current); }
    unsigned Next() { return *current++ & 0xFFu; }
    // Codewords consumed so far: the 1-based place of the one just read.
    unsigned Position() const { return static_cast<unsigned>(current - first); }
  };

  Mode ASCIIDecoding(Iterator& it, DecodedLabel& label);
  Mode C40Decoding(Iterator& it, DecodedLabel& label, bool text);
  Mode ANSIX12Decoding(Iterator& it, DecodedLabel& label);
  Mode EDIFACTDecoding(Iterator& it, DecodedLabel& label);
  Mode Base256Decoding(Iterator& it, DecodedLabel& label);
  static Mode StructuredAppendDecoding(Iterator& it, DecodedLabel& label);
  Mode ECIDecoding(Iterator& it, DecodedLabel& label);
  unsigned CalcC40Stream(Iterator& it);
  bool PushData(DecodedLabel& label, unsigned byte) const;
  bool FNC1(DecodedLabel& label);
  bool Escaping() const { return (modifier_ & 16u) != 0; }

  const DataMatrixSettings& settings_;
  std::uint8_t values_[4096] = {};
  unsigned modifier_ = 0;
};

}  // namespace DEC2DZarn
