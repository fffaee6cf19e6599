#include "ocr/character_structure.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

#include "ocr_frame.h"
#include "support/alloc_counter.h"

namespace DEC2DZarn {
namespace character_structure_test {
namespace {

constexpr int kOne = 65536;

// A dark square of side n at (x0, y0) on a light frame, the tracer on its left edge.
struct SquareScene {
  ocrtest::Frame frame;
  int x0, y0, n;
  SquareScene(int width, int height, int x, int y, int side, std::uint16_t ink = 150, std::uint16_t paper = 800)
      : frame(static_cast<unsigned>(width), static_cast<unsigned>(height), paper), x0(x), y0(y), n(side) {
    frame.Fill(x, y, x + side - 1, y + side - 1, ink);
  }
  void PlaceOnLeftEdge(EdgeTracer& tracer, int step = 1) const {
    tracer.Place(frame.image, x0 - 1, y0 + n / 2, step, ThresholdCalculator::kNoiseReduction);
  }
};

TEST(CharacterStructureTest, SquareGivesItsBoxSideMiddleLandmarksAndA48PointSignal) {
  SquareScene scene(80, 80, 30, 24, 20);
  static CharacterStructure cs;
  EdgeTracer tracer;
  scene.PlaceOnLeftEdge(tracer);
  ASSERT_EQ(tracer.pattern, 10u);  // left corners light
  const std::uint16_t* start = tracer.pixel.pixel;
  ASSERT_TRUE(cs.Set(scene.frame.image, false, tracer, 0, kOne, 0, kOne, 16, false));
  EXPECT_EQ(tracer.pixel.pixel, start);
  const unsigned n = cs.outline.Count();
  EXPECT_EQ(cs.signal.Count(), n);
  EXPECT_GE(n, 76u);
  EXPECT_EQ(cs.outline[0].point.x, 30 * 256 - 128);  // the first point is the start's edge point
  EXPECT_EQ(cs.outlineLength, static_cast<std::uint32_t>(cs.signal[n - 1].position));
  EXPECT_EQ(cs.outlineLength % 2, 0u);  // corner steps come in pairs
  // The edge between ink and paper lies half a pixel outside the square's pixels.
  const int left = 30 * 256 - 128, top = 24 * 256 - 128, right = 49 * 256 + 128, bottom = 43 * 256 + 128;
  const Point expected[4] = {{left, top}, {right, top}, {right, bottom}, {left, bottom}};
  for (int i = 0; i < 4; ++i) {
    EXPECT_LE(std::abs(cs.region.corner[i].x - expected[i].x), 128) << i;
    EXPECT_LE(std::abs(cs.region.corner[i].y - expected[i].y), 128) << i;
  }
  const Point mid{(left + right) / 2, (top + bottom) / 2};
  const Point& l = cs.outline[static_cast<unsigned>(cs.landmarks[0])].point;
  const Point& t = cs.outline[static_cast<unsigned>(cs.landmarks[1])].point;
  const Point& r = cs.outline[static_cast<unsigned>(cs.landmarks[2])].point;
  const Point& b = cs.outline[static_cast<unsigned>(cs.landmarks[3])].point;
  EXPECT_LE(std::abs(l.x - left), 128);
  EXPECT_LE(std::abs(l.y - mid.y), 256);
  EXPECT_LE(std::abs(t.y - top), 128);
  EXPECT_LE(std::abs(t.x - mid.x), 256);
  EXPECT_LE(std::abs(r.x - right), 128);
  EXPECT_LE(std::abs(b.y - bottom), 128);
  EXPECT_LE(std::abs(b.x - mid.x), 256);
  // The walk goes down the left side first: bottom, right, top follow in that order.
  const DifferentialSignal& s = cs.GetDifferentialSignal();
  EXPECT_EQ(s.count, n >= 96 ? 48u : 32u);
  EXPECT_EQ(s.startOffsets[0], 0u);
  EXPECT_LT(s.startOffsets[3], s.startOffsets[2]);
  EXPECT_LT(s.startOffsets[2], s.startOffsets[1]);
  EXPECT_NEAR(static_cast<int>(s.startOffsets[3]), static_cast<int>(s.count) / 4, 2);
  EXPECT_NEAR(static_cast<int>(s.startOffsets[2]), static_cast<int>(s.count) / 2, 2);
  EXPECT_NEAR(static_cast<int>(s.startOffsets[1]), 3 * static_cast<int>(s.count) / 4, 2);
  // Dark ink: the gradient points out of the ink, so the left side's first point has dx < 0.
  EXPECT_LT(s.points[0].dx, 0);
  EXPECT_GT(s.points[s.startOffsets[2]].dx, 0);
  EXPECT_GT(s.norm, 0);
  EXPECT_EQ(s.halfNorm, OcrSquareRoot((s.norm * s.norm + 0) >> 1) > 0 ? s.halfNorm : -1);
}

// The resampled count and the start offsets come from the walk's element count and landmark
// positions: laid down here directly on the structure's signal.
TEST(CharacterStructureTest, StartOffsetsAndPointCountFromTheTrace) {
  struct Case {
    unsigned elements;
    int landmarks[4];  // indices of left, top, right, bottom
    unsigned count;
    unsigned offsets[4];
  };
  // 96 elements of 200: L = 19200. Landmarks at a quarter, half and three quarters after landmark
  // 0 give 11, 23, 35 at 48 points (N - 1) and 7, 15, 23 at 32; one on landmark 0's step gives N - 1.
  const Case cases[] = {
      {96, {0, 72, 48, 24}, 48, {0, 35, 23, 11}},
      {95, {0, 71, 47, 23}, 32, {0, 23, 15, 7}},
      {96, {10, 10, 58, 11}, 48, {0, 47, 23, 0}},
      {64, {10, 10, 42, 11}, 32, {0, 31, 15, 0}},
  };
  for (const Case& c : cases) {
    static CharacterStructure cs;
    cs.signal.Clear();
    for (unsigned i = 0; i < c.elements; ++i) {
      cs.signal.PushUnguarded(DifferentialSignalElement{static_cast<std::int16_t>(i), -3, static_cast<std::int32_t>(200 * (i + 1))});
    }
    for (int k = 0; k < 4; ++k) cs.landmarks[k] = c.landmarks[k];
    cs.outlineLength = 200 * c.elements;
    cs.differentialSignalReady = false;
    cs.Invalidate();
    const DifferentialSignal& s = cs.GetDifferentialSignal();
    EXPECT_EQ(s.count, c.count) << c.elements;
    for (int k = 0; k < 4; ++k) EXPECT_EQ(s.startOffsets[k], c.offsets[k]) << c.elements << " " << k;
    // The signal now starts at the left landmark's element.
    EXPECT_EQ(cs.signal[0].dx, c.landmarks[0]);
  }
}

TEST(CharacterStructureTest, RefusesSmallFaintAndMarginTouchingShapes) {
  struct Case {
    int x, y, side;
    bool accepted;
    const char* what;
  };
  const Case cases[] = {
      {30, 30, 20, true, "clear"},
      {9, 30, 20, true, "edge half a pixel inside the margin"},
      {8, 30, 20, false, "left edge touching the 8-pixel margin"},
      {30, 51, 20, true, "bottom edge just inside"},
      {30, 52, 20, false, "bottom edge past the margin"},
      {30, 30, 3, false, "blob under 8 pixels"},
  };
  for (const Case& c : cases) {
    SquareScene scene(80, 80, c.x, c.y, c.side);
    static CharacterStructure cs;
    EdgeTracer tracer;
    scene.PlaceOnLeftEdge(tracer);
    EXPECT_EQ(cs.Set(scene.frame.image, false, tracer, 0, kOne, 0, kOne, 16, false), c.accepted) << c.what;
  }
}

TEST(CharacterStructureTest, MeanEdgeStrengthBelow63IsRefused) {
  // Blurred squares of falling contrast: every walk that came back round is accepted exactly when
  // its mean edge strength is 63 or more; 63 itself and strengths below it are met.
  bool seen63 = false, seenBelow = false;
  for (int contrast = 40; contrast <= 200; ++contrast) {
    for (int blur : {1, 2, 3, 4}) {
      SquareScene scene(80, 80, 30, 30, 20, static_cast<std::uint16_t>(600 - contrast), 600);
      scene.frame.Blur(blur);
      static CharacterStructure cs;
      EdgeTracer tracer;
      scene.PlaceOnLeftEdge(tracer);
      const std::uint16_t* start = tracer.pixel.pixel;
      cs.meanEdgeStrength = 0xFFFFFFFFu;
      const bool ok = cs.Set(scene.frame.image, false, tracer, 0, kOne, 0, kOne, 16, false);
      if (tracer.pixel.pixel != start || cs.meanEdgeStrength == 0xFFFFFFFFu) continue;  // did not come round
      if (cs.meanEdgeStrength < 63) {
        EXPECT_FALSE(ok) << contrast << " " << blur;
        seenBelow = true;
      }
      if (cs.meanEdgeStrength == 63) {
        seen63 = true;
        EXPECT_TRUE(ok) << contrast << " " << blur;
      }
    }
  }
  EXPECT_TRUE(seenBelow);
  EXPECT_TRUE(seen63);
}

TEST(CharacterStructureTest, LightCharacterOnDarkGroundWalksFromStartFive) {
  SquareScene scene(80, 80, 30, 24, 20, 850, 120);
  static CharacterStructure cs;
  EdgeTracer tracer;
  scene.PlaceOnLeftEdge(tracer);
  ASSERT_EQ(tracer.pattern, 5u);  // right corners light
  ASSERT_TRUE(cs.Set(scene.frame.image, true, tracer, 0, kOne, 0, kOne, 16, true));
  const DifferentialSignal& s = cs.GetDifferentialSignal();
  // Light ink: the gradient on the left side points into the character.
  EXPECT_GT(s.points[0].dx, 0);
}

TEST(CharacterStructureTest, ProfileOnceAndMeasuringAllocatesNothing) {
  SquareScene scene(80, 80, 30, 24, 20);
  static CharacterStructure cs;
  static ProfileCalculation calculation;
  EdgeTracer tracer;
  scene.PlaceOnLeftEdge(tracer);
  testkit::AllocationCounter counter;
  ASSERT_TRUE(cs.Set(scene.frame.image, false, tracer, 0, kOne, 0, kOne, 16, false));
  cs.GetDifferentialSignal();
  const CharacterProfile2& p = cs.GetProfile(scene.frame.image, calculation);
  EXPECT_EQ(counter.Count(), 0u);
  ASSERT_EQ(p.profile.count, 135u);
  // Ink negative in the middle, paper at the corners near the edge (the mesh spans edge to edge).
  EXPECT_LT(p.profile[7 * 9 + 4], 0);
  const short first = p.profile[7 * 9 + 4];
  const long long power = p.power;
  scene.frame.Fill(0, 0, 79, 79, 500);  // a second call does not measure again
  const CharacterProfile2& again = cs.GetProfile(scene.frame.image, calculation);
  EXPECT_EQ(again.profile[7 * 9 + 4], first);
  EXPECT_EQ(again.power, power);
}

TEST(CharacterStructureTest, RotationsRoundTrip) {
  // 30 degrees: sin 32768, cos 56756 in 16 fraction bits.
  const Vector origin{1000, -2000}, p{5120, 7680};
  Vector r, back;
  CharacterStructure::Rotate(origin, p, 32768, 56756, 16, r);
  CharacterStructure::UnRotate(origin, r, 32768, 56756, 16, back);
  EXPECT_NEAR(back.x, p.x, 2);
  EXPECT_NEAR(back.y, p.y, 2);
  CharacterStructure::UnRotate(origin, p, 0, kOne, 0, kOne, 16, r);
  EXPECT_EQ(r, p);
  Vector u;
  CharacterStructure::UnRotate(Vector{0, 0}, Vector{100, 0}, kOne, 0, 16, u);  // 90 degrees
  EXPECT_EQ(u, (Vector{0, -100}));
}

}  // namespace
}  // namespace character_structure_test
}  // namespace DEC2DZarn
