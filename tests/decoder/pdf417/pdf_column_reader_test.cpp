// The data-column readers on camera-like zint scenes. The side columns (row indicators, row
// address columns) are given as the earlier stages would leave them, from the scene's ground
// truth, so that these tests show the readers alone: every data codeword comes back corrected.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "pdf417/micro_pdf_columns.h"
#include "pdf417/pdf_character.h"
#include "pdf417/pdf_column_pick.h"
#include "pdf417/pdf_column_reader.h"
#include "pdf417/pdf_error_detection.h"
#include "pdf417/pdf_outline.h"
#include "pdf417/pdf_row_scan.h"
#include "support/scene.h"

namespace pdf_column_reader_test {
namespace {

using namespace DEC2DZarn;

// One observed side column, kept in fixed storage. Observe adds `lines` entries per row and
// asserts each push, so a taller symbol or more scan lines must still fit into 480 elements: two
// lines on 90 rows take 180.
class SideColumn : public ColumnDataWithStore<480> {};

// Converts a frame position in pixels to the decoder's fixed point of 1/256 pixel, rounding to the
// nearest step, so x = 10.5 becomes 2688.
Point Fixed(const testkit::Point& p) {
  return Point{static_cast<std::int32_t>(std::lround(p.x * 256)), static_cast<std::int32_t>(std::lround(p.y * 256))};
}

// Observations of the pattern between symbol columns u0 and u1 on `lines` scan lines per row;
// outerFirst: the element starts on the u1 side (a right-hand column read from the outside).
void Observe(const testkit::Scene& s, SideColumn& column, double u0, double u1, unsigned rows, bool outerFirst,
             int lines, std::uint16_t (*value)(const testkit::Scene&, unsigned, double)) {
  // The columns are static and reused from case to case, so the elements of the previous symbol
  // have to go first.
  column.Empty(17);
  // The sort axis follows the side of the symbol between corners 0 and 3, the direction in which
  // the rows advance. Upright or upside down that side runs mainly along y; at a quarter turn it
  // runs along x. A tie counts as SortY.
  column.sortType = std::fabs(s.corners[3].y - s.corners[0].y) >= std::fabs(s.corners[3].x - s.corners[0].x)
                        ? ColumnData::SortY
                        : ColumnData::SortX;
  for (unsigned r = 0; r < rows; ++r) {
    for (int k = 0; k < lines; ++k) {
      // Spreads the scan lines evenly inside the row and off its borders: with two lines they lie
      // at 1/3 and 2/3 of the row height, so a row of 3 modules is observed 1 and 2 modules below
      // its top.
      const double v = s.layout.row_top[r] + s.layout.row_height[r] * (k + 1) / (lines + 1);
      const Point a = Fixed(s.ToFrame(s.layout.col_left + u0, v));
      const Point b = Fixed(s.ToFrame(s.layout.col_left + u1, v));
      ColumnDataElement e{};
      e.rowNumber = static_cast<std::int8_t>(r);
      e.value = value(s, r, u0);
      e.contrast = 150;
      e.score = 60000;
      // Swapping the ends makes a right-hand element run from the outside of the symbol inwards,
      // while a left-hand one already starts on its outer side.
      e.start = outerFirst ? b : a;
      e.end = outerFirst ? a : b;
      // PDF417 cycles through the clusters 0, 3 and 6 row by row: row 4 gives 3 * (4 % 3) = 3.
      e.cluster = static_cast<std::int32_t>(3 * (r % 3));
      // A failed assertion here leaves Observe alone, not the calling test, which then goes on
      // with a partly filled column.
      ASSERT_TRUE(column.elements.Push(e));
    }
  }
  // Elements were pushed by row number, which is not the order along the image axis when the
  // symbol is turned: at 180 degrees row 0 has the largest y. The row numbers stay with their
  // elements through the sort.
  column.Sort();
  column.CalcCenterLine();
}

// The expected codeword, taken from the symbol's module matrix and not from the pixels. It gathers
// 17 modules from column u0 on, first module in the highest bit, with a light module as 1 and a
// dark one as 0, and looks the pattern up. Noise, rotation and inverted printing of the scene
// therefore do not touch the reference.
std::uint16_t CodewordAt(const testkit::Scene& s, unsigned row, double u0) {
  unsigned pattern = 0;
  const int c0 = static_cast<int>(std::lround(u0));
  for (int c = c0; c < c0 + 17; ++c) pattern = pattern << 1 | (s.Module(static_cast<int>(row), c) ? 0u : 1u);
  return PDFCharacterTable::Value(pattern);
}

// Both readers with the parts and work memory they share. Members are initialised in declaration
// order, so a part has to stand above the one constructed from it: detection and lineScan before
// scan, columns, cell and pickColumn before pick. The array holds pointers into store, so a copied
// Readers would still point at the original's columns.
struct Readers {
  PDFErrorDetection detection;
  ScanSubroutine lineScan;
  ScanBuffer buffer;
  DataColumnScanSubroutine scan{detection, lineScan, &buffer};
  CalcEdgePositionSubroutine position;
  CalcPDFColumnSubroutine columns{position};
  PDFColumnScanSubroutine::Work cellWork;
  PDFColumnScanSubroutine cell{lineScan, &cellWork};
  CalcSegmentScoreSubroutine score;
  PDFColumnPickSubroutine::Work pickWork;
  PDFColumnPickSubroutine pickColumn{score, nullptr, &pickWork};
  DataColumnPickSubroutine pick{columns, cell, &pickColumn, detection};
  CalcRowScanLineSubroutine rowLines;
  RowScanLineGenerator a, b;
  DataColumnData store[30];
  DataColumnArray array;
  // Room for 30 columns of 90 rows, the largest column and row counts of PDF417, since 30 * 90 =
  // 2700.
  unsigned short codewords[2700];
  Readers() {
    for (unsigned k = 0; k < 30; ++k) array.columns[k] = &store[k];
  }
};

// One symbol to render and read. The cases are written as positional lists, so the order of the
// fields matters: {3, 2, "...", 3.0, 0, false, 1} is three columns at level 2, module 3 pixels,
// upright, no hand-over expected, rows one module tall.
struct PdfCase {
  int columns, level;
  std::string data;
  double module, angle;
  // The pick reader is expected to return false and to ask for the scan reader instead. ReadCases
  // looks at this flag for the pick reader alone.
  bool expectScanRequest = false;
  double rowHeight = 0;  // modules; 0 = zint's 3
  bool invert = false;   // light bars on a dark ground
};

enum class Reader { kScan, kPick };

// Renders each case, builds the two row-indicator columns from the module matrix, derives the row
// scan lines from them, runs the chosen reader and compares its codewords with the matrix. The
// readers are static, so the cases also show that nothing left over from one symbol disturbs the
// next.
void ReadCases(Reader reader, const std::vector<PdfCase>& cases) {
  // CodewordAt looks values up through this table, so it has to be filled before Observe runs.
  PDFCharacterTable::Initialize();
  static Readers r;
  static SideColumn left, right;
  for (const PdfCase& c : cases) {
    testkit::SceneOptions o;
    o.symbology = BARCODE_PDF417;
    o.data = c.data;
    o.option_1 = c.level;
    o.option_2 = c.columns;
    o.module = c.module;
    o.angle = c.angle;
    o.blur = 0.6;
    o.noise = 6;
    o.invert = c.invert;
    testkit::Scene s = testkit::RenderScene(o);
    ASSERT_TRUE(s.ok) << s.error;
    // The height is given for the whole symbol, but the row count is known only after a first
    // rendering. The second one therefore asks for rowHeight * rows: 12 rows of 2 modules make a
    // height of 24.
    if (c.rowHeight > 0) {
      o.bar_height = static_cast<float>(c.rowHeight * s.rows);
      s = testkit::RenderScene(o);
      ASSERT_TRUE(s.ok) << s.error;
    }
    const unsigned rows = static_cast<unsigned>(s.rows);
    const unsigned columns = static_cast<unsigned>(c.columns);
    // The left row indicator follows the 17-module start pattern and so covers modules 17 to 34;
    // the data begins at 34.
    Observe(s, left, 17, 34, rows, false, 2, CodewordAt);
    // Each data column is 17 modules wide, so with three of them the right row indicator begins at
    // 34 + 51 = 85.
    const double rightU = 34.0 + 17.0 * columns;
    Observe(s, right, rightU, rightU + 17, rows, true, 2, CodewordAt);
    // The image borrows the pixels of the scene, which has to outlive every reader call below. The
    // row stride equals the width.
    GrayImage image{static_cast<unsigned>(s.frame.width), static_cast<unsigned>(s.frame.height),
                    static_cast<unsigned>(s.frame.width), const_cast<std::uint16_t*>(s.frame.pixels.data()), nullptr};
    DecodeParameterForPDF p;
    // The three values a PDF417 row indicator carries: columns - 1, (rows - 1) / 3, and 3 * level
    // + (rows - 1) % 3. For 3 columns, 11 rows and level 2 they are 2, 3 and 6 + 1 = 7.
    p.Set(columns - 1, (rows - 1) / 3, 3 * static_cast<unsigned>(c.level) + (rows - 1) % 3);
    Mod3OfCluster mod3;
    // Pushing 0, 3, 6 in this order records cluster 0 on rows 0, 3, 6 and so on, cluster 3 on the
    // rows after them and cluster 6 on the third of each group, as PDF417 lays them out.
    mod3.Push(0);
    mod3.Push(3);
    mod3.Push(6);
    const Vector codeVector{0, 0};
    ASSERT_TRUE(r.rowLines.Start(image, codeVector, &left, &right, rows, r.a)) << c.data;
    StackInterface<unsigned short> codewords = StackInterface<unsigned short>::Over(r.codewords, 2700);
    if (reader == Reader::kScan) {
      ASSERT_TRUE(r.scan.Start(image, &left, &right, mod3, p, r.a, c.invert, r.array, codewords)) << c.data;
    } else if (c.expectScanRequest) {
      // A false result alone could be an ordinary failed reading; ScanReadingRequested tells the
      // hand-over apart from it. There are no codewords to compare then, hence the continue.
      EXPECT_FALSE(r.pick.Start(image, &left, &right, mod3, p, r.a, false, r.array, codewords)) << c.data;
      EXPECT_TRUE(r.pick.ScanReadingRequested());
      continue;
    } else {
      ASSERT_TRUE(r.pick.Start(image, &left, &right, mod3, p, r.a, c.invert, r.array, codewords)) << c.data;
      EXPECT_FALSE(r.pick.ScanReadingRequested());
      for (unsigned k = 0; k < columns; ++k) EXPECT_TRUE(r.pick.DataColumnBuilt(k)) << c.data << " " << k;
    }
    // PDF417 uses 2^(level + 1) error-correction codewords: level 2 gives 2 << 2 = 8.
    const unsigned ec = 2u << c.level;
    // The result holds the corrected codewords without the error-correction ones at the end: 10
    // rows of 3 columns at level 2 give 30 - 8 = 22.
    ASSERT_EQ(codewords.Count(), rows * columns - ec);
    for (unsigned i = 0; i < codewords.Count(); ++i) {
      // Codewords run row by row from left to right. With three columns, i = 7 is row 2, column 1,
      // whose pattern begins at module 34 + 17 = 51.
      EXPECT_EQ(codewords[i], CodewordAt(s, i / columns, 34.0 + 17.0 * (i % columns))) << c.data << " " << i;
    }
  }
}

// The angles cover both sort axes and both reading directions: at 90 degrees the side columns are
// sorted along x, and at 180 degrees the rows run against y.
TEST(PdfScanReader, ReadsEveryDataColumnBesideTheRowIndicators) {
  ReadCases(Reader::kScan, {
                               {1, 1, "ONE COLUMN", 3.0, 0},
                               {3, 2, "Stacked rows read column by column 0123456789", 2.5, 0},
                               {5, 2, "Rotated a little, five data columns across the symbol.", 2.2, 7},
                               {4, 3, "Upside down and light on the right side as well", 2.4, 180},
                               {2, 1, "QUARTER TURN", 3.0, 90},
                               {3, 2, "Light bars on a dark ground", 2.5, 0, false, 0, true},
                           });
}

// Besides the codewords, ReadCases checks here that each data column was built and that no
// hand-over was asked for, except in the case of 1.4-pixel modules, where the hand-over is the
// expected outcome.
TEST(PdfPickReader, LocatesAndReadsEveryDataColumn) {
  ReadCases(Reader::kPick, {
                               {1, 2, "ONE DATA COLUMN READ BY PICKING ITS CELLS", 3.0, 0},
                               {3, 3, "Picked cell by cell between located column edges 0123456789", 2.5, 0},
                               {4, 2, "Rotated a little, four data columns, picked between their edges.", 2.4, 6},
                               {5, 3, "Upside down, the edges found from the right indicator as well 42", 2.4, 180},
                               // Low rows: the pick passes come first (ratio 1, then 3).
                               {3, 2, "Rows one module tall are picked before they are scanned", 3.0, 0, false, 1},
                               {4, 2, "Rows two modules tall: two pick passes, then the scans", 2.5, 0, false, 2},
                               // Rows four modules tall (ratio 6) beside a narrow row indicator: the
                               // pick reader hands over to the scan reader.
                               {3, 2, "NARROW INDICATOR COLUMNS", 1.4, 0, true, 4},
                               {4, 2, "Light bars on a dark ground, picked between their edges", 2.5, 0, false, 0, true},
                               {3, 2, "Light, low rows picked first", 3.0, 0, false, 1, true},
                           });
}

// With both side columns null the reader has to refuse. The row scan lines in r.a were never
// computed in this test and the image is a mere 4 by 4 pixels, so the refusal must not depend on
// either being usable.
TEST(PdfScanReader, NoRowIndicatorColumnFails) {
  static Readers r;
  DecodeParameterForPDF p;
  p.Set(2, 2, 6);
  Mod3OfCluster mod3;
  std::uint16_t pixels[16] = {};
  GrayImage image{4, 4, 4, pixels, nullptr};
  StackInterface<unsigned short> codewords = StackInterface<unsigned short>::Over(r.codewords, 2700);
  EXPECT_FALSE(r.scan.Start(image, nullptr, nullptr, mod3, p, r.a, false, r.array, codewords));
}

// MicroPDF417: the row address columns at their places in each size's layout.
struct MicroLayout {
  // A negative centre means that the size has no centre row address column; callers test for it
  // before observing one.
  double left, centre, right;  // symbol-space columns where each row address pattern begins
};

// A row address pattern is 10 modules wide and a data column 17. One data column therefore puts
// the right pattern at 10 + 17 = 27, two put it at 44. With three columns the centre pattern
// follows the first data column at 27, with four it follows the second at 44.
MicroLayout LayoutOf(unsigned columns) {
  switch (columns) {
    case 1: return {0, -1, 27};
    case 2: return {0, -1, 44};
    case 3: return {0, 27, 78};
    default: return {0, 44, 95};
  }
}

// First module of data column k. From the centre pattern on, its 10 modules shift the rest: in the
// three-column size column 0 begins at 10, the centre pattern takes 27 to 37, and column 1 begins
// at 37.
double DataColumnU(unsigned columns, unsigned k) {
  switch (columns) {
    case 1:
    case 2: return 10 + 17.0 * k;
    case 3: return k == 0 ? 10 : 37 + 17.0 * (k - 1);
    default: return k < 2 ? 10 + 17.0 * k : 54 + 17.0 * (k - 2);
  }
}

// Builds a row address column as the finder stage would: Start gets a candidate through the middle
// of row 0, then two segments per row follow, at 1/3 and 2/3 of its height, numbered from 0. The
// sort axis is set after Start and before Sort, which depends on it.
void ObserveRap(const testkit::Scene& s, MicroFinderColumnData& column, double u0, unsigned rows, bool centre) {
  FinderCandidate candidate{};
  candidate.code = centre ? 65 : 1;
  const double v = s.layout.row_top[0] + s.layout.row_height[0] / 2;
  candidate.segment = LineSegment{Fixed(s.ToFrame(s.layout.col_left + u0, v)), Fixed(s.ToFrame(s.layout.col_left + u0 + 10, v))};
  column.Start(candidate);
  column.sortType = ColumnData::SortY;
  for (unsigned r = 0; r < rows; ++r) {
    for (int k = 0; k < 2; ++k) {
      const double vv = s.layout.row_top[r] + s.layout.row_height[r] * (k + 1) / 3;
      column.Push(LineSegment{Fixed(s.ToFrame(s.layout.col_left + u0, vv)), Fixed(s.ToFrame(s.layout.col_left + u0 + 10, vv))},
                  600, 1, static_cast<int>(r));
    }
  }
  column.Sort();
  column.CalcCenterLine();
}

// Renders one symbol for each column count from 1 to 4, looks its size up in the version table,
// and reads it between the observed row address columns.
TEST(MicroPdfScanReader, ReadsEverySize) {
  PDFCharacterTable::Initialize();
  static Readers r;
  static MicroFinderColumnData left, centre, right;
  const struct {
    unsigned columns;
    const char* data;
  } cases[] = {{1, "MICRO"}, {2, "MicroPDF417 two"}, {3, "MicroPDF417 three columns 12345"},
               {4, "MicroPDF417 with four data columns, 0123456789"}};
  for (const auto& c : cases) {
    testkit::SceneOptions o;
    o.symbology = BARCODE_MICROPDF417;
    o.data = c.data;
    o.option_2 = static_cast<int>(c.columns);
    o.module = 3;
    o.blur = 0.6;
    o.noise = 5;
    const testkit::Scene s = testkit::RenderScene(o);
    ASSERT_TRUE(s.ok) << s.error;
    const unsigned rows = static_cast<unsigned>(s.rows);
    const MicroPDFVersionTable::Element* size = nullptr;
    // Column and row counts pick the table entry; entries with a non-zero ccA are passed over.
    for (const auto& e : MicroPDFVersionTable::table) {
      if (e.columns == c.columns && e.rows == rows && e.ccA == 0) size = &e;
    }
    ASSERT_NE(size, nullptr) << c.data;
    const MicroLayout l = LayoutOf(c.columns);
    ObserveRap(s, left, l.left, rows, false);
    ObserveRap(s, right, l.right, rows, false);
    if (l.centre >= 0) ObserveRap(s, centre, l.centre, rows, true);
    GrayImage image{static_cast<unsigned>(s.frame.width), static_cast<unsigned>(s.frame.height),
                    static_cast<unsigned>(s.frame.width), const_cast<std::uint16_t*>(s.frame.pixels.data()), nullptr};
    Mod3OfCluster mod3;
    // In MicroPDF417 the cluster of row 0 depends on the size's first row address. Adding 2 is the
    // same as subtracting 1 modulo 3, without going below zero in unsigned arithmetic.
    const unsigned b = (size->leftStart + 2u) % 3u;
    mod3.count = 3;
    // row[i] is the row modulo 3 that carries cluster 3 * i, filled directly because the cycle
    // need not start at cluster 0. With leftStart = 8, b is 10 % 3 = 1 and the entries are 2, 0,
    // 1: row 0 carries cluster 3.
    mod3.row[0] = static_cast<std::uint8_t>((3 - b) % 3);
    mod3.row[1] = static_cast<std::uint8_t>((4 - b) % 3);
    mod3.row[2] = static_cast<std::uint8_t>((5 - b) % 3);
    const Vector v{0, 0};
    // The centre column is static and may still hold an earlier symbol, so the one- and two-column
    // sizes pass null in its place.
    const MicroFinderColumnData* c3 = l.centre >= 0 ? &centre : nullptr;
    if (c.columns <= 2) {
      ASSERT_TRUE(r.rowLines.Start(image, v, &left, &right, rows, r.a));
    } else {
      // With a centre pattern the symbol is read in two halves, each with its own row scan lines:
      // r.b from the centre to the right column, r.a from the left column to the centre. Smaller
      // sizes need r.a alone.
      ASSERT_TRUE(r.rowLines.Start(image, v, &centre, &right, rows, r.b));
      ASSERT_TRUE(r.rowLines.Start(image, v, &left, &centre, rows, r.a));
    }
    StackInterface<unsigned short> codewords = StackInterface<unsigned short>::Over(r.codewords, 2700);
    ASSERT_TRUE(r.scan.Start(image, &left, c3, &right, mod3, *size, r.a, r.b, false, r.array, codewords)) << c.data;
    ASSERT_EQ(codewords.Count(), rows * c.columns - size->ecCodewords);
    for (unsigned i = 0; i < codewords.Count(); ++i) {
      EXPECT_EQ(codewords[i], CodewordAt(s, i / c.columns, DataColumnU(c.columns, i % c.columns))) << c.data << " " << i;
    }
    // Three or four columns need the centre column.
    if (c.columns >= 3) {
      // Emptied first, because the stack still holds the codewords of the successful reading
      // above.
      codewords.Clear();
      EXPECT_FALSE(r.scan.Start(image, &left, nullptr, &right, mod3, *size, r.a, r.b, false, r.array, codewords));
    }
  }
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// Outline

namespace {

// The outline stage with the parts it is built from. As in Readers, the array points into the
// object's own stacks, so the object must stay where it was constructed.
struct Outline {
  CalcEdgePositionSubroutine position;
  CalcSegmentScoreSubroutine score;
  CalcPatternLuminanceSubroutine luminance;
  CalcSymbolOutlineSubroutine outline{position, score, luminance};
  DataCharacterStack stacks[30];
  DataStackArray array;
  Outline() {
    for (unsigned k = 0; k < 30; ++k) array.stacks[k] = &stacks[k];
  }
};

// Distance in pixels between a fixed-point result and the true place of symbol position (u, v),
// both given in modules; u counts from the symbol's left edge.
double Far(const testkit::Scene& s, double u, double v, const Point& p) {
  const testkit::Point t = s.ToFrame(s.layout.col_left + u, v);
  return std::hypot(p.x / 256.0 - t.x, p.y / 256.0 - t.y);
}

// A zint PDF417 of exactly `rows` rows (data lengthened until it fits).
testkit::Scene RenderRows(int columns, unsigned rows, double module, double angle, bool invert = false) {
  // Tries longer and longer data at level 1 and a fixed column count until the row count fits.
  // Each attempt renders a whole scene.
  for (int n = 1; n < 400; ++n) {
    testkit::SceneOptions o;
    o.symbology = BARCODE_PDF417;
    o.data = std::string(static_cast<std::size_t>(n), 'A');
    o.option_1 = 1;
    o.option_2 = columns;
    o.module = module;
    o.angle = angle;
    o.blur = 0.5;
    o.noise = 4;
    o.invert = invert;
    testkit::Scene s = testkit::RenderScene(o);
    if (s.ok && static_cast<unsigned>(s.rows) == rows) return s;
    // More data never needs fewer rows, so once the count is passed no later length can match. The
    // default Scene returned then is caught by the callers' check of ok.
    if (s.ok && static_cast<unsigned>(s.rows) > rows) break;
  }
  return testkit::Scene{};
}

}  // namespace

// Checks the grid of data cells against the true layout: outer corners, row borders and the two
// ends of each cell, from both indicators or from one alone. The case table also fixes which
// far-edge method is expected: the symbols of 6 and 8 rows use kLowSymbol, those of 9 rows and
// more kFine.
TEST(PdfOutline, GridOfEveryDataColumnFromTheRowIndicators) {
  PDFCharacterTable::Initialize();
  static Outline o;
  static SideColumn left, right;
  struct Case {
    int columns;
    unsigned rows;
    double module, angle;
    bool useLeft, useRight;
    CalcDataRegionSubroutine::FarEdge farEdge;
    bool invert = false;
  } cases[] = {
      {3, 12, 3.0, 0, true, true, CalcDataRegionSubroutine::FarEdge::kFine},
      {4, 9, 2.5, 5, true, true, CalcDataRegionSubroutine::FarEdge::kFine},
      {4, 8, 2.5, 0, true, true, CalcDataRegionSubroutine::FarEdge::kLowSymbol},
      {3, 15, 2.5, 180, false, true, CalcDataRegionSubroutine::FarEdge::kFine},
      {2, 10, 3.0, 0, true, false, CalcDataRegionSubroutine::FarEdge::kFine},
      {3, 12, 3.0, 0, true, true, CalcDataRegionSubroutine::FarEdge::kFine, true},
      {3, 6, 3.0, 0, true, true, CalcDataRegionSubroutine::FarEdge::kLowSymbol, true},
  };
  for (const Case& c : cases) {
    const testkit::Scene s = RenderRows(c.columns, c.rows, c.module, c.angle, c.invert);
    ASSERT_TRUE(s.ok) << c.columns << "x" << c.rows;
    const unsigned columns = static_cast<unsigned>(c.columns);
    Observe(s, left, 17, 34, c.rows, false, 2, CodewordAt);
    const double rightU = 34.0 + 17.0 * columns;
    Observe(s, right, rightU, rightU + 17, c.rows, true, 2, CodewordAt);
    GrayImage image{static_cast<unsigned>(s.frame.width), static_cast<unsigned>(s.frame.height),
                    static_cast<unsigned>(s.frame.width), const_cast<std::uint16_t*>(s.frame.pixels.data()), nullptr};
    DecodeParameterForPDF p;
    p.Set(columns - 1, (c.rows - 1) / 3, 3 + (c.rows - 1) % 3);
    unsigned ratio = 0;
    // Starts as true, so that the check for false below proves that Start has written it.
    bool narrow = true;
    ASSERT_TRUE(o.outline.Start(image, c.invert, c.useLeft ? &left : nullptr, c.useRight ? &right : nullptr, p, ratio,
                                narrow, o.array))
        << c.columns << "x" << c.rows << " " << c.angle;
    // Three-module rows: six half modules, or five where the measured edges fall a little inside.
    EXPECT_GE(ratio, 5u);
    EXPECT_LE(ratio, 6u);
    EXPECT_FALSE(narrow);
    EXPECT_EQ(o.outline.Regions().LastFarEdge(), c.farEdge);
    ASSERT_EQ(o.array.columns, columns);
    for (unsigned k = 0; k < columns; ++k) {
      const DataCharacterStack& st = o.stacks[k];
      ASSERT_EQ(st.Count(), c.rows);
      const double u0 = 34.0 + 17.0 * k;
      EXPECT_LT(Far(s, u0, 0, st.borders[0].start), 2.0) << k;
      // There is one border more than there are rows, borders[rows] being the lower edge of the
      // last one. Its end is the bottom right corner of the column, as borders[0].start is the top
      // left one.
      EXPECT_LT(Far(s, u0 + 17, s.symbol_height, st.borders[c.rows].end), 2.0) << k;
      for (unsigned r = 0; r < c.rows; ++r) {
        const double v = s.layout.row_top[r] + s.layout.row_height[r] / 2;
        // Within a quarter of the row's height of the truth.
        const double tolerance = s.layout.row_height[r] * c.module / 4;
        // With rows 3 modules tall and a module of 2.5 pixels the tolerance is 3 * 2.5 / 4 = 1.875
        // pixels, too little for a cell to pass with its neighbour's row.
        EXPECT_LT(Far(s, u0, v, st.entries[r].segment.start), tolerance) << k << " row " << r;
        EXPECT_LT(Far(s, u0 + 17, v, st.entries[r].segment.end), tolerance) << k << " row " << r;
      }
    }
  }
}

TEST(PdfOutline, RefusesWhatCannotBeOutlined) {
  PDFCharacterTable::Initialize();
  static Outline o;
  static SideColumn left;
  const testkit::Scene s = RenderRows(1, 10, 3.0, 0);
  ASSERT_TRUE(s.ok);
  Observe(s, left, 17, 34, 10, false, 2, CodewordAt);
  GrayImage image{static_cast<unsigned>(s.frame.width), static_cast<unsigned>(s.frame.height),
                  static_cast<unsigned>(s.frame.width), const_cast<std::uint16_t*>(s.frame.pixels.data()), nullptr};
  DecodeParameterForPDF p;
  p.Set(0, 3, 3);
  unsigned ratio = 0;
  bool narrow = false;
  // One data column: no outline.
  EXPECT_FALSE(o.outline.Start(image, false, &left, nullptr, p, ratio, narrow, o.array));
  // No row-indicator column.
  p.Set(1, 3, 3);
  EXPECT_FALSE(o.outline.Start(image, false, nullptr, nullptr, p, ratio, narrow, o.array));
  // A row-indicator column spanning one row number.
  for (unsigned i = 0; i < left.Count(); ++i) left[i].rowNumber = 4;
  // With one row number throughout there is no row spacing to extrapolate from. The overwritten
  // numbers stay in the column, which is why it is observed anew before the next check.
  EXPECT_FALSE(o.outline.Start(image, false, &left, nullptr, p, ratio, narrow, o.array));
  // The test switch.
  Observe(s, left, 17, 34, 10, false, 2, CodewordAt);
  o.outline.enabled = false;
  EXPECT_FALSE(o.outline.Start(image, false, &left, nullptr, p, ratio, narrow, o.array));
  // The object is static, so a repeated run of this test in the same process would otherwise find
  // the stage switched off.
  o.outline.enabled = true;
}

// ---------------------------------------------------------------------------------------------
// Outside input: noise frames with side columns anywhere, inside and beyond the frame.

TEST(PdfColumnStages, NoiseFramesAndWildColumnsStayInside) {
  PDFCharacterTable::Initialize();
  static Readers r;
  static Outline o;
  static SideColumn left, right;
  static MicroFinderColumnData ml, mc, mr;
  std::vector<std::uint16_t> pixels(160 * 120);
  // A fixed seed gives the same 60 rounds on each run, so a failure can be repeated.
  std::uint32_t seed = 12345;
  // A linear congruential generator that wraps modulo 2^32. The low 8 bits are dropped because
  // they repeat after short periods, which the % operations below would expose.
  auto next = [&seed]() {
    seed = seed * 1664525u + 1013904223u;
    return seed >> 8;
  };
  for (int round = 0; round < 60; ++round) {
    for (auto& p : pixels) p = static_cast<std::uint16_t>(next() % 1024);
    GrayImage image{160, 120, 160, pixels.data(), nullptr};
    // Every third round places elements from -50 to 350 pixels along both axes, far outside the
    // 160 by 120 frame. In the others starts stay below 150 and 110, and ends add less than 10 and
    // 2.4 pixels, so they remain inside.
    const int sx = round % 3 == 0 ? 400 * 256 : 150 * 256, sy = round % 3 == 0 ? 400 * 256 : 110 * 256;
    auto fill = [&](ColumnData& c, unsigned rows) {
      for (unsigned i = 0; i < rows * 2; ++i) {
        ColumnDataElement e{};
        e.rowNumber = static_cast<std::int8_t>(i / 2);
        e.value = static_cast<std::uint16_t>(next() % 929);
        e.score = 60000;
        e.start = Point{static_cast<std::int32_t>(next() % static_cast<unsigned>(sx)) - (round % 3 == 0 ? sx / 8 : 0),
                        static_cast<std::int32_t>(next() % static_cast<unsigned>(sy)) - (round % 3 == 0 ? sy / 8 : 0)};
        e.end = Point{e.start.x + static_cast<std::int32_t>(next() % 2560), e.start.y + static_cast<std::int32_t>(next() % 600)};
        c.elements.Push(e);
      }
      c.sortType = ColumnData::SortY;
      c.Sort();
      c.CalcCenterLine();
    };
    // Between 3 and 22 rows and between 1 and 6 data columns; at two elements per row that is at
    // most 44 per column.
    const unsigned rows = 3 + next() % 20, columns = 1 + next() % 6;
    left.Empty(17);
    right.Empty(17);
    fill(left, rows);
    fill(right, rows);
    DecodeParameterForPDF p;
    p.Set(columns - 1, (rows - 1) / 3, 3 + (rows - 1) % 3);
    Mod3OfCluster mod3;
    mod3.Push(0);
    mod3.Push(3);
    mod3.Push(6);
    unsigned ratio = 0;
    bool narrow = false;
    // The result is not checked, since an outline may well be computed from random columns; what
    // counts is that the call copes with them.
    o.outline.Start(image, round % 2 == 0, &left, &right, p, ratio, narrow, o.array);
    StackInterface<unsigned short> codewords = StackInterface<unsigned short>::Over(r.codewords, 2700);
    // Wild columns may already be refused here, and then there are no scan lines to read along.
    // Once they are accepted, noise must not come out as a valid reading from either reader.
    if (r.rowLines.Start(image, Vector{40, 0}, &left, round % 4 == 0 ? nullptr : &right, rows, r.a)) {
      EXPECT_FALSE(r.scan.Start(image, &left, &right, mod3, p, r.a, false, r.array, codewords));
      EXPECT_FALSE(r.pick.Start(image, &left, &right, mod3, p, r.a, true, r.array, codewords));
    }
    FinderCandidate candidate{};
    candidate.segment = LineSegment{Point{2560, 2560}, Point{7680, 2560}};
    for (MicroFinderColumnData* m : {&ml, &mc, &mr}) {
      m->Start(candidate);
      fill(*m, rows);
    }
    // The size is drawn independently of the observed rows, so its row count usually disagrees
    // with the columns.
    const MicroPDFVersionTable::Element& size = MicroPDFVersionTable::table[next() % MicroPDFVersionTable::kSizes];
    if (r.rowLines.Start(image, Vector{0, 0}, &ml, &mr, size.rows, r.a) &&
        r.rowLines.Start(image, Vector{0, 0}, &mc, &mr, size.rows, r.b)) {
      EXPECT_FALSE(r.scan.Start(image, &ml, &mc, &mr, mod3, size, r.a, r.b, false, r.array, codewords));
    }
  }
}

// Steps through the circle in 17-degree turns, 0 to 357, and expects the vote over three observed
// row address columns to name the rendered size. Three and four data columns are used because
// these sizes have a centre column.
TEST(MicroPdfReaderSizes, SizeVoteAtEveryAngle) {
  static MicroFinderColumnData left, centre, right;
  static MicroFinderColumnDataStack stack;
  static MicroPDFVersionBallotBox::Entry store[MicroPDFVersionBallotBox::kEntries];
  const MicroPDFVersionBallotBox ballot(store);
  for (unsigned columns : {3u, 4u}) {
    for (int angle = 0; angle < 360; angle += 17) {
      testkit::SceneOptions o;
      o.symbology = BARCODE_MICROPDF417;
      o.data = "MicroPDF417 size vote 0123456789";
      o.option_2 = static_cast<int>(columns);
      o.module = 2.5;
      o.angle = angle;
      const testkit::Scene s = testkit::RenderScene(o);
      ASSERT_TRUE(s.ok) << s.error;
      const unsigned rows = static_cast<unsigned>(s.rows);
      const MicroPDFVersionTable::Element* size = nullptr;
      for (const auto& e : MicroPDFVersionTable::table) {
        if (e.columns == columns && e.rows == rows && e.ccA == 0) size = &e;
      }
      ASSERT_NE(size, nullptr);
      const MicroLayout l = LayoutOf(columns);
      // Running numbers as the tracking gives them: the row address, carried on past 52.
      auto observe = [&](MicroFinderColumnData& c, double u0, unsigned position) {
        ObserveRap(s, c, u0, rows, position == kFinderCentre);
        c.sortType = std::fabs(s.corners[3].y - s.corners[0].y) >= std::fabs(s.corners[3].x - s.corners[0].x)
                         ? ColumnData::SortY
                         : ColumnData::SortX;
        // Row address at which the column starts: each position further right adds the size's
        // step, wrapped into 1..52.
        const unsigned first = (size->leftStart - 1u + (columns < 3 && position != 0 ? 1u : position) * size->step) % 52u + 1u;
        for (unsigned i = 0; i < c.Count(); ++i) {
          // Replaces the row index by the running number, which is not wrapped. It has to come
          // before the value, which is computed from it: with first = 50, row 3 becomes running
          // number 53 and value (53 - 1) % 52 + 1 = 1.
          c[i].rowNumber = static_cast<std::int8_t>(first + static_cast<unsigned>(c[i].rowNumber));
          c[i].value = static_cast<std::uint16_t>((first - 1u + static_cast<unsigned>(c[i].rowNumber) - first) % 52u + 1u);
        }
      };
      observe(left, l.left, kFinderLeft);
      observe(centre, l.centre, kFinderCentre);
      observe(right, l.right, kFinderRight);
      // The votes lie in the static store, so those of the previous angle have to be cleared.
      ballot.Reset();
      MicroPDFVersionTable::Element chosen{};
      Mod3OfCluster mod3;
      ASSERT_TRUE(stack.GetMicroPDFVersion(ballot, &left, &centre, &right, chosen, mod3)) << columns << " at " << angle;
      EXPECT_EQ(chosen.columns, columns) << angle;
      EXPECT_EQ(chosen.rows, rows) << angle;
    }
  }
}

TEST(PdfScanReader, CoveredColumnEndsTheReadingWithoutCorrection) {
  PDFCharacterTable::Initialize();
  static Readers r;
  static SideColumn left, right;
  testkit::SceneOptions o;
  o.symbology = BARCODE_PDF417;
  o.data = "Column two is covered by a label";
  // Level 0 gives two error-correction codewords, far fewer than the one codeword per row that the
  // label hides.
  o.option_1 = 0;
  o.option_2 = 4;
  o.module = 3;
  o.blur = 0.5;
  o.noise = 4;
  testkit::Scene s = testkit::RenderScene(o);
  ASSERT_TRUE(s.ok) << s.error;
  const unsigned rows = static_cast<unsigned>(s.rows), columns = 4;
  // Paper over data column 2.
  const testkit::Point a = s.ToFrame(s.layout.col_left + 34 + 17 * 2, 0);
  // Data column 2 counts from zero and covers modules 68 to 85. Two opposite corners describe the
  // label because the symbol is upright; at an angle this upright rectangle would also hit its
  // neighbours.
  const testkit::Point b = s.ToFrame(s.layout.col_left + 34 + 17 * 3, s.symbol_height);
  for (int y = static_cast<int>(a.y) - 2; y < static_cast<int>(b.y) + 2; ++y) {
    for (int x = static_cast<int>(a.x); x < static_cast<int>(b.x); ++x) {
      s.frame.pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(s.frame.width) + static_cast<std::size_t>(x)] = 820;
    }
  }
  // The side columns come from the module matrix, so the label does not affect them and the
  // failure is down to the data column.
  Observe(s, left, 17, 34, rows, false, 2, CodewordAt);
  Observe(s, right, 34.0 + 17.0 * columns, 51.0 + 17.0 * columns, rows, true, 2, CodewordAt);
  GrayImage image{static_cast<unsigned>(s.frame.width), static_cast<unsigned>(s.frame.height),
                  static_cast<unsigned>(s.frame.width), s.frame.pixels.data(), nullptr};
  DecodeParameterForPDF p;
  p.Set(columns - 1, (rows - 1) / 3, (rows - 1) % 3);
  Mod3OfCluster mod3;
  mod3.Push(0);
  mod3.Push(3);
  mod3.Push(6);
  ASSERT_TRUE(r.rowLines.Start(image, Vector{0, 0}, &left, &right, rows, r.a));
  StackInterface<unsigned short> codewords = StackInterface<unsigned short>::Over(r.codewords, 2700);
  // Two error-correction codewords cannot restore a whole column: the reading ends, unread.
  EXPECT_FALSE(r.scan.Start(image, &left, &right, mod3, p, r.a, false, r.array, codewords));
  Array<std::uint16_t, 90> values{};
  for (unsigned k = 0; k < columns; ++k) {
    // The votes of each column remain in the store after the failed reading. Rows without a result
    // hold kNone, so the count below is the number of rows read.
    r.store[k].GetValue(values);
    unsigned voted = 0;
    for (unsigned row = 0; row < rows; ++row) voted += values[row] != DataColumnData::kNone ? 1u : 0u;
    // The columns beside the covered one were read (the paper on the scan lines beyond them may
    // cost a row), the covered one gave nothing.
    if (k == 2) {
      EXPECT_EQ(voted, 0u);
    } else {
      // Integer arithmetic: with 10 rows the limit is 20 / 3 = 6, so at least 7 rows must have
      // been read.
      EXPECT_GT(voted, 2 * rows / 3) << k;
    }
  }
}
}  // namespace pdf_column_reader_test
