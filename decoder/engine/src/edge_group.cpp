#include "engine/edge_group.h"

#include <climits>
#include <initializer_list>

#include "core/geometry.h"
#include "engine/square_angle.h"
#include "search_geometry.h"

namespace DEC2DZarn {
namespace {

unsigned Cheb(const Point& a, const Point& b) { return static_cast<unsigned>(Geometry::CalcChebyshevDistance(a, b)); }

std::uint64_t SquaredLength(const Point& a, const Point& b) {
  const std::int64_t dx = static_cast<std::int64_t>(b.x) - a.x, dy = static_cast<std::int64_t>(b.y) - a.y;
  return static_cast<std::uint64_t>(dx * dx + dy * dy);
}

bool Squarish(unsigned a, unsigned b) {
  const unsigned hi = a > b ? a : b, lo = a > b ? b : a;
  return 2 * hi <= 3 * lo;
}

bool DiagonalFamily(int c) { return c == 3 || c == 4 || c == 11 || c == 12; }
bool AxisFamily(int c) { return c == 0 || c == 7 || c == 8 || c == 15; }

Point Mid(const Point& a, const Point& b) {
  Point m;
  Geometry::CalcCenterPoint(a, b, m);
  return m;
}

// True when some side of the region has an orientation of the given family.
bool AnySideIn(const Region& r, bool (*family)(int)) {
  for (int i = 0; i < 4; ++i) {
    const Point& a = r.corner[i];
    const Point& b = r.corner[(i + 1) & 3];
    if (family(OrientationClass(Vector{b.x - a.x, b.y - a.y}))) return true;
  }
  return false;
}

}  // namespace

JudgeEdgeLineSubroutine::JudgeEdgeLineSubroutine()
    : gradientStack(StackInterface<std::int32_t>::Over(gradients, kCapacity)),
      crossLength(0), crossStep(0), backStep(0), offset(0), strength(0), maxGradient(INT_MIN),
      minGradient(INT_MAX), strongCount(0), imageStart(nullptr), imageGuard(nullptr), brightLeft(false), step(0) {}

bool JudgeEdgeLineSubroutine::Walk(const GrayImage& image, Point p, const Vector& w, int n) const {
  gradientStack.Clear();
  // The walk's state and steps stay in locals, the state written back where the walk stops: each
  // gradient's store would otherwise reload the members after it.
  // The first window straddles the contour: a cell's contour runs half a step past its top-left
  // sample, so the window starts a step back and its middle difference lies on the contour at any step.
  std::int32_t shifted = backStep * static_cast<std::int32_t>(step), highest = INT_MIN, lowest = INT_MAX, sum = 0,
               strongs = 0;
  bool bright = brightLeft;
  const std::int32_t back = backStep, cross = crossStep;
  const auto keep = [&] {
    offset = shifted;
    maxGradient = highest;
    minGradient = lowest;
    strength = sum;
    strongCount = strongs;
    brightLeft = bright;
  };
  const int span = static_cast<int>(step) * cross;
  // Every cross sample must lie in the image, the last one included: the first sample's index from
  // imageStart lies below the guard's and below the image's end less three spans.
  const std::ptrdiff_t origin = image.pixels - imageStart;
  const std::ptrdiff_t guard = imageGuard - imageStart;
  const std::ptrdiff_t end = origin +
                             static_cast<std::ptrdiff_t>(static_cast<std::size_t>(image.height) * image.stride) -
                             3 * static_cast<std::ptrdiff_t>(span);
  const std::ptrdiff_t bound = guard < end ? guard : end;
  const std::size_t limit = bound > 0 ? static_cast<std::size_t>(bound) : 0;
  const std::uint16_t* const pixels = imageStart;
  // At's index of p, moved by w's index at each step.
  const std::int32_t stride = static_cast<std::int32_t>(image.stride);
  std::int32_t at = p.x + p.y * stride;
  const std::int32_t move = w.x + w.y * stride;
  for (int k = 1; k <= n; ++k) {
    at += move;
    const std::ptrdiff_t index = origin + at + shifted;
    if (static_cast<std::size_t>(index) >= limit) {
      keep();
      return false;
    }
    const std::uint16_t* start = pixels + index;
    int s[4];
    for (int j = 0; j < 4; ++j) s[j] = start[j * span];
    const int d1 = s[1] - s[0], d2 = s[2] - s[1], d3 = s[3] - s[2];
    auto mag = [](int v) { return v < 0 ? -v : v; };
    // The steepest of the three steps (the middle one on ties) by selects: the picks follow the
    // image and branches on them mispredict.
    const int a1 = mag(d1), a2 = mag(d2), a3 = mag(d3);
    const bool nearSide = a3 < a1;
    const int outer = nearSide ? a1 : a3, outerStep = nearSide ? d1 : d3;
    const std::int32_t outerShift = nearSide ? back : cross;
    const bool takeOuter = a2 < outer;
    const int g = takeOuter ? outerStep : d2;
    const std::int32_t shift = takeOuter ? outerShift : 0;
    highest = g > highest ? g : highest;
    lowest = g < lowest ? g : lowest;
    const bool rising = -lowest < highest;
    if (rising ? highest / 2 < -lowest : highest >= -(lowest / 2)) {
      keep();
      return false;
    }
    const bool strong = rising ? highest < 2 * g : 2 * g < lowest;
    sum += strong ? (rising ? g : -g) : 0;
    bright = strong ? !rising : bright;
    strongs += strong ? 1 : 0;
    shifted += strong ? shift : 0;
    if (!gradientStack.Push(g)) {
      keep();
      return false;
    }
  }
  keep();
  return true;
}

bool JudgeEdgeLineSubroutine::Judge(const GrayImage& image, const LineSegment& side, const Vector& v,
                                    unsigned length, unsigned s, bool diagonal, bool& bright) const {
  step = s;
  imageStart = image.pixels;
  imageGuard = image.pixels + static_cast<std::ptrdiff_t>(static_cast<int>(image.height) - 4) *
                                  static_cast<std::ptrdiff_t>(image.stride);
  const int c = OrientationClass(v);
  if ((DiagonalFamily(c) && !diagonal) || (AxisFamily(c) && diagonal)) return false;
  const int q = SquareAngle::CalcAngleValue(v.x, v.y, 3) & 7;
  crossStep = (q == 0 || q == 3 || q == 4 || q == 7) ? static_cast<int>(image.stride) : 1;
  backStep = -crossStep;
  crossLength = static_cast<int>(4 * s);
  const unsigned twice = 2 * s;
  const unsigned b = twice >= 16 ? 8 : twice >= 8 ? 7 : twice >= 4 ? 6 : 5;
  const int walkStep = 1 << (b - 4);
  const int index = ((SquareAngle::CalcAngleValue(v.x, v.y, b) & ((1 << b) - 1)) + 1) >> 1;
  const Vector w = SquareAngle::CalcAngleVector(index, b - 1);
  const int n = (static_cast<int>(length) - walkStep) / walkStep;
  // A side joins contour cells by their top-left samples, half a step up and left of the contour:
  // on a sloping side the cross samples then sit off the contour by half a step times the slope,
  // inward on some turns of the frame and outward on others. The walk starts half a step along the
  // side, on the contour's own row or column. At the one-pixel step that is no whole pixel: it starts
  // on the one that leans the samples outward, to the quiet side of the region (its corners run
  // clockwise, its inside on the right), not into its own structure.
  const bool acrossRows = crossStep != 1;
  const std::int32_t slopeSign = acrossRows ? v.y : -v.x;
  const int half = s == 1 ? (slopeSign > 0 ? 1 : 0) : static_cast<int>(s / 2);
  const Point along{acrossRows ? half : 0, acrossRows ? 0 : half};
  // A walk that runs through without holding the edge (a corner of the region off the side, so that
  // it starts inside the symbol's own bar) says nothing of the side: the walk from the other end
  // judges it then, as it does when the first walk breaks off.
  const auto held = [this] {
    const unsigned count = gradientStack.Count();
    return count != 0 && 3u * static_cast<unsigned>(strongCount) >= count;
  };
  if (!Walk(image, Point{side.start.x + along.x, side.start.y + along.y}, w, n) || !held()) {
    const Point back{side.end.x + along.x, side.end.y + along.y};
    if (!Walk(image, back, Vector{-w.x, -w.y}, n) || !held()) return false;
  }
  const unsigned count = gradientStack.Count();
  strength = static_cast<std::int32_t>(static_cast<unsigned>(strength) / count);
  bright = brightLeft;
  if (q >= 3 && q <= 6) bright = !bright;
  return true;
}

bool EdgeGroup2::CheckRegion(const Region& r, unsigned minSide) {
  const Point* c = r.corner;
  const unsigned d01 = Cheb(c[0], c[1]), d12 = Cheb(c[1], c[2]), d23 = Cheb(c[2], c[3]), d30 = Cheb(c[3], c[0]);
  const unsigned d02 = Cheb(c[0], c[2]), d13 = Cheb(c[1], c[3]);
  // The least size is a length in any direction: a Chebyshev length is 0.71 of it at 45 degrees,
  // where a turned symbol's smallest squares would fall below the least side that admits them upright.
  const std::uint64_t least = static_cast<std::uint64_t>(minSide) * minSide;
  for (int i = 0; i < 4; ++i) {
    for (int j = i + 1; j < 4; ++j) {
      if (SquaredLength(c[i], c[j]) < least) return false;
    }
  }
  if (!Squarish(d01, d23) || !Squarish(d12, d30) || !Squarish(d02, d13)) return false;
  const unsigned maxA = d01 > d23 ? d01 : d23, minA = d01 > d23 ? d23 : d01;
  const unsigned maxB = d12 > d30 ? d12 : d30, minB = d12 > d30 ? d30 : d12;
  return 2 * maxB <= 3 * minA && 2 * maxA <= 3 * minB;
}

bool EdgeGroup2::CheckDot(const GrayImage& image, const Region& region, const CalcDotSubroutine& dotCheck, Dot& dot) {
  const unsigned w = image.width, h = image.height;
  unsigned s;
  if (h <= 480) {
    s = w <= 640 ? 12 : w * 12 / 640;
  } else if (w <= 640) {
    s = h * 12 / 480;
  } else {
    s = (4 * h) / 480 < (4 * w) / 640 ? w * 12 / 640 : h * 12 / 480;
  }
  return dotCheck.Start(image, region, s, 8, dot);
}

bool EdgeGroup2::CalcLPattern(const GrayImage& image, const Region& r, const JudgeEdgeLineSubroutine& judge,
                              unsigned step, bool diagonal, LPattern& l, bool& single, bool& parallel) {
  single = false;
  parallel = false;
  int best = -1, second = -1;
  std::int32_t bestStrength = 0, secondStrength = 0;
  bool polarity[4] = {false, false, false, false};
  auto side = [&r](int i) { return LineSegment{r.corner[i & 3], r.corner[(i + 1) & 3]}; };
  // A stub side, where the group's extremes meet at a ragged corner, is a sliver of the side across
  // from it, which a symbol's sides never are: judged on a few samples, its mean edge strength would
  // outrank the long sides and spoil the L.
  unsigned length[4];
  for (int i = 0; i < 4; ++i) length[i] = Cheb(r.corner[i], r.corner[(i + 1) & 3]);
  for (int i = 0; i < 4; ++i) {
    if (4 * length[i] < length[(i + 2) & 3]) continue;
    if (!judge.Start(image, side(i), step, diagonal, polarity[i])) continue;
    const std::int32_t s = judge.strength;
    if (best < 0 || s > bestStrength) {
      second = best;
      secondStrength = bestStrength;
      best = i;
      bestStrength = s;
    } else if (second < 0 || s == bestStrength || s > secondStrength) {
      second = i;
      secondStrength = s;
    }
  }
  if (best < 0) return false;
  if (second < 0) {
    l.first = side(best);
    single = true;
    return false;
  }
  if (((best - second) & 3) == 2) {
    l.first = side(best);
    l.second = side(second);
    single = true;
    parallel = true;
    return false;
  }
  const int k = ((second - best) & 3) == 1 ? second : best;  // the shared corner
  l.first = side(k - 1);
  l.second = side(k);
  const bool p0 = polarity[(k - 1) & 3], p1 = polarity[k & 3];
  if (p0 != p1) return false;
  l.flag = !p0;
  return true;
}

bool EdgeGroup2::CalcAllPattern(const GrayImage& image, const JudgeEdgeLineSubroutine& judge,
                                const CalcDotSubroutine& dotCheck, unsigned step, Region& region, bool& regionFound,
                                LPattern& axisL, bool& axisLFound, LPattern& diagonalL, bool& diagonalLFound,
                                LineSegment& edge, bool& edgeFound, LineSegment& centreLine, bool& centreLineFound,
                                CircleArea& circle, bool& circleFound, Dot& dot, bool& dotFound,
                                bool dotWanted) const {
  regionFound = axisLFound = diagonalLFound = edgeFound = centreLineFound = circleFound = dotFound = false;
  const unsigned minSide = 8 * step;
  Region r, d;
  CalcRegions(r, d);
  if (CheckRegion(r, minSide)) {
    region = r;
    regionFound = !AnySideIn(r, DiagonalFamily);
  }
  if (dotWanted && CheckDot(image, r, dotCheck, dot)) dotFound = true;
  auto halfway = [](const LPattern& l) {
    return LineSegment{Mid(l.first.start, l.second.end), Mid(l.first.end, l.second.start)};
  };
  if (CalcLPattern(image, r, judge, step, false, axisL, edgeFound, centreLineFound)) {
    axisLFound = true;
    edgeFound = false;
  } else if (edgeFound) {
    edge = axisL.first;
    if (centreLineFound) centreLine = halfway(axisL);
  }
  if (CheckRegion(d, minSide)) {
    if (regionFound) {
      Rectangle box;
      Geometry::CalcRectangle(d, box);
      circle = CircleArea{box.left, box.top, box.right, box.bottom};
      circleFound = true;
    } else {
      region = d;
      regionFound = !AnySideIn(d, AxisFamily);
    }
  }
  bool single = false, parallel = false;
  if (CalcLPattern(image, d, judge, step, true, diagonalL, single, parallel)) {
    diagonalLFound = true;
    edgeFound = false;
  } else {
    if (!edgeFound && single) {
      edgeFound = true;
      edge = diagonalL.first;
    }
    if (!centreLineFound && parallel) {
      centreLine = halfway(diagonalL);
      centreLineFound = true;
    }
  }
  if (regionFound) {
    if (axisLFound || diagonalLFound || centreLineFound) {
      centreLineFound = false;
    } else {
      regionFound = false;
    }
  }
  return true;
}

bool EdgeGroup2::Compose(const EdgeGroup2& o) {
  bool changed = false;
  auto take = [&changed](Point& mine, const Point& theirs, bool better) {
    if (better) {
      mine = theirs;
      changed = true;
    }
  };
  take(rightmost, o.rightmost, o.rightmost.x > rightmost.x);
  take(leftmost, o.leftmost, o.leftmost.x < leftmost.x);
  take(bottommost, o.bottommost, o.bottommost.y > bottommost.y);
  take(topmost, o.topmost, o.topmost.y < topmost.y);
  take(bottomRight, o.bottomRight, o.bottomRight.x + o.bottomRight.y > bottomRight.x + bottomRight.y);
  take(topLeft, o.topLeft, o.topLeft.x + o.topLeft.y < topLeft.x + topLeft.y);
  take(topRight, o.topRight, o.topRight.x - o.topRight.y > topRight.x - topRight.y);
  take(bottomLeft, o.bottomLeft, o.bottomLeft.x - o.bottomLeft.y < bottomLeft.x - bottomLeft.y);
  flat = flat || o.flat;
  inside = inside && o.inside;
  return changed;
}

void EdgeGroupRegion::Set(const Region& r) {
  region = r;
  Geometry::CalcRectangle(r, bounds);
  bounds.left -= 8;
  bounds.top -= 8;
  bounds.right += 8;
  bounds.bottom += 8;
}

bool EdgeGroupRegion::IsNear(const EdgeGroupRegion& a, const EdgeGroupRegion& b) {
  for (const Point& p : b.region.corner) {
    if (Geometry::IsIncluding(a.bounds, p)) return true;
  }
  return false;
}

bool EdgeGroupGroup::ResisterEdgeGroup(const EdgeGroup2& group) {
  EdgeGroupWithDecodedFlag e;
  static_cast<EdgeGroup2&>(e) = group;
  e.decoded = false;
  e.Initialize();
  bool merged = false;
  for (EdgeGroupWithDecodedFlag* r = stack.first; r <= stack.top;) {
    if (r->IsNearly(e) && r->Compose(e)) {
      r->Initialize();
      e = *r;
      for (EdgeGroupWithDecodedFlag* q = r; q < stack.top; ++q) *q = *(q + 1);
      --stack.top;
      merged = true;
      r = stack.first;
    } else {
      ++r;
    }
  }
  if (EdgeGroupWithDecodedFlag* slot = stack.PushSlot()) {
    *slot = e;
    slot->decoded = !merged;
  }
  return merged;
}

}  // namespace DEC2DZarn
