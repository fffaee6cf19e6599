// The common finder search on scenes: zint MaxiCode symbols crossed through the bullseye, and
// frames that hold no MaxiCode.
#include <cmath>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "bound_engine.h"
#include "legacy/common_finder.h"
#include "legacy/decode_driver.h"
#include "legacy/engine.h"
#include "legacy/maxicode.h"
#include "legacy/maxicode_finder.h"
#include "support/scene.h"

#include "legacy_scene.h"

namespace common_finder_test {

namespace {

using namespace legacy;

class CommonFinderTest : public ::testing::Test {
 protected:
  void SetUp() override { InitDecodeMainEx(); }
  void TearDown() override { Engine().decode_image_info.image = nullptr; }
  void Use(const testkit::Frame& f) {
    legacy_test::UseFrame(f);
    Engine().current_region_id = 3;
  }
  static int Search(DECODE_EXEC_STATUS_st enables, POINT_st p1, POINT_st p2) {
    const int mode = 2;
    return COM_search_finder(&enables, &p1, &p2, &mode);
  }
  static DECODE_EXEC_STATUS_st Maxi() {
    DECODE_EXEC_STATUS_st e{};
    e.flag[2] = 1;
    return e;
  }
};

const char kText[] = "Common finder search";

// The three lines' runs up to their ends.
std::vector<int> Rows() {
  std::vector<int> out;
  for (const auto& row : Engine().COM_line_runs) {
    for (int j = 0; j < kRunCapacity && row[j] != 65535; ++j) out.push_back(row[j]);
    out.push_back(-1);
  }
  return out;
}

testkit::Point Centre(const testkit::Scene& s) {
  const testkit::Point a = s.ModuleCentre(16, 14), b = s.ModuleCentre(16, 15);
  return {(a.x + b.x) / 2, (a.y + b.y) / 2};
}

TEST_F(CommonFinderTest, MaxiCodeCrossedThroughTheBullseyeAtTwelveOrientations) {
  // Horizontal segments across the bullseye, as the code search lays them at some pitch: each
  // orientation is found on some of them, and every find is the bullseye.
  for (int step = 0; step < 12; ++step) {
    const double angle = 30.0 * step;
    const testkit::Scene s = legacy_test::MaxiScene(kText, 4, angle);
    ASSERT_TRUE(s.ok) << s.error;
    Use(s.frame);
    const testkit::Point c = Centre(s);
    const int x = static_cast<int>(std::lround(c.x));
    int found = 0;
    for (int dy = -14; dy <= 6; dy += 2) {
      const int y = static_cast<int>(std::lround(c.y)) + dy;
      if (Search(Maxi(), {x - 150, y}, {x + 150, y}) != 23) continue;
      ++found;
      EXPECT_NEAR(Engine().MX_finder.cx, c.x, 4) << "angle " << angle;
      EXPECT_NEAR(Engine().MX_finder.cy, c.y, 4) << "angle " << angle;
    }
    EXPECT_GE(found, 1) << "angle " << angle;
  }
}

TEST_F(CommonFinderTest, EnablesAndImageEdges) {
  const testkit::Scene s = legacy_test::MaxiScene(kText, 4, 0);
  ASSERT_TRUE(s.ok);
  Use(s.frame);
  const testkit::Point c = Centre(s);
  const int x = static_cast<int>(c.x), y = static_cast<int>(c.y) - 4;
  Engine().MULTI_PicLineInfo.count = 4242;
  EXPECT_EQ(Search(DECODE_EXEC_STATUS_st{}, {x - 150, y}, {x + 150, y}), 129);
  EXPECT_EQ(Engine().MULTI_PicLineInfo.count, 4242) << "nothing sampled";
  DECODE_EXEC_STATUS_st aztec{};
  aztec.flag[3] = 1;
  EXPECT_EQ(Search(aztec, {x - 150, y}, {x + 150, y}), 129);
  EXPECT_NE(Engine().MULTI_PicLineInfo.count, 4242) << "the lines were walked";
  EXPECT_EQ(Search(Maxi(), {10, 472}, {600, 472}), 129) << "line 2 leaves the image";
}

TEST_F(CommonFinderTest, OtherSymbolsAndNoiseAreNoBullseye) {
  const int symbologies[] = {BARCODE_QRCODE, BARCODE_DATAMATRIX, BARCODE_AZTEC};
  for (int symbology : symbologies) {
    testkit::SceneOptions o;
    o.symbology = symbology;
    o.data = "Not a MaxiCode at all, 0123456789";
    o.module = 4;
    const testkit::Scene s = testkit::RenderScene(o);
    ASSERT_TRUE(s.ok) << s.error;
    Use(s.frame);
    for (int y = 140; y < 340; y += 6) {
      EXPECT_NE(Search(Maxi(), {100, y}, {540, y}), 23) << symbology << " row " << y;
    }
  }
  testkit::SceneOptions o;
  o.symbology = BARCODE_QRCODE;
  o.data = "x";
  o.module = 0.5;
  o.noise = 200;
  o.quiet_zone = 0;
  const testkit::Scene noisy = testkit::RenderScene(o);
  ASSERT_TRUE(noisy.ok);
  Use(noisy.frame);
  for (int y = 20; y < 460; y += 20) EXPECT_NE(Search(Maxi(), {10, y}, {630, y}), 23) << "noise row " << y;
}

// Within one line try the lines already sampled are reused: the overlapping placements find what
// fresh sampling finds, with the same runs; outside a try, and in the next, the image is sampled
// anew.
TEST_F(CommonFinderTest, KeptLinesFindWhatFreshLinesFind) {
  const testkit::Scene s = legacy_test::MaxiScene(kText, 3.5, 20, 4, 0.8);
  ASSERT_TRUE(s.ok);
  Use(s.frame);
  const testkit::Point c = Centre(s);
  const int x = static_cast<int>(std::lround(c.x));
  int bullseyes = 0;
  for (int dy = -12; dy <= 8; dy += 2) {
    const int y = static_cast<int>(std::lround(c.y)) + dy;
    SCOPED_TRACE(testing::Message() << "row " << y);
    // The three placements of a MaxiCode try: round the segment, on it, on its other side.
    const POINT_st starts[3] = {{x - 150, y - 4}, {x - 150, y}, {x - 150, y - 8}};
    int fresh[3], freshX[3];
    std::vector<int> freshRuns[3];
    for (int k = 0; k < 3; ++k) {
      fresh[k] = Search(Maxi(), starts[k], {starts[k].x + 300, starts[k].y});
      freshX[k] = Engine().MX_finder.cx;
      freshRuns[k] = Rows();
    }
    COM_keep_lines(true);
    for (int k = 0; k < 3; ++k) {
      EXPECT_EQ(Search(Maxi(), starts[k], {starts[k].x + 300, starts[k].y}), fresh[k]) << "placement " << k;
      EXPECT_EQ(Rows(), freshRuns[k]) << "placement " << k;
      if (fresh[k] == 23) {
        EXPECT_EQ(Engine().MX_finder.cx, freshX[k]);
      }
    }
    COM_keep_lines(false);
    for (int k = 0; k < 3; ++k) bullseyes += fresh[k] == 23 ? 1 : 0;
  }
  EXPECT_GE(bullseyes, 3);

  // A kept line is forgotten with the try: a blank image in its place finds nothing.
  const int y = static_cast<int>(std::lround(c.y)) - 4;
  COM_keep_lines(true);
  const int found = Search(Maxi(), {x - 150, y}, {x + 150, y});
  COM_keep_lines(false);
  const testkit::Frame blank = testkit::Blank(700);
  Use(blank);
  COM_keep_lines(true);
  EXPECT_EQ(found, 23);
  EXPECT_EQ(Search(Maxi(), {x - 150, y}, {x + 150, y}), 129);
  COM_keep_lines(false);
}

}  // namespace

}  // namespace common_finder_test
