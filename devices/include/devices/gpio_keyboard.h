// The reader's three GPIO inputs (trigger, aim/wake-up, hall sensor) as one evdev device: a
// listener thread keeps their pressed state in keysPressed_ and signals every change.
#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <string>
#include <thread>

#include "base/sigs.h"

class GpioKeyboard {
 public:
  using KeySignal = sigs::Signal<void(bool)>;
  // Bit 0 trigger, bit 1 aim/wake-up, bit 2 hall sensor.
  static std::atomic<std::uint32_t> keysPressed_;

  static GpioKeyboard& getInstance();

  GpioKeyboard() = default;
  virtual ~GpioKeyboard();
  GpioKeyboard(const GpioKeyboard&) = delete;
  GpioKeyboard& operator=(const GpioKeyboard&) = delete;

  void setKeyboardEventName(const std::string& path) { path_ = path; }
  void connectTrigger(std::function<void(bool)> slot) { trigger_.connect(std::move(slot)); }
  void connectAimWakeup(std::function<void(bool)> slot) { aimWakeup_.connect(std::move(slot)); }
  void connectHallEffect(std::function<void(bool)> slot) { hallEffect_.connect(std::move(slot)); }
  // Starting a second listener is a programming error: it ends the process.
  void start();

  KeySignal& triggerSignal() { return trigger_; }
  // False once the listener has ended (device missing or gone).
  bool listening() const { return listening_; }

 private:
  void Listen();
  void Stop();

  std::string path_;
  std::atomic<bool> stop_{false};
  std::atomic<bool> listening_{false};
  // Published by the listener and read by Stop on another thread.
  std::atomic<int> fd_{-1};
  std::atomic<int> wakeRead_{-1};
  std::atomic<int> wakeWrite_{-1};
  std::thread thread_;
  KeySignal trigger_;
  KeySignal aimWakeup_;
  KeySignal hallEffect_;
};
