// Italian layout (0410): it has no tilde, grave or NUL key, so those go to the fallback at once.
#include "devices/hid_layouts.h"

namespace {
constexpr unsigned S = HidBase::kLeftShift;
constexpr unsigned C = HidBase::kLeftCtrl;
constexpr unsigned AltGr = HidBase::kRightAlt;
}  // namespace

// None of these three has a row in the maps below, and a codepoint that gains a key there must
// leave this list.
HidBase::CodepointList const HidIT_00000410::kbdUnsupportedCp_ = {0x00, 0x7E, 0x60};

HidBase::KeyMap const HidIT_00000410::cpControlToScancode_ = {
    {0x1C, HidKey(0x64, C)},
    {0x1F, HidKey(0x38, C)},
};

// One key can carry four characters: 0x2F types è plain, é with Shift, [ with AltGr and { with
// both. ^ is an ordinary shifted key on this layout, so it has a row here and not a dead key.
HidBase::KeyMap const HidIT_00000410::cpToScanCode_ = {
    {0x22, HidKey(0x1F, S)},     {0x23, HidKey(0x34, AltGr)},     {0x26, HidKey(0x23, S)},
    {0x27, HidKey(0x2D)},        {0x28, HidKey(0x25, S)},         {0x29, HidKey(0x26, S)},
    {0x2A, HidKey(0x30, S)},     {0x2B, HidKey(0x30)},            {0x2D, HidKey(0x38)},
    {0x2F, HidKey(0x24, S)},     {0x3A, HidKey(0x37, S)},         {0x3B, HidKey(0x36, S)},
    {0x3C, HidKey(0x64)},        {0x3D, HidKey(0x27, S)},         {0x3E, HidKey(0x64, S)},
    {0x3F, HidKey(0x2D, S)},     {0x40, HidKey(0x33, AltGr)},     {0x5B, HidKey(0x2F, AltGr)},
    {0x5C, HidKey(0x35)},        {0x5D, HidKey(0x30, AltGr)},     {0x5E, HidKey(0x2E, S)},
    {0x5F, HidKey(0x38, S)},     {0x7B, HidKey(0x2F, AltGr | S)}, {0x7C, HidKey(0x35, S)},
    {0x7D, HidKey(0x30, AltGr | S)}, {0xA3, HidKey(0x20, S)},     {0xA7, HidKey(0x31, S)},
    {0xB0, HidKey(0x34, S)},     {0xE0, HidKey(0x34)},            {0xE7, HidKey(0x33, S)},
    {0xE8, HidKey(0x2F)},        {0xE9, HidKey(0x2F, S)},         {0xEC, HidKey(0x2E)},
    {0xF2, HidKey(0x33)},        {0xF9, HidKey(0x31)},            {0x20AC, HidKey(0x22, AltGr)},
};

// kNoDeadKeys fits because the accented letters of this layout, such as à on 0x34, are typed
// directly from cpToScanCode_.
void HidIT_00000410::convertToKeyReport(std::uint32_t codepoint, unsigned char extraModifiers) {
  convertNational({kbdUnsupportedCp_, cpControlToScancode_, kNoDeadKeys, cpToScanCode_}, codepoint,
                  extraModifiers);
}
