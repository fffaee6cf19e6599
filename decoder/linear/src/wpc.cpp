#include "linear/wpc.h"

#include <utility>

#include "wpc_kit.h"

namespace DEC2DZarn {

using wpc_kit::IsBar;
using wpc_kit::Magnitude;
using wpc_kit::Misfit;

namespace {

std::int64_t Sum(const CommonPartialScanData& w, int from, int n) {
  std::int64_t s = 0;
  for (int k = from; k < from + n; ++k) s += Magnitude(w.elements[k]);
  return s;
}

// A character's bar and space sums measured again in a later window that holds its four elements
// from `first` on. Noise weights follow the levels of the window they were taken in, so a character's
// module sizes only compare with magnitudes of the same window.
void Remeasure(const CommonPartialScanData& w, int first, bool inverted, BarSymbolForWPC& c) {
  std::int64_t b = 0, s = 0;
  for (int k = first; k < first + 4 && k < w.count; ++k) {
    if (IsBar(w.elements[k], inverted)) {
      b += Magnitude(w.elements[k]);
    } else {
      s += Magnitude(w.elements[k]);
    }
  }
  if (b > 0 && s > 0) {
    c.barSum = b;
    c.spaceSum = s;
  }
}

// Module magnitudes a character implies.
void ModuleOf(const BarSymbolForWPC& c, std::int64_t& eb, std::int64_t& es) {
  eb = c.barSum / static_cast<std::int64_t>(c.barModules);
  es = c.spaceSum / (7 - static_cast<std::int64_t>(c.barModules));
}

// An ambiguous earlier character must fit the module sizes that a sure later one shows better with
// its own split than with its rival's; otherwise the later character fails.
bool LookBack(const BarSymbolForWPC& previous, const BarSymbolForWPC& next) {
  if (!previous.ambiguous || next.ambiguous) return true;
  std::int64_t eb, es;
  ModuleOf(next, eb, es);
  return Misfit(previous.barModules, previous.barSum, previous.spaceSum, eb, es) <
         Misfit(previous.rivalModules, previous.barSum, previous.spaceSum, eb, es);
}

// A guard's bar and space module magnitudes: mean of the bars and of the spaces among the elements.
void GuardModules(const CommonPartialScanData& w, int from, int n, bool inverted, std::int64_t& eb, std::int64_t& es) {
  std::int64_t b = 0, s = 0, nb = 0, ns = 0;
  for (int k = from; k < from + n; ++k) {
    if (IsBar(w.elements[k], inverted)) {
      b += Magnitude(w.elements[k]), ++nb;
    } else {
      s += Magnitude(w.elements[k]), ++ns;
    }
  }
  eb = nb > 0 ? b / nb : 0;
  es = ns > 0 ? s / ns : 0;
}

// An ambiguous last character must fit the guard after it better with its own split.
bool FitsGuard(const BarSymbolForWPC& last, std::int64_t eb, std::int64_t es) {
  if (!last.ambiguous) return true;
  return Misfit(last.barModules, last.barSum, last.spaceSum, eb, es) <
         Misfit(last.rivalModules, last.barSum, last.spaceSum, eb, es);
}

// Digits of the main characters from the check character (position 0) towards the first.
std::uint8_t DigitAt(const StackInterface<BarSymbol>& bars, bool reversed, unsigned main, unsigned position) {
  const unsigned index = reversed ? position : main - 1 - position;
  return WPCDecoder::Lookup(bars.first[index].value).digit;
}
std::uint8_t ParityAt(const StackInterface<BarSymbol>& bars, bool reversed, unsigned main, unsigned position) {
  const unsigned index = reversed ? position : main - 1 - position;
  return WPCDecoder::Lookup(bars.first[index].value).parity;
}

// Leading digit of a 12-character symbol from the parities of its left half; 255 for none.
std::uint8_t LeadingDigit(const StackInterface<BarSymbol>& bars, bool reversed) {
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
bool UpcEDigits(const StackInterface<BarSymbol>& bars, bool reversed, std::uint8_t digit[6], unsigned& pattern) {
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
void ExpandUpcE(const std::uint8_t d[6], std::uint8_t out[10]) {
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
bool UpcEParity(unsigned pattern, unsigned& numberSystem, unsigned& check) {
  numberSystem = pattern >= 32 ? 1 : 0;
  const std::uint8_t d = WPCDecoder::EvenOddTable()[numberSystem != 0 ? pattern ^ 63u : pattern];
  if (d > 9) return false;
  check = d;
  return true;
}

bool PushDigit(StackInterface<char>& out, unsigned d) { return out.Push(static_cast<char>('0' + d)); }

// Number of main characters of a stack, and where its add-on starts and how long it is.
struct Layout {
  unsigned main = 0;
  unsigned addon = 0;
};
bool LayoutOf(const StackInterface<BarSymbol>& bars, Layout& l) {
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

}  // namespace

// Asked at every start candidate: the settings in a chain that stops at the first one on (the
// factory settings have the first on), not an array built and walked per call.
bool WPCDecoder::AnyRead() const {
  return s_.upcA.Bool() || s_.upcAAddon2.Bool() || s_.upcAAddon5.Bool() || AnyUpcERead() || s_.ean13.Bool() ||
         s_.ean13Addon2.Bool() || s_.ean13Addon5.Bool() || s_.ean8.Bool() || s_.ean8Addon2.Bool() ||
         s_.ean8Addon5.Bool();
}

bool WPCDecoder::AnyUpcERead() const {
  return s_.upcE.Bool() || s_.upcE1.Bool() || s_.upcEAddon2.Bool() || s_.upcEAddon5.Bool() || s_.upcE1Addon2.Bool() ||
         s_.upcE1Addon5.Bool();
}

bool WPCDecoder::Margin(const CommonPartialScanData& w, std::int64_t length, bool after, bool reference, bool smart,
                        bool inverted) const {
  if (length < 0) return false;
  const unsigned n = length > 0x7FFFFFFF ? 0x7FFFFFFFu : static_cast<unsigned>(length);
  const unsigned skip = smart ? 1 : 0;
  return inverted ? w.CheckBlackMargin(n, after, reference, skip) : w.CheckMargin(n, after, reference, skip);
}

bool WPCDecoder::ExecuteBinarization(const ScanLineIterator& line, StackInterface<BarSymbol>& bars, bool& inverted,
                                     bool& reversed) const {
  if (line.current == nullptr || !line.HasNext()) return false;
  // The colour gate first: one setting, and it turns away every candidate of the other colour.
  const bool negative = line.current->bright;
  const int polarity = Detail().polarity.Enum();
  if ((polarity == kPositive && negative) || (polarity == kNegative && !negative)) {
    inverted = negative;
    return false;
  }
  if (!(fromUpcERight_ ? AnyUpcERead() : AnyRead())) return false;
  inverted = negative;
  if (fromUpcERight_) {
    reversed = true;
    return ReadUpcEFromRight(line, bars, inverted);
  }
  reversed = false;
  return ReadForward(line, bars, inverted, reversed);
}

bool WPCDecoder::ReadForward(const ScanLineIterator& line, StackInterface<BarSymbol>& bars, bool inverted,
                             bool& reversed) const {
  const std::int64_t q = QuietZone();
  const bool smart = s_.smartQuietZone.Bool();
  PartialScanData<7> start;
  if (!start.SetLevels(line)) return false;
  // Most candidates fail the first margin, which needs no noise weights.
  if (!Margin(start, q * (static_cast<std::int64_t>(start.Width()) * 7 / 10) / 7, false, false, smart, inverted)) {
    return false;
  }
  start.SetWeights();
  PartialScanData<7> kept;
  BarSymbolForWPC first;
  bool found = false, strict = false, firstWindow = true;  // the first window's margin is tested above
  // Every noise-deleted form of the window is evaluated, however far it grows: a blurred guard or
  // first character may need several deletions before the start reads.
  do {
    const std::int64_t width = start.Width();
    if (!firstWindow && !Margin(start, q * (width * 7 / 10) / 7, false, false, smart, inverted)) {
      if (!found) return false;
      continue;
    }
    firstWindow = false;
    if (4 * Sum(start, 3, 4) < 7 * Sum(start, 0, 3)) continue;
    std::int64_t eb, es;
    GuardModules(start, 0, 3, inverted, eb, es);
    BarSymbolForWPC c;
    if (!WpcCharacter(start, 3, inverted, eb, es, c)) continue;
    unsigned pattern = 0;
    if (!WpcWholePattern(start, inverted, c.barModules + 2, 8 - c.barModules, pattern)) continue;
    if ((pattern >> 6) != 5u || (pattern & 127u) != c.symbol.value) continue;
    c.symbol.value = pattern;
    const std::int64_t charLength = q * (c.symbol.end - c.symbol.begin) / 7;
    if (!Margin(start, charLength, false, true, smart, inverted)) continue;
    first = c;
    kept = start;
    strict = Margin(start, charLength, false, true, false, inverted);
    found = true;
  } while (start.DeleteNoise());
  if (!found || Lookup(first.symbol.value).digit == kNone) return false;

  bars.Clear();
  first.symbol.flag = strict ? 0 : 1;
  if (!bars.Push(first.symbol)) return false;
  Tuning().Push(kept);

  PartialScanData<8> pair;
  PartialScanData<13> middle;
  const CommonPartialScanData* current = &kept;  // the window whose last four elements hold the last character
  BarSymbolForWPC previous = first;
  bool afterGuard = true, centre = false;
  unsigned target = 0;  // 0 while no centre guard decided the length

  // The centre guard after the last left character; the first right character is pushed.
  auto tryCentre = [&]() -> bool {
    const std::int64_t w = previous.symbol.end - previous.symbol.begin;
    if (w <= 0) return false;
    if (!middle.Set(*current, 4, static_cast<unsigned>(w + 48 * w / 35), static_cast<unsigned>(w + 84 * w / 35))) {
      return false;
    }
    if (IsBar(middle.elements[0], inverted)) return false;
    if (5 * Sum(middle, 0, 4) < 7 * Sum(middle, 4, 4) || 5 * Sum(middle, 9, 4) < 7 * Sum(middle, 5, 4)) return false;
    std::int64_t eb, es;
    Remeasure(middle, 0, inverted, previous);
    ModuleOf(previous, eb, es);
    BarSymbolForWPC c;
    if (!WpcCharacter(middle, 9, inverted, eb, es, c) || !LookBack(previous, c)) return false;
    if (Lookup(c.symbol.value).digit == kNone) return false;
    c.symbol.value = c.symbol.value | 0xA80u | (previous.symbol.value << 12);
    if (!bars.Push(c.symbol)) return false;
    Tuning().Push(middle);
    previous = c;
    current = &middle;
    afterGuard = true;
    centre = true;
    return true;
  };

  for (;;) {
    const unsigned n = bars.Count();
    if (target != 0 && n == target) break;
    if (n == 4 && !centre && tryCentre()) {
      if (!s_.ean8.Bool() && !s_.ean8Addon2.Bool() && !s_.ean8Addon5.Bool()) {
        bars.Clear();
        return false;
      }
      target = 8;
      continue;
    }
    if (n == 6 && !centre) {
      // A UPC-E ends here with its six-module guard.
      const std::int64_t w = previous.symbol.end - previous.symbol.begin;
      PartialScanData<10> end;
      if (w > 0 && end.Set(*current, 4, static_cast<unsigned>(w + 24 * w / 35), static_cast<unsigned>(w + 36 * w / 35)) &&
          Margin(end, q * (end.Width() * 9 / 13) / 7, true, true, false, inverted) &&
          Sum(end, 0, 4) >= Sum(end, 4, 6)) {
        unsigned pattern = 0;
        std::int64_t eb, es;
        GuardModules(end, 4, 6, inverted, eb, es);
        Remeasure(end, 0, inverted, previous);
        if (WpcWholePattern(end, inverted, previous.barModules + 3, 10 - previous.barModules, pattern) &&
            (pattern & 127u) == 42u && (pattern >> 6) == (previous.symbol.value & 127u) && FitsGuard(previous, eb, es)) {
          const bool e1 = IsUpcE1(bars, false);
          const bool anyE = s_.upcE.Bool() || s_.upcEAddon2.Bool() || s_.upcEAddon5.Bool() || s_.upcE1.Bool() ||
                            s_.upcE1Addon2.Bool() || s_.upcE1Addon5.Bool();
          if (!anyE || !strict) {
            bars.Clear();
            return false;
          }
          Tuning().Push(end);
          reversed = false;
          const bool a2 = e1 ? s_.upcE1Addon2.Bool() : s_.upcEAddon2.Bool();
          const bool a5 = e1 ? s_.upcE1Addon5.Bool() : s_.upcEAddon5.Bool();
          if ((a2 || a5) && ReadAddon(end, false, inverted, previous.symbol.moduleWidth, bars, a2, a5)) return true;
          return e1 ? s_.upcE1.Bool() : s_.upcE.Bool();
        }
      }
      const bool any12 = s_.upcA.Bool() || s_.upcAAddon2.Bool() || s_.upcAAddon5.Bool() || s_.ean13.Bool() ||
                         s_.ean13Addon2.Bool() || s_.ean13Addon5.Bool();
      if (!any12 || !tryCentre()) return false;
      target = 12;
      continue;
    }
    if (n >= 12) return false;
    if (!NextCharacter(*current, afterGuard, inverted, pair, previous, bars)) return false;
    current = &pair;
    afterGuard = false;
  }

  PartialScanData<7> end;
  if (!EndGuard(*current, previous, smart, inverted, end)) return false;
  reversed = Lookup(bars.first->value).parity == 1;
  const CommonPartialScanData& addonFrom = reversed ? static_cast<const CommonPartialScanData&>(kept) : end;
  const std::uint32_t moduleWidth = previous.symbol.moduleWidth;

  if (target == 8) {
    const bool a2 = s_.ean8Addon2.Bool(), a5 = s_.ean8Addon5.Bool();
    if ((a2 || a5) && ReadAddon(addonFrom, reversed, inverted, moduleWidth, bars, a2, a5)) return true;
    return s_.ean8.Bool();
  }
  const bool upca = IsUpca(bars, reversed);
  forcedAddon_ = CheckForcedAddon(bars, reversed);
  if (upca) {
    const bool a2 = s_.upcAAddon2.Bool(), a5 = s_.upcAAddon5.Bool();
    if ((a2 || a5) && ReadAddon(addonFrom, reversed, inverted, moduleWidth, bars, a2, a5)) return true;
    return forcedAddon_ == 0 && s_.upcA.Bool();
  }
  const bool a2 = s_.ean13Addon2.Bool() || forcedAddon_ == 1 || forcedAddon_ == 3;
  const bool a5 = s_.ean13Addon5.Bool() || forcedAddon_ == 2 || forcedAddon_ == 3;
  if ((a2 || a5) && ReadAddon(addonFrom, reversed, inverted, moduleWidth, bars, a2, a5)) return true;
  return forcedAddon_ == 0 && s_.ean13.Bool();
}

bool WPCDecoder::ReadUpcEFromRight(const ScanLineIterator& line, StackInterface<BarSymbol>& bars,
                                   bool inverted) const {
  const std::int64_t q = QuietZone();
  PartialScanData<10> start;
  if (!start.SetLevels(line)) return false;
  // When no deletion can pass, the first window is the only one: most fail its margin, which needs
  // no noise weights.
  const bool marginTested = start.DeletionRefused();
  if (marginTested && !Margin(start, q * (start.Width() * 9 / 13) / 7, false, false, false, inverted)) return false;
  start.SetWeights();
  PartialScanData<10> kept;
  BarSymbolForWPC first;
  bool found = false, firstWindow = true;
  do {
    const std::int64_t width = start.Width();
    const bool tested = firstWindow && marginTested;
    firstWindow = false;
    if (!tested && !Margin(start, q * (width * 9 / 13) / 7, false, false, false, inverted)) continue;
    std::int64_t eb, es;
    GuardModules(start, 0, 6, inverted, eb, es);
    BarSymbolForWPC c;
    if (!WpcCharacter(start, 6, inverted, eb, es, c)) continue;
    unsigned pattern = 0;
    if (!WpcWholePattern(start, inverted, c.barModules + 3, 10 - c.barModules, pattern)) continue;
    if ((pattern >> 6) != 42u || (pattern & 127u) != c.symbol.value) continue;
    if (!Margin(start, q * ((c.symbol.end - c.symbol.begin) * 9 / 7) / 7, false, true, false, inverted)) continue;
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
  if (!EndGuard(pair, previous, false, inverted, end)) return false;
  const bool e1 = IsUpcE1(bars, true);
  const bool a2 = e1 ? s_.upcE1Addon2.Bool() : s_.upcEAddon2.Bool();
  const bool a5 = e1 ? s_.upcE1Addon5.Bool() : s_.upcEAddon5.Bool();
  if ((a2 || a5) && ReadAddon(kept, true, inverted, previous.symbol.moduleWidth, bars, a2, a5)) return true;
  return e1 ? s_.upcE1.Bool() : s_.upcE.Bool();
}

bool WPCDecoder::NextCharacter(const CommonPartialScanData& current, bool afterGuard, bool inverted,
                               PartialScanData<8>& pair, BarSymbolForWPC& previous,
                               StackInterface<BarSymbol>& bars) const {
  const std::int64_t w = previous.symbol.end - previous.symbol.begin;
  if (w <= 0) return false;
  // Windows overlap the last one by that character; right after a guard they start afresh.
  const std::int64_t slack = afterGuard ? 0 : w / 7;
  const unsigned lo = static_cast<unsigned>(18 * w / 10 - slack), hi = static_cast<unsigned>(22 * w / 10 + slack);
  const bool set = &current == &pair ? pair.SetOverlappedRunLengthData(4, lo, hi) : pair.Set(current, 4, lo, hi);
  if (!set) return false;
  std::int64_t eb, es;
  Remeasure(pair, 0, inverted, previous);
  ModuleOf(previous, eb, es);
  BarSymbolForWPC c;
  if (!WpcCharacter(pair, 4, inverted, eb, es, c) || !LookBack(previous, c)) return false;
  if (Lookup(c.symbol.value).digit == kNone || !bars.Push(c.symbol)) return false;
  Tuning().Push(pair);
  previous = c;
  return true;
}

bool WPCDecoder::EndGuard(const CommonPartialScanData& current, const BarSymbolForWPC& last, bool smart,
                          bool inverted, PartialScanData<7>& end) const {
  const std::int64_t w = last.symbol.end - last.symbol.begin;
  if (w <= 0 || !end.Set(current, 4, static_cast<unsigned>(w + 12 * w / 35), static_cast<unsigned>(w + 18 * w / 35))) {
    return false;
  }
  if (!Margin(end, static_cast<std::int64_t>(QuietZone()) * w / 7, true, true, smart, inverted)) return false;
  if (4 * Sum(end, 0, 4) < 7 * Sum(end, 4, 3)) return false;
  unsigned pattern = 0;
  if (!WpcWholePattern(end, inverted, last.barModules + 2, 8 - last.barModules, pattern)) return false;
  if ((pattern & 15u) != 10u || (pattern >> 3) != (last.symbol.value & 127u)) return false;
  std::int64_t eb, es;
  GuardModules(end, 4, 3, inverted, eb, es);
  BarSymbolForWPC measured = last;
  Remeasure(end, 0, inverted, measured);
  if (!FitsGuard(measured, eb, es)) return false;
  Tuning().Push(end);
  return true;
}

namespace {

// A window with its elements in the opposite order, so that a symbol lying backwards on the line
// is recognised as printed.
template <int N>
PartialScanData<N> Mirrored(const PartialScanData<N>& w) {
  PartialScanData<N> m = w;
  for (int k = 0; k < w.count; ++k) m.elements[k] = w.elements[w.count - 1 - k];
  return m;
}

// The add-on guard (bar, space, two-module bar) and first character of a window in printed order;
// the value is the 11-bit pattern of both.
bool AddonStart(const CommonPartialScanData& start, bool inverted, BarSymbolForWPC& c) {
  if (start.count != 7 || !IsBar(start.elements[0], inverted)) return false;
  const std::int64_t eb = (Magnitude(start.elements[0]) + Magnitude(start.elements[2])) / 3, es = Magnitude(start.elements[1]);
  unsigned pattern = 0;
  if (!WpcCharacter(start, 3, inverted, eb, es, c) ||
      !WpcWholePattern(start, inverted, c.barModules + 3, 8 - c.barModules, pattern) || (pattern >> 7) != 4u ||
      (pattern & 127u) != c.symbol.value || WPCDecoder::Lookup(c.symbol.value).digit == WPCDecoder::kNone) {
    return false;
  }
  c.symbol.value = pattern;
  return true;
}

// A separator (space, bar) and add-on character in printed order; the value is the 9-bit pattern.
bool AddonCharacter(const CommonPartialScanData& next, bool inverted, BarSymbolForWPC& d) {
  if (next.count != 6 || IsBar(next.elements[0], inverted)) return false;
  // The separator's space and bar are one module each.
  const std::int64_t es = Magnitude(next.elements[0]), eb = Magnitude(next.elements[1]);
  unsigned pattern = 0;
  if (!WpcCharacter(next, 2, inverted, eb, es, d) ||
      !WpcWholePattern(next, inverted, d.barModules + 1, 8 - d.barModules, pattern) || (pattern >> 7) != 2u ||
      (pattern & 127u) != d.symbol.value || WPCDecoder::Lookup(d.symbol.value).digit == WPCDecoder::kNone) {
    return false;
  }
  d.symbol.value = pattern;
  return true;
}

}  // namespace

bool WPCDecoder::ReadAddon(const CommonPartialScanData& from, bool backwards, bool inverted,
                           std::uint32_t moduleWidth, StackInterface<BarSymbol>& bars, bool allow2, bool allow5) const {
  if (moduleWidth == 0 || from.count == 0) return false;
  const std::int64_t m = moduleWidth;
  const unsigned before = bars.Count();
  BarSymbol found[5];
  unsigned n = 0;
  auto keep = [&](BarSymbol symbol) {
    // Read backwards, the value carries a marker bit in place of the guard's or separator's modules.
    if (backwards) symbol.value = (symbol.value & 127u) + 256u;
    found[n++] = symbol;
  };
  // The add-on guard (bar, space, two-module bar) and the first character, 7 to 12 modules off the
  // main symbol: after its end guard, or before its start guard when the line met it backwards.
  PartialScanData<7> line7;
  bool set;
  if (backwards) {
    ScanLineIterator it = from.iterator;
    it.current = it.first;
    const int guardBegin = from.elements[0].begin;
    set = line7.ReverceSet(it, inverted, guardBegin - static_cast<int>(5 * m), from.contrast,
                           static_cast<unsigned>(19 * m / 2), static_cast<unsigned>(25 * m / 2)) &&
          line7.elements[line7.count - 1].end >= guardBegin - static_cast<int>(14 * m);
  } else {
    const int guardEnd = from.elements[from.count - 1].end;
    set = line7.Set(from.iterator, inverted, guardEnd + static_cast<int>(5 * m), from.contrast,
                    static_cast<unsigned>(19 * m / 2), static_cast<unsigned>(25 * m / 2), static_cast<unsigned>(9 * m));
  }
  if (!set) return false;
  BarSymbolForWPC c;
  if (!AddonStart(backwards ? Mirrored(line7) : line7, inverted, c)) return false;
  keep(c.symbol);
  // Separator (space, bar) and character, up to five characters.
  PartialScanData<6> line6, kept;  // a failed attempt overwrites line6; kept holds the last character read
  const CommonPartialScanData* last = &line7;
  BarSymbolForWPC previous = c;
  for (unsigned k = 1; k < 5; ++k) {
    const std::int64_t w = previous.symbol.end - previous.symbol.begin;
    const unsigned lo = static_cast<unsigned>(w * 15 / 14), hi = static_cast<unsigned>(w * 21 / 14);
    if (backwards) {
      set = line6.ReverceSetNextRunLengthData(*last, lo, hi);
    } else {
      set = line6.SetNextRunLengthData(*last, lo, hi);
    }
    BarSymbolForWPC d;
    if (!set || !AddonCharacter(backwards ? Mirrored(line6) : line6, inverted, d)) {
      // Two characters and no third: a two-digit add-on.
      if (k == 2 && allow2 && Margin(*last, QuietZone() * m * 5 / 7, !backwards, true, false, inverted)) break;
      return false;
    }
    keep(d.symbol);
    previous = d;
    kept = line6;
    last = &kept;
  }
  if (n == 5 && (!allow5 || !Margin(*last, QuietZone() * m * 5 / 7, !backwards, true, false, inverted))) return false;
  for (unsigned k = 0; k < n; ++k) {
    if (!bars.Push(found[k])) {
      while (bars.Count() > before) bars.Pop();
      return false;
    }
  }
  if (n == 2 ? CheckAddon2(bars.first + before) : CheckAddon5(bars.first + before)) return true;
  while (bars.Count() > before) bars.Pop();
  return false;
}

// ---------------------------------------------------------------------------------------------
// Blocks across lines

bool WPCDecoder::ReadBlock(BlockKind kind, const StackInterface<ScanLineIterator>& lines,
                           StackInterface<MultiLineBlockData>& blocks, bool inverted, bool upcEFromRight) const {
  if (blocks.IsEmpty()) return false;
  const MultiLineBlockData& previous = blocks.Top();
  MultiLineBlockData* block = blocks.PushSlot();
  if (block == nullptr) return false;
  block->Clear();
  const std::int64_t q = QuietZone();
  for (unsigned i = 0; i < lines.Count(); ++i) {
    const std::int32_t line = static_cast<std::int32_t>(i);
    unsigned known = 0;
    if (!previous.GetPattern(line, known)) continue;
    const std::int32_t b = previous.GetBeginLineCoord(line), e = previous.GetEndLineCoord(line);
    const std::int64_t w = e - b;
    if (w <= 0) continue;
    // The window starts with the previous character, whose first module the known code tells.
    const bool spaceFirst = ((known >> 6) & 1u) != 0;
    const bool isWhite = spaceFirst != inverted;
    const int from = static_cast<int>(b - w / 7);
    const std::uint32_t contrast = previous.GetContrast(line);
    BarSymbolForWPC prev, c;
    auto knownPrevious = [&](const CommonPartialScanData& window) {
      // The previous character again, its module split steered by the code this line read there.
      if (window.elements[3].end > e + static_cast<std::int32_t>(previous.elementWidth)) return false;
      return WpcCharacter(window, 0, inverted, 0, 0, prev, &known) &&
             prev.symbol.value == (known & 127u);
    };
    std::int64_t eb, es;
    BarSymbol record{};
    bool ok = false;
    switch (kind) {
      case BlockKind::kCharacter: {
        PartialScanData<8> pair;
        ok = pair.Set(lines[i], isWhite, from, contrast, static_cast<unsigned>(w + 4 * w / 5),
                      static_cast<unsigned>(w + 6 * w / 5), 0xFFFFFFFFu) &&
             knownPrevious(pair);
        if (ok) {
          ModuleOf(prev, eb, es);
          ok = WpcCharacter(pair, 4, inverted, eb, es, c) && LookBack(prev, c) && Lookup(c.symbol.value).digit != kNone;
        }
        record = c.symbol;
        break;
      }
      case BlockKind::kCentre: {
        PartialScanData<13> middle;
        ok = middle.Set(lines[i], isWhite, from, contrast, static_cast<unsigned>(w + 48 * w / 35),
                        static_cast<unsigned>(w + 72 * w / 35), 0xFFFFFFFFu) &&
             knownPrevious(middle) && !IsBar(middle.elements[0], inverted) &&
             5 * Sum(middle, 0, 4) >= 7 * Sum(middle, 4, 4) && 5 * Sum(middle, 9, 4) >= 7 * Sum(middle, 5, 4);
        if (ok) {
          ModuleOf(prev, eb, es);
          ok = WpcCharacter(middle, 9, inverted, eb, es, c) && LookBack(prev, c) && Lookup(c.symbol.value).digit != kNone;
        }
        c.symbol.value = (c.symbol.value & 127u) | 0xA80u | ((known & 127u) << 12);
        record = c.symbol;
        break;
      }
      case BlockKind::kEnd: {
        PartialScanData<7> end;
        ok = end.Set(lines[i], isWhite, from, contrast, static_cast<unsigned>(w + 12 * w / 35),
                     static_cast<unsigned>(w + 18 * w / 35), 0xFFFFFFFFu) &&
             knownPrevious(end);
        unsigned pattern = 0;
        ok = ok && 4 * Sum(end, 0, 4) >= 7 * Sum(end, 4, 3) &&
             WpcWholePattern(end, inverted, prev.barModules + 2, 8 - prev.barModules, pattern) && (pattern & 15u) == 10u &&
             Margin(end, q * (end.Width() * (upcEFromRight ? 9 : 7) / 10) / 7, true, true, false, inverted);
        record = BarSymbol{0, end.elements[0].begin, end.elements[6].end, static_cast<std::uint32_t>(end.Width() / 10),
                           end.contrast, 0};
        break;
      }
      case BlockKind::kUpcEEnd: {
        PartialScanData<10> end;
        ok = end.Set(lines[i], isWhite, from, contrast, static_cast<unsigned>(w + 24 * w / 35),
                     static_cast<unsigned>(w + 36 * w / 35), 0xFFFFFFFFu) &&
             knownPrevious(end);
        unsigned pattern = 0;
        ok = ok && Sum(end, 0, 4) >= Sum(end, 4, 6) &&
             WpcWholePattern(end, inverted, prev.barModules + 3, 10 - prev.barModules, pattern) && (pattern & 127u) == 42u &&
             Margin(end, q * (end.Width() * 9 / 13) / 7, true, true, false, inverted);
        record = BarSymbol{0, end.elements[0].begin, end.elements[9].end, static_cast<std::uint32_t>(end.Width() / 13),
                           end.contrast, 0};
        break;
      }
    }
    if (ok) block->records.Push(BlockRecord{record, line});
  }
  if (block->Adjust(&previous)) return true;
  blocks.Pop();
  return false;
}

bool WPCDecoder::ExecuteAddonBlockBinarization(const StackInterface<ScanLineIterator>& lines,
                                               StackInterface<MultiLineBlockData>& blocks, bool inverted,
                                               bool reversed, bool allow2, bool allow5) const {
  const unsigned b = blocks.Count();
  if (b != 6 && b != 8 && b != 12) return false;
  unsigned digits = 0;  // 2 or 5 once a line saw the add-on end there
  for (unsigned k = 0; k < 5; ++k) {
    const MultiLineBlockData& previous = blocks.Top();
    const MultiLineBlockData& reference = reversed ? *blocks.first : blocks.first[b - 1];
    MultiLineBlockData* block = blocks.PushSlot();
    if (block == nullptr) break;
    block->Clear();
    bool ended = false;
    for (unsigned i = 0; i < lines.Count(); ++i) {
      const std::int32_t line = static_cast<std::int32_t>(i);
      unsigned known = 0;
      if (!previous.GetPattern(line, known)) continue;
      BarSymbolForWPC c;
      bool ok = false;
      PartialScanData<6> line6;
      if (k == 0) {
        // The guard lies past the main symbol's end guard (the UPC-E guard is wider) and its gap.
        const std::int32_t rb = reference.GetBeginLineCoord(line), re = reference.GetEndLineCoord(line);
        const std::int64_t w = re - rb;
        if (w <= 0) continue;
        const std::int64_t off = w * (b == 6 ? 15 : 12) / 14;
        const unsigned lo = static_cast<unsigned>(44 * w / 35), hi = static_cast<unsigned>(66 * w / 35);
        PartialScanData<7> line7;
        if (reversed) {
          ok = line7.ReverceSet(lines[i], inverted, static_cast<int>(rb - off), reference.GetContrast(line), lo, hi) &&
               AddonStart(Mirrored(line7), inverted, c);
        } else {
          ok = line7.Set(lines[i], inverted, static_cast<int>(re + off), reference.GetContrast(line), lo, hi,
                         0xFFFFFFFFu) &&
               AddonStart(line7, inverted, c);
        }
      } else {
        const std::int32_t pb = previous.GetBeginLineCoord(line), pe = previous.GetEndLineCoord(line);
        const std::int64_t w = pe - pb, tolerance = previous.elementWidth;
        if (w <= 0) continue;
        const unsigned lo = static_cast<unsigned>(36 * w / 35), hi = static_cast<unsigned>(54 * w / 35);
        if (reversed) {
          ok = line6.ReverceSet(lines[i], !inverted, static_cast<int>(pb + tolerance), previous.GetContrast(line), lo,
                                hi) &&
               line6.elements[line6.count - 1].end + tolerance >= pb && AddonCharacter(Mirrored(line6), inverted, c);
        } else {
          ok = line6.Set(lines[i], !inverted, static_cast<int>(pe - tolerance), previous.GetContrast(line), lo, hi,
                         static_cast<unsigned>(2 * tolerance)) &&
               AddonCharacter(line6, inverted, c);
        }
        // Past the second and the fifth character a quiet zone ends the add-on.
        if (ok && (k == 1 || k == 4) &&
            (Margin(line6, line6.Width() * 7 / 9, !reversed, false, false, inverted) ||
             Margin(line6, line6.Width(), !reversed, false, true, inverted))) {
          ended = true;
        }
      }
      if (!ok) continue;
      if (reversed) c.symbol.value = (c.symbol.value & 127u) + 256u;
      block->records.Push(BlockRecord{c.symbol, line});
    }
    if (!block->Adjust(&previous)) {
      blocks.Pop();
      break;
    }
    if (ended) digits = k + 1;
  }
  unsigned n = digits == 5 ? (allow5 ? 5 : 0) : digits == 2 && allow2 ? 2 : 0;
  if (blocks.Count() < b + n) n = 0;
  while (blocks.Count() > b + n) blocks.Pop();
  return n != 0;
}

bool WPCDecoder::JudgeReverce(const MultiLineBlockData& block, bool& reversed) {
  VoteList votes;
  for (const BlockRecord* r = block.records.first; !block.records.IsEmpty() && r <= block.records.top; ++r) {
    votes.Add(r->symbol.value, 1);
  }
  if (votes.Size() == 0) return false;
  votes.SortByCount();
  if (votes.Count(0) < 3) return false;
  reversed = Lookup(votes.Value(0)).parity == 1;
  return true;
}

bool WPCDecoder::ExecuteBlockBinarization(const StackInterface<ScanLineIterator>& lines,
                                          StackInterface<MultiLineBlockData>& blocks, bool inverted,
                                          bool& reversed) const {
  if (blocks.Count() != 1 || blocks.first->records.IsEmpty()) return false;
  const BarSymbol& first = blocks.first->records.first->symbol;
  const unsigned start = (first.value >> 7) & 63u;
  auto characters = [&](unsigned upTo, bool fromRight) {
    while (blocks.Count() < upTo) {
      if (!ReadBlock(BlockKind::kCharacter, lines, blocks, inverted, fromRight)) return false;
    }
    return true;
  };
  // A guard serves to end the symbol and is then taken off the stack again.
  auto guard = [&](BlockKind kind, bool fromRight) {
    if (!ReadBlock(kind, lines, blocks, inverted, fromRight)) return false;
    blocks.Pop();
    return true;
  };
  const bool eAddon = s_.upcEAddon2.Bool() || s_.upcEAddon5.Bool() || s_.upcE1Addon2.Bool() || s_.upcE1Addon5.Bool();
  // A UPC-E's add-on settings follow its number system, which the voted characters tell.
  auto upcEAddon = [&](bool fromRight) {
    const MultiLineBlockData& lead = fromRight ? blocks.first[5] : blocks.first[0];
    VoteList votes;
    for (const BlockRecord* r = lead.records.first; !lead.records.IsEmpty() && r <= lead.records.top; ++r) {
      votes.Add(r->symbol.value, 1);
    }
    votes.SortByCount();
    const bool e1 = votes.Size() != 0 && Lookup(votes.Value(0)).parity == 0;
    const bool a2 = e1 ? s_.upcE1Addon2.Bool() : s_.upcEAddon2.Bool();
    const bool a5 = e1 ? s_.upcE1Addon5.Bool() : s_.upcEAddon5.Bool();
    return (a2 || a5) && ExecuteAddonBlockBinarization(lines, blocks, inverted, fromRight, a2, a5);
  };
  if (start == 21) {
    reversed = true;
    if (!characters(6, true) || !guard(BlockKind::kEnd, true)) return false;
    if (!eAddon || upcEAddon(true)) return true;
    return s_.upcE.Bool() || s_.upcE1.Bool();
  }
  if (start != 2) return false;
  const bool strict = first.flag == 0;
  reversed = false;
  if (!characters(4, false)) return false;
  if (ReadBlock(BlockKind::kCentre, lines, blocks, inverted, false)) {
    if (!characters(8, false) || !guard(BlockKind::kEnd, false)) return false;
    const bool a2 = s_.ean8Addon2.Bool(), a5 = s_.ean8Addon5.Bool();
    if (a2 || a5) {
      bool r = false;
      if (JudgeReverce(*blocks.first, r)) {
        reversed = r;
        if (ExecuteAddonBlockBinarization(lines, blocks, inverted, r, a2, a5)) return true;
      }
      return s_.ean8.Bool();
    }
    return true;
  }
  if (!characters(6, false)) return false;
  if (guard(BlockKind::kUpcEEnd, false)) {
    const bool anyE = s_.upcE.Bool() || s_.upcE1.Bool() || eAddon;
    if (!strict || !anyE) return false;
    if (!eAddon || upcEAddon(false)) return true;
    return s_.upcE.Bool() || s_.upcE1.Bool();
  }
  if (!ReadBlock(BlockKind::kCentre, lines, blocks, inverted, false) || !characters(12, false) ||
      !guard(BlockKind::kEnd, false)) {
    return false;
  }
  bool r = false;
  if (!JudgeReverce(*blocks.first, r)) return false;
  reversed = r;
  BarSymbol main[12];
  auto voted = StackInterface<BarSymbol>::Over(main, 12);
  unsigned smallest = 0;
  if (!MakeBarSymbolArray(blocks, r, voted, smallest)) return false;
  const unsigned forced = forcedAddon_;
  const bool upcAddon = s_.upcAAddon2.Bool() || s_.upcAAddon5.Bool();
  const bool eanAddon = s_.ean13Addon2.Bool() || s_.ean13Addon5.Bool();
  if (upcAddon || eanAddon || forced != 0) {
    // Either kind's add-on lengths: the label writer then holds each kind to its own settings.
    const bool a2 = s_.upcAAddon2.Bool() || s_.ean13Addon2.Bool() || forced == 1 || forced == 3;
    const bool a5 = s_.upcAAddon5.Bool() || s_.ean13Addon5.Bool() || forced == 2 || forced == 3;
    if (ExecuteAddonBlockBinarization(lines, blocks, inverted, r, a2, a5)) return true;
    if (!s_.upcA.Bool() && !s_.ean13.Bool()) return forced == 0;
  }
  return true;
}

bool WPCDecoder::MakeBarSymbolArray(const StackInterface<MultiLineBlockData>& blocks, bool& reversed,
                                    StackInterface<BarSymbol>& bars, unsigned& smallestVote) const {
  smallestVote = 0xFFFFFFFFu;
  bars.Clear();
  for (const MultiLineBlockData* b = blocks.first; !blocks.IsEmpty() && b <= blocks.top; ++b) {
    VoteList votes;
    for (const BlockRecord* r = b->records.first; !b->records.IsEmpty() && r <= b->records.top; ++r) {
      votes.Add(r->symbol.value, 1);
    }
    if (votes.Size() == 0) return false;
    votes.SortByCount();
    if (votes.Count(0) < smallestVote) smallestVote = votes.Count(0);
    if (!bars.Push(BarSymbol{votes.Value(0), 0, 0, 0, 0, 0})) return false;
  }
  if (bars.Count() == 12) forcedAddon_ = CheckForcedAddon(bars, reversed);
  return CheckCheckDigit(bars, reversed);
}

// ---------------------------------------------------------------------------------------------
// Check characters

bool WPCDecoder::CheckWPC12(const StackInterface<BarSymbol>& bars, bool reversed) {
  if (bars.Count() < 12) return false;
  for (unsigned p = 0; p < 6; ++p) {
    if (ParityAt(bars, reversed, 12, p) != 1) return false;
  }
  const std::uint8_t lead = LeadingDigit(bars, reversed);
  if (lead > 9) return false;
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
    if (e.digit > 9 || e.parity != (p < 4 ? 1 : 0)) return false;
    sum += (p % 2 == 0) ? e.digit : 3u * e.digit;
  }
  return sum % 10 == 0;
}

bool WPCDecoder::CheckWPC6(const StackInterface<BarSymbol>& bars, bool reversed) {
  std::uint8_t d[6];
  unsigned pattern = 0, system = 0, check = 0;
  if (!UpcEDigits(bars, reversed, d, pattern) || !UpcEParity(pattern, system, check)) return false;
  std::uint8_t x[10];
  ExpandUpcE(d, x);
  unsigned sum = system * 3;
  for (int i = 0; i < 10; ++i) sum += (i % 2 == 1) ? 3u * x[i] : x[i];
  return (sum + check) % 10 == 0;
}

bool WPCDecoder::CheckAddon2(const BarSymbol* addon) {
  const Entry a = Lookup(addon[0].value), b = Lookup(addon[1].value);
  if (a.digit > 9 || b.digit > 9) return false;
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
  return EvenOddTable()[pattern ^ 31u] == (3 * odd + 9 * even) % 10;
}

bool WPCDecoder::IsUpca(const StackInterface<BarSymbol>& bars, bool reversed) { return LeadingDigit(bars, reversed) == 0; }

bool WPCDecoder::IsUpcE1(const StackInterface<BarSymbol>& bars, bool reversed) {
  if (bars.Count() < 6) return false;
  return Lookup(bars.first[reversed ? 5 : 0].value).parity == 0;
}

bool WPCDecoder::CheckCheckDigit(const StackInterface<BarSymbol>& bars, bool reversed) const {
  Layout l;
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

unsigned WPCDecoder::CheckForcedAddon(const StackInterface<BarSymbol>& bars, bool reversed) const {
  const bool one = s_.enableForcedAddon1.Bool(), two = s_.enableForcedAddon2.Bool(), magazine = s_.magazineCode.Bool();
  const WpcHeaderList h2 = s_.forcedAddon2Headers.Get<WpcHeaderList>();
  const WpcHeaderList h5 = s_.forcedAddon5Headers.Get<WpcHeaderList>();
  if (!one && !two && !magazine && h2.count == 0 && h5.count == 0) return 0;
  const std::uint8_t lead = LeadingDigit(bars, reversed);
  if (lead > 9) return 0;
  const unsigned d1 = DigitAt(bars, reversed, 12, 11), d2 = DigitAt(bars, reversed, 12, 10);
  if (d1 > 9 || d2 > 9) return 0;
  const unsigned prefix = lead * 100u + d1 * 10u + d2;
  static const struct {
    unsigned prefix, bit, answer;
  } kFixed[] = {{378, 1, 3},  {379, 2, 3},  {529, 4, 3},   {434, 8, 3},   {439, 16, 3},
                {414, 32, 3}, {419, 64, 3}, {977, 128, 3}, {978, 256, 3}, {491, 512, 2}};
  unsigned enabled = 1023;
  if (!one) enabled &= ~7u;
  if (!two) enabled &= ~504u;
  if (!magazine) enabled &= ~512u;
  for (const auto& f : kFixed) {
    if (f.prefix == prefix && (enabled & f.bit) != 0) return f.answer;
  }
  const char text[3] = {static_cast<char>('0' + lead), static_cast<char>('0' + d1), static_cast<char>('0' + d2)};
  auto matches = [&](const WpcHeaderList& list) {
    const unsigned n = list.count < 10 ? list.count : 10;
    for (unsigned i = 0; i < n; ++i) {
      const WpcHeaderList::Text& t = list.texts[i];
      if (t.count == 0 || t.count > 3) continue;
      bool same = true;
      for (unsigned k = 0; k < t.count; ++k) same = same && t.codes[k] == static_cast<unsigned char>(text[k]);
      if (same) return true;
    }
    return false;
  };
  return (matches(h2) ? 1u : 0u) + (matches(h5) ? 2u : 0u);
}

// ---------------------------------------------------------------------------------------------
// Label writers

bool WPCDecoder::WriteWPC12(const StackInterface<BarSymbol>& bars, bool reversed, StackInterface<char>& out,
                            bool& upca) const {
  const std::uint8_t lead = LeadingDigit(bars, reversed);
  if (lead > 9) return false;
  std::uint8_t digits[12];
  for (unsigned p = 0; p < 12; ++p) {
    digits[11 - p] = DigitAt(bars, reversed, 12, p);
    if (digits[11 - p] > 9) return false;
  }
  upca = lead == 0;
  const bool check = upca ? s_.upcATransmitCheckDigit.Bool() : s_.ean13TransmitCheckDigit.Bool();
  if (!upca || s_.upcATransmitLeadingDigit.Bool()) {
    if (!PushDigit(out, lead)) return false;
  }
  for (unsigned k = 0; k < (check ? 12u : 11u); ++k) {
    if (!PushDigit(out, digits[k])) return false;
  }
  return true;
}

bool WPCDecoder::WriteWPC8(const StackInterface<BarSymbol>& bars, bool reversed, StackInterface<char>& out) const {
  if (bars.Count() < 8) return false;
  const unsigned n = s_.ean8TransmitCheckDigit.Bool() ? 8 : 7;
  for (unsigned k = 0; k < n; ++k) {
    const std::uint8_t d = Lookup(bars.first[reversed ? 7 - k : k].value).digit;
    if (d > 9 || !PushDigit(out, d)) return false;
  }
  return true;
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

bool WPCDecoder::WriteAddon(const BarSymbol* addon, unsigned n, StackInterface<char>& out) {
  for (unsigned k = 0; k < n; ++k) {
    const std::uint8_t d = Lookup(addon[k].value).digit;
    if (d > 9 || !PushDigit(out, d)) return false;
  }
  return true;
}

bool WPCDecoder::Start(const StackInterface<BarSymbol>& bars, bool reversed, LabelText& out) const {
  out.symbology = 0;
  out.modifier = 0;
  out.data.Clear();
  Layout l;
  if (!LayoutOf(bars, l)) return false;
  const unsigned addonBits = l.addon == 2 ? (1u << 8) : (l.addon == 5 ? (1u << 9) : 0u);
  const BarSymbol* addon = bars.first + l.main;
  if (l.main == 6) {
    bool e1 = false;
    const bool asUpcA = s_.upcETransmitAsUpcA.Bool();
    if (!(asUpcA ? UpcaConversion(bars, reversed, out.data, e1) : WriteWPC6(bars, reversed, out.data, e1))) return false;
    const SettingRef& enable = l.addon == 0 ? (e1 ? s_.upcE1 : s_.upcE)
                               : l.addon == 2 ? (e1 ? s_.upcE1Addon2 : s_.upcEAddon2)
                                              : (e1 ? s_.upcE1Addon5 : s_.upcEAddon5);
    if (!enable.Bool()) return false;
    if (asUpcA) {
      out.symbology = kUpcA;
      out.modifier = (s_.upcATransmitCheckDigit.Bool() ? 1u << 10 : 0u) |
                     (s_.upcATransmitLeadingDigit.Bool() ? 1u << 11 : 0u);
    } else {
      out.symbology = kUpcE;
      out.modifier = (s_.upcETransmitCheckDigit.Bool() ? 1u << 10 : 0u) |
                     (s_.upcETransmitLeadingDigit.Bool() ? 1u << 11 : 0u) | (e1 ? 1u << 12 : 0u);
    }
  } else if (l.main == 8) {
    const SettingRef& enable = l.addon == 0 ? s_.ean8 : (l.addon == 2 ? s_.ean8Addon2 : s_.ean8Addon5);
    if (!enable.Bool() || !WriteWPC8(bars, reversed, out.data)) return false;
    out.symbology = kEan8;
    out.modifier = s_.ean8TransmitCheckDigit.Bool() ? 1u << 10 : 0u;
  } else {
    bool upca = false;
    if (!WriteWPC12(bars, reversed, out.data, upca)) return false;
    if (upca) {
      const SettingRef& enable = l.addon == 0 ? s_.upcA : (l.addon == 2 ? s_.upcAAddon2 : s_.upcAAddon5);
      if (!enable.Bool()) return false;
      out.symbology = kUpcA;
      out.modifier = (s_.upcATransmitCheckDigit.Bool() ? 1u << 10 : 0u) |
                     (s_.upcATransmitLeadingDigit.Bool() ? 1u << 11 : 0u);
    } else {
      const unsigned forced = forcedAddon_;
      out.symbology = kEan13;
      out.modifier = s_.ean13TransmitCheckDigit.Bool() ? 1u << 10 : 0u;
      if (l.addon == 0) {
        if (!s_.ean13.Bool() || forced != 0) return false;
        const unsigned book =
            IsxxConversion(out.data, static_cast<char>('0' + DigitAt(bars, reversed, 12, 0)));
        if (book != 0) {
          out.modifier |= 1u << (10 + book);
        } else {
          const int isbn = s_.enableIsbn.Enum(), issn = s_.enableIssn.Enum(), ismn = s_.enableIsmn.Enum();
          const bool anyOn = isbn != kDisable || issn != kDisable || ismn != kDisable;
          const bool anyIfPossible = isbn == kIfPossible || issn == kIfPossible || ismn == kIfPossible;
          if (anyOn && !anyIfPossible) return false;
        }
      } else if (l.addon == 2) {
        if (!s_.ean13Addon2.Bool() && forced != 1 && forced != 3) return false;
      } else if (!s_.ean13Addon5.Bool() && forced != 2 && forced != 3) {
        return false;
      }
    }
  }
  out.modifier |= addonBits;
  return l.addon == 0 || WriteAddon(addon, l.addon, out.data);
}

bool WPCDecoder::CountModule(const StackInterface<BarSymbol>& bars, unsigned& modules) const {
  Layout l;
  if (!LayoutOf(bars, l)) return false;
  modules = l.main == 12 ? 89 : (l.main == 8 ? 61 : 42);
  return true;
}

bool WPCDecoder::CalcDecodedLineSegment(const GrayImage& image, const PtrLineSegment& line, bool reversed,
                                        const StackInterface<BarSymbol>& bars, LineSegment& out) const {
  Layout l;
  if (bars.IsEmpty()) return false;
  if (reversed && LayoutOf(bars, l) && l.addon != 0) {
    line.CalcLineCoordPoint(image, bars.first[l.main - 1].end, out.start);
    line.CalcLineCoordPoint(image, bars.top->begin, out.end);
    return true;
  }
  line.CalcLineCoordPoint(image, bars.first->begin, out.start);
  line.CalcLineCoordPoint(image, bars.top->end, out.end);
  return true;
}

}  // namespace DEC2DZarn
