// The decode option of one DEC2D_Main call.
#pragma once

#include <cstdint>

#include "core/value_types.h"

namespace DEC2DZarn {

enum SearchMode : unsigned { kSearchMoving = 0, kSearchHandy = 1, kSearchFixMount = 2, kSearchSingleLine = 3 };

struct tagDecodeOption {
  bool forceCentralReading;  // window test even with central reading off
  bool windowValid;          // without it every central-reading test fails
  Rectangle window;          // central-reading window, inclusive
  unsigned searchMode;       // 0 moving, 1 handheld, 2 fixed mount; 3 and above: no code search
  unsigned searchStep;
  Rectangle imageRectangle;  // usable image area, inclusive
  bool useImageRectangle;
  bool matchCentralReadingForLabels;
  bool linearOnly;
  bool reservedFlag;
  // Per filter (0 black bold, 1 white bold, 2 moving average): bytes enable, priority, dx, dy.
  std::uint32_t dynamicFilter[3];
};

}  // namespace DEC2DZarn
