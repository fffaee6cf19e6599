#include <cstdlib>
#include <initializer_list>
#include <type_traits>

#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
#include <immintrin.h>
#define DM_TIMING_WIDE_LANES 1
#endif

#include "core/dec_math.h"
#include "core/geometry.h"
#include "core/pixel_walk.h"
#include "datamatrix/data_matrix_decoder.h"

namespace DEC2DZarn {

namespace {

bool Inside(const GrayImage& image, const Point& p, int marginPixels) {
  const std::int32_t m = marginPixels * 256;
  return p.x >= m && p.y >= m && p.x <= (static_cast<std::int32_t>(image.width) - 1 - marginPixels) * 256 &&
         p.y <= (static_cast<std::int32_t>(image.height) - 1 - marginPixels) * 256;
}

// The coordinate of Geometry::CalcDividingPoint(n - i, a, i, b) for i = 0, 1, ..., n, with its
// rounding (half up of the quotient of twice the numerator), for a and b not negative. The
// quotients are floored, so for any a, b and c the values from a + c to b + c are those from a
// to b moved by c.
class EvenSteps {
 public:
  EvenSteps(std::int32_t a, std::int32_t b, std::int32_t n) : n_(n) {
    const std::int64_t twice = 2 * static_cast<std::int64_t>(a) * n;
    quotient_ = twice / n;
    remainder_ = twice % n;
    const std::int64_t delta = 2 * (static_cast<std::int64_t>(b) - a);
    stepQuotient_ = delta / n;
    stepRemainder_ = delta % n;
    if (stepRemainder_ < 0) {
      stepRemainder_ += n;
      --stepQuotient_;
    }
  }
  std::int32_t Next() {
    const std::int32_t value = static_cast<std::int32_t>((quotient_ + 1) >> 1);
    quotient_ += stepQuotient_;
    remainder_ += stepRemainder_;
    if (remainder_ >= n_) {
      remainder_ -= n_;
      ++quotient_;
    }
    return value;
  }

 private:
  std::int64_t n_;
  std::int64_t quotient_;
  std::int64_t remainder_;
  std::int64_t stepQuotient_ = 0;
  std::int64_t stepRemainder_ = 0;
};

}  // namespace

void TimingPatternGrid::Sides(const Region& region, std::int32_t* sides) {
  const Point* p = region.corner;
  for (int k = 0; k < 4; ++k) sides[k] = Geometry::CalcEuclideanDistance(p[k], p[(k + 1) & 3]);
}

bool TimingPatternGrid::Set(const GrayImage& image, const Region& region, unsigned columns, unsigned rows,
                            bool skipTop, bool skipRight) {
  std::int32_t sides[4];
  Sides(region, sides);
  return Set(image, region, sides, columns, rows, skipTop, skipRight);
}

bool TimingPatternGrid::Set(const GrayImage& image, const Region& region, const std::int32_t* sides, unsigned columns,
                            unsigned rows, bool skipTop, bool skipRight) {
  const Point* p = region.corner;
  for (int k = 0; k < 4; ++k) side_[k] = sides[k];
  if (columns == 0 || rows == 0) return false;
  if (side_[0] < static_cast<std::int32_t>(columns * 256) || side_[1] < static_cast<std::int32_t>(rows * 256)) {
    return false;
  }
  columns_ = columns;
  rows_ = rows;
  skipTop_ = skipTop;
  skipRight_ = skipRight;
  const int top = side_[0], right = side_[1], bottom = side_[2], left = side_[3];
  // The side lengths weight the first row's and the last column's centres for perspective.
  const std::int64_t rowWeight = static_cast<std::int64_t>(2 * rows - 1) * bottom;
  const std::int64_t columnWeight = static_cast<std::int64_t>(2 * columns - 1) * left;
  if (rowWeight > INT32_MAX || columnWeight > INT32_MAX) return false;
  Geometry::CalcDividingPoint(static_cast<int>(rowWeight), p[0], top, p[3], top_.start);
  Geometry::CalcDividingPoint(static_cast<int>(rowWeight), p[1], top, p[2], top_.end);
  Geometry::CalcDividingPoint(right, p[0], static_cast<int>(columnWeight), p[1], right_.start);
  Geometry::CalcDividingPoint(right, p[3], static_cast<int>(columnWeight), p[2], right_.end);
  return Inside(image, top_.start, 1) && Inside(image, top_.end, 1) && Inside(image, right_.start, 1) &&
         Inside(image, right_.end, 1);
}

unsigned TimingPatternGrid::GetLuminance(const GrayImage& image, unsigned i, unsigned j) const {
  Point q;
  if (j == 1) {
    Geometry::CalcDividingPoint(static_cast<int>(2 * columns_ - 2 * i + 1) * side_[1], top_.start,
                                static_cast<int>(2 * i - 1) * side_[3], top_.end, q);
  } else {
    if (i != columns_) return 0;
    Geometry::CalcDividingPoint(static_cast<int>(2 * rows_ - 2 * j + 1) * side_[2], right_.start,
                                static_cast<int>(2 * j - 1) * side_[0], right_.end, q);
  }
  return GeometryEx::GetLuminance(image, q, 8);
}

namespace {

// The weighted points of GetLuminance along one sampling line, one after another: the weights
// (first, second) = (first0 - k * down, second0 + k * up) for k = 0, 1, ..., with the same sums
// Geometry::CalcDividingPoint forms, kept in 64 bits and stepped by additions.
class WeightedSteps {
 public:
  WeightedSteps(const LineSegment& line, std::int64_t first, std::int64_t second, std::int64_t down, std::int64_t up)
      : d_(first + second),
        x_(first * line.start.x + second * line.end.x),
        y_(first * line.start.y + second * line.end.y),
        dd_(up - down),
        dx_(up * line.end.x - down * line.start.x),
        dy_(up * line.end.y - down * line.start.y) {}
  Point Next() {
    const Point p{Geometry::HalfUpQuotient(x_, d_), Geometry::HalfUpQuotient(y_, d_)};
    d_ += dd_;
    x_ += dx_;
    y_ += dy_;
    return p;
  }
  // Whether the next count points' sums stay below 2^52 (their doubles below 2^53) with a positive
  // divisor: then a double division gives every quotient exactly (see HalfUpQuarter). Below 2^51
  // now and 2^39 a step over at most 2^12 points, they stay below 2^52.
  bool FitsDoubles(unsigned count) const {
    auto below = [](std::int64_t v, int bits) { return v > -(std::int64_t{1} << bits) && v < (std::int64_t{1} << bits); };
    return count <= 4096 && below(x_, 51) && below(y_, 51) && below(d_, 51) && below(dx_, 39) && below(dy_, 39) &&
           below(dd_, 39) && d_ > 0 && d_ + static_cast<std::int64_t>(count) * dd_ > 0;
  }
  // The sums as doubles: {d, x, y} now and their steps.
  void Doubles(double* now, double* step) const {
    now[0] = static_cast<double>(d_);
    now[1] = static_cast<double>(x_);
    now[2] = static_cast<double>(y_);
    step[0] = static_cast<double>(dd_);
    step[1] = static_cast<double>(dx_);
    step[2] = static_cast<double>(dy_);
  }

