/*
 * Drives a camera trigger line as a sysfs PWM channel: construction exports the channel if needed,
 * sets a fixed pulse width and leaves the output off. on() and off() then rewrite the period and
 * enable files, which stay open between calls.
 */
#include "devices/camera_trigger.h"

namespace {

const std::string kChip = "/sys/class/pwm/pwmchip0/";
// Periods are in nanoseconds: 12 ms here and 200 ms below, about 83 and 5 pulses a second.
const char kShortPeriod[] = "12000000";
const char kLongPeriod[] = "200000000";
const char kPulse[] = "1000";  // 1 us

void writeOnce(const std::string& path, const std::string& value) {
  File file(path);
  if (file.open(File::eWrite)) file.write(value);
}

}  // namespace

CameraTrigger::CameraTrigger(const std::string& channel)
    : channel_(channel),
      enablePath_(kChip + "pwm" + channel + "/enable"),
      periodPath_(kChip + "pwm" + channel + "/period"),
      enable_(enablePath_),
      period_(periodPath_) {
  init();
  off();
}

void CameraTrigger::init() {
  // An exported channel is not exported again.
  if (!File::exists(enablePath_)) writeOnce(kChip + "export", channel_);
  period_.open(File::eWrite);
  period_.write(std::string(kShortPeriod));
  enable_.open(File::eWrite);
  enable_.write(std::string("0"));
  // Written after the period, because the kernel refuses a duty cycle longer than the period.
  writeOnce(kChip + "pwm" + channel_ + "/duty_cycle", kPulse);
}

void CameraTrigger::on(bool longPeriod) {
  period_.write(std::string(longPeriod ? kLongPeriod : kShortPeriod));
  enable_.write(std::string("1"));
}

void CameraTrigger::off() { enable_.write(std::string("0")); }
