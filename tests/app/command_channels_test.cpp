// Framing, the memory pipe, reply routing, ACK/NAK and menu-mode feedback, and channels that run
// at the same time without mixing their commands.
#include <random>

#include "app/menu_labels.h"
#include "app/reading_hooks.h"
#include "command_road_fixture.h"

namespace apptest {
namespace command_channels_test {
namespace {

std::vector<std::string> Frames(std::string const& bytes) {
  CommandFramer framer;
  std::vector<std::string> frames;
  std::string frame;
  for (char c : bytes) {
    if (framer.Feed(static_cast<unsigned char>(c), frame)) frames.push_back(frame);
  }
  return frames;
}

TEST(CommandFraming, FramesAsTheLanguageSeesThem) {
  struct Row {
    std::string bytes;
    std::vector<std::string> frames;
  } const rows[] = {
      {"\x1B\r", {}},
      {"\x1Bx\r", {"\x1Bx\r"}},
      {"\x02" "abc\x03", {"\x1B" "abc\r"}},
      {"\x02" "a\rb\x03", {"\x1B" "a\r"}},  // its CR ends the command text; the rest is dropped
      {"\x02Z1\r\x03", {"\x1BZ1\r"}},
      {"\x02Z1\r\r\x03\x1BZ3\r", {"\x1BZ1\r", "\x1BZ3\r"}},
      {"\x02Z1\rZ2\x1BZ3\r", {"\x1BZ3\r"}},  // never closed: replaced by the next
      {"\x1B" "ab\x02" "cd\x03", {"\x1B" "cd\r"}},
      {"junk\x1BZ1\rmore junk\x1BZ3\r", {"\x1BZ1\r", "\x1BZ3\r"}},
      {"\x1B" "a\x03" "b\r", {"\x1B" "a\x03" "b\r"}},
      {"\x1B" "never closed", {}},
  };
  for (Row const& row : rows) EXPECT_EQ(Frames(row.bytes), row.frames) << row.bytes;

  // A frame beyond the bound is dropped whole and ends empty at its closer; the next one is whole again.
  std::string huge = "\x1B" + std::string(CommandFramer::kMaxFrame + 10, 'A') + "\r\x1BZ1\r";
  EXPECT_EQ(Frames(huge), (std::vector<std::string>{"", "\x1BZ1\r"}));
  std::string restarted = "\x1B" + std::string(CommandFramer::kMaxFrame + 10, 'A') + "\x1BZ1\r";
  EXPECT_EQ(Frames(restarted), std::vector<std::string>{"\x1BZ1\r"});
}

TEST(CommandFraming, TwoFramesInOneWriteReachTheReaderWhole) {
  Device& d = TheDevice();
  SerialPort port("/dev/ttyGS0", 115200, 0, 8, 0, 1000);
  ASSERT_TRUE(port.open());  // opening sets the line up and drops what waited before
  SerialInputCmdStream stream(port);
  std::string const burst = "xx\x1B[EFKQ1\r\x02Z1\x03";
  ASSERT_EQ(::write(d.usb, burst.data(), burst.size()), static_cast<ssize_t>(burst.size()));
  std::string got;
  char c;
  while (got.size() < 12 && stream.Read(c)) got.push_back(c);
  EXPECT_EQ(got, "\x1B[EFKQ1\r\x1BZ1\r");
}

class Channels : public ::testing::Test {
 protected:
  void SetUp() override {
    FreshReader();
    UniversalResponse(true);
  }
  void TearDown() override { reading_hooks::Set(nullptr, nullptr); }
  Device& d = TheDevice();
};

TEST_F(Channels, UniversalResponseFollowsTheChannel) {
  EXPECT_EQ(Send(CHANNEL_USBCOM, Esc("XJ")), "\x15");
  EXPECT_EQ(Send(CHANNEL_UART, Esc("XJ")), "\x15");
  EXPECT_EQ(Send(CHANNEL_MEMORY, Esc("XJ")), "");
  EXPECT_EQ(Send(CHANNEL_USBCOM, Esc("[ED8")), "U\r\x06");
  EXPECT_EQ(Send(CHANNEL_USBCOM, Esc("Z1Q1")), "KQLM0002\r\x06");  // the extra pair is taken and ignored
  EXPECT_EQ(Send(CHANNEL_USBCOM, Esc("Q5")), "\x15");
  // Replies go where the command came from, whatever the interface.
  FactorySettings::getInstance().interfaceCode = 9;
  EXPECT_EQ(Send(CHANNEL_UART, Esc("Z1")), "KQLM0002\r\x06");
  EXPECT_EQ(Drain(d.usb, 50), "");
  EXPECT_EQ(Send(CHANNEL_MEMORY, Esc("Z1")), "KQLM0002\r");
  // A thread of no channel gets nothing.
  std::thread other([] {
    platform::setThreadName("decode");
    EXPECT_EQ(DoStringToOutputStream("lost"), 0);
  });
  other.join();
  EXPECT_EQ(Drain(d.usb, 50) + Drain(d.uart, 50), "");
  UniversalResponse(false);
  EXPECT_EQ(Send(CHANNEL_USBCOM, Esc("XJ")), "");
}

// With answers on, each frame a host sends is answered once for its code command (ACK, NAK, or a
// reply then ACK) and once for its word, codes first; a frame's own CR adds nothing.
TEST_F(Channels, EachFrameAnsweredOnce) {
  std::string const get = "get /trigger/auto_detection/sleep_mode/detection_interval_time";
  struct Row {
    char const* name;
    std::string bytes;
    bool menuMode;
    char const* answer;
  } const rows[] = {
      {"short code, then a word", Esc("[EBXQ1" + get), false, "\x15" "500\r"},
      {"complete code, then a word", Esc("[EBXQ1Q2Q3" + get), false, "\x06" "1230\r"},
      {"short code alone", Esc("[EBXQ1"), false, "\x15"},
      {"complete code alone", Esc("[EBXQ1Q2Q3"), false, "\x06"},
      {"code with a reply, then a word", Esc("Z1" + get), false, "KQLM0002\r\x06" "500\r"},
      {"unknown code, then a word", Esc("XJ" + get), false, "\x15" "500\r"},
      {"word alone", Esc(get), false, "500\r"},
      {"next frame starts anew", Esc("[EBXQ1" + get) + Esc("Z1"), false, "\x15" "500\rKQLM0002\r\x06"},
      {"STX frame with a CR inside", "\x02[EBXQ5Q6\rQ7\x03" + Esc("Z1"), false, "\x15KQLM0002\r\x06"},
      {"STX frame ending in CR", std::string("\x02Z1\r\x03"), false, "KQLM0002\r\x06"},
      {"STX frame with two CRs", std::string("\x02Z1\r\r\x03"), false, "KQLM0002\r\x06"},
      // In menu mode code commands beep instead of answering; the words still answer.
      {"menu mode: code", Esc("Z1"), true, "KQLM0002\r"},
      {"menu mode: unknown code", Esc("XJ"), true, ""},
      {"menu mode: code, then a word", Esc("Z1" + get), true, "KQLM0002\r500\r"},
      {"menu mode: word", Esc("set \"universal_response\":true"), true, "\x06"},
  };
  for (Row const& row : rows) {
    SCOPED_TRACE(row.name);
    FreshReader();
    UniversalResponse(true);
    reading_hooks::Set(row.menuMode ? +[] { return true; } : +[] { return false; }, nullptr);
    EXPECT_EQ(Send(CHANNEL_USBCOM, row.bytes), row.answer);
    reading_hooks::Set(nullptr, nullptr);
  }
}

// A label's quoted text of any length reaches the command that stores it.
TEST_F(Channels, ShortQuotedTextOnALabelIsStored) {
  RegisterMenuParsers();
  std::string bytes;
  std::string const label = std::string(MenuCode2D::HEADER_2D_MENU_ID) + "EFY \"'Z1Z1'\"" + MenuCode2D::FOOTER_2D_MENU_ID;
  ASSERT_EQ(MenuParser::ParseAll(label.data(), static_cast<unsigned>(label.size()), 9, 0, bytes), MENU_2D_FRAME);
  Send(CHANNEL_MEMORY, bytes);
  EXPECT_EQ(Send(CHANNEL_USBCOM, Esc("[EFZ")), "Z1Z1\r\x06");
}

TEST_F(Channels, MenuModeBeepsInsteadOfAnswering) {
  reading_hooks::Set([] { return true; }, nullptr);
  auto lit = [&](char const* led) {
    std::size_t n = 0;
    for (std::string const& v : d.root.SysfsWrites(std::string("/sys/class/leds/") + led + "/brightness")) n += v != "0";
    return n;
  };
  std::size_t const good = lit("led_goodread"), error = lit("led_error");
  EXPECT_EQ(Send(CHANNEL_USBCOM, Esc("XJ")), "");
  EXPECT_TRUE(Eventually([&] { return lit("led_error") > error; }));
  EXPECT_EQ(lit("led_goodread"), good);
  EXPECT_EQ(Send(CHANNEL_USBCOM, Esc("[EFKQ3")), "SR\r");
  EXPECT_TRUE(Eventually([&] { return lit("led_goodread") > good; }));
}

TEST_F(Channels, AnOverlongFrameIsRefusedAndTheNextAnswered) {
  // Through the USB CDC port's framing as the channel thread reads it: a frame of 70,000 bytes,
  // then an ordinary one, each answered. A dropped set, get or action is answered NAK as a normal
  // one is, whether answers are on or off; dropped code commands only where answers are on.
  // Opening the port drops what waited on it: the host writes once the port is open.
  std::atomic<bool> open{false};
  auto serve = [&open](int frames) {
    open.store(false);
    return std::thread([frames, &open] {
      platform::setThreadName("USBCOM");
      SerialPort port("/dev/ttyGS0", 115200, 0, 8, 0, 1000);
      if (!port.open()) return;
      open.store(true);
      SerialInputCmdStream in(port);
      std::string frame;
      for (int i = 0; i < frames; ++i) {
        if (in.NextFrame(frame)) EvaluateFrame(frame, usbComOutputstream(), in.DroppedWordCommand());
      }
    });
  };
  auto write = [&](std::string const& bytes) {
    for (std::size_t at = 0; at < bytes.size();) {
      ssize_t const n = ::write(d.usb, bytes.data() + at, bytes.size() - at);
      if (n > 0) at += static_cast<std::size_t>(n);
    }
  };
  std::string const x(70000, 'x');
  struct Row {
    char const* name;
    std::string body;  // between ESC and CR
    bool answers;      // universal_response
    char const* answer;
  } const rows[] = {
      {"code tokens, answers on", std::string(70000, 'A'), true, "\x15"},
      {"code tokens, answers off", std::string(70000, 'A'), false, ""},
      {"set, answers on", "set \"string\":{\"common_prefix\":\"" + x + "\"}", true, "\x15"},
      {"set, answers off", "set \"string\":{\"common_prefix\":\"" + x + "\"}", false, "\x15"},
      {"get, answers off", "get \"" + x + "\"", false, "\x15"},
      {"action word, answers off", "save" + x, false, "\x15"},
      {"set after a code, answers off", "Z1set \"string\":{\"common_prefix\":\"" + x + "\"}", false, "\x15"},
      {"set inside quoted text, answers off", "[EFY'set " + x + "'", false, ""},
  };
  for (Row const& row : rows) {
    SCOPED_TRACE(row.name);
    UniversalResponse(row.answers);
    std::thread channel = serve(2);
    ASSERT_TRUE(Eventually([&] { return open.load(); }));
    write("\x1B" + row.body + "\r\x1BZ1\r");
    std::string const next = row.answers ? "KQLM0002\r\x06" : "KQLM0002\r";
    std::string const expected = row.answer + next;
    EXPECT_EQ(DrainAtLeast(d.usb, expected.size()), expected);
    channel.join();
  }
}

TEST(MemoryPipe, PassesEveryByteInOrderAndNeverOverwrites) {
  MemoryPipeStream pipe(5000);
  std::string sent;
  for (int i = 0; i < 6000; ++i) sent.push_back(static_cast<char>('a' + i % 26));
  std::thread writer([&] {
    for (std::size_t i = 0; i < sent.size(); i += 100) EXPECT_TRUE(pipe.WriteBytes(sent.data() + i, 100));
  });
  std::this_thread::sleep_for(std::chrono::milliseconds(200));  // the ring fills meanwhile
  std::string got;
  char c;
  while (got.size() < sent.size()) {
    if (pipe.input().Read(c)) got.push_back(c);
  }
  writer.join();
  EXPECT_EQ(got, sent);

  // Single bytes, reader waiting each time: no wake-up is lost.
  std::thread single([&] {
    for (int i = 0; i < 10000; ++i) pipe.output().Write(static_cast<char>(i & 0x7F));
  });
  int count = 0;
  bool ordered = true;
  while (count < 10000) {
    if (pipe.input().Read(c)) ordered = ordered && c == static_cast<char>(count++ & 0x7F);
  }
  single.join();
  EXPECT_TRUE(ordered);

  // Without a reader, a label that does not fit is dropped whole.
  MemoryPipeStream full(50);
  std::string const big(3000, 'x');
  EXPECT_TRUE(full.WriteBytes(big.data(), 3000));
  EXPECT_FALSE(full.WriteBytes(big.data(), 1500));
  EXPECT_TRUE(full.WriteBytes(big.data(), 1095));
  EXPECT_FALSE(full.WriteBytes(big.data(), 1));
}

TEST_F(Channels, ChannelsRunningTogetherKeepTheirCommandsApart) {
  UniversalResponse(false);
  static bool started = false;
  if (!started) {
    started = true;
    // Open before the hosts write: opening drops what waited on a port.
    for (SerialPort* port : {&usbComInputstream().port(), &uartInputStream().port()}) {
      if (!port->isOpen()) {
        ASSERT_TRUE(port->open());
      }
    }
    std::thread([] {
      platform::setThreadName("USBCOM");
      RunChannel(usbComInputstream(), usbComOutputstream());
    }).detach();
    std::thread([] {
      platform::setThreadName("UART");
      RunChannel(uartInputStream(), uartOutputstream());
    }).detach();
  }
  Drain(d.usb, 0);
  Drain(d.uart, 0);
  constexpr int kFrames = 1000;
  auto feed = [](int fd, std::string const& frame) {
    for (int i = 0; i < kFrames; ++i) {
      std::size_t done = 0;
      while (done < frame.size()) {
        ssize_t const n = ::write(fd, frame.data() + done, frame.size() - done);
        if (n > 0) done += static_cast<std::size_t>(n);
        else std::this_thread::sleep_for(std::chrono::milliseconds(1));
      }
    }
  };
  std::string const usbReply = "KQLM0002\r", uartReply = "SR\r";
  std::thread usbWriter(feed, d.usb, Esc("[EFKQ1"));
  std::thread uartWriter(feed, d.uart, Esc("[EFKQ3"));
  std::string usbGot, uartGot;
  auto const deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
  while ((usbGot.size() < kFrames * usbReply.size() || uartGot.size() < kFrames * uartReply.size()) &&
         std::chrono::steady_clock::now() < deadline) {
    usbGot += Drain(d.usb, 5);
    uartGot += Drain(d.uart, 5);
  }
  usbWriter.join();
  uartWriter.join();
  std::string usbExpected, uartExpected;
  for (int i = 0; i < kFrames; ++i) {
    usbExpected += usbReply;
    uartExpected += uartReply;
  }
  EXPECT_EQ(usbGot, usbExpected);
  EXPECT_EQ(uartGot, uartExpected);
}

TEST_F(Channels, RandomBytesBreakNothing) {
  std::mt19937 random(7);
  std::string bytes;
  char const alphabet[] = {'\x1B', '\x02', '\x03', '\r', '[', ']', '{', '}', '\'', 'Q', '0', '3', 'Z', '1', 'E', 'F', 'K'};
  for (int i = 0; i < 20000; ++i) {
    bytes.push_back(random() % 4 == 0 ? static_cast<char>(random()) : alphabet[random() % sizeof alphabet]);
  }
  Send(CHANNEL_USBCOM, bytes);
  Send(CHANNEL_MEMORY, bytes);
  FreshReader();
  UniversalResponse(true);
  EXPECT_EQ(Send(CHANNEL_USBCOM, Esc("Z1")), "KQLM0002\r\x06");
}

}  // namespace
}  // namespace command_channels_test
}  // namespace apptest
