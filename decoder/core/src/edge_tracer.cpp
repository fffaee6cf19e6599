// The edge tracer: four threshold windows around a cell moved by one step at a time, the edge
// pattern of the cell's corners, the diagonal walk that looks for an edge to trace, and the searcher
// that places the tracer on a segment or a point.
#include "core/edge_tracer.h"

#include <algorithm>

#include "core/pixel_walk.h"
#include "edge_lanes.h"
#include "threshold_window.h"

namespace DEC2DZarn {

namespace {

// Whether v / s is odd; without a division for the search steps 1 and 2.
bool IsOddMultiple(int v, int s) {
  if (v >= 0 && s == 1) return (v & 1) != 0;
  if (v >= 0 && s == 2) return (v & 2) != 0;
  return ((v / s) & 1) != 0;
}

}  // namespace

void EdgeTracer::Place(const GrayImage& image, int px, int py, int s, ThresholdCalculator::PickType type,
                       MeasureMap* map) {
  if (map != nullptr) map->Bind(image, s, type);
  x = px - px % s;
  y = py - py % s;
  oddX = IsOddMultiple(x, s);
  oddY = IsOddMultiple(y, s);
  const int x0 = oddX ? x : x - s;
  const int x1 = x == x0 ? x0 : x0 + 2 * s;
  const int y0 = oddY ? y : y - s;
  const int y1 = y == y0 ? y0 : y0 + 2 * s;
  const unsigned us = static_cast<unsigned>(s);
  // Windows on the same centre are filled once.
  calculator[0].Initialize(image, Point{x0, y0}, type, us, map);
  if (x1 == x0) calculator[1].CopyFrom(calculator[0]); else calculator[1].Initialize(image, Point{x1, y0}, type, us, map);
  if (y1 == y0) {
    calculator[2].CopyFrom(calculator[0]);
    calculator[3].CopyFrom(calculator[1]);
  } else {
    calculator[2].Initialize(image, Point{x0, y1}, type, us, map);
    if (x1 == x0) calculator[3].CopyFrom(calculator[2]); else calculator[3].Initialize(image, Point{x1, y1}, type, us, map);
  }
  pixel.pixel = image.At(x, y);
  step = s;
  pickType = type;
  SetEdgePattern(image);
}

// One step of s: onto an odd multiple the windows on the far side are copied over, onto an even
// one the windows ahead slide by 2s.
template <bool kHorizontal, bool kForward>
void EdgeTracer::Step(const GrayImage& image) {
  int& coordinate = kHorizontal ? x : y;
  coordinate += kForward ? step : -step;
  bool& odd = kHorizontal ? oddX : oddY;
  odd = !odd;
  constexpr int kPartner = kHorizontal ? 1 : 2;  // index distance within a pair of windows
  constexpr int kPairs[2] = {0, kHorizontal ? 2 : 1};
  if (odd) {
    for (int low : kPairs) calculator[kForward ? low : low + kPartner].CopyFrom(calculator[kForward ? low + kPartner : low]);
  } else {
    // The two windows ahead are one and the same when the other coordinate is an odd multiple.
    const int first = kPairs[0] + (kForward ? kPartner : 0), second = kPairs[1] + (kForward ? kPartner : 0);
    calculator[first].Slide<kHorizontal, kForward>(image);
    if (kHorizontal ? oddY : oddX) {
      calculator[second].CopyFrom(calculator[first]);
    } else {
      calculator[second].Slide<kHorizontal, kForward>(image);
    }
  }
  const std::ptrdiff_t unit = kHorizontal ? 1 : static_cast<std::ptrdiff_t>(image.stride);
  pixel.pixel += (kForward ? step : -step) * unit;
}


template <ThresholdCalculator::PickType T>
inline void EdgeTracer::DifferencesAs(const GrayImage& image, int d[4], const ThresholdCalculator* used[4]) const {
  // Corners of an even column (row) use the window on their far side; see the placement.
  const int cx = oddX ? 0 : 1;
  const int cy = oddY ? 0 : 1;
  used[0] = &calculator[0];
  used[1] = &calculator[cx];
  used[2] = &calculator[2 * cy];
  used[3] = &calculator[2 * cy + cx];
  const std::ptrdiff_t down = static_cast<std::ptrdiff_t>(step) * static_cast<std::ptrdiff_t>(image.stride);
  const std::uint16_t* p = pixel.pixel;
  // The noise-reduction windows compare the raw corner samples.
  auto sample = [&image](const std::uint16_t* q) -> int {
    return static_cast<int>(T == ThresholdCalculator::kNoiseReduction ? *q : ThresholdCalculator::PickAs<T>(image, q));
  };
  // Written out: the tracer takes these four at every step.
  d[0] = sample(p) - static_cast<int>(used[0]->threshold);
  d[1] = sample(p + step) - static_cast<int>(used[1]->threshold);
  d[2] = sample(p + down) - static_cast<int>(used[2]->threshold);
  d[3] = sample(p + down + step) - static_cast<int>(used[3]->threshold);
}

inline void EdgeTracer::Differences(const GrayImage& image, int d[4], const ThresholdCalculator* used[4]) const {
  switch (pickType) {
    case ThresholdCalculator::kWeightedMean: return DifferencesAs<ThresholdCalculator::kWeightedMean>(image, d, used);
    case ThresholdCalculator::kBlackBold: return DifferencesAs<ThresholdCalculator::kBlackBold>(image, d, used);
    default: return DifferencesAs<ThresholdCalculator::kNoiseReduction>(image, d, used);
  }
}

// The pattern straight from the four corners, without the differences' bookkeeping: the tracer
// sets it at every step. The same windows and comparisons as Differences.
// On an odd column (row) the windows on both sides are copies of each other, so each corner can
// take its own window: the same threshold as the far side's that Differences picks.
template <ThresholdCalculator::PickType T>
inline void EdgeTracer::SetEdgePatternAs(const GrayImage& image) {
  const unsigned t0 = calculator[0].threshold, t1 = calculator[1].threshold;
  const unsigned t2 = calculator[2].threshold, t3 = calculator[3].threshold;
  const std::ptrdiff_t down = static_cast<std::ptrdiff_t>(step) * static_cast<std::ptrdiff_t>(image.stride);
  const std::uint16_t* p = pixel.pixel;
  auto sample = [&image](const std::uint16_t* q) -> unsigned {
    return T == ThresholdCalculator::kNoiseReduction ? *q : ThresholdCalculator::PickAs<T>(image, q);
  };
  pattern = static_cast<std::uint8_t>((sample(p) >= t0 ? 8 : 0) | (sample(p + step) >= t1 ? 4 : 0) |
                                      (sample(p + down) >= t2 ? 2 : 0) | (sample(p + down + step) >= t3 ? 1 : 0));
  // A zero threshold less one sets the top bit; any other lies below 2^16.
  invalid = (((t0 - 1) | (t1 - 1) | (t2 - 1) | (t3 - 1)) >> 31) != 0;
}

template <ThresholdCalculator::PickType T>
[[gnu::noinline]] void EdgeTracer::SetSmoothedEdgePattern(const GrayImage& image) {
  SetEdgePatternAs<T>(image);
}

// The raw-sample pattern, taken at most steps, is a few loads and compares: written into each move;
// the smoothed ones, larger, stay apart.
[[gnu::always_inline]] inline unsigned EdgeTracer::UpdatePattern(const GrayImage& image) {
  switch (pickType) {
    case ThresholdCalculator::kWeightedMean: SetSmoothedEdgePattern<ThresholdCalculator::kWeightedMean>(image); break;
    case ThresholdCalculator::kBlackBold: SetSmoothedEdgePattern<ThresholdCalculator::kBlackBold>(image); break;
    default: SetEdgePatternAs<ThresholdCalculator::kNoiseReduction>(image); break;
  }
  return pattern;
}

void EdgeTracer::SetEdgePattern(const GrayImage& image) { UpdatePattern(image); }

unsigned EdgeTracer::MoveRight(const GrayImage& image) { Step<true, true>(image); return UpdatePattern(image); }
unsigned EdgeTracer::MoveLeft(const GrayImage& image) { Step<true, false>(image); return UpdatePattern(image); }
unsigned EdgeTracer::MoveDown(const GrayImage& image) { Step<false, true>(image); return UpdatePattern(image); }
unsigned EdgeTracer::MoveUp(const GrayImage& image) { Step<false, false>(image); return UpdatePattern(image); }

// On an odd row both rows of windows hold the same; the step across would copy the column ahead
// into both rows, and the step down (up) slide one of those copies. Sliding the original in the row
// ahead instead saves that copy: two copies and one slide. The pattern is set here.
template <bool kDown>
[[gnu::noinline]] void EdgeTracer::DiagonalFromOddRow(const GrayImage& image, int dx) {
  const int ahead = dx > 0 ? 1 : 0;  // the column the windows take
  constexpr int kRowAhead = kDown ? 2 : 0, kRowBehind = 2 - kRowAhead;
  calculator[kRowBehind + 1 - ahead].CopyFrom(calculator[kRowBehind + ahead]);
  calculator[kRowAhead + ahead].Slide<false, kDown>(image);
  calculator[kRowAhead + 1 - ahead].CopyFrom(calculator[kRowAhead + ahead]);
  const int sx = dx > 0 ? step : -step, sy = kDown ? step : -step;
  x += sx;
  y += sy;
  oddX = true;
  oddY = false;
  pixel.pixel += sx + static_cast<std::ptrdiff_t>(sy) * static_cast<std::ptrdiff_t>(image.stride);
  UpdatePattern(image);
}

void EdgeTracer::MoveDiagonal(const GrayImage& image, int dx, int dy) {
  // The step onto an odd multiple, which copies, goes first: from an odd column and an even row the
  // step across would slide both windows ahead only for the step down to overwrite one of them.
  if (oddX && !oddY) {
    if (dy > 0) Step<false, true>(image); else Step<false, false>(image);
    if (dx > 0) Step<true, true>(image); else Step<true, false>(image);
  } else if (oddY && !oddX) {
    if (dy > 0) DiagonalFromOddRow<true>(image, dx); else DiagonalFromOddRow<false>(image, dx);
    return;
  } else {
    if (dx > 0) Step<true, true>(image); else Step<true, false>(image);
    if (dy > 0) Step<false, true>(image); else Step<false, false>(image);
  }
  UpdatePattern(image);
}


bool EdgeTracer::CalcEdgePoint(const GrayImage& image, unsigned fractionBits, Point& point) const {
  int d[4];
  const ThresholdCalculator* used[4];
  Differences(image, d, used);
  const int tl = d[0], tr = d[1], bl = d[2], br = d[3];
  const int u = 1 << fractionBits;
  int n = 0;
  int sx = 0;
  int sy = 0;
  // Zero crossing of the bilinear surface on each side of the cell, as a fraction of u.
  auto side = [&](int from, int to, int fx, int fy, int along) {
    if (from == to) return;
    const int t = static_cast<int>(static_cast<std::int64_t>(u - 1) * from / (from - to));
    if (t < 0 || t >= u) return;
    sx += along == 0 ? t : fx;
    sy += along == 1 ? t : fy;
    ++n;
  };
  side(tl, tr, 0, 0, 0);  // top
  side(tr, br, u, 0, 1);  // right
  side(bl, br, 0, u, 0);  // bottom
  side(tl, bl, 0, 0, 1);  // left
  if (n == 0) return false;
  point.x = (x << fractionBits) + sx / n;
  point.y = (y << fractionBits) + sy / n;
  return true;
}

namespace {

using edge_lanes::Lanes;
using edge_lanes::LanesRange;
using edge_lanes::LoadLanes;
using edge_lanes::Permute;
using edge_lanes::TakeLanes;

// The box written out for its length: one load a row down a column box, two overlapping ones a row
// across a row box (reaching its last column exactly).
template <int N, bool kVertical>
bool RunBoxIsFlatAs(const std::uint16_t* q, std::ptrdiff_t stride) {
  Lanes lo = LoadLanes(q), hi = lo;
  if (kVertical) {
    for (int k = 1; k < 2 * N + 3; ++k) TakeLanes(LoadLanes(q + k * stride), lo, hi);
    // Lanes 5 to 7 lie beside the box: they take lane 4's extremes, one shuffle each.
    lo = Permute<0, 1, 2, 3, 4, 4, 4, 4>(lo);
    hi = Permute<0, 1, 2, 3, 4, 4, 4, 4>(hi);
  } else {
    constexpr int kLast = 2 * N + 3 - 8;
    TakeLanes(LoadLanes(q + kLast), lo, hi);
    for (int k = 1; k < 5; ++k) {
      TakeLanes(LoadLanes(q + k * stride), lo, hi);
      TakeLanes(LoadLanes(q + k * stride + kLast), lo, hi);
    }
  }
  return LanesRange(lo, hi) <= 63;
}

template <bool kVertical>
bool RunBoxIsFlatOf(const std::uint16_t* q, std::ptrdiff_t stride, int n) {
  switch (n) {
    case 5: return RunBoxIsFlatAs<5, kVertical>(q, stride);
    case 4: return RunBoxIsFlatAs<4, kVertical>(q, stride);
    default: return RunBoxIsFlatAs<3, kVertical>(q, stride);
  }
}

}  // namespace

namespace {

// RunBoxIsFlat written into the ring walk's line test, which takes it for every line entering fresh
// ground: no call, and the orientation is known there.
template <bool kVertical>
[[gnu::always_inline]] inline bool RunBoxIsFlatAt(const GrayImage& image, int x, int y, int n) {
  const std::ptrdiff_t stride = static_cast<std::ptrdiff_t>(image.stride);
  return RunBoxIsFlatOf<kVertical>(image.At(x - 1, y - 1), stride, n);
}

}  // namespace

bool RunBoxIsFlat(const GrayImage& image, int x, int y, int n, bool vertical) {
  return vertical ? RunBoxIsFlatAt<true>(image, x, y, n) : RunBoxIsFlatAt<false>(image, x, y, n);
}

namespace {

// The codes of n points of a lattice run from q, gap apart, sharing the picks on the run: 2n + 1
// picks instead of 3n.
template <ThresholdCalculator::PickType T, bool kVerticalLine>
void MeasureRunAs(const GrayImage& image, const std::uint16_t* q, int s, int n, std::uint32_t* out) {
  const std::ptrdiff_t r = static_cast<std::ptrdiff_t>(image.stride);
  const std::ptrdiff_t twoS = 2 * static_cast<std::ptrdiff_t>(s);
  const std::ptrdiff_t gap = kVerticalLine ? twoS * r : twoS;
  const std::ptrdiff_t side = kVerticalLine ? twoS : twoS * r;
  unsigned on = ThresholdCalculator::PickAs<T>(image, q);
  for (int k = 0; k < n; ++k) {
    const std::uint16_t* p = q + k * gap;
    const unsigned next = ThresholdCalculator::PickAs<T>(image, p + gap);
    const unsigned off = ThresholdCalculator::PickAs<T>(image, p + side);
    out[k] = kVerticalLine ? ThresholdCalculator::PairCode(on, off, next) : ThresholdCalculator::PairCode(on, next, off);
    on = next;
  }
}

template <bool kVerticalLine>
void MeasureRunOf(ThresholdCalculator::PickType type, const GrayImage& image, const std::uint16_t* q, int s, int n,
                  std::uint32_t* out) {
  switch (type) {
    case ThresholdCalculator::kWeightedMean:
      return MeasureRunAs<ThresholdCalculator::kWeightedMean, kVerticalLine>(image, q, s, n, out);
    case ThresholdCalculator::kBlackBold:
      return MeasureRunAs<ThresholdCalculator::kBlackBold, kVerticalLine>(image, q, s, n, out);
    default:
      return MeasureRunAs<ThresholdCalculator::kNoiseReduction, kVerticalLine>(image, q, s, n, out);
  }
}

// Whether the n codes of a run from q (step 1) are all zero for sure, from bounds alone: a
// noise-reduction pick lies between the least and the greatest of its five pixels, so when all the
// pixels the run's picks read lie within 63 levels no pair is strong enough. Those pixels, along the
// run: the picks' own line and its neighbours on both sides, the partners' line and the line beyond.
// About a third of the cost of the picks themselves.
template <int N, bool kVertical>
bool RunIsSurelyFlatAs(const std::uint16_t* q, std::ptrdiff_t stride) {
  const std::ptrdiff_t along = kVertical ? stride : 1, across = kVertical ? 1 : stride;
  unsigned lo = q[0], hi = q[0];
  auto take = [&lo, &hi](unsigned v) {
    lo = v < lo ? v : lo;
    hi = v > hi ? v : hi;
  };
  // Every sample point's own pixel, those before and after it along the run and its partner's.
  for (int k = 0; k <= 2 * N; ++k) {
    take(q[(k - 1) * along]);
    take(q[(k - 1) * along + 2 * across]);
  }
  take(q[(2 * N + 1) * along]);
  take(q[2 * N * along]);
  take(q[2 * N * along + across]);
  // The lines beside: the points' pixels before them and between them and their partners, and
  // those beyond the partners.
  for (int k = 0; k < N; ++k) {
    const std::uint16_t* p = q + 2 * k * along;
    take(p[-across]);
    take(p[across]);
    take(p[3 * across]);
  }
  take(q[2 * N * along - across]);
  return hi - lo <= 63;
}

// Runs of four and five points (a window's reach) written out in full; shorter ones are rare.
template <bool kVertical>
bool RunIsSurelyFlatOf(const std::uint16_t* q, std::ptrdiff_t stride, int n) {
  switch (n) {
    case 5: return RunIsSurelyFlatAs<5, kVertical>(q, stride);
    case 4: return RunIsSurelyFlatAs<4, kVertical>(q, stride);
    case 3: return RunIsSurelyFlatAs<3, kVertical>(q, stride);
    case 2: return RunIsSurelyFlatAs<2, kVertical>(q, stride);
    default: return RunIsSurelyFlatAs<1, kVertical>(q, stride);
  }
}

// Eight samples compared at once where the host has 128-bit lanes; elsewhere the lanes would be
// taken one by one, slower than the pixel list above.
#if defined(__SSE2__)
constexpr bool kWideLanes = true;
#else
constexpr bool kWideLanes = false;
#endif

bool RunIsSurelyFlat(const GrayImage& image, int x, int y, int n, bool vertical) {
  if (kWideLanes && RunBoxFits(image, x, y, n, vertical)) return RunBoxIsFlat(image, x, y, n, vertical);
  const std::ptrdiff_t stride = static_cast<std::ptrdiff_t>(image.stride);
  const std::uint16_t* q = image.At(x, y);
  return vertical ? RunIsSurelyFlatOf<true>(q, stride, n) : RunIsSurelyFlatOf<false>(q, stride, n);
}


// A placed tracer is given up after this many flat cells in a row: placing costs about two moves.
constexpr int kFlatCellsBeforeLeaving = 2;

}  // namespace

void DiagonalWalk::Start(const GrayImage& img, int px, int py, int s, ThresholdCalculator::PickType type,
                         MeasureMap& m, EdgeTracer& t) {
  image = &img;
  map = &m;
  tracer = &t;
  pickType = type;
  step = s;
  x = px - px % s;
  y = py - py % s;
  qx = x / s;
  qy = y / s;
  placed = false;
  flatRun = 0;
  quiet = false;
  served = false;
  m.Bind(img, s, type);
}

const EdgeTracer& DiagonalWalk::Tracer() {
  if (!placed) {
    tracer->Place(*image, x, y, step, pickType, map->Serves(*image, step, pickType) ? map : nullptr);
    placed = true;
    flatRun = 0;
  }
  return *tracer;
}

void DiagonalWalk::MovePlaced(int dx, int dy) {
  const ThresholdCalculator* c = tracer->calculator;
  flatRun = (c[0].flat && c[1].flat && c[2].flat && c[3].flat) ? flatRun + 1 : 0;
  if (flatRun < kFlatCellsBeforeLeaving) {
    tracer->MoveDiagonal(*image, dx, dy);
    x = tracer->x;
    y = tracer->y;
    qx += dx;
    qy += dy;
    return;
  }
  placed = false;
  quiet = false;
  x += dx * step;
  y += dy * step;
  qx += dx;
  qy += dy;
}

template <bool kPlain>
bool DiagonalWalk::QuietHereAs() {
  const bool wasQuiet = quiet;
  quiet = false;
  if (kPlain || !served || map->Binding() != servedBinding) {
    if (!map->Serves(*image, step, pickType)) return false;
    served = true;
    servedBinding = map->Binding();
  }
  // The windows' reach: the lattice box of their four origins, as Place sets them, in steps: the
  // origins lie on odd multiples of the step, 3 steps past the first lattice point of their window.
  const int oddX = qx & 1, oddY = qy & 1;
  const int x0 = qx - 1 + oddX, x1 = qx + 1 - oddX;
  const int y0 = qy - 1 + oddY, y1 = qy + 1 - oddY;
  if (x0 < 3 || y0 < 3) return false;
  const std::int32_t c0 = (x0 - 3) >> 1, c1 = ((x1 - 3) >> 1) + 3;
  const std::int32_t r0 = (y0 - 3) >> 1, r1 = ((y1 - 3) >> 1) + 3;
  if (c1 >= map->Columns() || r1 >= map->Rows()) return false;
  const std::int32_t width = c1 - c0 + 1, height = r1 - r0 + 1;
  if (!wasQuiet) {
    for (std::int32_t c = c0; c <= c1; ++c) {
      if (!LineIsZero(c, r0, height, true)) return false;
    }
  } else {
    // Only the lines outside the last quiet box need a look: the columns first, then the rows.
    for (std::int32_t c = c0; c <= c1 && c < box[0]; ++c) {
      if (!LineIsZero(c, r0, height, true)) return false;
    }
    for (std::int32_t c = std::max(c0, box[1] + 1); c <= c1; ++c) {
      if (!LineIsZero(c, r0, height, true)) return false;
    }
    for (std::int32_t r = r0; r <= r1 && r < box[2]; ++r) {
      if (!LineIsZero(c0, r, width, false)) return false;
    }
    for (std::int32_t r = std::max(r0, box[3] + 1); r <= r1; ++r) {
      if (!LineIsZero(c0, r, width, false)) return false;
    }
  }
  box[0] = c0;
  box[1] = c1;
  box[2] = r0;
  box[3] = r1;
  quiet = true;
  return true;
}

template bool DiagonalWalk::QuietHereAs<true>();
template bool DiagonalWalk::QuietHereAs<false>();

namespace {

// The codes of a line's n entries or'ed together and the mask of those unknown (bit k for entry k).
template <int N>
inline void ReadLineAs(const MeasureMap& map, std::int32_t first, std::int32_t along, std::uint32_t& codes,
                       unsigned& unknown) {
  for (int k = 0; k < N; ++k) {
    const std::uint32_t e = map.Entry(first + k * along);
    codes |= MeasureMap::Code(e);
    unknown |= static_cast<unsigned>(!map.Known(e)) << k;
  }
}

// The box's lines are four or five points long: those counts written out.
inline void ReadLine(const MeasureMap& map, std::int32_t first, std::int32_t along, int n, std::uint32_t& codes,
                     unsigned& unknown) {
  if (n == 5) return ReadLineAs<5>(map, first, along, codes, unknown);
  if (n == 4) return ReadLineAs<4>(map, first, along, codes, unknown);
  for (int k = 0; k < n; ++k) {
    const std::uint32_t e = map.Entry(first + k * along);
    codes |= MeasureMap::Code(e);
    unknown |= static_cast<unsigned>(!map.Known(e)) << k;
  }
}

}  // namespace

bool DiagonalWalk::LineIsZero(std::int32_t c, std::int32_t r, int n, bool vertical) {
  if (n > 5) n = 5;  // a box is at most five points across
  const std::int32_t along = vertical ? map->Columns() : 1;
  const std::int32_t first = r * map->Columns() + c;
  std::uint32_t codes = 0;
  unsigned unknown = 0;
  ReadLine(*map, first, along, n, codes, unknown);
  // Known codes are kept in full; the code bits of an unknown entry are those of an older binding.
  if (unknown == 0) return codes == 0;
  // A line unknown from end to end, the common case where the walk enters fresh ground, as the
  // general way takes it when the run's box fits: kept apart, without that way's bookkeeping.
  if (kWideLanes && unknown == (1u << n) - 1u && pickType == ThresholdCalculator::kNoiseReduction && step == 1 &&
      RunBoxFits(*image, 2 * c, 2 * r, n, vertical)) {
    if (vertical ? RunBoxIsFlatAt<true>(*image, 2 * c, 2 * r, n) : RunBoxIsFlatAt<false>(*image, 2 * c, 2 * r, n)) {
      for (int k = 0; k < n; ++k) map->KeepZeroOn(first + k * along);
      return true;
    }
    std::uint32_t measured[5], any = 0;
    MeasureRun(c, r, n, vertical, measured);
    for (int k = 0; k < n; ++k) any |= measured[k];
    return any == 0;
  }
  return UnknownLineIsZero(c, r, n, vertical, unknown);
}

bool DiagonalWalk::UnknownLineIsZero(std::int32_t c, std::int32_t r, int n, bool vertical, unsigned unknown) {
  const std::int32_t along = vertical ? map->Columns() : 1;
  const std::int32_t first = r * map->Columns() + c;
  std::uint32_t codes = 0;
  for (int k = 0; k < n;) {
    if (((unknown >> k) & 1u) == 0) {
      codes |= MeasureMap::Code(map->Entry(first + k * along));
      ++k;
      continue;
    }
    // The run of unknown points from k: no bit of unknown lies at or beyond n.
    const int end = k + __builtin_ctz(~(unknown >> k));
    const std::int32_t rc = vertical ? c : c + k, rr = vertical ? r + k : r;
    if (pickType == ThresholdCalculator::kNoiseReduction && step == 1 &&
        RunIsSurelyFlat(*image, 2 * rc, 2 * rr, end - k, vertical)) {
      for (; k < end; ++k) map->KeepZeroOn(first + k * along);  // the box lies on the lattice
      continue;
    }
    std::uint32_t measured[5];
    MeasureRun(rc, rr, end - k, vertical, measured);
    for (int i = 0; i < end - k; ++i) codes |= measured[i];
    k = end;
  }
  return codes == 0;
}

void DiagonalWalk::MeasureRun(std::int32_t c, std::int32_t r, int n, bool vertical, std::uint32_t* codes) {
  if (n > 5) n = 5;  // a box is at most five points across
  const std::uint16_t* q = image->At(2 * step * c, 2 * step * r);
  if (vertical) {
    MeasureRunOf<true>(pickType, *image, q, step, n, codes);
  } else {
    MeasureRunOf<false>(pickType, *image, q, step, n, codes);
  }
  for (int k = 0; k < n; ++k) map->Keep(map->Index(vertical ? c : c + k, vertical ? r + k : r), codes[k]);
}

int PointAndEdgePattern::ComparePoint(const PointAndEdgePattern* a, const PointAndEdgePattern* b) {
  if (b->point.y != a->point.y) return b->point.y - a->point.y;
  return b->point.x - a->point.x;
}

namespace {

// Edge patterns that a move into the cell turns into a crossing: bit n set for pattern n.
struct CrossingMasks {
  std::uint16_t rising;
  std::uint16_t falling;
};

constexpr std::uint16_t Mask(int a, int b, int c, int d) {
  return static_cast<std::uint16_t>((1u << a) | (1u << b) | (1u << c) | (1u << d));
}

constexpr CrossingMasks kRight{Mask(1, 4, 5, 6), Mask(9, 10, 11, 14)};
constexpr CrossingMasks kDown{Mask(1, 2, 3, 9), Mask(6, 12, 13, 14)};
constexpr CrossingMasks kUp{Mask(4, 8, 9, 12), Mask(3, 6, 7, 11)};
constexpr CrossingMasks kLeft{Mask(2, 6, 8, 10), Mask(5, 7, 9, 13)};

}  // namespace

int EdgeSearcher::Start(const GrayImage& image, const LineSegment& segment,
                        const AbstractEdgeTracerSubroutine& callback, unsigned s) const {
  PtrManhattanLineSegment walk;
  walk.Set(image, segment);
  return Start(image, walk, callback, s);
}

int EdgeSearcher::Start(const GrayImage& image, const PtrManhattanLineSegment& walk,
                        const AbstractEdgeTracerSubroutine& callback, unsigned s) const {
  subroutine = &callback;
  step = s;
  previous.pixel = walk.pixel;
  const std::int64_t k = static_cast<std::int64_t>(s);
  std::int64_t position = 0;
  std::int64_t threshold = k * walk.sideInterval / 2;
  PtrPoint current{walk.pixel};
  for (;;) {
    if (Start(image, current) != 0) return 1;
    current.pixel += k * walk.mainStep;
    position += k * walk.mainAdvance;
    if (position > walk.squaredLength) return 0;
    if (position >= threshold) {
      if (Start(image, current) != 0) return 1;
      current.pixel += k * walk.sideStep;
      position += k * walk.sideAdvance;
      if (position > walk.squaredLength) return 0;
      threshold += k * walk.sideInterval;
    }
  }
}

int EdgeSearcher::Start(const GrayImage& image, const PtrPoint& point) const {
  const int s = static_cast<int>(step);
  if (point.pixel == previous.pixel) {
    int px, py;
    image.ToCoordinates(point.pixel, px, py);
    tracer.Place(image, px, py, s, ThresholdCalculator::kNoiseReduction,
                 Serving(measures, image, s, ThresholdCalculator::kNoiseReduction));
    return 0;
  }
  const std::ptrdiff_t difference = point.pixel - previous.pixel;
  const std::ptrdiff_t row = static_cast<std::ptrdiff_t>(s) * static_cast<std::ptrdiff_t>(image.stride);
  const CrossingMasks* masks;
  if (difference == s) {
    tracer.MoveRight(image);
    masks = &kRight;
  } else if (difference == -s) {
    tracer.MoveLeft(image);
    masks = &kLeft;
  } else if (difference == row) {
    tracer.MoveDown(image);
    masks = &kDown;
  } else if (difference == -row) {
    tracer.MoveUp(image);
    masks = &kUp;
  } else {
    previous = point;
    return 0;
  }
  const std::uint16_t bit = static_cast<std::uint16_t>(1u << tracer.pattern);
  const bool rising = (masks->rising & bit) != 0;
  if (!rising && (masks->falling & bit) == 0) {
    previous = point;
    return 0;
  }
  if (!tracer.invalid) {
    found = tracer;
    found.invalid = false;
    const int answer = subroutine->Start(image, rising, found);
    if (answer != 0) return answer;
  }
  previous = point;
  return 0;
}

}  // namespace DEC2DZarn
