// Stand-ins for special device nodes. A device claims the fixed paths it serves; the seam then
// routes every call on a descriptor it opened to it. Calls a device does not override go to the
// C library on the host descriptor. Devices are listed in devices.cpp.
#pragma once

#include <cstddef>
#include <string>
#include <sys/types.h>

namespace hostsim {

struct Descriptor {
  int fd = -1;           // the descriptor handed to the code above the seam
  int aux = -1;          // a second host descriptor the device may keep (closed with fd)
  int flags = 0;         // open flags
  std::string path;      // the fixed path as the code above the seam named it
  std::string hostPath;  // where it resolved
  class Device* device = nullptr;
};

class Device {
 public:
  virtual ~Device() = default;
  virtual bool Serves(const std::string& path) const = 0;
  // A path the device answers as missing (errno ENOENT) before anything is resolved or opened:
  // cheap, for callers that retry an open for every byte.
  virtual bool Absent(const std::string&) { return false; }
  // Fills d.fd (and d.aux when needed); answers false with errno set on failure.
  virtual bool Open(Descriptor& d, mode_t mode);
  virtual ssize_t Read(const Descriptor& d, void* buffer, std::size_t length);
  virtual ssize_t Write(const Descriptor& d, const void* buffer, std::size_t length);
  virtual int Ioctl(const Descriptor& d, unsigned long request, void* argument);
  // The host descriptor that stands for d in poll for these events.
  virtual int PollFd(const Descriptor& d, short events);
  virtual void* Mmap(const Descriptor& d, void* address, std::size_t length, int protection,
                     int flags, off_t offset);
  // Only called for mappings this device's Mmap made.
  virtual int Munmap(void* address, std::size_t length);
};

// Every special device, null-terminated.
Device* const* devices();

// Appends one record to a log under the root (fields are escaped here).
void appendLog(const char* name, const std::string& path, const std::string& value);

}  // namespace hostsim
