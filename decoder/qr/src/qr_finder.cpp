/*
 * Finds a QR finder pattern along a scan segment and turns it into a region with four corners,
 * side midpoints and levels. A segment is sampled into light and dark elements, and windows of
 * five elements are tested for the pattern's proportions. A window that passes is confirmed by a
 * perpendicular scan, a flood fill from the middle and two runs of parallel scans whose end points
 * give the four sides. Scan segments are in whole pixels, while crossings, centres and corners are
 * in 1/256 pixel, so conversions between the two matter. The sample, line and point buffers are
 * members overwritten during a search, so one searcher runs one search at a time.
 */
#include "qr/qr_finder.h"

#include <cstdlib>

#include "core/geometry.h"
#include "core/pixel_walk.h"
#include "qr_sampling.h"

namespace DEC2DZarn {

namespace {

unsigned Luminance(const GrayImage& image, const Point& p) { return QRLuminance(image, p); }

// Liang-Barsky clipping of a pixel segment to the image.
bool Clip(const GrayImage& image, LineSegment& s) {
  // Taken once before s changes, because the end point is still worked out from the old start
  // after s.start is overwritten.
  const std::int64_t x0 = s.start.x, y0 = s.start.y, dx = s.end.x - s.start.x, dy = s.end.y - s.start.y;
  // The kept part of the segment is t0 to t1, held as fractions to stay exact. With width 100, a
  // level segment from x = -50 to 150 gives t0 = 50/200 and t1 = 149/200, hence x = 0 and x = 99.
  std::int64_t tNum0 = 0, tNum1 = 1, tDen0 = 1, tDen1 = 1;  // t0 = tNum0 / tDen0, t1 = tNum1 / tDen1
  const std::int64_t p[4] = {-dx, dx, -dy, dy};
  const std::int64_t q[4] = {x0, static_cast<std::int64_t>(image.width) - 1 - x0, y0,
                             static_cast<std::int64_t>(image.height) - 1 - y0};
  for (int i = 0; i < 4; ++i) {
    // The segment runs parallel to this border: it is wholly outside when q is negative, and
    // otherwise the border sets no limit.
    if (p[i] == 0) {
      if (q[i] < 0) return false;
      continue;
    }
    std::int64_t num = q[i], den = p[i];
    // Denominators stay positive, so the cross-multiplied comparisons below keep their direction.
    if (den < 0) {
      num = -num;
      den = -den;
    }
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
  // Entering after leaving means that the segment misses the image; s is then left as it was.
  if (tNum0 * tDen1 > tNum1 * tDen0) return false;
  s.start = Point{static_cast<std::int32_t>(x0 + dx * tNum0 / tDen0), static_cast<std::int32_t>(y0 + dy * tNum0 / tDen0)};
  s.end = Point{static_cast<std::int32_t>(x0 + dx * tNum1 / tDen1), static_cast<std::int32_t>(y0 + dy * tNum1 / tDen1)};
  return true;
}

// Widened before multiplying. With y pointing down, a positive result means that b is turned
// clockwise from a on the image.
std::int64_t Cross(const Vector& a, const Vector& b) {
  return static_cast<std::int64_t>(a.x) * b.y - static_cast<std::int64_t>(a.y) * b.x;
}
Vector Sub(const Point& p, const Point& q) { return Vector{p.x - q.x, p.y - q.y}; }

}  // namespace

// Renumbers the corners so that old corner k becomes corner 0, moving the side midpoints along
// with them. The mask takes k modulo 4, and the copies are needed because the arrays are rewritten
// in place.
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

// Chooses the numbering whose side from corner 1 to corner 2 turns most nearly a quarter clockwise
// from v. For v = (10, 0) and a square of side 7, the side (0, 7) scores 70 and its opposite -70,
// so that side points down the image.
void QRFinderRegion::NormalizeAngle(const Vector& v) {
  std::int64_t best = 0;
  int k = 0;
  for (int i = 0; i < 4; ++i) {
    const Vector e = Sub(region.corner[(i + 2) & 3], region.corner[(i + 1) & 3]);
    const std::int64_t c = Cross(v, e);
    // The first side seeds best, so negative products are compared correctly too.
    if (i == 0 || c > best) {
      best = c;
      k = i;
    }
  }
  Rotate(k);
}

// Maps module coordinates in 1/256 module to the image. Corners lie in the middle of the outer
// ring, six modules apart, so (0, 0) is corner 0 and (3, 3) the finder's middle. Apart from
// truncation, (6, 6) meets corner 2 for any quadrilateral, while corners 1 and 3 are met exactly
// for a parallelogram.
Point QRFinderRegion::ModulePoint256(int a256, int b256) const {
  const Point* c = region.corner;
  // u and v each add two opposite sides, which makes them twice the mean side; the divisor is
  // therefore 12 and not 6. With sides of 1536, ux = 3072 and a256 = 768 gives 3072 * 768 / 3072 =
  // 768, three pixels.
  const std::int64_t ux = (c[1].x - c[0].x) + (c[2].x - c[3].x), uy = (c[1].y - c[0].y) + (c[2].y - c[3].y);
  const std::int64_t vx = (c[3].x - c[0].x) + (c[2].x - c[1].x), vy = (c[3].y - c[0].y) + (c[2].y - c[1].y);
  const std::int64_t d = 12 * 256;
  return Point{static_cast<std::int32_t>(c[0].x + (ux * a256 + vx * b256) / d),
               static_cast<std::int32_t>(c[0].y + (uy * a256 + vy * b256) / d)};
}

Point QRFinderRegion::ModulePoint(int a, int b) const { return ModulePoint256(a * 256, b * 256); }

// Averages the side lengths over the finders and divides by the six modules of a side. One finder
// with sides of 1536 gives 6144 / 24 = 256, a module of one pixel. With no finders, size is left
// untouched.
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


// Tests a window against 1:1:3:1:1 with wide tolerances. Widths 10, 10, 30, 10, 10 give s = 50, so
// the outer elements may be 2 to 20 and the middle 20 to 40; wv = 20 allows 5 to 20 for the two
// between, and o = 40 allows each outer pair 10 to 30.
bool QRFinderPartialScanData::IsFinderPattern() const {
  std::int32_t pixels = 0;
  for (int i = 0; i < 5; ++i) pixels += elements[i].length;
  // Narrow windows are judged on the noise weights, which a pixel's rounding moves less. A line
  // holds at most kMaxLineSamples samples, so a position is below 2 * 4096^2 and a narrow window's
  // weight below 256 * 15 * 8192: every sum and product here stays within 32 bits.
  std::int32_t w[5];
  for (int i = 0; i < 5; ++i) w[i] = pixels >= 15 ? elements[i].end - elements[i].begin : elements[i].weight;
  const std::int32_t s = w[0] + w[2] + w[4], wv = w[1] + w[3], o = w[0] + w[1] + w[3] + w[4];
  return s / 20 <= w[0] && w[0] <= s * 4 / 10 && s / 20 <= w[4] && w[4] <= s * 4 / 10 && s * 4 / 10 <= w[2] &&
         w[2] <= s * 8 / 10 && wv / 4 <= w[1] && w[1] <= wv && wv / 4 <= w[3] && w[3] <= wv && o / 4 <= w[0] + w[1] &&
         w[0] + w[1] <= o * 6 / 8 && o / 4 <= w[3] + w[4] && w[3] + w[4] <= o * 6 / 8;
}

// Floods a coarse grid outward from the middle of r and returns the mean position of the counted
// cells in 1/256 pixel. It fails when the flood reaches the grid's border or counts nothing, and
// centre is then left unset.
bool CalcCenterBlackPointSubroutine::Start(const GrayImage& image, const Rectangle& r, unsigned short threshold,
                                           bool lightCentre, Point& centre) const {
  const std::int32_t w = r.right - r.left, h = r.bottom - r.top;
  if (w < 0 || h < 0) return false;
  // Ends as the smallest whole-pixel step at which both sides fit the grid; a small rectangle is
  // read pixel by pixel.
  std::int32_t s = 1;
  while (w / s > kGrid || h / s > kGrid) ++s;
  // A grid less than three cells wide or high has no inner cell, so the start cell already fails
  // the border test.
  const std::int32_t ni = w / s, nj = h / s;
  for (auto& row : visited_) {
    for (bool& v : row) v = false;
  }
  unsigned top = 0;
  const std::int32_t i0 = (w / 2) / s, j0 = (h / 2) / s;
  if (i0 >= kGrid || j0 >= kGrid) return false;
  visited_[j0][i0] = true;
  stack_[top++] = static_cast<std::uint16_t>(j0 * kGrid + i0);
  std::int64_t sx = 0, sy = 0, n = 0;
  static const int kNeighbour[8][2] = {{1, 0}, {1, 1}, {0, 1}, {-1, 1}, {-1, 0}, {-1, -1}, {0, -1}, {1, -1}};
  while (top > 0) {
    const std::uint16_t q = stack_[--top];
    const std::int32_t i = q % kGrid, j = q / kGrid;
    // A blob that reaches the border is no centre square.
    if (i <= 0 || i >= ni - 1 || j < 1 || j >= nj - 1) return false;
    const std::int32_t x = r.left + s * i, y = r.top + s * j;
    const std::int32_t v = *image.At(x, y);
    // While n is 0 a cell is expanded whatever its level, so the flood can move off a start cell
    // that does not count.
    if (!(v < threshold || n == 0)) continue;
    if (lightCentre ? v > threshold : v < threshold) {
      sx += x;
      sy += y;
      ++n;
    }
    // The cell lies inside the grid's border (tested above), so every neighbour lies in the grid.
    for (const auto& d : kNeighbour) {
      const std::int32_t a = i + d[0], b = j + d[1];
      if (visited_[b][a]) continue;
      // Marked when pushed, not when popped, so no cell enters the stack twice and the number of
      // cells bounds its depth.
      visited_[b][a] = true;
      stack_[top++] = static_cast<std::uint16_t>(b * kGrid + a);
    }
  }
  if (n == 0) return false;
  // Adding n / 2 rounds to nearest: x positions 10 and 11 give (21 * 256 + 1) / 2 = 2688, which is
  // 10.5 pixels.
  centre = Point{static_cast<std::int32_t>((sx * 256 + n / 2) / n), static_cast<std::int32_t>((sy * 256 + n / 2) / n)};
  return true;
}

namespace {

// Step between two scan lines: 7/96 of v (v in 1/256 pixel, the step in pixels), at least a pixel.
Vector CalcScanShiftVector(const Vector& v) {
  // 24576 is 96 * 256. A v of 40 pixels, 10240, gives 71680 / 24576 = 2 pixels after truncation.
  Vector s{v.x * 7 / 24576, v.y * 7 / 24576};
  // A zero step would scan the same line again and again, so the larger component supplies one
  // pixel in its own direction.
  if (s.x == 0 && s.y == 0) {
    if (std::abs(v.y) < std::abs(v.x)) {
      s.x = v.x > 0 ? 1 : -1;
    } else {
      s.y = v.y > 0 ? 1 : -1;
    }
  }
  return s;
}

Point ToPixels(const Point& p) { return Point{p.x / 256, p.y / 256}; }
Point RoundToPixels(const Point& p) { return Point{(p.x + 128) / 256, (p.y + 128) / 256}; }

// Two equal points give no direction, so they are refused before a line is made from them.
bool LineThrough(const Point& a, const Point& b, Line& line) {
  if (a == b) return false;
  Geometry::CalcLine(a, b, line);
  return true;
}

}  // namespace

// Clips the segment, reads its pixels into samples_ and has scan_ group them into elements. The
// count is cleared first, so a line that fails early reads as empty.
bool QRFinderSearcher::SampleLine(const GrayImage& image, const LineSegment& segment, ScannedLine& line) const {
  line.count = 0;
  LineSegment s = segment;
  if (image.width < 8 || image.height < 8 || !Clip(image, s) || s.start == s.end) return false;
  line.segment = s;
  PtrLineSegment walk;
  walk.Set(image, s);
  unsigned n = 0;
  bool full = false;
  walk.Walk(1, [&](const std::uint16_t* p, std::int32_t position) {
    // One sample more than the buffer holds marks the line as full, and it is then refused as a
    // whole instead of being judged on a cut-off part.
    if (n == kMaxLineSamples) {
      full = true;
      return;
    }
    samples_[n++] = PickLineElement{position, static_cast<std::int32_t>(*p)};
  });
  if (full || n == 0) return false;
  const StackInterface<PickLineElement> samples{samples_, samples_ + kMaxLineSamples - 1, samples_ + n - 1};
  line.lastPosition = samples_[n - 1].position;
  auto elements = StackInterface<ScanElement>::Over(line.elements, ScanSubroutine::kCapacity);
  bool weak = false;
  unsigned largest = 0;
  if (!scan_.Start(image, samples, elements, false, 8, weak, largest)) return false;
  line.count = elements.Count();
  // Half of largest, capped at 85: 100 gives 50, while 171 and anything above it give 85. The
  // searches use it as the least level step at which a finder may begin.
  line.threshold = largest > 171 ? 85 : static_cast<std::int32_t>(largest / 2);
  return line.count >= 5;
}

// Tests the five elements from e on, merging noise step by step and testing again after each
// merge. Since e is at least 1 and an element must follow the window, a line needs seven elements.
// With mergeRetry, a second attempt first joins the three parts of a split centre.
bool QRFinderSearcher::CalcFinderRealLineSegment(const ScannedLine& line, unsigned e, bool mergeRetry,
                                                 FinderRealLineSegment& crossing) {
  // The window and the element after it lie on the line.
  if (e < 1 || e + 5 >= line.count) return false;
  const auto at = CommonPartialScanData::LineIterator{line.elements, line.elements + line.count - 1,
                                                      line.elements + e, +1};
  QRFinderPartialScanData window, passed, first;
  bool found = false, noise = false;
  for (int attempt = 0; attempt < 2 && !found; ++attempt) {
    // The retry starts from the same window as the first attempt: a copy of it, not a second fill.
    if (attempt == 0) {
      if (!window.Set(at)) return false;
      // Kept because DeleteNoise changes window, and the retry has to begin from the unmerged
      // elements.
      if (mergeRetry) first = window;
    } else {
      if (!mergeRetry) break;
      window = first;
      // A centre square split by a light line: its three parts become one element.
      if (!window.Delete(3, true)) break;
      noise = true;
    }
    for (;;) {
      if (window.IsFinderPattern()) {
        // The loop goes on after a match, so a later window that still passes, with more noise
        // merged, replaces this one.
        passed = window;
        found = true;
      }
      if (!window.DeleteNoise()) break;
    }
  }
  if (!found) return false;
  const LineSegment& s = line.segment;
  const PartialScanElement* el = passed.elements;
  // From the middle of the first element to the middle of the last, which is six modules; the
  // outer points below span the full seven.
  PtrLineSegment::CalcRealLineCoordPoint(s, (el[0].begin + el[0].end) / 2, 8, crossing.segment.start);
  PtrLineSegment::CalcRealLineCoordPoint(s, (el[4].begin + el[4].end) / 2, 8, crossing.segment.end);
  PtrLineSegment::CalcRealLineCoordPoint(s, el[0].begin, 8, crossing.outerStart);
  PtrLineSegment::CalcRealLineCoordPoint(s, el[4].end, 8, crossing.outerEnd);
  // Ends with the brightest of the dark levels and the darkest of the bright ones. Dark levels 40,
  // 60, 50 and bright levels 200, 180 give 60 and 180, the window's weakest contrast.
  crossing.dark = 0;
  crossing.light = 1023;
  for (int i = 0; i < 5; ++i) {
    crossing.elements[i] = el[i];
    if (el[i].bright) {
      if (el[i].level < crossing.light) crossing.light = el[i].level;
    } else if (el[i].level > crossing.dark) {
      crossing.dark = el[i].level;
    }
  }
  crossing.noise = noise;
  crossing.firstLight = el[0].bright;
  return true;
}

bool QRFinderSearcher::FindCrossing(const GrayImage& image, const LineSegment& segment, bool light, Accept accept,
                                    const Line* reference, const FinderRealLineSegment* last,
                                    FinderRealLineSegment& crossing) const {
  // A different buffer from outer_, because CalcFinderRealRegion is still stepping through outer_
  // while the scans made here confirm its candidate.
  ScannedLine& line = inner_;
  if (!SampleLine(image, segment, line)) return false;
  // The middle of the sampled range, as a line position.
  const std::int32_t middle = line.lastPosition / 2;
  FinderRealLineSegment candidate;
  bool remembered = false;
  // Near a last crossing, an accepted one has both ends within a sixth of its own length of the
  // last one's ends, so it is shorter than one and a half of the last one and its start lies
  // within a quarter of the last one's length of the last start. Its start is the middle of its
  // first element, which begins with element e and only grows at its end: once the middle of
  // element e lies that far on along the line's major axis, no element from e on can give it.
  const Vector along{line.segment.end.x - line.segment.start.x, line.segment.end.y - line.segment.start.y};
  const bool alongX = std::abs(along.x) >= std::abs(along.y);
  const std::int32_t forward = (alongX ? along.x : along.y) > 0 ? 1 : -1;
  // This is the last crossing's whole length; the test below multiplies the distance by four
  // instead of dividing the length. For a length of 1600 the search stops at a distance of 400.
  const std::int64_t lastQuarter = last != nullptr ? Geometry::CalcChebyshevDistance(last->segment) : 0;
  for (unsigned e = 1; e < line.count; ++e) {
    const ScanElement& el = line.elements[e];
    // A finder begins with a strong step into an element of the wanted tone, so weaker steps and
    // the other tone are passed over.
    if (std::abs(el.level - line.elements[e - 1].level) < line.threshold || el.bright != light) continue;
    // Around the middle: the first element begins with element e, which must begin before it.
    if (accept == Accept::kCentre && el.begin >= middle && stopScansEarly) break;
    if (accept == Accept::kNear && last != nullptr && stopScansEarly) {
      Point first;
      PtrLineSegment::CalcRealLineCoordPoint(line.segment, (el.begin + el.end) / 2, 8, first);
      const std::int64_t beyond = forward * (static_cast<std::int64_t>(alongX ? first.x - last->segment.start.x
                                                                              : first.y - last->segment.start.y));
      if (4 * beyond >= lastQuarter) break;
    }
    if (!CalcFinderRealLineSegment(line, e, true, candidate)) continue;
    bool accepted;
    if (accept == Accept::kCentre) {
      accepted = candidate.elements[0].begin < middle && middle < candidate.elements[4].end;
    } else {
      // The crossing spans six modules, so a sixth of it is about one module, the distance by
      // which it may be off.
      const std::int32_t l6 = Geometry::CalcChebyshevDistance(candidate.segment) / 6;
      if (last != nullptr) {
        accepted = Geometry::CalcChebyshevDistance(candidate.segment.start, last->segment.start) < l6 &&
                   Geometry::CalcChebyshevDistance(candidate.segment.end, last->segment.end) < l6;
      } else {
        Point mid;
        Geometry::CalcCenterPoint(candidate.segment.start, candidate.segment.end, mid);
        // Without a last crossing the reference line decides, so a kNear call must pass one until
        // a crossing has been accepted.
        accepted = Geometry::CalcChebyshevDistance(mid, *reference) < l6;
      }
    }
    if (!accepted) continue;
    // A crossing that needed merging is held while the search goes on. A later accepted one
    // overwrites it, whether clean or merged, and crossing stays untouched if none is accepted.
    crossing = candidate;
    if (!candidate.noise) return true;
    remembered = true;  // a clean crossing further on is preferred
  }
  return remembered;
}

// Steps a scan line away from firstScanLine in one direction and then the other, gathering the
// ends of the crossings found. A line is fitted through the start points and another through the
// end points, giving two opposite sides of the finder.
bool QRFinderSearcher::CalcFinderSideLines(const GrayImage& image, const Line& reference, const Line& bound1,
                                           const Line& bound2, const Line& firstScanLine, const Vector& shift,
                                           bool light, Line& startSide, Line& endSide, Point& startMid,
                                           Point& endMid, std::int32_t& measure) const {
  unsigned n = 0;
  std::int64_t measureSum = 0;
  FinderRealLineSegment last, firstAccepted;
  bool haveLast = false, haveFirst = false;
  for (int direction = 0; direction < 2; ++direction) {
    const Vector step = direction == 0 ? shift : Vector{-shift.x, -shift.y};
    Line scan = firstScanLine;
    // The first line was already scanned, so the way back begins one step beyond it. The last
    // crossing returns to the first accepted one, the nearest neighbour on this side.
    if (direction == 1) {
      scan.Move(step);
      haveLast = haveFirst;
      last = firstAccepted;
    }
    // Not reset by a hit: the second miss in a direction ends it, even when crossings were found
    // in between.
    int misses = 0;
    for (;;) {
      LineSegment s;
      FinderRealLineSegment crossing;
      bool found = false;
      if (Geometry::CalcCrossPoint(scan, bound1, s.start) && Geometry::CalcCrossPoint(scan, bound2, s.end)) {
        found = FindCrossing(image, s, light, Accept::kNear, &reference, haveLast ? &last : nullptr, crossing);
      } else {
        return false;
      }
      if (found) {
        if (n >= kMaxCrossings) return false;
        startPoints_[n] = crossing.segment.start;
        endPoints_[n] = crossing.segment.end;
        // Also marks a crossing with less than half the first one's contrast: against 140, a
        // contrast of 69 is marked and 70 is not.
        noisy_[n] = crossing.noise ||
                    (haveFirst && 2 * (crossing.light - crossing.dark) < firstAccepted.light - firstAccepted.dark);
        ++n;
        // A crossing whose levels overlap adds no contrast but still counts in n, which lowers the
        // mean.
        if (crossing.light > crossing.dark) measureSum += crossing.light - crossing.dark;
        last = crossing;
        haveLast = true;
        if (!haveFirst) {
          firstAccepted = crossing;
          haveFirst = true;
        }
      } else if (++misses >= 2) {
        break;
      }
      scan.Move(step);
    }
  }
  if (n < 4) return false;
  // Taken before the marked crossings are dropped, so measure covers them too.
  measure = static_cast<std::int32_t>(measureSum / n);
  // Crossings found only by merging, or far weaker than the run's first (a blurred ring edge), lie
  // off the side: they stay out of the fit where four others are enough.
  unsigned clean = 0;
  for (unsigned i = 0; i < n; ++i) clean += noisy_[i] ? 0 : 1;
  if (clean >= 4 && clean < n) {
    // Compacts in place; k never passes i, so no point is overwritten before it is read.
    unsigned k = 0;
    for (unsigned i = 0; i < n; ++i) {
      if (noisy_[i]) continue;
      startPoints_[k] = startPoints_[i];
      endPoints_[k] = endPoints_[i];
      ++k;
    }
    n = k;
  }
  std::int64_t sx = 0, sy = 0, ex = 0, ey = 0;
  for (unsigned i = 0; i < n; ++i) {
    sx += startPoints_[i].x;
    sy += startPoints_[i].y;
    ex += endPoints_[i].x;
    ey += endPoints_[i].y;
  }
  const std::int64_t count = n;
  startMid = Point{static_cast<std::int32_t>(sx / count), static_cast<std::int32_t>(sy / count)};
  endMid = Point{static_cast<std::int32_t>(ex / count), static_cast<std::int32_t>(ey / count)};
  ArrayIterator<Point> si = ArrayIterator<Point>::Forward(startPoints_, startPoints_ + n - 1);
  Geometry::CalcLine(si, startSide, -1);
  ArrayIterator<Point> ei = ArrayIterator<Point>::Forward(endPoints_, endPoints_ + n - 1);
  Geometry::CalcLine(ei, endSide, -1);
  return true;
}

// Confirms a crossing and builds the region from it. A false result may leave region partly
// written, so its contents count only after true.
bool QRFinderSearcher::CalcFinderRealRegionPart(const GrayImage& image, const FinderRealLineSegment& first,
                                                QRFinderRegion& region) const {
  const bool light = first.firstLight;
  // One and a half times the six-module crossing, so v is about nine modules long; nv is v turned
  // a quarter clockwise on the image.
  const Vector v{(first.segment.end.x - first.segment.start.x) * 3 / 2,
                 (first.segment.end.y - first.segment.start.y) * 3 / 2};
  const Vector nv{-v.y, v.x};
  Point m;
  Geometry::CalcCenterPoint(first.segment.start, first.segment.end, m);
  // Moves the middle to the centre of its pixel: 2700 becomes 10 * 256 + 128 = 2688.
  m = Point{m.x / 256 * 256 + 128, m.y / 256 * 256 + 128};
  FinderRealLineSegment across;
  const LineSegment perpendicular{ToPixels(Point{m.x - nv.x, m.y - nv.y}), ToPixels(Point{m.x + nv.x, m.y + nv.y})};
  if (!FindCrossing(image, perpendicular, light, Accept::kCentre, nullptr, nullptr, across)) return false;
  // Both crossings pass through the finder's middle.
  Line l1, l2;
  Point meet;
  if (!LineThrough(first.segment.start, first.segment.end, l1) || !LineThrough(across.segment.start, across.segment.end, l2) ||
      !Geometry::CalcCrossPoint(l1, l2, meet)) {
    return false;
  }
  Rectangle r1, r2;
  Geometry::CalcRectangle(first.segment, r1);
  Geometry::CalcRectangle(across.segment, r2);
  // The lines may meet beyond the ends of a crossing; requiring the point in both rectangles
  // refuses such a pair.
  if (!Geometry::IsIncluding(r1, meet) || !Geometry::IsIncluding(r2, meet)) return false;

  // The centre square's blob.
  Region spanned;
  if (!Geometry::CalcRegion(first.segment, across.segment, spanned)) return false;
  Point c;
  Geometry::CalcCenterPoint(spanned, c);
  c = RoundToPixels(c);
  const std::int32_t len1 = Geometry::CalcChebyshevDistance(first.segment);
  const std::int32_t len2 = Geometry::CalcChebyshevDistance(across.segment);
  // Six modules times 7/6 is the full seven, and 3/1024 takes three quarters of that in pixels. A
  // length of 6144 (24 pixels) gives 7168, then 21 pixels, which is 5.25 modules either side of
  // the centre.
  const std::int32_t h = (len1 < len2 ? len1 : len2) * 7 / 6 * 3 / 1024;
  const Rectangle wanted{c.x - h, c.y - h, c.x + h, c.y + h};
  const Rectangle frame{0, 0, static_cast<std::int32_t>(image.width) - 1, static_cast<std::int32_t>(image.height) - 1};
  Rectangle search;
  // centre_ reads pixels without testing them against the image, so the rectangle is cut to the
  // frame first.
  if (!Geometry::CalcSharedRectangle(wanted, frame, search)) return false;
  const std::int32_t dark = first.dark < across.dark ? first.dark : across.dark;
  const std::int32_t lightLevel = first.light < across.light ? first.light : across.light;
  const unsigned short threshold = static_cast<unsigned short>((dark + lightLevel) / 2);
  Point centre;
  if (!centre_.Start(image, search, threshold, light, centre)) return false;

  // Sides: scan lines parallel to each crossing, bounded a finder and a half either side of the
  // centre, the first pair's reference the other crossing through the centre.
  const Point cp = RoundToPixels(centre);
  const Vector vp{v.x / 256, v.y / 256}, np{nv.x / 256, nv.y / 256};
  Line scan1, scan2, bound[4], reference1, reference2;
  // The scan lines and bounds are made in pixels because their crossings become scan segments; l1,
  // l2 and the references stay in 1/256 pixel to match the crossings' midpoints.
  if (!LineThrough(ToPixels(first.segment.start), ToPixels(first.segment.end), scan1) ||
      !LineThrough(ToPixels(across.segment.start), ToPixels(across.segment.end), scan2)) {
    return false;
  }
  // Scan segments run the way their crossing does, so that start points lie on its start side.
  bound[0] = scan2;
  bound[0].MoveTo(Point{cp.x - vp.x, cp.y - vp.y});
  bound[1] = scan2;
  bound[1].MoveTo(Point{cp.x + vp.x, cp.y + vp.y});
  bound[2] = scan1;
  bound[2].MoveTo(Point{cp.x - np.x, cp.y - np.y});
  bound[3] = scan1;
  bound[3].MoveTo(Point{cp.x + np.x, cp.y + np.y});
  reference1 = l2;
  reference1.MoveTo(centre);
  reference2 = l1;
  reference2.MoveTo(centre);
  Line start1, end1, start2, end2;
  std::int32_t m1 = 0, m2 = 0;
  // Each run supplies two opposite sides. The midpoint indices match the corners below: side i
  // runs from corner i to corner i + 1, so start1 is side 1, end1 side 3, start2 side 2 and end2
  // side 0.
  if (!CalcFinderSideLines(image, reference1, bound[0], bound[1], scan1, CalcScanShiftVector(nv), light, start1, end1,
                           region.sideMidpoint[1], region.sideMidpoint[3], m1) ||
      !CalcFinderSideLines(image, reference2, bound[2], bound[3], scan2, CalcScanShiftVector(v), light, start2, end2,
                           region.sideMidpoint[2], region.sideMidpoint[0], m2)) {
    return false;
  }
  Point* k = region.region.corner;
  // Neighbouring sides are crossed in clockwise order. For a first crossing that runs rightwards,
  // corner 0 is at the bottom right and corner 2 at the top left.
  if (!Geometry::CalcCrossPoint(end1, end2, k[0]) || !Geometry::CalcCrossPoint(end2, start1, k[1]) ||
      !Geometry::CalcCrossPoint(start1, start2, k[2]) || !Geometry::CalcCrossPoint(start2, end1, k[3])) {
    return false;
  }
  region.measure = (m1 + m2) / 2;
  const std::int32_t maxX = (static_cast<std::int32_t>(image.width) - 2) * 256;
  const std::int32_t maxY = (static_cast<std::int32_t>(image.height) - 2) * 256;
  for (int i = 0; i < 4; ++i) {
    // Keeps the corners at least one pixel inside the image: with width 640, x may run from 256 to
    // 638 * 256.
    if (k[i].x < 256 || k[i].y < 256 || k[i].x > maxX || k[i].y > maxY) return false;
  }
  Geometry::CalcCenterPoint(region.region, region.centre);
  region.dark = dark;
  region.light = lightLevel;
  region.negative = light;
  return true;
}

// Tries each strong step on the line as the start of a finder and returns the first one that the
// cross scans confirm. No merge retry is made on this line; light is set on success alone.
bool QRFinderSearcher::CalcFinderRealRegion(const GrayImage& image, const LineSegment& segment, bool darkAllowed,
                                            bool lightAllowed, QRFinderRegion& region, bool& light) const {
  ScannedLine& line = outer_;
  if (!SampleLine(image, segment, line)) return false;
  for (unsigned e = 1; e < line.count; ++e) {
    const ScanElement& el = line.elements[e];
    if (std::abs(el.level - line.elements[e - 1].level) < line.threshold) continue;
    // The tone of the first element decides the polarity: a bright one begins a light finder, a
    // dark one an ordinary finder.
    if (el.bright ? !lightAllowed : !darkAllowed) continue;
    FinderRealLineSegment crossing;
    if (!CalcFinderRealLineSegment(line, e, false, crossing)) continue;
    if (CalcFinderRealRegionPart(image, crossing, region)) {
      light = crossing.firstLight;
      return true;
    }
  }
  return false;
}

bool QRFinderSearcher::Start(const GrayImage& image, const LineSegment& segment, bool darkAllowed, bool lightAllowed,
                             QRFinderRegion& region, bool& light) const {
  return CalcFinderRealRegion(image, segment, darkAllowed, lightAllowed, region, light);
}

// Renumbers the corners so that corner 2 points to where the surroundings vary most, as the
// symbol's modules do beside a quiet zone. Points from -3 to 9 are sampled in module coordinates,
// with the finder itself at 0 to 6.
void QRFinderSearcher::RotateToBottomRightCornerAngle(const GrayImage& image, QRFinderRegion& f) const {
  std::int32_t lum[13][13];
  for (int j = 0; j < 13; ++j) {
    for (int i = 0; i < 13; ++i) lum[j][i] = static_cast<std::int32_t>(Luminance(image, f.ModulePoint(i - 3, j - 3)));
  }
  std::int64_t score[4] = {0, 0, 0, 0};
  for (int j = 0; j < 12; ++j) {
    for (int i = 0; i < 12; ++i) {
      // These cells use points -1 to 7, the finder and the module around it, which look alike from
      // all four sides and would tell nothing.
      if (i >= 2 && i <= 9 && j >= 2 && j <= 9) continue;
      const std::int32_t a = (std::abs(lum[j][i] - lum[j + 1][i]) + std::abs(lum[j][i] - lum[j][i + 1]) +
                              std::abs(lum[j + 1][i + 1] - lum[j][i + 1]) + std::abs(lum[j + 1][i + 1] - lum[j + 1][i])) /
                             4;
      const bool top = j < 2, bottom = j >= 10, left = i < 2, right = i >= 10;
      // A cell counts for a corner when it lies beyond either side meeting there; top and left
      // refer to the region's own numbering, not the image. Equal scores keep the lower corner.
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
  // Rotate(k) puts old corner k + 2 in place 2. If corner 1 is the busiest, a turn of 3 takes
  // corner (2 + 3) & 3 = 1 there.
  static const int kTurn[4] = {2, 3, 0, 1};
  f.Rotate(kTurn[corner]);
}

}  // namespace DEC2DZarn