 private:
  std::int64_t d_, x_, y_;
  const std::int64_t dd_, dx_, dy_;
};

#if defined(DM_TIMING_WIDE_LANES)
// The bilinear levels at eight points (1/256 pixel, inside the frame with their right and lower
// neighbours): weights and the two pixel pairs of each point in 32-bit lanes, each pair gathered
// as one 32-bit word (left pixel low). Every weighted sum stays below 2^32 as in GetLuminance.
__attribute__((target("avx2"), always_inline)) inline __m256i WideLevelsAt(const int* pixels, __m256i stride, __m256i x,
                                                                          __m256i y) {
  const __m256i fraction = _mm256_set1_epi32(255), low = _mm256_set1_epi32(0xFFFF);
  const __m256i wx1 = _mm256_and_si256(x, fraction), wy1 = _mm256_and_si256(y, fraction);
  const __m256i wx0 = _mm256_xor_si256(wx1, fraction), wy0 = _mm256_xor_si256(wy1, fraction);
  const __m256i at = _mm256_add_epi32(_mm256_mullo_epi32(_mm256_srli_epi32(y, 8), stride), _mm256_srli_epi32(x, 8));
  const __m256i upper = _mm256_i32gather_epi32(pixels, at, 2);
  const __m256i lower = _mm256_i32gather_epi32(pixels, _mm256_add_epi32(at, stride), 2);
  const __m256i left = _mm256_add_epi32(_mm256_mullo_epi32(wy0, _mm256_and_si256(upper, low)),
                                        _mm256_mullo_epi32(wy1, _mm256_and_si256(lower, low)));
  const __m256i right = _mm256_add_epi32(_mm256_mullo_epi32(wy0, _mm256_srli_epi32(upper, 16)),
                                         _mm256_mullo_epi32(wy1, _mm256_srli_epi32(lower, 16)));
  return _mm256_srli_epi32(_mm256_add_epi32(_mm256_mullo_epi32(wx0, left), _mm256_mullo_epi32(wx1, right)), 16);
}

// Half-up quotients (trunc(2 n / d) + 1) >> 1 of four sums n = now + k step over d = dnow + k dstep.
// With |2 n| < 2^53 the double quotient errs by less than 1/d, the least distance of a fraction of
// d from an integer, so its truncation is the integer one.
__attribute__((target("avx2"), always_inline)) inline __m128i HalfUpQuarter(__m256d k, double now, double step,
                                                                           __m256d d) {
  const __m256d n = _mm256_add_pd(_mm256_set1_pd(now), _mm256_mul_pd(k, _mm256_set1_pd(step)));
  const __m128i q = _mm256_cvttpd_epi32(_mm256_div_pd(_mm256_add_pd(n, n), d));
  return _mm_srai_epi32(_mm_add_epi32(q, _mm_set1_epi32(1)), 1);
}

// The levels of points first ... first + count - 1 of the steps (now and step from Doubles), eight
// at a time; lanes past the last point repeat it. levels holds count rounded up to eight.
__attribute__((target("avx2"))) void WeightedLevelsWide(const GrayImage& image, const double* now, const double* step,
                                                        unsigned first, unsigned count, unsigned last,
                                                        std::int32_t* levels) {
  const int* const pixels = reinterpret_cast<const int*>(image.pixels);
  const __m256i stride = _mm256_set1_epi32(static_cast<int>(image.stride));
  const __m256d end = _mm256_set1_pd(static_cast<double>(last));
  const __m256d lanes = _mm256_setr_pd(0, 1, 2, 3);
  for (unsigned i = 0; i < count; i += 8) {
    const double base = static_cast<double>(first + i);
    const __m256d k0 = _mm256_min_pd(_mm256_add_pd(_mm256_set1_pd(base), lanes), end);
    const __m256d k1 = _mm256_min_pd(_mm256_add_pd(_mm256_set1_pd(base + 4), lanes), end);
    const __m256d d0 = _mm256_add_pd(_mm256_set1_pd(now[0]), _mm256_mul_pd(k0, _mm256_set1_pd(step[0])));
    const __m256d d1 = _mm256_add_pd(_mm256_set1_pd(now[0]), _mm256_mul_pd(k1, _mm256_set1_pd(step[0])));
    const __m256i x = _mm256_inserti128_si256(_mm256_castsi128_si256(HalfUpQuarter(k0, now[1], step[1], d0)),
                                              HalfUpQuarter(k1, now[1], step[1], d1), 1);
    const __m256i y = _mm256_inserti128_si256(_mm256_castsi128_si256(HalfUpQuarter(k0, now[2], step[2], d0)),
                                              HalfUpQuarter(k1, now[2], step[2], d1), 1);
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(levels + i), WideLevelsAt(pixels, stride, x, y));
  }
}
#endif

// Calls visit(track, level) for count points of the steps in order.
template <class Visit>
void VisitSteps(const GrayImage& image, WeightedSteps& steps, unsigned count, int track, bool wide, Visit& visit) {
#if defined(DM_TIMING_WIDE_LANES)
  if (wide && steps.FitsDoubles(count)) {
    double now[3], step[3];
    steps.Doubles(now, step);
    constexpr unsigned kBatch = 64;
    std::int32_t levels[kBatch];
    for (unsigned done = 0; done < count; done += kBatch) {
      const unsigned n = count - done < kBatch ? count - done : kBatch;
      WeightedLevelsWide(image, now, step, done, n, count - 1, levels);
      if constexpr (std::is_invocable_v<Visit&, int, const std::int32_t*, unsigned>) {
        visit(track, static_cast<const std::int32_t*>(levels), n);
      } else {
        for (unsigned i = 0; i < n; ++i) visit(track, static_cast<unsigned>(levels[i]));
      }
    }
    return;
  }
#else
  (void)wide;
#endif
  for (unsigned i = 0; i < count; ++i) visit(track, GeometryEx::GetLuminance(image, steps.Next(), 8));
}

}  // namespace

