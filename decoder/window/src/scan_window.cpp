#include "window/scan_window.h"

#include <climits>
#include <cstddef>
#include <cstdlib>
#include <cstring>

namespace DEC2DZarn {

namespace {

using LineIterator = CommonPartialScanData::LineIterator;

bool InLine(const LineIterator& it, const ScanElement* p) {
  const ScanElement* lo = it.first < it.last ? it.first : it.last;
  const ScanElement* hi = it.first < it.last ? it.last : it.first;
  return p >= lo && p <= hi;
}

// Pointer step of a walk in the window's direction.
int Walk(const LineIterator& it, bool reverse) { return reverse ? -it.step : it.step; }

PartialScanElement FromScan(const ScanElement& s) {
  return PartialScanElement{s.bright, s.level, s.begin, s.end, s.length, 0};
}

// FromScan written in place: the first 16 bytes (the colour with its padding, level, begin and
// end) as they are, then the length and a zero weight in one 8-byte store.
static_assert(sizeof(ScanElement) == 20 && offsetof(ScanElement, length) == 16, "scan element layout");
static_assert(offsetof(PartialScanElement, length) == 16 && offsetof(PartialScanElement, weight) == 20,
              "window element layout");
// The alignments are stated: without them a strict-alignment target (the device's MIPS) copies
// with pairs of unaligned word loads and stores.
inline void CopyScan(PartialScanElement& to, const ScanElement& s) {
  std::memcpy(__builtin_assume_aligned(static_cast<void*>(&to), alignof(PartialScanElement)),
              __builtin_assume_aligned(&s, alignof(ScanElement)), 16);
#if defined(__BYTE_ORDER__) && __BYTE_ORDER__ == __ORDER_BIG_ENDIAN__
  const std::uint64_t lengthAndWeight = static_cast<std::uint64_t>(static_cast<std::uint32_t>(s.length)) << 32;
#else
  const std::uint64_t lengthAndWeight = static_cast<std::uint32_t>(s.length);
#endif
  std::memcpy(__builtin_assume_aligned(&to.length, alignof(PartialScanElement)), &lengthAndWeight, 8);
}

std::int32_t NoiseWeight(std::int32_t distance, std::int32_t width) { return ((distance >> 2) & 0xFF) * width; }

// The first element from p on, walking by kStep, that begins before start; the caller knows one
// does. Four tests a round, each at a fixed offset, in the walk's order.
template <int kStep>
const ScanElement* FirstBeginningBefore(const ScanElement* p, std::int32_t start) {
  for (;; p += 4 * kStep) {
    if (p[0].begin < start) return p;
    if (p[kStep].begin < start) return p + kStep;
    if (p[2 * kStep].begin < start) return p + 2 * kStep;
    if (p[3 * kStep].begin < start) return p + 3 * kStep;
  }
}

// The quiet-zone walk from the element at the window's edge outwards, one form per zone colour.
// p starts on the line and moves by d only, so the one bound in its direction ends the line.
struct MarginWalk {
  int d;
  const ScanElement* bound;
  std::int32_t threshold, tolerance;
  unsigned length;
  bool after;
  unsigned skip;

  // kForward is the sign of d, fixed per form so that the bound test is one comparison.
  template <bool kForward>
  bool Off(const ScanElement* p) const {
    return kForward ? p > bound : p < bound;
  }

  template <bool kDark>
  static bool ZoneColour(const ScanElement& e) {
    return kDark ? !e.bright : e.bright;
  }

