// The composite line's sweep: the correlation of two lines at every offset, a block of positions at
// a time, with wide lanes where the host has them.
#include "linear/composite_line.h"

#include <climits>
#include <cstdint>

#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
#include <immintrin.h>
#define COMPOSITE_SWEEP_WIDE_LANES 1
#endif

#include "composite_kit.h"

namespace DEC2DZarn {

using composite_kit::PowerAbove;
using composite_kit::RootFrom;
using composite_kit::ValueAt;

namespace {

// The wide sweep: a block of positions at a time, each side's window sums taken from the block's
// running sums of products (the same integers the sliding pair keeps), the near test four
// positions at a time, and only the positions it lets through go on one by one.
constexpr int kSweepBlock = 256;
constexpr int kSweepWindow = 64;

// The rooted near test of one side: p * 65536 >= least * ra * rb with p > 0 (roots below 2^16).
[[gnu::always_inline]] inline bool NearSide(std::int64_t p, std::uint32_t least, std::uint32_t ra, std::uint32_t rb) {
  return p > 0 && (static_cast<std::uint64_t>(p) << 16) >= static_cast<std::uint64_t>(least) * ra * rb;
}

#if defined(COMPOSITE_SWEEP_WIDE_LANES)
__attribute__((target("avx2"), always_inline)) inline __m256i Widen(const std::uint32_t* v) {
  return _mm256_cvtepu32_epi64(_mm_loadu_si128(reinterpret_cast<const __m128i*>(v)));
}

// The lanes where one side's window at four positions falls short of the near test (all ones):
// p * 65536 < least * ra * rb, told as signed words. |p| < 2^32 (it is below the root of qa * qb), and
// least taken below 2^31 keeps least * ra * rb below 2^63 (ra * rb < 2^32 is a 32-bit factor again);
// a least cut down only lets more through, as does a flat window (floor 0) with p <= 0: the exact
// step turns them down.
__attribute__((target("avx2"), always_inline)) inline __m256i ShortSide4(__m256i p, __m256i least, __m256i ra,
                                                                         const std::uint32_t* rb) {
  const __m256i floor = _mm256_mul_epu32(least, _mm256_mul_epu32(ra, Widen(rb)));
  return _mm256_cmpgt_epi64(floor, _mm256_slli_epi64(p, 16));
}

// The window sums s[j + w] - s[j] of four positions.
__attribute__((target("avx2"), always_inline)) inline __m256i WindowSums4(const std::int64_t* s, int w) {
  return _mm256_sub_epi64(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(s + w)),
                          _mm256_loadu_si256(reinterpret_cast<const __m256i*>(s)));
}

// The levels of four entries (the high words of their 64-bit lanes) as signed 32-bit factors.
__attribute__((target("avx2"), always_inline)) inline __m256i Levels4(const PickLineElement* e) {
  static_assert(sizeof(PickLineElement) == 8, "position and level in one 64-bit lane");
  return _mm256_srli_epi64(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(e)), 32);
}

// The running sums of four lanes after carry (the sum so far in every lane).
__attribute__((target("avx2"), always_inline)) inline __m256i RunningSum4(__m256i x, __m256i carry) {
  const __m256i zero = _mm256_setzero_si256();
  x = _mm256_add_epi64(x, _mm256_blend_epi32(_mm256_permute4x64_epi64(x, 0x90), zero, 0x03));  // lanes 0 0 1 2
  x = _mm256_add_epi64(x, _mm256_blend_epi32(_mm256_permute4x64_epi64(x, 0x40), zero, 0x0F));  // lanes 0 0 0 1
  return _mm256_add_epi64(x, carry);
}

