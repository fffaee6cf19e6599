// Edge groups: the summary of one traced luminance contour, its classification into candidate
// shapes, and the registry of large groups kept across one image.
#pragma once

#include <cstdint>

#include "core/containers.h"
#include "core/dec_math.h"
#include "core/geometry.h"
#include "core/value_types.h"
#include "engine/dot_check.h"

namespace DEC2DZarn {

struct LPattern {
  LineSegment first;   // ends at the shared corner
  LineSegment second;  // starts there
  bool flag;           // the interior side of the L is the brighter one
};

struct CircleArea {
  std::int32_t left, top, right, bottom;
};

// The 16-step orientation of a vector (a vector and its opposite share it). Inline: the edge
// direction histogram takes it per gradient sample.
inline int OrientationClass(const Vector& v) {
  unsigned index = 0;
  CommonAngle::CalcAngleValue(v.x, v.y, 5, index);
  return static_cast<int>(index & 15u);
}

// The straight-edge judge and its work area.
class JudgeEdgeLineSubroutine {
 public:
  static constexpr unsigned kCapacity = 1232;
  JudgeEdgeLineSubroutine();
  // True when the side is a straight edge of one polarity; brightLeft tells on which side the
  // brighter area lies, seen along the side.
  // Sides shorter than eight steps are refused here, inline: most sides of small groups are.
  bool Start(const GrayImage& image, const LineSegment& side, unsigned step, bool diagonal, bool& brightLeft) const {
    const Vector v{side.end.x - side.start.x, side.end.y - side.start.y};
    const unsigned length = static_cast<unsigned>(Geometry::CalcChebyshevDistance(v));
    // Eight steps in any direction: a side turned 45 degrees is 1.41 times its Chebyshev length.
    if (length < 8 * step && (length < 5 * step || static_cast<std::int64_t>(v.x) * v.x +
                                                           static_cast<std::int64_t>(v.y) * v.y <
                                                       static_cast<std::int64_t>(64) * step * step)) {
      return false;
    }
    return Judge(image, side, v, length, step, diagonal, brightLeft);
  }

  mutable std::int32_t gradients[kCapacity];
  mutable StackInterface<std::int32_t> gradientStack;
  mutable std::int32_t crossLength, crossStep, backStep, offset;
  mutable std::int32_t strength, maxGradient, minGradient, strongCount;
  mutable const std::uint16_t* imageStart;
  mutable const std::uint16_t* imageGuard;
  mutable bool brightLeft;
  mutable unsigned step;

 private:
  bool Judge(const GrayImage& image, const LineSegment& side, const Vector& v, unsigned length, unsigned step,
             bool diagonal, bool& brightLeft) const;
  bool Walk(const GrayImage& image, Point start, const Vector& w, int n) const;
};

struct EdgeGroup2 {
  Point rightmost, leftmost, bottommost, topmost;
  Point bottomRight, topLeft, topRight, bottomLeft;
  Point centre;
  std::uint32_t contrast;
  bool flat;
  bool inside;

  void CalcRectangle(Rectangle& r) const { r = Rectangle{leftmost.x, topmost.y, rightmost.x, bottommost.y}; }
  void CalcRegion(Region& r) const { r = Region{{topLeft, topRight, bottomRight, bottomLeft}}; }
  void CalcDiagonalRegion(Region& r) const { r = Region{{leftmost, topmost, rightmost, bottommost}}; }
  void CalcRegions(Region& region, Region& diagonal) const {
    CalcRegion(region);
    CalcDiagonalRegion(diagonal);
  }
  static bool CheckRegion(const Region& region, unsigned minSide);
  static bool CheckDot(const GrayImage& image, const Region& region, const CalcDotSubroutine& dotCheck, Dot& dot);
  static bool CalcLPattern(const GrayImage& image, const Region& region, const JudgeEdgeLineSubroutine& judge,
                           unsigned step, bool diagonal, LPattern& l, bool& single, bool& parallel);
  bool CalcAllPattern(const GrayImage& image, const JudgeEdgeLineSubroutine& judge, const CalcDotSubroutine& dotCheck,
                      unsigned step, Region& region, bool& regionFound, LPattern& axisL, bool& axisLFound,
                      LPattern& diagonalL, bool& diagonalLFound, LineSegment& edge, bool& edgeFound,
                      LineSegment& centreLine, bool& centreLineFound, CircleArea& circle, bool& circleFound, Dot& dot,
                      bool& dotFound, bool dotWanted = true) const;
  bool Compose(const EdgeGroup2& other);
};

// A region with its bounding rectangle grown by 8 pixels, for cheap nearness tests.
struct EdgeGroupRegion {
  Region region;
  Rectangle bounds;
  void Set(const Region& r);
  // Some corner of b lies in a's grown rectangle (not symmetric).
  static bool IsNear(const EdgeGroupRegion& a, const EdgeGroupRegion& b);
};

struct EdgeGroupWithDecodedFlag : EdgeGroup2 {
  bool decoded;
  EdgeGroupRegion groupRegion;

  void Initialize() {
    Region r;
    CalcRegion(r);
    groupRegion.Set(r);
  }
  bool IsNearly(const EdgeGroupWithDecodedFlag& other) const {
    return EdgeGroupRegion::IsNear(groupRegion, other.groupRegion);
  }
};

// Registry of the large groups of one image.
struct EdgeGroupGroup {
  static constexpr unsigned kCapacity = 256;
  EdgeGroupWithDecodedFlag storage[kCapacity];
  StackInterface<EdgeGroupWithDecodedFlag> stack;

  void Reset() { stack = StackInterface<EdgeGroupWithDecodedFlag>::Over(storage, kCapacity); }
  // Registers a group, merging it with the near groups it widens; true when a merge happened. A
  // group that merged with nothing is stored as already searched, a merged one as still to search.
  bool ResisterEdgeGroup(const EdgeGroup2& group);
};

}  // namespace DEC2DZarn
