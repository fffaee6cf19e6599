// The threshold window: its picks and measures, the measure map the windows share, and the
// window's threshold from its sixteen measures as it is placed and slid.
#include <algorithm>
#include <cstring>

#include "core/edge_tracer.h"
#include "edge_lanes.h"
#include "threshold_window.h"

namespace DEC2DZarn {

#if defined(__SSE2__)
using edge_lanes::NoiseReductionPairLanes;
#endif
using threshold_window::MeasureCodeAs;
using threshold_window::MeasureLine;
using threshold_window::MeasureLineAs;

unsigned ThresholdCalculator::Pick(const GrayImage& image, const std::uint16_t* p, PickType type) {
  switch (type) {
    case kWeightedMean: return PickAs<kWeightedMean>(image, p);
    case kBlackBold: return PickAs<kBlackBold>(image, p);
    default: return PickAs<kNoiseReduction>(image, p);
  }
}

std::uint64_t ThresholdCalculator::Measure(const GrayImage& image, const std::uint16_t* p, PickType type, int s) {
  return FromCode(MeasureCodeAs(type, image, p, s));
}

void ThresholdCalculator::LineMeasures(const GrayImage& image, const std::uint16_t* q, PickType type, int s,
                                       bool vertical, bool portable, std::uint32_t out[4]) {
  if (!portable) return vertical ? MeasureLineAs<true>(type, image, q, s, out) : MeasureLineAs<false>(type, image, q, s, out);
  switch (type) {
    case kWeightedMean:
      return vertical ? MeasureLine<kWeightedMean, true>(image, q, s, out) : MeasureLine<kWeightedMean, false>(image, q, s, out);
    case kBlackBold:
      return vertical ? MeasureLine<kBlackBold, true>(image, q, s, out) : MeasureLine<kBlackBold, false>(image, q, s, out);
    default:
      return vertical ? MeasureLine<kNoiseReduction, true>(image, q, s, out)
                      : MeasureLine<kNoiseReduction, false>(image, q, s, out);
  }
}

void ThresholdCalculator::PairMeasures(const GrayImage& image, const std::uint16_t* a, const std::uint16_t* b,
                                       PickType type, int s, bool portable, std::uint32_t out[2]) {
#if defined(__SSE2__)
  if (!portable && type != kWeightedMean && type != kBlackBold) {
    alignas(16) std::uint32_t codes[4];
    _mm_store_si128(reinterpret_cast<__m128i*>(codes),
                    NoiseReductionPairLanes(a, b, static_cast<std::ptrdiff_t>(image.stride), s));
    out[0] = codes[0];
    out[1] = codes[1];
    return;
  }
#endif
  static_cast<void>(portable);  // hosts without 128-bit lanes have the portable form only
  out[0] = MeasureCodeAs(type, image, a, s);
  out[1] = MeasureCodeAs(type, image, b, s);
}

void MeasureMap::Forget() {
  bound = false;
  ++binding;
  if (++stamp > kLastStamp) {
    std::memset(entries, 0, sizeof(entries));
    stamp = 1;
  }
}

void MeasureMap::Bind(const GrayImage& image, int s, ThresholdCalculator::PickType type) {
  if (Serves(image, s, type)) return;
  Forget();
  if (s <= 0 || image.width == 0 || image.height == 0) return;
  const std::int32_t c = static_cast<std::int32_t>((image.width - 1) / (2u * static_cast<unsigned>(s)) + 1);
  const std::int32_t r = static_cast<std::int32_t>((image.height - 1) / (2u * static_cast<unsigned>(s)) + 1);
  if (c > kMaxSamples / r) return;  // larger than the map: the windows measure for themselves
  pixels = image.pixels;
  width = image.width;
  height = image.height;
  stride = image.stride;
  step = s;
  pickType = type;
  columns = c;
  rows = r;
  lineColumns = static_cast<std::uint32_t>(std::max(c - 3, 0));
  lineRows = static_cast<std::uint32_t>(std::max(r - 3, 0));
  bound = true;
}

namespace {

// floor((2^32 - 1) / b), and 0 for b = 0. With r = this + 1 = ceil(2^32 / b) for b >= 1, r b - 2^32
// lies below b, so a r / 2^32 exceeds a / b by less than a / 2^32 < 1 / b for a < 2^20: never enough to
// reach the next multiple of 1 / b.
struct Reciprocals {
  std::uint32_t value[4096];
  constexpr Reciprocals() : value() {
    for (std::uint32_t b = 1; b < 4096; ++b) value[b] = 0xFFFFFFFFu / b;
  }
};
constexpr Reciprocals kReciprocals;

}  // namespace

std::uint32_t ThresholdCalculator::SmallQuotient(std::uint32_t a, std::uint32_t b) {
  return static_cast<std::uint32_t>((static_cast<std::uint64_t>(a) * kReciprocals.value[b & 4095u] + a) >> 32);
}

bool ThresholdCalculator::Summarize() {
  const std::uint32_t contrastSum = static_cast<std::uint32_t>(total >> 32);
  const std::uint32_t low = static_cast<std::uint32_t>(total);
  flat = (contrastSum & 0xFFFFu) < 16;
  // No branch on flat either: windows on an edge's border turn flat and back at random.
  const std::uint32_t kept = 0u - static_cast<std::uint32_t>(!flat);
  threshold = static_cast<std::uint16_t>((SmallQuotient(low >> 12, low & 4095u) * 4u) & kept);
  return flat;
}

bool ThresholdCalculator::Initialize(const GrayImage& image, const Point& c, PickType type, unsigned s,
                                     MeasureMap* shared) {
  total = 0;
  pickType = type;
  step = static_cast<int>(s);
  const int ox = c.x - 3 * step, oy = c.y - 3 * step;
  origin.pixel = image.At(ox, oy);
  // Only a window on the map's lattice shares its measures.
  const int twoS = 2 * step;
  const bool onLattice = shared != nullptr && step > 0 && ox >= 0 && oy >= 0 && ox % twoS == 0 && oy % twoS == 0;
  map = onLattice && shared->Serves(image, step, type) ? shared : nullptr;
  binding = map != nullptr ? map->Binding() : 0;
  column = map != nullptr ? ox / twoS : 0;
  row = map != nullptr ? oy / twoS : 0;
  const std::ptrdiff_t r = static_cast<std::ptrdiff_t>(image.stride);
  firstRow = firstColumn = 0;
  for (int j = 0; j < 4; ++j) {
    std::uint32_t codes[4];
    LineCodes<false>(image, origin.pixel + twoS * j * r, column, row + j, codes);
    for (int i = 0; i < 4; ++i) {
      cell[j][i] = FromCode(codes[i]);
      total += cell[j][i];
    }
  }
  return Summarize();
}

bool ThresholdCalculator::MoveRight(const GrayImage& image) { return Slide<true, true>(image); }
bool ThresholdCalculator::MoveLeft(const GrayImage& image) { return Slide<true, false>(image); }
bool ThresholdCalculator::MoveDowner(const GrayImage& image) { return Slide<false, true>(image); }
bool ThresholdCalculator::MoveUpper(const GrayImage& image) { return Slide<false, false>(image); }

}  // namespace DEC2DZarn
