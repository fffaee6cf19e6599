// Code points to key reports: the layouts' own rows, dead keys, pauses, direct keys and the
// fallback entries of the upper-ASCII modes.
#include <cstdio>
#include <string>

#include <gtest/gtest.h>

#include "hid_test_support.h"
#include "settings_helper.h"

namespace devices_test {
namespace hid_layouts_test {
namespace {

using UpperAscii = zarn_configuration::configuration::interface::usb_hid::upper_ascii_output::mode::Enum;
using CodePage = zarn_configuration::configuration::character_conversion::character_type::Enum;

// Reports written as "mm uu" (modifiers, first usage) or "marker nn"; the other bytes are zero.
std::string Show(std::vector<HidReport> const& reports) {
  std::string out;
  char buffer[32];
  for (HidReport const& r : reports) {
    bool marker = true;
    for (int i = 0; i < 7; ++i) marker = marker && r[i] == 0xFF;
    bool plain = r[1] == 0 && r[3] == 0 && r[4] == 0 && r[5] == 0 && r[6] == 0 && r[7] == 0;
    if (marker) {
      std::snprintf(buffer, sizeof buffer, "marker %02X", r[7]);
    } else if (plain) {
      std::snprintf(buffer, sizeof buffer, "%02X %02X", r[0], r[2]);
    } else {
      std::snprintf(buffer, sizeof buffer, "%02X %02X %02X %02X %02X %02X %02X %02X", r[0], r[1], r[2], r[3], r[4],
                    r[5], r[6], r[7]);
    }
    if (!out.empty()) out += ", ";
    out += buffer;
  }
  return out;
}

struct Case {
  int layoutId;
  UpperAscii mode;
  CodePage codePage;
  std::u32string text;
  char const* reports;
};

// The device and the host carry glibc's code page modules; a bare cross sysroot may not.
bool CodePageAvailable(char const* name) {
  iconv_t handle = iconv_open(name, "UTF-32BE");
  if (handle == reinterpret_cast<iconv_t>(-1)) return false;
  iconv_close(handle);
  return true;
}

bool TypesCodePageValues(UpperAscii mode) {
  return mode == UpperAscii::ALL_VALUE || mode == UpperAscii::WITHOUT_MULTI_BYTE ||
         mode == UpperAscii::MULTI_BYTE_ALTN || mode == UpperAscii::MULTI_BYTE_ALTN_ASIS;
}

void Check(Case const& c, bool fallback) {
  if (fallback && TypesCodePageValues(c.mode) && !CodePageAvailable(HidBase::codePageName(c.codePage))) {
    std::printf("skipped: no %s on this machine\n", HidBase::codePageName(c.codePage));
    return;
  }
  auto& tree = Tree();
  ScopedSetting mode(tree.interface.usb_hid.upper_ascii_output.mode, c.mode);
  ScopedSetting codePage(tree.character_conversion.ccl_destin, c.codePage);
  std::string text;
  for (char32_t ch : c.text) text += std::to_string(static_cast<unsigned>(ch)) + " ";
  EXPECT_EQ(Show(Type(LayoutById(c.layoutId), c.text)), c.reports) << "layout " << c.layoutId << " text " << text;
}

constexpr UpperAscii kAll = UpperAscii::ALL_VALUE;
constexpr CodePage kDefault = CodePage::CP_DEFAULT;

TEST(HidLayouts, TablesDeadKeysAndPauses) {
  Case const cases[] = {
      {1, kAll, kDefault, U"A", "02 04, 00 00"},
      {1, kAll, kDefault, U"aa", "00 04, 00 00, 00 04, 00 00"},  // a fresh object per character
      {1, kAll, kDefault, U"\r", "01 10, 00 00"},                  // Ctrl+M without direct keys
      {1, kAll, kDefault, std::u32string(U"\0\x1b\x7f", 3), "03 1F, 00 00, 01 2F, 00 00, 00 4C, 00 00"},
      {4, kAll, kDefault, U"z", "00 1C, 00 00"},
      {4, kAll, kDefault, U"@", "40 14, 00 00"},
      {4, kAll, kDefault, U"^", "00 35, 00 2C, 00 00"},
      {4, kAll, kDefault, U"\u00e9", "00 2E, 00 08, 00 00"},
      {4, kAll, kDefault, U"\u00dd", "00 2E, 02 1D, 00 00"},   // the base goes on through the German map
      {4, kAll, kDefault, U"b", "00 05, 00 00"},               // not German: the US conversion
      {3, kAll, kDefault, U"\u00e2", "00 2F, 00 14, 00 00"},
      {3, kAll, kDefault, U"\u00c4", "02 2F, 02 14, 00 00"},
      {3, kAll, kDefault, U"\u0011", "01 04, 00 00"},           // the French control map first
      {2, kAll, kDefault, U"\u00c1#", "42 04, 00 00, 00 32, 00 00"},
      {12, kAll, kDefault, U"\u20ac\u00e7", "40 08, 00 00, 40 2E, 00 06, 00 00"},
      {5, kAll, kDefault, U"\u00e9", "02 2F, 00 00"},
      {1, kAll, kDefault, U"\U0000E105", "marker 05, 00 00"},
      {1, kAll, kDefault, U"\U0000E100", "marker 00, 00 00"},
      {1, kAll, kDefault, U"\U0001E11F", "marker 1F, 00 00"},  // only bits 8-15 are looked at
      {3, kAll, kDefault, U"\U0000E1FF", "marker FF, 00 00"},
      {1, kAll, kDefault, U"\U0000E0B2\U0000E0D9\U0000E0FC", "00 28, 00 00, 02 00, 00 00, 80 00, 00 00"},
  };
  for (Case const& c : cases) Check(c, false);
}

TEST(HidLayouts, FallbackEntries) {
  Case const cases[] = {
      // Alt and the decimal code page value on the keypad; equal digits are released in between
      // with Alt kept.
      {1, UpperAscii::MULTI_BYTE_ALTN, CodePage::CP_WIN1252, U"\u00e9",
       "04 62, 04 5A, 04 5B, 04 00, 04 5B, 00 00"},
      {1, UpperAscii::MULTI_BYTE_ALTN, CodePage::CP_WIN1252, U"\u00ff",
       "04 62, 04 5A, 04 5D, 04 00, 04 5D, 00 00"},
      {1, UpperAscii::MULTI_BYTE_ALTN_ASIS, CodePage::CP_WIN932, U"\u3042",
       "04 5B, 04 00, 04 5B, 04 5C, 04 00, 04 5C, 04 62, 00 00"},
      // Alt, keypad + and the hexadecimal code point; the letters where the layout has them.
      {1, UpperAscii::MULTI_BYTE_ALTN_HEX, kDefault, U"\u20ac", "04 57, 04 5A, 04 62, 04 04, 04 06, 00 00"},
      {3, UpperAscii::MULTI_BYTE_ALTN_HEX_ASIS, kDefault, U"\u20ad",
       "04 57, 04 5A, 04 62, 04 14, 04 07, 00 00"},
      // Ctrl+Shift+U, the hexadecimal code point, a space.
      {1, UpperAscii::MULTI_BYTE_ALTL, kDefault, U"\u20ac", "03 18, 00 5A, 00 62, 00 04, 00 06, 00 2C, 00 00"},
      // Italian has no ~ key: the fallback, although the US map has one.
      {5, UpperAscii::MULTI_BYTE_ALTN_HEX, kDefault, U"~",
       "04 57, 04 62, 04 00, 04 62, 04 5F, 04 08, 00 00"},
      // Nothing typed: only the closing release.
      {1, UpperAscii::ONLY_ASCII, CodePage::CP_WIN1252, U"\u00e9", "00 00"},
      {1, kAll, CodePage::CP_UTF16, U"\u00e9", "00 00"},
      {1, UpperAscii::WITHOUT_MULTI_BYTE, CodePage::CP_UTF16, U"\u00e9", "00 00"},
      {1, static_cast<UpperAscii>(8), CodePage::CP_WIN1252, U"\u00e9", "00 00"},
      {1, UpperAscii::MULTI_BYTE_ALTN, CodePage::CP_WIN1252, U"\u0416", "00 00"},  // not in the code page
      {5, UpperAscii::ONLY_ASCII, kDefault, U"`", "00 00"},
      // Modes 0 and 2 type like 4 outside UTF-16; an unknown code page setting reads as 1252.
      {1, kAll, CodePage::CP_WIN1251, U"\u0416", "04 62, 04 59, 04 61, 04 60, 00 00"},
      {1, UpperAscii::WITHOUT_MULTI_BYTE, static_cast<CodePage>(77), U"\u00e9",
       "04 62, 04 5A, 04 5B, 04 00, 04 5B, 00 00"},
      // Four UTF-8 bytes are still one unsigned value.
      {1, UpperAscii::MULTI_BYTE_ALTN, CodePage::CP_UTF8, U"\U0001F600",
       "04 5C, 04 62, 04 5B, 04 5E, 04 61, 04 00, 04 61, 04 59, 04 00, 04 59, 04 62, 04 5C, 00 00"},
  };
  for (Case const& c : cases) Check(c, true);
}

TEST(HidLayouts, DeadKeyTablesHoldEveryAccentedLetter) {
  // French: circumflex 11, grave 8 (à, è and ù have keys), tilde 7, diaeresis 12; German:
  // circumflex, grave 11 each, acute 13; Dutch: all six families, cedilla 3.
  EXPECT_EQ(HidFr_0000040C::cpDeadKey_.size(), 38u);
  EXPECT_EQ(HidDE_00000407::cpDeadKey_.size(), 35u);
  EXPECT_EQ(HidNL_00000413::cpDeadKey_.size(), 57u);
  EXPECT_EQ(HidFr_0000040C::cpDeadKey_.count(0xE0), 0u);
  EXPECT_EQ(HidNL_00000413::cpDeadKey_.at(0xE0).base, 0x61u);
}

TEST(HidLayouts, DirectKeyCodes) {
  struct Row {
    bool enabled;
    std::uint32_t in;
    std::uint32_t out;
  };
  Row const rows[] = {{true, 0x08, 0xE0B0}, {true, 0x09, 0xE0B1}, {true, 0x0A, 0xE0B2}, {true, 0x0D, 0xE0B2},
                      {true, 0x1B, 0xE0B3}, {true, 0x7F, 0xE0B8}, {true, 0x0C, 0x0C},   {true, 0x41, 0x41},
                      {false, 0x0D, 0x0D},  {false, 0x7F, 0x7F}};
  for (Row const& r : rows) {
    std::uint32_t cp = r.in;
    HidBase::codePointChangeDirectKeyCode(r.enabled, cp);
    EXPECT_EQ(cp, r.out) << r.in << " " << r.enabled;
  }
  std::uint32_t cr = 0x0D;
  HidBase::codePointChangeDirectKeyCode(true, cr);
  EXPECT_EQ(Show(Type(LayoutById(1), std::u32string(1, static_cast<char32_t>(cr)))), "00 28, 00 00");
}

TEST(HidLayouts, CodePageValues) {
  struct Row {
    char const* name;
    std::uint32_t codepoint;
    long long value;
  };
  Row const rows[] = {{"CP1252", 0xE9, 233},       {"CP1252", 0x20AC, 128},    {"CP1251", 0x416, 0xC6},
                      {"CP932", 0x3042, 0x82A0},   {"UTF-8", 0x1F600, 0xF09F9880LL},
                      {"UTF-16BE", 0xE9, 0xE9},    {"CP1252", 0x416, -1},      {"NO-SUCH-CODE-PAGE", 0x41, -1}};
  for (Row const& r : rows) {
    if (r.value >= 0 && !CodePageAvailable(r.name)) continue;
    iconv_t handle = reinterpret_cast<iconv_t>(-1);
    EXPECT_EQ(HidBase::convertCodepointToCodePage(handle, r.codepoint, r.name), r.value) << r.name << " " << r.codepoint;
    if (handle != reinterpret_cast<iconv_t>(-1)) iconv_close(handle);
  }
}

}  // namespace
}  // namespace hid_layouts_test
}  // namespace devices_test
