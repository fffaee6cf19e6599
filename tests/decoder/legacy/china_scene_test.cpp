// Han Xin Code photographed by the scene renderer and read through DEC2D_Main as the application
// reads it, with read/chinese_sensible_code on: data, AIM identifier, code ID, corners.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "../matrix/qr_reader.h"
#include "legacy/china.h"
#include "support/alloc_counter.h"

namespace {

using qrtest::Captured;

struct HanXinScenes : ::testing::Test {
  void SetUp() override {
    qrtest::Handle();
    // Defaults come first, so that each test starts with the Han Xin switch as its only departure
    // from them.
    zarn_configuration::SetDefault();
    qrtest::Set(R"("read":{"chinese_sensible_code":true})");
  }
  // SetUp already restores the defaults before each test; this call covers what runs in the same
  // process after the last one.
  static void TearDownTestSuite() { zarn_configuration::SetDefault(); }
};

struct Row {
  int version, level;
  double module, angle, tilt, blur, noise, gradient;
};

testkit::Scene Render(const Row& r, const std::string& data, bool invert = false) {
  testkit::SceneOptions o;
  o.symbology = BARCODE_HANXIN;
  o.input_mode = UNICODE_MODE;
  o.option_1 = r.level;
  o.option_2 = r.version;
  o.data = data;
  o.module = r.module;
  o.angle = r.angle;
  o.tilt_x = r.tilt;
  o.blur = r.blur;
  o.noise = r.noise;
  o.gradient = r.gradient;
  o.gradient_angle = r.angle + 40;
  o.invert = invert;
  o.quiet_zone = 4;
  // The noise seed depends only on the row, so a failing row can be rendered again exactly.
  // Version 2 at 30 degrees and 4.5 pixels a module gives 62 + 210 + 45 = 317.
  o.seed = static_cast<std::uint32_t>(r.version * 31 + r.angle * 7 + r.module * 10);
  return testkit::RenderScene(o);
}

// Text that fills a good part of the symbol, so that every block carries data.
std::string Text(int version, int level) {
  static const char* kWords[] = {"Han", "Xin", "code", "reads", "at", "every", "angle", "0123456789"};
  // The length grows with the square of the version, as the symbol's area does, and shrinks as the
  // level rises. Version 10 at level 1 gives 100 / 2 + 8 = 58 characters, version 48 at level 4
  // gives 460 + 8 = 468.
  const int target = version * version / (level + 1) + 8;
  std::string s;
  // Whole words are added until the target is met, so the text can overshoot it by up to ten
  // characters and always ends in a space. For version 1 the target is 8, which "Han Xin " meets
  // exactly.
  for (int i = 0; static_cast<int>(s.size()) < target && s.size() < 2000; ++i) {
    s += kWords[i % 8];
    s += ' ';
  }
  return s;
}

// The corners the engine reports, against the symbol's outline: each lies within a module of
// a distinct outline corner.
void ExpectCorners(const DEC2DZarn::Region& region, const testkit::Scene& s, double module) {
  // The engine may start its corners anywhere and run either way round, so each is matched to the
  // nearest outline corner. The flags then demand four different matches; without them, four
  // reports of one corner would pass.
  bool used[4] = {false, false, false, false};
  for (int i = 0; i < 4; ++i) {
    int best = 0;
    double d = 1e9;
    for (int k = 0; k < 4; ++k) {
      const double e = std::hypot(region.corner[i].x - s.corners[k].x, region.corner[i].y - s.corners[k].y);
      if (e < d) d = e, best = k;
    }
    // The allowance has a part that scales and a fixed part: 7.5 pixels at 4 pixels a module, 5.1
    // at 2.4.
    EXPECT_LT(d, 1.5 * module + 1.5) << "corner " << i;
    EXPECT_FALSE(used[best]) << "corner " << i;
    used[best] = true;
  }
}

TEST_F(HanXinScenes, VersionsAndAnglesAsACameraSeesThem) {
  const std::vector<Row> rows = {
      {1, 1, 4.0, 0, 0, 0.6, 6, 0},     {2, 4, 4.5, 30, 0, 0.6, 6, 0.2},  {3, 1, 4.0, 90, 0, 0.5, 4, 0},
      {4, 4, 3.5, 180, 0, 0.6, 6, 0},   {10, 1, 3.0, 270, 0, 0.6, 6, 0.2}, {11, 4, 3.0, 0, 15, 0.6, 6, 0},
      {21, 1, 2.5, 30, 0, 0.5, 5, 0.1},  {31, 4, 2.5, 90, 0, 0.5, 4, 0},   {40, 1, 3.0, 0, 0, 0.5, 4, 0.1},
      {48, 4, 2.4, 180, 0, 0.5, 4, 0},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(testing::Message() << "v" << r.version << " L" << r.level << " module " << r.module << " angle "
                                    << r.angle << " tilt " << r.tilt);
    const std::string data = Text(r.version, r.level);
    testkit::Scene s = Render(r, data);
    ASSERT_TRUE(s.ok) << s.error;
    const Captured c = qrtest::Read(s.frame.pixels);
    EXPECT_EQ(c.calls, 1);
    // Without exactly one read there is no single result to compare, so the row's remaining checks
    // are skipped while later rows still run.
    if (c.calls != 1) continue;
    EXPECT_EQ(c.data, data);
    EXPECT_STREQ(c.aim, "]X0");
    EXPECT_EQ(c.codeId, 'e');
    EXPECT_EQ(c.symbology, 37u);
    ExpectCorners(c.region, s, r.module);
  }
}

}  // namespace
