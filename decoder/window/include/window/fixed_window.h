// The noise deletion of a forward start window whose element count and mode (0 or 1) are fixed at
// compile time: the deletion, the refill and the weighing run with every loop of known length and
// the statistics in locals. The decoders' start chains call it once a window, step after step.
#pragma once

#include <climits>
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "window/scan_window.h"

namespace DEC2DZarn {

namespace fixed_window {

inline bool InLine(const ScanElement* lo, const ScanElement* hi, const ScanElement* p) { return p >= lo && p <= hi; }

inline std::int32_t NoiseWeight(std::int32_t distance, std::int32_t width) { return ((distance >> 2) & 0xFF) * width; }

inline PartialScanElement FromScan(const ScanElement& s) {
  return PartialScanElement{s.bright, s.level, s.begin, s.end, s.length, 0};
}

// FromScan written in place: the first 16 bytes (the colour with its padding, level, begin and
// end) as they are, then the length and a zero weight in one 8-byte store.
static_assert(sizeof(ScanElement) == 20 && offsetof(ScanElement, length) == 16, "scan element layout");
static_assert(offsetof(PartialScanElement, length) == 16 && offsetof(PartialScanElement, weight) == 20,
              "window element layout");
[[gnu::always_inline]] inline void CopyScan(PartialScanElement& to, const ScanElement& s) {
  std::memcpy(static_cast<void*>(&to), &s, 16);
#if defined(__BYTE_ORDER__) && __BYTE_ORDER__ == __ORDER_BIG_ENDIAN__
  const std::uint64_t lengthAndWeight = static_cast<std::uint64_t>(static_cast<std::uint32_t>(s.length)) << 32;
#else
  const std::uint64_t lengthAndWeight = static_cast<std::uint32_t>(s.length);
#endif
  std::memcpy(&to.length, &lengthAndWeight, 8);
}

// The extremes of each colour's levels over the elements and the follower, and the window's
// statistics from them and the level before the window, as the window's own weighing sets them.
struct Extremes {
  std::int32_t lightest = INT_MIN, darkestWhite = INT_MAX, darkest = INT_MAX, lightestBlack = INT_MIN;

  [[gnu::always_inline]] void Add(bool bright, std::int32_t level) {
    if (bright) {
      lightest = level > lightest ? level : lightest;
      darkestWhite = level < darkestWhite ? level : darkestWhite;
    } else {
      darkest = level < darkest ? level : darkest;
      lightestBlack = level > lightestBlack ? level : lightestBlack;
    }
  }

