#include "linear/composite_line.h"

#include <climits>
#include <cstdint>
#include <initializer_list>

#include "core/dec_math.h"
#include "core/geometry.h"
#include "linear/bar_code_decoder.h"
#include "composite_kit.h"

namespace DEC2DZarn {

using composite_kit::Abs;

namespace {

// Mean level of the middle third; false when there is none.
bool MiddleAverage(const PickLineElement* samples, unsigned count, std::int32_t& average) {
  const unsigned from = count / 3, to = 2 * count / 3;
  if (to <= from) return false;
  std::int64_t sum = 0;
  for (unsigned i = from; i < to; ++i) sum += samples[i].level;
  average = static_cast<std::int32_t>(sum / (to - from));
  return true;
}

bool InsideShrunk(const GrayImage& image, const Point& p) {
  return p.x >= 1 && p.y >= 1 && p.x <= static_cast<int>(image.width) - 2 && p.y <= static_cast<int>(image.height) - 2;
}

}  // namespace

CompositeLineDecoder::CompositeLineDecoder(SharedMemoryDistributor& scratch) {
  output_ = scratch.Take<PickLineElement>(kOutput);
  scratch.Take<PickLineElement>(kOutput);  // the second sample buffer
  best_ = scratch.Take<std::int64_t>(kFiltered);
  points_ = scratch.Take<ShiftSample>(kFiltered);
  filtered_ = scratch.Take<PickLineElement>(kMaxLines * kFiltered);
  sampled_ = scratch.Take<PickLineElement>(kMaxLines * kLineSamples);
  molecule_ = scratch.Take<PickLineElement>(kMolecule);
}

bool CompositeLineDecoder::Initialize(const GrayImage& image, const BarCodeScanRegion& region) {
  ready_ = false;
  compositeLines_ = 0;
  if (molecule_ == nullptr) return false;
  candidate_ = region.candidate;
  // The band clipped to the candidate's sides.
  Line top, bottom, left, right;
  Geometry::CalcLine(region.p0, region.p1, top);
  Geometry::CalcLine(region.p3, region.p2, bottom);
  Geometry::CalcLine(candidate_.corner[3], candidate_.corner[0], left);
  Geometry::CalcLine(candidate_.corner[1], candidate_.corner[2], right);
  Point tl, tr, bl, br;
  if (!Geometry::CalcCrossPoint(top, left, tl) || !Geometry::CalcCrossPoint(top, right, tr) ||
      !Geometry::CalcCrossPoint(bottom, left, bl) || !Geometry::CalcCrossPoint(bottom, right, br)) {
    return false;
  }
  for (const Point& p : {tl, tr, bl, br}) {
    if (!InsideShrunk(image, p)) return false;
  }
  Point m1, m2;
  Geometry::CalcCenterPoint(tl, bl, m1);
  Geometry::CalcCenterPoint(tr, br, m2);
  const Vector v{bl.x - tl.x, bl.y - tl.y};
  const Vector along{m2.x - m1.x, m2.y - m1.y};
  if (Geometry::CalcManhattanDistance(along) > 1218) return false;
  // How many lines, how far apart.
  const int b = Geometry::CalcChebyshevDistance(v) + 1;
  // Of 32 sectors, the two beside each axis.
  unsigned sector = 0;
  CommonAngle::CalcAngleValue(along.x, along.y, 5, sector);
  const bool axis = sector % 8 == 0 || sector % 8 == 7;
  if (axis) {
    if (b <= 72) {
      lines_ = b, spacing_ = 1;
    } else if (b <= 145) {
      lines_ = b / 2, spacing_ = 2;
    } else if (b <= 218) {
      lines_ = b / 3, spacing_ = 3;
    } else {
      lines_ = 72, spacing_ = 3;
    }
  } else {
    lines_ = b <= 32 ? b : 32;
    spacing_ = 1;
  }
  const int n = lines_;
  if (n < 4) return false;
  const int cheb = Geometry::CalcChebyshevDistance(v);
  if (cheb == 0) return false;
  auto round = [](std::int64_t num, std::int64_t den) {
    return static_cast<std::int32_t>(num >= 0 ? (num + den / 2) / den : -((-num + den / 2) / den));
  };
  step_ = Vector{round(static_cast<std::int64_t>(spacing_) * v.x, cheb), round(static_cast<std::int64_t>(spacing_) * v.y, cheb)};
  diagonal_ = step_.x != 0 && step_.y != 0;
  const Point offset{n * step_.x / 2, n * step_.y / 2};
  first_ = LineSegment{{m1.x - offset.x, m1.y - offset.y}, {m2.x - offset.x, m2.y - offset.y}};
  const LineSegment last{{first_.start.x + n * step_.x, first_.start.y + n * step_.y},
                         {first_.end.x + n * step_.x, first_.end.y + n * step_.y}};
  for (const Point& p : {first_.start, first_.end, last.start, last.end}) {
    if (!InsideShrunk(image, p)) return false;
  }
  const int length = diagonal_ ? Geometry::CalcManhattanDistance(first_) : Geometry::CalcChebyshevDistance(first_);
  const int k = length - 2 * n + 3;
  if (k < 24) return false;
  window_ = k - 8 < 64 ? k - 8 : 64;

  // Sample every line along the first line's walk, one line step apart.
  PtrLineSegment walk;
  SetLineWalk(image, first_, diagonal_, walk);
  const std::int32_t stepOffset = step_.x + static_cast<std::int32_t>(image.stride) * step_.y;
  std::int32_t highest = 0;
  // The walk is taken once: the other lines read its pixels' offsets (kept in the molecule's room,
  // free until the merge) from their own first pixels.
  static_assert(sizeof(PickLineElement) * kMolecule >= sizeof(std::int32_t) * kLineSamples, "scratch");
  std::int32_t* const offsets = reinterpret_cast<std::int32_t*>(molecule_);
  auto walked = StackInterface<PickLineElement>::Over(sampled_, kLineSamples);
  for (int j = 0; j < n; ++j) {
    PickLineElement* out = sampled_ + j * kLineSamples;
    auto samples = StackInterface<PickLineElement>::Over(out, kLineSamples);
    if (j == 0) {
      SampleLine(walk, diagonal_, samples, offsets);
      walked.top = samples.top;
    } else {
      SampleMovedLine(walked, offsets, walk.pixel + j * stepOffset, samples);
    }
    const unsigned count = samples.Count();
    sampledCount_[j] = count;
    if (!MiddleAverage(out, count, averages_[j]) || averages_[j] <= 0) return false;
    if (averages_[j] > highest) highest = averages_[j];
  }
  // Every line is the first one's walk moved by whole line steps: the same count of samples at the
  // same positions on all of them.
  const unsigned count = sampledCount_[0];
  if (count == 0 || 2 * count > kFiltered) return false;
  for (int j = 0; j < n; ++j) {
    ScaleLevels(sampled_ + j * kLineSamples, count, highest, averages_[j]);
    // Sharpened only when the correction takes the line.
    filteredCount_[j] = 2 * count;
  }
  if (!CorrectLineCoords()) return false;
  // Move every sample onto the bundle's middle line.
  static_assert(kFiltered >= kLineSamples, "one moving term per sample");
  if (!MoveOntoMiddleLine(sampled_, kLineSamples, n, count, shift_, pitch_, spacing_, best_)) return false;
  // Merge by position, the earliest line winning ties, behind one placeholder entry.
  molecule_[0] = PickLineElement{0, 0};
  unsigned merged = 0;
  if (!MergeLines(sampled_, kLineSamples, sampledCount_, n, molecule_ + 1, kMolecule - 1, merged)) return false;
  moleculeCount_ = merged + 1;
  if (merged == 0) return false;
  density_ = 2;
  if (shift_.a != 0) {
    const std::int64_t g = -(static_cast<std::int64_t>(shift_.c) + shift_.a / 2) / shift_.a;
    const std::int64_t lo = molecule_[1].position, hi = molecule_[merged].position;
    density_ = ((lo <= g && g <= hi) || (hi <= g && g <= lo)) ? 2 : 3;
  }
  compositeLines_ = n / density_ < kMaxComposite ? n / density_ : kMaxComposite;
  const unsigned span = n / density_ > 1 ? static_cast<unsigned>(n / density_) : 1u;
  if (merged < span) return false;
  MovingAverage(molecule_, merged, span);
  moleculeCount_ = merged - span + 1;
  ready_ = compositeLines_ > 0;
  return ready_;
}

bool CompositeLineDecoder::CorrectLineCoords() {
  const int n = lines_;
  const unsigned samples = sampledCount_[0], entries = filteredCount_[0];
  // The filtered lines' last entry lies at the last sample.
  pitch_ = entries > 0 ? sampled_[samples - 1].position / static_cast<std::int32_t>(entries) : -1;
  if (pitch_ <= 0) return false;
  const int w = window_;
  const int positions = static_cast<int>(entries) - w - 4 * (n - 1);
  if (positions <= 0 || static_cast<unsigned>(positions) > kFiltered) return false;
  std::int32_t* shifts = reinterpret_cast<std::int32_t*>(output_);  // free until Start
  // Beside them, each position's BeatingRoot(best): most windows are told apart from their best
  // without a square root.
  std::uint32_t* least = reinterpret_cast<std::uint32_t*>(shifts + kFiltered);
  static_assert(sizeof(PickLineElement) * kOutput >= 2 * sizeof(std::int32_t) * kFiltered, "scratch");
  const std::uint32_t leastOfZero = Correlation::BeatingRoot(0);
  // Cleared: a position whose correlations are nowhere positive keeps no shift of its own.
  for (int k = 0; k < positions; ++k) best_[k] = 0, shifts[k] = 0, least[k] = leastOfZero;
  const int d = n - 1 < 64 ? n - 1 : 64;
  // The pairs of lines correlated: at every offset i the pair d apart, and between the ends a pair
  // a little closer.
  auto distanceCount = [&](int i, int distances[2]) { return SweepDistances(i, d, distances); };
  // Only the lines in use are filtered: every sample twice, seven copies of each end, a 15-tap
  // sharpening filter. Every window's sums of squares, per line and start: they do not depend on the
  // offset, so each line's are slid once rather than once per offset. The lines in use (at most 16 of
  // 72) share the molecule's buffer, free until the merge. Each line in use is taken less its average
  // once, in place: past this point only the positions of the filtered lines are read, alike on all.
  const unsigned starts = entries - static_cast<unsigned>(w) + 1;
  std::int64_t* squares = reinterpret_cast<std::int64_t*>(molecule_);
  static_assert(sizeof(PickLineElement) * kMolecule >= 16 * sizeof(std::int64_t) * kFiltered, "scratch");
  const unsigned tables = static_cast<unsigned>(sizeof(PickLineElement) * kMolecule / sizeof(std::int64_t)) / starts;
  int table[kMaxLines];
  for (int j = 0; j < n; ++j) table[j] = -1;
  unsigned used = 0;
  const PickLineElement* placed = nullptr;  // a filtered line's positions
  for (int i = 0; i <= 2 * d; ++i) {
    int distances[2];
    const int count = distanceCount(i, distances);
    for (int di = 0; di < count; ++di) {
      const int e = distances[di];
      if (e < 1 || e > n - 1) return false;
      const int j1 = (n - 1 - e) / 2;
      for (const int j : {j1, j1 + e}) {
        if (table[j] >= 0) continue;
        if (used >= tables) return false;
        table[j] = static_cast<int>(used);
        PickLineElement* line = filtered_ + j * kFiltered;
        SharpenDoubled(sampled_ + j * kLineSamples, samples, line);
        if (placed == nullptr) placed = line;
        if (!MiddleAverage(line, entries, averages_[j])) return false;
        const std::int32_t average = averages_[j];
        for (unsigned t = 0; t < entries; ++t) line[t].level -= average;
        WindowSquares(line, 0, w, starts, squares + used * starts);
        ++used;
      }
    }
  }
  // The windows' roots behind the squares when the buffer has room for them; a line whose squares
  // reach 2^32 has none.
  std::uint32_t* roots = nullptr;
  bool rooted[kMaxLines] = {};
  if (static_cast<std::uint64_t>(used) * starts * (sizeof(std::int64_t) + sizeof(std::uint32_t)) <=
      sizeof(PickLineElement) * kMolecule) {
    roots = reinterpret_cast<std::uint32_t*>(squares + used * starts);
    for (unsigned t = 0; t < used; ++t) rooted[t] = WindowRoots(squares + t * starts, starts, roots + t * starts);
  }
  // Rooted lines laid in four lanes for hosts that slide them: each in two of the filtered slots of
  // lines not in use (levels, then roots), the positions' least in the shift samples' room.
  const int from = 2 * (n - 1);
  const int chunk = (positions + 3) / 4, margin = 2 * d;
  const std::int32_t* laneLevels[kMaxLines] = {};
  const std::int32_t* laneRoots[kMaxLines] = {};
  // The rows each line is read at: a line on the first side from row 0, one on the second as far
  // before and past as its largest offset (the sides' lines are apart: j1 < (n - 1) / 2 <= j2).
  int reach[kMaxLines];
  for (int j = 0; j < n; ++j) reach[j] = 0;
  for (int i = 0; i <= 2 * d; ++i) {
    int distances[2];
    const int count = distanceCount(i, distances);
    for (int di = 0; di < count; ++di) {
      const int j2 = (n - 1 - distances[di]) / 2 + distances[di];
      if (i > reach[j2]) reach[j2] = i;
    }
  }
  std::uint32_t* laneLeast = reinterpret_cast<std::uint32_t*>(points_);
  static_assert(sizeof(ShiftSample) >= 4 * sizeof(std::uint32_t), "a row of least a sample");
  if (roots != nullptr && SweepHasLaneRows() &&
      static_cast<std::size_t>(chunk + w + 2 * margin) * 4 * sizeof(std::int32_t) <= sizeof(PickLineElement) * kFiltered) {
    int slot = 0;
    for (int j = 0; j < n; ++j) {
      const int t = table[j];
      if (t < 0 || !rooted[t]) continue;
      std::int32_t* rows[2] = {nullptr, nullptr};
      for (std::int32_t*& row : rows) {
        while (slot < kMaxLines && (slot < n && table[slot] >= 0)) ++slot;
        if (slot == kMaxLines) break;
        row = reinterpret_cast<std::int32_t*>(filtered_ + slot * kFiltered);
        ++slot;
      }
      if (rows[1] == nullptr) break;  // the lines left go by blocks
      const PickLineElement* line = filtered_ + j * kFiltered + from;
      const int m = reach[j];
      LayLanes(&line->level, 2, chunk, -m, chunk + w + m, -from, static_cast<int>(entries) - from, rows[0]);
      LayLanes(reinterpret_cast<const std::int32_t*>(roots + static_cast<unsigned>(t) * starts + from), 1, chunk, -m,
               chunk + m, -from, static_cast<int>(starts) - from, rows[1]);
      laneLevels[j] = rows[0] + 4 * m;
      laneRoots[j] = rows[1] + 4 * m;
    }
  }
  bool laneLeastStale = true;
  // The passes after the last one that can set a shift within one entry per line only put
  // positions out of reach.
  const int lastInReach = LastPassInReach(d);
  for (int i = 0, pass = 0; i <= 2 * d; ++i) {
    int distances[2];
    const int count = distanceCount(i, distances);
    for (int di = 0; di < count; ++di, ++pass) {
      const int e = distances[di];
      const int j1 = (n - 1 - e) / 2, j2 = j1 + e;
      const unsigned t1 = static_cast<unsigned>(table[j1]), t2 = static_cast<unsigned>(table[j2]);
      const bool both = rooted[t1] && rooted[t2];
      const bool first = i == 1 && di == 0;
      // The lanes, when both lines have them and the pass is not the first (which slides).
      SweepLanes lanes;
      const bool laned = both && !first && laneLevels[j1] != nullptr && laneLevels[j2] != nullptr;
      if (laned) {
        if (laneLeastStale) {
          LayLanes(reinterpret_cast<const std::int32_t*>(least), 1, chunk, 0, chunk, 0, positions,
                   reinterpret_cast<std::int32_t*>(laneLeast));
          laneLeastStale = false;
        }
        lanes = SweepLanes{chunk, laneLevels[j1], laneLevels[j2], reinterpret_cast<const std::uint32_t*>(laneRoots[j1]),
                           reinterpret_cast<const std::uint32_t*>(laneRoots[j2]), laneLeast};
      } else {
        laneLeastStale = true;
      }
      // Line j1's window from entry 2(n-1) + k; line j2's moved by +i (up) and -i (down).
      if (pass > lastInReach) {
        SweepBeyondReach(filtered_ + j1 * kFiltered + from, filtered_ + j2 * kFiltered + from,
                         squares + t1 * starts + from, squares + t2 * starts + from,
                         both ? roots + t1 * starts + from : nullptr, both ? roots + t2 * starts + from : nullptr, w, i,
                         positions, least, shifts, true, laned ? &lanes : nullptr);
        continue;
      }
      SweepOffset(filtered_ + j1 * kFiltered + from, filtered_ + j2 * kFiltered + from, squares + t1 * starts + from,
                  squares + t2 * starts + from, both ? roots + t1 * starts + from : nullptr,
                  both ? roots + t2 * starts + from : nullptr, w, i, e, first, positions, best_, least, shifts, true,
                  laned ? &lanes : nullptr);
    }
  }
  for (int k = 0; k < positions; ++k) {
    const int at = 2 * n + w / 2 + k - 2;
    if (at < 0 || static_cast<unsigned>(at) >= entries) return false;
    points_[k] = ShiftSample{placed[at].position, shifts[k], 0};
  }
  return CalcMoleculeLine(static_cast<unsigned>(positions));
}

namespace {

// A stable sort of from[0 .. n) by key, ascending or descending, through to[0 .. n): one counting pass
// per byte of the keys (bits holds every key's bits), least significant first; a byte that is the
// same in every entry keeps the order and is passed over. Returns the array that holds the result.
template <bool Descending, typename Key>
ShiftSample* RadixSort(ShiftSample* from, ShiftSample* to, unsigned n, std::uint64_t bits, Key key) {
  if (n < 2) return from;
  // Every byte's counts in one pass over the keys: a byte's counts do not depend on the order.
  unsigned bytes = 0;
  while (bytes < 8 && (bits >> (8 * bytes)) != 0) ++bytes;
  unsigned histogram[8][256];
  for (unsigned b = 0; b < bytes; ++b) {
    for (unsigned d = 0; d < 256; ++d) histogram[b][d] = 0;
  }
  for (unsigned i = 0; i < n; ++i) {
    const std::uint64_t k = key(from[i]);
    for (unsigned b = 0; b < bytes; ++b) ++histogram[b][(k >> (8 * b)) & 255u];
  }
  for (unsigned b = 0; b < bytes; ++b) {
    const unsigned shift = 8 * b;
    unsigned* const counts = histogram[b];
    if (counts[(key(from[0]) >> shift) & 255u] == n) continue;
    unsigned at = 0;
    for (unsigned d = 0; d < 256; ++d) {
      const unsigned digit = Descending ? 255u - d : d;
      const unsigned c = counts[digit];
      counts[digit] = at;
      at += c;
    }
    for (unsigned i = 0; i < n; ++i) to[counts[(key(from[i]) >> shift) & 255u]++] = from[i];
    ShiftSample* t = from;
    from = to, to = t;
  }
  return from;
}

// The fit's sums in unsigned words: the sums of the samples left are the sums less those dropped,
// to the bit.
struct ShiftSums {
  std::uint64_t n = 0, sx = 0, sy = 0, sxx = 0, syy = 0, sxy = 0;
  void Add(const ShiftSample& p, std::uint64_t sign) {
    const std::uint64_t x = static_cast<std::uint64_t>(static_cast<std::int64_t>(p.position));
    const std::uint64_t y = static_cast<std::uint64_t>(static_cast<std::int64_t>(p.shift));
    n += sign, sx += sign * x, sy += sign * y, sxx += sign * (x * x), syy += sign * (y * y), sxy += sign * (x * y);
  }
  Geometry::FitSums Signed() const {
    return Geometry::FitSums{static_cast<std::int64_t>(n),   static_cast<std::int64_t>(sx),
                             static_cast<std::int64_t>(sy),  static_cast<std::int64_t>(sxx),
                             static_cast<std::int64_t>(syy), static_cast<std::int64_t>(sxy)};
  }
};

}  // namespace

bool FitShiftLine(ShiftSample* samples, unsigned count, ShiftSample* scratch, Line& line) {
  // Those within one entry per line, by absolute shift (16 bits at most).
  ShiftSample* const buffers[2] = {samples, scratch};
  unsigned kept = 0;
  std::uint64_t bits = 0;
  for (unsigned i = 0; i < count; ++i) {
    const std::int64_t m = Abs(samples[i].shift);
    if (m > 0xFFFF) continue;
    scratch[kept++] = samples[i];
    bits |= static_cast<std::uint64_t>(m);
  }
  if (kept == 0) return false;
  ShiftSample* left = RadixSort<false>(scratch, samples, kept, bits,
                                       [](const ShiftSample& p) { return static_cast<std::uint64_t>(Abs(p.shift)); });
  int in = left == samples ? 0 : 1;
  ShiftSums sums;
  for (unsigned i = 0; i < kept; ++i) sums.Add(left[i], 1);
  for (;;) {
    if (kept == 1) {
      line = Line{0, 1, -left[0].shift};
    } else {
      Geometry::FitLine(sums.Signed(), Geometry::FitAxis::kYOnX, line);
    }
    if (line.b == 0) return false;
    // The last fit ends the search before its residuals would be ranked.
    const unsigned drop = kept / 10 > 1 ? kept / 10 : 1;
    if (kept - drop < (count + 3) / 4 || drop >= kept) return true;
    bits = 0;
    for (unsigned i = 0; i < kept; ++i) {
      const std::int64_t r = Abs(ShiftAt(line, left[i].position) - left[i].shift);
      left[i].residual = r;
      bits |= static_cast<std::uint64_t>(r);
    }
    // Largest residual first; the first drop leave.
    ShiftSample* ranked = RadixSort<true>(left, buffers[1 - in], kept, bits,
                                          [](const ShiftSample& p) { return static_cast<std::uint64_t>(p.residual); });
    if (ranked != left) in = 1 - in;
    for (unsigned i = 0; i < drop; ++i) sums.Add(ranked[i], ~std::uint64_t{0});
    left = ranked + drop;
    kept -= drop;
  }
}

bool CompositeLineDecoder::CalcMoleculeLine(unsigned count) {
  // The sorts' scratch: the molecule, filled only after the shift line is known.
  const std::uintptr_t free = reinterpret_cast<std::uintptr_t>(molecule_);
  const std::uintptr_t aligned = (free + alignof(ShiftSample) - 1) / alignof(ShiftSample) * alignof(ShiftSample);
  static_assert(sizeof(PickLineElement) * kMolecule >= sizeof(ShiftSample) * (kFiltered + 1), "scratch");
  return FitShiftLine(points_, count, reinterpret_cast<ShiftSample*>(aligned), shift_);
}

bool TakeMoleculeLine(const PickLineElement* molecule, unsigned entries, unsigned m, unsigned stride,
                      std::int32_t pitch, int h, PickLineElement* out, unsigned limit, unsigned& count) {
  count = 0;
  auto insertBetween = [&](unsigned before, int k) {
    // k entries between out[before] and out[before + 1] (the new entry), evenly interpolated.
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
  const EntriesToInsert entriesToInsert(pitch, h);
  // The first entry has none before it; after it the line never holds fewer than one.
  if (m < entries) {
    if (limit == 0) return false;
    out[count++] = molecule[m];
  }
  for (unsigned at = m + stride; at < entries; at += stride) {
    if (count >= limit) return false;
    const PickLineElement entry = molecule[at];
    const std::int64_t gap = static_cast<std::int64_t>(entry.position) - out[count - 1].position;
    out[count++] = entry;
    if (entriesToInsert.None(gap)) continue;
    std::int64_t k = entriesToInsert(gap);
    if (k < 0) {
      out[count - 2] = PickLineElement{static_cast<std::int32_t>((out[count - 2].position + out[count - 1].position) / 2),
                                       static_cast<std::int32_t>((out[count - 2].level + out[count - 1].level) / 2)};
      --count;
      if (count < 2) continue;
      k = (pitch + h * (out[count - 1].position - out[count - 2].position)) / (2 * pitch) - 1;
      if (k > 0 && !insertBetween(count - 2, static_cast<int>(k))) return false;
    } else if (!insertBetween(count - 2, static_cast<int>(k))) {
      return false;
    }
  }
  return true;
}

bool CompositeLineDecoder::Start(const GrayImage& image, const LineDecoder& decoder, int number, int lineType,
                                 LineDecodeData& line, LineSegment& segment) const {
  if (!ready_ || number < 0 || number >= compositeLines_) return false;
  const int n = lines_, h = density_;
  const int m = number * n / (compositeLines_ * h);
  const int o = h * m;
  const LineSegment own{{first_.start.x + o * step_.x, first_.start.y + o * step_.y},
                        {first_.end.x + o * step_.x, first_.end.y + o * step_.y}};
  const unsigned stride = n / h > 1 ? static_cast<unsigned>(n / h) : 1u;
  // Built four entries in, where the padded line starts.
  PickLineElement* out = output_ + 4;
  unsigned count = 0;
  if (!TakeMoleculeLine(molecule_, moleculeCount_, static_cast<unsigned>(m), stride, pitch_, h, out, kOutput - 8, count)) {
    return false;
  }
  if (count == 0) return false;
  // Pad four copies at each end and sharpen with nine taps, moving back to this line's geometry.
  out = output_;
  const PickLineElement first = out[4], last = out[count + 3];
  const unsigned padded = count + 8;
  if (padded > kOutput) return false;
  for (unsigned i = 0; i < 4; ++i) out[i] = first, out[count + 4 + i] = last;
  for (unsigned i = 0; i + 8 < padded; ++i) {
    const std::int64_t level = SharpenedLevel(out + i);
    const std::int32_t centre = out[i + 4].position;
    const std::int64_t moved = static_cast<std::int64_t>(pitch_) * (2 * o - n + 1) * Shift(centre) / (1 << 17);
    out[i] = PickLineElement{static_cast<std::int32_t>(centre + moved), static_cast<std::int32_t>(level / 16)};
  }
  const unsigned samples = padded - 8;
  PtrLineSegment walk;
  walk.Set(image, own);
  line.line = walk;
  auto stack = StackInterface<PickLineElement>::Over(out, kOutput);
  stack.top = out + samples - 1;
  bool hint = false;
  const bool typed = lineType != 0;
  if (!decoder.Start(image, candidate_, stack, false, line, hint, typed, typed ? 16 : 32)) return false;
  return line.CalcDecodedLineSegment(image, segment);
}

}  // namespace DEC2DZarn
