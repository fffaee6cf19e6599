/*
 * Reads a compact Aztec symbol into a table of dark and light modules by working outward from the
 * bullseye, correcting the module grid ring by ring so that it follows a surface whose modules
 * change width. Start presets the known centre pattern and the threshold, then tracks a band seven
 * modules wide on each of the four sides. The corner areas are sampled with the grid those bands
 * produced, then tracked again column by column, once for the top and once for the bottom. Lines
 * of modules travel between the steps as bit words with the first module in the highest used bit
 * and 1 for dark. All colour tests rest on threshold_, so it must be set before any tracking.
 */
#include "aztec/aztec_curved.h"

#include "aztec_steps.h"
#include "core/geometry.h"
#include "core/pixel_walk.h"

namespace DEC2DZarn {

namespace {

using aztec::Plus;
using aztec::Step;

// Points carry 8 fractional bits, so 256 is one pixel. The limits leave a margin at the border: an
// image 100 pixels wide gives 256 to 98 * 256 = 25088.
Rectangle Inside(const GrayImage& image) {
  return Rectangle{256, 256, static_cast<std::int32_t>((image.width - 2) * 256),
                   static_cast<std::int32_t>((image.height - 2) * 256)};
}

// Module 0 is the highest of the count bits: with count 7, p = 0 reads bit 6. p must stay below
// count or the shift wraps.
bool Bit(unsigned short bits, unsigned count, unsigned p) { return ((bits >> (count - 1 - p)) & 1u) != 0; }

// Modules whose colour differs from both neighbours along the line; beyond the ends counts light.
unsigned short Isolated(unsigned short bits, unsigned count) {
  // For example 1011000 gives 1100000: module 0 is dark between the light outside and a light
  // module, module 1 is light between two dark ones. A light module at either end is never marked,
  // because the outside already counts as light.
  unsigned short out = 0;
  for (unsigned p = 0; p < count; ++p) {
    const bool b = Bit(bits, count, p);
    const bool before = p > 0 && Bit(bits, count, p - 1);
    const bool after = p + 1 < count && Bit(bits, count, p + 1);
    out = static_cast<unsigned short>((out << 1) | (b != before && b != after ? 1u : 0u));
  }
  return out;
}

// Symbol coordinates have their origin at the bullseye centre, so adding h turns -h..h into 0..2h.
// A write outside the table is dropped.
void Put(BinarizationTableForAztec& table, int h, int x, int y, bool value) {
  const int tx = x + h, ty = y + h;
  if (tx < 0 || ty < 0 || tx >= static_cast<int>(table.columns) || ty >= static_cast<int>(table.rows)) return;
  table.At(static_cast<unsigned>(tx), static_cast<unsigned>(ty)) = value;
}

// A position outside the table reads as light.
bool Get(const BinarizationTableForAztec& table, int h, int x, int y) {
  const int tx = x + h, ty = y + h;
  if (tx < 0 || ty < 0 || tx >= static_cast<int>(table.columns) || ty >= static_cast<int>(table.rows)) return false;
  return table.At(static_cast<unsigned>(tx), static_cast<unsigned>(ty));
}

}  // namespace

// Walks the four sides of the square ring, 2 * ring modules from each corner, so that no corner is
// counted twice. A module that cannot be read repeats the last luminance obtained, which is 0
// until the first success.
void CalcCurvedCompactTableSubroutine::CalcAverageOfFrameLuminance(const GrayImage& image,
                                                                   const AztecFinderGrid& finder, int ring,
                                                                   unsigned& average) const {
  unsigned sum = 0;
  std::uint16_t last = 0;
  for (unsigned k = 0; k < 4; ++k) {
    int h, v;
    RegionCornerCoord::Get(k, ring, h, v);
    const Vector w = Step(k + 1);
    for (int m = 0; m < 2 * ring; ++m, h += w.x, v += w.y) {
      std::uint16_t l = last;
      if (finder.grid.CalcTempModuleLuminance(image, Vector{h, v}, 8, l)) last = l;
      sum += last;
    }
  }
  // Four sides of 2 * ring modules make 8 * ring, 24 for ring 3. Ring 0 has no modules to walk and
  // must not reach the division.
  average = ring > 0 ? sum / (8u * static_cast<unsigned>(ring)) : 0;
}

// Ring 3 and ring 2 have opposite colours in the bullseye, so the middle of their averages
// separates dark from light. This holds for a reversed symbol too, as only the order of the two
// changes.
void CalcCurvedCompactTableSubroutine::SetThreshold(const GrayImage& image, const AztecFinderGrid& finder) const {
  unsigned a3 = 0, a2 = 0;
  CalcAverageOfFrameLuminance(image, finder, 3, a3);
  CalcAverageOfFrameLuminance(image, finder, 2, a2);
  threshold_ = (a3 + a2) / 2;
}

// wantDark means the colour in the image, not in the symbol, so callers must allow for a reversed
// symbol beforehand. A point outside the margin never counts as a hit.
bool CalcCurvedCompactTableSubroutine::SearchPointIsEdge(const GrayImage& image, const Rectangle& inside,
                                                         const Point& p, bool wantDark) const {
  if (!Geometry::IsIncluding(inside, p)) return false;
  const unsigned l = GeometryEx::GetLuminance(image, p, 8);
  return wantDark ? l <= threshold_ : l > threshold_;
}

// Samples one luminance at each module centre the grid predicts, so the result is only as good as
// the grid at this moment. Centres outside the margin read as light, also in a reversed symbol.
void CalcCurvedCompactTableSubroutine::CalcModuleBitsOnLine(const GrayImage& image, const Rectangle& inside,
                                                            bool reversed, const CompactGrid& grid,
                                                            const Vector& start, const Vector& walk, unsigned count,
                                                            unsigned short& bits) const {
  bits = 0;
  for (unsigned k = 0; k < count; ++k) {
    const Vector m{start.x + walk.x * static_cast<int>(k), start.y + walk.y * static_cast<int>(k)};
    const Point p = grid.grid.GetTempModuleCenter(m);
    bool dark = false;
    if (Geometry::IsIncluding(inside, p)) dark = (GeometryEx::GetLuminance(image, p, 8) <= threshold_) != reversed;
    bits = static_cast<unsigned short>((bits << 1) | (dark ? 1u : 0u));
  }
}

// Sets a bit where the module in the next line seems to have the other colour, so lineBits ^ edges
// predicts that line. A hit at any one of several points is enough, which tolerates a predicted
// centre that is somewhat off.
void CalcCurvedCompactTableSubroutine::CalcOuterEdgeModuleBits(const GrayImage& image, const Rectangle& inside,
                                                               bool reversed, const CompactGrid& grid,
                                                               const Vector& line, const Vector& next,
                                                               const Vector& walk, unsigned short lineBits,
                                                               unsigned count, unsigned short& edges) const {
  edges = 0;
  for (unsigned k = 0; k < count; ++k) {
    const int n = static_cast<int>(k);
    const Point q = grid.grid.GetTempModuleCenter(Vector{line.x + walk.x * n, line.y + walk.y * n});
    const Point p = grid.grid.GetTempModuleCenter(Vector{next.x + walk.x * n, next.y + walk.y * n});
    // The next module is wanted in the other colour than this one shows.
    const bool wantDark = Bit(lineBits, count, k) == reversed;
    // Besides the predicted centre, two points on the way to it are tried, which still hit when
    // the modules are narrower than the grid expects.
    Point a, b;
    Geometry::CalcDividingPoint(1, q, 2, p, a);
    Geometry::CalcDividingPoint(1, q, 3, p, b);
    bool edge = SearchPointIsEdge(image, inside, p, wantDark) || SearchPointIsEdge(image, inside, a, wantDark) ||
                SearchPointIsEdge(image, inside, b, wantDark);
    // A light module in the image gets one more try, a fifth of the spacing past its predicted
    // centre.
    if (!edge && !wantDark) {
      const Point beyond{p.x + (p.x - q.x) / 5, p.y + (p.y - q.y) / 5};
      edge = SearchPointIsEdge(image, inside, beyond, wantDark);
    }
    edges = static_cast<unsigned short>((edges << 1) | (edge ? 1u : 0u));
  }
}

// Measures the real centres of the masked modules and corrects the grid in one direction from
// their mean. With across set, the scan runs from the inner to the outer neighbour; otherwise it
// runs between the neighbours on the same line. The mask should hold modules that differ from both
// neighbours on the scan, since those have an edge on each side. On false the grid is unchanged.
bool CalcCurvedCompactTableSubroutine::ConfirmGridByScan(const GrayImage& image, const Rectangle& inside, bool reversed,
                                                         const Vector& start, unsigned direction,
                                                         unsigned short lineBits, unsigned short mask, unsigned count,
                                                         bool across, CompactGrid& grid) const {
  if (count == 0 || count > 16) return false;
  // A scan along the line leaves out the end modules, whose outer neighbour is not part of the
  // line: of 7 modules, 1 to 5 remain. Lines of one or two modules then have nothing to scan.
  const unsigned first = across ? 0 : 1;
  const unsigned last = across ? count - 1 : (count >= 2 ? count - 2 : 0);
  bool any = false;
  for (unsigned p = first; p <= last && p < count; ++p) any = any || Bit(mask, count, p);
  if (!any) return false;
  const unsigned d = direction & 3;
  const Vector walk = Step(d + 1);
  std::int64_t sx = 0, sy = 0;
  int measured = 0, ring = 0;
  for (unsigned p = first; p <= last && p < count; ++p) {
    if (!Bit(mask, count, p)) continue;
    const Vector m{start.x + walk.x * static_cast<int>(p), start.y + walk.y * static_cast<int>(p)};
    // The line lies at right angles to d, so this distance from the axis is the same for each of
    // its modules and gives the ring number. Rings past 13 are refused.
    const int along = (d & 1) == 0 ? m.y : m.x;
    const int f = along < 0 ? -along : along;
    if (f > 13) return false;
    ring = f;
    const Vector from = across ? Plus(m, Step(d + 2)) : Plus(m, Step(d + 3));
    const Vector to = across ? Plus(m, Step(d)) : Plus(m, Step(d + 1));
    const LineSegment s{grid.grid.GetTempModuleCenter(from), grid.grid.GetTempModuleCenter(to)};
    if (!Geometry::IsIncluding(inside, s.start) || !Geometry::IsIncluding(inside, s.end)) continue;
    Point c;
    // The flag is true when the module is light in the image: a dark bit in a normal symbol gives
    // false, the same bit in a reversed one true.
    if (!centre_.Start(image, s, reversed != !Bit(lineBits, count, p), 8, c)) continue;
    // The displacement is taken from the module on the centre axis in the same row or column. For
    // d = 0 and m = (2, 5) that is (2, 0), so the vector spans five modules.
    const Vector base = (d & 1) == 0 ? Vector{m.x, 0} : Vector{0, m.y};
    const Point o = grid.grid.GetTempModuleCenter(base);
    sx += c.x - o.x;
    sy += c.y - o.y;
    ++measured;
  }
  if (measured == 0) return false;
  if (ring > 0) {
    // Read before ConfirmGrid gets the chance to change the grid.
    const int reached = grid.grid.extent[d] < 0 ? -grid.grid.extent[d] : grid.grid.extent[d];
    const Vector vec{static_cast<int>(sx / measured), static_cast<int>(sy / measured)};
    grid.grid.ConfirmGrid(vec, d, static_cast<unsigned>(ring));
    // Where the modules narrow towards the edge (a curved surface) the mean width from the centre
    // overshoots the next ring: go on with the width of the last two rings when it is shorter.
    // Only rings measured across move the step; a scan along a line measures no width.
    if (across && ring >= 3 && reached >= ring - 2) {
      Vector inner;
      // Positions on the axis are positive for directions 0 and 1 and negative for 2 and 3, hence
      // the sign. With ring 5 the inner vector spans 3 modules, and half the difference is the
      // mean width of rings 4 and 5: 5000 - 3200 gives 900 where the overall mean is 1000, so 900
      // is kept.
      grid.grid.CalcTempVector(d < 2 ? ring - 2 : 2 - ring, (d & 1) != 0, inner);
      const Vector local{(vec.x - inner.x) / 2, (vec.y - inner.y) / 2};
      const Vector& mean = grid.grid.step[d];
      // Squared lengths are enough for the comparison, and 64 bits keep the products from
      // overflowing.
      const std::int64_t ll = std::int64_t{local.x} * local.x + std::int64_t{local.y} * local.y;
      const std::int64_t lm = std::int64_t{mean.x} * mean.x + std::int64_t{mean.y} * mean.y;
      if (ll <= lm) grid.grid.step[d] = local;
    }
  }
  return true;
}

// Tracks the seven modules facing one side of the bullseye from ring 5 out to ring h. Each round
// corrects the grid on ring r, corrects it again on the predicted ring r + 1, and only then
// samples ring r + 1 for the table, so a later ring builds on the corrections of the earlier ones.
void CalcCurvedCompactTableSubroutine::CalcGridAlongGrid(const GrayImage& image, bool reversed, int h, unsigned side,
                                                         CompactGrid& grid, BinarizationTableForAztec& table) const {
  const Rectangle inside = Inside(image);
  const unsigned a = side & 3;
  const Vector walk = Step(a + 1), outward = Step(a);
  int ch, cv;
  RegionCornerCoord::Get(a, 3, ch, cv);
  auto ringStart = [&](int r) { return Vector{ch + outward.x * (r - 3), cv + outward.y * (r - 3)}; };
  unsigned short bits = 127;  // ring 4, the outermost dark ring of the bullseye
  unsigned short edges = 0;
  CalcOuterEdgeModuleBits(image, inside, reversed, grid, ringStart(4), ringStart(5), walk, bits, 7, edges);
  // Ring 3 is light throughout, so all seven modules of ring 4 differ from their inner neighbour.
  unsigned short previous = 127;
  for (int r = 4; r <= h - 1; ++r) {
    // edges marks a change towards the outside and previous one towards the inside; only modules
    // with both can be measured across.
    ConfirmGridByScan(image, inside, reversed, ringStart(r), a, bits, static_cast<unsigned short>(edges & previous), 7,
                      true, grid);
    // With bits 1111111 and edges 0110010 the prediction is 1001101. Its isolated modules are 0, 5
    // and 6, and as the ends are left out, module 5 alone is scanned.
    const unsigned short tracked = static_cast<unsigned short>(bits ^ edges);
    ConfirmGridByScan(image, inside, reversed, ringStart(r + 1), a, tracked, Isolated(tracked, 7), 7, false, grid);
    unsigned short next = 0;
    CalcModuleBitsOnLine(image, inside, reversed, grid, ringStart(r + 1), walk, 7, next);
    for (unsigned k = 0; k < 7; ++k) {
      const Vector m = ringStart(r + 1);
      Put(table, h, m.x + walk.x * static_cast<int>(k), m.y + walk.y * static_cast<int>(k), Bit(next, 7, k));
    }
    // The change is taken from the sampled colours, not from the prediction, which may differ.
    previous = static_cast<unsigned short>(bits ^ next);
    bits = next;
    if (r + 1 < h) CalcOuterEdgeModuleBits(image, inside, reversed, grid, ringStart(r + 1), ringStart(r + 2), walk, bits, 7, edges);
  }
}

void CalcCurvedCompactTableSubroutine::SetBinarizationTable(const GrayImage& image, bool reversed,
                                                            const CompactGrid& grid, int x, int y,
                                                            BinarizationTableForAztec& table) const {
  std::uint16_t l = 0;
  // A module that cannot be read keeps the value already in the table.
  if (!grid.grid.CalcTempModuleLuminance(image, Vector{x, y}, 8, l)) return;
  const int h = static_cast<int>(table.columns / 2);
  Put(table, h, x, y, (l <= threshold_) != reversed);
}

void CalcCurvedCompactTableSubroutine::SetCornerModuleTable(const GrayImage& image, bool reversed, int h,
                                                            const CompactGrid& grid,
                                                            BinarizationTableForAztec& table) const {
  for (int y = -h; y <= h; ++y) {
    for (int x = -h; x <= h; ++x) {
      const int ax = x < 0 ? -x : x, ay = y < 0 ? -y : y;
      // The side bands have filled the modules within 3 of an axis, and the mode ring's corners
      // keep their preset marks. For h = 7 each corner area has 16 - 4 = 12 modules left to
      // sample.
      if (ax < 4 || ay < 4 || (ax <= 5 && ay <= 5)) continue;
      SetBinarizationTable(image, reversed, grid, x, y, table);
    }
  }
}

// Tracks one corner area sideways in columns of h - 3 modules, from column 4 to column h. Unlike
// the side bands it writes the predicted colours without sampling the centres again. The table
// must already hold columns 3 and 4, and start.x must be 3 or -3, because the loop derives its
// columns from k alone.
void CalcCurvedCompactTableSubroutine::CalcModulesOfCorner(const GrayImage& image, bool reversed, const Vector& start,
                                                           int h, bool right, CompactGrid& grid,
                                                           BinarizationTableForAztec& table) const {
  const Rectangle inside = Inside(image);
  const int e = right ? 1 : -1;
  const unsigned direction = right ? 1 : 3;
  const Vector walk = Step(direction + 1);
  const int n = h - 3;
  if (n < 1 || n > 16) return;
  const unsigned count = static_cast<unsigned>(n);
  auto column = [&](int x) { return Vector{x, start.y}; };
  auto read = [&](int x) {
    unsigned short bits = 0;
    for (int k = 0; k < n; ++k) bits = static_cast<unsigned short>((bits << 1) | (Get(table, h, x, start.y + walk.y * k) ? 1u : 0u));
    return bits;
  };
  auto write = [&](int x, unsigned short bits) {
    for (unsigned k = 0; k < count; ++k) Put(table, h, x, start.y + walk.y * static_cast<int>(k), Bit(bits, count, k));
  };
  const int c = start.x;
  unsigned short bits = read(c + e);
  ConfirmGridByScan(image, inside, reversed, column(c + e), direction, bits, Isolated(bits, count), count, false, grid);
  write(c + e, bits);
  if (h <= 4) return;
  unsigned short edges = 0;
  CalcOuterEdgeModuleBits(image, inside, reversed, grid, column(c + e), column(c + 2 * e), walk, bits, count, edges);
  // Column 3 comes from the side band, and its difference from column 4 gives the inner changes
  // for the first scan across.
  unsigned short previous = static_cast<unsigned short>(read(c) ^ read(c + e));
  for (int k = 4; k <= h - 1; ++k) {
    const int x = e * k;
    ConfirmGridByScan(image, inside, reversed, column(x), direction, bits, static_cast<unsigned short>(edges & previous),
                      count, true, grid);
    const unsigned short next = static_cast<unsigned short>(bits ^ edges);
    ConfirmGridByScan(image, inside, reversed, column(x + e), direction, next, Isolated(next, count), count, false, grid);
    write(x + e, next);
    // next is bits ^ edges, so edges is exactly the change between the two columns.
    previous = edges;
    bits = next;
    if (k + 1 < h) CalcOuterEdgeModuleBits(image, inside, reversed, grid, column(x + e), column(x + 2 * e), walk, bits, count, edges);
  }
}

void CalcCurvedCompactTableSubroutine::CalcModulesOfRightAndLeft(const GrayImage& image, bool reversed, bool top,
                                                                 int h, CompactGrid& grid,
                                                                 BinarizationTableForAztec& table) const {
  // The walk runs in opposite directions on the two sides, so the right column starts at the far
  // end of its rows and the left one at the end nearer the other half.
  if (top) {
    CalcModulesOfCorner(image, reversed, Vector{3, h}, h, true, grid, table);
    CalcModulesOfCorner(image, reversed, Vector{-3, 4}, h, false, grid, table);
  } else {
    CalcModulesOfCorner(image, reversed, Vector{3, -4}, h, true, grid, table);
    CalcModulesOfCorner(image, reversed, Vector{-3, -h}, h, false, grid, table);
  }
}

void CalcCurvedCompactTableSubroutine::Start(const GrayImage& image, bool reversed, int h, const AztecFinderGrid& finder,
                                             BinarizationTableForAztec& table, Region& corners) const {
  // Half sizes 4 to 13 give tables of 9 to 27 modules a side. When this check fails, corners is
  // left as it was.
  if (h < 4 || h > 13 || !table.Reshape(static_cast<unsigned>(2 * h + 1), static_cast<unsigned>(2 * h + 1))) return;
  // The table is read where this path does not write (the bullseye's ring 4, the mode ring's
  // orientation marks, modules outside the image): start it from what every symbol holds there
  // rather than from what the scratch area held before, which another decoder may have left.
  for (unsigned i = 0; i < table.size; ++i) table.data[i] = false;
  for (int y = -4; y <= 4; ++y) {
    for (int x = -4; x <= 4; ++x) {
      const int ax = x < 0 ? -x : x, ay = y < 0 ? -y : y;
      Put(table, h, x, y, (ax > ay ? ax : ay) % 2 == 0);  // the bullseye: even rings dark
    }
  }
  // The dark orientation marks; the other six are light.
  static const int kDarkMarks[6][2] = {{-5, 5}, {-4, 5}, {-5, 4}, {5, 5}, {5, 4}, {5, -4}};
  for (const auto& m : kDarkMarks) Put(table, h, m[0], m[1], true);
  SetThreshold(image, finder);
  CompactGrid g;
  g.grid.Copy(finder.grid);
  // All four sides come before the corner areas, whose modules are located with the corrected
  // steps of both axes.
  for (unsigned a = 0; a < 4; ++a) CalcGridAlongGrid(image, reversed, h, a, g, table);
  SetCornerModuleTable(image, reversed, h, g, table);
  CompactGrid g2;
  for (unsigned i = 0; i < 4; ++i) {
    if (i == 0 || i == 2) {
      // The top and bottom halves each start from the grid of the side bands, so corrections made
      // in one do not carry over to the other. Corners 0 and 1 are then taken from the top grid, 2
      // and 3 from the bottom one.
      g2.CopyFrom(g);
      CalcModulesOfRightAndLeft(image, reversed, i < 2, h, g2, table);
    }
    g2.grid.CalcCornerOfSymbolRegion(h, i, 8, corners.corner[i]);
  }
}

}  // namespace DEC2DZarn
