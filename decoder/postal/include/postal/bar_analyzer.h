// The small group of bars (at most seven) tracked at one end of a candidate symbol: their
// orientation, how far each reaches on either side of the scan line, whether the group shows two
// bar lengths or three, the length thresholds, dividing points and the class averages. Lengths are
// in tenths of a pixel.
#pragma once

#include "core/containers.h"
#include "core/value_types.h"
#include "postal/postal_propertys.h"
#include "postal/postal_records.h"
#include "postal/sequential_process.h"

namespace DEC2DZarn {

struct IndexWithValue {
  int index;
  int value;
};

// Sorts by value, ascending, through a binary heap whose root is the largest value.
void SortIndexWithValue(IndexWithValue* list, unsigned count);

class PostalBarAnalyzer {
 public:
  static constexpr unsigned kGroupBars = 7;

  PostalBarAnalyzer(const PostalSequentialProcess& process, const PostalPropertys& propertys)
      : process_(&process), propertys_(&propertys) {}

  bool CheckPointdirection(const LineSegment& s, const Point& p, const Point& q) const;
  // Every bar from the iterator's current one made to run from its top to its bottom as seen from
  // the scan line; false for a bar within one sixteenth of a turn of the scan direction.
  bool AlignBardirection(unsigned count, const LineSegment& scan, ArrayIterator<LineSegment>* bars) const;
  bool MeasureBarHeight(const LineSegment& scan, unsigned count, unsigned scale, ArrayIterator<LineSegment>* bars,
                        IndexWithValue* top, IndexWithValue* bottom, IndexWithValue* total) const;
  bool CheckFlat(unsigned count, ArrayIterator<LineSegment>* bars, unsigned side) const;
  bool JudgePostalBarsLengthTwoOrThree(unsigned count, const LineSegment& scan, ArrayIterator<LineSegment>* bars,
                                       Array<unsigned, 7>* lengths, bool* two, unsigned* t3, unsigned* t2,
                                       PostalDumbbellData* stretch) const;
  unsigned MakeDividingPoint(unsigned count, bool threeLengths, const unsigned* thresholds,
                             const Array<unsigned, 7>& lengths, ArrayIterator<LineSegment>* bars,
                             Point (*rows)[5]) const;
  void CalcAverageOfShortestBarLength(unsigned count, bool threeLengths, const unsigned* thresholds,
                                      const Array<unsigned, 7>& lengths, PostalBarData* averages, unsigned* unit) const;
  static unsigned UpperOrLower(unsigned pointCount, unsigned index);
  static unsigned CountPathAmount(const Point* row);

  // Tracker paths: two boundary paths through the dividing points (array 1 and 2, both in array 0,
  // counts {total, first, second}). False when the strategy finds no two paths.
  bool CheckSettledPath(const GrayImage& image, unsigned count, unsigned known, const Point (*rows)[5],
                        Array<Point, 14>* paths, unsigned* counts) const;
  bool CheckMinAnglePath(const GrayImage& image, unsigned count, unsigned known, const Point (*rows)[5],
                         Array<Point, 14>* paths, unsigned* counts) const;
  bool CheckMinDistancePath(const GrayImage& image, unsigned count, unsigned known, const Point (*rows)[5],
                            Array<Point, 14>* paths, unsigned* counts) const;
  // The group's two side lines (through the last bar's far edge and through the group's outer edge).
  void CalcEdgeLineSegment(const GrayImage& image, const LineSegment& scan, unsigned count,
                           const ArrayIterator<LineSegment>& bars, const Point& edge, const Point& end,
                           PostalDumbbellData* stretch) const;
  // The bars must cross the line in order; its start moves to half a bar spacing before the last
  // crossing. Needs three bars.
  bool CheckBarInterval(unsigned count, const Point (*rows)[5], LineSegment* line, Point* last) const;
  bool GetNextScanLineSegment(const GrayImage& image, const LineSegment& scan, unsigned count, bool side,
                              const Point (*rows)[5], const Array<Point, 14>* paths, const unsigned* counts,
                              const Point& edge, unsigned margin, PostalDumbbellData* stretch,
                              CandidatePostalData* candidate) const;
  bool CreateNextScanLineSegmentEachHand(const GrayImage& image, const CandidatePostalData& candidate,
                                         unsigned distance, unsigned margin, CandidatePostalData* pair) const;

 private:
  const PostalSequentialProcess* process_;
  const PostalPropertys* propertys_;
};

}  // namespace DEC2DZarn
