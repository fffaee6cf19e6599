// Handles of the settings tree and the configuration manager that owns the settings images.
//
// A handle holds no value: it knows its key, its parent and where its bytes lie. Field addresses
// are byte offsets into one settings record (the same in all ten images), so the undo records
// and every address have the same 4-byte form on 32- and 64-bit builds.
#pragma once

#include <cstring>

#include "settings/json.h"
#include "settings/observer.h"
#include "settings/streams.h"

namespace zarn_configuration {

using WriteFlag = unsigned int;
constexpr WriteFlag kWriteFactoryDefault = 0x01;     // the comparison image's value
constexpr WriteFlag kWriteDifferences = 0x02;        // leave out what equals the comparison image
constexpr WriteFlag kWriteMember = 0x04;             // "," key ":" in front of the value
constexpr WriteFlag kWriteNoNoBank = 0x08;           // leave out no-bank values
constexpr WriteFlag kWriteHidden = 0x10;             // include hidden values
constexpr WriteFlag kWriteChoices = 0x20;            // the schema instead of the value
constexpr WriteFlag kWriteCustomDefault = 0x40;      // the custom-default image's value
constexpr WriteFlag kWriteCustomDifferences = 0x80;  // leave out what equals the custom default

using ReadFlag = unsigned int;
constexpr ReadFlag kReadSkipUnknown = 0x01;
constexpr ReadFlag kReadAction = 0x02;

class ConfigurationManager;

class CommonPropertyHandle : public Subject {
 public:
  static constexpr bool kNoBank = false;

  CommonPropertyHandle(ConfigurationManager& manager, char const* key, CommonPropertyHandle const* parent,
                       int address, unsigned length);
  // For tree classes: the field (or node record) as it lies in the factory-default image.
  CommonPropertyHandle(ConfigurationManager& manager, char const* key, CommonPropertyHandle const* parent,
                       void const* field, unsigned length);
  CommonPropertyHandle(CommonPropertyHandle const&) = delete;
  CommonPropertyHandle& operator=(CommonPropertyHandle const&) = delete;

  virtual CommonPropertyHandle* Move(PeekTakeInputStream& in) const;
  virtual bool Write(JSONOutputStream& out, WriteFlag flags) const;
  virtual bool Read(PeekTakeInputStream& in, ReadFlag flags);
  virtual void SetDefaultToBank(unsigned bank);
  virtual void SetDefaultToNoBank();
  virtual void SetCustomDefaultToBank(unsigned bank);
  virtual void SetCustomDefaultToNoBank();
  virtual void UpdateDifferenceBank() const;
  virtual bool WritePart(JSONOutputStream& out, WriteFlag flags) const;
  virtual bool ReadPart(PeekTakeInputStream& in, ReadFlag flags);
  virtual CommonPropertyHandle* GetChildHandle(unsigned index) const;

  // Records the current bytes on the undo stack before a write. False when the stack cannot take
  // the record: the write must then be refused (the transaction will fail whole).
  bool Backup(bool noBank) const;
  // Queues this handle and its observed ancestors for notification at the commit.
  void UpdateAll() const;

  unsigned char* CalcAddress(int address) const;
  unsigned char* CalcBankAddress(int address, unsigned bank) const;
  unsigned char* CalcTempDefaultAddress(int address) const;
  unsigned char* CalcCustomDefaultAddress(int address) const;
  int GetBank() const;

  ConfigurationManager& Manager() const { return *manager_; }
  char const* Key() const { return key_; }
  CommonPropertyHandle const* Parent() const { return parent_; }
  int Address() const { return address_; }
  unsigned Length() const { return length_; }
  bool Observed() const { return !Empty(); }
  bool Queued() const { return Linked(); }

