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
  // How far the edges' direction lay from the rounded one, in 1/512 of a step (-256 to 255).
  std::int32_t offCentre = 0;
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

// The 16-step orientation class of a gradient: CommonAngle's 5-bit index modulo 16, without branches
// (gradients point every way, and branches on their octant mispredict about half the time). The
// index compares the smaller component, signed by the quadrant, with halves of the larger; a half
// turn adds 16 and drops out of the class.
inline unsigned OrientationClass(int gy, int gx) {
  const int ay = gy < 0 ? -gy : gy, ax = gx < 0 ? -gx : gx;
  const int flat = -static_cast<int>(ax < ay);  // all ones below the diagonals
  const int big = ax < ay ? ay : ax, small = ax < ay ? ax : ay;
  const int e = flat ^ ((gy ^ gx) >> 31);  // arithmetic shifts: all ones when negative
  const int t = (small ^ e) - e;
  const int h1 = big >> 1, h2 = big >> 2;
  const int b0 = t >> 31;
  const int acc1 = (h1 ^ b0) - b0;
  const int b1 = -static_cast<int>(t < acc1);
  const int acc2 = acc1 + ((h2 ^ b1) - b1);
  const int value = 11 + (flat & -8) + 4 * b0 + 2 * b1 - static_cast<int>(t < acc2);
  return static_cast<unsigned>(value) & 15u;
}

// Shared parameters of the 2 x 2 gradient sample.
struct GradientSampling {
  std::uint32_t threshold;
  EdgeDirectionHistogram* histogram;
  std::uint32_t spacing;

  // Adds the gradient at p to the histogram when it is strong enough; reads spacing pixels to the
  // right and below. Forced inline: the direction analysis takes it for every sampled pixel, and
  // left to itself the compiler keeps fewer of the walk's values in registers.
  [[gnu::always_inline]] void Sample(const GrayImage& image, const std::uint16_t* p) const {
    const int s = static_cast<int>(spacing);
    const int below = s * static_cast<int>(image.stride);
    const int a = p[0], b = p[s], c = p[below], d = p[below + s];
    const int gy = a + b - c - d, gx = b + d - a - c;
    const unsigned magnitude = static_cast<unsigned>((gy < 0 ? -gy : gy) + (gx < 0 ? -gx : gx)) >> 1;
    if (magnitude <= threshold) return;
    EdgeDirectionHistogram& h = *histogram;
    h.bins[OrientationClass(gy, gx)] += magnitude;
    h.largest = magnitude > h.largest ? magnitude : h.largest;
    h.count += 1;
    h.secondCount += 1;
  }
};

// The same sample over a whole walk: the sampling's values copied into locals (stores to the bins
// cannot then force them to be read again), the strong samples' largest and count kept in
// registers, and the bins given by the caller.
struct GradientWalk {
  std::uint32_t threshold;
  std::int32_t right, below;
  std::uint32_t* bins;
  std::uint32_t largest = 0, count = 0;

  GradientWalk(std::uint32_t t, std::uint32_t spacing, unsigned stride, std::uint32_t* b)
      : threshold(t), right(static_cast<std::int32_t>(spacing)),
        below(static_cast<std::int32_t>(spacing) * static_cast<std::int32_t>(stride)), bins(b) {}

  [[gnu::always_inline]] void Sample(const std::uint16_t* p) {
    const int a = p[0], b = p[right], c = p[below], d = p[below + right];
    const int gy = a + b - c - d, gx = b + d - a - c;
    const unsigned magnitude = static_cast<unsigned>((gy < 0 ? -gy : gy) + (gx < 0 ? -gx : gx)) >> 1;
    if (magnitude <= threshold) return;
    bins[OrientationClass(gy, gx)] += magnitude;
    largest = magnitude > largest ? magnitude : largest;
    count += 1;
  }
  // Adds the walk's largest and count to h, as GradientSampling::Sample would have one by one;
  // the bins are the caller's.
  void AddCountsTo(EdgeDirectionHistogram& h) const {
    h.largest = largest > h.largest ? largest : h.largest;
    h.count += count;
    h.secondCount += count;
  }
};

}  // namespace DEC2DZarn
