// MaxiCode grid helpers: the arc table, parallelogram completion, respacing, sub-pixel reads, the
// ring profile of a zint bullseye, and band sampling from guide lines laid on a scene's module
// centres, read back to the symbol's text.
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "legacy_core/decode_driver.h"
#include "legacy_core/engine_state.h"
#include "maxicode/maxicode.h"
#include "maxicode/maxicode_finder.h"
#include "maxicode/maxicode_grid.h"
#include "legacy_core/settings_getters.h"
#include "../legacy/bound_engine.h"
#include "legacy/engine.h"
#include "support/scene.h"

#include "../legacy/legacy_scene.h"

namespace maxicode_grid_test {

namespace {

using namespace legacy;

class GridTest : public ::testing::Test {
 protected:
  void SetUp() override {
    InitDecodeMainEx();
    MX_build_block_table();
    SetLegacySettingsSource(&settings_);
  }
  void TearDown() override {
    SetLegacySettingsSource(nullptr);
    Engine().decode_image_info.image = nullptr;
  }
  void Use(const testkit::Frame& f) {
    legacy_test::UseFrame(f);
  }
  legacy_test::Settings settings_;
};

testkit::Scene Maxi(double module, double angle, const std::string& data = "Module grid bands") {
  return legacy_test::MaxiScene(data, module, angle);
}

TEST_F(GridTest, ArcTable) {
  struct Case {
    int mask, direction;
  };
  const Case cases[] = {{0, -1}, {1, 0}, {3, 23}, {5, 45}, {9, 68}, {17, -1}, {31, 90}, {33, 293}, {63, -1},
                        {0x80 | 1, 338}, {0xFF, -1}};
  for (const Case& c : cases) EXPECT_EQ(Engine().BlockP[c.mask], c.direction) << c.mask;
}

TEST_F(GridTest, ParallelogramAndRespacing) {
  Engine().Mx_Cxy = 5;
  Engine().Mx_Xc = Engine().Mx_Yc = 0;
  const XY_t p = Point4_Calc({100 << 16, 50 << 16}, {140 << 16, 90 << 16}, {130 << 16, 60 << 16}, {0, 0}, {0, 0});
  EXPECT_EQ(p.x, 110 << 16);
  EXPECT_EQ(p.y, 80 << 16);
  Engine().Mx_Cxy = 0;
  const XY_t q = Point4_Calc({100 << 16, 50 << 16}, {140 << 16, 90 << 16}, {130 << 16, 60 << 16}, {0, 0}, {0, 0});
  EXPECT_EQ(q.x, 100 << 16) << "all weights 0: both divisors 1, the result p0";
  Engine().tMod[5][2] = {10 << 16, 20 << 16};
  Engine().tMod[5][8] = {70 << 16, 20 << 16};
  Average(5, 2, 1, 6, 1);
  const int step = ((60 << 16) >> 12) * 682;
  EXPECT_EQ(Engine().tMod[5][8].x, (10 << 16) + 6 * step) << "the end is rewritten, slightly short";
  EXPECT_LT(Engine().tMod[5][8].x, 70 << 16);
  EXPECT_EQ(Engine().tMod[5][9].x, (10 << 16) + 7 * step);
  EXPECT_EQ(Engine().tMod[5][1].x, (10 << 16) - step);
  EXPECT_EQ(PowCos2A({0, 0}, {0, 0}, {0, 0}), 2147483647);
  EXPECT_EQ(PowCos2A({0, 0}, {10 << 16, 0}, {20 << 16, 0}), (400 + 100) / 100);
}

TEST_F(GridTest, OrientationCircle) {
  for (int& r : Engine().MX_ring_radius) r = 280 * 16;  // a ring of 16 pixels
  // A vector of 6 units at 0 degrees: 60 x 6 x 280 x 16 / 65536 pixels along +x.
  const int six = static_cast<int>((280LL * 16 * 65536 >> 16) * 60 * 6);
  EXPECT_EQ(OnCircle({six, 0}, 60, 20).y, 0);
  EXPECT_EQ(OnCircle({0, -six}, 60, 20).y, 90) << "up is 90 degrees";
  EXPECT_EQ(OnCircle({-six, 0}, 60, 20).y, 180);
  EXPECT_EQ(OnCircle({0, six}, 60, 20).y, 270);
  EXPECT_EQ(OnCircle({six / 2, 0}, 60, 20).y, -1) << "too short for the circle";
  EXPECT_EQ(OnCircle({0, 0}, 60, 20).y, -1) << "a null vector has no direction";
}

TEST_F(GridTest, MeetingPointTies) {
  // A blank frame moves no point: every walk scores 0, and the ties decide.
  testkit::Frame f;
  for (auto& v : f.pixels) v = 800;
  Use(f);
  Engine().ADJPB = 1;
  Engine().TH_SELECT = 1;
  Engine().THRESHOLD2 = 400;
  Engine().METHOD1 = 1;
  std::memset(Engine().tModL, 0, sizeof Engine().tModL);
  std::memset(Engine().tModR, 0, sizeof Engine().tModR);
  // Line a: row 0 columns 12 -> 18; line d: row 5 columns 18 -> 12; their ends differ by 6 pixels.
  Engine().tMod[0][12] = {100 << 16, 100 << 16};
  Engine().tMod[0][18] = {160 << 16, 100 << 16};
  Engine().tMod[5][18] = {160 << 16, 40 << 16};
  Engine().tMod[5][12] = {166 << 16, 100 << 16};
  SelectPoint(0, 12, 18, 5, 18, 12);
  // Line d's walked end (166, 100) is taken; line d's respacing starts from it (column 12), line
  // a's respacing ends near it.
  EXPECT_NEAR(Engine().tMod[5][12].x / 65536.0, 166, 0.1);
  EXPECT_NEAR(Engine().tMod[5][12].y / 65536.0, 100, 0.1);
  EXPECT_NEAR(Engine().tMod[0][18].x / 65536.0, 166, 0.25);
  // Three lines: the earlier line's end on a tie; each line is then respaced from its start.
  Engine().tMod[1][0] = {100 << 16, 200 << 16};
  Engine().tMod[1][6] = {160 << 16, 200 << 16};
  Engine().tMod[2][0] = {220 << 16, 200 << 16};
  Engine().tMod[2][6] = {166 << 16, 200 << 16};
  Engine().tMod[3][0] = {160 << 16, 260 << 16};
  Engine().tMod[3][6] = {163 << 16, 200 << 16};
  SelectPoint3(1, 0, 6, 2, 0, 6, 3, 0, 6);
  for (int row = 1; row <= 3; ++row) {
    EXPECT_NEAR(Engine().tMod[row][6].x / 65536.0, 160, 0.25) << row;
    EXPECT_NEAR(Engine().tMod[row][6].y / 65536.0, 200, 0.25) << row;
  }
}

TEST_F(GridTest, SubPixelReads) {
  testkit::Frame f;
  for (int y = 0; y < f.height; ++y)
    for (int x = 0; x < f.width; ++x) f.pixels[y * f.width + x] = static_cast<std::uint16_t>(x < 1 ? 100 : 300);
  Use(f);
  EXPECT_EQ(ImgValueAve(10 << 16, -(1 << 15)), 200) << "x = -0.5: halfway between columns 0 and 1";
  EXPECT_EQ(ImgValueAve(10 << 16, 0), 100);
  EXPECT_EQ(ImgValueAve(10 << 16, (1 << 16) + (1 << 15)), 300);
  EXPECT_EQ(ImgValueAve(10 << 16, 5000 << 16), 300) << "clamped at the last column";
  EXPECT_EQ(ImgValue0(-5, 700), 300);
  Engine().THRESHOLD2 = 250;
  Engine().TH_SELECT = 1;
  for (int& t : Engine().Mx_Th) t = 0;
  EXPECT_EQ(ImgValueTH(10 << 16, 0, 10).y, 1) << "THRESHOLD2 whatever Mx_Th holds";
  Engine().TH_SELECT = 0;
  EXPECT_EQ(ImgValueTH(10 << 16, 0, 10).y, 0);
  Engine().Mx_Th[0] = 200;
  EXPECT_EQ(ImgSame4(10 << 16, 0, 10).y, -1) << "100 and 300 around";
  EXPECT_EQ(ImgSame4(10 << 16, 5 << 16, 10).y, 0);
}

TEST_F(GridTest, RingProfileOfAZintBullseye) {
  const testkit::Scene s = Maxi(4, 0);
  ASSERT_TRUE(s.ok) << s.error;
  Use(s.frame);
  const testkit::Point a = s.ModuleCentre(16, 14), b = s.ModuleCentre(16, 15);
  const double cx = (a.x + b.x) / 2, cy = (a.y + b.y) / 2;
  Engine().THRESHOLD2 = (120 + 820) / 2;
  const int r = 18;  // about the outer ring's distance in pixels
  CenterRadii(static_cast<int>(cx), static_cast<int>(cy), r, r, r, r);
  // zint's bullseye centre lies about half a pixel left of module (16, 14)'s centre at this size.
  EXPECT_NEAR(Engine().tCenter.x / 65536.0, a.x, 1.0);
  EXPECT_NEAR(Engine().tCenter.y / 65536.0, a.y, 1.0);
  EXPECT_EQ(Engine().AVE_SPAN, 32);
  EXPECT_EQ(Engine().HALFPB, 0);
  int lo = 1 << 30, hi = 0;
  for (int t = 0; t < 360; ++t) {
    lo = std::min(lo, Engine().MX_ring_radius[t]);
    hi = std::max(hi, Engine().MX_ring_radius[t]);
  }
  EXPECT_LT(hi * 100, lo * 110) << "a round ring";
  for (int t = 0; t < 360; ++t) EXPECT_EQ(Engine().MX_ring_skew[t], 8) << t;
  CenterRadii(static_cast<int>(cx), static_cast<int>(cy), r, r - 4, r, r);
  EXPECT_EQ(Engine().AVE_SPAN, 16);
  EXPECT_EQ(Engine().HALFPB, 1);
}

TEST_F(GridTest, BothOrientationSearchesFindTheSameGroups) {
  for (double angle : {0.0, 50.0, 200.0}) {
    const testkit::Scene s = Maxi(4, angle);
    ASSERT_TRUE(s.ok);
    Use(s.frame);
    const testkit::Point a = s.ModuleCentre(16, 14);
    Engine().THRESHOLD2 = (120 + 820) / 2;
    Engine().TH_SELECT = 0;
    CenterRadii(static_cast<int>(a.x), static_cast<int>(a.y), 18, 18, 18, 18);
    PatternFind();
    ASSERT_GE(Engine().NumH2, 1) << "angle " << angle;
    int first[6];
    for (int g = 0; g < 6; ++g) first[g] = Engine().Hexagon2[0].dir[g];
    // Consecutive groups 60 degrees apart, counter-clockwise.
    for (int g = 0; g < 6; ++g) {
      const int step = ((first[(g + 1) % 6] - first[g]) % 360 + 360) % 360;
      EXPECT_NEAR(step, 60, 8) << "angle " << angle << " group " << g;
    }
    Engine().Lmax = 0;
    Engine().Lcur = 0;
    PatternSearch(0);
    ASSERT_EQ(Engine().NumH2, 1) << "angle " << angle;
    for (int g = 0; g < 6; ++g) {
      int d = std::abs(Engine().Hexagon2[0].dir[g] - first[g]) % 360;
      if (d > 180) d = 360 - d;
      EXPECT_LE(d, 6) << "angle " << angle << " group " << g;
    }
  }
}

TEST_F(GridTest, BandsFromGuideLinesReadTheSymbol) {
  for (double angle : {0.0, 25.0}) {
    const std::string text = "Module grid bands read back";
    const testkit::Scene s = Maxi(4, angle, text);
    ASSERT_TRUE(s.ok) << s.error;
    Use(s.frame);
    // Guide lines of module rows 0, 4, 10, 16, 22, 28 and 32 on the scene's module centres.
    const int lines[7][2] = {{12, 0}, {10, 4}, {0, 10}, {8, 16}, {3, 22}, {11, 28}, {13, 32}};
    for (const auto& l : lines) {
      for (int c = 1; c <= 30; ++c) {
        const testkit::Point m = s.ModuleCentre(l[1], c - 1);
        Engine().tMod[l[0]][c] = {static_cast<int>(std::lround(m.x * 65536)), static_cast<int>(std::lround(m.y * 65536))};
      }
    }
    Engine().TH_SELECT = 0;
    ModuleSet(12, 10, 4, 0);
    ModuleSet(10, 0, 6, 4);
    ModuleSet(0, 8, 6, 10);
    ModuleSet(8, 3, 6, 16);
    ModuleSet(3, 11, 6, 22);
    ModuleSet(11, 13, 4, 28);
    int wrong = 0;
    for (int r = 0; r < 33; ++r)
      for (int c = 0; c < 30; ++c)
        if (maxbits[r][c] > 0) wrong += (Engine().MX_bits[r * 30 + c] == '1') != s.Module(r, c) ? 1 : 0;
    EXPECT_EQ(wrong, 0) << "angle " << angle;
    reset_max01();
    EXPECT_EQ(MX_read_attempt(), 23) << "angle " << angle;
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(Engine().MAX_ans), static_cast<std::size_t>(Engine().MAX_ans_cnt)), text);
    // The module centres of odd rows lie between the rows around them, half a module right.
    const testkit::Point odd = s.ModuleCentre(5, 7);
    EXPECT_NEAR(Engine().Modl[5][7].x / 65536.0, odd.x, 0.6);
    EXPECT_NEAR(Engine().Modl[5][7].y / 65536.0, odd.y, 0.6);
  }
}

}  // namespace

