// The edge tracer's fast paths against a plain transcription of the straightforward tracer: every
// window, threshold, pattern and edge point stays bit-identical on random images and random walks.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <random>
#include <vector>

#include "core/edge_tracer.h"

namespace DEC2DZarn {
namespace edge_tracer_differential_test {
namespace {

// ---- The straightforward tracer, kept as the reference. ----
namespace reference {

unsigned BlackBold(const GrayImage& image, const std::uint16_t* pixel) {
  const std::int32_t s = static_cast<std::int32_t>(image.stride);
  unsigned m = pixel[0];
  const std::int32_t offsets[4] = {1, -1, s, -s};
  for (std::int32_t o : offsets) {
    if (pixel[o] < m) m = pixel[o];
  }
  return (pixel[0] + m) >> 1;
}

unsigned NoiseReduction(const GrayImage& image, const std::uint16_t* pixel, unsigned d) {
  const std::int32_t s = static_cast<std::int32_t>(image.stride) * static_cast<std::int32_t>(d);
  const std::int32_t k = static_cast<std::int32_t>(d);
  const unsigned c = pixel[0];
  const unsigned n[4] = {pixel[-s], pixel[-k], pixel[k], pixel[s]};
  bool below = true, above = true;
  for (unsigned v : n) {
    below = below && c < v;
    above = above && c > v;
  }
  return (below || above) ? (n[0] + n[1] + n[2] + n[3]) >> 2 : c;
}

// The 1 2 1 / 2 4 2 / 1 2 1 kernel as the product of two 1 2 1 rows, summed cell by cell.
unsigned WeightedMean(const GrayImage& image, const std::uint16_t* p) {
  const std::ptrdiff_t r = static_cast<std::ptrdiff_t>(image.stride);
  static const unsigned kRow[3] = {1, 2, 1};
  unsigned sum = 0;
  for (int dy = -1; dy <= 1; ++dy) {
    for (int dx = -1; dx <= 1; ++dx) sum += kRow[dy + 1] * kRow[dx + 1] * p[dy * r + dx];
  }
  return sum / 16;
}

unsigned Pick(const GrayImage& image, const std::uint16_t* p, int type) {
  switch (type) {
    case ThresholdCalculator::kWeightedMean: return WeightedMean(image, p);
    case ThresholdCalculator::kBlackBold: return BlackBold(image, p);
    default: return NoiseReduction(image, p, 1);
  }
}

unsigned Diff(unsigned a, unsigned b) { return a > b ? a - b : b - a; }

std::uint64_t PackPair(unsigned e, unsigned c, unsigned d) {
  const unsigned h = Diff(e, c);
  const unsigned v = Diff(e, d);
  const bool vertical = h < v;
  const unsigned strength = vertical ? v : h;
  if (strength <= 63) return 0;
  const unsigned partner = vertical ? d : c;
  const std::uint32_t w = (strength >> 2) & 255u;
  const std::uint32_t m = ((e + partner) >> 3) & 255u;
  const std::uint32_t low = (w - 15) * m * 4096u + (w - 15);
  return (static_cast<std::uint64_t>(w) << 32) | low;
}

std::uint64_t Measure(const GrayImage& image, const std::uint16_t* p, int type, int s) {
  const std::ptrdiff_t r = static_cast<std::ptrdiff_t>(image.stride);
  return PackPair(Pick(image, p, type), Pick(image, p + 2 * s, type), Pick(image, p + 2 * s * r, type));
}

struct Calculator {
  std::uint64_t cell[4][4];
  bool flat;
  std::uint64_t total;
  const std::uint16_t* origin;
  std::uint16_t threshold;
  int type;
  int step;

  bool Summarize() {
    const std::uint32_t contrastSum = static_cast<std::uint32_t>(total >> 32);
    const std::uint32_t low = static_cast<std::uint32_t>(total);
    flat = (contrastSum & 0xFFFFu) < 16;
    if (flat || (low & 4095u) == 0) {
      threshold = 0;
    } else {
      threshold = static_cast<std::uint16_t>(((low >> 12) / (low & 4095u)) * 4u);
    }
    return flat;
  }
  void Initialize(const GrayImage& image, const Point& c, int t, int s) {
    total = 0;
    type = t;
    step = s;
    origin = image.At(c.x - 3 * step, c.y - 3 * step);
    const std::ptrdiff_t r = static_cast<std::ptrdiff_t>(image.stride);
    for (int j = 0; j < 4; ++j) {
      for (int i = 0; i < 4; ++i) {
        cell[j][i] = Measure(image, origin + 2 * step * (i + j * r), type, step);
        total += cell[j][i];
      }
    }
    Summarize();
  }
  void Slide(const GrayImage& image, bool horizontal, bool forward) {
    const std::ptrdiff_t r = static_cast<std::ptrdiff_t>(image.stride);
    const std::ptrdiff_t along = horizontal ? 1 : r;
    const std::ptrdiff_t across = horizontal ? r : 1;
    origin += (forward ? 2 : -2) * step * along;
    const int leaving = forward ? 0 : 3;
    const int entering = 3 - leaving;
    const int dir = forward ? 1 : -1;
    for (int line = 0; line < 4; ++line) {
      auto at = [&](int k) -> std::uint64_t& { return horizontal ? cell[line][k] : cell[k][line]; };
      total -= at(leaving);
      for (int k = leaving; k != entering; k += dir) at(k) = at(k + dir);
      at(entering) = Measure(image, origin + 2 * step * (entering * along + line * across), type, step);
      total += at(entering);
    }
    Summarize();
  }
};

bool IsOddMultiple(int v, int s) { return ((v / s) & 1) != 0; }

struct Tracer {
  Calculator calculator[4];
  const std::uint16_t* pixel;
  int x, y;
  std::uint8_t pattern;
  bool invalid;
  int type;
  int step;

