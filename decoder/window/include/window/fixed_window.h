// The pieces the fixed-count start windows (DataBar's, Code 128's) share: a forward window whose
// element count and mode are fixed at compile time, so that the deletion, the refill and the
// weighing run with every loop of known length and the statistics in locals.
#pragma once

#include <climits>
#include <cstdint>

#include "window/scan_window.h"

namespace DEC2DZarn {

namespace fixed_window {

inline bool InLine(const ScanElement* lo, const ScanElement* hi, const ScanElement* p) { return p >= lo && p <= hi; }

inline std::int32_t NoiseWeight(std::int32_t distance, std::int32_t width) { return ((distance >> 2) & 0xFF) * width; }

inline PartialScanElement FromScan(const ScanElement& s) {
  return PartialScanElement{s.bright, s.level, s.begin, s.end, s.length, 0};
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
// mode 2: twice).
template <int kMode>
[[gnu::always_inline]] inline bool KeepsRemoved(const CommonPartialScanData& w, const Deletion& del) {
  static_assert(kMode == 0 || kMode == 2, "the fixed-count windows delete in mode 0 or 2");
  const std::int64_t level = del.removedLevel;
  const std::int64_t dist = del.removedBright ? level - w.minBlack : w.maxWhite - level;
  const std::int64_t c = w.contrast;
  if (kMode == 0) {
    const std::int64_t mid = (static_cast<std::int64_t>(w.maxBlack) + w.minWhite) / 2;
    return c < 5 * dist && (del.removedBright ? level > mid : level < mid);
  }
  return c < 2 * dist;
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

}  // namespace fixed_window

}  // namespace DEC2DZarn
