// Telepen: full ASCII with even parity, 16 modules per character, one check character; output as
// text or, in numeric mode, as the digit pairs the characters stand for.
#pragma once

#include <cstdint>

#include "linear/bar_symbol_decoder.h"

namespace DEC2DZarn {

// Window of 6 to 16 elements (11 for the stop, 12 for a start).
class TelepenPartialScanData : public PartialScanData<16> {
 public:
  explicit TelepenPartialScanData(int n = 12) : PartialScanData<16>(0) { Resize(n); }
  // The element count travels with a copy.
  TelepenPartialScanData(const TelepenPartialScanData& other) : PartialScanData<16>(other.mode) { *this = other; }
  TelepenPartialScanData& operator=(const TelepenPartialScanData& other) {
    if (this != &other) {
      Resize(other.count);
      CopyFrom(other);
    }
    return *this;
  }
  void Resize(int n) { count = capacity = n; }
  // 12 elements: "_" read forward or "z" met from the far end; the two thresholds for what follows.
  bool CalcStartBarSymbol(BarSymbol& out, unsigned& barReference, unsigned& spaceReference) const;
  // A test CalcStartBarSymbol passes its 12-element window through first: false when the bars'
  // weights (elements 0, 2, ..., 10) cannot classify as the last bar alone wide.
  bool LastBarMayStandAlone() const;
  bool CalcBarSymbol(bool reversed, BarSymbol& out, unsigned& barReference, unsigned& spaceReference) const;
  // n elements, wide pattern with the first element in the top bit.
  static bool PatternToTelepen(unsigned n, unsigned pattern, unsigned& value);
};

class TelepenDecoder : public BarSymbolDecoder {
 public:
  static constexpr std::uint32_t kStart = '_', kStop = 'z';
  static constexpr unsigned kNumericCapacity = 80;

  TelepenDecoder(const DecoderDetailSettings& detail, const RateForTuningCalculator& tuning, const TelepenSettings& group)
      : BarSymbolDecoder(SYMBOLOGY_TELEPEN, detail, tuning), group_(group) {}

  bool ExecuteBinarization(const ScanLineIterator& line, StackInterface<BarSymbol>& bars, bool& inverted,
                           bool& reversed) const override;
  bool CheckCheckDigit(const StackInterface<BarSymbol>& bars, bool reversed) const override;
  bool Start(const StackInterface<BarSymbol>& bars, bool reversed, LabelText& out) const override;
  bool IsEnableStartBarSymbolList() const override { return false; }

  // Rewrites the data as digit pairs; false when the result would exceed 80 characters.
  static bool NumericConversion(StackInterface<char>& data, unsigned& modifier);

 private:
  const TelepenSettings& group_;
};

}  // namespace DEC2DZarn
