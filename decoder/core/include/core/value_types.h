// Plain value types every decoder exchanges: images, points, lines, quadrilaterals, rectangles and
// pixel pointers. All are aggregates copied by value; none owns storage.
#pragma once

#include <cstdint>

namespace DEC2DZarn {

class Simulator;  // debug observer of a decode call; always null in this system

// View of one grey image; pixel (x, y) is pixels[x + y * stride].
struct GrayImage {
  unsigned width;
  unsigned height;
  unsigned stride;  // in samples, not bytes
  std::uint16_t* pixels;
  Simulator* simulator;

  std::uint16_t* At(int x, int y) const {
    return pixels + (static_cast<std::int32_t>(x) + static_cast<std::int32_t>(y) * static_cast<std::int32_t>(stride));
  }
  // Coordinates of a pixel pointer, by unsigned division as the walks expect.
  void ToCoordinates(const std::uint16_t* p, int& x, int& y) const {
    const unsigned offset = static_cast<unsigned>(p - pixels);
    x = static_cast<int>(offset % stride);
    y = static_cast<int>(offset / stride);
  }
};

struct Point {
  std::int32_t x;
  std::int32_t y;
};

struct Vector {
  std::int32_t x;
  std::int32_t y;
};

inline bool operator==(const Point& p, const Point& q) { return p.x == q.x && p.y == q.y; }
inline bool operator!=(const Point& p, const Point& q) { return !(p == q); }
inline bool operator==(const Vector& p, const Vector& q) { return p.x == q.x && p.y == q.y; }

// a*x + b*y + c = 0; positive left of the direction it was built along (y downward).
struct Line {
  std::int32_t a;
  std::int32_t b;
  std::int32_t c;

  void Move(const Vector& v);
  void Return(const Vector& v);
  void MoveTo(const Point& p);
  void Shift(int n);
  bool IsOnLine(const Point& p) const;
  // a*x + b*y + c in 64 bits.
  std::int64_t Value(const Point& p) const {
    return static_cast<std::int64_t>(a) * p.x + static_cast<std::int64_t>(b) * p.y + c;
  }
};

inline bool operator==(const Line& l, const Line& m) { return l.a == m.a && l.b == m.b && l.c == m.c; }

struct LineSegment {
  Point start;
  Point end;

  void CalcLine(Line& line) const;
};

inline bool operator==(const LineSegment& s, const LineSegment& t) { return s.start == t.start && s.end == t.end; }

struct HorizontalLineSegment {
  Point start;
  std::int32_t endX;
};

struct VerticalLineSegment {
  Point start;
  std::int32_t endY;
};

// Corners clockwise on the image: 0 top left, 1 top right, 2 bottom right, 3 bottom left.
struct Region {
  Point corner[4];
};

inline bool operator==(const Region& r, const Region& s) {
  for (int i = 0; i < 4; ++i) {
    if (r.corner[i] != s.corner[i]) return false;
  }
  return true;
}

// Every border is inclusive.
struct Rectangle {
  std::int32_t left;
  std::int32_t top;
  std::int32_t right;
  std::int32_t bottom;
};

inline bool operator==(const Rectangle& r, const Rectangle& s) {
  return r.left == s.left && r.top == s.top && r.right == s.right && r.bottom == s.bottom;
}

// The four edges of a rectangle, clockwise from the top.
struct RectangleBorder {
  HorizontalLineSegment top;     // (left, top) to x = right
  VerticalLineSegment right;     // (right, top) to y = bottom
  HorizontalLineSegment bottom;  // (right, bottom) to x = left
  VerticalLineSegment left;      // (left, bottom) to y = top

  static RectangleBorder FromRectangle(const Rectangle& r) {
    return RectangleBorder{{{r.left, r.top}, r.right},
                           {{r.right, r.top}, r.bottom},
                           {{r.right, r.bottom}, r.left},
                           {{r.left, r.bottom}, r.top}};
  }
  // The image inset by a margin on every side.
  static RectangleBorder FromImage(const GrayImage& image, int margin) {
    return FromRectangle(Rectangle{margin, margin, static_cast<int>(image.width) - margin - 1,
                                   static_cast<int>(image.height) - margin - 1});
  }
  Rectangle ToRectangle() const { return Rectangle{bottom.endX, left.endY, top.endX, right.endY}; }
};

// Edge i runs from corner i to corner (i + 1) mod 4.
struct RegionBorder {
  LineSegment edge[4];

  static RegionBorder FromRegion(const Region& r) {
    RegionBorder b;
    for (int i = 0; i < 4; ++i) b.edge[i] = LineSegment{r.corner[i], r.corner[(i + 1) & 3]};
    return b;
  }
};

struct PtrVector {
  std::int32_t offset;  // dx + dy * stride samples
};

// A pixel position inside one GrayImage.
struct PtrPoint {
  std::uint16_t* pixel;

  void Move(const PtrVector& v) { pixel += v.offset; }
  // (c + min of c and its four neighbours) / 2.
  unsigned GetBlackBoldLuminance(const GrayImage& image) const {
    const std::int32_t s = static_cast<std::int32_t>(image.stride);
    const unsigned c = pixel[0];
    const unsigned m = Min(Min(c, Min(pixel[1], pixel[-1])), Min(pixel[s], pixel[-s]));
    return (c + m) >> 1;
  }
  // Mean of the four samples at distance d when c is a strict extreme among them, else c.
  // Inline and without branches: the threshold windows call it for every sample point.
  unsigned GetNoiseReductionLuminance(const GrayImage& image, unsigned d) const {
    const std::int32_t s = static_cast<std::int32_t>(image.stride) * static_cast<std::int32_t>(d);
    const std::int32_t k = static_cast<std::int32_t>(d);
    const unsigned c = pixel[0];
    const unsigned a = pixel[-s], b = pixel[-k], e = pixel[k], f = pixel[s];
    const unsigned low = Min(Min(a, b), Min(e, f));
    const unsigned high = Max(Max(a, b), Max(e, f));
    // A select by mask: on speckled images a branch here is taken at random.
    const unsigned extreme = 0u - static_cast<unsigned>((c < low) | (c > high));
    return (((a + b + e + f) >> 2) & extreme) | (c & ~extreme);
  }

 private:
  static unsigned Min(unsigned a, unsigned b) { return b < a ? b : a; }
  static unsigned Max(unsigned a, unsigned b) { return b > a ? b : a; }
};

// First and last pixel of the top row and last pixel of the bottom row.
struct PtrRectangle {
  std::uint16_t* topLeft;
  std::uint16_t* topRight;
  std::uint16_t* bottomRight;

  // Visits each row from its left to its right pointer, moving both down one row, until the
  // right pointer has passed bottomRight.
  template <typename Visit>
  void Walk(unsigned stride, Visit&& visit) const {
    for (std::uint16_t *left = topLeft, *right = topRight; right <= bottomRight; left += stride, right += stride) {
      for (std::uint16_t* p = left; p <= right; ++p) visit(p);
    }
  }
};

// An orientation with 2^Bits steps per half turn (Direction<4> has 16), read modulo 2^Bits.
template <unsigned Bits>
struct Direction {
  int value;
  static constexpr int kSteps = 1 << Bits;
  int Reduced() const { return value & (kSteps - 1); }
};

}  // namespace DEC2DZarn
