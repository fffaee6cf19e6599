/*
 * Exercises Reed-Solomon correctors over binary and prime fields with words made by a small
 * encoder, so that every expected result follows from known data. The tests encode data, damage a
 * copy, hand it to a corrector and compare the answer, the count and the words with the original,
 * a plain reference corrector or a second entry point. The fixture owns the front-ends, and the
 * field pointers and callables the tests pass around refer into it. Random inputs come from fixed
 * seeds, and several tests count their outcomes to prove that both success and failure were
 * reached.
 */
#include "core/reed_solomon.h"

#include <algorithm>
#include <functional>
#include <memory>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "rs_reference.h"
#include "support/alloc_counter.h"

namespace DEC2DZarn {
namespace reed_solomon_test {
namespace {

using Words = std::vector<std::uint16_t>;
using Correct = std::function<bool(std::uint16_t*, int, int, int, int*, int, int&)>;

// Systematic encoder over the given field: data words, then the check words of the generator
// with roots alpha^b .. alpha^(b + t2 - 1).
Words Encode(const FiniteField& f, const Words& data, int t2, int b) {
  // Starts as the constant 1 and takes on one factor (x - root) per pass, so after t2 passes it
  // has degree t2 and leading coefficient 1.
  std::vector<int> g{1};  // lowest degree first
  for (int i = 0; i < t2; ++i) {
    const int root = f.Power(b + i);
    std::vector<int> next(g.size() + 1, 0);
    for (size_t j = 0; j < g.size(); ++j) {
      // Multiplying by (x - root) moves each coefficient up one degree and subtracts root times it
      // from its own degree, so each product lands in two neighbouring slots.
      next[j + 1] = f.GFadd(next[j + 1], g[j]);
      next[j] = f.GFsub(next[j], f.GFmul(root, g[j]));
    }
    g = next;
  }
  const int n = static_cast<int>(data.size()) + t2;
  // The first data word gets the highest degree, n - 1, and the lowest t2 places start at zero.
  // The division below leaves the remainder there.
  std::vector<int> p(n, 0);  // index = degree
  for (size_t i = 0; i < data.size(); ++i) p[n - 1 - i] = data[i];
  // Long division by g: because g is monic, subtracting c times g clears the coefficient at deg
  // without a field division. Only the remainder, in degrees below t2, is left when the loop ends.
  for (int deg = n - 1; deg >= t2; --deg) {
    const int c = p[deg];
    if (c == 0) continue;
    for (int j = 0; j <= t2; ++j) p[deg - t2 + j] = f.GFsub(p[deg - t2 + j], f.GFmul(c, g[j]));
  }
  Words word = data;
  // The remainder is negated so that data and check words together are divisible by g. In a binary
  // field this changes nothing, but in GF(929) a remainder of 5 becomes the check word 924.
  for (int deg = t2 - 1; deg >= 0; --deg) word.push_back(static_cast<std::uint16_t>(f.GFsub(0, p[deg])));
  return word;
}

// The syndromes by Horner's rule through the field's own multiply, first codeword highest.
std::vector<int> PlainSyndromes(const FiniteField& f, const Words& w, int t2, int b) {
  // Entry i is the word's polynomial evaluated at alpha^(b + i). The order matters because tests
  // compare the whole vector with the corrector's output and also pass such vectors back in.
  std::vector<int> syndromes(t2);
  for (int i = 0; i < t2; ++i) {
    int s = 0;
    for (std::uint16_t c : w) s = f.GFadd(f.GFmul(s, f.Power(b + i)), c);
    syndromes[i] = s;
  }
  return syndromes;
}

// Evaluates the word at each of the t2 roots and stops at the first value that is not zero. A word
// passes only if the generator polynomial divides it, which makes this a check of validity that
// does not use the corrector.
bool SyndromesZero(const FiniteField& f, const Words& w, int t2, int b) {
  for (int i = 0; i < t2; ++i) {
    int s = 0;
    for (std::uint16_t c : w) s = f.GFadd(f.GFmul(s, f.Power(b + i)), c);
    if (s != 0) return false;
  }
  return true;
}

// One field together with the way to correct in it. The field pointer and the callable both refer
// to objects owned by the fixture, so a case must not outlive the test that asked for it.
struct FieldCase {
  std::string name;
  const FiniteField* field;
  // Exponent of the generator's first root. Encoder, syndromes and corrector must agree on it, or
  // an undamaged word looks damaged.
  int firstRoot;
  // Null for cases that a test adds by hand and runs through a corrector directly, so calling it
  // is valid only for the entries built by Fields().
  Correct correct;
  // Sets the scale of the word lengths a test draws. Tests also cap the length at size - 1, the
  // number of nonzero field elements.
  int n;
};

// Each test gets fresh front-ends, so no state kept in one carries over from an earlier test.
class ReedSolomon : public ::testing::Test {
 protected:
  std::unique_ptr<RSdecodingOfQRcode> qr{new RSdecodingOfQRcode};
  std::unique_ptr<RSdecodingOfDataMatrix> dm{new RSdecodingOfDataMatrix};
  std::unique_ptr<RSdecodingOfAztec> aztec{new RSdecodingOfAztec};
  std::unique_ptr<RSdecodingOfDotCode> dot{new RSdecodingOfDotCode};
  std::unique_ptr<RSdecodingOfPDF417> pdf{new RSdecodingOfPDF417};
  std::unique_ptr<RSdecodingOfAustralianPostal> aus{new RSdecodingOfAustralianPostal};
  std::unique_ptr<RSdecodingOfMailmark4State> mailmark{new RSdecodingOfMailmark4State};

  // Wraps any front-end with a CorrectErrors of the common signature. The lambda holds a bare
  // pointer, so the fixture has to keep the object alive.
  template <typename T>
  static Correct Front(T* t) {
    return [t](std::uint16_t* w, int n, int k, int ec, int* e, int r, int& c) { return t->CorrectErrors(w, n, k, ec, e, r, c); };
  }
  // The Aztec front-end has a separate method per symbol size, so the method is chosen by member
  // pointer and bound here to give the same callable type as the others.
  static Correct Aztec(RSdecodingOfAztec* a, bool (RSdecodingOfAztec::*op)(std::uint16_t*, int, int, int, int*, int, int&)) {
    return [a, op](std::uint16_t* w, int n, int k, int ec, int* e, int r, int& c) { return (a->*op)(w, n, k, ec, e, r, c); };
  }

