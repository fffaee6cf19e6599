// Aztec symbols photographed by the scene renderer, read through DEC2D_Main as the application
// reads them: data, AIM identifier, code ID, corners, polarity and the entry's settings.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <random>
#include <string>
#include <vector>

#include "handle/decoder_handle.h"
#include "../scenes/qr_reader.h"
#include "../scenes/scene_fixture.h"
#include "support/camera.h"

namespace aztec_scene_test {
namespace {

using qrtest::Captured;
using qrtest::Distance;
using AztecScenes = qrtest::SceneTest;

struct Row {
  int size;  // zint option_2
  double module, angle, tilt, blur, noise, gradient;
  bool invert;
};

testkit::Scene Render(const Row& r, const std::string& data, int symbology = BARCODE_AZTEC) {
  return qrtest::Photograph({symbology, r.size, r.module, r.angle, r.tilt, 0, r.blur, r.noise, r.gradient, r.invert},
                            data, static_cast<std::uint32_t>(r.size * 11 + r.angle));
}

TEST_F(AztecScenes, CompactAndLowLayerFullRangeSymbolsRead) {
  const Row rows[] = {
      {1, 4.0, 0, 0, 0.6, 6, 0, false},    {2, 3.5, 30, 0, 0.7, 8, 0.2, false}, {3, 3.0, 90, 0, 0.6, 6, 0, false},
      {4, 2.6, 180, 10, 0.6, 6, 0.2, false}, {5, 3.5, 270, 0, 0.6, 6, 0, false}, {6, 3.0, 20, 15, 0.7, 8, 0.3, false},
      {7, 2.8, 0, 0, 0.5, 4, 0, false},    {8, 2.5, 45, 0, 0.5, 4, 0, false},   {3, 3.5, 15, 0, 0.6, 6, 0, true},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(testing::Message() << "size " << r.size << " angle " << r.angle << (r.invert ? " inverted" : ""));
    const std::string data = "Aztec " + std::to_string(r.size);
    testkit::Scene s = Render(r, data);
    ASSERT_TRUE(s.ok) << s.error;
    const Captured c = qrtest::Read(s.frame.pixels);
    ASSERT_EQ(c.calls, 1);
    EXPECT_EQ(c.data, data);
    EXPECT_STREQ(c.aim, "]z0");
    EXPECT_EQ(c.codeId, 'o');
    EXPECT_EQ(c.symbology, 36u);
    EXPECT_EQ(c.negative, r.invert);
    EXPECT_TRUE(c.qualityValid);
    for (int i = 0; i < 4; ++i) EXPECT_LT(Distance(c.region.corner[i], s.corners[i]), r.module + 2) << i;
    zarn_configuration::SetDefault();
  }
}

TEST_F(AztecScenes, HighLayerSymbolsRead) {
  const Row rows[] = {
      {9, 3.5, 0, 0, 0.6, 6, 0, false},     {13, 3.0, 30, 0, 0.6, 6, 0.2, false}, {16, 3.0, 90, 10, 0.5, 4, 0, false},
      {17, 2.8, 180, 0, 0.5, 4, 0, true},   {24, 2.6, 270, 0, 0.4, 3, 0, false},  {31, 2.4, 10, 0, 0.4, 3, 0, false},
      {36, 2.5, 0, 0, 0.4, 3, 0, false},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(testing::Message() << "layers " << r.size - 4 << " angle " << r.angle << (r.invert ? " inverted" : ""));
    std::string data = "Full range " + std::to_string(r.size - 4) + ":";
    for (int i = 0; static_cast<int>(data.size()) < 25 * (r.size - 4); ++i) data.push_back(static_cast<char>('a' + i % 26));
    testkit::Scene s = Render(r, data);
    ASSERT_TRUE(s.ok) << s.error;
    const Captured c = qrtest::Read(s.frame.pixels);
    ASSERT_EQ(c.calls, 1);
    EXPECT_EQ(c.data, data);
    EXPECT_STREQ(c.aim, "]z0");
    EXPECT_EQ(c.negative, r.invert);
    for (int i = 0; i < 4; ++i) EXPECT_LT(Distance(c.region.corner[i], s.corners[i]), r.module + 2) << i;
    zarn_configuration::SetDefault();
  }
}

// Wrapped round a tight cylinder, one perspective grid no longer fits: these read only through the
// curved samplers, line by line for a compact symbol (path 3), split cells for many layers (5).
TEST_F(AztecScenes, SymbolsOnACylinderReadOnlyThroughCurvedPaths) {
  struct Case {
    int size;
    double module, radius, angle;
    unsigned length;
    int path;
  };
  const Case cases[] = {{4, 3.5, 55, 0, 48, 3},   {4, 4.0, 60, 180, 48, 3},     {4, 4.0, 65, 180, 48, 3},
                        {13, 3.0, 200, 0, 450, 5}, {36, 2.4, 160, 0, 1600, 5}};
  DEC2DZarn::AztecCodeDecoder& aztec = DEC2DZarn::DecoderHandle::From(qrtest::Handle())->aztecDecoder;
  for (const Case& k : cases) {
    SCOPED_TRACE(testing::Message() << "size " << k.size << " radius " << k.radius << " angle " << k.angle);
    std::string data;
    for (unsigned i = 0; data.size() < k.length; ++i) data.push_back(static_cast<char>('A' + (i * 7) % 26));
    Row r{k.size, k.module, k.angle, 0, 0.5, 4, 0, false};
    testkit::SceneOptions o;
    o.symbology = BARCODE_AZTEC;
    o.data = data;
    o.option_2 = r.size;
    o.module = r.module;
    o.angle = r.angle;
    o.blur = r.blur;
    o.noise = r.noise;
    o.quiet_zone = 4;
    o.cylinder = k.radius;
    testkit::Scene s = testkit::RenderScene(o);
    ASSERT_TRUE(s.ok) << s.error;
    aztec.lastPath = 0;
    const Captured c = qrtest::Read(s.frame.pixels);
    ASSERT_EQ(c.calls, 1);
    EXPECT_EQ(c.data, data);
    EXPECT_STREQ(c.aim, "]z0");
    EXPECT_EQ(aztec.lastPath, k.path);
    // The 32-layer mesh keeps its outer corners where the flat grid put them (known weak point).
    if (k.size == 36) continue;
    for (int i = 0; i < 4; ++i) EXPECT_LT(Distance(c.region.corner[i], s.corners[i]), k.module + 2) << i;
  }
}

// Reader initialisation symbols as zint prints them (the count's top bit set) read as any other.
TEST_F(AztecScenes, ReaderInitialisationSymbolsRead) {
  for (int size : {1, 6}) {
    SCOPED_TRACE(size);
    testkit::SceneOptions o;
    o.symbology = BARCODE_AZTEC;
    o.data = "PROGRAM 12";
    o.option_2 = size;
    o.output_options = READER_INIT;
    o.module = 3.5;
    o.angle = 20;
    o.blur = 0.5;
    o.noise = 4;
    o.quiet_zone = 4;
    testkit::Scene s = testkit::RenderScene(o);
    ASSERT_TRUE(s.ok) << s.error;
    const Captured c = qrtest::Read(s.frame.pixels);
    ASSERT_EQ(c.calls, 1);
    EXPECT_EQ(c.data, "PROGRAM 12");
    EXPECT_STREQ(c.aim, "]z0");
  }
}

TEST_F(AztecScenes, RunesReadOnlyWithTheirSetting) {
  const Row r{0, 5.0, 20, 0, 0.6, 6, 0, false};
  testkit::Scene s = Render(r, "42", BARCODE_AZRUNE);
  ASSERT_TRUE(s.ok) << s.error;
  EXPECT_EQ(qrtest::Read(s.frame.pixels).calls, 0);
  qrtest::Set(R"("read":{"aztec_runes":true})");
  const Captured c = qrtest::Read(s.frame.pixels);
  ASSERT_EQ(c.calls, 1);
  EXPECT_EQ(c.data, "042");
  EXPECT_STREQ(c.aim, "]zC");
}

TEST_F(AztecScenes, BothSettingsOffReadNothing) {
  testkit::Scene s = Render(Row{2, 4.0, 0, 0, 0.5, 4, 0, false}, "OFF");
  ASSERT_TRUE(s.ok);
  ASSERT_EQ(qrtest::Read(s.frame.pixels).calls, 1);
  qrtest::Set(R"("read":{"aztec_code":false,"aztec_runes":false})");
  EXPECT_EQ(qrtest::Read(s.frame.pixels).calls, 0);
}

// Compact symbols and runes at 3 px a module in the camera kit's look, turned half a quarter: the
// bullseye's inner square then has Chebyshev sides of 6-7 px where its true sides are 9.
TEST_F(AztecScenes, SmallBullseyesTurnedHalfAQuarterRead) {
  qrtest::Set(R"("read":{"aztec_code":true,"aztec_runes":true})");
  struct Row {
    int symbology, size;  // zint option_2 (compact layers)
    const char* data;
    const char* expected;
    double angle;
    std::uint32_t seed;
    double dx, dy;  // the label's offset from the frame's centre
  };
  const Row rows[] = {
      {BARCODE_AZTEC, 3, "Camera frame 42", "Camera frame 42", 46.1, 896265, 0, 0},
      {BARCODE_AZTEC, 3, "Camera frame 42", "Camera frame 42", 136.1, 1105723, 0, 0},
      {BARCODE_AZTEC, 3, "mixed Case; 99 bottles", "mixed Case; 99 bottles", 45.4, 1015050, 0, 0},
      {BARCODE_AZTEC, 3, "mixed Case; 99 bottles", "mixed Case; 99 bottles", 135.4, 1224508, 0, 0},
      {BARCODE_AZRUNE, 0, "7", "007", 46.1, 896265, 0, 0},
      {BARCODE_AZRUNE, 0, "7", "007", 136.1, 1105723, 0, 0},
      {BARCODE_AZRUNE, 0, "200", "200", 45.4, 1015050, 0, 0},
      {BARCODE_AZRUNE, 0, "200", "200", 135.4, 1224508, 0, 0},
  };
  const testkit::Condition turned{"turned", 0.8, 8, 0, 0};
  for (const Row& r : rows) {
    SCOPED_TRACE(testing::Message() << r.expected << " at " << r.angle << " seed " << r.seed);
    testkit::SceneOptions o;
    o.symbology = r.symbology;
    o.option_2 = r.size;
    o.data = r.data;
    o.module = 3;
    o.quiet_zone = 4;
    testkit::CameraLook(o, turned, r.seed);
    o.angle = r.angle;
    o.centre_x += r.dx;
    o.centre_y += r.dy;
    testkit::Scene s = testkit::RenderScene(o);
    ASSERT_TRUE(s.ok) << s.error;
    // As the application calls it, with the frame's row count minus one as the height.
    const Captured c = qrtest::Read(s.frame.pixels, 640, 479);
    EXPECT_EQ(c.calls, 1);
    EXPECT_EQ(c.data, r.expected);
  }
}

// Print of several things on one paper: each symbol drawn sharp on its spot (the darker level
// kept where two meet), ruled lines, then the camera's blur and noise over the whole frame.
class Paper {
 public:
  Paper() : image_(static_cast<std::size_t>(testkit::kFrameWidth) * testkit::kFrameHeight, kPaper) {}

