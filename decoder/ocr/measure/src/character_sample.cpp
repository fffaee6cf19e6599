/*
 * Checks that a stored character sample agrees with itself before it is used for comparison: the
 * norms are computed again from the values, and offsets and sizes are held to their ranges.
 * ValidateSample tests the profile first, then either requires everything else to be zero, for a
 * sample with a profile only, or checks both signals. The first fault found is the one reported.
 */
#include "ocr/character_sample.h"

namespace DEC2DZarn {

namespace {

// The sum is taken in 64 bits since a single point can add up to 2^31. With 48 points of (3, 4) it
// is 1200, so norm must be 34 and halfNorm, from 600, must be 24.
SampleFault CheckSignal(const DifferentialSignal& s, unsigned count) {
  if (s.count != count || s.points == nullptr) return SampleFault::kSignalCount;
  std::int64_t sum = 0;
  for (unsigned i = 0; i < count; ++i) {
    sum += static_cast<std::int64_t>(s.points[i].dx) * s.points[i].dx + static_cast<std::int64_t>(s.points[i].dy) * s.points[i].dy;
  }
  if (s.norm == 0 || s.norm != OcrSquareRoot(sum)) return SampleFault::kNorm;
  if (s.halfNorm == 0 || s.halfNorm != OcrSquareRoot(sum >> 1)) return SampleFault::kHalfNorm;
  // The signal starts at its first landmark, so that offset is 0; the others are point indices and
  // must stay below count.
  if (s.startOffsets[0] != 0) return SampleFault::kFirstOffset;
  for (std::uint32_t o : s.startOffsets) {
    if (o >= count) return SampleFault::kOffsetRange;
  }
  return SampleFault::kNone;
}

}  // namespace

const char* SampleFaultName(SampleFault fault) {
  switch (fault) {
    case SampleFault::kNone: return "none";
    case SampleFault::kProfileLength: return "profile length";
    case SampleFault::kProfileNorm: return "profile norm";
    case SampleFault::kProfileOnlyHere: return "profile-only sample outside a profile-only font";
    case SampleFault::kSignalCount: return "signal count";
    case SampleFault::kNorm: return "norm";
    case SampleFault::kHalfNorm: return "half norm";
    case SampleFault::kFirstOffset: return "start offset 0";
    case SampleFault::kOffsetRange: return "start offset range";
    case SampleFault::kWidthHeight: return "width or height";
    case SampleFault::kSize: return "size";
    case SampleFault::kProfileOnlyFields: return "profile-only sample with other members";
  }
  return "unknown";
}

// The length test must come first, as the power is computed over the profile's values. The stored
// norm has to match exactly, and zero is refused even when it matches.
SampleFault ValidateSample(const CharacterSample& sample, bool profileOnlyAllowed) {
  if (sample.profile.data == nullptr || sample.profile.count != ProfileCalculation::kValues) {
    return SampleFault::kProfileLength;
  }
  long long power = 0;
  CharacterProfile2::CalcPower(sample.profile, power);
  if (sample.profileNorm == 0 || sample.profileNorm != power) return SampleFault::kProfileNorm;
  // All four conditions are needed: a sample with a zero count but a points pointer is not taken
  // as profile-only and fails later with kSignalCount.
  const bool profileOnly = sample.signal48.count == 0 && sample.signal32.count == 0 && sample.signal48.points == nullptr &&
                           sample.signal32.points == nullptr;
  if (profileOnly) {
    if (!profileOnlyAllowed) return SampleFault::kProfileOnlyHere;
    const DifferentialSignal* signals[2] = {&sample.signal48, &sample.signal32};
    for (const DifferentialSignal* s : signals) {
      if (s->norm != 0 || s->halfNorm != 0 || s->startOffsets[0] != 0 || s->startOffsets[1] != 0 ||
          s->startOffsets[2] != 0 || s->startOffsets[3] != 0) {
        return SampleFault::kProfileOnlyFields;
      }
    }
    if (sample.size != 0 || sample.width != 0 || sample.height != 0) return SampleFault::kProfileOnlyFields;
    return SampleFault::kNone;
  }
  const SampleFault f48 = CheckSignal(sample.signal48, 48);
  if (f48 != SampleFault::kNone) return f48;
  const SampleFault f32 = CheckSignal(sample.signal32, 32);
  if (f32 != SampleFault::kNone) return f32;
  if (sample.width <= 0 || sample.height <= 0 || sample.width >= 32768) return SampleFault::kWidthHeight;
  if (sample.size <= 0 || (sample.size & 1) != 0) return SampleFault::kSize;
  return SampleFault::kNone;
}

}  // namespace DEC2DZarn
