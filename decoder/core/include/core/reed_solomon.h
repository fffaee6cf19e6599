// Finite fields and the one Reed-Solomon error-and-erasure corrector that the matrix, stacked
// and postal decoders share through small front-ends that own their field tables.
#pragma once

#include <cstdint>

namespace DEC2DZarn {

// Elements are ints 0 .. size - 1; the tables belong to the front-end holding the field.
class FiniteField {
 public:
  int* log;
  int* exp;
  int size;

  FiniteField(int* logTable, int* expTable, int size) : log(logTable), exp(expTable), size(size) {}
  virtual ~FiniteField() = default;
  virtual int GFadd(int a, int b) const = 0;
  virtual int GFsub(int a, int b) const = 0;
  // 0 a GaloisFieldModuloPowerOfTwo, 1 a GaloisFieldModuloPrimeNumber: the corrector picks its
  // inlined arithmetic by it.
  virtual int GetFiniteFieldType() const = 0;

  int GFmul(int a, int b) const {
    if (a == 0 || b == 0) return 0;
    int e = log[a] + log[b];
    if (e >= size - 1) e -= size - 1;
    return exp[e];
  }
  // Division by zero gives 0.
  int GFdiv(int a, int b) const {
    if (a == 0 || b == 0) return 0;
    int e = log[a] - log[b];
    if (e < 0) e += size - 1;
    if (e >= size - 1) e -= size - 1;
    return exp[e];
  }
  // alpha^e for any e, reduced modulo size - 1.
  int Power(long long e) const;
};

// GF(2^m) from a primitive polynomial given as m + 1 coefficients, lowest degree first.
class GaloisFieldModuloPowerOfTwo final : public FiniteField {
 public:
  // zeroLogTable holds size entries, wideTable 3 size.
  GaloisFieldModuloPowerOfTwo(const int* polynomial, int m, int* logTable, int* expTable, std::uint16_t* zeroLogTable,
                              std::uint32_t* wideTable);
  // The corrector's product tables: wide[e] is alpha^(e mod (size - 1)) below 2 (size - 1) and 0
  // from there on, zeroLog[a] is log[a] but 2 (size - 1) for 0. So a alpha^e is
  // wide[zeroLog[a] + e] for every a and 0 <= e < size - 1, with no zero test and no wrap.
  const std::uint16_t* zeroLog;
  const std::uint32_t* wide;
  int GFadd(int a, int b) const override { return a ^ b; }
  int GFsub(int a, int b) const override { return a ^ b; }
  int GetFiniteFieldType() const override { return 0; }
};

// GF(p) from a prime and a generator.
class GaloisFieldModuloPrimeNumber final : public FiniteField {
 public:
  GaloisFieldModuloPrimeNumber(int p, int g, int* logTable, int* expTable);
  int GFadd(int a, int b) const override {
    const int s = a + b;
    return s >= size ? s - size : s;
  }
  int GFsub(int a, int b) const override { return a < b ? a - b + size : a - b; }
  int GetFiniteFieldType() const override { return 1; }
};

// Polynomials as coefficient arrays, lowest degree first, with separate degrees.
class PolynomialOnFiniteField {
 public:
  void Multiplication(const FiniteField& f, const int* a, const int* b, int* out, int degA, int degB, int& degOut) const;
  bool Division(const FiniteField& f, const int* dividend, const int* divisor, int* quotient, int* remainder,
                int degDividend, int degDivisor, int& degQuotient, int& degRemainder) const;
  void Subtraction(const FiniteField& f, const int* a, const int* b, int* out, int degA, int degB, int& degOut) const;
};

// The corrector: its work arrays hold the intermediate values of one correction. Each decoder handle
// owns one and binds it to the thread of its decode call, so handles on several threads never share
// one; the field tables the front-ends hold are only read.
class ReedSolomonDecoding {
 public:
  static constexpr int kCapacity = 2500;

  ReedSolomonDecoding() = default;
  ReedSolomonDecoding(const ReedSolomonDecoding&) = delete;
  ReedSolomonDecoding& operator=(const ReedSolomonDecoding&) = delete;

