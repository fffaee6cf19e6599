// Han Xin finder search and measurement on photographed zint symbols: the ratio scan on run lists,
// the measured corners against the scene's geometry, the remaining finders and their arrangement.
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "hanxin/china.h"
#include "../legacy/bound_engine.h"
#include "legacy/common_finder.h"
#include "legacy_core/common_helpers.h"
#include "legacy_core/decode_driver.h"
#include "../legacy/legacy_scene.h"

namespace china_finder_test {

namespace {

using namespace legacy;

testkit::Scene HanXin(int version, double module, double angle = 0, double tilt = 0, double blur = 0.5,
                      double noise = 4, const std::string& data = "HX1") {
  testkit::SceneOptions o;
  o.symbology = BARCODE_HANXIN;
  o.input_mode = UNICODE_MODE;
  o.option_1 = 1;
  o.option_2 = version;
  o.data = data;
  o.module = module;
  o.angle = angle;
  o.tilt_x = tilt;
  o.blur = blur;
  o.noise = noise;
  o.quiet_zone = 4;
  return testkit::RenderScene(o);
}

// The finder slots' corners in symbol space, as the measurement numbers them.
void SlotCorners(double n, int slot, double out[4][2]) {
  const double corners[4][4][2] = {{{0, 0}, {7, 0}, {7, 7}, {0, 7}},
                                   {{n, 0}, {n, 7}, {n - 7, 7}, {n - 7, 0}},
                                   {{n, n}, {n - 7, n}, {n - 7, n - 7}, {n, n - 7}},
                                   {{7, n - 7}, {7, n}, {0, n}, {0, n - 7}}};
  std::memcpy(out, corners[slot], sizeof corners[slot]);
}

class ChinaFinderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    settings_.hanxin = true;
    SetLegacySettingsSource(&settings_);
    InitDecodeMainEx();
  }
  void TearDown() override {
    SetLegacySettingsSource(nullptr);
    Engine().decode_image_info.image = Engine().decode_image_info.orig_image = nullptr;
  }
  void Use(const testkit::Scene& s) {
    scene_ = s;
    legacy_test::UseFrame(scene_.frame);
    Engine().decode_image_info.orig_width = scene_.frame.width;
    Engine().decode_image_info.orig_height = scene_.frame.height;
  }
  // Codes a segment and scans its runs for a finder, as the driver's search does.
  int ScanSegment(POINT_st a, POINT_st b) {
    static int runs[2560];
    CHINA_RUNLENGTH_st line{};
    line.start = a;
    line.end = b;
    line.line_mode = 1;
    line.quarter_module = 16;
    line.feature_size = 8;
    line.min_contrast = 120;
    line.runs = runs;
    line.capacity = 2560;
    if (china_make_runlength(&line) != 0) return -2;
    Engine().CHINA_finder_in_use = Engine().CHINA_finder;
    return CHINA_scan_finder_runs(&a, &b, 1, runs, line.run_count, 0);
  }
  // Which slot of the symbol the finder is, by its outer corner, and the largest corner error.
  double Match(const CHINA_FINDER_INFO_st& f, int* slot) const {
    double best = 1e9;
    for (int k = 0; k < 4; ++k) {
      double c[4][2];
      SlotCorners(scene_.symbol_width, k, c);
      double worst = 0;
      for (int i = 0; i < 4; ++i) {
        const testkit::Point p = scene_.ToFrame(c[i][0], c[i][1]);
        worst = std::max(worst, std::hypot(f.edge[i].x / 32.0 + 0.5 - p.x, f.edge[i].y / 32.0 + 0.5 - p.y));
      }
      if (worst < best) best = worst, *slot = k;
    }
    return best;
  }
  legacy_test::Settings settings_;
  testkit::Scene scene_;
};

