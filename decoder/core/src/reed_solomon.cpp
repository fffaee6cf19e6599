#include "core/reed_solomon.h"

#include <cstddef>
#include <cstring>
#include <mutex>
#include <type_traits>
#include <utility>

#include "core/dec_math.h"

#if defined(__SSE2__) && defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
#include <immintrin.h>
#define RS_BYTE_LANES 1
#endif

namespace DEC2DZarn {

namespace {

#if defined(RS_BYTE_LANES)
// Product tables of one GF(256) (generator 2): lo[c][x] = c x and hi[c][x] = c (x << 4) for the
// nibble lookups, and powers[e][i] = alpha^(i e) for the first 32 syndromes.
struct ByteLanes {
  std::uint8_t lo[256][16];
  std::uint8_t hi[256][16];
  std::uint8_t powers[255][32];
};

constexpr ByteLanes MakeByteLanes(unsigned polynomial) {
  ByteLanes t{};
  std::uint8_t exp[255]{}, log[256]{};
  unsigned v = 1;
  for (unsigned i = 0; i < 255; ++i) {
    exp[i] = static_cast<std::uint8_t>(v);
    log[v] = static_cast<std::uint8_t>(i);
    v <<= 1;
    if ((v & 0x100u) != 0) v ^= polynomial;
  }
  auto mul = [&](unsigned a, unsigned b) -> std::uint8_t {
    return a == 0 || b == 0 ? 0 : exp[(log[a] + log[b]) % 255];
  };
  for (unsigned c = 0; c < 256; ++c) {
    for (unsigned x = 0; x < 16; ++x) {
      t.lo[c][x] = mul(c, x);
      t.hi[c][x] = mul(c, x << 4);
    }
  }
  for (unsigned e = 0; e < 255; ++e) {
    for (unsigned i = 0; i < 32; ++i) t.powers[e][i] = exp[(i * e) % 255];
  }
  return t;
}

constexpr ByteLanes kLanes11D = MakeByteLanes(0x11D);
constexpr ByteLanes kLanes12D = MakeByteLanes(0x12D);

// The tables of f when they are one of the two above (alpha = 2, alpha^8 telling the polynomial).
const ByteLanes* LanesOf(const GaloisFieldModuloPowerOfTwo& f) {
  if (f.size != 256 || f.exp[1] != 2) return nullptr;
  if (f.exp[8] == 0x1D) return &kLanes11D;
  if (f.exp[8] == 0x2D) return &kLanes12D;
  return nullptr;
}

// Syndromes 0 .. last - 1 (last <= 32) as sums over the words: word j, at power e = n - 1 - j, adds
// c alpha^(first e) times the row alpha^(i e), all 32 lanes by two nibble lookups.
__attribute__((target("avx2"))) void ByteSyndromes(const ByteLanes& t, const GaloisFieldModuloPowerOfTwo& f,
                                                   const std::uint16_t* codewords, int n, int first, int last,
                                                   int* syndromes) {
  const __m256i nibble = _mm256_set1_epi8(0x0F);
  __m256i sum = _mm256_setzero_si256();
  const std::uint16_t* const zeroLog = f.zeroLog;
  const std::uint32_t* const wide = f.wide;
  int shift = (first * (n - 1)) % 255;  // first e, reduced; falls by first a word
  for (int j = 0; j < n; ++j) {
    const int e = n - 1 - j;
    const std::uint32_t c = wide[static_cast<std::size_t>(zeroLog[codewords[j]]) + static_cast<std::size_t>(shift)];
    shift -= first;
    if (shift < 0) shift += 255;
    const __m256i row = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(t.powers[e]));
    const __m256i lo = _mm256_and_si256(row, nibble);
    const __m256i hi = _mm256_and_si256(_mm256_srli_epi16(row, 4), nibble);
    const __m256i tableLo = _mm256_broadcastsi128_si256(_mm_loadu_si128(reinterpret_cast<const __m128i*>(t.lo[c])));
    const __m256i tableHi = _mm256_broadcastsi128_si256(_mm_loadu_si128(reinterpret_cast<const __m128i*>(t.hi[c])));
    sum = _mm256_xor_si256(sum, _mm256_xor_si256(_mm256_shuffle_epi8(tableLo, lo), _mm256_shuffle_epi8(tableHi, hi)));
  }
  alignas(32) std::uint8_t out[32];
  _mm256_store_si256(reinterpret_cast<__m256i*>(out), sum);
  for (int i = 0; i < last; ++i) syndromes[i] = out[i];
}

// The x in [0, n) where sigma (degree degSigma) vanishes at alpha^-x, ascending, into positions up
// to capacity (-1 past it): 32 positions x0 + i a turn, sigma_j alpha^(-j x0) times the row
// alpha^(-j i) by the same nibble lookups.
__attribute__((target("avx2"))) int ByteRoots(const ByteLanes& t, const GaloisFieldModuloPowerOfTwo& f,
                                              const int* sigma, int degSigma, int n, int* positions, int capacity) {
  const __m256i nibble = _mm256_set1_epi8(0x0F), zero = _mm256_setzero_si256();
  const std::uint16_t* const zeroLog = f.zeroLog;
  const std::uint32_t* const wide = f.wide;
  int count = 0;
  for (int x0 = 0; x0 < n; x0 += 32) {
    __m256i sum = zero;
    for (int j = 0; j <= degSigma; ++j) {
      const int down = (255 - j % 255) % 255;  // log alpha^-j
      const std::uint32_t c = wide[static_cast<std::size_t>(zeroLog[static_cast<unsigned>(sigma[j])]) +
                                   static_cast<std::size_t>((down * x0) % 255)];
      const __m256i row = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(t.powers[down]));
      const __m256i lo = _mm256_and_si256(row, nibble);
      const __m256i hi = _mm256_and_si256(_mm256_srli_epi16(row, 4), nibble);
      const __m256i tableLo = _mm256_broadcastsi128_si256(_mm_loadu_si128(reinterpret_cast<const __m128i*>(t.lo[c])));
      const __m256i tableHi = _mm256_broadcastsi128_si256(_mm_loadu_si128(reinterpret_cast<const __m128i*>(t.hi[c])));
      sum = _mm256_xor_si256(sum, _mm256_xor_si256(_mm256_shuffle_epi8(tableLo, lo), _mm256_shuffle_epi8(tableHi, hi)));
    }
    std::uint32_t roots = static_cast<std::uint32_t>(_mm256_movemask_epi8(_mm256_cmpeq_epi8(sum, zero)));
    if (n - x0 < 32) roots &= (1u << (n - x0)) - 1u;
    for (int i = 0; roots != 0; ++i, roots >>= 1) {
      if ((roots & 1u) == 0) continue;
      if (count >= capacity) return -1;
      positions[count++] = x0 + i;
    }
  }
  return count;
}
#endif

