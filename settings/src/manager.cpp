/*
 * Keeps the settings as images of equal size: Image(0) is the source that AttachRoot copies to the
 * rest, Image(1) the custom default and Image(2 + b) bank b. bank_ selects the image in use.
 * Resets and bank switches work through root_, so AttachRoot must come first, with Image(0)
 * already filled. BackupStack holds the old bytes of changed values, and Commit either keeps the
 * changes or uses those bytes to undo them.
 */
#include "settings/handles.h"

namespace zarn_configuration {

namespace {

constexpr unsigned kFieldWidth = 4;  // length and address words of an undo record

}  // namespace

bool BackupStack::Backup(int address, unsigned length, void const* old, bool noBank) {
  static_assert(sizeof(int) == kFieldWidth && sizeof(unsigned) == kFieldWidth, "undo record words are 4 bytes");
  // The fixed part is tested first, since subtracting it from a smaller remainder would wrap round
  // to a huge unsigned number.
  if (overflowed_ || static_cast<unsigned>(end_ - top_) < kRecordOverhead ||
      static_cast<unsigned>(end_ - top_) - kRecordOverhead < length) {
    overflowed_ = true;  // never a partial record; the transaction can no longer be committed
    return false;
  }
  // The old bytes go first and length, address and flag follow, so Restore can read a record
  // backwards from its end. A 2-byte value takes 2 + 4 + 4 + 1 = 11 bytes.
  std::memcpy(top_, old, length);
  top_ += length;
  std::memcpy(top_, &length, kFieldWidth);
  top_ += kFieldWidth;
  std::memcpy(top_, &address, kFieldWidth);
  top_ += kFieldWidth;
  *top_++ = noBank ? 1 : 0;
  return true;
}

void BackupStack::Restore() {
  ConfigurationManager& m = *owner_;
  // Newest first: if a value went from 1 to 2 to 3, this puts back 2 and then 1.
  while (top_ > buffer_) {
    bool noBank = *--top_ != 0;
    int address;
    unsigned length;
    top_ -= kFieldWidth;
    std::memcpy(&address, top_, kFieldWidth);
    top_ -= kFieldWidth;
    std::memcpy(&length, top_, kFieldWidth);
    top_ -= length;
    if (!noBank) {
      // The record does not name its bank, so the bank in use must still be the one that was
      // current at Backup.
      std::memcpy(m.CurrentImage() + address, top_, length);
      continue;
    }
    std::memcpy(m.Image(2) + address, top_, length);
    for (unsigned b = 1; b < ConfigurationManager::kBanks; ++b) std::memcpy(m.Image(2 + b) + address, m.Image(2) + address, length);
  }
  overflowed_ = false;
}

ConfigurationManager::ConfigurationManager(unsigned char* images, unsigned record_size)
    : null_(*this), backup_(*this), images_(images), record_size_(record_size), comparison_(images) {}

void ConfigurationManager::AttachRoot(CommonPropertyHandle& root) {
  root_ = &root;
  comparison_ = Image(0);
  for (unsigned i = 1; i < kImages; ++i) std::memcpy(Image(i), Image(0), record_size_);
  bank_ = 0;
}

unsigned ConfigurationManager::StoredBankNo() const {
  unsigned bank;
  std::memcpy(&bank, Image(2), sizeof bank);
  return bank;
}

void ConfigurationManager::WriteStoredBankNo(unsigned bank) {
  for (unsigned b = 0; b < kBanks; ++b) std::memcpy(Image(2 + b), &bank, sizeof bank);
}

// Moves the selection without comparing images or queuing anything, for callers that only pass
// through the banks.
bool ConfigurationManager::SetBankNoFast(unsigned bank) {
  if (bank >= kBanks) return false;
  bank_ = static_cast<int>(bank);
  return true;
}

void ConfigurationManager::SwitchTo(int bank) {
  unsigned char* remembered = comparison_;
  // This must precede the change of bank_: afterwards CurrentImage gives the new bank, and the old
  // values could no longer be compared with it.
  comparison_ = CurrentImage();
  bank_ = bank;
  root_->UpdateDifferenceBank();
  comparison_ = remembered;
}

bool ConfigurationManager::SetBankNo(unsigned bank) {
  if (bank >= kBanks) return false;
  SwitchTo(static_cast<int>(bank));
  return true;
}

void ConfigurationManager::SetBankToCustomDefault() { SwitchTo(kCustomDefaultBank); }

bool ConfigurationManager::SetDefaultToBank(unsigned bank) {
  if (bank >= kBanks) return false;
  root_->SetDefaultToBank(bank);
  return true;
}

bool ConfigurationManager::SetCustomDefaultToBank(unsigned bank) {
  if (bank >= kBanks) return false;
  root_->SetCustomDefaultToBank(bank);
  return true;
}

void ConfigurationManager::SetDefaultToNoBank() {
  root_->SetDefaultToNoBank();
  // Makes the stored number agree with the bank in use, whatever the reset left there. A negative
  // bank_ is no bank and has no number to store.
  if (bank_ >= 0) WriteStoredBankNo(static_cast<unsigned>(bank_));
}

void ConfigurationManager::SetCustomDefaultToNoBank() {
  root_->SetCustomDefaultToNoBank();
  if (bank_ >= 0) WriteStoredBankNo(static_cast<unsigned>(bank_));
}

void ConfigurationManager::SetDefault() {
  root_->SetDefaultToNoBank();
  root_->SetDefaultToBank(0);
  SwitchTo(0);
}

void ConfigurationManager::SetCustomDefault() {
  root_->SetCustomDefaultToNoBank();
  root_->SetCustomDefaultToBank(0);
  SwitchTo(0);
}

void ConfigurationManager::RegistToCustomDefault() {
  if (bank_ >= 0) std::memcpy(Image(1), CurrentImage(), record_size_);
}

bool ConfigurationManager::RegistBankToCustomDefault(unsigned bank) {
  if (bank >= kBanks) return false;
  std::memcpy(Image(1), Image(2 + bank), record_size_);
  return true;
}

bool ConfigurationManager::CopyBank(unsigned destination, unsigned source) {
  if (destination >= kBanks || source >= kBanks) return false;
  // Copying a bank onto itself succeeds without memcpy, whose ranges must not overlap.
  if (destination != source) std::memcpy(Image(2 + destination), Image(2 + source), record_size_);
  return true;
}

bool ConfigurationManager::Commit() {
  // After an overflow the observers are not even asked. Restore has to run before the stack is
  // cleared, because it needs the records.
  bool accepted = !backup_.Overflowed() && NotifyPending();
  if (!accepted) backup_.Restore();
  ClearPending();
  backup_.Clear();
  return accepted;
}

}  // namespace zarn_configuration
