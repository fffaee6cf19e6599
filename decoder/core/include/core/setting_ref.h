// How a decoder sees its settings: each member names one setting and yields its value in the
// current bank, looked up at its first use in a scan line, so a command takes effect at the next
// line.
#pragma once

#include <atomic>
#include <cstdint>
#include <cstring>

namespace DEC2DZarn {

class SettingRef {
 public:
  using Resolve = const void* (*)(const void* handle);

  SettingRef() = default;
  SettingRef(const void* handle, Resolve resolve) : handle_(handle), resolve_(resolve != nullptr ? resolve : &Nothing) {}
  // A value that no setting backs (a constant word of the property record).
  static SettingRef Constant(const void* value) { return SettingRef(value, &Identity); }

  template <typename T>
  T Get() const {
    T value{};
    const void* at = Place();
    if (at != nullptr) std::memcpy(&value, at, sizeof(T));
    return value;
  }
  bool Bool() const { return Get<std::uint8_t>() != 0; }

  unsigned U8() const { return Get<std::uint8_t>(); }
  // Where the value lives now, for list settings read in place (nullptr: no setting backs it).
  const void* Address() const { return Place(); }
  int Enum() const { return Get<std::int32_t>(); }

  // One scan line's decoding is a round: a setting read many times in it (once per decoder and
  // start candidate) is looked up on its first read only, so all of the line sees one bank. Reads
  // outside a round look the setting up each time, so a command takes effect at the next line.
  // A round is open on the thread that opened it (handles decode side by side, each on its own
  // thread); rounds nest, and every round of the process has a number of its own, so a setting held
  // in a round on one thread is never taken for a round on another.
  class Round {
   public:
    Round() : outer_(open_) { open_ = Next(); }
    ~Round() { open_ = outer_; }
    Round(const Round&) = delete;
    Round& operator=(const Round&) = delete;

   private:
    std::uint64_t outer_;
  };

 private:
  static const void* Identity(const void* handle) { return handle; }
  // Where the value lives: looked up once per round, on every read outside one.
  // A held place never belongs to round 0, so outside a round the test below always fails.
  const void* Place() const {
    const std::uint64_t round = open_;
    if (round == round_) return at_;
    const void* at = resolve_(handle_);
    if (round != 0) at_ = at, round_ = round;
    return at;
  }
  static const void* Nothing(const void*) { return nullptr; }
  // This thread's open round, 0 when none is. __thread: constant-initialised, so a read is one load,
  // with no call to look for an initialiser (as thread_local defined elsewhere would take).
  static __thread std::uint64_t open_;
  // The last round this thread opened: the thread's own number in the top bits, a count of its own
  // below, so rounds of different threads never meet without a 64-bit atomic (a 32-bit target has
  // none) and the count never wraps back to a held one.
  static __thread std::uint64_t last_;
  static std::uint64_t Next();
  const void* handle_ = nullptr;
  Resolve resolve_ = &Nothing;  // a setting no one backs reads as zero
  mutable const void* at_ = nullptr;
  mutable std::uint64_t round_ = UINT64_MAX;
};

// The value of a /fixed_length/ node.
struct FixedLengthNode {
  std::uint32_t count;
  std::uint16_t fix[16];
  std::uint16_t min;
  std::uint16_t max;
};

// With fix entries the length must equal one of them, otherwise lie within min..max.
inline bool LengthAllowed(const SettingRef& node, unsigned length) {
  const FixedLengthNode v = node.Get<FixedLengthNode>();
  const unsigned n = v.count < 16 ? v.count : 16;
  if (n > 0) {
    for (unsigned i = 0; i < n; ++i) {
      if (v.fix[i] == length) return true;
    }
    return false;
  }
  return v.min <= length && length <= v.max;
}

// A /positive_and_negative/ setting: which of dark-on-light and light-on-dark symbols read.
enum Polarity : int { kPositive = 0, kNegative = 1, kBoth = 2 };

}  // namespace DEC2DZarn
