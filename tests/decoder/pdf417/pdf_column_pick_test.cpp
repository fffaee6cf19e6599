// Codeword picking on a module grid: the segment score, the cluster of a pattern, the one-module
// repair, and the column form over the left row-indicator column of a zint scene.
#include <gtest/gtest.h>

#include <algorithm>

#include "pdf417/pdf_column_pick.h"
#include "pdf417/pdf_row_indicator.h"
#include "pdf_pipeline_scene.h"

namespace pdf_column_pick_test {
namespace {

using namespace DEC2DZarn;
using namespace pdftest;

// Levels of modules 1..15 for a pattern (space 1 light), light 800 and dark 200.
Array<std::uint16_t, 15> LevelsOf(unsigned pattern, bool negative, int light = 800, int dark = 200) {
  Array<std::uint16_t, 15> levels;
  for (unsigned k = 0; k < 15; ++k) {
    const bool space = ((pattern >> (15 - k)) & 1u) != 0;
    levels[k] = static_cast<std::uint16_t>((space != negative) ? light : dark);
  }
  return levels;
}

unsigned PatternOf(unsigned value, unsigned cluster) {
  unsigned p = 0;
  PDFCharacterTable::ValueAndClusterToPattern(value, cluster, p);
  return p;
}

TEST(PdfColumnPick, SegmentScore) {
  PDFCharacterTable::Initialize();
  const CalcSegmentScoreSubroutine score;
  const unsigned p = PatternOf(123, 3) & 0xFFFFu;
  std::uint16_t s = 0;
  EXPECT_EQ(score.Start(LevelsOf(p, false), false, false, 500, p, s), 65535);
  EXPECT_EQ(score.Start(LevelsOf(p, true), true, false, 500, p, s), 65535);  // light on dark
  EXPECT_EQ(score.Start(LevelsOf(p, false), true, false, 500, p, s), 0);     // the wrong polarity
  Array<std::uint16_t, 15> flat;
  for (unsigned k = 0; k < 15; ++k) flat[k] = 500;
  EXPECT_EQ(score.Start(flat, false, false, 500, p, s), 0);
  // One module off: still well above the repair limit.
  Array<std::uint16_t, 15> off = LevelsOf(p, false);
  off[7] = static_cast<std::uint16_t>(off[7] == 800 ? 200 : 800);
  const unsigned partial = score.Start(off, false, false, 500, p, s);
  EXPECT_GT(partial, 30000u);
  EXPECT_LT(partial, 65535u);
}

TEST(PdfColumnPick, ClusterOfAPattern) {
  PDFCharacterTable::Initialize();
  for (unsigned cluster : {0u, 3u, 6u}) {
    for (unsigned value : {0u, 1u, 450u, 928u}) {
      int c = -1;
      EXPECT_TRUE(PDFColumnPickSubroutine::CalcClusterFromPattern(
          static_cast<std::uint16_t>(PatternOf(value, cluster) & 0xFFFFu), c));
      EXPECT_EQ(c, static_cast<int>(cluster)) << value;
    }
  }
  int c = -1;
  // Bars 1,1,1,1,1 (five bars) and a single long bar have no cluster.
  EXPECT_FALSE(PDFColumnPickSubroutine::CalcClusterFromPattern(0b0101010101111111, c));
  EXPECT_FALSE(PDFColumnPickSubroutine::CalcClusterFromPattern(0b0000000000000001, c));
}

TEST(PdfColumnPick, OneModuleRepairTakesTheBestOfItsCluster) {
  PDFCharacterTable::Initialize();
  static const CalcSegmentScoreSubroutine score;
  static PDFColumnPickSubroutine::Work work;
  static PDFColumnPickSubroutine pick(score, nullptr, &work);
  const unsigned good = PatternOf(77, 6) & 0xFFFFu;
  // The levels of the codeword, read with module 5 flipped: no codeword, one module away.
  unsigned levels[17];
  const Array<std::uint16_t, 15> inner = LevelsOf(good, false);
  levels[0] = 200;
  levels[16] = 800;
  for (unsigned k = 0; k < 15; ++k) levels[k + 1] = inner[k];
  // A module whose flip leaves no codeword.
  unsigned flip = 0;
  for (unsigned k = 1; k <= 15 && flip == 0; ++k) {
    if (PDFCharacterTable::table[((good ^ (1u << (16 - k))) >> 1) & 0x7FFFu] == PDFCharacterTable::kNone) flip = k;
  }
  ASSERT_NE(flip, 0u);
  std::uint16_t pattern = static_cast<std::uint16_t>(good ^ (1u << (16 - flip)));
  unsigned value = 0;
  std::uint16_t best = 0;
  ASSERT_TRUE(pick.CalcPatternFromCluster(levels, false, 500, 6, pattern, value, best));
  EXPECT_EQ(value, 77u);
  EXPECT_EQ(pattern, good);
  EXPECT_EQ(best, 65535);
  // The other clusters fit these levels worse, if at all.
  for (int cluster : {0, 3}) {
    pattern = static_cast<std::uint16_t>(good ^ (1u << (16 - flip)));
    std::uint16_t other = 0;
    unsigned otherValue = 0;
    const bool found = pick.CalcPatternFromCluster(levels, false, 500, cluster, pattern, otherValue, other);
    EXPECT_TRUE(!found || other < best);
  }
}

// Registering a reading: the record moves it to the row of its cluster; rows outside the symbol
// (below 0 or from the row count on) are refused; without a record the row stays as given.
TEST(PdfColumnPick, RegisterByCluster) {
  PDFCharacterTable::Initialize();
  static const CalcSegmentScoreSubroutine score;
  static PDFColumnPickSubroutine::Work work;
  static PDFColumnPickSubroutine pick(score, nullptr, &work);
  Mod3OfCluster standard;
  standard.Push(0);
  standard.Push(3);
  standard.Push(6);
  Line rowLine, first, second;
  Geometry::CalcLine(Point{0, 50 * 256}, Point{100 * 256, 50 * 256}, rowLine);
  Geometry::CalcLine(Point{10 * 256, 0}, Point{10 * 256, 100 * 256}, first);
  Geometry::CalcLine(Point{44 * 256, 0}, Point{44 * 256, 100 * 256}, second);
  const struct {
    int cluster, row;
    bool record;
    bool stored;
    int storedRow;
  } cases[] = {
      {0, 0, true, true, 0},    {3, 0, true, true, 1},     {6, 0, true, false, 0},  // 6 is row 2 mod 3: row -1
      {6, 10, true, true, 11},  {0, 10, true, true, 9},    {0, 11, true, false, 0},  // row 12 of 12 rows
      {6, 4, false, true, 4},
  };
  for (const auto& c : cases) {
    static ColumnDataWithStore<8> out;
    out.Empty(17);
    const unsigned pattern = PatternOf(5, static_cast<unsigned>(c.cluster)) & 0xFFFFu;
    const bool ok = pick.Register(GrayImage{}, c.record ? &standard : nullptr, first, second, c.row, 12, rowLine,
                                  pattern, PDFCharacterWithScore{5, 60000}, 400, true, out);
    EXPECT_EQ(ok && out.Count() == 1, c.stored) << c.cluster << " " << c.row;
    if (!c.stored || out.Count() != 1) continue;
    EXPECT_EQ(out[0].rowNumber, c.storedRow);
    EXPECT_EQ(out[0].cluster, c.cluster);
    EXPECT_EQ(out[0].start.x, 44 * 256);  // swapped: the second edge first
    EXPECT_EQ(out[0].contrast, 100);
  }
}

TEST(PdfColumnPick, ColumnFormReadsTheLeftRowIndicators) {
  PDFCharacterTable::Initialize();
  const testkit::Scene s = Render(0, false, 3.0, 3, 2);
  ASSERT_TRUE(s.ok) << s.error;
  const GrayImage image = ImageOf(s);
  Rig& finder = TheRig();
  finder.columns.Clear();
  finder.search.Start(image, LineThrough(s, image), 5, true, false, true, true, false, false, finder.columns);
  const StartStopColumnData *start = nullptr, *stop = nullptr;
  bool negative = false;
  ASSERT_TRUE(finder.columns.GetStartStopColumnDataPtr(start, stop, negative));
  ASSERT_NE(start, nullptr);
  Vector code;
  ASSERT_TRUE(CalcCodeVectorSubroutine::Start(start, stop, code));
  static CalcEdgePositionSubroutine position;
  static CalcPDFColumnSubroutine columns(position);
  static const CalcSegmentScoreSubroutine score;
  static PDFColumnPickSubroutine::Work work;
  static PDFColumnPickSubroutine pick(score, nullptr, &work);
  PDFColumn pattern, indicators;
  ASSERT_TRUE(columns.Start(image, *start, 0, false, pattern));
  ASSERT_TRUE(columns.Start(image, pattern, code, 5, false, false, indicators));
  RegionBorderLine border;
  Point top, bottom;
  Geometry::CalcCenterPoint((*start)[0].start, (*start)[0].end, top);
  Geometry::CalcCenterPoint((*start)[start->Count() - 1].start, (*start)[start->Count() - 1].end, bottom);
  Geometry::CalcLine(top, Point{top.x + code.x, top.y + code.y}, border.line[0]);
  Geometry::CalcLine(bottom, Point{bottom.x + code.x, bottom.y + code.y}, border.line[2]);
  border.line[1] = indicators.secondEdge;
  border.line[3] = indicators.firstEdge;
  static ColumnDataWithStore<480> out;
  for (bool extend : {false, true}) {
    out.Empty(17);
    ASSERT_TRUE(pick.Start(image, nullptr, 3, *start, border, 16, false, false, extend, 0, 0, true, out));
    ASSERT_GT(out.Count(), 3u);
    // Every reading is a left row indicator of this symbol: columns 3, level 2, rows from zint.
    const unsigned rows = static_cast<unsigned>(s.rows);
    const unsigned a = 2, b = (rows - 1) / 3, c = 3 * 2 + (rows - 1) % 3;
    unsigned good = 0;
    for (unsigned i = 0; i < out.Count(); ++i) {
      const unsigned v = out[i].value % 30;
      const unsigned expected = out[i].cluster == 0 ? b : (out[i].cluster == 3 ? c : a);
      if (v == expected && out[i].rowNumber == 0) ++good;
    }
    EXPECT_GE(good * 10, out.Count() * 8) << "extend " << extend;
  }
}

// The level statistics of a row: one level per run of equal modules (module 0 a bar, 16 a space),
// the lightest of a light run and the darkest of a dark one; the colours are the image's, so a
// light-on-dark row gives the same record as its dark-on-light twin.
TEST(PdfColumnPick, RowStatisticsByRuns) {
  static const CalcSegmentScoreSubroutine score;
  static RateForTuningCalculator fed;
  static PDFColumnPickSubroutine::Work work;
  static PDFColumnPickSubroutine pick(score, &fed, &work);
  // Runs of the row (bars 3 1 1 2, spaces 1 1 2 6 in line order).
  const unsigned runs[8] = {3, 1, 1, 1, 1, 2, 2, 6};
  for (bool negative : {false, true}) {
    unsigned levels[17];
    unsigned index = 0, k = 0;
    RateForTuningCalculator expected;
    expected.Initialize(true);
    for (unsigned r = 0; r < 8; ++r) {
      const bool space = r % 2 == 1;
      const bool light = space != negative;
      int extreme = light ? 0 : 1023;
      for (unsigned m = 0; m < runs[r]; ++m, ++k) {
        // Levels that vary inside a run: the light ones 700..760, the dark ones 100..160.
        levels[k] = (light ? 700u : 100u) + 15u * ((k * 7u) % 5u);
        if (k >= 1 && k <= 15) index = index << 1 | (space ? 1u : 0u);
        extreme = light ? std::max(extreme, static_cast<int>(levels[k])) : std::min(extreme, static_cast<int>(levels[k]));
      }
      expected.PushBit(light, extreme);
    }
    ASSERT_EQ(k, 17u);
    fed.Initialize(true);
    pick.PushRowStatistics(levels, index, negative);
    int r1 = 0, v1 = 0, r2 = 0, v2 = 0;
    signed char s1 = 0, s2 = 0;
    unsigned e1 = 0, e2 = 0;
    ASSERT_TRUE(fed.CalcResult(r1, v1, s1, e1));
    ASSERT_TRUE(expected.CalcResult(r2, v2, s2, e2));
    EXPECT_EQ(r1, r2) << negative;
    EXPECT_EQ(v1, v2) << negative;
    EXPECT_EQ(s1, s2) << negative;
    EXPECT_EQ(e1, e2) << negative;
    EXPECT_GT(r1, 250) << negative;  // light above dark whatever the print polarity
  }
}

}  // namespace
}  // namespace pdf_column_pick_test
