// Composite lines for bar codes whose modules are too narrow for single scan lines: a bundle of
// parallel pixel lines is equalised, the bars' drift from line to line is measured, every sample is
// moved onto the bundle's middle line and all are merged into one dense sequence, from which
// sharpened lines of two or three times a pixel line's density are decoded.
#pragma once

#include <cstdint>

#include "core/containers.h"
#include "core/pixel_walk.h"
#include "core/value_types.h"
#include "linear/line_decode_data.h"

namespace DEC2DZarn {

class LineDecoder;
struct BarCodeScanRegion;

// The correlation of two windows of two lines (levels less each line's average) from their sums:
// p = sum of x * y, qa = sum of x^2, qb = sum of y^2.
struct Correlation {
  // The squared correlation in 16.16 with the covariance's sign; 0 for a flat window.
  static std::int64_t Value(std::int64_t p, std::int64_t qa, std::int64_t qb);
  // Value(p, qa, qb) > best for a best of 0 or more, without the square root; least is
  // BeatingRoot(best).
  static bool Beats(std::int64_t p, std::int64_t qa, std::int64_t qb, std::uint32_t least);
  // The least r with r * r >= 65536 * (best + 1): Value() > best exactly when its unsquared
  // correlation reaches it.
  static std::uint32_t BeatingRoot(std::int64_t best);
  // Value(), given above >= isqrt(qa * qb) (0: not known), with r = p * 65536 / isqrt(qa * qb), the
  // unsquared correlation (0 for a flat window).
  static std::int64_t ValueFrom(std::int64_t p, std::int64_t qa, std::int64_t qb, std::uint64_t above,
                                std::int64_t& r);
  // BeatingRoot(r * r / 65536) for the r of a value (0 <= r < 2^31).
  static std::uint32_t BeatingRootOf(std::int64_t r);
};

// The covariance sums of one window of line a against two windows of line b (the line correction's
// two sides), slid together one entry at a time; both lines' levels are already less their averages.
// A window's sums of squares depend on one line only, so the correction reads them from per-line
// tables (WindowSquares) instead of sliding them.
class SlidingCovariancePair {
 public:
  void Start(const PickLineElement* a, const PickLineElement* up, const PickLineElement* down, int w);
  // All three windows one entry on; a[w], up[w] and down[w] of the current windows must exist.
  void Next() {
    const std::int64_t x0 = a_[0].level, x1 = a_[w_].level;
    up_ += x1 * u_[w_].level - x0 * u_[0].level;
    down_ += x1 * d_[w_].level - x0 * d_[0].level;
    ++a_, ++u_, ++d_;
  }
  std::int64_t Up() const { return up_; }
  std::int64_t Down() const { return down_; }

