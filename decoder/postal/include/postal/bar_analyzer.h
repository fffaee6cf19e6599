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

 private:
  const PostalSequentialProcess* process_;
  const PostalPropertys* propertys_;
};

}  // namespace DEC2DZarn