  // Makes `corrector` the one every front-end on this thread corrects in while the binding lasts
  // (bindings nest; the one before comes back).
  class Binding {
   public:
    explicit Binding(ReedSolomonDecoding& corrector);
    ~Binding();
    Binding(const Binding&) = delete;
    Binding& operator=(const Binding&) = delete;

   private:
    ReedSolomonDecoding* outer_;
  };

  // The corrector a front-end corrects in for one call: the one bound to this thread, else (a
  // decoder used outside a handle's decode call) a shared one, which callers take in turns.
  class Lease {
   public:
    Lease();
    ~Lease();
    Lease(const Lease&) = delete;
    Lease& operator=(const Lease&) = delete;
    ReedSolomonDecoding* operator->() const { return corrector_; }

   private:
    ReedSolomonDecoding* corrector_;
    bool shared_;
  };

  // The GF(256) syndromes and root search by the portable forms also where the host has 256-bit
  // lanes (tests compare both).
  bool portableLanes = false;

  // Corrects n codewords (the first is the highest power) holding k data words in place. Erasure
  // positions count from the first codeword; reserve check words only detect. corrected is the
  // number of errata located. False leaves the codewords as received, except when a verified
  // correction exceeds the capacity less the reserve.
  bool CorrectErrors(const FiniteField& field, std::uint16_t* codewords, int n, int k, int erasureCount, int* erasures,
                     int reserve, int firstRoot, int& corrected);
  // The same on codewords whose n - k syndromes Syndromes gave: a caller correcting one received
  // word several times (other erasures) computes them once.
  bool CorrectErrors(const FiniteField& field, std::uint16_t* codewords, int n, int k, int erasureCount, int* erasures,
                     int reserve, int firstRoot, const int* syndromes, int& corrected);
  // The same with given syndromes for a caller that puts the codewords back itself after a false
  // answer: over GF(2^m) a correction that cannot pass is refused before its roots are searched,
  // and corrected is then 0. True answers, and their words and counts, are CorrectErrors' own.
  bool CorrectOrRefuse(const FiniteField& field, std::uint16_t* codewords, int n, int k, int erasureCount,
                       int* erasures, int reserve, int firstRoot, const int* syndromes, int& corrected);
  // The n - k syndromes of the codewords; false, and nothing written, when CorrectErrors refuses
  // these codewords whatever the erasures.
  bool Syndromes(const FiniteField& field, const std::uint16_t* codewords, int n, int k, int firstRoot,
                 int* syndromes) const;

 private:
  // Field is the field's own final class (its additions inline) or FiniteField.
  template <typename Field>
  bool Correct(const Field& f, std::uint16_t* codewords, int n, int k, int erasureCount, int* erasures, int reserve,
               int firstRoot, const int* given, int& corrected, bool refuse = false);
  template <typename Field>
  bool CalculateSyndromes(const Field& f, const std::uint16_t* codewords, int n, int firstRoot, int last,
                          int* syndromes) const;
  template <typename Field>
  bool SyndromesVanish(const Field& f, const std::uint16_t* codewords, int n, int firstRoot, int last) const;
  template <typename Field>
  bool CorrectionVanishes(const Field& f, const std::uint16_t* codewords, int n, int firstRoot, int last,
                          const int* syndromes, int count);
  void ReverseErasureIndex(int& erasureCount, int* erasures, int n) const;
  template <typename Field>
  void CalculateLambda(const Field& f, int erasureCount, const int* erasures);
  template <typename Field>
  bool Euclid(const Field& f, int t2, int degStart, int stop, int& degSigma, int& degOmega);
  bool EuclidInPlace(const GaloisFieldModuloPowerOfTwo& f, int t2, int degStart, int stop, int& degSigma,
                     int& degOmega);
  int WithErasures(int count, int erasureCount, const int* erasures);
  int ChienSearch(const GaloisFieldModuloPowerOfTwo& f, int n, int degSigma, int erasureCount, const int* erasures);
  void ValuateErrors(const GaloisFieldModuloPowerOfTwo& f, int firstRoot, int degOmega, int degPsi, int count);
  template <typename Field>
  int ChienSearch(const Field& f, int n, int degSigma, int erasureCount, const int* erasures);
  template <typename Field>
  void ValuateErrors(const Field& f, int firstRoot, int degOmega, int degPsi, int count);

