/*
 * Corrects symbol errors in Reed-Solomon codewords over a field given by the caller's log and
 * power tables. CorrectErrs_COM stores those tables in the shared work area, computes syndromes,
 * derives the error locator and evaluator by Euclid's algorithm, finds the error positions, and
 * then their values. The arithmetic helpers read the tables from that work area, so they are valid
 * only after it has been set, and two corrections cannot run at once on one engine. CorrectErrs_mx
 * applies the scheme to blocks of MX_RSdata in a field of 64 elements.
 */
#include "legacy/engine.h"
#include "legacy/field_rs.h"

namespace legacy {

const DEC2DZarn::PowerOfTwoField<64> kMaxiCodeField(DEC2DZarn::FieldPolynomials::kGF64, 6);
const int (&gfpwr_MX)[64] = kMaxiCodeField.exp;
const int (&gflog_MX)[64] = kMaxiCodeField.log;


namespace {

constexpr int kPoly = EngineState::FieldRsWork::kPoly;

EngineState::FieldRsWork& Work() { return Engine().fieldRs; }

// The nonzero elements form a cycle of q - 1 powers, so exponents wrap at this number: 63 for q =
// 64.
int Order() { return Work().g_q - 1; }

int Mul(int a, int b) {
  // Zero has no logarithm and must be caught before the tables are read.
  if (a == 0 || b == 0) return 0;
  return Work().g_pwr[(Work().g_log[a] + Work().g_log[b]) % Order()];
}

int Div(int a, int b) {
  if (a == 0 || b == 0) return 0;
  int e = (Work().g_log[a] - Work().g_log[b]) % Order();
  // The remainder keeps the sign of the dividend. Logs 10 and 20 with q = 64 give -10, which wraps
  // to 53.
  if (e < 0) e += Order();
  return Work().g_pwr[e];
}

// alpha^e for any e.
int Power(int e) {
  e %= Order();
  if (e < 0) e += Order();
  return Work().g_pwr[e];
}

int Lower(const int* p, int deg) {
  while (deg > 0 && p[deg] == 0) --deg;
  // The zero polynomial is given degree 0, so callers can still read one coefficient.
  return deg < 0 ? 0 : deg;
}

// All syndromes zero?
bool Syndromes(const unsigned short* c, int n, int count) {
  bool zero = true;
  for (int j = 0; j < count; ++j) {
    const int x = Power(j + 1);
    int acc = 0;
    // Horner's scheme with the first symbol as the highest coefficient. The last symbol is the
    // constant term, so it is added after the loop without a multiplication.
    for (int i = 0; i < n - 1; ++i) acc = Mul(acc ^ c[i], x);
    acc ^= c[n - 1];
    Work().g_syndromes[j] = acc;
    if (acc != 0) zero = false;
  }
  return zero;
}

void Copy(int* dst, const int* src, int deg) {
  for (int i = 0; i <= deg; ++i) dst[i] = src[i];
}

}  // namespace

void GFconv_COM(int* a, int* b, int* c, int degA, int degB, int* degC) {
  const int deg = degA + degB;
  // The result is cleared first, so c must not overlap a or b and needs degA + degB + 1 entries.
  for (int i = 0; i <= deg; ++i) c[i] = 0;
  for (int i = 0; i <= degA; ++i) {
    if (a[i] == 0) continue;
    for (int j = 0; j <= degB; ++j) c[i + j] ^= Mul(a[i], b[j]);
  }
  *degC = Lower(c, deg);
}

int GFdeconv_COM(int* num, int* den, int* quo, int* rem, int degN, int degD, int* degQ, int* degR) {
  degN = Lower(num, degN);
  degD = Lower(den, degD);
  if (den[degD] == 0) return -1;
  if (degN < degD) {
    quo[0] = 0;
    *degQ = 0;
    Copy(rem, num, degN);
    *degR = degN;
    return 0;
  }
  // Division runs on a copy, leaving num intact. Each round cancels the current top coefficient,
  // and what is left below degD is the remainder.
  int work[kPoly];
  Copy(work, num, degN);
  const int lead = den[degD];
  for (int i = degN - degD; i >= 0; --i) {
    const int coef = Div(work[degD + i], lead);
    quo[i] = coef;
    for (int j = 0; j <= degD; ++j) work[i + j] ^= Mul(coef, den[j]);
  }
  *degQ = degN - degD;
  if (degD == 0) {
    rem[0] = 0;
    *degR = 0;
  } else {
    Copy(rem, work, degD - 1);
    *degR = Lower(rem, degD - 1);
  }
  return 0;
}

int CorrectErrs_COM(int /*kind*/, unsigned short* codeword, const int* log, const int* pwr, int q, int n, int k,
                    int /*erasureCount*/,
                    unsigned short* /*erasures*/, int /*margin*/) {
  Work().g_log = log;
  Work().g_pwr = pwr;
  Work().g_q = q;
  if (n - k <= 0) return -1;
  // Outside the contract (positions would share a locator, or the work polynomials overflow).
  if (q < 2 || n > q - 1 || n > kFieldRsMaxSymbols || k < 0) return -1;
  for (int i = 0; i < n; ++i) {
    if (codeword[i] >= q) return -1;
  }
  const int checks = n - k;
  if (Syndromes(codeword, n, checks)) return 0;
  // A single check symbol can reveal an error but cannot locate it.
  if (checks == 1) return -1;
  // Two checks are spent on each error, one for its position and one for its value: 10 checks
  // allow 5 errors.
  const int t = checks / 2;

  // Euclid on x^checks and S(x).
  int degPrev = checks, degCur = Lower(Work().g_syndromes, checks - 1);
  for (int i = 0; i < checks; ++i) Work().g_rPrev[i] = 0;
  Work().g_rPrev[checks] = 1;
  Copy(Work().g_rCur, Work().g_syndromes, degCur);
  int degAPrev = 0, degACur = 0;
  Work().g_aPrev[0] = 0;
  Work().g_aCur[0] = 1;
  for (int guard = 0; guard <= checks + 1; ++guard) {
    int degQ = 0, degNew = 0;
    if (GFdeconv_COM(Work().g_rPrev, Work().g_rCur, Work().g_quotient, Work().g_rNew, degPrev, degCur, &degQ, &degNew) != 0) return -1;
    int degProduct = 0;
    GFconv_COM(Work().g_quotient, Work().g_aCur, Work().g_product, degQ, degACur, &degProduct);
    const int degA = degProduct > degAPrev ? degProduct : degAPrev;
    if (degA >= kPoly) return -1;
    for (int i = 0; i <= degA; ++i) {
      // Next multiplier is quotient times current plus previous; addition in this field is XOR.
      Work().g_aNew[i] = (i <= degProduct ? Work().g_product[i] : 0) ^ (i <= degAPrev ? Work().g_aPrev[i] : 0);
    }
    const int degANew = Lower(Work().g_aNew, degA);
    Copy(Work().g_rPrev, Work().g_rCur, degCur);
    degPrev = degCur;
    Copy(Work().g_rCur, Work().g_rNew, degNew);
    degCur = degNew;
    Copy(Work().g_aPrev, Work().g_aCur, degACur);
    degAPrev = degACur;
    Copy(Work().g_aCur, Work().g_aNew, degANew);
    degACur = degANew;
    if (degNew < t) break;
    if (guard == checks + 1) return -1;
  }
  // Both polynomials may carry a common constant factor. It needs no scaling away, because it does
  // not move the roots and cancels in the quotient of the Forney step.
  const int* sigma = Work().g_aCur;
  const int* omega = Work().g_rCur;
  const int degSigma = degACur, degOmega = degCur;

  // Chien search, each coefficient stepped by alpha^-j per position.
  int found = 0;
  bool sigmaZero = true;
  for (int j = 0; j <= degSigma; ++j) sigmaZero = sigmaZero && sigma[j] == 0;
  if (degSigma > 0 || sigmaZero) {
    Copy(Work().g_chien, sigma, degSigma);
    for (int p = 0; p < n; ++p) {
      int sum = 0;
      for (int j = 0; j <= degSigma; ++j) sum ^= Work().g_chien[j];
      // Position p counts from the end of the codeword, so p = 0 is the last symbol and the array
      // index is n - 1 - p.
      if (sum == 0) Work().g_positions[found++] = p;
      for (int j = 1; j <= degSigma; ++j) Work().g_chien[j] = Mul(Work().g_chien[j], Power(-j));
    }
  }
  if (found == 0) return -1;

  // Forney.
  for (int f = 0; f < found; ++f) {
    const int p = Work().g_positions[f];
    int derivative = 0;
    // In a field of characteristic 2 the even terms of a derivative vanish, which leaves the odd
    // coefficients, one power lower.
    for (int j = 1; j <= degSigma; j += 2) derivative ^= Mul(sigma[j], Power(-(j - 1) * p));
    int evaluator = 0;
    for (int j = 0; j <= degOmega; ++j) evaluator ^= Mul(omega[j], Power(-j * p));
    Work().g_values[f] = derivative == 0 || evaluator == 0 ? 0 : Div(evaluator, derivative);
  }
  for (int f = 0; f < found; ++f) codeword[n - 1 - Work().g_positions[f]] ^= static_cast<unsigned short>(Work().g_values[f]);
  // Too many errors can yield a plausible but wrong locator, so the syndromes are computed again.
  // If they are not zero, the same XOR a second time restores the codeword.
  if (Syndromes(codeword, n, checks)) return found;
  for (int f = 0; f < found; ++f) codeword[n - 1 - Work().g_positions[f]] ^= static_cast<unsigned short>(Work().g_values[f]);
  return -1;
}

int CorrectErrs_mx(int block, int n, int k, int /*flag*/) {
  // Blocks start 250 entries apart, and one that would run past the array is refused before its
  // address is formed.
  if (block < 0 || n < 0 || 250 * block + n > kMxRsDataSize) return -1;
  return CorrectErrs_COM(2, Engine().MX_RSdata + 250 * block, gflog_MX, gfpwr_MX, 64, n, k, 0, nullptr, 0);
}

}  // namespace legacy
