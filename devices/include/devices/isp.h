// The reader's own gain and exposure law: the mean of the brightest samples of a fixed grid is
// steered into a window around the target level, preferring short exposures and making up the rest
// with analogue gain.
#pragma once

#include <cstdint>

class Isp {
 public:
  // Exposure is counted in sensor lines of this many seconds; gain in sixteenths (16 = 1.0x).
  static constexpr double kLineTime = 1.933333396911621e-05;
  static constexpr double kGainStep = 0.0625;
  static constexpr int kGridSize = 20;
  static constexpr int kGridTop = 126, kGridRowStep = 12;
  static constexpr int kGridLeft = 168, kGridColumnStep = 16;

  // What calculateGainExposure found.
  enum Result : int { NEW_EXPOSURE_VALUE = 0, REBALANCED = 1, UNCHANGED = 2 };

  Isp(unsigned width, unsigned height, std::int16_t left, std::int16_t top, std::int16_t right,
      std::int16_t bottom);

  // Measures the frame (width x height samples of 0..1023, stride width) and computes the next pair
  // from the stored one (bright enough) or from the sensor's current pair gainIn/exposureIn (too
  // dark or too bright; -1 for a control that could not be read). A black frame leaves the stored
  // pair and answers NEW_EXPOSURE_VALUE, so that the caller writes it back.
  int calculateGainExposure(const std::uint16_t* pixels, int gainIn, int exposureIn);

  int gain() const { return gain_; }
  int exposure() const { return exposure_; }
  std::uint16_t maximum() const { return maximum_; }
  float topQuantileMean() const { return topQuantileMean_; }

 protected:
  // Puts a known pair in place of the last calculated one.
  void setStoredPair(int gainCode, int exposureLines) {
    gain_ = gainCode;
    exposure_ = exposureLines;
  }

 private:
  void measure(const std::uint16_t* pixels);
  void rebalance(double time, int gainCode);
  void raiseGain(double time, int gainCode);

  std::uint32_t width_, height_;
  std::int32_t target_ = 625;
  std::int32_t gain_ = 0;
  std::int32_t exposure_ = 0;
  std::uint16_t maximum_ = 0;
  float topQuantileMean_ = 0.0f;
  [[maybe_unused]] std::int16_t region_[4];  // the metering window; the fixed grid lies inside it
  const std::int32_t minGain_ = 16, maxGain_ = 1023, minExposure_ = 1, maxExposure_ = 260;
  std::uint32_t histogram_[1024] = {};
  std::uint32_t samples_ = 0;
  const float maxExposureValue_ = 0.3213925f;       // 260 lines at code 1023
  const float minExposureValue_ = 1.9333334e-05f;   // 1 line at code 16
  const float fullExposureValue_ = 0.0050266669f;   // 260 lines at gain 1.0
  const float lowerBound_ = 500.0f;
  const float upperBound_ = 750.0f;
};