// up[m] = the sum of a[t] * b[t + i] over t < m for m <= count, down[m] likewise with b[t - i]; four
// entries at a time.
template <bool Down>
__attribute__((target("avx2"))) void RunningProductsWide(const PickLineElement* a, const PickLineElement* b, int i,
                                                         int count, std::int64_t* up, std::int64_t* down) {
  up[0] = 0;
  if (Down) down[0] = 0;
  __m256i cu = _mm256_setzero_si256(), cd = _mm256_setzero_si256();
  int m = 0;
  for (; m + 4 <= count; m += 4) {
    const __m256i x = Levels4(a + m);
    const __m256i u = RunningSum4(_mm256_mul_epi32(x, Levels4(b + m + i)), cu);
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(up + m + 1), u);
    cu = _mm256_permute4x64_epi64(u, 0xFF);
    if (Down) {
      const __m256i d = RunningSum4(_mm256_mul_epi32(x, Levels4(b + m - i)), cd);
      _mm256_storeu_si256(reinterpret_cast<__m256i*>(down + m + 1), d);
      cd = _mm256_permute4x64_epi64(d, 0xFF);
    }
  }
  std::int64_t su = up[m], sd = Down ? down[m] : 0;
  for (; m < count; ++m) {
    const std::int64_t x = a[m].level;
    su += x * b[m + i].level;
    up[m + 1] = su;
    if (Down) {
      sd += x * b[m - i].level;
      down[m + 1] = sd;
    }
  }
}

// The positions j < count of a block (window sums su[j + w] - su[j], sd likewise) where either side
// passes the near test, in order, into list; returns how many.
template <bool Down>
__attribute__((target("avx2"))) int NearPositionsWide(const std::int64_t* su, const std::int64_t* sd, int w, int count,
                                                      const std::uint32_t* least, const std::uint32_t* ra,
                                                      const std::uint32_t* rbUp, const std::uint32_t* rbDown,
                                                      std::uint16_t* list) {
  int n = 0, j = 0;
  const __m128i leastCap = _mm_set1_epi32(0x7FFFFFFF);
  for (; j + 4 <= count; j += 4) {
    const __m256i l = _mm256_cvtepu32_epi64(
        _mm_min_epu32(_mm_loadu_si128(reinterpret_cast<const __m128i*>(least + j)), leastCap));
    const __m256i r = Widen(ra + j);
    __m256i shortOf = ShortSide4(WindowSums4(su + j, w), l, r, rbUp + j);
    if (Down) shortOf = _mm256_and_si256(shortOf, ShortSide4(WindowSums4(sd + j, w), l, r, rbDown + j));
    unsigned bits = ~static_cast<unsigned>(_mm256_movemask_pd(_mm256_castsi256_pd(shortOf))) & 15u;
    while (bits != 0) {
      list[n++] = static_cast<std::uint16_t>(j + __builtin_ctz(bits));
      bits &= bits - 1;
    }
  }
  for (; j < count; ++j) {
    const bool near = NearSide(su[j + w] - su[j], least[j], ra[j], rbUp[j]) ||
                      (Down && NearSide(sd[j + w] - sd[j], least[j], ra[j], rbDown[j]));
    if (near) list[n++] = static_cast<std::uint16_t>(j);
  }
  return n;
}

// Four positions' levels (a row of lanes) as signed 32-bit factors in 64-bit lanes.
__attribute__((target("avx2"), always_inline)) inline __m256i Row4(const std::int32_t* row) {
  return _mm256_cvtepi32_epi64(_mm_loadu_si128(reinterpret_cast<const __m128i*>(row)));
}

