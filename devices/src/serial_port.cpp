/*
 * Runs a tty as a raw serial port whose blocking reads can be ended from another thread. open()
 * opens the device, creates a wake pipe and applies the stored line settings; the setters check a
 * value, store it and apply it at once if the port is open. readByte() polls the tty and the pipe
 * together, and close() writes to the pipe before it closes the tty, so a waiting reader returns.
 */
#include "devices/serial_port.h"

#include <cerrno>
#include <fcntl.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include "platform/platform.h"

namespace {

// A rate that is not listed becomes 115200. The setter refuses such rates beforehand, but the
// constructor stores its argument unchecked.
speed_t speedOf(std::uint32_t baudrate) {
  switch (baudrate) {
    case 600: return B600;
    case 1200: return B1200;
    case 2400: return B2400;
    case 4800: return B4800;
    case 9600: return B9600;
    case 19200: return B19200;
    case 38400: return B38400;
    case 57600: return B57600;
    default: return B115200;
  }
}

bool acceptedBaudrate(std::uint32_t baudrate) {
  // 600 and 1200 are rates the UART settings offer, so the port takes them too.
  switch (baudrate) {
    case 600: case 1200: case 2400: case 4800: case 9600: case 19200: case 38400: case 57600:
    case 115200:
      return true;
    default:
      return false;
  }
}

// The exchange lets just one caller obtain the old number, so concurrent calls cannot close it
// twice.
void closeFd(std::atomic<int>& fd) {
  const int old = fd.exchange(-1);
  if (old >= 0) platform::close(old);
}

}  // namespace

SerialPort::SerialPort(const std::string& path, std::uint32_t baudrate, std::uint8_t parity,
                       std::uint8_t datasize, std::uint8_t stopbits, std::uint32_t readTimeoutMs)
    : File(path),
      baudrate_(baudrate),
      datasize_(datasize),
      parity_(parity),
      stopbits_(stopbits),
      readTimeoutMs_(readTimeoutMs) {}

SerialPort::~SerialPort() {
  close();
  // close() leaves the read end open for a reader that may still be polling it, so it is released
  // here.
  closeFd(wakeRead_);
}

bool SerialPort::open() {
  if (fileName().empty()) return false;
  // A tty node is never created: a missing port stays missing.
  if (!File::open(eReadWrite, O_NOCTTY | O_NONBLOCK)) return false;
  int fds[2] = {-1, -1};
  if (!platform::isatty(descriptor()) || platform::pipe(fds) != 0) {
    File::close();
    return false;
  }
  // The previous wake pipe's read end stays open until now, so a reader woken by close() never
  // polls a descriptor number that may already belong to something else.
  closeFd(wakeRead_);
  wakeRead_ = fds[0];
  wakeWrite_ = fds[1];
  UpdateIoSettings();
  return true;
}

int SerialPort::close() {
  const int wake = wakeWrite_.exchange(-1);
  if (wake >= 0) {
    // The byte is not read back by readByte(), so the pipe stays readable and each reader that
    // polls it returns.
    const unsigned char x = 'x';
    ssize_t n = platform::write(wake, &x, 1);
    (void)n;
    platform::close(wake);
  }
  return File::close();
}

