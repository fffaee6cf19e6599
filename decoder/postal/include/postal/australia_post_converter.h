// Australia Post 4-state customer barcode of 37, 52 or 67 bars: start bars, a two-digit format
// control code, an eight-digit delivery point identifier, customer information, four Reed-Solomon
// parity symbols over GF(64) and stop bars. Errors are corrected before any character is read.
#pragma once

#include <cstdint>

#include "core/reed_solomon.h"
#include "postal/postal_converter.h"

namespace DEC2DZarn {

class AustralianPostalConverter : public PostalConverter {
 public:
  static constexpr unsigned kMaxBars = 67;
  explicit AustralianPostalConverter(const PostalConverterSettings& settings) : PostalConverter(settings) {}
  using PostalConverter::Start;
  int Start(const StackInterface<char>& states, const StackInterface<char>& rotated, bool* usedRotated,
            DecodedLabel* label) override;
  bool IsFourState() const override { return true; }
  bool ChecksStrongly() const override { return true; }
  // Two corrected symbols use up the parity: a string misread in three symbols can lie within two of
  // another codeword.
  bool NeedsSecondMeasurement() const override { return corrections_ >= 2; }

  static const char tableN[16];  // by two bars b0 * 4 + b1; 0 invalid
  static const char tableC[64];  // by three bars b0 * 16 + b1 * 4 + b2

  bool CheckStartStop(unsigned n, const ArrayIterator<const char>& it) const;
  // The n - 4 bar values between start and stop, corrected.
  bool DecodeRS(unsigned n, const ArrayIterator<const char>& it, std::uint16_t* values);
  bool StateToCharacter(unsigned n, const std::uint16_t* values, DecodedLabel* label) const;

 private:
  bool AddCheckDigitChar(const std::uint16_t* parity, DecodedLabel* label) const;
  bool Style(unsigned n, unsigned fcc, DecodedLabel* label) const;
  bool ConvertRawData(unsigned n, const std::uint16_t* values, DecodedLabel* label) const;

  RSdecodingOfAustralianPostal rs_;
  int corrections_ = 0;  // symbols the last read corrected
};

}  // namespace DEC2DZarn