 private:
  const PickLineElement* a_ = nullptr;
  const PickLineElement* u_ = nullptr;
  const PickLineElement* d_ = nullptr;
  int w_ = 0;
  std::int64_t up_ = 0, down_ = 0;
};

// out[s] = the sum over line[s .. s + w - 1] of (level - average)^2, for s < starts (the line holds
// starts + w - 1 entries).
void WindowSquares(const PickLineElement* line, std::int32_t average, int w, unsigned starts, std::int64_t* out);

// A rooted pair's lines for the sweep laid in four runs side by side (positions l * chunk + r in lane
// l of row r), so each lane slides its own windows: one row holds four positions' window ends. Rows
// are indexed from each table's row 0 (position 0), margins before it included.
struct SweepLanes {
  int chunk = 0;                    // rows of positions: (positions + 3) / 4
  const std::int32_t* a = nullptr;  // line a's levels, rows 0 .. chunk + w
  const std::int32_t* b = nullptr;  // line b's levels, rows -i .. chunk + w + i
  const std::uint32_t* ra = nullptr;  // line a's window roots, rows 0 .. chunk
  const std::uint32_t* rb = nullptr;  // line b's, rows -i .. chunk + i
  std::uint32_t* least = nullptr;     // the positions' least (as SweepOffset keeps it), rows 0 .. chunk
};

// out[4 * (r - lo) + l] = v[l * chunk + r] for rows lo <= r < hi (v[x] is values[x * step]), 0 where
// l * chunk + r lies outside [begin, end).
void LayLanes(const std::int32_t* values, int step, int chunk, int lo, int hi, int begin, int end, std::int32_t* out);

// Whether this host slides the sweep's four lanes (SweepLanes) when given them.
bool SweepHasLaneRows();

// One offset i of the line correction over `positions` windows: line a's window from entry k against
// line b's moved by +i (up) and, for i > 0, by -i (down); b and qb (b's table of window squares) start
// where a and qa do. A side whose correlation beats best[k] becomes it, with least[k] its BeatingRoot
// and shifts[k] the side's sign times i / e in 16.16. The first pass also values the sides that do
// not correlate positively, and gives a position neither beats the shift of half an offset over e.
// ra and rb, when both are given, are WindowRoots of qa and qb (the same starts): most sides then
// need no division to be told apart from the best. wide lets a host with wide lanes tell them apart
// four positions at a time (the same results); given lanes (of a and b, rooted), such a host slides
// them lane by lane instead of by blocks (the first pass slides as it is).
void SweepOffset(const PickLineElement* a, const PickLineElement* b, const std::int64_t* qa, const std::int64_t* qb,
                 const std::uint32_t* ra, const std::uint32_t* rb, int w, int i, int e, bool first, int positions,
                 std::int64_t* best, std::uint32_t* least, std::int32_t* shifts, bool wide = true,
                 const SweepLanes* lanes = nullptr);


// The pairs of lines the line correction correlates at offset i (0 .. 2d): the pair d apart, and
// between the ends a pair a little closer; returns how many.
inline int SweepDistances(int i, int d, int distances[2]) {
  distances[0] = d;
  if (i > 0 && i < 2 * d) {
    distances[1] = 2 * i * d / (2 * i + 1);
    return 2;
  }
  return 1;
}

// The index of the last pass (offsets in order, SweepDistances' pairs in order within one) that can
// set a shift within one entry per line: i < e, or the first pass (offset 1, distance d), which sets
// one either way. Every later pass has i >= e.
int LastPassInReach(int d);

// A shift past one entry per line, which FitShiftLine drops.
constexpr std::int32_t kOutOfReach = 1 << 16;

// One offset i of the sweep past every pass with i < e: a side beating best can only set a shift
// out of reach, which no later pass brings back. Each position whose best either side beats (least
// as SweepOffset keeps it) gets kOutOfReach, and UINT32_MAX as least, which no side beats; best is
// left as it is. The arguments are SweepOffset's; roots below 2^16.
void SweepBeyondReach(const PickLineElement* a, const PickLineElement* b, const std::int64_t* qa,
                      const std::int64_t* qb, const std::uint32_t* ra, const std::uint32_t* rb, int w, int i,
                      int positions, std::uint32_t* least, std::int32_t* shifts, bool wide = true,
                      const SweepLanes* lanes = nullptr);

// roots[s] = floor(sqrt(squares[s])) for s < starts; false (roots incomplete) when a square is
// negative or past 2^32 - 1. floating takes the host's floating-point root where it is exact and
// fast (64-bit x86), else Newton's steps in integers.
bool WindowRoots(const std::int64_t* squares, unsigned starts, std::uint32_t* roots, bool floating = true);

// f[0 .. 2 * count): the line s of count samples, every sample twice and seven copies of each end,
// under a 15-tap sharpening filter; entry o at the position of sample o / 2.
void SharpenDoubled(const PickLineElement* s, unsigned count, PickLineElement* f);

// The composite line's nine taps 1 -2 -7 6 20 6 -7 -2 1 over p[0 .. 8]; symmetric, so taken in pairs.
inline std::int64_t SharpenedLevel(const PickLineElement* p) {
  const std::int64_t outer = static_cast<std::int64_t>(p[0].level) + p[8].level;
  const std::int64_t second = static_cast<std::int64_t>(p[1].level) + p[7].level;
  const std::int64_t third = static_cast<std::int64_t>(p[2].level) + p[6].level;
  const std::int64_t inner = static_cast<std::int64_t>(p[3].level) + p[5].level;
  return outer - 2 * second - 7 * third + 6 * inner + 20 * static_cast<std::int64_t>(p[4].level);
}

// floor(sqrt(a)).
std::uint64_t SquareRoot(std::uint64_t a);
// floor(sqrt(a)) by Newton's steps down from above, which is at least that (and above 0).
std::uint64_t SquareRootFrom(std::uint64_t a, std::uint64_t above);

// The entries a composite line of density h (2 or 3) puts between two merged samples gap apart,
// (pitch + h * gap) / (2 * pitch) - 1 capped at h, or -1 for any count below 0 (pitch > 0): the
// numerator told against 2, 4, 6 (and 8) pitches, with no division.
class EntriesToInsert {
 public:
  EntriesToInsert(std::int32_t pitch, int h)
      : pitch_(pitch), h_(h), steps_{2 * static_cast<std::int64_t>(pitch), 4 * static_cast<std::int64_t>(pitch),
                                     6 * static_cast<std::int64_t>(pitch),
                                     h >= 3 ? 8 * static_cast<std::int64_t>(pitch) : INT64_MAX} {
    // None: 2 pitch <= pitch + h gap < 4 pitch, that is ceil(pitch / h) <= gap < ceil(3 pitch / h).
    if (pitch > 0 && h > 0) {
      noneFrom_ = (pitch_ + h_ - 1) / h_;
      noneSpan_ = static_cast<std::uint64_t>((3 * pitch_ + h_ - 1) / h_ - noneFrom_);
    }
  }
  int operator()(std::int64_t gap) const {
    const std::int64_t numerator = pitch_ + h_ * gap;
    return static_cast<int>(numerator >= steps_[0]) + static_cast<int>(numerator >= steps_[1]) +
           static_cast<int>(numerator >= steps_[2]) + static_cast<int>(numerator >= steps_[3]) - 1;
  }
  // operator()(gap) == 0, the most common answer, by one range test.
  bool None(std::int64_t gap) const { return static_cast<std::uint64_t>(gap - noneFrom_) < noneSpan_; }

