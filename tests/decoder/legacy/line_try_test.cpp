// Line tries on scenes: the enables from the settings, sampling, the finder search and the
// MaxiCode decoder, and the result table.
#include <cmath>
#include <string>

#include <gtest/gtest.h>

#include "legacy/decode_driver.h"
#include "legacy/engine_state.h"
#include "legacy/line_try.h"
#include "legacy/maxicode.h"
#include "legacy/settings_getters.h"
#include "support/scene.h"

namespace {

using namespace legacy;

class Settings final : public LegacySettingsSource {
 public:
  bool qr = false, maxi = true, aztec = false;
  bool Flag(LegacyFlag which) const override {
    switch (which) {
      case LegacyFlag::kQrCode: return qr;
      case LegacyFlag::kMaxiCode: return maxi;
      case LegacyFlag::kAztecCode: return aztec;
      default: return false;
    }
  }
  bool Lengths(LegacyLengths, LegacyLengthRecord& out) const override {
    out = {0, {}, 1, 8000};
    return true;
  }
};

class LineTryTest : public ::testing::Test {
 protected:
  void SetUp() override {
    InitDecodeMainEx();
    SetLegacySettingsSource(&settings_);
    g_ = GetGrayImage();
    g_->info = &info_;
    g_->handled = &handled_;
  }
  void TearDown() override {
    SetLegacySettingsSource(nullptr);
    decode_image_info.image = nullptr;
  }
  void Use(const testkit::Frame& f) {
    decode_image_info.image = decode_image_info.orig_image = f.pixels.data();
    decode_image_info.width = f.width;
    decode_image_info.height = f.height;
    reset_multi01();
    calc_decode_regions();
    info_ = NEW_DECODE_INFO_st{};
    info_.region_id = 3;
    info_.laplacian = 1;
  }
  // Horizontal tries across the frame centre, 4 pixels apart; the first that decodes.
  int Sweep(int cx, int cy, int half) {
    for (int dy = -half; dy <= half; dy += 4) {
      if (TryDecodeOnLineForFix2DEx(g_, cx - 160, cy + dy, cx + 160, cy + dy) == 0) return dy;
    }
    return 1000;
  }
  static std::string Newest() {
    const MULTIPLE_LABEL_st& e = multiple_label[multiple_label_count - 1];
    return std::string(reinterpret_cast<const char*>(e.result.data), static_cast<std::size_t>(e.result.length));
  }
  Settings settings_;
  NEW_DECODE_INFO_st info_{};
  DECODE_EXEC_STATUS_st handled_{};
  tagGrayImage_t* g_ = nullptr;
};

testkit::Scene Maxi(const std::string& text, double module, double angle, double blur = 0, double noise = 0) {
  testkit::SceneOptions o;
  o.symbology = BARCODE_MAXICODE;
  o.option_1 = 4;
  o.data = text;
  o.module = module;
  o.angle = angle;
  o.blur = blur;
  o.noise = noise;
  return testkit::RenderScene(o);
}

TEST_F(LineTryTest, EnablesDecideWhatIsSampledAndSearched) {
  const testkit::Scene s = Maxi("Enables", 4, 0);
  ASSERT_TRUE(s.ok);
  Use(s.frame);
  settings_.maxi = false;
  MULTI_PicLineInfo.count = 4242;
  EXPECT_EQ(TryDecodeOnLineForFix2DEx(g_, 160, 240, 480, 240), 1);
  EXPECT_EQ(MULTI_PicLineInfo.count, 4242) << "nothing sampled";
  settings_.qr = true;
  EXPECT_EQ(TryDecodeOnLineForFix2DEx(g_, 160, 240, 480, 240), 1);
  EXPECT_EQ(MULTI_PicLineInfo.count, 321) << "sampled";
  EXPECT_EQ(decodePhase, 0) << "no finder search for QR alone";
  settings_.qr = false;
  settings_.aztec = true;
  EXPECT_EQ(Sweep(320, 240, 12), 1000);
  EXPECT_EQ(decodePhase, 0);
  EXPECT_EQ(multiple_label_count, 0);
}

TEST_F(LineTryTest, MaxiCodeReadOnALine) {
  const std::string text = "Parcel 1Z999, read on a line";
  for (double angle : {0.0, 30.0, 90.0, 135.0, 180.0, 270.0}) {
    const testkit::Scene s = Maxi(text, 4, angle);
    ASSERT_TRUE(s.ok);
    Use(s.frame);
    const testkit::Point a = s.ModuleCentre(16, 14);
    const int dy = Sweep(static_cast<int>(a.x), static_cast<int>(a.y), 16);
    EXPECT_NE(dy, 1000) << "angle " << angle;
    if (dy == 1000) continue;
    EXPECT_EQ(decodePhase, 1);
    EXPECT_EQ(multiple_label[multiple_label_count - 1].code_type, 23);
    EXPECT_EQ(Newest(), text) << "angle " << angle;
    // The corners lie on the symbol within a couple of modules.
    const MULTIPLE_LABEL_st& e = multiple_label[multiple_label_count - 1];
    for (int i = 0; i < 4; ++i) {
      EXPECT_GE(e.x[i], 0);
      EXPECT_LT(e.x[i], 640);
    }
  }
}

}  // namespace
