// Primitive polynomials of the fields the symbology standards use for their Reed-Solomon codes
// (QR Code, Data Matrix, Aztec Code and its mode message, the 4-state postal codes).
#include "core/reed_solomon.h"

namespace DEC2DZarn {

const int FieldPolynomials::kQR[9] = {1, 0, 1, 1, 1, 0, 0, 0, 1};
const int FieldPolynomials::kDataMatrix[9] = {1, 0, 1, 1, 0, 1, 0, 0, 1};
const int FieldPolynomials::kGF16[5] = {1, 1, 0, 0, 1};
const int FieldPolynomials::kGF64[7] = {1, 1, 0, 0, 0, 0, 1};
const int FieldPolynomials::kGF1024[11] = {1, 0, 0, 1, 0, 0, 0, 0, 0, 0, 1};
const int FieldPolynomials::kGF4096[13] = {1, 0, 0, 1, 0, 1, 1, 0, 0, 0, 0, 0, 1};
const int FieldPolynomials::kGF32[6] = {1, 0, 1, 0, 0, 1};

RSdecodingOfAztec::RSdecodingOfAztec()
    : gf16_(FieldPolynomials::kGF16, 4),
      gf64_(FieldPolynomials::kGF64, 6),
      gf256_(FieldPolynomials::kDataMatrix, 8),
      gf1024_(FieldPolynomials::kGF1024, 10),
      gf4096_(FieldPolynomials::kGF4096, 12) {}

#define DEC2D_AZTEC_FRONT(Name, tables)                                                                        \
  bool RSdecodingOfAztec::Name(std::uint16_t* codewords, int n, int k, int erasureCount, int* erasures, int reserve, \
                               int& corrected) {                                                               \
    return ReedSolomonDecoding::GetInstance().CorrectErrors(tables.field, codewords, n, k, erasureCount, erasures,  \
                                                            reserve, 1, corrected);                            \
  }
DEC2D_AZTEC_FRONT(CorrectErrorsModeMessage, gf16_)
DEC2D_AZTEC_FRONT(CorrectErrorsLayer1to2, gf64_)
DEC2D_AZTEC_FRONT(CorrectErrorsLayer3to8, gf256_)
DEC2D_AZTEC_FRONT(CorrectErrorsLayer9to22, gf1024_)
DEC2D_AZTEC_FRONT(CorrectErrorsLayer23to32, gf4096_)
#undef DEC2D_AZTEC_FRONT

}  // namespace DEC2DZarn
