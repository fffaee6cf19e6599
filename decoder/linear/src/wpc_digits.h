// A read UPC/EAN symbol's digits, shared by its checks and its label writers: digits and parities
// by position, the leading digit, the UPC-E digits and their expansion, and where the add-on lies.
#pragma once

#include <cstdint>

#include "linear/wpc.h"

namespace DEC2DZarn {
namespace wpc_digits {

// Digits of the main characters from the check character (position 0) towards the first.
inline std::uint8_t DigitAt(const StackInterface<BarSymbol>& bars, bool reversed, unsigned main, unsigned position) {
  const unsigned index = reversed ? position : main - 1 - position;
  return WPCDecoder::Lookup(bars.first[index].value).digit;
}
inline std::uint8_t ParityAt(const StackInterface<BarSymbol>& bars, bool reversed, unsigned main, unsigned position) {
  const unsigned index = reversed ? position : main - 1 - position;
  return WPCDecoder::Lookup(bars.first[index].value).parity;
}

// Leading digit of a 12-character symbol from the parities of its left half; 255 for none.
inline std::uint8_t LeadingDigit(const StackInterface<BarSymbol>& bars, bool reversed) {
  if (bars.Count() < 12) return WPCDecoder::kNone;
  unsigned pattern = 0;
  for (unsigned p = 6; p < 12; ++p) {
    const std::uint8_t parity = ParityAt(bars, reversed, 12, p);
    if (parity > 1) return WPCDecoder::kNone;
    if (parity != 1) pattern |= 1u << (p - 6);
  }
  return WPCDecoder::EvenOddTable()[pattern];
}

// The six UPC-E characters in reading order (left to right as printed).
inline bool UpcEDigits(const StackInterface<BarSymbol>& bars, bool reversed, std::uint8_t digit[6], unsigned& pattern) {
  if (bars.Count() < 6) return false;
  pattern = 0;
  for (unsigned k = 0; k < 6; ++k) {
    const BarSymbol& b = bars.first[reversed ? 5 - k : k];
    const WPCDecoder::Entry e = WPCDecoder::Lookup(b.value);
    if (e.digit > 9) return false;
    digit[k] = e.digit;
    if (e.parity == 0) pattern |= 1u << (5 - k);
  }
  return true;
}

// The UPC-A digits 2-11 of a UPC-E (after the number system).
inline void ExpandUpcE(const std::uint8_t d[6], std::uint8_t out[10]) {
  const std::uint8_t d1 = d[0], d2 = d[1], d3 = d[2], d4 = d[3], d5 = d[4], d6 = d[5];
  std::uint8_t x[10] = {};
  if (d6 <= 2) {
    const std::uint8_t v[10] = {d1, d2, d6, 0, 0, 0, 0, d3, d4, d5};
    for (int i = 0; i < 10; ++i) x[i] = v[i];
  } else if (d6 == 3) {
    const std::uint8_t v[10] = {d1, d2, d3, 0, 0, 0, 0, 0, d4, d5};
    for (int i = 0; i < 10; ++i) x[i] = v[i];
  } else if (d6 == 4) {
    const std::uint8_t v[10] = {d1, d2, d3, d4, 0, 0, 0, 0, 0, d5};
    for (int i = 0; i < 10; ++i) x[i] = v[i];
  } else {
    const std::uint8_t v[10] = {d1, d2, d3, d4, d5, 0, 0, 0, 0, d6};
    for (int i = 0; i < 10; ++i) x[i] = v[i];
  }
  for (int i = 0; i < 10; ++i) out[i] = x[i];
}

// Number system and check digit of a UPC-E from its parity pattern; false for none.
inline bool UpcEParity(unsigned pattern, unsigned& numberSystem, unsigned& check) {
  numberSystem = pattern >= 32 ? 1 : 0;
  const std::uint8_t d = WPCDecoder::EvenOddTable()[numberSystem != 0 ? pattern ^ 63u : pattern];
  if (d > 9) return false;
  check = d;
  return true;
}

inline bool PushDigit(StackInterface<char>& out, unsigned d) { return out.Push(static_cast<char>('0' + d)); }

// Number of main characters of a stack, and where its add-on starts and how long it is.
struct Layout {
  unsigned main = 0;
  unsigned addon = 0;
};
inline bool LayoutOf(const StackInterface<BarSymbol>& bars, Layout& l) {
  switch (bars.Count()) {
    case 6: l = {6, 0}; return true;
    case 8:
      if (bars.first[6].value < 128) {
        l = {8, 0};
      } else {
        l = {6, 2};
      }
      return true;
    case 10: l = {8, 2}; return true;
    case 11: l = {6, 5}; return true;
    case 12: l = {12, 0}; return true;
    case 13: l = {8, 5}; return true;
    case 14: l = {12, 2}; return true;
    case 17: l = {12, 5}; return true;
    default: return false;
  }
}

}  // namespace wpc_digits
}  // namespace DEC2DZarn
