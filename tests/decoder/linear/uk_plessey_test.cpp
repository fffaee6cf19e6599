#include <gtest/gtest.h>
#include <zint.h>

#include "line_kit.h"
#include "linear/plessey.h"

namespace uk_plessey_test {
namespace {

using namespace DEC2DZarn;
using linetest::LineLook;

// The margins count in half pairs: 20 zint modules at the factory quiet zone.
LineLook Look(double module, double blur, int noise, bool reverse = false, bool invert = false) {
  return linetest::Look(module, blur, noise, reverse, invert, 24);
}

struct UKPlesseyFixture : ::testing::Test {
  linetest::Property prop;
  RateForTuningCalculator tuning;

  linetest::LineRead Decode(const std::string& text, const LineLook& look, unsigned barCapacity = 616) {
    const auto runs = linetest::ZintRuns(BARCODE_PLESSEY, text);
    EXPECT_FALSE(runs.empty()) << text;
    const auto line = linetest::MakeLine(runs, look);
    UKPlesseyDecoder decoder(prop.p.detail, tuning, prop.p.ukPlessey);
    return linetest::ReadLine(decoder, tuning, line, 3, barCapacity);
  }
};

TEST_F(UKPlesseyFixture, ReadsEveryHexDigitAsACameraSeesIt) {
  const auto looks = linetest::CameraLooks(24);
  for (const LineLook& look : looks) {
    prop.v.polarity = look.invert ? kBoth : kPositive;
    const auto r = Decode("0123456789ABCDEF", look);
    ASSERT_TRUE(r.ok) << look.moduleWidth << (look.reverse ? " reversed" : "");
    // The two characters of the cyclic check follow the data.
    EXPECT_EQ(r.text, "0123456789ABCDEF90");
    EXPECT_EQ(r.reversed, look.reverse);
    EXPECT_EQ(r.inverted, look.invert);
    EXPECT_EQ(r.symbology, 19u);
  }
}

TEST_F(UKPlesseyFixture, OutputOptions) {
  struct Case {
    std::uint8_t transmit, spaces, toX;
    const char* data;
    const char* expected;
    unsigned modifier;
  };
  const Case cases[] = {
      {0, 0, 0, "1A2B3C4D5E6F", "1A2B3C4D5E6F", 0},
      {1, 0, 0, "1A2B3C4D5E6F", "1A2B3C4D5E6F7B", 1u << 8},
      // One, two, five and two characters, each followed by a space, then the rest.
      {0, 1, 0, "1A2B3C4D5E6F", "1 A2 B3C4D 5E 6F", 1u << 9},
      {0, 0, 1, "1A2B3C4D5E6F", "1X2B3C4D5E6F", 1u << 10},
      {1, 1, 1, "123", "1 23 0C", 7u << 8},
  };
  for (const Case& c : cases) {
    prop.ukTransmit = c.transmit;
    prop.ukSpaces = c.spaces;
    prop.ukToX = c.toX;
    const auto r = Decode(c.data, Look(2.0, 0, 0));
    ASSERT_TRUE(r.ok) << c.expected;
    EXPECT_EQ(r.text, c.expected);
    EXPECT_EQ(r.modifier, c.modifier);
  }
}

TEST_F(UKPlesseyFixture, LengthCountsTheInsertedSpaces) {
  prop.ukTransmit = 0;
  prop.ukSpaces = 1;
  prop.ukLength = FixedLengthNode{1, {4}, 1, 0xFFFF};
  EXPECT_TRUE(Decode("123", Look(2.0, 0, 0)).ok);  // "1 23"
  prop.ukLength = FixedLengthNode{1, {3}, 1, 0xFFFF};
  EXPECT_FALSE(Decode("123", Look(2.0, 0, 0)).ok);
}

// The check characters of "6" are 2 and B: read from the far end, the last character shows the
// start's pairs 1101 in front of the termination.
TEST_F(UKPlesseyFixture, FarEndStartLikeTheNearStartStillReadsBackwards) {
  for (bool reverse : {false, true}) {
    const auto r = Decode("6", Look(2.0, 0, 0, reverse));
    ASSERT_TRUE(r.ok) << reverse;
    EXPECT_EQ(r.text, "62B");
    EXPECT_EQ(r.reversed, reverse);
  }
}

TEST_F(UKPlesseyFixture, CyclicCheck) {
  UKPlesseyDecoder decoder(prop.p.detail, tuning, prop.p.ukPlessey);
  auto check = [&](std::vector<std::uint32_t> patterns, bool reversed) {
    std::vector<BarSymbol> storage(patterns.size() + 1);
    auto bars = StackInterface<BarSymbol>::Over(storage.data(), static_cast<unsigned>(storage.size()));
    for (std::uint32_t p : patterns) bars.Push(BarSymbol{p, 0, 0, 0, 0, 0});
    return decoder.CheckCheckDigit(bars, reversed);
  };
  // Patterns in bar order: "6" then its check characters 2 and B, and the termination.
  EXPECT_TRUE(check({0x6, 0x4, 0xD, 0x3}, false));
  EXPECT_TRUE(check({0x3, 0xD, 0x4, 0x6}, true));
  EXPECT_FALSE(check({0x6, 0x4, 0xC, 0x3}, false));
  EXPECT_FALSE(check({0x0, 0x0, 0x3}, false));
  EXPECT_TRUE(check({0x8, 0x4, 0xC, 0x0, 0x3, 0x3}, false));  // "123" with 0 and C
}

TEST_F(UKPlesseyFixture, UniformPairsFollowTheCarriedValue) {
  const std::vector<int> runs = {3, 1, 3, 1, 3, 1, 3, 1, 3, 1, 3, 1, 3, 1, 3, 1, 3};
  const auto line = linetest::MakeLine(runs, Look(2.0, 0, 0));
  UKPlesseyPartialScanData w;
  ASSERT_TRUE(w.Set(linetest::At(line, 3)));
  struct Case {
    unsigned previous;
    bool ok;
    unsigned pattern;
  };
  for (const Case& c : {Case{15, true, 0xFF}, Case{0, true, 0x00}, Case{5, false, 0}}) {
    unsigned pattern = 0xAA, reference = 1000;
    EXPECT_EQ(CommonPlesseyPartialScanData::CalcPlesseyPattern(w, false, 0, 8, c.previous, pattern, reference), c.ok);
    if (c.ok) {
      EXPECT_EQ(pattern, c.pattern);
    }
  }
}

TEST_F(UKPlesseyFixture, FullStoresAndSwitchesRefuse) {
  // "123": three characters, two check characters and the termination.
  EXPECT_TRUE(Decode("123", Look(2.0, 0, 0), 6).ok);
  EXPECT_FALSE(Decode("123", Look(2.0, 0, 0), 5).ok);
  prop.v.polarity = kNegative;
  EXPECT_FALSE(Decode("123", Look(2.0, 0, 0)).ok);
  prop.v.polarity = kPositive;
  prop.readUkPlessey = 0;
  EXPECT_FALSE(Decode("123", Look(2.0, 0, 0)).ok);
  prop.readUkPlessey = 1;
  LineLook tight = Look(2.0, 0, 0);
  tight.quietModules = 12;
  EXPECT_FALSE(Decode("123", tight).ok);
}

// The termination is pushed as a symbol but adds nothing to the read's level statistics: a dim
// narrow space in it and a pale last bar (a light element darker than a dark one) leave the tuning
// result of the read without any overlap.
TEST_F(UKPlesseyFixture, TerminationFeedsNoLevelStatistics) {
  const auto runs = linetest::ZintRuns(BARCODE_PLESSEY, "123");
  auto line = linetest::MakeLine(runs, Look(2.0, 0, 0));
  const std::size_t lastBar = line.size() - 4;
  line[lastBar].level = 450;
  line[lastBar - 3].level = 400;  // the space of the termination's third pair
  UKPlesseyDecoder decoder(prop.p.detail, tuning, prop.p.ukPlessey);
  const auto r = linetest::ReadLine(decoder, tuning, line, 3);
  ASSERT_TRUE(r.ok);
  EXPECT_EQ(r.text, "1230C");
  int rate = 0, value = 0;
  signed char sign = 0;
  unsigned extra = 99;
  ASSERT_TRUE(tuning.CalcResult(rate, value, sign, extra));
  EXPECT_EQ(extra, 0u);
}

}  // namespace
}  // namespace uk_plessey_test
