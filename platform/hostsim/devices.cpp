// The registration point of the special devices: one line per device, first match wins.
#include "device.h"

namespace hostsim {

Device& serialDevice();
Device& hidGadgetDevice();
Device& keyDevice();
Device& sysfsDevice();

Device* const* devices() {
  static Device* const table[] = {
      &serialDevice(),
      &hidGadgetDevice(),
      &keyDevice(),
      &sysfsDevice(),
      nullptr,
  };
  return table;
}

}  // namespace hostsim
