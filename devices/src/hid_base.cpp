// What every layout shares: the report bookkeeping, the direct keys and the fallback typing of
// code points that no table holds.
#include <cerrno>
#include <cstdio>
#include <utility>
#include <vector>

#include "devices/hid_layouts.h"
#include "settings/tree/handles.h"

namespace {

zarn_configuration::configuration::Handle& Tree() {
  return zarn_configuration::RootAs<zarn_configuration::configuration::Handle>();
}

constexpr std::uint32_t kKeypadPlus = 0xE0D7;
constexpr unsigned kCclUtf16 = 51;

}  // namespace

// Indexed by digit value, 0-15: private-use code points for 0-9, plain letters for a-f.
std::uint32_t const HidBase::digitCodepoint_[16] = {0xE0BF, 0xE0C0, 0xE0C1, 0xE0C2, 0xE0C3, 0xE0C4,
                                                    0xE0C5, 0xE0C6, 0xE0C7, 0xE0C8, 0x61,   0x62,
                                                    0x63,   0x64,   0x65,   0x66};

// Keeps the sink for all reports of this code point, then sends an empty report that releases
// every key. That release bypasses last_, which still holds the last key pressed.
bool HidBase::write(std::uint32_t codepoint, Sink sink) {
  sink_ = std::move(sink);
  convertToKeyReport(codepoint, 0);
  if (sink_) sink_(HidReport{});
  return true;
}

// Replaces control characters in place by private-use code points for the keys themselves. Line
// feed and carriage return both become Enter, so a CR LF pair gives two.
void HidBase::codePointChangeDirectKeyCode(bool directKeys, std::uint32_t& codepoint) {
  if (!directKeys) return;
  switch (codepoint) {
    case 0x08: codepoint = 0xE0B0; break;  // Backspace
    case 0x09: codepoint = 0xE0B1; break;  // Tab
    case 0x0A:
    case 0x0D: codepoint = 0xE0B2; break;  // Enter
    case 0x1B: codepoint = 0xE0B3; break;  // Escape
    case 0x7F: codepoint = 0xE0B8; break;  // Delete
    default: break;
  }
}

void HidBase::pushKeyReport(unsigned char modifiers, std::array<unsigned char, 6> const& usages) {
  HidReport report{modifiers, 0, usages[0], usages[1], usages[2], usages[3], usages[4], usages[5]};
  // The host sees two equal reports as one held key, so a report without keys goes between them.
  // It keeps the modifiers: in an Alt code such as 0065, Alt must stay down between the two zeros.
  if (report == last_ && last_ != HidReport{}) {
    if (sink_) sink_(HidReport{last_[0], 0, 0, 0, 0, 0, 0, 0});
  }
  if (sink_) sink_(report);
  last_ = report;
}

// Sends the report as it is, without the repeat check and without updating last_.
void HidBase::pushKeyReport(HidReport const& raw) {
  if (sink_) sink_(raw);
}

// The high byte of a key holds modifiers and the low byte the usage: 0x0204 is Left Shift (0x02)
// with usage 0x04, the A key.
void HidBase::pushKey(scan_kbd key, unsigned char extraModifiers) {
  pushKeyReport(static_cast<unsigned char>(extraModifiers | (key >> 8)),
                {static_cast<unsigned char>(key & 0xFF), 0, 0, 0, 0, 0});
}

bool HidBase::findCodepointIn(KeyMap const& map, std::uint32_t codepoint, unsigned char extraModifiers) {
  auto it = map.find(codepoint);
  if (it == map.end()) return false;
  pushKey(it->second, extraModifiers);
  return true;
}

// Sends only the dead key and changes codepoint to the base character, which the caller still has
// to type: 0xE2 on a circumflex key leaves 0x61. A code point not in the map stays unchanged.
void HidBase::findCodepointInDeadkey(DeadKeyMap const& map, std::uint32_t& codepoint,
                                     unsigned char extraModifiers) {
  auto it = map.find(codepoint);
  if (it == map.end()) return;
  pushKey(it->second.key, extraModifiers);
  codepoint = it->second.base;
}

