// The UPC/EAN decoder: the main symbol read along a line from its guards, blocks of characters
// joined across lines, and the label written from the characters read.
#include "linear/wpc.h"

#include <utility>

#include "wpc_digits.h"
#include "wpc_kit.h"

namespace DEC2DZarn {

using wpc_kit::GuardModules;
using wpc_kit::IsBar;
using wpc_kit::Magnitude;
using wpc_kit::Misfit;
using wpc_digits::DigitAt;
using wpc_digits::Layout;
using wpc_digits::LayoutOf;
using wpc_digits::LeadingDigit;
using wpc_digits::PushDigit;

namespace {

// Adds the magnitudes of n elements from index `from` on. There is no bounds check, so from + n
// must stay within the window's element array.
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
  // Both sums are replaced together or not at all. If one side came out as zero, ModuleOf would
  // give a module size of 0 for it, so the character then keeps the sums it had.
  if (b > 0 && s > 0) {
    c.barSum = b;
    c.spaceSum = s;
  }
}

// Module magnitudes a character implies.
void ModuleOf(const BarSymbolForWPC& c, std::int64_t& eb, std::int64_t& es) {
  // A character is 7 modules wide, so the space modules are 7 minus the bar modules. With
  // barModules 3, barSum 300 and spaceSum 400 both sizes come out as 100. barModules must lie in 1
  // to 6, or one of the divisions is by zero.
  eb = c.barSum / static_cast<std::int64_t>(c.barModules);
  es = c.spaceSum / (7 - static_cast<std::int64_t>(c.barModules));
}

// An ambiguous earlier character must fit the module sizes that a sure later one shows better with
// its own split than with its rival's; otherwise the later character fails.
bool LookBack(const BarSymbolForWPC& previous, const BarSymbolForWPC& next) {
  // Nothing is tested when the earlier character was read surely, or when the later one is
  // ambiguous too: its module sizes would then rest on a split that is itself in doubt.
  if (!previous.ambiguous || next.ambiguous) return true;
  std::int64_t eb, es;
  ModuleOf(next, eb, es);
  // The comparison is strict, so a tie between the two splits counts as a failure.
  return Misfit(previous.barModules, previous.barSum, previous.spaceSum, eb, es) <
         Misfit(previous.rivalModules, previous.barSum, previous.spaceSum, eb, es);
}

// An ambiguous last character must fit the guard after it better with its own split.
bool FitsGuard(const BarSymbolForWPC& last, std::int64_t eb, std::int64_t es) {
  // eb and es must come from the guard in the window where last's sums were taken, which is why
  // the callers run Remeasure on that window before asking.
  if (!last.ambiguous) return true;
  return Misfit(last.barModules, last.barSum, last.spaceSum, eb, es) <
         Misfit(last.rivalModules, last.barSum, last.spaceSum, eb, es);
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

// Tests the clear zone before a window (after = false) or past it (after = true). In an inverted
// symbol the zone is dark, so the black-margin check is used there. With smart on, the check is
// told to pass over one element, the speck that the smart quiet zone allows.
bool WPCDecoder::Margin(const CommonPartialScanData& w, std::int64_t length, bool after, bool reference, bool smart,
                        bool inverted) const {
  if (length < 0) return false;
  // The length is clamped before narrowing, so a huge 64-bit value cannot wrap round to a short
  // zone that would pass too easily.
  const unsigned n = length > 0x7FFFFFFF ? 0x7FFFFFFFu : static_cast<unsigned>(length);
  const unsigned skip = smart ? 1 : 0;
  return inverted ? w.CheckBlackMargin(n, after, reference, skip) : w.CheckMargin(n, after, reference, skip);
}

// Tells whether the zone beside a UPC-E's guard is clear: either for the full length asked, or for
// a shorter zone that is followed by the start of an add-on.
bool WPCDecoder::UpcEGuardClear(const CommonPartialScanData& w, std::int64_t length, bool after, bool reference,
                                bool inverted, std::uint32_t moduleWidth) const {
  if (Margin(w, length, after, reference, false, inverted)) return true;
  // An add-on may stand from 7 modules past the guard, closer than the guard's own quiet zone of 9:
  // the zone, 6 modules clear at least, ends where the add-on's guard and first character begin. The
  // six characters before an EAN-13's centre guard end as a UPC-E does, and its right half holds
  // what reads as an add-on's start.
  const bool addons =
      s_.upcEAddon2.Bool() || s_.upcEAddon5.Bool() || s_.upcE1Addon2.Bool() || s_.upcE1Addon5.Bool();
  // With a quiet zone setting of 7 and a module width of 10 this asks for 7 * 10 * 6 / 7 = 60,
  // which is 6 modules. The short zone alone does not pass; AddonStartsPast must confirm an add-on
  // beyond it.
  return addons && Margin(w, static_cast<std::int64_t>(QuietZone()) * moduleWidth * 6 / 7, after, reference, false,
                          inverted) &&
         AddonStartsPast(w, !after, inverted, moduleWidth);
}

// Entry point for one start candidate on a scan line. It turns the candidate away on colour and
// settings first, then hands it to the reader for the current mode: UPC-E from its right end when
// fromUpcERight_ is set, otherwise any symbol from its first guard.
bool WPCDecoder::ExecuteBinarization(const ScanLineIterator& line, StackInterface<BarSymbol>& bars, bool& inverted,
                                     bool& reversed) const {
  // On this early return neither inverted nor reversed is written, so the caller must not rely on
  // them after a failure.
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

// Reads a whole symbol along one line. It finds the start guard with the first character, adds
// characters in overlapping windows, lets the guard found after 4 or 6 characters decide the
// length, checks the end guard and then looks for an add-on. bars receives the characters in
// reading order, which for a reversed symbol runs from its right end.
bool WPCDecoder::ReadForward(const ScanLineIterator& line, StackInterface<BarSymbol>& bars, bool inverted,
                             bool& reversed) const {
  // The quiet zone setting counts in modules. A window of guard and character spans 10 modules, so
  // width * 7 / 10 is the width of 7, and multiplying by q / 7 gives q modules: width 100 and q 7
  // ask for 70.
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
    // Noise deletion can change the window and its width, so the margin is tested again for later
    // forms. A failure ends the search only while no form has read yet; after that the loop goes
    // on, and the last form that reads is the one kept.
    if (!firstWindow && !Margin(start, q * (width * 7 / 10) / 7, false, false, smart, inverted)) {
      if (!found) return false;
      continue;
    }
    firstWindow = false;
    // The guard has 3 modules against the character's 7, and may measure up to 4. At 100 a module,
    // 4 * 700 = 2800 passes against 7 * 300 = 2100, while a guard of 401 or more fails.
    if (4 * Sum(start, 3, 4) < 7 * Sum(start, 0, 3)) continue;
    std::int64_t eb, es;
    GuardModules(start, 0, 3, inverted, eb, es);
    BarSymbolForWPC c;
    if (!WpcCharacter(start, 3, inverted, eb, es, c)) continue;
    unsigned pattern = 0;
    // The window is read again as a whole: the guard adds two bar modules and one space module, so
    // there are barModules + 2 bars and 8 - barModules spaces, 10 in all.
    if (!WpcWholePattern(start, inverted, c.barModules + 2, 8 - c.barModules, pattern)) continue;
    // Patterns hold one bit per module, 1 for a space and 0 for a bar. The guard 010 followed by
    // the space that opens a left-hand character gives 0101, which is 5, and the low seven bits
    // must repeat the character found on its own.
    if ((pattern >> 6) != 5u || (pattern & 127u) != c.symbol.value) continue;
    // The value keeps the guard bits above the character's seven. ExecuteBlockBinarization later
    // recognises the kind of start from them.
    c.symbol.value = pattern;
    const std::int64_t charLength = q * (c.symbol.end - c.symbol.begin) / 7;
    if (!Margin(start, charLength, false, true, smart, inverted)) continue;
    first = c;
    kept = start;
    // strict records that the zone is clear without passing over a speck. It travels on in the
    // first character's flag, where 0 means strict, and UPC-E and EAN-8 put further conditions on
    // it.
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
  // current points into one of the local windows. The centre guard is tried only while centre is
  // false, so current cannot be &middle when middle is being filled.
  const CommonPartialScanData* current = &kept;  // the window whose last four elements hold the last character
  BarSymbolForWPC previous = first;
  bool afterGuard = true, centre = false;
  unsigned target = 0;  // 0 while no centre guard decided the length

  // The centre guard after the last left character; the first right character is pushed.
  auto tryCentre = [&]() -> bool {
    const std::int64_t w = previous.symbol.end - previous.symbol.begin;
    if (w <= 0) return false;
    // Character, centre guard and character make 19 modules, 12 more than w. The limits allow
    // those 12 to be a fifth short or two fifths long: for w = 70 the window may measure 166 to
    // 238 around a nominal 190.
    if (!middle.Set(*current, 4, static_cast<unsigned>(w + 48 * w / 35), static_cast<unsigned>(w + 84 * w / 35))) {
      return false;
    }
    // A left-hand character opens with a space. If the window starts on a bar, what follows cannot
    // be the centre guard.
    if (IsBar(middle.elements[0], inverted)) return false;
    // Each character is compared with the four guard elements nearest to it, nominally 4 modules
    // against 7. The test lets those four grow to 5 modules.
    if (5 * Sum(middle, 0, 4) < 7 * Sum(middle, 4, 4) || 5 * Sum(middle, 9, 4) < 7 * Sum(middle, 5, 4)) return false;
    std::int64_t eb, es;
    // The sums must be taken in this window before ModuleOf uses them, since the old ones belong
    // to another window's noise weights.
    Remeasure(middle, 0, inverted, previous);
    ModuleOf(previous, eb, es);
    BarSymbolForWPC c;
    if (!WpcCharacter(middle, 9, inverted, eb, es, c) || !LookBack(previous, c)) return false;
    if (Lookup(c.symbol.value).digit == kNone) return false;
    // Packs all 19 modules into the value: the left character from bit 12, the centre guard 10101
    // in bits 7 to 11 (0xA80), and the new character in the low seven bits.
    c.symbol.value = c.symbol.value | 0xA80u | (previous.symbol.value << 12);
    if (!bars.Push(c.symbol)) return false;
    Tuning().Push(middle);
    previous = c;
    current = &middle;
    afterGuard = true;
    centre = true;
    return true;
  };

  // Each pass acts on the number of characters so far. At 4 a centre guard means an EAN-8. At 6
  // the symbol either ends as a UPC-E or goes on past a centre guard to 12. At other counts
  // another character is read.
  for (;;) {
    const unsigned n = bars.Count();
    if (target != 0 && n == target) break;
    // A failed try at 4 is not an error: the loop simply reads a fifth character from the same
    // current window. A successful one has already pushed the fifth.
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
      // The guard adds 6 modules to the character's 7, with a fifth of tolerance on them: for w =
      // 70 the window may measure 118 to 142 around 130. The guard's sum must also not exceed the
      // character's.
      if (w > 0 && end.Set(*current, 4, static_cast<unsigned>(w + 24 * w / 35), static_cast<unsigned>(w + 36 * w / 35)) &&
          Sum(end, 0, 4) >= Sum(end, 4, 6) &&
          UpcEGuardClear(end, q * (end.Width() * 9 / 13) / 7, true, true, inverted, previous.symbol.moduleWidth)) {
        unsigned pattern = 0;
        std::int64_t eb, es;
        GuardModules(end, 4, 6, inverted, eb, es);
        Remeasure(end, 0, inverted, previous);
        // Three bar and three space modules join the character's own. The low seven bits must be
        // 0101010, or 42: the bar that closes the character, then the guard 101010. The bits from
        // the seventh up must repeat the character already read.
        if (WpcWholePattern(end, inverted, previous.barModules + 3, 10 - previous.barModules, pattern) &&
            (pattern & 127u) == 42u && (pattern >> 6) == (previous.symbol.value & 127u) && FitsGuard(previous, eb, es)) {
          const bool e1 = IsUpcE1(bars, false);
          const bool anyE = s_.upcE.Bool() || s_.upcEAddon2.Bool() || s_.upcEAddon5.Bool() || s_.upcE1.Bool() ||
                            s_.upcE1Addon2.Bool() || s_.upcE1Addon5.Bool();
          // Once the guard itself has matched, a failure here ends the read instead of falling
          // back to the centre guard.
          if (!anyE || !strict || !wpc_kit::EvenCharacters(bars)) {
            bars.Clear();
            return false;
          }
          Tuning().Push(end);
          reversed = false;
          const bool a2 = e1 ? s_.upcE1Addon2.Bool() : s_.upcEAddon2.Bool();
          const bool a5 = e1 ? s_.upcE1Addon5.Bool() : s_.upcEAddon5.Bool();
          // An add-on is tried before the symbol is settled alone, so a symbol whose add-on can be
          // read is not reported without it.
          if ((a2 || a5) && ReadAddon(end, false, inverted, previous.symbol.moduleWidth, bars, a2, a5)) return true;
          return Alone(e1 ? s_.upcE1.Bool() : s_.upcE.Bool(), bars, false, line);
        }
      }
      const bool any12 = s_.upcA.Bool() || s_.upcAAddon2.Bool() || s_.upcAAddon5.Bool() || s_.ean13.Bool() ||
                         s_.ean13Addon2.Bool() || s_.ean13Addon5.Bool();
      // No UPC-E guard was accepted, so the symbol can only go on as one of 12 characters, and
      // that is worth trying only if such a symbol is enabled.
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
  if (!EndGuard(*current, previous, smart, inverted, end) || !wpc_kit::EvenCharacters(bars)) return false;
  // Read from the left, UPC-A, EAN-13 and EAN-8 open with an odd-parity character. Even parity (1)
  // in the first one means the line crossed the symbol from its right end.
  reversed = Lookup(bars.first->value).parity == 1;
  // An add-on stands to the right of its symbol. On a reversed read that is before the start
  // window, not past the end guard.
  const CommonPartialScanData& addonFrom = reversed ? static_cast<const CommonPartialScanData&>(kept) : end;
  const std::uint32_t moduleWidth = previous.symbol.moduleWidth;

  if (target == 8) {
    // An EAN-8 is short: a speck passed over beside it lets eight digits out of a longer symbol's
    // bars. Only the add-on it then reads may stand in its quiet zone; the other side stays clean.
    const std::int64_t w = previous.symbol.end - previous.symbol.begin;
    const bool strictEnd = Margin(end, QuietZone() * w / 7, true, true, false, inverted);
    // The symbol's left side must be strictly clean, which is the end of the read when reversed
    // and the start otherwise. The side where an add-on may stand is required to be strict only
    // when the EAN-8 is reported alone.
    if (!(reversed ? strictEnd : strict)) return false;
    const bool a2 = s_.ean8Addon2.Bool(), a5 = s_.ean8Addon5.Bool();
    if ((a2 || a5) && ReadAddon(addonFrom, reversed, inverted, moduleWidth, bars, a2, a5)) return true;
    return Alone((reversed ? strict : strictEnd) && s_.ean8.Bool(), bars, reversed, line);
  }
  const bool upca = IsUpca(bars, reversed);
  // forcedAddon_ is state that outlives this call: Start reads it when it writes the label. 1
  // demands a two-digit add-on, 2 a five-digit one, 3 accepts either, and 0 leaves the matter to
  // the settings.
  forcedAddon_ = CheckForcedAddon(bars, reversed);
  if (upca) {
    const bool a2 = s_.upcAAddon2.Bool(), a5 = s_.upcAAddon5.Bool();
    if ((a2 || a5) && ReadAddon(addonFrom, reversed, inverted, moduleWidth, bars, a2, a5)) return true;
    return Alone(forcedAddon_ == 0 && s_.upcA.Bool(), bars, reversed, line);
  }
  const bool a2 = s_.ean13Addon2.Bool() || forcedAddon_ == 1 || forcedAddon_ == 3;
  const bool a5 = s_.ean13Addon5.Bool() || forcedAddon_ == 2 || forcedAddon_ == 3;
  if ((a2 || a5) && ReadAddon(addonFrom, reversed, inverted, moduleWidth, bars, a2, a5)) return true;
  // A code that calls for an add-on is refused when it was read without one, even if plain EAN-13
  // is enabled.
  return Alone(forcedAddon_ == 0 && s_.ean13.Bool(), bars, reversed, line);
}

// Reads the character after `previous`, pushes it and makes it the new `previous`. The module
// sizes come from the neighbour just read, so they follow gradual changes along the line.
bool WPCDecoder::NextCharacter(const CommonPartialScanData& current, bool afterGuard, bool inverted,
                               PartialScanData<8>& pair, BarSymbolForWPC& previous,
                               StackInterface<BarSymbol>& bars) const {
  const std::int64_t w = previous.symbol.end - previous.symbol.begin;
  if (w <= 0) return false;
  // Windows overlap the last one by that character; right after a guard they start afresh.
  const std::int64_t slack = afterGuard ? 0 : w / 7;
  // Two characters should measure 2w, give or take a tenth, plus one module of slack when no guard
  // came just before. For w = 70 that is 116 to 164 with slack and 126 to 154 without.
  const unsigned lo = static_cast<unsigned>(18 * w / 10 - slack), hi = static_cast<unsigned>(22 * w / 10 + slack);
  // When current is pair itself the window moves on in place; otherwise pair is filled from the
  // other window. Either way the previous character's four elements come first in it.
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

// Checks the three-element guard that closes a symbol of 8 or 12 characters, together with the
// quiet zone past it. The caller keeps the window to look for an add-on or to test the zone more
// strictly.
bool WPCDecoder::EndGuard(const CommonPartialScanData& current, const BarSymbolForWPC& last, bool smart,
                          bool inverted, PartialScanData<7>& end) const {
  const std::int64_t w = last.symbol.end - last.symbol.begin;
  // The guard adds 3 modules to the character's 7, with a fifth of tolerance on them: for w = 70
  // the window may measure 94 to 106 around 100.
  if (w <= 0 || !end.Set(current, 4, static_cast<unsigned>(w + 12 * w / 35), static_cast<unsigned>(w + 18 * w / 35))) {
    return false;
  }
  if (!Margin(end, static_cast<std::int64_t>(QuietZone()) * w / 7, true, true, smart, inverted)) return false;
  if (4 * Sum(end, 0, 4) < 7 * Sum(end, 4, 3)) return false;
  unsigned pattern = 0;
  if (!WpcWholePattern(end, inverted, last.barModules + 2, 8 - last.barModules, pattern)) return false;
  // A right-hand character closes with a space, so the last four modules must be 1010, which is
  // 10. Above the guard's three bits the seven of the last character must come out again.
  if ((pattern & 15u) != 10u || (pattern >> 3) != (last.symbol.value & 127u)) return false;
  std::int64_t eb, es;
  GuardModules(end, 4, 3, inverted, eb, es);
  // `last` is const, so the sums for this window go into a copy.
  BarSymbolForWPC measured = last;
  Remeasure(end, 0, inverted, measured);
  if (!FitsGuard(measured, eb, es)) return false;
  Tuning().Push(end);
  return true;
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
    // A line without a pattern in the previous block has no known place to go on from and adds
    // nothing here.
    if (!previous.GetPattern(line, known)) continue;
    const std::int32_t b = previous.GetBeginLineCoord(line), e = previous.GetEndLineCoord(line);
    const std::int64_t w = e - b;
    if (w <= 0) continue;
    // The window starts with the previous character, whose first module the known code tells.
    const bool spaceFirst = ((known >> 6) & 1u) != 0;
    // A space is white in a normal symbol and dark in an inverted one.
    const bool isWhite = spaceFirst != inverted;
    // The search starts one module before the recorded edge, so a small shift of that edge does
    // not cut off the character's first element.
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
          // No Remeasure is needed here: knownPrevious has just measured prev in this same window.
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
        // The margin comes from the 10-module window. Coming from a UPC-E's right end, the closing
        // guard is the symbol's left one and gets the longer zone: with q = 7 and width 100 it is
        // 90, otherwise 70.
        ok = ok && 4 * Sum(end, 0, 4) >= 7 * Sum(end, 4, 3) &&
             WpcWholePattern(end, inverted, prev.barModules + 2, 8 - prev.barModules, pattern) && (pattern & 15u) == 10u &&
             Margin(end, q * (end.Width() * (upcEFromRight ? 9 : 7) / 10) / 7, true, true, false, inverted);
        // A guard carries no digit, so its value is 0. The record keeps the span, the module width
        // taken from 10 modules, and the contrast.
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
             UpcEGuardClear(end, q * (end.Width() * 9 / 13) / 7, true, true, inverted,
                            static_cast<std::uint32_t>(end.Width() / 13));
        record = BarSymbol{0, end.elements[0].begin, end.elements[9].end, static_cast<std::uint32_t>(end.Width() / 13),
                           end.contrast, 0};
        break;
      }
    }
    if (ok) block->records.Push(BlockRecord{record, line});
  }
  // Adjust decides over all the lines together whether the block holds. A block that fails is
  // taken off again.
  if (block->Adjust(&previous)) return true;
  blocks.Pop();
  return false;
}

// Decides the reading direction by vote over one block's lines. The leading value needs at least
// three votes; with fewer, reversed is left untouched and the call fails.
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
  // The stack must hold exactly the start block, which serves as the anchor for the blocks added
  // below.
  if (blocks.Count() != 1 || blocks.first->records.IsEmpty()) return false;
  const BarSymbol& first = blocks.first->records.first->symbol;
  // The bits above the character tell which guard the start was read from: 010 (2) is the normal
  // three-element guard, 010101 (21) a UPC-E's closing guard met from the right.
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
    // Coming from the right, the symbol's first character is the sixth block read. Odd parity (0)
    // there means number system 1, so the UPC-E1 settings apply.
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
  // If no centre guard follows four characters, the stack is unchanged and the read goes on to
  // six. If one does, its block already holds the fifth character.
  if (ReadBlock(BlockKind::kCentre, lines, blocks, inverted, false)) {
    if (!characters(8, false) || !guard(BlockKind::kEnd, false)) return false;
    // The end guard's margin is clean here; a speck passed over before the start only for an add-on
    // read there (see ReadForward).
    const bool a2 = s_.ean8Addon2.Bool(), a5 = s_.ean8Addon5.Bool();
    if (a2 || a5) {
      bool r = false;
      if (JudgeReverce(*blocks.first, r)) {
        reversed = r;
        // On a reversed read the add-on stands on the start's side, so a speck there is tolerated.
        // On a forward read that side has to be strict.
        if ((strict || r) && ExecuteAddonBlockBinarization(lines, blocks, inverted, r, a2, a5)) return true;
      }
      return strict && s_.ean8.Bool();
    }
    return strict;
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
  // This has to run before the add-on step: besides checking the digits it sets forcedAddon_,
  // which is read just below.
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

// Reduces each block to its most voted value and gives the resulting characters to the check digit
// test. smallestVote returns the weakest winner's count as a measure of confidence. The characters
// carry no positions, since they come from several lines.
bool WPCDecoder::MakeBarSymbolArray(const StackInterface<MultiLineBlockData>& blocks, bool& reversed,
                                    StackInterface<BarSymbol>& bars, unsigned& smallestVote) const {
  smallestVote = 0xFFFFFFFFu;
  bars.Clear();
  for (const MultiLineBlockData* b = blocks.first; !blocks.IsEmpty() && b <= blocks.top; ++b) {
    VoteList votes;
    for (const BlockRecord* r = b->records.first; !b->records.IsEmpty() && r <= b->records.top; ++r) {
      votes.Add(r->symbol.value, 1);
    }
    // A block without a single record leaves a gap in the symbol, so the whole array fails.
    if (votes.Size() == 0) return false;
    votes.SortByCount();
    if (votes.Count(0) < smallestVote) smallestVote = votes.Count(0);
    if (!bars.Push(BarSymbol{votes.Value(0), 0, 0, 0, 0, 0})) return false;
  }
  // Only a bare 12-character symbol updates forcedAddon_; for other counts it keeps its earlier
  // value.
  if (bars.Count() == 12) forcedAddon_ = CheckForcedAddon(bars, reversed);
  return CheckCheckDigit(bars, reversed);
}

// ---------------------------------------------------------------------------------------------
// Label writers

bool WPCDecoder::WriteWPC12(const StackInterface<BarSymbol>& bars, bool reversed, StackInterface<char>& out,
                            bool& upca) const {
  // An EAN-13 does not print its first digit as bars: the parities of the left characters encode
  // it. A leading 0 is what makes the symbol a UPC-A.
  const std::uint8_t lead = LeadingDigit(bars, reversed);
  if (lead > 9) return false;
  std::uint8_t digits[12];
  for (unsigned p = 0; p < 12; ++p) {
    // Positions count from the right, 0 being the check digit. All twelve digits are checked
    // before the first is written, so a bad one leaves out empty-handed rather than half filled.
    digits[11 - p] = DigitAt(bars, reversed, 12, p);
    if (digits[11 - p] > 9) return false;
  }
  upca = lead == 0;
  const bool check = upca ? s_.upcATransmitCheckDigit.Bool() : s_.ean13TransmitCheckDigit.Bool();
  // An EAN-13 sends its leading digit regardless; a UPC-A does so only by setting. For
  // 036000291452 with both UPC-A settings off the label is 03600029145, and with both on it is
  // 0036000291452.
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
    // A reversed read stored the characters from the right, so digit k is taken from place 7 - k.
    const std::uint8_t d = Lookup(bars.first[reversed ? 7 - k : k].value).digit;
    if (d > 9 || !PushDigit(out, d)) return false;
  }
  return true;
}

// Builds the label: splits the characters into main symbol and add-on, writes the digits, checks
// the matching enable setting, and sets symbology and modifier. On failure out may already hold
// digits, so only the return value tells whether it is usable.
bool WPCDecoder::Start(const StackInterface<BarSymbol>& bars, bool reversed, LabelText& out) const {
  out.symbology = 0;
  out.modifier = 0;
  out.data.Clear();
  Layout l;
  if (!LayoutOf(bars, l)) return false;
  // Bits 8 and 9 mark a two-digit or five-digit add-on and bit 10 a sent check digit. Higher bits
  // depend on the symbology: bit 11 is the sent leading digit for UPC-A and UPC-E, but belongs to
  // the book conversion for EAN-13.
  const unsigned addonBits = l.addon == 2 ? (1u << 8) : (l.addon == 5 ? (1u << 9) : 0u);
  const BarSymbol* addon = bars.first + l.main;
  if (l.main == 6) {
    bool e1 = false;
    const bool asUpcA = s_.upcETransmitAsUpcA.Bool();
    // The digits are written before the enable check because that step also finds e1, which
    // selects the setting to check.
    if (!(asUpcA ? UpcaConversion(bars, reversed, out.data, e1) : WriteWPC6(bars, reversed, out.data, e1))) return false;
    const SettingRef& enable = l.addon == 0 ? (e1 ? s_.upcE1 : s_.upcE)
                               : l.addon == 2 ? (e1 ? s_.upcE1Addon2 : s_.upcEAddon2)
                                              : (e1 ? s_.upcE1Addon5 : s_.upcEAddon5);
    if (!enable.Bool()) return false;
    // A UPC-E sent as UPC-A takes the UPC-A transmit settings and modifier, though it was the
    // UPC-E setting that admitted it.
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
        // The check digit is passed separately because out.data lacks it when its transmission is
        // off.
        const unsigned book =
            IsxxConversion(out.data, static_cast<char>('0' + DigitAt(bars, reversed, 12, 0)));
        if (book != 0) {
          // A conversion result of 1 sets bit 11, 2 sets bit 12, and so on, so it does not collide
          // with the check digit's bit 10.
          out.modifier |= 1u << (10 + book);
        } else {
          const int isbn = s_.enableIsbn.Enum(), issn = s_.enableIssn.Enum(), ismn = s_.enableIsmn.Enum();
          const bool anyOn = isbn != kDisable || issn != kDisable || ismn != kDisable;
          const bool anyIfPossible = isbn == kIfPossible || issn == kIfPossible || ismn == kIfPossible;
          // When a book conversion is on and none is set to kIfPossible, an EAN-13 that did not
          // convert is refused. One kIfPossible is enough to let it through as a plain EAN-13.
          if (anyOn && !anyIfPossible) return false;
        }
      } else if (l.addon == 2) {
        // A code that demands this add-on is accepted with it even when the add-on's own setting
        // is off.
        if (!s_.ean13Addon2.Bool() && forced != 1 && forced != 3) return false;
      } else if (!s_.ean13Addon5.Bool() && forced != 2 && forced != 3) {
        return false;
      }
    }
  }
  out.modifier |= addonBits;
  // The add-on's digits go after the main symbol's, so this must stay the last write to out.data.
  return l.addon == 0 || WriteAddon(addon, l.addon, out.data);
}

bool WPCDecoder::CountModule(const StackInterface<BarSymbol>& bars, unsigned& modules) const {
  Layout l;
  if (!LayoutOf(bars, l)) return false;
  // Modules between the outer guards, the add-on left out: 12 * 7 + 5 = 89 and 8 * 7 + 5 = 61 with
  // the centre guard, and 6 * 7 = 42 for a UPC-E, which has none.
  modules = l.main == 12 ? 89 : (l.main == 8 ? 61 : 42);
  return true;
}

// Gives the ends of the decoded stretch as image points, from the characters' line coordinates.
// Without an add-on it runs in reading direction, even for a reversed symbol.
bool WPCDecoder::CalcDecodedLineSegment(const GrayImage& image, const PtrLineSegment& line, bool reversed,
                                        const StackInterface<BarSymbol>& bars, LineSegment& out) const {
  Layout l;
  if (bars.IsEmpty()) return false;
  // On a reversed read the add-on lies before the symbol on the line, though its characters come
  // last in bars. The stretch therefore runs from the far edge of the last main character back to
  // the near edge of the last add-on character.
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
