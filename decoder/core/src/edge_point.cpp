/*
 * Locates brightness changes in a grey image, either by bisecting between two points or by
 * averaging pixels into a one-dimensional profile and choosing transitions in it. The profile way
 * has a fixed order: Initialize lays out a profile and an averaging walk, Sample fills samples
 * with means, a position subroutine chooses among light and dark runs, and PositionToPoint maps
 * the position back to the image. Each step reads what the previous one left in the object, and
 * const methods rewrite that state, so one object handles one pick at a time. A false return at
 * any step ends the pick.
 */
#include "core/edge_point.h"

#include <climits>
#include <cstddef>

#include "core/geometry.h"

namespace DEC2DZarn {

namespace {

// The upper bounds are exclusive: x equal to width is already outside. The sign tests come before
// the casts to unsigned.
bool InImage(const GrayImage& image, const Point& p) {
  return p.x >= 0 && p.y >= 0 && static_cast<unsigned>(p.x) < image.width && static_cast<unsigned>(p.y) < image.height;
}

Point Add(const Point& p, const Vector& v) { return Point{p.x + v.x, p.y + v.y}; }
Vector Diff(const Point& p, const Point& q) { return Vector{p.x - q.x, p.y - q.y}; }
LineSegment Moved(const LineSegment& s, const Vector& v) { return LineSegment{Add(s.start, v), Add(s.end, v)}; }

// A segment with an end in the image, trimmed to the image border.
bool TrimToImage(const GrayImage& image, const LineSegment& s, LineSegment& out) {
  // A segment with both ends outside is refused even if its middle crosses the image.
  if (!InImage(image, s.start) && !InImage(image, s.end)) return false;
  return Geometry::TrimLineSegment(s, RectangleBorder::FromImage(image, 0), out);
}

// Among the runs after the first, the transition into a light (wantLight) or dark run with at
// least maxStep contrast, nearest the target unless a later one is 1.5 times stronger.
bool ChooseTransition(const StackInterface<ScanElement>& runs, std::int64_t target, bool wantLight, unsigned maxStep,
                      int& begin) {
  // Starting from zero makes the first accepted contrast strictly positive, even when maxStep is
  // 0.
  std::int64_t best = 0;
  // The largest value lets the first candidate that passes the contrast test win whatever its
  // distance.
  std::uint64_t distance = UINT64_MAX;
  bool found = false;
  const unsigned n = runs.Count();
  for (unsigned i = 1; i < n; ++i) {
    const ScanElement& e = runs.first[i];
    // The run before the first has no level to compare with, so the loop starts at 1 and each
    // candidate is measured against its direct predecessor.
    if (e.bright != wantLight) continue;
    const ScanElement& previous = runs.first[i - 1];
    const std::int64_t contrast =
        e.bright ? std::int64_t{e.level} - previous.level : std::int64_t{previous.level} - e.level;
    // A candidate must exceed two thirds of the contrast chosen so far, however near it lies: with
    // best at 90, a contrast of 60 is dropped (180 < 180 fails) and 61 goes on.
    if (contrast < static_cast<std::int64_t>(maxStep) || !(2 * best < 3 * contrast)) continue;
    const std::int64_t d = e.begin - target;
    const std::uint64_t magnitude = static_cast<std::uint64_t>(d < 0 ? -d : d);
    // Nearer wins, and so does a contrast at least 1.5 times best: against 40, a farther run needs
    // 60. At equal distance the earlier run stays unless the later one is that much stronger. A
    // nearer but weaker run lowers best, so best is the contrast of the current choice, not the
    // maximum, and the result depends on run order.
    if (magnitude < distance || 2 * contrast >= 3 * best) {
      best = contrast;
      distance = magnitude;
      begin = e.begin;
      found = true;
    }
  }
  // When nothing qualifies, begin keeps the caller's value.
  return found;
}

// Runs of the profile; false for fewer than two.
bool ScanProfile(const ScanSubroutine& scan, const GrayImage& image, const StackInterface<PickLineElement>& profile,
                 StackInterface<ScanElement>& runs, unsigned& maxStep) {
  bool weak = false;
  runs.Clear();
  // Two runs are the least that can hold a transition. The scan also supplies maxStep, which
  // ChooseTransition then uses as its contrast floor.
  return scan.Start(image, profile, runs, false, 8, weak, maxStep) && runs.Count() >= 2;
}

}  // namespace

// Halves the stretch between p and q around their mean luminance. Both points carry f fraction
// bits, and being copies they can be moved as the ends of the shrinking interval.
bool CalcEdgePointSubroutine::Start(const GrayImage& image, Point p, Point q, bool brighterFirst, unsigned f,
                                    Point& edge) const {
  // The permitted area in the same fixed point, kept off the image border: for width 100 and f =
  // 3, x runs from 8 to 784.
  const Rectangle area{1 << f, 1 << f, static_cast<std::int32_t>((image.width - 2) << f),
                       static_cast<std::int32_t>((image.height - 2) << f)};
  if (!Geometry::IsIncluding(area, p) || !Geometry::IsIncluding(area, q)) return false;
  const int fb = static_cast<int>(f);
  const unsigned gp = GeometryEx::GetLuminance(image, p, fb);
  const unsigned gq = GeometryEx::GetLuminance(image, q, fb);
  // The ends must be ordered as brighterFirst says. Equal luminances pass when it is true and fail
  // when it is false.
  if (brighterFirst ? gp < gq : gp >= gq) return false;
  const unsigned middle = (gp + gq) >> 1;
  Point m;
  Geometry::CalcCenterPoint(p, q, m);
  // Three halvings leave an eighth of the stretch, and m is its centre: from a length of 64 the
  // interval shrinks to 8, so the edge is placed to within about 4.
  for (int i = 0; i < 3; ++i) {
    const bool light = GeometryEx::GetLuminance(image, m, fb) >= middle;
    // Equality means m looks like p's side of the edge, so p moves up to it; otherwise q does.
    // This keeps the middle level between the two ends.
    if (light == brighterFirst) {
      p = m;
    } else {
      q = m;
    }
    Geometry::CalcCenterPoint(p, q, m);
  }
  edge = m;
  return true;
}

// An averageCount of 1 keeps the division in Sample defined from the start. The samples list is a
// view over the object's own storage_.
CommonPickEdgePointSubroutine::CommonPickEdgePointSubroutine()
    : average(), profile(), offset(0), averageCount(1), samples(StackInterface<PickLineElement>::Over(storage_, kCapacity)) {}

// Lays the profile across s and the averaging walk along it. The profile reaches a pixels behind s
// and b pixels ahead, where ahead is the side that the vector side points to; before and after
// return the reach left after trimming.
bool CommonPickEdgePointSubroutine::Initialize(const GrayImage& image, const LineSegment& s, const Vector& side,
                                               unsigned a, unsigned b, unsigned& before, unsigned& after) const {
  const Point& p = s.start;
  const Point& q = s.end;
  const Vector v = Diff(q, p);
  const std::int32_t g = Geometry::CalcChebyshevDistance(v);
  // Equal extents count as shallow, so a 45 degree segment is judged by y.
  if (g == 0) return false;
  // The normal on the side's side: judged by x for a steep segment, by y for a shallow one.
  const bool steep = (v.x < 0 ? -v.x : v.x) < (v.y < 0 ? -v.y : v.y);
  Vector n{v.y, -v.x};
  const Vector other{-v.y, v.x};
  if (steep ? (other.x >= 0) == (side.x >= 0) : (other.y >= 0) == (side.y >= 0)) n = other;
  // 64-bit operands keep the products below from overflowing before the division by g.
  const std::int64_t ia = a, ib = b;
  // Dividing by g scales the normal by Chebyshev length. For s from (0,0) to (10,0), side (0,1)
  // and a = b = 4, n is (0,10), o1 is (0,-4) and o2 is (0,4).
  const Vector o1{static_cast<std::int32_t>(-(ia * n.x / g)), static_cast<std::int32_t>(-(ia * n.y / g))};
  const Vector o2{static_cast<std::int32_t>(ib * n.x / g), static_cast<std::int32_t>(ib * n.y / g)};
  LineSegment atP, atQ;
  if (!TrimToImage(image, LineSegment{Add(p, o1), Add(p, o2)}, atP)) return false;
  if (!TrimToImage(image, LineSegment{Add(q, o1), Add(q, o2)}, atQ)) return false;
  // The shorter of the two trimmed cross lines sets the reach for the whole profile, since every
  // averaging walk has to span from one to the other.
  const bool keepP = Geometry::CalcChebyshevDistance(atP) < Geometry::CalcChebyshevDistance(atQ);
  const LineSegment& kept = keepP ? atP : atQ;
  const Point& base = keepP ? p : q;
  const Vector toStart = Diff(kept.start, base);
  const Vector toEnd = Diff(kept.end, base);
  // The averaging walks run from P's cross line to Q's; both must stay in the image (the ends
  // may have been trimmed on opposite sides).
  if (!InImage(image, Add(p, toStart)) || !InImage(image, Add(p, toEnd)) || !InImage(image, Add(q, toStart)) ||
      !InImage(image, Add(q, toEnd))) {
    return false;
  }
  Point c;
  Geometry::CalcCenterPoint(p, q, c);
  average.Set(image, s);
  profile.Set(image, LineSegment{Add(c, toStart), Add(c, toEnd)});
  // The profile is set through the centre c, then its pixel pointer is shifted to P's cross line,
  // where the averaging walks begin. With stride 640, P (10,18) and c (15,20) the offset is -5 - 2
  // * 640 = -1285. PositionToPoint takes it off again.
  offset = (p.x - c.x) + (p.y - c.y) * static_cast<int>(image.stride);
  profile.pixel += offset;
  // The divisor for the means counts both ends of the walk.
  averageCount = g + 1;
  before = static_cast<unsigned>(Geometry::CalcChebyshevDistance(toStart));
  after = static_cast<unsigned>(Geometry::CalcChebyshevDistance(toEnd));
  return true;
}

// The roles are swapped here: the profile runs along s, and each mean is taken across a band about
// w wide centred on it. x is the expected place, from which before and after are measured to the
// profile's ends.
bool CommonPickEdgePointSubroutine::Initialize(const GrayImage& image, const LineSegment& s, const Point& x,
                                               unsigned w, unsigned& before, unsigned& after) const {
  const Point& p = s.start;
  const Vector v = Diff(s.end, p);
  const std::int32_t c = Geometry::CalcChebyshevDistance(v);
  if (c == 0) return false;
  const std::int64_t iw = w;
  // Half the band as a vector, truncated per coordinate: for v = (20,0) and w = 6 it is (0,-3).
  const Vector n{static_cast<std::int32_t>(iw * v.y / (2 * c)), static_cast<std::int32_t>(-iw * v.x / (2 * c))};
  const Vector minusN{-n.x, -n.y};
  LineSegment plus, minus;
  // Each border of the band is trimmed on its own, then moved back onto the axis, so that the two
  // can be compared as stretches of s.
  if (!TrimToImage(image, Moved(s, n), plus) || !TrimToImage(image, Moved(s, minusN), minus)) return false;
  plus = Moved(plus, minusN);
  minus = Moved(minus, n);
  // Where both sides of the band are inside: the later start and the earlier end, seen from P.
  const Point& start = Geometry::CalcChebyshevDistance(p, plus.start) >= Geometry::CalcChebyshevDistance(p, minus.start)
                           ? plus.start
                           : minus.start;
  const Point& end = Geometry::CalcChebyshevDistance(p, plus.end) <= Geometry::CalcChebyshevDistance(p, minus.end)
                         ? plus.end
                         : minus.end;
  average.Set(image, LineSegment{Add(p, n), Add(p, minusN)});
  profile.Set(image, LineSegment{start, end});
  offset = n.x + n.y * static_cast<int>(image.stride);
  profile.pixel += offset;
  // Counted from the truncated n rather than from w: w = 6 and w = 7 both give 7 pixels for a
  // horizontal segment.
  averageCount = Geometry::CalcChebyshevDistance(Vector{2 * n.x, 2 * n.y}) + 1;
  before = static_cast<unsigned>(Geometry::CalcChebyshevDistance(start, x));
  after = static_cast<unsigned>(Geometry::CalcChebyshevDistance(end, x));
  return true;
}

// Appends one mean per profile pixel. It relies on average, profile and averageCount coming from
// the same Initialize call.
bool CommonPickEdgePointSubroutine::Sample(const GrayImage& /*image*/) const {
  samples.Clear();
  bool fits = true;
  // A band vector truncated to zero, as with w of 0 or 1, leaves a one-pixel walk; averageCount is
  // then 1 and the mean is the pixel itself.
  const bool single = average.squaredLength == 0;
  // Every mean runs the same walk from its own profile pixel: the walk's pixel offsets are listed
  // once when they fit the list, and walked again per pixel otherwise.
  constexpr unsigned kListed = 256;
  std::ptrdiff_t offsets[kListed];
  unsigned count = 0;
  if (!single) {
    const std::uint16_t* start = average.pixel;
    average.Walk(1, [&](std::uint16_t* q, std::int32_t) {
      // Counting goes on past the end of the list, so that a count above kListed reveals a walk
      // that did not fit.
      if (count < kListed) offsets[count] = q - start;
      ++count;
    });
  }
  const bool listed = count <= kListed;
  profile.Walk(1, [&](std::uint16_t* pixel, std::int32_t position) {
    // With 16-bit pixels the sum cannot wrap for walks of up to 65537 pixels.
    unsigned sum = 0;
    if (single) {
      sum = *pixel;
    } else if (listed) {
      // Four partial sums a pass (the same total: unsigned addition in any order).
      unsigned s0 = 0, s1 = 0, s2 = 0, s3 = 0, i = 0;
      for (; i + 4 <= count; i += 4) {
        s0 += pixel[offsets[i]];
        s1 += pixel[offsets[i + 1]];
        s2 += pixel[offsets[i + 2]];
        s3 += pixel[offsets[i + 3]];
      }
      // Takes the remainder: with 10 offsets the passes above cover 0 to 7 and this adds 8 and 9.
      for (; i < count; ++i) s0 += pixel[offsets[i]];
      sum = (s0 + s1) + (s2 + s3);
    } else {
      // A copy is moved, so that average keeps its own starting pixel.
      PtrLineSegment walk = average;
      walk.pixel = pixel;
      walk.Walk(1, [&](std::uint16_t* q, std::int32_t) { sum += *q; });
    }
    // After the first failed push nothing more is stored, though the walk runs on; samples is then
    // incomplete and false is returned.
    if (fits && !samples.Push(PickLineElement{position, static_cast<std::int32_t>(sum / static_cast<unsigned>(averageCount))})) {
      fits = false;
    }
  });
  return fits;
}

void CommonPickEdgePointSubroutine::PositionToPoint(const GrayImage& image, int position, Point& point) const {
  PtrLineSegment reference = profile;
  // Without the shift the position falls on the centre line (or on s itself for the band layout)
  // instead of on the border where the walks start.
  reference.pixel -= offset;
  reference.CalcRealLineCoordPoint(image, position, 8, point);
}

// The scan's buffers are scratch, written before they are read: value-initialising it would clear
// some 80 KB on every construction.
CalcEdgePositionSubroutine::CalcEdgePositionSubroutine() {}

// Finds the transition nearest the expected place; falling asks for a change into a dark run.
bool CalcEdgePositionSubroutine::Start(const GrayImage& image, const StackInterface<PickLineElement>& profile,
                                       unsigned before, unsigned after, bool falling, int& position) const {
  StackInterface<ScanElement> runs = StackInterface<ScanElement>::Over(storage_, CommonPickEdgePointSubroutine::kCapacity);
  unsigned maxStep = 0;
  if (!ScanProfile(scan_, image, profile, runs, maxStep)) return false;
  const std::int64_t last = profile.Top().position;
  const std::int64_t sum = std::int64_t{before} + after;
  // The expected place in profile positions, by proportion: before 6, after 10 and a last position
  // of 32 give 6 * 32 / 16 = 12.
  const std::int64_t target = sum == 0 ? 0 : std::int64_t{before} * last / sum;
  return ChooseTransition(runs, target, !falling, maxStep, position);
}

CalcLinePositionSubroutine::CalcLinePositionSubroutine() {}

// Finds a line as a pair of opposite transitions and returns the position midway between them.
bool CalcLinePositionSubroutine::Start(const GrayImage& image, const StackInterface<PickLineElement>& profile,
                                       unsigned before, unsigned after, unsigned halfWidth, bool falling,
                                       int& position) const {
  StackInterface<ScanElement> runs = StackInterface<ScanElement>::Over(storage_, CommonPickEdgePointSubroutine::kCapacity);
  unsigned maxStep = 0;
  if (!ScanProfile(scan_, image, profile, runs, maxStep)) return false;
  const std::int64_t last = profile.Top().position;
  const std::int64_t sum = std::int64_t{before} + after;
  if (sum == 0) return false;
  // The two borders are expected halfWidth either side of the centre: with before and after 10,
  // halfWidth 3 and last 40, h1 is 7 * 40 / 20 = 14 and h2 is 40 * 13 / 20 = 26. h1 turns negative
  // when halfWidth exceeds before.
  const std::int64_t h1 = (std::int64_t{before} - halfWidth) * last / sum;
  const std::int64_t h2 = last * (std::int64_t{before} + halfWidth) / sum;
  int first = 0;
  if (!ChooseTransition(runs, h1, !falling, maxStep, first)) return false;
  int second = 0;
  if (!ChooseTransition(runs, h2, falling, maxStep, second)) {
    // No opposite transition: the line ends where the run that the first edge opens ends.
    const unsigned n = runs.Count();
    unsigned i = 0;
    while (i < n && runs.first[i].begin < first) ++i;
    if (i == n) return false;
    second = runs.first[i].end;
  }
  position = static_cast<int>((std::int64_t{first} + second) / 2);
  return true;
}

// The width is split evenly about s, and an odd one loses a pixel: w = 9 reaches 4 each way.
bool PickEdgePointSubroutine::Start(const GrayImage& image, const LineSegment& s, const Vector& side, unsigned w,
                                    bool falling, Point& edge) const {
  unsigned before = 0, after = 0;
  if (!Initialize(image, s, side, w >> 1, w >> 1, before, after) || !Sample(image)) return false;
  return CalcEdgePoint(image, 63, before, after, falling, edge);
}

// Needs the samples and profile of a completed Initialize and Sample.
bool PickEdgePointSubroutine::CalcEdgePoint(const GrayImage& image, unsigned /*unused*/, unsigned before,
                                            unsigned after, bool falling, Point& edge) const {
  int position = 0;
  if (!position_->Start(image, samples, before, after, falling, position)) return false;
  PositionToPoint(image, position, edge);
  return true;
}

bool PickLinePointSubroutine::Start(const GrayImage& image, const LineSegment& s, const Point& x, unsigned w,
                                    unsigned lineWidth, bool falling, Point& edge) const {
  // Rounds coordinates in 1/256 pixel to whole pixels: 383 becomes 1 and 384 becomes 2.
  auto toPixels = [](const Point& p) { return Point{(p.x + 128) / 256, (p.y + 128) / 256}; };
  unsigned before = 0, after = 0;
  if (!Initialize(image, LineSegment{toPixels(s.start), toPixels(s.end)}, toPixels(x), w, before, after) ||
      !Sample(image)) {
    return false;
  }
  const std::int64_t u = Geometry::CalcChebyshevDistance(s);
  if (u == 0) return false;
  // Scales lineWidth from the units of s to pixels and halves it: 1024 on a segment 5120 long
  // whose profile spans 20 pixels gives 4, so halfWidth is 2.
  const unsigned halfWidth = static_cast<unsigned>((std::int64_t{lineWidth} * (std::int64_t{before} + after) / u) >> 1);
  return CalcEdgePoint(image, 63, before, after, halfWidth, falling, edge);
}

bool PickLinePointSubroutine::CalcEdgePoint(const GrayImage& image, unsigned /*unused*/, unsigned before,
                                            unsigned after, unsigned halfWidth, bool falling, Point& edge) const {
  int position = 0;
  if (!position_->Start(image, samples, before, after, halfWidth, falling, position)) return false;
  PositionToPoint(image, position, edge);
  return true;
}

// Picks one edge point on the first third of s and one on the last, and draws the line through
// them. Keeping the picks apart steadies the direction; if either fails, line is left unset.
bool CalcEdgeLineSubroutine::Start(const GrayImage& image, const LineSegment& s, const Vector& side, bool falling,
                                   unsigned w, Line& line) const {
  Point firstThird, lastThird;
  Geometry::CalcCenterPoint(2, s.start, 1, s.end, firstThird);
  Geometry::CalcCenterPoint(1, s.start, 2, s.end, lastThird);
  Point e1, e2;
  if (!pick.Start(image, LineSegment{s.start, firstThird}, side, w, falling, e1)) return false;
  if (!pick.Start(image, LineSegment{lastThird, s.end}, side, w, falling, e2)) return false;
  Geometry::CalcLine(e1, e2, line);
  return true;
}

}  // namespace DEC2DZarn