namespace {

// A bullseye seen head-on: every ring radius equal, the six orientation groups the corners of an
// affine regular hexagon around the centre. With the image refinements off (ADJPB 0) each phase
// of the guide-line construction is exact parallelogram completion and even respacing.
TEST_F(GridTest, HeadOnConstructionIsParallelogramCompletionPhaseByPhase) {
  const XY_t C{320 << 16, 240 << 16};
  const double ax = 60 * 65536.0, ay = 4 * 65536.0, bx = 10 * 65536.0, by = 52 * 65536.0;  // the affine map
  XY_t G[6];
  Engine().NumH2 = 1;
  HexagonRecord& h = Engine().Hexagon2[0];
  std::memset(&h, 0, sizeof h);
  for (int g = 0; g < 6; ++g) {
    const double u = std::cos(g * M_PI / 3), v = std::sin(g * M_PI / 3);
    G[g] = {C.x + static_cast<int>(std::lround(u * ax + v * bx)), C.y + static_cast<int>(std::lround(u * ay + v * by))};
    h.sum[g][0] = G[g].x;
    h.sum[g][1] = G[g].y;
    h.count[g] = 1;
    h.dir[g] = 60 * g;
  }
  for (int& r : Engine().MX_ring_radius) r = 40;
  Engine().tCenter = C;
  std::memset(Engine().tMod, 0, sizeof Engine().tMod);
  std::memset(Engine().tModL, 0, sizeof Engine().tModL);
  std::memset(Engine().tModR, 0, sizeof Engine().tModR);
  Engine().ADJPB = 0;
  Engine().HALFPB = 0;
  // A completion is exact to its single-precision rounding (a few 1/65536 pixel); a point that
  // respacing walks have rewritten falls short by up to 4/4096 of each walk (the step is the
  // distance / 4096 times 4096 / n, truncated): within half a pixel over the phases here, where a
  // module column is 3.5 pixels.
  const int exact = 16, walked = 32768;
  int tol = walked;
  auto Near = [&](XY_t got, XY_t want, const char* what) {
    EXPECT_NEAR(got.x, want.x, tol) << what;
    EXPECT_NEAR(got.y, want.y, tol) << what;
  };
  auto Sum = [](XY_t p, XY_t q, XY_t r) { return XY_t{p.x + q.x - r.x, p.y + q.y - r.y}; };
  auto At = [](int r, int c) { return Engine().tMod[r][c]; };
  const int groupCells[6][3][2] = {{{0, 18}, {5, 12}, {6, 12}}, {{0, 12}, {1, 12}, {7, 24}}, {{1, 18}, {2, 18}, {8, 9}},
                                   {{2, 12}, {3, 12}, {6, 24}}, {{3, 18}, {4, 12}, {7, 12}}, {{4, 18}, {5, 18}, {8, 21}}};
  auto GroupsInPlace = [&](const char* phase) {
    for (int g = 0; g < 6; ++g) {
      Near(Engine().tGroup[g], G[g], phase);
      for (const auto& c : groupCells[g]) Near(At(c[0], c[1]), G[g], phase);
    }
  };

  MxGridPhase(1, 18);
  EXPECT_EQ(Engine().Mx_Xc, 0);
  EXPECT_EQ(Engine().Mx_Yc, 0);
  EXPECT_EQ(Engine().Mx_Cxy, 2 * 2 * 40 * 40);
  tol = exact;
  Near(Engine().tGroup[0], Sum(G[1], C, G[2]), "group 0 from 1, centre and 2");
  Near(Engine().tGroup[3], Sum(G[4], C, G[5]), "group 3 from 4, centre and 5");
  tol = walked;
  GroupsInPlace("phase 1");
  for (int j = 0; j < 6; ++j) {  // each side respaced evenly: its middle halfway between its ends
    const XY_t mid{(At(j, 12).x + At(j, 18).x) / 2, (At(j, 12).y + At(j, 18).y) / 2};
    Near(At(j, 15), mid, "side middle");
  }

  MxGridPhase(2, 18);
  GroupsInPlace("phase 2");
  Near(At(8, 15), C, "centre kept");

  MxGridPhase(3, 18);
  GroupsInPlace("phase 3: each group is already the mean of its estimates");

  MxGridPhase(4, 18);
  Near(At(5, 24), Sum(G[5], G[4], C), "beyond side 4-5");
  Near(At(3, 24), Sum(G[5], G[4], C), "beyond side 4-5");
  Near(At(4, 24), Sum(G[0], G[5], C), "beyond side 5-0");
  Near(At(1, 6), Sum(G[0], G[1], C), "above side 0-1");
  Near(At(10, 15), Sum(G[0], G[1], C), "middle of module row 4");
  Near(At(0, 6), Sum(G[2], G[1], C), "beyond side 1-2");
  Near(At(3, 6), Sum(G[2], G[3], C), "beyond side 2-3");
  Near(At(2, 6), Sum(G[4], G[3], C), "below side 3-4");
  Near(At(11, 15), Sum(G[4], G[3], C), "middle of module row 28");

  const XY_t s16 = At(1, 6), s50 = At(0, 24), s06 = At(0, 6), s26 = At(2, 6), s36 = At(3, 6), s324 = At(3, 24);
  const XY_t g018 = At(0, 18), g012 = At(0, 12), g312 = At(3, 12), g318 = At(3, 18), g218 = At(2, 18);
  MxGridPhase(5, 18);
  Near(At(10, 21), Sum(s16, s50, g018), "row 4 at column 21");
  Near(At(10, 9), Sum(s06, s16, g012), "row 4 at column 9");
  Near(At(11, 9), Sum(s26, g312, g318), "row 28 at column 9");
  Near(At(11, 21), Sum(s324, s26, g318), "row 28 at column 21");
  Near(At(8, 3), Sum(s36, s06, g218), "row 16 at column 3");
  // Module row 4, respaced piece by piece between its guide points: every column step the same
  // vector to within a thirty-second of a step.
  const int step = At(10, 2).x - At(10, 1).x;
  EXPECT_GT(step, 3 << 16);
  for (int c = 2; c <= 30; ++c) {
    EXPECT_NEAR(At(10, c).x - At(10, c - 1).x, step, step / 32) << "row 4 column " << c;
    EXPECT_NEAR(At(10, c).y - At(10, c - 1).y, At(10, 2).y - At(10, 1).y, step / 32) << "row 4 column " << c;
  }
}

}  // namespace

}  // namespace maxicode_grid_test
