/*
 * Performs the raw writes behind the settings. WriteValue turns a number into bytes of the field's
 * width, WriteElement does so for one part of a larger property through a temporary handle, and
 * both end in WriteBytes. There the backup comes first, then the copy, then the update notice, so
 * a failed backup leaves the setting unchanged.
 */
#include "commands/setters.h"

#include <cstdint>
#include <cstring>

namespace zarn_configuration {

namespace {

// Stores the low-order bytes of value in the field's own width and byte order.
void Store(unsigned char* field, unsigned width, unsigned long long value) {
  switch (width) {
    case 1: {
      std::uint8_t const v = static_cast<std::uint8_t>(value);
      std::memcpy(field, &v, 1);
      break;
    }
    case 2: {
      std::uint16_t const v = static_cast<std::uint16_t>(value);
      std::memcpy(field, &v, 2);
      break;
    }
    case 4: {
      std::uint32_t const v = static_cast<std::uint32_t>(value);
      std::memcpy(field, &v, 4);
      break;
    }
    case 8:
      std::memcpy(field, &value, 8);
      break;
    default:
      break;
  }
}

// An element handle is never registered, so queuing it queues only its observed ancestors.
class ElementHandle : public CommonPropertyHandle {
 public:
  using CommonPropertyHandle::CommonPropertyHandle;
};

}  // namespace

bool WriteBytes(CommonPropertyHandle const& handle, bool noBank, void const* bytes) {
  if (!handle.Backup(noBank)) return false;
  unsigned const width = handle.Length();
  std::memmove(handle.CalcAddress(handle.Address()), bytes, width);
  // An unbanked setting has a copy in every bank, and all of them must match. When the current
  // bank number is not a real bank, only the current address is written.
  if (noBank && static_cast<unsigned>(handle.GetBank()) < ConfigurationManager::kBanks) {
    for (unsigned b = 0; b < ConfigurationManager::kBanks; ++b) {
      std::memmove(handle.CalcBankAddress(handle.Address(), b), bytes, width);
    }
  }
  handle.UpdateAll();
  return true;
}

bool WriteValue(CommonPropertyHandle const& handle, bool noBank, unsigned long long value) {
  unsigned char bytes[8] = {};
  if (handle.Length() > sizeof bytes) return false;
  Store(bytes, handle.Length(), value);
  return WriteBytes(handle, noBank, bytes);
}

bool WriteElement(CommonPropertyHandle const& property, int address, unsigned width, unsigned long long value,
                  bool noBank) {
  ElementHandle element(property.Manager(), property.Key(), &property, address, width);
  return WriteValue(element, noBank, value);
}

unsigned long long TruncateReal(double value) {
  // The negated comparison is also true for NaN. So 3e9 and NaN give 2147483647, -1.5 gives 0 and
  // 2.9 gives 2.
  if (!(value < 2147483648.0)) return 2147483647u;  // NaN too
  if (value <= 0) return 0;
  return static_cast<unsigned long long>(value);
}

bool SetArray(CommonPropertyHandle const& list, string_t<64u> const* sources, unsigned n) {
  using Entry = string_t<64u>;
  using List = Array<Entry, 64u>;
  if (n > 64) return false;
  // Visits all 64 entries, not just n: with two sources, entries 2 to 63 are emptied.
  for (unsigned k = 0; k < 64; ++k) {
    ElementHandle entry(list.Manager(), list.Key(), &list, ElementAddress<List>(list, k), unsigned{sizeof(Entry)});
    if (k >= n) {
      if (!SetLength<Entry>(entry, 0)) return false;
    } else if (sources[k].count <= 64 && !SetFromParameter<Entry>(entry, sources[k].codes, sources[k].count)) {
      return false;
    }
    // a source longer than an entry leaves that entry as it was
  }
  // The count sits at the start of the list and is written last, after every entry has succeeded.
  return WriteElement(list, list.Address(), sizeof(unsigned int), n);
}

}  // namespace zarn_configuration
