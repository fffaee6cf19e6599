#include "devices/gpio_keyboard.h"

#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <linux/input.h>
#include <poll.h>

#include "platform/platform.h"

namespace {

constexpr std::uint32_t kTriggerBit = 1;
constexpr std::uint32_t kAimBit = 2;
constexpr std::uint32_t kHallBit = 4;

bool keyDown(const unsigned char* bitmap, unsigned code) {
  return ((bitmap[code / 8] >> (code % 8)) & 1) != 0;
}

}  // namespace

std::atomic<std::uint32_t> GpioKeyboard::keysPressed_{0};

GpioKeyboard& GpioKeyboard::getInstance() {
  static GpioKeyboard instance;
  return instance;
}

GpioKeyboard::~GpioKeyboard() { Stop(); }

void GpioKeyboard::start() {
  if (thread_.joinable()) std::abort();
  listening_ = true;
  thread_ = std::thread([this] { Listen(); });
}

void GpioKeyboard::Stop() {
  stop_ = true;
  const int wake = wakeWrite_;
  if (wake >= 0) {
    const unsigned char x = 'x';
    ssize_t n = platform::write(wake, &x, 1);
    (void)n;
  }
  if (thread_.joinable()) thread_.join();
  for (std::atomic<int>* fd : {&wakeRead_, &wakeWrite_, &fd_}) {
    const int old = fd->exchange(-1);
    if (old >= 0) platform::close(old);
  }
}

void GpioKeyboard::Listen() {
  // Stop sets the stop flag before it looks for the wake pipe, and the pipe is published before
  // the flag is tested: either Stop wakes the poll or the loop sees the flag.
  const int fd = platform::open(path_.c_str(), O_RDONLY);
  if (fd < 0) {
    listening_ = false;
    return;
  }
  int wake[2] = {-1, -1};
  if (platform::pipe(wake) != 0) {
    platform::close(fd);
    listening_ = false;
    return;
  }
  fd_ = fd;
  wakeRead_ = wake[0];
  wakeWrite_ = wake[1];

  // Keys 0-159. A device that cannot report its state has no key down.
  unsigned char bitmap[20] = {};
  if (platform::ioctl(fd, EVIOCGKEY(sizeof bitmap), bitmap) < 0) {
    for (unsigned char& byte : bitmap) byte = 0;
  }
  const bool trigger = keyDown(bitmap, KEY_BACK);
  const bool aim = keyDown(bitmap, KEY_ESC);
  const bool hall = keyDown(bitmap, KEY_TAB);
  keysPressed_ = (trigger ? kTriggerBit : 0) | (aim ? kAimBit : 0) | (hall ? kHallBit : 0);
  if (aim) aimWakeup_(true);
  if (trigger) trigger_(true);
  if (hall) hallEffect_(true);

  while (!stop_) {
    struct pollfd fds[2] = {};
    fds[0].fd = fd;
    fds[0].events = POLLIN;
    fds[1].fd = wake[0];
    fds[1].events = POLLIN;
    if (platform::poll(fds, 2, -1) < 0) {
      if (errno == EINTR) continue;
      break;
    }
    if (fds[1].revents != 0) continue;
    if ((fds[0].revents & POLLIN) == 0) {
      // Hang-up or error without input: the device is gone.
      if ((fds[0].revents & (POLLHUP | POLLERR | POLLNVAL)) != 0) break;
      continue;
    }
    input_event event{};
    const ssize_t n = platform::read(fd, &event, sizeof event);
    if (n < 0) {
      if (errno == EINTR || errno == EAGAIN) continue;
      break;
    }
    if (n == 0) break;  // end of file: no device any more
    if (static_cast<std::size_t>(n) != sizeof event) continue;
    if (event.type != EV_KEY || static_cast<std::uint32_t>(event.value) >= 3) continue;

    std::uint32_t bit = 0;
    KeySignal* signal = nullptr;
    switch (event.code) {
      case KEY_BACK: bit = kTriggerBit; signal = &trigger_; break;
      case KEY_ESC: bit = kAimBit; signal = &aimWakeup_; break;
      case KEY_TAB: bit = kHallBit; signal = &hallEffect_; break;
      default: continue;
    }
    // The listener is the only writer, so load-then-store is enough.
    const std::uint32_t word = keysPressed_;
    const bool pressed = event.value == 1;
    keysPressed_ = pressed ? (word | bit) : (word & ~bit);
    (*signal)(pressed);
  }
  listening_ = false;
}
