// A substitute label that reports where a Data Matrix symbol was found but not decoded.
#pragma once

#include "core/decoded_label.h"
#include "core/value_types.h"

namespace DEC2DZarn {

struct BadRead {
  // "BAD READ(x=<cx>,y=<cy>)!" at the region's centre; false (label reset) for other symbologies.
  static bool CreateBadReadLabel(tagSymbology symbology, const Region& region, DecodedLabel& label);
};

}  // namespace DEC2DZarn