template <class Visit>
void TimingPatternGrid::ForEachLevel(const GrayImage& image, Visit&& visit) const {
  const std::int64_t columns = columns_, rows = rows_;
  // Pixel indices in signed 32-bit lanes.
  const bool wide = wideLanes && PickTimingEdgePointSubroutine::HasWideLanes() &&
                    static_cast<std::uint64_t>(image.stride) * (static_cast<std::uint64_t>(image.height) + 1) <
                        (std::uint64_t{1} << 31);
  if (!skipTop_) {
    // Module i of the top row: (2 columns - 2i + 1) right on the left end, (2i - 1) left on the right.
    WeightedSteps top(top_, (2 * columns - 1) * side_[1], side_[3], 2 * std::int64_t{side_[1]}, 2 * std::int64_t{side_[3]});
    VisitSteps(image, top, columns_, 0, wide, visit);
  }
  if (!skipRight_) {
    unsigned j = 2;
    if (skipTop_) {
      // Its first module is the top row's last.
      Point q;
      Geometry::CalcDividingPoint(side_[1], top_.start, static_cast<int>(2 * columns_ - 1) * side_[3], top_.end, q);
      visit(1, GeometryEx::GetLuminance(image, q, 8));
    }
    // Module j of the right column: (2 rows - 2j + 1) bottom on the top end, (2j - 1) top on the bottom.
    WeightedSteps right(right_, (2 * rows - 2 * j + 1) * side_[2], (2 * j - 1) * std::int64_t{side_[0]},
                        2 * std::int64_t{side_[2]}, 2 * std::int64_t{side_[0]});
    if (j <= rows_) VisitSteps(image, right, rows_ - j + 1, 1, wide, visit);
  }
}

