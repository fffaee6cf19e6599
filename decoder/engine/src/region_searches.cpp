// The block search for bar and stacked codes, the stacked-region search from edge-group sides, and
// the search for further bar-code regions that the linear decoders ask for.
#include <utility>

#include "core/decoded_label.h"
#include "core/geometry.h"
#include "search_geometry.h"
#include "core/pixel_walk.h"
#include "engine/code_searcher.h"
#include "engine/square_angle.h"

namespace DEC2DZarn {

using search::Centre;
using search::Cheb;
using search::Coordinates;
using search::Moved;

namespace {

// Edges whose direction lies this close to the middle between two steps (in 1/512 of a step) may take
// either step.
constexpr int kHalfwayBetweenSteps = 8;

RectangleBorder Inset(const GrayImage& image, int k) { return RectangleBorder::FromImage(image, k); }

// Height sum of a region: its two sides across the reading direction.
unsigned HeightOf(const Region& r) { return Cheb(r.corner[0], r.corner[3]) + Cheb(r.corner[1], r.corner[2]); }
unsigned LengthOf(const Region& r) { return Cheb(r.corner[0], r.corner[1]) + Cheb(r.corner[3], r.corner[2]); }

// Two bar fields along one line that overlap or nearly meet, of about one height, with the second's
// middle inside the first's band: the first's band from the one's outer end to the other's.
bool JoinedOnOneLine(const Region& a, const Region& b, Region& out) {
  const Point l = Centre(a.corner[0], a.corner[3]), r = Centre(a.corner[1], a.corner[2]);
  const std::int64_t ux = r.x - l.x, uy = r.y - l.y, uu = ux * ux + uy * uy;
  const unsigned ha = HeightOf(a) / 2, hb = HeightOf(b) / 2;
  if (uu == 0 || ha == 0 || 4 * (ha > hb ? ha - hb : hb - ha) > (ha > hb ? ha : hb)) return false;
  // Along the first's axis (in its length, times uu) and across it (times its length).
  const auto along = [&](const Point& p) { return (p.x - l.x) * ux + (p.y - l.y) * uy; };
  const auto across = [&](const Point& p) { return (p.x - l.x) * uy - (p.y - l.y) * ux; };
  const Point bl = Centre(b.corner[0], b.corner[3]), br = Centre(b.corner[1], b.corner[2]);
  // Compared squared, in integers: |across| against a quarter height times the length, a gap against
  // one height times the length.
  const std::int64_t h2 = static_cast<std::int64_t>(ha) * ha;
  // Both ends of the second's middle line within a quarter height of the first's.
  for (const Point& p : {bl, br}) {
    const std::int64_t c = across(p);
    if (16 * c * c > uu * h2) return false;
  }
  std::int64_t lo = 0, hi = uu, blo = along(bl), bhi = along(br);
  if (blo > bhi) std::swap(blo, bhi);
  // Overlapping, or a gap of at most one height.
  const auto beyond = [&](std::int64_t gap) { return gap > 0 && gap * gap > uu * h2; };
  if (beyond(blo - hi) || beyond(lo - bhi)) return false;
  // Not one inside the other: that is the same field.
  if ((blo >= lo && bhi <= hi) || (blo <= lo && bhi >= hi)) return false;
  lo = blo < lo ? blo : lo;
  hi = bhi > hi ? bhi : hi;
  const auto at = [&](const Point& from, std::int64_t t) {
    return Point{static_cast<std::int32_t>(from.x + ux * t / uu), static_cast<std::int32_t>(from.y + uy * t / uu)};
  };
  // The first's top and bottom corners moved along its axis to the joined ends.
  const std::int64_t top = along(a.corner[0]), bottom = along(a.corner[3]);
  out.corner[0] = at(a.corner[0], lo - top);
  out.corner[3] = at(a.corner[3], lo - bottom);
  const std::int64_t top1 = along(a.corner[1]), bottom1 = along(a.corner[2]);
  out.corner[1] = at(a.corner[1], hi - top1);
  out.corner[2] = at(a.corner[2], hi - bottom1);
  return true;
}

// A symbol held close fills most of the frame: its rows span a share of the frame along them (in
// sixths) at least.
bool SpansTheFrame(const GrayImage& image, const Region& r, unsigned sixths) {
  const Point l = Centre(r.corner[0], r.corner[3]), m = Centre(r.corner[1], r.corner[2]);
  const unsigned dx = static_cast<unsigned>(l.x > m.x ? l.x - m.x : m.x - l.x);
  const unsigned dy = static_cast<unsigned>(l.y > m.y ? l.y - m.y : m.y - l.y);
  return 6 * (dx > dy ? dx : dy) >= sixths * (dx >= dy ? image.width : image.height);
}

// A field at least 32 times longer than high whose two ends both lie at the frame's edges, with a bar
// cut by the edge at each (dark within 6 pixels of both ends along its middle): a row of bar-like print
// running on past the frame on both sides (rows of stubs, ruled print). A symbol has its quiet zones
// inside the frame, and one cut at both ends cannot be read.
bool ThinRowAcrossTheFrame(const GrayImage& image, const Region& r) {
  if (LengthOf(r) < 32 * HeightOf(r)) return false;
  const std::int32_t w = static_cast<std::int32_t>(image.width), h = static_cast<std::int32_t>(image.height);
  const auto atEdge = [&](const Point& p) { return p.x < 5 || p.y < 5 || p.x >= w - 5 || p.y >= h - 5; };
  const auto clip = [&](Point p) {
    p.x = p.x < 0 ? 0 : p.x >= w ? w - 1 : p.x;
    p.y = p.y < 0 ? 0 : p.y >= h ? h - 1 : p.y;
    return p;
  };
  const Point from = clip(Centre(r.corner[0], r.corner[3])), to = clip(Centre(r.corner[1], r.corner[2]));
  if (!atEdge(from) || !atEdge(to) || from == to) return false;
  constexpr int kCapacity = 2048;
  std::uint16_t samples[kCapacity];
  int n = 0;
  PtrLineSegment walk;
  walk.Set(image, LineSegment{from, to});
  walk.Walk(1, [&](std::uint16_t* p, std::int32_t) {
    if (n < kCapacity) samples[n++] = *p;
  });
  if (n < 16 || n >= kCapacity) return false;
  std::uint16_t lo = samples[0], hi = samples[0];
  for (int i = 1; i < n; ++i) {
    lo = samples[i] < lo ? samples[i] : lo;
    hi = samples[i] > hi ? samples[i] : hi;
  }
  const unsigned mid = (static_cast<unsigned>(lo) + hi) / 2;
  bool barAtStart = false, barAtEnd = false;
  for (int i = 0; i < 6; ++i) {
    barAtStart = barAtStart || samples[i] < mid;
    barAtEnd = barAtEnd || samples[n - 1 - i] < mid;
  }
  return barAtStart && barAtEnd;
}

// A label's corners that enclose no area (a stacked row pair read as bars gives a line across its
// rows, which can reach rows beyond the pair): the field it was read in, its top and bottom moved out
// along its sides as far as that line reaches, stands for the ground the label covers.
Region CoveredBy(const Region& label, const Region& field) {
  std::int64_t twiceArea = 0;
  for (int i = 0; i < 4; ++i) {
    const Point& p = label.corner[i];
    const Point& q = label.corner[(i + 1) & 3];
    twiceArea += static_cast<std::int64_t>(p.x) * q.y - static_cast<std::int64_t>(q.x) * p.y;
  }
  if (twiceArea != 0) return label;
  // Where the label's corners lie along the field's height, in shares of it times uu.
  const Point top = Centre(field.corner[0], field.corner[1]), bottom = Centre(field.corner[3], field.corner[2]);
  const std::int64_t ux = bottom.x - top.x, uy = bottom.y - top.y, uu = ux * ux + uy * uy;
  if (uu == 0) return field;
  std::int64_t lo = 0, hi = uu;
  for (const Point& p : label.corner) {
    const std::int64_t t = (p.x - top.x) * ux + (p.y - top.y) * uy;
    lo = t < lo ? t : lo;
    hi = t > hi ? t : hi;
  }
  Region covered = field;
  for (int k = 0; k < 2; ++k) {
    const Point& a = field.corner[k == 0 ? 0 : 1];
    const Point& b = field.corner[k == 0 ? 3 : 2];
    const std::int64_t sx = b.x - a.x, sy = b.y - a.y;
    covered.corner[k == 0 ? 0 : 1] = Point{static_cast<std::int32_t>(a.x + sx * lo / uu),
                                           static_cast<std::int32_t>(a.y + sy * lo / uu)};
    covered.corner[k == 0 ? 3 : 2] = Point{static_cast<std::int32_t>(a.x + sx * hi / uu),
                                           static_cast<std::int32_t>(a.y + sy * hi / uu)};
  }
  return covered;
}

// A stacked symbol's rows lie between a top and a bottom about parallel: a stacked region whose top
// and bottom lie more than some ten degrees apart (the walk left the symbol or crossed another one's
// bars) holds no rows to be read as bars.
bool TopAlongBottom(const Region& g) {
  const std::int64_t tx = g.corner[1].x - g.corner[0].x, ty = g.corner[1].y - g.corner[0].y;
  const std::int64_t bx = g.corner[2].x - g.corner[3].x, by = g.corner[2].y - g.corner[3].y;
  const std::int64_t cross = tx * by - ty * bx;
  // The sine of the angle between them under a sixth, the two the same way round.
  return tx * bx + ty * by > 0 && 36 * cross * cross < (tx * tx + ty * ty) * (bx * bx + by * by);
}

template <unsigned N>
bool AnyContains(const RingStore<Region, N>& rings, const Point& p) {
  return rings.AnyNewestFirst([&](const Region& r) { return search::Covers(r, p); });
}

// Drops the regions among `rings` for which `drop` holds, the others kept in their order.
template <unsigned N, class Drop>
void ForgetWhere(RingStore<Region, N>& rings, Drop drop) {
  Region kept[N];
  unsigned n = 0;
  rings.AnyOldestFirst([&](const Region& q) {
    if (!drop(q) && n < N) kept[n++] = q;
    return false;
  });
  rings.Reset();
  for (unsigned i = 0; i < n; ++i) rings.ring.Push(kept[i]);
}

// Drops the regions among `rings` that are one of `count` given ones.
template <unsigned N, class Given>
void Forget(RingStore<Region, N>& rings, unsigned count, Given given) {
  ForgetWhere(rings, [&](const Region& q) {
    for (unsigned i = 0; i < count; ++i) {
      if (q == given(i)) return true;
    }
    return false;
  });
}

}  // namespace

bool CodeSearcher::Start(const GrayImage& image, const Rectangle& rectangle) const {
  const int s = static_cast<int>(searchStep);
  auto pass = [&](int x, int y, int dx, int dy, int span) {
    std::int32_t previous = 0;
    for (int distance = 0; distance <= span; distance += 2 * s) {
      const std::int32_t c = *image.At(x + dx * distance, y + dy * distance);
      if (dropThreshold < previous - c) return true;
      previous = c;
    }
    return false;
  };
  const int width = rectangle.right - rectangle.left, height = rectangle.bottom - rectangle.top;
  const bool row = pass(rectangle.left, (rectangle.top + rectangle.bottom) / 2, width < 0 ? -1 : 1, 0,
                        width < 0 ? -width : width);
  if (!row && !pass((rectangle.left + rectangle.right) / 2, rectangle.top, 0, height < 0 ? -1 : 1,
                    height < 0 ? -height : height)) {
    return false;
  }
  const PtrRectangle square{image.At(rectangle.left, rectangle.top), image.At(rectangle.right, rectangle.top),
                            image.At(rectangle.right, rectangle.bottom)};
  return Start(image, square);
}

bool CodeSearcher::Start(const GrayImage& image, const LineSegment& segment) const {
  PtrLineSegment walk;
  walk.Set(image, segment);
  const std::int32_t stride = static_cast<std::int32_t>(image.stride);
  probeOffset = (walk.vector.x < 0 ? -probeWidth : 0) + (walk.vector.y < 0 ? -probeHeight * stride : 0);
  cooldown = 0;
  cooldownReload = static_cast<std::int32_t>(static_cast<unsigned>(probeWidth) / searchStep);
  lastLuminance = 0;
  bool answered = false;
  walk.Walk(static_cast<int>(2 * searchStep), [&](std::uint16_t* p, std::int32_t) {
    if (!answered) answered = Start(image, PtrPoint{p});
  });
  return answered;
}

bool CodeSearcher::Start(const GrayImage& image, const PtrPoint& position) const {
  const std::int32_t c = *position.pixel;
  if (cooldown != 0) cooldown -= 2;
  const std::int32_t previous = lastLuminance;
  lastLuminance = c;
  if (!(dropThreshold < previous - c) && !analysisPending) return false;
  analysisPending = false;
  if (cooldown != 0) return false;
  PtrRectangle square;
  square.topLeft = position.pixel + probeOffset;
  square.topRight = square.topLeft + probeWidthOffset;
  square.bottomRight = square.topRight + probeHeightOffset;
  // Probe squares are kept inside the image; one that would reach outside is not analysed.
  const std::uint16_t* end = image.pixels + static_cast<std::size_t>(image.height) * image.stride;
  const unsigned step = movingMode ? 4 * searchStep : 2 * searchStep;
  const std::ptrdiff_t reach = static_cast<std::ptrdiff_t>(ProbeReach(step)) * (image.stride + 1);
  if (square.topLeft < image.pixels || square.bottomRight + reach >= end) return false;
  cooldown = cooldownReload;
  return Start(image, square);
}

bool CodeSearcher::Start(const GrayImage& image, const PtrRectangle& square) const {
  const Point centre = Coordinates(image, square.topLeft + probeCentreOffset);
  if (AnyContains(searchedRegions, centre)) return false;
  CodeDirectionElement storage[16];
  auto elements = StackInterface<CodeDirectionElement>::Over(storage, 16);
  const unsigned step = movingMode ? 4 * searchStep : 2 * searchStep;
  // Squares sampled again for sharp edges whose seeds neither read nor showed a decoder anything
  // use up the frame's budget for them; a seed that did renews it.
  codeDirectionAnalysis.resampleSharp = sharpMisses < kSharpMisses + 4 * sharpHits;
  const bool found = codeDirectionAnalysis.Start(image, square, step, elements);
  analysisPending = codeDirectionAnalysis.histogram.secondCount != 0;
  if (!found) return false;
  // One square over low stacked rows between sharp separator bars: the separators' long level edges
  // show a quarter turn from the bars, weaker than them and all in one narrow class (the edges of
  // shorter elements across the bars spread wider). The bars' direction is searched.
  if (elements.Count() == 2 && codeDirectionAnalysis.series <= 1 && elements[1].spread <= 2 &&
      ((elements[0].direction - elements[1].direction) & 15) == 8 && elements[0].strength >= 2 * elements[1].strength) {
    const CodeDirectionElement bars = elements[0];
    elements.Clear();
    elements.Push(bars);
  }
  // Squares pooled over a symbol held close reach past its rows: their ends and the gaps between
  // stacked rows add the cross direction to the bars'.
  if (elements.Count() > 1 && codeDirectionAnalysis.series > 1) {
    // The cross direction can be the stronger where the pool reached over rows of wide elements.
    for (unsigned i = 0; i < 2 && setAsideCount < kSetAsideSeeds; ++i) {
      setAside[setAsideCount++] = SetAsideSeed{elements[i], centre, movingMode, Region{}, false};
    }
    // A series can also pool a symbol's squares with squares over other print beside it (a block of
    // text), its last square on the print: the square that held the most edges lies over the symbol
    // more likely. It is searched in the stronger direction after every other seed, in a frame that
    // holds symbols (one was taken); the frame's first such square only.
    const std::uint16_t* lead = codeDirectionAnalysis.lead;
    if (!mixedLeadSet && lead != nullptr && lead != square.topLeft) {
      mixedLeadSet = true;
      mixedLead = SetAsideSeed{elements[0], Coordinates(image, lead + probeCentreOffset), movingMode, Region{}, false};
    }
    return false;
  }
  const unsigned fields = fieldsFound;
  barCodeSearcher.printBeyondCount = 0;
  const bool answer = Start(image, elements, PtrPoint{image.At(centre.x, centre.y)});
  SetPrintBeyondAside(elements[0]);
  // A series pooled over a small symbol ends on the square that tipped it over, often at the
  // symbol's edge or past it, where no field is found: the square that held the most edges lies
  // over the symbol, and nearly showed the bars alone. Its centre is searched once the plan is
  // through, for the frame's first eight such squares: a frame of several small symbols leaves one
  // for each (the first alone was taken by the symbol met first, and the others were lost).
  const std::uint16_t* lead = codeDirectionAnalysis.lead;
  if (!answer && resultState == 0 && fieldsFound == fields && codeDirectionAnalysis.series > 1 &&
      lead != nullptr && lead != square.topLeft && 3 * codeDirectionAnalysis.leadCount >= 2 * kLeadEdges &&
      leadSeedCount < kLeadSeeds) {
    const Point over = Coordinates(image, lead + probeCentreOffset);
    leadSeeds[leadSeedCount++] = SetAsideSeed{elements[0], over, movingMode, Region{}, false};
  }
  if (codeDirectionAnalysis.sharpSeries != 0) ++(answer || resultState != 0 ? sharpHits : sharpMisses);
  // A series that stood past a square without an edge can end on a square that only grazes a thin
  // symbol (a short strip of bars seen from above and below), its centre off the bars: the square
  // that began the series is searched again once the plan has read nothing.
  if (!answer && codeDirectionAnalysis.pastFlat && setAsideCount < kSetAsideSeeds) {
    const Point first = Coordinates(image, codeDirectionAnalysis.seriesStart + probeCentreOffset);
    if (first != centre) setAside[setAsideCount++] = SetAsideSeed{elements[0], first, movingMode, Region{}, false};
  }
  return answer;
}

// The print the last seed's field walk met past its quiet ground, set aside with the field's direction.
void CodeSearcher::SetPrintBeyondAside(const CodeDirectionElement& e) const {
  const unsigned n = barCodeSearcher.printBeyondCount;
  barCodeSearcher.printBeyondCount = 0;
  for (unsigned i = 0; i < n && beyondSeedCount < kSetAsideSeeds; ++i) {
    beyondSeeds[beyondSeedCount++] = SetAsideSeed{e, barCodeSearcher.printBeyond[i], movingMode, Region{}, false};
  }
}

// One block search from a seed: what its steps found, shared by the steps and the retries after them.
struct CodeSearcher::SeedSearch {
  const GrayImage& image;
  const CodeDirectionElement& e;
  PtrPoint seed;
  Direction<4u> dir;
  Point p0;
  RectangleBorder border;  // the frame less a search step
  Rectangle inside;        // the same as a rectangle
  // The largest probe step: the searchers stop asking for a larger one well before the image ends.
  unsigned maxStep;
  unsigned spread;  // the bar decoder's spread: the element's, or 2 for a field found in a region
  Region bar{}, stacked{};
  bool haveBar = false;
  unsigned h = 0;  // the bar field's height
  bool around = false;  // the bar field was found around the seed
  bool passedBarEnds = false;  // ... and only by passing over sections through short bar ends
  bool barUnread = false;
  bool answer = false;  // the answer once a step has handed a label over
  bool stackedAsBars = false;  // the stacked region went to the bar decoder whole
  bool stackedBarren = false;  // the stacked decoder had the region and saw nothing in it
  bool walkedAgain = false;    // the field is one left unread, walked again with the wider quiet zone
  // The retry that follows the steps for a symbol held close.
  enum class Retry { kNone, kStackedRows, kSeparatorRows, kSkippedStacked, kAroundRows } retry = Retry::kNone;
};

bool CodeSearcher::Start(const GrayImage& image, const StackInterface<CodeDirectionElement>& elements,
                         const PtrPoint& seed) const {
  const unsigned s = searchStep;
  resultState = 0;
  if (elements.Count() != 1) return false;
  const CodeDirectionElement& e = elements[0];
  SeedSearch search{image,
                    e,
                    seed,
                    Direction<4u>{static_cast<int>(e.direction & 15u)},
                    Coordinates(image, seed.pixel),
                    Inset(image, static_cast<int>(s)),
                    Rectangle{static_cast<int>(s), static_cast<int>(s), static_cast<int>(image.width - 1 - s),
                              static_cast<int>(image.height - 1 - s)},
                    2 * s + 2 * 64,
                    e.spread};
  // An unread field searched beside again: the row beside it only.
  if (searchBars && unreadField != nullptr && unreadField->beside) return RetryBeside(search);
  switch (SearchSeed(search)) {
    case Step::kAnswered: return search.answer;
    case Step::kStopped: return false;
    case Step::kDone: break;
  }
  // The retries for symbols held close, each where the steps left the kind of candidate it is for.
  bool answered = false;
  switch (search.retry) {
    case SeedSearch::Retry::kNone: break;
    case SeedSearch::Retry::kStackedRows: answered = RetryStackedRows(search); break;
    case SeedSearch::Retry::kSeparatorRows: answered = RetrySeparatorRows(search); break;
    case SeedSearch::Retry::kSkippedStacked: answered = RetrySkippedStacked(search); break;
    case SeedSearch::Retry::kAroundRows: answered = RetryAroundRows(search); break;
  }
  if (answered) return search.answer;
  SetUnreadFieldAside(search);
  switch (option->searchMode) {
    case kSearchMoving: return resultState == 2 && search.h > 32;
    case kSearchFixMount: return false;
    default: return resultState == 1;
  }
}

// The bar field and the stacked region from the seed, each offered to its decoder.
CodeSearcher::Step CodeSearcher::SearchSeed(SeedSearch& s) const {
  const unsigned step = searchStep;
  enum class Next { kStacked, kBarOnly, kAround, kEnd };
  Next next = Next::kEnd;
  // A tall, long bar field goes to the bar decoder alone; a stacked symbol's rows can measure as one
  // (its start and stop columns are bars across every row), so a field the bar decoder cannot read
  // is searched for a stacked symbol after all.
  bool stackedSkipped = false;
  if (!searchBars) {
    if (!searchStacked) return Step::kStopped;
    next = Next::kStacked;
  } else {
    // A seed on a grating that fills the frame from edge to edge has no symbol to find: its field
    // search would walk the bars' whole length for each seed. Whatever families are on: a postal
    // symbol's band is such a run, but one that ends at its first and last bars inside the frame.
    if (unreadField == nullptr && SeedInGrating(s.image, s.p0.x, s.p0.y)) {
      return Step::kStopped;
    }
    const unsigned walked = barCodeSearcher.heightAnalysis.sections;
    const bool found = MayWalkField() && FindBar(s, s.seed, s.bar);
    ChargeWalk(walked, found);
    if (found) {
      ++fieldsFound;
      s.haveBar = true;
      s.h = HeightOf(s.bar);
    }
    // A field walked again is read only where the wider quiet zone took the walk further; the
    // longer field stands for it from then on.
    if (unreadField != nullptr) {
      if (!s.haveBar || LengthOf(s.bar) <= LengthOf(unreadField->field) + 8 * step) return Step::kStopped;
      unreadField->field = s.bar;
      s.walkedAgain = true;
    }
    if (s.haveBar) {
      const bool stackedToo =
          searchStacked && (s.h < 64 * step || LengthOf(s.bar) < 2 * s.h || s.e.spread >= 5);
      next = stackedToo ? Next::kStacked : Next::kBarOnly;
      stackedSkipped = searchStacked && !stackedToo;
    } else {
      next = searchStacked ? Next::kStacked : Next::kAround;
    }
  }

  // The stacked region found from the seed, offered to the decoders with the field inside it.
  auto readStacked = [&]() -> Step {
    const unsigned g = HeightOf(s.stacked);
    if (!s.haveBar && searchBars) {
      s.spread = 2;
      if (barCodeSearcher.Start(s.image, s.border, s.stacked, s.dir, 2 * step, 2, s.bar)) {
        s.haveBar = true;
        s.h = HeightOf(s.bar);
      } else {
        if (DecodeStacked(s)) return Step::kAnswered;
        s.retry = SeedSearch::Retry::kStackedRows;
        return Step::kDone;
      }
    }
    if (!s.haveBar) {
      if (DecodeStacked(s)) return Step::kAnswered;
      return Step::kDone;
    }
    if (s.h < 32 * step && !MergeStackedSides(s)) return Step::kStopped;
    if (g < 16 * s.h) {
      if (DecodeBar(s)) return Step::kAnswered;
      if (DecodeStacked(s)) return Step::kAnswered;
      // A small stacked DataBar turned a little gives a slanted sliver of one row as its field,
      // far lower than the region (a field over a whole symbol is about as high), in which the bar
      // decoder sees one row's pair.
      // A field the walk along the rows ended inside the symbol (at 2 px a module a space between
      // wide bars reads as quiet) is shorter than the region: its rows read over the whole region.
      const bool cutShort = 4 * LengthOf(s.bar) < 3 * LengthOf(s.stacked);
      if ((4 * s.h < 3 * g && decoders.bar->status == 1) || cutShort) s.retry = SeedSearch::Retry::kSeparatorRows;
    } else {
      if (DecodeStacked(s)) return Step::kAnswered;
      if (DecodeBar(s)) return Step::kAnswered;
      // A field this thin can be a stacked DataBar's separator held close, or one row of many (a
      // MicroPDF417 with its family off, whose region as bars cost some 4 M in vain): the region is
      // read as bars once the plan has read nothing, where the held-close retries belong.
      if (afterPlan) s.retry = SeedSearch::Retry::kSeparatorRows;
    }
    SetBarrenStackedAside(s);
    return Step::kDone;
  };
  // Edges that fall nearly all in one direction class put the bars halfway between two steps, and the
  // rounding can take the one off them: a small stacked symbol slightly turned and blurred shows no
  // field, region or field around the seed that way, and its region is searched at the other step.
  bool otherStep = false;
  if (next == Next::kStacked) {
    if (FindStacked(s)) return readStacked();
    otherStep = !s.haveBar;
    next = s.haveBar ? Next::kBarOnly : searchBars ? Next::kAround : Next::kEnd;
  }
  // Around searches that found no field use up the frame's budget for them; fields found renew it.
  // A field found around the seed goes to the bar decoder alone: once the frame's fruitless bar decodes are
  // spent, it could only count as searched.
  if (next == Next::kAround && (aroundMisses >= kAroundMisses + 4 * fieldsFound || !MayWalkField() ||
                                (BarDecodesSpent() && option->searchMode != kSearchMoving))) {
    return Step::kDone;
  }
  if (next == Next::kAround) {
    // The candidates it tries stop where the frame's walks in vain would pass their budget.
    const unsigned walked = barCodeSearcher.heightAnalysis.sections;
    barCodeSearcher.walkLimit = walked + WalksLeft();
    const bool found = barCodeSearcher.StartAround(s.image, s.border, s.seed, s.dir, 24 * step, 2 * step, s.bar,
                                                   Searches(CandidateKind::kPostal));
    barCodeSearcher.walkLimit = ~0u;
    ChargeWalk(walked, found);
    if (!found) {
      ++aroundMisses;
      const int off = s.e.offCentre;
      const int lean = off >= 256 - kHalfwayBetweenSteps ? 1 : (off < kHalfwayBetweenSteps - 256 ? -1 : 0);
      if (otherStep && lean != 0) {
        const Direction<4u> was = s.dir;
        s.dir = Direction<4u>{(was.value + lean) & 15};
        if (FindStacked(s)) return readStacked();
        s.dir = was;
      }
      return Step::kDone;
    }
    ++fieldsFound;
    s.around = true;
    s.passedBarEnds = barCodeSearcher.heightAnalysis.passedBarEnds;
    s.haveBar = true;
    s.h = HeightOf(s.bar);
    s.spread = 2;
    next = Next::kBarOnly;
  }
  if (next == Next::kBarOnly) {
    // Once the plan has read nothing, a field found around a seed in a stacked region both decoders had
    // in vain is another of its rows: only a DataBar row (a composite's linear part) is left to read,
    // or, with Codablock F on, a Codablock F row (a turned one reads row by row so).
    const bool dataBarOnly = decoders.bar->dataBarOnly;
    if (s.around && afterPlan && InBarrenStacked(s.p0)) {
      decoders.bar->dataBarOnly = !decoders.bar->ShowsSymbol(s.image, s.bar, false);
    }
    const bool answered = DecodeBar(s);
    decoders.bar->dataBarOnly = dataBarOnly;
    if (answered) return Step::kAnswered;
    if (stackedSkipped && s.barUnread) {
      s.retry = SeedSearch::Retry::kSkippedStacked;
    } else if (s.around && s.barUnread && afterPlan && decoders.bar->status == 1) {
      s.retry = SeedSearch::Retry::kAroundRows;
    }
  }
  return Step::kDone;
}

// The bar search from a point, its step doubled while it reports a field cut off.
bool CodeSearcher::FindBar(const SeedSearch& s, const PtrPoint& from, Region& field) const {
  for (unsigned j = 2 * searchStep; j <= s.maxStep; j += 2) {
    if (barCodeSearcher.Start(s.image, Inset(s.image, static_cast<int>(j / 2)), from, s.dir, j, s.e.spread, field)) {
      return true;
    }
    if (barCodeSearcher.status != 1) return false;
  }
  return false;
}

// The stacked search from the seed, its step doubled while it reports a symbol cut off.
bool CodeSearcher::FindStacked(SeedSearch& s) const {
  for (unsigned j = 2 * searchStep; j <= s.maxStep; j += 2) {
    if (stackCodeSearcher.Start(s.image, j, Inset(s.image, static_cast<int>(j / 2)), s.seed, s.dir, s.e.spread,
                                s.stacked)) {
      return true;
    }
    if (stackCodeSearcher.status != 1) return false;
  }
  return false;
}

// Merge: the stacked region's sides replace the bar field's where they reach farther. False where
// the sides meet the field's top or bottom nowhere.
bool CodeSearcher::MergeStackedSides(SeedSearch& s) const {
  const Region& bar = s.bar;
  const Region& stacked = s.stacked;
  Line side3, side1;
  const Point c3b = Centre(bar.corner[0], bar.corner[3]), c3s = Centre(stacked.corner[0], stacked.corner[3]);
  const Point c1b = Centre(bar.corner[1], bar.corner[2]), c1s = Centre(stacked.corner[1], stacked.corner[2]);
  const bool from3 = Cheb(s.p0, c3b) < Cheb(s.p0, c3s);
  const bool from1 = Cheb(s.p0, c1b) < Cheb(s.p0, c1s);
  Geometry::CalcLine(from3 ? stacked.corner[0] : bar.corner[0], from3 ? stacked.corner[3] : bar.corner[3], side3);
  Geometry::CalcLine(from1 ? stacked.corner[1] : bar.corner[1], from1 ? stacked.corner[2] : bar.corner[2], side1);
  if (!from3 && !from1) return true;
  Line top, bottom;
  Geometry::CalcLine(bar.corner[0], bar.corner[1], top);
  Geometry::CalcLine(bar.corner[3], bar.corner[2], bottom);
  Region merged;
  if (!Geometry::CalcCrossPoint(side3, top, merged.corner[0]) ||
      !Geometry::CalcCrossPoint(side3, bottom, merged.corner[3]) ||
      !Geometry::CalcCrossPoint(side1, top, merged.corner[1]) ||
      !Geometry::CalcCrossPoint(side1, bottom, merged.corner[2])) {
    return false;
  }
  if (Geometry::IsIncluding(s.inside, merged)) s.bar = merged;
  return true;
}

// A stacked read of a candidate, completed by the composite decoder. kAnswered: the label was handed
// over and the search's answer holds the answer; a refused label leaves resultState as it was.
CodeSearcher::StackedRead CodeSearcher::ReadStacked(SeedSearch& s, const Region& candidate) const {
  if (!decoders.stack->Start(s.image, candidate, *label) || !CheckCentralReading(*label)) {
    return StackedRead::kNotRead;
  }
  searchedRegions.ring.Push(label->region);
  if (!decoders.composite->Start(s.image, *label)) {
    if (option->searchMode != kSearchFixMount) resultState = 1;
    return StackedRead::kWithheld;
  }
  handedRegions.ring.Push(label->region);
  s.answer = formatter->Output(*label);
  if (s.answer) {
    resultState = 0;
  } else {
    labelRefused = true;
  }
  return StackedRead::kAnswered;
}

// The stacked decode: true when the search must answer at once, with the answer in the search's.
bool CodeSearcher::DecodeStacked(SeedSearch& s) const {
  const Region& stacked = s.stacked;
  stackRegions.ring.Push(stacked);
  if (option->searchMode == kSearchMoving && movingMode && stackCodeSearcher.status != 0) return false;
  Line axis;
  LineSegment{Centre(stacked.corner[0], stacked.corner[3]), Centre(stacked.corner[1], stacked.corner[2])}.CalcLine(axis);
  stackAxes.ring.Push(axis);
  const StackedRead r = ReadStacked(s, stacked);
  if (r == StackedRead::kAnswered) return true;
  s.stackedBarren = r == StackedRead::kNotRead && decoders.stack->status == 0;
  // A stacked symbol seen and not read (a damaged one, most often) does not end the search of the
  // frame, as an unread bar field in the first rings does: every symbol beyond it would be lost with
  // it, in this frame and the next ones of a still scene. The search reports it once it read nothing.
  if (r == StackedRead::kNotRead && decoders.stack->status == 1) {
    searchedRegions.ring.Push(stacked);
    if (seenStackedCount < kSetAsideSeeds) seenStacked[seenStackedCount++] = stacked;
  }
  return false;
}

// The bar decode of the search's bar field: true when the search must answer at once.
bool CodeSearcher::DecodeBar(SeedSearch& s) const {
  searchedRegions.ring.Push(s.bar);
  // Once the plan has read nothing, the bar decoder's lines through a field that reads nothing cost
  // it about the field's pixels: a large field is decoded only where it spans half the frame, as a
  // symbol held close does. A field found around a seed rather than through it (a fragment of other
  // print more often) counts as large from half that size and must span two thirds.
  const unsigned pixels = LengthOf(s.bar) * HeightOf(s.bar);
  if (afterPlan && (s.around ? pixels > 65536 && !SpansTheFrame(s.image, s.bar, 4)
                             : pixels > 131072 && !SpansTheFrame(s.image, s.bar, 3))) {
    return false;
  }
  if (ThinRowAcrossTheFrame(s.image, s.bar)) return false;
  // With no postal family on, a postal symbol found as a bar field is not worth the linear lines, nor is
  // a grating (which a postal symbol's tracker band looks like) or a row of tiles (a postal symbol's bars
  // repeat too): the cheapest test first. With one on, a grating whose bars run on half the field's
  // height past it both ways is none, and the others go to the postal decoder alone (no linear symbol
  // is one).
  // So does a field found only by passing over sections through short bar ends (as a 4-state symbol
  // turned some 45 degrees shows them), unless a middle line reads a linear symbol whole.
  const bool postalLike = RepeatedTiles(s.image, s.bar) || EvenBarsOfUnequalHeights(s.image, s.bar) ||
                          EvenGrating(s.image, s.bar) ||
                          (s.passedBarEnds && !decoders.bar->ShowsSymbol(s.image, s.bar, true));
  if (postalLike && (!Searches(CandidateKind::kPostal) || EvenGrating(s.image, s.bar, true))) return false;
  bool decodedOrSkipped = false;
  if (movingMode && barCodeSearcher.status != 0) {
    resultState = 2;
    decodedOrSkipped = true;
    // Where the frame is all there is, a field whose walk met the frame's edge on one side only,
    // after a quarter of a quiet zone of ground, may be whole (the paper beyond it narrower than a quiet
    // zone): it is read once the plan has read nothing, as the fixed passes read such fields.
    if (option->searchMode != kSearchMoving && barCodeSearcher.groundToFrame && cutFieldCount < kSetAsideSeeds) {
      cutFields[cutFieldCount++] = SetAsideSeed{s.e, s.p0, false, s.bar, false};
    }
  } else if (CentralReadingApplies() && option->windowValid && !CheckCentralReading(s.bar, false)) {
    // not decoded
  } else if (BarDecodesSpent() && !decoders.bar->ShowsSymbol(s.image, s.bar, true)) {
    // The frame's fruitless bar decodes are spent, the plan's and its retries' alike, and the field's
    // middle lines show no symbol: it counts as searched, and nothing was seen. One that shows a symbol
    // is decoded whatever the frame has spent.
    return false;
  } else {
    const unsigned n = s.spread == 2 ? 4 : s.e.decoderSpread;
    const bool averaged = decoders.bar->averagedLines;
    // Once the plan has read nothing, a field under twelve pixels high (a line of text or a hatching
    // more often than bars) is not worth averaged lines: too few rows to average across for their cost.
    if (averagedMisses >= kAveragedMisses || (afterPlan && HeightOf(s.bar) < 24)) decoders.bar->averagedLines = false;
    const std::uint32_t elementsBefore = decoders.bar->Elements();
    // A field walked again holds the lines of its first walk, moved by a few pixels and run on past
    // them: the vote across those lines was taken in its first decode. The wider quiet zone is
    // for DataBar, whose characters are gathered over the lines outside the vote.
    decoders.bar->lineVote = !s.walkedAgain;
    decoders.bar->postalOnly = postalLike;
    const bool read = decoders.bar->Start(s.image, s.bar, n, *label);
    decoders.bar->postalOnly = false;
    decoders.bar->lineVote = true;
    decoders.bar->averagedLines = averaged;
    if (!read && decoders.bar->averagedPass) ++averagedMisses;
    s.barUnread = !read;
    const bool seen = read || decoders.bar->status != 0;
    // Only decodes of fields that showed no symbol are charged to the budget.
    if (seen) {
      ++barHits;
    } else if (!decoders.bar->shown) {
      ++barMisses;
      barVainElements += decoders.bar->Elements() - elementsBefore;
    }
    if (read && CheckCentralReading(*label)) {
      decodedOrSkipped = true;
      const Region covered = CoveredBy(label->region, s.bar);
      *searchedRegions.ring.top = covered;
      labelRegions.ring.Push(label->region);
      if (label->identifier.symbology != SYMBOLOGY_PDF417) {
        if (decoders.composite->Start(s.image, *label)) {
          handedRegions.ring.Push(label->region);
          if (formatter->Output(*label)) {
            resultState = 0;
            s.answer = true;
            return true;
          }
          labelRefused = true;
          if (Geometry::IsIncluding(covered, s.p0)) {
            s.answer = false;
            return true;
          }
        } else {
          resultState = 1;
        }
      } else if (searchStacked && !IsIncludedInSearchedRegions(stackRegions.ring, s.p0, s.dir)) {
        const StackedRead r = ReadStacked(s, s.bar);
        if (r == StackedRead::kAnswered) return true;
        if (r == StackedRead::kNotRead) resultState = 1;
      }
    }
  }
  if (!decodedOrSkipped && blockRingIndex < 2 && decoders.bar->status == 1) resultState = 1;
  if (noBarCodeEnabled) resultState = 0;
  return false;
}

// A stacked region the plan gave whole to both decoders, neither seeing anything in it: a field found around
// a seed in it once the plan has read nothing is another of its rows, for the DataBar decoder alone.
void CodeSearcher::SetBarrenStackedAside(const SeedSearch& s) const {
  if (afterPlan || !s.stackedBarren || !s.barUnread || decoders.bar->status != 0) return;
  if (settings->codablockF.read.Bool()) return;
  if (4 * LengthOf(s.bar) < 3 * LengthOf(s.stacked) || barrenStackedCount >= kSetAsideSeeds) return;
  barrenStacked[barrenStackedCount++] = s.stacked;
}

bool CodeSearcher::InBarrenStacked(const Point& p) const {
  for (unsigned i = 0; i < barrenStackedCount; ++i) {
    if (Geometry::IsIncluding(barrenStacked[i], p)) return true;
  }
  return false;
}

// A bar field left unread, kept to be walked again (or searched beside) once the plan has read nothing.
void CodeSearcher::SetUnreadFieldAside(const SeedSearch& s) const {
  if (s.haveBar && s.barUnread && unreadFieldCount < kSetAsideSeeds) {
    unreadFields[unreadFieldCount++] =
        SetAsideSeed{s.e, s.p0, movingMode, s.bar, s.around && decoders.bar->status == 1};
  }
}

bool CodeSearcher::SearchStackRegion(const GrayImage& image, const LineSegment& side, unsigned step,
                                     Region& region) const {
  Line l;
  side.CalcLine(l);
  Rectangle rho;
  Geometry::CalcRectangle(side, rho);
  if (stackAxes.AnyOldestFirst([&](const Line& axis) {
        Point x;
        return Geometry::CalcCrossPoint(axis, l, x) && Geometry::IsIncluding(rho, x);
      })) {
    return false;
  }
  const unsigned c = Cheb(side);
  const Point m = Centre(side.start, side.end);
  const Vector v{side.end.x - side.start.x, side.end.y - side.start.y};
  Line pi;
  Geometry::CalcLine(m, Point{m.x + v.y, m.y - v.x}, pi);
  const LineSegment* partner = nullptr;
  stackSegments.AnyOldestFirst([&](const StackSide& other) {
    const unsigned len = other.length;
    const unsigned lo = len < c ? len : c, hi = len < c ? c : len;
    if (4 * lo < 3 * hi) return false;
    const Point m2 = other.mid;
    if (Cheb(m, m2) < 64 * step) return false;
    Point x;
    if (!Geometry::CalcCrossPoint(other.line, pi, x) || !Geometry::IsIncluding(other.box, x)) return false;
    const LineSegment& s2 = other.side;
    const Vector r{s2.end.x - s2.start.x, s2.end.y - s2.start.y};
    Line pi2;
    Geometry::CalcLine(m2, Point{m2.x + r.y, m2.y - r.x}, pi2);
    if (!Geometry::CalcCrossPoint(pi2, l, x) || !Geometry::IsIncluding(rho, x)) return false;
    partner = &s2;
    return true;
  });
  if (partner == nullptr) return false;
  const LineSegment s2 = *partner;
  const Point m2 = Centre(s2.start, s2.end);
  Line axis;
  Geometry::CalcLine(m, m2, axis);
  stackAxes.ring.Push(axis);
  const Vector w{m2.x - m.x, m2.y - m.y};
  if ((w.y < 0 ? -w.y : w.y) < (w.x < 0 ? -w.x : w.x)) {
    const LineSegment& left = w.x > 0 ? side : s2;
    const LineSegment& right = w.x > 0 ? s2 : side;
    const bool leftStartLower = left.start.y >= left.end.y;
    region.corner[0] = leftStartLower ? left.start : left.end;
    region.corner[3] = leftStartLower ? left.end : left.start;
    const bool rightStartLower = right.start.y >= right.end.y;
    region.corner[1] = rightStartLower ? right.start : right.end;
    region.corner[2] = rightStartLower ? right.end : right.start;
  } else {
    const LineSegment& upper = w.y > 0 ? side : s2;
    const LineSegment& lower = w.y > 0 ? s2 : side;
    const bool upperStartLeft = upper.start.x < upper.end.x;
    region.corner[3] = upperStartLeft ? upper.start : upper.end;
    region.corner[0] = upperStartLeft ? upper.end : upper.start;
    const bool lowerStartLeft = lower.start.x < lower.end.x;
    region.corner[2] = lowerStartLeft ? lower.start : lower.end;
    region.corner[1] = lowerStartLeft ? lower.end : lower.start;
  }
  Point centre;
  Geometry::CalcCenterPoint(region, centre);
  if (AnyContains(searchedRegions, centre)) return false;
  const Vector u{region.corner[3].x - region.corner[0].x + region.corner[2].x - region.corner[1].x,
                 region.corner[3].y - region.corner[0].y + region.corner[2].y - region.corner[1].y};
  const Direction<4u> d{((SquareAngle::CalcAngleValue(u.x, u.y, 6) + 1) >> 1) & 15};
  if (!Geometry::IsIncluding(Inset(image, 1), centre)) return false;
  if (!stackCodeSearcher.Start(image, 2 * step, Inset(image, 1), PtrPoint{image.At(centre.x, centre.y)}, d, 3, region)) {
    return false;
  }
  stackRegions.ring.Push(region);
  return true;
}

void CodeSearcher::PushStackSide(const LineSegment& side) const {
  StackSide pushed{side, Line{}, Rectangle{}, Centre(side.start, side.end), Cheb(side)};
  side.CalcLine(pushed.line);
  Geometry::CalcRectangle(side, pushed.box);
  stackSegments.ring.Push(pushed);
}

bool CodeSearcher::Start(const GrayImage& image, const Region& region, StackInterface<Region>& regions) const {
  const unsigned m = borderMargin;
  const Vector u{region.corner[1].x - region.corner[0].x, region.corner[1].y - region.corner[0].y};
  const Direction<4u> d{((SquareAngle::CalcAngleValue(u.x, u.y, 6) + 17) >> 1) & 15};
  return barCodeSearcher.Start(image, Inset(image, static_cast<int>(m)), region, d, 2 * m, 2, regions);
}

bool CodeSearcher::StartUnmarked(const GrayImage& image, const Region& region, StackInterface<Region>& regions) const {
  const RingStore<Region, 32> searched = searchedRegions;
  const bool found = Start(image, region, regions);
  searchedRegions = searched;
  return found;
}


// The retries for symbols held close.

// An extra try at a candidate the steps before did not read leaves no trace when it hands over no
// label: no searched or read region and no "seen, not read", so the search goes on as it would have.
bool CodeSearcher::Traceless(SeedSearch& s, bool (CodeSearcher::*attempt)(SeedSearch&) const) const {
  const RingStore<Region, 32> searched = searchedRegions, labels = labelRegions;
  const std::int32_t state = resultState, barStatus = barCodeSearcher.status;
  const Region field = s.bar;
  const unsigned height = s.h;
  if ((this->*attempt)(s)) return true;
  s.bar = field;
  s.h = height;
  searchedRegions = searched;
  labelRegions = labels;
  resultState = state;
  barCodeSearcher.status = barStatus;
  return false;
}

// The bar decode of a region a held-close retry joined (two rows, a whole stacked region) without the
// averaged lines: over such a region they cost some three quarters of a decode that reads nothing,
// and the rows these retries read come out of plain lines and the lines beside DataBar finders.
bool CodeSearcher::DecodeHeldClose(SeedSearch& s) const {
  decoders.bar->averagedLines = false;
  const bool answered = DecodeBar(s);
  decoders.bar->averagedLines = true;
  return answered;
}

// Two rows joined beside a field that every decoder had on its own: the lines go to the DataBar
// decoder alone, which gathers its characters across them. The other decoders' tries over both rows
// cost over half such a decode, and each row alone has had them.
bool CodeSearcher::DecodeJoinedRows(SeedSearch& s) const {
  // Unless their middle lines show a symbol of another family.
  decoders.bar->dataBarOnly = !decoders.bar->ShowsSymbol(s.image, s.bar, false);
  const bool answered = DecodeHeldClose(s);
  decoders.bar->dataBarOnly = false;
  return answered;
}

// A tall field the bar decoder saw but could not read can be one row of a stacked DataBar held
// close, whose rows the stacked search does not join when its elements are wider than the search's
// sections. A field with the same bars one field height beside it is decoded with it as one region.
bool CodeSearcher::ReadRowBeside(SeedSearch& s) const {
  const Region first = s.bar;
  const Point top = Centre(first.corner[0], first.corner[1]), bottom = Centre(first.corner[3], first.corner[2]);
  const Point mid = Centre(top, bottom);
  const Vector up{top.x - bottom.x, top.y - bottom.y};
  const Point left = Centre(first.corner[0], first.corner[3]), right = Centre(first.corner[1], first.corner[2]);
  const Vector along{(right.x - left.x) / 8, (right.y - left.y) / 8};
  // The row's wide elements can leave a seed without bars near it: the middle, then further out.
  static constexpr int kAlong[] = {0, -1, 1, -2, 2};
  for (const int side : {1, -1}) {
    Region other;
    bool found = false;
    for (unsigned k = 0; k < 5 && !found; ++k) {
      const Point p{mid.x + side * up.x + kAlong[k] * along.x, mid.y + side * up.y + kAlong[k] * along.y};
      found = Geometry::IsIncluding(s.inside, p) && FindBar(s, PtrPoint{s.image.At(p.x, p.y)}, other);
    }
    if (!found) continue;
    const Region& upper = side > 0 ? other : first;
    const Region& lower = side > 0 ? first : other;
    const Region both{{upper.corner[0], upper.corner[1], lower.corner[2], lower.corner[3]}};
    if (!Geometry::IsIncluding(s.inside, both)) continue;
    s.bar = both;
    s.h = HeightOf(s.bar);
    if (DecodeJoinedRows(s)) return true;
  }
  return false;
}

// The bar decoder over the whole stacked region: the rows of a stacked DataBar held close whose
// wide elements broke its bar fields.
bool CodeSearcher::ReadStackedAsBars(SeedSearch& s) const {
  s.stackedAsBars = true;
  s.bar = s.stacked;
  s.h = HeightOf(s.bar);
  if (DecodeHeldClose(s)) return true;
  if (decoders.bar->status != 1) return false;
  // At 2 px a module the region's sides can lie a few pixels inside the outer rows, too few lines
  // through a row for its characters: the region grown an eighth across its rows, once.
  Region grown = s.stacked;
  for (int k = 0; k < 2; ++k) {
    Point& top = grown.corner[k == 0 ? 0 : 1];
    Point& bottom = grown.corner[k == 0 ? 3 : 2];
    const Vector d{(bottom.x - top.x) / 8, (bottom.y - top.y) / 8};
    top = Point{top.x - d.x, top.y - d.y};
    bottom = Point{bottom.x + d.x, bottom.y + d.y};
  }
  if (!Geometry::IsIncluding(s.inside, grown)) return false;
  s.bar = grown;
  s.h = HeightOf(s.bar);
  return DecodeHeldClose(s);
}

// An unread field found around its seed and seen, searched again once the plan has read nothing:
// the row beside it.
bool CodeSearcher::RetryBeside(SeedSearch& s) const {
  s.bar = unreadField->field;
  s.h = HeightOf(s.bar);
  return Traceless(s, &CodeSearcher::ReadRowBeside) && s.answer;
}

// Once the plan has read nothing, a stacked region with no bar field in it can still be a stacked
// DataBar whose wide elements broke every field: the bar decoder reads its rows. A region as flat as
// a stacked DataBar's two rows (in the plan too) may have had its fields walked a step off its rows.
bool CodeSearcher::RetryStackedRows(SeedSearch& s) const {
  // Two rows of the longest stacked Expanded are some seven times as long as high: a region sixteen
  // times (a line of text) holds no rows to read, and counts as searched as a decode in vain leaves it.
  if (afterPlan && !labelRefused) {
    if (LengthOf(s.stacked) > 16 * HeightOf(s.stacked)) {
      searchedRegions.ring.Push(s.stacked);
    } else if (ReadStackedAsBars(s)) {
      return true;
    }
  }
  return 3 * HeightOf(s.stacked) < LengthOf(s.stacked) && RetryAlongRows(s);
}

// A field this thin in the middle of the stacked region is the separator of a stacked DataBar held
// close, whose rows broke into pieces: the bar decoder reads the rows.
bool CodeSearcher::RetrySeparatorRows(SeedSearch& s) const {
  Point mid;
  Geometry::CalcCenterPoint(s.bar, mid);
  Region middle = s.stacked;
  for (int k = 0; k < 2; ++k) {
    // The stacked region's middle half across its rows.
    const Point& top = s.stacked.corner[k == 0 ? 0 : 1];
    const Point& bottom = s.stacked.corner[k == 0 ? 3 : 2];
    middle.corner[k == 0 ? 0 : 1] = Centre(top, Centre(top, bottom));
    middle.corner[k == 0 ? 3 : 2] = Centre(bottom, Centre(top, bottom));
  }
  if (!s.barUnread || !TopAlongBottom(s.stacked)) return false;
  if (Geometry::IsIncluding(middle, mid)) {
    return Traceless(s, &CodeSearcher::ReadStackedAsBars) || Traceless(s, &CodeSearcher::ReadStackedToFieldEnds);
  }
  return RetryAlongRows(s);
}

// A stacked region whose walk along the rows ended inside the symbol on one side (and ran on into the
// paper on the other) where the field across it reaches farther: the region's rows to the field's ends.
bool CodeSearcher::ReadStackedToFieldEnds(SeedSearch& s) const {
  const Region& g = s.stacked;
  const Region& f = s.bar;
  Point c;
  Geometry::CalcCenterPoint(g, c);
  const Vector along{g.corner[1].x - g.corner[0].x + g.corner[2].x - g.corner[3].x,
                     g.corner[1].y - g.corner[0].y + g.corner[2].y - g.corner[3].y};
  auto reach = [&](const Point& p) {
    return static_cast<std::int64_t>(p.x - c.x) * along.x + static_cast<std::int64_t>(p.y - c.y) * along.y;
  };
  const bool left = reach(Centre(f.corner[0], f.corner[3])) < reach(Centre(g.corner[0], g.corner[3]));
  const bool right = reach(Centre(f.corner[1], f.corner[2])) > reach(Centre(g.corner[1], g.corner[2]));
  if (!left && !right) return false;
  Line top, bottom, sideL, sideR;
  Geometry::CalcLine(g.corner[0], g.corner[1], top);
  Geometry::CalcLine(g.corner[3], g.corner[2], bottom);
  const Region& l = left ? f : g;
  const Region& r = right ? f : g;
  Geometry::CalcLine(l.corner[0], l.corner[3], sideL);
  Geometry::CalcLine(r.corner[1], r.corner[2], sideR);
  Region both;
  if (!Geometry::CalcCrossPoint(sideL, top, both.corner[0]) || !Geometry::CalcCrossPoint(top, sideR, both.corner[1]) ||
      !Geometry::CalcCrossPoint(sideR, bottom, both.corner[2]) ||
      !Geometry::CalcCrossPoint(bottom, sideL, both.corner[3]) || !Geometry::IsIncluding(s.inside, both)) {
    return false;
  }
  s.bar = both;
  s.h = HeightOf(s.bar);
  return DecodeHeldClose(s);
}

// A field beside the middle of a stacked region, or one that went to the bar decoder alone, can be
// one row walked a step off the rows where the seed's edges (the separator's among them) leaned the
// wrong way: it leaves the row and ends inside the symbol or crosses the rows. The stacked region's
// top and bottom hold the rows' direction; both searches again along it.
bool CodeSearcher::RetryAlongRows(SeedSearch& s) const {
  const Region& g = s.stacked;
  const Vector along{g.corner[1].x - g.corner[0].x + g.corner[2].x - g.corner[3].x,
                     g.corner[1].y - g.corner[0].y + g.corner[2].y - g.corner[3].y};
  const Direction<4u> rows{((SquareAngle::CalcAngleValue(-along.y, along.x, 6) + 1) >> 1) & 15};
  if (rows.value == s.dir.value) return false;
  const Direction<4u> searched = s.dir;
  const Region stacked = s.stacked;
  s.dir = rows;
  const bool answered = Traceless(s, &CodeSearcher::SearchAlongRows);
  s.dir = searched;
  s.stacked = stacked;
  return answered;
}

// The field and the stacked region searched again in the rows' direction: what the searches before
// found (the stacked region over the symbol, the fields across its rows) stands in their way no more.
// A seed on the separator finds no field there: then the rows' middles a quarter of the region above
// and below it.
bool CodeSearcher::SearchAlongRows(SeedSearch& s) const {
  const Region field = s.bar, stacked = s.stacked;
  ForgetWhere(searchedRegions, [&](const Region& q) { return q == field || q == stacked; });
  const Vector across{(stacked.corner[3].x - stacked.corner[0].x + stacked.corner[2].x - stacked.corner[1].x) / 8,
                      (stacked.corner[3].y - stacked.corner[0].y + stacked.corner[2].y - stacked.corner[1].y) / 8};
  const RingStore<Region, 32> searched = searchedRegions;
  searchedRegions.Reset();
  bool found = false;
  for (const int k : {0, -1, 1}) {
    const Point p{s.p0.x + k * across.x, s.p0.y + k * across.y};
    found = Geometry::IsIncluding(s.inside, p) && FindBar(s, PtrPoint{s.image.At(p.x, p.y)}, s.bar);
    if (found) break;
  }
  searchedRegions = searched;
  if (found) {
    s.h = HeightOf(s.bar);
    if (DecodeBar(s)) return true;
  }
  if (FindStacked(s)) return ReadStackedAsBars(s);
  // Nothing walked along the rows either (a small symbol's rows hold too few bars for the walks at
  // that step): the region found in the seed's direction already lies over both rows, unless it is
  // as flat as a line of text.
  if (s.stackedAsBars || LengthOf(stacked) > 16 * HeightOf(stacked) || !TopAlongBottom(stacked)) return false;
  s.stacked = stacked;
  return ReadStackedAsBars(s);
}

// A tall field that went to the bar decoder alone and was not read: the stacked search after all,
// then the row beside it when the bar decoder saw something.
bool CodeSearcher::RetrySkippedStacked(SeedSearch& s) const {
  const bool seen = decoders.bar->status == 1;
  if (FindStacked(s) && (DecodeStacked(s) || RetryAlongRows(s))) return true;
  return seen && Traceless(s, &CodeSearcher::ReadRowBeside);
}

// Once the plan has read nothing: the field found around the seed, where no stacked region was, can
// be a stacked DataBar's row as well.
bool CodeSearcher::RetryAroundRows(SeedSearch& s) const { return Traceless(s, &CodeSearcher::ReadRowBeside); }

// After a plan that read nothing: the seeds it set aside, its unread fields, then the lead squares.
bool CodeSearcher::TrySetAsideSeeds(const GrayImage& image) const {
  const bool moving = movingMode;
  // What the plan left (a symbol seen and not read, one cut off) stands unless a seed reads.
  const std::int32_t planState = resultState;
  afterPlan = true;
  // A stacked region the PDF417 decoder saw something in but could not read stands in the way of
  // the seeds in it no longer: a stacked DataBar's rows hold them.
  if (seenStackedCount != 0 && setAsideCount != 0) ForgetSeenStacked();
  bool taken = TrySeeds(image, setAside, setAsideCount, false);
  // GS1 DataBar's finders hold a space of up to nine modules, more than four of its mean elements:
  // a field cut there reads as nothing. Fields left unread are walked again with a quiet zone of six
  // mean elements; one found around its seed and seen is read with the row beside it. Not in the
  // painted search for a product key, which looks for its text only.
  const unsigned unread = productKeyRepaint ? 0 : unreadFieldCount;
  unreadFieldCount = kSetAsideSeeds;  // nothing more is set aside while they are tried
  if (!taken && unread != 0) taken = TryUnreadFields(image, unread);
  const unsigned cut = cutFieldCount;
  cutFieldCount = kSetAsideSeeds;  // nor while these are
  if (!taken && cut != 0) {
    ForgetCutFields(cut);
    taken = TrySeeds(image, cutFields, cut, false);
  }
  const unsigned leads = leadSeedCount;
  leadSeedCount = kLeadSeeds;
  if (!taken && leads != 0) taken = TrySeeds(image, leadSeeds, leads, false);
  if (!taken && mixedLeadSet && labelRefused) taken = TrySeeds(image, &mixedLead, 1, false);
  const unsigned beyond = beyondSeedCount;
  beyondSeedCount = kSetAsideSeeds;  // nor while these are
  if (!taken && beyond != 0) taken = TrySeeds(image, beyondSeeds, beyond, false);
  movingMode = moving;
  if (!taken && planState != 0) resultState = planState;
  afterPlan = false;
  setAsideCount = 0;
  unreadFieldCount = 0;
  leadSeedCount = 0;
  mixedLeadSet = false;
  cutFieldCount = 0;
  beyondSeedCount = 0;
  return taken;
}

void CodeSearcher::ForgetSeenStacked() const {
  Forget(searchedRegions, seenStackedCount, [&](unsigned i) -> const Region& { return seenStacked[i]; });
}

void CodeSearcher::ForgetCutFields(unsigned count) const {
  // A region that holds a cut field's seed would keep the field from its read as well: a stacked
  // region over a symbol whose rows the plan's passes took as cut off, read in vain as one field.
  ForgetWhere(searchedRegions, [&](const Region& q) {
    for (unsigned i = 0; i < count; ++i) {
      if (q == cutFields[i].field || Geometry::IsIncluding(q, cutFields[i].seed)) return true;
    }
    return false;
  });
}

// One seed searched again in its own direction (an unread field's with its record): true when a
// label was taken.
bool CodeSearcher::TrySeed(const GrayImage& image, SetAsideSeed& a, bool unread) const {
  CodeDirectionElement storage[1];
  auto one = StackInterface<CodeDirectionElement>::Over(storage, 1);
  one.Push(a.element);
  movingMode = a.moving;
  unreadField = unread ? &a : nullptr;
  const bool taken = Start(image, one, PtrPoint{image.At(a.seed.x, a.seed.y)}) && resultState == 0;
  unreadField = nullptr;
  return taken;
}

// The seeds outside the regions searched so far, until one is taken. A label refused ends none of them:
// an application that collects several labels refuses each to go on, and the seeds set aside hold the
// frame's other symbols (one that reads only from a seed would be lost behind any symbol read before it).
bool CodeSearcher::TrySeeds(const GrayImage& image, SetAsideSeed* seeds, unsigned count, bool unread) const {
  for (unsigned i = 0; i < count; ++i) {
    if (AnyContains(handedRegions, seeds[i].seed)) continue;
    if (!AnyContains(searchedRegions, seeds[i].seed) && TrySeed(image, seeds[i], unread)) return true;
  }
  return false;
}

bool CodeSearcher::TryUnreadFields(const GrayImage& image, unsigned unread) const {
  // Their seeds lie in the fields searched from them.
  searchedRegions.Reset();
  barCodeSearcher.quietElements = 6;
  const bool taken = TrySeeds(image, unreadFields, unread, true);
  barCodeSearcher.quietElements = 4;
  if (taken) return true;
  // A row cut in two by a wide element (each walk stopping at it from its own side) is two
  // fields on one line that overlap: their union is read with the row beside it.
  for (unsigned i = 0; i < unread && !labelRefused; ++i) {
    for (unsigned j = i + 1; j < unread && !labelRefused; ++j) {
      SetAsideSeed joined = unreadFields[i];
      if (!JoinedOnOneLine(unreadFields[i].field, unreadFields[j].field, joined.field)) continue;
      Geometry::CalcCenterPoint(joined.field, joined.seed);
      joined.beside = true;
      if (TrySeed(image, joined, true)) return true;
    }
  }
  return false;
}

}  // namespace DEC2DZarn
