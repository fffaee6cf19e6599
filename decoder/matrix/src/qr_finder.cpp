/*
 * Locates QR finder patterns in a gray image and arranges up to three of them into candidate
 * symbol layouts. A scan line is cut into dark and light runs, five runs of suitable proportions
 * make a crossing, and further crossings and rays turn it into a measured square. From a first
 * square the search moves outward for the others, and a separate step then assigns corner roles.
 * Scan segments are in whole pixels, while measured points are in 1/256 pixel. The sample, run and
 * edge buffers are scratch space that const methods overwrite, so a crossing must be copied out
 * before the next scan.
 */
#include "matrix/qr_finder.h"

#include <cstdlib>
#include <initializer_list>

#include "core/geometry.h"
#include "core/pixel_walk.h"
#include "qr_sampling.h"

namespace DEC2DZarn {

namespace {

// cos and sin of k * 2 pi / 64, times 4096.
const std::int16_t kCos[64] = {4096,  4076,  4017,  3920,  3784,  3612,  3406,  3166,  2896,  2598,  2276,  1931,  1567,
                               1189,  799,   401,   0,     -401,  -799,  -1189, -1567, -1931, -2276, -2598, -2896, -3166,
                               -3406, -3612, -3784, -3920, -4017, -4076, -4096, -4076, -4017, -3920, -3784, -3612, -3406,
                               -3166, -2896, -2598, -2276, -1931, -1567, -1189, -799,  -401,  0,     401,   799,   1189,
                               1567,  1931,  2276,  2598,  2896,  3166,  3406,  3612,  3784,  3920,  4017,  4076};

// The mask wraps the angle, so negative steps and multiples such as 4 * k need no reduction by the
// caller.
int Cos(int k) { return kCos[k & 63]; }
// A sine is the cosine a quarter turn (16 steps) earlier, and adding 48 is the same as subtracting
// 16 modulo 64: Sin(16) reads entry 0, which is 4096.
int Sin(int k) { return kCos[(k + 48) & 63]; }

unsigned Luminance(const GrayImage& image, const Point& p) { return QRLuminance(image, p); }

// The point is in 1/256 pixel but the border is in whole pixels. With width 100 and border 2, x
// may run from 512 to 97 * 256 = 24832, both ends included.
bool Inside(const GrayImage& image, const Point& p, int border) {
  return p.x >= border * 256 && p.y >= border * 256 && p.x <= (static_cast<std::int32_t>(image.width) - 1 - border) * 256 &&
         p.y <= (static_cast<std::int32_t>(image.height) - 1 - border) * 256;
}

// Liang-Barsky clipping of a pixel segment to the image.
bool Clip(const GrayImage& image, LineSegment& s) {
  const std::int64_t x0 = s.start.x, y0 = s.start.y, dx = s.end.x - s.start.x, dy = s.end.y - s.start.y;
  // The parameters stay exact fractions, compared by cross-multiplication, so no rounding happens
  // before the final division. For width 100 and x from -50 to 150, t0 becomes 50/200 and t1
  // 149/200, which gives x = 0 and x = 99.
  std::int64_t tNum0 = 0, tNum1 = 1, tDen0 = 1, tDen1 = 1;  // t0 = tNum0 / tDen0, t1 = tNum1 / tDen1
  const std::int64_t p[4] = {-dx, dx, -dy, dy};
  const std::int64_t q[4] = {x0, static_cast<std::int64_t>(image.width) - 1 - x0, y0,
                             static_cast<std::int64_t>(image.height) - 1 - y0};
  for (int i = 0; i < 4; ++i) {
    // The segment runs parallel to this border, so it never crosses it: it is either wholly
    // outside or not limited here.
    if (p[i] == 0) {
      if (q[i] < 0) return false;
      continue;
    }
    std::int64_t num = q[i], den = p[i];
    // Denominators must be positive, or the cross-multiplied comparisons below would flip their
    // sense.
    if (den < 0) {
      num = -num;
      den = -den;
    }
    // A negative p means the segment enters through this border and can only raise t0; a positive
    // one means it leaves and can only lower t1.
    if (p[i] < 0) {
      if (num * tDen0 > tNum0 * den) {
        tNum0 = num;
        tDen0 = den;
      }
    } else if (num * tDen1 < tNum1 * den) {
      tNum1 = num;
      tDen1 = den;
    }
  }
  // Entering after leaving means nothing lies inside. The segment is still untouched at this
  // point, so a failed clip leaves it as it was.
  if (tNum0 * tDen1 > tNum1 * tDen0) return false;
  s.start = Point{static_cast<std::int32_t>(x0 + dx * tNum0 / tDen0), static_cast<std::int32_t>(y0 + dy * tNum0 / tDen0)};
  s.end = Point{static_cast<std::int32_t>(x0 + dx * tNum1 / tDen1), static_cast<std::int32_t>(y0 + dy * tNum1 / tDen1)};
  return true;
}

// The products are widened to 64 bits, because two differences in 1/256 pixel can exceed 32 bits
// when multiplied.
std::int64_t Dot(const Vector& a, const Vector& b) {
  return static_cast<std::int64_t>(a.x) * b.x + static_cast<std::int64_t>(a.y) * b.y;
}
// With y growing downward, a positive result means b is turned clockwise from a as seen in the
// image.
std::int64_t Cross(const Vector& a, const Vector& b) {
  return static_cast<std::int64_t>(a.x) * b.y - static_cast<std::int64_t>(a.y) * b.x;
}
Vector Sub(const Point& p, const Point& q) { return Vector{p.x - q.x, p.y - q.y}; }

}  // namespace

// Old corner k becomes corner 0. Corners and side midpoints shift together, so midpoint i stays on
// the side from corner i to corner i + 1. Both are copied first because the loop overwrites
// entries it has yet to read; the mask lets k be negative.
void QRFinderRegion::Rotate(int k) {
  k &= 3;
  const Region r = region;
  Point m[4];
  for (int i = 0; i < 4; ++i) m[i] = sideMidpoint[i];
  for (int i = 0; i < 4; ++i) {
    region.corner[i] = r.corner[(i + k) & 3];
    sideMidpoint[i] = m[(i + k) & 3];
  }
}

// Renumbers the corners so that the side from 0 to 1 runs most nearly along v. It looks for the
// side with the largest cross product, the one a quarter turn clockwise from v, and makes it the
// side from 1 to 2. With v pointing right, corner 0 ends up top left.
void QRFinderRegion::NormalizeAngle(const Vector& v) {
  std::int64_t best = 0;
  int k = 0;
  for (int i = 0; i < 4; ++i) {
    const Vector e = Sub(region.corner[(i + 2) & 3], region.corner[(i + 1) & 3]);
    const std::int64_t c = Cross(v, e);
    if (i == 0 || c > best) {
      best = c;
      k = i;
    }
  }
  Rotate(k);
}

// Maps module coordinates, in 1/256 module, to the image. The origin is corner 0 and the corners
// are six modules apart, so (6, 6) gives corner 2. Opposite sides are added to average out slight
// skew, hence the divisor 12: two sides times six modules. Values outside 0 to 6 extrapolate
// beyond the finder.
Point QRFinderRegion::ModulePoint256(int a256, int b256) const {
  const Point* c = region.corner;
  const std::int64_t ux = (c[1].x - c[0].x) + (c[2].x - c[3].x), uy = (c[1].y - c[0].y) + (c[2].y - c[3].y);
  const std::int64_t vx = (c[3].x - c[0].x) + (c[2].x - c[1].x), vy = (c[3].y - c[0].y) + (c[2].y - c[1].y);
  const std::int64_t d = 12 * 256;
  return Point{static_cast<std::int32_t>(c[0].x + (ux * a256 + vx * b256) / d),
               static_cast<std::int32_t>(c[0].y + (uy * a256 + vy * b256) / d)};
}

Point QRFinderRegion::ModulePoint(int a, int b) const { return ModulePoint256(a * 256, b * 256); }

// Mean module width in 1/256 pixel: the perimeter spans 4 * 6 = 24 modules. Four sides of 1536
// give 6144 / 24 = 256, one pixel per module.
std::int32_t QRFinderRegion::ModulePitch() const {
  std::int64_t sum = 0;
  for (int i = 0; i < 4; ++i) sum += Geometry::CalcEuclideanDistance(region.corner[i], region.corner[(i + 1) & 3]);
  return static_cast<std::int32_t>(sum / 24);
}

// Averages the module width over all finders, in 1/256 pixel. With no finders it returns false and
// leaves size unset.
bool QRFinderRegion::CalcModuleSize(const StackInterface<QRFinderRegion>& finders, unsigned& size) {
  const unsigned n = finders.Count();
  if (n == 0) return false;
  std::int64_t sum = 0;
  for (unsigned f = 0; f < n; ++f) {
    for (int i = 0; i < 4; ++i) {
      sum += Geometry::CalcEuclideanDistance(finders[f].region.corner[i], finders[f].region.corner[(i + 1) & 3]);
    }
  }
  size = static_cast<unsigned>(sum / (6 * 4 * static_cast<std::int64_t>(n)));
  return true;
}

bool QRFinderRegionStack::IsIncluded(const Point& p) const {
  for (unsigned i = 0; i < stack.Count(); ++i) {
    if (Geometry::IsIncluding(stack[i].region, p)) return true;
  }
  return false;
}

// Samples the segment and splits it into alternating runs whose bounds are in 1/256 of a sample
// step, counted from the first sample. The caller turns them into image points with from and step.
// It fails when the clipped segment is too short, when the runs overflow their buffer, or when
// fewer than the five runs of a finder turn up.
bool QRFinderSearcher::Runs(const GrayImage& image, const LineSegment& segment, unsigned& count, Point& from,
                            Point& step) const {
  LineSegment s = segment;
  runCount_ = 0;
  if (image.width < 8 || image.height < 8 || !Clip(image, s)) return false;
  const int dx = s.end.x - s.start.x, dy = s.end.y - s.start.y;
  // One sample per pixel along the longer axis. Segments beyond kMaxSamples are sampled more
  // coarsely instead of being cut off.
  int n = (std::abs(dx) > std::abs(dy) ? std::abs(dx) : std::abs(dy)) + 1;
  if (n < 8) return false;
  if (n > static_cast<int>(kMaxSamples)) n = kMaxSamples;
  // Adding 128 starts at the middle of the pixel. The minimum of 8 samples also keeps the divisor
  // n - 1 in the step from being zero.
  from = Point{s.start.x * 256 + 128, s.start.y * 256 + 128};
  step = Point{dx * 256 / (n - 1), dy * 256 / (n - 1)};
  for (int i = 0; i < n; ++i) {
    const int x = (from.x + step.x * i) >> 8, y = (from.y + step.y * i) >> 8;
    samples_[i] = *image.At(x, y);
  }
  // Local thresholds from the extremes of the neighbouring blocks of 16 samples.
  constexpr int kBlock = 16;
  const int blocks = (n + kBlock - 1) / kBlock;
  std::uint16_t bmin[kMaxSamples / kBlock + 1], bmax[kMaxSamples / kBlock + 1];
  for (int b = 0; b < blocks; ++b) {
    bmin[b] = 1023;
    bmax[b] = 0;
    for (int i = b * kBlock; i < (b + 1) * kBlock && i < n; ++i) {
      if (samples_[i] < bmin[b]) bmin[b] = samples_[i];
      if (samples_[i] > bmax[b]) bmax[b] = samples_[i];
    }
  }
  bool dark = false;
  bool started = false;
  std::int32_t begin = 0;
  std::int64_t sum = 0;
  int members = 0;
  for (int i = 0; i < n; ++i) {
    const int b = i / kBlock;
    int lo = 1023, hi = 0;
    // The threshold window is the sample's own block and its neighbours, up to 48 samples, so it
    // follows uneven lighting along the line.
    for (int k = b - 1; k <= b + 1; ++k) {
      if (k < 0 || k >= blocks) continue;
      if (bmin[k] < lo) lo = bmin[k];
      if (bmax[k] > hi) hi = bmax[k];
    }
    const int v = samples_[i];
    bool now = dark;
    // In a flat window the state is kept, since a threshold there would only turn noise into
    // edges. Flat samples before the first contrast simply join the first run.
    if (hi - lo > 62) {
      // The margin h gives hysteresis. With extremes 200 and 600, t is 400 and h is 50: a dark run
      // ends only above 450 and a light one only below 350.
      const int t = (hi + lo) / 2, h = (hi - lo) / 8;
      if (!started) {
        now = v < t;
      } else if (dark && v > t + h) {
        now = false;
      } else if (!dark && v < t - h) {
        now = true;
      }
      if (now != dark && started) {
        // The edge where the level crosses the threshold between the two samples.
        const int a = samples_[i - 1];
        std::int32_t at = (i - 1) * 256 + 128;
        if (a != v) {
          // Linear interpolation finds the edge: from 300 to 500 with t = 400 gives f = 128, half
          // a step. Because of the hysteresis, the previous sample may already be past t, as with
          // 420 to 460, where f is -128; the clamp then puts the edge on that sample.
          int f = (t - a) * 256 / (v - a);
          f = f < 0 ? 0 : (f > 256 ? 256 : f);
          at = (i - 1) * 256 + f;
        }
        if (runCount_ >= kMaxRuns) return false;
        runs_[runCount_++] = Run{begin, at, dark, static_cast<std::int32_t>(sum / (members > 0 ? members : 1))};
        begin = at;
        sum = 0;
        members = 0;
      }
      started = true;
    }
    dark = now;
    sum += v;
    ++members;
  }
  // The last run has no closing edge, so it ends at the last sample.
  if (started && runCount_ < kMaxRuns) {
    runs_[runCount_++] = Run{begin, (n - 1) * 256, dark, static_cast<std::int32_t>(sum / (members > 0 ? members : 1))};
  }
  count = static_cast<unsigned>(n);
  return runCount_ >= 5;
}

// Checks five runs from index e against 1:1:3:1:1 with wide tolerances for blur and tilt; the
// caller ensures that e + 5 runs exist. For ideal widths 256, 256, 768, 256, 256, s is 1280, so
// the outer runs may be 64 to 512 and the centre 512 to 1024. Colour is not tested, because runs
// alternate and either polarity fits.
bool QRFinderSearcher::IsFinderPattern(unsigned e) const {
  std::int64_t w[5];
  for (int i = 0; i < 5; ++i) w[i] = runs_[e + i].end - runs_[e + i].begin;
  const std::int64_t s = w[0] + w[2] + w[4], wv = w[1] + w[3], o = w[0] + w[1] + w[3] + w[4];
  // Seven modules need at least seven sample steps in total.
  if (s + wv < 7 * 256) return false;
  return s / 20 <= w[0] && w[0] <= s * 4 / 10 && s / 20 <= w[4] && w[4] <= s * 4 / 10 && s * 4 / 10 <= w[2] &&
         w[2] <= s * 8 / 10 && wv / 4 <= w[1] && w[1] <= wv && wv / 4 <= w[3] && w[3] <= wv && o / 4 <= w[0] + w[1] &&
         w[0] + w[1] <= o * 6 / 8 && o / 4 <= w[3] + w[4] && w[3] + w[4] <= o * 6 / 8 &&
         // the centre run stands out from the thin ones
         2 * w[2] >= w[0] + w[1] + w[3] + w[4] - (w[0] + w[4]) / 2;
}

// Returns the first acceptable finder crossing along the segment, with its points in 1/256 pixel.
// A pattern starting with a dark run is a normal finder, one starting with a light run an inverted
// one. With centred set, the pattern must span the middle of the sampled line, which keeps a
// neighbouring pattern from being taken instead.
bool QRFinderSearcher::FindCrossing(const GrayImage& image, const LineSegment& segment, bool darkAllowed,
                                    bool lightAllowed, bool centred, Crossing& crossing) const {
  unsigned n = 0;
  Point from, step;
  if (!Runs(image, segment, n, from, step)) return false;
  const std::int32_t mid = static_cast<std::int32_t>((n - 1) * 128);
  auto at = [&](std::int32_t pos) {
    return Point{from.x + static_cast<std::int32_t>(static_cast<std::int64_t>(step.x) * pos / 256),
                 from.y + static_cast<std::int32_t>(static_cast<std::int64_t>(step.y) * pos / 256)};
  };
  for (unsigned e = 0; e + 5 <= runCount_; ++e) {
    const bool firstLight = !runs_[e].dark;
    if (firstLight ? !lightAllowed : !darkAllowed) continue;
    if (!IsFinderPattern(e)) continue;
    if (centred && !(runs_[e].begin < mid && mid < runs_[e + 4].end)) continue;
    // Takes the brightest dark run and the darkest light run, so the contrast test holds for the
    // weakest pair. Dark levels 100, 140, 110 and light levels 500, 450 give 140 and 450.
    std::int32_t imageDark = 0, imageLight = 1023;
    for (unsigned i = e; i < e + 5; ++i) {
      if (runs_[i].dark) {
        if (runs_[i].level > imageDark) imageDark = runs_[i].level;
      } else if (runs_[i].level < imageLight) {
        imageLight = runs_[i].level;
      }
    }
    if (imageLight - imageDark <= 62) continue;
    crossing.start = at(runs_[e].begin);
    crossing.end = at(runs_[e + 4].end);
    crossing.centre = at((runs_[e + 2].begin + runs_[e + 2].end) / 2);
    // Resuming at the second run lets a later search find a pattern that overlaps this one.
    crossing.resume = at(runs_[e + 1].begin);
    crossing.dark = imageDark;
    crossing.light = imageLight;
    crossing.negative = firstLight;
    return true;
  }
  return false;
}

namespace {

LineSegment PixelSegment(const Point& a, const Point& b) {
  return LineSegment{Point{a.x >> 8, a.y >> 8}, Point{b.x >> 8, b.y >> 8}};
}

}  // namespace

// Confirms a crossing as a real finder and measures its square. All further crossings must have
// the first one's polarity. The region's corners are written before the last checks, so its
// contents count only when the result is true.
bool QRFinderSearcher::Measure(const GrayImage& image, const Crossing& first, QRFinderRegion& region) const {
  const bool neg = first.negative;
  const Vector v = Sub(first.end, first.start);
  const Vector nv{-v.y, v.x};
  // Across the first crossing through its centre, then along it again through the new centre.
  Crossing across, along, diagonal;
  // The line reaches one full crossing length to either side of the centre, about 14 modules in
  // all, so the surroundings of the finder are sampled too.
  const Point m = first.centre;
  if (!FindCrossing(image, PixelSegment(Point{m.x - nv.x, m.y - nv.y}, Point{m.x + nv.x, m.y + nv.y}), !neg, neg, true,
                    across)) {
    return false;
  }
  const Point m2 = across.centre;
  // The crossing across passes through the first one's middle, so its centre already stands for
  // the finder's when blur spoils the window along the second line.
  const bool alongFound = FindCrossing(image, PixelSegment(Point{m2.x - v.x, m2.y - v.y}, Point{m2.x + v.x, m2.y + v.y}),
                                       !neg, neg, true, along);
  // Falling back to the first crossing keeps the level averages below defined.
  if (!alongFound) along = first;
  const Point c = alongFound ? along.centre : m2;
  // A diagonal crossing keeps text and bar patterns from passing as finders.
  const Vector dv{v.x + nv.x, v.y + nv.y};
  if (!FindCrossing(image, PixelSegment(Point{c.x - dv.x, c.y - dv.y}, Point{c.x + dv.x, c.y + dv.y}), !neg, neg, true,
                    diagonal) ||
      Geometry::CalcChebyshevDistance(diagonal.centre, c) * 7 > Geometry::CalcChebyshevDistance(first.start, first.end)) {
    return false;
  }
  const std::int32_t darkLevel = (first.dark + across.dark + along.dark) / 3;
  const std::int32_t lightLevel = (first.light + across.light + along.light) / 3;
  const std::int32_t threshold = (darkLevel + lightLevel) / 2;
  // Rays from the centre to the outer edge of the finder's dark ring.
  const std::int32_t reach = Geometry::CalcEuclideanDistance(first.start, first.end);
  // An outer corner lies 3.5 * 1.414, about 4.95 modules, from the centre. For a straight crossing
  // of seven modules the limit is 6.3, enough to pass the corners without running far into the
  // data.
  const std::int32_t limit = reach * 9 / 10;
  int valid = 0;
  bool ok[kRays];
  for (int k = 0; k < kRays; ++k) {
    ok[k] = false;
    int state = 0;  // centre, inner light ring, outer dark ring, outside
    Point previous = c;
    // Steps of 96 are 3/8 pixel, and taking the midpoint of the last two positions places the edge
    // within about 48 units. A ray that leaves the image or meets no outer edge is left out.
    for (std::int32_t r = 64; r <= limit; r += 96) {
      const Point p{c.x + static_cast<std::int32_t>(static_cast<std::int64_t>(Cos(k)) * r / 4096),
                    c.y + static_cast<std::int32_t>(static_cast<std::int64_t>(Sin(k)) * r / 4096)};
      if (!Inside(image, p, 2)) break;
      const std::int32_t l = static_cast<std::int32_t>(Luminance(image, p));
      const bool isDark = neg ? l > threshold : l < threshold;
      if ((state == 0 || state == 2) && !isDark) {
        ++state;
      } else if (state == 1 && isDark) {
        ++state;
      }
      if (state == 3) {
        Geometry::CalcCenterPoint(previous, p, edge_[k]);
        ok[k] = true;
        ++valid;
        break;
      }
      previous = p;
    }
  }
  if (valid < kRays * 2 / 3) return false;
  // The square's orientation: distances swing with four times the angle, least at the side middles.
  std::int64_t sx = 0, sy = 0;
  for (int k = 0; k < kRays; ++k) {
    if (!ok[k]) continue;
    const std::int64_t r = Geometry::CalcEuclideanDistance(c, edge_[k]);
    // Sums the distances as a fourth harmonic of the angle, so all four sides reinforce one
    // direction. Rays without an edge add nothing.
    sx += r * Cos(4 * k);
    sy += r * Sin(4 * k);
  }
  int phi = 0;
  std::int64_t best = 0;
  for (int j = 0; j < 16; ++j) {
    // The sum points at the corners, and an eighth turn from corner to side middle is half a turn
    // at four times the angle, hence the 32. For an upright square the corners are at k = 8, where
    // Cos(32) is -4096, so j = 0 wins. Sixteen steps cover the quarter turn after which a square
    // repeats.
    const std::int64_t d = (sx * Cos(4 * j + 32) + sy * Sin(4 * j + 32)) / 4096;
    if (j == 0 || d > best) {
      best = d;
      phi = j;
    }
  }
  Line side[4];
  for (int s = 0; s < 4; ++s) {
    Point pts[kRays];
    unsigned np = 0;
    for (int k = 0; k < kRays; ++k) {
      // Distance in ray steps from the middle of side s, folded to 0 to 32: a raw 61 becomes 3.
      // Rays up to 5 steps away are used; the corners are 8 steps away, and rays near them could
      // hit the adjoining side and bend the fitted line.
      int d = (k - (phi + 16 * s)) & 63;
      if (d > 32) d = 64 - d;
      if (ok[k] && d <= 5) pts[np++] = edge_[k];
    }
    // At least four of the eleven possible rays must support each side.
    if (np < 4) return false;
    ArrayIterator<Point> it = ArrayIterator<Point>::Forward(pts, pts + np - 1);
    Geometry::CalcLine(it, side[s], -1);
  }
  for (int k = 0; k < 4; ++k) {
    Point outer;
    // Corner k joins side k - 1 and side k, so side k runs from corner k to corner k + 1, the
    // numbering the other methods rely on.
    if (!Geometry::CalcCrossPoint(side[(k + 3) & 3], side[k], outer)) return false;
    // The outer corner is 3.5 modules from the centre along each axis; six sevenths of that is 3,
    // the middle of the corner module. This is why the stored sides are six modules long, not
    // seven.
    Geometry::CalcDividingPoint(1, c, 6, outer, region.region.corner[k]);
    if (!Inside(image, region.region.corner[k], 1)) return false;
  }
  // A square: opposite sides alike, every side near a seventh of the crossing or more.
  std::int32_t len[4];
  for (int k = 0; k < 4; ++k) len[k] = Geometry::CalcEuclideanDistance(region.region.corner[k], region.region.corner[(k + 1) & 3]);
  for (int k = 0; k < 4; ++k) {
    const std::int32_t next = len[(k + 1) & 3], opposite = len[(k + 2) & 3];
    // Each side must be at least 3 pixels long, adjacent sides may differ by a factor of 1.5, and
    // opposite sides must be at least 3/4 of each other. A side of 900 passes beside one of 1300
    // but not beside 1400, since 2700 < 2800.
    if (len[k] < 3 * 256 || 3 * len[k] < 2 * next || 3 * next < 2 * len[k] || 4 * len[k] < 3 * opposite) return false;
  }
  for (int k = 0; k < 4; ++k) Geometry::CalcCenterPoint(region.region.corner[k], region.region.corner[(k + 1) & 3], region.sideMidpoint[k]);
  region.centre = c;
  region.dark = darkLevel;
  region.light = lightLevel;
  region.measure = lightLevel - darkLevel;
  region.negative = neg;
  return true;
}

// Tries successive crossings along the segment until one survives Measure, giving up after 16. The
// light flag is set only on success.
bool QRFinderSearcher::Start(const GrayImage& image, const LineSegment& segment, bool darkAllowed, bool lightAllowed,
                             QRFinderRegion& region, bool& light) const {
  LineSegment s = segment;
  for (int attempt = 0; attempt < 16; ++attempt) {
    Crossing first;
    if (!FindCrossing(image, s, darkAllowed, lightAllowed, false, first)) return false;
    if (Measure(image, first, region)) {
      light = region.negative;
      return true;
    }
    // Go on behind this crossing.
    const Point next{(first.resume.x >> 8), (first.resume.y >> 8)};
    if (next == s.start) return false;
    const int dx = s.end.x - s.start.x, dy = s.end.y - s.start.y;
    // Progress is measured along the longer axis in the direction of travel. Without a forward
    // step the same crossing would be found again, so the search ends.
    const int moved = std::abs(dx) > std::abs(dy) ? (next.x - s.start.x) * (dx > 0 ? 1 : -1)
                                                  : (next.y - s.start.y) * (dy > 0 ? 1 : -1);
    if (moved <= 0) return false;
    s.start = next;
  }
  return false;
}

// Turns the finder so that corner 2 faces the symbol's data, judged by the brightness changes
// around it. Later searches across sides 1 and 2 depend on this.
void QRFinderSearcher::RotateToBottomRightCornerAngle(const GrayImage& image, QRFinderRegion& f) const {
  std::int32_t lum[13][13];
  for (int j = 0; j < 13; ++j) {
    for (int i = 0; i < 13; ++i) lum[j][i] = static_cast<std::int32_t>(Luminance(image, f.ModulePoint(i - 3, j - 3)));
  }
  std::int64_t score[4] = {0, 0, 0, 0};
  for (int j = 0; j < 12; ++j) {
    for (int i = 0; i < 12; ++i) {
      // The grid spans modules -3 to 9. The cells skipped here cover the finder and one module
      // around it, so only the outer bands count.
      if (i >= 2 && i <= 9 && j >= 2 && j <= 9) continue;
      const std::int32_t a = (std::abs(lum[j][i] - lum[j + 1][i]) + std::abs(lum[j][i] - lum[j][i + 1]) +
                              std::abs(lum[j + 1][i + 1] - lum[j][i + 1]) + std::abs(lum[j + 1][i + 1] - lum[j + 1][i])) /
                             4;
      const bool top = j < 2, bottom = j >= 10, left = i < 2, right = i >= 10;
      // Each score adds the two bands that meet at one corner. Beside a top-left finder the right
      // and bottom bands hold data and the other two are quiet margin, so score 2 wins.
      if (top || left) score[0] += a;
      if (top || right) score[1] += a;
      if (bottom || right) score[2] += a;
      if (bottom || left) score[3] += a;
    }
  }
  int corner = 0;
  for (int k = 1; k < 4; ++k) {
    if (score[k] > score[corner]) corner = k;
  }
  // Each entry is the turn that moves the winning corner to index 2: for corner 1 the turn is 3,
  // and (2 + 3) & 3 = 1.
  static const int kTurn[4] = {2, 3, 0, 1};
  f.Rotate(kTurn[corner]);
}

// Centres are tested both ways, so a repeat is recognised even when the two measured squares
// differ in size.
bool QRFinderSearcher::IsKnown(const StackInterface<QRFinderRegion>& out, const QRFinderRegion& f) const {
  for (unsigned i = 0; i < out.Count(); ++i) {
    if (Geometry::IsIncluding(out[i].region, f.centre) || Geometry::IsIncluding(f.region, out[i].centre)) return true;
  }
  return false;
}

// Looks for another finder beyond the given side, along parallel lines offset by up to seven
// modules, starting from the middle. The offsets allow for a tilted or distorted symbol. It adds
// at most one finder per call.
bool QRFinderSearcher::SearchFrom(const GrayImage& image, const QRFinderRegion& from, int side,
                                  StackInterface<QRFinderRegion>& out) const {
  static const int kSideways[15] = {0, -1, 1, -2, 2, -3, 3, -4, 4, -5, 5, -6, 6, -7, 7};
  const Point front = from.sideMidpoint[side], back = from.sideMidpoint[(side + 2) & 3];
  const Vector u = Sub(front, back);  // six modules across the finder
  const Vector w = Sub(from.region.corner[(side + 1) & 3], from.region.corner[side]);  // six modules along the side
  const std::int32_t pitch = from.ModulePitch();
  for (int g : kSideways) {
    // Starting six modules past the side's midpoint keeps the line clear of the source finder. It
    // runs on for 30 * 6 = 180 modules, and sampling clips it to the image.
    const Point start{front.x + u.x + w.x * g / 6, front.y + u.y + w.y * g / 6};
    const Point end{start.x + u.x * 30, start.y + u.y * 30};
    QRFinderRegion found;
    bool light = false;
    if (!Start(image, PixelSegment(start, end), !from.negative, from.negative, found, light)) continue;
    const std::int32_t p = found.ModulePitch();
    // Finders of one symbol have similar modules, so a pitch below half or above twice the
    // source's is refused, as is a finder already collected.
    if (2 * p < pitch || p > 2 * pitch || IsKnown(out, found)) continue;
    RotateToBottomRightCornerAngle(image, found);
    return out.Push(found);
  }
  return false;
}

// Scans through the middle of the candidate, extended by its own width on both sides, and collects
// up to three finders. The candidate is in whole pixels, the results in 1/256 pixel. One finder is
// enough for success.
bool QRFinderSearcher::Start(const GrayImage& image, const Region& candidate, bool darkAllowed, bool lightAllowed,
                             StackInterface<QRFinderRegion>& out, bool& light) const {
  out.Clear();
  Point p, q;
  Geometry::CalcCenterPoint(candidate.corner[0], candidate.corner[3], p);
  Geometry::CalcCenterPoint(candidate.corner[1], candidate.corner[2], q);
  const Vector v = Sub(q, p);
  QRFinderRegion first;
  if (!Start(image, LineSegment{Point{p.x - v.x, p.y - v.y}, Point{q.x + v.x, q.y + v.y}}, darkAllowed, lightAllowed,
             first, light)) {
    return false;
  }
  RotateToBottomRightCornerAngle(image, first);
  out.Push(first);
  // The other finders lie across the sides facing the symbol, of the first finder or of the second.
  for (unsigned i = 0; i < out.Count() && out.Count() < 3; ++i) {
    const QRFinderRegion from = out[i];
    for (int side : {1, 2}) {
      if (out.Count() >= 3) break;
      SearchFrom(image, from, side, out);
    }
  }
  return true;
}

// Builds layouts from one, two or three finders; beyond three, the rest are ignored. The role
// pointers refer to the group's own finder array, so groups are filled in place in their slot, and
// a null pointer marks a missing role.
bool QRFinderSearcher::CalcFinderPosition(const StackInterface<QRFinderRegion>& f, StackInterface<QRFinderGroup>& groups) {
  groups.Clear();
  const unsigned n = f.Count();
  if (n == 0) return false;
  QRFinderGroup* g = groups.PushSlot();
  if (g == nullptr) return false;
  g->topRight = g->bottomLeft = nullptr;
  if (n == 1) {
    g->finder[0] = f[0];
    g->topLeft = &g->finder[0];
    return true;
  }
  if (n == 2) {
    const QRFinderRegion& f1 = f[0];
    const QRFinderRegion& f2 = f[1];
    const Vector v = Sub(f1.centre, f2.centre);
    int edge = 0;
    std::int64_t best = 0;
    for (int i = 0; i < 4; ++i) {
      // Finds the side of f1 that runs most directly toward f2. Since f1's corner 2 faces the
      // data, side 0 or 1 fits a neighbour in the same symbol; sides 2 and 3 lead away from it and
      // are rejected below.
      const std::int64_t d = Dot(v, Sub(f1.region.corner[i], f1.region.corner[(i + 1) & 3]));
      if (i == 0 || d > best) {
        best = d;
        edge = i;
      }
    }
    // Either finder may be the top-left one; both readings are offered.
    const QRFinderRegion& p = edge == 1 ? f2 : f1;
    const QRFinderRegion& q = edge == 1 ? f1 : f2;
    if (edge >= 2) {
      groups.Clear();
      return false;
    }
    g->finder[0] = p;
    g->finder[1] = q;
    g->topLeft = &g->finder[0];
    g->topRight = &g->finder[1];
    const Vector pq = Sub(q.centre, p.centre);
    g->finder[0].NormalizeAngle(pq);
    g->finder[1].NormalizeAngle(pq);
    QRFinderGroup* h = groups.PushSlot();
    // Without room for the second reading, the first still stands.
    if (h == nullptr) return true;
    h->topRight = nullptr;
    h->finder[0] = q;
    h->finder[1] = p;
    h->topLeft = &h->finder[0];
    h->bottomLeft = &h->finder[1];
    // With the bottom-left finder below the top-left one, the top-right lies a quarter turn on.
    const Vector down = Sub(p.centre, q.centre);
    const Vector right{down.y, -down.x};
    h->finder[0].NormalizeAngle(right);
    h->finder[1].NormalizeAngle(right);
    return true;
  }
  // Three: the top-left finder sees the other two nearest a right angle.
  int t = 0;
  std::int64_t least = 0;
  for (int i = 0; i < 3; ++i) {
    const QRFinderRegion& x = f[static_cast<unsigned>(i)];
    // The least dot product belongs to the corner opposite the longest side, that is, the widest
    // angle. With two legs of 10 at a right angle, the values are 0 there and 100 at the other two
    // corners.
    const std::int64_t d = Dot(Sub(f[static_cast<unsigned>((i + 1) % 3)].centre, x.centre),
                               Sub(f[static_cast<unsigned>((i + 2) % 3)].centre, x.centre));
    if (i == 0 || d < least) {
      least = d;
      t = i;
    }
  }
  const QRFinderRegion& tl = f[static_cast<unsigned>(t)];
  const QRFinderRegion& a = f[static_cast<unsigned>((t + 1) % 3)];
  const QRFinderRegion& b = f[static_cast<unsigned>((t + 2) % 3)];
  // The winding tells the two remaining finders apart. With the top-left at (0, 0), a at (10, 0)
  // and b at (0, 10), the cross product is 100, so b is the bottom-left.
  const bool bIsBottomLeft = Cross(Sub(b.centre, a.centre), Sub(tl.centre, a.centre)) > 0;
  g->finder[0] = tl;
  g->finder[1] = bIsBottomLeft ? a : b;
  g->finder[2] = bIsBottomLeft ? b : a;
  g->topLeft = &g->finder[0];
  g->topRight = &g->finder[1];
  g->bottomLeft = &g->finder[2];
  const Vector right = Sub(g->topRight->centre, g->topLeft->centre);
  // All three share one direction, so corner 0 is the top-left corner in each of them.
  for (QRFinderRegion& x : g->finder) x.NormalizeAngle(right);
  return true;
}

}  // namespace DEC2DZarn
