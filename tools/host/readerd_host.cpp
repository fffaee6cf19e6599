// readerd-host: runs the real readerd on this machine in a fresh simulated device and shows what a
// host receives. The camera shows image files; the trigger key is pressed from here.
//   readerd-host [--hid] IMAGE...   one trigger press per image (the reader restarts per image)
//   readerd-host -i [--hid] IMAGE...  interactive: Enter presses the trigger, Enter again releases,
//                                     Ctrl-C ends the reader; the USB CDC pty path is printed for
//                                     picocom or screen
// --hid makes the reader a USB HID keyboard (its reports are shown as the text a US desktop types).
#include <linux/input.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "hostsim_harness.h"
#include "support/hid_replay.h"

namespace {

std::atomic<pid_t> readerPid{-1};

void OnInterrupt(int) {
  pid_t const pid = readerPid;
  if (pid > 0) ::kill(pid, SIGTERM);
  _exit(0);
}

std::string Visible(std::string const& bytes) {
  static char const* const names[32] = {"NUL", "SOH", "STX", "ETX", "EOT", "ENQ", "ACK", "BEL", "BS", "HT", "LF",
                                        "VT",  "FF",  "CR",  "SO",  "SI",  "DLE", "DC1", "DC2", "DC3", "DC4", "NAK",
                                        "SYN", "ETB", "CAN", "EM",  "SUB", "ESC", "FS",  "GS",  "RS",  "US"};
  std::string out;
  for (unsigned char c : bytes) {
    if (c < 32) {
      out += std::string("<") + names[c] + ">";
    } else if (c >= 127) {
      char hex[8];
      std::snprintf(hex, sizeof hex, "<%02X>", c);
      out += hex;
    } else {
      out += static_cast<char>(c);
    }
  }
  return out;
}

std::string ReadAvailable(int fd, int waitMs) {
  std::string got;
  pollfd p{fd, POLLIN, 0};
  while (::poll(&p, 1, waitMs) > 0) {
    char buffer[4096];
    ssize_t const n = ::read(fd, buffer, sizeof buffer);
    if (n <= 0) break;
    got.append(buffer, static_cast<std::size_t>(n));
    waitMs = 50;
  }
  return got;
}

void Key(int fd, bool down) {
  input_event events[2] = {};
  events[0].type = EV_KEY;
  events[0].code = KEY_BACK;
  events[0].value = down ? 1 : 0;
  events[1].type = EV_SYN;
  events[1].code = SYN_REPORT;
  if (::write(fd, events, sizeof events) != static_cast<ssize_t>(sizeof events)) std::perror("key device");
}

struct Device {
  testkit::HostsimRoot root;
  int usb = -1;
  int uart = -1;
  int keys = -1;
  testkit::HostsimRoot::HidGadget hid;

  explicit Device(bool hidInterface) {
    usb = root.MakePty("/dev/ttyGS0");
    uart = root.MakePty("/dev/ttyS9");
    keys = root.MakeFifo("/dev/input/event0");
    hid = root.MakeHidGadget();
    for (char const* led : {"led_goodread", "led_error", "led_aim", "buzzer"}) {
      for (char const* attribute : {"/brightness", "/active_low", "/frequency"}) {
        root.WriteFile(std::string("/sys/class/leds/") + led + attribute, "0\n");
      }
    }
    std::string const chip = "/sys/class/pwm/pwmchip0/";
    for (char const* f : {"export", "pwm1/period", "pwm1/duty_cycle", "pwm1/enable"}) root.WriteFile(chip + f, "0");
    // The model: a USB CDC reader, or a keyboard.
    root.WriteFile("/data/settings", std::string("{\"factorysettings\":{\"interface\":") + (hidInterface ? "10" : "9") + "}}");
  }

  std::string PtyPath(char const* fixed) const {
    char target[256] = {};
    ssize_t const n = ::readlink(root.hostPath(fixed).c_str(), target, sizeof target - 1);
    return n > 0 ? std::string(target, static_cast<std::size_t>(n)) : root.hostPath(fixed);
  }

