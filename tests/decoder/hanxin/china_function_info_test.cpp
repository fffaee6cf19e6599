// Han Xin function information from the four finder slots' bits, taken from zint's module
// matrices: combinations, one and two wrong symbols, missing slots, the single finder and the
// size-confirmed fallback.
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <zint.h>

#include "hanxin/china.h"
#include "legacy_core/decode_driver.h"
#include "legacy_core/engine_state.h"
#include "../legacy/bound_engine.h"
#include "legacy/engine.h"
#include "support/scene.h"

namespace china_function_info_test {

namespace {

using namespace legacy;

struct Symbol {
  int size = 0;
  std::vector<std::uint8_t> modules;  // zint's rows, top first
  bool At(int row, int col) const { return modules[static_cast<std::size_t>(row * size + col)] != 0; }
};

Symbol Encode(int version, int level, int mask) {
  Symbol s;
  zint_symbol* z = ZBarcode_Create();
  z->symbology = BARCODE_HANXIN;
  z->input_mode = UNICODE_MODE;
  z->option_1 = level;
  z->option_2 = version;
  z->option_3 = (mask + 1) << 8;
  ZBarcode_Encode(z, reinterpret_cast<const unsigned char*>("HX1"), 3);
  s.size = z->width;
  for (int r = 0; r < z->rows; ++r) {
    for (int c = 0; c < z->width; ++c) s.modules.push_back((z->encoded_data[r][c / 8] >> (c % 8)) & 1);
  }
  ZBarcode_Delete(z);
  return s;
}

// The 17 function-information modules of a slot, in zint's rows and columns: module offsets
// (8, 0) .. (8, 7), (8, 8), (7, 8) .. (0, 8) from the symbol edges, first offset along the finder's
// edge 0 -> 3. Slots: 0 top left, 1 top right, 2 bottom right, 3 bottom left of the printed symbol.
void SlotModule(int slot, int bit, int n, int* row, int* col) {
  int a, b;  // offsets along 0 -> 3 and 0 -> 1
  if (bit < 8) {
    a = 8, b = bit;
  } else {
    a = 16 - bit, b = 8;
  }
  switch (slot) {
    case 0: *row = a, *col = b; break;
    case 1: *row = b, *col = n - 1 - a; break;
    case 2: *row = n - 1 - a, *col = n - 1 - b; break;
    default: *row = n - 1 - b, *col = a; break;
  }
}

void LoadSlots(const Symbol& s, std::initializer_list<int> slots) {
  std::memset(Engine().CHINA_fi_bits, 0, sizeof Engine().CHINA_fi_bits);
  std::memset(Engine().CHINA_fi_read, 0, sizeof Engine().CHINA_fi_read);
  for (int slot : slots) {
    for (int bit = 0; bit < 17; ++bit) {
      int r, c;
      SlotModule(slot, bit, s.size, &r, &c);
      Engine().CHINA_fi_bits[slot][bit] = s.At(r, c) ? 1 : 0;
    }
    Engine().CHINA_fi_read[slot] = 1;
  }
}

// Finder records of an upright symbol of n modules, m/32 pixel per module, scaled by `scale`
// percent for the distances between finders (the finders themselves stay seven modules wide).
void Finders(CHINA_FINDER_INFO_st* f, int n, int m, int scale = 100) {
  std::memset(f, 0, 4 * sizeof(CHINA_FINDER_INFO_st));
  const int far = n * scale / 100;
  const int corners[4][4][2] = {{{0, 0}, {7, 0}, {7, 7}, {0, 7}},
                                {{far, 0}, {far, 7}, {far - 7, 7}, {far - 7, 0}},
                                {{far, far}, {far - 7, far}, {far - 7, far - 7}, {far, far - 7}},
                                {{7, far - 7}, {7, far}, {0, far}, {0, far - 7}}};
  for (int s = 0; s < 4; ++s) {
    f[s].found = 1;
    for (int k = 0; k < 4; ++k) f[s].edge[k] = POINT_st{1000 + corners[s][k][0] * m, 800 + corners[s][k][1] * m};
  }
}

class ChinaFunctionInfoTest : public ::testing::Test {
 protected:
};

TEST_F(ChinaFunctionInfoTest, CleanSymbolsOnTheFirstCombination) {
  CHINA_FINDER_INFO_st finders[4];
  for (int v : {1, 3, 4, 10, 23, 40, 62, 82, 84}) {
    for (int level = 1; level <= 4; ++level) {
      const int mask = (v + level) % 4;
      const Symbol s = Encode(v, level, mask);
      ASSERT_EQ(s.size, 2 * v + 21);
      Finders(finders, s.size, 96);
      LoadSlots(s, {0, 1, 2, 3});
      CHINA_FUNCTION_INFO_st info{};
      int quality = -1;
      ASSERT_EQ(combine_CHINA_function_info(&quality, &info, finders, 4), 0) << v;
      EXPECT_EQ(quality, 0);
      EXPECT_EQ(info.version, v);
      EXPECT_EQ(info.ecc_level, level - 1);
      EXPECT_EQ(info.mask, mask);
      EXPECT_EQ(info.size, s.size);
      // Each other pair reads on its own too.
      for (auto pair : {std::pair<int, int>{0, 3}, {2, 1}, {2, 3}}) {
        LoadSlots(s, {pair.first, pair.second});
        CHINA_FUNCTION_INFO_st other{};
        ASSERT_EQ(combine_CHINA_function_info(&quality, &other, finders, 2), 0) << v << " " << pair.first;
        EXPECT_EQ(quality, 0);
        EXPECT_EQ(other.version, v);
        EXPECT_EQ(other.mask, mask);
      }
    }
  }
}

TEST_F(ChinaFunctionInfoTest, OneWrongModuleAndMissingSlots) {
  CHINA_FINDER_INFO_st finders[4];
  const Symbol s = Encode(21, 2, 1);
  Finders(finders, s.size, 96);
  CHINA_FUNCTION_INFO_st info{};
  int quality = -1;
  LoadSlots(s, {0, 1, 2, 3});
  Engine().CHINA_fi_bits[0][5] ^= 1;
  ASSERT_EQ(combine_CHINA_function_info(&quality, &info, finders, 4), 0);
  EXPECT_EQ(quality, 1);
  EXPECT_EQ(info.version, 21);
  // Slot 1 not found: (0, 3) is the first pair corrected, in the first buffer.
  LoadSlots(s, {0, 2, 3});
  ASSERT_EQ(combine_CHINA_function_info(&quality, &info, finders, 3), 0);
  EXPECT_EQ(quality, 0);
  unsigned short expected[8];
  std::memcpy(expected, Engine().CHINA_fi_symbols[0], sizeof expected);
  EXPECT_EQ(expected[0] * 16 + expected[1] - 20, 21);
  // Only slots 1 and 2: pair (2, 1).
  LoadSlots(s, {1, 2});
  ASSERT_EQ(combine_CHINA_function_info(&quality, &info, finders, 2), 0);
  EXPECT_EQ(info.version, 21);
  EXPECT_EQ(info.ecc_level, 1);
}

TEST_F(ChinaFunctionInfoTest, TwoWrongSymbolsFallBackOnTheMeasuredSize) {
  CHINA_FINDER_INFO_st finders[4];
  const Symbol s = Encode(30, 3, 2);
  struct Case {
    int scale;
    int answer;
    int quality;
  };
  // Measured 61 or 75 modules against size 81 refuse; 85 (5 %) and 81 accept.
  for (const Case c : {Case{100, 0, 3}, Case{105, 0, 8}, Case{75, -1, 0}, Case{120, -1, 0}}) {
    Finders(finders, s.size, 96, c.scale);
    LoadSlots(s, {0, 1, 2, 3});
    // Symbols 0 and 1 wrong in both even slots: every combination has two wrong symbols.
    for (int slot : {0, 2}) {
      Engine().CHINA_fi_bits[slot][1] ^= 1;
      Engine().CHINA_fi_bits[slot][6] ^= 1;
    }
    CHINA_FUNCTION_INFO_st info{};
    int quality = -1;
    EXPECT_EQ(combine_CHINA_function_info(&quality, &info, finders, 4), c.answer) << c.scale;
    if (c.answer == 0) {
      EXPECT_EQ(quality, c.quality) << c.scale;
      EXPECT_EQ(info.version, 30);
      EXPECT_EQ(info.mask, 2);
    }
  }
}

TEST_F(ChinaFunctionInfoTest, SingleFinder) {
  CHINA_FINDER_INFO_st finders[4];
  const Symbol s = Encode(5, 1, 3);
  Finders(finders, s.size, 96);
  CHINA_FUNCTION_INFO_st info{};
  int quality = -1;
  LoadSlots(s, {0});
  ASSERT_EQ(combine_CHINA_function_info(&quality, &info, finders, 1), 0);
  EXPECT_EQ(quality, 100);
  EXPECT_EQ(info.version, 5);
  EXPECT_EQ(info.mask, 3);
  // Uncorrected: the second half (slot 3, not read) is zeros.
  EXPECT_EQ(Engine().CHINA_fi_symbols[0][5], 0);
  EXPECT_EQ(Engine().CHINA_fi_symbols[0][6], 0);
  EXPECT_EQ(Engine().CHINA_fi_symbols[0][7], 0);
  // A single finder in another slot leaves slot 0's bits zero: version -20, refused.
  LoadSlots(s, {2});
  EXPECT_EQ(combine_CHINA_function_info(&quality, &info, finders, 1), -1);
  EXPECT_EQ(info.version, -20);
}

// Finder records of a photographed symbol from the scene's geometry (edge corners in 1/32 pixel,
// pixel values sitting at whole pixels; outline corners rounded).
void SceneFinders(const testkit::Scene& s, CHINA_FINDER_INFO_st* f) {
  const double n = s.symbol_width;
  const double corners[4][4][2] = {{{0, 0}, {7, 0}, {7, 7}, {0, 7}},
                                   {{n, 0}, {n, 7}, {n - 7, 7}, {n - 7, 0}},
                                   {{n, n}, {n - 7, n}, {n - 7, n - 7}, {n, n - 7}},
                                   {{7, n - 7}, {7, n}, {0, n}, {0, n - 7}}};
  std::memset(f, 0, 4 * sizeof(CHINA_FINDER_INFO_st));
  for (int slot = 0; slot < 4; ++slot) {
    f[slot].found = 1;
    for (int k = 0; k < 4; ++k) {
      const testkit::Point p = s.ToFrame(corners[slot][k][0], corners[slot][k][1]);
      f[slot].edge[k] = POINT_st{static_cast<int>(std::lround((p.x - 0.5) * 32)),
                                 static_cast<int>(std::lround((p.y - 0.5) * 32))};
      f[slot].outline[k] = POINT_st{(f[slot].edge[k].x + 16) / 32, (f[slot].edge[k].y + 16) / 32};
    }
  }
}

TEST_F(ChinaFunctionInfoTest, ReadFromTheImageNextToEachFinder) {
  struct Case {
    int version, level, mask;
    double module, angle, tilt, blur, noise;
  };
  for (const Case c : {Case{4, 2, 1, 4.0, 0, 0, 0, 0}, Case{21, 4, 3, 3.0, 30, 0, 0.6, 6},
                       Case{40, 1, 2, 2.5, 90, 12, 0.5, 4}, Case{11, 3, 0, 3.5, 200, 0, 0.4, 8}, Case{62, 2, 3, 2.2, 0, 0, 0.4, 5}}) {
    testkit::SceneOptions o;
    o.symbology = BARCODE_HANXIN;
    o.option_1 = c.level;
    o.option_2 = c.version;
    o.option_3 = (c.mask + 1) << 8;
    o.data = "HX1";
    o.module = c.module;
    o.angle = c.angle;
    o.tilt_x = c.tilt;
    o.blur = c.blur;
    o.noise = c.noise;
    const testkit::Scene s = testkit::RenderScene(o);
    ASSERT_TRUE(s.ok) << s.error;
    InitDecodeMainEx();
    Engine().decode_image_info.image = Engine().decode_image_info.orig_image = s.frame.pixels.data();
    Engine().decode_image_info.width = Engine().decode_image_info.orig_width = s.frame.width;
    Engine().decode_image_info.height = Engine().decode_image_info.orig_height = s.frame.height;
    reset_multi01();
    CHINA_FINDER_INFO_st finders[4];
    SceneFinders(s, finders);
    // The line parameters the finder search leaves: a quarter module, half the pattern, contrast.
    Engine().CHINA_runlength_info_2ND.line_mode = 1;
    Engine().CHINA_line_mode = 1;
    Engine().CHINA_runlength_info_2ND.quarter_module = static_cast<int>(c.module * 8);
    Engine().CHINA_runlength_info_2ND.feature_size = static_cast<int>(c.module * 3.5);
    Engine().CHINA_runlength_info_2ND.min_contrast = 120;
    CHINA_FUNCTION_INFO_st info{};
    int quality = -1;
    ASSERT_EQ(get_CHINA_function_info(&quality, &info, finders, 4), 0) << "v" << c.version << " angle " << c.angle << " noise " << c.noise;
    EXPECT_EQ(quality, 0) << "v" << c.version;
    EXPECT_EQ(info.version, c.version);
    EXPECT_EQ(info.ecc_level, c.level - 1);
    EXPECT_EQ(info.mask, c.mask);
    // The five runs of each side add up to the finder's seven modules.
    for (int k = 0; k < 4; ++k) {
      int sum = 0;
      for (int r : finders[k].runs_first) sum += r;
      EXPECT_NEAR(sum, 7 * 32 * c.module, 2.5 * 32 * c.module) << "v" << c.version << " slot " << k;
    }
    // Slot 1 missing: (0, 3); a single finder in slot 0: its uncorrected reading.
    finders[1].found = 0;
    ASSERT_EQ(get_CHINA_function_info(&quality, &info, finders, 3), 0);
    EXPECT_EQ(quality, 0);
    EXPECT_EQ(info.version, c.version);
    finders[2].found = finders[3].found = 0;
    ASSERT_EQ(get_CHINA_function_info(&quality, &info, finders, 1), 0);
    EXPECT_EQ(quality, 100);
    EXPECT_EQ(info.version, c.version);
    Engine().decode_image_info.image = Engine().decode_image_info.orig_image = nullptr;
  }
}

TEST_F(ChinaFunctionInfoTest, FacingSidesOfNeighbours) {
  // Slots 0, 1 and 2 of an upright symbol and of one turned a quarter (x, y) -> (-y, x).
  for (int turn = 0; turn < 2; ++turn) {
    CHINA_FINDER_INFO_st f[4];
    Finders(f, 41, 96);
    for (CHINA_FINDER_INFO_st& r : f) {
      long long cx = 0, cy = 0;
      for (POINT_st& p : r.edge) {
        if (turn == 1) p = POINT_st{20000 - p.y, p.x};
        cx += p.x;
        cy += p.y;
      }
      r.edge_centre = POINT_st{static_cast<int>(cx / 4), static_cast<int>(cy / 4)};
    }
    int a = -1, b = -1;
    ASSERT_EQ(CHINA_facing_sides(&a, &b, &f[0], &f[1]), 0);
    EXPECT_EQ(a, 0);
    EXPECT_EQ(b, 1);
    ASSERT_EQ(CHINA_facing_sides(&a, &b, &f[1], &f[2]), 0);
    EXPECT_EQ(a, 0);
    EXPECT_EQ(b, 1);
    // The other way round the relation (4 - a + b) mod 4 is 3, not the expected 1.
    ASSERT_EQ(CHINA_facing_sides(&a, &b, &f[1], &f[0]), 0);
    EXPECT_EQ((4 - a + b) % 4, 3);
    f[2].found = 0;
    EXPECT_EQ(CHINA_facing_sides(&a, &b, &f[1], &f[2]), -1);
    f[0].search_role = 5;
    swap_finder_CHINA(&f[0], &f[2]);
    EXPECT_EQ(f[2].search_role, 5);
    EXPECT_EQ(f[0].found, 0);
  }
}

}  // namespace

}  // namespace china_function_info_test