  // Only the QR entry starts its roots at alpha^0; the rest start at alpha^1. A new entry needs a
  // length no greater than its field can index if it is used without the cap of size - 1.
  std::vector<FieldCase> Fields() {
    return {
        {"QR GF(256)", &qr->Field(), 0, Front(qr.get()), 60},
        {"Data Matrix GF(256)", &dm->Field(), 1, Front(dm.get()), 60},
        {"Aztec mode message GF(16)", &aztec->ModeMessageField(), 1, Aztec(aztec.get(), &RSdecodingOfAztec::CorrectErrorsModeMessage), 10},
        {"Aztec GF(64)", &aztec->Layer1to2Field(), 1, Aztec(aztec.get(), &RSdecodingOfAztec::CorrectErrorsLayer1to2), 40},
        {"Aztec GF(256)", &aztec->Layer3to8Field(), 1, Aztec(aztec.get(), &RSdecodingOfAztec::CorrectErrorsLayer3to8), 120},
        {"Aztec GF(1024)", &aztec->Layer9to22Field(), 1, Aztec(aztec.get(), &RSdecodingOfAztec::CorrectErrorsLayer9to22), 300},
        {"Aztec GF(4096)", &aztec->Layer23to32Field(), 1, Aztec(aztec.get(), &RSdecodingOfAztec::CorrectErrorsLayer23to32), 1664},
        {"DotCode GF(113)", &dot->Field(), 1, Front(dot.get()), 60},
        {"PDF417 GF(929)", &pdf->Field(), 1, Front(pdf.get()), 300},
        {"Australia Post GF(64)", &aus->Field(), 1, Front(aus.get()), 20},
        {"Mailmark GF(32)", &mailmark->Field(), 1, Front(mailmark.get()), 20},
    };
  }
};

// Recomputes the power tables from the field definitions, by shifting and reducing for binary
// fields and by multiplying by 3 for prime ones. It then pins a few arithmetic conventions, such
// as division by zero giving 0.
TEST_F(ReedSolomon, FieldTablesFollowTheirConstruction) {
  struct Binary {
    const FiniteField* field;
    // Includes the top term, so XOR with it clears the bit that overflowed. For GF(16) the value
    // is 0x13, with bit 4 set.
    int polynomial;
  };
  const Binary binary[] = {{&qr->Field(), 0x11D},        {&dm->Field(), 0x12D},
                           {&aztec->ModeMessageField(), 0x13}, {&aztec->Layer1to2Field(), 0x43},
                           {&aztec->Layer3to8Field(), 0x12D}, {&aztec->Layer9to22Field(), 0x409},
                           {&aztec->Layer23to32Field(), 0x1069}, {&aus->Field(), 0x43},
                           {&mailmark->Field(), 0x25}};
  for (const Binary& b : binary) {
    const FiniteField& f = *b.field;
    int a = 1;
    // Together with the loop of size - 1 steps, having no repeats means every nonzero element is
    // reached exactly once.
    std::vector<bool> seen(f.size, false);
    for (int i = 0; i < f.size - 1; ++i) {
      ASSERT_EQ(a, f.exp[i]) << f.size;
      ASSERT_EQ(i, f.log[a]);
      ASSERT_FALSE(seen[a]) << "the polynomial is primitive";
      seen[a] = true;
      a <<= 1;
      // The size is a power of two, so this bit is set exactly when the shift left the field. In
      // GF(16), 8 becomes 16, and 16 ^ 0x13 gives 3, which is therefore exp[4].
      if (a & f.size) a ^= b.polynomial;
    }
    // One entry past the last distinct power wraps to alpha^0, since the multiplicative order is
    // size - 1.
    EXPECT_EQ(1, f.exp[f.size - 1]);
    EXPECT_EQ(0, f.GetFiniteFieldType());
  }
  for (const FiniteField* f : {&dot->Field(), &pdf->Field()}) {
    int a = 1;
    for (int i = 0; i < f->size - 1; ++i) {
      ASSERT_EQ(a, f->exp[i]);
      ASSERT_EQ(i, f->log[a]);
      // 3 is the generator of both prime fields, and the product stays far below the int limit
      // because a is less than 929.
      a = a * 3 % f->size;
    }
    EXPECT_EQ(1, f->GetFiniteFieldType());
  }
  const FiniteField& p = pdf->Field();
  // 3 - 5 is -2, which must wrap to 927 and not stay negative. The next check takes the sum 929
  // back to 0.
  EXPECT_EQ(927, p.GFsub(3, 5));
  EXPECT_EQ(0, p.GFadd(928, 1));
  EXPECT_EQ(1, p.exp[928]);
  EXPECT_EQ(1, p.log[3]);
  // Dividing by zero is defined to give 0 here, in the prime field as in the binary one below.
  EXPECT_EQ(0, p.GFdiv(17, 0));
  EXPECT_EQ(0, qr->Field().GFmul(0, 17));
  EXPECT_EQ(0, qr->Field().GFdiv(17, 0));
}

// Compares the encoder with two known codewords, then has the front-ends repair damaged copies.
// This ties the test encoder to fixed values before the random tests rely on it.
TEST_F(ReedSolomon, StandardWorkedExamples) {
  // Data Matrix 10x10 "123456": three data words and five check words.
  EXPECT_EQ((Words{142, 164, 186, 114, 25, 5, 88, 102}), Encode(dm->Field(), {142, 164, 186}, 5, 1));
  // QR version 1-M "01234567".
  const Words qrData{16, 32, 12, 86, 97, 128, 236, 17, 236, 17, 236, 17, 236, 17, 236, 17};
  // The expected word is the 16 data words followed by 10 check words, 26 in all, the same order
  // Encode returns.
  Words expected = qrData;
  for (int w : {165, 36, 212, 193, 237, 54, 199, 135, 44, 85}) expected.push_back(static_cast<std::uint16_t>(w));
  EXPECT_EQ(expected, Encode(qr->Field(), qrData, 10, 0));
  // Both words are corrected back from damage.
  Words damaged = expected;
  // One error falls in the data and the other, at index 20, in the check words, which start at
  // index 16. Both are repaired, well within the five errors that ten check words allow.
  damaged[0] ^= 0xFF;
  damaged[20] ^= 0x11;
  int corrected = 0;
  EXPECT_TRUE(qr->CorrectErrors(damaged.data(), 26, 16, 0, nullptr, 0, corrected));
  EXPECT_EQ(2, corrected);
  EXPECT_EQ(expected, damaged);
  Words dmWord{142, 164, 186, 114, 25, 5, 88, 102};
  // Five check words correct two errors, so this damage, one data word and one check word, uses
  // the full capacity.
  dmWord[1] = 0;
  dmWord[6] = 1;
  EXPECT_TRUE(dm->CorrectErrors(dmWord.data(), 8, 3, 0, nullptr, 0, corrected));
  EXPECT_EQ((Words{142, 164, 186, 114, 25, 5, 88, 102}), dmWord);
}

// Damages random words by no more than the check words can repair and demands the exact original
// back. Errors, erasures and reserve are chosen to satisfy 2 * errors + erasures + reserve <= t2,
// and the correction must not allocate.
TEST_F(ReedSolomon, WithinCapacityEveryFieldRestoresTheWord) {
  std::mt19937 rng(11);
  for (const FieldCase& c : Fields()) {
    const FiniteField& f = *c.field;
    for (int trial = 0; trial < 30; ++trial) {
      const int n = std::min(c.n, f.size - 1);
      // Gives 2 to 41 check words, or up to n for short words. When t2 equals n there are no data
      // words and the encoded word is all zeros, which must work too.
      const int t2 = 2 + static_cast<int>(rng() % std::min(n - 1, 40));
      const int k = n - t2;
      const int reserve = trial % 3 == 0 ? 2 : 0;
      // With two check words and a reserve of two nothing is left to correct with, so the trial is
      // skipped.
      if (t2 - reserve < 1) continue;
      Words data(k);
      for (auto& d : data) d = static_cast<std::uint16_t>(rng() % f.size);
      const Words word = Encode(f, data, t2, c.firstRoot);
      ASSERT_TRUE(SyndromesZero(f, word, t2, c.firstRoot)) << c.name;
      // Erasures cost one check word each and errors two. With t2 = 10, reserve 2 and 3 erasures,
      // 5 check words are left, enough for 2 errors.
      const int erasureCount = static_cast<int>(rng() % (t2 - reserve + 1));
      const int errors = (t2 - reserve - erasureCount) / 2;
      std::vector<int> positions(n);
      for (int i = 0; i < n; ++i) positions[i] = i;
      // Taking positions from a shuffled list keeps them distinct. The first erasureCount of them
      // are reported as erasures and the following ones are damaged without being reported.
      std::shuffle(positions.begin(), positions.end(), rng);
      Words received = word;
      std::vector<int> erasures(positions.begin(), positions.begin() + erasureCount);
      for (int i = 0; i < erasureCount + errors; ++i) {
        const int p = positions[i];
        // The added value lies between 1 and size - 1, so the word surely changes and still stays
        // within the field.
        received[p] = static_cast<std::uint16_t>(f.GFadd(received[p], 1 + static_cast<int>(rng() % (f.size - 1))));
      }
      int corrected = -1;
      // Created just before the call and read just after it, so the vectors built by the test
      // itself are not counted.
      testkit::AllocationCounter counter;
      const bool ok = c.correct(received.data(), n, k, erasureCount, erasures.data(), reserve, corrected);
      EXPECT_EQ(0u, counter.Count());
      ASSERT_TRUE(ok) << c.name << " n=" << n << " k=" << k << " erasures=" << erasureCount << " errors=" << errors;
      ASSERT_EQ(word, received) << c.name;
      // Erased positions were altered as well, so they count as corrected just like the errors.
      EXPECT_EQ(erasureCount + errors == 0 ? 0 : erasureCount + errors, corrected) << c.name;
    }
  }
}

// Applies more hits than half the check words and requires that any word the corrector accepts or
// alters is a valid codeword. It may be a different codeword from the original, so equality with
// the sent word is not asked.
TEST_F(ReedSolomon, BeyondCapacityNeverAnswersAWordThatFailsTheCheck) {
  std::mt19937 rng(5);
  for (const FieldCase& c : Fields()) {
    const FiniteField& f = *c.field;
    for (int trial = 0; trial < 40; ++trial) {
      const int n = std::min(c.n, f.size - 1);
      const int t2 = 2 + static_cast<int>(rng() % std::min(n - 1, 20));
      const int k = n - t2;
      Words data(k);
      for (auto& d : data) d = static_cast<std::uint16_t>(rng() % f.size);
      const Words word = Encode(f, data, t2, c.firstRoot);
      Words received = word;
      // Ten check words give 6 to 8 hits where five errors can be corrected.
      const int errors = t2 / 2 + 1 + static_cast<int>(rng() % 3);
      for (int i = 0; i < errors; ++i) {
        // Positions are drawn with repetition, so hits can coincide and leave a correctable word.
        // That is why success is allowed here.
        const int p = static_cast<int>(rng() % n);
        received[p] = static_cast<std::uint16_t>(f.GFadd(received[p], 1 + static_cast<int>(rng() % (f.size - 1))));
      }
      const Words before = received;
      int corrected = 0;
      const bool ok = c.correct(received.data(), n, k, 0, nullptr, 0, corrected);
      // A refusal that leaves the word as it came needs no further check.
      if (ok || received != before) {
        // A true answer, or a verified correction refused for its size, leaves a valid word.
        EXPECT_TRUE(SyndromesZero(f, received, t2, c.firstRoot)) << c.name;
      }
      if (ok) {
        // Without erasures or reserve, each corrected word uses up two check words.
        EXPECT_LE(2 * corrected, t2) << c.name;
      }
    }
  }
}

// Pins the edge cases of one front-end in sequence. Several steps reuse the word or the count left
// by the step before, so their order matters.
TEST_F(ReedSolomon, GuardsAndConventions) {
  const Words word = Encode(dm->Field(), {1, 2, 3, 4, 5, 6}, 10, 1);
  Words w = word;
  // Starts at -1 so that a count of 0 shows that the call wrote it.
  int corrected = -1;
  int erasures[3] = {0, 4, 9};
  // Clean word: true with nothing corrected, even with erasures given.
  EXPECT_TRUE(dm->CorrectErrors(w.data(), 16, 6, 3, erasures, 0, corrected));
  EXPECT_EQ(0, corrected);
  // One check word: only the syndrome decides.
  const Words one = Encode(dm->Field(), {7, 8, 9}, 1, 1);
  w = one;
  EXPECT_TRUE(dm->CorrectErrors(w.data(), 4, 3, 0, nullptr, 0, corrected));
  // A single check word can detect this change but not locate it, so the call must fail and leave
  // the damaged word as it is.
  w[0] ^= 1;
  EXPECT_FALSE(dm->CorrectErrors(w.data(), 4, 3, 0, nullptr, 0, corrected));
  EXPECT_EQ(one[0] ^ 1, w[0]);
  // n = size fails at once; too many erasures fail before any work.
  std::vector<std::uint16_t> big(256, 0);
  // An all-zero word would be a valid codeword, so one nonzero entry makes sure the result does
  // not come from a clean word.
  big[0] = 1;
  EXPECT_FALSE(dm->CorrectErrors(big.data(), 256, 200, 0, nullptr, 0, corrected));
  w = word;
  w[3] ^= 5;
  // Nine erasures plus a reserve of 2 need 11 check words, one more than the 10 present.
  int many[9] = {0, 1, 2, 3, 4, 5, 6, 7, 8};
  EXPECT_FALSE(dm->CorrectErrors(w.data(), 16, 6, 9, many, 2, corrected));
  EXPECT_EQ(word[3] ^ 5, w[3]);
  // An erasure position beyond the word is ignored.
  int outside[2] = {3, 40};
  EXPECT_TRUE(dm->CorrectErrors(w.data(), 16, 6, 2, outside, 0, corrected));
  EXPECT_EQ(word, w);
  EXPECT_EQ(1, corrected);
  // A word outside the field is refused untouched.
  w = word;
  w[2] = 300;
  EXPECT_FALSE(dm->CorrectErrors(w.data(), 16, 6, 0, nullptr, 0, corrected));
  EXPECT_EQ(300, w[2]);
  // QR's first root is alpha^0: the same word is not a Data Matrix word.
  const Words qrWord = Encode(qr->Field(), {1, 2, 3, 4, 5, 6}, 10, 0);
  // The word was built with roots alpha^0 .. alpha^9, and this asks for alpha^1 .. alpha^10. The
  // first nine are roots, so it is alpha^10 that gives a nonzero value.
  EXPECT_FALSE(SyndromesZero(qr->Field(), qrWord, 10, 1));
}

// With ten check words and a reserve of 2, four errors need 8 + 2 = 10 and pass, while five need
// 12 and are refused. Five are still correctable, so the words are repaired and the count is
// reported even though the answer is false.
TEST_F(ReedSolomon, ReserveRefusesAVerifiedCorrectionBeyondItsShare) {
  const Words word = Encode(dm->Field(), {10, 20, 30, 40, 50, 60}, 10, 1);
  for (int errors : {4, 5}) {
    Words w = word;
    // Damages indices 1, 3, 5, 7 and, for five errors, 9, each with a different nonzero pattern.
    for (int i = 0; i < errors; ++i) w[2 * i + 1] ^= static_cast<std::uint16_t>(0x5A + i);
    int corrected = 0;
    EXPECT_EQ(errors == 4, dm->CorrectErrors(w.data(), 16, 6, 0, nullptr, 2, corrected));
    EXPECT_EQ(errors, corrected);
    EXPECT_EQ(word, w);  // the corrected words stay either way
  }
}

// A field of neither kind: the corrector's generic path, every operation a virtual call.
class ForwardingField : public FiniteField {
 public:
  // Uses the wrapped field's tables and keeps a reference to it, so that field must outlive this
  // object.
  explicit ForwardingField(const FiniteField& f) : FiniteField(f.log, f.exp, f.size), f_(f) {}
  int GFadd(int a, int b) const override { return f_.GFadd(a, b); }
  int GFsub(int a, int b) const override { return f_.GFsub(a, b); }
  // Any value other than 0 (binary) and 1 (prime) will do, as it must match neither kind.
  int GetFiniteFieldType() const override { return 2; }