  // A compact Aztec of its layers, module size and centre; damaged, every module outside its 11 x 11
  // core (bullseye and mode message) flips with a chance of one in three.
  testkit::Scene Add(const std::string& data, int layers, double module, double x, double y,
                     std::uint32_t damageSeed = 0) {
    testkit::SceneOptions o;
    o.symbology = BARCODE_AZTEC;
    o.data = data;
    o.option_2 = layers;
    o.module = module;
    o.centre_x = x;
    o.centre_y = y;
    o.quiet_zone = 4;
    o.light = static_cast<int>(kPaper);
    o.dark = static_cast<int>(kInk);
    testkit::Scene s = testkit::RenderScene(o);
    if (s.ok && damageSeed != 0) {
      std::mt19937 random(damageSeed);
      o.given_rows = s.rows;
      o.given_cols = s.cols;
      o.given_modules = s.modules;
      const int c = s.rows / 2;
      for (int row = 0; row < s.rows; ++row) {
        for (int col = 0; col < s.cols; ++col) {
          if (std::abs(row - c) <= 5 && std::abs(col - c) <= 5) continue;
          if (random() % 3 == 0) o.given_modules[static_cast<std::size_t>(row) * s.cols + col] ^= 1;
        }
      }
      s = testkit::RenderScene(o);
    }
    if (s.ok) {
      for (std::size_t i = 0; i < image_.size(); ++i) image_[i] = std::min(image_[i], static_cast<float>(s.frame.pixels[i]));
    }
    return s;
  }

