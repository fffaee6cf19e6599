// The registration point of the special devices: one line per device, first match wins.
#include "device.h"

namespace hostsim {

Device& serialDevice();
Device& hidGadgetDevice();
Device& keyDevice();
Device& sysfsDevice();
#ifdef READERD_HOSTSIM_CAMERA
Device& cameraDevice();
#endif

Device* const* devices() {
  static Device* const table[] = {
      &serialDevice(),
      &hidGadgetDevice(),
      &keyDevice(),
      &sysfsDevice(),
#ifdef READERD_HOSTSIM_CAMERA
      &cameraDevice(),
#endif
      nullptr,
  };
  return table;
}

}  // namespace hostsim
