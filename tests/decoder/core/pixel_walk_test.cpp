/*
 * Checks walking a line pixel by pixel through image memory, reading levels at and around a point,
 * and summing shifted scan lines. A walk is prepared by Set and then run by Walk, which hands each
 * pixel's address and its position along the line to a callback. That position is the dot product
 * with the segment's vector, so it runs from 0 at the start to the squared length at the end. Most
 * expected values are worked out by hand; the sums are also compared with a plain version on
 * random data, and allocation counts must stay at zero.
 */
#include "core/pixel_walk.h"

#include <random>
#include <vector>

#include <gtest/gtest.h>

#include "support/alloc_counter.h"

namespace DEC2DZarn {
namespace pixel_walk_test {
namespace {

// Wider than the 30 pixel image, so a step to the next row that used the width instead of the
// stride would show.
constexpr unsigned kStride = 32;

// The image points into pixels, so pixels must be declared first: members are initialized in order
// of declaration.
struct Canvas {
  std::vector<std::uint16_t> pixels = std::vector<std::uint16_t>(kStride * 24, 0);
  GrayImage image{30, 24, kStride, pixels.data(), nullptr};
};

// Turns the addresses a walk hands out back into coordinates, in the order of the visit.
std::vector<Point> Visit(const Canvas& c, const PtrLineSegment& w) {
  std::vector<Point> seen;
  w.Walk(1, [&](std::uint16_t* p, std::int32_t) {
    Point q;
    c.image.ToCoordinates(p, q.x, q.y);
    seen.push_back(q);
  });
  return seen;
}

TEST(PtrLineSegment, SetPreparesTheWalk) {
  Canvas c;
  const int s = static_cast<int>(kStride);
  struct Case {
    LineSegment segment;
    int mainStep, sideStep, mainAdvance, sideAdvance, sideInterval, squaredLength;
  };
  // An advance is the dot product of the segment's vector with the step. For (10, 3), one pixel
  // right gives 10 and one down gives 3, and the squared length is 109. The side interval is the
  // squared length over the sideways drift of one main step, truncated: 109 / 3 = 36. For (-6, 4)
  // the main step is the diagonal (-1, 1), the drift is 2, and 52 / 2 = 26. Without drift the
  // interval is twice the squared length, beyond the end of the walk.
  const Case cases[] = {
      {{{0, 0}, {10, 0}}, 1, -s, 10, 0, 200, 100},
      {{{0, 0}, {10, 10}}, s + 1, -1, 20, -10, 400, 200},
      {{{0, 0}, {10, 3}}, 1, s, 10, 3, 36, 109},
      {{{5, 5}, {5, 0}}, -s, -1, 5, 0, 50, 25},
      {{{10, 0}, {4, 4}}, s - 1, -s, 10, -4, 26, 52},
  };
  for (const Case& k : cases) {
    PtrLineSegment w;
    w.Set(c.image, k.segment);
    EXPECT_EQ(c.image.At(k.segment.start.x, k.segment.start.y), w.pixel);
    EXPECT_EQ(k.mainStep, w.mainStep);
    EXPECT_EQ(k.sideStep, w.sideStep);
    EXPECT_EQ(k.mainAdvance, w.mainAdvance);
    EXPECT_EQ(k.sideAdvance, w.sideAdvance);
    EXPECT_EQ(k.sideInterval, w.sideInterval);
    EXPECT_EQ(k.squaredLength, w.squaredLength);
  }
  // On a slope this gentle both kinds of walk have the same steps. They part on steeper lines,
  // where the plain walk takes a diagonal main step.
  PtrManhattanLineSegment m;
  m.Set(c.image, LineSegment{{0, 0}, {10, 3}});
  EXPECT_EQ(1, m.mainStep);
  EXPECT_EQ(s, m.sideStep);
  EXPECT_EQ(36, m.sideInterval);
}

TEST(PtrLineSegment, WalksVisitThePixelsNearestTheLine) {
  Canvas c;
  PtrLineSegment w;
  w.Set(c.image, LineSegment{{0, 0}, {10, 0}});
  EXPECT_EQ(11u, Visit(c, w).size());
  // Eleven pixels, not 21, since a diagonal step changes x and y together.
  w.Set(c.image, LineSegment{{0, 0}, {10, 10}});
  const std::vector<Point> diagonal = Visit(c, w);
  ASSERT_EQ(11u, diagonal.size());
  for (int i = 0; i <= 10; ++i) EXPECT_EQ((Point{i, i}), diagonal[i]);
  // A segment of length zero still visits its single pixel.
  w.Set(c.image, LineSegment{{3, 3}, {3, 3}});
  EXPECT_EQ((std::vector<Point>{{3, 3}}), Visit(c, w));
  // Every visited pixel lies within about half a pixel of the ideal line (the truncated correction
  // interval drifts a little), in any direction.
  const LineSegment segments[] = {{{2, 2}, {25, 9}}, {{25, 20}, {3, 4}}, {{4, 20}, {9, 1}}, {{20, 2}, {2, 14}}};
  for (const LineSegment& seg : segments) {
    w.Set(c.image, seg);
    const std::vector<Point> seen = Visit(c, w);
    EXPECT_EQ(seg.start, seen.front());
    EXPECT_EQ(seg.end, seen.back());
    const double dx = seg.end.x - seg.start.x, dy = seg.end.y - seg.start.y;
    for (const Point& p : seen) {
      // The error is measured across the longer axis, which also keeps the divisor from being
      // zero.
      if (std::abs(dx) > std::abs(dy)) {
        const double y = seg.start.y + dy * (p.x - seg.start.x) / dx;
        EXPECT_LE(std::abs(p.y - y), 0.6);
      } else {
        const double x = seg.start.x + dx * (p.y - seg.start.y) / dy;
        EXPECT_LE(std::abs(p.x - x), 0.6);
      }
    }
    PtrManhattanLineSegment m;
    m.Set(c.image, seg);
    // No diagonal main step: corrections are separate horizontal or vertical steps.
    EXPECT_TRUE(std::abs(m.mainStep) == 1 || std::abs(m.mainStep) == static_cast<int>(kStride));
    EXPECT_TRUE(std::abs(m.sideStep) == 1 || std::abs(m.sideStep) == static_cast<int>(kStride));
    // A Manhattan walk is checked only for its end.
    EXPECT_EQ(seg.end, Visit(c, m).back());
  }
}

TEST(PtrLineSegment, CoordinatesAlongTheWalk) {
  Canvas c;
  PtrLineSegment w;
  w.Set(c.image, LineSegment{{5, 5}, {2, 4}});  // vector (-3, -1)
  Point p;
  w.CalcLineCoordPoint(c.image, 0, p);
  EXPECT_EQ((Point{5, 5}), p);
  // The squared length is 10. In x, (-30 + 5) / 10 truncates to -2 and gives 3; in y, (-10 + 5) /
  // 10 truncates to 0 and gives 5.
  w.CalcLineCoordPoint(c.image, w.squaredLength, p);
  EXPECT_EQ((Point{3, 5}), p);  // half the squared length is added before truncating towards zero
  w.Set(c.image, LineSegment{{2, 3}, {12, 8}});
  w.CalcLineCoordPoint(c.image, w.squaredLength, p);
  EXPECT_EQ((Point{12, 8}), p);
  // The vector is (10, 5), so the end lies at 100 + 25 = 125. The point (6, 5) is (4, 2) from the
  // start: 40 + 10 = 50.
  EXPECT_EQ(125, w.CalcLineCoord(c.image, Point{12, 8}));
  EXPECT_EQ(50, w.CalcLineCoord(c.image, Point{6, 5}));
  // The same point with 4 fraction bits, so its coordinates are times 16, while the result stays
  // in whole-pixel units.
  EXPECT_EQ(50, w.CalcLineCoord(c.image, 4, Point{6 * 16, 5 * 16}));
  std::int32_t t = 0;
  EXPECT_EQ(50, PtrLineSegment::CalcLineCoord(LineSegment{{2, 3}, {12, 8}}, 4, Point{96, 80}, t));
  EXPECT_EQ(50, t);
  // The way back: 50 / 125 of (10, 5) is (4, 2), which leads to (6, 5), or (96, 80) with 4
  // fraction bits.
  w.CalcRealLineCoordPoint(c.image, 50, 4, p);
  EXPECT_EQ((Point{96, 80}), p);
  PtrLineSegment::CalcRealLineCoordPoint(LineSegment{{2, 3}, {12, 8}}, 25, 4, p);
  EXPECT_EQ((Point{64, 64}), p);
  PtrLineSegment::CalcLineCoordPoint(LineSegment{{2, 3}, {12, 8}}, 25, p);
  EXPECT_EQ((Point{4, 4}), p);
  LineSegment back;
  w.ToLineSegment(c.image, back);
  EXPECT_EQ((LineSegment{{2, 3}, {12, 8}}), back);
}

TEST(GeometryEx, BilinearSamplingWeightsSumToOneLess) {
  Canvas c;
  for (int y = 0; y < 24; ++y) {
    for (int x = 0; x < 30; ++x) *c.image.At(x, y) = static_cast<std::uint16_t>(x < 10 ? 255 : 1000);
  }
  EXPECT_EQ(255u, GeometryEx::GetLuminance(c.image, Point{5, 5}, 0));
  // With 8 fraction bits the two weights of an axis sum to 255, not 256, so even a flat area loses
  // a little.
  EXPECT_EQ(253u, GeometryEx::GetLuminance(c.image, Point{5 * 256, 5 * 256}, 8));  // 255 * 65025 >> 16
  // Half way between 255 and 1000 at 4 fraction bits: weights 7 and 8 of 15 on each axis.
  EXPECT_EQ((15u * (7u * 255 + 8u * 1000)) >> 8, GeometryEx::GetLuminance(c.image, Point{9 * 16 + 8, 5 * 16}, 4));
  EXPECT_EQ(255u, GeometryEx::GetGaussianLuminance(c.image, Point{5, 5}, 0));
  // Five times the centre less its four direct neighbours, so a flat area keeps its level.
  EXPECT_EQ(255u, GeometryEx::GetLapLuminance(c.image, Point{5, 5}, 0));
  EXPECT_EQ(0u, GeometryEx::GetLapLuminance(c.image, Point{9, 5}, 0));     // 5*255 - 1765 clamps to 0
  EXPECT_EQ(1023u, GeometryEx::GetLapLuminance(c.image, Point{10, 5}, 0));  // 5000 - 3255 clamps to 1023
  // The 3 by 3 weights sum to 16. The column at x = 9 holds 1 + 2 + 1 = 4 of them and is the only
  // one at 255.
  EXPECT_EQ((255u * 4 + 1000u * 12) >> 4, GeometryEx::GetGaussianLuminance(c.image, Point{10, 5}, 0));
  // The mean of the centre and the darkest level around it, here the 255 on the left.
  EXPECT_EQ((1000u + 255u) >> 1, GeometryEx::GetBlackBoldLuminance(c.image, Point{10, 5}, 0));
}

TEST(GeometryEx, WalkAndSamplingAllocateNothing) {
  Canvas c;
  // Created after the canvas, so the canvas's own storage is not counted.
  testkit::AllocationCounter counter;
  PtrLineSegment w;
  w.Set(c.image, LineSegment{{2, 2}, {25, 19}});
  unsigned sum = 0;
  w.Walk(2, [&](std::uint16_t* p, std::int32_t) { sum += *p; });
  sum += GeometryEx::GetLuminance(c.image, Point{80, 90}, 4) + GeometryEx::GetLapLuminance(c.image, Point{80, 90}, 4) +
         GeometryEx::GetGaussianLuminance(c.image, Point{80, 90}, 4) + GeometryEx::GetBlackBoldLuminance(c.image, Point{80, 90}, 4);
  EXPECT_EQ(0u, sum);
  EXPECT_EQ(0u, counter.Count());
}

TEST(PtrPoint, NeighbourhoodSamplers) {
  Canvas c;
  for (auto& v : c.pixels) v = 100;
  *c.image.At(5, 5) = 20;
  *c.image.At(5, 3) = 60;
  PtrPoint p{c.image.At(5, 5)};
  // The centre is itself the darkest, so the mean with the darkest leaves it at 20.
  EXPECT_EQ(20u, p.GetBlackBoldLuminance(c.image));
  // At distance 2 the four neighbours are 100, 100, 100 and 60. The centre is darker than all of
  // them, so their mean, 90, takes its place.
  EXPECT_EQ((100u * 3 + 60u) >> 2, p.GetNoiseReductionLuminance(c.image, 2));
  *c.image.At(7, 5) = 20;  // equal to a neighbour: not a strict extreme
  EXPECT_EQ(20u, p.GetNoiseReductionLuminance(c.image, 2));
  PtrPoint q{c.image.At(5, 4)};
  EXPECT_EQ((100u + 20u) >> 1, q.GetBlackBoldLuminance(c.image));
}

TEST(PickLineStackForAverageScan, AddsClampedAndDivides) {
  Array<PickLineElement, 5> lineStore{{{0, 10}, {1, 20}, {2, 30}, {3, 40}, {4, 50}}};
  StackInterface<PickLineElement> line = StackInterface<PickLineElement>::Over(lineStore);
  // Over starts empty. Moving top to limit marks all five entries as filled, since top points at
  // the last entry and not past it.
  line.top = line.limit;
  Array<PickLineElement, 5> sumStore{};
  StackInterface<PickLineElement> sum = StackInterface<PickLineElement>::Over(sumStore);
  sum.top = sum.limit;
  testkit::AllocationCounter counter;
  // Entry i takes sample i - 2, held to the ends of the line: entries 0 to 2 all get the first
  // sample, 10, and entry 4 gets sample 2, 30.
  PickLineStackForAverageScan::Add(sum, line, -2);
  EXPECT_EQ(10, sum[0].level);
  EXPECT_EQ(10, sum[2].level);
  EXPECT_EQ(30, sum[4].level);
  // Now entry 0 adds sample 2, 10 + 30 = 40, and entry 4 adds the last sample, 30 + 50 = 80.
  PickLineStackForAverageScan::Add(sum, line, 2);
  EXPECT_EQ(40, sum[0].level);
  EXPECT_EQ(80, sum[4].level);
  EXPECT_EQ(2, sum[0].position);
  // The division truncates: 40 / 3 = 13 and 80 / 3 = 26.
  PickLineStackForAverageScan::Divide(sum, 3);
  EXPECT_EQ(13, sum[0].level);
  EXPECT_EQ(26, sum[4].level);
  EXPECT_EQ(0u, counter.Count());
}

// The clamped sum in its straightforward form: one clamp per entry.
void AddClampedPlain(std::vector<PickLineElement>& sum, const std::vector<PickLineElement>& line, int offset) {
  const int count = static_cast<int>(line.size());
  // An empty line must return here, because the clamp below would give index -1.
  if (count == 0) return;
  for (int i = 0; i < static_cast<int>(sum.size()); ++i) {
    int j = i + offset;
    j = j < 0 ? 0 : (j > count - 1 ? count - 1 : j);
    sum[i].position += line[j].position;
    sum[i].level += line[j].level;
  }
}

// Add against the plain clamped sum: sums shorter and longer than the line, offsets of either sign
// up to past both ends, a line of one sample, and an empty one.
TEST(PickLineStackForAverageScan, AddMatchesThePlainClampedSum) {
  // A fixed seed, so a failing case comes back on every run.
  std::mt19937 rng(41);
  struct Case {
    int sum, line;
  };
  const Case cases[] = {{1, 1}, {5, 1}, {1, 5}, {7, 7}, {40, 13}, {13, 40}, {300, 297}, {64, 0}};
  for (const Case& c : cases) {
    // The range goes past both ends, so at its limits every entry is clamped to the same first or
    // last sample.
    for (int offset = -c.sum - c.line - 2; offset <= c.sum + c.line + 2; ++offset) {
      std::vector<PickLineElement> sums(c.sum), samples(c.line);
      for (PickLineElement& e : sums) e = PickLineElement{static_cast<std::int32_t>(rng() % 100000), static_cast<std::int32_t>(rng() % 70000)};
      for (PickLineElement& e : samples) e = PickLineElement{static_cast<std::int32_t>(rng() % 100000), static_cast<std::int32_t>(rng() % 70000)};
      std::vector<PickLineElement> fast = sums, plain = sums;
      auto sum = StackInterface<PickLineElement>::Over(fast.data(), static_cast<unsigned>(fast.size()));
      sum.top = sum.first + (fast.size() - 1);
      std::vector<PickLineElement> held = samples;
      held.push_back(PickLineElement{-1, -1});  // storage past the line, never read
      auto line = StackInterface<PickLineElement>::Over(held.data(), static_cast<unsigned>(held.size()));
      // Without samples top stays as Over set it, and the line is empty though its storage is not.
      if (!samples.empty()) line.top = line.first + (samples.size() - 1);
      PickLineStackForAverageScan::Add(sum, line, offset);
      AddClampedPlain(plain, samples, offset);
      for (int i = 0; i < c.sum; ++i) {
        ASSERT_EQ(fast[i].position, plain[i].position) << c.sum << " " << c.line << " offset " << offset << " at " << i;
        ASSERT_EQ(fast[i].level, plain[i].level) << c.sum << " " << c.line << " offset " << offset << " at " << i;
      }
    }
  }
}

}  // namespace
}  // namespace pixel_walk_test
}  // namespace DEC2DZarn
