/*
 * Builds the fixture's root handle over one record and supplies that record's factory values. The
 * constructor passes each child the address of its member, and SetFactoryDefaults fills in the
 * values that are not zero.
 */
#include "fixture_tree.h"

namespace fixture {

// Only save asks for kFails, so a refusing observer makes save fail but not load.
Handle::Handle(ConfigurationManager& m, Struct* record)
    : CommonPropertyHandle(m, "", nullptr, record, sizeof *record),
      save(m, "save", this, ActionRefusal::kFails),
      load(m, "load", this),
      bank(m, "bank", this, &record->bank),
      set_default_to_bank(m, "set_default_to_bank", this, &record->set_default_to_bank),
      bank_enable(m, "bank_enable", this, &record->bank_enable),
      universal_response(m, "universal_response", this, &record->universal_response),
      code(m, record->code, "code", this),
      interface(m, record->interface, "interface", this),
      shooting(m, record->shooting, "shooting", this),
      big(m, record->big, "big", this),
      signal_active(m, "signal_active", this, &record->signal_active) {}

// Expects a zeroed record: members not set here, such as code.gain, have 0 or empty as their
// default.
void Handle::SetFactoryDefaults(Struct& r) {
  r.code.upc_e.enable = true;
  r.code.upc_e.level = 3;
  SetDefaultText(r.code.prefix, "AB");
  r.code.lengths.count = 2;
  r.code.lengths.elements[0] = 1;
  r.code.lengths.elements[1] = 2;
  r.code.enable_abc_cx = configuration::code::codabar::enable_normal_abc_cx::NORMAL;
  r.interface.uart.baud_rate = configuration::interface::uart::baud_rate::BAUD_RATE_9600;
  r.interface.uart.data_bit = configuration::interface::uart::data_bit::DATA_BIT_8;
  r.interface.uart.timeout = 100;
  // The hex escape ends at x, which is no hex digit, giving two bytes.
  SetDefaultText(r.interface.uart.name, "\xE5x");
  r.shooting.gain = 7;
  r.signal_active = configuration::high_low::HIGH;
}

}  // namespace fixture

ZARN_SETTINGS_TREE(fixture::Handle)

fixture::Handle& fixture::Tree() { return zarn_configuration::RootAs<fixture::Handle>(); }
