// The fields in which two scan windows differ, for the differential tests of the fixed-count window
// forms ("" when they agree); iterator positions are compared as offsets.
#pragma once

#include <cstdint>
#include <string>

#include "window/scan_window.h"

namespace DEC2DZarn {

// Gathers every mismatch into one string instead of stopping at the first, so a failed test shows
// them together: scalar fields first, then the iterator, then the elements both windows hold.
inline std::string WindowDiffers(const CommonPartialScanData& a, const CommonPartialScanData& b) {
  std::string d;
  auto field = [&](const char* name, std::int64_t x, std::int64_t y) {
    // Counts of 8 and 7 append " count 8/7", a's value first; the leading space separates the
    // entries.
    if (x != y) d += std::string(" ") + name + " " + std::to_string(x) + "/" + std::to_string(y);
  };
  field("count", a.count, b.count);
  field("mode", a.mode, b.mode);
  field("contrast", a.contrast, b.contrast);
  field("maxWhite", a.maxWhite, b.maxWhite);
  field("minBlack", a.minBlack, b.minBlack);
  field("highLevel", a.highLevel, b.highLevel);
  field("lowLevel", a.lowLevel, b.lowLevel);
  field("maxBlack", a.maxBlack, b.maxBlack);
  field("minWhite", a.minWhite, b.minWhite);
  field("weakestBlackWeight", a.weakestBlackWeight, b.weakestBlackWeight);
  field("weakestWhiteWeight", a.weakestWhiteWeight, b.weakestWhiteWeight);
  field("weakestBlackIndex", a.weakestBlackIndex, b.weakestBlackIndex);
  field("weakestWhiteIndex", a.weakestWhiteIndex, b.weakestWhiteIndex);
  field("deletedBlackWeight", a.deletedBlackWeight, b.deletedBlackWeight);
  field("deletedWhiteWeight", a.deletedWhiteWeight, b.deletedWhiteWeight);
  field("preferWhite", a.preferWhite, b.preferWhite);
  field("previousLevel", a.previousLevel, b.previousLevel);
  // Both windows must walk the same line, since subtracting positions from different arrays is
  // undefined. The offset is set against 0, so " current 2/0" means a stands two elements past b.
  field("current", a.iterator.current - b.iterator.current, 0);
  field("first", a.iterator.first - b.iterator.first, 0);
  field("last", a.iterator.last - b.iterator.last, 0);
  field("step", a.iterator.step, b.iterator.step);
  // Stops at the smaller count: with 8 and 6, elements 0 to 5 are compared and the count entry
  // alone tells of the other two.
  for (int k = 0; k < a.count && k < b.count; ++k) {
    const PartialScanElement &x = a.elements[k], &y = b.elements[k];
    if (x.bright != y.bright || x.level != y.level || x.begin != y.begin || x.end != y.end || x.length != y.length ||
        x.weight != y.weight) {
      // Only the index is given, once, however many of the element's fields differ.
      d += " element " + std::to_string(k);
    }
  }
  return d;
}

}  // namespace DEC2DZarn
