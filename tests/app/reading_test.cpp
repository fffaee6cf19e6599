// The decode thread on a fake decoder library and the reading state machine on a fake camera:
// what reaches the library, the timing of a read, the same-code check and menu mode.
#include <atomic>
#include <cstring>
#include <future>
#include <thread>

#include "app/formatting_scope.h"
#include "app/menu_labels.h"
#include "core/decoded_label.h"
#include "app/read_barcode.h"
#include "app/reading_hooks.h"
#include "command_road_fixture.h"
#include "reading_fixture.h"
#include "devices/gpio_keyboard.h"
#include "devices/v4l2_camera.h"

namespace apptest {
namespace reading_test {
namespace {

// A label identifier as the library hands it over.
struct FakeIdentifier : DEC2DZarn::CommonSymbologyIdentifier {
  FakeIdentifier(std::uint32_t symbology, char const* aimText)
      : DEC2DZarn::CommonSymbologyIdentifier(static_cast<tagSymbology>(symbology)) {
    std::strncpy(aim, aimText, sizeof aim - 1);
  }
};

struct FakeLibrary {
  std::mutex mutex;
  std::vector<std::string> calls;  // "T" trigger-down, "M w h stride" main
  DEC2DZarn::tagDecodeOption option{};
  DEC2D_Callback callback = nullptr;
  std::atomic<int> mainCalls{0};
};
FakeLibrary& Fake() {
  static FakeLibrary fake;
  return fake;
}

DecoderApi FakeApi() {
  DecoderApi api;
  api.setProperty = [](const DEC2DZarn::DEC2DProperty*) {};
  api.handle = [] { return static_cast<DEC2D_HANDLE>(&Fake()); };
  api.installAddons = [](DEC2D_HANDLE) {};
  api.implementFormatter = [](DEC2D_HANDLE, void*, std::uint32_t, std::uint32_t, DEC2D_Callback cb) {
    Fake().callback = cb;
    return 1;
  };
  api.onTriggerDown = [](DEC2D_HANDLE) {
    std::lock_guard<std::mutex> lock(Fake().mutex);
    Fake().calls.push_back("T");
  };
  api.main = [](DEC2D_HANDLE, unsigned w, unsigned h, unsigned stride, unsigned short*,
                DEC2DZarn::tagDecodeOption* option) {
    {
      std::lock_guard<std::mutex> lock(Fake().mutex);
      Fake().calls.push_back("M " + std::to_string(w) + " " + std::to_string(h) + " " + std::to_string(stride));
      Fake().option = *option;
    }
    ++Fake().mainCalls;
    return 0;
  };
  api.labels = DecoderApi::Library().labels;  // plain functions of an identifier
  return api;
}

std::vector<std::string> Calls() {
  std::lock_guard<std::mutex> lock(Fake().mutex);
  return Fake().calls;
}

void ClearCalls() {
  std::lock_guard<std::mutex> lock(Fake().mutex);
  Fake().calls.clear();
}

void Sleep(int ms) { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); }

TEST(DecodeThread, DecodesOnlyWhileEnabledAndTellsANoRead) {
  FreshReader();
  Decoder decoder(FakeApi());
  int noLabels = 0;
  decoder.connectNoLabel([&] { ++noLabels; });
  ClearCalls();
  DeliverFrame();
  Sleep(100);
  EXPECT_TRUE(Calls().empty());

  decoder.startDecoder();
  DeliverFrame();
  for (int i = 0; i < 6000 && Fake().mainCalls == 0; ++i) Sleep(10);
  decoder.stopDecoder(true);
  std::vector<std::string> calls = Calls();
  ASSERT_GE(calls.size(), 2u);
  for (std::size_t i = 0; i + 1 < calls.size(); i += 2) {
    EXPECT_EQ(calls[i], "T");
    EXPECT_EQ(calls[i + 1], "M 640 479 640");
  }

  decoder.startDecoder();
  decoder.stopDecoder(false);
  EXPECT_EQ(noLabels, 1);
  decoder.stopDecoder(false);  // already disabled
  decoder.startDecoder();
  decoder.stopDecoder(true);
  EXPECT_EQ(noLabels, 1);

  DEC2DZarn::tagDecodeOption const& o = decoder.decodeOption();
  EXPECT_EQ(o.window.left, 220);
  EXPECT_EQ(o.window.top, 215);
  EXPECT_EQ(o.window.right, 420);
  EXPECT_EQ(o.window.bottom, 265);
  EXPECT_EQ((std::vector<int>{o.forceCentralReading, o.windowValid}), (std::vector<int>{0, 1}));
  EXPECT_EQ((std::vector<int>{o.useImageRectangle, o.matchCentralReadingForLabels, o.linearOnly, o.reservedFlag}),
            (std::vector<int>{0, 1, 0, 0}));
  EXPECT_EQ((std::vector<int>{o.imageRectangle.left, o.imageRectangle.top, o.imageRectangle.right,
                              o.imageRectangle.bottom}),
            (std::vector<int>{0, 0, 639, 479}));
  struct Row {
    char const* mode;
    unsigned search;
  } const modes[] = {{"MOVING", 0}, {"HANDY", 1}, {"FIX_MOUNT", 2}, {"SINGLE_LINE", 1}};
  for (Row const& row : modes) {
    Send(CHANNEL_USBCOM, Esc(std::string("set \"detail_of_decoder\":{\"code_search_mode\":\"") + row.mode + "\"}"));
    decoder.onChangeDecodeOptions();
    EXPECT_EQ(decoder.decodeOption().searchMode, row.search) << row.mode;
  }
  FreshReader();
}

class Reading : public ::testing::Test {
 protected:
  void SetUp() override {
    FreshReader();
    std::string const chip = "/sys/class/pwm/pwmchip0/";
    d.root.WriteFile(chip + "export", "");
    d.root.WriteFile(chip + "pwm1/period", "0");
    d.root.WriteFile(chip + "pwm1/duty_cycle", "0");
    d.root.WriteFile(chip + "pwm1/enable", "0");
    auto* imager = new FakeImager;
    imager_ = imager;
    reader_.reset(new ReadBarcode(std::unique_ptr<Imager>(imager), FakeApi()));
    reader_->setupBarcodeImager();
    Sleep(50);
  }
  void TearDown() override {
    reader_.reset();
    FreshReader();
  }
  void Set(std::string const& json) { EXPECT_EQ(Send(CHANNEL_USBCOM, Esc("set " + json)), "\x06") << json; }
  std::string NoReadOutput() {
    std::lock_guard<std::mutex> lock(d.memoryMutex);
    std::string text;
    for (OutputBufferData const& r : d.memoryRecords) text.append(r.bytes.begin(), r.bytes.end());
    return text;
  }
  void ClearOutput() {
    std::lock_guard<std::mutex> lock(d.memoryMutex);
    d.memoryRecords.clear();
  }
  // Polls for up to a minute: what a test waits for never has to come within a set time.
  template <class Pred>
  bool WaitFor(Pred pred) {
    for (int i = 0; i < 60000 / 5; ++i) {
      if (pred()) return true;
      Sleep(5);
    }
    return pred();
  }
  bool Label(FakeIdentifier const& id, std::string const& data) {
    tagDecodedLabel label{};
    label.identifier = &id;
    label.data = data.data();
    label.length = static_cast<std::uint32_t>(data.size());
    return reader_->OnDecodedForDEC2D(nullptr, &label);
  }
  Device& d = TheDevice();
  FakeImager* imager_ = nullptr;
  std::unique_ptr<ReadBarcode> reader_;
};

TEST_F(Reading, PressAndReleaseWithAReadTime) {
  Set("\"trigger\":{\"manual\":{\"extended_read_time\":{\"time\":300,\"unit\":1}}}");
  Set("\"string\":{\"error_message\":{\"no_label\":\"NR\"}}");
  EXPECT_EQ(reader_->readTime(), 30);
  std::size_t const before = d.root.SysfsWrites("/sys/class/pwm/pwmchip0/pwm1/enable").size();
  reader_->triggerPressedCallback(true);
  EXPECT_EQ(reader_->state(), ReadBarcode::READING);
  EXPECT_TRUE(WaitFor([&] { return imager_->aim.load(); }));
  EXPECT_TRUE(reader_->decoder().isDecodeEnabled());
  std::vector<std::string> enable = d.root.SysfsWrites("/sys/class/pwm/pwmchip0/pwm1/enable");
  ASSERT_GT(enable.size(), before);
  EXPECT_EQ(enable.back(), "1");
  EXPECT_EQ(d.root.SysfsWrites("/sys/class/pwm/pwmchip0/pwm1/period").back(), "12000000");

  Sleep(500);  // held: no countdown
  EXPECT_EQ(reader_->state(), ReadBarcode::READING);
  ClearOutput();
  // The release starts a countdown of the read time, counted in heartbeat ticks. Wall time is no
  // measure: a heartbeat that a busy machine held back catches up its missed ticks in a burst.
  reader_->triggerPressedCallback(false);
  std::uint16_t const left = reader_->readTimer();
  EXPECT_GT(left, 0);
  EXPECT_LE(left, 30);
  ASSERT_TRUE(WaitFor([&] { return reader_->state() == ReadBarcode::IDLE; }));
  EXPECT_EQ(reader_->readTimer(), 0);
  EXPECT_FALSE(reader_->decoder().isDecodeEnabled());
  EXPECT_TRUE(WaitFor([&] { return !imager_->aim; }));
  EXPECT_TRUE(WaitFor([&] { return d.root.SysfsWrites("/sys/class/pwm/pwmchip0/pwm1/enable").back() == "0"; }));
  EXPECT_TRUE(WaitFor([&] { return NoReadOutput().size() >= 2; }));
  EXPECT_EQ(NoReadOutput(), "NR");
}

TEST_F(Reading, ModesSetTheReadTimer) {
  // Read time 0 is one tick; a motion reads one second.
  EXPECT_EQ(reader_->readTime(), 1);
  imager_->motion();
  EXPECT_EQ(reader_->state(), ReadBarcode::READING);
  // A hundred ticks, not the read time's one; ticks a busy machine held back may already be gone.
  std::uint16_t const t = reader_->readTimer();
  EXPECT_GT(t, 1);
  EXPECT_LE(t, 100);
  ASSERT_TRUE(WaitFor([&] { return reader_->state() == ReadBarcode::IDLE; }));

  Set("\"trigger\":{\"manual\":{\"type\":\"CONTINUOUS\"}}");
  EXPECT_EQ(reader_->readMode(), ReadBarcode::CONTINUOUS_READ);
  EXPECT_EQ(reader_->readTimer(), ReadBarcode::kNoLimit);
  EXPECT_EQ(reader_->state(), ReadBarcode::READING);
  Set("\"trigger\":{\"manual\":{\"type\":\"SINGLE\"}}");
  ASSERT_TRUE(WaitFor([&] { return reader_->state() == ReadBarcode::IDLE; }));  // ends at the next tick

  // Trigger repeat: a press only aims, a second press reads.
  Set("\"trigger\":{\"manual\":{\"trigger_repeat\":{\"enable\":true},\"extended_read_time\":{\"time\":2000,\"unit\":1}}}");
  reader_->triggerPressedCallback(true);
  EXPECT_EQ(reader_->state(), ReadBarcode::AIMING);
  EXPECT_TRUE(imager_->aim);
  reader_->triggerPressedCallback(false);
  reader_->triggerPressedCallback(true);
  EXPECT_EQ(reader_->state(), ReadBarcode::READING);

  // A very long read time stays finite.
  Set("\"trigger\":{\"manual\":{\"trigger_repeat\":{\"enable\":false},\"extended_read_time\":{\"time\":65535,\"unit\":100}}}");
  EXPECT_EQ(reader_->readTime(), 0xFFFE);
}

// A command frame holds the formatting lock and then takes the read timer's (a read mode it sets).
// The timer running out and a trigger press both stop the formatter: neither may hold the timer's
// lock while it waits for the frame, or both wait for good.
TEST_F(Reading, TimeoutsAndPressesMeetingACommandFrameLeaveTheTimerFree) {
  auto timerAnswersWhileAFrameRuns = [&](auto&& during) {
    std::future<std::uint16_t> timer;
    bool answered = false;
    {
      FormattingScope frame;  // as EvaluateFrame holds it
      during();
      timer = std::async(std::launch::async, [&] { return reader_->readTimer(); });
      answered = timer.wait_for(std::chrono::minutes(1)) == std::future_status::ready;
    }
    timer.get();  // the frame has ended: a blocked call returns now
    return answered;
  };

  Set("\"trigger\":{\"manual\":{\"extended_read_time\":{\"time\":100,\"unit\":1}}}");
  reader_->triggerPressedCallback(true);
  reader_->triggerPressedCallback(false);  // ten ticks to go
  bool idle = false;
  EXPECT_TRUE(timerAnswersWhileAFrameRuns(
      [&] { idle = WaitFor([&] { return reader_->state() == ReadBarcode::IDLE; }); }));
  EXPECT_TRUE(idle);

  std::thread press;
  EXPECT_TRUE(timerAnswersWhileAFrameRuns([&] {
    press = std::thread([&] { reader_->triggerPressedCallback(true); });
    Sleep(100);
  }));
  press.join();
  EXPECT_EQ(reader_->state(), ReadBarcode::READING);
  reader_->triggerPressedCallback(false);
}

TEST_F(Reading, SameCodeCheckInMultipleRead) {
  // A wide window leaves room for a late wake-up on a busy machine.
  Set("\"trigger\":{\"manual\":{\"type\":\"MULTIPLE\"},\"auto_detection\":{\"double_read_reset\":{\"time\":2000}}}");
  ASSERT_EQ(reader_->readMode(), ReadBarcode::MULTIPLE_READ);
  // The trigger is held: no countdown ends the read (and forgets the last label) meanwhile.
  GpioKeyboard::keysPressed_ |= 1u;
  reader_->triggerPressedCallback(true);
  FakeIdentifier const c128{4, "]C0"}, other{4, "]C1"};
  // The reader stamps a label while Label() runs, so the clock read around each call bounds its
  // stamp. Where a late wake-up leaves it open whether a label fell inside a window, that round
  // tells nothing and the next, with a code of its own, starts over.
  using Clock = std::chrono::steady_clock;
  auto const within = [](Clock::time_point from, Clock::time_point to) { return to - from < std::chrono::milliseconds(2000); };
  bool told = false;
  for (int round = 0; round < 10 && !told; ++round) {
    std::string const code = "ABC" + std::to_string(round);
    auto const first = Clock::now();
    EXPECT_TRUE(Label(c128, code));
    Sleep(1200);
    auto const second = Clock::now();
    bool const again = Label(c128, code);
    if (!within(first, Clock::now())) continue;
    EXPECT_FALSE(again);  // dropped, and the window starts again
    Sleep(1400);          // past the first window, inside the second
    bool const third = Label(c128, code);
    if (!within(second, Clock::now())) continue;
    EXPECT_FALSE(third);
    Sleep(2600);
    EXPECT_TRUE(Label(c128, code));
    told = true;
  }
  EXPECT_TRUE(told);
  EXPECT_TRUE(Label(other, "ABC"));
  EXPECT_TRUE(Label(other, std::string("AB\0X", 4)));
  EXPECT_TRUE(Label(other, std::string("AB\0Y", 4)));  // equal only up to the NUL
  Set("\"trigger\":{\"auto_detection\":{\"double_read_reset\":{\"enable\":false}}}");
  EXPECT_TRUE(Label(other, std::string("AB\0Y", 4)));
  GpioKeyboard::keysPressed_ &= ~1u;
}

TEST_F(Reading, MenuModeCollectsOneFrame) {
  FakeIdentifier const menu{2, "]X0"}, c128{4, "]C0"};
  MemoryPipeStream& pipe = memoryPipeStream();
  // Reads n bytes, then checks that nothing else was written before a marker of our own.
  auto drain = [&](std::size_t n) {
    std::string got;
    char c;
    while (got.size() < n) {
      if (pipe.input().Read(c)) got.push_back(c);
    }
    pipe.WriteBytes("#", 1);
    while (!pipe.input().Read(c)) {
    }
    if (c != '#') got.push_back(c);
    return got;
  };
  RegisterMenuParsers();
  EXPECT_TRUE(Label(menu, " ZZ "));
  EXPECT_TRUE(reader_->menuMode());
  EXPECT_EQ(reader_->readTime(), 1);
  EXPECT_TRUE(Label(menu, " Z1 "));
  EXPECT_TRUE(Label(menu, " C01 "));
  EXPECT_TRUE(Label(c128, "ordinary"));  // refused with the error indication
  EXPECT_TRUE(reader_->menuMode());
  EXPECT_TRUE(Label(menu, " ZZ "));
  EXPECT_FALSE(reader_->menuMode());
  EXPECT_EQ(drain(11), std::string("\x1BZ1[C01Z2\0\r", 11));
  // A token outside menu mode goes nowhere; a whole command label goes in at once.
  EXPECT_TRUE(Label(menu, " Z1 "));
  EXPECT_TRUE(Label(menu, " +-Z1Z3-+ "));
  EXPECT_EQ(drain(10), "\x1B+-Z1Z3-+\r");
}

}  // namespace
}  // namespace reading_test
}  // namespace apptest
