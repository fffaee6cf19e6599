// The level statistics of a read: the grey levels of the dark and the light elements (or modules)
// a decoder used, turned into the tuning result its label carries as the quality record.
#pragma once

#include <cstdint>

namespace DEC2DZarn {

class RateForTuningCalculator {
 public:
  // Inline: the line decoders start one per candidate line and decoder, and most tries push
  // nothing, so a calculator still in its reset state is left as it is.
  void Initialize(bool enabled) {
    const std::uint8_t as = enabled ? kResetEnabled : kResetDisabled;
    if (resetAs_ == as) return;
    resetAs_ = as;
    whiteSum_ = blackSum_ = 0;
    whiteCount_ = blackCount_ = 0;
    sumOfSquares_ = 0;
    blackMax_ = INT32_MIN;
    whiteMin_ = INT32_MAX;
    overlapCount_ = 0;
    enabled_ = enabled;
  }
  void PushBit(bool isWhite, int level) const;
  // A window of scan elements (bright, level; minWhite, maxBlack): its levels by colour, and one
  // overlap when its lightest dark element is lighter than its darkest light one.
  template <typename Window>
  void Push(const Window& window) const {
    if (!enabled_) return;
    resetAs_ = kChanged;
    for (int i = 0; i < window.count; ++i) PushBit(window.elements[i].bright, window.elements[i].level);
    if (window.minWhite < window.maxBlack) ++overlapCount_;
  }
  void Push(const RateForTuningCalculator& other);
  void Divide(int n);
  bool CalcResult(int& rate, int& value, signed char& sign, unsigned& extra) const;

  bool Enabled() const { return enabled_; }

 private:
  mutable std::int64_t whiteSum_ = 0;
  mutable std::int32_t whiteCount_ = 0;
  mutable std::int64_t blackSum_ = 0;
  mutable std::int32_t blackCount_ = 0;
  mutable std::uint64_t sumOfSquares_ = 0;
  mutable std::int32_t blackMax_ = INT32_MIN;
  mutable std::int32_t whiteMin_ = INT32_MAX;
  mutable std::int32_t overlapCount_ = 0;
  bool enabled_ = true;
  // Whether every sum, count and extreme is as Initialize left them, and with which switch (set by
  // Initialize, cleared by every change): one compare tells a reset that has nothing to do.
  enum : std::uint8_t { kChanged = 0, kResetDisabled = 1, kResetEnabled = 2 };
  mutable std::uint8_t resetAs_ = kResetEnabled;
};

}  // namespace DEC2DZarn
