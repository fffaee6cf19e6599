// The Plessey family: bar-space pairs read as bits (wide bar = 1, wide space = 0). The pair
// measurement is shared by UK Plessey and MSI Plessey.
#pragma once

#include <cstdint>

#include "linear/bar_symbol_decoder.h"

namespace DEC2DZarn {

class CommonPlesseyPartialScanData {
 public:
  // Pairs from element `first` on (reverse: from the last element backwards), one bit per pair, the
  // first pair most significant. `reference` carries the separation of the last two-kind window.
  static bool CalcPlesseyPattern(const CommonPartialScanData& w, bool reverse, unsigned first, unsigned pairs,
                                 unsigned previous, unsigned& pattern, unsigned& reference);
  // The same with the element that would start pair `pitch` left out; the later pairs are read by
  // their second element.
  static bool CalcPlesseyPatternWithPitch(const CommonPartialScanData& w, bool reverse, unsigned first,
                                          unsigned pairs, unsigned pitch, unsigned previous, unsigned& pattern,
                                          unsigned& reference);
};

// Start and end windows: 17 elements.
class UKPlesseyPartialScanDataWithPitch : public PartialScanData<17> {
 public:
  UKPlesseyPartialScanDataWithPitch() : PartialScanData<17>(0) {}
  // far: the termination met from the far end.
  bool CalcStartBarSymbol(BarSymbol& out, unsigned& reference, bool& far) const;
  bool CalcEndBarSymbol(unsigned previous, BarSymbol& out, unsigned& reference) const;
};

// Character windows: 16 elements, two characters.
class UKPlesseyPartialScanData : public PartialScanData<16> {
 public:
  UKPlesseyPartialScanData() : PartialScanData<16>(0) {}
  bool CalcBarSymbol(bool reverse, unsigned previous, BarSymbol& out, unsigned& reference) const;
};

class UKPlesseyDecoder : public BarSymbolDecoder {
 public:
  static constexpr unsigned kStart = 13, kTermination = 3, kGenerator = 0x1E9;

  UKPlesseyDecoder(const DecoderDetailSettings& detail, const RateForTuningCalculator& tuning,
                   const UKPlesseySettings& group)
      : BarSymbolDecoder(SYMBOLOGY_UK_PLESSEY, detail, tuning), group_(group) {}

  bool ExecuteBinarization(const ScanLineIterator& line, StackInterface<BarSymbol>& bars, bool& inverted,
                           bool& reversed) const override;
  bool CheckCheckDigit(const StackInterface<BarSymbol>& bars, bool reversed) const override;
  bool Start(const StackInterface<BarSymbol>& bars, bool reversed, LabelText& out) const override;
  bool IsEnableStartBarSymbolList() const override { return false; }

 private:
  const UKPlesseySettings& group_;
};

// Start window: six pairs (the start, the first digit and one pair more).
class MSIPlesseyPartialScanDataWithStart : public PartialScanData<12> {
 public:
  MSIPlesseyPartialScanDataWithStart() : PartialScanData<12>(0) {}
  bool CalcStartBarSymbol(BarSymbol& out, bool negative, unsigned& reference) const;
};

// Digit window: nine pairs.
class MSIPlesseyPartialScanData : public PartialScanData<18> {
 public:
  MSIPlesseyPartialScanData() : PartialScanData<18>(0) {}
  bool CalcBarSymbol(unsigned previous, bool negative, BarSymbol& out, unsigned& reference) const;
};

class MSIPlesseyDecoder : public BarSymbolDecoder {
 public:
  MSIPlesseyDecoder(const DecoderDetailSettings& detail, const RateForTuningCalculator& tuning,
                    const MSIPlesseySettings& group, bool negative)
      : BarSymbolDecoder(SYMBOLOGY_MSI_PLESSEY, detail, tuning), negative_(negative), group_(group) {}

  bool ExecuteBinarization(const ScanLineIterator& line, StackInterface<BarSymbol>& bars, bool& inverted,
                           bool& reversed) const override;
  bool CheckCheckDigit(const StackInterface<BarSymbol>& bars, bool reversed) const override;
  bool Start(const StackInterface<BarSymbol>& bars, bool reversed, LabelText& out) const override;
  bool IsEnableStartBarSymbolList() const override { return false; }

  static bool CheckMod10(bool reversed, const StackInterface<BarSymbol>& bars, unsigned skip);
  static bool CheckMod11(bool reversed, const StackInterface<BarSymbol>& bars, unsigned skip);

 private:
  bool negative_;
  const MSIPlesseySettings& group_;
};

}  // namespace DEC2DZarn
