/*
 * Turns candidate points into the dot centres of a slanted dot grid and averages the grid's step
 * vectors from them. Candidates are refined to centres, weak ones fall out by contrast, the
 * survivors grow outward pass by pass onto neighbouring grid places, and the cluster with the
 * highest dot count is kept. The step vectors and the half boxes derived from them are shared by
 * the growth and the step correction, so both must be set before a search starts. Each searched
 * region is recorded so that a later candidate set covering the same place is turned away.
 * Coordinates have 256 units to a pixel.
 */
#include <initializer_list>

#include "core/geometry.h"
#include "core/pixel_walk.h"
#include "dotcode/dotcode_decoder.h"

namespace DEC2DZarn {

namespace {
Point Plus(const Point& p, const Vector& v) { return Point{p.x + v.x, p.y + v.y}; }
Point At(const DotCenter& c) { return Point{c.x, c.y}; }
Vector Sum(const Vector& a, const Vector& b) { return Vector{a.x + b.x, a.y + b.y}; }
Vector Neg(const Vector& a) { return Vector{-a.x, -a.y}; }
// Both limits are added to the centre and count as inside, so minHalf has to hold the negative
// half of the box.
bool InHalfBox(const Point& centre, const Vector& minHalf, const Vector& maxHalf, const Point& p) {
  return p.x >= centre.x + minHalf.x && p.x <= centre.x + maxHalf.x && p.y >= centre.y + minHalf.y &&
         p.y <= centre.y + maxHalf.y;
}
}  // namespace

// Keeps a margin of one pixel at the low edges and stops at pixel width - 2 at the high ones. With
// a width of 100, x may run from 256 to 25088.
bool DotCodeDecoder::InImage(const GrayImage& image, const Point& p) const {
  return p.x >= 256 && p.y >= 256 && p.x <= (static_cast<std::int32_t>(image.width) - 2) * 256 &&
         p.y <= (static_cast<std::int32_t>(image.height) - 2) * 256;
}

// Has to run again whenever steps changes. Steps of (1000, 200), (-200, 1000) and their negatives
// span -1000 to 1000 on both axes, which gives half boxes of (-500, -500) and (500, 500).
void DotCodeDecoder::CalcRectangleVectors() {
  Vector lo = steps.s[0], hi = steps.s[0];
  for (const Vector& v : steps.s) {
    if (v.x < lo.x) lo.x = v.x;
    if (v.y < lo.y) lo.y = v.y;
    if (v.x > hi.x) hi.x = v.x;
    if (v.y > hi.y) hi.y = v.y;
  }
  minHalf = Vector{lo.x / 2, lo.y / 2};
  maxHalf = Vector{hi.x / 2, hi.y / 2};
}

// Compares the centre with the points one step away and averages the difference over those on the
// expected side only, so a neighbour of the wrong brightness does not pull the mean down. A dark
// dot of 40 with neighbours 100, 120, 30 and 40 uses three of them: (260 - 3 * 40) / 3 = 46.
// contrast is also written when the threshold is missed, but stays untouched when no neighbour
// qualifies.
bool DotCodeDecoder::CalcDotContrast(const GrayImage& image, const Point& p, const StepVectors& s, bool light,
                                     int threshold, int& contrast) const {
  if (!InImage(image, p)) return false;
  const unsigned lc = GeometryEx::GetLuminance(image, p, 8);
  unsigned n = 0;
  std::uint16_t sum = 0;
  for (const Vector& v : s.s) {
    const Point q = Plus(p, v);
    if (!InImage(image, q)) continue;
    const unsigned l = GeometryEx::GetLuminance(image, q, 8);
    if (light ? l < lc : l >= lc) {
      ++n;
      sum = static_cast<std::uint16_t>(sum + l);
    }
  }
  if (n == 0) return false;
  contrast = static_cast<int>(light ? (n * lc - sum) / n : (sum - n * lc) / n);
  return contrast > threshold;
}

// Closes the gap by shifting, so the order of the rest is kept. Callers walk from high to low
// indices, which leaves the indices still to be visited valid.
void DotCodeDecoder::DeleteCentre(unsigned i) {
  for (DotCenter* it = centres.first + i; it < centres.top; ++it) *it = *(it + 1);
  centres.Pop();
}

// Consumes the shared candidate stack: it is emptied once the candidates are refined, whether or
// not the search then succeeds. Fewer than four refined centres count as a failure and leave no
// centres behind.
bool DotCodeDecoder::CalcDotCenterStack(const GrayImage& image, bool light, int& minContrast) {
  centres.Clear();
  StackInterface<Point>& tempCentres = Collection().tempCentres;
  if (tempCentres.Count() == 0) return false;
  for (const Point* p = tempCentres.first; p <= tempCentres.top; ++p) {
    Point c{};
    if (centres.Count() < kCentres && centre_.Start(image, *p, steps, light, 8, c)) centres.Push(DotCenter{c.x, c.y, 0});
  }
  tempCentres.Clear();
  if (centres.Count() < 4) {
    centres.Clear();
    return false;
  }
  if (!DeleteNoiseDot(image, light, 128, minContrast)) return false;
  return SearchInnerDot(image, light, minContrast);
}

// Judges the first 64 centres at most; later ones stay as they are. The floor that was used, 128
// or 48, is also the distance a dot may lie under the mean. Contrasts of 400, 400, 400, 400 and
// 140 have a mean of 348, and 140 + 128 is below it, so the last dot goes.
bool DotCodeDecoder::DeleteNoiseDot(const GrayImage& image, bool light, int threshold, int& minContrast) {
  const unsigned examined = centres.Count() < 64 ? centres.Count() : 64;
  int contrast[64] = {};
  std::int64_t sum = 0;
  int count = 0;
  // Blur leaves small dots well under the floor: when too few dots pass it, the floor drops to
  // three eighths, and the dots' own mean still sorts out the weak ones.
  for (int floor : {threshold, threshold * 3 / 8}) {
    threshold = floor;
    sum = 0;
    count = 0;
    for (unsigned i = 0; i < examined; ++i) {
      int c = 0;
      contrast[i] = CalcDotContrast(image, At(centres.first[i]), steps, light, threshold, c) ? c : 0;
      if (contrast[i] != 0) {
        sum += contrast[i];
        ++count;
      }
    }
    if (count >= 4) break;
  }
  if (count == 0) return false;
  const std::int64_t mean = sum / count;
  minContrast = 0x7FFFFFFF;
  // Going down keeps contrast[i] matched to centre i while centres are being deleted.
  for (unsigned i = examined; i-- > 0;) {
    if (contrast[i] == 0 || contrast[i] + threshold < mean) {
      DeleteCentre(i);
    } else if (contrast[i] < minContrast) {
      minContrast = contrast[i];
    }
  }
  return centres.Count() >= 4;
}

// Slides two pairs of parallel lines outward until they enclose all centres, then crosses them to
// get the corners. outer is that shape grown by one step on each side, inner the same shape shrunk
// by half a step.
bool DotCodeDecoder::CalcTempRegions(Region& outer, Region& inner) const {
  const Point p0 = At(centres.first[0]);
  Line top{}, bottom{}, left{}, right{};
  Geometry::CalcLine(p0, Plus(p0, steps.s[0]), top);
  bottom = top;
  Geometry::CalcLine(p0, Plus(p0, steps.s[1]), left);
  right = left;
  // Lines along s0 give y at x and divide by b; those along s1 give x at y and divide by a.
  if (top.b == 0 || left.a == 0) return false;
  for (const DotCenter* c = centres.first + 1; c <= centres.top; ++c) {
    const Point p = At(*c);
    if (p.y < Geometry::Ordinate(top, p.x)) top.MoveTo(p);
    if (p.y > Geometry::Ordinate(bottom, p.x)) bottom.MoveTo(p);
    if (p.x < Geometry::Abscissa(left, p.y)) left.MoveTo(p);
    if (p.x > Geometry::Abscissa(right, p.y)) right.MoveTo(p);
    if (top.b == 0 || bottom.b == 0 || left.a == 0 || right.a == 0) return false;
  }
  // In this order each line crosses the next, so the corners come out as left-top, top-right,
  // right-bottom and bottom-left.
  const Line lines[4] = {left, top, right, bottom};
  Region corners{};
  for (int k = 0; k < 4; ++k) {
    if (!Geometry::CalcCrossPoint(lines[k], lines[(k + 1) & 3], corners.corner[k])) return false;
  }
  for (int k = 0; k < 4; ++k) {
    // Since steps 2 and 3 are the negatives of 0 and 1, corner 0 moves by -s0 - s1, away from the
    // middle, while inner below adds half of s0 + s1.
    outer.corner[k] = Plus(Plus(corners.corner[k], steps.s[(k + 2) & 3]), steps.s[(k + 3) & 3]);
    const Vector in = Sum(steps.s[k], steps.s[(k + 1) & 3]);
    inner.corner[k] = Plus(corners.corner[k], Vector{in.x / 2, in.y / 2});
  }
  Point mid{};
  Geometry::CalcCenterPoint(outer, mid);
  // A region whose middle lies in one already searched is refused, which spares a second search of
  // the same dots.
  return !searched.IsIncluded(mid);
}

bool DotCodeDecoder::IsNewDotCenter(const Point& q) const {
  for (const DotCenter* c = centres.first; c <= centres.top; ++c) {
    if (InHalfBox(q, minHalf, maxHalf, At(*c))) return false;
  }
  return true;
}

// A full stack returns false here, which is what ends the growth at the latest.
bool DotCodeDecoder::PushNewDotCenter(const GrayImage& image, bool light, const Point& q, int threshold) {
  if (centres.Count() >= kCentres) return false;
  Point c{};
  int contrast = 0;
  if (!centre_.Start(image, q, steps, light, 8, c) || !CalcDotContrast(image, c, steps, light, threshold, contrast)) {
    return false;
  }
  // Refining can move the point into the box of a known centre, so the caller's check of q is not
  // enough.
  if (!IsNewDotCenter(c)) return false;
  return centres.Push(DotCenter{c.x, c.y, 0});
}

// Looks around each centre from start upward for dots not yet known, and returns 0 when none was
// added. On success start moves to the first new centre, so the next pass visits only what this
// one found.
int DotCodeDecoder::SearchInnerDotPass(const GrayImage& image, bool light, const Vector* offsets, unsigned& start,
                                       int& minContrast) {
  Region outer{}, inner{};
  unsigned added = 0;
  // The regions of this pass: the first call's, kept in the searched stack's neighbour members.
  outer = outer_;
  inner = inner_;
  // New centres are pushed above i, so this walk does not meet them.
  for (unsigned i = centres.Count(); i-- > start;) {
    int contrast = 0;
    const Point p = At(centres.first[i]);
    CalcDotContrast(image, p, steps, light, 0, contrast);
    if (!InImage(image, p) || contrast <= 0) continue;
    if (contrast < minContrast) minContrast = contrast;
    unsigned pushed = 0;
    for (unsigned k = 0; k < 8; ++k) {
      const Point q = Plus(p, offsets[k]);
      // The threshold follows the dot being grown from: a neighbour may be at most 64 weaker, or
      // it is not taken.
      if (Geometry::IsIncluding(outer, q) && IsNewDotCenter(q) && PushNewDotCenter(image, light, q, contrast - 64)) {
        ++pushed;
      }
    }
    added += pushed;
    // Only in the first pass is start 0. A first centre near the border that leads to no new dot
    // is taken for noise; one well inside is kept, as its neighbours may simply be known already.
    if (pushed == 0 && start == 0 && !Geometry::IsIncluding(inner, p)) DeleteCentre(i);
  }
  if (added == 0) return 0;
  // Holds even after deletions, because the centres added are still the last ones on the stack.
  start = centres.Count() - added;
  return 1;
}

bool DotCodeDecoder::SearchInnerDot(const GrayImage& image, bool light, int& minContrast) {
  if (!CalcTempRegions(outer_, inner_)) return false;
  // Recorded before the growth, so the region stays marked as searched even if the clustering
  // below fails.
  searched.Push(inner_);
  const Vector& s0 = steps.s[0];
  const Vector& s1 = steps.s[1];
  const Vector& s2 = steps.s[2];
  const Vector& s3 = steps.s[3];
  // Each offset is an even number of single steps, two along one axis or one along both, so the
  // growth stays on grid places of the same parity, like the squares of one colour on a
  // chessboard.
  const Vector offsets[8] = {Sum(s0, s0), Sum(s1, s1), Sum(s2, s2), Sum(s3, s3),
                             Sum(s0, s1), Sum(s1, s2), Neg(Sum(s0, s1)), Neg(Sum(s1, s2))};
  unsigned start = 0;
  // Each pass adds at least one centre to a bounded stack.
  while (SearchInnerDotPass(image, light, offsets, start, minContrast) != 0) {
  }
  return DeleteIsolatedDots();
}

// Merges a into b when they overlap enough; the caller then drops a. False means that edges of the
// merged shape did not cross, not that the regions were apart.
bool DotCodeDecoder::UniteDotsRegion(DotsRegion& a, DotsRegion& b, bool& united) const {
  united = false;
  unsigned mask = 0;
  for (int k = 0; k < 4; ++k) mask |= Geometry::IsIncluding(b.corners, a.corners.corner[k]) ? 1u << k : 0u;
  auto bits = [](unsigned m) { return (m & 1u) + ((m >> 1) & 1u) + ((m >> 2) & 1u) + ((m >> 3) & 1u); };
  if (mask != 0) {
    b.count += a.count;
    united = true;
    if (bits(mask) >= 3) return true;
  } else {
    for (int k = 0; k < 4; ++k) mask |= Geometry::IsIncluding(a.corners, b.corners.corner[k]) ? 1u << k : 0u;
    // No corner of a lies in b here, so b needs at least two corners in a to count as overlapping.
    // The shapes are then swapped, so that mask again tells which corners of a are in b.
    if (bits(mask) < 2) return true;
    const Region t = a.corners;
    a.corners = b.corners;
    b.corners = t;
    b.count += a.count;
    united = true;
    if (bits(mask) >= 3) return true;
  }
  Line edges[4];
  for (int k = 0; k < 4; ++k) {
    // An edge of a that touches b is replaced by b's edge, and a free one is kept. If corners 0
    // and 3 of a lie in b, only edge 1 comes from a, and b grows on that side alone.
    const bool fromB = ((mask >> k) & 1u) != 0 || ((mask >> ((k + 1) & 3)) & 1u) != 0;
    const Region& r = fromB ? b.corners : a.corners;
    Geometry::CalcLine(r.corner[k], r.corner[(k + 1) & 3], edges[k]);
  }
  Region shape{};
  for (int k = 0; k < 4; ++k) {
    if (!Geometry::CalcCrossPoint(edges[(k + 3) & 3], edges[k], shape.corner[k])) return false;
  }
  b.corners = shape;
  return true;
}

// Gives every centre a region reaching one step each way, merges overlapping regions until a round
// changes nothing, and keeps the centres inside the one with the most dots. The first of equal
// counts wins.
bool DotCodeDecoder::DeleteIsolatedDots() {
  regions_.Clear();
  const Vector& s0 = steps.s[0];
  const Vector& s1 = steps.s[1];
  for (const DotCenter* c = centres.first; c <= centres.top; ++c) {
    const Point p = At(*c);
    DotsRegion r{};
    r.corners.corner[0] = Point{p.x - s0.x - s1.x, p.y - s0.y - s1.y};
    r.corners.corner[1] = Point{p.x + s0.x - s1.x, p.y + s0.y - s1.y};
    r.corners.corner[2] = Point{p.x + s0.x + s1.x, p.y + s0.y + s1.y};
    r.corners.corner[3] = Point{p.x - s0.x + s1.x, p.y - s0.y + s1.y};
    r.count = 1;
    regions_.Push(r);
  }
  if (regions_.Count() == 0) return false;  // the growth deleted every centre
  bool any = true;
  while (any) {
    any = false;
    const unsigned n = regions_.Count();
    // Region k + 1 is tried against the ones before it and merged into the first that fits, so
    // removing it leaves lower indices alone.
    for (unsigned k = n - 1; k-- > 0;) {
      if (k + 1 >= regions_.Count()) continue;
      for (unsigned j = k + 1; j-- > 0;) {
        bool united = false;
        if (!UniteDotsRegion(regions_.first[k + 1], regions_.first[j], united)) return false;
        if (united) {
          for (DotsRegion* it = regions_.first + k + 1; it < regions_.top; ++it) *it = *(it + 1);
          regions_.Pop();
          any = true;
          break;
        }
      }
    }
  }
  if (regions_.Count() == 0) return false;
  const DotsRegion* best = regions_.first;
  for (const DotsRegion* r = regions_.first; r <= regions_.top; ++r) {
    if (r->count > best->count) best = r;
  }
  if (best->count == 0) return false;
  // Replaces the provisional region pushed before the growth with the area the dots really cover.
  if (searched.Count() > 0) {
    *searched.top = best->corners;
  } else {
    searched.Push(best->corners);
  }
  for (unsigned i = centres.Count(); i-- > 0;) {
    if (!Geometry::IsIncluding(best->corners, At(centres.first[i]))) DeleteCentre(i);
  }
  return true;
}

// Averages the offsets between centres that lie about v apart. v is a doubled step, so the mean is
// halved: offsets of 2040, 2050 and 2060 give a step of 1025. It fails when no pair matches or the
// result is zero.
bool DotCodeDecoder::CorrectStepVector(const Vector& v, Vector& result) const {
  std::int64_t sx = 0, sy = 0, n = 0;
  for (const DotCenter* i = centres.first; i <= centres.top; ++i) {
    const Point predicted = Plus(At(*i), v);
    for (const DotCenter* j = centres.first; j <= centres.top; ++j) {
      if (j == i || !InHalfBox(predicted, minHalf, maxHalf, At(*j))) continue;
      sx += j->x - i->x;
      sy += j->y - i->y;
      ++n;
    }
  }
  if (n == 0) return false;
  result = Vector{static_cast<std::int32_t>(sx / n / 2), static_cast<std::int32_t>(sy / n / 2)};
  return result.x != 0 || result.y != 0;
}

// Both averages are taken with the old steps and boxes; steps is replaced only once both succeed.
// Steps 2 and 3 are rebuilt as negatives, which the region corners rely on.
bool DotCodeDecoder::CorrectStepVectors() {
  Vector s1{}, s0{};
  if (!CorrectStepVector(Sum(steps.s[1], steps.s[1]), s1)) return false;
  if (!CorrectStepVector(Sum(steps.s[0], steps.s[0]), s0)) return false;
  steps = StepVectors{{s0, s1, Neg(s0), Neg(s1)}};
  CalcRectangleVectors();
  return true;
}

}  // namespace DEC2DZarn
