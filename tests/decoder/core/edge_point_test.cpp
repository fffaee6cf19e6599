#include "core/edge_point.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <random>
#include <vector>

#include "core/geometry.h"
#include "canvas.h"
#include "support/alloc_counter.h"

namespace DEC2DZarn {
namespace edge_point_test {
namespace {

using coretest::Canvas;

TEST(CalcEdgePointTest, BisectionClosesInOnTheEdge) {
  Canvas c(100, 40, 200);
  c.Fill(0, 0, 49, 39, 800);  // bright left of x = 49.5
  CalcEdgePointSubroutine bisection;
  Point e{0, 0};
  const Point p{30 << 8, 20 << 8}, q{70 << 8, 20 << 8};
  EXPECT_FALSE(bisection.Start(c.image, p, q, false, 8, e));  // P is the brighter one
  EXPECT_EQ(e, (Point{0, 0}));
  ASSERT_TRUE(bisection.Start(c.image, p, q, true, 8, e));
  EXPECT_LE(std::abs(e.x - static_cast<int>(49.5 * 256)), 40 * 256 / 8);
  EXPECT_EQ(e.y, 20 << 8);
  ASSERT_TRUE(bisection.Start(c.image, q, p, false, 8, e));
  EXPECT_LE(std::abs(e.x - static_cast<int>(49.5 * 256)), 40 * 256 / 8);
  // Both ends must lie inside the image's inner area.
  EXPECT_FALSE(bisection.Start(c.image, Point{0, 20 << 8}, q, true, 8, e));
  EXPECT_FALSE(bisection.Start(c.image, p, Point{99 << 8, 20 << 8}, true, 8, e));
}

class PickTest : public ::testing::Test {
 protected:
  std::unique_ptr<CalcEdgePositionSubroutine> edgePosition_ = std::make_unique<CalcEdgePositionSubroutine>();
  std::unique_ptr<CalcLinePositionSubroutine> linePosition_ = std::make_unique<CalcLinePositionSubroutine>();
  std::unique_ptr<PickEdgePointSubroutine> edgePick_ = std::make_unique<PickEdgePointSubroutine>(*edgePosition_);
  std::unique_ptr<PickLinePointSubroutine> linePick_ = std::make_unique<PickLinePointSubroutine>(*linePosition_);
};

TEST_F(PickTest, SetUpsRefuseZeroLengthAndTrimAtTheBorder) {
  Canvas c(100, 60, 500);
  unsigned before = 99, after = 99;
  EXPECT_FALSE(edgePick_->Initialize(c.image, LineSegment{{20, 20}, {20, 20}}, Vector{1, 0}, 5, 5, before, after));
  EXPECT_FALSE(edgePick_->Initialize(c.image, LineSegment{{20, 20}, {20, 20}}, Point{20, 20}, 4, before, after));
  // A steep segment two pixels from the left border: the cross line reaches only 2 pixels left.
  ASSERT_TRUE(edgePick_->Initialize(c.image, LineSegment{{2, 10}, {2, 40}}, Vector{1, 0}, 5, 5, before, after));
  EXPECT_EQ(before, 2u);
  EXPECT_EQ(after, 5u);
  // The side picks which way "before" lies.
  ASSERT_TRUE(edgePick_->Initialize(c.image, LineSegment{{2, 10}, {2, 40}}, Vector{-1, 0}, 5, 5, before, after));
  EXPECT_EQ(before, 5u);
  EXPECT_EQ(after, 2u);
  EXPECT_EQ(edgePick_->averageCount, 31);
  // A band along a shallow segment, measured from x.
  ASSERT_TRUE(edgePick_->Initialize(c.image, LineSegment{{10, 30}, {90, 30}}, Point{40, 30}, 6, before, after));
  EXPECT_EQ(before, 30u);
  EXPECT_EQ(after, 50u);
  EXPECT_EQ(edgePick_->averageCount, 7);
}

TEST_F(PickTest, EdgePickFindsASlantedEdgeAndTheEdgeLineFollowsIt) {
  // Bright above the line through (0, 20) and (200, 40), dark below it.
  Canvas c(200, 80, 850);
  c.PaintLeftOf(200, 40.5, 0, 20.5, 150);
  auto trueY = [](double x) { return 20.5 + x / 10; };  // in pixel coordinates of the samples
  Point e{0, 0};
  {
    testkit::AllocationCounter counter;
    // A segment a little above the edge; the cross profile runs downward (side +y): light to dark.
    ASSERT_TRUE(edgePick_->Start(c.image, LineSegment{{60, 23}, {100, 27}}, Vector{0, 1}, 16, true, e));
    EXPECT_EQ(counter.Count(), 0u);
  }
  EXPECT_NEAR(e.y / 256.0, trueY(e.x / 256.0), 0.25);
  EXPECT_NEAR(e.x / 256.0, 80, 1.5);
  // Asking for the opposite polarity finds nothing there.
  EXPECT_FALSE(edgePick_->Start(c.image, LineSegment{{60, 23}, {100, 27}}, Vector{0, 1}, 16, false, e));

  CalcEdgeLineSubroutine edgeLine(*edgePosition_);
  Line l{0, 0, 0};
  ASSERT_TRUE(edgeLine.Start(c.image, LineSegment{{20, 22}, {180, 38}}, Vector{0, 1}, true, 16, l));
  for (int x : {20, 100, 180}) {
    Point on{0, 0};
    ASSERT_TRUE(Geometry::CalcCrossPoint(l, Line{1, 0, -(x << 8)}, on));
    // The picks land on their thirds' whole-pixel centres, up to half a pixel off the edge.
    EXPECT_NEAR(on.y / 256.0, trueY(x), 0.6) << x;
  }
}

TEST_F(PickTest, LinePickFindsTheCentreOfADarkBar) {
  Canvas c(120, 60, 850);
  c.Fill(60, 0, 63, 59, 150);  // a dark bar over x = 60..63, centre 61.5
  Point e{0, 0};
  const LineSegment s{{40 << 8, 30 << 8}, {80 << 8, 30 << 8}};
  ASSERT_TRUE(linePick_->Start(c.image, s, Point{61 << 8, 30 << 8}, 6, 4 << 8, true, e));
  EXPECT_NEAR(e.x / 256.0, 61.5, 0.75);
  EXPECT_NEAR(e.y / 256.0, 30, 0.5);
  // A light bar on dark is found with the other polarity.
  Canvas d(120, 60, 150);
  d.Fill(60, 0, 63, 59, 850);
  ASSERT_TRUE(linePick_->Start(d.image, s, Point{61 << 8, 30 << 8}, 6, 4 << 8, false, e));
  EXPECT_NEAR(e.x / 256.0, 61.5, 0.75);
}

TEST_F(PickTest, StrongerTransitionReplacesANearerOne) {
  // Two light-to-dark transitions around the expected position 20: the first about 3 away with
  // contrast 100, the second about 5 away with contrast 160 (or 140).
  struct Case {
    int peak;
    double expected;
  };
  for (const Case& k : {Case{460, 25}, Case{440, 17}}) {
    std::vector<int> levels(41, 300);
    for (int i = 0; i <= 17; ++i) levels[i] = 400;
    levels[18] = 350;
    levels[22] = (300 + k.peak) / 2;
    levels[23] = levels[24] = levels[25] = k.peak;
    levels[26] = (300 + k.peak) / 2;
    std::vector<PickLineElement> storage(64);
    StackInterface<PickLineElement> profile = StackInterface<PickLineElement>::Over(storage.data(), 64);
    for (int i = 0; i <= 40; ++i) profile.Push(PickLineElement{i, levels[i]});
    int position = 0;
    ASSERT_TRUE(edgePosition_->Start(GrayImage{0, 0, 0, nullptr, nullptr}, profile, 10, 10, true, position));
    EXPECT_NEAR(position, k.expected, 1.0) << k.peak;
  }
}

TEST_F(PickTest, LineWithoutItsSecondEdgeEndsWithTheRunItOpens) {
  // Light, then dark to the end: the dark line's far edge is missing, so the centre lies halfway
  // between the falling edge and the end of the dark run.
  std::vector<PickLineElement> storage(64);
  StackInterface<PickLineElement> profile = StackInterface<PickLineElement>::Over(storage.data(), 64);
  for (int i = 0; i <= 20; ++i) profile.Push(PickLineElement{i * 16, i < 10 ? 800 : 200});
  int position = 0;
  const GrayImage none{0, 0, 0, nullptr, nullptr};
  ASSERT_TRUE(linePosition_->Start(none, profile, 10, 10, 2, true, position));
  EXPECT_GT(position, 10 * 16);
  EXPECT_LT(position, 20 * 16);
  // No transition of the wanted polarity at all.
  EXPECT_FALSE(linePosition_->Start(none, profile, 10, 10, 2, false, position));
}

// The profile as first written: each mean walked again from its own profile pixel.
std::vector<PickLineElement> SamplePlain(const CommonPickEdgePointSubroutine& pick) {
  std::vector<PickLineElement> out;
  const bool single = pick.average.squaredLength == 0;
  pick.profile.Walk(1, [&](std::uint16_t* pixel, std::int32_t position) {
    unsigned sum = 0;
    if (single) {
      sum = *pixel;
    } else {
      PtrLineSegment walk = pick.average;
      walk.pixel = pixel;
      walk.Walk(1, [&](std::uint16_t* q, std::int32_t) { sum += *q; });
    }
    out.push_back(PickLineElement{position, static_cast<std::int32_t>(sum / static_cast<unsigned>(pick.averageCount))});
  });
  return out;
}

TEST_F(PickTest, ProfileMeansEqualThePlainWalks) {
  // Noise over a frame, segments of every slope and length (means beyond the listed walk length
  // and profiles beyond the capacity included), both set-ups.
  Canvas c(640, 480, 0);
  std::mt19937 random(41);
  for (std::uint16_t& v : c.pixels) v = static_cast<std::uint16_t>(random() % 1024);
  int compared = 0;
  for (int k = 0; k < 3000; ++k) {
    const Point p{static_cast<std::int32_t>(random() % 640), static_cast<std::int32_t>(random() % 480)};
    const std::int32_t reach = k % 3 == 0 ? 600 : 40;
    const Point q{p.x + static_cast<std::int32_t>(random() % (2 * reach + 1)) - reach,
                  p.y + static_cast<std::int32_t>(random() % (2 * reach + 1)) - reach};
    unsigned before = 0, after = 0;
    const bool set = k % 2 == 0
                         ? edgePick_->Initialize(c.image, LineSegment{p, q}, Vector{static_cast<std::int32_t>(random() % 3) - 1, 1},
                                                 random() % 300, random() % 300, before, after)
                         : linePick_->Initialize(c.image, LineSegment{p, q}, p, random() % 40, before, after);
    if (!set) continue;
    const CommonPickEdgePointSubroutine& pick = k % 2 == 0 ? static_cast<const CommonPickEdgePointSubroutine&>(*edgePick_)
                                                           : static_cast<const CommonPickEdgePointSubroutine&>(*linePick_);
    const std::vector<PickLineElement> plain = SamplePlain(pick);
    const bool fits = pick.Sample(c.image);
    ASSERT_EQ(plain.size() <= CommonPickEdgePointSubroutine::kCapacity, fits) << k;
    if (!fits) continue;
    ASSERT_EQ(plain.size(), pick.samples.Count()) << k;
    for (unsigned i = 0; i < plain.size(); ++i) {
      ASSERT_EQ(plain[i].position, pick.samples.first[i].position) << k << " " << i;
      ASSERT_EQ(plain[i].level, pick.samples.first[i].level) << k << " " << i;
    }
    ++compared;
  }
  EXPECT_GT(compared, 1000);
}

}  // namespace
}  // namespace edge_point_test
}  // namespace DEC2DZarn
