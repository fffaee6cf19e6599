// UK layout (0809).
#include "devices/hid_layouts.h"

namespace {
constexpr unsigned S = HidBase::kLeftShift;
constexpr unsigned C = HidBase::kLeftCtrl;
constexpr unsigned AltGr = HidBase::kRightAlt;
}  // namespace

// NUL is Ctrl+@, and @ is Shift+0x34 on this layout, hence both modifiers.
HidBase::KeyMap const HidUK_00000809::cpControlToScancode_ = {
    {0x00, HidKey(0x34, C | S)},
};

// Double quote and @ have changed places against the US layout: 0x1F and 0x34, both shifted. The
// acute vowels sit on AltGr with their base letter, and Shift is added for the capital.
HidBase::KeyMap const HidUK_00000809::cpToScanCode_ = {
    {0x22, HidKey(0x1F, S)},         {0x23, HidKey(0x32)},            {0x40, HidKey(0x34, S)},
    {0x5C, HidKey(0x64)},            {0x7C, HidKey(0x64, S)},         {0x7E, HidKey(0x32, S)},
    {0xA3, HidKey(0x20, S)},         {0xA6, HidKey(0x35, AltGr)},     {0xAC, HidKey(0x35, S)},
    {0xC1, HidKey(0x04, AltGr | S)}, {0xC9, HidKey(0x08, AltGr | S)}, {0xCD, HidKey(0x0C, AltGr | S)},
    {0xD3, HidKey(0x12, AltGr | S)}, {0xDA, HidKey(0x18, AltGr | S)}, {0xE1, HidKey(0x04, AltGr)},
    {0xE9, HidKey(0x08, AltGr)},     {0xED, HidKey(0x0C, AltGr)},     {0xF3, HidKey(0x12, AltGr)},
    {0xFA, HidKey(0x18, AltGr)},     {0x20AC, HidKey(0x21, AltGr)},
};

// No dead keys are needed, as á, é, í, ó and ú have direct rows.
void HidUK_00000809::convertToKeyReport(std::uint32_t codepoint, unsigned char extraModifiers) {
  convertNational({kNoCodepoints, cpControlToScancode_, kNoDeadKeys, cpToScanCode_}, codepoint, extraModifiers);
}
