#include "core/binarization.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

#include "core/code_grid.h"
#include "core/pixel_walk.h"
#include "scene_image.h"
#include "support/alloc_counter.h"

namespace DEC2DZarn {
namespace binarization_test {
namespace {

template <typename T>
struct Table {
  Table(unsigned columns, unsigned rows) : storage(columns * rows) {
    table = VariableSizeVirtualTable<T>::Over(storage.data(), columns, rows);
  }
  std::vector<T> storage;
  VariableSizeVirtualTable<T> table;
};

// std::vector<bool> has no data(); bits live in plain bools.
struct Bits {
  Bits(unsigned columns, unsigned rows) : storage(new bool[columns * rows]()) {
    table = VariableSizeVirtualTable<bool>::Over(storage.get(), columns, rows);
  }
  std::unique_ptr<bool[]> storage;
  VariableSizeVirtualTable<bool> table;
};

Table<std::uint16_t> MapOf(const std::vector<std::vector<int>>& rows) {
  Table<std::uint16_t> t(static_cast<unsigned>(rows[0].size()), static_cast<unsigned>(rows.size()));
  for (unsigned y = 0; y < rows.size(); ++y) {
    for (unsigned x = 0; x < rows[y].size(); ++x) t.table.At(x, y) = static_cast<std::uint16_t>(rows[y][x]);
  }
  return t;
}

const GrayImage kNoImage{0, 0, 0, nullptr, nullptr};

TEST(BinarizationTest, LargestGapWithTiesToTheLaterPair) {
  struct Case {
    std::vector<int> levels;
    int gap;
    int threshold;
  };
  const Case cases[] = {
      {{52, 10, 50, 12}, 38, 31},
      {{90, 10, 50}, 40, 70},
      {{7, 7}, 0, 7},
      {{900, 100, 120, 880, 110, 905}, 760, 500},
  };
  BinarizationSubroutine b;
  for (const Case& c : cases) {
    std::vector<int> levels = c.levels;
    StackInterface<int> stack = StackInterface<int>::Over(levels.data(), static_cast<unsigned>(levels.size()));
    stack.top = stack.limit;
    GapAndThreshold out{0, 0};
    b.CalcGapAndThreshold(stack, out);
    EXPECT_EQ(out.gap, c.gap);
    EXPECT_EQ(out.threshold, c.threshold);
    EXPECT_TRUE(std::is_sorted(levels.begin(), levels.end()));
  }
}

TEST(BinarizationTest, ClassifiesFromLevelNeighboursGapAndThreshold) {
  struct Case {
    int level;
    int above, left, right, below;
    GapAndThreshold record;
    bool light;
  };
  const Case cases[] = {
      // Near the brightest neighbour: light when clear of the darkest one or above the threshold.
      {100, 90, 95, 105, 110, {30, 120}, false},
      {100, 90, 95, 105, 110, {30, 99}, true},
      {100, 90, 95, 105, 110, {11, 50}, true},
      // Far below the brightest: it takes the gap to the darkest and a level above the mean.
      {100, 90, 95, 105, 110, {10, 50}, false},  // mean 100 is not below 100
      {500, 900, 100, 200, 300, {50, 1000}, true},
      {160, 400, 100, 400, 400, {50, 0}, false},  // mean 325
  };
  BinarizationSubroutine b;
  for (const Case& c : cases) {
    const Table<std::uint16_t> map = MapOf({{0, c.above, 0}, {c.left, c.level, c.right}, {0, c.below, 0}});
    bool light = !c.light;
    EXPECT_EQ(b.CalcWhiteOrBlack(map.table, c.record, Point{1, 1}, light), c.light) << c.level << " gap " << c.record.gap;
    EXPECT_EQ(light, c.light);
  }
}

TEST(BinarizationTest, WindowsTileFromTheCornerAndPullTheLastOneBack) {
  // Width 10 with windows 4 wide: windows at 0, 4 and 6; modules 8 and 9 use the one at 6.
  Table<std::uint16_t> map(12, 3);
  for (unsigned x = 0; x < 12; ++x) {
    for (unsigned y = 0; y < 3; ++y) map.table.At(x, y) = static_cast<std::uint16_t>(x == 6 ? 900 : 100 + x);
  }
  Table<GapAndThreshold> windows(8, 8);
  BinarizationSubroutine b;
  ASSERT_TRUE(b.MakeGapAndThresholdMapForFixMaxMinGap(map.table, Rectangle{0, 0, 9, 2}, Vector{4, 3}, 2, windows.table));
  ASSERT_EQ(windows.table.columns, 3u);
  ASSERT_EQ(windows.table.rows, 1u);
  EXPECT_EQ(windows.table.At(0, 0).threshold, (100 + 103) / 2);
  EXPECT_EQ(windows.table.At(1, 0).threshold, (104 + 900) / 2);
  EXPECT_EQ(windows.table.At(1, 0).gap, (900 - 104) / 2);
  EXPECT_EQ(windows.table.At(2, 0).threshold, (900 + 107) / 2);  // window 6..9 holds the 900
  // Windows larger than 64 cells or empty are refused.
  EXPECT_FALSE(b.MakeGapAndThresholdMap(map.table, Rectangle{0, 0, 9, 2}, Vector{9, 8}, windows.table));
  EXPECT_FALSE(b.MakeGapAndThresholdMap(map.table, Rectangle{0, 0, 9, 2}, Vector{0, 3}, windows.table));
}

TEST(BinarizationTest, QualityOfAPerfectCheckerboardIsOne) {
  Table<std::uint16_t> map(8, 8);
  Bits bits(6, 6);
  for (unsigned y = 0; y < 6; ++y) {
    for (unsigned x = 0; x < 6; ++x) {
      const bool light = (x + y) % 2 == 0;
      bits.table.At(x, y) = light;
      map.table.At(x + 1, y + 1) = light ? 900 : 100;
    }
  }
  long long product = 0;
  int ratio = 0;
  signed char angle = 99;
  BinarizationSubroutine::CalcInnerProduct(map.table, bits.table, product, ratio, angle, 1);
  EXPECT_EQ(product, 36 * 400);
  EXPECT_EQ(ratio, 65536);
  EXPECT_EQ(angle, 0);
  // Every bit wrong: no positive product, ratio 0 and the angle of a zero correlation.
  for (unsigned i = 0; i < 36; ++i) bits.table.data[i] = !bits.table.data[i];
  BinarizationSubroutine::CalcInnerProduct(map.table, bits.table, product, ratio, angle, 1);
  EXPECT_EQ(product, -36 * 400);
  EXPECT_EQ(ratio, 0);
  EXPECT_EQ(angle, static_cast<signed char>(128));
  // One bit class empty: no mean to centre on, so no correlation (and no division by zero).
  for (unsigned i = 0; i < 36; ++i) bits.table.data[i] = true;
  BinarizationSubroutine::CalcInnerProduct(map.table, bits.table, product, ratio, angle, 1);
  EXPECT_EQ(product, 0);
  EXPECT_EQ(ratio, 0);
  EXPECT_EQ(angle, static_cast<signed char>(128));
}

TEST(BinarizationTest, AutoHighLowCutClipsBrightOutliersPerBlock) {
  // A 5 x 5 map with blocks of 4 x 4: one block at (0, 0); the last row and column stay.
  Table<std::uint16_t> map(5, 5);
  for (unsigned i = 0; i < 25; ++i) map.table.data[i] = 100;
  map.table.At(1, 1) = 900;
  map.table.At(2, 3) = 800;
  map.table.At(4, 4) = 1000;
  map.table.At(4, 0) = 1000;
  RangeChanger::AutoHighLowCut(map.table, Vector{4, 4});
  // The only block is also the pulled-back last one of its band, and its band the pulled-back
  // last band: it is cut four times, 900 -> 700 -> 550 -> 437 -> 352.
  EXPECT_EQ(map.table.At(1, 1), 352);
  EXPECT_EQ(map.table.At(2, 3), 352);
  EXPECT_EQ(map.table.At(0, 0), 100);
  EXPECT_EQ(map.table.At(4, 4), 1000);
  EXPECT_EQ(map.table.At(4, 0), 1000);
  // A block of min 100 and max 900 seen once lowers everything above 700 to 700.
  Table<std::uint16_t> wide(9, 9);
  for (unsigned i = 0; i < 81; ++i) wide.table.data[i] = 100;
  wide.table.At(1, 1) = 900;
  wide.table.At(2, 2) = 750;
  wide.table.At(3, 0) = 650;
  RangeChanger::AutoHighLowCut(wide.table, Vector{4, 4});
  EXPECT_EQ(wide.table.At(1, 1), 700);
  EXPECT_EQ(wide.table.At(2, 2), 700);
  EXPECT_EQ(wide.table.At(3, 0), 650);
}

TEST(CommonBinarizationTest, GradientWindowsSplitAStripedMap) {
  // Vertical stripes two cells wide: dark 150, light 850.
  Table<std::uint16_t> map(24, 20);
  for (unsigned y = 0; y < 20; ++y) {
    for (unsigned x = 0; x < 24; ++x) map.table.At(x, y) = (x / 2) % 2 ? 850 : 150;
  }
  Table<WeightLuminance> weights(16, 16);
  Table<std::uint16_t> thresholds(16, 16);
  Bits bits(16, 16);
  const Rectangle r{4, 4, 15, 11};
  ASSERT_TRUE(CommonBinarizationSubroutine::Start(kNoImage, map.table, r, weights.table, thresholds.table, false, bits.table));
  EXPECT_EQ(weights.table.columns, 9u);
  EXPECT_EQ(thresholds.table.columns, 6u);
  EXPECT_EQ(thresholds.table.At(0, 0), ((150 + 850) >> 3) * 4);
  for (int y = r.top; y <= r.bottom; ++y) {
    for (int x = r.left; x <= r.right; ++x) {
      EXPECT_EQ(bits.table.At(x - r.left, y - r.top), map.table.At(x, y) == 850) << x << "," << y;
    }
  }
  // Too close to the map's border for the gradient pairs.
  EXPECT_FALSE(CommonBinarizationSubroutine::Start(kNoImage, map.table, Rectangle{2, 4, 15, 11}, weights.table,
                                                   thresholds.table, false, bits.table));
}

// The matrix pipeline end to end: a QR Code version 3 under perspective, blur and noise; the grid from
// its corners (one module of quiet zone included), the timing fit along row and column 6, one
// bilinear level per module centre, and the gap method.
struct QrCase {
  const char* name;
  double angle;
  double tiltX;
  double tiltY;
  double blur;
  double noise;
  double gradient;
  Vector error[4];  // corner errors, 8 fraction bits
};

class QrBinarizationTest : public ::testing::TestWithParam<QrCase> {};

TEST_P(QrBinarizationTest, ModulesMatchZintAfterTheTimingFit) {
  const QrCase& c = GetParam();
  testkit::SceneOptions o;
  o.symbology = BARCODE_QRCODE;
  o.option_2 = 3;
  o.data = "Zarn decoder foundation, version 3";
  o.module = 5;
  o.angle = c.angle;
  o.tilt_x = c.tiltX;
  o.tilt_y = c.tiltY;
  o.focal = 400;
  o.blur = c.blur;
  o.noise = c.noise;
  o.gradient = c.gradient;
  o.seed = 3;
  testkit::Scene s = testkit::RenderScene(o);
  ASSERT_TRUE(s.ok) << s.error;
  ASSERT_EQ(s.rows, 29);
  GrayImage image = coretest::View(s.frame);

  // The symbol and one module of quiet zone around it, with corners off by up to half a module
  // the way a finder-pattern search leaves them.
  const int n = 31;
  Region r{{coretest::Fixed(s.ToFrame(-1, -1), 8), coretest::Fixed(s.ToFrame(30, -1), 8),
            coretest::Fixed(s.ToFrame(30, 30), 8), coretest::Fixed(s.ToFrame(-1, 30), 8)}};
  for (int i = 0; i < 4; ++i) {
    r.corner[i].x += c.error[i].x;
    r.corner[i].y += c.error[i].y;
  }
  std::vector<Line> columns(64), rows(64);
  CommonCodeGrid grid;
  grid.columns = StackInterface<Line>::Over(columns.data(), 64);
  grid.rows = StackInterface<Line>::Over(rows.data(), 64);
  std::vector<Point> meshStorage(n * n);
  CommonCodeMesh mesh;
  static_cast<VariableSizeVirtualTable<Point>&>(mesh) = VariableSizeVirtualTable<Point>::Over(meshStorage.data(), n, n);
  auto fit = std::make_unique<AdjustToTimingPatternSubroutine>();
  Table<std::uint16_t> map(n, n);
  Table<GapAndThreshold> windows(8, 8);
  Bits bits(29, 29);
  BinarizationSubroutine binarization;

  auto countErrors = [&] {
    int errors = 0;
    for (int y = 0; y < 29; ++y) {
      for (int x = 0; x < 29; ++x) errors += bits.table.At(x, y) == s.Module(y, x);
    }
    return errors;
  };
  auto binarize = [&] {
    for (int y = 0; y < n; ++y) {
      for (int x = 0; x < n; ++x) map.table.At(x, y) = static_cast<std::uint16_t>(GeometryEx::GetLuminance(image, mesh.At(x, y), 8));
    }
    return binarization.Start(image, map.table, Rectangle{1, 1, 29, 29}, windows.table, Vector{8, 8}, false, bits.table);
  };

  ASSERT_TRUE(grid.SetForGoban(image, r, 8, n, n));
  ASSERT_TRUE(grid.CalcMesh(image, Vector{0, 0}, mesh));
  ASSERT_TRUE(binarize());
  const int before = countErrors();
  // Mean distance of the module centres of the mesh from the printed ones, in pixels.
  auto meshError = [&] {
    double sum = 0;
    for (int y = 1; y < 30; ++y) {
      for (int x = 1; x < 30; ++x) {
        const testkit::Point t = s.ModuleCentre(y - 1, x - 1);
        sum += std::hypot(mesh.At(x, y).x / 256.0 + 0.5 - t.x, mesh.At(x, y).y / 256.0 + 0.5 - t.y);
      }
    }
    return sum / 841;
  };
  const double errorBefore = meshError();
  {
    testkit::AllocationCounter counter;
    // Row and column 6 of the symbol (7 of the mesh), from the finder edge at 6 to the one at
    // 22: the first interior module (7) is the light separator.
    EXPECT_EQ(fit->Start(image, Point{7, 7}, 17, false, Point{7, 7}, 17, false, false, mesh), 1);
    ASSERT_TRUE(binarize());
    EXPECT_EQ(counter.Count(), 0u);
  }
  const int after = countErrors();
  EXPECT_LE(meshError(), errorBefore + 0.02) << c.name;
  // At most 0.5% of the 841 modules, that is 4.
  EXPECT_LE(after, 4) << c.name << ": " << before << " errors before the fit";

  long long product = 0;
  int ratio = 0;
  signed char angle = 0;
  BinarizationSubroutine::CalcInnerProduct(map.table, bits.table, product, ratio, angle, 1);
  EXPECT_GT(ratio, 65536 * 3 / 4) << c.name;
  EXPECT_GT(product, 0);
}

INSTANTIATE_TEST_SUITE_P(Version3, QrBinarizationTest,
                         ::testing::Values(QrCase{"flat", 0, 0, 0, 0.8, 6, 0.3, {{0, 0}, {0, 0}, {0, 0}, {0, 0}}},
                                           QrCase{"perspective", 12, 25, 20, 1.0, 8, 0.4, {{0, 0}, {0, 0}, {0, 0}, {0, 0}}},
                                           QrCase{"steep perspective", -20, -30, 25, 1.2, 10, 0.5, {{0, 0}, {0, 0}, {0, 0}, {0, 0}}},
                                           QrCase{"perspective, rough corners", 12, 25, 20, 1.0, 8, 0.4,
                                                  {{384, -128}, {-256, 384}, {128, 384}, {-256, -384}}},
                                           QrCase{"steep, rough corners", -20, -30, 25, 1.2, 10, 0.5,
                                                  {{-256, 384}, {384, 0}, {0, -384}, {384, 256}}}),
                         [](const ::testing::TestParamInfo<QrCase>& info) { return std::to_string(info.index); });

}  // namespace
}  // namespace binarization_test
}  // namespace DEC2DZarn
