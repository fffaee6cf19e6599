// Holds back a UPC/EAN label read without its add-on for a while, so that a read of the same
// symbol with its add-on can win.
#pragma once

#include <atomic>
#include <cstdint>
#include <mutex>

#include "app/timed_event.h"

class AddonWait {
 public:
  // Answer of IsAddonWaitEnabled: which symbologies have an add-on enabled.
  enum Flags : unsigned {
    kNone = 0,
    kUpcA = 1,
    kUpcE = 2,
    kEan13 = 4,
    kEan8 = 8,
  };

  static AddonWait& getInstance();

  // Takes the application symbology number of a label; true holds the label back.
  bool Check(unsigned symbology);
  // The identifier is not used: the flags come from the add-on read switches.
  Flags IsAddonWaitEnabled(unsigned symbology);
  static bool WaitForAddon(unsigned symbology, Flags flags);
  static void OnTimeout() {}
  // Done when reading starts.
  void Reset();

  AddonWait();
  ~AddonWait() = default;
  AddonWait(const AddonWait&) = delete;
  AddonWait& operator=(const AddonWait&) = delete;

 private:
  // Check runs on the decode thread and Reset on the thread that starts reading: one at a time.
  std::mutex mutex_;
  std::atomic<std::uint32_t> waiting{0};
  TimedEvent timer;
};
