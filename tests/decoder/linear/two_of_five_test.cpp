#include "linear/two_of_five.h"

#include <gtest/gtest.h>
#include <zint.h>

#include <random>
#include <vector>

#include "line_kit.h"

namespace two_of_five_test {
namespace {

using namespace DEC2DZarn;
using linetest::LineLook;

struct TwoOfFiveFixture : ::testing::Test {
  linetest::Property prop;
  RateForTuningCalculator tuning;

  linetest::LineRead Decode(int symbology, const std::string& text, const LineLook& look) {
    const auto runs = linetest::ZintRuns(symbology, text);
    EXPECT_FALSE(runs.empty());
    return Decode(runs, look);
  }
  linetest::LineRead Decode(const std::vector<int>& runs, const LineLook& look) {
    const TwoOfFiveDecoder decoder(prop.p.detail, tuning, prop.p.twoOfFive);
    return linetest::ReadLine(decoder, tuning, linetest::MakeLine(runs, look), 3);
  }
};

using linetest::ChinesePostRuns;
using linetest::Look;
using linetest::SCodeRuns;
using linetest::TwoOfFiveElement;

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

// Industrial and IATA: a character slipped in after the first digit, where no check digit refuses
// it. The weights split five equal bars into two wide and three narrow when the next character's
// bars share the window, and take a broad faint dip in a light run for a narrow bar.
TEST_F(TwoOfFiveFixture, BarsOnlyCharactersNeedWideBarsThatStandOut) {
  struct Case {
    const char* name;
    int symbology;
    std::size_t at;             // the first run after the start and the first digit
    std::vector<int> inserted;  // five bars, each with its narrow space
    int faint;                  // the run drawn 15 levels below the paper, or -1
    bool ok;
  };
  // A "1" (W n n n W) whose second bar is a dip five modules wide.
  const std::vector<int> equal(10, 1), dip = {3, 1, 5, 1, 1, 1, 1, 1, 3, 1};
  const Case cases[] = {
      {"Industrial as printed", BARCODE_C25IND, 16, {}, -1, true},
      {"Industrial, five equal bars", BARCODE_C25IND, 16, equal, -1, false},
      {"Industrial, a faint dip for a narrow bar", BARCODE_C25IND, 16, dip, 2, false},
      {"IATA as printed", BARCODE_C25IATA, 14, {}, -1, true},
      {"IATA, five equal bars", BARCODE_C25IATA, 14, equal, -1, false},
      {"IATA, a faint dip for a narrow bar", BARCODE_C25IATA, 14, dip, 2, false},
  };
  for (const Case& c : cases) {
    for (bool reverse : {false, true}) {
      for (double module : {2.0, 2.35, 3.7}) {
        for (int noise : {0, 4, 8}) {
          for (unsigned seed = 1; seed <= 5; ++seed) {
            auto runs = linetest::ZintRuns(c.symbology, "123456");
            ASSERT_FALSE(runs.empty());
            runs.insert(runs.begin() + static_cast<long>(c.at), c.inserted.begin(), c.inserted.end());
            LineLook look = Look(module, 0, noise, reverse);
            look.seed = seed;
            auto line = linetest::MakeLine(runs, look);
            // The symbol's first run in the line (its last one backwards) is the line's fourth element.
            if (c.faint >= 0) {
              const std::size_t run = c.at + static_cast<std::size_t>(c.faint);
              line[3 + (reverse ? runs.size() - 1 - run : run)].level = look.light - 15;
            }
            const TwoOfFiveDecoder decoder(prop.p.detail, tuning, prop.p.twoOfFive);
            const auto r = linetest::ReadLine(decoder, tuning, line, 3);
            EXPECT_EQ(r.ok, c.ok) << c.name << (reverse ? " backwards" : "") << " at " << module << " px, noise "
                                  << noise << ", seed " << seed << ": " << r.text;
            if (r.ok) {
              EXPECT_EQ(r.text, "123456") << c.name;
            }
          }
        }
      }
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

TEST_F(TwoOfFiveFixture, SCodeAndChinesePostAsACameraSeesIt) {
  struct Case {
    const char* name;
    std::vector<int> runs;
    const char* text;
    std::uint32_t number;
    bool interleaved;  // S-Code also read by the interleaved reader going forwards
  };
  const Case cases[] = {
      {"scode odd", SCodeRuns("3141592"), "3141592", 8, true},
      {"scode odd, interleaved off", SCodeRuns("3141592"), "3141592", 8, false},
      {"scode one digit", SCodeRuns("7"), "7", 8, false},
      {"scode narrow ratio", SCodeRuns("90210", 2), "90210", 8, true},
      {"chinese post", ChinesePostRuns("2718281828"), "2718281828", 10, true},
      {"chinese post narrow ratio", ChinesePostRuns("0123456789", 2), "0123456789", 10, true},
  };
  prop.readSCode = 1;
  prop.readChinesePost = 1;
  prop.readIata = 0;  // IATA would read the one-digit S-Code first
  for (const Case& c : cases) {
    prop.readInterleaved = c.interleaved;
    for (const LineLook& look : linetest::CameraLooks()) {
      prop.v.polarity = look.invert ? kBoth : kPositive;
      const linetest::LineRead r = Decode(c.runs, look);
      ASSERT_TRUE(r.ok) << c.name << " " << look.moduleWidth << (look.reverse ? " reversed" : "");
      EXPECT_EQ(r.text, c.text) << c.name;
      EXPECT_EQ(r.symbology, c.number) << c.name;
      EXPECT_EQ(r.reversed, look.reverse) << c.name;
      EXPECT_EQ(r.inverted, look.invert) << c.name;
    }
  }
}

TEST_F(TwoOfFiveFixture, PairsAndSingleDigitsDecideBetweenInterleavedAndSCode) {
  struct Case {
    const char* name;
    std::uint8_t interleaved, scode;
    std::vector<int> runs;
    bool ok;
    std::uint32_t number;
  };
  const Case cases[] = {
      {"both, pairs only", 1, 1, SCodeRuns("123456"), true, 7},
      {"both, single digit last", 1, 1, SCodeRuns("12345"), true, 8},
      {"scode only, pairs only", 0, 1, SCodeRuns("123456"), false, 0},
      {"interleaved only, single digit last", 1, 0, SCodeRuns("12345"), false, 0},
      {"scode only, one digit", 0, 1, SCodeRuns("1"), true, 8},
  };
  for (const Case& c : cases) {
    prop.readInterleaved = c.interleaved;
    prop.readSCode = c.scode;
    prop.readIata = 0;  // IATA's tolerance for uneven spaces reads the bars of S-Code pairs
    for (bool reverse : {false, true}) {
      const linetest::LineRead r = Decode(c.runs, Look(2.0, 0, 0, reverse));
      ASSERT_EQ(r.ok, c.ok) << c.name << (reverse ? " reversed " : " ") << r.text;
      if (c.ok) {
        EXPECT_EQ(r.symbology, c.number) << c.name;
      }
    }
  }
}

TEST_F(TwoOfFiveFixture, SCodeAcceptsOneBarsOnlyDigitAndNoMore) {
  prop.readInterleaved = 0, prop.readIata = 0, prop.readSCode = 1;
  // Two digits in the bars alone between the S-Code start and stop: IATA's shape, not S-Code's.
  std::vector<int> two = {1, 1, 1, 1};
  for (char d : std::string("42")) {
    for (int k = 0; k < 5; ++k) two.insert(two.end(), {TwoOfFiveElement(d, k, 3), 1});
  }
  two.insert(two.end(), {3, 1, 1});
  for (bool reverse : {false, true}) {
    EXPECT_TRUE(Decode(SCodeRuns("4"), Look(2.0, 0, 0, reverse)).ok) << reverse;
    EXPECT_FALSE(Decode(two, Look(2.0, 0, 0, reverse)).ok) << reverse;
    prop.readIata = 1;  // the same bars read as IATA
    const linetest::LineRead iata = Decode(two, Look(2.0, 0, 0, reverse));
    prop.readIata = 0;
    ASSERT_TRUE(iata.ok) << reverse;
    EXPECT_EQ(iata.text, "42");
    EXPECT_EQ(iata.symbology, 11u);
  }
}

TEST_F(TwoOfFiveFixture, SCodeCheckDigitAndTransmitOptions) {
  // Modulus 10 weight 3: 1234567 0 wants 8 (0 + 7 + 18 + 5 + 12 + 3 + 6 + 1 = 52); 246802 wants 0.
  prop.readSCode = 1;
  struct Case {
    const char* name;
    std::string digits;
    std::uint8_t check, transmit, asInterleaved;
    bool ok;
    const char* text;
    unsigned modifier;
  };
  const Case cases[] = {
      {"wrong check", "123456701", 1, 1, 0, false, "", 0},
      {"unchecked", "123456701", 0, 1, 0, true, "123456701", 0},
      {"good check", "2468020", 1, 1, 0, true, "2468020", 0x100},
      {"good check, kept back", "2468020", 1, 0, 0, true, "246802", 0x300},
      {"wrong check again", "2468025", 1, 1, 0, false, "", 0},
      {"as interleaved, kept back", "2468020", 1, 0, 1, true, "0246802", 0x700},
      {"unchecked, kept back", "2468025", 0, 0, 0, true, "246802", 0x200},
  };
  for (const Case& c : cases) {
    prop.scodeCheck = c.check, prop.scodeTransmit = c.transmit, prop.scodeAsInterleaved = c.asInterleaved;
    for (bool reverse : {false, true}) {
      const linetest::LineRead r = Decode(SCodeRuns(c.digits), Look(2.0, 0, 0, reverse));
      ASSERT_EQ(r.ok, c.ok) << c.name << (reverse ? " reversed" : "");
      if (!c.ok) continue;
      EXPECT_EQ(r.text, c.text) << c.name;
      EXPECT_EQ(r.modifier, c.modifier) << c.name;
    }
  }
}

TEST_F(TwoOfFiveFixture, OpticalIndustryCheckTakesATrailingSingleDigit) {
  prop.readSCode = 1;
  prop.i25Check = 1;
  prop.i25CheckType = 1;
  // Pairs 12 and 34: 2+0+2 + 6+0+4 = 14, so the single digit must be 6; pairs 12 and 3x: 2+0+2 + 6+0 = 10,
  // so the last pair's spaces carry 0.
  struct Case {
    const char* digits;
    bool ok;
    std::uint32_t number;
  } cases[] = {{"12346", true, 8}, {"12345", false, 0}, {"1230", true, 7}, {"1231", false, 0}};
  for (const Case& c : cases) {
    // Going forwards: from the stop end the S-Code reader takes the read, with S-Code's own check.
    const linetest::LineRead r = Decode(SCodeRuns(c.digits), Look(2.0, 0, 0));
    ASSERT_EQ(r.ok, c.ok) << c.digits;
    if (c.ok) {
      EXPECT_EQ(r.symbology, c.number) << c.digits;
    }
  }
}

TEST_F(TwoOfFiveFixture, ChinesePostReadsTheMatrixLengthAndNoCheck) {
  prop.readChinesePost = 1;
  prop.readIata = 0;
  prop.c25Check = 1, prop.c25Transmit = 0;  // matrix options leave Chinese Post alone
  linetest::LineRead r = Decode(ChinesePostRuns("13579"), Look(2.0, 0, 0));
  ASSERT_TRUE(r.ok);
  EXPECT_EQ(r.text, "13579");
  EXPECT_EQ(r.modifier, 0u);
  prop.matrixLength = FixedLengthNode{1, {6}, 1, 0xFFFF};
  EXPECT_FALSE(Decode(ChinesePostRuns("13579"), Look(2.0, 0, 0)).ok);
  EXPECT_TRUE(Decode(ChinesePostRuns("135790"), Look(2.0, 0, 0)).ok);
  prop.readChinesePost = 0;
  EXPECT_FALSE(Decode(ChinesePostRuns("135790"), Look(2.0, 0, 0)).ok);
}

TEST_F(TwoOfFiveFixture, NoTrailingQuietZoneNoRead) {
  prop.readSCode = 1, prop.readChinesePost = 1, prop.readIata = 0;
  for (const std::vector<int>& runs : {SCodeRuns("12345"), ChinesePostRuns("12345")}) {
    std::vector<int> crowded = runs;
    crowded.insert(crowded.end(), {1, 3});  // a bar right behind the stop
    EXPECT_TRUE(Decode(runs, Look(2.0, 0, 0)).ok);
    EXPECT_FALSE(Decode(crowded, Look(2.0, 0, 0)).ok);
  }
}

TEST_F(TwoOfFiveFixture, PolaritySettingPicksTheLines) {
  struct Case {
    std::int32_t polarity;
    bool invert, ok;
  };
  const Case cases[] = {{kPositive, false, true}, {kPositive, true, false}, {kNegative, false, false},
                        {kNegative, true, true},  {kBoth, false, true},     {kBoth, true, true}};
  for (const Case& c : cases) {
    prop.v.polarity = c.polarity;
    const linetest::LineRead r = Decode(BARCODE_C25INTER, "123456", Look(2.0, 0, 0, false, c.invert));
    EXPECT_EQ(r.ok, c.ok) << c.polarity << " " << c.invert;
    EXPECT_EQ(r.inverted, c.ok && c.invert);
  }
}

// IATA: weights 3^i mod 7 leftwards from the fifteenth character. For the data 12345678901234 the
// check is 3 with the first character (CHECK_FC_CPN_SN), 6 over the ten nearest (CHECK_FC_SN) and 0
// over all fourteen (CHECK_FC_CPN_AC_SN); only fifteen characters are checked.
TEST_F(TwoOfFiveFixture, IataCheckMethodsAndOptions) {
  struct Case {
    std::int32_t method;
    const char* digits;
    std::uint8_t transmit;
    bool ok;
    const char* text;
    unsigned modifier;
  };
  const Case cases[] = {
      {1, "123456789012343", 1, true, "123456789012343", 1},  {1, "123456789012346", 1, false, "", 0},
      {2, "123456789012346", 1, true, "123456789012346", 1},  {2, "123456789012340", 1, false, "", 0},
      {3, "123456789012340", 0, true, "12345678901234", 3},   {3, "123456789012343", 1, false, "", 0},
      {3, "12345678901230", 1, false, "", 0},                {3, "1234567890123400", 1, false, "", 0},
      {0, "123456789012349", 0, true, "12345678901234", 2},   {0, "1234", 1, true, "1234", 0},
  };
  prop.readIndustrial = 0;
  for (const Case& c : cases) {
    prop.iataCheck = c.method;
    prop.c25Transmit = c.transmit;
    for (bool reverse : {false, true}) {
      const linetest::LineRead r = Decode(BARCODE_C25IATA, c.digits, Look(2.0, 0, 0, reverse));
      ASSERT_EQ(r.ok, c.ok) << c.method << " " << c.digits << (reverse ? " reversed" : "");
      if (!c.ok) continue;
      EXPECT_EQ(r.text, c.text);
      EXPECT_EQ(r.symbology, 11u);
      EXPECT_EQ(r.modifier, c.modifier);
    }
  }
}

// Industrial and matrix: modulus 10 with weights 3, 1, ... leftwards; 1234567 wants 0, 2468 wants 6.
TEST_F(TwoOfFiveFixture, IndustrialAndMatrixCheckDigit) {
  struct Case {
    int symbology;
    std::uint32_t number;
    const char* digits;
    std::uint8_t check, transmit;
    bool ok;
    const char* text;
    unsigned modifier;
  };
  const Case cases[] = {
      {BARCODE_C25IND, 6, "12345670", 1, 1, true, "12345670", 0x100},
      {BARCODE_C25IND, 6, "24686", 1, 0, true, "2468", 0x300},
      {BARCODE_C25IND, 6, "24685", 1, 1, false, "", 0},
      {BARCODE_C25IND, 6, "24685", 0, 0, true, "2468", 0x200},
      {BARCODE_C25STANDARD, 9, "12345670", 1, 1, true, "12345670", 0x100},
      {BARCODE_C25STANDARD, 9, "12345671", 1, 1, false, "", 0},
      {BARCODE_C25STANDARD, 9, "24686", 1, 0, true, "2468", 0x300},
  };
  for (const Case& c : cases) {
    prop.c25Check = c.check;
    prop.c25Transmit = c.transmit;
    const linetest::LineRead r = Decode(c.symbology, c.digits, Look(2.0, 0, 0));
    ASSERT_EQ(r.ok, c.ok) << c.digits;
    if (!c.ok) continue;
    EXPECT_EQ(r.text, c.text);
    EXPECT_EQ(r.symbology, c.number);
    EXPECT_EQ(r.modifier, c.modifier);
  }
}

// A window whose stop code matches lets an invalid character through; three wide bars there leave
// no narrow bar to measure, and the read must end as no label, not as a division by zero.
TEST_F(TwoOfFiveFixture, ChinesePostStopAfterThreeWideBarsIsNoLabel) {
  prop.readChinesePost = 1;
  prop.readIata = 0;
  for (bool reverse : {false, true}) {
    std::vector<int> runs = ChinesePostRuns("123");
    const std::size_t last = runs.size() - 4 - 5;  // the last digit, before its gap and the stop
    for (int k = 0; k < 5; ++k) runs[last + k] = k % 2 == 0 ? 3 : 1;
    EXPECT_FALSE(Decode(runs, Look(2.0, 0, 0, reverse)).ok) << reverse;
  }
}

// The last window of an S-Code read forwards: the digit 5 in the bars (W n W n n) with its spaces,
// then the stop's W and n bars. Two narrow spaces at the end came out heavier than the others (the
// digit's spaces lost contrast), so the spaces show two wide ones that are narrower in width than
// the narrow ones: still far nearer the narrow width than the last pair's wide spaces.
TEST_F(TwoOfFiveFixture, SingleDigitWhoseWideSpacesAreNarrowerThanTheNarrowOnes) {
  TwoOfFivePartialScanData w;
  w.count = 13;
  const int widths[13] = {12, 8, 4, 8, 12, 8, 4, 8, 4, 6, 12, 6, 4};
  const int weights[13] = {300, 100, 100, 100, 300, 100, 100, 100, 100, 300, 300, 300, 100};
  std::int32_t x = 1000;
  for (int i = 0; i < 13; ++i) {
    w.elements[i] = PartialScanElement{i % 2 == 1, i % 2 == 1 ? 800 : 200, x, x + widths[i], 1, weights[i]};
    x += widths[i];
  }
  w.bars = TwoValuePattern{0, 2, 4, 100, 12, 300};
  w.spaces = TwoValuePattern{0, 2, 8, 100, 24, 300};  // the last pair's spaces: 8 narrow, 24 wide
  BarSymbol symbol{};
  unsigned stop = 0;
  ASSERT_TRUE(w.CalcBarSymbolOverlap(TwoOfFivePartialScanData::kSCode, false, false, symbol, stop));
  EXPECT_EQ(symbol.value, 0b10100u | TwoOfFivePartialScanData::kSingleDigit);
  EXPECT_EQ(stop, 4u);
}

// Matrix 2 of 5's stop only widens the last character and is no pushed symbol: a pale last bar and
// a dim space in it (a light element darker than a dark one) leave the read's tuning result clean.
TEST_F(TwoOfFiveFixture, MatrixStopFeedsNoLevelStatistics) {
  const auto runs = linetest::ZintRuns(BARCODE_C25MATRIX, "12345");
  ASSERT_FALSE(runs.empty());
  auto line = linetest::MakeLine(runs, Look(2.0, 0, 0));
  const std::size_t lastBar = line.size() - 4;
  line[lastBar].level = 450;
  line[lastBar - 1].level = 400;
  const TwoOfFiveDecoder decoder(prop.p.detail, tuning, prop.p.twoOfFive);
  const auto r = linetest::ReadLine(decoder, tuning, line, 3);
  ASSERT_TRUE(r.ok);
  EXPECT_EQ(r.text, "12345");
  EXPECT_EQ(r.symbology, 9u);
  int rate = 0, value = 0;
  signed char sign = 0;
  unsigned extra = 99;
  ASSERT_TRUE(tuning.CalcResult(rate, value, sign, extra));
  EXPECT_EQ(extra, 0u);
}

// A Chinese Post start window whose bars are all narrow ("9" is n W n W n): the spaces are still told
// apart, with no bar difference to measure them against.
TEST_F(TwoOfFiveFixture, ChinesePostStartWindowWithNarrowBarsOnly) {
  prop.readChinesePost = 1;
  prop.readIata = 0;
  for (const char* digits : {"99", "9912", "999"}) {
    for (bool reverse : {false, true}) {
      const auto r = Decode(ChinesePostRuns(digits), Look(2.0, 0, 0, reverse));
      ASSERT_TRUE(r.ok) << digits << " " << reverse;
      EXPECT_EQ(r.text, digits);
      EXPECT_EQ(r.symbology, 10u);
    }
  }
}

// Damaged symbols of every type, read from every element under changing settings: no read may
// fault (a stop window may carry any character pattern).
TEST_F(TwoOfFiveFixture, DamagedSymbolsUnderEverySetting) {
  const std::vector<std::vector<int>> symbols = {
      linetest::ZintRuns(BARCODE_C25INTER, "0123456789"), linetest::ZintRuns(BARCODE_C25IND, "12345"),
      linetest::ZintRuns(BARCODE_C25MATRIX, "12345"),     linetest::ZintRuns(BARCODE_C25IATA, "12345"),
      SCodeRuns("12345"),                                 ChinesePostRuns("12345")};
  std::mt19937 rng(7);
  for (int round = 0; round < 2000; ++round) {
    std::vector<int> runs = symbols[rng() % symbols.size()];
    for (unsigned k = 1 + rng() % 4; k > 0; --k) {
      const std::size_t i = rng() % runs.size();
      const auto where = runs.begin() + static_cast<std::ptrdiff_t>(i);
      const int a = static_cast<int>(1 + rng() % 3), b = static_cast<int>(1 + rng() % 3);
      switch (rng() % 4) {
        case 0: runs[i] = a + (rng() % 2 != 0 ? 1 : 0); break;  // an element of another width
        case 1: if (i + 2 < runs.size()) runs.erase(where, where + 2); break;  // a pair lost
        case 2: runs.insert(where, {a, b}); break;  // a pair of noise
        default: runs[i] = runs[i] == 1 ? 3 : 1; break;  // narrow and wide swapped
      }
    }
    std::uint8_t* switches[] = {&prop.readIndustrial, &prop.readInterleaved, &prop.readMatrix, &prop.readIata,
                                &prop.readSCode,      &prop.readChinesePost, &prop.i25Check,   &prop.c25Check,
                                &prop.scodeCheck,     &prop.v.smartQuiet};
    for (std::uint8_t* s : switches) *s = static_cast<std::uint8_t>(rng() % 2);
    prop.iataCheck = static_cast<std::int32_t>(rng() % 4);
    prop.i25CheckType = static_cast<std::int32_t>(rng() % 2);
    LineLook look = Look(1.5 + (rng() % 10) / 10.0, (rng() % 3) * 1.0, static_cast<int>(rng() % 20), rng() % 2 != 0);
    look.seed = rng();
    const auto line = linetest::MakeLine(runs, look);
    const TwoOfFiveDecoder decoder(prop.p.detail, tuning, prop.p.twoOfFive);
    for (std::size_t at = 1; at + 1 < line.size(); ++at) linetest::ReadLine(decoder, tuning, line, at);
  }
}

// The start test's branches in their plain form: whether any reader is handed the window for a start
// word p (element i in bit 14 - i) with the given kinds on.
bool AnyReaderTried(unsigned p, const TwoOfFiveDecoder::Kinds& k) {
  auto five = [p](int first, int step) {
    unsigned out = 0;
    for (int i = 0; i < 5; ++i) out = (out << 1) | ((p >> (14 - (first + i * step))) & 1u);
    return out;
  };
  auto valid = [&](int first, int step) { return TwoOfFivePartialScanData::Check20f5Pattern(five(first, step)); };
  auto spacesNarrow = [p](int first, int n) {
    for (int i = 0; i < n; ++i) {
      if ((p >> (14 - (first + 2 * i))) & 1u) return false;
    }
    return true;
  };
  const unsigned head = five(0, 1);
  const bool barsCharacter = spacesNarrow(5, 4) && valid(4, 2);
  const bool pair = valid(4, 2) && valid(5, 2);
  const bool chineseCharacters = valid(4, 1) && valid(10, 1);
  if (k.industrial && head == 0b10100 && spacesNarrow(7, 4) && valid(6, 2)) return true;
  if (k.matrix && head == 0b10000 && valid(6, 1)) return true;
  if (p < 4096) {
    if ((k.iata || k.scode) && barsCharacter) return true;
    if ((k.interleaved || k.scode) && pair) return true;
    if (k.chinese && chineseCharacters) return true;
    return k.matrix && head == 0b00001 && valid(6, 1);
  }
  if (k.industrial && head == 0b10001 && spacesNarrow(7, 4) && valid(6, 2)) return true;
  if ((p >> 12) != 1u) return false;
  if ((k.iata || k.scode) && barsCharacter) return true;
  if (k.interleaved && valid(3, 2) && valid(4, 2)) return true;
  return k.chinese && chineseCharacters;
}

// The bars-only refusal never refuses a start word that the branches would hand to a reader: every
// 15-element word under every combination of kinds; and it refuses most words.
TEST(TwoOfFiveStart, BarsOnlyRefusalKeepsEveryTriedWord) {
  unsigned refused = 0, tried = 0;
  for (unsigned kinds = 1; kinds < 64; ++kinds) {
    const TwoOfFiveDecoder::Kinds k{(kinds & 1u) != 0, (kinds & 2u) != 0, (kinds & 4u) != 0,
                                    (kinds & 8u) != 0, (kinds & 16u) != 0, (kinds & 32u) != 0};
    for (unsigned p = 0; p < (1u << 15); ++p) {
      unsigned bars = 0;
      for (int j = 0; j < 8; ++j) bars = (bars << 1) | ((p >> (14 - 2 * j)) & 1u);
      const bool may = TwoOfFiveDecoder::BarsMayStart(bars, k);
      if (AnyReaderTried(p, k)) {
        ++tried;
        ASSERT_TRUE(may) << "word " << p << " kinds " << kinds;
      }
      refused += may ? 0 : 1;
    }
  }
  EXPECT_GT(tried, 50000u);
  EXPECT_GT(refused, 63u * (1u << 15) / 2);
}

// Every start window of camera lines of the family and the first deletions of its chain, until a
// fatal failure.
template <typename Visit>
void ForEachFamilyCameraWindow(Visit visit) {
  for (int symbology : {BARCODE_C25INTER, BARCODE_C25IND, BARCODE_C25STANDARD, BARCODE_C25IATA}) {
    const auto runs = linetest::ZintRuns(symbology, "12345678");
    for (const LineLook& look : linetest::CameraLooks()) {
      const auto line = linetest::MakeLine(runs, look);
      for (std::size_t at = 1; at + 16 < line.size(); ++at) {
        TwoOfFivePartialScanData w;
        if (!w.Set(linetest::At(line, at))) continue;
        int rounds = 0;
        do {
          visit(static_cast<const TwoOfFivePartialScanData&>(w), at);
          if (::testing::Test::HasFatalFailure()) return;
        } while (++rounds < 6 && w.DeleteNoise());
      }
    }
  }
}

// Bars failing the ratio test never start a reader without Chinese Post: under every kinds set
// without it, a window BarsFailRatio marks has no bar pattern BarsMayStart lets through. Random
// windows (separated levels or not, wide spreads) and the windows of camera lines of the family.
TEST(TwoOfFiveStart, BarsFailingTheRatioStartNoReaderWithoutChinesePost) {
  unsigned marked = 0, unmarked = 0, patterns = 0;
  auto check = [&](const TwoOfFivePartialScanData& w, const std::string& where) {
    TwoValuePattern bars{};
    const bool classified = w.CalcBarPattern(bars);
    const bool fails = w.BarsFailRatio();
    (fails ? marked : unmarked) += 1;
    if (!fails) return;
    patterns += classified ? 1 : 0;
    for (unsigned kinds = 0; kinds < 32; ++kinds) {
      const TwoOfFiveDecoder::Kinds k{(kinds & 1u) != 0, (kinds & 2u) != 0, (kinds & 4u) != 0,
                                      (kinds & 8u) != 0, (kinds & 16u) != 0, false};
      ASSERT_FALSE(classified && TwoOfFiveDecoder::BarsMayStart(bars.pattern, k)) << where << " kinds " << kinds;
    }
  };
  std::mt19937 rng(25);
  for (int trial = 0; trial < 200000; ++trial) {
    TwoOfFivePartialScanData w;
    w.count = 15;
    std::int32_t x = 0;
    const std::int32_t spread = trial % 3 == 0 ? 4 : (trial % 3 == 1 ? 12 : 400);
    for (int i = 0; i < 15; ++i) {
      const std::int32_t width = 1 + static_cast<std::int32_t>(rng() % 40);
      w.elements[i] = PartialScanElement{i % 2 == 1, static_cast<std::int32_t>(rng() % 1024), x, x + width, width,
                                         static_cast<std::int32_t>(rng() % spread)};
      x += width;
    }
    w.maxBlack = static_cast<std::int32_t>(rng() % 1024);
    w.minWhite = static_cast<std::int32_t>(rng() % 1024);
    check(w, "random trial " + std::to_string(trial));
    if (::testing::Test::HasFatalFailure()) return;
  }
  ForEachFamilyCameraWindow(
      [&](const TwoOfFivePartialScanData& w, std::size_t at) { check(w, "camera at " + std::to_string(at)); });
  if (::testing::Test::HasFatalFailure()) return;
  // Both answers occur, and marked windows that still get a pattern (all narrow) are met.
  EXPECT_GT(marked, 1000u);
  EXPECT_GT(unmarked, 1000u);
  EXPECT_GT(patterns, 0u);
}

// Split in two steps the start window reads what the one-step reading reads, on every window of
// camera lines of the family.
TEST_F(TwoOfFiveFixture, TwoStepStartReadingMatchesTheOneStep) {
  unsigned reads = 0;
  ForEachFamilyCameraWindow([&](const TwoOfFivePartialScanData& w, std::size_t) {
    TwoOfFivePartialScanData one = w, two = w;
    BarSymbol a{}, b{};
    TwoValuePattern bars{};
    const bool okOne = one.CalcBarSymbol(false, a);
    const bool okTwo = two.CalcBarPattern(bars) && two.CalcBarSymbol(bars, b);
    ASSERT_EQ(okOne, okTwo);
    if (!okOne) return;
    ++reads;
    EXPECT_EQ(a.value, b.value);
    EXPECT_EQ(a.moduleWidth, b.moduleWidth);
    EXPECT_EQ(one.bars.pattern, two.bars.pattern);
    EXPECT_EQ(one.spaces.pattern, two.spaces.pattern);
    EXPECT_EQ(one.spaces.wideWidth, two.spaces.wideWidth);
  });
  EXPECT_GT(reads, 500u);
}

}  // namespace
}  // namespace two_of_five_test
