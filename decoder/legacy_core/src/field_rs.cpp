/*
 * Corrects symbol errors in Reed-Solomon codewords over a field of q elements given by log and
 * power tables. CorrectErrs_COM derives the locator and evaluator polynomials from the syndromes,
 * finds the error positions and values, and checks the repaired word by its syndromes again. The
 * tables and work polynomials sit in variables shared by these functions, so two calls must not
 * run at once. InitTables_mx has to run before CorrectErrs_mx, which repairs a block in place.
 */
#include "legacy_core/field_rs.h"

namespace legacy {

int gfpwr_MX[64];
int gflog_MX[64];
unsigned short MX_RSdata[kMxRsDataSize];

namespace {

constexpr int kPoly = 2 * kFieldRsMaxSymbols + 2;

// The field of the current call and the algorithm's work polynomials.
int* g_log = nullptr;
int* g_pwr = nullptr;
int g_q = 0;
int g_kind = 0;
int g_syndromes[kFieldRsMaxSymbols];
int g_rPrev[kPoly], g_rCur[kPoly], g_rNew[kPoly];
int g_aPrev[kPoly], g_aCur[kPoly], g_aNew[kPoly];
int g_quotient[kPoly], g_product[kPoly];
int g_chien[kPoly];
int g_positions[kFieldRsMaxSymbols];
int g_values[kFieldRsMaxSymbols];

int Order() { return g_q - 1; }

// Adds logs modulo q - 1. Zero has no log, and its entry of 0 in gflog_MX would read as the log of
// 1.
int Mul(int a, int b) {
  if (a == 0 || b == 0) return 0;
  return g_pwr[(g_log[a] + g_log[b]) % Order()];
}

int Div(int a, int b) {
  if (a == 0 || b == 0) return 0;
  int e = (g_log[a] - g_log[b]) % Order();
  if (e < 0) e += Order();
  return g_pwr[e];
}

// alpha^e for any e.
int Power(int e) {
  e %= Order();
  if (e < 0) e += Order();
  return g_pwr[e];
}

int Lower(const int* p, int deg) {
  while (deg > 0 && p[deg] == 0) --deg;
  return deg < 0 ? 0 : deg;
}

// All syndromes zero?
bool Syndromes(const unsigned short* c, int n, int count) {
  bool zero = true;
  for (int j = 0; j < count; ++j) {
    const int x = Power(j + 1);
    int acc = 0;
    // Horner's rule with c[0] as the highest power, so g_syndromes[j] is the word's value at
    // alpha^(j+1).
    for (int i = 0; i < n - 1; ++i) acc = Mul(acc ^ c[i], x);
    acc ^= c[n - 1];
    g_syndromes[j] = acc;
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
  int work[kPoly];
  Copy(work, num, degN);
  const int lead = den[degD];
  // Each step cancels the coefficient at degD + i; XOR is subtraction in this field.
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

// Returns 0 for a word without errors, the number of positions found after a repair, or -1 with
// the codeword left as it came.
int CorrectErrs_COM(int kind, unsigned short* codeword, int* log, int* pwr, int q, int n, int k, int /*erasureCount*/,
                    unsigned short* /*erasures*/, int /*margin*/) {
  g_log = log;
  g_pwr = pwr;
  g_q = q;
  g_kind = kind;
  if (n - k <= 0) return -1;
  // Outside the contract (positions would share a locator, or the work polynomials overflow).
  if (q < 2 || n > q - 1 || n > kFieldRsMaxSymbols || k < 0) return -1;
  for (int i = 0; i < n; ++i) {
    if (codeword[i] >= q) return -1;
  }
  const int checks = n - k;
  if (Syndromes(codeword, n, checks)) return 0;
  if (checks == 1) return -1;
  const int t = checks / 2;

  // Euclid on x^checks and S(x).
  int degPrev = checks, degCur = Lower(g_syndromes, checks - 1);
  for (int i = 0; i < checks; ++i) g_rPrev[i] = 0;
  g_rPrev[checks] = 1;
  Copy(g_rCur, g_syndromes, degCur);
  int degAPrev = 0, degACur = 0;
  g_aPrev[0] = 0;
  g_aCur[0] = 1;
  // Each round keeps g_rCur equal to g_aCur times S(x) modulo x^checks while the remainder's
  // degree falls. It stops below t, with 10 checks at degree 4 or less, leaving locator and
  // evaluator.
  for (int guard = 0; guard <= checks + 1; ++guard) {
    int degQ = 0, degNew = 0;
    if (GFdeconv_COM(g_rPrev, g_rCur, g_quotient, g_rNew, degPrev, degCur, &degQ, &degNew) != 0) return -1;
    int degProduct = 0;
    GFconv_COM(g_quotient, g_aCur, g_product, degQ, degACur, &degProduct);
    const int degA = degProduct > degAPrev ? degProduct : degAPrev;
    if (degA >= kPoly) return -1;
    for (int i = 0; i <= degA; ++i) {
      g_aNew[i] = (i <= degProduct ? g_product[i] : 0) ^ (i <= degAPrev ? g_aPrev[i] : 0);
    }
    const int degANew = Lower(g_aNew, degA);
    Copy(g_rPrev, g_rCur, degCur);
    degPrev = degCur;
    Copy(g_rCur, g_rNew, degNew);
    degCur = degNew;
    Copy(g_aPrev, g_aCur, degACur);
    degAPrev = degACur;
    Copy(g_aCur, g_aNew, degANew);
    degACur = degANew;
    if (degNew < t) break;
    if (guard == checks + 1) return -1;
  }
  // Both carry the same constant factor, which cancels in Forney's division, so sigma needs no
  // scaling.
  const int* sigma = g_aCur;
  const int* omega = g_rCur;
  const int degSigma = degACur, degOmega = degCur;

  // Chien search, each coefficient stepped by alpha^-j per position.
  int found = 0;
  bool sigmaZero = true;
  for (int j = 0; j <= degSigma; ++j) sigmaZero = sigmaZero && sigma[j] == 0;
  if (degSigma > 0 || sigmaZero) {
    Copy(g_chien, sigma, degSigma);
    // Position p counts from the word's end, p = 0 being codeword[n - 1]; it is in error when
    // sigma vanishes at alpha^-p.
    for (int p = 0; p < n; ++p) {
      int sum = 0;
      for (int j = 0; j <= degSigma; ++j) sum ^= g_chien[j];
      if (sum == 0) g_positions[found++] = p;
      for (int j = 1; j <= degSigma; ++j) g_chien[j] = Mul(g_chien[j], Power(-j));
    }
  }
  if (found == 0) return -1;

  // Forney.
  for (int f = 0; f < found; ++f) {
    const int p = g_positions[f];
    int derivative = 0;
    // In characteristic 2 the even powers drop out of the derivative, so only odd j contribute.
    for (int j = 1; j <= degSigma; j += 2) derivative ^= Mul(sigma[j], Power(-(j - 1) * p));
    int evaluator = 0;
    for (int j = 0; j <= degOmega; ++j) evaluator ^= Mul(omega[j], Power(-j * p));
    g_values[f] = derivative == 0 || evaluator == 0 ? 0 : Div(evaluator, derivative);
  }
  for (int f = 0; f < found; ++f) codeword[n - 1 - g_positions[f]] ^= static_cast<unsigned short>(g_values[f]);
  // Too many errors can still yield roots, so vanishing syndromes decide; otherwise XOR with the
  // same values restores the word.
  if (Syndromes(codeword, n, checks)) return found;
  for (int f = 0; f < found; ++f) codeword[n - 1 - g_positions[f]] ^= static_cast<unsigned short>(g_values[f]);
  return -1;
}

void InitTables_mx() {
  for (int& v : gflog_MX) v = 0;
  int v = 1;
  for (int i = 0; i < 63; ++i) {
    gfpwr_MX[i] = v;
    gflog_MX[v] = i;
    v <<= 1;
    // Reduces by x^6 + x + 1: 32 doubles to 64, and 64 ^ 0x43 = 3, so gfpwr_MX[6] is 3.
    if (v >= 64) v ^= 0x43;
  }
}

int CorrectErrs_mx(int block, int n, int k, int /*flag*/) {
  // Blocks start 250 words apart, block 1 at word 250; a range past the array is refused.
  if (block < 0 || n < 0 || 250 * block + n > kMxRsDataSize) return -1;
  return CorrectErrs_COM(2, MX_RSdata + 250 * block, gflog_MX, gfpwr_MX, 64, n, k, 0, nullptr, 0);
}

}  // namespace legacy
