/*
 * Fixed-width integer arithmetic over 32-bit words, least significant word first, with negative
 * values in two's complement. Comparison, addition, subtraction and multiplication run over this
 * object's count, so the other operand needs at least as many words; only copying adapts between
 * widths. Carries out of the top word are dropped, so results wrap. Both divisions work in place:
 * they align the divisor to the dividend by bit length, then shift it back one bit per step while
 * this is reduced and the quotient fills from the low end.
 */
#include "core/big_integer.h"

namespace DEC2DZarn {

namespace {
unsigned BitLength32(std::uint32_t w) {
  unsigned n = 0;
  while (w != 0) {
    ++n;
    w >>= 1;
  }
  return n;
}

// Bit length of the words, each complemented first when invert is set.
unsigned BitLengthWords(const std::uint32_t* words, unsigned count, bool invert) {
  // Testing i before decrementing it lets the unsigned index reach word 0 and stop without
  // wrapping.
  for (unsigned i = count; i-- > 0;) {
    const std::uint32_t w = invert ? ~words[i] : words[i];
    // Words {0, 5} give 32 * 1 + 3 = 35; a value with no set bit gives 0.
    if (w != 0) return 32 * i + BitLength32(w);
  }
  return 0;
}
}  // namespace

void CommonBigInteger::CalcMostSignificantBitNumber(unsigned& n) const { n = BitLengthWords(words, count, false); }

void CommonBigInteger::CalcSignedMostSignificantBitNumber(unsigned& n) const {
  // A negative value is measured by its complement, so the sign bit is not counted: -8 complements
  // to 7 and gives 3, and -1 gives 0.
  n = BitLengthWords(words, count, IsNegative());
}

bool CommonBigInteger::IsSmallerThan(const CommonBigInteger& other) const {
  for (unsigned i = count; i-- > 0;) {
    if (words[i] != other.words[i]) return words[i] < other.words[i];
  }
  return false;
}

bool CommonBigInteger::IsSignedSmallerThan(const CommonBigInteger& other) const {
  const bool a = IsNegative(), b = other.IsNegative();
  if (a != b) return a;
  // With equal signs, two's complement values order the same way as their unsigned words.
  return IsSmallerThan(other);
}

bool CommonBigInteger::IsEqualTo(const CommonBigInteger& other) const {
  for (unsigned i = 0; i < count; ++i) {
    if (words[i] != other.words[i]) return false;
  }
  return true;
}

void CommonBigInteger::Copy(const CommonBigInteger& other) {
  const unsigned shared = count < other.count ? count : other.count;
  const std::uint32_t fill = other.IsNegative() ? 0xFFFFFFFFu : 0u;
  // A narrower source is sign-extended with fill; a wider one loses its high words.
  for (unsigned i = 0; i < count; ++i) words[i] = i < shared ? other.words[i] : fill;
}

void CommonBigInteger::Copy(unsigned value) {
  for (unsigned i = 0; i < count; ++i) words[i] = 0;
  words[0] = value;
}

void CommonBigInteger::Copy(int value) {
  const std::uint32_t fill = value < 0 ? 0xFFFFFFFFu : 0u;
  for (unsigned i = 0; i < count; ++i) words[i] = fill;
  words[0] = static_cast<std::uint32_t>(value);
}

void CommonBigInteger::Copy(unsigned long long value) {
  for (unsigned i = 0; i < count; ++i) words[i] = 0;
  // Both halves are stored unconditionally, so count must be at least 2.
  words[0] = static_cast<std::uint32_t>(value);
  words[1] = static_cast<std::uint32_t>(value >> 32);
}

void CommonBigInteger::Copy(long long value) {
  Copy(static_cast<unsigned long long>(value));
  const std::uint32_t fill = value < 0 ? 0xFFFFFFFFu : 0u;
  for (unsigned i = 2; i < count; ++i) words[i] = fill;
}

void CommonBigInteger::Add(const CommonBigInteger& other) {
  std::uint64_t carry = 0;
  for (unsigned i = 0; i < count; ++i) {
    const std::uint64_t t = static_cast<std::uint64_t>(words[i]) + other.words[i] + carry;
    words[i] = static_cast<std::uint32_t>(t);
    carry = t >> 32;
  }
}

void CommonBigInteger::Sub(const CommonBigInteger& other) {
  std::uint32_t borrow = 0;
  for (unsigned i = 0; i < count; ++i) {
    const std::uint32_t a = words[i], b = other.words[i];
    const std::uint32_t d = a - b - borrow;
    // On equal words an incoming borrow passes on: 0 - 0 - 1 gives 0xFFFFFFFF and borrows again.
    borrow = (a < b || (a == b && borrow != 0)) ? 1u : 0u;
    words[i] = d;
  }
}

void CommonBigInteger::Mul(const CommonBigInteger& other, CommonBigInteger& product) const {
  // product is cleared before the operands are read, so it must not share words with either of
  // them.
  for (unsigned j = 0; j < count; ++j) product.words[j] = 0;
  for (unsigned i = 0; i < count; ++i) {
    std::uint64_t carry = 0;
    for (unsigned j = i; j < count; ++j) {
      // The sum cannot overflow: (2^32 - 1)^2 + 2 * (2^32 - 1) is exactly 2^64 - 1.
      const std::uint64_t t =
          static_cast<std::uint64_t>(words[i]) * other.words[j - i] + product.words[j] + carry;
      product.words[j] = static_cast<std::uint32_t>(t);
      carry = t >> 32;
    }
  }
}

void CommonBigInteger::LeftShift(unsigned n) {
  if (n >= 32 * count) {
    for (unsigned i = 0; i < count; ++i) words[i] = 0;
    return;
  }
  const unsigned whole = n / 32, bits = n % 32;
  // Going from the top down reads each source word before it is overwritten; the right shift goes
  // upwards for the same reason.
  for (unsigned i = count; i-- > 0;) words[i] = i >= whole ? words[i - whole] : 0u;
  // Without this return the next loop would shift a 32-bit word by 32, which is undefined.
  if (bits == 0) return;
  for (unsigned i = count; i-- > 0;) {
    const std::uint32_t low = i > 0 ? words[i - 1] >> (32 - bits) : 0u;
    words[i] = (words[i] << bits) | low;
  }
}

void CommonBigInteger::ShiftRightFill(unsigned n, std::uint32_t fill) {
  if (n >= 32 * count) {
    for (unsigned i = 0; i < count; ++i) words[i] = fill;
    return;
  }
  const unsigned whole = n / 32, bits = n % 32;
  for (unsigned i = 0; i < count; ++i) words[i] = i + whole < count ? words[i + whole] : fill;
  if (bits == 0) return;
  for (unsigned i = 0; i < count; ++i) {
    const std::uint32_t high = i + 1 < count ? words[i + 1] : fill;
    words[i] = (words[i] >> bits) | (high << (32 - bits));
  }
}

void CommonBigInteger::RightShift(unsigned n) { ShiftRightFill(n, 0u); }

void CommonBigInteger::SignedRightShift(unsigned n) { ShiftRightFill(n, IsNegative() ? 0xFFFFFFFFu : 0u); }

// Shift-and-subtract; a zero divisor leaves this and yields all ones in the low d + 1 bits.
void CommonBigInteger::Unsigned(const CommonBigInteger& divisor, CommonBigInteger* quotient) {
  // The divisor is shifted in place despite its const reference, so it must be writable and
  // distinct from this and the quotient. 13 / 3 has d = 2: 12 is subtracted, 6 and 3 are not,
  // giving quotient bits 100 (4) and leaving remainder 1 in this.
  CommonBigInteger& work = const_cast<CommonBigInteger&>(divisor);
  if (quotient != nullptr) quotient->Copy(0u);
  unsigned a = 0, b = 0;
  CalcMostSignificantBitNumber(a);
  work.CalcMostSignificantBitNumber(b);
  const int d = static_cast<int>(a) - static_cast<int>(b);
  if (d < 0) return;
  if (d > 0) work.LeftShift(static_cast<unsigned>(d));
  for (int k = d; k >= 0; --k) {
    if (quotient != nullptr) quotient->LeftShift(1);
    if (!IsSmallerThan(work)) {
      Sub(work);
      if (quotient != nullptr) quotient->words[0] |= 1u;
    }
    // These d single shifts undo the initial left shift, so the divisor ends with its original
    // value.
    if (k > 0) work.RightShift(1);
  }
}

// Non-restoring signed division; the quotient rounds towards minus infinity.
void CommonBigInteger::Signed(const CommonBigInteger& divisor, CommonBigInteger* quotient) {
  CommonBigInteger& work = const_cast<CommonBigInteger&>(divisor);
  unsigned a = 0, b = 0;
  CalcSignedMostSignificantBitNumber(a);
  work.CalcSignedMostSignificantBitNumber(b);
  const int d = static_cast<int>(a) - static_cast<int>(b);
  if (d > 0) work.LeftShift(static_cast<unsigned>(d));
  // The start value supplies the quotient's sign bits, which the later left shifts keep, and is
  // itself the result when d is negative: -1 / 4 gives -1.
  if (quotient != nullptr) quotient->Copy(IsNegative() == work.IsNegative() ? 0 : -1);
  if (d < 0) return;
  for (int k = d; k >= 0; --k) {
    // Each step moves this towards zero, and may cross it. For -7 / 2, adding 4 and then 2 gives
    // -3 and -1; both signs differ from the divisor's, so two 0 bits follow the initial -1 and
    // make -4. This keeps the -1.
    if (IsNegative() == work.IsNegative()) {
      Sub(work);
    } else {
      Add(work);
    }
    if (quotient != nullptr) {
      quotient->LeftShift(1);
      if (IsNegative() == work.IsNegative()) quotient->words[0] |= 1u;
    }
    if (k > 0) work.SignedRightShift(1);
  }
}

void CommonBigInteger::Div(const CommonBigInteger& divisor, CommonBigInteger& quotient) { Unsigned(divisor, &quotient); }
void CommonBigInteger::DivSign(const CommonBigInteger& divisor, CommonBigInteger& quotient) {
  Signed(divisor, &quotient);
}

}  // namespace DEC2DZarn
