#pragma once
// The host command console: the reader's command language over its settings with factory
// defaults, fed from a pipe or typed on a terminal.
#include <cstdio>

#include "settings/settings.h"

namespace readerd_console {

// Writes to a file descriptor through a small buffer, emptied at Flush and when full.
class FdOutputStream : public zarn_configuration::OutputStream {
 public:
  explicit FdOutputStream(int fd) : fd_(fd) {}
  ~FdOutputStream() { Flush(); }
  using zarn_configuration::OutputStream::Write;
  bool Write(char c) override;
  bool Flush() override;

 private:
  int fd_;
  char buffer_[4096];
  unsigned used_ = 0;
  bool failed_ = false;
};

// Reads a file descriptor through a small buffer.
class FdInputStream : public zarn_configuration::InputStream {
 public:
  explicit FdInputStream(int fd) : fd_(fd) {}
  using zarn_configuration::InputStream::Read;
  bool Read(char& c) override;

 private:
  int fd_;
  char buffer_[4096];
  unsigned size_ = 0;
  unsigned position_ = 0;
};

// Shows a reply byte by byte for a person: ACK and NAK by name, CR as a line end.
class VisibleOutputStream : public zarn_configuration::OutputStream {
 public:
  explicit VisibleOutputStream(zarn_configuration::OutputStream& out) : out_(out) {}
  using zarn_configuration::OutputStream::Write;
  bool Write(char c) override;
  bool Flush() override { return out_.Flush(); }

 private:
  zarn_configuration::OutputStream& out_;
};

// Evaluates the input as the reader evaluates its serial input; every reply byte goes to out.
void RunPipe(zarn_configuration::InputStream& in, zarn_configuration::OutputStream& out);

// Sends each line of in as one frame (ESC line CR) and shows the replies; prompts when asked to.
void RunTerminal(std::FILE* in, zarn_configuration::OutputStream& out, bool prompt);

}  // namespace readerd_console
