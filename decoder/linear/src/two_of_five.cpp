#include "linear/two_of_five.h"

#include <initializer_list>

#include "linear/start_search.h"

namespace DEC2DZarn {

namespace {

using T = TwoOfFivePartialScanData;

// Five bits of the elements first, first + step, ... of a 15-bit window word (element i at bit 14 - i).
unsigned Five(unsigned word, int first, int step) {
  unsigned out = 0;
  for (int k = 0; k < 5; ++k) out = (out << 1) | ((word >> (14 - (first + k * step))) & 1u);
  return out;
}

// The quiet zone asked beside a character window: ten modules x q / 7, rounded to the nearest
// module. Blur widens narrow elements at the cost of wide ones and of the zone itself, so the
// averaged narrow width overstates the printed module (by up to a tenth at 2 px a module) and a
// printed ten-module zone measures a few tenths of a module short: the module is the window's
// narrowest element and half a module is left for the placement of the zone's two edges.
unsigned ZoneLength(const CommonPartialScanData& w, unsigned q) {
  const unsigned module = w.GetMinWidth(), length = 10 * module * q / 7;
  return length > module / 2 ? length - module / 2 : 0;
}

// A start's or stop's quiet zone must lie on the line past a module and a half (Chinese Post, whose
// gaps are wide, two modules): at the frame's edge the margin test passes however short the zone, and
// a symbol cut there in a space shows at most that space (a cut bar leaves a sliver the test sees).
// Its narrow bars then pass for a start or stop (IATA's start is two narrow bars), and the read came
// out a digit or more short. A whole symbol that fills the frame and keeps less of its quiet zone
// inside it goes unread.
bool ZoneOnLine(const CommonPartialScanData& w, bool after, bool wideGaps = false) {
  return LineGoesOn(w, (wideGaps ? 4 : 3) * static_cast<std::int64_t>(w.GetMinWidth()) / 2, after);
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
  TwoValuePattern b{};
  return CalcBarPattern(b) && CalcBarSymbol(b, out);
}

bool T::CalcBarPattern(TwoValuePattern& b) const {
  if (count != 15) return false;
  bool doubtful = false;
  return CommonTwoValuePartialScanData::CalcPattern(*this, INT32_MIN, INT32_MAX, false, 0, 2, 8, 0, b, doubtful);
}

bool T::BarsFailRatio() const {
  if (count != 15) return false;
  const bool separated = maxBlack < minWhite;
  std::int32_t lo = INT32_MAX, hi = INT32_MIN;
  for (int i = 0; i < 15; i += 2) {
    const std::int32_t v = separated ? elements[i].end - elements[i].begin : elements[i].weight;
    lo = v < lo ? v : lo;
    hi = v > hi ? v : hi;
  }
  return 8ll * lo < hi;
}

bool T::CalcBarSymbol(const TwoValuePattern& b, BarSymbol& out) {
  if (count != 15) return false;
  bool doubtful = false;
  TwoValuePattern s{};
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
    case kChinesePost:
      first = 4, last = 8;
      gap = (width(3) + width(9)) / 2;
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
    case kChinesePost: return gap + e * 8 / 5;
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
    case kChinesePost: {
      const unsigned a = ws + wb + nb, b = ns + 2 * wb;
      return gap + referenceDistance + (which == 0 ? ns + 2 * nb : (a > b ? a : b));
    }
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
    case kChinesePost: return ChinesePost(reverse, out, stopCode);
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
      // S-Code's last digit sits in the bars alone: its spaces are all narrow before the stop.
      auto distance = [](unsigned a, unsigned b) { return a > b ? a - b : b - a; };
      const unsigned toNarrow = distance(s.wideWidth, s.narrowWidth), toWide = distance(s.wideWidth, spaces.wideWidth);
      const bool single = (stopCode == 4 && pairSpaces == 0) || (s.wideCount > 0 && toNarrow < toWide && (b.pattern & 3u) == 2);
      if (single) {
        if (!Check20f5Pattern(pairBars)) return false;
        bars = b;
        spaces = s;
        stopCode = 4;
        out = BarSymbol{pairBars | kSingleDigit, elements[0].begin, elements[9].end,
                        (b.narrowWidth + s.narrowWidth) / 2, contrast, 0};
        return true;
      }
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
  // The weights split even five equal bars into two wide and three narrow when the next character's
  // bars are in the window: every wide bar of the character must weigh a quarter more than every
  // narrow one, and no narrow bar may be half as wide again as a wide one.
  std::int64_t wideWeight = INT64_MAX, narrowWeight = 0, wideWidth = INT64_MAX, narrowWidth = 0;
  for (int j = 0; j < 5; ++j) {
    const PartialScanElement& e = elements[2 * j];
    if ((character >> (reverse ? j : 4 - j)) & 1u) {
      if (e.weight < wideWeight) wideWeight = e.weight;
      if (e.Width() < wideWidth) wideWidth = e.Width();
    } else {
      if (e.weight > narrowWeight) narrowWeight = e.weight;
      if (e.Width() > narrowWidth) narrowWidth = e.Width();
    }
  }
  if (4 * wideWeight < 5 * narrowWeight || 2 * narrowWidth > 3 * wideWidth) return false;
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
  SplitMatrixWidths(p, reverse ? Reverse5(p.pattern) : p.pattern);
  stopCode = p.pattern;
  out = BarSymbol{p.pattern, elements[0].begin, elements[4].end, (bars.narrowWidth + spaces.narrowWidth) / 2,
                  contrast, 0};
  return true;
}

// The three bars and two spaces of the character in elements 0-4 (`wide` in line order, element 0
// in bit 4) measured apart; a width the character does not show is scaled from the last character
// by the ratio of the extents.
void T::SplitMatrixWidths(const TwoValuePattern& joint, unsigned wide) {
  const unsigned extent = static_cast<unsigned>(elements[4].end - elements[0].begin);
  auto scaled = [&](unsigned width) {
    return referenceDistance > 0 ? static_cast<unsigned>(static_cast<std::uint64_t>(extent) * width / referenceDistance)
                                 : width;
  };
  unsigned sum[2][2] = {}, n[2][2] = {};  // [bar, space][narrow, wide]
  for (int k = 0; k < 5; ++k) {
    const unsigned w = (wide >> (4 - k)) & 1u;
    sum[k % 2][w] += static_cast<unsigned>(elements[k].Width());
    ++n[k % 2][w];
  }
  TwoValuePattern b = joint, s = joint;
  // A stop window may carry three wide bars where the character would be: scale the narrow one too.
  b.narrowWidth = n[0][0] > 0 ? sum[0][0] / n[0][0] : scaled(bars.narrowWidth);
  b.wideWidth = n[0][1] > 0 ? sum[0][1] / n[0][1] : scaled(bars.wideWidth);
  s.narrowWidth = n[1][0] > 0 ? sum[1][0] / n[1][0] : scaled(spaces.narrowWidth);
  s.wideWidth = n[1][1] > 0 ? sum[1][1] / n[1][1] : scaled(spaces.wideWidth);
  bars = b;
  spaces = s;
  referenceDistance = extent;
}

// A character, the gap and three elements after it: the gap is left out of the classification.
bool T::ChinesePost(bool reverse, BarSymbol& out, unsigned& stopCode) {
  if (count != 9) return false;
  PartialScanData<15> rest = *this;
  for (int i = 5; i < 8; ++i) rest.elements[i] = elements[i + 1];
  rest.count = 8;
  bool doubtful = false;
  TwoValuePattern p{};
  if (!CommonTwoValuePartialScanData::CalcPattern(rest, 2, 4, reverse, 0, 1, 8, 0, p, doubtful)) return false;
  const unsigned character = reverse ? p.pattern & 31u : p.pattern >> 3;
  stopCode = reverse ? p.pattern >> 5 : p.pattern & 7u;
  if (!Check20f5Pattern(character) && stopCode != (reverse ? 0u : 4u)) return false;
  SplitMatrixWidths(p, reverse ? Reverse5(character) : character);
  out = BarSymbol{character, elements[0].begin, elements[4].end, (bars.narrowWidth + spaces.narrowWidth) / 2,
                  contrast, 0};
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
  const bool wideGaps = p.type == TwoOfFivePartialScanData::kChinesePost;
  if (!p.smart && !(Margin(w, negative, ZoneLength(w, q), false, true, 0) && ZoneOnLine(w, false, wideGaps))) {
    return false;
  }
  w.count = p.firstCount;
  BarSymbol kept = start;
  std::int32_t from = w.firstBegin;
  bool skip = false;
  if (p.startAlone) {
    if (!bars.Push(BarSymbol{p.startCharacter, start.begin, w.firstEnd, start.moduleWidth, start.contrast, 0})) {
      return false;
    }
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
    // A matrix stop only widens the last character: no pushed symbol, no level statistics.
    if ((first && !p.startAlone) || !isStop) Tuning().Push(w);
    first = false;
    // A limited reader never ends on more characters than it may hold.
    if (p.maxChars != 0 && bars.Count() > p.maxChars) return false;
    if (code == p.stopCode && Margin(w, negative, ZoneLength(w, q), true, true, p.smart ? 1 : 0) &&
        ZoneOnLine(w, true, wideGaps)) {
      if (isStop) return !bars.IsEmpty();
      BarSymbol& last = bars.Top();
      last.end = w.elements[w.count - 1].end;
      if (bars.Count() == 1) last.begin = kept.begin;
      return true;
    }
    // A matrix stop is no character: it ends the symbol, and without its quiet zone the bars after
    // it are another symbol's start.
    if (isStop) return false;
    const unsigned next = w.GetConvertedWidth(p.type, reverse, 0), end = w.GetConvertedWidth(p.type, reverse, 1);
    if (!w.SetNextCharRunLengthDataFromPrev(p.skipOne, false, static_cast<unsigned>(symbol.end), next * 4 / 5,
                                            end * 5 / 4)) {
      return false;
    }
  }
}

bool TwoOfFiveDecoder::TryType(const TwoOfFivePartialScanData& window, const BarSymbol& start, Reader reader,
                               bool reverse, bool negative, StackInterface<BarSymbol>& bars) const {
  using T2 = TwoOfFivePartialScanData;
  const unsigned word = start.value;
  // The first character of the start window, in reading order.
  auto directed = [&](unsigned five) { return reverse ? Reverse5(five) : five; };
  Parameter p{};
  int type = 0;
  switch (reader) {
    case kIndustrial:
      p = Parameter{T2::kIndustrial, 15, 0, true, false, false, reverse ? 6u : 5u,
                    group_.industrialSmartQuietZone.Bool(), 0};
      break;
    case kMatrix:
      p = Parameter{T2::kMatrix, 5, 0, true, false, false, 16u, group_.matrixSmartQuietZone.Bool(), 0};
      break;
    case kChinesePost:
      p = Parameter{T2::kChinesePost, 9, 0, true, false, true, reverse ? 0u : 4u,
                    group_.chinesePostSmartQuietZone.Bool(), directed(Five(word, 4, 1))};
      break;
    case kIata:
      p = Parameter{T2::kIata, 13, 0, true, false, true, reverse ? 0u : 2u, group_.iataSmartQuietZone.Bool(),
                    directed(Five(word, 4, 2))};
      break;
    case kInterleaved:
      p = Parameter{T2::kInterleaved, reverse ? 14 : 13, 0, false, reverse, false, reverse ? 0u : 4u,
                    group_.interleavedSmartQuietZone.Bool(), 0};
      break;
    case kSCode:
      // Entered from the stop only through its single digit; from the start through a pair.
      p = Parameter{T2::kSCode, reverse ? 14 : 13, 0, false, reverse, true, reverse ? 0u : 4u,
                    group_.scodeSmartQuietZone.Bool(),
                    reverse ? directed(Five(word, 4, 2)) | T2::kSingleDigit : Comb(Five(word, 5, 2), Five(word, 4, 2))};
      break;
    case kSCodeOne:
      p = Parameter{T2::kIata, 13, 1, true, false, false, reverse ? 0u : 2u, group_.scodeSmartQuietZone.Bool(), 0};
      type = T2::kSCode;
      break;
  }
  TwoOfFivePartialScanData w = window;  // every reader starts from the same window
  if (!Read(w, start, reverse, negative, p, bars)) return false;
  if (reader == kInterleaved && !reverse && !group_.readSCode.Bool() && (bars.Top().value & T2::kSingleDigit) != 0) {
    return false;
  }
  if (reader == kSCodeOne) bars.first->value |= T2::kSingleDigit;
  type_ = type != 0 ? type : p.type;
  return true;
}

bool TwoOfFiveDecoder::BarsMayStart(unsigned barPattern, const Kinds& kinds) {
  auto bar = [barPattern](int j) { return ((barPattern >> (7 - j)) & 1u) != 0; };
  auto wide = [&bar](int from, int to) {
    int n = 0;
    for (int j = from; j <= to; ++j) n += bar(j) ? 1 : 0;
    return n;
  };
  // Bars 0-2 are elements 0, 2 and 4 of the head; five elements hold two wide ones, so five bars
  // hold exactly two and three bars among five elements at most two.
  const bool b0 = bar(0), b1 = bar(1), b2 = bar(2);
  const bool fiveBars = wide(2, 6) == 2;                      // elements 4-12 by two
  const bool chinese = kinds.chinese && wide(2, 4) <= 2 && wide(5, 7) <= 2;  // elements 4-8 and 10-14
  const bool industrial = kinds.industrial && b0 && b2 != b1 && wide(3, 7) == 2;  // heads 10100, 10001
  const bool matrix = kinds.matrix && b0 != b2 && !b1 && wide(3, 5) <= 2;          // heads 10000, 00001
  const bool pairs = (kinds.iata || kinds.scode || kinds.interleaved) && fiveBars;
  return industrial || matrix || (!b0 && (pairs || chinese));
}

bool TwoOfFiveDecoder::ExecuteBinarization(const ScanLineIterator& line, StackInterface<BarSymbol>& bars,
                                           bool& inverted, bool& reversed) const {
  // The polarity gate first: it shuts most candidates of the other colour with one setting read.
  if (!line.HasNext()) return false;
  const bool negative = line.current->bright;
  if (!PolarityAllows(Detail(), negative)) return false;
  const bool industrial = group_.readIndustrial.Bool(), interleaved = group_.readInterleaved.Bool();
  const bool matrix = group_.readMatrix.Bool(), iata = group_.readIata.Bool();
  const bool scode = group_.readSCode.Bool(), chinese = group_.readChinesePost.Bool();
  if (!industrial && !interleaved && !scode && !iata && !matrix && !chinese) return false;
  inverted = negative;
  const unsigned q = QuietZone();
  TwoOfFivePartialScanData w;
  if (!w.SetLevels(line)) return false;
  // When no deletion can pass, the first window is the only one: most fail its margin, which needs
  // no noise weights.
  const bool marginTested = w.DeletionRefused();
  if (marginTested && !Margin(w, negative, SmallestWidthOf<15>(w) * q * 10 / 7, false, false, 1)) return false;
  w.SetWeights();
  using T2 = TwoOfFivePartialScanData;
  const Kinds kinds{industrial, interleaved, matrix, iata, scode, chinese};
  bool firstWindow = true;
  do {
    const bool tested = firstWindow && marginTested;
    firstWindow = false;
    // Without Chinese Post every reader needs a wide bar: bars that fail the ratio test get no
    // pattern or the all-narrow one, which BarsMayStart turns down (both tests only read the window).
    if (!chinese && w.BarsFailRatio()) continue;
    if (!tested && !Margin(w, negative, SmallestWidthOf<15>(w) * q * 10 / 7, false, false, 1)) continue;
    // Most windows' bars already rule out every reader below; their spaces are not classified.
    TwoValuePattern barsOnly{};
    if (!w.CalcBarPattern(barsOnly) || !BarsMayStart(barsOnly.pattern, kinds)) continue;
    TwoOfFivePartialScanData trial = w;
    BarSymbol start{};
    if (!trial.CalcBarSymbol(barsOnly, start)) continue;
    if (!Margin(trial, negative, ZoneLength(trial, q), false, true, 1) || !ZoneOnLine(trial, false)) continue;
    const unsigned p = start.value;
    const unsigned head = Five(p, 0, 1);  // elements 0-4
    auto valid = [&](int first, int step) { return T2::Check20f5Pattern(Five(p, first, step)); };
    auto spacesNarrow = [&](int first, int n) {
      for (int k = 0; k < n; ++k) {
        if ((p >> (14 - (first + 2 * k))) & 1u) return false;
      }
      return true;
    };
    auto read = [&](Reader r, bool reverse) {
      if (!TryType(trial, start, r, reverse, negative, bars)) return false;
      reversed = reverse;
      return true;
    };
    const bool barsCharacter = spacesNarrow(5, 4) && valid(4, 2);  // IATA start, or S-Code's digit
    const bool pair = valid(4, 2) && valid(5, 2);
    const bool chineseCharacters = valid(4, 1) && valid(10, 1);
    // Forward: the start seen first. A reader that decides gives the position up when it fails.
    if (industrial && head == 0b10100 && spacesNarrow(7, 4) && valid(6, 2)) {
      if (read(kIndustrial, false)) return true;
      continue;
    }
    if (matrix && head == 0b10000 && valid(6, 1)) {
      if (read(kMatrix, false)) return true;
      continue;
    }
    if (p < 4096) {
      if ((iata || scode) && barsCharacter) {
        if (iata && read(kIata, false)) return true;
        if (scode && read(kSCodeOne, false)) return true;
        continue;
      }
      if ((interleaved || scode) && pair && read(interleaved ? kInterleaved : kSCode, false)) return true;
      if (chinese && chineseCharacters && read(kChinesePost, false)) return true;
      // Mirrored: a matrix stop seen first.
      if (matrix && head == 0b00001 && valid(6, 1) && read(kMatrix, true)) return true;
      continue;
    }
    // Mirrored: the stop seen first.
    if (industrial && head == 0b10001 && spacesNarrow(7, 4) && valid(6, 2)) {
      if (read(kIndustrial, true)) return true;
      continue;
    }
    if ((p >> 12) != 1u) continue;
    if ((iata || scode) && barsCharacter) {
      // S-Code's pairs first: IATA's tolerance for uneven spaces would read just their bars.
      if (scode && read(kSCode, true)) return true;
      if (iata && read(kIata, true)) return true;
      if (scode && read(kSCodeOne, true)) return true;
      continue;
    }
    if (interleaved && valid(3, 2) && valid(4, 2) && read(kInterleaved, true)) return true;
    if (chinese && chineseCharacters && read(kChinesePost, true)) return true;
  } while (w.DeleteNoise());
  return false;
}

namespace {

using T2 = TwoOfFivePartialScanData;

// Digits of the read in data order; false on an invalid pattern or a full buffer. A pair read holds
// pairs and S-Code's single digits; `single` tells whether one was met.
bool Digits(const StackInterface<BarSymbol>& bars, bool reversed, bool pairs, unsigned* out, unsigned& n,
            unsigned capacity, bool& single) {
  n = 0;
  single = false;
  for (unsigned k = 0; k < bars.Count(); ++k) {
    const unsigned v = InReadingOrder(bars, reversed, k).value;
    if (pairs && (v & T2::kSingleDigit) == 0) {
      unsigned b = 0, s = 0;
      SplitPair(v, b, s);
      const unsigned db = TwoOfFiveDecoder::Digit(b), ds = TwoOfFiveDecoder::Digit(s);
      if (db > 9 || ds > 9 || n + 2 > capacity) return false;
      out[n++] = db;
      out[n++] = ds;
    } else {
      const unsigned d = TwoOfFiveDecoder::Digit(v & 31u);
      if (d > 9 || n + 1 > capacity) return false;
      single = single || pairs;
      out[n++] = d;
    }
  }
  return true;
}

bool IsPairType(int type) { return type == T2::kInterleaved || type == T2::kSCode; }

// Modulus 10 with weights 3, 1, 3, ... leftwards from the digit before the check digit.
bool Modulus10Weight3(const unsigned* d, unsigned n) {
  if (n == 0) return false;
  unsigned sum = 0;
  for (unsigned i = 0; i + 1 < n; ++i) sum += ((n - 2 - i) % 2 == 0 ? 3 : 1) * d[i];
  return (10 - sum % 10) % 10 == d[n - 1];
}

// Each pair adds 2 b + (b >= 5) + s; the last pair's s, or a trailing single digit, is the check.
bool OpticalIndustry(const unsigned* d, unsigned n) {
  if (n == 0) return false;
  unsigned sum = 0;
  for (unsigned i = 0; i + 1 < n; i += 2) sum += 2 * d[i] + (d[i] >= 5 ? 1 : 0) + (i + 2 < n ? d[i + 1] : 0);
  return (10 - sum % 10) % 10 == d[n - 1];
}

constexpr unsigned kMaxDigits = 2 * 616;

}  // namespace

bool TwoOfFiveDecoder::InterleavedChecked() const {
  return group_.interleavedCheckCheckDigit.Bool() || group_.scodeCheckCheckDigit.Bool();
}

bool TwoOfFiveDecoder::CheckCheckDigit(const StackInterface<BarSymbol>& bars, bool reversed) const {
  if (bars.IsEmpty()) return false;
  unsigned digits[kMaxDigits];
  unsigned n = 0;
  bool single = false;
  if (!Digits(bars, reversed, IsPairType(type_), digits, n, kMaxDigits, single)) return false;
  switch (type_) {
    case T2::kIndustrial:
      return !group_.industrialCheckCheckDigit.Bool() || Modulus10Weight3(digits, n);
    case T2::kMatrix:
      return !group_.matrixCheckCheckDigit.Bool() || Modulus10Weight3(digits, n);
    case T2::kChinesePost:
      return true;
    case T2::kIata: {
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
    case T2::kSCode:
      return !InterleavedChecked() || Modulus10Weight3(digits, n);
    default: {
      if (!InterleavedChecked()) return true;
      // A trailing single digit makes the read S-Code.
      if ((InReadingOrder(bars, reversed, bars.Count() - 1).value & T2::kSingleDigit) != 0) type_ = T2::kSCode;
      const int type = group_.interleavedCheckDigitType.Enum();
      if (type == 0) return Modulus10Weight3(digits, n);
      return type != 1 || OpticalIndustry(digits, n);
    }
  }
}

bool TwoOfFiveDecoder::Start(const StackInterface<BarSymbol>& bars, bool reversed, LabelText& out) const {
  out.data.Clear();
  unsigned digits[kMaxDigits];
  unsigned n = 0;
  bool single = false;
  if (!Digits(bars, reversed, IsPairType(type_), digits, n, kMaxDigits, single)) return false;
  if (IsPairType(type_)) type_ = single ? T2::kSCode : T2::kInterleaved;
  const SettingRef* read = &group_.readInterleaved;
  const SettingRef* length = &group_.interleavedFixedLength;
  const SettingRef* transmit = &group_.interleavedTransmitCheckDigit;
  bool check = group_.interleavedCheckCheckDigit.Bool(), asInterleaved = false;
  unsigned checkBit = 0, dropBit = 1;
  switch (type_) {
    case T2::kIndustrial:
      read = &group_.readIndustrial, length = &group_.industrialFixedLength;
      transmit = &group_.industrialTransmitCheckDigit, check = group_.industrialCheckCheckDigit.Bool();
      checkBit = 8, dropBit = 9;
      break;
    case T2::kMatrix:
      read = &group_.readMatrix, length = &group_.matrixFixedLength;
      transmit = &group_.matrixTransmitCheckDigit, check = group_.matrixCheckCheckDigit.Bool();
      checkBit = 8, dropBit = 9;
      break;
    case T2::kChinesePost:
      read = &group_.readChinesePost, length = &group_.matrixFixedLength, transmit = nullptr;
      break;
    case T2::kIata:
      read = &group_.readIata, length = &group_.iataFixedLength;
      transmit = &group_.iataTransmitCheckDigit, check = group_.iataCheckCheckDigit.Enum() != 0;
      break;
    case T2::kSCode:
      read = &group_.readSCode, length = &group_.scodeFixedLength;
      transmit = &group_.scodeTransmitCheckDigit, check = group_.scodeCheckCheckDigit.Bool();
      asInterleaved = group_.scodeTransmitAsInterleaved.Bool();
      checkBit = 8, dropBit = 9;
      break;
    default:
      break;
  }
  if (!read->Bool() || !LengthAllowed(*length, n)) return false;
  unsigned modifier = 0;
  if (transmit != nullptr) {
    modifier = check ? 1u << checkBit : 0u;
    // The last digit goes whenever it is not to be transmitted, checked or not.
    if (!transmit->Bool()) {
      if (n == 0) return false;
      --n;
      modifier |= 1u << dropBit;
    }
  }
  if (asInterleaved) {
    modifier |= 1u << 10;
    if (!AppendBytes(out.data, "0", 1)) return false;
  }
  for (unsigned i = 0; i < n; ++i) {
    const char c = static_cast<char>('0' + digits[i]);
    if (!AppendBytes(out.data, &c, 1)) return false;
  }
  out.symbology = static_cast<std::uint32_t>(type_);
  out.modifier = modifier;
  return true;
}

}  // namespace DEC2DZarn
