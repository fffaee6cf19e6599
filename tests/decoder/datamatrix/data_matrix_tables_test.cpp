// The Data Matrix constant tables against their construction rules and the verified table files.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "dm_codewords.h"
#include "datamatrix/data_matrix_decoder.h"
#include "datamatrix/data_matrix_version.h"

namespace DEC2DZarn {
namespace data_matrix_tables_test {
namespace {

TEST(DataMatrixSizes, LayoutAndCapacityFollowTheRegions) {
  const auto* table = DataMatrixVersion::versionArray;
  for (unsigned i = 0; i < DataMatrixVersion::NUMBER_OF_VERSION; ++i) {
    const DataMatrixVersion& v = table[i];
    SCOPED_TRACE(i + 1);
    EXPECT_EQ(v.regionsAcross * v.regionsDown, v.regions);
    EXPECT_EQ(v.regionsAcross * v.regionWidth, v.columns);
    EXPECT_EQ(v.regionsDown * v.regionHeight, v.rows);
    EXPECT_EQ(v.mappingWidth, v.regionsAcross * (v.regionWidth - 2));
    EXPECT_EQ(v.mappingHeight, v.regionsDown * (v.regionHeight - 2));
    if (i < 48) {
      // ECC 200: every codeword fills eight modules; a spare 2 x 2 corner at most.
      EXPECT_EQ(v.rows % 2, 0u);
      const unsigned area = v.mappingWidth * v.mappingHeight;
      const unsigned bits = 8 * (v.dataCodewords + v.errorCodewords);
      EXPECT_TRUE(area == bits || area == bits + 4) << area << " " << bits;
      EXPECT_EQ(v.errorCodewords % v.blocks, 0u);
      EXPECT_EQ(v.IsSquare(), i < 24);
    } else {
      EXPECT_EQ(v.rows, 9 + 2 * (i - 48));
      EXPECT_EQ(v.columns, v.rows);
      EXPECT_EQ(v.mappingWidth, v.rows - 2);
      EXPECT_EQ(v.dataCodewords + v.errorCodewords + v.blocks, 0u);
    }
  }
  // Ties go to the earlier entry: 8 x 144 (63 data codewords) before 16 x 64 (62).
  EXPECT_EQ(table[38].rows, 8u);
  EXPECT_EQ(table[38].columns, 144u);
  EXPECT_EQ(table[39].rows, 16u);
  EXPECT_EQ(table[39].columns, 64u);
  // The largest mapping matrix fits the decoder's tables.
  EXPECT_EQ(table[23].mappingWidth, kDataMatrixMaxMapping);
  EXPECT_EQ(table[23].dataCodewords + table[23].errorCodewords, kDataMatrixMaxCodewords);
}

TEST(DataMatrixSizes, SquareEntriesEqualTheVerifiedTable) {
  const auto rows = dmtest::TableFile("datamatrix_square_sizes.csv");
  if (rows.empty()) GTEST_SKIP() << "table files absent";
  ASSERT_EQ(rows.size(), 24u);
  for (const auto& r : rows) {
    const DataMatrixVersion& v = DataMatrixVersion::versionArray[r[0] - 1];
    SCOPED_TRACE(r[0]);
    EXPECT_EQ(static_cast<long>(v.rows), r[1]);
    EXPECT_EQ(static_cast<long>(v.columns), r[2]);
    EXPECT_EQ(static_cast<long>(v.regions), r[3]);
    EXPECT_EQ(static_cast<long>(v.dataCodewords), r[4]);
    EXPECT_EQ(static_cast<long>(v.errorCodewords), r[5]);
    EXPECT_EQ(static_cast<long>(v.blocks), r[6]);
    EXPECT_EQ(static_cast<long>(v.regionsAcross), r[7]);
    EXPECT_EQ(static_cast<long>(v.regionsDown), r[8]);
    EXPECT_EQ(static_cast<long>(v.regionDataWidth), r[9]);
  }
}

// The module loops step quotient and remainder instead of dividing at every cell: from every
// start a loop takes (0 and 1, and a few past a divisor) they equal / and % at every count, for
// every divisor a size has and beyond.
TEST(DataMatrixSizes, SteppedDivisionEqualsTheQuotients) {
  for (unsigned d = 1; d <= 150; ++d) {
    for (unsigned start : {0u, 1u, 2u, d - 1, d, d + 1, 3 * d + 2}) {
      SteppedDivision s(start, d);
      for (unsigned v = start; v < start + 700; ++v, s.Next()) {
        ASSERT_EQ(s.quotient, v / d) << "divisor " << d << " start " << start << " value " << v;
        ASSERT_EQ(s.remainder, v % d) << "divisor " << d << " start " << start << " value " << v;
      }
    }
  }
  for (const DataMatrixVersion& v : DataMatrixVersion::versionArray) {
    for (unsigned d : {v.regionWidth, v.regionHeight, v.regionDataWidth, v.regionDataHeight}) ASSERT_GT(d, 0u);
  }
}

}  // namespace
}  // namespace data_matrix_tables_test
}  // namespace DEC2DZarn
