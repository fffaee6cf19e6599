/*
 * Owns one file descriptor and reaches the system through the platform wrappers. A path can be set
 * or opened only while the object is closed, and the destructor closes what is still open. Reads
 * and writes return a byte count or a negated errno, and -EINVAL when nothing is open.
 */
#include "devices/file.h"

#include <cerrno>
#include <fcntl.h>
#include <poll.h>

#include "platform/platform.h"

File::~File() { close(); }

bool File::exists(const std::string& path) {
  struct stat info {};
  return platform::stat(path.c_str(), &info) == 0;
}

void File::setFileName(const std::string& path) {
  if (!isOpen()) path_ = path;
}

bool File::open(eOpenMode mode, int extraFlags) {
  if (path_.empty() || isOpen()) return false;
  if (mode < eRead || mode > eReadWrite) return false;
  // Turns modes 1, 2 and 3 into 0, 1 and 2, which are O_RDONLY, O_WRONLY and O_RDWR. The 0666
  // below matters only when extraFlags creates the file.
  const int flags = (static_cast<int>(mode) & 3) - 1;
  const int fd = platform::open(path_.c_str(), flags | extraFlags, 0666);
  if (fd < 0) {
    lastError_ = -errno;
    return false;
  }
  fd_ = fd;
  mode_ = mode;
  lastError_ = 0;
  return true;
}

bool File::open(const std::string& path, eOpenMode mode, int extraFlags) {
  if (isOpen()) return false;
  path_ = path;
  return open(mode, extraFlags);
}

int File::close() {
  // The exchange hands the descriptor to one caller only, so a repeated close returns 0 and cannot
  // close a reused number.
  const int fd = fd_.exchange(-1);
  if (fd < 0) return 0;
  mode_ = eClosed;
  return platform::close(fd);
}

int File::read(unsigned char* buffer, std::size_t length) {
  const int fd = fd_;
  if (fd < 0) return -EINVAL;
  std::size_t done = 0;
  while (done < length) {
    const ssize_t n = platform::read(fd, buffer + done, length - done);
    // An error after some bytes ends the loop and yields the short count; the errno is reported
    // only when nothing was read.
    if (n < 0 && done == 0) return -errno;
    if (n <= 0) break;
    done += static_cast<std::size_t>(n);
  }
  return static_cast<int>(done);
}

void File::waitWritable() {
  struct pollfd p {};
  p.fd = fd_;
  p.events = POLLOUT;
  // Waits at most 100 ms and ignores the result, as the callers retry the write either way.
  platform::poll(&p, 1, 100);
}

int File::write(ByteSpan bytes) {
  const int fd = fd_;
  if (fd < 0) return -EINVAL;
  std::size_t done = 0;
  while (done < bytes.size) {
    const ssize_t n = platform::write(fd, bytes.data + done, bytes.size - done);
    if (n < 0 && errno == EAGAIN) {
      waitWritable();
      continue;
    }
    if (n < 0 && done == 0) return -errno;
    if (n <= 0) break;
    done += static_cast<std::size_t>(n);
  }
  return static_cast<int>(done);
}

int File::write(const std::string& text) {
  return write(ByteSpan(reinterpret_cast<const unsigned char*>(text.data()), text.size()));
}

int File::write(unsigned char byte) { return write(&byte, 1u); }

// Returns after one successful system write, so the count may be short, unlike the span overload,
// which continues with the rest.
int File::write(unsigned char const* data, unsigned int length) {
  const int fd = fd_;
  if (fd < 0) return -EINVAL;
  if (length == 0) return 0;
  for (;;) {
    const ssize_t n = platform::write(fd, data, length);
    if (n >= 0) return static_cast<int>(n);
    if (errno != EAGAIN) return -errno;
    waitWritable();
  }
}
