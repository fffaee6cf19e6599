/*
 * Checks how grid lines are laid through a symbol's quadrilateral, how their crossings become mesh
 * points, and how a mesh is corrected against a measured timing line. Small owner structs hold the
 * vectors while the grid and mesh under test only view them, so an owner has to outlive its view.
 * Hand-computed cases pin coordinates and refusals. Two randomised tests run a plain reference
 * form and the tested method on equal inputs, then compare the answers and the whole mesh storage,
 * so cells that should stay untouched count too.
 */
#include "core/code_grid.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <random>
#include <vector>

#include "core/geometry.h"

namespace DEC2DZarn {
namespace code_grid_test {
namespace {

// Owns the memory behind one stack of lines. The vector gets its full size at construction and is
// not resized, because the stack works on its raw data pointer; that size is also the limit at
// which a push is refused.
struct Lines {
  explicit Lines(unsigned capacity) : storage(capacity) {}
  std::vector<Line> storage;
  StackInterface<Line> Stack() { return StackInterface<Line>::Over(storage.data(), static_cast<unsigned>(storage.size())); }
};

// Pairs a grid with the storage of its two line families. The stacks point into the member
// vectors, so a copy of this struct would have a grid that still refers to the source's storage.
struct Grid {
  explicit Grid(unsigned capacity = 64) : columnStorage(capacity), rowStorage(capacity) {
    grid.columns = columnStorage.Stack();
    grid.rows = rowStorage.Stack();
  }
  Lines columnStorage;
  Lines rowStorage;
  CommonCodeGrid grid;
};

// Owns the cells of a mesh, columns times rows of them, with the mesh as a view on top. Tests read
// `storage` directly when they want to compare every cell at once.
struct Mesh {
  Mesh(unsigned columns, unsigned rows) : storage(columns * rows) {
    // Over returns the table base class, so only that part of the mesh is assigned; the fraction
    // bits are a field of their own and must be set separately.
    static_cast<VariableSizeVirtualTable<Point>&>(mesh) = VariableSizeVirtualTable<Point>::Over(storage.data(), columns, rows);
    mesh.fractionBits = 0;
  }
  std::vector<Point> storage;
  CommonCodeMesh mesh;
};

// Fills the caller's vector with one grey level and returns an image that points into it. The
// vector must outlive the image, and calling this again on the same vector makes the earlier image
// stale.
GrayImage Blank(std::vector<std::uint16_t>& pixels, unsigned w, unsigned h, int level) {
  pixels.assign(w * h, static_cast<std::uint16_t>(level));
  return GrayImage{w, h, w, pixels.data(), nullptr};
}

// Where a line crosses the horizontal y, or the vertical x.
int XAt(const Line& l, int y) {
  // Starts at the origin so that the return value is defined even if the expectation below fails,
  // which records the failure without leaving the helper.
  Point p{0, 0};
  // A line is held as a x + b y + c = 0, so the horizontal at height y has coefficients 0, 1, -y.
  EXPECT_TRUE(Geometry::CalcCrossPoint(l, Line{0, 1, -y}, p));
  return p.x;
}
int YAt(const Line& l, int x) {
  Point p{0, 0};
  EXPECT_TRUE(Geometry::CalcCrossPoint(l, Line{1, 0, -x}, p));
  return p.y;
}

// Five columns across 100 pixels are 20 wide, which puts the centres at 10, 30, 50, 70 and 90;
// four rows are 25 high.
TEST(CommonCodeGridTest, GobanPlacesLinesThroughModuleCentres) {
  std::vector<std::uint16_t> pixels;
  const GrayImage image = Blank(pixels, 200, 200, 0);
  Grid g;
  const Region square{{{0, 0}, {100, 0}, {100, 100}, {0, 100}}};
  ASSERT_TRUE(g.grid.SetForGoban(image, square, 0, 5, 4));
  ASSERT_EQ(g.grid.columns.Count(), 5u);
  ASSERT_EQ(g.grid.rows.Count(), 4u);
  for (int k = 0; k < 5; ++k) EXPECT_EQ(XAt(g.grid.columns[k], 50), 10 + 20 * k);
  for (int k = 0; k < 4; ++k) EXPECT_EQ(YAt(g.grid.rows[k], 50), 13 + 25 * k);  // 12.5 + 25 k, rounded up
  // A right side twice as long as the left pushes the middle column towards the left corner.
  const Region nearRight{{{0, 0}, {100, -50}, {100, 150}, {0, 100}}};
  ASSERT_TRUE(g.grid.SetForGoban(image, nearRight, 0, 1, 1));
  // The left side is 100 long and the right side 200. The centre of the single module is where the
  // diagonals cross, at x = 100 * 100 / (100 + 200) = 33.3, not at the plain middle of 50.
  EXPECT_EQ(XAt(g.grid.columns[0], 50), 33);
  EXPECT_EQ(g.grid.fractionBits, 0);
}

TEST(CommonCodeGridTest, GobanRefusesDegenerateSidesAndOverfullStacks) {
  std::vector<std::uint16_t> pixels;
  const GrayImage image = Blank(pixels, 200, 200, 0);
  Grid g(8);
  const Region square{{{0, 0}, {100, 0}, {100, 100}, {0, 100}}};
  EXPECT_FALSE(g.grid.SetForGoban(image, square, 0, 0, 4));
  // The second and third corners coincide, so the right side has no length.
  EXPECT_FALSE(g.grid.SetForGoban(image, Region{{{0, 0}, {100, 0}, {100, 0}, {0, 100}}}, 0, 4, 4));
  // Sizes read from a symbol beyond the owner's storage fail instead of writing past it.
  EXPECT_FALSE(g.grid.SetForGoban(image, square, 0, 9, 4));
  // The refused call has already pushed the eight columns that fit; after a failure the stacks
  // hold a partial grid and must not be used as a result.
  EXPECT_EQ(g.grid.columns.Count(), 8u);
  EXPECT_FALSE(g.grid.SetForGoban(image, square, 0, 4, 9));
  // Succeeds although the columns were left full by earlier calls, so each call has to empty the
  // stacks before it pushes. Eight lines exactly fill the capacity.
  EXPECT_TRUE(g.grid.SetForGoban(image, square, 0, 8, 8));
  EXPECT_FALSE(g.grid.SetForShogiban(image, square, 0, 8, 8));  // 9 border lines
}

// Border lines are numbered from 0 to the module count, so 21 modules have 22 of them, here 10
// pixels apart. The rectangle widens that range: starting at -1 gives 23 lines, with line k at x =
// 10 k and stored at index k + 1.
TEST(CommonCodeGridTest, ShogibanReachesOutsideTheSymbolWhileWeightsStayPositive) {
  std::vector<std::uint16_t> pixels;
  const GrayImage image = Blank(pixels, 300, 300, 0);
  Grid g;
  const Region square{{{0, 0}, {210, 0}, {210, 210}, {0, 210}}};
  ASSERT_TRUE(g.grid.SetForShogiban(image, square, Rectangle{-1, 0, 21, 21}, 0, 21, 21));
  ASSERT_EQ(g.grid.columns.Count(), 23u);
  EXPECT_EQ(XAt(g.grid.columns[0], 100), -10);
  EXPECT_EQ(XAt(g.grid.columns[1], 100), 0);
  EXPECT_EQ(XAt(g.grid.columns[22], 100), 210);
  ASSERT_TRUE(g.grid.SetForShogiban(image, square, 0, 21, 21));
  EXPECT_EQ(g.grid.columns.Count(), 22u);
  // With the left side four times the right, a line 7 modules out on the left has no positive
  // weight any more: 200 * 7 >= 50 * (21 + 7).
  const Region farRight{{{0, -50}, {100, 0}, {100, 50}, {0, 150}}};
  // Line -6 still has a positive weight, since 200 * 6 = 1200 is below 50 * (21 + 6) = 1350. At -7
  // both products are 1400 and the weight is zero.
  EXPECT_TRUE(g.grid.SetForShogiban(image, farRight, Rectangle{-6, 0, 21, 21}, 0, 21, 21));
  EXPECT_FALSE(g.grid.SetForShogiban(image, farRight, Rectangle{-7, 0, 21, 21}, 0, 21, 21));
}

TEST(CommonCodeGridTest, MeshRefusesCrossingsOnTheOutermostPixelsAndCellsOutsideTheMesh) {
  std::vector<std::uint16_t> pixels;
  const GrayImage image = Blank(pixels, 64, 64, 0);
  Grid g;
  Mesh m(8, 8);
  // Module centres of a 4 x 4 symbol from (8, 8) to (40, 40), with 8 fraction bits.
  const Region r{{{8 << 8, 8 << 8}, {40 << 8, 8 << 8}, {40 << 8, 40 << 8}, {8 << 8, 40 << 8}}};
  ASSERT_TRUE(g.grid.SetForGoban(image, r, 8, 4, 4));
  ASSERT_TRUE(g.grid.CalcMesh(image, Vector{1, 2}, m.mesh));
  EXPECT_EQ(m.mesh.fractionBits, 8);
  // The symbol is 32 pixels wide with 4 modules, so centres lie at 12, 20, 28 and 36. The offset
  // shifts module (0, 0) to cell (1, 2) and module (3, 3) to cell (4, 5).
  EXPECT_EQ(m.mesh.At(1, 2), (Point{12 << 8, 12 << 8}));
  EXPECT_EQ(m.mesh.At(4, 5), (Point{36 << 8, 36 << 8}));
  EXPECT_FALSE(g.grid.CalcMesh(image, Vector{5, 0}, m.mesh));  // columns 5..8 of an 8-column mesh
  EXPECT_FALSE(g.grid.CalcMesh(image, Vector{-1, 0}, m.mesh));
  // With one family empty there is no crossing to place: nothing is written, whatever the offset.
  g.grid.rows.Clear();
  // A marker value that no crossing would give here, used to show that the calls below leave the
  // cell alone.
  m.mesh.At(5, 0) = Point{7, 7};
  EXPECT_TRUE(g.grid.CalcMesh(image, Vector{5, 0}, m.mesh));
  EXPECT_TRUE(g.grid.CalcMesh(image, Vector{-1, 0}, m.mesh));
  EXPECT_EQ(m.mesh.At(5, 0), (Point{7, 7}));
  // A top row of centres at y = 0.5 pixel lies above the inner area.
  const Region high{{{8 << 8, 0}, {40 << 8, 0}, {40 << 8, 32 << 8}, {8 << 8, 32 << 8}}};
  ASSERT_TRUE(g.grid.SetForGoban(image, high, 8, 4, 32));
  EXPECT_FALSE(g.grid.CalcMesh(image, Vector{0, 0}, m.mesh));
}

// CalcMesh as first written, each crossing through Geometry::CalcCrossPoint: the oracle of the
// row-by-row form.
bool PlainCalcMesh(const CommonCodeGrid& grid, const GrayImage& image, const Vector& offset, CommonCodeMesh& mesh) {
  // Set before any refusal, so even a failed call changes the fraction bits of the mesh. The
  // comparison test relies on both forms doing this.
  mesh.fractionBits = grid.fractionBits;
  const int f = grid.fractionBits;
  // The inner area leaves out the outermost pixel on each side, in fixed point: for a 200-pixel
  // width and 8 fraction bits it runs from 256 to 198 * 256 = 50688. For widths 1 and 2 the right
  // edge falls below the left one, so no point fits.
  const Rectangle area{1 << f, 1 << f, static_cast<std::int32_t>((image.width - 2) << f),
                       static_cast<std::int32_t>((image.height - 2) << f)};
  const unsigned nc = grid.columns.Count();
  const unsigned nr = grid.rows.Count();
  // Must come before the offset test, because an empty family is accepted even with an offset that
  // would otherwise be refused.
  if (nc == 0 || nr == 0) return true;
  // Negative offsets are rejected first; only then is the cast to unsigned meaningful.
  if (offset.x < 0 || offset.y < 0 || static_cast<unsigned>(offset.x) + nc > mesh.columns ||
      static_cast<unsigned>(offset.y) + nr > mesh.rows) {
    return false;
  }
  // Row by row, left to right. A refusal part way leaves the earlier crossings written, so the
  // order of the loops decides which cells a failed call has changed.
  for (unsigned i = 0; i < nr; ++i) {
    for (unsigned j = 0; j < nc; ++j) {
      Point x;
      if (!Geometry::CalcCrossPoint(grid.columns.first[j], grid.rows.first[i], x)) return false;
      if (!Geometry::IsIncluding(area, x)) return false;
      mesh.At(offset.x + j, offset.y + i) = x;
    }
  }
  return true;
}

TEST(CommonCodeGridTest, MeshEqualsThePlainCrossingsOnRandomAndSymbolGrids) {
  // Grids through perspective quadrilaterals as symbols give them (most inside the image, some
  // reaching out of it), and raw lines: parallel pairs (no crossing), wide coefficients,
  // crossings on the border; images of one to three pixels across (no inner area on that axis).
  // Answer, fraction bits and every mesh cell, the ones a refusal leaves written included, must match.
  std::mt19937 rng(41);
  auto uniform = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
  std::vector<std::uint16_t> pixels;
  int accepted = 0, refused = 0;
  for (int trial = 0; trial < 700; ++trial) {
    // Every seventh trial is narrow on one axis only: the width on even trials, the height on odd
    // ones.
    const bool narrow = trial % 7 == 6;
    const GrayImage image = Blank(pixels, static_cast<unsigned>(narrow && trial % 2 == 0 ? uniform(1, 3) : uniform(8, 200)),
                                  static_cast<unsigned>(narrow && trial % 2 != 0 ? uniform(1, 3) : uniform(8, 200)), 0);
    Grid g(40);
    // Kind 0 lays lines through module centres, kind 1 lays border lines, and kind 2 pushes raw
    // lines without a symbol.
    const int kind = trial % 3;
    if (kind < 2) {
      // Width and height are taken as signed values because the corner jitter needs -w / 4, which
      // would wrap around in unsigned arithmetic.
      const int f = uniform(0, 8), w = static_cast<int>(image.width), h = static_cast<int>(image.height);
      auto corner = [&](int x, int y) {
        // Each corner strays by up to a quarter of the image. With w = 100 a left corner lands in
        // 0 to 50 and a right one in 50 to 100 before the shift to fixed point.
        return Point{(x + uniform(-w / 4, w / 4)) << f, (y + uniform(-h / 4, h / 4)) << f};
      };
      const Region r{{corner(w / 4, h / 4), corner(3 * w / 4, h / 4), corner(3 * w / 4, 3 * h / 4), corner(w / 4, 3 * h / 4)}};
      const int n = uniform(1, 30), m = uniform(1, 30);
      // At most 30 modules give at most 31 lines, within the capacity of 40, so a refusal here
      // comes from the shape of the quadrilateral. Such trials are skipped and count in neither
      // total.
      if (!(kind == 0 ? g.grid.SetForGoban(image, r, f, n, m) : g.grid.SetForShogiban(image, r, f, n, m))) continue;
    } else {
      g.grid.fractionBits = uniform(0, 4);
      const int nc = uniform(0, 12), nr = uniform(0, 12);
      auto line = [&](bool vertical) {
        switch (uniform(0, 3)) {
          case 0: {  // wide: 31-bit coefficients, where the doubled crossing numerator still fits 64 bits
            auto wide = [&]() { return static_cast<std::int32_t>(rng()) / 2; };
            return Line{wide(), wide(), wide()};
          }
          case 1:  // parallel to the family's first direction: no crossing with a like line
            return vertical ? Line{1, 0, -uniform(0, 300)} : Line{0, 1, -uniform(0, 300)};
          default: {
            const int a = uniform(-50, 50), b = uniform(-50, 50);
            const int x = uniform(-10, 300), y = uniform(-10, 300);
            // The constant term makes the line pass through (x, y): with a = 10 and the point
            // (100, 20) it is -(5000 + 200) = -5200. The fixed 50 is at least as large as the
            // other coefficient, which keeps the line within 45 degrees of its family's direction.
            return vertical ? Line{50, a, -(50 * x + a * y)} : Line{b, 50, -(b * x + 50 * y)};
          }
        }
      };
      // The parity of the trial decides which family runs vertically, so columns and rows swap
      // roles from one trial to the next.
      for (int j = 0; j < nc; ++j) ASSERT_TRUE(g.grid.columns.Push(line(trial % 2 == 0)));
      for (int i = 0; i < nr; ++i) ASSERT_TRUE(g.grid.rows.Push(line(trial % 2 != 0)));
    }
    const unsigned mc = static_cast<unsigned>(uniform(1, 44)), mr = static_cast<unsigned>(uniform(1, 44));
    Mesh expected(mc, mr), actual(mc, mr);
    for (unsigned c = 0; c < mc * mr; ++c) {
      // Both meshes start with the same pattern, different in every cell, so a stray write by
      // either form shows up and untouched cells still compare equal.
      expected.storage[c] = actual.storage[c] = Point{static_cast<std::int32_t>(c), -7};
    }
    expected.mesh.fractionBits = actual.mesh.fractionBits = -1;
    // Covers -1, which is refused when there are lines, and offsets that can push the lines past
    // the random mesh size.
    const Vector offset{uniform(-1, 4), uniform(-1, 4)};
    const bool plain = PlainCalcMesh(g.grid, image, offset, expected.mesh);
    ASSERT_EQ(plain, g.grid.CalcMesh(image, offset, actual.mesh)) << "trial " << trial;
    ASSERT_EQ(expected.mesh.fractionBits, actual.mesh.fractionBits) << "trial " << trial;
    ASSERT_EQ(expected.storage, actual.storage) << "trial " << trial;
    (plain ? accepted : refused) += 1;
  }
  // Guards the test itself: if nearly every trial ended the same way, equal answers would prove
  // little.
  EXPECT_GT(accepted, 100);
  EXPECT_GT(refused, 100);
}

class TimingFitTest : public ::testing::Test {
 protected:
  // A row of alternating modules of `module` pixels starting dark at x = x0, on a light image.
  void PaintTiming(int x0, int module, int count, int y0, int height) {
    // Steps over two modules at a time, so only even ones are darkened. With x0 = 20 and 10-pixel
    // modules, i = 2 paints x = 40 to 49 and 50 to 59 stays light.
    for (int i = 0; i < count; i += 2) {
      for (int y = y0; y < y0 + height; ++y) {
        for (int x = x0 + i * module; x < x0 + (i + 1) * module; ++x) pixels_[y * 200 + x] = 150;
      }
    }
  }
  // Has to be declared before the image, whose initialiser fills this vector and keeps a pointer
  // into it. Painting afterwards therefore shows in the image directly.
  std::vector<std::uint16_t> pixels_;
  GrayImage image_ = Blank(pixels_, 200, 60, 850);
  std::unique_ptr<AdjustToTimingPatternSubroutine> fit_ = std::make_unique<AdjustToTimingPatternSubroutine>();
};

TEST_F(TimingFitTest, LinePointsAndTimingCentresOnNineMeshPoints) {
  // Modules of 10 pixels from x = 20; the mesh believes in 11-pixel modules from 24.5.
  PaintTiming(20, 10, 9, 20, 20);
  Mesh m(9, 3);
  m.mesh.fractionBits = 8;
  for (unsigned c = 0; c < 9; ++c) {
    // In pixels the point is (24.5 + 11 c, 25 + 5 r); the 1280 is 5 * 256. All three rows lie
    // inside the painted band, which covers y = 20 to 39.
    for (unsigned r = 0; r < 3; ++r) m.mesh.At(c, r) = Point{static_cast<int>((24 * 256 + 128) + c * 11 * 256), static_cast<int>((20 + 5 * r) << 8) + 1280};
  }
  std::vector<Point> line(2048), timing(256);
  VariableLengthVirtualArray<Point> lineOut{line.data(), 0};
  ASSERT_TRUE(fit_->MakeLinePoints(true, Point{0, 1}, 9, m.mesh, lineOut));
  // Nine mesh points have eight gaps, and 65 = 8 * 8 + 1, so each gap contributes eight steps and
  // the last mesh point closes the line.
  EXPECT_EQ(lineOut.length, 65u);
  EXPECT_EQ(lineOut[0], m.mesh.At(0, 1));
  EXPECT_EQ(lineOut[64], m.mesh.At(8, 1));
  VariableLengthVirtualArray<Point> timingOut{timing.data(), 0};
  // Module 0 is dark, so the first interior centre (module 1) is light.
  ASSERT_TRUE(fit_->CalcTimingPoints(image_, false, VirtualArray<Point>{line.data(), lineOut.length}, timingOut));
  ASSERT_EQ(timingOut.length, 9u);
  for (int i = 1; i < 8; ++i) {
    // The measured centres follow the printed 10-pixel modules (centre 25 + 10 i - 0.5).
    EXPECT_NEAR(timingOut[i].x / 256.0, 24.5 + 10 * i, 1.0) << i;
  }
  // Expecting dark where light modules are: the windows still find dark samples, but a fully
  // light line has none on the dark side and fails.
  std::vector<std::uint16_t> blank;
  const GrayImage empty = Blank(blank, 200, 60, 850);
  EXPECT_FALSE(fit_->CalcTimingPoints(empty, true, VirtualArray<Point>{line.data(), lineOut.length}, timingOut));
}

TEST_F(TimingFitTest, AdjustMovesColumnsToTheMeasuredModules) {
  PaintTiming(20, 10, 9, 10, 40);
  Mesh m(9, 3);
  m.mesh.fractionBits = 8;
  for (unsigned c = 0; c < 9; ++c) {
    for (unsigned r = 0; r < 3; ++r) m.mesh.At(c, r) = Point{static_cast<int>((24 * 256 + 128) + c * 11 * 256), static_cast<int>((15 + 10 * r) << 8)};
  }
  const Point firstColumn = m.mesh.At(0, 0);
  // The line is measured along row 1 only, yet the loop below expects rows 0 and 2 to follow.
  // Column 7, for example, has to move from 101.5 to about 94.5.
  ASSERT_EQ(fit_->Start(image_, true, Point{0, 1}, 9, false, false, m.mesh), 1);
  for (unsigned c = 1; c < 8; ++c) {
    for (unsigned r = 0; r < 3; ++r) EXPECT_NEAR(m.mesh.At(c, r).x / 256.0, 24.5 + 10 * c, 1.2) << c << "," << r;
  }
  EXPECT_EQ(m.mesh.At(0, 0), firstColumn);  // the end points stay
}

TEST_F(TimingFitTest, TimingPointMidwayPutsEveryRowOfTheColumnMidway) {
  Mesh m(3, 2);
  m.mesh.fractionBits = 8;
  for (unsigned r = 0; r < 2; ++r) {
    m.mesh.At(0, r) = Point{20 << 8, static_cast<int>(10 + 10 * r) << 8};
    m.mesh.At(1, r) = Point{33 << 8, static_cast<int>(11 + 10 * r) << 8};
    m.mesh.At(2, r) = Point{40 << 8, static_cast<int>(12 + 10 * r) << 8};
  }
  // The timing centre at x = 30 is halfway between the neighbours at 20 and 40, so both get equal
  // weight. Row 1 then becomes ((20 + 40) / 2, (20 + 22) / 2) = (30, 21), and the old x of 33 has
  // no influence.
  std::vector<Point> timing = {m.mesh.At(0, 0), Point{30 << 8, 11 << 8}, m.mesh.At(2, 0)};
  ASSERT_EQ(fit_->Adjust(image_, true, Point{0, 0}, VirtualArray<Point>{timing.data(), 3}, m.mesh), 1);
  EXPECT_EQ(m.mesh.At(1, 0), (Point{30 << 8, 11 << 8}));
  EXPECT_EQ(m.mesh.At(1, 1), (Point{30 << 8, 21 << 8}));
}

TEST_F(TimingFitTest, LinesBeyondTheMeshOr256PointsFail) {
  std::vector<Point> storage(300 * 2);
  CommonCodeMesh mesh;
  static_cast<VariableSizeVirtualTable<Point>&>(mesh) = VariableSizeVirtualTable<Point>::Over(storage.data(), 300, 2);
  mesh.fractionBits = 8;
  for (unsigned c = 0; c < 300; ++c) {
    // Columns are only 1/16 pixel apart, so even column 299 lies at 18.75 pixels, well inside the
    // image. The refusals below are thus about counts, not positions.
    mesh.At(c, 0) = Point{static_cast<int>(1 + c) << 4, 10 << 8};
    mesh.At(c, 1) = Point{static_cast<int>(1 + c) << 4, 20 << 8};
  }
  std::vector<Point> line(4096);
  VariableLengthVirtualArray<Point> out{line.data(), 0};
  // 256 points is the largest accepted length; one more is refused although the mesh has 300
  // columns.
  EXPECT_TRUE(fit_->MakeLinePoints(true, Point{0, 0}, 256, mesh, out));
  EXPECT_FALSE(fit_->MakeLinePoints(true, Point{0, 0}, 257, mesh, out));
  // The length of 201 is within the point limit, but columns 100 to 300 would be needed.
  EXPECT_FALSE(fit_->MakeLinePoints(true, Point{100, 0}, 201, mesh, out));  // past column 299
  EXPECT_FALSE(fit_->MakeLinePoints(false, Point{0, 0}, 3, mesh, out));     // only two rows
  EXPECT_EQ(fit_->Start(image_, true, Point{0, 0}, 257, false, false, mesh), 0);
  EXPECT_EQ(fit_->Start(image_, Point{0, 0}, 300, false, Point{0, 0}, 2, false, false, mesh), 0);
}

// Adjust as first written, every mesh point through MeshAt-style lookups and
// Geometry::CalcDividingPoint: the oracle of the line-by-line form.
int PlainAdjust(const GrayImage& image, bool horizontal, const Point& p, const std::vector<Point>& timing,
                CommonCodeMesh& mesh) {
  const unsigned n = static_cast<unsigned>(timing.size());
  // Index i runs along the timing line, counted from its start p, and k runs across it. This lets
  // the rest of the function treat horizontal and vertical lines alike.
  auto at = [&](CommonCodeMesh& m, unsigned i, unsigned k) -> Point& {
    return horizontal ? m.At(p.x + i, k) : m.At(k, p.y + i);
  };
  if (n == 0 || n > AdjustToTimingPatternSubroutine::kMaxMeshPoints || p.x < 0 || p.y < 0) return 0;
  const unsigned along = horizontal ? static_cast<unsigned>(p.x) : static_cast<unsigned>(p.y);
  const unsigned onLine = horizontal ? static_cast<unsigned>(p.y) : static_cast<unsigned>(p.x);
  const unsigned across = horizontal ? mesh.rows : mesh.columns;
  if (onLine >= across || along + n > (horizontal ? mesh.columns : mesh.rows)) return 0;
  if (mesh.columns > AdjustToTimingPatternSubroutine::kMaxMeshPoints ||
      mesh.rows > AdjustToTimingPatternSubroutine::kMaxMeshPoints) {
    return 0;
  }
  // With two points or fewer there is nothing between the ends to move, so this counts as success
  // with the mesh unchanged.
  if (n <= 2) return 1;
  const int f = mesh.fractionBits;
  const Rectangle area{1 << f, 1 << f, static_cast<std::int32_t>((image.width - 2) << f),
                       static_cast<std::int32_t>((image.height - 2) << f)};
  std::vector<int> low(n), high(n);
  for (unsigned i = 1; i + 1 < n; ++i) {
    const Point a = at(mesh, i - 1, onLine), b = at(mesh, i + 1, onLine);
    const Vector v{b.x - a.x, b.y - a.y};
    // Neighbours that coincide give no direction to measure along.
    if (v.x == 0 && v.y == 0) return 0;
    // Measures along the axis on which the neighbours are further apart; on a tie it takes y.
    const bool useX = std::abs(v.y) < std::abs(v.x);
    // The weights always add up to a - b on the chosen axis. With neighbours at 20 and 40 and a
    // timing centre at 25 they are -15 and -5, which gives (-15 * 20 - 5 * 40) / -20 = 25. Applied
    // to the neighbours on another row, they divide that row in the same ratio.
    low[i] = useX ? timing[i].x - b.x : timing[i].y - b.y;
    high[i] = useX ? a.x - timing[i].x : a.y - timing[i].y;
  }
  // Results go to a separate table because each point is computed from the original neighbours,
  // not from ones already moved. It also means that a refusal part way leaves the mesh as it was.
  std::vector<Point> storage(mesh.columns * mesh.rows);
  CommonCodeMesh work;
  static_cast<VariableSizeVirtualTable<Point>&>(work) =
      VariableSizeVirtualTable<Point>::Over(storage.data(), mesh.columns, mesh.rows);
  for (unsigned i = 1; i + 1 < n; ++i) {
    for (unsigned k = 0; k < across; ++k) {
      Point& target = at(work, i, k);
      if (low[i] + high[i] == 0) {
        target = at(mesh, i, k);
        continue;
      }
      Geometry::CalcDividingPoint(low[i], at(mesh, i - 1, k), high[i], at(mesh, i + 1, k), target);
      if (!Geometry::IsIncluding(area, target)) return 0;
    }
  }
  // Copies the interior lines only. The two end lines were not computed in the work table, and
  // copying them would overwrite the end points that must stay.
  for (unsigned i = 1; i + 1 < n; ++i) {
    for (unsigned k = 0; k < across; ++k) at(mesh, i, k) = at(work, i, k);
  }
  return 1;
}

TEST_F(TimingFitTest, AdjustEqualsThePlainFormOnRandomMeshes) {
  // Sheared meshes in both orientations, timing centres near, on and past their neighbours (zero
  // lines past the mesh), points pushed out of the image, images of one to three pixels across.
  // Answer and every mesh cell must match.
  std::mt19937 rng(57);
  auto uniform = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
  std::vector<std::uint16_t> pixels;
  int adjusted = 0, refused = 0;
  for (int trial = 0; trial < 800; ++trial) {
    const bool narrow = trial % 9 == 8;
    const GrayImage image = Blank(pixels, static_cast<unsigned>(narrow ? uniform(1, 3) : uniform(20, 300)),
                                  static_cast<unsigned>(uniform(narrow ? 1 : 20, 300)), 0);
    const unsigned columns = static_cast<unsigned>(uniform(1, 30)), rows = static_cast<unsigned>(uniform(1, 30));
    Mesh expected(columns, rows), actual(columns, rows);
    const int f = uniform(0, 8);
    expected.mesh.fractionBits = actual.mesh.fractionBits = f;
    // Multiplies where a shift would do for positive numbers, since the pixel value may be
    // negative.
    const int x0 = uniform(-20, 60) * (1 << f), y0 = uniform(-20, 60) * (1 << f);
    const int ux = uniform(0, 12 << f), uy = uniform(-(3 << f), 3 << f);
    const int vx = uniform(-(3 << f), 3 << f), vy = uniform(0, 12 << f);
    for (unsigned y = 0; y < rows; ++y) {
      for (unsigned x = 0; x < columns; ++x) {
        const Point q{x0 + static_cast<int>(x) * ux + static_cast<int>(y) * vx + uniform(-2, 2),
                      y0 + static_cast<int>(x) * uy + static_cast<int>(y) * vy + uniform(-2, 2)};
        expected.mesh.At(x, y) = actual.mesh.At(x, y) = q;
      }
    }
    const bool horizontal = trial % 2 == 0;
    const unsigned alongSize = horizontal ? columns : rows, acrossSize = horizontal ? rows : columns;
    const unsigned start = static_cast<unsigned>(uniform(0, static_cast<int>(alongSize) - 1));
    // Every eleventh trial may ask for up to two points more than the mesh has left, which both
    // forms must refuse.
    const unsigned n = static_cast<unsigned>(uniform(1, static_cast<int>(alongSize - start) + (trial % 11 == 0 ? 2 : 0)));
    const unsigned across = static_cast<unsigned>(uniform(0, static_cast<int>(acrossSize) - 1));
    const Point p = horizontal ? Point{static_cast<int>(start), static_cast<int>(across)}
                               : Point{static_cast<int>(across), static_cast<int>(start)};
    std::vector<Point> timing(n);
    for (unsigned i = 0; i < n; ++i) {
      // Keeps the lookup inside the mesh for those surplus points by repeating the last one.
      const unsigned at = std::min(start + i, alongSize - 1);
      const Point m = horizontal ? expected.mesh.At(at, across) : expected.mesh.At(across, at);
      // Every fifth trial uses the mesh points themselves as timing centres; the others move them
      // by up to 8 pixels on each axis, enough to pass a neighbour.
      timing[i] = trial % 5 == 0 ? m : Point{m.x + uniform(-(8 << f), 8 << f), m.y + uniform(-(8 << f), 8 << f)};
    }
    const int plain = PlainAdjust(image, horizontal, p, timing, expected.mesh);
    const int fast = fit_->Adjust(image, horizontal, p, VirtualArray<Point>{timing.data(), n}, actual.mesh);
    ASSERT_EQ(plain, fast) << "trial " << trial;
    // Compared after refusals as well, so the tested form must also leave the mesh untouched when
    // it returns 0.
    ASSERT_EQ(expected.storage, actual.storage) << "trial " << trial;
    (plain != 0 ? adjusted : refused) += 1;
  }
  EXPECT_GT(adjusted, 150);
  EXPECT_GT(refused, 150);
}

}  // namespace
}  // namespace code_grid_test
}  // namespace DEC2DZarn
