/*
 * Turns a traced character into number vectors of fixed length and scores pairs of them as
 * correlations with 16 fraction bits, where 65536 stands for 1.0. On the outline side, elements
 * ordered by running position are averaged into equal parts, their norms are taken, and the
 * comparison tries several cyclic shifts. On the grey side, luminance is read on a mesh laid over
 * the region, can be reduced to differences along rings, and is compared without shifting. Norms
 * must be computed before any comparison, since a zero norm ends it with correlation 0.
 */
#include "ocr/outline_signal.h"

#include <algorithm>

#include "core/pixel_walk.h"

namespace DEC2DZarn {

// Newton's iteration from above, giving the root rounded down, and 0 for zero or negative input.
// The estimate falls until a step no longer lowers it: 10 goes 10, 5, 3, and the next step gives 3
// again, so 3 is returned.
std::int64_t OcrSquareRoot(std::int64_t n) {
  if (n <= 0) return 0;
  std::int64_t x = n;
  for (;;) {
    // (x + n / x) / 2 without the sum, which overflows near 2^63.
    const std::int64_t q = n / x;
    const std::int64_t y = x / 2 + q / 2 + ((x & 1) + (q & 1)) / 2;
    if (y >= x) return x;
    x = y;
  }
}

// Makes element start the first one while positions keep rising and the last still equals the
// outline length. With positions 3, 7, 12 and start 1, the result is 4, 9, 12. A start of 0 or out
// of range leaves the signal as it is.
void DifferentialSignal::GetRotatedSignal(int start, StackInterface<DifferentialSignalElement>& signal) {
  const unsigned n = signal.Count();
  if (start <= 0 || static_cast<unsigned>(start) >= n) return;
  const std::int32_t last = signal[n - 1].position;
  // Read before the loop, which overwrites this very element.
  const std::int32_t c = signal[static_cast<unsigned>(start) - 1].position;
  for (unsigned i = 0; i < n; ++i) {
    signal[i].position = i >= static_cast<unsigned>(start) ? signal[i].position - c : signal[i].position + last - c;
  }
  std::rotate(signal.first, signal.first + start, signal.first + n);
}

// Averages the gradient, taken as linear between elements, over count equal parts of the closed
// outline, beginning at element 0. The last element's position serves as the outline length. On
// failure out is left empty.
bool DifferentialSignal::GetSignal(unsigned count, const VirtualArray<const DifferentialSignalElement>& signal,
                                   StackInterface<DifferentialSignalStruct>& out) {
  out.Clear();
  const unsigned n = signal.count;
  // The capacity test covers the unguarded pushes below, one for each part.
  if (n == 0 || count == 0 || out.Capacity() < count) return false;
  const std::uint32_t p0 = static_cast<std::uint32_t>(signal[0].position);
  const std::uint32_t length = static_cast<std::uint32_t>(signal[n - 1].position);
  // Element k's position, continued cyclically past the last one.
  auto position = [&](unsigned k) -> std::int64_t {
    return k < n ? static_cast<std::int64_t>(signal[k].position)
                 : static_cast<std::int64_t>(signal[k - n].position) + length;
  };
  // g is how far the integration has come and (vx, vy) the gradient there; both carry over from
  // one part to the next.
  std::int64_t g = p0;
  std::int64_t vx = signal[0].dx, vy = signal[0].dy;
  unsigned next = 1;
  for (unsigned j = 0; j < count; ++j) {
    const std::int64_t start = static_cast<std::uint32_t>(p0 + static_cast<std::uint32_t>((static_cast<std::uint64_t>(j) * length) / count));
    // Multiplying before dividing keeps rounding from piling up: with length 100 and 48 parts the
    // first ends at p0 + 2 and the last exactly at p0 + 100.
    const std::int64_t u = static_cast<std::uint32_t>(p0 + static_cast<std::uint32_t>((static_cast<std::uint64_t>(j + 1) * length) / count));
    std::int64_t ax = 0, ay = 0;
    // The wrapped elements end at element 0 again (p0 + L), never past the last interval's end.
    while (next < 2 * n && position(next) < u) {
      const DifferentialSignalElement& e = signal[next % n];
      const std::int64_t p = position(next);
      // Trapezoid rule: going from 10 to 20 over 4 units adds 4 * 30 / 2 = 60.
      ax += (p - g) * (vx + e.dx) / 2;
      ay += (p - g) * (vy + e.dy) / 2;
      g = p;
      vx = e.dx;
      vy = e.dy;
      ++next;
    }
    const DifferentialSignalElement& e = signal[next % n];
    const std::int64_t p = position(next);
    std::int64_t wx = e.dx, wy = e.dy;
    // Interpolates the gradient at the part's end u. If the next element lies at g itself there is
    // no distance to divide by, and its own value stands.
    if (p != g) {
      wx = ((p - u) * vx + (u - g) * e.dx) / (p - g);
      wy = ((p - u) * vy + (u - g) * e.dy) / (p - g);
    }
    ax += (u - g) * (vx + wx) / 2;
    ay += (u - g) * (vy + wy) / 2;
    // An empty part (more points than outline units) takes the value where it stands.
    const std::int64_t span = u - start;
    out.PushUnguarded(DifferentialSignalStruct{static_cast<std::int16_t>(span > 0 ? ax / span : wx),
                                               static_cast<std::int16_t>(span > 0 ? ay / span : wy)});
    g = u;
    vx = wx;
    vy = wy;
  }
  return true;
}

// The second norm is that of half the energy, to scale sums taken over every second point. A sum
// of squares of 200 gives 14 and 10.
void DifferentialSignal::CalcPowers(const DifferentialSignalStruct* points, unsigned count, long long& power,
                                    long long& half) {
  std::int64_t s = 0;
  for (unsigned i = 0; i < count; ++i) {
    s += static_cast<std::int64_t>(points[i].dx) * points[i].dx + static_cast<std::int64_t>(points[i].dy) * points[i].dy;
  }
  power = OcrSquareRoot(s);
  half = OcrSquareRoot(s >> 1);
}

void DifferentialSignal::CalcPowers(const StackInterface<DifferentialSignalStruct>& signal, long long& power,
                                    long long& half) {
  CalcPowers(signal.first, signal.Count(), power, half);
}

namespace {

// Sums of a.dx * b.dx and a.dy * b.dy over every second point from ia and ib, until a is back at ia.
void HalfSums(const DifferentialSignal& a, unsigned ia, const DifferentialSignal& b, unsigned ib, std::int64_t& sx,
              std::int64_t& sy) {
  const unsigned n = a.count;
  for (unsigned k = 0; k < n; k += 2) {
    const DifferentialSignalStruct& p = a.points[(ia + k) % n];
    const DifferentialSignalStruct& q = b.points[(ib + k) % n];
    // Adds to the caller's sums without clearing them, so a second call can complete the first.
    sx += static_cast<std::int64_t>(p.dx) * q.dx;
    sy += static_cast<std::int64_t>(p.dy) * q.dy;
  }
}

// Scales a product sum by two norms: sum 50 with norms 10 and 10 gives 32768, or 0.5. Because
// norms are rounded down, short weak vectors can exceed 65536. The shift is done unsigned since
// sum may be negative.
int Normalised(std::int64_t sum, std::int64_t pa, std::int64_t pb, bool negative) {
  const std::int64_t d = pa * pb;
  if (d == 0) return 0;
  const std::int64_t c = static_cast<std::int64_t>(static_cast<std::uint64_t>(sum) << 16) / d;
  return static_cast<int>(negative ? -c : c);
}

}  // namespace

// Picks the best shift from half the points, then scores that shift alone on all of them. The
// correlation stays 0 whenever it returns early.
void DifferentialSignal::Compare(bool negative, int startA, const DifferentialSignal& a, int startB,
                                 const DifferentialSignal& b, int minShift, int maxShift, bool earlyStop,
                                 int& correlation) {
  correlation = 0;
  const int n = static_cast<int>(a.count);
  if (maxShift < minShift || n == 0 || a.count != b.count || a.points == nullptr || b.points == nullptr) return;
  if (startA < 0 || startA >= n || startB < 0 || startB >= n) return;
  if (a.halfNorm * b.halfNorm == 0 || a.norm * b.norm == 0) return;
  const int tries = maxShift - minShift + 1;
  bool haveBest = false;
  int bestScore = 0, bestShift = 0;
  std::int64_t bestX = 0, bestY = 0;
  for (int t = 0; t < tries; ++t) {
    const int s = (t & 1) ? -((t + 1) / 2) : t / 2;  // 0, -1, +1, -2, +2 ...
    int ib = startB + s;
    if (ib < 0) ib += n;
    if (ib >= n) ib -= n;
    if (ib < 0 || ib >= n) continue;
    std::int64_t sx = 0, sy = 0;
    HalfSums(a, static_cast<unsigned>(startA), b, static_cast<unsigned>(ib), sx, sy);
    const int score = Normalised(sx + sy, a.halfNorm, b.halfNorm, negative);
    // The first try is the unshifted one, so a pair below 0.5 there costs only one half sum.
    if (t == 0 && earlyStop && score < 32768) return;
    // A tie keeps the earlier try, which is the smaller shift.
    if (!haveBest || score > bestScore) {
      haveBest = true;
      bestScore = score;
      bestShift = s;
      bestX = sx;
      bestY = sy;
    }
  }
  if (!haveBest) return;
  // Moving both starts on by one reaches the points skipped before. With an even count, the best
  // sums then hold each point once and fit the full norms.
  int ib = startB + bestShift + 1;
  while (ib < 0) ib += n;
  while (ib >= n) ib -= n;
  HalfSums(a, static_cast<unsigned>((startA + 1) % n), b, static_cast<unsigned>(ib), bestX, bestY);
  correlation = Normalised(bestX + bestY, a.norm, b.norm, negative);
}

int CharacterProfile2::Compare(bool negative, const VirtualArray<const short>& a, long long powerA,
                               const VirtualArray<const short>& b, long long powerB, int& correlation) {
  correlation = 0;
  if (powerA == 0 || powerB == 0 || a.data == nullptr || b.data == nullptr) return correlation;
  const unsigned n = a.count < b.count ? a.count : b.count;
  const short* pa = a.data;
  const short* pb = b.data;
  std::int64_t d = 0;
  // Every partial sum of the products is at most the product of the two norms (Cauchy-Schwarz; a
  // power is its norm rounded down): when that fits 31 bits the sum runs in 32 bits, which the
  // compiler does eight products at a time.
  if ((powerA + 1) * (powerB + 1) < (static_cast<long long>(1) << 31)) {
    std::int32_t small = 0;
    for (unsigned i = 0; i < n; ++i) small += static_cast<std::int32_t>(pa[i]) * pb[i];
    d = small;
  } else {
    for (unsigned i = 0; i < n; ++i) d += static_cast<std::int64_t>(pa[i]) * pb[i];
  }
  if (negative) d = -d;
  correlation = static_cast<int>(static_cast<std::int64_t>(static_cast<std::uint64_t>(d) << 16) / (powerA * powerB));
  return correlation;
}

void CharacterProfile2::CalcPower(const VirtualArray<const short>& profile, long long& power) {
  std::int64_t s = 0;
  for (unsigned i = 0; i < profile.count; ++i) s += static_cast<std::int64_t>(profile[i]) * profile[i];
  power = OcrSquareRoot(s);
}

// Walks four nested rings from the outside in, each from its top left corner along the top, down
// the right side and back. Differences cancel any constant offset, such as the threshold
// GetProfile subtracts.
bool CharacterProfile2::CalcEdgeProfile(const VirtualArray<const short>& profile, StackInterface<short>& out) {
  out.Clear();
  constexpr int kColumns = static_cast<int>(ProfileCalculation::kColumns);
  constexpr int kRows = static_cast<int>(ProfileCalculation::kRows);
  if (profile.count != ProfileCalculation::kValues || out.Capacity() < 128) return false;
  for (int r = 0; r < 4; ++r) {
    const int top = r, bottom = kRows - 1 - r, left = r, right = kColumns - 1 - r;
    int previous = profile[static_cast<unsigned>(top * kColumns + left)];
    auto visit = [&](int row, int column) {
      const int v = profile[static_cast<unsigned>(row * kColumns + column)];
      out.PushUnguarded(static_cast<short>(v - previous));
      previous = v;
    };
    for (int c = left + 1; c <= right; ++c) visit(top, c);
    for (int y = top + 1; y <= bottom; ++y) visit(y, right);
    for (int c = right - 1; c >= left; --c) visit(bottom, c);
    for (int y = bottom - 1; y >= top; --y) visit(y, left);
  }
  return true;
}

// Lays the grid lines and mesh over the object's own arrays. The 8 fraction bits must agree with
// the 8 that GetProfile passes when it reads luminance.
ProfileCalculation::ProfileCalculation() : grid_(), mesh_(), columnStorage_(), rowStorage_(), meshStorage_() {
  grid_.columns = StackInterface<Line>::Over(columnStorage_, kColumns);
  grid_.rows = StackInterface<Line>::Over(rowStorage_, kRows);
  grid_.fractionBits = 8;
  static_cast<VariableSizeVirtualTable<Point>&>(mesh_) = VariableSizeVirtualTable<Point>::Over(meshStorage_, kColumns, kRows);
  mesh_.fractionBits = 8;
}

// Stores luminance minus threshold, row by row, so darker points are negative: 90 against 120
// gives -30. It is const but refills the shared mesh, so calls on one object must not overlap.
bool ProfileCalculation::GetProfile(const GrayImage& image, const Region& region, unsigned short threshold, bool,
                                    StackInterface<short>& out) const {
  out.Clear();
  if (out.Capacity() < kValues || image.width < 3 || image.height < 3) return false;
  // One cell fewer than lines each way, as the count check below confirms.
  if (!grid_.SetForShogiban(image, region, 8, kColumns - 1, kRows - 1)) return false;
  if (grid_.columns.Count() != kColumns || grid_.rows.Count() != kRows) return false;
  if (!mesh_.Reshape(kColumns, kRows) || !grid_.CalcMesh(image, Vector{0, 0}, mesh_)) return false;
  for (unsigned r = 0; r < kRows; ++r) {
    for (unsigned c = 0; c < kColumns; ++c) {
      // CalcMesh keeps every point at least a pixel inside the frame: the bilinear read stays in.
      const int v = static_cast<int>(GeometryEx::GetLuminance(image, mesh_.At(c, r), 8)) - threshold;
      out.PushUnguarded(static_cast<short>(v));
    }
  }
  return true;
}

}  // namespace DEC2DZarn
