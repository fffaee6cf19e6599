/*
 * Turns the bars of a USPS Intelligent Mail symbol into digits, trying the bars as read and then
 * the rotated reading. Each attempt goes from bars to ten 13-bit characters, to codewords, to one
 * large number and then to tracking and routing digits. These steps rewrite one ten-entry array in
 * place, so their order matters. Eleven check bits gathered on the way must match a checksum of
 * the number before text is written.
 */
#include "postal/intelligent_mail_converter.h"

#include "postal/byte_number.h"

namespace DEC2DZarn {

int USIntelligentMailConverter::Start(const StackInterface<char>& states, const StackInterface<char>& rotated,
                                      bool* usedRotated, DecodedLabel* label) {
  if (!IsEnabled()) return 0;
  return StartC(states, rotated, usedRotated, label);
}

int USIntelligentMailConverter::StartC(const StackInterface<char>& states, const StackInterface<char>& rotated,
                                       bool* usedRotated, DecodedLabel* label) const {
  if (states.Count() != kBars || rotated.Count() != kBars) return 0;
  std::uint16_t codewords[10];
  std::uint16_t fcs = 0;
  label->dataStack.Clear();
  if (Characters(states, codewords, &fcs) && Finish(codewords, fcs, label)) {
    *usedRotated = false;
    return 1;
  }
  // Finish can fail after appending text, so the label is emptied again. Characters rebuilds the
  // codewords and check bits from zero.
  label->dataStack.Clear();
  if (!Characters(rotated, codewords, &fcs) || !Finish(codewords, fcs, label)) return 0;
  *usedRotated = true;
  return 1;
}

bool USIntelligentMailConverter::Characters(const StackInterface<char>& states, std::uint16_t* codewords,
                                            std::uint16_t* fcs) const {
  const auto it = ArrayIterator<const char>::Forward(states.first, states.top);
  if (!GetCharactersWithFCS(it, codewords)) return false;
  // Inverted characters are restored before the lookup, as the table holds only patterns with five
  // or two ones.
  GetFCSbitsByBitwiseNegating(codewords, fcs);
  return ConvertCharacterToCodeWord(codewords);
}

bool USIntelligentMailConverter::Finish(std::uint16_t* codewords, std::uint16_t fcs, DecodedLabel* label) const {
  Array<unsigned, 13> value;
  return GetFCSfirstBit(codewords, &fcs) && ConverToBinaryData(codewords, &value) && CheckFCS(value, fcs) &&
         SetOutPutData(value, label);
}

bool USIntelligentMailConverter::GetCharactersWithFCS(const ArrayIterator<const char>& it,
                                                      std::uint16_t* characters) const {
  for (unsigned i = 0; i < 10; ++i) characters[i] = 0;
  for (unsigned b = 0; b < kBars; ++b) {
    const int s = BarAt(it, b);
    if (s < 0 || s > 3) return false;
    unsigned top = 0, bottom = 0;
    SplitTopAndBottom(static_cast<unsigned>(s), &top, &bottom);
    if (top != 0) characters[ascenderTable[b] & 0xFF] |= static_cast<std::uint16_t>(1u << (ascenderTable[b] >> 8));
    if (bottom != 0) characters[descenderTable[b] & 0xFF] |= static_cast<std::uint16_t>(1u << (descenderTable[b] >> 8));
  }
  return true;
}

void USIntelligentMailConverter::GetFCSbitsByBitwiseNegating(std::uint16_t* characters, std::uint16_t* fcs) const {
  *fcs = 0;
  for (unsigned i = 0; i < 10; ++i) {
    unsigned ones = 0;
    for (unsigned x = characters[i]; x != 0; x >>= 1) ones += x & 1;
    // Inversion turns 5 or 2 ones into 8 or 11. For example, 0x1FFC becomes 0x0003 and check bit i
    // is set.
    if (ones >= 6) {
      characters[i] = static_cast<std::uint16_t>(~characters[i] & 0x1FFF);
      *fcs = static_cast<std::uint16_t>(*fcs | (1u << i));
    }
  }
}

bool USIntelligentMailConverter::ConvertCharacterToCodeWord(std::uint16_t* characters) const {
  for (unsigned i = 0; i < 10; ++i) {
    if (!table_.ConvertCharacterToCodeWord(characters[i], &characters[i])) return false;
  }
  return true;
}

bool USIntelligentMailConverter::GetFCSfirstBit(std::uint16_t* codewords, std::uint16_t* fcs) const {
  // Check bit 10 travels as 659 added to the first codeword: 700 becomes 41 with the bit set.
  if (codewords[0] >= 659) {
    codewords[0] = static_cast<std::uint16_t>(codewords[0] - 659);
    *fcs = static_cast<std::uint16_t>(*fcs | (1u << 10));
  }
  // The last codeword is stored doubled, so an odd one is refused and 1270 becomes 635.
  if (codewords[9] % 2 != 0) return false;
  codewords[9] = static_cast<std::uint16_t>(codewords[9] / 2);
  return true;
}

bool USIntelligentMailConverter::ConverToBinaryData(const std::uint16_t* codewords, Array<unsigned, 13>* value) const {
  ByteNumberClear(value);
  for (unsigned i = 0; i < 10; ++i) {
    // The zero multiplier starts the number from codeword 0 alone. The last step uses 636 because
    // codeword 9 was halved.
    const unsigned multiplier = i == 0 ? 0 : (i == 9 ? 636 : 1365);
    if (!ByteNumberMulAdd(value, multiplier, codewords[i])) return false;
  }
  return true;
}

bool USIntelligentMailConverter::CheckFCS(const Array<unsigned, 13>& value, std::uint16_t fcs) const {
  // An 11-bit CRC over 102 bits, high bit first. From 0x7FF, a one bit gives 0x7FE and a zero bit
  // 0x0CB.
  unsigned reg = 0x7FF;
  const auto feed = [&reg](unsigned byte, unsigned bits) {
    for (unsigned b = bits; b-- > 0;) {
      const unsigned bit = (byte >> b) & 1;
      reg = ((reg ^ (bit << 10)) & 0x400) != 0 ? ((reg << 1) ^ 0xF35) & 0x7FF : (reg << 1) & 0x7FF;
    }
  };
  feed(value[12] & 0x3F, 6);
  for (unsigned i = 12; i-- > 0;) feed(value[i] & 0xFF, 8);
  return reg == fcs;
}

bool USIntelligentMailConverter::SetOutPutData(const Array<unsigned, 13>& value, DecodedLabel* label) const {
  Array<unsigned, 13> v = value;
  char tracking[20];
  // Digits come off last to first. The second digit has radix 5, so it is 0 to 4, and the routing
  // value remains.
  for (unsigned j = 19; j >= 2; --j) tracking[j] = static_cast<char>('0' + ByteNumberDivide(&v, 10));
  tracking[1] = static_cast<char>('0' + ByteNumberDivide(&v, 5));
  tracking[0] = static_cast<char>('0' + ByteNumberDivide(&v, 10));
  std::uint64_t r = 0;
  if (!ByteNumberToU64(v, &r)) return false;
  unsigned digits = 0;
  std::uint64_t routing = 0;
  if (r == 0) {
    digits = 0;
  } else if (r <= 100000ULL) {
    // Each routing length has its own range, which keeps leading zeros distinct: 1 means 00000,
    // 100000 means 99999 and 100001 means nine zeros.
    digits = 5, routing = r - 1;
  } else if (r <= 1000100000ULL) {
    digits = 9, routing = r - 100001ULL;
  } else if (r <= 101000100000ULL) {
    digits = 11, routing = r - 1000100001ULL;
  } else {
    return false;
  }
  char text[31];
  for (unsigned i = 0; i < 20; ++i) text[i] = tracking[i];
  for (unsigned i = digits; i-- > 0;) {
    text[20 + i] = static_cast<char>('0' + routing % 10);
    routing /= 10;
  }
  if (!label->Append(text, 20 + digits) || !Style(digits, label)) return false;
  label->SetIdentifier(SYMBOLOGY_INTELLIGENT_MAIL);
  return true;
}

bool USIntelligentMailConverter::Style(unsigned routingDigits, DecodedLabel* label) const {
  if (!DelimitersOn()) return true;
  const int c = Delimiter();
  // Positions count the delimiters already inserted: 23 is the 20 tracking digits plus three
  // delimiters, just before the routing digits.
  if (!InsertDelimiter(c, 2, label) || !InsertDelimiter(c, 6, label) || !InsertDelimiter(c, 13, label)) return false;
  return routingDigits == 0 || InsertDelimiter(c, 23, label);
}

}  // namespace DEC2DZarn
