#include "linear/code39.h"

#include <gtest/gtest.h>
#include <zint.h>

#include "line_kit.h"

namespace {

using namespace DEC2DZarn;
using linetest::LineLook;

// Bar/space runs of any Code 39 character sequence (start and stop included), composed from the
// characters zint draws, one narrow gap between characters.
std::vector<int> Compose(const std::string& characters) {
  std::vector<int> runs;
  for (char c : characters) {
    const std::string one(1, c == '*' ? '-' : c);
    const auto r = linetest::ZintRuns(BARCODE_CODE39, one);
    std::vector<int> glyph(r.begin() + (c == '*' ? 0 : 10), r.begin() + (c == '*' ? 9 : 19));
    if (!runs.empty()) runs.push_back(1);
    runs.insert(runs.end(), glyph.begin(), glyph.end());
  }
  return runs;
}

struct Code39Fixture : ::testing::Test {
  linetest::Property prop;
  RateForTuningCalculator tuning;

  linetest::LineRead Decode(const std::vector<int>& runs, const LineLook& look) {
    const Code39Decoder decoder(prop.p.detail, tuning, prop.p.code39);
    // A Code 39 symbol begins with a bar whichever way it lies.
    return linetest::ReadLine(decoder, tuning, linetest::MakeLine(runs, look), 3);
  }
};

using linetest::Look;

TEST_F(Code39Fixture, ReadsEveryCharacterAsACameraSeesIt) {
  const std::string all = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ-. $/+%";
  const LineLook looks[] = {Look(2.0, 0, 0), Look(1.5, 1.8, 8), Look(2.3, 2.5, 15), Look(1.8, 2.0, 10, true),
                            Look(2.1, 2.0, 10, false, true)};
  for (const LineLook& look : looks) {
    prop.v.polarity = look.invert ? kBoth : kPositive;
    const linetest::LineRead r = Decode(linetest::ZintRuns(BARCODE_CODE39, all), look);
    ASSERT_TRUE(r.ok) << look.moduleWidth;
    EXPECT_EQ(r.text, all);
    EXPECT_EQ(r.reversed, look.reverse);
    EXPECT_EQ(r.symbology, 1u);
    EXPECT_EQ(r.modifier, 0u);
  }
}

TEST_F(Code39Fixture, FullAsciiReadsAll128Codes) {
  prop.code39FullAscii = kEnable;
  // zint takes at most 85 characters a symbol: four symbols cover the codes 0-127.
  for (int from = 0; from < 128; from += 32) {
    std::string part;
    for (int c = from; c < from + 32; ++c) part.push_back(static_cast<char>(c));
    const auto runs = linetest::ZintRuns(BARCODE_EXCODE39, part);
    ASSERT_FALSE(runs.empty()) << from;
    const linetest::LineRead r = Decode(runs, Look(1.7, 1.5, 6));
    ASSERT_TRUE(r.ok) << from;
    EXPECT_EQ(r.text, part);
    EXPECT_EQ(r.modifier, 4u);
  }
  // %U is NUL.
  const linetest::LineRead nul = Decode(Compose("*A%UB*"), Look(2.0, 0, 0));
  ASSERT_TRUE(nul.ok);
  EXPECT_EQ(nul.text, std::string("A\0B", 3));
}

TEST_F(Code39Fixture, CheckDigitAndItsTransmission) {
  prop.code39CheckDigit = 1;
  // zint appends the modulo-43 check character with option 2 = 1.
  linetest::LineRead r = Decode(linetest::ZintRuns(BARCODE_CODE39, "CHECK39", 1), Look(2.0, 0, 0));
  ASSERT_TRUE(r.ok);
  EXPECT_EQ(r.text.substr(0, 7), "CHECK39");
  EXPECT_EQ(r.modifier, 1u);
  EXPECT_FALSE(Decode(Compose("*CHECK39A*"), Look(2.0, 0, 0)).ok);
  // Transmission off drops the last character even when nothing checks it.
  prop.code39CheckDigit = 0;
  prop.code39TransmitCheck = 0;
  r = Decode(linetest::ZintRuns(BARCODE_CODE39, "ABCD"), Look(2.0, 0, 0));
  ASSERT_TRUE(r.ok);
  EXPECT_EQ(r.text, "ABC");
  EXPECT_EQ(r.modifier, 2u);
  // One character between start and stop: only "0" passes the check (empty sum).
  prop.code39CheckDigit = 1;
  EXPECT_TRUE(Decode(Compose("*0*"), Look(2.0, 0, 0)).ok);
  EXPECT_FALSE(Decode(Compose("*1*"), Look(2.0, 0, 0)).ok);
}

TEST_F(Code39Fixture, Code32ReadsAsNineDigits) {
  prop.code39ItPharm = kEnable;
  linetest::LineRead r = Decode(linetest::ZintRuns(BARCODE_CODE32, "12345678"), Look(2.0, 1.0, 5));
  ASSERT_TRUE(r.ok);
  ASSERT_EQ(r.text.size(), 9u);
  EXPECT_EQ(r.text.substr(0, 8), "12345678");
  EXPECT_EQ(r.modifier, 8u);
  prop.code39A = 1;
  r = Decode(linetest::ZintRuns(BARCODE_CODE32, "12345678"), Look(2.0, 0, 0));
  EXPECT_EQ(r.text.substr(0, 3), "A12");
  // A base-32 value of 10^9 or more is no Code 32 number: refused, not cut to nine digits.
  EXPECT_FALSE(Decode(Compose("*ZZZZZZ*"), Look(2.0, 0, 0)).ok);
  prop.code39ItPharm = kIfPossible;
  r = Decode(Compose("*ZZZZZZ*"), Look(2.0, 0, 0));
  ASSERT_TRUE(r.ok);
  EXPECT_EQ(r.text, "ZZZZZZ");
}

TEST_F(Code39Fixture, MenuLabelsAndTriOptic) {
  prop.readCode39 = 0;
  linetest::LineRead r = Decode(Compose(" ZZ "), Look(2.0, 1.0, 5));
  ASSERT_TRUE(r.ok);
  EXPECT_EQ(r.text, " ZZ ");
  EXPECT_EQ(r.symbology, 2u);
  EXPECT_FALSE(Decode(Compose("$ABC123$"), Look(2.0, 0, 0)).ok);
  prop.readTriOptic = 1;
  r = Decode(Compose("$ABC123$"), Look(1.8, 1.0, 5, true));
  ASSERT_TRUE(r.ok);
  EXPECT_EQ(r.text, "123ABC");
  EXPECT_EQ(r.symbology, 3u);
  EXPECT_FALSE(Decode(Compose("$ABC12$"), Look(2.0, 0, 0)).ok);  // seven symbols
}

TEST_F(Code39Fixture, StartAndStopAloneWriteNothing) {
  // Two symbols on a stack whose storage goes on: nothing past the stop may be read.
  BarSymbol storage[4] = {{Code39Decoder::kStar, 0, 0, 0, 0, 0}, {Code39Decoder::kStar, 0, 0, 0, 0, 0},
                          {0x109, 0, 0, 0, 0, 0}, {0x109, 0, 0, 0, 0, 0}};
  auto bars = StackInterface<BarSymbol>::Over(storage, 4);
  bars.top = bars.first + 1;
  prop.code39Length = FixedLengthNode{0, {}, 0, 20};
  char text[16];
  const Code39Decoder decoder(prop.p.detail, tuning, prop.p.code39);
  for (std::int32_t fullAscii : {kDisable, kEnable}) {
    for (std::uint8_t transmit : {0, 1}) {
      prop.code39FullAscii = fullAscii;
      prop.code39TransmitCheck = transmit;
      auto data = StackInterface<char>::Over(text, 16);
      LabelText out{data, 0, 0};
      ASSERT_TRUE(decoder.Start(bars, false, out)) << fullAscii << " " << int(transmit);
      EXPECT_EQ(data.Count(), 0u) << fullAscii << " " << int(transmit);
    }
  }
}

TEST_F(Code39Fixture, FixedLengthUsesTheListBeforeTheRange) {
  const auto runs = linetest::ZintRuns(BARCODE_CODE39, "LEN5X");
  prop.code39Length = FixedLengthNode{1, {4}, 1, 20};
  EXPECT_FALSE(Decode(runs, Look(2.0, 0, 0)).ok);
  prop.code39Length.fix[0] = 5;
  EXPECT_TRUE(Decode(runs, Look(2.0, 0, 0)).ok);
}

}  // namespace