// Whether every word lies in the field: a word outside cannot come from a valid symbol and would
// leave the tables. Where the size is a power of two, one test on all the words' bits.
[[gnu::always_inline]] inline bool WordsInField(const std::uint16_t* codewords, int n, int size, bool powerOfTwo) {
  if (powerOfTwo) {
    unsigned bits = 0;
    for (int i = 0; i < n; ++i) bits |= codewords[i];
    return bits < static_cast<unsigned>(size);
  }
  for (int i = 0; i < n; ++i) {
    if (codewords[i] >= size) return false;
  }
  return true;
}

}  // namespace

int FiniteField::Power(long long e) const {
  const long long order = size - 1;
  long long r = e % order;
  if (r < 0) r += order;
  return exp[r];
}

GaloisFieldModuloPowerOfTwo::GaloisFieldModuloPowerOfTwo(const int* polynomial, int m, int* logTable, int* expTable,
                                                         std::uint16_t* zeroLogTable, std::uint32_t* wideTable)
    : FiniteField(logTable, expTable, m <= 0 ? 1 : (1 << m)), zeroLog(zeroLogTable), wide(wideTable) {
  int word = 0;
  for (int i = 0; i <= m; ++i) word |= (polynomial[i] & 1) << i;
  log[0] = 0;
  exp[size - 1] = 1;
  int a = 1;
  for (int i = 0; i <= size - 2; ++i) {
    exp[i] = a;
    log[a] = i;
    a <<= 1;
    if (a > size - 1) a ^= word;
  }
  const int order = size - 1;
  for (int i = 0; i < 3 * size; ++i) wideTable[i] = static_cast<std::uint32_t>(i < 2 * order ? exp[i % order] : 0);
  zeroLogTable[0] = static_cast<std::uint16_t>(2 * order);
  for (int i = 1; i < size; ++i) zeroLogTable[i] = static_cast<std::uint16_t>(log[i]);
}

GaloisFieldModuloPrimeNumber::GaloisFieldModuloPrimeNumber(int p, int g, int* logTable, int* expTable)
    : FiniteField(logTable, expTable, p) {
  exp[0] = 1;
  log[0] = 0;
  if (p < 2) return;
  for (int i = 1; i <= p - 1; ++i) exp[i] = (g * exp[i - 1]) % p;
  // log[a] is the first i < p - 1 with exp[i] == a, p - 1 where none is: written from the last i
  // down, the first stays.
  for (int a = 1; a <= p - 1; ++a) log[a] = p - 1;
  for (int i = p - 2; i >= 0; --i) {
    if (exp[i] != 0) log[exp[i]] = i;
  }
}