unsigned TimingPatternGrid::Levels(const GrayImage& image, std::uint16_t* levels) const {
  unsigned count = 0;
  ForEachLevel(image, [&](int, unsigned level) { levels[count++] = static_cast<std::uint16_t>(level); });
  return count;
}

int TimingPatternGrid::CalcVersionPoint(const GrayImage& image, bool negative) const {
  // The levels in order with alternating signs, the first negative; a batch of levels (never
  // negative) as its odd-placed sum less its even-placed one.
  struct Alternating {
    std::int64_t sum = 0;
    unsigned count = 0;
    void operator()(int, unsigned level) {
      sum += (count % 2 == 0) ? -static_cast<std::int64_t>(level) : static_cast<std::int64_t>(level);
      ++count;
    }
    void operator()(int, const std::int32_t* levels, unsigned n) {
      std::int64_t even = 0, odd = 0;
      unsigned i = 0;
      for (; i + 2 <= n; i += 2) {
        even += levels[i];
        odd += levels[i + 1];
      }
      if (i < n) even += levels[i];
      sum += count % 2 == 0 ? odd - even : even - odd;
      count += n;
    }
  } alternating;
  ForEachLevel(image, alternating);
  const std::int64_t sum = alternating.sum;
  const unsigned count = alternating.count;
  if (count == 0) return 0;
  const int score = static_cast<int>(sum / static_cast<std::int64_t>(count));
  return negative ? -score : score;
}

bool TimingPatternGrid::CalcVersionPointSafety(const GrayImage& image, bool negative, int& score) const {
  struct Track {
    std::int64_t sum[2] = {0, 0};
    unsigned n[2] = {0, 0};
    unsigned high = 0;
    unsigned low = 1023;
    unsigned modules = 0;
    std::int32_t length = 0;
  } tracks[2];
  unsigned index = 0;
  ForEachLevel(image, [&](int track, unsigned level) {
    Track& t = tracks[track];
    t.sum[index % 2] += level;
    ++t.n[index % 2];
    ++index;
    ++t.modules;
    if (level > t.high) t.high = level;
    if (level < t.low) t.low = level;
  });
  if (!skipTop_) tracks[0].length = Geometry::CalcEuclideanDistance(top_);
  if (!skipRight_) tracks[1].length = Geometry::CalcEuclideanDistance(right_);
  int differences[2] = {0, 0};
  int used = 0;
  for (int k = 0; k < 2; ++k) {
    Track& t = tracks[k];
    if (t.modules == 0) continue;
    if (t.n[0] == 0 || t.n[1] == 0) return false;
    const int e = static_cast<int>(t.sum[1] / t.n[1] - t.sum[0] / t.n[0]);
    const int pitch = t.length / 256 / static_cast<int>(t.modules);
    int factor = 8 - pitch;
    if (factor < 2) factor = 2;
    const int spread = static_cast<int>(t.high) - static_cast<int>(t.low);
    if (!negative && spread > factor * e) return false;
    if (negative && -spread < factor * e) return false;
    differences[used++] = e;
  }
  if (used == 0) return false;
  if (used == 2 && ((differences[0] > 0) != (differences[1] > 0))) return false;
  const int sum = differences[0] + differences[1];
  const int modules = static_cast<int>(columns_ + rows_ - 1);
  // A lone track scores on the same scale: its difference per module of its own.
  const int divisor = used == 2 ? modules : static_cast<int>(tracks[0].modules + tracks[1].modules);
  score = (negative ? -sum : sum) / (divisor > 0 ? divisor : 1);
  return true;
}

