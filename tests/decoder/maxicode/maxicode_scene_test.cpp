// MaxiCode photographed by the scene renderer and read through DEC2D_Main as the application reads
// it, with read/maxi_code on: data, AIM identifier, code ID, symbology, corners, structured append.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "../scenes/qr_reader.h"
#include "maxicode/maxicode.h"
#include "maxicode/maxicode_grid.h"
#include "../legacy/bound_engine.h"
#include "../legacy/legacy_scene.h"

namespace maxicode_scene_test {

namespace {

using qrtest::Captured;

// The grid attempt that read the last symbol: its threshold choice and tie rule are left behind in
// the engine's state.
int GridAttempt() { return (legacy::Engine().METHOD1 != 0 ? 0 : 2) + (legacy::Engine().TH_SELECT != 0 ? 1 : 0); }

struct MaxiScenes : ::testing::Test {
  void SetUp() override {
    qrtest::Handle();
    zarn_configuration::SetDefault();
    qrtest::Set(R"("read":{"maxi_code":true})");
  }
  static void TearDownTestSuite() { zarn_configuration::SetDefault(); }
};

struct Row {
  double module, angle, tilt, blur, noise, gradient;
};

testkit::Scene Render(const Row& r, const std::string& data, int mode = 4, const std::string& primary = "", int eci = 0,
                      bool invert = false) {
  testkit::SceneOptions o;
  o.symbology = BARCODE_MAXICODE;
  o.option_1 = mode;
  o.data = data;
  o.primary = primary;
  o.eci = eci;
  o.module = r.module;
  o.angle = r.angle;
  o.tilt_x = r.tilt;
  o.blur = r.blur;
  o.noise = r.noise;
  o.gradient = r.gradient;
  o.gradient_angle = r.angle + 40;
  o.invert = invert;
  o.quiet_zone = 4;
  o.seed = static_cast<std::uint32_t>(r.angle * 7 + r.module * 10);
  return testkit::RenderScene(o);
}

// The corners the engine reports, in its order, against the symbol's outline: each lies within a
// module of the nearest outline corner, and the four are distinct corners.
void ExpectCorners(const DEC2DZarn::Region& region, const testkit::Scene& s, double module) {
  bool used[4] = {false, false, false, false};
  for (int i = 0; i < 4; ++i) {
    int best = 0;
    double d = 1e9;
    for (int k = 0; k < 4; ++k) {
      const double e = std::hypot(region.corner[i].x - s.corners[k].x, region.corner[i].y - s.corners[k].y);
      if (e < d) d = e, best = k;
    }
    EXPECT_LT(d, module + 1.5) << "corner " << i;
    EXPECT_FALSE(used[best]) << "corner " << i;
    used[best] = true;
  }
}

// Symbols from 4 pixels a module at every angle; smaller ones below.
TEST_F(MaxiScenes, ReadAtEveryAngleAsACameraSeesThem) {
  std::vector<Row> rows = {{4.0, 0, 0, 0.6, 6, 0},    {4.5, 30, 0, 0.7, 8, 0.2}, {4.0, 90, 0, 0.6, 6, 0},
                           {4.25, 180, 0, 0.5, 4, 0}, {5.0, 270, 0, 0.8, 8, 0.3}, {4.5, 15, 12, 0.6, 6, 0},
                           {4.75, 200, 18, 0.7, 6, 0.2}};
  for (int angle = 0; angle < 360; angle += 20) rows.push_back({4.0 + (angle % 100) / 100.0, double(angle), 0, 0.6, 5, 0.1});
  for (const Row& r : rows) {
    SCOPED_TRACE(testing::Message() << "module " << r.module << " angle " << r.angle << " tilt " << r.tilt);
    const std::string data = "Parcel at " + std::to_string(static_cast<int>(r.angle));
    testkit::Scene s = Render(r, data);
    ASSERT_TRUE(s.ok) << s.error;
    const Captured c = qrtest::Read(s.frame.pixels);
    ASSERT_EQ(c.calls, 1);
    EXPECT_EQ(c.data, data);
    EXPECT_STREQ(c.aim, "]U0");
    EXPECT_EQ(c.codeId, 'v');
    EXPECT_EQ(c.symbology, 38u);
    EXPECT_EQ(c.append.present, 0);
    ExpectCorners(c.region, s, r.module);
    EXPECT_EQ(GridAttempt(), 0) << "the first grid attempt reads these";
  }
}

// Below 4 pixels a module the bullseye is only a few pixels across: the engine reads it when its
// three scan lines straddle the centre, the middle one on the line the code search hands over.
TEST_F(MaxiScenes, SmallModulesReadTurnedThroughMain) {
  int read = 0, total = 0;
  for (double module : {3.25, 3.5, 3.75}) {
    for (int angle = 0; angle < 360; angle += 20) {
      SCOPED_TRACE(testing::Message() << "module " << module << " angle " << angle);
      const Row r{module, double(angle), 0, 0.6, 5, 0};
      const std::string data = "Small parcel " + std::to_string(angle);
      testkit::Scene s = Render(r, data);
      ASSERT_TRUE(s.ok) << s.error;
      ++total;
      const Captured c = qrtest::Read(s.frame.pixels);
      if (c.calls == 0) {
        std::printf("  not read: module %.2f angle %d\n", module, angle);
        continue;
      }
      ++read;
      EXPECT_EQ(c.data, data);
      EXPECT_EQ(c.symbology, 38u);
      ExpectCorners(c.region, s, module);
      EXPECT_EQ(GridAttempt(), 0);
    }
  }
  std::printf("read %d of %d\n", read, total);
  EXPECT_GE(read, 50);
}

// Fractional module sizes down to 2.75 pixels, every 15 degrees, four placements and noise seeds:
// what is read is read right, and the share read at each size is held. Below 3.25 pixels the misses
// are lost at the bullseye: its rings come out at about two pixels, where the common search's run
// merging starts, and only lines close to its centre see all nine crossings.
TEST_F(MaxiScenes, FractionalSmallModulesAtEveryAngle) {
  struct Size {
    double module;
    int floor;  // of 96
  };
  const Size sizes[] = {{2.75, 66}, {3.0, 75}, {3.25, 87}, {3.5, 93}};
  for (const Size& z : sizes) {
    int read = 0;
    for (int angle = 0; angle < 360; angle += 15) {
      for (int seed = 0; seed < 4; ++seed) {
        testkit::SceneOptions o;
        o.symbology = BARCODE_MAXICODE;
        o.option_1 = 4;
        o.data = "Small " + std::to_string(angle) + "/" + std::to_string(seed);
        o.module = z.module;
        o.angle = angle + 0.37 * seed;
        o.blur = 0.6;
        o.noise = 5;
        o.quiet_zone = 4;
        o.centre_x = 320 + 7 * seed;
        o.centre_y = 240 - 5 * seed;
        o.seed = static_cast<std::uint32_t>(1000 * seed + angle);
        testkit::Scene s = testkit::RenderScene(o);
        ASSERT_TRUE(s.ok) << s.error;
        const Captured c = qrtest::Read(s.frame.pixels);
        if (c.calls == 0) continue;
        ++read;
        EXPECT_EQ(c.data, o.data) << "module " << z.module << " angle " << angle << " seed " << seed;
      }
    }
    std::printf("module %.2f: read %d of 96\n", z.module, read);
    EXPECT_GE(read, z.floor) << "module " << z.module;
  }
}

// Heavy ink and soft focus defeat the first grid attempt (local thresholds, first tie rule); the
// global threshold (1), the other tie rule (2) or both (3) read the symbol then.
TEST_F(MaxiScenes, LaterGridAttemptsReadWhatTheFirstMisses) {
  struct Case {
    double spread, gradient, blur, angle;
    int attempt;
  };
  const Case cases[] = {{0.0, 0.0, 0.6, 30, 0}, {0.4, 0.0, 1.2, 0, 1}, {0.4, 0.5, 1.2, 180, 1},
                        {0.4, 0.5, 1.6, 90, 2}, {0.4, 0.7, 1.6, 45, 3}};
  for (const Case& k : cases) {
    SCOPED_TRACE(testing::Message() << "spread " << k.spread << " gradient " << k.gradient << " blur " << k.blur
                                    << " angle " << k.angle);
    testkit::SceneOptions o;
    o.symbology = BARCODE_MAXICODE;
    o.option_1 = 4;
    o.data = "Parcel " + std::to_string(static_cast<int>(k.angle));
    o.module = 4.5;
    o.angle = k.angle;
    o.spread = k.spread;
    o.gradient = k.gradient;
    o.gradient_angle = k.angle + 40;
    o.blur = k.blur;
    o.noise = 6;
    o.quiet_zone = 4;
    o.seed = static_cast<std::uint32_t>(k.angle + 1);
    testkit::Scene s = testkit::RenderScene(o);
    ASSERT_TRUE(s.ok) << s.error;
    const Captured c = qrtest::Read(s.frame.pixels);
    ASSERT_EQ(c.calls, 1);
    EXPECT_EQ(c.data, o.data);
    EXPECT_EQ(GridAttempt(), k.attempt);
  }
}

// Thin ink under soft focus: the grid once read nothing dark and the all-zero codewords passed
// every check as a mode 0 symbol. Such a frame reads its own text or nothing.
TEST_F(MaxiScenes, ThinInkInSoftFocusIsNeverMisread) {
  testkit::SceneOptions o;
  o.symbology = BARCODE_MAXICODE;
  o.option_1 = 4;
  o.data = "Parcel 135";
  o.module = 4.5;
  o.angle = 135;
  o.spread = -0.4;
  o.blur = 1.6;
  o.noise = 6;
  o.quiet_zone = 4;
  o.seed = 136;
  testkit::Scene s = testkit::RenderScene(o);
  ASSERT_TRUE(s.ok) << s.error;
  const Captured c = qrtest::Read(s.frame.pixels);
  if (c.calls == 1) {
    EXPECT_EQ(c.data, o.data);
  }
}

TEST_F(MaxiScenes, ModesAndEciGiveTheirIdentifiers) {
  struct Case {
    int mode;
    const char* primary;
    int eci;
    const char* aim;
  };
  const Case cases[] = {{2, "152382802840001", 0, "]U1"}, {3, "B1050056999", 0, "]U1"}, {2, "152382802840001", 7, "]U3"},
                        {4, "", 26, "]U2"},                {6, "", 0, "]U0"}};
  const Row r{4.5, 25, 0, 0.6, 6, 0.1};
  qrtest::Set(R"("string":{"ignore_eci_protocol":{"enable":false}})");
  for (const Case& k : cases) {
    SCOPED_TRACE(testing::Message() << "mode " << k.mode << " eci " << k.eci);
    testkit::Scene s = Render(r, "Mode data", k.mode, k.primary, k.eci);
    ASSERT_TRUE(s.ok) << s.error;
    const Captured c = qrtest::Read(s.frame.pixels);
    ASSERT_EQ(c.calls, 1);
    EXPECT_STREQ(c.aim, k.aim);
    EXPECT_EQ(c.symbology, 38u);
    if (k.mode >= 4) {
      EXPECT_EQ(c.data.substr(c.data.size() - 9), "Mode data");
    }
  }
}

// The good symbol reads behind damaged ones wherever it reads alone (at the top left corner, 3.5
// pixels a module, it reads not even alone).
TEST_F(MaxiScenes, GoodSymbolReadsBehindDamagedOnesAtEveryRegion) {
  testkit::SceneOptions o;
  o.symbology = BARCODE_MAXICODE;
  o.option_1 = 4;
  o.module = 3.5;
  o.quiet_zone = 2;
  o.blur = 0.5;
  o.noise = 3;
  // A third of the modules away from the bullseye flipped: finder kept, data past correction. A refused
  // label leaves the symbol to be met again on another line: once or more.
  qrtest::ExpectGoodReadsAmongDamaged(o, {0, 4, 8}, [](const testkit::Scene& plain, std::uint32_t& r,
                                                       std::vector<std::uint8_t>& m) {
    for (int row = 0; row < plain.rows; ++row)
      for (int col = 0; col < plain.cols; ++col) {
        const bool flip = (qrtest::NextRandom(r) >> 16) % 3 == 0;
        const bool nearBullseye = row >= 8 && row <= 24 && col >= 8 && col <= 21;
        if (!nearBullseye && flip) m[static_cast<std::size_t>(row) * plain.cols + col] ^= 1;
      }
  }, true, 1);
}

TEST_F(MaxiScenes, OffInvertedOrFactorySettingsReadNothing) {
  const Row r{4.5, 10, 0, 0.6, 6, 0};
  testkit::Scene s = Render(r, "Not read");
  ASSERT_TRUE(s.ok);
  ASSERT_EQ(qrtest::Read(s.frame.pixels).calls, 1);
  testkit::Scene inverted = Render(r, "Not read", 4, "", 0, true);
  ASSERT_TRUE(inverted.ok);
  EXPECT_EQ(qrtest::Read(inverted.frame.pixels).calls, 0) << "light on dark is not read";
  zarn_configuration::SetDefault();
  EXPECT_EQ(qrtest::Read(s.frame.pixels).calls, 0) << "off at the factory";
}

TEST_F(MaxiScenes, NothingIsAllocatedInsideMain) {
  testkit::Scene s = Render(Row{4.5, 20, 0, 0.6, 6, 0}, "no allocation in main");
  ASSERT_TRUE(s.ok);
  Captured c;
  c.data.reserve(64);
  qrtest::ReadInto(s.frame.pixels, c);
  ASSERT_EQ(c.calls, 1);
  ASSERT_EQ(qrtest::Read(s.frame.pixels).calls, 1);
  EXPECT_EQ(qrtest::AllocationsOfAWarmRead(s.frame.pixels, c), 0u);
  EXPECT_EQ(c.calls, 1);
}

// Camera-like frames (a white label on a mottled grey ground, light falling off), one condition at a
// time varied from blur 0.8 px, noise 8, upright: sizes from 3 pixels a module; sharp, noise-free,
// strongly blurred and noisy frames, turns and tilts. Each row reads its own text.
TEST_F(MaxiScenes, CameraLikeFramesOverSizeBlurNoiseTurnAndTilt) {
  struct Camera {
    double module;
    const char* condition;
    int frame;
  };
  const Camera rows[] = {
      {3.0, "base", 0},        {3.0, "blur0", 2},     {3.0, "noise0", 2},  {3.0, "noise16", 3},
      {3.0, "sharp_clean", 0}, {3.0, "sharp_clean", 4}, {3.0, "rot15", 5}, {3.0, "rot30", 0},
      {3.0, "rot45", 1},       {3.0, "rot90", 2},     {3.0, "rot135", 3},  {3.0, "rot180", 4},
      {3.0, "tilt20", 5},      {3.0, "tilt35", 0},    {3.5, "blur1.5", 1}, {3.5, "sharp_clean", 2},
      {3.5, "tilt35", 3},      {4.0, "blur1.5", 4},   {4.0, "noise16", 5}, {4.0, "tilt35", 1},
      {5.0, "blur1.5", 2},     {5.0, "rot135", 3},
  };
  static const char* const texts[] = {"Parcel 1", "MAXICODE 0123456789", "Small 42/7", "Ship to dock 4",
                                      "TRACK 99887766", "mode four"};
  for (const Camera& r : rows) {
    SCOPED_TRACE(testing::Message() << "module " << r.module << " " << r.condition << " frame " << r.frame);
    testkit::SceneOptions o;
    o.symbology = BARCODE_MAXICODE;
    o.option_1 = 4;
    o.data = texts[r.frame % 6];
    o.module = r.module;
    o.quiet_zone = 4;
    testkit::Scene s = legacy_test::CameraScene(o, r.condition, r.frame);
    ASSERT_TRUE(s.ok) << s.error;
    const Captured c = qrtest::Read(s.frame.pixels);
    EXPECT_EQ(c.calls, 1);
    if (c.calls == 0) continue;
    EXPECT_EQ(c.data, o.data);
    EXPECT_EQ(c.symbology, 38u);
  }
}

}  // namespace

}  // namespace maxicode_scene_test
