// The features a stored sample holds, measured from a traced character exactly as a read character
// is measured: both signals from the same trace, the profile against the mean local threshold.
#pragma once

#include <cstdint>

#include "ocr/character_sample.h"
#include "ocr/character_structure.h"

namespace DEC2DZarn {

struct SampleFeatures {
  CharacterSampleBlock block;
  DifferentialSignal signal48;  // points into block
  DifferentialSignal signal32;
  std::int32_t size;
  std::int32_t width;
  std::int32_t height;
  long long profileNorm;
  unsigned steps;  // trace steps of the outline
};

// From a structure after an accepted Set on image. False when a signal or the profile cannot be had.
bool MeasureSample(const GrayImage& image, const CharacterStructure& traced, const ProfileCalculation& calculation,
                   SampleFeatures& out);

}  // namespace DEC2DZarn
