/*
 * Turns scan lines and contour tracks into the bars of a group, and those bars into the next scan
 * lines to try. TryContourTracking follows one bar from a point on it, at a level such as
 * GetThreshold gives, and pushes it as a segment. Once the group's bars are stacked,
 * CalcNextScanLineSegment judges their lengths, splits them at dividing points and fills the
 * candidate stack. CalcFringeStateValue needs the scan line, the begin pattern and lengths[2]
 * already set in the stretch, and marks how far each bar reaches on either side of that line.
 */
#include "core/geometry.h"
#include "postal/postal_pipeline.h"

namespace DEC2DZarn {

// The coordinate t runs from 0 at the line's start to its squared length at the end. On a line
// from (0,0) to (10,0), t = 50 gives x = 500 / 100 = 5. A line without length gives its start for
// every t.
Point PostalLinePoint(const LineSegment& line, std::int32_t t) {
  const std::int64_t vx = line.end.x - line.start.x, vy = line.end.y - line.start.y;
  const std::int64_t sq = vx * vx + vy * vy;
  if (sq == 0) return line.start;
  // Integer division cuts toward zero, so negative values are rounded by magnitude: with sq = 10,
  // 55 gives 6 and -55 gives -6.
  const auto nearest = [sq](std::int64_t n) { return n >= 0 ? (n + sq / 2) / sq : -((-n + sq / 2) / sq); };
  return Point{static_cast<std::int32_t>(line.start.x + nearest(t * vx)),
               static_cast<std::int32_t>(line.start.y + nearest(t * vy))};
}

// The second try differs only in one flag, and the stack is emptied first so that nothing from the
// failed try is mixed in.
bool PostalScanLine(const ScanSubroutine& scan, const GrayImage& image, const StackInterface<PickLineElement>& samples,
                    StackInterface<ScanElement>* elements, unsigned* contrast) {
  bool weak = false;
  elements->Clear();
  if (scan.Start(image, samples, *elements, true, 16, weak, *contrast)) return true;
  elements->Clear();
  return scan.Start(image, samples, *elements, false, 16, weak, *contrast);
}

// Multiplying by step makes the bounds test work in both directions. The last element may still
// serve as the neighbour; beyond it the call fails, yet current has moved on. On success current
// stays put: levels 40 and 181 give 110.
bool PostalCommonSubFrame::GetThreshold(ScanElements* it, unsigned short* threshold) const {
  const ScanElement* here = it->current;
  const ScanElement* next = here + it->step;
  if (it->step * (next - it->last) > 0) {
    it->current = next;
    return false;
  }
  *threshold = static_cast<unsigned short>((static_cast<unsigned>(here->level) + static_cast<unsigned>(next->level)) / 2);
  return true;
}

// Tracks the bar both ways from one start, fits a line through all the points found and cuts it to
// their extent. A false return leaves bars without a new segment, but points may already have been
// cleared and refilled.
bool PostalCommonSubFrame::TryContourTracking(const GrayImage& image, const LineSegment& scan, const Point& start,
                                              unsigned width, unsigned /*mode*/, StackInterface<Point>* points,
                                              bool side, unsigned short threshold,
                                              StackInterface<LineSegment>* bars) const {
  Vector v{0, 0};
  process_->CalcApproximativeVector(image, scan.start, scan.end, false, &v);
  if (side) v = Vector{-v.x, -v.y};
  points->Clear();
  if (start.x < 0 || start.y < 0 || start.x >= static_cast<int>(image.width) || start.y >= static_cast<int>(image.height))
    return false;
  Vector main{0, 0}, sides[2];
  tracking_->CalcStepVector(scan, &main, &sides[0], &sides[1]);
  if (side) {
    main = Vector{-main.x, -main.y};
    sides[0] = Vector{-sides[0].x, -sides[0].y};
    sides[1] = Vector{-sides[1].x, -sides[1].y};
  }
  // A start a pixel off a thin bar (rounding, smoothing lag) moves onto the darker neighbour
  // along the scan line.
  Point from = start;
  {
    Vector across{0, 0};
    process_->CalcApproximativeVector(image, scan.start, scan.end, false, &across);
    // Outside the image the level reads 65535, which is below no 16-bit threshold, so the start
    // can't be moved off the image.
    const auto level = [&image](const Point& p) -> unsigned {
      if (p.x < 0 || p.y < 0 || p.x >= static_cast<int>(image.width) || p.y >= static_cast<int>(image.height))
        return 65535u;
      return *image.At(p.x, p.y);
    };
    if (level(from) >= threshold) {
      const Point a{from.x + across.x, from.y + across.y}, b{from.x - across.x, from.y - across.y};
      const unsigned la = level(a), lb = level(b);
      if (la < threshold || lb < threshold) from = la <= lb ? a : b;
    }
  }
  const PtrPoint at{image.At(from.x, from.y)};
  Point max{0, 0}, min{0, 0}, max2{0, 0}, min2{0, 0};
  const bool first = tracking_->Enter(image, at, width, threshold, main, sides, points, &max, &min);
  const Vector back{-main.x, -main.y};
  const Vector backSides[2] = {Vector{-sides[0].x, -sides[0].y}, Vector{-sides[1].x, -sides[1].y}};
  // The count shows whether the second track added points even though it failed. Those points take
  // part in the fit, so their extremes must widen the box as well.
  const unsigned before = points->Count();
  const bool second = tracking_->Enter(image, at, width, threshold, back, backSides, points, &max2, &min2);
  if (!first && !second) return false;
  if (!first) {
    max = max2, min = min2;
  } else if (second || points->Count() > before) {
    tracking_->UpdateMax(max2, &max);
    tracking_->UpdateMin(min2, &min);
  }
  Line line{0, 0, 0};
  ArrayIterator<Point> all = ArrayIterator<Point>::Forward(points->first, points->top);
  if (v.x != 0) {
    Geometry::CalcLineX(all, line, -1);
  } else {
    Geometry::CalcLineY(all, line, -1);
  }
  LineSegment bar{};
  if (!CalcBarLineSegment(image, line, max, min, &bar)) return false;
  // The alignment reaches the bar through the iterator, so the result is taken from one[0], not
  // from bar.
  LineSegment one[1] = {bar};
  ArrayIterator<LineSegment> it = ArrayIterator<LineSegment>::Forward(one, one);
  if (!analyzer_->AlignBardirection(1, scan, &it)) return false;
  return bars->Push(one[0]);
}

// Extends the four sides of the box spanned by p and q to full lines and crosses each with the
// fitted line; a parallel side gives no point. The two inner crossings bound the bar.
bool PostalCommonSubFrame::CalcBarLineSegment(const GrayImage& /*image*/, const Line& line, const Point& p,
                                              const Point& q, LineSegment* bar) const {
  const Line box[4] = {Line{0, 1, -q.y}, Line{1, 0, -p.x}, Line{1, 0, -q.x}, Line{0, 1, -p.y}};
  struct Crossing {
    Point p;
    int value;
  } list[4];
  unsigned n = 0;
  for (const Line& l : box) {
    Point x{0, 0};
    if (Geometry::CalcCrossPoint(line, l, x)) list[n++] = Crossing{x, 0};
  }
  if (n < 2) return false;
  // The inner crossings have the smallest sums of distances to the others. For points at 0, 2, 8
  // and 20 along the line the sums are 30, 26, 26 and 50, so 2 and 8 sort first.
  for (unsigned i = 0; i < n; ++i) {
    for (unsigned j = 0; j < n; ++j) list[i].value += Geometry::CalcChebyshevDistance(list[i].p, list[j].p);
  }
  // Ascending by value; four entries at most.
  for (unsigned i = 1; i < n; ++i) {
    const Crossing c = list[i];
    unsigned j = i;
    for (; j > 0 && list[j - 1].value > c.value; --j) list[j] = list[j - 1];
    list[j] = c;
  }
  // A line through a corner of the box meets two sides at the same point, so the search goes on to
  // the first different one. If all crossings coincide there is no segment.
  for (unsigned i = 1; i < n; ++i) {
    if (!(list[i].p == list[i - 1].p)) {
      *bar = LineSegment{list[0].p, list[i].p};
      return true;
    }
  }
  return false;
}

// Writes its result into the fringe flags of both records and returns 0 in every case. At most
// seven bars are used, the size of one block of flags.
int PostalCommonSubFrame::CalcFringeStateValue(PostalDumbbellData* stretch, PostalDumbbellData* neighbour) const {
  const unsigned n = stretch->beginPatternCount < 7 ? stretch->beginPatternCount : 7;
  const unsigned r = stretch->lengths[2];
  unsigned a[7] = {}, b[7] = {};
  unsigned m = 0;
  bool above[7] = {}, below[7] = {};
  const LineSegment& s = stretch->scanLine;
  Line scanLine{0, 0, 0};
  Geometry::CalcLine(s.start, s.end, scanLine);
  for (unsigned k = 0; k < n; ++k) {
    const Point* row = stretch->beginPattern[k];
    // A row without an end mark uses all five points. The search starts at 1, so row[0] has to be
    // a real point.
    unsigned last = 4;
    for (unsigned i = 1; i < 5; ++i) {
      if (row[i].x == -1) {
        last = i - 1;
        break;
      }
    }
    Point x{0, 0};
    Line barLine{0, 0, 0};
    Geometry::CalcLine(row[0], row[last], barLine);
    // Without a crossing the bar's first point stands in, which makes its distance on that side 0.
    if (!Geometry::CalcCrossPoint(barLine, scanLine, x)) x = row[0];
    a[k] = process_->CalcDistance(row[0], x);
    b[k] = process_->CalcDistance(row[last], x);
    // A side counts as reached when it is longer than seven tenths of r. With r = 20, a distance
    // of 14 is not enough and 15 is.
    above[k] = 10u * a[k] > 7u * r;
    below[k] = 10u * b[k] > 7u * r;
    if (a[k] > m) m = a[k];
    if (b[k] > m) m = b[k];
  }
  // For small bars, reaching 24 at most, the fixed ratio is not the last word: the distances of
  // the whole group are compared with each other, and the flags are handed over for that decision.
  if (m <= 24 && n > 0) {
    converter_->DecideBarHeightWithBetweenClassVariance(a, m, n, above);
    converter_->DecideBarHeightWithBetweenClassVariance(b, m, n, below);
  }
  for (unsigned k = 0; k < n; ++k) {
    stretch->fringe[k] = below[k];
    stretch->fringe[7 + k] = above[k];
    // Blocks are seven slots apart even when n is smaller. A neighbour with the same side flag
    // gets the bars in order in its last two blocks, above first. Otherwise they go into its first
    // two blocks in reverse: with n = 5, bar 0 lands in slots 11 and 4.
    if (stretch->sideFlag == neighbour->sideFlag) {
      neighbour->fringe[14 + k] = above[k];
      neighbour->fringe[21 + k] = below[k];
    } else {
      neighbour->fringe[7 + (n - 1 - k)] = above[k];
      neighbour->fringe[n - 1 - k] = below[k];
    }
  }
  return 0;
}

int PostalCommonSubFrame::CalcNextScanLineSegment(const GrayImage& image, const LineSegment& scan, unsigned count,
                                                  bool side, const Point& edge, const Point& end, unsigned lineCount,
                                                  StackInterface<LineSegment>* bars, PostalDumbbellData* stretch,
                                                  StackInterface<CandidatePostalData>* candidates) const {
  // Forward takes the address of the last element, not one past it, so a count of 0 would point
  // before the first bar.
  if (count == 0 || count > bars->Count() || count > PostalBarAnalyzer::kGroupBars) return 0;
  ArrayIterator<LineSegment> it = ArrayIterator<LineSegment>::Forward(bars->first, bars->first + (count - 1));
  if (!analyzer_->AlignBardirection(count, scan, &it)) return 0;
  Array<unsigned, 7> lengths{};
  bool two = false;
  unsigned p3[2] = {4294967295u, 4294967295u}, p2[2] = {4294967295u, 4294967295u};
  // The iterator is passed by pointer and may have been moved, so it is set to the first bar again
  // before each step.
  it = ArrayIterator<LineSegment>::Forward(bars->first, bars->first + (count - 1));
  if (!analyzer_->JudgePostalBarsLengthTwoOrThree(count, scan, &it, &lengths, &two, p3, p2, stretch)) return 0;
  const int answer = 1;
  it = ArrayIterator<LineSegment>::Forward(bars->first, bars->first + (count - 1));
  analyzer_->CalcEdgeLineSegment(image, scan, count, it, edge, end, stretch);
  candidates->Clear();
  bool full = false;
  // A line already in the stack is dropped quietly. A lack of room sets full, which ends the
  // passes and makes the whole call return 0.
  const auto push = [&](const CandidatePostalData& c) {
    for (unsigned i = 0; i < candidates->Count(); ++i) {
      const LineSegment& o = (*candidates)[i].scanLine;
      if (o.start == c.scanLine.start && o.end == c.scanLine.end) return;
    }
    if (!candidates->Push(c)) full = true;
  };
  Point rows[7][5] = {};
  Array<Point, 14> paths[3] = {};
  unsigned pathCounts[3] = {};
  PostalBarData averages;
  // The two-length reading is tried only if the judgement allowed it; the three-length one follows
  // unless the stack filled up. Both write lengths[0] and lengths[2], so the last pass run decides
  // what the stretch keeps.
  for (unsigned pass = two ? 0 : 1; pass < 2 && !full; ++pass) {
    const bool three = pass == 1;
    const unsigned* thresholds = three ? p3 : p2;
    it = ArrayIterator<LineSegment>::Forward(bars->first, bars->first + (count - 1));
    for (auto& row : rows)
      for (Point& p : row) p = Point{-1, 0};
    const unsigned known = analyzer_->MakeDividingPoint(count, three, thresholds, lengths, &it, rows);
    unsigned unit = 0;
    averages.Clear();
    analyzer_->CalcAverageOfShortestBarLength(count, three, thresholds, lengths, &averages, &unit);
    stretch->lengths[0] = averages.shortAverage;
    stretch->lengths[2] = unit;
    // Two lengths get only the settled path; three lengths also try the smallest-angle and
    // smallest-distance paths. Only the settled path can be skipped by its own check.
    for (unsigned path = 0; path < (three ? 3u : 1u) && !full; ++path) {
      bool settled = true;
      if (path == 0) {
        settled = analyzer_->CheckSettledPath(image, count, known, rows, paths, pathCounts);
      } else if (path == 1) {
        analyzer_->CheckMinAnglePath(image, count, known, rows, paths, pathCounts);
      } else {
        analyzer_->CheckMinDistancePath(image, count, known, rows, paths, pathCounts);
      }
      if (!settled) continue;
      CandidatePostalData candidate;
      if (!analyzer_->GetNextScanLineSegment(image, scan, count, side, rows, paths, pathCounts, edge, lineCount, stretch,
                                             &candidate))
        continue;
      candidate.threeLengths = three;
      push(candidate);
    }
  }
  if (full) return 0;
  const unsigned made = candidates->Count();
  if (made == 0) return 0;
  const unsigned longest = stretch->lengths[0] > stretch->lengths[2] ? stretch->lengths[0] : stretch->lengths[2];
  // The count was taken before this loop, so the pairs pushed here are not split again. Running
  // out of room is still a failure at this stage.
  for (unsigned i = 0; i < made; ++i) {
    CandidatePostalData pair[2];
    const CandidatePostalData base = (*candidates)[i];
    if (!analyzer_->CreateNextScanLineSegmentEachHand(image, base, longest / 2, lineCount, pair)) continue;
    if (!candidates->Push(pair[0]) || !candidates->Push(pair[1])) return 0;
  }
  // Each line also turned about its start by about a half and a whole degree either way: the
  // direction drawn from a group of seven bars is a degree or two off at small pitches, and on a
  // sharp picture such a line leaves the thin tracker band within a hundred pixels.
  RectangleBorder border{};
  process_->GetMarginImageRectangle(image, lineCount, &border);
  for (unsigned i = 0; i < made; ++i) {
    const CandidatePostalData base = (*candidates)[i];
    const LineSegment& s = base.scanLine;
    const unsigned length = static_cast<unsigned>(Geometry::CalcChebyshevDistance(s.start, s.end));
    Line l{};
    Geometry::CalcLine(s.start, s.end, l);
    // A length of 300 gives offsets of 3 and 6 at the far end. Below 100 the first is 0, and below
    // 50 both are, which would only repeat the base line.
    const unsigned turns[2] = {length / 100, length / 50};
    for (unsigned d : turns) {
      if (d == 0) continue;
      Point ends[2]{};
      process_->CalcPointPerpLine(l, d, s.end, &ends[0], &ends[1]);
      for (const Point& e : ends) {
        CandidatePostalData turned = base;
        LineSegment cut{};
        turned.scanLine = LineSegment{s.start, e};
        if (Geometry::TrimLineSegment(turned.scanLine, border, cut)) turned.scanLine = cut;
        // Turned lines are extras: when the stack is full the candidates made so far stand, and
        // the call still succeeds.
        if (!candidates->Push(turned)) return answer;
      }
    }
  }
  return answer;
}

}  // namespace DEC2DZarn