TEST_F(ChinaFinderTest, MeasuresAFinderCrossedThroughItsCore) {
  struct Case {
    int version;
    double module, angle, tilt;
  };
  for (const Case c : {Case{4, 4, 0, 0}, Case{10, 3, 30, 0}, Case{4, 5, 90, 10}, Case{20, 3, 200, 0}}) {
    SCOPED_TRACE(testing::Message() << "v" << c.version << " angle " << c.angle);
    Use(HanXin(c.version, c.module, c.angle, c.tilt));
    ASSERT_TRUE(scene_.ok) << scene_.error;
    // A line through the top-left finder's core, across the whole frame.
    const testkit::Point core = scene_.ToFrame(5.5, 5.5), right = scene_.ToFrame(60, 5.5);
    const double dx = right.x - core.x, dy = right.y - core.y, len = std::hypot(dx, dy);
    const POINT_st a{static_cast<int>(core.x - 40 * dx / len), static_cast<int>(core.y - 40 * dy / len)};
    const POINT_st b{static_cast<int>(core.x + 40 * dx / len), static_cast<int>(core.y + 40 * dy / len)};
    reset_china01();
    ASSERT_EQ(ScanSegment(a, b), 0);
    ASSERT_EQ(Engine().CHINA_finder_count, 1);
    int slot = -1;
    EXPECT_LT(Match(Engine().CHINA_finder[0], &slot), 0.75 * c.module + 0.5);
    EXPECT_EQ(slot, 0);
    EXPECT_EQ(Engine().CHINA_finder[0].found, 1);
    EXPECT_GT(Engine().CHINA_finder[0].contrast, 200);
    // The same finder is not measured twice in one search.
    EXPECT_EQ(ScanSegment(a, b), -1);
    EXPECT_EQ(Engine().CHINA_finder_count, 1);
  }
}

}  // namespace

namespace {

TEST_F(ChinaFinderTest, DecodesFromOneFinderCrossed) {
  struct Case {
    int version;
    double module, angle, tilt;
  };
  for (const Case c : {Case{1, 4, 0, 0}, Case{4, 4, 0, 0}, Case{10, 3, 30, 0}, Case{4, 5, 90, 10}, Case{20, 3, 200, 0}, Case{3, 4, 270, 0}}) {
    SCOPED_TRACE(testing::Message() << "v" << c.version << " angle " << c.angle);
    const std::string data = "Han Xin " + std::to_string(c.version);
    Use(HanXin(c.version, c.module, c.angle, c.tilt, 0.5, 4, data));
    ASSERT_TRUE(scene_.ok) << scene_.error;
    const testkit::Point core = scene_.ToFrame(5.5, 5.5), right = scene_.ToFrame(60, 5.5);
    const double dx = right.x - core.x, dy = right.y - core.y, len = std::hypot(dx, dy);
    const POINT_st a{static_cast<int>(core.x - 40 * dx / len), static_cast<int>(core.y - 40 * dy / len)};
    const POINT_st b{static_cast<int>(core.x + 40 * dx / len), static_cast<int>(core.y + 40 * dy / len)};
    reset_china01();
    ASSERT_EQ(ScanSegment(a, b), 0);
    const unsigned char r = decode_china(1);
    ASSERT_EQ(r, 53);
    ASSERT_EQ(Engine().multiple_label_count, 1);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(Engine().multiple_label[0].result.data), Engine().multiple_label[0].result.length), data);
  }
}

}  // namespace

