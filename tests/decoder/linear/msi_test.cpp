#include <gtest/gtest.h>
#include <zint.h>

#include "core/decoded_label.h"
#include "line_kit.h"
#include "linear/plessey.h"

namespace msi_test {
namespace {

using namespace DEC2DZarn;
using linetest::LineLook;

LineLook Look(double module, double blur, int noise, bool reverse = false, bool invert = false) {
  return linetest::Look(module, blur, noise, reverse, invert, 20);
}

struct MSIFixture : ::testing::Test {
  linetest::Property prop;
  RateForTuningCalculator tuning;

  // Both instances, positive first, as the decoder set tries them. A read from the far end starts
  // at the space after the stop's last bar.
  linetest::LineRead Decode(const std::string& text, const LineLook& look, int zintCheck = 0) {
    const auto runs = linetest::ZintRuns(BARCODE_MSI_PLESSEY, text, zintCheck);
    EXPECT_FALSE(runs.empty()) << text;
    const auto line = linetest::MakeLine(runs, look);
    linetest::LineRead r;
    for (bool negative : {false, true}) {
      MSIPlesseyDecoder decoder(prop.p.detail, tuning, prop.p.msiPlessey, negative);
      r = linetest::ReadLine(decoder, tuning, line, linetest::SymbolStart(line, look));
      if (r.ok) return r;
    }
    return r;
  }

