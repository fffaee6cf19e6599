// Code 39 with Full ASCII, Code 32 (Italian pharmaceutical), Tri-Optic and the reader's own menu
// labels, which all share the Code 39 bar code.
#pragma once

#include <cstdint>

#include "linear/bar_symbol_decoder.h"

namespace DEC2DZarn {

// Nine-element window of one Code 39 character.
class Code39PartialScanData : public PartialScanData<9> {
 public:
  Code39PartialScanData() : PartialScanData<9>(0) {}
  // Two wide bars and one wide space, or three wide spaces; value = 9-bit pattern, element 0 in
  // bit 8, 1 = wide.
  bool CalcBarSymbolForBigger(bool reversed, BarSymbol& out) const;
  // False when CalcBarSymbolForBigger(false, ...) cannot give "*", "$" or " " either way round: told
  // from the element weights alone, before any sorting.
  bool MayOpen() const;
  // The block path's classifier: spaces first, then the bars against them.
  bool CalcBarSymbolForSmaller(bool reversed, BarSymbol& out) const;
};

// Full ASCII pairs: the letter after "$", "%", "/" or "+".
struct Code39FullASCIITable {
  static const std::uint8_t dollar[26];
  static const std::uint8_t percent[26];
  static const std::uint8_t solidus[26];
  static const std::uint8_t plus[26];
};

class Code39Decoder : public BarSymbolDecoder {
 public:
  static constexpr std::uint32_t kStar = 0x094, kDollar = 0x0A8, kSpace = 0x0C4;

  // 128 entries {character value, ASCII}, indexed by pattern >> 2; {0xFF, 0} for no character.
  static const std::uint8_t (&Table())[128][2];
  static std::uint32_t ReversePattern(std::uint32_t pattern);

  Code39Decoder(const DecoderDetailSettings& detail, const RateForTuningCalculator& tuning, const Code39Settings& group)
      : BarSymbolDecoder(SYMBOLOGY_CODE39, detail, tuning), group_(group) {}

  bool ExecuteBinarization(const ScanLineIterator& line, StackInterface<BarSymbol>& bars, bool& inverted,
                           bool& reversed) const override;
  bool CheckCheckDigit(const StackInterface<BarSymbol>& bars, bool reversed) const override;
  bool Start(const StackInterface<BarSymbol>& bars, bool reversed, LabelText& out) const override;
  bool ReadsBlocks() const override { return true; }
  bool ExecuteBlockBinarization(const StackInterface<ScanLineIterator>& lines,
                                StackInterface<MultiLineBlockData>& blocks, bool inverted,
                                bool& reversed) const override;
  bool MakeBarSymbolArray(const StackInterface<MultiLineBlockData>& blocks, bool& reversed,
                          StackInterface<BarSymbol>& bars, unsigned& smallestVote) const override;

  bool TryOutput(const StackInterface<BarSymbol>& bars, bool reversed, StackInterface<char>& data) const;
  bool TryOutputFullASCII(const StackInterface<BarSymbol>& bars, bool reversed, StackInterface<char>& data) const;
  bool TryOutputMenu(const StackInterface<BarSymbol>& bars, bool reversed, StackInterface<char>& data) const;
  bool TryOutputTriOptic(const StackInterface<BarSymbol>& bars, bool reversed, StackInterface<char>& data) const;
  bool TryOutputItPharm(const StackInterface<BarSymbol>& bars, bool reversed, StackInterface<char>& data) const;

 private:
  bool Margin(const CommonPartialScanData& window, bool negative, unsigned length, bool after, bool inner,
              unsigned skip) const;
  const Code39Settings& group_;
};

}  // namespace DEC2DZarn