 protected:
  ~CommonPropertyHandle() = default;
  // Picks child number index among the handles given, for GetChildHandle of tree classes.
  template <class... Handles>
  static CommonPropertyHandle* PickChild(unsigned index, Handles const&... handles) {
    CommonPropertyHandle const* table[] = {&handles..., nullptr};
    return index < sizeof...(handles) ? const_cast<CommonPropertyHandle*>(table[index]) : nullptr;
  }
  bool HasChildren() const { return GetChildHandle(0) != nullptr; }
  // Whether this handle's bytes in the current image equal those at other (same field address).
  bool CurrentEquals(unsigned char const* other) const;
  // Leaf default: copy from source into one bank when different, and queue.
  void CopyLeafToBank(unsigned char const* source, unsigned bank);
  // No-bank leaf default: copy from source into all eight banks when the current value differs.
  void CopyLeafToAllBanks(unsigned char const* source);

 private:
  ConfigurationManager* manager_;
  char const* key_;
  CommonPropertyHandle const* parent_;
  int address_;
  unsigned length_;
};

// Listed only with kWriteHidden.
class HiddenCommonPropertyHandle : public CommonPropertyHandle {
 public:
  using CommonPropertyHandle::CommonPropertyHandle;
  bool Write(JSONOutputStream& out, WriteFlag flags) const override;
};

// One value shared by the eight banks: a bank switch or bank default never touches it.
class NoBankCommonPropertyHandle : public CommonPropertyHandle {
 public:
  static constexpr bool kNoBank = true;
  using CommonPropertyHandle::CommonPropertyHandle;
  bool Write(JSONOutputStream& out, WriteFlag flags) const override;
  void SetDefaultToBank(unsigned) override {}
  void SetDefaultToNoBank() override;
  void SetCustomDefaultToBank(unsigned) override {}
  void SetCustomDefaultToNoBank() override;
  void UpdateDifferenceBank() const override {}
};

class NoBankHiddenCommonPropertyHandle : public NoBankCommonPropertyHandle {
 public:
  using NoBankCommonPropertyHandle::NoBankCommonPropertyHandle;
  bool Write(JSONOutputStream& out, WriteFlag flags) const override;
};

// Never listed, saved or reset; accepts a value only in action mode.
class VolatilityCommonPropertyHandle : public CommonPropertyHandle {
 public:
  using CommonPropertyHandle::CommonPropertyHandle;
  bool Write(JSONOutputStream&, WriteFlag) const override { return false; }
  bool Read(PeekTakeInputStream& in, ReadFlag flags) override;
  void SetDefaultToBank(unsigned) override {}
  void SetDefaultToNoBank() override {}
  void SetCustomDefaultToBank(unsigned) override {}
  void SetCustomDefaultToNoBank() override {}
  void UpdateDifferenceBank() const override {}
};

// Where every unknown key leads: it swallows the rest of the path and, when asked to, skips the
// value.
class NullPropertyHandle : public CommonPropertyHandle {
 public:
  explicit NullPropertyHandle(ConfigurationManager& manager)
      : CommonPropertyHandle(manager, "", nullptr, 0, 0u) {}
  CommonPropertyHandle* Move(PeekTakeInputStream& in) const override;
  bool WritePart(JSONOutputStream&, WriteFlag) const override { return false; }
  bool ReadPart(PeekTakeInputStream& in, ReadFlag flags) override;
  unsigned Nesting() const { return nesting_; }
  void ResetNesting() const { nesting_ = 0; }

 private:
  mutable unsigned nesting_ = 0;
};

class BackupStack {
 public:
  static constexpr unsigned kCapacity = 1u << 20;
  // A record is the old bytes, then length (4), field address (4) and the no-bank flag (1).
  static constexpr unsigned kRecordOverhead = 9;

  explicit BackupStack(ConfigurationManager& owner) : owner_(&owner), top_(buffer_), end_(buffer_ + kCapacity) {}
  BackupStack(BackupStack const&) = delete;
  BackupStack& operator=(BackupStack const&) = delete;

  // False, recording nothing, when the record does not fit; the stack then stays marked as
  // overflowed until it is emptied, so the transaction cannot be committed.
  bool Backup(int address, unsigned length, void const* old, bool noBank);
  // Undoes every record, newest first, and leaves the stack empty.
  void Restore();
  // Forgets every record (the commit).
  void Clear() {
    top_ = buffer_;
    overflowed_ = false;
  }
  bool Empty() const { return top_ == buffer_; }
  bool Overflowed() const { return overflowed_; }
  unsigned Used() const { return static_cast<unsigned>(top_ - buffer_); }

