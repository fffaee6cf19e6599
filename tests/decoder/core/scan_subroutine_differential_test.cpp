// The scan subroutine against a reference written here from the description of the scan step:
// runs, levels, edge positions, weak flag and largest step stay bit-identical on random lines, bars
// with blur and noise, fixed-point positions, and lines that fail (a step back, a full element stack).
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <random>
#include <vector>

#include "core/scan_subroutine.h"

namespace DEC2DZarn {
namespace scan_subroutine_differential_test {
namespace {

// ---- The reference: the line's runs as the scan step is described, step by step over plain
// vectors (written apart from the decoder's loops, so that a fault there is not repeated here). ----
class Reference {
 public:
  bool Start(const StackInterface<PickLineElement>& samples, StackInterface<ScanElement>& elements, bool centred,
             unsigned divisor, bool& weak, unsigned& maxStep);

  // The last line's hysteresis left 32 bits (a divisor below 2 on slopes of 2^30 or more, which no
  // reader passes): the decoder keeps it in 32 bits, so the two part there.
  bool wideHysteresis = false;

 private:
  struct Entry {
    std::int64_t mid;
    std::int64_t slope;
  };
  struct Run {
    std::int64_t first;
    std::int64_t extreme;
  };
  // One pass of the edge search with hysteresis k; false when it fails.
  bool Search(std::int64_t k);
  // Where the run ending at extreme index x ends: the weighted centroid of its derivative peak.
  std::int64_t RisingEdge(std::size_t x, std::int64_t k) const;
  std::int64_t FallingEdge(std::size_t x, std::int64_t k) const;
  bool Central(std::int64_t p) const { return low_ < p && p < high_; }

