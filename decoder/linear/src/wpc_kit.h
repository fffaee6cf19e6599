// What the UPC/EAN character split and the line reading share: an element's colour and measure,
// and how far a split's module sizes lie from the expected ones.
#pragma once

#include <cstdint>

#include "linear/wpc.h"

namespace DEC2DZarn {
namespace wpc_kit {

inline std::int64_t Abs64(std::int64_t v) { return v < 0 ? -v : v; }

inline bool IsBar(const PartialScanElement& e, bool inverted) { return inverted ? e.bright : !e.bright; }

// An element's measure for module counting: its noise weight, the width scaled by how far its level
// lies from the other colour, so that a blurred narrow element that never reaches full contrast
// counts as narrow.
inline std::int32_t Magnitude(const PartialScanElement& e) { return e.weight; }

// How far the module magnitudes of a split lie from the expected ones.
inline std::int64_t Misfit(unsigned u, std::int64_t barSum, std::int64_t spaceSum, std::int64_t eb, std::int64_t es) {
  return Abs64(es - spaceSum / (7 - static_cast<std::int64_t>(u))) + Abs64(eb - barSum / static_cast<std::int64_t>(u));
}

}  // namespace wpc_kit
}  // namespace DEC2DZarn