 private:
  ConfigurationManager* owner_;
  unsigned char buffer_[kCapacity];
  unsigned char* top_;
  unsigned char* end_;
  bool overflowed_ = false;
};

// The ten images of the settings record: image 0 factory default, image 1 custom default,
// image 2 + b bank b. The manager itself is the subject of the pending-change list.
// The record's first member must be the no-bank `unsigned int bank`.
class ConfigurationManager : public Subject {
 public:
  static constexpr int kCustomDefaultBank = -1;
  static constexpr unsigned kBanks = 8;
  static constexpr unsigned kImages = 10;

  // images: kImages records of record_size bytes each, image 0 holding the factory defaults.
  ConfigurationManager(unsigned char* images, unsigned record_size);
  ConfigurationManager(ConfigurationManager const&) = delete;
  ConfigurationManager& operator=(ConfigurationManager const&) = delete;
  // Called once the tree is built: copies image 0 into the other nine and selects bank 0.
  void AttachRoot(CommonPropertyHandle& root);

  CommonPropertyHandle& Root() const { return *root_; }
  NullPropertyHandle& Null() { return null_; }
  BackupStack& Backups() { return backup_; }
  int GetBank() const { return bank_; }
  unsigned RecordSize() const { return record_size_; }

  unsigned char* Image(unsigned index) const { return images_ + index * record_size_; }
  unsigned char* CurrentImage() const { return Image(static_cast<unsigned>(2 + bank_)); }
  unsigned char* ComparisonImage() const { return comparison_; }
  // The `bank` value as every bank image holds it.
  unsigned StoredBankNo() const;

  // The operations below queue changed handles but notify nobody. Bank numbers outside 0-7 are
  // refused (nothing happens, false).
  bool SetBankNoFast(unsigned bank);
  void SetBankToCustomDefaultFast() { bank_ = kCustomDefaultBank; }
  bool SetBankNo(unsigned bank);
  void SetBankToCustomDefault();
  bool SetDefaultToBank(unsigned bank);
  bool SetCustomDefaultToBank(unsigned bank);
  void SetDefaultToNoBank();
  void SetCustomDefaultToNoBank();
  void SetDefault();
  void SetCustomDefault();
  void RegistToCustomDefault();
  bool RegistBankToCustomDefault(unsigned bank);
  bool CopyBank(unsigned destination, unsigned source);
  // Writes the number into `bank` of all eight bank images; queues nothing.
  void WriteStoredBankNo(unsigned bank);

  // Notifies the pending changes; true when nobody refused.
  bool NotifyPending() { return Subject::Update(); }
  // Unqueues every pending handle.
  void ClearPending() { Subject::Clear(); }
  // Commits the transaction under way: notify; on a refusal (or an overflowed undo stack) restore
  // every recorded value; clear the pending list and the undo stack. True when accepted.
  bool Commit();

 private:
  friend class CommonPropertyHandle;
  void SwitchTo(int bank);

  int bank_ = 0;
  NullPropertyHandle null_;
  BackupStack backup_;
  unsigned char* images_;
  unsigned record_size_;
  CommonPropertyHandle* root_ = nullptr;
  unsigned char* comparison_;
};

inline unsigned char* CommonPropertyHandle::CalcAddress(int address) const {
  return manager_->CurrentImage() + address;
}
inline unsigned char* CommonPropertyHandle::CalcBankAddress(int address, unsigned bank) const {
  return manager_->Image(2 + bank) + address;
}
inline unsigned char* CommonPropertyHandle::CalcTempDefaultAddress(int address) const {
  return manager_->ComparisonImage() + address;
}
inline unsigned char* CommonPropertyHandle::CalcCustomDefaultAddress(int address) const {
  return manager_->Image(1) + address;
}
inline int CommonPropertyHandle::GetBank() const { return manager_->GetBank(); }

}  // namespace zarn_configuration
