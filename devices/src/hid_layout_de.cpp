// German layout (0407), QWERTZ with its dead keys.
#include "devices/hid_layouts.h"
#include "hid_dead_keys.h"

namespace {
constexpr unsigned S = HidBase::kLeftShift;
constexpr unsigned C = HidBase::kLeftCtrl;
constexpr unsigned AltGr = HidBase::kRightAlt;
}  // namespace

// Control codes follow the letter's place on QWERTZ: 0x19 is Ctrl with 0x1D, the key on which
// cpToScanCode_ types y, and 0x1A is Ctrl with 0x1C, the key of z. Moving a letter in one map
// means moving it in the other.
HidBase::KeyMap const HidDE_00000407::cpControlToScancode_ = {
    {0x19, HidKey(0x1D, C)},
    {0x1A, HidKey(0x1C, C)},
    {0x1F, HidKey(0x38, C | S)},
};

// Lists characters whose key or modifiers differ from the US layout, so a, for one, has no row. ^
// and ` are missing too, because this layout has them on dead keys, in cpDeadKey_.
HidBase::KeyMap const HidDE_00000407::cpToScanCode_ = {
    {0x22, HidKey(0x1F, S)},     {0x23, HidKey(0x31)},        {0x26, HidKey(0x23, S)},
    {0x27, HidKey(0x31, S)},     {0x28, HidKey(0x25, S)},     {0x29, HidKey(0x26, S)},
    {0x2A, HidKey(0x30, S)},     {0x2B, HidKey(0x30)},        {0x2D, HidKey(0x38)},
    {0x2F, HidKey(0x24, S)},     {0x3A, HidKey(0x37, S)},     {0x3B, HidKey(0x36, S)},
    {0x3C, HidKey(0x64)},        {0x3D, HidKey(0x27, S)},     {0x3E, HidKey(0x64, S)},
    {0x3F, HidKey(0x2D, S)},     {0x40, HidKey(0x14, AltGr)}, {0x59, HidKey(0x1D, S)},
    {0x5A, HidKey(0x1C, S)},     {0x5B, HidKey(0x25, AltGr)}, {0x5C, HidKey(0x2D, AltGr)},
    {0x5D, HidKey(0x26, AltGr)}, {0x5F, HidKey(0x38, S)},     {0x79, HidKey(0x1D)},
    {0x7A, HidKey(0x1C)},        {0x7B, HidKey(0x24, AltGr)}, {0x7C, HidKey(0x64, AltGr)},
    {0x7D, HidKey(0x27, AltGr)}, {0x7E, HidKey(0x30, AltGr)}, {0xA7, HidKey(0x20, S)},
    {0xB0, HidKey(0x35, S)},     {0xB2, HidKey(0x1F, AltGr)}, {0xB3, HidKey(0x20, AltGr)},
    {0xB5, HidKey(0x10, AltGr)}, {0xC4, HidKey(0x34, S)},     {0xD6, HidKey(0x33, S)},
    {0xDC, HidKey(0x2F, S)},     {0xDF, HidKey(0x2D)},        {0xE4, HidKey(0x34)},
    {0xF6, HidKey(0x33)},        {0xFC, HidKey(0x2F)},        {0x1E9E, HidKey(0x2D, AltGr | S)},
    {0x20AC, HidKey(0x08, AltGr)},
};

// The third field is empty in each row: ä, ö and ü have keys of their own, but none of them
// carries a circumflex, grave or acute.
HidBase::DeadKeyMap const HidDE_00000407::cpDeadKey_ = hid_dead_keys::Build({
    {HidKey(0x35), hid_dead_keys::kCircumflex, {}},
    {HidKey(0x2E, S), hid_dead_keys::kGrave, {}},
    {HidKey(0x2E), hid_dead_keys::kAcute, {}},
});

void HidDE_00000407::convertToKeyReport(std::uint32_t codepoint, unsigned char extraModifiers) {
  convertNational({kNoCodepoints, cpControlToScancode_, cpDeadKey_, cpToScanCode_}, codepoint, extraModifiers);
}
