#include "linear/two_of_five.h"

#include <initializer_list>

namespace DEC2DZarn {

namespace {

// Five bits of the elements first, first + step, ... of a 15-bit window word (element i at bit 14 - i).
unsigned Five(unsigned word, int first, int step) {
  unsigned out = 0;
  for (int k = 0; k < 5; ++k) out = (out << 1) | ((word >> (14 - (first + k * step))) & 1u);
  return out;
}

// Bars' digit in bits 9, 7, 5, 3, 1 and spaces' in 8, 6, 4, 2, 0.
unsigned Comb(unsigned spaces, unsigned bars) {
  unsigned out = 0;
  for (int k = 4; k >= 0; --k) out = (out << 2) | (((bars >> k) & 1u) << 1) | ((spaces >> k) & 1u);
  return out;
}

// The bars' and the spaces' five bits of a pair symbol.
void SplitPair(unsigned v, unsigned& bars, unsigned& spaces) {
  for (int i = 4; i >= 0; --i) {
    bars = (bars << 1) | ((v >> (2 * i + 1)) & 1u);
    spaces = (spaces << 1) | ((v >> (2 * i)) & 1u);
  }
}

const unsigned char kDigits[16] = {255, 7, 4, 0, 2, 9, 6, 255, 1, 8, 5, 255, 3, 255, 255, 255};

}  // namespace

bool TwoOfFivePartialScanData::Check20f5Pattern(unsigned pattern) {
  unsigned n = 0;
  for (int k = 0; k < 5; ++k) n += (pattern >> k) & 1u;
  return n == 2;
}

unsigned TwoOfFiveDecoder::Digit(unsigned pattern) {
  return TwoOfFivePartialScanData::Check20f5Pattern(pattern) ? kDigits[(pattern >> 1) & 15u] : 255u;
}

bool TwoOfFivePartialScanData::CalcBarSymbol(bool reverse, BarSymbol& out) {
  (void)reverse;
  if (count != 15) return false;
  bool doubtful = false;
  TwoValuePattern b{}, s{};
  if (!CommonTwoValuePartialScanData::CalcPattern(*this, INT32_MIN, INT32_MAX, false, 0, 2, 8, 0, b, doubtful)) {
    return false;
  }
  const unsigned reference = b.wideCount > 0 ? b.wideWeight - b.narrowWeight : 0;
  if (!CommonTwoValuePartialScanData::CalcPattern(*this, INT32_MIN, INT32_MAX, false, 1, 2, 7, reference, s,
                                                  doubtful)) {
    return false;
  }
  if (s.wideCount == 0) s.wideWidth = b.wideWidth + s.narrowWidth - b.narrowWidth;
  unsigned word = 0;
  for (int i = 0; i < 15; ++i) {
    const unsigned bit = i % 2 == 0 ? (b.pattern >> (7 - i / 2)) & 1u : (s.pattern >> (6 - i / 2)) & 1u;
    word |= bit << (14 - i);
  }
  bars = b;
  spaces = s;
  out = BarSymbol{word, elements[0].begin, elements[14].end, (b.narrowWidth + s.narrowWidth) / 2, contrast, 0};
  return true;
}

void TwoOfFivePartialScanData::SetTypeOf2Of5(bool reverse, const BarSymbol& start) {
  (void)start;
  if (reverse) {
    firstBegin = elements[3].begin;
    gap = static_cast<unsigned>(elements[13].Width());
  } else {
    firstBegin = elements[4].begin;
    gap = static_cast<unsigned>((elements[3].Width() + elements[14].Width()) / 2);
  }
}

unsigned TwoOfFivePartialScanData::GetConvertedWidthFirst(const BarSymbol& start, bool reverse) const {
  const unsigned e = static_cast<unsigned>(start.end - start.begin);
  return reverse ? start.moduleWidth / 2 + e * 7 / 5 : e * 13 / 10;
}

unsigned TwoOfFivePartialScanData::GetConvertedWidth(bool reverse, int which) const {
  const unsigned nb = bars.narrowWidth, wb = bars.wideWidth, ns = spaces.narrowWidth, ws = spaces.wideWidth;
  if (reverse) return which == 0 ? 2 * wb + 2 * ws + 5 * nb + 5 * ns : 4 * wb + 4 * ws + 3 * nb + 3 * ns;
  return which == 0 ? 2 * ws + 2 * wb + 4 * ns + 5 * nb : 3 * (nb + ns + ws) + 4 * wb;
}

bool TwoOfFivePartialScanData::CalcBarSymbolOverlap(bool reverse, BarSymbol& out, unsigned& stopCode) {
  bool doubtful = false;
  TwoValuePattern b{}, s{};
  unsigned pairBars = 0, pairSpaces = 0;
  if (reverse) {
    if (count != 14) return false;
    if (!CommonTwoValuePartialScanData::CalcPattern(*this, 2, INT32_MAX, true, 1, 2, 7, 0, b, doubtful) ||
        !CommonTwoValuePartialScanData::CalcPattern(*this, 2, INT32_MAX, true, 0, 2, 7, b.wideWeight - b.narrowWeight,
                                                    s, doubtful)) {
      return false;
    }
    pairBars = b.pattern & 31u;
    pairSpaces = s.pattern & 31u;
    stopCode = ((s.pattern >> 6) & 1u) * 4 + ((b.pattern >> 6) & 1u) * 2 + ((s.pattern >> 5) & 1u);
    // In this window the spaces lead: keep the measures under their roles.
    const TwoValuePattern t = b;
    b = s;
    s = t;
  } else {
    if (count != 13) return false;
    if (!CommonTwoValuePartialScanData::CalcPattern(*this, 2, 4, false, 0, 2, 7, 0, b, doubtful)) return false;
    if (CommonTwoValuePartialScanData::CalcPattern(*this, 2, 3, false, 1, 2, 6, b.wideWeight - b.narrowWeight, s,
                                                   doubtful)) {
      pairBars = b.pattern >> 2;
      pairSpaces = s.pattern >> 1;
      stopCode = (((b.pattern >> 1) & 1u) << 2) | ((s.pattern & 1u) << 1) | (b.pattern & 1u);
    } else {
      TwoValuePattern all{};
      if (!CommonTwoValuePartialScanData::CalcPattern(*this, 4, 5, false, 0, 1, 13, 0, all, doubtful)) return false;
      pairBars = pairSpaces = 0;
      for (int k = 0; k < 5; ++k) {
        pairBars = (pairBars << 1) | ((all.pattern >> (12 - 2 * k)) & 1u);
        pairSpaces = (pairSpaces << 1) | ((all.pattern >> (11 - 2 * k)) & 1u);
      }
      stopCode = all.pattern & 7u;
      b = all;
      s = all;
    }
  }
  if (!Check20f5Pattern(pairBars) || !Check20f5Pattern(pairSpaces)) return false;
  bars = b;
  spaces = s;
  out = BarSymbol{Comb(pairSpaces, pairBars), elements[0].begin, elements[9].end,
                  (b.narrowWidth + s.narrowWidth) / 2, contrast, 0};
  return true;
}

bool TwoOfFiveDecoder::Margin(const CommonPartialScanData& w, bool negative, unsigned length, bool after, bool inner,
                              unsigned skip) const {
  return negative ? w.CheckBlackMargin(length, after, inner, skip) : w.CheckMargin(length, after, inner, skip);
}

bool TwoOfFiveDecoder::Interleaved(TwoOfFivePartialScanData& w, const BarSymbol& start, bool reverse, bool negative,
                                   StackInterface<BarSymbol>& bars) const {
  const unsigned q = QuietZone();
  const bool smart = group_.interleavedSmartQuietZone.Bool();
  w.SetTypeOf2Of5(reverse, start);
  unsigned width = w.GetConvertedWidthFirst(start, reverse);
  bars.Clear();
  if (!smart && !Margin(w, negative, 10 * start.moduleWidth * q / 7, false, true, 0)) return false;
  w.count = reverse ? 14 : 13;
  if (!w.SetNextCharRunLengthDataFromPrev(false, reverse, static_cast<unsigned>(w.firstBegin), width * 4 / 5,
                                          width * 5 / 4)) {
    return false;
  }
  const unsigned stop = reverse ? 0u : 4u;
  bool first = true;
  for (;;) {
    BarSymbol symbol{};
    unsigned code = 0;
    if (!w.CalcBarSymbolOverlap(reverse, symbol, code)) return false;
    if (first) {
      if (!bars.Push(BarSymbol{symbol.value, start.begin, symbol.end, start.moduleWidth, symbol.contrast, 0})) {
        return false;
      }
      w.InitInterCharacterGap(symbol.end);
      first = false;
    } else {
      w.StockInterCharacterGap(symbol);
      if (!bars.Push(symbol)) return false;
    }
    Tuning().Push(w);
    if (code == stop && Margin(w, negative, 10 * symbol.moduleWidth * q / 7, true, true, smart ? 1 : 0)) {
      BarSymbol& last = bars.Top();
      last.end = w.elements[w.count - 1].end;
      if (bars.Count() == 1) last.begin = start.begin;
      return true;
    }
    const unsigned next = w.GetConvertedWidth(reverse, 0), end = w.GetConvertedWidth(reverse, 1);
    if (!w.SetNextCharRunLengthDataFromPrev(false, false, static_cast<unsigned>(symbol.end), next * 4 / 5,
                                            end * 5 / 4)) {
      return false;
    }
  }
}

bool TwoOfFiveDecoder::ExecuteBinarization(const ScanLineIterator& line, StackInterface<BarSymbol>& bars,
                                           bool& inverted, bool& reversed) const {
  const bool interleaved = group_.readInterleaved.Bool();
  if (!group_.readIndustrial.Bool() && !interleaved && !group_.readSCode.Bool() && !group_.readIata.Bool() &&
      !group_.readMatrix.Bool() && !group_.readChinesePost.Bool()) {
    return false;
  }
  if (!line.HasNext()) return false;
  const bool negative = line.current->bright;
  if (!PolarityAllows(Detail(), negative)) return false;
  inverted = negative;
  const unsigned q = QuietZone();
  TwoOfFivePartialScanData w;
  if (!w.Set(line)) return false;
  do {
    if (!Margin(w, negative, w.GetMinWidth() * q * 10 / 7, false, false, 1)) continue;
    TwoOfFivePartialScanData trial = w;
    BarSymbol start{};
    if (!trial.CalcBarSymbol(false, start)) continue;
    const unsigned p = start.value;
    const bool startMargin = Margin(trial, negative, 10 * start.moduleWidth * q / 7, false, true, 1);
    if (!interleaved || !startMargin) continue;
    if (p < 4096) {
      // Start n n n n, then a pair in elements 4-13.
      if (TwoOfFivePartialScanData::Check20f5Pattern(Five(p, 4, 2)) &&
          TwoOfFivePartialScanData::Check20f5Pattern(Five(p, 5, 2)) && Interleaved(trial, start, false, negative, bars)) {
        reversed = false;
        return true;
      }
    } else if ((p >> 12) == 1u) {
      // The stop seen first (n n W), then a mirrored pair in elements 3-12.
      if (TwoOfFivePartialScanData::Check20f5Pattern(Five(p, 3, 2)) &&
          TwoOfFivePartialScanData::Check20f5Pattern(Five(p, 4, 2)) && Interleaved(trial, start, true, negative, bars)) {
        reversed = true;
        return true;
      }
    }
  } while (w.DeleteNoise());
  return false;
}

bool TwoOfFiveDecoder::CheckCheckDigit(const StackInterface<BarSymbol>& bars, bool reversed) const {
  if (bars.IsEmpty()) return false;
  if (!group_.interleavedCheckCheckDigit.Bool()) return true;
  const unsigned n = bars.Count();
  unsigned sum = 0, check = 0;
  const int type = group_.interleavedCheckDigitType.Enum();
  for (unsigned k = 0; k < n; ++k) {
    const unsigned v = InReadingOrder(bars, reversed, k).value;
    unsigned b = 0, s = 0;
    SplitPair(v, b, s);
    const unsigned db = Digit(b), ds = Digit(s);
    if (db > 9 || ds > 9) return false;
    if (type == 1) {
      sum += 2 * db + (db >= 5 ? 1 : 0);
      if (k + 1 < n) sum += ds;
      check = ds;
    }
  }
  if (type == 1) return (10 - sum % 10) % 10 == check;
  if (type != 0) return true;
  // Modulus 10, weight 3 from the digit before the check digit leftwards.
  unsigned weightSum = 0, position = 0;
  for (unsigned k = n; k-- > 0;) {
    const unsigned v = InReadingOrder(bars, reversed, k).value;
    unsigned b = 0, s = 0;
    SplitPair(v, b, s);
    for (unsigned d : {Digit(s), Digit(b)}) {
      if (position == 0) {
        check = d;
      } else {
        weightSum += (position % 2 == 1 ? 3 : 1) * d;
      }
      ++position;
    }
  }
  return (10 - weightSum % 10) % 10 == check;
}

bool TwoOfFiveDecoder::Start(const StackInterface<BarSymbol>& bars, bool reversed, LabelText& out) const {
  out.data.Clear();
  const unsigned n = bars.Count();
  for (unsigned k = 0; k < n; ++k) {
    const unsigned v = InReadingOrder(bars, reversed, k).value;
    unsigned b = 0, s = 0;
    SplitPair(v, b, s);
    const unsigned db = Digit(b), ds = Digit(s);
    if (db > 9 || ds > 9) return false;
    const char pair[2] = {static_cast<char>('0' + db), static_cast<char>('0' + ds)};
    if (!AppendBytes(out.data, pair, 2)) return false;
  }
  if (!group_.readInterleaved.Bool() || !LengthAllowed(group_.interleavedFixedLength, out.data.Count())) return false;
  unsigned modifier = group_.interleavedCheckCheckDigit.Bool() ? 1u : 0u;
  if (!group_.interleavedTransmitCheckDigit.Bool()) {
    if (!out.data.Pop()) return false;
    modifier |= 2u;
  }
  out.symbology = 7;
  out.modifier = modifier;
  return true;
}

}  // namespace DEC2DZarn
