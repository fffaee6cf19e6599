// A small settings tree with every handle kind, value type and node kind, written the way the
// generated tree is, for the library's tests (and for other folders' tests until the real tree).
#pragma once

#include "settings/enumerations.h"
#include "settings/settings.h"

namespace fixture {

using namespace zarn_configuration;

// Shared by /code/upc_e and /code/ean8.
namespace code::upc_e {
// The values of one node. The record embeds this struct twice, as upc_e and ean8, so the same
// layout appears at two different offsets.
struct Struct {
  bool enable;
  unsigned char level;
};
// Handles mirror the record: each child gets the address of its member, and Address() reports it
// as an offset from the start of the record. That offset lets one handle reach the same value in
// whichever bank is current, so r has to be the member inside the root's record and never a copy.
class AbstractHandle : public CommonPropertyHandle {
 public:
  AbstractHandle(ConfigurationManager& m, Struct const& r, char const* key, CommonPropertyHandle const* parent)
      : CommonPropertyHandle(m, key, parent, &r, sizeof r), enable(m, "enable", this, &r.enable),
        level(m, "level", this, &r.level) {}
  // The order of the arguments is the order in which children are listed and written, here
  // {"enable":true,"level":3}. An index past the last child gives null, which ends a walk over the
  // children.
  CommonPropertyHandle* GetChildHandle(unsigned i) const override { return PickChild(i, enable, level); }
  PropertyHandle<bool> enable;
  PropertyHandle<unsigned char> level;
};
}  // namespace code::upc_e

namespace code {
using FontList = Array<configuration::font::Enum, 16u>;
using KindList = Array<configuration::code::ocr::character_kind::type::Enum, 4u>;
// Covers the value types of the library: text, signed and unsigned numbers, enumerations and
// arrays of these. A new member also needs a handle below, its initializer and a place in
// GetChildHandle.
struct Struct {
  upc_e::Struct upc_e;
  upc_e::Struct ean8;
  string_t<4u> prefix;
  Array<unsigned short, 16u> lengths;
  unsigned long long counter;
  signed char offset;
  short contrast;
  int gain;
  unsigned int hidden_level;
  bool factory_flag;
  configuration::code::codabar::enable_normal_abc_cx::Enum enable_abc_cx;
  FontList fonts;
  KindList kinds;
  Array<string_t<3u>, 10u> words;
  Array<unsigned long long, 4u> counters;
  Array<unsigned char, 3u> bytes;
};
// An ordinary node that mixes leaf kinds, so one write of it can show which leaves the flags leave
// out.
class AbstractHandle : public CommonPropertyHandle {
 public:
  AbstractHandle(ConfigurationManager& m, Struct const& r, char const* key, CommonPropertyHandle const* parent)
      : CommonPropertyHandle(m, key, parent, &r, sizeof r),
        upc_e(m, r.upc_e, "upc_e", this),
        ean8(m, r.ean8, "ean8", this),
        prefix(m, "prefix", this, &r.prefix),
        lengths(m, "lengths", this, &r.lengths),
        counter(m, "counter", this, &r.counter),
        offset(m, "offset", this, &r.offset),
        contrast(m, "contrast", this, &r.contrast),
        gain(m, "gain", this, &r.gain),
        hidden_level(m, "hidden_level", this, &r.hidden_level),
        factory_flag(m, "factory_flag", this, &r.factory_flag),
        enable_abc_cx(m, "enable_abc_cx", this, &r.enable_abc_cx),
        fonts(m, "fonts", this, &r.fonts),
        kinds(m, "kinds", this, &r.kinds),
        words(m, "words", this, &r.words),
        counters(m, "counters", this, &r.counters),
        bytes(m, "bytes", this, &r.bytes) {}
  // A handle missing from this list would still work when used directly, but a walk over the
  // children would not reach it.
  CommonPropertyHandle* GetChildHandle(unsigned i) const override {
    return PickChild(i, upc_e, ean8, prefix, lengths, counter, offset, contrast, gain, hidden_level, factory_flag,
                     enable_abc_cx, fonts, kinds, words, counters, bytes);
  }
  upc_e::AbstractHandle upc_e;
  // The member upc_e above does not get in the way: a name before :: is looked up among
  // namespaces, types and templates only, so this still means the namespace.
  upc_e::AbstractHandle ean8;
  PropertyHandle<string_t<4u>> prefix;
  PropertyHandle<Array<unsigned short, 16u>> lengths;
  PropertyHandle<unsigned long long> counter;
  PropertyHandle<signed char> offset;
  PropertyHandle<short> contrast;
  PropertyHandle<int> gain;
  // Read like other leaves, but written only when kWriteHidden is given.
  HiddenPropertyHandle<unsigned int> hidden_level;
  // Needs kWriteHidden too, and is left out again when kWriteNoNoBank is added.
  NoBankHiddenPropertyHandle<bool> factory_flag;
  // Zero has no name in this enumeration, so the factory defaults must set it to NORMAL to make it
  // writable.
  PropertyHandle<configuration::code::codabar::enable_normal_abc_cx::Enum> enable_abc_cx;
  PropertyHandle<FontList> fonts;
  PropertyHandle<KindList> kinds;
  PropertyHandle<Array<string_t<3u>, 10u>> words;
  PropertyHandle<Array<unsigned long long, 4u>> counters;
  PropertyHandle<Array<unsigned char, 3u>> bytes;
};
}  // namespace code

namespace interface::uart {
// Values that do not depend on the bank. Each bank record still holds a copy, and setting one
// through its handle updates all of them.
struct Struct {
  configuration::interface::uart::baud_rate::Enum baud_rate;
  configuration::interface::uart::data_bit::Enum data_bit;
  unsigned short timeout;
  string_t<8u> name;
  Array<bool, 2u> flags;
};
// The node and each of its leaves use the NoBank kinds, matching what the record holds.
class AbstractHandle : public NoBankCommonPropertyHandle {
 public:
  AbstractHandle(ConfigurationManager& m, Struct const& r, char const* key, CommonPropertyHandle const* parent)
      : NoBankCommonPropertyHandle(m, key, parent, &r, sizeof r), baud_rate(m, "baud_rate", this, &r.baud_rate),
        data_bit(m, "data_bit", this, &r.data_bit), timeout(m, "timeout", this, &r.timeout),
        name(m, "name", this, &r.name), flags(m, "flags", this, &r.flags) {}
  CommonPropertyHandle* GetChildHandle(unsigned i) const override {
    return PickChild(i, baud_rate, data_bit, timeout, name, flags);
  }
  NoBankPropertyHandle<configuration::interface::uart::baud_rate::Enum> baud_rate;
  NoBankPropertyHandle<configuration::interface::uart::data_bit::Enum> data_bit;
  NoBankPropertyHandle<unsigned short> timeout;
  NoBankPropertyHandle<string_t<8u>> name;
  NoBankPropertyHandle<Array<bool, 2u>> flags;
};
}  // namespace interface::uart

namespace interface {
struct Struct {
  uart::Struct uart;
  string_t<17u> clock;
};
// Hidden as a node, so the uart leaves inside stay out of a plain write of the root although they
// are not hidden themselves.
class AbstractHandle : public NoBankHiddenCommonPropertyHandle {
 public:
  AbstractHandle(ConfigurationManager& m, Struct const& r, char const* key, CommonPropertyHandle const* parent)
      : NoBankHiddenCommonPropertyHandle(m, key, parent, &r, sizeof r), uart(m, r.uart, "uart", this),
        clock(m, "clock", this, &r.clock) {}
  CommonPropertyHandle* GetChildHandle(unsigned i) const override { return PickChild(i, uart, clock); }
  uart::AbstractHandle uart;
  NoBankHiddenPropertyHandle<string_t<17u>> clock;
};
}  // namespace interface

namespace shooting {
struct Struct {
  unsigned char gain;
  bool secret;
};
// A hidden node with one plain and one hidden leaf. Seen from the root, even gain is written only
// with kWriteHidden.
class AbstractHandle : public HiddenCommonPropertyHandle {
 public:
  AbstractHandle(ConfigurationManager& m, Struct const& r, char const* key, CommonPropertyHandle const* parent)
      : HiddenCommonPropertyHandle(m, key, parent, &r, sizeof r), gain(m, "gain", this, &r.gain),
        secret(m, "secret", this, &r.secret) {}
  CommonPropertyHandle* GetChildHandle(unsigned i) const override { return PickChild(i, gain, secret); }
  PropertyHandle<unsigned char> gain;
  HiddenPropertyHandle<bool> secret;
};
}  // namespace shooting

namespace big {
struct Struct {
  string_t<8192u> data;
};
class AbstractHandle : public CommonPropertyHandle {
 public:
  AbstractHandle(ConfigurationManager& m, Struct const& r, char const* key, CommonPropertyHandle const* parent)
      : CommonPropertyHandle(m, key, parent, &r, sizeof r), data(m, "data", this, &r.data) {}
  CommonPropertyHandle* GetChildHandle(unsigned i) const override { return PickChild(i, data); }
  PropertyHandle<string_t<8192u>> data;
};
}  // namespace big

// The whole record, one per bank and per set of defaults. Tests apply offsetof and memcmp to it,
// so it should stay a plain struct without virtual functions.
struct Struct {
  // Has to stay first, because a test expects its address to be 0.
  unsigned int bank;
  unsigned int set_default_to_bank;
  bool bank_enable;
  bool universal_response;
  code::Struct code;
  interface::Struct interface;
  shooting::Struct shooting;
  big::Struct big;
  configuration::high_low::Enum signal_active;
};

// The root of the tree, with an empty key and no parent. Its nested Struct name gives the record
// type that goes with it.
class Handle : public CommonPropertyHandle {
 public:
  using Struct = fixture::Struct;
  // The record passed in is the base from which the offsets of all handles below are measured.
  Handle(ConfigurationManager& m, Struct* record);
  static void SetFactoryDefaults(Struct& r);
  // These eleven children are checked by key and position in handles_test.cpp, so a change of
  // order must be made there as well.
  CommonPropertyHandle* GetChildHandle(unsigned i) const override {
    return PickChild(i, save, load, bank, set_default_to_bank, bank_enable, universal_response, code, interface,
                     shooting, big, signal_active);
  }
  // void means an action without a value: its length is 0 and it runs when fired or read with
  // kReadAction.
  VolatilityPropertyHandle<void> save;
  VolatilityPropertyHandle<void> load;
  NoBankPropertyHandle<unsigned int> bank;
  // Takes a number, but only when read with kReadAction, and is not written out even with
  // kWriteHidden.
  VolatilityPropertyHandle<unsigned int> set_default_to_bank;
  PropertyHandle<bool> bank_enable;
  NoBankPropertyHandle<bool> universal_response;
  code::AbstractHandle code;
  interface::AbstractHandle interface;
  shooting::AbstractHandle shooting;
  big::AbstractHandle big;
  NoBankPropertyHandle<configuration::high_low::Enum> signal_active;
};

// The tree of the one library object (GetCommandSystem) of the test programs.
Handle& Tree();

}  // namespace fixture
