// Outline signals and profiles of a character: the records a read character and a stored sample
// share, and the static arithmetic that measures and compares them. Nothing here allocates.
#pragma once

#include <cstdint>

#include "core/code_grid.h"
#include "core/containers.h"
#include "core/value_types.h"

namespace DEC2DZarn {

// Floor square root by Newton's iteration from above, 64-bit signed division; 0 for n <= 0.
std::int64_t OcrSquareRoot(std::int64_t n);

// One step of a traced outline: the gradient in the reading frame and the length walked so far.
struct DifferentialSignalElement {
  std::int16_t dx;
  std::int16_t dy;
  std::int32_t position;
};

struct DifferentialSignalStruct {
  std::int16_t dx;
  std::int16_t dy;
};

// A resampled outline signal aligned on its landmarks.
struct DifferentialSignal {
  const DifferentialSignalStruct* points;
  std::uint32_t count;            // 48, 32, or 0 for a sample without signals
  std::uint32_t startOffsets[4];  // landmarks left, top, right, bottom as point indices
  long long norm;                 // isqrt of the sum of dx^2 + dy^2
  long long halfNorm;             // isqrt of half that sum, not norm / sqrt 2

  // Rotates the signal in place so that element start comes first; positions stay increasing.
  static void GetRotatedSignal(int start, StackInterface<DifferentialSignalElement>& signal);
  // Resamples to count points (mean over equal parts of the outline) into out, emptied first.
  // False when the signal is empty or out cannot hold count points.
  static bool GetSignal(unsigned count, const VirtualArray<const DifferentialSignalElement>& signal,
                        StackInterface<DifferentialSignalStruct>& out);
  static void CalcPowers(const StackInterface<DifferentialSignalStruct>& signal, long long& power, long long& half);
  static void CalcPowers(const DifferentialSignalStruct* points, unsigned count, long long& power, long long& half);
  // Outline correlation of sample a and measured b (16.16); 0 when the counts differ, a start lies
  // outside its signal or a power is 0.
  static void Compare(bool negative, int startA, const DifferentialSignal& a, int startB, const DifferentialSignal& b,
                      int minShift, int maxShift, bool earlyStop, int& correlation);
};

// A 135-value profile with its power.
struct CharacterProfile2 {
  VirtualArray<const short> profile;
  long long power;

  static int Compare(bool negative, const VirtualArray<const short>& a, long long powerA,
                     const VirtualArray<const short>& b, long long powerB, int& correlation);
  static void CalcPower(const VirtualArray<const short>& profile, long long& power);
  // The 128 differences along the mesh's four rings; false unless the profile holds 135 values and
  // out room for 128.
  static bool CalcEdgeProfile(const VirtualArray<const short>& profile, StackInterface<short>& out);
};

// Measures a profile on the 9 x 15 mesh spanning a region.
class ProfileCalculation {
 public:
  static constexpr unsigned kColumns = 9;
  static constexpr unsigned kRows = 15;
  static constexpr unsigned kValues = kColumns * kRows;

  ProfileCalculation();
  ProfileCalculation(const ProfileCalculation&) = delete;
  ProfileCalculation& operator=(const ProfileCalculation&) = delete;

  // Luminance minus threshold at the mesh points of region (1/256 pixel) into out, emptied first.
  bool GetProfile(const GrayImage& image, const Region& region, unsigned short threshold, bool unused,
                  StackInterface<short>& out) const;

 private:
  mutable CommonCodeGrid grid_;
  mutable CommonCodeMesh mesh_;
  Line columnStorage_[kColumns];
  Line rowStorage_[kRows];
  Point meshStorage_[kValues];
};

}  // namespace DEC2DZarn
