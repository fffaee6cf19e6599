// National keyboard layouts: one code point in, the boot-keyboard reports that type it out.
//
// A layout object is made fresh for every code point; it hands each report to a sink and ends the
// character with an all-zero report. The tables are constant and built before main.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include <iconv.h>

// One boot-keyboard input report: modifier bits, reserved, six usages.
using HidReport = std::array<unsigned char, 8>;

class HidBase {
 public:
  // Low byte the keyboard usage, high byte the modifier bits.
  using scan_kbd = std::uint16_t;
  struct scan_kbd_deadkey {
    scan_kbd key;
    std::uint32_t base;  // typed after the dead key
  };
  using Sink = std::function<bool(HidReport const&)>;
  using KeyMap = std::map<std::uint32_t, scan_kbd>;
  using DeadKeyMap = std::map<std::uint32_t, scan_kbd_deadkey>;
  using CodepointList = std::vector<std::uint32_t>;

  // Modifier bits of the report's first byte.
  static constexpr unsigned char kLeftCtrl = 0x01, kLeftShift = 0x02, kLeftAlt = 0x04, kLeftGui = 0x08,
                                 kRightCtrl = 0x10, kRightShift = 0x20, kRightAlt = 0x40, kRightGui = 0x80;
  // The private-use code points the formatter and the output thread put into the text.
  static constexpr std::uint32_t kDirectKeyFirst = 0xE09F, kDirectKeyLast = 0xE0FE;
  static constexpr std::uint32_t kDelayCodepoint = 0xE100;  // + pause in 10 ms steps (low byte)

  explicit HidBase(int layoutId) : layoutId_(layoutId) {}
  HidBase(HidBase const&) = delete;
  HidBase& operator=(HidBase const&) = delete;
  virtual ~HidBase() = default;

  // Types one code point into the sink and ends it with all keys released. Always true.
  bool write(std::uint32_t codepoint, Sink sink);
  virtual void convertToKeyReport(std::uint32_t codepoint, unsigned char extraModifiers) = 0;

  int layoutId() const { return layoutId_; }

  // With direct keys on, the control characters that have a key of their own type that key.
  static void codePointChangeDirectKeyCode(bool directKeys, std::uint32_t& codepoint);
  // The code point's value in the code page iconv knows as name, or -1. The handle is left open
  // for the caller to close; one left open from before is closed first.
  static long long convertCodepointToCodePage(iconv_t& handle, std::uint32_t codepoint, char const* name);
  // The iconv name of a /character_conversion/ccl_destin value.
  static char const* codePageName(unsigned ccl);

  // Keypad 0-9, then the letters a-f.
  static std::uint32_t const digitCodepoint_[16];

 protected:
  // A key stroke: modifiers and up to six usages. Repeating the last (non-empty) report first
  // releases the keys, keeping the modifiers, so the host sees two strokes.
  void pushKeyReport(unsigned char modifiers, std::array<unsigned char, 6> const& usages);
  // Handed on as it is: not compared, not remembered (the delay markers).
  void pushKeyReport(HidReport const& raw);
  void pushKey(scan_kbd key, unsigned char extraModifiers);

  bool findCodepointIn(KeyMap const& map, std::uint32_t codepoint, unsigned char extraModifiers);
  // Types the dead key and replaces the code point by the base character.
  void findCodepointInDeadkey(DeadKeyMap const& map, std::uint32_t& codepoint, unsigned char extraModifiers);
  // Types what no table holds, as the upper-ASCII output mode says.
  void codepointAlternative(std::uint32_t codepoint);

 private:
  void typeText(char const* text, unsigned char extraModifiers, bool plusOnKeypad);

  int layoutId_;
  std::string deviceName_;
  bool numpad_ = false;
  HidReport last_{};
  Sink sink_;
};

// The US layout, and the conversion every national layout ends with.
class HidDefault : public HidBase {
 public:
  HidDefault(int layoutId, char const* name) : HidBase(layoutId), name_(name) {}
  void convertToKeyReport(std::uint32_t codepoint, unsigned char extraModifiers) override;
  std::string const& name() const { return name_; }

  static KeyMap const cpControlToScancode_;
  static KeyMap const cpToScanCode_;

 protected:
  // What a national layout adds in front of the US conversion; empty tables are skipped.
  struct Tables {
    CodepointList const& unsupported;
    KeyMap const& control;
    DeadKeyMap const& deadKeys;
    KeyMap const& keys;
  };
  void convertNational(Tables const& tables, std::uint32_t codepoint, unsigned char extraModifiers);

  static CodepointList const kNoCodepoints;
  static DeadKeyMap const kNoDeadKeys;

 private:
  std::string name_;
};

class HidUS_00000409 : public HidDefault {
 public:
  HidUS_00000409() : HidDefault(1, "US 0409") {}
};

class HidUK_00000809 : public HidDefault {
 public:
  HidUK_00000809() : HidDefault(2, "UK 0809") {}
  void convertToKeyReport(std::uint32_t codepoint, unsigned char extraModifiers) override;
  static KeyMap const cpControlToScancode_;
  static KeyMap const cpToScanCode_;
};

class HidFr_0000040C : public HidDefault {
 public:
  HidFr_0000040C() : HidDefault(3, "French 040C") {}
  void convertToKeyReport(std::uint32_t codepoint, unsigned char extraModifiers) override;
  static KeyMap const cpControlToScancode_;
  static KeyMap const cpToScanCode_;
  static DeadKeyMap const cpDeadKey_;
};

class HidDE_00000407 : public HidDefault {
 public:
  HidDE_00000407() : HidDefault(4, "German 0407") {}
  void convertToKeyReport(std::uint32_t codepoint, unsigned char extraModifiers) override;
  static KeyMap const cpControlToScancode_;
  static KeyMap const cpToScanCode_;
  static DeadKeyMap const cpDeadKey_;
};

class HidIT_00000410 : public HidDefault {
 public:
  HidIT_00000410() : HidDefault(5, "Italian 0410") {}
  void convertToKeyReport(std::uint32_t codepoint, unsigned char extraModifiers) override;
  static CodepointList const kbdUnsupportedCp_;
  static KeyMap const cpControlToScancode_;
  static KeyMap const cpToScanCode_;
};

class HidNL_00000413 : public HidDefault {
 public:
  HidNL_00000413() : HidDefault(12, "Dutch 0413") {}
  void convertToKeyReport(std::uint32_t codepoint, unsigned char extraModifiers) override;
  static CodepointList const kbdUnsupportedCp_;
  static KeyMap const cpControlToScancode_;
  static KeyMap const cpToScanCode_;
  static DeadKeyMap const cpDeadKey_;
};

// A key stroke as the tables write it.
constexpr HidBase::scan_kbd HidKey(unsigned usage, unsigned modifiers = 0) {
  return static_cast<HidBase::scan_kbd>((modifiers << 8) | usage);
}
