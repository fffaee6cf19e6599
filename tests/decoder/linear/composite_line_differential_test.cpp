// The composite line's correlation (a sliding covariance with per-line tables of window squares) and
// square root, line merge, moving average and sorts against the straightforward forms they
// replace: every window recomputed from scratch, Newton's
// steps started from the value itself, every line head scanned for each merged entry, insertion
// sorts. The values must be
// identical at every position, on random lines and (host build) on picture rows.
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cstdint>
#include <cstdlib>
#include <random>
#include <vector>

#include "core/geometry.h"
#include "linear/composite_line.h"

#ifdef CORPUS_INPUTS
#include "imagefile/image_io.h"
// The build with the pictures runs only the picture tests; every other test is its twin's.
#define SKIP_WITH_PICTURES() GTEST_SKIP() << "run by the test without pictures"
#else
#define SKIP_WITH_PICTURES() (void)0
#endif

namespace DEC2DZarn {
namespace composite_line_differential_test {
namespace {

// ---- The straightforward forms, kept as the reference. ----
namespace reference {

std::uint64_t SquareRoot(std::uint64_t a) {
  if (a < 2) return a;
  std::uint64_t r = a, next = (r + a / r) / 2;
  while (next < r) {
    r = next;
    next = (r + a / r) / 2;
  }
  return r;
}

std::int64_t Correlate(const PickLineElement* a, std::int32_t averageA, const PickLineElement* b,
                       std::int32_t averageB, int w) {
  std::int64_t p = 0, qa = 0, qb = 0;
  for (int t = 0; t < w; ++t) {
    const std::int64_t x = a[t].level - averageA, y = b[t].level - averageB;
    p += x * y;
    qa += x * x;
    qb += y * y;
  }
  if (qa == 0 || qb == 0) return 0;
  const std::uint64_t root = SquareRoot(static_cast<std::uint64_t>(qa) * static_cast<std::uint64_t>(qb));
  if (root == 0) return 0;
  const std::int64_t r = p * 65536 / static_cast<std::int64_t>(root);
  const std::int64_t c = r * r / 65536;
  return p < 0 ? -c : c;
}

// Every output worked out from its nine taps on the stretched, doubled line.
void SharpenDoubled(const PickLineElement* s, unsigned count, PickLineElement* f) {
  if (count == 0) return;
  // The doubled line written out: seven copies of the first sample, every sample twice, and enough
  // copies of the last for the last output's window.
  std::vector<PickLineElement> line(7, s[0]);
  for (unsigned i = 0; i < count; ++i) line.insert(line.end(), 2, s[i]);
  line.resize(2 * count + 15, s[count - 1]);
  static const int kFilter[15] = {-12, 0, 16, 0, -27, 0, 81, 128, 81, 0, -27, 0, 16, 0, -12};
  for (unsigned o = 0; o < 2 * count; ++o) {
    std::int64_t level = 0;
    for (unsigned k = 0; k < 15; ++k) level += static_cast<std::int64_t>(kFilter[k]) * line[o + k].level;
    f[o] = PickLineElement{line[o + 7].position, static_cast<std::int32_t>(level / 244)};
  }
}

// Every step scans all line heads; the lowest position wins, the lower line among equals.
bool MergeLines(const PickLineElement* lines, unsigned stride, const unsigned* counts, int n, PickLineElement* out,
                unsigned capacity, unsigned& written) {
  std::vector<unsigned> heads(static_cast<std::size_t>(n), 0);
  written = 0;
  for (;;) {
    int pick = -1;
    for (int j = 0; j < n; ++j) {
      if (heads[j] >= counts[j]) continue;
      const PickLineElement& e = lines[j * stride + heads[j]];
      if (pick < 0 || e.position < lines[pick * stride + heads[pick]].position) pick = j;
    }
    if (pick < 0) return true;
    if (written >= capacity) return false;
    out[written++] = lines[pick * stride + heads[pick]++];
  }
}

void MovingAverage(PickLineElement* m, unsigned count, unsigned span) {
  for (unsigned k = 0; k + span <= count; ++k) {
    std::int64_t px = 0, lv = 0;
    for (unsigned t = 1; t <= span; ++t) px += m[k + t].position, lv += m[k + t].level;
    m[k] = PickLineElement{static_cast<std::int32_t>(px / span), static_cast<std::int32_t>(lv / span)};
  }
}

// Insertion sort: an entry moves before every earlier one it is less than.
template <typename T, typename Less>
void InsertionSort(T* a, unsigned n, Less less) {
  for (unsigned i = 1; i < n; ++i) {
    const T p = a[i];
    unsigned j = i;
    while (j > 0 && less(p, a[j - 1])) {
      a[j] = a[j - 1];
      --j;
    }
    a[j] = p;
  }
}

// The shift line as first written: insertion sorts, every fit's sums taken again from its points,
// the dropped samples moved out.
bool FitShiftLine(std::vector<ShiftSample> p, Line& line) {
  const unsigned count = static_cast<unsigned>(p.size());
  auto magnitude = [](std::int32_t v) { return v < 0 ? -static_cast<std::int64_t>(v) : static_cast<std::int64_t>(v); };
  InsertionSort(p.data(), count,
                [&](const ShiftSample& a, const ShiftSample& b) { return magnitude(a.shift) < magnitude(b.shift); });
  unsigned kept = 0;
  while (kept < count && magnitude(p[kept].shift) <= 0xFFFF) ++kept;
  if (kept == 0) return false;
  for (;;) {
    std::vector<Point> fit(kept);
    for (unsigned i = 0; i < kept; ++i) fit[i] = Point{p[i].position, p[i].shift};
    if (kept == 1) {
      line = Line{0, 1, -p[0].shift};
    } else {
      auto it = ArrayIterator<const Point>::Forward(fit.data(), fit.data() + kept - 1);
      Geometry::CalcLineY(it, line, -1);
    }
    if (line.b == 0) return false;
    const unsigned drop = kept / 10 > 1 ? kept / 10 : 1;
    if (kept - drop < (count + 3) / 4 || drop >= kept) return true;
    for (unsigned i = 0; i < kept; ++i) {
      const std::int64_t on = -(static_cast<std::int64_t>(line.a) * p[i].position + line.c + line.b / 2) / line.b;
      const std::int64_t r = on - p[i].shift;
      p[i].residual = r < 0 ? -r : r;
    }
    InsertionSort(p.data(), kept, [](const ShiftSample& a, const ShiftSample& b) { return a.residual > b.residual; });
    p.erase(p.begin(), p.begin() + drop);
    kept -= drop;
  }
}

// Levels scaled in 64 bits.
void ScaleLevels(PickLineElement* s, unsigned count, std::int32_t highest, std::int32_t average) {
  for (unsigned i = 0; i < count; ++i) {
    s[i].level = static_cast<std::int32_t>(static_cast<std::int64_t>(s[i].level) * highest / average);
  }
}

// Every sample of every line moved by its own shift, worked out again on each line.
bool MoveOntoMiddleLine(PickLineElement* lines, unsigned stride, int n, unsigned count, const Line& shift,
                        std::int32_t pitch, int spacing) {
  for (int j = 0; j < n; ++j) {
    PickLineElement* s = lines + static_cast<unsigned>(j) * stride;
    for (unsigned i = 0; i < count; ++i) {
      const std::int64_t on =
          shift.b == 0 ? 0 : -(static_cast<std::int64_t>(shift.a) * s[i].position + shift.c + shift.b / 2) / shift.b;
      if ((on < 0 ? -on : on) >= static_cast<std::int64_t>(spacing) << 17) return false;
      s[i].position -= static_cast<std::int32_t>(static_cast<std::int64_t>(2 * j - n + 1) * pitch * on / (1 << 17));
    }
  }
  return true;
}

}  // namespace reference

// The fast shift line against the plain one on the same samples.
void ExpectSameShiftLine(const std::vector<ShiftSample>& samples, const std::string& what) {
  Line plain{-1, -1, -1}, fast{-2, -2, -2};
  const bool plainFound = reference::FitShiftLine(samples, plain);
  std::vector<ShiftSample> work = samples, scratch(samples.size() + 1);
  const bool fastFound = FitShiftLine(work.data(), static_cast<unsigned>(work.size()), scratch.data(), fast);
  ASSERT_EQ(fastFound, plainFound) << what;
  if (!plainFound) return;
  ASSERT_EQ(fast.a, plain.a) << what;
  ASSERT_EQ(fast.b, plain.b) << what;
  ASSERT_EQ(fast.c, plain.c) << what;
}

TEST(CompositeLineDifferential, SquareRootIsTheFloorOfTheRoot) {
  SKIP_WITH_PICTURES();
  std::mt19937_64 rng(11);
  std::vector<std::uint64_t> values = {0, 1, 2, 3, 4, 5, 8, 9, 15, 16, 17, 0xFFFFFFFFull, 0x100000000ull,
                                       0xFFFFFFFE00000001ull, 0xFFFFFFFFFFFFFFFEull, 0x8000000000000000ull};
  for (std::uint64_t r : {std::uint64_t{3}, std::uint64_t{1000}, std::uint64_t{65535}, std::uint64_t{3037000499},
                          std::uint64_t{4294967295}}) {
    values.push_back(r * r - 1), values.push_back(r * r), values.push_back(r * r + 1);
  }
  for (int i = 0; i < 20000; ++i) values.push_back(rng() >> (rng() % 64));
  for (std::uint64_t v : values) ASSERT_EQ(SquareRoot(v), reference::SquareRoot(v)) << v;
  // The old first step overflowed here (a + 1 wrapped to 0) and divided by zero.
  EXPECT_EQ(SquareRoot(0xFFFFFFFFFFFFFFFFull), 0xFFFFFFFFull);
}

// Newton's steps from any start at or above the root: the root itself, just past it, the bound the
// sweep takes from two windows' roots, twice the root, far above it.
TEST(CompositeLineDifferential, SquareRootFromAnyStartAboveIsTheFloorOfTheRoot) {
  SKIP_WITH_PICTURES();
  std::mt19937_64 rng(13);
  std::vector<std::uint64_t> values = {0, 1, 2, 3, 4, 15, 16, 17, 0xFFFFFFFFull, 0x100000000ull, 0xFFFFFFFFFFFFFFFEull};
  for (std::uint64_t r : {std::uint64_t{3}, std::uint64_t{256}, std::uint64_t{65535}, std::uint64_t{65536},
                          std::uint64_t{4294967295}}) {
    values.push_back(r * r - 1), values.push_back(r * r), values.push_back(r * r + 1);
  }
  for (int i = 0; i < 20000; ++i) values.push_back(rng() >> (rng() % 64));
  // Products of two window squares below 2^32, started from (ra + 1)(rb + 1) - 1.
  for (int i = 0; i < 20000; ++i) {
    const std::uint64_t qa = rng() >> (32 + rng() % 32), qb = rng() >> (32 + rng() % 32);
    const std::uint64_t ra = reference::SquareRoot(qa), rb = reference::SquareRoot(qb);
    const std::uint64_t above = (ra + 1) * (rb + 1) - 1;
    ASSERT_EQ(SquareRootFrom(qa * qb, above > 0 ? above : 1), reference::SquareRoot(qa * qb)) << qa << " " << qb;
  }
  for (std::uint64_t v : values) {
    const std::uint64_t root = reference::SquareRoot(v);
    for (std::uint64_t above : {root, root + 1, root + 2, 2 * root + 1, root + 100000, std::uint64_t{0xFFFFFFFF}}) {
      if (above < root || above == 0) continue;
      ASSERT_EQ(SquareRootFrom(v, above), root) << v << " from " << above;
    }
  }
}

// The beating root from a value's unsquared correlation, for every r a window can give (up to 2^17).
TEST(CompositeLineDifferential, BeatingRootOfEveryCorrelationMatchesItsBest) {
  SKIP_WITH_PICTURES();
  for (std::int64_t r = 0; r <= 131072; ++r) {
    ASSERT_EQ(Correlation::BeatingRootOf(r), Correlation::BeatingRoot(r * r / 65536)) << r;
  }
}

// A value started from the windows' roots is the value, with its unsquared correlation: random window
// squares below 2^32 (the roots' range), covariances across their whole range and at both ends.
TEST(CompositeLineDifferential, ValueFromTheRootsMatchesTheValue) {
  SKIP_WITH_PICTURES();
  std::mt19937_64 rng(17);
  for (int trial = 0; trial < 40000; ++trial) {
    const std::int64_t qa = static_cast<std::int64_t>(rng() >> (32 + rng() % 32));
    const std::int64_t qb = static_cast<std::int64_t>(rng() >> (32 + rng() % 32));
    const std::uint64_t ra = reference::SquareRoot(static_cast<std::uint64_t>(qa));
    const std::uint64_t rb = reference::SquareRoot(static_cast<std::uint64_t>(qb));
    const std::int64_t root = static_cast<std::int64_t>(
        reference::SquareRoot(static_cast<std::uint64_t>(qa) * static_cast<std::uint64_t>(qb)));
    const std::int64_t p = trial % 5 == 0 ? root : trial % 5 == 1 ? -root
                                                 : root == 0 ? 0 : static_cast<std::int64_t>(rng() % (2 * root + 1)) - root;
    std::int64_t r = -1;
    ASSERT_EQ(Correlation::ValueFrom(p, qa, qb, (ra + 1) * (rb + 1) - 1, r), Correlation::Value(p, qa, qb))
        << qa << " " << qb << " " << p;
    ASSERT_EQ(r, root == 0 ? 0 : p * 65536 / root) << qa << " " << qb << " " << p;
  }
}

// A line less its average, as the correction slides its covariances over it.
std::vector<PickLineElement> Centred(const std::vector<PickLineElement>& line, std::int32_t average) {
  std::vector<PickLineElement> out = line;
  for (PickLineElement& e : out) e.level -= average;
  return out;
}

// Slides the covariance over two lines at one offset (both sides of the pair on the same window),
// with the sums of squares from the per-line tables, and compares every window with the recomputed
// one; the test against a best without the square root must say what comparing the recomputed
// value says, for bests at and around the value and across the whole range.
void ExpectSameAlong(const std::vector<PickLineElement>& a, const std::vector<PickLineElement>& b, int w, int offset,
                     std::int32_t averageA, std::int32_t averageB, int positions) {
  const unsigned starts = static_cast<unsigned>(positions);
  std::vector<std::int64_t> qa(starts), qb(starts);
  WindowSquares(a.data(), averageA, w, starts, qa.data());
  WindowSquares(b.data() + offset, averageB, w, starts, qb.data());
  const std::vector<PickLineElement> ca = Centred(a, averageA), cb = Centred(b, averageB);
  SlidingCovariancePair c;
  c.Start(ca.data(), cb.data() + offset, cb.data() + offset, w);
  for (int k = 0; k < positions; ++k) {
    if (k > 0) c.Next();
    const std::int64_t value = reference::Correlate(a.data() + k, averageA, b.data() + offset + k, averageB, w);
    ASSERT_EQ(Correlation::Value(c.Up(), qa[k], qb[k]), value)
        << "window " << w << " offset " << offset << " position " << k;
    ASSERT_EQ(c.Down(), c.Up()) << "window " << w << " offset " << offset << " position " << k;
    for (std::int64_t best : {value - 2, value - 1, value, value + 1, std::int64_t{0}, std::int64_t{1},
                              std::int64_t{k * 37 % 65537}, std::int64_t{65535}, std::int64_t{65536}}) {
      if (best < 0) continue;
      ASSERT_EQ(Correlation::Beats(c.Up(), qa[k], qb[k], Correlation::BeatingRoot(best)), value > best)
          << "window " << w << " offset " << offset << " position " << k << " best " << best;
    }
  }
}

TEST(CompositeLineDifferential, BeatingRootIsTheLeastRootThatBeats) {
  SKIP_WITH_PICTURES();
  for (std::int64_t best = 0; best <= 65536; ++best) {
    const std::uint64_t r = Correlation::BeatingRoot(best), bound = 65536ull * static_cast<std::uint64_t>(best + 1);
    ASSERT_GE(r * r, bound) << best;
    ASSERT_LT((r - 1) * (r - 1), bound) << best;
  }
}

std::vector<PickLineElement> Line(const std::vector<std::int32_t>& levels) {
  std::vector<PickLineElement> out;
  for (std::size_t i = 0; i < levels.size(); ++i) out.push_back(PickLineElement{static_cast<std::int32_t>(i) << 8, levels[i]});
  return out;
}

TEST(CompositeLineDifferential, CorrelationMatchesEveryWindowOnRandomLines) {
  SKIP_WITH_PICTURES();
  std::mt19937 rng(7);
  // Level ranges: a 10-bit line, a sharpened line overshooting on both sides, and bars with flat runs
  // (windows without variance give 0).
  struct Kind {
    std::int32_t low, high;
    int run;  // entries per constant run; 1 for noise
  };
  const Kind kinds[] = {{0, 1023, 1}, {-2000, 4000, 1}, {100, 900, 9}, {500, 501, 1}, {0, 1023, 70}};
  for (const Kind& kind : kinds) {
    for (int trial = 0; trial < 12; ++trial) {
      const int length = 300 + static_cast<int>(rng() % 400);
      std::uniform_int_distribution<std::int32_t> level(kind.low, kind.high);
      std::vector<std::int32_t> la(length), lb(length);
      const int run = kind.run > 0 ? kind.run : 1;
      for (int i = 0; i < length; ++i) {
        la[i] = i % run == 0 ? level(rng) : la[i - 1];
        lb[i] = i % run == 0 ? level(rng) : lb[i - 1];
      }
      if (trial % 3 == 0) lb = la;  // the same bars: the best correlation
      const int w = 16 + static_cast<int>(rng() % 49);
      const int offset = static_cast<int>(rng() % 40);
      const std::int32_t averageA = level(rng), averageB = level(rng);
      ExpectSameAlong(Line(la), Line(lb), w, offset, averageA, averageB, length - w - offset);
    }
  }
}

// Two correlations over one line a and two offsets of line b stepped together, as the line
// correction steps its two sides, against every window recomputed.
TEST(CompositeLineDifferential, PairedStepsMatchEveryWindowOnRandomLines) {
  SKIP_WITH_PICTURES();
  std::mt19937 rng(13);
  for (int trial = 0; trial < 60; ++trial) {
    const int length = 300 + static_cast<int>(rng() % 400);
    const std::int32_t low = trial % 2 == 0 ? 0 : -2000, high = trial % 2 == 0 ? 1023 : 4000;
    std::uniform_int_distribution<std::int32_t> level(low, high);
    std::vector<std::int32_t> la(length), lb(length);
    for (int i = 0; i < length; ++i) la[i] = level(rng), lb[i] = trial % 3 == 0 ? la[i] : level(rng);
    const std::vector<PickLineElement> a = Line(la), b = Line(lb);
    const int w = 16 + static_cast<int>(rng() % 49);
    const int up = 40 + static_cast<int>(rng() % 40), down = static_cast<int>(rng() % 40);
    const std::int32_t averageA = level(rng), averageB = level(rng);
    // Line b's table from its first entry, as the correction keeps one table per line for both sides.
    const unsigned positions = static_cast<unsigned>(length - w - up);
    std::vector<std::int64_t> qa(positions), qb(positions + static_cast<unsigned>(up));
    WindowSquares(a.data(), averageA, w, positions, qa.data());
    WindowSquares(b.data(), averageB, w, positions + static_cast<unsigned>(up), qb.data());
    const std::vector<PickLineElement> ca = Centred(a, averageA), cb = Centred(b, averageB);
    SlidingCovariancePair pair;
    pair.Start(ca.data(), cb.data() + up, cb.data() + down, w);
    for (unsigned k = 0; k < positions; ++k) {
      if (k > 0) pair.Next();
      ASSERT_EQ(Correlation::Value(pair.Up(), qa[k], qb[up + k]),
                reference::Correlate(a.data() + k, averageA, b.data() + up + k, averageB, w))
          << "trial " << trial << " position " << k;
      ASSERT_EQ(Correlation::Value(pair.Down(), qa[k], qb[down + k]),
                reference::Correlate(a.data() + k, averageA, b.data() + down + k, averageB, w))
          << "trial " << trial << " position " << k;
    }
  }
}

// The positions' least in lanes, shared by every pass as in the correction: laid again from least
// when a pass without lanes ran since (stale).
struct LaneLeast {
  std::vector<std::int32_t> rows;
  bool stale = true;
  std::uint32_t* For(const std::vector<std::uint32_t>& from, int positions) {
    const int chunk = (positions + 3) / 4;
    if (stale) {
      rows.assign(4 * static_cast<std::size_t>(chunk), 0);
      LayLanes(reinterpret_cast<const std::int32_t*>(from.data()), 1, chunk, 0, chunk, 0, positions, rows.data());
      stale = false;
    }
    return reinterpret_cast<std::uint32_t*>(rows.data());
  }
};

// A pair of lines (row 0 at position 0, `margin` entries before it) laid in lanes as the correction
// lays them: line a from row 0, line b `reach` rows before and past, with their window roots.
struct LaidPair {
  std::vector<std::int32_t> a, b, ra, rb;
  SweepLanes lanes;
  LaidPair(const std::vector<PickLineElement>& la, const std::vector<PickLineElement>& lb,
           const std::vector<std::uint32_t>& roa, const std::vector<std::uint32_t>& rob, int margin, int reach, int w,
           int positions) {
    const int chunk = (positions + 3) / 4, length = static_cast<int>(la.size()), starts = static_cast<int>(roa.size());
    a.resize(4 * static_cast<std::size_t>(chunk + w)), b.resize(4 * static_cast<std::size_t>(chunk + w + 2 * reach));
    ra.resize(4 * static_cast<std::size_t>(chunk)), rb.resize(4 * static_cast<std::size_t>(chunk + 2 * reach));
    LayLanes(&la[margin].level, 2, chunk, 0, chunk + w, -margin, length - margin, a.data());
    LayLanes(&lb[margin].level, 2, chunk, -reach, chunk + w + reach, -margin, length - margin, b.data());
    LayLanes(reinterpret_cast<const std::int32_t*>(roa.data() + margin), 1, chunk, 0, chunk, -margin, starts - margin,
             ra.data());
    LayLanes(reinterpret_cast<const std::int32_t*>(rob.data() + margin), 1, chunk, -reach, chunk + reach, -margin,
             starts - margin, rb.data());
    lanes = SweepLanes{chunk, a.data(), b.data() + 4 * reach, reinterpret_cast<const std::uint32_t*>(ra.data()),
                       reinterpret_cast<const std::uint32_t*>(rb.data() + 4 * reach), nullptr};
  }
  const SweepLanes* With(LaneLeast& least, const std::vector<std::uint32_t>& from, int positions) {
    lanes.least = least.For(from, positions);
    return &lanes;
  }
};

// The line correction's sweep over one offset in its straightforward form: one loop for every kind of
// offset, each side's correlation slid and tested at every position.
void SweepOffsetPlain(const PickLineElement* a, const PickLineElement* b, const std::int64_t* qa,
                      const std::int64_t* qb, int w, int i, int e, bool first, int positions, std::int64_t* best,
                      std::uint32_t* least, std::int32_t* shifts) {
  SlidingCovariancePair pair;
  pair.Start(a, b + i, b - i, w);
  const std::int64_t* qbUp = qb + i;
  const std::int64_t* qbDown = qbUp - 2 * i;
  for (int k = 0; k < positions; ++k) {
    if (k > 0) pair.Next();
    const std::int64_t up = pair.Up(), down = pair.Down();
    const bool upCounts = first || Correlation::Beats(up, qa[k], qbUp[k], least[k]);
    const bool downCounts = i > 0 && (first || Correlation::Beats(down, qa[k], qbDown[k], least[k]));
    if (!upCounts && !downCounts) continue;
    const std::int64_t plus = upCounts ? Correlation::Value(up, qa[k], qbUp[k]) : INT64_MIN;
    const std::int64_t minus = downCounts ? Correlation::Value(down, qa[k], qbDown[k]) : INT64_MIN;
    const std::int64_t better = plus >= minus ? plus : minus;
    const int sign = plus >= minus ? 1 : -1;
    if (better > best[k]) {
      best[k] = better;
      least[k] = Correlation::BeatingRoot(better);
      shifts[k] = static_cast<std::int32_t>(sign * (static_cast<std::int64_t>(i) << 16) / e);
    } else if (first) {
      shifts[k] = static_cast<std::int32_t>(sign * (std::int64_t{1} << 16) / (2 * e));
    }
  }
}

// Whole sweeps as the correction runs them (offsets 0 .. 2d, the first pass at offset 1, some passes
// twice with a closer pair) over random pairs of lines: unrelated, the same bars drifting, and flat
// runs, and strong bars (window roots near 2^16) between runs of zero levels longer than a window
// (flat windows on one line or both); every pass leaves the plain form's bests, roots and shifts.
TEST(CompositeLineDifferential, OffsetSweepMatchesThePlainForm) {
  SKIP_WITH_PICTURES();
  std::mt19937 rng(31);
  for (int trial = 0; trial < 120; ++trial) {
    const int d = 1 + static_cast<int>(rng() % 12), w = 8 + static_cast<int>(rng() % 40);
    // Up to a few of the wide sweep's blocks of positions, ending anywhere in one.
    const int positions = 20 + static_cast<int>(rng() % 700);
    const int margin = 2 * d + 1, length = margin + positions + w + margin;
    const int kind = trial % 4;
    const std::int32_t low = kind == 1 ? -2000 : kind == 3 ? -8000 : -500, high = kind == 1 ? 4000 : kind == 3 ? 8000 : 500;
    std::uniform_int_distribution<std::int32_t> level(low, high);
    auto zero = [&](int t) { return kind == 3 && (t / 97) % 3 == 0; };
    std::vector<std::int32_t> la(length);
    for (int t = 0; t < length; ++t) {
      la[t] = zero(t) ? 0 : kind == 2 && t % 7 != 0 && t > 0 ? la[t - 1] : level(rng);
    }
    // The pair d apart and the closer one, each drifting its own way.
    std::vector<PickLineElement> b[2];
    std::vector<std::int64_t> qb[2];
    const unsigned starts = static_cast<unsigned>(length - w + 1);
    for (int pair = 0; pair < 2; ++pair) {
      std::vector<std::int32_t> lb(length);
      const int drift = static_cast<int>(rng() % (2 * d + 1)) - d;
      for (int t = 0; t < length; ++t) {
        const int from = t + drift;
        lb[t] = kind == 0 ? level(rng) : (from >= 0 && from < length ? la[from] : level(rng)) + level(rng) / 8;
        if (zero(t + 40 * pair)) lb[t] = 0;
      }
      b[pair] = Line(lb);
      qb[pair].resize(starts);
      WindowSquares(b[pair].data(), 0, w, starts, qb[pair].data());
    }
    const std::vector<PickLineElement> a = Line(la);
    std::vector<std::int64_t> qa(starts);
    WindowSquares(a.data(), 0, w, starts, qa.data());
    // The windows' roots, for the form that tells most sides apart without a division.
    auto rootsOf = [](const std::vector<std::int64_t>& q) {
      std::vector<std::uint32_t> r(q.size());
      for (std::size_t t = 0; t < q.size(); ++t) {
        EXPECT_LE(q[t], std::int64_t{UINT32_MAX});  // as the correction roots them
        r[t] = static_cast<std::uint32_t>(reference::SquareRoot(static_cast<std::uint64_t>(q[t])));
      }
      return r;
    };
    const std::vector<std::uint32_t> ra = rootsOf(qa), rb[2] = {rootsOf(qb[0]), rootsOf(qb[1])};
    // Forms: 0 without roots, 1 plain, 2 rooted (wide where the host has the lanes), 3 rooted sliding,
    // 4 rooted in lanes (where the host slides them).
    std::vector<std::int64_t> best[5];
    std::vector<std::uint32_t> least[5];
    std::vector<std::int32_t> shifts[5];
    LaidPair laid[2] = {LaidPair(a, b[0], ra, rb[0], margin, 2 * d, w, positions),
                        LaidPair(a, b[1], ra, rb[1], margin, 2 * d, w, positions)};
    LaneLeast laneLeast;
    for (int f = 0; f < 5; ++f) {
      best[f].assign(positions, 0);
      least[f].assign(positions, Correlation::BeatingRoot(0));
      shifts[f].assign(positions, 0);
    }
    for (int i = 0; i <= 2 * d; ++i) {
      for (int pass = 0; pass < (i > 0 && i < 2 * d ? 2 : 1); ++pass) {
        const int e = pass == 0 ? d : 2 * i * d / (2 * i + 1) + 1;
        const bool first = i == 1 && pass == 0;
        const PickLineElement* bp = b[pass].data() + margin;
        const std::int64_t* qbp = qb[pass].data() + margin;
        SweepOffset(a.data() + margin, bp, qa.data() + margin, qbp, nullptr, nullptr, w, i, e, first, positions,
                    best[0].data(), least[0].data(), shifts[0].data());
        SweepOffsetPlain(a.data() + margin, bp, qa.data() + margin, qbp, w, i, e, first, positions, best[1].data(),
                         least[1].data(), shifts[1].data());
        SweepOffset(a.data() + margin, bp, qa.data() + margin, qbp, ra.data() + margin, rb[pass].data() + margin, w, i,
                    e, first, positions, best[2].data(), least[2].data(), shifts[2].data());
        SweepOffset(a.data() + margin, bp, qa.data() + margin, qbp, ra.data() + margin, rb[pass].data() + margin, w, i,
                    e, first, positions, best[3].data(), least[3].data(), shifts[3].data(), false);
        // The first pass slides: the lanes' least is laid again after it.
        SweepOffset(a.data() + margin, bp, qa.data() + margin, qbp, ra.data() + margin, rb[pass].data() + margin, w, i,
                    e, first, positions, best[4].data(), least[4].data(), shifts[4].data(), true,
                    first ? nullptr : laid[pass].With(laneLeast, least[4], positions));
        if (first) laneLeast.stale = true;
        for (int f : {0, 2, 3, 4}) {
          ASSERT_EQ(best[f], best[1]) << "trial " << trial << " offset " << i << " pass " << pass << " form " << f;
          ASSERT_EQ(least[f], least[1]) << "trial " << trial << " offset " << i << " pass " << pass << " form " << f;
          ASSERT_EQ(shifts[f], shifts[1]) << "trial " << trial << " offset " << i << " pass " << pass << " form " << f;
        }
      }
    }
  }
}

// Whole sweeps in the correction's order of passes (offsets 0 .. 2d at distance d, the closer pair
// between the ends), every pass in the plain form, or, when beyond is set, the passes after the last
// one with i < e (or the first) through SweepBeyondReach.
void WholeSweep(const std::vector<PickLineElement>* a, const std::vector<PickLineElement>* b,
                const std::vector<std::int64_t>* qa, const std::vector<std::int64_t>* qb,
                const std::vector<std::uint32_t>* ra, const std::vector<std::uint32_t>* rb, int d, int w, int margin,
                int positions, bool beyond, std::vector<std::int32_t>& shifts, bool wide = true,
                LaidPair* laid = nullptr) {
  std::vector<std::int64_t> best(positions, 0);
  std::vector<std::uint32_t> least(positions, Correlation::BeatingRoot(0));
  shifts.assign(positions, 0);
  LaneLeast laneLeast;
  const int lastInReach = LastPassInReach(d);
  for (int i = 0, index = 0; i <= 2 * d; ++i) {
    int distances[2];
    const int count = SweepDistances(i, d, distances);
    for (int pass = 0; pass < count; ++pass, ++index) {
      const int e = distances[pass];
      if (e < 1) continue;
      const PickLineElement* ap = a[pass].data() + margin;
      const PickLineElement* bp = b[pass].data() + margin;
      const std::int64_t* qap = qa[pass].data() + margin;
      const std::int64_t* qbp = qb[pass].data() + margin;
      if (beyond && index > lastInReach) {
        SweepBeyondReach(ap, bp, qap, qbp, ra == nullptr ? nullptr : ra[pass].data() + margin,
                         rb == nullptr ? nullptr : rb[pass].data() + margin, w, i, positions, least.data(),
                         shifts.data(), wide, laid == nullptr ? nullptr : laid[pass].With(laneLeast, least, positions));
      } else {
        laneLeast.stale = true;
        SweepOffsetPlain(ap, bp, qap, qbp, w, i, e, i == 1 && pass == 0, positions, best.data(), least.data(),
                         shifts.data());
      }
    }
  }
}

// The passes left past the last one in reach: each has its offset at or past its distance and is
// not the first (offset 1 at distance d), and the pass just before them is either.
TEST(CompositeLineDifferential, PassesPastReachSetNoShiftWithinReach) {
  SKIP_WITH_PICTURES();
  for (int d = 1; d <= 64; ++d) {
    const int last = LastPassInReach(d);
    int index = 0;
    for (int i = 0; i <= 2 * d; ++i) {
      int distances[2];
      const int count = SweepDistances(i, d, distances);
      for (int pass = 0; pass < count; ++pass, ++index) {
        const bool inReach = i < distances[pass] || (i == 1 && pass == 0);
        if (index > last) {
          EXPECT_FALSE(inReach) << "d " << d << " offset " << i << " pass " << pass;
        }
        if (index == last) {
          EXPECT_TRUE(inReach) << "d " << d << " offset " << i << " pass " << pass;
        }
      }
    }
    if (d >= 3) {
      EXPECT_LT(last, index - 1) << "d " << d;  // some passes lie past reach
    }
  }
}

// The passes past reach only tell which positions a later side puts out of reach: every shift the
// shift line may take (within one entry per line) is the plain sweep's, and every one it drops is
// dropped, with and without the windows' roots. Lines unrelated, drifting within and past d, and
// with flat runs, or strong (window roots near 2^16) between runs of zero levels longer than a window.
TEST(CompositeLineDifferential, SweepBeyondReachKeepsThePlainSweepsShifts) {
  SKIP_WITH_PICTURES();
  std::mt19937 rng(67);
  struct Case {
    int d, drift, kind;  // drift: the largest drift of the second line, in entries
  };
  const Case cases[] = {{3, 3, 1},   {5, 9, 1},   {8, 2, 1},  {8, 16, 1},   {12, 30, 1}, {20, 20, 1}, {4, 0, 0},
                        {10, 0, 0},  {6, 6, 2},   {16, 40, 2}, {64, 64, 1}, {64, 10, 0}, {8, 12, 3}, {24, 30, 3}};
  int outOfReach = 0, inReach = 0;
  for (const Case& c : cases) {
    for (int trial = 0; trial < 6; ++trial) {
      const int d = c.d, w = 8 + static_cast<int>(rng() % 57);
      const int positions = 30 + static_cast<int>(rng() % 700);
      const int margin = 2 * d + 1, length = margin + positions + w + margin;
      std::uniform_int_distribution<std::int32_t> level(c.kind == 3 ? -7000 : -2000, c.kind == 3 ? 7000 : 4000);
      auto zero = [&](int t) { return c.kind == 3 && (t / 150) % 3 == 0; };
      std::vector<PickLineElement> a[2], b[2];
      std::vector<std::int64_t> qa[2], qb[2];
      std::vector<std::uint32_t> ra[2], rb[2];
      const unsigned starts = static_cast<unsigned>(length - w + 1);
      for (int pair = 0; pair < 2; ++pair) {
        std::vector<std::int32_t> la(length), lb(length);
        for (int t = 0; t < length; ++t) {
          la[t] = zero(t) ? 0 : c.kind == 2 && t % 9 != 0 && t > 0 ? la[t - 1] : level(rng);
        }
        // A drift that wanders along the line.
        int drift = c.drift == 0 ? 0 : static_cast<int>(rng() % (2 * c.drift + 1)) - c.drift;
        for (int t = 0; t < length; ++t) {
          if (c.drift > 0 && rng() % 40 == 0) drift = static_cast<int>(rng() % (2 * c.drift + 1)) - c.drift;
          const int from = t + drift;
          lb[t] = c.kind == 0 ? level(rng) : (from >= 0 && from < length ? la[from] : level(rng)) + level(rng) / 8;
          if (zero(t + 70 * pair)) lb[t] = 0;
        }
        a[pair] = Line(la), b[pair] = Line(lb);
        for (auto* q : {&qa[pair], &qb[pair]}) q->resize(starts);
        WindowSquares(a[pair].data(), 0, w, starts, qa[pair].data());
        WindowSquares(b[pair].data(), 0, w, starts, qb[pair].data());
        for (auto [q, r] : {std::pair{&qa[pair], &ra[pair]}, std::pair{&qb[pair], &rb[pair]}}) {
          r->resize(starts);
          for (unsigned t = 0; t < starts; ++t) {
            ASSERT_LE((*q)[t], std::int64_t{UINT32_MAX});  // as the correction roots them
            (*r)[t] = static_cast<std::uint32_t>(reference::SquareRoot(static_cast<std::uint64_t>((*q)[t])));
          }
        }
      }
      std::vector<std::int32_t> plain, fast, rooted, sliding;
      WholeSweep(a, b, qa, qb, nullptr, nullptr, d, w, margin, positions, false, plain);
      WholeSweep(a, b, qa, qb, nullptr, nullptr, d, w, margin, positions, true, fast);
      WholeSweep(a, b, qa, qb, ra, rb, d, w, margin, positions, true, rooted);
      WholeSweep(a, b, qa, qb, ra, rb, d, w, margin, positions, true, sliding, false);
      LaidPair laid[2] = {LaidPair(a[0], b[0], ra[0], rb[0], margin, 2 * d, w, positions),
                          LaidPair(a[1], b[1], ra[1], rb[1], margin, 2 * d, w, positions)};
      std::vector<std::int32_t> laned;
      WholeSweep(a, b, qa, qb, ra, rb, d, w, margin, positions, true, laned, true, laid);
      // The rooted passes four positions at a time (in blocks or lanes) leave what the sliding ones
      // leave, to the shift.
      ASSERT_EQ(rooted, sliding) << "d " << d << " trial " << trial;
      ASSERT_EQ(laned, sliding) << "d " << d << " trial " << trial;
      for (int k = 0; k < positions; ++k) {
        const bool reach = std::abs(plain[k]) <= 0xFFFF;
        (reach ? inReach : outOfReach) += 1;
        for (const std::vector<std::int32_t>* f : {&fast, &rooted, &sliding}) {
          if (reach) {
            ASSERT_EQ((*f)[k], plain[k]) << "d " << d << " trial " << trial << " position " << k;
          } else {
            ASSERT_GT(std::abs((*f)[k]), 0xFFFF) << "d " << d << " trial " << trial << " position " << k;
          }
        }
      }
    }
  }
  // Both outcomes are met often.
  EXPECT_GT(outOfReach, 1000);
  EXPECT_GT(inReach, 1000);
}

// Window roots slid along a table against each root taken afresh: tables of sharpened lines (jumps
// as an edge enters a flat window, both ways), runs of equal squares, squares at and around
// perfect squares and up to 2^32 - 1; a square past it, or below zero, is refused.
TEST(CompositeLineDifferential, WindowRootsAreTheFloorsOfTheRoots) {
  SKIP_WITH_PICTURES();
  std::mt19937 rng(53);
  for (int trial = 0; trial < 200; ++trial) {
    const unsigned starts = 1 + rng() % 2464;
    std::vector<std::int64_t> squares(starts);
    const int kind = trial % 4;
    std::int64_t q = static_cast<std::int64_t>(rng() % 100000);
    for (unsigned t = 0; t < starts; ++t) {
      if (kind == 0) q = static_cast<std::int64_t>(rng() % 4000000000u);                 // anywhere
      if (kind == 1) q += static_cast<std::int64_t>(rng() % 2001) - 1000 + (t % 97 == 0 ? 3000000 : 0);  // slides, edges
      if (kind == 2) {                                                                    // at perfect squares
        const std::int64_t r = static_cast<std::int64_t>(rng() % 65536);
        q = r * r + static_cast<std::int64_t>(rng() % 3) - 1;
      }
      if (kind == 3 && t % 50 == 0) q = static_cast<std::int64_t>(rng() % 1000);          // long equal runs
      if (q < 0) q = 0;
      if (q > static_cast<std::int64_t>(UINT32_MAX)) q = UINT32_MAX;
      squares[t] = q;
    }
    // Both forms: the host's floating-point root (where it has one) and Newton's steps.
    for (bool floating : {true, false}) {
      std::vector<std::uint32_t> roots(starts, 7);
      ASSERT_TRUE(WindowRoots(squares.data(), starts, roots.data(), floating)) << "trial " << trial;
      for (unsigned t = 0; t < starts; ++t) {
        ASSERT_EQ(roots[t], reference::SquareRoot(static_cast<std::uint64_t>(squares[t])))
            << "trial " << trial << " start " << t << " floating " << floating;
      }
    }
  }
  // Every perfect square below 2^32 and its neighbours, through both forms.
  std::vector<std::int64_t> around;
  for (std::int64_t r = 0; r <= 65535; ++r) {
    for (std::int64_t d : {-1, 0, 1}) {
      if (r * r + d >= 0 && r * r + d <= static_cast<std::int64_t>(UINT32_MAX)) around.push_back(r * r + d);
    }
  }
  around.push_back(UINT32_MAX);
  for (bool floating : {true, false}) {
    std::vector<std::uint32_t> roots(around.size());
    ASSERT_TRUE(WindowRoots(around.data(), static_cast<unsigned>(around.size()), roots.data(), floating));
    for (std::size_t t = 0; t < around.size(); ++t) {
      ASSERT_EQ(roots[t], reference::SquareRoot(static_cast<std::uint64_t>(around[t])))
          << around[t] << " floating " << floating;
    }
  }
  const std::int64_t beyond[] = {std::int64_t{UINT32_MAX} + 1, -1};
  for (std::int64_t q : beyond) {
    std::vector<std::int64_t> squares = {4, 9, q, 16};
    std::vector<std::uint32_t> roots(squares.size());
    for (bool floating : {true, false}) {
      EXPECT_FALSE(WindowRoots(squares.data(), static_cast<unsigned>(squares.size()), roots.data(), floating)) << q;
    }
  }
}

// The entries to insert, told without a division, against the quotient capped at the density: gaps
// at and around every multiple of the pitch the count turns on (both signs), edges of the operands.
TEST(CompositeLineDifferential, EntriesToInsertMatchTheCappedQuotient) {
  SKIP_WITH_PICTURES();
  std::mt19937 rng(7);
  const std::int32_t pitches[] = {1, 2, 3, 200, 256, 1000, 65537, (INT32_MAX / 2) - 1, INT32_MAX / 2, INT32_MAX};
  for (const int h : {2, 3}) {
    for (const std::int32_t pitch : pitches) {
      const EntriesToInsert entries(pitch, h);
      auto check = [&](std::int64_t gap) {
        const std::int64_t plain = (pitch + h * gap) / (2 * static_cast<std::int64_t>(pitch)) - 1;
        const std::int64_t capped = plain < 0 ? -1 : plain > h ? h : plain;
        ASSERT_EQ(entries(gap), capped) << "gap " << gap << " pitch " << pitch << " h " << h;
        ASSERT_EQ(entries.None(gap), capped == 0) << "gap " << gap << " pitch " << pitch << " h " << h;
      };
      for (std::int64_t m = -12; m <= 12; ++m) {
        // Numerator pitch + h gap at 2 m pitch, and the gaps beside it.
        const std::int64_t at = (2 * m * pitch - pitch) / h;
        for (std::int64_t d = -2; d <= 2; ++d) check(at + d);
      }
      for (const std::int64_t edge : {std::int64_t{0}, std::int64_t{INT32_MAX}, std::int64_t{INT32_MIN},
                                      std::int64_t{UINT32_MAX}, -std::int64_t{UINT32_MAX}}) {
        check(edge);
      }
      for (int t = 0; t < 500; ++t) check(static_cast<std::int64_t>(rng() % 4000000) - 2000000);
    }
  }
}

// A composite line's entries taken from the molecule as the line builder first took them: every
// taken entry stored, then the quotient capped at h tells what goes between it and the one before.
bool TakeMoleculeLinePlain(const PickLineElement* molecule, unsigned entries, unsigned m, unsigned stride,
                           std::int32_t pitch, int h, PickLineElement* out, unsigned limit, unsigned& count) {
  count = 0;
  auto insertBetween = [&](unsigned before, int k) {
    if (count + static_cast<unsigned>(k) > limit) return false;
    const PickLineElement next = out[before + 1];
    const PickLineElement prev = out[before];
    for (int j = 0; j < k; ++j) {
      Point p;
      Geometry::CalcDividingPoint(k - j, Point{prev.position, prev.level}, j + 1, Point{next.position, next.level}, p);
      out[before + 1 + j] = PickLineElement{p.x, p.y};
    }
    out[before + 1 + k] = next;
    count += static_cast<unsigned>(k);
    return true;
  };
  for (unsigned at = m; at < entries; at += stride) {
    if (count >= limit) return false;
    out[count++] = molecule[at];
    if (count < 2) continue;
    const std::int64_t x = out[count - 1].position, xp = out[count - 2].position;
    std::int64_t k = (pitch + h * (x - xp)) / (2 * static_cast<std::int64_t>(pitch)) - 1;
    if (k > h) k = h;
    if (k < 0) {
      out[count - 2] = PickLineElement{(out[count - 2].position + out[count - 1].position) / 2,
                                       (out[count - 2].level + out[count - 1].level) / 2};
      --count;
      if (count < 2) continue;
      k = (pitch + h * (out[count - 1].position - out[count - 2].position)) / (2 * pitch) - 1;
      if (k > 0 && !insertBetween(count - 2, static_cast<int>(k))) return false;
    } else if (k > 0 && !insertBetween(count - 2, static_cast<int>(k))) {
      return false;
    }
  }
  return true;
}

// Composite lines taken from random molecules (gaps from none to several pitches, runs of close
// entries that merge, levels of both signs) at every phase of the stride, with room to spare, and
// with limits that cut them short at every stage.
TEST(CompositeLineDifferential, MoleculeLineMatchesThePlainTaking) {
  SKIP_WITH_PICTURES();
  std::mt19937 rng(71);
  const std::int32_t pitches[] = {1, 7, 128, 300};
  for (int trial = 0; trial < 400; ++trial) {
    const int h = 2 + trial % 2;
    const std::int32_t pitch = pitches[(trial / 2) % 4];
    const unsigned stride = 1 + rng() % 36, entries = rng() % 600;
    std::vector<PickLineElement> molecule(entries + 1);
    std::int32_t position = static_cast<std::int32_t>(rng() % 1000) - 500;
    for (unsigned t = 0; t < entries; ++t) {
      const int kind = static_cast<int>(rng() % 4);
      const std::int32_t top = kind == 0 ? 1 : kind == 1 ? pitch / h + 2 : kind == 2 ? 2 * pitch : 6 * pitch;
      position += static_cast<std::int32_t>(rng() % static_cast<unsigned>(top + 1)) / static_cast<std::int32_t>(stride > 4 ? 4 : stride);
      molecule[t] = PickLineElement{position, static_cast<std::int32_t>(rng() % 4001) - 1000};
    }
    const unsigned room = 4 * entries + 8;
    for (const unsigned limit : {room, 0u, 1u, 2u, 3u, static_cast<unsigned>(rng() % (entries / 2 + 1)), entries / stride}) {
      for (unsigned m = 0; m < stride && m < 40; m += 1 + stride / 8) {
        std::vector<PickLineElement> fast(room + 4), plain(room + 4);
        unsigned fastCount = 0, plainCount = 0;
        const bool fastOk = TakeMoleculeLine(molecule.data(), entries, m, stride, pitch, h, fast.data(), limit, fastCount);
        const bool plainOk =
            TakeMoleculeLinePlain(molecule.data(), entries, m, stride, pitch, h, plain.data(), limit, plainCount);
        ASSERT_EQ(fastOk, plainOk) << "trial " << trial << " limit " << limit << " m " << m;
        if (!plainOk) continue;
        ASSERT_EQ(fastCount, plainCount) << "trial " << trial << " limit " << limit << " m " << m;
        for (unsigned t = 0; t < plainCount; ++t) {
          ASSERT_EQ(fast[t].position, plain[t].position) << "trial " << trial << " m " << m << " entry " << t;
          ASSERT_EQ(fast[t].level, plain[t].level) << "trial " << trial << " m " << m << " entry " << t;
        }
      }
    }
  }
}

// The sharpened doubled line against every output from its taps: lines shorter than the filter
// (all ends), just long enough for one inner pair, and long; 10-bit levels, the normalised ones of a
// dark line (up to 1023 * 1023), and lines of only 0 and one high level (every window's extreme
// sums met) at 2^22 - 1 (the largest the 32-bit sums take), 2^22 and 2^23 - 1; levels up to 2^24 - 1
// (the plain taps then stay within an int).
TEST(CompositeLineDifferential, SharpenedLineMatchesEveryOutputFromItsTaps) {
  SKIP_WITH_PICTURES();
  std::mt19937 rng(29);
  const std::int32_t highs[] = {1023, 1023 * 1023, 1023, (1 << 22) - 1, 1023, 1 << 22, (1 << 23) - 1, (1 << 24) - 1};
  for (int trial = 0; trial < 480; ++trial) {
    const unsigned count = trial < 40 ? static_cast<unsigned>(1 + trial) : 1 + static_cast<unsigned>(rng() % 1232);
    const std::int32_t high = highs[trial % 8];
    const bool twoLevels = trial % 8 == 3 || trial % 8 == 5 || trial % 8 == 6;
    std::uniform_int_distribution<std::int32_t> level(0, high);
    std::vector<PickLineElement> line(count);
    for (unsigned i = 0; i < count; ++i) {
      line[i] = PickLineElement{static_cast<std::int32_t>(i * 3 + rng() % 3), twoLevels ? (rng() % 2 == 0 ? 0 : high) : level(rng)};
    }
    std::vector<PickLineElement> fast(2 * count, PickLineElement{-1, -1}), plain(2 * count);
    SharpenDoubled(line.data(), count, fast.data());
    reference::SharpenDoubled(line.data(), count, plain.data());
    for (unsigned o = 0; o < 2 * count; ++o) {
      ASSERT_EQ(fast[o].position, plain[o].position) << "count " << count << " output " << o;
      ASSERT_EQ(fast[o].level, plain[o].level) << "count " << count << " output " << o;
    }
  }
}

// The composite line's nine taps in pairs against the taps one by one, over random levels of both
// signs up to the normalised range.
TEST(CompositeLineDifferential, SharpenedLevelMatchesTheTapsOneByOne) {
  SKIP_WITH_PICTURES();
  static const int kTaps[9] = {1, -2, -7, 6, 20, 6, -7, -2, 1};
  std::mt19937 rng(31);
  std::uniform_int_distribution<std::int32_t> level(-1100000, 1100000);
  for (int trial = 0; trial < 20000; ++trial) {
    PickLineElement p[9];
    for (PickLineElement& e : p) e = PickLineElement{0, trial % 2 == 0 ? level(rng) : level(rng) % 1024};
    std::int64_t plain = 0;
    for (int t = 0; t < 9; ++t) plain += kTaps[t] * p[t].level;
    ASSERT_EQ(SharpenedLevel(p), plain) << "trial " << trial;
  }
}

// Lines as the composite line holds them after moving: mostly rising positions that drift, dip back
// and repeat across lines (ties), some lines empty.
struct Bundle {
  static constexpr unsigned kStride = 64;
  std::vector<PickLineElement> lines;
  std::vector<unsigned> counts;
};

Bundle RandomBundle(std::mt19937& rng, int n) {
  Bundle b;
  b.lines.assign(static_cast<std::size_t>(n) * Bundle::kStride, PickLineElement{0, 0});
  b.counts.assign(static_cast<std::size_t>(n), 0);
  const int kind = static_cast<int>(rng() % 5);
  // The bundle as moved: every line sampled at the same positions, line j drawn back by j * drift
  // (drifts from none to several samples over the bundle, either way).
  const std::int32_t pitch = 1 + static_cast<std::int32_t>(rng() % 600);
  const std::int32_t drift = static_cast<std::int32_t>(rng() % (8 * pitch + 1)) - 4 * pitch;
  const std::int32_t spread = drift / (1 + static_cast<std::int32_t>(rng() % n));
  for (int j = 0; j < n; ++j) {
    const unsigned count = rng() % 5 == 0 ? 0 : static_cast<unsigned>(rng() % Bundle::kStride);
    std::int32_t position = static_cast<std::int32_t>(rng() % 16) - 8;
    for (unsigned i = 0; i < count; ++i) {
      if (kind == 0) position += static_cast<std::int32_t>(rng() % 4);         // rising with ties
      if (kind == 1) position += static_cast<std::int32_t>(rng() % 7) - 2;     // dips back now and then
      if (kind == 2) position = static_cast<std::int32_t>(rng() % 9) - 4;      // no order, many ties
      if (kind == 3) {                                                         // the ends of the range
        position = rng() % 2 == 0 ? INT32_MIN + static_cast<std::int32_t>(rng() % 3)
                                  : INT32_MAX - static_cast<std::int32_t>(rng() % 3);
      }
      if (kind == 4) position = static_cast<std::int32_t>(i) * pitch - j * spread + static_cast<std::int32_t>(rng() % 3);
      b.lines[j * Bundle::kStride + i] = PickLineElement{position, static_cast<std::int32_t>(rng() % 2048) - 300};
    }
    b.counts[j] = count;
  }
  return b;
}

void ExpectSameMerge(const Bundle& b, int n, unsigned capacity) {
  std::vector<PickLineElement> fast(capacity + 1, PickLineElement{-1, -1}), plain = fast;
  unsigned fastWritten = 0, plainWritten = 0;
  const bool fastOk = MergeLines(b.lines.data(), Bundle::kStride, b.counts.data(), n, fast.data(), capacity, fastWritten);
  const bool plainOk =
      reference::MergeLines(b.lines.data(), Bundle::kStride, b.counts.data(), n, plain.data(), capacity, plainWritten);
  ASSERT_EQ(fastOk, plainOk) << n << " lines, capacity " << capacity;
  ASSERT_EQ(fastWritten, plainWritten);
  for (unsigned i = 0; i < plainWritten; ++i) {
    ASSERT_EQ(fast[i].position, plain[i].position) << i;
    ASSERT_EQ(fast[i].level, plain[i].level) << i;
  }
}

TEST(CompositeLineDifferential, MergedLinesMatchTheScanOverAllHeads) {
  SKIP_WITH_PICTURES();
  std::mt19937 rng(23);
  for (int trial = 0; trial < 300; ++trial) {
    const int n = 1 + static_cast<int>(rng() % CompositeLineDecoder::kMaxLines);
    const Bundle b = RandomBundle(rng, n);
    unsigned total = 0;
    for (unsigned c : b.counts) total += c;
    ExpectSameMerge(b, n, total);                       // exactly enough room
    if (total > 0) ExpectSameMerge(b, n, total - 1);    // one short: refused
    ExpectSameMerge(b, n, total / 2);
  }
}

// Bundles whose lines all hold the same count, as the moved bundle gives them: line j at index i near
// i * pitch - j * drift / 16, drifting either way, by nothing (every index's entries tied), by less
// than, about or more than a pitch over the bundle, with ties between neighbouring lines and jitter
// that puts an index's entries out of the lines' order.
TEST(CompositeLineDifferential, MergedEvenBundlesMatchTheScanOverAllHeads) {
  SKIP_WITH_PICTURES();
  std::mt19937 rng(29);
  struct Case {
    int n;
    std::int32_t pitch, drift;  // drift in sixteenths of a position per line
    int jitter;                 // 0: none, else positions moved by up to +-jitter
  };
  // Drifts of a whole pitch over the bundle tie the last entry of one index with the first of the next.
  const Case cases[] = {{2, 10, 160, 0}, {2, 10, -160, 0}, {3, 10, 80, 0},   {3, 10, -80, 0},
                        {1, 10, 0, 0},   {2, 10, 16, 0},   {2, 10, -16, 0},   {5, 8, 0, 0},    {5, 8, 16, 0},
                        {5, 8, -16, 0},  {5, 8, 32, 0},    {5, 8, -32, 0},    {9, 16, 8, 0},   {9, 16, -8, 0},
                        {9, 16, 32, 0},  {9, 16, -32, 0},  {9, 16, 40, 0},    {17, 64, 60, 0}, {17, 64, -64, 0},
                        {17, 64, 65, 0}, {17, 64, -70, 0}, {32, 100, 3, 0},   {32, 100, -50, 0}, {72, 300, 66, 0},
                        {72, 300, -67, 0}, {72, 300, 100, 0}, {9, 16, 16, 1}, {9, 16, -16, 1}, {17, 64, 0, 2},
                        {32, 100, 40, 3}};
  for (const Case& c : cases) {
    for (int trial = 0; trial < 4; ++trial) {
      Bundle b;
      b.lines.assign(static_cast<std::size_t>(c.n) * Bundle::kStride, PickLineElement{0, 0});
      const unsigned count = 1 + static_cast<unsigned>(rng() % Bundle::kStride);
      b.counts.assign(static_cast<std::size_t>(c.n), count);
      const std::int32_t origin = static_cast<std::int32_t>(rng() % 1000) - 500;
      for (int j = 0; j < c.n; ++j) {
        for (unsigned i = 0; i < count; ++i) {
          std::int32_t position = origin + static_cast<std::int32_t>(i) * c.pitch - j * c.drift / 16;
          if (c.jitter > 0) position += static_cast<std::int32_t>(rng() % (2 * c.jitter + 1)) - c.jitter;
          b.lines[j * Bundle::kStride + i] = PickLineElement{position, static_cast<std::int32_t>(rng() % 2048) - 300};
        }
      }
      const unsigned total = count * static_cast<unsigned>(c.n);
      ExpectSameMerge(b, c.n, total);
      ExpectSameMerge(b, c.n, total - 1);
      ExpectSameMerge(b, c.n, total / 2);
      // One line a entry short: the counts differ.
      if (c.n > 1) {
        b.counts[static_cast<std::size_t>(rng() % static_cast<unsigned>(c.n))] -= 1;
        ExpectSameMerge(b, c.n, total);
      }
    }
  }
  // Ties where one index meets the next: positions by index, then by line.
  const std::vector<std::vector<std::int32_t>> tied[] = {
      {{5, 5, 3}, {5, 5, 5}},              // a falling index with its top tied, then an index all tied
      {{9, 9, 9, 4}, {12, 9, 9, 9}},       // falling indices, the top run meeting the next's lowest run
      {{9, 9, 4}, {12, 9, 9}},             // the same with the next index's run starting below
      {{3, 5, 5}, {5, 6, 7}},              // rising, the last line's entry meeting the next's first
      {{5, 3, 3}, {7, 5, 5}, {9, 7, 7}},   // falling with ties at every meeting
      {{4, 4, 4}, {4, 4, 4}, {4, 4, 4}}};  // every entry tied
  for (const auto& indices : tied) {
    const int n = static_cast<int>(indices[0].size());
    Bundle b;
    b.lines.assign(static_cast<std::size_t>(n) * Bundle::kStride, PickLineElement{0, 0});
    b.counts.assign(static_cast<std::size_t>(n), static_cast<unsigned>(indices.size()));
    for (std::size_t i = 0; i < indices.size(); ++i) {
      for (int j = 0; j < n; ++j) {
        b.lines[j * Bundle::kStride + i] = PickLineElement{indices[i][static_cast<std::size_t>(j)], 100 * j + static_cast<std::int32_t>(i)};
      }
    }
    ExpectSameMerge(b, n, static_cast<unsigned>(n * static_cast<int>(indices.size())));
  }
}

// Even bundles taken index by index up to one index that breaks the order, from where the ring goes on:
// the index's entries out of the lines' order, one of them back before the last index's entries or tied
// with them the wrong way, or forward past the next index's; at the first, second and last indices and
// between, rising and falling bundles.
TEST(CompositeLineDifferential, MergedEvenBundlesBrokenAtAnyIndexMatchTheScanOverAllHeads) {
  SKIP_WITH_PICTURES();
  struct Break {
    int kind;        // 0: two lines' entries swapped, 1: an entry back before the last index's,
                     // 2: an entry tied with the last index's last, 3: an entry past the next index's
    bool falling;    // the bundle's indices fall across the lines (drift the other way)
  };
  const Break breaks[] = {{0, false}, {0, true}, {1, false}, {1, true}, {2, false}, {2, true}, {3, false}, {3, true}};
  std::mt19937 rng(59);
  for (const int n : {2, 3, 5, 17, 72}) {
    for (const Break& br : breaks) {
      const unsigned count = 12 + rng() % 20;
      for (const unsigned at : {0u, 1u, 2u, count / 2, count - 2, count - 1}) {
        Bundle b;
        b.lines.assign(static_cast<std::size_t>(n) * Bundle::kStride, PickLineElement{0, 0});
        b.counts.assign(static_cast<std::size_t>(n), count);
        // Index i at i * pitch, the lines a position apart (the whole index within a pitch).
        const std::int32_t pitch = 4 * n;
        for (int j = 0; j < n; ++j) {
          for (unsigned i = 0; i < count; ++i) {
            const std::int32_t position = static_cast<std::int32_t>(i) * pitch + (br.falling ? n - 1 - j : j);
            b.lines[j * Bundle::kStride + i] = PickLineElement{position, static_cast<std::int32_t>(rng() % 2048)};
          }
        }
        const int j = static_cast<int>(rng() % static_cast<unsigned>(n));
        PickLineElement& e = b.lines[j * Bundle::kStride + at];
        const std::int32_t base = static_cast<std::int32_t>(at) * pitch;
        if (br.kind == 0) {
          std::swap(e.position, b.lines[((j + 1) % n) * Bundle::kStride + at].position);
        } else if (br.kind == 1) {
          e.position = base - 2 - static_cast<std::int32_t>(rng() % static_cast<unsigned>(pitch));
        } else if (br.kind == 2) {
          e.position = base - pitch + n - 1;  // the last index's greatest position
        } else {
          e.position = base + pitch + 1 + static_cast<std::int32_t>(rng() % static_cast<unsigned>(pitch));
        }
        const unsigned total = count * static_cast<unsigned>(n);
        ExpectSameMerge(b, n, total);
        ExpectSameMerge(b, n, total - 1);
      }
    }
  }
}

// The shift line's sorts: by absolute shift ascending and by residual descending, many ties, the
// entry's place in the input telling equal ones apart.
TEST(CompositeLineDifferential, StableSortLeavesEqualEntriesAsTheInsertionSortDoes) {
  SKIP_WITH_PICTURES();
  struct Entry {
    std::int32_t shift;
    std::int32_t place;
    std::int64_t residual;
  };
  std::mt19937 rng(31);
  auto byShift = [](const Entry& a, const Entry& b) { return std::abs(a.shift) < std::abs(b.shift); };
  auto byResidual = [](const Entry& a, const Entry& b) { return a.residual > b.residual; };
  for (int trial = 0; trial < 600; ++trial) {
    const unsigned n = trial < 70 ? static_cast<unsigned>(trial) : rng() % 2465;
    const std::int32_t spread = trial % 2 == 0 ? 5 : 70000;
    std::vector<Entry> fast(n);
    for (unsigned i = 0; i < n; ++i) {
      fast[i] = Entry{static_cast<std::int32_t>(rng() % (2 * spread + 1)) - spread, static_cast<std::int32_t>(i),
                      static_cast<std::int64_t>(rng() % static_cast<unsigned>(spread)) << (trial % 3 == 0 ? 33 : 0)};
    }
    // Every fifth trial starts in order already (as the fit's residuals often do), as it is, with one
    // neighbouring pair swapped or with its last entry moved to the front.
    if (trial % 5 == 4 && n > 1) {
      if (trial % 2 == 0) {
        reference::InsertionSort(fast.data(), n, byShift);
      } else {
        reference::InsertionSort(fast.data(), n, byResidual);
      }
      if ((trial / 5) % 3 == 1) {
        const unsigned at = (trial / 15) % 2 == 0 ? n - 2 : rng() % (n - 1);  // the last pair too
        std::swap(fast[at], fast[at + 1]);
      } else if ((trial / 5) % 3 == 2) {
        std::rotate(fast.begin(), fast.end() - 1, fast.end());
      }
    }
    std::vector<Entry> plain = fast, scratch(n);
    if (trial % 2 == 0) {
      StableSort(fast.data(), n, scratch.data(), byShift);
      reference::InsertionSort(plain.data(), n, byShift);
    } else {
      StableSort(fast.data(), n, scratch.data(), byResidual);
      reference::InsertionSort(plain.data(), n, byResidual);
    }
    for (unsigned i = 0; i < n; ++i) ASSERT_EQ(fast[i].place, plain[i].place) << "trial " << trial << " at " << i;
  }
}

// The shift line over samples as the sweep leaves them: shifts of i / e lines (both signs), the half
// offsets, a few beyond one entry per line; positions rising at several pitches. Kinds: shifts at
// random, one shift everywhere (every distance equal: only the ranking of equal ones decides), a
// drifting line with noise and outliers, distances spread over several bytes, a few samples, and
// shifts a unit or two apart around zero (equal distances of samples whose absolute shifts differ).
TEST(CompositeLineDifferential, ShiftLineMatchesTheInsertionSortedFits) {
  SKIP_WITH_PICTURES();
  std::mt19937 rng(41);
  struct Kind {
    const char* name;
    unsigned most;       // samples at most
    std::int32_t pitch;  // position step
  };
  // Positions stay within about 1.3 M (5,000 pixels in 1/256): the fit's 64-bit sums hold any line of a
  // frame, not wider spreads.
  const Kind kinds[] = {{"random", 2464, 512}, {"constant", 2464, 512}, {"drifting", 1200, 300},
                        {"spread", 64, 20000}, {"few", 12, 700},        {"wide", 140, 9000},
                        {"close", 1500, 512}};
  for (int trial = 0; trial < 280; ++trial) {
    const Kind& kind = kinds[trial % 7];
    const unsigned count = trial < 12 ? static_cast<unsigned>(trial) : 1 + rng() % kind.most;
    const int e = 1 + static_cast<int>(rng() % 64), d = e;
    auto offsetShift = [&](int i) { return static_cast<std::int32_t>(static_cast<std::int64_t>(i) * 65536 / e); };
    std::vector<ShiftSample> samples(count);
    std::int32_t position = static_cast<std::int32_t>(rng() % 5000);
    const std::int32_t constant = offsetShift(static_cast<int>(rng() % (d + 1))) * (rng() % 2 == 0 ? 1 : -1);
    const std::int64_t slope = static_cast<std::int64_t>(rng() % 2001) - 1000;
    for (unsigned k = 0; k < count; ++k) {
      position += kind.pitch / 2 + static_cast<std::int32_t>(rng() % static_cast<unsigned>(kind.pitch));
      std::int32_t shift = 0;
      switch (trial % 7) {
        case 1: shift = constant; break;
        case 2: {
          // A drifting line rounded to the sweep's steps, a tenth of the samples anywhere.
          const std::int64_t on = constant + slope * static_cast<std::int64_t>(k) / 16;
          const int i = static_cast<int>((on * e) >> 16);
          shift = rng() % 10 == 0 ? offsetShift(static_cast<int>(rng() % (2 * d + 1)) - d) : offsetShift(i);
          break;
        }
        case 3: shift = static_cast<std::int32_t>(rng() % 0x1FFFF) - 0xFFFF; break;
        case 6: shift = static_cast<std::int32_t>(rng() % 3) - 1 - static_cast<std::int32_t>(trial % 2); break;
        default: shift = offsetShift(static_cast<int>(rng() % (2 * d + 1)) - d); break;
      }
      if (rng() % 20 == 0) shift = (rng() % 2 == 0 ? 1 : -1) * static_cast<std::int32_t>((1 << 16) / (2 * e));
      if (rng() % 25 == 0) shift = (rng() % 2 == 0 ? 1 : -1) * (0x10000 + static_cast<std::int32_t>(rng() % 0x30000));
      samples[k] = ShiftSample{position, shift, -1};
    }
    ExpectSameShiftLine(samples, std::string(kind.name) + " trial " + std::to_string(trial));
  }
}

// Levels scaled in 32 bits against 64: 16-bit levels, averages from 1 up, the highest average up to
// 65535 (quotients past 2^31 wrap alike).
TEST(CompositeLineDifferential, ScaledLevelsMatchTheSixtyFourBitQuotients) {
  SKIP_WITH_PICTURES();
  std::mt19937 rng(43);
  const std::int32_t edges[] = {1, 2, 3, 255, 1023, 1024, 32767, 32768, 65534, 65535};
  std::vector<PickLineElement> line;
  for (std::int32_t level : {0, 1, 2, 1023, 32768, 65534, 65535}) line.push_back(PickLineElement{0, level});
  for (int i = 0; i < 300; ++i) line.push_back(PickLineElement{i, static_cast<std::int32_t>(rng() % 65536)});
  for (std::int32_t average : edges) {
    for (std::int32_t highest : edges) {
      if (highest < average) continue;
      std::vector<PickLineElement> fast = line, plain = line;
      ScaleLevels(fast.data(), static_cast<unsigned>(fast.size()), highest, average);
      reference::ScaleLevels(plain.data(), static_cast<unsigned>(plain.size()), highest, average);
      for (std::size_t i = 0; i < line.size(); ++i) {
        ASSERT_EQ(fast[i].level, plain[i].level) << "level " << line[i].level << " highest " << highest << " average " << average;
      }
    }
  }
}

// The bundle moved onto its middle line with the shift worked out once per sample, against every line
// working out its own: positions as the sampler leaves them (a step, now and then a corner step),
// shift lines flat, tilted both ways and steep enough to reach the bound somewhere (then refused).
TEST(CompositeLineDifferential, MovedBundleMatchesTheShiftOnEveryLine) {
  SKIP_WITH_PICTURES();
  std::mt19937 rng(47);
  for (int trial = 0; trial < 400; ++trial) {
    const int n = 4 + static_cast<int>(rng() % (CompositeLineDecoder::kMaxLines - 3));
    const unsigned count = 1 + rng() % CompositeLineDecoder::kLineSamples, stride = count + 3;
    const std::int32_t step = 1 + static_cast<std::int32_t>(rng() % 3000), corner = static_cast<std::int32_t>(rng() % 2000);
    const int spacing = 1 + trial % 3;
    std::vector<PickLineElement> plain(static_cast<std::size_t>(n) * stride, PickLineElement{-7, -7});
    std::int32_t x = 0;
    for (unsigned i = 0; i < count; ++i) {
      for (int j = 0; j < n; ++j) plain[j * stride + i] = PickLineElement{x, static_cast<std::int32_t>(rng() % 4096)};
      x += step + (rng() % 3 == 0 ? corner : 0);
    }
    // shift(x) = -(a x + c + b/2) / b around a level of up to 2 spacing entries, tilted over the line.
    const std::int32_t b = -(1 + static_cast<std::int32_t>(rng() % 2000000)) * (trial % 5 == 0 ? -1 : 1);
    const std::int64_t level = static_cast<std::int64_t>(rng() % (spacing << 17)) - (spacing << 16);
    const std::int32_t a = trial % 4 == 0 ? 0 : static_cast<std::int32_t>(rng() % 2001) - 1000;
    const std::int64_t c = -level * b - static_cast<std::int64_t>(a) * (x / 2);
    if (c > INT32_MAX || c < INT32_MIN) continue;
    const DEC2DZarn::Line shift{a, b, static_cast<std::int32_t>(c)};
    const std::int32_t pitch = 1 + static_cast<std::int32_t>(rng() % 4000);
    std::vector<PickLineElement> fast = plain;
    std::vector<std::int64_t> moved(count);
    const bool plainMoved = reference::MoveOntoMiddleLine(plain.data(), stride, n, count, shift, pitch, spacing);
    const bool fastMoved = MoveOntoMiddleLine(fast.data(), stride, n, count, shift, pitch, spacing, moved.data());
    ASSERT_EQ(fastMoved, plainMoved) << "trial " << trial;
    if (!plainMoved) continue;
    for (std::size_t e = 0; e < plain.size(); ++e) {
      ASSERT_EQ(fast[e].position, plain[e].position) << "trial " << trial << " entry " << e;
      ASSERT_EQ(fast[e].level, plain[e].level) << "trial " << trial << " entry " << e;
    }
  }
}

// Bundles moved onto their middle line as the composite line moves them, then merged: each line's next
// head mostly joins behind every other head, sometimes just before the last (a corner step, a shift
// that truncates one way on one line and not on the next), and with steep shifts far from the back.
TEST(CompositeLineDifferential, MergedMovedBundlesMatchTheScanOverAllHeads) {
  SKIP_WITH_PICTURES();
  struct Case {
    int n;
    std::int32_t step, corner;  // the walk's step and the extra of a corner step (one step in three)
    std::int32_t a;             // the shift line's tilt, up to about an entry over the line (0: none)
    int eighths;                // its level at the middle in eighths of the bound (two spacings), signed
  };
  const Case cases[] = {{4, 1000, 0, 0, 0},   {4, 1000, 0, 0, 3},     {10, 1000, 414, 0, 2},  {10, 1000, 414, 3, -2},
                        {10, 707, 293, -3, 5}, {16, 1000, 0, 7, 1},    {24, 1000, 414, -9, -6}, {32, 500, 200, 1, 7},
                        {48, 1000, 414, 0, -7}, {72, 1000, 0, 10, 4},  {72, 1000, 414, -10, -4}, {72, 300, 120, 1, 1}};
  std::mt19937 rng(53);
  for (const Case& c : cases) {
    int merges = 0;  // trials whose bundle moved (a shift within the bound): none would test nothing
    for (int trial = 0; trial < 6; ++trial) {
      const unsigned count = 1 + rng() % 400, stride = count + 5;
      const int spacing = 1 + trial % 3;
      std::vector<PickLineElement> lines(static_cast<std::size_t>(c.n) * stride, PickLineElement{-9, -9});
      std::int32_t x = static_cast<std::int32_t>(rng() % 50);
      for (unsigned i = 0; i < count; ++i) {
        for (int j = 0; j < c.n; ++j) lines[j * stride + i] = PickLineElement{x, static_cast<std::int32_t>(rng() % 4096)};
        x += c.step + (rng() % 3 == 0 ? c.corner : 0);
      }
      // shift(x) = -(a x + c + b/2) / b, at the middle of the line eighths / 8 of two spacings.
      const std::int32_t b = -64;
      const std::int64_t level = (static_cast<std::int64_t>(spacing) << 17) * c.eighths / 8;
      const std::int64_t cc = -level * b - static_cast<std::int64_t>(c.a) * (x / 2);
      ASSERT_TRUE(cc <= INT32_MAX && cc >= INT32_MIN);
      const DEC2DZarn::Line shift{c.a, b, static_cast<std::int32_t>(cc)};
      const std::int32_t pitch = c.step / 2 + static_cast<std::int32_t>(rng() % 64);
      std::vector<std::int64_t> moved(count);
      if (!MoveOntoMiddleLine(lines.data(), stride, c.n, count, shift, pitch, spacing, moved.data())) continue;
      ++merges;
      std::vector<unsigned> counts(static_cast<std::size_t>(c.n), count);
      // One line an entry short now and then: the counts differ and the even merge is not tried.
      if (trial % 3 == 2) counts[rng() % static_cast<unsigned>(c.n)] -= 1;
      unsigned total = 0;
      for (unsigned k : counts) total += k;
      for (const unsigned capacity : {total, total - 1, total / 3}) {
        std::vector<PickLineElement> fast(total + 1, PickLineElement{-1, -1}), plain = fast;
        unsigned fastWritten = 0, plainWritten = 0;
        const bool fastOk = MergeLines(lines.data(), stride, counts.data(), c.n, fast.data(), capacity, fastWritten);
        const bool plainOk =
            reference::MergeLines(lines.data(), stride, counts.data(), c.n, plain.data(), capacity, plainWritten);
        ASSERT_EQ(fastOk, plainOk) << c.n << " lines, tilt " << c.a << ", capacity " << capacity;
        ASSERT_EQ(fastWritten, plainWritten);
        for (unsigned i = 0; i < plainWritten; ++i) {
          ASSERT_EQ(fast[i].position, plain[i].position) << c.n << " lines, tilt " << c.a << ", entry " << i;
          ASSERT_EQ(fast[i].level, plain[i].level) << c.n << " lines, tilt " << c.a << ", entry " << i;
        }
      }
    }
    EXPECT_GT(merges, 0) << c.n << " lines, tilt " << c.a;
  }
}

TEST(CompositeLineDifferential, MovingAverageMatchesEveryWindowSummedAgain) {
  SKIP_WITH_PICTURES();
  std::mt19937 rng(29);
  for (int trial = 0; trial < 400; ++trial) {
    const unsigned count = rng() % 300;
    const unsigned span = 1 + rng() % 40;
    std::vector<PickLineElement> fast(count + 1);
    for (PickLineElement& e : fast) {
      // Negative levels (sharpened overshoot) and positions near the 32-bit ends: the sums are 64-bit.
      e.position = trial % 4 == 0 ? static_cast<std::int32_t>(0x7FFF0000 + rng() % 0xFFFF) : static_cast<std::int32_t>(rng() % 40000) - 100;
      e.level = static_cast<std::int32_t>(rng() % 5000) - 2500;
    }
    std::vector<PickLineElement> plain = fast;
    MovingAverage(fast.data(), count, span);
    reference::MovingAverage(plain.data(), count, span);
    for (unsigned i = 0; i <= count; ++i) {
      ASSERT_EQ(fast[i].position, plain[i].position) << "count " << count << " span " << span << " entry " << i;
      ASSERT_EQ(fast[i].level, plain[i].level) << "count " << count << " span " << span << " entry " << i;
    }
  }
}

#ifdef CORPUS_INPUTS
// Neighbouring rows of real pictures as the two lines.
TEST(CompositeLineDifferential, CorrelationMatchesEveryWindowOnPictureRows) {
  const std::string root = CORPUS_INPUTS;
  int pictures = 0;
  for (const char* name : {"/ean13-1/15.png", "/code128-2/01.png", "/qrcode-2/1.png", "/pdf417-2/01.png"}) {
    imagefile::Frame image;
    if (!imagefile::LoadImageFile(root + name, image)) continue;
    ++pictures;
    for (int y = 4; y + 4 < image.height; y += image.height / 6) {
      std::vector<std::int32_t> la, lb;
      for (int x = 0; x < image.width; ++x) la.push_back(image.At(x, y) * 3), lb.push_back(image.At(x, y + 3) * 3);
      const int w = y % 2 == 0 ? 64 : 40;
      const int offset = y % 17;
      ExpectSameAlong(Line(la), Line(lb), w, offset, 1500, 1480, image.width - w - offset);
    }
  }
  if (pictures == 0) GTEST_SKIP() << "no corpus at " << root;
}

// The shift line of two rows of real pictures, their shifts found as the correction finds them: the
// sweep over offsets 0 .. 2d of the lower row's windows against the upper's.
TEST(CompositeLineDifferential, ShiftLineMatchesOnPictureRows) {
  const std::string root = CORPUS_INPUTS;
  int pictures = 0;
  for (const char* name : {"/code128-2/01.png", "/pdf417-2/01.png", "/codabar-2/03.png", "/ean13-1/15.png"}) {
    imagefile::Frame image;
    if (!imagefile::LoadImageFile(root + name, image)) continue;
    ++pictures;
    for (int y = 8; y + 24 < image.height; y += image.height / 5) {
      const int d = 4 + y % 9, w = y % 2 == 0 ? 64 : 40, margin = 2 * d + 1;
      std::vector<std::int32_t> la, lb;
      for (int x = 0; x < image.width; ++x) la.push_back(image.At(x, y) * 3 - 1500), lb.push_back(image.At(x, y + d) * 3 - 1500);
      const std::vector<PickLineElement> a = Line(la), b = Line(lb);
      const unsigned starts = static_cast<unsigned>(image.width - w + 1);
      std::vector<std::int64_t> qa(starts), qb(starts);
      WindowSquares(a.data(), 0, w, starts, qa.data());
      WindowSquares(b.data(), 0, w, starts, qb.data());
      const int positions = image.width - w - 2 * margin;
      std::vector<std::int64_t> best(positions, 0);
      std::vector<std::uint32_t> least(positions, Correlation::BeatingRoot(0));
      std::vector<std::int32_t> shifts(positions, 0);
      for (int i = 0; i <= 2 * d; ++i) {
        SweepOffset(a.data() + margin, b.data() + margin, qa.data() + margin, qb.data() + margin, nullptr, nullptr, w,
                    i, d, i == 1,
                    positions, best.data(), least.data(), shifts.data());
      }
      std::vector<ShiftSample> samples(positions);
      for (int k = 0; k < positions; ++k) samples[k] = ShiftSample{a[margin + w / 2 + k].position, shifts[k], 0};
      ExpectSameShiftLine(samples, std::string(name) + " row " + std::to_string(y));
    }
  }
  if (pictures == 0) GTEST_SKIP() << "no corpus at " << root;
}

// Rows of real pictures as a bundle of lines, each moved by its own drift, merged and averaged.
TEST(CompositeLineDifferential, MergeAndMovingAverageMatchOnPictureRows) {
  const std::string root = CORPUS_INPUTS;
  int pictures = 0;
  for (const char* name : {"/code128-2/01.png", "/pdf417-2/01.png"}) {
    imagefile::Frame image;
    if (!imagefile::LoadImageFile(root + name, image)) continue;
    ++pictures;
    const int n = image.height / 4 < CompositeLineDecoder::kMaxLines ? image.height / 4 : CompositeLineDecoder::kMaxLines;
    const unsigned stride = static_cast<unsigned>(image.width);
    std::vector<PickLineElement> lines(static_cast<std::size_t>(n) * stride);
    std::vector<unsigned> counts(static_cast<std::size_t>(n), stride);
    for (int j = 0; j < n; ++j) {
      for (int x = 0; x < image.width; ++x) {
        lines[j * stride + x] = PickLineElement{x * 256 + (j - n / 2) * 37, image.At(x, 2 * j) * 3};
      }
    }
    std::vector<PickLineElement> fast(lines.size() + 1), plain(lines.size() + 1);
    unsigned fastWritten = 0, plainWritten = 0;
    ASSERT_TRUE(MergeLines(lines.data(), stride, counts.data(), n, fast.data() + 1, lines.size(), fastWritten));
    ASSERT_TRUE(reference::MergeLines(lines.data(), stride, counts.data(), n, plain.data() + 1, lines.size(), plainWritten));
    ASSERT_EQ(fastWritten, plainWritten);
    for (unsigned span : {1u, 17u, 36u}) {
      std::vector<PickLineElement> a = fast, b = plain;
      MovingAverage(a.data(), fastWritten, span);
      reference::MovingAverage(b.data(), plainWritten, span);
      for (unsigned i = 0; i <= plainWritten; ++i) {
        ASSERT_EQ(a[i].position, b[i].position) << name << " span " << span << " entry " << i;
        ASSERT_EQ(a[i].level, b[i].level) << name << " span " << span << " entry " << i;
      }
    }
  }
  if (pictures == 0) GTEST_SKIP() << "no corpus at " << root;
}
#endif

}  // namespace
}  // namespace composite_line_differential_test
}  // namespace DEC2DZarn
