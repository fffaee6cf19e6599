// The decode option of one DEC2D_Main call, and the one place that fills it from the settings for
// its two writers: DEC2D_Main when the caller gives none, and the application.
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

// What both writers fill alike: the code-search mode and its companions. /detail_of_decoder/
// code_search_mode MOVING 0, HANDY 1, FIX_MOUNT 2 and SINGLE_LINE 3 map onto the search modes (the
// single-line read bypasses the search, which then runs handheld); any other value leaves the mode.
inline void FillSearchOption(std::int32_t codeSearchMode, unsigned searchStep, const Rectangle& window,
                             tagDecodeOption& o) {
  o.forceCentralReading = false;
  o.windowValid = true;
  o.window = window;
  switch (codeSearchMode) {
    case 0: o.searchMode = kSearchMoving; break;
    case 1: o.searchMode = kSearchHandy; break;
    case 2: o.searchMode = kSearchFixMount; break;
    case 3: o.searchMode = kSearchHandy; break;
    default: break;
  }
  o.searchStep = searchStep;
  o.imageRectangle = Rectangle{0, 0, 639, 479};
  o.useImageRectangle = false;
  o.matchCentralReadingForLabels = true;
  o.linearOnly = false;
  o.reservedFlag = false;
}

// The option DEC2D_Main makes when the caller gives none: the central window from the image size
// (32-bit products, truncating divisions), the filters' enable bytes cleared and their other bytes kept.
inline void DefaultDecodeOption(unsigned width, unsigned height, std::int32_t codeSearchMode, unsigned searchStep,
                                tagDecodeOption& o) {
  const std::int32_t w = static_cast<std::int32_t>(width);
  const std::int32_t h = static_cast<std::int32_t>(height);
  Rectangle window;
  window.left = static_cast<std::int32_t>(width / 2) - (200 * w) / 1504;
  window.right = window.left + (200 * w) / 752;
  window.top = static_cast<std::int32_t>(height / 2) - (50 * h) / 960;
  window.bottom = window.top + (50 * h) / 480;
  FillSearchOption(codeSearchMode, searchStep, window, o);
  for (std::uint32_t& word : o.dynamicFilter) word &= ~0xFFu;
}

// The application's option: a fixed central window on the 640 x 480 frame, and each filter word's
// enable byte from its filter's enable setting (black bold, white bold, moving average), the rest 0.
inline void ApplicationDecodeOption(std::int32_t codeSearchMode, unsigned searchStep, const bool (&filterEnables)[3],
                                    tagDecodeOption& o) {
  FillSearchOption(codeSearchMode, searchStep, Rectangle{220, 215, 420, 265}, o);
  for (int i = 0; i < 3; ++i) o.dynamicFilter[i] = filterEnables[i] ? 1u : 0u;
}

}  // namespace DEC2DZarn
