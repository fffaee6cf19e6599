// The layouts against a host: every row typed through the xkb keymap of its language, and random
// text typed and read back.
#include <cstdio>
#include <map>
#include <random>
#include <set>

#include <gtest/gtest.h>
#include <xkbcommon/xkbcommon-keysyms.h>

#include "hid_test_support.h"
#include "settings_helper.h"
#include "support/hid_replay.h"

namespace devices_test {
namespace hid_xkb_test {
namespace {

using testkit::HidReplayer;
using testkit::HidReportBytes;
using UpperAscii = zarn_configuration::configuration::interface::usb_hid::upper_ascii_output::mode::Enum;
using CodePage = zarn_configuration::configuration::character_conversion::character_type::Enum;

// The host keymap of each layout: gb(extd) is the X clone of the Windows UK layout the UK tables
// follow (AltGr with a vowel types its acute form); it(winkeys) has the euro on AltGr+5.
struct Host {
  char const* layout;
  char const* variant;
};
std::map<int, Host> const kHosts = {{1, {"us", ""}},  {2, {"gb", "extd"}}, {3, {"fr", ""}},
                                    {4, {"de", ""}},  {5, {"it", "winkeys"}}, {12, {"nl", ""}}};

// Rows an X desktop types differently from the Windows layouts the tables are written for:
// - the compose table turns dead diaeresis and dead acute with a space into '"' and ''';
// - X AZERTY types ` and ~ at once on AltGr+7 and AltGr+2 (Windows: dead keys), and has no Ctrl
//   stroke for NUL, RS and US on the digit row; Italian has none for FS and US either;
// - X German has no capital sharp s on AltGr+Shift+ss;
// - X Dutch has dead grave where Windows has the broken bar, and the Greek mu for the micro sign;
// - the Dutch key pair "<" "]" and ">" "[" types the host's characters of that key.
std::map<int, std::set<std::uint32_t>> const kHostDiffers = {
    {3, {0x00, 0x1E, 0x1F, 0xA8, 0x60, 0xC0, 0xC8, 0xCC, 0xD2, 0xD9, 0xEC, 0xF2, 0x7E, 0xC3, 0xD1, 0xD5, 0xE3,
         0xF1, 0xF5}},
    {4, {0xB4, 0x1E9E}},
    {5, {0x1C, 0x1F}},
    {12, {0xA8, 0xB4, 0xA6, 0xB5, 0x5B, 0x5D}},
};

bool HostDiffers(int layoutId, std::uint32_t codepoint) {
  auto it = kHostDiffers.find(layoutId);
  return it != kHostDiffers.end() && it->second.count(codepoint) != 0;
}

std::string Hex(std::u32string const& text) {
  std::string out;
  char buffer[16];
  for (char32_t c : text) {
    std::snprintf(buffer, sizeof buffer, "%s%X", out.empty() ? "" : " ", static_cast<unsigned>(c));
    out += buffer;
  }
  return out;
}

class Keyboard {
 public:
  explicit Keyboard(int layoutId) : host_(kHosts.at(layoutId).layout, kHosts.at(layoutId).variant) {}
  bool Ok() const { return host_.Ok(); }
  std::u32string Replay(std::vector<HidReport> const& reports) {
    host_.Reset();
    for (HidReport const& r : reports) host_.Feed(HidReportBytes(r));
    return host_.Text();
  }
  HidReplayer& Host() { return host_; }