namespace {

// The sum of |level(i) - level(i - 1)| over i = 1 ... steps along one line of a band, level(i)
// the bilinear sample at (sx + ox[i], sy + oy[i]), one sample at a time.
std::uint32_t LineVariation(const GrayImage& image, std::int32_t sx, std::int32_t sy, const std::int32_t* ox,
                            const std::int32_t* oy, std::int32_t steps) {
  auto sample = [&image](std::int32_t x, std::int32_t y) {
    return static_cast<std::int32_t>(GeometryEx::GetLuminance(image, Point{x, y}, 8));
  };
  std::int32_t previous = sample(sx, sy);
  std::uint32_t sum = 0;
  auto add = [&sum](std::int32_t step) { sum += static_cast<std::uint32_t>(step < 0 ? -step : step); };
  std::int32_t i = 1;
  for (; i < steps; i += 2) {  // two samples a pass
    const std::int32_t level0 = sample(sx + ox[i], sy + oy[i]);
    const std::int32_t level1 = sample(sx + ox[i + 1], sy + oy[i + 1]);
    add(level0 - previous);
    add(level1 - level0);
    previous = level1;
  }
  if (i == steps) add(sample(sx + ox[i], sy + oy[i]) - previous);
  return sum;
}

#if defined(DM_TIMING_WIDE_LANES)
// Eight samples of a line: its start plus the offsets ox[0..7], oy[0..7].
__attribute__((target("avx2"), always_inline)) inline __m256i WideLevels(const int* pixels, __m256i stride, __m256i x0,
                                                                        __m256i y0, const std::int32_t* ox,
                                                                        const std::int32_t* oy) {
  return WideLevelsAt(pixels, stride, _mm256_add_epi32(x0, _mm256_loadu_si256(reinterpret_cast<const __m256i*>(ox))),
                      _mm256_add_epi32(y0, _mm256_loadu_si256(reinterpret_cast<const __m256i*>(oy))));
}

// The same sum eight samples at a time. ox and oy hold a whole number of lanes from 0 past steps,
// the last offset repeated: those lanes repeat the last level and add nothing.
__attribute__((target("avx2"), always_inline)) inline std::uint32_t LineVariationWide(
    const GrayImage& image, std::int32_t sx, std::int32_t sy, const std::int32_t* ox, const std::int32_t* oy,
    std::int32_t steps) {
  const int* const pixels = reinterpret_cast<const int*>(image.pixels);
  const __m256i stride = _mm256_set1_epi32(static_cast<int>(image.stride));
  const __m256i x0 = _mm256_set1_epi32(sx), y0 = _mm256_set1_epi32(sy);
  // Each lane's predecessor: the lanes turned by one, lane 0 taken from the last lane before
  // (from itself at the first sample, which has none).
  const __m256i turn = _mm256_setr_epi32(7, 0, 1, 2, 3, 4, 5, 6);
  __m256i level = WideLevels(pixels, stride, x0, y0, ox, oy);
  __m256i turned = _mm256_permutevar8x32_epi32(level, turn);
  __m256i total = _mm256_abs_epi32(_mm256_sub_epi32(level, _mm256_blend_epi32(turned, level, 1)));
  for (std::int32_t i = 8; i <= steps; i += 8) {
    const __m256i carried = turned;
    level = WideLevels(pixels, stride, x0, y0, ox + i, oy + i);
    turned = _mm256_permutevar8x32_epi32(level, turn);
    total = _mm256_add_epi32(total, _mm256_abs_epi32(_mm256_sub_epi32(level, _mm256_blend_epi32(turned, carried, 1))));
  }
  const __m128i half = _mm_add_epi32(_mm256_castsi256_si128(total), _mm256_extracti128_si256(total, 1));
  const __m128i quarter = _mm_add_epi32(half, _mm_shuffle_epi32(half, 0x4E));
  return static_cast<std::uint32_t>(_mm_cvtsi128_si32(_mm_add_epi32(quarter, _mm_shuffle_epi32(quarter, 0xB1))));
}

// The offsets of EvenSteps(0, dx, steps) and (0, dy, steps) for i = 0 ... steps, four at a time
// (writing up to three past steps): the floored quotient of 2 i d by steps as a double, exact with
// |2 i d| < 2^53 (the error is below 1/steps, the least distance of such a fraction from an integer).
__attribute__((target("avx2"))) void EvenOffsetsWide(std::int32_t dx, std::int32_t dy, std::int32_t steps,
                                                     std::int32_t* ox, std::int32_t* oy) {
  const __m256d n = _mm256_set1_pd(steps), lanes = _mm256_setr_pd(0, 1, 2, 3);
  const __m256d twiceX = _mm256_set1_pd(2.0 * dx), twiceY = _mm256_set1_pd(2.0 * dy);
  const __m128i one = _mm_set1_epi32(1);
  for (std::int32_t i = 0; i <= steps; i += 4) {
    const __m256d k = _mm256_add_pd(_mm256_set1_pd(i), lanes);
    const __m128i qx = _mm256_cvtpd_epi32(_mm256_floor_pd(_mm256_div_pd(_mm256_mul_pd(k, twiceX), n)));
    const __m128i qy = _mm256_cvtpd_epi32(_mm256_floor_pd(_mm256_div_pd(_mm256_mul_pd(k, twiceY), n)));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(ox + i), _mm_srai_epi32(_mm_add_epi32(qx, one), 1));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(oy + i), _mm_srai_epi32(_mm_add_epi32(qy, one), 1));
  }
}

// The profile of a band of lines, the first from (sx, sy), each next one moved by (ux, uy): 16 times
// each line's mean step.
__attribute__((target("avx2"))) void BandProfileWide(const GrayImage& image, std::int32_t sx, std::int32_t sy,
                                                     std::int32_t ux, std::int32_t uy, const std::int32_t* ox,
                                                     const std::int32_t* oy, std::int32_t steps, unsigned band,
                                                     std::int32_t* profile) {
  for (unsigned k = 0; k <= band; ++k, sx += ux, sy += uy) {
    // sum < 256 steps x 2^16, so 16 sum fits in 32 bits.
    const std::uint32_t sum = LineVariationWide(image, sx, sy, ox, oy, steps);
    profile[k] = static_cast<std::int32_t>(sum * 16u / static_cast<std::uint32_t>(steps));
  }
}
#endif

