// The host end of the simulated HID gadget for tests: every report with its arrival time, and the
// LED reports a host sends back.
#pragma once

#include <poll.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <mutex>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "devices/hid_layouts.h"
#include "hostsim_harness.h"

namespace devices_test {

using Clock = std::chrono::steady_clock;

struct Timed {
  HidReport report;
  Clock::time_point at;
};

inline HidReport Key(unsigned char modifiers, unsigned char usage) { return HidReport{modifiers, 0, usage, 0, 0, 0, 0, 0}; }

// The host side of the gadget: reads every report as it arrives, and when asked answers the lock
// keys with the LED report a host sends back.
class HidHost {
 public:
  explicit HidHost(testkit::HostsimRoot& root, bool answerLocks = true) : answer_(answerLocks) {
    gadget_ = root.MakeHidGadget();
    reader_ = std::thread([this] { Read(); });
  }
  ~HidHost() {
    stop_.store(true);
    reader_.join();
  }
  void SetLeds(unsigned char leds) {
    {
      std::lock_guard<std::mutex> lock(mutex_);
      leds_ = leds;
    }
    ASSERT_EQ(::write(gadget_.leds, &leds, 1), 1);
  }
  // Waits until n reports arrived (at most a minute) and answers all of them.
  std::vector<Timed> WaitFor(size_t n, int seconds = 60) {
    auto const end = Clock::now() + std::chrono::seconds(seconds);
    for (;;) {
      {
        std::lock_guard<std::mutex> lock(mutex_);
        if (reports_.size() >= n || Clock::now() > end) return reports_;
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
  }
  std::vector<Timed> Settle(int ms = 150) {
    std::this_thread::sleep_for(std::chrono::milliseconds(ms));
    std::lock_guard<std::mutex> lock(mutex_);
    return reports_;
  }
  void Clear() {
    std::lock_guard<std::mutex> lock(mutex_);
    reports_.clear();
  }

 private:
  void Read() {
    while (!stop_.load()) {
      pollfd fd{gadget_.reports, POLLIN, 0};
      if (::poll(&fd, 1, 20) <= 0) continue;
      HidReport r{};
      if (::read(gadget_.reports, r.data(), r.size()) != 8) continue;
      std::lock_guard<std::mutex> lock(mutex_);
      reports_.push_back({r, Clock::now()});
      if (answer_ && r[2] != 0 && (r[2] == 0x39 || r[2] == 0x53)) {
        leds_ ^= r[2] == 0x39 ? 0x02 : 0x01;
        unsigned char leds = leds_;
        (void)!::write(gadget_.leds, &leds, 1);
      }
    }
  }

  testkit::HostsimRoot::HidGadget gadget_;
  bool answer_;
  unsigned char leds_ = 0;
  std::mutex mutex_;
  std::vector<Timed> reports_;
  std::atomic<bool> stop_{false};
  std::thread reader_;
};

inline std::vector<HidReport> Reports(std::vector<Timed> const& timed) {
  std::vector<HidReport> out;
  for (Timed const& t : timed) out.push_back(t.report);
  return out;
}

// Milliseconds between two arrivals, with 1 ms granted for the reader's own wake-up.
inline double Ms(Clock::time_point a, Clock::time_point b) {
  return std::chrono::duration<double, std::milli>(b - a).count() + 1.0;
}

}  // namespace devices_test
