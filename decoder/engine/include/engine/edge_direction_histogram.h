// Sums of edge strength by edge orientation (16 steps per half turn), the direction-bar test and
// the analysis into dominant orientations.
#pragma once

#include <cstdint>

#include "core/containers.h"
#include "core/dec_math.h"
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
  // right and below. Inline: the direction analysis takes it for every sampled pixel.
  void Sample(const GrayImage& image, const std::uint16_t* p) const {
    const int s = static_cast<int>(spacing);
    const int below = s * static_cast<int>(image.stride);
    const int a = p[0], b = p[s], c = p[below], d = p[below + s];
    const int gy = a + b - c - d, gx = b + d - a - c;
    const unsigned magnitude = static_cast<unsigned>((gy < 0 ? -gy : gy) + (gx < 0 ? -gx : gx)) >> 1;
    if (magnitude <= threshold) return;
    EdgeDirectionHistogram& h = *histogram;
    unsigned orientation = 0;  // the 16-step orientation class of (gy, gx)
    CommonAngle::CalcAngleValue(gy, gx, 5, orientation);
    h.bins[orientation & 15u] += magnitude;
    if (magnitude > h.largest) h.largest = magnitude;
    h.count += 1;
    h.secondCount += 1;
  }
};

}  // namespace DEC2DZarn
