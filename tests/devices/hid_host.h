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

// A report with two stamps around the moment the keyboard wrote it: `after`, when the host last
// found the node empty before it (or the earliest stamp of the reports queued with it), and `at`,
// when the host read it. A busy machine only widens the span, so the time between two writes is at
// most `at` of the later minus `after` of the earlier.
struct Timed {
  HidReport report;
  Clock::time_point at;
  Clock::time_point after;
};

inline HidReport Key(unsigned char modifiers, unsigned char usage) { return HidReport{modifiers, 0, usage, 0, 0, 0, 0, 0}; }

// The host side of the gadget: reads every report as it arrives, and when asked answers the lock
// keys with the LED report a host sends back.
class HidHost {
 public:
  explicit HidHost(testkit::HostsimRoot& root, bool answerLocks = true) : answer_(answerLocks) {
    gadget_ = root.MakeHidGadget();
    // Stamped here, not when the reader thread first runs: on a busy machine that can be after
    // the keyboard's first write, and the span would no longer hold it.
    Clock::time_point const made = Clock::now();
    reader_ = std::thread([this, made] { Read(made); });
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
  void Read(Clock::time_point empty) {
    while (!stop_.load()) {
      pollfd fd{gadget_.reports, POLLIN, 0};
      Clock::time_point const before = Clock::now();
      // Short polls keep `empty` close to the next write. Only a poll that timed out saw the node
      // empty: one cut short by a signal may not have looked.
      int const ready = ::poll(&fd, 1, 1);
      if (ready == 0) empty = before;
      if (ready <= 0) continue;
      HidReport r{};
      if (::read(gadget_.reports, r.data(), r.size()) != 8) continue;
      std::lock_guard<std::mutex> lock(mutex_);
      reports_.push_back({r, Clock::now(), empty});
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

// Milliseconds from a to b, with 1 ms granted for the reader's own wake-up.
inline double Ms(Clock::time_point a, Clock::time_point b) {
  return std::chrono::duration<double, std::milli>(b - a).count() + 1.0;
}

// The most the keyboard can have waited between writing two reports, in milliseconds: a lower
// bound on its wait checked against this holds however late the host reads.
inline double MostBetween(Timed const& a, Timed const& b) {
  return std::chrono::duration<double, std::milli>(b.at - a.after).count();
}

}  // namespace devices_test
