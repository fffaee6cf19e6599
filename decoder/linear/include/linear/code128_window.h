// The noise deletions of Code 128's start window: a forward window of six elements in mode 2, whose
// deletion, refill and weighing run with the statistics in locals and every loop of known length.
#pragma once

#include <climits>
#include <cstdint>

#include "window/fixed_window.h"
#include "window/scan_window.h"

namespace DEC2DZarn {

namespace code128_window {

using fixed_window::FromScan;
using fixed_window::InLine;
using fixed_window::NoiseWeight;

constexpr int kCount = 6;

// The mode-2 picks from the elements' weights (weighed on the way when kWeigh) and the follower's
// (weighed here, without the elements' one-unit floor): the weakest of each colour by weight gives
// the preferred colour and, by its level, the colour's weakest weight; the lightest dark and the
// darkest light element by level are the ones a deletion removes. Later elements win every tie,
// and so does the follower.
template <bool kWeigh>
[[gnu::always_inline]] inline void Pick(CommonPartialScanData& w, const ScanElement& follow) {
  PartialScanElement* const el = w.elements;
  const std::int32_t minBlack = w.minBlack, maxWhite = w.maxWhite;
  std::int32_t bestBlack = INT_MAX, bestWhite = INT_MAX;
  std::int32_t weakBlackLevel = follow.level, weakWhiteLevel = follow.level;
  std::int32_t lb = INT_MIN, dw = INT_MAX;
  int lightestBlack = kCount, darkestWhite = kCount;
  for (int s = 0; s < kCount; ++s) {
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
      if (weight <= bestWhite) bestWhite = weight, weakWhiteLevel = e.level;
      if (e.level <= dw) dw = e.level, darkestWhite = s;
    } else {
      if (weight <= bestBlack) bestBlack = weight, weakBlackLevel = e.level;
      if (e.level >= lb) lb = e.level, lightestBlack = s;
    }
  }
  const std::int32_t distance = follow.bright ? follow.level - minBlack : maxWhite - follow.level;
  const std::int32_t weight = NoiseWeight(distance, follow.end - follow.begin);
  if (follow.bright) {
    if (weight <= bestWhite) weakWhiteLevel = follow.level;
    if (follow.level <= dw) darkestWhite = kCount;
  } else {
    if (weight <= bestBlack) weakBlackLevel = follow.level;
    if (follow.level >= lb) lightestBlack = kCount;
  }
  w.preferWhite = (weakWhiteLevel - w.lowLevel) < (w.highLevel - weakBlackLevel);
  w.weakestBlackWeight = w.highLevel - weakBlackLevel;
  w.weakestWhiteWeight = weakWhiteLevel - w.lowLevel;
  w.weakestBlackIndex = lightestBlack;
  w.weakestWhiteIndex = darkestWhite;
}

// The window's CheckMargin (kDark false) or CheckBlackMargin (kDark true) before the window
// (after false), inline: back from the iterator to the first element that begins before the window,
// then outwards over the quiet zone, up to the intrusion past `skip` of them. kOut is the sign of
// the outward step (against the window's walk), so that the line's end is one comparison.
template <bool kDark, bool kOut>
[[gnu::always_inline]] inline bool MarginBeforeAs(const CommonPartialScanData& w, const ScanElement* lo,
                                                  const ScanElement* hi, unsigned length, bool inner,
                                                  unsigned skip) {
  const int d = kOut ? 1 : -1;
  const ScanElement* const bound = kOut ? hi : lo;
  auto off = [bound](const ScanElement* q) { return kOut ? q > bound : q < bound; };
  const ScanElement* p = w.iterator.current;
  const std::int32_t start = w.elements[0].begin;
  if (bound->begin < start) {
    // The line's last element outwards stops the walk back: no bound test per step, four tests a
    // round.
    for (;; p += 4 * d) {
      if (p[0].begin < start) break;
      if (p[d].begin < start) {
        p += d;
        break;
      }
      if (p[2 * d].begin < start) {
        p += 2 * d;
        break;
      }
      if (p[3 * d].begin < start) {
        p += 3 * d;
        break;
      }
    }
  } else {
    for (; p->begin >= start; p += d) {
      if (off(p + d)) return false;
    }
  }
  const std::int32_t threshold = kDark ? (w.minBlack + (inner ? w.minWhite : w.maxWhite)) / 2
                                       : (w.maxWhite + (inner ? w.maxBlack : w.minBlack)) / 2;
  const std::int32_t tolerance = inner ? (w.minWhite - w.maxBlack) / 2 : (w.maxWhite - w.minBlack) / 4;
  auto zone = [](const ScanElement& e) { return kDark ? !e.bright : e.bright; };
  if (!zone(*p)) {
    for (;;) {
      p += d;
      if (off(p)) return false;
      if (zone(*p) && (kDark ? p->level < threshold : p->level >= threshold)) break;
    }
  }
  const std::int32_t reference = p->end;
  std::int32_t limit = threshold;
  unsigned intrusion = 0;
  for (;;) {
    p += d;
    if (off(p)) return true;
    const bool intrudes = kDark ? (p->bright && p->level > limit) : (!p->bright && p->level <= limit);
    if (!intrudes) continue;
    if (intrusion == skip) {
      // The clean margin ends where this intrusion begins.
      return static_cast<std::int64_t>(reference) - p->end >= static_cast<std::int64_t>(length);
    }
    // Over the intrusion to the element of the zone's colour that closes it.
    const ScanElement* close = p;
    for (;;) {
      const ScanElement* prev = close;
      close += d;
      if (off(close)) return true;
      if (zone(*close) &&
          (kDark ? close->level < prev->level - tolerance : close->level >= prev->level + tolerance)) {
        break;
      }
    }
    ++intrusion;
    limit = kDark ? close->level + tolerance : close->level - tolerance;
    p = close;
  }
}

template <bool kDark>
[[gnu::always_inline]] inline bool MarginBefore(const CommonPartialScanData& w, unsigned length, bool inner,
                                                unsigned skip) {
  const ScanElement* const lo = w.iterator.first < w.iterator.last ? w.iterator.first : w.iterator.last;
  const ScanElement* const hi = w.iterator.first < w.iterator.last ? w.iterator.last : w.iterator.first;
  if (!InLine(lo, hi, w.iterator.current)) return false;
  return w.iterator.step < 0 ? MarginBeforeAs<kDark, true>(w, lo, hi, length, inner, skip)
                             : MarginBeforeAs<kDark, false>(w, lo, hi, length, inner, skip);
}

}  // namespace code128_window

