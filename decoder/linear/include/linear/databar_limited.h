// GS1 DataBar Limited, read whole on one scan line: the check character first, then the data
// characters either side of it, which must agree with it in one reading direction.
#pragma once

#include <cstdint>

#include "linear/bar_symbol_decoder.h"
#include "linear/databar.h"

namespace DEC2DZarn {

// One character of a Limited symbol; a value is -1 where that reading is not possible.
struct BarSymbolForRSSLimited {
  std::int32_t forward = -1;
  std::int32_t begin = 0;
  std::int32_t end = 0;
  std::uint32_t moduleWidth = 0;
  std::int32_t reverse = -1;
  unsigned oddModules = 0, widestOdd = 0, evenModules = 0, widestEven = 0;
};

// Weights of the Limited checksum: 3^(14 x side + element) mod 89.
const std::uint8_t (&DataBarLimitedWeights())[2][14];
// The check value of a pattern index v_odd x 21 + v_even, 255 for none.
std::uint8_t DataBarLimitedCheckValue(unsigned index);
// The check value of the first six widths of each parity of a check character (the seventh one
// module), as DataBarLimitedCheckValue of their pattern index; 255 for none.
std::uint8_t DataBarLimitedCheckValueOf(const unsigned* odd, const unsigned* even);

class RSSLimitedStartPartialScanData : public PartialScanData<14> {
 public:
  bool CalcFinderBarSymbol(bool colourZeroAddsRow, BarSymbolForRSSLimited& out) const;
};

class RSSLimitedPartialScanData : public PartialScanData<28> {
 public:
  // side 0: the left character (elements 0-13 beside the check at 14-27); 1: the right one.
  bool CalcBarSymbol(unsigned side, BarSymbolForRSSLimited& out) const;
};

// The guard elements of a window (indexes `guards`) beside the character at `charFirst`, whose check
// character starts at `checkFirst`: shared out again with the character's modules (its group in line
// order, one module more per guard element of a colour), each must come out as one module.
bool CheckGuardBar(const CommonPartialScanData& w, int charFirst, int checkFirst, const int* guards, int n,
                   const BarSymbolForRSSLimited& character);

class RSSLimitedDecoder : public BarSymbolDecoder {
 public:
  static constexpr std::uint64_t kLinkage = 2015133531096ull;

  RSSLimitedDecoder(const DecoderDetailSettings& detail, const RateForTuningCalculator& tuning,
                    const DataBarSettings& settings)
      : BarSymbolDecoder(RSSDecoder::kSymbology, detail, tuning), s_(settings) {}

  bool ExecuteBinarization(const ScanLineIterator& line, StackInterface<BarSymbol>& bars, bool& inverted,
                           bool& reversed) const override;
  bool CheckCheckDigit(const StackInterface<BarSymbol>& bars, bool reversed) const override {
    return bars.Count() == 3 && (void(reversed), true);
  }
  bool Start(const StackInterface<BarSymbol>& bars, bool reversed, LabelText& out) const override;
  bool CountModule(const StackInterface<BarSymbol>& bars, unsigned& modules) const override {
    (void)bars;
    modules = 70;
    return true;
  }

 private:
  // The guards, quiet zones and the absence of a longer symbol around a reading, for printers
  // that put a Limited-like pattern inside a UPC-A.
  bool Protected(const RSSLimitedPartialScanData& left, const RSSLimitedPartialScanData& right,
                 const BarSymbolForRSSLimited& l, const BarSymbolForRSSLimited& r, std::int64_t checkWidth,
                 bool reversed, bool inverted) const;

  const DataBarSettings& s_;
};

}  // namespace DEC2DZarn
