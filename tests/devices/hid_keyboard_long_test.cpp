// Slow cases of the HID keyboard: the LED listener looks for a missing node again every 5 s, and a
// pause of several seconds among the key reports.
#include <dirent.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <string>
#include <thread>

#include <gtest/gtest.h>

#include "devices/buzzer.h"
#include "devices/interface_output_stream.h"
#include "devices/usb_hid_keyboard.h"
#include "hid_host.h"
#include "hostsim_harness.h"
#include "settings_helper.h"

namespace hid_keyboard_long_test {

namespace {

using Clock = std::chrono::steady_clock;

// True while a thread of this process other than the main one sleeps in a poll: the keyboard's LED
// listener, once its first look found no node (its writer waits on a condition instead).
bool AThreadPolls() {
  DIR* dir = ::opendir("/proc/self/task");
  if (dir == nullptr) return false;
  std::string const main = std::to_string(::getpid());
  bool polls = false;
  while (dirent* entry = ::readdir(dir)) {
    std::string const task = entry->d_name;
    if (task[0] == '.' || task == main) continue;
    std::string stat, wchan;
    std::getline(std::ifstream("/proc/self/task/" + task + "/stat"), stat);
    std::getline(std::ifstream("/proc/self/task/" + task + "/wchan"), wchan);
    std::size_t const close = stat.rfind(')');
    if (close != std::string::npos && stat.compare(close + 2, 1, "S") == 0 && wchan.find("poll") != std::string::npos) {
      polls = true;
      break;
    }
  }
  ::closedir(dir);
  return polls;
}

TEST(HidKeyboardLong, MissingLedNodeIsRetriedEveryFiveSeconds) {
  ASSERT_TRUE(testkit::HostsimRoot::Simulated());
  testkit::HostsimRoot root;
  auto const start = Clock::now();
  UsbHidKeyboard keyboard(root.path("/dev/hidg0"));
  // The node appears only after the first look missed it, however late the listener got to it.
  bool looked = false;
  while (!(looked = AThreadPolls()) && Clock::now() - start < std::chrono::minutes(1)) {
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  ASSERT_TRUE(looked);
  testkit::HostsimRoot::HidGadget gadget = root.MakeHidGadget();
  unsigned char const leds = 0x03;
  ASSERT_EQ(::write(gadget.leds, &leds, 1), 1);
  auto const made = Clock::now();
  while (keyboard.ledState() != leds && Clock::now() - made < std::chrono::minutes(1)) {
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
    auto const limit = Clock::now() + std::chrono::minutes(1);
    while (out.keyboard().ledState() != 0x01 && Clock::now() < limit) {
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    EXPECT_EQ(out.keyboard().ledState(), 0x01);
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
