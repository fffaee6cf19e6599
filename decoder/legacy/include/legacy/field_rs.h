// The legacy engine's one Reed-Solomon corrector over a field given by its power and log tables
// (MaxiCode GF(64), Han Xin GF(16) and GF(256)), and the MaxiCode field and block buffer.
#pragma once

#include "core/reed_solomon.h"

namespace legacy {

// Corrects the n symbols of a codeword (symbol 0 the highest power, syndromes at alpha^1 ...
// alpha^(n-k)) in place. 0: already valid and untouched; the count of corrected symbols; -1: not
// correctable, the codeword exactly as passed. Erasures and margin are not used by any caller.
int CorrectErrs_COM(int kind, unsigned short* codeword, const int* log, const int* pwr, int q, int n, int k,
                    int erasureCount, unsigned short* erasures, int margin);

// Polynomials over the field of the last CorrectErrs_COM call (index = power of x).
void GFconv_COM(int* a, int* b, int* c, int degA, int degB, int* degC);
int GFdeconv_COM(int* num, int* den, int* quo, int* rem, int degN, int degD, int* degQ, int* degR);

// Longest codeword the work polynomials hold.
constexpr int kFieldRsMaxSymbols = 255;

constexpr int kMxRsDataSize = 25000;

// MaxiCode's field GF(64) over x^6 + x + 1: the decoder core's, built with the program. Its
// gfpwr_MX[63] is 1 (alpha^63); the corrector reduces every power below 63 first.
extern const DEC2DZarn::PowerOfTwoField<64> kMaxiCodeField;
extern const int (&gfpwr_MX)[64];
extern const int (&gflog_MX)[64];
// Block b of MX_RSdata starts at element 250 b.
int CorrectErrs_mx(int block, int n, int k, int flag);

}  // namespace legacy
