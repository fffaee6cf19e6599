// The threshold window's measures and its slide, shared by the window itself and the edge tracer
// that moves four of them: a window line's measure codes (neighbouring points share their picks),
// the look-ups in the measure map with the missing measures taken, and the slide by one lattice step.
#pragma once

#include <cstddef>
#include <cstdint>

#include "core/edge_tracer.h"
#include "edge_lanes.h"

namespace DEC2DZarn {
namespace threshold_window {

#if defined(__SSE2__)
using edge_lanes::NoiseReductionLineLanes;
#endif

// The measure codes of one window line starting at q, gap apart. Neighbouring sample points of the
// line share their picks: 9 picks instead of 12.
template <ThresholdCalculator::PickType T, bool kVerticalLine>
void MeasureLine(const GrayImage& image, const std::uint16_t* q, int s, std::uint32_t out[4]) {
  const std::ptrdiff_t r = static_cast<std::ptrdiff_t>(image.stride);
  const std::ptrdiff_t twoS = 2 * static_cast<std::ptrdiff_t>(s);
  const std::ptrdiff_t gap = kVerticalLine ? twoS * r : twoS;  // to the next sample point
  const std::ptrdiff_t side = kVerticalLine ? twoS : twoS * r;  // to the partner off the line
  unsigned on[5];
  for (int k = 0; k < 5; ++k) on[k] = ThresholdCalculator::PickAs<T>(image, q + k * gap);
  for (int k = 0; k < 4; ++k) {
    const unsigned off = ThresholdCalculator::PickAs<T>(image, q + k * gap + side);
    out[k] = kVerticalLine ? ThresholdCalculator::PairCode(on[k], off, on[k + 1])
                           : ThresholdCalculator::PairCode(on[k], on[k + 1], off);
  }
}

template <bool kVerticalLine>
void MeasureLineAs(ThresholdCalculator::PickType type, const GrayImage& image, const std::uint16_t* q, int s,
                   std::uint32_t out[4]) {
  switch (type) {
    case ThresholdCalculator::kWeightedMean:
      return MeasureLine<ThresholdCalculator::kWeightedMean, kVerticalLine>(image, q, s, out);
    case ThresholdCalculator::kBlackBold:
      return MeasureLine<ThresholdCalculator::kBlackBold, kVerticalLine>(image, q, s, out);
    default:
#if defined(__SSE2__)
      return NoiseReductionLineLanes<kVerticalLine>(image, q, s, out);
#else
      return MeasureLine<ThresholdCalculator::kNoiseReduction, kVerticalLine>(image, q, s, out);
#endif
  }
}

template <ThresholdCalculator::PickType T>
std::uint32_t MeasureCode(const GrayImage& image, const std::uint16_t* p, int s) {
  const std::ptrdiff_t r = static_cast<std::ptrdiff_t>(image.stride);
  return ThresholdCalculator::PairCode(ThresholdCalculator::PickAs<T>(image, p),
                                       ThresholdCalculator::PickAs<T>(image, p + 2 * s),
                                       ThresholdCalculator::PickAs<T>(image, p + 2 * s * r));
}

inline std::uint32_t MeasureCodeAs(ThresholdCalculator::PickType type, const GrayImage& image, const std::uint16_t* p,
                                   int s) {
  switch (type) {
    case ThresholdCalculator::kWeightedMean: return MeasureCode<ThresholdCalculator::kWeightedMean>(image, p, s);
    case ThresholdCalculator::kBlackBold: return MeasureCode<ThresholdCalculator::kBlackBold>(image, p, s);
    default: return MeasureCode<ThresholdCalculator::kNoiseReduction>(image, p, s);
  }
}

}  // namespace threshold_window

// The line's four measures: those the map knows from it, one or two missing ones measured alone,
// more as a line sharing its picks; whatever was measured is kept. A line on the map's lattice
// takes the short way: four look-ups, the common case once the ring walk has passed.
template <bool kVerticalLine>
inline void ThresholdCalculator::LineCodes(const GrayImage& image, const std::uint16_t* q, std::int32_t c,
                                           std::int32_t r, std::uint32_t out[4]) const {
  if (map != nullptr && map->Current(image, binding) && map->Holds(c, r, kVerticalLine)) {
    const std::int32_t first = r * map->Columns() + c, along = kVerticalLine ? map->Columns() : 1;
    // Written out: this runs at every slide.
    const std::uint32_t e0 = map->Entry(first), e1 = map->Entry(first + along);
    const std::uint32_t e2 = map->Entry(first + 2 * along), e3 = map->Entry(first + 3 * along);
    out[0] = MeasureMap::Code(e0);  // overwritten when unknown
    out[1] = MeasureMap::Code(e1);
    out[2] = MeasureMap::Code(e2);
    out[3] = MeasureMap::Code(e3);
    if (map->AllKnown(e0, e1, e2, e3)) return;
    const unsigned knownMask = map->KnownMask(e0, e1, e2, e3);
    const std::int32_t index[4] = {first, first + along, first + 2 * along, first + 3 * along};
    return MeasureMissing<kVerticalLine>(image, q, knownMask, index, true, out);
  }
  LineCodesOffLattice<kVerticalLine>(image, q, c, r, out);
}

template <bool kVerticalLine>
void ThresholdCalculator::LineCodesOffLattice(const GrayImage& image, const std::uint16_t* q, std::int32_t c,
                                              std::int32_t r, std::uint32_t out[4]) const {
  std::int32_t index[4] = {MeasureMap::kOff, MeasureMap::kOff, MeasureMap::kOff, MeasureMap::kOff};
  unsigned knownMask = 0;
  const bool mapped = map != nullptr && map->Current(image, binding);
  if (mapped) {
    for (int k = 0; k < 4; ++k) {
      index[k] = map->Index(kVerticalLine ? c : c + k, kVerticalLine ? r + k : r);
      const std::uint32_t entry = map->Entry(index[k]);
      out[k] = MeasureMap::Code(entry);
      knownMask |= static_cast<unsigned>(map->Known(entry)) << k;
    }
    if (knownMask == 15u) return;
  }
  MeasureMissing<kVerticalLine>(image, q, knownMask, index, mapped, out);
}

template <ThresholdCalculator::PickType T>
inline void ThresholdCalculator::MeasureAlone(const GrayImage& image, const std::uint16_t* q, std::ptrdiff_t gap,
                                              unsigned knownMask, const std::int32_t index[4],
                                              std::uint32_t out[4]) const {
  for (int k = 0; k < 4; ++k) {
    if (((knownMask >> k) & 1u) == 0) {
      out[k] = threshold_window::MeasureCode<T>(image, q + k * gap, step);
      map->Keep(index[k], out[k]);
    }
  }
}

template <bool kVerticalLine>
void ThresholdCalculator::MeasureMissing(const GrayImage& image, const std::uint16_t* q, unsigned knownMask,
                                         const std::int32_t index[4], bool mapped, std::uint32_t out[4]) const {
  // Missing measures for each mask: at most two are measured alone.
  static constexpr std::uint8_t kMissing[16] = {4, 3, 3, 2, 3, 2, 2, 1, 3, 2, 2, 1, 2, 1, 1, 0};
  if (kMissing[knownMask] <= 2) {
#if defined(__SSE2__)
    if (pickType != kWeightedMean && pickType != kBlackBold) {
      // The first and last missing measure (the same one when only one is missing).
      static constexpr std::uint8_t kFirst[16] = {0, 1, 0, 2, 0, 1, 0, 3, 0, 1, 0, 2, 0, 1, 0, 0};
      static constexpr std::uint8_t kLast[16] = {3, 3, 3, 3, 3, 3, 3, 3, 2, 2, 2, 2, 1, 1, 0, 0};
      const unsigned k0 = kFirst[knownMask], k1 = kLast[knownMask];
      const std::ptrdiff_t r = static_cast<std::ptrdiff_t>(image.stride);
      const std::ptrdiff_t gap = 2 * static_cast<std::ptrdiff_t>(step) * (kVerticalLine ? r : 1);
      alignas(16) std::uint32_t codes[4];
      _mm_store_si128(reinterpret_cast<__m128i*>(codes),
                      edge_lanes::NoiseReductionPairLanes(q + k0 * gap, q + k1 * gap, r, step));
      out[k0] = codes[0];
      map->Keep(index[k0], codes[0]);
      out[k1] = codes[1];
      map->Keep(index[k1], codes[1]);
      return;
    }
#endif
    const std::ptrdiff_t gap = 2 * static_cast<std::ptrdiff_t>(step) *
                               (kVerticalLine ? static_cast<std::ptrdiff_t>(image.stride) : 1);
    // The pick type chosen once for the line, not at each missing measure.
    switch (pickType) {
      case kWeightedMean: return MeasureAlone<kWeightedMean>(image, q, gap, knownMask, index, out);
      case kBlackBold: return MeasureAlone<kBlackBold>(image, q, gap, knownMask, index, out);
      default: return MeasureAlone<kNoiseReduction>(image, q, gap, knownMask, index, out);
    }
  }
  threshold_window::MeasureLineAs<kVerticalLine>(pickType, image, q, step, out);
  if (mapped) {
    for (int k = 0; k < 4; ++k) map->Keep(index[k], out[k]);
  }
}

// Slides the window by 2s: the cells of the leaving column (row) drop out of the total and the
// entering ones take their place in the ring.
template <bool kHorizontal, bool kForward>
bool ThresholdCalculator::Slide(const GrayImage& image) {
  const std::ptrdiff_t along = kHorizontal ? 1 : static_cast<std::ptrdiff_t>(image.stride);
  origin.pixel += (kForward ? 2 : -2) * step * along;
  constexpr int kEntering = kForward ? 3 : 0;
  (kHorizontal ? column : row) += kForward ? 1 : -1;
  const std::uint16_t* q = origin.pixel + 2 * step * kEntering * along;
  const std::int32_t c = kHorizontal ? column + kEntering : column, r = kHorizontal ? row : row + kEntering;
  // LineCodes with its short way written out here: the four known codes turn into their parts in
  // registers instead of passing through the codes' array.
  std::uint64_t parts[4];
  std::uint32_t entering[4];
  if (map != nullptr && map->Current(image, binding) && map->Holds(c, r, kHorizontal)) {
    const std::int32_t first = r * map->Columns() + c, next = kHorizontal ? map->Columns() : 1;
    const std::uint32_t e0 = map->Entry(first), e1 = map->Entry(first + next);
    const std::uint32_t e2 = map->Entry(first + 2 * next), e3 = map->Entry(first + 3 * next);
    if (map->AllKnown(e0, e1, e2, e3)) {
      parts[0] = FromCode(MeasureMap::Code(e0));
      parts[1] = FromCode(MeasureMap::Code(e1));
      parts[2] = FromCode(MeasureMap::Code(e2));
      parts[3] = FromCode(MeasureMap::Code(e3));
    } else {
      entering[0] = MeasureMap::Code(e0);
      entering[1] = MeasureMap::Code(e1);
      entering[2] = MeasureMap::Code(e2);
      entering[3] = MeasureMap::Code(e3);
      const unsigned knownMask = map->KnownMask(e0, e1, e2, e3);
      const std::int32_t index[4] = {first, first + next, first + 2 * next, first + 3 * next};
      MeasureMissing<kHorizontal>(image, q, knownMask, index, true, entering);
      for (int k = 0; k < 4; ++k) parts[k] = FromCode(entering[k]);
    }
  } else {
    LineCodesOffLattice<kHorizontal>(image, q, c, r, entering);
    for (int k = 0; k < 4; ++k) parts[k] = FromCode(entering[k]);
  }
  // Forward the first line leaves and the ring starts one further; backward the last one leaves
  // and becomes the first.
  std::uint8_t& first = kHorizontal ? firstColumn : firstRow;
  const unsigned slot = kForward ? first : (first + 3u) & 3u;
  first = static_cast<std::uint8_t>(kForward ? (first + 1u) & 3u : slot);
  const unsigned across = kHorizontal ? firstRow : firstColumn;
  for (unsigned line = 0; line < 4; ++line) {
    std::uint64_t& held = kHorizontal ? cell[(across + line) & 3u][slot] : cell[slot][(across + line) & 3u];
    total += parts[line] - held;
    held = parts[line];
  }
  return Summarize();
}

}  // namespace DEC2DZarn