void BandProfile(const GrayImage& image, std::int32_t sx, std::int32_t sy, std::int32_t ux, std::int32_t uy,
                 const std::int32_t* ox, const std::int32_t* oy, std::int32_t steps, unsigned band,
                 std::int32_t* profile) {
  for (unsigned k = 0; k <= band; ++k, sx += ux, sy += uy) {
    const std::uint32_t sum = LineVariation(image, sx, sy, ox, oy, steps);
    profile[k] = static_cast<std::int32_t>(sum * 16u / static_cast<std::uint32_t>(steps));
  }
}

}  // namespace

bool PickTimingEdgePointSubroutine::HasWideLanes() { return HostHasWideLanes(); }

unsigned ClockProfileMemo::Slot(const LineSegment& segment, std::int64_t ux, std::int64_t uy, unsigned before) {
  const std::uint32_t h = static_cast<std::uint32_t>(segment.start.x) * 0x9E3779B1u +
                          static_cast<std::uint32_t>(segment.start.y) * 0x85EBCA77u +
                          static_cast<std::uint32_t>(segment.end.x) * 0xC2B2AE3Du +
                          static_cast<std::uint32_t>(segment.end.y) * 0x27D4EB2Fu +
                          static_cast<std::uint32_t>(ux) * 0x165667B1u + static_cast<std::uint32_t>(uy) * 0xD3A2646Cu +
                          before;
  return (h ^ (h >> 15)) % kSlots;
}

bool ClockProfileMemo::Find(const std::uint16_t* pixels, const LineSegment& segment, std::int64_t ux, std::int64_t uy,
                            unsigned before, unsigned after, std::int32_t* values) {
  const Entry& e = entries_[Slot(segment, ux, uy, before)];
  if (before + after >= kMaxValues || !Matches(e, pixels, segment, ux, uy, before, after)) return false;
  for (unsigned k = 0; k <= before + after; ++k) values[k] = e.values[k];
  ++hits;
  return true;
}

void ClockProfileMemo::Store(const std::uint16_t* pixels, const LineSegment& segment, std::int64_t ux, std::int64_t uy,
                             unsigned before, unsigned after, const std::int32_t* values) {
  if (before + after >= kMaxValues) return;
  Entry& e = entries_[Slot(segment, ux, uy, before)];
  e.generation = generation_;
  e.pixels = pixels;
  e.segment = segment;
  e.ux = ux;
  e.uy = uy;
  e.before = before;
  e.after = after;
  for (unsigned k = 0; k <= before + after; ++k) e.values[k] = values[k];
}

bool PickTimingEdgePointSubroutine::Profile(const GrayImage& image, const LineSegment& segment,
                                            const Vector& direction, unsigned before, unsigned after) const {
  setupFailed = false;
  const unsigned band = before + after;
  const std::int32_t dl = Geometry::CalcEuclideanDistance(direction);
  const std::int32_t length = Geometry::CalcEuclideanDistance(segment) / 256;
  if (band == 0 || band > kMaxBand || dl == 0 || length < 2) return false;
  // One pixel across, in 1/256 pixel.
  ux_ = static_cast<std::int64_t>(direction.x) * 256 / dl;
  uy_ = static_cast<std::int64_t>(direction.y) * 256 / dl;
  const std::int32_t steps = length > static_cast<std::int32_t>(kMaxSteps) ? static_cast<std::int32_t>(kMaxSteps) : length;
  const Point a = segment.start, b = segment.end;
  // Only a profile that costs more than its keeping is kept.
  ClockProfileMemo* const kept =
      memo != nullptr && static_cast<std::uint32_t>(steps) * (band + 1) >= ClockProfileMemo::kLeastSamples ? memo : nullptr;
  if (kept != nullptr && kept->Find(image.pixels, segment, ux_, uy_, before, after, profile_)) {
    Geometry::CalcCenterPoint(a, b, centre_);
    before_ = before;
    band_ = band;
    return true;
  }
  // A line's ends move linearly with k and the frame's inner box is convex, so the band stays
  // inside when its outer two lines do: refuse before sampling any line.
  for (unsigned k : {0u, band}) {
    const std::int64_t d = static_cast<std::int64_t>(k) - static_cast<std::int64_t>(before);
    const Point s{static_cast<std::int32_t>(a.x + d * ux_), static_cast<std::int32_t>(a.y + d * uy_)};
    const Point e{static_cast<std::int32_t>(b.x + d * ux_), static_cast<std::int32_t>(b.y + d * uy_)};
    if (!Inside(image, s, 1) || !Inside(image, e, 1)) {
      setupFailed = true;
      return false;
    }
  }
#if defined(DM_TIMING_WIDE_LANES)
  // Pixel indices in signed 32-bit lanes.
  const bool wide = wideLanes && HasWideLanes() &&
                    static_cast<std::uint64_t>(image.stride) * (static_cast<std::uint64_t>(image.height) + 1) <
                        (std::uint64_t{1} << 31);
#endif
  {
    // Every line of the band is the first one moved by whole 1/256 pixels, so its i-th dividing
    // point is its start plus the same offset: stepped once, without a division each.
    const std::int64_t d = -static_cast<std::int64_t>(before);
    const Point s{static_cast<std::int32_t>(a.x + d * ux_), static_cast<std::int32_t>(a.y + d * uy_)};
    const Point e{static_cast<std::int32_t>(b.x + d * ux_), static_cast<std::int32_t>(b.y + d * uy_)};
    const std::int32_t dx = e.x - s.x, dy = e.y - s.y;
#if defined(DM_TIMING_WIDE_LANES)
    // Quotients below 2^30 in 32-bit lanes.
    auto narrow = [](std::int32_t v) { return v > -(1 << 29) && v < (1 << 29); };
    if (wide && narrow(dx) && narrow(dy)) {
      EvenOffsetsWide(dx, dy, steps, offsetX_, offsetY_);
    } else
#endif
    {
      EvenSteps x(0, dx, steps), y(0, dy, steps);
      for (std::int32_t i = 0; i <= steps; ++i) {
        offsetX_[i] = x.Next();
        offsetY_[i] = y.Next();
      }
    }
    // The lanes past the last sample read it again, inside the frame.
    for (std::int32_t i = steps + 1; i < steps + static_cast<std::int32_t>(kLanes); ++i) {
      offsetX_[i] = offsetX_[steps];
      offsetY_[i] = offsetY_[steps];
    }
  }
  // Line starts step by (ux, uy), |ux|, |uy| <= 256, and stay inside the frame: 32-bit throughout.
  const std::int32_t ux = static_cast<std::int32_t>(ux_), uy = static_cast<std::int32_t>(uy_);
  const std::int32_t sx = a.x - static_cast<std::int32_t>(before) * ux;
  const std::int32_t sy = a.y - static_cast<std::int32_t>(before) * uy;
#if defined(DM_TIMING_WIDE_LANES)
  if (wide) {
    BandProfileWide(image, sx, sy, ux, uy, offsetX_, offsetY_, steps, band, profile_);
  } else {
    BandProfile(image, sx, sy, ux, uy, offsetX_, offsetY_, steps, band, profile_);
  }
#else
  BandProfile(image, sx, sy, ux, uy, offsetX_, offsetY_, steps, band, profile_);
#endif
  if (kept != nullptr) kept->Store(image.pixels, segment, ux_, uy_, before, after, profile_);
  Geometry::CalcCenterPoint(a, b, centre_);
  before_ = before;
  band_ = band;
  return true;
}

