/*
 * Reads a Data Matrix symbol from a grey image, given two segments that form its solid L. Start
 * checks settings, polarity and budgets; Read fits the L and traces candidate lines for the two
 * opposite clock edges; TryOutline turns each pair of lines into an outline, splits it into
 * regions and scores the symbol sizes on them. The best flat and curved candidates then go through
 * mesh, binarization and error correction in DecodeCandidate. Region corners run top-left,
 * top-right, bottom-right, bottom-left in 1/256 pixel. The steps hand results on in members such
 * as grid_, mesh_, mapping_ and stream_, so their order matters.
 */
#include "datamatrix/data_matrix_decoder.h"

#include <algorithm>
#include <climits>
#include <initializer_list>

#include "core/geometry.h"
#include "core/pixel_walk.h"
#include "core/decoder_settings.h"

namespace DEC2DZarn {

namespace {

Point ToFixed(const Point& p) { return Point{p.x * 256, p.y * 256}; }
LineSegment ToFixed(const LineSegment& s) { return LineSegment{ToFixed(s.start), ToFixed(s.end)}; }
// Drops the fraction toward zero, so ToFixed(ToPixels(p)) snaps a point to whole pixels.
Point ToPixels(const Point& p) { return Point{p.x / 256, p.y / 256}; }

Vector Between(const Point& p, const Point& q) { return Vector{q.x - p.x, q.y - p.y}; }

// Layout slots: flat 1x1, 2x1, 4x1, 6x1, 2x2, 4x4, 6x6.
constexpr unsigned kLayoutShapes[7][2] = {{1, 1}, {2, 1}, {4, 1}, {6, 1}, {2, 2}, {4, 4}, {6, 6}};

// The modules across (or down) the smallest symbol with that many regions across (or down).
constexpr std::int32_t kMinimumModules[7] = {0, 10, 32, 48, 64, 96, 120};

// Gives -1 for a shape without a slot; CalcVersion then skips the size.
int LayoutIndex(unsigned across, unsigned down) {
  for (int i = 0; i < 7; ++i) {
    if (kLayoutShapes[i][0] == across && kLayoutShapes[i][1] == down) return i;
  }
  return -1;
}

}  // namespace

// The tables and maps are laid over arrays held by the decoder and are reshaped to each symbol
// size later. 144 x 144 modules is the largest Data Matrix symbol.
DataMatrixDecoder::DataMatrixDecoder(const tagDecodeOption& option, const DataMatrixSettings& settings)
    : option_(option),
      settings_(settings),
      edgeLine_(edgePosition_),
      edgeLines_(edgeLine_),
      mesh_(),
      plainMap_(CommonLuminanceMap::Over(plainStorage_, 144, 144)),
      lapMap_(CommonLuminanceMap::Over(lapStorage_, 144, 144)),
      gapMap_(CommonGapAndThresholdMap::Over(gapStorage_, 37, 37)),
      whole_(VariableSizeVirtualTable<bool>::Over(wholeStorage_, 144, 144)),
      mapping_(VariableSizeVirtualTable<bool>::Over(mappingStorage_, kDataMatrixMaxMapping, kDataMatrixMaxMapping)),
      ideal_(VariableSizeVirtualTable<bool>::Over(idealStorage_, 144, 144)),
      sequence_(ECC200DataSequence::Over(sequenceStorage_, kDataMatrixMaxMapping, kDataMatrixMaxMapping)),
      conversion_(settings) {
  // The cast assigns just the table part of mesh_; its fractionBits is set separately. Eight
  // fraction bits mean coordinates in 1/256 pixel.
  static_cast<VariableSizeVirtualTable<Point>&>(mesh_) = VariableSizeVirtualTable<Point>::Over(meshStorage_, 144, 144);
  mesh_.fractionBits = 8;
  grid_.columns = StackInterface<Line>::Over(gridColumnStorage_, sizeof gridColumnStorage_ / sizeof(Line));
  grid_.rows = StackInterface<Line>::Over(gridRowStorage_, sizeof gridRowStorage_ / sizeof(Line));
  grid_.fractionBits = 8;
}

// Answers a repeated edge search from earlier results, failed ones included, and leaves the line
// untouched on failure. Of the side vector just the signs are compared, with zero counted as
// positive. The image is not part of the key, so the memo has to be cleared before another image
// is searched; Read clears it for each L.
bool EdgeLineMemo::Start(const GrayImage& image, const LineSegment& s, const Vector& side, bool falling, unsigned w,
                         Line& line) {
  const bool xPositive = side.x >= 0, yPositive = side.y >= 0;
  for (unsigned k = 0; k < count_; ++k) {
    const Entry& e = entries_[k];
    if (e.segment == s && e.w == w && e.falling == falling && e.xPositive == xPositive && e.yPositive == yPositive) {
      if (e.found) line = e.line;
      return e.found;
    }
  }
  // New entries fill the table first; once it is full, next_ walks round it and names the slot to
  // overwrite.
  Entry& e = entries_[count_ < kEntries ? count_++ : next_];
  if (count_ == kEntries) next_ = (next_ + 1) % kEntries;
  e.segment = s;
  e.w = w;
  e.falling = falling;
  e.xPositive = xPositive;
  e.yPositive = yPositive;
  e.found = fit_.Start(image, s, side, falling, w, e.line);
  if (e.found) line = e.line;
  return e.found;
}

// Takes the segment in whole pixels and gives the line in 1/256 pixel. The edgeLineMemo switch
// decides whether a repeated search is answered from the memo.
bool DataMatrixDecoder::EdgeLine(const GrayImage& image, const LineSegment& s, const Vector& side, bool dark,
                                 unsigned w, Line& line) const {
  return edgeLineMemo ? edgeLines_.Start(image, s, side, dark, w, line) : edgeLine_.Start(image, s, side, dark, w, line);
}

bool DataMatrixDecoder::CalcRealLPattern(const GrayImage& image, const LineSegment& first, const LineSegment& second,
                                         bool dark, Line& line1, Line& line2, Point& corner) const {
  Line l1, l2;
  first.CalcLine(l1);
  second.CalcLine(l2);
  Point c;
  // The crossing of the unrefined sides serves to find the search directions; parallel segments
  // have none and are refused.
  if (!Geometry::CalcCrossPoint(l1, l2, c)) return false;
  // Search from the quiet zone into the bar: toward the far end of the other side.
  const Point farFirst = first.end;
  const Point farSecond = second.start;
  if (!EdgeLine(image, first, Between(c, farSecond), dark, 25, line1)) return false;
  if (!EdgeLine(image, second, Between(c, farFirst), dark, 25, line2)) return false;
  return Geometry::CalcCrossPoint(line1, line2, corner);
}

// Completes the L to a parallelogram to learn where its legs end. With the corner at (0, 0), first
// running to (0, -40) and second coming from (50, 0), second shifted by (0, -40) meets line1 at
// (0, -40), the end of leg A; first shifted by (50, 0) meets line2 at (50, 0), the end of leg B.
// Both legs start at the corner.
bool DataMatrixDecoder::CalcLPattern(const Line& line1, const Line& line2, const LineSegment& first,
                                     const LineSegment& second, const Point& corner, LineSegment& legA,
                                     LineSegment& legB) const {
  // The far edges by parallel shift of each side by the other side's vector (1/256 pixel).
  const LineSegment f = ToFixed(first), s = ToFixed(second);
  Line shiftedSecond, shiftedFirst;
  Geometry::CalcLine(s.start, s.end, shiftedSecond);
  shiftedSecond.Move(Between(f.start, f.end));
  Geometry::CalcLine(f.start, f.end, shiftedFirst);
  shiftedFirst.Move(Between(s.end, s.start));
  Point a, b;
  if (!Geometry::CalcCrossPoint(line1, shiftedSecond, a) || !Geometry::CalcCrossPoint(line2, shiftedFirst, b)) {
    return false;
  }
  legA = LineSegment{corner, a};
  legB = LineSegment{corner, b};
  return true;
}

// Refits the two clock edges of an outline, searching the top edge downward and the right edge to
// the left, both into the symbol. Both must be found.
bool DataMatrixDecoder::CalcRealTimingPattern(const GrayImage& image, const Region& outline, Line& top,
                                              Line& right) const {
  const Point* p = outline.corner;
  // On whole pixels, as the sides are measured.
  const LineSegment topSide = ToFixed(LineSegment{ToPixels(p[0]), ToPixels(p[1])});
  const LineSegment rightSide = ToFixed(LineSegment{ToPixels(p[1]), ToPixels(p[2])});
  if (!timingEdge_.Start(image, topSide, Between(p[1], p[2]), 25, top, false)) return false;
  return timingEdge_.Start(image, rightSide, Between(p[1], p[0]), 25, right, false);
}

// Accepts a quadrilateral that is roughly a parallelogram: opposite sides may differ by a quarter
// of the longer one, the diagonals by half. Sides of 300 and 400 just pass, as 300 * 4 >= 400 * 3;
// 299 and 400 fail.
bool DataMatrixDecoder::CheckRegion(const Region& region) {
  const Point* p = region.corner;
  std::int32_t side[4];
  for (int k = 0; k < 4; ++k) {
    side[k] = Geometry::CalcChebyshevDistance(p[k], p[(k + 1) & 3]);
    // Nearly coinciding corners are refused here, at less than 8/256 pixel.
    if (side[k] < 8) return false;
  }
  const std::int32_t d0 = Geometry::CalcChebyshevDistance(p[0], p[2]);
  const std::int32_t d1 = Geometry::CalcChebyshevDistance(p[1], p[3]);
  if (d0 < 8 || d1 < 8) return false;
  auto balanced = [](std::int64_t a, std::int64_t b, int num, int den) {
    const std::int64_t lo = a < b ? a : b, hi = a < b ? b : a;
    return lo * num >= hi * den;
  };
  return balanced(side[0], side[2], 4, 3) && balanced(side[1], side[3], 4, 3) && balanced(d0, d1, 2, 1);
}

// The sum of two opposite sides divided by 16 is an eighth of their mean. With horizontal sides of
// 1600 and vertical ones of 800 this gives 200 and 100, so 100 is allowed; for a narrow region the
// vertical share doubles to 200 and so does the result.
std::int32_t DataMatrixDecoder::CornerAllowance(const Region& approximate, bool narrow) {
  // An eighth of a side (a quarter across a narrow region).
  const Point* p = approximate.corner;
  const std::int32_t horizontal =
      (Geometry::CalcChebyshevDistance(p[0], p[1]) + Geometry::CalcChebyshevDistance(p[2], p[3])) / 16;
  const std::int32_t vertical =
      (Geometry::CalcChebyshevDistance(p[1], p[2]) + Geometry::CalcChebyshevDistance(p[3], p[0])) / (narrow ? 8 : 16);
  return horizontal < vertical ? horizontal : vertical;
}

bool DataMatrixDecoder::CheckRegion(const Region& approximate, const Region& fitted, bool narrow) {
  // Every fitted corner stays near its estimate.
  const std::int32_t allowed = CornerAllowance(approximate, narrow);
  for (int c = 0; c < 4; ++c) {
    if (Geometry::CalcChebyshevDistance(fitted.corner[c], approximate.corner[c]) > allowed) return false;
  }
  return true;
}

// Tests the corners against the image less a margin in pixels. For a width of 640 and a margin of
// 4, x may run from 1024 to 635 * 256 = 162560. The image size is cast to int so that a small
// image gives a negative limit and not a huge unsigned one.
bool DataMatrixDecoder::InWorkingArea(const GrayImage& image, const Region& region, int margin) const {
  for (const Point& p : region.corner) {
    if (p.x < margin * 256 || p.y < margin * 256 || p.x > (static_cast<int>(image.width) - 1 - margin) * 256 ||
        p.y > (static_cast<int>(image.height) - 1 - margin) * 256) {
      return false;
    }
  }
  return true;
}

// Cuts the outline into regions by grid lines alone, without fitting their edges to the image. The
// counts are stored even when the split fails, so valid is what callers have to test.
bool DataMatrixDecoder::PlainSplit(const GrayImage& image, const Region& outline, unsigned across, unsigned down,
                                   Layout& layout) {
  layout.valid = false;
  layout.across = across;
  layout.down = down;
  if (across * down > kMaxRegions) return false;
  if (across == 1 && down == 1) {
    layout.region[0] = outline;
    layout.valid = true;
    return true;
  }
  // Needs at least 1.5 pixels a module of the smallest region of that many.
  if (Geometry::CalcChebyshevDistance(outline.corner[0], outline.corner[1]) < kMinimumModules[across] * 384 ||
      Geometry::CalcChebyshevDistance(outline.corner[1], outline.corner[2]) < kMinimumModules[down] * 384) {
    return false;
  }
  grid_.columns.Clear();
  grid_.rows.Clear();
  if (!grid_.SetForShogiban(image, outline, 8, static_cast<int>(across), static_cast<int>(down))) return false;
  // A split into n parts needs n + 1 lines; the test also keeps the indices i + 1 and j + 1 below
  // within the stacks.
  if (grid_.columns.Count() != across + 1 || grid_.rows.Count() != down + 1) return false;
  for (unsigned j = 0; j < down; ++j) {
    for (unsigned i = 0; i < across; ++i) {
      Region& r = layout.region[j * across + i];
      if (!Geometry::CalcCrossPoint(grid_.columns[i], grid_.rows[j], r.corner[0]) ||
          !Geometry::CalcCrossPoint(grid_.columns[i + 1], grid_.rows[j], r.corner[1]) ||
          !Geometry::CalcCrossPoint(grid_.columns[i + 1], grid_.rows[j + 1], r.corner[2]) ||
          !Geometry::CalcCrossPoint(grid_.columns[i], grid_.rows[j + 1], r.corner[3])) {
        return false;
      }
      if (!InWorkingArea(image, r, 4)) return false;
    }
  }
  layout.valid = true;
  return true;
}

// Uses approximate_ as scratch space for the unfitted split, as SplitDataRegions does, so its
// content lasts until the next call of either.
bool DataMatrixDecoder::CalcDataRegions(const GrayImage& image, const Region& outline, unsigned across,
                                        unsigned down, bool dark, Layout& layout) {
  if (!PlainSplit(image, outline, across, down, approximate_)) return false;
  return FitDataRegions(image, approximate_, dark, layout);
}

// Divides each region of a fitted layout further and then fits the new edges, so a finer layout
// starts from boundaries already found in the image. The coarse layout must not be approximate_
// itself, which is marked invalid here before coarse is tested.
bool DataMatrixDecoder::SplitDataRegions(const GrayImage& image, const Layout& coarse, unsigned across, unsigned down,
                                         bool dark, Layout& layout) {
  layout.valid = false;
  Layout& approximate = approximate_;
  approximate.valid = false;
  approximate.across = across;
  approximate.down = down;
  // The finer counts must be multiples of the coarse ones: 2 x 1 can become 6 x 1, three parts for
  // each region. Validity is tested first, so the remainders are taken with the counts of a filled
  // layout.
  if (!coarse.valid || across * down > kMaxRegions || across % coarse.across != 0 || down % coarse.down != 0) {
    return false;
  }
  // The whole top (and, split downward too, the whole right side) needs 1.5 pixels a module of
  // the smallest region of that many.
  const Point& topLeft = coarse.region[0].corner[0];
  const Point& topRight = coarse.region[coarse.across - 1].corner[1];
  const Point& bottomRight = coarse.region[coarse.across * coarse.down - 1].corner[2];
  if (Geometry::CalcChebyshevDistance(topLeft, topRight) < kMinimumModules[across] * 384) return false;
  if (coarse.down > 1 && Geometry::CalcChebyshevDistance(topRight, bottomRight) < kMinimumModules[down] * 384) {
    return false;
  }
  const unsigned subAcross = across / coarse.across, subDown = down / coarse.down;
  for (unsigned cj = 0; cj < coarse.down; ++cj) {
    for (unsigned ci = 0; ci < coarse.across; ++ci) {
      grid_.columns.Clear();
      grid_.rows.Clear();
      if (!grid_.SetForShogiban(image, coarse.region[cj * coarse.across + ci], 8, static_cast<int>(subAcross),
                                static_cast<int>(subDown)) ||
          grid_.columns.Count() != subAcross + 1 || grid_.rows.Count() != subDown + 1) {
        return false;
      }
      for (unsigned j = 0; j < subDown; ++j) {
        for (unsigned i = 0; i < subAcross; ++i) {
          // The index runs over the whole finer layout, row by row. Going from 2 x 2 to 4 x 4,
          // part i = 1, j = 0 of the bottom-right coarse region lands at (1 * 2 + 0) * 4 + 1 * 2 +
          // 1 = 11.
          Region& r = approximate.region[(cj * subDown + j) * across + ci * subAcross + i];
          if (!Geometry::CalcCrossPoint(grid_.columns[i], grid_.rows[j], r.corner[0]) ||
              !Geometry::CalcCrossPoint(grid_.columns[i + 1], grid_.rows[j], r.corner[1]) ||
              !Geometry::CalcCrossPoint(grid_.columns[i + 1], grid_.rows[j + 1], r.corner[2]) ||
              !Geometry::CalcCrossPoint(grid_.columns[i], grid_.rows[j + 1], r.corner[3])) {
            return false;
          }
        }
      }
    }
  }
  approximate.valid = true;
  return FitDataRegions(image, approximate, dark, layout);
}

// Replaces the estimated boundaries by edges found in the image, with neighbouring regions sharing
// one line so that they meet without a gap. The approximate layout stays unchanged, as each fitted
// corner is measured against it. A single region is taken over as it is.
bool DataMatrixDecoder::FitDataRegions(const GrayImage& image, const Layout& approximate, bool dark, Layout& layout) {
  const unsigned across = approximate.across, down = approximate.down;
  layout = approximate;
  layout.valid = false;
  if (across == 1 && down == 1) {
    layout.valid = true;
    return true;
  }
  // From the bottom row upward, left to right: a region's bottom edge is the top clock edge of
  // the region below, its left edge the right clock edge of the region to its left.
  for (unsigned j = down; j-- > 0;) {
    for (unsigned i = 0; i < across; ++i) {
      const unsigned k = j * across + i;
      const Point* p = approximate.region[k].corner;
      Line bottom, left, top, right;
      if (j + 1 == down) {
        const LineSegment side{ToPixels(p[2]), ToPixels(p[3])};
        // An outer side that can't be found falls back to its estimate and does not fail the
        // layout.
        if (!EdgeLine(image, side, Between(p[3], p[0]), dark, 25, bottom)) Geometry::CalcLine(p[2], p[3], bottom);
      } else {
        // Present already because the row below was fitted first; a top-down loop would read an
        // edge not yet set for this layout.
        bottom = topEdges_[(j + 1) * across + i];
      }
      if (i == 0) {
        const LineSegment side{ToPixels(p[3]), ToPixels(p[0])};
        if (!EdgeLine(image, side, Between(p[0], p[1]), dark, 25, left)) Geometry::CalcLine(p[3], p[0], left);
      } else {
        left = rightEdges_[k - 1];
      }
      // Narrow regions are those of a single row whose right edge is an inner boundary. They get a
      // wider corner allowance and a different setting for the search of that edge.
      const bool narrow = down == 1 && i + 1 < across;
      // A corner that misses its estimate fails the layout whatever the clock edges give: its
      // bottom-left corner is known before either is fitted, its top-left before the right one.
      const std::int32_t allowed = CornerAllowance(approximate.region[k], narrow);
      Region& r = layout.region[k];
      if (!Geometry::CalcCrossPoint(bottom, left, r.corner[3]) ||
          (earlyCornerChecks && Geometry::CalcChebyshevDistance(r.corner[3], p[3]) > allowed)) {
        return false;
      }
      if (!timingEdge_.Start(image, LineSegment{p[0], p[1]}, Between(p[0], p[3]), 25, top, false)) {
        Geometry::CalcLine(p[0], p[1], top);
      }
      // A clock edge fitted to a rise inside the region (a busy data column beside a weak track)
      // misses its estimate, or turns against it by half the allowance: that is a failed fit, and
      // the estimated side stands in for it. A turned inner edge would hand its turn on to every
      // region to its right.
      auto misses = [&](const Line& edge, const Line& across, const Point& estimate) {
        Point at;
        // Lines without a crossing count as no miss here; the corner computations that follow
        // refuse them.
        return Geometry::CalcCrossPoint(edge, across, at) && Geometry::CalcChebyshevDistance(at, estimate) > allowed;
      };
      if (misses(top, left, p[0])) Geometry::CalcLine(p[0], p[1], top);
      // Compares how far the edge has moved at its top with how far it moved at its bottom. A
      // plain shift moves both alike and passes. With an allowance of 100, +30 at the top and -30
      // at the bottom differ by 60, and 60 * 2 > 100 counts as a turn, though each end alone is
      // near enough.
      auto turns = [&](const Line& edge) {
        Point a, b;
        if (!Geometry::CalcCrossPoint(edge, top, a) || !Geometry::CalcCrossPoint(edge, bottom, b)) return false;
        const Vector da = Between(p[1], a), db = Between(p[2], b);
        return Geometry::CalcChebyshevDistance(Vector{da.x - db.x, da.y - db.y}) * 2 > allowed;
      };
      if (!Geometry::CalcCrossPoint(left, top, r.corner[0]) ||
          (earlyCornerChecks && Geometry::CalcChebyshevDistance(r.corner[0], p[0]) > allowed)) {
        return false;
      }
      if (!timingEdge_.Start(image, LineSegment{p[1], p[2]}, Between(p[1], p[0]), narrow ? 13 : 25, right, narrow)) {
        Geometry::CalcLine(p[1], p[2], right);
      }
      // The test relies on top being final, so any replacement of the top edge has to come before
      // it.
      if (misses(right, top, p[1]) || misses(right, bottom, p[2]) || turns(right)) Geometry::CalcLine(p[1], p[2], right);
      // Stored after the fallbacks, so the regions above and to the right inherit the accepted
      // edge and not a rejected fit.
      topEdges_[k] = top;
      rightEdges_[k] = right;
      if (!Geometry::CalcCrossPoint(top, right, r.corner[1]) || !Geometry::CalcCrossPoint(right, bottom, r.corner[2])) {
        return false;
      }
      // Covers all four corners, so the result is the same kind of layout when earlyCornerChecks
      // is off; the early tests just end a lost case sooner.
      if (!CheckRegion(approximate.region[k], r, narrow) || !InWorkingArea(image, r, 4)) return false;
    }
  }
  layout.valid = true;
  return true;
}

bool DataMatrixDecoder::ScoreLayout(const GrayImage& image, const DataMatrixVersion& size, const Layout& layout,
                                    RegionSides& sides, bool negative, int& score) const {
  std::int64_t sum = 0;
  const bool strict = option_.reservedFlag;
  TimingPatternGrid grid;
  for (unsigned k = 0; k < layout.across * layout.down; ++k) {
    // With sideCache on, the sides of a region come from the shared record, since many sizes are
    // scored on the same layout.
    if (!(sideCache ? grid.Set(image, layout.region[k], sides.Of(layout.region, k), size.regionWidth, size.regionHeight)
                    : grid.Set(image, layout.region[k], size.regionWidth, size.regionHeight))) {
      return false;
    }
    int s = 0;
    if (strict) {
      if (!grid.CalcVersionPointSafety(image, negative, s)) return false;
    } else {
      s = grid.CalcVersionPoint(image, negative);
    }
    sum += s;
  }
  score = static_cast<int>(sum / static_cast<std::int64_t>(size.regions));
  return true;
}

// Takes the layout over by assignment, because TryOutline rebuilds layouts_ for the next pair of
// clock lines. The size is kept as a pointer, so it has to outlive the candidate, as the entries
// of versionArray do.
void DataMatrixDecoder::Offer(Candidate& best, int score, const DataMatrixVersion& size, const Layout& layout,
                              const Region& outline) {
  // Only a strictly higher score replaces: among equals the earlier size and outline stay.
  if (best.found && score <= best.score) return;
  // Tracks that alternate in the opposite phase (light where the clock modules are dark) score
  // below zero: no symbol of the candidate's polarity, no size to decode.
  if (score < 0) return;
  best.found = true;
  best.score = score;
  best.size = &size;
  best.layout = layout;
  best.outline = outline;
}

// Scores the enabled sizes that fit the outline and offers each result to the best flat or best
// curved candidate. Both candidates persist across the outlines of one Read, so the best pair of
// clock lines wins as well as the best size.
void DataMatrixDecoder::CalcVersion(const GrayImage& image, const Region& outline, bool negative) {
  const Point* p = outline.corner;
  const std::int64_t w = (Geometry::CalcEuclideanDistance(p[0], p[1]) + Geometry::CalcEuclideanDistance(p[2], p[3])) / 2;
  const std::int64_t h = (Geometry::CalcEuclideanDistance(p[1], p[2]) + Geometry::CalcEuclideanDistance(p[3], p[0])) / 2;
  const bool ecc200 = settings_.dataMatrix.Bool();
  const bool ecc000 = settings_.ecc000140.Bool();
  // Side records of the previous outline belong to other corners and must be forgotten before any
  // scoring.
  for (RegionSides& r : flatSides_) r.known = 0;
  for (RegionSides& r : curvedSides_) r.known = 0;
  for (const DataMatrixVersion& v : DataMatrixVersion::versionArray) {
    if (v.IsEcc200() ? !ecc200 : !ecc000) continue;
    // Demands at least one pixel, 256 units, for each module in both directions.
    if (static_cast<std::int64_t>(v.columns) * 256 > w || static_cast<std::int64_t>(v.rows) * 256 > h) continue;
    const int shape = LayoutIndex(v.regionsAcross, v.regionsDown);
    if (shape < 0) continue;
    int score = 0;
    const int index = layouts_[shape].valid && ScoreLayout(image, v, layouts_[shape], flatSides_[shape], negative, score) ? shape : -1;
    // Weighted by how well the aspect ratios agree.
    const std::int64_t a = static_cast<std::int64_t>(v.rows) * w / 256;
    // The two products are equal when modules are square. An outline of 180 x 80 pixels gives 8 *
    // 180 = 18 * 80 = 1440 for 8 rows by 18 columns, which keeps its full score. For 10 x 10 they
    // are 1800 and 800, and a score of 90 falls to 90 * 800 / 1800 = 40.
    const std::int64_t b = static_cast<std::int64_t>(v.columns) * h / 256;
    // With both products zero the weighting would divide by zero.
    if (a >= b && a == 0) return;
    auto weigh = [&](int s) {
      return static_cast<int>(a < b ? static_cast<std::int64_t>(s) * a / b : static_cast<std::int64_t>(s) * b / a);
    };
    if (index >= 0) Offer(bestFlat_, weigh(score), v, layouts_[index], outline);
    // The curved layout for the size: 2 x 2 quarters of one ECC 200 region, 4 x 2 of two, 4 x 4
    // of four square ones.
    int bend = -1;
    // bend is the slot in curved_: 0, 1 and 2 were built from the flat layouts 0, 1 and 4.
    if (v.regions == 1 && v.IsEcc200()) bend = 0;
    if (v.regions == 2) bend = 1;
    if (v.regions == 4 && v.regionsAcross == 2 && v.regionsDown == 2) bend = 2;
    int curvedScore = 0;
    if (bend >= 0 && curved_[bend].valid && CalcCurvedVersionPoint(image, v, curved_[bend], curvedSides_[bend], negative, curvedScore)) {
      Offer(bestCurved_, weigh(curvedScore), v, curved_[bend], outline);
    }
  }
}

// Slides the corners of each region along its diagonals, up to half a module either way, and keeps
// the position whose clock tracks score best. Regions are changed in place one after another, so
// on failure the earlier ones have already moved; DecodeCandidate therefore passes a copy.
bool DataMatrixDecoder::CollectDataRegions(const GrayImage& image, bool negative, const DataMatrixVersion& size,
                                           Layout& layout) const {
  TimingPatternGrid grid;
  for (unsigned j = 0; j < layout.down; ++j) {
    for (unsigned i = 0; i < layout.across; ++i) {
      Region& r = layout.region[j * layout.across + i];
      const std::int32_t across = Geometry::CalcEuclideanDistance(r.corner[0], r.corner[1]) / static_cast<int>(size.regionWidth);
      const std::int32_t down = Geometry::CalcEuclideanDistance(r.corner[1], r.corner[2]) / static_cast<int>(size.regionHeight);
      const std::int32_t base = (across + down) / 4;  // half a mean module
      Vector direction[4];
      for (int k = 0; k < 4; ++k) {
        // Points from the opposite corner to corner k, which is outward along the diagonal.
        direction[k] = Between(r.corner[(k + 2) & 3], r.corner[k]);
        // Inner boundaries are searched from the inside outward.
        if (j > 0 && (k == 0 || k == 1)) direction[k].y = -direction[k].y;
        if (i + 1 < layout.across && (k == 1 || k == 2)) direction[k].x = -direction[k].x;
      }
      Vector offset[4];
      for (int k = 0; k < 4; ++k) {
        const std::int32_t cheb = Geometry::CalcChebyshevDistance(direction[k]);
        if (cheb == 0) return false;
        // Scales the direction so that its larger component is half a module: with base 128, (400,
        // -200) becomes (128, -64).
        offset[k] = Vector{static_cast<std::int32_t>(static_cast<std::int64_t>(direction[k].x) * base / cheb),
                           static_cast<std::int32_t>(static_cast<std::int64_t>(direction[k].y) * base / cheb)};
      }
      Region best = r;
      int bestScore = INT_MIN;
      for (int step = 0; step <= 8; ++step) {
        Region trial;
        for (int k = 0; k < 4; ++k) {
          // From half a module outside (step 0) to half a module inside (step 8).
          trial.corner[k] = Point{r.corner[k].x + offset[k].x * (4 - step) / 4, r.corner[k].y + offset[k].y * (4 - step) / 4};
        }
        // The sides are measured anew at each step, since a cached record would describe the
        // corners before the move.
        if (!grid.Set(image, trial, size.regionWidth, size.regionHeight)) return false;
        const int score = grid.CalcVersionPoint(image, negative);
        // A strict comparison lets the earlier step win among equal scores.
        if (score > bestScore) {
          bestScore = score;
          best = trial;
        }
      }
      if (!InWorkingArea(image, best, 4)) return false;
      r = best;
    }
  }
  return true;
}

// Fills one mesh of module positions for the whole symbol, region by region. It works for flat and
// curved layouts alike, as it divides the modules by the regions the layout really has: a 10 x 10
// symbol in 2 x 2 quarters gets 5 x 5 modules from each.
bool DataMatrixDecoder::CalcCodeMesh(const GrayImage& image, const DataMatrixVersion& size, const Layout& layout) {
  if (!mesh_.Reshape(size.columns, size.rows)) return false;
  mesh_.fractionBits = 8;
  const unsigned perColumn = size.columns / layout.across;
  const unsigned perRow = size.rows / layout.down;
  for (unsigned j = 0; j < layout.down; ++j) {
    for (unsigned i = 0; i < layout.across; ++i) {
      grid_.columns.Clear();
      grid_.rows.Clear();
      if (!grid_.SetForGoban(image, layout.region[j * layout.across + i], 8, static_cast<int>(perColumn),
                             static_cast<int>(perRow))) {
        return false;
      }
      // The vector is the module at which this region starts, so each region writes its own block:
      // with 5 modules a quarter, the right one begins at column 5.
      if (!grid_.CalcMesh(image, Vector{static_cast<int>(i * perColumn), static_cast<int>(j * perRow)}, mesh_)) {
        return false;
      }
    }
  }
  return true;
}

// Samples the image at the mesh points, turns the samples into light and dark and copies the data
// modules, without clock tracks and solid borders, into mapping_. Mode 0 fills plainMap_, which
// FillQuality reads later; the other mode has its own map and leaves it intact.
bool DataMatrixDecoder::Binarize(const GrayImage& image, const DataMatrixVersion& size, bool dark, unsigned mode) {
  CommonLuminanceMap& map = mode == 0 ? plainMap_ : lapMap_;
  if (!map.Reshape(size.columns, size.rows) || !mapping_.Reshape(size.mappingWidth, size.mappingHeight)) return false;
  for (unsigned r = 0; r < size.rows; ++r) {
    for (unsigned c = 0; c < size.columns; ++c) {
      const Point& p = mesh_.At(c, r);
      map.At(c, r) = static_cast<std::uint16_t>(mode == 0 ? GeometryEx::GetLuminance(image, p, 8)
                                                           : GeometryEx::GetLapLuminance(image, p, 8));
    }
  }
  // The outermost ring of modules is left out. whole_ starts at the first module inside it, hence
  // the c - 1 and r - 1 when it is read below.
  const Rectangle cells{1, 1, static_cast<int>(size.columns) - 2, static_cast<int>(size.rows) - 2};
  if (!binarization_.Start(image, map, cells, gapMap_, Vector{4, 4}, dark, whole_)) return false;
  unsigned mr = 0;
  // Row number divided by region height, advanced in step with r. It starts at 1 like r and moves
  // on in the loop header, so skipped rows are counted too.
  SteppedDivision row(1, size.regionHeight);
  for (unsigned r = 1; r + 1 < size.rows; ++r, row.Next()) {
    const unsigned inRegion = row.remainder;
    // The first and last row of each region carry no data. With 32 rows in regions of 16, rows 15
    // and 16 are skipped in the middle, so row 17 becomes mapping row 14.
    if (inRegion == 0 || inRegion == size.regionHeight - 1) continue;
    unsigned mc = 0;
    SteppedDivision column(1, size.regionWidth);
    for (unsigned c = 1; c + 1 < size.columns; ++c, column.Next()) {
      const unsigned inRegionC = column.remainder;
      if (inRegionC == 0 || inRegionC == size.regionWidth - 1) continue;
      if (mc < mapping_.columns && mr < mapping_.rows) mapping_.At(mc, mr) = whole_.At(c - 1, r - 1);
      ++mc;
    }
    ++mr;
  }
  return true;
}

// Tries to decode the modules in mapping_, first as they stand and then mirrored. For ECC 200 a
// success leaves the corrected codewords in stream_ and the label still unwritten; DecodeCandidate
// converts them afterwards.
bool DataMatrixDecoder::DecodeAttempt(const DataMatrixVersion& size, bool& mirrored, unsigned& corrected,
                                      DecodedLabel& label) {
  if (!size.IsEcc200()) {
    // ECC 000-140: the converter writes the label; a CRC guards every reading.
    const unsigned n = size.mappingWidth;
    const bool quality = settings_.quality.Bool();
    for (int m = 0; m < 2; ++m) {
      mirrored = m == 1;
      if (!ECC000::CalcDataStream(n, mapping_, mirrored, stream_)) return false;
      if (ecc000_.Start(stream_, n, quality, ecc000Quality_, label, corrected) == 1) return true;
    }
    return false;
  }
  // The placement depends on the mapping matrix's size alone: built again only for another size.
  if (placedRows_ != size.mappingHeight || placedColumns_ != size.mappingWidth) {
    // The recorded size is cleared first, so that a failed placement is not taken for a finished
    // one on the next call.
    placedRows_ = placedColumns_ = 0;
    if (!placement_.Start(size.mappingHeight, size.mappingWidth, sequence_)) return false;
    placedRows_ = size.mappingHeight;
    placedColumns_ = size.mappingWidth;
  }
  // The mirrored reading exchanges rows and columns, which fits a square matrix alone.
  for (int m = 0; m < (size.IsSquare() ? 2 : 1); ++m) {
    mirrored = m == 1;
    // The codewords are read again for each orientation, replacing what the failed correction left
    // in stream_.
    DataMatrixCodewordReader::CalcDataStream(size, mapping_, sequence_, mirrored, stream_);
    if (codewords_.CorrectErrors(size, stream_, corrected)) return true;
  }
  return false;
}

// Draws the ideal symbol for the decoded data and compares it with the luminance sampled in mode
// 0. It needs plainMap_ from the final mesh, and for ECC 200 also sequence_ and the full corrected
// stream_.
void DataMatrixDecoder::FillQuality(const DataMatrixVersion& size, bool mirrored, bool negative, unsigned corrected,
                                    DecodedLabel& label) {
  if (!ideal_.Reshape(size.columns, size.rows)) return;
  const unsigned cols = size.columns, rows = size.rows;
  // The value a module of that colour gives in the image: true where it is light.
  auto put = [&](unsigned c, unsigned r, bool darkModule) {
    if (mirrored) {
      // Mirrors across the diagonal through the bottom-left module, which keeps the corner of the
      // L in place: in a 10 x 10 symbol (0, 9) stays and (0, 0) goes to (9, 9).
      const unsigned c2 = cols - 1 - r, r2 = rows - 1 - c;
      if (c2 < cols && r2 < rows) ideal_.At(c2, r2) = negative == darkModule;
    } else {
      ideal_.At(c, r) = negative == darkModule;
    }
  };
  SteppedDivision row(0, size.regionHeight);
  for (unsigned r = 0; r < rows; ++r, row.Next()) {
    SteppedDivision column(0, size.regionWidth);
    for (unsigned c = 0; c < cols; ++c, column.Next()) {
      const unsigned rr = row.remainder, cc = column.remainder;
      // Tested before the clock tracks, so the corner modules shared with the solid sides come out
      // dark.
      if (cc == 0 || rr == size.regionHeight - 1) {
        put(c, r, true);  // solid left column and bottom row
      } else if (rr == 0) {
        put(c, r, cc % 2 == 0);  // top row alternating from the dark top-left module
      } else if (cc == size.regionWidth - 1) {
        put(c, r, (size.regionHeight - 1 - rr) % 2 == 0);  // alternating up from the dark bottom-right module
      }
    }
  }
  if (!size.IsEcc200()) {
    ECC000::CalcCompleteBinarizationTable(size.mappingWidth, ecc000Quality_, mirrored, negative, ideal_);
  }
  SteppedDivision mappingRow(0, size.regionDataHeight);
  for (unsigned n = 0; n < size.mappingHeight && size.IsEcc200(); ++n, mappingRow.Next()) {
    SteppedDivision mappingColumn(0, size.regionDataWidth);
    for (unsigned m = 0; m < size.mappingWidth; ++m, mappingColumn.Next()) {
      // The inverse of the stripping in Binarize: one border row at the start and two more for
      // each region passed. With 14 data rows a region, mapping row 14 belongs to symbol row 14 +
      // 1 + 2 = 17.
      const unsigned r = n + 1 + 2 * mappingRow.quotient;
      const unsigned c = m + 1 + 2 * mappingColumn.quotient;
      const std::int32_t e = sequence_.At(m, n);
      bool darkModule;
      if (e < 0) {
        // Negative entries mark modules that belong to no codeword; they get a fixed checkerboard
        // pattern.
        darkModule = (n + m) % 2 == 0;
      } else {
        const unsigned word = static_cast<unsigned>(e) / 8;
        // Entries number the bits from the highest of each codeword: entry 10 is word 1, shifted
        // right by 5. Words beyond the stream count as light, so the length has to include the
        // error codewords here.
        darkModule = word < stream_.length && ((stream_.codewords[word] >> (7 - e % 8)) & 1u) != 0;
      }
      put(c, r, darkModule);
    }
  }
  long long product = 0;
  int ratio = 0;
  signed char angle = 0;
  BinarizationSubroutine::CalcInnerProduct(plainMap_, ideal_, product, ratio, angle, 0);
  label.tuningResult.valid = true;
  // The product is divided by the number of modules, which makes rates of different sizes
  // comparable.
  label.tuningResult.rate = static_cast<std::int32_t>(product / static_cast<long long>(cols * rows));
  label.tuningResult.ratio = ratio;
  label.tuningResult.angle = angle;
  label.tuningResult.overlapCount = corrected;
}

// Tries the current mesh with plain luminance first and with the second kind of sample after that.
// On success mapping_ and stream_ belong to the mode noted in trace.mode.
bool DataMatrixDecoder::DecodeMesh(const GrayImage& image, const DataMatrixVersion& size, bool negative,
                                   bool& mirrored, unsigned& corrected, DecodedLabel& label) {
  for (unsigned mode = 0; mode < 2; ++mode) {
    const bool binarized = Binarize(image, size, !negative, mode);
    // Remembered apart from the decoding result, because DecodeCandidate needs to know whether the
    // plain map could be binarized even if the other mode gave the read.
    if (mode == 0) plainBinarized_ = binarized;
    if (!binarized) continue;
    // An attempt depends on nothing but the size and the modules read: a reading equal to one
    // that failed for this candidate fails again.
    const bool* cells = mapping_.data;
    const unsigned count = mapping_.size;
    bool repeated = false;
    for (unsigned k = 0; k < failedReadings_ && !repeated; ++k) {
      repeated = std::equal(cells, cells + count, failedStorage_[k]);
    }
    if (repeated) continue;
    if (DecodeAttempt(size, mirrored, corrected, label)) {
      trace.mode = mode;
      return true;
    }
    // Failed readings are kept across both meshes of a candidate. When the store is full, further
    // ones are just not remembered, which costs a repeated attempt but changes no result.
    if (failedReadings_ < kFailedReadings) std::copy(cells, cells + count, failedStorage_[failedReadings_++]);
  }
  return false;
}

// Takes one size decision to a finished label: refine the regions, build the mesh and decode; if
// that fails, decode once more on a mesh from the unrefined layout fitted to the clock tracks. The
// label may already be partly written when the method returns false.
bool DataMatrixDecoder::DecodeCandidate(const GrayImage& image, const Candidate& c, bool negative,
                                        DecodedLabel& label) {
  const DataMatrixVersion& size = *c.size;
  // Stored readings belong to the previous candidate, whose size may differ, so they are dropped.
  failedReadings_ = 0;
  // A copy is refined, because the second attempt needs the candidate's layout as it was.
  working_ = c.layout;
  // A curved layout has twice the regions of its size in both directions, so the counts tell the
  // two kinds apart.
  const bool curved = working_.across != size.regionsAcross || working_.down != size.regionsDown;
  if (curved ? !CollectCurvedDataRegions(image, negative, size, working_)
             : !CollectDataRegions(image, negative, size, working_)) {
    return false;
  }
  bool mirrored = false;
  unsigned corrected = 0;
  bool decoded = false;
  bool refitted = false;
  if (CalcCodeMesh(image, size, working_)) decoded = DecodeMesh(image, size, negative, mirrored, corrected, label);
  // The fit names the colour of each track's second module: light in the top row; ink in the
  // right column of the even (ECC 200) sizes, light in the odd ones.
  if (!decoded && CalcCodeMesh(image, size, c.layout) &&
      adjust_.Start(image, Point{0, 0}, size.columns, false, Point{static_cast<int>(size.columns) - 1, 0}, size.rows,
                    size.columns % 2 == 0, negative, mesh_)) {
    // Once per candidate: the mesh from the size decision's layout, fitted to the clock tracks.
    refitted = true;
    decoded = DecodeMesh(image, size, negative, mirrored, corrected, label);
  }
  if (!decoded) return false;
  // The quality record compares with the plain luminance map of the final mesh: its mode-0
  // attempt made it (or refused to binarize it, which a second try would repeat).
  if (trace.mode != 0 && !plainBinarized_) return false;
  if (size.IsEcc200()) {
    // The conversion must see the data codewords alone. The full length is restored after it,
    // since FillQuality also draws the modules of the error codewords.
    stream_.length = size.dataCodewords;
    if (conversion_.Start(stream_.View(), label) != 1) return false;
    stream_.length = size.dataCodewords + size.errorCodewords;
  }
  if (settings_.quality.Bool()) FillQuality(size, mirrored, negative, corrected, label);
  if (!LengthAllowed(settings_.fixedLength, label.DataLength() & 0xFFFFu)) return false;
  Point corner[4] = {c.outline.corner[0], c.outline.corner[1], c.outline.corner[2], c.outline.corner[3]};
  // A mirrored symbol has its top-left and bottom-right corners exchanged; swapping them gives the
  // corners in the symbol's own order. The corner of the L and the one opposite stay.
  if (mirrored) {
    const Point t = corner[0];
    corner[0] = corner[2];
    corner[2] = t;
  }
  for (int k = 0; k < 4; ++k) label.region.corner[k] = ToPixels(corner[k]);
  label.negative = negative;
  trace.mirrored = mirrored;
  trace.meshRefit = refitted;
  trace.curved = curved;
  return true;
}

// Entry point for one L of a given polarity. The budgets carry over from call to call: a failed
// attempt costs one from the budget of its kind, a read adds to all three. Calls refused by the
// checks before Read cost nothing.
bool DataMatrixDecoder::Start(const GrayImage& image, const LineSegment& first, const LineSegment& second,
                              bool negative, DecodedLabel& label) {
  if (!settings_.dataMatrix.Bool() && !settings_.ecc000140.Bool()) return false;
  const int polarity = settings_.polarity.Enum();
  allowPositive_ = polarity == kPositive || polarity == kBoth;
  allowNegative_ = polarity == kNegative || polarity == kBoth;
  if (negative ? !allowNegative_ : !allowPositive_) return false;
  if (image.width < 16 || image.height < 16) return false;
  // Cleared before the budget test, so that an L refused there does not show the size found for an
  // earlier one.
  trace.sized = false;
  trace.flatSize = nullptr;
  const bool clocked = clockCheck_.Passes(image, first, second);
  // Spent for this kind of L: refining it and tracing its clock edges (some 37 k) could lead to no read.
  if (clocked ? clockedLeft_ == 0 : UncheckedSpent()) return false;
  // Read looks at this flag to decide whether the outline budget applies.
  clocked_ = clocked;
  if (Read(image, first, second, negative, label)) {
    // A frame that holds symbols may hold more, and their look-alikes: each read widens the budgets.
    lsLeft_ += kLsPerRead;
    outlinesLeft_ += kOutlinesPerRead;
    clockedLeft_ += kClockedLsPerRead;
    return true;
  }
  if (clocked) {
    --clockedLeft_;
  } else {
    --lsLeft_;
  }
  return false;
}

// Follows one L to a label. The order is fixed by what each step needs: the fitted sides give the
// legs, the ends of the legs are where the clock edges are traced from, and the traced lines give
// the outlines to score.
bool DataMatrixDecoder::Read(const GrayImage& image, const LineSegment& first, const LineSegment& second,
                             bool negative, DecodedLabel& label) {
  const bool dark = !negative;

  Line line1, line2;
  Point corner;
  // The memos hold results for one L in one image and start empty here; a null pointer switches
  // the profile memo off.
  edgeLines_.Clear();
  profiles_.Clear();
  timingEdge_.pick.memo = profileMemo ? &profiles_ : nullptr;
  if (!CalcRealLPattern(image, first, second, dark, line1, line2, corner)) return false;
  LineSegment legA, legB;
  if (!CalcLPattern(line1, line2, first, second, corner, legA, legB)) return false;

  // Candidate lines of both clock edges opposite the L, traced from the far ends of the legs.
  const Vector alongA = Between(legA.start, legA.end), alongB = Between(legB.start, legB.end);
  // The first clock edge starts at the end of leg A and runs parallel to leg B; the reversed leg A
  // points back into the symbol.
  if (!polygonal_.Start(image, legA.end, alongB, Vector{-alongA.x, -alongA.y}, clockA_, clockACount_)) return false;
  // Without a line on the first edge no outline can form: the second is not traced. Nor is it
  // traced past the count whose product with the first passes 4, which answers 0 whatever follows.
  clockBCount_ = 0;
  // The limit is the smallest count that makes the product exceed 4: with 2 lines on the first
  // edge it is 3, as 2 * 3 = 6; with 1 line it is 5.
  if (clockACount_ > 0 && !polygonal_.Start(image, legB.end, alongA, Vector{-alongB.x, -alongB.y}, clockB_,
                                            clockBCount_, 4 / clockACount_ + 1)) {
    return false;
  }
  trace.clockLines[0] = clockACount_;
  trace.clockLines[1] = clockBCount_;
  if (clockACount_ == 0 || clockACount_ * clockBCount_ > 4) return false;
  // An L that failed the clock check also needs outline budget, as scoring the sizes is the next
  // step.
  if (!clocked_ && outlinesLeft_ == 0) return false;

  // Cleared once for each L and not for each outline, so the outlines below compete with one
  // another.
  bestFlat_.found = false;
  bestCurved_.found = false;
  for (unsigned i = 0; i < clockACount_; ++i) {
    for (unsigned j = 0; j < clockBCount_; ++j) TryOutline(image, line1, line2, corner, clockA_[i], clockB_[j], negative);
  }
  trace.sized = bestFlat_.found || bestCurved_.found;
  trace.flatSize = bestFlat_.found ? bestFlat_.size : nullptr;
  // The flat candidate first unless the curved one scores higher; then the curved one once.
  if (bestFlat_.found && (!bestCurved_.found || bestFlat_.score >= bestCurved_.score)) {
    if (DecodeCandidate(image, bestFlat_, negative, label)) return true;
  }
  if (bestCurved_.found && DecodeCandidate(image, bestCurved_, negative, label)) return true;
  // Charged after outlines were tried without a read; the earlier exits leave this budget alone.
  if (!clocked_) --outlinesLeft_;
  return false;
}

// Builds the outline from the two sides of the L and one pair of clock lines, refines it, fills
// the flat and curved layouts and has them scored. It returns nothing: an outline that fails a
// test simply offers no candidate.
void DataMatrixDecoder::TryOutline(const GrayImage& image, const Line& line1, const Line& line2, const Point& corner,
                                   const Line& s, const Line& t, bool negative) {
  const bool dark = !negative;
  Region outline;
  Point* p = outline.corner;
  if (!Geometry::CalcCrossPoint(line1, s, p[0]) || !Geometry::CalcCrossPoint(s, t, p[1]) ||
      !Geometry::CalcCrossPoint(t, line2, p[2])) {
    return;
  }
  p[3] = corner;
  // The rough outline is tested before the costlier refinement, which also needs its corners
  // inside the image.
  if (!InWorkingArea(image, outline, 4) || !CheckRegion(outline)) return;
  // Both clock edges refined on the outline's sides.
  Line top, right;
  if (!CalcRealTimingPattern(image, outline, top, right)) return;
  if (!Geometry::CalcCrossPoint(line1, top, p[0]) || !Geometry::CalcCrossPoint(top, right, p[1]) ||
      !Geometry::CalcCrossPoint(right, line2, p[2])) {
    return;
  }
  // Tested again, because the refined clock edges have moved three of the corners.
  if (!InWorkingArea(image, outline, 4) || !CheckRegion(outline)) return;
  // The longer leg becomes the bottom.
  if (Geometry::CalcChebyshevDistance(p[3], p[2]) < Geometry::CalcChebyshevDistance(p[3], p[0])) {
    // Exchanging two opposite corners also reverses the direction in which the outline runs. For a
    // square symbol the choice of bottom may thus be the wrong one, and the mirrored reading in
    // DecodeAttempt makes up for it.
    const Point x = p[0];
    p[0] = p[2];
    p[2] = x;
  }

  // A split that is not reached for this outline would otherwise keep the valid flag of the
  // previous one and be scored with the wrong corners.
  for (Layout& l : layouts_) l.valid = false;
  for (Layout& l : curved_) l.valid = false;
  // The finer layouts split the fitted coarser ones; each curved one splits its flat source.
  PlainSplit(image, outline, 1, 1, layouts_[0]);
  if (curvedLayouts) CalcCurvedDataRegions(image, layouts_[0], dark, curved_[0]);
  if (CalcDataRegions(image, outline, 2, 1, dark, layouts_[1])) {
    if (curvedLayouts) CalcCurvedDataRegions(image, layouts_[1], dark, curved_[1]);
    // The results of the finer splits are not looked at here; the valid flag in each layout tells
    // CalcVersion which ones to use.
    SplitDataRegions(image, layouts_[1], 4, 1, dark, layouts_[2]);
    SplitDataRegions(image, layouts_[1], 6, 1, dark, layouts_[3]);
  }
  if (CalcDataRegions(image, outline, 2, 2, dark, layouts_[4])) {
    if (curvedLayouts) CalcCurvedDataRegions(image, layouts_[4], dark, curved_[2]);
    SplitDataRegions(image, layouts_[4], 4, 4, dark, layouts_[5]);
    SplitDataRegions(image, layouts_[4], 6, 6, dark, layouts_[6]);
  }
  // Without a fitted split and without the curved one, the plain two-by-two split.
  if ((!layouts_[1].valid || !layouts_[4].valid) && !curved_[0].valid) PlainSplit(image, outline, 2, 2, layouts_[4]);
  // Comes last, since it scores whatever layouts are valid by now.
  CalcVersion(image, outline, negative);
}

}  // namespace DEC2DZarn
