// Every family's settings taken from the record's handles, which are read at each use.
#include "core/decoder_settings_record.h"

namespace DEC2DZarn {

namespace {

const void* Resolve(const void* handle) { return CurrentValue(static_cast<const Handle*>(handle)); }

SettingRef Ref(const Handle* h) { return h != nullptr ? SettingRef(h, &Resolve) : SettingRef(); }

}  // namespace

DecoderSettings DecoderSettingsFromRecord(const DEC2DProperty* record) {
  DecoderSettings s;
  if (record == nullptr) return s;
  const DEC2DProperty& r = *record;
#include "decoder_settings_fill.inc"
  return s;
}

}  // namespace DEC2DZarn
