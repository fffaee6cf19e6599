// Aztec bit streams for the tests: characters packed most significant bit first into codewords
// with the encoder's bit stuffing and padding.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <vector>

namespace aztectest {

struct BitStream {
  std::vector<int> bits;

  BitStream& Put(unsigned value, unsigned n) {
    for (unsigned i = n; i-- > 0;) bits.push_back((value >> i) & 1u);
    return *this;
  }
  // 5-bit characters.
  BitStream& Chars(std::initializer_list<unsigned> values) {
    for (unsigned v : values) Put(v, 5);
    return *this;
  }
  BitStream& Digits(std::initializer_list<unsigned> values) {
    for (unsigned v : values) Put(v, 4);
    return *this;
  }

  // Codewords of width bits: where the first width - 1 bits are all equal the last bit is the
  // complement (stuffed); the end is padded with ones.
  std::vector<std::uint16_t> Codewords(unsigned width) const {
    std::vector<std::uint16_t> out;
    std::size_t i = 0;
    while (i < bits.size()) {
      unsigned w = 0;
      for (unsigned k = 0; k + 1 < width; ++k) w = (w << 1) | (i + k < bits.size() ? bits[i + k] : 1u);
      const unsigned top = (1u << (width - 1)) - 1;
      if (w == 0 || w == top) {
        out.push_back(static_cast<std::uint16_t>((w << 1) | (w == 0 ? 1u : 0u)));
        i += width - 1;
      } else {
        w = (w << 1) | (i + width - 1 < bits.size() ? bits[i + width - 1] : 1u);
        out.push_back(static_cast<std::uint16_t>(w));
        i += width;
      }
    }
    return out;
  }
};

}  // namespace aztectest
