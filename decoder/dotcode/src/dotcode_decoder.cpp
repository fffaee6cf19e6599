#include "dotcode/dotcode_decoder.h"

#include <cstdlib>

#include "core/geometry.h"
#include "core/pixel_walk.h"

namespace DEC2DZarn {

namespace {
void LineOf(const LineSegment& s, Line& l) { Geometry::CalcLine(s.start, s.end, l); }
}  // namespace

DotCodeDecoder::DotCodeDecoder(const DotCodeSettings& settings)
    : table(BinarizationTableForDotCode::Over(tableStorage_, kMeshSide, kMeshSide)),
      settings_(settings),
      reader_(settings) {
  searched.first = searchedStorage_;
  searched.limit = searchedStorage_ + kSearchedRegions - 1;
  searched.Clear();
  mesh_.data = meshStorage_;
  mesh_.size = 0;
  mesh_.columns = mesh_.rows = 0;
  mesh_.maxColumns = mesh_.maxRows = kMeshSide;
  mesh_.fractionBits = 8;
  plain_ = CommonLuminanceMap::Over(plainStorage_, kMeshSide, kMeshSide);
  lap_ = CommonLuminanceMap::Over(lapStorage_, kMeshSide, kMeshSide);
  gaps_ = CommonGapAndThresholdMap::Over(gapStorage_, kMeshSide / 4 + 1, kMeshSide / 4 + 1);
  part_ = BinarizationTableForDotCode::Over(partStorage_, kMeshSide, kMeshSide);
  swap_ = BinarizationTableForDotCode::Over(swapStorage_, kMeshSide, kMeshSide);
}

void DotCodeDecoder::ResetPerImage() {
  searched.Clear();
  for (DotCollection& c : collections_) {
    c.Reset();
    c.passedOver = 0;
    c.stepVectors.TakePairs();
    c.stepVectors.TakeProbes();
  }
  active_ = neighbourhood_ = 0;
  fedClock_ = 0;
  reader_.ResetCount();
  gridsLeft_[0] = kFruitlessGrids;
  latticePairsLeft_[0] = kFruitlessLatticePairs;
  gridsLeft_[1] = kNeighbourhoodGrids;
  latticePairsLeft_[1] = kNeighbourhoodPairs;
}

// ---- Dot collection.

void DotStack::Reset() {
  dots.Clear();
  for (unsigned& h : histogram) h = 0;
  darkCount = totalCount = 0;
}

void DotStack::PushDot(const Dot& dot) {
  if (!dots.Push(dot)) return;
  totalCount += dot.kind + 1;
  if (dot.isBlack) darkCount += dot.kind + 1;
}

bool DotStack::CalcModeSize() {
  for (unsigned& h : histogram) h = 0;
  for (const Dot* d = dots.first; d <= dots.top; ++d) {
    if (d->isBlack != majorityDark) continue;
    const unsigned s = d->size;
    // The histogram is indexed by size - 1.
    if (s > 0 && s <= maxSize) {
      histogram[s - 1] += d->kind == 2 ? 3 : 1;
    }
    if (d->kind == 1) {
      const unsigned h = (s + 1) / 2;
      if (h > 0 && h <= maxSize) histogram[h - 1] += 2;
    }
  }
  for (unsigned m = maxSize - 1; m >= 2 && m <= 64; --m) {
    const unsigned l = histogram[m - 2], c = histogram[m - 1], r = m < 64 ? histogram[m] : 0;
    if (c >= r && c >= l && l + c + r >= kMinimum) {
      modeSize = m;
      meanSize = ((m - 1) * l + m * c + (m + 1) * r) * 256 / (l + c + r);
      return true;
    }
  }
  return false;
}

bool DotStack::SetStandard() {
  majorityDark = totalCount < 2 * darkCount;
  const unsigned majority = majorityDark ? darkCount : totalCount - darkCount;
  if (majority < kMinimum) return false;
  return CalcModeSize();
}

bool DotStack::IsLegalSize(unsigned i) const {
  const int d = static_cast<int>(dots.first[i].size) - static_cast<int>(modeSize);
  // A dot's outline is measured square to the frame or along its diagonal: small dots drawn as
  // diamonds come out about a third apart in size, in the same symbol.
  const int t = modeSize >= 5 ? static_cast<int>(modeSize + 1) / 3 : 1;
  return d >= -t && d <= t;
}

bool DotStack::IsEnableSeparate(unsigned i) const {
  const Dot& dot = dots.first[i];
  if (dot.kind == 1) {
    const int d = static_cast<int>(dot.size) - 2 * static_cast<int>(modeSize);
    return d >= -2 && d <= 2;
  }
  if (dot.kind == 2) return IsLegalSize(i);
  return false;
}

void DotCollection::Reset() {
  sole = 0;
  dotStack.Reset();
  tempCentres.Clear();
  attemptMarker = 0;
}

bool DotCollection::Holds(const Dot& dot) const {
  if (Empty() || dotStack.dots.first->isBlack != dot.isBlack) return false;
  const unsigned size = dot.size > dotStack.dots.first->size ? dot.size : dotStack.dots.first->size;
  const std::int32_t reach = static_cast<std::int32_t>(kReach * size * 256);
  // Newest first: the search finds a symbol's dots ring by ring, each near the last ones.
  for (const Dot* d = dotStack.dots.top; d >= dotStack.dots.first; --d) {
    if (std::abs(d->center.x - dot.center.x) <= reach && std::abs(d->center.y - dot.center.y) <= reach) return true;
  }
  return false;
}

void DotCodeDecoder::ResetCollection() { Collection().Reset(); }

void DotCodeDecoder::SelectCollection(const Dot& dot) {
  ++fedClock_;
  if (neighbourhood_ != 0 && collections_[neighbourhood_].Holds(dot)) {
    collections_[neighbourhood_].fed = fedClock_;
    return;
  }
  unsigned chosen = kCollections;
  for (unsigned k = 1; k < kCollections && chosen == kCollections; ++k) {
    if (collections_[k].Holds(dot)) chosen = k;
  }
  if (chosen == kCollections) {
    // A new neighbourhood, in place of an empty collection or the smallest, least recently fed.
    chosen = 1;
    for (unsigned k = 2; k < kCollections; ++k) {
      const DotCollection& a = collections_[k];
      const DotCollection& b = collections_[chosen];
      if (a.dotStack.dots.Count() < b.dotStack.dots.Count() ||
          (a.dotStack.dots.Count() == b.dotStack.dots.Count() && a.fed < b.fed)) {
        chosen = k;
      }
    }
    collections_[chosen].Reset();
    // The frame's dots of a neighbourhood given up are held there alone.
    if (collections_[0].sole == chosen) collections_[0].sole = kCollections;
  }
  neighbourhood_ = chosen;
  collections_[chosen].fed = fedClock_;
}

void DotCodeDecoder::KeepCentresNearNewest() {
  StackInterface<Point>& tempCentres = Collection().tempCentres;
  if (tempCentres.Count() < 2) return;
  const Point newest = *tempCentres.top;
  std::int32_t step = 0;
  for (const Vector& v : steps.s) {
    const std::int32_t c = std::abs(v.x) > std::abs(v.y) ? std::abs(v.x) : std::abs(v.y);
    if (c > step) step = c;
  }
  const std::int32_t reach = static_cast<std::int32_t>(kCollectionReach) * step;
  Point* to = tempCentres.first;
  for (const Point* p = tempCentres.first; p <= tempCentres.top; ++p) {
    if (p->x >= newest.x - reach && p->x <= newest.x + reach && p->y >= newest.y - reach && p->y <= newest.y + reach) {
      *to++ = *p;
    }
  }
  tempCentres.top = to - 1;
}

bool DotCodeDecoder::PushTempDotCenterStack(unsigned i) {
  const DotStack& dotStack = Collection().dotStack;
  StackInterface<Point>& tempCentres = Collection().tempCentres;
  const Dot& dot = dotStack.dots.first[i];
  if (dot.isBlack != dotStack.majorityDark || tempCentres.Count() >= kTempCentres) return false;
  // A triangle of the mode size gives its centre and its two other dots. A blob of the mode size
  // is one dot: at small modes it also passes as two touching dots, and its split halves, a pixel
  // apart, would make the smallest triangle.
  const bool single = dotStack.IsLegalSize(i);
  bool pushed = single && tempCentres.Push(dot.center);
  if ((dot.kind != 1 || !single) && dotStack.IsEnableSeparate(i) && tempCentres.Push(dot.second)) {
    pushed = true;
    tempCentres.Push(dot.third);
  }
  return pushed;
}

bool DotCodeDecoder::SetTempDotCenterStack() {
  DotStack& dotStack = Collection().dotStack;
  StackInterface<Point>& tempCentres = Collection().tempCentres;
  if (tempCentres.Count() > 0) {
    const unsigned newest = dotStack.dots.Count() - 1;
    if (dotStack.dots.first[newest].isBlack != dotStack.majorityDark) return false;
    const unsigned mode = dotStack.modeSize;
    if (!dotStack.CalcModeSize()) return false;
    if (dotStack.modeSize == mode) return PushTempDotCenterStack(newest);
    tempCentres.Clear();
    Collection().attemptMarker = 0;
  }
  if (!dotStack.SetStandard()) return false;
  for (unsigned i = 0; i < dotStack.dots.Count(); ++i) PushTempDotCenterStack(i);
  return true;
}

bool DotCodeDecoder::Start(const GrayImage& image, const Dot& dot, DecodedLabel& label) {
  lastStage = 0;
  if (!settings_.read.Bool()) return false;
  // Past the fruitless fits a collection fitted in vain passes over the dots after it, holds a
  // symbol's first dots at most and is fitted once, when it holds them.
  DotCollection& frame = collections_[0];
  if (latticePairsLeft_[0] <= 0 && frame.passedOver > 0) {
    --frame.passedOver;
    return false;
  }
  if (searched.IsIncluded(dot.center)) return false;
  // The frame's dots as found: a symbol whose dots the search finds far apart fits there. Once
  // they are of several neighbourhoods, the dots of this one too, while the budgets of both last:
  // a symbol among other print fits there.
  const bool neighbourhoods =
      gridsLeft_[0] > 0 && latticePairsLeft_[0] > 0 && gridsLeft_[1] > 0 && latticePairsLeft_[1] > 0;
  if (neighbourhoods) SelectCollection(dot);
  dotNeighbourhood_ = neighbourhoods ? neighbourhood_ : 0;
  active_ = 0;
  bool read = Gather(image, dot, label);
  // The frame's collection may have marked the dot's place searched.
  if (neighbourhoods && !read && (lastStage < 9 || !searched.IsIncluded(dot.center))) {
    // A neighbourhood's attempt that reads nothing marks nothing searched: the region stays the
    // frame's collection's to try, as it would be without the neighbourhoods.
    const unsigned marks = searched.Count();
    const Region last = marks > 0 ? *searched.top : Region{};
    active_ = dotNeighbourhood_;
    read = Gather(image, dot, label);
    if (!read) {
      while (searched.Count() > marks) searched.Pop();
      if (marks > 0) *searched.top = last;
    }
  }
  active_ = 0;
  return read;
}

bool DotCodeDecoder::Gather(const GrayImage& image, const Dot& dot, DecodedLabel& label) {
  DotCollection& collection = Collection();
  // The neighbourhoods' work is bounded apart from the frame's collection's, which works as it
  // would without them.
  const unsigned b = active_ == 0 ? 0 : 1;
  const bool cheap = latticePairsLeft_[b] <= 0;
  if (b == 1 && cheap && collection.passedOver > 0) {
    --collection.passedOver;
    return false;
  }
  DotStack& dotStack = collection.dotStack;
  StackInterface<Point>& tempCentres = collection.tempCentres;
  unsigned& attemptMarker = collection.attemptMarker;
  CalcStepVectorSubroutine& stepVectors_ = collection.stepVectors;
  if (dotStack.maxSize == 0) {
    unsigned m = image.width / 20 < image.height / 20 ? image.width / 20 : image.height / 20;
    dotStack.maxSize = m > 64 ? 64 : m;
  }
  const unsigned centresHeld = cheap ? kCheapCentres : DotStack::kDots;
  if (dotStack.dots.Count() >= DotStack::kDots || tempCentres.Count() >= centresHeld) ResetCollection();
  if (active_ == 0) {
    if (collection.Empty()) {
      collection.sole = dotNeighbourhood_;
    } else if (collection.sole != dotNeighbourhood_) {
      collection.sole = kCollections;
    }
  }
  dotStack.PushDot(dot);
  if (dotStack.totalCount < DotStack::kMinimum) return false;
  // A neighbourhood is fitted on its own once the frame's collection holds the dots of others.
  if (active_ != 0 && collections_[0].sole != kCollections) return false;
  if (!SetTempDotCenterStack()) return false;
  if (cheap && tempCentres.Count() < kCheapCentres) return false;
  const bool light = !dotStack.majorityDark;
  const bool fits = stepVectors_.Start(image, dotStack.modeSize, light, attemptMarker, tempCentres, steps);
  latticePairsLeft_[b] -= stepVectors_.TakePairs();
  // A neighbourhood's fits are bounded in its probes of the image too.
  const unsigned probes = stepVectors_.TakeProbes();
  if (b == 1) latticePairsLeft_[1] -= probes;
  if (!fits) {
    if (cheap) {
      ResetCollection();
      collection.passedOver = kCheapPassedOver;
      return false;
    }
    attemptMarker = tempCentres.Count();
    return false;
  }
  lastStage = 9;
  // The dots are used up whatever follows, in their neighbourhood too when the frame's collection
  // held no others; the centres are taken first.
  if (active_ == 0 && collection.sole != kCollections && collection.sole != 0) collections_[collection.sole].Reset();
  dotStack.Reset();
  attemptMarker = 0;
  if (gridsLeft_[b] == 0) {
    tempCentres.Clear();
    return false;
  }
  --gridsLeft_[b];  // the frame's given back when its grid grows to an outline
  CalcRectangleVectors();
  KeepCentresNearNewest();
  int minContrast = 0;
  const bool found = CalcDotCenterStack(image, light, minContrast);
  tempCentres.Clear();
  if (!found) return false;
  lastStage = 11;
  if (!CorrectStepVectors()) return false;
  lastStage = 12;
  if (!firstGrid_.Start(steps, minHalf, maxHalf, centres, grid)) return false;
  lastStage = 13;
  if (searched.Count() > 0) {
    *searched.top = grid.Outline();
  } else {
    searched.Push(grid.Outline());
  }
  if (!ExpandDataDotGrid(image, light, 32, minContrast)) return false;
  lastStage = 15;
  // An outline: the grid was no fruitless one, and the frame holds a symbol. A neighbourhood's
  // grid gives nothing back: its outline stays the frame's collection's to find again.
  if (b == 0) {
    ++gridsLeft_[0];
    latticePairsLeft_[0] += kLatticePairsPerSymbol;
  }
  grid.DeleteOuterSegment();
  *searched.top = grid.Outline();
  lastStage = 16;
  if (DecodeDataDotGrid(image, light, label) == 0) return false;
  // The frame's collection held the symbol's dots too.
  collections_[0].Reset();
  for (unsigned k = 0; k < 2; ++k) {
    gridsLeft_[k] += kGridsPerRead;
    latticePairsLeft_[k] += kLatticePairsPerSymbol;
  }
  return true;
}

// ---- Grid expansion.

bool DotCodeDecoder::SearchSideDot(const GrayImage& image, bool light, bool end, bool first, int margin,
                                   int& minContrast, unsigned& misses) {
  const StackInterface<LineSegment>& a = first ? grid.family1 : grid.family2;
  const StackInterface<LineSegment>& b = first ? grid.family2 : grid.family1;
  if (a.Count() < 2) return false;
  const unsigned n = end ? a.Count() - 1 : 0;
  const LineSegment reference = a.first[end ? n - 1 : 1];
  const unsigned s = end ? (grid.parity ? 1u : 0u) ^ (n & 1u) : (grid.parity ? 1u : 0u);
  const unsigned g = (first ? grid.Extent2() : grid.Extent1()) / 9;
  unsigned found = 0;
  Point f1{}, f2{};
  for (unsigned j = s; j < b.Count(); j += 2) {
    Point x{};
    if (!(first ? grid.CalcPoint(n, j, x) : grid.CalcPoint(j, n, x))) return false;
    Point c{};
    int contrast = 0;
    if (!centre_.Start(image, x, steps, light, 8, c)) continue;
    if (!CalcDotContrast(image, c, steps, light, minContrast - margin, contrast)) continue;
    grid.CorrectCrossSegment(c, end, first, j);
    if (contrast < minContrast) minContrast = contrast;
    (found == 0 ? f1 : f2) = c;
    ++found;
  }
  if (found <= g) {
    ++misses;
    return true;
  }
  Line line{};
  if (found == 1) {
    LineOf(reference, line);
    line.MoveTo(f1);
  } else {
    Geometry::CalcLine(f1, f2, line);
  }
  if (!grid.PushOuterSegment(line, end, first)) return false;
  misses = 0;
  return true;
}

bool DotCodeDecoder::ExpamdAllSideGrid(const GrayImage& image, bool light, int margin, int& minContrast) {
  unsigned misses[4] = {0, 0, 0, 0};
  const bool ends[4] = {true, true, false, false};
  const bool firsts[4] = {true, false, true, false};
  while (grid.Extent1() < 9 && grid.Extent2() < 9) {
    for (int k = 0; k < 4; ++k) {
      if (misses[k] < 2 && !grid.PushTempOuterSegment(image, ends[k], firsts[k])) return false;
    }
    for (int k = 0; k < 4; ++k) {
      if (misses[k] < 2 && !SearchSideDot(image, light, ends[k], firsts[k], margin, minContrast, misses[k])) return false;
    }
    if (misses[0] >= 2 && misses[1] >= 2 && misses[2] >= 2 && misses[3] >= 2) break;
  }
  return true;
}

bool DotCodeDecoder::ExpamdTwoSideGrid(const GrayImage& image, bool light, bool first, int margin, int& minContrast) {
  const StackInterface<LineSegment>& a = first ? grid.family1 : grid.family2;
  unsigned endMisses = a.Count() - 1 - (first ? grid.last1 : grid.last2);
  unsigned frontMisses = first ? grid.first1 : grid.first2;
  while (endMisses < 3 || frontMisses < 3) {
    if (endMisses < 3 && !grid.PushTempOuterSegment(image, true, first)) return false;
    if (frontMisses < 3 && !grid.PushTempOuterSegment(image, false, first)) return false;
    if (endMisses < 3 && !SearchSideDot(image, light, true, first, margin, minContrast, endMisses)) return false;
    if (frontMisses < 3 && !SearchSideDot(image, light, false, first, margin, minContrast, frontMisses)) return false;
  }
  return true;
}

bool DotCodeDecoder::ExpandDataDotGrid(const GrayImage& image, bool light, int margin, int& minContrast) {
  bool twoSides = true;
  if (grid.Extent1() < 9 && grid.Extent2() < 9) {
    if (!ExpamdAllSideGrid(image, light, margin, minContrast)) return false;
    twoSides = !(grid.Extent1() < 9 && grid.Extent2() < 9);
  }
  if (twoSides) {
    const bool firstFirst = grid.Extent1() < grid.Extent2();
    if (!ExpamdTwoSideGrid(image, light, firstFirst, margin, minContrast)) return false;
    if (!ExpamdTwoSideGrid(image, light, !firstFirst, margin, minContrast)) return false;
    // Lines probed while the crossing family was still short may hold too few dots of it: probe
    // them again across the grown grid until neither family grows.
    for (int round = 0; round < 4; ++round) {
      const unsigned e1 = grid.Extent1(), e2 = grid.Extent2();
      for (int k = 0; k < 2; ++k) {
        const bool first = k == 0 ? firstFirst : !firstFirst;
        if (!grid.DropOuterSegments(first) || !ExpamdTwoSideGrid(image, light, first, margin, minContrast)) {
          return false;
        }
      }
      if (grid.Extent1() == e1 && grid.Extent2() == e2) break;
    }
  }
  return SizeAllowed(grid.Extent1(), grid.Extent2());
}

bool DotCodeDecoder::SizeAllowed(unsigned e1, unsigned e2) {
  if (e1 <= 3 || e2 <= 3) return false;
  if (e1 * e2 >= 76) return true;
  if (e1 % 2 != e2 % 2) return false;
  return e1 * e2 + (e1 > e2 ? e1 : e2) >= 76;
}

// ---- Sampling, orientation and the symbol's corners.

bool DotCodeDecoder::CalcCodeMesh(unsigned p, unsigned q) {
  const unsigned u = grid.family1.Count(), v = grid.family2.Count();
  unsigned columns = 0, rows = 0, i0 = 0, j0 = 0;
  bool alongFirst = true;
  if (p == 1 && q == 1) {
    alongFirst = !(v < u);
    columns = v < u ? v : u;
    rows = v < u ? u : v;
  } else if (p == 0 && q == 0) {
    if (v < u) {
      if (v < 2) return false;
      columns = u, rows = v - 2, j0 = 1;
    } else {
      if (u < 2) return false;
      columns = v, rows = u - 2, i0 = 1, alongFirst = false;
    }
  } else {
    if (u < 2 || v < 2) return false;
    alongFirst = p == 1;
    columns = p == 1 ? u - 2 : v - 2;
    rows = p == 1 ? v - 2 : u - 2;
    i0 = j0 = 1;
  }
  if (columns > kMeshSide || rows > kMeshSide) return false;
  // Table cell (x, y) is mesh point (x + 1, y + 1).
  meshMap_ = alongFirst ? TableMap{static_cast<int>(i0) + 1, static_cast<int>(j0) + 1, 1, 0, 0, 1}
                        : TableMap{static_cast<int>(i0) + 1, static_cast<int>(j0) + 1, 0, 1, 1, 0};
  mesh_.columns = columns;
  mesh_.rows = rows;
  mesh_.size = columns * rows;
  for (unsigned r = 0; r < rows; ++r) {
    for (unsigned c = 0; c < columns; ++c) {
      const unsigned i = alongFirst ? i0 + c : i0 + r;
      const unsigned j = alongFirst ? j0 + r : j0 + c;
      if (!grid.CalcPoint(i, j, mesh_.At(c, r))) return false;
    }
  }
  return true;
}

bool DotCodeDecoder::Binarize(const GrayImage& image, bool laplacian, bool light) {
  CommonLuminanceMap& map = laplacian ? lap_ : plain_;
  if (mesh_.columns < 3 || mesh_.rows < 3 || !map.Reshape(mesh_.columns, mesh_.rows)) return false;
  // The sharpened samples read one pixel further around each of the four they blend.
  const std::int32_t margin = laplacian ? 2 : 1;
  const std::int32_t left = margin * 256;
  const std::int32_t right = (static_cast<std::int32_t>(image.width) - 1 - margin) * 256;
  const std::int32_t bottom = (static_cast<std::int32_t>(image.height) - 1 - margin) * 256;
  for (unsigned k = 0; k < mesh_.size; ++k) {
    const Point& p = mesh_.data[k];
    if (p.x < left || p.y < left || p.x > right || p.y > bottom) return false;
    map.data[k] = static_cast<std::uint16_t>(laplacian ? GeometryEx::GetLapLuminance(image, p, 8)
                                                       : GeometryEx::GetLuminance(image, p, 8));
  }
  const Rectangle window{1, 1, static_cast<std::int32_t>(mesh_.columns) - 2, static_cast<std::int32_t>(mesh_.rows) - 2};
  return binarization_.Start(image, map, window, gaps_, Vector{4, 4}, !light, table.table);
}

// The symbol's corners from the table that was read. Read from the bottom it is the symbol as
// printed with rows folded, read from the top the same turned over; or, transposed, a symbol
// folded by columns. Both read alike, so the printed shape decides: symbols are printed wider
// than tall.
void DotCodeDecoder::CalcSymbolRegion(const TableMap& map, unsigned w, unsigned h, bool direction,
                                      Region& region) const {
  const unsigned cx[4] = {0, w - 1, w - 1, 0};
  const unsigned cy[4] = {0, 0, h - 1, h - 1};
  Point p[4] = {};
  for (int k = 0; k < 4; ++k) {
    unsigned i = 0, j = 0;
    map.Position(cx[k], cy[k], i, j);
    grid.CalcPoint(i, j, p[k]);
  }
  // Table corners in the symbol's order (top-left first): rows folded, columns folded.
  static const int kRows[2][4] = {{3, 2, 1, 0}, {0, 1, 2, 3}};
  static const int kColumns[2][4] = {{0, 3, 2, 1}, {3, 0, 1, 2}};
  const int* order = w >= h ? kRows[direction ? 1 : 0] : kColumns[direction ? 1 : 0];
  // Rounded to the nearest pixel: truncation pulls the right and lower corners inwards.
  for (int k = 0; k < 4; ++k) region.corner[k] = Point{(p[order[k]].x + 128) >> 8, (p[order[k]].y + 128) >> 8};
}

int DotCodeDecoder::DecodeBinarizationTable(unsigned p, unsigned q, DecodedLabel& label) {
  const bool m = grid.parity;
  const bool quality = settings_.quality.Bool();
  bool direction = false;
  TableMap map = meshMap_;
  unsigned w = table.table.columns, h = table.table.rows;
  if (p != q) {
    if (m) {
      table.ReverseX();
      map = map.Mirrored(w);
    }
    if (reader_.DecodeBinarizationTable(lightImage_, table, direction, label) == 0) {
      if (m && quality) table.ReverseX();
      return 0;
    }
  } else {
    const unsigned trials = p == 1 ? 4 : 2;
    const unsigned pair[2] = {p == 1 ? 0u : 2u, p == 1 ? 1u : 3u};
    bool m2 = !m;
    bool read = false;
    unsigned i = 0;
    for (; i < trials; ++i) {
      const unsigned index = m2 ? pair[0] : pair[1];
      if (table.ExtractPartTable(index, i % 2 == 1, part_) &&
          reader_.DecodeBinarizationTable(lightImage_, part_, direction, label) != 0) {
        read = true;
        map = map.Part(index, i % 2 == 1, table.table.columns);
        w = part_.table.columns;
        h = part_.table.rows;
        break;
      }
      m2 = !m2;
      if (trials == 4 && i == 1) {
        if (!table.ExchangeXY(swap_)) return 0;
        map = map.Transposed();
      }
    }
    if (!read) return 0;
    const bool flip = i % 2 == 1;
    if (quality) {
      const unsigned index = m2 ? pair[0] : pair[1];
      table.SetPartTable(index, flip, part_, !lightImage_);
      if (i > 1) table.ExchangeXY(swap_);
    }
  }
  lastDirection = direction;
  CalcSymbolRegion(map, w, h, direction, label.region);
  return 1;
}

int DotCodeDecoder::DecodeDataDotGrid(const GrayImage& image, bool light, DecodedLabel& label) {
  lightImage_ = light;
  const unsigned p = (grid.last1 - grid.first1) & 1u;
  const unsigned q = (grid.last2 - grid.first2) & 1u;
  if (!CalcCodeMesh(p, q)) return 0;
  if (!Binarize(image, false, light)) return 0;
  lastStage = 17;
  if (DecodeBinarizationTable(p, q, label) == 0) {
    if (!Binarize(image, true, light) || DecodeBinarizationTable(p, q, label) == 0) return 0;
  }
  label.negative = light;
  if (settings_.quality.Bool()) {
    long long product = 0;
    int ratio = 0;
    signed char angle = 0;
    BinarizationSubroutine::CalcInnerProduct(plain_, table.table, product, ratio, angle, 1);
    const long long cells = static_cast<long long>(table.table.columns) * table.table.rows;
    label.tuningResult = RateForTuningResult{true, static_cast<std::int32_t>(cells > 0 ? product / cells : 0), ratio, angle, 0};
  }
  return 1;
}

}  // namespace DEC2DZarn
