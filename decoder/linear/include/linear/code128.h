// Code 128 (with GS1-128, reader programming and message append) read from scan lines.
#pragma once

#include <cstdint>

#include "linear/bar_symbol_decoder.h"
#include "linear/multi_line.h"

namespace DEC2DZarn {

// Six-element window of one Code 128 character.
class Code128PartialScanData : public PartialScanData<6> {
 public:
  Code128PartialScanData() : PartialScanData<6>(2) {}
  // Recognition by element weights.
  bool CalcBarSymbolPart(bool reversed, BarSymbol& out) const;
  // CalcBarSymbolPart kept only when it reads the start (forwards) or the stop (backwards).
  bool CalcOpeningBarSymbolPart(bool reversed, BarSymbol& out) const;
  // CalcOpeningBarSymbolPart of the blur-corrected window (Correct on a copy), this one unchanged.
  bool CalcCorrectedOpeningBarSymbolPart(bool reversed, BarSymbol& out) const;
  // Recognition by bar-plus-space pairs, which ink spread leaves unchanged.
  bool CalcBarSymbolForBigger(bool reversed, BarSymbol& out) const;
  // CalcBarSymbolForBigger kept only when it reads the start (forwards) or the stop (backwards).
  bool CalcOpeningBarSymbolForBigger(bool reversed, BarSymbol& out) const;
};

class Code128Decoder : public BarSymbolDecoder {
 public:
  // Function characters as the symbol table codes them.
  enum : std::uint8_t {
    kFnc1 = 0x80, kFnc2 = 0x81, kFnc3 = 0x82, kFnc4 = 0x83, kShift = 0x84,
    kCodeA = 0x85, kCodeB = 0x86, kCodeC = 0x87,
    kStartA = 0x89, kStartB = 0x8A, kStartC = 0x8B, kStop = 0x8C, kNone = 0x8D,
  };
  static constexpr std::uint32_t kStopPattern = 453;
  static constexpr std::uint32_t kCodablockFRow = SYMBOLOGY_CODABLOCK_F;

  // 256 rows of {code set A, code set B, code set C, symbol value}; row = pattern >> 2.
  static const std::uint8_t (&Table())[256][4];
  static bool IsStartPattern(std::uint32_t pattern);
  // Symbol value 0-106 of a pattern word, 255 when it is no character.
  static unsigned ValueOf(std::uint32_t pattern);
  // The stop's final bar of two modules beside its six elements `first` to `last` in line order: the
  // line's element after them forwards, before them backwards (line.current, the stop's first element).
  static bool FinalBarFits(const PartialScanElement& first, const PartialScanElement& last,
                           const ScanElement* after, const ScanLineIterator& line, bool reversed, bool negative);

  // Whether a character recognised in a six-element window (`pattern`) fits the window's bar-plus-
  // space sums, which ink spread leaves as printed, about as well as any other character does.
  static bool PairsAgree(const CommonPartialScanData& window, bool reversed, std::uint32_t pattern);

  Code128Decoder(const DecoderDetailSettings& detail, const RateForTuningCalculator& tuning, const Code128Settings& code128,
                 const Gs1_128Settings& gs1, const CodablockFSettings& codablock, bool bigger, bool negative)
      : BarSymbolDecoder(SYMBOLOGY_CODE128, detail, tuning),
        code128_(code128),
        gs1_(gs1),
        codablock_(codablock),
        bigger_(bigger),
        negative_(negative) {}

  bool ExecuteBinarization(const ScanLineIterator& line, StackInterface<BarSymbol>& bars, bool& inverted,
                           bool& reversed) const override;
  // Pairs this decoder (reading by element weights) with the one reading the same polarity by pairs:
  // both start searches walk the same windows, so while a candidate session is open (session
  // nonzero) this one's search also keeps the other's start for its next call on that candidate.
  void ShareStartWith(const Code128Decoder& pairs, const std::uint32_t& session) {
    pairs_ = &pairs;
    session_ = &session;
    pairs.session_ = &session;
  }
  bool CheckCheckDigit(const StackInterface<BarSymbol>& bars, bool reversed) const override;
  bool Start(const StackInterface<BarSymbol>& bars, bool reversed, LabelText& out) const override;
  bool CountModule(const StackInterface<BarSymbol>& bars, unsigned& modules) const override;
  bool ReadsBlocks() const override { return true; }
  bool ExecuteBlockBinarization(const StackInterface<ScanLineIterator>& lines,
                                StackInterface<MultiLineBlockData>& blocks, bool inverted,
                                bool& reversed) const override;
  bool MakeBarSymbolArray(const StackInterface<MultiLineBlockData>& blocks, bool& reversed,
                          StackInterface<BarSymbol>& bars, unsigned& smallestVote) const override;

  struct Translation {
    unsigned modifier = 0;
    int setBeforeLast = 0;  // code set in force before and after the last data character
    int setAfterLast = 0;
    bool lastPairFourBytes = false;  // the last two data characters appended four bytes
  };
  // Translates the symbols into bytes and modifier bits (no option applied); false on a
  // malformed symbol or a full data area.
  static bool Translate(const StackInterface<BarSymbol>& bars, bool reversed, StackInterface<char>& data,
                        Translation& info);

 private:
  bool Recognise(Code128PartialScanData& window, bool reversed, BarSymbol& out) const;
  // The last start of a start search (its symbol and window).
  struct FoundStart {
    bool found = false;
    BarSymbol symbol{};
    Code128PartialScanData window;
  };
  // The start search from a window whose first margin passed; `pairs`, when given, gets the start
  // the pair-reading decoder of this polarity finds over the same windows.
  // quiet and skip: the quiet-zone settings Margin reads.
  void FindStart(Code128PartialScanData& w, bool reversed, unsigned quiet, unsigned skip, FoundStart& mine,
                 FoundStart* pairs) const;
  // A start kept for this decoder by its partner, with the session and line it belongs to.
  struct SharedStart {
    std::uint32_t session = 0;
    ScanLineIterator line{};
    FoundStart start;
  };
  // skipCount -1: the smart quiet-zone setting decides.
  bool Margin(const CommonPartialScanData& window, std::int32_t width, bool after, bool inner, int skipCount = -1) const;
  // Margin(window, width, false, false) with the settings it reads given.
  bool MarginOf(const CommonPartialScanData& window, std::int32_t width, unsigned quiet, unsigned skip) const;

  const Code128Settings& code128_;
  const Gs1_128Settings& gs1_;
  const CodablockFSettings& codablock_;
  bool bigger_;
  bool negative_;
  const Code128Decoder* pairs_ = nullptr;
  mutable const std::uint32_t* session_ = nullptr;
  mutable SharedStart shared_;
  // One vote list per block position of a multi-line read.
  mutable VoteList votes_[256];
};

}  // namespace DEC2DZarn
