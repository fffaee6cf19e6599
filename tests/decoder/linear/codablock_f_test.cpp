/*
 * Takes Codablock F symbols drawn by zint through the two decoders that share the work:
 * Code128Decoder reads each row as a line of its own, and CodablockFDecoder files the rows and
 * joins them into one label. Rows stay filed from one FileRows call to the next, so Clear has to
 * come before a new symbol, and Start is called once the rows are in. The row indicator test skips
 * all this and hands a static method ready-made bar words.
 */
#include "linear/codablock_f.h"

#include <gtest/gtest.h>
#include <zint.h>

#include <memory>

#include "line_kit.h"
#include "linear/code128.h"

namespace codablock_f_test {
namespace {

using namespace DEC2DZarn;

struct CodablockFixture : ::testing::Test {
  linetest::Property prop;
  RateForTuningCalculator tuning;
  // The order of these members matters: scratch points into this vector, the distributor is built
  // over scratch and the codablock decoder over the distributor, and C++ initialises members in
  // the order they are declared.
  std::vector<unsigned char> scratchStorage = std::vector<unsigned char>(44 * 64);
  VirtualArray<unsigned char> scratch{scratchStorage.data(), static_cast<unsigned>(scratchStorage.size())};
  SharedMemoryDistributor distributor = SharedMemoryDistributor::Over(scratch);
  CodablockFDecoder codablock{distributor, prop.p.codablockF};
  BarSymbol barStorage[616];
  char dataStorage[8192];
  std::unique_ptr<DecodedLabel> label = std::make_unique<DecodedLabel>();

  void SetUp() override { prop.readCodablock = 1; }

