/*
 * Locates the five character blocks of a text line above a symbol and paints around them, so that
 * the gaps between characters, the hyphens and the symbol's upper half under the blocks become
 * background. Start checks the symbol's shape, has CalcBlockPointArray place six block limits,
 * then paints block by block from the left. The four inner limits are hyphens refined by
 * CalcHyphenCenterPoint. All six are found before the first pixel changes, because the search
 * reads the image being painted.
 */
#include "core/product_key_paint.h"

#include "core/geometry.h"

namespace DEC2DZarn {

namespace {

Point Plus(const Point& p, const Vector& v) { return Point{p.x + v.x, p.y + v.y}; }

// Each weight belongs to the point after it, and a negative one extrapolates: 2 and -1 give 2p -
// q.
Point Divide(int a, const Point& p, int b, const Point& q) {
  Point r;
  Geometry::CalcDividingPoint(a, p, b, q, r);
  return r;
}

// The sample at a whole pixel; points off the image read the nearest border pixel.
int Lum(const GrayImage& image, Point p) {
  const int w = static_cast<int>(image.width) - 1;
  const int h = static_cast<int>(image.height) - 1;
  p.x = p.x < 0 ? 0 : (p.x > w ? w : p.x);
  p.y = p.y < 0 ? 0 : (p.y > h ? h : p.y);
  return *image.At(p.x, p.y);
}

// How much darker p is than the points a quarter symbol height below and above it.
int Contrast(const GrayImage& image, const Point& p, const Array<Vector, 2>& across) {
  return Lum(image, Plus(p, across[0])) + Lum(image, Plus(p, across[1])) - 2 * Lum(image, p);
}

}  // namespace

// Bounds are inclusive and clipped, so a rectangle wholly outside the image leaves an empty loop.
// With capOnly just the samples above value are lowered, which keeps darker strokes.
void PaintForProductKeySubroutine::PaintRectangle(const Rectangle& r, unsigned value, bool capOnly,
                                                  GrayImage& image) const {
  const int left = r.left < 0 ? 0 : r.left;
  const int top = r.top < 0 ? 0 : r.top;
  const int right = r.right >= static_cast<int>(image.width) ? static_cast<int>(image.width) - 1 : r.right;
  const int bottom = r.bottom >= static_cast<int>(image.height) ? static_cast<int>(image.height) - 1 : r.bottom;
  for (int y = top; y <= bottom; ++y) {
    std::uint16_t* row = image.At(0, y);
    for (int x = left; x <= right; ++x) {
      if (!capOnly || row[x] > value) row[x] = static_cast<std::uint16_t>(value);
    }
  }
}

// Refines start in three passes: the best contrast within half a character along the text, then
// the darkest sample above or below, then the midpoint of the dash's extent.
void PaintForProductKeySubroutine::CalcHyphenCenterPoint(const GrayImage& image, const Point& start,
                                                         const Array<Vector, 2>& across, const Array<Vector, 2>& along,
                                                         int acrossStep, int alongStep, Point& centre) const {
  centre = start;
  int best = Contrast(image, start, across);
  for (unsigned d = 0; d < 2; ++d) {
    for (int k = 1; k <= 3; ++k) {
      const Point p{start.x + k * along[d].x, start.y + k * along[d].y};
      const int c = Contrast(image, p, across);
      if (c > best) {
        best = c;
        centre = p;
      }
    }
  }
  // Settle on the darkest row of the dash.
  const Point c0 = centre;
  int t = Lum(image, centre);
  for (int k = 1; k <= 3; ++k) {
    const Point candidates[2] = {Point{c0.x, c0.y - k * acrossStep}, Point{c0.x, c0.y + k * acrossStep}};
    for (const Point& p : candidates) {
      const int l = Lum(image, p);
      if (l < t) {
        centre = p;
        t = l;
      }
    }
  }
  int floor = Contrast(image, centre, across);
  // An eighth of the centre's contrast, but at least 64: 800 gives 100, and 300 gives 64 instead
  // of 37.
  floor = floor < 512 ? 64 : floor >> 3;
  // Follow the dash to both ends while it stays dark enough.
  Point ends[2];
  for (int side = 0; side < 2; ++side) {
    const int step = side == 0 ? alongStep : -alongStep;
    ends[side] = centre;
    for (int k = 1; k <= 7; ++k) {
      const Point p{centre.x + k * step, centre.y};
      if (Contrast(image, p, across) < floor) break;
      ends[side] = p;
    }
  }
  Geometry::CalcCenterPoint(ends[0], ends[1], centre);
}

bool PaintForProductKeySubroutine::CalcBlockPointArray(const GrayImage& image, const Region& region,
                                                       Array<Point, 6>& points) const {
  const Point* p = region.corner;
  Point c0, c1;
  Geometry::CalcCenterPoint(p[0], p[1], c0);
  Geometry::CalcCenterPoint(p[2], p[3], c1);
  const Vector v{c1.x - c0.x, c1.y - c0.y};
  Array<Vector, 2> across;
  across[0] = Vector{v.x / 4, v.y / 4};
  across[1] = Vector{-(v.x / 4), -(v.y / 4)};
  const int acrossStep = (v.y >> 4) > 1 ? v.y >> 4 : 1;
  // The text line runs 7/12 of the symbol height above its top edge.
  const Point p0 = Divide(-7, p[3], 19, p[0]);
  const Point p1 = Divide(-7, p[2], 19, p[1]);
  // One sixth of a character pitch for 29 characters.
  const Vector w{(p1.x - p0.x) / 174, (p1.y - p0.y) / 174};
  Array<Vector, 2> along;
  along[0] = w;
  along[1] = Vector{-w.x, -w.y};
  const int alongStep = (w.x >> 1) > 1 ? w.x >> 1 : 1;
  // Hyphen centres in half characters out of 58: five characters take 10 halves, the hyphen's
  // middle is at 11, and each further block adds 12.
  static constexpr int kHyphen[4] = {11, 23, 35, 47};
  for (unsigned i = 0; i < 4; ++i) {
    const Point start = Divide(58 - kHyphen[i], p0, kHyphen[i], p1);
    CalcHyphenCenterPoint(image, start, across, along, acrossStep, alongStep, points[i + 1]);
  }
  // The outer limits lie one block pitch beyond the end hyphens: hyphens at x 130 and 250 put this
  // one at 10.
  points[0] = Divide(2, points[1], -1, points[2]);
  if (points[0].x < 2) return false;
  points[5] = Divide(2, points[4], -1, points[3]);
  return static_cast<unsigned>(points[5].x) <= image.width - 2;
}

bool PaintForProductKeySubroutine::Start(const Region& symbolRegion, GrayImage& image, Rectangle& painted) const {
  const Point* p = symbolRegion.corner;
  if (p[3].y < p[0].y || p[2].y < p[1].y || p[1].x < p[0].x || p[2].x < p[3].x) return false;
  const int top = (p[0].y + p[1].y + 1) >> 1;
  const int bottom = (p[3].y + p[2].y + 1) >> 1;
  const int middle = (top + bottom + 1) >> 1;
  // Four times the text's top row, 5/4 of the symbol height above top, plus 2 for rounding: top
  // 200 and bottom 280 give 402, hence row 100.
  const int textTopSum = 9 * top - 5 * bottom + 2;
  const int textTop = textTopSum >> 2;
  if (textTopSum < 8 || textTop >= top) return false;
  Array<Point, 6> points;
  if (!CalcBlockPointArray(image, symbolRegion, points)) return false;
  painted.top = textTop;
  painted.bottom = top;
  if (static_cast<unsigned>(middle) > image.height - 2) return false;
  Line edge;
  Geometry::CalcLine(p[0], p[1], edge);
  // Picks the side of the block where the symbol's upper edge lies lower in the image, so the text
  // strip reaches that edge across the whole block.
  const bool useLeft = p[1].y < p[0].y;

  // Limits are 12 half characters apart, so a and b lie half a character inside, in the gaps
  // beside the characters; their mean serves as the block's background.
  Point a = Divide(11, points[0], 1, points[1]);
  Point b = Divide(1, points[0], 11, points[1]);
  unsigned t = static_cast<std::uint16_t>((Lum(image, a) + Lum(image, b) + 1) >> 1);
  int e = top;
  for (unsigned k = 1; k <= 5; ++k) {
    if (edge.b != 0) {
      const std::int64_t x = useLeft ? a.x : b.x;
      e = static_cast<int>(-(static_cast<std::int64_t>(edge.a) * x + edge.c + edge.b / 2) / edge.b);
    }
    if (textTop >= e) return false;
    // Thin background lines between the block's five characters.
    for (int n = 9; n >= 3; n -= 2) {
      // n of 9, 7, 5 and 3 gives 3, 5, 7 and 9 twelfths of the way, the borders between
      // characters.
      const Point q = Divide(n, points[k - 1], 12 - n, points[k]);
      PaintRectangle(Rectangle{q.x, textTop, q.x, e}, t, false, image);
    }
    // Erase the upper half of the symbol under the block, cap the block's bright samples.
    PaintRectangle(Rectangle{points[k - 1].x, e, points[k].x, middle}, t, false, image);
    PaintRectangle(Rectangle{a.x, textTop, b.x, e}, t, true, image);
    if (k == 5) break;
    const Point nextA = Divide(11, points[k], 1, points[k + 1]);
    const Point nextB = Divide(1, points[k], 11, points[k + 1]);
    // The rectangle painted next includes column nextA.x, so nextA has to be sampled before it.
    const unsigned nextT = static_cast<std::uint16_t>((Lum(image, nextA) + Lum(image, nextB) + 1) >> 1);
    // Background over the hyphen between the blocks.
    PaintRectangle(Rectangle{b.x, textTop, nextA.x, e}, (t + nextT + 1) >> 1, false, image);
    a = nextA;
    b = nextB;
    t = nextT;
  }
  // The reported width is the middle block's alone, between the second and third hyphens.
  painted.left = points[2].x;
  painted.right = points[3].x;
  return true;
}

}  // namespace DEC2DZarn
