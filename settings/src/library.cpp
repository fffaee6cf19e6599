/*
 * Offers the settings operations as free functions in two layers: those that take a manager do the
 * work, and those without one pass on the object from GetCommandSystem. Resets and bank switches
 * change the images through the manager, notify what that queued and clear the queue, ignoring
 * refusals. Update differs: it commits, so a refusal brings the old values back.
 */
#include "settings/settings.h"

namespace zarn_configuration {

namespace {

// Notify what an operation queued; answers are ignored (nothing was recorded to roll back).
void NotifyAndClear(ConfigurationManager& m) {
  m.NotifyPending();
  m.ClearPending();
}

}  // namespace

void CommandSystem::Evaluate(InputStream& in, OutputStream& out) {
  if (evaluator_ == nullptr) return;
  // The wrapper reads ahead by one character, which is then gone from in even if the evaluator
  // never takes it.
  PeekTakeInputStream peek(in);
  evaluator_->Evaluate(peek, out);
}

CommonPropertyHandle& Root() { return GetCommandSystem().Root(); }
bool Update() { return GetCommandSystem().Commit(); }
void Evaluate(InputStream& in, OutputStream& out) { GetCommandSystem().Evaluate(in, out); }

void SetDefault(ConfigurationManager& m) {
  m.SetDefault();
  NotifyAndClear(m);
}

bool SetDefaultToBank(ConfigurationManager& m, unsigned bank) {
  // Checked before ClearPending, so a refused bank leaves earlier queued entries alone.
  if (bank >= ConfigurationManager::kBanks) return false;
  m.ClearPending();
  m.SetDefaultToBank(bank);
  // Resetting bank 1 while bank 0 is in use changes no current value, so what it queued is dropped
  // without a notification.
  if (static_cast<int>(bank) == m.GetBank()) m.NotifyPending();
  m.ClearPending();
  return true;
}

void SetDefaultToNoBank(ConfigurationManager& m) {
  m.SetDefaultToNoBank();
  NotifyAndClear(m);
}

void SetCustomDefault(ConfigurationManager& m) {
  m.SetCustomDefault();
  NotifyAndClear(m);
}

bool SetCustomDefaultToBank(ConfigurationManager& m, unsigned bank) {
  if (bank >= ConfigurationManager::kBanks) return false;
  m.ClearPending();
  m.SetCustomDefaultToBank(bank);
  if (static_cast<int>(bank) == m.GetBank()) m.NotifyPending();
  m.ClearPending();
  return true;
}

void SetCustomDefaultToNoBank(ConfigurationManager& m) {
  m.SetCustomDefaultToNoBank();
  NotifyAndClear(m);
}

bool SetBankNo(ConfigurationManager& m, unsigned bank) {
  if (!m.SetBankNo(bank)) return false;
  // The manager's SetBankNo moves only its own selection. Storing the number in the bank images
  // lets Export and Import return to this bank when they finish.
  m.WriteStoredBankNo(bank);
  NotifyAndClear(m);
  return true;
}

void SetDefault() { SetDefault(GetCommandSystem()); }
bool SetDefaultToBank(unsigned bank) { return SetDefaultToBank(GetCommandSystem(), bank); }
void SetDefaultToNoBank() { SetDefaultToNoBank(GetCommandSystem()); }
void SetCustomDefault() { SetCustomDefault(GetCommandSystem()); }
bool SetCustomDefaultToBank(unsigned bank) { return SetCustomDefaultToBank(GetCommandSystem(), bank); }
void SetCustomDefaultToNoBank() { SetCustomDefaultToNoBank(GetCommandSystem()); }
void RegistAsCustomDefault() { GetCommandSystem().RegistToCustomDefault(); }
bool RegistBankAsCustomDefault(unsigned bank) { return GetCommandSystem().RegistBankToCustomDefault(bank); }
int GetBankNo() { return GetCommandSystem().GetBank(); }
bool SetBankNo(unsigned bank) { return SetBankNo(GetCommandSystem(), bank); }
bool CopyBank(unsigned destination, unsigned source) { return GetCommandSystem().CopyBank(destination, source); }
bool Export(OutputStream& out) { return Export(GetCommandSystem(), out); }
// Banks read before a failing line keep their new values; only the failing line is rolled back.
bool Import(InputStream& in) { return Import(GetCommandSystem(), in); }
bool ExportCustomDefault(OutputStream& out) { return ExportCustomDefault(GetCommandSystem(), out); }
bool ImportCustomDefault(InputStream& in) { return ImportCustomDefault(GetCommandSystem(), in); }

}  // namespace zarn_configuration