  pid_t Start(std::string const& reader, std::string const& images) {
    pid_t const pid = ::fork();
    if (pid == 0) {
      ::setenv("READERD_HOSTSIM_ROOT", root.folder().c_str(), 1);
      ::setenv("READERD_HOSTSIM_CAMERA", images.c_str(), 1);
      ::execl(reader.c_str(), reader.c_str(), static_cast<char*>(nullptr));
      std::perror("readerd");
      _exit(127);
    }
    readerPid = pid;
    std::this_thread::sleep_for(std::chrono::milliseconds(1500));  // start-up
    return pid;
  }

  void Stop(pid_t pid) {
    ::kill(pid, SIGTERM);
    ::waitpid(pid, nullptr, 0);
    readerPid = -1;
  }

  void Show(testkit::HidReplayer& keyboard, int waitMs) {
    std::string const cdc = ReadAvailable(usb, waitMs);
    std::string const serial = ReadAvailable(uart, 10);
    std::string const reports = ReadAvailable(hid.reports, 10);
    if (!cdc.empty()) std::printf("USB CDC: %s\n", Visible(cdc).c_str());
    if (!serial.empty()) std::printf("UART:    %s\n", Visible(serial).c_str());
    if (!reports.empty()) {
      keyboard.FeedBytes(reinterpret_cast<unsigned char const*>(reports.data()), reports.size());
      std::printf("USB HID: %s\n", Visible(keyboard.Utf8()).c_str());
      keyboard.ClearText();
    }
    std::fflush(stdout);
  }
};

}  // namespace

int main(int argc, char** argv) {
  bool interactive = false, hidInterface = false;
  std::vector<std::string> images;
  for (int i = 1; i < argc; ++i) {
    std::string const a = argv[i];
    if (a == "-i") interactive = true;
    else if (a == "--hid") hidInterface = true;
    else images.push_back(a);
  }
  if (images.empty()) {
    std::fprintf(stderr, "usage: readerd-host [-i] [--hid] IMAGE...\n");
    return 2;
  }
  std::string reader = argv[0];
  reader = reader.substr(0, reader.rfind('/') + 1) + "../../app/readerd";
  ::signal(SIGINT, OnInterrupt);
  ::signal(SIGPIPE, SIG_IGN);

  Device device(hidInterface);
  testkit::HidReplayer keyboard("us");
  if (!interactive) {
    for (std::string const& image : images) {
      pid_t const pid = device.Start(reader, image);
      device.Show(keyboard, 10);  // what start-up sent
      std::printf("%s: trigger pressed\n", image.c_str());
      Key(device.keys, true);
      std::this_thread::sleep_for(std::chrono::milliseconds(1000));
      Key(device.keys, false);
      device.Show(keyboard, 700);
      device.Stop(pid);
    }
    return 0;
  }

  std::string list;
  for (std::string const& image : images) list += (list.empty() ? "" : ":") + image;
  pid_t const pid = device.Start(reader, list);
  std::printf("readerd runs (pid %d) in %s\n", pid, device.root.folder().c_str());
  std::printf("USB CDC port: %s   (picocom %s, or screen)\n", device.PtyPath("/dev/ttyGS0").c_str(),
              device.PtyPath("/dev/ttyGS0").c_str());
  std::printf("Enter presses the trigger, Enter again releases it; Ctrl-C ends the reader.\n");
  std::fflush(stdout);
  std::thread([&] {
    for (;;) device.Show(keyboard, 200);
  }).detach();
  bool down = false;
  int c;
  while ((c = std::getchar()) != EOF) {
    if (c != '\n') continue;
    down = !down;
    Key(device.keys, down);
    std::printf("trigger %s\n", down ? "pressed" : "released");
    std::fflush(stdout);
  }
  device.Stop(pid);
  return 0;
}
