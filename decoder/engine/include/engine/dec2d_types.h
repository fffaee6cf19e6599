// Types shared between the decoder's C interface and its implementation.
#pragma once

#include <cstdint>

namespace DEC2DZarn {
class SymbologyIdentifier;
struct RateForTuningResult;
}  // namespace DEC2DZarn

struct tagStructuredAppend;

// Four corners, laid out as a Region.
struct tagDEC2D_REGION {
  struct {
    std::int32_t x;
    std::int32_t y;
  } corner[4];
};

// What the result callback receives; it points into the decoder's label for one callback only.
struct tagDecodedLabel {
  const DEC2DZarn::SymbologyIdentifier* identifier;
  const char* data;
  std::uint32_t length;
  bool negative;
  const tagDEC2D_REGION* region;
  const tagStructuredAppend* structuredAppend;
  const DEC2DZarn::RateForTuningResult* tuningResult;
  std::int32_t angle;
};

typedef bool (*DEC2D_Callback)(void* context, const tagDecodedLabel* label);
