/*
 * Finds the two lines along the tracker's edges through a group of bars and lays the next scan
 * lines from them. The path searches take the rows of points built by MakeDividingPoint and
 * publish their result in one form, a list of points per line and both lists joined.
 * GetNextScanLineSegment fits a line to each list and scans midway between them, after
 * CheckBarInterval has moved the start to the group's last bar. The remaining methods derive side
 * boundaries and parallel neighbours from a scan line.
 */
#include <climits>

#include "core/dec_math.h"
#include "core/geometry.h"
#include "postal/bar_analyzer.h"

namespace DEC2DZarn {

namespace {

// Score of a point or path that is ruled out; as the largest int it sorts behind the real scores.
constexpr int kInadmissible = INT_MAX;

unsigned Angle64(const Point& from, const Point& to) {
  unsigned a = 0;
  CommonAngle::CalcAngleValue(to.x - from.x, to.y - from.y, 6, a);
  return static_cast<unsigned>((static_cast<int>(a) % 64 + 64) % 64);
}

// Sums of scores stop at the inadmissible mark instead of wrapping, so such paths sort last.
int AddScore(int a, std::int64_t b) {
  const std::int64_t s = static_cast<std::int64_t>(a) + b;
  return s >= kInadmissible ? kInadmissible : static_cast<int>(s);
}

// Capped at four, the size of the score and candidate arrays indexed by it.
unsigned RowLength(const Point* row) {
  const unsigned k = PostalBarAnalyzer::CountPathAmount(row);
  return k < 4 ? k : 4;
}

// The joined list holds the first line's points, then the second's. Seven bars fill its 14
// entries, so n must not be larger.
void Publish(const Point* first, const Point* second, unsigned n, Array<Point, 14>* paths, unsigned* counts) {
  for (unsigned i = 0; i < n; ++i) {
    paths[1][i] = first[i], paths[2][i] = second[i];
    paths[0][i] = first[i], paths[0][n + i] = second[i];
  }
  counts[0] = 2 * n, counts[1] = n, counts[2] = n;
}

// Whether a point of class c may follow a path whose start has class c0 and current class c.
bool Admissible(unsigned q, unsigned c0, unsigned c) {
  // The classes are those of UpperOrLower: 0 and 2, the opposite edges, exclude each other, 1 goes
  // with either and 3 is refused.
  if (q == 3) return false;
  if (q == 0 && (c0 == 2 || c == 2)) return false;
  return !(q == 2 && (c0 == 0 || c == 0));
}

std::int32_t Divide(std::int64_t n, std::int64_t d) { return d == 0 ? 0 : static_cast<std::int32_t>(n / d); }

}  // namespace

// Needs no search: where a bar's length already fixes both tracker edges, its two points go to the
// two lines as a pair. known is the count from MakeDividingPoint, and fewer than two such bars
// cannot define a line.
bool PostalBarAnalyzer::CheckSettledPath(const GrayImage&, unsigned n, unsigned known, const Point (*rows)[5],
                                         Array<Point, 14>* paths, unsigned* counts) const {
  if (known < 2 || n == 0) return false;
  n = n < kGroupBars ? n : kGroupBars;
  // Short bars (two points) and full bars (four) mark both tracker edges. A three-point row ends
  // before point 4 as well, but its points 1 and 2 are the middle and the end of an ascender or a
  // descender: taken as tracker edges they pulled the boundary lines off the tracker.
  const auto settled = [rows](unsigned i) {
    const unsigned k = CountPathAmount(rows[i]);
    return k == 2 || k == 4;
  };
  int f = -1, l = -1;
  for (unsigned i = 0; i < n; ++i) {
    if (!settled(i)) continue;
    if (f < 0) f = static_cast<int>(i);
    l = static_cast<int>(i);
  }
  // With no settled row the loop below collects nothing, and the k < 2 test refuses the group.
  if (f < 0) f = 0, l = static_cast<int>(n) - 1;
  if (l - f + 1 < 2) return false;
  Point first[kGroupBars], second[kGroupBars];
  unsigned k = 0;
  for (int i = f; i <= l; ++i) {
    const Point* row = rows[i];
    const unsigned points = CountPathAmount(row);
    if (points == 2) {
      first[k] = row[0], second[k++] = row[1];
    } else if (points == 4) {
      first[k] = row[1], second[k++] = row[2];
    }
  }
  if (k < 2) return false;
  Publish(first, second, k, paths, counts);
  return true;
}

// Looks for the two straightest paths through the rows. Each pair of points on the first two bars
// sets a direction; on every further bar the point deviating least from it is taken, and the
// deviations add up to the score. The best second point stands for its start, and the two best
// starts become the two lines.
bool PostalBarAnalyzer::CheckMinAnglePath(const GrayImage&, unsigned n, unsigned, const Point (*rows)[5],
                                          Array<Point, 14>* paths, unsigned* counts) const {
  if (n < 2) return false;
  n = n < kGroupBars ? n : kGroupBars;
  const unsigned k0 = RowLength(rows[0]);
  Point best[4][kGroupBars];
  IndexWithValue starts[4];
  for (unsigned j = 0; j < k0; ++j) {
    starts[j] = {static_cast<int>(j), kInadmissible};
    // A start with no admissible path keeps the rows' first points and sorts last.
    for (unsigned b = 0; b < n; ++b) best[j][b] = rows[b][0];
    const unsigned c0 = UpperOrLower(CountPathAmount(rows[0]), j);
    // In a four-point row this drops the outer ends and leaves points 1 and 2, the tracker edges,
    // as starts.
    if (c0 == 3) continue;
    Point candidate[4][kGroupBars];
    IndexWithValue scores[4];
    const unsigned k1 = RowLength(rows[1]);
    for (unsigned m = 0; m < k1; ++m) {
      scores[m] = {static_cast<int>(m), kInadmissible};
      unsigned c = UpperOrLower(CountPathAmount(rows[1]), m);
      if (c == 3 || (c == 0 && c0 == 2) || (c == 2 && c0 == 0)) continue;
      Point* path = candidate[m];
      path[0] = rows[0][j], path[1] = rows[1][m];
      // The direction stays fixed for the whole path, so a slow bend adds up instead of passing
      // step by step. With only two bars each admissible pair scores 0.
      const int reference = static_cast<int>(Angle64(path[0], path[1]));
      int score = 0;
      for (unsigned b = 2; b < n; ++b) {
        const unsigned kb = RowLength(rows[b]);
        IndexWithValue row[4];
        unsigned nextClass = c;
        bool classSet = false;
        for (unsigned q = 0; q < kb; ++q) {
          const unsigned cq = UpperOrLower(CountPathAmount(rows[b]), q);
          row[q] = {static_cast<int>(q), kInadmissible};
          if (!Admissible(cq, c0, c)) continue;
          int d = static_cast<int>(Angle64(path[b - 1], rows[b][q])) - reference;
          d = d < 0 ? -d : d;
          // Deviation the short way round: sector 62 against reference 1 gives 61, folded to 3.
          row[q].value = d > 32 ? 64 - d : d;
          if (c == 1 && !classSet && (cq == 0 || cq == 2)) nextClass = cq, classSet = true;
        }
        c = nextClass;
        if (kb == 0) {
          // A row with no point at all: the path cannot go on.
          path[b] = path[b - 1];
          score = kInadmissible;
          continue;
        }
        // If no point was admissible, the leading entry carries the mark itself, and AddScore then
        // holds the path's score there through the remaining bars.
        SortIndexWithValue(row, kb);
        path[b] = rows[b][row[0].index];
        score = AddScore(score, row[0].value);
      }
      scores[m].value = score;
    }
    if (k1 == 0) continue;
    SortIndexWithValue(scores, k1);
    starts[j].value = scores[0].value;
    if (scores[0].value == kInadmissible) continue;
    for (unsigned b = 0; b < n; ++b) best[j][b] = candidate[scores[0].index][b];
  }
  // Two lines need two starts, so a first row with a single point is refused.
  if (k0 < 2) return false;
  SortIndexWithValue(starts, k0);
  Publish(best[starts[0].index], best[starts[1].index], n, paths, counts);
  return true;
}

// Takes the nearest admissible point on each bar in turn and keeps the two paths with the smallest
// sums of distances. It is greedy: an early choice is not revisited when a later bar makes it
// costly. Unlike the angle search it accepts a single bar.
bool PostalBarAnalyzer::CheckMinDistancePath(const GrayImage&, unsigned n, unsigned, const Point (*rows)[5],
                                             Array<Point, 14>* paths, unsigned* counts) const {
  if (n < 1) return false;
  n = n < kGroupBars ? n : kGroupBars;
  const unsigned k0 = RowLength(rows[0]);
  unsigned startIndex[4];
  unsigned startCount = 0;
  // Only the inner points of a full bar lie on the tracker.
  if (k0 == 4) {
    startIndex[0] = 1, startIndex[1] = 2, startCount = 2;
  } else {
    for (unsigned j = 0; j < k0; ++j) startIndex[startCount++] = j;
  }
  Point path[4][kGroupBars];
  IndexWithValue scores[4];
  for (unsigned s = 0; s < startCount; ++s) {
    const unsigned j = startIndex[s];
    const unsigned c0 = UpperOrLower(CountPathAmount(rows[0]), j);
    path[s][0] = rows[0][j];
    int score = 0;
    for (unsigned b = 1; b < n; ++b) {
      const unsigned kb = RowLength(rows[b]);
      int chosen = -1;
      unsigned nearest = 0;
      for (unsigned q = 0; q < kb; ++q) {
        const unsigned cq = UpperOrLower(CountPathAmount(rows[b]), q);
        // Only the start's class rules points out, so a start of class 1 may go on to either edge.
        if (cq == 3 || (cq == 0 && c0 == 2) || (cq == 2 && c0 == 0)) continue;
        const unsigned d = process_->CalcDistance(path[s][b - 1], rows[b][q]);
        // On a tie the earlier point of the row stays.
        if (chosen < 0 || d < nearest) chosen = static_cast<int>(q), nearest = d;
      }
      if (chosen < 0) {
        // No point may follow: the path is marked inadmissible and sorts last.
        path[s][b] = kb > 0 ? rows[b][0] : path[s][b - 1];
        score = kInadmissible;
        continue;
      }
      path[s][b] = rows[b][chosen];
      score = AddScore(score, nearest);
    }
    scores[s] = {static_cast<int>(s), score};
  }
  if (startCount < 2) return false;
  SortIndexWithValue(scores, startCount);
  Publish(path[scores[0].index], path[scores[1].index], n, paths, counts);
  return true;
}

// Gives the two side lines of the group, one through edge and one through end, both parallel to
// the weighted mean of the bars.
void PostalBarAnalyzer::CalcEdgeLineSegment(const GrayImage& image, const LineSegment& scan, unsigned n,
                                            const ArrayIterator<LineSegment>& bars, const Point& edge, const Point& end,
                                            PostalDumbbellData* stretch) const {
  Vector v{0, 0};
  process_->CalcApproximativeVector(image, scan.start, scan.end, false, &v);
  const std::int64_t width = image.width, height = image.height;
  std::int64_t sum0 = 0, sum1 = 0, last1 = 0, weights = 0;
  for (unsigned i = 0; i < n; ++i) {
    const LineSegment& bar = bars.first[static_cast<int>(i) * bars.step];
    // Each bar's direction weighs as surely as a line fitted along it is known, by its length cubed:
    // a tracker bar a few pixels long, a third as wide, leans by ten degrees and more on a turned
    // symbol, and sweep lines laid along sides of that lean missed the ascenders of its bars.
    const std::int64_t len = 1 + Geometry::CalcChebyshevDistance(bar.start, bar.end);
    // A bar 9 pixels long weighs 10 * 10 * 10 = 1000 and one of 19 pixels 8000. The added 1 keeps
    // the weight of a bar without length, and so the later divisor, above zero.
    const std::int64_t w = len * len * len;
    weights += w;
    Line l{};
    Geometry::CalcLine(bar.start, bar.end, l);
    const std::int64_t a = l.a, b = l.b, c = l.c;
    // For a scan line with a horizontal step each bar is described by its x at the image's top and
    // bottom; otherwise by its y at the left and right. Averaging these two crossings avoids
    // averaging angles.
    if (v.x != 0) {
      // A bar lying along the x axis crosses neither border. The previous bar's far crossing
      // stands in for both, which avoids a division by zero and matches the weight already added.
      if (a == 0) {
        sum0 += w * last1, sum1 += w * last1;
        continue;
      }
      const std::int64_t h = a / 2;
      const std::int64_t x0 = -(c + h) / a, x1 = -(b * height + c + h) / a;
      sum0 += w * x0, sum1 += w * x1, last1 = x1;
    } else {
      if (b == 0) {
        sum0 += w * last1, sum1 += w * last1;
        continue;
      }
      const std::int64_t h = b / 2;
      const std::int64_t y0 = -(c + h) / b, y1 = -(a * width + c + h) / b;
      sum0 += w * y0, sum1 += w * y1, last1 = y1;
    }
  }
  LineSegment mean{};
  // Without bars the direction falls back to the image axis across the scan line.
  if (v.x != 0) {
    mean = n == 0 ? LineSegment{{0, 0}, {0, static_cast<int>(height)}}
                  : LineSegment{{Divide(sum0, weights), 0}, {Divide(sum1, weights), static_cast<int>(height)}};
  } else {
    mean = n == 0 ? LineSegment{{0, 0}, {static_cast<int>(width), 0}}
                  : LineSegment{{0, Divide(sum0, weights)}, {static_cast<int>(width), Divide(sum1, weights)}};
  }
  Line scanLine{}, meanLine{};
  Geometry::CalcLine(scan.start, scan.end, scanLine);
  Geometry::CalcLine(mean.start, mean.end, meanLine);
  Point x{0, 0};
  Geometry::CalcCrossPoint(scanLine, meanLine, x);
  Line side1 = meanLine, side2 = meanLine;
  // Only the mean line's direction survives: each copy is shifted from its crossing with the scan
  // line to its own point.
  side1.Move(Vector{edge.x - x.x, edge.y - x.y});
  side2.Move(Vector{end.x - x.x, end.y - x.y});
  stretch->sideLines[0] = side1, stretch->sideLines[1] = side2;
}

// Checks that the bars cross the line in order, then moves the line's start to a point beside the
// last crossing, which *last returns. On failure neither output is changed.
bool PostalBarAnalyzer::CheckBarInterval(unsigned n, const Point (*rows)[5], LineSegment* line, Point* last) const {
  const unsigned m = n < kGroupBars ? n : kGroupBars;
  // Two bars give no spacing to average over: refused like one.
  if (m < 3) return false;
  Line along{};
  Geometry::CalcLine(line->start, line->end, along);
  Point x[kGroupBars];
  for (unsigned j = 0; j < m; ++j) {
    const unsigned k = CountPathAmount(rows[j]);
    if (k < 2) return false;
    Line bar{};
    Geometry::CalcLine(rows[j][0], rows[j][k - 1], bar);
    x[j] = Point{0, 0};
    Geometry::CalcCrossPoint(bar, along, x[j]);
  }
  std::int32_t g[kGroupBars];
  for (unsigned j = 0; j + 1 < m; ++j) {
    g[j] = Geometry::CalcChebyshevDistance(x[0], x[j + 1]);
    // Distances from the first bar must grow strictly; bars that meet on the line or come out of
    // order fail the group.
    if (j > 0 && g[j] <= g[j - 1]) return false;
  }
  *last = x[m - 1];
  const unsigned s = (static_cast<unsigned>(g[m - 2]) / (m - 2)) / 2;
  Point p{}, q{};
  process_->CalcPointOnLine(along, s, x[m - 1], &p, &q);
  line->start = Geometry::CalcChebyshevDistance(line->start, p) < Geometry::CalcChebyshevDistance(line->end, p) ? p : q;
  return true;
}

// Lays the scan line that continues past the group along the middle of the tracker. paths and
// counts must come from one of the path searches: entries 1 and 2 are the two boundaries, and the
// joined entry 0 is not used. candidate and stretch are written only on success.
bool PostalBarAnalyzer::GetNextScanLineSegment(const GrayImage& image, const LineSegment& scan, unsigned n, bool side,
                                               const Point (*rows)[5], const Array<Point, 14>* paths,
                                               const unsigned* counts, const Point& edge, unsigned margin,
                                               PostalDumbbellData* stretch, CandidatePostalData* candidate) const {
  Vector v{0, 0};
  process_->CalcApproximativeVector(image, scan.start, scan.end, false, &v);
  Line boundary[2];
  for (unsigned i = 0; i < 2; ++i) {
    const unsigned k = counts[1 + i] < 14 ? counts[1 + i] : 14;
    if (k < 2) return false;
    const Point* points = paths[1 + i].Data();
    if (k == 2) {
      // Two points define the line exactly; from three on it is fitted, with the method chosen by
      // the scan direction.
      Geometry::CalcLine(points[0], points[1], boundary[i]);
      continue;
    }
    auto it = ArrayIterator<const Point>::Forward(points, points + k - 1);
    if (v.x != 0) {
      Geometry::CalcLineY(it, boundary[i], static_cast<int>(k));
    } else {
      Geometry::CalcLineX(it, boundary[i], static_cast<int>(k));
    }
  }
  // The middle of the two boundaries at a coordinate along the scan direction. Each boundary's
  // coordinate is rounded to the nearest pixel: -(a t + c + b/2) / b, half a pixel taken off and then
  // truncated, put every line a pixel off the tracker's middle (towards the frame's origin), at
  // the band's edge when the tracker is three or four pixels high.
  const auto mid = [&](std::int64_t t) {
    std::int64_t sum = 0;
    for (const Line& l : boundary) {
      const std::int64_t a = l.a, b = l.b, c = l.c;
      if (v.x != 0) {
        // With b = 10, a * t + c = -37 gives 42 / 10 = 4 and -33 gives 38 / 10 = 3. Since b / 2
        // takes the sign of b, a negative b rounds alike.
        sum += b == 0 ? 0 : -(a * t + c - b / 2) / b;
      } else {
        sum += a == 0 ? 0 : -(b * t + c - a / 2) / a;
      }
    }
    return static_cast<int>(sum / 2);
  };
  LineSegment line{};
  if (v.x != 0) {
    // side true runs on in the scan's own direction, false runs back: with v.x > 0 the line ends
    // at the right border or at x = 0.
    const int xe = ((v.x > 0) == side) ? static_cast<int>(image.width) - 1 : 0;
    line = LineSegment{{edge.x, mid(edge.x)}, {xe, mid(xe)}};
  } else {
    const int ye = ((v.y > 0) == side) ? static_cast<int>(image.height) - 1 : 0;
    line = LineSegment{{mid(edge.y), edge.y}, {mid(ye), ye}};
  }
  RectangleBorder border{};
  process_->GetMarginImageRectangle(image, margin, &border);
  LineSegment cut{};
  // When trimming fails the untrimmed line is kept.
  if (Geometry::TrimLineSegment(line, border, cut)) line = cut;
  Point anchor{0, 0};
  // Comes after the trim, because it replaces the start by a point beside the last bar.
  if (!CheckBarInterval(n, rows, &line, &anchor)) return false;
  candidate->scanLine = line;
  candidate->anchor = anchor;
  stretch->beginPatternCount = n < kGroupBars ? n : kGroupBars;
  stretch->SetBeginPatternPoints(rows, side);
  return true;
}

// Makes two copies of the candidate's scan line, shifted to either side by distance; pair must
// have room for both.
bool PostalBarAnalyzer::CreateNextScanLineSegmentEachHand(const GrayImage& image, const CandidatePostalData& candidate,
                                                          unsigned distance, unsigned margin,
                                                          CandidatePostalData* pair) const {
  Line l{};
  Geometry::CalcLine(candidate.scanLine.start, candidate.scanLine.end, l);
  Point p[2]{};
  // A distance of 0 is raised to 1, which keeps the two lines from falling on the candidate's own.
  process_->CalcPointPerpLine(l, distance == 0 ? 1 : distance, candidate.scanLine.start, &p[0], &p[1]);
  RectangleBorder border{};
  process_->GetMarginImageRectangle(image, margin, &border);
  const Vector along{candidate.scanLine.end.x - candidate.scanLine.start.x,
                     candidate.scanLine.end.y - candidate.scanLine.start.y};
  for (unsigned i = 0; i < 2; ++i) {
    // Adding the same vector to the shifted start keeps the original length and direction until
    // the trim.
    LineSegment s{p[i], {p[i].x + along.x, p[i].y + along.y}};
    LineSegment cut{};
    if (Geometry::TrimLineSegment(s, border, cut)) s = cut;
    pair[i].scanLine = s;
    // The anchor is the shifted start before trimming, so it may lie outside the trimmed segment.
    pair[i].anchor = p[i];
    pair[i].threeLengths = candidate.threeLengths;
  }
  return true;
}

}  // namespace DEC2DZarn
