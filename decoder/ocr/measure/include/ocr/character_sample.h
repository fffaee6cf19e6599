// One stored reference glyph of a table font, and the check every generated table must pass.
#pragma once

#include <cstddef>
#include <cstdint>

#include "core/containers.h"
#include "ocr/outline_signal.h"

namespace DEC2DZarn {

struct CharacterSample {
  char character;  // signed: 0xA3, 0xAC and 0xE5 compare negative
  DifferentialSignal signal48;
  DifferentialSignal signal32;
  std::int32_t size;    // outline length, 200 per straight step and 141 per corner step
  std::int32_t width;   // Chebyshev length of the region's top edge, 1/256 pixel
  std::int32_t height;  // Chebyshev length of its left edge
  VirtualArray<const short> profile;
  long long profileNorm;

  // A full sample; the profile's norm comes before its length here.
  constexpr CharacterSample(char c, const DifferentialSignalStruct* points48, unsigned count48, unsigned o480,
                            unsigned o481, unsigned o482, unsigned o483, long long norm48, long long halfNorm48,
                            const DifferentialSignalStruct* points32, unsigned count32, unsigned o320, unsigned o321,
                            unsigned o322, unsigned o323, long long norm32, long long halfNorm32, int sampleSize,
                            int sampleWidth, int sampleHeight, const short* values, long long norm, unsigned length)
      : character(c),
        signal48{points48, count48, {o480, o481, o482, o483}, norm48, halfNorm48},
        signal32{points32, count32, {o320, o321, o322, o323}, norm32, halfNorm32},
        size(sampleSize),
        width(sampleWidth),
        height(sampleHeight),
        profile{values, length},
        profileNorm(norm) {}
  // A profile-only sample: no signals, no size.
  constexpr CharacterSample(char c, const short* values, long long norm, unsigned length)
      : character(c),
        signal48{nullptr, 0, {0, 0, 0, 0}, 0, 0},
        signal32{nullptr, 0, {0, 0, 0, 0}, 0, 0},
        size(0),
        width(0),
        height(0),
        profile{values, length},
        profileNorm(norm) {}
};

// The block of constant data of one full sample: profile, padding, 32-point and 48-point signals.
struct CharacterSampleBlock {
  short profile[135];
  short zero;
  DifferentialSignalStruct signal32[32];
  DifferentialSignalStruct signal48[48];
};
static_assert(sizeof(CharacterSampleBlock) == 592, "a full sample's block is 592 bytes");
static_assert(offsetof(CharacterSampleBlock, signal32) == 272, "the 32-point signal at 272");
static_assert(offsetof(CharacterSampleBlock, signal48) == 400, "the 48-point signal at 400");

// The block of a profile-only sample: its profile and the padding, the first 272 bytes of a full one.
struct CharacterProfileBlock {
  short profile[135];
  short zero;
};
static_assert(sizeof(CharacterProfileBlock) == 272, "a profile-only block is 272 bytes");

// What is wrong with a sample, the first fault found.
enum class SampleFault {
  kNone,
  kProfileLength,       // not 135 values, or no profile
  kProfileNorm,         // not the floor root of the sum of squares, or 0
  kProfileOnlyHere,     // a sample without signals in a font compared by more than profiles
  kSignalCount,         // signal48 not 48 points or signal32 not 32
  kNorm,                // a signal's norm not the floor root of its sum, or 0
  kHalfNorm,            // a signal's halfNorm not the floor root of half its sum, or 0
  kFirstOffset,         // start offset 0 not 0
  kOffsetRange,         // a start offset not below the count
  kWidthHeight,         // width or height not positive, or width 32,768 or more
  kSize,                // size not positive and even
  kProfileOnlyFields,   // a profile-only sample with a size, width, height or signal member set
};

const char* SampleFaultName(SampleFault fault);

// Checks a sample against every invariant of the tables; profileOnlyAllowed for the font compared
// by profiles alone (E-13B).
SampleFault ValidateSample(const CharacterSample& sample, bool profileOnlyAllowed);

}  // namespace DEC2DZarn