  void Place(const GrayImage& image, int px, int py, int s, int t) {
    x = px - px % s;
    y = py - py % s;
    const int x0 = IsOddMultiple(x, s) ? x : x - s;
    const int x1 = x == x0 ? x0 : x0 + 2 * s;
    const int y0 = IsOddMultiple(y, s) ? y : y - s;
    const int y1 = y == y0 ? y0 : y0 + 2 * s;
    calculator[0].Initialize(image, Point{x0, y0}, t, s);
    calculator[1].Initialize(image, Point{x1, y0}, t, s);
    calculator[2].Initialize(image, Point{x0, y1}, t, s);
    calculator[3].Initialize(image, Point{x1, y1}, t, s);
    pixel = image.At(x, y);
    step = s;
    type = t;
    SetEdgePattern(image);
  }
  void Step(const GrayImage& image, bool horizontal, bool forward) {
    int& coordinate = horizontal ? x : y;
    coordinate += forward ? step : -step;
    const int partner = horizontal ? 1 : 2;
    const int pairs[2] = {0, horizontal ? 2 : 1};
    for (int low : pairs) {
      const int high = low + partner;
      if (IsOddMultiple(coordinate, step)) {
        calculator[forward ? low : high] = calculator[forward ? high : low];
      } else {
        calculator[forward ? high : low].Slide(image, horizontal, forward);
      }
    }
    const std::ptrdiff_t unit = horizontal ? 1 : static_cast<std::ptrdiff_t>(image.stride);
    pixel += (forward ? step : -step) * unit;
    SetEdgePattern(image);
  }
  unsigned CornerSample(const GrayImage& image, const std::uint16_t* p) const {
    switch (type) {
      case ThresholdCalculator::kWeightedMean: return WeightedMean(image, p);
      case ThresholdCalculator::kBlackBold: return BlackBold(image, p);
      default: return *p;
    }
  }
  void Differences(const GrayImage& image, int d[4], const Calculator* used[4]) const {
    const int cx = (x % (2 * step)) == 0 ? 1 : 0;
    const int cy = (y % (2 * step)) == 0 ? 1 : 0;
    used[0] = &calculator[0];
    used[1] = &calculator[cx];
    used[2] = &calculator[2 * cy];
    used[3] = &calculator[2 * cy + cx];
    const std::ptrdiff_t down = static_cast<std::ptrdiff_t>(step) * static_cast<std::ptrdiff_t>(image.stride);
    const std::uint16_t* corner[4] = {pixel, pixel + step, pixel + down, pixel + down + step};
    for (int i = 0; i < 4; ++i) {
      d[i] = static_cast<int>(CornerSample(image, corner[i])) - static_cast<int>(used[i]->threshold);
    }
  }
  void SetEdgePattern(const GrayImage& image) {
    int d[4];
    const Calculator* used[4];
    Differences(image, d, used);
    pattern = static_cast<std::uint8_t>((d[0] >= 0 ? 8 : 0) | (d[1] >= 0 ? 4 : 0) | (d[2] >= 0 ? 2 : 0) |
                                        (d[3] >= 0 ? 1 : 0));
    invalid = used[0]->threshold == 0 || used[1]->threshold == 0 || used[2]->threshold == 0 ||
              used[3]->threshold == 0;
  }
};

}  // namespace reference

// ---- Comparison. ----

struct RandomImage {
  RandomImage(std::mt19937& random, unsigned w, unsigned h, unsigned maxLevel) : pixels(w * h) {
    // Blocks of random levels with per-pixel noise: flat areas, edges and speckles all occur.
    const unsigned block = 2 + random() % 9;
    std::vector<std::uint16_t> levels((w / block + 1) * (h / block + 1));
    for (auto& l : levels) l = static_cast<std::uint16_t>(random() % (maxLevel + 1));
    const unsigned noise = random() % 4 == 0 ? 0 : 1 + random() % 120;
    for (unsigned y = 0; y < h; ++y) {
      for (unsigned x = 0; x < w; ++x) {
        int v = levels[(y / block) * (w / block + 1) + x / block];
        if (noise != 0) v += static_cast<int>(random() % (2 * noise + 1)) - static_cast<int>(noise);
        v = v < 0 ? 0 : (v > static_cast<int>(maxLevel) ? static_cast<int>(maxLevel) : v);
        pixels[y * w + x] = static_cast<std::uint16_t>(v);
      }
    }
    image = GrayImage{w, h, w, pixels.data(), nullptr};
  }
  std::vector<std::uint16_t> pixels;
  GrayImage image;
};

::testing::AssertionResult SameCalculator(const ThresholdCalculator& a, const reference::Calculator& b) {
  bool sameCells = true;
  for (int j = 0; j < 4; ++j) {
    for (int i = 0; i < 4; ++i) sameCells = sameCells && a.Cell(j, i) == b.cell[j][i];
  }
  if (a.origin.pixel != b.origin || a.total != b.total || a.flat != b.flat || a.threshold != b.threshold ||
      !sameCells) {
    return ::testing::AssertionFailure() << "total " << a.total << " vs " << b.total << ", threshold " << a.threshold
                                         << " vs " << b.threshold;
  }
  return ::testing::AssertionSuccess();
}

::testing::AssertionResult SameTracer(const GrayImage& image, const EdgeTracer& a, const reference::Tracer& b) {
  if (a.x != b.x || a.y != b.y || a.pixel.pixel != b.pixel) return ::testing::AssertionFailure() << "position";
  for (int i = 0; i < 4; ++i) {
    ::testing::AssertionResult same = SameCalculator(a.calculator[i], b.calculator[i]);
    if (!same) return same << " in calculator " << i;
  }
  if (a.pattern != b.pattern || a.invalid != b.invalid) return ::testing::AssertionFailure() << "pattern";
  int d[4];
  const reference::Calculator* used[4];
  b.Differences(image, d, used);
  // The edge point of the reference from its differences, as the tracer interpolates it.
  Point p{0, 0};
  const bool found = a.CalcEdgePoint(image, 8, p);
  const int u = 256;
  int n = 0, sx = 0, sy = 0;
  auto side = [&](int from, int to, int fx, int fy, int along) {
    if (from == to) return;
    const int t = static_cast<int>(static_cast<std::int64_t>(u - 1) * from / (from - to));
    if (t < 0 || t >= u) return;
    sx += along == 0 ? t : fx;
    sy += along == 1 ? t : fy;
    ++n;
  };
  side(d[0], d[1], 0, 0, 0);
  side(d[1], d[3], u, 0, 1);
  side(d[2], d[3], 0, u, 0);
  side(d[0], d[2], 0, 0, 1);
  if (found != (n != 0)) return ::testing::AssertionFailure() << "edge point found";
  if (found && (p.x != (b.x << 8) + sx / n || p.y != (b.y << 8) + sy / n)) {
    return ::testing::AssertionFailure() << "edge point";
  }
  return ::testing::AssertionSuccess();
}

TEST(EdgeTracerDifferentialTest, PackedPairsEqualTheStraightforwardOnes) {
  std::mt19937 random(3);
  for (int i = 0; i < 200000; ++i) {
    // Levels near each other, across the contrast floor, and beyond 10 bits.
    const unsigned range = i % 3 == 0 ? 200u : (i % 3 == 1 ? 1024u : 65536u);
    const unsigned e = random() % range, c = random() % range, d = random() % range;
    ASSERT_EQ(ThresholdCalculator::PackPair(e, c, d), reference::PackPair(e, c, d)) << e << " " << c << " " << d;
  }
}

TEST(EdgeTracerDifferentialTest, LuminancePicksEqualTheStraightforwardOnes) {
  std::mt19937 random(11);
  for (unsigned maxLevel : {1023u, 65535u}) {
    RandomImage r(random, 64, 48, maxLevel);
    for (int y = 2; y < 46; ++y) {
      for (int x = 2; x < 62; ++x) {
        const PtrPoint p{r.image.At(x, y)};
        ASSERT_EQ(p.GetNoiseReductionLuminance(r.image, 1), reference::NoiseReduction(r.image, p.pixel, 1));
        ASSERT_EQ(p.GetNoiseReductionLuminance(r.image, 2), reference::NoiseReduction(r.image, p.pixel, 2));
        ASSERT_EQ(p.GetBlackBoldLuminance(r.image), reference::BlackBold(r.image, p.pixel));
        for (int type : {0, 1, 2}) {
          const auto t = static_cast<ThresholdCalculator::PickType>(type);
          ASSERT_EQ(ThresholdCalculator::Pick(r.image, p.pixel, t), reference::Pick(r.image, p.pixel, type));
          if (x < 60 && y < 44) {
            ASSERT_EQ(ThresholdCalculator::Measure(r.image, p.pixel, t, 1),
                      reference::Measure(r.image, p.pixel, type, 1));
          }
        }
      }
    }
  }
}

// The window's mean level divides a < 2^20 by b < 2^12. The multiply form grows with a, so it equals
// a / b for every a once it does at both ends of every run of equal quotients, a = q b and q b + b - 1
// (the last run cut at 2^20 - 1): that covers the whole range. A few divisors are also taken at every a.
TEST(EdgeTracerDifferentialTest, SmallQuotientsEqualTheDivisionOverTheWholeRange) {
  constexpr std::uint32_t kEnd = 1u << 20;
  for (std::uint32_t b = 1; b < 4096; ++b) {
    for (std::uint32_t first = 0; first < kEnd; first += b) {
      const std::uint32_t last = std::min(first + b - 1, kEnd - 1), q = first / b;
      if (ThresholdCalculator::SmallQuotient(first, b) != q || ThresholdCalculator::SmallQuotient(last, b) != q) {
        FAIL() << "b " << b << ", a " << first << " to " << last << ": " << ThresholdCalculator::SmallQuotient(first, b)
               << ", " << ThresholdCalculator::SmallQuotient(last, b) << " for " << q;
      }
    }
  }
  for (std::uint32_t b : {1u, 2u, 3u, 7u, 1000u, 2047u, 2048u, 4095u}) {
    for (std::uint32_t a = 0; a < kEnd; ++a) {
      if (ThresholdCalculator::SmallQuotient(a, b) != a / b) FAIL() << a << " / " << b;
    }
  }
  // No divisor: the window has no contrast, its threshold is 0.
  for (std::uint32_t a : {0u, 1u, 4095u, kEnd - 1}) EXPECT_EQ(ThresholdCalculator::SmallQuotient(a, 0), 0u) << a;
}

struct WalkCase {
  int step;
  ThresholdCalculator::PickType type;
  unsigned maxLevel;
};

constexpr WalkCase kWalkCases[] = {
    {1, ThresholdCalculator::kNoiseReduction, 1023}, {2, ThresholdCalculator::kWeightedMean, 1023},
    {2, ThresholdCalculator::kNoiseReduction, 1023}, {1, ThresholdCalculator::kBlackBold, 1023},
    {3, ThresholdCalculator::kWeightedMean, 1023},   {1, ThresholdCalculator::kNoiseReduction, 65535},
    {2, ThresholdCalculator::kBlackBold, 65535},     {4, ThresholdCalculator::kNoiseReduction, 1023},
};

// Random walks of several tracers per image; with a map all of them share it, as the ring walk and
// its contours do. A clipped view lies inside a larger buffer and the walks reach its edges, so window
// lines run off the map's lattice while their samples stay in the buffer.
void WalkAndCompare(const WalkCase& k, MeasureMap* map, std::mt19937& random, bool clipped = false) {
  for (int image = 0; image < 6; ++image) {
    RandomImage r(random, 160 + random() % 64, 120 + random() % 48, k.maxLevel);
    const int margin = clipped ? 1 : 10 * k.step;
    if (clipped) {
      const unsigned border = static_cast<unsigned>(8 * k.step + 2);
      r.image.pixels += border * (r.image.stride + 1);
      r.image.width -= 2 * border;
      r.image.height -= 2 * border;
    }
    const int w = static_cast<int>(r.image.width), h = static_cast<int>(r.image.height);
    for (int walk = 0; walk < 8; ++walk) {
      const int px = margin + static_cast<int>(random() % static_cast<unsigned>(w - 2 * margin));
      const int py = margin + static_cast<int>(random() % static_cast<unsigned>(h - 2 * margin));
      EdgeTracer fast;
      reference::Tracer slow;
      fast.Place(r.image, px, py, k.step, k.type, map);
      slow.Place(r.image, px, py, k.step, k.type);
      ASSERT_TRUE(SameTracer(r.image, fast, slow)) << "placed at " << px << "," << py;
      auto inside = [&](int c, int limit, bool forward) {
        return forward ? c + k.step < limit - margin : c - k.step > margin;
      };
      for (int i = 0; i < 300; ++i) {
        const unsigned move = random() % 6;
        if (move >= 4) {  // a diagonal step, as the ring walk takes it
          const int dx = random() % 2 == 0 ? 1 : -1, dy = move == 4 ? 1 : -1;
          if (!inside(fast.x, w, dx > 0) || !inside(fast.y, h, dy > 0)) continue;
          fast.MoveDiagonal(r.image, dx, dy);
          slow.Step(r.image, true, dx > 0);
          slow.Step(r.image, false, dy > 0);
          ASSERT_TRUE(SameTracer(r.image, fast, slow)) << "diagonal move " << i << " step " << k.step;
          continue;
        }
        const bool horizontal = move < 2, forward = (move & 1) == 0;
        if (!inside(horizontal ? fast.x : fast.y, horizontal ? w : h, forward)) continue;
        unsigned answered;
        switch (move) {
          case 0: answered = fast.MoveRight(r.image); break;
          case 1: answered = fast.MoveLeft(r.image); break;
          case 2: answered = fast.MoveDown(r.image); break;
          default: answered = fast.MoveUp(r.image); break;
        }
        slow.Step(r.image, horizontal, forward);
        ASSERT_TRUE(SameTracer(r.image, fast, slow)) << "move " << i << " (" << move << ") step " << k.step;
        // The walk branches on the answered pattern, not the stored one.
        ASSERT_EQ(answered, slow.pattern) << "move " << i << " (" << move << ") step " << k.step;
      }
    }
  }
}

TEST(EdgeTracerDifferentialTest, RandomWalksKeepEveryWindowBitIdentical) {
  std::mt19937 random(2024);
  for (const WalkCase& k : kWalkCases) WalkAndCompare(k, nullptr, random);
}

TEST(EdgeTracerDifferentialTest, WalksSharingAMeasureMapKeepEveryWindowBitIdentical) {
  static MeasureMap map;  // large: kept off the stack
  map.Forget();
  std::mt19937 random(77);
  for (const WalkCase& k : kWalkCases) WalkAndCompare(k, &map, random);
}

TEST(EdgeTracerDifferentialTest, WalksToTheEdgesOfAClippedViewKeepEveryWindowBitIdentical) {
  static MeasureMap map;
  map.Forget();
  std::mt19937 random(31);
  for (const WalkCase& k : kWalkCases) WalkAndCompare(k, &map, random, true);
}

TEST(EdgeTracerDifferentialTest, AMapForgetsWhenTheImageChangesUnderTheSameView) {
  // The same buffer and view with new content: after Forget the map measures it afresh.
  static MeasureMap map;
  map.Forget();
  std::mt19937 random(5);
  RandomImage r(random, 120, 100, 1023);
  EdgeTracer fast;
  fast.Place(r.image, 60, 50, 1, ThresholdCalculator::kNoiseReduction, &map);
  for (auto& p : r.pixels) p = static_cast<std::uint16_t>(random() % 1024);
  map.Forget();
  fast.Place(r.image, 60, 50, 1, ThresholdCalculator::kNoiseReduction, &map);
  reference::Tracer slow;
  slow.Place(r.image, 60, 50, 1, ThresholdCalculator::kNoiseReduction);
  EXPECT_TRUE(SameTracer(r.image, fast, slow));
  // A tracer moved on another image of the same size does not read or fill the bound map.
  RandomImage other(random, 120, 100, 1023);
  EdgeTracer elsewhere = fast;
  reference::Tracer slowElsewhere = slow;
  for (int i = 0; i < 6; ++i) {
    elsewhere.MoveRight(other.image);
    slowElsewhere.Step(other.image, true, true);
  }
  EXPECT_TRUE(SameTracer(other.image, elsewhere, slowElsewhere));
  for (int i = 0; i < 6; ++i) {
    fast.MoveRight(r.image);
    slow.Step(r.image, true, true);
  }
  EXPECT_TRUE(SameTracer(r.image, fast, slow));
}

TEST(EdgeTracerDifferentialTest, AMapForgetsAcrossTheWrapOfItsStamps) {
  // Forgetting only moves to the next stamp; when the stamps run out and come round again the
  // measures of the first image must not read as known on the changed one.
  static MeasureMap map;
  std::mt19937 random(13);
  RandomImage r(random, 120, 100, 1023);
  for (int forgets : {(1 << 15) - 1, (1 << 15) - 2, 1 << 15}) {
    map.Forget();
    EdgeTracer fast;
    fast.Place(r.image, 60, 50, 1, ThresholdCalculator::kNoiseReduction, &map);
    for (int i = 0; i < 8; ++i) fast.MoveDiagonal(r.image, 1, 1);
    for (auto& p : r.pixels) p = static_cast<std::uint16_t>(random() % 1024);
    for (int i = 0; i < forgets; ++i) map.Forget();
    fast.Place(r.image, 60, 50, 1, ThresholdCalculator::kNoiseReduction, &map);
    reference::Tracer slow;
    slow.Place(r.image, 60, 50, 1, ThresholdCalculator::kNoiseReduction);
    ASSERT_TRUE(SameTracer(r.image, fast, slow)) << forgets << " forgets";
    for (int i = 0; i < 8; ++i) {
      fast.MoveDiagonal(r.image, 1, 1);
      slow.Step(r.image, true, true);
      slow.Step(r.image, false, true);
      ASSERT_TRUE(SameTracer(r.image, fast, slow)) << forgets << " forgets, move " << i;
    }
  }
}

TEST(EdgeTracerDifferentialTest, ATracerOfAnImageTheMapNoLongerServesReadsNothingFromIt) {
  // The map rebinds to another image while a tracer of the first one walks on: that tracer must
  // neither read the other image's measures nor those of a binding that has since been forgotten.
  static MeasureMap map;
  std::mt19937 random(9);
  RandomImage first(random, 120, 100, 1023), second(random, 120, 100, 1023);
  for (int forgets : {0, 2}) {
    map.Forget();
    EdgeTracer fast, other;
    reference::Tracer slow, slowOther;
    fast.Place(first.image, 60, 50, 1, ThresholdCalculator::kNoiseReduction, &map);
    slow.Place(first.image, 60, 50, 1, ThresholdCalculator::kNoiseReduction);
    for (int i = 0; i < forgets; ++i) map.Forget();
    other.Place(second.image, 60, 50, 1, ThresholdCalculator::kNoiseReduction, &map);
    slowOther.Place(second.image, 60, 50, 1, ThresholdCalculator::kNoiseReduction);
    for (int i = 0; i < 12; ++i) {
      other.MoveDiagonal(second.image, 1, 1);
      slowOther.Step(second.image, true, true);
      slowOther.Step(second.image, false, true);
      ASSERT_TRUE(SameTracer(second.image, other, slowOther)) << "the map's own image, move " << i;
      fast.MoveDiagonal(first.image, 1, 1);
      slow.Step(first.image, true, true);
      slow.Step(first.image, false, true);
      ASSERT_TRUE(SameTracer(first.image, fast, slow)) << "after " << forgets << " forgets, move " << i;
    }
  }
}

// The diagonal walk crosses cells without a tracer only where the straightforward tracer walked
// there has four flat windows, and the tracer it places elsewhere equals the walked one. Images
// without noise give long quiet runs; the walk is also asked for its tracer where it is quiet, and
// the map forgets now and then, so every way in and out of a quiet run is taken.
enum class WalkImage { kRandom, kSpeckled, kNearTheFloor, kPairs };

// An image of the kind for a diagonal walk (kRandom: blocks and noise; the others flat with marks).
void MarkWalkImage(const WalkCase& k, std::mt19937& random, WalkImage kind, RandomImage& r) {
  {
    const unsigned w0 = r.image.width, h0 = r.image.height;
    if (kind != WalkImage::kRandom) {
      const unsigned level = 100 + random() % (k.maxLevel - 199);
      for (auto& p : r.pixels) p = static_cast<std::uint16_t>(level);
      const int marks = kind == WalkImage::kPairs ? 150 : 40;
      for (int i = 0; i < marks; ++i) {
        // Single speckles (the picks smooth them away), or small patches whose step to the
        // background lies just below or above the contrast floor.
        const bool patch = kind == WalkImage::kNearTheFloor;
        const unsigned delta = patch ? 60 + random() % 9 : 40 + random() % 60;
        const std::uint16_t v = static_cast<std::uint16_t>(random() % 2 == 0 ? level - delta : level + delta);
        const unsigned pw = patch ? 1 + random() % 6 : 1, ph = patch ? 1 + random() % 6 : 1;
        const unsigned x0 = 1 + random() % (w0 - pw - 2), y0 = 1 + random() % (h0 - ph - 2);
        for (unsigned y = y0; y < y0 + ph; ++y) {
          for (unsigned x = x0; x < x0 + pw; ++x) r.pixels[y * w0 + x] = v;
        }
        if (kind == WalkImage::kPairs) {
          // A pixel just darker than its neighbours beside a far brighter one: its pick is their
          // mean, far from the background, though every other pixel lies within a level of it.
          r.pixels[y0 * w0 + x0] = static_cast<std::uint16_t>(level - 1);
          const int side = static_cast<int>(random() % 4);
          const unsigned bx = side == 0 ? x0 - 1 : (side == 1 ? x0 + 1 : x0);
          const unsigned by = side == 2 ? y0 - 1 : (side == 3 ? y0 + 1 : y0);
          r.pixels[by * w0 + bx] = static_cast<std::uint16_t>(level + 300);
        }
      }
    }
  }
}

void DiagonalWalksAgree(const WalkCase& k, std::mt19937& random, WalkImage kind, int& quiet, int& placed) {
  static MeasureMap map;
  map.Forget();
  for (int image = 0; image < 8; ++image) {
    RandomImage r(random, 160 + random() % 64, 120 + random() % 48, k.maxLevel);
    MarkWalkImage(k, random, kind, r);
    const int margin = 10 * k.step;
    const int w = static_cast<int>(r.image.width), h = static_cast<int>(r.image.height);
    for (int walk = 0; walk < 10; ++walk) {
      const int px = margin + static_cast<int>(random() % static_cast<unsigned>(w - 2 * margin));
      const int py = margin + static_cast<int>(random() % static_cast<unsigned>(h - 2 * margin));
      const int dx = random() % 2 == 0 ? 1 : -1, dy = random() % 2 == 0 ? 1 : -1;
      EdgeTracer tracer;
      DiagonalWalk fast;
      fast.Start(r.image, px, py, k.step, k.type, map, tracer);
      reference::Tracer slow;
      slow.Place(r.image, px, py, k.step, k.type);
      for (int i = 0; i < 200; ++i) {
        ASSERT_EQ(fast.X(), slow.x);
        ASSERT_EQ(fast.Y(), slow.y);
        const unsigned ask = random() % 16;
        if (fast.Quiet()) {
          ++quiet;
          for (int c = 0; c < 4; ++c) ASSERT_TRUE(slow.calculator[c].flat) << "quiet at move " << i;
        }
        if (!fast.Quiet() || ask == 0) {
          ++placed;
          ASSERT_TRUE(SameTracer(r.image, fast.Tracer(), slow)) << "move " << i << " step " << k.step;
        }
        if (ask == 1) {  // a new binding: what the map knew reads as unknown
          map.Forget();
          map.Bind(r.image, k.step, k.type);
        }
        const bool inside = (dx > 0 ? slow.x + k.step < w - margin : slow.x - k.step > margin) &&
                            (dy > 0 ? slow.y + k.step < h - margin : slow.y - k.step > margin);
        if (!inside) break;
        fast.Advance(dx, dy);
        slow.Step(r.image, true, dx > 0);
        slow.Step(r.image, false, dy > 0);
      }
    }
  }
}

TEST(EdgeTracerDifferentialTest, DiagonalWalksCrossOnlyFlatCellsAndPlaceTheWalkedTracer) {
  std::mt19937 random(404);
  for (const WalkCase& k : kWalkCases) {
    int quiet = 0, placed = 0;
    for (WalkImage kind : {WalkImage::kRandom, WalkImage::kSpeckled, WalkImage::kNearTheFloor, WalkImage::kPairs}) {
      DiagonalWalksAgree(k, random, kind, quiet, placed);
    }
    EXPECT_GT(quiet, 300) << "step " << k.step;
    EXPECT_GT(placed, 300) << "step " << k.step;
  }
}


// The diagonal walk answers Quiet at every cell as its plain form does (each line asked in full, the
// map asked whether it serves at every cell), each on its own map, while the maps forget, are bound
// again, bound to another image, step or pick type, or left unbound, all in step; where not quiet
// both place the tracer walked there.
TEST(EdgeTracerDifferentialTest, QuietAnswersEqualThePlainForm) {
  std::mt19937 random(77);
  static MeasureMap fastMap, plainMap;
  for (const WalkCase& k : kWalkCases) {
    int quiet = 0, loud = 0;
    for (WalkImage kind : {WalkImage::kRandom, WalkImage::kSpeckled, WalkImage::kNearTheFloor, WalkImage::kPairs}) {
      for (int image = 0; image < 6; ++image) {
        RandomImage r(random, 160 + random() % 64, 120 + random() % 48, k.maxLevel);
        MarkWalkImage(k, random, kind, r);
        RandomImage other(random, 100, 80, k.maxLevel);
        const int margin = 10 * k.step;
        const int w = static_cast<int>(r.image.width), h = static_cast<int>(r.image.height);
        for (int walk = 0; walk < 10; ++walk) {
          const int px = margin + static_cast<int>(random() % static_cast<unsigned>(w - 2 * margin));
          const int py = margin + static_cast<int>(random() % static_cast<unsigned>(h - 2 * margin));
          const int dx = random() % 2 == 0 ? 1 : -1, dy = random() % 2 == 0 ? 1 : -1;
          EdgeTracer fastTracer, plainTracer;
          DiagonalWalk fast, plain;
          plain.UsePlainForm();
          fast.Start(r.image, px, py, k.step, k.type, fastMap, fastTracer);
          plain.Start(r.image, px, py, k.step, k.type, plainMap, plainTracer);
          reference::Tracer slow;
          slow.Place(r.image, px, py, k.step, k.type);
          for (int i = 0; i < 200; ++i) {
            const bool q = fast.Quiet();
            ASSERT_EQ(q, plain.Quiet()) << "move " << i << " step " << k.step;
            ASSERT_EQ(fast.Quiet(), plain.Quiet()) << "asked again, move " << i;
            (q ? quiet : loud) += 1;
            const unsigned ask = random() % 24;
            if (!q || ask == 0) {
              ASSERT_TRUE(SameTracer(r.image, fast.Tracer(), slow)) << "move " << i << " step " << k.step;
              ASSERT_TRUE(SameTracer(r.image, plain.Tracer(), slow)) << "move " << i << " step " << k.step;
            }
            for (MeasureMap* m : {&fastMap, &plainMap}) {
              switch (ask) {
                case 1: m->Forget(); break;  // left unbound: the map no longer serves
                case 2: m->Forget(); m->Bind(r.image, k.step, k.type); break;
                case 3: m->Bind(other.image, k.step, k.type); break;
                case 4: m->Bind(r.image, k.step + 1, k.type); break;
                case 5:
                  m->Bind(r.image, k.step,
                          k.type == ThresholdCalculator::kWeightedMean ? ThresholdCalculator::kBlackBold
                                                                       : ThresholdCalculator::kWeightedMean);
                  break;
                case 6: case 7: case 8: m->Bind(r.image, k.step, k.type); break;  // serves again
                default: break;
              }
            }
            const bool inside = (dx > 0 ? slow.x + k.step < w - margin : slow.x - k.step > margin) &&
                                (dy > 0 ? slow.y + k.step < h - margin : slow.y - k.step > margin);
            if (!inside) break;
            fast.Advance(dx, dy);
            plain.Advance(dx, dy);
            slow.Step(r.image, true, dx > 0);
            slow.Step(r.image, false, dy > 0);
          }
        }
      }
    }
    EXPECT_GT(quiet, 300) << "step " << k.step;
    EXPECT_GT(loud, 300) << "step " << k.step;
  }
}

// The known mask of four entries, taken in one compare each, against Known entry by entry: entries
// of the current stamp with every code, those whose stamp differs in one bit (the lowest, the
// highest, the one next to the code), the never-written entry, and entries the map kept under this
// and earlier bindings, as the stamps run round.
TEST(EdgeTracerDifferentialTest, KnownMasksEqualTheEntriesTakenOneByOne) {
  static MeasureMap map;
  std::mt19937 random(404);
  RandomImage r(random, 64, 48, 1023);
  for (int forgets : {1, 2, (1 << 15) - 3, 7}) {
    for (int i = 0; i < forgets; ++i) map.Forget();
    map.Bind(r.image, 1, ThresholdCalculator::kNoiseReduction);
    for (int i = 0; i < 200; ++i) {
      map.Keep(static_cast<std::int32_t>(random() % 600), random() % 2 == 0 ? 0u : random() & 0x1FFFFu);
    }
    const std::uint32_t z = map.ZeroEntry();
    const std::uint32_t crafted[] = {z,           z | 0x1FFFFu,  z | 0x10000u, z ^ (1u << 17), z ^ (1u << 31),
                                     z ^ (3u << 17) ^ 0x155u, 0u, 0x1FFFFu,     0xFFFFFFFFu,   z - 1u,
                                     z + (1u << 17)};
    std::vector<std::uint32_t> entries(std::begin(crafted), std::end(crafted));
    for (std::int32_t i = 0; i < 600; ++i) entries.push_back(map.Entry(i));
    const std::size_t n = entries.size();
    for (int t = 0; t < 20000; ++t) {
      const std::uint32_t e[4] = {entries[random() % n], entries[random() % n], entries[random() % n],
                                  entries[random() % n]};
      unsigned expected = 0;
      for (int k = 0; k < 4; ++k) expected |= static_cast<unsigned>(map.Known(e[k])) << k;
      ASSERT_EQ(map.KnownMask(e[0], e[1], e[2], e[3]), expected)
          << std::hex << e[0] << " " << e[1] << " " << e[2] << " " << e[3] << " stamp entry " << z;
      ASSERT_EQ(map.AllKnown(e[0], e[1], e[2], e[3]), expected == 15u);
    }
  }
}

// The run box read eight lanes at a time against its plain extremes, on flat levels with steps just
// under and over the contrast floor at every height of the level range (the lanes are signed), on
// block images, and at the image edges where the box no longer fits. A flat box must mean a run of
// zero codes, as the straightforward picks measure them.
TEST(EdgeTracerDifferentialTest, RunBoxesEqualTheirPlainExtremesAndFlatOnesMeasureZeroCodes) {
  std::mt19937 random(5150);
  struct Levels {
    unsigned base;
    unsigned spread;  // per-pixel levels base + [0, spread]
  };
  constexpr Levels kLevels[] = {{600, 0}, {600, 63}, {600, 64}, {0, 63}, {32700, 70}, {65472, 63}, {65400, 135}};
  int flat = 0, steep = 0, fits = 0;
  for (int image = 0; image < 40; ++image) {
    RandomImage r(random, 40 + random() % 40, 30 + random() % 40, image % 2 == 0 ? 1023 : 65535);
    if (image < 28) {
      const Levels l = kLevels[image % 7];
      for (auto& p : r.pixels) p = static_cast<std::uint16_t>(l.base + (l.spread == 0 ? 0 : random() % (l.spread + 1)));
      // A few pixels at both ends of the spread, so that boxes hold the full range.
      for (int i = 0; i < 30; ++i) {
        r.pixels[random() % r.pixels.size()] = static_cast<std::uint16_t>(l.base + (i % 2 == 0 ? 0 : l.spread));
      }
    }
    const int w = static_cast<int>(r.image.width), h = static_cast<int>(r.image.height);
    for (int y = 0; y < h; y += 2) {
      for (int x = 0; x < w; x += 2) {
        for (int n = 1; n <= 5; ++n) {
          for (bool vertical : {false, true}) {
            const int w0 = vertical ? 5 : 2 * n + 3, h0 = vertical ? 2 * n + 3 : 5;
            const bool inside = x >= 1 && y >= 1 && x - 1 + w0 <= w && y - 1 + h0 <= h;
            const bool wide = vertical ? x + 6 < w : true;
            ASSERT_EQ(RunBoxFits(r.image, x, y, n, vertical), inside && wide && n >= 3) << x << "," << y << " n " << n;
            if (!RunBoxFits(r.image, x, y, n, vertical)) continue;
            ++fits;
            unsigned lo = 65535, hi = 0;
            for (int j = y - 1; j < y - 1 + h0; ++j) {
              for (int i = x - 1; i < x - 1 + w0; ++i) {
                lo = std::min<unsigned>(lo, *r.image.At(i, j));
                hi = std::max<unsigned>(hi, *r.image.At(i, j));
              }
            }
            const bool boxFlat = RunBoxIsFlat(r.image, x, y, n, vertical);
            ASSERT_EQ(boxFlat, hi - lo <= 63) << x << "," << y << " n " << n << (vertical ? " down" : " across");
            (boxFlat ? flat : steep) += 1;
            if (!boxFlat) continue;
            for (int k = 0; k < n; ++k) {
              const int px = vertical ? x : x + 2 * k, py = vertical ? y + 2 * k : y;
              ASSERT_EQ(reference::Measure(r.image, r.image.At(px, py), ThresholdCalculator::kNoiseReduction, 1), 0u)
                  << px << "," << py;
            }
          }
        }
      }
    }
  }
  EXPECT_GT(fits, 20000);
  EXPECT_GT(flat, 5000);
  EXPECT_GT(steep, 5000);
}

}  // namespace
}  // namespace edge_tracer_differential_test
}  // namespace DEC2DZarn
