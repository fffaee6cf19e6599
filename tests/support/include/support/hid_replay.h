// A host keyboard in a test: boot-keyboard reports in, the text a desktop would see out.
//
// Keys go through the xkb keymap of a layout (xkb-data) with the locale's compose table for dead
// keys, as on a Linux desktop. Ctrl with an ASCII key gives its control character. On top come the
// two number entries a host offers: Alt held while typing on the keypad (decimal: a value of the
// code page set with SetAltCodePage; "+" and hexadecimal: a code point), and Ctrl+Shift+U, hex
// digits and a space or Enter (a code point).
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace testkit {

using HidReportBytes = std::array<unsigned char, 8>;

class HidReplayer {
 public:
  // layout and variant as xkb names them ("us", "gb", "fr", "de", "it", "nl").
  explicit HidReplayer(std::string const& layout, std::string const& variant = "");
  ~HidReplayer();
  HidReplayer(HidReplayer const&) = delete;
  HidReplayer& operator=(HidReplayer const&) = delete;

  // False when the keymap or the compose table could not be loaded.
  bool Ok() const;
  // The iconv name of the code page that decimal Alt entries are read in (default "CP1252").
  void SetAltCodePage(std::string const& iconvName);
  // Num Lock starts on, Caps Lock off; both toggle with their keys as on a host.
  void SetLocks(bool numLock, bool capsLock);

  // One report; delay markers (seven 0xFF bytes) are counted and otherwise ignored.
  void Feed(HidReportBytes const& report);
  void Feed(std::vector<HidReportBytes> const& reports);
  // Bytes as they come from the device, in whole reports.
  void FeedBytes(unsigned char const* bytes, size_t length);

  std::u32string const& Text() const { return text_; }
  std::string Utf8() const;
  void ClearText() {
    text_.clear();
    keysyms_.clear();
  }
  // ClearText, and forgets a pending dead key or number entry.
  void Reset();
  // The keysym of every key pressed (modifier bits aside), whatever it typed.
  std::vector<std::uint32_t> const& Keysyms() const { return keysyms_; }
  // The values of the decimal Alt entries, in order.
  std::vector<long> const& AltValues() const { return altValues_; }
  unsigned DelayMarkers() const { return delayMarkers_; }
  // The LED output report the host would send back: bit 0 Num Lock, bit 1 Caps Lock.
  unsigned char Leds() const;

  // The evdev key code of a keyboard-page usage, 0 when it has none.
  static unsigned EvdevCode(unsigned usage);
  static std::string ToUtf8(std::u32string const& text);

 private:
  struct Xkb;
  void Key(unsigned usage, bool down);
  void Modifiers(unsigned char before, unsigned char after);
  void Press(unsigned usage);
  void EndAltEntry();
  void Emit(std::uint32_t codepoint);

  std::unique_ptr<Xkb> xkb_;
  std::string altCodePage_ = "CP1252";
  HidReportBytes last_{};
  unsigned char modifiers_ = 0;
  std::u32string text_;
  std::vector<std::uint32_t> keysyms_;
  std::vector<long> altValues_;
  unsigned delayMarkers_ = 0;

  enum class Entry { kNone, kAltDecimal, kAltHex, kUnicode };
  Entry entry_ = Entry::kNone;
  bool altSeen_ = false;  // Alt is held and may start an entry
  std::uint32_t entryValue_ = 0;
  unsigned entryDigits_ = 0;
};

}  // namespace testkit
