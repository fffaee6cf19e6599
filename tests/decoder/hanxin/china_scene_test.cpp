// Han Xin Code photographed by the scene renderer and read through DEC2D_Main as the application
// reads it, with read/chinese_sensible_code on: data, AIM identifier, code ID, corners.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "../scenes/qr_reader.h"
#include "hanxin/china.h"
#include "../legacy/bound_engine.h"
#include "../legacy/legacy_scene.h"
#include "support/alloc_counter.h"
#include "support/image_io.h"

namespace china_scene_test {

namespace {

using qrtest::Captured;

struct HanXinScenes : ::testing::Test {
  void SetUp() override {
    qrtest::Handle();
    zarn_configuration::SetDefault();
    qrtest::Set(R"("read":{"chinese_sensible_code":true})");
  }
  static void TearDownTestSuite() { zarn_configuration::SetDefault(); }
};

struct Row {
  int version, level;
  double module, angle, tilt, blur, noise, gradient;
  bool large = false;  // a 1280x960 frame, where a large version turned aslant fits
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
  if (r.large) {
    o.frame_width = 1280, o.frame_height = 960;
    o.centre_x = 640, o.centre_y = 480;
  }
  o.seed = static_cast<std::uint32_t>(r.version * 31 + r.angle * 7 + r.module * 10);
  return testkit::RenderScene(o);
}

// Text filling a good part of the symbol: digits, letters and two Chinese characters, as UTF-8
// for zint; GbText gives what the reader delivers (GB 2312).
std::string Text(int version, int level) {
  static const char* kParts[] = {"Han Xin ", "0123456789", "\xe6\xb1\x89\xe4\xbf\xa1", " code ", "ABCdef"};
  int data = 0;
  for (int g = 0; g < 3; ++g) {
    data += legacy::CHINA_rs_block_count[version - 1][level - 1][g] *
            (legacy::CHINA_rs_block_n[version - 1][level - 1][g] - legacy::CHINA_rs_block_2t[version - 1][level - 1][g]);
  }
  const int target = data / 3 > 4 ? data / 3 : 4;
  std::string s;
  for (int i = 0; static_cast<int>(s.size()) < target && s.size() < 1500; ++i) s += kParts[i % 5];
  // Cut to the target, never inside a character.
  std::size_t cut = static_cast<std::size_t>(target);
  while (cut < s.size() && cut > 1 && static_cast<unsigned char>(s[cut]) >= 0x80) --cut;
  return s.substr(0, cut);
}

std::string GbText(std::string s) {
  for (std::size_t at; (at = s.find("\xe6\xb1\x89\xe4\xbf\xa1")) != std::string::npos;) {
    s.replace(at, 6, "\xba\xba\xd0\xc5");
  }
  return s;
}

// The corners the engine reports, in its order: the first module centres along the outermost
// lattice row lines (one module in from the top edge, and the bottom edge), left and right, as
// printed; each within a module (pixel values stand at whole pixels, frame points at centres).
void ExpectCorners(const DEC2DZarn::Region& region, const testkit::Scene& s, double module) {
  const double n = s.symbol_width;
  const testkit::Point expected[4] = {s.ToFrame(0.5, 1), s.ToFrame(n - 0.5, 1), s.ToFrame(n - 0.5, n),
                                      s.ToFrame(0.5, n)};
  for (int i = 0; i < 4; ++i) {
    EXPECT_LT(std::hypot(region.corner[i].x + 0.5 - expected[i].x, region.corner[i].y + 0.5 - expected[i].y), module)
        << "corner " << i;
  }
}

TEST_F(HanXinScenes, VersionsAndAnglesAsACameraSeesThem) {
  const std::vector<Row> rows = {
      {1, 1, 4.0, 0, 0, 0.6, 6, 0},       {1, 4, 5.0, 90, 0, 0.6, 6, 0.2},    {2, 4, 4.5, 30, 0, 0.6, 6, 0.2},
      {2, 1, 3.5, 270, 0, 0.5, 5, 0},     {3, 1, 4.0, 90, 0, 0.5, 4, 0},      {3, 4, 3.0, 180, 15, 0.6, 6, 0},
      {4, 4, 3.5, 180, 0, 0.6, 6, 0},     {4, 1, 2.6, 30, 0, 0.5, 5, 0.1},    {10, 1, 3.0, 270, 0, 0.6, 6, 0.2},
      {10, 4, 3.5, 0, 12, 0.6, 6, 0},     {11, 4, 3.0, 0, 15, 0.6, 6, 0},     {11, 1, 2.8, 90, 0, 0.5, 5, 0.2},
      {21, 1, 2.5, 30, 0, 0.5, 5, 0.1},   {21, 4, 3.0, 180, 0, 0.6, 6, 0},    {31, 4, 2.5, 90, 0, 0.5, 4, 0},
      {31, 1, 3.0, 30, 0, 0.5, 4, 0.1},   {40, 1, 3.0, 180, 0, 0.5, 4, 0.1},    {40, 4, 3.0, 270, 0, 0.5, 4, 0},
      {48, 4, 2.4, 180, 0, 0.5, 4, 0},    {48, 1, 3.0, 90, 0, 0.5, 4, 0},     {57, 1, 2.5, 90, 0, 0.5, 4, 0},
      {57, 4, 2.5, 0, 0, 0.5, 4, 0.1},    {65, 4, 2.5, 90, 0, 0.5, 4, 0},     {65, 1, 2.5, 180, 0, 0.5, 4, 0},
      {74, 1, 2.2, 90, 0, 0.5, 4, 0},     {74, 4, 2.5, 270, 0, 0.5, 4, 0},    {81, 1, 2.3, 0, 0, 0.5, 4, 0},
      {81, 4, 2.3, 180, 0, 0.5, 4, 0},    {84, 1, 2.2, 0, 0, 0.5, 4, 0},      {84, 4, 2.2, 270, 0, 0.5, 4, 0},
      // Large versions at 30 degrees, and tilted.
      {40, 1, 2.8, 30, 0, 0.5, 4, 0.1},   {48, 4, 2.4, 30, 0, 0.5, 4, 0},     {57, 1, 3.0, 30, 0, 0.5, 4, 0, true},
      {65, 1, 3.0, 30, 0, 0.5, 4, 0, true}, {74, 4, 3.0, 30, 0, 0.5, 4, 0, true}, {81, 1, 3.0, 30, 0, 0.5, 4, 0, true},
      {84, 1, 3.0, 30, 0, 0.5, 4, 0.1, true}, {61, 1, 3.0, 30, 0, 0.5, 4, 0, true}, {70, 1, 3.0, 30, 0, 0.5, 4, 0, true},
      {35, 1, 3.5, 30, 8, 0.5, 4, 0, true}, {40, 4, 3.5, 0, 8, 0.5, 4, 0, true},  {44, 1, 3.5, 30, 8, 0.5, 4, 0, true},
      {48, 4, 3.5, 90, 8, 0.5, 4, 0, true}, {52, 4, 3.5, 15, 8, 0.5, 4, 0, true}, {40, 1, 3.5, 15, 8, 0.5, 4, 0, true},
      {31, 4, 2.5, 30, 15, 0.5, 4, 0, true}, {35, 1, 2.5, 90, 15, 0.5, 4, 0, true},
      // Tilted so far that the module size changes across the symbol: held close, filling the frame,
      // and large versions tilted 20 degrees. The lattice and the modules between its lines follow the
      // perspective the four finders show; laid off by module counts they drifted by a module or more.
      {5, 1, 9.0, 0, 20, 0.8, 8, 0},      {6, 2, 10.0, 3, 20, 0, 0, 0},     {9, 3, 8.0, 0, -20, 0.8, 8, 0.2},
      {10, 2, 8.0, 0, 20, 0.5, 4, 0},     {7, 4, 8.5, 90, 20, 0.8, 8, 0},   {8, 1, 8.0, 0, 25, 0.8, 8, 0},
      {31, 1, 3.0, 0, 20, 0.5, 4, 0},     {32, 1, 3.0, 0, 20, 0.8, 8, 0},   {35, 1, 3.0, 0, 20, 0.8, 8, 0},
      {37, 1, 3.0, 0, -20, 0.5, 4, 0},    {38, 1, 3.0, 0, 20, 0.5, 4, 0},
  };

  for (const Row& r : rows) {
    SCOPED_TRACE(testing::Message() << "v" << r.version << " L" << r.level << " module " << r.module << " angle "
                                    << r.angle << " tilt " << r.tilt);
    const std::string data = Text(r.version, r.level);
    testkit::Scene s = Render(r, data);
    ASSERT_TRUE(s.ok) << s.error;
    const Captured c = qrtest::Read(s.frame.pixels, s.frame.width, s.frame.height);
    EXPECT_EQ(c.calls, 1);
    if (c.calls != 1) continue;
    EXPECT_EQ(c.data, GbText(data));
    EXPECT_STREQ(c.aim, "]X0");
    EXPECT_EQ(c.codeId, 'e');
    EXPECT_EQ(c.symbology, 37u);
    ExpectCorners(c.region, s, r.module);
  }
}

// Camera-like frames (a white label on a mottled grey ground, light falling off), one condition at a
// time varied from blur 0.8 px, noise 8, upright: versions 2-10 and 31-40 from 3 pixels a module;
// sharp, noise-free, strongly blurred and noisy frames, turns and tilts. Each row reads its own text.
TEST_F(HanXinScenes, CameraLikeFramesOverSizeBlurNoiseTurnAndTilt) {
  struct Camera {
    int version, level;
    double module;
    const char* condition;
    int frame;
  };
  const Camera rows[] = {
      {2, 1, 3.0, "base", 0},       {3, 2, 3.0, "blur0", 1},    {4, 3, 3.0, "blur1.5", 2},   {5, 4, 3.0, "noise0", 3},
      {6, 1, 3.0, "noise16", 4},    {7, 2, 3.0, "sharp_clean", 5}, {8, 3, 3.0, "rot15", 0},  {9, 4, 3.0, "rot30", 1},
      {10, 1, 3.0, "rot45", 2},     {2, 2, 3.0, "rot90", 3},    {3, 3, 3.0, "rot135", 0},    {4, 4, 3.0, "rot180", 5},
      {5, 1, 3.0, "tilt20", 0},     {6, 2, 3.0, "tilt35", 1},   {7, 3, 3.0, "tilt35", 5},    {8, 4, 4.0, "blur1.5", 3},
      {31, 1, 3.0, "base", 0},      {32, 2, 3.0, "blur0", 1},   {33, 3, 3.0, "blur1.5", 2},  {34, 4, 3.0, "noise16", 3},
      {35, 1, 3.0, "sharp_clean", 4}, {36, 2, 3.0, "rot90", 5}, {37, 3, 3.0, "rot180", 0},   {38, 4, 3.5, "noise0", 1},
      {39, 1, 3.0, "rot30", 4},     {40, 2, 3.0, "rot135", 1},
      // Read from an L far shorter than the finder: its runs and quiet zone lie beyond the L's box.
      {10, 2, 2.5, "rot30", 5},
  };
  for (const Camera& r : rows) {
    SCOPED_TRACE(testing::Message() << "v" << r.version << " L" << r.level << " module " << r.module << " "
                                    << r.condition << " frame " << r.frame);
    testkit::SceneOptions o;
    o.symbology = BARCODE_HANXIN;
    o.option_1 = r.level;
    o.option_2 = r.version;
    o.data = "HAN XIN " + std::to_string(1000 + r.frame * 37) + " camera";
    o.module = r.module;
    o.quiet_zone = 4;
    testkit::Scene s = legacy_test::CameraScene(o, r.condition, r.frame);
    ASSERT_TRUE(s.ok) << s.error;
    const Captured c = qrtest::Read(s.frame.pixels);
    EXPECT_EQ(c.calls, 1);
    if (c.calls == 0) continue;
    EXPECT_EQ(c.data, o.data);
    EXPECT_EQ(c.symbology, 37u);
  }
}

TEST_F(HanXinScenes, OffInvertedOrFactorySettingsReadNothing) {
  const Row r{10, 2, 3.5, 10, 0, 0.6, 6, 0};
  testkit::Scene s = Render(r, "Not read");
  ASSERT_TRUE(s.ok);
  ASSERT_EQ(qrtest::Read(s.frame.pixels).calls, 1);
  testkit::Scene inverted = Render(r, "Not read", true);
  ASSERT_TRUE(inverted.ok);
  EXPECT_EQ(qrtest::Read(inverted.frame.pixels).calls, 0) << "light on dark is not read";
  zarn_configuration::SetDefault();
  EXPECT_EQ(qrtest::Read(s.frame.pixels).calls, 0) << "off at the factory";
}

// Pictures of other things, with Han Xin on: nothing is read from them.
TEST_F(HanXinScenes, FalsePositivePicturesReadNothing) {
  const char* env = std::getenv("READERD_TESTDATA");
  const std::string root = env != nullptr ? std::string(env) + "/corpus" : std::string(CORPUS_INPUTS);
  int pictures = 0;
  for (const char* set : {"/falsepositives-1/", "/falsepositives-2/"}) {
    for (int n = 0; n < 40; ++n) {
      char name[16];
      std::snprintf(name, sizeof name, "%02d.png", n);
      testkit::Frame frame;
      if (!testkit::LoadImageFile(root + set + name, frame)) continue;
      if (frame.width > 1280 || frame.height > 1024) continue;
      ++pictures;
      const Captured c = qrtest::Read(frame.pixels, frame.width, frame.height);
      EXPECT_EQ(c.calls == 0 ? 0u : c.symbology, 0u) << set << name << ": " << c.data;
    }
  }
  if (pictures == 0) GTEST_SKIP() << "no corpus at " << root;
}

// The good symbol reads wherever it stands, behind damaged ones: their decodes, whose function
// information checks, spend none of the budget for decodes round finders of other print.
TEST_F(HanXinScenes, GoodSymbolReadsBehindDamagedOnesAtEveryRegion) {
  testkit::SceneOptions o;
  o.symbology = BARCODE_HANXIN;
  o.input_mode = UNICODE_MODE;
  o.option_1 = 1;
  o.option_2 = 3;
  o.module = 3;
  o.quiet_zone = 3;
  o.blur = 0.5;
  o.noise = 3;
  // A third of the modules inside flipped: finders and function information kept, data past correction.
  qrtest::ExpectGoodReadsAmongDamaged(o, {0, 2, 4}, [](const testkit::Scene& plain, std::uint32_t& r,
                                                       std::vector<std::uint8_t>& m) {
    for (int row = 10; row < plain.rows - 10; ++row)
      for (int col = 10; col < plain.cols - 10; ++col)
        if ((qrtest::NextRandom(r) >> 16) % 3 == 0) m[static_cast<std::size_t>(row) * plain.cols + col] ^= 1;
  });
}

// A Han Xin Code printed thin, its function information taken uncorrected: it reads its printed
// text (GB 2312 characters, then GB 18030 four-byte ones), with no tail of check codewords.
TEST_F(HanXinScenes, ThinPrintPictureReadsItsPrintedData) {
  const char* env = std::getenv("READERD_TESTDATA");
  const std::string root = env != nullptr ? std::string(env) : std::string(CORPUS_INPUTS) + "/..";
  testkit::Frame frame;
  if (!testkit::LoadImageFile(root + "/faults/hanxin-print-loss.png", frame)) GTEST_SKIP() << "no faults at " << root;
  std::string printed = "\xb2\xe2\xca\xfd\xc2\xeb\xbe\xdd\xca\xfd\xb7\xfb";
  for (int i = 0; i < 7; ++i) printed += "\xce\xc4";
  for (int i = 0; i < 9; ++i) printed += "\x95\x32\x82\x36";
  printed += "\x98\x35\xf3\x36";
  for (int i = 0; i < 2; ++i) printed += "\x95\x32\x82\x36";
  const Captured c = qrtest::Read(frame.pixels, frame.width, frame.height);
  EXPECT_EQ(c.calls, 1);
  EXPECT_EQ(c.data, printed);
}

TEST_F(HanXinScenes, NothingIsAllocatedInsideMain) {
  testkit::Scene s = Render(Row{21, 1, 3.0, 20, 0, 0.6, 6, 0}, "no allocation in main");
  ASSERT_TRUE(s.ok);
  Captured c;
  c.data.reserve(64);
  qrtest::ReadInto(s.frame.pixels, c);  // warm: first-use statics
  ASSERT_EQ(c.calls, 1);
  c = Captured{};
  c.data.reserve(64);
  testkit::AllocationCounter allocations;
  qrtest::ReadInto(s.frame.pixels, c);
  EXPECT_EQ(allocations.Count(), 0u);
  EXPECT_EQ(c.calls, 1);
}

}  // namespace

}  // namespace china_scene_test