namespace {

int TrueDegree(const int* p, int deg) {
  while (deg > 0 && p[deg] == 0) --deg;
  return deg;
}

// FiniteField::Power for the exponents the corrector forms (|e| < n * n fits an int): the same
// element without 64-bit division, which a 32-bit core calls out for.
inline int PowerOf(const FiniteField& f, int e) {
  const int order = f.size - 1;
  int r = e % order;
  if (r < 0) r += order;
  return f.exp[r];
}

// The polynomial arithmetic over Field (a final field class, its additions inlined, or FiniteField).
template <typename Field>
void Multiply(const Field& f, const int* a, const int* b, int* out, int degA, int degB, int& degOut) {
  for (int i = 0; i <= degA + degB; ++i) out[i] = 0;
  if (std::is_same<Field, FiniteField>::value) {
    for (int i = 0; i <= degB; ++i) {
      for (int j = 0; j <= degA; ++j) out[i + j] = f.GFadd(out[i + j], f.GFmul(a[j], b[i]));
    }
  } else if constexpr (std::is_same<Field, GaloisFieldModuloPowerOfTwo>::value) {
    // The wide table takes a's zeros: only a zero row is skipped. The rows run over the shorter
    // factor (a short erasure locator times the syndromes).
    const std::uint16_t* zeroLog = f.zeroLog;
    const std::uint32_t* wide = f.wide;
    if (degB > degA) {
      std::swap(a, b);
      std::swap(degA, degB);
    }
    for (int i = 0; i <= degB; ++i) {
      if (b[i] == 0) continue;
      const std::size_t lb = zeroLog[static_cast<unsigned>(b[i])];
      int* row = out + i;
      for (int j = 0; j <= degA; ++j) row[j] ^= static_cast<int>(wide[zeroLog[static_cast<unsigned>(a[j])] + lb]);
    }
  } else {
    // The two field kinds add nothing for a zero product: zero factors are skipped and the row's
    // log is looked up once.
    const int order = f.size - 1;
    for (int i = 0; i <= degB; ++i) {
      if (b[i] == 0) continue;
      const int lb = f.log[b[i]];
      for (int j = 0; j <= degA; ++j) {
        if (a[j] == 0) continue;
        int e = f.log[a[j]] + lb;
        if (e >= order) e -= order;
        out[i + j] = f.GFadd(out[i + j], f.exp[e]);
      }
    }
  }
  degOut = TrueDegree(out, degA + degB);
}

template <typename Field>
bool Divide(const Field& f, const int* dividend, const int* divisor, int* quotient, int* remainder, int degDividend,
            int degDivisor, int& degQuotient, int& degRemainder) {
  degDividend = TrueDegree(dividend, degDividend);
  degDivisor = TrueDegree(divisor, degDivisor);
  if (degDivisor == 0 && divisor[0] == 0) return false;
  for (int i = 0; i <= degDividend; ++i) remainder[i] = dividend[i];
  degRemainder = degDividend;
  if (degRemainder < degDivisor) {
    quotient[0] = 0;
    degQuotient = 0;
    return true;
  }
  degQuotient = degRemainder - degDivisor;
  for (int i = 0; i <= degQuotient; ++i) quotient[i] = 0;
  const int lead = divisor[degDivisor];
  while (degRemainder >= degDivisor) {
    const int shift = degRemainder - degDivisor;
    const int q = f.GFdiv(remainder[degRemainder], lead);
    quotient[shift] = q;
    if (std::is_same<Field, FiniteField>::value) {
      for (int i = 0; i <= degDivisor; ++i) remainder[i + shift] = f.GFsub(remainder[i + shift], f.GFmul(q, divisor[i]));
    } else if (q != 0) {
      // As in Multiply: a zero product subtracts nothing.
      const int order = f.size - 1;
      const int lq = f.log[q];
      for (int i = 0; i <= degDivisor; ++i) {
        if (divisor[i] == 0) continue;
        int e = f.log[divisor[i]] + lq;
        if (e >= order) e -= order;
        remainder[i + shift] = f.GFsub(remainder[i + shift], f.exp[e]);
      }
    }
    // The leading term cancels exactly; drop to the next nonzero coefficient.
    if (degRemainder == 0) break;
    degRemainder = TrueDegree(remainder, degRemainder - 1);
    if (degRemainder == 0 && remainder[0] == 0) break;
  }
  return true;
}

template <typename Field>
void Subtract(const Field& f, const int* a, const int* b, int* out, int degA, int degB, int& degOut) {
  const int common = degA < degB ? degA : degB;
  for (int i = 0; i <= common; ++i) out[i] = f.GFsub(a[i], b[i]);
  for (int i = common + 1; i <= degA; ++i) out[i] = a[i];
  for (int i = common + 1; i <= degB; ++i) out[i] = f.GFsub(0, b[i]);
  degOut = TrueDegree(out, degA > degB ? degA : degB);
}

}  // namespace

void PolynomialOnFiniteField::Multiplication(const FiniteField& f, const int* a, const int* b, int* out, int degA,
                                             int degB, int& degOut) const {
  Multiply(f, a, b, out, degA, degB, degOut);
}

bool PolynomialOnFiniteField::Division(const FiniteField& f, const int* dividend, const int* divisor, int* quotient,
                                       int* remainder, int degDividend, int degDivisor, int& degQuotient,
                                       int& degRemainder) const {
  return Divide(f, dividend, divisor, quotient, remainder, degDividend, degDivisor, degQuotient, degRemainder);
}

void PolynomialOnFiniteField::Subtraction(const FiniteField& f, const int* a, const int* b, int* out, int degA, int degB,
                                          int& degOut) const {
  Subtract(f, a, b, out, degA, degB, degOut);
}

namespace {

// The corrector bound to this thread (a handle's, during its decode call).
thread_local ReedSolomonDecoding* t_bound = nullptr;

// The one for decoders used outside a handle's call (tools, tests), taken in turns.
std::mutex g_sharedTurn;

ReedSolomonDecoding& Shared() {
  static ReedSolomonDecoding shared;
  return shared;
}

}  // namespace

ReedSolomonDecoding::Binding::Binding(ReedSolomonDecoding& corrector) : outer_(t_bound) { t_bound = &corrector; }

ReedSolomonDecoding::Binding::~Binding() { t_bound = outer_; }

ReedSolomonDecoding::Lease::Lease() : corrector_(t_bound), shared_(t_bound == nullptr) {
  if (shared_) {
    g_sharedTurn.lock();
    corrector_ = &Shared();
  }
}

ReedSolomonDecoding::Lease::~Lease() {
  if (shared_) g_sharedTurn.unlock();
}

namespace {

// The received word's value at alpha^e (the first codeword the highest power).
template <typename Field>
int Syndrome(const Field& f, const std::uint16_t* codewords, int n, int e) {
  const int root = PowerOf(f, e);
  int s = 0;
  for (int j = 0; j < n - 1; ++j) s = f.GFmul(f.GFadd(s, codewords[j]), root);
  return f.GFadd(s, codewords[n - 1]);
}

}  // namespace

