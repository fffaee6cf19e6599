// Row indicators: the parameter votes, the cluster order along a column, row numbers, and the scan
// reader on zint scenes (the symbol's rows, columns and level from the indicators alone).
#include <gtest/gtest.h>

#include <initializer_list>
#include <vector>

#include "pdf417/pdf_row_indicator.h"
#include "pdf_pipeline_scene.h"

namespace pdf_row_indicator_test {
namespace {

using namespace DEC2DZarn;
using namespace pdftest;

TEST(PdfRowIndicator, VoteTable) {
  ParameterVoteTable t;
  unsigned out = 99;
  EXPECT_FALSE(t.Decide(out));
  t.Push(4, 2);
  t.Push(7, 1);
  t.Push(4, 1);
  ASSERT_TRUE(t.Decide(out));
  EXPECT_EQ(out, 4u);
  t.Push(7, 2);  // 3 against 3: a tie for the top fails
  EXPECT_FALSE(t.Decide(out));
  ParameterVoteTable full;
  for (int k = 0; k < 40; ++k) full.Push(k, 1);
  EXPECT_EQ(full.count, ParameterVoteTable::kCapacity);
}

TEST(PdfRowIndicator, VotesOfTheThreeParameters) {
  const struct {
    const char* name;
    unsigned a, b, c;  // keys voted once each, weight 2
    bool tieInB;
    bool decided;
    unsigned rows, columns, level;
  } cases[] = {
      {"10 rows, 4 columns, level 2", 3, 3, 6, false, true, 10, 4, 2},
      {"tie in one table", 3, 3, 6, true, false, 0, 0, 0},
      {"level 9 in 30 x 90", 29, 29, 29, false, true, 90, 30, 9},
      {"level 9 too small: 1024 >= 9 x 30", 29, 2, 29, false, false, 0, 0, 0},
      {"level 2 in 2 x 2 refused", 1, 0, 7, false, false, 0, 0, 0},
  };
  for (const auto& c : cases) {
    RowIndicatorVotes v;
    v.Clear();
    v.a.Push(static_cast<int>(c.a), 2);
    v.b.Push(static_cast<int>(c.b), 2);
    v.c.Push(static_cast<int>(c.c), 2);
    if (c.tieInB) v.b.Push(static_cast<int>(c.b) + 1, 2);
    DecodeParameterForPDF p;
    EXPECT_EQ(v.Decide(p), c.decided) << c.name;
    if (!c.decided) continue;
    EXPECT_EQ(p.rows, c.rows) << c.name;
    EXPECT_EQ(p.columns, c.columns) << c.name;
    EXPECT_EQ(p.level, c.level) << c.name;
  }
  // The tables a reading votes in, by side and cluster.
  RowIndicatorVotes v;
  EXPECT_EQ(v.For(false, 0), &v.b);
  EXPECT_EQ(v.For(false, 3), &v.c);
  EXPECT_EQ(v.For(false, 6), &v.a);
  EXPECT_EQ(v.For(true, 0), &v.a);
  EXPECT_EQ(v.For(true, 3), &v.b);
  EXPECT_EQ(v.For(true, 6), &v.c);
  EXPECT_EQ(v.For(true, 4), nullptr);
}

// A left row-indicator column of a 10-row, 4-column, level-2 symbol (A 3, B 3, C 6), rows in order.
struct Indicators : RowIndicatorColumnData {
  Indicators(bool right, std::initializer_list<int> rows, bool upward = false) {
    Empty();
    rightSide = right;
    sortType = SortY;
    a = 3, b = 3, c = 6;
    valid = true;
    int y = upward ? 300 : 0;
    for (int r : rows) {
      // Standard cluster of row r: 0, 3, 6 for r mod 3 = 0, 1, 2.
      const int cluster = 3 * (r % 3);
      unsigned v = 0;
      switch (cluster) {
        case 0: v = right ? a : b; break;
        case 3: v = right ? b : c; break;
        default: v = right ? c : a; break;
      }
      ColumnDataElement e{};
      e.value = static_cast<std::uint16_t>(30 * (r / 3) + v);
      e.cluster = cluster;
      e.score = 1;
      y += upward ? -10 : 10;
      e.start = Point{10 * 256, y * 256};
      e.end = Point{35 * 256, y * 256};
      elements.Push(e);
    }
  }
};

TEST(PdfRowIndicator, ClusterOrderAndRows) {
  Indicators down(false, {0, 0, 1, 1, 2, 3, 4, 5, 6, 7, 8, 9});
  Mod3OfCluster m;
  ASSERT_TRUE(down.CalcMod3OfCluster(m));
  EXPECT_EQ(m.row[0], 0);
  EXPECT_EQ(m.row[1], 1);
  EXPECT_EQ(m.row[2], 2);
  EXPECT_EQ(down.CalcRowCount(), 10u);
  // Read from bottom to top (a symbol upside down): row groups fall along the stack, 2 - x.
  Indicators up(false, {9, 8, 7, 6, 5, 4, 3, 2, 1, 0});
  ASSERT_TRUE(up.CalcMod3OfCluster(m));
  EXPECT_EQ(m.row[2], 2);  // cluster 6, met first in its group, is row mod 3 = 2
  EXPECT_EQ(m.row[1], 1);
  EXPECT_EQ(m.row[0], 0);
  // One row group only (a symbol of up to three rows): no direction, so no order either.
  Indicators single(false, {0, 1, 2});
  EXPECT_FALSE(single.CalcMod3OfCluster(m));
  EXPECT_EQ(m.count, 0);
  // Never three clusters inside one row group: no order.
  Indicators sparse(false, {0, 4, 8});
  EXPECT_FALSE(sparse.CalcMod3OfCluster(m));
  // A value that does not fit the parameters is dropped; unchecked columns keep everything.
  Indicators odd(true, {0, 1, 2, 3});
  odd[1].value = 29;
  odd.DeleteIrregular();
  EXPECT_EQ(odd.Count(), 3u);
  odd.valid = false;
  EXPECT_TRUE(odd.CheckValue(777, 3));
  EXPECT_EQ(Indicators(false, {0, 1}).CalcRowCount(), 0u);  // fewer than three elements
}

TEST(PdfRowIndicator, RowNumbersDropRowsBeyondTheSymbol) {
  Indicators col(false, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9});
  // A reading of row group 3 cluster 3 would be row 10 of a 10-row symbol.
  ColumnDataElement extra = col[9];
  extra.value = static_cast<std::uint16_t>(30 * 3 + col.c);
  extra.cluster = 3;
  col.elements.Push(extra);
  Mod3OfCluster m;
  ASSERT_TRUE(col.CalcMod3OfCluster(m));
  col.SetRowNumber(m);
  ASSERT_EQ(col.Count(), 10u);
  for (unsigned i = 0; i < 10; ++i) EXPECT_EQ(col[i].rowNumber, static_cast<int>(i));
}

TEST(PdfRowIndicator, FinishUsesTheDefaultOrderAndDropsAnUnusableSide) {
  Indicators left(false, {0, 1});  // too few rows
  Indicators right(true, {0, 1, 2, 3, 4, 5, 6, 7});
  DecodeParameterForPDF p;
  p.Set(3, 3, 6);
  Mod3OfCluster m;  // no order found: the standard one
  ASSERT_TRUE(RowIndicatorReading::Finish(left, right, m, p));
  EXPECT_EQ(m.count, 3);
  EXPECT_EQ(left.Count(), 0u);
  EXPECT_EQ(right.Count(), 8u);
  EXPECT_EQ(right[7].rowNumber, 7);
}

struct IndicatorRig {
  RowIndicatorColumnData left, right;
  RowIndicatorScanSubroutine scan{TheRig().buffers[0], TheRig().scan};
  CalcEdgePositionSubroutine position;
  CalcPDFColumnSubroutine columns{position};
  PDFColumnScanSubroutine::Work cellWork;
  PDFColumnScanSubroutine cells{TheRig().scan, &cellWork};
  CalcSegmentScoreSubroutine score;
  PDFColumnPickSubroutine::Work pickWork;
  PDFColumnPickSubroutine pickColumn{score, nullptr, &pickWork};
  RowIndicatorPickSubroutine pick{columns, cells, pickColumn};
  IndicatorRig() {
    right.rightSide = true;
    PDFCharacterTable::Initialize();
  }
};

// Both readers on the same scenes: the parameters, the standard cluster order, rows along the column.
TEST(PdfRowIndicator, ReadersFindTheSymbolParameters) {
  static IndicatorRig* rig = new IndicatorRig;
  const struct {
    const char* name;
    double angle, module;
    int columns, level;
    bool invert;
  } cases[] = {
      {"4 columns level 2", 0, 2.5, 4, 2, false},
      {"upside down", 180, 2.5, 4, 2, false},
      {"rotated 90", 90, 2.5, 3, 3, false},
      {"2 px, level 5", 0, 2.0, 6, 5, false},
      {"light on dark", 0, 2.5, 4, 2, true},
      {"rotated 30", 30, 3.0, 3, 1, false},
  };
  for (const auto& c : cases) {
    const testkit::Scene s = Render(c.angle, c.invert, c.module, c.columns, c.level);
    ASSERT_TRUE(s.ok) << s.error;
    const GrayImage image = ImageOf(s);
    Rig& finder = TheRig();
    finder.columns.Clear();
    ASSERT_EQ(finder.search.Start(image, LineThrough(s, image), 5, true, false, true, !c.invert, c.invert, false,
                                  finder.columns),
              1);
    const StartStopColumnData *start = nullptr, *stop = nullptr;
    bool negative = false;
    ASSERT_TRUE(finder.columns.GetStartStopColumnDataPtr(start, stop, negative)) << c.name;
    Vector code;
    ASSERT_TRUE(CalcCodeVectorSubroutine::Start(start, stop, code)) << c.name;
    for (int reader = 0; reader < 2; ++reader) {
      const std::string name = std::string(c.name) + (reader == 0 ? " (scan)" : " (pick)");
      Mod3OfCluster m;
      DecodeParameterForPDF p;
      const bool ok = reader == 0 ? rig->scan.Start(image, code, start, stop, negative, rig->left, rig->right, m, p)
                                  : rig->pick.Start(image, code, start, stop, negative, rig->left, rig->right, m, p);
      ASSERT_TRUE(ok) << name;
      EXPECT_EQ(p.rows, static_cast<unsigned>(s.rows)) << name;
      EXPECT_EQ(p.columns, static_cast<unsigned>(c.columns)) << name;
      EXPECT_EQ(p.level, static_cast<unsigned>(c.level)) << name;
      // The standard order: cluster 0 on row 0, 3 on row 1, 6 on row 2.
      EXPECT_EQ(m.row[0], 0) << name;
      EXPECT_EQ(m.row[1], 1) << name;
      EXPECT_EQ(m.row[2], 2) << name;
      EXPECT_GT(rig->left.CalcRowCount() + rig->right.CalcRowCount(), p.rows) << name;
      EXPECT_TRUE(rig->left.CheckRowNumbers()) << name;
    }
  }
}

}  // namespace
}  // namespace pdf_row_indicator_test
