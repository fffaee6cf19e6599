#include "postal/postnet_converter.h"

#include <gtest/gtest.h>
#include <zint.h>

#include "postal_kit.h"

namespace postnet_converter_test {
namespace {

using namespace DEC2DZarn;
using postaltest::Run2;
using postaltest::ZintStates;

struct PostnetCase {
  int symbology;
  const char* input;
  unsigned bars;
  const char* plain;      // no check digit, no delimiters
  const char* delimited;  // comma, check digit transmitted
};

// zint adds the check digit; the converter gives zint's input back.
const PostnetCase kCases[] = {
    {BARCODE_POSTNET, "12345", 32, "12345", "12345,5"},
    {BARCODE_POSTNET, "123456", 37, "123456", "123456,9"},
    {BARCODE_POSTNET, "123456789", 52, "123456789", "12345,6789,5"},
    {BARCODE_POSTNET, "12345678901", 62, "12345678901", "12345678901,4"},
    {BARCODE_PLANET, "12345678901", 62, "12345678901", "12,345678901,4"},
    {BARCODE_PLANET, "1234567890123", 72, "1234567890123", "12,34567890123,9"},
};

TEST(PostnetConverterTest, ZintSymbolsGiveTheirInput) {
  for (const PostnetCase& c : kCases) {
    SCOPED_TRACE(c.input);
    postaltest::SettingsBox box;
    USPostnetConverter postnet(box.settings);
    USPlanetConverter planet(box.settings);
    PostalConverter& converter = c.symbology == BARCODE_POSTNET ? static_cast<PostalConverter&>(postnet) : planet;
    const std::string states = ZintStates(c.symbology, c.input);
    ASSERT_EQ(states.size(), c.bars);
    auto r = Run2(converter, states);
    EXPECT_EQ(r.answer, 1);
    EXPECT_EQ(r.text, c.plain);
    box.transmitCheck = 1;
    box.Delimit(kDelimiterComma);
    r = Run2(converter, states);
    EXPECT_EQ(r.answer, 1);
    EXPECT_EQ(r.text, c.delimited);
    // Reading order reversed: the string must be read from its last bar.
    std::string reversed(states.rbegin(), states.rend());
    EXPECT_EQ(Run2(converter, reversed, true).text, c.delimited);
  }
}

TEST(PostnetConverterTest, IdentifiersAndDelimiterRules) {
  postaltest::SettingsBox box;
  box.Delimit(kDelimiterComma);
  USPostnetConverter postnet(box.settings);
  // Check digit not transmitted: only the ZIP delimiter of a 52-bar symbol.
  EXPECT_EQ(Run2(postnet, ZintStates(BARCODE_POSTNET, "123456789")).text, "12345,6789");
  EXPECT_EQ(Run2(postnet, ZintStates(BARCODE_POSTNET, "12345")).text, "12345");
  // 37 bars: never the delimiter at 5.
  box.transmitCheck = 1;
  EXPECT_EQ(Run2(postnet, ZintStates(BARCODE_POSTNET, "123456")).text, "123456,9");
  // The null character inserts nothing although the style asks for delimiters.
  box.character = kDelimiterNull;
  EXPECT_EQ(Run2(postnet, ZintStates(BARCODE_POSTNET, "123456789")).text, "1234567895");
  box.character = kDelimiterHyphen;
  EXPECT_EQ(Run2(postnet, ZintStates(BARCODE_POSTNET, "123456789")).text, "12345-6789-5");

  DecodedLabel label;
  std::string s = ZintStates(BARCODE_POSTNET, "12345");
  std::vector<char> a(s.begin(), s.end());
  auto st = StackInterface<char>::Over(a.data(), static_cast<unsigned>(a.size()));
  st.top = st.first + a.size() - 1;
  ASSERT_EQ(postnet.Start(false, st, &label), 1);
  EXPECT_EQ(label.identifier.symbology, SYMBOLOGY_US_POSTNET);
  EXPECT_EQ(label.identifier.GetZarnIdentifier(), '3');
  char aim[8];
  ASSERT_EQ(label.identifier.GetAIMIdentifier(aim, sizeof aim), 1);
  EXPECT_STREQ(aim, "]X0");

  USPlanetConverter planet(box.settings);
  s = ZintStates(BARCODE_PLANET, "12345678901");
  a.assign(s.begin(), s.end());
  st = StackInterface<char>::Over(a.data(), static_cast<unsigned>(a.size()));
  st.top = st.first + a.size() - 1;
  ASSERT_EQ(planet.Start(false, st, &label), 1);
  EXPECT_EQ(label.identifier.symbology, SYMBOLOGY_US_PLANET);
  EXPECT_EQ(label.identifier.GetZarnIdentifier(), '6');
}

TEST(PostnetConverterTest, RefusedStrings) {
  postaltest::SettingsBox box;
  USPostnetConverter postnet(box.settings);
  USPlanetConverter planet(box.settings);
  // A 62-bar Planet symbol has three tall bars per digit: Postnet refuses it, Planet reads it.
  const std::string planet62 = ZintStates(BARCODE_PLANET, "12345678901");
  EXPECT_EQ(Run2(postnet, planet62).answer, 0);
  EXPECT_EQ(Run2(planet, planet62).answer, 1);
  const std::string good = ZintStates(BARCODE_POSTNET, "123456789");
  // Other lengths.
  EXPECT_EQ(Run2(postnet, good.substr(0, 51)).answer, 0);
  EXPECT_EQ(Run2(planet, ZintStates(BARCODE_POSTNET, "12345678901")).answer, 0);
  // A short frame bar.
  std::string s = good;
  s[0] = 0;
  EXPECT_EQ(Run2(postnet, s).answer, 0);
  // A group with three tall bars, a group with one.
  s = good;
  s[1] = 1, s[2] = 1, s[3] = 1, s[4] = 0, s[5] = 0;
  EXPECT_EQ(Run2(postnet, s).answer, 0);
  s = good;
  s[1] = 1, s[2] = 0, s[3] = 0, s[4] = 0, s[5] = 0;
  EXPECT_EQ(Run2(postnet, s).answer, 0);
  // Two digits exchanged keep the sum: a swap of digit 1 with digit 2 still passes the check, a
  // changed digit does not. Digit 1 (bars 1-5) turned from '1' (00011) into '2' (00101).
  s = good;
  s[3] = 1, s[4] = 0, s[5] = 1;
  auto r = Run2(postnet, s);
  EXPECT_EQ(r.answer, 0);
  EXPECT_EQ(r.text, "223456789");  // written before the check fails
  // Read from the wrong end: other digits, the check fails.
  EXPECT_EQ(Run2(postnet, good, true).answer, 0);
  // Values other than 0 and 1 are no bars of a 2-state string.
  s = good;
  s[7] = 5;
  EXPECT_EQ(Run2(postnet, s).answer, 0);
}

TEST(PostnetConverterTest, DisabledAnswersZeroAndLeavesTheLabel) {
  postaltest::SettingsBox box;
  box.read = 0;
  USPostnetConverter postnet(box.settings);
  EXPECT_FALSE(postnet.IsEnabled());
  EXPECT_FALSE(postnet.IsFourState());
  DecodedLabel label;
  label.Append("keep", 4);
  std::string s = ZintStates(BARCODE_POSTNET, "12345");
  std::vector<char> a(s.begin(), s.end());
  auto st = StackInterface<char>::Over(a.data(), static_cast<unsigned>(a.size()));
  st.top = st.first + a.size() - 1;
  EXPECT_EQ(postnet.Start(false, st, &label), 0);
  EXPECT_EQ(postaltest::Text(label), "keep");
  // A 2-state converter takes no 4-state string.
  bool used = false;
  EXPECT_EQ(postnet.Start(st, st, &used, &label), 0);
}

}  // namespace
}  // namespace postnet_converter_test
