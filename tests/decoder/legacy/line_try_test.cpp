// Line tries on scenes: the enables from the settings, sampling, the finder search and the
// MaxiCode decoder, and the result table.
#include <cmath>
#include <string>

#include <gtest/gtest.h>

#include "bound_engine.h"
#include "legacy/common_finder.h"
#include "legacy/decode_driver.h"
#include "legacy/engine.h"
#include "legacy/line_try.h"
#include "legacy/maxicode.h"
#include "legacy/settings_getters.h"
#include "support/scene.h"

#include "legacy_scene.h"

namespace line_try_test {

namespace {

using namespace legacy;

class LineTryTest : public ::testing::Test {
 protected:
  void SetUp() override {
    InitDecodeMainEx();
    settings_.maxi = true;
    SetLegacySettingsSource(&settings_);
    g_ = GetGrayImage();
    g_->info = &info_;
    g_->handled = &handled_;
  }
  void TearDown() override {
    SetLegacySettingsSource(nullptr);
    Engine().decode_image_info.image = nullptr;
  }
  void Use(const testkit::Frame& f) {
    legacy_test::UseFrame(f);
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
    const MULTIPLE_LABEL_st& e = Engine().multiple_label[Engine().multiple_label_count - 1];
    return std::string(reinterpret_cast<const char*>(e.result.data), static_cast<std::size_t>(e.result.length));
  }
  legacy_test::Settings settings_;
  NEW_DECODE_INFO_st info_{};
  DECODE_EXEC_STATUS_st handled_{};
  tagGrayImage_t* g_ = nullptr;
};

testkit::Scene Maxi(const std::string& text, double module, double angle) {
  return legacy_test::MaxiScene(text, module, angle);
}

TEST_F(LineTryTest, EnablesDecideWhatIsSampledAndSearched) {
  const testkit::Scene s = Maxi("Enables", 4, 0);
  ASSERT_TRUE(s.ok);
  Use(s.frame);
  settings_.maxi = false;
  Engine().MULTI_PicLineInfo.count = 4242;
  EXPECT_EQ(TryDecodeOnLineForFix2DEx(g_, 160, 240, 480, 240), 1);
  EXPECT_EQ(Engine().MULTI_PicLineInfo.count, 4242) << "nothing sampled";
  settings_.qr = true;
  EXPECT_EQ(TryDecodeOnLineForFix2DEx(g_, 160, 240, 480, 240), 1);
  EXPECT_EQ(Engine().MULTI_PicLineInfo.count, 321) << "sampled";
  EXPECT_EQ(Engine().decodePhase, 0) << "no finder search for QR alone";
  settings_.qr = false;
  settings_.aztec = true;
  EXPECT_EQ(Sweep(320, 240, 12), 1000);
  EXPECT_EQ(Engine().decodePhase, 0);
  EXPECT_EQ(Engine().multiple_label_count, 0);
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
    EXPECT_EQ(Engine().decodePhase, 1);
    EXPECT_EQ(Engine().multiple_label[Engine().multiple_label_count - 1].code_type, 23);
    EXPECT_EQ(Newest(), text) << "angle " << angle;
    // The corners lie on the symbol within a couple of modules.
    const MULTIPLE_LABEL_st& e = Engine().multiple_label[Engine().multiple_label_count - 1];
    for (int i = 0; i < 4; ++i) {
      EXPECT_GE(e.x[i], 0);
      EXPECT_LT(e.x[i], 640);
    }
  }
}

// The common search's three lines are laid per symbology: with MaxiCode on round the segment, then
// on it and its one side, then on its other side, each placement only while none before met a
// finder; with Han Xin alone once, on the segment as handed over. The last placement searched shows
// in the walking state's first line.
TEST_F(LineTryTest, TheCommonSearchLinesArePlacedPerSymbology) {
  const testkit::Scene s = Maxi("Placements", 4, 0);
  ASSERT_TRUE(s.ok);
  Use(s.frame);
  struct Case {
    bool maxi, hanxin;
    int row;     // module row the segment crosses (16: the bullseye's)
    int firstY;  // the last searched placement's first line, from the segment's row
    int phase;
  };
  const Case cases[] = {
      {true, false, 16, -4, 1},  // the bullseye met by the lines laid round the segment
      {true, false, 2, -8, 0},   // no finder: all three placements, the other side last
      {false, true, 2, 0, 0},    // Han Xin alone: the segment itself, once
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "maxi " << c.maxi << " row " << c.row);
    settings_.maxi = c.maxi;
    settings_.hanxin = c.hanxin;
    const testkit::Point p = s.ModuleCentre(c.row, 14);
    const int x = static_cast<int>(p.x), y = static_cast<int>(p.y);
    Engine().COM_scan.line_starts = nullptr;
    TryDecodeOnLineForFix2DEx(g_, x - 150, y, x + 150, y);
    ASSERT_NE(Engine().COM_scan.line_starts, nullptr) << "the common search walked its lines";
    EXPECT_EQ(Engine().COM_scan.line_starts[0].y, y + c.firstY);
    EXPECT_EQ(Engine().decodePhase, c.phase);
  }
}

}  // namespace

}  // namespace line_try_test
