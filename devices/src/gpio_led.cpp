/*
 * Switches a sysfs LED through a brightness file kept open for the object's life; it is off after
 * construction and switched off again at destruction.
 */
#include "devices/gpio_led.h"

namespace {
const char kLedFolder[] = "/sys/class/leds/";
}

GPIOLed::GPIOLed(const std::string& name)
    : name_(name), path_(kLedFolder + name + "/brightness"), brightness_(path_) {
  brightness_.open(File::eWrite);
  setState(0);
}

GPIOLed::~GPIOLed() { setState(0); }

void GPIOLed::setState(int state) {
  brightness_.write(std::string(state != 0 ? "1" : "0"));
  state_ = state;
}

void GPIOLed::setActiveLevel(int level) {
  File activeLow(kLedFolder + name_ + "/active_low");
  // Without the file, activeLevel_ keeps its old value.
  if (!activeLow.open(File::eWrite)) return;
  activeLow.write(std::to_string(level));
  activeLevel_ = level;
}
