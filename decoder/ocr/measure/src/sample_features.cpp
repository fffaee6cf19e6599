/*
 * Gathers one traced character's outline signals at 48 and 32 points, grey profile, norm and box
 * size into a single record.
 */
#include "ocr/sample_features.h"

#include "core/geometry.h"

namespace DEC2DZarn {

bool MeasureSample(const GrayImage& image, const CharacterStructure& traced, const ProfileCalculation& calculation,
                   SampleFeatures& out) {
  out.block = CharacterSampleBlock{};
  if (!traced.CalcSignal(48, out.block.signal48, out.signal48)) return false;
  if (!traced.CalcSignal(32, out.block.signal32, out.signal32)) return false;
  const CharacterProfile2& profile = traced.GetProfile(image, calculation);
  // GetProfile returns a reference either way, so success shows only in the flag and the count.
  if (!traced.profileReady || profile.profile.count != ProfileCalculation::kValues) return false;
  for (unsigned i = 0; i < ProfileCalculation::kValues; ++i) out.block.profile[i] = profile.profile[i];
  out.profileNorm = profile.power;
  out.size = static_cast<std::int32_t>(traced.outlineLength);
  // Chebyshev distance takes the larger axis difference: an edge 30 across and 4 down measures 30.
  out.width = Geometry::CalcChebyshevDistance(traced.region.corner[0], traced.region.corner[1]);
  out.height = Geometry::CalcChebyshevDistance(traced.region.corner[0], traced.region.corner[3]);
  out.steps = traced.signal.Count();
  return true;
}

}  // namespace DEC2DZarn