  std::vector<Entry> d_;
  std::vector<Run> runs_;
  std::int64_t low_ = 0, high_ = 0;
  bool firstLight_ = false, lookingForMinimum_ = false, someDoubtful_ = false, twoDoubtful_ = false;
  std::int64_t maxAt_ = 0, minAt_ = 0;
};

constexpr std::size_t kListLimit = 4928;
constexpr std::int64_t kInfinity = std::int64_t{1} << 62;

bool Reference::Search(std::int64_t k) {
  runs_.clear();
  someDoubtful_ = twoDoubtful_ = false;
  // The direction of the first move by k.
  std::int64_t lo = kInfinity, hi = -kInfinity, ext = 0;
  std::size_t j = 0;
  for (;; ++j) {
    if (j == d_.size()) return false;
    const std::int64_t v = d_[j].slope;
    lo = std::min(lo, v + k);
    hi = std::max(hi, v - k);
    if (lo <= v) {
      lookingForMinimum_ = false;
      ext = -kInfinity;
      break;
    }
    if (v <= hi) {
      lookingForMinimum_ = true;
      ext = kInfinity;
      break;
    }
  }
  firstLight_ = lookingForMinimum_;
  maxAt_ = minAt_ = 0;
  bool previousDoubtful[2] = {false, false};  // [dark, light]
  for (; j < d_.size(); ++j) {
    const std::int64_t v = d_[j].slope;
    int colour;
    bool doubtful;
    if (lookingForMinimum_) {
      if (v + k < ext) {
        ext = v + k;
        minAt_ = static_cast<std::int64_t>(j);
      }
      if (!(ext <= v)) continue;
      if (runs_.size() == kListLimit) return false;
      runs_.push_back(Run{maxAt_ + 1, minAt_});
      colour = 1;
      doubtful = Central(d_[j].mid) && d_[static_cast<std::size_t>(minAt_)].slope >= 0;
      ext = v - k;
      maxAt_ = static_cast<std::int64_t>(j);
      lookingForMinimum_ = false;
    } else {
      if (ext < v - k) {
        ext = v - k;
        maxAt_ = static_cast<std::int64_t>(j);
      }
      if (!(v <= ext)) continue;
      if (runs_.size() == kListLimit) return false;
      runs_.push_back(Run{minAt_ + 1, maxAt_});
      colour = 0;
      doubtful = Central(d_[j].mid) && d_[static_cast<std::size_t>(maxAt_)].slope <= 0;
      ext = v + k;
      minAt_ = static_cast<std::int64_t>(j);
      lookingForMinimum_ = true;
    }
    if (doubtful) {
      someDoubtful_ = true;
      if (previousDoubtful[colour]) twoDoubtful_ = true;
    }
    previousDoubtful[colour] = doubtful;
  }
  return true;
}

std::int64_t Reference::RisingEdge(std::size_t x, std::int64_t k) const {
  const std::int64_t h = d_[x].slope, thr = h - k, base = std::min<std::int64_t>(thr, 0);
  if (h <= base) return d_[x].mid;
  std::int64_t w = h - base, m = d_[x].mid * w;
  auto take = [&](std::size_t i) {
    w += d_[i].slope - base;
    m += d_[i].mid * (d_[i].slope - base);
  };
  // Towards lower indices a tie still counts as falling, towards higher ones it does not.
  std::int64_t prev = h;
  bool left = false;
  for (std::size_t i = x; i-- > 0;) {
    const std::int64_t s = d_[i].slope;
    if (s <= base) break;
    if (s <= thr) left = true;
    if (left && s > prev) break;
    take(i);
    prev = s;
  }
  prev = h;
  left = false;
  for (std::size_t i = x + 1; i < d_.size(); ++i) {
    const std::int64_t s = d_[i].slope;
    if (s <= base) break;
    if (s <= thr) left = true;
    if (left && s >= prev) break;
    take(i);
    prev = s;
  }
  return m / w;
}

std::int64_t Reference::FallingEdge(std::size_t x, std::int64_t k) const {
  const std::int64_t h = d_[x].slope, thr = h + k, base = std::max<std::int64_t>(thr, 0);
  if (h >= base) return d_[x].mid;
  std::int64_t w = base - h, m = d_[x].mid * w;
  auto walk = [&](std::int64_t from, std::int64_t step) {
    std::int64_t prev = h;
    bool left = false;
    for (std::int64_t i = from; i >= 0 && i < static_cast<std::int64_t>(d_.size()); i += step) {
      const std::int64_t s = d_[static_cast<std::size_t>(i)].slope;
      if (s >= base) return;
      if (s >= thr) left = true;
      if (left && s <= prev) return;
      w += base - s;
      m += d_[static_cast<std::size_t>(i)].mid * (base - s);
      prev = s;
    }
  };
  walk(static_cast<std::int64_t>(x) - 1, -1);
  walk(static_cast<std::int64_t>(x) + 1, 1);
  return m / w;
}

bool Reference::Start(const StackInterface<PickLineElement>& samples, StackInterface<ScanElement>& elements,
                      bool centred, unsigned divisor, bool& weak, unsigned& maxStep) {
  // 1-2: the samples and the central half of the line.
  maxStep = 0;
  wideHysteresis = false;
  std::vector<PickLineElement> in(samples.first, samples.first + samples.Count());
  if (in.size() < 2) return false;
  const std::int64_t last = in.back().position;
  const std::int64_t quarter = static_cast<std::uint32_t>(in.back().position) >> 2;
  low_ = quarter;
  high_ = last - quarter;
  // 3: the derivative and the statistics.
  d_.clear();
  std::uint32_t highLevel = 0, lowLevel = UINT32_MAX;
  std::int64_t highSlope = 0, lowSlope = 0;
  bool any = false;
  for (std::size_t i = 1; i < in.size(); ++i) {
    const std::int64_t x0 = in[i - 1].position, x1 = in[i].position;
    const std::int64_t y0 = in[i - 1].level, y1 = in[i].level;
    if (x1 - x0 <= 0) return false;
    const std::int64_t mid = (x0 + x1) / 2, slope = static_cast<std::int32_t>((y1 - y0) * 1024 / (x1 - x0));
    if (!centred || Central(mid)) {
      maxStep = std::max(maxStep, static_cast<unsigned>(y1 > y0 ? y1 - y0 : y0 - y1));
      highLevel = std::max(highLevel, static_cast<std::uint32_t>(in[i].level));
      lowLevel = std::min(lowLevel, static_cast<std::uint32_t>(in[i].level));
      highSlope = any ? std::max(highSlope, slope) : slope;
      lowSlope = any ? std::min(lowSlope, slope) : slope;
      any = true;
    }
    if (d_.size() == kListLimit) return false;
    d_.push_back(Entry{mid, slope});
  }
  // 4: a flat derivative (or none measured) fails.
  if (!any || highSlope == lowSlope) return false;
  const std::uint32_t range = highLevel - lowLevel;
  const std::uint32_t s = static_cast<std::uint32_t>(std::max(std::llabs(highSlope), std::llabs(lowSlope)));
  // 5: smoothing.
  const bool smoothed = range < 255 || 4 * maxStep < range;
  if (smoothed) {
    for (std::size_t j = 0; j + 1 < d_.size(); ++j) {
      d_[j] = Entry{(d_[j].mid + d_[j + 1].mid) / 2, (d_[j].slope + d_[j + 1].slope) / 2};
    }
    d_.pop_back();
    if (d_.size() < 2) return false;
  }
  // 6: hysteresis and its level.
  auto shifted = [s](unsigned by) { return std::max<std::int64_t>(1, (s & 0x7FFFFFFFu) >> by); };
  std::int64_t k;
  int a = 0;
  if (!centred) {
    if (divisor == 0) return false;
    k = std::max<std::int64_t>(1, 2 * s / divisor);
    wideHysteresis = k > INT32_MAX;
  } else if (smoothed && 6 * maxStep < range) {
    k = shifted(2);
    a = 8;
  } else {
    k = shifted(3);
    a = 16;
  }
  weak = false;
  // 7 and 9: the search and its retries.
  for (;;) {
    if (!Search(k)) return false;
    if (!centred) break;
    if (twoDoubtful_) {
      if (!smoothed) weak = false;
      if (a != 16 && a != 64) break;
      k = shifted(2);
      a = 8;
    } else if (someDoubtful_) {
      if (!smoothed) weak = true;
      if (a != 16) break;
      k = shifted(5);
      a = 64;
    } else {
      if (!smoothed) weak = false;
      break;
    }
  }
  // 8: the last run.
  if (runs_.size() == kListLimit) return false;
  runs_.push_back(Run{(lookingForMinimum_ ? maxAt_ : minAt_) + 1, static_cast<std::int64_t>(d_.size()) - 1});
  // 10: the runs with their levels and edges.
  std::int64_t pos = d_[0].mid;
  bool light = firstLight_;
  for (const Run& r : runs_) {
    if (elements.IsFull()) return false;
    std::int32_t level = light ? INT32_MIN : INT32_MAX;
    for (std::int64_t i = r.first; i <= r.extreme + 1; ++i) {
      const std::int32_t l = in[static_cast<std::size_t>(i)].level;
      level = light ? std::max(level, l) : std::min(level, l);
    }
    const std::size_t x = static_cast<std::size_t>(r.extreme);
    const std::int64_t e = light ? FallingEdge(x, k) : RisingEdge(x, k);
    elements.Push(ScanElement{light, level, static_cast<std::int32_t>(pos), static_cast<std::int32_t>(e),
                              static_cast<std::int32_t>(r.extreme - r.first)});
    pos = e;
    light = !light;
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
TEST_P(ScanSubroutineLanes, RunsEqualTheReferenceOnRandomLines) {
  const bool wide = GetParam();
  if (wide && !HostHasWideLanes()) GTEST_SKIP() << "no 256-bit lanes on this host";
  std::mt19937 random(4711);
  auto fast = std::make_unique<ScanSubroutine>(wide);
  auto plain = std::make_unique<Reference>();
  Lines lines;
  const GrayImage none{0, 0, 0, nullptr, nullptr};
  int read = 0, wideLines = 0;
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
    if (plain->wideHysteresis) {
      ++wideLines;
      continue;
    }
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
  EXPECT_LT(wideLines, 100);
}

INSTANTIATE_TEST_SUITE_P(Forms, ScanSubroutineLanes, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool>& info) { return info.param ? "Wide" : "Plain"; });

}  // namespace
}  // namespace scan_subroutine_differential_test
}  // namespace DEC2DZarn
