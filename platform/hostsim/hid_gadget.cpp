// The HID gadget node is a pair of FIFOs beside its path: NODE.reports carries what the reader
// writes, at most one 8-byte report per write() like the real node, and NODE.leds the host's
// 1-byte LED reports, one per read() like the real node.
#include <algorithm>
#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include "device.h"

namespace hostsim {
namespace {

constexpr std::size_t kReportSize = 8;
constexpr std::size_t kLedReportSize = 1;

class HidGadgetDevice : public Device {
 public:
  bool Serves(const std::string& path) const override { return path.compare(0, 9, "/dev/hidg") == 0; }

  bool Open(Descriptor& d, mode_t) override {
    const int access = d.flags & O_ACCMODE;
    const int rest = d.flags & ~(O_ACCMODE | O_CREAT);
    const std::string reports = d.hostPath + ".reports";
    const std::string leds = d.hostPath + ".leds";
    if (access == O_WRONLY) {
      d.fd = ::open(reports.c_str(), O_WRONLY | rest);
      return d.fd >= 0;
    }
    d.fd = ::open(leds.c_str(), O_RDONLY | rest);
    if (d.fd < 0 || access == O_RDONLY) return d.fd >= 0;
    d.aux = ::open(reports.c_str(), O_WRONLY | rest);
    if (d.aux < 0) {
      ::close(d.fd);
      d.fd = -1;
      return false;
    }
    return true;
  }

  ssize_t Read(const Descriptor& d, void* buffer, std::size_t length) override {
    return ::read(d.fd, buffer, std::min(length, kLedReportSize));
  }

  ssize_t Write(const Descriptor& d, const void* buffer, std::size_t length) override {
    return ::write(WriteFd(d), buffer, std::min(length, kReportSize));
  }

  int PollFd(const Descriptor& d, short events) override {
    return (events & POLLIN) == 0 && (events & POLLOUT) != 0 ? WriteFd(d) : d.fd;
  }

 private:
  static int WriteFd(const Descriptor& d) { return d.aux >= 0 ? d.aux : d.fd; }
};

}  // namespace

Device& hidGadgetDevice() {
  static HidGadgetDevice device;
  return device;
}

}  // namespace hostsim
