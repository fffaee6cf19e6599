// One frame copied for image capture: the samples and what the camera knew of the frame.
#pragma once

#include <cstdint>

struct FrameBuffer {
  static constexpr unsigned kWidth = 640;
  static constexpr unsigned kHeight = 480;
  static constexpr unsigned kSamples = kWidth * kHeight;

  // Copies count samples (at most kSamples) to the start of the sample array; the source may
  // overlap it. A count of 0 leaves the buffer as it was.
  void assignBuffer(const std::uint16_t* source, unsigned count);

  std::uint16_t samples[kSamples] = {};
  std::int32_t exposure = -1;
  std::int32_t analogueGain = -1;
  std::uint32_t width = 0;
  std::uint32_t height = 0;
  float topQuantileMean = 0.0f;
  std::uint16_t maximum = 0;
};
