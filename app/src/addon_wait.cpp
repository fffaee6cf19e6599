/*
 * Decides whether a freshly read UPC or EAN label should wait for an add-on code that may still
 * follow. Check is the entry point: the first label that could carry an enabled add-on starts the
 * timer and gets true, and later calls stay true for such symbologies until the timer has fired,
 * when the next UPC or EAN label gets false and the wait is over. Reset ends a wait early. Both
 * change the shared state only under mutex_.
 */
#include "app/addon_wait.h"

#include "formatting/symbology.h"
#include "settings/settings.h"
#include "settings/tree/handles.h"

namespace {

zarn_configuration::configuration::Handle& Tree() {
  return zarn_configuration::RootAs<zarn_configuration::configuration::Handle>();
}

}  // namespace

AddonWait& AddonWait::getInstance() {
  static AddonWait instance;
  return instance;
}

// The registry holds these classes under these numbers.
AddonWait::AddonWait()
    : upcaAddon_(static_cast<UpcaAddonSymbol*>(Symbology::GetSymbology(SYMBOLOGY_ID_UPCA_ADDON))),
      upceAddon_(static_cast<UpceAddonSymbol*>(Symbology::GetSymbology(SYMBOLOGY_ID_UPCE_ADDON))),
      ean13Addon_(static_cast<EAN13AddonSymbol*>(Symbology::GetSymbology(SYMBOLOGY_ID_EAN13_ADDON))),
      ean8Addon_(static_cast<EAN8AddonSymbol*>(Symbology::GetSymbology(SYMBOLOGY_ID_EAN8_ADDON))),
      timer(0, &AddonWait::OnTimeout, false) {}

// The argument is not looked at: the result covers all four families, and WaitForAddon matches it
// against the symbology.
AddonWait::Flags AddonWait::IsAddonWaitEnabled(SymbologyIdentifier) {
  unsigned flags = kNone;
  if (upcaAddon_->GetAdd2Enable() || upcaAddon_->GetAdd5Enable()) flags |= kUpcA;
  if (upceAddon_->GetUpceAdd2Enable() || upceAddon_->GetUpceAdd5Enable() ||
      upceAddon_->GetUpcE1Add2Enable() || upceAddon_->GetUpcE1Add5Enable()) {
    flags |= kUpcE;
  }
  if (ean13Addon_->GetAdd2Enable() || ean13Addon_->GetAdd5Enable()) flags |= kEan13;
  if (ean8Addon_->GetAdd2Enable() || ean8Addon_->GetAdd5Enable()) flags |= kEan8;
  return static_cast<Flags>(flags);
}

bool AddonWait::WaitForAddon(SymbologyIdentifier symbology, Flags flags) {
  return ((flags & kUpcA) != 0 && symbology == SYMBOLOGY_ID_UPCA) ||
         ((flags & kUpcE) != 0 && symbology == SYMBOLOGY_ID_UPCE) ||
         ((flags & kEan13) != 0 && symbology == SYMBOLOGY_ID_EAN13) ||
         ((flags & kEan8) != 0 && symbology == SYMBOLOGY_ID_EAN8);
}

bool AddonWait::Check(SymbologyIdentifier symbology) {
  std::lock_guard<std::mutex> lock(mutex_);
  if (symbology != SYMBOLOGY_ID_UPCA && symbology != SYMBOLOGY_ID_UPCE &&
      symbology != SYMBOLOGY_ID_EAN13 && symbology != SYMBOLOGY_ID_EAN8) {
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
    // A wait time of 0 turns waiting off: the timer is not started and waiting stays 0.
    if (time == 0) return false;
    timer.Start(time);
    waiting = 1;
    return true;
  }
  // Tested before the symbology, so a fired timer ends the wait whichever UPC or EAN label comes
  // next.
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
