// One LED of the sysfs LED class, switched through its brightness attribute.
#pragma once

#include <atomic>
#include <string>

#include "devices/file.h"

class GPIOLed {
 public:
  explicit GPIOLed(const std::string& name);
  virtual ~GPIOLed();
  GPIOLed(const GPIOLed&) = delete;
  GPIOLed& operator=(const GPIOLed&) = delete;

  void setState(int state);
  int state() const { return state_; }
  // Writes the LED's active_low attribute.
  void setActiveLevel(int level);

 private:
  std::string name_;
  std::atomic<int> state_{0};
  std::string path_;
  File brightness_;
  std::atomic<int> activeLevel_{0};
};
