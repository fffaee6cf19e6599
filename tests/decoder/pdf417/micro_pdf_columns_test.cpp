// MicroPDF417 row-address columns: the row address character in both directions, the cyclic
// address ranges, the vote on the symbol size (3 and 4 columns told apart by their spacing), the
// choice of left, centre and right columns and the row numbering across the 52 → 1 wrap.
#include <gtest/gtest.h>

#include <cstdint>

#include "pdf417/micro_pdf_columns.h"

namespace micro_pdf_columns_test {
namespace {

using namespace DEC2DZarn;

// A window over the six elements of a 10-bit pattern word, m 1/256 units per module, bars grown
// by `grow` (1/256 units).
MicroPDFPartialScanData Window(unsigned pattern, int m, int grow) {
  MicroPDFPartialScanData w;
  int k = 0, run = 0, position = 1000;
  unsigned previous = (pattern >> 9) & 1u;
  auto close = [&](unsigned bit) {
    const int width = run * m + (bit == 0 ? grow : -grow);
    w.elements[k] = PartialScanElement{bit != 0, bit != 0 ? 900 : 100, position, position + width, run, width};
    position += width;
    ++k;
  };
  for (int b = 9; b >= 0; --b) {
    const unsigned bit = (pattern >> b) & 1u;
    if (bit != previous) {
      close(previous);
      run = 0;
      previous = bit;
    }
    ++run;
  }
  close(previous);
  w.count = 6;
  w.contrast = 800;
  return w;
}

int NarrowestBar(unsigned pattern) {
  int narrowest = 10, run = 0;
  for (int b = 9; b >= -1; --b) {
    const unsigned bit = b >= 0 ? (pattern >> b) & 1u : 1u;
    if (bit == 0) {
      ++run;
    } else if (run > 0) {
      if (run < narrowest) narrowest = run;
      run = 0;
    }
  }
  return narrowest;
}

TEST(MicroPdfRowAddress, EveryPatternReadsInBothDirections) {
  unsigned seen = 0, ambiguous = 0;
  for (unsigned index = 0; index < 256; ++index) {
    const std::uint8_t entry = MicroPDFCharacterTable::table[index];
    if (entry == MicroPDFCharacterTable::kNone) continue;
    ++seen;
    const unsigned pattern = index * 2 + 1;
    for (int m : {256 * 2, 256 * 3 + 100, 256 * 5}) {
      for (int grow : {0, m / 5, -m / 5}) {
        const MicroPDFPartialScanData w = Window(pattern, m, grow);
        BarSymbolForPDF out{};
        ASSERT_TRUE(w.CalcBarSymbol(false, out)) << index << " " << m << " " << grow;
        EXPECT_EQ(out.pattern, pattern);
        EXPECT_EQ(MicroPDFPartialScanData::Lookup(out.pattern), entry);
        EXPECT_EQ(out.moduleWidth, static_cast<unsigned>((out.end - out.begin) / 10));
        // Edge-to-similar-edge distances cannot tell a pattern whose bars are all two modules or
        // wider from the same pattern with every bar one module narrower; when that narrower
        // reading is a row address read backwards, the two-direction form takes it.
        BarSymbolForPDF forward{}, backward{};
        ASSERT_TRUE(w.CalcBarSymbol(forward, backward));
        EXPECT_EQ(backward.pattern, MicroPDFPartialScanData::Reversed(forward.pattern));
        if (forward.pattern != pattern) {
          ++ambiguous;
          EXPECT_GE(NarrowestBar(pattern), 2) << index;
          EXPECT_NE(MicroPDFPartialScanData::Lookup(backward.pattern), MicroPDFCharacterTable::kNone);
        }
        // The pattern lying the other way along the line, read from the window's far end.
        MicroPDFPartialScanData back = w;
        int position = 1000;
        for (int k = 0; k < 6; ++k) {
          PartialScanElement e = w.elements[5 - k];
          const int width = e.Width();
          e.begin = position;
          e.end = position + width;
          position += width;
          back.elements[k] = e;
        }
        BarSymbolForPDF reversed{};
        ASSERT_TRUE(back.CalcBarSymbol(true, reversed)) << index;
        EXPECT_EQ(reversed.pattern, pattern);
      }
    }
  }
  EXPECT_LT(ambiguous, seen * 9 / 4);
  EXPECT_EQ(seen, 104u);
}

TEST(MicroPdfRowAddress, ReversedPatternKeepsBarFirst) {
  // 10 modules bar-first, space-last stay so when read backwards.
  const unsigned p = 0b0011100011u;
  const unsigned r = MicroPDFPartialScanData::Reversed(p);
  EXPECT_EQ(r >> 9, 0u);
  EXPECT_EQ(r & 1u, 1u);
  EXPECT_EQ(MicroPDFPartialScanData::Reversed(r), p);
}

const MicroPDFVersionTable::Element* Find(unsigned columns, unsigned rows, bool ccA) {
  for (const auto& e : MicroPDFVersionTable::table) {
    if (e.columns == columns && e.rows == rows && (e.ccA != 0) == ccA) return &e;
  }
  return nullptr;
}

TEST(MicroPdfSizes, AddressRangesWrapAfter52) {
  // 4 columns, 4 rows: left addresses 47-50, centre 19-22 (47 + 24 → 71 → 19), right 43-46.
  const MicroPDFVersionTable::Element* e = Find(4, 4, false);
  ASSERT_NE(e, nullptr);
  EXPECT_TRUE(IsIncluding(*e, kFinderLeft, 47));
  EXPECT_TRUE(IsIncluding(*e, kFinderLeft, 50));
  EXPECT_FALSE(IsIncluding(*e, kFinderLeft, 51));
  EXPECT_TRUE(IsIncluding(*e, kFinderCentre, 19));
  EXPECT_FALSE(IsIncluding(*e, kFinderCentre, 23));
  EXPECT_TRUE(IsIncluding(*e, kFinderRight, 43));
  // Two columns have no centre; the right column is position 1 of the step.
  const MicroPDFVersionTable::Element* two = Find(2, 26, false);  // left 27, step 8: right 35
  ASSERT_NE(two, nullptr);
  EXPECT_FALSE(IsIncluding(*two, kFinderCentre, 30));
  EXPECT_TRUE(IsIncluding(*two, kFinderRight, 35));
  EXPECT_TRUE(IsIncluding(*two, kFinderRight, 8));   // 35 + 25 = 60 → 8
  EXPECT_FALSE(IsIncluding(*two, kFinderRight, 9));
  // 52 then 1: consecutive rows of that right column.
  EXPECT_TRUE(IsIncluding(*two, kFinderRight, 52));
  EXPECT_TRUE(IsIncluding(*two, kFinderRight, 1));
  EXPECT_FALSE(IsIncluding(*two, kFinderRight, 34));
}

TEST(MicroPdfSizes, EnoughVotes) {
  struct Case {
    unsigned columns, rows;
    bool ccA;
    unsigned votes;
    bool enough;
  } cases[] = {
      {1, 11, false, 11, true}, {1, 11, false, 10, false}, {3, 6, false, 9, true}, {3, 6, false, 8, false},
      {3, 6, true, 6, true},    {3, 6, true, 5, false},    {4, 6, false, 9, true}, {4, 6, false, 8, false},
  };
  for (const Case& c : cases) {
    const MicroPDFVersionTable::Element* e = Find(c.columns, c.rows, c.ccA);
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(IsEnableCount(*e, c.votes), c.enough) << c.columns << "x" << c.rows << " " << c.votes;
  }
}

// A row-address column as the finder search leaves it: one observation per row, running numbers.
void MakeColumn(MicroFinderColumnData& column, bool centre, unsigned firstAddress, unsigned rows, int x,
                int moduleWidth) {
  FinderCandidate candidate{};
  candidate.code = centre ? 64 + firstAddress : firstAddress;
  candidate.segment = LineSegment{Point{x, 2560}, Point{x + 10 * moduleWidth, 2560}};
  column.Start(candidate);
  column.sortType = ColumnData::SortY;
  for (unsigned r = 0; r < rows; ++r) {
    const unsigned running = firstAddress + r;
    const unsigned address = (running - 1) % 52 + 1;
    const int y = 2560 + static_cast<int>(r) * 1024;
    column.Push(LineSegment{Point{x, y}, Point{x + 10 * moduleWidth, y}}, 400, address, static_cast<int>(running));
  }
}

TEST(MicroPdfSizes, ThreeAndFourColumnsToldApartBySpacing) {
  // 6 rows, left start 1, step 0: the 3- and 4-column sizes collect the same votes.
  static MicroPDFVersionBallotBox::Entry store[MicroPDFVersionBallotBox::kEntries];
  const MicroPDFVersionBallotBox ballot(store);
  static MicroFinderColumnDataStack stack;
  const int m = 3 * 256;
  for (unsigned dataBetween : {1u, 2u}) {
    stack.Clear();
    MicroFinderColumnData* left = stack.PushSlot();
    MicroFinderColumnData* centre = stack.PushSlot();
    MicroFinderColumnData* right = stack.PushSlot();
    MakeColumn(*left, false, 1, 6, 2560, m);
    const int centreX = 2560 + (10 + 17 * static_cast<int>(dataBetween)) * m;
    MakeColumn(*centre, true, 1, 6, centreX, m);
    MakeColumn(*right, false, 1, 6, centreX + (10 + 17 * (4 - static_cast<int>(dataBetween))) * m, m);
    unsigned n = 0;
    ASSERT_TRUE(MicroFinderColumnDataStack::CalcDataColumnsBetween(*left, *centre, n));
    EXPECT_EQ(n, dataBetween);
    ballot.Reset();
    MicroPDFVersionTable::Element e{};
    Mod3OfCluster mod3;
    ASSERT_TRUE(stack.GetMicroPDFVersion(ballot, left, centre, right, e, mod3));
    EXPECT_EQ(e.columns, dataBetween == 1 ? 3 : 4);
    EXPECT_EQ(e.rows, 6);
    EXPECT_EQ(e.ccA, 0);
    // Start 1: row 0 uses cluster 0, row 1 cluster 3, row 2 cluster 6.
    EXPECT_EQ(mod3.count, 3);
    EXPECT_EQ(mod3.row[0], 0);
    EXPECT_EQ(mod3.row[1], 1);
    EXPECT_EQ(mod3.row[2], 2);
  }
  // A spacing of neither one nor two data columns chooses no size.
  stack.Clear();
  MicroFinderColumnData* left = stack.PushSlot();
  MicroFinderColumnData* centre = stack.PushSlot();
  MakeColumn(*left, false, 1, 6, 2560, m);
  MakeColumn(*centre, true, 1, 6, 2560 + (10 + 17 * 4) * m, m);
  ballot.Reset();
  MicroPDFVersionTable::Element e{};
  Mod3OfCluster mod3;
  EXPECT_FALSE(stack.GetMicroPDFVersion(ballot, left, centre, nullptr, e, mod3));
  // A left column alone chooses nothing.
  EXPECT_FALSE(stack.GetMicroPDFVersion(ballot, left, nullptr, nullptr, e, mod3));
}

TEST(MicroPdfColumns, RowNumbersAcrossTheWrap) {
  // One column of 17 rows starting at address 36: running numbers 36 … 52, 53 (= 1).
  const MicroPDFVersionTable::Element* one = Find(1, 17, false);
  ASSERT_NE(one, nullptr);
  static MicroFinderColumnData column;
  MakeColumn(column, false, 36, 17, 2560, 768);
  // An observation of a row that is no row of this size (running 60 → address 8) is removed.
  column.Push(LineSegment{Point{2560, 30000}, Point{10240, 30000}}, 400, 8, 60);
  ASSERT_EQ(column.Count(), 18u);
  EXPECT_EQ(column.CountRows(), 18u);
  EXPECT_EQ(column.CountSkippedRows(), 60u - 52u - 1u);
  column.SetRowNumbers(kFinderLeft, *one);
  ASSERT_EQ(column.Count(), 17u);
  for (unsigned i = 0; i < 17; ++i) EXPECT_EQ(column[i].rowNumber, static_cast<int>(i)) << i;
  EXPECT_EQ(column[16].value, 52);
}

TEST(MicroPdfColumns, PushKeepsOneSlotFree) {
  static MicroFinderColumnData column;
  MakeColumn(column, false, 1, 0, 0, 768);
  for (int k = 0; k < 200; ++k) {
    column.Push(LineSegment{Point{0, k * 256}, Point{7680, k * 256}}, 400, 1 + static_cast<unsigned>(k % 52), k % 90);
  }
  EXPECT_LT(column.Count(), MicroFinderColumnData::kCapacity);
  EXPECT_GE(column.Count(), MicroFinderColumnData::kCapacity - 1);
}

TEST(MicroPdfColumns, ChoiceOfLeftCentreAndRight) {
  static MicroFinderColumnDataStack stack;
  const int m = 768;
  const MicroFinderColumnData *left = nullptr, *centre = nullptr, *right = nullptr;
  bool negative = true;
  // Left, centre, right in scan order.
  stack.Clear();
  MakeColumn(*stack.PushSlot(), false, 1, 6, 0, m);
  MakeColumn(*stack.PushSlot(), true, 1, 6, 30000, m);
  MakeColumn(*stack.PushSlot(), false, 1, 6, 60000, m);
  ASSERT_TRUE(stack.GetLeftCenterRightColumnDataPtr(left, centre, right, negative));
  EXPECT_EQ(left, &stack.columns[0]);
  EXPECT_EQ(centre, &stack.columns[1]);
  EXPECT_EQ(right, &stack.columns[2]);
  EXPECT_FALSE(negative);
  // A lone centre column read forwards is dropped; read backwards it is kept.
  stack.Clear();
  MakeColumn(*stack.PushSlot(), true, 1, 6, 30000, m);
  EXPECT_FALSE(stack.GetLeftCenterRightColumnDataPtr(left, centre, right, negative));
  stack.columns[0].reverse = true;
  ASSERT_TRUE(stack.GetLeftCenterRightColumnDataPtr(left, centre, right, negative));
  EXPECT_EQ(centre, &stack.columns[0]);
  EXPECT_EQ(left, nullptr);
  EXPECT_EQ(right, nullptr);
  // Both side columns before the centre: the centre is dropped.
  stack.Clear();
  MakeColumn(*stack.PushSlot(), false, 1, 6, 0, m);
  MakeColumn(*stack.PushSlot(), false, 1, 5, 20000, m);
  MakeColumn(*stack.PushSlot(), true, 1, 6, 40000, m);
  ASSERT_TRUE(stack.GetLeftCenterRightColumnDataPtr(left, centre, right, negative));
  EXPECT_EQ(centre, nullptr);
  EXPECT_EQ(left, &stack.columns[0]);
  EXPECT_EQ(right, &stack.columns[1]);
  // Both after a stronger centre: the better side column becomes the right one, no left.
  stack.Clear();
  MakeColumn(*stack.PushSlot(), true, 1, 8, 0, m);
  MakeColumn(*stack.PushSlot(), false, 1, 7, 20000, m);
  MakeColumn(*stack.PushSlot(), false, 1, 5, 40000, m);
  ASSERT_TRUE(stack.GetLeftCenterRightColumnDataPtr(left, centre, right, negative));
  EXPECT_EQ(centre, &stack.columns[0]);
  EXPECT_EQ(right, &stack.columns[1]);
  EXPECT_EQ(left, nullptr);
  // Light-on-dark columns win when only they exist.
  stack.Clear();
  MakeColumn(*stack.PushSlot(), false, 1, 6, 0, m);
  MakeColumn(*stack.PushSlot(), false, 1, 6, 40000, m);
  stack.columns[0].negative = stack.columns[1].negative = true;
  ASSERT_TRUE(stack.GetLeftCenterRightColumnDataPtr(left, centre, right, negative));
  EXPECT_TRUE(negative);
  EXPECT_EQ(left, &stack.columns[0]);
  EXPECT_EQ(right, &stack.columns[1]);
}

}  // namespace
}  // namespace micro_pdf_columns_test
