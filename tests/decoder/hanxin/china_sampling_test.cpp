// Han Xin module sampling through a known lattice: zint symbols photographed by the scene kit, the
// lattice points taken from the scene's geometry, then the codewords and text read back.
#include <cmath>
#include <string>

#include <gtest/gtest.h>

#include "hanxin/china.h"
#include "legacy_core/decode_driver.h"
#include "legacy_core/engine_state.h"
#include "../legacy/bound_engine.h"
#include "legacy/engine.h"
#include "support/scene.h"

namespace china_sampling_test {

namespace {

using namespace legacy;

class ChinaSamplingTest : public ::testing::Test {
 protected:
  void SetUp() override { InitDecodeMainEx(); }
  void TearDown() override { Engine().decode_image_info.image = nullptr; }

  // Lattice line l of either direction lies on the boundary before module P(l); the module map's
  // row r is zint's row size - 1 - r. Points in 1/32 pixel, pixel values sitting at whole pixels.
  static void Lattice(const testkit::Scene& s, const CHINA_FUNCTION_INFO_st& info) {
    int p[kChinaLattice];
    p[0] = 0;
    for (int l = 1; l <= info.param_M + 1; ++l) p[l] = info.param_R - 1 + info.param_K * (l - 1);
    for (int i = 0; i <= info.param_M + 1; ++i) {
      for (int j = 0; j <= info.param_M + 1; ++j) {
        const testkit::Point f = s.ToFrame(p[j], info.size - p[i]);
        Engine().CHINA_lattice_points[i][j] = POINT_st{static_cast<int>(std::lround((f.x - 0.5) * 32)),
                                              static_cast<int>(std::lround((f.y - 0.5) * 32))};
      }
    }
  }

