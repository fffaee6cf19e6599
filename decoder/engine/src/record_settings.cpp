// The engine's settings keys mapped onto the decoder property record.
#include "engine/decoder_property.h"

namespace DEC2DZarn {
namespace {

using Getter = const Handle* (*)(const DEC2DProperty&);

// Written from record_settings.def by gen_record_settings.py.
const Getter kHandles[] = {
#include "record_settings_handles.inc"
};

// The first key without a handle doubles as the table's size, so keys with handles must stay below
// it in the enumeration; the assertion catches a count that differs.
constexpr int kConstants = static_cast<int>(PropertyKey::kCode39Always);
static_assert(sizeof(kHandles) / sizeof(kHandles[0]) == kConstants, "one handle per key");

}  // namespace

const Handle* RecordSettings::HandleOf(PropertyKey key) const {
  const int k = static_cast<int>(key);
  // The range is tested before the table is indexed, so an unknown key gives null.
  if (record_ == nullptr || k < 0 || k >= kConstants || kHandles[k] == nullptr) return nullptr;
  return kHandles[k](*record_);
}

const void* RecordSettings::Address(PropertyKey key) const {
  if (record_ == nullptr) return nullptr;
  switch (key) {
    // These keys lie past the handle table, where HandleOf returns null, so their values are
    // addressed directly.
    case PropertyKey::kCode39Always: return &record_->code39.code39Always.value;
    case PropertyKey::kCode128Always: return &record_->code128.code128Always.value;
    case PropertyKey::kQrCodeAlways: return &record_->qrCode.qrCodeAlways.value;
    default: break;
  }
  const Handle* h = HandleOf(key);
  return h != nullptr ? CurrentValue(h) : nullptr;
}

}  // namespace DEC2DZarn
