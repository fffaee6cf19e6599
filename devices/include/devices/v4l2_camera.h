// Frames from the image sensor through V4L2: the device, its memory-mapped buffers, the camera with
// its grabber thread, and the hand-over of the newest frames to the decode thread without a copy.
#pragma once

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <linux/videodev2.h>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "devices/gpio_led.h"
#include "devices/isp.h"
#include "base/sigs.h"

// The device file and a retrying ioctl.
class V4L2Device {
 public:
  explicit V4L2Device(std::string path) : path_(std::move(path)) {}
  virtual ~V4L2Device();
  V4L2Device(const V4L2Device&) = delete;
  V4L2Device& operator=(const V4L2Device&) = delete;

  // 0, -16 when already open, or the negated errno.
  int open(int flags);
  // Repeats while the driver answers EAGAIN; 0 or the negated errno.
  int ioctl(unsigned long request, void* argument);
  void close();
  bool isOpen() const { return fd_ >= 0; }

 protected:
  int fd() const { return fd_; }

 private:
  std::string path_;
  std::atomic<int> fd_{-1};
};

// One mapped buffer; a failed mapping has a null address.
struct FrameBufferInfo {
  virtual ~FrameBufferInfo() = default;
  std::int32_t index = 0;
  void* address = nullptr;
  std::uint32_t length = 0;
};

class V4L2MMFrameBuffer {
 public:
  virtual ~V4L2MMFrameBuffer() = default;
  void setMMapBuffer(std::int32_t index, void* address, std::uint32_t length);
  void* MMAddress(int i) const;
  std::uint32_t MMBufSize(int i) const;
  std::size_t size() const { return buffers_.size(); }
  void clear() { buffers_.clear(); }

 private:
  std::vector<FrameBufferInfo> buffers_;
};

enum eFrameState : std::int32_t { FRESH = 0, IN_USE = 1, RELEASED = 2 };

// One captured frame, shared by the hand-over buffer, the decode thread and image capture. Its
// buffer goes back to the driver when the last reference is gone.
struct FrameIndexStatus {
  std::int32_t index = -1;
  std::int32_t exposure = -1;
  std::int32_t analogueGain = -1;
  std::uint32_t width = 0;
  std::uint32_t height = 0;
  std::uint16_t* pixels = nullptr;
  float topQuantileMean = 0.0f;
  std::uint16_t maximum = 0;
  std::int32_t state = FRESH;
};

// The newest frames, oldest first, from the grabber to the decode thread.
struct FrameIndexBuffer {
  std::recursive_mutex mutex;
  std::deque<std::shared_ptr<FrameIndexStatus>> frames;
  std::uint32_t limit = 3;
  sigs::Signal<void()> frameReady;
};

extern FrameIndexBuffer frameIB;

// The decode side's one way of taking a frame: the newest when it is FRESH (it becomes IN_USE);
// older IN_USE frames become RELEASED. Empty when there is nothing new.
std::shared_ptr<FrameIndexStatus> takeNewestFrame();

class V4L2Camera : public V4L2Device {
 public:
  static constexpr std::uint32_t kWidth = 640;
  static constexpr std::uint32_t kHeight = 480;
  static constexpr std::uint32_t kFrameBytes = kWidth * kHeight * 2;
  static constexpr std::uint32_t kStrobeControl = 0x00981901;

  explicit V4L2Camera(const std::string& path);
  ~V4L2Camera() override;

  // Configures the sensor, starts streaming and the grabber thread: 0, or the first failure.
  int open();
  int streamOn();
  int streamOff();

  void setHorizontalFlip(int flip);
  void setVerticalFlip(int flip);
  void setStrobe(int value);
  void setUseAimer(bool use) { useAimer_ = use; }
  void setAimLed(bool on);
  bool isAimEnabled() const;
  void setAutoDetect(bool enable, int threshold);
  void connectAutoMovementDetect(std::function<void()> slot) { autoMovementDetected_.connect(std::move(slot)); }
  bool waitForBufferedFrame(int ms);

  std::shared_ptr<FrameIndexStatus> getFrameIndex();
  std::shared_ptr<FrameIndexStatus> getUsedFrameIndex();
  void* getFrameIndexBufferPtr(int index) const;
  std::uint32_t getFrameIndexBufferSize(int index) const;

  // Steps of the grabber, one frame each; the thread runs them in a loop.
  int updateGainExposure(int index);
  void checkAutoDetect(int index);

 private:
  struct Requeue;

  int prepareBuffers();
  void unprepareBuffers();
  void cameraGrabberThread();
  bool grabOne();
  void PrepareFrame(int index);
  int readControl(std::uint32_t id);
  int writeControl(std::uint32_t id, int value);

  v4l2_capability capability_{};
  std::uint32_t bufferCount_ = 5;
  std::atomic<bool> streaming_{false};
  std::atomic<bool> autoGainExposure_{true};
  std::uint32_t width_ = kWidth;
  std::uint32_t height_ = kHeight;
  std::int32_t horizontalFlip_ = 0;
  std::int32_t verticalFlip_ = 0;
  GPIOLed aimLed_;
  std::atomic<bool> useAimer_{true};
  std::thread grabber_;
  std::atomic<bool> stop_{false};
  std::atomic<bool> autoDetectEnabled_{false};
  std::condition_variable frameCondition_;
  std::mutex frameMutex_;
  std::mutex autoDetectMutex_;
  std::vector<std::uint16_t> referenceLine_;
  std::int32_t autoDetectThreshold_ = 100;
  Isp isp_;
  V4L2MMFrameBuffer buffers_;
  std::mutex buffersMutex_;
  std::shared_ptr<Requeue> requeue_;
  std::uint32_t strobeControl_ = kStrobeControl;
  sigs::Signal<void()> autoMovementDetected_;
};
