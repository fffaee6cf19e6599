/*
 * Decodes an Aztec symbol at a candidate quadrilateral in a grey image. The candidate is grown
 * into a bullseye grid, and the mode message read round it gives the orientation, layer count and
 * data sizes. A mesh of module centres is then laid over the symbol, sampled into a luminance map,
 * thresholded into a table and handed to the layer decoder; better fitted meshes follow when the
 * first one fails. Mesh, table, maps and line grid are members that successive stages overwrite,
 * so a result in them has to be used before the next stage runs. Counters limit the fruitless
 * candidates, mode messages and data decodes.
 */
#include "aztec/aztec_decoder.h"

#include "core/geometry.h"
#include "core/pixel_walk.h"

namespace DEC2DZarn {

namespace {

Point Midpoint(const Point& p, const Point& q) {
  Point m;
  Geometry::CalcCenterPoint(p, q, m);
  return m;
}

// Both ends are inclusive and lo serves x and y alike. The limits are 64-bit so that an image size
// shifted by the fraction bits does not overflow.
bool InArea(const Point& p, std::int64_t lo, std::int64_t right, std::int64_t bottom) {
  return p.x >= lo && p.y >= lo && p.x <= right && p.y <= bottom;
}

// Mesh cell of module (h, v): column h + C/2, row v + C/2.
bool MeshPoint(const CommonCodeMesh& mesh, int h, int v, Point& p) {
  // Offsets are signed and count from the mesh centre: with 23 columns, h = -11 is column 0 and h
  // = 11 is column 22. Outside the mesh p keeps its old value.
  const int x = h + static_cast<int>(mesh.columns / 2), y = v + static_cast<int>(mesh.rows / 2);
  if (x < 0 || y < 0 || x >= static_cast<int>(mesh.columns) || y >= static_cast<int>(mesh.rows)) return false;
  p = mesh.At(static_cast<unsigned>(x), static_cast<unsigned>(y));
  return true;
}

}  // namespace

BinarizationSubroutineForAztec::BinarizationSubroutineForAztec()
    : gapStorage_{}, gap_(CommonGapAndThresholdMap::Over(gapStorage_, 64, 64)) {}

// Samples the mesh into map, then thresholds map into table. The caller picks the map, which lets
// plain and sharpened samples be kept side by side.
bool BinarizationSubroutineForAztec::Start(const GrayImage& image, bool laplacian, const CommonCodeMesh& mesh,
                                           bool reversed, CommonLuminanceMap& map,
                                           BinarizationTableForAztec& table) const {
  // The threshold window below leaves out the outermost ring of cells, so a smaller mesh would
  // have nothing inside it.
  if (mesh.columns < 3 || mesh.rows < 3 || !map.Reshape(mesh.columns, mesh.rows)) return false;
  const int s = mesh.fractionBits;
  // The sharpened level reads one more pixel on every side.
  const std::int64_t margin = laplacian ? 2 : 1;
  // Bounds in the mesh's fixed point. For an image 100 pixels wide and 8 fraction bits, plain
  // sampling accepts x from 256 to 98 * 256 = 25088, sharpened sampling from 512 to 97 * 256 =
  // 24832.
  const std::int64_t lo = margin << s;
  const std::int64_t right = (static_cast<std::int64_t>(image.width) - 1 - margin) << s;
  const std::int64_t bottom = (static_cast<std::int64_t>(image.height) - 1 - margin) << s;
  for (unsigned y = 0; y < mesh.rows; ++y) {
    for (unsigned x = 0; x < mesh.columns; ++x) {
      const Point& p = mesh.At(x, y);
      // Modules outside the bounds keep 0, so a mesh may hang over the image edge.
      std::uint16_t v = 0;
      if (InArea(p, lo, right, bottom)) {
        v = static_cast<std::uint16_t>(laplacian ? GeometryEx::GetLapLuminance(image, p, s)
                                                 : GeometryEx::GetLuminance(image, p, s));
      }
      map.At(x, y) = v;
    }
  }
  const Rectangle window{1, 1, static_cast<std::int32_t>(mesh.columns) - 2, static_cast<std::int32_t>(mesh.rows) - 2};
  // The subroutine answers light cells; flipped for a normal symbol, true is a dark module.
  return binarization_.Start(image, map, window, gap_, Vector{5, 5}, !reversed, table);
}

// Tries to push the four sides outward and rebuilds the corners from the resulting lines. A side
// without a usable row keeps its old line and extent, so the region can grow on one side and stay
// put on the others.
bool CalcOuterCodeRegionSubroutine::Start(const GrayImage& image, bool reversed, const CommonCodeMesh& mesh,
                                          const BinarizationTableForAztec& table, Region current, Extents& ext,
                                          Region& outer) const {
  // The search reads ext while results go into next, so a side found early does not change the
  // column range used for the later ones.
  Extents next = ext;
  Line lines[4];
  bool any = false;
  for (unsigned i = 0; i < 4; ++i) {
    if (CalcOuterLine(image, reversed, ext, i, mesh, table, next, lines[i])) {
      any = true;
    } else {
      next[i] = ext[i];
      Geometry::CalcLine(current.corner[i], current.corner[(i + 1) & 3], lines[i]);
    }
  }
  // With no side moved the region would come out the same; false here is what ends the caller's
  // loop.
  if (!any) return false;
  ext = next;
  Region r;
  for (unsigned k = 0; k < 4; ++k) {
    // Corner k joins sides k - 1 and k, and (k + 3) & 3 is k - 1 modulo 4.
    if (!Geometry::CalcCrossPoint(lines[k], lines[(k + 3) & 3], r.corner[k])) return false;
  }
  outer = r;
  return true;
}

// Reads rows d, d + 1 and so on beyond one side, picks the three neighbouring rows whose middle
// one stands out best, and fits a line through centres in that middle row. newExt[side] names the
// middle row: d = 5 and index = 1 mean rows 6, 7 and 8, and the extent becomes 7.
bool CalcOuterCodeRegionSubroutine::CalcOuterLine(const GrayImage& image, bool reversed, const Extents& ext,
                                                  unsigned side, const CommonCodeMesh& mesh,
                                                  const BinarizationTableForAztec& table, Extents& newExt,
                                                  Line& line) const {
  const unsigned half = mesh.columns / 2;
  const unsigned d = ext[side];
  // Three rows must fit inside the mesh's outermost row, which the threshold window does not
  // cover. half is tested first because half - 3 is unsigned and would wrap.
  if (half < 3 || d > half - 3) return false;
  const unsigned e1 = ext[(side + 1) & 3], e3 = ext[(side + 3) & 3];
  // Away from the mesh edge the scan runs from e3 + 2 modules on one hand to e1 + 1 on the other:
  // e1 = e3 = 5 gives 14 modules, from -7 to 6.
  const unsigned count = e1 + 1 == half ? e1 + e3 + 2 : e1 + e3 + 4;
  int h, v, h3, v3;
  StepToDirection::Get(side, static_cast<int>(d), h, v);
  StepToDirection::Get((side + 3) & 3, static_cast<int>(e3 == half - 1 ? half : e3 + 2), h3, v3);
  Vector start{h + h3, v + v3};
  // The last row read is half - 1 at most: half = 10 and d = 7 leave 3 rows, 7 to 9.
  const unsigned rows = d + 5 > half ? half - d : 5;
  unsigned index = 0, rowBits = 0, mask = 0;
  if (!CalcDataForLineSearch(table, start, side, count, rows, index, rowBits, mask)) return false;
  StepToDirection::Get(side, static_cast<int>(index), h, v);
  start = Vector{start.x + h, start.y + v};
  if (!CalcOuterLine(image, reversed, mesh, start, side, count, rowBits, mask, line)) return false;
  newExt[side] = d + index + 1;
  return true;
}

// Packs each row into one integer, first module in the highest bit, so that whole rows are
// compared by bit operations. mask gets a 1 where the middle row of the chosen three differs from
// both its neighbours; rowBits gets that middle row.
bool CalcOuterCodeRegionSubroutine::CalcDataForLineSearch(const BinarizationTableForAztec& table, Vector start,
                                                          unsigned side, unsigned count, unsigned rows,
                                                          unsigned& index, unsigned& rowBits, unsigned& mask) {
  // A row has to fit the 32 bits used for it, and a comparison on both sides needs 3 rows.
  if (count == 0 || count > 32 || rows < 3 || rows > 5) return false;
  unsigned row[5] = {}, x[5] = {}, m[5] = {};
  int oh, ov, wh, wv;
  StepToDirection::Get(side, 1, oh, ov);
  StepToDirection::Get((side + 1) & 3, 1, wh, wv);
  const int cx = static_cast<int>(table.columns / 2), cy = static_cast<int>(table.rows / 2);
  for (unsigned r = 0; r < rows; ++r) {
    for (unsigned n = 0; n < count; ++n) {
      const int tx = start.x + oh * static_cast<int>(r) + wh * static_cast<int>(n) + cx;
      const int ty = start.y + ov * static_cast<int>(r) + wv * static_cast<int>(n) + cy;
      if (tx < 0 || ty < 0 || tx >= static_cast<int>(table.columns) || ty >= static_cast<int>(table.rows)) return false;
      row[r] = (row[r] << 1) | (table.At(static_cast<unsigned>(tx), static_cast<unsigned>(ty)) ? 1u : 0u);
    }
    if (r >= 1) x[r] = row[r] ^ row[r - 1];
    // x marks a change from the row before, m two changes in succession. A module reading 0, 1, 0
    // over rows 0 to 2 gives x[1] = x[2] = 1 and m[2] = 1; with 0, 1, 1 both x[2] and m[2] are 0.
    if (r >= 2) m[r] = x[r - 1] & x[r];
  }
  const Array<unsigned, 3> masks{{m[2], m[3], m[4]}};
  if (!SelectLineSearchIndex(masks, count, rows - 2, index)) return false;
  // m[r] speaks about row r - 1, so the candidate at index has its middle in row index + 1 and its
  // mask in m[index + 2].
  rowBits = row[index + 1];
  mask = m[index + 2];
  return true;
}

// Chooses the mask whose lowest and highest set bits lie furthest apart, since a line through
// distant points suffers less from an error in one of them. best starts at 1, so the spread must
// be at least 2: 0110 is passed over, 1001 wins with 3. On a tie the earlier index stays, and
// index is left alone when nothing qualifies.
bool CalcOuterCodeRegionSubroutine::SelectLineSearchIndex(const Array<unsigned, 3>& masks, unsigned count,
                                                          unsigned candidates, unsigned& index) {
  unsigned best = 1;
  bool taken = false;
  for (unsigned i = 0; i < candidates && i < 3; ++i) {
    // Shifting a 32-bit value by 32 is undefined, so a full row is taken without masking.
    const unsigned bits = count >= 32 ? masks[i] : masks[i] & ((1u << count) - 1);
    if (bits == 0) continue;
    unsigned lo = 0, hi = 0;
    while (((bits >> lo) & 1u) == 0) ++lo;
    for (unsigned b = 0; b < 32; ++b) {
      if ((bits >> b) & 1u) hi = b;
    }
    if (lo < hi && hi - lo > best) {
      best = hi - lo;
      index = i;
      taken = true;
    }
  }
  return taken;
}

// Measures a centre for the modules marked in mask and fits the side line through them. A segment
// starts in the row before the middle one and ends in the row after it, so the marked module lies
// between two of the other colour.
bool CalcOuterCodeRegionSubroutine::CalcOuterLine(const GrayImage& image, bool reversed, const CommonCodeMesh& mesh,
                                                  const Vector& start, unsigned side, unsigned count, unsigned rowBits,
                                                  unsigned mask, Line& line) const {
  int oh, ov, wh, wv;
  StepToDirection::Get(side, 2, oh, ov);
  StepToDirection::Get((side + 1) & 3, 1, wh, wv);
  unsigned found = 0;
  for (unsigned n = 0; n < count && found < kMaxPoints; ++n) {
    const unsigned bit = count - 1 - n;  // the first module is the most significant bit
    if (((mask >> bit) & 1u) == 0) continue;
    const int h = start.x + wh * static_cast<int>(n), v = start.y + wv * static_cast<int>(n);
    LineSegment s;
    // A module whose segment leaves the mesh is skipped; the others can still carry the line.
    if (!MeshPoint(mesh, h, v, s.start) || !MeshPoint(mesh, h + oh, v + ov, s.end)) continue;
    const bool dark = ((rowBits >> bit) & 1u) != 0;
    // In the table true is a dark module even for a reversed symbol, whose image shows the
    // opposite. So light is true for a 0 bit in a normal symbol and for a 1 bit in a reversed one.
    const bool light = !reversed == !dark;
    Point c;
    if (centre_.Start(image, s, light, 8, c)) points_[found++] = c;
  }
  if (found < 2) return false;
  ArrayIterator<Point> it = ArrayIterator<Point>::Forward(points_, points_ + found - 1);
  Geometry::CalcLine(it, line, -1);
  return true;
}

// Takes four arrays of kMeshSide squared cells from scratch and lays the mesh, maps and table over
// them. If one of them cannot be had, carved_ is false and Start refuses to run.
AztecCodeDecoder::AztecCodeDecoder(SharedMemoryDistributor& scratch, const AztecSettings& settings)
    : settings_(settings), conversion_(settings), layer_(rs_, conversion_) {
  static_cast<StackInterface<Region>&>(searched_) = StackInterface<Region>::Over(searchedStorage_, kSearchedRegions);
  grid_.columns = StackInterface<Line>::Over(gridColumns_, kMeshSide);
  grid_.rows = StackInterface<Line>::Over(gridRows_, kMeshSide);
  grid_.fractionBits = 8;
  const unsigned cells = kMeshSide * kMeshSide;
  Point* mesh = scratch.Take<Point>(cells);
  std::uint16_t* plain = scratch.Take<std::uint16_t>(cells);
  std::uint16_t* lap = scratch.Take<std::uint16_t>(cells);
  bool* table = scratch.Take<bool>(cells);
  carved_ = mesh != nullptr && plain != nullptr && lap != nullptr && table != nullptr;
  if (!carved_) return;
  static_cast<VariableSizeVirtualTable<Point>&>(mesh_) = VariableSizeVirtualTable<Point>::Over(mesh, kMeshSide, kMeshSide);
  mesh_.fractionBits = 8;
  plainMap_ = CommonLuminanceMap::Over(plain, kMeshSide, kMeshSide);
  lapMap_ = CommonLuminanceMap::Over(lap, kMeshSide, kMeshSide);
  table_ = BinarizationTableForAztec::Over(table, kMeshSide, kMeshSide);
}

// Returns true with label filled once a rune or a data symbol is read. The mode message comes
// first, then the data as a compact symbol; if that fails, the same centre is tried as the
// bullseye of a full-range symbol.
bool AztecCodeDecoder::Start(const GrayImage& image, const Region& region, DecodedLabel& label) {
  if (!carved_) return false;
  const bool runes = settings_.aztecRunes.Bool();
  if (!runes && !settings_.aztecCode.Bool()) return false;
  Region r;
  // Whole pixels become fixed point with 8 fraction bits, as the mesh and the line grid use.
  for (unsigned i = 0; i < 4; ++i) r.corner[i] = Point{region.corner[i].x * 256, region.corner[i].y * 256};
  // Spent: no mode message can be read any more, and the frame and finder checks before it cost some 27 k.
  if (Spent() || searched_.IsIncluded(r)) return false;

  // gridA keeps the orientation found in the image. gridB is the same grid turned and mirrored to
  // suit the mode message, and the data stages work on gridB.
  AztecFinderGrid gridA;
  gridA.compact = true;
  OrientationPattern pattern{0, false};
  ModeMessageInformation info{};
  info.rune = false;
  unsigned long long modeBits = 0;
  bool reversed = false;
  if (DecodeMode(image, r, true, true, runes, rs_, reversed, gridA, pattern, info, modeBits) == 0) {
    --candidatesLeft_;
    return false;
  }
  if (modeFound_) FoundSymbol();
  AztecFinderGrid gridB;
  gridB.SetRotatedGrid(gridA, static_cast<unsigned>(pattern.orientation), pattern.mirrored);
  // Recorded once the mode message is read, whether or not the data follows.
  searched_.Push(r);

  const bool quality = settings_.quality.Bool();
  if (info.rune) {
    conversion_.StartForRunes(info.runeValue, label);
    // A rune is 11 modules wide, so its edge lies 5 from the centre module. Its value is in the
    // mode message itself, so no data stage follows.
    for (unsigned i = 0; i < 4; ++i) gridB.grid.CalcCornerOfSymbolRegion(5, i, 8, label.region.corner[i]);
    if (quality && table_.Reshape(11, 11)) {
      AztecCodewordLayer::CalcCompleteInnerBinarizationTable(reversed, true, modeBits, table_);
      RateForTuning(label);
    }
    label.negative = reversed;
    return true;
  }
  // With runes alone enabled, the mode message was read just to look for a rune.
  if (!settings_.aztecCode.Bool()) return false;
  bool compact = gridB.compact;
  bool found = modeFound_;
  // A data decode in vain after a message round a bullseye that found no symbol spends the data
  // budget, once a candidate.
  bool vain = false;
  if (compact) {
    // A message round a bullseye with few misreads is decoded whatever the budget says; the budget
    // holds back the doubtful ones.
    const bool decode = found || dataDecodesLeft_ > 0;
    if (!decode || DecodeCompactSymbol(image, reversed, gridB, info.layers, info.width, info.total, info.data, mesh_,
                                       table_, label) == 0) {
      vain = decode && !found;
      // Perhaps the bullseye of a full-range symbol.
      const unsigned three = 3;
      info = ModeMessageInformation{};
      // Starts from the finder in gridA as ring 3, the outline of a compact finder, and looks for
      // the further rings that a full-range one has.
      if (CalcFinderGridAndModeMessage(image, reversed, false, false, gridA.finder, three, rs_, gridA, pattern, info,
                                       modeBits) == 0) {
        // Charged here because this exit skips the full-range stage, which would otherwise do it.
        // A candidate costs one data decode at most, even when both stages fail.
        if (vain) --dataDecodesLeft_;
        return false;
      }
      found = modeFound_;
      if (found) FoundSymbol();
      gridB.SetRotatedGrid(gridA, static_cast<unsigned>(pattern.orientation), pattern.mirrored);
      compact = false;
    }
  }
  if (!compact) {
    // Symbols above 4 layers have a budget of their own besides the shared one, and a vain decode
    // is charged to both.
    const bool large = info.layers > 4;
    const bool decode = found || (dataDecodesLeft_ > 0 && (!large || largeDecodesLeft_ > 0));
    if (!decode || DecodeFullRangeSymbol(image, reversed, gridB, info.layers, info.width, info.total, info.data,
                                         mesh_, table_, label) == 0) {
      if (decode && !found) {
        vain = true;
        if (large) --largeDecodesLeft_;
      }
      if (vain) --dataDecodesLeft_;
      return false;
    }
  }
  // A symbol read: every budget counts again from it.
  FoundSymbol();
  dataDecodesLeft_ = kFruitlessDataDecodes;
  largeDecodesLeft_ = kFruitlessLargeDecodes;
  if (quality) {
    layer_.CalcCompleteBinarizationTable(info.layers, info.width, info.total, reversed, compact, modeBits, table_);
    RateForTuning(label);
  }
  label.negative = reversed;
  return true;
}

// Compares the samples in plainMap_ with the cells of table_, so the caller fills table_ with the
// complete symbol first. The rate is the inner product per cell, or 0 for an empty table. The
// sharpened samples play no part, even if they were the ones that decoded.
void AztecCodeDecoder::RateForTuning(DecodedLabel& label) const {
  long long product = 0;
  int ratio = 0;
  signed char angle = 0;
  BinarizationSubroutine::CalcInnerProduct(plainMap_, table_, product, ratio, angle, 1);
  const long long cells = static_cast<long long>(table_.columns) * table_.rows;
  label.tuningResult.valid = true;
  label.tuningResult.rate = static_cast<std::int32_t>(cells > 0 ? product / cells : 0);
  label.tuningResult.ratio = ratio;
  label.tuningResult.angle = angle;
  label.tuningResult.overlapCount = 0;
}

// Scores up to three ring numbers of one parity by adding the correlations along both diagonals,
// and takes the highest. The comparisons are strict, so a tie goes to the smaller ring number.
void AztecCodeDecoder::CalcFrameIndex(unsigned parity, const FrameDeviations (&deviations)[2], unsigned& frameIndex) {
  int s[3] = {0, 0, 0};
  for (unsigned j = 0; j < 3; ++j) {
    // Rings of one colour are two apart: parity 1 tests 1, 3 and 5. A number past the known shapes
    // keeps the score 0.
    const unsigned n = parity + 2 * j;
    if (n >= FrameDeviations::kShapes) break;
    int a = 0, b = 0;
    deviations[0].CalcCorrelation(n, a);
    deviations[1].CalcCorrelation(n, b);
    s[j] = a + b;
  }
  const int best = s[0] > s[1] ? s[0] : s[1];
  if (parity + 4 < FrameDeviations::kShapes && best < s[2]) {
    frameIndex = parity + 4;
  } else if (s[0] < s[1]) {
    frameIndex = parity + 2;
  } else {
    frameIndex = parity;
  }
}

// Works out which ring of the bullseye the region outlines, refines it and tries to read a mode
// message round it, first as a normal symbol and then as a reversed one if allowed. On success
// reversed, grid, pattern, info and modeBits describe the reading that worked.
int AztecCodeDecoder::DecodeMode(const GrayImage& image, const Region& region, bool tryNormalFirst, bool tryReversed,
                                 bool runes, RSdecodingOfAztec& rs, bool& reversed, AztecFinderGrid& grid,
                                 OrientationPattern& pattern, ModeMessageInformation& info,
                                 unsigned long long& modeBits) {
  bool colour = false;
  if (!frameColor_.Start(image, region, 8, colour)) return 0;
  FrameDeviations deviations[2];
  for (unsigned i = 0; i < 2; ++i) {
    LineSegment s;
    // The samples run along the two diagonals, corner i to corner i + 2, with ends weighted 21 to
    // 1 so that they stop just short of the corners.
    Geometry::CalcDividingPoint(21, region.corner[i], 1, region.corner[i + 2], s.start);
    Geometry::CalcDividingPoint(1, region.corner[i], 21, region.corner[i + 2], s.end);
    deviations[i].Set(image, colour, s);
  }
  reversed = !tryNormalFirst;
  // Ring colours alternate outward from a centre module that is dark in a normal symbol. The
  // colour of the frame therefore settles whether its ring number is even or odd, and a reversed
  // symbol swaps the two.
  unsigned parity = tryNormalFirst ? (colour ? 0u : 1u) : (colour ? 1u : 0u);
  for (int pass = 0; pass < 2; ++pass) {
    unsigned k = 0;
    CalcFrameIndex(parity, deviations, k);
    Region r = region;
    Point centre{0, 0};
    if (!CalcDiagonalCenterSubroutine::Start(r, centre)) return 0;
    Vector v[4];
    for (unsigned i = 0; i < 4; ++i) {
      const Point m = Midpoint(r.corner[i], r.corner[(i + 1) & 3]);
      // Twice the way from the centre to the middle of side i spans the whole frame in that
      // direction.
      v[i] = Vector{2 * (m.x - centre.x), 2 * (m.y - centre.y)};
    }
    if (k > 0) {
      // Ring k is 2k + 1 modules across, so the division leaves a step of one module: a span of
      // 1280 at k = 2 gives 1280 / 5 = 256, one pixel.
      const int n = static_cast<int>(2 * k + 1);
      for (Vector& s : v) s = Vector{s.x / n, s.y / n};
    } else {
      // The candidate is the centre module: take the 3 x 3 block around it, its edge light.
      colour = !colour;
      for (unsigned m = 0; m < 4; ++m) {
        const Vector& a = v[m];
        const Vector& b = v[(m + 3) & 3];
        // Corner m touches sides m - 1 and m; adding both steps moves it one module outward along
        // each.
        r.corner[m] = Point{r.corner[m].x + a.x + b.x, r.corner[m].y + a.y + b.y};
      }
      k = 1;
    }
    Region refined;
    if (!finderRegion_.Start(image, v, r, colour, refined) || modeMessagesLeft_ == 0) return 0;
    grid.SetGrid(refined, k);
    const unsigned frame = k;
    // Cleared before the attempt and set by DecodeModeMessage, so the charge below depends on this
    // attempt alone.
    bullseyeHeld_ = false;
    if (CalcFinderGridAndModeMessage(image, reversed, true, runes, refined, frame, rs, grid, pattern, info,
                                     modeBits) != 0) {
      return 1;
    }
    // Rings that are no bullseye cost little more than the finder steps: only the candidate counts.
    if (bullseyeHeld_) --modeMessagesLeft_;
    if (reversed || !tryReversed) return 0;
    // The normal attempt may have left the grid marked full-range and filled with lines, so it is
    // reset before the reversed one.
    grid.compact = true;
    grid.grid.Clear();
    parity = colour ? 1u : 0u;
    reversed = true;
  }
  return 0;
}

// Extends the grid from a known ring to the finder outline, ring 3 for compact and ring 5 for
// full-range, and tries the mode message there. With searchByFrameIndex and a ring below 4 the
// compact reading comes first and the full-range one follows if it fails; otherwise just
// full-range is tried.
int AztecCodeDecoder::CalcFinderGridAndModeMessage(const GrayImage& image, bool reversed, bool searchByFrameIndex,
                                                   bool runes, const Region& region, const unsigned& frameIndex,
                                                   RSdecodingOfAztec& rs, AztecFinderGrid& grid,
                                                   OrientationPattern& pattern, ModeMessageInformation& info,
                                                   unsigned long long& modeBits) {
  unsigned k = frameIndex;
  // A copy is needed: region can be grid.finder itself, as in the second call from Start, and grid
  // is handed on to be changed.
  Region from = region;
  auto read = [&] { return DecodeModeMessage(image, grid, reversed, runes, mesh_, rs, pattern, info, modeBits) != 0; };
  if (searchByFrameIndex && k < 4) {
    grid.compact = true;
    if (k == 3) {
      grid.finder = region;
    } else if (!finderSearcher_.Start(image, reversed, region, k, grid)) {
      return 0;
    }
    if (read()) return 1;
    if (k < 3) {
      // The outer part of the grid may have been followed wrongly, so the read is repeated with
      // the grid cut back to the ring the search began with: from k = 1 that is 2, then 1. The
      // cast keeps the comparison signed.
      for (int n = 2; n >= static_cast<int>(k); --n) {
        grid.grid.Truncate(n);
        if (read()) return 1;
      }
    }
    grid.grid.Truncate(3);
    // With the compact reading failed, its finder serves as ring 3 and the search goes on outward
    // from there.
    from = grid.finder;
    grid.compact = false;
    k = 3;
  } else {
    grid.compact = false;
    if (k >= 5) {
      grid.finder = region;
      return read() ? 1 : 0;
    }
  }
  if (!finderSearcher_.Start(image, reversed, from, k, grid)) return 0;
  if (read()) return 1;
  for (int n = 4; n >= static_cast<int>(k); --n) {
    grid.grid.Truncate(n);
    if (read()) return 1;
  }
  return 0;
}

// Writes the crossing of column line j and row line k into the mesh. Mesh rows count from the
// bottom and grid rows from the top, so the row is flipped: 13 mesh rows, offset.y = 7 and k = 2
// give row 13 - 1 - 7 - 2 = 3. On failure the cells written so far stay changed.
bool AztecCodeDecoder::CalcCodeMesh(const GrayImage& image, bool allowOutside, const CommonCodeGrid& grid,
                                    const Vector& offset, CommonCodeMesh& mesh) {
  // These are the bounds of plain sampling, one pixel inside the image. With allowOutside false, a
  // mesh that passes has no plain sample replaced by 0.
  const std::int64_t lo = std::int64_t{1} << mesh.fractionBits;
  const std::int64_t right = (static_cast<std::int64_t>(image.width) - 2) << mesh.fractionBits;
  const std::int64_t bottom = (static_cast<std::int64_t>(image.height) - 2) << mesh.fractionBits;
  const int rows = static_cast<int>(mesh.rows);
  for (unsigned k = 0; k < grid.rows.Count(); ++k) {
    for (unsigned j = 0; j < grid.columns.Count(); ++j) {
      Point p;
      if (!Geometry::CalcCrossPoint(grid.columns.first[j], grid.rows.first[k], p)) return false;
      if (!allowOutside && !InArea(p, lo, right, bottom)) return false;
      const int x = static_cast<int>(j) + offset.x;
      const int y = rows - 1 - offset.y - static_cast<int>(k);
      if (x < 0 || y < 0 || x >= static_cast<int>(mesh.columns) || y >= rows) return false;
      mesh.At(static_cast<unsigned>(x), static_cast<unsigned>(y)) = p;
    }
  }
  return true;
}

// Rewrites the outer part of a mesh and keeps the cells strictly between the given columns and
// rows. The crossing is computed even for a cell that is kept, so parallel lines there fail the
// call too.
bool AztecCodeDecoder::CalcCodeMeshWithoutCenter(const CommonCodeGrid& grid, unsigned colLow, unsigned colHigh,
                                                 unsigned rowLow, unsigned rowHigh, CommonCodeMesh& mesh) {
  const unsigned rows = mesh.rows;
  for (unsigned k = 0; k < grid.rows.Count(); ++k) {
    for (unsigned j = 0; j < grid.columns.Count(); ++j) {
      Point p;
      if (!Geometry::CalcCrossPoint(grid.columns.first[j], grid.rows.first[k], p)) return false;
      if (colLow < j && j < colHigh && rowLow < k && k < rowHigh) continue;
      if (j >= mesh.columns || k >= rows) return false;
      mesh.At(j, rows - 1 - k) = p;
    }
  }
  return true;
}

// Checks the bullseye, builds a small mesh that covers it and the mode ring, and tries to read the
// message from plain samples, then from sharpened ones. For each table up to two orientations are
// tried.
int AztecCodeDecoder::DecodeModeMessage(const GrayImage& image, const AztecFinderGrid& grid, bool reversed, bool runes,
                                        CommonCodeMesh& mesh, RSdecodingOfAztec& rs, OrientationPattern& pattern,
                                        ModeMessageInformation& info, unsigned long long& idealRing) {
  const bool compact = grid.compact;
  unsigned misreads = 0, modules = 0;
  const bool bullseye = grid.CountBullseyeMisreads(image, reversed, misreads, modules);
  if (!bullseye || misreads * kBullseyeGate > modules) return 0;
  // Set as soon as the rings pass, even if no message follows, because DecodeMode charges its
  // budget for just such cases.
  bullseyeHeld_ = true;
  // The mesh reaches 3 modules beyond the inner frame, which lies c from the centre. Compact: 3 +
  // 3 = 6 each way, 13 in all; full-range: 5 + 3 = 8, 17 in all.
  const int c = compact ? 3 : 5, d = compact ? 7 : 9, e = compact ? 6 : 8;
  const unsigned side = compact ? 13 : 17;
  if (!mesh.Reshape(side, side)) return 0;
  mesh.fractionBits = 8;
  const Region inner = grid.GetInnerFrameCenterRegion();
  Point sides[4];
  for (unsigned i = 0; i < 4; ++i) {
    int h, v;
    StepToDirection::Get(i, c, h, v);
    sides[i] = grid.grid.GetTempModuleCenter(Vector{h, v});
  }
  const Rectangle lines[4] = {{-3, -3, c, c}, {1, -3, e, c}, {1, 1, e, e}, {-3, 1, c, e}};
  const Vector offsets[4] = {{0, 0}, {d, 0}, {d, d}, {0, d}};
  for (unsigned i = 0; i < 4; ++i) {
    Region q;
    // A quadrant reaches from a corner of the inner frame to the centre, by way of the middles of
    // the two sides that meet there. Its corners keep the order of the whole frame.
    q.corner[i] = inner.corner[i];
    q.corner[(i + 1) & 3] = sides[i];
    q.corner[(i + 2) & 3] = grid.grid.centre;
    q.corner[(i + 3) & 3] = sides[(i + 3) & 3];
    if (!grid_.SetForShogiban(image, q, lines[i], 8, c, c)) return 0;
    if (!CalcCodeMesh(image, false, grid_, offsets[i], mesh)) return 0;
  }
  const bool quality = settings_.quality.Bool();
  for (int pass = 0; pass < 2; ++pass) {
    const bool laplacian = pass == 1;
    if (!binarization_.Start(image, laplacian, mesh, reversed, laplacian ? lapMap_ : plainMap_, table_)) return 0;
    PossibleOrientationPatterns candidates{};
    if (!AztecModeTable::CalcOrientation(table_, compact, candidates)) continue;
    unsigned long long bits = 0;
    if (!AztecModeTable::CalcModeBits(table_, compact, bits)) continue;
    for (int k = 0; k < 2; ++k) {
      if (k == 1 && !candidates.secondValid) break;
      pattern = k == 0 ? candidates.first : candidates.second;
      if (modeBits_.Start(bits, compact, pattern, runes, quality, rs, info, idealRing)) {
        // A stricter test than the gate above: with this few misreads the bullseye counts as a
        // symbol before its data is read.
        modeFound_ = misreads * kFoundBullseye <= modules;
        return 1;
      }
    }
  }
  return 0;
}

// Tries the flat mesh stages first. If they fail, curved_ fills the table from the finder grid
// without a mesh, which is why the region comes from corners here. lastPath records which route
// succeeded.
int AztecCodeDecoder::DecodeCompactSymbol(const GrayImage& image, bool reversed, const AztecFinderGrid& grid,
                                          unsigned layers, unsigned width, unsigned total, unsigned data,
                                          CommonCodeMesh& mesh, BinarizationTableForAztec& table,
                                          DecodedLabel& label) {
  if (DecodeLowLayerSymbol(image, true, reversed, grid.GetInnerFrameCenterRegion(), layers, width, total, data, mesh,
                           table, label) != 0) {
    return 1;
  }
  if (layers < 1 || layers > 4) return 0;
  Region corners{};
  // 2 * layers + 5 is the distance from the centre module to the edge: 9 for 2 layers, a symbol of
  // 19 modules.
  curved_.Start(image, reversed, static_cast<int>(2 * layers + 5), grid, table, corners);
  if (layer_.DecodeBinarizationTable(layers, width, total, data, true, table, label) == 0) return 0;
  label.region = corners;
  lastPath = 3;
  return 1;
}

int AztecCodeDecoder::DecodeFullRangeSymbol(const GrayImage& image, bool reversed, const AztecFinderGrid& grid,
                                            unsigned layers, unsigned width, unsigned total, unsigned data,
                                            CommonCodeMesh& mesh, BinarizationTableForAztec& table,
                                            DecodedLabel& label) {
  if (layers > 4) return DecodeHighLayerFullRangeSymbol(image, reversed, grid, layers, width, total, data, mesh, table, label);
  return DecodeLowLayerSymbol(image, false, reversed, grid.GetInnerFrameCenterRegion(), layers, width, total, data,
                              mesh, table, label);
}

int AztecCodeDecoder::DecodeLowLayerSymbol(const GrayImage& image, bool compact, bool reversed,
                                           const Region& innerFrame, unsigned layers, unsigned width, unsigned total,
                                           unsigned data, CommonCodeMesh& mesh, BinarizationTableForAztec& table,
                                           DecodedLabel& label) {
  if (layers < 1 || layers > 4) return 0;
  const int L = static_cast<int>(layers);
  const int h = compact ? 2 * L + 5 : 2 * L + 7;
  const int c = compact ? 3 : 5;
  // h modules each way, the centre and one module of rim outside the symbol: 2 compact layers give
  // h = 9 and a mesh of 21.
  const unsigned side = static_cast<unsigned>(2 * h + 3);
  if (!mesh.Reshape(side, side)) return 0;
  mesh.fractionBits = 8;
  for (int pass = 0; pass < 2; ++pass) {
    const bool laplacian = pass == 1;
    if (!grid_.SetForShogiban(image, innerFrame, Rectangle{-2 * L - 3, -2 * L - 3, c + h + 1, c + h + 1}, 8, 2 * c,
                              2 * c)) {
      return 0;
    }
    if (!CalcCodeMesh(image, true, grid_, Vector{0, 0}, mesh)) return 0;
    if (DecodeCodeMesh(image, reversed, laplacian, mesh, layers, width, total, data, compact, table, label) != 0) {
      lastPath = 1;
      return 1;
    }
    CalcOuterCodeRegionSubroutine::Extents ext{{static_cast<unsigned>(c), static_cast<unsigned>(c),
                                                static_cast<unsigned>(c), static_cast<unsigned>(c)}};
    Region region = innerFrame;
    // Each round moves at least one side outward and a side stops near the mesh edge: bounded.
    for (;;) {
      Region next;
      if (!outerRegion_.Start(image, reversed, mesh, table, region, ext, next)) break;
      const int e0 = static_cast<int>(ext[0]), e1 = static_cast<int>(ext[1]), e2 = static_cast<int>(ext[2]),
                e3 = static_cast<int>(ext[3]);
      // The refined region is e3 + e1 modules across with its left side e3 from the centre. For h
      // = 9, e3 = 5 and e1 = 3 the columns are lines -5 to 15, still 10 modules each way from the
      // centre.
      if (!grid_.SetForShogiban(image, next, Rectangle{e3 - h - 1, e0 - h - 1, e3 + h + 1, e0 + h + 1}, 8, e3 + e1,
                                e0 + e2)) {
        break;
      }
      if (!CalcCodeMeshWithoutCenter(grid_, static_cast<unsigned>(h - e3 + 1), static_cast<unsigned>(h + e1 + 1),
                                     static_cast<unsigned>(h - e2 + 1), static_cast<unsigned>(h + e0 + 1), mesh)) {
        break;
      }
      if (DecodeCodeMesh(image, reversed, laplacian, mesh, layers, width, total, data, compact, table, label) != 0) {
        lastPath = 2;
        return 1;
      }
      region = next;
    }
  }
  return 0;
}

// Thresholds the mesh and decodes the table. The label's region is set after a successful read.
// Sharpened samples go to lapMap_, so the plain ones remain for RateForTuning.
int AztecCodeDecoder::DecodeCodeMesh(const GrayImage& image, bool reversed, bool laplacian, const CommonCodeMesh& mesh,
                                     unsigned layers, unsigned width, unsigned total, unsigned data, bool compact,
                                     BinarizationTableForAztec& table, DecodedLabel& label) {
  if (!binarization_.Start(image, laplacian, mesh, reversed, laplacian ? lapMap_ : plainMap_, table)) return 0;
  const int read = layer_.DecodeBinarizationTable(layers, width, total, data, compact, table, label);
  if (read == 0) return 0;
  CalcSymbolRegionFromCodeMesh(mesh, label.region);
  return read;
}

// The mesh is square with one module of rim, so the midpoint between a rim corner and the module
// diagonally inside it is the outer corner of the symbol. Row c is the top row. Dividing by 256
// returns to whole pixels, dropping the fraction.
void AztecCodeDecoder::CalcSymbolRegionFromCodeMesh(const CommonCodeMesh& mesh, Region& region) {
  const unsigned c = mesh.columns - 1;
  const Point m[4] = {Midpoint(mesh.At(0, c), mesh.At(1, c - 1)), Midpoint(mesh.At(c, c), mesh.At(c - 1, c - 1)),
                      Midpoint(mesh.At(c, 0), mesh.At(c - 1, 1)), Midpoint(mesh.At(0, 0), mesh.At(1, 1))};
  for (unsigned i = 0; i < 4; ++i) region.corner[i] = Point{m[i].x / 256, m[i].y / 256};
}

// Uses the reference lines that cross a large symbol 16 modules apart. Their crossings give a mesh
// of separate cells; if that does not decode, side points are added and the cells are split along
// the curve of the surface. Both passes start from a cleared table, plain samples first.
int AztecCodeDecoder::DecodeHighLayerFullRangeSymbol(const GrayImage& image, bool reversed, const AztecFinderGrid& grid,
                                                     unsigned layers, unsigned width, unsigned total, unsigned data,
                                                     CommonCodeMesh& mesh, BinarizationTableForAztec& table,
                                                     DecodedLabel& label) {
  if (layers < 5 || layers > 32) return 0;
  const int L = static_cast<int>(layers);
  for (int pass = 0; pass < 2; ++pass) {
    const bool laplacian = pass == 1;
    ReferenceGridPointTable& t = referenceTable_;
    t.Clear();
    // m is the number of reference lines on each side of the centre, and they widen the symbol by
    // m modules each way. For 7 layers m = 1 and f = 14 + 7 + 1 = 22, a symbol of 45 modules.
    t.m = L < 12 ? 1 : L < 20 ? 2 : L <= 26 ? 3 : 4;
    t.f = 2 * L + 7 + t.m;
    // These are the layer counts with 4 modules or fewer between the last reference line and the
    // edge: 5 layers give 18 - 16 = 2, 7 layers give 22 - 16 = 6.
    t.nearEdge = L == 5 || L == 6 || L == 12 || L == 13 || L == 20 || L == 21 || L == 27 || L == 28;
    const unsigned side = static_cast<unsigned>(2 * t.f + 3);
    if (!mesh.Reshape(side, side)) return 0;
    mesh.fractionBits = 8;
    reference_.CalcCrossPoints(image, reversed, laplacian, grid, layers, t);
    if (!CalcFullRangeCodeMesh(image, t, mesh)) continue;
    if (DecodeCodeMesh(image, reversed, laplacian, mesh, layers, width, total, data, false, table, label) != 0) {
      lastPath = 4;
      return 1;
    }
    // Symbols whose side ring lies close to the last line are taken as flat.
    if (t.nearEdge || !reference_.CalcSidePoints(image, reversed, laplacian, t)) continue;
    bool horizontal = false;
    if (!CalcCurveIsHorizontal(t, horizontal)) continue;
    // A failure may leave the mesh partly rewritten, which does no harm because the next pass
    // builds it anew.
    if (!CorrectCurvedMesh(image, reversed, laplacian, horizontal, t, mesh)) continue;
    if (DecodeCodeMesh(image, reversed, laplacian, mesh, layers, width, total, data, false, table, label) != 0) {
      lastPath = 5;
      return 1;
    }
  }
  return 0;
}

// Covers the mesh with 2m x 2m cells, each named by its left column line and its top row line. b
// is the number of modules from the last reference line to the rim: 22 - 16 + 1 = 7 for 7 layers.
bool AztecCodeDecoder::CalcFullRangeCodeMesh(const GrayImage& image, const ReferenceGridPointTable& table,
                                             CommonCodeMesh& mesh) {
  const int m = table.m;
  const int b = table.f - 16 * m + 1;
  for (int i = m; i >= -m + 1; --i) {
    for (int j = -m; j <= m - 1; ++j) {
      if (!CalcCodeMeshInRegion(image, table, m, 16, b, j, i, mesh)) return false;
    }
  }
  return true;
}

// Fills the mesh for one cell bounded by four crossings. An outermost cell is cellSize modules
// deep and is carried border lines beyond its outer side; inner cells are 16 deep and stop one
// line short, because that line belongs to the next cell.
bool AztecCodeDecoder::CalcCodeMeshInRegion(const GrayImage& image, const ReferenceGridPointTable& table, int cells,
                                            unsigned cellSize, int border, int column, int row, CommonCodeMesh& mesh) {
  const int K = cells, a = static_cast<int>(cellSize), b = border, j = column, i = row;
  if (K < 1 || K > 5 || j < -K || j > K - 1 || i < 1 - K || i > K) return false;
  const Region cell{{table.At(j, i), table.At(j + 1, i), table.At(j + 1, i - 1), table.At(j, i - 1)}};
  const bool left = j == -K, right = j == K - 1, top = i == K, bottom = i == 1 - K;
  const int w = left || right ? a : 16, h = top || bottom ? a : 16;
  const Rectangle lines{left ? -b : 0, top ? -b : 0, right ? w + b : w - 1, bottom ? h + b : h - 1};
  if (!grid_.SetForShogiban(image, cell, lines, 8, w, h)) return false;
  // A left cell fills a + b columns, from line -b to a - 1, and the next one starts after them: K
  // = 1, a = 16, b = 7 and j = 0 give offset 23.
  const Vector offset{left ? 0 : (j + K - 1) * 16 + a + b, top ? 0 : (K - i - 1) * 16 + a + b};
  return CalcCodeMesh(image, true, grid_, offset, mesh);
}

// Compares how far the last stretches on opposite sides depart from a straight line. It needs the
// points at m + 1, which CalcSidePoints supplies. On a flat surface the two stretches point in
// opposite directions and the cosine is 65536; the smaller cosine marks the axis that bends more,
// and a tie answers false.
bool AztecCodeDecoder::CalcCurveIsHorizontal(const ReferenceGridPointTable& table, bool& horizontal) const {
  const int m = table.m;
  Vector e[4];
  for (unsigned d = 0; d < 4; ++d) {
    int h, v, h1, v1;
    StepToDirection::Get(d, m, h, v);
    StepToDirection::Get(d, m + 1, h1, v1);
    const Point& a = table.At(h, v);
    const Point& b = table.At(h1, v1);
    e[d] = Vector{a.x - b.x, a.y - b.y};
  }
  // cos of the angle between a and -b, in 16 fraction bits.
  auto cosine = [](const Vector& a, const Vector& b, std::int64_t& out) {
    const std::int64_t la = Geometry::CalcEuclideanDistance(a), lb = Geometry::CalcEuclideanDistance(b);
    // A stretch of length zero has no direction, and the division below would fail.
    if (la * lb == 0) return false;
    const std::int64_t dot = -(static_cast<std::int64_t>(a.x) * b.x + static_cast<std::int64_t>(a.y) * b.y);
    out = dot * 65536 / (la * lb);
    return true;
  };
  std::int64_t ch = 0, cv = 0;
  if (!cosine(e[1], e[3], ch) || !cosine(e[0], e[2], cv)) return false;
  horizontal = ch < cv;
  return true;
}

// Finds the points that halve one line of cells, one on each reference line and, if side rings are
// used, one at either end. The result is ordered from the top when horizontal is true and from the
// left otherwise, at most 2 * 5 + 1 = 11 points.
void AztecCodeDecoder::CalcCenterPointArray(const GrayImage& image, bool reversed, bool laplacian,
                                            const bool& horizontal, const ReferenceGridPointTable& table, int line,
                                            Array<Point, 11>& points) const {
  const int m = table.m;
  const bool side = !table.nearEdge;
  const int K = side ? m + 1 : m;
  // The side ring lies at f - 1 from the centre, one module inside the edge, so s is its distance
  // from the last reference line: 22 - 16 - 1 = 5 for 7 layers.
  const int s = table.f - 16 * m - 1;
  const int a = line;
  const bool nextToSide = side && (horizontal ? (a == -K || a == K - 1) : (a == K || a == 1 - K));
  const bool sideFirst = side && (horizontal ? a == -K : a == K);
  const unsigned w = nextToSide ? static_cast<unsigned>(s) : 16u;
  // Modules along a reference line alternate and are dark at its crossings. The side ring is f - 1
  // modules from the centre: for f = 22 that is 21, an odd distance, so a walk that begins there
  // begins on a light module in a normal symbol.
  const bool startDark = sideFirst && (table.f & 1) == 0 ? reversed : !reversed;
  const CalcGridCenterPointSubroutine middle(reference_.correlation());
  for (int k = -m; k <= m; ++k) {
    // Rows from the top when the split runs down, columns from the left when it runs across.
    const int i = horizontal ? -k : k;
    const Point& p = horizontal ? table.At(a, i) : table.At(i, a);
    const Point& q = horizontal ? table.At(a + 1, i) : table.At(i, a - 1);
    middle.Start(image, laplacian, p, q, startDark, w, points[static_cast<unsigned>(K + k)]);
  }
  if (!side) return;
  // The ends on the side rings: the side ring's line crossed with the split line's last stretch.
  for (int end = 0; end < 2; ++end) {
    const int ring = end == 0 ? K : -K;
    const int across = horizontal ? ring : -ring;
    const Point& p = horizontal ? table.At(a, across) : table.At(across, a);
    const Point& q = horizontal ? table.At(a + 1, across) : table.At(across, a - 1);
    const unsigned i1 = end == 0 ? 1u : static_cast<unsigned>(2 * K - 2);
    const unsigned i2 = end == 0 ? 2u : static_cast<unsigned>(2 * K - 1);
    Line sideLine, split;
    Geometry::CalcLine(p, q, sideLine);
    Geometry::CalcLine(points[i1], points[i2], split);
    Point& out = points[end == 0 ? 0u : static_cast<unsigned>(2 * K)];
    // Parallel lines have no crossing, so the middle of the side ring's stretch stands in.
    if (!Geometry::CalcCrossPoint(sideLine, split, out)) out = Midpoint(p, q);
  }
}

// Works like CalcCodeMeshInRegion, but on a cell cut in two by a pair of measured points, so that
// each half has its own fit and the pair follows the bend. Both halves keep the corner order of
// the cell.
bool AztecCodeDecoder::CalcCodeMeshInTwoRegion(const GrayImage& image, bool horizontal,
                                               const ReferenceGridPointTable& table, const Array<Point, 11>& points,
                                               int cells, unsigned outerSize, unsigned firstHalf, unsigned secondHalf,
                                               int border, int column, int row, CommonCodeMesh& mesh) {
  const int K = cells, a = static_cast<int>(outerSize), d = border, j = column, i = row;
  if (K < 1 || K > 5 || j < -K || j > K - 1 || i < 1 - K || i > K) return false;
  const Point c0 = table.At(j, i), c1 = table.At(j + 1, i), c2 = table.At(j + 1, i - 1), c3 = table.At(j, i - 1);
  const bool left = j == -K, right = j == K - 1, top = i == K, bottom = i == 1 - K;
  const int W = left || right ? a : 16, H = top || bottom ? a : 16;
  const Vector offset{left ? 0 : (j + K - 1) * 16 + a + d, top ? 0 : (K - i - 1) * 16 + a + d};
  Region first, second;
  Rectangle r1, r2;
  int w1, h1, w2, h2;
  Vector offset2 = offset;
  if (horizontal) {
    const Point& pt = points[static_cast<unsigned>(K - i)];
    const Point& pb = points[static_cast<unsigned>(K - i + 1)];
    w1 = left || right ? static_cast<int>(firstHalf) : 8;
    w2 = left || right ? static_cast<int>(secondHalf) : 8;
    h1 = h2 = H;
    first = Region{{c0, pt, pb, c3}};
    second = Region{{pt, c1, c2, pb}};
    const int t = top ? -d : 0, b = bottom ? H + d : H - 1;
    r1 = Rectangle{left ? -d : 0, t, w1 - 1, b};
    r2 = Rectangle{0, t, right ? w2 + d : w2 - 1, b};
    // The second half starts after the columns the first one wrote. In a left cell with w1 = 4 and
    // d = 2 these are lines -2 to 3, so 6 columns.
    offset2.x += w1 + (left ? d : 0);
  } else {
    const Point& pl = points[static_cast<unsigned>(K + j)];
    const Point& pr = points[static_cast<unsigned>(K + j + 1)];
    h1 = top || bottom ? static_cast<int>(firstHalf) : 8;
    h2 = top || bottom ? static_cast<int>(secondHalf) : 8;
    w1 = w2 = W;
    first = Region{{c0, c1, pr, pl}};
    second = Region{{pl, pr, c2, c3}};
    const int l = left ? -d : 0, rr = right ? W + d : W - 1;
    r1 = Rectangle{l, top ? -d : 0, rr, h1 - 1};
    r2 = Rectangle{l, 0, rr, bottom ? h2 + d : h2 - 1};
    offset2.y += h1 + (top ? d : 0);
  }
  if (!grid_.SetForShogiban(image, first, r1, 8, w1, h1) || !CalcCodeMesh(image, true, grid_, offset, mesh)) return false;
  return grid_.SetForShogiban(image, second, r2, 8, w2, h2) && CalcCodeMesh(image, true, grid_, offset2, mesh);
}

// Rebuilds the whole mesh from split cells. Where side rings are used they form an extra line of
// cells on each side, so K is m + 1 and the border is 2: the edge module and the rim. Returning
// false abandons the mesh as it stands.
bool AztecCodeDecoder::CorrectCurvedMesh(const GrayImage& image, bool reversed, bool laplacian, bool horizontal,
                                         const ReferenceGridPointTable& table, CommonCodeMesh& mesh) {
  const int m = table.m;
  const bool side = !table.nearEdge;
  const int s = table.f - 16 * m - 1;
  const int K = side ? m + 1 : m;
  const unsigned outer = side ? static_cast<unsigned>(s) : 16u;
  const int border = side ? 2 : table.f - 16 * m + 1;
  // The odd module goes to the first half, so the two add up to s: 9 is split into 5 and 4.
  const unsigned firstHalf = side ? static_cast<unsigned>((s + 1) / 2) : 8u;
  const unsigned secondHalf = side ? static_cast<unsigned>(s / 2) : 8u;
  // A side strip under 8 modules deep is too short to be cut across its depth, so its cells are
  // filled whole: 7 layers with s = 5 are not split there, 9 layers with s = 9 are.
  const bool splitOuter = !side || s >= 8;
  Array<Point, 11> points{};
  // Split lines run across the curvature; each line of cells shares one.
  for (int n = 0; n < 2 * K; ++n) {
    const int line = horizontal ? -K + n : K - n;
    const bool outerLine = n == 0 || n == 2 * K - 1;
    if (outerLine && !splitOuter) {
      for (int k = 0; k < 2 * K; ++k) {
        const int j = horizontal ? line : -K + k, i = horizontal ? K - k : line;
        if (!CalcCodeMeshInRegion(image, table, K, outer, border, j, i, mesh)) return false;
      }
      continue;
    }
    CalcCenterPointArray(image, reversed, laplacian, horizontal, table, line, points);
    for (int k = 0; k < 2 * K; ++k) {
      const int j = horizontal ? line : -K + k, i = horizontal ? K - k : line;
      // Only cells at the ends of the split direction have halves other than 8, as their depth is
      // the outer one.
      const bool outerCell = horizontal ? (j == -K || j == K - 1) : (i == K || i == 1 - K);
      if (!CalcCodeMeshInTwoRegion(image, horizontal, table, points, K, outer, outerCell ? firstHalf : 8u,
                                   outerCell ? secondHalf : 8u, border, j, i, mesh)) {
        return false;
      }
    }
  }
  return true;
}

}  // namespace DEC2DZarn