 private:
  const FiniteField& f_;
};

// Runs the same random input through the reference corrector, the corrector that computes its own
// syndromes and the one given them, and requires identical results even on failure.
TEST_F(ReedSolomon, InlinedFieldsAndGivenSyndromesEqualThePlainCorrector) {
  // Random words around and beyond capacity, erasure lists with duplicates and positions outside
  // the word, reserves, words outside the field: the same answer, count, words and erasure list as
  // the corrector as first written, with the syndromes computed inside or given beforehand.
  std::unique_ptr<reference::PlainReedSolomon> plain(new reference::PlainReedSolomon);
  std::unique_ptr<ReedSolomonDecoding> corrector(new ReedSolomonDecoding);
  // One corrector serves all fields and trials, so anything left over from a previous call would
  // show up as a mismatch.
  ReedSolomonDecoding& rs = *corrector;
  std::mt19937 rng(23);
  std::vector<FieldCase> cases = Fields();
  ForwardingField forwardQR(qr->Field()), forwardPDF(pdf->Field());
  // The callable stays null because this test calls the corrector directly with the field.
  cases.push_back({"generic GF(256)", &forwardQR, 0, nullptr, 60});
  cases.push_back({"generic GF(929)", &forwardPDF, 1, nullptr, 200});
  int successes = 0, failures = 0, rejected = 0;
  for (const FieldCase& c : cases) {
    const FiniteField& f = *c.field;
    for (int trial = 0; trial < 150; ++trial) {
      const int n = std::min(2 + static_cast<int>(rng() % c.n), f.size - 1);
      // Never exceeds n - 1, so at least one data word remains.
      const int t2 = 1 + static_cast<int>(rng() % std::min(n - 1, 40));
      const int k = n - t2;
      Words data(k);
      for (auto& d : data) d = static_cast<std::uint16_t>(rng() % f.size);
      Words received = Encode(f, data, t2, c.firstRoot);
      // Ranges from 0 to t2 + 1 hits, so trials fall on both sides of what can be corrected.
      const int errors = static_cast<int>(rng() % (t2 + 2));
      for (int i = 0; i < errors; ++i) {
        const int p = static_cast<int>(rng() % n);
        received[p] = static_cast<std::uint16_t>(f.GFadd(received[p], 1 + static_cast<int>(rng() % (f.size - 1))));
      }
      // Trials 7, 57 and 107 plant a value just above the field's largest element. Over 13 cases
      // that makes 39 words, enough for the floor on rejected at the end.
      if (trial % 50 == 7) received[rng() % n] = static_cast<std::uint16_t>(f.size + rng() % 5);
      std::vector<int> erasures(rng() % (t2 + 2));
      // Gives positions from -1 to n + 1, so -1, n and n + 1 lie outside the word, and repeats are
      // possible.
      for (auto& e : erasures) e = static_cast<int>(rng() % (n + 3)) - 1;
      const int reserve = static_cast<int>(rng() % 3);
      const int erasureCount = static_cast<int>(erasures.size());

      Words expectedWord = received;
      // The list is passed as writable memory, so each corrector gets its own copy and the copies
      // are compared afterwards.
      std::vector<int> expectedErasures = erasures;
      int expectedCount = -1;
      const bool expected = plain->CorrectErrors(f, expectedWord.data(), n, k, erasureCount, expectedErasures.data(),
                                                 reserve, c.firstRoot, expectedCount);
      Words word = received;
      std::vector<int> list = erasures;
      int count = -1;
      const bool fast = rs.CorrectErrors(f, word.data(), n, k, erasureCount, list.data(), reserve, c.firstRoot, count);
      ASSERT_EQ(expected, fast) << c.name << " trial " << trial;
      ASSERT_EQ(expectedCount, count) << c.name << " trial " << trial;
      ASSERT_EQ(expectedWord, word) << c.name << " trial " << trial;
      ASSERT_EQ(expectedErasures, list) << c.name << " trial " << trial;

      std::vector<int> syndromes(t2, -1);
      // A false result here means there are no syndromes to hand on. The full correction must then
      // have failed with a count of 0, and the rest of the trial is skipped.
      if (!rs.Syndromes(f, received.data(), n, k, c.firstRoot, syndromes.data())) {
        ASSERT_FALSE(expected) << c.name << " trial " << trial;
        ASSERT_EQ(0, expectedCount);
        ++rejected;
        continue;
      }
      // The previous call may have changed the word and the list, so both are restored before the
      // next variant runs.
      word = received;
      list = erasures;
      count = -1;
      ASSERT_EQ(expected, rs.CorrectErrors(f, word.data(), n, k, erasureCount, list.data(), reserve, c.firstRoot,
                                           syndromes.data(), count))
          << c.name << " trial " << trial;
      ASSERT_EQ(expectedCount, count) << c.name << " trial " << trial;
      ASSERT_EQ(expectedWord, word) << c.name << " trial " << trial;
      ASSERT_EQ(expectedErasures, list) << c.name << " trial " << trial;
      (expected ? successes : failures) += 1;
    }
  }
  // These floors guard against a change in the generators that would leave one kind of outcome
  // almost untested.
  EXPECT_GT(successes, 300);
  EXPECT_GT(failures, 300);
  EXPECT_GT(rejected, 20);
}

// Checks the wide product table against ordinary multiplication for each binary field, in full up
// to size 1024 and by samples above that.
TEST_F(ReedSolomon, WideTablesMultiplyAsTheLogTables) {
  // wide[zeroLog[a] + e] is a alpha^e for every element a (zero included) and every exponent below
  // the order: the products the corrector forms without a zero test or a wrap.
  struct Binary {
    const char* name;
    const FiniteField* field;
  };
  const Binary binary[] = {{"QR", &qr->Field()},
                           {"Data Matrix", &dm->Field()},
                           {"Aztec GF(16)", &aztec->ModeMessageField()},
                           {"Aztec GF(64)", &aztec->Layer1to2Field()},
                           {"Aztec GF(256)", &aztec->Layer3to8Field()},
                           {"Aztec GF(1024)", &aztec->Layer9to22Field()},
                           {"Aztec GF(4096)", &aztec->Layer23to32Field()},
                           {"Australia Post", &aus->Field()},
                           {"Mailmark", &mailmark->Field()}};
  for (const Binary& b : binary) {
    // An unchecked downcast: only fields of the power-of-two class may be added to the list above.
    const auto& f = static_cast<const GaloisFieldModuloPowerOfTwo&>(*b.field);
    const int order = f.size - 1;
    // The field of 4096 elements has about 16.8 million pairs, so only every seventh exponent is
    // tried for each element.
    const int stride = f.size > 1024 ? 7 : 1;
    for (int a = 0; a < f.size; ++a) {
      // The start moves with a, so seven consecutive elements cover every exponent between them.
      // For a = 9 the exponents are 2, 9, 16 and so on.
      for (int e = a % stride; e < order; e += stride) {
        ASSERT_EQ(f.GFmul(a, f.exp[e]), f.wide[f.zeroLog[a] + e]) << b.name << " a=" << a << " e=" << e;
      }
    }
    // The largest index: zero times the highest power.
    EXPECT_EQ(0, f.wide[f.zeroLog[0] + order - 1]) << b.name;
  }
}

TEST_F(ReedSolomon, DecoderBlockShapesEqualThePlainCorrector) {
  // The block and check lengths the decoders use, each with no errors, one, half the capacity,
  // the capacity, one beyond, as many as check words, and garbage; with and without erasures and
  // reserves: the same answer, count, words and erasure list as the plain corrector, with the
  // syndromes computed inside or given beforehand.
  struct Shape {
    // Total words, check words among them, and the reserve that only the second draw of each
    // combination applies.
    int n, t2, reserve;
  };
  struct ShapeCase {
    std::string name;
    const FiniteField* field;
    int firstRoot;
    std::vector<Shape> shapes;
  };
  const std::vector<ShapeCase> cases = {
      {"QR", &qr->Field(), 0,
       {{26, 7, 3}, {26, 10, 2}, {26, 13, 1}, {26, 17, 1}, {44, 16, 0}, {44, 28, 0}, {35, 18, 0}, {36, 18, 0},
        {50, 24, 0}, {67, 18, 0}, {100, 20, 0}, {134, 26, 0}, {135, 26, 0}, {146, 30, 0}, {151, 28, 0},
        {153, 30, 0}, {46, 30, 0}, {54, 30, 0}, {5, 2, 2}, {10, 5, 1}, {10, 6, 2}, {17, 8, 0}, {24, 14, 0},
        {35, 18, 0}}},
      {"Data Matrix", &dm->Field(), 1,
       {{8, 5, 0}, {10, 7, 0}, {12, 10, 0}, {14, 12, 0}, {18, 14, 0}, {20, 18, 0}, {24, 20, 0}, {28, 24, 0},
        {36, 28, 0}, {44, 36, 0}, {62, 42, 0}, {86, 56, 0}, {114, 68, 0}, {144, 62, 0}, {174, 68, 0},
        {175, 68, 0}, {156, 62, 0}, {155, 62, 0}, {13, 7, 0}, {22, 11, 0}, {32, 14, 0}, {49, 18, 0}}},
      {"Aztec GF(16)", &aztec->ModeMessageField(), 1, {{7, 5, 0}, {10, 6, 0}}},
      {"Aztec GF(64)", &aztec->Layer1to2Field(), 1, {{17, 10, 0}, {40, 33, 0}, {51, 9, 0}, {63, 20, 0}}},
      {"Aztec GF(256)", &aztec->Layer3to8Field(), 1, {{76, 40, 0}, {198, 60, 0}, {255, 30, 0}, {100, 3, 0}}},
      {"Aztec GF(1024)", &aztec->Layer9to22Field(), 1, {{310, 90, 0}, {864, 170, 0}, {1023, 40, 0}}},
      {"Aztec GF(4096)", &aztec->Layer23to32Field(), 1, {{1050, 330, 0}, {1664, 180, 0}}},
      {"Australia Post", &aus->Field(), 1, {{14, 4, 0}, {19, 4, 0}, {24, 4, 0}}},
      {"Mailmark", &mailmark->Field(), 1, {{11, 6, 0}, {20, 6, 0}}},
  };
  std::unique_ptr<reference::PlainReedSolomon> plain(new reference::PlainReedSolomon);
  std::unique_ptr<ReedSolomonDecoding> corrector(new ReedSolomonDecoding);
  ReedSolomonDecoding& rs = *corrector;
  std::mt19937 rng(41);
  int successes = 0, failures = 0;
  for (const ShapeCase& c : cases) {
    const FiniteField& f = *c.field;
    for (const Shape& shape : c.shapes) {
      const int n = shape.n, t2 = shape.t2, k = n - t2;
      const int t = t2 / 2;
      // With ten check words this gives 0, 1, 2, 5, 6 and 10 errors. The value -1 stands for a
      // word made entirely of random values.
      for (const int errors : {0, 1, t / 2, t, t + 1, t2, -1}) {
        for (const int erasureCount : {0, 1, t2 / 3}) {
          for (int draw = 0; draw < 2; ++draw) {
            Words data(k);
            for (auto& d : data) d = static_cast<std::uint16_t>(rng() % f.size);
            Words received = Encode(f, data, t2, c.firstRoot);
            if (errors < 0) {
              for (auto& w : received) w = static_cast<std::uint16_t>(rng() % f.size);
            }
            std::vector<int> positions(n);
            for (int i = 0; i < n; ++i) positions[i] = i;
            std::shuffle(positions.begin(), positions.end(), rng);
            for (int i = 0; i < std::max(errors, 0) && i < n; ++i) {
              const int p = positions[i];
              received[p] = static_cast<std::uint16_t>(f.GFadd(received[p], 1 + static_cast<int>(rng() % (f.size - 1))));
            }
            // Erasures partly on the damaged words, partly elsewhere.
            std::vector<int> erasures(erasureCount);
            // The first errors entries of positions are the damaged ones, so with 5 errors the
            // picks 0 and 3 hit damage and 6 does not. Since i * 3 stays below t2, and t2 below n,
            // no position repeats.
            for (int i = 0; i < erasureCount; ++i) erasures[i] = positions[(i * 3) % n];
            const int reserve = draw == 0 ? 0 : shape.reserve;
            const std::string where = c.name + " n=" + std::to_string(n) + " t2=" + std::to_string(t2) + " errors=" +
                                      std::to_string(errors) + " erasures=" + std::to_string(erasureCount);

            Words expectedWord = received;
            std::vector<int> expectedErasures = erasures;
            int expectedCount = -1;
            const bool expected = plain->CorrectErrors(f, expectedWord.data(), n, k, erasureCount,
                                                       expectedErasures.data(), reserve, c.firstRoot, expectedCount);
            Words word = received;
            std::vector<int> list = erasures;
            int count = -1;
            // The GF(256) syndromes and root search in lanes and in the portable forms.
            for (const bool portable : {true, false}) {
              rs.portableLanes = portable;
              word = received;
              list = erasures;
              count = -1;
              ASSERT_EQ(expected, rs.CorrectErrors(f, word.data(), n, k, erasureCount, list.data(), reserve,
                                                   c.firstRoot, count))
                  << where << " portable " << portable;
              ASSERT_EQ(expectedCount, count) << where;
              ASSERT_EQ(expectedWord, word) << where;
              ASSERT_EQ(expectedErasures, list) << where;
            }

            std::vector<int> syndromes(t2, -1);
            // The syndromes alone, both forms.
            for (const bool portable : {true, false}) {
              rs.portableLanes = portable;
              // Refilled on each pass so that the second form cannot pass on values left by the
              // first.
              std::fill(syndromes.begin(), syndromes.end(), -1);
              ASSERT_TRUE(rs.Syndromes(f, received.data(), n, k, c.firstRoot, syndromes.data())) << where;
              ASSERT_EQ(PlainSyndromes(f, received, t2, c.firstRoot), syndromes) << where << " portable " << portable;
            }
            word = received;
            list = erasures;
            count = -1;
            // Hands over the syndromes just checked against the plain ones, so a mismatch here
            // points to the correction steps and not to the syndromes.
            ASSERT_EQ(expected, rs.CorrectErrors(f, word.data(), n, k, erasureCount, list.data(), reserve, c.firstRoot,
                                                 syndromes.data(), count))
                << where;
            ASSERT_EQ(expectedCount, count) << where;
            ASSERT_EQ(expectedWord, word) << where;
            ASSERT_EQ(expectedErasures, list) << where;
            (expected ? successes : failures) += 1;
          }
        }
      }
    }
  }
  EXPECT_GT(successes, 400);
  EXPECT_GT(failures, 400);
}

// Compares syndromes alone, without any correction, so the words need not be codewords and no
// encoding is done.
TEST_F(ReedSolomon, ByteFieldSyndromesEqualThePlainOnesForEveryLengthAndRoot) {
  // The GF(256) fields' syndromes (lanes where the host has them) against Horner's rule through the
  // field's multiply: every word count to 255, check word counts 1 .. 32 and past, first roots 0, 1,
  // 2, 254 and -1; random words, all zero and all 255 words.
  struct FieldCase {
    // This local type hides the FieldCase at namespace scope; only a name and a field are needed
    // here.
    const char* name;
    const FiniteField* field;
  };
  const std::vector<FieldCase> fields = {{"QR", &qr->Field()}, {"Data Matrix", &dm->Field()},
                                         {"Aztec GF(256)", &aztec->Layer3to8Field()}};
  std::unique_ptr<ReedSolomonDecoding> corrector(new ReedSolomonDecoding);
  ReedSolomonDecoding& rs = *corrector;
  std::mt19937 rng(71);
  int compared = 0;
  for (const FieldCase& c : fields) {
    const FiniteField& f = *c.field;
    // Each length from 2 to 40 is taken, then every seventh: 47, 54 and on up to 250.
    for (int n = 2; n <= 255; n += n < 40 ? 1 : 7) {
      // The values sit on, just below and just above 16 and 32, where code working in blocks is
      // most likely to go wrong.
      for (const int t2 : {1, 2, 7, 16, 17, 31, 32, 33, 40}) {
        if (t2 >= n) continue;
        // The order is 255, so -1 and 254 name the same root. Starting at 254, the next roots pass
        // the end of the table and wrap to alpha^0 and alpha^1.
        for (const int firstRoot : {0, 1, 2, 254, -1}) {
          for (int kind = 0; kind < 3; ++kind) {
            Words w(n);
            for (auto& v : w) v = static_cast<std::uint16_t>(kind == 0 ? rng() % 256 : kind == 1 ? 0 : 255);
            const std::vector<int> expected = PlainSyndromes(f, w, t2, firstRoot);
            for (const bool portable : {false, true}) {
              rs.portableLanes = portable;
              std::vector<int> syndromes(t2, -1);
              ASSERT_TRUE(rs.Syndromes(f, w.data(), n, n - t2, firstRoot, syndromes.data()));
              ASSERT_EQ(expected, syndromes) << c.name << " n=" << n << " t2=" << t2 << " root " << firstRoot
                                             << " kind " << kind << " portable " << portable;
              ++compared;
            }
            // Puts the flag back after the portable pass, so that it is not left set for whatever
            // uses the corrector next.
            rs.portableLanes = false;
          }
        }
      }
    }
  }
  // Lengths from 47 up alone give 30 * 9 * 5 * 3 * 2 = 8100 comparisons per field, so falling
  // below this floor means that whole ranges were skipped.
  EXPECT_GT(compared, 10000);
}

// Compares an entry point that may give up early with the one that carries on to the end. Giving
// up early is allowed only where the full correction also answers false.
TEST_F(ReedSolomon, RefusalBeforeTheRootsKeepsEveryAnswer) {
  // CorrectOrRefuse against CorrectErrors with the same given syndromes: every true answer with its
  // words, count and erasure list; every false answer false (words as received when refused, count
  // 0). Errors from none to all check words, erasures on some errors and on clean words, so that
  // 2 errors + erasures + reserve runs across t2 on both sides; also garbage, and a prime field
  // (no refusal there).
  struct Shape {
    const char* name;
    const FiniteField* field;
    int firstRoot, n, t2, reserve;
  };
  const std::vector<Shape> shapes = {
      {"QR", &qr->Field(), 0, 26, 7, 3},   {"QR", &qr->Field(), 0, 26, 10, 2},  {"QR", &qr->Field(), 0, 26, 13, 1},
      {"QR", &qr->Field(), 0, 44, 16, 0},  {"QR", &qr->Field(), 0, 50, 24, 0},  {"QR", &qr->Field(), 0, 67, 18, 0},
      {"QR", &qr->Field(), 0, 134, 26, 0}, {"QR", &qr->Field(), 0, 153, 30, 0}, {"QR", &qr->Field(), 0, 46, 30, 0},
      {"QR", &qr->Field(), 0, 10, 6, 2},   {"QR", &qr->Field(), 0, 5, 2, 2},    {"Data Matrix", &dm->Field(), 1, 44, 36, 0},
      {"Data Matrix", &dm->Field(), 1, 18, 14, 2}, {"Aztec GF(16)", &aztec->ModeMessageField(), 1, 10, 6, 1},
      {"Aztec GF(64)", &aztec->Layer1to2Field(), 1, 40, 33, 0}, {"Aztec GF(1024)", &aztec->Layer9to22Field(), 1, 310, 90, 0},
      {"PDF417", &pdf->Field(), 1, 40, 16, 2},
  };
  std::unique_ptr<ReedSolomonDecoding> corrector(new ReedSolomonDecoding);
  ReedSolomonDecoding& rs = *corrector;
  std::mt19937 rng(57);
  int successes = 0, failures = 0, refused = 0;
  for (const Shape& shape : shapes) {
    const FiniteField& f = *shape.field;
    const int n = shape.n, t2 = shape.t2, k = n - t2;
    // -1 stands for a word of random values; the other values are exact numbers of damaged words.
    for (int errors = -1; errors <= t2; ++errors) {
      // The last three entries sit on the limit and on either side of it. For t2 = 10 and 3 errors
      // they are 4, 3 and 5 erasures, costing 10, 9 and 11 check words.
      std::vector<int> counts{0, 1, 2, t2 / 3, t2 / 2, t2 - 2 * errors, t2 - 2 * errors - 1, t2 - 2 * errors + 1};
      for (const int erasureCount : counts) {
        // The computed counts turn negative for many errors and exceed t2 for the -1 case, and
        // both are dropped.
        if (erasureCount < 0 || erasureCount > t2) continue;
        for (const int reserve : {0, shape.reserve}) {
          for (int draw = 0; draw < 2; ++draw) {
            Words data(k);
            for (auto& d : data) d = static_cast<std::uint16_t>(rng() % f.size);
            Words received = Encode(f, data, t2, shape.firstRoot);
            if (errors < 0) {
              for (auto& w : received) w = static_cast<std::uint16_t>(rng() % f.size);
            }
            std::vector<int> positions(n);
            for (int i = 0; i < n; ++i) positions[i] = i;
            std::shuffle(positions.begin(), positions.end(), rng);
            for (int i = 0; i < errors; ++i) {
              const int p = positions[i];
              received[p] = static_cast<std::uint16_t>(f.GFadd(received[p], 1 + static_cast<int>(rng() % (f.size - 1))));
            }
            // The first draw erases errors first, the second clean words first.
            const int onErrors = std::min(std::max(errors, 0), draw == 0 ? erasureCount : erasureCount / 3);
            std::vector<int> erasures;
            for (int i = 0; i < onErrors; ++i) erasures.push_back(positions[i]);
            // Filling from the back reaches undamaged positions first. There are at most t2
            // erasures in all, fewer than n, so the two ends never meet and no position repeats.
            for (int i = n - 1; static_cast<int>(erasures.size()) < erasureCount; --i) erasures.push_back(positions[i]);
            const std::string where = std::string(shape.name) + " n=" + std::to_string(n) + " t2=" +
                                      std::to_string(t2) + " errors=" + std::to_string(errors) + " erasures=" +
                                      std::to_string(erasureCount) + " reserve=" + std::to_string(reserve);
            std::vector<int> syndromes(t2, -1);
            ASSERT_TRUE(rs.Syndromes(f, received.data(), n, k, shape.firstRoot, syndromes.data())) << where;
            Words expectedWord = received;
            std::vector<int> expectedErasures = erasures;
            int expectedCount = -1;
            // Serves as the reference here and gets the same syndromes, so any difference comes
            // from the early refusal alone.
            const bool expected = rs.CorrectErrors(f, expectedWord.data(), n, k, erasureCount, expectedErasures.data(),
                                                   reserve, shape.firstRoot, syndromes.data(), expectedCount);
            Words word = received;
            std::vector<int> list = erasures;
            int count = -1;
            ASSERT_EQ(expected, rs.CorrectOrRefuse(f, word.data(), n, k, erasureCount, list.data(), reserve,
                                                   shape.firstRoot, syndromes.data(), count))
                << where;
            ASSERT_EQ(expectedErasures, list) << where;
            // Equal counts and words are required unless this call returned false with a count of
            // 0 while the reference reported a nonzero count. That happens, for example, when the
            // reference repairs the word and then turns it down because of the reserve.
            if (expected || count != 0 || expectedCount == 0) {
              ASSERT_EQ(expectedCount, count) << where;
              ASSERT_EQ(expectedWord, word) << where;
            } else {
              // An early refusal must leave the received words untouched, although the reference
              // may have changed its own copy.
              ASSERT_EQ(received, word) << where;
              ++refused;
            }
            (expected ? successes : failures) += 1;
          }
        }
      }
    }
  }
  EXPECT_GT(successes, 1000);
  EXPECT_GT(failures, 1000);
  // Shows that the early refusal really took place; without this floor, a version that never
  // refused would pass.
  EXPECT_GT(refused, 500);
}

// Front-ends on several threads at once: each thread correcting in a corrector bound to it (as each
// decoder handle binds its own for its decode call), or with none bound, in the shared one in turns.
// Every correction restores its word; one corrector's arrays shared by threads corrupted them.
TEST_F(ReedSolomon, ThreadsCorrectSideBySide) {
  struct Case {
    const char* name;
    bool bound;
  };
  const Case cases[] = {{"a corrector per thread", true}, {"the shared corrector", false}};
  const std::vector<FieldCase> fields = Fields();
  for (const Case& c : cases) {
    constexpr int kThreads = 4;
    // Each thread writes only its own slot, so no lock is needed, and the main thread reads the
    // slots after joining.
    int restored[kThreads] = {}, wrong[kThreads] = {};
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
      // The index t is captured by value because the loop goes on changing it while threads run.
      // Everything else is captured by reference and outlives them through the join below.
      threads.emplace_back([&, t] {
        // Declared before the binding so that it is destroyed after it; the binding refers to this
        // corrector.
        std::unique_ptr<ReedSolomonDecoding> own(new ReedSolomonDecoding);
        std::unique_ptr<ReedSolomonDecoding::Binding> binding;
        if (c.bound) binding.reset(new ReedSolomonDecoding::Binding(*own));
        std::mt19937 rng(static_cast<unsigned>(100 + t));
        for (int round = 0; round < 12; ++round) {
          for (std::size_t i = 0; i < fields.size(); ++i) {
            // Each thread starts at a different field, so at any moment the threads tend to use
            // different tables and word lengths.
            const FieldCase& f = fields[(i + static_cast<std::size_t>(t)) % fields.size()];
            // Caps long words at 120 to keep rounds short. That gives 30 check words, while a
            // 10-word case gets 2.
            const int n = std::min(f.n, 120), t2 = std::max(2, n / 4);
            Words data(static_cast<std::size_t>(n - t2));
            for (std::uint16_t& w : data) w = static_cast<std::uint16_t>(rng() % static_cast<unsigned>(f.field->size));
            const Words word = Encode(*f.field, data, t2, f.firstRoot);
            Words received = word;
            // At most t2 / 2 hits, and repeats only lower the number of damaged words, so every
            // word can be corrected and any failure is a real one.
            for (int e = 0; e < t2 / 2; ++e) {
              std::uint16_t& w = received[rng() % received.size()];
              w = static_cast<std::uint16_t>(f.field->GFadd(w, 1 + static_cast<int>(rng() % static_cast<unsigned>(f.field->size - 1))));
            }
            int corrected = 0;
            if (f.correct(received.data(), n, n - t2, 0, nullptr, 0, corrected) && received == word) {
              ++restored[t];
            } else {
              ++wrong[t];
            }
          }
        }
      });
    }
    for (std::thread& th : threads) th.join();
    for (int t = 0; t < kThreads; ++t) {
      EXPECT_EQ(wrong[t], 0) << c.name << ", thread " << t;
      // 12 rounds over 11 fields make 132 corrections per thread; the total also shows that no
      // thread stopped early.
      EXPECT_EQ(restored[t], 12 * static_cast<int>(fields.size())) << c.name << ", thread " << t;
    }
  }
}

// Checks the log table of prime fields for small and unusual generators, where powers repeat
// before all elements are reached.
TEST(PrimeField, LogTableEqualsTheFirstMatchingPower) {
  // The log table against a search for the first power, primitive and non-primitive generators
  // alike (a value no power reaches keeps p - 1).
  struct Case {
    int p, g;
  };
  // 3 generates all nonzero elements modulo 929 and 113, whereas 2 modulo 7 reaches only 1, 2 and
  // 4. The pair 7, 7 has a generator that is zero in the field, and 2, 1 is the smallest field.
  for (const Case c : {Case{929, 3}, Case{113, 3}, Case{7, 2}, Case{13, 3}, Case{11, 10}, Case{7, 7}, Case{2, 1}}) {
    // The field works in tables supplied by the caller, p entries each, so these vectors are
    // declared first and outlive it.
    std::vector<int> log(c.p, -1), exp(c.p, -1);
    GaloisFieldModuloPrimeNumber field(c.p, c.g, log.data(), exp.data());
    for (int a = 1; a <= c.p - 1; ++a) {
      // Finds the lowest matching exponent, or p - 1 if there is none. With 2 modulo 7 the powers
      // run 1, 2, 4, 1, 2, 4, so 4 must give 2 and not 5, and 3 must give 6.
      int i = 0;
      while (i < c.p - 1 && exp[i] != a) ++i;
      ASSERT_EQ(i, log[a]) << c.p << " " << c.g << " " << a;
    }
    // Zero has no logarithm; its entry is fixed at 0, the same value as for 1, so code must test
    // for zero before using this table.
    EXPECT_EQ(0, log[0]);
  }
}

}  // namespace
}  // namespace reed_solomon_test
}  // namespace DEC2DZarn
