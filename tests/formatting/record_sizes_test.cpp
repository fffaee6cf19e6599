// Record sizes the device's 32-bit build has (pointers of four bytes).
#include <gtest/gtest.h>

#include "formatting/decode_data_byte.h"
#include "formatting/gs1_ai.h"

namespace record_sizes_test {

TEST(FormattingRecordSizes, ThirtyTwoBitLayouts) {
  EXPECT_EQ(sizeof(void*), 4u);
  EXPECT_EQ(sizeof(DecodeDataByte), 4u);
  EXPECT_EQ(sizeof(FormatSpecifier), 2u);
  EXPECT_EQ(sizeof(AiTable::AiTableElement), 8u);
  EXPECT_EQ(sizeof(ApplicationIdentifier), 4u);
  EXPECT_EQ(sizeof(ApplicationFormat), 12u);
  EXPECT_EQ(sizeof(ApplicationIdentifierData), 28u);
}

}  // namespace record_sizes_test
