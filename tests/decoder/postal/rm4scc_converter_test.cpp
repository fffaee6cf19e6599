#include "postal/rm4scc_converter.h"

#include <gtest/gtest.h>
#include <zint.h>

#include "postal_kit.h"

namespace rm4scc_converter_test {
namespace {

using namespace DEC2DZarn;
using postaltest::Run4;
using postaltest::ZintStates;

TEST(Rm4sccConverterTest, UkSymbolsOfZint) {
  const char* const inputs[] = {"LU178XE1A", "SN34RD1A", "W1J0TR01", "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ"};
  for (const char* input : inputs) {
    SCOPED_TRACE(input);
    postaltest::SettingsBox box;
    UKPostalConverter converter(box.settings);
    const std::string states = ZintStates(BARCODE_RM4SCC, input);
    ASSERT_FALSE(states.empty());
    // Upside down: a full bar first and a descender last; read from the rotated string.
    postaltest::ExpectReadBothWays(converter, states, input);
  }
}

TEST(Rm4sccConverterTest, UkFormatting) {
  postaltest::SettingsBox box;
  UKPostalConverter converter(box.settings);
  const std::string states = ZintStates(BARCODE_RM4SCC, "LU178XE1A");
  box.transmitCheck = 1;
  box.Delimit(kDelimiterComma);
  DecodedLabel label;
  EXPECT_EQ(Run4(converter, states, label).text, "LU178X,E1A,D");
  EXPECT_EQ(label.identifier.symbology, SYMBOLOGY_UK_POSTAL);
  EXPECT_EQ(label.identifier.GetZarnIdentifier(), '7');
  box.transmitCheck = 0;
  EXPECT_EQ(Run4(converter, states).text, "LU178X,E1A");
}

TEST(Rm4sccConverterTest, UkRefusals) {
  postaltest::SettingsBox box;
  UKPostalConverter converter(box.settings);
  const std::string states = ZintStates(BARCODE_RM4SCC, "LU178XE1A");
  // The check character is verified even when it is not sent: a changed data character fails.
  std::string s = states;
  std::swap(s[1], s[2]);  // 'L' TFTF... turned into another character with the same halves count
  EXPECT_EQ(Run4(converter, s).answer, 0);
  // A character with three upper halves.
  s = states;
  s[1] = kFullBar, s[2] = kFullBar, s[3] = kFullBar;
  EXPECT_EQ(Run4(converter, s).answer, 0);
  // Lengths: not 2 + 4k, and a lone check character.
  EXPECT_EQ(Run4(converter, states.substr(0, states.size() - 1)).answer, 0);
  EXPECT_EQ(Run4(converter, std::string("\1") + states.substr(states.size() - 5)).answer, 0);
  box.read = 0;
  DecodedLabel label;
  label.Append("keep", 4);
  EXPECT_EQ(Run4(converter, states, label).answer, 0);
  EXPECT_EQ(postaltest::Text(label), "keep");
}

TEST(Rm4sccConverterTest, KixSymbolsAndAddressLayout) {
  postaltest::SettingsBox box;
  NetherlandPostKIXCodeConverter converter(box.settings);
  struct Case {
    const char* input;
    int answer;
  } const cases[] = {
      {"1234AB12X3", 1},      {"1234AB12XABCDEF", 1}, {"2500GG30X250", 1}, {"1231FZ13XHS", 1},
      {"1234AB123456789", 1},  // no suffix: the house number has no limit of its own
      {"1234AB123456X1", 0},   // six digits before 'X'
      {"12A4AB12", 0},         // a letter among the first four
      {"1234AB12XABCDEFG", 0}, // seven characters after 'X'
      {"12345612", 0},         // digits where the letters belong
      {"1234AB1C", 0},         // a letter other than 'X' in the house number
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.input);
    const std::string states = ZintStates(BARCODE_KIX, c.input);
    ASSERT_FALSE(states.empty());
    if (c.answer == 0) {
      EXPECT_EQ(Run4(converter, states).answer, 0);
      continue;
    }
    // Upside down every character still converts; the layout test sends the read to the rotated string.
    postaltest::ExpectReadBothWays(converter, states, c.input);
  }
  box.Delimit(kDelimiterComma);
  DecodedLabel label;
  EXPECT_EQ(Run4(converter, ZintStates(BARCODE_KIX, "1234AB12X3"), label).text, "1234AB,12X3");
  EXPECT_EQ(label.identifier.symbology, SYMBOLOGY_NETHERLANDS_KIX);
  EXPECT_EQ(label.identifier.GetZarnIdentifier(), '1');
  // Lengths outside 28-72 or not a multiple of 4.
  EXPECT_EQ(Run4(converter, ZintStates(BARCODE_KIX, "1234AB")).answer, 0);
  EXPECT_EQ(Run4(converter, ZintStates(BARCODE_KIX, "1234AB12X3").substr(1)).answer, 0);
  EXPECT_EQ(Run4(converter, ZintStates(BARCODE_KIX, "1234AB12345678901234")).answer, 0);
}

TEST(Rm4sccConverterTest, KixTableHoldsTheThirtySixCharacters) {
  unsigned valid = 0;
  for (const auto& e : NetherlandPostKIXCodeConverter::table) {
    if (e.character == 0) continue;
    ++valid;
    EXPECT_EQ(e.kind, e.character <= '9' ? 0 : e.character == 'X' ? 2 : 1);
  }
  EXPECT_EQ(valid, 36u);
}

}  // namespace
}  // namespace rm4scc_converter_test
