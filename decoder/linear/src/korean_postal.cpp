/*
 * Reads a seven-digit symbol whose bars are all equally wide, so that only the spaces carry data.
 * ExecuteBinarization tries one or two directions; each finds an opening digit, steps on digit by
 * digit and stacks one four-bit space pattern per digit in scan order. Six digits have four
 * spaces, while the digit at one end has three and gets its fourth by inference. Patterns turn
 * into digits only through kTable, for the checksum and again in Start, which needs the direction
 * that ExecuteBinarization reported.
 */
#include "linear/korean_postal.h"

#include "linear/start_search.h"

namespace DEC2DZarn {

// Indexed by a digit's space pattern, with a 1 bit for each wide space. An entry of 10 marks a
// pattern that is no digit, and both users reject values above 9.
const std::uint8_t KoreanPostalDecoder::kTable[16] = {10, 0, 6, 9, 3, 8, 5, 10, 1, 7, 4, 10, 2, 10, 10, 10};

namespace {

// The readers' counts (3, 4 and 5 elements) take the fixed-count sort and distribution.
template <unsigned N>
void UnitsOf(MagnitudeAndIndex* r, unsigned total) {
  MagnitudeAndIndex::SortByMagnitudeOf<N>(r);
  MagnitudeAndIndex::CalcUnitWidthOf<N>(r, total, 1, 3, 0);
}

}  // namespace

// Shares total units among every second element from start, so one call sees only bars or only
// spaces. Sorting reorders r, hence the index stored in each entry. Callers must keep count within
// the 5 slots of r.
void KoreanPostalUnits(const CommonPartialScanData& w, unsigned start, unsigned count, unsigned total,
                       unsigned* units) {
  MagnitudeAndIndex r[5];
  for (unsigned i = 0; i < count; ++i) {
    const PartialScanElement& e = w.elements[start + 2 * i];
    r[i] = MagnitudeAndIndex{static_cast<std::int32_t>(i), 0, e.weight, e.Width(), e.length};
  }
  if (count == 3) {
    UnitsOf<3>(r, total);
  } else if (count == 4) {
    UnitsOf<4>(r, total);
  } else if (count == 5) {
    UnitsOf<5>(r, total);
  } else {
    VirtualArray<MagnitudeAndIndex> v{r, count};
    MagnitudeAndIndex::SortByMagnitude(v);
    MagnitudeAndIndex::CalcUnitWidth(v, total, 1, 3, 0);
  }
  // Each count goes to its element's place: the indexes are 0 .. count - 1.
  for (unsigned i = 0; i < count; ++i) units[r[i].index] = r[i].moduleCount;
}

namespace {

// Callers share out two units per bar, so an uneven split such as 3, 2, 2, 2, 1 rules the window
// out.
bool AllTwo(const unsigned* units, unsigned count) {
  for (unsigned i = 0; i < count; ++i) {
    if (units[i] != 2) return false;
  }
  return true;
}

// Space bits, first space most significant, or in the other order.
unsigned Bits(const unsigned* units, unsigned count, bool reverse, unsigned& wide) {
  // Both 2 and 3 units set a bit. Units 1, 2, 1, 2 give 0101 = 5, or 1010 = 10 in reverse, with
  // wide = 2 either way.
  unsigned bits = 0;
  wide = 0;
  for (unsigned i = 0; i < count; ++i) {
    const unsigned b = units[reverse ? count - 1 - i : i] > 1 ? 1u : 0u;
    bits = (bits << 1) | b;
    wide += b;
  }
  return bits;
}

void Describe(const CommonPartialScanData& w, unsigned pattern, BarSymbol& out) {
  // This is still the raw pattern; the digit is looked up later.
  out.value = pattern;
  out.begin = w.elements[0].begin;
  out.end = w.elements[w.count - 1].end;
  out.moduleWidth = static_cast<std::uint32_t>((out.end - out.begin) / 8);
  out.contrast = w.contrast;
  out.flag = 0;
}

// The bars stand on the symbol's pitch: a space of k units puts the next bar's centre k pitches on.
// Sorting spaces into narrow and wide alone does not hold that: the descenders of a 4-state symbol,
// seen alone, leave gaps of 1, 3, 5 ... modules that sort into two classes just as well.
bool OnPitch(const CommonPartialScanData& w, unsigned spaceCount, const unsigned* units) {
  std::int64_t total = 0;
  for (unsigned i = 0; i < spaceCount; ++i) total += units[i];
  auto centre = [&](unsigned bar) {
    const PartialScanElement& e = w.elements[2 * bar];
    return static_cast<std::int64_t>(e.begin) + e.end;
  };
  const std::int64_t span = centre(spaceCount) - centre(0);
  if (span <= 0 || total == 0) return false;
  for (unsigned i = 0; i < spaceCount; ++i) {
    // Each gap within a quarter pitch of its units: |gap - units * span / total| <= span / (4 * total).
    std::int64_t off = (centre(i + 1) - centre(i)) * total - static_cast<std::int64_t>(units[i]) * span;
    if (off < 0) off = -off;
    if (off * 4 > span) return false;
  }
  return true;
}

unsigned SymbolWidth(const BarSymbol& s) { return static_cast<unsigned>(s.end - s.begin); }

}  // namespace

bool KoreanPostalPartialScanData::CalcBarSymbol(bool reverse, BarSymbol& out) const {
  unsigned bars[5], spaces[4], wide = 0;
  KoreanPostalUnits(*this, 0, 5, 10, bars);
  if (!AllTwo(bars, 5)) return false;
  // Six units over four spaces make either two 2s and two 1s, or one 3 and three 1s, so a digit
  // has one or two wide spaces.
  KoreanPostalUnits(*this, 1, 4, 6, spaces);
  const unsigned bits = Bits(spaces, 4, reverse, wide);
  if (wide > 2 || !OnPitch(*this, 4, spaces)) return false;
  Describe(*this, bits, out);
  return true;
}

// Reads the short digit of four bars and three spaces. Its missing space is what the 6 units of a
// full digit leave over: 3, 2 or 1 for totals of 3, 4 or 5.
bool KoreanPostalStartPartialScanData::CalcBarSymbol(bool reverse, BarSymbol& out, unsigned& spaceUnits) const {
  unsigned bars[4];
  KoreanPostalUnits(*this, 0, 4, 8, bars);
  if (!AllTwo(bars, 4)) return false;
  const unsigned spaceStart = 1;
  std::int64_t barWeights = 0;
  for (unsigned i = 0; i < 4; ++i) barWeights += elements[2 * i].weight;
  const std::int64_t s = barWeights / 3;
  TwoValuePattern p{};
  bool doubtful = false;
  if (!CommonTwoValuePartialScanData::CalcPattern(*this, INT32_MIN, INT32_MAX, reverse, spaceStart, 2, 3,
                                                  static_cast<unsigned>(barWeights / 8), p, doubtful)) {
    return false;
  }
  // Here expected counts the wide spaces of the whole digit and implied is the missing space's
  // bit. With no wide space seen, 1, 1, 1 implies a missing 3.
  unsigned total = 3, expected = 1, implied = 1;
  if (p.wideCount >= 2) {
    total = 5, expected = 2, implied = 0;
  } else if (p.wideCount == 1) {
    const std::int64_t narrow = p.narrowWeight, wideWeight = p.wideWeight;
    // The wide space is 3 units (total 5) or 2 (total 4). With s = 40 and narrow = 20, a wide
    // weight of 120 gives 10 < 40 and picks 5, while 70 gives -10 and picks 4.
    if (narrow / 2 < wideWeight - 2 * narrow - s) {
      total = 5, expected = 1, implied = 0;
    } else {
      total = 4, expected = 2, implied = 1;
    }
  }
  unsigned spaces[3], wide = 0;
  KoreanPostalUnits(*this, spaceStart, 3, total, spaces);
  const unsigned bits = Bits(spaces, 3, reverse, wide);
  if (wide + implied != expected || !OnPitch(*this, 3, spaces)) return false;
  // The implied space leads the digit in its own reading order.
  Describe(*this, (implied << 3) | bits, out);
  spaceUnits = total;
  return true;
}

bool KoreanPostalDecoder::ExecuteBinarization(const ScanLineIterator& line, StackInterface<BarSymbol>& bars,
                                              bool& inverted, bool& reversed) const {
  QuietZones zones{};
  if (!OpenCandidate(line, Detail(), group_.read, group_.smartQuietZone, inverted, zones)) return false;
  const bool backward = group_.backward.Bool();
  for (int attempt = 0; attempt < 2; ++attempt) {
    if (attempt == 1 && !group_.upsideDown.Bool()) break;
    reversed = backward != (attempt == 1);
    // A failed first attempt may have left symbols behind, and the digit count must start from
    // zero.
    bars.Clear();
    if (reversed ? ExecuteBinarizationReverce(line, bars, zones) : ExecuteBinarizationNotReverce(line, bars, zones)) {
      return true;
    }
  }
  return false;
}

bool KoreanPostalDecoder::ExecuteBinarizationNotReverce(const ScanLineIterator& line, StackInterface<BarSymbol>& bars,
                                                        const QuietZones& zones) const {
  const unsigned q = QuietZone();
  KoreanPostalStartPartialScanData w;
  if (!w.SetLevels(line)) return false;  // FindStart adds the weights
  auto lead = [q](const CommonPartialScanData& x) { return q * static_cast<unsigned>(x.Width()) / 7; };
  if (!OpensStart(w, zones, lead)) return false;
  KoreanPostalStartPartialScanData held;
  BarSymbol first{}, symbol{};
  unsigned units = 0, heldUnits = 0;
  auto recognise = [&](const KoreanPostalStartPartialScanData& x, unsigned& second) {
    if (!x.CalcBarSymbol(false, symbol, units)) return false;
    second = q * SymbolWidth(symbol) / 7;
    return true;
  };
  // Copies what recognise last left in symbol and units, so it must directly follow a successful
  // recognise of the same window.
  auto accept = [&](const KoreanPostalStartPartialScanData& x) {
    first = symbol;
    held = x;
    heldUnits = units;
  };
  if (!FindStart(w, zones, lead, recognise, accept) || !bars.Push(first)) return false;
  Tuning().Push(held);
  // Scales the short digit up to a full one: width 80 over 4 units gives 120, hence limits of 96
  // and 150. After accept, heldUnits is 3, 4 or 5, so the division is defined.
  const unsigned estimate = SymbolWidth(first) * 6 / heldUnits;
  KoreanPostalPartialScanData digit;
  if (!digit.Set(held, 1, estimate * 4 / 5, estimate * 5 / 4)) return false;
  for (;;) {
    if (!digit.CalcBarSymbol(false, symbol) || !bars.Push(symbol)) return false;
    Tuning().Push(digit);
    if (bars.Count() == kDigits) {
      return zones.Test(digit, q * SymbolWidth(symbol) / 7, true, true) && CheckCheckDigitSelf(bars, false);
    }
    // The limits come from the digit just read, not the first one, so a gradual change of scale
    // along the symbol is followed.
    const unsigned m = static_cast<unsigned>(digit.Width());
    if (!digit.SetOverlappedRunLengthData(1, m * 4 / 5, m * 5 / 4)) return false;
  }
}

// Meets the check digit first and the short digit last. Patterns are built with reverse set, so
// their bits match those of a forward read, but the stack runs the other way.
bool KoreanPostalDecoder::ExecuteBinarizationReverce(const ScanLineIterator& line, StackInterface<BarSymbol>& bars,
                                                     const QuietZones& zones) const {
  const unsigned q = QuietZone();
  KoreanPostalPartialScanData w;
  if (!w.SetLevels(line)) return false;  // FindStart adds the weights
  auto lead = [q](const CommonPartialScanData& x) { return q * static_cast<unsigned>(x.Width()) / 7; };
  if (!OpensStart(w, zones, lead)) return false;
  KoreanPostalPartialScanData digit;
  BarSymbol first{}, symbol{};
  auto recognise = [&](const KoreanPostalPartialScanData& x, unsigned& second) {
    if (!x.CalcBarSymbol(true, symbol)) return false;
    second = q * SymbolWidth(symbol) / 7;
    return true;
  };
  auto accept = [&](const KoreanPostalPartialScanData& x) {
    first = symbol;
    digit = x;
  };
  if (!FindStart(w, zones, lead, recognise, accept) || !bars.Push(first)) return false;
  Tuning().Push(digit);
  while (bars.Count() < kDigits - 1) {
    const unsigned m = static_cast<unsigned>(digit.Width());
    if (!digit.SetOverlappedRunLengthData(1, m * 4 / 5, m * 5 / 4) || !digit.CalcBarSymbol(true, symbol) ||
        !bars.Push(symbol)) {
      return false;
    }
    Tuning().Push(digit);
  }
  const unsigned d = static_cast<unsigned>(digit.Width());
  KoreanPostalStartPartialScanData last;
  unsigned units = 0;
  // The short digit spans 3 to 5 of a full digit's 6 units. For d = 120 that is 60 to 100, widened
  // to 48 and 125.
  if (!last.Set(digit, 1, (d * 3 / 6) * 4 / 5, (d * 5 / 6) * 5 / 4) || !last.CalcBarSymbol(true, symbol, units) ||
      !zones.Test(last, q * SymbolWidth(symbol) / 7, true, true) || !bars.Push(symbol)) {
    return false;
  }
  Tuning().Push(last);
  return CheckCheckDigitSelf(bars, true);
}

// The sum does not depend on order, so the direction plays no part. Digits 1, 2, 3, 4, 5, 6 need a
// 9, which makes 30.
bool KoreanPostalDecoder::CheckCheckDigitSelf(const StackInterface<BarSymbol>& bars, bool reversed) {
  (void)reversed;
  if (bars.Count() != kDigits) return false;
  unsigned sum = 0;
  for (unsigned k = 0; k < kDigits; ++k) {
    const unsigned v = kTable[bars.first[k].value & 15u];
    if (v > 9) return false;
    sum += v;
  }
  return sum % 10 == 0;
}

// On failure symbology and modifier stay 0, but data may already hold part of the text.
bool KoreanPostalDecoder::Start(const StackInterface<BarSymbol>& bars, bool reversed, LabelText& out) const {
  out.data.Clear();
  out.symbology = 0;
  out.modifier = 0;
  if (bars.Count() != kDigits) return false;
  const bool check = group_.transmitCheckDigit.Bool(), dash = group_.transmitDash.Bool();
  // Physical order from the short digit (0) to the check digit (6).
  auto digit = [&](unsigned k, char& c) {
    const unsigned v = kTable[InReadingOrder(bars, reversed, k).value & 15u];
    c = static_cast<char>('0' + v);
    return v <= 9;
  };
  char c = 0;
  if (check && (!digit(kDigits - 1, c) || !AppendBytes(out.data, &c, 1))) return false;
  // Output runs from the far end back to the short digit. Digits 1, 2, 3, 4, 5, 6, 9 in physical
  // order give 654-321 with the dash, or 9654-321 with the check digit too.
  for (unsigned i = 0; i < kDigits - 1; ++i) {
    if (i == 3 && dash && !AppendBytes(out.data, "-", 1)) return false;
    if (!digit(kDigits - 2 - i, c) || !AppendBytes(out.data, &c, 1)) return false;
  }
  out.symbology = Symbology();
  out.modifier = (check ? 1u << 8 : 0u) | (dash ? 1u << 9 : 0u);
  return true;
}

}  // namespace DEC2DZarn
