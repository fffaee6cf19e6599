// Codablock F: a stack of Code 128 rows, each with a row indicator, joined into one label whose
// last row carries the check characters K1 and K2.
#pragma once

#include <cstdint>

#include "core/containers.h"
#include "core/decoded_label.h"
#include "linear/bar_symbol_decoder.h"

namespace DEC2DZarn {

struct RowOfCodablockF {
  static constexpr unsigned kTextBytes = 64;

  // False (row left as it was) when the row's text does not fit its buffer.
  bool Set(std::uint32_t symbology, unsigned modifier, unsigned kind, const StackInterface<char>& text,
           const Region& region, unsigned k1, unsigned k2);

  StackInterface<char> text{};
  bool filled = false;
  std::uint32_t symbology = 0;
  unsigned modifier = 0;
  unsigned trailerBytes = 2;
  unsigned k1 = 0, k2 = 0;
  Region region{};
};

class CodablockFDecoder {
 public:
  static constexpr int kRows = 44;

  // Takes the row text buffers (44 x 64 bytes) from the scratch area.
  CodablockFDecoder(SharedMemoryDistributor& scratch, const CodablockFSettings& group);

  static bool CalcTotalRowsAndRowNumber(bool reversed, const StackInterface<BarSymbol>& bars, unsigned& kind,
                                        int& rows, int& row);
  bool CalcK1K2(unsigned modifier, bool reversed, const StackInterface<BarSymbol>& bars, unsigned& k1,
                unsigned& k2) const;
  bool AddCode128DecodeResult(std::uint32_t symbology, unsigned modifier, const StackInterface<char>& text,
                              const Region& region, bool reversed, const StackInterface<BarSymbol>& bars) const;
  bool Start(DecodedLabel& label) const;
  // Every row the first row announces has been read.
  bool Whole() const;
  void Clear() const;

 private:
  const CodablockFSettings& group_;
  mutable RowOfCodablockF rows_[kRows];
  mutable int totalRows_ = 0;
  mutable bool firstRowSeen_ = false;
};

}  // namespace DEC2DZarn
