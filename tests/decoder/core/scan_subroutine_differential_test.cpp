// The scan subroutine's faster loops against its plain form, kept here as the oracle: runs,
// levels, edge positions, weak flag and largest step stay bit-identical on random lines, bars with
// blur and noise, fixed-point positions, and lines that fail (a step back, a full element stack).
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <cstdint>
#include <memory>
#include <random>
#include <vector>

#include "core/scan_subroutine.h"

namespace DEC2DZarn {
namespace {

// ---- The plain form, as it stood before its loops were tightened. ----
constexpr std::int64_t kPlusInfinity = INT64_MAX / 4;
constexpr std::int64_t kMinusInfinity = -kPlusInfinity;

std::int32_t Magnitude(std::int32_t v) { return v < 0 ? -v : v; }

std::int32_t Hysteresis(std::uint32_t s, unsigned shift) {
  const std::uint32_t k = (s & 0x7FFFFFFFu) >> shift;
  return k == 0 ? 1 : static_cast<std::int32_t>(k);
}

struct Plain {
  struct Derivative {
    std::int32_t mid;
    std::int32_t slope;
  };
  struct Edge {
    std::int32_t first;
    std::int32_t extreme;
  };
  bool SearchEdges(std::int32_t k, bool& firstLight, bool& someDoubtful, bool& twoDoubtful, bool& trackingMinimum,
                   std::int32_t& maxIdx, std::int32_t& minIdx);
  std::int32_t EdgePosition(std::int32_t x0, bool rising, std::int32_t k);
  bool Start(const StackInterface<PickLineElement>& samples, StackInterface<ScanElement>& elements, bool centred,
             unsigned divisor, bool& weak, unsigned& maxStep);
  Derivative derivative_[ScanSubroutine::kCapacity];
  Edge edges_[ScanSubroutine::kCapacity];
  unsigned derivativeCount_ = 0;
  unsigned edgeCount_ = 0;
  std::int32_t centralLow_ = 0;
  std::int32_t centralHigh_ = 0;
};

bool Plain::SearchEdges(std::int32_t k, bool& firstLight, bool& someDoubtful,
                                 bool& twoDoubtful, bool& trackingMinimum, std::int32_t& maxIdx,
                                 std::int32_t& minIdx) {
  edgeCount_ = 0;
  someDoubtful = false;
  twoDoubtful = false;
  bool lastDoubtful[2] = {false, false};  // by colour: [bright]
  const std::int32_t n = static_cast<std::int32_t>(derivativeCount_);

  // Initial direction: the first move of the slope by k decides whether the line starts in a
  // dark run (slope rises: track a maximum) or a light one (slope falls: track a minimum).
  std::int64_t lo = kPlusInfinity;
  std::int64_t hi = kMinusInfinity;
  std::int64_t ext = 0;
  std::int32_t j = 0;
  for (;; ++j) {
    if (j >= n) return false;
    const std::int64_t v = derivative_[j].slope;
    if (v + k < lo) lo = v + k;
    if (v - k > hi) hi = v - k;
    if (lo <= v) {
      trackingMinimum = false;
      ext = kMinusInfinity;
      break;
    }
    if (v <= hi) {
      trackingMinimum = true;
      ext = kPlusInfinity;
      break;
    }
  }
  firstLight = trackingMinimum;

  maxIdx = 0;
  minIdx = 0;
  for (; j < n; ++j) {
    const std::int64_t v = derivative_[j].slope;
    const std::int32_t mid = derivative_[j].mid;
    const bool central = centralLow_ < mid && mid < centralHigh_;
    bool bright;
    bool doubtful;
    if (trackingMinimum) {
      if (v + k < ext) {
        ext = v + k;
        minIdx = j;
      }
      if (ext > v) continue;
      if (edgeCount_ == ScanSubroutine::kCapacity) return false;
      edges_[edgeCount_++] = Edge{maxIdx + 1, minIdx};
      bright = true;
      doubtful = central && derivative_[minIdx].slope >= 0;
      ext = v - k;
      maxIdx = j;
      trackingMinimum = false;
    } else {
      if (ext < v - k) {
        ext = v - k;
        maxIdx = j;
      }
      if (v > ext) continue;
      if (edgeCount_ == ScanSubroutine::kCapacity) return false;
      edges_[edgeCount_++] = Edge{minIdx + 1, maxIdx};
      bright = false;
      doubtful = central && derivative_[maxIdx].slope <= 0;
      ext = v + k;
      minIdx = j;
      trackingMinimum = true;
    }
    if (doubtful) {
      someDoubtful = true;
      if (lastDoubtful[bright]) twoDoubtful = true;
    }
    lastDoubtful[bright] = doubtful;
  }
  return true;
}

// Centroid of the derivative peak around x0: the slopes above the base, with a monotonic tail
// once the walk has left the band of k below the peak.
std::int32_t Plain::EdgePosition(std::int32_t x0, bool rising, std::int32_t k) {
  const std::int32_t n = static_cast<std::int32_t>(derivativeCount_);
  const std::int64_t h = derivative_[x0].slope;
  const std::int64_t sign = rising ? 1 : -1;
  // Mirror a falling edge onto a rising one: s' = sign * s.
  const std::int64_t thr = sign * h - k;
  const std::int64_t base = thr < 0 ? thr : 0;
  if (sign * h <= base) return derivative_[x0].mid;
  std::int64_t w = sign * h - base;
  std::int64_t m = static_cast<std::int64_t>(derivative_[x0].mid) * w;
  for (int dir = -1; dir <= 1; dir += 2) {
    std::int64_t prev = sign * h;
    bool left = false;
    for (std::int32_t i = x0 + dir; i >= 0 && i < n; i += dir) {
      const std::int64_t s = sign * derivative_[i].slope;
      if (s <= base) break;
      // A rising edge keeps falling towards lower indices with s <= prev, towards higher ones
      // with s < prev; a falling edge uses the strict rule both ways.
      const bool monotonic = (rising && dir < 0) ? s <= prev : s < prev;
      if (s <= thr) left = true;
      if (left && !monotonic) break;
      w += s - base;
      m += static_cast<std::int64_t>(derivative_[i].mid) * (s - base);
      prev = s;
    }
  }
  return static_cast<std::int32_t>(m / w);
}

bool Plain::Start(const StackInterface<PickLineElement>& samples,
                           StackInterface<ScanElement>& elements, bool centred, unsigned divisor,
                           bool& weak, unsigned& maxStep) {
  maxStep = 0;
  const std::int32_t count = static_cast<std::int32_t>(samples.top - samples.first + 1);
  if (count < 2) return false;
  const std::int32_t lastPosition = samples.first[count - 1].position;
  const std::int32_t q = static_cast<std::int32_t>(static_cast<std::uint32_t>(lastPosition) >> 2);
  centralLow_ = q;
  centralHigh_ = lastPosition - q;

  // Derivative with the line's statistics (from its central half only in the centred mode).
  derivativeCount_ = 0;
  bool counted = false;
  std::uint32_t highLevel = 0;
  std::uint32_t lowLevel = UINT32_MAX;
  std::int32_t highSlope = 0;
  std::int32_t lowSlope = 0;
  for (std::int32_t i = 0; i + 1 < count; ++i) {
    const PickLineElement& a = samples.first[i];
    const PickLineElement& b = samples.first[i + 1];
    const std::int64_t dx = static_cast<std::int64_t>(b.position) - a.position;
    if (dx <= 0) return false;
    const std::int64_t dy = static_cast<std::int64_t>(b.level) - a.level;
    const std::int32_t mid = ScanSubroutine::Middle(a.position, b.position);
    const std::int32_t slope = ScanSubroutine::Slope(dy, dx);
    if (!centred || (centralLow_ < mid && mid < centralHigh_)) {
      const std::uint32_t step = static_cast<std::uint32_t>(dy < 0 ? -dy : dy);
      if (step > maxStep) maxStep = step;
      const std::uint32_t level = static_cast<std::uint32_t>(b.level);
      if (level > highLevel) highLevel = level;
      if (level < lowLevel) lowLevel = level;
      if (!counted || slope > highSlope) highSlope = slope;
      if (!counted || slope < lowSlope) lowSlope = slope;
      counted = true;
    }
    if (derivativeCount_ == ScanSubroutine::kCapacity) return false;
    derivative_[derivativeCount_++] = Derivative{mid, slope};
  }
  // No statistics (a centred line too short for a central entry) or a flat derivative.
  if (!counted || highSlope == lowSlope) return false;
  const std::uint32_t range = highLevel - lowLevel;
  const std::int32_t hs = Magnitude(highSlope);
  const std::int32_t ls = Magnitude(lowSlope);
  const std::uint32_t s = static_cast<std::uint32_t>(hs > ls ? hs : ls);

  // Low contrast or soft edges: average neighbouring derivative entries once.
  const bool smoothed = range < 255 || 4 * maxStep < range;
  if (smoothed) {
    for (unsigned j = 0; j + 1 < derivativeCount_; ++j) {
      derivative_[j].mid = static_cast<std::int32_t>(
          (static_cast<std::int64_t>(derivative_[j].mid) + derivative_[j + 1].mid) / 2);
      derivative_[j].slope = static_cast<std::int32_t>(
          (static_cast<std::int64_t>(derivative_[j].slope) + derivative_[j + 1].slope) / 2);
    }
    --derivativeCount_;
    if (derivativeCount_ < 2) return false;
  }

  std::int32_t k;
  unsigned a = 0;
  if (!centred) {
    if (divisor == 0) return false;
    const std::uint32_t kk = 2 * s / divisor;
    k = kk == 0 ? 1 : static_cast<std::int32_t>(kk);
  } else if (smoothed && 6 * maxStep < range) {
    k = Hysteresis(s, 2);
    a = 8;
  } else {
    k = Hysteresis(s, 3);
    a = 16;
  }
  weak = false;

  bool firstLight = false;
  bool trackingMinimum = false;
  std::int32_t maxIdx = 0;
  std::int32_t minIdx = 0;
  for (;;) {
    bool someDoubtful = false;
    bool twoDoubtful = false;
    if (!SearchEdges(k, firstLight, someDoubtful, twoDoubtful, trackingMinimum, maxIdx, minIdx)) return false;
    if (!centred) break;
    // Retries: two doubtful runs of one colour ask for a coarser hysteresis, a single one for a
    // finer one (and mark an unsmoothed line weak).
    if (twoDoubtful) {
      if (!smoothed) weak = false;
      if (a == 16 || a == 64) {
        k = Hysteresis(s, 2);
        a = 8;
        continue;
      }
      break;
    }
    if (someDoubtful) {
      if (!smoothed) weak = true;
      if (a == 16) {
        k = Hysteresis(s, 5);
        a = 64;
        continue;
      }
      break;
    }
    if (!smoothed) weak = false;
    break;
  }

  // Close the last run at the end of the derivative list.
  if (edgeCount_ == ScanSubroutine::kCapacity) return false;
  const std::int32_t lastIndex = static_cast<std::int32_t>(derivativeCount_) - 1;
  edges_[edgeCount_++] = Edge{(trackingMinimum ? maxIdx : minIdx) + 1, lastIndex};

  std::int32_t pos = derivative_[0].mid;
  bool bright = firstLight;
  for (unsigned e = 0; e < edgeCount_; ++e) {
    if (elements.top == elements.limit) return false;
    const Edge& edge = edges_[e];
    std::int32_t level = bright ? INT32_MIN : INT32_MAX;
    const std::int32_t lastSample = edge.extreme + 1 < count ? edge.extreme + 1 : count - 1;
    for (std::int32_t i = edge.first; i <= lastSample; ++i) {
      const std::int32_t l = samples.first[i].level;
      if (bright ? l > level : l < level) level = l;
    }
    // A light run ends on a falling edge, a dark run on a rising one.
    const std::int32_t end = EdgePosition(edge.extreme, !bright, k);
    *++elements.top = ScanElement{bright, level, pos, end, edge.extreme - edge.first};
    pos = end;
    bright = !bright;
  }
  return true;
}


// ---- Comparison. ----

struct Lines {
  std::vector<PickLineElement> samples = std::vector<PickLineElement>(ScanSubroutine::kCapacity + 8);
  std::vector<ScanElement> fastRuns = std::vector<ScanElement>(600), plainRuns = std::vector<ScanElement>(600);
};

// Levels of a random bar pattern (or a random walk) with blur and noise, at positions that step by
// a fixed or varying amount; now and then a step back or an overlong line.
unsigned MakeLine(std::mt19937& random, std::vector<PickLineElement>& out) {
  const unsigned kind = random() % 10;
  unsigned n = 2 + random() % 400;
  if (kind == 7 && random() % 4 == 0) n = ScanSubroutine::kCapacity + 1 + random() % 4;
  if (n > out.size()) n = static_cast<unsigned>(out.size());
  const int dark = static_cast<int>(random() % 400), light = dark + static_cast<int>(random() % 700);
  const int noise = static_cast<int>(random() % 40);
  const double blur = 0.3 + (random() % 30) / 10.0;
  std::vector<double> ideal(n);
  int level = static_cast<int>(random() % 2);
  for (unsigned i = 0; i < n;) {
    const unsigned width = 1 + random() % 12;
    for (unsigned k = 0; k < width && i < n; ++k, ++i) ideal[i] = level != 0 ? light : dark;
    level ^= 1;
  }
  if (kind == 6) {  // a random walk
    double v = 500;
    for (double& x : ideal) x = v += static_cast<double>(static_cast<int>(random() % 201) - 100);
  }
  int step = kind == 5 ? 256 + static_cast<int>(random() % 512) : 1 + static_cast<int>(random() % 3);
  // A pixel walk's steps: the main advance, now and then with a side correction (a few values
  // between 1 and a large divisor); levels summed over many lines reach past 2^21 (at position
  // steps wide enough for every slope to fit 32 bits).
  const int side = static_cast<int>(random() % 3000);
  if (kind == 8) step = 1 + static_cast<int>(random() % (random() % 2 == 0 ? 100 : 1u << 20));
  if (kind == 9) step = 256 + static_cast<int>(random() % 512);
  const int scale = kind == 9 ? 1 << (random() % 17) : 1;
  std::int32_t position = static_cast<std::int32_t>(random() % 1000) - 500;
  for (unsigned i = 0; i < n; ++i) {
    double sum = 0, weight = 0;
    for (int d = -4; d <= 4; ++d) {
      const int j = static_cast<int>(i) + d;
      if (j < 0 || j >= static_cast<int>(n)) continue;
      const double w = std::exp(-d * d / (2 * blur * blur));
      sum += w * ideal[static_cast<unsigned>(j)];
      weight += w;
    }
    const int jitter = noise == 0 ? 0 : static_cast<int>(random() % static_cast<unsigned>(2 * noise + 1)) - noise;
    out[i] = PickLineElement{position, (static_cast<std::int32_t>(sum / weight) + jitter) * scale};
    position += kind == 4 ? 1 + static_cast<int>(random() % 5) : step;
    if (kind == 8 && random() % 3 == 0) position += side;
    if (kind == 3 && random() % 300 == 0) position -= 2 * step;  // a step back fails the line
  }
  // Now and then near the ends of the range the wide derivative takes (positions within 2^30 of zero,
  // levels in [0, 2^20)), or one sample out of it somewhere along the line. Not both on one line, nor
  // moved lines with scaled levels: the edge centroid's 64-bit sums of position times slope would
  // overflow, far past any sampled line's range.
  const bool moved = kind != 9 && random() % 8 == 0;
  if (moved) {
    const std::int64_t span = static_cast<std::int64_t>(out[n - 1].position) - out[0].position;
    if (span >= 0 && span < (1 << 24)) {
      const std::int64_t edge = random() % 2 == 0 ? (1 << 30) - span / 2 : -(1 << 30) - span / 2;
      const std::int64_t shift = edge - out[0].position + static_cast<std::int64_t>(random() % 64) - 32;
      for (unsigned i = 0; i < n; ++i) out[i].position = static_cast<std::int32_t>(out[i].position + shift);
    }
  }
  if (!moved && random() % 8 == 0) {
    const std::int32_t odd[] = {-1, (1 << 20) - 1, 1 << 20, INT32_MIN / 2, (1 << 21) + 3};
    out[random() % n].level = odd[random() % 5];
  }
  return n;
}

// The smoothing's 32-bit mean against the 64-bit half sum: the ends of the range, both signs, odd and
// even sums, and random pairs.
TEST(ScanSubroutineDifferentialTest, MeanIsTheSixtyFourBitHalfSum) {
  const std::int32_t edges[] = {INT32_MIN, INT32_MIN + 1, -65537, -1024, -3, -2, -1, 0, 1, 2, 3, 1023, 65536,
                                INT32_MAX - 1, INT32_MAX};
  auto expectMean = [](std::int32_t a, std::int32_t b) {
    const auto plain = static_cast<std::int32_t>((static_cast<std::int64_t>(a) + b) / 2);
    ASSERT_EQ(ScanSubroutine::Mean(a, b), plain) << a << " " << b;
  };
  for (std::int32_t a : edges) {
    for (std::int32_t b : edges) expectMean(a, b);
  }
  std::mt19937 random(97);
  for (int trial = 0; trial < 200000; ++trial) {
    const auto a = static_cast<std::int32_t>(random()), b = static_cast<std::int32_t>(random() >> (random() % 32));
    expectMean(a, trial % 2 == 0 ? b : -b);
  }
}

class ScanSubroutineLanes : public ::testing::TestWithParam<bool> {};

// Both derivative forms (the plain one everywhere, the wide one where the host has its lanes).
TEST_P(ScanSubroutineLanes, RunsEqualThePlainFormsOnRandomLines) {
  const bool wide = GetParam();
  if (wide && !HostHasWideLanes()) GTEST_SKIP() << "no 256-bit lanes on this host";
  std::mt19937 random(4711);
  auto fast = std::make_unique<ScanSubroutine>(wide);
  auto plain = std::make_unique<Plain>();
  Lines lines;
  const GrayImage none{0, 0, 0, nullptr, nullptr};
  int read = 0;
  for (int trial = 0; trial < 20000; ++trial) {
    const unsigned n = MakeLine(random, lines.samples);
    StackInterface<PickLineElement> samples = StackInterface<PickLineElement>::Over(lines.samples.data(), n);
    for (unsigned i = 0; i < n; ++i) samples.Push(lines.samples[i]);
    const bool centred = random() % 2 == 0;
    const unsigned divisor = random() % 6;
    // A small element stack now and then: the line fails when it fills.
    const unsigned room = random() % 10 == 0 ? 1 + random() % 8 : 600;
    auto fastRuns = StackInterface<ScanElement>::Over(lines.fastRuns.data(), room);
    auto plainRuns = StackInterface<ScanElement>::Over(lines.plainRuns.data(), room);
    bool fastWeak = trial % 2 == 0, plainWeak = fastWeak;
    unsigned fastStep = 77, plainStep = 77;
    const bool a = fast->Start(none, samples, fastRuns, centred, divisor, fastWeak, fastStep);
    const bool b = plain->Start(samples, plainRuns, centred, divisor, plainWeak, plainStep);
    ASSERT_EQ(a, b) << "trial " << trial;
    ASSERT_EQ(fastWeak, plainWeak) << "trial " << trial;
    ASSERT_EQ(fastStep, plainStep) << "trial " << trial;
    ASSERT_EQ(fastRuns.Count(), plainRuns.Count()) << "trial " << trial;
    for (unsigned i = 0; i < fastRuns.Count(); ++i) {
      const ScanElement &x = fastRuns.first[i], &y = plainRuns.first[i];
      ASSERT_TRUE(x.bright == y.bright && x.level == y.level && x.begin == y.begin && x.end == y.end &&
                  x.length == y.length)
          << "trial " << trial << " run " << i;
    }
    read += a ? 1 : 0;
  }
  EXPECT_GT(read, 10000);  // most lines give runs
}

INSTANTIATE_TEST_SUITE_P(Forms, ScanSubroutineLanes, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool>& info) { return info.param ? "Wide" : "Plain"; });

}  // namespace
}  // namespace DEC2DZarn
