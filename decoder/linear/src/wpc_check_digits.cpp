// UPC/EAN check characters: EAN-13/UPC-A, EAN-8, UPC-E and the two add-ons.
#include "linear/wpc.h"

#include "wpc_digits.h"
#include "wpc_kit.h"

namespace DEC2DZarn {

using wpc_digits::DigitAt;
using wpc_digits::ExpandUpcE;
using wpc_digits::Layout;
using wpc_digits::LayoutOf;
using wpc_digits::LeadingDigit;
using wpc_digits::ParityAt;
using wpc_digits::UpcEDigits;
using wpc_digits::UpcEParity;

bool WPCDecoder::CheckWPC12(const StackInterface<BarSymbol>& bars, bool reversed) {
  if (bars.Count() < 12) return false;
  for (unsigned p = 0; p < 6; ++p) {
    // Position 0 is the check character, so these six are the right half, where each character
    // needs parity 1.
    if (ParityAt(bars, reversed, 12, p) != 1) return false;
  }
  const std::uint8_t lead = LeadingDigit(bars, reversed);
  if (lead > 9) return false;
  // The leading digit stands at position 12, an even one, and so has weight 1.
  unsigned sum = lead;
  for (unsigned p = 0; p < 12; ++p) {
    const std::uint8_t d = DigitAt(bars, reversed, 12, p);
    if (d > 9) return false;
    sum += (p % 2 == 0) ? d : 3u * d;
  }
  return sum % 10 == 0;
}

bool WPCDecoder::CheckWPC8(const StackInterface<BarSymbol>& bars, bool reversed) {
  if (bars.Count() < 8) return false;
  unsigned sum = 0;
  for (unsigned p = 0; p < 8; ++p) {
    const Entry e = Lookup(bars.first[reversed ? p : 7 - p].value);
    // The half that holds the check character needs parity 1 and the other half parity 0, so
    // swapped halves fail.
    if (e.digit > 9 || e.parity != (p < 4 ? 1 : 0)) return false;
    sum += (p % 2 == 0) ? e.digit : 3u * e.digit;
  }
  return sum % 10 == 0;
}

bool WPCDecoder::CheckWPC6(const StackInterface<BarSymbol>& bars, bool reversed) {
  std::uint8_t d[6];
  unsigned pattern = 0, system = 0, check = 0;
  // Number system and check digit have no characters of their own; both come from the parity
  // pattern.
  if (!UpcEDigits(bars, reversed, d, pattern) || !UpcEParity(pattern, system, check)) return false;
  std::uint8_t x[10];
  ExpandUpcE(d, x);
  unsigned sum = system * 3;
  // Digits 123456 expand to 1234500006: 9 + 3 * 12 = 45 with system 0, so the check digit must be
  // 5.
  for (int i = 0; i < 10; ++i) sum += (i % 2 == 1) ? 3u * x[i] : x[i];
  return (sum + check) % 10 == 0;
}

bool WPCDecoder::CheckAddon2(const BarSymbol* addon) {
  const Entry a = Lookup(addon[0].value), b = Lookup(addon[1].value);
  if (a.digit > 9 || b.digit > 9) return false;
  // The two parities form a number from 0 to 3: 53 % 4 = 1 needs parities 0 and 1.
  return (10u * a.digit + b.digit) % 4 == a.parity * 2u + b.parity;
}

bool WPCDecoder::CheckAddon5(const BarSymbol* addon) {
  unsigned pattern = 0, odd = 0, even = 0;
  for (unsigned k = 0; k < 5; ++k) {
    const Entry e = Lookup(addon[k].value);
    if (e.digit > 9) return false;
    pattern = (pattern << 1) | e.parity;
    (k % 2 == 0 ? odd : even) += e.digit;
  }
  // For 52495 the sum is 3 * 14 + 9 * 11 = 141, so the table must give 1: parities 10100, inverted
  // 01011, entry 11. An unassigned pattern gives 255, which no remainder equals.
  return EvenOddTable()[pattern ^ 31u] == (3 * odd + 9 * even) % 10;
}

bool WPCDecoder::IsUpca(const StackInterface<BarSymbol>& bars, bool reversed) { return LeadingDigit(bars, reversed) == 0; }

bool WPCDecoder::CheckCheckDigit(const StackInterface<BarSymbol>& bars, bool reversed) const {
  Layout l;
  // The layout guarantees the add-on checks their two or five symbols, which they read without a
  // count.
  if (!LayoutOf(bars, l)) return false;
  const BarSymbol* addon = bars.first + l.main;
  if (l.addon == 2 && !CheckAddon2(addon)) return false;
  if (l.addon == 5 && !CheckAddon5(addon)) return false;
  switch (l.main) {
    case 6: return CheckWPC6(bars, reversed);
    case 8: return CheckWPC8(bars, reversed);
    default: return CheckWPC12(bars, reversed);
  }
}

}  // namespace DEC2DZarn
