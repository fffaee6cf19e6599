// The Aztec mode-message ring as bits: orientation marks of the twelve corner modules, the mode
// message under its GF(16) code (layers and data codewords, or a rune's byte), and the ideal ring
// the quality record is measured against. Module coordinates (h, v) count from the bullseye
// centre, v towards side 0 (the top of an upright symbol).
#pragma once

#include <cstdint>

#include "core/containers.h"
#include "core/reed_solomon.h"

namespace DEC2DZarn {

// Module bits of a symbol or of its mode-message ring: entry (h + S/2) + S (v + S/2), S the
// columns; true a dark module.
using BinarizationTableForAztec = VariableSizeVirtualTable<bool>;

// One step in direction d (0 towards side 0, 1 side 1, 2 side 2, 3 side 3).
struct StepToDirection {
  static void Get(unsigned d, int n, int& h, int& v);
};

// Corner i between sides i - 1 and i: 0 top-left, 1 top-right, 2 bottom-right, 3 bottom-left.
struct RegionCornerCoord {
  static void Get(unsigned corner, int n, int& h, int& v);
};

// Orientation a: the symbol's top-left corner (three dark marks) is corner a of the finder grid.
struct OrientationPattern {
  int orientation;
  bool mirrored;

  bool BitsToPattern(std::uint16_t bits);
  // The finder-grid module that shows the symbol's module (h, v).
  void GridModule(int h, int v, int& gh, int& gv) const;
};

struct PossibleOrientationPatterns {
  OrientationPattern first;
  OrientationPattern second;
  bool secondValid;

  bool CalcPossibleOrientationPatterns(std::uint16_t bits);
};

struct ModeMessageInformation {
  static const unsigned short CompactMaxWordCount[4];
  static const unsigned short FullRangeMaxWordCount[32];

  unsigned layers;
  unsigned width;  // codeword bits
  unsigned total;  // codewords
  unsigned data;   // data codewords
  bool rune;
  unsigned char runeValue;

  bool SetModeMessageData(unsigned layers, unsigned dataWords, bool compact);
};

class ModeBitsDecoder {
 public:
  // bits as read clockwise from the finder grid's corner 0 (28 compact, 40 full range).
  bool Start(const unsigned long long& bits, bool compact, const OrientationPattern& pattern, bool runes,
             bool wantIdealRing, RSdecodingOfAztec& rs, ModeMessageInformation& info,
             unsigned long long& idealRing) const;

  static unsigned long long SortModeBits(unsigned long long bits, bool compact, const OrientationPattern& pattern);
  static void SortRunesBitsAgain(const OrientationPattern& pattern, unsigned long long& ring);

 private:
  static bool DecodeSortedCompactModeBits(unsigned long long bits, bool runes, bool wantIdealRing,
                                          RSdecodingOfAztec& rs, ModeMessageInformation& info,
                                          unsigned long long& idealRing);
  static bool DecodeSortedFullRangeModeBits(unsigned long long bits, bool wantIdealRing, RSdecodingOfAztec& rs,
                                            ModeMessageInformation& info, unsigned long long& idealRing);
};

// Reading the mode-message table (11 x 11 compact, 15 x 15 full range: the bullseye and its ring).
struct AztecModeTable {
  static void AddOrientationBitsOfCorner(const BinarizationTableForAztec& table, bool compact, unsigned corner,
                                         std::uint16_t& bits);
  static bool CalcOrientation(const BinarizationTableForAztec& table, bool compact,
                              PossibleOrientationPatterns& patterns);
  static bool CalcModeBits(const BinarizationTableForAztec& table, bool compact, unsigned long long& bits);
};

}  // namespace DEC2DZarn
