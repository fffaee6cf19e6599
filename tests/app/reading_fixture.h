// A camera stand-in for the reading state machine and frames handed to the decode thread.
#pragma once

#include <atomic>
#include <functional>
#include <memory>
#include <vector>

#include "app/read_barcode.h"
#include "devices/v4l2_camera.h"

namespace apptest {

// Stands in for the camera so the reading code runs without hardware. The imager remembers the
// aimer state, the auto-detect flag and the motion slot, and its frame getters return nothing.
// Frames travel separately, through the shared frameIB queue, where DeliverFrame puts them.
class FakeImager : public Imager {
 public:
  int open() override { return 0; }
  int streamOn() override { return 0; }
  void setHorizontalFlip(int) override {}
  void setVerticalFlip(int) override {}
  void setStrobe(int) override {}
  void setUseAimer(bool) override {}
  void setAimLed(bool on) override { aim = on; }
  bool isAimEnabled() const override { return aim; }
  void setAutoDetect(bool enable, int) override { autoDetect = enable; }
  void connectAutoMovementDetect(std::function<void()> slot) override { motion = std::move(slot); }
  bool waitForBufferedFrame(int) override { return false; }
  std::shared_ptr<FrameIndexStatus> getFrameIndex() override { return nullptr; }
  std::shared_ptr<FrameIndexStatus> getUsedFrameIndex() override { return nullptr; }
  std::atomic<bool> aim{false};
  std::atomic<bool> autoDetect{false};
  // Empty until connectAutoMovementDetect stores a slot; calling it before then throws
  // std::bad_function_call. A test calls it to play a detected motion.
  std::function<void()> motion;
};


inline std::vector<std::uint16_t>& Pixels() {
  static std::vector<std::uint16_t> pixels(640 * 480, 512);
  return pixels;
}

// Hands a frame to the decode thread as the camera grabber does.
inline void DeliverFrame(std::vector<std::uint16_t>& pixels = Pixels()) {
  auto frame = std::make_shared<FrameIndexStatus>();
  frame->width = 640;
  frame->height = 480;
  // The frame borrows this memory: the vector needs at least 640 * 480 = 307200 values and must
  // outlive the frame without being resized.
  frame->pixels = pixels.data();
  {
    std::lock_guard<std::recursive_mutex> lock(frameIB.mutex);
    frameIB.frames.push_back(frame);
    while (frameIB.frames.size() > frameIB.limit) frameIB.frames.pop_front();
  }
  // Raised after the lock is released, so a woken thread need not wait for it.
  frameIB.frameReady();
}

}  // namespace apptest