// Code 128's quiet zone before its start window: Check(Black)Margin(length, false, inner, skip).
[[gnu::always_inline]] inline bool Code128MarginBefore(const CommonPartialScanData& w, bool dark, unsigned length,
                                                       bool inner, unsigned skip) {
  return dark ? code128_window::MarginBefore<true>(w, length, inner, skip)
              : code128_window::MarginBefore<false>(w, length, inner, skip);
}

// w.SetLevels(line) for Code 128's start window (six elements, mode 2): the window and the elements
// before and after it on the line (else the window's own SetLevels, which then stops at the line's end).
[[gnu::always_inline]] inline bool SetCode128StartLevels(CommonPartialScanData& w,
                                                         const ArrayIterator<const ScanElement>& line) {
  using code128_window::FromScan;
  using code128_window::InLine;
  using code128_window::kCount;
  const ScanElement* const lo = line.first < line.last ? line.first : line.last;
  const ScanElement* const hi = line.first < line.last ? line.last : line.first;
  const int d = line.step;
  const ScanElement* const before = line.current - d;
  const ScanElement* const follow = line.current + kCount * d;
  if (!InLine(lo, hi, before) || !InLine(lo, hi, follow)) return w.SetLevels(line);
  w.iterator = line;
  w.iterator.current = follow;
  PartialScanElement* const el = w.elements;
  fixed_window::Extremes x;
  const ScanElement* from = line.current;
  for (int s = 0; s < kCount; ++s, from += d) {
    el[s] = FromScan(*from);
    x.Add(from->bright, from->level);
  }
  x.Add(follow->bright, follow->level);
  w.deletedBlackWeight = 0;
  w.deletedWhiteWeight = 0;
  const std::int32_t previous = before->level;
  w.previousLevel = previous;
  const std::int32_t highLevel = x.lightest > previous ? x.lightest : previous;
  const std::int32_t lowLevel = x.darkest < previous ? x.darkest : previous;
  w.minWhite = x.darkestWhite;
  w.maxBlack = x.lightestBlack;
  w.highLevel = highLevel;
  w.lowLevel = lowLevel;
  w.contrast = static_cast<std::uint32_t>(highLevel - lowLevel);
  // Colours apart: the outer extremes reach the level before the window.
  const bool apart = x.lightestBlack < x.darkestWhite && highLevel - lowLevel > 62;
  w.maxWhite = apart ? highLevel : x.lightest;
  w.minBlack = apart ? lowLevel : x.darkest;
  return highLevel - lowLevel > 62;
}

