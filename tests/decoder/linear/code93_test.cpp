#include "linear/code93.h"

#include <gtest/gtest.h>
#include <zint.h>

#include "line_kit.h"

namespace code93_test {
namespace {

using namespace DEC2DZarn;
using linetest::LineLook;

struct Code93Fixture : ::testing::Test {
  linetest::Property prop;
  RateForTuningCalculator tuning;

  // Both instances, as the decoder set tries them.
  linetest::LineRead Decode(const std::vector<int>& runs, const LineLook& look) {
    const auto line = linetest::MakeLine(runs, look);
    for (bool negative : {false, true}) {
      const Code93Decoder decoder(prop.p.detail, tuning, prop.p.code93, negative);
      const linetest::LineRead r = linetest::ReadLine(decoder, tuning, line, linetest::SymbolStart(line, look));
      if (r.ok) return r;
    }
    return linetest::LineRead{};
  }
};

using linetest::Look;

TEST_F(Code93Fixture, ReadsAll128AsciiCodesAsACameraSeesThem) {
  const LineLook looks[] = {Look(2.0, 0, 0), Look(1.5, 1.8, 8), Look(2.4, 2.5, 12), Look(1.8, 2.0, 10, true),
                            Look(2.1, 2.0, 10, false, true), Look(1.7, 1.5, 6, true, true)};
  for (const LineLook& look : looks) {
    prop.v.polarity = look.invert ? kBoth : kPositive;
    for (int from = 0; from < 128; from += 32) {
      std::string part;
      for (int c = from; c < from + 32; ++c) part.push_back(static_cast<char>(c));
      const auto runs = linetest::ZintRuns(BARCODE_CODE93, part);
      ASSERT_FALSE(runs.empty());
      const linetest::LineRead r = Decode(runs, look);
      ASSERT_TRUE(r.ok) << look.moduleWidth << " from " << from;
      EXPECT_EQ(r.text, part);
      EXPECT_EQ(r.reversed, look.reverse);
      EXPECT_EQ(r.modifier, 1u << 8);
    }
  }
}

TEST_F(Code93Fixture, CheckCharactersAreTestedAndNeverTransmitted) {
  auto runs = linetest::ZintRuns(BARCODE_CODE93, "CHECK93");
  linetest::LineRead r = Decode(runs, Look(2.0, 0, 0));
  ASSERT_TRUE(r.ok);
  EXPECT_EQ(r.text, "CHECK93");
  // Swap the first two data characters: the check characters no longer agree.
  std::vector<int> swapped(runs);
  std::copy(runs.begin() + 12, runs.begin() + 18, swapped.begin() + 6);
  std::copy(runs.begin() + 6, runs.begin() + 12, swapped.begin() + 12);
  EXPECT_FALSE(Decode(swapped, Look(2.0, 0, 0)).ok);
  prop.code93CheckDigit = 0;
  r = Decode(swapped, Look(2.0, 0, 0));
  ASSERT_TRUE(r.ok);
  EXPECT_EQ(r.text, "HCECK93");
  EXPECT_EQ(r.modifier, 0u);
}

TEST_F(Code93Fixture, PolarityPicksTheInstance) {
  const auto runs = linetest::ZintRuns(BARCODE_CODE93, "POL");
  EXPECT_FALSE(Decode(runs, Look(2.0, 0, 0, false, true)).ok);
  prop.v.polarity = kNegative;
  EXPECT_FALSE(Decode(runs, Look(2.0, 0, 0)).ok);
  EXPECT_TRUE(Decode(runs, Look(2.0, 0, 0, false, true)).ok);
}

// Runs of a symbol given by its characters' bar and space widths, start to stop, with the
// terminating bar.
std::vector<int> FromWidths(std::initializer_list<const char*> characters) {
  std::vector<int> runs;
  for (const char* w : characters) {
    for (; *w != 0; ++w) runs.push_back(*w - '0');
  }
  runs.push_back(1);
  return runs;
}

TEST_F(Code93Fixture, AShiftTakesADataCharacterNeverACheckCharacter) {
  const char *startStop = "111141", *a = "211113", *plus = "122211", *b = "211212";
  // "A" (+) "B" with C "$" and K "4" reads "Ab"; "A" (+) with C "J" and K "0" has checks that hold,
  // but its shift would have to take the check character C.
  EXPECT_EQ(Decode(FromWidths({startStop, a, plus, b, "321111", "121113", startStop}), Look(2.0, 0, 0)).text, "Ab");
  EXPECT_FALSE(Decode(FromWidths({startStop, a, plus, "122112", "131112", startStop}), Look(2.0, 0, 0)).ok);
}

TEST_F(Code93Fixture, LowerCaseCountsOnceForTheLength) {
  prop.code93Length = FixedLengthNode{1, {3}, 1, 0xFFFF};
  EXPECT_TRUE(Decode(linetest::ZintRuns(BARCODE_CODE93, "abc"), Look(2.0, 0, 0)).ok);
  EXPECT_FALSE(Decode(linetest::ZintRuns(BARCODE_CODE93, "abcd"), Look(2.0, 0, 0)).ok);
}

}  // namespace
}  // namespace code93_test
