// In-place strings of decoded-data characters over caller-owned arrays, windows of them, and the
// printing of numbers. Nothing here allocates: every growth is bounded by the owner's capacity.
#pragma once

#include <cstdint>
#include <cstring>

#include "formatting/decode_data_byte.h"

namespace zarn_string_library {

using Character = DecodeDataByte;

// The character's output bytes under a cleared specifier; n receives their count.
bool GetCString(Character const& c, char* buf, unsigned len, unsigned& n);
// 1 for a plain byte, 2 for a double-byte character, 0 for keys, delays and markers, 1 for the end.
unsigned GetCStringLength(Character const& c);

template <class T>
class String {
 public:
  String(T* data, unsigned capacity, unsigned start = 0, unsigned end = 0)
      : data_(data), capacity_(capacity), start_(start), end_(end) {}

  unsigned Length() const { return end_ - start_; }
  unsigned Capacity() const { return capacity_; }
  unsigned End() const { return end_; }
  T& At(unsigned pos) { return data_[start_ + pos]; }
  T const& At(unsigned pos) const { return data_[start_ + pos]; }

  bool Delete(unsigned pos, unsigned n) {
    if (n > Length() || pos + n > Length()) return false;
    std::memmove(static_cast<void*>(data_ + start_ + pos), data_ + start_ + pos + n,
                 sizeof(T) * (Length() - pos - n));
    end_ -= n;
    return true;
  }
  bool Concat(T const& c) {
    if (end_ + 1 > capacity_) return false;
    data_[end_++] = c;
    return true;
  }
  // Makes room for n characters at pos; false, with nothing changed, when they do not fit.
  bool Open(unsigned pos, unsigned n) {
    if (pos > Length() || end_ + n > capacity_) return false;
    std::memmove(static_cast<void*>(data_ + start_ + pos + n), data_ + start_ + pos, sizeof(T) * (Length() - pos));
    end_ += n;
    return true;
  }

 private:
  T* data_;
  unsigned capacity_;
  unsigned start_;
  unsigned end_;
};

template <class T>
class SubString {
 public:
  SubString(String<T>* string, unsigned start, unsigned end) : string_(string), start_(start), end_(end) {}

  unsigned Length() const { return end_ - start_; }
  unsigned Start() const { return start_; }
  unsigned End() const { return end_; }
  String<T>& Owner() { return *string_; }
  T& At(unsigned i) { return string_->At(start_ + i); }
  T const& At(unsigned i) const { return string_->At(start_ + i); }

  // One character at window position i; false when the string is full (nothing changes).
  bool Insert(unsigned i, T const& c) {
    if (i > Length() || !string_->Open(start_ + i, 1)) return false;
    string_->At(start_ + i) = c;
    ++end_;
    return true;
  }
  bool Append(T const& c) { return Insert(Length(), c); }
  bool Delete(unsigned i, unsigned n) {
    if (i + n > Length() || !string_->Delete(start_ + i, n)) return false;
    end_ -= n;
    return true;
  }
  // Room for n characters at i, for a caller that fills them at once.
  bool Open(unsigned i, unsigned n) {
    if (i > Length() || !string_->Open(start_ + i, n)) return false;
    end_ += n;
    return true;
  }

 private:
  String<T>* string_;
  unsigned start_;
  unsigned end_;
};

struct NumericFormat {
  bool sign = false;
  bool ascii = false;
  bool hex = false;
  bool bigEndian = false;
  std::uint32_t digits = 1;

  void Clear() { *this = NumericFormat(); }
  // Appends the printed number; false when out runs out of room.
  bool Print(int value, String<Character>& out) const;
  // Prints the number into window position index; false, with nothing changed, when it does not fit.
  bool Insert(int value, SubString<Character>& sub, unsigned index) const;
};

}  // namespace zarn_string_library