// w.SetWeights() for Code 128's start window (six elements, mode 2, just filled forward by SetLevels).
[[gnu::always_inline]] inline void WeighCode128StartWindow(CommonPartialScanData& w) {
  code128_window::Pick<true>(w, *w.iterator.current);
}

// w.DeleteNoise() for Code 128's start window (w.count == 6, w.mode == 2, walking forward) whose
// weights are those of its statistics, as Set and DeleteNoise leave them: when it returns true the
// window is left as DeleteNoise leaves it, field by field. When it returns false the chain is over
// and the window is not to be read again (this form may leave it otherwise than DeleteNoise does).
[[gnu::always_inline]] inline bool DeleteCode128StartNoise(CommonPartialScanData& w) {
  using code128_window::FromScan;
  using code128_window::InLine;
  using code128_window::kCount;
  using code128_window::NoiseWeight;
  constexpr int N = kCount;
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
    if (fixed_window::KeepsRemoved<2>(w, del)) return false;
    fixed_window::Absorb(el[v - 1], del);
    // The level extremes of the elements and the follower, taken on the pass that closes the gap
    // and refills.
    fixed_window::Extremes x;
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
    // The statistics as the window's own weighing sets them.
    w.previousLevel = previous;
    const std::int32_t highLevel = x.lightest > previous ? x.lightest : previous;
    const std::int32_t lowLevel = x.darkest < previous ? x.darkest : previous;
    w.minWhite = x.darkestWhite;
    w.maxBlack = x.lightestBlack;
    w.highLevel = highLevel;
    w.lowLevel = lowLevel;
    w.contrast = static_cast<std::uint32_t>(highLevel - lowLevel);
    if (highLevel - lowLevel <= 62) return false;
    const bool apart = x.lightestBlack < x.darkestWhite;
    const std::int32_t maxWhite = apart ? highLevel : x.lightest, minBlack = apart ? lowLevel : x.darkest;
    w.maxWhite = maxWhite;
    w.minBlack = minBlack;
    // An element's weight reads only its own level and width and the two outer extremes: where
    // those stay, the elements that only moved keep theirs, and the survivor and the refilled ones
    // are weighed.
    if (maxWhite == oldMaxWhite && minBlack == oldMinBlack) {
      auto weigh = [&](PartialScanElement& e) {
        const std::int32_t distance = e.bright ? e.level - minBlack : maxWhite - e.level;
        e.weight = NoiseWeight(distance, e.end - e.begin) + 1;
      };
      weigh(el[v - 1]);
      for (int s = N - freed; s < N; ++s) weigh(el[s]);
      code128_window::Pick<false>(w, follow);
    } else {
      code128_window::Pick<true>(w, follow);
    }
    if (del.removedBright) {
      w.deletedWhiteWeight = del.removedLevel - minBlack;
    } else {
      w.deletedBlackWeight = maxWhite - del.removedLevel;
    }
    const bool again = white ? static_cast<std::int64_t>(w.weakestWhiteWeight) <= 2ll * w.deletedWhiteWeight
                             : static_cast<std::int64_t>(w.weakestBlackWeight) <= 2ll * w.deletedBlackWeight;
    if (!again) return true;
  }
}

}  // namespace DEC2DZarn
