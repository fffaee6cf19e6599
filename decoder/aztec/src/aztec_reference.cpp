/*
 * Locates the crossings of an Aztec symbol's reference grid in a grey image, then the points on
 * its outer edge and its four corners. Results go into a ReferenceGridPointTable indexed by signed
 * ring numbers, with the symbol centre at (0, 0). CalcCrossPoints works outwards from the finder,
 * taking the four axis points of a ring before the points between them, because a search starts
 * from neighbours already stored. ReferenceGrid turns those neighbours into local module steps,
 * and the correlation searches follow the alternating dark and light lines to the next point.
 * CalcSidePoints relies on the finished crossings and ends by extrapolating the corners.
 */
#include "aztec/aztec_reference.h"

#include <initializer_list>

#include "aztec_steps.h"
#include "core/geometry.h"
#include "core/pixel_walk.h"
#include "aztec/aztec_mode.h"

namespace DEC2DZarn {

namespace {

using aztec::Plus;
using aztec::Step;

Vector Times(const Vector& a, int n) { return Vector{a.x * n, a.y * n}; }
Vector Over(const Vector& a, int n) { return Vector{a.x / n, a.y / n}; }
Vector Between(const Point& from, const Point& to) { return Vector{to.x - from.x, to.y - from.y}; }
Point Moved(const Point& p, const Vector& v) { return Point{p.x + v.x, p.y + v.y}; }

Point Midpoint(const Point& p, const Point& q) {
  Point m;
  Geometry::CalcCenterPoint(p, q, m);
  return m;
}

// The module `distance` steps along a direction of the grid.
Point ModuleAlong(const CommonVectorGrid& grid, unsigned direction, int distance) {
  const Vector s = Step(direction, distance);
  return grid.GetTempModuleCenter(s);
}

// Where samples may be read: the sharpened level reads one more pixel on every side.
bool InImage(const GrayImage& image, const Point& p, bool laplacian) {
  const std::int64_t margin = laplacian ? 2 : 1;
  // Point coordinates carry 8 fraction bits, so the pixel bounds are shifted to match. With width
  // 100 and no sharpening, x must lie in 256..25088, that is pixels 1 to 98.
  return p.x >= (margin << 8) && p.y >= (margin << 8) &&
         p.x <= (static_cast<std::int64_t>(image.width) - 1 - margin) << 8 &&
         p.y <= (static_cast<std::int64_t>(image.height) - 1 - margin) << 8;
}

// Newton's iteration from above, giving the root rounded down: it stops once the next estimate is
// no longer smaller. For 10 the estimates run 10, 5, 3, and 3 is returned.
std::uint64_t SquareRoot(std::uint64_t v) {
  if (v == 0) return 0;
  std::uint64_t x = v, y = (x + 1) / 2;
  while (y < x) {
    x = y;
    y = (x + v / x) / 2;
  }
  return x;
}

int Sign(int v) { return v < 0 ? -1 : (v > 0 ? 1 : 0); }

}  // namespace

// A point of {0, 0} means "not located yet", so the table must be cleared before a new symbol. The
// index test comes first to keep At within the rings in use: m crossing rings plus one outer ring,
// capped at 5. With m = 2, indices run from -3 to 3.
bool ReferenceGridPointTable::Available(int x, int y) const {
  const int limit = m + 1 < 5 ? m + 1 : 5;
  if (x < -limit || x > limit || y < -limit || y > limit) return false;
  const Point& p = At(x, y);
  return p.x != 0 || p.y != 0;
}

void ReferenceGridPointTable::Clear() {
  for (Point& p : point) p = Point{0, 0};
  m = 0;
  f = 0;
  nearEdge = false;
}

// Picks the direction that leads from a table index towards the centre along its longer axis; ties
// go to y. Directions 1 and 3 raise and lower x, 0 and 2 raise and lower y, so (3, 0) gives 3 and
// (0, -2) gives 0.
void ReferenceGrid::CalcInsideIndex(int x, int y, unsigned& direction) {
  const int ax = x < 0 ? -x : x, ay = y < 0 ? -y : y;
  if (ay < ax) {
    direction = x <= 0 ? 1 : 3;
  } else {
    direction = y > 0 ? 2 : 0;
  }
}

// Fills the two steps at right angles to `inward`. Both index and inner must already be located,
// since their points are read without a check.
void ReferenceGrid::PerpendicularSteps(const ReferenceGridPointTable& table, const Vector& index, const Vector& inner,
                                       unsigned inward) {
  const Point& c = table.At(index.x, index.y);
  const Point& i = table.At(inner.x, inner.y);
  for (unsigned p : {(inward + 1) & 3, (inward + 3) & 3}) {
    const Vector d = Step(p);
    const Vector n = Plus(index, d), n2 = Plus(inner, d);
    const Vector o = Vector{index.x - d.x, index.y - d.y}, o2 = Vector{inner.x - d.x, inner.y - d.y};
    // The sources go from most to least local: the neighbour of the point itself, the neighbour of
    // the inner point, then the same two on the opposite side. The opposite pair is subtracted the
    // other way round, so the step still points along p. If none is located, the step stays as the
    // caller left it.
    if (table.Available(n.x, n.y)) {
      grid.step[p] = Over(Between(c, table.At(n.x, n.y)), 16);
    } else if (table.Available(n2.x, n2.y)) {
      grid.step[p] = Over(Between(i, table.At(n2.x, n2.y)), 16);
    } else if (table.Available(o.x, o.y)) {
      grid.step[p] = Over(Between(table.At(o.x, o.y), c), 16);
    } else if (table.Available(o2.x, o2.y)) {
      grid.step[p] = Over(Between(table.At(o2.x, o2.y), i), 16);
    }
  }
}

// Derives the steps of an axis point from stored points alone. Neighbouring crossings are 16
// modules apart, so the distance to the inner neighbour over 16 is one module, and the outward
// step is its mirror image.
void ReferenceGrid::CalcOutermostStepOfCenter(const ReferenceGridPointTable& table, const Vector& index) {
  unsigned inward = 0;
  CalcInsideIndex(index.x, index.y, inward);
  const Vector inner = Plus(index, Step(inward));
  const Vector v = Over(Between(table.At(index.x, index.y), table.At(inner.x, inner.y)), 16);
  grid.step[inward] = v;
  grid.step[(inward + 2) & 3] = Vector{-v.x, -v.y};
  PerpendicularSteps(table, index, inner, inward);
}

// Like the table-only overload, but the inward step is measured in the image. The module halfway
// to the inner crossing is located and the near 8 modules give the step, which follows local
// distortion better than an average over all 16.
void ReferenceGrid::CalcOutermostStepOfCenter(const GrayImage& image, bool reversed, bool laplacian,
                                              const ReferenceGridPointTable& table, const Vector& index) {
  unsigned inward = 0;
  CalcInsideIndex(index.x, index.y, inward);
  const Vector inner = Plus(index, Step(inward));
  const Point& c = table.At(index.x, index.y);
  const CalcGridCorrelationSubroutine correlation;
  const CalcGridCenterPointSubroutine middle(correlation);
  Point m;
  middle.Start(image, laplacian, c, table.At(inner.x, inner.y), !reversed, 16, m);
  const Vector v = Over(Between(c, m), 8);
  grid.step[inward] = v;
  grid.step[(inward + 2) & 3] = Vector{-v.x, -v.y};
  PerpendicularSteps(table, index, inner, inward);
}

// Derives the steps of a point off both axes; x and y must be non-zero, or the neighbour towards
// the axis would be the point itself. `ring` is the outermost ring being worked on and decides
// whether a neighbour further out can be used.
void ReferenceGrid::CalcOutermostStepOfCorner(const ReferenceGridPointTable& table, unsigned ring, int x, int y) {
  const int s = table.f - 16 * table.m - 1;
  // Beyond the last crossing ring the spacing is s instead of 16. With f = 45, m = 2 and ring = 3,
  // s = 45 - 32 - 1 = 12.
  const int d = table.m < static_cast<int>(ring) && s > 0 ? s : 16;
  const int r = static_cast<int>(ring);
  const Point& c = table.At(x, y);
  const int sx = Sign(x), sy = Sign(y);
  // Along h: towards the vertical axis and away from it.
  {
    const unsigned toward = x > 0 ? 3 : 1, away = (toward + 2) & 3;
    const int ax = x < 0 ? -x : x;
    if (ax < r) {
      grid.step[toward] = Over(Between(c, table.At(x - sx, y)), 16);
      const int y2 = y - sy;
      // The next point outwards on this row may still be the one being searched for, so the
      // spacing is taken from the row one step nearer the axis.
      grid.step[away] = Over(Between(table.At(x, y2), table.At(x + sx, y2)), d);
    } else {
      // On the outermost ring nothing lies further out, so the step from the inner neighbour is
      // carried on outwards and mirrored for the way back.
      const Vector v = Over(Between(table.At(x - sx, y), c), 16);
      grid.step[away] = v;
      grid.step[toward] = Vector{-v.x, -v.y};
    }
  }
  // Along v, the roles of x and y exchanged.
  {
    const unsigned toward = y > 0 ? 2 : 0, away = (toward + 2) & 3;
    const int ay = y < 0 ? -y : y;
    if (ay < r) {
      grid.step[toward] = Over(Between(c, table.At(x, y - sy)), 16);
      const int x2 = x - sx;
      grid.step[away] = Over(Between(table.At(x2, y), table.At(x2, y + sy)), d);
    } else {
      const Vector v = Over(Between(table.At(x, y - sy), c), 16);
      grid.step[away] = v;
      grid.step[toward] = Vector{-v.x, -v.y};
    }
  }
}

void ReferenceGrid::SetGrid(const ReferenceGridPointTable& table, unsigned ring, const Vector& index) {
  grid.Clear();
  grid.centre = table.At(index.x, index.y);
  if (index.x == 0 || index.y == 0) {
    CalcOutermostStepOfCenter(table, index);
  } else {
    CalcOutermostStepOfCorner(table, ring, index.x, index.y);
  }
}

// Same choice as SetGrid, except that axis points get their inward and outward steps from the
// image.
void ReferenceGrid::SetCenterGrid(const GrayImage& image, bool reversed, bool laplacian,
                                  const ReferenceGridPointTable& table, unsigned ring, const Vector& index) {
  grid.Clear();
  grid.centre = table.At(index.x, index.y);
  if (index.x == 0 || index.y == 0) {
    CalcOutermostStepOfCenter(image, reversed, laplacian, table, index);
  } else {
    CalcOutermostStepOfCorner(table, ring, index.x, index.y);
  }
}

// Moves the grid to `end` for the next leg of a search. `start` and `end` must be 8 modules apart
// along `direction`, because their distance over 8 becomes the new step; the steps across the line
// are kept from the old grid.
void GridForSearchNextGrid::SetGrid(const CommonVectorGrid& from, unsigned direction, const Point& start,
                                    const Point& end) {
  grid.Clear();
  grid.centre = end;
  const unsigned d = direction & 3;
  grid.step[(d + 1) & 3] = from.step[(d + 1) & 3];
  grid.step[(d + 3) & 3] = from.step[(d + 3) & 3];
  const Vector v = Between(start, end);
  grid.step[d] = Over(v, 8);
  grid.step[(d + 2) & 3] = Over(v, -8);
}

// Scores how well n evenly spaced samples, both ends included, alternate between dark and light. A
// perfect pattern gives about 4096 and an inverted one about -4096. On refusal the score is 0,
// which lets callers ignore the return value.
bool CalcGridCorrelationSubroutine::Start(const GrayImage& image, bool laplacian, unsigned n,
                                          const LineSegment& segment, bool startDark, int& correlation) const {
  static const int kEven[6] = {-410, -512, -439, -512, -455, -512};
  static const int kOdd[6] = {614, 512, 585, 512, 519, 512};
  static const int kNorm[6] = {1122, 1254, 1341, 1448, 1463, 1619};
  correlation = 0;
  // The limits protect both samples[10] and the six-entry weight tables, which are indexed by n -
  // 5.
  if (n < 5 || n > 10) return false;
  if (!InImage(image, segment.start, laplacian) || !InImage(image, segment.end, laplacian)) return false;
  int samples[10];
  std::int64_t sum = 0;
  for (unsigned k = 0; k < n; ++k) {
    Point p;
    Geometry::CalcDividingPoint(static_cast<int>(n - 1 - k), segment.start, static_cast<int>(k), segment.end, p);
    samples[k] = static_cast<int>(laplacian ? GeometryEx::GetLapLuminance(image, p, 8) : GeometryEx::GetLuminance(image, p, 8));
    sum += samples[k];
  }
  // Removing the mean makes the score independent of overall brightness, and dividing by the root
  // below removes the contrast.
  const int mean = static_cast<int>(sum / n);
  std::int64_t product = 0;
  std::uint64_t squares = 0;
  for (unsigned k = 0; k < n; ++k) {
    // Weights at even positions are negative, so a dark first sample below the mean adds a
    // positive term; for a light start the sign is flipped.
    const std::int64_t d = startDark ? samples[k] - mean : mean - samples[k];
    product += ((k & 1) == 0 ? kEven[n - 5] : kOdd[n - 5]) * d;
    squares += static_cast<std::uint64_t>(d * d);
  }
  std::uint64_t root = SquareRoot(squares);
  // A flat line has no deviation and would divide by zero; its product is 0 as well, so the score
  // becomes 0.
  if (root == 0) root = 1;
  // Six samples 0, 200, 0, 200, 0, 200 with a dark start give product 307200 and root 244, hence
  // 307200 * 4096 / (1254 * 244) = 4112.
  correlation = static_cast<int>(product * 4096 / (static_cast<std::int64_t>(kNorm[n - 5]) * static_cast<std::int64_t>(root)));
  return true;
}

// Finds the module in the middle of a line of `modules` steps by trying nine points and scoring
// the pattern from both ends to each. `centre` is preset to the plain midpoint, which remains the
// answer when the ends are out of range or no candidate scores above 0.
void CalcGridCenterPointSubroutine::Start(const GrayImage& image, bool laplacian, const Point& p, const Point& q,
                                          bool startDark, unsigned modules, Point& centre) const {
  centre = Midpoint(p, q);
  if (!InImage(image, p, false) || !InImage(image, q, false)) return;
  const bool odd = (modules & 1) != 0;
  Point a, b;
  if (odd) {
    // The number before a point is its weight. An odd line has no middle module, so the range
    // sought runs from 2/5 to 4/5 of the way, around a centre one half module nearer q; an even
    // line uses the middle third.
    Geometry::CalcDividingPoint(3, p, 2, q, a);
    Geometry::CalcDividingPoint(1, p, 4, q, b);
  } else {
    Geometry::CalcDividingPoint(2, p, 1, q, a);
    Geometry::CalcDividingPoint(1, p, 2, q, b);
  }
  int best = 0;
  for (int i = 0; i <= 8; ++i) {
    Point c;
    Geometry::CalcDividingPoint(8 - i, a, i, b, c);
    int s1 = 0, s2 = 0;
    // For 16 modules both halves take 9 samples. For 7 the p side takes 5 samples and the q side
    // 4, that is 4 + 3 steps.
    correlation_->Start(image, laplacian, modules / 2 + 1 + (odd ? 1 : 0), LineSegment{p, c}, startDark, s1);
    // Over an odd number of steps the two ends have opposite colours, so the start colour is
    // flipped for q.
    correlation_->Start(image, laplacian, modules / 2 + 1, LineSegment{q, c}, startDark != odd, s2);
    if (s1 + s2 > best) {
      best = s1 + s2;
      centre = c;
    }
  }
}

// Builds the trial shifts in quarter modules: entries 0-3 are half a module along a direction, 4-7
// a quarter along two neighbouring ones. With `wide`, 8-23 add an outer diamond whose parts sum to
// one module, such as 3/4 + 1/4; otherwise those entries are zero.
void CalcReferencePointsSubroutine::CalcToNextPointVectorArray(const Vector (&steps)[4], bool wide, Offsets& offsets) {
  Vector p[4];
  for (unsigned i = 0; i < 4; ++i) p[i] = Over(steps[i], 4);
  for (unsigned i = 0; i < 24; ++i) offsets[i] = Vector{0, 0};
  for (unsigned i = 0; i < 4; ++i) {
    const Vector& a = p[i];
    const Vector& b = p[(i + 1) & 3];
    offsets[i] = Times(a, 2);
    offsets[4 + i] = Plus(a, b);
    if (wide) {
      offsets[8 + i] = Times(a, 4);
      offsets[12 + i] = Times(Plus(a, b), 2);
      offsets[16 + i] = Plus(Times(a, 3), b);
      offsets[20 + i] = Plus(a, Times(b, 3));
    }
  }
}

// Fits an alternating line by moving its far end and returns the segment from module `start` to
// module `start + count`. False means a trial left the image; `segment` is then untouched and
// callers extrapolate from the grid.
bool CalcReferencePointsSubroutine::CalcMaxCorrelationSegment(const GrayImage& image, bool reversed, bool laplacian,
                                                              bool wide, bool across, unsigned anchor,
                                                              const Offsets& offsets, const CommonVectorGrid& grid,
                                                              unsigned direction, unsigned count, unsigned start,
                                                              LineSegment& segment) const {
  const int s = static_cast<int>(start), n = static_cast<int>(count);
  // The line runs one module past the target, so count + 2 samples are scored and the target has a
  // neighbour on both sides.
  LineSegment current{ModuleAlong(grid, direction, s), ModuleAlong(grid, direction, s + n + 1)};
  // Modules at even distance from the grid centre are dark on these lines, unless the symbol is
  // reversed.
  const bool startDark = ((start & 1) == 0) != reversed;
  // Long lines get a coarse pass with doubled shifts and then a fine one around its winner; short
  // lines get a single pass at normal scale.
  const int passes = count < 7 ? 1 : 2;
  for (int pass = 0; pass < passes; ++pass) {
    const unsigned candidates = pass == 0 && wide ? 25 : 9;
    const int scale = passes == 2 && pass == 0 ? 2 : 1;
    LineSegment best = current;
    int bestCorrelation = 0;
    for (unsigned c = 0; c < candidates; ++c) {
      const Vector offset = c == 0 ? Vector{0, 0} : Times(offsets[c - 1], scale);
      LineSegment candidate{current.start, Moved(current.end, offset)};
      // When the line starts beyond the anchor, its near end must swing along with the far end.
      // From the finder with distance 11 the start is 8 and the anchor 5, so the near end takes
      // 3/16 of the shift.
      if (pass == 0 && static_cast<int>(anchor) < s) {
        const int far = s - static_cast<int>(anchor);
        candidate.start = Moved(candidate.start, Vector{offset.x * far / 16, offset.y * far / 16});
      }
      if (!InImage(image, candidate.start, laplacian) || !InImage(image, candidate.end, laplacian)) return false;
      int correlation = 0;
      correlation_.Start(image, laplacian, count + 2, candidate, startDark, correlation);
      if (correlation > bestCorrelation) {
        bestCorrelation = correlation;
        best = candidate;
      }
    }
    current = best;
  }
  // The target module's own centre, between its edges along (and across) the line.
  const bool light = ((start + count) & 1) != 0 ? !reversed : reversed;
  LineSegment along;
  // Cuts the line down to the modules on either side of the target. For n = 8 the weights 2 and 7
  // give 7/9 of the way, which is module start + 7, while the end is start + 9.
  Geometry::CalcDividingPoint(2, current.start, n - 1, current.end, along.start);
  along.end = current.end;
  Point target;
  if (centre_.Start(image, along, light, 8, target)) {
    if (across) {
      const LineSegment cross{Moved(target, grid.step[(direction + 1) & 3]), Moved(target, grid.step[(direction + 3) & 3])};
      Point again;
      target = centre_.Start(image, cross, light, 8, again) ? again : Midpoint(cross.start, cross.end);
    }
  } else {
    target = Midpoint(along.start, along.end);
  }
  segment = LineSegment{current.start, target};
  return true;
}

// Follows one reference line for `distance` modules and stores the point reached. A result is
// written in every case: where the search leaves the image, the grid steps are extrapolated
// instead.
void CalcReferencePointsSubroutine::CalcGridEndPoint(const GrayImage& image, bool reversed, bool laplacian, bool wide,
                                                     bool across, bool fromFinder, const CommonVectorGrid& grid,
                                                     unsigned direction, unsigned distance, Point& result) const {
  // From the finder the distance counts from module 5, so distance 11 reaches module 16, the first
  // crossing.
  const unsigned anchor = fromFinder ? 5 : 0;
  Vector steps[4];
  for (unsigned i = 0; i < 4; ++i) steps[i] = grid.step[i];
  if (fromFinder) steps[(direction + 2) & 3] = Vector{-steps[direction & 3].x, -steps[direction & 3].y};
  Offsets offsets;
  CalcToNextPointVectorArray(steps, wide, offsets);
  const unsigned count = distance < 8 ? distance : 8;
  // One fit spans at most 8 modules. For 9 to 11 the last 8 are used, so distance 10 without a
  // finder runs from module 2 to 10.
  const unsigned start = distance >= 9 && distance <= 11 ? distance - 8 + anchor : anchor;
  LineSegment segment;
  // From 12 on, this fit ends at an intermediate module, so the centring across the line is left
  // to the second leg.
  if (!CalcMaxCorrelationSegment(image, reversed, laplacian, wide, across && distance < 12, anchor, offsets, grid,
                                 direction, count, start, segment)) {
    result = ModuleAlong(grid, direction, static_cast<int>(anchor + distance));
    return;
  }
  if (distance < 12) {
    result = segment.end;
    return;
  }
  // Eight modules out, then the rest of the way from there.
  GridForSearchNextGrid search;
  search.SetGrid(grid, direction, segment.start, segment.end);
  Offsets next;
  CalcToNextPointVectorArray(search.grid.step, wide, next);
  LineSegment rest;
  // The second leg covers what is left, 8 modules for distance 16 and 4 for distance 12, on the
  // grid now centred on module 8.
  if (CalcMaxCorrelationSegment(image, reversed, laplacian, wide, across, 0, next, search.grid, direction, distance - 8,
                                0, rest)) {
    result = rest.end;
  } else {
    result = ModuleAlong(search.grid, direction, static_cast<int>(distance - 8));
  }
}

// Walks 8 modules, half the way to the next crossing, and leaves the grid there with its step
// refreshed.
void CalcReferencePointsSubroutine::CalcGridForSearch(const GrayImage& image, bool reversed, bool laplacian,
                                                      const ReferenceGrid& grid, unsigned direction,
                                                      GridForSearchNextGrid& search) const {
  Point p;
  CalcGridEndPoint(image, reversed, laplacian, false, false, false, grid.grid, direction, 8, p);
  search.SetGrid(grid.grid, direction, grid.grid.centre, p);
}

// Locates a crossing from two lines that approach it at right angles, each grid standing 8 modules
// short of it. Nine points around the predicted crossing are scored by the sum of both lines'
// correlations, then the winner is centred along each line.
void CalcReferencePointsSubroutine::CalcMaxCorrelationCrossPoint(const GrayImage& image, bool reversed, bool laplacian,
                                                                 const GridForSearchNextGrid (&grids)[2],
                                                                 unsigned corner, Point& point) const {
  const unsigned c = corner & 3;
  Vector offsets[8];
  for (unsigned d = 0; d < 4; ++d) {
    // grids[0] runs along c + 3 and grids[1] along c, so each axis takes its shift of a third of a
    // module from the grid that measured it.
    const bool first = d == ((c + 3) & 3) || d == ((c + 1) & 3);
    offsets[d] = Over((first ? grids[0] : grids[1]).grid.step[d], 3);
  }
  for (unsigned d = 0; d < 4; ++d) offsets[4 + d] = Plus(offsets[d], offsets[(d + 1) & 3]);
  const Point p = Midpoint(ModuleAlong(grids[0].grid, (c + 3) & 3, 8), ModuleAlong(grids[1].grid, c, 8));
  const Point& g0 = grids[0].grid.centre;
  const Point& g1 = grids[1].grid.centre;
  Point winner = p;
  int best = 0;
  for (int k = -1; k < 8; ++k) {
    const Point candidate = k < 0 ? p : Moved(p, offsets[k]);
    // One trial outside the image drops the whole search in favour of the prediction, even if an
    // earlier trial scored well.
    if (!InImage(image, candidate, laplacian) || !InImage(image, g0, laplacian) || !InImage(image, g1, laplacian)) {
      point = p;
      return;
    }
    int a = 0, b = 0;
    // Eight modules with both ends make 9 samples; the grid centres are an even number of modules
    // from the crossing and hence dark.
    correlation_.Start(image, laplacian, 9, LineSegment{g0, candidate}, !reversed, a);
    correlation_.Start(image, laplacian, 9, LineSegment{g1, candidate}, !reversed, b);
    if (a + b > best) {
      best = a + b;
      winner = candidate;
    }
  }
  Point centres[2];
  for (int i = 0; i < 2; ++i) {
    const Point& g = i == 0 ? g0 : g1;
    const Vector eighth = Over(Between(g, winner), 8);
    // One module to either side of the winner, enough to hold the edges of its module.
    const LineSegment s{Point{winner.x - eighth.x, winner.y - eighth.y}, Moved(winner, eighth)};
    if (!centre_.Start(image, s, reversed, 8, centres[i])) {
      point = winner;
      return;
    }
  }
  point = Midpoint(centres[0], centres[1]);
}

// Locates the four axis points of `ring` from those of ring - 1, which must be stored already.
// Centring across the line is asked for only at distance 16, where a crossing is expected.
void CalcReferencePointsSubroutine::CalcOuterPointsOnCenterGrid(const GrayImage& image, bool reversed, bool laplacian,
                                                                unsigned distance, int ring,
                                                                ReferenceGridPointTable& table) const {
  for (unsigned i = 0; i < 4; ++i) {
    ReferenceGrid grid;
    const Vector inner = Step(i, ring - 1);
    grid.SetCenterGrid(image, reversed, laplacian, table, static_cast<unsigned>(ring), inner);
    const Vector outer = Step(i, ring);
    CalcGridEndPoint(image, reversed, laplacian, true, distance == 16, false, grid.grid, i, distance,
                     table.At(outer.x, outer.y));
  }
}

// Locates the four mirror images of `index`, one per quadrant.
void CalcReferencePointsSubroutine::CalcOuterPointsOnCornerGrid(const GrayImage& image, bool reversed, bool laplacian,
                                                                unsigned ring, const Vector& index,
                                                                ReferenceGridPointTable& table) const {
  for (unsigned c = 0; c < 4; ++c) {
    Vector v = index;
    RegionCornerCoord::Get(c, 1, v.x, v.y);
    v = Vector{v.x * index.x, v.y * index.y};
    // n1 and n2 are the two neighbours of v one step nearer an axis; both must be stored. For v =
    // (2, 3) they are (2, 2) and (1, 3), and the searches below run from them back towards v.
    const Vector n1 = Plus(v, Step(c + 1)), n2 = Plus(v, Step(c + 2));
    ReferenceGrid g1, g2;
    g1.SetGrid(table, ring, n1);
    g2.SetGrid(table, ring, n2);
    GridForSearchNextGrid search[2];
    CalcGridForSearch(image, reversed, laplacian, g1, (c + 3) & 3, search[0]);
    CalcGridForSearch(image, reversed, laplacian, g2, c, search[1]);
    CalcMaxCorrelationCrossPoint(image, reversed, laplacian, search, c, table.At(v.x, v.y));
  }
}

// Goes from the axes to the diagonal, because (k, ring) needs (k - 1, ring) and (k, ring - 1). The
// diagonal point comes last, when both its neighbours exist, and k < ring keeps it from being
// searched twice.
void CalcReferencePointsSubroutine::CalcOuterPointsOnCornerGrid(const GrayImage& image, bool reversed, bool laplacian,
                                                                int ring, ReferenceGridPointTable& table) const {
  for (int k = 1; k <= ring; ++k) {
    CalcOuterPointsOnCornerGrid(image, reversed, laplacian, static_cast<unsigned>(ring), Vector{k, ring}, table);
    if (k < ring) {
      CalcOuterPointsOnCornerGrid(image, reversed, laplacian, static_cast<unsigned>(ring), Vector{ring, k}, table);
    }
  }
}

void CalcReferencePointsSubroutine::CalcCrossPoints(const GrayImage& image, bool reversed, bool laplacian,
                                                    const AztecFinderGrid& grid, unsigned layers,
                                                    ReferenceGridPointTable& table) const {
  (void)layers;  // the table's m holds the rings of the layer count
  table.At(0, 0) = grid.grid.centre;
  for (unsigned i = 0; i < 4; ++i) {
    const Vector index = Step(i);
    CalcGridEndPoint(image, reversed, laplacian, true, true, true, grid.grid, i, 11, table.At(index.x, index.y));
  }
  const int m = table.m < 4 ? table.m : 4;
  for (int j = 1; j <= m; ++j) {
    // Ring 1 already has its axis points from the finder search above; later rings need theirs
    // before the points between them can be located.
    if (j > 1) CalcOuterPointsOnCenterGrid(image, reversed, laplacian, 16, j, table);
    CalcOuterPointsOnCornerGrid(image, reversed, laplacian, j, table);
  }
}

// Extends the four mirror images of `index` by s modules outwards, along y when `vertical` and
// along x otherwise, and stores them one ring further out.
void CalcReferencePointsSubroutine::CalcSidePoints(const GrayImage& image, bool reversed, bool laplacian,
                                                   bool vertical, const Vector& index, unsigned s,
                                                   ReferenceGridPointTable& table) const {
  for (unsigned c = 0; c < 4; ++c) {
    int sx, sy;
    RegionCornerCoord::Get(c, 1, sx, sy);
    const Vector v{sx * index.x, sy * index.y};
    ReferenceGrid grid;
    grid.SetGrid(table, static_cast<unsigned>(table.m + 1), v);
    // Corners 0 and 1 have positive y, and 1 and 2 positive x, so the direction leads away from
    // the centre in each quadrant.
    const unsigned direction = vertical ? (c <= 1 ? 0u : 2u) : (c == 1 || c == 2 ? 1u : 3u);
    const Vector out = Plus(v, Step(direction));
    CalcGridEndPoint(image, reversed, laplacian, false, false, false, grid.grid, direction, s, table.At(out.x, out.y));
  }
}

// Locates the outer ring, s modules beyond the last crossing ring, and then the corners. It needs
// the table filled by CalcCrossPoints and refuses when m is outside 1..4 or no module is left
// beyond the last ring.
bool CalcReferencePointsSubroutine::CalcSidePoints(const GrayImage& image, bool reversed, bool laplacian,
                                                   ReferenceGridPointTable& table) const {
  const int m = table.m;
  const int s = table.f - 16 * m - 1;
  if (m < 1 || m > 4 || s < 1) return false;
  CalcOuterPointsOnCenterGrid(image, reversed, laplacian, static_cast<unsigned>(s), m + 1, table);
  // k must rise from 1: the outward step for k is read from the edge points of k - 1, and those
  // for k = 1 from the axis points just stored.
  for (int k = 1; k <= m; ++k) {
    CalcSidePoints(image, reversed, laplacian, true, Vector{k, m}, static_cast<unsigned>(s), table);
    CalcSidePoints(image, reversed, laplacian, false, Vector{m, k}, static_cast<unsigned>(s), table);
  }
  return CalcSymbolCorners(table);
}

// Completes a parallelogram at each corner from the diagonal crossing b and the edge points p1 and
// p2. With b = (0, 0), p1 = (0, 12) and p2 = (12, 1) the corner is (12, 13). It fails as soon as
// one pair of lines yields no crossing, leaving the remaining corners unset.
bool CalcReferencePointsSubroutine::CalcSymbolCorners(ReferenceGridPointTable& table) {
  const int m = table.m;
  for (unsigned c = 0; c < 4; ++c) {
    int bx, by, kx, ky;
    RegionCornerCoord::Get(c, m, bx, by);
    RegionCornerCoord::Get(c, m + 1, kx, ky);
    const Vector r1 = Plus(Vector{kx, ky}, Step(c + 1)), r2 = Plus(Vector{kx, ky}, Step(c + 2));
    const Point& b = table.At(bx, by);
    const Point& p1 = table.At(r1.x, r1.y);
    const Point& p2 = table.At(r2.x, r2.y);
    Line first, second;
    Geometry::CalcLine(b, p1, first);
    first.MoveTo(p2);
    Geometry::CalcLine(b, p2, second);
    second.MoveTo(p1);
    if (!Geometry::CalcCrossPoint(first, second, table.At(kx, ky))) return false;
  }
  return true;
}

}  // namespace DEC2DZarn
