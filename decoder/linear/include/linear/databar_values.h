// Helpers of the GS1 DataBar decoders: the combinatorial value of a group of element widths, the
// binomial coefficient it uses, and the image segment of a DataBar character.
#pragma once

#include <cstdint>

#include "core/containers.h"
#include "core/pixel_walk.h"

namespace DEC2DZarn {

// Binomial coefficient in unsigned 32-bit arithmetic, divisions interleaved to stay exact.
unsigned Combination(unsigned n, unsigned r);

class RSSCalculation {
 public:
  // The value of the width group among all groups of its sum and size within the limits.
  static void CalcRSSValue(const StackInterface<unsigned>& widths, unsigned maxWidth, bool narrowRequired,
                           unsigned& value);
};

struct BarSymbolForRSS {
  std::uint32_t value;
  std::int32_t begin;
  std::int32_t end;
  LineSegment segment;

  // The character's image segment (swapped when reversed); true when it is at least minLength long.
  bool CalcLineSegment(const GrayImage& image, bool reversed, unsigned minLength, const PtrLineSegment& line);
};

}  // namespace DEC2DZarn
