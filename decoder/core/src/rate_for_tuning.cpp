/*
 * Gathers white and black levels as running totals and turns them into measures of how far the two
 * classes lie apart. Samples come in singly or merged from another calculator, and the totals can
 * be scaled down before CalcResult, which reads them without changing them.
 */
#include "core/rate_for_tuning.h"

#include "core/dec_math.h"

namespace DEC2DZarn {

void RateForTuningCalculator::PushBit(bool isWhite, int level) const {
  if (!enabled_) return;
  resetAs_ = kChanged;
  if (isWhite) {
    whiteSum_ += level;
    ++whiteCount_;
    if (level < whiteMin_) whiteMin_ = level;
  } else {
    blackSum_ += level;
    ++blackCount_;
    if (level > blackMax_) blackMax_ = level;
  }
  sumOfSquares_ += static_cast<std::uint64_t>(static_cast<std::int64_t>(level) * level);
}

void RateForTuningCalculator::Push(const RateForTuningCalculator& other) {
  if (!enabled_) return;
  resetAs_ = kChanged;
  whiteSum_ += other.whiteSum_;
  whiteCount_ += other.whiteCount_;
  blackSum_ += other.blackSum_;
  blackCount_ += other.blackCount_;
  sumOfSquares_ += other.sumOfSquares_;
  overlapCount_ += other.overlapCount_;
  if (other.blackMax_ > blackMax_) blackMax_ = other.blackMax_;
  if (other.whiteMin_ < whiteMin_) whiteMin_ = other.whiteMin_;
}

// Rounding up keeps a positive count from falling to zero, which CalcResult would refuse: 1 over 4
// stays 1. The two extremes are levels, not totals, and stay unscaled.
void RateForTuningCalculator::Divide(int n) {
  if (n <= 0) return;
  resetAs_ = kChanged;
  auto up32 = [n](std::int32_t x) { return static_cast<std::int32_t>((static_cast<std::int64_t>(x) + n - 1) / n); };
  auto up64 = [n](std::int64_t x) { return (x + n - 1) / n; };
  whiteSum_ = up64(whiteSum_);
  blackSum_ = up64(blackSum_);
  whiteCount_ = up32(whiteCount_);
  blackCount_ = up32(blackCount_);
  sumOfSquares_ = (sumOfSquares_ + static_cast<std::uint64_t>(n) - 1) / static_cast<std::uint64_t>(n);
  overlapCount_ = up32(overlapCount_);
}

bool RateForTuningCalculator::CalcResult(int& rate, int& value, signed char& sign, unsigned& extra) const {
  if (!enabled_ || whiteCount_ == 0 || blackCount_ == 0) {
    rate = 0;
    value = 0;
    sign = 127;
    extra = 0;
    return false;
  }
  const std::int64_t n = static_cast<std::int64_t>(whiteCount_) + blackCount_;
  // Newton's iteration for the integer square root.
  const std::uint64_t a = sumOfSquares_ * static_cast<std::uint64_t>(n);
  std::uint64_t r = a;
  // Zero must not enter the loop, which divides by r.
  if (r > 1) {
    std::uint64_t next = (r + a / r) / 2;
    while (next < r) {
      r = next;
      next = (r + a / r) / 2;
    }
  }
  const std::int64_t mid = (whiteSum_ / whiteCount_ + blackSum_ / blackCount_) / 2;
  // Sums each sample's distance from mid towards its own side: whites 200, 200 and black 100 give
  // mid 150 and 300 - 150 = 150, three times 50.
  const std::int64_t d = (whiteSum_ - blackSum_) - (static_cast<std::int64_t>(whiteCount_) - blackCount_) * mid;
  const std::int64_t ratio = r == 0 ? 0 : d * 65536 / static_cast<std::int64_t>(r);
  value = static_cast<int>(ratio);
  // The arc cosine takes values from -1 to 1, which are -65536 to 65536 at this scale.
  const std::int64_t clamped = ratio > 65536 ? 65536 : (ratio < -65536 ? -65536 : ratio);
  sign = static_cast<signed char>(DecMath::ACos(RealNumber<long long, 32u>{clamped * 65536}).value & 0xFF);
  rate = static_cast<int>(d / n);
  // One more is added when the darkest white lies below the brightest black.
  extra = static_cast<unsigned>(overlapCount_) + (whiteMin_ < blackMax_ ? 1u : 0u);
  return true;
}

}  // namespace DEC2DZarn
