// Bar heights of a found stretch turned into bar states: the coarse measurement sweeps sample lines
// parallel to the scan line out to both side boundaries and counts on how many each bar is dark;
// the fine one takes the tracked bars' extensions. The states join the symbol's state string
// without repeating the bars the previous stretch read.
#pragma once

#include "core/containers.h"
#include "core/scan_subroutine.h"
#include "core/value_types.h"
#include "postal/bar_analyzer.h"
#include "postal/postal_propertys.h"
#include "postal/postal_records.h"
#include "postal/sequential_process.h"

namespace DEC2DZarn {

// Samples the walk into stack like PickLineWalk, but ends it at the image border (never wrapping to
// another row) or when the stack is full; true when the whole walk was sampled.
bool BoundedPickLineWalk(const GrayImage& image, const PtrLineSegment& walk, StackInterface<PickLineElement>* stack);
// Samples the line every pixel of its length, interpolated between the four nearest pixels, with
// positions in line coordinates (0 at the start, the squared length at the end). A pixel walk steps
// 1.4 pixels on a diagonal, where a bar two pixels wide then shows one dark sample instead of two.
// Ends at the image border or when the stack is full; true when the whole line was sampled.
bool UnitStepLineWalk(const GrayImage& image, const LineSegment& line, StackInterface<PickLineElement>* stack);

class BarHeightConverter {
 public:
  static constexpr unsigned kMaxBars = 100;
  // 0: extensions from the stretch's reach words; 1, 2, 3: from the bar spacing times 3/2, 2, 26/10.
  enum BAR_HEIGHT_JUDGE_TYPE : unsigned { kFromReach = 0, kSpacing15 = 1, kSpacing20 = 2, kSpacing26 = 3 };

  BarHeightConverter(const PostalSequentialProcess& process, const PostalBarAnalyzer& analyzer,
                     const PostalPropertys& propertys)
      : process_(&process), analyzer_(&analyzer), propertys_(&propertys) {}

  // Height measurement. False (the stretch fails) for a span of 0 or no interval either way.
  bool EstimateBarEdgeHeight(unsigned span, BAR_HEIGHT_JUDGE_TYPE type, const StackInterface<unsigned>& positions,
                             unsigned* first, unsigned* second) const;
  void CalcSideLine(const GrayImage& image, bool fourState, const PostalDumbbellData& stretch, const Point* ends,
                    const unsigned* first, const unsigned* second, LineSegment* firstPair, LineSegment* secondPair) const;
  void SetPostalRegion(const GrayImage& image, bool side, unsigned mode, const LineSegment* firstPair,
                       const LineSegment* secondPair, Region* region) const;
  void CalcBarHeight(const GrayImage& image, bool fourState, unsigned maxSteps, const unsigned* first,
                     const unsigned* second, const PostalDumbbellData& stretch, const CommonPostalDecoderOutputData& bars,
                     const LineSegment* firstPair, const LineSegment* secondPair,
                     const ArrayIterator<const ScanElement>& elements, const StackInterface<unsigned>& positions,
                     PickLineToolSet* tools, unsigned (*counters)[kMaxBars]) const;
  void CountUpBlackBarHeight(const ArrayIterator<const ScanElement>& elements, unsigned from, unsigned to,
                             unsigned threshold, ArrayIterator<const PickLineElement>* samples, unsigned length,
                             ArrayIterator<const unsigned>* positions, unsigned* counters) const;
  bool CalcOverlapBarAmount(const GrayImage& image, const PostalDumbbellData& stretch,
                            const ArrayIterator<const ScanElement>& elements, const CommonPostalDecoderOutputData& bars,
                            const PostalDecodeData& data, const LineSegment& previous, const PickLineToolSet& tools,
                            unsigned* overlap) const;

  // State values.
  bool ConvertBarHightToStateValue(bool fourState, const PostalDumbbellData& stretch, unsigned levels,
                                   const unsigned* upper, const unsigned* lower, unsigned n, PostalDecodeData* data) const;
  bool ConvertBarLengthToStateValue(bool fourState, const int* top, const int* bottom, const int* total, unsigned scale,
                                    const int* widths, unsigned n, PostalDecodeData* data) const;
  void DecideBarHeight(const unsigned* heights, unsigned levels, unsigned n, bool* out) const;
  bool CheckBarHeight(const unsigned* heights, unsigned n, bool* out) const;
  void DecideBarHeightWithBetweenClassVariance(const unsigned* heights, unsigned levels, unsigned n, bool* out) const;
  bool EstimateBarHeight(const int* top, const int* bottom, const int* total, unsigned scale, const int* widths,
                         unsigned n, bool* topLong, bool* bottomLong) const;
  bool EstimateBarHeightForOneSide(const int* values, unsigned scale, const int* widths, unsigned n, bool* out) const;
  bool CheckReverseDirectionForTwo(const int* top, const int* bottom, unsigned n) const;
  void AsignBarFourStateValue(unsigned n, const bool* topLong, const bool* bottomLong, StackInterface<char>* out) const;
  void AsignBarTwoStateValue(unsigned n, const bool* longBar, StackInterface<char>* out) const;
  bool CombineStateValueData(unsigned n, const PostalDumbbellData& stretch, unsigned overlap, PostalDecodeData* data) const;
  bool StoreStateValue(unsigned overlap, ArrayIterator<const char>* states, StackInterface<char>* target) const;
  void FlipVertical(ArrayIterator<const char>* states, StackInterface<char>* out) const;

 private:
  const PostalSequentialProcess* process_;
  const PostalBarAnalyzer* analyzer_;
  const PostalPropertys* propertys_;
};

}  // namespace DEC2DZarn