 private:
  std::int64_t pitch_;
  std::int64_t h_;
  std::int64_t steps_[4];
  std::int64_t noneFrom_ = 0;
  std::uint64_t noneSpan_ = 0;  // no gap for a pitch or h not above 0
};

// The entries of one composite line of density h (2 or 3): molecule[m], molecule[m + stride], ...
// of the molecule's entries, written to out, with up to h entries evenly between two more than a
// pitch apart and two too close merged into their mean; false when more than limit entries.
bool TakeMoleculeLine(const PickLineElement* molecule, unsigned entries, unsigned m, unsigned stride,
                      std::int32_t pitch, int h, PickLineElement* out, unsigned limit, unsigned& count);

// Merges n lines of counts[j] entries each (line j at lines + j * stride) into one sequence by
// position, the lower line first among equal positions; false when more than capacity entries.
bool MergeLines(const PickLineElement* lines, unsigned stride, const unsigned* counts, int n, PickLineElement* out,
                unsigned capacity, unsigned& written);
// entries[k] becomes the mean of entries[k + 1 .. k + span] for every k with k + span <= count.
void MovingAverage(PickLineElement* entries, unsigned count, unsigned span);

// Stable sort of a[0..n) by less (a strict order) through scratch[0..n): equal entries keep their
// order, as an insertion sort leaves them, in n log n steps.
template <typename T, typename Less>
void StableSort(T* a, unsigned n, T* scratch, Less less) {
  // An order no entry breaks is what the sort would leave; the line fit's residual order often
  // comes back unchanged once the fit has settled.
  unsigned broken = 1;
  while (broken < n && !less(a[broken], a[broken - 1])) ++broken;
  if (broken >= n) return;
  T* from = a;
  T* to = scratch;
  for (unsigned width = 1; width < n; width *= 2) {
    for (unsigned lo = 0; lo < n; lo += 2 * width) {
      const unsigned mid = lo + width < n ? lo + width : n, hi = lo + 2 * width < n ? lo + 2 * width : n;
      unsigned i = lo, j = mid, k = lo;
      while (i < mid && j < hi) to[k++] = less(from[j], from[i]) ? from[j++] : from[i++];
      while (i < mid) to[k++] = from[i++];
      while (j < hi) to[k++] = from[j++];
    }
    T* t = from;
    from = to, to = t;
  }
  if (from != a) {
    for (unsigned i = 0; i < n; ++i) a[i] = from[i];
  }
}

// A window's measured shift (16.16 entries per line) at its position, and its distance from the
// shift line last fitted.
struct ShiftSample {
  std::int32_t position;
  std::int32_t shift;
  std::int64_t residual;
};

// The shift line's value at x (0 for a line without a y term).
inline std::int64_t ShiftAt(const Line& line, std::int64_t x) {
  if (line.b == 0) return 0;
  return -(static_cast<std::int64_t>(line.a) * x + line.c + line.b / 2) / line.b;
}

// The shift line (shift on position) of the samples within one entry per line: fitted, then fitted
// again without the tenth farthest from the last fit while a quarter of all count stays. The samples
// are ranked as stable sorts rank them: by absolute shift first, then by distance from each fit, the
// earlier of equal ones first. Both arrays hold count entries and are overwritten. False when no
// sample is near enough or a fit has no y term.
bool FitShiftLine(ShiftSample* samples, unsigned count, ShiftSample* scratch, Line& line);

// s[i].level * highest / average over a line's 16-bit samples (average > 0, highest the largest
// line average).
void ScaleLevels(PickLineElement* s, unsigned count, std::int32_t highest, std::int32_t average);

// Moves sample i of line j (lines + j * stride, n lines of count samples sampled at the same positions)
// by (2j - n + 1) * pitch * ShiftAt(shift, x_i) / 2^17, onto the bundle's middle line; false, before
// any move, when a sample's shift reaches 2 * spacing entries. moved holds count entries of scratch.
bool MoveOntoMiddleLine(PickLineElement* lines, unsigned stride, int n, unsigned count, const Line& shift,
                        std::int32_t pitch, int spacing, std::int64_t* moved);

class CompositeLineDecoder {
 public:
  static constexpr int kMaxLines = 72;
  static constexpr unsigned kLineSamples = 1232;
  static constexpr unsigned kFiltered = 2464;
  static constexpr unsigned kMolecule = 88704;
  static constexpr unsigned kOutput = 4928;
  static constexpr int kMaxComposite = 16;

