// Recorded zint matrices through the codeword layer, so that the target build checks placement,
// masks, Reed-Solomon and conversion without an encoder library.
#include <gtest/gtest.h>

#include <string>

#include "qr_codeword_fixture.h"
#include "qr_recorded_symbols.h"

namespace qr_recorded_test {
namespace {

using Recorded = qrtest::Fixture;

qrtest::Matrix FromRows(const qrtest::RecordedSymbol& r) {
  qrtest::Matrix m;
  m.ok = true;
  m.n = r.size;
  for (int y = 0; y < r.size; ++y) {
    for (int x = 0; x < r.size; ++x) m.dark.push_back(r.rows[y][x] == '1');
  }
  return m;
}

TEST_F(Recorded, RecordedSymbolsDecodePlainAndTransposed) {
  for (const qrtest::RecordedSymbol& r : qrtest::kRecorded) {
    SCOPED_TRACE(r.data);
    const qrtest::Matrix m = FromRows(r);
    for (bool mirrored : {false, true}) {
      const qrtest::Matrix input = mirrored ? qrtest::Transposed(m) : m;
      ASSERT_TRUE(r.micro ? DecodeMicro(input, mirrored) : DecodeModel2(input, mirrored));
      EXPECT_EQ(Text(), r.data);
      EXPECT_STREQ(label->identifier.aim, "]Q1");
      EXPECT_EQ(label->identifier.codeId, r.micro ? 'j' : 'u');
    }
  }
}

TEST_F(Recorded, RecordedSymbolWithBurstDamageCorrectsUpToItsBudget) {
  // Version 7-Q: six blocks of 14 or 15 data and 18 check codewords, nine errors each.
  qrtest::Matrix m = FromRows(qrtest::kRecorded[2]);
  for (int x = 20; x < 24; ++x) {
    for (int y = 30; y < 34; ++y) m.dark[static_cast<std::size_t>(y) * m.n + x] ^= 1;
  }
  ASSERT_TRUE(DecodeModel2(m, false));
  EXPECT_EQ(Text(), qrtest::kRecorded[2].data);
  for (int x = 9; x < 40; ++x) {
    for (int y = 9; y < 40; ++y) m.dark[static_cast<std::size_t>(y) * m.n + x] = (x + y) % 3 == 0;
  }
  EXPECT_FALSE(DecodeModel2(m, false));
}

}  // namespace
}  // namespace qr_recorded_test
