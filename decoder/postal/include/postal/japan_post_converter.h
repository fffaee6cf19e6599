// Japan Post customer barcode: start pair, twenty characters of three bars, a modulo-19 check
// character and a stop pair, 67 bars. Control codes CC1-CC3 turn the next digit into a letter.
#pragma once

#include "postal/postal_converter.h"

namespace DEC2DZarn {

class JapanesePostConverter : public PostalConverter {
 public:
  explicit JapanesePostConverter(const PostalConverterSettings& settings) : PostalConverter(settings) {}
  using PostalConverter::Start;
  int Start(const StackInterface<char>& states, const StackInterface<char>& rotated, bool* usedRotated,
            DecodedLabel* label) override;
  bool IsFourState() const override { return true; }

  struct Character {
    unsigned char value;  // 0-9 digits, 10 hyphen, 11-18 CC1-CC8, 255 invalid
    char character;
  };
  // Indexed by e / 3, e = 16 s0 + 4 s1 + s2 over the character's three bar states.
  static const Character table[22];
  // The letter of a digit after CC1, CC2 or CC3 (0: none).
  static const char tableCC1[22];
  static const char tableCC2[22];
  static const char tableCC3[22];

 private:
  int StartC(const StackInterface<char>& states, const StackInterface<char>& rotated, bool* usedRotated,
             DecodedLabel* label) const;
  bool CheckStartStop(const ArrayIterator<const char>& it) const;
  // Value of the three bars from position p (255 when invalid), with its table index.
  unsigned CharacterAt(const ArrayIterator<const char>& it, unsigned p, unsigned* index) const;
  bool StateToCharacter(const ArrayIterator<const char>& it, DecodedLabel* label) const;
  bool CheckCheckDigit(const ArrayIterator<const char>& it) const;
  bool AddCheckDigitChar(unsigned value, DecodedLabel* label) const;
  bool Style(DecodedLabel* label) const;
};

}  // namespace DEC2DZarn
