#include "postal/fish_bone_tracking.h"
#include "postal/postal_records.h"

#include <gtest/gtest.h>

#include <vector>

namespace fish_bone_tracking_test {
namespace {

using namespace DEC2DZarn;

struct Picture {
  std::vector<std::uint16_t> pixels;
  GrayImage image;
  Picture(unsigned w, unsigned h) : pixels(w * h, 900), image{w, h, w, nullptr, nullptr} { image.pixels = pixels.data(); }
  void Fill(int x0, int y0, int x1, int y1, std::uint16_t v) {
    for (int y = y0; y <= y1; ++y)
      for (int x = x0; x <= x1; ++x) pixels[static_cast<size_t>(y) * image.stride + x] = v;
  }
  PtrPoint At(int x, int y) { return PtrPoint{image.At(x, y)}; }
};

TEST(FishBoneTrackingTest, StepVectors) {
  PostalSequentialProcess process;
  FishBoneTracking fish(process);
  Vector m{}, s0{}, s1{};
  fish.CalcStepVector(LineSegment{{0, 0}, {10, 0}}, &m, &s0, &s1);
  EXPECT_EQ(m.x, 0);
  EXPECT_EQ(m.y, -1);
  EXPECT_EQ(s0.x, -1);
  EXPECT_EQ(s1.x, 1);
  fish.CalcStepVector(LineSegment{{0, 0}, {0, 10}}, &m, &s0, &s1);
  EXPECT_EQ(m.x, 1);
  EXPECT_EQ(m.y, 0);
  EXPECT_EQ(s0.y, -1);
  EXPECT_EQ(s1.y, 1);
}

TEST(FishBoneTrackingTest, FollowsABarToItsEnd) {
  PostalSequentialProcess process;
  FishBoneTracking fish(process);
  Picture pic(40, 40);
  pic.Fill(10, 10, 14, 29, 100);  // a bar 5 wide and 20 high
  Point storage[200];
  auto points = StackInterface<Point>::Over(storage, 200);
  Point max{}, min{};
  const Vector up{0, -1}, sides[2] = {{-1, 0}, {1, 0}};
  ASSERT_TRUE(fish.Enter(pic.image, pic.At(12, 20), 5, 400, up, sides, &points, &max, &min));
  // The start step, then two edge points per row from y = 19 up to y = 10.
  ASSERT_EQ(points.Count(), 1u + 2 * 10);
  for (unsigned i = 1; i < points.Count(); i += 2) {
    EXPECT_EQ(storage[i].x, 10);
    EXPECT_EQ(storage[i + 1].x, 14);
    EXPECT_EQ(storage[i].y, 20 - static_cast<int>((i + 1) / 2));
  }
  EXPECT_EQ(min, (Point{10, 10}));
  EXPECT_EQ(max, (Point{14, 19}));
  // Reach 0 and a light start find nothing.
  points.Clear();
  EXPECT_FALSE(fish.Enter(pic.image, pic.At(12, 20), 0, 400, up, sides, &points, &max, &min));
  points.Clear();
  EXPECT_FALSE(fish.Enter(pic.image, pic.At(30, 20), 5, 400, up, sides, &points, &max, &min));
  // A full point stack stops the walk.
  auto small = StackInterface<Point>::Over(storage, 4);
  EXPECT_FALSE(fish.Enter(pic.image, pic.At(12, 20), 5, 400, up, sides, &small, &max, &min));
}

// A bar leaning 30 degrees against the spine's step (a symbol turned 30 degrees gets an axis step):
// the spine moves with the bar's middle and reaches both of its ends. A spine that keeps its column
// runs off the bar after a few rows.
TEST(FishBoneTrackingTest, FollowsALeaningBarToBothEnds) {
  PostalSequentialProcess process;
  FishBoneTracking fish(process);
  Picture pic(60, 60);
  for (int y = 10; y <= 40; ++y) {
    const int left = 20 + (40 - y) * 577 / 1000;  // tan 30 degrees
    pic.Fill(left, y, left + 3, y, 100);
  }
  Point storage[200];
  auto points = StackInterface<Point>::Over(storage, 200);
  Point max{}, min{};
  const Vector up{0, -1}, upSides[2] = {{-1, 0}, {1, 0}};
  ASSERT_TRUE(fish.Enter(pic.image, pic.At(30, 25), 4, 400, up, upSides, &points, &max, &min));
  EXPECT_EQ(min.y, 10);
  const Vector down{0, 1}, downSides[2] = {{1, 0}, {-1, 0}};
  ASSERT_TRUE(fish.Enter(pic.image, pic.At(30, 25), 4, 400, down, downSides, &points, &max, &min));
  EXPECT_EQ(max.y, 40);
  // Every edge point lies on the bar's edges.
  for (unsigned i = 0; i < points.Count(); ++i) {
    const Point p = storage[i];
    const int left = 20 + (40 - p.y) * 577 / 1000;
    EXPECT_TRUE(p.x >= left && p.x <= left + 3) << p.x << "," << p.y;
  }
}

// A tall 2-state bar twelve widths high (pitch 8 pixels) entered near its foot: the walk up reaches
// its top. Stopped at seven widths, tall and short bars measured alike and the symbol was lost.
TEST(FishBoneTrackingTest, FollowsATallBarFromItsFoot) {
  PostalSequentialProcess process;
  FishBoneTracking fish(process);
  Picture pic(30, 80);
  pic.Fill(10, 10, 13, 57, 100);  // 4 wide, 48 high
  Point storage[PostalDecodeData::kPoints];
  auto points = StackInterface<Point>::Over(storage, PostalDecodeData::kPoints);
  Point max{}, min{};
  const Vector up{0, -1}, sides[2] = {{-1, 0}, {1, 0}};
  ASSERT_TRUE(fish.Enter(pic.image, pic.At(11, 54), 4, 400, up, sides, &points, &max, &min));
  EXPECT_EQ(min.y, 10);
}

TEST(FishBoneTrackingTest, StopsAtTheImageEdgesWithoutWrapping) {
  PostalSequentialProcess process;
  FishBoneTracking fish(process);
  Picture pic(20, 20);
  // A bar touching the last row, and dark pixels at the start of the next rows' left edge that a
  // pointer walk past the right edge would reach.
  pic.Fill(16, 5, 19, 19, 100);
  pic.Fill(0, 0, 2, 19, 100);
  Point storage[200];
  auto points = StackInterface<Point>::Over(storage, 200);
  Point max{}, min{};
  const Vector down{0, 1}, sides[2] = {{1, 0}, {-1, 0}};
  ASSERT_TRUE(fish.Enter(pic.image, pic.At(17, 10), 6, 400, down, sides, &points, &max, &min));
  EXPECT_EQ(max.y, 19);  // the spine stops at the last row
  EXPECT_EQ(max.x, 19);  // ribs stop at the last column
  EXPECT_GE(min.x, 16);  // nothing of the left bar
  // A start outside the image.
  points.Clear();
  EXPECT_FALSE(fish.Enter(pic.image, PtrPoint{pic.pixels.data() + pic.pixels.size()}, 6, 400, down, sides, &points, &max,
                          &min));
}

}  // namespace
}  // namespace fish_bone_tracking_test
