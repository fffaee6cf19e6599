// UPC-A, UPC-E, EAN-13 and EAN-8 with their two- and five-digit add-ons, read from scan lines.
// One class serves both instances of the decoder set: the second looks for a UPC-E from the
// six-module guard at its right-hand end; every other operation is shared.
#pragma once

#include <cstdint>

#include "linear/bar_symbol_decoder.h"
#include "linear/multi_line.h"

namespace DEC2DZarn {

// A list of at most 10 texts of at most 3 characters, as the settings record stores it.
struct WpcHeaderList {
  struct Text {
    std::uint32_t count;
    std::uint32_t codes[3];
  };
  std::uint32_t count;
  Text texts[10];
};

// A character's pair of bars or of spaces, sorted by magnitude, split for every module total a
// character may give it (2 to 5; at least one and at most four modules each, no offset): counts[k] is
// the lighter record's share of total k + 2, as MagnitudeAndIndex::CalcUnitWidthOfTwo gives it.
void WpcLighterShares(const MagnitudeAndIndex& lighter, const MagnitudeAndIndex& heavier, std::uint32_t counts[4]);

// One recognised character with what the next character's test needs of it.
struct BarSymbolForWPC {
  BarSymbol symbol{};
  unsigned barModules = 0;  // U: modules of the two bars (2-5); odd for number set A
  unsigned rivalModules = 0;
  bool ambiguous = false;
  std::int64_t barSum = 0;
  std::int64_t spaceSum = 0;
};

// The character of elements first..first+3 of a window; eb and es are the expected magnitudes of one
// bar and one space module. With a known code (the one another scan line read here), an undecided
// choice between two module splits takes the one that gives that code, and a very narrow element is
// tolerated. out is written only on success.
bool WpcCharacter(const CommonPartialScanData& w, int first, bool inverted, std::int64_t eb, std::int64_t es,
                  BarSymbolForWPC& out, const std::uint32_t* known = nullptr);
// All elements of a window (at most 16) divided into the given bar and space module totals by
// magnitude, packed first module highest, a space module 1; false past 32 modules.
bool WpcWholePattern(const CommonPartialScanData& w, bool inverted, unsigned barModules, unsigned spaceModules,
                     unsigned& pattern);

class WPCDecoder : public BarSymbolDecoder {
 public:
  static constexpr std::uint32_t kUpcA = SYMBOLOGY_UPCA, kEan13 = SYMBOLOGY_EAN13, kUpcE = SYMBOLOGY_UPCE,
                                 kEan8 = SYMBOLOGY_EAN8;
  static constexpr std::uint8_t kNone = 255;

  struct Entry {
    std::uint8_t digit;
    std::uint8_t parity;  // 1 for an even number of bar modules (sets B and C)
  };
  // Indexed by bits 6-1 of a character code (space module 1, first module in bit 6).
  static const Entry (&Table())[64];
  // Six-bit parity pattern (bit 5 leftmost, set for parity 0) to a digit, 255 for none.
  static const std::uint8_t (&EvenOddTable())[64];
  static Entry Lookup(std::uint32_t value) { return Table()[(value & 126u) >> 1]; }

  WPCDecoder(const DecoderDetailSettings& detail, const RateForTuningCalculator& tuning, const WpcSettings& settings,
             bool fromUpcERight)
      : BarSymbolDecoder(SYMBOLOGY_UPCA, detail, tuning), s_(settings), fromUpcERight_(fromUpcERight) {}

  bool ExecuteBinarization(const ScanLineIterator& line, StackInterface<BarSymbol>& bars, bool& inverted,
                           bool& reversed) const override;
  bool CheckCheckDigit(const StackInterface<BarSymbol>& bars, bool reversed) const override;
  bool Start(const StackInterface<BarSymbol>& bars, bool reversed, LabelText& out) const override;
  bool CountModule(const StackInterface<BarSymbol>& bars, unsigned& modules) const override;
  bool CalcDecodedLineSegment(const GrayImage& image, const PtrLineSegment& line, bool reversed,
                              const StackInterface<BarSymbol>& bars, LineSegment& out) const override;
  bool CalcReachPastLine(const StackInterface<BarSymbol>& bars, bool reversed, std::int32_t lineBegin,
                         std::int32_t lineEnd, std::int32_t& before, std::int32_t& after) const override;
  bool TakeMissedReach(std::int32_t& before, std::int32_t& after) const override;
  bool ReadsBlocks() const override { return true; }
  bool KeepsReadState() const override { return true; }
  std::uint32_t ReadState() const override { return forcedAddon_; }
  void RestoreReadState(std::uint32_t state) const override { forcedAddon_ = state; }
  bool ExecuteBlockBinarization(const StackInterface<ScanLineIterator>& lines,
                                StackInterface<MultiLineBlockData>& blocks, bool inverted,
                                bool& reversed) const override;
  bool MakeBarSymbolArray(const StackInterface<MultiLineBlockData>& blocks, bool& reversed,
                          StackInterface<BarSymbol>& bars, unsigned& smallestVote) const override;
  // The add-on over every line, after the main blocks (before them when reversed); its blocks are
  // pushed, and on false the stack is cut back to the main blocks.
  bool ExecuteAddonBlockBinarization(const StackInterface<ScanLineIterator>& lines,
                                     StackInterface<MultiLineBlockData>& blocks, bool inverted, bool reversed,
                                     bool allow2, bool allow5) const;
  // The orientation a block's voted pattern tells; false with fewer than three votes for it.
  static bool JudgeReverce(const MultiLineBlockData& block, bool& reversed);

