/*
 * Turns zint symbols or letter strings into bar states, one char per bar, and runs a converter
 * over them. A 4-state string goes in together with its 180-degree rotation, a 2-state string
 * alone with a direction flag; both ways the answer comes back with the label's text. The settings
 * point at plain values in their box, so the box must outlive the converter.
 */
#include "postal_kit.h"

#include <zint.h>

#include <cstring>
#include <memory>
#include <vector>

namespace postaltest {

using namespace DEC2DZarn;

std::string ZintStates(int symbology, const std::string& data) {
  std::unique_ptr<zint_symbol, void (*)(zint_symbol*)> z(ZBarcode_Create(), ZBarcode_Delete);
  z->symbology = symbology;
  // Only errors give the empty string; a zint warning still leaves a usable symbol.
  if (ZBarcode_Encode(z.get(), reinterpret_cast<const unsigned char*>(data.data()), static_cast<int>(data.size())) >=
      ZINT_ERROR) {
    return {};
  }
  // zint packs eight modules to a byte, lowest bit first: column 11 is bit 3 of byte 1.
  const auto dark = [&z](int r, int c) { return ((z->encoded_data[r][c / 8] >> (c % 8)) & 1) != 0; };
  std::string out;
  // Every bar has its middle (tracker) part; bars stand in every second column.
  const int middle = 1;
  for (int c = 0; c < z->width; ++c) {
    if (!dark(middle, c)) continue;
    // With two rows, row 1 is the part all bars share, so row 0 alone tells tall from short.
    if (z->rows == 2) {
      out += static_cast<char>(dark(0, c) ? 1 : 0);
    } else {
      const bool top = dark(0, c), bottom = dark(2, c);
      out += static_cast<char>(top ? (bottom ? kFullBar : kAscender) : (bottom ? kDescender : kTracker));
    }
  }
  return out;
}

std::string Letters(const std::string& letters) {
  std::string out;
  for (char c : letters) out += static_cast<char>(c == 'F' ? 0 : c == 'A' ? 1 : c == 'D' ? 2 : 3);
  return out;
}

std::string ToLetters(const std::string& states) {
  std::string out;
  for (char s : states) out += (s >= 0 && s <= 3) ? "FADT"[static_cast<int>(s)] : '?';
  return out;
}

// Turning reverses the order and swaps ascender with descender, while full bars and trackers stay:
// "FAD" becomes "ADF".
std::string Rotated(const std::string& states) {
  std::string out(states.rbegin(), states.rend());
  for (char& s : out) s = s == 1 ? 2 : s == 2 ? 1 : s;
  return out;
}

SettingsBox::SettingsBox() {
  settings.read = PostalSetting::Constant(&read);
  settings.transmitCheckDigit = PostalSetting::Constant(&transmitCheck);
  settings.delimiterCharacter = PostalSetting::Constant(&character);
  settings.delimiterStyle = PostalSetting::Constant(&style);
  settings.transmitRedundantSymbol = PostalSetting::Constant(&redundant);
  settings.transmitRawData = PostalSetting::Constant(&raw);
  settings.outputFormat = PostalSetting::Constant(&format);
}

std::string Text(const DecodedLabel& label) { return std::string(label.data, label.DataLength()); }

Result Run4(PostalConverter& converter, const std::string& states, DecodedLabel& label) {
  std::vector<char> a(states.begin(), states.end()), b;
  const std::string r = Rotated(states);
  b.assign(r.begin(), r.end());
  a.push_back(0), b.push_back(0);  // storage for an empty string
  StackInterface<char> s = StackInterface<char>::Over(a.data(), static_cast<unsigned>(a.size()));
  StackInterface<char> t = StackInterface<char>::Over(b.data(), static_cast<unsigned>(b.size()));
  // top is the last bar itself, not one past it: five bars give first + 4, which leaves the extra
  // 0 out. An empty string puts top before first.
  s.top = states.empty() ? SlotBefore(s.first) : s.first + states.size() - 1;
  t.top = states.empty() ? SlotBefore(t.first) : t.first + states.size() - 1;
  Result out;
  out.answer = converter.Start(s, t, &out.usedRotated, &label);
  out.text = Text(label);
  return out;
}

Result Run4(PostalConverter& converter, const std::string& states) {
  DecodedLabel label;
  return Run4(converter, states, label);
}

Result Run2(PostalConverter& converter, const std::string& states, bool reverse) {
  std::vector<char> a(states.begin(), states.end());
  a.push_back(0);
  StackInterface<char> s = StackInterface<char>::Over(a.data(), static_cast<unsigned>(a.size()));
  s.top = states.empty() ? SlotBefore(s.first) : s.first + states.size() - 1;
  DecodedLabel label;
  Result out;
  out.answer = converter.Start(reverse, s, &label);
  // The text is taken whatever the answer, so a refused read can still show what was written.
  out.text = Text(label);
  return out;
}

}  // namespace postaltest
