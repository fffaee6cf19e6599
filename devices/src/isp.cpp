#include "devices/isp.h"

#include <cmath>

namespace {

// Shortest exposure worth keeping (5 lines at code 64) and the longest one preferred.
constexpr double kShortestTime = 9.666667e-05;
constexpr double kLongestPreferredTime = 0.0005;
// Share of the grid whose mean is steered: the brightest 5 %.
constexpr std::uint32_t kTopSamples = 20;

// Limits in floating point first: a wild control value read back must not overflow the conversion.
int ClampRound(double v, int lo, int hi) { return v < lo ? lo : v > hi ? hi : static_cast<int>(std::lround(v)); }
int ClampTruncate(double v, int lo, int hi) { return v < lo ? lo : v > hi ? hi : static_cast<int>(v); }

}  // namespace

Isp::Isp(unsigned width, unsigned height, std::int16_t left, std::int16_t top, std::int16_t right,
         std::int16_t bottom)
    : width_(width), height_(height), region_{left, top, right, bottom} {}

void Isp::measure(const std::uint16_t* pixels) {
  for (std::uint32_t& count : histogram_) count = 0;
  samples_ = 0;
  for (int i = 0; i < kGridSize; ++i) {
    const std::uint32_t y = kGridTop + kGridRowStep * i;
    if (y >= height_) break;
    for (int j = 0; j < kGridSize; ++j) {
      const std::uint32_t x = kGridLeft + kGridColumnStep * j;
      if (x >= width_) break;
      const std::uint16_t s = pixels[y * width_ + x];
      ++histogram_[s > 1023 ? 1023 : s];
      ++samples_;
    }
  }
  std::uint32_t count = 0, weighted = 0;
  maximum_ = 0;
  for (int level = 1023; level >= 0; --level) {
    const std::uint32_t n = histogram_[level];
    if (n == 0) continue;
    if (count == 0) maximum_ = static_cast<std::uint16_t>(level);
    count += n;
    weighted += n * static_cast<std::uint32_t>(level);
    if (count > kTopSamples) break;
  }
  topQuantileMean_ = count == 0 ? 0.0f : static_cast<float>(weighted) / static_cast<float>(count);
}

// Splits the exposure value time x gain between the two: gain 4.0 while the time stays above
// 5 lines, otherwise the highest gain below that keeps it there. Too long a result raises the gain.
void Isp::rebalance(double time, int gainCode) {
  const double ev = time * (gainCode * kGainStep);
  int code = minGain_;
  double t = ev;
  if (ev * 0.25 > kShortestTime) {
    code = 64;
    t = ev / 4;
  } else {
    for (int c = 63; c >= minGain_; --c) {
      const double q = ev / (c * kGainStep);
      if (q > kShortestTime) {
        code = c;
        t = q;
        break;
      }
    }
  }
  gain_ = code;
  exposure_ = static_cast<std::int32_t>(std::lround(t / kLineTime));  // a tiny value may give 0 lines
  if (exposure_ * kLineTime > kLongestPreferredTime) raiseGain(exposure_ * kLineTime, code);
}

// Keeps the exposure value and raises the gain until the time falls below the preferred longest.
void Isp::raiseGain(double time, int gainCode) {
  const double ev = time * (gainCode * kGainStep);
  int code = maxGain_;
  double t = ev / ((maxGain_ - 1) * kGainStep);
  for (int c = gainCode + 1; c <= maxGain_ - 1; ++c) {
    const double q = ev / (c * kGainStep);
    if (q < kLongestPreferredTime) {
      code = c;
      t = q;
      break;
    }
  }
  gain_ = code;
  exposure_ = ClampRound(t / kLineTime, minExposure_, maxExposure_);
}

int Isp::calculateGainExposure(const std::uint16_t* pixels, int gainIn, int exposureIn) {
  measure(pixels);
  const float m = topQuantileMean_;
  if (m == 0.0f) return NEW_EXPOSURE_VALUE;
  const double evIn = (exposureIn * kLineTime) * (gainIn * kGainStep);

  int flag;
  if ((m > lowerBound_ && m < upperBound_) || (m < lowerBound_ && evIn >= maxExposureValue_) ||
      (m > upperBound_ && evIn <= minExposureValue_)) {
    // Bright enough, or nothing left to change: only the split of the stored pair moves.
    flag = REBALANCED;
    const double storedTime = exposure_ * kLineTime;
    if (gain_ < 64) {
      rebalance(storedTime, gain_);
    } else if (storedTime > kLongestPreferredTime) {
      raiseGain(storedTime, gain_);
    }
  } else {
    flag = NEW_EXPOSURE_VALUE;
    const double ev = evIn * target_ / m;
    if (ev >= fullExposureValue_) {
      exposure_ = maxExposure_;
      const int code = ClampRound(16 * ev / fullExposureValue_, minGain_, maxGain_);
      gain_ = code;
      if (code < 64) {
        rebalance(fullExposureValue_, code);
      } else {
        raiseGain(fullExposureValue_, code);
      }
    } else {
      const int lines = ClampTruncate(ev / kLineTime, minExposure_, maxExposure_);
      rebalance(lines * kLineTime, 16);
    }
  }
  return gain_ == gainIn && exposure_ == exposureIn ? UNCHANGED : flag;
}