template <bool Down, typename Step>
__attribute__((target("avx2"))) void LaneRows(const SweepLanes& lanes, int w, int i, int positions,
                                              const std::uint32_t* least, Step step) {
  const int chunk = lanes.chunk;
  const std::int32_t* a = lanes.a;
  const std::int32_t* up = lanes.b + 4 * i;
  const std::int32_t* down = lanes.b - 4 * i;
  const std::uint32_t* rbUp = lanes.rb + 4 * i;
  const std::uint32_t* rbDown = lanes.rb - 4 * i;
  std::uint32_t* laneLeast = lanes.least;
  __m256i u = _mm256_setzero_si256(), d = _mm256_setzero_si256();
  for (int t = 0; t < w; ++t) {
    const __m256i x = Row4(a + 4 * t);
    u = _mm256_add_epi64(u, _mm256_mul_epi32(x, Row4(up + 4 * t)));
    if (Down) d = _mm256_add_epi64(d, _mm256_mul_epi32(x, Row4(down + 4 * t)));
  }
  const __m128i leastCap = _mm_set1_epi32(0x7FFFFFFF);
  for (int r = 0;;) {
    const __m256i l = _mm256_cvtepu32_epi64(
        _mm_min_epu32(_mm_loadu_si128(reinterpret_cast<const __m128i*>(laneLeast + 4 * r)), leastCap));
    const __m256i ra = Widen(lanes.ra + 4 * r);
    __m256i shortOf = ShortSide4(u, l, ra, rbUp + 4 * r);
    if (Down) shortOf = _mm256_and_si256(shortOf, ShortSide4(d, l, ra, rbDown + 4 * r));
    unsigned bits = ~static_cast<unsigned>(_mm256_movemask_pd(_mm256_castsi256_pd(shortOf))) & 15u;
    if (bits != 0) {
      alignas(32) std::int64_t su[4], sd[4];
      _mm256_store_si256(reinterpret_cast<__m256i*>(su), u);
      if (Down) _mm256_store_si256(reinterpret_cast<__m256i*>(sd), d);
      do {
        const int lane = __builtin_ctz(bits);
        bits &= bits - 1;
        const int k = lane * chunk + r;
        if (k >= positions) break;  // lanes run on in order: the later ones are past the end too
        step(k, su[lane], Down ? sd[lane] : 0);
        laneLeast[4 * r + lane] = least[k];
      } while (bits != 0);
    }
    if (++r == chunk) break;
    // Every lane's windows one row on.
    const int t = r - 1;
    const __m256i x0 = Row4(a + 4 * t), x1 = Row4(a + 4 * (t + w));
    u = _mm256_add_epi64(u, _mm256_sub_epi64(_mm256_mul_epi32(x1, Row4(up + 4 * (t + w))),
                                             _mm256_mul_epi32(x0, Row4(up + 4 * t))));
    if (Down) {
      d = _mm256_add_epi64(d, _mm256_sub_epi64(_mm256_mul_epi32(x1, Row4(down + 4 * (t + w))),
                                               _mm256_mul_epi32(x0, Row4(down + 4 * t))));
    }
  }
}
#endif

bool WideLanesOnHost() { return HostHasWideLanes(); }

// A rooted pass block by block: step(k, up, down) for every position where a side may be near (and
// none where neither is), in order. step may change least[k] only.
template <bool Down, typename Step>
void WideRootedPass(const PickLineElement* a, const PickLineElement* b, const std::uint32_t* ra,
                    const std::uint32_t* rb, int w, int i, int positions, const std::uint32_t* least, Step step) {
#if defined(COMPOSITE_SWEEP_WIDE_LANES)
  std::int64_t su[kSweepBlock + kSweepWindow], sd[kSweepBlock + kSweepWindow];
  std::uint16_t list[kSweepBlock];
  for (int k0 = 0; k0 < positions; k0 += kSweepBlock) {
    const int count = positions - k0 < kSweepBlock ? positions - k0 : kSweepBlock;
    // Positions j < count read the sums up to su[count - 1 + w]: products of entries below count + w - 1.
    RunningProductsWide<Down>(a + k0, b + k0, i, count + w - 1, su, sd);
    const int n = NearPositionsWide<Down>(su, sd, w, count, least + k0, ra + k0, rb + k0 + i, rb + k0 - i, list);
    for (int t = 0; t < n; ++t) {
      const int j = list[t];
      step(k0 + j, su[j + w] - su[j], Down ? sd[j + w] - sd[j] : 0);
    }
  }
#else
  (void)a, (void)b, (void)ra, (void)rb, (void)w, (void)i, (void)positions, (void)least, (void)step;
#endif
}

// A rooted pass over lanes: each lane slides its windows of both sides one row at a time (the same
// integers the sliding pair keeps), the near test four positions (one row) at a time, and
// step(k, up, down) at every position of the pass where a side may be near, lane by lane (a step
// reads and writes position k's own entries only, so the order does not matter). lanes.least follows
// what the steps leave in least.
template <bool Down, typename Step>
void LanePass(const SweepLanes& lanes, int w, int i, int positions, const std::uint32_t* least, Step step) {
#if defined(COMPOSITE_SWEEP_WIDE_LANES)
  LaneRows<Down>(lanes, w, i, positions, least, step);
#else
  (void)lanes, (void)w, (void)i, (void)positions, (void)least, (void)step;
#endif
}

