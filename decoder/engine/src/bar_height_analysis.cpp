#include "engine/bar_height_analysis.h"

#include <initializer_list>

#include "core/geometry.h"
#include "core/pixel_walk.h"
#include "engine/edge_group.h"

namespace DEC2DZarn {

int Orientation(const Vector& v) { return OrientationClass(v); }

namespace {

Point Coordinates(const GrayImage& image, const std::uint16_t* p) {
  Point c;
  image.ToCoordinates(p, c.x, c.y);
  return c;
}

}  // namespace

BarHeightAnalysis::BarHeightAnalysis(GradientSampling& s, const RingStackInterface<Region>& labels)
    : sampling(&s), labelRegions(&labels), histogram{}, total{}, failLimit(1), failCount(0), spacing(1),
      direction{0}, tolerance(3), lastGood(nullptr), maxContrast(0), contrastSum(0), contrastCount(0),
      skipCount(0), state(0), skipBudget(0), shortBarEnds(false), endRun(0), quietRun(0), runLimit(0),
      sinceEdge(0), edgeGap(0), lastGap(0), tiltRun(0), tiltFrom(0), tiltTo(0), ownEdge(false), halfStep(false),
      phaseOpen(false) {}

void BarHeightAnalysis::Sample(const GrayImage& image, const CyclePatternSegment<5u>& cross,
                               CrossSamples& out) const {
  ++sections;
  // One walk takes the levels and the gradients (nearly every section passes the level test); the
  // gradients go to bins of their own, added to the histogram only when the section passes.
  const std::uint32_t space = cross.multiple >> 1 > 1 ? cross.multiple >> 1 : 1;
  for (std::uint32_t& b : out.bins) b = 0;
  GradientWalk walk(sampling->threshold, space, image.stride, out.bins);
  out.lo = 0xFFFFu;
  out.hi = 0;
  SampleCross(cross, image.stride, walk, &out.lo, &out.hi);
  out.largest = walk.largest;
  out.count = walk.count;
  // The samples are half a step wide and a step apart: the edges of perfectly sharp bars upright in the
  // frame can all fall between them, at every section alike. When the section through the start shows
  // bars in its levels and no edge at all in its samples, the measurement takes its gradients half a
  // step on, at every section, so that the bars' ends are judged as on any other symbol; the levels
  // stay those of the sections themselves.
  const bool open = phaseOpen;
  phaseOpen = false;
  if (!(halfStep || (open && out.count == 0 && out.hi >= out.lo + 63))) return;
  CyclePatternSegment<5u> half = cross;
  if (open && OnModuleGrid(image, cross, space)) return;
  if (!HalfStepOn(image, cross, space, half, 0)) return;
  for (std::uint32_t& b : out.bins) b = 0;
  GradientWalk more(sampling->threshold, space, image.stride, out.bins);
  SampleCross(half, image.stride, more, nullptr, nullptr);
  out.largest = more.largest;
  out.count = more.count;
  if (open) halfStep = more.count != 0;
}

// Bars run on along themselves: the section moved half a step along them shows no edge, on one side at
// least (the other may hold the bars' ends). A grid of sharp modules (a matrix code's) shows the edges
// between its rows on both sides, and again further along: the separator between a stacked symbol's rows
// is such a grid too, but only a few modules high, with the rows' bars beyond it.
bool BarHeightAnalysis::OnModuleGrid(const GrayImage& image, const CyclePatternSegment<5u>& cross,
                                     unsigned space) const {
  CyclePatternSegment<5u> moved = cross;
  for (const int reach : {1, static_cast<int>(kGridReach)}) {
    for (const int side : {1, -1}) {
      if (!HalfStepOn(image, cross, space, moved, side * reach)) return false;
      std::uint32_t bins[16] = {};
      GradientWalk walk(sampling->threshold, space, image.stride, bins);
      SampleCross(moved, image.stride, walk, nullptr, nullptr);
      if (walk.count < kGridEdges) return false;
    }
  }
  return true;
}

bool BarHeightAnalysis::HalfStepOn(const GrayImage& image, const CyclePatternSegment<5u>& cross, unsigned space,
                                   CyclePatternSegment<5u>& half, int along) const {
  const std::int32_t stride = static_cast<std::int32_t>(image.stride), m = static_cast<std::int32_t>(cross.multiple);
  if (cross.multiple <= space || cross.count == 0 || 2 * m >= stride) return false;
  // Each step as (dx, dy): a step moves at most the multiple in each direction, below half the stride.
  std::int32_t sx[4], sy[4];
  for (int j = 0; j < 4; ++j) {
    const std::int32_t v = cross.steps[j];
    sy[j] = (v + (v < 0 ? -stride / 2 : stride / 2)) / stride;
    sx[j] = v - sy[j] * stride;
  }
  const std::int32_t cx = sx[0] * static_cast<std::int32_t>(space) / m;
  const std::int32_t cy = sy[0] * static_cast<std::int32_t>(space) / m;
  // Along the bars: the move across them turned a quarter, one way or the other, as many half steps as asked.
  const std::int32_t dx = along == 0 ? cx : -along * cy, dy = along == 0 ? cy : along * cx;
  if (dx == 0 && dy == 0) return false;
  // Both ends of the moved section, with the sample's reach, must lie in the frame.
  const std::int64_t rounds = (cross.count - 1) >> 2;
  std::int64_t lastX = rounds * (sx[0] + sx[1] + sx[2] + sx[3]), lastY = rounds * (sy[0] + sy[1] + sy[2] + sy[3]);
  for (std::uint32_t j = 0; j < ((cross.count - 1) & 3); ++j) {
    lastX += sx[j];
    lastY += sy[j];
  }
  int x0, y0;
  image.ToCoordinates(cross.start.pixel, x0, y0);
  const std::int64_t w = static_cast<std::int64_t>(image.width) - static_cast<std::int64_t>(space);
  const std::int64_t h = static_cast<std::int64_t>(image.height) - static_cast<std::int64_t>(space);
  auto inside = [&](std::int64_t x, std::int64_t y) { return x >= 0 && y >= 0 && x < w && y < h; };
  if (!inside(x0 + dx, y0 + dy) || !inside(x0 + lastX + dx, y0 + lastY + dy)) return false;
  half.start.pixel = cross.start.pixel + dx + dy * stride;
  return true;
}

bool BarHeightAnalysis::Judge(const CrossSamples& s, unsigned space, const PtrPoint& at) const {
  const unsigned contrast = s.hi - s.lo;
  if (contrast < 63 || 3 * contrast < maxContrast) return true;
  if (8 * contrast > 10 * maxContrast) maxContrast = contrast;
  contrastSum += contrast;
  contrastCount += 1;
  sampling->histogram = &histogram;
  sampling->spacing = space;
  for (int k = 0; k < 16; ++k) histogram.bins[k] += s.bins[k];
  histogram.largest = s.largest > histogram.largest ? s.largest : histogram.largest;
  histogram.count += s.count;
  histogram.secondCount += s.count;
  if (histogram.IsDirectionBar(direction, tolerance)) {
    *lastGood = at;
    for (int k = 0; k < 16; ++k) total.bins[k] += histogram.bins[k];
    if (histogram.largest > total.largest) total.largest = histogram.largest;
    total.count += histogram.count;
    total.secondCount += histogram.secondCount;
    histogram.Clear();
    failCount = 0;
    if (endRun != 0) passedBarEnds = true;
    endRun = 0;
    return false;
  }
  // A section through the ends of short bars among long ones (a 4-state code's tracker, ascenders
  // and descenders) keeps the bars' contrast but shows edges across them, over several sections when
  // the bars are turned. Where the caller allows it, up to six of them in a row are passed over, their
  // samples dropped so that only a section with bars of its own goes on with the bars.
  if (shortBarEnds && 4 * contrast >= 3 * maxContrast && endRun < 6) {
    ++endRun;
    histogram.Clear();
    return false;
  }
  failCount += 1;
  return failCount == failLimit;
}

bool BarHeightAnalysis::Start(const GrayImage& image, const CyclePatternSegment<5u>& cross,
                              const PtrPoint& at) const {
  if (skipBudget != 0) {
    --skipBudget;
    if (skipCount >= 4) return false;
    ++skipCount;
  }
  if (cross.count == 0) return true;
  CrossSamples s;
  Sample(image, cross, s);
  return Judge(s, cross.multiple >> 1 > 1 ? cross.multiple >> 1 : 1, at);
}

// The walk's state at the start of a belt.
inline void BarHeightAnalysis::BeginBelt(const CodeAnalysisBelt& belt, Direction<4u> dir, unsigned tol, unsigned limit,
                                         unsigned space, PtrPoint& good) const {
  histogram.Clear();
  failCount = 0;
  endRun = 0;
  maxContrast = 0;
  skipCount = 0;
  direction = dir;
  tolerance = tol;
  failLimit = limit;
  spacing = space;
  lastGood = &good;
  good = belt.along.start;
}

bool BarHeightAnalysis::Start(const GrayImage& image, const CodeAnalysisBelt& belt, Direction<4u> dir,
                              unsigned tol, unsigned limit, unsigned space, PtrPoint& good) const {
  BeginBelt(belt, dir, tol, limit, space, good);
  CyclePatternSegment<5u> cross = belt.cross;
  return belt.Walk(image.stride, [&](std::uint16_t* p) {
    cross.start.pixel = p + belt.offset;
    return Start(image, cross, PtrPoint{p});
  });
}

bool BarHeightAnalysis::WalkBelt(const GrayImage& image, const CodeAnalysisBelt& belt, Direction<4u> dir,
                                 unsigned tol, unsigned limit, unsigned space, PtrPoint& good, CrossSamples& first,
                                 bool replay) const {
  BeginBelt(belt, dir, tol, limit, space, good);
  CyclePatternSegment<5u> cross = belt.cross;
  bool atFirst = true;
  return belt.Walk(image.stride, [&](std::uint16_t* p) {
    cross.start.pixel = p + belt.offset;
    if (!atFirst) return Start(image, cross, PtrPoint{p});
    // The first position: the skip count is nought here, so a skip budget never passes it over.
    atFirst = false;
    if (skipBudget != 0) {
      --skipBudget;
      ++skipCount;
    }
    if (cross.count == 0) return true;
    if (!replay) Sample(image, cross, first);
    return Judge(first, cross.multiple >> 1 > 1 ? cross.multiple >> 1 : 1, PtrPoint{p});
  });
}

bool BarHeightAnalysis::Measure(const GrayImage& image, const RectangleBorder& border, const PtrPoint& start,
                                Direction<4u> dir, unsigned step, unsigned tol, unsigned crossLength, unsigned skip,
                                unsigned shortLimit, unsigned shortWidth, LineSegmentWithWidth& out) const {
  const Point p = Coordinates(image, start.pixel);
  if (IsIncludedInSearchedRegions(*labelRegions, p, dir)) {
    state = 2;
    return false;
  }
  state = 0;
  CodeAnalysisBelt front, back;
  const Direction<4u> cross{(dir.value & 15) + 8};
  if (!CodeAnalysisBelt::CreateFrontAndBackBelt(image, p, start, crossLength, dir, step, cross, step, border, front,
                                                back)) {
    state = 1;
    return false;
  }
  unsigned limit = tol - 3;
  if (limit == 0) limit = 1;
  if (limit >= 5) limit = 4;
  contrastSum = contrastCount = 0;
  total.Clear();
  // Both belts begin with the section through the start, taken in the same state: it is sampled once.
  PtrPoint e1, e0;
  CrossSamples first;
  halfStep = false;
  phaseOpen = true;
  skipBudget = skip;
  if (!WalkBelt(image, front, dir, tol, limit, step, e1, first, false)) state = 1;
  out.lineSegment.end = Coordinates(image, e1.pixel);
  skipBudget = skip;
  if (!WalkBelt(image, back, dir, tol, limit, step, e0, first, true)) state = 1;
  out.lineSegment.start = Coordinates(image, e0.pixel);
  halfStep = phaseOpen = false;
  if (contrastCount == 0) return false;
  const unsigned length = static_cast<unsigned>(Geometry::CalcChebyshevDistance(out.lineSegment));
  const unsigned avg = contrastSum / contrastCount;
  contrastSum = avg;
  unsigned sum = 0;
  for (std::uint32_t b : total.bins) sum += b;
  if (avg == 0) return false;
  const unsigned q = (32 * sum) / avg;
  if (q < contrastCount) return false;
  out.width = 3072 / (q / contrastCount);
  if (length < shortLimit) {
    out.width = shortWidth;
    return true;
  }
  CodeDirectionElement storage[16];
  auto elements = StackInterface<CodeDirectionElement>::Over(storage, 16);
  if (!total.Analyze(image, elements)) return false;
  return elements.Count() <= 1;
}

bool BarHeightAnalysis::Start(const GrayImage& image, const RectangleBorder& border, const PtrPoint& start,
                              Direction<4u> dir, unsigned step, unsigned tol, LineSegmentWithWidth& out,
                              unsigned crossLength) const {
  return Measure(image, border, start, dir, step, tol, crossLength, 0, 16, 24, out);
}

bool BarHeightAnalysis::Start(const GrayImage& image, const RectangleBorder& border, const PtrPoint& start,
                              Direction<4u> dir, unsigned tol, unsigned crossLength, unsigned step,
                              const LineSegment& previous, LineSegmentWithWidth& out) const {
  const unsigned h = static_cast<unsigned>(Geometry::CalcChebyshevDistance(previous));
  const unsigned skip = h < 16 * step ? 0 : (h - 16 * step) / (2 * step);
  return Measure(image, border, start, dir, step, tol, crossLength, skip, 8 * step, 12 * step, out);
}

bool BarHeightAnalysis::Start(const GrayImage& image, const LineSegment& segment, const RectangleBorder& border,
                              unsigned minimum) const {
  LineSegment t;
  if (!Geometry::TrimLineSegment(segment, border, t)) {
    failCount += 1;
    return failCount >= failLimit;
  }
  PtrManhattanLineSegment walk;
  walk.Set(image, t);
  sampling->histogram = &histogram;
  sampling->spacing = spacing >> 1 > 1 ? spacing >> 1 : 1;
  GradientWalk gradients(sampling->threshold, sampling->spacing, image.stride, histogram.bins);
  SampleLineGradients(walk, static_cast<int>(spacing == 0 ? 1 : spacing), image.stride, gradients);
  gradients.AddCountsTo(histogram);
  if (minimum < (spacing * histogram.secondCount) / 2 && histogram.ExistDirectionBar(direction, tolerance)) {
    histogram.Clear();
    failCount = 0;
    return false;
  }
  failCount += 1;
  return failCount >= failLimit;
}

// The check's samples are half a step wide and the lines a step apart: a perfectly sharp edge between
// two lines shows in neither. Whether a line crosses any edge at all is judged on samples moved back
// towards the previous line as well, one every half step, so that no edge is missed. A shift that would
// read beyond the frame is left out. The shifts in pixels, the line's own first; their count.
unsigned BarHeightAnalysis::EdgeShifts(const GrayImage& image, const LineSegment& t, const Vector& step,
                                       std::int32_t (&shifts)[8]) const {
  const int s = static_cast<int>(spacing), w = spacing >> 1 > 1 ? static_cast<int>(spacing >> 1) : 1;
  unsigned n = 0;
  const int lowX = t.start.x < t.end.x ? t.start.x : t.end.x, highX = t.start.x < t.end.x ? t.end.x : t.start.x;
  const int lowY = t.start.y < t.end.y ? t.start.y : t.end.y, highY = t.start.y < t.end.y ? t.end.y : t.start.y;
  for (int j = 0; j * w < s && n < 8; ++j) {
    const int dx = -(step.x * j * w) / s, dy = -(step.y * j * w) / s;
    if (lowX + dx < 0 || lowY + dy < 0 || highX + dx + w >= static_cast<int>(image.width) ||
        highY + dy + w >= static_cast<int>(image.height)) {
      break;
    }
    shifts[n++] = dx + dy * static_cast<std::int32_t>(image.stride);
  }
  return n;
}

// The line's points with an edge at any of the shifts, those at its own, and its longest stretch of
// points in a row with an edge.
BarHeightAnalysis::LineEdges BarHeightAnalysis::CountEdges(const GrayImage& image, const LineSegment& t,
                                                           const std::int32_t* shifts, unsigned n) const {
  const int s = static_cast<int>(spacing), w = spacing >> 1 > 1 ? static_cast<int>(spacing >> 1) : 1;
  PtrManhattanLineSegment walk;
  walk.Set(image, t);
  const std::uint32_t threshold = sampling->threshold, strong = StrongEdgeLevel();
  const std::int32_t below = w * static_cast<std::int32_t>(image.stride);
  LineEdges c{};
  unsigned run = 0;
  std::uint64_t levels = 0;
  walk.Walk(s, [&](std::uint16_t* p, std::int32_t) {
    ++c.points;
    bool edge = false;
    for (unsigned j = 0; j < n; ++j) {
      const std::uint16_t* q = p + shifts[j];
      const int a = q[0], b = q[w], cc = q[below], d = q[below + w];
      const int gy = a + b - cc - d, gx = b + d - a - cc;
      const std::uint32_t g = static_cast<std::uint32_t>((gy < 0 ? -gy : gy) + (gx < 0 ? -gx : gx)) >> 1;
      if (!edge && g > threshold) {
        edge = true;
        // The lightest of the samples that show the edge: its light side.
        const int ab = a > b ? a : b, cd = cc > d ? cc : d;
        levels += static_cast<std::uint32_t>(ab > cd ? ab : cd);
        ++c.edges;
        c.own += j == 0 ? 1 : 0;
        if (++run > c.longest) {
          c.longest = run;
          c.longestEnd = c.points;
        }
      }
      if (g > strong) {
        ++c.strong;
        break;
      }
    }
    if (!edge) run = 0;
  });
  c.level = c.edges == 0 ? 0 : static_cast<unsigned>(levels / c.edges);
  return c;
}

// An edge along the line shows in nearly all of its points; noise and specks in fewer. The line runs
// along the bars only to the nearest of the searched directions: an edge turned a little from it
// crosses each line over one stretch, and the next line over the stretch that follows on, so stretches
// that follow on line after line and add up to nearly a line's points are an edge crossed too. A
// stretch is a quarter of the line at least (bars turned two degrees or so from a tall line); print
// under the bars and a textured ground leave stretches that do not move on.
void BarHeightAnalysis::FollowStretch(const LineEdges& c) const {
  const unsigned stretch = c.points / 4 > kEdgeStretch ? c.points / 4 : kEdgeStretch;
  if (c.longest < stretch) {
    tiltRun = 0;
    return;
  }
  // Points [from, to) of this line; the stretch follows on when it moved on along the line from the
  // last one, overlapping it or within two points of it, and tiltRun adds the points it gained.
  const unsigned from = c.longestEnd - c.longest, to = c.longestEnd;
  if (tiltRun != 0 && from >= tiltFrom && from <= tiltTo + 2 && to > tiltTo) {
    tiltRun += to - tiltTo;
  } else if (tiltRun != 0 && to <= tiltTo && to + 2 >= tiltFrom && from < tiltFrom) {
    tiltRun += tiltFrom - from;
  } else {
    tiltRun = c.longest;
  }
  tiltFrom = from;
  tiltTo = to;
}

// Lines in a row across one edge make one edge; edgeGap is the widest bar-free run between two.
void BarHeightAnalysis::NoteEdgeCrossed(const LineEdges& c, bool ownShift) const {
  // An edge between two levels both far below the paper's (the ground beyond the label's edge, its
  // grain or a shadow) is no bar's: the samples across a bar's edge take in the space beside it, far
  // lighter than a third of the paper's level even where blur greys a narrow space.
  const bool dim = 3 * c.level < paperLevel;
  const bool across = !dim && (4 * c.edges >= 3 * c.points || 4 * tiltRun >= 3 * c.points);
  if (across) tiltRun = 0;
  if (across && sinceEdge != 0 && edgeGap < sinceEdge) edgeGap = sinceEdge;
  if (across && sinceEdge != 0) lastGap = sinceEdge;
  sinceEdge = across ? 0 : sinceEdge + 1;
  if (ownShift && 4 * c.own >= 3 * c.points) ownEdge = true;
}

// The level at which a line's sample shows a bar's edge for certain: an eighth of the bars' contrast where
// the caller gave it. Paper with heavy noise passes the sampling's own level at most points of a line
// (noise of 6 grey levels in 255 does), where a bar's edge, blurred over two or three pixels, shows well
// above the eighth.
std::uint32_t BarHeightAnalysis::StrongEdgeLevel() const {
  const std::uint32_t own = sampling->threshold, eighth = barContrast / 8;
  return eighth > own ? eighth : own;
}

// Ground without bars (lines that show hardly a bar's edge at any point: a line turned a little from
// bars still crosses them over stretches, a line of a few points shows nothing) as wide as six mean
// elements is past the bars' end. The walk's limit of positions is in steps, and at two pixels a step it
// asks for more ground than a small symbol's quiet zone and the print beyond it leave: print 13 modules
// from a symbol at 2 pixels a module was walked into, and the two went to the decoders as one field.
// Where the walk meets such print after that ground, the field ends at the ground (out := the line
// where the ground was wide enough); where it meets none, the walk ends as it did.
bool BarHeightAnalysis::PrintBeyondQuietGround(Line& out, Line& quietEnd, bool& quietSeen) const {
  if (quietRun == 0) return false;
  if (!quietSeen) {
    // Half as wide again as the quiet run: a GS1 DataBar's finder holds a space of up to nine modules,
    // some four and a half of its mean elements, with its bars going on past it.
    const unsigned ground = quietRun + quietRun / 2;
    if (failCount * spacing >= ground && bareRun * spacing >= ground) {
      quietSeen = true;
      quietEnd = out;
    }
    return false;
  }
  if (!printCrossed) return false;
  out = quietEnd;
  return true;
}

bool BarHeightAnalysis::CheckLineAcross(const GrayImage& image, const LineSegment& segment,
                                        const RectangleBorder& border, unsigned minimum, const Vector& step) const {
  LineSegment t;
  if (spacing != 0 && Geometry::TrimLineSegment(segment, border, t)) {
    std::int32_t shifts[8];
    const unsigned n = EdgeShifts(image, t, step, shifts);
    const LineEdges c = CountEdges(image, t, shifts, n);
    if (c.edges == 0) {
      // The paper's level: the lightest middle of a line without edges.
      const unsigned level = *image.At((t.start.x + t.end.x) / 2, (t.start.y + t.end.y) / 2);
      if (level > paperLevel) paperLevel = level;
    }
    FollowStretch(c);
    NoteEdgeCrossed(c, n != 0);
    const bool whole = c.points >= kBarePoints;
    bareRun = whole && 8 * c.strong <= c.points ? bareRun + 1 : 0;
    printCrossed = whole && 2 * c.strong >= c.points;
  }
  if (!Start(image, segment, border, minimum)) return false;
  // The run without bars is long enough. Among bars whose edges the check's own samples miss it
  // goes on while no two edges crossed and no edge and this line lay quietRun apart: past a quiet
  // zone, a lone edge (a label's border) is no bar. Where the own samples see some of the edges
  // (half of sharp bars', all of blurred ones') the check finds bars every few elements and runLimit
  // bounds the run; where they have seen none (sharp bars with every edge between the lines) the
  // run is no measure of the bars, and only the quiet ground ends it.
  return quietRun == 0 || sinceEdge * spacing >= quietRun || edgeGap * spacing >= quietRun ||
         (ownEdge && failCount >= runLimit);
}

bool BarHeightAnalysis::Start(const GrayImage& image, const Line& lineA, const Line& lineB,
                              const RectangleBorder& border, unsigned, const Line& start, const Vector& step,
                              Direction<4u> dir, unsigned tol, unsigned limit, Line& out) const {
  histogram.Clear();
  direction = dir;
  tolerance = tol;
  failLimit = limit;
  failCount = 0;
  spacing = static_cast<unsigned>(Geometry::CalcChebyshevDistance(step));
  sinceEdge = 0;
  edgeGap = 0;
  lastGap = 0;
  tiltRun = tiltFrom = tiltTo = 0;
  ownEdge = false;
  paperLevel = 0;
  bareRun = 0;
  printCrossed = false;
  printMet = false;
  const RectangleBorder inner = RectangleBorder::FromImage(image, 1);
  Line line = start;
  Line quietEnd = start;
  bool quietSeen = false;
  const std::int64_t e2 = Geometry::CalcEuclideanDistance(step);  // the step's length, the same at every position
  // Each position moves the line by one step; the image border ends the walk at the latest.
  // The frame cuts the bars only where they still run up to it: where its border ends the walk, the
  // ground without edges so far may already be the symbol's quiet zone, or more than half the limit of
  // positions without bars (a stacked row fitted into the frame ends some 24-40 pixels from its edge),
  // or the walk has crossed such ground already between two edges (the label's border beyond it, up
  // to the frame's edge when the symbol fills the frame; the ground between two edges spans a step
  // more than the lines between them), or the quiet zone holds one lone edge (the label's border, the
  // ground beyond it).
  groundAtFrame = 0;
  auto atFrameEdge = [&]() {
    const bool end = quietRun != 0 && (sinceEdge * spacing >= quietRun || (edgeGap + 1) * spacing >= quietRun ||
                                       2 * sinceEdge > failLimit || 2 * edgeGap > failLimit ||
                                       (lastGap + sinceEdge) * spacing >= quietRun);
    if (!end) groundAtFrame = sinceEdge * spacing;
    return end;
  };
  for (unsigned guard = 0; guard < 4 * (image.width + image.height) + 8; ++guard) {
    Point p, q;
    if (!Geometry::CalcCrossPoint(line, lineA, p) || !Geometry::CalcCrossPoint(line, lineB, q)) return false;
    LineSegment t;
    if (!Geometry::TrimLineSegment(LineSegment{p, q}, inner, t)) return atFrameEdge();
    const Vector u{t.end.x - t.start.x, t.end.y - t.start.y};
    const std::int64_t e1 = Geometry::CalcEuclideanDistance(u);
    if (e1 * e2 == 0) return false;
    const std::int64_t cosine =
        ((static_cast<std::int64_t>(u.x) * step.x + static_cast<std::int64_t>(u.y) * step.y) * 65536) / (e1 * e2);
    if (cosine > 56754 || cosine < -56754) return false;
    Rectangle bounds;
    Geometry::CalcRectangle(p, q, bounds);
    if (!Geometry::IsIncluding(bounds, t)) return atFrameEdge();
    if (Geometry::CalcManhattanDistance(t) < 4) return atFrameEdge();
    Point centre;
    Geometry::CalcCenterPoint(t.start, t.end, centre);
    if (IsIncludedInSearchedRegions(*labelRegions, centre, direction)) return true;
    out = line;
    const unsigned length = static_cast<unsigned>(Geometry::CalcChebyshevDistance(t));
    line.Move(step);
    const bool ended = CheckLineAcross(image, t, border, 2 * length, step);
    if (PrintBeyondQuietGround(out, quietEnd, quietSeen)) {
      // The seed for the print: a quiet zone's width into it, past its outermost bar.
      const int k = static_cast<int>(quietRun / (spacing == 0 ? 1 : spacing));
      const Point into{centre.x + k * step.x, centre.y + k * step.y};
      printMet = Geometry::IsIncluding(inner, into);
      printAt = into;
      return true;
    }
    if (ended) return true;
  }
  return false;
}

}  // namespace DEC2DZarn
