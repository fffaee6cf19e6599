// The LED listener of the HID keyboard looks for a missing node again every 5 s.
#include <chrono>
#include <thread>

#include <gtest/gtest.h>
#include <unistd.h>

#include "devices/usb_hid_keyboard.h"
#include "hostsim_harness.h"

namespace {

using Clock = std::chrono::steady_clock;

TEST(HidKeyboardLong, MissingLedNodeIsRetriedEveryFiveSeconds) {
  ASSERT_TRUE(testkit::HostsimRoot::Simulated());
  testkit::HostsimRoot root;
  auto const start = Clock::now();
  UsbHidKeyboard keyboard(root.path("/dev/hidg0"));
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  testkit::HostsimRoot::HidGadget gadget = root.MakeHidGadget();
  unsigned char const leds = 0x03;
  ASSERT_EQ(::write(gadget.leds, &leds, 1), 1);
  while (keyboard.ledState() != leds && Clock::now() - start < std::chrono::seconds(12)) {
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  double const seconds = std::chrono::duration<double>(Clock::now() - start).count();
  ASSERT_EQ(keyboard.ledState(), leds);
  EXPECT_GE(seconds, 4.8);  // not before the second look
  EXPECT_LT(seconds, 9.0);
}

}  // namespace