  // Check characters, each over the main characters walked from the check character.
  static bool CheckWPC12(const StackInterface<BarSymbol>& bars, bool reversed);
  static bool CheckWPC8(const StackInterface<BarSymbol>& bars, bool reversed);
  static bool CheckWPC6(const StackInterface<BarSymbol>& bars, bool reversed);
  static bool CheckAddon2(const BarSymbol* addon);
  static bool CheckAddon5(const BarSymbol* addon);
  static bool IsUpca(const StackInterface<BarSymbol>& bars, bool reversed);
  static bool IsUpcE1(const StackInterface<BarSymbol>& bars, bool reversed);
  // 0 none, 1 a two-digit add-on is required, 2 a five-digit one, 3 either.
  unsigned CheckForcedAddon(const StackInterface<BarSymbol>& bars, bool reversed) const;
  // EAN-13 data turned into a book number in place: 0 none, 1 ISBN, 2 ISSN, 3 ISMN. The symbol's check
  // digit comes apart, as the data may have been written without it.
  unsigned IsxxConversion(StackInterface<char>& data, char checkDigit) const;
  bool IsbnConversion(StackInterface<char>& data) const;
  bool IssnConversion(StackInterface<char>& data) const;
  bool IsmnConversion(StackInterface<char>& data, char checkDigit) const;

  // Writers; false when the symbol does not convert or the data area is full.
  bool WriteWPC12(const StackInterface<BarSymbol>& bars, bool reversed, StackInterface<char>& out, bool& upca) const;
  bool WriteWPC8(const StackInterface<BarSymbol>& bars, bool reversed, StackInterface<char>& out) const;
  bool WriteWPC6(const StackInterface<BarSymbol>& bars, bool reversed, StackInterface<char>& out, bool& e1) const;
  bool UpcaConversion(const StackInterface<BarSymbol>& bars, bool reversed, StackInterface<char>& out,
                      bool& e1) const;
  static bool WriteAddon(const BarSymbol* addon, unsigned n, StackInterface<char>& out);

 private:
  bool ReadForward(const ScanLineIterator& line, StackInterface<BarSymbol>& bars, bool inverted,
                   bool& reversed) const;
  bool ReadUpcEFromRight(const ScanLineIterator& line, StackInterface<BarSymbol>& bars, bool inverted) const;
  // The next character in an 8-element window after `current` (which ends with the last character).
  bool NextCharacter(const CommonPartialScanData& current, bool afterGuard, bool inverted, PartialScanData<8>& pair,
                     BarSymbolForWPC& previous, StackInterface<BarSymbol>& bars) const;
  // The normal guard after the last character, its quiet zone and its fit.
  bool EndGuard(const CommonPartialScanData& current, const BarSymbolForWPC& last, bool smart, bool inverted,
                PartialScanData<7>& end) const;
  bool Margin(const CommonPartialScanData& w, std::int64_t length, bool after, bool reference, bool smart,
              bool inverted) const;
  // Reads an add-on after (or, backwards, before) the window; pushes its characters.
  bool ReadAddon(const CommonPartialScanData& from, bool backwards, bool inverted, std::uint32_t moduleWidth,
                 StackInterface<BarSymbol>& bars, bool allow2, bool allow5) const;
  // An add-on's guard and first character stand 7 to 12 modules past the window (before it when
  // backwards).
  bool AddonStartsPast(const CommonPartialScanData& from, bool backwards, bool inverted,
                       std::uint32_t moduleWidth) const;
  // The UPC-E guard's quiet zone past the window, or, with a UPC-E add-on switched on, an add-on
  // standing in it.
  bool UpcEGuardClear(const CommonPartialScanData& w, std::int64_t length, bool after, bool reference, bool inverted,
                      std::uint32_t moduleWidth) const;
  // Answers whether the main symbol alone is taken; when it is not, notes how far past the line
  // an add-on could still stand.
  bool Alone(bool taken, const StackInterface<BarSymbol>& bars, bool reversed, const ScanLineIterator& line) const;
  bool AnyRead() const;
  bool AnyUpcERead() const;
  enum class BlockKind { kCharacter, kCentre, kEnd, kUpcEEnd };
  // One more block of the given kind after the top one, over every line; false when Adjust refuses.
  bool ReadBlock(BlockKind kind, const StackInterface<ScanLineIterator>& lines, StackInterface<MultiLineBlockData>& blocks,
                 bool inverted, bool upcEFromRight) const;

  const WpcSettings& s_;
  bool fromUpcERight_;
  // Written by every 12-character binarization, read by the next Start.
  mutable unsigned forcedAddon_ = 0;
  // The farthest reach past the line of a main symbol refused for want of its add-on.
  mutable std::int32_t missedBefore_ = 0;
  mutable std::int32_t missedAfter_ = 0;
};

}  // namespace DEC2DZarn
