// Settings for device tests: set a value for the length of a test, and commit one as a command would.
#pragma once

#include <cstring>

#include "settings/settings.h"
#include "settings/tree/handles.h"

namespace devices_test {

inline zarn_configuration::configuration::Handle& Tree() {
  return zarn_configuration::RootAs<zarn_configuration::configuration::Handle>();
}

// Writes the value into the current image at once and puts the old one back at the end of scope.
template <class Handle>
class ScopedSetting {
 public:
  using Value = typename Handle::Value;
  ScopedSetting(Handle& handle, Value value) : handle_(handle), old_(handle.Get()) { Store(value); }
  ~ScopedSetting() { Store(old_); }
  ScopedSetting(ScopedSetting const&) = delete;
  ScopedSetting& operator=(ScopedSetting const&) = delete;
  void Set(Value value) { Store(value); }

 private:
  void Store(Value value) {
    std::memcpy(handle_.CalcAddress(handle_.Address()), &value, sizeof value);
  }
  Handle& handle_;
  Value old_;
};

template <class Handle>
ScopedSetting(Handle&, typename Handle::Value) -> ScopedSetting<Handle>;

// One transaction as the command language runs it: back up, store, notify; the observers may
// refuse, and then everything is rolled back. Answers whether it committed.
template <class Handle>
bool Commit(Handle& handle, typename Handle::Value value) {
  if (!handle.Backup(Handle::kNoBank)) return false;
  std::memcpy(handle.CalcAddress(handle.Address()), &value, sizeof value);
  if (Handle::kNoBank && static_cast<unsigned>(handle.GetBank()) < zarn_configuration::ConfigurationManager::kBanks) {
    for (unsigned b = 0; b < zarn_configuration::ConfigurationManager::kBanks; ++b) {
      std::memcpy(handle.CalcBankAddress(handle.Address(), b), &value, sizeof value);
    }
  }
  handle.UpdateAll();
  return zarn_configuration::Update();
}

}  // namespace devices_test