template <typename Field>
bool ReedSolomonDecoding::CalculateSyndromes(const Field& f, const std::uint16_t* codewords, int n, int firstRoot,
                                             int last, int* syndromes) const {
  bool any = false;
  if (std::is_same<Field, FiniteField>::value) {
    for (int i = 0; i < last; ++i) {
      syndromes[i] = Syndrome(f, codewords, n, firstRoot + i);
      any = any || syndromes[i] != 0;
    }
    return any;
  }
  if constexpr (std::is_same<Field, GaloisFieldModuloPowerOfTwo>::value) {
    // Horner's rule over the words, four syndromes at a time: each step is a multiply by the
    // root through the wide table, so the chains hold no test and no wrap, and each word is
    // read once for four of them.
    const int order = f.size - 1;
    const std::uint16_t* zeroLog = f.zeroLog;
    const std::uint32_t* wide = f.wide;
    // Unsigned machine words as indices: no sign extension or truncation in the chains.
    // The first root's log is reduced once; i < last < order, so one subtraction wraps the rest.
    int first = firstRoot % order;
    if (first < 0) first += order;
#if defined(RS_BYTE_LANES)
    if (last <= 32 && !portableLanes && n <= order && HostHasWideLanes()) {
      if (const ByteLanes* lanes = LanesOf(f)) {
        ByteSyndromes(*lanes, f, codewords, n, first, last, syndromes);
        for (int i = 0; i < last; ++i) any = any || syndromes[i] != 0;
        return any;
      }
    }
#endif
    const auto rootLog = [&](int i) {
      const int r = first + i;
      return static_cast<std::size_t>(r >= order ? r - order : r);
    };
    int i = 0;
    for (; i + 4 <= last; i += 4) {
      const std::size_t r0 = rootLog(i), r1 = rootLog(i + 1), r2 = rootLog(i + 2), r3 = rootLog(i + 3);
      std::size_t s0 = 0, s1 = 0, s2 = 0, s3 = 0;
      for (int j = 0; j < n; ++j) {
        const std::size_t c = codewords[j];
        s0 = wide[zeroLog[s0] + r0] ^ c;
        s1 = wide[zeroLog[s1] + r1] ^ c;
        s2 = wide[zeroLog[s2] + r2] ^ c;
        s3 = wide[zeroLog[s3] + r3] ^ c;
      }
      syndromes[i] = static_cast<int>(s0);
      syndromes[i + 1] = static_cast<int>(s1);
      syndromes[i + 2] = static_cast<int>(s2);
      syndromes[i + 3] = static_cast<int>(s3);
    }
    for (; i < last; ++i) {
      const std::size_t r = rootLog(i);
      std::size_t s = 0;
      for (int j = 0; j < n; ++j) s = wide[zeroLog[s] + r] ^ static_cast<std::size_t>(codewords[j]);
      syndromes[i] = static_cast<int>(s);
    }
    for (i = 0; i < last; ++i) any = any || syndromes[i] != 0;
    return any;
  }
  // The two field kinds have exact log and power tables, so syndrome i is the sum of the terms
  // c_j alpha^((firstRoot + i)(n - 1 - j)): a word's log is looked up once and its terms follow by
  // a stepping exponent, with no multiplication per word and root. Callers hold n <= size - 1.
  const int order = f.size - 1;
  // In a prime field the terms are summed as plain integers and reduced once: n < size terms
  // below size stay below size^2.
  constexpr bool kPrime = std::is_same<Field, GaloisFieldModuloPrimeNumber>::value;
  for (int i = 0; i < last; ++i) syndromes[i] = 0;
  for (int j = 0; j < n; ++j) {
    const int c = codewords[j];
    if (c == 0) continue;
    const int step = n - 1 - j;
    int e = (f.log[c] + firstRoot * step) % order;
    if (e < 0) e += order;
    if (kPrime) {
      for (int i = 0; i < last; ++i) {
        syndromes[i] += f.exp[e];
        e += step;
        if (e >= order) e -= order;
      }
    } else {
      for (int i = 0; i < last; ++i) {
        syndromes[i] = f.GFadd(syndromes[i], f.exp[e]);
        e += step;
        if (e >= order) e -= order;
      }
    }
  }
  if (kPrime) {
    for (int i = 0; i < last; ++i) syndromes[i] %= f.size;
  }
  for (int i = 0; i < last; ++i) any = any || syndromes[i] != 0;
  return any;
}

// The check after a correction: only whether every syndrome is zero counts, so the first nonzero
// one ends it.
template <typename Field>
bool ReedSolomonDecoding::SyndromesVanish(const Field& f, const std::uint16_t* codewords, int n, int firstRoot,
                                          int last) const {
  for (int i = 0; i < last; ++i) {
    if (Syndrome(f, codewords, n, firstRoot + i) != 0) return false;
  }
  return true;
}

