// The key listener fed through a FIFO of native input events (also run on the target, where the
// record is 16 bytes).
#include "devices/gpio_keyboard.h"

#include <chrono>
#include <condition_variable>
#include <linux/input.h>
#include <sys/ioctl.h>
#include <mutex>
#include <string>
#include <thread>
#include <unistd.h>
#include <vector>

#include <gtest/gtest.h>

#include "hostsim_harness.h"

namespace gpio_keyboard_test {

namespace {

using namespace std::chrono_literals;

// Every slot call as "name=0/1", with the key word seen at that moment.
class SlotLog {
 public:
  // The slots keep a pointer to this log, so it must outlive the keyboard it is connected to.
  void Connect(GpioKeyboard& keys) {
    keys.connectTrigger([this](bool on) { Add("trigger", on); });
    keys.connectAimWakeup([this](bool on) { Add("aim", on); });
    keys.connectHallEffect([this](bool on) { Add("hall", on); });
  }
  // Call and key word are stored under one lock, so entry i of both lists belongs together. The
  // word is read inside the slot, which lets the tests check that it was updated before the signal
  // went out.
  void Add(const char* name, bool on) {
    std::lock_guard<std::mutex> lock(mutex_);
    calls_.push_back(std::string(name) + (on ? "=1" : "=0"));
    words_.push_back(GpioKeyboard::keysPressed_);
    changed_.notify_all();
  }
  // Counts calls since the log was made, so one that came before the wait is not missed. True
  // means at least count calls; a test that allows no more has to compare the whole list.
  bool WaitFor(std::size_t count) {
    std::unique_lock<std::mutex> lock(mutex_);
    return changed_.wait_for(lock, 60s, [&] { return calls_.size() >= count; });
  }
  std::vector<std::string> Calls() {
    std::lock_guard<std::mutex> lock(mutex_);
    return calls_;
  }
  std::vector<std::uint32_t> Words() {
    std::lock_guard<std::mutex> lock(mutex_);
    return words_;
  }

 private:
  std::mutex mutex_;
  std::condition_variable changed_;
  std::vector<std::string> calls_;
  std::vector<std::uint32_t> words_;
};

// Polls, for conditions that notify nobody, such as the key word or the end of the listener. The
// long limit only matters when a test fails.
bool WaitUntil(const std::function<bool()>& done) {
  const auto limit = std::chrono::steady_clock::now() + 60s;
  while (!done()) {
    if (std::chrono::steady_clock::now() > limit) return false;
    std::this_thread::sleep_for(1ms);
  }
  return true;
}

class GpioKeyboardTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The key word is static and outlives each keyboard, so a key left down by one test would show
    // in the next.
    GpioKeyboard::keysPressed_ = 0;
    feed = root.MakeFifo("/dev/input/event0");
    ASSERT_GE(feed, 0);
    keys.setKeyboardEventName(root.path("/dev/input/event0"));
    log.Connect(keys);
  }

  // Writes the record in one piece, since the listener drops a short one. A failed assertion here
  // leaves only this helper, not the test that called it.
  void Send(std::uint16_t type, std::uint16_t code, std::int32_t value) {
    input_event event{};
    event.type = type;
    event.code = code;
    event.value = value;
    ASSERT_EQ(static_cast<ssize_t>(sizeof event), ::write(feed, &event, sizeof event));
  }

  // Members go in reverse order: the keyboard first, then the log its slots write to, and last the
  // root that holds its FIFO.
  testkit::HostsimRoot root;
  int feed = -1;
  SlotLog log;
  GpioKeyboard keys;  // after the log: stopped before the log goes
};

TEST_F(GpioKeyboardTest, PressesReleasesAndRepeatsDriveSlotsAndTheKeyWord) {
  keys.start();
  struct Step {
    std::uint16_t code;
    std::int32_t value;
    const char* call;
    std::uint32_t word;
  };
  // The word has 1 for the trigger, 2 for aim and 4 for hall. From 7, the release of KEY_ESC
  // leaves 5, the repeat of KEY_TAB takes off 4 and leaves 1, and the release of KEY_BACK leaves
  // 0.
  const Step steps[] = {
      {KEY_BACK, 1, "trigger=1", 1}, {KEY_BACK, 0, "trigger=0", 0}, {KEY_BACK, 1, "trigger=1", 1},
      {KEY_BACK, 2, "trigger=0", 0},  // a repeat counts as a release
      {KEY_ESC, 1, "aim=1", 2},      {KEY_TAB, 1, "hall=1", 6},     {KEY_BACK, 1, "trigger=1", 7},
      {KEY_ESC, 0, "aim=0", 5},      {KEY_TAB, 2, "hall=0", 1},     {KEY_BACK, 0, "trigger=0", 0},
  };
  std::size_t count = 0;
  for (const Step& s : steps) {
    Send(EV_KEY, s.code, s.value);
    // Waiting for each step's own call before the next is sent makes the last log entry the one of
    // this step.
    ASSERT_TRUE(log.WaitFor(++count)) << s.call;
    EXPECT_EQ(s.call, log.Calls().back());
    EXPECT_EQ(s.word, log.Words().back()) << s.call;
  }
}

