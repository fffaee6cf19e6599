// Code 93 with its two check characters and Full ASCII through the four shift characters.
#pragma once

#include <cstdint>

#include "linear/bar_symbol_decoder.h"

namespace DEC2DZarn {

// Six-element window of one Code 93 character (nine modules).
class Code93PartialScanData : public PartialScanData<6> {
 public:
  Code93PartialScanData() : PartialScanData<6>(0) {}
  bool CalcBarSymbol(bool reversed, BarSymbol& out) const;
  // CalcBarSymbol when it reads the start/stop character, false otherwise; most windows are refused
  // from one module split.
  bool CalcStartStopBarSymbol(bool reversed, BarSymbol& out) const;
  // Chooses between two module splits by how well each explains the raw widths.
  static void SelectPatternCandidate(const int* bars1, const int* spaces1, const int* bars2, const int* spaces2,
                                     const int* barWidths, const int* spaceWidths, int* barsOut, int* spacesOut);
};

class Code93Decoder : public BarSymbolDecoder {
 public:
  static constexpr std::uint32_t kStartStop = 0x0A1;
  // Shift characters as the table codes them.
  enum : std::uint8_t { kShiftDollar = 0x80, kShiftPercent = 0x81, kShiftSolidus = 0x82, kShiftPlus = 0x83 };

  // 128 entries {character value, ASCII}, indexed by pattern >> 1.
  static const std::uint8_t (&Table())[128][2];

  Code93Decoder(const DecoderDetailSettings& detail, const RateForTuningCalculator& tuning, const Code93Settings& group,
                bool negative)
      : BarSymbolDecoder(SYMBOLOGY_CODE93, detail, tuning), group_(group), negative_(negative) {}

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

 private:
  bool Margin(const CommonPartialScanData& window, unsigned length, bool after, bool inner, unsigned skip) const;
  const Code93Settings& group_;
  bool negative_;
};

}  // namespace DEC2DZarn
