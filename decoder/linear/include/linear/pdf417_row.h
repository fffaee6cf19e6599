// Recognises that a scan line crosses one whole row of a PDF417 symbol: an opening start or stop
// pattern, codewords of one cluster and the opposite pattern. It reads no data; its label tells the
// code search that the candidate holds a PDF417 symbol.
#pragma once

#include "linear/bar_symbol_decoder.h"

namespace DEC2DZarn {

class PDF417RowDecoder : public BarSymbolDecoder {
 public:
  PDF417RowDecoder(const DecoderDetailSettings& detail, const RateForTuningCalculator& tuning,
                   const PdfSettings& group);

  bool ExecuteBinarization(const ScanLineIterator& line, StackInterface<BarSymbol>& bars, bool& inverted,
                           bool& reversed) const override;
  // The row's codewords are only checked for their cluster.
  bool CheckCheckDigit(const StackInterface<BarSymbol>&, bool) const override { return true; }
  bool Start(const StackInterface<BarSymbol>& bars, bool reversed, LabelText& out) const override;
  bool IsEnableStartBarSymbolList() const override { return false; }

 private:
  const PdfSettings& group_;
};

}  // namespace DEC2DZarn
