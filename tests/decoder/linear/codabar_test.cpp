/*
 * Draws Codabar symbols with zint, distorts them into camera-like lines and checks the text,
 * direction and modifier bits that CodabarDecoder gives back. Most tests set fields of the shared
 * property and then call the fixture's Decode, which tries the near-end and then the far-end
 * instance. Two tests go below that path: one hands Start a ready-made pair of bar words, the
 * other compares ExecuteBinarization between two pairs of decoders, candidate by candidate.
 */
#include "linear/codabar.h"

#include <gtest/gtest.h>
#include <zint.h>

#include "line_kit.h"

namespace codabar_test {
namespace {

using namespace DEC2DZarn;
using linetest::LineLook;

// GoogleTest builds a new fixture for each test, so settings changed in one test do not reach the
// next. Within a test they stay until they are set again.
struct CodabarFixture : ::testing::Test {
  linetest::Property prop;
  RateForTuningCalculator tuning;

  // Both instances, near end first, as the decoder set tries them.
  linetest::LineRead Decode(const std::string& text, const LineLook& look, int option2 = 0) {
    const auto runs = linetest::ZintRuns(BARCODE_CODABAR, text, option2);
    // This has to be an EXPECT, since a fatal ASSERT returns without a value and cannot stand in a
    // function that returns a LineRead.
    EXPECT_FALSE(runs.empty());
    const auto line = linetest::MakeLine(runs, look);
    for (bool far : {false, true}) {
      const CodabarDecoder decoder(prop.p.detail, tuning, prop.p.codabar, far);
      const linetest::LineRead r = linetest::ReadLine(decoder, tuning, line, 3);
      // The first read wins, so the far instance runs only after the near one has refused, and the
      // result does not tell which of the two read.
      if (r.ok) return r;
    }
    // Tests that expect a refusal rely on a default LineRead having ok false.
    return linetest::LineRead{};
  }
};

using linetest::Look;

// All sixteen data characters, ten digits and six signs, stand between one start and one stop, so
// a single wrong pattern in the decoder's table shows up.
TEST_F(CodabarFixture, ReadsEveryCharacterAsACameraSeesIt) {
  const std::string text = "A0123456789-$:/.+B";
  const LineLook looks[] = {Look(2.0, 0, 0), Look(1.5, 1.8, 8), Look(2.4, 2.5, 12), Look(1.8, 2.0, 10, true),
                            Look(2.1, 2.0, 10, false, true)};
  for (const LineLook& look : looks) {
    // Only the inverted look is given both polarities; the others must read with the positive one
    // alone.
    prop.v.polarity = look.invert ? kBoth : kPositive;
    const linetest::LineRead r = Decode(text, look);
    ASSERT_TRUE(r.ok) << look.moduleWidth << (look.reverse ? " reversed" : "");
    EXPECT_EQ(r.text, text);
    // The text above must be in printed order even when the line runs backwards; the direction is
    // reported apart from it.
    EXPECT_EQ(r.reversed, look.reverse);
    // The whole modifier is compared, so a further bit set by mistake fails as well: 256 + 1024 =
    // 1280.
    EXPECT_EQ(r.modifier, (1u << 8) | (1u << 10));
  }
}

TEST_F(CodabarFixture, Modulus16CheckAndTransmission) {
  // With A to D counting 16 to 19, A37859B sums to 16 + 3 + 7 + 8 + 5 + 9 + 17 = 65. The check
  // character has to bring that to a multiple of 16, so it is the one of value 15, "+": 65 + 15 =
  // 80.
  prop.codabarCheck = 1;
  // zint adds the modulus-16 check character with option 2 = 1.
  linetest::LineRead r = Decode("A37859B", Look(2.0, 0, 0), 1);
  ASSERT_TRUE(r.ok);
  EXPECT_EQ(r.text.size(), 8u);  // the check character before the stop
  // Without the added character the 9 is taken as the check; the sum stays 65, 65 mod 16 = 1, and
  // the symbol is refused.
  EXPECT_FALSE(Decode("A37859B", Look(2.0, 0, 0)).ok);
  // Transmission off drops the character before the stop even without a check.
  prop.codabarCheck = 0;
  prop.codabarTransmitCheck = 0;
  r = Decode("A37859B", Look(2.0, 0, 0));
  ASSERT_TRUE(r.ok);
  // The 9 is dropped although nothing verified it as a check character.
  EXPECT_EQ(r.text, "A3785B");
  EXPECT_EQ(r.modifier & (1u << 2), 1u << 2);
}

TEST_F(CodabarFixture, StartStopStylesAndSpaces) {
  struct Case {
    std::int32_t style;
    std::uint8_t spaces;
    const char* text;
    const char* expected;
  };
  // Each case sets both style and spaces, so none inherits from the one before. With spaces on, a
  // blank follows the first and the fifth character, the start included: A, then 1234, then 5B.
  // The DC1 literal is split in two because a hex escape would otherwise take in the digit 1 after
  // it.
  const Case cases[] = {
      {CodabarDecoder::kNotTransmit, 0, "A123B", "123"},     {CodabarDecoder::kLowerTne, 0, "A123B", "a123n"},
      {CodabarDecoder::kUpperTne, 0, "C123D", "C123E"},      {CodabarDecoder::kLowerAbcd, 0, "D123C", "d123c"},
      {CodabarDecoder::kDc1ToDc4, 0, "A1D", "\x11" "1\x14"}, {CodabarDecoder::kUpperAbcd, 1, "A12345B", "A 1234 5B"},
  };
  for (const Case& c : cases) {
    prop.codabarStartStop = c.style;
    prop.codabarSpaces = c.spaces;
    const linetest::LineRead r = Decode(c.text, Look(2.0, 0, 0));
    ASSERT_TRUE(r.ok) << c.text;
    EXPECT_EQ(r.text, c.expected);
  }
}

TEST_F(CodabarFixture, ConcatenationMarks) {
  prop.codabarMarks = 7;
  linetest::LineRead r = Decode("A12D", Look(2.0, 0, 0));
  ASSERT_TRUE(r.ok);
  // The mask leaves out bits that have nothing to do with the marks. A D as stop gives bits 0 and
  // 11, a D as start gives bits 0 and 12.
  EXPECT_EQ(r.modifier & ((1u << 0) | (1u << 11) | (1u << 12)), (1u << 0) | (1u << 11));
  r = Decode("D12A", Look(2.0, 0, 0));
  EXPECT_EQ(r.modifier & ((1u << 0) | (1u << 11) | (1u << 12)), (1u << 0) | (1u << 12));
  r = Decode("D12D", Look(2.0, 0, 0));
  // With a D at both ends none of the three bits may be set.
  EXPECT_EQ(r.modifier & ((1u << 0) | (1u << 11) | (1u << 12)), 0u);
  r = Decode("B12C", Look(2.0, 0, 0));
  EXPECT_EQ(r.modifier & ((1u << 9) | (1u << 13) | (1u << 14)), (1u << 9) | (1u << 13) | (1u << 14));
}

TEST_F(CodabarFixture, TransmitOffNeedsACharacterBeforeTheStop) {
  // Start and stop alone: dropping "the character before the stop" would drop the start and leave
  // one character for both ends to take away.
  struct Case {
    std::uint8_t transmit;
    std::int32_t style;
    bool ok;
    const char* text;
  };
  const Case cases[] = {{0, CodabarDecoder::kNotTransmit, false, ""}, {0, CodabarDecoder::kUpperAbcd, false, ""},
                        {1, CodabarDecoder::kNotTransmit, true, ""},  {1, CodabarDecoder::kUpperAbcd, true, "AB"}};
  // A set bit is a wide element, the first element in the highest of seven bits: 0x1A is 0011010,
  // the start A, and 0x29 is 0101001, the stop B.
  BarSymbol pair[2] = {{0x1A, 0, 0, 0, 0, 0}, {0x29, 0, 0, 0, 0, 0}};
  auto bars = StackInterface<BarSymbol>::Over(pair, 2);
  // Moving top to the limit marks both words as filled; otherwise the decoder would be handed an
  // empty stack.
  bars.top = bars.limit;
  prop.codabarLength = FixedLengthNode{0, {}, 0, 20};
  // Built once, before the loop changes the settings, so the cases pass only if the decoder looks
  // the settings up when Start is called.
  const CodabarDecoder decoder(prop.p.detail, tuning, prop.p.codabar, false);
  for (const Case& c : cases) {
    prop.codabarTransmitCheck = c.transmit;
    prop.codabarStartStop = c.style;
    char text[8];
    auto data = StackInterface<char>::Over(text, 8);
    LabelText out{data, 0, 0};
    ASSERT_EQ(decoder.Start(bars, false, out), c.ok) << int(c.transmit) << " " << c.style;
    if (c.ok) {
      EXPECT_EQ(linetest::Text(data), c.text);
    }
  }
}

TEST_F(CodabarFixture, SevenAndNineCheckMethods) {
  prop.codabarCheck = 1;
  // 7DR over "1234" (table 0): weights 1,3,2,6 from the last digit: 4 + 9 + 4 + 6 = 23, 23 mod 7 = 2.
  prop.codabarCheckType = CodabarDecoder::kCodabar7dr;
  EXPECT_TRUE(Decode("A12342B", Look(2.0, 0, 0)).ok);
  EXPECT_FALSE(Decode("A12343B", Look(2.0, 0, 0)).ok);
  // The complement to 7 of the remainder above: 7 - 2 = 5.
  prop.codabarCheckType = CodabarDecoder::kCodabar7dsr;
  EXPECT_TRUE(Decode("A12345B", Look(2.0, 0, 0)).ok);
  // 9DR: 1 + 2 + 3 + 4 = 10, 10 mod 9 = 1; 9DSR: 8.
  prop.codabarCheckType = CodabarDecoder::kCodabar9dr;
  EXPECT_TRUE(Decode("A12341B", Look(2.0, 0, 0)).ok);
  prop.codabarCheckType = CodabarDecoder::kCodabar9dsr;
  EXPECT_TRUE(Decode("A12348B", Look(2.0, 0, 0)).ok);
}

// The far-end reader taking the near one's refusal gives what it gives on its own: on every
// candidate of camera lines of Codabar symbols (both polarities, reversed, smart quiet zone on and
// off) the shared and the independent pairs agree on result, direction, polarity and bars.
TEST_F(CodabarFixture, SharedRefusalChangesNoRead) {
  std::uint32_t session = 0;
  CodabarDecoder sharedNear(prop.p.detail, tuning, prop.p.codabar, false);
  const CodabarDecoder sharedFar(prop.p.detail, tuning, prop.p.codabar, true);
  // Only this pair is linked; the independent pair below works out every refusal itself and serves
  // as the reference.
  sharedNear.ShareRefusalWith(sharedFar, session);
  const CodabarDecoder aloneNear(prop.p.detail, tuning, prop.p.codabar, false);
  const CodabarDecoder aloneFar(prop.p.detail, tuning, prop.p.codabar, true);
  BarSymbol storage[2][64];
  unsigned candidates = 0, reads = 0;
  for (const char* text : {"A0123456789-$:/.+B", "C31117013206375D", "A40156B"}) {
    const auto runs = linetest::ZintRuns(BARCODE_CODABAR, text);
    for (const LineLook& look : linetest::CameraLooks()) {
      for (std::uint8_t smart : {0, 1}) {
        prop.v.polarity = kBoth;
        prop.v.smartQuiet = smart;
        const auto line = linetest::MakeLine(runs, look);
        // The first and last elements are left out, so a candidate has a neighbour on both sides.
        for (std::size_t at = 1; at + 1 < line.size(); ++at) {
          ++candidates;
          // The number must change before the near decoder runs, or a refusal kept from the
          // previous position could answer for this one.
          session = session + 1;
          const auto it = linetest::At(line, at);
          const CodabarDecoder* pairs[2][2] = {{&sharedNear, &sharedFar}, {&aloneNear, &aloneFar}};
          // Near before far: the far reader can only take over a refusal that the near one has
          // already given for the same candidate.
          for (int d = 0; d < 2; ++d) {
            auto a = StackInterface<BarSymbol>::Over(storage[0], 64);
            auto b = StackInterface<BarSymbol>::Over(storage[1], 64);
            bool ia = false, ra = false, ib = false, rb = false;
            const bool okA = pairs[0][d]->ExecuteBinarization(it, a, ia, ra);
            const bool okB = pairs[1][d]->ExecuteBinarization(it, b, ib, rb);
            ASSERT_EQ(okA, okB) << text << " at " << at << " far " << d;
            EXPECT_EQ(ia, ib);
            EXPECT_EQ(ra, rb);
            // Equal counts come first, because the loop below indexes both stacks by the count of
            // one.
            ASSERT_EQ(a.Count(), b.Count()) << text << " at " << at << " far " << d;
            for (unsigned k = 0; k < a.Count(); ++k) EXPECT_EQ(a.first[k].value, b.first[k].value);
            reads += okA ? 1 : 0;
            if (okA) break;  // the set stops at a read
          }
        }
        // Between lines no candidate is open.
        session = 0;
      }
    }
  }
  // If nothing were read, both pairs would agree on refusals alone; these floors keep the
  // comparison from passing empty.
  EXPECT_GT(reads, 20u);
  EXPECT_GT(candidates, 1000u);
}

}  // namespace
}  // namespace codabar_test