// The sweep's kinds of offset each in a loop of their own: offset 0 has no down side, and only the
// first pass sets a shift where nothing correlates positively; elsewhere a position whose windows both
// correlate negatively or not at all cannot beat its best (never below 0).
template <bool First, bool Down, bool Rooted, bool Hinted = Rooted>
void SweepPass(const PickLineElement* a, const PickLineElement* b, const std::int64_t* qa, const std::int64_t* qb,
               const std::uint32_t* ra, const std::uint32_t* rb, int w, int i, int e, int positions,
               std::int64_t* best, std::uint32_t* least, std::int32_t* shifts, bool wide,
               const SweepLanes* lanes = nullptr) {
  (void)wide, (void)lanes;  // the plain passes slide
  const std::int64_t* qbUp = qb + i;
  const std::int64_t* qbDown = qb - i;
  const std::uint32_t* rbUp = Rooted || Hinted ? rb + i : nullptr;
  const std::uint32_t* rbDown = Rooted || Hinted ? rb - i : nullptr;
  if (positions <= 0) return;
  auto step = [&](int k, std::int64_t up, std::int64_t down) {
    // Elsewhere only a side whose value beats the best matters (told without the square root);
    // one that beats it alone beats the other side too, which then needs no value of its own.
    // With the windows' roots at hand most sides are told apart without a division: a side beats
    // only when p * 65536 >= least * isqrt(qa qb) >= least * isqrt(qa) * isqrt(qb) (squares below
    // 2^32, so qa qb does not wrap).
    const std::uint64_t floor = Rooted ? static_cast<std::uint64_t>(least[k]) * ra[k] : 0;
    auto near = [&](std::int64_t p, std::uint32_t rootB) {
      return !Rooted || (p > 0 && (static_cast<std::uint64_t>(p) << 16) >= floor * rootB);
    };
    const bool upCounts = First || (near(up, Rooted ? rbUp[k] : 0) && Correlation::Beats(up, qa[k], qbUp[k], least[k]));
    const bool downCounts =
        Down && (First || (near(down, Rooted ? rbDown[k] : 0) && Correlation::Beats(down, qa[k], qbDown[k], least[k])));
    if (upCounts || downCounts) {
      // With the roots, isqrt(qa qb) lies below (ra + 1)(rb + 1): Newton's steps start there.
      auto above = [&](std::uint32_t rootB) {
        return Hinted ? (static_cast<std::uint64_t>(ra[k]) + 1) * (static_cast<std::uint64_t>(rootB) + 1) - 1 : 0;
      };
      std::int64_t rPlus = 0, rMinus = 0;
      const std::int64_t plus =
          upCounts ? ValueAt(up, qa[k], qbUp[k], above(Hinted ? rbUp[k] : 0), rPlus) : INT64_MIN;
      const std::int64_t minus =
          downCounts ? ValueAt(down, qa[k], qbDown[k], above(Hinted ? rbDown[k] : 0), rMinus) : INT64_MIN;
      const std::int64_t better = plus >= minus ? plus : minus;
      const int sign = plus >= minus ? 1 : -1;
      if (better > best[k]) {
        best[k] = better;
        // A best above 0 comes from a positive covariance and its r.
        least[k] = Correlation::BeatingRootOf(plus >= minus ? rPlus : rMinus);
        shifts[k] = static_cast<std::int32_t>(sign * (static_cast<std::int64_t>(i) << 16) / e);
      } else if (First) {
        shifts[k] = static_cast<std::int32_t>(sign * (std::int64_t{1} << 16) / (2 * e));
      }
    }
  };
  if constexpr (!First && Rooted) {
    if (wide && lanes != nullptr) {
      LanePass<Down>(*lanes, w, i, positions, least, step);
      return;
    }
    if (wide && w <= kSweepWindow) {
      WideRootedPass<Down>(a, b, ra, rb, w, i, positions, least, step);
      return;
    }
  }
  SlidingCovariancePair pair;
  pair.Start(a, b + i, b - i, w);
  for (int k = 0;; pair.Next()) {
    step(k, pair.Up(), pair.Down());
    // The windows slide only while a next position is left.
    if (++k == positions) break;
  }
}

}  // namespace

