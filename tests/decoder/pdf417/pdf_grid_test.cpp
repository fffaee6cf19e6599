// The grid the column and outline readings stand on: row lines and their shifts, the per-row vote
// of a data column, the codeword matrix with erasures, the expected row indicators, the module
// lines of a data column, the inner borders, and one codeword cell read off a drawn image.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <vector>

#include "pdf417/pdf_character.h"
#include "pdf417/pdf_column_pick.h"
#include "pdf417/pdf_outline.h"
#include "pdf417/pdf_row_scan.h"
#include "pdf417/pdf_stacks.h"

namespace pdf_grid_test {
namespace {

using namespace DEC2DZarn;

Point P(int x, int y) { return Point{x, y}; }

// ---------------------------------------------------------------------------------------------
// Row lines

TEST(PdfRowLines, RegionDividedEvenlyAndShiftsAlternate) {
  RowScanLineGenerator g;
  // 10 rows, 5 px apart (1280): row 0 at y = 10 px, row 9 at y = 55 px, horizontal rows.
  const Region region{{P(2560, 2560), P(25600, 2560), P(25600, 14080), P(2560, 14080)}};
  ASSERT_TRUE(g.Set(10, region));
  EXPECT_EQ(g.DirectionIndex(), 6);  // rows step along +y
  EXPECT_EQ(g.Direction(), (Vector{0, 1}));
  LineSegment s{};
  g.CalcLineSegment(3, s);
  EXPECT_EQ(s.start, P(2560, 2560 + 3 * 1280));
  EXPECT_EQ(s.end, P(25600, 2560 + 3 * 1280));
  // sub 0, 1, 2, 3, 4: shifts 0, -1, +1, -2, +2 pixels; +-3 go beyond half a row on an inner row.
  const int expected[5] = {0, -256, 256, -512, 512};
  for (unsigned sub = 0; sub < 5; ++sub) {
    ASSERT_TRUE(g.GetScanLine(sub, 4, s)) << sub;
    EXPECT_EQ(s.start.y, 2560 + 4 * 1280 + expected[sub]) << sub;
  }
  EXPECT_FALSE(g.GetScanLine(5, 4, s));  // -3 px: -768 is not above -641
  EXPECT_FALSE(g.GetScanLine(6, 4, s));  // +3 px: 768 is not below 640
  // Rows outside the symbol are extrapolated.
  ASSERT_TRUE(g.GetScanLine(0, -1, s));
  EXPECT_EQ(s.start.y, 2560 - 1280);
}

TEST(PdfRowLines, DiagonalShiftMovesHalfAPixelPerAxis) {
  RowScanLineGenerator g;
  // Rows run along (1, -1); the row step is along (1, 1): diagonal direction index 7.
  const Region region{{P(25600, 25600), P(51200, 0), P(76800, 25600), P(51200, 51200)}};
  ASSERT_TRUE(g.Set(20, region));
  EXPECT_EQ(g.DirectionIndex() % 2, 1);
  LineSegment s0{}, s1{};
  ASSERT_TRUE(g.GetScanLine(0, 10, s0));
  ASSERT_TRUE(g.GetScanLine(2, 10, s1));  // +1 px
  EXPECT_EQ(std::abs(s1.start.x - s0.start.x), 128);
  EXPECT_EQ(std::abs(s1.start.y - s0.start.y), 128);
}

TEST(PdfRowLines, FewerThanThreeRowsRefused) {
  RowScanLineGenerator g;
  const Region region{{P(0, 0), P(2560, 0), P(2560, 2560), P(0, 2560)}};
  EXPECT_FALSE(g.Set(2, region));
  EXPECT_TRUE(g.Set(3, region));
}

// ---------------------------------------------------------------------------------------------
// Vote

// A 3-column, 4-row matrix whose row 2 of column 1 (index 7) has no value.
struct Matrix {
  unsigned short cw[2700], er[2700];
  StackInterface<unsigned short> codewords = StackInterface<unsigned short>::Over(cw, 2700);
  StackInterface<unsigned short> erasures = StackInterface<unsigned short>::Over(er, 2700);
  void ExpectOnlyErasureSeven() const {
    ASSERT_EQ(codewords.Count(), 12u);
    ASSERT_EQ(erasures.Count(), 1u);
    EXPECT_EQ(erasures[0], 7);
    EXPECT_EQ(codewords[7], 0);
  }
};

ColumnDataElement Reading(int row, unsigned value, unsigned score) {
  ColumnDataElement e{};
  e.rowNumber = static_cast<std::int8_t>(row);
  e.value = static_cast<std::uint16_t>(value);
  e.score = static_cast<std::uint16_t>(score);
  return e;
}

struct VoteCase {
  std::vector<std::pair<unsigned, unsigned>> readings;  // value, score
  std::uint16_t value;
  std::uint32_t rowScore;
};

TEST(PdfColumnVote, ClearWinnerTieAndWeakReadings) {
  const unsigned s09 = 58982, s08 = 52428, s05 = 32768, s03 = 19660;
  const VoteCase cases[] = {
      {{{120, s09}, {120, s05}, {121, s09}}, 0xFFFF, 0},  // 0.9 against 0.9: no value
      {{{120, s09}, {121, s08}}, 120, s09},
      {{{120, s03}, {121, s03}}, 0xFFFF, 0},              // below 0.4 never votes
      {{{120, s03}, {121, s05}}, 121, s05},
      {{{1, s05}, {2, s05 + 1}, {3, s05}, {4, s05}, {5, s09}}, 2, s05 + 1},  // a fifth value is dropped
  };
  static DataColumnData column;
  for (const VoteCase& c : cases) {
    column.Fill(0);
    column.rowScore[7] = 12345;  // a row without readings keeps its earlier score
    for (const auto& r : c.readings) ASSERT_TRUE(column.elements.Push(Reading(3, r.first, r.second)));
    Array<std::uint16_t, 90> values{};
    column.GetValue(values);
    EXPECT_EQ(values[3], c.value);
    EXPECT_EQ(column.rowScore[3], c.rowScore);
    EXPECT_EQ(column.rowScore[7], 12345u);
    EXPECT_EQ(values[7], 0xFFFF);
    EXPECT_EQ(column.valueCount, c.value == 0xFFFF ? 0 : 1);
  }
}

TEST(PdfColumnVote, MatrixRowMajorWithErasures) {
  static DataColumnData store[3];
  DataColumnArray array;
  for (unsigned k = 0; k < 3; ++k) array.columns[k] = &store[k];
  ASSERT_TRUE(array.Fill(3, 4));
  for (unsigned col = 0; col < 3; ++col) {
    for (int row = 0; row < 4; ++row) {
      if (col == 1 && row == 2) continue;  // row 2 of column 1 missing
      store[col].elements.Push(Reading(row, 100 * col + row, 60000));
    }
  }
  Matrix m;
  array.GetCodeWords(m.codewords, m.erasures);
  m.ExpectOnlyErasureSeven();
  const StackInterface<unsigned short>& codewords = m.codewords;
  EXPECT_EQ(codewords[3], 0 * 100 + 1);  // row 1, column 0
  EXPECT_EQ(codewords[11], 2 * 100 + 3);
  EXPECT_FALSE(array.Fill(31, 4));
  EXPECT_FALSE(array.Fill(0, 4));
}

// ---------------------------------------------------------------------------------------------
// Stacks

TEST(PdfStacks, ExpectedRowIndicators) {
  PDFCharacterTable::Initialize();
  DecodeParameterForPDF p;
  p.Set(3, 3, 2 * 3 + 0);  // 10 rows, 4 columns, level 2
  ASSERT_EQ(p.rows, 10u);
  ASSERT_EQ(p.columns, 4u);
  ASSERT_EQ(p.level, 2u);
  static RowIndicatorStack left, right;
  left.Initialize(false, p);
  right.Initialize(true, p);
  const unsigned leftValues[10] = {3, 6, 3, 33, 36, 33, 63, 66, 63, 93};
  const unsigned rightValues[10] = {3, 3, 6, 33, 33, 36, 63, 63, 66, 93};
  ASSERT_EQ(left.Count(), 10u);
  for (unsigned i = 0; i < 10; ++i) {
    EXPECT_EQ(left.entries[i].value, leftValues[i]) << i;
    EXPECT_EQ(right.entries[i].value, rightValues[i]) << i;
    unsigned pattern = 0;
    ASSERT_TRUE(PDFCharacterTable::ValueAndClusterToPattern(leftValues[i], 3 * (i % 3), pattern));
    EXPECT_EQ(left.entries[i].pattern, pattern);
    EXPECT_EQ(PDFCharacterTable::Value(pattern), leftValues[i]);
    EXPECT_EQ(left.observed[i], 0);
  }
}

TEST(PdfStacks, ModuleLinesFollowSideHeights) {
  static DataCharacterStack s;
  s.Prepare(4);
  // Column 34 px wide (8704), from x = 10 px; first-module side 40 px tall.
  s.borders[0] = LineSegment{P(2560, 2560), P(2560 + 8704, 2560)};
  s.borders[4] = LineSegment{P(2560, 2560 + 10240), P(2560 + 8704, 2560 + 10240)};
  s.SetVerticalData();
  EXPECT_FALSE(s.narrow);
  for (int k = 0; k < 17; ++k) {
    // Vertical lines x = 2560 + (2k + 1) * 256.
    const Line& l = s.moduleLines[k];
    ASSERT_NE(l.a, 0);
    const std::int64_t x = -(static_cast<std::int64_t>(l.b) * 2560 + l.c) / l.a;
    EXPECT_NEAR(x, 2560 + (2 * k + 1) * 256, 1) << k;
  }
  // The last-module side twice as tall: the middle line (k = 8) one third across.
  s.borders[0] = LineSegment{P(0, 2560), P(10200, 0)};
  s.borders[4] = LineSegment{P(0, 7680), P(10200, 10240)};
  s.SetVerticalData();
  const Line& mid = s.moduleLines[8];
  const std::int64_t y = 5000;
  const std::int64_t x = -(static_cast<std::int64_t>(mid.b) * y + mid.c) / mid.a;
  EXPECT_NEAR(x, 3400, 20);
  // A 20 px column is narrow.
  s.borders[0] = LineSegment{P(0, 0), P(5120, 0)};
  s.borders[4] = LineSegment{P(0, 5120), P(5120, 5120)};
  s.SetVerticalData();
  EXPECT_TRUE(s.narrow);
}

TEST(PdfStacks, OutlineMatrixGivesErasureSeven) {
  static DataCharacterStack stacks[3];
  DataStackArray array;
  for (unsigned k = 0; k < 3; ++k) {
    stacks[k].Prepare(4);
    array.stacks[k] = &stacks[k];
    for (unsigned r = 0; r < 4; ++r) {
      stacks[k].entries[r].value = static_cast<std::uint16_t>(10 * k + r);
      stacks[k].rowScore[r] = 50000;
    }
  }
  stacks[1].rowScore[2] = 45874;  // just below 0.7
  array.count = 3;
  array.columns = 3;
  array.rows = 4;
  Matrix m;
  array.GetCodeWords(m.codewords, m.erasures);
  m.ExpectOnlyErasureSeven();
  const StackInterface<unsigned short>& codewords = m.codewords;
  EXPECT_EQ(codewords[5], 10 * 2 + 1);
}

TEST(PdfStacks, SegmentsBetweenBorders) {
  LineSegment out{};
  const LineSegment top{P(0, 0), P(1000, 0)}, bottom{P(0, 1000), P(1000, 1000)};
  CalcSymbolOutlineSubroutine::CalcDividingSegment(top, bottom, P(500, 250), out);
  EXPECT_EQ(out, (LineSegment{P(0, 250), P(1000, 250)}));
  // Coinciding borders: the midway segment.
  CalcSymbolOutlineSubroutine::CalcDividingSegment(top, top, P(500, 0), out);
  EXPECT_EQ(out, top);
  Point next{};
  CalcSymbolOutlineSubroutine::CalcNextPoint(LineSegment{P(0, 0), P(0, 1000)}, LineSegment{P(500, 0), P(500, 2000)},
                                             P(0, 250), next);
  EXPECT_EQ(next, P(500, 500));
}

class TestColumn : public ColumnDataWithStore<32> {};

TEST(PdfStacks, ObservedRowsFromRuns) {
  PDFCharacterTable::Initialize();
  DecodeParameterForPDF p;
  p.Set(2, 3, 3);  // 10 rows
  static RowIndicatorStack stack;
  stack.Initialize(true, p);
  static TestColumn column;
  column.Empty(17);
  auto push = [&](int row, Point s, Point e) {
    ColumnDataElement el{};
    el.rowNumber = static_cast<std::int8_t>(row);
    el.start = s;
    el.end = e;
    column.elements.Push(el);
  };
  for (int k = 0; k < 4; ++k) push(5, P(100 + k, 1000 + 10 * k), P(900 + k, 1000 + 10 * k));
  push(6, P(100, 1200), P(900, 1200));
  push(6, P(102, 1210), P(902, 1210));
  push(6, P(104, 1220), P(904, 1220));
  ASSERT_TRUE(CalcSymbolOutlineSubroutine::SetIndicatorStackFromData(column, true, 5, 6, stack));
  // Run of four: centre of the first and fourth; the right column's ends exchanged.
  EXPECT_EQ(stack.entries[5].segment, (LineSegment{P(902, 1015), P(102, 1015)}));
  EXPECT_EQ(stack.entries[6].segment, (LineSegment{P(902, 1210), P(102, 1210)}));
  EXPECT_EQ(stack.observed[5], 1);
  EXPECT_EQ(stack.observed[4], 0);
  push(10, P(0, 0), P(1, 1));  // beyond the expected rows
  EXPECT_FALSE(CalcSymbolOutlineSubroutine::SetIndicatorStackFromData(column, true, 5, 10, stack));
}

TEST(PdfStacks, InnerBordersFilledFromTheLeft) {
  PDFCharacterTable::Initialize();
  DecodeParameterForPDF p;
  p.Set(3, 1, 2);  // 6 rows, 4 columns
  static RowIndicatorStack left;
  left.Initialize(false, p);
  // Left indicator 34 px wide at x 0 … 8704, rows 10 px tall.
  for (unsigned k = 0; k <= 6; ++k) left.borders[k] = LineSegment{P(0, 2560 * k), P(8704, 2560 * k)};
  static DataCharacterStack stacks[4];
  DataStackArray array;
  for (unsigned c = 0; c < 4; ++c) {
    stacks[c].Prepare(6);
    const int x0 = 8704 * (c + 1);
    stacks[c].borders[0] = LineSegment{P(x0, 0), P(x0 + 8704, 0)};
    stacks[c].borders[6] = LineSegment{P(x0, 6 * 2560), P(x0 + 8704, 6 * 2560)};
    array.stacks[c] = &stacks[c];
  }
  array.count = 4;
  CalcSymbolOutlineSubroutine::CalcDataArrayInner(&left, nullptr, 4, array);
  for (unsigned c = 0; c < 4; ++c) {
    const int x0 = 8704 * (c + 1);
    for (unsigned k = 1; k < 6; ++k) {
      EXPECT_EQ(stacks[c].borders[k], (LineSegment{P(x0, 2560 * k), P(x0 + 8704, 2560 * k)})) << c << " " << k;
    }
    EXPECT_EQ(stacks[c].entries[5].segment, (LineSegment{P(x0, 2560 * 5 + 1280), P(x0 + 8704, 2560 * 5 + 1280)}));
  }
}

// ---------------------------------------------------------------------------------------------
// One codeword cell on a drawn image

struct Canvas {
  std::vector<std::uint16_t> pixels;
  GrayImage image{};
  Canvas(unsigned w, unsigned h, std::uint16_t level) : pixels(w * h, level) {
    image = GrayImage{w, h, w, pixels.data(), nullptr};
  }
  void Fill(int x0, int x1, int y0, int y1, std::uint16_t level) {
    for (int y = y0; y < y1; ++y) {
      for (int x = x0; x < x1; ++x) pixels[static_cast<unsigned>(y) * image.stride + static_cast<unsigned>(x)] = level;
    }
  }
};

// Draws the 17 modules of a pattern (bars dark) at x0 with m px modules.
void DrawPattern(Canvas& c, unsigned pattern, int x0, int m, bool negative) {
  const std::uint16_t dark = negative ? 900 : 120, light = negative ? 120 : 900;
  for (int k = 0; k < 17; ++k) {
    const bool space = ((pattern >> (16 - k)) & 1u) != 0;
    c.Fill(x0 + k * m, x0 + (k + 1) * m, 10, 50, space ? light : dark);
  }
}

struct CountingCollector : PdfLevelCollector {
  mutable int light = 0, dark = 0;
  mutable long lightSum = 0, darkSum = 0;
  void PushBit(bool isLight, int level) const override {
    (isLight ? light : dark) += 1;
    (isLight ? lightSum : darkSum) += level;
  }
};

TEST(PdfColumnCell, ReadsTheCodewordBetweenItsEnds) {
  PDFCharacterTable::Initialize();
  static ScanSubroutine scan;
  static PDFColumnScanSubroutine::Work work;
  static PDFColumnScanSubroutine cell{scan, &work};
  static CountingCollector collector;
  cell.SetLevelCollector(&collector);
  for (bool negative : {false, true}) {
    for (unsigned cluster : {0u, 3u, 6u}) {
      const unsigned value = 417 + cluster;
      unsigned pattern = 0;
      ASSERT_TRUE(PDFCharacterTable::ValueAndClusterToPattern(value, cluster, pattern));
      Canvas c(200, 60, negative ? 120 : 900);
      // Neighbouring characters on both sides so the cell is not alone on the line.
      unsigned before = 0, after = 0;
      PDFCharacterTable::ValueAndClusterToPattern(5, cluster, before);
      PDFCharacterTable::ValueAndClusterToPattern(800, cluster, after);
      DrawPattern(c, before, 10 - 17 * 3 + 51, 3, negative);
      DrawPattern(c, pattern, 61, 3, negative);
      DrawPattern(c, after, 112, 3, negative);
      const LineSegment s{P(61 * 256, 30 * 256), P(112 * 256, 30 * 256)};
      PDFCharacterWithScore ch{};
      int readCluster = -1;
      std::uint16_t contrast = 0;
      ASSERT_TRUE(cell.Start(c.image, s, true, 600, negative, true, 16, ch, readCluster, contrast))
          << negative << " " << cluster;
      EXPECT_EQ(ch.value, value);
      EXPECT_EQ(readCluster, static_cast<int>(cluster));
      EXPECT_GT(ch.score, 45875);
      EXPECT_GT(contrast, 300);
    }
  }
  // Every accepted reading hands its four bars and four spaces to the level statistics.
  EXPECT_EQ(collector.light, 6 * 4);
  EXPECT_EQ(collector.dark, 6 * 4);
  cell.SetLevelCollector(nullptr);
}

TEST(PdfColumnCell, RefusesCellsOutsideTheImageOrTooLong) {
  PDFCharacterTable::Initialize();
  static ScanSubroutine scan;
  static PDFColumnScanSubroutine::Work work;
  static PDFColumnScanSubroutine cell{scan, &work};
  Canvas c(2000, 20, 900);
  PDFCharacterWithScore ch{};
  int cluster = 0;
  std::uint16_t contrast = 0;
  // Reaches past the left border once extended by three modules.
  EXPECT_FALSE(cell.Start(c.image, LineSegment{P(256, 2560), P(17 * 256, 2560)}, true, 600, false, true, 16, ch, cluster,
                          contrast));
  // 1,300 px long: more than one walk holds.
  EXPECT_FALSE(cell.Start(c.image, LineSegment{P(300 * 256, 2560), P(1400 * 256, 2560)}, true, 600, false, true, 16, ch,
                          cluster, contrast));
  // Degenerate cell.
  EXPECT_FALSE(cell.Start(c.image, LineSegment{P(600 * 256, 2560), P(600 * 256, 2560)}, true, 600, false, true, 16, ch,
                          cluster, contrast));
}

}  // namespace

namespace {

using namespace DEC2DZarn;

void Rows(TestColumn& c, int x, const std::vector<int>& rows) {
  c.Empty(17);
  c.sortType = ColumnData::SortY;
  for (int r : rows) {
    ColumnDataElement e{};
    e.rowNumber = static_cast<std::int8_t>(r);
    e.start = P(x, 2560 + r * 2560);
    e.end = P(x + 4352, 2560 + r * 2560);
    e.score = 60000;
    c.elements.Push(e);
  }
}

TEST(PdfRowLines, RowsWithoutPointsFilledBetweenKnownRows) {
  static TestColumn left, right;
  // Rows 0-7, row 4 seen on the left only and row 7 on neither side.
  Rows(left, 2560, {0, 1, 2, 3, 4, 5, 6});
  Rows(right, 51200, {0, 1, 2, 3, 5, 6});
  std::vector<std::uint16_t> pixels(400 * 100, 500);
  const GrayImage image{400, 100, 400, pixels.data(), nullptr};
  RowScanLineGenerator g;
  ASSERT_TRUE(g.Set(image, 8, left, right));
  ASSERT_EQ(g.StoredLines(), 8u);
  LineSegment s{};
  for (int row = 0; row < 8; ++row) {
    ASSERT_TRUE(g.GetScanLine(0, row, s));
    // Row points are the centres of the observations: y = 2560 + 2560 row.
    EXPECT_EQ(s.start.y, 2560 + row * 2560) << row;
    EXPECT_EQ(s.end.y, 2560 + row * 2560) << row;
  }
  // A column outside the image region is refused.
  Rows(right, 400 * 256, {0, 1, 2, 3, 5, 6});
  EXPECT_FALSE(g.Set(image, 8, left, right));
  // Only one side: the other is the code vector away.
  CalcRowScanLineSubroutine lines;
  ASSERT_TRUE(lines.Start(image, Vector{150, 0}, &left, nullptr, 8, g));
  ASSERT_TRUE(g.GetScanLine(0, 3, s));
  EXPECT_EQ(s.end.x - s.start.x, 150 * 256);
  EXPECT_FALSE(lines.Start(image, Vector{150, 0}, nullptr, nullptr, 8, g));
}

TEST(PdfStacks, ThreeRowIndicatorRowsOnlyCentreTheMiddleRow) {
  PDFCharacterTable::Initialize();
  DecodeParameterForPDF p;
  p.Set(1, 0, 5);  // 3 rows
  ASSERT_EQ(p.rows, 3u);
  static RowIndicatorStack stack;
  stack.Initialize(false, p);
  for (unsigned k = 0; k <= 3; ++k) stack.borders[k] = LineSegment{P(0, 2560 * k), P(4352, 2560 * k)};
  stack.entries[0].segment = LineSegment{P(1, 1), P(2, 2)};
  CalcEdgePositionSubroutine position;
  CalcSegmentScoreSubroutine score;
  CalcPatternLuminanceSubroutine luminance;
  static CalcSymbolOutlineSubroutine outline(position, score, luminance);
  std::vector<std::uint16_t> pixels(64 * 64, 500);
  const GrayImage image{64, 64, 64, pixels.data(), nullptr};
  outline.CalcRowIndicatorInner(image, false, stack);
  EXPECT_EQ(stack.entries[1].segment, (LineSegment{P(0, 3840), P(4352, 3840)}));
  EXPECT_EQ(stack.entries[0].segment, (LineSegment{P(1, 1), P(2, 2)}));
  EXPECT_EQ(stack.entries[2].segment, LineSegment{});
}

}  // namespace

namespace {

using namespace DEC2DZarn;

struct EdgeRig {
  CalcEdgePositionSubroutine position;
  CalcSegmentScoreSubroutine score;
  CalcPatternLuminanceSubroutine luminance;
  CalcDataRegionSubroutine region{position};
  CalcSymbolOutlineSubroutine outline{position, score, luminance};
};

EdgeRig& Rig() {
  static EdgeRig* rig = new EdgeRig;
  return *rig;
}

TEST(PdfOutlineEdges, LowSymbolFarEdgeRowByRow) {
  // Light left of x = 40 px, dark right of it, the edge blurred over eight pixels.
  Canvas c(80, 60, 820);
  for (int x = 36; x < 80; ++x) {
    c.Fill(x, x + 1, 0, 60, static_cast<std::uint16_t>(x >= 44 ? 120 : 820 - (x - 36) * 700 / 8));
  }
  Line line{};
  ASSERT_TRUE(Rig().region.CalcLowSymbolEdgeLine(c.image, 4, LineSegment{P(41 * 256, 10 * 256), P(41 * 256, 50 * 256)},
                                                 Vector{256, 0}, Vector{-256, 0}, line));
  ASSERT_NE(line.a, 0);
  for (int y : {15, 30, 45}) {
    const double x = -(static_cast<double>(line.b) * y * 256 + line.c) / line.a / 256;
    EXPECT_NEAR(x, 40, 1.5) << y;  // the middle level of the three steps either side
  }
  // No edge to find on a flat image; a row off the image fails the search.
  Canvas flat(80, 60, 500);
  EXPECT_FALSE(Rig().region.CalcLowSymbolEdgeLine(flat.image, 4, LineSegment{P(41 * 256, 10 * 256), P(41 * 256, 50 * 256)},
                                                  Vector{256, 0}, Vector{-256, 0}, line));
  EXPECT_FALSE(Rig().region.CalcLowSymbolEdgeLine(c.image, 4, LineSegment{P(41 * 256, -10 * 256), P(41 * 256, 50 * 256)},
                                                  Vector{256, 0}, Vector{-256, 0}, line));
}

TEST(PdfOutlineEdges, ColumnEdgePointNearACorner) {
  // Light above y = 30 px, dark below.
  Canvas c(80, 60, 820);
  c.Fill(0, 80, 30, 60, 120);
  Point edge{};
  ASSERT_TRUE(Rig().region.CalcColumnEdgePoint(c.image, P(20 * 256, 27 * 256), P(24 * 256, 27 * 256), Vector{0, 512},
                                               edge));
  EXPECT_NEAR(edge.y / 256.0, 30, 1.0);
  // Flat: no step exceeds the noise floor.
  Canvas flat(80, 60, 500);
  EXPECT_FALSE(Rig().region.CalcColumnEdgePoint(flat.image, P(20 * 256, 27 * 256), P(24 * 256, 27 * 256),
                                                Vector{0, 512}, edge));
  // A probe leaving the image.
  EXPECT_FALSE(Rig().region.CalcColumnEdgePoint(c.image, P(20 * 256, 56 * 256), P(24 * 256, 56 * 256), Vector{0, 512},
                                                edge));
}

TEST(PdfOutlineEdges, SymbolEdgeNeedsTwoEdgePoints) {
  PDFCharacterTable::Initialize();
  unsigned pattern = 0;
  ASSERT_TRUE(PDFCharacterTable::ValueAndClusterToPattern(417, 0, pattern));
  // The row's codeword drawn at y 20-30 px, paper above: the edge is y = 20.
  Canvas c(120, 60, 820);
  for (int k = 0; k < 17; ++k) {
    if (((pattern >> (16 - k)) & 1u) == 0) c.Fill(10 + 3 * k, 13 + 3 * k, 20, 30, 120);
  }
  const LineSegment row{P(10 * 256, 25 * 256), P(61 * 256, 25 * 256)};
  const LineSegment outer{P(10 * 256, 15 * 256), P(61 * 256, 15 * 256)};
  LineSegment out{};
  ASSERT_TRUE(Rig().outline.CalcSymbolBorderSegment(c.image, false, false, row, outer, pattern, out));
  EXPECT_NEAR(out.start.y / 256.0, 20, 1.0);
  EXPECT_NEAR(out.end.y / 256.0, 20, 1.0);
  // Only one bar reaches the edge: one edge point, no line.
  Canvas one(120, 60, 820);
  one.Fill(10, 13, 20, 30, 120);
  EXPECT_FALSE(Rig().outline.CalcSymbolBorderSegment(one.image, false, false, row, outer, pattern, out));
}

TEST(PdfOutlineEdges, QuietZoneSearchLeavingTheImageFails) {
  PDFCharacterTable::Initialize();
  unsigned pattern = 0;
  ASSERT_TRUE(PDFCharacterTable::ValueAndClusterToPattern(417, 0, pattern));
  // A row of codewords filling the image down to its top edge: no quiet zone before the border.
  Canvas c(120, 40, 820);
  for (int k = 0; k < 17; ++k) {
    if (((pattern >> (16 - k)) & 1u) == 0) c.Fill(10 + 3 * k, 13 + 3 * k, 0, 40, 120);
  }
  const LineSegment row{P(10 * 256, 12 * 256), P(61 * 256, 12 * 256)};
  const LineSegment border{P(10 * 256, 14 * 256), P(61 * 256, 14 * 256)};
  bool dark = false;
  LineSegment out{};
  EXPECT_FALSE(Rig().outline.CalcSymbolOuterSegment(c.image, false, border, row, Vector{0, -768}, Vector{0, -768},
                                                    pattern, dark, out));
  // With paper above the row the search stops at the first segment in the quiet zone.
  Canvas q(120, 60, 820);
  for (int k = 0; k < 17; ++k) {
    if (((pattern >> (16 - k)) & 1u) == 0) q.Fill(10 + 3 * k, 13 + 3 * k, 30, 60, 120);
  }
  const LineSegment row2{P(10 * 256, 32 * 256), P(61 * 256, 32 * 256)};
  const LineSegment border2{P(10 * 256, 34 * 256), P(61 * 256, 34 * 256)};
  ASSERT_TRUE(Rig().outline.CalcSymbolOuterSegment(q.image, false, border2, row2, Vector{0, -768}, Vector{0, -768},
                                                   pattern, dark, out));
  EXPECT_LT(out.start.y, 30 * 256);
  EXPECT_FALSE(dark);
}

}  // namespace
}  // namespace pdf_grid_test
