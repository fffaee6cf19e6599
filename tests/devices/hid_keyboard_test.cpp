// The HID keyboard on the simulated gadget: the reports that reach the node, their pace, the lock
// framing of a burst, the layout setting and a node that is missing.
#include <poll.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <filesystem>
#include <mutex>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "devices/usb_hid_keyboard.h"
#include "hid_host.h"
#include "hostsim_harness.h"
#include "settings_helper.h"
#include "support/hid_replay.h"

namespace devices_test {
namespace hid_keyboard_test {
namespace {

using Language = zarn_configuration::configuration::interface::usb_hid::keyboard::language::Enum;

class HidKeyboardTest : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(testkit::HostsimRoot::Simulated()); }
  testkit::HostsimRoot root_;
  ScopedSetting<decltype(Tree().interface.usb_hid.transfer_interval.time)> interval_{
      Tree().interface.usb_hid.transfer_interval.time, 0};
  ScopedSetting<decltype(Tree().interface.usb_hid.inter_character_delay.time)> delay_{
      Tree().interface.usb_hid.inter_character_delay.time, 0};
  ScopedSetting<decltype(Tree().interface.usb_hid.keyboard.language)> language_{
      Tree().interface.usb_hid.keyboard.language, Language::USA};
};

void WaitForLeds(UsbHidKeyboard const& keyboard, unsigned char leds) {
  auto const end = Clock::now() + std::chrono::minutes(1);
  while (keyboard.ledState() != leds && Clock::now() < end) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  ASSERT_EQ(keyboard.ledState(), leds);
}

TEST_F(HidKeyboardTest, BurstIsFramedByTheLockKeysTheHostNeeds) {
  struct Case {
    unsigned char leds;  // at the host before the burst
    std::vector<HidReport> head, tail;
  };
  HidReport const zero{};
  Case const cases[] = {
      {0x01, {}, {}},
      {0x03, {Key(0x02, 0x39), zero}, {Key(0, 0x39), zero}},
      {0x00, {Key(0, 0x53), zero}, {Key(0, 0x53), zero}},
      {0x02, {Key(0x02, 0x39), zero, Key(0, 0x53), zero}, {Key(0, 0x39), zero, Key(0, 0x53), zero}},
  };
  // A transfer interval keeps the first reports going while the rest are queued: one burst.
  interval_.Set(5);
  for (Case const& c : cases) {
    testkit::HostsimRoot root;
    HidHost host(root);
    host.SetLeds(c.leds);
    UsbHidKeyboard keyboard(root.path("/dev/hidg0"));
    WaitForLeds(keyboard, c.leds);
    for (char32_t ch : std::u32string(U"aAa1")) keyboard.write(static_cast<std::uint32_t>(ch));
    std::vector<HidReport> expected = c.head;
    for (HidReport const& r : {Key(0, 0x04), zero, Key(0x02, 0x04), zero, Key(0, 0x04), zero, Key(0, 0x1E), zero}) {
      expected.push_back(r);
    }
    expected.insert(expected.end(), c.tail.begin(), c.tail.end());
    std::vector<Timed> got = host.WaitFor(expected.size());
    EXPECT_EQ(Reports(host.Settle()), expected) << "leds " << int(c.leds);
    // The host ends as it was, and its text is what was typed.
    testkit::HidReplayer replay("us");
    replay.SetLocks((c.leds & 1) != 0, (c.leds & 2) != 0);
    for (HidReport const& r : Reports(got)) replay.Feed(testkit::HidReportBytes(r));
    EXPECT_EQ(replay.Utf8(), "aAa1") << "leds " << int(c.leds);
    EXPECT_EQ(replay.Leds(), c.leds);
    EXPECT_EQ(keyboard.ledState(), c.leds);
  }
}

TEST_F(HidKeyboardTest, FramingOncePerBurstAndWaitsGiveUp) {
  testkit::HostsimRoot root;
  HidHost host(root, /*answerLocks=*/false);
  host.SetLeds(0x02);  // Caps Lock on, Num Lock off, and the host never answers
  UsbHidKeyboard keyboard(root.path("/dev/hidg0"));
  WaitForLeds(keyboard, 0x02);
  for (char32_t ch : std::u32string(U"abcdefgh")) keyboard.write(static_cast<std::uint32_t>(ch));
  std::vector<Timed> got = host.WaitFor(4 + 16 + 4);
  ASSERT_EQ(got.size(), 24u);
  got = host.Settle();
  ASSERT_EQ(got.size(), 24u);  // one frame around the whole burst
  EXPECT_EQ(got[0].report, Key(0x02, 0x39));
  EXPECT_EQ(got[2].report, Key(0, 0x53));
  EXPECT_EQ(got[20].report, Key(0, 0x39));
  EXPECT_EQ(got[22].report, Key(0, 0x53));
  // Each unanswered wait ends after about 101 ms; the closing waits find the LED state they want
  // at once, since the host never changed it.
  EXPECT_GE(MostBetween(got[1], got[2]), 95);
  EXPECT_GE(MostBetween(got[3], got[4]), 95);
}

TEST_F(HidKeyboardTest, ReportsArePacedAndMarkersStayInside) {
  interval_.Set(5);
  delay_.Set(20);
  HidReport const zero{};
  // Lower bounds on the waits between reports 0-1, 1-2, 2-3, 3-4 and 4-5.
  const double wanted[] = {5, 5 + 20 + 300, 5 + 20, 5 + 20, 5};
  testkit::HostsimRoot root;
  HidHost host(root);
  host.SetLeds(0x01);
  UsbHidKeyboard keyboard(root.path("/dev/hidg0"));
  WaitForLeds(keyboard, 0x01);
  // "a", a pause of 300 ms, a pause of nothing, "b". The markers are never written; the release
  // that ends every code point is.
  for (std::uint32_t cp : {0x61u, 0xE11Eu, 0xE100u, 0x62u}) keyboard.write(cp);
  std::vector<Timed> got = host.WaitFor(6);
  got = host.Settle(100);
  ASSERT_EQ(Reports(got), (std::vector<HidReport>{Key(0, 0x04), zero, zero, zero, Key(0, 0x05), zero}));
  for (size_t i = 0; i + 1 < got.size(); ++i) EXPECT_GE(MostBetween(got[i], got[i + 1]), wanted[i]) << "after report " << i;
}

TEST_F(HidKeyboardTest, LanguageSettingChoosesTheLayout) {
  HidHost host(root_);
  host.SetLeds(0x01);
  UsbHidKeyboard keyboard(root_.path("/dev/hidg0"));
  WaitForLeds(keyboard, 0x01);
  auto& language = Tree().interface.usb_hid.keyboard.language;
  EXPECT_EQ(keyboard.layoutName(), "US 0409");
  struct Step {
    unsigned value;
    bool accepted;
    char const* name;
  };
  Step const steps[] = {{12, true, "Dutch 0413"}, {10, false, "Dutch 0413"}, {4, true, "German 0407"},
                        {51, false, "German 0407"}, {0, false, "German 0407"}, {3, true, "French 040C"},
                        {2, true, "UK 0809"},      {5, true, "Italian 0410"}, {1, true, "US 0409"}};
  for (Step const& s : steps) {
    unsigned const before = language.Get();
    EXPECT_EQ(testkit::SetSetting(language, static_cast<Language>(s.value)), s.accepted) << s.value;
    EXPECT_EQ(language.Get(), s.accepted ? s.value : before) << s.value;  // a refusal rolls back
    EXPECT_EQ(keyboard.layoutName(), s.name) << s.value;
  }
  // The layout in use types: German "z" and "y" swap places.
  testkit::SetSetting(language, Language::GERMAN);
  host.Clear();
  keyboard.write('z');
  EXPECT_EQ(Reports(host.WaitFor(2)), (std::vector<HidReport>{Key(0, 0x1C), HidReport{}}));
  // The registry: one layout per language value, named after its language.
  for (auto const& entry : UsbHidKeyboard::keyboards_) EXPECT_EQ(entry.second()->layoutId(), entry.first);
}

TEST_F(HidKeyboardTest, DirectKeySettingIsReadPerCodePoint) {
  HidHost host(root_);
  host.SetLeds(0x01);
  UsbHidKeyboard keyboard(root_.path("/dev/hidg0"));
  WaitForLeds(keyboard, 0x01);
  auto& direct = Tree().interface.usb_hid.direct_key_input.enable;
  ScopedSetting on(direct, true);
  keyboard.write('\r');
  ASSERT_EQ(host.WaitFor(2).size(), 2u);
  on.Set(false);
  keyboard.write('\r');
  EXPECT_EQ(Reports(host.WaitFor(4)), (std::vector<HidReport>{Key(0, 0x28), HidReport{}, Key(0x01, 0x10), HidReport{}}));
}

TEST_F(HidKeyboardTest, MissingNodeIsWaitedForNotCreated) {
  UsbHidKeyboard keyboard(root_.path("/dev/hidg0"));
  keyboard.write('a');
  keyboard.write('b');
  std::this_thread::sleep_for(std::chrono::milliseconds(100));
  std::string const node = root_.hostPath("/dev/hidg0");
  EXPECT_FALSE(std::filesystem::exists(node));
  EXPECT_FALSE(std::filesystem::exists(node + ".reports"));
  HidHost host(root_);  // the gadget appears: the queued reports go out, in order
  std::vector<HidReport> got = Reports(host.WaitFor(8));
  ASSERT_GE(got.size(), 4u);
  std::vector<HidReport> keys;
  for (HidReport const& r : got) {
    if (r[2] != 0x53) keys.push_back(r);
  }
  keys.erase(std::remove(keys.begin(), keys.end(), HidReport{}), keys.end());
  EXPECT_EQ(keys, (std::vector<HidReport>{Key(0, 0x04), Key(0, 0x05)}));
}

TEST_F(HidKeyboardTest, ProducersKeepTheirOrder) {
  HidHost host(root_);
  host.SetLeds(0x01);
  UsbHidKeyboard keyboard(root_.path("/dev/hidg0"));
  WaitForLeds(keyboard, 0x01);
  constexpr int kProducers = 4, kEach = 2500;
  for (int round = 0; round < 3; ++round) {
    host.Clear();
    std::vector<std::thread> producers;
    for (int p = 0; p < kProducers; ++p) {
      producers.emplace_back([&keyboard, p] {
        for (int i = 0; i < kEach; ++i) {
          keyboard.pushKeyReportInBuffer(HidReport{0, 0, static_cast<unsigned char>(0x70 + p),
                                                   static_cast<unsigned char>(i >> 8),
                                                   static_cast<unsigned char>(i & 0xFF), 0, 0, 0});
        }
      });
    }
    for (std::thread& t : producers) t.join();
    std::vector<HidReport> got = Reports(host.WaitFor(kProducers * kEach, 20));
    ASSERT_EQ(got.size(), static_cast<size_t>(kProducers * kEach)) << "round " << round;
    int next[kProducers] = {};
    for (HidReport const& r : got) {
      int const p = r[2] - 0x70;
      ASSERT_TRUE(p >= 0 && p < kProducers);
      EXPECT_EQ(r[3] * 256 + r[4], next[p]++) << "producer " << p;
    }
  }
}

}  // namespace
}  // namespace hid_keyboard_test
}  // namespace devices_test
