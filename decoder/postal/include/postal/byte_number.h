// Large unsigned numbers held one byte per element, least significant first, for the postal data
// values of up to 104 bits.
#pragma once

#include <cstdint>

#include "core/containers.h"

namespace DEC2DZarn {

template <unsigned N>
void ByteNumberClear(Array<unsigned, N>* v) {
  for (unsigned i = 0; i < N; ++i) (*v)[i] = 0;
}

// v = v * multiplier + addend; false on a carry out of the last byte.
template <unsigned N>
bool ByteNumberMulAdd(Array<unsigned, N>* v, unsigned multiplier, unsigned addend) {
  std::uint64_t carry = addend;
  for (unsigned i = 0; i < N; ++i) {
    carry += static_cast<std::uint64_t>((*v)[i] & 0xFF) * multiplier;
    (*v)[i] = static_cast<unsigned>(carry & 0xFF);
    carry >>= 8;
  }
  return carry == 0;
}

// v = v / divisor (divisor > 0), answering the remainder.
template <unsigned N>
unsigned ByteNumberDivide(Array<unsigned, N>* v, unsigned divisor) {
  std::uint64_t rest = 0;
  for (unsigned i = N; i-- > 0;) {
    rest = (rest << 8) | ((*v)[i] & 0xFF);
    (*v)[i] = static_cast<unsigned>(rest / divisor);
    rest %= divisor;
  }
  return static_cast<unsigned>(rest);
}

// The value when it fits 64 bits.
template <unsigned N>
bool ByteNumberToU64(const Array<unsigned, N>& v, std::uint64_t* out) {
  std::uint64_t value = 0;
  for (unsigned i = N; i-- > 0;) {
    if (i >= 8 && (v[i] & 0xFF) != 0) return false;
    if (i < 8) value = (value << 8) | (v[i] & 0xFF);
  }
  *out = value;
  return true;
}

}  // namespace DEC2DZarn
