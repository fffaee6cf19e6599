/*
 * Replays eight-byte boot keyboard reports through xkb and collects the text they would type on a
 * Linux desktop. Feed compares each report with the one before and turns the difference into key
 * releases, modifier changes and presses. A press goes through left Alt number entry, Ctrl+Shift+U
 * entry, control characters and compose sequences, in that order, before the key's plain character
 * is taken. Locks, held keys and open entries carry over between reports, so reports must be fed
 * in order.
 */
#include "support/hid_replay.h"

#include <iconv.h>

#include <algorithm>
#include <cstring>

#include <xkbcommon/xkbcommon-compose.h>
#include <xkbcommon/xkbcommon.h>
#include <xkbcommon/xkbcommon-keysyms.h>

namespace testkit {

namespace {

// Keyboard-page usage -> evdev key code, as the Linux HID input layer maps a boot keyboard.
constexpr unsigned char kEvdev[0x68] = {
    0,   0,   0,   0,   30,  48,  46,  32,  18,  33,  34,  35,  23,  36,  37,  38,   // 00-0F
    50,  49,  24,  25,  16,  19,  31,  20,  22,  47,  17,  45,  21,  44,  2,   3,    // 10-1F
    4,   5,   6,   7,   8,   9,   10,  11,  28,  1,   14,  15,  57,  12,  13,  26,   // 20-2F
    27,  43,  43,  39,  40,  41,  51,  52,  53,  58,  59,  60,  61,  62,  63,  64,   // 30-3F
    65,  66,  67,  68,  87,  88,  99,  70,  119, 110, 102, 104, 111, 107, 109, 106,  // 40-4F
    105, 108, 103, 69,  98,  55,  74,  78,  96,  79,  80,  81,  75,  76,  77,  71,   // 50-5F
    72,  73,  82,  83,  86,  127, 116, 117,                                          // 60-67
};
// Left Ctrl, Shift, Alt, GUI, then the right ones: usages E0-E7, one per modifier bit.
constexpr unsigned char kEvdevModifier[8] = {29, 42, 56, 125, 97, 54, 100, 126};

constexpr unsigned kXkbOffset = 8;  // xkb key codes are evdev codes + 8

// Gives the control code of an ASCII character typed with Ctrl. Letters keep their low five bits,
// so c (0x63) becomes 0x03, and the digits 3 to 7 become 0x1B to 0x1F. Characters outside these
// cases pass through unchanged.
std::uint32_t ToControl(std::uint32_t c) {
  if ((c >= '@' && c < 0x7F) || c == ' ') return c & 0x1F;
  if (c == '2') return 0;
  if (c >= '3' && c <= '7') return c - ('3' - 0x1B);
  if (c == '8') return 0x7F;
  if (c == '/') return '_' & 0x1F;
  return c;
}

// Works on the usage and not the symbol, so Num Lock has no influence. Keypad 0 comes after 9 in
// the usage table and needs its own case; 0x5D gives 5.
int KeypadDigit(unsigned usage) {
  if (usage == 0x62) return 0;
  if (usage >= 0x59 && usage <= 0x61) return static_cast<int>(usage - 0x59 + 1);
  return -1;
}

// Keys off the keypad are judged by their symbol, so which keys count as A to F follows the
// layout.
int HexDigit(unsigned usage, xkb_keysym_t sym) {
  int d = KeypadDigit(usage);
  if (d >= 0) return d;
  if (sym >= XKB_KEY_0 && sym <= XKB_KEY_9) return static_cast<int>(sym - XKB_KEY_0);
  if (sym >= XKB_KEY_a && sym <= XKB_KEY_f) return static_cast<int>(sym - XKB_KEY_a + 10);
  if (sym >= XKB_KEY_A && sym <= XKB_KEY_F) return static_cast<int>(sym - XKB_KEY_A + 10);
  return -1;
}

// Converts bytes of a named code page to code points. An unknown code page gives an empty text, a
// bad byte ends the conversion with what came before it kept, and the buffer limits the result to
// 16 characters.
std::u32string Decode(std::string const& codePage, std::string const& bytes) {
  std::u32string out;
  // Naming the byte order keeps iconv from putting a byte-order mark in front; the memcpy below
  // then relies on a little-endian host.
  iconv_t cd = iconv_open("UTF-32LE", codePage.c_str());
  if (cd == reinterpret_cast<iconv_t>(-1)) return out;
  std::string in = bytes;
  char* inPtr = in.data();
  size_t inLeft = in.size();
  char buffer[64];
  char* outPtr = buffer;
  size_t outLeft = sizeof buffer;
  iconv(cd, &inPtr, &inLeft, &outPtr, &outLeft);
  iconv_close(cd);
  for (char* p = buffer; p + 4 <= outPtr; p += 4) {
    std::uint32_t c;
    std::memcpy(&c, p, 4);
    out.push_back(c);
  }
  return out;
}

}  // namespace

// Owns the xkb objects and releases them in the reverse order of their creation. The unref calls
// accept null, so a set that was only partly built is released the same way.
struct HidReplayer::Xkb {
  xkb_context* context = nullptr;
  xkb_keymap* keymap = nullptr;
  xkb_state* state = nullptr;
  xkb_compose_table* composeTable = nullptr;
  xkb_compose_state* compose = nullptr;
  ~Xkb() {
    xkb_compose_state_unref(compose);
    xkb_compose_table_unref(composeTable);
    xkb_state_unref(state);
    xkb_keymap_unref(keymap);
    xkb_context_unref(context);
  }
};

// Stops at the first object that can't be made and leaves the later ones null. Ok tells whether
// the state and the compose machine both exist; without a state, reports type nothing.
HidReplayer::HidReplayer(std::string const& layout, std::string const& variant) : xkb_(new Xkb) {
  // Keeps XKB_DEFAULT environment variables from filling in empty names, so a replay does not
  // depend on the machine's setup.
  xkb_->context = xkb_context_new(XKB_CONTEXT_NO_ENVIRONMENT_NAMES);
  if (xkb_->context == nullptr) return;
  xkb_rule_names names{"evdev", "pc105", layout.c_str(), variant.c_str(), nullptr};
  xkb_->keymap = xkb_keymap_new_from_names(xkb_->context, &names, XKB_KEYMAP_COMPILE_NO_FLAGS);
  if (xkb_->keymap == nullptr) return;
  xkb_->state = xkb_state_new(xkb_->keymap);
  xkb_->composeTable = xkb_compose_table_new_from_locale(xkb_->context, "en_US.UTF-8", XKB_COMPOSE_COMPILE_NO_FLAGS);
  if (xkb_->composeTable != nullptr) xkb_->compose = xkb_compose_state_new(xkb_->composeTable, XKB_COMPOSE_STATE_NO_FLAGS);
  SetLocks(true, false);
}

HidReplayer::~HidReplayer() = default;

bool HidReplayer::Ok() const { return xkb_->state != nullptr && xkb_->compose != nullptr; }

void HidReplayer::SetAltCodePage(std::string const& iconvName) { altCodePage_ = iconvName; }

unsigned char HidReplayer::Leds() const {
  if (xkb_->state == nullptr) return 0;
  unsigned char leds = 0;
  // xkb answers -1 for a LED the keymap does not have, hence the test for more than zero.
  if (xkb_state_led_name_is_active(xkb_->state, XKB_LED_NAME_NUM) > 0) leds |= 0x01;
  if (xkb_state_led_name_is_active(xkb_->state, XKB_LED_NAME_CAPS) > 0) leds |= 0x02;
  return leds;
}

// A lock key flips its lock, so it is pressed and released only when the LED differs from the
// wanted state. The keys go straight to xkb and leave no text or keysym behind.
void HidReplayer::SetLocks(bool numLock, bool capsLock) {
  if (xkb_->state == nullptr) return;
  auto toggle = [this](unsigned usage) {
    xkb_state_update_key(xkb_->state, EvdevCode(usage) + kXkbOffset, XKB_KEY_DOWN);
    xkb_state_update_key(xkb_->state, EvdevCode(usage) + kXkbOffset, XKB_KEY_UP);
  };
  if (((Leds() & 0x01) != 0) != numLock) toggle(0x53);
  if (((Leds() & 0x02) != 0) != capsLock) toggle(0x39);
}

// Answers 0 for a usage outside both tables, which Key takes as nothing to do.
unsigned HidReplayer::EvdevCode(unsigned usage) {
  if (usage < sizeof kEvdev) return kEvdev[usage];
  if (usage >= 0xE0 && usage <= 0xE7) return kEvdevModifier[usage - 0xE0];
  return 0;
}

// Chooses one to four bytes by the size of the code point; U+00E9, for example, becomes C3 A9.
std::string HidReplayer::ToUtf8(std::u32string const& text) {
  std::string out;
  for (std::uint32_t c : text) {
    if (c < 0x80) {
      out.push_back(static_cast<char>(c));
    } else if (c < 0x800) {
      out.push_back(static_cast<char>(0xC0 | (c >> 6)));
      out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    } else if (c < 0x10000) {
      out.push_back(static_cast<char>(0xE0 | (c >> 12)));
      out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
      out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    } else {
      out.push_back(static_cast<char>(0xF0 | (c >> 18)));
      out.push_back(static_cast<char>(0x80 | ((c >> 12) & 0x3F)));
      out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
      out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    }
  }
  return out;
}

void HidReplayer::Reset() {
  ClearText();
  if (xkb_->compose != nullptr) xkb_compose_state_reset(xkb_->compose);
  entry_ = Entry::kNone;
  // Held keys and locks outlive a reset, so a left Alt that is still down can begin a new number.
  altSeen_ = (modifiers_ & 0x04) != 0;
}

std::string HidReplayer::Utf8() const { return ToUtf8(text_); }

void HidReplayer::Feed(std::vector<HidReportBytes> const& reports) {
  for (HidReportBytes const& r : reports) Feed(r);
}

// Takes whole reports only: of 20 bytes, the first 16 are used as two reports and the last four
// are left out.
void HidReplayer::FeedBytes(unsigned char const* bytes, size_t length) {
  for (size_t i = 0; i + 8 <= length; i += 8) {
    HidReportBytes r;
    std::copy(bytes + i, bytes + i + 8, r.begin());
    Feed(r);
  }
}

void HidReplayer::Feed(HidReportBytes const& report) {
  // Seven FF bytes mark a delay, whatever the eighth holds. last_ is not updated, so the next real
  // report is compared with the one before the marker.
  if (std::all_of(report.begin(), report.begin() + 7, [](unsigned char b) { return b == 0xFF; })) {
    ++delayMarkers_;
    return;
  }
  auto holds = [](HidReportBytes const& r, unsigned char usage) {
    return std::find(r.begin() + 2, r.end(), usage) != r.end();
  };
  // Releases come first, then modifiers, then presses, so a new key is read with the modifiers of
  // its own report. Going from Shift+A straight to a plain B lets go of both A and Shift before B
  // is pressed, which types a small b.
  for (size_t i = 2; i < 8; ++i) {
    if (last_[i] != 0 && !holds(report, last_[i])) Key(last_[i], false);
  }
  Modifiers(last_[0], report[0]);
  for (size_t i = 2; i < 8; ++i) {
    // A key found in both reports is still held and does not type again; a doubled letter needs a
    // report without it in between.
    if (report[i] != 0 && !holds(last_, report[i])) Key(report[i], true);
  }
  last_ = report;
}

void HidReplayer::Modifiers(unsigned char before, unsigned char after) {
  for (unsigned bit = 0; bit < 8; ++bit) {
    unsigned char mask = static_cast<unsigned char>(1u << bit);
    if ((before & mask) == (after & mask)) continue;
    bool down = (after & mask) != 0;
    if (xkb_->state != nullptr) {
      xkb_state_update_key(xkb_->state, kEvdevModifier[bit] + kXkbOffset, down ? XKB_KEY_DOWN : XKB_KEY_UP);
    }
    modifiers_ = static_cast<unsigned char>(down ? modifiers_ | mask : modifiers_ & ~mask);
    if (mask == 0x04) {  // left Alt: the number entry is taken when it goes up
      // EndAltEntry reads entry_, so it must run before the next line clears it.
      if (!down) EndAltEntry();
      entry_ = Entry::kNone;
      // Pressing Alt arms a new number entry, which a wrong key disarms in Press.
      altSeen_ = down;
    }
  }
}

void HidReplayer::Key(unsigned usage, bool down) {
  if (xkb_->state == nullptr) return;
  unsigned code = EvdevCode(usage);
  if (code == 0) return;
  // The symbol is looked up before xkb takes in the press, so a key such as Caps Lock does not
  // change its own meaning.
  if (down) Press(usage);
  xkb_state_update_key(xkb_->state, code + kXkbOffset, down ? XKB_KEY_DOWN : XKB_KEY_UP);
}

void HidReplayer::Emit(std::uint32_t codepoint) { text_.push_back(codepoint); }

// Ends a left Alt number. A decimal value becomes one to three bytes, highest first, read in the
// chosen code page: 233 gives the byte E9, and 45217 (0xB0A1) gives B0 A1. It is recorded in
// altValues_ even when decoding yields no character. A hexadecimal value is emitted directly as a
// code point, and not at all if no digit followed the plus.
void HidReplayer::EndAltEntry() {
  if (entry_ == Entry::kAltDecimal) {
    altValues_.push_back(static_cast<long>(entryValue_));
    std::string bytes;
    if (entryValue_ > 0xFFFF) bytes.push_back(static_cast<char>(entryValue_ >> 16));
    if (entryValue_ > 0xFF) bytes.push_back(static_cast<char>(entryValue_ >> 8));
    bytes.push_back(static_cast<char>(entryValue_));
    for (std::uint32_t c : Decode(altCodePage_, bytes)) Emit(c);
  } else if (entry_ == Entry::kAltHex && entryDigits_ > 0) {
    Emit(entryValue_);
  }
  entry_ = Entry::kNone;
}

void HidReplayer::Press(unsigned usage) {
  xkb_keycode_t code = EvdevCode(usage) + kXkbOffset;
  xkb_keysym_t sym = xkb_state_key_get_one_sym(xkb_->state, code);
  // Recorded before the cases below, so keys that only build a number or type nothing are listed
  // too.
  keysyms_.push_back(sym);
  bool const ctrl = (modifiers_ & 0x11) != 0;
  bool const shift = (modifiers_ & 0x22) != 0;
  // Only left Alt counts; right Alt often selects a further symbol level and must go on to the
  // normal lookup.
  bool const alt = (modifiers_ & 0x04) != 0;

  if (alt && !ctrl) {
    // Alt with a key types nothing; on the keypad it builds a number.
    if (entry_ == Entry::kNone && altSeen_) {
      // The keypad plus starts a hexadecimal number and is no digit itself, while a keypad digit
      // starts a decimal number and is already its first digit.
      if (usage == 0x57) {
        entry_ = Entry::kAltHex;
        entryValue_ = 0;
        entryDigits_ = 0;
      } else if (KeypadDigit(usage) >= 0) {
        entry_ = Entry::kAltDecimal;
        entryValue_ = static_cast<std::uint32_t>(KeypadDigit(usage));
        entryDigits_ = 1;
      } else {
        altSeen_ = false;
      }
      return;
    }
    int d = entry_ == Entry::kAltHex ? HexDigit(usage, sym) : KeypadDigit(usage);
    if (d < 0) {
      // A key that is no digit drops the number. With altSeen_ off, later digits in the same Alt
      // hold can't start another, so nothing is emitted when Alt goes up.
      entry_ = Entry::kNone;
      altSeen_ = false;
      return;
    }
    // Keypad 2, 3, 3 builds 2, then 23, then 233.
    entryValue_ = entryValue_ * (entry_ == Entry::kAltHex ? 16 : 10) + static_cast<std::uint32_t>(d);
    ++entryDigits_;
    return;
  }
  // Changes in the modifier byte do not reach Press, so the entry stays open when Ctrl and Shift
  // go up.
  if (entry_ == Entry::kUnicode) {
    int d = HexDigit(usage, sym);
    if (d >= 0) {
      entryValue_ = entryValue_ * 16 + static_cast<std::uint32_t>(d);
      ++entryDigits_;
      return;
    }
    // The closing key is swallowed: E, 9 and space emit U+00E9 and no space. A different key drops
    // the number.
    if ((sym == XKB_KEY_space || sym == XKB_KEY_Return || sym == XKB_KEY_KP_Enter) && entryDigits_ > 0) {
      Emit(entryValue_);
    }
    entry_ = Entry::kNone;
    return;
  }
  // With Caps Lock on, Shift can give the small u, so both cases are accepted.
  if (ctrl && shift && (sym == XKB_KEY_U || sym == XKB_KEY_u)) {
    entry_ = Entry::kUnicode;
    entryValue_ = 0;
    entryDigits_ = 0;
    return;
  }
  if (ctrl) {
    std::uint32_t c = xkb_keysym_to_utf32(sym);
    // The zero test comes before the conversion, so Ctrl+2 still emits its control code 0.
    if (c != 0) Emit(c < 0x80 ? ToControl(c) : c);
    return;
  }
  // Keys that the compose machine ignores skip the switch. A dead acute followed by e is first
  // composing, then composed, and only the finished character is emitted.
  if (xkb_->compose != nullptr && xkb_compose_state_feed(xkb_->compose, sym) == XKB_COMPOSE_FEED_ACCEPTED) {
    switch (xkb_compose_state_get_status(xkb_->compose)) {
      case XKB_COMPOSE_COMPOSING:
        return;
      case XKB_COMPOSE_COMPOSED: {
        char buffer[64];
        xkb_compose_state_get_utf8(xkb_->compose, buffer, sizeof buffer);
        xkb_compose_state_reset(xkb_->compose);
        for (std::uint32_t c : Decode("UTF-8", buffer)) Emit(c);
        return;
      }
      case XKB_COMPOSE_CANCELLED:
        xkb_compose_state_reset(xkb_->compose);
        // The key that breaks a sequence is swallowed with it.
        return;
      case XKB_COMPOSE_NOTHING:
        break;
    }
  }
  std::uint32_t c = xkb_state_key_get_utf32(xkb_->state, code);
  if (c != 0) Emit(c);
}

}  // namespace testkit