  int syndromes_[kCapacity];
  int lambda_[kCapacity];  // erasure locator
  int degLambda_ = 0;
  int modified_[kCapacity];  // T = lambda * S, then the current remainder
  int psi_[kCapacity];       // errata locator
  int previousRemainder_[kCapacity];
  int previousMultiplier_[kCapacity];
  int multiplier_[kCapacity];
  int quotient_[kCapacity];
  int product_[kCapacity];
  int newMultiplier_[kCapacity];  // sigma when the loop ends
  int remainder_[kCapacity];      // omega when the loop ends
  int positions_[kCapacity];
  int values_[kCapacity];
  int steps_[kCapacity];  // alpha^j, the Chien search's step of coefficient j
};

// A field with its own tables.
template <int Size>
struct PowerOfTwoField {
  int log[Size];
  int exp[Size];
  std::uint16_t zeroLog[Size];
  std::uint32_t wide[3 * Size];
  GaloisFieldModuloPowerOfTwo field;
  PowerOfTwoField(const int* polynomial, int m)
      : log{}, exp{}, zeroLog{}, wide{}, field(polynomial, m, log, exp, zeroLog, wide) {}
  PowerOfTwoField(const PowerOfTwoField&) = delete;  // the field points at these very tables
  PowerOfTwoField& operator=(const PowerOfTwoField&) = delete;
};

template <int Size>
struct PrimeField {
  int log[Size];
  int exp[Size];
  GaloisFieldModuloPrimeNumber field;
  explicit PrimeField(int generator) : log{}, exp{}, field(Size, generator, log, exp) {}
  PrimeField(const PrimeField&) = delete;
  PrimeField& operator=(const PrimeField&) = delete;
};

// Front-end over one field with a fixed first root.
template <typename Tables, int FirstRoot>
class RSFrontEnd {
 public:
  bool CorrectErrors(std::uint16_t* codewords, int n, int k, int erasureCount, int* erasures, int reserve, int& corrected) {
    const ReedSolomonDecoding::Lease rs;
    return rs->CorrectErrors(tables_.field, codewords, n, k, erasureCount, erasures, reserve, FirstRoot, corrected);
  }
  bool CorrectErrors(std::uint16_t* codewords, int n, int k, int erasureCount, int* erasures, int reserve,
                     const int* syndromes, int& corrected) {
    const ReedSolomonDecoding::Lease rs;
    return rs->CorrectErrors(tables_.field, codewords, n, k, erasureCount, erasures, reserve, FirstRoot, syndromes,
                             corrected);
  }
  bool CorrectOrRefuse(std::uint16_t* codewords, int n, int k, int erasureCount, int* erasures, int reserve,
                       const int* syndromes, int& corrected) {
    const ReedSolomonDecoding::Lease rs;
    return rs->CorrectOrRefuse(tables_.field, codewords, n, k, erasureCount, erasures, reserve, FirstRoot, syndromes,
                               corrected);
  }
  bool Syndromes(const std::uint16_t* codewords, int n, int k, int* syndromes) const {
    const ReedSolomonDecoding::Lease rs;
    return rs->Syndromes(tables_.field, codewords, n, k, FirstRoot, syndromes);
  }
  const FiniteField& Field() const { return tables_.field; }

