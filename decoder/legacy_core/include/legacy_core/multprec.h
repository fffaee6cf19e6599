// Small signed multi-precision numbers of the legacy engine: six 16-bit words, words 0-4 the
// magnitude in base 2^15 (word 0 lowest), word 5 the sign (1 negative). Enough for the exact
// least-squares sums and determinants of pixel coordinates.
#pragma once

namespace legacy {

constexpr int kMultprecWords = 6;

// Every operation copies its operands first, so a result may be an operand. 0 success, -1 overflow
// or an invalid operand.
int multprec_init(unsigned short* x, int v);
int multprec_copy(unsigned short* dst, const unsigned short* src);
int multprec_ucmp(const unsigned short* a, const unsigned short* b);
int multprec_uadd(unsigned short* r, const unsigned short* a, const unsigned short* b);
int multprec_usub(unsigned short* r, const unsigned short* a, const unsigned short* b);
int multprec_add(unsigned short* r, const unsigned short* a, const unsigned short* b);
int multprec_sub(unsigned short* r, const unsigned short* a, const unsigned short* b);
int multprec_mul(unsigned short* r, const unsigned short* a, int m);
int multprec_shift(unsigned short* r, const unsigned short* a, int n);
int multprec_div(unsigned short* r, const unsigned short* a, int d);
int multprec_transform(int* out, const unsigned short* x);
int multprec_negative(unsigned short* x);
int clip256(int v);

}  // namespace legacy
