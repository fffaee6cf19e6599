/*
 * Passes element widths on to the RSS value routine and maps a symbol's two ends to a segment in
 * the image.
 */
#include "linear/databar_values.h"

#include "core/geometry.h"

namespace DEC2DZarn {

void RSSCalculation::CalcRSSValue(const StackInterface<unsigned>& widths, unsigned maxWidth, bool narrowRequired,
                                  unsigned& value) {
  value = RSSValueOf(widths.first, static_cast<int>(widths.Count()), static_cast<int>(maxWidth), narrowRequired);
}

bool BarSymbolForRSS::CalcLineSegment(const GrayImage& image, bool reversed, unsigned minLength,
                                      const PtrLineSegment& line) {
  // A reversed read swaps the ends, so start follows reading order. The segment is filled even if
  // the length test fails.
  line.CalcLineCoordPoint(image, reversed ? end : begin, segment.start);
  line.CalcLineCoordPoint(image, reversed ? begin : end, segment.end);
  return static_cast<unsigned>(Geometry::CalcManhattanDistance(segment)) >= minLength;
}

}  // namespace DEC2DZarn
