// Writes a value into one setting of the reader's tree and commits it, the way a command does:
// undo record, store (all banks for a no-bank value), queue, commit. Observers run.
#pragma once

#include <cstring>

#include "settings/settings.h"

namespace testkit {

template <class Handle>
bool SetSetting(Handle& handle, typename Handle::Value const& value) {
  using zarn_configuration::ConfigurationManager;
  if (!handle.Backup(Handle::kNoBank)) return false;
  unsigned char* current = handle.CalcAddress(handle.Address());
  std::memcpy(current, &value, sizeof value);
  if (Handle::kNoBank && static_cast<unsigned>(handle.GetBank()) < ConfigurationManager::kBanks) {
    for (unsigned b = 0; b < ConfigurationManager::kBanks; ++b) {
      std::memcpy(handle.CalcBankAddress(handle.Address(), b), &value, sizeof value);
    }
  }
  handle.UpdateAll();
  return handle.Manager().Commit();
}

}  // namespace testkit
