// Settings for engine tests: every family's settings, each set one backed by a value of its own and
// read the way the engine reads the record; a setting never set reads as zero. As in the record,
// family members over one setting (a read switch in its family and in the walk's list) share it.
#pragma once

#include <cstring>
#include <deque>

#include "engine/decoder_property.h"

namespace enginetest {

using DEC2DZarn::DecoderSettings;
using DEC2DZarn::FixedLengthValue;
using DEC2DZarn::SettingRef;

class FakeSettings : public DecoderSettings {
 public:
  FakeSettings() {
    // The record's constant words: the menu-label searches keep running.
    On(code39.menuLabels);
    On(code128.programming);
    On(qr.qrCodeAlways);
  }
  FakeSettings(const FakeSettings&) = delete;
  FakeSettings& operator=(const FakeSettings&) = delete;

  // `ref` is one of this object's members; every member over the same setting gets the value too.
  template <typename T>
  void Set(SettingRef& ref, T value) {
    static_assert(sizeof(T) <= sizeof(Value::bytes), "a setting's value fits");
    values_.emplace_back();
    std::memcpy(values_.back().bytes, &value, sizeof(T));
    const SettingRef backed = SettingRef::Constant(values_.back().bytes);
    const char* path = PathOf(ref);
    ref = backed;
    if (path == nullptr) return;
    for (const Row& row : Rows()) {
      if (std::strcmp(row.path, path) == 0) const_cast<SettingRef&>(row.member(*this)) = backed;
    }
  }
  template <typename... More>
  void On(SettingRef& ref, More&... more) {
    Set<bool>(ref, true);
    if constexpr (sizeof...(more) > 0) On(more...);
  }

 private:
  struct Value {
    alignas(8) unsigned char bytes[sizeof(FixedLengthValue)] = {};
  };
  struct Row {
    const char* name;
    const char* path;
    const SettingRef& (*member)(const DecoderSettings&);
  };
  static const std::deque<Row>& Rows() {
    static const std::deque<Row> rows{
#include "../handle/decoder_settings_rows.inc"
    };
    return rows;
  }
  const char* PathOf(const SettingRef& ref) const {
    for (const Row& row : Rows()) {
      if (&row.member(*this) == &ref) return row.path;
    }
    return nullptr;
  }
  std::deque<Value> values_;  // stays where it is as it grows
};

}  // namespace enginetest
