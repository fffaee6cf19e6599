// Columns of observations: the clean-up of row numbers and lengths, merging, the bracketing of a
// crossing, the row geometry and the cluster order, on small hand-made columns.
#include <gtest/gtest.h>

#include <initializer_list>
#include <vector>

#include "pdf417/pdf_column.h"

namespace pdf_column_data_test {
namespace {

using namespace DEC2DZarn;

class Column : public ColumnDataWithStore<32> {
 public:
  Column() { Empty(17); }
  // An element at y (pixels) spanning x 10..(10 + length / 256) with a row number.
  void Add(int row, int y, int length = 25 * 256) {
    ColumnDataElement e{};
    e.rowNumber = static_cast<std::int8_t>(row);
    e.start = Point{10 * 256, y * 256};
    e.end = Point{10 * 256 + length, y * 256};
    e.score = 1;
    elements.Push(e);
  }
  std::vector<int> Rows() const {
    std::vector<int> r;
    for (unsigned i = 0; i < Count(); ++i) r.push_back((*this)[i].rowNumber);
    return r;
  }
  std::vector<int> Lengths() const {
    std::vector<int> r;
    for (unsigned i = 0; i < Count(); ++i) r.push_back(((*this)[i].end.x - (*this)[i].start.x) / 256);
    return r;
  }
};

Column WithRows(std::initializer_list<int> rows) {
  Column c;
  int y = 0;
  for (int r : rows) c.Add(r, y += 10);
  return c;
}

TEST(PdfColumnData, CheckRowNumbers) {
  const struct {
    std::initializer_list<int> rows;
    bool consistent;
  } cases[] = {
      {{3, 3, 4, 4}, true}, {{5, 4, 4, 2}, true}, {{2, 4, 3, 5}, false}, {{7}, false}, {{0, 1, 2, 1, 0}, false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(WithRows(c.rows).CheckRowNumbers(), c.consistent) << c.rows.size();
  }
}

TEST(PdfColumnData, AdjustRemovesTheOutlyingRow) {
  Column c = WithRows({0, 1, 7, 3, 4});
  c.sortType = ColumnData::SortY;
  c.AdjustY();
  EXPECT_EQ(c.Rows(), (std::vector<int>{0, 1, 3, 4}));
  // Along x the same rows are cleaned the same way.
  Column d;
  d.sortType = ColumnData::SortX;
  const int rows[] = {0, 1, 7, 3, 4};
  for (int i = 0; i < 5; ++i) {
    ColumnDataElement e{};
    e.rowNumber = static_cast<std::int8_t>(rows[i]);
    e.start = Point{(i + 1) * 10 * 256, 5 * 256};
    e.end = Point{(i + 1) * 10 * 256, 30 * 256};
    d.elements.Push(e);
  }
  d.AdjustX();
  EXPECT_EQ(d.Rows(), (std::vector<int>{0, 1, 3, 4}));
}

TEST(PdfColumnData, DeleteIrregularWidth) {
  const struct {
    std::initializer_list<int> lengths;
    std::vector<int> kept;  // sorted by start y again afterwards: the order they were added in
  } cases[] = {
      {{10, 100, 100, 100, 100}, {10, 100, 100, 100, 100}},  // element 0 is never examined
      {{100, 100, 100, 100, 130}, {100, 100, 100, 100}},     // 130 > 100 * 19 / 17
      {{60, 80, 100, 100, 100, 100}, {60, 100, 100, 100, 100}},
      {{100, 50, 100}, {100, 50, 100}},  // fewer than four: no short side
  };
  for (const auto& c : cases) {
    Column col;
    col.sortType = ColumnData::SortY;
    int y = 0;
    for (int l : c.lengths) col.Add(90, y += 10, l * 256);
    col.DeleteIrregularWidth();
    EXPECT_EQ(col.Lengths(), c.kept) << c.lengths.size();
  }
  Column empty;
  empty.DeleteIrregularWidth();
  EXPECT_EQ(empty.Count(), 0u);
}

TEST(PdfColumnData, DeleteOneMergesTheClosestPair) {
  Column c;
  c.Add(90, 10);
  c.Add(90, 30);
  c.Add(90, 32);
  c.Add(90, 60);
  c.DeleteOne();
  ASSERT_EQ(c.Count(), 3u);
  EXPECT_EQ(c[1].rowNumber, 90);  // two unknown rows stay unknown
  EXPECT_EQ(c[1].start.y, 31 * 256);
  EXPECT_EQ(c[2].start.y, 60 * 256);
}

TEST(PdfColumnData, SortOrdersByTheSortAxis) {
  Column c;
  c.sortType = ColumnData::SortY;
  for (int y : {50, 10, 40, 20, 30}) c.Add(y / 10, y);
  c.Sort();
  EXPECT_EQ(c.Rows(), (std::vector<int>{1, 2, 3, 4, 5}));
}

TEST(PdfColumnData, RowGeometry) {
  Column c;
  c.sortType = ColumnData::SortY;
  // Rows 2..6, 8 pixels apart, row r centred at y = 20 + 8 r.
  for (int r = 2; r <= 6; ++r) c.Add(r, 20 + 8 * r);
  Point p;
  ASSERT_TRUE(c.CalcRowNumberPoint(4, p));
  EXPECT_EQ(p.y, (20 + 32) * 256);
  EXPECT_FALSE(c.CalcRowNumberPoint(9, p));
  LineSegment s;
  ASSERT_TRUE(c.CalcLineSegment(10, s));
  EXPECT_EQ(s.start.y, 20 * 256);           // row 0 extrapolated
  EXPECT_EQ(s.end.y, (20 + 8 * 9) * 256);   // row 9
  Column same = WithRows({4, 4, 4});
  EXPECT_FALSE(same.CalcLineSegment(10, s));
  unsigned w = 0, h = 0;
  ASSERT_TRUE(c.CalcChebyshevWidth(w));
  EXPECT_EQ(w, 25u * 256u);  // SortY: widths along x
  ASSERT_TRUE(c.CalcChebyshevHeight(h));
  EXPECT_EQ(h, 32u * 256u);
}

TEST(PdfColumnData, NearlyIndexBeyondTheLastElementIsOutside) {
  Column c;
  c.sortType = ColumnData::SortY;
  for (int r = 0; r < 8; ++r) c.Add(r, 20 + 10 * r);
  c.CalcCenterLine();
  Line across;
  Geometry::CalcLine(Point{0, 200 * 256}, Point{100 * 256, 200 * 256}, across);
  unsigned lo = 0, hi = 0;
  std::int32_t dlo = 0, dhi = 0;
  ASSERT_TRUE(c.CalcNearlyIndex(across, lo, dlo, hi, dhi));
  EXPECT_EQ(lo, 6u);
  EXPECT_EQ(hi, 7u);
  unsigned contrast = 0, row = 0;
  bool outside = false;
  GrayImage none{};
  ASSERT_TRUE(c.CalcPickParameter(none, across, contrast, row, outside));
  EXPECT_TRUE(outside);
  // Inside: a crossing at y = 45 lies between rows 2 and 3.
  Geometry::CalcLine(Point{0, 45 * 256}, Point{100 * 256, 45 * 256}, across);
  ASSERT_TRUE(c.CalcPickParameter(none, across, contrast, row, outside));
  EXPECT_FALSE(outside);
  EXPECT_EQ(row, 3u);  // 2.5 rounds up
}

TEST(PdfColumnData, FitOfOneAbscissaIsVertical) {
  Column c;
  c.sortType = ColumnData::SortY;
  for (int r = 0; r < 4; ++r) c.Add(r, 20 + 10 * r, 0);
  c.CalcCenterLine();
  EXPECT_EQ(c.centerLine.b, 0);
  EXPECT_NE(c.centerLine.a, 0);
}

TEST(PdfColumnData, Mod3OfClusterAndRowOfCluster) {
  Mod3OfCluster m;
  m.Push(3);
  m.Push(3);  // assigned already
  m.Push(5);  // no cluster
  m.Push(6);
  m.Push(0);
  EXPECT_EQ(m.count, 3);
  EXPECT_EQ(m.row[1], 0);
  EXPECT_EQ(m.row[2], 1);
  EXPECT_EQ(m.row[0], 2);
  // Cluster 3 on row mod 3 = 2 where the neighbour predicted row 10 (10 mod 3 = 1): row 11.
  Mod3OfCluster r;
  r.Push(0);
  r.Push(6);
  r.Push(3);
  EXPECT_EQ(RowOfCluster(r, 3, 10), 11);
  EXPECT_EQ(RowOfCluster(r, 6, 10), 10);
  EXPECT_EQ(RowOfCluster(r, 0, 10), 9);
}

TEST(PdfColumnData, ColumnGeometryFromAPattern) {
  // A vertical start pattern 34 pixels wide at x 100..134.
  Column c;
  c.sortType = ColumnData::SortY;
  for (int y = 20; y <= 100; y += 10) {
    ColumnDataElement e{};
    e.rowNumber = 90;
    e.start = Point{100 * 256, y * 256};
    e.end = Point{134 * 256, y * 256};
    c.elements.Push(e);
  }
  static CalcEdgePositionSubroutine position;
  static CalcPDFColumnSubroutine sub(position);
  PDFColumn col;
  GrayImage none{};
  ASSERT_TRUE(sub.Start(none, c, 0, false, col));
  EXPECT_EQ(col.width, 34u * 256u);
  EXPECT_FALSE(col.narrow);
  // Module 0 centre lies half a module (1 pixel) inside the first edge, module 16 one inside the second.
  Point p;
  Line across;
  Geometry::CalcLine(Point{0, 50 * 256}, Point{200 * 256, 50 * 256}, across);
  ASSERT_TRUE(Geometry::CalcCrossPoint(across, col.moduleLines[0], p));
  EXPECT_NEAR(p.x, 101 * 256, 2);
  ASSERT_TRUE(Geometry::CalcCrossPoint(across, col.moduleLines[16], p));
  EXPECT_NEAR(p.x, 133 * 256, 2);
  // The column between this one and one 68 pixels further.
  PDFColumn right = col;
  for (Line* l : {&right.firstEdge, &right.secondEdge}) l->Move(Vector{68 * 256, 0});
  right.firstCenter.x += 68 * 256;
  right.lastCenter.x += 68 * 256;
  PDFColumn between;
  ASSERT_TRUE(sub.Start(none, col, right, 0, between));
  EXPECT_EQ(between.width, 34u * 256u);
  // A neighbour extrapolated from a column 16 pixels wide (4351 or less in 1/256 pixel) is refused
  // before any edge is looked for.
  Column thin;
  thin.sortType = ColumnData::SortY;
  for (int y = 20; y <= 100; y += 10) {
    ColumnDataElement e{};
    e.start = Point{100 * 256, y * 256};
    e.end = Point{116 * 256, y * 256};
    thin.elements.Push(e);
  }
  PDFColumn narrow, next;
  ASSERT_TRUE(sub.Start(none, thin, 0, false, narrow));
  EXPECT_TRUE(narrow.narrow);
  EXPECT_FALSE(sub.Start(none, narrow, Vector{256, 0}, 5, false, false, next));
}

}  // namespace
}  // namespace pdf_column_data_test
