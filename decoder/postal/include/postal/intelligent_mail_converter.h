// USPS Intelligent Mail barcode: 65 bars give ten 13-bit characters, the characters ten codewords
// and eleven frame-check bits, the codewords a 102-bit value whose CRC-11 must match; the value
// splits into the 20-digit tracking code and a routing code of 0, 5, 9 or 11 digits.
#pragma once

#include <cstdint>

#include "core/containers.h"
#include "postal/postal_converter.h"

namespace DEC2DZarn {

// Characters of the codewords, sorted for bisection with each codeword beside its character.
class USIntelligentMailTable {
 public:
  static constexpr unsigned kSize = 1365;
  USIntelligentMailTable();

  static std::uint16_t ReverseUnsignedShort(std::uint16_t v);
  // Every 13-bit value with `ones` one-bits, in the order of the standard's table routine.
  static void InitializeNof13Table(std::uint16_t* table, unsigned ones, unsigned size);
  static void Quicksort(int first, int last, std::uint16_t* keys, std::uint16_t* values);
  static bool BinarySearch(std::uint16_t key, const std::uint16_t* table, unsigned count, unsigned* index);
  bool ConvertCharacterToCodeWord(std::uint16_t character, std::uint16_t* codeword) const;

 private:
  std::uint16_t characters_[kSize];
  std::uint16_t codewords_[kSize];
};

class USIntelligentMailConverter : public PostalConverter {
 public:
  static constexpr unsigned kBars = 65;
  explicit USIntelligentMailConverter(const PostalConverterSettings& settings) : PostalConverter(settings) {}
  using PostalConverter::Start;
  int Start(const StackInterface<char>& states, const StackInterface<char>& rotated, bool* usedRotated,
            DecodedLabel* label) override;
  bool IsFourState() const override { return true; }
  bool ChecksStrongly() const override { return true; }

  // Per bar: the character (low byte, 0 = A) and bit (high byte) an upper or a lower half sets.
  static const std::uint16_t ascenderTable[kBars];
  static const std::uint16_t descenderTable[kBars];

  bool GetCharactersWithFCS(const ArrayIterator<const char>& it, std::uint16_t* characters) const;
  void GetFCSbitsByBitwiseNegating(std::uint16_t* characters, std::uint16_t* fcs) const;
  bool ConvertCharacterToCodeWord(std::uint16_t* characters) const;
  bool GetFCSfirstBit(std::uint16_t* codewords, std::uint16_t* fcs) const;
  bool ConverToBinaryData(const std::uint16_t* codewords, Array<unsigned, 13>* value) const;
  bool CheckFCS(const Array<unsigned, 13>& value, std::uint16_t fcs) const;
  bool SetOutPutData(const Array<unsigned, 13>& value, DecodedLabel* label) const;
  bool Style(unsigned routingDigits, DecodedLabel* label) const;

 private:
  int StartC(const StackInterface<char>& states, const StackInterface<char>& rotated, bool* usedRotated,
             DecodedLabel* label) const;
  // Codewords of one string (false when a character has none), then the rest of the read.
  bool Characters(const StackInterface<char>& states, std::uint16_t* codewords, std::uint16_t* fcs) const;
  bool Finish(std::uint16_t* codewords, std::uint16_t fcs, DecodedLabel* label) const;

  USIntelligentMailTable table_;
};

}  // namespace DEC2DZarn
