// The Reed-Solomon corrector as first written (every field operation through the field's virtual
// calls, syndromes by Horner on every attempt, 64-bit powers): the reference the faster corrector
// must equal. The polynomial arithmetic is the library's own generic form.
#pragma once

#include <cstdint>
#include <vector>

#include "core/reed_solomon.h"

namespace DEC2DZarn {
namespace reference {

// Corrects errors and erasures in place: the syndromes and the erasure locator are multiplied into
// one polynomial, Euclid's algorithm derives the error locator and evaluator from it, a root
// search gives the positions, a quotient gives the amounts, and a second syndrome pass decides
// whether the result stands. The steps hand their results on through shared work arrays, so their
// order is fixed and one object serves one call at a time. Polynomials are stored lowest power
// first, whereas codewords[0] belongs to the highest power, n - 1.
class PlainReedSolomon {
 public:
  static constexpr int kCapacity = ReedSolomonDecoding::kCapacity;

  bool CorrectErrors(const FiniteField& field, std::uint16_t* codewords, int n, int k, int erasureCount, int* erasures,
                     int reserve, int firstRoot, int& corrected);

 private:
  bool CalculateSyndromes(const FiniteField& f, const std::uint16_t* codewords, int n, int firstRoot, int last,
                          int* syndromes) const;
  void ReverseErasureIndex(int& erasureCount, int* erasures, int n) const;
  void CalculateLambda(const FiniteField& f, int erasureCount, const int* erasures);
  bool Euclid(const FiniteField& f, int t2, int degStart, int stop, int& degSigma, int& degOmega);
  int ChienSearch(const FiniteField& f, int n, int degSigma, int erasureCount, const int* erasures);
  void ValuateErrors(const FiniteField& f, int firstRoot, int degOmega, int degPsi, int count);

