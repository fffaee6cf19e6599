// Code 11: digits and the dash between start/stop characters, with one or two check characters.
#pragma once

#include <cstdint>

#include "linear/bar_symbol_decoder.h"

namespace DEC2DZarn {

// Five-element window of one character: three bars, two spaces.
class Code11PartialScanData : public PartialScanData<5> {
 public:
  Code11PartialScanData() : PartialScanData<5>(0) {}
  // value = wide/narrow pattern b0 s0 b1 s1 b2 in reading order, first most significant.
  bool CalcBarSymbol(bool reversed, BarSymbol& out) const;
};

class Code11Decoder : public BarSymbolDecoder {
 public:
  static constexpr std::uint32_t kStartStop = 6;
  // 33 entries {character value 0-11, ASCII}, indexed by pattern; {255, 0} for none.
  static const std::uint8_t (&Table())[33][2];

  Code11Decoder(const DecoderDetailSettings& detail, const RateForTuningCalculator& tuning, const Code11Settings& group)
      : BarSymbolDecoder(SYMBOLOGY_CODE11, detail, tuning), group_(group) {}

  bool ExecuteBinarization(const ScanLineIterator& line, StackInterface<BarSymbol>& bars, bool& inverted,
                           bool& reversed) const override;
  bool CheckCheckDigit(const StackInterface<BarSymbol>& bars, bool reversed) const override;
  bool Start(const StackInterface<BarSymbol>& bars, bool reversed, LabelText& out) const override;
  bool IsEnableStartBarSymbolList() const override { return false; }

  // Number of check characters the setting asks for with len characters between start and stop;
  // -1 for a setting outside the list.
  static int CheckCount(int setting, unsigned len);

 private:
  const Code11Settings& group_;
};

}  // namespace DEC2DZarn