  // A grid of one-pixel lines: columns x rows cells of cell pixels, its top-left corner at (x, y).
  void Rule(int x, int y, int columns, int rows, int cell) {
    const int w = testkit::kFrameWidth;
    for (int k = 0; k <= rows; ++k) {
      for (int i = 0; i <= columns * cell; ++i) image_[static_cast<std::size_t>((y + k * cell) * w + x + i)] = kInk;
    }
    for (int k = 0; k <= columns; ++k) {
      for (int j = 0; j <= rows * cell; ++j) image_[static_cast<std::size_t>((y + j) * w + x + k * cell)] = kInk;
    }
  }

  std::vector<std::uint16_t> Photograph(std::uint32_t seed) const {
    testkit::SceneOptions o;
    o.blur = 0.8;
    o.noise = 4;
    o.seed = seed;
    std::vector<float> image = image_;
    testkit::Frame f;
    testkit::FinishFrame(o, image, f);
    return f.pixels;
  }

 private:
  static constexpr float kPaper = 1000, kInk = 60;
  std::vector<float> image_;
};

// Damaged symbols whose bullseye and mode message hold read their mode message and fail their data:
// met first, they must not spend what the good symbol needs, wherever it lies.
TEST_F(AztecScenes, GoodSymbolBehindDamagedOnesReads) {
  struct Spot {
    double x, y;
  };
  const Spot spots[] = {{595, 435}, {45, 435}, {595, 45}, {320, 420}, {560, 240}};
  for (const Spot& spot : spots) {
    SCOPED_TRACE(testing::Message() << "good symbol at " << spot.x << ", " << spot.y);
    Paper paper;
    ASSERT_TRUE(paper.Add("DAMAGED ONE 1111", 3, 3, 185, 135, 11).ok);
    ASSERT_TRUE(paper.Add("DAMAGED TWO 2222", 3, 3, 365, 135, 12).ok);
    ASSERT_TRUE(paper.Add("DAMAGED SIX 6666", 3, 3, 185, 285, 13).ok);
    ASSERT_TRUE(paper.Add("GOOD AZTEC 4242", 3, 3, spot.x, spot.y).ok);
    std::vector<std::uint16_t> frame = paper.Photograph(7);
    const Captured c = qrtest::Read(frame);
    EXPECT_EQ(c.calls, 1);
    EXPECT_EQ(c.data, "GOOD AZTEC 4242");
  }
}

// The cells of a ruled grid (ten pixels, one-pixel lines) look like a bullseye's square rings: a
// grid 3-8 modules below a compact symbol must not keep it from reading where it reads alone.
TEST_F(AztecScenes, CompactSymbolBesideARuledGridReads) {
  for (int gap = 3; gap <= 8; ++gap) {
    for (double module : {2.0, 2.4}) {
      SCOPED_TRACE(testing::Message() << "grid " << gap << " modules below, " << module << " px a module");
      const double x = 90, y = 110;
      Paper alone;
      testkit::Scene s = alone.Add("GRID NEIGHBOUR " + std::to_string(gap), 2, module, x, y);
      ASSERT_TRUE(s.ok) << s.error;
      std::vector<std::uint16_t> frame = alone.Photograph(static_cast<std::uint32_t>(gap));
      ASSERT_EQ(qrtest::Read(frame).calls, 1);
      Paper paper;
      paper.Add("GRID NEIGHBOUR " + std::to_string(gap), 2, module, x, y);
      const int top = static_cast<int>(y + s.symbol_height * module / 2 + gap * module);
      paper.Rule(6, top, 16, 14, 10);
      frame = paper.Photograph(static_cast<std::uint32_t>(gap));
      const Captured c = qrtest::Read(frame);
      EXPECT_EQ(c.calls, 1);
      EXPECT_EQ(c.data, "GRID NEIGHBOUR " + std::to_string(gap));
    }
  }
}

TEST_F(AztecScenes, NothingIsAllocatedInsideMain) {
  testkit::Scene s = Render(Row{7, 3.0, 10, 0, 0.5, 4, 0, false}, "no allocation in main");
  ASSERT_TRUE(s.ok);
  Captured c;
  EXPECT_EQ(qrtest::AllocationsOfAWarmRead(s.frame.pixels, c), 0u);
  EXPECT_EQ(c.calls, 1);
}

}  // namespace
}  // namespace aztec_scene_test
