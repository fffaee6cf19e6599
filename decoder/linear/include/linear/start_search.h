// Quiet-zone tests by symbol colour and the start search that the one-line decoders share: the
// window is tried at every noise level, a start needs a clean margin before its narrowest element
// and another of its own module size, and the last start found wins.
#pragma once

#include "linear/bar_symbol_decoder.h"
#include "window/scan_window.h"

namespace DEC2DZarn {

struct QuietZones {
  bool negative;  // light bars on a dark ground: the margins are dark
  unsigned skip;  // intrusions the smart quiet-zone check lets pass

  bool Test(const CommonPartialScanData& w, unsigned length, bool after, bool inner) const {
    return negative ? w.CheckBlackMargin(length, after, inner, skip) : w.CheckMargin(length, after, inner, skip);
  }
};

// The opening of a decoder that takes its polarity from the candidate's colour: the read switch,
// the polarity gate, and margins of the ground's colour.
inline bool OpenCandidate(const ScanLineIterator& line, const DecoderDetailSettings& detail, const SettingRef& read,
                          const SettingRef& smartQuietZone, bool& inverted, QuietZones& zones) {
  if (!read.Bool() || !line.HasNext()) return false;
  const bool negative = line.current->bright;
  if (!PolarityAllows(detail, negative)) return false;
  inverted = negative;
  zones = QuietZones{negative, smartQuietZone.Bool() ? 1u : 0u};
  return true;
}

// The line goes on at least `length` past the window (after it in the walk, or before it). A margin
// test passes where the line ends inside the zone, as it does at the frame's edge: a symbol the frame
// cuts there shows at most one of its elements past the cut, where a printed quiet zone goes on.
inline bool LineGoesOn(const CommonPartialScanData& w, std::int64_t length, bool after) {
  const ScanLineIterator& it = w.iterator;
  if (w.count <= 0 || it.first == nullptr || it.last == nullptr) return false;
  const ScanElement* lo = it.first < it.last ? it.first : it.last;
  const ScanElement* hi = it.first < it.last ? it.last : it.first;
  std::int64_t low = w.elements[0].begin, high = w.elements[0].end;
  for (int k = 1; k < w.count; ++k) {
    if (w.elements[k].begin < low) low = w.elements[k].begin;
    if (w.elements[k].end > high) high = w.elements[k].end;
  }
  // Line positions grow with the elements' order, whichever way the window was walked.
  const int d = after ? it.step : -it.step;
  const std::int64_t room =
      d > 0 ? static_cast<std::int64_t>(hi->end) - high : low - static_cast<std::int64_t>(lo->begin);
  return room >= length;
}

// Trailing margin; lightMargin picks the dark-on-light test.
inline bool CheckMarginByColor(const CommonPartialScanData& w, unsigned width, bool lightMargin, unsigned count) {
  return lightMargin ? w.CheckMargin(width, true, true, count) : w.CheckBlackMargin(width, true, true, count);
}

// The first margin of a candidate's first window, taken by SetLevels: lead(w) is its length. Most
// candidates fail it, which needs no noise weights, so a decoder asks it before it sets up anything
// else for the search.
template <typename Lead>
bool OpensStart(const CommonPartialScanData& w, const QuietZones& zones, Lead lead) {
  return zones.Test(w, lead(w), false, false);
}

// w has passed OpensStart. lead(w): the first margin's length; recognise(w, second): a start in w and
// its own margin length; accept(w): keeps the start. False when no start passed.
template <typename Window, typename Lead, typename Recognise, typename Accept>
bool FindStart(Window& w, const QuietZones& zones, Lead lead, Recognise recognise, Accept accept) {
  w.SetWeights();
  bool have = false, first = true;
  do {
    if (!first && !zones.Test(w, lead(w), false, false)) {
      if (!have) return false;
      continue;
    }
    first = false;
    unsigned second = 0;
    if (!recognise(w, second) || !zones.Test(w, second, false, true)) continue;
    accept(w);
    have = true;
  } while (w.DeleteNoise());
  return have;
}

}  // namespace DEC2DZarn
