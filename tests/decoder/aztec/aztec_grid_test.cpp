// The Aztec decoder's geometry pieces on their own: the vector grid's extrapolation and growth,
// turning a finder grid, the refinement and growth of the bullseye finder, the frame index, the
// outer code region's row choice and the mesh kept inside a refined window.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <vector>

#include "aztec/aztec_decoder.h"
#include "support/scene.h"

namespace DEC2DZarn {
namespace aztec_grid_test {
namespace {

TEST(AztecVectorGrid, ExtrapolatesBeyondTheConfirmedRingsWithTheLastStep) {
  Vector h[11], v[11];
  CommonVectorGrid g;
  g.Bind(h, v, 5);
  g.centre = Point{1000, 2000};
  g.step[0] = Vector{0, -300};
  g.step[1] = Vector{250, 10};
  g.step[2] = Vector{0, 310};
  g.step[3] = Vector{-260, 0};
  // Nothing confirmed: centre + h step + v step, the step chosen by the index's sign.
  EXPECT_EQ(g.GetTempModuleCenter(Vector{2, 1}), (Point{1000 + 500, 2000 + 20 - 300}));
  EXPECT_EQ(g.GetTempModuleCenter(Vector{-3, -2}), (Point{1000 - 780, 2000 + 620}));

  // Ring 1 confirmed, then ring 3 to the right: ring 2 is filled from ring 1 with the new step.
  g.ConfirmGrid(Vector{256, 0}, 1, 1);
  g.ConfirmGrid(Vector{900, 30}, 1, 3);
  Vector out;
  g.CalcTempHorizontalVector(2, out);
  EXPECT_EQ(out, (Vector{256 + 300, 0 + 10}));
  EXPECT_EQ(g.extent[1], 3);
  g.CalcTempHorizontalVector(5, out);
  EXPECT_EQ(out, (Vector{900 + 2 * 300, 30 + 2 * 10}));
  // Nothing beyond the arrays is stored.
  EXPECT_FALSE(g.ConfirmGrid(Vector{1, 1}, 0, 6));

  // Truncating takes the steps from the ring's vectors.
  g.Truncate(1);
  EXPECT_EQ(g.extent[1], 1);
  EXPECT_EQ(g.step[1], (Vector{256, 0}));
}

TEST(AztecVectorGrid, LuminanceIsReadOnlyInsideTheImagesInnerArea) {
  std::vector<std::uint16_t> pixels(20 * 10, 500);
  const GrayImage image{20, 10, 20, pixels.data(), nullptr};
  Vector h[1], v[1];
  CommonVectorGrid g;
  g.Bind(h, v, 0);
  g.step[1] = Vector{256, 0};
  g.step[3] = Vector{-256, 0};
  g.centre = Point{18 * 256, 5 * 256};
  std::uint16_t l = 7;
  EXPECT_TRUE(g.CalcTempModuleLuminance(image, Vector{0, 0}, 8, l));
  EXPECT_NE(l, 7);
  l = 7;
  EXPECT_FALSE(g.CalcTempModuleLuminance(image, Vector{1, 0}, 8, l));  // the last column
  EXPECT_EQ(l, 7);
}

// A square finder grid whose module (h, v) lies at (100 + 10 h, 100 - 10 v) pixels, ring k's outer
// edge the region k + 0.5 modules out.
AztecFinderGrid SquareGrid(unsigned k) {
  const int r = static_cast<int>(10 * k + 5) * 256, c = 100 * 256;
  const Region region{{{c - r, c - r}, {c + r, c - r}, {c + r, c + r}, {c - r, c + r}}};
  AztecFinderGrid g;
  g.compact = true;
  g.SetGrid(region, k);
  return g;
}

TEST(AztecFinderGrid, SetsModuleCentresFromARingAndTurnsWithTheOrientation) {
  const AztecFinderGrid g = SquareGrid(3);
  EXPECT_EQ(g.grid.GetTempModuleCenter(Vector{2, -1}), (Point{120 * 256, 110 * 256}));
  EXPECT_EQ(g.grid.GetTempModuleCenter(Vector{-5, 4}), (Point{50 * 256, 60 * 256}));
  const Region inner = g.GetInnerFrameCenterRegion();
  EXPECT_EQ(inner.corner[0], (Point{70 * 256, 70 * 256}));
  Point corner;
  g.grid.CalcCornerOfSymbolRegion(5, 0, 8, corner);
  EXPECT_EQ(corner, (Point{45, 45}));  // the outer corner of an 11 x 11 symbol

  for (int a = 0; a < 4; ++a) {
    for (bool mirrored : {false, true}) {
      SCOPED_TRACE(a * 2 + mirrored);
      AztecFinderGrid t;
      t.SetRotatedGrid(g, static_cast<unsigned>(a), mirrored);
      const OrientationPattern p{a, mirrored};
      for (int hh = -3; hh <= 3; ++hh) {
        for (int vv = -3; vv <= 3; ++vv) {
          int gh, gv;
          p.GridModule(hh, vv, gh, gv);
          EXPECT_EQ(t.grid.GetTempModuleCenter(Vector{hh, vv}), g.grid.GetTempModuleCenter(Vector{gh, gv}));
        }
      }
      // Beyond the finder the steps follow the turn too.
      int gh, gv;
      p.GridModule(7, -6, gh, gv);
      EXPECT_EQ(t.grid.GetTempModuleCenter(Vector{7, -6}), g.grid.GetTempModuleCenter(Vector{gh, gv}));
      // Corner 0 of the turned grid is the finder corner the pattern names.
      unsigned c = static_cast<unsigned>(a);
      if (mirrored) c ^= 1;
      EXPECT_EQ(t.finder.corner[0], g.finder.corner[c]);
    }
  }
}

struct Finder : ::testing::Test {
  testkit::Scene scene;
  GrayImage image{};
  CalcFinderRegionSubroutine region;
  AztecFinderSearcher searcher{region};