bool SerialPort::UpdateIoSettings() {
  const int fd = descriptor();
  termios tio{};
  if (fd < 0 || tcgetattr(fd, &tio) != 0) return false;

  tio.c_cflag &= ~static_cast<tcflag_t>(PARENB | PARODD);
  // Parity 0 is none, 1 is even and 2 is odd.
  if (parity_ == 1) tio.c_cflag |= PARENB;
  if (parity_ == 2) tio.c_cflag |= PARENB | PARODD;
  tio.c_cflag &= ~static_cast<tcflag_t>(CSIZE);
  switch (datasize_) {
    case 5: tio.c_cflag |= CS5; break;
    case 6: tio.c_cflag |= CS6; break;
    case 7: tio.c_cflag |= CS7; break;
    default: tio.c_cflag |= CS8; break;
  }
  tio.c_cflag &= ~static_cast<tcflag_t>(CSTOPB);
  // CLOCAL ignores the modem status lines, so a missing carrier does not block the port.
  tio.c_cflag |= CREAD | CLOCAL;
  if (stopbits_ != 0) tio.c_cflag |= CSTOPB;

  // Raw bytes; INPCK and IGNPAR stay as they were.
  tio.c_iflag &= ~static_cast<tcflag_t>(IGNBRK | BRKINT | PARMRK | ISTRIP | INLCR | IGNCR | ICRNL |
                                        IXON | IXANY | IXOFF);
  tio.c_oflag &= ~static_cast<tcflag_t>(OPOST);
  tio.c_cflag &= ~static_cast<tcflag_t>(CRTSCTS);
  tio.c_lflag &= ~static_cast<tcflag_t>(ECHO | ECHONL | ECHOE | ICANON | ISIG | IEXTEN);

  // VTIME counts tenths of a second in one byte, so the timeout is rounded up: 250 ms gives 349 /
  // 100 = 3, or 300 ms. Values above 25500 ms are held at 255, and 0xFFFFFFFF waits for a byte
  // without limit.
  if (readTimeoutMs_ == 0xFFFFFFFFu) {
    tio.c_cc[VMIN] = 1;
    tio.c_cc[VTIME] = 0;
  } else if (readTimeoutMs_ < 25501u) {
    tio.c_cc[VMIN] = 0;
    tio.c_cc[VTIME] = static_cast<cc_t>((readTimeoutMs_ + 99u) / 100u);
  } else {
    tio.c_cc[VMIN] = 0;
    tio.c_cc[VTIME] = 255;
  }

  const speed_t speed = speedOf(baudrate_);
  cfsetispeed(&tio, speed);
  cfsetospeed(&tio, speed);

  // Drops unread input that was received under the previous settings.
  tcflush(fd, TCIFLUSH);
  return tcsetattr(fd, TCSANOW, &tio) == 0;
}

// On a closed port the new value is just kept; the next open() applies it.
bool SerialPort::Apply() { return isOpen() ? UpdateIoSettings() : true; }

bool SerialPort::setBaudrate(std::uint32_t baudrate) {
  if (!acceptedBaudrate(baudrate)) return false;
  baudrate_ = baudrate;
  return Apply();
}

bool SerialPort::setParity(std::uint8_t parity) {
  if (parity > 2) return false;
  parity_ = parity;
  return Apply();
}

bool SerialPort::setDatasize(std::uint8_t datasize) {
  if (datasize < 5 || datasize > 8) return false;
  datasize_ = datasize;
  return Apply();
}

bool SerialPort::setStopbits(std::uint8_t stopbits) {
  // 0 selects one stop bit, 1 selects two.
  if (stopbits > 1) return false;
  stopbits_ = stopbits;
  return Apply();
}

// Returns the byte as 0 to 255, or -1 on timeout, wake-up, error or a closed port. A timeout of
// 0xFFFF waits without limit.
int SerialPort::readByte(std::uint16_t timeoutMs) {
  const int fd = descriptor();
  const int wake = wakeRead_;
  if (fd < 0 || wake < 0) return -1;
  struct pollfd fds[2] = {};
  fds[0].fd = fd;
  fds[0].events = POLLIN;
  fds[1].fd = wake;
  fds[1].events = POLLIN;
  const int timeout = timeoutMs == 0xFFFF ? -1 : static_cast<int>(timeoutMs);
  if (platform::poll(fds, 2, timeout) <= 0) return -1;
  // The wake pipe is checked before the data: once close() has run, the tty's descriptor number
  // may belong to something else and must not be read.
  if (fds[1].revents != 0) return -1;
  if ((fds[0].revents & POLLIN) == 0) return -1;
  unsigned char byte = 0;
  if (platform::read(fd, &byte, 1) != 1) return -1;
  return byte;
}

bool SerialPort::writeByte(unsigned char byte) { return write(byte) == 1; }

bool SerialPort::setDcd(bool on) {
  const int fd = descriptor();
  if (fd < 0) return false;
  int bits = 0;
  // The current lines are read first so that the word written back differs in the carrier bit
  // alone.
  if (platform::ioctl(fd, TIOCMGET, &bits) != 0) return false;
  if (on) {
    bits |= TIOCM_CD;
  } else {
    bits &= ~TIOCM_CD;
  }
  return platform::ioctl(fd, TIOCMSET, &bits) == 0;
}
