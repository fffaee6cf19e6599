#include "postal/australia_post_converter.h"

#include <gtest/gtest.h>
#include <zint.h>

#include <string>
#include <vector>

#include "postal_kit.h"

namespace australia_post_converter_test {
namespace {

using namespace DEC2DZarn;
using postaltest::Rotated;
using postaltest::Run4;
using postaltest::ZintStates;

struct AusCase {
  int symbology;
  const char* input;
  unsigned bars;
  int format;
  const char* text;       // no parity, no delimiters
  const char* delimited;  // comma
};

// zint's input without its FCC: the standard form takes the FCC from the input's length.
const AusCase kCases[] = {
    {BARCODE_AUSPOST, "39987520", 37, kAustralianAlphanumeric, "1139987520", "11,39987520"},
    {BARCODE_AUSPOST, "39987520AB1 c", 52, kAustralianAlphanumeric, "5939987520AB1 c", "59,39987520,AB1 c"},
    {BARCODE_AUSPOST, "3998752012345678", 52, kAustralianNumeric, "593998752012345678", "59,39987520,12345678"},
    {BARCODE_AUSPOST, "32211324Hello#Wrld", 67, kAustralianAlphanumeric, "6232211324Hello#Wrld",
     "62,32211324,Hello#Wrld"},
    {BARCODE_AUSPOST, "32211324123456789012345", 67, kAustralianNumeric, "6232211324123456789012345",
     "62,32211324,123456789012345"},
    {BARCODE_AUSREPLY, "12345678", 37, kAustralianAlphanumeric, "4512345678", "45,12345678"},
    {BARCODE_AUSROUTE, "34567890", 37, kAustralianAlphanumeric, "8734567890", "87,34567890"},
    {BARCODE_AUSREDIRECT, "98765432", 37, kAustralianAlphanumeric, "9298765432", "92,98765432"},
};

TEST(AustraliaPostConverterTest, ZintSymbolsGiveTheirInput) {
  for (const AusCase& c : kCases) {
    SCOPED_TRACE(c.input);
    postaltest::SettingsBox box;
    box.format = c.format;
    AustralianPostalConverter converter(box.settings);
    const std::string states = ZintStates(c.symbology, c.input);
    ASSERT_EQ(states.size(), c.bars);
    DecodedLabel label;
    auto r = Run4(converter, states, label);
    EXPECT_EQ(r.answer, 1);
    EXPECT_FALSE(r.usedRotated);
    EXPECT_EQ(r.text, c.text);
    EXPECT_EQ(label.identifier.symbology, SYMBOLOGY_AUSTRALIA_POST);
    EXPECT_EQ(label.identifier.GetZarnIdentifier(), '4');
    box.Delimit(kDelimiterComma);
    r = Run4(converter, Rotated(states));
    EXPECT_EQ(r.answer, 1);
    EXPECT_TRUE(r.usedRotated);
    EXPECT_EQ(r.text, c.delimited);
    // Raw bars: the whole symbol, whatever the other settings.
    box.raw = 1;
    box.redundant = 1;
    r = Run4(converter, states);
    EXPECT_EQ(r.answer, 1);
    std::string digits;
    for (char b : states) digits += static_cast<char>('0' + b);
    EXPECT_EQ(r.text, digits);
  }
}

// Parity symbols of a string as the converter sends them.
std::string Parity(const std::string& states) {
  std::string out;
  const unsigned n = static_cast<unsigned>(states.size());
  for (unsigned j = 0; j < 4; ++j) {
    const unsigned p = n - 14 + 3 * j;
    const unsigned s = states[p] * 16u + states[p + 1] * 4u + states[p + 2];
    if (j > 0) out += ' ';
    out += static_cast<char>('0' + s / 10);
    out += static_cast<char>('0' + s % 10);
  }
  return out;
}

TEST(AustraliaPostConverterTest, CustomerInformationAndParity) {
  postaltest::SettingsBox box;
  AustralianPostalConverter converter(box.settings);
  const std::string s37 = ZintStates(BARCODE_AUSPOST, "39987520");
  box.Delimit(kDelimiterComma);
  box.redundant = 1;
  EXPECT_EQ(Run4(converter, s37).text, "11,39987520," + Parity(s37));
  box.redundant = 0;
  EXPECT_EQ(Run4(converter, s37).text, "11,39987520");
  // 'z' (three trackers) is the filler: trailing ones are dropped.
  const std::string ab = ZintStates(BARCODE_AUSPOST, "39987520abzzz");
  EXPECT_EQ(Run4(converter, ab).text, "59,39987520,ab");
  box.format = kAustralianRaw;
  EXPECT_EQ(Run4(converter, ab).text, "59,39987520,0230303333333333");
  box.format = kAustralianNumeric;
  // Customer bars 02 30 30 33 ...: digits 2, 9, 9, filler skipped.
  EXPECT_EQ(Run4(converter, ab).text, "59,39987520,299");
  // Bars 00 31 ...: the pair 31 is no digit.
  EXPECT_EQ(Run4(converter, ZintStates(BARCODE_AUSPOST, "39987520 Jzzz")).answer, 0);
  // All filler: the delimiter at 11 ends the text, in both formats.
  box.Delimit(kDelimiterHyphen);
  const std::string empty = ZintStates(BARCODE_AUSPOST, "39987520zzzzzzzzzz");
  EXPECT_EQ(Run4(converter, empty).text, "62-39987520-");
  box.format = kAustralianAlphanumeric;
  EXPECT_EQ(Run4(converter, empty).text, "62-39987520-");
  // Reply paid (FCC 45): 37 bars, no delimiter at 11.
  box.redundant = 1;
  const std::string reply = ZintStates(BARCODE_AUSREPLY, "12345678");
  EXPECT_EQ(Run4(converter, reply).text, "45-12345678-" + Parity(reply));
}

// Symbols damaged in up to two bar groups (three-bar symbols) are corrected before reading; the raw
// bars are the fixed ones. A read that corrected two symbols used up the parity: it asks for a second
// measurement of the same bars. Three damaged symbols never give a read that stands alone.
TEST(AustraliaPostConverterTest, UpToTwoSymbolErrorsAreCorrected) {
  struct Damage {
    const char* name;
    std::vector<int> bars;  // one bar changed in each (from the last bar when negative)
    int symbols;            // damaged symbols
  };
  const Damage cases[] = {
      {"none", {}, 0},
      {"a data symbol", {5}, 1},
      {"a parity symbol", {-4}, 1},
      {"a data and a parity symbol", {5, -4}, 2},
      {"two customer symbols", {30, 40}, 2},
      {"two neighbouring symbols", {22, 25}, 2},
      {"three symbols", {5, 30, -4}, 3},
      {"three parity symbols", {-4, -7, -10}, 3},
  };
  postaltest::SettingsBox box;
  AustralianPostalConverter converter(box.settings);
  const std::string states = ZintStates(BARCODE_AUSPOST, "32211324Hello#Wrld");
  std::string raw;
  for (char s : states) raw += static_cast<char>('0' + s);
  for (const Damage& d : cases) {
    SCOPED_TRACE(d.name);
    std::string bad = states;
    for (int b : d.bars) {
      const std::size_t at = b < 0 ? states.size() + static_cast<std::size_t>(b) : static_cast<std::size_t>(b);
      bad[at] = static_cast<char>((bad[at] + 1) % 4);
    }
    box.raw = 0;
    const auto text = Run4(converter, bad);
    if (d.symbols <= 2) {
      EXPECT_EQ(text.answer, 1);
      EXPECT_EQ(text.text, "6232211324Hello#Wrld");
      EXPECT_EQ(converter.NeedsSecondMeasurement(), d.symbols == 2);
      box.raw = 1;
      EXPECT_EQ(Run4(converter, bad).text, raw);
    } else {
      EXPECT_TRUE(text.answer == 0 || converter.NeedsSecondMeasurement()) << text.text;
    }
  }
}

TEST(AustraliaPostConverterTest, Refusals) {
  postaltest::SettingsBox box;
  AustralianPostalConverter converter(box.settings);
  const std::string states = ZintStates(BARCODE_AUSPOST, "39987520");
  EXPECT_EQ(Run4(converter, states.substr(1)).answer, 0);            // 36 bars
  EXPECT_EQ(Run4(converter, states + states.substr(0, 15)).answer, 0);  // 52 bars, wrong stop
  std::string s = states;
  s[0] = kFullBar;  // the start bars match neither orientation
  EXPECT_EQ(Run4(converter, s).answer, 0);
  s = states;
  s[5] = 9;  // no bar state
  EXPECT_EQ(Run4(converter, s).answer, 0);
  box.read = 0;
  DecodedLabel label;
  label.Append("keep", 4);
  EXPECT_EQ(Run4(converter, states, label).answer, 0);
  EXPECT_EQ(postaltest::Text(label), "keep");
}

}  // namespace
}  // namespace australia_post_converter_test
