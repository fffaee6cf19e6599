// Data regions on a curved surface: each region as four quarters whose inner boundaries follow the
// bend of its sides, and the clock-track score and refinement of such a block.
#include <climits>

#include "core/geometry.h"
#include "datamatrix/data_matrix_decoder.h"

namespace DEC2DZarn {

namespace {

Vector Between(const Point& p, const Point& q) { return Vector{q.x - p.x, q.y - p.y}; }
// The division drops the fraction, toward zero: 1000 becomes 3, and ToFixed turns that into 768. A
// round trip through both therefore snaps a point to whole pixels.
Point ToPixels(const Point& p) { return Point{p.x / 256, p.y / 256}; }
Point ToFixed(const Point& p) { return Point{p.x * 256, p.y * 256}; }

// 65536 minus |cos| of the angle between two lines, from their normals; false for a zero normal.
bool Squareness(const Line& l1, const Line& l2, std::int64_t& out) {
  const std::int64_t n1 = static_cast<std::int64_t>(l1.a) * l1.a + static_cast<std::int64_t>(l1.b) * l1.b;
  const std::int64_t n2 = static_cast<std::int64_t>(l2.a) * l2.a + static_cast<std::int64_t>(l2.b) * l2.b;
  if (n1 == 0 || n2 == 0) return false;
  std::int64_t dot = static_cast<std::int64_t>(l1.a) * l2.a + static_cast<std::int64_t>(l1.b) * l2.b;
  // A line's normal may point to either side of it, so the sign carries no meaning and is dropped.
  if (dot < 0) dot = -dot;
  // |cos| = dot / (|n1| |n2|) in 16.16.
  const Vector v1{l1.a, l1.b}, v2{l2.a, l2.b};
  const std::int64_t len = static_cast<std::int64_t>(Geometry::CalcEuclideanDistance(v1)) *
                           Geometry::CalcEuclideanDistance(v2);
  if (len == 0) return false;
  // Lines at right angles give 0 here and 65536 as output, lines at 60 degrees about 32768 for
  // both, parallel lines an output near 0. The clamp that follows keeps rounding in the two
  // lengths from making the output negative.
  std::int64_t cosine = dot * 65536 / len;
  if (cosine > 65536) cosine = 65536;
  out = 65536 - cosine;
  return true;
}

// The weighted line between two lines, the weights brought into int range together.
bool WeightedCentre(std::int64_t a, const Line& l1, std::int64_t b, const Line& l2, Line& out) {
  // Both weights end at or below INT_MAX / 2, so their sum fits an int too. Halving them together
  // keeps their ratio up to rounding: 4000000000 and 1000000000 become 1000000000 and 250000000.
  while (a > INT_MAX / 2 || b > INT_MAX / 2) {
    a /= 2;
    b /= 2;
  }
  // A weight of zero comes from a corner whose sides are parallel, or from halving beside a far
  // larger weight; either fails the line.
  if (a <= 0 || b <= 0) return false;
  return Geometry::CalcCenterLine(static_cast<int>(a), l1, static_cast<int>(b), l2, out);
}

}  // namespace

// Fits two half-lines to each side of a flat region, joins opposite halves by centre lines and
// cuts the region into four quarters where these cross. The regions are taken from the bottom row
// up and from left to right, so that the shared half-lines exist before a neighbour needs them. A
// failure leaves curved.valid false and the regions partly written.
bool DataMatrixDecoder::CalcCurvedDataRegions(const GrayImage& image, const Layout& flat, bool dark, Layout& curved) {
  curved.valid = false;
  if (!flat.valid) return false;
  curved.across = flat.across * 2;
  curved.down = flat.down * 2;
  if (curved.across * curved.down > kMaxRegions) return false;
  // Half-lines shared with the neighbours: the top halves of the region below give a bottom, the
  // right halves of the region to the left a left side.
  for (unsigned j = flat.down; j-- > 0;) {
    for (unsigned i = 0; i < flat.across; ++i) {
      const unsigned k = j * flat.across + i;
      const Point* p = flat.region[k].corner;
      Point mid[4];
      for (int s = 0; s < 4; ++s) Geometry::CalcCenterPoint(p[s], p[(s + 1) & 3], mid[s]);
      Line half[4][2];  // side (top, right, bottom, left), first and second half from its corner
      for (int s = 0; s < 4; ++s) {
        // EdgeLine takes its segment in whole pixels; timingEdge_ gets the same snapped ends
        // scaled back to 1/256 pixel.
        const LineSegment first{ToPixels(p[s]), ToPixels(mid[s])};
        const LineSegment second{ToPixels(mid[s]), ToPixels(p[(s + 1) & 3])};
        if (s == 0 || s == 1) {
          // Clock edges, searched into the region.
          const Vector into = s == 0 ? Between(p[0], p[3]) : Between(p[1], p[0]);
          if (!timingEdge_.Start(image, LineSegment{ToFixed(first.start), ToFixed(first.end)}, into, 13, half[s][0], false) ||
              !timingEdge_.Start(image, LineSegment{ToFixed(second.start), ToFixed(second.end)}, into, 13, half[s][1], false)) {
            return false;
          }
        } else if (s == 2 && j + 1 < flat.down) {
          const unsigned below = (j + 1) * flat.across + i;
          // Sides run clockwise: a top from left to right, a bottom from right to left. The first
          // half of this bottom is therefore the second half of the top below, and the indices are
          // exchanged.
          half[2][0] = curvedTop_[below][1];
          half[2][1] = curvedTop_[below][0];
        } else if (s == 3 && i > 0) {
          // The same exchange for the vertical sides: a right side runs downward, a left side
          // upward.
          half[3][0] = curvedRight_[k - 1][1];
          half[3][1] = curvedRight_[k - 1][0];
        } else {
          const Vector into = s == 2 ? Between(p[3], p[0]) : Between(p[0], p[1]);
          if (!EdgeLine(image, first, into, dark, 13, half[s][0]) || !EdgeLine(image, second, into, dark, 13, half[s][1])) {
            return false;
          }
        }
      }
      // Kept for the region above, which takes the top halves as its bottom, and for the region to
      // the right, which takes the right halves as its left side.
      curvedTop_[k][0] = half[0][0];
      curvedTop_[k][1] = half[0][1];
      curvedRight_[k][0] = half[1][0];
      curvedRight_[k][1] = half[1][1];
      // Outer corners, side lengths and squareness.
      Point corner[4];
      std::int64_t square[4];
      for (int c = 0; c < 4; ++c) {
        const Line& before = half[(c + 3) & 3][1];
        // Corner c lies where the second half of the side before it meets the first half of side
        // c. Parallel halves have no crossing and fail the layout.
        if (!Geometry::CalcCrossPoint(before, half[c][0], corner[c])) return false;
        if (!Squareness(before, half[c][0], square[c])) return false;
      }
      std::int64_t length[4];
      for (int s = 0; s < 4; ++s) length[s] = Geometry::CalcEuclideanDistance(corner[s], corner[(s + 1) & 3]);
      // The four lengths are halved together, which keeps their proportions. At 32767 or less, a
      // length times a squareness of up to 65536 stays below 2^31.
      while (length[0] > 32767 || length[1] > 32767 || length[2] > 32767 || length[3] > 32767) {
        for (std::int64_t& l : length) l /= 2;
      }
      // Partial centre lines between opposite half-sides, weighted toward the nearer, squarer side.
      Line centre[4];
      for (int l = 0; l < 4; ++l) {
        const int prev = (l + 3) & 3, next = (l + 1) & 3;
        // For l = 0 this is the vertical centre line of the top half, between the upper half of
        // the left side and the upper half of the right side. The weights are crossed: each
        // half-side carries the length of the opposite side and the squareness of the corner
        // there.
        if (!WeightedCentre(length[next] * square[next], half[prev][1], length[prev] * square[l], half[next][0],
                            centre[l])) {
          return false;
        }
      }
      Line vertical, horizontal;
      Point middle;
      if (!Geometry::CalcCenterLine(centre[0], centre[2], vertical) ||
          !Geometry::CalcCenterLine(centre[1], centre[3], horizontal) ||
          !Geometry::CalcCrossPoint(vertical, horizontal, middle)) {
        return false;
      }
      // Quarter l at region corner l: the corner, the crossing on side l, the middle, the crossing
      // on side l - 1.
      static const unsigned kQuarterAt[4][2] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
      for (int l = 0; l < 4; ++l) {
        Region q;
        q.corner[l] = corner[l];
        if (!Geometry::CalcCrossPoint(half[l][0], centre[l], q.corner[(l + 1) & 3])) return false;
        q.corner[(l + 2) & 3] = middle;
        if (!Geometry::CalcCrossPoint(centre[(l + 3) & 3], half[(l + 3) & 3][1], q.corner[(l + 3) & 3])) return false;
        if (!InWorkingArea(image, q, 1)) return false;
        // The quarters form a grid twice as fine as the flat one. With two flat regions across,
        // the bottom-right quarter of region i = 1, j = 0 goes to 1 * 4 + 2 + 1 = 7.
        curved.region[(2 * j + kQuarterAt[l][1]) * curved.across + 2 * i + kQuarterAt[l][0]] = q;
      }
    }
  }
  curved.valid = true;
  return true;
}

// Scores one region through three of its quarters; the bottom-left one touches neither clock track
// and is left out. Passing null for sides measures the quarters anew, which is needed while their
// corners are being moved.
bool DataMatrixDecoder::CurvedRegionScore(const GrayImage& image, const Layout& curved, RegionSides* sides, unsigned i,
                                          unsigned j, unsigned width, unsigned height, bool negative, bool strict,
                                          int& score) {
  // The top-left quarter on its top track, the top-right on both, the bottom-right on its right
  // track; a quarter's track that starts on a light module is scored inverted.
  const unsigned tl = (2 * j) * curved.across + 2 * i;
  const unsigned tr = (2 * j) * curved.across + 2 * i + 1;
  const unsigned br = (2 * j + 1) * curved.across + 2 * i + 1;
  const unsigned w = width / 2, h = height / 2;
  struct QuarterTrack {
    unsigned region;
    // The top track is dark at even columns, so a right half starting at an odd column starts
    // light: a region 10 wide splits at column 5. The right track is dark at even distances from
    // its bottom module, so with height 8 the lower half starts at row 4, distance 3, also light.
    bool skipTop, skipRight, invert;
  } parts[3] = {{tl, false, true, false}, {tr, false, false, w % 2 == 1}, {br, true, false, h % 2 == 0}};
  int s[3];
  TimingPatternGrid grid;
  for (int k = 0; k < 3; ++k) {
    const Region& region = curved.region[parts[k].region];
    if (!(sides != nullptr && sideCache
              ? grid.Set(image, region, sides->Of(curved.region, parts[k].region), w, h, parts[k].skipTop,
                         parts[k].skipRight)
              : grid.Set(image, region, w, h, parts[k].skipTop, parts[k].skipRight))) {
      return false;
    }
    const bool n = negative != parts[k].invert;
    if (strict) {
      if (!grid.CalcVersionPointSafety(image, n, s[k])) return false;
    } else {
      s[k] = grid.CalcVersionPoint(image, n);
    }
  }
  // The two quarters with a single track count half, the one with both tracks counts whole. Three
  // scores of 100 give (50 + 100 + 50) / 2 = 100, so the result stays on the scale of one quarter.
  score = (s[0] / 2 + s[1] + s[2] / 2) / 2;
  return true;
}

// Averages the region scores; one region that can't be scored fails the size. The layout must hold
// size.regions blocks of four quarters, which CalcVersion sees to by its choice of layout.
bool DataMatrixDecoder::CalcCurvedVersionPoint(const GrayImage& image, const DataMatrixVersion& size,
                                               const Layout& curved, RegionSides& sides, bool negative, int& score) {
  const bool strict = option_.reservedFlag;
  std::int64_t sum = 0;
  for (unsigned j = 0; j < curved.down / 2; ++j) {
    for (unsigned i = 0; i < curved.across / 2; ++i) {
      int s = 0;
      if (!CurvedRegionScore(image, curved, &sides, i, j, size.regionWidth, size.regionHeight, negative, strict, s)) {
        return false;
      }
      sum += s;
    }
  }
  score = static_cast<int>(sum / static_cast<std::int64_t>(size.regions));
  return true;
}

// Moves the eight outer points of each block in and out around the fixed middle and keeps the
// position with the best clock score. The quarters are changed in place, so after a failure the
// layout may hold a trial position and must not be used.
bool DataMatrixDecoder::CollectCurvedDataRegions(const GrayImage& image, bool negative, const DataMatrixVersion& size,
                                                 Layout& curved) {
  const unsigned across = curved.across / 2, down = curved.down / 2;
  for (unsigned j = 0; j < down; ++j) {
    for (unsigned i = 0; i < across; ++i) {
      Region* q[4] = {&curved.region[(2 * j) * curved.across + 2 * i], &curved.region[(2 * j) * curved.across + 2 * i + 1],
                      &curved.region[(2 * j + 1) * curved.across + 2 * i + 1],
                      &curved.region[(2 * j + 1) * curved.across + 2 * i]};
      // The block as 3 x 3 points: outer corners, mid-side points and the fixed middle.
      Point g[3][3];
      g[0][0] = q[0]->corner[0];
      g[0][1] = q[0]->corner[1];
      g[0][2] = q[1]->corner[1];
      g[1][2] = q[1]->corner[2];
      g[2][2] = q[2]->corner[2];
      g[2][1] = q[2]->corner[3];
      g[2][0] = q[3]->corner[3];
      g[1][0] = q[3]->corner[0];
      g[1][1] = q[0]->corner[2];
      const std::int32_t top = Geometry::CalcEuclideanDistance(g[0][0], g[0][1]) + Geometry::CalcEuclideanDistance(g[0][1], g[0][2]);
      const std::int32_t right = Geometry::CalcEuclideanDistance(g[0][2], g[1][2]) + Geometry::CalcEuclideanDistance(g[1][2], g[2][2]);
      // Half a mean module in 1/256 pixel: a top and a right side of 2560 with 10 modules each
      // give (256 + 256) / 4 = 128.
      const std::int32_t base = (top / static_cast<int>(size.regionWidth) + right / static_cast<int>(size.regionHeight)) / 4;
      Vector offset[3][3] = {};
      for (int r = 0; r < 3; ++r) {
        for (int c = 0; c < 3; ++c) {
          if (r == 1 && c == 1) continue;
          Vector d = Between(g[1][1], g[r][c]);
          // Inner boundaries are searched from the inside outward.
          if (j > 0 && r == 0) d.y = -d.y;
          if (i + 1 < across && c == 2) d.x = -d.x;
          const std::int32_t cheb = Geometry::CalcChebyshevDistance(d);
          // The offset is scaled so that its larger component equals base: with base 128, (300,
          // -600) becomes (64, -128). A point that coincides with the middle has no direction and
          // would divide by zero.
          if (cheb == 0) return false;
          offset[r][c] = Vector{static_cast<std::int32_t>(static_cast<std::int64_t>(d.x) * base / cheb),
                                static_cast<std::int32_t>(static_cast<std::int64_t>(d.y) * base / cheb)};
        }
      }
      Region best[4] = {*q[0], *q[1], *q[2], *q[3]};
      int bestScore = INT_MIN;
      // Step 0 adds the full offset, step 4 leaves the points where they are and step 8 subtracts
      // the full offset.
      for (int step = 0; step <= 8; ++step) {
        Point t[3][3];
        for (int r = 0; r < 3; ++r) {
          for (int c = 0; c < 3; ++c) {
            t[r][c] = Point{g[r][c].x + offset[r][c].x * (4 - step) / 4, g[r][c].y + offset[r][c].y * (4 - step) / 4};
          }
        }
        const Region trial[4] = {Region{{t[0][0], t[0][1], t[1][1], t[1][0]}}, Region{{t[0][1], t[0][2], t[1][2], t[1][1]}},
                                 Region{{t[1][1], t[1][2], t[2][2], t[2][1]}}, Region{{t[1][0], t[1][1], t[2][1], t[2][0]}}};
        // The trial goes into the layout itself because CurvedRegionScore reads its quarters from
        // there; the best one is put back after the last step.
        for (int k = 0; k < 4; ++k) *q[k] = trial[k];
        int score = 0;
        if (!CurvedRegionScore(image, curved, nullptr, i, j, size.regionWidth, size.regionHeight, negative, false,
                               score)) {
          return false;
        }
        // On equal scores the earlier step stays.
        if (score > bestScore) {
          bestScore = score;
          for (int k = 0; k < 4; ++k) best[k] = trial[k];
        }
      }
      for (int k = 0; k < 4; ++k) {
        if (!InWorkingArea(image, best[k], 4)) return false;
        *q[k] = best[k];
      }
    }
  }
  return true;
}

}  // namespace DEC2DZarn