namespace {

// The runs of a horizontal line through an upright finder's core, then changed by the test: the
// scan answers 0 only when a window's ratio and element checks hold and the image confirms it.
class ChinaScanTest : public ChinaFinderTest {
 protected:
  void SetUp() override {
    ChinaFinderTest::SetUp();
    Use(HanXin(10, 4, 0, 0, 0.4, 2));
    const testkit::Point core = scene_.ToFrame(5.5, 5.5);
    a_ = POINT_st{static_cast<int>(core.x) - 60, static_cast<int>(core.y)};
    b_ = POINT_st{static_cast<int>(core.x) + 60, static_cast<int>(core.y)};
    CHINA_RUNLENGTH_st line{};
    line.start = a_;
    line.end = b_;
    line.line_mode = 1;
    line.quarter_module = 32;
    line.feature_size = 14;
    line.min_contrast = 120;
    line.runs = runs_;
    line.capacity = 2560;
    ASSERT_EQ(china_make_runlength(&line), 0);
    count_ = line.run_count;
    // The finder's window: dark, light, dark, light, dark (3), one module 128 (1/32 pixel).
    for (first_ = 1; first_ + 4 < count_ && runs_[first_ + 4] < 300; first_ += 2) {
    }
    ASSERT_LT(first_ + 4, count_);
    ASSERT_NEAR(runs_[first_ + 4], 384, 40);
  }
  int Scan(const int* runs, int count) {
    reset_china01();
    Engine().CHINA_finder_in_use = Engine().CHINA_finder;
    return CHINA_scan_finder_runs(&a_, &b_, 1, runs, count, 0);
  }
  POINT_st a_{}, b_{};
  int runs_[2560] = {};
  int count_ = 0, first_ = 0;
};

TEST_F(ChinaScanTest, RatioAndElementChecks) {
  EXPECT_EQ(Scan(runs_, count_), 0);
  EXPECT_EQ(Engine().CHINA_finder_count, 1);
  EXPECT_EQ(Scan(runs_, 5), -1) << "fewer than six runs";
  // The wide element of 2 modules passes, of 1 or 4 fails (its neighbours keep their place).
  struct Case {
    int wide;
    int answer;
  };
  for (const Case c : {Case{2, 0}, Case{1, -1}, Case{4, -1}}) {
    int runs[2560];
    std::memcpy(runs, runs_, sizeof runs);
    const int delta = runs[first_ + 4] - 128 * c.wide;
    runs[first_ + 4] -= delta;
    runs[first_ + 5] += delta;
    EXPECT_EQ(Scan(runs, count_), c.answer) << "wide element " << c.wide;
  }
  // The same pattern shrunk below 449 (1/32 pixel) is never examined.
  int small[2560];
  std::memcpy(small, runs_, sizeof small);
  for (int k = 0; k < 5; ++k) small[first_ + k] = small[first_ + k] * 14 / 32;
  EXPECT_EQ(Scan(small, count_), -1);
  // With eight finders recorded nothing more is measured.
  reset_china01();
  Engine().CHINA_finder_count = 8;
  EXPECT_EQ(CHINA_scan_finder_runs(&a_, &b_, 1, runs_, count_, 0), -1);
  EXPECT_EQ(Engine().CHINA_finder_count, 8);
}

TEST_F(ChinaScanTest, KnownAndSearchedAreasAreSkipped) {
  ASSERT_EQ(Scan(runs_, count_), 0);
  const CHINA_FINDER_INFO_st found = Engine().CHINA_finder[0];
  // A found area of this image keeps the finder from being measured again.
  int counts[2] = {1, 1};
  CHINA_register_found_finders(counts);
  EXPECT_EQ(Engine().CHINA_found_area_count, 1);
  Engine().CHINA_finder_count = 0;
  Engine().CHINA_finder_in_use = Engine().CHINA_finder;
  EXPECT_EQ(CHINA_scan_finder_runs(&a_, &b_, 1, runs_, count_, 0), -1);
  // So does a searched area around its wide element, once the found areas are gone.
  init_CHINA_found_finder_count();
  init_CHINA_searched_area();
  const int cx = (found.area_x[0] + found.area_x[2]) / 2, cy = (found.area_y[0] + found.area_y[2]) / 2;
  const int quad[8] = {cx - 20, cx + 20, cx + 20, cx - 20, cy - 20, cy - 20, cy + 20, cy + 20};
  CHINA_add_searched_area(quad);
  EXPECT_EQ(CHINA_scan_finder_runs(&a_, &b_, 1, runs_, count_, 0), -1);
  init_CHINA_searched_area();
  EXPECT_EQ(CHINA_scan_finder_runs(&a_, &b_, 1, runs_, count_, 0), 0);
  // Forty searched areas at most.
  for (int i = 0; i < 45; ++i) CHINA_add_searched_area(quad);
  EXPECT_EQ(Engine().CHINA_searched_area_count, 40);
}

TEST_F(ChinaScanTest, CornerAngles) {
  const POINT_st square[4] = {{0, 0}, {10, 0}, {10, 10}, {0, 10}};
  EXPECT_EQ(CHINA_check_corner_angles(square), 0);
  const POINT_st sheared[4] = {{0, 0}, {10, 0}, {30, 10}, {20, 10}};
  EXPECT_EQ(CHINA_check_corner_angles(sheared), -1) << "27 and 153 degrees";
  const POINT_st collapsed[4] = {{0, 0}, {0, 0}, {10, 10}, {0, 10}};
  EXPECT_EQ(CHINA_check_corner_angles(collapsed), -1) << "an angle that cannot be measured";
}

// The finders after the remaining-finder search, arranged by role: facing as neighbours do.
TEST_F(ChinaFinderTest, ArrangementPutsTheFindersInRoleOrder) {
  for (double angle : {0.0, 90.0, 200.0}) {
    SCOPED_TRACE(angle);
    Use(HanXin(10, 3.5, angle));
    const testkit::Point core = scene_.ToFrame(5.5, 5.5), right = scene_.ToFrame(60, 5.5);
    const double dx = right.x - core.x, dy = right.y - core.y, len = std::hypot(dx, dy);
    const POINT_st a{static_cast<int>(core.x - 40 * dx / len), static_cast<int>(core.y - 40 * dy / len)};
    const POINT_st b{static_cast<int>(core.x + 40 * dx / len), static_cast<int>(core.y + 40 * dy / len)};
    reset_china01();
    ASSERT_EQ(ScanSegment(a, b), 0);
    Engine().CHINA_runlength_info_REMAINING = Engine().CHINA_runlength_info_VERIFY;
    EXPECT_EQ(search_remaining_finders_CHINA(&Engine().CHINA_finder[0], &Engine().CHINA_runlength_info_REMAINING), 0);
    ASSERT_EQ(Engine().CHINA_finder_count, 4);
    EXPECT_EQ(Engine().CHINA_found_area_count, 4);
    ASSERT_EQ(adjust_finder_circulation_CHINA(), 0);
    for (int k = 0; k < 4; ++k) {
      int slot = -1;
      EXPECT_LT(Match(Engine().CHINA_finder[k], &slot), 5.0);
      EXPECT_EQ(slot, k) << "role " << k;
    }
    // Neighbours with the same pattern face each other as expected (slot 3's is reversed).
    for (int k = 0; k < 2; ++k) {
      int sa = 0, sb = 0;
      ASSERT_EQ(CHINA_facing_sides(&sa, &sb, &Engine().CHINA_finder[k], &Engine().CHINA_finder[k + 1]), 0);
      EXPECT_EQ(sa, 0);
      EXPECT_EQ(sb, 1);
    }
  }
}

TEST_F(ChinaFinderTest, ArrangementOfFewerFinders) {
  CHINA_FINDER_INFO_st saved[4];
  Use(HanXin(10, 3.5, 0));
  const testkit::Point core = scene_.ToFrame(5.5, 5.5);
  reset_china01();
  ASSERT_EQ(ScanSegment(POINT_st{static_cast<int>(core.x) - 40, static_cast<int>(core.y)},
                        POINT_st{static_cast<int>(core.x) + 40, static_cast<int>(core.y)}),
            0);
  Engine().CHINA_runlength_info_REMAINING = Engine().CHINA_runlength_info_VERIFY;
  search_remaining_finders_CHINA(&Engine().CHINA_finder[0], &Engine().CHINA_runlength_info_REMAINING);
  ASSERT_EQ(Engine().CHINA_finder_count, 4);
  ASSERT_EQ(adjust_finder_circulation_CHINA(), 0);
  std::memcpy(saved, Engine().CHINA_finder, sizeof saved);
  // Three finders, the one of role 2 missing and the others' roles turned by one: turned back
  // by the missing role, answer 0.
  std::memcpy(Engine().CHINA_finder, saved, sizeof saved);
  Engine().CHINA_finder[0] = saved[3];
  Engine().CHINA_finder[1] = saved[0];
  Engine().CHINA_finder[2] = saved[1];
  for (int k = 0; k < 3; ++k) Engine().CHINA_finder[k].search_role = k;
  Engine().CHINA_finder[3].found = 0;
  Engine().CHINA_finder_count = 3;
  ASSERT_EQ(adjust_finder_circulation_CHINA(), 0);
  for (int k = 0; k < 4; ++k) {
    if (Engine().CHINA_finder[k].found == 0) continue;
    int slot = -1;
    EXPECT_LT(Match(Engine().CHINA_finder[k], &slot), 2.0);
    EXPECT_EQ(slot, k);
  }
  EXPECT_EQ(Engine().CHINA_finder[2].found, 0);
  // Two neighbours, the base in slot 1's corner: the function information decides the turn.
  std::memcpy(Engine().CHINA_finder, saved, sizeof saved);
  Engine().CHINA_finder[0] = saved[1];
  Engine().CHINA_finder[1] = saved[2];
  Engine().CHINA_finder[0].search_role = 0;
  Engine().CHINA_finder[1].search_role = 1;
  Engine().CHINA_finder[2].found = Engine().CHINA_finder[3].found = 0;
  Engine().CHINA_finder_count = 2;
  Engine().CHINA_runlength_info_2ND.line_mode = 1;
  ASSERT_EQ(adjust_finder_circulation_CHINA(), 0);
  EXPECT_EQ(Engine().CHINA_function_info.version, 10);
  for (int k = 0; k < 4; ++k) {
    if (Engine().CHINA_finder[k].found == 0) continue;
    int slot = -1;
    EXPECT_LT(Match(Engine().CHINA_finder[k], &slot), 2.0);
    EXPECT_EQ(slot, k);
  }
  EXPECT_EQ(Engine().CHINA_finder[1].found + Engine().CHINA_finder[2].found, 2);
  // No finder: nothing to arrange.
  Engine().CHINA_finder_count = 0;
  EXPECT_EQ(adjust_finder_circulation_CHINA(), -1);
}

}  // namespace

