#include "app/addon_wait.h"

#include "settings/settings.h"
#include "settings/tree/handles.h"

namespace {

// Application symbology numbers: a label without add-on, and with it, one above.
constexpr unsigned kUpcALabel = 5;
constexpr unsigned kUpcELabel = 7;
constexpr unsigned kEan13Label = 9;
constexpr unsigned kEan8Label = 11;

zarn_configuration::configuration::Handle& Tree() {
  return zarn_configuration::RootAs<zarn_configuration::configuration::Handle>();
}

}  // namespace

AddonWait& AddonWait::getInstance() {
  static AddonWait instance;
  return instance;
}

AddonWait::AddonWait() : timer(0, &AddonWait::OnTimeout, false) {}

AddonWait::Flags AddonWait::IsAddonWaitEnabled(unsigned) {
  // The same switches the add-on symbologies' option objects read.
  const auto& read = Tree().read;
  unsigned flags = kNone;
  if (read.upc_a_addon2.Get() || read.upc_a_addon5.Get()) flags |= kUpcA;
  if (read.upc_e_addon2.Get() || read.upc_e_addon5.Get() || read.upc_e1_addon2.Get() ||
      read.upc_e1_addon5.Get()) {
    flags |= kUpcE;
  }
  if (read.ean13_addon2.Get() || read.ean13_addon5.Get()) flags |= kEan13;
  if (read.ean8_addon2.Get() || read.ean8_addon5.Get()) flags |= kEan8;
  return static_cast<Flags>(flags);
}

bool AddonWait::WaitForAddon(unsigned symbology, Flags flags) {
  return ((flags & kUpcA) != 0 && symbology == kUpcALabel) ||
         ((flags & kUpcE) != 0 && symbology == kUpcELabel) ||
         ((flags & kEan13) != 0 && symbology == kEan13Label) ||
         ((flags & kEan8) != 0 && symbology == kEan8Label);
}

bool AddonWait::Check(unsigned symbology) {
  std::lock_guard<std::mutex> lock(mutex_);
  if (symbology != kUpcALabel && symbology != kUpcELabel && symbology != kEan13Label &&
      symbology != kEan8Label) {
    waiting = 0;
    return false;
  }
  const Flags flags = IsAddonWaitEnabled(symbology);
  if (flags == kNone) {
    waiting = 0;
    return false;
  }
  if (waiting == 0) {
    if (!WaitForAddon(symbology, flags)) return false;
    const unsigned time = Tree().trigger.addon_wait_time.Get();
    if (time == 0) return false;
    timer.Start(time);
    waiting = 1;
    return true;
  }
  if (timer.Fired()) {
    waiting = 0;
    return false;
  }
  return WaitForAddon(symbology, flags);
}

void AddonWait::Reset() {
  std::lock_guard<std::mutex> lock(mutex_);
  timer.Stop();
  waiting = 0;
}