  explicit CompositeLineDecoder(SharedMemoryDistributor& scratch);

  bool Initialize(const GrayImage& image, const BarCodeScanRegion& region);
  // Builds composite line `number` and decodes it; true on a read, with the covered segment.
  bool Start(const GrayImage& image, const LineDecoder& decoder, int number, int lineType, LineDecodeData& line,
             LineSegment& segment) const;

  bool Ready() const { return ready_; }
  int Lines() const { return compositeLines_; }

 private:
  bool CorrectLineCoords();
  bool CalcMoleculeLine(unsigned count);
  std::int64_t Shift(std::int64_t x) const { return ShiftAt(shift_, x); }

  bool ready_ = false;
  int window_ = 0;
  PickLineElement* output_ = nullptr;
  std::int32_t averages_[kMaxLines] = {};
  std::int64_t* best_ = nullptr;
  ShiftSample* points_ = nullptr;
  int density_ = 3;
  PickLineElement* filtered_ = nullptr;  // kMaxLines x kFiltered
  unsigned filteredCount_[kMaxLines] = {};
  PickLineElement* sampled_ = nullptr;  // kMaxLines x kLineSamples
  unsigned sampledCount_[kMaxLines] = {};
  PickLineElement* molecule_ = nullptr;
  unsigned moleculeCount_ = 0;
  int compositeLines_ = 0;
  Region candidate_{};
  LineSegment first_{};
  Vector step_{};
  bool diagonal_ = false;
  int lines_ = 0;
  int spacing_ = 1;
  std::int32_t pitch_ = -1;
  Line shift_{};
};

}  // namespace DEC2DZarn
