// Character regions of the OCR G2 edge-tracer search: the traced edge points measured against the
// search line (along it and across it, 1/256 pixel), the ink of every one-pixel column, runs of
// columns of one polarity made into regions, their character height, and the splits and cuts the
// reading needs. Every table is bounded; a full one answers false.
#pragma once

#include <cstdint>

#include "core/containers.h"
#include "core/value_types.h"
#include "ocr/string_search_records.h"

namespace DEC2DZarn {

class CharacterRegions : public StringSearcherRecords {
 public:
  using Points = StackInterface<PointAndEdgePatternAndCoord>;
  using Regions = StackInterface<RegionAndRange>;

  // Edge kinds by pattern: A darker on the positive-across side, B on the negative-across side.
  static bool IsKindA(bool vertical, unsigned pattern);
  static bool IsKindB(bool vertical, unsigned pattern);
  // The ink span of a column for a polarity: lo, hi across.
  static void Span(const HeightRange& r, bool negative, std::int32_t& lo, std::int32_t& hi) {
    lo = negative ? r.lowestB : r.lowestA;
    hi = negative ? r.highestA : r.highestB;
  }

  static bool CalcVerticalLine(int k, const Line& line, Line& out);
  static bool CalcCoords(bool vertical, const Line& line, int k, Points& points);
  // The same, the order found on keys (as many as the points) and the points then moved once.
  static bool CalcCoords(bool vertical, const Line& line, int k, Points& points,
                         VirtualArray<StringSearcherRecords::AlongKey> keys);
  static bool CalcHeights(bool vertical, Points& points);
  static void CalcMaxHeight(bool vertical, int index, const Points& points, HeightRange& range);
  static void UpdateHeightRange(bool vertical, const PointAndEdgePatternAndCoord& point, bool& a, bool& b,
                                HeightRange& range);

  // Continuity: whether a contour of point index's column already has points in the column before.
  static bool JudgeRange(const Range& range, const Points& points, int index);
  // The character test: reaches above and below the line within the minChar bounds and is tall or
  // wide enough.
  static bool JudgeRange(int minChar, int h, const Range& along, const Range& across);
  static bool JudgeSignHeight(int h, const Range& along, const Range& across);
  static bool JudgeBiggerHeight(int h, const Range& along, const Range& across);

  // The four corners of the cell over along x across from the line; false when the line has no
  // usable coefficient for the reading axis.
  static bool MakeCell(bool vertical, const Line& line, const Range& along, const Range& across, Region& cell);

  static bool CalcRegions(const GrayImage& image, bool vertical, bool negative, bool small, bool splitUnderline,
                          int minChar, int h, const Line& line, int k, const Points& points, Regions& regions);
  static bool CalcHeight(int h, int seedPos, int minChar, const Regions& regions, Regions& scratch, int& height);
  static bool SplitWideRegions(const GrayImage& image, bool vertical, bool negative, int minChar, int h,
                               const Line& line, const Points& points, int maxWidth, Regions& regions, Regions& scratch);
  static bool SplitRegion(bool vertical, bool negative, int h, const Line& line, const Points& points, int maxWidth,
                          const RegionAndRange& region, RegionAndRange& first, RegionAndRange& rest);
  static bool CutDistantRegions(const GrayImage& image, int seedPos, bool vertical, int h, const Line& line,
                                bool small, int reachLeft, int reachRight, Regions& regions);
  static bool SplitRegionToHalf(const GrayImage& image, bool vertical, bool negative, int h, const Line& line,
                                const RegionAndRange& region, const Points& points, int maxWidth,
                                RegionAndRange& first, RegionAndRange& second);
  static bool CalcCompositeCharacterRegion(bool reverse, bool vertical, const Line& line, int minChar, int h,
                                           const Regions& regions, int from, int to, BasicRegionAndRange& cell,
                                           BasicRegionAndRange& altCell);
  static void Reverse(BasicRegionAndRange& cell);

 private:
  // Cuts region at cut into two parts over the points of each; false when a part has none.
  static bool CutAt(bool vertical, bool negative, const Line& line, const Points& points,
                    const RegionAndRange& region, std::int32_t cut, RegionAndRange& first, RegionAndRange& rest);
  // The point with the smallest column span with along in [lo, hi]; false when none.
  static bool ThinnestPoint(bool negative, const Points& points, std::int32_t lo, std::int32_t hi, std::int32_t& along);
};

}  // namespace DEC2DZarn
