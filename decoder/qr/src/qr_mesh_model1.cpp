/*
 * Builds sampling meshes for Model 1 and Micro QR symbols from their finders, with points in 1/256
 * pixel. For Model 1 the far corner is where the fitted right and lower edges cross; each
 * extension run found adds edge points, and the corner module refines the fit last. For Micro the
 * one finder is extrapolated to the symbol's size, then either adjusted on the timing patterns or
 * projected in perspective. Both paths end in the shared block mesher. The Model 1 edge points
 * live in members, so calls to its Start on one object must not overlap.
 */
#include <climits>
#include <initializer_list>

#include "core/geometry.h"
#include "qr/qr_mesh.h"
#include "qr_sampling.h"

namespace DEC2DZarn {

namespace {

// p + (p - q) * num / 6, rounded to the nearest.
Point Beyond(const Point& p, const Point& q, std::int64_t num) {
  // p and q are six modules apart, so num counts modules past p. With a = 1536, b = 0 and num = 8
  // the result is 21504 / 6 = 3584, or 14 modules of 256. Negative values are rounded by magnitude
  // because integer division truncates toward zero.
  auto one = [num](std::int64_t a, std::int64_t b) {
    const std::int64_t v = a * 6 + (a - b) * num;
    return static_cast<std::int32_t>(v >= 0 ? (v + 3) / 6 : -((-v + 3) / 6));
  };
  return Point{one(p.x, q.x), one(p.y, q.y)};
}

bool Crossing(const Line& a, const Line& b, Point& x) { return Geometry::CalcCrossPoint(a, b, x); }

// Fits one line per edge and intersects them. Each edge needs at least two distinct points to have
// a direction, and the iterators are given the last point itself, not one past it.
bool FitCross(const Point* right, unsigned nr, const Point* lower, unsigned nl, Point& x) {
  Line a, b;
  Point* r = const_cast<Point*>(right);
  Point* l = const_cast<Point*>(lower);
  ArrayIterator<Point> ir = ArrayIterator<Point>::Forward(r, r + nr - 1);
  ArrayIterator<Point> il = ArrayIterator<Point>::Forward(l, l + nl - 1);
  Geometry::CalcLine(ir, a, -1);
  Geometry::CalcLine(il, b, -1);
  return Crossing(a, b, x);
}

}  // namespace

// Extends two opposite sides of the finder in a straight line, without perspective, to the finder
// expected on the right, top, left or bottom for angle 0 to 3. Corners run from top left through
// top right and bottom right to bottom left. out must not be the same object as f, because f's
// corners are still read while out's are written.
bool QRCalcNextFinder(const QRFinderRegion& f, unsigned version, int angle, QRFinderRegion& out) {
  if (version < 1 || version > 40 || angle < 0 || angle > 3) return false;
  // The gap between the facing outer module lines of two finders: version 1 has 21 modules, so it
  // runs from module 6 to 14, giving 8.
  const std::int64_t u = 4 * (static_cast<std::int64_t>(version) + 1);
  // Per angle: D, F (F on the chosen side) with the new corners near/far from F; E, G likewise.
  static const int kPlan[4][8] = {
      {0, 1, 0, 1, 3, 2, 3, 2},  // side 1 (right)
      {3, 0, 3, 0, 2, 1, 2, 1},  // side 0 (top)
      {1, 0, 1, 0, 2, 3, 2, 3},  // side 3 (left)
      {0, 3, 0, 3, 1, 2, 1, 2},  // side 2 (bottom)
  };
  const int* p = kPlan[angle];
  const Point* c = f.region.corner;
  // Fields not recomputed below, such as measure, carry over from the given finder; the Model 1
  // contrast limit relies on that.
  out = f;
  // Near pair faces the given finder.
  const int nearF = angle == 0 ? 0 : (angle == 1 ? 3 : (angle == 2 ? 1 : 0));
  const int farF = angle == 0 ? 1 : (angle == 1 ? 0 : (angle == 2 ? 0 : 3));
  const int nearG = angle == 0 ? 3 : (angle == 1 ? 2 : (angle == 2 ? 2 : 1));
  const int farG = angle == 0 ? 2 : (angle == 1 ? 1 : (angle == 2 ? 3 : 2));
  out.region.corner[nearF] = Beyond(c[p[1]], c[p[0]], u);
  out.region.corner[farF] = Beyond(c[p[1]], c[p[0]], u + 6);
  out.region.corner[nearG] = Beyond(c[p[5]], c[p[4]], u);
  out.region.corner[farG] = Beyond(c[p[5]], c[p[4]], u + 6);
  for (int i = 0; i < 4; ++i) Geometry::CalcCenterPoint(out.region.corner[i], out.region.corner[(i + 1) & 3], out.sideMidpoint[i]);
  Geometry::CalcCenterPoint(out.region, out.centre);
  return true;
}

// m counts modules from the finder's centre, so -3 to 3 becomes 0 to 6 after the shift.
bool QRAroundFinderGrid(const GrayImage& image, const Region& region, const Rectangle& m, int f, CommonCodeGrid& grid) {
  // The finder's own modules are 0-6 of the grid.
  return grid.SetForShogiban(image, region, Rectangle{m.left + 3, m.top + 3, m.right + 3, m.bottom + 3}, f, 6, 6);
}

CalcModel1QRCodeMeshSubroutine::CalcModel1QRCodeMeshSubroutine(const CalcModel2QRCodeMeshSubroutine& blocks,
                                                               const QRMiniFinderSearcher& searcher)
    : blocks_(blocks), searcher_(searcher), pick_(position_) {}

// Needs the upper left finder; a null right or lower one is predicted from it. Returns 1 once the
// mesh is filled and 0 on any failure.
int CalcModel1QRCodeMeshSubroutine::Start(const GrayImage& image, const QRFinderRegion* ul, const QRFinderRegion* ur,
                                          const QRFinderRegion* ll, bool negative, unsigned version,
                                          CommonCodeMesh& mesh) const {
  rightCount_ = lowerCount_ = 0;
  cornerFound_ = false;
  if (ul == nullptr || version < 1 || version > 14) return 0;
  QRFinderRegion predictedRight, predictedLower;
  if (ur == nullptr) {
    if (!QRCalcNextFinder(*ul, version, 0, predictedRight)) return 0;
    ur = &predictedRight;
  }
  if (ll == nullptr) {
    if (!QRCalcNextFinder(*ul, version, 3, predictedLower)) return 0;
    ll = &predictedLower;
  }
  const std::int64_t n = 4 * static_cast<std::int64_t>(version) + 17;
  const Point tl = ul->region.corner[0], tr = ur->region.corner[1], bl = ll->region.corner[3];
  // Two finder corners per side give each edge line its first direction, before any extension run
  // is known.
  right_[rightCount_++] = ur->region.corner[1];
  right_[rightCount_++] = ur->region.corner[2];
  lower_[lowerCount_++] = ll->region.corner[3];
  lower_[lowerCount_++] = ll->region.corner[2];
  Point br;
  auto vectors = [&](Vector& vx, Vector& vy) {
    // Opposite sides are summed, so each vector spans four mean modules, vx pointing left and vy
    // up. With n = 21 and modules of 1000, vx.x is 2 * -40000 / 20 = -4000.
    vx = Vector{static_cast<std::int32_t>(2 * ((static_cast<std::int64_t>(tl.x) - tr.x) + (bl.x - br.x)) / (n - 1)),
                static_cast<std::int32_t>(2 * ((static_cast<std::int64_t>(tl.y) - tr.y) + (bl.y - br.y)) / (n - 1))};
    vy = Vector{static_cast<std::int32_t>(2 * ((static_cast<std::int64_t>(tl.x) - br.x) + (tr.x - bl.x)) / (n - 1)),
                static_cast<std::int32_t>(2 * ((static_cast<std::int64_t>(tl.y) - br.y) + (tr.y - bl.y)) / (n - 1))};
  };
  // The extension runs: the middle of each run's dark outer module line on both far edges.
  for (unsigned i = 0; version >= 2 && i < version / 2; ++i) {
    // Refitting on every pass lets the runs already found sharpen the prediction of the next one
    // farther out.
    if (!FitCross(right_, rightCount_, lower_, lowerCount_, br)) return 0;
    Vector vx, vy;
    vectors(vx, vy);
    // h is the run's middle in half modules, to match d. In version 2 the run covers modules 13 to
    // 16, its middle is 14.5, so h is 29 of 48.
    const std::int64_t h = (version % 2 == 0 ? 29 : 37) + 16 * static_cast<std::int64_t>(i);
    const std::int64_t d = 2 * (n - 1);
    const Point p{static_cast<std::int32_t>(tr.x + (br.x - tr.x) * h / d),
                  static_cast<std::int32_t>(tr.y + (br.y - tr.y) * h / d)};
    const Point q{static_cast<std::int32_t>(bl.x + (br.x - bl.x) * h / d),
                  static_cast<std::int32_t>(bl.y + (br.y - bl.y) * h / d)};
    Point edge;
    // The vectors are four modules long, so this is the width of one module.
    const unsigned wx = static_cast<unsigned>(Geometry::CalcChebyshevDistance(vx) / 4);
    const unsigned wy = static_cast<unsigned>(Geometry::CalcChebyshevDistance(vy) / 4);
    // A run that is not found, or has no room left, adds no point and is not an error.
    if (rightCount_ < kMaxEdgePoints &&
        pick_.Start(image, LineSegment{Point{p.x - vx.x, p.y - vx.y}, Point{p.x + vx.x, p.y + vx.y}}, p, 4, wx,
                    !negative, edge)) {
      right_[rightCount_++] = edge;
    }
    if (lowerCount_ < kMaxEdgePoints &&
        pick_.Start(image, LineSegment{Point{q.x - vy.x, q.y - vy.y}, Point{q.x + vy.x, q.y + vy.y}}, q, 4, wy,
                    !negative, edge)) {
      lower_[lowerCount_++] = edge;
    }
  }
  if (!FitCross(right_, rightCount_, lower_, lowerCount_, br)) return 0;
  // The dark corner module.
  {
    Vector vx, vy;
    vectors(vx, vy);
    // Two four-module lengths over 3 make a search radius of about 2.7 modules. For modules of 768
    // that is 6144 / 3 = 2048, or 8 pixels; the rectangle is rounded to whole pixels.
    const std::int32_t r = (Geometry::CalcChebyshevDistance(vx) + Geometry::CalcChebyshevDistance(vy)) / 3;
    const Rectangle rect{(br.x - r + 128) / 256, (br.y - r + 128) / 256, (br.x + r + 128) / 256,
                         (br.y + r + 128) / 256};
    const std::int64_t perimeter = static_cast<std::int64_t>(Geometry::CalcEuclideanDistance(tl, tr)) +
                                   Geometry::CalcEuclideanDistance(tr, br) + Geometry::CalcEuclideanDistance(br, bl) +
                                   Geometry::CalcEuclideanDistance(bl, tl);
    const std::int32_t pitch = static_cast<std::int32_t>(perimeter / (4 * (n - 1)));
    // A quarter of the mean measure of the three finders.
    const std::int32_t minContrast = (ul->measure + ur->measure + ll->measure) / 12;
    Point corner;
    std::int32_t contrast = 0;
    // Without a corner module the crossing of the fitted edges stands. A found one lies on both
    // edges, so it joins both fits instead of replacing br outright.
    if (searcher_.StartPart(image, rect, pitch, minContrast, negative, 8, corner, contrast, 1)) {
      cornerFound_ = true;
      if (rightCount_ < kMaxEdgePoints) right_[rightCount_++] = corner;
      if (lowerCount_ < kMaxEdgePoints) lower_[lowerCount_++] = corner;
      if (!FitCross(right_, rightCount_, lower_, lowerCount_, br)) return 0;
    }
  }
  const int size = static_cast<int>(n);
  // One extra row and column on every side: region spans modules 0 to n - 1, while the mesh runs
  // from -1 to n.
  if (!mesh.Reshape(static_cast<unsigned>(size + 2), static_cast<unsigned>(size + 2))) return 0;
  const Region region{{tl, tr, br, bl}};
  return blocks_.CalcBlockMesh(image, region, Rectangle{-1, -1, size, size}, size - 1, size - 1, Vector{0, 0}, mesh)
             ? 1
             : 0;
}

int CalcMicroQRCodeMeshSubroutine::CalcScoreForTimingPattern(const GrayImage& image, const LineSegment& s,
                                                             bool negative, unsigned version,
                                                             std::int32_t& score) const {
  const std::int32_t maxX = static_cast<std::int32_t>(image.width - 2) * 256;
  const std::int32_t maxY = static_cast<std::int32_t>(image.height - 2) * 256;
  // Checking both ends covers every sample, since the samples lie on the straight line between
  // them.
  for (const Point& p : {s.start, s.end}) {
    if (p.x < 256 || p.y < 256 || p.x > maxX || p.y > maxY) return 0;
  }
  const int n = static_cast<int>(2 * version + 9);
  std::int64_t sum = 0;
  // Modules 7 to n - 1 are an even count, 2 * version + 2, so light and dark terms pair up and
  // uniform brightness cancels.
  for (int k = 7; k < n; ++k) {
    Point p;
    Geometry::CalcDividingPoint(n - 1 - k, s.start, k, s.end, p);
    const std::int64_t l = QRLuminance(image, p);
    sum += (k % 2 == 1) ? l : -l;  // module 7, the light separator, counts plus
  }
  // The score is half the mean contrast: in version 1, two modules at 200 and two at 40 give 320 /
  // 4 = 80. Negative symbols flip the sign, so a good match is positive for both.
  std::int64_t v = sum / static_cast<std::int64_t>(2 * version + 2);
  if (negative) v = -v;
  score = static_cast<std::int32_t>(v);
  return 1;
}

int CalcMicroQRCodeMeshSubroutine::AdjustForTimingPattern(const GrayImage& image, const LineSegment& in,
                                                          bool negative, unsigned version, LineSegment& out) const {
  // The edge is 2 * version + 8 modules long, so dividing by eight times that makes s an eighth of
  // a module. The loops thus move the end by up to half a module along and across, while the start
  // stays fixed.
  const std::int32_t d = static_cast<std::int32_t>(16 * version + 64);
  const Vector s{(in.end.x - in.start.x) / d, (in.end.y - in.start.y) / d};
  const Vector across{s.y, -s.x};
  std::int32_t best = INT32_MIN;
  int bestOffset = 0;
  bool any = false;
  for (int m = 4; m >= -4; --m) {
    for (int i = -4; i <= 4; ++i) {
      const LineSegment candidate{in.start, Point{in.end.x + i * s.x + m * across.x, in.end.y + i * s.y + m * across.y}};
      std::int32_t score = 0;
      if (CalcScoreForTimingPattern(image, candidate, negative, version, score) == 0) continue;
      // Of equal scores the candidate nearest the extrapolated corner: on large sharp modules many
      // offsets score alike, and the first (outermost) would skew the grid.
      const int offset = (m < 0 ? -m : m) + (i < 0 ? -i : i);
      if (!any || score > best || (score == best && offset < bestOffset)) {
        best = score;
        bestOffset = offset;
        out = candidate;
        any = true;
      }
    }
  }
  // A negative best score means the light and dark modules alternate the wrong way round, so no
  // timing pattern was matched.
  return any && best >= 0 ? 1 : 0;
}

int CalcMicroQRCodeMeshSubroutine::Adjust(const GrayImage& image, const Region& in, bool negative, unsigned version,
                                          Region& out) const {
  LineSegment upper, left;
  // In a Micro symbol the timing patterns run along the top and left edges, so each edge can be
  // corrected separately. out stays unwritten if either fails.
  if (AdjustForTimingPattern(image, LineSegment{in.corner[0], in.corner[1]}, negative, version, upper) == 0 ||
      AdjustForTimingPattern(image, LineSegment{in.corner[0], in.corner[3]}, negative, version, left) == 0) {
    return 0;
  }
  out.corner[0] = in.corner[0];
  out.corner[1] = upper.end;
  out.corner[3] = left.end;
  // Taken as a parallelogram: the far corner from the two corrected edges.
  // The far corner moves as the two corrected corners moved, which keeps the perspective of the
  // extrapolation; a parallelogram through the corrected edges misplaces it on a tilted symbol.
  out.corner[2] = Point{in.corner[2].x + (upper.end.x - in.corner[1].x) + (left.end.x - in.corner[3].x),
                        in.corner[2].y + (upper.end.y - in.corner[1].y) + (left.end.y - in.corner[3].y)};
  return 1;
}

namespace {

// The point at (u, v) / 6 finder steps through the plane the finder's four corner modules span
// (corner 0 at 0, 0; 1 at 6, 0; 2 at 6, 6; 3 at 0, 6), in 1/16 pixel so that every product fits:
// a tilted label foreshortens the symbol beyond the finder, which a straight extrapolation misses.
bool ProjectFromFinder(const Region& q, int u, int v, unsigned width, unsigned height, Point& out) {
  std::int64_t x[4], y[4];
  for (int j = 0; j < 4; ++j) {
    x[j] = (static_cast<std::int64_t>(q.corner[j].x) - q.corner[0].x) / 16;
    y[j] = (static_cast<std::int64_t>(q.corner[j].y) - q.corner[0].y) / 16;
  }
  // dx3 and dy3 are zero when the finder is a parallelogram; then g and h vanish and the
  // projection becomes a plain linear extrapolation.
  const std::int64_t dx1 = x[1] - x[2], dx2 = x[3] - x[2], dx3 = x[0] - x[1] + x[2] - x[3];
  const std::int64_t dy1 = y[1] - y[2], dy2 = y[3] - y[2], dy3 = y[0] - y[1] + y[2] - y[3];
  const std::int64_t d = dx1 * dy2 - dx2 * dy1;
  // Zero when corners 1, 2 and 3 lie on one line, which spans no plane.
  if (d == 0) return false;
  // These coefficients and those below stay multiplied by d, so the division happens once, at the
  // end, and little precision is lost.
  const std::int64_t g = dx3 * dy2 - dx2 * dy3, h = dx1 * dy3 - dx3 * dy1;
  const std::int64_t a = x[1] * d + g * x[1], b = x[3] * d + h * x[3];
  const std::int64_t c = y[1] * d + g * y[1], e = y[3] * d + h * y[3];
  // w is 6 * d at corner 0 and shrinks toward the horizon. The next test refuses points where it
  // falls below a sixth of that or changes sign, which also keeps the later division away from
  // zero.
  const std::int64_t w = g * u + h * v + 6 * d;
  // The point must lie on the finder's side of the horizon, not far from it.
  if ((w > 0) != (d > 0) || (w < 0 ? -w : w) < (d < 0 ? -d : d)) return false;
  // The symbol's corner modules lie in the frame.
  const std::int64_t px = q.corner[0].x + (a * u + b * v) * 16 / w, py = q.corner[0].y + (c * u + e * v) * 16 / w;
  if (px < 0 || py < 0 || px >= static_cast<std::int64_t>(width) * 256 || py >= static_cast<std::int64_t>(height) * 256) {
    return false;
  }
  out = Point{static_cast<std::int32_t>(px), static_cast<std::int32_t>(py)};
  return true;
}

}  // namespace

// Versions 1 to 4 have 11 to 17 modules a side. The caller chooses the corner estimate through
// foreshortened; either way corner 0 is the finder's own.
int CalcMicroQRCodeMeshSubroutine::Start(const GrayImage& image, const QRFinderRegion& finder, bool negative,
                                         unsigned version, CommonCodeMesh& mesh, bool foreshortened) const {
  if (version < 1 || version > 4) return 0;
  const int n = static_cast<int>(2 * version + 9);
  Region guess;
  guess.corner[0] = finder.region.corner[0];
  static const int kU[4] = {0, 1, 1, 0}, kV[4] = {0, 0, 1, 1};
  for (int j = 1; j < 4; ++j) {
    if (foreshortened) {
      if (!ProjectFromFinder(finder.region, kU[j] * (n - 1), kV[j] * (n - 1), image.width, image.height,
                             guess.corner[j])) return 0;
    } else {
      // The weights differ by 6, the finder's span in modules, and so place the corner (n - 1) / 6
      // of the finder's side away from corner 0: 10 / 6 for version 1.
      Geometry::CalcDividingPoint(1 - n, finder.region.corner[j], static_cast<int>(2 * version + 2),
                                  finder.region.corner[0], guess.corner[j]);
    }
  }
  Region region = guess;
  // The projected corners are used as they are; the timing adjustment applies to the straight
  // extrapolation.
  if (!foreshortened && Adjust(image, guess, negative, version, region) == 0) return 0;
  if (!mesh.Reshape(static_cast<unsigned>(n + 2), static_cast<unsigned>(n + 2))) return 0;
  return blocks_.CalcBlockMesh(image, region, Rectangle{-1, -1, n, n}, n - 1, n - 1, Vector{0, 0}, mesh) ? 1 : 0;
}

}  // namespace DEC2DZarn
