// Primitive polynomials of the fields the codes' Reed-Solomon words live in.
#include "core/reed_solomon.h"

namespace DEC2DZarn {

const int FieldPolynomials::kGF256_11D[9] = {1, 0, 1, 1, 1, 0, 0, 0, 1};
const int FieldPolynomials::kGF256_12D[9] = {1, 0, 1, 1, 0, 1, 0, 0, 1};
const int FieldPolynomials::kGF16[5] = {1, 1, 0, 0, 1};
const int FieldPolynomials::kGF64[7] = {1, 1, 0, 0, 0, 0, 1};
const int FieldPolynomials::kGF1024[11] = {1, 0, 0, 1, 0, 0, 0, 0, 0, 0, 1};
const int FieldPolynomials::kGF4096[13] = {1, 0, 0, 1, 0, 1, 1, 0, 0, 0, 0, 0, 1};
const int FieldPolynomials::kGF32[6] = {1, 0, 1, 0, 0, 1};

}  // namespace DEC2DZarn
