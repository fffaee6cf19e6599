// The noise deletions of the DataBar start windows (the Limited check window, the DataBar finder
// window): a forward window in mode 0 whose element count is fixed, so that the deletion, the
// refill and the weighing run with the statistics in locals and every loop of known length.
#pragma once

#include <climits>
#include <cstdint>

#include "window/fixed_window.h"
#include "window/scan_window.h"

namespace DEC2DZarn {

namespace databar_window {

using fixed_window::FromScan;
using fixed_window::InLine;
using fixed_window::NoiseWeight;
using fixed_window::Extremes;

// The weakest element of each colour over the elements (weighed on the way when kWeigh, else as
// weighed) and the follower (weighed here, without the elements' one-unit floor); inside the window
// later elements win ties, and so does the follower. Sets the weakest fields and the preferred colour.
// (Out of line: scanned lines alternate, and the chains run for every candidate between other
// decoders' code, so the alternating path is kept compact.)
template <int N, bool kWeigh>
[[gnu::cold, gnu::noinline]] void PickWeakest(CommonPartialScanData& w, const ScanElement& follow) {
  fixed_window::PickWeakest<N, kWeigh>(w, follow);
}

// The same pick for a window whose colours alternate and whose follower goes on alternating: the
// colour is the place's parity, so each colour's weakest is a plain minimum over every second
// element, kept by selects (the winner changes at random: a branch there mispredicts often).
template <int N, bool kWeigh>
inline void PickWeakestAlternating(CommonPartialScanData& w, const ScanElement& follow) {
  static_assert(N >= 2, "both colours inside");
  PartialScanElement* const el = w.elements;
  const bool evenBright = el[0].bright;
  // Distances: light elements from the darkest, dark ones from the lightest, by parity (in
  // unsigned arithmetic: the same 32 bits as the differences themselves).
  const std::int32_t minBlack = w.minBlack, maxWhite = w.maxWhite;
  const std::uint32_t evenFlip = evenBright ? 0u : ~0u;
  const std::uint32_t toLight = static_cast<std::uint32_t>(maxWhite), fromDark = 0u - static_cast<std::uint32_t>(minBlack);
  const std::uint32_t evenBase = evenBright ? fromDark : toLight, oddBase = evenBright ? toLight : fromDark;
  auto weight = [&](PartialScanElement& e, bool even) {
    if (!kWeigh) return e.weight;
    const std::uint32_t flip = even ? evenFlip : ~evenFlip;
    const std::int32_t distance =
        static_cast<std::int32_t>(((static_cast<std::uint32_t>(e.level) ^ flip) - flip) + (even ? evenBase : oddBase));
    e.weight = NoiseWeight(distance, e.end - e.begin) + 1;
    return e.weight;
  };
  // Later places win ties.
  std::int32_t bestEven = weight(el[0], true), bestOdd = weight(el[1], false);
  int evenIndex = 0, oddIndex = 1;
  auto take = [](std::int32_t x, int s, std::int32_t& best, int& index) {
    const bool weaker = x <= best;
    best = weaker ? x : best;
    index = weaker ? s : index;
  };
  for (int s = 2; s + 1 < N; s += 2) {
    take(weight(el[s], true), s, bestEven, evenIndex);
    take(weight(el[s + 1], false), s + 1, bestOdd, oddIndex);
  }
  if (N % 2 == 1) take(weight(el[N - 1], true), N - 1, bestEven, evenIndex);
  const std::int32_t distance = follow.bright ? follow.level - minBlack : maxWhite - follow.level;
  const std::int32_t followWeight = NoiseWeight(distance, follow.end - follow.begin);
  if (N % 2 == 0) {
    take(followWeight, N, bestEven, evenIndex);
  } else {
    take(followWeight, N, bestOdd, oddIndex);
  }
  const int whiteIndex = evenBright ? evenIndex : oddIndex, blackIndex = evenBright ? oddIndex : evenIndex;
  w.weakestWhiteWeight = evenBright ? bestEven : bestOdd;
  w.weakestBlackWeight = evenBright ? bestOdd : bestEven;
  w.weakestWhiteIndex = whiteIndex;
  w.weakestBlackIndex = blackIndex;
  const std::int32_t weakWhiteLevel = whiteIndex == N ? follow.level : el[whiteIndex].level;
  const std::int32_t weakBlackLevel = blackIndex == N ? follow.level : el[blackIndex].level;
  w.preferWhite = (weakWhiteLevel - w.lowLevel) < (w.highLevel - weakBlackLevel);
}

// The extremes of an alternating window and its follower, taken by parity.
template <int N>
inline Extremes AlternatingExtremes(const PartialScanElement* el, const ScanElement& follow) {
  std::int32_t evenMax = el[0].level, evenMin = el[0].level, oddMax = el[1].level, oddMin = el[1].level;
  for (int s = 2; s + 1 < N; s += 2) {
    const std::int32_t a = el[s].level, b = el[s + 1].level;
    evenMax = a > evenMax ? a : evenMax;
    evenMin = a < evenMin ? a : evenMin;
    oddMax = b > oddMax ? b : oddMax;
    oddMin = b < oddMin ? b : oddMin;
  }
  if (N % 2 == 1) {
    const std::int32_t a = el[N - 1].level;
    evenMax = a > evenMax ? a : evenMax;
    evenMin = a < evenMin ? a : evenMin;
  }
  if (N % 2 == 0) {
    evenMax = follow.level > evenMax ? follow.level : evenMax;
    evenMin = follow.level < evenMin ? follow.level : evenMin;
  } else {
    oddMax = follow.level > oddMax ? follow.level : oddMax;
    oddMin = follow.level < oddMin ? follow.level : oddMin;
  }
  const bool evenBright = el[0].bright;
  Extremes x;
  x.lightest = evenBright ? evenMax : oddMax;
  x.darkestWhite = evenBright ? evenMin : oddMin;
  x.darkest = evenBright ? oddMin : evenMin;
  x.lightestBlack = evenBright ? oddMax : evenMax;
  return x;
}

// The extremes of a window whose colours do not alternate, element by element (out of line as
// PickWeakest).
template <int N>
[[gnu::cold, gnu::noinline]] Extremes MixedExtremes(const PartialScanElement* el, const ScanElement& follow) {
  Extremes x;
  for (int s = 0; s < N; ++s) x.Add(el[s].bright, el[s].level);
  x.Add(follow.bright, follow.level);
  return x;
}

}  // namespace databar_window

// w.Set(line) for a window of N elements in mode 0: the window and the elements before and after
// it on the line (else the window's own Set, which then stops at the line's end). `alternating`
// tells whether the window's colours and its follower's alternate (as a scanned line's do), which
// DeleteStartWindowNoise keeps up to date.
template <int N>
[[gnu::always_inline]] inline bool SetStartWindow(CommonPartialScanData& w, const ArrayIterator<const ScanElement>& line,
                                                  bool& alternating) {
  using databar_window::FromScan;
  using databar_window::InLine;
  alternating = false;
  const ScanElement* const lo = line.first < line.last ? line.first : line.last;
  const ScanElement* const hi = line.first < line.last ? line.last : line.first;
  const int d = line.step;
  const ScanElement* const before = line.current - d;
  const ScanElement* const follow = line.current + N * d;
  if (!InLine(lo, hi, before) || !InLine(lo, hi, follow)) return w.Set(line);
  w.iterator = line;
  w.iterator.current = follow;
  PartialScanElement* const el = w.elements;
  // The colours alternate when the even places (the follower's N among them) are all light and
  // the odd ones all dark, or the other way round.
  const ScanElement* from = line.current;
  unsigned lightEven = 0, lightOdd = 0;
  for (int s = 0; s < N; ++s, from += d) {
    el[s] = FromScan(*from);
    (s % 2 == 0 ? lightEven : lightOdd) += from->bright;
  }
  (N % 2 == 0 ? lightEven : lightOdd) += follow->bright;
  constexpr unsigned kEven = N / 2 + 1, kOdd = (N + 1) / 2;
  alternating = el[0].bright ? lightEven == kEven && lightOdd == 0 : lightEven == 0 && lightOdd == kOdd;
  w.deletedBlackWeight = 0;
  w.deletedWhiteWeight = 0;
  databar_window::Extremes x;
  if (alternating) {
    x = databar_window::AlternatingExtremes<N>(el, *follow);
  } else {
    x = databar_window::MixedExtremes<N>(el, *follow);
  }
  if (!x.Settle(w, before->level)) return false;
  if (alternating) {
    databar_window::PickWeakestAlternating<N, true>(w, *follow);
  } else {
    databar_window::PickWeakest<N, true>(w, *follow);
  }
  return true;
}

// w.DeleteNoise() for a window of N elements in mode 0 (w.count == N, w.mode == 0) whose weights are
// those of its statistics, as Set and DeleteNoise leave them, with `alternating` as SetStartWindow
// or the last call left it: when it returns true the window is left as DeleteNoise leaves it, field
// by field. When it returns false the chain is over and the window is not to be read again
// (DeleteNoise leaves the elements and the walk part edited then; this form may leave them otherwise).
template <int N>
[[gnu::always_inline]] inline bool DeleteStartWindowNoise(CommonPartialScanData& w, bool& alternating) {
  using databar_window::FromScan;
  using databar_window::InLine;
  using databar_window::NoiseWeight;
  PartialScanElement* const el = w.elements;
  const ScanElement* const lo = w.iterator.first < w.iterator.last ? w.iterator.first : w.iterator.last;
  const ScanElement* const hi = w.iterator.first < w.iterator.last ? w.iterator.last : w.iterator.first;
  const int d = w.iterator.step;
  for (;;) {
    const bool white = w.preferWhite;
    const int v = fixed_window::PickDeletion(w);
    if (v <= 0 || v > N) return false;
    // The removed element, and the one the element before it absorbs, from the window or the line.
    fixed_window::Deletion del;
    if (!fixed_window::TakeDeletion<N>(w, v, lo, hi, del)) return false;
    const ScanElement* p = del.next;
    if (fixed_window::KeepsRemoved<0>(w, del)) return false;
    // Whichever element goes, the new follower stands two places past the old one, and the refill
    // lies between them: one test for both, before any editing.
    const int freed = v < N - 1 ? 2 : (v == N - 1 ? 1 : 0);
    const ScanElement* const followAt = w.iterator.current + 2 * d;
    if (!InLine(lo, hi, followAt)) return false;
    fixed_window::Absorb(el[v - 1], del);
    // Close the gap and refill from the line.
    for (int s = v; s < N - freed; ++s) el[s] = el[s + freed];
    for (int s = N - freed; s < N; ++s, p += d) el[s] = FromScan(*p);
    w.iterator.current = followAt;
    const ScanElement& follow = *followAt;
    // Merging keeps each place's colour; of the elements read now, only the last and the follower
    // can break the alternation (the one before them was the follower).
    if (alternating) {
      const bool followBright = el[0].bright != (N % 2 == 1);
      alternating = follow.bright == followBright && el[N - 1].bright != followBright;
    }
    // The statistics of the elements and the follower, as the window's own weighing takes them.
    databar_window::Extremes x;
    if (alternating) {
      x = databar_window::AlternatingExtremes<N>(el, follow);
    } else {
      x = databar_window::MixedExtremes<N>(el, follow);
    }
    const std::int32_t previous = !el[0].bright ? w.highLevel : w.lowLevel;
    const std::int32_t oldMaxWhite = w.maxWhite, oldMinBlack = w.minBlack;
    if (!x.Settle(w, previous)) return false;
    const std::int32_t maxWhite = w.maxWhite, minBlack = w.minBlack;
    // Weights. An element's weight reads only its own level and width and the two outer extremes:
    // where those stay, the elements that only moved keep theirs, and the survivor and the refilled
    // ones are weighed.
    auto weigh = [&](PartialScanElement& e) {
      const std::int32_t distance = e.bright ? e.level - minBlack : maxWhite - e.level;
      e.weight = NoiseWeight(distance, e.end - e.begin) + 1;
    };
    const bool kept = maxWhite == oldMaxWhite && minBlack == oldMinBlack;
    if (kept) {
      weigh(el[v - 1]);
      for (int s = N - freed; s < N; ++s) weigh(el[s]);
    }
    if (alternating) {
      if (kept) {
        databar_window::PickWeakestAlternating<N, false>(w, follow);
      } else {
        databar_window::PickWeakestAlternating<N, true>(w, follow);
      }
    } else if (kept) {
      databar_window::PickWeakest<N, false>(w, follow);
    } else {
      databar_window::PickWeakest<N, true>(w, follow);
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

}  // namespace DEC2DZarn
