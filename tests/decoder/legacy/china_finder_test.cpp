// Han Xin finder search and measurement on photographed zint symbols: the ratio scan on run lists,
// the measured corners against the scene's geometry, the remaining finders and their arrangement.
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "legacy/china.h"
#include "legacy/common_helpers.h"
#include "legacy/decode_driver.h"
#include "legacy_scene.h"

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
  // Each row runs the same way round its finder, but not from the same kind of corner: slots 0 to
  // 2 start at the symbol's outer corner, while slot 3 starts at the inner one, (7, n - 7), and
  // has the outer corner third. Match compares index by index, so reordering a row would make a
  // correct measurement look about seven modules off.
  const double corners[4][4][2] = {{{0, 0}, {7, 0}, {7, 7}, {0, 7}},
                                   {{n, 0}, {n, 7}, {n - 7, 7}, {n - 7, 0}},
                                   {{n, n}, {n - 7, n}, {n - 7, n - 7}, {n, n - 7}},
                                   {{7, n - 7}, {7, n}, {0, n}, {0, n - 7}}};
  // The size is taken from the table row because `out` is only a pointer here; `sizeof out` would
  // copy one pointer's worth of bytes instead of eight doubles.
  std::memcpy(out, corners[slot], sizeof corners[slot]);
}

class ChinaFinderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    settings_.hanxin = true;
    SetLegacySettingsSource(&settings_);
    InitDecodeMainEx();
  }
  // The settings source and the image pointers refer to members of this fixture, which is
  // destroyed after each test, so they are cleared here before they can dangle.
  void TearDown() override {
    SetLegacySettingsSource(nullptr);
    decode_image_info.image = decode_image_info.orig_image = nullptr;
  }
  // The scene is copied into the fixture first, because UseFrame hands the engine a bare pointer
  // to the pixels and a temporary scene would be gone by the time of the scan. UseFrame leaves the
  // orig_ dimensions alone, so they are set here.
  void Use(const testkit::Scene& s) {
    scene_ = s;
    legacy_test::UseFrame(scene_.frame);
    decode_image_info.orig_width = scene_.frame.width;
    decode_image_info.orig_height = scene_.frame.height;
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
    // A failed run-length pass answers -2, which keeps it apart from the -1 that the tests expect
    // from a scan that adds no finder.
    if (china_make_runlength(&line) != 0) return -2;
    // The scan is pointed at the table the tests read back through CHINA_finder[0].
    CHINA_finder_in_use = CHINA_finder;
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
        // Edges are held in 1/32 pixel and count from pixel centres, whereas the scene counts from
        // pixel borders, hence the division and the half: an edge x of 3200 is compared as 100.5.
        const testkit::Point p = scene_.ToFrame(c[i][0], c[i][1]);
        worst = std::max(worst, std::hypot(f.edge[i].x / 32.0 + 0.5 - p.x, f.edge[i].y / 32.0 + 0.5 - p.y));
      }
      // A slot is judged by its worst corner and the slot with the smallest worst corner wins, so
      // three good corners cannot hide a misplaced fourth.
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
    // The second point only gives the direction of the symbol's rows; at x = 60 it lies beyond a
    // version 4 symbol, which is 29 modules wide. Dividing by the length gives a unit vector, so
    // the segment reaches 40 pixels to each side of the core whatever the module size or angle.
    const double dx = right.x - core.x, dy = right.y - core.y, len = std::hypot(dx, dy);
    const POINT_st a{static_cast<int>(core.x - 40 * dx / len), static_cast<int>(core.y - 40 * dy / len)};
    const POINT_st b{static_cast<int>(core.x + 40 * dx / len), static_cast<int>(core.y + 40 * dy / len)};
    // The finder count carries over between scans, so each case has to start from a reset for the
    // count of 1 below to hold.
    reset_china01();
    ASSERT_EQ(ScanSegment(a, b), 0);
    ASSERT_EQ(CHINA_finder_count, 1);
    int slot = -1;
    // At 4 pixels a module this allows 3.5 pixels. Corners numbered from the wrong start would be
    // about 28 pixels out, so the bound checks their order as well as their place.
    EXPECT_LT(Match(CHINA_finder[0], &slot), 0.75 * c.module + 0.5);
    EXPECT_EQ(slot, 0);
    EXPECT_EQ(CHINA_finder[0].found, 1);
    EXPECT_GT(CHINA_finder[0].contrast, 200);
    // The same finder is not measured twice in one search.
    EXPECT_EQ(ScanSegment(a, b), -1);
    EXPECT_EQ(CHINA_finder_count, 1);
  }
}

}  // namespace

namespace {

// Only the top-left finder is scanned here. decode_china continues from that one table entry, so a
// full read shows that it reached the rest of the symbol by itself; the scan must therefore come
// first.
TEST_F(ChinaFinderTest, DecodesFromOneFinderCrossed) {
  struct Case {
    int version;
    double module, angle, tilt;
  };
  for (const Case c : {Case{1, 4, 0, 0}, Case{4, 4, 0, 0}, Case{10, 3, 30, 0}, Case{4, 5, 90, 10}, Case{20, 3, 200, 0}, Case{3, 4, 270, 0}}) {
    SCOPED_TRACE(testing::Message() << "v" << c.version << " angle " << c.angle);
    // The text names the version, and neighbouring cases use different versions, so a result left
    // from the case before could not pass as this one's.
    const std::string data = "Han Xin " + std::to_string(c.version);
    // Use also empties the result table through reset_multi01, which is what lets each case expect
    // exactly one label.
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
    ASSERT_EQ(multiple_label_count, 1);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(multiple_label[0].result.data), multiple_label[0].result.length), data);
  }
}

}  // namespace