  template <bool kDark, bool kForward>
  bool Run(const ScanElement* p) const {
    if (!ZoneColour<kDark>(*p)) {
      for (;;) {
        p += d;
        if (Off<kForward>(p)) return false;
        if (ZoneColour<kDark>(*p) && (kDark ? p->level < threshold : p->level >= threshold)) break;
      }
    }
    const std::int32_t reference = after ? p->begin : p->end;
    std::int32_t limit = threshold;
    unsigned intrusion = 0;
    for (;;) {
      p += d;
      if (Off<kForward>(p)) return true;
      const bool intrudes = kDark ? (p->bright && p->level > limit) : (!p->bright && p->level <= limit);
      if (!intrudes) continue;
      if (intrusion == skip) {
        // The clean margin ends where this intrusion begins; counting the intrusion itself as quiet
        // would let a margin one module short pass behind any thin speck or dark surround.
        const std::int64_t margin = after ? static_cast<std::int64_t>(p->begin) - reference
                                          : static_cast<std::int64_t>(reference) - p->end;
        return margin >= static_cast<std::int64_t>(length);
      }
      // Walk to the element of the zone's colour that closes the intrusion.
      const ScanElement* close = p;
      for (;;) {
        const ScanElement* prev = close;
        close += d;
        if (Off<kForward>(close)) return true;
        if (ZoneColour<kDark>(*close) &&
            (kDark ? close->level < prev->level - tolerance : close->level >= prev->level + tolerance)) {
          break;
        }
      }
      ++intrusion;
      limit = kDark ? close->level + tolerance : close->level - tolerance;
      p = close;
    }
  }
};

}  // namespace

struct CommonPartialScanData::Snapshot {
  std::int32_t mode;
  std::uint32_t contrast;
  std::int32_t maxWhite, minBlack, highLevel, lowLevel, maxBlack, minWhite;
  std::int32_t weakestBlackWeight, weakestWhiteWeight, weakestBlackIndex, weakestWhiteIndex;
  std::int32_t deletedBlackWeight, deletedWhiteWeight;
  bool preferWhite;
  std::int32_t previousLevel;
  LineIterator iterator;
  PartialScanElement elements[kMaxElements];
};

void CommonPartialScanData::Save(Snapshot& s) const {
  s.mode = mode;
  s.contrast = contrast;
  s.maxWhite = maxWhite;
  s.minBlack = minBlack;
  s.highLevel = highLevel;
  s.lowLevel = lowLevel;
  s.maxBlack = maxBlack;
  s.minWhite = minWhite;
  s.weakestBlackWeight = weakestBlackWeight;
  s.weakestWhiteWeight = weakestWhiteWeight;
  s.weakestBlackIndex = weakestBlackIndex;
  s.weakestWhiteIndex = weakestWhiteIndex;
  s.deletedBlackWeight = deletedBlackWeight;
  s.deletedWhiteWeight = deletedWhiteWeight;
  s.preferWhite = preferWhite;
  s.previousLevel = previousLevel;
  s.iterator = iterator;
  for (int i = 0; i < count; ++i) s.elements[i] = elements[i];
}

void CommonPartialScanData::Restore(const Snapshot& s) {
  mode = s.mode;
  contrast = s.contrast;
  maxWhite = s.maxWhite;
  minBlack = s.minBlack;
  highLevel = s.highLevel;
  lowLevel = s.lowLevel;
  maxBlack = s.maxBlack;
  minWhite = s.minWhite;
  weakestBlackWeight = s.weakestBlackWeight;
  weakestWhiteWeight = s.weakestWhiteWeight;
  weakestBlackIndex = s.weakestBlackIndex;
  weakestWhiteIndex = s.weakestWhiteIndex;
  deletedBlackWeight = s.deletedBlackWeight;
  deletedWhiteWeight = s.deletedWhiteWeight;
  preferWhite = s.preferWhite;
  previousLevel = s.previousLevel;
  iterator = s.iterator;
  for (int i = 0; i < count; ++i) elements[i] = s.elements[i];
}

void CommonPartialScanData::CopyFrom(const CommonPartialScanData& other) {
  // Field by field, without a snapshot between: the elements are copied once.
  mode = other.mode;
  contrast = other.contrast;
  maxWhite = other.maxWhite;
  minBlack = other.minBlack;
  highLevel = other.highLevel;
  lowLevel = other.lowLevel;
  maxBlack = other.maxBlack;
  minWhite = other.minWhite;
  weakestBlackWeight = other.weakestBlackWeight;
  weakestWhiteWeight = other.weakestWhiteWeight;
  weakestBlackIndex = other.weakestBlackIndex;
  weakestWhiteIndex = other.weakestWhiteIndex;
  deletedBlackWeight = other.deletedBlackWeight;
  deletedWhiteWeight = other.deletedWhiteWeight;
  preferWhite = other.preferWhite;
  previousLevel = other.previousLevel;
  iterator = other.iterator;
  // The element count stays the target's; elements past the source's count have no source.
  const int n = count < other.count ? count : other.count;
  for (int i = 0; i < n; ++i) elements[i] = other.elements[i];
}

// The extremes of each colour's levels. A tie leaves a value as it is, so the order of the elements
// does not matter; held in locals, so the loops keep them in registers.
struct CommonPartialScanData::LevelRange {
  std::int32_t lightest = INT_MIN, darkestWhite = INT_MAX, darkest = INT_MAX, lightestBlack = INT_MIN;