  // Must stay declared ahead of the pointers below, which are initialised from it in declaration
  // order, and must not be resized, since they point into its buffer.
  std::vector<int> work_ = std::vector<int>(14 * kCapacity);
  int* syndromes_ = &work_[0];
  int* lambda_ = &work_[kCapacity];
  int degLambda_ = 0;
  int* modified_ = &work_[2 * kCapacity];
  int* psi_ = &work_[3 * kCapacity];
  int* previousRemainder_ = &work_[4 * kCapacity];
  int* previousMultiplier_ = &work_[5 * kCapacity];
  int* multiplier_ = &work_[6 * kCapacity];
  int* quotient_ = &work_[7 * kCapacity];
  // Scratch shared by CalculateLambda, Euclid and ChienSearch; nothing in it survives from one of
  // them to the next.
  int* product_ = &work_[8 * kCapacity];
  int* newMultiplier_ = &work_[9 * kCapacity];
  int* remainder_ = &work_[10 * kCapacity];
  int* positions_ = &work_[11 * kCapacity];
  int* values_ = &work_[12 * kCapacity];
  PolynomialOnFiniteField polynomial_;  // generic over FiniteField, virtual calls
};

inline bool PlainReedSolomon::CalculateSyndromes(const FiniteField& f, const std::uint16_t* codewords, int n,
                                                 int firstRoot, int last, int* syndromes) const {
  bool any = false;
  for (int i = 0; i < last; ++i) {
    const int root = f.Power(static_cast<long long>(firstRoot) + i);
    int s = 0;
    // Horner's rule from the highest power down; the last word is added after the loop because it
    // takes no factor. For n = 3 this gives (c0 * root + c1) * root + c2.
    for (int j = 0; j < n - 1; ++j) s = f.GFmul(f.GFadd(s, codewords[j]), root);
    syndromes[i] = f.GFadd(s, codewords[n - 1]);
    any = any || syndromes[i] != 0;
  }
  return any;
}

inline void PlainReedSolomon::ReverseErasureIndex(int& erasureCount, int* erasures, int n) const {
  int kept = 0;
  for (int i = 0; i < erasureCount; ++i) {
    // Turns an array index into a power of x: with n = 10, index 2 becomes 7. Index 10 would
    // become -1 and is dropped. Compacting in place works because kept never passes i.
    const int e = n - 1 - erasures[i];
    if (e >= 0 && e <= n - 1) erasures[kept++] = e;
  }
  erasureCount = kept;
}

inline void PlainReedSolomon::CalculateLambda(const FiniteField& f, int erasureCount, const int* erasures) {
  lambda_[0] = 1;
  degLambda_ = 0;
  for (int i = 0; i < erasureCount; ++i) {
    // Each erasure at power e contributes the factor 1 - a^e * x, so the locator is zero at a^-e.
    // Without erasures it stays the constant 1.
    const int factor[2] = {1, f.GFsub(0, f.Power(erasures[i]))};
    polynomial_.Multiplication(f, lambda_, factor, product_, degLambda_, 1, degLambda_);
    for (int j = 0; j <= degLambda_; ++j) lambda_[j] = product_[j];
  }
}

// Sugiyama's extended Euclid on x^t2 and T; sigma ends in newMultiplier_, omega in remainder_.
inline bool PlainReedSolomon::Euclid(const FiniteField& f, int t2, int degStart, int stop, int& degSigma,
                                     int& degOmega) {
  for (int i = 0; i < t2; ++i) previousRemainder_[i] = 0;
  previousRemainder_[t2] = 1;
  int degPrevR = t2, degR = degStart;
  previousMultiplier_[0] = 0;
  multiplier_[0] = 1;
  int degPrevT = 0, degT = 0;
  for (;;) {
    int degQ = 0, degNewR = 0, degProduct = 0, degNewT = 0;
    // The remainder degree is tested only after a division, so at least one step runs even when T
    // already starts below stop.
    if (!polynomial_.Division(f, previousRemainder_, modified_, quotient_, remainder_, degPrevR, degR, degQ, degNewR)) {
      return false;
    }
    polynomial_.Multiplication(f, quotient_, multiplier_, product_, degQ, degT, degProduct);
    polynomial_.Subtraction(f, previousMultiplier_, product_, newMultiplier_, degPrevT, degProduct, degNewT);
    // Shifts both pairs one step on. These are copies, so the newest multiplier and remainder also
    // stay in their own arrays for the later steps to read.
    for (int i = 0; i <= degR; ++i) previousRemainder_[i] = modified_[i];
    degPrevR = degR;
    for (int i = 0; i <= degNewR; ++i) modified_[i] = remainder_[i];
    degR = degNewR;
    for (int i = 0; i <= degT; ++i) previousMultiplier_[i] = multiplier_[i];
    degPrevT = degT;
    for (int i = 0; i <= degNewT; ++i) multiplier_[i] = newMultiplier_[i];
    degT = degNewT;
    degSigma = degNewT;
    degOmega = degNewR;
    if (degNewR < stop) return true;
  }
}

inline int PlainReedSolomon::ChienSearch(const FiniteField& f, int n, int degSigma, int erasureCount,
                                         const int* erasures) {
  for (int j = 0; j <= degSigma; ++j) product_[j] = newMultiplier_[j];
  int count = 0;
  for (int x = 0; x < n; ++x) {
    int value = 0;
    // The terms already carry their powers, so their plain sum is sigma at a^-x; a zero marks an
    // error at power x.
    for (int j = 0; j <= degSigma; ++j) value = f.GFadd(value, product_[j]);
    if (value == 0) {
      if (count >= kCapacity) return 0;
      positions_[count++] = x;
    }
    // Moves each term from a^-x to a^-(x + 1): the term for j = 2 is divided by a^2 every round.
    // The constant term never changes.
    for (int j = 1; j <= degSigma; ++j) product_[j] = f.GFdiv(product_[j], f.Power(j));
  }
  for (int i = 0; i < erasureCount; ++i) {
    if (count >= kCapacity) return 0;
    // Erasures are not roots of sigma, which covers only the unknown errors, so their positions
    // are appended here.
    positions_[count++] = erasures[i];
  }
  return count;
}

inline void PlainReedSolomon::ValuateErrors(const FiniteField& f, int firstRoot, int degOmega, int degPsi, int count) {
  const bool binary = f.GetFiniteFieldType() == 0;
  for (int k = 0; k < count; ++k) {
    const long long x = positions_[k];
    int d = 0;
    for (int j = 1; j <= degPsi; ++j) {
      // In the formal derivative the term j * psi[j] vanishes for even j in characteristic 2, and
      // for odd j the factor is 1.
      if (binary && (j & 1) == 0) continue;
      const int coefficient = binary ? psi_[j] : f.GFmul(j % f.size, psi_[j]);
      d = f.GFadd(d, f.GFmul(coefficient, f.Power(-(j - 1) * x)));
    }
    const int ax = f.Power(x);
    // This loop and the one after the evaluator together scale the quotient by ax^(1 - firstRoot):
    // firstRoot 0 divides d once, 1 changes nothing, 3 divides e twice.
    for (int i = firstRoot; i < 1; ++i) d = f.GFdiv(d, ax);
    int e = 0;
    for (int l = 0; l <= degOmega; ++l) e = f.GFadd(e, f.GFmul(remainder_[l], f.Power(-l * x)));
    for (int i = 1; i < firstRoot; ++i) e = f.GFdiv(e, ax);
    // Euclid leaves sigma and omega with a common constant factor, which cancels in this quotient.
    // Forney's minus sign is left out, which is why the caller adds the value.
    values_[k] = f.GFdiv(e, d);
  }
}

inline bool PlainReedSolomon::CorrectErrors(const FiniteField& f, std::uint16_t* codewords, int n, int k,
                                            int erasureCount, int* erasures, int reserve, int firstRoot,
                                            int& corrected) {
  corrected = 0;
  // Positions are told apart by powers of the field's generator, and only size - 1 of these
  // differ, hence the limit on n.
  if (n > f.size - 1 || k >= n || n <= 0 || k < 0 || erasureCount < 0) return false;
  const int t2 = n - k;
  if (erasureCount > t2 - reserve) return false;
  // The work arrays bound the polynomials: T has degree up to erasures + t2 - 1.
  if (n > kCapacity || erasureCount + t2 >= kCapacity) return false;
  // A word outside the field cannot come from a valid symbol and would leave the tables.
  for (int i = 0; i < n; ++i) {
    if (codewords[i] >= f.size) return false;
  }
  const bool any = CalculateSyndromes(f, codewords, n, firstRoot, t2, syndromes_);
  // A single check symbol can reveal an error but not locate one, so the word is accepted only if
  // its syndrome is zero.
  if (t2 <= 1) return !any;
  if (!any) return true;
  // Leaves room for (t2 - erasures) / 2 unknown errors: t2 = 10 with 4 erasures stops below degree
  // 7, allowing sigma up to degree 3.
  const int stop = (erasureCount + t2) / 2;
  if (stop == 0) return false;
  // Rewrites the caller's array from indices to powers, so it can't be passed again as indices.
  // The count is a local copy and may shrink here.
  ReverseErasureIndex(erasureCount, erasures, n);
  CalculateLambda(f, erasureCount, erasures);
  int degT = 0;
  polynomial_.Multiplication(f, lambda_, syndromes_, modified_, degLambda_, t2 - 1, degT);
  int degSigma = 0, degOmega = 0;
  if (!Euclid(f, t2, degT, stop, degSigma, degOmega)) return false;
  const int count = ChienSearch(f, n, degSigma, erasureCount, erasures);
  // Set before the outcome is known, so it can be nonzero on a false return. It counts erasures
  // too, even those whose value needs no change.
  corrected = count;
  if (count == 0) return false;
  int degPsi = 0;
  polynomial_.Multiplication(f, lambda_, newMultiplier_, psi_, degLambda_, degSigma, degPsi);
  ValuateErrors(f, firstRoot, degOmega, degPsi, count);
  for (int i = 0; i < count; ++i) {
    std::uint16_t& word = codewords[n - 1 - positions_[i]];
    word = static_cast<std::uint16_t>(f.GFadd(word, values_[i]));
  }
  if (!CalculateSyndromes(f, codewords, n, firstRoot, t2, syndromes_)) {
    // count includes the erasures, so this asks for 2 * errors + erasures + reserve <= t2. With t2
    // = 10, 4 erasures and 3 errors, 14 - 4 = 10 fits only when reserve is 0.
    return t2 >= 2 * count + reserve - erasureCount;
  }
  // The syndromes are still nonzero, so the additions are taken back; values_ and positions_ are
  // untouched since, and field subtraction restores each word exactly.
  for (int i = count; i-- > 0;) {
    std::uint16_t& word = codewords[n - 1 - positions_[i]];
    word = static_cast<std::uint16_t>(f.GFsub(word, values_[i]));
  }
  return false;
}

}  // namespace reference
}  // namespace DEC2DZarn
