// The 2 x 2 edge tracer with its four sliding local-threshold windows, and the edge searcher that
// walks a tracer along a segment and reports every cell where the walk crosses an edge.
#pragma once

#include <cstddef>
#include <cstdint>

#include "core/value_types.h"

namespace DEC2DZarn {

class PtrManhattanLineSegment;

// One local-threshold window: 4 x 4 gradient-weighted mid levels, 2s apart, slid incrementally.
class ThresholdCalculator {
 public:
  enum PickType : std::int32_t {
    kWeightedMean = 1,  // 3 x 3 weighted mean
    kBlackBold = 2,     // black-bold luminance
    kNoiseReduction = 0 // any other value: noise-reduction luminance
  };

  std::uint64_t cell[4][4];  // cell[row][column]
  bool flat;
  std::uint64_t total;  // high 32 bits: the contrast sum
  PtrPoint origin;      // top-left sample point of the window
  std::uint16_t threshold;
  PickType pickType;
  int step;

  // Fills the window centred on c; answers flat.
  bool Initialize(const GrayImage& image, const Point& c, PickType type, unsigned s);
  // Slide the window by 2s; answer flat.
  bool MoveRight(const GrayImage& image);
  bool MoveLeft(const GrayImage& image);
  bool MoveDowner(const GrayImage& image);
  bool MoveUpper(const GrayImage& image);

  // The cell measure at sample point p (exposed for the module binarization's twin measure).
  static std::uint64_t Measure(const GrayImage& image, const std::uint16_t* p, PickType type, int s);
  // Packs a pair of levels with its strength the way a cell does; 0 below the contrast floor.
  static std::uint64_t PackPair(unsigned e, unsigned c, unsigned d);
  // Smoothed luminance of one pixel for a calculator pick type.
  static unsigned Pick(const GrayImage& image, const std::uint16_t* p, PickType type);
  // The same with the type fixed at compile time (T is one of the three enumerators).
  template <PickType T>
  static unsigned PickAs(const GrayImage& image, const std::uint16_t* p);

 private:
  friend class EdgeTracer;
  template <bool kHorizontal, bool kForward>
  bool Slide(const GrayImage& image);
  bool Summarize();
};

// 3 x 3 weighted mean (1 2 1 / 2 4 2 / 1 2 1) >> 4 around p.
inline unsigned WeightedMeanLuminance(const GrayImage& image, const std::uint16_t* p) {
  const std::ptrdiff_t r = static_cast<std::ptrdiff_t>(image.stride);
  const unsigned sum = p[-r - 1] + 2u * p[-r] + p[-r + 1] + 2u * p[-1] + 4u * p[0] + 2u * p[1] + p[r - 1] +
                       2u * p[r] + p[r + 1];
  return sum >> 4;
}

template <ThresholdCalculator::PickType T>
inline unsigned ThresholdCalculator::PickAs(const GrayImage& image, const std::uint16_t* p) {
  if (T == kWeightedMean) return WeightedMeanLuminance(image, p);
  if (T == kBlackBold) return PtrPoint{const_cast<std::uint16_t*>(p)}.GetBlackBoldLuminance(image);
  return PtrPoint{const_cast<std::uint16_t*>(p)}.GetNoiseReductionLuminance(image, 1);
}

class EdgeTracer {
 public:
  ThresholdCalculator calculator[4];  // 0 top-left, 1 top-right, 2 bottom-left, 3 bottom-right
  PtrPoint pixel;                     // the cell's top-left sample
  int x;
  int y;
  std::uint8_t pattern;  // 8 top-left, 4 top-right, 2 bottom-left, 1 bottom-right: bright bits
  bool invalid;
  ThresholdCalculator::PickType pickType;
  int step;

  void Place(const GrayImage& image, int px, int py, int s, ThresholdCalculator::PickType type);
  void MoveRight(const GrayImage& image);
  void MoveLeft(const GrayImage& image);
  void MoveDown(const GrayImage& image);
  void MoveUp(const GrayImage& image);

  void SetEdgePattern(const GrayImage& image);
  bool CalcEdgePoint(const GrayImage& image, unsigned fractionBits, Point& point) const;

 private:
  template <bool kHorizontal, bool kForward>
  void Step(const GrayImage& image);
  // Smoothed corner sample minus its threshold: top-left, top-right, bottom-left, bottom-right.
  void Differences(const GrayImage& image, int d[4], const ThresholdCalculator* used[4]) const;
};

struct PointAndEdgePattern {
  Point point;
  std::uint8_t pattern;

  // The heap order: b.y - a.y, or b.x - a.x on equal rows.
  static int ComparePoint(const PointAndEdgePattern* a, const PointAndEdgePattern* b);
};

class AbstractEdgeTracerSubroutine {
 public:
  // Nonzero stops the edge search and becomes its result.
  virtual int Start(const GrayImage& image, bool rising, const EdgeTracer& tracer) const = 0;

 protected:
  ~AbstractEdgeTracerSubroutine() = default;
};

class EdgeSearcher {
 public:
  int Start(const GrayImage& image, const LineSegment& segment,
            const AbstractEdgeTracerSubroutine& subroutine, unsigned s) const;
  int Start(const GrayImage& image, const PtrManhattanLineSegment& walk,
            const AbstractEdgeTracerSubroutine& subroutine, unsigned s) const;
  int Start(const GrayImage& image, const PtrPoint& point) const;

  mutable PtrPoint previous{nullptr};
  mutable EdgeTracer tracer;
  mutable EdgeTracer found;
  mutable const AbstractEdgeTracerSubroutine* subroutine = nullptr;
  mutable unsigned step = 0;
};

}  // namespace DEC2DZarn
