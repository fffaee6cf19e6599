// The measurement of one character cell: its traced outline, outline signal, landmarks and region,
// with the resampled signal and the profile computed on first demand.
#pragma once

#include <cstdint>

#include "core/containers.h"
#include "core/edge_tracer.h"
#include "core/value_types.h"
#include "ocr/outline_signal.h"

namespace DEC2DZarn {

class CharacterStructure {
 public:
  static constexpr unsigned kCapacity = 1024;
  static constexpr int kMargin = 8;           // pixels kept from every image border
  static constexpr unsigned kMinEdgeStrength = 63;
  enum Landmark : int { kLeft = 0, kTop = 1, kRight = 2, kBottom = 3 };

  CharacterStructure();
  CharacterStructure(const CharacterStructure&) = delete;
  CharacterStructure& operator=(const CharacterStructure&) = delete;

  // Traces the character whose edge the tracer stands on (pairs with shift fraction bits). The
  // tracer ends where the walk ended. False when the character is refused.
  bool Set(const GrayImage& image, bool negative, EdgeTracer& tracer, int sin1, int cos1, int sin2, int cos2,
           int shift, bool smooth);
  // Forgets the signal and profile computed since the last Set, for a trace laid down by hand.
  void Invalidate() {
    differentialSignalReady = false;
    profileReady = false;
    rotated_ = false;
  }
  const DifferentialSignal& GetDifferentialSignal() const;
  const CharacterProfile2& GetProfile(const GrayImage& image, const ProfileCalculation& calculation) const;
  bool CalcRightPoint(const Line& line, Point& point) const;
  // The trace resampled to points (32 or 48) from the left landmark, with its start offsets and
  // powers, into out over storage of at least that many points; the cached signal is left alone.
  // Samples are made by it, for both counts from the same trace. False when nothing was traced.
  bool CalcSignal(unsigned points, DifferentialSignalStruct* storage, DifferentialSignal& out) const;

  static void Rotate(const Vector& origin, const Vector& p, int sin, int cos, int shift, Vector& out);
  static void UnRotate(const Vector& origin, const Vector& p, int sin, int cos, int shift, Vector& out);
  static void UnRotate(const Vector& origin, const Vector& p, int sin1, int cos1, int sin2, int cos2, int shift,
                       Vector& out);
  // The smoothed luminance of the gradient (binomial 3 x 3, then a cross of five).
  static unsigned GetSmoothedLuminance(const GrayImage& image, const std::uint16_t* p);

  // Read by the string reader and the correlation engine.
  mutable StackInterface<DifferentialSignalElement> signal;  // rotated to the left landmark on first use
  std::int32_t landmarks[4];
  mutable DifferentialSignal differentialSignal;
  mutable bool differentialSignalReady;
  mutable CharacterProfile2 profile;
  mutable bool profileReady;
  Region region;
  std::uint16_t meanThreshold;
  StackInterface<PointAndEdgePattern> outline;
  std::uint32_t outlineLength;
  // The mean edge strength of the last walk that came back to its start (for tests and tuning).
  std::uint32_t meanEdgeStrength;

 private:
  void CalcDifferentialSignal() const;
  void RotateToLeftLandmark() const;
  void CalcProfile(const GrayImage& image, const ProfileCalculation& calculation) const;

  DifferentialSignalElement signalStorage_[kCapacity];
  mutable DifferentialSignalStruct resampled_[48];
  mutable bool rotated_ = false;
  mutable std::uint32_t relative_[4] = {};  // landmark positions after the left one, taken before rotating
  mutable short profileStorage_[ProfileCalculation::kValues];
  PointAndEdgePattern outlineStorage_[kCapacity];
  // The tracer's pixel after each step, from the start pixel: the gradients are taken once the walk
  // has come back, so a walk that fails on the way measures none.
  std::ptrdiff_t steps_[kCapacity];
};

}  // namespace DEC2DZarn
