// Shared pieces of the postal converter tests: bar states of zint symbols, settings boxes and a
// runner that hands a state string and its rotation to a converter.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "core/decoded_label.h"
#include "postal/postal_converter.h"

namespace postaltest {

// Bar states of a zint postal symbol, one char per bar: 0-3 for 4-state symbols (full, ascender,
// descender, tracker), 1 tall / 0 short for Postnet and Planet. Empty when zint refuses the input.
std::string ZintStates(int symbology, const std::string& data);
// "FADT" letters to states.
std::string Letters(const std::string& letters);
std::string ToLetters(const std::string& states);
// The same bars turned by 180 degrees.
std::string Rotated(const std::string& states);

// One converter's settings as plain values.
struct SettingsBox {
  std::uint8_t read = 1, transmitCheck = 0, redundant = 0, raw = 0;
  std::int32_t character = 0, style = 0, format = DEC2DZarn::kAustralianAlphanumeric;
  DEC2DZarn::PostalConverterSettings settings;
  SettingsBox();
  SettingsBox(const SettingsBox&) = delete;
  // Delimiter style on with the given character.
  void Delimit(int c) { style = DEC2DZarn::kDelimiterBetweenData, character = c; }
};

struct Result {
  int answer = 0;
  bool usedRotated = false;
  std::string text;
};

Result Run4(DEC2DZarn::PostalConverter& converter, const std::string& states, DEC2DZarn::DecodedLabel& label);
Result Run4(DEC2DZarn::PostalConverter& converter, const std::string& states);
Result Run2(DEC2DZarn::PostalConverter& converter, const std::string& states, bool reverse = false);
std::string Text(const DEC2DZarn::DecodedLabel& label);

// The symbol's states read as `text` the right way up, and upside down from the rotated string.
inline void ExpectReadBothWays(DEC2DZarn::PostalConverter& converter, const std::string& states,
                               const std::string& text) {
  auto r = Run4(converter, states);
  EXPECT_EQ(r.answer, 1);
  EXPECT_FALSE(r.usedRotated);
  EXPECT_EQ(r.text, text);
  r = Run4(converter, Rotated(states));
  EXPECT_EQ(r.answer, 1);
  EXPECT_TRUE(r.usedRotated);
  EXPECT_EQ(r.text, text);
}

}  // namespace postaltest
