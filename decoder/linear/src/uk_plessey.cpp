/*
 * Reads four-bit characters from a scan line by comparing bar weights within bar/space pairs, then
 * checks and formats the result. ExecuteBinarization finds a start window from either end, then
 * steps through windows of two characters that overlap by one. Each window passes its newer
 * character and a reference contrast to the next, because a window of identical bits can't be
 * split on its own. The bars are stacked in scan order with a reversed flag, and CheckCheckDigit
 * and Start go back to reading order through InReadingOrder. The start pattern is not stacked; the
 * termination is.
 */
#include "linear/plessey.h"

#include "linear/start_search.h"

namespace DEC2DZarn {

namespace {

constexpr unsigned kNoPrevious = 16;  // neither all-0 nor all-1 before this window
constexpr unsigned kMaxPairs = 16;
// Without a reference (a start), the bar shares of the two kinds of pair must differ by an eighth of a
// pair (of 256) at least: equal bars and spaces, as along a 4-state symbol's tracker, differ by
// noise only and would split anywhere.
constexpr std::int64_t kLeastSplit = 32;

// Turns each pair into the bar's share of its weight in 256ths, so weights of 30 and 10 give 192,
// and splits the shares into ones and zeros. The first pair measured becomes the highest bit. On
// entry reference is the contrast of an earlier window, or 0 for none; it is replaced only when
// this window splits by itself.
bool Measure(const CommonPartialScanData& w, bool reverse, unsigned first, unsigned pairs, unsigned pitch,
             unsigned previous, unsigned& pattern, unsigned& reference) {
  if (pairs > kMaxPairs) return false;
  const int n = w.count;
  auto at = [&](int k) -> const PartialScanElement& { return w.elements[reverse ? n - 1 - k : k]; };
  std::int32_t values[kMaxPairs];
  unsigned count = 0;
  std::int64_t previousWidth = 0;
  int e = static_cast<int>(first);
  for (unsigned p = 0; p < pairs; ++p) {
    // Skipping one element here swaps the phase: later pairs begin with the space, so the bar is
    // then b and not a.
    if (p == pitch) ++e;
    if (e + 1 >= n) break;
    const PartialScanElement &a = at(e), &b = at(e + 1);
    const std::int64_t sum = static_cast<std::int64_t>(a.weight) + b.weight;
    if (sum <= 0) return false;
    values[count] = static_cast<std::int32_t>((p >= pitch ? b.weight : a.weight) * 256ll / sum);
    const std::int64_t width = static_cast<std::int64_t>(a.Width()) + b.Width();
    // Neighbouring pairs must keep a width ratio between 3/4 and 4/3; after a pair of 100, 75 to
    // 133 passes.
    if (count > 0 && (4 * width < 3 * previousWidth || 4 * previousWidth < 3 * width)) return false;
    previousWidth = width;
    ++count;
    e += 2;
  }
  if (count < 2) return false;
  std::int32_t sorted[kMaxPairs];
  for (unsigned i = 0; i < count; ++i) {
    unsigned j = i;
    for (; j > 0 && sorted[j - 1] > values[i]; --j) sorted[j] = sorted[j - 1];
    sorted[j] = values[i];
  }
  // The widest gap between sorted shares separates the groups, the later one on a tie. split stays
  // between 1 and count - 1, so neither mean divides by zero.
  unsigned split = 1;
  for (unsigned i = 1; i < count; ++i) {
    if (sorted[i] - sorted[i - 1] >= sorted[split] - sorted[split - 1]) split = i;
  }
  std::int64_t high = 0, low = 0;
  for (unsigned i = 0; i < count; ++i) (i >= split ? high : low) += sorted[i];
  const std::int64_t d = high / (count - split) - low / split;
  const std::int64_t r = reference;
  if (r == 0 && d < kLeastSplit) return false;
  const std::int32_t threshold = sorted[split];
  bool bit[kMaxPairs];
  // With a reference of 112, a difference of 65 or more is a real split and up to 48 is mere noise
  // around one value. The range 49 to 64 is ambiguous and fails. Noise is accepted only if the
  // shared character was 0000 or 1111, whose bit then fills the window.
  if (7 * d > 4 * r) {
    reference = static_cast<unsigned>(d);
    for (unsigned i = 0; i < count; ++i) bit[i] = values[i] >= threshold;
  } else if (7 * d <= 3 * r && (previous == 15 || previous == 0)) {
    for (unsigned i = 0; i < count; ++i) bit[i] = previous == 15;
  } else {
    return false;
  }
  // Neither group may spread by more than a factor 16.
  std::int32_t lo[2] = {INT32_MAX, INT32_MAX}, hi[2] = {INT32_MIN, INT32_MIN};
  pattern = 0;
  for (unsigned i = 0; i < count; ++i) {
    const int g = bit[i] ? 1 : 0;
    if (values[i] < lo[g]) lo[g] = values[i];
    if (values[i] > hi[g]) hi[g] = values[i];
    pattern = (pattern << 1) | (bit[i] ? 1u : 0u);
  }
  // INT32_MIN marks an empty group, as when all bits are equal. A lowest share of 0 fails unless
  // the whole group is 0.
  for (int g = 0; g < 2; ++g) {
    if (hi[g] != INT32_MIN && static_cast<std::int64_t>(hi[g]) > 16ll * lo[g]) return false;
  }
  return true;
}

void Describe(const CommonPartialScanData& w, unsigned modules, BarSymbol& out) {
  out.begin = w.elements[0].begin;
  out.end = w.elements[w.count - 1].end;
  out.moduleWidth = static_cast<std::uint32_t>((out.end - out.begin) / static_cast<std::int32_t>(modules));
  out.contrast = w.contrast;
  out.flag = 0;
}

// Width of elements a..b of a window.
unsigned Span(const CommonPartialScanData& w, int a, int b) {
  return static_cast<unsigned>(w.elements[b].end - w.elements[a].begin);
}

}  // namespace

bool CommonPlesseyPartialScanData::CalcPlesseyPattern(const CommonPartialScanData& w, bool reverse, unsigned first,
                                                      unsigned pairs, unsigned previous, unsigned& pattern,
                                                      unsigned& reference) {
  // p never reaches kMaxPairs, so passing it as the pitch means no element is skipped.
  return Measure(w, reverse, first, pairs, kMaxPairs, previous, pattern, reference);
}

bool CommonPlesseyPartialScanData::CalcPlesseyPatternWithPitch(const CommonPartialScanData& w, bool reverse,
                                                               unsigned first, unsigned pairs, unsigned pitch,
                                                               unsigned previous, unsigned& pattern,
                                                               unsigned& reference) {
  return Measure(w, reverse, first, pairs, pitch, previous, pattern, reference);
}

// The first four pairs choose the direction: 1101 is measured again forwards, 1100 from the far
// end. far is written only on success, while reference may change on failure too.
bool UKPlesseyPartialScanDataWithPitch::CalcStartBarSymbol(BarSymbol& out, unsigned& reference, bool& far) const {
  unsigned head = 0, pattern = 0;
  reference = 0;
  if (!CommonPlesseyPartialScanData::CalcPlesseyPattern(*this, false, 0, 4, kNoPrevious, head, reference)) return false;
  reference = 0;
  if (head == 13) {
    if (!CommonPlesseyPartialScanData::CalcPlesseyPattern(*this, false, 0, 8, kNoPrevious, pattern, reference)) {
      return false;
    }
    Describe(*this, 16, out);
  } else if (head == 12) {
    // Read from the far end, the leading 1100 lands in the low four bits as 0011. The pitch of 4
    // steps over the element between the two characters.
    if (!CommonPlesseyPartialScanData::CalcPlesseyPatternWithPitch(*this, true, 0, 8, 4, kNoPrevious, pattern,
                                                                   reference)) {
      return false;
    }
    Describe(*this, 18, out);
  } else {
    return false;
  }
  far = head == 12;
  out.value = pattern;
  return true;
}

bool UKPlesseyPartialScanDataWithPitch::CalcEndBarSymbol(unsigned previous, BarSymbol& out,
                                                         unsigned& reference) const {
  unsigned pattern = 0;
  if (!CommonPlesseyPartialScanData::CalcPlesseyPatternWithPitch(*this, false, 0, 8, 4, previous, pattern,
                                                                 reference)) {
    return false;
  }
  Describe(*this, 18, out);
  out.value = pattern;
  return true;
}

bool UKPlesseyPartialScanData::CalcBarSymbol(bool reverse, unsigned previous, BarSymbol& out,
                                             unsigned& reference) const {
  unsigned pattern = 0;
  if (!CommonPlesseyPartialScanData::CalcPlesseyPattern(*this, reverse, 0, 8, previous, pattern, reference)) {
    return false;
  }
  Describe(*this, 16, out);
  out.value = pattern;
  return true;
}

bool UKPlesseyDecoder::ExecuteBinarization(const ScanLineIterator& line, StackInterface<BarSymbol>& bars,
                                           bool& inverted, bool& reversed) const {
  QuietZones zones{};
  if (!OpenCandidate(line, Detail(), group_.read, group_.smartQuietZone, inverted, zones)) return false;
  const unsigned q = QuietZone();

  UKPlesseyPartialScanDataWithPitch w;
  if (!w.SetLevels(line)) return false;  // FindStart adds the weights
  bars.Clear();
  auto lead = [q](const CommonPartialScanData& x) { return SmallestWidthOf<17>(x) * q * 10 / 7; };
  if (!OpensStart(w, zones, lead)) return false;
  UKPlesseyPartialScanDataWithPitch held;
  BarSymbol start{}, symbol{};
  unsigned reference = 0, candidateReference = 0;
  bool far = false, candidateFar = false;
  // Results go into the shared candidate variables, so accept must run for a window before
  // recognise is called on another.
  auto recognise = [&](const UKPlesseyPartialScanDataWithPitch& x, unsigned& second) {
    if (!x.CalcStartBarSymbol(symbol, candidateReference, candidateFar)) return false;
    // The way the window was measured decides the direction: a character of value 11 read from
    // the far end also shows 1101 in its upper bits.
    if (candidateFar ? (symbol.value & 15u) != kTermination : (symbol.value >> 4) != kStart) return false;
    second = symbol.moduleWidth * 10 * q / 7;
    return true;
  };
  auto accept = [&](const UKPlesseyPartialScanDataWithPitch& x) {
    start = symbol;
    held = x;
    reference = candidateReference;
    far = candidateFar;
  };
  if (!FindStart(w, zones, lead, recognise, accept)) return false;
  reversed = far;
  // Carries the character the next window shares. Measured from the far end, that is the high
  // half; forwards it is the low half.
  unsigned carried = reversed ? start.value >> 4 : start.value & 15u;
  start.value &= 15u;
  if (!bars.Push(start)) return false;
  Tuning().Push(held);

  UKPlesseyPartialScanData c;
  unsigned d = reversed ? Span(held, 9, 16) : Span(held, 8, 15);
  // The limits allow the next character 4/5 to 5/4 of the width of this one: for d = 200, 360 to
  // 450 for both together.
  if (!c.Set(held, reversed ? 8 : 9, d * 4 / 5 + d, d * 5 / 4 + d)) return false;
  for (;;) {
    if (!c.CalcBarSymbol(reversed, carried, symbol, reference)) return false;
    const unsigned pattern = symbol.value;
    // Forwards this is the new character. Reversed it is the older, shared one, so stacking runs
    // one character behind and the start pattern is never pushed.
    symbol.value = pattern & 15u;
    if (!bars.Push(symbol)) return false;
    Tuning().Push(c);
    carried = reversed ? pattern >> 4 : pattern & 15u;
    d = Span(c, 8, 15);
    if (!reversed) {
      UKPlesseyPartialScanDataWithPitch end;
      BarSymbol stop{};
      // The termination is tried on a copy, so a failed attempt leaves the reference for the next
      // window unchanged.
      unsigned endReference = reference;
      if (end.Set(c, 8, d * 4 / 5 + d * 5 / 4, 2 * (d * 5 / 4)) && end.CalcEndBarSymbol(carried, stop, endReference) &&
          (stop.value & 15u) == kTermination && zones.Test(end, stop.moduleWidth * 10 * q / 7, true, true)) {
        stop.value = kTermination;
        return bars.Push(stop);
      }
    } else if (carried == kStart && zones.Test(c, symbol.moduleWidth * 10 * q / 7, true, true)) {
      // A data character can have the same bits as the start, so the quiet zone must confirm the
      // end.
      return true;
    }
    if (!c.SetOverlappedRunLengthData(8, d * 4 / 5 + d, d * 5 / 4 + d)) return false;
  }
}

bool UKPlesseyDecoder::CheckCheckDigit(const StackInterface<BarSymbol>& bars, bool reversed) const {
  const unsigned n = bars.Count();
  if (n < 4) return false;
  // The bit string of every character but the termination, divided by the generator polynomial.
  unsigned remainder = 0;
  // Stops before the termination, which is last in reading order. The check characters are
  // included, so a valid string leaves remainder 0.
  for (unsigned k = 0; k + 1 < n; ++k) {
    const unsigned pattern = InReadingOrder(bars, reversed, k).value;
    for (int b = 3; b >= 0; --b) {
      remainder = (remainder << 1) | ((pattern >> b) & 1u);
      if (remainder & 0x100u) remainder ^= kGenerator;
    }
  }
  return remainder == 0;
}

bool UKPlesseyDecoder::Start(const StackInterface<BarSymbol>& bars, bool reversed, LabelText& out) const {
  out.data.Clear();
  out.symbology = 0;
  out.modifier = 0;
  const unsigned n = bars.Count();
  const bool transmit = group_.transmitCheckDigit.Bool(), spaces = group_.insertSpace.Bool(),
             toX = group_.convertAToX.Bool();
  if (n < (transmit ? 1u : 3u)) return false;
  // Drops the termination and, unless they are transmitted, the two check characters. The test
  // above keeps this from wrapping below zero.
  const unsigned count = transmit ? n - 1 : n - 3;
  unsigned position = 0;
  for (unsigned k = 0; k < count; ++k) {
    // Bits 1, 4, 10 and 13 mark output positions that hold a space, and inserted spaces count as
    // positions: 12345678901 becomes "1 23 45678 90 1". The bound of 14 also keeps the shift in
    // range.
    if (spaces && position < 14 && ((0x2412u >> position) & 1u) != 0) {
      if (!AppendBytes(out.data, " ", 1)) return false;
      ++position;
    }
    const unsigned p = InReadingOrder(bars, reversed, k).value;
    // The first bit read is the lowest in value, so the four bits are mirrored: 1101 gives 11,
    // hence 'B', and 0101 gives 10, hence 'A' or 'X'.
    const unsigned v = ((p & 1u) << 3) | ((p & 2u) << 1) | ((p & 4u) >> 1) | ((p & 8u) >> 3);
    const char c = v < 10 ? static_cast<char>('0' + v) : (v == 10 && toX ? 'X' : static_cast<char>('A' + v - 10));
    if (!AppendBytes(out.data, &c, 1)) return false;
    ++position;
  }
  // The length tested includes inserted spaces and any transmitted check characters. symbology and
  // modifier remain 0 if it fails.
  if (!LengthAllowed(group_.fixedLength, out.data.Count())) return false;
  out.symbology = Symbology();
  out.modifier = (transmit ? 1u << 8 : 0u) | (spaces ? 1u << 9 : 0u) | (toX ? 1u << 10 : 0u);
  return true;
}

}  // namespace DEC2DZarn
