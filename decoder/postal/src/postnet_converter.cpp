/*
 * Reads a row of tall and short bars as digits, five bars to a digit between two tall frame bars.
 * StartC fixes the reading direction, fills the label through StateToCharacter and accepts it only
 * when the check sum also holds. The label is cleared before reading and may keep a partial result
 * when 0 is returned.
 */
#include "postal/postnet_converter.h"

namespace DEC2DZarn {

// Bar weights 7, 4, 2, 1, 0; two marked bars per digit, and 7 + 4 marks 0.
const TwoStatePostalConverter::Digit TwoStatePostalConverter::table[16] = {
    {255, 0},   {1, '1'}, {2, '2'},   {3, '3'},   {4, '4'},   {5, '5'},   {6, '6'},   {255, 0},
    {7, '7'},   {8, '8'}, {9, '9'},   {255, 0},   {0, '0'},   {255, 0},   {255, 0},   {255, 0},
};

int TwoStatePostalConverter::Start(bool reverse, const StackInterface<char>& states, DecodedLabel* label) {
  if (!IsEnabled()) return 0;
  return StartC(reverse, states, label);
}

int TwoStatePostalConverter::StartC(bool reverse, const StackInterface<char>& states, DecodedLabel* label) const {
  const unsigned n = states.Count();
  if (!AcceptsLength(n)) return 0;
  label->dataStack.Clear();
  const ArrayIterator<const char> it = reverse ? ArrayIterator<const char>::Backward(states.top, states.first)
                                               : ArrayIterator<const char>::Forward(states.first, states.top);
  if (BarAt(it, 0) != 1 || BarAt(it, n - 1) != 1) return 0;
  if (!StateToCharacter(n, it, label)) return 0;
  return CheckCheckDigit(n, it) ? 1 : 0;
}

unsigned TwoStatePostalConverter::GroupValue(const ArrayIterator<const char>& it, unsigned p) const {
  unsigned pattern = 0, tall = 0;
  for (unsigned j = 0; j < 5; ++j) {
    const char b = BarAt(it, p + j);
    if (b != 0 && b != 1) return 255;
    tall += static_cast<unsigned>(b);
    pattern = pattern * 2 + static_cast<unsigned>(planet_ ? 1 - b : b);
  }
  if (tall != (planet_ ? 3u : 2u)) return 255;
  // The last bar has weight 0 and follows from the count of tall bars, so halving drops it: bars 0
  // 1 0 0 1 give 9, and entry 4 is the digit 4. With planet_ set the bars were inverted above, so
  // three tall bars also leave two marks.
  return table[pattern / 2].value;
}

bool TwoStatePostalConverter::StateToCharacter(unsigned n, const ArrayIterator<const char>& it, DecodedLabel* label) const {
  for (unsigned p = 1; p + 1 < n; p += 5) {
    const unsigned v = GroupValue(it, p);
    if (v == 255) return false;
    const char c = static_cast<char>('0' + v);
    // This holds for the last group, the check digit: with n = 32, p is 26 and both sides are 30.
    if (p + 4 == n - 2) {
      if (TransmitCheck() && !label->Append(c)) return false;
      break;
    }
    if (!label->Append(c)) return false;
  }
  if (!Style(n, label)) return false;
  label->SetIdentifier(planet_ ? SYMBOLOGY_US_PLANET : SYMBOLOGY_US_POSTNET);
  return true;
}

bool TwoStatePostalConverter::CheckCheckDigit(unsigned n, const ArrayIterator<const char>& it) const {
  unsigned sum = 0;
  for (unsigned p = 1; p + 1 < n; p += 5) sum += GroupValue(it, p);
  // The check digit is part of the sum, so 1 2 3 4 5 needs a 5 to reach 20.
  return sum % 10 == 0;
}

bool USPostnetConverter::Style(unsigned n, DecodedLabel* label) const {
  if (!DelimitersOn()) return true;
  // 52 bars are two frame bars and ten groups: nine digits and the check digit.
  if (n == 52 && !InsertDelimiter(Delimiter(), 5, label)) return false;
  return !TransmitCheck() || DelimitBeforeLast(label);
}

bool USPlanetConverter::Style(unsigned, DecodedLabel* label) const {
  if (!DelimitersOn()) return true;
  if (!InsertDelimiter(Delimiter(), 2, label)) return false;
  return !TransmitCheck() || DelimitBeforeLast(label);
}

}  // namespace DEC2DZarn
