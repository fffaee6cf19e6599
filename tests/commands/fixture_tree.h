/*
 * Defines a settings tree in two parallel halves: plain structs that store the values, and handles
 * that give each value a key, a parent and the address of its field. Root builds the handles over
 * one caller-supplied Struct, and GetChildHandle exposes the children by index so the tree can be
 * walked from the top. The structs must outlive the handles built on them.
 */
#pragma once
// A small settings tree for the command tests: banked and no-bank values, a text, a list, actions.
#include "settings/settings.h"

namespace zarn_configuration {
namespace fixture {

namespace read {
struct Struct {
  bool code39;
  bool ean13;
};
class AbstractHandle : public CommonPropertyHandle {
 public:
  // The base gets the address and size of the whole group, while each child gets only its own
  // field and this as its parent.
  AbstractHandle(ConfigurationManager& m, Struct const& r, char const* key, CommonPropertyHandle const* parent)
      : CommonPropertyHandle(m, key, parent, &r, sizeof r),
        code39(m, "code39", this, &r.code39),
        ean13(m, "ean13", this, &r.ean13) {}
  CommonPropertyHandle* GetChildHandle(unsigned i) const override { return PickChild(i, code39, ean13); }
  PropertyHandle<bool> code39;
  PropertyHandle<bool> ean13;
};
}  // namespace read

namespace uart {
struct Struct {
  unsigned int baud_rate;
  unsigned short timeout;
};
// The group and both of its values use the no-bank handle types, unlike read.
class AbstractHandle : public NoBankCommonPropertyHandle {
 public:
  AbstractHandle(ConfigurationManager& m, Struct const& r, char const* key, CommonPropertyHandle const* parent)
      : NoBankCommonPropertyHandle(m, key, parent, &r, sizeof r),
        baud_rate(m, "baud_rate", this, &r.baud_rate),
        timeout(m, "timeout", this, &r.timeout) {}
  CommonPropertyHandle* GetChildHandle(unsigned i) const override { return PickChild(i, baud_rate, timeout); }
  NoBankPropertyHandle<unsigned int> baud_rate;
  NoBankPropertyHandle<unsigned short> timeout;
};
}  // namespace uart

struct Struct {
  unsigned int bank;
  read::Struct read;
  uart::Struct uart;
  unsigned char level;
  string_t<4u> prefix;
  string_t<512u> script;
  Array<unsigned short, 16u> lengths;
  Array<string_t<64u>, 64u> texts;
};

class Root : public CommonPropertyHandle {
 public:
  using Struct = fixture::Struct;
  // r must not be null, since r->read and r->uart are bound to references here. The empty key and
  // null parent mark the top of the tree.
  Root(ConfigurationManager& m, Struct* r)
      : CommonPropertyHandle(m, "", nullptr, r, sizeof *r),
        bank(m, "bank", this, &r->bank),
        read(m, r->read, "read", this),
        uart(m, r->uart, "uart", this),
        level(m, "level", this, &r->level),
        prefix(m, "prefix", this, &r->prefix),
        script(m, "script", this, &r->script),
        lengths(m, "lengths", this, &r->lengths),
        texts(m, "texts", this, &r->texts),
        save(m, "save", this, ActionRefusal::kFails),
        measure_read_rate_v(m, "measure_read_rate_v", this) {}
  // Sets four values only; the remaining fields keep what the caller put there.
  static void SetFactoryDefaults(Struct& r) {
    r.read.code39 = true;
    r.uart.baud_rate = 9600;
    r.uart.timeout = 100;
    r.level = 5;
  }
  // A child missing from this list could not be reached by index, so new handles must be added
  // here as well as declared.
  CommonPropertyHandle* GetChildHandle(unsigned i) const override {
    return PickChild(i, bank, read, uart, level, prefix, script, lengths, texts, save, measure_read_rate_v);
  }
  NoBankPropertyHandle<unsigned int> bank;
  read::AbstractHandle read;
  uart::AbstractHandle uart;
  PropertyHandle<unsigned char> level;
  PropertyHandle<string_t<4u>> prefix;
  PropertyHandle<string_t<512u>> script;
  PropertyHandle<Array<unsigned short, 16u>> lengths;
  PropertyHandle<Array<string_t<64u>, 64u>> texts;
  // The two actions are of type void and have no field in Struct.
  VolatilityPropertyHandle<void> save;
  VolatilityPropertyHandle<void> measure_read_rate_v;
};

}  // namespace fixture
}  // namespace zarn_configuration
