// Checks every stage of the postal pipeline applies to the runs of a scan line: the longest run of
// bars of similar width and darkness between clearly lighter gaps (repairing bars split by a faint
// light line on the way), the quiet zone after a symbol, width conversions and run averages.
#pragma once

#include "core/containers.h"
#include "core/pixel_walk.h"
#include "core/scan_subroutine.h"
#include "core/value_types.h"
#include "postal/postal_records.h"

namespace DEC2DZarn {

struct PatternInfoForPostalDecoder {
  unsigned barLevel, gapLevel, barWidth, gapWidth;
};

class CommonPostalDecoder {
 public:
  using Elements = ArrayIterator<const ScanElement>;

  // Starts at the iterator's current element (a bar). Merges change scan for good; positions (may be
  // null when not wanted) receive the coordinates that enclose each bar.
  bool CheckRegularIntervals(const GrayImage& image, const PtrLineSegment& line, const Elements& elements,
                             bool checkGaps, unsigned minBars, unsigned maxBars, unsigned startLimit, unsigned contrast,
                             unsigned noiseTolerance, bool requireEnd, bool wantPositions,
                             const RegularIntervalInputData& input, CommonPostalDecoderOutputData* out,
                             StackInterface<ScanElement>* scan, StackInterface<unsigned>* positions) const;
  // The first encounter's and the candidate check's form.
  bool CheckRegularIntervals(const GrayImage& image, const PtrLineSegment& line, const Elements& elements,
                             bool checkGaps, unsigned minBars, unsigned startLimit, unsigned contrast,
                             unsigned noiseTolerance, bool requireEnd, CommonPostalDecoderOutputData* out,
                             StackInterface<ScanElement>* scan, StackInterface<unsigned>* positions) const;
  // The last judgment's form: a fixed bar count from a saved state.
  bool CheckRegularIntervals(const GrayImage& image, const PtrLineSegment& line, const Elements& elements,
                             bool checkGaps, unsigned minBars, unsigned maxBars, unsigned contrast,
                             unsigned noiseTolerance, const RegularIntervalInputData& input,
                             CommonPostalDecoderOutputData* out, StackInterface<ScanElement>* scan,
                             StackInterface<unsigned>* positions) const;

  bool CheckSame(unsigned tolerance, unsigned refWidth, unsigned refLevel, bool gap, unsigned* width, unsigned* level,
                 unsigned* removed, Elements* it, StackInterface<ScanElement>* scan) const;
  static bool CheckSimilarities(unsigned a, unsigned b, unsigned c, unsigned d, unsigned e, unsigned f);
  bool RecursiveCheckNoise(unsigned refWidth, unsigned* width, unsigned refLevel, unsigned* level, unsigned* removed,
                           Elements* it, StackInterface<ScanElement>* scan) const;
  bool CheckFirstNoise(unsigned tolerance, unsigned* width, unsigned* level, unsigned* removed, Elements* it,
                       StackInterface<ScanElement>* scan) const;
  bool CheckEndMarginCarefully(unsigned margin, unsigned darkLimit, unsigned lightLimit, const Elements& it) const;
  static unsigned ConvertLineCoordWidthToPixelWidth(unsigned w, const LineSegment& line);
  static unsigned ConvertPixelWidthToLineCoordWidth(unsigned w, const LineSegment& line);
  void GetPatternInfo(const Elements& it, PatternInfoForPostalDecoder* info, unsigned bars) const;

 private:
  // Replaces the 2 pairs elements after the current one and itself by the last of them, which takes
  // the current one's begin and the given level; the iterator then runs over the whole stack.
  static void Merge(unsigned pairs, unsigned level, Elements* it, StackInterface<ScanElement>* scan);
};

}  // namespace DEC2DZarn
