// Codabar (NW-7): start and stop A-D, five check-digit methods, concatenation marks, start/stop
// transmission styles and space insertion.
#pragma once

#include <cstdint>

#include "linear/bar_symbol_decoder.h"

namespace DEC2DZarn {

// Seven-element window of one Codabar character with the inter-character gap state.
class CodabarPartialScanData : public PartialScanData<7> {
 public:
  CodabarPartialScanData() : PartialScanData<7>(0) {}
  // One wide bar and one wide space ("0"-"9", "-", "$").
  bool CalcBarSymbol(bool reversed, BarSymbol& out, bool& doubtful) const;
  // Three wide elements: A-D, or ":", "/", ".", "+".
  bool CalcStartStopBarSymbol(bool reversed, BarSymbol& out, bool& doubtful) const;
  void InitInterCharacterGap(unsigned moduleWidth, std::int32_t end);
  void StockInterCharacterGap(const BarSymbol& symbol);

  bool gapsGood = true;
  unsigned previousWidth = 0;
  std::int32_t previousEnd = 0;
};

class CodabarDecoder : public BarSymbolDecoder {
 public:
  enum CheckDigitType { kModulus16 = 0, kCodabar7dr = 1, kCodabar7dsr = 2, kCodabar9dr = 3, kCodabar9dsr = 4 };
  enum StartStop { kNotTransmit = 0, kUpperTne = 1, kLowerTne = 2, kUpperAbcd = 3, kLowerAbcd = 4, kDc1ToDc4 = 5 };

  // 64 entries {character value, ASCII}, indexed by pattern >> 1.
  static const std::uint8_t (&Table())[64][2];
  static bool CheckStopCode(unsigned pattern);
  // Width bounds of the next window from the previous one's width and the two kinds.
  static unsigned CalcAdmissibleWidth(unsigned width, int upper, bool previousWide, bool expectedWide);

  CodabarDecoder(const DecoderDetailSettings& detail, const RateForTuningCalculator& tuning, const CodabarSettings& group,
                 bool farEnd)
      : BarSymbolDecoder(SYMBOLOGY_CODABAR, detail, tuning), group_(group), farEnd_(farEnd) {}

  // The near-end and far-end readers open a candidate with the same window and quiet-zone test and
  // differ only from the start character on: on a candidate the near reader refuses there, the far
  // one (offered the candidate next, while `session` names it) refuses without repeating the test.
  void ShareRefusalWith(const CodabarDecoder& far, const std::uint32_t& session) {
    far_ = &far;
    session_ = &session;
    far.session_ = &session;
  }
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
  bool Read(const ScanLineIterator& line, StackInterface<BarSymbol>& bars, bool negative, bool& sticky) const;
  bool Margin(const CommonPartialScanData& w, bool negative, unsigned length, bool after, bool inner,
              unsigned skip) const;
  // Records the near reader's refusal for the far one; `windowSet` as Read leaves the bars cleared.
  void ShareRefusal(const ScanLineIterator& line, bool windowSet) const;
  const CodabarSettings& group_;
  bool farEnd_;
  const CodabarDecoder* far_ = nullptr;
  mutable const std::uint32_t* session_ = nullptr;
  struct Refusal {
    std::uint32_t session = 0;  // 0: none held
    ScanLineIterator line{};
    bool windowSet = false;
  };
  mutable Refusal refused_;
};

}  // namespace DEC2DZarn