// Whether the corrected word's syndromes vanish. The syndromes are linear in the word, so with
// exact tables they are the received word's plus the corrections' own: count terms a syndrome
// instead of n (product_ is free by now). Other fields recompute them from the word.
template <typename Field>
bool ReedSolomonDecoding::CorrectionVanishes(const Field& f, const std::uint16_t* codewords, int n, int firstRoot,
                                             int last, const int* syndromes, int count) {
  if (std::is_same<Field, FiniteField>::value) return SyndromesVanish(f, codewords, n, firstRoot, last);
  // One syndrome at a time, so a failed correction (the usual case on garbage) ends at the first
  // nonzero one: product_ holds each correction's current exponent, steps_ its position.
  const int order = f.size - 1;
  int terms = 0;
  for (int k = 0; k < count; ++k) {
    const int v = values_[k];
    if (v == 0) continue;
    const int x = positions_[k];
    int e = (f.log[v] + firstRoot * x) % order;
    if (e < 0) e += order;
    product_[terms] = e;
    steps_[terms] = x;
    ++terms;
  }
  for (int i = 0; i < last; ++i) {
    int s = syndromes[i];
    for (int t = 0; t < terms; ++t) {
      s = f.GFadd(s, f.exp[product_[t]]);
      int e = product_[t] + steps_[t];
      if (e >= order) e -= order;
      product_[t] = e;
    }
    if (s != 0) return false;
  }
  return true;
}

void ReedSolomonDecoding::ReverseErasureIndex(int& erasureCount, int* erasures, int n) const {
  int kept = 0;
  for (int i = 0; i < erasureCount; ++i) {
    const int e = n - 1 - erasures[i];
    if (e >= 0 && e <= n - 1) erasures[kept++] = e;
  }
  erasureCount = kept;
}

template <typename Field>
void ReedSolomonDecoding::CalculateLambda(const Field& f, int erasureCount, const int* erasures) {
  lambda_[0] = 1;
  degLambda_ = 0;
  if constexpr (std::is_same<Field, GaloisFieldModuloPowerOfTwo>::value) {
    // Each factor 1 + alpha^e x in place, from the top down; its top term is never zero, so the
    // degree grows by one.
    const int order = f.size - 1;
    for (int i = 0; i < erasureCount; ++i) {
      int e = erasures[i] % order;
      if (e < 0) e += order;
      lambda_[degLambda_ + 1] = 0;
      for (int j = degLambda_ + 1; j >= 1; --j) lambda_[j] ^= f.wide[f.zeroLog[lambda_[j - 1]] + e];
      ++degLambda_;
    }
    return;
  }
  for (int i = 0; i < erasureCount; ++i) {
    const int factor[2] = {1, f.GFsub(0, PowerOf(f, erasures[i]))};
    Multiply(f, lambda_, factor, product_, degLambda_, 1, degLambda_);
    for (int j = 0; j <= degLambda_; ++j) lambda_[j] = product_[j];
  }
}