  static std::string Read(const testkit::Scene& s, int version, int level, int mask, int* answer, int mode = 1) {
    Engine().decode_image_info.image = Engine().decode_image_info.orig_image = s.frame.pixels.data();
    Engine().decode_image_info.width = Engine().decode_image_info.orig_width = s.frame.width;
    Engine().decode_image_info.height = Engine().decode_image_info.orig_height = s.frame.height;
    const int raw = version + 20;
    const unsigned short word[8] = {static_cast<unsigned short>(raw / 16), static_cast<unsigned short>(raw % 16),
                                    static_cast<unsigned short>(level * 4 + mask), 0, 0, 0, 0, 0};
    CHINA_FUNCTION_INFO_st info{};
    set_CHINA_function_info(&info, word);
    Lattice(s, info);
    *answer = sample_CHINA_modules(&info, mode);
    if (*answer != 0) return "";
    *answer = read_CHINA_codewords(&info);
    if (*answer != 0) return "";
    develop_text_CHINA();
    return std::string(reinterpret_cast<const char*>(Engine().CHINA_final_data), Engine().CHINA_final_data_count);
  }
};

testkit::Scene HanXin(int version, int level, int mask, const std::string& data, double module, double angle = 0,
                      double tilt = 0) {
  testkit::SceneOptions o;
  o.angle = angle;
  o.tilt_x = tilt;
  o.symbology = BARCODE_HANXIN;
  o.input_mode = UNICODE_MODE;
  o.option_1 = level;
  o.option_2 = version;
  o.option_3 = (mask + 1) << 8;
  o.data = data;
  o.module = module;
  return testkit::RenderScene(o);
}

TEST_F(ChinaSamplingTest, CameraLikeSymbolsThroughTheirLattice) {
  struct Case {
    int version, level, mask;
    double module, angle, tilt, blur, noise, gradient;
  };
  const Case cases[] = {
      {4, 1, 0, 4.0, 0, 0, 0, 0, 0},        {10, 4, 3, 3.3, 30, 0, 0.6, 8, 0},
      {11, 2, 1, 3.0, 90, 12, 0.5, 5, 0.3}, {21, 3, 2, 2.6, 180, 0, 0.7, 10, 0},
      {31, 4, 1, 2.4, 270, 15, 0.5, 6, 0.4}, {40, 1, 3, 2.2, 10, 0, 0.4, 4, 0},
      {65, 2, 0, 2.4, 0, 0, 0.4, 4, 0},     {84, 1, 2, 2.2, 0, 10, 0.4, 4, 0},
  };
  for (const Case& c : cases) {
    testkit::SceneOptions o;
    o.symbology = BARCODE_HANXIN;
    o.input_mode = UNICODE_MODE;
    o.option_1 = c.level;
    o.option_2 = c.version;
    o.option_3 = (c.mask + 1) << 8;
    o.data = "汉信码 Han Xin 2026";
    o.module = c.module;
    o.angle = c.angle;
    o.tilt_x = c.tilt;
    o.blur = c.blur;
    o.noise = c.noise;
    o.gradient = c.gradient;
    const testkit::Scene s = testkit::RenderScene(o);
    ASSERT_TRUE(s.ok) << s.error;
    int answer = -1;
    EXPECT_EQ(Read(s, c.version, c.level - 1, c.mask, &answer), "\xBA\xBA\xD0\xC5\xC2\xEB Han Xin 2026")
        << "v" << c.version;
    EXPECT_EQ(answer, 0) << "v" << c.version;
    // Decoded area: top-left, top-right, bottom-right, bottom-left of the printed symbol, within a
    // module and a half (the row lines run half a module inside the edges).
    const double corner[4][2] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    for (int k = 0; k < 4; ++k) {
      const testkit::Point f = s.ToFrame(corner[k][0] * s.symbol_width, corner[k][1] * s.symbol_height);
      EXPECT_LE(std::hypot(Engine().CHINA_decoded_area_x[k] - f.x, Engine().CHINA_decoded_area_y[k] - f.y), 1.5 * c.module + 1)
          << "v" << c.version << " corner " << k;
    }
    // The exact perspective fit per interval pair reads the same.
    EXPECT_EQ(Read(s, c.version, c.level - 1, c.mask, &answer, 0), "\xBA\xBA\xD0\xC5\xC2\xEB Han Xin 2026")
        << "v" << c.version << " mode 0";
  }
}

TEST_F(ChinaSamplingTest, ModulesOutsideTheImageReadDark) {
  // The symbol runs off the left of the frame: those samples read 0, and the reading fails in
  // the correction rather than reading pixels that are not there.
  testkit::SceneOptions o;
  o.symbology = BARCODE_HANXIN;
  o.option_2 = 10;
  o.data = "edge";
  o.module = 4;
  o.centre_x = 20;
  const testkit::Scene s = testkit::RenderScene(o);
  ASSERT_TRUE(s.ok) << s.error;
  int answer = 0;
  Read(s, 10, 0, 0, &answer);
  EXPECT_EQ(answer, -1);
  // The map as sampled, before the codeword reading marks the function modules.
  const unsigned short word[8] = {1, 14, 0, 0, 0, 0, 0, 0};
  CHINA_FUNCTION_INFO_st info{};
  ASSERT_EQ(set_CHINA_function_info(&info, word), 0);
  ASSERT_EQ(sample_CHINA_modules(&info, 1), 0);
  int dark = 0;
  for (int r = 0; r < 41; ++r) dark += Engine().CHINA_module_map[r * kChinaMapStride + 0] == 1 ? 1 : 0;
  EXPECT_EQ(dark, 41);
}

TEST_F(ChinaSamplingTest, SymbolsWithoutAlignmentLinesThroughTheirModuleScales) {
  // Versions 1-3: one cell, module centres from the module scales along the two directions.
  for (int version = 1; version <= 3; ++version) {
    const std::string data = "v" + std::to_string(version);
    const testkit::Scene s = HanXin(version, 1, 0, data, 4, 10, 25);
    ASSERT_TRUE(s.ok);
    const double n = s.symbol_width;
    // Module scales as the lattice hands them over: along the bottom edge and up the left one.
    auto dominant = [&](double u0, double v0, double u1, double v1) {
      const testkit::Point a = s.ToFrame(u0, v0), b = s.ToFrame(u1, v1);
      return static_cast<int>(std::lround(32 * std::max(std::fabs(a.x - b.x), std::fabs(a.y - b.y))));
    };
    for (int h = 0; h <= 2 * static_cast<int>(n); ++h) {
      Engine().CHINA_module_scale[0][h] = dominant(0, n, h / 2.0, n);
      Engine().CHINA_module_scale[1][h] = dominant(0, n, 0, n - h / 2.0);
    }
    for (int mode : {0, 1}) {
      int answer = -1;
      EXPECT_EQ(Read(s, version, 0, 0, &answer, mode), data) << version << " mode " << mode;
      EXPECT_EQ(answer, 0);
    }
  }
}

}  // namespace

}  // namespace china_sampling_test
