// UPC-E: its reading from the right-hand guard, its digits as sent and its conversion to UPC-A.
#include "linear/wpc.h"

#include "wpc_digits.h"
#include "wpc_kit.h"

namespace DEC2DZarn {

using wpc_kit::GuardModules;
using wpc_kit::IsBar;
using wpc_kit::Magnitude;
using wpc_digits::ExpandUpcE;
using wpc_digits::PushDigit;
using wpc_digits::UpcEDigits;
using wpc_digits::UpcEParity;

namespace {

// The start window's elements, their module counts read off the thirteen-module pattern (a space
// module 1): an element of fewer modules than another of its colour must also measure clearly less.
// The split follows rank alone, so without this a guard's one-module space as wide as the
// character's two-module ones passes, and a symbol's other end, read three elements in, takes the
// place of this guard.
bool StartApart(const CommonPartialScanData& w, unsigned pattern, bool inverted) {
  if (w.count != 10) return false;
  std::uint32_t counts[10];
  int k = 0;
  for (int bit = 12; bit >= 0 && k < 10;) {
    const unsigned v = (pattern >> bit) & 1u;
    std::uint32_t n = 0;
    while (bit >= 0 && ((pattern >> bit) & 1u) == v) ++n, --bit;
    counts[k++] = n;
  }
  if (k != 10) return false;
  for (int i = 0; i < 10; ++i) {
    for (int j = 0; j < 10; ++j) {
      if (IsBar(w.elements[i], inverted) != IsBar(w.elements[j], inverted) || counts[i] >= counts[j]) continue;
      const std::int64_t fewer = Magnitude(w.elements[i]), more = Magnitude(w.elements[j]);
      if (10 * fewer >= 9 * more) return false;
    }
  }
  return true;
}

}  // namespace

bool WPCDecoder::ReadUpcEFromRight(const ScanLineIterator& line, StackInterface<BarSymbol>& bars,
                                   bool inverted) const {
  const std::int64_t q = QuietZone();
  PartialScanData<10> start;
  if (!start.SetLevels(line)) return false;
  // When no deletion can pass, the first window is the only one: most fail its margin, which needs
  // no noise weights.
  const bool marginTested = start.DeletionRefused();
  auto clear = [&](std::int64_t length, bool reference) {
    return UpcEGuardClear(start, length, false, reference, inverted, static_cast<std::uint32_t>(start.Width() / 13));
  };
  if (marginTested && !clear(q * (start.Width() * 9 / 13) / 7, false)) return false;
  start.SetWeights();
  PartialScanData<10> kept;
  BarSymbolForWPC first;
  bool found = false, firstWindow = true;
  do {
    const std::int64_t width = start.Width();
    const bool tested = firstWindow && marginTested;
    firstWindow = false;
    if (!tested && !clear(q * (width * 9 / 13) / 7, false)) continue;
    std::int64_t eb, es;
    GuardModules(start, 0, 6, inverted, eb, es);
    BarSymbolForWPC c;
    if (!WpcCharacter(start, 6, inverted, eb, es, c)) continue;
    unsigned pattern = 0;
    if (!WpcWholePattern(start, inverted, c.barModules + 3, 10 - c.barModules, pattern)) continue;
    if ((pattern >> 6) != 42u || (pattern & 127u) != c.symbol.value) continue;
    if (!StartApart(start, pattern, inverted)) continue;
    if (!clear(q * ((c.symbol.end - c.symbol.begin) * 9 / 7) / 7, true)) continue;
    c.symbol.value = pattern;
    first = c;
    kept = start;
    found = true;
  } while (start.DeleteNoise());
  if (!found || Lookup(first.symbol.value).digit == kNone) return false;
  bars.Clear();
  if (!bars.Push(first.symbol)) return false;
  Tuning().Push(kept);

  PartialScanData<8> pair;
  BarSymbolForWPC previous = first;
  bool afterGuard = true;
  while (bars.Count() < 6) {
    if (!NextCharacter(afterGuard ? static_cast<const CommonPartialScanData&>(kept) : pair, afterGuard, inverted, pair,
                       previous, bars)) {
      return false;
    }
    afterGuard = false;
  }
  PartialScanData<7> end;
  if (!EndGuard(pair, previous, false, inverted, end) || !wpc_kit::EvenCharacters(bars)) return false;
  const bool e1 = IsUpcE1(bars, true);
  const bool a2 = e1 ? s_.upcE1Addon2.Bool() : s_.upcEAddon2.Bool();
  const bool a5 = e1 ? s_.upcE1Addon5.Bool() : s_.upcEAddon5.Bool();
  if ((a2 || a5) && ReadAddon(kept, true, inverted, previous.symbol.moduleWidth, bars, a2, a5)) return true;
  return Alone(e1 ? s_.upcE1.Bool() : s_.upcE.Bool(), bars, true, line);
}

bool WPCDecoder::IsUpcE1(const StackInterface<BarSymbol>& bars, bool reversed) {
  if (bars.Count() < 6) return false;
  return Lookup(bars.first[reversed ? 5 : 0].value).parity == 0;
}

bool WPCDecoder::WriteWPC6(const StackInterface<BarSymbol>& bars, bool reversed, StackInterface<char>& out,
                           bool& e1) const {
  std::uint8_t d[6];
  unsigned pattern = 0;
  if (!UpcEDigits(bars, reversed, d, pattern)) return false;
  e1 = IsUpcE1(bars, reversed);
  if (e1 && !s_.upcE1.Bool() && !s_.upcE1Addon2.Bool() && !s_.upcE1Addon5.Bool()) return false;
  if (s_.upcETransmitLeadingDigit.Bool() && !PushDigit(out, e1 ? 1 : 0)) return false;
  for (unsigned k = 0; k < 6; ++k) {
    if (!PushDigit(out, d[k])) return false;
  }
  if (s_.upcETransmitCheckDigit.Bool()) {
    unsigned system = 0, check = 0;
    if (!UpcEParity(pattern, system, check) || !PushDigit(out, check)) return false;
  }
  return true;
}

bool WPCDecoder::UpcaConversion(const StackInterface<BarSymbol>& bars, bool reversed, StackInterface<char>& out,
                                bool& e1) const {
  std::uint8_t d[6];
  unsigned pattern = 0;
  if (!UpcEDigits(bars, reversed, d, pattern)) return false;
  e1 = IsUpcE1(bars, reversed);
  std::uint8_t x[11];
  x[0] = e1 ? 1 : 0;
  ExpandUpcE(d, x + 1);
  if (s_.upcATransmitLeadingDigit.Bool() && !PushDigit(out, 0)) return false;
  unsigned sum = 0;
  for (unsigned k = 0; k < 11; ++k) {
    if (!PushDigit(out, x[k])) return false;
    sum += (k % 2 == 0) ? 3u * x[k] : x[k];
  }
  if (s_.upcATransmitCheckDigit.Bool() && !PushDigit(out, (10 - sum % 10) % 10)) return false;
  return true;
}

}  // namespace DEC2DZarn
