// The MaxiCode bullseye check on zint MaxiCode scenes: a horizontal cut through the bullseye's
// centre, as the common finder search hands it over (the runs between the outer dark rings).
#include <cmath>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "legacy_core/decode_driver.h"
#include "legacy_core/engine_state.h"
#include "maxicode/maxicode.h"
#include "maxicode/maxicode_finder.h"
#include "legacy_core/settings_getters.h"
#include "../legacy/bound_engine.h"
#include "legacy/engine.h"
#include "support/scene.h"

#include "../legacy/legacy_scene.h"

namespace maxicode_finder_test {

namespace {

using namespace legacy;

// Runs are in 1/32 pixel, while p1 and p2 are whole pixels. All of them are valid only when ok is
// true.
struct Cut {
  std::vector<int> runs;
  POINT_st p1{}, p2{};
  bool ok = false;
};

// The nine runs around the light run holding (x, y) on a horizontal line, with their end points.
Cut CutThrough(int x, int y, int rings) {
  Cut cut;
  PICLINE_INFO p{};
  static unsigned short samples[2 * kLineSamples + 4];
  p.samples = samples;
  p.x0 = 10;
  p.y0 = y;
  // The line keeps ten pixels away from the left and right edges of the image.
  p.x1 = Engine().decode_image_info.width - 10;
  p.y1 = y;
  RUNLEN_OUT gry{}, lap{};
  SoftRunlength(&p, &gry, &lap, 2, 1, nullptr);
  // Prefix sums: run j covers start[j] up to but not including start[j + 1]. The extra last entry
  // gives the final run an end as well.
  std::vector<int> start(gry.count + 1, 0);
  for (int j = 0; j < gry.count; ++j) start[j + 1] = start[j] + gry.runs[j];
  // Run positions begin one pixel (32 units) before x0, and 16 more aims at the middle of the
  // pixel. With x0 = 10, x = 100 gives 90 * 32 + 48 = 2928.
  const int target = (x - p.x0) * 32 + 32 + 16;
  int c = -1;
  for (int j = 0; j < gry.count; ++j)
    if (start[j] <= target && target < start[j + 1]) c = j;
  const int half = rings;
  // This also catches c = -1, when no run holds the target. A centre too close to either end of
  // the line leaves ok false.
  if (c < half || c + half >= gry.count) return cut;
  // The middle run plus the given number on each side: 4 yields nine runs, 5 yields eleven.
  for (int j = c - half; j <= c + half; ++j) cut.runs.push_back(gry.runs[j]);
  // Undoes the offset used for target: a start of 2912 becomes 10 + 2880 / 32 = 100.
  cut.p1 = {p.x0 + (start[c - half] - 32) / 32, y};
  // The start of the run after the last one is the end of the cut.
  cut.p2 = {p.x0 + (start[c + half + 1] - 32) / 32, y};
  cut.ok = true;
  return cut;
}

class FinderTest : public ::testing::Test {
 protected:
  void SetUp() override { InitDecodeMainEx(); }
  // The image pointer can refer to a frame local to the test body, as in RefusedCuts, so it must
  // not outlive the test.
  void TearDown() override { Engine().decode_image_info.image = nullptr; }
  void Use(const testkit::Scene& s) {
    legacy_test::UseFrame(s.frame);
  }
};

testkit::Scene Maxi(double module, double angle) { return legacy_test::MaxiScene("Bullseye check", module, angle); }

TEST_F(FinderTest, CentreCutIsConfirmed) {
  for (double module : {3.5, 4.0, 4.5, 5.0, 6.0}) {
    const testkit::Scene s = Maxi(module, 0);
    ASSERT_TRUE(s.ok) << s.error;
    Use(s);
    // The bullseye's centre falls between two modules of row 16, hence the mean of both module
    // centres.
    const testkit::Point a = s.ModuleCentre(16, 14), b = s.ModuleCentre(16, 15);
    const double cx = (a.x + b.x) / 2, cy = (a.y + b.y) / 2;
    const Cut cut = CutThrough(static_cast<int>(cx), static_cast<int>(std::lround(cy)), 4);
    ASSERT_TRUE(cut.ok);
    // 23 is the result for a confirmed bullseye; a refused cut returns 129.
    EXPECT_EQ(MX_check_finderH3(cut.runs.data(), 9, &cut.p1, &cut.p2, 2, 0, 1), 23) << "module " << module;
    EXPECT_NEAR(Engine().MX_finder.cx, cx, module) << "module " << module;
    EXPECT_NEAR(Engine().MX_finder.cy, cy, module) << "module " << module;
    // The outer ring's radius is about 3.9 modules (zint's outer circle); the corners three of
    // these distances out.
    const double radius = (Engine().MX_finder.dist[0] + Engine().MX_finder.dist[2]) / 2.0;
    // The tolerance grows with the module size: at 4 pixels the radius must be within 4.8 of
    // 17.94.
    EXPECT_NEAR(radius, 3.9 * module * 1.15, 1.2 * module) << "module " << module;
    // dist[0] is taken towards smaller x and dist[3] towards larger y, so one is subtracted and
    // the other added.
    EXPECT_NEAR(Engine().MX_corner_x[0], Engine().MX_finder.cx - 3 * Engine().MX_finder.dist[0], 3);
    EXPECT_NEAR(Engine().MX_corner_y[2], Engine().MX_finder.cy + 3 * Engine().MX_finder.dist[3], 3);
    // A negative ring_x counts as a ring point not found; up to four of the 36 may be missing.
    int good = 0;
    for (int j = 0; j < 36; ++j) good += Engine().MX_finder.ring_x[j] >= 0 ? 1 : 0;
    EXPECT_GE(good, 32);
  }
}

// Rings look the same from any direction, so a horizontal cut works at every angle. Only the
// centre moves, and ModuleCentre supplies it for the turned scene. The tolerance of 4 pixels is
// one module.
TEST_F(FinderTest, RotatedSymbolsKeepARoundBullseye) {
  for (double angle : {20.0, 45.0, 90.0}) {
    const testkit::Scene s = Maxi(4, angle);
    ASSERT_TRUE(s.ok);
    Use(s);
    const testkit::Point a = s.ModuleCentre(16, 14), b = s.ModuleCentre(16, 15);
    const double cx = (a.x + b.x) / 2, cy = (a.y + b.y) / 2;
    const Cut cut = CutThrough(static_cast<int>(cx), static_cast<int>(std::lround(cy)), 4);
    ASSERT_TRUE(cut.ok);
    EXPECT_EQ(MX_check_finderH3(cut.runs.data(), 9, &cut.p1, &cut.p2, 2, 0, 1), 23) << "angle " << angle;
    EXPECT_NEAR(Engine().MX_finder.cx, cx, 4);
    EXPECT_NEAR(Engine().MX_finder.cy, cy, 4);
  }
}

TEST_F(FinderTest, CutWithBothOuterRingsDropsThem) {
  // An edge pair hands over the runs with both outer dark rings (parity 0): they are dropped and
  // the nine runs between them measured as usual.
  const testkit::Scene s = Maxi(4, 0);
  ASSERT_TRUE(s.ok);
  Use(s);
  const testkit::Point a = s.ModuleCentre(16, 14), b = s.ModuleCentre(16, 15);
  // Five runs on each side instead of four take in the dark ring at both ends, giving eleven.
  const Cut cut = CutThrough(static_cast<int>((a.x + b.x) / 2), static_cast<int>(std::lround((a.y + b.y) / 2)), 5);
  ASSERT_TRUE(cut.ok);
  ASSERT_EQ(cut.runs.size(), 11u);
  EXPECT_EQ(MX_check_finderH3(cut.runs.data(), 11, &cut.p1, &cut.p2, 2, 1, 0), 23);
  EXPECT_NEAR(Engine().MX_finder.cx, (a.x + b.x) / 2, 4);
  // Dropping the two outer runs from three leaves a single one, too few for a bullseye.
  EXPECT_EQ(MX_check_finderH3(cut.runs.data(), 3, &cut.p1, &cut.p2, 2, 1, 0), 129);
}

TEST_F(FinderTest, RefusedCuts) {
  const testkit::Scene s = Maxi(4, 0);
  ASSERT_TRUE(s.ok);
  Use(s);
  const testkit::Point a = s.ModuleCentre(16, 14), b = s.ModuleCentre(16, 15);
  const Cut cut = CutThrough(static_cast<int>((a.x + b.x) / 2), static_cast<int>(std::lround((a.y + b.y) / 2)), 4);
  ASSERT_TRUE(cut.ok);
  EXPECT_EQ(MX_check_finderH3(cut.runs.data(), 8, &cut.p1, &cut.p2, 2, 0, 1), 129) << "run count not 3, 5, 7, 9";
  EXPECT_EQ(MX_check_finderH3(cut.runs.data(), 10, &cut.p1, &cut.p2, 2, 0, 1), 129);
  // Bars of the same widths are no bullseye: the vertical scan finds no rings.
  testkit::Frame bars;
  // Six-pixel stripes that do not change with y, so a vertical scan through any column meets one
  // constant value.
  for (int y = 0; y < bars.height; ++y)
    for (int x = 0; x < bars.width; ++x) bars.pixels[y * bars.width + x] = (x / 6) % 2 ? 120 : 820;
  Engine().decode_image_info.image = bars.pixels.data();
  // Nine stripes of 6 * 32 = 192 units match the 54 pixels from 300 to 354. The cut begins and
  // ends on a bright stripe, so the horizontal runs alone give no reason to refuse it.
  const std::vector<int> runs(9, 6 * 32);
  const POINT_st p1{300, 240}, p2{354, 240};
  EXPECT_EQ(MX_check_finderH3(runs.data(), 9, &p1, &p2, 2, 0, 1), 129);
}

}  // namespace

namespace {

using namespace legacy;

// Inherits engine set-up, Use and the image clean-up from FinderTest.
class DecodeTest : public FinderTest {};


TEST_F(DecodeTest, FinderThenGridThenText) {
  legacy_test::Settings settings;
  SetLegacySettingsSource(&settings);
  const std::string text = "MaxiCode read from the image";
  for (double angle : {0.0, 20.0, 90.0}) {
    const testkit::Scene s = legacy_test::MaxiScene(text, 4, angle);
    ASSERT_TRUE(s.ok);
    Use(s);
    const testkit::Point a = s.ModuleCentre(16, 14), b = s.ModuleCentre(16, 15);
    const Cut cut = CutThrough(static_cast<int>((a.x + b.x) / 2), static_cast<int>(std::lround((a.y + b.y) / 2)), 4);
    ASSERT_TRUE(cut.ok);
    // The finder check must succeed first: dec_maxi2 is given no position, so it depends on what
    // the check left in the engine. ASSERT stops the test here because decoding would mean nothing
    // otherwise.
    ASSERT_EQ(MX_check_finderH3(cut.runs.data(), 9, &cut.p1, &cut.p2, 2, 0, 1), 23) << "angle " << angle;
    EXPECT_EQ(dec_maxi2(2), 23) << "angle " << angle;
    // Guards the index below, which would be -1 with no label stored.
    ASSERT_GT(Engine().multiple_label_count, 0);
    // Taking the last entry makes the check independent of labels stored before this one.
    const MULTIPLE_LABEL_st& e = Engine().multiple_label[Engine().multiple_label_count - 1];
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(e.result.data), static_cast<std::size_t>(e.result.length)), text);
  }
  SetLegacySettingsSource(nullptr);
}

}  // namespace

}  // namespace maxicode_finder_test