namespace {

// The common finder search (three parallel lines) hands a Han Xin finder it crosses aslant to
// the vertical check through its centre.
TEST_F(ChinaFinderTest, CommonSearchAnswers53ForAFinderCrossedAslant) {
  Use(HanXin(10, 4, 0, 0, 0.5, 4));
  Engine().current_region_id = 3;
  // Lines 20, 30 and 40 degrees aslant through points of the top-left finder.
  for (int degrees = 20; degrees <= 40; degrees += 10) {
    SCOPED_TRACE(degrees);
    int found = 0;
    for (double u = 1; u <= 7; ++u) {
      for (double v = 1; v <= 7; ++v) {
        const double r = degrees * 3.14159265358979 / 180;
        const testkit::Point c = scene_.ToFrame(u, v);
        const POINT_st p1{static_cast<int>(c.x - 45 * std::cos(r)), static_cast<int>(c.y - 45 * std::sin(r))};
        const POINT_st p2{static_cast<int>(c.x + 45 * std::cos(r)), static_cast<int>(c.y + 45 * std::sin(r))};
        DECODE_EXEC_STATUS_st enables{};
        enables.flag[8] = 1;
        const int mode = 1;
        reset_china01();
        const int answer = COM_search_finder(&enables, &p1, &p2, &mode);
        ASSERT_TRUE(answer == 53 || answer == 129) << answer;
        if (answer != 53) continue;
        ++found;
        EXPECT_EQ(Engine().CHINA_finder_count, 1);
        int slot = -1;
        EXPECT_LT(Match(Engine().CHINA_finder[0], &slot), 3.0);
        EXPECT_EQ(slot, 0);
      }
    }
    EXPECT_GE(found, 2);
  }
  // Han Xin off: nothing for it.
  DECODE_EXEC_STATUS_st off{};
  off.flag[2] = 1;
  const testkit::Point c = scene_.ToFrame(4, 4);
  const POINT_st p1{static_cast<int>(c.x) - 35, static_cast<int>(c.y) - 29};
  const POINT_st p2{static_cast<int>(c.x) + 35, static_cast<int>(c.y) + 29};
  const int mode = 1;
  reset_china01();
  EXPECT_NE(COM_search_finder(&off, &p1, &p2, &mode), 53);
  EXPECT_EQ(Engine().CHINA_finder_count, 0);
}

TEST_F(ChinaFinderTest, VerticalCheckThroughACentre) {
  Use(HanXin(10, 4, 0, 0, 0.5, 4));
  const testkit::Point c = scene_.ToFrame(5.5, 4.6);
  const POINT_st centre{static_cast<int>(c.x), static_cast<int>(c.y)};
  reset_china01();
  EXPECT_EQ(CHINA_check_finderH3(&centre, 0, 640, 1), 129) << "no module count, no sampling";
  EXPECT_EQ(Engine().CHINA_finder_count, 0);
  // Seven modules of 4 pixels (1/32 pixel each).
  EXPECT_EQ(CHINA_check_finderH3(&centre, 7, 7 * 128, 5), 53);
  EXPECT_EQ(Engine().CHINA_line_mode, 1) << "a mode other than 2 counts as grey";
  EXPECT_EQ(Engine().CHINA_finder_count, 1);
  // Its line is vertical: the same centre's line runs through the finder whatever the scan was.
  EXPECT_EQ(Engine().CHINA_runlength_info_2ND.start.x, Engine().CHINA_runlength_info_2ND.end.x);
}

}  // namespace

}  // namespace china_finder_test
