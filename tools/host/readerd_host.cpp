// readerd-host: runs the real readerd on this machine in a fresh simulated device and shows what a
// host receives. The camera shows image files; the trigger key is pressed from here.
//   readerd-host [--hid] IMAGE...   one trigger press per image (the reader restarts per image)
//   -c COMMAND (repeatable) is evaluated by each reader started, after its start-up and before any
//   press: e.g. -c 'set "read":{"code11":true}' (the settings last as long as the reader)
//   readerd-host -i [--hid] IMAGE...  interactive: the reader's serial ports are relayed to ports of
//                                     the user's own (printed, for picocom or screen) and the traffic
//                                     is shown; Enter presses the trigger, Enter again releases, each
//                                     press showing the next picture; Ctrl-C ends the reader
// --hid makes the reader a USB HID keyboard (its reports are shown as the text a US desktop types).
// The temporary root folder is removed on every way out, Ctrl-C included.
#include <fcntl.h>
#include <linux/input.h>
#include <poll.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <climits>
#include <cstdio>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "hostsim_harness.h"
#include "imagefile/image_io.h"
#include "support/hid_replay.h"

namespace {

// How long the reader may take to start, answer or read a picture before it is given up on.
constexpr std::chrono::milliseconds kBound(60000);

volatile sig_atomic_t interrupted = 0;
int wakeWrite = -1;  // self-pipe: a signal wakes the interactive loop's poll

void OnSignal(int) {
  interrupted = 1;
  if (wakeWrite >= 0) {
    char const c = 0;
    [[maybe_unused]] ssize_t const n = ::write(wakeWrite, &c, 1);
  }
}

char const kUsage[] =
    "usage: readerd-host [-i] [--hid] [-c COMMAND]... [--] IMAGE...\n"
    "  IMAGE...  pictures the camera shows (PNG, PGM, JPEG); one trigger press per picture\n"
    "  -i        interactive: serial ports of your own for picocom or screen, Enter presses and\n"
    "            releases the trigger (each press shows the next picture), Ctrl-C ends\n"
    "  --hid     the reader is a USB HID keyboard (shown as the text a US desktop types)\n"
    "  -c COMMAND  a command frame (ESC COMMAND CR) the reader evaluates before any press\n";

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

// One read of what poll found waiting (the HID gadget's FIFO blocks when empty).
std::string ReadNow(int fd) {
  char buffer[4096];
  ssize_t const n = ::read(fd, buffer, sizeof buffer);
  return n > 0 ? std::string(buffer, static_cast<std::size_t>(n)) : std::string();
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

void WriteAll(int fd, std::string const& bytes) {
  std::size_t done = 0;
  for (int tries = 0; done < bytes.size() && tries < 100; ++tries) {
    ssize_t const n = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (n > 0) {
      done += static_cast<std::size_t>(n);
    } else if (n < 0 && errno != EAGAIN && errno != EINTR) {
      break;
    } else {
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
  }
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

// A pty of the user's own, relayed to one of the reader's ports: the user's program opens `path`.
struct UserPort {
  char const* name = "";
  int reader = -1;  // the reader's port, its master side
  int master = -1;
  int slave = -1;   // kept open so the master stays readable between user programs
  std::string path;

  bool Open(char const* portName, int readerSide) {
    name = portName;
    reader = readerSide;
    master = ::posix_openpt(O_RDWR | O_NOCTTY | O_NONBLOCK);
    if (master < 0 || ::grantpt(master) != 0 || ::unlockpt(master) != 0) return false;
    char const* slaveName = ::ptsname(master);
    if (slaveName == nullptr) return false;
    path = slaveName;
    slave = ::open(slaveName, O_RDWR | O_NOCTTY | O_NONBLOCK);
    if (slave < 0) return false;
    // Raw until the user's program sets its own mode: no echo, no line editing, bytes as typed.
    termios t{};
    if (::tcgetattr(slave, &t) == 0) {
      ::cfmakeraw(&t);
      ::tcsetattr(slave, TCSANOW, &t);
    }
    return true;
  }

  ~UserPort() {
    if (slave >= 0) ::close(slave);
    if (master >= 0) ::close(master);
  }
};

struct Device {
  testkit::HostsimRoot root;
  int usb = -1;
  int uart = -1;
  int keys = -1;
  testkit::HostsimRoot::HidGadget hid;
  testkit::HidReplayer keyboard{"us"};
  std::vector<std::string> pictures;  // links in the root to the given files
  std::string shownFile;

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
    ::mkdir(root.hostPath("/camera").c_str(), 0777);
    shownFile = root.hostPath("/camera/shown");
  }

  // The camera's list separates files by ':', so it names links in the root, not the files.
  bool AddPicture(std::string const& file) {
    char absolute[PATH_MAX];
    if (::realpath(file.c_str(), absolute) == nullptr) return false;
    std::string const link = root.hostPath("/camera/" + std::to_string(pictures.size()));
    if (::symlink(absolute, link.c_str()) != 0) return false;
    pictures.push_back(link);
    return true;
  }

  // Written whole and renamed into place: the camera reads it on every frame.
  void ShowPicture(std::size_t picture) {
    std::string const next = shownFile + ".new";
    FILE* f = std::fopen(next.c_str(), "w");
    if (f == nullptr) return;
    std::fprintf(f, "%zu\n", picture);
    std::fclose(f);
    ::rename(next.c_str(), shownFile.c_str());
  }

  std::vector<std::string> commands;  // sent to every reader started, on the UART (every model has it)
  bool refused = false;

  pid_t Start(std::string const& reader, std::string const& images) {
    pid_t const pid = ::fork();
    if (pid == 0) {
      ::setenv("READERD_HOSTSIM_ROOT", root.folder().c_str(), 1);
      ::setenv("READERD_HOSTSIM_CAMERA", images.c_str(), 1);
      ::setenv("READERD_HOSTSIM_CAMERA_SHOW", shownFile.c_str(), 1);
      ::execl(reader.c_str(), reader.c_str(), static_cast<char*>(nullptr));
      std::perror("readerd");
      _exit(127);
    }
    // Every port is set up once the reader serves its USB CDC port; a slow machine takes longer.
    if (!testkit::WaitForMainThreadName(pid, "USBCOM", kBound)) {
      std::fprintf(stderr, "readerd-host: the reader did not start\n");
      refused = true;
      return pid;
    }
    for (std::string const& command : commands) {
      WriteAll(uart, "\x1b" + command + "\r");
      std::string const answer = ReadAvailable(uart, static_cast<int>(kBound.count()));
      if (answer.empty() || answer[0] != '\x06') {
        std::fprintf(stderr, "readerd-host: the reader refused %s\n", command.c_str());
        refused = true;
      }
    }
    return pid;
  }

  void Stop(pid_t pid) {
    if (pid <= 0) return;
    ::kill(pid, SIGTERM);
    ::waitpid(pid, nullptr, 0);
  }

  // HID reports as typed text, a line per Enter or per pause in the typing (flush); nothing when the
  // reports typed nothing (key releases).
  std::string typed;
  void ShowReports(std::string const& reports, bool flush) {
    if (!reports.empty()) {
      keyboard.FeedBytes(reinterpret_cast<unsigned char const*>(reports.data()), reports.size());
      typed += keyboard.Utf8();
      keyboard.ClearText();
    }
    std::size_t end;
    while ((end = typed.find_first_of("\r\n")) != std::string::npos) {
      std::printf("USB HID: %s\n", Visible(typed.substr(0, end + 1)).c_str());
      typed.erase(0, end + 1);
    }
    if (flush && !typed.empty()) {
      std::printf("USB HID: %s\n", Visible(typed).c_str());
      typed.clear();
    }
  }

  // Waits until the host has something from the reader (a signal cuts it short).
  bool WaitForOutput(std::chrono::milliseconds bound) {
    auto const end = std::chrono::steady_clock::now() + bound;
    while (!interrupted) {
      auto const left = std::chrono::duration_cast<std::chrono::milliseconds>(end - std::chrono::steady_clock::now());
      if (left.count() <= 0) return false;
      pollfd fds[3] = {{usb, POLLIN, 0}, {uart, POLLIN, 0}, {hid.reports, POLLIN, 0}};
      if (::poll(fds, 3, static_cast<int>(std::min<long long>(left.count(), 100))) > 0) return true;
    }
    return false;
  }

  // Keeps the trigger pressed for as long as the reader may still send something for the picture,
  // measured by what its decode thread does, not by the clock, so a slow machine gets as far as a
  // fast one. After a label: until the decoder is through with that frame (a product key follows
  // its Code 128 from the same frame), which it shows by giving up the processor between frames,
  // and the output thread is idle. Without one: until the decoder has decoded the picture again
  // and again (many frames ended, or three seconds of its processor time when each frame is slow).
  void HoldForLabels(pid_t pid) {
    auto const pressed = std::chrono::steady_clock::now();
    testkit::ThreadLook const atPress = testkit::LookAtThread(pid, "DECODE");
    bool labelled = false;
    testkit::ThreadLook atLabel;
    while (!interrupted && std::chrono::steady_clock::now() - pressed < kBound) {
      if (WaitForOutput(std::chrono::milliseconds(20))) {
        Show(10);
        labelled = true;
        atLabel = testkit::LookAtThread(pid, "DECODE");
        continue;
      }
      testkit::ThreadLook const decode = testkit::LookAtThread(pid, "DECODE");
      if (!decode.found) return;
      if (labelled) {
        if (decode.voluntarySwitches >= atLabel.voluntarySwitches + 3 && testkit::LookAtThread(pid, "OUTPUT").waiting) return;
      } else if (decode.processorMs - atPress.processorMs >= 3000 ||
                 (std::chrono::steady_clock::now() - pressed >= std::chrono::milliseconds(1500) &&
                  decode.voluntarySwitches - atPress.voluntarySwitches >= 30)) {
        return;
      }
    }
  }

  void Show(int waitMs) {
    std::string const cdc = ReadAvailable(usb, waitMs);
    std::string const serial = ReadAvailable(uart, 10);
    std::string const reports = ReadAvailable(hid.reports, 10);
    if (!cdc.empty()) std::printf("USB CDC: %s\n", Visible(cdc).c_str());
    if (!serial.empty()) std::printf("UART:    %s\n", Visible(serial).c_str());
    ShowReports(reports, true);
    std::fflush(stdout);
  }
};

std::string Basename(std::string const& path) { return path.substr(path.rfind('/') + 1); }

int Interactive(Device& device, std::string const& reader, std::vector<std::string> const& images, bool hidInterface) {
  int wake[2];
  if (::pipe2(wake, O_CLOEXEC | O_NONBLOCK) != 0) return 1;
  wakeWrite = wake[1];
  std::string list;
  for (std::string const& link : device.pictures) list += (list.empty() ? "" : ":") + link;
  device.ShowPicture(0);
  pid_t const pid = device.Start(reader, list);
  if (device.refused) {
    device.Stop(pid);
    return 1;
  }
  // A keyboard model has no USB CDC port; the UART takes commands in both.
  UserPort usbPort, uartPort;
  std::vector<UserPort*> ports;
  if (!hidInterface) {
    if (!usbPort.Open("USB CDC", device.usb)) std::perror("pty");
    ports.push_back(&usbPort);
  }
  if (!uartPort.Open("UART", device.uart)) std::perror("pty");
  ports.push_back(&uartPort);

  std::printf("readerd runs (pid %d) in %s\n", pid, device.root.folder().c_str());
  for (UserPort* p : ports) std::printf("%s port: %s   (picocom %s, or screen)\n", p->name, p->path.c_str(), p->path.c_str());
  std::printf("Enter presses the trigger, Enter again releases it; Ctrl-C ends the reader.\n");
  if (images.size() > 1) std::printf("Each press shows the next picture, starting with %s.\n", Basename(images[0]).c_str());
  std::fflush(stdout);

  bool down = false, stdinOpen = true;
  char lastInput = 0;
  std::size_t presses = 0;
  while (!interrupted) {
    std::vector<pollfd> fds;
    fds.push_back({wake[0], POLLIN, 0});
    fds.push_back({stdinOpen ? STDIN_FILENO : -1, POLLIN, 0});
    fds.push_back({device.hid.reports, POLLIN, 0});
    for (UserPort* p : ports) {
      fds.push_back({p->reader, POLLIN, 0});
      fds.push_back({p->master, POLLIN, 0});
    }
    if (hidInterface) fds.push_back({device.usb, POLLIN, 0});
    // While typed text waits for its Enter, a pause of 200 ms ends its line.
    int const ready = ::poll(fds.data(), fds.size(), device.typed.empty() ? -1 : 200);
    if (ready < 0) {
      if (errno == EINTR) continue;
      break;
    }
    if (ready == 0) device.ShowReports(std::string(), true);
    if (fds[1].revents & (POLLIN | POLLHUP)) {
      char buffer[256];
      ssize_t const n = ::read(STDIN_FILENO, buffer, sizeof buffer);
      if (n <= 0) {
        stdinOpen = false;
        break;
      }
      for (ssize_t i = 0; i < n; ++i) {
        bool const crlf = buffer[i] == '\n' && lastInput == '\r';
        lastInput = buffer[i];
        if ((buffer[i] != '\n' && buffer[i] != '\r') || crlf) continue;
        down = !down;
        // The next picture is put in front of the camera on the release: the reader may take a
        // frame from just before a press.
        if (down) {
          std::printf("trigger pressed: the camera shows %s\n", images[presses % images.size()].c_str());
        } else {
          device.ShowPicture(++presses % images.size());
          std::printf("trigger released\n");
        }
        std::fflush(stdout);
        Key(device.keys, down);
      }
    }
    if (fds[2].revents & POLLIN) device.ShowReports(ReadNow(device.hid.reports), false);
    for (std::size_t k = 0; k < ports.size(); ++k) {
      UserPort& p = *ports[k];
      if (fds[3 + 2 * k].revents & POLLIN) {
        std::string const bytes = ReadNow(p.reader);
        if (!bytes.empty()) {
          std::printf("%s to host: %s\n", p.name, Visible(bytes).c_str());
          WriteAll(p.master, bytes);
        }
      }
      if (fds[4 + 2 * k].revents & POLLIN) {
        std::string const bytes = ReadNow(p.master);
        if (!bytes.empty()) {
          std::printf("%s to reader: %s\n", p.name, Visible(bytes).c_str());
          WriteAll(p.reader, bytes);
        }
      }
    }
    if (hidInterface && (fds.back().revents & POLLIN)) {
      std::string const bytes = ReadNow(device.usb);
      if (!bytes.empty()) std::printf("USB CDC: %s\n", Visible(bytes).c_str());
    }
    std::fflush(stdout);
  }
  device.ShowReports(std::string(), true);
  if (down) Key(device.keys, false);
  device.Stop(pid);
  wakeWrite = -1;
  ::close(wake[0]);
  ::close(wake[1]);
  if (interrupted) std::printf("\nreaderd ended\n");
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  bool interactive = false, hidInterface = false, options = true;
  std::vector<std::string> images, commands;
  for (int i = 1; i < argc; ++i) {
    std::string const a = argv[i];
    if (options && a == "--") {
      options = false;
    } else if (options && (a == "-h" || a == "--help")) {
      std::fputs(kUsage, stdout);
      return 0;
    } else if (options && a == "-i") {
      interactive = true;
    } else if (options && a == "--hid") {
      hidInterface = true;
    } else if (options && a == "-c" && i + 1 < argc) {
      commands.push_back(argv[++i]);
    } else if (options && a.size() > 1 && a[0] == '-') {
      std::fprintf(stderr, "readerd-host: unknown option %s\n%s", a.c_str(), kUsage);
      return 2;
    } else {
      images.push_back(a);
    }
  }
  if (images.empty()) {
    std::fputs(kUsage, stderr);
    return 2;
  }
  for (std::string const& image : images) {
    imagefile::Frame frame;
    if (!imagefile::LoadImageFile(image, frame)) {
      std::fprintf(stderr, "cannot read %s\n", image.c_str());
      return 1;
    }
  }
  std::string reader = argv[0];
  reader = reader.substr(0, reader.rfind('/') + 1) + "../../app/readerd";

  struct sigaction action{};
  action.sa_handler = OnSignal;
  sigemptyset(&action.sa_mask);
  for (int s : {SIGINT, SIGTERM, SIGHUP}) ::sigaction(s, &action, nullptr);
  ::signal(SIGPIPE, SIG_IGN);

  Device device(hidInterface);
  device.commands = commands;
  for (std::string const& image : images) {
    if (!device.AddPicture(image)) {
      std::fprintf(stderr, "cannot read %s\n", image.c_str());
      return 1;
    }
  }
  if (interactive) return Interactive(device, reader, images, hidInterface);

  for (std::size_t i = 0; i < images.size() && !interrupted; ++i) {
    pid_t const pid = device.Start(reader, device.pictures[i]);
    if (device.refused) {
      device.Stop(pid);
      return 1;
    }
    device.Show(10);  // what start-up sent
    std::printf("%s: trigger pressed\n", images[i].c_str());
    std::fflush(stdout);
    Key(device.keys, true);
    device.HoldForLabels(pid);
    Key(device.keys, false);
    if (!interrupted) device.Show(10);
    device.Stop(pid);
  }
  return interrupted ? 130 : 0;
}