Point PickTimingEdgePointSubroutine::ToImage(std::int64_t position) const {
  // position: 1/256 pixel from the band's start; the point lies on the band's centre line.
  const std::int64_t across = position - static_cast<std::int64_t>(before_) * 256;
  return Point{static_cast<std::int32_t>(centre_.x + across * ux_ / 256),
               static_cast<std::int32_t>(centre_.y + across * uy_ / 256)};
}

unsigned PickTimingEdgePointSubroutine::Rises() const {
  // Each rise of the profile from a low to the next high (a fall of an eighth of the whole span
  // ends a rise).
  std::int32_t low = profile_[0], high = profile_[0];
  for (unsigned k = 0; k <= band_; ++k) {
    if (profile_[k] < low) low = profile_[k];
    if (profile_[k] > high) high = profile_[k];
  }
  if (high - low < kLeastRise) return 0;  // no alternation worth the name
  const std::int32_t hysteresis = (high - low) / 8;
  unsigned count = 0;
  auto add = [&](unsigned from, unsigned to) {
    const std::int32_t rise = profile_[to] - profile_[from];
    if (rise < kLeastRise / 2 || count == kMaxBand) return;
    // Its edge is where it crosses its own middle.
    const std::int32_t mid = profile_[from] + rise / 2;
    unsigned k = from + 1;
    while (k < to && profile_[k] < mid) ++k;
    const std::int32_t step = profile_[k] - profile_[k - 1];
    rise_[count] = rise;
    position_[count++] =
        static_cast<std::int64_t>(k - 1) * 256 + (step > 0 ? (mid - profile_[k - 1]) * 256 / step : 0);
  };
  unsigned from = 0, top = 0;
  bool rising = false;
  for (unsigned k = 1; k <= band_; ++k) {
    if (!rising) {
      if (profile_[k] < profile_[from]) {
        from = k;
      } else if (profile_[k] - profile_[from] > hysteresis) {
        rising = true;
        top = k;
      }
    } else if (profile_[k] > profile_[top]) {
      top = k;
    } else if (profile_[top] - profile_[k] > hysteresis) {
      add(from, top);
      rising = false;
      from = k;
    }
  }
  if (rising) add(from, top);
  return count;
}

