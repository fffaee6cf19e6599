// The 2 of 5 family: digits as five elements of which two are wide, read character by character
// with windows whose width is predicted from the last measured narrow and wide widths.
#pragma once

#include <cstdint>

#include "linear/bar_symbol_decoder.h"

namespace DEC2DZarn {

// Up to 15 elements with the last classification and the inter-character gap.
class TwoOfFivePartialScanData : public PartialScanData<15> {
 public:
  enum Type {
    kIndustrial = SYMBOLOGY_INDUSTRIAL_2OF5,
    kInterleaved = SYMBOLOGY_INTERLEAVED_2OF5,
    kSCode = SYMBOLOGY_SCODE,
    kMatrix = SYMBOLOGY_MATRIX_2OF5,
    kChinesePost = SYMBOLOGY_CHINESE_POST,
    kIata = SYMBOLOGY_IATA_2OF5
  };
  // A pair symbol whose spaces carry no digit: S-Code's trailing single digit.
  static constexpr unsigned kSingleDigit = 0x400;

  TwoOfFivePartialScanData() : PartialScanData<15>(0) {}
  // The 15-element start window: element i in bit 14 - i, 1 = wide.
  bool CalcBarSymbol(bool reverse, BarSymbol& out);
  // The same in two steps: the eight bars' classification first (bar j in bit 7 - j), then the rest
  // of the reading with those bars.
  bool CalcBarPattern(TwoValuePattern& b) const;
  // The classification's width-ratio test on the eight bars alone (the weights, or the raw widths
  // of a window whose levels separate): true when it fails, and then CalcBarPattern either refuses
  // or finds every bar narrow (its two mean weights equal).
  bool BarsFailRatio() const;
  bool CalcBarSymbol(const TwoValuePattern& b, BarSymbol& out);
  // One character window of the type's geometry; stopCode as the type defines it.
  bool CalcBarSymbolOverlap(int type, bool reverse, bool first, BarSymbol& out, unsigned& stopCode);
  void SetTypeOf2Of5(int type, bool reverse);
  unsigned GetConvertedWidthFirst(int type, bool reverse, unsigned module) const;
  unsigned GetConvertedWidth(int type, bool reverse, int which) const;
  void InitInterCharacterGap(std::int32_t end) { previousEnd = end; }
  void StockInterCharacterGap(const BarSymbol& s) {
    gap = static_cast<unsigned>(s.begin - previousEnd);
    previousEnd = s.end;
  }
  static bool Check20f5Pattern(unsigned pattern);
  // Narrow-element tests over elements first, first + 2, ... except `skip`.
  bool CheckAllNarrowPatternM(int first, int skip) const;
  bool CheckAllNarrowPatternW(int first, int skip) const;

  TwoValuePattern bars{};
  TwoValuePattern spaces{};
  unsigned gap = 0;
  std::int32_t previousEnd = 0;
  unsigned referenceDistance = 0;
  std::int32_t firstBegin = 0;
  std::int32_t firstEnd = 0;

 private:
  bool Interleaved(bool reverse, BarSymbol& out, unsigned& stopCode);
  bool BarsOnly(int type, bool reverse, bool first, BarSymbol& out, unsigned& stopCode);
  bool Matrix(bool reverse, BarSymbol& out, unsigned& stopCode);
  bool ChinesePost(bool reverse, BarSymbol& out, unsigned& stopCode);
  void SplitMatrixWidths(const TwoValuePattern& joint, unsigned wide);
};

class TwoOfFiveDecoder : public BarSymbolDecoder {
 public:
  // Digit of the upper four bits of a valid five-bit pattern, 255 for none.
  static unsigned Digit(unsigned pattern);
  // The kinds read; a start test can hand a window to a reader only when its bars (the eight bar
  // bits of a start window, bar j in bit 7 - j) allow it whatever its spaces are.
  struct Kinds {
    bool industrial, interleaved, matrix, iata, scode, chinese;
  };
  static bool BarsMayStart(unsigned barPattern, const Kinds& kinds);

  TwoOfFiveDecoder(const DecoderDetailSettings& detail, const RateForTuningCalculator& tuning, const TwoOfFiveSettings& group)
      : BarSymbolDecoder(SYMBOLOGY_INDUSTRIAL_2OF5, detail, tuning), group_(group) {}

  bool ExecuteBinarization(const ScanLineIterator& line, StackInterface<BarSymbol>& bars, bool& inverted,
                           bool& reversed) const override;
  bool CheckCheckDigit(const StackInterface<BarSymbol>& bars, bool reversed) const override;
  bool Start(const StackInterface<BarSymbol>& bars, bool reversed, LabelText& out) const override;
  bool IsEnableStartBarSymbolList() const override { return false; }
  bool KeepsReadState() const override { return true; }
  std::uint32_t ReadState() const override { return static_cast<std::uint32_t>(type_); }
  void RestoreReadState(std::uint32_t state) const override { type_ = static_cast<int>(state); }

 private:
  // The readers a start test hands a position to; kSCodeOne reads one bars-only S-Code digit.
  enum Reader { kIndustrial, kMatrix, kChinesePost, kIata, kInterleaved, kSCode, kSCodeOne };
  struct Parameter {
    int type;
    int firstCount;
    unsigned maxChars;
    bool skipOne;
    bool otherColour;
    bool startAlone;
    unsigned stopCode;
    bool smart;
    unsigned startCharacter;  // the pattern pushed for a start that stands alone
  };
  bool Margin(const CommonPartialScanData& w, bool negative, unsigned length, bool after, bool inner,
              unsigned skip) const;
  bool Read(TwoOfFivePartialScanData& w, const BarSymbol& start, bool reverse, bool negative, const Parameter& p,
            StackInterface<BarSymbol>& bars) const;
  bool TryType(const TwoOfFivePartialScanData& window, const BarSymbol& start, Reader reader, bool reverse,
               bool negative, StackInterface<BarSymbol>& bars) const;
  bool InterleavedChecked() const;
  // The type found by the last binarization, read back by the check and the label.
  mutable int type_ = TwoOfFivePartialScanData::kInterleaved;
  const TwoOfFiveSettings& group_;
};

}  // namespace DEC2DZarn
