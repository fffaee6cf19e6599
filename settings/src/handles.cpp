/*
 * Implements a tree of property handles, each mapping a key to an offset and length within
 * configuration images that share one layout. JSON reading resolves a member name to a handle
 * through Move and then calls that handle's Read, while writing goes from Write to WritePart and
 * down through the children. Resets to the default or custom default recurse to the leaves, which
 * copy bytes and announce changes up the parent chain. Subclasses override Read, Write or the
 * no-bank resets to filter on flags. Path lookup shares json::buffer, so each Move overwrites the
 * segment read before it.
 */
#include "settings/handles.h"

namespace zarn_configuration {

CommonPropertyHandle::CommonPropertyHandle(ConfigurationManager& manager, char const* key,
                                           CommonPropertyHandle const* parent, int address, unsigned length)
    : manager_(&manager), key_(key), parent_(parent), address_(address), length_(length) {}

// Turns a field pointer into an offset from image 0, so the field must lie in that image: one 12
// bytes past its start gets address 12. The same offset then locates the field in the other
// images.
CommonPropertyHandle::CommonPropertyHandle(ConfigurationManager& manager, char const* key,
                                           CommonPropertyHandle const* parent, void const* field, unsigned length)
    : CommonPropertyHandle(manager, key, parent,
                           static_cast<int>(static_cast<unsigned char const*>(field) - manager.Image(0)), length) {}

CommonPropertyHandle* CommonPropertyHandle::Move(PeekTakeInputStream& in) const {
  if (!json::ReadPath(in, json::buffer, json::capacity)) return nullptr;
  // An empty segment marks the end of the path, so the search stops at this handle.
  if (json::buffer[0] == 0) return const_cast<CommonPropertyHandle*>(this);
  for (unsigned i = 0;; ++i) {
    CommonPropertyHandle* child = GetChildHandle(i);
    if (child == nullptr) break;
    if (json::ComparePath(json::buffer, child->Key())) return child->Move(in);
  }
  // An unmatched name still yields a handle, which consumes the rest of the path and lets the read
  // flags decide whether the unknown member is accepted.
  NullPropertyHandle& null = manager_->Null();
  null.ResetNesting();
  return null.Move(in);
}

// Compares raw bytes, not values, so a float holding -0.0 counts as different from 0.0.
bool CommonPropertyHandle::CurrentEquals(unsigned char const* other) const {
  return std::memcmp(CalcAddress(address_), other, length_) == 0;
}

bool CommonPropertyHandle::Write(JSONOutputStream& out, WriteFlag flags) const {
  if (flags & kWriteDifferences) {
    // With both difference flags set, the value must differ from both defaults. If the current
    // value is 5, the temporary default 3 and the custom default 5, this test passes but the next
    // returns false. For a node with children, returning here skips the whole subtree.
    if (length_ == 0 || CurrentEquals(CalcTempDefaultAddress(address_))) return false;
    if ((flags & kWriteCustomDifferences) && CurrentEquals(CalcCustomDefaultAddress(address_))) return false;
  } else if (flags & kWriteCustomDifferences) {
    if (length_ == 0 || CurrentEquals(CalcCustomDefaultAddress(address_))) return false;
  }
  // The separator and name come after the difference tests, so a skipped member leaves no stray
  // name in the output.
  if (flags & kWriteMember) {
    json::Write(out, json::kValueSeparator);
    json::WriteString(out, key_);
    json::Write(out, json::kNameSeparator);
  }
  return WritePart(out, flags);
}

bool CommonPropertyHandle::Read(PeekTakeInputStream& in, ReadFlag flags) {
  if (flags & kReadAction) return false;
  return ReadPart(in, flags);
}

bool CommonPropertyHandle::WritePart(JSONOutputStream& out, WriteFlag flags) const {
  json::Write(out, json::kBeginObject);
  for (unsigned i = 0;; ++i) {
    CommonPropertyHandle const* child = GetChildHandle(i);
    if (child == nullptr) break;
    // The result is ignored because false can simply mean that the child was filtered out.
    child->Write(out, flags | kWriteMember);
  }
  return json::Write(out, json::kEndObject);
}

bool CommonPropertyHandle::ReadPart(PeekTakeInputStream& in, ReadFlag flags) {
  if (!json::Read(in, json::kBeginObject)) return false;
  if (json::ReadTokenType(in) == json::kEndObject) return json::Read(in, json::kEndObject);
  for (;;) {
    if (json::ReadTokenType(in) != json::kString) return false;
    char quote;
    in.Take(quote);
    // The opening quote is already taken and Move reads the name from the stream, leaving the
    // closing quote for the next check. A name may descend several levels.
    CommonPropertyHandle* member = Move(in);
    if (member == nullptr) return false;
    if (!in.Take(quote) || quote != '"') return false;
    if (!json::Read(in, json::kNameSeparator)) return false;
    // One member's failure ends the whole read, and nothing here undoes members already read.
    if (!member->Read(in, flags)) return false;
    if (json::ReadTokenType(in) != json::kValueSeparator) return json::Read(in, json::kEndObject);
    // After a separator the loop demands another string, so a trailing comma before the closing
    // brace fails.
    json::Read(in, json::kValueSeparator);
  }
}

CommonPropertyHandle* CommonPropertyHandle::GetChildHandle(unsigned) const { return nullptr; }

void CommonPropertyHandle::CopyLeafToBank(unsigned char const* source, unsigned bank) {
  if (length_ == 0) return;
  unsigned char* target = CalcBankAddress(address_, bank);
  // Identical bytes return early, so observers are not notified when nothing changes.
  if (std::memcmp(target, source, length_) == 0) return;
  std::memcpy(target, source, length_);
  UpdateAll();
}

void CommonPropertyHandle::CopyLeafToAllBanks(unsigned char const* source) {
  if (length_ == 0 || CurrentEquals(source)) return;
  for (unsigned b = 0; b < ConfigurationManager::kBanks; ++b) std::memcpy(CalcBankAddress(address_, b), source, length_);
  UpdateAll();
}

void CommonPropertyHandle::SetDefaultToBank(unsigned bank) {
  if (!HasChildren()) return CopyLeafToBank(CalcTempDefaultAddress(address_), bank);
  for (unsigned i = 0; CommonPropertyHandle* child = GetChildHandle(i); ++i) child->SetDefaultToBank(bank);
}

void CommonPropertyHandle::SetCustomDefaultToBank(unsigned bank) {
  if (!HasChildren()) return CopyLeafToBank(CalcCustomDefaultAddress(address_), bank);
  for (unsigned i = 0; CommonPropertyHandle* child = GetChildHandle(i); ++i) child->SetCustomDefaultToBank(bank);
}

// Only recurses: a leaf without an override has no children and stays unchanged, so a mixed tree
// resets just its no-bank leaves.
void CommonPropertyHandle::SetDefaultToNoBank() {
  for (unsigned i = 0; CommonPropertyHandle* child = GetChildHandle(i); ++i) child->SetDefaultToNoBank();
}

void CommonPropertyHandle::SetCustomDefaultToNoBank() {
  for (unsigned i = 0; CommonPropertyHandle* child = GetChildHandle(i); ++i) child->SetCustomDefaultToNoBank();
}

// Changes no bytes; it announces each leaf whose current value differs from the temporary default.
void CommonPropertyHandle::UpdateDifferenceBank() const {
  if (!HasChildren()) {
    if (length_ != 0 && !CurrentEquals(CalcTempDefaultAddress(address_))) UpdateAll();
    return;
  }
  for (unsigned i = 0; CommonPropertyHandle const* child = GetChildHandle(i); ++i) child->UpdateDifferenceBank();
}

// A negative GetBank() becomes a large unsigned value in the cast, so it counts as lying outside
// the banks.
bool CommonPropertyHandle::Backup(bool noBank) const {
  // While the custom-default image is current a no-bank write changes that image alone, so its
  // record must restore that image, not the banks.
  bool allBanks = noBank && static_cast<unsigned>(GetBank()) < ConfigurationManager::kBanks;
  return manager_->Backups().Backup(address_, length_, CalcAddress(address_), allBanks);
}

void CommonPropertyHandle::UpdateAll() const {
  for (CommonPropertyHandle const* h = this; h != nullptr; h = h->parent_) {
    // A handle already queued is not pushed again, but the walk continues because its ancestors
    // may still need queuing.
    if (h->Observed() && !h->Queued()) manager_->Push(*const_cast<CommonPropertyHandle*>(h));
  }
}

bool HiddenCommonPropertyHandle::Write(JSONOutputStream& out, WriteFlag flags) const {
  return (flags & kWriteHidden) != 0 && CommonPropertyHandle::Write(out, flags);
}

bool NoBankCommonPropertyHandle::Write(JSONOutputStream& out, WriteFlag flags) const {
  return (flags & kWriteNoNoBank) == 0 && CommonPropertyHandle::Write(out, flags);
}

// A no-bank node resets child by child, so every changed leaf is announced; a leaf copies.
void NoBankCommonPropertyHandle::SetDefaultToNoBank() {
  if (HasChildren()) return CommonPropertyHandle::SetDefaultToNoBank();
  CopyLeafToAllBanks(CalcTempDefaultAddress(Address()));
}

void NoBankCommonPropertyHandle::SetCustomDefaultToNoBank() {
  if (HasChildren()) return CommonPropertyHandle::SetCustomDefaultToNoBank();
  CopyLeafToAllBanks(CalcCustomDefaultAddress(Address()));
}

bool NoBankHiddenCommonPropertyHandle::Write(JSONOutputStream& out, WriteFlag flags) const {
  return (flags & kWriteHidden) != 0 && NoBankCommonPropertyHandle::Write(out, flags);
}

// Inverts the base rule: this value is accepted only in an action read, which
// CommonPropertyHandle::Read refuses. An ordinary read that names this member therefore fails the
// enclosing object.
bool VolatilityCommonPropertyHandle::Read(PeekTakeInputStream& in, ReadFlag flags) {
  return (flags & kReadAction) != 0 && ReadPart(in, flags);
}

CommonPropertyHandle* NullPropertyHandle::Move(PeekTakeInputStream& in) const {
  for (;;) {
    if (!json::ReadPath(in, json::buffer, json::capacity)) return nullptr;
    if (json::buffer[0] == 0) return const_cast<NullPropertyHandle*>(this);
    // Counts the segments consumed here, not the unmatched one that led here. If the first of
    // three segments is unknown, nesting_ rises by 2.
    ++nesting_;
  }
}

bool NullPropertyHandle::ReadPart(PeekTakeInputStream& in, ReadFlag flags) {
  if ((flags & kReadSkipUnknown) == 0) return false;
  // Consuming the whole value leaves the stream at the following separator or brace, so the
  // enclosing ReadPart can continue.
  return json::SkipValue(in);
}

}  // namespace zarn_configuration
