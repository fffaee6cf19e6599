// The Korean postal authority bar code: seven digits in the spaces between equal bars, the digit
// at one end without a visible leading space, the check digit at the other.
#pragma once

#include <cstdint>

#include "linear/bar_symbol_decoder.h"
#include "linear/start_search.h"

namespace DEC2DZarn {

// Module counts (1 to 3) of `count` (at most 5) elements at start, start + 2, ... sharing `total`
// modules by weight, in line order.
void KoreanPostalUnits(const CommonPartialScanData& w, unsigned start, unsigned count, unsigned total,
                       unsigned* units);

// Five bars and four spaces: one digit.
class KoreanPostalPartialScanData : public PartialScanData<9> {
 public:
  KoreanPostalPartialScanData() : PartialScanData<9>(0) {}
  bool CalcBarSymbol(bool reverse, BarSymbol& out) const;
};

// Four bars and three spaces: the digit whose leading space merges with the quiet zone.
class KoreanPostalStartPartialScanData : public PartialScanData<7> {
 public:
  KoreanPostalStartPartialScanData() : PartialScanData<7>(0) {}
  bool CalcBarSymbol(bool reverse, BarSymbol& out, unsigned& spaceUnits) const;
};

class KoreanPostalDecoder : public BarSymbolDecoder {
 public:
  static constexpr unsigned kDigits = 7;
  // Digit of the four space bits (first space most significant, 1 = wide); 10 for none.
  static const std::uint8_t kTable[16];

  KoreanPostalDecoder(const DecoderDetailSettings& detail, const RateForTuningCalculator& tuning,
                      const KoreanPostalSettings& group)
      : BarSymbolDecoder(SYMBOLOGY_KOREAN_POSTAL, detail, tuning), group_(group) {}

  bool ExecuteBinarization(const ScanLineIterator& line, StackInterface<BarSymbol>& bars, bool& inverted,
                           bool& reversed) const override;
  // The digit check is made while reading.
  bool CheckCheckDigit(const StackInterface<BarSymbol>&, bool) const override { return true; }
  bool Start(const StackInterface<BarSymbol>& bars, bool reversed, LabelText& out) const override;
  bool IsEnableStartBarSymbolList() const override { return false; }

  static bool CheckCheckDigitSelf(const StackInterface<BarSymbol>& bars, bool reversed);

 private:
  bool ExecuteBinarizationNotReverce(const ScanLineIterator& line, StackInterface<BarSymbol>& bars,
                                     const QuietZones& zones) const;
  bool ExecuteBinarizationReverce(const ScanLineIterator& line, StackInterface<BarSymbol>& bars,
                                  const QuietZones& zones) const;
  const KoreanPostalSettings& group_;
};

}  // namespace DEC2DZarn
