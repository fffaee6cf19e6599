// The composite line's integer kit: square roots, line merges, moving averages, the correlation and
// its window sums, level scaling and the shift onto the middle line.
#include "linear/composite_line.h"

#include <climits>
#include <cstdint>
#include <initializer_list>

#include "core/dec_math.h"
#include "core/geometry.h"
#include "composite_kit.h"

namespace DEC2DZarn {

using composite_kit::Abs;
using composite_kit::PowerAbove;
using composite_kit::RootFrom;
using composite_kit::ValueAt;

std::uint64_t SquareRoot(std::uint64_t a) { return a < 2 ? a : RootFrom(a, PowerAbove(a)); }

std::uint64_t SquareRootFrom(std::uint64_t a, std::uint64_t above) { return RootFrom(a, above); }

namespace {

// The merge of a bundle whose lines all hold count entries, where the entries of one index i (one
// from each line) lie in order of line, rising with ties or falling without, and every index's
// entries lie past the last index's: the merge then takes them index by index, each index's in its
// own order (the lines' order or the reverse). Returns the index it stops at (count when whole), out
// written up to it and partly past: the indices before it have met every test, and those before the
// last of them are the merge's first entries, as no later entry goes before them.
unsigned MergeByIndex(const PickLineElement* lines, unsigned stride, unsigned count, int n, PickLineElement* out) {
  std::int32_t lastPosition = 0;
  int lastLine = -1;  // the line of the entry written last
  for (unsigned i = 0; i < count; ++i) {
    const std::int32_t first = lines[i].position, last = lines[static_cast<unsigned>(n - 1) * stride + i].position;
    int lowest;  // the line of the index's first entry in order
    if (first <= last) {
      std::int32_t previous = first;
      for (int j = 0; j < n; ++j) {
        const PickLineElement e = lines[static_cast<unsigned>(j) * stride + i];
        if (e.position < previous) return i;
        previous = e.position;
        out[j] = e;
      }
      lowest = 0;
      if (lastLine >= 0 && (first < lastPosition || (first == lastPosition && lastLine > 0))) return i;
      lastLine = n - 1;
    } else {
      std::int32_t previous = first;
      for (int j = 0; j < n; ++j) {
        const PickLineElement e = lines[static_cast<unsigned>(j) * stride + i];
        if (j > 0 && e.position >= previous) return i;
        previous = e.position;
        out[n - 1 - j] = e;
      }
      lowest = n - 1;
      if (lastLine >= 0 && (last < lastPosition || (last == lastPosition && lastLine > lowest))) return i;
      lastLine = 0;
    }
    lastPosition = out[n - 1].position;
    out += n;
  }
  return count;
}

}  // namespace

bool MergeLines(const PickLineElement* lines, unsigned stride, const unsigned* counts, int n, PickLineElement* out,
                unsigned capacity, unsigned& written) {
  written = 0;
  if (n <= 0) return true;
  if (n > CompositeLineDecoder::kMaxLines) return false;
  // A bundle whose lines drift apart by less than an entry's spacing over their width is merged
  // index by index. Where that stops, the ring below goes on from the index before the one it
  // stopped at (that index's entries may still follow some of the next's); any other bundle goes
  // through the ring from the start.
  bool even = counts[0] > 0;
  for (int j = 1; j < n && even; ++j) even = counts[j] == counts[0];
  unsigned done = 0;  // indices merged on every line
  if (even && static_cast<std::uint64_t>(counts[0]) * static_cast<unsigned>(n) <= capacity) {
    const unsigned stopped = MergeByIndex(lines, stride, counts[0], n, out);
    if (stopped == counts[0]) {
      written = counts[0] * static_cast<unsigned>(n);
      return true;
    }
    done = stopped > 0 ? stopped - 1 : 0;
    written = done * static_cast<unsigned>(n);
  }
  // The line heads in a ring kept in order of (position, line), one word a key (position * 256 +
  // line): its front is the head the scan over all lines would pick, and the keys are distinct, so
  // any ordered store gives the same picks. The bundle's lines lie side by side, drifting apart
  // slowly: a line's next head mostly lies past every other head and joins at the back in one step.
  // Otherwise it goes in from the nearer end; a bundle drawn so far apart that the heads go in
  // far from either end goes on in a binary heap (the ring's order is one already).
  static_assert(CompositeLineDecoder::kMaxLines <= 256, "line in the key's low byte");
  constexpr unsigned kRing = 128, kMask = kRing - 1;
  static_assert(CompositeLineDecoder::kMaxLines < kRing, "every head in the ring");
  // Each line's head and end as pointers: a pick reads its line's next entry with no index arithmetic.
  const PickLineElement* heads[CompositeLineDecoder::kMaxLines];
  const PickLineElement* ends[CompositeLineDecoder::kMaxLines];
  for (int j = 0; j < n; ++j) {
    heads[j] = lines + static_cast<unsigned>(j) * stride + done;
    ends[j] = lines + static_cast<unsigned>(j) * stride + counts[j];
  }
  std::int64_t ring[kRing];
  unsigned lo = 0, hi = 0;  // the ring's keys are ring[lo .. hi)
  std::int64_t back = 0;    // ring[hi - 1] while the ring holds any: only a key joining at the back moves it
  auto key = [](std::int32_t position, int line) { return static_cast<std::int64_t>(position) * 256 + line; };
  // Picks left to the ring: cut to none once the heads have moved more than six places a pick.
  unsigned moves = 0, ringLimit = capacity;
  auto insert = [&](std::int64_t k) {
    const unsigned size = hi - lo;
    if (size == 0 || k > back) {
      ring[hi++ & kMask] = k;
      back = k;
    } else if (k > ring[(lo + size / 2) & kMask]) {
      // Past the middle: the greater keys move one place back.
      unsigned at = hi++;
      while (ring[(at - 1) & kMask] > k) {
        ring[at & kMask] = ring[(at - 1) & kMask];
        --at;
      }
      moves += hi - 1 - at;
      if (moves > 6 * written + 1024) ringLimit = 0;
      ring[at & kMask] = k;
    } else {
      // The lesser keys move one place forward.
      unsigned at = --lo;
      while (at + 1 != hi && ring[(at + 1) & kMask] < k) {
        ring[at & kMask] = ring[(at + 1) & kMask];
        ++at;
      }
      moves += at - lo;
      if (moves > 6 * written + 1024) ringLimit = 0;
      ring[at & kMask] = k;
    }
  };
  // The indices are counters taken modulo the ring's length, which divides their own range: they
  // may wrap.
  for (int j = 0; j < n; ++j) {
    if (heads[j] == ends[j]) continue;
    insert(key(heads[j]->position, j));
  }
  while (hi != lo) {
    if (written >= ringLimit) {
      if (written >= capacity) return false;
      break;
    }
    const std::int64_t top = ring[lo++ & kMask];
    const int j = static_cast<int>(static_cast<std::uint64_t>(top) & 255u);
    const PickLineElement* head = heads[j];
    out[written++] = *head;
    if (++head != ends[j]) insert(key(head->position, j));
    heads[j] = head;
  }
  if (hi == lo) return true;
  // The ring's keys in order make a heap as they stand. The hole the top leaves goes down to a leaf
  // along the smaller children and the line's next head climbs back from there.
  std::int64_t heap[CompositeLineDecoder::kMaxLines];
  int size = 0;
  for (unsigned at = lo; at != hi; ++at) heap[size++] = ring[at & kMask];
  while (size > 0) {
    if (written >= capacity) return false;
    const int j = static_cast<int>(static_cast<std::uint64_t>(heap[0]) & 255u);
    out[written++] = *heads[j];
    std::int64_t moving;
    if (++heads[j] == ends[j]) {
      moving = heap[--size];
      if (size == 0) break;
    } else {
      moving = key(heads[j]->position, j);
    }
    int k = 0;
    for (;;) {
      const int l = 2 * k + 1;
      if (l >= size) break;
      const int m = l + 1 < size && heap[l + 1] < heap[l] ? l + 1 : l;
      heap[k] = heap[m];
      k = m;
    }
    while (k > 0 && moving < heap[(k - 1) / 2]) {
      heap[k] = heap[(k - 1) / 2];
      k = (k - 1) / 2;
    }
    heap[k] = moving;
  }
  return true;
}

void MovingAverage(PickLineElement* entries, unsigned count, unsigned span) {
  if (span == 0 || count < span) return;
  // Entry k takes the mean of entries k+1 .. k+span; the sums slide exactly, and entry k is written
  // only after the last window that reads it.
  std::int64_t px = 0, lv = 0;
  for (unsigned t = 1; t <= span; ++t) px += entries[t].position, lv += entries[t].level;
  for (unsigned k = 0;; ++k) {
    const PickLineElement leaving = entries[k + 1];
    entries[k] = PickLineElement{static_cast<std::int32_t>(px / span), static_cast<std::int32_t>(lv / span)};
    if (k + 1 + span > count) break;
    px += entries[k + 1 + span].position - static_cast<std::int64_t>(leaving.position);
    lv += entries[k + 1 + span].level - static_cast<std::int64_t>(leaving.level);
  }
}

std::int64_t Correlation::Value(std::int64_t p, std::int64_t qa, std::int64_t qb) {
  std::int64_t r;
  return ValueFrom(p, qa, qb, 0, r);
}

std::int64_t Correlation::ValueFrom(std::int64_t p, std::int64_t qa, std::int64_t qb, std::uint64_t above,
                                    std::int64_t& r) {
  return ValueAt(p, qa, qb, above, r);
}

std::uint32_t Correlation::BeatingRoot(std::int64_t best) {
  const std::uint64_t v = 65536ull * static_cast<std::uint64_t>(best + 1);
  const std::uint64_t s = SquareRoot(v);
  return static_cast<std::uint32_t>(s * s == v ? s : s + 1);
}

std::uint32_t Correlation::BeatingRootOf(std::int64_t r) {
  // best = r^2 / 65536, so r^2 < 65536 (best + 1) <= r^2 + 65536 <= (r + 256)^2: the root lies above r
  // and at most 256 past it, mostly a step or two (65536 / 2r) for the large r of good windows.
  const std::uint64_t u = static_cast<std::uint64_t>(r);
  const std::uint64_t v = 65536ull * (u * u / 65536 + 1);
  if (u >= 4096) {
    std::uint64_t s = u + 1;
    while (s * s < v) ++s;
    return static_cast<std::uint32_t>(s);
  }
  const std::uint64_t s = RootFrom(v, u + 256);
  return static_cast<std::uint32_t>(s * s == v ? s : s + 1);
}

// With Q = qa * qb (as Value() forms it) and r = floor(p * 65536 / isqrt(Q)), Value() > best means
// r >= least, that is isqrt(Q) <= floor(p * 65536 / least) = m, that is Q < (m + 1)^2.
bool Correlation::Beats(std::int64_t p, std::int64_t qa, std::int64_t qb, std::uint32_t least) {
  if (p <= 0) return false;  // Value() is 0 or below
  // A flat window (qa or qb 0) gives a product of 0 too.
  const std::uint64_t q = static_cast<std::uint64_t>(qa) * static_cast<std::uint64_t>(qb);
  if (q == 0) return false;
  const std::uint64_t m = static_cast<std::uint64_t>(p * 65536) / least;
  if (m >= 0xFFFFFFFFull) return true;  // (m + 1)^2 is past every 64-bit Q
  return q < (m + 1) * (m + 1);
}

void SharpenDoubled(const PickLineElement* s, unsigned count, PickLineElement* f) {
  if (count == 0) return;
  // Entry i of the doubled line, its ends stretched by seven copies.
  auto entry = [&](unsigned index) -> const PickLineElement& {
    if (index < 7) return s[0];
    if (index >= 7 + 2 * count) return s[count - 1];
    return s[(index - 7) / 2];
  };
  // The 15 taps -12 0 16 0 -27 0 81 128 81 0 -27 0 16 0 -12, without their zeros.
  static const int kTaps[9] = {-12, 16, -27, 81, 128, 81, -27, 16, -12};
  static const unsigned kAt[9] = {0, 2, 4, 6, 7, 8, 10, 12, 14};
  auto atEnd = [&](unsigned o) {
    std::int64_t level = 0;
    for (int t = 0; t < 9; ++t) level += kTaps[t] * entry(o + kAt[t]).level;
    f[o] = PickLineElement{entry(o + 7).position, static_cast<std::int32_t>(level / 244)};
  };
  const unsigned outputs = 2 * count, head = outputs < 7 ? outputs : 7;
  for (unsigned o = 0; o < head; ++o) atEnd(o);
  // Inside, outputs 7 + 2m and 8 + 2m put their eight even taps on the same samples m .. m + 7 (the
  // taps are symmetric, so in four pairs); only the middle tap differs, on sample m + 3 or m + 4.
  // Levels below 2^22 (every line of 16-bit pixels scaled within 64 times) keep every sum within
  // 400 * 2^22 < 2^31: the sums and their quotients in 32 bits, the same integers.
  std::uint32_t bits = 0;
  for (unsigned i = 0; i < count; ++i) bits |= static_cast<std::uint32_t>(s[i].level);
  if (bits < (1u << 22)) {
    for (unsigned m = 0; m + 8 <= count; ++m) {
      const PickLineElement* q = s + m;
      const std::int32_t even = -12 * (q[0].level + q[7].level) + 16 * (q[1].level + q[6].level) -
                                27 * (q[2].level + q[5].level) + 81 * (q[3].level + q[4].level);
      f[7 + 2 * m] = PickLineElement{s[3 + m].position, (even + 128 * q[3].level) / 244};
      f[8 + 2 * m] = PickLineElement{s[4 + m].position, (even + 128 * q[4].level) / 244};
    }
  } else {
    for (unsigned m = 0; m + 8 <= count; ++m) {
      const PickLineElement* q = s + m;
      const std::int64_t even = -12 * (static_cast<std::int64_t>(q[0].level) + q[7].level) +
                                16 * (static_cast<std::int64_t>(q[1].level) + q[6].level) -
                                27 * (static_cast<std::int64_t>(q[2].level) + q[5].level) +
                                81 * (static_cast<std::int64_t>(q[3].level) + q[4].level);
      f[7 + 2 * m] = PickLineElement{s[3 + m].position, static_cast<std::int32_t>((even + 128 * q[3].level) / 244)};
      f[8 + 2 * m] = PickLineElement{s[4 + m].position, static_cast<std::int32_t>((even + 128 * q[4].level) / 244)};
    }
  }
  for (unsigned o = outputs > 14 ? outputs - 7 : head; o < outputs; ++o) atEnd(o);
}

void SlidingCovariancePair::Start(const PickLineElement* a, const PickLineElement* up, const PickLineElement* down,
                                  int w) {
  a_ = a, u_ = up, d_ = down, w_ = w;
  up_ = down_ = 0;
  for (int t = 0; t < w; ++t) {
    const std::int64_t x = a[t].level;
    up_ += x * up[t].level;
    down_ += x * down[t].level;
  }
}

void WindowSquares(const PickLineElement* line, std::int32_t average, int w, unsigned starts, std::int64_t* out) {
  if (starts == 0) return;
  std::int64_t q = 0;
  for (int t = 0; t < w; ++t) {
    const std::int64_t x = line[t].level - average;
    q += x * x;
  }
  out[0] = q;
  for (unsigned s = 1; s < starts; ++s) {
    const std::int64_t x0 = line[s - 1].level - average, x1 = line[s - 1 + static_cast<unsigned>(w)].level - average;
    q += x1 * x1 - x0 * x0;
    out[s] = q;
  }
}

void ScaleLevels(PickLineElement* s, unsigned count, std::int32_t highest, std::int32_t average) {
  // Levels, their averages and the highest are 16-bit pixels or their means: the product fits 32 bits
  // unsigned, and so does the quotient.
  const std::uint32_t scale = static_cast<std::uint32_t>(highest), by = static_cast<std::uint32_t>(average);
  for (unsigned i = 0; i < count; ++i) {
    s[i].level = static_cast<std::int32_t>(static_cast<std::uint32_t>(s[i].level) * scale / by);
  }
}

bool MoveOntoMiddleLine(PickLineElement* lines, unsigned stride, int n, unsigned count, const Line& shift,
                        std::int32_t pitch, int spacing, std::int64_t* moved) {
  // The shift is the position's, the same on every line: worked out once per sample.
  for (unsigned i = 0; i < count; ++i) {
    const std::int64_t s = ShiftAt(shift, lines[i].position);
    if (Abs(s) >= static_cast<std::int64_t>(spacing) << 17) return false;
    moved[i] = static_cast<std::int64_t>(pitch) * s;
  }
  // Lines j and n - 1 - j lie on opposite sides at the same distance, and the quotient truncates
  // toward zero: one move serves both, the middle line (odd n) does not move.
  for (int j = 0; j < n / 2; ++j) {
    PickLineElement* line = lines + static_cast<unsigned>(j) * stride;
    PickLineElement* mirror = lines + static_cast<unsigned>(n - 1 - j) * stride;
    const std::int64_t side = 2 * j - n + 1;
    for (unsigned i = 0; i < count; ++i) {
      const std::int32_t move = static_cast<std::int32_t>(side * moved[i] / (1 << 17));
      line[i].position -= move;
      mirror[i].position += move;
    }
  }
  return true;
}

}  // namespace DEC2DZarn
