// Codeword columns read on a sampled module grid.
#include "pdf417/pdf_column_pick.h"

#include <initializer_list>

#include "core/pixel_walk.h"

namespace DEC2DZarn {

namespace {

// Scores run from 0 to 65535. Above this level CalcCharacter takes an offset at once and leaves
// the remaining ones untried.
constexpr std::uint16_t kStopAtOnce = 58981;  // 0.9

// Coordinates carry eight fraction bits, so the shift yields whole pixels, rounded down. The
// margin keeps that many pixels free at each border for reads of neighbouring pixels: with width
// 100 and margin 1, x may run from 1 to 98.
bool InsideImage(const GrayImage& image, const Point& p, std::int32_t margin = 1) {
  const std::int32_t x = p.x >> 8, y = p.y >> 8;
  return x >= margin && y >= margin && x <= static_cast<std::int32_t>(image.width) - 1 - margin &&
         y <= static_cast<std::int32_t>(image.height) - 1 - margin;
}

// Moves p by (nx, ny) / d; callers fold their step count into nx and ny. The products are 64-bit,
// the division truncates toward zero, and d must not be zero.
Point Shifted(const Point& p, std::int64_t nx, std::int64_t ny, std::int64_t d) {
  return Point{static_cast<std::int32_t>(p.x + nx / d), static_cast<std::int32_t>(p.y + ny / d)};
}

}  // namespace

// Each module adds its distance from the threshold, positive when it lies on the expected side,
// and the sum s is divided by sqrt(n * q), the largest value it can reach. Fifteen modules that
// are all 100 off on the right side give 1500 / 1500, so 65535; with one of them on the wrong side
// it is 1300 / 1500, so 56797. Evenly strong modules thus score higher than uneven ones.
std::uint16_t CalcSegmentScoreSubroutine::Start(const Array<std::uint16_t, 15>& levels, bool negative, bool isShort,
                                                std::uint16_t threshold, unsigned pattern,
                                                std::uint16_t& score) const {
  const int n = isShort ? 7 : 15;
  const unsigned mask = isShort ? 0xFEu : 0xFFFEu;
  // A set pattern bit is a space, bright in a normal symbol and dark in a negative one, so the
  // expected colours swap.
  const unsigned expected = negative ? (pattern ^ mask) : pattern;
  std::int64_t s = 0, q = 0;
  for (int k = 0; k < n; ++k) {
    const unsigned bit = (expected >> (15 - k)) & 1u;  // pattern bit 15 - k for module k + 1
    const std::int64_t d = bit != 0 ? static_cast<std::int64_t>(levels[static_cast<unsigned>(k)]) - threshold
                                    : static_cast<std::int64_t>(threshold) - levels[static_cast<unsigned>(k)];
    s += d;
    q += d * d;
  }
  score = 0;
  // All levels sit exactly on the threshold: there is nothing to judge, and the root below would
  // be zero.
  if (q == 0) return 0;
  const std::int64_t nq = n * q;
  std::int64_t u = nq;
  // Integer square root by Newton's method. From nq the estimate falls until it stops shrinking,
  // which leaves the root rounded down; nq is at least 1 here, so u cannot become zero.
  for (;;) {
    const std::int64_t next = (nq / u + u) / 2;
    if (next >= u) break;
    u = next;
  }
  const std::int64_t r = s * 65535 / u;
  // The rounded-down root can push the quotient just past 65535, and levels that contradict the
  // pattern make it negative, so both ends are clamped before narrowing.
  score = static_cast<std::uint16_t>(r < 0 ? 0 : (r > 65535 ? 65535 : r));
  return score;
}

// A null work is accepted, but both Start methods then return false. The tables are views on the
// Work storage and are refilled by const methods, so two runs must not use one Work at the same
// time.
PDFColumnPickSubroutine::PDFColumnPickSubroutine(const CalcSegmentScoreSubroutine& score,
                                                 const RateForTuningCalculator* levels, Work* work)
    : score_(&score), levels_(levels), work_(work) {
  grid_.fractionBits = 8;
  mesh_.fractionBits = 8;
  if (work_ == nullptr) return;
  grid_.columns = StackInterface<Line>::Over(work_->columnLines, kColumns);
  grid_.rows = StackInterface<Line>::Over(work_->rowLines, kMaxRows);
  // Assigns only the table base of mesh_, which leaves whatever the derived mesh type adds as it
  // was.
  static_cast<VariableSizeVirtualTable<Point>&>(mesh_) =
      VariableSizeVirtualTable<Point>::Over(work_->meshStore, kColumns, kMaxRows);
  map_ = CommonLuminanceMap::Over(work_->mapStore, kColumns, kMaxRows);
  gapMap_ = CommonGapAndThresholdMap::Over(work_->gapStore, 5, 92);
  table_ = VariableSizeVirtualTable<bool>::Over(work_->tableStore, 16, kMaxRows);
}

// Modules 0 and 16 have a fixed colour in a codeword and say nothing about which one it is, so
// only the 15 between them are scored.
std::uint16_t PDFColumnPickSubroutine::ScoreOf(const unsigned (&levels)[17], bool negative, std::uint16_t threshold,
                                               unsigned pattern) const {
  Array<std::uint16_t, 15> inner;
  for (unsigned k = 0; k < 15; ++k) inner[k] = static_cast<std::uint16_t>(levels[k + 1]);
  std::uint16_t score = 0;
  score_->Start(inner, negative, false, threshold, pattern, score);
  return score;
}

// The threshold is the midpoint of the darkest and brightest of all 17 points. The outer two count
// as well, so a known bar and a known space take part: extremes of 200 and 800 give 500.
void PDFColumnPickSubroutine::MakeLuminanceLineMap(const GrayImage& image, const Point (&points)[17], bool laplacian,
                                                   unsigned (&levels)[17], std::uint16_t& threshold) const {
  unsigned hi = 0, lo = 1023;
  for (unsigned k = 0; k < 17; ++k) {
    levels[k] = laplacian ? GeometryEx::GetLapLuminance(image, points[k], 8) : GeometryEx::GetLuminance(image, points[k], 8);
    if (levels[k] > hi) hi = levels[k];
    if (levels[k] < lo) lo = levels[k];
  }
  threshold = static_cast<std::uint16_t>((hi + lo) / 2);
}

// Reads one codeword straight from 17 image points, without the binarization table. When the bits
// match no table entry it returns false and leaves pattern and score untouched, though value has
// been overwritten.
bool PDFColumnPickSubroutine::CalcCharacterPart(const GrayImage& image, const Point (&points)[17], bool laplacian,
                                                bool negative, std::uint16_t& pattern, unsigned& value,
                                                std::uint16_t& score) const {
  unsigned levels[17];
  std::uint16_t t = 0;
  MakeLuminanceLineMap(image, points, laplacian, levels, t);
  unsigned index = 0, hi = 0, lo = 1023;
  for (unsigned k = 1; k <= 15; ++k) {
    const int c = static_cast<int>(levels[k]), b = static_cast<int>(levels[k - 1]), l = static_cast<int>(levels[k + 1]);
    const int db = c - b, dl = c - l;
    // Takes the larger of the two differences to the neighbours; on a tie the right-hand one wins.
    const int m = (dl < 0 ? -dl : dl) < (db < 0 ? -db : db) ? db : dl;
    // A strong step against a neighbour decides the bit, whatever the threshold says; only flat
    // places fall back to it. With c = 600 between 400 and 580, m is 200 and the bit is 1 even if
    // t is 650.
    const unsigned bit = m > 126 ? 1u : (m < -126 ? 0u : (c > static_cast<int>(t) ? 1u : 0u));
    index = (index << 1) | bit;
    if (levels[k] > hi) hi = levels[k];
    if (levels[k] < lo) lo = levels[k];
  }
  // Modules 1 to 15 go to bits 15 to 1, and bit 0 is set because module 16 is a space. For a
  // negative symbol the inversion turns bright bars into 0 bits and also sets bit 0, so from here
  // on 1 means space in both cases.
  const unsigned p = negative ? (~(index << 1)) & 0xFFFFu : (index << 1) | 1u;
  value = PDFCharacterTable::table[p >> 1];
  if (value == PDFCharacterTable::kNone) return false;
  pattern = static_cast<std::uint16_t>(p);
  // The score uses a threshold from the 15 inner levels alone, not the one that decided the bits.
  score = ScoreOf(levels, negative, static_cast<std::uint16_t>((hi + lo) / 2), p);
  return true;
}

// Slides the 17 points along their own line and keeps the best-scoring reading. One offset step is
// 1/136 of the 16-module span, or 2/17 of a module, so four steps reach almost half a module
// either way: with points 272 units apart vx is 4352 and one step is 32 units. The search ends
// with false as soon as a moved point leaves the image margin.
bool PDFColumnPickSubroutine::CalcCharacter(const GrayImage& image, const Point (&points)[17], bool laplacian,
                                            bool negative, std::uint16_t& pattern,
                                            PDFCharacterWithScore& character) const {
  // The order runs outwards from the centre, and since only a strictly better score replaces the
  // best, ties go to the smaller shift.
  static constexpr int kOffsets[9] = {0, -1, 1, -2, 2, -3, 3, -4, 4};
  const std::int64_t vx = points[16].x - points[0].x, vy = points[16].y - points[0].y;
  std::uint16_t bestScore = 0, bestPattern = 0;
  unsigned bestValue = 0;
  for (int s : kOffsets) {
    Point moved[17];
    for (unsigned k = 0; k < 17; ++k) {
      moved[k] = Shifted(points[k], s * vx, s * vy, 136);
      // The laplacian reads one pixel further on each side.
      if (!InsideImage(image, moved[k], laplacian ? 2 : 1)) return false;
    }
    std::uint16_t p = 0, score = 0;
    unsigned value = 0;
    if (CalcCharacterPart(image, moved, laplacian, negative, p, value, score) && score > bestScore) {
      bestScore = score;
      bestPattern = p;
      bestValue = value;
      if (score > kStopAtOnce) break;
    }
  }
  if (bestScore == 0) return false;
  pattern = bestPattern;
  character = PDFCharacterWithScore{static_cast<std::uint16_t>(bestValue), bestScore};
  return true;
}

// Measures the four bar widths and derives the cluster from b0 - b1 + b2 - b3 modulo 9. Callers
// look the pattern up in the character table first. They must also test the result, because
// cluster can be written even when false is returned.
bool PDFColumnPickSubroutine::CalcClusterFromPattern(std::uint16_t pattern, int& cluster) {
  int bars[4] = {0, 0, 0, 0};
  int nb = 0;
  int current = 1;  // module 0: a bar of width 1 so far
  bool inBar = true;
  for (int k = 1; k <= 15; ++k) {
    const bool space = ((pattern >> (16 - k)) & 1u) != 0;
    if (!space) {
      if (inBar) {
        ++current;
      } else {
        if (nb >= 4) return false;  // a fifth bar
        inBar = true;
        current = 1;
      }
    } else if (inBar) {
      // A bar's width is known only once the following space is met, so it is stored here and not
      // while it grows.
      bars[nb++] = current;
      inBar = false;
      // The modules after the fourth bar do not affect the cluster and are not looked at.
      if (nb == 4) break;
    }
  }
  if (inBar) {
    if (nb >= 4) return false;
    bars[nb++] = current;  // module 16 is a space and closes it
  }
  if (nb != 4) {
    cluster = -1;
    return false;
  }
  // The remainder may be negative in C++, hence the added 18: bars 1, 4, 1, 1 give -3, then 15,
  // then cluster 6.
  cluster = ((bars[0] - bars[1] + bars[2] - bars[3]) % 9 + 18) % 9;
  // Codewords use only clusters 0, 3 and 6; neighbouring rows use different ones, which is what
  // lets callers check a row number.
  return cluster == 0 || cluster == 3 || cluster == 6;
}

// Repairs a pattern that is not in the table by flipping one of its 15 inner modules. A candidate
// must be in the table, belong to the wanted cluster and score above 45874, about 0.7. Flipping
// one of 15 equally strong modules still scores 56797 and passes; flipping a weak module, more
// likely the misread one, scores higher and wins.
bool PDFColumnPickSubroutine::CalcPatternFromCluster(const unsigned (&levels)[17], bool negative,
                                                     std::uint16_t threshold, int cluster,
                                                     std::uint16_t& bestPattern, unsigned& bestValue,
                                                     std::uint16_t& bestScore) const {
  // bestPattern is both input and output and is overwritten inside the loop, so every candidate
  // has to start from this saved copy.
  const unsigned base = bestPattern;
  std::uint16_t best = 45874;
  bool found = false;
  for (unsigned k = 1; k <= 15; ++k) {
    const unsigned candidate = base ^ (1u << (16 - k));
    const std::uint16_t value = PDFCharacterTable::table[(candidate >> 1) & 0x7FFFu];
    if (value == PDFCharacterTable::kNone) continue;
    int c = -1;
    if (!CalcClusterFromPattern(static_cast<std::uint16_t>(candidate), c) || c != cluster) continue;
    const std::uint16_t score = ScoreOf(levels, negative, threshold, candidate);
    if (score > best) {
      best = score;
      bestPattern = static_cast<std::uint16_t>(candidate);
      bestValue = value;
      bestScore = score;
      found = true;
    }
  }
  if (!found) bestPattern = static_cast<std::uint16_t>(base);
  return found;
}

// Turns the mesh that the caller has just filled into map_ (luminances) and table_ (bits). It
// first finds one common shift along the module direction, then samples the whole mesh with it.
// The bit table leaves out modules 0 and 16 and the first and last mesh rows, so table_ column k,
// row r belongs to map_ column k + 1, row r + 1.
bool PDFColumnPickSubroutine::CalcBinarizationTable(const GrayImage& image, bool negative, bool noCut, unsigned step,
                                                    unsigned extra, unsigned rows) const {
  const unsigned meshRows = mesh_.rows;
  if (meshRows == 0) return false;
  // The calibration: where the first module (a bar) and the last (a space) differ most.
  std::int64_t total = 0;
  for (unsigned r = 0; r < meshRows; ++r) {
    const Point first = mesh_.At(0, r), last = mesh_.At(16, r);
    const std::int64_t vx = last.x - first.x, vy = last.y - first.y;
    int bestJ = 0;
    std::int64_t bestD = 0;
    // One step is 1/128 of the 16-module span, an eighth of a module, so the search covers one
    // full module.
    for (int j = 0; j <= 8; ++j) {
      const Point a = Shifted(first, j * vx, j * vy, 128), b = Shifted(last, j * vx, j * vy, 128);
      if (!InsideImage(image, a) || !InsideImage(image, b)) return false;
      const std::int64_t la = GeometryEx::GetLuminance(image, a, 8), lb = GeometryEx::GetLuminance(image, b, 8);
      const std::int64_t d = negative ? la - lb : lb - la;
      // The first position is taken unconditionally, because the difference may be negative
      // everywhere; equal differences keep the smaller shift.
      if (j == 0 || d > bestD) {
        bestD = d;
        bestJ = j;
      }
    }
    total += bestJ;
  }
  // The average shift is kept as a fraction, with the row count moved into the divisor d below.
  // Four mesh rows with shifts 2, 3, 2, 1 and no extra give t = 8 and d = 512, that is 1/64 of the
  // span or a quarter module. The extra counts in the same eighths.
  const std::int64_t t = total + static_cast<std::int64_t>(extra) * meshRows;
  if (!map_.Reshape(17, meshRows)) return false;
  for (unsigned r = 0; r < meshRows; ++r) {
    const Point first = mesh_.At(0, r), last = mesh_.At(16, r);
    const std::int64_t vx = last.x - first.x, vy = last.y - first.y;
    const std::int64_t d = 128 * static_cast<std::int64_t>(meshRows);
    for (unsigned k = 0; k < 17; ++k) {
      const Point p = Shifted(mesh_.At(k, r), vx * t, vy * t, d);
      // Each shifted point is checked here, since the shift can carry a point out of the image
      // although the mesh itself lies inside.
      if (!InsideImage(image, p)) return false;
      map_.At(k, r) = static_cast<std::uint16_t>(GeometryEx::GetLuminance(image, p, 8));
    }
  }
  // Both Start methods pass their fallback flag as noCut. The cut works on map_ itself, which they
  // read again for levels and scores, so it has to stand between the sampling and the
  // binarization.
  if (!noCut) RangeChanger::AutoHighLowCut(map_, Vector{4, 4});
  const Rectangle r{1, 1, 15, static_cast<std::int32_t>(rows) + 1};
  return binarization_.Start(image, map_, r, gapMap_, Vector{4, 4}, negative, step, table_);
}

// Stores one reading as a column element. The row estimate may be off by one, and with a record
// the cluster settles it; without a record the row is stored as passed in.
bool PDFColumnPickSubroutine::Register(const GrayImage&, const Mod3OfCluster* record, const Line& firstEdge,
                                       const Line& secondEdge, int row, unsigned rows, const Line& rowLine,
                                       unsigned pattern, const PDFCharacterWithScore& character,
                                       std::uint16_t contrast, bool swap, ColumnData& out) const {
  int cluster = -1;
  if (!CalcClusterFromPattern(static_cast<std::uint16_t>(pattern), cluster)) return false;
  if (record != nullptr) {
    // Compares the row remainder the cluster stands for with that of the estimate and moves to the
    // nearest row that agrees. Row 7 has remainder 1: a cluster standing for 2 moves it to 8, one
    // standing for 0 moves it to 6. A difference of 2 or -2 is a wrap-around: row 8 with remainder
    // 0 wanted becomes 9.
    const int d = static_cast<int>(record->Of(cluster)) - ((row % 3) + 3) % 3;
    if (d == -1 || d == 2) {
      --row;
    } else if (d == 1 || d == -2) {
      ++row;
    }
    if (row < 0 || static_cast<unsigned>(row) >= rows) return false;
  }
  // The end points come from the real column edges, because the mesh was shifted and does not end
  // on them.
  Point start, end;
  if (!Geometry::CalcCrossPoint(rowLine, firstEdge, start) || !Geometry::CalcCrossPoint(rowLine, secondEdge, end)) {
    return false;
  }
  if (swap) {
    const Point t = start;
    start = end;
    end = t;
  }
  ColumnDataElement e{};
  e.rowNumber = static_cast<std::int8_t>(row);
  e.value = character.value;
  // A quarter of the contrast is stored, capped to fit eight bits: 400 becomes 100.
  e.contrast = static_cast<std::uint8_t>(contrast / 4 > 255 ? 255 : contrast / 4);
  e.score = character.score;
  e.start = start;
  e.end = end;
  e.cluster = cluster;
  out.elements.Push(e);
  return true;
}

// Feeds one accepted row to the level statistics, if there are any. Each run of equal modules
// counts once, with its most extreme level, as the edges of a run are blurred: light modules of
// 500, 620 and 540 are pushed as 620.
void PDFColumnPickSubroutine::PushRowStatistics(const unsigned (&levels)[17], unsigned index, bool negative) const {
  if (levels_ == nullptr) return;
  // Runs of equal bits: module 0 a bar, 1..15 from the index, 16 a space. A run's colour is what
  // the image shows: the bars of a light-on-dark symbol are its light modules.
  unsigned bits[17];
  bits[0] = 0;
  for (unsigned k = 1; k <= 15; ++k) bits[k] = (index >> (15 - k)) & 1u;
  bits[16] = 1;
  unsigned k = 0;
  while (k < 17) {
    const unsigned bit = bits[k];
    const bool light = (bit != 0) != negative;
    int level = static_cast<int>(levels[k]);
    unsigned j = k + 1;
    for (; j < 17 && bits[j] == bit; ++j) {
      const int l = static_cast<int>(levels[j]);
      level = light ? (l > level ? l : level) : (l < level ? l : level);
    }
    levels_->PushBit(light, level);
    k = j;
  }
}

// Samples a column along many lines and appends what it can read to out, which is not cleared, so
// repeated passes accumulate. The border lines are top, second edge, bottom and first edge, in
// that order. True means that the sampling worked, not that a codeword was found.
bool PDFColumnPickSubroutine::Start(const GrayImage& image, const Mod3OfCluster* record, unsigned rows,
                                    const ColumnData& patternColumn, const RegionBorderLine& border, unsigned step,
                                    bool negative, bool swap, bool extend, unsigned, unsigned extra, bool fallback,
                                    ColumnData& out) const {
  if (work_ == nullptr) return false;
  out.sortType = patternColumn.sortType;
  const Line& top = border.line[0];
  const Line& second = border.line[1];
  const Line& bottom = border.line[2];
  const Line& first = border.line[3];
  Point p0, p1, p2, p3;
  if (!Geometry::CalcCrossPoint(first, top, p0) || !Geometry::CalcCrossPoint(top, second, p1) ||
      !Geometry::CalcCrossPoint(second, bottom, p2) || !Geometry::CalcCrossPoint(bottom, first, p3)) {
    return false;
  }
  const std::int64_t e1 = Geometry::CalcChebyshevDistance(p0, p3), e2 = Geometry::CalcChebyshevDistance(p1, p2);
  if (e2 + 16 * e1 == 0) return false;
  Point q1, q2;
  // Cuts the last of the 17 modules off, so that 16 steps span the rest and mesh column k starts
  // at the leading edge of module k; the later shift moves it into the module. With equal edges
  // the cut is at 16/17 of the width. With e1 = 100 and e2 = 200 the weights are 200 to 1600, so
  // it lies at 8/9, which allows for perspective.
  Geometry::CalcDividingPoint(static_cast<int>(e2), p0, static_cast<int>(16 * e1), p1, q1);
  Geometry::CalcDividingPoint(static_cast<int>(e2), p3, static_cast<int>(16 * e1), p2, q2);
  const std::int64_t across = static_cast<std::int64_t>(Geometry::CalcEuclideanDistance(p0, p1)) +
                              Geometry::CalcEuclideanDistance(p3, p2);
  if (across == 0) return false;
  const std::int64_t along = static_cast<std::int64_t>(Geometry::CalcEuclideanDistance(p0, p3)) +
                             Geometry::CalcEuclideanDistance(p1, p2);
  // Spaces the lines about one module apart: along 600 and across 200 give 48 steps. The count is
  // raised to rows - 1 if needed, so that there are at least as many lines as rows.
  std::int64_t q = 16 * along / across;
  if (q < static_cast<std::int64_t>(rows) - 1) q = static_cast<std::int64_t>(rows) - 1;
  if (q > static_cast<std::int64_t>(kMaxSteps)) q = kMaxSteps;
  if (q <= 0) return false;
  // Pushes both ends out by half a step and adds one step, so the spacing stays and each line
  // falls between two lines of the unextended grid. With q = 10 the length grows by 1/20 at each
  // end, and 11 steps cover 1.1 lengths.
  if (extend) {
    const int w = static_cast<int>(2 * q);
    Point a, b, c, d;
    auto outward = [w](const Point& p, const Point& o) {
      return Point{static_cast<std::int32_t>(((w + 1) * static_cast<std::int64_t>(p.x) - o.x) / w),
                   static_cast<std::int32_t>(((w + 1) * static_cast<std::int64_t>(p.y) - o.y) / w)};
    };
    a = outward(p0, p3);
    d = outward(p3, p0);
    b = outward(q1, q2);
    c = outward(q2, q1);
    p0 = a;
    p3 = d;
    q1 = b;
    q2 = c;
    ++q;
  }
  const int steps = static_cast<int>(q);
  const Region region{{p0, q1, q2, p3}};
  // The grid has steps + 1 reading lines and one more beyond each end, which surround the outer
  // lines during binarization. Reading line r is therefore mesh row r + 1.
  if (!mesh_.Reshape(17, static_cast<unsigned>(steps) + 3)) return false;
  if (!grid_.SetForShogiban(image, region, Rectangle{0, -1, 16, steps + 1}, 8, 16, steps) ||
      !grid_.CalcMesh(image, Vector{0, 0}, mesh_)) {
    return false;
  }
  const unsigned lastRow = static_cast<unsigned>(steps) + 2;
  for (const Point& c : {mesh_.At(0, 0), mesh_.At(16, 0), mesh_.At(0, lastRow), mesh_.At(16, lastRow)}) {
    if (!InsideImage(image, c)) return false;
  }
  if (!CalcBinarizationTable(image, negative, fallback, step, extra, static_cast<unsigned>(steps))) return false;
  for (int r = 0; r <= steps; ++r) {
    const unsigned mr = static_cast<unsigned>(r) + 1;
    const Line& rowLine = grid_.rows[mr];
    unsigned row = 0;
    // The row estimate comes from the neighbouring column; a line for which it has none is
    // skipped.
    if (record != nullptr && !patternColumn.CalcPickParameter(image, rowLine, row)) continue;
    unsigned levels[17];
    unsigned hi = 0, lo = 1023;
    for (unsigned k = 0; k < 17; ++k) {
      levels[k] = map_.At(k, mr);
      if (levels[k] > hi) hi = levels[k];
      if (levels[k] < lo) lo = levels[k];
    }
    unsigned index = 0;
    for (unsigned k = 0; k < 15; ++k) index = (index << 1) | (table_.At(k, static_cast<unsigned>(r)) ? 1u : 0u);
    unsigned value = PDFCharacterTable::table[index];
    unsigned pattern = (index << 1) | 1u;
    if (value == PDFCharacterTable::kNone) {
      if (!fallback) continue;
      Point points[17];
      for (unsigned k = 0; k < 17; ++k) points[k] = mesh_.At(k, mr);
      std::uint16_t p = 0;
      PDFCharacterWithScore ch{};
      if (!CalcCharacter(image, points, step == 16, negative, p, ch)) continue;
      value = ch.value;
      pattern = p;
      // The statistics below need the bits of the reading that was accepted, not those that
      // failed.
      index = pattern >> 1;
    }
    // Fallback readings are scored again on the map levels, so all elements of a column are
    // comparable.
    const std::uint16_t score = ScoreOf(levels, negative, static_cast<std::uint16_t>((hi + lo) / 2), pattern);
    if (score == 0) continue;
    if (!Register(image, record, first, second, static_cast<int>(row), rows, rowLine, pattern,
                  PDFCharacterWithScore{static_cast<std::uint16_t>(value), score},
                  static_cast<std::uint16_t>(hi - lo), swap, out)) {
      continue;
    }
    if (record != nullptr) PushRowStatistics(levels, index, negative);
  }
  // Runs once after all lines, because later columns use this one as their neighbour.
  out.Sort();
  out.Adjust();
  out.CalcCenterLine();
  return true;
}

}  // namespace DEC2DZarn