  // Reads every row as the line reader would and files it; false when a row is not taken.
  bool FileRows(const std::vector<std::vector<int>>& rows, std::vector<int> order) {
    Code128Decoder decoder(prop.p.detail, tuning, prop.p.code128, prop.p.gs1_128, prop.p.codablockF, false, false);
    for (int r : order) {
      linetest::LineLook look;
      look.moduleWidth = 2.0;
      look.blur = 1.0;
      look.noise = 5;
      const auto line = linetest::MakeLine(rows[r], look);
      // Both stacks lie over the same storage for every row, so filing must keep its own copy of
      // what it needs before the next row overwrites it.
      auto bars = StackInterface<BarSymbol>::Over(barStorage, 616);
      auto data = StackInterface<char>::Over(dataStorage, 8192);
      tuning.Initialize(true);
      bool inverted = false, reversed = false;
      // Each step works on the result of the one before: bars and direction, then the check digit
      // over those bars, then the text that is filed.
      if (!decoder.ExecuteBinarization(linetest::At(line, 3), bars, inverted, reversed)) return false;
      if (!decoder.CheckCheckDigit(bars, reversed)) return false;
      LabelText out{data, 0, 0};
      if (!decoder.Start(bars, reversed, out)) return false;
      // The place follows the row's number and not the order of reading: row 2 spans y 20 to 28.
      // This lets a test check the corners of the joined label.
      const Region region{{{0, 10 * r}, {100, 10 * r}, {100, 10 * r + 8}, {0, 10 * r + 8}}};
      if (!codablock.AddCode128DecodeResult(out.symbology, out.modifier, data, region, reversed, bars)) return false;
    }
    return true;
  }
};

TEST_F(CodablockFixture, JoinsRowsInAnyOrderAndChecksK1K2) {
  const std::string text = "Codablock F joins rows of Code 128: 0123456789";
  const auto rows = linetest::ZintRowRuns(BARCODE_CODABLOCKF, text, 10);
  ASSERT_GE(rows.size(), 3u);
  std::vector<int> order;
  // Last row first, so the join has to go by the row indicators and not by arrival.
  for (int r = static_cast<int>(rows.size()) - 1; r >= 0; --r) order.push_back(r);
  codablock.Clear();
  ASSERT_TRUE(FileRows(rows, order));
  ASSERT_TRUE(codablock.Start(*label));
  EXPECT_EQ(std::string(label->data, label->DataLength()), text);
  EXPECT_EQ(label->identifier.symbology, SYMBOLOGY_CODABLOCK_F);
  char aim[8] = {};
  label->identifier.GetAIMIdentifier(aim, sizeof aim);
  EXPECT_STREQ(aim, "]O4");
  EXPECT_EQ(label->identifier.GetZarnIdentifier(), 'E');
  EXPECT_EQ(label->region.corner[0].y, 0);
  // The label must reach from the top of the first row to the bottom of the last, with three rows
  // from 0 to 10 * 2 + 8 = 28.
  EXPECT_EQ(label->region.corner[3].y, 10 * static_cast<int>(rows.size() - 1) + 8);
}

// Rows are Code 128 symbols: bytes above 127 come through its FNC4 rule, control bytes through
// code set A, K1 and K2 over the bytes as read.
TEST_F(CodablockFixture, RowsTakeCode128sCharacterRules) {
  // The second text holds a zero byte, so its length of 25 is given; without it the string would
  // end at that byte.
  const std::string texts[] = {std::string("ab\xe9\xe8\xe7\xe6\xe5\xe4\xe3\xe2z0123"),
                               std::string("\x01\x02 \xff\x80\x00 lower UPPER 123456", 25)};
  for (const std::string& text : texts) {
    const auto rows = linetest::ZintRowRuns(BARCODE_CODABLOCKF, text, 10);
    ASSERT_GE(rows.size(), 2u);
    std::vector<int> order;
    for (int r = 0; r < static_cast<int>(rows.size()); ++r) order.push_back(r);
    codablock.Clear();
    ASSERT_TRUE(FileRows(rows, order));
    ASSERT_TRUE(codablock.Start(*label));
    EXPECT_EQ(std::string(label->data, label->DataLength()), text);
  }
}

TEST_F(CodablockFixture, AMissingRowOrAWrongCheckGivesNothing) {
  const auto rows = linetest::ZintRowRuns(BARCODE_CODABLOCKF, "Missing rows are no label at all", 10);
  // With at least three rows, filing only 0 and 2 is certain to leave a gap at row 1.
  ASSERT_GE(rows.size(), 3u);
  codablock.Clear();
  // The rows themselves are sound and must be taken; only the join may refuse.
  ASSERT_TRUE(FileRows(rows, {0, 2}));
  EXPECT_FALSE(codablock.Start(*label));
  // The first row of one symbol with the other rows of another: K1 and K2 do not hold.
  const auto other = linetest::ZintRowRuns(BARCODE_CODABLOCKF, "MISSING rows are no label at all", 10);
  // Equal row counts mean the mixed set below has no gap, which leaves the check characters as the
  // reason to refuse it.
  ASSERT_EQ(other.size(), rows.size());
  codablock.Clear();
  std::vector<int> rest;
  for (int r = 1; r < static_cast<int>(rows.size()); ++r) rest.push_back(r);
  ASSERT_TRUE(FileRows(other, rest));
  ASSERT_TRUE(FileRows(rows, {0}));
  EXPECT_FALSE(codablock.Start(*label));
  ASSERT_TRUE(FileRows(other, {0}));  // a row read again replaces the earlier read
  // There is no Clear after the refusal, so this also needs a failed Start to leave the filed rows
  // in place.
  ASSERT_TRUE(codablock.Start(*label));
  EXPECT_EQ(std::string(label->data, label->DataLength()), "MISSING rows are no label at all");
}

TEST_F(CodablockFixture, RowIndicators) {
  struct Case {
    unsigned selector, indicator;
    bool ok;
    unsigned kind;
    int rows, row;
  };
  // In code set C the first row gives the total as 42 + 2 = 44, and a later row gives its own
  // number as 43 - 41 = 2.
  const Case cases[] = {
      {98, 64, true, 1, 2, 1},    // first row of two
      {98, 11, true, 1, 0, 2},    // row 2
      {99, 42, true, 2, 44, 1},   // CODE C, 42: the first row of 44
      {99, 43, true, 2, 45, 2},   // CODE C, 43: row 2
      {101, 11, false, 0, 0, 0},  // any other selector is no row
  };
  for (const Case& c : cases) {
    // Start A, selector, indicator, check, stop: only the first three are looked at.
    BarSymbol s[5] = {{379, 0, 0, 0, 0, 0}, {0, 0, 0, 0, 0, 0}, {0, 0, 0, 0, 0, 0}, {0, 0, 0, 0, 0, 0}, {453, 0, 0, 0, 0, 0}};
    // Runs ValueOf backwards by trying every ten-bit word, keeping one that has the wanted value
    // and its two lowest bits clear.
    for (unsigned w = 0; w < 1024; ++w) {
      if (Code128Decoder::ValueOf(w) == c.selector && (w & 3) == 0) s[1].value = w;
      if (Code128Decoder::ValueOf(w) == c.indicator && (w & 3) == 0) s[2].value = w;
    }
    auto bars = StackInterface<BarSymbol>::Over(s, 5);
    bars.top = bars.limit;
    unsigned kind = 0;
    int rows = 0, row = 0;
    ASSERT_EQ(CodablockFDecoder::CalcTotalRowsAndRowNumber(false, bars, kind, rows, row), c.ok) << c.indicator;
    // After a refusal the outputs are not compared.
    if (!c.ok) continue;
    EXPECT_EQ(kind, c.kind);
    EXPECT_EQ(row, c.row);
    // Only the first row carries the total; later rows carry their own number, so their total is
    // not looked at.
    if (c.row == 1) {
      EXPECT_EQ(rows, c.rows);
    }
  }
}

}  // namespace
}  // namespace codablock_f_test
