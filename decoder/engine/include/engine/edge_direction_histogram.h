// Sums of edge strength by edge orientation (16 steps per half turn), the direction-bar test and
// the analysis into dominant orientations.
#pragma once

#include <cstdint>

#include "core/containers.h"
#include "core/value_types.h"

namespace DEC2DZarn {

struct CodeDirectionElement {
  std::uint32_t direction;  // read modulo 16
  std::uint32_t spread;
  std::uint32_t strength;
  std::uint32_t decoderSpread;
};

struct EdgeDirectionHistogram {
  std::uint32_t bins[16];
  std::uint32_t largest;
  std::uint32_t count;
  std::uint32_t secondCount;

  void Clear() { *this = EdgeDirectionHistogram{}; }
  bool IsDirectionBar(const Direction<4u>& dir, unsigned tolerance) const;
  bool ExistDirectionBar(const Direction<4u>& dir, unsigned tolerance) const { return IsDirectionBar(dir, tolerance); }
  // One element per peak, strongest first; false when no usable peaks exist.
  bool Analyze(const GrayImage& image, StackInterface<CodeDirectionElement>& out) const;
};

// Shared parameters of the 2 x 2 gradient sample.
struct GradientSampling {
  std::uint32_t threshold;
  EdgeDirectionHistogram* histogram;
  std::uint32_t spacing;

  // Adds the gradient at p to the histogram when it is strong enough; reads spacing pixels to the
  // right and below.
  void Sample(const GrayImage& image, const std::uint16_t* p) const;
};

}  // namespace DEC2DZarn
