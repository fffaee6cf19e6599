// Serial nodes are pseudo-terminals with real termios. Ptys refuse the modem-line requests, so the
// modem bits live here: one word per device path, shared by all its descriptors. A path set
// unplugged opens nothing.
#include <cerrno>
#include <map>
#include <mutex>
#include <sys/ioctl.h>

#include "device.h"
#include "hostsim/hostsim.h"

namespace hostsim {
namespace {

// Answers the four modem-line requests from a map and leaves other requests to the host
// descriptor. A second map holds the unplugged paths, which Absent consults before an open goes
// any further. Both maps are keyed by the path as the code above the seam names it, not the
// resolved one, and share one mutex.
class SerialDevice : public Device {
 public:
  bool Serves(const std::string& path) const override { return path.compare(0, 8, "/dev/tty") == 0; }

  int Ioctl(const Descriptor& d, unsigned long request, void* argument) override {
    if (request != TIOCMGET && request != TIOCMSET && request != TIOCMBIS && request != TIOCMBIC) {
      return Device::Ioctl(d, request, argument);
    }
    if (argument == nullptr) {
      errno = EFAULT;
      return -1;
    }
    int& bits = *static_cast<int*>(argument);
    int word = 0;
    {
      std::lock_guard<std::mutex> lock(mutex_);
      // The first request on a path creates its word as 0.
      int& kept = bits_[d.path];
      if (request == TIOCMGET) {
        bits = kept;
        return 0;
      }
      if (request == TIOCMSET) kept = bits;
      if (request == TIOCMBIS) kept |= bits;
      // Clears just the bits given: a kept word of 6 with 2 passed in leaves 4.
      if (request == TIOCMBIC) kept &= ~bits;
      word = kept;
    }
    // Logged after the lock is released, so file writing does not hold up other ports; word is the
    // value this call produced, even if another thread has changed it since.
    appendLog("modem", d.path, std::to_string(word));
    return 0;
  }

  bool Absent(const std::string& path) override {
    std::lock_guard<std::mutex> lock(mutex_);
    auto it = unplugged_.find(path);
    if (it == unplugged_.end()) return false;
    ++it->second;
    return true;
  }

  void SetUnplugged(const std::string& path, bool unplugged) {
    std::lock_guard<std::mutex> lock(mutex_);
    if (unplugged) {
      // Setting a path unplugged again restarts its count at 0.
      unplugged_[path] = 0;
    } else {
      unplugged_.erase(path);
    }
  }

  long RefusedOpens(const std::string& path) {
    std::lock_guard<std::mutex> lock(mutex_);
    auto it = unplugged_.find(path);
    return it == unplugged_.end() ? 0 : it->second;
  }

  int Bits(const std::string& path) {
    std::lock_guard<std::mutex> lock(mutex_);
    auto it = bits_.find(path);
    return it == bits_.end() ? 0 : it->second;
  }

 private:
  std::mutex mutex_;
  std::map<std::string, int> bits_;
  std::map<std::string, long> unplugged_;  // the refused opens of each unplugged path
};

// The registered device and the test functions below must reach the same object, or the bits and
// counts would not agree.
SerialDevice& instance() {
  static SerialDevice device;
  return device;
}

}  // namespace

Device& serialDevice() { return instance(); }

int modemBits(const char* path) { return instance().Bits(path); }

void setSerialUnplugged(const char* path, bool unplugged) { instance().SetUnplugged(path, unplugged); }

long serialRefusedOpens(const char* path) { return instance().RefusedOpens(path); }

}  // namespace hostsim
