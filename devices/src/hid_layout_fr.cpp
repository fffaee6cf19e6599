// French layout (040C), AZERTY with its dead keys.
#include "devices/hid_layouts.h"
#include "hid_dead_keys.h"

namespace {
constexpr unsigned S = HidBase::kLeftShift;
constexpr unsigned C = HidBase::kLeftCtrl;
constexpr unsigned AltGr = HidBase::kRightAlt;
}  // namespace

// Each letter code uses the AZERTY place of its letter, so these rows must agree with
// cpToScanCode_: 0x01 is Ctrl with 0x14, where a is typed, and 0x11 is Ctrl with 0x04, where q is.
HidBase::KeyMap const HidFr_0000040C::cpControlToScancode_ = {
    {0x00, HidKey(0x27, C)}, {0x01, HidKey(0x14, C)}, {0x0D, HidKey(0x33, C)},     {0x11, HidKey(0x04, C)},
    {0x17, HidKey(0x1D, C)}, {0x1A, HidKey(0x1A, C)}, {0x1E, HidKey(0x26, C | S)}, {0x1F, HidKey(0x23, C | S)},
};

// The digit row is reversed against the US layout: 0x1E types & when plain and needs Shift for 1.
// = and + have no row, since 0x2E types them plain and shifted just as on a US keyboard. ^, ` and
// ~ are reached through cpDeadKey_ instead.
HidBase::KeyMap const HidFr_0000040C::cpToScanCode_ = {
    {0x21, HidKey(0x38)},        {0x22, HidKey(0x20)},        {0x23, HidKey(0x20, AltGr)},
    {0x24, HidKey(0x30)},        {0x25, HidKey(0x34, S)},     {0x26, HidKey(0x1E)},
    {0x27, HidKey(0x21)},        {0x28, HidKey(0x22)},        {0x29, HidKey(0x2D)},
    {0x2A, HidKey(0x32)},        {0x2C, HidKey(0x10)},        {0x2D, HidKey(0x23)},
    {0x2E, HidKey(0x36, S)},     {0x2F, HidKey(0x37, S)},     {0x30, HidKey(0x27, S)},
    {0x31, HidKey(0x1E, S)},     {0x32, HidKey(0x1F, S)},     {0x33, HidKey(0x20, S)},
    {0x34, HidKey(0x21, S)},     {0x35, HidKey(0x22, S)},     {0x36, HidKey(0x23, S)},
    {0x37, HidKey(0x24, S)},     {0x38, HidKey(0x25, S)},     {0x39, HidKey(0x26, S)},
    {0x3A, HidKey(0x37)},        {0x3B, HidKey(0x36)},        {0x3C, HidKey(0x64)},
    {0x3E, HidKey(0x64, S)},     {0x3F, HidKey(0x10, S)},     {0x40, HidKey(0x27, AltGr)},
    {0x41, HidKey(0x14, S)},     {0x4D, HidKey(0x33, S)},     {0x51, HidKey(0x04, S)},
    {0x57, HidKey(0x1D, S)},     {0x5A, HidKey(0x1A, S)},     {0x5B, HidKey(0x22, AltGr)},
    {0x5C, HidKey(0x25, AltGr)}, {0x5D, HidKey(0x2D, AltGr)}, {0x5F, HidKey(0x25)},
    {0x61, HidKey(0x14)},        {0x6D, HidKey(0x33)},        {0x71, HidKey(0x04)},
    {0x77, HidKey(0x1D)},        {0x7A, HidKey(0x1A)},        {0x7B, HidKey(0x21, AltGr)},
    {0x7C, HidKey(0x23, AltGr)}, {0x7D, HidKey(0x2E, AltGr)}, {0xA3, HidKey(0x30, S)},
    {0xA4, HidKey(0x30, AltGr)}, {0xA7, HidKey(0x38, S)},     {0xB0, HidKey(0x2D, S)},
    {0xB2, HidKey(0x35)},        {0xB5, HidKey(0x31, S)},     {0xE0, HidKey(0x27)},
    {0xE7, HidKey(0x26)},        {0xE8, HidKey(0x24)},        {0xE9, HidKey(0x1F)},
    {0xF9, HidKey(0x34)},        {0x20AC, HidKey(0x08, AltGr)},
};

// Grave: the French keys of à, è and ù come first.
HidBase::DeadKeyMap const HidFr_0000040C::cpDeadKey_ = hid_dead_keys::Build({
    {HidKey(0x2F), hid_dead_keys::kCircumflex, {}},
    {HidKey(0x24, AltGr), hid_dead_keys::kGrave, {0xE0, 0xE8, 0xF9}},
    {HidKey(0x1F, AltGr), hid_dead_keys::kTilde, {}},
    {HidKey(0x2F, S), hid_dead_keys::kDiaeresis, {}},
});

// An accented letter with its own key takes one keystroke from cpToScanCode_ instead of a dead key
// and a base letter. à is such a case: 0xE0 is in the list of the grave row and has key 0x27 here.
// A letter added to cpToScanCode_ whose accent has a dead key needs the same entry in that row.
void HidFr_0000040C::convertToKeyReport(std::uint32_t codepoint, unsigned char extraModifiers) {
  convertNational({kNoCodepoints, cpControlToScancode_, cpDeadKey_, cpToScanCode_}, codepoint, extraModifiers);
}
