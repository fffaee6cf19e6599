// The Data Matrix decoder called directly with the L of a scene: the contract of its two sides,
// the enables and polarity, the strict clock-track score, the smallest modules and L sides that
// reach outside the frame.
#include <gtest/gtest.h>

#include <memory>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "dm_scenes.h"
#include "dm_symbols.h"
#include "dm_timing_reference.h"
#include "datamatrix/data_matrix_decoder.h"
#include "support/scene.h"

namespace DEC2DZarn {
namespace data_matrix_decoder_test {
namespace {

struct Direct : ::testing::Test {
  tagDecodeOption option{};
  bool readEcc200 = true;
  bool readEcc000 = false;
  std::int32_t polarity = kBoth;
  bool quality = true;
  bool ignoreEci = false;
  FixedLengthNode length{0, {}, 0, 0xFFFF};
  DataMatrixSettings settings{};
  std::unique_ptr<DataMatrixDecoder> decoder;
  std::unique_ptr<DecodedLabel> label{new DecodedLabel()};

  Direct() {
    settings.dataMatrix = SettingRef::Constant(&readEcc200);
    settings.ecc000140 = SettingRef::Constant(&readEcc000);
    settings.polarity = SettingRef::Constant(&polarity);
    settings.quality = SettingRef::Constant(&quality);
    settings.ignoreEci = SettingRef::Constant(&ignoreEci);
    settings.fixedLength = SettingRef::Constant(&length);
    decoder.reset(new DataMatrixDecoder(option, settings));
  }
  static GrayImage Image(testkit::Scene& s) {
    return GrayImage{640, 480, 640, s.frame.pixels.data(), nullptr};
  }
  static Point At(const testkit::Point& p) { return Point{static_cast<int>(p.x), static_cast<int>(p.y)}; }
  // The code search's L: the first side from the corner outward, the second toward the corner.
  bool Read(testkit::Scene& s, bool negative, bool swapped = false) {
    const Point corner = At(s.corners[3]), up = At(s.corners[0]), along = At(s.corners[2]);
    const LineSegment first = swapped ? LineSegment{corner, along} : LineSegment{corner, up};
    const LineSegment second = swapped ? LineSegment{up, corner} : LineSegment{along, corner};
    return decoder->Start(Image(s), first, second, negative, *label);
  }
  std::string Text() const { return std::string(label->data, label->DataLength()); }
};

testkit::Scene Render(int size, double module, double angle, bool invert = false, double tilt = 0) {
  testkit::SceneOptions o;
  o.symbology = BARCODE_DATAMATRIX;
  o.data = "DIRECT 12345";
  o.option_2 = size;
  o.module = module;
  o.angle = angle;
  o.blur = 0.5;
  o.noise = 4;
  o.invert = invert;
  o.tilt_x = tilt;
  o.quiet_zone = 4;
  return testkit::RenderScene(o);
}

TEST_F(Direct, EitherHandOfTheLReadsTheSameSymbol) {
  for (double angle : {0.0, 33.0, 250.0}) {
    testkit::Scene s = Render(8, 4, angle);
    ASSERT_TRUE(s.ok) << s.error;
    for (bool swapped : {false, true}) {
      SCOPED_TRACE(std::to_string(angle) + (swapped ? " swapped" : ""));
      ASSERT_TRUE(Read(s, false, swapped));
      EXPECT_EQ(Text(), "DIRECT 12345");
      // A square's outline takes the longer measured leg as its bottom: which reading resolves
      // it (plain or mirrored) may change, the corners do not.
      // p3 is the L corner whichever side came first.
      EXPECT_LE(std::abs(label->region.corner[3].x - s.corners[3].x), 2.0);
      EXPECT_LE(std::abs(label->region.corner[3].y - s.corners[3].y), 2.0);
    }
  }
}

TEST_F(Direct, EnablesAndPolarityAnswerBeforeTheImage) {
  testkit::Scene s = Render(8, 4, 0);
  ASSERT_TRUE(s.ok);
  GrayImage nothing{640, 480, 640, nullptr, nullptr};  // never read when the answer is 0 at once
  readEcc200 = false;
  EXPECT_FALSE(decoder->Start(nothing, LineSegment{{10, 10}, {10, 100}}, LineSegment{{100, 100}, {10, 100}}, false, *label));
  readEcc200 = true;
  polarity = kPositive;
  EXPECT_FALSE(decoder->Start(nothing, LineSegment{{10, 10}, {10, 100}}, LineSegment{{100, 100}, {10, 100}}, true, *label));
  EXPECT_TRUE(Read(s, false));
  testkit::Scene light = Render(8, 4, 0, true);
  EXPECT_FALSE(Read(light, true));
  polarity = kNegative;
  EXPECT_TRUE(Read(light, true));
  EXPECT_TRUE(label->negative);
  EXPECT_FALSE(Read(s, false));
}

TEST_F(Direct, StrictScoreReadsCleanSymbols) {
  option.reservedFlag = true;
  for (int size : {4, 8, 10, 27, 28}) {
    SCOPED_TRACE(size);
    testkit::Scene s = Render(size, 4, 15);
    ASSERT_TRUE(s.ok) << s.error;
    EXPECT_TRUE(Read(s, false));
  }
}

// Two solid bars with texture beside them: the plain score sizes it (and the decode fails), the
// strict one finds no clock track and no size.
TEST_F(Direct, StrictScoreRejectsAFakeLOfTwoBarsBesideTexture) {
  std::vector<std::uint16_t> pixels(640 * 480, 820);
  std::mt19937 random(3);
  for (int y = 150; y < 350; ++y) {
    for (int x = 200; x < 400; ++x) {
      const bool bar = x < 206 || y >= 344;
      const bool speck = ((random() >> 7) & 1) != 0;
      pixels[y * 640 + x] = bar ? 120 : (speck ? 200 : 760);
    }
  }
  // Blocks of 5 pixels, so the texture has the scale of modules.
  for (int y = 150; y < 344; ++y) {
    for (int x = 206; x < 400; ++x) pixels[y * 640 + x] = pixels[(150 + (y - 150) / 5 * 5) * 640 + 206 + (x - 206) / 5 * 5];
  }
  const GrayImage image{640, 480, 640, pixels.data(), nullptr};
  const LineSegment first{{203, 347}, {203, 152}}, second{{398, 347}, {203, 347}};
  option.reservedFlag = false;
  EXPECT_FALSE(decoder->Start(image, first, second, false, *label));
  EXPECT_TRUE(decoder->trace.sized);
  option.reservedFlag = true;
  EXPECT_FALSE(decoder->Start(image, first, second, false, *label));
  EXPECT_FALSE(decoder->trace.sized);
}

// A fitted region corner may move an eighth of the mean side (the smaller mean), a quarter of the
// mean vertical side across a narrow region; beyond that the layout fails.
// A Data Matrix scene with its data area wiped to the paper's level: the L and the clock track
// stay, so each try passes the clock-track check, reaches an outline and decodes nothing.
testkit::Scene Wiped() {
  testkit::Scene wiped = Render(8, 4, 0);
  const int left = static_cast<int>(wiped.corners[0].x) + 6, top = static_cast<int>(wiped.corners[0].y) + 6;
  const int right = static_cast<int>(wiped.corners[2].x) - 6, bottom = static_cast<int>(wiped.corners[2].y) - 6;
  const auto paper = wiped.frame.pixels[static_cast<std::size_t>(top - 12) * 640 + static_cast<std::size_t>(left)];
  for (int y = top; y <= bottom; ++y) {
    for (int x = left; x <= right; ++x) wiped.frame.pixels[static_cast<std::size_t>(y) * 640 + static_cast<std::size_t>(x)] = paper;
  }
  return wiped;
}

// A ruled grid over a scene's frame outside the symbol and its quiet zone: lines of 2 pixels every
// 16, in the upper part of the frame. Answers the L's of its cells, as the code search finds them.
std::vector<std::pair<LineSegment, LineSegment>> RuleGrid(testkit::Scene& s) {
  std::vector<std::pair<LineSegment, LineSegment>> ls;
  for (int y = 8; y < 120; ++y) {
    for (int x = 8; x < 632; ++x) {
      if ((x - 8) % 16 < 2 || (y - 8) % 16 < 2) s.frame.pixels[static_cast<std::size_t>(y) * 640 + x] = 150;
    }
  }
  for (int cy = 1; cy <= 6; ++cy) {
    for (int cx = 0; cx + 3 < 38; cx += 2) {
      const Point corner{8 + 16 * cx, 8 + 16 * cy};
      const int reach = 16 * (1 + cx % 3);
      ls.push_back({LineSegment{corner, Point{corner.x, corner.y - 16 * (cy < 3 ? cy : 3)}},
                    LineSegment{Point{corner.x + reach, corner.y}, corner}});
    }
  }
  return ls;
}

TEST(ClockTrackCheck, RunsOfOneModuleAlternate) {
  struct Case {
    const char* name;
    std::vector<int> runs;  // run lengths in pixels, dark first
    int contrast;
    bool regular;
  };
  const Case cases[] = {
      {"track of 4-pixel modules", {4, 4, 4, 4, 4, 4, 4, 4, 4, 4}, 600, true},
      {"track of 2-pixel modules, blurred runs", {2, 3, 2, 2, 1, 2, 3, 2, 2, 2, 2, 2}, 300, true},
      {"track cut at both ends", {1, 5, 5, 5, 5, 5, 5, 5, 5, 2}, 600, true},
      {"grid: thin lines, wide cells", {2, 14, 2, 14, 2, 14, 2, 14, 2, 14}, 600, false},
      {"text: runs of many lengths", {3, 9, 2, 5, 12, 2, 4, 7, 3, 3, 10}, 600, false},
      {"too few runs for eight modules", {6, 6, 6, 6, 6, 6}, 600, false},
      {"too faint", {4, 4, 4, 4, 4, 4, 4, 4, 4, 4}, 10, false},
  };
  for (const Case& c : cases) {
    std::vector<std::uint16_t> levels;
    bool dark = true;
    for (int r : c.runs) {
      for (int k = 0; k < r; ++k) levels.push_back(static_cast<std::uint16_t>(dark ? 200 : 200 + c.contrast));
      dark = !dark;
    }
    EXPECT_EQ(ClockTrackCheck::Regular(levels.data(), static_cast<unsigned>(levels.size()), 200,
                                       static_cast<std::uint32_t>(200 + c.contrast)),
              c.regular)
        << c.name;
  }
}

// The check on drawn symbols (sizes, modules, turns, tilt, light on dark) and on the L's of a ruled grid.
TEST_F(Direct, ClockCheckPassesSymbolsNotGrids) {
  struct Case {
    int size;
    double module, angle;
    bool invert;
    double tilt;
  };
  const Case cases[] = {{5, 4, 0, false, 0},  {8, 3, 17, false, 0},  {12, 2, 90, false, 0}, {8, 6, 200, true, 0},
                        {24, 2.5, 5, false, 0}, {4, 5, 300, false, 12}, {28, 3, 45, false, 0}};
  ClockTrackCheck check;
  for (const Case& c : cases) {
    testkit::Scene s = Render(c.size, c.module, c.angle, c.invert, c.tilt);
    ASSERT_TRUE(s.ok) << c.size << ": " << s.error;
    const Point corner = At(s.corners[3]), up = At(s.corners[0]), along = At(s.corners[2]);
    EXPECT_TRUE(check.Passes(Image(s), LineSegment{corner, up}, LineSegment{along, corner}))
        << "size " << c.size << ", " << c.module << " px, " << c.angle << " degrees";
  }
  testkit::Scene s = Render(8, 4, 0);
  ASSERT_TRUE(s.ok) << s.error;
  for (const auto& l : RuleGrid(s)) {
    EXPECT_FALSE(check.Passes(Image(s), l.first, l.second)) << l.first.start.x << "," << l.first.start.y;
  }
  // L's the search may hand over from outside input: past the frame's edges, far beyond them, of no length.
  const std::pair<LineSegment, LineSegment> odd[] = {
      {{{5, 470}, {5, 300}}, {{700, 470}, {5, 470}}},
      {{{-40, 100}, {-40, -2000}}, {{2000, 100}, {-40, 100}}},
      {{{2000000000, 5}, {-2000000000, 5}}, {{5, -2000000000}, {2000000000, 5}}},
      {{{100, 100}, {100, 100}}, {{100, 100}, {100, 100}}},
  };
  for (const auto& l : odd) EXPECT_FALSE(check.Passes(Image(s), l.first, l.second)) << l.first.start.x;
}

// Print beside a symbol spends only the budget of L's without a clock track: a symbol after more grid
// L's than that budget still reads, and the grid's L's past it are refused unread.
TEST_F(Direct, GridLsSpendNotTheSymbolsBudget) {
  testkit::Scene s = Render(8, 4, 0);
  ASSERT_TRUE(s.ok) << s.error;
  const auto ls = RuleGrid(s);
  ASSERT_GT(ls.size(), static_cast<std::size_t>(DataMatrixDecoder::kFruitlessLs));
  decoder->ResetPerImage();
  for (const auto& l : ls) EXPECT_FALSE(decoder->Start(Image(s), l.first, l.second, false, *label));
  EXPECT_TRUE(decoder->UncheckedSpent());
  EXPECT_FALSE(decoder->Spent()) << "a symbol's L may still come";
  ASSERT_TRUE(Read(s, false));
  EXPECT_EQ(Text(), "DIRECT 12345");
}

// L's with a clock track that read nothing (damaged symbols) spend a budget of their own: a good
// symbol reads after one fewer of them than the budget; after the whole budget and the grid's L's the
// decoder is spent until the next image; every read widens the budgets.
TEST_F(Direct, DamagedSymbolsSpendTheirOwnBudget) {
  testkit::Scene good = Render(8, 4, 0);
  testkit::Scene wiped = Wiped();
  ASSERT_TRUE(good.ok && wiped.ok);
  decoder->ResetPerImage();
  for (unsigned i = 0; i + 1 < DataMatrixDecoder::kFruitlessClockedLs; ++i) EXPECT_FALSE(Read(wiped, false)) << i;
  ASSERT_TRUE(Read(good, false)) << "behind damaged symbols";
  EXPECT_EQ(Text(), "DIRECT 12345");
  // The read widened the budget: as many tries again before it is spent.
  unsigned tries = 0;
  while (Read(wiped, false) || ++tries < DataMatrixDecoder::kClockedLsPerRead + 1) {
  }
  EXPECT_FALSE(Read(good, false)) << "clocked L's spent";
  EXPECT_FALSE(decoder->Spent()) << "the L's without a track are not";
  const auto ls = RuleGrid(wiped);
  for (const auto& l : ls) decoder->Start(Image(wiped), l.first, l.second, false, *label);
  EXPECT_TRUE(decoder->Spent());
  decoder->ResetPerImage();
  EXPECT_FALSE(decoder->Spent());
  EXPECT_TRUE(Read(good, false));
}

TEST(DataRegionFit, CornerDisplacementBound) {
  // 160 x 64 pixels (1/256 pixel units): an eighth of the sides is 20 and 8, a quarter of the
  // vertical 16.
  const Region approximate{{{0, 0}, {160 * 256, 0}, {160 * 256, 64 * 256}, {0, 64 * 256}}};
  struct Case {
    int corner;
    Vector move;
    bool narrow;
    bool ok;
  };
  const Case cases[] = {
      {0, {8 * 256, 0}, false, true},       {0, {8 * 256 + 1, 0}, false, false},
      {2, {0, -8 * 256}, false, true},      {3, {-5 * 256, 8 * 256 + 1}, false, false},
      {1, {16 * 256, 0}, true, true},       {1, {16 * 256 + 1, 0}, true, false},
      {2, {-12 * 256, 12 * 256}, true, true}, {2, {-12 * 256, 12 * 256}, false, false},
  };
  for (const Case& c : cases) {
    Region fitted = approximate;
    fitted.corner[c.corner].x += c.move.x;
    fitted.corner[c.corner].y += c.move.y;
    EXPECT_EQ(DataMatrixDecoder::CheckRegion(approximate, fitted, c.narrow), c.ok)
        << c.corner << " by " << c.move.x << "," << c.move.y << (c.narrow ? " narrow" : "");
  }
}

// A region fit refused at its bottom-left or top-left corner before its other clock edges are
// fitted, edge lines and clock-edge profiles answered from the candidate's memos and region sides
// measured once per size decision decide as the plain order with fresh fits and measures does: the
// same reads, sizes and corners over sizes of one, two, four and sixteen regions, turned, tilted
// and blurred, with each shortcut off.
TEST_F(Direct, EarlyCornerChecksDecideAsThePlainOrder) {
  struct Case {
    int size;
    double module, angle, tilt;
  };
  int read = 0;
  const unsigned hitsBefore = decoder->ProfileMemoHits();
  for (const Case& c : {Case{8, 5.0, 12, 0}, Case{8, 3.0, 40, 20}, Case{10, 4.0, 0, 0}, Case{10, 3.5, 25, 15},
                        Case{12, 3.0, 200, 0}, Case{15, 2.5, 8, 0}, Case{15, 3.0, 30, 20}, Case{28, 4.0, 5, 0},
                        Case{30, 3.0, 290, 15}, Case{29, 5.0, 60, 0}}) {
    SCOPED_TRACE("size " + std::to_string(c.size) + " angle " + std::to_string(c.angle));
    testkit::Scene s = Render(c.size, c.module, c.angle, false, c.tilt);
    ASSERT_TRUE(s.ok) << s.error;
    struct Outcome {
      bool ok, sized, curved;
      const DataMatrixVersion* size;
      std::string text;
      Point corner[4];
    } outcome[5];
    for (int plain = 0; plain < 5; ++plain) {
      decoder->earlyCornerChecks = plain != 1;
      decoder->edgeLineMemo = plain != 2;
      decoder->sideCache = plain != 3;
      decoder->profileMemo = plain != 4;
      Outcome& r = outcome[plain];
      r.ok = Read(s, false);
      r.sized = decoder->trace.sized;
      r.curved = decoder->trace.curved;
      r.size = decoder->trace.flatSize;
      r.text = r.ok ? Text() : "";
      for (int k = 0; k < 4; ++k) r.corner[k] = r.ok ? label->region.corner[k] : Point{0, 0};
    }
    for (int plain = 1; plain < 5; ++plain) {
      SCOPED_TRACE(plain == 1   ? "corners checked late"
                   : plain == 2 ? "every edge line fitted anew"
                   : plain == 3 ? "sides measured anew"
                                : "every clock-edge profile sampled anew");
      EXPECT_EQ(outcome[0].ok, outcome[plain].ok);
      EXPECT_EQ(outcome[0].sized, outcome[plain].sized);
      EXPECT_EQ(outcome[0].curved, outcome[plain].curved);
      EXPECT_EQ(outcome[0].size, outcome[plain].size);
      EXPECT_EQ(outcome[0].text, outcome[plain].text);
      for (int k = 0; k < 4; ++k) EXPECT_EQ(outcome[0].corner[k], outcome[plain].corner[k]) << k;
    }
    read += outcome[0].ok;
  }
  decoder->earlyCornerChecks = true;
  decoder->edgeLineMemo = true;
  decoder->sideCache = true;
  decoder->profileMemo = true;
  EXPECT_GE(read, 7);
  // The layouts of these outlines share sides: some profiles are answered from the memo.
  EXPECT_GT(decoder->ProfileMemoHits(), hitsBefore);
}

// Striped bands laid outside the clock tracks give the trace more candidate edges: two lines
// on each side (four outlines) still read, three against two (six) are refused.
TEST_F(Direct, MoreThanFourClockEdgePairsAnswerZero) {
  struct Case {
    int above, right;  // striped bands beyond each clock track
    bool reads;
  };
  for (const Case& k : {Case{0, 0, true}, Case{1, 1, true}, Case{2, 1, false}, Case{1, 2, false}}) {
    SCOPED_TRACE(std::to_string(k.above) + " above, " + std::to_string(k.right) + " right");
    testkit::Scene s = Render(8, 4, 0);
    ASSERT_TRUE(s.ok) << s.error;
    const int left = static_cast<int>(s.corners[0].x), top = static_cast<int>(s.corners[0].y);
    const int right = static_cast<int>(s.corners[2].x), bottom = static_cast<int>(s.corners[2].y);
    auto paint = [&](int x, int y, bool dark) { s.frame.pixels[y * 640 + x] = dark ? 120 : 820; };
    // Bands of 4 x 4 pixel checks, 6 pixels deep, 3 pixels apart.
    for (int b = 0; b < k.above; ++b) {
      for (int y = top - 3 - 9 * b - 6; y < top - 3 - 9 * b; ++y) {
        for (int x = left; x < right; ++x) paint(x, y, ((x - left) / 4 + (y - top + 64) / 4) % 2 == 0);
      }
    }
    for (int b = 0; b < k.right; ++b) {
      for (int x = right + 3 + 9 * b; x < right + 9 + 9 * b; ++x) {
        for (int y = top; y < bottom; ++y) paint(x, y, ((y - top) / 4 + (x - right) / 4) % 2 == 0);
      }
    }
    EXPECT_EQ(Read(s, false), k.reads);
    EXPECT_EQ(decoder->trace.clockLines[0], static_cast<unsigned>(k.above + 1));
    EXPECT_EQ(decoder->trace.clockLines[1], static_cast<unsigned>(k.right + 1));
  }
}

// Modules whose pitch grows across the symbol: the clock tracks sit where a linear mesh puts the
// middle modules `drift` modules off.
std::vector<std::uint16_t> DriftingSymbol(const dmtest::Matrix& m, double pitch, double drift, Point corner[4]) {
  std::vector<std::uint16_t> pixels(640 * 480, 820);
  const double n = m.columns;
  // x = x0 + pitch (u + k u (n - u)) bends by k n^2 / 4 modules at the middle.
  const double k = 4 * drift / (n * n);
  const double x0 = 200, y0 = 120;
  auto place = [&](double u) { return pitch * (u - k * u * (n - u)); };
  // The bend inverted by bisection, once per sample position (both axes bend alike).
  auto invert = [&](double target) {
    double lo = -1, hi = n + 1;
    for (int i = 0; i < 40; ++i) {
      const double mid = (lo + hi) / 2;
      (place(mid) < target ? lo : hi) = mid;
    }
    return lo < 0 ? -1 : static_cast<int>(lo);
  };
  std::vector<int> column(280 * 4), row(280 * 4);
  for (int i = 0; i < 280 * 4; ++i) {
    column[i] = invert(180 + (i + 0.5) / 4 - x0);
    row[i] = invert(100 + (i + 0.5) / 4 - y0);
  }
  for (int y = 100; y < 380; ++y) {
    for (int x = 180; x < 460; ++x) {
      int dark = 0;
      for (int s = 0; s < 16; ++s) {
        const int c = column[(x - 180) * 4 + s % 4], r = row[(y - 100) * 4 + s / 4];
        if (c >= 0 && r >= 0 && c < m.columns && r < m.rows && m.dark[r * m.columns + c]) ++dark;
      }
      pixels[y * 640 + x] = static_cast<std::uint16_t>(820 - dark * 700 / 16);
    }
  }
  const double far = place(n);
  corner[0] = Point{static_cast<int>(x0), static_cast<int>(y0)};
  corner[1] = Point{static_cast<int>(x0 + far), static_cast<int>(y0)};
  corner[2] = Point{static_cast<int>(x0 + far), static_cast<int>(y0 + far)};
  corner[3] = Point{static_cast<int>(x0), static_cast<int>(y0 + far)};
  return pixels;
}

// Half a module of drift in the middle defeats the mesh from the outline; the mesh refitted to
// the clock tracks reads it (the flat layouts only: the quarters would follow the drift too).
TEST_F(Direct, DriftingModulesReadThroughTheClockTrackRefit) {
  const std::string data = "DRIFT 0123456789 ABCDEFGHIJ";
  const dmtest::Matrix m = dmtest::Encode(data, 8);
  ASSERT_TRUE(m.ok);
  decoder->curvedLayouts = false;
  for (bool negative : {false, true}) {
    for (double drift : {0.0, 0.5}) {
      SCOPED_TRACE(std::to_string(drift) + (negative ? " light on dark" : ""));
      Point c[4];
      std::vector<std::uint16_t> pixels = DriftingSymbol(m, 10, drift, c);
      if (negative) {
        for (std::uint16_t& p : pixels) p = static_cast<std::uint16_t>(940 - p);
      }
      const GrayImage image{640, 480, 640, pixels.data(), nullptr};
      ASSERT_TRUE(decoder->Start(image, LineSegment{c[3], c[0]}, LineSegment{c[2], c[3]}, negative, *label));
      EXPECT_EQ(Text(), data);
      EXPECT_EQ(decoder->trace.meshRefit, drift > 0);
    }
  }
}

TEST_F(Direct, ModulesBelowOnePixelGetNoSize) {
  testkit::Scene small = Render(8, 0.9, 0);
  ASSERT_TRUE(small.ok);
  EXPECT_FALSE(Read(small, false));
  testkit::Scene readable = Render(8, 1.6, 0);
  ASSERT_TRUE(readable.ok);
  EXPECT_TRUE(Read(readable, false));
}

// Labels wrapped tightly round a cylinder: the flat layouts lose the bend, the quarters of the
// curved layout follow it. 24 x 24 is one data region in quarters; 32 x 32 is four, each in
// quarters, and needs about 135 degrees of wrap before its flat regions fail (either way up).
TEST_F(Direct, TightCylinderReadsOnlyThroughTheCurvedLayout) {
  struct Case {
    int size;
    double module, radius, angle;
    const char* data;
  };
  for (const Case& k : {Case{8, 5, 60, 0, "CURVED 0123456789"}, Case{10, 6, 80, 90, "CURVED 0123456789 ABCDEFGHIJKLMNOP"},
                        Case{10, 7, 95, 270, "CURVED 0123456789 ABCDEFGHIJKLMNOP"},
                        Case{10, 6, 95, 180, "CURVED 0123456789 ABCDEFGHIJKLMNOP"}}) {
    SCOPED_TRACE(std::to_string(k.size) + ": " + std::to_string(k.module) + " on " + std::to_string(k.radius) + " at " +
                 std::to_string(k.angle));
    testkit::Scene s = dmtest::CylinderScene(k.data, k.size, k.module, k.radius, k.angle);
    ASSERT_TRUE(s.ok) << s.error;
    ASSERT_TRUE(Read(s, false));
    EXPECT_EQ(Text(), k.data);
    EXPECT_EQ(s.rows, k.size == 8 ? 24 : 32);
    EXPECT_TRUE(decoder->trace.curved);
    decoder->curvedLayouts = false;
    EXPECT_FALSE(Read(s, false));
    decoder->curvedLayouts = true;
  }
}

// The strict score on the curved layouts: the top-left and bottom-right quarters are scored on one
// track each, on the scale of the two-track score. (On the tight wraps above the quarters' evenly
// spaced samples drift up to a module along the bend and the strict score refuses them.)
TEST_F(Direct, StrictScoreReadsThroughTheCurvedQuarters) {
  struct Case {
    int size;
    double module, radius, angle;
    const char* data;
  };
  option.reservedFlag = true;
  for (const Case& k : {Case{8, 5, 100, 0, "CURVED 0123456789"}, Case{8, 4, 150, 90, "CURVED 0123456789"},
                        Case{10, 5, 200, 90, "CURVED 0123456789 ABCDEFGHIJKLMNOP"}}) {
    SCOPED_TRACE(std::to_string(k.size) + ": " + std::to_string(k.module) + " on " + std::to_string(k.radius));
    testkit::Scene s = dmtest::CylinderScene(k.data, k.size, k.module, k.radius, k.angle);
    ASSERT_TRUE(s.ok) << s.error;
    ASSERT_TRUE(Read(s, false));
    EXPECT_EQ(Text(), k.data);
    EXPECT_TRUE(decoder->trace.curved);
  }
}

// A frame of black bars round a blank square, with short teeth outside its top and right bars for
// the clock-edge trace: every clock module of every ECC 000-140 size samples the same black 0, so
// all sizes score exactly 0 and the first one in the table keeps the lead.
TEST_F(Direct, EqualScoresKeepTheEarlierSize) {
  const int x0 = 120, y0 = 40, side = 400, bar = 40, teeth = 2;
  std::vector<std::uint16_t> pixels(640 * 480, 800);
  for (int y = y0 - teeth; y < y0 + side; ++y) {
    for (int x = x0; x < x0 + side + teeth; ++x) {
      const bool inner = x >= x0 + bar && x < x0 + side - bar && y >= y0 + bar && y < y0 + side - bar;
      const bool tooth = y < y0 ? (x - x0) / 6 % 2 == 0 && x < x0 + side : x >= x0 + side ? (y - y0) / 6 % 2 == 0 : true;
      if (!inner && tooth) pixels[y * 640 + x] = 0;
    }
  }
  readEcc200 = false;
  readEcc000 = true;
  const GrayImage image{640, 480, 640, pixels.data(), nullptr};
  const Point corner{x0, y0 + side - 1}, up{x0, y0}, along{x0 + side - 1, y0 + side - 1};
  EXPECT_FALSE(decoder->Start(image, LineSegment{corner, up}, LineSegment{along, corner}, false, *label));
  ASSERT_TRUE(decoder->trace.sized) << decoder->trace.clockLines[0] << " " << decoder->trace.clockLines[1];
  ASSERT_NE(decoder->trace.flatSize, nullptr);
  const DataMatrixVersion* first = nullptr;
  for (const DataMatrixVersion& v : DataMatrixVersion::versionArray) {
    if (!first && !v.IsEcc200()) first = &v;
  }
  EXPECT_EQ(decoder->trace.flatSize, first) << decoder->trace.flatSize->rows;
}

// Sides from outside input: partly or wholly outside the frame, degenerate or crossed.
TEST_F(Direct, SidesOutsideTheFrameAreRefused) {
  testkit::Scene s = Render(8, 4, 0);
  ASSERT_TRUE(s.ok);
  const GrayImage image = Image(s);
  const LineSegment cases[][2] = {
      {{{-50, -50}, {-50, 300}}, {{300, 300}, {-50, 300}}},
      {{{600, 470}, {600, 900}}, {{900, 900}, {600, 470}}},
      {{{5, 5}, {5, 5}}, {{5, 5}, {5, 5}}},
      {{{100, 100}, {200, 100}}, {{300, 100}, {100, 100}}},  // parallel sides
      {{{0, 0}, {639, 479}}, {{639, 0}, {0, 0}}},
      {{{-100000, 5}, {100000, 5}}, {{5, 100000}, {5, -100000}}},
  };
  for (const auto& c : cases) EXPECT_FALSE(decoder->Start(image, c[0], c[1], false, *label));
}

// The memo answers every side as a fresh fit does: sides drawn from a small pool so that most are
// asked again, with other bands, polarities and search directions (some only longer or shorter,
// some turned into another quadrant); first fewer distinct sides than the memo holds, then many
// more, on a scene.
TEST_F(Direct, EdgeLineMemoAnswersAsAFreshFit) {
  testkit::Scene s = Render(8, 5, 12);
  ASSERT_TRUE(s.ok) << s.error;
  const GrayImage image = Image(s);
  CalcEdgePositionSubroutine position;
  const CalcEdgeLineSubroutine fresh(position);
  EdgeLineMemo memo(fresh);
  std::mt19937 random(26);
  const Point corner = At(s.corners[3]);
  std::vector<LineSegment> pool;
  for (int k = 0; k < 70; ++k) {
    const Point a{corner.x + static_cast<int>(random() % 120) - 60, corner.y + static_cast<int>(random() % 120) - 60};
    const Point b{a.x + static_cast<int>(random() % 90) - 45, a.y + static_cast<int>(random() % 90) - 45};
    pool.push_back(LineSegment{a, b});
  }
  const Vector ways[] = {{30000, 6000}, {15000, 3000}, {1, 0}, {-6000, 30000}, {-3, 15}, {0, -1}, {-700, -700}, {5, -9000}};
  int found = 0, calls = 0;
  for (int round = 0; round < 3; ++round) {
    memo.Clear();
    for (int c = 0; c < 600; ++c) {
      const LineSegment& segment = pool[random() % (round == 0 ? 5 : pool.size())];
      const Vector side = ways[random() % 8];
      const bool falling = random() % 2 != 0;
      const unsigned w = random() % 3 == 0 ? 13 : 25;
      Line expected{}, line{};
      const bool direct = fresh.Start(image, segment, side, falling, w, expected);
      const bool answered = memo.Start(image, segment, side, falling, w, line);
      ASSERT_EQ(answered, direct) << "call " << c;
      if (direct) {
        ASSERT_EQ(line, expected) << "call " << c;
      }
      found += direct;
      ++calls;
    }
  }
  EXPECT_GT(found, calls / 4);
}

// The profile memo answers every pick as a fresh profile does: segments and directions drawn from
// small pools so that most are asked again, with other bands (some too wide to keep), directions
// of another length along the same way, on two frames sharing one memo; first fewer distinct
// profiles than the memo has slots, then many more.
TEST_F(Direct, ClockProfileMemoAnswersAsAFreshProfile) {
  testkit::Scene scenes[2] = {Render(8, 5, 12), Render(10, 4, 33)};
  ASSERT_TRUE(scenes[0].ok && scenes[1].ok);
  const GrayImage images[2] = {Image(scenes[0]), Image(scenes[1])};
  PickTimingEdgePointSubroutine fresh, kept;
  ClockProfileMemo memo;
  kept.memo = &memo;
  std::mt19937 random(31);
  std::vector<LineSegment> pool;
  for (int k = 0; k < 400; ++k) {
    const Point a{(100 + static_cast<int>(random() % 440)) * 256 + static_cast<int>(random() % 256),
                  (100 + static_cast<int>(random() % 280)) * 256 + static_cast<int>(random() % 256)};
    const Point b{a.x + static_cast<int>(random() % 30000) - 15000, a.y + static_cast<int>(random() % 30000) - 15000};
    pool.push_back(LineSegment{a, b});
  }
  const Vector ways[] = {{30000, 6000}, {15000, 3000}, {-6000, 30000}, {-3000, 15000}, {0, -9000}, {-700, -700}, {701, -700}};
  struct Band {
    unsigned before, after;
  };
  const Band bands[] = {{12, 12}, {6, 6}, {12, 13}, {20, 20}, {3, 9}};
  int compared = 0;
  for (int round = 0; round < 3; ++round) {
    memo.Clear();
    const unsigned hitsBefore = memo.hits;
    for (int c = 0; c < 1500; ++c) {
      const GrayImage& image = images[random() % 2];
      const LineSegment& segment = pool[random() % (round == 0 ? 20 : pool.size())];
      const Vector& way = ways[random() % 7];
      const Band& band = bands[random() % 5];
      const bool expected = fresh.Profile(image, segment, way, band.before, band.after);
      const bool answered = kept.Profile(image, segment, way, band.before, band.after);
      ASSERT_EQ(answered, expected) << "call " << c;
      ASSERT_EQ(kept.setupFailed, fresh.setupFailed) << "call " << c;
      for (unsigned k = 0; expected && k <= band.before + band.after; ++k) {
        ASSERT_EQ(kept.ProfileAt(k), fresh.ProfileAt(k)) << "call " << c << " line " << k;
      }
      Point p{}, q{};
      const bool picked = fresh.Start(image, segment, way, band.before, band.after, p);
      ASSERT_EQ(kept.Start(image, segment, way, band.before, band.after, q), picked) << "call " << c;
      if (picked) {
        ASSERT_EQ(q, p) << "call " << c;
      }
      compared += expected;
    }
    EXPECT_GT(memo.hits, hitsBefore) << "round " << round;
  }
  EXPECT_GT(compared, 1500);
}

TEST_F(Direct, ClockEdgeProfileEqualsThePlainFormOnScenes) {
  std::mt19937 random(24);
  for (double angle : {0.0, 12.0, 71.0}) {
    testkit::Scene s = Render(8, 5, angle);
    const GrayImage image = Image(s);
    for (bool wide : {true, false}) {
      SCOPED_TRACE(wide ? "wide lanes" : "one sample at a time");
      int compared = 0, refused = 0;
      std::vector<std::string> faults;
      dmprofile::CompareProfiles(image, random, 1500, wide, compared, refused, faults);
      EXPECT_TRUE(faults.empty()) << faults.size() << " differ, first: " << faults.front();
      EXPECT_GT(compared, 300);
    }
  }
}

// A blurred symbol read only through the Laplacian mode: its quality record still compares with
// the plain luminance map of the final mesh (the figures the map made afresh gave).
TEST_F(Direct, LaplacianReadKeepsThePlainMapQuality) {
  struct Case {
    double gradient;
    std::uint32_t seed;
    std::int32_t rate, ratio, angle, corrected;
  };
  for (const Case& k : {Case{0.0, 139, 115, 50950, 55, 9}, Case{0.6, 140, 79, 50783, 56, 10}}) {
    testkit::SceneOptions o;
    o.symbology = BARCODE_DATAMATRIX;
    o.data = "SWEEP 12345 abc";
    o.option_2 = 8;
    o.module = 3.5;
    o.angle = 17;
    o.blur = 2.0;
    o.noise = 4;
    o.gradient = k.gradient;
    o.quiet_zone = 4;
    o.seed = k.seed;
    testkit::Scene s = testkit::RenderScene(o);
    ASSERT_TRUE(s.ok) << s.error;
    ASSERT_TRUE(Read(s, false));
    EXPECT_EQ(Text(), "SWEEP 12345 abc");
    EXPECT_EQ(decoder->trace.mode, 1u);
    EXPECT_TRUE(label->tuningResult.valid);
    EXPECT_EQ(label->tuningResult.rate, k.rate);
    EXPECT_EQ(label->tuningResult.ratio, k.ratio);
    EXPECT_EQ(label->tuningResult.angle, k.angle);
    EXPECT_EQ(label->tuningResult.overlapCount, k.corrected);
  }
}

}  // namespace
}  // namespace data_matrix_decoder_test
}  // namespace DEC2DZarn