namespace DEC2DZarn {

namespace {

int NextCluster(int k) { return k == 0 ? 3 : (k == 3 ? 6 : 0); }

}  // namespace

// Builds the mesh from known row segments instead of a regular grid. The n entries fill rows 1 to
// n, and the outermost two borders serve as rows 0 and n + 1: four entries give six mesh rows, the
// last on borders[4].
bool PDFColumnPickSubroutine::CalcCodeMesh(const GrayImage&, const DataCharacterStack& stack) const {
  const unsigned n = stack.Count();
  if (!mesh_.Reshape(17, n + 2)) return false;
  for (unsigned r = 0; r < n + 2; ++r) {
    const LineSegment& s = r == 0 ? stack.borders[0] : (r == n + 1 ? stack.borders[n] : stack.entries[r - 1].segment);
    Line line;
    s.CalcLine(line);
    for (unsigned k = 0; k < 17; ++k) {
      if (!Geometry::CalcCrossPoint(line, stack.moduleLines[k], mesh_.At(k, r))) return false;
    }
  }
  return true;
}

// Here the row of each entry is known, so its cluster is too, and only readings in that cluster
// count. An entry is replaced only by a strictly better score, which lets passes with different
// settings run in turn without losing earlier results.
bool PDFColumnPickSubroutine::Start(const GrayImage& image, bool negative, unsigned startRowMod3, unsigned step,
                                    bool fallback, DataCharacterStack& stack) const {
  if (work_ == nullptr) return false;
  const unsigned n = stack.Count();
  if (n == 0 || !CalcCodeMesh(image, stack)) return false;
  // The table gets one row more than the number passed, hence n - 1; the check above keeps n from
  // being zero.
  if (!CalcBinarizationTable(image, negative, fallback, step, 0, n - 1)) return false;
  int k = static_cast<int>(3 * startRowMod3);
  for (unsigned i = 0; i < n; ++i, k = NextCluster(k)) {
    unsigned levels[17];
    unsigned hi = 0, lo = 1023;
    for (unsigned m = 0; m < 17; ++m) {
      levels[m] = map_.At(m, i + 1);
      if (levels[m] > hi) hi = levels[m];
      if (levels[m] < lo) lo = levels[m];
    }
    const std::uint16_t t = static_cast<std::uint16_t>((hi + lo) / 2);
    unsigned index = 0;
    for (unsigned m = 0; m < 15; ++m) index = (index << 1) | (table_.At(m, i) ? 1u : 0u);
    unsigned value = PDFCharacterTable::table[index];
    std::uint16_t pattern = static_cast<std::uint16_t>((index << 1) | 1u);
    std::uint16_t score = 0;
    bool candidate = false;
    if (value == PDFCharacterTable::kNone) {
      // One module may be wrong, so a neighbouring pattern in the expected cluster is tried. A
      // valid pattern in the wrong cluster is not repaired this way and can only be reread below.
      candidate = CalcPatternFromCluster(levels, negative, t, k, pattern, value, score);
    } else {
      int cluster = -1;
      if (CalcClusterFromPattern(pattern, cluster) && cluster == k) {
        score = ScoreOf(levels, negative, t, pattern);
        candidate = true;
      }
    }
    if (!candidate && fallback) {
      Point points[17];
      for (unsigned m = 0; m < 17; ++m) points[m] = mesh_.At(m, i + 1);
      std::uint16_t p = 0;
      PDFCharacterWithScore ch{};
      int cluster = -1;
      if (CalcCharacter(image, points, step == 16, negative, p, ch) && CalcClusterFromPattern(p, cluster) &&
          cluster == k) {
        value = ch.value;
        pattern = p;
        score = ScoreOf(levels, negative, t, pattern);
        candidate = true;
      }
    }
    if (!candidate || stack.rowScore[i] >= score) continue;
    stack.entries[i].value = static_cast<std::uint16_t>(value);
    stack.entries[i].pattern = pattern;
    stack.rowScore[i] = score;
    PushRowStatistics(levels, static_cast<unsigned>(pattern) >> 1, negative);
  }
  return true;
}

// Measures the contrast at the 17 module centres. The weights add up to 34 half modules: k = 0
// lies at 1/34, k = 8 in the middle and k = 16 at 33/34. A point outside the image gives contrast
// 0.
void CalcDataStackArraySubroutine::CalcTargetContrast(const GrayImage& image, const LineSegment& segment,
                                                      unsigned& contrast) {
  unsigned hi = 0, lo = 1023;
  for (int k = 0; k < 17; ++k) {
    Point p;
    Geometry::CalcDividingPoint(33 - 2 * k, segment.start, 2 * k + 1, segment.end, p);
    if (!InsideImage(image, p)) {
      contrast = 0;
      return;
    }
    const unsigned l = GeometryEx::GetLuminance(image, p, 8);
    if (l > hi) hi = l;
    if (l < lo) lo = l;
  }
  contrast = hi > lo ? hi - lo : 0;
}

// Rereads the entries whose score is still uncertain, each cycle at another height within the row.
// Cycle 0 uses the entry's own segment, odd cycles move towards the border before it and even ones
// towards the border after it.
void CalcDataStackArraySubroutine::ScanOneCycle(const GrayImage& image, unsigned, unsigned startRowMod3,
                                                bool negative, bool fiveCycles, unsigned cycle,
                                                DataCharacterStack& stack) const {
  const unsigned n = stack.Count();
  const int g = static_cast<int>(cycle / 2);
  int k = static_cast<int>(3 * startRowMod3);
  for (unsigned i = 0; i < n; ++i, k = NextCluster(k)) {
    if (stack.rowScore[i] > kUncertain) continue;
    const LineSegment& c = stack.entries[i].segment;
    LineSegment s = c;
    if (cycle > 0) {
      const LineSegment& b = (cycle & 1u) != 0 ? stack.borders[i] : stack.borders[i + 1];
      const bool odd = (cycle & 1u) != 0;
      if (fiveCycles) {
        // Cycles 1 and 2 weigh border to centre as 1 to 2, a third of the way out; cycles 3 and 4
        // as 2 to 1, two thirds.
        const int wb = odd ? g + 1 : g, wc = odd ? 2 - g : 3 - g;
        Geometry::CalcDividingPoint(wb, b.start, wc, c.start, s.start);
        Geometry::CalcDividingPoint(wb, b.end, wc, c.end, s.end);
      } else {
        Geometry::CalcCenterPoint(b.start, c.start, s.start);
        Geometry::CalcCenterPoint(b.end, c.end, s.end);
      }
    }
    unsigned contrast = 0;
    CalcTargetContrast(image, s, contrast);
    PDFCharacterWithScore ch{};
    int cluster = -1;
    std::uint16_t contrastOut = 0;
    if (!cells_->Start(image, s, !stack.narrow, contrast, negative, !stack.narrow, stack.narrow ? 64 : 16, ch,
                       cluster, contrastOut)) {
      continue;
    }
    if (cluster != k || stack.rowScore[i] >= ch.score) continue;
    unsigned pattern = 0;
    // The cell reader returns a value and a cluster but no pattern, so the pattern is looked up to
    // keep the entry consistent.
    if (!PDFCharacterTable::ValueAndClusterToPattern(ch.value, static_cast<unsigned>(k), pattern)) continue;
    stack.entries[i].value = ch.value;
    stack.entries[i].pattern = pattern;
    stack.rowScore[i] = ch.score;
  }
}

bool CalcDataStackArraySubroutine::ErrorDetection(const DataStackArray& array, unsigned ecCount,
                                                  StackInterface<unsigned short>& codewords) {
  StackInterface<unsigned short> erasures =
      StackInterface<unsigned short>::Over(erasureStore_, PDFErrorDetection::kCapacity);
  array.GetCodeWords(codewords, erasures);
  if (codewords.IsEmpty()) return false;
  return errors_->Start(ecCount, codewords, erasures);
}

// Runs picks and scans in an order chosen by row height and tries the error correction after each
// step, stopping at the first success. Entries keep their best scores between steps, so a later
// step can only add to what is known.
bool CalcDataStackArraySubroutine::Start(const GrayImage& image, bool negative, unsigned rowHeight, bool narrow,
                                         const DecodeParameterForPDF& parameters, DataStackArray& array,
                                         StackInterface<unsigned short>& codewords) {
  // Each step: a pick pass (0-3) or a scan cycle (10 + cycle).
  static constexpr int kLow[] = {0, 1, 2, 3, 10, 11, 12, -1};
  static constexpr int kMidNarrow[] = {0, 10, 11, 12, 1, 2, 3, -1};
  static constexpr int kMid[] = {0, 1, 10, 11, 12, 2, 3, -1};
  static constexpr int kHighNarrow[] = {0, 1, 10, 11, 12, 13, 14, 2, 3, -1};
  static constexpr int kHigh[] = {10, 11, 12, 13, 14, 0, 1, 2, 3, -1};
  const int* schedule = rowHeight <= 1 ? kLow : (rowHeight <= 3 ? (narrow ? kMidNarrow : kMid)
                                                                  : (narrow ? kHighNarrow : kHigh));
  // Matches the schedules: steps 13 and 14 occur only in those for a height of 4 or more. Lower
  // rows get three cycles, with lines halfway to the borders.
  const bool fiveCycles = rowHeight >= 4;
  const unsigned columns = parameters.columns < array.count ? parameters.columns : array.count;
  for (const int* s = schedule; *s >= 0; ++s) {
    if (*s < 10) {
      const unsigned c = static_cast<unsigned>(*s);
      for (unsigned j = 0; j < columns; ++j) {
        // Passes 0 and 1 use step 16, passes 2 and 3 step 4, and the even ones allow the fallback.
        // A failed pick ends the whole read.
        if (!pick_->Start(image, negative, 0, c < 2 ? 16 : 4, c == 0 || c == 2, *array.stacks[j])) return false;
      }
    } else {
      for (unsigned j = 0; j < columns; ++j) {
        ScanOneCycle(image, parameters.rows, 0, negative, fiveCycles, static_cast<unsigned>(*s - 10), *array.stacks[j]);
      }
    }
    if (ErrorDetection(array, parameters.ErrorCorrectionCount(), codewords)) return true;
  }
  return false;
}

}  // namespace DEC2DZarn