  void Add(bool bright, std::int32_t level) {
    if (bright) {
      if (level > lightest) lightest = level;
      if (level < darkestWhite) darkestWhite = level;
    } else {
      if (level < darkest) darkest = level;
      if (level > lightestBlack) lightestBlack = level;
    }
  }
};

bool CommonPartialScanData::Magnitude(int p, bool reverse, bool weights) {
  if (!InLine(iterator, iterator.current)) return false;
  LevelRange r;
  for (const PartialScanElement *e = elements, *end = elements + count; e < end; ++e) r.Add(e->bright, e->level);
  return Settle(r, p, reverse, weights);
}

// The statistics from the extremes of the elements, once the following element (the iterator's,
// on the line) is added.
inline bool CommonPartialScanData::Settle(LevelRange& r, int p, bool reverse, bool weights) {
  previousLevel = p;
  r.Add(iterator.current->bright, iterator.current->level);
  maxWhite = r.lightest;
  minWhite = r.darkestWhite;
  minBlack = r.darkest;
  maxBlack = r.lightestBlack;

  highLevel = maxWhite > p ? maxWhite : p;
  lowLevel = minBlack < p ? minBlack : p;
  contrast = static_cast<std::uint32_t>(highLevel - lowLevel);
  if (highLevel - lowLevel <= 62) return false;
  if (maxBlack < minWhite) {
    maxWhite = highLevel;
    minBlack = lowLevel;
  }
  if (weights) Weights(reverse);
  return true;
}

// The noise weights of the elements and of the one that follows the window (the iterator's), and
// the weakest of each colour; reads only the level statistics Magnitude has just set.
[[gnu::always_inline]] inline void CommonPartialScanData::Weights(bool reverse) {
  const ScanElement& follow = *iterator.current;
  const int followIndex = reverse ? -1 : count;
  weakestBlackWeight = INT_MAX;
  weakestWhiteWeight = INT_MAX;
  weakestBlackIndex = followIndex;
  weakestWhiteIndex = followIndex;
  std::int32_t weakBlackLevel = follow.level, weakWhiteLevel = follow.level;
  auto distance = [&](bool bright, std::int32_t level) { return bright ? level - minBlack : maxWhite - level; };
  auto compete = [&](bool bright, std::int32_t weight, std::int32_t level, int index, bool winsTies) {
    std::int32_t& best = bright ? weakestWhiteWeight : weakestBlackWeight;
    if (weight < best || (winsTies && weight == best)) {
      best = weight;
      (bright ? weakestWhiteIndex : weakestBlackIndex) = index;
      (bright ? weakWhiteLevel : weakBlackLevel) = level;
    }
  };
#pragma GCC unroll 2
  for (int i = 0; i < count; ++i) {
    PartialScanElement& e = elements[i];
    const std::int32_t weight = NoiseWeight(distance(e.bright, e.level), e.Width()) + 1;
    e.weight = weight;
    // Inside the window later elements win ties: one comparison.
    std::int32_t& best = e.bright ? weakestWhiteWeight : weakestBlackWeight;
    if (weight <= best) {
      best = weight;
      (e.bright ? weakestWhiteIndex : weakestBlackIndex) = i;
      (e.bright ? weakWhiteLevel : weakBlackLevel) = e.level;
    }
  }
  compete(follow.bright, NoiseWeight(distance(follow.bright, follow.level), follow.end - follow.begin), follow.level,
          followIndex, !reverse);

  preferWhite = (weakWhiteLevel - lowLevel) < (highLevel - weakBlackLevel);
  if (mode == 2) {
    weakestBlackWeight = highLevel - weakBlackLevel;
    weakestWhiteWeight = weakWhiteLevel - lowLevel;
    // The lightest dark and darkest light elements, later ones winning ties as above.
    int lightestBlack = followIndex, darkestWhite = followIndex;
    std::int32_t lb = INT_MIN, dw = INT_MAX;
    auto pick = [&](bool bright, std::int32_t level, int index, bool winsTies) {
      if (bright) {
        if (level < dw || (winsTies && level == dw)) dw = level, darkestWhite = index;
      } else {
        if (level > lb || (winsTies && level == lb)) lb = level, lightestBlack = index;
      }
    };
    for (int i = 0; i < count; ++i) pick(elements[i].bright, elements[i].level, i, true);
    pick(follow.bright, follow.level, followIndex, !reverse);
    weakestBlackIndex = lightestBlack;
    weakestWhiteIndex = darkestWhite;
  }
}

bool CommonPartialScanData::FillFrom(bool reverse, int p, bool weights) {
  const int d = Walk(iterator, reverse);
  // When the whole window lies on the line (its first and last element do), the copy needs no test
  // per element; otherwise the checked walk below stops where the line ends.
  if (count > 0 && InLine(iterator, iterator.current) && InLine(iterator, iterator.current + (count - 1) * d)) {
    // The extremes are taken while copying: one pass over the elements.
    const ScanElement* from = iterator.current;
    LevelRange r;
    if (reverse) {
      for (PartialScanElement* to = elements + count; to != elements; from += d) {
        *--to = FromScan(*from);
        r.Add(from->bright, from->level);
      }
    } else {
      for (PartialScanElement *to = elements, *const end = elements + count; to != end; ++to, from += d) {
        CopyScan(*to, *from);
        r.Add(from->bright, from->level);
      }
    }
    iterator.current = from;
    deletedBlackWeight = 0;
    deletedWhiteWeight = 0;
    if (!InLine(iterator, iterator.current)) return false;
    return Settle(r, p, reverse, weights);
  }
  for (int k = 0; k < count; ++k) {
    if (!InLine(iterator, iterator.current)) return false;
    elements[reverse ? count - 1 - k : k] = FromScan(*iterator.current);
    iterator.current += d;
  }
  deletedBlackWeight = 0;
  deletedWhiteWeight = 0;
  return Magnitude(p, reverse, weights);
}

bool CommonPartialScanData::Fill(const LineIterator& line, bool reverse, bool weights) {
  iterator = line;
  const int d = Walk(line, reverse);
  const ScanElement* before = line.current - d;
  const ScanElement* lo = line.first < line.last ? line.first : line.last;
  const ScanElement* hi = line.first < line.last ? line.last : line.first;
  if (before < lo || before > hi) return false;
  const int n = count;
  const ScanElement* follow = line.current + n * d;
  // The element before the window and the one after it on the line: the window between them lies
  // on the line too, and FillFrom's tests all hold. Copied here, with the extremes, in one pass.
  if (n <= 0 || follow < lo || follow > hi) return FillFrom(reverse, before->level, weights);
  const ScanElement* from = line.current;
  LevelRange r;
  if (reverse) {
    for (PartialScanElement* to = elements + n; to != elements; from += d) {
      *--to = FromScan(*from);
      r.Add(from->bright, from->level);
    }
  } else {
#pragma GCC unroll 2
    for (PartialScanElement *to = elements, *const end = elements + n; to != end; ++to, from += d) {
      CopyScan(*to, *from);
      r.Add(from->bright, from->level);
    }
  }
  iterator.current = follow;
  deletedBlackWeight = 0;
  deletedWhiteWeight = 0;
  return Settle(r, before->level, reverse, weights);
}

bool CommonPartialScanData::Set(const LineIterator& line) { return Fill(line, false); }
bool CommonPartialScanData::SetLevels(const LineIterator& line) { return Fill(line, false, false); }
void CommonPartialScanData::SetWeights() { Weights(false); }
bool CommonPartialScanData::ReverceSet(const LineIterator& line) { return Fill(line, true); }

bool CommonPartialScanData::ContrastWithin(std::uint32_t expected) const {
  return static_cast<std::uint64_t>(contrast) <= 3ull * expected &&
         3ull * contrast >= static_cast<std::uint64_t>(expected);
}

bool CommonPartialScanData::Set(const LineIterator& line, bool isWhite, int position, unsigned expectedContrast,
                                unsigned minWidth, unsigned maxWidth, unsigned searchRange) {
  LineIterator it = line;
  while (InLine(it, it.current) && it.current->begin < position) it.current += it.step;
  while (InLine(it, it.current) && it.current->bright != isWhite) it.current += it.step;
  if (!InLine(it, it.current)) return false;
  while (static_cast<unsigned>(it.current->begin - position) <= searchRange) {
    if (!Fill(it, false)) return false;
    const PartialScanElement& e = elements[0];
    const bool clear = e.bright ? e.level > (maxWhite + 2 * minBlack) / 3 : e.level < (2 * maxWhite + minBlack) / 3;
    if (clear && ContrastWithin(expectedContrast)) {
      AdjustmentWidth(minWidth, maxWidth);
      return ContrastWithin(expectedContrast);
    }
    it.current += 2 * it.step;
    if (!InLine(it, it.current)) return false;
  }
  return false;
}

bool CommonPartialScanData::ForceSet(const LineIterator& line, bool isWhite, int position, unsigned expectedContrast,
                                     int targetEnd) {
  LineIterator it = line;
  while (InLine(it, it.current) && it.current->begin < position) it.current += it.step;
  while (InLine(it, it.current) && it.current->bright != isWhite) it.current += it.step;
  while (InLine(it, it.current)) {
    if (!Fill(it, false)) return false;
    const PartialScanElement& e = elements[0];
    const bool clear = e.bright ? e.level > (maxWhite + 2 * minBlack) / 3 : e.level < (2 * maxWhite + minBlack) / 3;
    if (clear && ContrastWithin(expectedContrast)) {
      ForceAdjustmentWidth(targetEnd);
      return ContrastWithin(expectedContrast);
    }
    it.current += 2 * it.step;
  }
  return false;
}

bool CommonPartialScanData::ReverceSet(const LineIterator& line, bool isWhite, int position,
                                       unsigned expectedContrast, unsigned minWidth, unsigned maxWidth) {
  LineIterator it = line;
  while (InLine(it, it.current) && it.current->end < position) it.current += it.step;
  it.current -= it.step;  // the last element that ends before the position
  while (InLine(it, it.current) && it.current->bright != isWhite) it.current -= it.step;
  while (InLine(it, it.current)) {
    if (!Fill(it, true)) return false;
    const PartialScanElement& e = elements[count - 1];  // the first one read
    const bool clear = e.bright ? e.level > (maxWhite + 2 * minBlack) / 3 : e.level < (2 * maxWhite + minBlack) / 3;
    if (clear && ContrastWithin(expectedContrast)) {
      ReverceAdjustmentWidth(minWidth, maxWidth);
      return ContrastWithin(expectedContrast);
    }
    it.current -= 2 * it.step;
  }
  return false;
}

bool CommonPartialScanData::BackBefore(const PartialScanElement& first) {
  const std::int32_t start = first.begin;
  while (InLine(iterator, iterator.current) && iterator.current->begin >= start) iterator.current -= iterator.step;
  return InLine(iterator, iterator.current);
}

bool CommonPartialScanData::SetNextRunLengthData(unsigned minWidth, unsigned maxWidth) {
  const std::uint32_t c0 = contrast;
  if (!FillFrom(false, elements[count - 1].level)) return false;
  if (mode == 0) {
    AdjustmentWidth(minWidth, maxWidth);
  } else {
    ForceAdjustmentWidth(elements[0].begin + static_cast<int>((minWidth + maxWidth) >> 1));
  }
  return ContrastWithin(c0);
}

bool CommonPartialScanData::ReverceSetNextRunLengthData(unsigned minWidth, unsigned maxWidth) {
  const std::uint32_t c0 = contrast;
  const std::int32_t start = elements[0].begin;
  const int p = elements[0].level;
  while (InLine(iterator, iterator.current) && iterator.current->begin >= start) iterator.current -= iterator.step;
  if (!FillFrom(true, p)) return false;
  if (mode == 0) {
    ReverceAdjustmentWidth(minWidth, maxWidth);
  } else {
    ReverceForceAdjustmentWidth(elements[count - 1].end - static_cast<int>((minWidth + maxWidth) >> 1));
  }
  return ContrastWithin(c0);
}

bool CommonPartialScanData::SetNextRunLengthData(const CommonPartialScanData& other, unsigned minWidth,
                                                 unsigned maxWidth) {
  iterator = other.iterator;
  if (!FillFrom(false, other.elements[other.count - 1].level)) return false;
  AdjustmentWidth(minWidth, maxWidth);
  return ContrastWithin(other.contrast);
}

bool CommonPartialScanData::ReverceSetNextRunLengthData(const CommonPartialScanData& other, unsigned minWidth,
                                                        unsigned maxWidth) {
  iterator = other.iterator;
  if (!BackBefore(other.elements[0]) || !FillFrom(true, other.elements[0].level)) return false;
  ReverceAdjustmentWidth(minWidth, maxWidth);
  return ContrastWithin(other.contrast);
}

bool CommonPartialScanData::SetOverlappedRunLengthDataPart(unsigned kept, unsigned minWidth, unsigned maxWidth,
                                                           unsigned expectedContrast, int p) {
  const int k = static_cast<int>(kept);
  if (k > count) return false;
  for (int i = 0; i < k; ++i) elements[i] = elements[count - k + i];
  for (int i = k; i < count; ++i) {
    if (!InLine(iterator, iterator.current)) return false;
    elements[i] = FromScan(*iterator.current);
    iterator.current += iterator.step;
  }
  deletedBlackWeight = 0;
  deletedWhiteWeight = 0;
  if (!Magnitude(p, false)) return false;
  AdjustmentWidth(minWidth, maxWidth);
  return ContrastWithin(expectedContrast);
}

bool CommonPartialScanData::ReverceSetOverlappedRunLengthDataPart(unsigned kept, unsigned minWidth,
                                                                   unsigned maxWidth, unsigned expectedContrast,
                                                                   int p) {
  const int k = static_cast<int>(kept);
  if (k > count) return false;
  for (int i = k - 1; i >= 0; --i) elements[count - k + i] = elements[i];
  for (int i = count - k - 1; i >= 0; --i) {
    if (!InLine(iterator, iterator.current)) return false;
    elements[i] = FromScan(*iterator.current);
    iterator.current -= iterator.step;
  }
  deletedBlackWeight = 0;
  deletedWhiteWeight = 0;
  if (!Magnitude(p, true)) return false;
  ReverceAdjustmentWidth(minWidth, maxWidth);
  return ContrastWithin(expectedContrast);
}

bool CommonPartialScanData::SetOverlappedRunLengthData(unsigned kept, unsigned minWidth, unsigned maxWidth) {
  if (static_cast<int>(kept) > count || kept == 0) return false;
  return SetOverlappedRunLengthDataPart(kept, minWidth, maxWidth, contrast, elements[count - kept].level);
}

bool CommonPartialScanData::Set(const CommonPartialScanData& other, unsigned kept, unsigned minWidth,
                                unsigned maxWidth) {
  const int k = static_cast<int>(kept);
  if (k > count || k > other.count) return false;
  iterator = other.iterator;
  for (int i = 0; i < k; ++i) elements[count - k + i] = other.elements[other.count - k + i];
  const int p = k == other.count ? other.previousLevel : other.elements[other.count - k - 1].level;
  return SetOverlappedRunLengthDataPart(kept, minWidth, maxWidth, other.contrast, p);
}

bool CommonPartialScanData::ReverceSet(const CommonPartialScanData& other, unsigned kept, unsigned minWidth,
                                       unsigned maxWidth) {
  const int k = static_cast<int>(kept);
  if (k > count || k > other.count) return false;
  iterator = other.iterator;
  if (!BackBefore(other.elements[0])) return false;
  for (int i = 0; i < k; ++i) elements[i] = other.elements[i];
  const int p = k == other.count ? other.previousLevel : other.elements[k].level;
  return ReverceSetOverlappedRunLengthDataPart(kept, minWidth, maxWidth, other.contrast, p);
}

// The next character after the inter-character gap at the iterator; judged on the levels of
// `judge`, its first element to look like `wantLight`.
bool CommonPartialScanData::NextCharDirected(const CommonPartialScanData& judge, bool wantLight, unsigned minWidth,
                                             unsigned maxWidth, bool reverse) {
  const std::uint32_t c0 = judge.contrast;
  const std::int32_t lightLimit = (judge.minBlack + judge.minWhite) / 2;
  const std::int32_t darkLimit = (judge.maxBlack + judge.maxWhite) / 2;
  const int d = Walk(iterator, reverse);
  iterator.current += d;  // the gap
  if (!InLine(iterator, iterator.current)) return false;
  if (wantLight) {
    while (iterator.current->level <= lightLimit) {
      iterator.current += 2 * d;
      if (!InLine(iterator, iterator.current)) return false;
    }
  } else {
    while (iterator.current->level >= darkLimit) {
      iterator.current += 2 * d;
      if (!InLine(iterator, iterator.current)) return false;
    }
  }
  if (!Fill(iterator, reverse)) return false;
  if (reverse) {
    ReverceAdjustmentWidth(minWidth, maxWidth);
  } else {
    AdjustmentWidth(minWidth, maxWidth);
  }
  return ContrastWithin(c0);
}

bool CommonPartialScanData::SetNextCharRunLengthData(unsigned minWidth, unsigned maxWidth) {
  return NextCharDirected(*this, elements[0].bright, minWidth, maxWidth, false);
}

bool CommonPartialScanData::ReverceSetNextCharRunLengthData(unsigned minWidth, unsigned maxWidth) {
  return ReverceSetNextCharRunLengthData(*this, minWidth, maxWidth);
}

bool CommonPartialScanData::ReverceSetNextCharRunLengthData(const CommonPartialScanData& other, unsigned minWidth,
                                                            unsigned maxWidth) {
  // Back to the gap before the window; NextCharDirected steps over it.
  iterator = other.iterator;
  if (!BackBefore(other.elements[0])) return false;
  return NextCharDirected(other, other.elements[0].bright, minWidth, maxWidth, true);
}

bool CommonPartialScanData::SetNextCharRunLengthData(const CommonPartialScanData& other, unsigned minWidth,
                                                     unsigned maxWidth) {
  iterator = other.iterator;
  return NextCharDirected(other, other.elements[other.count - 1].bright, minWidth, maxWidth, false);
}

bool CommonPartialScanData::SetNextCharRunLengthDataFromPrev(bool skipOne, bool otherColour, unsigned position,
                                                             unsigned minWidth, unsigned maxWidth) {
  const std::uint32_t c0 = contrast;
  while (InLine(iterator, iterator.current) && iterator.current->begin > static_cast<std::int32_t>(position)) {
    iterator.current -= iterator.step;
  }
  if (!InLine(iterator, iterator.current)) return false;
  if (skipOne) {
    iterator.current += iterator.step;
    if (!InLine(iterator, iterator.current)) return false;
  }
  const bool wantLight = elements[0].bright != otherColour;
  auto looksRight = [&](const ScanElement& e) {
    return wantLight ? e.level > (minBlack + minWhite) / 2 : e.level < (maxBlack + maxWhite) / 2;
  };
  while (!looksRight(*iterator.current)) {
    iterator.current += 2 * iterator.step;
    if (!InLine(iterator, iterator.current)) return false;
  }
  if (!Fill(iterator, false)) return false;
  AdjustmentWidth(minWidth, maxWidth);
  return ContrastWithin(c0);
}

// Removes element `index` and the one after it (in the walking direction) by merging both into
// the element before it. Most calls are refused: only the fields the test reads are taken before
// it, and the slots move in ShiftAfterDeletion once the deletion stands.
template <bool kReverse>
inline bool CommonPartialScanData::DeleteAs(int index, bool force) {
  const int n = count;
  auto real = [&](int v) { return kReverse ? n - 1 - v : v; };  // walking-order index to slot
  const int v = kReverse ? n - 1 - index : index;
  if (v <= 0 || v > n) return false;
  const int d = Walk(iterator, kReverse);
  bool removedBright;
  std::int32_t removedLevel, removedWidth, absorbedBegin, absorbedEnd, absorbedLength, absorbedLevel;
  auto absorb = [&](std::int32_t begin, std::int32_t end, std::int32_t length, std::int32_t level) {
    absorbedBegin = begin, absorbedEnd = end, absorbedLength = length, absorbedLevel = level;
  };
  if (v < n - 1) {
    const PartialScanElement& r = elements[real(v)];
    const PartialScanElement& a = elements[real(v + 1)];
    removedBright = r.bright, removedLevel = r.level, removedWidth = r.end - r.begin;
    absorb(a.begin, a.end, a.length, a.level);
  } else {
    // The line's next elements in the walking direction, each taken only while on the line.
    const ScanElement* p = iterator.current;
    if (!InLine(iterator, p)) return false;
    if (v == n - 1) {
      const PartialScanElement& r = elements[real(v)];
      removedBright = r.bright, removedLevel = r.level, removedWidth = r.end - r.begin;
    } else {
      removedBright = p->bright, removedLevel = p->level, removedWidth = p->end - p->begin;
      p += d;
      iterator.current = p;
      if (!InLine(iterator, p)) return false;
    }
    absorb(p->begin, p->end, p->length, p->level);
    iterator.current = p + d;
  }
  PartialScanElement& survivor = elements[real(v - 1)];
  if constexpr (kReverse) {
    survivor.begin = absorbedBegin;
  } else {
    survivor.end = absorbedEnd;
  }
  survivor.length += absorbedLength;
  if (survivor.bright) {
    if (absorbedLevel > survivor.level) survivor.level = absorbedLevel;
  } else if (absorbedLevel < survivor.level) {
    survivor.level = absorbedLevel;
  }

  if (!force) {
    const std::int64_t level = removedLevel;
    std::int64_t dist;
    if (kReverse && mode != 0) {
      dist = removedBright ? level - survivor.level : survivor.level - level;
    } else {
      dist = removedBright ? level - minBlack : maxWhite - level;
    }
    const std::int64_t c = contrast;
    bool refuse;
    if (mode == 0) {
      const std::int64_t mid = (static_cast<std::int64_t>(maxBlack) + minWhite) / 2;
      refuse = c < 5 * dist && (removedBright ? level > mid : level < mid);
    } else if (mode == 1) {
      refuse = c < 3 * dist;
    } else {
      refuse = c < 2 * dist;
    }
    if (refuse) return false;
  }
  return ShiftAfterDeletion<kReverse>(v, removedBright, removedLevel, removedWidth);
}

// The rest of a deletion that stands: close the gap in walking order, refill the far end from the
// line and weigh the window again.
template <bool kReverse>
[[gnu::noinline]] bool CommonPartialScanData::ShiftAfterDeletion(int v, bool removedBright, std::int32_t removedLevel,
                                                                 std::int32_t removedWidth) {
  const int n = count;
  auto real = [&](int w) { return kReverse ? n - 1 - w : w; };
  const int d = Walk(iterator, kReverse);
  auto take = [&](PartialScanElement& out) {
    if (!InLine(iterator, iterator.current)) return false;
    out = FromScan(*iterator.current);
    iterator.current += d;
    return true;
  };
  const int freed = v < n - 1 ? 2 : (v == n - 1 ? 1 : 0);
  // Slots in walking order: upwards from v forward, downwards from n - 1 - v in reverse.
  bool ok;
  if constexpr (kReverse) {
    for (int s = n - 1 - v; s - freed >= 0; --s) elements[s] = elements[s - freed];
    for (int w = n - freed; w < n; ++w) {
      if (!take(elements[real(w)])) return false;
    }
    const int p = !elements[real(0)].bright ? highLevel : lowLevel;
    ok = Magnitude(p, true);
  } else {
    // Forward, the level extremes are taken on the same pass that closes the gap and refills.
    LevelRange r;
#pragma GCC unroll 2
    for (int s = 0; s < v; ++s) r.Add(elements[s].bright, elements[s].level);
    for (PartialScanElement *to = elements + v, *const end = elements + (n - freed); to < end; ++to) {
      *to = to[freed];
      r.Add(to->bright, to->level);
    }
    for (int w = n - freed; w < n; ++w) {
      if (!take(elements[w])) return false;
      r.Add(elements[w].bright, elements[w].level);
    }
    const int p = !elements[0].bright ? highLevel : lowLevel;
    ok = InLine(iterator, iterator.current) && Settle(r, p, false, true);
  }
  if (removedBright) {
    const std::int32_t dist = removedLevel - minBlack;
    deletedWhiteWeight = mode == 2 ? dist : NoiseWeight(dist, removedWidth);
  } else {
    const std::int32_t dist = maxWhite - removedLevel;
    deletedBlackWeight = mode == 2 ? dist : NoiseWeight(dist, removedWidth);
  }
  return ok;
}

bool CommonPartialScanData::DeletionRefused() const {
  if (count < 1) return false;
  // DeleteAs (forward, unforced) refuses to remove a light element whose distance from the dark
  // extreme exceeds the contrast's share (and, in mode 0, that lies above the middle), and the
  // mirror for a dark one: each a bound on the level alone. The darkest light and the lightest dark
  // element of the window and its follower stand for all (the first element is one more than needed).
  const std::int64_t c = contrast, low = minBlack, high = maxWhite;
  const std::int64_t share = c / (mode == 0 ? 5 : (mode == 1 ? 3 : 2));
  bool light = minWhite > low + share, dark = maxBlack < high - share;
  if (mode == 0) {
    const std::int64_t mid = (static_cast<std::int64_t>(maxBlack) + minWhite) / 2;
    light = light && minWhite > mid;
    dark = dark && maxBlack < mid;
  }
  return light && dark;
}

bool CommonPartialScanData::DeleteDirected(int index, bool force, bool reverse) {
  // One body per direction: the walk's direction is fixed in each, so its tests fold away.
  return reverse ? DeleteAs<true>(index, force) : DeleteAs<false>(index, force);
}

bool CommonPartialScanData::Delete(int index, bool force) { return DeleteDirected(index, force, false); }
bool CommonPartialScanData::ReverceDelete(int index, bool force) { return DeleteDirected(index, force, true); }

bool CommonPartialScanData::DeleteNoiseDirected(bool reverse, bool once) {
  for (;;) {
    const bool white = preferWhite;
    int index;
    if (white) {
      deletedWhiteWeight = weakestWhiteWeight;
      index = weakestWhiteIndex;
    } else {
      deletedBlackWeight = weakestBlackWeight;
      index = weakestBlackIndex;
    }
    if (!DeleteDirected(index, false, reverse)) return false;
    if (once) return true;
    const bool again = white ? static_cast<std::int64_t>(weakestWhiteWeight) <= 2ll * deletedWhiteWeight
                             : static_cast<std::int64_t>(weakestBlackWeight) <= 2ll * deletedBlackWeight;
    if (!again) return true;
  }
}

bool CommonPartialScanData::DeleteNoise() { return DeleteNoiseDirected(false, false); }
bool CommonPartialScanData::ReverceDeleteNoise() { return DeleteNoiseDirected(true, false); }
bool CommonPartialScanData::ForceDeleteNoise() { return DeleteNoiseDirected(false, true); }
bool CommonPartialScanData::ReverceForceDeleteNoise() { return DeleteNoiseDirected(true, true); }

std::int32_t CommonPartialScanData::Separation() const {
  const std::int32_t weakest = weakestBlackWeight < weakestWhiteWeight ? weakestBlackWeight : weakestWhiteWeight;
  const std::int32_t deleted = deletedBlackWeight > deletedWhiteWeight ? deletedBlackWeight : deletedWhiteWeight;
  return weakest - deleted;
}

bool CommonPartialScanData::AdjustWidthDirected(unsigned minWidth, unsigned maxWidth, bool reverse) {
  Snapshot last;
  Save(last);
  while (static_cast<unsigned>(Width()) < minWidth) {
    if (!DeleteNoiseDirected(reverse, false)) {
      Restore(last);
      return true;
    }
    Save(last);
  }
  if (static_cast<unsigned>(Width()) > maxWidth) return true;
  Snapshot best;
  std::int32_t bestSeparation = Separation();
  Save(best);
  while (DeleteNoiseDirected(reverse, false) && static_cast<unsigned>(Width()) < maxWidth) {
    const std::int32_t s = Separation();
    if (s > bestSeparation) {
      bestSeparation = s;
      Save(best);
    }
  }
  Restore(best);
  return true;
}

bool CommonPartialScanData::AdjustmentWidth(unsigned minWidth, unsigned maxWidth) {
  return AdjustWidthDirected(minWidth, maxWidth, false);
}
bool CommonPartialScanData::ReverceAdjustmentWidth(unsigned minWidth, unsigned maxWidth) {
  return AdjustWidthDirected(minWidth, maxWidth, true);
}

bool CommonPartialScanData::ForceAdjustWidthDirected(int target, bool reverse) {
  Snapshot best;
  Save(best);
  auto edge = [&]() { return reverse ? elements[0].begin : elements[count - 1].end; };
  std::int64_t dist = std::llabs(static_cast<std::int64_t>(edge()) - target);
  while (DeleteNoiseDirected(reverse, true)) {
    const std::int64_t d = std::llabs(static_cast<std::int64_t>(edge()) - target);
    if (d < dist) {
      dist = d;
      Save(best);
    }
    if (reverse ? edge() < target : edge() > target) break;
  }
  Restore(best);
  return true;
}

bool CommonPartialScanData::ForceAdjustmentWidth(int targetEnd) { return ForceAdjustWidthDirected(targetEnd, false); }
bool CommonPartialScanData::ReverceForceAdjustmentWidth(int targetBegin) {
  return ForceAdjustWidthDirected(targetBegin, true);
}

// darkZone false: a light quiet zone before or after a dark-on-light symbol; true: the mirror.
bool CommonPartialScanData::Margin(unsigned length, bool after, bool innerLevels, unsigned skip, bool darkZone) const {
  LineIterator it = iterator;
  if (!InLine(it, it.current)) return false;
  const ScanElement* lo = it.first < it.last ? it.first : it.last;
  const ScanElement* hi = it.first < it.last ? it.last : it.first;
  const int d = after ? it.step : -it.step;
  if (!after) {
    // Back to the element before the window; moving by d from the line, only the bound ahead can
    // be crossed.
    const std::int32_t start = elements[0].begin;
    const ScanElement* p = it.current;
    const ScanElement* end = d > 0 ? hi : lo;
    if (end->begin < start) {
      // The line's last element in this direction would stop the walk: no bound test per step.
      if (d == -1) {
        p = FirstBeginningBefore<-1>(p, start);
      } else {
        while (p->begin >= start) p += d;
      }
    } else if (d > 0) {
      for (; p->begin >= start; p += d) {
        if (p + d > hi) return false;
      }
    } else {
      for (; p->begin >= start; p += d) {
        if (p + d < lo) return false;
      }
    }
    it.current = p;
  }
  const std::int32_t threshold =
      darkZone ? (minBlack + (innerLevels ? minWhite : maxWhite)) / 2 : (maxWhite + (innerLevels ? maxBlack : minBlack)) / 2;
  const MarginWalk walk{d, d > 0 ? hi : lo, threshold,
                        innerLevels ? (minWhite - maxBlack) / 2 : (maxWhite - minBlack) / 4, length, after, skip};
  if (d > 0) return darkZone ? walk.Run<true, true>(it.current) : walk.Run<false, true>(it.current);
  return darkZone ? walk.Run<true, false>(it.current) : walk.Run<false, false>(it.current);
}

bool CommonPartialScanData::CheckMargin(unsigned length, bool after, bool innerLevels, unsigned skip) const {
  return Margin(length, after, innerLevels, skip, false);
}
bool CommonPartialScanData::CheckBlackMargin(unsigned length, bool after, bool innerLevels, unsigned skip) const {
  return Margin(length, after, innerLevels, skip, true);
}

void CommonPartialScanData::Correct() { CorrectInto(elements); }

void CommonPartialScanData::CorrectInto(PartialScanElement* out) const {
  const std::int32_t c = ((maxWhite - minBlack) >> 2) & 0xFF;
  const int n = count;
  if (n <= 0) return;
  const PartialScanElement* from = elements;
  if (c == 0) {
    if (out != from) {
      for (int i = 0; i < n; ++i) out[i] = from[i];
    }
    return;
  }
  // One pass: each element is narrowed to its weight just before the edge it shares with the one
  // before it is placed, and takes its final weight and level once both its edges are. Each source
  // element is read before its slot is written, so out may be the elements themselves.
  auto narrow = [c](const PartialScanElement& s, PartialScanElement& e) {
    const std::int32_t w = s.weight / c;
    const std::int32_t centre = (s.begin + s.end) / 2;
    e = s;
    e.begin = centre - w / 2;
    e.end = centre + w / 2;
  };
  auto strength = [&](const PartialScanElement& e) -> std::int64_t {
    return e.bright ? (maxWhite - e.level) + 1 : (e.level - minBlack) + 1;
  };
  auto settle = [&](PartialScanElement& e) {
    e.weight = e.Width() * c;
    e.level = e.bright ? maxWhite : minBlack;
  };
  PartialScanElement* a = out;
  narrow(from[0], *a);
  for (PartialScanElement* const last = out + (n - 1); a != last; ++a) {
    PartialScanElement& b = a[1];
    narrow(from[a - out + 1], b);
    const std::int64_t ea = strength(*a), eb = strength(b);
    const std::int64_t sum = ea + eb;
    const std::int32_t edge = sum != 0 ? static_cast<std::int32_t>((ea * a->end + eb * b.begin) / sum) : a->end;
    a->end = edge;
    b.begin = edge;
    settle(*a);
  }
  settle(*a);
}

unsigned CommonPartialScanData::GetMinWidth() const {
  unsigned smallest = 0xFFFFFFFFu;
#pragma GCC unroll 4
  for (int i = 0; i < count; ++i) {
    const unsigned w = static_cast<unsigned>(elements[i].Width());
    if (w < smallest) smallest = w;
  }
  return smallest;
}

}  // namespace DEC2DZarn
