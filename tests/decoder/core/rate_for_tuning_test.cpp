// The level-statistics calculator's reset: Initialize leaves a calculator still in its reset state
// as it is, so after any history of pushes, divisions and resets a calculator must give what a new
// one reset the same way and fed the same levels gives.
#include "core/rate_for_tuning.h"

#include <cstdint>
#include <random>
#include <string>

#include <gtest/gtest.h>

namespace DEC2DZarn {
namespace rate_for_tuning_test {
namespace {

struct Element {
  bool bright;
  std::int32_t level;
};

struct Window {
  Element elements[6];
  std::int32_t count;
  std::int32_t minWhite;
  std::int32_t maxBlack;
};

void ExpectSameResult(const RateForTuningCalculator& used, const RateForTuningCalculator& fresh,
                      const std::string& what) {
  ASSERT_EQ(used.Enabled(), fresh.Enabled()) << what;
  int rate = 0, value = 0, freshRate = 0, freshValue = 0;
  signed char sign = 0, freshSign = 0;
  unsigned extra = 0, freshExtra = 0;
  ASSERT_EQ(used.CalcResult(rate, value, sign, extra), fresh.CalcResult(freshRate, freshValue, freshSign, freshExtra))
      << what;
  EXPECT_EQ(rate, freshRate) << what;
  EXPECT_EQ(value, freshValue) << what;
  EXPECT_EQ(sign, freshSign) << what;
  EXPECT_EQ(extra, freshExtra) << what;
}

// Random histories: every step is applied to the calculator under test and to its oracle, which is
// replaced by a new calculator at every reset; their results must agree after every step.
TEST(RateForTuning, ResetMatchesANewCalculatorAfterAnyHistory) {
  std::mt19937 random(12);
  unsigned compared = 0, resetsAfterNothing = 0;
  for (int history = 0; history < 2000; ++history) {
    RateForTuningCalculator used, fresh;
    bool pushedSinceReset = false;
    for (int step = 0; step < 40; ++step) {
      const std::string what = "history " + std::to_string(history) + " step " + std::to_string(step);
      RateForTuningCalculator other;
      switch (random() % 6) {
        case 0:
        case 1: {
          // Most resets follow a try that pushed nothing.
          const bool enabled = random() % 4 != 0;
          if (!pushedSinceReset) ++resetsAfterNothing;
          used.Initialize(enabled);
          fresh = RateForTuningCalculator{};
          fresh.Initialize(enabled);
          pushedSinceReset = false;
          break;
        }
        case 2: {
          Window w{};
          w.count = static_cast<std::int32_t>(random() % 7);
          for (int k = 0; k < w.count; ++k) {
            w.elements[k] = Element{(k + history) % 2 == 0, static_cast<std::int32_t>(random() % 256)};
          }
          w.minWhite = static_cast<std::int32_t>(random() % 256);
          w.maxBlack = static_cast<std::int32_t>(random() % 256);
          used.Push(w);
          fresh.Push(w);
          pushedSinceReset = true;
          break;
        }
        case 3: {
          const bool bright = random() % 2 == 0;
          const int level = static_cast<int>(random() % 256);
          used.PushBit(bright, level);
          fresh.PushBit(bright, level);
          pushedSinceReset = true;
          break;
        }
        case 4:
          other.Initialize(true);
          other.PushBit(true, static_cast<int>(random() % 256));
          other.PushBit(false, static_cast<int>(random() % 256));
          used.Push(other);
          fresh.Push(other);
          pushedSinceReset = true;
          break;
        default: {
          const int n = static_cast<int>(random() % 4);
          used.Divide(n);
          fresh.Divide(n);
          pushedSinceReset = true;
          break;
        }
      }
      ExpectSameResult(used, fresh, what);
      ++compared;
    }
  }
  EXPECT_GT(resetsAfterNothing, 5000u) << compared;
}

}  // namespace
}  // namespace rate_for_tuning_test
}  // namespace DEC2DZarn
