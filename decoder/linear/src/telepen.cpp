/*
 * Reads Telepen symbols from a single scan line and turns them into text. A twelve-element window
 * is searched for a start or a mirrored stop; from there the reader steps from character to
 * character, trying each possible element count, until a closing pattern with a quiet zone is met.
 * The wide-to-narrow weight differences of bars and spaces are carried along, since a character
 * may show just one width in a group. The check sum and the text conversion work on the collected
 * byte values and know nothing of the image.
 */
#include "linear/telepen.h"

#include "linear/start_search.h"

namespace DEC2DZarn {

namespace {

// Both groups of a window; false on a failed or doubtful classification.
bool Classify(const CommonPartialScanData& w, bool reversed, unsigned firstStart, unsigned firstCount,
              unsigned firstReference, unsigned secondReference, TwoValuePattern& first, TwoValuePattern& second) {
  bool doubtful = false;
  if (!CommonTwoValuePartialScanData::CalcPattern(w, INT32_MIN, INT32_MAX, reversed, firstStart, 2, firstCount,
                                                  firstReference, first, doubtful) ||
      doubtful) {
    return false;
  }
  // The second group takes the elements the first leaves: 6 bars in an 11-element window leave 5
  // spaces.
  const unsigned secondCount = static_cast<unsigned>(w.count) - firstCount;
  return CommonTwoValuePartialScanData::CalcPattern(w, INT32_MIN, INT32_MAX, reversed, 1 - firstStart, 2, secondCount,
                                                    secondReference, second, doubtful) &&
         !doubtful;
}

// The group patterns interleaved, first group first, in reading order.
unsigned Interleave(unsigned first, unsigned firstCount, unsigned second, unsigned secondCount) {
  unsigned out = 0;
  for (unsigned k = 0; k < firstCount + secondCount; ++k) {
    const unsigned i = k / 2;
    const unsigned bit = k % 2 == 0 ? (first >> (firstCount - 1 - i)) & 1u : (second >> (secondCount - 1 - i)) & 1u;
    out = (out << 1) | bit;
  }
  return out;
}

// Holds when a group shows wide and narrow elements alike, the one case in which their difference
// can serve as a reference.
bool BothWidths(const TwoValuePattern& p, unsigned count) { return p.wideCount > 0 && p.wideCount < count; }

}  // namespace

// Turns bar and space pairs into bits, lowest bit first: narrow-narrow is 1, wide-narrow 00,
// wide-wide 010, and narrow-wide alternates between 01 and 10. The pairs must yield exactly eight
// bits with an even number of ones. Pattern 0x003 over 12 elements gives five ones and then 010,
// which is 0x5F with six ones.
bool TelepenPartialScanData::PatternToTelepen(unsigned n, unsigned pattern, unsigned& value) {
  if (n % 2 != 0 || n == 0 || n > 16) return false;
  unsigned v = 0, bit = 0, ones = 0;
  bool narrowWideSeen = false;
  auto put = [&](unsigned b) {
    if (bit >= 8) return false;
    v |= b << bit++;
    ones += b;
    return true;
  };
  for (unsigned pair = 0; pair < n / 2; ++pair) {
    const bool wideBar = (pattern >> (n - 1 - 2 * pair)) & 1u, wideSpace = (pattern >> (n - 2 - 2 * pair)) & 1u;
    bool ok;
    if (!wideBar && !wideSpace) {
      ok = put(1);
    } else if (wideBar && !wideSpace) {
      ok = put(0) && put(0);
    } else if (wideBar) {
      ok = put(0) && put(1) && put(0);
    } else {
      // A narrow-wide pair opens a run of ones with 01 and the next such pair closes it with 10,
      // so its meaning depends on the pairs before it.
      ok = narrowWideSeen ? put(1) && put(0) : put(0) && put(1);
      narrowWideSeen = !narrowWideSeen;
    }
    if (!ok) return false;
  }
  if (bit != 8 || ones % 2 != 0) return false;
  value = v;
  return true;
}

// Compares the last bar's rise over its neighbour with the range of all six bars. Weights 10, 10,
// 12, 11, 14, 16 pass, as 5 x 2 is at least 6; 16, 10, 10, 10, 15, 16 fail, as 5 x 1 is less.
bool TelepenPartialScanData::LastBarMayStandAlone() const {
  std::int64_t lo = elements[0].weight, hi = lo;
  for (int i = 2; i < 12; i += 2) {
    const std::int64_t v = elements[i].weight;
    lo = v < lo ? v : lo;
    hi = v > hi ? v : hi;
  }
  return 5 * (static_cast<std::int64_t>(elements[10].weight) - elements[8].weight) >= hi - lo;
}

bool TelepenPartialScanData::CalcStartBarSymbol(BarSymbol& out, unsigned& barReference,
                                                unsigned& spaceReference) const {
  if (count != 12) return false;
  // Start and stop (0x003, 0x006, 0x007 below) both have the last bar alone wide: other bars need
  // no look at the spaces. The classification makes the last bar alone wide only when it rises over
  // the bar before it by at least the widest gap between neighbouring sorted weights, which is at
  // least a fifth of their range: most windows fail that before any sorting.
  if (!LastBarMayStandAlone()) return false;
  TwoValuePattern bars{}, spaces{};
  bool doubtful = false;
  if (!CommonTwoValuePartialScanData::CalcPattern(*this, INT32_MIN, INT32_MAX, false, 0, 2, 6, 0, bars, doubtful) ||
      doubtful || bars.pattern != 1u) {
    return false;
  }
  if (!CommonTwoValuePartialScanData::CalcPattern(*this, INT32_MIN, INT32_MAX, false, 1, 2, 6, 0, spaces, doubtful) ||
      doubtful) {
    return false;
  }
  const unsigned pattern = Interleave(bars.pattern, 6, spaces.pattern, 6);
  if (pattern == 0x003) {
    out.value = TelepenDecoder::kStart;
  } else if (pattern == 0x006 || pattern == 0x007) {
    // A mirrored stop ends in a wide space and a wide bar. The twelfth element after them already
    // belongs to the neighbouring character, so it may be narrow or wide.
    out.value = TelepenDecoder::kStop;
  } else {
    return false;
  }
  barReference = bars.wideWeight - bars.narrowWeight;
  spaceReference = spaces.wideWeight - spaces.narrowWeight;
  out.begin = elements[0].begin;
  out.end = elements[11].end;
  out.moduleWidth = static_cast<std::uint32_t>((out.end - out.begin) / 16);
  out.contrast = contrast;
  out.flag = 0;
  return true;
}

// Reads one character of 6 to 16 elements. The references are inputs for the classification and
// are replaced on success alone, so a failed attempt leaves them as they were.
bool TelepenPartialScanData::CalcBarSymbol(bool reversed, BarSymbol& out, unsigned& barReference,
                                           unsigned& spaceReference) const {
  const unsigned n = static_cast<unsigned>(count);
  if (n < 6 || n > 16) return false;
  // The group that starts the character: the bars, which lie at the odd places of an even window
  // read from its far end.
  const unsigned barStart = reversed && n % 2 == 0 ? 1 : 0;
  const unsigned barCount = (n + 1) / 2, spaceCount = n / 2;
  TwoValuePattern bars{}, spaces{};
  if (!Classify(*this, reversed, barStart, barCount, barReference, spaceReference, bars, spaces)) return false;
  unsigned nextBar = barReference, nextSpace = spaceReference;
  // A character spans 16 modules, with narrow elements of one and wide ones of three, so n
  // elements hold (16 - n) / 2 wide ones. Six elements have five wide, so a uniform group must be
  // wide. Eight have four, so a uniform group is wide if it is the heavier one. From ten on there
  // are too few wide elements to fill a group, so it is narrow. A uniform group leaves its
  // reference unchanged.
  auto settle = [&](TwoValuePattern& p, unsigned groupCount, unsigned groupStart, unsigned& reference) {
    if (BothWidths(p, groupCount)) {
      reference = p.wideWeight - p.narrowWeight;
      return;
    }
    bool wide = false;
    if (n == 6) {
      wide = true;
    } else if (n == 8) {
      std::int64_t even = 0, odd = 0;
      for (unsigned i = 0; i < 8; ++i) (i % 2 == 0 ? even : odd) += elements[i].weight;
      wide = (groupStart % 2 == 0) == (even >= odd);
    }
    p.pattern = wide ? (1u << groupCount) - 1 : 0;
  };
  settle(bars, barCount, barStart, nextBar);
  settle(spaces, spaceCount, 1 - barStart, nextSpace);
  const unsigned pattern = Interleave(bars.pattern, barCount, spaces.pattern, spaceCount);
  unsigned value = 0;
  // Eleven elements can only be the stop in reading direction: a wide bar, a wide space and nine
  // narrow elements. Its closing space merges with the quiet zone and is not counted.
  if (n == 11) {
    if (pattern != 0x600) return false;
    value = TelepenDecoder::kStop;
  } else if (!PatternToTelepen(n, pattern, value)) {
    return false;
  }
  barReference = nextBar;
  spaceReference = nextSpace;
  out.value = value;
  out.begin = elements[0].begin;
  out.end = elements[n - 1].end;
  out.moduleWidth = static_cast<std::uint32_t>((out.end - out.begin) / 16);
  out.contrast = contrast;
  out.flag = 0;
  return true;
}

bool TelepenDecoder::ExecuteBinarization(const ScanLineIterator& line, StackInterface<BarSymbol>& bars, bool& inverted,
                                         bool& reversed) const {
  QuietZones zones{};
  if (!OpenCandidate(line, Detail(), group_.read, group_.smartQuietZone, inverted, zones)) return false;
  const unsigned q = QuietZone();

  TelepenPartialScanData w(12);
  if (!w.SetLevels(line)) return false;  // FindStart adds the weights
  bars.Clear();
  // The zone asked for scales with q: at q = 7 it is twelve modules, so a module of 2 asks for 24.
  // Multiplying before dividing keeps the fraction until the end.
  auto lead = [q](const CommonPartialScanData& x) { return q * SmallestWidthOf<12>(x) * 12 / 7; };
  if (!OpensStart(w, zones, lead)) return false;
  TelepenPartialScanData held(12);
  BarSymbol start{}, symbol{};
  unsigned barRef = 0, spaceRef = 0, candidateBar = 0, candidateSpace = 0;
  auto recognise = [&](const TelepenPartialScanData& x, unsigned& second) {
    if (!x.CalcStartBarSymbol(symbol, candidateBar, candidateSpace)) return false;
    second = q * symbol.moduleWidth * 12 / 7;
    return true;
  };
  // Copies what `recognise` last left in `symbol` and the candidate references, so it has to
  // follow a successful call for the same window.
  auto accept = [&](const TelepenPartialScanData& x) {
    start = symbol;
    held = x;
    barRef = candidateBar;
    spaceRef = candidateSpace;
  };
  if (!FindStart(w, zones, lead, recognise, accept)) return false;
  // Meeting the stop first means the line runs against the reading direction.
  reversed = start.value == kStop;
  if (!bars.Push(start)) return false;
  Tuning().Push(held);

  TelepenPartialScanData previous = held;
  std::uint32_t previousModule = start.moduleWidth;
  static const int kCounts[7] = {6, 8, 10, 12, 14, 16, 11};
  for (;;) {
    TelepenPartialScanData next;
    bool found = false;
    for (int n : kCounts) {
      // The stop without its closing space is one module narrower than a character. With a
      // previous width of 32 and a module of 2 the reference is 30, and widths from 24 to 37 are
      // accepted.
      const unsigned reference = static_cast<unsigned>(previous.Width()) - (n == 11 ? previousModule : 0u);
      const unsigned lo = reference * 4 / 5, hi = reference * 5 / 4;
      next.Resize(n);
      // In a mirrored read each character window opens on a space. The stop window's twelfth
      // element is that space for the first character, so this one step starts differently from
      // the rest.
      const bool set = reversed && bars.Count() == 1 ? next.Set(previous, 1, lo, hi)
                                                     : next.SetNextRunLengthData(previous, lo, hi);
      const unsigned width = static_cast<unsigned>(next.Width());
      unsigned b = barRef, s = spaceRef;
      if (!set || width < lo || width > hi || !next.CalcBarSymbol(reversed, symbol, b, s)) continue;
      barRef = b;
      spaceRef = s;
      found = true;
      break;
    }
    if (!found || !bars.Push(symbol)) return false;
    Tuning().Push(next);
    previous = next;
    previousModule = symbol.moduleWidth;
    const bool stop = reversed ? next.count == 12 && symbol.value == kStart : next.count == 11;
    // A closing pattern without a quiet zone behind it does not end the read; it stays among the
    // bars and the walk goes on.
    if (stop && CheckMarginByColor(next, q * symbol.moduleWidth * 12 / 7, !zones.negative, zones.skip)) return true;
  }
}

// Start and stop are left out and the check character is included, so a valid sum is a multiple of
// 127: 65 + 66 + 123 = 254. A sum does not depend on order, which is why the direction is not
// needed. With nothing between start and stop the check passes.
bool TelepenDecoder::CheckCheckDigit(const StackInterface<BarSymbol>& bars, bool reversed) const {
  (void)reversed;
  const unsigned n = bars.Count();
  if (n <= 2) return true;
  unsigned sum = 0;
  for (unsigned k = 1; k + 1 < n; ++k) sum += bars.first[k].value & 0x7F;
  return sum % 127 == 0;
}

// Expands bytes into digits: 69 becomes "42" (69 - 27) and 20 becomes "3X" (20 - 17). Other bytes
// outside these ranges are copied as they are. The result goes through a buffer because it can be
// twice as long as the input, and `data` stays untouched if the buffer overflows.
bool TelepenDecoder::NumericConversion(StackInterface<char>& data, unsigned& modifier) {
  char buffer[kNumericCapacity];
  unsigned length = 0;
  auto put = [&](char c) {
    if (length >= kNumericCapacity) return false;
    buffer[length++] = c;
    return true;
  };
  const unsigned n = data.Count();
  for (unsigned i = 0; i < n; ++i) {
    const unsigned b = static_cast<unsigned char>(data.first[i]);
    bool ok;
    if (b >= 27 && b <= 126) {
      ok = put(static_cast<char>('0' + (b - 27) / 10)) && put(static_cast<char>('0' + (b - 27) % 10));
    } else if (b >= 17 && b <= 26) {
      ok = put(static_cast<char>('0' + (b - 17))) && put('X');
    } else if (b == 16) {
      // DLE: the rest is text.
      ok = true;
      for (unsigned j = i + 1; j < n && ok; ++j) ok = put(data.first[j]);
      modifier = (modifier & ~7u) | 2u;
      // Ends the outer loop, as the inner one has already copied the remaining bytes.
      i = n;
    } else {
      ok = put(data.first[i]);
    }
    if (!ok) return false;
  }
  data.Clear();
  return AppendBytes(data, buffer, length);
}

bool TelepenDecoder::Start(const StackInterface<BarSymbol>& bars, bool reversed, LabelText& out) const {
  out.data.Clear();
  out.symbology = Symbology();
  out.modifier = 0;
  const unsigned n = bars.Count();
  if (n >= 4) {
    // Leaves out the start, the check character and the stop: of five bars, the two at 1 and 2 are
    // data. The mask removes the parity bit.
    for (unsigned k = 1; k + 2 < n; ++k) {
      const char byte = static_cast<char>(InReadingOrder(bars, reversed, k).value & 0x7F);
      if (!AppendBytes(out.data, &byte, 1)) return false;
    }
  }
  // The length is tested before the numeric conversion, so it counts encoded characters and not
  // the digits sent out.
  if (!LengthAllowed(group_.fixedLength, out.data.Count())) return false;
  if (group_.asciiOutput.Bool()) return true;
  out.modifier = 1;
  return NumericConversion(out.data, out.modifier);
}

}  // namespace DEC2DZarn
