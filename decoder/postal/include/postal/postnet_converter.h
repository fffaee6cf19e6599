// US Postnet and Planet: a tall frame bar at each end and five bars per digit between them, the last
// digit a modulo-10 check. Postnet marks a digit with two tall bars, Planet with three.
#pragma once

#include "postal/postal_converter.h"

namespace DEC2DZarn {

class TwoStatePostalConverter : public PostalConverter {
 public:
  using PostalConverter::Start;
  int Start(bool reverse, const StackInterface<char>& states, DecodedLabel* label) override;
  bool IsFourState() const override { return false; }

  struct Digit {
    unsigned char value;  // 255: no digit
    char character;
  };
  // Indexed by a digit's five bars (Postnet marking, first bar the highest bit) shifted right by one.
  static const Digit table[16];

 protected:
  TwoStatePostalConverter(const PostalConverterSettings& settings, bool planet) : PostalConverter(settings), planet_(planet) {}
  virtual bool AcceptsLength(unsigned n) const = 0;
  virtual bool Style(unsigned n, DecodedLabel* label) const = 0;

 private:
  int StartC(bool reverse, const StackInterface<char>& states, DecodedLabel* label) const;
  // The digit of the five bars from position p; 255 when they are no digit.
  unsigned GroupValue(const ArrayIterator<const char>& it, unsigned p) const;
  bool StateToCharacter(unsigned n, const ArrayIterator<const char>& it, DecodedLabel* label) const;
  bool CheckCheckDigit(unsigned n, const ArrayIterator<const char>& it) const;

  bool planet_;
};

class USPostnetConverter : public TwoStatePostalConverter {
 public:
  explicit USPostnetConverter(const PostalConverterSettings& settings) : TwoStatePostalConverter(settings, false) {}

 protected:
  bool AcceptsLength(unsigned n) const override { return n == 32 || n == 37 || n == 52 || n == 62; }
  bool Style(unsigned n, DecodedLabel* label) const override;
};

class USPlanetConverter : public TwoStatePostalConverter {
 public:
  explicit USPlanetConverter(const PostalConverterSettings& settings) : TwoStatePostalConverter(settings, true) {}

 protected:
  bool AcceptsLength(unsigned n) const override { return n == 62 || n == 72; }
  bool Style(unsigned n, DecodedLabel* label) const override;
};

}  // namespace DEC2DZarn
