// The 2 of 5 family: digits as five elements of which two are wide, read character by character
// with windows whose width is predicted from the last measured narrow and wide widths.
#pragma once

#include <cstdint>

#include "linear/bar_symbol_decoder.h"

namespace DEC2DZarn {

// Up to 15 elements with the last classification and the inter-character gap.
class TwoOfFivePartialScanData : public PartialScanData<15> {
 public:
  TwoOfFivePartialScanData() : PartialScanData<15>(0) {}
  // The 15-element start window: element i in bit 14 - i, 1 = wide.
  bool CalcBarSymbol(bool reverse, BarSymbol& out);
  // Interleaved geometry: one pair of digits and what follows it; stopCode as the reader defines it.
  bool CalcBarSymbolOverlap(bool reverse, BarSymbol& out, unsigned& stopCode);
  void SetTypeOf2Of5(bool reverse, const BarSymbol& start);
  unsigned GetConvertedWidthFirst(const BarSymbol& start, bool reverse) const;
  unsigned GetConvertedWidth(bool reverse, int which) const;
  void InitInterCharacterGap(std::int32_t end) { previousEnd = end; }
  void StockInterCharacterGap(const BarSymbol& s) {
    gap = static_cast<unsigned>(s.begin - previousEnd);
    previousEnd = s.end;
  }
  static bool Check20f5Pattern(unsigned pattern);

  TwoValuePattern bars{};
  TwoValuePattern spaces{};
  unsigned gap = 0;
  std::int32_t previousEnd = 0;
  std::int32_t firstBegin = 0;
};

class TwoOfFiveDecoder : public BarSymbolDecoder {
 public:
  // Digit of the upper four bits of a valid five-bit pattern, 255 for none.
  static unsigned Digit(unsigned pattern);
  static constexpr unsigned kSingleDigit = 0x400;

  TwoOfFiveDecoder(const DecoderDetailGroup& detail, const RateForTuningCalculator& tuning, const TwoOfFiveGroup& group)
      : BarSymbolDecoder(6, detail, tuning), group_(group) {}

  bool ExecuteBinarization(const ScanLineIterator& line, StackInterface<BarSymbol>& bars, bool& inverted,
                           bool& reversed) const override;
  bool CheckCheckDigit(const StackInterface<BarSymbol>& bars, bool reversed) const override;
  bool Start(const StackInterface<BarSymbol>& bars, bool reversed, LabelText& out) const override;
  bool IsEnableStartBarSymbolList() const override { return false; }

 private:
  bool Margin(const CommonPartialScanData& w, bool negative, unsigned length, bool after, bool inner,
              unsigned skip) const;
  bool Interleaved(TwoOfFivePartialScanData& w, const BarSymbol& start, bool reverse, bool negative,
                   StackInterface<BarSymbol>& bars) const;
  const TwoOfFiveGroup& group_;
};

}  // namespace DEC2DZarn
