// Corrected DotCode data codewords to label data: Code Sets A, B and C with their shifts, upper
// shifts, binary mode, FNC1 (GS1 implied by leading digits), ECI escapes, the 05/06/12 macros,
// reader initialisation and structured append.
#pragma once

#include <cstdint>

#include "core/decoded_label.h"
#include "core/decoder_settings.h"

namespace DEC2DZarn {

class DataStreamConversionForDotCode {
 public:
  // Data codewords after the mask indicator: the largest symbol has 563 data codewords.
  static constexpr unsigned kWorkCapacity = 562;

  explicit DataStreamConversionForDotCode(const DotCodeSettings& settings) : settings_(settings) {}

  // codewords[0] is the mask indicator, n counts it. 1 with the label filled, 0 when the stream is
  // invalid, too long for the work array or the label, or its length is refused.
  int Start(const std::uint16_t* codewords, unsigned n, DecodedLabel& label);

 private:
  enum Set : unsigned { kA = 0, kB = 1, kC = 2, kUpperA = 3, kUpperB = 4, kBinary = 5 };

  bool RemoveMask(unsigned mask);
  bool ModeA(unsigned cw, DecodedLabel& label);
  bool ModeB(unsigned cw, DecodedLabel& label);
  bool ModeC(unsigned cw, DecodedLabel& label);
  bool UpperShift(unsigned cw, DecodedLabel& label);
  bool Binary(unsigned cw, DecodedLabel& label);
  bool BinaryPart(DecodedLabel& label);
  bool SumBase103ToBase259(unsigned g, DecodedLabel& label);
  bool SetECI(DecodedLabel& label);
  bool Escape(DecodedLabel& label);
  bool WriteDesignator(unsigned long designator, DecodedLabel& label);
  bool InsertMacroHeader(unsigned macro, DecodedLabel& label);
  bool CalcStructuredAppend(DecodedLabel& label);
  static bool DoubleASCII92(DecodedLabel& label);
  bool Put(unsigned byte, DecodedLabel& label);
  bool Character();  // one character written: runs a shift down
  bool Function(unsigned cw, DecodedLabel& label);
  void Shift(Set target, unsigned count);
  void Latch(Set target);
  bool SwitchOrFunction(Set other, unsigned cw, DecodedLabel& label);
  bool Escaping() const { return (modifier_ & 4u) != 0; }

  const DotCodeSettings& settings_;
  std::uint16_t work_[kWorkCapacity] = {};
  unsigned count_ = 0;    // data codewords in work_
  unsigned next_ = 0;     // the next codeword to read
  unsigned modifier_ = 0;
  unsigned set_ = kC;
  unsigned saved_ = kC;
  unsigned shift_ = 0;
  bool eciPending_ = false;
  bool fnc1First_ = false;
  bool end_ = false;
  bool structuredAppend_ = false;
  bool inBinaryShift_ = false;  // Code Set C codewords inside binary mode
  unsigned macro_ = 0;
  unsigned dateCountdown_ = 0;
  unsigned gs1Position_ = 2;
  unsigned long long group_ = 0;  // base-103 digits of the pending binary group
  unsigned groupCount_ = 0;
  unsigned escapeEnd_ = 0;  // data length after the last escape's digits
};

}  // namespace DEC2DZarn
