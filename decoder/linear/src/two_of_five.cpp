#include "linear/two_of_five.h"

#include <initializer_list>

namespace DEC2DZarn {

namespace {

using T = TwoOfFivePartialScanData;

// Five bits of the elements first, first + step, ... of a 15-bit window word (element i at bit 14 - i).
unsigned Five(unsigned word, int first, int step) {
  unsigned out = 0;
  for (int k = 0; k < 5; ++k) out = (out << 1) | ((word >> (14 - (first + k * step))) & 1u);
  return out;
}

unsigned Reverse5(unsigned p) {
  unsigned out = 0;
  for (int k = 0; k < 5; ++k) out |= ((p >> k) & 1u) << (4 - k);
  return out;
}

// Bars' digit in bits 9, 7, 5, 3, 1 and spaces' in 8, 6, 4, 2, 0.
unsigned Comb(unsigned spaces, unsigned bars) {
  unsigned out = 0;
  for (int k = 4; k >= 0; --k) out = (out << 2) | (((bars >> k) & 1u) << 1) | ((spaces >> k) & 1u);
  return out;
}

void SplitPair(unsigned v, unsigned& bars, unsigned& spaces) {
  for (int i = 4; i >= 0; --i) {
    bars = (bars << 1) | ((v >> (2 * i + 1)) & 1u);
    spaces = (spaces << 1) | ((v >> (2 * i)) & 1u);
  }
}

const unsigned char kDigits[16] = {255, 7, 4, 0, 2, 9, 6, 255, 1, 8, 5, 255, 3, 255, 255, 255};

}  // namespace

bool T::Check20f5Pattern(unsigned pattern) {
  unsigned n = 0;
  for (int k = 0; k < 5; ++k) n += (pattern >> k) & 1u;
  return n == 2;
}

unsigned TwoOfFiveDecoder::Digit(unsigned pattern) {
  return T::Check20f5Pattern(pattern) ? kDigits[(pattern >> 1) & 15u] : 255u;
}

bool T::CheckAllNarrowPatternM(int first, int skip) const {
  std::int32_t lo = INT32_MAX, hi = INT32_MIN;
  for (int i = first; i < count; i += 2) {
    if (i == skip) continue;
    lo = elements[i].weight < lo ? elements[i].weight : lo;
    hi = elements[i].weight > hi ? elements[i].weight : hi;
  }
  return 4ll * lo >= hi;
}

bool T::CheckAllNarrowPatternW(int first, int skip) const {
  std::int32_t lo = INT32_MAX, hi = INT32_MIN;
  for (int i = first; i < count; i += 2) {
    if (i == skip) continue;
    lo = elements[i].Width() < lo ? elements[i].Width() : lo;
    hi = elements[i].Width() > hi ? elements[i].Width() : hi;
  }
  return 9ll * lo >= 5ll * hi;
}

bool T::CalcBarSymbol(bool reverse, BarSymbol& out) {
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

void T::SetTypeOf2Of5(int type, bool reverse) {
  auto width = [&](int i) { return static_cast<unsigned>(elements[i].Width()); };
  int first = 4, last = 13;
  switch (type) {
    case kIndustrial:
      first = 6, last = 14;
      gap = width(5);
      break;
    case kMatrix:
      first = 6, last = 10;
      gap = (width(5) + width(11)) / 2;
      break;
    case kIata:
      first = 4, last = 12;
      gap = width(3);
      break;
    default:
      first = reverse ? 3 : 4;
      last = first + 9;
      gap = reverse ? width(13) : (width(3) + width(14)) / 2;
      break;
  }
  firstBegin = elements[first].begin;
  firstEnd = elements[last].end;
  referenceDistance = static_cast<unsigned>(firstEnd - firstBegin);
}

unsigned T::GetConvertedWidthFirst(int type, bool reverse, unsigned module) const {
  const unsigned e = static_cast<unsigned>(firstEnd - firstBegin);
  switch (type) {
    case kIndustrial: return gap + e * 14 / 9;
    case kMatrix: return e;
    case kIata: return gap + e * 4 / 3;
    default: return reverse ? module / 2 + e * 7 / 5 : e * 13 / 10;
  }
}

unsigned T::GetConvertedWidth(int type, bool reverse, int which) const {
  const unsigned nb = bars.narrowWidth, wb = bars.wideWidth, ns = spaces.narrowWidth, ws = spaces.wideWidth;
  switch (type) {
    case kIndustrial: return which == 0 ? gap + 6 * ns + 6 * nb + 2 * wb : 4 * (wb + nb) + gap + 6 * ns;
    case kMatrix: return which == 0 ? 2 * (nb + ns) + wb : static_cast<unsigned>(Width());
    case kIata: return which == 0 ? 5 * nb + 5 * ns + gap + 2 * wb : 3 * nb + 4 * wb + gap + 5 * ns;
    default:
      if (reverse) return which == 0 ? 2 * wb + 2 * ws + 5 * nb + 5 * ns : 4 * wb + 4 * ws + 3 * nb + 3 * ns;
      return which == 0 ? 2 * ws + 2 * wb + 4 * ns + 5 * nb : 3 * (nb + ns + ws) + 4 * wb;
  }
}

bool T::CalcBarSymbolOverlap(int type, bool reverse, bool first, BarSymbol& out, unsigned& stopCode) {
  switch (type) {
    case kIndustrial:
    case kIata: return BarsOnly(type, reverse, first, out, stopCode);
    case kMatrix: return Matrix(reverse, out, stopCode);
    default: return Interleaved(reverse, out, stopCode);
  }
}

bool T::Interleaved(bool reverse, BarSymbol& out, unsigned& stopCode) {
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

// Industrial and IATA: the digit in the bars, every space narrow. In the reading direction the
// character's five bars come first and the bars after its gap give the stop code.
bool T::BarsOnly(int type, bool reverse, bool first, BarSymbol& out, unsigned& stopCode) {
  const bool industrial = type == kIndustrial;
  const int n = industrial ? 15 : 13, barCount = (n + 1) / 2, tail = barCount - 5;
  if (count != n) return false;
  bool doubtful = false;
  TwoValuePattern b{};
  if (!CommonTwoValuePartialScanData::CalcPattern(*this, 2, INT32_MAX, reverse, 0, 2, static_cast<unsigned>(barCount),
                                                  0, b, doubtful)) {
    return false;
  }
  const bool narrowSpaces = (industrial || !first) ? CheckAllNarrowPatternM(1, 9) : CheckAllNarrowPatternW(1, 9);
  if (!narrowSpaces) return false;
  unsigned character;
  if (!reverse) {
    character = b.pattern >> tail;
    stopCode = b.pattern & ((1u << tail) - 1);
  } else {
    character = b.pattern & 31u;
    stopCode = b.pattern >> 5;
  }
  if (!Check20f5Pattern(character)) return false;
  std::int64_t sw = 0, sn = 0;
  int spacesCounted = 0;
  for (int i = 1; i < n; i += 2) {
    if (i == 9) continue;
    sw += elements[i].Width();
    sn += elements[i].weight;
    ++spacesCounted;
  }
  bars = b;
  spaces = TwoValuePattern{0, 0, static_cast<std::uint32_t>(sw / spacesCounted), static_cast<std::uint32_t>(sn / spacesCounted),
                           0, 0};
  // The character is the window's first nine elements in either direction; its gap follows.
  out = BarSymbol{character, elements[0].begin, elements[8].end, (b.narrowWidth + spaces.narrowWidth) / 2, contrast, 0};
  return true;
}

bool T::Matrix(bool reverse, BarSymbol& out, unsigned& stopCode) {
  if (count != 5) return false;
  bool doubtful = false;
  TwoValuePattern p{};
  if (!CommonTwoValuePartialScanData::CalcPattern(*this, 1, 2, reverse, 0, 1, 5, 0, p, doubtful)) return false;
  if (p.wideCount != 2 && p.pattern != 16) return false;
  bars = p;
  spaces = p;
  stopCode = p.pattern;
  referenceDistance = static_cast<unsigned>(Width());
  out = BarSymbol{p.pattern, elements[0].begin, elements[4].end, p.narrowWidth, contrast, 0};
  return true;
}

bool TwoOfFiveDecoder::Margin(const CommonPartialScanData& w, bool negative, unsigned length, bool after, bool inner,
                              unsigned skip) const {
  return negative ? w.CheckBlackMargin(length, after, inner, skip) : w.CheckMargin(length, after, inner, skip);
}

bool TwoOfFiveDecoder::Read(TwoOfFivePartialScanData& w, const BarSymbol& start, bool reverse, bool negative,
                            const Parameter& p, StackInterface<BarSymbol>& bars) const {
  const unsigned q = QuietZone();
  w.SetTypeOf2Of5(p.type, reverse);
  const unsigned width = w.GetConvertedWidthFirst(p.type, reverse, start.moduleWidth);
  bars.Clear();
  if (!p.smart && !Margin(w, negative, 10 * start.moduleWidth * q / 7, false, true, 0)) return false;
  w.count = p.firstCount;
  BarSymbol kept = start;
  std::int32_t from = w.firstBegin;
  bool skip = false;
  if (p.startAlone) {
    unsigned character = p.type == TwoOfFivePartialScanData::kIata ? Five(start.value, 4, 2) : 0;
    if (reverse) character = Reverse5(character);
    if (!bars.Push(BarSymbol{character, start.begin, w.firstEnd, start.moduleWidth, start.contrast, 0})) return false;
    w.InitInterCharacterGap(w.firstEnd);
    from = w.firstEnd;
    skip = p.skipOne;
  }
  if (!w.SetNextCharRunLengthDataFromPrev(skip, p.otherColour, static_cast<unsigned>(from), width * 4 / 5,
                                          width * 5 / 4)) {
    return false;
  }
  bool first = true;
  for (;;) {
    BarSymbol symbol{};
    unsigned code = 0;
    if (!w.CalcBarSymbolOverlap(p.type, reverse, first && !p.startAlone, symbol, code)) return false;
    const bool isStop = p.type == TwoOfFivePartialScanData::kMatrix && symbol.value == 16;
    if (first && !p.startAlone) {
      if (!bars.Push(BarSymbol{symbol.value, kept.begin, symbol.end, kept.moduleWidth, symbol.contrast, 0})) return false;
      w.InitInterCharacterGap(symbol.end);
    } else {
      w.StockInterCharacterGap(symbol);
      if (isStop) {
        if (!bars.IsEmpty()) bars.Top().end = symbol.end;
      } else if (!bars.Push(symbol)) {
        return false;
      }
    }
    first = false;
    Tuning().Push(w);
    if (code == p.stopCode && Margin(w, negative, 10 * symbol.moduleWidth * q / 7, true, true, p.smart ? 1 : 0)) {
      if (isStop) return !bars.IsEmpty();
      BarSymbol& last = bars.Top();
      last.end = w.elements[w.count - 1].end;
      if (bars.Count() == 1) last.begin = kept.begin;
      return true;
    }
    if (p.maxChars != 0 && bars.Count() > p.maxChars) return false;
    const unsigned next = w.GetConvertedWidth(p.type, reverse, 0), end = w.GetConvertedWidth(p.type, reverse, 1);
    if (!w.SetNextCharRunLengthDataFromPrev(p.skipOne, false, static_cast<unsigned>(symbol.end), next * 4 / 5,
                                            end * 5 / 4)) {
      return false;
    }
  }
}

bool TwoOfFiveDecoder::TryType(const TwoOfFivePartialScanData& window, const BarSymbol& start, int type, bool reverse,
                               bool negative, StackInterface<BarSymbol>& bars) const {
  Parameter p{};
  switch (type) {
    case TwoOfFivePartialScanData::kIndustrial:
      p = Parameter{type, 15, 0, true, false, false, reverse ? 6u : 5u, group_.industrialSmartQuietZone.Bool()};
      break;
    case TwoOfFivePartialScanData::kMatrix:
      p = Parameter{type, 5, 0, true, false, false, 16u, group_.matrixSmartQuietZone.Bool()};
      break;
    case TwoOfFivePartialScanData::kIata:
      p = Parameter{type, 13, 0, true, false, true, reverse ? 0u : 2u, group_.iataSmartQuietZone.Bool()};
      break;
    default:
      p = Parameter{type, reverse ? 14 : 13, 0, false, reverse, false, reverse ? 0u : 4u,
                    group_.interleavedSmartQuietZone.Bool()};
      break;
  }
  TwoOfFivePartialScanData w = window;  // every reader starts from the same window
  if (!Read(w, start, reverse, negative, p, bars)) return false;
  type_ = type;
  return true;
}

bool TwoOfFiveDecoder::ExecuteBinarization(const ScanLineIterator& line, StackInterface<BarSymbol>& bars,
                                           bool& inverted, bool& reversed) const {
  const bool industrial = group_.readIndustrial.Bool(), interleaved = group_.readInterleaved.Bool();
  const bool matrix = group_.readMatrix.Bool(), iata = group_.readIata.Bool();
  if (!industrial && !interleaved && !group_.readSCode.Bool() && !iata && !matrix && !group_.readChinesePost.Bool()) {
    return false;
  }
  if (!line.HasNext()) return false;
  const bool negative = line.current->bright;
  if (!PolarityAllows(Detail(), negative)) return false;
  inverted = negative;
  const unsigned q = QuietZone();
  TwoOfFivePartialScanData w;
  if (!w.Set(line)) return false;
  using T2 = TwoOfFivePartialScanData;
  do {
    if (!Margin(w, negative, w.GetMinWidth() * q * 10 / 7, false, false, 1)) continue;
    TwoOfFivePartialScanData trial = w;
    BarSymbol start{};
    if (!trial.CalcBarSymbol(false, start)) continue;
    if (!Margin(trial, negative, 10 * start.moduleWidth * q / 7, false, true, 1)) continue;
    const unsigned p = start.value;
    const unsigned head = Five(p, 0, 1);  // elements 0-4
    auto bars5 = [&](int first) { return T2::Check20f5Pattern(Five(p, first, 2)); };
    auto spacesNarrow = [&](int first, int n) {
      for (int k = 0; k < n; ++k) {
        if ((p >> (14 - (first + 2 * k))) & 1u) return false;
      }
      return true;
    };
    // Forward: the start seen first.
    if (industrial && head == 0b10100 && spacesNarrow(7, 4) && bars5(6)) {
      if (TryType(trial, start, T2::kIndustrial, false, negative, bars)) return reversed = false, true;
      continue;
    }
    if (matrix && head == 0b10000 && T2::Check20f5Pattern(Five(p, 6, 1))) {
      if (TryType(trial, start, T2::kMatrix, false, negative, bars)) return reversed = false, true;
      continue;
    }
    const bool common = p < 4096;
    if (common) {
      if (iata && spacesNarrow(5, 4) && bars5(4) && TryType(trial, start, T2::kIata, false, negative, bars)) {
        return reversed = false, true;
      }
      if (interleaved && bars5(4) && bars5(5) && TryType(trial, start, T2::kInterleaved, false, negative, bars)) {
        return reversed = false, true;
      }
      // Mirrored: a matrix stop seen first.
      if (matrix && head == 0b00001 && T2::Check20f5Pattern(Five(p, 6, 1)) &&
          TryType(trial, start, T2::kMatrix, true, negative, bars)) {
        return reversed = true, true;
      }
      continue;
    }
    // Mirrored: the stop seen first.
    if (industrial && head == 0b10001 && spacesNarrow(7, 4) && bars5(6)) {
      if (TryType(trial, start, T2::kIndustrial, true, negative, bars)) return reversed = true, true;
      continue;
    }
    if ((p >> 12) == 1u) {
      if (iata && spacesNarrow(5, 4) && bars5(4) && TryType(trial, start, T2::kIata, true, negative, bars)) {
        return reversed = true, true;
      }
      if (interleaved && bars5(3) && bars5(4) && TryType(trial, start, T2::kInterleaved, true, negative, bars)) {
        return reversed = true, true;
      }
    }
  } while (w.DeleteNoise());
  return false;
}

namespace {

// Digits of the read in data order; false on an invalid pattern or a full buffer.
bool Digits(const StackInterface<BarSymbol>& bars, bool reversed, bool pairs, unsigned* out, unsigned& n,
            unsigned capacity) {
  n = 0;
  for (unsigned k = 0; k < bars.Count(); ++k) {
    const unsigned v = InReadingOrder(bars, reversed, k).value;
    if (pairs) {
      unsigned b = 0, s = 0;
      SplitPair(v, b, s);
      const unsigned db = TwoOfFiveDecoder::Digit(b), ds = TwoOfFiveDecoder::Digit(s);
      if (db > 9 || ds > 9 || n + 2 > capacity) return false;
      out[n++] = db;
      out[n++] = ds;
    } else {
      const unsigned d = TwoOfFiveDecoder::Digit(v & 31u);
      if (d > 9 || n + 1 > capacity) return false;
      out[n++] = d;
    }
  }
  return true;
}

// Modulus 10 with weights 3, 1, 3, ... leftwards from the digit before the check digit.
bool Modulus10Weight3(const unsigned* d, unsigned n) {
  if (n == 0) return false;
  unsigned sum = 0;
  for (unsigned i = 0; i + 1 < n; ++i) sum += ((n - 2 - i) % 2 == 0 ? 3 : 1) * d[i];
  return (10 - sum % 10) % 10 == d[n - 1];
}

}  // namespace

bool TwoOfFiveDecoder::CheckCheckDigit(const StackInterface<BarSymbol>& bars, bool reversed) const {
  if (bars.IsEmpty()) return false;
  unsigned digits[2 * 616];
  unsigned n = 0;
  const bool pairs = type_ == TwoOfFivePartialScanData::kInterleaved;
  if (!Digits(bars, reversed, pairs, digits, n, 2 * 616)) return false;
  switch (type_) {
    case TwoOfFivePartialScanData::kIndustrial:
      return !group_.industrialCheckCheckDigit.Bool() || Modulus10Weight3(digits, n);
    case TwoOfFivePartialScanData::kMatrix:
      return !group_.matrixCheckCheckDigit.Bool() || Modulus10Weight3(digits, n);
    case TwoOfFivePartialScanData::kIata: {
      const int method = group_.iataCheckCheckDigit.Enum();
      if (method == 0) return true;
      if (n != 15) return false;
      static const unsigned kWeights[14] = {1, 3, 2, 6, 4, 5, 1, 3, 2, 6, 4, 5, 1, 3};
      unsigned sum = 0;
      const unsigned nearest = method == 3 ? 14 : 10;
      for (unsigned i = 0; i < nearest; ++i) sum += kWeights[i] * digits[13 - i];
      if (method == 1) sum += 4 * digits[0];
      return sum % 7 == digits[14];
    }
    default: {
      if (!group_.interleavedCheckCheckDigit.Bool()) return true;
      const int type = group_.interleavedCheckDigitType.Enum();
      if (type == 0) return Modulus10Weight3(digits, n);
      if (type != 1) return true;
      unsigned sum = 0;
      for (unsigned i = 0; i + 1 < n; i += 2) sum += 2 * digits[i] + (digits[i] >= 5 ? 1 : 0) + (i + 2 < n ? digits[i + 1] : 0);
      return (10 - sum % 10) % 10 == digits[n - 1];
    }
  }
}

bool TwoOfFiveDecoder::Start(const StackInterface<BarSymbol>& bars, bool reversed, LabelText& out) const {
  out.data.Clear();
  unsigned digits[2 * 616];
  unsigned n = 0;
  const bool pairs = type_ == TwoOfFivePartialScanData::kInterleaved;
  if (!Digits(bars, reversed, pairs, digits, n, 2 * 616)) return false;
  for (unsigned i = 0; i < n; ++i) {
    const char c = static_cast<char>('0' + digits[i]);
    if (!AppendBytes(out.data, &c, 1)) return false;
  }
  const SettingRef* read = &group_.readInterleaved;
  const SettingRef* length = &group_.interleavedFixedLength;
  bool check = group_.interleavedCheckCheckDigit.Bool(), transmit = group_.interleavedTransmitCheckDigit.Bool();
  unsigned checkBit = 0, dropBit = 1;
  switch (type_) {
    case TwoOfFivePartialScanData::kIndustrial:
      read = &group_.readIndustrial, length = &group_.industrialFixedLength;
      check = group_.industrialCheckCheckDigit.Bool(), transmit = group_.industrialTransmitCheckDigit.Bool();
      checkBit = 8, dropBit = 9;
      break;
    case TwoOfFivePartialScanData::kMatrix:
      read = &group_.readMatrix, length = &group_.matrixFixedLength;
      check = group_.matrixCheckCheckDigit.Bool(), transmit = group_.matrixTransmitCheckDigit.Bool();
      checkBit = 8, dropBit = 9;
      break;
    case TwoOfFivePartialScanData::kIata:
      read = &group_.readIata, length = &group_.iataFixedLength;
      check = group_.iataCheckCheckDigit.Enum() != 0, transmit = group_.iataTransmitCheckDigit.Bool();
      break;
    default:
      break;
  }
  if (!read->Bool() || !LengthAllowed(*length, out.data.Count())) return false;
  unsigned modifier = check ? 1u << checkBit : 0u;
  if (!transmit) {
    if (!out.data.Pop()) return false;
    modifier |= 1u << dropBit;
  }
  out.symbology = static_cast<std::uint32_t>(type_);
  out.modifier = modifier;
  return true;
}

}  // namespace DEC2DZarn
