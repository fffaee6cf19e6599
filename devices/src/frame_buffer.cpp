/*
 * Copies up to kSamples samples into the frame; null or empty input leaves it unchanged.
 */
#include "devices/frame_buffer.h"

#include <cstring>

void FrameBuffer::assignBuffer(const std::uint16_t* source, unsigned count) {
  if (source == nullptr || count == 0) return;
  if (count > kSamples) count = kSamples;
  std::memmove(samples, source, count * sizeof samples[0]);
}
