// Settings for engine tests: one value per key, read through handles the way the decoder reads them.
#pragma once

#include <cstring>

#include "engine/decoder_property.h"

namespace enginetest {

using DEC2DZarn::FixedLengthValue;
using DEC2DZarn::PropertyKey;

class FakeSettings {
 public:
  FakeSettings() {
    for (int k = 0; k < static_cast<int>(PropertyKey::kCount); ++k) record.handle[k] = &values[k];
    record.code39Always = record.code128Always = record.qrCodeAlways = true;
  }
  template <typename T>
  void Set(PropertyKey key, T value) {
    std::memset(values[static_cast<int>(key)].bytes, 0, sizeof(Value::bytes));
    std::memcpy(values[static_cast<int>(key)].bytes, &value, sizeof(T));
  }
  void On(PropertyKey key) { Set<bool>(key, true); }

  DEC2DZarn::DEC2DProperty record{};

 private:
  struct Value : DEC2DZarn::PropertyHandle {
    alignas(8) unsigned char bytes[sizeof(FixedLengthValue)] = {};
    const void* CalcAddress() const override { return bytes; }
  };
  Value values[static_cast<int>(PropertyKey::kCount)];
};

}  // namespace enginetest