  // False when the contrast is too low to read (the window is not read again then).
  [[gnu::always_inline]] bool Settle(CommonPartialScanData& w, std::int32_t previous) const {
    w.previousLevel = previous;
    const std::int32_t highLevel = lightest > previous ? lightest : previous;
    const std::int32_t lowLevel = darkest < previous ? darkest : previous;
    w.minWhite = darkestWhite;
    w.maxBlack = lightestBlack;
    w.highLevel = highLevel;
    w.lowLevel = lowLevel;
    w.contrast = static_cast<std::uint32_t>(highLevel - lowLevel);
    if (highLevel - lowLevel <= 62) {
      w.maxWhite = lightest, w.minBlack = darkest;
      return false;
    }
    // Colours apart: the outer extremes reach the level before the window.
    const bool apart = lightestBlack < darkestWhite;
    w.maxWhite = apart ? highLevel : lightest;
    w.minBlack = apart ? lowLevel : darkest;
    return true;
  }
};

// The weakest element of each colour over the elements (weighed on the way when kWeigh, else as
// weighed) and the follower (weighed here, without the elements' one-unit floor); inside the window
// later elements win ties, and so does the follower. Sets the weakest fields and the preferred colour.
template <int N, bool kWeigh>
[[gnu::always_inline]] inline void PickWeakest(CommonPartialScanData& w, const ScanElement& follow) {
  PartialScanElement* const el = w.elements;
  const std::int32_t minBlack = w.minBlack, maxWhite = w.maxWhite;
  std::int32_t bestBlack = INT_MAX, bestWhite = INT_MAX;
  int blackIndex = N, whiteIndex = N;
  std::int32_t weakBlackLevel = follow.level, weakWhiteLevel = follow.level;
  for (int s = 0; s < N; ++s) {
    PartialScanElement& e = el[s];
    std::int32_t weight;
    if (kWeigh) {
      const std::int32_t distance = e.bright ? e.level - minBlack : maxWhite - e.level;
      weight = NoiseWeight(distance, e.end - e.begin) + 1;
      e.weight = weight;
    } else {
      weight = e.weight;
    }
    if (e.bright) {
      if (weight <= bestWhite) bestWhite = weight, whiteIndex = s, weakWhiteLevel = e.level;
    } else if (weight <= bestBlack) {
      bestBlack = weight, blackIndex = s, weakBlackLevel = e.level;
    }
  }
  const std::int32_t distance = follow.bright ? follow.level - minBlack : maxWhite - follow.level;
  const std::int32_t weight = NoiseWeight(distance, follow.end - follow.begin);
  if (follow.bright) {
    if (weight <= bestWhite) bestWhite = weight, whiteIndex = N, weakWhiteLevel = follow.level;
  } else if (weight <= bestBlack) {
    bestBlack = weight, blackIndex = N, weakBlackLevel = follow.level;
  }
  w.weakestBlackWeight = bestBlack;
  w.weakestWhiteWeight = bestWhite;
  w.weakestBlackIndex = blackIndex;
  w.weakestWhiteIndex = whiteIndex;
  w.preferWhite = (weakWhiteLevel - w.lowLevel) < (w.highLevel - weakBlackLevel);
}

// The element a deletion removes: the preferred colour's weakest, its weight kept as the deleted one.
[[gnu::always_inline]] inline int PickDeletion(CommonPartialScanData& w) {
  if (w.preferWhite) {
    w.deletedWhiteWeight = w.weakestWhiteWeight;
    return w.weakestWhiteIndex;
  }
  w.deletedBlackWeight = w.weakestBlackWeight;
  return w.weakestBlackIndex;
}

// A deletion's operands: the element removed at v (0 < v <= N) and the one the element before it
// absorbs, from the window or the line past it; `next` is where the refill then reads. False when
// the line ends first.
struct Deletion {
  bool removedBright;
  std::int32_t removedLevel, removedWidth;
  std::int32_t absorbedEnd, absorbedLength, absorbedLevel;
  const ScanElement* next;
};

template <int N>
[[gnu::always_inline]] inline bool TakeDeletion(const CommonPartialScanData& w, int v, const ScanElement* lo,
                                                const ScanElement* hi, Deletion& del) {
  const PartialScanElement* const el = w.elements;
  const int d = w.iterator.step;
  const ScanElement* p = w.iterator.current;
  if (v < N - 1) {
    const PartialScanElement& r = el[v];
    const PartialScanElement& a = el[v + 1];
    del.removedBright = r.bright, del.removedLevel = r.level, del.removedWidth = r.end - r.begin;
    del.absorbedEnd = a.end, del.absorbedLength = a.length, del.absorbedLevel = a.level;
  } else {
    if (!InLine(lo, hi, p)) return false;
    if (v == N - 1) {
      const PartialScanElement& r = el[v];
      del.removedBright = r.bright, del.removedLevel = r.level, del.removedWidth = r.end - r.begin;
    } else {
      del.removedBright = p->bright, del.removedLevel = p->level, del.removedWidth = p->end - p->begin;
      p += d;
      if (!InLine(lo, hi, p)) return false;
    }
    del.absorbedEnd = p->end, del.absorbedLength = p->length, del.absorbedLevel = p->level;
    p += d;
  }
  del.next = p;
  return true;
}

// Whether the window keeps the element a deletion would remove: one far from the other colour's
// extreme (mode 0: five times the distance above the contrast, on its own side of the middle;
// mode 1: three times; mode 2: twice).
template <int kMode>
[[gnu::always_inline]] inline bool KeepsRemoved(const CommonPartialScanData& w, const Deletion& del) {
  const std::int64_t level = del.removedLevel;
  const std::int64_t dist = del.removedBright ? level - w.minBlack : w.maxWhite - level;
  const std::int64_t c = w.contrast;
  if (kMode == 0) {
    const std::int64_t mid = (static_cast<std::int64_t>(w.maxBlack) + w.minWhite) / 2;
    return c < 5 * dist && (del.removedBright ? level > mid : level < mid);
  }
  return c < (kMode == 1 ? 3 : 2) * dist;
}

// The element before the removed one takes in the absorbed one (its extreme level by colour).
[[gnu::always_inline]] inline void Absorb(PartialScanElement& survivor, const Deletion& del) {
  survivor.end = del.absorbedEnd;
  survivor.length += del.absorbedLength;
  if (survivor.bright) {
    if (del.absorbedLevel > survivor.level) survivor.level = del.absorbedLevel;
  } else if (del.absorbedLevel < survivor.level) {
    survivor.level = del.absorbedLevel;
  }
}

// The chain itself, for a window known to hold N elements in mode kMode.
template <int N, int kMode>
inline bool DeleteNoise(CommonPartialScanData& w) {
  PartialScanElement* const el = w.elements;
  const ScanElement* const lo = w.iterator.first < w.iterator.last ? w.iterator.first : w.iterator.last;
  const ScanElement* const hi = w.iterator.first < w.iterator.last ? w.iterator.last : w.iterator.first;
  const int d = w.iterator.step;
  for (;;) {
    const bool white = w.preferWhite;
    const int v = PickDeletion(w);
    if (v <= 0 || v > N) return false;
    // The removed element, and the one the element before it absorbs, from the window or the line.
    Deletion del;
    if (!TakeDeletion<N>(w, v, lo, hi, del)) return false;
    const ScanElement* p = del.next;
    if (KeepsRemoved<kMode>(w, del)) return false;
    Absorb(el[v - 1], del);
    // The statistics of the elements and the follower, taken on the pass that closes the gap and
    // refills.
    Extremes x;
    for (int s = 0; s < v; ++s) x.Add(el[s].bright, el[s].level);
    const int freed = v < N - 1 ? 2 : (v == N - 1 ? 1 : 0);
    for (int s = v; s < N - freed; ++s) {
      el[s] = el[s + freed];
      x.Add(el[s].bright, el[s].level);
    }
    for (int s = N - freed; s < N; ++s) {
      if (!InLine(lo, hi, p)) return false;
      el[s] = FromScan(*p);
      x.Add(p->bright, p->level);
      p += d;
    }
    w.iterator.current = p;
    if (!InLine(lo, hi, p)) return false;
    const std::int32_t previous = !el[0].bright ? w.highLevel : w.lowLevel;
    const std::int32_t oldMaxWhite = w.maxWhite, oldMinBlack = w.minBlack;
    const ScanElement& follow = *p;
    x.Add(follow.bright, follow.level);
    if (!x.Settle(w, previous)) return false;
    const std::int32_t maxWhite = w.maxWhite, minBlack = w.minBlack;
    // An element's weight reads only its own level and width and the two outer extremes: where
    // those stay, the elements that only moved keep theirs, and the survivor and the refilled ones
    // are weighed.
    auto weigh = [&](PartialScanElement& e) {
      const std::int32_t distance = e.bright ? e.level - minBlack : maxWhite - e.level;
      e.weight = NoiseWeight(distance, e.end - e.begin) + 1;
    };
    if (maxWhite == oldMaxWhite && minBlack == oldMinBlack) {
      weigh(el[v - 1]);
      for (int s = N - freed; s < N; ++s) weigh(el[s]);
      PickWeakest<N, false>(w, follow);
    } else {
      PickWeakest<N, true>(w, follow);
    }
    if (del.removedBright) {
      w.deletedWhiteWeight = NoiseWeight(del.removedLevel - minBlack, del.removedWidth);
    } else {
      w.deletedBlackWeight = NoiseWeight(maxWhite - del.removedLevel, del.removedWidth);
    }
    const bool again = white ? static_cast<std::int64_t>(w.weakestWhiteWeight) <= 2ll * w.deletedWhiteWeight
                             : static_cast<std::int64_t>(w.weakestBlackWeight) <= 2ll * w.deletedBlackWeight;
    if (!again) return true;
  }
}

}  // namespace fixed_window

// w.SetLevels(line) for a forward window expected to hold N elements: the window and the elements
// before and after it on the line (else, or for a window of another count, the window's own
// SetLevels, which then stops where the line ends).
template <int N>
[[gnu::always_inline]] inline bool SetLevelsOf(CommonPartialScanData& w, const ArrayIterator<const ScanElement>& line) {
  const ScanElement* const lo = line.first < line.last ? line.first : line.last;
  const ScanElement* const hi = line.first < line.last ? line.last : line.first;
  const int d = line.step;
  const ScanElement* const before = line.current - d;
  const ScanElement* const follow = line.current + N * d;
  if (w.count != N || !fixed_window::InLine(lo, hi, before) || !fixed_window::InLine(lo, hi, follow)) {
    return w.SetLevels(line);
  }
  w.iterator = line;
  w.iterator.current = follow;
  PartialScanElement* const el = w.elements;
  fixed_window::Extremes x;
  const ScanElement* from = line.current;
  for (int s = 0; s < N; ++s, from += d) {
    fixed_window::CopyScan(el[s], *from);
    x.Add(from->bright, from->level);
  }
  x.Add(follow->bright, follow->level);
  w.deletedBlackWeight = 0;
  w.deletedWhiteWeight = 0;
  return x.Settle(w, before->level);
}

// w.SetWeights() after a true SetLevels, for a forward window expected to hold N elements in mode
// kMode (0 or 1); a window of another count or mode takes its own SetWeights.
template <int N, int kMode = 0>
inline void SetWeightsOf(CommonPartialScanData& w) {
  static_assert(kMode == 0 || kMode == 1, "modes 0 and 1 weigh alike");
  if (w.count != N || w.mode != kMode) return w.SetWeights();
  fixed_window::PickWeakest<N, true>(w, *w.iterator.current);
}

// w.DeleteNoise() for a forward window expected to hold N elements in mode kMode (0 or 1), whose
// weights are those of its statistics, as SetWeights, Set and DeleteNoise leave them (the chain's
// steps between deletions only read it). When it returns true the window is left as DeleteNoise
// leaves it, field by field. When it returns false the chain is over and the window is not to be
// read again (DeleteNoise leaves the elements and the walk part edited then; this form may leave
// them otherwise). A window of another count or mode takes the window's own DeleteNoise.
template <int N, int kMode = 0>
inline bool DeleteNoiseOf(CommonPartialScanData& w) {
  static_assert(N > 1 && N <= CommonPartialScanData::kMaxElements, "a start window of 2 to 32 elements");
  static_assert(kMode == 0 || kMode == 1, "modes 0 and 1 weigh alike");
  if (w.count != N || w.mode != kMode) return w.DeleteNoise();
  return fixed_window::DeleteNoise<N, kMode>(w);
}

}  // namespace DEC2DZarn
