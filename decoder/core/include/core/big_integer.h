// Multi-word two's-complement integers for exact line fits and the integer square root. Word 0 is
// the least significant; arithmetic is modulo 2^(32 * count) and both operands use this count.
#pragma once

#include <cstdint>

namespace DEC2DZarn {

class CommonBigInteger {
 public:
  std::uint32_t* words;
  unsigned count;

  void CalcMostSignificantBitNumber(unsigned& n) const;
  void CalcSignedMostSignificantBitNumber(unsigned& n) const;
  bool IsSmallerThan(const CommonBigInteger& other) const;
  bool IsSignedSmallerThan(const CommonBigInteger& other) const;
  bool IsEqualTo(const CommonBigInteger& other) const;
  bool IsNegative() const { return count != 0 && (words[count - 1] & 0x80000000u) != 0; }

  void Copy(const CommonBigInteger& other);
  void Copy(unsigned value);
  void Copy(int value);
  void Copy(unsigned long long value);  // needs count >= 2
  void Copy(long long value);           // needs count >= 2

  void Add(const CommonBigInteger& other);
  void Sub(const CommonBigInteger& other);
  void Mul(const CommonBigInteger& other, CommonBigInteger& product) const;
  void LeftShift(unsigned n);
  void RightShift(unsigned n);
  void SignedRightShift(unsigned n);
  // The divisor is used as work space and restored; this becomes the remainder. A zero divisor
  // does not trap (see the tests for what it gives).
  void Div(const CommonBigInteger& divisor, CommonBigInteger& quotient);
  // Quotient rounded towards minus infinity; what is left in this is not a corrected remainder.
  void DivSign(const CommonBigInteger& divisor, CommonBigInteger& quotient);

  int GetInt() const { return static_cast<int>(words[0]); }
  unsigned GetUInt() const { return words[0]; }
  long long GetLong() const { return static_cast<long long>(GetULong()); }
  unsigned long long GetULong() const {
    return static_cast<unsigned long long>(words[0]) | (static_cast<unsigned long long>(words[1]) << 32);
  }

 private:
  void ShiftRightFill(unsigned n, std::uint32_t fill);
  void Unsigned(const CommonBigInteger& divisor, CommonBigInteger* quotient);
  void Signed(const CommonBigInteger& divisor, CommonBigInteger* quotient);
};

// A CommonBigInteger with its own storage of N words.
template <unsigned N>
class SignedBigInteger : public CommonBigInteger {
 public:
  std::uint32_t storage[N];

  SignedBigInteger() {
    words = storage;
    count = N;
    for (unsigned i = 0; i < N; ++i) storage[i] = 0;
  }
  template <typename V>
  explicit SignedBigInteger(V value) : SignedBigInteger() {
    CommonBigInteger::Copy(value);
  }
  SignedBigInteger(const SignedBigInteger& other) {
    words = storage;
    count = N;
    for (unsigned i = 0; i < N; ++i) storage[i] = other.storage[i];
  }
  SignedBigInteger& operator=(const SignedBigInteger& other) {
    for (unsigned i = 0; i < N; ++i) storage[i] = other.storage[i];
    return *this;
  }
};

}  // namespace DEC2DZarn