  void SetUp() override {
    testkit::SceneOptions o;
    o.symbology = BARCODE_AZTEC;
    o.data = "FINDER";
    o.option_2 = 1;
    o.module = 8;
    scene = testkit::RenderScene(o);
    ASSERT_TRUE(scene.ok) << scene.error;
    image = GrayImage{640, 480, 640, scene.frame.pixels.data(), nullptr};
  }
  // Ring k's outer edge in 1/256 pixel.
  Region Ring(double k) const {
    const double c = scene.symbol_width / 2, r = k + 0.5;
    const double u[4] = {c - r, c + r, c + r, c - r}, v[4] = {c - r, c - r, c + r, c + r};
    Region out;
    for (int i = 0; i < 4; ++i) {
      const testkit::Point p = scene.ToFrame(u[i], v[i]);
      out.corner[i] = Point{static_cast<int>(p.x * 256), static_cast<int>(p.y * 256)};
    }
    return out;
  }
};

TEST_F(Finder, GrowsFromRingOneToRingThreeOnTheEdges) {
  AztecFinderGrid g;
  g.compact = true;
  g.SetGrid(Ring(1), 1);
  ASSERT_TRUE(searcher.Start(image, false, Ring(1), 1, g));
  EXPECT_EQ(g.grid.extent[0], 3);
  const Region want = Ring(3);
  for (int i = 0; i < 4; ++i) {
    EXPECT_NEAR(g.finder.corner[i].x, want.corner[i].x - 128, 64) << i;
    EXPECT_NEAR(g.finder.corner[i].y, want.corner[i].y - 128, 64) << i;
  }
  // From ring 3 nothing is grown.
  AztecFinderGrid three;
  three.SetGrid(Ring(3), 3);
  ASSERT_TRUE(searcher.Start(image, false, Ring(3), 3, three));
  EXPECT_EQ(three.finder, Ring(3));
}

// The cheap check before a mode message: a symbol's bullseye misreads no module; a checkerboard and
// a ruled grid under the same finder grid misread too many to find a symbol, the grid too many to
// be read at all; the wrong polarity is refused.
TEST_F(Finder, BullseyeCheckTellsRingsFromCheckerboardsAndGrids) {
  AztecFinderGrid g;
  g.compact = true;
  g.SetGrid(Ring(3), 3);
  unsigned misreads = 99, modules = 0;
  ASSERT_TRUE(g.CountBullseyeMisreads(image, false, misreads, modules));
  EXPECT_EQ(misreads, 0u);
  EXPECT_EQ(modules, 81u);
  EXPECT_FALSE(g.CountBullseyeMisreads(image, true, misreads, modules));

  // The same finder grid over print of 8-pixel squares centred where the bullseye was.
  const Point centre = g.grid.GetTempModuleCenter(Vector{0, 0});
  const int cx = static_cast<int>(centre.x / 256), cy = static_cast<int>(centre.y / 256);
  auto floorDiv = [](int a, int b) { return a >= 0 ? a / b : -((-a + b - 1) / b); };
  struct Print {
    const char* name;
    bool (*dark)(int column, int row, int x, int y);
    unsigned most;  // misreads * most above modules
  };
  const Print prints[] = {
      {"checkerboard", [](int column, int row, int, int) { return ((column + row) & 1) == 0; },
       AztecCodeDecoder::kFoundBullseye},
      {"ruled grid", [](int, int, int x, int y) { return x % 10 == 0 || y % 10 == 0; }, AztecCodeDecoder::kBullseyeGate},
  };
  for (const Print& print : prints) {
    SCOPED_TRACE(print.name);
    std::vector<std::uint16_t> pixels(640 * 480);
    for (int y = 0; y < 480; ++y) {
      for (int x = 0; x < 640; ++x) {
        const int column = floorDiv(x - cx + 4, 8), row = floorDiv(y - cy + 4, 8);
        pixels[static_cast<std::size_t>(y * 640 + x)] = print.dark(column, row, x - cx + 4000, y - cy + 4000) ? 120 : 820;
      }
    }
    const GrayImage other{640, 480, 640, pixels.data(), nullptr};
    bool counted = false;
    for (bool reversed : {false, true}) {
      if (!g.CountBullseyeMisreads(other, reversed, misreads, modules)) continue;
      counted = true;
      EXPECT_GT(misreads * print.most, modules) << reversed;
    }
    if (print.most == AztecCodeDecoder::kFoundBullseye) {
      EXPECT_TRUE(counted);
    }
  }
}

TEST_F(Finder, RefinementNeedsEdgesAndGrowthStopsAtTheImageBorder) {
  const Vector steps[4] = {{0, -2048}, {2048, 0}, {0, 2048}, {-2048, 0}};
  Region refined;
  // Ring 2 is dark with light ring 3 outside it: no edge of the other polarity anywhere on it.
  EXPECT_FALSE(region.Start(image, steps, Ring(2), false, refined));
  ASSERT_TRUE(region.Start(image, steps, Ring(2), true, refined));
  // Frame coordinates cover pixels from their corner, samples sit on them: half a pixel apart.
  for (int i = 0; i < 4; ++i) {
    EXPECT_NEAR(refined.corner[i].x, Ring(2).corner[i].x - 128, 64) << i;
    EXPECT_NEAR(refined.corner[i].y, Ring(2).corner[i].y - 128, 64) << i;
  }

  // A finder whose next ring would reach the outermost pixels.
  AztecFinderGrid g;
  g.compact = false;
  const Region edge{{{256, 256}, {600 * 256, 256}, {600 * 256, 400 * 256}, {256, 400 * 256}}};
  g.SetGrid(edge, 3);
  EXPECT_FALSE(searcher.Start(image, false, edge, 3, g));
}

TEST(AztecFrameIndex, PicksTheRingWhoseShapeCorrelatesBest) {
  std::vector<std::uint16_t> pixels(64 * 64, 0);
  const GrayImage image{64, 64, 64, pixels.data(), nullptr};
  // Levels along a diagonal of the outer edge of ring 2: dark, light, dark rings alternating.
  for (int y = 0; y < 64; ++y) {
    for (int x = 0; x < 64; ++x) {
      const int d = std::max(std::abs(x - 32), std::abs(y - 32)) / 4;
      pixels[static_cast<std::size_t>(y * 64 + x)] = (d % 2 == 0) ? 100 : 900;
    }
  }
  FrameDeviations deviations[2];
  const int r = (2 * 4 + 2) * 256;  // ring 2's outer edge, 4 px modules
  const Point c{32 * 256 + 128, 32 * 256 + 128};
  const LineSegment d1{{c.x - r * 10 / 11, c.y - r * 10 / 11}, {c.x + r * 10 / 11, c.y + r * 10 / 11}};
  const LineSegment d2{{c.x + r * 10 / 11, c.y - r * 10 / 11}, {c.x - r * 10 / 11, c.y + r * 10 / 11}};
  deviations[0].Set(image, true, d1);
  deviations[1].Set(image, true, d2);
  unsigned k = 99;
  AztecCodeDecoder::CalcFrameIndex(0, deviations, k);
  EXPECT_EQ(k, 2u);
}

TEST(AztecOuterCodeRegion, RowChoiceNeedsAnIsolatedSpanOfMoreThanOneModule) {
  unsigned index = 9;
  // Span 1 (bits 3 and 4) is never chosen; span 4 is; a tie keeps the first.
  EXPECT_FALSE(CalcOuterCodeRegionSubroutine::SelectLineSearchIndex(Array<unsigned, 3>{{0x18, 0, 0}}, 16, 3, index));
  EXPECT_TRUE(CalcOuterCodeRegionSubroutine::SelectLineSearchIndex(Array<unsigned, 3>{{0x18, 0x21, 0x42}}, 16, 3, index));
  EXPECT_EQ(index, 1u);
  EXPECT_TRUE(CalcOuterCodeRegionSubroutine::SelectLineSearchIndex(Array<unsigned, 3>{{0x21, 0x21, 0x81}}, 16, 2, index));
  EXPECT_EQ(index, 0u);
  // Candidates beyond the count given are not looked at.
  EXPECT_FALSE(CalcOuterCodeRegionSubroutine::SelectLineSearchIndex(Array<unsigned, 3>{{0, 0, 0x81}}, 16, 2, index));
}

TEST(AztecOuterCodeRegion, MeshInsideTheWindowIsKept) {
  Line columns[8], rows[8];
  CommonCodeGrid grid;
  grid.columns = StackInterface<Line>::Over(columns, 8);
  grid.rows = StackInterface<Line>::Over(rows, 8);
  for (int i = 0; i < 5; ++i) {
    grid.columns.Push(Line{1, 0, -i * 256});  // x = i
    grid.rows.Push(Line{0, 1, -i * 256});     // y = i
  }
  Point cells[25];
  CommonCodeMesh mesh;
  static_cast<VariableSizeVirtualTable<Point>&>(mesh) = VariableSizeVirtualTable<Point>::Over(cells, 5, 5);
  mesh.fractionBits = 8;
  for (Point& p : cells) p = Point{-1, -1};
  ASSERT_TRUE(AztecCodeDecoder::CalcCodeMeshWithoutCenter(grid, 1, 3, 1, 4, mesh));
  EXPECT_EQ(mesh.At(2, 4 - 2), (Point{-1, -1}));  // column 2, row line 2: inside the window
  EXPECT_EQ(mesh.At(2, 4 - 3), (Point{-1, -1}));
  EXPECT_EQ(mesh.At(3, 4 - 2), (Point{3 * 256, 2 * 256}));
  EXPECT_EQ(mesh.At(0, 4), (Point{0, 0}));
}

}  // namespace
}  // namespace aztec_grid_test
}  // namespace DEC2DZarn
