/*
 * Describes the module grid around an Aztec bullseye as a centre plus one offset vector per column
 * and per row, and grows it outwards in the image. SetGrid takes the centre and a first ring from
 * a region; the searcher then projects the next ring from the grid so far, refines it on image
 * edges and confirms it back into the grid, so each ring rests on the one before. Directions and
 * sides share a numbering: 0 is +v, 1 is +h, 2 is -v, 3 is -h, and side i runs from corner i to
 * corner i+1.
 */
#include "aztec/aztec_grid.h"

#include "core/geometry.h"
#include "core/pixel_walk.h"
#include "aztec/aztec_mode.h"

namespace DEC2DZarn {

namespace {

Vector Add(const Vector& a, const Vector& b) { return Vector{a.x + b.x, a.y + b.y}; }
Vector Scale(const Vector& a, int n) { return Vector{a.x * n, a.y * n}; }
Vector Divide(const Vector& a, int n) { return Vector{a.x / n, a.y / n}; }

// The ring of module (h, v): its Chebyshev distance from the centre.
int RingOf(int h, int v) {
  const int a = h < 0 ? -h : h, b = v < 0 ? -v : v;
  return a > b ? a : b;
}

// Takes p in fixed point with `shift` fraction bits and keeps a border of one pixel, so the pixels
// next to p also lie in the image. With shift 8 and width 100, x may run from 256 to 25088. The
// sums are done in 64 bits so that the shifted size cannot overflow an int.
bool InInnerArea(const GrayImage& image, const Point& p, unsigned shift) {
  const std::int64_t lo = std::int64_t{1} << shift;
  return p.x >= lo && p.y >= lo && p.x <= (static_cast<std::int64_t>(image.width) - 2) << shift &&
         p.y <= (static_cast<std::int64_t>(image.height) - 2) << shift;
}

Point Midpoint(const Point& p, const Point& q) {
  Point m;
  Geometry::CalcCenterPoint(p, q, m);
  return m;
}

// The direction a unit step of direction d becomes under the pattern's turn.
unsigned TurnedDirection(const OrientationPattern& p, unsigned d) {
  // A unit step turns into another unit step, so just one of gh and gv is non-zero and its sign
  // picks the direction; the final return is the case gh < 0.
  int h, v, gh, gv;
  StepToDirection::Get(d, 1, h, v);
  p.GridModule(h, v, gh, gv);
  if (gv > 0) return 0;
  if (gh > 0) return 1;
  if (gv < 0) return 2;
  return 3;
}

}  // namespace

// The arrays stay the caller's and must outlive the grid. Each needs 2n+1 vectors, for indices -n
// to n, and Clear writes them all at once.
void CommonVectorGrid::Bind(Vector* columns, Vector* rows, int n) {
  H = columns;
  V = rows;
  N = n;
  Clear();
}

void CommonVectorGrid::Clear() {
  centre = Point{0, 0};
  for (int i = 0; i < 2 * N + 1; ++i) H[i] = V[i] = Vector{0, 0};
  for (int d = 0; d < 4; ++d) {
    step[d] = Vector{0, 0};
    extent[d] = 0;
  }
}

// Inside the confirmed extent the stored vector is returned; beyond it the outermost stored vector
// is continued in equal steps. With extent[1] = 3, a column vector (30, 0) there and step (10, 0),
// column 5 gives (50, 0). Columns use directions 1 and 3, rows 0 and 2.
void CommonVectorGrid::CalcTempVector(int index, bool horizontal, Vector& out) const {
  const int lo = horizontal ? extent[3] : extent[2];
  const int hi = horizontal ? extent[1] : extent[0];
  if (index < lo) {
    out = Add(At(horizontal, lo), Scale(step[horizontal ? 3 : 2], lo - index));
  } else if (index > hi) {
    out = Add(At(horizontal, hi), Scale(step[horizontal ? 1 : 0], index - hi));
  } else {
    out = At(horizontal, index);
  }
}

void CommonVectorGrid::CalcTempVectorFromCrossPoint(int h, int v, Vector& out) const {
  Vector a, b;
  CalcTempVector(h, true, a);
  CalcTempVector(v, false, b);
  out = Add(a, b);
}

// Unlike CalcTempVectorFromCrossPoint this reads the stored vectors without extrapolating, so both
// indices must lie within -N..N and be confirmed already.
void CommonVectorGrid::CalcVectorFromCrossPoint(const Vector& hv, Vector& out) const {
  out = Add(At(true, hv.x), At(false, hv.y));
}

Point CommonVectorGrid::GetTempModuleCenter(const Vector& hv) const {
  Vector d;
  CalcTempVectorFromCrossPoint(hv.x, hv.y, d);
  return Point{centre.x + d.x, centre.y + d.y};
}

// Modules past the extent are sampled at their extrapolated position. If that falls outside the
// inner area the result is false and `out` keeps its old value.
bool CommonVectorGrid::CalcTempModuleLuminance(const GrayImage& image, const Vector& hv, unsigned shift,
                                               std::uint16_t& out) const {
  const Point p = GetTempModuleCenter(hv);
  if (!InInnerArea(image, p, shift)) return false;
  out = static_cast<std::uint16_t>(GeometryEx::GetLuminance(image, p, static_cast<int>(shift)));
  return true;
}

// Records vec as the offset of ring b in direction d and makes the step the mean over all b rings.
// Starting from extent 0, vec (30, 3) with b = 3 gives step (10, 1) and fills rings 1 and 2 with
// (10, 1) and (20, 2).
bool CommonVectorGrid::ConfirmGrid(const Vector& vec, unsigned d, unsigned b) {
  // Ring 0 is refused because it would divide by zero, and because index 0 has to stay the zero
  // vector: the centre is held apart from the arrays.
  if (b == 0 || static_cast<int>(b) > N || d > 3) return false;
  const int ib = static_cast<int>(b);
  step[d] = Divide(vec, ib);
  const bool horizontal = (d & 1) != 0;
  const int index = d < 2 ? ib : -ib;
  At(horizontal, index) = vec;
  const int e = extent[d];
  const int ae = e < 0 ? -e : e;
  if (ae + 1 < ib) {
    // Rings skipped over: extrapolated from the old extent with the new step.
    if (d < 2) {
      for (int i = e + 1; i <= ib - 1; ++i) CalcTempVector(i, horizontal, At(horizontal, i));
    } else {
      for (int i = -ib + 1; i <= e - 1; ++i) CalcTempVector(i, horizontal, At(horizontal, i));
    }
  }
  // Moved only after the gap is filled, since CalcTempVector decides by the extent whether to
  // extrapolate; moved earlier, it would hand back the unfilled entries themselves. A b below the
  // old extent pulls the extent in.
  extent[d] = index;
  return true;
}

void CommonVectorGrid::Copy(const CommonVectorGrid& other) {
  centre = other.centre;
  for (int d = 0; d < 4; ++d) {
    step[d] = other.step[d];
    extent[d] = other.extent[d];
  }
  // Entries are copied index by index through At, so the two grids may be bound to arrays of
  // different size; indices outside this grid's -N..N are passed over.
  for (int i = other.extent[3]; i <= other.extent[1]; ++i) {
    if (i >= -N && i <= N) At(true, i) = other.At(true, i);
  }
  for (int i = other.extent[2]; i <= other.extent[0]; ++i) {
    if (i >= -N && i <= N) At(false, i) = other.At(false, i);
  }
}

// The outer corner of a ring lies halfway between the centres of its corner module and the next
// one out: for ring 3 and corner 1, between (3, 3) and (4, 4), so at 3.5 modules each way. The
// result is in whole pixels, without the fraction bits.
void CommonVectorGrid::CalcCornerOfSymbolRegion(int ring, unsigned corner, unsigned shift, Point& out) const {
  int h, v;
  RegionCornerCoord::Get(corner, ring, h, v);
  const Point p = GetTempModuleCenter(Vector{h, v});
  RegionCornerCoord::Get(corner, ring + 1, h, v);
  const Point q = GetTempModuleCenter(Vector{h, v});
  const Point m = Midpoint(p, q);
  out = Point{m.x / (1 << shift), m.y / (1 << shift)};
}

// Pulls the grid back to n rings and takes each step anew as the mean over those rings. Entries
// further out keep their values, but CalcTempVector extrapolates there from now on. All four
// directions must hold an entry at ring n.
void CommonVectorGrid::Truncate(int n) {
  if (n <= 0 || n > N) return;
  step[0] = Divide(At(false, n), n);
  step[1] = Divide(At(true, n), n);
  step[2] = Divide(At(false, -n), n);
  step[3] = Divide(At(true, -n), n);
  extent[0] = n;
  extent[1] = n;
  extent[2] = -n;
  extent[3] = -n;
}

// The crossing of the diagonals, not the mean of the corners, because it stays the centre of the
// square under perspective.
bool CalcDiagonalCenterSubroutine::Start(const Region& region, Point& centre) {
  Line a, b;
  Geometry::CalcLine(region.corner[0], region.corner[2], a);
  Geometry::CalcLine(region.corner[1], region.corner[3], b);
  return Geometry::CalcCrossPoint(a, b, centre);
}

// Looks for the edge at five points, 1/6 to 5/6 along the side, which keeps clear of the corners.
// Each search runs over the length of `across`, centred on the side, so an edge up to half that
// length off is still met. Two hits are enough for a line; fewer fail.
bool CalcFinderRegionSubroutine::CalcRoughEdgeLine(const GrayImage& image, const LineSegment& side,
                                                   const Vector& across, bool polarity, Line& line) const {
  unsigned found = 0;
  const Vector half{across.x / 2, across.y / 2};
  for (int j = 1; j <= 5; ++j) {
    Point p;
    Geometry::CalcCenterPoint(6 - j, side.start, j, side.end, p);
    const Point from{p.x - half.x, p.y - half.y};
    const Point to{p.x + half.x, p.y + half.y};
    Point edge;
    if (edge_.Start(image, from, to, polarity, 8, edge)) points_[found++] = edge;
  }
  if (found < 2) return false;
  ArrayIterator<Point> it = ArrayIterator<Point>::Forward(points_, points_ + found - 1);
  Geometry::CalcLine(it, line, -1);
  return true;
}

bool CalcFinderRegionSubroutine::Start(const GrayImage& image, const Vector (&steps)[4], const Region& approx,
                                       bool polarity, Region& refined) const {
  Line lines[4];
  for (unsigned i = 0; i < 4; ++i) {
    const LineSegment side{approx.corner[i], approx.corner[(i + 1) & 3]};
    // The steps point outwards, so the negated one makes each search run from outside the side to
    // its inside.
    if (!CalcRoughEdgeLine(image, side, Vector{-steps[i].x, -steps[i].y}, polarity, lines[i])) return false;
  }
  Region out;
  for (unsigned i = 0; i < 4; ++i) {
    // Corner i is shared by side i and the side before it, hence the index (i + 3) & 3; for corner
    // 0 these are sides 0 and 3.
    if (!Geometry::CalcCrossPoint(lines[i], lines[(i + 3) & 3], out.corner[i])) return false;
  }
  // Written only once all four corners exist, so a failure leaves the caller's region as it was.
  refined = out;
  return true;
}

// Searches from the middle of the segment towards each end and takes the point halfway between the
// two edges. The middle must therefore already lie on the module, though it need not be central.
bool CalcModuleCenterSubroutine::Start(const GrayImage& image, const LineSegment& segment, bool light, unsigned shift,
                                       Point& centre) const {
  const Point m = Midpoint(segment.start, segment.end);
  Point a, b;
  if (!edge_.Start(image, m, segment.start, light, shift, a)) return false;
  if (!edge_.Start(image, m, segment.end, light, shift, b)) return false;
  centre = Midpoint(a, b);
  return true;
}

// H, V and N of the grid are left alone on purpose. Bind stores bare pointers, and copying them
// would make this grid read and write the other object's arrays.
AztecFinderGrid& AztecFinderGrid::operator=(const AztecFinderGrid& other) {
  if (this == &other) return *this;
  for (int i = 0; i < 11; ++i) {
    columns[i] = other.columns[i];
    rows[i] = other.rows[i];
  }
  grid.centre = other.grid.centre;
  for (int d = 0; d < 4; ++d) {
    grid.step[d] = other.grid.step[d];
    grid.extent[d] = other.grid.extent[d];
  }
  compact = other.compact;
  finder = other.finder;
  return *this;
}

// The region is the outer edge of ring k, which lies k + 1/2 modules from the centre, while the
// ring's module centres lie at k. Weighting the side's middle by 2k and the centre by 1 gives that
// ratio, 2k/(2k+1): for k = 1, 2/3 of 1.5 modules is 1.
void AztecFinderGrid::SetGrid(const Region& region, unsigned k) {
  grid.Clear();
  Point centre{0, 0};
  CalcDiagonalCenterSubroutine::Start(region, centre);
  grid.centre = centre;
  const int w = static_cast<int>(2 * k);
  for (unsigned i = 0; i < 4; ++i) {
    const Point m = Midpoint(region.corner[i], region.corner[(i + 1) & 3]);
    Point p;
    Geometry::CalcCenterPoint(w, m, 1, centre, p);
    grid.ConfirmGrid(Vector{p.x - centre.x, p.y - centre.y}, i, k);
  }
  finder = region;
}

// Samples the whole bullseye, 81 modules if compact and 169 if not, then compares each with the
// colour of its ring. It fails if a module lies too near the image border or the two means are the
// wrong way round or equal; the counts are written only on success.
bool AztecFinderGrid::CountBullseyeMisreads(const GrayImage& image, bool reversed, unsigned& misreads,
                                            unsigned& modules) const {
  const int rings = compact ? 4 : 6;
  constexpr unsigned kMost = 13 * 13;
  std::uint16_t level[kMost];
  unsigned n = 0, sumEven = 0, sumOdd = 0, countEven = 0;
  for (int v = -rings; v <= rings; ++v) {
    for (int h = -rings; h <= rings; ++h, ++n) {
      if (!grid.CalcTempModuleLuminance(image, Vector{h, v}, 8, level[n])) return false;
      if (RingOf(h, v) % 2 == 0) {
        sumEven += level[n];
        ++countEven;
      } else {
        sumOdd += level[n];
      }
    }
  }
  const unsigned meanEven = sumEven / countEven, meanOdd = sumOdd / (n - countEven);
  // The even rings are dark in a normal symbol: the means must lie that way round.
  if (reversed ? meanEven <= meanOdd : meanEven >= meanOdd) return false;
  // Halfway between the two means, so the split between dark and light follows the contrast of
  // this symbol.
  const unsigned threshold = (meanEven + meanOdd) / 2;
  misreads = 0;
  n = 0;
  for (int v = -rings; v <= rings; ++v) {
    for (int h = -rings; h <= rings; ++h, ++n) {
      const bool dark = level[n] < threshold;
      if (dark != ((RingOf(h, v) % 2 == 0) != reversed)) ++misreads;
    }
  }
  modules = n;
  return true;
}

// Moves the finder corners from the outer edge of ring 3 or 5 to its module centres, by the same
// 2k/(2k+1) ratio as SetGrid: 6/7 for compact, 10/11 otherwise.
Region AztecFinderGrid::GetInnerFrameCenterRegion() const {
  const int w = compact ? 6 : 10;
  Region r;
  for (unsigned i = 0; i < 4; ++i) Geometry::CalcCenterPoint(w, finder.corner[i], 1, grid.centre, r.corner[i]);
  return r;
}

// `other` must be a different object, as this grid is cleared before anything is read.
void AztecFinderGrid::SetRotatedGrid(const AztecFinderGrid& other, unsigned orientation, bool mirrored) {
  const OrientationPattern p{static_cast<int>(orientation & 3), mirrored};
  grid.Clear();
  grid.centre = other.grid.centre;
  compact = other.compact;
  const int range = compact ? 3 : 5;
  // Column h of this grid is the column or row of the other that the turn maps it to.
  for (int i = -range; i <= range; ++i) {
    int gh, gv;
    p.GridModule(i, 0, gh, gv);
    columns[i + 5] = gh != 0 || gv == 0 ? other.columns[gh + 5] : other.rows[gv + 5];
    p.GridModule(0, i, gh, gv);
    rows[i + 5] = gh != 0 || gv == 0 ? other.columns[gh + 5] : other.rows[gv + 5];
  }
  // Index 0 maps to index 0 of either array, both zero vectors by construction.
  for (unsigned d = 0; d < 4; ++d) {
    grid.step[d] = other.grid.step[TurnedDirection(p, d)];
    // Not turned like the steps: the sign belongs to the direction in this grid, positive for 0
    // and 1, negative for 2 and 3. This holds as long as all four directions of `other` reach the
    // same ring.
    grid.extent[d] = other.grid.extent[d];
  }
  for (unsigned i = 0; i < 4; ++i) {
    unsigned c = (i + static_cast<unsigned>(orientation)) & 3;
    // The reflection negates h, which swaps corner 0 with 1 and corner 2 with 3, so flipping the
    // lowest bit is enough.
    if (mirrored) c ^= 1;
    finder.corner[i] = other.finder.corner[c];
  }
}

// On entry `region` must be the outer edge of ring k and the grid confirmed up to k. Each round
// steps out one ring until 3 for compact or 5 otherwise. On failure the rings confirmed so far
// stay in the grid, but its finder is not set.
bool AztecFinderSearcher::Start(const GrayImage& image, bool reversed, const Region& region, unsigned k,
                                AztecFinderGrid& grid) const {
  const unsigned target = grid.compact ? 3 : 5;
  Region s = region;
  Point middles[4];
  for (unsigned i = 0; i < 4; ++i) middles[i] = Midpoint(s.corner[i], s.corner[(i + 1) & 3]);
  while (k < target) {
    // Ring colours alternate, so the polarity of the edge sought flips with each ring, and once
    // more for a reversed symbol.
    const bool colour = reversed != ((k & 1) == 0);
    Region q;
    if (!CalcOuterFrameRegion(image, grid, k, s, colour, q)) return false;
    for (unsigned i = 0; i < 4; ++i) {
      if (!Geometry::IsIncluding(q, s.corner[i]) || !InInnerArea(image, q.corner[i], 8)) return false;
    }
    ++k;
    SetOuterGridAndCenterPoint(q, k, grid, middles);
    s = q;
  }
  grid.finder = s;
  return true;
}

// Shifts each corner outwards by the difference between the grid's corner modules of rings k and
// k-1, one module along both axes, then refines the sides on the image. The result must enclose
// the current corners, which rules out lines that caught an inner edge.
bool AztecFinderSearcher::CalcOuterFrameRegion(const GrayImage& image, const AztecFinderGrid& grid, unsigned k,
                                               const Region& current, bool colour, Region& outer) const {
  if (k < 1 || static_cast<int>(k) > grid.grid.N) return false;
  Region q;
  for (unsigned i = 0; i < 4; ++i) {
    int h, v;
    Vector a, b;
    RegionCornerCoord::Get(i, static_cast<int>(k), h, v);
    grid.grid.CalcVectorFromCrossPoint(Vector{h, v}, a);
    RegionCornerCoord::Get(i, static_cast<int>(k) - 1, h, v);
    grid.grid.CalcVectorFromCrossPoint(Vector{h, v}, b);
    q.corner[i] = Point{current.corner[i].x + a.x - b.x, current.corner[i].y + a.y - b.y};
    if (!InInnerArea(image, q.corner[i], 8)) return false;
  }
  Region refined;
  if (!region_->Start(image, grid.grid.step, q, !colour, refined)) return false;
  for (unsigned i = 0; i < 4; ++i) {
    if (!Geometry::IsIncluding(refined, current.corner[i])) return false;
  }
  outer = refined;
  return true;
}

void AztecFinderSearcher::SetOuterGridAndCenterPoint(const Region& outer, unsigned ring, AztecFinderGrid& grid,
                                                     Point (&sideMidpoints)[4]) {
  for (unsigned i = 0; i < 4; ++i) {
    const Point m = Midpoint(outer.corner[i], outer.corner[(i + 1) & 3]);
    // The middles of the new and the previous side lie at ring + 1/2 and ring - 1/2 modules, so
    // halfway between them is the module centre of the ring. The new middle is kept for the next
    // round, so rings must be added in order.
    const Point p = Midpoint(m, sideMidpoints[i]);
    grid.grid.ConfirmGrid(Vector{p.x - grid.grid.centre.x, p.y - grid.grid.centre.y}, i, ring);
    sideMidpoints[i] = m;
  }
}

}  // namespace DEC2DZarn
