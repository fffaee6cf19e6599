#include "linear/code11.h"

#include <algorithm>
#include <cstdint>

#include "linear/start_search.h"

namespace DEC2DZarn {

namespace {

struct Code11Table {
  std::uint8_t rows[33][2];
  Code11Table() {
    for (auto& row : rows) row[0] = 255, row[1] = 0;
    static const std::uint8_t kPatterns[12] = {1, 17, 9, 24, 5, 20, 12, 3, 18, 16, 4, 6};
    for (unsigned v = 0; v < 12; ++v) {
      rows[kPatterns[v]][0] = static_cast<std::uint8_t>(v);
      rows[kPatterns[v]][1] = v < 10 ? static_cast<std::uint8_t>('0' + v) : (v == 10 ? '-' : 0x80);
    }
  }
};

const Code11Table kTable;

const std::uint8_t* Character(const BarSymbol& s) { return Code11Decoder::Table()[s.value < 33 ? s.value : 0]; }

// Value of a weighted sum's check character: 0-9, or 10 for the dash.
// The character after the first n holds their weighted sum mod 11, weights 1..maxWeight from the right.
template <typename Value>
bool CheckCharacterHolds(const Value& value, unsigned n, unsigned maxWeight) {
  unsigned sum = 0, weight = 1;
  for (unsigned i = n; i-- > 0;) {
    sum += weight * value(i);
    weight = weight == maxWeight ? 1 : weight + 1;
  }
  return sum % 11 == value(n);
}

// The weights alone split any three bars into narrow and wide, even three equal ones, and take a
// broad faint dip of a light gap for a narrow bar. Within each colour, every wide element must
// weigh a quarter more than every narrow one (bars twice the narrow width grown by most of a module
// still do), and no narrow element may be half as wide again as a wide one.
bool WideStandsOut(const CommonPartialScanData& w, bool reversed, unsigned value) {
  for (int colour = 0; colour < 2; ++colour) {
    std::int64_t wideWeight = INT64_MAX, narrowWeight = 0, wideWidth = INT64_MAX, narrowWidth = 0;
    bool wide = false, narrow = false;
    for (int j = colour; j < 5; j += 2) {
      const PartialScanElement& e = w.elements[reversed ? 4 - j : j];
      if ((value >> (4 - j)) & 1u) {
        wide = true;
        if (e.weight < wideWeight) wideWeight = e.weight;
        if (e.Width() < wideWidth) wideWidth = e.Width();
      } else {
        narrow = true;
        if (e.weight > narrowWeight) narrowWeight = e.weight;
        if (e.Width() > narrowWidth) narrowWidth = e.Width();
      }
    }
    if (!wide || !narrow) continue;
    if (4 * wideWeight < 5 * narrowWeight || 2 * narrowWidth > 3 * wideWidth) return false;
  }
  return true;
}

}  // namespace

const std::uint8_t (&Code11Decoder::Table())[33][2] { return kTable.rows; }

bool Code11PartialScanData::CalcBarSymbol(bool reversed, BarSymbol& out) const {
  TwoValuePattern bars{}, spaces{};
  bool doubtful = false;
  if (!CommonTwoValuePartialScanData::CalcPattern(*this, INT32_MIN, INT32_MAX, reversed, 0, 2, 3, 0, bars, doubtful) ||
      doubtful) {
    return false;
  }
  if (!CommonTwoValuePartialScanData::CalcPattern(*this, INT32_MIN, INT32_MAX, reversed, 1, 2, 2,
                                                  bars.wideWeight - bars.narrowWeight, spaces, doubtful) ||
      doubtful || bars.wideCount + spaces.wideCount >= 3) {
    return false;
  }
  const unsigned b = bars.pattern, s = spaces.pattern;
  out.value = ((b >> 2) & 1u) << 4 | ((s >> 1) & 1u) << 3 | ((b >> 1) & 1u) << 2 | (s & 1u) << 1 | (b & 1u);
  if (!WideStandsOut(*this, reversed, out.value)) return false;
  out.begin = elements[0].begin;
  out.end = elements[4].end;
  out.moduleWidth = (bars.narrowWidth + spaces.narrowWidth) / 2;
  out.contrast = contrast;
  out.flag = 0;
  return true;
}

bool Code11Decoder::ExecuteBinarization(const ScanLineIterator& line, StackInterface<BarSymbol>& bars, bool& inverted,
                                        bool& reversed) const {
  QuietZones zones{};
  if (!OpenCandidate(line, Detail(), group_.read, group_.smartQuietZone, inverted, zones)) return false;
  const unsigned q = QuietZone();

  Code11PartialScanData w;
  if (!w.SetLevels(line)) return false;  // FindStart adds the weights
  bars.Clear();
  auto lead = [q](const CommonPartialScanData& x) { return SmallestWidthOf<5>(x) * q * 10 / 7; };
  if (!OpensStart(w, zones, lead)) return false;
  Code11PartialScanData held;
  BarSymbol start{}, symbol{};
  bool far = false;
  auto recognise = [&](const Code11PartialScanData& x, unsigned& second) {
    if (!x.CalcBarSymbol(false, symbol)) return false;
    // The stop of a symbol lying backwards reads 12 from this end.
    if (symbol.value != kStartStop && symbol.value != 12) return false;
    second = symbol.moduleWidth * q * 10 / 7;
    return true;
  };
  auto accept = [&](const Code11PartialScanData& x) {
    far = symbol.value == 12;
    start = symbol;
    start.value = kStartStop;
    held = x;
  };
  if (!FindStart(w, zones, lead, recognise, accept)) return false;
  reversed = far;
  if (!bars.Push(start)) return false;
  Tuning().Push(held);
  w = held;
  unsigned last = kStartStop;
  for (;;) {
    const unsigned width = static_cast<unsigned>(w.Width());
    const bool oneWide = last == 1 || last == 4 || last == 16;
    const unsigned lo = oneWide ? width * 5 / 6 : width * 5 / 7, hi = oneWide ? width * 7 / 5 : width * 6 / 5;
    if (!w.SetNextCharRunLengthData(lo, hi)) return false;
    // The width adjustment keeps a window wider than the bound as it is. A character that much wider
    // than its neighbour spans something else: wide gaps and another code's bars whose classes
    // happen to fit five Code 11 elements (a DataBar row reads as start, 9, 9, stop).
    if (static_cast<unsigned>(w.Width()) > hi || !w.CalcBarSymbol(reversed, symbol)) return false;
    // Characters are parted by one narrow space. A gap of several modules lies between two pieces of
    // other print (a stacked DataBar's row read as start, 9, 9, stop across the space after a finder);
    // ink spread widens a narrow space by well under a module and a half.
    const std::int64_t gap = std::int64_t{w.elements[0].begin} - bars.top->end;
    const std::int64_t module = std::max(bars.top->moduleWidth, symbol.moduleWidth);
    if (2 * gap > 5 * module) return false;
    const bool stop = symbol.value == kStartStop;
    if (stop && !zones.Test(w, symbol.moduleWidth * q * 10 / 7, true, true)) return false;
    if (!bars.Push(symbol)) return false;
    Tuning().Push(w);
    if (stop) return true;
    last = symbol.value;
  }
}

int Code11Decoder::CheckCount(int setting, unsigned len) {
  switch (setting) {
    case 0: return 0;
    case 1: return 1;
    case 2: return 2;
    case 3: return len > 12 ? 2 : 1;
    default: return -1;
  }
}

bool Code11Decoder::CheckCheckDigit(const StackInterface<BarSymbol>& bars, bool reversed) const {
  const unsigned n = bars.Count();
  if (n < 3) return false;
  const unsigned len = n - 2;
  const int setting = group_.checkCheckDigit.Enum();
  const int d = CheckCount(setting, len);
  if (d == 0) return true;
  if (d < 0 || len <= static_cast<unsigned>(d)) return false;
  // Values of the characters between start and stop in reading order; the dash counts 10.
  auto value = [&](unsigned k) { return static_cast<unsigned>(Character(InReadingOrder(bars, reversed, k + 1))[0]); };
  for (unsigned k = 0; k < len; ++k) {
    if (value(k) > 10) return false;
  }
  const unsigned data = len - static_cast<unsigned>(d);
  if (!CheckCharacterHolds(value, data, 10)) return false;
  return d == 1 || CheckCharacterHolds(value, data + 1, 9);
}

bool Code11Decoder::Start(const StackInterface<BarSymbol>& bars, bool reversed, LabelText& out) const {
  out.data.Clear();
  out.symbology = 0;
  out.modifier = 0;
  const unsigned n = bars.Count();
  if (n < 2) return false;
  const unsigned len = n - 2;
  const int setting = group_.checkCheckDigit.Enum();
  int d = CheckCount(setting, len);
  if (d < 0) d = 0;
  const bool transmit = group_.transmitCheckDigit.Bool();
  const unsigned written = transmit ? len : len - static_cast<unsigned>(d);
  if (written > len) return false;
  for (unsigned k = 1; k <= written; ++k) {
    const std::uint8_t c = Character(InReadingOrder(bars, reversed, k))[1];
    if (c == 0 || c >= 0x80) return false;
    const char byte = static_cast<char>(c);
    if (!AppendBytes(out.data, &byte, 1)) return false;
  }
  if (!LengthAllowed(group_.fixedLength, out.data.Count())) return false;
  out.symbology = Symbology();
  out.modifier = (setting != 0 ? 1u << 8 : 0u) | (transmit ? 0u : 1u << 9) | (d == 1 ? 1u << 10 : 0u) |
                 (d == 2 ? 1u << 11 : 0u);
  return true;
}

}  // namespace DEC2DZarn
