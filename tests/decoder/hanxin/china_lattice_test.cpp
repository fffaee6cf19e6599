// Han Xin alignment lattice from finder records laid on photographed zint symbols: each finder
// slot as the anchor, missing finders, the slot 0 / slot 2 retry and the edge tables of the
// largest symbols.
#include <cmath>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "hanxin/china.h"
#include "legacy_core/decode_driver.h"
#include "legacy_core/engine_state.h"
#include "../legacy/bound_engine.h"
#include "legacy/engine.h"
#include "support/scene.h"

namespace china_lattice_test {

namespace {

using namespace legacy;

const char kText[] = "\xBA\xBA\xD0\xC5\xC2\xEB Han Xin 2026";

struct Case {
  int version, level, mask;
  double module, angle, tilt, blur, noise;
};

testkit::Scene HanXin(const Case& c) {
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
  return testkit::RenderScene(o);
}

class ChinaLatticeTest : public ::testing::Test {
 protected:
  void SetUp() override { InitDecodeMainEx(); }
  void TearDown() override { Engine().decode_image_info.image = nullptr; }

  // Printed module coordinates (u right, v down) to 1/32 pixel, pixel values at whole pixels.
  static POINT_st At(const testkit::Scene& s, double u, double v) {
    const testkit::Point f = s.ToFrame(u, v);
    return POINT_st{static_cast<int>(std::lround((f.x - 0.5) * 32)), static_cast<int>(std::lround((f.y - 0.5) * 32))};
  }

  // The record the finder measurement leaves for `slot`, from the scene's geometry: edge corners
  // (slot 3's outer corner is its corner 2), the five runs along 0 -> 3 and 0 -> 1 counted from
  // corner 0 (slot 3's wide run lies at the far end), slot 1's inner corner.
  static CHINA_FINDER_INFO_st Finder(const testkit::Scene& s, int slot) {
    const double n = s.symbol_width;
    double u[4], v[4];
    switch (slot) {
      case 0: u[0] = 0, v[0] = 0, u[1] = 7, v[1] = 0, u[2] = 7, v[2] = 7, u[3] = 0, v[3] = 7; break;
      case 1: u[0] = n, v[0] = 0, u[1] = n, v[1] = 7, u[2] = n - 7, v[2] = 7, u[3] = n - 7, v[3] = 0; break;
      case 2: u[0] = n, v[0] = n, u[1] = n - 7, v[1] = n, u[2] = n - 7, v[2] = n - 7, u[3] = n, v[3] = n - 7; break;
      default: u[0] = 7, v[0] = n - 7, u[1] = 7, v[1] = n, u[2] = 0, v[2] = n, u[3] = 0, v[3] = n - 7; break;
    }
    CHINA_FINDER_INFO_st f{};
    f.found = 1;
    f.search_role = slot;
    for (int k = 0; k < 4; ++k) f.edge[k] = At(s, u[k], v[k]);
    static const double kBounds[6] = {0, 1, 2, 3, 4, 7};
    for (int side = 0; side < 2; ++side) {
      const int to = side == 0 ? 3 : 1;
      int* runs = side == 0 ? f.runs_first : f.runs_second;
      int previous = 0;
      for (int k = 1; k < 6; ++k) {
        const double t = kBounds[k] / 7;
        const POINT_st p = At(s, u[0] + (u[to] - u[0]) * t, v[0] + (v[to] - v[0]) * t);
        const int d = std::max(std::abs(p.x - f.edge[0].x), std::abs(p.y - f.edge[0].y));
        runs[k - 1] = d - previous;
        previous = d;
      }
    }
    f.inner_corner = At(s, n - 1, 1);
    return f;
  }

