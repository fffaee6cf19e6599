#include "engine/dot_check.h"

#include "core/geometry.h"

namespace DEC2DZarn {
namespace {

unsigned Cheb(const Point& a, const Point& b) { return static_cast<unsigned>(Geometry::CalcChebyshevDistance(a, b)); }

Point Shifted(const Point& p, unsigned shift) {
  return Point{static_cast<std::int32_t>(static_cast<std::uint32_t>(p.x) << shift),
               static_cast<std::int32_t>(static_cast<std::uint32_t>(p.y) << shift)};
}

Point Centre(const Point& a, const Point& b) {
  Point c;
  Geometry::CalcCenterPoint(a, b, c);
  return c;
}

// The colour test of the classification: the centre is sampled only once the region passed the
// border test, so no read leaves the image.
bool ColourAt(const GrayImage& image, const Region& r, const Point& c, unsigned shift, Dot& dot) {
  const Rectangle inner{static_cast<std::int32_t>(1u << shift), static_cast<std::int32_t>(1u << shift),
                        static_cast<std::int32_t>((image.width - 2) << shift),
                        static_cast<std::int32_t>((image.height - 2) << shift)};
  if (!Geometry::IsIncluding(inner, r)) return false;
  const unsigned short lum = static_cast<unsigned short>(CalcDotSubroutine::LapLuminance(image, c, shift));
  return CalcDotSubroutine::CalcDotIsBlack(image, r, lum, 768, shift, dot.isBlack);
}

}  // namespace

unsigned CalcDotSubroutine::LapLuminance(const GrayImage& image, const Point& p, unsigned shift) {
  const int w = static_cast<int>(image.width), h = static_cast<int>(image.height);
  auto sample = [&](int x, int y) -> std::int64_t {
    x = x < 0 ? 0 : (x >= w ? w - 1 : x);
    y = y < 0 ? 0 : (y >= h ? h - 1 : y);
    return image.pixels[x + y * static_cast<int>(image.stride)];
  };
  auto lap = [&](int x, int y) -> std::int64_t {
    std::int64_t v = 5 * sample(x, y) - (sample(x, y - 1) + sample(x, y + 1) + sample(x - 1, y) + sample(x + 1, y));
    return v < 0 ? 0 : (v > 1023 ? 1023 : v);
  };
  const int f = static_cast<int>(shift);
  const std::int64_t m = f > 0 ? (std::int64_t{1} << f) - 1 : 0;
  const int bx = p.x >> f, by = p.y >> f;
  const std::int64_t fx = f > 0 ? (p.x & m) : 0, fy = f > 0 ? (p.y & m) : 0;
  const std::int64_t wx0 = f > 0 ? m - fx : 1, wx1 = f > 0 ? fx : 0;
  const std::int64_t wy0 = f > 0 ? m - fy : 1, wy1 = f > 0 ? fy : 0;
  const std::int64_t v = (wx0 * (wy0 * lap(bx, by) + wy1 * lap(bx, by + 1)) +
                          wx1 * (wy0 * lap(bx + 1, by) + wy1 * lap(bx + 1, by + 1))) >>
                         (f > 0 ? 2 * f : 0);
  return static_cast<unsigned>(v & 0xFFFF);
}

bool CalcDotSubroutine::Start(const GrayImage& image, const Region& region, unsigned maxSize, unsigned shift,
                              Dot& dot) const {
  const Point* c = region.corner;
  const unsigned s0 = Cheb(c[0], c[1]), s1 = Cheb(c[1], c[2]), s2 = Cheb(c[2], c[3]), s3 = Cheb(c[3], c[0]);
  const unsigned longA = s0 > s2 ? s0 : s2, shortA = s0 > s2 ? s2 : s0;
  const unsigned longB = s1 > s3 ? s1 : s3, shortB = s1 > s3 ? s3 : s1;
  const unsigned edgeA = s0 <= s2 ? 0 : 2, edgeB = s1 <= s3 ? 1 : 3;
  bool triangle = false;
  unsigned edge = 0, size = 0;
  if (2 * shortA < longA && longA <= 4 * shortA && longA >= longB && 3 * shortB >= 2 * longB && longA >= 7) {
    if (3 * longB < longA) return false;
    triangle = true;
    edge = edgeA;
    size = (longA + 2) / 3;
  } else if (2 * shortA < longA && 3 * shortA < longA) {
    return false;
  } else if (2 * shortB < longB) {
    if (4 * shortB >= longB && longB >= longA && 3 * shortA >= 2 * longA && longB >= 7) {
      if (3 * longA < longB) return false;
      triangle = true;
      edge = edgeB;
      size = (longB + 2) / 3;
    } else if (3 * shortB < longB) {
      return false;
    }
  }
  if (!triangle) {
    const unsigned big = longA < longB ? longB : longA;
    const unsigned small = longA < longB ? longA : longB;
    if (3 * small < big) return false;
    size = big;
  }
  if (size <= 1 || size > maxSize) return false;
  dot.size = size;
  Region r;
  for (int i = 0; i < 4; ++i) r.corner[i] = Shifted(c[i], shift);
  if (triangle) {
    dot.kind = 2;
    if (!CalcTrianglePoints(r, edge, dot)) return false;
    if (!ColourAt(image, r, dot.center, shift, dot)) return false;
    return CheckTriangleContrast(image, dot, 384, shift);
  }
  dot.kind = 0;
  LineSegment segment;
  bool split = false;
  if (!CalcCenterSegment(r, longA, shortA, longB, shortB, segment, split)) return false;
  dot.center = Centre(segment.start, segment.end);
  if (!ColourAt(image, r, dot.center, shift, dot)) return false;
  if (size >= 4 && split && TryDotSeparate(image, segment, 384, shift, dot)) dot.kind = 1;
  return true;
}

bool CalcDotSubroutine::CalcTrianglePoints(const Region& r, unsigned e, Dot& dot) {
  const Point* c = r.corner;
  const Point c1 = Centre(c[e & 3], c[(e + 1) & 3]);
  const Point c2 = Centre(c[(e + 2) & 3], c[(e + 3) & 3]);
  Geometry::CalcDividingPoint(3, c1, 1, c2, dot.center);
  Vector h{(c[(e + 3) & 3].x - c[e & 3].x) / 2, (c[(e + 3) & 3].y - c[e & 3].y) / 2};
  if (h.x == 0 && h.y == 0) return false;
  dot.second = Point{dot.center.x + h.x, dot.center.y + h.y};
  h = Vector{(c[(e + 2) & 3].x - c[(e + 1) & 3].x) / 2, (c[(e + 2) & 3].y - c[(e + 1) & 3].y) / 2};
  if (h.x == 0 && h.y == 0) return false;
  dot.third = Point{dot.center.x + h.x, dot.center.y + h.y};
  return true;
}

bool CalcDotSubroutine::CalcCenterSegment(const Region& r, unsigned la, unsigned sa, unsigned lb, unsigned sb,
                                          LineSegment& segment, bool& split) {
  const Point* c = r.corner;
  if (2 * la < 3 * sa && 2 * lb < 3 * sb) {
    if (3 * la < 2 * lb) {
      segment = LineSegment{Centre(c[0], c[1]), Centre(c[2], c[3])};
      split = true;
      return true;
    }
    if (3 * lb < 2 * la) {
      segment = LineSegment{Centre(c[0], c[3]), Centre(c[1], c[2])};
      split = true;
      return true;
    }
  }
  const unsigned e = static_cast<unsigned>(Geometry::CalcEuclideanDistance(c[0], c[2]));
  const unsigned f = static_cast<unsigned>(Geometry::CalcEuclideanDistance(c[1], c[3]));
  if (f < e) {
    if (3 * f < e) return false;
    segment = LineSegment{c[0], c[2]};
    split = 3 * f < 2 * e;
    return true;
  }
  if (3 * e < f) return false;
  segment = LineSegment{c[1], c[3]};
  split = 3 * e < 2 * f;
  return true;
}

bool CalcDotSubroutine::CalcDotIsBlack(const GrayImage& image, const Region& r, unsigned short lum,
                                       unsigned threshold, unsigned shift, bool& isBlack) {
  const Rectangle inner{static_cast<std::int32_t>(1u << shift), static_cast<std::int32_t>(1u << shift),
                        static_cast<std::int32_t>((image.width - 2) << shift),
                        static_cast<std::int32_t>((image.height - 2) << shift)};
  if (!Geometry::IsIncluding(inner, r)) return false;
  unsigned sum = 0;
  for (const Point& p : r.corner) sum += LapLuminance(image, p, shift);
  if (4u * lum + threshold < sum) {
    isBlack = true;
    return true;
  }
  if (sum + threshold < 4u * lum) {
    isBlack = false;
    return true;
  }
  return false;
}

bool CalcDotSubroutine::CheckTriangleContrast(const GrayImage& image, const Dot& dot, unsigned threshold,
                                              unsigned shift) {
  const unsigned a = LapLuminance(image, dot.second, shift) + LapLuminance(image, dot.third, shift);
  const unsigned m = LapLuminance(image, Centre(dot.second, dot.third), shift);
  return dot.isBlack ? 2 * m >= a + threshold : a >= 2 * m + threshold;
}

bool CalcDotSubroutine::TryDotSeparate(const GrayImage& image, const LineSegment& segment, unsigned threshold,
                                       unsigned shift, Dot& dot) {
  const Vector h{(dot.center.x - segment.start.x) / 2, (dot.center.y - segment.start.y) / 2};
  if (h.x == 0 && h.y == 0) return false;
  const Point bases[2] = {segment.start, dot.center};
  const Point fars[2] = {segment.start, segment.end};
  for (int k = 0; k < 2; ++k) {
    const Point p{bases[k].x + h.x, bases[k].y + h.y};
    const Region q{{{p.x - h.y, p.y + h.x}, dot.center, {p.x + h.y, p.y - h.x}, fars[k]}};
    bool colour = false;
    if (!CalcDotIsBlack(image, q, static_cast<unsigned short>(LapLuminance(image, p, shift)), threshold, shift,
                        colour) ||
        colour != dot.isBlack) {
      return false;
    }
    (k == 0 ? dot.second : dot.third) = p;
  }
  return true;
}

}  // namespace DEC2DZarn
