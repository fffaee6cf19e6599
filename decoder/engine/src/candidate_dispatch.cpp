// Classification of one closed edge group and its hand-over to the decoders in a fixed order.

#include <algorithm>
#include <cstdlib>

#include "core/decoded_label.h"
#include "core/geometry.h"
#include "engine/bad_read.h"
#include "engine/code_searcher.h"

namespace DEC2DZarn {

namespace {

// The shortest L side that gets Han Xin lines, in pixels. The L a finder gives can be much shorter
// than the finder (a large symbol at 2.5 pixels a module turned a quarter is read from an L of
// under 10).
constexpr unsigned kChineseSensibleLSide = 8;

int Abs(int v) { return v < 0 ? -v : v; }

// Five runs dark, light, dark, light, dark as a Han Xin finder gives across it: four of a module and
// one of two or three, the wide one inward and a light quiet zone of at least two modules outward.
// Text and bars give such five runs often, but seldom beside a wide light run. Judged on the sums of
// neighbouring runs, which a threshold off the middle leaves alone. `r` holds seven runs, the first
// and the last light.
bool FinderRuns(const int* r, bool wideLast) {
  // Read the five from the narrow end.
  int p[5];
  for (int k = 0; k < 5; ++k) p[k] = wideLast ? r[1 + k] : r[5 - k];
  const int quiet = wideLast ? r[0] : r[6];
  const int p1 = p[0] + p[1], p2 = p[1] + p[2], p3 = p[2] + p[3], p4 = p[3] + p[4];
  if (2 * Abs(p1 - p2) >= p2 || 2 * Abs(p3 - p2) >= p2 || p[4] <= p[2]) return false;
  // Four narrow runs make four units; the pairs round to one unit each but the last, two or three.
  const int j = p[0] + p[1] + p[2] + p[3];
  const int pairs[4] = {p1, p2, p3, p4};
  int e = 1;
  for (int k = 0; k < 4; ++k) {
    const int next = (4 * pairs[k] + j / 2) / j - e;
    if (k < 3 ? next != 1 : (next < 2 || next > 3)) return false;
    e = next;
  }
  return 2 * quiet >= j;
}

// Whether a row of the image holds runs like a Han Xin finder's between x0 and x1, thresholded at
// the middle of its own range, the five runs together `shortest` to `longest` pixels long and
// reaching into [in0, in1]. A line the engine tries costs it several sampled lines; this costs one
// pass over the row.
bool FinderRunsOnRow(const GrayImage& image, int y, int x0, int x1, int in0, int in1, int shortest, int longest) {
  if (y < 0 || y >= static_cast<int>(image.height)) return false;
  x0 = x0 < 0 ? 0 : x0;
  x1 = x1 >= static_cast<int>(image.width) ? static_cast<int>(image.width) - 1 : x1;
  if (x1 - x0 < 12) return false;
  const std::uint16_t* row = image.At(0, y);
  unsigned lo = row[x0], hi = row[x0];
  for (int x = x0 + 1; x <= x1; ++x) {
    lo = row[x] < lo ? row[x] : lo;
    hi = row[x] > hi ? row[x] : hi;
  }
  if (hi - lo < 2) return false;
  const unsigned mid = (lo + hi) / 2;
  // The last seven finished runs, the oldest first; a light oldest one frames five runs from dark.
  int runs[7] = {0, 0, 0, 0, 0, 0, 0};
  int finished = 0;
  bool dark = row[x0] < mid;
  int length = 1;
  for (int x = x0 + 1; x <= x1 + 1; ++x) {
    const bool d = x <= x1 ? row[x] < mid : !dark;
    if (d == dark) {
      ++length;
      continue;
    }
    for (int k = 0; k < 6; ++k) runs[k] = runs[k + 1];
    runs[6] = length;
    ++finished;
    // The oldest of the seven has the colour of the newest; the five end where the newest starts.
    if (finished >= 7 && !dark) {
      const int total = runs[1] + runs[2] + runs[3] + runs[4] + runs[5];
      const int end = x - length, start = end - total;
      if (total >= shortest && total <= longest && end > in0 && start < in1 &&
          (FinderRuns(runs, true) || FinderRuns(runs, false))) {
        return true;
      }
    }
    // Any later five starts no earlier than the third run kept: past the box, none can reach into it.
    if (finished >= 5 && x - (runs[2] + runs[3] + runs[4] + runs[5] + runs[6]) >= in1) return false;
    dark = d;
    length = 1;
  }
  return false;
}

// Whether at least `rows` rows of a box hold a finder's runs reaching into the box, the five runs
// together half to three times the L's longer side. The rows reach `widen` and the L's longer side
// beside the box: a finder turned aslant can give an L much shorter than itself, its runs and their
// quiet zone then lying partly beyond the L's box. Every other row is looked at, and the rows beside
// one that holds them.
bool FinderRunsAcross(const GrayImage& image, const Rectangle& box, int widen, int side, int rows) {
  const int reach = widen + side;
  auto holds = [&](int y) {
    return FinderRunsOnRow(image, y, box.left - reach, box.right + reach, box.left, box.right, side / 2, 3 * side);
  };
  int hits = 0;
  for (int y = box.top; y <= box.bottom && hits < rows; y += 2) {
    if (!holds(y)) continue;
    ++hits;
    if (hits < rows && y > box.top && holds(y - 1)) ++hits;
    if (hits < rows && y < box.bottom && holds(y + 1)) ++hits;
  }
  return hits >= rows;
}

unsigned Cheb(const LineSegment& s) { return static_cast<unsigned>(Geometry::CalcChebyshevDistance(s)); }

Region BoxRegion(const Rectangle& r) {
  return Region{{{r.left, r.top}, {r.right, r.top}, {r.right, r.bottom}, {r.left, r.bottom}}};
}

// The parallelogram spanned by an L: its first side and the second side's end.
Region Parallelogram(const LPattern& l) {
  const Point& a = l.first.start;
  const Point& b = l.first.end;
  const Point& e = l.second.end;
  return Region{{a, b, e, {e.x + (a.x - b.x), e.y + (a.y - b.y)}}};
}

}  // namespace

bool CodeSearcher::Offered(const RegionDecoder& d) const { return (d.kinds & searchKinds) != 0; }

bool CodeSearcher::GroupReadersSpent() const {
  // The OCR line searches and the postal low groups keep no budget.
  if (searchOcr || searchFastOcrG2 || Searches(CandidateKind::kPostal)) return false;
  if (searchStacked && stackSearchesLeft != 0 && (decoders.stackState == nullptr || !decoders.stackState->Spent())) {
    return false;
  }
  for (const RegionDecoder& d : *decoders.regions) {
    if (!Offered(d)) continue;
    const bool spent = d.scanLine != nullptr ? d.scanLine->Spent() : d.perImage != nullptr && d.perImage->Spent();
    if (!spent) return false;
  }
  return true;
}

bool CodeSearcher::GroupsFeedSymbolsOnly(bool postalToo) const {
  return (postalToo || !Searches(CandidateKind::kPostal)) && !Searches(CandidateKind::kDots) && !Searches(CandidateKind::kText) &&
         !searchOcr && !searchMicr && !searchOcrG2 && !searchFastOcrG2;
}

bool CodeSearcher::SearchStackRegionInBudget(const GrayImage& image, const LineSegment& side, unsigned step,
                                             Region& region) const {
  if (stackSearchesLeft == 0) return false;
  ++groupOffers;
  if (SearchStackRegion(image, side, step, region)) return true;
  --stackSearchesLeft;
  return false;
}

bool CodeSearcher::LPatternPreChecks() const {
  for (const RegionDecoder& d : *decoders.regions) {
    if (d.lPattern != nullptr) return d.lPattern->CanPreCheckCentralReading();
  }
  return true;
}

bool CodeSearcher::PreCheck(bool canPreCheck, const Region& region) const {
  if (!canPreCheck || !CentralReadingApplies() || !option->windowValid) return true;
  return CheckCentralReading(region, false);
}

CodeSearcher::Answer CodeSearcher::Deliver() const {
  if (!CheckCentralReading(*label)) return Answer::kGoOn;
  return HandOver() ? Answer::kTaken : Answer::kEndImage;
}

// Offers the scan-line decoders horizontal scan lines across a box, widened on both sides.
CodeSearcher::Answer CodeSearcher::MatrixLines(const GrayImage& image, const Rectangle& box, const int* ys, int count,
                                               int widen) const {
  for (int i = 0; i < count; ++i) {
    const LineSegment line{{box.left - widen, ys[i]}, {box.right + widen, ys[i]}};
    for (const RegionDecoder& d : *decoders.regions) {
      if (d.scanLine == nullptr || !Offered(d)) continue;
      ++groupOffers;
      if (!d.scanLine->Start(image, line, *label)) continue;
      const Answer a = Deliver();
      if (a != Answer::kGoOn) return a;
    }
  }
  return Answer::kGoOn;
}

bool CodeSearcher::Start(const GrayImage& image, unsigned step, bool symbolsOnly, const EdgeGroup2& group,
                         bool retry) const {
  groupOutlineOnly = false;
  if (group.flat || !group.inside || groupReadersSpent) return false;
  const bool symbols = searchStacked || searchMatrix() || searchMaxiCode() || searchDotCode();
  groupTried = false;
  // The fruitless group tries spent, no group goes to the symbol decoders, nor its long, low groups to the
  // postal decoder (they are offered on the way through the symbol decoders' sides).
  const bool triesSpent = walkBounded && groupTriesLeft <= 0;
  if (symbols && !triesSpent && StartDefault(image, step, group, retry)) return true;
  if (groupTried && walkBounded && groupTriesLeft > 0) --groupTriesLeft;
  // Budgets only shrink within an image: once all are spent, no later group is worth walking.
  groupReadersSpent = (walkBounded && groupTriesLeft <= 0) || GroupReadersSpent();
  if (symbolsOnly) return false;
  if (CentralReadingApplies() && option->windowValid && !Geometry::IsIncluding(option->window, group.centre)) {
    return false;
  }
  return StartOcr(image, step, group, retry);
}

namespace {

// A blob's dips, the pixels darker than their eight neighbours by a margin two pixels away.
constexpr int kBlobDips = 96;
// Blur merges dots only where it softens their edges too: a group whose edges are as steep as
// sharp print holds dots that come as groups of their own.
constexpr std::uint32_t kBlurredContrast = 512;

struct Dip {
  std::int32_t x, y;
};

}  // namespace

bool CodeSearcher::OfferBlobDots(const GrayImage& image, const Rectangle& box) const {
  const int w = static_cast<int>(image.width), h = static_cast<int>(image.height);
  const int bw = box.right - box.left, bh = box.bottom - box.top;
  // Only blobs of a few dots each way: single dots come from the groups themselves, and a large
  // group is a label or print, whose inside other groups cover.
  if (bw < 6 || bh < 6 || bw > 64 || bh > 64) return false;
  const int left = box.left < 3 ? 3 : box.left, right = box.right > w - 4 ? w - 4 : box.right;
  const int top = box.top < 3 ? 3 : box.top, bottom = box.bottom > h - 4 ? h - 4 : box.bottom;
  Dip dips[kBlobDips];
  int n = 0;
  const std::uint16_t* px = image.pixels;
  const int stride = static_cast<int>(image.stride);
  for (int y = top; y <= bottom && n < kBlobDips; ++y) {
    for (int x = left; x <= right && n < kBlobDips; ++x) {
      const std::uint16_t* p = px + x + y * stride;
      const int v = *p;
      // Strict towards the earlier neighbours, so a flat bottom gives one dip.
      if (!(v < p[-1] && v < p[-stride - 1] && v < p[-stride] && v < p[-stride + 1] && v <= p[1] &&
            v <= p[stride - 1] && v <= p[stride] && v <= p[stride + 1])) {
        continue;
      }
      int ring = p[-2];
      for (int o : {2, -2 * stride, 2 * stride}) ring = p[o] < ring ? p[o] : ring;
      if (ring - v < 24) continue;
      dips[n++] = Dip{x, y};
    }
  }
  if (n < 3) return false;
  for (int i = 0; i < n; ++i) {
    // The dot size from the nearest dip: neighbours of a dot code lie a diagonal apart.
    int nearest = 1 << 30;
    for (int j = 0; j < n; ++j) {
      if (j == i) continue;
      const int dx = dips[j].x - dips[i].x, dy = dips[j].y - dips[i].y;
      const int d = dx * dx + dy * dy;
      nearest = d < nearest ? d : nearest;
    }
    if (nearest > 32 * 32) continue;
    // size := nearest / sqrt(2), rounded.
    unsigned size = 0;
    while ((2 * size + 1) * (2 * size + 1) <= 2 * static_cast<unsigned>(nearest)) ++size;
    if (size < 2) continue;
    const std::uint16_t* p = px + dips[i].x + dips[i].y * stride;
    // Sub-pixel centre from a parabola through the dip and its two neighbours on each axis.
    auto offset = [](int a, int c, int b) {
      const int curve = a + b - 2 * c;
      return curve <= 0 ? 0 : ((a - b) * 128) / curve;
    };
    Dot dot{};
    dot.center = Point{dips[i].x * 256 + offset(p[-1], p[0], p[1]),
                       dips[i].y * 256 + offset(p[-stride], p[0], p[stride])};
    dot.size = size;
    dot.isBlack = true;
    dot.kind = 0;
    for (const RegionDecoder& d : *decoders.regions) {
      if (d.dot == nullptr || !Offered(d)) continue;
      ++groupOffers;
      if (!d.dot->Start(image, dot, *label)) continue;
      const Answer a = Deliver();
      if (a != Answer::kGoOn) return a == Answer::kTaken;
    }
  }
  return false;
}

bool CodeSearcher::JoinLowRow(unsigned step, const EdgeGroup2& group, Region& joined) const {
  const int s = static_cast<int>(step);
  Rectangle box;
  group.CalcRectangle(box);
  // Across 0: the bars upright and the row along x; across 1: the same with x and y swapped.
  for (int across = 0; across < 2; ++across) {
    auto turn = [across](const Rectangle& r) {
      return across == 0 ? r : Rectangle{r.top, r.left, r.bottom, r.right};
    };
    const Rectangle own = turn(box);
    const int height = own.bottom - own.top;
    if (height < 8 * s || height > 32 * s) continue;
    // Level with this group (its neighbours share the bars' ends) and apart by less than the bars are long.
    const int slack = height / 4, gap = 3 * height / 4;
    Rectangle row = own;
    for (bool grew = true; grew;) {
      grew = false;
      for (const EdgeGroupWithDecodedFlag* e = edgeGroups.stack.first; e <= edgeGroups.stack.top; ++e) {
        Rectangle r;
        e->CalcRectangle(r);
        r = turn(r);
        if (std::abs(r.top - own.top) > slack || std::abs(r.bottom - own.bottom) > slack) continue;
        if (r.left > row.right + gap || r.right < row.left - gap) continue;
        if (r.left >= row.left && r.right <= row.right) continue;
        row.left = std::min(row.left, r.left);
        row.right = std::max(row.right, r.right);
        grew = true;
      }
    }
    const int length = row.right - row.left;
    // As long as a lone group must be: a shorter row is part of a symbol whose ends the postal
    // decoder reads past the row, and at 3.5 px a pitch KIX's two sweeps can agree there on a wrong bar.
    if (length < 128 * s || length < 5 * height) continue;
    const Rectangle found = turn(row);
    // Every group of the row finds the same row: one postal scan of it is enough.
    const Rectangle& last = lastLowRow;
    if (found.left == last.left && found.top == last.top && found.right == last.right && found.bottom == last.bottom) {
      return false;
    }
    lastLowRow = found;
    joined = BoxRegion(found);
    return true;
  }
  return false;
}

bool CodeSearcher::OfferLowGroup(const GrayImage& image, unsigned step, const EdgeGroup2& group, bool retry,
                                 bool& taken) const {
  if (decoders.postal == nullptr || *decoders.postal == nullptr || !Searches(CandidateKind::kPostal)) return false;
  // The group's corners upright and turned by half a quarter; the longer and lower of the two.
  Region upright, turned;
  group.CalcRegions(upright, turned);
  unsigned best = 0, low = 0;
  const Region* region = nullptr;
  for (const Region* r : {&upright, &turned}) {
    const Point* c = r->corner;
    const unsigned a = Cheb(LineSegment{c[0], c[1]}) + Cheb(LineSegment{c[2], c[3]});
    const unsigned b = Cheb(LineSegment{c[1], c[2]}) + Cheb(LineSegment{c[3], c[0]});
    const unsigned lo = a < b ? a : b, hi = a < b ? b : a;
    if (lo == 0 || hi < 5 * lo) continue;
    if (region == nullptr || hi * low > best * lo) region = r, best = hi, low = lo;
  }
  // The shortest postal symbol at three pixels a bar pitch is some 80 pixels long and 10 high, and a
  // group holds most of it: a single bar or a short word is not worth the postal scan lines.
  Region joined;
  if (region == nullptr || low < 16 * step || best < 128 * step) {
    // At a few pixels a pitch the trace may find every other pair of bars only, each registered
    // pair a short group of its own: the registered row they make, once they were merged.
    if (!retry || !JoinLowRow(step, group, joined)) return false;
    region = &joined;
  }
  ++groupOffers;
  if (!(*decoders.postal)->EntryAsStackCode(image, *region, *label) || !CheckCentralReading(*label)) return false;
  searchedRegions.ring.Push(label->region);
  if (decoders.composite->Start(image, *label)) {
    taken = HandOver();
    return true;
  }
  resultState = 1;
  return false;
}

bool CodeSearcher::StartDefault(const GrayImage& image, unsigned step, const EdgeGroup2& group, bool retry) const {
  const int s = static_cast<int>(step);
  resultState = 0;
  Region region;
  LPattern axisL{}, diagonalL{};
  LineSegment edge{}, centreLine{};
  CircleArea circle{};
  Dot dot{};
  bool regionFound, axisLFound, diagonalLFound, edgeFound, centreLineFound, circleFound, dotFound;
  bool dotsRead = false;
  // A contour nested in an outline is a finder's ring, never a dot of a dot code (whose dots stand apart).
  for (const RegionDecoder& d : *decoders.regions) {
    if (d.dot != nullptr && Offered(d) && d.dot->Reads() && !tracingInside) dotsRead = true;
  }
  group.CalcAllPattern(image, judgeEdgeLine, calcDotSubroutine, step, region, regionFound, axisL, axisLFound,
                       diagonalL, diagonalLFound, edge, edgeFound, centreLine, centreLineFound, circle, circleFound,
                       dot, dotFound, dotsRead);
  groupOutlineOnly = !regionFound;
  Rectangle groupBox;
  group.CalcRectangle(groupBox);
  const Region box = BoxRegion(groupBox);
  auto handOver = [](Answer a) { return a == Answer::kTaken; };

  // Squarish region: the region decoders, then the scan-line decoders along scan lines.
  if (regionFound) {
    groupTried = true;
    for (const RegionDecoder& d : *decoders.regions) {
      if (d.region == nullptr || !Offered(d)) continue;
      if (!PreCheck(d.region->CanPreCheckCentralReading(), region)) continue;
      ++groupOffers;
      if (d.region->Start(image, region, *label)) {
        const Answer a = Deliver();
        if (a != Answer::kGoOn) return handOver(a);
      }
    }
    bool small = true;
    for (int i = 0; i < 4; ++i) {
      if (static_cast<unsigned>(Geometry::CalcManhattanDistance(region.corner[i], region.corner[(i + 1) & 3])) >=
          static_cast<unsigned>(32 * s)) {
        small = false;
      }
    }
    Rectangle rbox;
    Geometry::CalcRectangle(region, rbox);
    Point centre;
    Geometry::CalcCenterPoint(region, centre);
    int ys[5];
    int lines = 1, widen = small ? 4 * s : 16 * s;
    ys[0] = centre.y;
    if (!small && SearchInnerRegion(region)) {
      lines = 5;
      for (int k = 1; k <= 5; ++k) ys[k - 1] = (k * rbox.top + (6 - k) * rbox.bottom) / 6;
    }
    const Answer a = MatrixLines(image, rbox, ys, lines, widen);
    if (a != Answer::kGoOn) return handOver(a);
    failedCentres.ring.Push(centre);
  }

  // Sides: an L for the L-pattern decoder, and straight sides for the stacked-region search.
  Region stacked{};
  bool found = false;
  const unsigned minSide = static_cast<unsigned>(16 * s);
  // A contour traced inside an outline is a finder's ring or core, not a symbol's L: tried as Ls, the
  // corners inside a tilted large Han Xin's finders lost the symbol.
  if ((axisLFound || diagonalLFound) && !tracingInside) {
    for (int pass = 0; pass < 2; ++pass) {
      const LPattern& l = pass == 0 ? axisL : diagonalL;
      if (!(pass == 0 ? axisLFound : diagonalLFound)) continue;
      if (Cheb(l.first) >= minSide && Cheb(l.second) >= minSide) {
        groupTried = true;
        for (const RegionDecoder& d : *decoders.regions) {
          if (d.lPattern == nullptr || !Offered(d)) continue;
          ++groupOffers;
          if (PreCheck(d.lPattern->CanPreCheckCentralReading(), box) &&
              d.lPattern->Start(image, l.second, l.first, l.flag, *label)) {
            const Answer a = Deliver();
            if (a != Answer::kGoOn) return handOver(a);
          }
        }
        // Found but not read: a bad-read label goes out without the central-reading filter.
        if (settings->search.outputBadRead.Bool() &&
            BadRead::CreateBadReadLabel(SYMBOLOGY_DATA_MATRIX, Parallelogram(l), *label)) {
          return HandOver();
        }
        resultState = 1;
      }
      // Han Xin lines only across an L whose box rows show a finder's runs: the many Ls of text and
      // bars would cost a line try each. An upright finder shows them on several rows, a turned one
      // perhaps on one.
      if (!regionFound && settings->legacy.chineseSensibleCode.Bool() && Cheb(l.first) >= kChineseSensibleLSide &&
          Cheb(l.second) >= kChineseSensibleLSide) {
        Rectangle pbox;
        Geometry::CalcRectangle(Parallelogram(l), pbox);
        const int widen = 16 * s;
        if (FinderRunsAcross(image, pbox, widen, static_cast<int>(std::max(Cheb(l.first), Cheb(l.second))),
                             pass == 0 ? 2 : 1)) {
          const int ys[2] = {(pbox.top + 3 * pbox.bottom) / 4, (3 * pbox.top + pbox.bottom) / 4};
          const Answer a = MatrixLines(image, pbox, ys, 2, widen);
          if (a != Answer::kGoOn) return handOver(a);
        }
      }
      bool fromFirst = false;
      if (Cheb(l.first) >= minSide) {
        fromFirst = SearchStackRegionInBudget(image, l.first, step, stacked);
        PushStackSide(l.first);
        if (fromFirst) {
          found = true;
          continue;
        }
      }
      if (!found && Cheb(l.second) >= minSide) {
        found = SearchStackRegionInBudget(image, l.second, step, stacked);
        PushStackSide(l.second);
      }
    }
  } else {
    if (centreLineFound && Cheb(centreLine) >= minSide) {
      found = SearchStackRegionInBudget(image, centreLine, step, stacked);
      PushStackSide(centreLine);
    }
    if (edgeFound && Cheb(edge) >= minSide) {
      if (SearchStackRegionInBudget(image, edge, step, stacked)) found = true;
      PushStackSide(edge);
    }
  }

  // The stacked decoder, completed by the composite decoder.
  if (found) {
    groupTried = true;
    bool decoded = false;
    if (PreCheck(LPatternPreChecks(), stacked) &&
        decoders.stack->Start(image, stacked, *label) && CheckCentralReading(*label)) {
      decoded = true;
      searchedRegions.ring.Push(label->region);
      if (decoders.composite->Start(image, *label)) return HandOver();
      resultState = 1;
    }
    if (!decoded && decoders.stack->status == 1) {
      searchedRegions.ring.Push(stacked);
      resultState = 1;
    }
  }

  // Bars too short for the stacked-region search: a postal symbol a few pixels a pitch.
  bool taken = false;
  if (!found && OfferLowGroup(image, step, group, retry, taken)) return taken;

  // A round blob for the scan-line decoders, a dot for the dot decoders.
  if (circleFound) {
    Point m;
    Geometry::CalcCenterPoint(Point{circle.left, circle.top}, Point{circle.right, circle.bottom}, m);
    const Rectangle cbox{circle.left, circle.top, circle.right, circle.bottom};
    const Answer a = MatrixLines(image, cbox, &m.y, 1, 16 * s);
    if (a != Answer::kGoOn) return handOver(a);
  }
  for (const RegionDecoder& d : *decoders.regions) {
    if (!dotFound || d.dot == nullptr || !Offered(d)) continue;
    ++groupOffers;
    if (!d.dot->Start(image, dot, *label)) continue;
    const Answer a = Deliver();
    if (a != Answer::kGoOn) return handOver(a);
  }
  if (dotsRead && !dotFound && group.contrast < kBlurredContrast && OfferBlobDots(image, groupBox)) {
    return true;
  }

  if (option->searchMode != kSearchMoving && !retry && group.contrast >= kRetryContrast) {
    edgeGroups.ResisterEdgeGroup(group);
  }
  return false;
}

}  // namespace DEC2DZarn
