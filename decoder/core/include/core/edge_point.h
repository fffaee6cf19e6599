// Sub-pixel refinement of symbol borders: the edge between two points by bisection, the edge
// crossing a short segment from an averaged cross profile, the edge line along a side, and the
// centre of a line crossing a segment.
#pragma once

#include <cstdint>

#include "core/containers.h"
#include "core/pixel_walk.h"
#include "core/scan_subroutine.h"
#include "core/value_types.h"

namespace DEC2DZarn {

class CalcEdgePointSubroutine {
 public:
  // Three halvings between p and q (f fraction bits) towards the mid level of the two ends.
  bool Start(const GrayImage& image, Point p, Point q, bool brighterFirst, unsigned f, Point& edge) const;
};

// Set-up and sampling of a profile whose every sample is a mean along a short walk.
class CommonPickEdgePointSubroutine {
 public:
  static constexpr unsigned kCapacity = 1232;

  CommonPickEdgePointSubroutine();
  CommonPickEdgePointSubroutine(const CommonPickEdgePointSubroutine&) = delete;
  CommonPickEdgePointSubroutine& operator=(const CommonPickEdgePointSubroutine&) = delete;

  // A cross profile over s: a pixels before and b after it, on the side given by side.
  bool Initialize(const GrayImage& image, const LineSegment& s, const Vector& side, unsigned a, unsigned b,
                  unsigned& before, unsigned& after) const;
  // A profile along s averaged across a band of width w; before and after measured from x.
  bool Initialize(const GrayImage& image, const LineSegment& s, const Point& x, unsigned w, unsigned& before,
                  unsigned& after) const;
  // Walks the profile and pushes {position, mean}; false when the samples do not fit.
  bool Sample(const GrayImage& image) const;
  // The point at a profile position on the profile's reference line, with 8 fraction bits.
  void PositionToPoint(const GrayImage& image, int position, Point& point) const;

  mutable PtrLineSegment average;
  mutable PtrLineSegment profile;  // its pixel already moved by offset
  mutable int offset;
  mutable int averageCount;
  mutable StackInterface<PickLineElement> samples;

 private:
  mutable PickLineElement storage_[kCapacity];
};

// Chooses the transition of the wanted polarity nearest the expected position, or a clearly
// stronger one.
class CalcEdgePositionSubroutine {
 public:
  CalcEdgePositionSubroutine();
  CalcEdgePositionSubroutine(const CalcEdgePositionSubroutine&) = delete;
  CalcEdgePositionSubroutine& operator=(const CalcEdgePositionSubroutine&) = delete;

  bool Start(const GrayImage& image, const StackInterface<PickLineElement>& profile, unsigned before,
             unsigned after, bool falling, int& position) const;

 private:
  ScanSubroutine scan_;
  mutable ScanElement storage_[CommonPickEdgePointSubroutine::kCapacity];
};

// The centre between a transition near the line's first edge and the opposite one near its second.
class CalcLinePositionSubroutine {
 public:
  CalcLinePositionSubroutine();
  CalcLinePositionSubroutine(const CalcLinePositionSubroutine&) = delete;
  CalcLinePositionSubroutine& operator=(const CalcLinePositionSubroutine&) = delete;

  bool Start(const GrayImage& image, const StackInterface<PickLineElement>& profile, unsigned before,
             unsigned after, unsigned halfWidth, bool falling, int& position) const;

 private:
  ScanSubroutine scan_;
  mutable ScanElement storage_[CommonPickEdgePointSubroutine::kCapacity];
};

class PickEdgePointSubroutine : public CommonPickEdgePointSubroutine {
 public:
  explicit PickEdgePointSubroutine(const CalcEdgePositionSubroutine& position) : position_(&position) {}
  // The same over a position subroutine the owner places elsewhere (e.g. in a scratch area); it
  // must be there before the first Start.
  explicit PickEdgePointSubroutine(const CalcEdgePositionSubroutine* position) : position_(position) {}

  // The edge crossing s (falling: light to dark along the cross profile), 8 fraction bits.
  bool Start(const GrayImage& image, const LineSegment& s, const Vector& side, unsigned w, bool falling,
             Point& edge) const;
  bool CalcEdgePoint(const GrayImage& image, unsigned unused, unsigned before, unsigned after, bool falling,
                     Point& edge) const;

 private:
  const CalcEdgePositionSubroutine* position_;
};

class PickLinePointSubroutine : public CommonPickEdgePointSubroutine {
 public:
  explicit PickLinePointSubroutine(const CalcLinePositionSubroutine& position) : position_(&position) {}

  // s and x with 8 fraction bits; the centre of a line of lineWidth crossing s near x.
  bool Start(const GrayImage& image, const LineSegment& s, const Point& x, unsigned w, unsigned lineWidth,
             bool falling, Point& edge) const;
  bool CalcEdgePoint(const GrayImage& image, unsigned unused, unsigned before, unsigned after, unsigned halfWidth,
                     bool falling, Point& edge) const;

 private:
  const CalcLinePositionSubroutine* position_;
};

class CalcEdgeLineSubroutine {
 public:
  explicit CalcEdgeLineSubroutine(const CalcEdgePositionSubroutine& position) : pick(position) {}
  explicit CalcEdgeLineSubroutine(const CalcEdgePositionSubroutine* position) : pick(position) {}

  // The line through the edge points picked on the first and the last third of s.
  bool Start(const GrayImage& image, const LineSegment& s, const Vector& side, bool falling, unsigned w,
             Line& line) const;

  PickEdgePointSubroutine pick;
};

}  // namespace DEC2DZarn
