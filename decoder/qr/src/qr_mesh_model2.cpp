/*
 * Builds a module sampling mesh for QR symbols from two or three located finder patterns.
 * Reference points are kept in a table indexed by grid lines: the symbol's edges plus the
 * alignment pattern positions. The entry methods fill grid_, k_ and n_, seed the table from the
 * finders, then predict the remaining points from known ones and refine many of them by a search
 * in the image. CalcCodeRegions last turns the quadrilaterals between neighbouring points into
 * mesh blocks, inner blocks first. Symbols up to version 6 have their own entries that work from
 * finder edge lines, one of which also follows a bent surface by scoring the timing pattern.
 */
#include <initializer_list>

#include "core/geometry.h"
#include "qr/qr_mesh.h"
#include "qr/qr_tables.h"
#include "qr_sampling.h"

namespace DEC2DZarn {

namespace {

// Table cells that coincide with a finder's inner corner: upper left at (1, 1), upper right at (k,
// 1), lower left at (1, k). No alignment pattern is searched for there.
bool IsFinderInnerCorner(int c, int r, int k) { return (c == 1 && r == 1) || (c == k && r == 1) || (c == 1 && r == k); }

std::int64_t Abs64(std::int64_t v) { return v < 0 ? -v : v; }

// Cosine of the angle between two vectors in 16.16 fixed point.
std::int64_t Cosine(const Vector& a, const Vector& b) {
  const std::int64_t la = Geometry::CalcEuclideanDistance(a), lb = Geometry::CalcEuclideanDistance(b);
  // A zero-length edge has no direction; returning 0 makes it count as a right angle and avoids
  // dividing by zero.
  if (la == 0 || lb == 0) return 0;
  const std::int64_t dot = static_cast<std::int64_t>(a.x) * b.x + static_cast<std::int64_t>(a.y) * b.y;
  return dot * 65536 / (la * lb);
}

Vector Sub(const Point& p, const Point& q) { return Vector{p.x - q.x, p.y - q.y}; }

}  // namespace

CalcModel2QRCodeMeshSubroutine::CalcModel2QRCodeMeshSubroutine() {
  // The line stacks are laid over arrays held by this object, so a block can use at most kMaxLines
  // lines each way.
  grid.columns = StackInterface<Line>::Over(columnStorage_, kMaxLines);
  grid.rows = StackInterface<Line>::Over(rowStorage_, kMaxLines);
  // Image points carry 8 fraction bits throughout, so 256 is one pixel.
  grid.fractionBits = 8;
}

bool CalcModel2QRCodeMeshSubroutine::CalcBlockMesh(const GrayImage& image, const Region& region,
                                                   const Rectangle& modules, int dx, int dy, const Vector& offset,
                                                   CommonCodeMesh& mesh) const {
  // The grid member is set up again for each block, so SetForShogiban has to succeed before
  // CalcMesh uses it.
  if (!grid.SetForShogiban(image, region, modules, 8, dx, dy)) return false;
  return grid.CalcMesh(image, offset, mesh);
}

bool CalcModel2QRCodeMeshSubroutine::SetMainFinderPositions(const QRFinderRegion* ul, const QRFinderRegion* ur,
                                                            const QRFinderRegion* ll) const {
  const int k = k_;
  // Wipes the whole table, since cells from an earlier symbol would otherwise still count as
  // placed. Indices beyond k + 1 get module 0 because grid_ holds nothing current there.
  for (int r = 0; r < static_cast<int>(kMaxReference); ++r) {
    for (int c = 0; c < static_cast<int>(kMaxReference); ++c) {
      At(c, r) = MiniFinderPoint{Point{0, 0}, Point{c <= k + 1 ? grid_[c] : 0, r <= k + 1 ? grid_[r] : 0}, 0, 0, 0};
    }
  }
  // The upper left finder is required, plus at least one of the other two; with one finder alone
  // there is no baseline across the symbol.
  if (ul == nullptr || (ur == nullptr && ll == nullptr)) return false;
  auto put = [&](const QRFinderRegion& f, int c, int r) {
    // Finder corners run clockwise from the upper left, and this table maps corner i to its cell
    // offset. Measured corners are both placed and reliable, so they can serve as sources for
    // predictions.
    static const int kCell[4][2] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    for (int i = 0; i < 4; ++i) {
      MiniFinderPoint& p = At(c + kCell[i][0], r + kCell[i][1]);
      p.image = f.region.corner[i];
      p.contrast = f.measure;
      p.placed = p.reliable = 1;
    }
  };
  put(*ul, 0, 0);
  if (ur != nullptr) put(*ur, k, 0);
  if (ll != nullptr) put(*ll, 0, k);
  return true;
}

void CalcModel2QRCodeMeshSubroutine::CalcSearchMiniFinderSize(const QRFinderRegion* ul, const QRFinderRegion* ur,
                                                              const QRFinderRegion* ll) const {
  std::int64_t sum = 0, count = 0;
  for (const QRFinderRegion* f : {ul, ur, ll}) {
    if (f == nullptr) continue;
    // Index (i + 1) & 3 wraps from corner 3 back to corner 0, so the four sides are summed.
    for (int i = 0; i < 4; ++i) sum += Geometry::CalcChebyshevDistance(f->region.corner[i], f->region.corner[(i + 1) & 3]);
    ++count;
  }
  // Mean side over the finders present. Three finders give twelve sides, hence the divisor 4 *
  // count.
  const std::int32_t s = count == 0 ? 0 : static_cast<std::int32_t>(sum / (4 * count));
  searchSize_ = Vector{s, s};
}

bool CalcModel2QRCodeMeshSubroutine::SearchNextMiniFinderOnTable(int c, int r, int direction, int& c1, int& r1,
                                                                 int& c2, int& r2) const {
  // Directions 0 to 3 are row, rising diagonal, column and falling diagonal. Directions d and d +
  // 2 cross each other, which CalcMiniFinder relies on when it pairs them.
  static const int kStep[4][2] = {{1, 0}, {1, -1}, {0, 1}, {1, 1}};
  const int last = k_ + 1;
  int found[2][2][2];  // [sense][nth][c, r]
  int count[2] = {0, 0};
  for (int sense = 0; sense < 2; ++sense) {
    const int sx = sense == 0 ? kStep[direction][0] : -kStep[direction][0];
    const int sy = sense == 0 ? kStep[direction][1] : -kStep[direction][1];
    // Walks away from the target in one sense until two reliable cells are found or the table
    // ends. Cells that were merely predicted are passed over, so errors in predictions do not feed
    // further predictions.
    for (int x = c + sx, y = r + sy; x >= 0 && y >= 0 && x <= last && y <= last && count[sense] < 2; x += sx, y += sy) {
      if (!At(x, y).reliable) continue;
      found[sense][count[sense]][0] = x;
      found[sense][count[sense]][1] = y;
      ++count[sense];
    }
  }
  // One neighbour on either side is preferred, because the target is then interpolated. Two on the
  // same side are the second choice and mean extrapolating.
  if (count[0] > 0 && count[1] > 0) {
    c1 = found[0][0][0];
    r1 = found[0][0][1];
    c2 = found[1][0][0];
    r2 = found[1][0][1];
  } else if (count[0] == 2 || count[1] == 2) {
    const int s = count[0] == 2 ? 0 : 1;
    c1 = found[s][0][0];
    r1 = found[s][0][1];
    c2 = found[s][1][0];
    r2 = found[s][1][1];
  } else {
    return false;
  }
  // Both on one straight line through the target in module coordinates.
  const Point t = At(c, r).module;
  // Table diagonals need not be straight in the symbol, because the grid spacing can be uneven.
  // With positions 6, 34, 60 the step from cell (2, 2) to (3, 1) goes 26 modules across and 28 up,
  // so that pair is refused.
  for (const Point& m : {At(c1, r1).module, At(c2, r2).module}) {
    const std::int32_t dx = m.x - t.x, dy = m.y - t.y;
    const bool onLine = direction == 0   ? dy == 0
                        : direction == 2 ? dx == 0
                        : direction == 1 ? dx == -dy
                                         : dx == dy;
    if (!onLine) return false;
  }
  return true;
}

// Predicts a cell from reliable ones: as the crossing of two lines if two crossing directions have
// sources, otherwise by proportion along a single line. It sets placed but not reliable; that
// takes a successful CorrectMiniFinder.
bool CalcModel2QRCodeMeshSubroutine::CalcMiniFinder(int c, int r) const {
  int pair[4][4];
  auto get = [&](int d) { return SearchNextMiniFinderOnTable(c, r, d, pair[d][0], pair[d][1], pair[d][2], pair[d][3]); };
  MiniFinderPoint& target = At(c, r);
  int first = -1;
  // Stops at the first usable direction of row and rising diagonal, so the crossing below is
  // either row with column or the two diagonals.
  for (int d = 0; d < 2 && first < 0; ++d) {
    if (get(d)) first = d;
  }
  auto cellOf = [&](int d, int i) -> const MiniFinderPoint& { return At(pair[d][2 * i], pair[d][2 * i + 1]); };
  // A failed lookup here writes at most pair[first + 2], so the sources in pair[first] remain
  // valid for the single-line case. If both lookups succeed but the lines do not cross, the
  // prediction fails without falling back to one line.
  if (first >= 0 && get(first + 2)) {
    Line a, b;
    Geometry::CalcLine(cellOf(first, 0).image, cellOf(first, 1).image, a);
    Geometry::CalcLine(cellOf(first + 2, 0).image, cellOf(first + 2, 1).image, b);
    Point x;
    if (!Geometry::CalcCrossPoint(a, b, x)) return false;
    target.image = x;
    target.contrast = (cellOf(first, 0).contrast + cellOf(first, 1).contrast + cellOf(first + 2, 0).contrast +
                       cellOf(first + 2, 1).contrast) / 4;
    target.placed = 1;
    return true;
  }
  // Column and falling diagonal are tried alone only when neither of the first two directions had
  // sources.
  int single = first;
  for (int d = 2; d < 4 && single < 0; ++d) {
    if (get(d)) single = d;
  }
  if (single < 0) return false;
  const MiniFinderPoint& p = cellOf(single, 0);
  const MiniFinderPoint& q = cellOf(single, 1);
  // Measures along the axis with the larger module distance, so a vertical line, whose x values
  // are equal, is not divided by zero.
  const bool alongX = Abs64(q.module.x - p.module.x) >= Abs64(q.module.y - p.module.y);
  const std::int64_t m1 = alongX ? p.module.x : p.module.y, m2 = alongX ? q.module.x : q.module.y;
  const std::int64_t t = alongX ? target.module.x : target.module.y;
  if (m1 == m2) return false;
  // Linear in module distance. With p at module 34 and image x 8000, q at module 6 and x 1000, a
  // target at module 20 gives 8000 + (-7000) * (-14) / (-28) = 4500. A target outside the pair is
  // extrapolated by the same formula.
  target.image = Point{static_cast<std::int32_t>(p.image.x + (q.image.x - p.image.x) * (t - m1) / (m2 - m1)),
                       static_cast<std::int32_t>(p.image.y + (q.image.y - p.image.y) * (t - m1) / (m2 - m1))};
  target.contrast = (p.contrast + q.contrast) / 2;
  target.placed = 1;
  return true;
}

// Searches around the predicted position and, on success, replaces it and marks the cell reliable.
// On failure the cell is left as it was, so the prediction remains usable.
bool CalcModel2QRCodeMeshSubroutine::CorrectMiniFinder(const GrayImage& image, int c, int r, bool negative) const {
  MiniFinderPoint& cell = At(c, r);
  const Point p = cell.image;
  // The window reaches one finder side from the prediction in each direction; dividing by 256
  // turns fixed-point positions into whole pixels.
  const Rectangle rect{(p.x - searchSize_.x) / 256, (p.y - searchSize_.y) / 256, (p.x + searchSize_.x) / 256,
                       (p.y + searchSize_.y) / 256};
  Point found;
  std::int32_t contrast = 0;
  // A finder's corners lie six modules apart, so the sum over 12 is about one module: a side of
  // 6144 gives 12288 / 12 = 1024, or 4 pixels. A quarter of the cell's contrast is passed as well,
  // so contrast must be set before this call.
  if (!searcher_.StartPart(image, rect, (searchSize_.x + searchSize_.y) / 12, cell.contrast / 4, negative, 8, found,
                           contrast, 3)) {
    return false;
  }
  cell.image = found;
  cell.contrast = contrast;
  cell.reliable = 1;
  return true;
}

// Spreads breadth first from the cells in front, so predictions use sources close to what is
// already known. Entries of front are pushed without a duplicate check and must be distinct.
void CalcModel2QRCodeMeshSubroutine::Grow(const GrayImage& image, bool negative, unsigned version, unsigned* front,
                                          unsigned count) const {
  // A cell enters the queue once at most, which is why a queue as large as the table cannot
  // overflow. A cell whose prediction fails is therefore not tried again within the same call.
  bool queued[kMaxReference * kMaxReference] = {};
  unsigned queue[kMaxReference * kMaxReference];
  unsigned head = 0, tail = 0;
  for (unsigned i = 0; i < count; ++i) {
    queue[tail++] = front[i];
    queued[front[i]] = true;
  }
  const int k = k_;
  while (head < tail) {
    const unsigned index = queue[head++];
    const int c = static_cast<int>(index % kMaxReference), r = static_cast<int>(index / kMaxReference);
    MiniFinderPoint& cell = At(c, r);
    if (!cell.placed && CalcMiniFinder(c, r)) {
      // A missing finder's inner corner is only predicted; version 1 has nothing to search.
      if (!IsFinderInnerCorner(c, r, k) && version != 1) CorrectMiniFinder(image, c, r, negative);
    }
    // Growth stops at cells that were predicted but not confirmed, as they offer no new source to
    // their neighbours.
    if (!cell.reliable) continue;
    static const int kNext[4][2] = {{0, -1}, {1, 0}, {0, 1}, {-1, 0}};
    for (const auto& d : kNext) {
      const int nc = c + d[0], nr = r + d[1];
      // Only indices 1 to k are grown; the outer rows and columns lie on the symbol's edge and are
      // derived later in CalcCodeRegions.
      if (nc < 1 || nr < 1 || nc > k || nr > k || At(nc, nr).placed) continue;
      const unsigned ni = static_cast<unsigned>(nc) + static_cast<unsigned>(nr) * kMaxReference;
      if (queued[ni]) continue;
      queued[ni] = true;
      queue[tail++] = ni;
    }
  }
}

// Fits a line to the reliable cells of each table column and row, then places the unreliable cells
// on the crossings. The lines are not refitted when a cell becomes reliable in the last loop, so
// the result does not depend on visiting order there.
void CalcModel2QRCodeMeshSubroutine::FitLines(const GrayImage& image, bool negative, unsigned version) const {
  const int k = k_;
  Line columns[kMaxReference], rows[kMaxReference];
  bool fitted[2][kMaxReference] = {};
  int anchor[2][kMaxReference];  // the first reliable cell's other index, or -1
  for (int axis = 0; axis < 2; ++axis) {
    for (int i = 0; i <= k; ++i) {
      Point points[kMaxReference];
      unsigned n = 0;
      anchor[axis][i] = -1;
      for (int j = 0; j <= k; ++j) {
        const MiniFinderPoint& p = axis == 0 ? At(i, j) : At(j, i);
        if (!p.reliable) continue;
        if (anchor[axis][i] < 0) anchor[axis][i] = j;
        points[n++] = p.image;
      }
      // One point does not fix a line; its index stays in anchor for the second stage.
      if (n < 2) continue;
      ArrayIterator<Point> it = ArrayIterator<Point>::Forward(points, points + n - 1);
      Geometry::CalcLine(it, axis == 0 ? columns[i] : rows[i], -1);
      fitted[axis][i] = true;
    }
  }
  // Lines with a single reliable cell: through it in the pencil of the nearest fitted lines.
  bool has[2][kMaxReference];
  for (int axis = 0; axis < 2; ++axis) {
    Line* lines = axis == 0 ? columns : rows;
    for (int i = 0; i <= k; ++i) {
      has[axis][i] = fitted[axis][i];
      if (fitted[axis][i] || anchor[axis][i] < 0) continue;
      int near[2] = {-1, -1};
      int lower = -1, upper = -1;
      // Neighbours are looked up in fitted, not in has, so a line derived from a single cell never
      // becomes the basis of another.
      for (int j = i - 1; j >= 0 && lower < 0; --j) {
        if (fitted[axis][j]) lower = j;
      }
      for (int j = i + 1; j <= k && upper < 0; ++j) {
        if (fitted[axis][j]) upper = j;
      }
      if (lower >= 0 && upper >= 0) {
        near[0] = lower;
        near[1] = upper;
      } else {
        // Two nearest on the one side that has them.
        const int step = lower >= 0 ? -1 : 1;
        int found = 0;
        // With no fitted line on either side, this walks upward, finds none and leaves the line
        // missing.
        for (int j = i + step; j >= 0 && j <= k && found < 2; j += step) {
          if (fitted[axis][j]) near[found++] = j;
        }
        if (found < 2) continue;
      }
      const MiniFinderPoint& p = axis == 0 ? At(i, anchor[axis][i]) : At(anchor[axis][i], i);
      if (Geometry::CalcDividingLine(lines[near[0]], lines[near[1]], p.image, lines[i])) has[axis][i] = true;
    }
  }
  // Fallback quadrilateral over the outermost alignment lines.
  int cf = -1, cl = -1, rf = -1, rl = -1;
  // Starts at 1 because index 0 is the symbol's outer edge, not an alignment line.
  for (int i = 1; i <= k; ++i) {
    if (has[0][i]) {
      if (cf < 0) cf = i;
      cl = i;
    }
    if (has[1][i]) {
      if (rf < 0) rf = i;
      rl = i;
    }
  }
  Region quadImage{}, quadModules{};
  // Two different columns and two different rows are needed, otherwise the quadrilateral would
  // have no area.
  bool quad = cf >= 0 && rf >= 0 && cf != cl && rf != rl;
  if (quad) {
    const int cs[4] = {cf, cl, cl, cf}, rs[4] = {rf, rf, rl, rl};
    for (int i = 0; i < 4; ++i) {
      if (!Geometry::CalcCrossPoint(columns[cs[i]], rows[rs[i]], quadImage.corner[i])) quad = false;
      // Scaled by 256 so that module positions carry the same 8 fraction bits as the image points
      // they are mapped to.
      quadModules.corner[i] = Point{grid_[cs[i]] * 256, grid_[rs[i]] * 256};
    }
  }
  for (int r = 1; r <= k; ++r) {
    for (int c = 1; c <= k; ++c) {
      MiniFinderPoint& cell = At(c, r);
      // Cells already placed by prediction are recomputed too. If no position can be derived here,
      // the earlier prediction stays.
      if (cell.reliable) continue;
      Point p;
      if (has[0][c] && has[1][r]) {
        if (!Geometry::CalcCrossPoint(columns[c], rows[r], p)) continue;
      } else if (quad) {
        if (!Geometry::CalcDividingPoint(quadModules, Point{cell.module.x * 256, cell.module.y * 256}, quadImage, p)) {
          continue;
        }
      } else {
        continue;
      }
      cell.image = p;
      // A crossing of lines has no contrast of its own, so the finders' mean stands in for the
      // search that follows.
      cell.contrast = meanContrast_;
      cell.placed = 1;
      if (!IsFinderInnerCorner(c, r, k) && version != 1) CorrectMiniFinder(image, c, r, negative);
    }
  }
}

bool CalcModel2QRCodeMeshSubroutine::CalcMiniFinders(const GrayImage& image, const QRFinderRegion* ul,
                                                     const QRFinderRegion* ur, const QRFinderRegion* ll, bool negative,
                                                     unsigned version) const {
  // Success guarantees at least two finders, so count below cannot be zero.
  if (!SetMainFinderPositions(ul, ur, ll)) return false;
  CalcSearchMiniFinderSize(ul, ur, ll);
  std::int64_t contrast = 0, count = 0;
  for (const QRFinderRegion* f : {ul, ur, ll}) {
    if (f == nullptr) continue;
    contrast += f->measure;
    ++count;
  }
  meanContrast_ = static_cast<std::int32_t>(contrast / count);
  const int k = k_;
  unsigned front[kMaxReference * kMaxReference];
  unsigned n = 0;
  // Table cells are encoded as column + row * kMaxReference, so this is cell (1, 1). The seeds are
  // the inner corners of the finders that were found.
  front[n++] = 1 + kMaxReference;
  if (ur != nullptr) front[n++] = static_cast<unsigned>(k) + kMaxReference;
  if (ll != nullptr) front[n++] = 1 + static_cast<unsigned>(k) * kMaxReference;
  Grow(image, negative, version, front, n);
  // A second pass over what is still unplaced: cells that lacked sources when first visited may
  // have them now that more cells are reliable.
  n = 0;
  for (int r = 1; r <= k; ++r) {
    for (int c = 1; c <= k; ++c) {
      if (!At(c, r).placed) front[n++] = static_cast<unsigned>(c) + static_cast<unsigned>(r) * kMaxReference;
    }
  }
  if (n > 0) Grow(image, negative, version, front, n);
  if (useLineFits) {
    FitLines(image, negative, version);
  } else {
    // Without line fits, unconfirmed predictions are dropped, so an inner block touching one makes
    // CalcCodeRegions fail. A missing finder's inner corner is exempt, since it can only be
    // predicted.
    for (int r = 1; r <= k; ++r) {
      for (int c = 1; c <= k; ++c) {
        if (!IsFinderInnerCorner(c, r, k) && !At(c, r).reliable) At(c, r).placed = 0;
      }
    }
  }
  return true;
}

// Meshes the block between grid lines c, c + 1 and r, r + 1; its four corners must be placed, in
// the same clockwise order as finder corners.
bool CalcModel2QRCodeMeshSubroutine::CalcCodeRegion(const GrayImage& image, int c, int r, CommonCodeMesh& mesh) const {
  const MiniFinderPoint* cells[4] = {&At(c, r), &At(c + 1, r), &At(c + 1, r + 1), &At(c, r + 1)};
  Region region;
  for (int i = 0; i < 4; ++i) {
    if (!cells[i]->placed) return false;
    region.corner[i] = cells[i]->image;
  }
  const int k = k_;
  const int dx = grid_[c + 1] - grid_[c], dy = grid_[r + 1] - grid_[r];
  // Blocks on the symbol's edge take in one extra module outside it. The mesh is n_ + 2 wide with
  // module 0 at index 1: for version 2 (n_ = 25), column 0 starts at 0 + 1 - 1 = 0 and the last
  // block ends at 18 + 1 + 7 = 26.
  const Rectangle modules{c == 0 ? -1 : 0, r == 0 ? -1 : 0, c == k ? dx + 1 : dx, r == k ? dy + 1 : dy};
  return CalcBlockMesh(image, region, modules, dx, dy, Vector{grid_[c] + 1 + modules.left, grid_[r] + 1 + modules.top},
                       mesh);
}

// Works from the inside out: inner blocks, the four edge bands, the corner blocks. The order
// matters because the bands leave edge points in the table that the corner blocks then use. On
// failure the mesh may be partly filled.
bool CalcModel2QRCodeMeshSubroutine::CalcCodeRegions(const GrayImage& image, CommonCodeMesh& mesh) const {
  const int k = k_;
  const unsigned size = static_cast<unsigned>(n_ + 2);
  if (!mesh.Reshape(size, size)) return false;
  mesh.fractionBits = 8;
  auto exists = [&](int c, int r) {
    return At(c, r).placed && At(c + 1, r).placed && At(c + 1, r + 1).placed && At(c, r + 1).placed;
  };
  for (int r = 1; r < k; ++r) {
    for (int c = 1; c < k; ++c) {
      if (!CalcCodeRegion(image, c, r, mesh)) return false;
    }
  }
  // The inner block beside a band block, extended outward over the band.
  auto extend = [&](int c, int r, int ox, int oy) {
    // Reads the corners without checking placed, which holds because the inner blocks were meshed
    // first and failure there has already returned.
    const int dx = grid_[c + 1] - grid_[c], dy = grid_[r + 1] - grid_[r];
    Region region;
    for (int i = 0; i < 4; ++i) {
      static const int kCell[4][2] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
      region.corner[i] = At(c + kCell[i][0], r + kCell[i][1]).image;
    }
    // Seven modules cover the six between the inner grid line and the edge module, plus one
    // outside. At the left, modules -7 to 0 of a block starting at 6 are symbol modules -1 to 6.
    const Rectangle modules{ox < 0 ? -7 : (ox > 0 ? dx : 0), oy < 0 ? -7 : (oy > 0 ? dy : 0),
                            ox < 0 ? 0 : (ox > 0 ? dx + 7 : dx), oy < 0 ? 0 : (oy > 0 ? dy + 7 : dy)};
    return CalcBlockMesh(image, region, modules, dx, dy,
                         Vector{grid_[c] + 1 + modules.left, grid_[r] + 1 + modules.top}, mesh);
  };
  // Bands: band 0 upper, 1 left, 2 right, 3 lower. cellAt(a, d): along index a, depth d from the
  // symbol's edge (0 the edge row, 1 the band's inner row, 2 the next row inward).
  for (int band = 0; band < 4; ++band) {
    auto cell = [&](int a, int d) -> MiniFinderPoint& {
      switch (band) {
        case 0: return At(a, d);
        case 1: return At(d, a);
        case 2: return At(k + 1 - d, a);
        default: return At(a, k + 1 - d);
      }
    };
    auto blockOf = [&](int a, int& c, int& r) {
      c = band == 0 || band == 3 ? a : (band == 1 ? 0 : k);
      r = band == 1 || band == 2 ? a : (band == 0 ? 0 : k);
    };
    auto bandExists = [&](int a) {
      int c, r;
      blockOf(a, c, r);
      return exists(c, r);
    };
    // The walk must begin next to a corner block with known outer points, because each derived
    // block takes its edge from the one before. Direction 0 means there is none, and the inner
    // blocks are extended instead.
    int direction = 0;
    if (bandExists(0)) {
      direction = 1;
    } else if ((band == 0 || band == 1) && bandExists(k)) {
      direction = -1;
    }
    for (int step = 1; step < k; ++step) {
      const int a = direction >= 0 ? step : k - step;
      int c, r;
      blockOf(a, c, r);
      if (exists(c, r)) {
        if (!CalcCodeRegion(image, c, r, mesh)) return false;
        continue;
      }
      if (direction == 0) {
        const int ic = band == 1 ? 1 : (band == 2 ? k - 1 : c), ir = band == 0 ? 1 : (band == 3 ? k - 1 : r);
        if (!extend(ic, ir, band == 1 ? -1 : (band == 2 ? 1 : 0), band == 0 ? -1 : (band == 3 ? 1 : 0))) return false;
        continue;
      }
      // The edge line through the previous block's outer corner, in the pencil of the inner
      // block's two edges along the band; its crossings with the inner block's other edges.
      const MiniFinderPoint& previous = cell(direction > 0 ? a : a + 1, 0);
      Line near, far, along, sideA, sideB;
      Geometry::CalcLine(cell(a, 1).image, cell(a + 1, 1).image, near);
      Geometry::CalcLine(cell(a, 2).image, cell(a + 1, 2).image, far);
      Geometry::CalcLine(cell(a, 1).image, cell(a, 2).image, sideA);
      Geometry::CalcLine(cell(a + 1, 1).image, cell(a + 1, 2).image, sideB);
      if (!previous.placed || !Geometry::CalcDividingLine(near, far, previous.image, along)) return false;
      Point xa, xb;
      if (!Geometry::CalcCrossPoint(along, sideA, xa) || !Geometry::CalcCrossPoint(along, sideB, xb)) return false;
      // The block from the crossings; a crossing stays as the next block's starting corner where
      // the cell had no point of its own.
      MiniFinderPoint& oa = cell(a, 0);
      MiniFinderPoint& ob = cell(a + 1, 0);
      // Measured points are put back after the block is meshed; a crossing replaces them for this
      // block alone, to keep its outer edge on one line.
      const MiniFinderPoint sa = oa, sb = ob;
      oa.image = xa;
      ob.image = xb;
      oa.placed = ob.placed = 1;
      const bool ok = CalcCodeRegion(image, c, r, mesh);
      if (sa.placed) oa = sa;
      if (sb.placed) ob = sb;
      if (!ok) return false;
    }
  }
  // Corner blocks.
  for (int corner = 0; corner < 3; ++corner) {
    const int c = corner == 1 ? k : 0, r = corner == 2 ? k : 0;
    // The upper left block has no substitute, so its absence is an error. The other two corners
    // can be extended from the nearest inner block.
    if (exists(c, r)) {
      if (!CalcCodeRegion(image, c, r, mesh)) return false;
    } else if (corner == 0 || !extend(corner == 1 ? k - 1 : 1, corner == 1 ? 1 : k - 1, corner == 1 ? 1 : -1,
                                      corner == 1 ? -1 : 1)) {
      return false;
    }
  }
  // No finder marks the lower right corner, so it is taken as the crossing of the last stretches
  // of the lower and right edges.
  if (!exists(k, k) && At(k + 1, k).placed && At(k, k + 1).placed && At(k + 1, k - 1).placed &&
      At(k - 1, k + 1).placed) {
    Line lower, right;
    Geometry::CalcLine(At(k - 1, k + 1).image, At(k, k + 1).image, lower);
    Geometry::CalcLine(At(k + 1, k - 1).image, At(k + 1, k).image, right);
    Point x;
    if (Geometry::CalcCrossPoint(lower, right, x)) {
      At(k + 1, k + 1).image = x;
      At(k + 1, k + 1).placed = 1;
    }
  }
  if (exists(k, k)) return CalcCodeRegion(image, k, k, mesh);
  // Last resort: the innermost neighbour is stretched over both the right and the lower margin.
  return extend(k - 1, k - 1, 1, 1);
}

int CalcModel2QRCodeMeshSubroutine::Start(const GrayImage& image, const QRFinderRegion* ul, const QRFinderRegion* ur,
                                          const QRFinderRegion* ll, bool negative, unsigned version,
                                          CommonCodeMesh& mesh) const {
  if (version < 1 || version > 40) return 0;
  const MiniFinderPositionTable::Entry& e = MiniFinderPositionTable::miniFinderPositionTable[version - 1];
  // Two edge lines are added to the table's positions, so count + 2 grid lines have to fit.
  if (e.count < 2 || e.count + 2 > static_cast<int>(kMaxReference)) return 0;
  k_ = e.count;
  // Modules per side: version 7 gives 4 * 7 + 17 = 45, and the last grid line is then 44.
  n_ = static_cast<int>(4 * version + 17);
  grid_[0] = 0;
  for (int i = 0; i < k_; ++i) grid_[i + 1] = e.position[i];
  grid_[k_ + 1] = n_ - 1;
  if (!CalcMiniFinders(image, ul, ur, ll, negative, version)) return 0;
  return CalcCodeRegions(image, mesh) ? 1 : 0;
}

// For versions 2 to 6 with all three finders. The one alignment pattern fixes cell (2, 2), and the
// other fifteen cells are recomputed as crossings of lines through finder side midpoints.
int CalcModel2QRCodeMeshSubroutine::StartForSmallVersion(const GrayImage& image, const QRFinderRegion& ul,
                                                         const QRFinderRegion& ur, const QRFinderRegion& ll,
                                                         bool negative, unsigned version, CommonCodeMesh& mesh) const {
  if (version < 2 || version > 6) return 0;
  k_ = 2;
  n_ = static_cast<int>(4 * version + 17);
  // Finder corners and the alignment centre give four lines each way; version 2 has 0, 6, 18 and
  // 24.
  const std::int32_t g[4] = {0, 6, n_ - 7, n_ - 1};
  for (int i = 0; i < 4; ++i) grid_[i] = g[i];
  if (!CalcMiniFinders(image, &ul, &ur, &ll, negative, version) || !At(2, 2).placed) return 0;
  const Point alignment = At(2, 2).image;
  Line row[4], column[4], middle;
  // Side midpoints 0 to 3 are top, right, bottom and left. Row 0 joins the upper finders' top
  // sides, row 1 their bottom sides.
  Geometry::CalcLine(ul.sideMidpoint[0], ur.sideMidpoint[0], row[0]);
  Geometry::CalcLine(ul.sideMidpoint[2], ur.sideMidpoint[2], row[1]);
  Geometry::CalcLine(ll.sideMidpoint[0], alignment, row[2]);
  // The last row has one known point, the lower left finder's bottom midpoint. Its direction comes
  // from the pencil of the upper finders' centre line and row 2, so the rows converge as
  // perspective requires.
  if (!Geometry::CalcCenterLine(row[0], row[1], middle) ||
      !Geometry::CalcDividingLine(middle, row[2], ll.sideMidpoint[2], row[3])) {
    return 0;
  }
  Geometry::CalcLine(ul.sideMidpoint[3], ll.sideMidpoint[3], column[0]);
  Geometry::CalcLine(ul.sideMidpoint[1], ll.sideMidpoint[1], column[1]);
  Geometry::CalcLine(ur.sideMidpoint[3], alignment, column[2]);
  if (!Geometry::CalcCenterLine(column[0], column[1], middle) ||
      !Geometry::CalcDividingLine(middle, column[2], ur.sideMidpoint[1], column[3])) {
    return 0;
  }
  for (int r = 0; r < 4; ++r) {
    for (int c = 0; c < 4; ++c) {
      // The alignment point is an input to row 2 and column 2, so it keeps its own position.
      if (c == 2 && r == 2) continue;
      MiniFinderPoint& p = At(c, r);
      if (!Geometry::CalcCrossPoint(column[c], row[r], p.image)) return 0;
      p.module = Point{grid_[c], grid_[r]};
      p.contrast = 0;
      p.placed = p.reliable = 1;
    }
  }
  return CalcCodeRegions(image, mesh) ? 1 : 0;
}

// Version 1 has no alignment pattern, so the result is a single quadrilateral through the outer
// modules instead of a mesh. When 0 is returned, region may be partly written.
int CalcModel2QRCodeMeshSubroutine::StartForVersionOne(const GrayImage& /*image*/, const QRFinderRegion& ul,
                                                       const QRFinderRegion& ur, const QRFinderRegion& ll,
                                                       bool /*negative*/, unsigned /*version*/, Region& region) const {
  Line row0, row6, column0, column6, rowLast, columnLast;
  Geometry::CalcLine(ul.sideMidpoint[0], ur.sideMidpoint[0], row0);
  Geometry::CalcLine(ul.sideMidpoint[2], ur.sideMidpoint[2], row6);
  Geometry::CalcLine(ul.sideMidpoint[3], ll.sideMidpoint[3], column0);
  Geometry::CalcLine(ul.sideMidpoint[1], ll.sideMidpoint[1], column6);
  // The far edges pass through the one finder that touches them, with a direction taken from the
  // two near lines, so converging edges are kept.
  if (!Geometry::CalcDividingLine(column0, column6, ur.sideMidpoint[1], columnLast) ||
      !Geometry::CalcDividingLine(row0, row6, ll.sideMidpoint[2], rowLast)) {
    return 0;
  }
  const bool ok = Geometry::CalcCrossPoint(row0, column0, region.corner[0]) &&
                  Geometry::CalcCrossPoint(row0, columnLast, region.corner[1]) &&
                  Geometry::CalcCrossPoint(rowLast, columnLast, region.corner[2]) &&
                  Geometry::CalcCrossPoint(rowLast, column0, region.corner[3]);
  return ok ? 1 : 0;
}

// Takes the inner quadrilateral from a table whose index 2 holds the middle lines. The bends are
// the middle points of the upper row and the left column, and n counts the modules along a side,
// both ends included.
void QRTimingPatternGrid::Set(unsigned n, const MiniFinderPoint* table, unsigned stride) {
  auto at = [&](unsigned c, unsigned r) { return table[c + r * stride].image; };
  count = n;
  start = at(1, 1);
  horizontalEnd = at(3, 1);
  verticalEnd = at(1, 3);
  horizontalBend = at(2, 1);
  verticalBend = at(1, 2);
  upper = Geometry::CalcEuclideanDistance(at(1, 1), at(3, 1));
  right = Geometry::CalcEuclideanDistance(at(3, 1), at(3, 3));
  lower = Geometry::CalcEuclideanDistance(at(1, 3), at(3, 3));
  left = Geometry::CalcEuclideanDistance(at(1, 1), at(1, 3));
  // In perspective, apparent length goes as one over depth, so the cross length at the middle
  // module is the harmonic mean of the two sides. Sides of 300 and 100 give 60000 / 400 = 150, not
  // 200.
  auto harmonic = [](std::int64_t a, std::int64_t b) {
    return a + b == 0 ? 0 : static_cast<std::int32_t>(2 * a * b / (a + b));
  };
  horizontalMean = harmonic(left, right);
  verticalMean = harmonic(upper, lower);
}

void QRTimingPatternGrid::Set(unsigned n, const Region& region) {
  count = n;
  start = region.corner[0];
  horizontalEnd = region.corner[1];
  verticalEnd = region.corner[3];
  upper = Geometry::CalcEuclideanDistance(region.corner[0], region.corner[1]);
  right = Geometry::CalcEuclideanDistance(region.corner[1], region.corner[2]);
  lower = Geometry::CalcEuclideanDistance(region.corner[3], region.corner[2]);
  left = Geometry::CalcEuclideanDistance(region.corner[0], region.corner[3]);
  // Each corner is paired with the length of the opposite side, the same crossed weighting as in
  // the score, so an unbent pattern starts with its middle module on the straight edge.
  Geometry::CalcDividingPoint(right, region.corner[0], left, region.corner[1], horizontalBend);
  Geometry::CalcDividingPoint(lower, region.corner[0], upper, region.corner[3], verticalBend);
  auto harmonic = [](std::int64_t a, std::int64_t b) {
    return a + b == 0 ? 0 : static_cast<std::int32_t>(2 * a * b / (a + b));
  };
  horizontalMean = harmonic(left, right);
  verticalMean = harmonic(upper, lower);
}

// Samples the timing pattern along two straight pieces, start to bend and bend to end. The score
// is larger the better dark and light modules alternate.
void QRTimingPatternGrid::CalcTimingPatternScore(const GrayImage& image, bool horizontal, bool negative,
                                                 std::int64_t& score) const {
  const Point& bend = horizontal ? horizontalBend : verticalBend;
  const Point& end = horizontal ? horizontalEnd : verticalEnd;
  const std::int64_t nearSide = horizontal ? left : upper, farSide = horizontal ? right : lower;
  const std::int64_t hm = horizontal ? horizontalMean : verticalMean;
  const int n = static_cast<int>(count), h = n / 2;
  score = 0;
  for (int i = 0; i < n; ++i) {
    std::int64_t a, b;
    const Point* p;
    const Point* q;
    if (i < h) {
      // Perspective weights for the first piece. With hm = 150, nearSide = 300 and h = 6, sample 3
      // has a = 450 and b = 900, two thirds of the way to the bend, as modules on the larger side
      // take up more room.
      a = hm * (h - i);
      b = nearSide * i;
      p = &start;
      q = &bend;
    } else {
      // The count is odd for QR sizes, so n - 1 = 2h: sample h falls exactly on the bend and the
      // last one on the end.
      a = farSide * (n - 1 - i);
      b = hm * (i - h);
      p = &bend;
      q = &end;
    }
    if (a + b == 0) continue;
    const Point s{static_cast<std::int32_t>((a * p->x + b * q->x) / (a + b)),
                  static_cast<std::int32_t>((a * p->y + b * q->y) / (a + b))};
    const std::int64_t l = QRLuminance(image, s);
    // Even positions of the timing pattern are dark and odd ones light, so a good fit adds high
    // and subtracts low luminance. For a negative symbol the roles swap, hence the sign change at
    // the end.
    score += i % 2 == 0 ? -l : l;
  }
  if (negative) score = -score;
}

// Inserts a middle row and column into the 4 x 4 table, then slides one of them to where the
// timing pattern alternates best. On success k_ becomes 3 and the table is 5 x 5; on failure the
// member table and grid are unchanged.
bool CalcModel2QRCodeMeshSubroutine::AdjustToCurvedTimingPatternForSmallVersions(const GrayImage& image,
                                                                                  bool negative, bool rows) const {
  if (k_ != 2) return false;
  // The 4 x 4 cells to indices 0, 1, 3, 4 of a 5 x 5 table.
  MiniFinderPoint t[5][5];  // [row][column]
  static const int kTo[4] = {0, 1, 3, 4};
  for (int r = 0; r < 4; ++r) {
    for (int c = 0; c < 4; ++c) t[kTo[r]][kTo[c]] = At(c, r);
  }
  auto cosineAt = [&](int c, int r, int c1, int r1, int c2, int r2) {
    const std::int64_t cs = Cosine(Sub(t[r1][c1].image, t[r][c].image), Sub(t[r2][c2].image, t[r][c].image));
    // Yields 65536 for a right angle and about half of that when the two edges are nearly in line,
    // so a finder corner that looks strongly skewed weighs less.
    return 65536 - (cs < 0 ? -cs : cs) / 2;
  };
  const std::int64_t fUL = cosineAt(1, 1, 1, 0, 0, 1);
  const std::int64_t fUR = cosineAt(3, 1, 3, 0, 4, 1);
  const std::int64_t fLL = cosineAt(1, 3, 1, 4, 0, 3);
  std::int64_t L = Geometry::CalcEuclideanDistance(t[1][1].image, t[3][1].image);
  std::int64_t R = Geometry::CalcEuclideanDistance(t[1][3].image, t[3][3].image);
  std::int64_t T = Geometry::CalcEuclideanDistance(t[1][1].image, t[1][3].image);
  std::int64_t B = Geometry::CalcEuclideanDistance(t[3][1].image, t[3][3].image);
  // Both lengths are halved together to keep their ratio. Below 32768, and with factors of at most
  // 65536, the weights stay under 2^31, so the weighted coordinate sums fit in 64 bits.
  while (L >= 32768 || R >= 32768) {
    L /= 2;
    R /= 2;
  }
  while (T >= 32768 || B >= 32768) {
    T /= 2;
    B /= 2;
  }
  auto weighted = [](std::int64_t wa, const MiniFinderPoint& a, std::int64_t wb, const MiniFinderPoint& b) {
    MiniFinderPoint m = a;
    const std::int64_t s = wa + wb;
    if (s == 0) return m;
    m.image = Point{static_cast<std::int32_t>((wa * a.image.x + wb * b.image.x) / s),
                    static_cast<std::int32_t>((wa * a.image.y + wb * b.image.y) / s)};
    m.module = Point{(a.module.x + b.module.x) / 2, (a.module.y + b.module.y) / 2};
    m.contrast = (a.contrast + b.contrast) / 2;
    m.placed = 1;
    m.reliable = 0;
    return m;
  };
  // Each point is weighted by the opposite side. With L = 300, R = 100 and equal angle factors,
  // the middle lies at (100 * left + 300 * right) / 400, three quarters of the way to the smaller
  // side.
  for (int r : {0, 1, 3, 4}) t[r][2] = weighted(R * fUR, t[r][1], L * fUL, t[r][3]);
  for (int c : {0, 1, 3, 4}) t[2][c] = weighted(B * fLL, t[1][c], T * fUL, t[3][c]);
  {
    Line column, row;
    Geometry::CalcLine(t[1][2].image, t[3][2].image, column);
    Geometry::CalcLine(t[2][1].image, t[2][3].image, row);
    MiniFinderPoint centre = t[1][2];
    if (!Geometry::CalcCrossPoint(column, row, centre.image)) return false;
    centre.module = Point{t[1][2].module.x, t[2][1].module.y};
    centre.contrast = (t[1][2].contrast + t[3][2].contrast + t[2][1].contrast + t[2][3].contrast) / 4;
    t[2][2] = centre;
  }
  QRTimingPatternGrid timing;
  // Modules 6 to n_ - 7 inclusive are n_ - 12 samples, 13 for version 2.
  timing.Set(static_cast<unsigned>(n_ - 12), &t[0][0], 5);
  // Two module steps across the pattern, from the inner quadrilateral's edges across it.
  const int across = 8 * (n_ - 13);
  Vector u;
  if (rows) {
    // Dividing before multiplying makes u a multiple of 8, so eighth is exact and step 0 lands
    // exactly on base. For version 2 at 4 pixels a module, 24576 / 96 * 8 = 2048, or 8 pixels.
    u = Vector{(t[3][1].image.x - t[1][1].image.x + t[3][3].image.x - t[1][3].image.x) / across * 8,
               (t[3][1].image.y - t[1][1].image.y + t[3][3].image.y - t[1][3].image.y) / across * 8};
  } else {
    u = Vector{(t[1][3].image.x - t[1][1].image.x + t[3][3].image.x - t[3][1].image.x) / across * 8,
               (t[1][3].image.y - t[1][1].image.y + t[3][3].image.y - t[3][1].image.y) / across * 8};
  }
  // Copied, because the loop overwrites the bend it starts from.
  const Point base = rows ? timing.horizontalBend : timing.verticalBend;
  const Rectangle inside{256, 256, static_cast<std::int32_t>(image.width - 2) * 256,
                         static_cast<std::int32_t>(image.height - 2) * 256};
  std::int64_t best = 0;
  int bestStep = 0;
  const Vector eighth{u.x / 8, u.y / 8};
  for (int step = -8; step <= 9; ++step) {
    const Point bend{base.x - u.x + eighth.x * (step + 8), base.y - u.y + eighth.y * (step + 8)};
    // A candidate outside the image, less a small margin, abandons the whole adjustment instead of
    // being skipped.
    if (!Geometry::IsIncluding(inside, bend)) return false;
    if (step == 9) break;  // the position after the last is only checked
    (rows ? timing.horizontalBend : timing.verticalBend) = bend;
    std::int64_t score = 0;
    timing.CalcTimingPatternScore(image, rows, negative, score);
    // Steps -8 to 8 span two modules either way. The first score is always taken, as scores can be
    // negative, and a tie keeps the earlier step.
    if (step == -8 || score > best) {
      best = score;
      bestStep = step;
    }
  }
  const Vector shift{-u.x + eighth.x * (bestStep + 8), -u.y + eighth.y * (bestStep + 8)};
  // The timing pattern shows the bend at one place; the same shift is applied to all five points
  // of the middle line.
  for (int i = 0; i < 5; ++i) {
    MiniFinderPoint& p = rows ? t[i][2] : t[2][i];
    p.image = Point{p.image.x + shift.x, p.image.y + shift.y};
  }
  // The added grid line is the symbol's middle module, 12 for version 2, so the blocks on either
  // side follow the bend separately.
  k_ = 3;
  const std::int32_t g[5] = {0, 6, (n_ - 1) / 2, n_ - 7, n_ - 1};
  for (int i = 0; i < 5; ++i) grid_[i] = g[i];
  for (int r = 0; r < 5; ++r) {
    for (int c = 0; c < 5; ++c) At(c, r) = t[r][c];
  }
  return true;
}

// Handles versions 1 to 6 on a surface bent in one direction. It decides that direction, derives
// the four cells no finder covers, and for version 2 and up refines the middle line before
// meshing.
int CalcModel2QRCodeMeshSubroutine::StartForCurvedSmallVersion(const GrayImage& image, const QRFinderRegion& ul,
                                                               const QRFinderRegion& ur, const QRFinderRegion& ll,
                                                               bool negative, unsigned version,
                                                               CommonCodeMesh& mesh) const {
  if (version < 1 || version > 6) return 0;
  k_ = 2;
  n_ = static_cast<int>(4 * version + 17);
  const std::int32_t g[4] = {0, 6, n_ - 7, n_ - 1};
  for (int i = 0; i < 4; ++i) grid_[i] = g[i];
  // Supplies twelve of the sixteen cells; the remaining four, around the lower right corner, are
  // worked out below.
  if (!SetMainFinderPositions(&ul, &ur, &ll)) return 0;
  CalcSearchMiniFinderSize(&ul, &ur, &ll);
  // Bent along the rows when the two upper finders' lower edges disagree more than the two left
  // finders' right edges.
  const bool rows = Cosine(Sub(ul.region.corner[2], ul.region.corner[3]), Sub(ur.region.corner[2], ur.region.corner[3])) <
                    Cosine(Sub(ul.region.corner[2], ul.region.corner[1]), Sub(ll.region.corner[2], ll.region.corner[1]));
  // Worked in the frame where the bend runs along the rows: for a bend along the columns the
  // symbol is transposed (corners 1 and 3, sides 0 and 3, 1 and 2, the two far finders exchange).
  auto corner = [rows](const QRFinderRegion& f, int i) {
    static const int kSwap[4] = {0, 3, 2, 1};
    return f.region.corner[rows ? i : kSwap[i]];
  };
  auto side = [rows](const QRFinderRegion& f, int i) {
    static const int kSwap[4] = {3, 2, 1, 0};
    return f.sideMidpoint[rows ? i : kSwap[i]];
  };
  bentAlongRows = rows;
  const QRFinderRegion& right = rows ? ur : ll;
  const QRFinderRegion& below = rows ? ll : ur;
  Line row0, row6, rowA, col0, col6, colA;
  // Rows run along the bend, so they join the facing corners of two finders across the gap between
  // them. The columns run across it and can use side midpoints.
  Geometry::CalcLine(corner(ul, 1), corner(right, 0), row0);
  Geometry::CalcLine(corner(ul, 2), corner(right, 3), row6);
  Geometry::CalcLine(side(ul, 3), side(below, 3), col0);
  Geometry::CalcLine(side(ul, 1), side(below, 1), col6);
  // The lines at module n_ - 7 each have one finder point, and their direction comes from the
  // pencil of the two near lines.
  if (!Geometry::CalcDividingLine(row0, row6, corner(below, 1), rowA) ||
      !Geometry::CalcDividingLine(col0, col6, side(right, 3), colA)) {
    return 0;
  }
  // Cell (2, 2) lies on the table's diagonal, so it is the same cell whether or not the frame is
  // transposed.
  MiniFinderPoint& far = At(2, 2);
  if (!Geometry::CalcCrossPoint(colA, rowA, far.image)) return 0;
  far.contrast = (ur.measure + ll.measure) / 2;
  far.placed = 1;
  far.reliable = 0;
  // The result is ignored on purpose: if the search fails, the predicted crossing stays in the
  // cell. Version 1 has no alignment pattern to find.
  if (version >= 2) CorrectMiniFinder(image, 2, 2, negative);
  const Point cell22 = far.image;
  Line colLast, rowLast, axisTop, axisBottom, axis;
  // Both lines are drawn again through the possibly corrected cell, so the outer lines derived
  // from them agree with it.
  Geometry::CalcLine(side(right, 3), cell22, colA);
  Geometry::CalcLine(corner(below, 1), cell22, rowA);
  if (!Geometry::CalcDividingLine(col6, colA, side(right, 1), colLast) ||
      !Geometry::CalcDividingLine(row6, rowA, corner(below, 2), rowLast)) {
    return 0;
  }
  Point farLast, lastFar, lastLast;
  if (!Geometry::CalcCrossPoint(colA, rowLast, farLast)) return 0;
  // Past the alignment point the surface has turned, so the last stretch of the rows takes its
  // direction from the right finder's own centre line, not from the chord across the symbol.
  Geometry::CalcLine(corner(right, 0), corner(right, 1), axisTop);
  Geometry::CalcLine(corner(right, 3), corner(right, 2), axisBottom);
  if (!Geometry::CalcCenterLine(axisTop, axisBottom, axis)) return 0;
  Line through = axis;
  through.MoveTo(cell22);
  if (!Geometry::CalcCrossPoint(colLast, through, lastFar)) return 0;
  through = axis;
  through.MoveTo(farLast);
  if (!Geometry::CalcCrossPoint(colLast, through, lastLast)) return 0;
  // The working frame's 4 x 4 table, written back in the symbol's own axes.
  const std::int32_t contrast = (ur.measure + ll.measure) / 2;
  auto put = [&](int c, int r, const Point& p) {
    // Undoes the transposition by exchanging column and row.
    MiniFinderPoint& cell = rows ? At(c, r) : At(r, c);
    cell.image = p;
    cell.contrast = contrast;
    cell.placed = 1;
  };
  put(2, 3, farLast);
  put(3, 2, lastFar);
  put(3, 3, lastLast);
  if (version == 1) return CalcCodeRegions(image, mesh) ? 1 : 0;
  // This changes k_ and grid_ to the five-line layout, which CalcCodeRegions then reads.
  if (!AdjustToCurvedTimingPatternForSmallVersions(image, negative, rows)) return 0;
  return CalcCodeRegions(image, mesh) ? 1 : 0;
}

}  // namespace DEC2DZarn
