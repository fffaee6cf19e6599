// Input event nodes are FIFOs of native input_event records. The key-state request answers from
// NODE.keys beside the FIFO: the decimal codes of the keys held down; no file, no key down.
#include <cerrno>
#include <cstring>
#include <fstream>
#include <linux/input.h>
#include <sys/ioctl.h>

#include "device.h"

namespace hostsim {
namespace {

class KeyDevice : public Device {
 public:
  bool Serves(const std::string& path) const override {
    return path.compare(0, 11, "/dev/input/") == 0;
  }

  int Ioctl(const Descriptor& d, unsigned long request, void* argument) override {
    if (_IOC_TYPE(request) != 'E' || _IOC_NR(request) != _IOC_NR(EVIOCGKEY(0)) ||
        _IOC_DIR(request) != _IOC_READ) {
      return Device::Ioctl(d, request, argument);
    }
    if (argument == nullptr) {
      errno = EFAULT;
      return -1;
    }
    const std::size_t length = _IOC_SIZE(request);
    auto* bitmap = static_cast<unsigned char*>(argument);
    std::memset(bitmap, 0, length);
    std::ifstream keys(d.hostPath + ".keys");
    unsigned code = 0;
    while (keys >> code) {
      if (code / 8 < length) bitmap[code / 8] |= static_cast<unsigned char>(1u << (code % 8));
    }
    return static_cast<int>(length);
  }
};

}  // namespace

Device& keyDevice() {
  static KeyDevice device;
  return device;
}

}  // namespace hostsim
