/*
 * Prepares segments for walking an image by pointer, maps between points and a coordinate along
 * the line, samples filtered brightness at fractional positions, and averages scan lines. The line
 * coordinate ties the first two together: it is 0 at a segment's start and the squared length at
 * its end, and the step advances are measured in it. Scan lines are summed position by position
 * into one stack, which Divide then turns into means. SampleMovedLine and AddMovedLine reuse a
 * line already walked, reading it at another place through stored pixel offsets.
 */
#include "core/pixel_walk.h"

#include "core/geometry.h"

namespace DEC2DZarn {

namespace {

// Absolute extents, signed steps in buffer elements (sy is a whole row, so steps can be added to a
// pixel pointer), and the squared length.
struct Steps {
  std::int32_t ax, ay, sx, sy, q;
};

Steps Prepare(PtrLineSegment& w, const GrayImage& image, const LineSegment& s) {
  const Vector v{s.end.x - s.start.x, s.end.y - s.start.y};
  Steps k;
  k.ax = v.x < 0 ? -v.x : v.x;
  k.ay = v.y < 0 ? -v.y : v.y;
  k.sx = v.x > 0 ? 1 : -1;
  k.sy = v.y > 0 ? static_cast<std::int32_t>(image.stride) : -static_cast<std::int32_t>(image.stride);
  // Set doubles this for axis-parallel and exactly diagonal lines, so twice the squared length
  // must fit in a signed 32-bit integer.
  k.q = k.ax * k.ax + k.ay * k.ay;
  w.pixel = image.At(s.start.x, s.start.y);
  w.vector = v;
  w.squaredLength = k.q;
  // A zero-length segment keeps this state: steps that do not move, with an advance and an
  // interval of 1 rather than 0.
  w.mainStep = w.sideStep = 0;
  w.mainAdvance = 1;
  w.sideAdvance = 0;
  w.sideInterval = 1;
  return k;
}

// Straight main steps along one axis with corrections along the other; a zero side extent never
// corrects (twice the squared length).
void Straight(PtrLineSegment& w, const Steps& k, bool alongX) {
  const std::int32_t main = alongX ? k.ax : k.ay, side = alongX ? k.ay : k.ax;
  w.mainStep = alongX ? k.sx : k.sy;
  w.sideStep = alongX ? k.sy : k.sx;
  // A step along an axis advances the coordinate by the extent on that axis. For a vector of (10,
  // 3) the squared length is 109, the main advance 10 and the side advance 3: ten main and three
  // side steps give 100 + 9 = 109. The interval 109 / 3 = 36 spreads the three corrections evenly
  // over the line.
  w.mainAdvance = main;
  w.sideAdvance = side;
  w.sideInterval = side == 0 ? 2 * k.q : k.q / side;
}

// Chebyshev length, the larger of the two absolute extents.
std::int32_t Cheb(std::int64_t dx, std::int64_t dy) {
  dx = dx < 0 ? -dx : dx;
  dy = dy < 0 ? -dy : dy;
  return static_cast<std::int32_t>(dx > dy ? dx : dy);
}

// squaredLength * Cheb(start, p) / Cheb(vector), all at n fraction bits.
std::int32_t LineCoord(const Point& start, const Vector& v, std::int32_t squared, unsigned n, const Point& p) {
  const std::int64_t sx = static_cast<std::int64_t>(start.x) * (std::int64_t{1} << n);
  const std::int64_t sy = static_cast<std::int64_t>(start.y) * (std::int64_t{1} << n);
  const std::int64_t vx = static_cast<std::int64_t>(v.x) * (std::int64_t{1} << n);
  const std::int64_t vy = static_cast<std::int64_t>(v.y) * (std::int64_t{1} << n);
  const std::uint32_t length = static_cast<std::uint32_t>(Cheb(vx, vy));
  // A segment without extent has no direction, so every point gets coordinate 0.
  if (length == 0) return 0;
  // p already carries n fraction bits, while start and vector were scaled above. The distance has
  // no sign, so a point behind the start gets a positive coordinate too. With start (0, 0), vector
  // (10, 3) and p (5, 1) the result is 109 * 5 / 10 = 54.
  const std::uint64_t num = static_cast<std::uint64_t>(static_cast<std::uint32_t>(squared)) *
                            static_cast<std::uint32_t>(Cheb(p.x - sx, p.y - sy));
  return static_cast<std::int32_t>(num / length);
}

// The way back from a line coordinate to a point: start plus t / sq of the vector, scaled to n
// fraction bits. A zero vector gives the scaled start whatever t is.
void CoordPoint(const Point& start, const Vector& v, std::int32_t t, unsigned n, Point& p) {
  const std::int64_t sq = static_cast<std::int64_t>(v.x) * v.x + static_cast<std::int64_t>(v.y) * v.y;
  const std::int64_t f = std::int64_t{1} << n;
  if (sq == 0) {
    p = Point{static_cast<std::int32_t>(start.x * f), static_cast<std::int32_t>(start.y * f)};
    return;
  }
  // Scaling by f before dividing keeps the fraction bits, and sq / 2 rounds a positive quotient to
  // the nearest. For vector (10, 3), t = 54 and n = 0, x moves by (540 + 54) / 109 = 5 and y by
  // (162 + 54) / 109 = 1.
  p.x = static_cast<std::int32_t>(start.x * f + (static_cast<std::int64_t>(t) * v.x * f + sq / 2) / sq);
  p.y = static_cast<std::int32_t>(start.y * f + (static_cast<std::int64_t>(t) * v.y * f + sq / 2) / sq);
}

}  // namespace

void PtrLineSegment::Set(const GrayImage& image, const LineSegment& segment) {
  const Steps k = Prepare(*this, image, segment);
  if (k.ax == 0 && k.ay == 0) return;
  if (k.ay < k.ax) {
    // Straight steps need ay corrections and diagonal ones ax - ay, so the slope decides which
    // takes fewer.
    if (2 * k.ay < k.ax) {
      Straight(*this, k, true);
    } else {
      // The main step is diagonal and the side step takes back its y part, hence the negative
      // advance. For (10, 7) the squared length is 149: ten main steps of 17 less three
      // corrections of 7 give 170 - 21 = 149, with an interval of 149 / 3 = 49.
      mainStep = k.sx + k.sy;
      sideStep = -k.sy;
      mainAdvance = k.ax + k.ay;
      sideAdvance = -k.ay;
      sideInterval = k.q / (k.ax - k.ay);
    }
  } else if (2 * k.ax < k.ay) {
    Straight(*this, k, false);
  } else {
    mainStep = k.sx + k.sy;
    sideStep = -k.sx;
    mainAdvance = k.ax + k.ay;
    sideAdvance = -k.ax;
    // An exact diagonal needs no correction; the doubled length lies beyond the line's end and
    // also avoids dividing by zero.
    sideInterval = k.ay == k.ax ? 2 * k.q : k.q / (k.ay - k.ax);
  }
}

void PtrManhattanLineSegment::Set(const GrayImage& image, const LineSegment& segment) {
  const Steps k = Prepare(*this, image, segment);
  if (k.ax == 0 && k.ay == 0) return;
  // Both steps stay on an axis whatever the slope, so no move is diagonal. An exact diagonal takes
  // y as its main axis: (5, 5) has squared length 50, advances of 5 and an interval of 10.
  if (k.ay < k.ax) {
    Straight(*this, k, true);
  } else {
    Straight(*this, k, false);
  }
}

// Worked out from the pixel pointer, so image must be the one the pointer lies in. Moving pixel
// shifts the whole segment, and with it all the coordinate methods below that take an image.
Point PtrLineSegment::Start(const GrayImage& image) const {
  Point p;
  image.ToCoordinates(pixel, p.x, p.y);
  return p;
}

void PtrLineSegment::ToLineSegment(const GrayImage& image, LineSegment& out) const {
  out.start = Start(image);
  out.end = Point{out.start.x + vector.x, out.start.y + vector.y};
}

std::int32_t PtrLineSegment::CalcLineCoord(const GrayImage& image, const Point& p) const {
  return LineCoord(Start(image), vector, squaredLength, 0, p);
}

std::int32_t PtrLineSegment::CalcLineCoord(const GrayImage& image, unsigned n, const Point& p) const {
  return LineCoord(Start(image), vector, squaredLength, n, p);
}

std::int32_t PtrLineSegment::CalcLineCoord(const LineSegment& s, unsigned n, const Point& p, std::int32_t& t) {
  const Vector v{s.end.x - s.start.x, s.end.y - s.start.y};
  t = LineCoord(s.start, v, v.x * v.x + v.y * v.y, n, p);
  return t;
}

void PtrLineSegment::CalcLineCoordPoint(const GrayImage& image, std::int32_t t, Point& p) const {
  CoordPoint(Start(image), vector, t, 0, p);
}

void PtrLineSegment::CalcRealLineCoordPoint(const GrayImage& image, std::int32_t t, unsigned n, Point& p) const {
  CoordPoint(Start(image), vector, t, n, p);
}

void PtrLineSegment::CalcLineCoordPoint(const LineSegment& s, std::int32_t t, Point& p) {
  CoordPoint(s.start, Vector{s.end.x - s.start.x, s.end.y - s.start.y}, t, 0, p);
}

void PtrLineSegment::CalcRealLineCoordPoint(const LineSegment& s, std::int32_t t, unsigned n, Point& p) {
  CoordPoint(s.start, Vector{s.end.x - s.start.x, s.end.y - s.start.y}, t, n, p);
}

namespace {

// Bilinear combination of a per-pixel value over the 2x2 block at p (f fraction bits).
template <typename PixelValue>
unsigned Bilinear(const GrayImage& image, const Point& p, int f, PixelValue value) {
  const int shift = f > 0 ? f : 0;
  const std::int64_t m = (std::int64_t{1} << shift) - 1;
  // Without fraction bits these weights select the top left value alone, and the final shift is by
  // 0.
  std::int64_t wx1 = 0, wy1 = 0, wx0 = 1, wy0 = 1;
  if (f > 0) {
    wx1 = p.x & m;
    wy1 = p.y & m;
    wx0 = m - wx1;
    wy0 = m - wy1;
  }
  const std::int32_t s = static_cast<std::int32_t>(image.stride);
  // All four pixels are evaluated even where their weight is 0, so the block to the right of and
  // below p must be readable, along with whatever neighbours value reads around each of them.
  const std::uint16_t* base = image.At(p.x >> shift, p.y >> shift);
  const std::int64_t s00 = value(base, s), s10 = value(base + 1, s);
  const std::int64_t s01 = value(base + s, s), s11 = value(base + s + 1, s);
  const std::int64_t v = (wx0 * (wy0 * s00 + wy1 * s01) + wx1 * (wy0 * s10 + wy1 * s11)) >> (2 * shift);
  return static_cast<unsigned>(v) & 0xFFFFu;
}

}  // namespace

unsigned GeometryEx::GetLuminanceWide(const GrayImage& image, const Point& p, int f) {
  return Bilinear(image, p, f, [](const std::uint16_t* q, std::int32_t) { return static_cast<std::int64_t>(*q); });
}

unsigned GeometryEx::GetLapLuminanceWide(const GrayImage& image, const Point& p, int f) {
  return Bilinear(image, p, f, [](const std::uint16_t* q, std::int32_t s) {
    // Sharpens by five times the centre less its four neighbours, held to 0..1023. A flat 200
    // stays 1000 - 800 = 200, while a centre of 300 among neighbours of 200 gives 700.
    std::int64_t v = 5 * static_cast<std::int64_t>(q[0]) - (q[-s] + q[s] + q[-1] + q[1]);
    return v < 0 ? 0 : (v > 1023 ? 1023 : v);
  });
}

unsigned GeometryEx::GetGaussianLuminance(const GrayImage& image, const Point& p, int f) {
  return Bilinear(image, p, f, [](const std::uint16_t* q, std::int32_t s) {
    // The 3x3 weights 1 2 1, 2 4 2, 1 2 1 add up to 16, which the shift by 4 divides out.
    const std::int64_t v = q[-s - 1] + 2 * q[-s] + q[-s + 1] + 2 * q[-1] + 4 * q[0] + 2 * q[1] + q[s - 1] +
                           2 * q[s] + q[s + 1];
    return v >> 4;
  });
}

unsigned GeometryEx::GetBlackBoldLuminance(const GrayImage& image, const Point& p, int f) {
  return Bilinear(image, p, f, [&image](const std::uint16_t* q, std::int32_t) {
    // PtrPoint is built from a non-const pointer, hence the cast.
    return static_cast<std::int64_t>(PtrPoint{const_cast<std::uint16_t*>(q)}.GetBlackBoldLuminance(image));
  });
}

void PickLineStackForAverageScan::Add(StackInterface<PickLineElement>& sum, const StackInterface<PickLineElement>& line,
                                      int offset) {
  const int count = static_cast<int>(line.Count());
  if (count == 0) return;
  const int n = static_cast<int>(sum.Count());
  PickLineElement* const s = sum.first;
  const PickLineElement* const l = line.first;
  // In three runs: before the line's first sample (its first serves), along it (no clamp, a loop the
  // compiler widens), past its last (its last serves).
  const int before = offset < 0 ? (-offset < n ? -offset : n) : 0;
  // Index i of the sum takes sample i + offset. With 5 samples, a sum of 6 and offset 2, indices 0
  // to 2 take samples 2 to 4 and indices 3 to 5 repeat sample 4. In 64 bits, a large negative
  // offset cannot overflow the subtraction; an offset past the line makes this negative and leaves
  // only the last run.
  const std::int64_t along = static_cast<std::int64_t>(count) - offset;
  const int inside = along < n ? static_cast<int>(along) : n;
  int i = 0;
  for (; i < before; ++i) s[i].position += l[0].position, s[i].level += l[0].level;
  for (; i < inside; ++i) s[i].position += l[i + offset].position, s[i].level += l[i + offset].level;
  for (; i < n; ++i) s[i].position += l[count - 1].position, s[i].level += l[count - 1].level;
}

// Meant to follow the additions, with n the number of lines in the sum. n must not be 0, and the
// quotients drop their fraction.
void PickLineStackForAverageScan::Divide(StackInterface<PickLineElement>& sum, int n) {
  const unsigned count = sum.Count();
  for (unsigned i = 0; i < count; ++i) {
    sum[i].position /= n;
    sum[i].level /= n;
  }
}

// Keeps the walked positions but reads the levels anew at pixel + offsets[k]. offsets needs an
// entry for each sample used, and each must land inside the image. Samples beyond the capacity of
// out are dropped.
void SampleMovedLine(const StackInterface<PickLineElement>& walked, const std::int32_t* offsets,
                     const std::uint16_t* pixel, StackInterface<PickLineElement>& out) {
  // Counted before out is cleared: out may be walked itself.
  const unsigned count = walked.Count() < out.Capacity() ? walked.Count() : out.Capacity();
  out.Clear();
  const PickLineElement* const w = walked.first;
  PickLineElement* const o = out.first;
  if (o == w) {
    // In place: the positions are there already.
    for (unsigned k = 0; k < count; ++k) o[k].level = static_cast<std::int32_t>(pixel[offsets[k]]);
  } else {
    for (unsigned k = 0; k < count; ++k) o[k] = PickLineElement{w[k].position, static_cast<std::int32_t>(pixel[offsets[k]])};
  }
  // top points at the last element, not past it, so an empty result must stay as Clear left it.
  if (count > 0) out.top = o + (count - 1);
}

// Gives the sums that SampleMovedLine followed by Add would give when nothing is cut by capacity,
// but in one pass and without a stack in between.
void AddMovedLine(StackInterface<PickLineElement>& sum, const StackInterface<PickLineElement>& walked,
                  const std::int32_t* offsets, const std::uint16_t* pixel, int offset) {
  const int count = static_cast<int>(walked.Count());
  if (count == 0) return;
  const int n = static_cast<int>(sum.Count());
  PickLineElement* const s = sum.first;
  const PickLineElement* const l = walked.first;
  // Add's three runs: before the line's first sample, along it, past its last.
  const int before = offset < 0 ? (-offset < n ? -offset : n) : 0;
  const std::int64_t along = static_cast<std::int64_t>(count) - offset;
  const int inside = along < n ? static_cast<int>(along) : n;
  // Read once here because the outer runs repeat them; both end offsets must therefore be readable
  // even if neither run is taken.
  const std::int32_t firstLevel = pixel[offsets[0]], lastLevel = pixel[offsets[count - 1]];
  int i = 0;
  for (; i < before; ++i) s[i].position += l[0].position, s[i].level += firstLevel;
  for (; i < inside; ++i) s[i].position += l[i + offset].position, s[i].level += pixel[offsets[i + offset]];
  for (; i < n; ++i) s[i].position += l[count - 1].position, s[i].level += lastLevel;
}

}  // namespace DEC2DZarn
