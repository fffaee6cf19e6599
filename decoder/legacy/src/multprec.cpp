/*
 * Does signed arithmetic on fixed-size integers held as five 15-bit words, lowest first, with the
 * sign in word 5, where 0 is positive and 1 negative. Operations that read whole operands copy
 * them first, so the result may share storage with an operand. The signed add and subtract both go
 * through AddSigned, which picks between adding and subtracting magnitudes. Overflow is reported
 * as -1 with the truncated words already stored.
 */
#include "legacy/engine.h"
#include "legacy/multprec.h"

#include <cstdint>

namespace legacy {

namespace {

constexpr unsigned kMask = 0x7FFF;

struct Number {
  unsigned short w[kMultprecWords];
};

Number Load(const unsigned short* x) {
  Number n;
  for (int i = 0; i < kMultprecWords; ++i) n.w[i] = x[i];
  return n;
}

// Negating as unsigned gives INT_MIN its true magnitude of 2^31, where negating the int would
// overflow.
std::uint32_t Magnitude(int v) { return v < 0 ? 0u - static_cast<std::uint32_t>(v) : static_cast<std::uint32_t>(v); }

int AddMagnitudes(unsigned short* r, const Number& a, const Number& b) {
  unsigned carry = 0;
  for (int i = 0; i < 5; ++i) {
    const unsigned s = static_cast<unsigned>(a.w[i]) + b.w[i] + carry;
    r[i] = static_cast<unsigned short>(s & kMask);
    carry = s >> 15;
  }
  return carry != 0 ? -1 : 0;
}

// Needs a >= b. When a word goes below zero the unsigned difference wraps, and bit 15 becomes the
// borrow: 3 - 5 leaves 0x7FFE and borrows 1. The sign word is not written.
int SubMagnitudes(unsigned short* r, const Number& a, const Number& b) {
  unsigned borrow = 0;
  for (int i = 0; i < 5; ++i) {
    const unsigned d = static_cast<unsigned>(a.w[i]) - b.w[i] - borrow;
    r[i] = static_cast<unsigned short>(d & kMask);
    borrow = (d >> 15) & 1u;
  }
  return borrow != 0 ? -1 : 0;
}

void SetZero(unsigned short* r) {
  for (int i = 0; i < kMultprecWords; ++i) r[i] = 0;
}

}  // namespace

int multprec_init(unsigned short* x, int v) {
  // A 32-bit magnitude fills at most three words: 40000 becomes 7232 in word 0 and 1 in word 1.
  std::uint32_t m = Magnitude(v);
  for (int i = 0; i < 5; ++i) {
    x[i] = static_cast<unsigned short>(m & kMask);
    m >>= 15;
  }
  x[5] = v < 0 ? 1 : 0;
  return 0;
}

int multprec_copy(unsigned short* dst, const unsigned short* src) {
  const Number n = Load(src);
  for (int i = 0; i < kMultprecWords; ++i) dst[i] = n.w[i];
  return 0;
}

// The result is the reverse of the memcmp habit: 1 when a is smaller, -1 when a is larger. Signs
// are ignored.
int multprec_ucmp(const unsigned short* a, const unsigned short* b) {
  for (int i = 4; i >= 0; --i) {
    if (a[i] < b[i]) return 1;
    if (a[i] > b[i]) return -1;
  }
  return 0;
}

int multprec_uadd(unsigned short* r, const unsigned short* a, const unsigned short* b) {
  return AddMagnitudes(r, Load(a), Load(b));
}

int multprec_usub(unsigned short* r, const unsigned short* a, const unsigned short* b) {
  return SubMagnitudes(r, Load(a), Load(b));
}

namespace {

// x plus y where y counts with the sign y_sign: like signs add the magnitudes under x's sign, unlike
// ones take the smaller from the larger under the larger one's sign.
int AddSigned(unsigned short* r, const Number& x, const Number& y, bool same_sign, unsigned short y_sign) {
  if (same_sign) {
    const int answer = AddMagnitudes(r, x, y);
    r[5] = x.w[5];
    return answer;
  }
  const int c = multprec_ucmp(x.w, y.w);
  // Equal magnitudes with unlike signs give a zero with a positive sign word.
  if (c == 0) {
    SetZero(r);
    return 0;
  }
  if (c < 0) {  // |x| > |y|
    const int answer = SubMagnitudes(r, x, y);
    r[5] = x.w[5];
    return answer;
  }
  const int answer = SubMagnitudes(r, y, x);
  r[5] = y_sign;
  return answer;
}

}  // namespace

int multprec_add(unsigned short* r, const unsigned short* a, const unsigned short* b) {
  const Number x = Load(a), y = Load(b);
  return AddSigned(r, x, y, x.w[5] == y.w[5], y.w[5]);
}

int multprec_sub(unsigned short* r, const unsigned short* a, const unsigned short* b) {
  const Number x = Load(a), y = Load(b);
  // Subtracting adds y with its sign flipped. The last argument matters only when both signs are
  // equal, so flipping x's sign gives y's: 3 - 5 takes 3 from 5 and stores 2 with sign 1.
  return AddSigned(r, x, y, x.w[5] != y.w[5], x.w[5] != 0 ? 0 : 1);
}

// The product of a 15-bit word and a magnitude up to 2^31 fits easily in 64 bits. The sign comes
// from the operands' signs alone, so 0 times -3 is a zero with sign 1.
int multprec_mul(unsigned short* r, const unsigned short* a, int m) {
  const Number x = Load(a);
  const std::uint64_t f = Magnitude(m);
  std::uint64_t carry = 0;
  for (int i = 0; i < 5; ++i) {
    const std::uint64_t acc = f * x.w[i] + carry;
    r[i] = static_cast<unsigned short>(acc & kMask);
    carry = acc >> 15;
  }
  r[5] = static_cast<unsigned short>((x.w[5] != 0) != (m < 0) ? 1 : 0);
  return carry != 0 ? -1 : 0;
}

// Positive n shifts left, negative n right. A left shift that loses set bits returns -1; a right
// shift drops them silently, so -5 shifted by -1 gives -2. Beyond 63 either way, r is left
// untouched.
int multprec_shift(unsigned short* r, const unsigned short* a, int n) {
  const Number x = Load(a);
  if (n < -63 || n > 63) return -1;
  unsigned short out[5] = {0, 0, 0, 0, 0};
  int answer = 0;
  if (n >= 0) {
    // Whole words first, then the remaining bits with a carry.
    const int words = n / 15, bits = n % 15;
    std::uint64_t carry = 0;
    for (int i = 0; i < 5; ++i) {
      const std::uint64_t acc = (static_cast<std::uint64_t>(x.w[i]) << bits) + carry;
      carry = acc >> 15;
      const unsigned short word = static_cast<unsigned short>(acc & kMask);
      if (i + words < 5) {
        out[i + words] = word;
      } else if (word != 0) {
        answer = -1;
      }
    }
    if (carry != 0) answer = -1;
  } else {
    const int m = -n, words = m / 15, bits = m % 15;
    std::uint64_t remainder = 0;
    for (int i = 4; i >= 0; --i) {
      remainder = (remainder << 15) | x.w[i];
      const int to = i - words;
      if (to >= 0) out[to] = static_cast<unsigned short>((remainder >> bits) & kMask);
      remainder &= (std::uint64_t{1} << bits) - 1;
    }
  }
  for (int i = 0; i < 5; ++i) r[i] = out[i];
  r[5] = x.w[5];
  return answer;
}

int multprec_div(unsigned short* r, const unsigned short* a, int d) {
  if (d == 0) return -1;
  Number x = Load(a);
  std::uint32_t divisor = Magnitude(d);  // INT_MIN divides by 2^31
  int halvings = 0;
  // With the divisor at most 65536, a remainder shifted up by 15 bits still fits in 32. The
  // dividend is halved as often: dividing by 100000 becomes half the dividend by 50000. The
  // quotient is exact while the bits dropped from the divisor are zero.
  while (divisor > 65536u) {
    divisor >>= 1;
    ++halvings;
  }
  if (halvings > 0) multprec_shift(x.w, x.w, -halvings);
  std::uint32_t remainder = 0;
  unsigned short q[5];
  for (int i = 4; i >= 0; --i) {
    remainder = (remainder << 15) + x.w[i];
    q[i] = static_cast<unsigned short>(remainder / divisor);
    remainder %= divisor;
  }
  for (int i = 0; i < 5; ++i) r[i] = q[i];
  r[5] = static_cast<unsigned short>((d < 0) != (x.w[5] != 0) ? 1 : 0);
  return 0;
}

// Keeps only the low 32 bits, so a number outside the int range wraps, and the return value does
// not tell.
int multprec_transform(int* out, const unsigned short* x) {
  std::uint32_t v = 0;
  for (int i = 4; i >= 0; --i) v = (v << 15) + x[i];
  if (x[5] == 1) v = 0u - v;
  *out = static_cast<int>(v);
  return 0;
}

int multprec_negative(unsigned short* x) {
  x[5] = x[5] == 0 ? 1 : 0;
  return 0;
}

// The range is 0 to 1023, whatever the name suggests: 300 stays 300 and 2000 becomes 1023.
int clip256(int v) { return v < 0 ? 0 : (v > 1023 ? 1023 : v); }

}  // namespace legacy
