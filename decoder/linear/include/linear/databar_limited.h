// GS1 DataBar Limited, read whole on one scan line: the check character first, then the data
// characters either side of it, which must agree with it in one reading direction.
#pragma once

#include <cstdint>

#include "linear/bar_symbol_decoder.h"
#include "linear/databar.h"
#include "linear/databar_window.h"

namespace DEC2DZarn {

// One character of a Limited symbol; a value is -1 where that reading is not possible.
struct BarSymbolForRSSLimited {
  std::int32_t forward = -1;
  std::int32_t begin = 0;
  std::int32_t end = 0;
  std::uint32_t moduleWidth = 0;
  std::int32_t reverse = -1;
  unsigned oddModules = 0, widestOdd = 0, evenModules = 0, widestEven = 0;
};

// Weights of the Limited checksum: 3^(14 x side + element) mod 89.
const std::uint8_t (&DataBarLimitedWeights())[2][14];
// The check value of a pattern index v_odd x 21 + v_even, 255 for none.
std::uint8_t DataBarLimitedCheckValue(unsigned index);
// The check value of the first six widths of each parity of a check character (the seventh one
// module), as DataBarLimitedCheckValue of their pattern index; 255 for none.
std::uint8_t DataBarLimitedCheckValueOf(const unsigned* odd, const unsigned* even);

class RSSLimitedStartPartialScanData : public PartialScanData<14> {
 public:
  bool CalcFinderBarSymbol(bool colourZeroAddsRow, BarSymbolForRSSLimited& out) const;
};

class RSSLimitedPartialScanData : public PartialScanData<28> {
 public:
  // side 0: the left character (elements 0-13 beside the check at 14-27); 1: the right one.
  bool CalcBarSymbol(unsigned side, BarSymbolForRSSLimited& out) const;
};

// The start search of one candidate: its window and the windows its noise deletions leave, the
// last of them that holds a check character (`check`, read as `c`). False when none does, and also
// where the line ends too soon after that window for the right character's window.
[[gnu::always_inline]] inline bool FindLimitedCheckWindow(const ScanLineIterator& line,
                                                          RSSLimitedStartPartialScanData& check,
                                                          BarSymbolForRSSLimited& c) {
  // The right character's window reads the 14 elements from the check window's follower on and
  // weighs them with the one after, and the follower only moves on along the chain: once that one
  // lies past the line's end, so it does for every later window, and a reading needs a check
  // character found before that.
  // Addresses as integers, flipped on backward lines so that "past" is "above" either way.
  using Address = std::uintptr_t;
  constexpr Address kSize = sizeof(ScanElement);
  const Address first = reinterpret_cast<Address>(line.first < line.last ? line.first : line.last);
  const Address last = reinterpret_cast<Address>(line.first < line.last ? line.last : line.first);
  const int d = line.step;
  const Address flip = d < 0 ? ~Address{0} : 0;
  const Address reach = 14 * kSize * static_cast<Address>(d < 0 ? -d : d);
  // The highest (flipped) follower the right window still fits after; none past a standing walk.
  const Address room = d > 0 ? last - reach : (d < 0 ? ~(first + reach) : ~Address{0});
  auto past = [&](const ScanElement* follow) { return (reinterpret_cast<Address>(follow) ^ flip) > room; };
  {
    // The start window's follower, 14 places on, where the window lies on the line.
    const Address at = reinterpret_cast<Address>(line.current);
    const Address follow = at + 14 * kSize * static_cast<Address>(d), before = at - kSize * static_cast<Address>(d);
    if (before >= first && before <= last && follow >= first && follow <= last && (follow ^ flip) > room) {
      return false;
    }
  }
  RSSLimitedStartPartialScanData window;
  bool alternating;
  if (!SetStartWindow<14>(window, line, alternating)) return false;
  bool found = false;
  // To the line's end: the last window that holds a check character counts.
  do {
    if (past(window.iterator.current) && !found) return false;
    BarSymbolForRSSLimited x;
    if (window.CalcFinderBarSymbol(true, x)) {
      check = window;
      c = x;
      found = true;
    }
  } while (DeleteStartWindowNoise<14>(window, alternating));
  return found;
}

// The guard elements of a window (indexes `guards`) beside the character at `charFirst`, whose check
// character starts at `checkFirst`: shared out again with the character's modules (its group in line
// order, one module more per guard element of a colour), each must come out as one module.
bool CheckGuardBar(const CommonPartialScanData& w, int charFirst, int checkFirst, const int* guards, int n,
                   const BarSymbolForRSSLimited& character);

class RSSLimitedDecoder : public BarSymbolDecoder {
 public:
  static constexpr std::uint64_t kLinkage = 2015133531096ull;

  RSSLimitedDecoder(const DecoderDetailSettings& detail, const RateForTuningCalculator& tuning,
                    const DataBarSettings& settings)
      : BarSymbolDecoder(RSSDecoder::kSymbology, detail, tuning), s_(settings) {}

  bool ExecuteBinarization(const ScanLineIterator& line, StackInterface<BarSymbol>& bars, bool& inverted,
                           bool& reversed) const override;
  bool CheckCheckDigit(const StackInterface<BarSymbol>& bars, bool reversed) const override {
    return bars.Count() == 3 && (void(reversed), true);
  }
  bool Start(const StackInterface<BarSymbol>& bars, bool reversed, LabelText& out) const override;
  bool CountModule(const StackInterface<BarSymbol>& bars, unsigned& modules) const override {
    (void)bars;
    modules = 70;
    return true;
  }

 private:
  // The guards of a reading: one bar before it, a space and a bar after it, a module each (their
  // extent; with `margins` each element's modules too). With `margins` also the quiet zones and the
  // absence of a longer symbol around it, for printers that put a Limited-like pattern inside a UPC-A.
  bool Protected(const RSSLimitedPartialScanData& left, const RSSLimitedPartialScanData& right,
                 const BarSymbolForRSSLimited& l, const BarSymbolForRSSLimited& r, std::int64_t checkWidth,
                 bool reversed, bool inverted, bool margins) const;

  const DataBarSettings& s_;
};

}  // namespace DEC2DZarn
