// The PWM channel that pulses the image sensor's trigger input.
#pragma once

#include <string>

#include "devices/file.h"

class CameraTrigger {
 public:
  explicit CameraTrigger(const std::string& channel);
  virtual ~CameraTrigger() = default;
  CameraTrigger(const CameraTrigger&) = delete;
  CameraTrigger& operator=(const CameraTrigger&) = delete;

  // The long period (200 ms) for motion detection, the short one (12 ms) for reading.
  void on(bool longPeriod);
  void off();

 private:
  void init();

  std::string channel_;
  std::string enablePath_;
  std::string periodPath_;
  File enable_;
  File period_;
};
