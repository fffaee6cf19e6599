// From an Aztec symbol's module bits to its label: the layer spiral read from the inside out into
// codewords, data codewords read as all zeros or all ones taken as erasures, Reed-Solomon
// correction over the field of the layer count, and the data stream conversion. Also the ideal
// module table of a decoded symbol that its quality record is measured against.
#pragma once

#include <cstdint>

#include "core/containers.h"
#include "core/decoded_label.h"
#include "core/reed_solomon.h"
#include "aztec/aztec_conversion.h"
#include "aztec/aztec_mode.h"

namespace DEC2DZarn {

class AztecCodewordLayer {
 public:
  static constexpr unsigned kMaxCodewords = 1664;
  static constexpr unsigned kMaxErasures = 1660;

  AztecCodewordLayer(RSdecodingOfAztec& rs, const DataStreamConversionForAztecCode& conversion)
      : rs_(rs), conversion_(conversion) {}

  // The table holds the whole symbol, (h, v) at (h + S/2) + S (v + S/2), true a dark module.
  int DecodeBinarizationTable(unsigned layers, unsigned width, unsigned total, unsigned data, bool compact,
                              const BinarizationTableForAztec& table, DecodedLabel& label);
  bool CalcCodeWordFromBinarizationTable(unsigned layers, unsigned width, unsigned total, unsigned data, bool compact,
                                         const BinarizationTableForAztec& table, unsigned& erasureCount);
  bool CorrectErrorsOfCodeWord(unsigned width, unsigned total, unsigned data, unsigned erasureCount,
                               unsigned& corrected);

  // Ideal tables, true a module that shows light: the bullseye and mode ring, then the whole symbol.
  static void CalcCompleteInnerBinarizationTable(bool reversed, bool compact, unsigned long long idealRing,
                                                 BinarizationTableForAztec& table);
  void CalcCompleteBinarizationTable(unsigned layers, unsigned width, unsigned total, bool reversed, bool compact,
                                     unsigned long long idealRing, BinarizationTableForAztec& table) const;

  std::uint16_t* Codewords() { return codewords_.Data(); }
  const int* Erasures() const { return erasures_.Data(); }

 private:
  // One module of a codeword; false when the erasures reach their limit.
  bool SetPartOfCodeWord(bool bit, unsigned width, unsigned data, int erasureLimit, unsigned allOnes,
                         std::uint16_t& word, unsigned& bitIndex, int& wordIndex, unsigned& erasureCount);

  RSdecodingOfAztec& rs_;
  const DataStreamConversionForAztecCode& conversion_;
  Array<std::uint16_t, kMaxCodewords> codewords_;
  Array<int, kMaxErasures> erasures_;
};

// The layer spiral: pairs of modules per side, innermost layer first.
struct AztecLayerWalk {
  // Layer i (from 1), side j (1-4): first module of the first pair, the offset of a pair's second
  // module in the outward direction, pairs per side.
  static void LayerSide(bool compact, unsigned layer, unsigned side, int& h, int& v, int& second, int& pairs);
  // Full-range pairs on a reference-grid line are not data.
  static bool OnReferenceLine(int coordinate);
};

}  // namespace DEC2DZarn
