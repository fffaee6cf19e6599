/*
 * Walks the whole-pixel squares inside a four-cornered region, derives a luminance threshold from
 * their histogram and fits the region's sides to the edge points met on the way. The fitting Start
 * prepares the side lines, has the threshold subroutine make a first walk, then walks again; the
 * per-pixel Start keeps the outermost edge points in members, from which the four fitted lines and
 * their crossings are built. Histogram, extremes and coefficients are members written by const
 * methods, so one object cannot serve two calls at the same time.
 */
#include "ocr/cell_subroutines.h"

#include <climits>

#include "core/geometry.h"

namespace DEC2DZarn {

namespace {

// The pixels whose 256 x 256 square lies wholly in the region (whole pixels), row by row from the
// left-most to the right-most such square of each row. Pixels outside the frame are not visited.
template <typename Step>
void WalkRegion(const GrayImage& image, const Region& pixelRegion, Step&& step) {
  Region r;
  for (int i = 0; i < 4; ++i) r.corner[i] = Point{pixelRegion.corner[i].x * 256, pixelRegion.corner[i].y * 256};
  Rectangle box;
  Geometry::CalcRectangle(r, box);
  // Half a pixel of margin centres each square on a whole pixel coordinate: a corner at pixel 10
  // is 2560, the box starts at 2432, and (2432 + 128) >> 8 gives pixel 10 again.
  box.left -= 128;
  box.top -= 128;
  box.right += 128;
  box.bottom += 128;
  auto inside = [&r](std::int32_t x, std::int32_t y) {
    return Geometry::IsIncluding(r, Point{x, y}) && Geometry::IsIncluding(r, Point{x + 256, y}) &&
           Geometry::IsIncluding(r, Point{x, y + 256}) && Geometry::IsIncluding(r, Point{x + 256, y + 256});
  };
  for (std::int32_t y = box.top; y + 256 <= box.bottom; y += 256) {
    // Only the two ends of a row are tested against the region. The squares between them are taken
    // as inside, which holds for a convex region but not for one with a notch.
    std::int32_t left = box.left;
    while (left + 256 <= box.right && !inside(left, y)) left += 256;
    if (left + 256 > box.right) continue;
    // Ends at left at the latest, which is already known to be inside, so the row has at least one
    // square.
    std::int32_t right = box.right - 256;
    while (right > left && !inside(right, y)) right -= 256;
    const std::int32_t py = (y + 128) >> 8;
    if (py < 0 || py >= static_cast<std::int32_t>(image.height)) continue;
    for (std::int32_t x = left; x <= right; x += 256) {
      const std::int32_t px = (x + 128) >> 8;
      if (px < 0 || px >= static_cast<std::int32_t>(image.width)) continue;
      // A step that answers true ends the whole walk, not just the row; both per-pixel Start
      // methods answer false to see all the pixels.
      if (step(PtrPoint{image.At(px, py)})) return;
    }
  }
}

}  // namespace

// On a tie the earliest entry wins. An empty list answers false and leaves character and
// correlation as they were.
bool CharacterAndCorrelation::GetMaxCorrelation(const VirtualArray<CharacterAndCorrelation>& list, char& character,
                                                int& correlation) {
  if (list.count == 0) return false;
  correlation = INT_MIN;
  bool first = true;
  for (unsigned i = 0; i < list.count; ++i) {
    // The flag lets the first entry in even if its correlation is INT_MIN, so character is set
    // whenever the answer is true.
    if (first || list[i].correlation > correlation) {
      first = false;
      correlation = list[i].correlation;
      character = list[i].character;
    }
  }
  return true;
}

bool CalcThresholdSubroutine::Start(const GrayImage& image, const PtrPoint& point) const {
  (void)image;
  // Four luminance values share a bin: 1023 falls into bin 255. The mask keeps the index within
  // the 256 bins, so a value of 1024 or more wraps round.
  ++histogram[(*point.pixel >> 2) & 255u];
  ++count;
  return false;
}

bool CalcThresholdSubroutine::Start(const GrayImage& image, const Region& region, unsigned short& threshold) const {
  // The bins and the count keep the previous call's values, so both must be cleared before the
  // walk.
  for (std::uint32_t& bin : histogram) bin = 0;
  count = 0;
  WalkRegion(image, region, [&](const PtrPoint& p) { return Start(image, p); });
  // One pixel in 32 is passed over at either end so that a few outliers do not set the range. With
  // 640 pixels d is 20, and low is the level that holds the 21st darkest pixel.
  const std::uint32_t d = count >> 5;
  unsigned low = 0, high = 255;
  std::uint32_t sum = 0;
  for (unsigned level = 0; level < 256; ++level) {
    sum += histogram[level];
    if (sum > d) {
      low = level;
      break;
    }
  }
  sum = 0;
  for (int level = 255; level >= 0; --level) {
    sum += histogram[level];
    if (sum > d) {
      high = static_cast<unsigned>(level);
      break;
    }
  }
  // The middle of the two levels, brought back to the luminance scale: low 40 and high 201 give
  // 120, hence 480. When no pixel was visited, low and high stay 0 and 255 and the threshold is
  // 508; the answer is still true.
  threshold = static_cast<unsigned short>(((low + high) >> 1) << 2);
  return true;
}

// The edge point is the mean of the places where the threshold crosses the sides of the 2 x 2 cell
// at pixel, in units of 1/2^k pixel. The cell needs a right and a lower neighbour inside the
// frame.
bool CalcMultiBlockStructureSubroutine::CalcEdgePoint(const GrayImage& image, PtrPoint pixel, unsigned short threshold,
                                                      unsigned k, Point& point) {
  const std::uint16_t* p = pixel.pixel;
  const std::ptrdiff_t r = static_cast<std::ptrdiff_t>(image.stride);
  const int t = threshold;
  const int tl = p[0], tr = p[1], bl = p[r], br = p[r + 1];
  const int above = (tl >= t) + (tr >= t) + (bl >= t) + (br >= t);
  if (above == 0 || above == 4) return false;
  const int unit = 1 << k;
  int n = 0, sx = 0, sy = 0;
  auto crossing = [&](int from, int to, int& at) {
    if ((from >= t) == (to >= t)) return false;
    // Linear interpolation: from 600 to 200 with threshold 400 and unit 256 gives 200 * 256 / 400
    // = 128, the middle. The divisor is not zero, as the two values lie on different sides of the
    // threshold.
    at = (from - t) * unit / (from - to);
    return at >= 0 && at <= unit;
  };
  int at = 0;
  if (crossing(tl, tr, at)) { sx += at; ++n; }             // top, from TL to the right
  if (crossing(tr, br, at)) { sx += unit; sy += at; ++n; }  // right, from TR down
  if (crossing(bl, br, at)) { sx += at; sy += unit; ++n; }  // bottom, from BL to the right
  if (crossing(tl, bl, at)) { sy += at; ++n; }             // left, from TL down
  if (n == 0) return false;
  int x = 0, y = 0;
  image.ToCoordinates(p, x, y);
  // Two crossings, 128 along the top and 64 down the left side, sum to (128, 64) and give the
  // offset (64, 32). A saddle has four crossings, averaged the same way.
  point = Point{(x << k) + sx / n, (y << k) + sy / n};
  return true;
}

// Expresses an edge point by its place between opposite sides, so that the outermost points are
// found relative to a slanted region too.
bool CalcMultiBlockStructureSubroutine::Start(const GrayImage& image, const PtrPoint& point) const {
  Point e;
  if (!CalcEdgePoint(image, point, threshold_, 8, e)) return false;
  int m = 0, n = 0, mv = 0, nv = 0;
  if (!Geometry::CalcDividingCoef(sides_[3], sides_[1], e, m, n)) return false;
  if (!Geometry::CalcDividingCoef(sides_[0], sides_[2], e, mv, nv)) return false;
  const std::int64_t sh = static_cast<std::int64_t>(m) + n, sv = static_cast<std::int64_t>(mv) + nv;
  if (sh == 0 || sv == 0) return false;
  // The share of n in m + n as a 16.16 fraction makes points with different sums comparable: m = 3
  // and n = 1 give 16384. The product is formed in 64 bits because n * 65536 can overflow an int.
  const std::int32_t horizontal = static_cast<std::int32_t>(static_cast<std::int64_t>(n) * 65536 / sh);
  const std::int32_t vertical = static_cast<std::int32_t>(static_cast<std::int64_t>(nv) * 65536 / sv);
  ++edgePoints_;
  // The two indices differ on purpose: extremes_ runs smallest horizontal, smallest vertical,
  // largest horizontal, largest vertical, while coefficients_ is numbered like sides_, whose side
  // i runs from corner i to the next.
  auto keep = [&](int extreme, int pair, std::int32_t value, int a, int b) {
    extremes_[extreme] = value;
    coefficients_[pair][0] = a;
    coefficients_[pair][1] = b;
  };
  if (horizontal < extremes_[0]) keep(0, 3, horizontal, m, n);
  if (vertical < extremes_[1]) keep(1, 0, vertical, mv, nv);
  if (horizontal > extremes_[2]) keep(2, 1, horizontal, m, n);
  if (vertical > extremes_[3]) keep(3, 2, vertical, mv, nv);
  return false;
}

bool CalcMultiBlockStructureSubroutine::Start(const GrayImage& image, const Region& region, unsigned short& threshold,
                                              Region& fitted) const {
  // The corners are in 1/256 pixel and must leave one pixel free at the left and top. This is
  // tested before anything is written, so a refused region leaves threshold and fitted alone.
  const std::int32_t maxX = (static_cast<std::int32_t>(image.width) - 2) * 256;
  const std::int32_t maxY = (static_cast<std::int32_t>(image.height) - 2) * 256;
  for (const Point& c : region.corner) {
    if (c.x < 256 || c.x > maxX || c.y < 256 || c.y > maxY) return false;
  }
  for (int i = 0; i < 4; ++i) LineSegment{region.corner[i], region.corner[(i + 1) & 3]}.CalcLine(sides_[i]);
  Region pixels;
  for (int i = 0; i < 4; ++i) pixels.corner[i] = Point{region.corner[i].x / 256, region.corner[i].y / 256};
  extremes_[0] = extremes_[1] = INT32_MAX;
  extremes_[2] = extremes_[3] = INT32_MIN;
  edgePoints_ = 0;
  // Must come before the second walk, whose per-pixel Start reads threshold_.
  thresholdSubroutine_.Start(image, pixels, threshold);
  threshold_ = threshold;
  // Every pixel of the walk lies within the corners' box, at most width - 2 (height - 2): its
  // 2 x 2 cell stays in the frame.
  WalkRegion(image, pixels, [&](const PtrPoint& p) { return Start(image, p); });
  // Without any edge point no side was placed: nothing to fit.
  if (extremes_[0] == INT32_MAX || extremes_[1] == INT32_MAX) return false;
  Line top, bottom, left, right;
  if (!Geometry::CalcDividingLine(coefficients_[0][0], sides_[0], coefficients_[0][1], sides_[2], top) ||
      !Geometry::CalcDividingLine(coefficients_[2][0], sides_[0], coefficients_[2][1], sides_[2], bottom) ||
      !Geometry::CalcDividingLine(coefficients_[3][0], sides_[3], coefficients_[3][1], sides_[1], left) ||
      !Geometry::CalcDividingLine(coefficients_[1][0], sides_[3], coefficients_[1][1], sides_[1], right)) {
    return false;
  }
  // The corners are written one after another, so on false fitted may be partly filled.
  return Geometry::CalcCrossPoint(left, top, fitted.corner[0]) && Geometry::CalcCrossPoint(top, right, fitted.corner[1]) &&
         Geometry::CalcCrossPoint(right, bottom, fitted.corner[2]) &&
         Geometry::CalcCrossPoint(bottom, left, fitted.corner[3]);
}

}  // namespace DEC2DZarn