  static bool Check(bool mod11, std::vector<std::uint32_t> digits, unsigned skip, bool reversed = false) {
    std::vector<BarSymbol> storage(digits.size() + 1);
    auto bars = StackInterface<BarSymbol>::Over(storage.data(), static_cast<unsigned>(storage.size()));
    if (reversed) {
      for (auto it = digits.rbegin(); it != digits.rend(); ++it) bars.Push(BarSymbol{*it, 0, 0, 0, 0, 0});
    } else {
      for (std::uint32_t d : digits) bars.Push(BarSymbol{d, 0, 0, 0, 0, 0});
    }
    return mod11 ? MSIPlesseyDecoder::CheckMod11(reversed, bars, skip)
                 : MSIPlesseyDecoder::CheckMod10(reversed, bars, skip);
  }
};

TEST_F(MSIFixture, ReadsEveryDigitAsACameraSeesIt) {
  prop.msiTransmit = 2;
  const auto looks = linetest::CameraLooks(20);
  for (const LineLook& look : looks) {
    prop.v.polarity = look.invert ? kBoth : kPositive;
    const auto r = Decode("01234567890", look, 1);
    ASSERT_TRUE(r.ok) << look.moduleWidth << (look.reverse ? " reversed" : "");
    EXPECT_EQ(r.text, "012345678903");
    EXPECT_EQ(r.reversed, look.reverse);
    EXPECT_EQ(r.inverted, look.invert);
  }
}

TEST_F(MSIFixture, CheckDigitArithmetic) {
  // 80523: Luhn digit 4, then 2 over 805234; weights 2..7 give 8 over 80523, and 7 over 805238.
  EXPECT_TRUE(Check(false, {8, 0, 5, 2, 3, 4}, 0));
  EXPECT_TRUE(Check(false, {8, 0, 5, 2, 3, 4}, 0, true));
  EXPECT_FALSE(Check(false, {8, 0, 5, 2, 3, 5}, 0));
  EXPECT_TRUE(Check(false, {8, 0, 5, 2, 3, 4, 2}, 1));
  EXPECT_TRUE(Check(true, {8, 0, 5, 2, 3, 8}, 0));
  EXPECT_TRUE(Check(true, {8, 0, 5, 2, 3, 8, 7}, 1));
  EXPECT_FALSE(Check(true, {8, 0, 5, 2, 3, 9}, 0));
  // Four symbols at least.
  EXPECT_FALSE(Check(false, {1, 8, 2}, 0));
  EXPECT_FALSE(Check(true, {0, 0, 0}, 0));
}

TEST_F(MSIFixture, TransmitSettingAloneDecidesTheOutput) {
  struct Case {
    std::int32_t check, transmit;
    int zintCheck;
    bool ok;
    const char* expected;
    const char* aim;
  };
  const Case cases[] = {
      {1, 2, 1, true, "805234", "]X0"},
      {1, 1, 1, true, "80523", "]M1"},
      // One check digit not transmitted still drops two characters.
      {1, 0, 1, true, "8052", "]M0"},
      // Two mod 10 check digits pass a one-digit check too (the second checks the data and the first):
      // not transmitted, both are left out; TRANSMIT_CD1 sends the first as if it were data.
      {1, 0, 2, true, "80523", "]M0"},
      {1, 1, 2, true, "805234", "]M1"},
      {2, 0, 2, true, "80523", "]X0"},
      // Unchecked, the setting alone decides too.
      {0, 0, 0, true, "805", "]X0"},
      {2, 2, 2, true, "8052342", "]X0"},
      {4, 1, 4, true, "805238", "]X0"},
      {4, 2, 1, false, "", ""},
      {0, 2, 0, true, "80523", "]X0"},
      {6, 2, 0, false, "", ""},
      {0, 3, 0, false, "", ""},
  };
  for (const Case& c : cases) {
    prop.msiCheck = c.check;
    prop.msiTransmit = c.transmit;
    const auto r = Decode("80523", Look(2.0, 0, 0), c.zintCheck);
    ASSERT_EQ(r.ok, c.ok) << c.check << " " << c.transmit;
    if (!c.ok) continue;
    EXPECT_EQ(r.text, c.expected);
    EXPECT_EQ(r.modifier, static_cast<unsigned>(c.check) << 8 | (c.transmit == 1 ? 1u << 11 : 0u) |
                              (c.transmit == 2 ? 1u << 12 : 0u));
    MSIPlesseyIdentifier id(SYMBOLOGY_MSI_PLESSEY, r.modifier);
    char aim[8] = {};
    id.GetAIMIdentifier(aim, sizeof aim);
    EXPECT_STREQ(aim, c.aim);
  }
}

TEST_F(MSIFixture, ShortSymbolsAndDigitsAboveNine) {
  prop.msiTransmit = 2;
  // Two digits and a check digit: three symbols never pass a check, but read without one.
  EXPECT_FALSE(Decode("18", Look(2.0, 0, 0), 1).ok);
  prop.msiCheck = 0;
  EXPECT_EQ(Decode("18", Look(2.0, 0, 0), 1).text, "182");
  MSIPlesseyDecoder decoder(prop.p.detail, tuning, prop.p.msiPlessey, false);
  BarSymbol storage[4];
  char text[16];
  auto bars = StackInterface<BarSymbol>::Over(storage, 4);
  auto data = StackInterface<char>::Over(text, 16);
  LabelText out{data, 0, 0};
  bars.Push(BarSymbol{1, 0, 0, 0, 0, 0});
  bars.Push(BarSymbol{12, 0, 0, 0, 0, 0});
  EXPECT_FALSE(decoder.Start(bars, false, out));
  // One digit with two check digits to leave out is no label.
  prop.msiTransmit = 0;
  bars.Clear();
  bars.Push(BarSymbol{7, 0, 0, 0, 0, 0});
  EXPECT_FALSE(decoder.Start(bars, false, out));
}

TEST_F(MSIFixture, EachInstanceReadsItsPolarity) {
  prop.msiCheck = 1;
  const LineLook positive = Look(2.0, 0, 0), negative = Look(2.0, 0, 0, false, true);
  MSIPlesseyDecoder first(prop.p.detail, tuning, prop.p.msiPlessey, false),
      second(prop.p.detail, tuning, prop.p.msiPlessey, true);
  const auto runs = linetest::ZintRuns(BARCODE_MSI_PLESSEY, "4711", 1);
  const auto dark = linetest::MakeLine(runs, positive), light = linetest::MakeLine(runs, negative);
  struct Case {
    std::int32_t polarity;
    bool firstDark, secondLight;
  };
  for (const Case& c : {Case{kPositive, true, false}, Case{kNegative, false, true}, Case{kBoth, true, true}}) {
    prop.v.polarity = c.polarity;
    EXPECT_EQ(linetest::ReadLine(first, tuning, dark, 3).ok, c.firstDark);
    EXPECT_FALSE(linetest::ReadLine(first, tuning, light, 3).ok);
    EXPECT_EQ(linetest::ReadLine(second, tuning, light, 3).ok, c.secondLight);
    EXPECT_FALSE(linetest::ReadLine(second, tuning, dark, 3).ok);
  }
}

// A start window of six pairs whose bars take `shares` of each 256-unit pair.
MSIPlesseyPartialScanDataWithStart StartWindow(const std::vector<int>& shares) {
  MSIPlesseyPartialScanDataWithStart w;
  std::int32_t x = 0;
  for (int p = 0; p < 6; ++p) {
    const std::int32_t bar = shares[static_cast<std::size_t>(p)], space = 256 - bar;
    w.elements[2 * p] = PartialScanElement{false, 100, x, x + bar, bar, bar * 100};
    w.elements[2 * p + 1] = PartialScanElement{true, 900, x + bar, x + 256, space, space * 100};
    x += 256;
  }
  return w;
}

// Equal bars and spaces (a 4-state symbol's tracker, seen alone along its middle) split into the two
// kinds of pair by noise only: a start found so took the rest for zeros, and an RM4SCC drawing read
// as "000000". Without a reference yet, a start needs a real difference between wide and narrow.
TEST_F(MSIFixture, StartNeedsWideAndNarrowPairsThatDiffer) {
  const struct {
    std::vector<int> shares;
    bool start;
  } cases[] = {
      {{171, 85, 85, 85, 85, 85}, true},      // the start and a zero bit's pairs
      {{160, 96, 96, 96, 96, 96}, true},      // ink spread and blur
      {{153, 152, 152, 152, 152, 152}, false},  // equal pairs, one a hair wider
      {{128, 118, 128, 118, 128, 128}, false},
  };
  for (const auto& c : cases) {
    const MSIPlesseyPartialScanDataWithStart w = StartWindow(c.shares);
    BarSymbol symbol{};
    unsigned reference = 0;
    EXPECT_EQ(w.CalcStartBarSymbol(symbol, false, reference), c.start) << c.shares[0] << "/" << c.shares[1];
  }
}

TEST_F(MSIFixture, FullStoreRefusesTheRead) {
  prop.msiTransmit = 2;
  const auto line = linetest::MakeLine(linetest::ZintRuns(BARCODE_MSI_PLESSEY, "4711", 1), Look(2.0, 0, 0));
  MSIPlesseyDecoder decoder(prop.p.detail, tuning, prop.p.msiPlessey, false);
  EXPECT_TRUE(linetest::ReadLine(decoder, tuning, line, 3, 5).ok);
  EXPECT_FALSE(linetest::ReadLine(decoder, tuning, line, 3, 4).ok);
}

}  // namespace
}  // namespace msi_test
