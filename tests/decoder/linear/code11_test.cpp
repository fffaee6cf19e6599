#include "linear/code11.h"

#include <gtest/gtest.h>
#include <zint.h>

#include <string>
#include <vector>

#include "core/decoded_label.h"
#include "line_kit.h"

namespace code11_test {
namespace {

using namespace DEC2DZarn;
using linetest::LineLook;
using linetest::Look;

struct Code11Fixture : ::testing::Test {
  linetest::Property prop;
  RateForTuningCalculator tuning;

  // zint adds C and K (two check characters).
  linetest::LineRead Decode(const std::string& text, const LineLook& look, int checks = 2, unsigned barCapacity = 616,
                            unsigned dataCapacity = 8192) {
    const auto runs = linetest::ZintRuns(BARCODE_CODE11, text, checks == 2 ? 0 : (checks == 1 ? 1 : 2));
    EXPECT_FALSE(runs.empty());
    const auto line = linetest::MakeLine(runs, look);
    Code11Decoder decoder(prop.p.detail, tuning, prop.p.code11);
    return linetest::ReadLine(decoder, tuning, line, 3, barCapacity, dataCapacity);
  }
};

TEST_F(Code11Fixture, ReadsEveryCharacterAsACameraSeesIt) {
  prop.code11Check = 2;
  prop.code11Transmit = 1;
  const auto looks = linetest::CameraLooks(12);
  for (const LineLook& look : looks) {
    prop.v.polarity = look.invert ? kBoth : kPositive;
    const auto r = Decode("0123456789-", look);
    ASSERT_TRUE(r.ok) << look.moduleWidth << (look.reverse ? " reversed" : "");
    EXPECT_EQ(r.text.substr(0, 11), "0123456789-");
    EXPECT_EQ(r.text.size(), 13u);
    EXPECT_EQ(r.reversed, look.reverse);
    EXPECT_EQ(r.inverted, look.invert);
  }
}

TEST_F(Code11Fixture, CheckCharactersAndTheirIdentifier) {
  struct Case {
    std::int32_t check;
    std::uint8_t transmit;
    const char* data;
    int zintChecks;
    bool ok;
    const char* expected;
    unsigned modifier;
  };
  const Case cases[] = {
      // C = 5 and K = 2 for 123-45.
      {2, 1, "123-45", 2, true, "123-4552", 1u << 8 | 1u << 11},
      {2, 0, "123-45", 2, true, "123-45", 1u << 8 | 1u << 9 | 1u << 11},
      {1, 1, "123-45", 1, true, "123-455", 1u << 8 | 1u << 10},
      {1, 0, "123-45", 1, true, "123-45", 1u << 8 | 1u << 9 | 1u << 10},
      {2, 1, "123-45", 1, false, "", 0},
      {0, 1, "123-45", 0, true, "123-45", 0},
      // Without a check the transmit switch still drops nothing.
      {0, 0, "123-45", 0, true, "123-45", 1u << 9},
      // Automatic: up to 12 characters one check character, from 13 on two.
      {3, 0, "123-4567", 2, true, "123-45678", 1u << 8 | 1u << 9 | 1u << 10},
      {3, 0, "123-4567890", 2, true, "123-4567890", 1u << 8 | 1u << 9 | 1u << 11},
      {7, 1, "123-45", 2, false, "", 0},
  };
  for (const Case& c : cases) {
    prop.code11Check = c.check;
    prop.code11Transmit = c.transmit;
    const auto r = Decode(c.data, Look(2.0, 0, 0), c.zintChecks);
    ASSERT_EQ(r.ok, c.ok) << c.check << " " << c.data;
    if (!c.ok) continue;
    EXPECT_EQ(r.text, c.expected);
    EXPECT_EQ(r.modifier, c.modifier);
    EXPECT_EQ(r.symbology, 18u);
  }
}

TEST_F(Code11Fixture, AimModifierFollowsTheCheckBits) {
  struct Case {
    unsigned modifier;
    const char* aim;
  };
  const Case cases[] = {{1u << 8 | 1u << 9 | 1u << 10, "]H3"}, {1u << 8 | 1u << 10, "]H0"},
                        {1u << 8 | 1u << 11, "]H1"},           {1u << 9, "]X0"}};
  for (const Case& c : cases) {
    Code11Identifier id(SYMBOLOGY_CODE11, c.modifier);
    char aim[8] = {};
    id.GetAIMIdentifier(aim, sizeof aim);
    EXPECT_STREQ(aim, c.aim);
    EXPECT_EQ(id.GetZarnIdentifier(), 'b');
  }
}

TEST_F(Code11Fixture, LengthPolarityAndMissingQuietZone) {
  prop.code11Check = 2;
  prop.code11Length = FixedLengthNode{2, {4, 6}, 1, 0xFFFF};
  EXPECT_TRUE(Decode("123-45", Look(2.0, 0, 0)).ok);
  EXPECT_FALSE(Decode("123-4", Look(2.0, 0, 0)).ok);
  prop.code11Length = FixedLengthNode{0, {}, 1, 0xFFFF};
  EXPECT_FALSE(Decode("123", Look(2.0, 0, 0, false, true)).ok);
  prop.v.polarity = kNegative;
  EXPECT_FALSE(Decode("123", Look(2.0, 0, 0)).ok);
  EXPECT_TRUE(Decode("123", Look(2.0, 0, 0, false, true)).ok);
  prop.v.polarity = kPositive;
  prop.readCode11 = 0;
  EXPECT_FALSE(Decode("123", Look(2.0, 0, 0)).ok);
  prop.readCode11 = 1;
  LineLook tight = Look(2.0, 0, 0);
  tight.quietModules = 4;
  EXPECT_FALSE(Decode("123", tight).ok);
}

// A character slipped in after the first data character: without a check character only its shape
// can refuse it. The weights split any three bars into narrow and wide, even equal ones whose levels
// differ a little, and take a broad faint dip (a light gap barely darker in its middle) for a narrow
// bar.
TEST_F(Code11Fixture, RefusesCharactersWhoseWideElementsDoNotStandOut) {
  struct Case {
    const char* name;
    std::vector<int> inserted;  // a character's five runs and the gap after it
    int faint;                  // the run drawn 15 levels below the paper, or -1
    bool ok;
  };
  const Case cases[] = {
      {"as printed", {}, -1, true},
      {"a character of five equal elements", {1, 1, 1, 1, 1, 1}, -1, false},
      {"a broad faint dip between two wide bars", {2, 1, 5, 1, 2, 1}, 2, false},
  };
  prop.code11Check = 0;
  prop.code11Transmit = 1;
  for (const Case& c : cases) {
    for (bool reverse : {false, true}) {
      for (double module : {2.0, 2.35, 3.7}) {
        for (int noise : {0, 4, 8}) {
          for (unsigned seed = 1; seed <= 5; ++seed) {
            auto runs = linetest::ZintRuns(BARCODE_CODE11, "123-45", 2);
            ASSERT_FALSE(runs.empty());
            // After the start, the first character and their gaps.
            const std::size_t at = 12;
            runs.insert(runs.begin() + static_cast<long>(at), c.inserted.begin(), c.inserted.end());
            LineLook look = Look(module, 0, noise, reverse);
            look.seed = seed;
            auto line = linetest::MakeLine(runs, look);
            // The symbol's first run in the line (its last one backwards) is the line's fourth element.
            if (c.faint >= 0) {
              const std::size_t run = at + static_cast<std::size_t>(c.faint);
              line[3 + (reverse ? runs.size() - 1 - run : run)].level = look.light - 15;
            }
            Code11Decoder decoder(prop.p.detail, tuning, prop.p.code11);
            const auto r = linetest::ReadLine(decoder, tuning, line, 3);
            EXPECT_EQ(r.ok, c.ok) << c.name << (reverse ? " backwards" : "") << " at " << module << " px, noise "
                                  << noise << ", seed " << seed << ": " << r.text;
            if (r.ok) {
              EXPECT_EQ(r.text, "123-45") << c.name;
            }
          }
        }
      }
    }
  }
}

// A symbol of one data character and its check character is legal and must read, yet its check
// only says that two characters agree: the widths of the characters must hold the read. The second
// row of a DataBar Expanded Stacked symbol has exactly a start, two 9s and a stop by element classes
// when read backwards, but with gaps of four and five modules and a middle character twice the width
// of its neighbours; characters are parted by one narrow space, never by several modules.
TEST_F(Code11Fixture, OneDataCharacterReadsButAnotherCodesRowDoesNot) {
  const auto rows = linetest::ZintRowRuns(BARCODE_DBAR_EXPSTK, "[10]5678[11]001010", 2);
  ASSERT_FALSE(rows.empty());
  const std::vector<int> databarRow = rows.back();
  ASSERT_EQ(databarRow, (std::vector<int>{1, 2, 3, 1, 2, 4, 1, 3, 1, 3, 6, 4, 1, 1, 1, 1, 3, 5, 1, 3, 2, 1, 1}));
  const std::vector<int> nine = linetest::ZintRuns(BARCODE_CODE11, "9", 1);
  ASSERT_EQ(nine.size(), 23u);  // start, 9, check 9, stop, each with its narrow space after it
  ASSERT_EQ(nine[11], 1);
  // A turned Stacked DataBar composite's row read so: the two 9s five modules apart.
  std::vector<int> parted = nine;
  parted[11] = 5;
  struct Case {
    const char* name;
    const std::vector<int>& runs;
    bool ok;
  };
  const Case cases[] = {{"Code 11 9 with its check character", nine, true},
                        {"DataBar Expanded Stacked row", databarRow, false},
                        {"9 and its check character five modules apart", parted, false}};
  // Factory settings: automatic check characters, not transmitted, smart quiet-zone check.
  prop.code11Check = 3;
  prop.code11Transmit = 0;
  prop.v.smartQuiet = 1;
  for (const Case& c : cases) {
    for (bool reverse : {false, true}) {
      for (double module : {1.5, 2.0, 2.35, 3.0, 4.0}) {
        for (double blur : {0.0, 0.8}) {
          for (int noise : {0, 8}) {
            LineLook look = Look(module, blur, noise, reverse);
            const auto line = linetest::MakeLine(c.runs, look);
            Code11Decoder decoder(prop.p.detail, tuning, prop.p.code11);
            const auto r = linetest::ReadLine(decoder, tuning, line, 3);
            EXPECT_EQ(r.ok, c.ok) << c.name << (reverse ? " backwards" : "") << " at " << module << " px, blur "
                                  << blur << ", noise " << noise << ": " << r.text;
            if (r.ok) {
              EXPECT_EQ(r.text, "9") << c.name;
            }
          }
        }
      }
    }
  }
}

TEST_F(Code11Fixture, FullStoresRefuseTheRead) {
  prop.code11Check = 2;
  prop.code11Transmit = 1;
  // Start, 1, 2, 3, C, K, stop.
  EXPECT_TRUE(Decode("123", Look(2.0, 0, 0), 2, 7).ok);
  EXPECT_FALSE(Decode("123", Look(2.0, 0, 0), 2, 6).ok);
  EXPECT_TRUE(Decode("123", Look(2.0, 0, 0), 2, 616, 5).ok);
  EXPECT_FALSE(Decode("123", Look(2.0, 0, 0), 2, 616, 4).ok);
}

}  // namespace
}  // namespace code11_test
