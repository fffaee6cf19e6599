// One record of output for the output interface: bytes for the serial ports, code points for the
// HID keyboard, pauses, ECI escapes and buzzer patterns, handled strictly in queue order.
#pragma once

#include <cstdint>
#include <cstring>
#include <vector>

struct OutputBufferData {
  enum Kind : std::int32_t {
    kSerial = 0,      // bytes
    kCodePoints = 1,  // auxiliary: 32-bit code points, typed through the keyboard layout
    kPause10ms = 2,   // auxiliary: one 32-bit count of 10 ms
    kEci = 3,         // bytes: an ECI escape (written like serial data; a failed write empties the queue)
    kBuzzer = 4,      // auxiliary: one 32-bit buzzer pattern
    kPauseMs = 5,     // auxiliary: one 32-bit count of ms
  };

  std::int32_t kind = kSerial;
  std::vector<unsigned char> bytes;
  std::vector<unsigned char> auxiliary;  // 32-bit values in the machine's byte order

  OutputBufferData() = default;
  explicit OutputBufferData(std::int32_t k) : kind(k) {}

  void AppendValue(std::uint32_t v) {
    unsigned char b[4];
    std::memcpy(b, &v, 4);
    auxiliary.insert(auxiliary.end(), b, b + 4);
  }
  std::size_t ValueCount() const { return auxiliary.size() / 4; }
  std::uint32_t Value(std::size_t i) const {
    std::uint32_t v;
    std::memcpy(&v, auxiliary.data() + 4 * i, 4);
    return v;
  }
  std::vector<std::uint32_t> Values() const {
    std::vector<std::uint32_t> out(ValueCount());
    for (std::size_t i = 0; i < out.size(); ++i) out[i] = Value(i);
    return out;
  }
};
