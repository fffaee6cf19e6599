// The real readerd binary in a fresh simulated device: serial commands on the USB CDC pty, the
// UART thread only with a terminal, and a trigger press that reads a camera-like scene.
#include <gtest/gtest.h>
#include <linux/input.h>
#include <poll.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <zint.h>

#include <chrono>
#include <string>
#include <thread>

#include "hostsim_harness.h"
#include "support/hid_replay.h"
#include "support/image_io.h"
#include "support/scene.h"
#include "support/text.h"

namespace readerd_e2e_test {

namespace {

// How long a wait for the reader's answer, read or file may take before the test fails with what it
// has: a sanitizer build on a busy two-core machine decodes many times slower than a release build.
constexpr int kBound = 60000;

// Reads until `want` bytes came, or for `ms` (a check that nothing more comes).
std::string ReadFor(int fd, int ms, std::size_t want = 1u << 20) {
  std::string got;
  auto const end = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
  while (got.size() < want) {
    int const left = static_cast<int>(
        std::chrono::duration_cast<std::chrono::milliseconds>(end - std::chrono::steady_clock::now()).count());
    if (left <= 0) break;
    pollfd p{fd, POLLIN, 0};
    if (::poll(&p, 1, left) <= 0) break;
    char buffer[4096];
    ssize_t const n = ::read(fd, buffer, sizeof buffer);
    if (n <= 0) break;
    got.append(buffer, static_cast<std::size_t>(n));
  }
  return got;
}

// Reads until `expected` came whole (or that many bytes of something else): what came.
std::string ReadUntil(int fd, std::string const& expected) { return ReadFor(fd, kBound, expected.size()); }

void Write(int fd, std::string const& bytes) {
  ASSERT_EQ(::write(fd, bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size()));
}

// Waits until `done` holds, polling; its last answer.
template <typename Done>
bool WaitUntil(Done done) {
  auto const end = std::chrono::steady_clock::now() + std::chrono::milliseconds(kBound);
  while (!done()) {
    if (std::chrono::steady_clock::now() >= end) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  return true;
}

class Reader {
 public:
  explicit Reader(testkit::HostsimRoot& root, std::string const& camera = "") {
    pid_ = ::fork();
    if (pid_ == 0) {
      ::setenv("READERD_HOSTSIM_ROOT", root.folder().c_str(), 1);
      ::setenv("READERD_HOSTSIM_CAMERA", camera.c_str(), 1);
      ::execl(READERD_BINARY, READERD_BINARY, static_cast<char*>(nullptr));
      _exit(127);
    }
    // Its ports are set up (and input no longer flushed) once it serves the USB CDC port.
    EXPECT_TRUE(testkit::WaitForMainThreadName(pid_, "USBCOM", std::chrono::milliseconds(kBound)));
  }
  ~Reader() {
    ::kill(pid_, SIGTERM);
    int status = 0;
    ::waitpid(pid_, &status, 0);
    // Still running until stopped here: a reader that ended on its own (a sanitizer's report, a
    // crash) fails the test that ran it.
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGTERM) << "readerd ended with status " << status;
  }

 private:
  pid_t pid_ = -1;
};

void Key(int fd, bool down) {
  input_event events[2] = {};
  events[0].type = EV_KEY;
  events[0].code = KEY_BACK;
  events[0].value = down ? 1 : 0;
  events[1].type = EV_SYN;
  Write(fd, std::string(reinterpret_cast<char const*>(events), sizeof events));
}

// The text a US desktop types for the reports that come until `expected`'s length is typed.
std::string TypedUntil(int fd, std::string const& expected, int ms = kBound) {
  testkit::HidReplayer keyboard("us");
  EXPECT_TRUE(keyboard.Ok());
  auto const end = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
  std::string typed;
  while (typed.size() < expected.size()) {
    int const left = static_cast<int>(
        std::chrono::duration_cast<std::chrono::milliseconds>(end - std::chrono::steady_clock::now()).count());
    if (left <= 0) break;
    std::string const reports = ReadFor(fd, left, 8);
    keyboard.FeedBytes(reinterpret_cast<unsigned char const*>(reports.data()), reports.size());
    typed = keyboard.Utf8();
  }
  return typed;
}

struct Device {
  testkit::HostsimRoot root;
  int usb = root.MakePty("/dev/ttyGS0");
  int keys = root.MakeFifo("/dev/input/event0");
  testkit::HostsimRoot::HidGadget hid = root.MakeHidGadget();
  Device() {
    for (char const* led : {"led_goodread", "led_error", "led_aim", "buzzer"}) {
      for (char const* attribute : {"/brightness", "/active_low", "/frequency"}) {
        root.WriteFile(std::string("/sys/class/leds/") + led + attribute, "0\n");
      }
    }
    for (char const* f : {"export", "pwm1/period", "pwm1/duty_cycle", "pwm1/enable"}) {
      root.WriteFile(std::string("/sys/class/pwm/pwmchip0/") + f, "0");
    }
  }
};

TEST(ReaderEndToEnd, SerialCommandsAndSavedSettings) {
  Device d;
  {
    Reader reader(d.root);
    EXPECT_FALSE(d.root.Exists("/dev/ttyS9"));  // no UART terminal: no thread, and no file made
    Write(d.usb, "\x1BZ1\r");
    EXPECT_EQ(ReadUntil(d.usb, "KQLM0002\r"), "KQLM0002\r");
    Write(d.usb, "\x1Bset \"universal_response\":true\r");
    EXPECT_EQ(ReadUntil(d.usb, "\x06"), "\x06");
    Write(d.usb, "\x1BZ2\r");
    EXPECT_EQ(ReadUntil(d.usb, "\x06"), "\x06");
    EXPECT_NE(d.root.ReadFile("/data/properties").find("universal_response"), std::string::npos);
  }
  Reader again(d.root);
  Write(d.usb, "\x1BZ1\r");
  EXPECT_EQ(ReadUntil(d.usb, "KQLM0002\r\x06"), "KQLM0002\r\x06");  // the saved setting came back
}

TEST(ReaderEndToEnd, StartupIndicationLedBeforeBeep) {
  Device d;
  {
    Reader reader(d.root);
    Write(d.usb, "\x1Bset \"indicator\":{\"led\":{\"startup\":{\"enable\":true}},\"buzzer\":{\"startup\":{\"enable\":true}}}\r");
    EXPECT_EQ(ReadUntil(d.usb, "\x06"), "\x06");
    Write(d.usb, "\x1BZ2\r");
    // Frames run in turn: the answer to the next one follows the save.
    Write(d.usb, "\x1BZ1\r");
    EXPECT_EQ(ReadUntil(d.usb, "KQLM0002\r"), "KQLM0002\r");
  }
  std::size_t const before = d.root.Log("sysfs").size();
  Reader again(d.root);
  std::int64_t led = -1, beep = -1;
  // The indications play on their own threads: wait for both to switch on.
  WaitUntil([&] {
    std::vector<testkit::LogRecord> const log = d.root.Log("sysfs");
    for (std::size_t i = before; i < log.size(); ++i) {
      bool const on = !log[i].values.empty() && log[i].values[0] != "0";
      if (!on) continue;
      if (led < 0 && log[i].path == "/sys/class/leds/led_goodread/brightness") led = log[i].us;
      if (beep < 0 && log[i].path == "/sys/class/leds/buzzer/brightness") beep = log[i].us;
    }
    return led >= 0 && beep >= 0;
  });
  ASSERT_GE(led, 0);
  ASSERT_GE(beep, 0);
  EXPECT_LE(led, beep);
}

TEST(ReaderEndToEnd, UartChannelOnlyWithATerminal) {
  Device d;
  int const uart = d.root.MakePty("/dev/ttyS9");
  Reader reader(d.root);
  Write(uart, "\x1BZ1\r");  // kept by the port while the UART thread waits its second
  EXPECT_EQ(ReadUntil(uart, "KQLM0002\r"), "KQLM0002\r");
}

TEST(ReaderEndToEnd, TriggerReadsACameraScene) {
  Device d;
  testkit::SceneOptions o;
  o.symbology = BARCODE_CODE128;
  o.data = "E2E-128";
  o.module = 2.6;
  o.angle = 5;
  o.blur = 0.9;
  o.noise = 6;
  o.bar_height = 40;
  testkit::Scene scene = testkit::RenderScene(o);
  ASSERT_TRUE(scene.ok) << scene.error;
  std::string const image = d.root.folder() + "/scene.png";
  ASSERT_TRUE(testkit::WritePng(scene.frame, image));
  std::string const blank = d.root.folder() + "/blank.png";
  testkit::Frame empty;
  for (auto& p : empty.pixels) p = 700;
  ASSERT_TRUE(testkit::WritePng(empty, blank));

  struct Row {
    int interface;
  } const rows[] = {{9}, {10}};
  std::string const label = "E2E-128\r";
  for (Row const& row : rows) {
    SCOPED_TRACE(row.interface);
    d.root.WriteFile("/data/settings", "{\"factorysettings\":{\"interface\":" + std::to_string(row.interface) + "}}");
    Reader reader(d.root, image);
    // Held until the label comes, and held on: still one label, and none after the release.
    Key(d.keys, true);
    if (row.interface == 9) {
      EXPECT_EQ(ReadUntil(d.usb, label), label);
      EXPECT_EQ(ReadFor(d.usb, 500), "");
      Key(d.keys, false);
      EXPECT_EQ(ReadFor(d.usb, 500), "");
    } else {
      EXPECT_EQ(TypedUntil(d.hid.reports, label), label);
      EXPECT_EQ(TypedUntil(d.hid.reports, "more", 500), "");
      Key(d.keys, false);
      EXPECT_EQ(TypedUntil(d.hid.reports, "more", 500), "");
    }
  }

  // A picture without a code: the no-label text once the read time after the release ends, and
  // nothing while that text is empty (as it is by default).
  d.root.WriteFile("/data/settings", "{\"factorysettings\":{\"interface\":9}}");
  Reader reader(d.root, blank);
  Write(d.usb, "\x1Bset \"string\":{\"error_message\":{\"no_label\":\"NOREAD\"}}\r");
  EXPECT_EQ(ReadUntil(d.usb, "\x06"), "\x06");
  Key(d.keys, true);
  Key(d.keys, false);
  EXPECT_EQ(ReadUntil(d.usb, "NOREAD"), "NOREAD");
  Write(d.usb, "\x1Bset \"string\":{\"error_message\":{\"no_label\":\"\"}}\r");
  EXPECT_EQ(ReadUntil(d.usb, "\x06"), "\x06");
  Key(d.keys, true);
  Key(d.keys, false);
  EXPECT_EQ(ReadFor(d.usb, 1000), "");
}

// The postal decoder is installed by the application: a KIX symbol reads once its switch is on.
TEST(ReaderEndToEnd, TriggerReadsAPostalSymbol) {
  Device d;
  testkit::SceneOptions o;
  o.symbology = BARCODE_KIX;
  o.data = "1231FZ13XHS";
  o.module = 2.2;
  o.blur = 0.5;
  o.noise = 4;
  o.quiet_zone = 6;
  testkit::Scene scene = testkit::RenderScene(o);
  ASSERT_TRUE(scene.ok) << scene.error;
  std::string const image = d.root.folder() + "/kix.png";
  ASSERT_TRUE(testkit::WritePng(scene.frame, image));
  d.root.WriteFile("/data/settings", "{\"factorysettings\":{\"interface\":9}}");
  Reader reader(d.root, image);
  // Off by default: the press ends without a label.
  Write(d.usb, "\x1Bset \"string\":{\"error_message\":{\"no_label\":\"NOREAD\"}}\r");
  EXPECT_EQ(ReadUntil(d.usb, "\x06"), "\x06");
  Key(d.keys, true);
  Key(d.keys, false);
  EXPECT_EQ(ReadUntil(d.usb, "NOREAD"), "NOREAD");
  Write(d.usb, "\x1Bset \"read\":{\"netherlands_kix\":true}\r");
  EXPECT_EQ(ReadUntil(d.usb, "\x06"), "\x06");
  Key(d.keys, true);
  EXPECT_EQ(ReadUntil(d.usb, "1231FZ13XHS\r"), "1231FZ13XHS\r");
  Key(d.keys, false);
}

// The OCR add-on is installed by the application: a passport's zone reads once its switch is on,
// its 88 bytes with the passport identifier's suffix.
TEST(ReaderEndToEnd, TriggerReadsATravelDocumentZone) {
  Device d;
  testkit::TextOptions o;
  o.manifest = OCR_MANIFEST;
  o.table = "OCR_B";
  o.text = "P<UTOERIKSSON<<ANNA<MARIA<<<<<<<<<<<<<<<<<<<\nL898902C36UTO7408122F1204159ZE184226B<<<<<10";
  o.height = 14;
  o.pitch = 0.95;
  o.scene.angle = 3;
  o.scene.blur = 0.4;
  o.scene.noise = 5;
  testkit::TextScene zone = testkit::RenderText(o);
  ASSERT_TRUE(zone.ok) << zone.error;
  std::string const image = d.root.folder() + "/zone.png";
  ASSERT_TRUE(testkit::WritePng(zone.frame, image));
  d.root.WriteFile("/data/settings", "{\"factorysettings\":{\"interface\":9}}");
  Reader reader(d.root, image);
  Write(d.usb, "\x1Bset \"read\":{\"machine_readable_passports\":true}\r");
  EXPECT_EQ(ReadUntil(d.usb, "\x06"), "\x06");
  std::string const zoneText =
      "P<UTOERIKSSON<<ANNA<MARIA<<<<<<<<<<<<<<<<<<<L898902C36UTO7408122F1204159ZE184226B<<<<<10\r";
  Key(d.keys, true);  // held until the zone reads, however long the OCR takes
  EXPECT_EQ(ReadUntil(d.usb, zoneText), zoneText);
  Key(d.keys, false);
}

ino_t Inode(testkit::HostsimRoot& root, std::string const& fixed) {
  struct stat info {};
  return ::stat(root.hostPath(fixed).c_str(), &info) == 0 ? info.st_ino : 0;
}

// A 2D menu label that stores the user command line, as a QR code the camera sees.
std::string MenuLabelImage(testkit::HostsimRoot& root, std::string const& line, int index) {
  testkit::SceneOptions o;
  o.symbology = BARCODE_QRCODE;
  o.data = "@MENU_ZARN@ZZ@ EFY \"'" + line + "'\" @ZZ@NRAZ_UNEM@";
  o.module = 5;
  o.angle = 4;
  o.blur = 0.8;
  o.noise = 5;
  testkit::Scene scene = testkit::RenderScene(o);
  EXPECT_TRUE(scene.ok) << scene.error;
  std::string const image = root.folder() + "/label" + std::to_string(index) + ".png";
  EXPECT_TRUE(testkit::WritePng(scene.frame, image));
  return image;
}

// Printed labels that try to arm the boot-mode switch, factory mode or the firmware loader through
// the stored user line, and a host's reset that runs the stored lines afterwards.
TEST(ReaderEndToEnd, StoredCommandLinesNeverRunWithAHostsRights) {
  Device d;
  d.root.WriteFile("/data/settings", "{\"factorysettings\":{\"interface\":9}}");
  auto processes = [&] { return d.root.Log("process").size(); };
  char const* const lines[] = {"Z1[FEL", "Z1[Q-K", "Z1ZWZ1"};
  for (int i = 0; i < 3; ++i) {
    Reader reader(d.root, MenuLabelImage(d.root, lines[i], i));
    ino_t const started = Inode(d.root, "/data/properties");
    Key(d.keys, true);
    // The label was read (its frame ends with a save, which renames a new file into place) and
    // refused: nothing stored.
    EXPECT_TRUE(WaitUntil([&] { return Inode(d.root, "/data/properties") != started; })) << lines[i];
    Key(d.keys, false);
    EXPECT_EQ(d.root.ReadFile("/data/settings").find("cmd_line_1"), std::string::npos) << lines[i];
    Write(d.usb, "\x1B[EFZ\r");
    EXPECT_EQ(ReadUntil(d.usb, "None\r"), "None\r") << lines[i];
    Write(d.usb, "\x1B[C01\r");  // runs no stored line: no answer before the next frame's
    Write(d.usb, "\x1BZ1\r");
    EXPECT_EQ(ReadUntil(d.usb, "KQLM0002\r"), "KQLM0002\r") << lines[i];
    Write(d.usb, "\x1B[ED8\r");
    EXPECT_EQ(ReadUntil(d.usb, "U\r"), "U\r") << lines[i];
    EXPECT_EQ(processes(), 0u) << lines[i];
  }

  // Lines already kept (planted by hand, or stored by a host) run with a label's rights: at
  // start-up on defaults, on a USB CDC reader's [C01 and a UART reader's U2; the rest of each line runs.
  d.root.WriteFile("/data/settings", "{\"factorysettings\":{\"cmd_line_1\":\"Z1[FEL\",\"interface\":9}}");
  ::unlink(d.root.hostPath("/data/properties").c_str());
  {
    Reader reader(d.root);
    EXPECT_EQ(processes(), 0u);  // the lines ran at start-up (their replies go nowhere)
    Write(d.usb, "\x1B[C01\r");
    EXPECT_EQ(ReadUntil(d.usb, "KQLM0002\r"), "KQLM0002\r");
    Write(d.usb, "\x1B[EFY'Z3[Q-KZWZ1'\r");  // stored without an answer
    Write(d.usb, "\x1BZ1\r");
    EXPECT_EQ(ReadUntil(d.usb, "KQLM0002\r"), "KQLM0002\r");
    Write(d.usb, "\x1B[C01\r");
    std::string const lines = "Version:   KQLM0002\rInterface: USB-COM\rKQLM0002\r";
    EXPECT_EQ(ReadUntil(d.usb, lines), lines);
    Write(d.usb, "\x1B[ED8\r");
    EXPECT_EQ(ReadUntil(d.usb, "U\r"), "U\r");
    EXPECT_EQ(processes(), 0u);
    Write(d.usb, "\x1B[FEL\r");  // a host's own FEL still runs
    EXPECT_TRUE(WaitUntil([&] { return processes() == 1u; }));
  }
  d.root.WriteFile("/data/settings", "{\"factorysettings\":{\"cmd_line_1\":\"Z1ZW[Q-K\",\"interface\":0}}");
  int const uart = d.root.MakePty("/dev/ttyS9");
  Reader reader(d.root);
  Write(uart, "\x1BU2\r");
  EXPECT_EQ(ReadUntil(uart, "KQLM0002\r"), "KQLM0002\r");
  Write(uart, "\x1B[ED8\r");
  EXPECT_EQ(ReadUntil(uart, "U\r"), "U\r");
  EXPECT_EQ(processes(), 1u);
}

}  // namespace

}  // namespace readerd_e2e_test
