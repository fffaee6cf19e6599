// The search of one image: the block search and the tracer rings, from the centre outwards.
#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "core/decoded_label.h"
#include "core/geometry.h"
#include "engine/code_searcher.h"

namespace DEC2DZarn {

namespace {

int AlignDown(int v, int s) { return v - (v % s); }

bool Trim(const LineSegment& s, const Rectangle& r, LineSegment& out) {
  return Geometry::TrimLineSegment(s, RectangleBorder::FromRectangle(r), out);
}

void GrowDiamond(Region& d, int by) {
  d.corner[0].y -= by;
  d.corner[1].x += by;
  d.corner[2].y += by;
  d.corner[3].x -= by;
}

}  // namespace

void CodeSearcher::ConstructSearch() {
  probeWidth = probeHeight = 0;
  probeOffset = probeWidthOffset = probeHeightOffset = probeCentreOffset = 0;
  blockRingIndex = -1;
  ringGrowth[0] = ringGrowth[1] = 0;
  edgeGroups.Reset();
  lastLowRow = Rectangle{};
  searcherFreeList = StackInterface<EdgeGroupSearcher*>::Over(searcherFreeSlots, kSearcherPoolSize);
  searcherPoolUsed = 0;
  readers = OcrReaders{nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr};
  for (int i = 0; i < 2; ++i) multiLineSets[i] = StackInterface<StringLineForMultiLine>::Over(multiLineStorage[i], 4);
  fastReadLines = StackInterface<StringLine>::Over(fastReadStorage, 128);
  ocrLines = StackInterface<StringLine>::Over(ocrStorage, 128);
  ocrReversedLines = StackInterface<StringLine>::Over(ocrReversedStorage, 128);
  dotLines = StackInterface<StringLine>::Over(dotStorage, 128);
  dotReversedLines = StackInterface<StringLine>::Over(dotReversedStorage, 128);
  std::memset(tracedMap, 0, sizeof(tracedMap));
  std::memset(filterTracedMap, 0, sizeof(filterTracedMap));
}

void CodeSearcher::ResetPerImageSearch() const {
  tracedMapStale = true;
  groupReadersSpent = false;
  openCellsLeft = kOpenContourCells;
  insideLooksLeft = kFruitlessInsideLooks;
  groupTriesLeft = kFruitlessGroupTries;
  barrenGroups = faintBarrenGroups = feedingGroups = 0;
  // The postal families keep no budget of their own, but their symbols are closed contours that no ring
  // crossing sees as a grating and few barren ones: the walk is bounded with them on as without them.
  walkBounded = GroupsFeedSymbolsOnly(true);
  barrenBounded = walkBounded && !settings->legacy.chineseSensibleCode.Bool();
  stackSearchesLeft = walkBounded ? kFruitlessStackSearches : kFruitlessStackSearchesOpenWalk;
  // The filter path's map is kept across images in fixed-mount mode and at step 2.
  if (searchStep == 1 && option->searchMode != kSearchFixMount) filterTracedMapStale = true;
  multiLineSets[0].Clear();
  multiLineSets[1].Clear();
  if (readers.lineSearcher != nullptr) readers.lineSearcher->Initialize();
  edgeGroups.Reset();
  lastLowRow = Rectangle{};
  searcherFreeList.Clear();
  searcherPoolUsed = 0;
  if (readers.stringSearcher != nullptr) readers.stringSearcher->Initialize();
}

std::uint32_t* CodeSearcher::TracedMap(bool filter) const {
  bool& stale = filter ? filterTracedMapStale : tracedMapStale;
  std::uint32_t* map = filter ? filterTracedMap : tracedMap;
  if (stale) std::memset(map, 0, sizeof(tracedMap));
  stale = false;
  return map;
}

CodeSearcher::Answer CodeSearcher::React() const {
  if (resultState == 0) return Answer::kTaken;
  return labelRefused ? Answer::kGoOn : Answer::kEndImage;
}

void CodeSearcher::SetProbe(std::int32_t p, unsigned stride) const {
  const std::int32_t k = static_cast<std::int32_t>(stride);
  probeWidth = probeHeight = p;
  probeOffset = -(p / 2) * k;
  probeWidthOffset = p - 1;
  probeHeightOffset = k * (p - 1);
  probeCentreOffset = (k + 1) * (p / 2);
}

namespace {

ThresholdCalculator::PickType PickFor(int s) {
  return s == 2 ? ThresholdCalculator::kWeightedMean : ThresholdCalculator::kNoiseReduction;
}

void PlaceOn(const GrayImage& image, EdgeTracer& tracer, const Point& start, int s) {
  tracer.Place(image, AlignDown(start.x, s), AlignDown(start.y, s), s, PickFor(s));
}

}  // namespace

bool CodeSearcher::WalkRingEdge(const GrayImage& image, const LineSegment& edge, EdgeTracer& tracer,
                                ScanMap& current, ScanMap& next) const {
  const int s = static_cast<int>(searchStep);
  // Cells whose windows are all flat start nothing: the walk crosses them without a tracer.
  DiagonalWalk walk;
  walk.Start(image, AlignDown(edge.start.x, s), AlignDown(edge.start.y, s), s, PickFor(s), measureMap, tracer);
  const int dx = edge.end.x > walk.X() ? 1 : -1, dy = edge.end.y > walk.Y() ? 1 : -1;
  const int steps = (edge.end.x - walk.X()) * dx / s;
  // Over a grating every cell of the ring starts a contour that runs on to the frame's edge, and no
  // traced symbol has one: crossings there start none. Postal bars, dot rows and text can be such
  // runs: with any of them searched every crossing starts its contour.
  const bool gratingsSkipped = walkBounded;
  // Nothing more to walk: with only symbol families on, the tracers start nothing else either.
  if (walkBounded && (groupReadersSpent || openCellsLeft <= 0 || BarrenSpent() || FaintBarrenSpent())) return false;
  // The pixel line is looked along only after the ring itself crossed edges at even gaps a few times
  // running: a symbol's modules seldom space them so, and the look costs a few hundred pixels.
  constexpr int kEvenGaps = 3, kBackOff = 16, kAcross = 160;
  int gratingTo = -1, lastCrossing = -1, lastGap = 0, evenGaps = 0;
  for (int k = 0; k < steps && walk.Y() != edge.end.y; ++k) {
    if (!walk.Quiet()) {
      const EdgeTracer& t = walk.Tracer();
      bool contours = true;
      if (gratingsSkipped && t.pattern != 0 && t.pattern != 15) {
        if (k <= gratingTo) {
          contours = false;
        } else {
          const int gap = lastCrossing < 0 ? 0 : k - lastCrossing;
          lastCrossing = k;
          const int spread = std::max(1, lastGap / 4);
          evenGaps = gap > 0 && lastGap > 0 && gap - lastGap <= spread && lastGap - gap <= spread ? evenGaps + 1
                                                                                            : std::min(evenGaps, 0);
          lastGap = gap;
          if (evenGaps >= kEvenGaps) {
            int ahead = GratingAhead(image, walk.X(), walk.Y(), dx, dy);
            // An edge nearly along the bars crosses too few of them: the other diagonal tells.
            if (ahead <= 0) ahead = GratingAhead(image, walk.X(), walk.Y(), dx, -dy, kGratingBehind, kAcross);
            if (ahead > 0) {
              gratingTo = k + ahead / s;
              contours = false;
            }
            // Noise crosses at every cell: after a look that found nothing, more gaps before the next.
            evenGaps = ahead > 0 ? 0 : -kBackOff;
          }
        }
      }
      if (StartOnEdgeTracer(image, t, current, next, contours) && React() != Answer::kGoOn) return true;
    }
    walk.Advance(dx, dy);
  }
  return false;
}

CodeSearcher::Answer CodeSearcher::FilterPass(const GrayImage& image, const Rectangle& t, const Point& g,
                                              int r0) const {
  Array<GrayImage, 3> images;
  const bool flags[3] = {searchDotOcrG2Filter1, searchDotOcrG2Filter2, searchDotOcrG2Filter3};
  if (!(flags[0] || flags[1] || flags[2]) || !MakeFileterImages(image, images)) return Answer::kGoOn;
  const int s = static_cast<int>(searchStep);
  const bool fixMount = option->searchMode == kSearchFixMount;
  for (int r = r0;;) {
    const Point corner[4] = {{g.x - r, g.y}, {g.x, g.y - r}, {g.x + r, g.y}, {g.x, g.y + r}};
    bool anyEdge = false;
    for (int e = 0; e < 4; ++e) {
      LineSegment edge;
      if (!Trim(LineSegment{corner[e], corner[(e + 1) & 3]}, t, edge)) continue;
      anyEdge = true;
      int last = -1;
      for (int i = 0; i < 3; ++i) {
        if (!flags[i]) continue;
        PlaceOn(images[static_cast<unsigned>(i)], edgeTracers[i + 1], edge.start, s);
        last = i;
      }
      const EdgeTracer& lead = edgeTracers[last + 1];
      const int dx = edge.end.x > lead.x ? 1 : -1, dy = edge.end.y > lead.y ? 1 : -1;
      const int steps = (edge.end.x - lead.x) * dx / s;
      for (int k = 0; k < steps && lead.y != edge.end.y; ++k) {
        for (int i = 0; i < 3; ++i) {
          if (flags[i] && StartOnEdgeTracerForFilter(images[static_cast<unsigned>(i)], edgeTracers[i + 1], i)) {
            const Answer a = React();
            if (a != Answer::kGoOn) return a;
          }
        }
        for (int i = 0; i < 3; ++i) {
          if (flags[i]) edgeTracers[i + 1].MoveDiagonal(images[static_cast<unsigned>(i)], dx, dy);
        }
      }
    }
    if (!anyEdge) return Answer::kGoOn;
    int grow = ringGrowth[0];
    if (!fixMount) {
      grow = std::max(16 * s, static_cast<int>((2u * static_cast<unsigned>(r) * static_cast<unsigned>(s)) / 12u));
      ringGrowth[0] = ringGrowth[1] = grow;
    }
    r += grow;
  }
}

bool CodeSearcher::StartOnEdgeTracer(const GrayImage& image, const EdgeTracer& tracer, ScanMap& current,
                                     ScanMap& next, bool contours) const {
  if (tracer.calculator[0].flat && tracer.calculator[1].flat && tracer.calculator[2].flat &&
      tracer.calculator[3].flat) {
    return false;
  }
  if (tracer.pattern == 0 || tracer.pattern == 15) return false;
  const bool walkSpent = walkBounded && (openCellsLeft <= 0 || BarrenSpent() || FaintBarrenSpent());
  const int pieces = groupReadersSpent || walkSpent ? 0 : (tracer.pattern == 6 || tracer.pattern == 9) ? 2 : 1;
  for (int c = 0; c < pieces; ++c) {
    const int slot = current.Slot(tracer.x, tracer.y, c);
    if (slot < 0) continue;
    EdgeGroupSearcher* searcher;
    if (current.IsVisited(slot)) {
      searcher = current.Parked(slot);
      current.Park(slot, nullptr);
      if (searcher == nullptr) continue;
    } else if (!contours) {
      continue;
    } else {
      searcher = TakeSearcher();
      if (searcher == nullptr) continue;  // the pool is spent: start no new contour on this image
      searcher->Initialize(tracer, c == 0 ? EdgeGroupSearcher::kRoot0 : EdgeGroupSearcher::kRoot1);
    }
    int result = EdgeGroupSearcher::kOpen;
    EdgeGroup2 group;
    const std::int32_t before = searcher->count - searcher->joined;
    const bool walked = searcher->CalcEdgeGroup(image, current, next, tracer, c, result, group, searcherFreeList);
    // Cells are charged as walked and given back when their contour closes.
    openCellsLeft -= searcher->count - searcher->joined - before;
    if (!walked || result != EdgeGroupSearcher::kClosed) continue;
    openCellsLeft += searcher->count;
    const std::uint32_t offers = groupOffers;
    if (Start(image, searchStep, false, group, false)) return true;
    if (groupOffers != offers) {
      ++feedingGroups;
    } else {
      ++barrenGroups;
      if (group.contrast < kRetryContrast) ++faintBarrenGroups;
    }
    if (groupOutlineOnly && TraceInside(image, group, current)) return true;
  }
  if (readers.stringSearcher != nullptr && searchOcrG2 &&
      readers.stringSearcher->Start(0, image, tracer, ocrVerticalRead, false, searchStep, *label) &&
      CheckCentralReading(*label)) {
    return HandOver();
  }
  return false;
}

EdgeGroupSearcher* CodeSearcher::TakeSearcher() const {
  if (!searcherFreeList.IsEmpty()) {
    EdgeGroupSearcher* searcher = searcherFreeList.Top();
    searcherFreeList.Pop();
    return searcher;
  }
  return searcherPoolUsed < kSearcherPoolSize ? &searcherPool[searcherPoolUsed++] : nullptr;
}

bool CodeSearcher::TraceInside(const GrayImage& image, const EdgeGroup2& outer, const ScanMap& ring) const {
  // A finder is closed contours nested in its symbol's outline (an Aztec bullseye's rings, a QR
  // finder's core): a ring that passes between them traces the outline only, which gives the decoders
  // no region where its edges are modules. Faint outlines are mottled ground, not print.
  if (!(searchMatrix() || searchMaxiCode()) || groupReadersSpent || insideLooksLeft <= 0 ||
      outer.contrast < kRetryContrast) {
    return false;
  }
  const int s = static_cast<int>(searchStep);
  Rectangle box;
  outer.CalcRectangle(box);
  const int w = box.right - box.left, h = box.bottom - box.top;
  const int shorter = std::min(w, h), longer = std::max(w, h);
  if (shorter < kInsideLeast || longer > kInsideMost || 2 * longer > 3 * shorter) return false;
  const Point mid{(box.left + box.right) / 2, (box.top + box.bottom) / 2};
  // The ring crossed the middle: the contours there started from its own crossings.
  const int d = std::abs(mid.x - ring.centreX) + std::abs(mid.y - ring.centreY);
  if (std::abs(d - ring.radius) <= shorter / 4) return false;
  --insideLooksLeft;
  // A contour round the middle and inside the outline is shorter than the outline's box is round: a
  // longer one is other print.
  const int reach = 2 * (w + h) / s + 8;
  auto same = [](const EdgeGroup2& a, const EdgeGroup2& b) {
    return a.leftmost == b.leftmost && a.rightmost == b.rightmost && a.topmost == b.topmost &&
           a.bottommost == b.bottommost;
  };
  EdgeGroup2 traced[kInsideGroups];
  int tracedCount = 0;
  // From the middle out along its row, the contours nested round it, innermost first; the first that
  // does not enclose the middle ends the look (print that is no finder's rings).
  EdgeTracer t;
  t.Place(image, AlignDown(mid.x, s), AlignDown(mid.y, s), s, PickFor(s), &measureMap);
  for (;;) {
    const bool quiet = t.pattern == 0 || t.pattern == 15 ||
                       (t.calculator[0].flat && t.calculator[1].flat && t.calculator[2].flat && t.calculator[3].flat);
    const int pieces = quiet ? 0 : t.pattern == 6 || t.pattern == 9 ? 2 : 1;
    for (int c = 0; c < pieces; ++c) {
      if (groupReadersSpent || openCellsLeft <= 0 || tracedCount == kInsideGroups) return false;
      EdgeGroupSearcher* searcher = TakeSearcher();
      if (searcher == nullptr) return false;
      // The seed is the one cell of its own ring: the contour closes there.
      insideMap.Reset(t.x, t.y, 0);
      searcher->Initialize(t, c == 0 ? EdgeGroupSearcher::kRoot0 : EdgeGroupSearcher::kRoot1);
      int result = EdgeGroupSearcher::kOpen;
      EdgeGroup2 group;
      const bool walked = searcher->CalcEdgeGroup(image, insideMap, insideMap, t, c, result, group, searcherFreeList,
                                                  false, reach);
      if (!walked || result != EdgeGroupSearcher::kClosed) {
        // Cells of a contour that did not close are spent, as the ring walk's are.
        openCellsLeft -= searcher->count;
        searcherFreeList.Push(searcher);
        return false;
      }
      if (same(group, outer) || group.leftmost.x >= mid.x || group.rightmost.x <= mid.x ||
          group.topmost.y >= mid.y || group.bottommost.y <= mid.y) {
        return false;
      }
      bool known = false;
      for (int i = 0; i < tracedCount && !known; ++i) known = same(group, traced[i]);
      if (known) continue;
      traced[tracedCount++] = group;
      const std::uint32_t offers = groupOffers;
      tracingInside = true;
      const bool taken = Start(image, searchStep, false, group, false);
      tracingInside = false;
      if (taken) {
        ++insideLooksLeft;  // only looks that read nothing are charged
        return true;
      }
      if (groupOffers != offers) {
        ++feedingGroups;
      } else {
        ++barrenGroups;
        if (group.contrast < kRetryContrast) ++faintBarrenGroups;
      }
    }
    if (t.x - s <= box.left) return false;
    t.MoveLeft(image);
  }
}

bool CodeSearcher::SearchUntilRect(const GrayImage& image, unsigned step, const Rectangle& rectangle, bool all) const {
  if (!searchStacked && !searchMatrix() && !searchMaxiCode() && !searchDotCode()) return false;
  if (option->searchMode == kSearchMoving) return false;
  StackInterface<EdgeGroupWithDecodedFlag>& registry = edgeGroups.stack;
  EdgeGroupWithDecodedFlag* kept = registry.first;
  for (EdgeGroupWithDecodedFlag* e = registry.first; e <= registry.top; ++e) {
    const bool inBand = e->topmost.y > rectangle.top + 7 && e->bottommost.y < rectangle.bottom - 7;
    if (e->decoded || (!all && !inBand)) {
      *kept++ = *e;
      continue;
    }
    e->decoded = true;
    const EdgeGroup2 group = *e;
    if (!Start(image, step, false, group, true)) {
      *kept++ = *e;
      continue;
    }
    if (React() != Answer::kGoOn) {
      // Keep what stayed so far; this image's search ends here.
      registry.top = kept - 1;
      return true;
    }
  }
  registry.top = kept - 1;
  return false;
}

bool CodeSearcher::StartPart(const GrayImage& image) const {
  // A step of 0 would divide by zero: it counts as 1.
  const unsigned step = option->searchStep == 0 ? 1u : (option->searchStep >= 3 ? 2u : option->searchStep);
  Initialize(image, step);
  measureMap.Forget();  // the image may have changed since the last search
  // Nor may the OCR readers, which share the map, find it serving once this search is over.
  struct ForgetOnReturn {
    MeasureMap& map;
    ~ForgetOnReturn() { map.Forget(); }
  } forget{measureMap};
  if (SearchPlan(image)) return true;
  if (TrySetAsideSeeds(image)) return true;
  // A stacked symbol seen and not read went on to the rest of the frame: reported now.
  if (resultState == 0 && seenStackedCount != 0) resultState = 1;
  return false;
}

bool CodeSearcher::SearchPlan(const GrayImage& image) const {
  const int s = static_cast<int>(searchStep);
  const bool blockSearch = searchBars || searchStacked;
  const bool traceSearch = searchStacked || searchMatrix() || searchMaxiCode() || searchDotCode() || searchOcr ||
                           searchMicr || searchOcrG2 || searchFastOcrG2 || searchDotOcrG2Filter1 ||
                           searchDotOcrG2Filter2 || searchDotOcrG2Filter3;
  const bool fixMount = option->searchMode == kSearchFixMount;

  ringGrowth[0] = ringGrowth[1] = 16 * s;
  const Rectangle t{AlignDown(searchArea.left + searchMargin[3] + 9 * s, s),
                    AlignDown(searchArea.top + searchMargin[0] + 9 * s, s),
                    AlignDown(searchArea.right - searchMargin[1] - 9 * s, s),
                    AlignDown(searchArea.bottom - searchMargin[2] - 9 * s, s)};
  const Rectangle ocrG2Area =
      settings->ocrSearch.g2Area.Bool()
          ? Rectangle{settings->ocrSearch.g2AreaLeft.Enum(), settings->ocrSearch.g2AreaTop.Enum(),
                      settings->ocrSearch.g2AreaRight.Enum(), settings->ocrSearch.g2AreaBottom.Enum()}
          : t;
  bool filterPassDone = false;
  Point c;
  Geometry::CalcCenterPoint(Point{t.left, t.top}, Point{t.right, t.bottom}, c);
  const Point g{s * (c.x / s), s * (c.y / s)};
  int r = 8 * s;
  const int w0 = fixMount ? ringGrowth[0] : std::max(16 * s, static_cast<int>((2u * r * s) / 12u));
  ringGrowth[0] = ringGrowth[1] = w0;
  ScanMap* current = &ringMaps[0];
  ScanMap* next = &ringMaps[1];
  current->Reset(g.x, g.y, r);
  next->Reset(g.x, g.y, r + w0);
  Rectangle retry{g.x - w0 / 4, g.y - w0 / 4, g.x + w0 / 4, g.y + w0 / 4};

  int p = movingMode ? 32 * s : 24 * s;
  SetProbe(p, image.stride);
  const int width = static_cast<int>(image.width), height = static_cast<int>(image.height);
  auto blockRectangle = [&](int probe, Rectangle& k) {
    const Rectangle inner{probe + searchMargin[3] + 1, probe + searchMargin[0] + 1,
                          width - 1 - searchMargin[1] - probe, height - 1 - searchMargin[2] - probe};
    return Geometry::CalcSharedRectangle(searchArea, inner, k);
  };
  Rectangle k;
  if (!blockRectangle(p, k)) return false;
  const bool windowed = CentralReadingApplies() && option->windowValid;
  const Rectangle central = windowed ? option->window : Rectangle{0, 0, width - 1, height - 1};
  const Rectangle q{c.x - p / 2, c.y - p / 2, c.x - p / 2 + p, c.y - p / 2 + p};
  Region d{{{c.x, q.top}, {q.right, c.y}, {c.x, q.bottom}, {q.left, c.y}}};
  int growth = 0;
  blockRingIndex = -1;

  for (;;) {
    bool found = false;
    bool traceStep = traceSearch;
    // 1. Block step.
    if (blockRingIndex == -1) {
      if (blockSearch && Geometry::IsIncluding(k, q)) {
        if (Start(image, q)) {
          const Answer a = React();
          if (a != Answer::kGoOn) return a == Answer::kTaken;
        }
        found = traceSearch;
      } else if (!traceSearch) {
        return false;
      }
    } else if (blockSearch) {
      for (int e = 0; e < 4; ++e) {
        LineSegment segment;
        if (!Trim(LineSegment{d.corner[e], d.corner[(e + 1) & 3]}, k, segment)) continue;
        if (windowed && !Trim(segment, central, segment)) continue;
        if (Start(image, segment)) {
          const Answer a = React();
          if (a != Answer::kGoOn) return a == Answer::kTaken;
        }
        found = true;
      }
      if (!traceSearch && !found) return false;
    } else if (!traceSearch) {
      return false;
    }

    // 2. Tracer step.
    if (traceStep) {
      bool walked = false;
      while (Geometry::IsIncluding(d, Point{g.x - r, g.y})) {
        const Point corner[4] = {{g.x - r, g.y}, {g.x, g.y - r}, {g.x + r, g.y}, {g.x, g.y + r}};
        LineSegment edges[4];
        bool all = true;
        for (int e = 0; e < 4 && all; ++e) all = Trim(LineSegment{corner[e], corner[(e + 1) & 3]}, t, edges[e]);
        if (all) {
          for (int e = 0; e < 4; ++e) {
            LineSegment& edge = edges[e];
            if (edge.end != edges[(e + 1) & 3].start) {
              edge.end.x += edge.start.x < edge.end.x ? s : -s;
              edge.end.y += edge.start.y < edge.end.y ? s : -s;
            }
          }
          for (const LineSegment& edge : edges) {
            if (WalkRingEdge(image, edge, edgeTracers[0], *current, *next)) return React() == Answer::kTaken;
          }
          walked = true;
        }
        if (SearchUntilRect(image, searchStep, retry, false)) {
          const Answer a = React();
          if (a != Answer::kGoOn) return a == Answer::kTaken;
        }
        int grow;
        if (fixMount) {
          grow = ringGrowth[0];
        } else {
          grow = std::max(16 * s, ((2 * r) / 12) * s);
          ringGrowth[0] = ringGrowth[1] = grow;
        }
        r += grow;
        if (!fixMount) ringGrowth[0] = ringGrowth[1] = std::max(16 * s, ((2 * r) / 12) * s);
        current->Reset(g.x, g.y, next->radius + ringGrowth[0]);
        retry.left -= ringGrowth[0] / 2;
        retry.top -= ringGrowth[0] / 2;
        retry.right += ringGrowth[0] / 2;
        retry.bottom += ringGrowth[0] / 2;
        if (!filterPassDone) {
          const Point grown[4] = {{g.x - r, g.y}, {g.x, g.y - r}, {g.x + r, g.y}, {g.x, g.y + r}};
          Array<LineSegment, 4> scanLines;
          for (unsigned e = 0; e < 4; ++e) scanLines[e] = LineSegment{grown[e], grown[(e + 1) & 3]};
          if (!walked || !IsInScanLines(ocrG2Area, scanLines)) {
            filterPassDone = true;
            const Answer a = FilterPass(image, t, g, 8 * s);
            if (a != Answer::kGoOn) return a == Answer::kTaken;
          }
        }
        ScanMap* swap = current;
        current = next;
        next = swap;
      }
      if (!found && !walked) {
        return SearchUntilRect(image, searchStep, t, true) && resultState == 0;
      }
    }

    // 3. Block ring.
    if (blockRingIndex == -1) {
      blockRingIndex = 0;
      GrowDiamond(d, p);
      growth = 2 * p;
    } else {
      ++blockRingIndex;
      GrowDiamond(d, growth);
      if (!movingMode && blockRingIndex == 1) {
        movingMode = true;
        p = 32 * s;
        SetProbe(p, image.stride);
        if (!blockRectangle(p, k)) return false;
        growth = 2 * p;
      }
    }
  }
}

}  // namespace DEC2DZarn
