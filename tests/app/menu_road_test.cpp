// Menu labels as the camera sees them, through the real decoder library, the result handling, the
// memory pipe and the "MEMORY" channel: menu mode changes settings and answers nothing, a whole
// command label answers on the output interface, and a printed label cannot reboot the reader.
#include <cmath>
#include <random>

#include "app/menu_labels.h"
#include "app/reading_hooks.h"
#include "command_road_fixture.h"
#include "reading_fixture.h"

namespace apptest {
namespace menu_road_test {
namespace {

// Code 39 element patterns (nine elements, bar first, 1 = wide) of the characters the menu labels
// use. Menu labels start and stop with a space where ordinary labels have "*", which no encoder
// prints, so they are drawn here.
unsigned Pattern(char c) {
  static char const characters[] = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ-. $/+%*";
  static unsigned const patterns[] = {
      0x034, 0x121, 0x061, 0x160, 0x031, 0x130, 0x070, 0x025, 0x124, 0x064, 0x109, 0x049, 0x148, 0x019, 0x118,
      0x058, 0x00D, 0x10C, 0x04C, 0x01C, 0x103, 0x043, 0x142, 0x013, 0x112, 0x052, 0x007, 0x106, 0x046, 0x016,
      0x181, 0x0C1, 0x1C0, 0x091, 0x190, 0x0D0, 0x085, 0x184, 0x0C4, 0x0A8, 0x0A2, 0x08A, 0x02A, 0x094,
  };
  for (unsigned i = 0; i < sizeof patterns / sizeof patterns[0]; ++i) {
    if (characters[i] == c) return patterns[i];
  }
  return 0;
}

// A camera-like frame of a Code 39 label whose text includes its start and stop characters:
// fractional module, area-averaged edges, a little blur and noise.
std::vector<std::uint16_t> MenuLabelFrame(std::string const& text, double module = 2.4) {
  std::vector<std::pair<double, double>> bars;  // [start, end) in modules
  double x = 0;
  for (char c : text) {
    unsigned const p = Pattern(c);
    for (int e = 0; e < 9; ++e) {
      double const w = (p >> (8 - e)) & 1u ? 2.5 : 1.0;
      if (e % 2 == 0) bars.emplace_back(x, x + w);
      x += w;
    }
    x += 1.0;  // the gap between characters
  }
  double const width = (x - 1.0) * module;
  double const left = (640 - width) / 2;
  std::vector<double> row(640, 820);
  for (int px = 0; px < 640; ++px) {
    double dark = 0;
    for (auto const& b : bars) {
      double const a = std::max<double>(px, left + b.first * module), e = std::min<double>(px + 1, left + b.second * module);
      if (e > a) dark += e - a;
    }
    row[px] = 820 - (820 - 120) * std::min(1.0, dark);
  }
  std::vector<double> blurred(row);
  for (int px = 1; px + 1 < 640; ++px) blurred[px] = 0.25 * row[px - 1] + 0.5 * row[px] + 0.25 * row[px + 1];
  std::mt19937 random(3);
  std::normal_distribution<double> noise(0, 5);
  std::vector<std::uint16_t> frame(640 * 480, 820);
  for (int y = 170; y < 310; ++y) {
    for (int px = 0; px < 640; ++px) {
      double const v = std::min(1023.0, std::max(0.0, blurred[px] + noise(random)));
      frame[static_cast<std::size_t>(y) * 640 + px] = static_cast<std::uint16_t>(std::lround(v));
    }
  }
  return frame;
}

class MenuRoad : public ::testing::Test {
 protected:
  void SetUp() override {
    FreshReader();
    RegisterMenuParsers();
    static bool memoryThread = false;
    if (!memoryThread) {
      memoryThread = true;
      std::thread([] {
        platform::setThreadName("MEMORY");
        handle_pipe_com(memoryPipeStream().input(), MemoryStream());
      }).detach();
    }
    // The library's decoder handle keeps the first property record: one state machine per process.
    static ReadBarcode* reader = [] {
      auto* r = new ReadBarcode(std::unique_ptr<Imager>(new FakeImager), DecoderApi::Library());
      r->setupBarcodeImager();
      return r;
    }();
    reader_ = reader;
    instance = reader;
    reading_hooks::Set([] { return instance->menuMode(); }, nullptr);
  }
  void TearDown() override {
    reading_hooks::Set(nullptr, nullptr);
    FreshReader();
  }
  // One trigger press in front of a label; single read stops at the first label.
  void Show(std::string const& text) {
    std::vector<std::uint16_t> frame = MenuLabelFrame(text);
    reader_->triggerPressedCallback(true);
    // Up to a minute: a loaded machine may take a while for each frame.
    for (int i = 0; i < 3000 && reader_->decoder().isDecodeEnabled(); ++i) {
      DeliverFrame(frame);
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    reader_->triggerPressedCallback(false);
    EXPECT_FALSE(reader_->decoder().isDecodeEnabled()) << "not read: " << text;
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  std::string MemoryReplies() {
    std::lock_guard<std::mutex> lock(d.memoryMutex);
    std::string text;
    for (OutputBufferData const& r : d.memoryRecords) text.append(r.bytes.begin(), r.bytes.end());
    return text;
  }
  void ClearReplies() {
    std::lock_guard<std::mutex> lock(d.memoryMutex);
    d.memoryRecords.clear();
  }
  // Shows a command label after those shown so far and waits for its answer: the memory channel
  // has run what came before it.
  void CommandLabelBehind() {
    Show(" +-Z1-+ ");
    EXPECT_TRUE(Eventually([&] { return MemoryReplies().find("KQLM0002\r") != std::string::npos; }));
  }
  static ReadBarcode* instance;
  Device& d = TheDevice();
  ReadBarcode* reader_ = nullptr;
};
ReadBarcode* MenuRoad::instance = nullptr;

TEST_F(MenuRoad, MenuModeChangesASettingAndAnswersNothing) {
  ClearReplies();
  Show(" ZZ ");
  EXPECT_TRUE(Eventually([&] { return reader_->menuMode(); }));
  Show(" WC ");
  EXPECT_FALSE(Tree().universal_response.Get());  // nothing runs before menu mode ends
  Show(" ZZ ");
  EXPECT_TRUE(Eventually([&] { return !reader_->menuMode(); }));
  EXPECT_TRUE(Eventually([&] { return Tree().universal_response.Get() && d.root.Exists("/data/properties"); }));
  EXPECT_TRUE(Tree().universal_response.Get());
  EXPECT_TRUE(d.root.Exists("/data/properties"));  // leaving menu mode saves
  std::this_thread::sleep_for(std::chrono::milliseconds(100));
  EXPECT_EQ(MemoryReplies(), "");
}

TEST_F(MenuRoad, CommandLabelAnswersOnTheOutputInterface) {
  ClearReplies();
  Show(" +-Z1Z3-+ ");
  std::string replies;
  for (int i = 0; i < 3000 && replies.size() < 40; ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    replies = MemoryReplies();
  }
  EXPECT_EQ(replies, "KQLM0002\rVersion:   KQLM0002\rInterface: UART\r");
}

TEST_F(MenuRoad, APrintedLabelCannotSwitchTheBootMode) {
  std::size_t const before = d.root.Log("process").size();
  Show(" ZZ ");
  Show(" FEL ");
  Show(" ZZ ");
  // Once a command label behind them has answered, whatever they ran has run.
  CommandLabelBehind();
  EXPECT_EQ(d.root.Log("process").size(), before);
}

}  // namespace
}  // namespace menu_road_test
}  // namespace apptest
