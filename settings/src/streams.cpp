/*
 * Supplies the shared parts of the byte streams: block transfers built on single characters, a
 * look-ahead of one character, and filters that end at a terminator or drop a needless comma. A
 * short count from a block transfer means the stream stopped early.
 */
#include "settings/streams.h"

#include <cstring>

namespace zarn_configuration {

unsigned InputStream::Read(void* data, unsigned size) {
  char* bytes = static_cast<char*>(data);
  unsigned n = 0;
  while (n < size && Read(bytes[n])) ++n;
  return n;
}

unsigned OutputStream::Write(void const* data, unsigned size) {
  char const* bytes = static_cast<char const*>(data);
  unsigned n = 0;
  while (n < size && Write(bytes[n])) ++n;
  return n;
}

bool OutputStream::Write(char const* text) {
  unsigned length = static_cast<unsigned>(std::strlen(text));
  return Write(static_cast<void const*>(text), length) == length;
}

unsigned PeekTakeInputStream::Read(void* data, unsigned size) {
  char* bytes = static_cast<char*>(data);
  unsigned n = 0;
  while (n < size && Take(bytes[n])) ++n;
  return n;
}

bool PeekTakeInputStream::Take(char& c) {
  if (peeked_) {
    peeked_ = false;
    c = current_;
    return true;
  }
  if (in_->Read(current_)) {
    c = current_;
    return true;
  }
  current_ = 0;
  ended_ = true;
  c = 0;
  return false;
}

bool PeekTakeInputStream::Peek(char& c) {
  if (!peeked_) {
    // Set even at the end of input, so a further Peek answers false from ended_ without reading
    // again.
    peeked_ = true;
    if (!in_->Read(current_)) {
      current_ = 0;
      ended_ = true;
      return false;
    }
    c = current_;
    return true;
  }
  if (ended_) return false;
  c = current_;
  return true;
}

bool InputUntilStream::Read(char& c) {
  if (done_) return false;
  char b;
  if (!in_->Read(b)) return false;
  if (b == terminator_) {
    // The terminator is taken from the inner stream but not passed on, so the next reader there
    // starts just after it.
    done_ = true;
    return false;
  }
  c = b;
  return true;
}

bool JSONOutputStream::Write(char c) {
  // Lets a writer put a comma before each item: "[,1,2]" goes out as "[1,2]".
  if ((last_ == '[' || last_ == '{') && c == ',') {
    last_ = ',';
    return true;
  }
  if (!out_->Write(c)) return false;
  // Blanks are not remembered, so a comma after "{ " is dropped as well.
  if (static_cast<signed char>(c) >= 33) last_ = c;
  return true;
}

bool JSONOutputStream::Flush() { return out_->Flush(); }

bool MemoryOutputStream::Write(char c) {
  if (position_ >= capacity_) return false;
  buffer_[position_++] = c;
  return true;
}

}  // namespace zarn_configuration