bool PickTimingEdgePointSubroutine::Start(const GrayImage& image, const LineSegment& segment, const Vector& direction,
                                          unsigned before, unsigned after, Point& result) const {
  if (!Profile(image, segment, direction, before, after)) return false;
  const unsigned count = Rises();
  // The rise nearest the segment's own place, unless a clearly stronger one lies elsewhere.
  const std::int64_t target = static_cast<std::int64_t>(before) * 256;
  int best = -1;
  for (unsigned i = 0; i < count; ++i) {
    if (best < 0) {
      best = static_cast<int>(i);
      continue;
    }
    if (rise_[i] * 4 <= rise_[best] * 3) continue;
    const std::int64_t d = position_[i] - target, e = position_[best] - target;
    if ((d < 0 ? -d : d) < (e < 0 ? -e : e) || rise_[i] * 3 >= rise_[best] * 4) best = static_cast<int>(i);
  }
  if (best < 0) return false;
  result = ToImage(position_[best]);
  return true;
}

bool PickTimingEdgePointSubroutine::Start(const GrayImage& image, const LineSegment& segment, const Vector& direction,
                                          unsigned before, unsigned after, Point* points, unsigned& count) const {
  count = 0;
  if (!Profile(image, segment, direction, before, after)) return false;
  const unsigned rises = Rises();
  unsigned kept[kMaxPoints];
  unsigned keptCount = 0;
  std::int32_t leader = 0;
  for (unsigned i = 0; i < rises; ++i) {
    if (rise_[i] * 4 <= leader * 3) continue;
    if (rise_[i] * 3 >= leader * 4) {
      keptCount = 0;  // a much stronger edge discards the weaker ones
      leader = rise_[i];
    }
    if (keptCount == kMaxPoints) {
      for (unsigned k = 1; k < kMaxPoints; ++k) kept[k - 1] = kept[k];
      --keptCount;
    }
    kept[keptCount++] = i;
  }
  if (keptCount == 0) return false;
  for (unsigned i = 0; i < keptCount; ++i) points[i] = ToImage(position_[kept[keptCount - 1 - i]]);  // the last kept first
  count = keptCount;
  return true;
}

bool CalcTimingPatternPolygonalLine::Start(const GrayImage& image, const Point& start, const Vector& other,
                                           const Vector& direction, Line* stack, unsigned& count,
                                           unsigned enough) const {
  count = 0;
  const std::int32_t leg = Geometry::CalcChebyshevDistance(direction) / 256;
  auto atLeast = [](std::int32_t v, std::int32_t least) { return static_cast<unsigned>(v > least ? v : least); };
  const unsigned wide = atLeast(leg / 6, 24), narrow = atLeast(leg / 24, 8);
  // Along the far edge from the leg's end over a third of the other leg, on whole pixels.
  auto whole = [](std::int32_t v) { return (v >= 0 ? (v + 128) / 256 : -((-v + 128) / 256)) * 256; };
  const Point from{whole(start.x), whole(start.y)};
  const LineSegment first{from, Point{whole(start.x + other.x / 3), whole(start.y + other.y / 3)}};
  Point found[PickTimingEdgePointSubroutine::kMaxPoints];
  unsigned n = 0;
  if (!pick.Start(image, first, direction, wide, narrow, found, n)) {
    if (!pick.setupFailed || !pick.Start(image, first, direction, narrow, narrow, found, n)) return false;
  }
  const Vector sixth{other.x / 6, other.y / 6};
  for (unsigned i = 0; i < n && count < enough; ++i) {
    // Follow the edge in steps of about a sixth of the other leg, each searched ahead of the last
    // point and parallel to that leg, as the far edge of a symbol seen at a slant is. Searched
    // along the last step instead, a point that a busy data column beside a weak track pulled
    // inward turns the next search further inward, and the trace runs off the edge.
    Point trace[5];
    trace[0] = found[i];
    Point last = found[i];
    unsigned points = 1;
    while (points < 5) {
      const LineSegment ahead{last, Point{last.x + 2 * sixth.x, last.y + 2 * sixth.y}};
      Point next;
      if (!pick.Start(image, ahead, direction, narrow, narrow, next)) break;
      if (next == last) break;
      last = next;
      trace[points++] = next;
    }
    if (points < 5 || count >= kCapacity) continue;
    ArrayIterator<Point> it = ArrayIterator<Point>::Forward(trace, trace + 4);
    Geometry::CalcLine(it, stack[count++], -1);
  }
  return true;
}

bool CalcTimingEdgeLineSubroutine::Start(const GrayImage& image, const LineSegment& segment, const Vector& direction,
                                         unsigned band, Line& line, bool narrow) const {
  Point p1, p2;
  if (narrow) {
    Geometry::CalcDividingPoint(3, segment.start, 2, segment.end, p1);
    Geometry::CalcDividingPoint(2, segment.start, 3, segment.end, p2);
  } else {
    Geometry::CalcDividingPoint(2, segment.start, 1, segment.end, p1);
    Geometry::CalcDividingPoint(1, segment.start, 2, segment.end, p2);
  }
  Point e1, e2;
  if (!pick.Start(image, LineSegment{segment.start, p1}, direction, band / 2, band / 2, e1)) return false;
  if (!pick.Start(image, LineSegment{p2, segment.end}, direction, band / 2, band / 2, e2)) return false;
  if (e1 == e2) return false;
  Geometry::CalcLine(e1, e2, line);
  return true;
}

}  // namespace DEC2DZarn
