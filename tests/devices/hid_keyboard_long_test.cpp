// Slow cases of the HID keyboard: the LED listener looks for a missing node again every 5 s, and a
// pause of several seconds among the key reports.
#include <chrono>
#include <thread>

#include <gtest/gtest.h>
#include <unistd.h>

#include "devices/buzzer.h"
#include "devices/interface_output_stream.h"
#include "devices/usb_hid_keyboard.h"
#include "hid_host.h"
#include "hostsim_harness.h"
#include "settings_helper.h"

namespace hid_keyboard_long_test {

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
  while (keyboard.ledState() != leds && Clock::now() - start < std::chrono::minutes(1)) {
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  double const seconds = std::chrono::duration<double>(Clock::now() - start).count();
  ASSERT_EQ(keyboard.ledState(), leds);
  EXPECT_GE(seconds, 4.8);  // not before the second look
}

unsigned char HidInterface() { return InterfaceOutputStream::kInterfaceUsbHid; }

TEST(HidKeyboardLong, LongPauseBecomesMarkersAddingUpToIt) {
  using namespace devices_test;
  testkit::HostsimRoot root;
  ScopedSetting interval(Tree().interface.usb_hid.transfer_interval.time, static_cast<unsigned char>(0));
  HidHost host(root);
  host.SetLeds(0x01);
  Buzzer buzzer;
  InterfaceOutputStream::SetInterfaceCodeSource(HidInterface);
  {
    InterfaceOutputStream out(buzzer);
    while (out.keyboard().ledState() != 0x01) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    OutputBufferData a(OutputBufferData::kCodePoints), pause(OutputBufferData::kPause10ms),
        b(OutputBufferData::kCodePoints);
    a.AppendValue('a');
    pause.AppendValue(300);  // 3 s: markers of 255 and 45 steps, not the low byte's 44
    b.AppendValue('b');
    // The writer sleeps the whole pause after it has written the release of 'a', which it cannot do
    // before the push; the host may stamp that release late on a loaded machine, the push cannot be
    // late. So the pause is measured from the push to the release after the second marker.
    auto const pushed = Clock::now();
    for (OutputBufferData const* r : {&a, &pause, &b}) out.Push(*r);
    std::vector<Timed> got = host.WaitFor(6);
    ASSERT_EQ(Reports(got), (std::vector<HidReport>{Key(0, 0x04), HidReport{}, HidReport{}, HidReport{},
                                                    Key(0, 0x05), HidReport{}}));
    EXPECT_GE(Ms(pushed, got[2].at), 2550);  // the first marker's 255 steps
    EXPECT_GE(Ms(pushed, got[3].at), 3000);  // and the second's 45
  }
  InterfaceOutputStream::SetInterfaceCodeSource(nullptr);
}

}  // namespace

}  // namespace hid_keyboard_long_test