TEST_F(GpioKeyboardTest, OtherCodesTypesAndValuesChangeNothing) {
  keys.start();
  Send(EV_KEY, KEY_A, 1);
  Send(EV_KEY, KEY_ENTER, 0);
  Send(EV_SYN, KEY_BACK, 1);
  Send(EV_MSC, KEY_ESC, 1);
  Send(EV_KEY, KEY_BACK, 3);
  Send(EV_KEY, KEY_BACK, -1);
  // The low 16 bits of this value are 1, so it would pass for a press if the value were cut to 16
  // bits.
  Send(EV_KEY, KEY_TAB, 0x10001);
  // A short record is skipped whole; the next full one is read. Each piece goes in once the listener
  // has taken what came before (a FIFO would otherwise join the tail to the next record and shift it).
  const auto taken = [this] {
    int left = -1;
    return ::ioctl(feed, FIONREAD, &left) == 0 && left == 0;
  };
  ASSERT_TRUE(WaitUntil(taken));
  const unsigned char half[4] = {};
  ASSERT_EQ(4, ::write(feed, half, sizeof half));
  ASSERT_TRUE(WaitUntil(taken));
  // The rest of a record's size, so the two short pieces add up to one full record: 4 + 20 bytes
  // where a record has 24.
  ASSERT_EQ(static_cast<ssize_t>(sizeof(input_event) - 4), ::write(feed, std::string(sizeof(input_event) - 4, '\0').data(), sizeof(input_event) - 4));
  ASSERT_TRUE(WaitUntil(taken));
  Send(EV_KEY, KEY_ESC, 1);
  ASSERT_TRUE(log.WaitFor(1));
  // The wait above ends at the first call; the pause gives a wrong extra one time to reach the log
  // before the whole list is compared.
  std::this_thread::sleep_for(20ms);
  EXPECT_EQ((std::vector<std::string>{"aim=1"}), log.Calls());
  EXPECT_EQ(2u, GpioKeyboard::keysPressed_.load());
}

TEST_F(GpioKeyboardTest, ABlockedSignalStillUpdatesTheKeyWord) {
  keys.start();
  keys.triggerSignal().setBlocked(true);
  Send(EV_KEY, KEY_BACK, 1);
  // A blocked signal logs nothing, so the word itself is watched. The press must be handled before
  // the signal is unblocked, or it would be logged too.
  ASSERT_TRUE(WaitUntil([] { return GpioKeyboard::keysPressed_ == 1; }));
  keys.triggerSignal().setBlocked(false);
  Send(EV_KEY, KEY_BACK, 0);
  ASSERT_TRUE(log.WaitFor(1));
  EXPECT_EQ((std::vector<std::string>{"trigger=0"}), log.Calls());
  EXPECT_EQ(0u, GpioKeyboard::keysPressed_.load());
}

TEST_F(GpioKeyboardTest, KeysDownAtStartAreSignalledOnceBeforeAnyEvent) {
  if (!testkit::HostsimRoot::Simulated()) {
    // A FIFO cannot report a key state: the listener takes that as no key down.
    keys.start();
    Send(EV_KEY, KEY_TAB, 1);
    ASSERT_TRUE(log.WaitFor(1));
    EXPECT_EQ((std::vector<std::string>{"hall=1"}), log.Calls());
    return;
  }
  root.SetKeysDown("/dev/input/event0", {KEY_TAB, KEY_BACK, KEY_ESC, KEY_A});
  // Already in the FIFO when the listener starts, so the log shows that the keys held down are
  // signalled before the first event is read.
  Send(EV_KEY, KEY_TAB, 0);
  keys.start();
  ASSERT_TRUE(log.WaitFor(4));
  // The order is the listener's, not that of the list above, and KEY_A gives no call. The word is
  // complete before the first call, hence 7 three times; the release of KEY_TAB then leaves 3.
  EXPECT_EQ((std::vector<std::string>{"aim=1", "trigger=1", "hall=1", "hall=0"}), log.Calls());
  EXPECT_EQ((std::vector<std::uint32_t>{7, 7, 7, 3}), log.Words());
}

TEST_F(GpioKeyboardTest, TriggerAloneDownAtStartGivesWordOne) {
  if (!testkit::HostsimRoot::Simulated()) GTEST_SKIP() << "needs the simulated key state";
  root.SetKeysDown("/dev/input/event0", {KEY_BACK});
  keys.start();
  ASSERT_TRUE(log.WaitFor(1));
  EXPECT_EQ((std::vector<std::string>{"trigger=1"}), log.Calls());
  EXPECT_EQ(1u, GpioKeyboard::keysPressed_.load());
}

TEST_F(GpioKeyboardTest, AMissingOrVanishedDeviceEndsTheListener) {
  GpioKeyboard missing;
  missing.setKeyboardEventName(root.path("/dev/input/event9"));
  missing.start();
  EXPECT_TRUE(WaitUntil([&] { return !missing.listening(); }));
  EXPECT_EQ(0u, GpioKeyboard::keysPressed_.load());

  keys.start();
  Send(EV_KEY, KEY_BACK, 1);
  // The logged press proves that the listener has opened the FIFO and is reading, so what ends it
  // below is the end of file and not a failed start.
  ASSERT_TRUE(log.WaitFor(1));
  EXPECT_TRUE(keys.listening());
  // The last writer goes: the FIFO reads end of file, as a removed device fails its reads.
  root.Close(feed);
  EXPECT_TRUE(WaitUntil([&] { return !keys.listening(); }));
}

TEST(GpioKeyboardStop, StopsAListenerThatNeverSawAnEvent) {
  testkit::HostsimRoot root;
  ASSERT_GE(root.MakeFifo("/dev/input/event0"), 0);
  // Each keyboard is destroyed right after its start with nothing to read. The test passes by
  // getting through the loop: a listener that could not be stopped would hang it. The rounds give
  // the stop a chance to fall at different moments of the start.
  for (int i = 0; i < 20; ++i) {
    GpioKeyboard keys;
    keys.setKeyboardEventName(root.path("/dev/input/event0"));
    keys.start();
  }
}

}  // namespace

}  // namespace gpio_keyboard_test
