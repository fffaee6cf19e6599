// Settings for device tests: a value committed for the length of a test, then the old one again.
#pragma once

#include "settings/tree/handles.h"
#include "settings_writer.h"

namespace devices_test {

inline zarn_configuration::configuration::Handle& Tree() {
  return zarn_configuration::RootAs<zarn_configuration::configuration::Handle>();
}

template <class Handle>
class ScopedSetting {
 public:
  using Value = typename Handle::Value;
  ScopedSetting(Handle& handle, Value value) : handle_(handle), old_(handle.Get()) { Set(value); }
  ~ScopedSetting() { testkit::SetSetting(handle_, old_); }
  ScopedSetting(ScopedSetting const&) = delete;
  ScopedSetting& operator=(ScopedSetting const&) = delete;
  bool Set(Value value) { return testkit::SetSetting(handle_, value); }

 private:
  Handle& handle_;
  Value old_;
};

template <class Handle>
ScopedSetting(Handle&, typename Handle::Value) -> ScopedSetting<Handle>;

}  // namespace devices_test