 private:
  HidReplayer host_;
};

std::vector<HidReport> Stroke(HidBase::scan_kbd key) {
  return {HidReport{static_cast<unsigned char>(key >> 8), 0, static_cast<unsigned char>(key & 0xFF), 0, 0, 0, 0, 0},
          HidReport{}};
}

std::u32string One(std::uint32_t codepoint) { return std::u32string(1, static_cast<char32_t>(codepoint)); }

TEST(HidXkbOracle, EveryRowTypesItsCodePoint) {
  for (LayoutUnderTest const& layout : Layouts()) {
    Keyboard keyboard(layout.id);
    ASSERT_TRUE(keyboard.Ok()) << layout.xkbName;
    unsigned differing = 0;
    auto check = [&](std::uint32_t codepoint, std::u32string const& got, char const* table) {
      if (HostDiffers(layout.id, codepoint)) {
        ++differing;
        return;
      }
      EXPECT_EQ(Hex(got), Hex(One(codepoint))) << layout.xkbName << " " << table << " row " << std::hex << codepoint;
    };
    for (auto const& row : *layout.control) check(row.first, keyboard.Replay(Stroke(row.second)), "control");
    for (auto const& row : *layout.keys) {
      if (row.first >= HidBase::kDirectKeyFirst) continue;
      check(row.first, keyboard.Replay(Stroke(row.second)), "key");
    }
    if (layout.deadKeys != nullptr) {
      for (auto const& row : *layout.deadKeys) {
        // The dead key, then the base character through the layout's own conversion.
        check(row.first, keyboard.Replay(Type(layout, One(row.first))), "dead-key");
      }
    }
    // Each listed difference is a row of this layout, so the list cannot hide a missing row.
    auto listed = kHostDiffers.find(layout.id);
    EXPECT_EQ(differing, listed == kHostDiffers.end() ? 0u : listed->second.size()) << layout.xkbName;
  }
}

TEST(HidXkbOracle, DirectKeysPressTheirKeys) {
  struct Case {
    std::uint32_t codepoint;
    std::uint32_t keysym;
  };
  Case const cases[] = {{0xE0B0, XKB_KEY_BackSpace}, {0xE0B1, XKB_KEY_Tab},     {0xE0B2, XKB_KEY_Return},
                        {0xE0B3, XKB_KEY_Escape},    {0xE0B4, XKB_KEY_Down},    {0xE0B6, XKB_KEY_Right},
                        {0xE0B7, XKB_KEY_Left},      {0xE0B8, XKB_KEY_Delete},  {0xE0B9, XKB_KEY_Insert},
                        {0xE0BA, XKB_KEY_Home},      {0xE0BB, XKB_KEY_End},     {0xE0BC, XKB_KEY_Prior},
                        {0xE0EA, XKB_KEY_Next},      {0xE0F3, XKB_KEY_Up},      {0xE0F0, XKB_KEY_F1},
                        {0xE0E2, XKB_KEY_F2},        {0xE0C9, XKB_KEY_F3},      {0xE0CE, XKB_KEY_F8},
                        {0xE0F2, XKB_KEY_F9},        {0xE0D0, XKB_KEY_F10},     {0xE0F1, XKB_KEY_F11},
                        {0xE0D2, XKB_KEY_F12},       {0xE0BF, XKB_KEY_KP_0},    {0xE0C8, XKB_KEY_KP_9},
                        {0xE0D4, XKB_KEY_KP_Divide}, {0xE0D5, XKB_KEY_KP_Multiply}, {0xE0D7, XKB_KEY_KP_Add},
                        {0xE0D8, XKB_KEY_KP_Enter},  {0xE0FE, XKB_KEY_Pause},
                        {0xE0E5, XKB_KEY_Scroll_Lock}, {0xE0E8, XKB_KEY_Menu}};
  for (LayoutUnderTest const& layout : Layouts()) {
    Keyboard keyboard(layout.id);
    for (Case const& c : cases) {
      keyboard.Replay(Type(layout, One(c.codepoint)));
      ASSERT_EQ(keyboard.Host().Keysyms().size(), 1u) << layout.xkbName << std::hex << " " << c.codepoint;
      EXPECT_EQ(keyboard.Host().Keysyms()[0], c.keysym) << layout.xkbName << std::hex << " " << c.codepoint;
    }
  }
}

// What each layout's tables type, with the printable ASCII the US rows add, the rows a host types
// differently left out. The US control strokes are left out on the national layouts: Windows
// gives a control character by the key's place, X by the character on it. gb(extd) has a dead
// grave on the key of "`".
std::vector<std::uint32_t> Repertoire(LayoutUnderTest const& layout) {
  std::set<std::uint32_t> set;
  for (auto const& row : HidDefault::cpToScanCode_) {
    if (row.first >= 0x20 && row.first < 0x7F && !(layout.id == 2 && row.first == 0x60)) set.insert(row.first);
  }
  for (HidBase::KeyMap const* map : {layout.control, layout.keys}) {
    for (auto const& row : *map) set.insert(row.first);
  }
  if (layout.deadKeys != nullptr) {
    for (auto const& row : *layout.deadKeys) set.insert(row.first);
  }
  std::vector<std::uint32_t> out;
  for (std::uint32_t c : set) {
    if (c < HidBase::kDirectKeyFirst && !HostDiffers(layout.id, c)) out.push_back(c);
  }
  return out;
}

TEST(HidRoundTrip, RandomTextOfEachRepertoireComesBack) {
  std::mt19937 random(20261212);
  for (LayoutUnderTest const& layout : Layouts()) {
    Keyboard keyboard(layout.id);
    std::vector<std::uint32_t> const repertoire = Repertoire(layout);
    ASSERT_FALSE(repertoire.empty());
    std::uniform_int_distribution<size_t> pick(0, repertoire.size() - 1);
    for (int round = 0; round < 40; ++round) {
      std::u32string text;
      for (int i = 0; i < 24; ++i) text.push_back(static_cast<char32_t>(repertoire[pick(random)]));
      EXPECT_EQ(Hex(keyboard.Replay(Type(layout, text))), Hex(text)) << layout.xkbName;
    }
  }
}

TEST(HidRoundTrip, FallbackEntriesDecodeOnTheHost) {
  auto& tree = Tree();
  struct Case {
    int layoutId;
    UpperAscii mode;
    CodePage codePage;
    char const* iconvName;  // how the host reads decimal Alt entries
    std::u32string text;
  };
  Case const cases[] = {
      {1, UpperAscii::MULTI_BYTE_ALTN, CodePage::CP_WIN1252, "CP1252", U"a\u00e9\u00ff\u20ac\u00fe b"},
      {4, UpperAscii::MULTI_BYTE_ALTN, CodePage::CP_WIN1252, "CP1252", U"\u00ff\u00e5\u00c6x\u00f0"},
      {3, UpperAscii::ALL_VALUE, CodePage::CP_WIN1251, "CP1251", U"\u0416\u044f\u0401z"},
      {1, UpperAscii::MULTI_BYTE_ALTN_ASIS, CodePage::CP_WIN932, "CP932", U"\u3042\u30ab\u6f22"},
      {1, UpperAscii::MULTI_BYTE_ALTN_HEX, CodePage::CP_DEFAULT, "CP1252", U"\u0416\u20ac\u3042\U0001F600"},
      {3, UpperAscii::MULTI_BYTE_ALTN_HEX_ASIS, CodePage::CP_DEFAULT, "CP1252", U"\u0416b\u00e6"},
      {12, UpperAscii::MULTI_BYTE_ALTN_HEX, CodePage::CP_DEFAULT, "CP1252", U"\u01b5\u20ac\u00e6"},
      {1, UpperAscii::MULTI_BYTE_ALTL, CodePage::CP_DEFAULT, "CP1252", U"\u0416\u20ac\u00e6\U0001F600"},
      {3, UpperAscii::MULTI_BYTE_ALTL, CodePage::CP_DEFAULT, "CP1252", U"\u00e6\u3042fade"},
      {5, UpperAscii::MULTI_BYTE_ALTN, CodePage::CP_WIN1252, "CP1252", U"~`x"},  // Italian sends these to the fallback
  };
  for (Case const& c : cases) {
    ScopedSetting mode(tree.interface.usb_hid.upper_ascii_output.mode, c.mode);
    ScopedSetting codePage(tree.character_conversion.ccl_destin, c.codePage);
    Keyboard keyboard(c.layoutId);
    keyboard.Host().SetAltCodePage(c.iconvName);
    EXPECT_EQ(Hex(keyboard.Replay(Type(LayoutById(c.layoutId), c.text))), Hex(c.text))
        << "layout " << c.layoutId << " mode " << c.mode;
  }
}

TEST(HidRoundTrip, AltEntriesCarryTheCodePageValue) {
  auto& tree = Tree();
  ScopedSetting mode(tree.interface.usb_hid.upper_ascii_output.mode, UpperAscii::MULTI_BYTE_ALTN);
  struct Case {
    CodePage codePage;
    char32_t codepoint;
    long value;
  };
  Case const cases[] = {{CodePage::CP_WIN1252, U'\u00e9', 233},   {CodePage::CP_WIN1252, U'\u20ac', 128},
                        {CodePage::CP_WIN1252, U'\u00ff', 255},   {CodePage::CP_WIN1251, U'\u0416', 0xC6},
                        {CodePage::CP_WIN932, U'\u3042', 0x82A0}, {CodePage::CP_UTF8, U'\u00e9', 0xC3A9}};
  for (Case const& c : cases) {
    ScopedSetting codePage(tree.character_conversion.ccl_destin, c.codePage);
    Keyboard keyboard(1);
    keyboard.Replay(Type(LayoutById(1), std::u32string(1, c.codepoint)));
    ASSERT_EQ(keyboard.Host().AltValues().size(), 1u) << std::hex << c.codepoint;
    EXPECT_EQ(keyboard.Host().AltValues()[0], c.value) << std::hex << c.codepoint;
  }
}

}  // namespace
}  // namespace hid_xkb_test
}  // namespace devices_test
