// Dutch layout (0413).
//
// The third level of this layout is reached with AltGr, as on every other layout here: typed with
// Ctrl alone, "€" would arrive as Ctrl+E. The control characters are Ctrl with the key that types
// their ASCII partner on this layout; a plain key would type a printable character instead (GS as
// "*"). Ctrl+backslash needs AltGr as well, so FS goes to the fallback.
#include "devices/hid_layouts.h"
#include "hid_dead_keys.h"

namespace {
constexpr unsigned S = HidBase::kLeftShift;
constexpr unsigned C = HidBase::kLeftCtrl;
constexpr unsigned AltGr = HidBase::kRightAlt;
}  // namespace

HidBase::CodepointList const HidNL_00000413::kbdUnsupportedCp_ = {0x1C};

HidBase::KeyMap const HidNL_00000413::cpControlToScancode_ = {
    {0x00, HidKey(0x35, C)},              // Ctrl+@
    {0x1B, HidKey(0x64, C | S)},          // Ctrl+[
    {0x1D, HidKey(0x64, C)},              // Ctrl+]
    {0x1E, HidKey(0x2F, C | S | AltGr)},  // Ctrl+^
    {0x1F, HidKey(0x24, C | S)},          // Ctrl+_
};

HidBase::KeyMap const HidNL_00000413::cpToScanCode_ = {
    // As on the US layout.
    {0x20, HidKey(0x2C)},    {0x21, HidKey(0x1E, S)}, {0x23, HidKey(0x20, S)}, {0x24, HidKey(0x21, S)},
    {0x25, HidKey(0x22, S)}, {0x2C, HidKey(0x36)},    {0x2E, HidKey(0x37)},
    {0x30, HidKey(0x27)},    {0x31, HidKey(0x1E)},    {0x32, HidKey(0x1F)},    {0x33, HidKey(0x20)},
    {0x34, HidKey(0x21)},    {0x35, HidKey(0x22)},    {0x36, HidKey(0x23)},    {0x37, HidKey(0x24)},
    {0x38, HidKey(0x25)},    {0x39, HidKey(0x26)},
    {0x41, HidKey(0x04, S)}, {0x42, HidKey(0x05, S)}, {0x43, HidKey(0x06, S)}, {0x44, HidKey(0x07, S)},
    {0x45, HidKey(0x08, S)}, {0x46, HidKey(0x09, S)}, {0x47, HidKey(0x0A, S)}, {0x48, HidKey(0x0B, S)},
    {0x49, HidKey(0x0C, S)}, {0x4A, HidKey(0x0D, S)}, {0x4B, HidKey(0x0E, S)}, {0x4C, HidKey(0x0F, S)},
    {0x4D, HidKey(0x10, S)}, {0x4E, HidKey(0x11, S)}, {0x4F, HidKey(0x12, S)}, {0x50, HidKey(0x13, S)},
    {0x51, HidKey(0x14, S)}, {0x52, HidKey(0x15, S)}, {0x53, HidKey(0x16, S)}, {0x54, HidKey(0x17, S)},
    {0x55, HidKey(0x18, S)}, {0x56, HidKey(0x19, S)}, {0x57, HidKey(0x1A, S)}, {0x58, HidKey(0x1B, S)},
    {0x59, HidKey(0x1C, S)}, {0x5A, HidKey(0x1D, S)},
    {0x61, HidKey(0x04)},    {0x62, HidKey(0x05)},    {0x63, HidKey(0x06)},    {0x64, HidKey(0x07)},
    {0x65, HidKey(0x08)},    {0x66, HidKey(0x09)},    {0x67, HidKey(0x0A)},    {0x68, HidKey(0x0B)},
    {0x69, HidKey(0x0C)},    {0x6A, HidKey(0x0D)},    {0x6B, HidKey(0x0E)},    {0x6C, HidKey(0x0F)},
    {0x6D, HidKey(0x10)},    {0x6E, HidKey(0x11)},    {0x6F, HidKey(0x12)},    {0x70, HidKey(0x13)},
    {0x71, HidKey(0x14)},    {0x72, HidKey(0x15)},    {0x73, HidKey(0x16)},    {0x74, HidKey(0x17)},
    {0x75, HidKey(0x18)},    {0x76, HidKey(0x19)},    {0x77, HidKey(0x1A)},    {0x78, HidKey(0x1B)},
    {0x79, HidKey(0x1C)},    {0x7A, HidKey(0x1D)},
    // Dutch keys. "<" and "]" share a key, as do ">" and "[": the host types what its layout has.
    {0x22, HidKey(0x1F, S)},     {0x26, HidKey(0x23, S)},     {0x27, HidKey(0x27, S)},
    {0x28, HidKey(0x25, S)},     {0x29, HidKey(0x26, S)},     {0x2A, HidKey(0x30)},
    {0x2B, HidKey(0x33)},        {0x2D, HidKey(0x38)},        {0x2F, HidKey(0x2D)},
    {0x3A, HidKey(0x37, S)},     {0x3B, HidKey(0x36, S)},     {0x3C, HidKey(0x31)},
    {0x3D, HidKey(0x38, S)},     {0x3E, HidKey(0x31, S)},     {0x3F, HidKey(0x2D, S)},
    {0x40, HidKey(0x35)},        {0x5B, HidKey(0x31, S)},     {0x5C, HidKey(0x2D, AltGr)},
    {0x5D, HidKey(0x31)},        {0x5F, HidKey(0x24, S)},     {0x7B, HidKey(0x25, AltGr)},
    {0x7C, HidKey(0x30, S)},     {0x7D, HidKey(0x26, AltGr)}, {0xA2, HidKey(0x06, AltGr)},
    {0xA3, HidKey(0x24, AltGr)}, {0xA6, HidKey(0x31, AltGr)}, {0xA7, HidKey(0x35, S)},
    {0xAB, HidKey(0x1D, AltGr)}, {0xAC, HidKey(0x35, AltGr)}, {0xB0, HidKey(0x2E)},
    {0xB1, HidKey(0x33, S)},     {0xB2, HidKey(0x1F, AltGr)}, {0xB3, HidKey(0x20, AltGr)},
    {0xB5, HidKey(0x10, AltGr)}, {0xB6, HidKey(0x15, AltGr)}, {0xB7, HidKey(0x37, AltGr)},
    {0xB9, HidKey(0x1E, AltGr)}, {0xBB, HidKey(0x1B, AltGr)}, {0xBC, HidKey(0x21, AltGr)},
    {0xBD, HidKey(0x22, AltGr)}, {0xBE, HidKey(0x23, AltGr)}, {0xDF, HidKey(0x16, AltGr)},
    {0x20AC, HidKey(0x08, AltGr)},
};

HidBase::DeadKeyMap const HidNL_00000413::cpDeadKey_ = hid_dead_keys::Build({
    {HidKey(0x2F, S), hid_dead_keys::kCircumflex, {}},
    {HidKey(0x34, S), hid_dead_keys::kGrave, {}},
    {HidKey(0x2E, S), hid_dead_keys::kTilde, {}},
    {HidKey(0x2F), hid_dead_keys::kDiaeresis, {}},
    {HidKey(0x34), hid_dead_keys::kAcute, {}},
    {HidKey(0x2E, AltGr), hid_dead_keys::kCedilla, {}},
});

void HidNL_00000413::convertToKeyReport(std::uint32_t codepoint, unsigned char extraModifiers) {
  convertNational({kbdUnsupportedCp_, cpControlToScancode_, cpDeadKey_, cpToScanCode_}, codepoint,
                  extraModifiers);
}
