// Small tools on a character cell given as a region: its ink threshold from a histogram, the
// region fitted around its ink, and the (character, correlation) pairs of candidate readings.
#pragma once

#include <cstdint>

#include "core/containers.h"
#include "core/value_types.h"

namespace DEC2DZarn {

struct CharacterAndCorrelation {
  char character;
  std::int32_t correlation;

  // The entry with the strictly highest correlation, the first of equal ones; false when empty.
  static bool GetMaxCorrelation(const VirtualArray<CharacterAndCorrelation>& list, char& character, int& correlation);
};

class CalcThresholdSubroutine {
 public:
  // The threshold (10-bit) of a region in whole pixels; always true.
  bool Start(const GrayImage& image, const Region& region, unsigned short& threshold) const;
  // The per-pixel step: counts the pixel, answers false (go on).
  bool Start(const GrayImage& image, const PtrPoint& point) const;

  mutable std::uint32_t histogram[256] = {};
  mutable std::uint32_t count = 0;
};

class CalcMultiBlockStructureSubroutine {
 public:
  // The cell threshold and the region fitted onto the outermost edge points of a region in 1/256
  // pixel. False when a corner lies within a pixel of the frame, no edge point was found or two
  // fitted sides do not cross.
  bool Start(const GrayImage& image, const Region& region, unsigned short& threshold, Region& fitted) const;
  // The per-pixel step: one edge point; answers false (go on).
  bool Start(const GrayImage& image, const PtrPoint& point) const;
  // Sub-pixel edge point of the 2 x 2 cell at a pixel for a threshold, with k fraction bits.
  static bool CalcEdgePoint(const GrayImage& image, PtrPoint pixel, unsigned short threshold, unsigned k, Point& point);

  mutable std::uint16_t threshold_ = 0;
  mutable Line sides_[4] = {};                    // top, right, bottom, left
  mutable std::int32_t extremes_[4] = {};         // smallest horizontal, smallest vertical, largest horizontal, largest vertical
  mutable std::int32_t coefficients_[4][2] = {};  // smallest vertical, largest horizontal, largest vertical, smallest horizontal
  mutable unsigned edgePoints_ = 0;
  CalcThresholdSubroutine thresholdSubroutine_;
};

}  // namespace DEC2DZarn
