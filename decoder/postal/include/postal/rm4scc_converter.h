// The Royal Mail 4-state character set: four bars per character, two with an upper half and two
// with a lower half; the upper halves of the first three bars give the row, the lower halves the
// column. The UK customer code frames the characters with start and stop bars and a row-and-column
// check character; the Netherlands KIX code has neither and is held to the layout of an address.
#pragma once

#include "postal/postal_converter.h"

namespace DEC2DZarn {

class UKPostalConverter : public PostalConverter {
 public:
  explicit UKPostalConverter(const PostalConverterSettings& settings) : PostalConverter(settings) {}
  using PostalConverter::Start;
  int Start(const StackInterface<char>& states, const StackInterface<char>& rotated, bool* usedRotated,
            DecodedLabel* label) override;
  bool IsFourState() const override { return true; }

  static const char table[37];  // "0-9A-Z" by (row - 1) * 6 + column - 1

 private:
  int StartC(const StackInterface<char>& states, const StackInterface<char>& rotated, bool* usedRotated,
             DecodedLabel* label) const;
  bool CheckStartStop(unsigned n, const ArrayIterator<const char>& it) const;
  // Row and column (1-6) of the four bars from p; false when they are no character.
  bool RowColumn(const ArrayIterator<const char>& it, unsigned p, unsigned* row, unsigned* column) const;
  bool StateToCharacter(unsigned n, const ArrayIterator<const char>& it, DecodedLabel* label) const;
  bool CheckCheckDigit(unsigned n, const ArrayIterator<const char>& it) const;
  bool Style(DecodedLabel* label) const;
};

class NetherlandPostKIXCodeConverter : public PostalConverter {
 public:
  explicit NetherlandPostKIXCodeConverter(const PostalConverterSettings& settings) : PostalConverter(settings) {}
  using PostalConverter::Start;
  int Start(const StackInterface<char>& states, const StackInterface<char>& rotated, bool* usedRotated,
            DecodedLabel* label) override;
  bool IsFourState() const override { return true; }
  bool DetectsErrors() const override { return false; }

  struct Character {
    unsigned char kind;  // 0 digit, 1 letter other than 'X', 2 'X', 255 invalid
    char character;
  };
  // Indexed by e / 3, e = 64 s0 + 16 s1 + 4 s2 + s3 over the character's four bar states.
  static const Character (&table)[86];

 private:
  int StartC(const StackInterface<char>& states, const StackInterface<char>& rotated, bool* usedRotated,
             DecodedLabel* label) const;
  // The characters, appended to the label with their kinds in kinds; false on an invalid one.
  bool StateToCharacter(const ArrayIterator<const char>& it, DecodedLabel* label) const;
  bool CheckFormat(const ArrayIterator<const char>& it) const;
  bool Style(DecodedLabel* label) const;
};

}  // namespace DEC2DZarn
