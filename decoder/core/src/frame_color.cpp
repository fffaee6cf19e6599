/*
 * Decides whether a frame is darker than its surroundings, scores the brightness profile along a
 * frame side against fixed shapes, and tells whether a point falls in a stack of regions. For the
 * first, points one step inside and outside a region's corners are sampled and their luminance
 * sums compared. For the second, Set has to run before CalcCorrelation, which reads the deviations
 * and square sum that Set stores.
 */
#include "core/frame_color.h"

#include "core/geometry.h"
#include "core/pixel_walk.h"

namespace DEC2DZarn {

namespace {

// Reference shapes of a frame side and the integer part of each one's Euclidean length.
constexpr int kShape[FrameDeviations::kShapes][9] = {
    {2, 0, -1, -1, -2, -1, -1, 0, 2},
    {-341, -341, -341, 683, 683, 683, -341, -341, -341},
    {-455, 569, 569, -455, -455, -455, 569, 569, -455},
    {-341, 683, -341, -341, 683, -341, -341, 683, -341},
    {569, -455, -455, 569, -455, 569, -455, -455, 569},
    {455, -569, 455, -569, 455, -569, 455, -569, 455},
};
constexpr int kNorm[FrameDeviations::kShapes] = {4, 1448, 1526, 1448, 1526, 1526};

std::int32_t AwayFromZero(std::int32_t v, std::int32_t half) { return v > 0 ? v + half : (v < 0 ? v - half : v); }

}  // namespace

void CalcFrameColorSubroutine::MakeInsideAndOutsideRegion(const Region& r, int f, Region& inside,
                                                          Region& outside) const {
  const std::int32_t half = f > 0 ? 1 << (f - 1) : 0;
  for (int i = 0; i < 2; ++i) {
    const Point& from = r.corner[i];
    const Point& to = r.corner[i + 2];
    // Each diagonal is lengthened by half a pixel, then divided by its length in whole pixels, so
    // a step is about one pixel on the longer axis. With f = 8 and a diagonal of (2560, 0), d is
    // (2688, 0), k is 10 and the step (268, 0). When k is 0, d is used whole, which avoids
    // dividing by zero.
    const Vector d{AwayFromZero(to.x - from.x, half), AwayFromZero(to.y - from.y, half)};
    const std::int32_t k = Geometry::CalcChebyshevDistance(d) >> (f > 0 ? f : 0);
    const Vector step = k != 0 ? Vector{d.x / k, d.y / k} : d;
    inside.corner[i] = Point{from.x + step.x, from.y + step.y};
    outside.corner[i] = Point{from.x - step.x, from.y - step.y};
    inside.corner[i + 2] = Point{to.x - step.x, to.y - step.y};
    outside.corner[i + 2] = Point{to.x + step.x, to.y + step.y};
  }
}

bool CalcFrameColorSubroutine::Start(const GrayImage& image, const Region& r, int f, bool& darkFrame) const {
  Region inside, outside;
  MakeInsideAndOutsideRegion(r, f, inside, outside);
  // Keeps the samples one pixel off the image border; tested before any luminance is read.
  const Rectangle area{1 << f, 1 << f, static_cast<std::int32_t>((image.width - 2) << f),
                       static_cast<std::int32_t>((image.height - 2) << f)};
  if (!Geometry::IsIncluding(area, inside) || !Geometry::IsIncluding(area, outside)) return false;
  unsigned sumIn = 0, sumOut = 0;
  for (int i = 0; i < 4; ++i) {
    sumIn += GeometryEx::GetLuminance(image, inside.corner[i], f);
    sumOut += GeometryEx::GetLuminance(image, outside.corner[i], f);
  }
  // Equal sums give no verdict, and darkFrame stays unwritten.
  if (sumIn == sumOut) return false;
  darkFrame = sumIn < sumOut;
  return true;
}

void FrameDeviations::Set(const GrayImage& image, bool darkMinus, const LineSegment& s) {
  unsigned level[9];
  unsigned sum = 0;
  for (int i = 0; i < 9; ++i) {
    Point p;
    Geometry::CalcDividingPoint(9 - i, s.start, i + 1, s.end, p);
    level[i] = GeometryEx::GetLuminance(image, p, 8);
    sum += level[i];
  }
  const std::int32_t mean = static_cast<std::int32_t>(sum / 9);
  squareSum = 0;
  for (int i = 0; i < 9; ++i) {
    const std::int32_t d = static_cast<std::int32_t>(level[i]) - mean;
    deviation[i] = darkMinus ? d : -d;
    squareSum += static_cast<std::uint64_t>(static_cast<std::int64_t>(d) * d);
  }
  // Nine equal levels give zero deviations; a square sum of 1 then keeps CalcCorrelation from
  // dividing by zero.
  if (squareSum == 0) squareSum = 1;
}

int FrameDeviations::CalcCorrelation(unsigned n, int& correlation) const {
  correlation = 0;
  if (n >= kShapes) return correlation;
  std::int64_t p = 0;
  for (int i = 0; i < 9; ++i) p += static_cast<std::int64_t>(deviation[i]) * kShape[n][i];
  // Newton's iteration from squareSum itself.
  std::uint64_t r = squareSum;
  for (;;) {
    const std::uint64_t next = (r + squareSum / r) / 2;
    if (next >= r) break;
    r = next;
  }
  // The scale puts a full match near 4096: with shape 0, p = 16 and r = 4 give 16 * 4096 / (4 * 4)
  // = 4096.
  correlation = static_cast<int>(p * 4096 / (static_cast<std::int64_t>(kNorm[n]) * static_cast<std::int64_t>(r)));
  return correlation;
}

bool SearchedRegionStack::IsIncluded(const Point& p) const {
  for (const Region* r = first; r <= top; ++r) {
    if (Geometry::IsIncluding(*r, p)) return true;
  }
  return false;
}

bool SearchedRegionStack::IsIncluded(const Region& r) const {
  // A region counts as searched by its centre alone, however much the rest overlaps.
  Point c;
  Geometry::CalcCenterPoint(r, c);
  return IsIncluded(c);
}

}  // namespace DEC2DZarn
