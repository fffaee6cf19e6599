// Classification of one closed edge group and its hand-over to the decoders in a fixed order.
#include <initializer_list>

#include "core/decoded_label.h"
#include "core/geometry.h"
#include "engine/bad_read.h"
#include "engine/code_searcher.h"

namespace DEC2DZarn {

using K = PropertyKey;

namespace {

constexpr unsigned kHanXinLSide = 14;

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

bool CodeSearcher::PreCheck(bool canPreCheck, const Region& region) const {
  if (!canPreCheck || !CentralReadingApplies() || !option->windowValid) return true;
  return CheckCentralReading(region, false);
}

CodeSearcher::Answer CodeSearcher::Deliver() const {
  if (!CheckCentralReading(*label)) return Answer::kGoOn;
  return HandOver() ? Answer::kTaken : Answer::kEndImage;
}

// Offers the legacy matrix decoder horizontal scan lines across a box, widened on both sides.
CodeSearcher::Answer CodeSearcher::MatrixLines(const GrayImage& image, const Rectangle& box, const int* ys, int count,
                                               int widen) const {
  for (int i = 0; i < count; ++i) {
    const LineSegment line{{box.left - widen, ys[i]}, {box.right + widen, ys[i]}};
    if (!decoders.matrix->Start(image, line, *label)) continue;
    const Answer a = Deliver();
    if (a != Answer::kGoOn) return a;
  }
  return Answer::kGoOn;
}

bool CodeSearcher::Start(const GrayImage& image, unsigned step, bool symbolsOnly, const EdgeGroup2& group,
                         bool retry) const {
  if (group.flat || !group.inside) return false;
  if ((searchStacked || searchMatrix || searchMaxiCode || searchDotCode) && StartDefault(image, step, group, retry)) {
    return true;
  }
  if (symbolsOnly) return false;
  if (CentralReadingApplies() && option->windowValid && !Geometry::IsIncluding(option->window, group.centre)) {
    return false;
  }
  return StartOcr(image, step, group, retry);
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
  group.CalcAllPattern(image, judgeEdgeLine, calcDotSubroutine, step, region, regionFound, axisL, axisLFound,
                       diagonalL, diagonalLFound, edge, edgeFound, centreLine, centreLineFound, circle, circleFound,
                       dot, dotFound, decoders.dot->Reads());
  Rectangle groupBox;
  group.CalcRectangle(groupBox);
  const Region box = BoxRegion(groupBox);
  auto handOver = [](Answer a) { return a == Answer::kTaken; };

  // Squarish region: the two region decoders, then the legacy matrix decoder along scan lines.
  if (regionFound) {
    for (AbstractRegionDecoder* decoder : {decoders.region1, decoders.region2}) {
      if (!PreCheck(decoder->CanPreCheckCentralReading(), region)) continue;
      if (decoder->Start(image, region, *label)) {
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
  if (axisLFound || diagonalLFound) {
    for (int pass = 0; pass < 2; ++pass) {
      const LPattern& l = pass == 0 ? axisL : diagonalL;
      if (!(pass == 0 ? axisLFound : diagonalLFound)) continue;
      if (Cheb(l.first) >= minSide && Cheb(l.second) >= minSide) {
        if (PreCheck(decoders.lPattern->CanPreCheckCentralReading(), box) &&
            decoders.lPattern->Start(image, l.second, l.first, l.flag, *label)) {
          const Answer a = Deliver();
          if (a != Answer::kGoOn) return handOver(a);
        }
        // Found but not read: a bad-read label goes out without the central-reading filter.
        if (settings->Bool(K::kOutputBadRead) && BadRead::CreateBadReadLabel(SYMBOLOGY_DATA_MATRIX, Parallelogram(l), *label)) {
          return HandOver();
        }
        resultState = 1;
      }
      // Han Xin lines only across an L whose sides could be a finder's (7 modules of at least 2
      // pixels): the many small Ls of text and bars would cost a line try each.
      if (!regionFound && settings->Bool(K::kChineseSensibleCode) && Cheb(l.first) >= kHanXinLSide &&
          Cheb(l.second) >= kHanXinLSide) {
        Rectangle pbox;
        Geometry::CalcRectangle(Parallelogram(l), pbox);
        const int ys[2] = {(pbox.top + 3 * pbox.bottom) / 4, (3 * pbox.top + pbox.bottom) / 4};
        const Answer a = MatrixLines(image, pbox, ys, 2, 16 * s);
        if (a != Answer::kGoOn) return handOver(a);
      }
      bool fromFirst = false;
      if (Cheb(l.first) >= minSide) {
        fromFirst = SearchStackRegion(image, l.first, step, stacked);
        stackSegments.ring.Push(l.first);
        if (fromFirst) {
          found = true;
          continue;
        }
      }
      if (!found && Cheb(l.second) >= minSide) {
        found = SearchStackRegion(image, l.second, step, stacked);
        stackSegments.ring.Push(l.second);
      }
    }
  } else {
    if (centreLineFound && Cheb(centreLine) >= minSide) {
      found = SearchStackRegion(image, centreLine, step, stacked);
      stackSegments.ring.Push(centreLine);
    }
    if (edgeFound && Cheb(edge) >= minSide) {
      if (SearchStackRegion(image, edge, step, stacked)) found = true;
      stackSegments.ring.Push(edge);
    }
  }

  // The stacked decoder, completed by the composite decoder.
  if (found) {
    bool decoded = false;
    if (PreCheck(decoders.lPattern->CanPreCheckCentralReading(), stacked) &&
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

  // A round blob for the legacy matrix decoder, a dot for the dot decoder.
  if (circleFound) {
    Point m;
    Geometry::CalcCenterPoint(Point{circle.left, circle.top}, Point{circle.right, circle.bottom}, m);
    const Rectangle cbox{circle.left, circle.top, circle.right, circle.bottom};
    const Answer a = MatrixLines(image, cbox, &m.y, 1, 16 * s);
    if (a != Answer::kGoOn) return handOver(a);
  }
  if (dotFound && decoders.dot->Start(image, dot, *label)) {
    const Answer a = Deliver();
    if (a != Answer::kGoOn) return handOver(a);
  }

  if (option->searchMode != kSearchMoving && !retry && group.contrast >= 128u) edgeGroups.ResisterEdgeGroup(group);
  return false;
}

}  // namespace DEC2DZarn
