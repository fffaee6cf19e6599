// Byte sources and sinks of the settings library and the command channels. Parsing needs exactly
// one byte of look-ahead; no stream here buffers more or allocates.
#pragma once

namespace zarn_configuration {

class InputStream {
 public:
  // Delivers the next byte; false at the end of the input.
  virtual bool Read(char& c) = 0;
  // Repeats Read(char&) until it fails or size bytes were stored; answers the count stored.
  virtual unsigned Read(void* data, unsigned size);

 protected:
  ~InputStream() = default;
};

class OutputStream {
 public:
  virtual bool Write(char c) = 0;
  // Byte by byte through Write(char), stopping at the first refusal; answers the count written.
  virtual unsigned Write(void const* data, unsigned size);
  // A zero-terminated text without its terminator; true when every byte was taken.
  virtual bool Write(char const* text);
  virtual bool Flush() = 0;

 protected:
  ~OutputStream() = default;
};

// One byte of look-ahead over another stream; every parser of the library reads through one.
class PeekTakeInputStream : public InputStream {
 public:
  explicit PeekTakeInputStream(InputStream& in) : in_(&in) {}
  bool Read(char& c) override { return Take(c); }
  unsigned Read(void* data, unsigned size) override;
  bool Take(char& c);
  bool Peek(char& c);

 private:
  InputStream* in_;
  bool peeked_ = false;
  bool ended_ = false;
  char current_ = 0;
};

// Delivers another stream's bytes up to a terminator, which it consumes but never delivers.
class InputUntilStream : public InputStream {
 public:
  InputUntilStream(InputStream& in, char terminator) : in_(&in), terminator_(terminator) {}
  using InputStream::Read;
  bool Read(char& c) override;

 private:
  InputStream* in_;
  char terminator_;
  bool done_ = false;
};

// The filter of all JSON writing: drops a comma that directly follows "[" or "{", so the object
// writer can put "," before every member.
class JSONOutputStream : public OutputStream {
 public:
  explicit JSONOutputStream(OutputStream& out) : out_(&out) {}
  JSONOutputStream(JSONOutputStream const& other) = default;
  using OutputStream::Write;
  bool Write(char c) override;
  bool Flush() override;

 private:
  OutputStream* out_;
  char last_ = 0;
};

// Writes into a fixed buffer and refuses bytes once it is full.
class MemoryOutputStream : public OutputStream {
 public:
  MemoryOutputStream(char* buffer, unsigned capacity) : buffer_(buffer), capacity_(capacity) {}
  using OutputStream::Write;
  bool Write(char c) override;
  bool Flush() override { return true; }
  unsigned Size() const { return position_; }

 private:
  char* buffer_;
  unsigned capacity_;
  unsigned position_ = 0;
};

}  // namespace zarn_configuration
