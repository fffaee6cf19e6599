/*
 * Checks the library routines that turn element widths and weights into module counts, pattern
 * words and narrow/wide classes. Most tests run a routine and a slower, simpler counterpart in
 * namespace plain on copies of the same seeded random records and require equal results; sorting
 * is held against a heap and the smallest width against the window's own method. Many keep tallies
 * and end by asserting that enough trials took the path of interest, so a change to the random
 * ranges can fail a test without any routine changing. The remaining tests use small hand-worked
 * inputs, including those for the tuning calculator.
 */
#include "linear/module_width.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <initializer_list>
#include <random>
#include <string>
#include <vector>

#include <zint.h>

#include "core/binary_heap.h"
#include "line_kit.h"
#include "linear/start_search.h"

namespace module_width_test {
namespace {

using namespace DEC2DZarn;

// Each pair is {magnitude, raw width}. Indexes follow the list order from 0, the module count
// starts at 0 for the distribution to fill, and the length is fixed at 1.
std::vector<MagnitudeAndIndex> Records(std::initializer_list<std::array<int, 2>> magnitudeAndWidth) {
  std::vector<MagnitudeAndIndex> r;
  int i = 0;
  for (const auto& m : magnitudeAndWidth) r.push_back(MagnitudeAndIndex{i++, 0, m[0], m[1], 1});
  return r;
}

// The three module distributions in their straightforward form: every record's proposal is made and
// then bounded, even where the average of what remains already fixes the count.
namespace plain {

// Clamps at zero so that a record pushed below zero by a negative offset adds nothing to a
// magnitude sum and cannot cancel another record's share.
std::int64_t Positive(std::int64_t v) { return v > 0 ? v : 0; }

// Hands out total modules one record at a time, in the order given. The callback proposes a count
// from what is left, and the bounds are then applied in order: minimum, what the maximum forces,
// the proposal, the average. For {100,10} {200,20} {300,30} with total 6 and bounds 1 to 4,
// ByWeight proposes 1, then 2 of the remaining 5, and the last record keeps 3.
template <typename Propose>
void Distribute(std::vector<MagnitudeAndIndex>& records, unsigned total, unsigned minModules, unsigned maxModules,
                int offset, Propose propose) {
  const unsigned n = static_cast<unsigned>(records.size());
  // Needed before the tail of the function, where n - 1 on an unsigned zero would index far
  // outside the records.
  if (n == 0) return;
  std::int64_t s = 0, r = 0;
  for (unsigned i = 0; i < n; ++i) {
    // The sum is widened before the offset is added, so magnitudes near INT32_MAX do not overflow.
    s += Positive(static_cast<std::int64_t>(offset) + records[i].magnitude);
    r += records[i].rawWidth;
  }
  std::int64_t t = total;
  // Stops one short of the end because the last record gets the remainder. Throughout the loop t,
  // s and r cover record i and those after it, so the callback sees its own record still included.
  for (unsigned i = 0; i + 1 < n; ++i) {
    MagnitudeAndIndex& rec = records[i];
    const std::int64_t k = n - i;
    const std::int64_t v = propose(rec, t, s, r);
    std::int64_t c = minModules;
    // The fewest modules this record can take if every later one takes the maximum. With 7 left,
    // two records and a maximum of 4, it must take at least 3.
    const std::int64_t rest = t - static_cast<std::int64_t>(maxModules) * (k - 1);
    if (rest > c) c = rest;
    if (v > c) c = v;
    // The average comes last and so overrides even the minimum. With total 7, four records and a
    // minimum of 2, the first gets 7 / 4 = 1 and the others 2 each. It also keeps t from going
    // negative.
    if (c > t / k) c = t / k;
    rec.moduleCount = static_cast<std::uint32_t>(c);
    t -= c;
    // Must use the same clamp as the summing loop, or s would drift away from the sum of the
    // records still to come.
    s -= Positive(static_cast<std::int64_t>(offset) + rec.magnitude);
    r -= rec.rawWidth;
  }
  // The remainder is stored unbounded, so the counts add up to total even when that takes the last
  // record above maxModules.
  records[n - 1].moduleCount = static_cast<std::uint32_t>(t);
}

// Share of the remaining modules by raw width, rounded to nearest by adding half the divisor: 5
// modules, width 20 of 50 gives (100 + 25) / 50 = 2. A zero width sum proposes 0 and leaves the
// count to the bounds.
std::int64_t RawShare(const MagnitudeAndIndex& rec, std::int64_t t, std::int64_t r) {
  return r == 0 ? 0 : (t * rec.rawWidth + r / 2) / r;
}

// Uses the weight only to recognise a record of minimum size and the raw width to size anything
// larger. The weight share e is in twelfths of a module, so the cut can lie between whole modules
// while the arithmetic stays in integers.
void ByWeight(std::vector<MagnitudeAndIndex>& rec, unsigned total, unsigned lo, unsigned hi, int offset) {
  Distribute(rec, total, lo, hi, offset, [&](const MagnitudeAndIndex& x, std::int64_t t, std::int64_t s, std::int64_t r) {
    std::uint64_t e = 0;
    if (s != 0) {
      const std::int64_t m = static_cast<std::int64_t>(offset) + x.magnitude;
      // A negative weight becomes the largest value, which passes the cut below and sends the
      // record to the raw-width share. With s at zero e stays 0 and the proposal is 0.
      e = m < 0 ? UINT64_MAX : static_cast<std::uint64_t>(m * t * 12 / s);
    }
    // The cut lies at lo plus 5/12 of a module. With lo = 1 it is 17: a share of 16 gives (16 + 6)
    // / 12 = 1, while 17 goes to the raw width. Since e is at most 12 * lo + 4 here, this branch
    // proposes no more than lo.
    if (e < 12ull * lo + 5) return static_cast<std::int64_t>((e + 6) / 12);
    return RawShare(x, t, r);
  });
}

// Sizes every record by raw width alone. The offset still goes into the magnitude sum in
// Distribute, but this callback ignores that sum, so it has no effect on the counts.
void ByRawWidth(std::vector<MagnitudeAndIndex>& rec, unsigned total, unsigned lo, unsigned hi, int offset) {
  Distribute(rec, total, lo, hi, offset,
             [](const MagnitudeAndIndex& x, std::int64_t t, std::int64_t, std::int64_t r) { return RawShare(x, t, r); });
}

// Sizes every record by its clamped magnitude, rounded to nearest. Unlike ByWeight, a record below
// zero after the offset proposes 0 here instead of falling back to its raw width.
void ByMagnitude(std::vector<MagnitudeAndIndex>& rec, unsigned total, unsigned lo, unsigned hi, int offset) {
  Distribute(rec, total, lo, hi, offset, [&](const MagnitudeAndIndex& x, std::int64_t t, std::int64_t s, std::int64_t) {
    if (s == 0) return std::int64_t{0};
    return (s / 2 + Positive(static_cast<std::int64_t>(offset) + x.magnitude) * t) / s;
  });
}

// The two-width classification in its straightforward form: the records sorted by weight for the gap
// search and sorted back by index for the classification.
bool TwoValuePatternPlain(const CommonPartialScanData& window, int minWide, int maxWide, bool reverse, unsigned start,
                          unsigned step, unsigned count, unsigned reference, TwoValuePattern& out, bool& doubtful) {
  // Cleared before any check so that every refusal leaves it false; the comparing test checks this
  // flag even for refused windows.
  doubtful = false;
  if (step < 1) step = 1;
  if (count < 2 || count > static_cast<unsigned>(CommonPartialScanData::kMaxElements)) return false;
  // The last element read is start + (count - 1) * step. In a window of 15, start 1 with step 2
  // and count 8 would reach element 15 and is refused.
  if (start + (count - 1) * step >= static_cast<unsigned>(window.count)) return false;
  MagnitudeAndIndex rec[CommonPartialScanData::kMaxElements];
  std::int32_t maxWeight = INT32_MIN, minWeight = INT32_MAX, maxRaw = INT32_MIN, minRaw = INT32_MAX;
  for (unsigned k = 0; k < count; ++k) {
    const PartialScanElement& e = window.elements[start + k * step];
    // The index is the position within the chosen elements, not within the window. It serves to
    // restore the order after sorting, and later look-ups in the window must go through start +
    // index * step.
    rec[k] = MagnitudeAndIndex{static_cast<std::int32_t>(k), 0, e.weight, e.Width(), e.length};
    if (e.weight > maxWeight) maxWeight = e.weight;
    if (e.weight < minWeight) minWeight = e.weight;
    if (e.Width() > maxRaw) maxRaw = e.Width();
    if (e.Width() < minRaw) minRaw = e.Width();
  }
  VirtualArray<MagnitudeAndIndex> view{rec, count};
  MagnitudeAndIndex::SortByMagnitude(view);
  std::int64_t gap = INT64_MIN, largestSeen = INT64_MIN;
  bool found = false, distinct = false;
  // Tries each split of the sorted weights, with records s and up as the wide ones. Only splits
  // whose number of wide records lies in the allowed range may supply the gap.
  for (unsigned s = 1; s < count; ++s) {
    const std::int64_t above = count - s;
    if (above < minWide || above > maxWide) continue;
    const std::int64_t diff = static_cast<std::int64_t>(rec[s].magnitude) - rec[s - 1].magnitude;
    // On equal differences the later split wins, which means fewer wide records. The gap is
    // distinct when it exceeds one and a half times the largest admissible difference before it:
    // after 10, 16 qualifies (32 > 30) and 15 does not. Testing found first also keeps the initial
    // INT64_MIN out of the multiplication.
    if (!found || diff >= gap) {
      distinct = !found || 2 * diff > 3 * largestSeen;
      gap = diff;
      found = true;
    }
    if (diff > largestSeen) largestSeen = diff;
  }
  // No split was admissible, for instance with a range of 0 to 0, since a split always leaves at
  // least one record above it. The threshold is then so low that ordinary weight changes in the
  // walk below all count as rises.
  if (!found) gap = INT32_MIN;
  // The walk below compares neighbours in line order, so the weight order used for the gap search
  // has to be undone first.
  MagnitudeAndIndex::SortByIndex(view);
  bool wide[CommonPartialScanData::kMaxElements] = {};
  // Maps a reading position to a record, so the same walk serves both directions without moving
  // the records.
  auto at = [&](unsigned k) { return reverse ? count - 1 - k : k; };
  // Walks the elements in reading order and changes class only on a step of at least the gap. The
  // first element is assumed narrow and corrected later if need be: weights 60 20 60 with gap 40
  // start with a fall, which marks element 0 wide, and the rise after it gives wide, narrow, wide.
  // The starting values make the first rise or fall count as the largest so far.
  std::int64_t rise = INT32_MIN, fall = INT32_MAX;
  for (unsigned k = 1; k < count; ++k) {
    const std::int64_t f = static_cast<std::int64_t>(rec[at(k)].magnitude) - rec[at(k - 1)].magnitude;
    const bool wasWide = wide[at(k - 1)];
    bool now = wasWide;
    if (f >= gap && !wasWide) {
      now = true;
      rise = f;
    } else if (f >= gap) {
      // A second rise without a fall between them, larger than the one before, means that the
      // elements taken as wide were narrow after all. With a gap of 20, weights 10 40 80 first
      // mark 40 as wide, and the rise of 40 after one of 30 takes it back. The loop stops at the
      // first narrow element.
      if (f > rise) {
        for (unsigned j = k; j-- > 0 && wide[at(j)];) wide[at(j)] = false;
      }
      if (f > rise) rise = f;
      now = true;
    } else if (f <= -gap && wasWide) {
      now = false;
      fall = f;
    } else if (f <= -gap) {
      // The mirror case: a fall while already narrow that is steeper than the last one turns the
      // preceding narrow run wide. This is also how a pattern that begins with wide elements gets
      // its first class right.
      if (f < fall) {
        for (unsigned j = k; j-- > 0 && !wide[at(j)];) wide[at(j)] = true;
      }
      if (f < fall) fall = f;
      now = false;
    }
    // Stored after the relabelling, which touches only positions before k.
    wide[at(k)] = now;
  }
  std::uint32_t pattern = 0, wideCount = 0;
  std::int64_t wideWeight = 0, narrowWeight = 0, wideWidth = 0, narrowWidth = 0;
  std::int32_t narrowHigh = INT32_MIN, narrowLow = INT32_MAX;
  for (unsigned k = 0; k < count; ++k) {
    const unsigned i = at(k);
    // The first element read ends up in the highest used bit, so reading in reverse mirrors the
    // pattern.
    pattern = (pattern << 1) | (wide[i] ? 1u : 0u);
    if (wide[i]) {
      ++wideCount;
      wideWeight += rec[i].magnitude;
      wideWidth += rec[i].rawWidth;
    } else {
      narrowWeight += rec[i].magnitude;
      narrowWidth += rec[i].rawWidth;
      // Records carry no level, so it is fetched from the window. Only narrow elements contribute
      // to the range used by the doubtful test.
      const std::int32_t level = window.elements[start + i * step].level;
      if (level > narrowHigh) narrowHigh = level;
      if (level < narrowLow) narrowLow = level;
    }
  }
  const unsigned narrowCount = count - wideCount;
  const std::int64_t w = wideCount ? wideWeight / wideCount : 0;
  const std::int64_t m = narrowCount ? narrowWeight / narrowCount : 0;
  // Seven times the difference is measured against the reference. With a reference of 700, a
  // difference above 400 means two widths, 301 to 400 is refused, and up to 300 is treated as one
  // width. Equal weights give a gap of 0 and still get an element marked wide by the walk, but the
  // spread of 0 then puts them all in one class. The difference is held unsigned, so a wide
  // average below the narrow one becomes a very large spread.
  const std::uint32_t spread = 7u * static_cast<std::uint32_t>(w - m);
  if (spread > 4u * reference) {
    // Both counts must be nonzero from here on, because the averages stored in the result divide
    // by them.
    if (wideCount == 0 || narrowCount == 0) return false;
    // The ratio limit applies only when the caller set no range for the wide count. It uses raw
    // widths if dark and light levels are separated and weights if they overlap: with a smallest
    // width of 10, a largest of 80 passes and 81 is refused.
    if (minWide == INT32_MIN && maxWide == INT32_MAX) {
      const bool separated = window.maxBlack < window.minWhite;
      if (separated ? 8ll * minRaw < maxRaw : 8ll * minWeight < maxWeight) return false;
    }
    // Overlapping levels alone are not enough to set the flag. The gap must also be distinct, the
    // wide average under four times the narrow one, and the contrast under four times the level
    // range of the narrow elements.
    if (window.maxBlack >= window.minWhite) {
      doubtful = distinct && w < 4 * m &&
                 static_cast<std::int64_t>(window.contrast) < 4ll * (static_cast<std::int64_t>(narrowHigh) - narrowLow);
    }
    out = TwoValuePattern{pattern,
                          wideCount,
                          static_cast<std::uint32_t>(narrowWidth / narrowCount),
                          static_cast<std::uint32_t>(m),
                          static_cast<std::uint32_t>(wideWidth / wideCount),
                          static_cast<std::uint32_t>(w)};
    return true;
  }
  if (spread > 3u * reference) return false;
  // One width only: the pattern is empty and both averages run over all elements, including those
  // the walk had marked wide.
  out = TwoValuePattern{0,
                        0,
                        static_cast<std::uint32_t>((narrowWidth + wideWidth) / count),
                        static_cast<std::uint32_t>((narrowWeight + wideWeight) / count),
                        0,
                        0};
  return true;
}

// The pattern word in its plain form: every module shifted in on its own.
bool PatternWordPlain(const std::vector<MagnitudeAndIndex>& first, const std::vector<MagnitudeAndIndex>& second,
                      bool reverse, unsigned& pattern) {
  const unsigned n = static_cast<unsigned>(first.size() + second.size());
  // The local arrays hold kMaxElements entries, so this bound has to come before any record is
  // placed.
  if (n > CommonPartialScanData::kMaxElements) return false;
  std::uint32_t modules[CommonPartialScanData::kMaxElements] = {};
  bool bit[CommonPartialScanData::kMaxElements] = {};
  bool placed[CommonPartialScanData::kMaxElements] = {};
  // Writes each record to the slot its index names, refusing an index outside 0 to n - 1 or one
  // already used. As there are exactly n records, passing both checks means that every slot is
  // filled.
  auto place = [&](const std::vector<MagnitudeAndIndex>& a, bool b) {
    for (const MagnitudeAndIndex& r : a) {
      if (r.index < 0 || static_cast<unsigned>(r.index) >= n || placed[r.index]) return false;
      placed[r.index] = true;
      modules[r.index] = r.moduleCount;
      bit[r.index] = b;
    }
    return true;
  };
  // Records of the first list become 0 bits and those of the second 1 bits, whatever their
  // positions.
  if (!place(first, false) || !place(second, true)) return false;
  unsigned word = 0, total = 0;
  for (unsigned k = 0; k < n; ++k) {
    const unsigned at = reverse ? n - 1 - k : k;
    total += modules[at];
    // Checked before shifting, so no bit is pushed out of the word; a total of exactly 32 still
    // fits. The caller's pattern is not written on a refusal.
    if (total > 32) return false;
    // Shifting one bit at a time also copes with a single element of 32 modules, where one shift
    // by the full width of a 32-bit word would be undefined.
    for (unsigned m = 0; m < modules[at]; ++m) word = (word << 1) | (bit[at] ? 1u : 0u);
  }
  pattern = word;
  return true;
}

}  // namespace plain

// Each distribution gives the plain form's counts: record counts 1-12, totals from below the
// minimum share to above the maximum, offsets of both signs, equal and negative magnitudes.
TEST(ModuleWidth, DistributionsMatchThePlainForms) {
  // The fixed seed makes each run draw the same trials, so the trial number in a failure message
  // is enough to reproduce it.
  std::mt19937 rng(2024);
  unsigned forced = 0;
  for (int trial = 0; trial < 20000; ++trial) {
    const unsigned n = 1 + rng() % 12;
    const unsigned lo = rng() % 3, hi = lo + 1 + rng() % 6;
    // With n = 3 and hi = 4 this draws 0 to 16, while three records of the maximum hold only 12,
    // so the last record is also tested above its bound.
    const unsigned total = rng() % (n * (hi + 1) + 2);
    const int offset = static_cast<int>(rng() % 41) - 20;
    std::vector<MagnitudeAndIndex> records(n);
    for (unsigned i = 0; i < n; ++i) {
      // Every fourth trial draws magnitudes from 0 to 4 to get many ties; the others range from
      // -100 to 3899. The records are left unsorted.
      const std::int32_t m = trial % 4 == 0 ? static_cast<std::int32_t>(rng() % 5) : static_cast<std::int32_t>(rng() % 4000) - 100;
      records[i] = MagnitudeAndIndex{static_cast<std::int32_t>(i), 0, m, static_cast<std::int32_t>(rng() % 90), 1};
    }
    // Counts the trials whose average is no more than the minimum. There the average decides the
    // first record's count whatever is proposed, which the check at the end requires to occur
    // often.
    forced += total / n <= lo ? 1 : 0;
    using Fast = void (*)(VirtualArray<MagnitudeAndIndex>&, unsigned, unsigned, unsigned, int);
    using Plain = void (*)(std::vector<MagnitudeAndIndex>&, unsigned, unsigned, unsigned, int);
    const Fast fast[3] = {MagnitudeAndIndex::CalcUnitWidth, MagnitudeAndIndex::CalcUnitWidthOnlyRawWidth,
                          MagnitudeAndIndex::CalcUnitWidthOnlyMagnitude};
    const Plain reference[3] = {plain::ByWeight, plain::ByRawWidth, plain::ByMagnitude};
    for (int f = 0; f < 3; ++f) {
      // Both routines write the module counts into the records, so each gets its own copy.
      std::vector<MagnitudeAndIndex> a = records, b = records;
      VirtualArray<MagnitudeAndIndex> view{a.data(), n};
      fast[f](view, total, lo, hi, offset);
      reference[f](b, total, lo, hi, offset);
      for (unsigned i = 0; i < n; ++i) {
        ASSERT_EQ(a[i].moduleCount, b[i].moduleCount) << "trial " << trial << " form " << f << " at " << i;
      }
    }
  }
  EXPECT_GT(forced, 1000u);
}

// The distributions divide in 32 bits only while (magnitudes + raw widths) * (12 * total + 1) fits them:
// windows whose sums sit on either side of that bound (and far above it, where 32-bit products wrap),
// some with a negative width or offset, give the plain 64-bit forms' counts.
TEST(ModuleWidth, DistributionsMatchThePlainFormsAroundTheThirtyTwoBitBound) {
  std::mt19937 rng(77);
  const unsigned totals[] = {1, 7, 11, 17, 40, 99};
  // Offsets from a multiple of the bound. The -1 is cast to unsigned before it is added and wraps,
  // which still gives one less than the multiple.
  const std::int64_t steps[] = {-1, 0, 1, 2};
  const std::uint64_t scales[] = {1, 2, 3, 5};
  using Fast = void (*)(VirtualArray<MagnitudeAndIndex>&, unsigned, unsigned, unsigned, int);
  using Plain = void (*)(std::vector<MagnitudeAndIndex>&, unsigned, unsigned, unsigned, int);
  const Fast fast[3] = {MagnitudeAndIndex::CalcUnitWidth, MagnitudeAndIndex::CalcUnitWidthOnlyRawWidth,
                        MagnitudeAndIndex::CalcUnitWidthOnlyMagnitude};
  const Plain reference[3] = {plain::ByWeight, plain::ByRawWidth, plain::ByMagnitude};
  // Splits `sum` into n non-negative parts.
  auto split = [&](std::uint64_t sum, unsigned n) {
    // Together with 0 and sum there are n + 1 cut points. Once sorted, the differences between
    // neighbours cannot be negative and add up to sum exactly.
    std::vector<std::uint64_t> cuts{0, sum};
    for (unsigned i = 1; i < n; ++i) cuts.push_back(sum == 0 ? 0 : std::uniform_int_distribution<std::uint64_t>(0, sum)(rng));
    std::sort(cuts.begin(), cuts.end());
    std::vector<std::int32_t> parts(n);
    for (unsigned i = 0; i < n; ++i) parts[i] = static_cast<std::int32_t>(cuts[i + 1] - cuts[i]);
    return parts;
  };
  for (const unsigned total : totals) {
    // The largest sum for which sum * (12 * total + 1) still fits in 32 bits. For total 1 that is
    // 4294967295 / 13 = 330382099, and for total 99 it is 3612251.
    const std::uint64_t bound = UINT32_MAX / (12ull * total + 1);
    for (const std::uint64_t scale : scales) {
      for (const std::int64_t step : steps) {
        for (int trial = 0; trial < 60; ++trial) {
          // Step 2 lands anywhere before the next multiple of the bound.
          const std::uint64_t sum = bound * scale + (step == 2 ? rng() % bound : static_cast<std::uint64_t>(step));
          const unsigned n = 3 + rng() % 10;
          const unsigned lo = rng() % 3, hi = lo + 1 + rng() % 6;
          // Mostly magnitudes, some windows mostly widths.
          const std::uint64_t widths = trial % 3 == 0 ? sum / 2 + rng() % 1000 : rng() % 4000;
          // The sum must fit a signed 32-bit magnitude, as a single record may hold nearly all of
          // it. The extreme is total 1 at scale 5 plus almost one more bound, which stays below 6
          // * 330382099 = 1982292594.
          ASSERT_LE(sum, static_cast<std::uint64_t>(INT32_MAX));
          // Every other window unsorted, its first record holding nearly all of both sums: the largest
          // products a record can meet.
          const bool first = trial % 2 == 1;
          // The minor sums are what gets split over all records; what is left of each sum goes to
          // record 0 just below. In the other trials the minor sums are the whole sums, so that
          // addition is zero. The remainder by widths + 1 keeps the minor width sum from exceeding
          // widths.
          const std::uint64_t minorM = first ? rng() % 5000 : sum - widths, minorW = first ? rng() % 200 % (widths + 1) : widths;
          std::vector<std::int32_t> m = split(minorM, n), w = split(minorW, n);
          m[0] += static_cast<std::int32_t>(sum - widths - minorM);
          w[0] += static_cast<std::int32_t>(widths - minorW);
          std::vector<MagnitudeAndIndex> records(n);
          for (unsigned i = 0; i < n; ++i) records[i] = MagnitudeAndIndex{static_cast<std::int32_t>(i), 0, m[i], w[i], 1};
          if (!first) {
            std::sort(records.begin(), records.end(),
                      [](const MagnitudeAndIndex& a, const MagnitudeAndIndex& b) { return a.magnitude < b.magnitude; });
          }
          int offset = 0;
          // Applied after the sums were laid out, so these trials deliberately leave the exact sum
          // and bring in a negative width.
          if (trial % 5 == 4) records[rng() % n].rawWidth = -static_cast<std::int32_t>(1 + rng() % 50);
          if (trial % 7 == 6) offset = -static_cast<int>(rng() % 2000);
          for (int f = 0; f < 3; ++f) {
            std::vector<MagnitudeAndIndex> a = records, b = records;
            VirtualArray<MagnitudeAndIndex> view{a.data(), n};
            fast[f](view, total, lo, hi, offset);
            reference[f](b, total, lo, hi, offset);
            for (unsigned i = 0; i < n; ++i) {
              ASSERT_EQ(a[i].moduleCount, b[i].moduleCount)
                  << "total " << total << " sum " << sum << " trial " << trial << " form " << f << " at " << i;
            }
          }
        }
      }
    }
  }
}

// The two-record form (a character's two bars or two spaces) against the plain distribution: small
// windows with every total, bound and offset, and sums on either side of the 32-bit bound, negative
// widths and magnitudes, and the largest magnitudes included.
TEST(ModuleWidth, TwoRecordDistributionMatchesThePlainForm) {
  std::mt19937 rng(2);
  unsigned proposed = 0;
  // Runs both forms on copies of one pair. The assertions return only from this lambda, which is
  // why callers check HasFatalFailure after it.
  auto compare = [&](const MagnitudeAndIndex (&records)[2], unsigned total, unsigned lo, unsigned hi, int offset,
                     const std::string& where) {
    MagnitudeAndIndex a[2] = {records[0], records[1]};
    std::vector<MagnitudeAndIndex> b(records, records + 2);
    MagnitudeAndIndex::CalcUnitWidthOfTwo(a, total, lo, hi, offset);
    plain::ByWeight(b, total, lo, hi, offset);
    ASSERT_EQ(a[0].moduleCount, b[0].moduleCount) << where;
    ASSERT_EQ(a[1].moduleCount, b[1].moduleCount) << where;
    // An average above the minimum means that the shares, and not the cap alone, have a say in the
    // count.
    proposed += total / 2 > lo ? 1 : 0;
  };
  for (int trial = 0; trial < 40000; ++trial) {
    const unsigned lo = rng() % 3, hi = lo + 1 + rng() % 6, total = rng() % (2 * (hi + 1) + 2);
    const int offset = trial % 5 == 0 ? static_cast<int>(rng() % 41) - 20 : 0;
    MagnitudeAndIndex r[2];
    for (int i = 0; i < 2; ++i) {
      const std::int32_t m = trial % 4 == 0 ? static_cast<std::int32_t>(rng() % 5)
                                            : static_cast<std::int32_t>(rng() % 4000) - (trial % 3 == 0 ? 100 : 0);
      const std::int32_t w = trial % 7 == 0 ? static_cast<std::int32_t>(rng() % 90) - 30 : static_cast<std::int32_t>(rng() % 90);
      r[i] = MagnitudeAndIndex{i, 0, m, w, 1};
    }
    // Puts the smaller magnitude first, the order a sorted pair would have; a later loop swaps
    // some pairs to test the other order.
    if (r[1].magnitude < r[0].magnitude) std::swap(r[0], r[1]);
    compare(r, total, lo, hi, offset, "small trial " + std::to_string(trial));
    if (HasFatalFailure()) return;
  }
  for (const unsigned total : {2u, 3u, 4u, 5u, 7u, 11u, 40u}) {
    const std::uint64_t bound = UINT32_MAX / (12ull * total + 1);
    for (const std::int64_t step : {-1, 0, 1}) {
      for (int trial = 0; trial < 200; ++trial) {
        // Magnitudes and widths that sum to the bound's neighbourhood, a record holding nearly all.
        const std::uint64_t sum = bound + static_cast<std::uint64_t>(step) * (trial % 2 == 0 ? 1 : 0) +
                                  (trial % 2 == 1 ? rng() % 1000 : 0);
        // Every third trial gives half the sum to the widths so that they weigh as much as the
        // magnitudes; the rest keep the widths small.
        const std::uint64_t widths = trial % 3 == 0 ? sum / 2 : rng() % 4000;
        const std::uint64_t mags = sum - widths, small = rng() % 50;
        MagnitudeAndIndex r[2];
        r[0] = MagnitudeAndIndex{0, 0, static_cast<std::int32_t>(small), static_cast<std::int32_t>(widths / 3), 1};
        r[1] = MagnitudeAndIndex{1, 0, static_cast<std::int32_t>(mags - small), static_cast<std::int32_t>(widths - widths / 3), 1};
        // Puts the heavy record first, so the largest product arises in the share computed for
        // record 0 and not in the remainder.
        if (trial % 4 == 3) std::swap(r[0], r[1]);
        if (trial % 5 == 4) r[rng() % 2].rawWidth = -static_cast<std::int32_t>(1 + rng() % 50);
        const int offset = trial % 7 == 6 ? -static_cast<int>(rng() % 2000) : 0;
        compare(r, total, 1, 4, offset, "bound total " + std::to_string(total) + " trial " + std::to_string(trial));
        if (HasFatalFailure()) return;
      }
    }
  }
  // The largest magnitudes and widths a record holds.
  const MagnitudeAndIndex huge[2] = {{0, 0, INT32_MAX - 7, INT32_MAX / 2, 1}, {1, 0, INT32_MAX, INT32_MAX / 2, 1}};
  // With bounds 1 to 4, totals 0 and 1 lie below two minimum shares and totals 9 to 11 above two
  // maximum shares, so both ends are reached with the largest values.
  for (unsigned total = 0; total < 12; ++total) compare(huge, total, 1, 4, 0, "huge " + std::to_string(total));
  EXPECT_GT(proposed, 10000u);
}

// The fixed-count forms (three, four, five and seven records: Code 93 and Code 128 pair splits,
// DataBar characters, Korean Postal digits, DataBar Limited characters) against the plain distribution, on small windows and on sums at
// the 32-bit bound with negative widths and offsets.
TEST(ModuleWidth, FixedCountDistributionsMatchThePlainForm) {
  std::mt19937 rng(347);
  using Fixed = void (*)(MagnitudeAndIndex*, unsigned, unsigned, unsigned, int);
  // Pairs each template instance with its record count, because the plain pointer type no longer
  // carries that number.
  const struct {
    unsigned n;
    Fixed form;
  } forms[] = {{3, MagnitudeAndIndex::CalcUnitWidthOf<3>}, {4, MagnitudeAndIndex::CalcUnitWidthOf<4>},
               {5, MagnitudeAndIndex::CalcUnitWidthOf<5>}, {7, MagnitudeAndIndex::CalcUnitWidthOf<7>}};
  unsigned proposed = 0;
  for (const auto& f : forms) {
    for (int trial = 0; trial < 30000; ++trial) {
      const unsigned lo = rng() % 3, hi = lo + 1 + rng() % 6;
      const bool bound = trial % 10 == 9;
      // Near the bound the total starts at 1, while the small windows may also draw 0 and totals
      // beyond what n records of the maximum can hold.
      const unsigned total = bound ? 1 + rng() % 40 : rng() % (f.n * (hi + 1) + 2);
      const int offset = trial % 5 == 0 ? static_cast<int>(rng() % 41) - 20 : (trial % 7 == 6 ? -static_cast<int>(rng() % 2000) : 0);
      // Near the bound a record holds nearly all of a sum that lands on either side of it.
      const std::uint64_t limit = UINT32_MAX / (12ull * total + 1);
      const std::uint64_t sum = limit - 1 + rng() % 3;
      std::vector<MagnitudeAndIndex> records(f.n);
      for (unsigned i = 0; i < f.n; ++i) {
        std::int32_t m = trial % 4 == 0 ? static_cast<std::int32_t>(rng() % 5)
                                        : static_cast<std::int32_t>(rng() % 4000) - (trial % 3 == 0 ? 100 : 0);
        std::int32_t w = trial % 11 == 0 ? static_cast<std::int32_t>(rng() % 90) - 30 : static_cast<std::int32_t>(rng() % 90);
        if (bound) m = static_cast<std::int32_t>(rng() % 20), w = static_cast<std::int32_t>(rng() % 20);
        records[i] = MagnitudeAndIndex{static_cast<std::int32_t>(i), 0, m, w, 1};
      }
      if (bound) records[rng() % f.n].magnitude += static_cast<std::int32_t>(sum - 40 * f.n);
      // Sorted only after the heavy magnitude was added, so that record moves to its place at the
      // end.
      std::sort(records.begin(), records.end(),
                [](const MagnitudeAndIndex& a, const MagnitudeAndIndex& b) { return a.magnitude < b.magnitude; });
      std::vector<MagnitudeAndIndex> a = records, b = records;
      f.form(a.data(), total, lo, hi, offset);
      plain::ByWeight(b, total, lo, hi, offset);
      for (unsigned i = 0; i < f.n; ++i) {
        ASSERT_EQ(a[i].moduleCount, b[i].moduleCount) << f.n << " records, trial " << trial << " at " << i;
      }
      proposed += total / f.n > lo ? 1 : 0;
    }
  }
  EXPECT_GT(proposed, 20000u);
}

// In the second case the first weight share is 100 * 8 * 12 / 810 = 11 twelfths, which rounds to
// 1. The next is 36 twelfths and goes by raw width: (7 * 31 + 35) / 71 = 3, and 4 remain.
TEST(ModuleWidth, DistributesByRawWidthAboveTheMinimum) {
  struct Case {
    std::vector<MagnitudeAndIndex> records;
    unsigned total;
    std::vector<unsigned> expected;  // in sorted order
  };
  const Case cases[] = {
      {Records({{100, 10}, {200, 20}, {300, 30}}), 6, {1, 2, 3}},
      {Records({{100, 10}, {310, 31}, {400, 40}}), 8, {1, 3, 4}},
      // The smallest never takes more than the average of what remains.
      {Records({{500, 50}, {510, 51}, {520, 52}}), 5, {1, 2, 2}},
  };
  for (const Case& c : cases) {
    std::vector<MagnitudeAndIndex> r = c.records;
    VirtualArray<MagnitudeAndIndex> view{r.data(), static_cast<unsigned>(r.size())};
    MagnitudeAndIndex::CalcUnitWidth(view, c.total, 1, 4, 0);
    for (std::size_t i = 0; i < r.size(); ++i) EXPECT_EQ(r[i].moduleCount, c.expected[i]) << i;
  }
}

TEST(ModuleWidth, EqualMagnitudesShareModulesInHeapOrder) {
  // The heap sort leaves equal magnitudes in its own order, not in line order: of the two elements of
  // magnitude 10 the second is sized first, and the share decides which one is wide.
  struct Case {
    std::vector<MagnitudeAndIndex> records;
    unsigned total;
    std::vector<int> sortedIndexes;
    std::vector<unsigned> byIndex;  // module counts by element index
  };
  // In the first case the sorted order is 0, 2, 1. Element 0 takes 1 of 6 modules. Element 2, of
  // width 30, would be given 4 of the remaining 5 but is capped at 5 / 2 = 2, so element 1, of
  // width 10, ends up with 3. Sizing the tied elements the other way round would change the
  // result.
  const Case cases[] = {
      {Records({{1, 8}, {10, 10}, {10, 30}}), 6, {0, 2, 1}, {1, 3, 2}},
      {Records({{5, 10}, {5, 20}, {9, 40}}), 4, {1, 0, 2}, {1, 1, 2}},
  };
  for (const Case& c : cases) {
    std::vector<MagnitudeAndIndex> r = c.records;
    VirtualArray<MagnitudeAndIndex> view{r.data(), static_cast<unsigned>(r.size())};
    MagnitudeAndIndex::SortByMagnitude(view);
    for (std::size_t i = 0; i < r.size(); ++i) EXPECT_EQ(r[i].index, c.sortedIndexes[i]) << i;
    MagnitudeAndIndex::CalcUnitWidth(view, c.total, 1, 4, 0);
    // The counts travel with their records, so restoring the index order allows a comparison by
    // element position.
    MagnitudeAndIndex::SortByIndex(view);
    for (std::size_t i = 0; i < r.size(); ++i) EXPECT_EQ(r[i].moduleCount, c.byIndex[i]) << i;
  }
}

// The sort by magnitude against the heap form it short-cuts (every record pushed and popped): the
// same order for windows with and without equal magnitudes, up to a window's largest and beyond.
TEST(ModuleWidth, SortByMagnitudeMatchesTheHeapOnRandomRecords) {
  std::mt19937 rng(17);
  unsigned fixedCompared = 0;
  for (int trial = 0; trial < 6000; ++trial) {
    // The second half draws only the fixed forms' counts.
    const unsigned fixedCounts[] = {3, 4, 5, 7};
    // The first 40 trials step through the counts 0 to 39, including the empty and the
    // single-record array, before random counts take over.
    const unsigned n = trial < 40 ? static_cast<unsigned>(trial) : (trial < 3000 ? rng() % 40 : fixedCounts[trial % 4]);
    // A spread of 4 yields many equal magnitudes, 40 yields some and 2 to the 30th hardly any, so
    // the order among ties is tested as well as plain sorting.
    const std::int32_t spread = trial % 3 == 0 ? 4 : (trial % 3 == 1 ? 40 : 1 << 30);
    std::vector<MagnitudeAndIndex> fast(n);
    for (unsigned i = 0; i < n; ++i) {
      const std::int32_t m = static_cast<std::int32_t>(rng() % static_cast<unsigned>(spread)) - spread / 2;
      fast[i] = MagnitudeAndIndex{static_cast<std::int32_t>(i), 0, m, static_cast<std::int32_t>(rng() % 50), 1};
    }
    std::vector<MagnitudeAndIndex> heapSorted = fast;
    BinaryHeap<MagnitudeAndIndex> heap(heapSorted.data(), n, [](const MagnitudeAndIndex* a, const MagnitudeAndIndex* b) {
      return (a->magnitude < b->magnitude) - (a->magnitude > b->magnitude);
    });
    // The heap works directly in the storage of heapSorted, so after all pushes and pops the order
    // to compare with is read from that vector.
    for (unsigned i = 0; i < n; ++i) heap.Push();
    for (unsigned i = 0; i < n; ++i) heap.Pop();
    // The fixed-count forms on the same records where their count fits.
    using Fixed = void (*)(MagnitudeAndIndex*);
    const Fixed fixed = n == 3 ? MagnitudeAndIndex::SortByMagnitudeOf<3>
                        : n == 4 ? MagnitudeAndIndex::SortByMagnitudeOf<4>
                        : n == 5 ? MagnitudeAndIndex::SortByMagnitudeOf<5>
                        : n == 7 ? MagnitudeAndIndex::SortByMagnitudeOf<7>
                                 : nullptr;
    // Copied before the next sort reorders fast in place, so the fixed-count form starts from the
    // same unsorted records.
    std::vector<MagnitudeAndIndex> fixedSorted = fast;
    VirtualArray<MagnitudeAndIndex> view{fast.data(), n};
    MagnitudeAndIndex::SortByMagnitude(view);
    // Compares indexes and not magnitudes: two orders that differ only among ties would have equal
    // magnitudes but different indexes.
    for (unsigned i = 0; i < n; ++i) ASSERT_EQ(fast[i].index, heapSorted[i].index) << "trial " << trial << " at " << i;
    if (fixed == nullptr) continue;
    ++fixedCompared;
    fixed(fixedSorted.data());
    for (unsigned i = 0; i < n; ++i) ASSERT_EQ(fixedSorted[i].index, heapSorted[i].index) << "fixed, trial " << trial;
  }
  EXPECT_GT(fixedCompared, 150u);
}

// The two-width classification against its plain form, on every admissible-wide range the decoders
// use, both reading directions and several references: random windows (equal weights included) and
// windows set on camera-like lines of Code 39, interleaved 2 of 5, Code 11 and Codabar.
TEST(ModuleWidth, TwoValuePatternMatchesThePlainForm) {
  struct Range {
    int minWide, maxWide;
  };
  // The last range admits no split at all, as every split leaves at least one element above it,
  // and so exercises the path without a gap.
  const Range ranges[] = {{INT32_MIN, INT32_MAX}, {2, INT32_MAX}, {2, 4}, {2, 3}, {4, 5}, {1, 2}, {0, 0}};
  unsigned compared = 0, read = 0, wideSeen = 0, doubtfulSeen = 0;
  auto compare = [&](const CommonPartialScanData& w, unsigned start, unsigned step, unsigned count, unsigned reference,
                     const std::string& where) {
    for (const Range& r : ranges) {
      for (const bool reverse : {false, true}) {
        TwoValuePattern fast{}, plainOut{};
        // Both flags start as true, so if only one of the two forms clears its flag on a refusal
        // the comparison below fails.
        bool fastDoubtful = true, plainDoubtful = true;
        const bool a = CommonTwoValuePartialScanData::CalcPattern(w, r.minWide, r.maxWide, reverse, start, step,
                                                                  count, reference, fast, fastDoubtful);
        const bool b = plain::TwoValuePatternPlain(w, r.minWide, r.maxWide, reverse, start, step, count, reference,
                                                   plainOut, plainDoubtful);
        ++compared;
        ASSERT_EQ(a, b) << where;
        ASSERT_EQ(fastDoubtful, plainDoubtful) << where;
        // The plain form writes its output only when it accepts, so the result fields are compared
        // only in that case.
        if (!a) continue;
        ++read;
        wideSeen += fast.wideCount > 0 ? 1 : 0;
        doubtfulSeen += fastDoubtful ? 1 : 0;
        ASSERT_EQ(fast.pattern, plainOut.pattern) << where;
        ASSERT_EQ(fast.wideCount, plainOut.wideCount) << where;
        ASSERT_EQ(fast.narrowWidth, plainOut.narrowWidth) << where;
        ASSERT_EQ(fast.narrowWeight, plainOut.narrowWeight) << where;
        ASSERT_EQ(fast.wideWidth, plainOut.wideWidth) << where;
        ASSERT_EQ(fast.wideWeight, plainOut.wideWeight) << where;
      }
    }
  };
  std::mt19937 rng(88);
  PartialScanData<32> random;
  for (int trial = 0; trial < 4000; ++trial) {
    // Weights from 0 to 2 in every third trial produce many ties and zero differences, which the
    // wider spreads rarely give.
    const std::int32_t spread = trial % 3 == 0 ? 3 : (trial % 3 == 1 ? 60 : 4000);
    random.count = 32;
    std::int32_t x = 0;
    for (int i = 0; i < 32; ++i) {
      const std::int32_t width = 1 + static_cast<std::int32_t>(rng() % 90);
      random.elements[i] = PartialScanElement{i % 2 == 1, static_cast<std::int32_t>(rng() % 1024), x, x + width,
                                              width / 16, static_cast<std::int32_t>(rng() % spread)};
      x += width;
    }
    // Drawn independently, so dark and light levels are separated in some trials and overlap in
    // others; the classification uses different checks for the two.
    random.maxBlack = static_cast<std::int32_t>(rng() % 1024);
    random.minWhite = static_cast<std::int32_t>(rng() % 1024);
    random.contrast = rng() % 1024;
    // Counts 0 and 1 are refused outright. Some larger draws run past the window, such as start 7,
    // step 2, count 15, which would need element 35 of 32.
    const unsigned step = 1 + rng() % 2, count = rng() % 16;
    const unsigned start = rng() % 8;
    const unsigned reference = trial % 4 == 0 ? 0 : rng() % 3000;
    compare(random, start, step, count, reference, "random trial " + std::to_string(trial));
    if (HasFatalFailure()) return;
  }
  struct Symbol {
    int symbology;
    const char* data;
  };
  const Symbol symbols[] = {{BARCODE_CODE39, "CODE 39 TEST"}, {BARCODE_C25INTER, "0123456789"},
                            {BARCODE_CODE11, "0123-4567"}, {BARCODE_CODABAR, "A40156B"}};
  for (const Symbol& sym : symbols) {
    const std::vector<int> runs = linetest::ZintRuns(sym.symbology, sym.data);
    for (const linetest::LineLook& look : linetest::CameraLooks()) {
      const std::vector<ScanElement> line = linetest::MakeLine(runs, look);
      for (std::size_t at = 1; at + 14 < line.size(); ++at) {
        PartialScanData<15> w;
        if (!w.Set(linetest::At(line, at))) continue;
        for (const unsigned start : {0u, 1u}) {
          // Every count the fixed-count forms take (2 of 5 reads eight bars and seven spaces).
          for (const unsigned count : {2u, 3u, 4u, 5u, 6u, 7u, 8u}) {
            compare(w, start, 2, count, 0, std::string(sym.data) + " at " + std::to_string(at));
          }
          compare(w, start, 1, 13 - start, 0, std::string(sym.data) + " at " + std::to_string(at));
        }
        // Also tries the window's contrast as the reference, since a nonzero reference opens the
        // refused band and the single-width outcome to unequal weights.
        compare(w, 0, 2, 7, static_cast<unsigned>(w.contrast), std::string(sym.data) + " at " + std::to_string(at));
        if (HasFatalFailure()) return;
      }
    }
  }
  // Both outcomes and both classes occur, so the comparison covers every path.
  EXPECT_GT(read, compared / 10);
  // At least one comparison must have been refused, so that agreement on refusals is tested as
  // well.
  EXPECT_LT(read, compared);
  EXPECT_GT(wideSeen, 1000u);
  EXPECT_GT(doubtfulSeen, 10u);
}

// Random widths for the window's count: narrow or wide by the trial, some below zero (every fifth
// trial); returns how many are negative.
unsigned RandomWidths(PartialScanData<32>& w, std::mt19937& rng, int trial) {
  unsigned negative = 0;
  std::int32_t x = static_cast<std::int32_t>(rng() % 100) - 50;
  for (int i = 0; i < w.count; ++i) {
    // Small widths of 0 to 7 in even trials and up to 3999 in odd ones. Every fifth trial shifts
    // them down by 2, so the lowest possible width is -2.
    const std::int32_t width = static_cast<std::int32_t>(rng() % (trial % 2 == 0 ? 8 : 4000)) - (trial % 5 == 0 ? 2 : 0);
    w.elements[i].begin = x;
    w.elements[i].end = x + width;
    negative += width < 0;
    // Moves on by at least one position even after a zero or negative width, so the next element
    // still begins further along.
    x += width > 0 ? width : 1;
  }
  return negative;
}

// The unrolled smallest width of the start searches against GetMinWidth, for each window size a
// search holds: random windows of that count and of others (the loop's way), widths down to zero and
// below, and the deletion chains of camera lines of the symbols that use each size.
template <int N>
void CheckSmallestWidthOf(int symbology, const char* text, unsigned seed) {
  std::mt19937 rng(seed);
  PartialScanData<32> w;
  unsigned exact = 0, negative = 0;
  for (int trial = 0; trial < 6000; ++trial) {
    // Two trials in three have exactly N elements. The others take a multiple of 3 from 0 to 30,
    // as the trial number is then divisible by 3 and so is 33; this includes the empty window.
    w.count = static_cast<std::int32_t>(trial % 3 == 0 ? trial % 33 : N);
    exact += w.count == N;
    negative += RandomWidths(w, rng, trial);
    ASSERT_EQ(SmallestWidthOf<N>(w), w.GetMinWidth()) << "N " << N << " trial " << trial;
  }
  EXPECT_GT(exact, 3000u);
  EXPECT_GT(negative, 100u);
  const std::vector<int> runs = linetest::ZintRuns(symbology, text);
  ASSERT_FALSE(runs.empty());
  unsigned windows = 0;
  for (const linetest::LineLook& look : linetest::CameraLooks()) {
    const std::vector<ScanElement> line = linetest::MakeLine(runs, look);
    for (std::size_t at = 1; at + 1 < line.size(); ++at) {
      PartialScanData<N> camera;
      if (!camera.Set(linetest::At(line, at))) continue;
      // Compares the window as first set and again after each successful deletion, so shorter
      // windows derived from real lines are covered too.
      do {
        ++windows;
        ASSERT_EQ(SmallestWidthOf<N>(camera), camera.GetMinWidth()) << "N " << N << " at " << at;
      } while (camera.DeleteNoise());
    }
  }
  EXPECT_GT(windows, 300u) << "N " << N;
}

TEST(ModuleWidth, UnrolledSmallestWidthMatchesTheWindowsOwn) {
  CheckSmallestWidthOf<5>(BARCODE_CODE11, "0123456789-", 51);
  CheckSmallestWidthOf<7>(BARCODE_CODABAR, "A0123456789B", 71);
  CheckSmallestWidthOf<9>(BARCODE_CODE39, "CODE39 09", 91);
  CheckSmallestWidthOf<15>(BARCODE_C25INTER, "01234567890123456789", 151);
  CheckSmallestWidthOf<12>(BARCODE_MSI_PLESSEY, "0123456789", 121);
  CheckSmallestWidthOf<12>(BARCODE_TELEPEN, "Telepen 12", 122);
  CheckSmallestWidthOf<17>(BARCODE_PLESSEY, "0123456789ABCDEF", 171);
}

// The pattern word against its plain form: element counts up to a window's largest, module counts
// from none to a whole word (one element of 32), totals on both sides of 32, and indexes that repeat
// or fall outside.
TEST(ModuleWidth, PatternWordMatchesThePlainForm) {
  std::mt19937 rng(91);
  unsigned read = 0;
  for (int trial = 0; trial < 20000; ++trial) {
    // Reaches 33 records, so with the totals drawn below there are element counts as well as
    // module sums on the refusing side.
    const unsigned n = rng() % 34;
    std::vector<int> order(n);
    for (unsigned i = 0; i < n; ++i) order[i] = static_cast<int>(i);
    std::shuffle(order.begin(), order.end(), rng);
    // Both positions are drawn at random and may coincide, so this does not always make a repeat.
    // The outside value below may likewise land on a valid index; the two forms must agree in
    // either case.
    if (trial % 7 == 0 && n > 1) order[rng() % n] = order[rng() % n];                  // a repeat
    if (trial % 11 == 0 && n > 0) order[rng() % n] = static_cast<int>(rng() % 80) - 40;  // outside
    const unsigned firstCount = n == 0 ? 0 : rng() % (n + 1);
    // Up to 9 modules per element pushes many totals past 32, while up to 3 keeps most windows of
    // moderate size within the word.
    const unsigned most = trial % 3 == 0 ? 9 : 3;
    std::vector<MagnitudeAndIndex> first, second;
    for (unsigned i = 0; i < n; ++i) {
      std::uint32_t modules = rng() % (most + 1);
      if (trial % 13 == 0 && n <= 2) modules = i == 0 ? 33 - n : 1;  // 32 alone, or 31 and 1
      const MagnitudeAndIndex r{order[i], modules, 0, 0, 0};
      (i < firstCount ? first : second).push_back(r);
    }
    for (const bool reverse : {false, true}) {
      unsigned fast = 0xDEADu, plainWord = 0xDEADu;
      const bool a = MagnitudeAndIndex::CalcPattern(
          VirtualArray<const MagnitudeAndIndex>{first.data(), static_cast<unsigned>(first.size())},
          VirtualArray<const MagnitudeAndIndex>{second.data(), static_cast<unsigned>(second.size())}, reverse, fast);
      const bool b = plain::PatternWordPlain(first, second, reverse, plainWord);
      ASSERT_EQ(a, b) << "trial " << trial;
      // The words are compared only when the plain form accepts, since it leaves its output
      // untouched on a refusal.
      if (b) {
        ASSERT_EQ(fast, plainWord) << "trial " << trial;
      }
      read += b ? 1 : 0;
    }
  }
  EXPECT_GT(read, 5000u);
  // There are 40000 comparisons, two directions for each of 20000 trials, so this demands that
  // more than 4000 of them are refused.
  EXPECT_LT(read, 36000u);
}

// Bars take the even indexes and supply 0 bits, spaces take the odd ones and supply 1 bits. Widths
// 2 1 1 4 1 2 therefore read 00 1 0 1111 0 11, which is 379; reading from the far end gives the
// same bits mirrored.
TEST(ModuleWidth, PatternWordPlacesRecordsByIndex) {
  MagnitudeAndIndex bars[3] = {{0, 2, 0, 0, 0}, {2, 1, 0, 0, 0}, {4, 1, 0, 0, 0}};
  MagnitudeAndIndex spaces[3] = {{1, 1, 0, 0, 0}, {3, 4, 0, 0, 0}, {5, 2, 0, 0, 0}};
  unsigned word = 0;
  ASSERT_TRUE(MagnitudeAndIndex::CalcPattern(VirtualArray<const MagnitudeAndIndex>{bars, 3},
                                             VirtualArray<const MagnitudeAndIndex>{spaces, 3}, false, word));
  EXPECT_EQ(word, 379u);  // 211412, Code 128 Start A
  ASSERT_TRUE(MagnitudeAndIndex::CalcPattern(VirtualArray<const MagnitudeAndIndex>{bars, 3},
                                             VirtualArray<const MagnitudeAndIndex>{spaces, 3}, true, word));
  EXPECT_EQ(word, 0b11011110100u);  // from the far end: spaces 2, 4, 1 and bars 1, 1, 2
  VirtualArray<MagnitudeAndIndex> empty{nullptr, 0};
  EXPECT_TRUE(MagnitudeAndIndex::CheckUnitWidth(empty, 0));
}

// A line of clean levels from a light run on: elements of these module widths, 20 pixels a module.
std::vector<ScanElement> CleanLine(std::initializer_list<int> widths) {
  std::vector<ScanElement> l;
  int x = 0;
  for (const int w : widths) {
    // Elements alternate starting with light, so a window set at element 1 begins with a dark bar:
    // its even positions are bars and its odd ones spaces.
    const bool light = l.size() % 2 == 0;
    l.push_back(ScanElement{light, light ? 900 : 100, x, x + w * 20, w});
    x += w * 20;
  }
  return l;
}

TEST(ModuleWidth, TwoWidthClassificationSplitsAtTheLargestGap) {
  // Bars of widths 1 3 1 3 1 (Code 39 style) with clean levels.
  const std::vector<ScanElement> line = CleanLine({8, 1, 1, 3, 1, 1, 1, 3, 1, 8});
  PartialScanData<8> w;
  ASSERT_TRUE(w.Set(linetest::At(line, 1)));
  TwoValuePattern p{};
  bool doubtful = true;
  // Start 0 with step 2 and count 4 picks the bars of 20, 60, 20 and 60 pixels. The first one read
  // lands in the highest bit, giving 0101 forwards and 1010 in reverse.
  ASSERT_TRUE(CommonTwoValuePartialScanData::CalcPattern(w, INT32_MIN, INT32_MAX, false, 0, 2, 4, 0, p, doubtful));
  EXPECT_EQ(p.pattern, 0b0101u);
  EXPECT_EQ(p.wideCount, 2u);
  EXPECT_EQ(p.narrowWidth, 20u);
  EXPECT_EQ(p.wideWidth, 60u);
  EXPECT_FALSE(doubtful);
  ASSERT_TRUE(CommonTwoValuePartialScanData::CalcPattern(w, INT32_MIN, INT32_MAX, true, 0, 2, 4, 0, p, doubtful));
  EXPECT_EQ(p.pattern, 0b1010u);
}

// Seven times the average difference must exceed three times the reference before a window stops
// counting as one width, which is the three sevenths of the name. Start 1 with step 2 selects the
// two spaces.
TEST(ModuleWidth, SpacesBelowThreeSeventhsOfTheBarsAreNarrow) {
  const std::vector<ScanElement> line = CleanLine({8, 1, 2, 3, 2, 1, 8});
  PartialScanData<5> w;
  ASSERT_TRUE(w.Set(linetest::At(line, 1)));
  TwoValuePattern p{};
  bool doubtful = false;
  // Spaces of widths 2 and 2: no spread at all, so all narrow whatever the reference.
  ASSERT_TRUE(CommonTwoValuePartialScanData::CalcPattern(w, INT32_MIN, INT32_MAX, false, 1, 2, 2, 1000, p, doubtful));
  EXPECT_EQ(p.wideCount, 0u);
}

TEST(TuningCalculator, DisabledOrOneSidedAnswersFalse) {
  RateForTuningCalculator c;
  int rate = 1, value = 1;
  signed char sign = 0;
  unsigned extra = 1;
  c.Initialize(false);
  // One light and one dark level would be enough for an enabled calculator, so the false result
  // here comes from the disabling alone.
  c.PushBit(true, 800);
  c.PushBit(false, 100);
  EXPECT_FALSE(c.CalcResult(rate, value, sign, extra));
  // Pins down that a failed calculation still writes the sign, as 127.
  EXPECT_EQ(sign, 127);
  // Enabled again with a single light level. The expected false also requires that the dark level
  // pushed earlier has not been kept.
  c.Initialize(true);
  c.PushBit(true, 800);
  EXPECT_FALSE(c.CalcResult(rate, value, sign, extra));
}

TEST(TuningCalculator, TwoCleanLevelsGiveAPerfectRatio) {
  RateForTuningCalculator c;
  c.Initialize(true);
  for (int i = 0; i < 4; ++i) {
    c.PushBit(true, 600);
    c.PushBit(false, -600);
  }
  int rate = 0, value = 0;
  signed char sign = 0;
  // Starts at 9 so that the expected 0 can only come from the calculator having written it.
  unsigned extra = 9;
  ASSERT_TRUE(c.CalcResult(rate, value, sign, extra));
  // The levels lie evenly around 0, and the expected rate is the distance of each side from that
  // middle.
  EXPECT_EQ(rate, 600);
  EXPECT_EQ(value, 65536);
  EXPECT_EQ(sign, 0);
  EXPECT_EQ(extra, 0u);
  // Pushed without a new Initialize, so this also shows that reading a result does not clear the
  // levels gathered so far.
  c.PushBit(false, 700);  // a dark level above the lightest light one
  ASSERT_TRUE(c.CalcResult(rate, value, sign, extra));
  EXPECT_EQ(extra, 1u);
}

TEST(TuningCalculator, DivideRoundsUp) {
  RateForTuningCalculator c;
  c.Initialize(true);
  for (int i = 0; i < 7; ++i) c.PushBit(true, 1);
  c.PushBit(false, 0);
  // Rounding up turns 7 light levels into 3 and the single dark one into 1. Rounding down would
  // leave no dark level, and a one-sided calculator answers false.
  c.Divide(3);
  int rate = 0, value = 0;
  signed char sign = 0;
  unsigned extra = 0;
  ASSERT_TRUE(c.CalcResult(rate, value, sign, extra));
  // 3 light levels of 1 (7 rounded up) and 1 dark level of 0: mid 0, distance 3.
  EXPECT_EQ(rate, 3 / 4);
}

}  // namespace
}  // namespace module_width_test
