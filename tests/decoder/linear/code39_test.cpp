#include "linear/code39.h"

#include <gtest/gtest.h>
#include <zint.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "line_kit.h"

namespace code39_test {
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
  // An empty menu label is no label (a Codabar photograph gave one as "  ").
  EXPECT_FALSE(Decode(Compose("  "), Look(2.0, 0, 0)).ok);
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

namespace {

// The start search's plain test: the whole reading, then its pattern compared with the openings.
bool ReadsAnOpening(const Code39PartialScanData& w) {
  BarSymbol s{};
  if (!w.CalcBarSymbolForBigger(false, s)) return false;
  for (std::uint32_t p : {Code39Decoder::kStar, Code39Decoder::kDollar, Code39Decoder::kSpace}) {
    if (s.value == p || s.value == Code39Decoder::ReversePattern(p)) return true;
  }
  return false;
}

struct OpeningCounts {
  unsigned windows = 0, openings = 0, refused = 0;
};

void ExpectMayOpen(const Code39PartialScanData& w, OpeningCounts& n) {
  const bool opens = ReadsAnOpening(w), may = w.MayOpen();
  ++n.windows;
  n.openings += opens ? 1 : 0;
  n.refused += may ? 0 : 1;
  // The early test may only refuse windows that the reading would not open with.
  ASSERT_TRUE(may || !opens) << "window " << n.windows;
}

TEST(Code39Opening, EarlyRefusalKeepsEveryOpeningOnCameraLines) {
  OpeningCounts n;
  for (const std::string& text : {std::string("*CODE39*"), std::string("*$ A-Z.%*"), std::string("* 12 *")}) {
    const auto runs = Compose(text);
    for (const LineLook& look : linetest::CameraLooks()) {
      for (const bool reverse : {false, true}) {
        std::vector<int> r = runs;
        if (reverse) std::reverse(r.begin(), r.end());
        const auto line = linetest::MakeLine(r, look);
        for (std::size_t at = 1; at + 10 < line.size(); ++at) {
          Code39PartialScanData w;
          if (!w.Set(linetest::At(line, at))) continue;
          int rounds = 0;
          do {
            ExpectMayOpen(w, n);
            if (HasFatalFailure()) return;
          } while (++rounds < 8 && w.DeleteNoise());
        }
      }
    }
  }
  EXPECT_GT(n.openings, 100u);
  EXPECT_GT(n.refused, n.windows / 5);
}

TEST(Code39Opening, EarlyRefusalKeepsEveryOpeningOnRandomWeights) {
  std::mt19937 random(39);
  const auto line = linetest::MakeLine(Compose("*RANDOM*"), Look(2.0, 0, 0));
  // The openings' module patterns (1 = wide), forwards and backwards.
  const std::uint32_t openings[] = {Code39Decoder::kStar, Code39Decoder::kDollar, Code39Decoder::kSpace};
  OpeningCounts n;
  for (int trial = 0; trial < 60000; ++trial) {
    Code39PartialScanData w;
    ASSERT_TRUE(w.Set(linetest::At(line, 1 + trial % 20)));
    // Small ranges make equal weights common; every fourth window is drawn from an opening, and
    // every fourth from bars of about one weight and spaces of two (ties at either end of the spaces).
    const int range = trial % 3 == 0 ? 3 : (trial % 3 == 1 ? 30 : 3000);
    if (trial % 4 == 1) {
      for (int k = 0; k < 9; ++k) {
        // Weight and width drawn apart: equal weights on a narrow and a wide space.
        const bool heavy = k % 2 == 1 && random() % 2 == 0, broad = k % 2 == 1 && random() % 4 != 0;
        w.elements[k].begin = k == 0 ? 0 : w.elements[k - 1].end;
        w.elements[k].end = w.elements[k].begin + (broad ? 24 : 8);
        // One end bar a little heavier, so only the three-space reading can open.
        w.elements[k].weight = heavy ? 300 : (k == (trial / 4 % 2 == 0 ? 0 : 8) ? 150 : 100);
      }
      ExpectMayOpen(w, n);
      if (HasFatalFailure()) return;
      continue;
    }
    const std::uint32_t shape = openings[(trial / 4) % 3];
    const std::uint32_t pattern = (trial / 12) % 2 == 0 ? shape : Code39Decoder::ReversePattern(shape);
    for (int k = 0; k < 9; ++k) {
      const bool wide = ((pattern >> (8 - k)) & 1u) != 0;
      const std::int32_t modules = trial % 4 == 0 ? (wide ? 3 : 1) : 1 + static_cast<std::int32_t>(random() % 3);
      w.elements[k].begin = k == 0 ? 0 : w.elements[k - 1].end;
      w.elements[k].end = w.elements[k].begin + modules * 8 + static_cast<std::int32_t>(random() % 5);
      w.elements[k].weight = trial % 4 == 0 ? modules * 100 + static_cast<std::int32_t>(random() % range)
                                            : static_cast<std::int32_t>(random() % range) + 1;
    }
    ExpectMayOpen(w, n);
    if (HasFatalFailure()) return;
  }
  EXPECT_GT(n.openings, 5000u);
  EXPECT_GT(n.refused, 10000u);
}

}  // namespace
}  // namespace code39_test