// Sugiyama's extended Euclid on x^t2 and T; sigma ends in newMultiplier_, omega in remainder_.
template <typename Field>
bool ReedSolomonDecoding::Euclid(const Field& f, int t2, int degStart, int stop, int& degSigma, int& degOmega) {
  if constexpr (std::is_same<Field, GaloisFieldModuloPowerOfTwo>::value) {
    return EuclidInPlace(f, t2, degStart, stop, degSigma, degOmega);
  }
  for (int i = 0; i < t2; ++i) previousRemainder_[i] = 0;
  previousRemainder_[t2] = 1;
  int degPrevR = t2, degR = degStart;
  previousMultiplier_[0] = 0;
  multiplier_[0] = 1;
  int degPrevT = 0, degT = 0;
  for (;;) {
    int degQ = 0, degNewR = 0, degProduct = 0, degNewT = 0;
    if (!Divide(f, previousRemainder_, modified_, quotient_, remainder_, degPrevR, degR, degQ, degNewR)) return false;
    Multiply(f, quotient_, multiplier_, product_, degQ, degT, degProduct);
    Subtract(f, previousMultiplier_, product_, newMultiplier_, degPrevT, degProduct, degNewT);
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

// The same steps in GF(2^m), where subtracting is adding: the division reduces the older
// remainder where it lies and each quotient term is added into the older multiplier at once, so
// two buffers of each kind swap roles a step with nothing copied, and the divisor's and the
// multiplier's logs are looked up once a step. Every coefficient is the same sum of the same
// products as in the general steps, so sigma and omega come out equal.
bool ReedSolomonDecoding::EuclidInPlace(const GaloisFieldModuloPowerOfTwo& f, int t2, int degStart, int stop,
                                        int& degSigma, int& degOmega) {
  const int order = f.size - 1;
  const std::uint16_t* zeroLog = f.zeroLog;
  const std::uint32_t* wide = f.wide;
  int* rPrev = previousRemainder_;
  int* r = modified_;
  int* tPrev = previousMultiplier_;
  int* t = multiplier_;
  for (int i = 0; i < t2; ++i) rPrev[i] = 0;
  rPrev[t2] = 1;
  int degPrevR = t2, degR = degStart;
  tPrev[0] = 0;
  t[0] = 1;
  int degPrevT = 0, degT = 0;
  for (;;) {
    const int dividend = TrueDegree(rPrev, degPrevR);
    const int divisor = TrueDegree(r, degR);
    if (divisor == 0 && r[0] == 0) return false;
    int degNewR = dividend, degNewT = 0;
    if (dividend < divisor) {
      // A zero quotient: the remainder is the dividend, the multiplier the older one.
      degNewT = TrueDegree(tPrev, degPrevT);
    } else {
      const int top = dividend - divisor + degT;
      for (int i = degPrevT + 1; i <= top; ++i) tPrev[i] = 0;
      const int leadLog = f.log[r[divisor]];
      int degRemainder = dividend;
      while (degRemainder >= divisor) {
        const int shift = degRemainder - divisor;
        const int c = rPrev[degRemainder];
        if (c != 0) {
          int lq = f.log[c] - leadLog;
          if (lq < 0) lq += order;
          // A term one degree up is mostly followed by one at degree zero: the coefficient it
          // meets is known now, so both terms go in one pass, each divisor log read once.
          const int next = shift == 1 ? rPrev[degRemainder - 1] ^ wide[zeroLog[divisor > 0 ? r[divisor - 1] : 0] + lq] : 0;
          if (next != 0) {
            int l0 = f.log[next] - leadLog;
            if (l0 < 0) l0 += order;
            const std::size_t u0 = static_cast<std::size_t>(l0), u1 = static_cast<std::size_t>(lq);
            std::size_t below = zeroLog[0];
            for (int i = 0; i <= divisor; ++i) {
              const std::size_t l = zeroLog[static_cast<unsigned>(r[i])];
              rPrev[i] ^= static_cast<int>(wide[l + u0] ^ wide[below + u1]);
              below = l;
            }
            rPrev[divisor + 1] ^= static_cast<int>(wide[below + u1]);
            below = zeroLog[0];
            for (int j = 0; j <= degT; ++j) {
              const std::size_t l = zeroLog[static_cast<unsigned>(t[j])];
              tPrev[j] ^= static_cast<int>(wide[l + u0] ^ wide[below + u1]);
              below = l;
            }
            tPrev[degT + 1] ^= static_cast<int>(wide[below + u1]);
            degRemainder = divisor;
            if (degRemainder == 0) break;
            degRemainder = TrueDegree(rPrev, degRemainder - 1);
            if (degRemainder == 0 && rPrev[0] == 0) break;
            continue;
          }
          const std::size_t u = static_cast<std::size_t>(lq);
          int* rRow = rPrev + shift;
          for (int i = 0; i <= divisor; ++i) rRow[i] ^= static_cast<int>(wide[zeroLog[static_cast<unsigned>(r[i])] + u]);
          int* tRow = tPrev + shift;
          for (int j = 0; j <= degT; ++j) tRow[j] ^= static_cast<int>(wide[zeroLog[static_cast<unsigned>(t[j])] + u]);
        }
        if (degRemainder == 0) break;
        degRemainder = TrueDegree(rPrev, degRemainder - 1);
        if (degRemainder == 0 && rPrev[0] == 0) break;
      }
      degNewR = degRemainder;
      degNewT = TrueDegree(tPrev, degPrevT > top ? degPrevT : top);
    }
    std::swap(rPrev, r);
    std::swap(tPrev, t);
    degPrevR = degR;
    degR = degNewR;
    degPrevT = degT;
    degT = degNewT;
    degSigma = degNewT;
    degOmega = degNewR;
    if (degNewR < stop) {
      for (int i = 0; i <= degNewT; ++i) newMultiplier_[i] = t[i];
      for (int i = 0; i <= degNewR; ++i) remainder_[i] = r[i];
      return true;
    }
  }
}

// The erasures join the roots found; 0 when the positions do not fit.
int ReedSolomonDecoding::WithErasures(int count, int erasureCount, const int* erasures) {
  for (int i = 0; i < erasureCount; ++i) {
    if (count >= kCapacity) return 0;
    positions_[count++] = erasures[i];
  }
  return count;
}

// sigma at alpha^-x by Horner's rule, four positions at a time: each coefficient is read once for
// four chains of table multiplies.
int ReedSolomonDecoding::ChienSearch(const GaloisFieldModuloPowerOfTwo& f, int n, int degSigma, int erasureCount,
                                     const int* erasures) {
  const int order = f.size - 1;
  const std::uint16_t* zeroLog = f.zeroLog;
  const std::uint32_t* wide = f.wide;
  const int* sigma = newMultiplier_;
  // log alpha^-x, x < order; unsigned machine words as indices, as in the syndromes.
  const auto stepLog = [order](int x) { return static_cast<std::size_t>(x == 0 ? 0 : order - x); };
#if defined(RS_BYTE_LANES)
  if (!portableLanes && n <= order && HostHasWideLanes()) {
    if (const ByteLanes* lanes = LanesOf(f)) {
      const int roots = ByteRoots(*lanes, f, sigma, degSigma, n, positions_, kCapacity);
      return roots < 0 ? 0 : WithErasures(roots, erasureCount, erasures);
    }
  }
#endif
  int count = 0;
  int x = 0;
  for (; x + 4 <= n; x += 4) {
    const std::size_t l0 = stepLog(x), l1 = stepLog(x + 1), l2 = stepLog(x + 2), l3 = stepLog(x + 3);
    const std::size_t top = static_cast<unsigned>(sigma[degSigma]);
    std::size_t v0 = top, v1 = top, v2 = top, v3 = top;
    for (int j = degSigma - 1; j >= 0; --j) {
      // Coefficients are below 2^12: their low half is the whole value.
      const std::size_t c = static_cast<std::uint16_t>(sigma[j]);
      v0 = wide[zeroLog[v0] + l0] ^ c;
      v1 = wide[zeroLog[v1] + l1] ^ c;
      v2 = wide[zeroLog[v2] + l2] ^ c;
      v3 = wide[zeroLog[v3] + l3] ^ c;
    }
    if ((v0 == 0) | (v1 == 0) | (v2 == 0) | (v3 == 0)) {
      const std::size_t v[4] = {v0, v1, v2, v3};
      for (int i = 0; i < 4; ++i) {
        if (v[i] != 0) continue;
        if (count >= kCapacity) return 0;
        positions_[count++] = x + i;
      }
    }
  }
  for (; x < n; ++x) {
    const std::size_t l = stepLog(x);
    std::size_t v = static_cast<unsigned>(sigma[degSigma]);
    for (int j = degSigma - 1; j >= 0; --j) v = wide[zeroLog[v] + l] ^ static_cast<std::size_t>(static_cast<unsigned>(sigma[j]));
    if (v == 0) {
      if (count >= kCapacity) return 0;
      positions_[count++] = x;
    }
  }
  return WithErasures(count, erasureCount, erasures);
}

// The derivative's and omega's values at alpha^-x by Horner's rule; in GF(2^m) the derivative
// keeps the odd terms only, a polynomial in alpha^-2x.
void ReedSolomonDecoding::ValuateErrors(const GaloisFieldModuloPowerOfTwo& f, int firstRoot, int degOmega, int degPsi,
                                        int count) {
  const int order = f.size - 1;
  const std::uint16_t* zeroLog = f.zeroLog;
  const std::uint32_t* wide = f.wide;
  const int topOdd = (degPsi & 1) != 0 ? degPsi : degPsi - 1;
  for (int k = 0; k < count; ++k) {
    const int x = positions_[k];
    const int lx = x == 0 ? 0 : order - x;  // log alpha^-x
    const int lx2 = lx * 2 >= order ? lx * 2 - order : lx * 2;
    unsigned d = 0;
    for (int j = topOdd; j >= 1; j -= 2) d = wide[zeroLog[d] + lx2] ^ static_cast<unsigned>(psi_[j]);
    const int ax = f.exp[x];  // 0 <= x < n <= order
    int dv = static_cast<int>(d);
    for (int i = firstRoot; i < 1; ++i) dv = f.GFdiv(dv, ax);
    unsigned e = 0;
    for (int l = degOmega; l >= 0; --l) e = wide[zeroLog[e] + lx] ^ static_cast<unsigned>(remainder_[l]);
    int ev = static_cast<int>(e);
    for (int i = 1; i < firstRoot; ++i) ev = f.GFdiv(ev, ax);
    values_[k] = f.GFdiv(ev, dv);
  }
}

template <typename Field>
int ReedSolomonDecoding::ChienSearch(const Field& f, int n, int degSigma, int erasureCount, const int* erasures) {
  // Term j at x is sigma_j alpha^(-j x): kept as its log, which falls by j a step (the field's
  // tables are exact, so this is the repeated division by alpha^j). Zero terms stay zero and are
  // left out: product_ holds the logs of the others, steps_ their falls.
  const int order = f.size - 1;
  int terms = 0;
  for (int j = 0; j <= degSigma; ++j) {
    if (newMultiplier_[j] == 0) continue;
    product_[terms] = f.log[newMultiplier_[j]];
    steps_[terms] = j % order;
    ++terms;
  }
  int count = 0;
  for (int x = 0; x < n; ++x) {
    int value = 0;
    for (int t = 0; t < terms; ++t) {
      value = f.GFadd(value, f.exp[product_[t]]);
      int e = product_[t] - steps_[t];
      if (e < 0) e += order;
      product_[t] = e;
    }
    if (value == 0) {
      if (count >= kCapacity) return 0;
      positions_[count++] = x;
    }
  }
  return WithErasures(count, erasureCount, erasures);
}

template <typename Field>
void ReedSolomonDecoding::ValuateErrors(const Field& f, int firstRoot, int degOmega, int degPsi, int count) {
  const bool binary = f.GetFiniteFieldType() == 0;
  for (int k = 0; k < count; ++k) {
    const int x = positions_[k];
    int d = 0;
    for (int j = 1; j <= degPsi; ++j) {
      if (binary && (j & 1) == 0) continue;
      const int coefficient = binary ? psi_[j] : f.GFmul(j % f.size, psi_[j]);
      d = f.GFadd(d, f.GFmul(coefficient, PowerOf(f, -(j - 1) * x)));
    }
    const int ax = PowerOf(f, x);
    for (int i = firstRoot; i < 1; ++i) d = f.GFdiv(d, ax);
    int e = 0;
    for (int l = 0; l <= degOmega; ++l) e = f.GFadd(e, f.GFmul(remainder_[l], PowerOf(f, -l * x)));
    for (int i = 1; i < firstRoot; ++i) e = f.GFdiv(e, ax);
    values_[k] = f.GFdiv(e, d);
  }
}

template <typename Field>
bool ReedSolomonDecoding::Correct(const Field& f, std::uint16_t* codewords, int n, int k, int erasureCount,
                                  int* erasures, int reserve, int firstRoot, const int* given, int& corrected,
                                  bool refuse) {
  corrected = 0;
  if (n > f.size - 1 || k >= n || n <= 0 || k < 0 || erasureCount < 0) return false;
  const int t2 = n - k;
  if (erasureCount > t2 - reserve) return false;
  // The work arrays bound the polynomials: T has degree up to erasures + t2 - 1.
  if (n > kCapacity || erasureCount + t2 >= kCapacity) return false;
  if (!WordsInField(codewords, n, f.size, std::is_same<Field, GaloisFieldModuloPowerOfTwo>::value)) return false;
  const int* syndromes = given;
  bool any = false;
  if (given == nullptr) {
    any = CalculateSyndromes(f, codewords, n, firstRoot, t2, syndromes_);
    syndromes = syndromes_;
  } else {
    for (int i = 0; i < t2; ++i) any = any || given[i] != 0;
  }
  if (t2 <= 1) return !any;
  if (!any) return true;
  const int stop = (erasureCount + t2) / 2;
  if (stop == 0) return false;
  const int givenErasures = erasureCount;
  ReverseErasureIndex(erasureCount, erasures, n);
  CalculateLambda(f, erasureCount, erasures);
  int degT = 0;
  Multiply(f, lambda_, syndromes, modified_, degLambda_, t2 - 1, degT);
  // Whether a correction can pass is known from sigma's degree when T = lambda S reaches degree stop
  // and no erasure was dropped: a passing one corrects rho errors outside the erasures with
  // 2 rho + s + reserve <= t2, so their locator sigma* (degree at most rho) and its omega* (degree
  // below rho + s <= stop) solve sigma* T = omega* mod x^t2 with deg sigma* <= t2 - stop; Euclid's
  // sigma at the first remainder below stop then divides sigma*, and it has no more roots than its
  // degree: degSigma = rho. So 2 degSigma + s + reserve > t2 cannot pass.
  const bool judged = refuse && std::is_same<Field, GaloisFieldModuloPowerOfTwo>::value && reserve >= 0 &&
                      erasureCount == givenErasures && TrueDegree(modified_, degT) >= stop;
  int degSigma = 0, degOmega = 0;
  if (!Euclid(f, t2, degT, stop, degSigma, degOmega)) return false;
  if (judged && 2 * degSigma + erasureCount + reserve > t2) return false;
  const int count = ChienSearch(f, n, degSigma, erasureCount, erasures);
  corrected = count;
  if (count == 0) return false;
  int degPsi = 0;
  Multiply(f, lambda_, newMultiplier_, psi_, degLambda_, degSigma, degPsi);
  ValuateErrors(f, firstRoot, degOmega, degPsi, count);
  for (int i = 0; i < count; ++i) {
    std::uint16_t& word = codewords[n - 1 - positions_[i]];
    word = static_cast<std::uint16_t>(f.GFadd(word, values_[i]));
  }
  if (CorrectionVanishes(f, codewords, n, firstRoot, t2, syndromes, count)) {
    return t2 >= 2 * count + reserve - erasureCount;
  }
  for (int i = count; i-- > 0;) {
    std::uint16_t& word = codewords[n - 1 - positions_[i]];
    word = static_cast<std::uint16_t>(f.GFsub(word, values_[i]));
  }
  return false;
}

bool ReedSolomonDecoding::CorrectErrors(const FiniteField& f, std::uint16_t* codewords, int n, int k, int erasureCount,
                                        int* erasures, int reserve, int firstRoot, int& corrected) {
  return CorrectErrors(f, codewords, n, k, erasureCount, erasures, reserve, firstRoot, nullptr, corrected);
}

bool ReedSolomonDecoding::CorrectErrors(const FiniteField& f, std::uint16_t* codewords, int n, int k, int erasureCount,
                                        int* erasures, int reserve, int firstRoot, const int* syndromes,
                                        int& corrected) {
  switch (f.GetFiniteFieldType()) {
    case 0:
      return Correct(static_cast<const GaloisFieldModuloPowerOfTwo&>(f), codewords, n, k, erasureCount, erasures,
                     reserve, firstRoot, syndromes, corrected);
    case 1:
      return Correct(static_cast<const GaloisFieldModuloPrimeNumber&>(f), codewords, n, k, erasureCount, erasures,
                     reserve, firstRoot, syndromes, corrected);
    default:
      return Correct(f, codewords, n, k, erasureCount, erasures, reserve, firstRoot, syndromes, corrected);
  }
}

bool ReedSolomonDecoding::CorrectOrRefuse(const FiniteField& f, std::uint16_t* codewords, int n, int k,
                                          int erasureCount, int* erasures, int reserve, int firstRoot,
                                          const int* syndromes, int& corrected) {
  if (f.GetFiniteFieldType() != 0) {
    return CorrectErrors(f, codewords, n, k, erasureCount, erasures, reserve, firstRoot, syndromes, corrected);
  }
  return Correct(static_cast<const GaloisFieldModuloPowerOfTwo&>(f), codewords, n, k, erasureCount, erasures, reserve,
                 firstRoot, syndromes, corrected, true);
}

bool ReedSolomonDecoding::Syndromes(const FiniteField& f, const std::uint16_t* codewords, int n, int k, int firstRoot,
                                    int* syndromes) const {
  // CorrectErrors' own refusals that do not depend on the erasures.
  if (n > f.size - 1 || k >= n || n <= 0 || k < 0 || n > kCapacity || n - k >= kCapacity) return false;
  if (!WordsInField(codewords, n, f.size, f.GetFiniteFieldType() == 0)) return false;
  const int t2 = n - k;
  switch (f.GetFiniteFieldType()) {
    case 0:
      CalculateSyndromes(static_cast<const GaloisFieldModuloPowerOfTwo&>(f), codewords, n, firstRoot, t2, syndromes);
      break;
    case 1:
      CalculateSyndromes(static_cast<const GaloisFieldModuloPrimeNumber&>(f), codewords, n, firstRoot, t2, syndromes);
      break;
    default:
      CalculateSyndromes(f, codewords, n, firstRoot, t2, syndromes);
  }
  return true;
}

}  // namespace DEC2DZarn
