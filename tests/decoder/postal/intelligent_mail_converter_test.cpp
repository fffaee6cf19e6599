/*
 * Checks the four-state reader for 65-bar mail symbols against strings drawn by zint and against
 * its own lookup tables. A symbol goes as bar states through Run4, upright or turned by 180
 * degrees, and comes back as an answer, the text and a flag for the turned reading. The converter
 * is built on the settings of a local box, so a change to the box between two runs alters how the
 * same converter answers. The last test leaves the bars aside and checks the tables that lead from
 * bar to character bit and from character to codeword.
 */
#include "postal/intelligent_mail_converter.h"

#include <gtest/gtest.h>
#include <zint.h>

#include <memory>

#include "postal_kit.h"

namespace intelligent_mail_converter_test {
namespace {

using namespace DEC2DZarn;
using postaltest::Letters;
using postaltest::Rotated;
using postaltest::Run4;
using postaltest::ZintStates;

// The standard's worked example: tracking 01234567094987654321, routing 01234567891.
const char kExample[] = "AADTFFDFTDADTAADAATFDTDDAAADDTDTTDAFADADDDTFFFDDTTTADFAAADFTDAADA";

TEST(IntelligentMailConverterTest, WorkedExample) {
  postaltest::SettingsBox box;
  USIntelligentMailConverter converter(box.settings);
  // Ties the hand-written letters to zint's own drawing first, so a later failure points at the
  // converter and not at the test string.
  ASSERT_EQ(ZintStates(BARCODE_USPS_IMAIL, "01234567094987654321-01234567891"), Letters(kExample));
  DecodedLabel label;
  auto r = Run4(converter, Letters(kExample), label);
  EXPECT_EQ(r.answer, 1);
  EXPECT_FALSE(r.usedRotated);
  EXPECT_EQ(r.text, "0123456709498765432101234567891");
  EXPECT_EQ(label.identifier.symbology, SYMBOLOGY_INTELLIGENT_MAIL);
  EXPECT_EQ(label.identifier.GetZarnIdentifier(), '0');
  r = Run4(converter, Rotated(Letters(kExample)));
  EXPECT_EQ(r.answer, 1);
  EXPECT_TRUE(r.usedRotated);
  EXPECT_EQ(r.text, "0123456709498765432101234567891");
  // The converter stays the same and only the box changes. The 31 digits then split as 2, 3, 6, 9
  // and 11.
  box.Delimit(kDelimiterComma);
  EXPECT_EQ(Run4(converter, Letters(kExample)).text, "01,234,567094,987654321,01234567891");
}

// The routing length is not stored by itself: in the encoded number 99999 becomes 100000 and
// 000000000 becomes 100001, so an offset wrong by one would change the number of digits and not
// just their value.
TEST(IntelligentMailConverterTest, RoutingLengthsAndBoundaries) {
  postaltest::SettingsBox box;
  USIntelligentMailConverter converter(box.settings);
  struct Case {
    const char* input;
    const char* text;
    const char* delimited;
  } const cases[] = {
      {"01234567094987654321", "01234567094987654321", "01,234,567094,987654321"},
      {"01234567094987654321-01234", "0123456709498765432101234", "01,234,567094,987654321,01234"},
      {"01234567094987654321-012345678", "01234567094987654321012345678", "01,234,567094,987654321,012345678"},
      {"00040123456200800001-98765", "0004012345620080000198765", "00,040,123456,200800001,98765"},
      // The last value of one routing length and the first of the next.
      {"44444444444444444444-99999", "4444444444444444444499999", nullptr},
      {"44444444444444444444-000000000", "44444444444444444444000000000", nullptr},
      {"94999999999999999999-999999999", "94999999999999999999999999999", nullptr},
      {"94999999999999999999-00000000000", "9499999999999999999900000000000", nullptr},
      {"94999999999999999999-99999999999", "9499999999999999999999999999999", nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.input);
    const std::string states = ZintStates(BARCODE_USPS_IMAIL, c.input);
    ASSERT_EQ(states.size(), 65u);
    // The box outlives the loop pass, so the comma set at the end of the previous case must be
    // taken back before the plain text is compared.
    box.style = kNoDelimiter;
    auto r = Run4(converter, states);
    EXPECT_EQ(r.answer, 1);
    EXPECT_EQ(r.text, c.text);
    r = Run4(converter, Rotated(states));
    EXPECT_TRUE(r.usedRotated);
    EXPECT_EQ(r.text, c.text);
    if (c.delimited == nullptr) continue;
    box.Delimit(kDelimiterComma);
    EXPECT_EQ(Run4(converter, states).text, c.delimited);
  }
}

TEST(IntelligentMailConverterTest, Refusals) {
  postaltest::SettingsBox box;
  USIntelligentMailConverter converter(box.settings);
  const std::string good = Letters(kExample);
  // 64 bars, then 66: both lengths next to 65 are refused.
  EXPECT_EQ(Run4(converter, good.substr(1)).answer, 0);
  EXPECT_EQ(Run4(converter, good + "\3").answer, 0);
  // One bar's half lost: a character of four or seven one-bits has no codeword, in both orientations.
  int refused = 0;
  for (unsigned b = 0; b < 65; ++b) {
    std::string s = good;
    s[b] = static_cast<char>(s[b] ^ 1);  // full <-> ascender, descender <-> tracker: one lower half
    refused += Run4(converter, s).answer == 0 ? 1 : 0;
  }
  EXPECT_EQ(refused, 65);
  std::string s = good;
  // States run from 0 to 3, so 4 is the first value that is no bar.
  s[20] = 4;
  EXPECT_EQ(Run4(converter, s).answer, 0);
  box.read = 0;
  DecodedLabel label;
  // Text put in beforehand shows that a refusal leaves the label as it was.
  label.Append("keep", 4);
  EXPECT_EQ(Run4(converter, good, label).answer, 0);
  EXPECT_EQ(postaltest::Text(label), "keep");
}

TEST(IntelligentMailConverterTest, Tables) {
  // Each (character, bit) pair once across the two bar tables.
  bool seen[10][13] = {};
  for (unsigned b = 0; b < 65; ++b) {
    for (std::uint16_t e : {USIntelligentMailConverter::ascenderTable[b], USIntelligentMailConverter::descenderTable[b]}) {
      // The low byte is the character and the high byte its bit: 0x0207 is character 7, bit 2. Two
      // tables of 65 entries make 130, exactly 10 times 13, so without duplicates no pair can be
      // left out.
      const unsigned c = e & 0xFF, bit = e >> 8;
      ASSERT_LT(c, 10u);
      ASSERT_LT(bit, 13u);
      EXPECT_FALSE(seen[c][bit]);
      seen[c][bit] = true;
    }
  }
  EXPECT_EQ(USIntelligentMailConverter::descenderTable[0], 0x0207);  // H bit 2
  EXPECT_EQ(USIntelligentMailConverter::ascenderTable[0], 0x0304);   // E bit 3
  // The 5-of-13 and 2-of-13 characters, each once, and every codeword found back.
  std::unique_ptr<USIntelligentMailTable> table(new USIntelligentMailTable);
  std::uint16_t characters[1365];
  USIntelligentMailTable::InitializeNof13Table(characters, 5, 1287);
  // There are 1287 ways to set 5 of 13 bits and 78 to set 2, so the second set starts at index
  // 1287 and ends at 1364.
  USIntelligentMailTable::InitializeNof13Table(characters + 1287, 2, 78);
  EXPECT_EQ(characters[0], 31);       // 0000000011111
  EXPECT_EQ(characters[1], 7936);     // its reverse
  EXPECT_EQ(characters[1287], 3);
  EXPECT_EQ(characters[1364], 160);   // 0000010100000, the first palindrome, goes to the back
  for (unsigned i = 0; i < 1365; ++i) {
    // 0xFFFF lies above the last codeword, 1364, so a call that returned true without writing its
    // result would fail the comparison.
    std::uint16_t codeword = 0xFFFF;
    ASSERT_TRUE(table->ConvertCharacterToCodeWord(characters[i], &codeword));
    EXPECT_EQ(codeword, i);
  }
  std::uint16_t codeword = 0;
  // Thirteen set bits here and none in the next call: neither count is 5 or 2.
  EXPECT_FALSE(table->ConvertCharacterToCodeWord(0x1FFF, &codeword));
  EXPECT_FALSE(table->ConvertCharacterToCodeWord(0, &codeword));
}

}  // namespace
}  // namespace intelligent_mail_converter_test
