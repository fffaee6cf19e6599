// The output queue and its thread on the simulated device: serial records on ptys with their DCD
// raises and pacing, HID records on the gadget, pauses, the failure beep in the sysfs log, and many
// producers at once.
#include <fcntl.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <algorithm>
#include <functional>
#include <atomic>
#include <chrono>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "devices/buzzer.h"
#include "devices/interface_output_stream.h"
#include "hid_host.h"
#include "hostsim/hostsim.h"
#include "hostsim_harness.h"
#include "settings_helper.h"

namespace devices_test {
namespace output_stream_test {
namespace {

std::atomic<unsigned char> interfaceCode{InterfaceOutputStream::kInterfaceUsbCdc};
unsigned char TestInterfaceCode() { return interfaceCode.load(); }

constexpr char kFrequency[] = "/sys/class/leds/buzzer/frequency";

// Polls until done() holds, for up to a minute.
bool Eventually(std::function<bool()> const& done) {
  auto const end = std::chrono::steady_clock::now() + std::chrono::minutes(1);
  while (!done()) {
    if (std::chrono::steady_clock::now() > end) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  return true;
}

// The host end of a serial port: every byte with its arrival time (the stand-ins' clock).
class SerialHost {
 public:
  SerialHost(testkit::HostsimRoot& root, char const* fixed) : root_(root), master_(root.MakePty(fixed)) {
    reader_ = std::thread([this] { Read(); });
  }
  ~SerialHost() {
    stop_.store(true);
    if (reader_.joinable()) reader_.join();
  }
  std::string WaitFor(size_t n, int seconds = 60) {
    auto const end = Clock::now() + std::chrono::seconds(seconds);
    for (;;) {
      {
        std::lock_guard<std::mutex> lock(mutex_);
        if (bytes_.size() >= n || Clock::now() > end) return bytes_;
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
  }
  std::string Settle(int ms = 100) {
    std::this_thread::sleep_for(std::chrono::milliseconds(ms));
    std::lock_guard<std::mutex> lock(mutex_);
    return bytes_;
  }
  // While held, the host reads nothing: the port's buffer fills and the reader's writes wait.
  void Hold(bool held) { held_.store(held); }
  std::vector<std::int64_t> Times() {
    std::lock_guard<std::mutex> lock(mutex_);
    return times_;
  }
  // The host side goes away: the port's writes fail from now on.
  void Hangup() {
    stop_.store(true);
    reader_.join();
    root_.Close(master_);
  }

 private:
  void Read() {
    while (!stop_.load()) {
      if (held_.load()) {
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
        continue;
      }
      pollfd fd{master_, POLLIN, 0};
      if (::poll(&fd, 1, 20) <= 0) continue;
      char buffer[256];
      ssize_t n = ::read(master_, buffer, sizeof buffer);
      std::int64_t const now = hostsim::nowUs();
      std::lock_guard<std::mutex> lock(mutex_);
      for (ssize_t i = 0; i < n; ++i) {
        bytes_.push_back(buffer[i]);
        times_.push_back(now);
      }
    }
  }

  testkit::HostsimRoot& root_;
  int master_;
  std::mutex mutex_;
  std::string bytes_;
  std::vector<std::int64_t> times_;
  std::atomic<bool> stop_{false};
  std::atomic<bool> held_{false};
  std::thread reader_;
};

OutputBufferData Serial(std::string const& text, std::int32_t kind = OutputBufferData::kSerial) {
  OutputBufferData r(kind);
  r.bytes.assign(text.begin(), text.end());
  return r;
}
OutputBufferData Valued(std::int32_t kind, std::uint32_t value) {
  OutputBufferData r(kind);
  r.AppendValue(value);
  return r;
}
OutputBufferData Typed(std::u32string const& text) {
  OutputBufferData r(OutputBufferData::kCodePoints);
  for (char32_t c : text) r.AppendValue(static_cast<std::uint32_t>(c));
  return r;
}

class OutputStreamTest : public ::testing::Test {
 protected:
  OutputStreamTest() {
    for (char const* attribute : {"/frequency", "/brightness", "/active_low"}) {
      root_.WriteFile(std::string("/sys/class/leds/buzzer") + attribute, "0\n");
    }
    InterfaceOutputStream::SetInterfaceCodeSource(TestInterfaceCode);
    interfaceCode.store(InterfaceOutputStream::kInterfaceUsbCdc);
  }
  ~OutputStreamTest() override { InterfaceOutputStream::SetInterfaceCodeSource(nullptr); }

  // Failure beeps (pattern 6: six times 3000 Hz then 2500 Hz) in the buzzer's log so far.
  size_t FailureBeeps() const {
    auto writes = root_.SysfsWrites(kFrequency);
    return static_cast<size_t>(std::count(writes.begin(), writes.end(), "2500")) / 6;
  }
  bool Wrote(char const* frequency) const {
    auto writes = root_.SysfsWrites(kFrequency);
    return std::find(writes.begin(), writes.end(), frequency) != writes.end();
  }
  // DCD raises of a port in the modem log: their times.
  std::vector<std::int64_t> DcdRaises(char const* fixed) const {
    std::vector<std::int64_t> out;
    for (testkit::LogRecord const& r : root_.Log("modem")) {
      if (r.path == fixed && !r.values.empty() && (std::stoi(r.values[0]) & TIOCM_CD) != 0) out.push_back(r.us);
    }
    return out;
  }

  // Parks the output thread in a record on the USB CDC port that its held host does not take, so
  // that the batch is queued whole, then lets it go on the HID interface. Answers the bytes of
  // the parking record.
  size_t QueueWhole(InterfaceOutputStream& out, SerialHost& usb, std::vector<OutputBufferData> const& batch) {
    constexpr size_t kParking = 1 << 18;  // far more than a pty holds
    usb.Hold(true);
    interfaceCode.store(InterfaceOutputStream::kInterfaceUsbCdc);
    size_t const raised = DcdRaises("/dev/ttyGS0").size();
    out.Push(Serial(std::string(kParking, 'p')));
    // The output thread raises DCD as it takes the record.
    EXPECT_TRUE(Eventually([&] { return DcdRaises("/dev/ttyGS0").size() > raised; }));
    interfaceCode.store(InterfaceOutputStream::kInterfaceUsbHid);
    for (OutputBufferData const& record : batch) out.Push(record);
    usb.Hold(false);
    return kParking;
  }
  // Waits until the output thread sleeps out a pause.
  static bool InAPause() {
    return Eventually([] { return testkit::LookAtThread(::getpid(), "OUTPUT").pausing; });
  }
  bool BeepsReach(size_t n) const {
    return Eventually([&] { return FailureBeeps() >= n; });
  }

  testkit::HostsimRoot root_;
  ScopedSetting<decltype(Tree().interface.uart.inter_character_delay.time)> delay_{
      Tree().interface.uart.inter_character_delay.time, 0};
  ScopedSetting<decltype(Tree().interface.usb_hid.transfer_interval.time)> interval_{
      Tree().interface.usb_hid.transfer_interval.time, 0};
};

TEST_F(OutputStreamTest, SerialRecordsInOrderEachAfterADcdRaise) {
  SerialHost usb(root_, "/dev/ttyGS0");
  SerialHost uart(root_, "/dev/ttyS9");
  Buzzer buzzer;
  InterfaceOutputStream out(buzzer);
  std::string expected;
  for (int i = 0; i < 5; ++i) {
    std::string const text = "record " + std::to_string(i) + "\r";
    out.Push(Serial(text));
    expected += text;
    ASSERT_EQ(usb.WaitFor(expected.size()), expected);
    // The raise of this record came before its bytes.
    std::vector<std::int64_t> raises = DcdRaises("/dev/ttyGS0");
    ASSERT_EQ(raises.size(), static_cast<size_t>(i + 1));
    EXPECT_LE(raises.back(), usb.Times().back());
  }
  // An empty record raises DCD, writes nothing and is no failure.
  out.Push(Serial(""));
  out.Push(Valued(OutputBufferData::kBuzzer, 3));
  ASSERT_TRUE(Eventually([&] { return Wrote("3500"); }));
  EXPECT_EQ(DcdRaises("/dev/ttyGS0").size(), 6u);
  EXPECT_EQ(usb.Settle(), expected);
  EXPECT_TRUE(Wrote("3500"));
  EXPECT_EQ(FailureBeeps(), 0u);
  // A change of interface moves the records that follow.
  interfaceCode.store(InterfaceOutputStream::kInterfaceUart);
  out.Push(Serial("to the uart"));
  EXPECT_EQ(uart.WaitFor(11), "to the uart");
  interfaceCode.store(InterfaceOutputStream::kInterfaceUsbCdc);
  out.Push(Serial("back"));
  EXPECT_EQ(usb.WaitFor(expected.size() + 4), expected + "back");
  EXPECT_EQ(uart.Settle(), "to the uart");
}

TEST_F(OutputStreamTest, InterCharacterDelayIsReadPerByte) {
  SerialHost uart(root_, "/dev/ttyS9");
  Buzzer buzzer;
  InterfaceOutputStream out(buzzer);
  interfaceCode.store(InterfaceOutputStream::kInterfaceUart);
  delay_.Set(20);
  out.Push(Serial("abcdef"));
  ASSERT_EQ(uart.WaitFor(6), "abcdef");
  // The output thread logs the DCD raise just before the first byte; five delays of 20 ms come
  // before the last byte (the reader's own wake-ups only make it later).
  std::vector<std::int64_t> const raises = DcdRaises("/dev/ttyS9");
  ASSERT_EQ(raises.size(), 1u);
  EXPECT_GE(uart.Times()[5] - raises[0], 5 * 20000);
  // Set to 0 during a long record of 2 s delays: the rest goes out back to back, where 59 more
  // delays would take two minutes; a minute is bound enough for a loaded machine.
  std::string const longer(60, 'x');
  delay_.Set(2000);
  out.Push(Serial(longer));
  uart.WaitFor(6 + 1);
  delay_.Set(0);
  auto const start = hostsim::nowUs();
  ASSERT_EQ(uart.WaitFor(6 + 60, 120), "abcdef" + longer);
  EXPECT_LT(hostsim::nowUs() - start, 60 * 1000 * 1000);
}

TEST_F(OutputStreamTest, PausesOnSerialAndAmongTheKeyReports) {
  SerialHost usb(root_, "/dev/ttyGS0");
  HidHost hid(root_);
  hid.SetLeds(0x01);
  Buzzer buzzer;
  InterfaceOutputStream out(buzzer);
  for (std::int32_t kind : {std::int32_t{OutputBufferData::kPause10ms}, std::int32_t{OutputBufferData::kPauseMs}}) {
    usb.WaitFor(0);
    size_t const before = usb.Settle(0).size();
    out.Push(Serial("a"));
    out.Push(Valued(kind, kind == OutputBufferData::kPause10ms ? 30 : 300));
    out.Push(Valued(kind, 0));
    out.Push(Serial("b"));
    ASSERT_EQ(usb.WaitFor(before + 2).substr(before), "ab");
    // The DCD raises of "a" and "b", logged by the output thread itself.
    std::vector<std::int64_t> const raises = DcdRaises("/dev/ttyGS0");
    ASSERT_EQ(raises.size(), before + 2);
    EXPECT_GE(raises[before + 1] - raises[before], 300000) << kind;
  }
  // On the HID interface the pause travels with the key reports.
  interfaceCode.store(InterfaceOutputStream::kInterfaceUsbHid);
  auto const pushed = Clock::now();
  out.Push(Typed(U"a"));
  out.Push(Valued(OutputBufferData::kPause10ms, 30));
  out.Push(Typed(U"b"));
  std::vector<Timed> got = hid.WaitFor(5);
  ASSERT_EQ(Reports(got), (std::vector<HidReport>{Key(0, 0x04), HidReport{}, HidReport{}, Key(0, 0x05), HidReport{}}));
  // The host may take any report late, but none after the pause comes before its end.
  EXPECT_GE(Ms(pushed, got[2].at), 300);
  EXPECT_EQ(usb.Settle(0).size(), 4u);
}

TEST_F(OutputStreamTest, FailureBeepDiscardsWhatWaitsBehindIt) {
  HidHost hid(root_);
  hid.SetLeds(0x01);
  SerialHost usb(root_, "/dev/ttyGS0");
  Buzzer buzzer;
  InterfaceOutputStream out(buzzer);
  size_t parked = 0;
  // Each batch is queued whole before the thread takes its first record. The pause after a
  // failure is the time to push behind its beep: the thread sleeping in it has failed already.
  OutputBufferData const window = Valued(OutputBufferData::kPauseMs, 1000);
  // No serial port on the HID interface: the record fails and the beep goes to the tail, behind
  // the pause; what is pushed after the failure stands behind the beep and is thrown away.
  parked += QueueWhole(out, usb, {Serial("lost"), window});
  ASSERT_TRUE(InAPause());
  out.Push(Typed(U"x"));
  EXPECT_TRUE(BeepsReach(1));
  // What comes after the beep is typed again, and the discarded key never was.
  out.Push(Typed(U"z"));
  EXPECT_EQ(Reports(hid.WaitFor(2)), (std::vector<HidReport>{Key(0, 0x1D), HidReport{}}));
  hid.Clear();
  // Two failures in a row: the first beep throws the second away and plays once.
  parked += QueueWhole(out, usb, {Serial("one"), Serial("two"), Valued(OutputBufferData::kPauseMs, 100)});
  EXPECT_TRUE(BeepsReach(2));
  // Another beep after a failure plays and discards nothing.
  parked += QueueWhole(out, usb, {Serial("three"), Valued(OutputBufferData::kBuzzer, 3), Typed(U"y")});
  EXPECT_EQ(Reports(hid.WaitFor(2)), (std::vector<HidReport>{Key(0, 0x1C), HidReport{}}));
  EXPECT_TRUE(Eventually([&] { return Wrote("3500"); }));
  EXPECT_TRUE(BeepsReach(3));
  // A success before the beep comes up: the beep only plays, and what follows it stays.
  parked += QueueWhole(out, usb, {Serial("four"), window, Serial("ok1")});
  ASSERT_TRUE(InAPause());
  out.Push(Serial("ok2"));
  interfaceCode.store(InterfaceOutputStream::kInterfaceUsbCdc);
  EXPECT_EQ(usb.WaitFor(parked + 6).substr(parked), "ok1ok2");
  EXPECT_TRUE(BeepsReach(4));
  // Through the queue once more: no beep was left to play.
  out.Push(Serial("end"));
  EXPECT_EQ(usb.WaitFor(parked + 9).substr(parked), "ok1ok2end");
  EXPECT_EQ(FailureBeeps(), 4u);
}

TEST_F(OutputStreamTest, FailedWriteOnAVanishedPortBeeps) {
  SerialHost usb(root_, "/dev/ttyGS0");
  Buzzer buzzer;
  InterfaceOutputStream out(buzzer);
  out.Push(Serial("first"));
  ASSERT_EQ(usb.WaitFor(5), "first");
  usb.Hangup();
  out.Push(Serial("second"));
  EXPECT_TRUE(BeepsReach(1));
  EXPECT_EQ(FailureBeeps(), 1u);
}

TEST_F(OutputStreamTest, OddRecordsAreDropped) {
  SerialHost usb(root_, "/dev/ttyGS0");
  Buzzer buzzer;
  InterfaceOutputStream out(buzzer);
  out.Push(Serial("<"));
  for (std::int32_t kind : {6, 7, 1000, -1}) out.Push(Serial("never", kind));
  for (std::int32_t kind : {2, 4, 5}) out.Push(OutputBufferData(kind));  // no value
  for (std::uint32_t pattern : {7u, 127u, 129u, 0xFFFFFFFFu}) out.Push(Valued(OutputBufferData::kBuzzer, pattern));
  out.Push(Serial(">"));
  // A beep behind them: what they would have played comes before it.
  out.Push(Valued(OutputBufferData::kBuzzer, 3));
  EXPECT_EQ(usb.WaitFor(2), "<>");
  ASSERT_TRUE(Eventually([&] { return Wrote("3500"); }));
  std::vector<std::string> const frequencies = root_.SysfsWrites(kFrequency);
  auto const beep = std::find(frequencies.begin(), frequencies.end(), "3500");
  for (auto f = frequencies.begin(); f != beep; ++f) EXPECT_EQ(*f, "0");  // silence only
  EXPECT_EQ(usb.Settle(), "<>");
}

TEST_F(OutputStreamTest, StreamSlotsWriteStraightToThePort) {
  SerialHost usb(root_, "/dev/ttyGS0");
  SerialHost uart(root_, "/dev/ttyS9");
  Buzzer buzzer;
  InterfaceOutputStream out(buzzer);
  zarn_configuration::OutputStream& stream = out;
  EXPECT_TRUE(stream.Write('A'));
  EXPECT_EQ(stream.Write("BCD", 3u), 0u);  // answers 0 although every byte went out
  EXPECT_TRUE(stream.Flush());
  EXPECT_EQ(usb.WaitFor(4), "ABCD");
  interfaceCode.store(InterfaceOutputStream::kInterfaceUart);
  EXPECT_TRUE(stream.Write('E'));
  EXPECT_EQ(uart.WaitFor(1), "E");
  interfaceCode.store(InterfaceOutputStream::kInterfaceUsbHid);
  EXPECT_TRUE(stream.Write('F'));  // no serial port: nothing, and no complaint
  EXPECT_EQ(stream.Write("GH", 2u), 0u);
  EXPECT_EQ(usb.Settle(), "ABCD");
  EXPECT_EQ(uart.Settle(0), "E");
  EXPECT_TRUE(DcdRaises("/dev/ttyGS0").empty());  // the stream slots leave DCD alone
}

TEST_F(OutputStreamTest, ProducersKeepTheirOrder) {
  SerialHost usb(root_, "/dev/ttyGS0");
  Buzzer buzzer;
  InterfaceOutputStream out(buzzer);
  constexpr int kProducers = 4, kEach = 2500;
  for (int round = 0; round < 3; ++round) {
    size_t const before = usb.Settle(0).size();
    std::vector<std::thread> producers;
    for (int p = 0; p < kProducers; ++p) {
      producers.emplace_back([&out, p] {
        for (int i = 0; i < kEach; ++i) {
          out.Push(Serial(std::string{static_cast<char>('A' + p), static_cast<char>(i >> 8), static_cast<char>(i & 0xFF)}));
        }
      });
    }
    for (std::thread& t : producers) t.join();
    std::string const got = usb.WaitFor(before + 3 * kProducers * kEach, 30).substr(before);
    ASSERT_EQ(got.size(), static_cast<size_t>(3 * kProducers * kEach)) << "round " << round;
    int next[kProducers] = {};
    for (size_t i = 0; i < got.size(); i += 3) {
      int const p = got[i] - 'A';
      ASSERT_TRUE(p >= 0 && p < kProducers);
      int const seq = static_cast<unsigned char>(got[i + 1]) * 256 + static_cast<unsigned char>(got[i + 2]);
      ASSERT_EQ(seq, next[p]++) << "producer " << p;
    }
  }
  EXPECT_EQ(FailureBeeps(), 0u);
}

}  // namespace
}  // namespace output_stream_test
}  // namespace devices_test