  // Reads the scene with the finders of `slots` recorded: the lattice's answer and the text.
  static int Read(const testkit::Scene& s, const Case& c, const std::vector<int>& slots, std::string* text) {
    Engine().decode_image_info.image = Engine().decode_image_info.orig_image = s.frame.pixels.data();
    Engine().decode_image_info.width = Engine().decode_image_info.orig_width = s.frame.width;
    Engine().decode_image_info.height = Engine().decode_image_info.orig_height = s.frame.height;
    const int raw = c.version + 20;
    const unsigned short word[8] = {static_cast<unsigned short>(raw / 16), static_cast<unsigned short>(raw % 16),
                                    static_cast<unsigned short>((c.level - 1) * 4 + c.mask), 0, 0, 0, 0, 0};
    set_CHINA_function_info(&Engine().CHINA_function_info, word);
    for (int k = 0; k < 4; ++k) Engine().CHINA_finder[k] = CHINA_FINDER_INFO_st{};
    for (int slot : slots) Engine().CHINA_finder[slot] = Finder(s, slot);
    const int answer = get_CHINA_alignment_pattern(1, &Engine().CHINA_function_info, Engine().CHINA_finder);
    text->clear();
    if (answer == 0 && develop_text_CHINA() == 0) {
      text->assign(reinterpret_cast<const char*>(Engine().CHINA_final_data), static_cast<std::size_t>(Engine().CHINA_final_data_count));
    }
    return answer;
  }
};

TEST_F(ChinaLatticeTest, EachFinderSlotAsTheAnchor) {
  const Case cases[] = {
      {4, 1, 0, 4.0, 0, 0, 0.5, 4},    {10, 4, 3, 3.3, 30, 0, 0.6, 6}, {21, 3, 2, 2.8, 180, 12, 0.6, 6},
      {31, 2, 1, 2.6, 90, 0, 0.5, 4},  {40, 1, 3, 2.4, 10, 0, 0.5, 4},
  };
  struct Set {
    std::vector<int> slots;
    int anchor;
  };
  const Set sets[] = {{{0, 1, 2, 3}, 3}, {{0, 1, 2}, 1}, {{0, 1}, 1}, {{0, 2}, 0}, {{0, 1, 3}, 3}, {{2, 3}, 3}};
  for (const Case& c : cases) {
    const testkit::Scene s = HanXin(c);
    ASSERT_TRUE(s.ok) << s.error;
    for (const Set& set : sets) {
      SCOPED_TRACE(testing::Message() << "v" << c.version << " finders " << set.slots.size() << " anchor " << set.anchor);
      std::string text;
      EXPECT_EQ(Read(s, c, set.slots, &text), 0);
      EXPECT_EQ(text, kText);
      EXPECT_EQ(Engine().CHINA_lattice_anchor, set.anchor);
    }
  }
}

TEST_F(ChinaLatticeTest, SlotZeroIsRetriedAsSlotTwo) {
  // Two opposite finders recorded the wrong way round (slot 0 holds the one at slot 2's corner):
  // the lattice from slot 0 cannot be read, the records are exchanged and slot 2 anchors.
  const Case c{21, 2, 1, 3.0, 20, 0, 0.5, 4};
  const testkit::Scene s = HanXin(c);
  ASSERT_TRUE(s.ok) << s.error;
  std::string text;
  ASSERT_EQ(Read(s, c, {0, 2}, &text), 0);
  EXPECT_EQ(Engine().CHINA_lattice_anchor, 0);
  const CHINA_FINDER_INFO_st topLeft = Finder(s, 0), bottomRight = Finder(s, 2);
  Engine().CHINA_finder[0] = bottomRight;
  Engine().CHINA_finder[2] = topLeft;
  EXPECT_EQ(get_CHINA_alignment_pattern(1, &Engine().CHINA_function_info, Engine().CHINA_finder), 0);
  EXPECT_EQ(Engine().CHINA_lattice_anchor, 2);
  EXPECT_EQ(Engine().CHINA_finder[0].edge[0].x, topLeft.edge[0].x);
  EXPECT_EQ(Engine().CHINA_finder[2].edge[0].x, bottomRight.edge[0].x);
  ASSERT_EQ(develop_text_CHINA(), 0);
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(Engine().CHINA_final_data), static_cast<std::size_t>(Engine().CHINA_final_data_count)),
            kText);
  // When the retry fails too, the records are left as they came.
  const std::vector<std::uint16_t> paper(s.frame.pixels.size(), 800);
  Engine().decode_image_info.image = Engine().decode_image_info.orig_image = paper.data();
  Engine().CHINA_finder[0] = bottomRight;
  Engine().CHINA_finder[2] = topLeft;
  EXPECT_EQ(get_CHINA_alignment_pattern(1, &Engine().CHINA_function_info, Engine().CHINA_finder), -1);
  EXPECT_EQ(Engine().CHINA_finder[0].edge[0].x, bottomRight.edge[0].x);
  EXPECT_EQ(Engine().CHINA_finder[2].edge[0].x, topLeft.edge[0].x);
}

TEST_F(ChinaLatticeTest, LargestSymbolsFillTheirEdgeTablesToTheEnd) {
  // Version 84: 189 modules, half-modules up to 2 x (189 + 1) = 380 from the anchor's edge.
  for (int version : {38, 84}) {
    const Case c{version, 1, 2, version == 84 ? 2.2 : 3.0, version == 84 ? 0.0 : 90.0, 0, 0.4, 4};
    const testkit::Scene s = HanXin(c);
    ASSERT_TRUE(s.ok) << s.error;
    for (int d = 0; d < 2; ++d) {
      for (int& v : Engine().CHINA_edge_table[d][0]) v = -1;
    }
    std::string text;
    EXPECT_EQ(Read(s, c, {0, 1, 2, 3}, &text), 0) << version;
    EXPECT_EQ(text, kText);
    const int reach = 2 * (Engine().CHINA_function_info.size + 1);
    EXPECT_EQ(Engine().CHINA_edge_table_reach, reach);
    EXPECT_GT(reach, 194);
    // The tables rise to the far edge and beyond it, with no entry left unwritten.
    for (int d = 0; d < 2; ++d) {
      for (int h = 1; h <= reach; ++h) ASSERT_GT(Engine().CHINA_edge_table[d][0][h], Engine().CHINA_edge_table[d][0][h - 1]) << h;
    }
  }
}

}  // namespace

}  // namespace china_lattice_test