 protected:
  template <typename... A>
  explicit RSFrontEnd(A... args) : tables_(args...) {}
  Tables tables_;
};

// Primitive polynomials of the fields the codes use, lowest degree first; two fields of 256 elements
// differ in theirs.
struct FieldPolynomials {
  static const int kGF256_11D[9];   // x^8 + x^4 + x^3 + x^2 + 1
  static const int kGF256_12D[9];   // x^8 + x^5 + x^3 + x^2 + 1
  static const int kGF16[5];        // x^4 + x + 1
  static const int kGF64[7];        // x^6 + x + 1
  static const int kGF1024[11];     // x^10 + x^3 + 1
  static const int kGF4096[13];     // x^12 + x^6 + x^5 + x^3 + 1
  static const int kGF32[6];        // x^5 + x^2 + 1
};

class RSdecodingOfQRcode : public RSFrontEnd<PowerOfTwoField<256>, 0> {
 public:
  RSdecodingOfQRcode() : RSFrontEnd(FieldPolynomials::kGF256_11D, 8) {}
};

class RSdecodingOfDataMatrix : public RSFrontEnd<PowerOfTwoField<256>, 1> {
 public:
  RSdecodingOfDataMatrix() : RSFrontEnd(FieldPolynomials::kGF256_12D, 8) {}
};

class RSdecodingOfDotCode : public RSFrontEnd<PrimeField<113>, 1> {
 public:
  RSdecodingOfDotCode() : RSFrontEnd(3) {}
};

class RSdecodingOfPDF417 : public RSFrontEnd<PrimeField<929>, 1> {
 public:
  RSdecodingOfPDF417() : RSFrontEnd(3) {}
};

class RSdecodingOfAustralianPostal : public RSFrontEnd<PowerOfTwoField<64>, 1> {
 public:
  RSdecodingOfAustralianPostal() : RSFrontEnd(FieldPolynomials::kGF64, 6) {}
};

class RSdecodingOfMailmark4State : public RSFrontEnd<PowerOfTwoField<32>, 1> {
 public:
  RSdecodingOfMailmark4State() : RSFrontEnd(FieldPolynomials::kGF32, 5) {}
};

// Aztec uses five fields, by layer count.
class RSdecodingOfAztec {
 public:
  RSdecodingOfAztec()
      : gf16_(FieldPolynomials::kGF16, 4),
        gf64_(FieldPolynomials::kGF64, 6),
        gf256_(FieldPolynomials::kGF256_12D, 8),
        gf1024_(FieldPolynomials::kGF1024, 10),
        gf4096_(FieldPolynomials::kGF4096, 12) {}
  bool CorrectErrorsModeMessage(std::uint16_t* codewords, int n, int k, int erasureCount, int* erasures, int reserve, int& corrected) {
    return Correct(gf16_, codewords, n, k, erasureCount, erasures, reserve, corrected);
  }
  bool CorrectErrorsLayer1to2(std::uint16_t* codewords, int n, int k, int erasureCount, int* erasures, int reserve, int& corrected) {
    return Correct(gf64_, codewords, n, k, erasureCount, erasures, reserve, corrected);
  }
  bool CorrectErrorsLayer3to8(std::uint16_t* codewords, int n, int k, int erasureCount, int* erasures, int reserve, int& corrected) {
    return Correct(gf256_, codewords, n, k, erasureCount, erasures, reserve, corrected);
  }
  bool CorrectErrorsLayer9to22(std::uint16_t* codewords, int n, int k, int erasureCount, int* erasures, int reserve, int& corrected) {
    return Correct(gf1024_, codewords, n, k, erasureCount, erasures, reserve, corrected);
  }
  bool CorrectErrorsLayer23to32(std::uint16_t* codewords, int n, int k, int erasureCount, int* erasures, int reserve, int& corrected) {
    return Correct(gf4096_, codewords, n, k, erasureCount, erasures, reserve, corrected);
  }

  const FiniteField& ModeMessageField() const { return gf16_.field; }
  const FiniteField& Layer1to2Field() const { return gf64_.field; }
  const FiniteField& Layer3to8Field() const { return gf256_.field; }
  const FiniteField& Layer9to22Field() const { return gf1024_.field; }
  const FiniteField& Layer23to32Field() const { return gf4096_.field; }

 private:
  template <typename Tables>
  static bool Correct(const Tables& tables, std::uint16_t* codewords, int n, int k, int erasureCount, int* erasures,
                      int reserve, int& corrected) {
    const ReedSolomonDecoding::Lease rs;
    return rs->CorrectErrors(tables.field, codewords, n, k, erasureCount, erasures, reserve, 1, corrected);
  }

  PowerOfTwoField<16> gf16_;
  PowerOfTwoField<64> gf64_;
  PowerOfTwoField<256> gf256_;
  PowerOfTwoField<1024> gf1024_;
  PowerOfTwoField<4096> gf4096_;
};

}  // namespace DEC2DZarn
