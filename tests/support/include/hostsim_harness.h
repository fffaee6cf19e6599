// A fresh simulated device for one test: its own root folder with ptys for serial nodes, FIFOs for
// the HID gadget and the key device, sysfs attribute files, and readers of the stand-ins' logs.
// In a build on the real seam (the target), fixed paths are not resolved: path() then gives the
// folder-relative host path to hand to the code under test.
#pragma once

#include <sys/types.h>

#include <chrono>
#include <cstdint>
#include <string>
#include <vector>

namespace testkit {

struct LogRecord {
  std::int64_t us = 0;
  std::string path;
  std::vector<std::string> values;  // one for sysfs and modem, the arguments for process
};

class HostsimRoot {
 public:
  HostsimRoot();
  ~HostsimRoot();
  HostsimRoot(const HostsimRoot&) = delete;
  HostsimRoot& operator=(const HostsimRoot&) = delete;

  // True when fixed paths resolve under this root (the host stand-ins).
  static bool Simulated();

  const std::string& folder() const { return folder_; }
  // Where a fixed path lives on this machine.
  std::string hostPath(const std::string& fixed) const;
  // What the code under test should open for a fixed path.
  std::string path(const std::string& fixed) const;

  // A pty whose slave the fixed path names; answers the master (non-blocking).
  int MakePty(const std::string& fixed);
  // A FIFO at the fixed path, opened O_RDWR first so that opens on either side never block;
  // answers that descriptor.
  int MakeFifo(const std::string& fixed);
  struct HidGadget {
    int reports = -1;  // read here what the reader wrote
    int leds = -1;     // write LED reports here
  };
  // Closes a descriptor this root made (a FIFO's last writer going away, for instance).
  void Close(int fd);
  HidGadget MakeHidGadget(const std::string& fixed = "/dev/hidg0");
  // The keys held down that the key-state request reports for an input device.
  void SetKeysDown(const std::string& fixed, const std::vector<int>& codes);

  void WriteFile(const std::string& fixed, const std::string& content);
  std::string ReadFile(const std::string& fixed) const;
  bool Exists(const std::string& fixed) const;

  // Reads a stand-in's log: "sysfs", "modem" or "process".
  std::vector<LogRecord> Log(const char* name) const;
  // Values written to one sysfs attribute, in order.
  std::vector<std::string> SysfsWrites(const std::string& fixed) const;

 private:
  void MakeParents(const std::string& fixed) const;

  std::string folder_;
  std::vector<int> descriptors_;
};

// A process run in such a root, seen from outside through /proc: its threads by name.
// True once the process's main thread carries `name` (readerd names it as it starts serving its USB
// CDC port, every port set up by then); false when the bound passes or the process ends first.
bool WaitForMainThreadName(pid_t pid, const std::string& name, std::chrono::milliseconds bound);
// One look at the thread named `name`: whether it is blocked on a lock or condition (not computing,
// not writing, not sleeping out a pause), how often it has given up the processor of its own accord
// (a decode thread does so only between frames) and the processor time it has used.
struct ThreadLook {
  bool found = false;
  bool waiting = false;
  bool pausing = false;  // asleep in a timed pause
  long long voluntarySwitches = 0;
  long long processorMs = 0;
};
ThreadLook LookAtThread(pid_t pid, const std::string& name);

}  // namespace testkit
