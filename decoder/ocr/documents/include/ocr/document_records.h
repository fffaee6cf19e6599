// What a document reader reports per read character besides the text.
#pragma once

#include <cstdint>

#include "core/value_types.h"

namespace DEC2DZarn {

// One read character: its match (16.16, 0..65535), the cell's corners in whole pixels in the order
// of the cell's Region, the character, and the cell's extents along x and y.
struct CharacterOptionalData {
  std::int32_t correlation;
  Point corners[4];
  char character;
  std::int32_t width;
  std::int32_t height;
};

}  // namespace DEC2DZarn