void SweepOffset(const PickLineElement* a, const PickLineElement* b, const std::int64_t* qa, const std::int64_t* qb,
                 const std::uint32_t* ra, const std::uint32_t* rb, int w, int i, int e, bool first, int positions,
                 std::int64_t* best, std::uint32_t* least, std::int32_t* shifts, bool wide,
                 const SweepLanes* lanes) {
  wide = wide && WideLanesOnHost();
  if (first) {
    // The first pass values every side: the roots only start the square roots near their end.
    if (ra != nullptr && rb != nullptr) {
      if (i > 0) SweepPass<true, true, false, true>(a, b, qa, qb, ra, rb, w, i, e, positions, best, least, shifts, wide);
      else SweepPass<true, false, false, true>(a, b, qa, qb, ra, rb, w, i, e, positions, best, least, shifts, wide);
    } else if (i > 0) {
      SweepPass<true, true, false>(a, b, qa, qb, ra, rb, w, i, e, positions, best, least, shifts, wide);
    } else {
      SweepPass<true, false, false>(a, b, qa, qb, ra, rb, w, i, e, positions, best, least, shifts, wide);
    }
  } else if (ra != nullptr && rb != nullptr) {
    if (i > 0) SweepPass<false, true, true>(a, b, qa, qb, ra, rb, w, i, e, positions, best, least, shifts, wide, lanes);
    else SweepPass<false, false, true>(a, b, qa, qb, ra, rb, w, i, e, positions, best, least, shifts, wide, lanes);
  } else {
    if (i > 0) SweepPass<false, true, false>(a, b, qa, qb, ra, rb, w, i, e, positions, best, least, shifts, wide);
    else SweepPass<false, false, false>(a, b, qa, qb, ra, rb, w, i, e, positions, best, least, shifts, wide);
  }
}

namespace {

// A pass past reach. A position put out of reach stays so; its least becomes the largest, which no
// side reaches (a correlation's root is below 2^17), so it is passed over without a test of its own.
template <bool Rooted>
void BeyondPass(const PickLineElement* a, const PickLineElement* b, const std::int64_t* qa, const std::int64_t* qb,
                const std::uint32_t* ra, const std::uint32_t* rb, int w, int i, int positions, std::uint32_t* least,
                std::int32_t* shifts, bool wide, const SweepLanes* lanes) {
  (void)wide, (void)lanes;
  if (positions <= 0) return;
  const std::int64_t* qbUp = qb + i;
  const std::int64_t* qbDown = qb - i;
  const std::uint32_t* rbUp = Rooted ? rb + i : nullptr;
  const std::uint32_t* rbDown = Rooted ? rb - i : nullptr;
  auto step = [&](int k, std::int64_t up, std::int64_t down) {
    // Roots below 2^16: floor * rootB stays below 2^64 even for the largest least.
    const std::uint64_t floor = Rooted ? static_cast<std::uint64_t>(least[k]) * ra[k] : 0;
    auto near = [&](std::int64_t p, std::uint32_t rootB) {
      return !Rooted || (p > 0 && (static_cast<std::uint64_t>(p) << 16) >= floor * rootB);
    };
    const bool upBeats = near(up, Rooted ? rbUp[k] : 0) && Correlation::Beats(up, qa[k], qbUp[k], least[k]);
    const bool downBeats = near(down, Rooted ? rbDown[k] : 0) && Correlation::Beats(down, qa[k], qbDown[k], least[k]);
    if (upBeats || downBeats) {
      least[k] = UINT32_MAX;
      shifts[k] = kOutOfReach;
    }
  };
  if constexpr (Rooted) {
    if (wide && lanes != nullptr) {
      LanePass<true>(*lanes, w, i, positions, least, step);
      return;
    }
    if (wide && w <= kSweepWindow) {
      WideRootedPass<true>(a, b, ra, rb, w, i, positions, least, step);
      return;
    }
  }
  SlidingCovariancePair pair;
  pair.Start(a, b + i, b - i, w);
  for (int k = 0;; pair.Next()) {
    step(k, pair.Up(), pair.Down());
    if (++k == positions) break;
  }
}

}  // namespace

int LastPassInReach(int d) {
  int last = -1;
  for (int i = 0, pass = 0; i <= 2 * d; ++i) {
    int distances[2];
    const int count = SweepDistances(i, d, distances);
    for (int di = 0; di < count; ++di, ++pass) {
      if (i < distances[di] || (i == 1 && di == 0)) last = pass;
    }
  }
  return last;
}

