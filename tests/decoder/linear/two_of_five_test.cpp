#include "linear/two_of_five.h"

#include <gtest/gtest.h>
#include <zint.h>

#include "line_kit.h"

namespace {

using namespace DEC2DZarn;
using linetest::LineLook;

struct TwoOfFiveFixture : ::testing::Test {
  linetest::Property prop;
  RateForTuningCalculator tuning;

  linetest::LineRead Decode(int symbology, const std::string& text, const LineLook& look) {
    const auto runs = linetest::ZintRuns(symbology, text);
    EXPECT_FALSE(runs.empty());
    const TwoOfFiveDecoder decoder(prop.p.detail, tuning, prop.p.twoOfFive);
    return linetest::ReadLine(decoder, tuning, linetest::MakeLine(runs, look), 3);
  }
};

using linetest::Look;

TEST_F(TwoOfFiveFixture, DigitTableFollowsTheWeights) {
  // 1-2-4-7 weights with parity: 0 is n n W W n, 1 is W n n n W, 7 is n n n W W.
  EXPECT_EQ(TwoOfFiveDecoder::Digit(0b00110), 0u);
  EXPECT_EQ(TwoOfFiveDecoder::Digit(0b10001), 1u);
  EXPECT_EQ(TwoOfFiveDecoder::Digit(0b00011), 7u);
  EXPECT_EQ(TwoOfFiveDecoder::Digit(0b10101), 255u);
}

TEST_F(TwoOfFiveFixture, InterleavedAsACameraSeesIt) {
  const LineLook looks[] = {Look(2.0, 0, 0), Look(1.6, 1.5, 8), Look(2.4, 2.5, 12), Look(1.9, 2.0, 8, true),
                            Look(2.2, 2.0, 8, false, true)};
  for (const LineLook& look : looks) {
    prop.v.polarity = look.invert ? kBoth : kPositive;
    const linetest::LineRead r = Decode(BARCODE_C25INTER, "0123456789", look);
    ASSERT_TRUE(r.ok) << look.moduleWidth << (look.reverse ? " reversed" : "");
    EXPECT_EQ(r.text, "0123456789");
    EXPECT_EQ(r.reversed, look.reverse);
    EXPECT_EQ(r.symbology, 7u);
  }
}

TEST_F(TwoOfFiveFixture, Itf14WithItsCheckDigit) {
  prop.i25Check = 1;
  linetest::LineRead r = Decode(BARCODE_ITF14, "1234567890123", Look(2.0, 1.0, 5));
  ASSERT_TRUE(r.ok);
  EXPECT_EQ(r.text, "12345678901231");
  EXPECT_EQ(r.modifier, 1u);
  prop.i25Transmit = 0;
  r = Decode(BARCODE_ITF14, "1234567890123", Look(2.0, 0, 0));
  ASSERT_TRUE(r.ok);
  EXPECT_EQ(r.text, "1234567890123");
  EXPECT_EQ(r.modifier, 3u);
  // A wrong check digit fails.
  prop.i25Transmit = 1;
  EXPECT_FALSE(Decode(BARCODE_C25INTER, "12345678901234", Look(2.0, 0, 0)).ok);
}

TEST_F(TwoOfFiveFixture, IndustrialMatrixAndIataBothWays) {
  struct Case {
    const char* name;
    int symbology;
    std::uint32_t number;
  };
  const Case cases[] = {{"industrial", BARCODE_C25IND, 6}, {"matrix", BARCODE_C25STANDARD, 9}, {"iata", BARCODE_C25IATA, 11}};
  const LineLook looks[] = {Look(2.0, 0, 0), Look(1.7, 1.5, 6), Look(2.2, 2.0, 8, true)};
  for (const Case& c : cases) {
    for (const LineLook& look : looks) {
      const linetest::LineRead r = Decode(c.symbology, "13579024680", look);
      ASSERT_TRUE(r.ok) << c.name << " " << look.moduleWidth << (look.reverse ? " reversed" : "");
      EXPECT_EQ(r.text, "13579024680") << c.name;
      EXPECT_EQ(r.symbology, c.number) << c.name;
      EXPECT_EQ(r.reversed, look.reverse) << c.name;
    }
  }
}

TEST_F(TwoOfFiveFixture, LengthAndReadSwitch) {
  prop.i25Length = FixedLengthNode{1, {6}, 1, 0xFFFF};
  EXPECT_TRUE(Decode(BARCODE_C25INTER, "123456", Look(2.0, 0, 0)).ok);
  EXPECT_FALSE(Decode(BARCODE_C25INTER, "12345678", Look(2.0, 0, 0)).ok);
  prop.readInterleaved = 0;
  EXPECT_FALSE(Decode(BARCODE_C25INTER, "123456", Look(2.0, 0, 0)).ok);
}

}  // namespace
