#include "linear/plessey.h"

#include "linear/start_search.h"

namespace DEC2DZarn {

namespace {

// A window that starts with a space was met from the symbol's far end: its pairs are space-bar,
// so the bits are inverted and come in the other order.
unsigned Oriented(const CommonPartialScanData& w, bool negative, unsigned pattern, unsigned pairs) {
  if (w.elements[0].bright == negative) return pattern;
  unsigned out = 0;
  for (unsigned i = 0; i < pairs; ++i) out |= (((pattern >> i) & 1u) ^ 1u) << (pairs - 1 - i);
  return out;
}

bool Measure(const CommonPartialScanData& w, bool negative, unsigned pairs, unsigned previous, BarSymbol& out,
             unsigned& reference) {
  unsigned pattern = 0;
  if (!CommonPlesseyPartialScanData::CalcPlesseyPattern(w, false, 0, pairs, previous, pattern, reference)) {
    return false;
  }
  out.value = Oriented(w, negative, pattern, pairs);
  out.begin = w.elements[0].begin;
  out.end = w.elements[w.count - 1].end;
  out.moduleWidth = static_cast<std::uint32_t>((out.end - out.begin) / static_cast<std::int32_t>(2 * pairs));
  out.contrast = w.contrast;
  out.flag = 0;
  return true;
}

// The pair after the last digit is the stop's (forward), or the start's pair lies beyond the window.
bool EndsHere(unsigned pattern, bool reversed) { return reversed ? pattern / 256 == 1 : (pattern & 1u) == 0; }

unsigned Span(const CommonPartialScanData& w, int a, int b) {
  return static_cast<unsigned>(w.elements[b].end - w.elements[a].begin);
}

// The stop is a pair of a narrow bar and a wide space and then a lone narrow bar: that bar, beside
// the window on the given side (after it in the walk, or before it), must be whole, about as wide as
// the pair's own narrow bar (element `pairBar` of the window). The frame's edge cutting the symbol
// there leaves a sliver of a wider bar, or none, and a reading that takes the digits before the cut
// for a whole symbol passes its check digit as often as not.
bool LoneStopBar(const CommonPartialScanData& w, int pairBar, bool after, bool negative) {
  const ScanLineIterator& it = w.iterator;
  if (w.count <= 0 || it.first == nullptr || it.last == nullptr || it.current == nullptr) return false;
  const ScanElement* lo = it.first < it.last ? it.first : it.last;
  const ScanElement* hi = it.first < it.last ? it.last : it.first;
  const int d = it.step;
  const ScanElement* p = it.current;  // past the window's last element
  if (!after) {
    // Back over the window: line positions grow with the elements' order.
    const std::int32_t firstBegin = w.elements[0].begin, firstEnd = w.elements[0].end;
    p -= d;
    while (p >= lo && p <= hi && (d > 0 ? p->end > firstBegin : p->begin < firstEnd)) p -= d;
  }
  if (p < lo || p > hi || p->bright != negative) return false;
  const std::int64_t width = static_cast<std::int64_t>(p->end) - p->begin;
  const std::int64_t narrow = w.elements[pairBar].end - w.elements[pairBar].begin;
  return narrow > 0 && 2 * width >= narrow && 2 * width <= 3 * narrow;
}

// A quiet zone at either end lies on the line for a measured module width and a half (a pair is two
// of them: some two modules and a quarter): the margin test passes where the line ends, at the frame's
// edge, and a symbol cut there in a space shows at most that space, of one or two modules. Met from
// its stop end, a pair cut out of a digit passes for the start's, and the digits before the cut pass a
// single check digit one time in ten.
bool OnLine(const CommonPartialScanData& w, const BarSymbol& symbol, bool after) {
  return LineGoesOn(w, 3 * static_cast<std::int64_t>(symbol.moduleWidth) / 2, after);
}

}  // namespace

bool MSIPlesseyPartialScanDataWithStart::CalcStartBarSymbol(BarSymbol& out, bool negative, unsigned& reference) const {
  return Measure(*this, negative, 6, 16, out, reference);
}

bool MSIPlesseyPartialScanData::CalcBarSymbol(unsigned previous, bool negative, BarSymbol& out,
                                              unsigned& reference) const {
  return Measure(*this, negative, 9, previous, out, reference);
}

bool MSIPlesseyDecoder::ExecuteBinarization(const ScanLineIterator& line, StackInterface<BarSymbol>& bars,
                                            bool& inverted, bool& reversed) const {
  if (!group_.read.Bool() || !PolarityAllows(Detail(), negative_) || !line.HasNext()) return false;
  inverted = negative_;
  const bool far = line.current->bright != negative_;
  reversed = far;
  const QuietZones zones{negative_, group_.smartQuietZone.Bool() ? 1u : 0u};
  const unsigned q = QuietZone();

  MSIPlesseyPartialScanDataWithStart w;
  if (!w.SetLevels(line)) return false;  // FindStart adds the weights
  bars.Clear();
  auto lead = [q](const CommonPartialScanData& x) { return SmallestWidthOf<12>(x) * q * 10 / 7; };
  if (!OpensStart(w, zones, lead)) return false;
  MSIPlesseyPartialScanDataWithStart held;
  BarSymbol start{}, symbol{};
  unsigned reference = 0, candidate = 0;
  auto recognise = [&](const MSIPlesseyPartialScanDataWithStart& x, unsigned& second) {
    candidate = 0;
    if (!x.CalcStartBarSymbol(symbol, negative_, candidate)) return false;
    if (far ? (symbol.value & 1u) != 0 : (symbol.value & 0x20u) == 0) return false;
    second = 10 * symbol.moduleWidth * q / 7;
    return OnLine(x, symbol, false);
  };
  auto accept = [&](const MSIPlesseyPartialScanDataWithStart& x) {
    start = symbol;
    held = x;
    reference = candidate;
  };
  if (!FindStart(w, zones, lead, recognise, accept)) return false;
  // Met from its stop, the symbol begins with the stop's lone bar before the window.
  if (far && !LoneStopBar(held, 1, false, negative_)) return false;
  const unsigned startPattern = start.value;
  start.value = (startPattern % 32) / 2;
  if (!bars.Push(start)) return false;
  Tuning().Push(held);
  if (EndsHere(startPattern, far) && zones.Test(held, 10 * start.moduleWidth * q / 7, true, true) &&
      OnLine(held, start, true)) {
    return far || LoneStopBar(held, held.count - 2, true, negative_);
  }

  MSIPlesseyPartialScanData digits;
  unsigned d = Span(held, 2, 9);
  if (!digits.Set(held, 10, d * 5 / 4 + d * 4 / 5, 2 * (d * 5 / 4))) return false;
  for (;;) {
    const unsigned previous = far ? bars.Top().value ^ 15u : bars.Top().value;
    if (!digits.CalcBarSymbol(previous, negative_, symbol, reference)) return false;
    const unsigned pattern = symbol.value;
    symbol.value = far ? (pattern % 256) / 16 : (pattern % 32) / 2;
    if (!bars.Push(symbol)) return false;
    Tuning().Push(digits);
    if (EndsHere(pattern, far) && zones.Test(digits, 10 * symbol.moduleWidth * q / 7, true, true) &&
        OnLine(digits, symbol, true)) {
      // Read forwards the symbol ends with its stop: the pair closing the window and the lone bar.
      return far || LoneStopBar(digits, digits.count - 2, true, negative_);
    }
    d = Span(digits, 8, 15);
    if (!digits.SetOverlappedRunLengthData(10, d * 5 / 4 + d * 4 / 5, 2 * (d * 5 / 4))) return false;
  }
}

bool MSIPlesseyDecoder::CheckMod10(bool reversed, const StackInterface<BarSymbol>& bars, unsigned skip) {
  const unsigned n = bars.Count();
  if (n < 4) return false;
  unsigned sum = 0;
  bool twice = false;
  for (unsigned k = n - skip; k-- > 0; twice = !twice) {
    unsigned v = InReadingOrder(bars, reversed, k).value;
    if (twice) {
      v *= 2;
      if (v >= 10) v -= 9;
    }
    sum += v;
  }
  return sum % 10 == 0;
}

bool MSIPlesseyDecoder::CheckMod11(bool reversed, const StackInterface<BarSymbol>& bars, unsigned skip) {
  const unsigned n = bars.Count();
  if (n < 4) return false;
  unsigned sum = 0, weight = 1;
  for (unsigned k = n - skip; k-- > 0;) {
    sum += weight * InReadingOrder(bars, reversed, k).value;
    weight = weight == 7 ? 2 : weight + 1;
  }
  return sum % 11 == 0;
}

bool MSIPlesseyDecoder::CheckCheckDigit(const StackInterface<BarSymbol>& bars, bool reversed) const {
  switch (group_.checkCheckDigit.Enum()) {
    case 0: return true;
    case 1: return CheckMod10(reversed, bars, 0);
    case 2: return CheckMod10(reversed, bars, 1) && CheckMod10(reversed, bars, 0);
    case 3: return CheckMod10(reversed, bars, 1) && CheckMod11(reversed, bars, 0);
    case 4: return CheckMod11(reversed, bars, 1) && CheckMod10(reversed, bars, 0);
    case 5: return CheckMod11(reversed, bars, 1) && CheckMod11(reversed, bars, 0);
    default: return false;
  }
}

bool MSIPlesseyDecoder::Start(const StackInterface<BarSymbol>& bars, bool reversed, LabelText& out) const {
  out.data.Clear();
  out.symbology = 0;
  out.modifier = 0;
  const int check = group_.checkCheckDigit.Enum(), transmit = group_.transmitCheckDigit.Enum();
  if (check < 0 || check > 5 || transmit < 0 || transmit > 2) return false;
  const unsigned n = bars.Count();
  // The transmit setting alone decides how many trailing digits are left out, whatever was checked:
  // a symbol printed with two check digits and checked for one is sent without both.
  const unsigned dropped = transmit == 0 ? 2u : (transmit == 1 ? 1u : 0u);
  // Fewer digits than the check digits left out is no label, not a wrapped count.
  if (n < dropped) return false;
  for (unsigned k = 0; k < n - dropped; ++k) {
    const unsigned v = InReadingOrder(bars, reversed, k).value;
    if (v > 9) return false;
    const char c = static_cast<char>('0' + v);
    if (!AppendBytes(out.data, &c, 1)) return false;
  }
  if (!LengthAllowed(group_.fixedLength, out.data.Count())) return false;
  out.symbology = Symbology();
  out.modifier = static_cast<unsigned>(check) << 8 | (transmit == 1 ? 1u << 11 : 0u) | (transmit == 2 ? 1u << 12 : 0u);
  return true;
}

}  // namespace DEC2DZarn
