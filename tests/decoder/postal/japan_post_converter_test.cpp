#include "postal/japan_post_converter.h"

#include <gtest/gtest.h>
#include <zint.h>

#include <vector>

#include "postal_kit.h"

namespace japan_post_converter_test {
namespace {

using namespace DEC2DZarn;
using postaltest::Letters;
using postaltest::Run4;
using postaltest::ZintStates;

// The bars of the character values 0-18 (digits, hyphen, CC1-CC8).
const char* const kPatterns[19] = {"FTT", "FFT", "FDA", "DFA", "FAD", "FTF", "DAF", "AFD", "ADF", "TFF",
                                   "TFT", "DAT", "DTA", "ADT", "TDA", "ATD", "TAD", "TTF", "FFF"};

// A symbol of the given character values, filled with CC4 to twenty, with its check character
// (or the given one).
std::string Build(std::vector<int> values, int check = -1) {
  while (values.size() < 20) values.push_back(14);
  int sum = 0;
  std::string letters = "FD";
  for (int v : values) letters += kPatterns[v], sum += v;
  if (check < 0) check = (19 - sum % 19) % 19;
  letters += kPatterns[check];
  letters += "DF";
  return Letters(letters);
}

TEST(JapanPostConverterTest, ZintSymbolsGiveTheirInput) {
  const char* const inputs[] = {"1234567", "15400233-16-4-205", "6540123789-A-K-Z", "0123456789-ABC", "IJKLMNOPQR", "STUVWXYZ"};
  for (const char* input : inputs) {
    SCOPED_TRACE(input);
    postaltest::SettingsBox box;
    JapanesePostConverter converter(box.settings);
    const std::string states = ZintStates(BARCODE_JAPANPOST, input);
    ASSERT_EQ(states.size(), 67u);
    // Upside down the start and stop bars fail and the rotated string reads.
    postaltest::ExpectReadBothWays(converter, states, input);
  }
}

TEST(JapanPostConverterTest, FormattingAndIdentifier) {
  postaltest::SettingsBox box;
  JapanesePostConverter converter(box.settings);
  box.transmitCheck = 1;
  box.Delimit(kDelimiterComma);
  // 1234567, 1-2-3 and eight CC4: check value 5.
  EXPECT_EQ(Run4(converter, Build({1, 2, 3, 4, 5, 6, 7, 1, 10, 2, 10, 3})).text, "1234567,1-2-3,5");
  EXPECT_EQ(Run4(converter, ZintStates(BARCODE_JAPANPOST, "12345671-2-3")).text, "1234567,1-2-3,5");
  // 1234560 and thirteen CC4: check value 6; the first comma lands before the check character.
  EXPECT_EQ(Run4(converter, Build({1, 2, 3, 4, 5, 6, 0})).text, "1234560,,6");
  box.transmitCheck = 0;
  EXPECT_EQ(Run4(converter, Build({1, 2, 3, 4, 5, 6, 7})).text, "1234567,");
  box.style = kNoDelimiter;
  DecodedLabel label;
  const auto r = Run4(converter, Build({1, 2, 3, 4, 5, 6, 7}), label);
  EXPECT_EQ(r.text, "1234567");
  EXPECT_EQ(label.identifier.symbology, SYMBOLOGY_JAPAN_POST);
  EXPECT_EQ(label.identifier.GetZarnIdentifier(), '2');
}

TEST(JapanPostConverterTest, ControlCodes) {
  postaltest::SettingsBox box;
  JapanesePostConverter converter(box.settings);
  struct Case {
    std::vector<int> values;
    const char* text;
  } const cases[] = {
      {{11, 0}, "A"},           // CC1 0
      {{13, 5}, "Z"},           // CC3 5
      {{12, 11, 3}, "D"},       // CC2 CC1 3: the last shift counts
      {{1, 15, 2, 3}, "13"},    // the digit after CC5 vanishes
      {{1, 14, 10, 3}, "13"},   // so does a hyphen after CC4
      {{12, 9, 9}, "T9"},       // a letter takes one digit only
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    const auto r = Run4(converter, Build(c.values));
    EXPECT_EQ(r.answer, 1);
    EXPECT_EQ(r.text, c.text);
  }
  // Check values 10-18 are sent as '-' and 'a'-'h'.
  box.transmitCheck = 1;
  EXPECT_EQ(Run4(converter, Build({1, 2, 3, 4, 5, 7})).text, "123457-");
  EXPECT_EQ(Run4(converter, Build({1, 2, 3, 4, 5, 6})).text, "123456a");
}

TEST(JapanPostConverterTest, Refusals) {
  postaltest::SettingsBox box;
  JapanesePostConverter converter(box.settings);
  const std::string good = Build({1, 2, 3, 4, 5, 6, 7});
  EXPECT_EQ(Run4(converter, good).answer, 1);
  EXPECT_EQ(Run4(converter, good.substr(0, 66)).answer, 0);
  EXPECT_EQ(Run4(converter, good + std::string(1, '\3')).answer, 0);
  // A hyphen after CC1-CC3 and a digit 6-9 after CC3 have no letter: refused.
  EXPECT_EQ(Run4(converter, Build({11, 10, 1})).answer, 0);
  EXPECT_EQ(Run4(converter, Build({13, 6})).answer, 0);
  EXPECT_EQ(Run4(converter, Build({13, 5})).answer, 1);
  // No text: fillers only, control codes only.
  EXPECT_EQ(Run4(converter, Build({})).answer, 0);
  EXPECT_EQ(Run4(converter, Build({18, 18, 11, 17})).answer, 0);
  // A wrong check character in both orientations.
  EXPECT_EQ(Run4(converter, Build({1, 2, 3}, 0)).answer, 0);
  // An invalid pattern (AAA) ends the read at once.
  std::string s = good;
  s[2] = s[3] = s[4] = kAscender;
  EXPECT_EQ(Run4(converter, s).answer, 0);
  // Values beyond the four states.
  s = good;
  s[10] = 7;
  EXPECT_EQ(Run4(converter, s).answer, 0);
  // Disabled: 0 and the label untouched.
  box.read = 0;
  DecodedLabel label;
  label.Append("keep", 4);
  EXPECT_EQ(Run4(converter, good, label).answer, 0);
  EXPECT_EQ(postaltest::Text(label), "keep");
}

}  // namespace
}  // namespace japan_post_converter_test
