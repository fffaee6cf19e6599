// Settings for engine tests: one value per key, read the way the engine reads the record.
#pragma once

#include <cstring>

#include "engine/decoder_property.h"

namespace enginetest {

using DEC2DZarn::FixedLengthValue;
using DEC2DZarn::PropertyKey;

class FakeSettings : public DEC2DZarn::EngineSettings {
 public:
  FakeSettings() {
    On(PropertyKey::kCode39Always);
    On(PropertyKey::kCode128Always);
    On(PropertyKey::kQrCodeAlways);
  }
  const void* Address(PropertyKey key) const override { return values[static_cast<int>(key)].bytes; }
  template <typename T>
  void Set(PropertyKey key, T value) {
    std::memset(values[static_cast<int>(key)].bytes, 0, sizeof(Value::bytes));
    std::memcpy(values[static_cast<int>(key)].bytes, &value, sizeof(T));
  }
  void On(PropertyKey key) { Set<bool>(key, true); }

 private:
  struct Value {
    alignas(8) unsigned char bytes[sizeof(FixedLengthValue)] = {};
  };
  Value values[static_cast<int>(PropertyKey::kCount)];
};

}  // namespace enginetest
