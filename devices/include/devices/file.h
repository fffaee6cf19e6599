// A file descriptor bound to a path: device nodes, sysfs attributes and ttys.
#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// A read-only view of bytes to write.
struct ByteSpan {
  ByteSpan(const unsigned char* d, std::size_t n) : data(d), size(n) {}
  ByteSpan(const std::vector<unsigned char>& v) : data(v.data()), size(v.size()) {}  // NOLINT
  const unsigned char* data;
  std::size_t size;
};

class File {
 public:
  enum eOpenMode { eClosed = 0, eRead = 1, eWrite = 2, eReadWrite = 3 };

  File() = default;
  explicit File(std::string path) : path_(std::move(path)) {}
  virtual ~File();
  File(const File&) = delete;
  File& operator=(const File&) = delete;

  static bool exists(const std::string& path);

  void setFileName(const std::string& path);
  const std::string& fileName() const { return path_; }

  // Device nodes and attributes are never created: a missing node stays missing. A caller that
  // wants a file made passes O_CREAT in extraFlags.
  bool open(eOpenMode mode, int extraFlags = 0);
  bool open(const std::string& path, eOpenMode mode, int extraFlags = 0);
  int close();

  bool isOpen() const { return fd_.load() >= 0; }
  int descriptor() const { return fd_; }
  eOpenMode openMode() const { return mode_; }
  // The negated errno of the last failed open, 0 after a successful one.
  int lastError() const { return lastError_; }

  // Fills the buffer; answers the bytes read, or -errno when the first read fails.
  int read(unsigned char* buffer, std::size_t length);
  // Writes everything; answers the bytes written, or -errno when none was.
  int write(ByteSpan bytes);
  int write(const std::string& text);
  // One byte: 1 or -errno.
  int write(unsigned char byte);
  // One write call of the whole buffer: its count (possibly short) or -errno.
  int write(unsigned char const* data, unsigned int length);

 private:
  // Waits until the descriptor takes output again instead of spinning on EAGAIN.
  void waitWritable();

  std::string path_;
  // Atomic: a serial port may be closed by one thread while another waits on it.
  std::atomic<int> fd_{-1};
  eOpenMode mode_ = eClosed;
  int lastError_ = 0;
};
