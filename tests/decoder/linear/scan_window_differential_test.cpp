// The window's fill against the checked walk it short-cuts: every element taken one at a time with
// its own line test; the fill in two steps (levels, then weights) against the fill in one; and the
// quiet-zone walk, the single deletion, whole chains of noise deletions, the blur correction, the
// narrowest width and the level statistics and noise weights against a reference written here
// from their description. A window
// filled at every position of a line, forward and reverse, in all three modes, must hold the same
// elements, statistics and iterator, on random lines and picture rows.
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cstdint>
#include <ostream>
#include <random>
#include <string>
#include <vector>

#include "window/scan_window.h"

#ifdef CORPUS_INPUTS
#include "picture_rows.h"
// The build with the pictures runs only the picture tests; every other test is its twin's.
#define SKIP_WITH_PICTURES() GTEST_SKIP() << "run by the test without pictures"
#else
#define SKIP_WITH_PICTURES() (void)0
#endif

namespace DEC2DZarn {
namespace scan_window_differential_test {
namespace {

// Windows leave their storage unset; these start zeroed, so that the slots a refused fill leaves
// unwritten compare alike between the two forms.
struct Window : PartialScanData<CommonPartialScanData::kMaxElements> {
  explicit Window(int windowMode = 0) : PartialScanData(windowMode) {
    for (int i = 0; i < capacity; ++i) elements[i] = PartialScanElement{};
  }
};
using LineIterator = CommonPartialScanData::LineIterator;

namespace reference {

bool InLine(const LineIterator& it, const ScanElement* p) {
  const ScanElement* lo = it.first < it.last ? it.first : it.last;
  const ScanElement* hi = it.first < it.last ? it.last : it.first;
  return p >= lo && p <= hi;
}

// ---- The window's statistics, fill, deletions, quiet-zone test, narrowest width and blur correction
// written from their description: each element and the one that follows the window as (index,
// element) items, ties settled by the higher index. ----
struct Item {
  int index;  // window order; the follower is N forward and -1 backward
  bool bright;
  std::int32_t level, width;
};

// Items of the window and its follower; false when the follower lies off the line.
bool Items(const Window& w, bool reverse, std::vector<Item>& items) {
  if (!InLine(w.iterator, w.iterator.current)) return false;
  items.clear();
  for (int i = 0; i < w.count; ++i) {
    const PartialScanElement& e = w.elements[i];
    items.push_back(Item{i, e.bright, e.level, e.end - e.begin});
  }
  const ScanElement& f = *w.iterator.current;
  items.push_back(Item{reverse ? -1 : w.count, f.bright, f.level, f.end - f.begin});
  return true;
}

// The item with the least key, the higher index winning a tie; -2 (and no change) when none.
template <typename Key>
int Least(const std::vector<Item>& items, Key key, std::int64_t& best) {
  int at = -2;
  for (const Item& x : items) {
    std::int64_t k;
    if (!key(x, k)) continue;
    if (at == -2 || k < best || (k == best && x.index > at)) best = k, at = x.index;
  }
  return at;
}

bool Magnitude(Window& w, int p, bool reverse) {
  std::vector<Item> items;
  if (!Items(w, reverse, items)) return false;
  w.previousLevel = p;
  // Extremes per colour.
  w.maxWhite = INT_MIN, w.minWhite = INT_MAX, w.minBlack = INT_MAX, w.maxBlack = INT_MIN;
  for (const Item& x : items) {
    if (x.bright) {
      w.maxWhite = std::max(w.maxWhite, x.level);
      w.minWhite = std::min(w.minWhite, x.level);
    } else {
      w.minBlack = std::min(w.minBlack, x.level);
      w.maxBlack = std::max(w.maxBlack, x.level);
    }
  }
  w.highLevel = std::max(w.maxWhite, p);
  w.lowLevel = std::min(w.minBlack, p);
  w.contrast = static_cast<std::uint32_t>(w.highLevel - w.lowLevel);
  if (w.highLevel - w.lowLevel <= 62) return false;
  if (w.maxBlack < w.minWhite) {
    w.maxWhite = w.highLevel;
    w.minBlack = w.lowLevel;
  }
  // Noise weights: the level distance from the other colour, a quarter of it to eight bits, times
  // the width; the window's own elements one more.
  auto weightOf = [&w](const Item& x) {
    const std::int32_t d = x.bright ? x.level - w.minBlack : w.maxWhite - x.level;
    return ((d >> 2) & 0xFF) * x.width;
  };
  for (int i = 0; i < w.count; ++i) w.elements[i].weight = weightOf(items[static_cast<std::size_t>(i)]) + 1;
  auto weighed = [&](bool bright) {
    return [&, bright](const Item& x, std::int64_t& k) {
      if (x.bright != bright) return false;
      const bool follower = x.index < 0 || x.index >= w.count;
      k = follower ? weightOf(x) : w.elements[x.index].weight;
      return true;
    };
  };
  std::int64_t black = INT_MAX, white = INT_MAX;
  const int blackAt = Least(items, weighed(false), black), whiteAt = Least(items, weighed(true), white);
  const int none = reverse ? -1 : w.count;  // neither colour among the items: the follower's slot
  w.weakestBlackIndex = blackAt == -2 ? none : blackAt;
  w.weakestWhiteIndex = whiteAt == -2 ? none : whiteAt;
  w.weakestBlackWeight = static_cast<std::int32_t>(black);
  w.weakestWhiteWeight = static_cast<std::int32_t>(white);
  auto levelAt = [&](int index) {
    for (const Item& x : items) {
      if (x.index == index) return x.level;
    }
    return w.iterator.current->level;
  };
  const std::int32_t weakBlackLevel = levelAt(w.weakestBlackIndex), weakWhiteLevel = levelAt(w.weakestWhiteIndex);
  w.preferWhite = (weakWhiteLevel - w.lowLevel) < (w.highLevel - weakBlackLevel);
  if (w.mode == 2) {
    w.weakestBlackWeight = w.highLevel - weakBlackLevel;
    w.weakestWhiteWeight = weakWhiteLevel - w.lowLevel;
    std::int64_t unused = 0;
    // The lightest dark element (least negated level) and the darkest light one.
    const int lightestBlack = Least(items, [](const Item& x, std::int64_t& k) { k = -std::int64_t{x.level}; return !x.bright; }, unused);
    const int darkestWhite = Least(items, [](const Item& x, std::int64_t& k) { k = x.level; return x.bright; }, unused);
    w.weakestBlackIndex = lightestBlack == -2 ? none : lightestBlack;
    w.weakestWhiteIndex = darkestWhite == -2 ? none : darkestWhite;
  }
  return true;
}

// Set (forward) or ReverceSet: the element before the start gives p, then N elements in walking
// order (backwards into the window's last slots when reverse).
bool Fill(Window& w, const LineIterator& line, bool reverse) {
  w.iterator = line;
  const int d = reverse ? -line.step : line.step;
  if (!InLine(line, line.current - d)) return false;
  const std::int32_t p = (line.current - d)->level;
  for (int k = 0; k < w.count; ++k, w.iterator.current += d) {
    if (!InLine(w.iterator, w.iterator.current)) return false;
    const ScanElement& s = *w.iterator.current;
    w.elements[reverse ? w.count - 1 - k : k] = PartialScanElement{s.bright, s.level, s.begin, s.end, s.length, 0};
  }
  w.deletedBlackWeight = w.deletedWhiteWeight = 0;
  return Magnitude(w, p, reverse);
}


// Deleting element i as its description reads: forward, i and the element after it merge into
// i - 1 and two elements of the line come in at the window's end; mirrored, i and the element before
// it merge into i + 1 and the line's elements come in at the front.
bool Delete(Window& w, int i, bool force, bool reverse) {
  const int n = w.count;
  if (reverse ? (i >= n - 1 || i < -1) : (i <= 0 || i > n)) return false;
  const int d = reverse ? -w.iterator.step : w.iterator.step;
  auto fromLine = [&w, d](PartialScanElement& out) {
    if (!InLine(w.iterator, w.iterator.current)) return false;
    const ScanElement& s = *w.iterator.current;
    out = PartialScanElement{s.bright, s.level, s.begin, s.end, s.length, 0};
    w.iterator.current += d;
    return true;
  };
  // The removed element R, the absorbed one A beyond it, the survivor S on its other side.
  const int beyond = reverse ? i - 1 : i + 1, survivor = reverse ? i + 1 : i - 1;
  auto inWindow = [n](int k) { return k >= 0 && k < n; };
  PartialScanElement r, a;
  if (inWindow(i)) {
    r = w.elements[i];
  } else if (!fromLine(r)) {
    return false;
  }
  if (inWindow(beyond)) {
    a = w.elements[beyond];
  } else if (!fromLine(a)) {
    return false;
  }
  PartialScanElement& s = w.elements[survivor];
  (reverse ? s.begin : s.end) = reverse ? a.begin : a.end;
  s.length += a.length;
  s.level = s.bright ? std::max(s.level, a.level) : std::min(s.level, a.level);
  const std::int64_t level = r.level;
  if (!force) {
    std::int64_t distance = r.bright ? level - w.minBlack : w.maxWhite - level;
    if (reverse && w.mode != 0) distance = r.bright ? level - s.level : s.level - level;
    const std::int64_t contrast = w.contrast;
    bool refused;
    if (w.mode == 0) {
      const std::int64_t mid = (static_cast<std::int64_t>(w.maxBlack) + w.minWhite) / 2;
      refused = contrast < 5 * distance && (r.bright ? level > mid : level < mid);
    } else {
      refused = contrast < (w.mode == 1 ? 3 : 2) * distance;
    }
    if (refused) return false;
  }
  // Close the gap the two leave and refill the freed slots from the line.
  const int freed = static_cast<int>(inWindow(i)) + static_cast<int>(inWindow(beyond));
  if (!reverse) {
    for (int k = i; k + freed < n; ++k) w.elements[k] = w.elements[k + freed];
    for (int k = n - freed; k < n; ++k) {
      if (!fromLine(w.elements[k])) return false;
    }
  } else {
    for (int k = i; k - freed >= 0; --k) w.elements[k] = w.elements[k - freed];
    for (int k = freed - 1; k >= 0; --k) {
      if (!fromLine(w.elements[k])) return false;
    }
  }
  const bool darkOuter = !w.elements[reverse ? n - 1 : 0].bright;
  const bool ok = Magnitude(w, darkOuter ? w.highLevel : w.lowLevel, reverse);
  const std::int32_t distance = r.bright ? r.level - w.minBlack : w.maxWhite - r.level;
  (r.bright ? w.deletedWhiteWeight : w.deletedBlackWeight) =
      w.mode == 2 ? distance : ((distance >> 2) & 0xFF) * (r.end - r.begin);
  return ok;
}

// DeleteNoise (once: ForceDeleteNoise): the weakest element of the preferred colour deleted, again
// while the next weakest of that colour weighs at most twice the deleted one.
bool DeleteNoise(Window& w, bool reverse, bool once) {
  for (;;) {
    const bool white = w.preferWhite;
    std::int32_t& deleted = white ? w.deletedWhiteWeight : w.deletedBlackWeight;
    deleted = white ? w.weakestWhiteWeight : w.weakestBlackWeight;
    if (!Delete(w, white ? w.weakestWhiteIndex : w.weakestBlackIndex, false, reverse)) return false;
    if (once) return true;
    const std::int64_t weakest = white ? w.weakestWhiteWeight : w.weakestBlackWeight;
    if (weakest > 2 * static_cast<std::int64_t>(deleted)) return true;
  }
}

// CheckMargin (darkZone false) and CheckBlackMargin (true). The dark zone's test is the light
// zone's with the colours exchanged and strict comparisons where the light one's are inclusive.
bool Margin(const Window& w, unsigned length, bool after, bool innerLevels, unsigned skip, bool darkZone) {
  const LineIterator& it = w.iterator;
  const int d = after ? it.step : -it.step;
  const ScanElement* e = it.current;
  if (!after) {
    while (InLine(it, e) && e->begin >= w.elements[0].begin) e += d;
  }
  if (!InLine(it, e)) return false;
  auto zoneColour = [darkZone](const ScanElement& x) { return x.bright != darkZone; };
  // a lies on the zone's side of b (lighter for a light zone, darker for a dark one).
  auto zoneSide = [darkZone](std::int32_t a, std::int32_t b) { return darkZone ? a < b : a >= b; };
  const std::int32_t threshold = darkZone ? (w.minBlack + (innerLevels ? w.minWhite : w.maxWhite)) / 2
                                          : (w.maxWhite + (innerLevels ? w.maxBlack : w.minBlack)) / 2;
  if (!zoneColour(*e)) {
    do {
      e += d;
      if (!InLine(it, e)) return false;
    } while (!(zoneColour(*e) && zoneSide(e->level, threshold)));
  }
  const std::int64_t reference = after ? e->begin : e->end;
  const std::int32_t tolerance = innerLevels ? (w.minWhite - w.maxBlack) / 2 : (w.maxWhite - w.minBlack) / 4;
  const std::int32_t toward = darkZone ? tolerance : -tolerance;  // from a zone level towards the other colour
  std::int32_t limit = threshold;
  for (unsigned intrusion = 0;; ++intrusion) {
    // The next intrusion: an element of the other colour at or past the limit.
    auto intrudes = [&](const ScanElement& x) {
      return !zoneColour(x) && (darkZone ? x.level > limit : x.level <= limit);
    };
    do {
      e += d;
      if (!InLine(it, e)) return true;
    } while (!intrudes(*e));
    // The zone reaches to the intrusion's near edge.
    if (intrusion == skip) {
      const std::int64_t margin = after ? e->begin - reference : reference - e->end;
      return margin >= static_cast<std::int64_t>(length);
    }
    // Passed over: on to the first zone element that stands a tolerance clear of the one before it.
    const ScanElement* before = e;
    for (e += d;; before = e, e += d) {
      if (!InLine(it, e)) return true;
      if (zoneColour(*e) && zoneSide(e->level, before->level - toward)) break;
    }
    limit = e->level + toward;
  }
}

// GetMinWidth: 0xFFFFFFFF for an empty window.
unsigned MinWidth(const Window& w) {
  std::uint64_t least = 0xFFFFFFFFu;
  for (int i = 0; i < w.count; ++i) least = std::min<std::uint64_t>(least, static_cast<std::uint32_t>(w.elements[i].end - w.elements[i].begin));
  return static_cast<unsigned>(least);
}

// Correct: each element re-centred at the width its weight gives, the shared edges placed by the
// two neighbours' strengths, then widths weighed again at full contrast.
void Correct(Window& w) {
  const std::int32_t c = ((w.maxWhite - w.minBlack) >> 2) & 0xFF;
  if (c == 0) return;
  for (int i = 0; i < w.count; ++i) {
    PartialScanElement& e = w.elements[i];
    const std::int32_t width = e.weight / c, centre = (e.begin + e.end) / 2;
    e.begin = centre - width / 2;
    e.end = centre + width / 2;
  }
  auto strength = [&w](const PartialScanElement& x) -> std::int64_t {
    return (x.bright ? w.maxWhite - x.level : x.level - w.minBlack) + 1;
  };
  for (int i = 1; i < w.count; ++i) {
    PartialScanElement &a = w.elements[i - 1], &b = w.elements[i];
    const std::int64_t sa = strength(a), sb = strength(b);
    const std::int32_t edge = sa + sb == 0 ? a.end : static_cast<std::int32_t>((sa * a.end + sb * b.begin) / (sa + sb));
    a.end = b.begin = edge;
  }
  for (int i = 0; i < w.count; ++i) {
    PartialScanElement& e = w.elements[i];
    e.weight = (e.end - e.begin) * c;
    e.level = e.bright ? w.maxWhite : w.minBlack;
  }
}

}  // namespace reference

// A check's place in words, put together only when a failing check prints it: the place it extends,
// a text and maybe a number. Built as strings, the places of the many passing checks cost more
// than the checks.
struct Where {
  Where(const std::string& text) : text(text.c_str()) {}  // NOLINT: a place given whole
  Where(const char* text) : text(text) {}                 // NOLINT
  Where(const char* text, long long number) : text(text), numbered(true), number(number) {}
  Where(const Where& before, const char* text) : before(&before), text(text) {}
  Where(const Where& before, const char* text, long long number)
      : before(&before), text(text), numbered(true), number(number) {}
  const Where* before = nullptr;
  const char* text;
  bool numbered = false;
  long long number = 0;
};

std::ostream& operator<<(std::ostream& out, const Where& where) {
  if (where.before != nullptr) out << *where.before;
  out << where.text;
  if (where.numbered) out << where.number;
  return out;
}

// Every quiet-zone test of a window against the plain walk: both colours, both sides, inner and
// outer levels, lengths around the window's width, up to two intrusions let pass.
void ExpectSameMargins(const Window& w, const Where& where) {
  const unsigned width = static_cast<unsigned>(w.Width());
  for (unsigned length : {0u, width / 4, width, 3 * width}) {
    for (int k = 0; k < 24; ++k) {
      const bool after = (k & 1) != 0, inner = (k & 2) != 0, dark = (k & 4) != 0;
      const unsigned skip = static_cast<unsigned>(k >> 3);
      const bool fast = dark ? w.CheckBlackMargin(length, after, inner, skip) : w.CheckMargin(length, after, inner, skip);
      ASSERT_EQ(fast, reference::Margin(w, length, after, inner, skip, dark))
          << where << " margin length " << length << " case " << k;
    }
  }
}

void ExpectSameWindows(const Window& a, const Window& b, const Where& where) {
  ASSERT_EQ(a.iterator.current, b.iterator.current) << where;
  ASSERT_EQ(a.contrast, b.contrast) << where;
  ASSERT_EQ(a.maxWhite, b.maxWhite) << where;
  ASSERT_EQ(a.minBlack, b.minBlack) << where;
  ASSERT_EQ(a.maxBlack, b.maxBlack) << where;
  ASSERT_EQ(a.minWhite, b.minWhite) << where;
  ASSERT_EQ(a.highLevel, b.highLevel) << where;
  ASSERT_EQ(a.lowLevel, b.lowLevel) << where;
  ASSERT_EQ(a.previousLevel, b.previousLevel) << where;
  ASSERT_EQ(a.weakestBlackIndex, b.weakestBlackIndex) << where;
  ASSERT_EQ(a.weakestWhiteIndex, b.weakestWhiteIndex) << where;
  ASSERT_EQ(a.weakestBlackWeight, b.weakestBlackWeight) << where;
  ASSERT_EQ(a.weakestWhiteWeight, b.weakestWhiteWeight) << where;
  ASSERT_EQ(a.deletedBlackWeight, b.deletedBlackWeight) << where;
  ASSERT_EQ(a.preferWhite, b.preferWhite) << where;
  for (int i = 0; i < a.count; ++i) {
    const PartialScanElement &x = a.elements[i], &y = b.elements[i];
    ASSERT_EQ(x.bright, y.bright) << where << " element " << i;
    ASSERT_EQ(x.level, y.level) << where << " element " << i;
    ASSERT_EQ(x.begin, y.begin) << where << " element " << i;
    ASSERT_EQ(x.end, y.end) << where << " element " << i;
    ASSERT_EQ(x.length, y.length) << where << " element " << i;
    ASSERT_EQ(x.weight, y.weight) << where << " element " << i;
  }
}

// SetLevels then SetWeights against Set: the quiet-zone tests read between the steps, and the whole
// window after the second.
void ExpectSameInTwoSteps(const Window& set, const LineIterator& it, const Where& where) {
  Window split(set.mode);
  split.count = set.count;
  const bool ok = split.SetLevels(it);
  Window plain(set.mode);
  plain.count = set.count;
  ASSERT_EQ(ok, plain.Set(it)) << where;
  if (!ok) return;
  ASSERT_EQ(split.Width(), set.Width()) << where;
  ASSERT_EQ(split.GetMinWidth(), set.GetMinWidth()) << where;
  const unsigned width = static_cast<unsigned>(set.Width());
  for (unsigned length : {0u, width / 4, width, 3 * width}) {
    for (int k = 0; k < 8; ++k) {
      const bool after = (k & 1) != 0, inner = (k & 2) != 0;
      const unsigned skip = static_cast<unsigned>(k >> 2);
      ASSERT_EQ(split.CheckMargin(length, after, inner, skip), set.CheckMargin(length, after, inner, skip)) << where;
      ASSERT_EQ(split.CheckBlackMargin(length, after, inner, skip), set.CheckBlackMargin(length, after, inner, skip))
          << where;
    }
  }
  split.SetWeights();
  ExpectSameWindows(split, set, Where(where, " two steps"));
}

// Windows of n elements at every position, the line walked forward and backward, filled both ways;
// near the ends the window runs off the line and both must refuse alike.
void ExpectSameAlong(const std::vector<ScanElement>& line, int n, int mode) {
  const ScanElement* first = line.data();
  const ScanElement* last = line.data() + line.size() - 1;
  for (const LineIterator& walk : {LineIterator::Forward(first, last), LineIterator::Backward(last, first)}) {
    for (std::size_t at = 0; at < line.size(); ++at) {
      LineIterator it = walk;
      it.current = line.data() + at;
      for (int reverse = 0; reverse < 2; ++reverse) {
        Window fast(mode), plain(mode);
        fast.count = plain.count = n;
        const bool a = reverse ? fast.ReverceSet(it) : fast.Set(it);
        const bool b = reference::Fill(plain, it, reverse != 0);
        const Where size("n ", n), inMode(size, " mode ", mode), place(inMode, " at ", static_cast<long long>(at)),
            walked(place, walk.step > 0 ? " walk+" : " walk-"), where(walked, reverse ? " reverse" : " forward");
        ASSERT_EQ(a, b) << where;
        ExpectSameWindows(fast, plain, where);
        if (reverse == 0) ExpectSameInTwoSteps(fast, it, where);
        if (!a) continue;
        // The margins of the window and of its first noise-deleted forms.
        Window edited(mode);
        edited.count = n;  // a copy takes the target's element count
        edited = fast;
        for (int step = 0; step < 3; ++step) {
          ExpectSameMargins(edited, Where(where, " deletions ", step));
          ASSERT_EQ(edited.GetMinWidth(), reference::MinWidth(edited)) << where << " deletions " << step;
          // A copy holds every field and element of its source.
          Window copy(mode == 0 ? 1 : 0);
          copy.count = n;
          copy = edited;
          ExpectSameWindows(copy, edited, Where(where, " copy ", step));
          ASSERT_EQ(copy.mode, edited.mode) << where;
          ASSERT_EQ(copy.deletedWhiteWeight, edited.deletedWhiteWeight) << where;
          ASSERT_EQ(copy.Width(), edited.Width()) << where;
          // The blur correction of the copy against the plain form.
          Window corrected(mode), plainCorrected(mode);
          corrected.count = plainCorrected.count = n;
          corrected = edited, plainCorrected = edited;
          corrected.Correct();
          reference::Correct(plainCorrected);
          ExpectSameWindows(corrected, plainCorrected, Where(where, " corrected ", step));
          // Corrected into another array: the same elements, the window itself unchanged.
          Window into(mode);
          into.count = n;
          into = plainCorrected;
          for (int i = 0; i < n; ++i) into.elements[i] = PartialScanElement{};
          edited.CorrectInto(into.elements);
          ExpectSameWindows(into, plainCorrected, Where(where, " corrected into ", step));
          ExpectSameWindows(edited, copy, Where(where, " left by the correction ", step));
          // Each single deletion, forced or not, against the plain form.
          for (int index = -1; index <= n + 1; ++index) {
            for (int force = 0; force < 2; ++force) {
              Window one(mode), other(mode);
              one.count = other.count = n;
              one = edited, other = edited;
              const bool x = reverse ? one.ReverceDelete(index, force != 0) : one.Delete(index, force != 0);
              const Where deleted(where, " delete ", index), at(deleted, force ? " forced" : "");
              ASSERT_EQ(x, reference::Delete(other, index, force != 0, reverse != 0)) << at;
              ExpectSameWindows(one, other, at);
              ASSERT_EQ(one.deletedWhiteWeight, other.deletedWhiteWeight) << at;
            }
          }
          if (!(reverse ? edited.ReverceDeleteNoise() : edited.DeleteNoise())) break;
        }
      }
    }
  }
}

// A random line of alternating runs 1 to 30 wide, minLength + rng() % spread of them; element
// makes each run's element once its width is drawn.
struct LineRun {
  bool bright;
  std::int32_t x, width;
  int index, count;
};
template <typename Element>
std::vector<ScanElement> AlternatingLine(std::mt19937& rng, int minLength, unsigned spread, Element element) {
  std::vector<ScanElement> line;
  bool bright = rng() % 2 == 0;
  std::int32_t x = 0;
  const int length = minLength + static_cast<int>(rng() % spread);
  for (int i = 0; i < length; ++i) {
    const std::int32_t width = 1 + static_cast<std::int32_t>(rng() % 30);
    line.push_back(element(LineRun{bright, x, width, i, length}));
    x += width;
    bright = !bright;
  }
  return line;
}

TEST(ScanWindowDifferential, FillMatchesTheCheckedWalkOnRandomLines) {
  SKIP_WITH_PICTURES();
  std::mt19937 rng(43);
  for (int trial = 0; trial < 60; ++trial) {
    const int levels = trial % 2 == 0 ? 5 : 1024;
    const std::vector<ScanElement> line = AlternatingLine(rng, 1, 50, [&](const LineRun& r) {
      return ScanElement{r.bright, static_cast<std::int32_t>(rng() % levels) * (1024 / levels), r.x, r.x + r.width,
                         r.width};
    });
    for (int n : {1, 2, 4, 7, 11, 32}) ExpectSameAlong(line, n, trial % 3);
  }
}

// Lines whose levels overshoot both ends of the 10-bit range, as sharpened composite lines do, or
// take a few values only, so that the tie rules of the extremes and weights count.
TEST(ScanWindowDifferential, FillMatchesTheCheckedWalkOnOvershootingAndTiedLines) {
  SKIP_WITH_PICTURES();
  std::mt19937 rng(47);
  for (int trial = 0; trial < 40; ++trial) {
    const std::vector<ScanElement> line = AlternatingLine(rng, 1, 40, [&](const LineRun& r) {
      const std::int32_t level = trial % 2 == 0 ? -3000 + static_cast<std::int32_t>(rng() % 8001)
                                                : static_cast<std::int32_t>(rng() % 4) * 300;
      return ScanElement{r.bright, level, r.x, r.x + r.width, r.width};
    });
    for (int n : {1, 3, 6, 9, 32}) ExpectSameAlong(line, n, trial % 3);
  }
}

// The quiet-zone tests along whole chains of noise deletions of one window against the plain walk; on
// lines whose positions run in order and on lines whose positions jump back and forth (a newly taken
// element may begin before the window).
TEST(ScanWindowDifferential, MarginsMatchThePlainWalkAlongDeletionChains) {
  SKIP_WITH_PICTURES();
  std::mt19937 rng(29);
  for (int trial = 0; trial < 80; ++trial) {
    const bool ordered = trial % 2 == 0;
    const std::vector<ScanElement> line = AlternatingLine(rng, 4, 60, [&](const LineRun& r) {
      const std::int32_t begin = ordered ? r.x : static_cast<std::int32_t>(rng() % 400);
      const std::int32_t level = static_cast<std::int32_t>(rng() % (trial % 4 < 2 ? 6 : 1024)) * (trial % 4 < 2 ? 170 : 1);
      return ScanElement{r.bright, level, begin, begin + r.width, r.width};
    });
    const ScanElement* first = line.data();
    const ScanElement* last = line.data() + line.size() - 1;
    for (const LineIterator& walk : {LineIterator::Forward(first, last), LineIterator::Backward(last, first)}) {
      for (std::size_t at = 0; at < line.size(); ++at) {
        LineIterator it = walk;
        it.current = line.data() + at;
        for (int n : {3, 6, 9, 13}) {
          for (int reverse = 0; reverse < 2; ++reverse) {
            Window w(trial % 3);
            w.count = n;
            if (!(reverse ? w.ReverceSet(it) : w.Set(it))) continue;
            for (int step = 0; step < 40; ++step) {
              const Where drawn("trial ", trial), place(drawn, " at ", static_cast<long long>(at)), size(place, " n ", n),
                  walked(size, walk.step > 0 ? " walk+" : " walk-"), way(walked, reverse ? " reverse" : " forward");
              ExpectSameMargins(w, Where(way, " deletions ", step));
              if (::testing::Test::HasFatalFailure()) return;
              if (!(reverse ? w.ReverceDeleteNoise() : w.DeleteNoise())) break;
            }
          }
        }
      }
    }
  }
}

// A random alternating line, shortest minLength, with levels stepped to `levels`
// values (0: anywhere in an overshooting range): light runs up to `top` below it, dark ones as far
// above `bottom`, some pulled towards the middle; a drift widens (or, negative, narrows) the swing
// by that much a run.
std::vector<ScanElement> SteppedLine(std::mt19937& rng, int minLength, int spread, int levels, int weakPercent,
                                     std::int32_t top, std::int32_t bottom, int drift) {
  return AlternatingLine(rng, minLength, static_cast<unsigned>(spread), [&](const LineRun& r) {
    std::int32_t level;
    if (levels == 0) {
      level = -3000 + static_cast<std::int32_t>(rng() % 8001);
    } else {
      const std::int32_t step = 1024 / levels;
      const std::int32_t d = drift * (drift > 0 ? r.index : r.index - r.count);
      const std::int32_t off = static_cast<std::int32_t>(rng() % 200) / step * step;
      level = r.bright ? top + d - off : bottom - d + off;
      if (static_cast<int>(rng() % 100) < weakPercent) level = (level + 512) / 2;
    }
    return ScanElement{r.bright, level, r.x, r.x + r.width, r.width};
  });
}

// A window that reports its noise deletion refused (from its level statistics alone, before the
// weights) must see the plain single deletion refused at every index the weights could pick, and
// DeleteNoise refused once the weights are in; on lines of few levels, of overshooting levels and
// of blurred narrow elements (weak levels beside strong ones), in all three modes.
TEST(ScanWindowDifferential, RefusedDeletionsAreRefusedAtEveryIndex) {
  SKIP_WITH_PICTURES();
  struct Case {
    const char* name;
    int levels;       // distinct level steps (0: overshooting range)
    int weakPercent;  // share of elements pulled towards the middle
  };
  const Case cases[] = {{"few levels", 4, 0}, {"overshooting", 0, 0}, {"blurred", 1024, 30}, {"sharp", 1024, 0}};
  std::mt19937 rng(71);
  int refused = 0, open = 0;
  for (const Case& c : cases) {
    for (int trial = 0; trial < 40; ++trial) {
      const std::vector<ScanElement> line = SteppedLine(rng, 2, 50, c.levels, c.weakPercent, 1023, 0, 0);
      const ScanElement* first = line.data();
      const ScanElement* last = line.data() + line.size() - 1;
      for (const LineIterator& walk : {LineIterator::Forward(first, last), LineIterator::Backward(last, first)}) {
        for (std::size_t at = 0; at < line.size(); ++at) {
          LineIterator it = walk;
          it.current = line.data() + at;
          for (int n : {1, 2, 5, 6, 8, 10, 14, 15}) {
            for (int mode = 0; mode < 3; ++mode) {
              Window w(mode);
              w.count = n;
              if (!w.SetLevels(it)) continue;
              const bool predicted = w.DeletionRefused();
              w.SetWeights();
              const std::string where = std::string(c.name) + " trial " + std::to_string(trial) + " at " +
                                        std::to_string(at) + " n " + std::to_string(n) + " mode " +
                                        std::to_string(mode) + (walk.step > 0 ? " walk+" : " walk-");
              if (!predicted) {
                ++open;
                continue;
              }
              ++refused;
              for (int index = -1; index <= n + 1; ++index) {
                Window one(mode);
                one.count = n;
                one = w;
                ASSERT_FALSE(reference::Delete(one, index, false, false)) << where << " index " << index;
              }
              Window noise(mode);
              noise.count = n;
              noise = w;
              ASSERT_FALSE(noise.DeleteNoise()) << where;
            }
          }
        }
      }
    }
  }
  // Both answers occur, so the test can tell a bound set too loose.
  EXPECT_GT(refused, 1000);
  EXPECT_GT(open, 1000);
}

// The weighing's tie rules, which random lines reach only by chance: the weakest element of a colour
// inside the window and the element after it weigh the same (modes 0 and 1; the follower weighs
// without the elements' one-unit floor) or, in mode 2, have the same level. Walking forward the
// follower wins such a tie, walking backward the window's element does; of two equally weak elements
// inside the window the later one is kept. Each window against the plain weighing, then along its
// chain of noise deletions.
TEST(ScanWindowDifferential, WeighingTiesAtTheFollowerMatchThePlainForm) {
  SKIP_WITH_PICTURES();
  struct Case {
    const char* name;
    bool bright;                            // colour of the weak elements
    std::int32_t weakLevel, weakWidth;      // the window's second element (and its fourth when twice)
    std::int32_t followLevel, followWidth;  // the element after the window
    bool twice;                             // the fourth element as weak as the second
    int expectForward;  // window index of the weakest, modes 0 and 1, walking forward (-1: the follower)
  };
  // Light 900, dark 100: the light distance of level L is L - 100, the dark one 900 - L; weight
  // ((distance >> 2) & 0xFF) * width, plus one inside the window.
  const Case cases[] = {
      {"light weight tie", true, 104, 5, 108, 3, false, -1},
      {"dark weight tie", false, 896, 5, 892, 3, false, -1},
      {"light follower heavier by one", true, 104, 5, 108, 4, false, 1},
      {"light weight tie, twice inside", true, 104, 5, 108, 3, true, -1},
      {"dark follower lighter by the floor", false, 896, 5, 896, 5, false, -1},
      {"light equal levels", true, 140, 2, 140, 3, false, 1},
      {"dark equal levels, twice inside", false, 860, 2, 860, 3, true, 3},
  };
  for (const Case& c : cases) {
    // Odd windows: the follower has the colour of the window's second element.
    for (int n : {5, 7, 13}) {
      for (int mode = 0; mode < 3; ++mode) {
        for (int reverse = 0; reverse < 2; ++reverse) {
          // Walking order: the element before the window, the window, the follower, two more. The
          // weak element is the window's second (and fourth when twice); `end` holds the width until
          // the positions are laid out.
          std::vector<ScanElement> walk;
          for (int i = 0; i < n + 4; ++i) {
            const bool bright = (i % 2 == 0) == c.bright;
            std::int32_t level = bright ? 900 : 100, width = 6;
            if (i == 2 || (c.twice && i == 4)) level = c.weakLevel, width = c.weakWidth;
            if (i == n + 1) level = c.followLevel, width = c.followWidth;
            walk.push_back(ScanElement{bright, level, 0, width, width});
          }
          // Positions in line order; a reverse window walks the line from its far end.
          std::vector<ScanElement> line(walk);
          if (reverse) std::reverse(line.begin(), line.end());
          std::int32_t x = 0;
          for (ScanElement& e : line) {
            const std::int32_t width = e.end;
            e.begin = x, e.end = x + width, x += width;
          }
          const ScanElement* first = line.data();
          const ScanElement* last = line.data() + line.size() - 1;
          LineIterator it = LineIterator::Forward(first, last);
          it.current = reverse ? line.data() + (line.size() - 2) : line.data() + 1;
          const std::string where = std::string(c.name) + " n " + std::to_string(n) + " mode " +
                                    std::to_string(mode) + (reverse ? " reverse" : " forward");
          Window fast(mode), plain(mode);
          fast.count = plain.count = n;
          const bool a = reverse ? fast.ReverceSet(it) : fast.Set(it);
          ASSERT_EQ(a, reference::Fill(plain, it, reverse != 0)) << where;
          ASSERT_TRUE(a) << where;
          ExpectSameWindows(fast, plain, where);
          if (mode != 2 && reverse == 0) {
            // The case's own expectation, so that the line builds the tie it names.
            const int weakest = c.bright ? fast.weakestWhiteIndex : fast.weakestBlackIndex;
            ASSERT_EQ(weakest, c.expectForward < 0 ? n : c.expectForward) << where;
          }
          if (reverse == 0) ExpectSameInTwoSteps(fast, it, where);
          for (int step = 0; step < 4; ++step) {
            const bool x1 = reverse ? fast.ReverceDeleteNoise() : fast.DeleteNoise();
            ASSERT_EQ(x1, reference::DeleteNoise(plain, reverse != 0, false)) << where << " deletion " << step;
            ExpectSameWindows(fast, plain, where + " deletion " + std::to_string(step));
            if (!x1) break;
          }
        }
      }
    }
  }
}

// Deletions that take their elements from the line: the last window element (its absorbed
// neighbour is the element after the window) and the element after the window (both taken), with
// the line ending after one or two of them, the removed element weak or strong, forced or not. The
// window must match the plain form; a refusal or a line that ends before the second element leaves
// the survivor merged and the iterator past what was taken, and the deletion false.
TEST(ScanWindowDifferential, DeletionsTakingFromTheLineMatchThePlainFormAtItsEnd) {
  SKIP_WITH_PICTURES();
  struct Case {
    const char* name;
    int beyond;       // line elements from the follower on
    int past;         // walking index minus the window size: -1 the last element, 0 the follower
    bool weak;        // the removed element stands near the other colour
    bool force;
    bool expected;    // when known before the refill: false for a refusal or a missing element
    int moved;        // elements the iterator moves when the deletion ends before the refill
  };
  const Case cases[] = {
      {"last, strong", 4, -1, false, false, false, 1},  {"last, strong, forced", 4, -1, false, true, true, -1},
      {"last, weak", 4, -1, true, false, true, -1},     {"follower, strong", 4, 0, false, false, false, 2},
      {"follower, weak", 4, 0, true, false, true, -1},  {"follower, forced", 4, 0, false, true, true, -1},
      {"line ends after one", 1, 0, true, false, false, 1},
      {"line ends after one, forced", 1, 0, true, true, false, 1},
      {"line ends at the absorbed", 1, -1, true, true, false, -1},
  };
  for (const Case& c : cases) {
    for (int n : {2, 5, 9}) {
      for (int mode = 0; mode < 3; ++mode) {
        for (int reverse = 0; reverse < 2; ++reverse) {
          // Two elements before the window (the level before it and one more), the window, then
          // `beyond` elements; light elements 900, dark 100, the removed one pulled to the middle.
          const int length = 2 + n + c.beyond;
          const int removedAt = 2 + n + c.past;  // in walking order from the line's start
          std::vector<ScanElement> line;
          for (int i = 0; i < length; ++i) {
            const bool bright = i % 2 == 0;
            std::int32_t level = bright ? 900 : 100;
            if (c.weak && i == removedAt) level = bright ? 120 : 880;
            line.push_back(ScanElement{bright, level, 10 * i, 10 * i + 10, 1});
          }
          // Reverse windows walk the line from its far end: the same elements in mirror order.
          if (reverse) std::reverse(line.begin(), line.end());
          const ScanElement* first = line.data();
          const ScanElement* last = line.data() + line.size() - 1;
          LineIterator it = LineIterator::Forward(first, last);
          it.current = reverse ? line.data() + (length - 1 - 2) : line.data() + 2;
          Window fast(mode), plain(mode);
          fast.count = plain.count = n;
          const std::string where = std::string(c.name) + " n " + std::to_string(n) + " mode " +
                                    std::to_string(mode) + (reverse ? " reverse" : " forward");
          ASSERT_TRUE(reverse ? fast.ReverceSet(it) : fast.Set(it)) << where;
          plain = fast;
          const ScanElement* follow = fast.iterator.current;
          const int index = reverse ? -1 - c.past : n + c.past;
          const bool a = reverse ? fast.ReverceDelete(index, c.force) : fast.Delete(index, c.force);
          ASSERT_EQ(a, reference::Delete(plain, index, c.force, reverse != 0)) << where;
          ExpectSameWindows(fast, plain, where);
          ASSERT_EQ(fast.deletedWhiteWeight, plain.deletedWhiteWeight) << where;
          if (c.moved >= 0) {
            ASSERT_FALSE(a) << where;
            ASSERT_EQ(fast.iterator.current, follow + (reverse ? -c.moved : c.moved)) << where;
          } else if (c.expected) {
            // Standing deletions: the refill needs the rest of the line.
            ASSERT_TRUE(a || c.beyond < 3) << where;
          }
        }
      }
    }
  }
}

// Whole chains of noise deletions against the plain deletion, every window of the chain compared
// field by field: a deletion that keeps the outer extremes carries the weights of the elements it
// only moves, one that changes them weighs every element again. Lines of few levels (ties), of
// overshooting levels, of blurred narrow elements among strong ones and of contrast that grows or
// fades along the line (the refilled elements move the extremes); windows filled in one step or in
// two (levels, then weights), or opened by a forced deletion; all three modes, both directions.
TEST(ScanWindowDifferential, DeletionChainsMatchThePlainDeletion) {
  SKIP_WITH_PICTURES();
  struct Case {
    const char* name;
    int levels;       // distinct level steps (0: overshooting range)
    int weakPercent;  // share of elements pulled towards the middle
    int drift;        // contrast change per element, in level units (0: none)
  };
  const Case cases[] = {{"few levels", 4, 20, 0},   {"overshooting", 0, 0, 0},   {"blurred", 1024, 35, 0},
                        {"sharp", 1024, 0, 0},      {"growing", 1024, 25, 9},    {"fading", 1024, 25, -9}};
  std::mt19937 rng(83);
  int kept = 0, moved = 0;
  for (const Case& c : cases) {
    for (int trial = 0; trial < 24; ++trial) {
      const std::vector<ScanElement> line = SteppedLine(rng, 4, 70, c.levels, c.weakPercent, 812, 212, c.drift);
      const ScanElement* first = line.data();
      const ScanElement* last = line.data() + line.size() - 1;
      for (const LineIterator& walk : {LineIterator::Forward(first, last), LineIterator::Backward(last, first)}) {
        for (std::size_t at = 0; at < line.size(); ++at) {
          LineIterator it = walk;
          it.current = line.data() + at;
          for (int n : {3, 5, 6, 7, 9, 15, 32}) {
            for (int k = 0; k < 12; ++k) {
              const int mode = k % 3, start = (k / 3) % 2;
              const bool reverse = k >= 6;
              Window fast(mode), plain(mode);
              fast.count = plain.count = n;
              if (start == 0 || reverse) {
                if (!(reverse ? fast.ReverceSet(it) : fast.Set(it))) continue;
              } else {
                if (!fast.SetLevels(it)) continue;
                fast.SetWeights();
              }
              plain = fast;
              const Where named(c.name), drawn(named, " trial ", trial), place(drawn, " at ", static_cast<long long>(at)),
                  size(place, " n ", n), inMode(size, " mode ", mode), walked(inMode, walk.step > 0 ? " walk+" : " walk-"),
                  where(walked, reverse ? " reverse" : start ? " two steps" : " forward");
              // Every fourth chain opens with a forced deletion of its middle element.
              if ((at + static_cast<std::size_t>(n)) % 4 == 0) {
                const int index = n / 2;
                const bool a = reverse ? fast.ReverceDelete(index, true) : fast.Delete(index, true);
                ASSERT_EQ(a, reference::Delete(plain, index, true, reverse)) << where << " forced";
                ExpectSameWindows(fast, plain, Where(where, " forced"));
                if (!a) continue;
              }
              for (int step = 0; step < 40; ++step) {
                const std::int32_t white = fast.maxWhite, black = fast.minBlack;
                const bool once = step % 5 == 4;
                const bool a = once ? (reverse ? fast.ReverceForceDeleteNoise() : fast.ForceDeleteNoise())
                                    : (reverse ? fast.ReverceDeleteNoise() : fast.DeleteNoise());
                const Where here(where, " deletions ", step);
                ASSERT_EQ(a, reference::DeleteNoise(plain, reverse, once)) << here;
                ExpectSameWindows(fast, plain, here);
                if (::testing::Test::HasFatalFailure()) return;
                ASSERT_EQ(fast.deletedWhiteWeight, plain.deletedWhiteWeight) << here;
                if (!a) break;
                ++(fast.maxWhite == white && fast.minBlack == black ? kept : moved);
              }
            }
          }
        }
      }
    }
  }
  // Both kinds of deletion occur.
  EXPECT_GT(kept, 10000);
  EXPECT_GT(moved, 1000);
}

#ifdef CORPUS_INPUTS
// Rows of real pictures cut into runs at their middle level, each run's level its extreme sample.
TEST(ScanWindowDifferential, FillMatchesTheCheckedWalkOnPictureRows) {
  const std::string root = CORPUS_INPUTS;
  int pictures = 0;
  for (const char* name : {"/code128-2/01.png", "/falsepositives-2/15.png"}) {
    imagefile::Frame image;
    if (!imagefile::LoadImageFile(root + name, image)) continue;
    ++pictures;
    for (int y = 2; y + 2 < image.height; y += image.height / 4) {
      const std::vector<ScanElement> line = linetest::PictureRowRuns(image, y);
      for (int n : {6, 9}) {
        for (int mode = 0; mode < 3; ++mode) ExpectSameAlong(line, n, mode);
      }
    }
  }
  if (pictures == 0) GTEST_SKIP() << "no corpus at " << root;
}
#endif

}  // namespace
}  // namespace scan_window_differential_test
}  // namespace DEC2DZarn