void SweepBeyondReach(const PickLineElement* a, const PickLineElement* b, const std::int64_t* qa,
                      const std::int64_t* qb, const std::uint32_t* ra, const std::uint32_t* rb, int w, int i,
                      int positions, std::uint32_t* least, std::int32_t* shifts, bool wide,
                      const SweepLanes* lanes) {
  wide = wide && WideLanesOnHost();
  if (ra != nullptr && rb != nullptr) {
    BeyondPass<true>(a, b, qa, qb, ra, rb, w, i, positions, least, shifts, wide, lanes);
  } else {
    BeyondPass<false>(a, b, qa, qb, ra, rb, w, i, positions, least, shifts, wide, lanes);
  }
}

bool SweepHasLaneRows() {
#if defined(COMPOSITE_SWEEP_WIDE_LANES)
  return WideLanesOnHost();
#else
  return false;
#endif
}

void LayLanes(const std::int32_t* values, int step, int chunk, int lo, int hi, int begin, int end, std::int32_t* out) {
  auto checked = [&](int r) {
    for (int l = 0; l < 4; ++l) {
      const int x = l * chunk + r;
      out[4 * (r - lo) + l] = x >= begin && x < end ? values[static_cast<std::ptrdiff_t>(x) * step] : 0;
    }
  };
  // The rows whose four entries all lie within [begin, end) go without the tests.
  const int inLo = begin > lo ? begin : lo, inHi = end - 3 * chunk < hi ? end - 3 * chunk : hi;
  int r = lo;
  for (; r < inLo && r < hi; ++r) checked(r);
  const std::ptrdiff_t lane = static_cast<std::ptrdiff_t>(chunk) * step;
  for (; r < inHi; ++r) {
    const std::int32_t* v = values + static_cast<std::ptrdiff_t>(r) * step;
    std::int32_t* o = out + 4 * (r - lo);
    o[0] = v[0], o[1] = v[lane], o[2] = v[2 * lane], o[3] = v[3 * lane];
  }
  for (; r < hi; ++r) checked(r);
}

bool WindowRoots(const std::int64_t* squares, unsigned starts, std::uint32_t* roots, bool floating) {
#if defined(__x86_64__)
  if (floating) {
    // A square below 2^32 is exact as a double and its root correctly rounded: the root of k^2 - 1
    // lies more than 2^-17 below k (k <= 2^16), far past the rounding, so the truncation is the floor.
    for (unsigned s = 0; s < starts; ++s) {
      const std::int64_t q = squares[s];
      if (q < 0 || q > static_cast<std::int64_t>(UINT32_MAX)) return false;
      roots[s] = static_cast<std::uint32_t>(__builtin_sqrt(static_cast<double>(q)));
    }
    return true;
  }
#else
  (void)floating;
#endif
  // Neighbouring windows differ by one entry in and one out: Newton's steps from the last root
  // (32-bit divisions, the squares being below 2^32) mostly end in one or two.
  std::uint32_t r = 0;
  for (unsigned s = 0; s < starts; ++s) {
    const std::int64_t q = squares[s];
    if (q < 0 || q > static_cast<std::int64_t>(UINT32_MAX)) return false;
    const std::uint32_t u = static_cast<std::uint32_t>(q);
    if (u < 2) {
      r = u;
    } else {
      // A start at or above the floor of the root: the last root if it is, else one step up from it
      // (the floor of the mean of x and u / x never falls below it).
      std::uint32_t x = r;
      if (x == 0 || static_cast<std::uint64_t>(x) * x <= u) {
        x = x == 0 ? 65535u : static_cast<std::uint32_t>((static_cast<std::uint64_t>(x) + u / x) / 2);
      }
      std::uint32_t next = static_cast<std::uint32_t>((static_cast<std::uint64_t>(x) + u / x) / 2);
      while (next < x) {
        x = next;
        next = static_cast<std::uint32_t>((static_cast<std::uint64_t>(x) + u / x) / 2);
      }
      r = x;
    }
    roots[s] = r;
  }
  return true;
}

}  // namespace DEC2DZarn
