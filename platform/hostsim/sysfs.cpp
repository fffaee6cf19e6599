// sysfs attributes are plain files under the root. Each write() stores a new value, as the kernel
// does: the content is replaced, and the write is logged with its time.
#include <unistd.h>

#include "device.h"

namespace hostsim {
namespace {

class SysfsDevice : public Device {
 public:
  bool Serves(const std::string& path) const override { return path.compare(0, 5, "/sys/") == 0; }

  ssize_t Write(const Descriptor& d, const void* buffer, std::size_t length) override {
    if (::ftruncate(d.fd, 0) != 0) return -1;
    const ssize_t written = ::pwrite(d.fd, buffer, length, 0);
    if (written < 0) return written;
    appendLog("sysfs", d.path,
              std::string(static_cast<const char*>(buffer), static_cast<std::size_t>(written)));
    return written;
  }
};

}  // namespace

Device& sysfsDevice() {
  static SysfsDevice device;
  return device;
}

}  // namespace hostsim