// Returns the code page bytes as one big-endian number, or -1 if there are none: U+3042 in
// Shift_JIS is 82 A0, so 130 * 256 + 160 = 33440. A handle passed in is closed first, and the new
// one stays open for the caller to close.
long long HidBase::convertCodepointToCodePage(iconv_t& handle, std::uint32_t codepoint, char const* name) {
  if (handle != reinterpret_cast<iconv_t>(-1)) iconv_close(handle);
  std::string target = std::string(name) + "//IGNORE";
  handle = iconv_open(target.c_str(), "UTF-32BE");
  if (handle == reinterpret_cast<iconv_t>(-1)) return -1;

  char in[4] = {static_cast<char>(codepoint >> 24), static_cast<char>(codepoint >> 16),
                static_cast<char>(codepoint >> 8), static_cast<char>(codepoint)};
  char* inPtr = in;
  size_t inLeft = sizeof in;
  std::vector<char> out(8);
  size_t produced = 0;
  for (;;) {
    // Recomputed on each pass because resize() may move the buffer; iconv has advanced inPtr, so
    // conversion resumes where it stopped.
    char* outPtr = out.data() + produced;
    size_t outLeft = out.size() - produced;
    size_t result = iconv(handle, &inPtr, &inLeft, &outPtr, &outLeft);
    produced = out.size() - outLeft;
    // With //IGNORE glibc answers -1 after skipping what it could not convert: only the bytes
    // produced tell whether there is a value.
    if (result == static_cast<size_t>(-1) && errno == E2BIG) {
      out.resize(out.size() * 2);
      continue;
    }
    break;
  }
  if (produced == 0) return -1;
  // A code point gives at most four bytes in any code page; more would not be one number.
  if (produced > 4) return -1;
  long long value = 0;
  for (size_t i = 0; i < produced; ++i) value = value * 256 + static_cast<unsigned char>(out[i]);
  return value;
}

// Types decimal digits, lower-case a-f and, if asked, a plus sign; other characters are skipped.
void HidBase::typeText(char const* text, unsigned char extraModifiers, bool plusOnKeypad) {
  for (char const* p = text; *p != '\0'; ++p) {
    char c = *p;
    if (c >= '0' && c <= '9') {
      convertToKeyReport(digitCodepoint_[c - '0'], extraModifiers);
    } else if (c >= 'a' && c <= 'f') {
      convertToKeyReport(digitCodepoint_[10 + (c - 'a')], extraModifiers);
    } else if (c == '+' && plusOnKeypad) {
      convertToKeyReport(kKeypadPlus, extraModifiers);
    }
  }
}

void HidBase::codepointAlternative(std::uint32_t codepoint) {
  using Mode = zarn_configuration::configuration::interface::usb_hid::upper_ascii_output::mode::Enum;
  auto& tree = Tree();
  unsigned const mode = tree.interface.usb_hid.upper_ascii_output.mode.Get();
  unsigned const ccl = tree.character_conversion.ccl_destin.Get();
  char text[24];
  switch (mode) {
    case Mode::ALL_VALUE:
    case Mode::WITHOUT_MULTI_BYTE:
      // These two modes type nothing for UTF-16, while the two below go on to the conversion.
      if (ccl == kCclUtf16) return;
      [[fallthrough]];
    case Mode::MULTI_BYTE_ALTN:
    case Mode::MULTI_BYTE_ALTN_ASIS: {
      iconv_t handle = reinterpret_cast<iconv_t>(-1);
      long long value = convertCodepointToCodePage(handle, codepoint, codePageName(ccl));
      if (handle != reinterpret_cast<iconv_t>(-1)) iconv_close(handle);
      if (value < 0) return;
      // At least four digits: the euro sign in Windows-1252 is 0x80, typed as 0128. Four bytes
      // give at most ten digits, so the text fits.
      std::snprintf(text, sizeof text, "%04lld", value);
      // Left Alt stays down through all the digits; the empty report at the end of write()
      // releases it, which completes the code.
      typeText(text, kLeftAlt, false);
      return;
    }
    case Mode::MULTI_BYTE_ALTN_HEX:
    case Mode::MULTI_BYTE_ALTN_HEX_ASIS:
      std::snprintf(text, sizeof text, "+%04lx", static_cast<unsigned long>(codepoint));
      typeText(text, kLeftAlt, true);
      return;
    case Mode::MULTI_BYTE_ALTL:
      // Ctrl+Shift+U, the hex digits and a closing space, the Unicode entry known from GTK: U+20AC
      // is typed as 20ac.
      convertToKeyReport('u', kLeftCtrl | kLeftShift);
      std::snprintf(text, sizeof text, "%04lx", static_cast<unsigned long>(codepoint));
      typeText(text, 0, false);
      convertToKeyReport(0x20, 0);
      return;
    default:  // ONLY_ASCII and values the setting does not name
      return;
  }
}
