// The good-read and error LEDs with timed lighting and blinking on TimedEvent timers.
#pragma once

#include <chrono>
#include <cstdint>
#include <mutex>

#include "base/timed_event.h"
#include "devices/gpio_led.h"
#include "settings/observer.h"

// The timing of one indicator: on for a while, or blinking until stopped.
class TimedIndicator {
 public:
  TimedIndicator();
  virtual ~TimedIndicator() = default;
  TimedIndicator(const TimedIndicator&) = delete;
  TimedIndicator& operator=(const TimedIndicator&) = delete;

  // On now, off after durationMs.
  void Light(std::int64_t durationMs);
  // On for onMs, off for offMs, until stopped.
  void Blink(std::int64_t onMs, std::int64_t offMs);
  // Stops the timer and switches off.
  void Stop();

 protected:
  virtual bool SwitchOn() = 0;
  virtual bool SwitchOff() = 0;
  // A derived indicator calls this first in its destructor: no expiry may reach it afterwards.
  void Shutdown();

 private:
  void Expire();
  void Restart(std::int64_t ms);
  void Halt();

  std::mutex mutex_;
  TimedEvent timer_;
  std::int64_t onTime_ = 0;
  std::int64_t offTime_ = 0;
  bool lit_ = false;
  bool blinking_ = false;
  // An expiry earlier than this belongs to a timer run that was replaced since.
  std::chrono::steady_clock::time_point dueAt_{};
};

class LedIndicator : public TimedIndicator {
 public:
  explicit LedIndicator(const char* name) : led_(name) {}
  ~LedIndicator() override { Shutdown(); }
  GPIOLed& led() { return led_; }

 protected:
  bool SwitchOn() override {
    led_.setState(1);
    return true;
  }
  bool SwitchOff() override {
    led_.setState(0);
    return false;
  }

 private:
  GPIOLed led_;
};

class IndicatorLeds {
 public:
  enum Action : int { kErrorFlash = 1, kGoodReadFlash = 2, kErrorBlink = 4, kGoodReadBlink = 8 };

  static IndicatorLeds& getInstance();
  IndicatorLeds();
  virtual ~IndicatorLeds();
  IndicatorLeds(const IndicatorLeds&) = delete;
  IndicatorLeds& operator=(const IndicatorLeds&) = delete;

  // Bits of Action, taken in the order 1, 2, 4, 8; a zero duration stops and switches off.
  void doAction(int action, std::int64_t durationMs);


 private:
  bool OnInvertChanged();

  LedIndicator goodRead_;
  LedIndicator error_;
  zarn_configuration::DelegateObserver invertObserver_;
};
