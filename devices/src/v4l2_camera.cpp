/*
 * Captures 640 x 480 frames from a V4L2 sensor and hands the newest one to a reader without
 * copying its pixels. open() sets the format, maps the driver's buffers and starts a grabber
 * thread that repeats grabOne(): dequeue, shift the samples, look for motion, adjust the exposure
 * and publish a record in frameIB. Readers take records with getFrameIndex(). When the last
 * reference to a record goes, Requeue returns its buffer to the driver, so a reader that holds on
 * to records keeps buffers from being filled.
 */
#include "devices/v4l2_camera.h"

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <fcntl.h>
#include <sys/mman.h>

#include "platform/platform.h"

// Shared by the grabber and the readers; the frame list and the states of its records are accessed
// under its mutex.
FrameIndexBuffer frameIB;

namespace {

constexpr std::uint32_t kY10 = 0x20303159;  // 'Y10 '
constexpr std::uint32_t kCaptureModeBit = 0x1000;
// The middle one of the 480 rows is the only one compared for motion.
constexpr int kMotionRow = 240;
// Smallest change of a 10-bit sample that counts, about 5 % of full scale.
constexpr int kMotionStep = 51;

// The first comparison after a new reference never reports.
bool skipNextComparison = false;

}  // namespace

// --- V4L2Device ---

V4L2Device::~V4L2Device() { close(); }

int V4L2Device::open(int flags) {
  // Opening twice is refused, as the first descriptor would otherwise be lost.
  if (fd_ >= 0) return -EBUSY;
  const int fd = platform::open(path_.c_str(), flags);
  if (fd < 0) return -errno;
  fd_ = fd;
  return 0;
}

// Returns 0 or a negative errno value. Only EAGAIN is retried; an interrupted call comes back as
// -EINTR.
int V4L2Device::ioctl(unsigned long request, void* argument) {
  for (;;) {
    if (platform::ioctl(fd_, request, argument) != -1) return 0;
    if (errno != EAGAIN) return -errno;
  }
}

void V4L2Device::close() {
  const int fd = fd_.exchange(-1);
  if (fd >= 0) platform::close(fd);
}

// --- V4L2MMFrameBuffer ---

void V4L2MMFrameBuffer::setMMapBuffer(std::int32_t index, void* address, std::uint32_t length) {
  FrameBufferInfo info;
  info.index = index;
  info.address = address;
  info.length = length;
  // The position in the list serves as the buffer index in the lookups below, so buffers must be
  // added in index order, starting at 0.
  buffers_.push_back(info);
}

void* V4L2MMFrameBuffer::MMAddress(int i) const {
  // Null stands both for an index out of range and for a buffer that could not be mapped.
  return i >= 0 && static_cast<std::size_t>(i) < buffers_.size() ? buffers_[i].address : nullptr;
}

std::uint32_t V4L2MMFrameBuffer::MMBufSize(int i) const {
  return i >= 0 && static_cast<std::size_t>(i) < buffers_.size() ? buffers_[i].length : 0;
}

// --- hand-over ---

std::shared_ptr<FrameIndexStatus> takeNewestFrame() {
  std::lock_guard<std::recursive_mutex> lock(frameIB.mutex);
  if (frameIB.frames.empty()) return nullptr;
  // Taking a new frame ends the use of older ones: they are marked RELEASED, and
  // getUsedFrameIndex() no longer finds them.
  for (std::size_t i = 0; i + 1 < frameIB.frames.size(); ++i) {
    if (frameIB.frames[i]->state == IN_USE) frameIB.frames[i]->state = RELEASED;
  }
  const std::shared_ptr<FrameIndexStatus>& newest = frameIB.frames.back();
  // A frame is handed out once; until the grabber publishes another, further calls get null.
  if (newest->state != FRESH) return nullptr;
  newest->state = IN_USE;
  return newest;
}

// Gives a buffer back to the driver once the last reference to its frame record is gone: the
// decoder may still read a frame that has left the hand-over buffer.
struct V4L2Camera::Requeue {
  // Guards the camera pointer. The destructor clears it under this lock, so a Queue() call in
  // progress finishes before the buffers are unmapped.
  std::mutex mutex;
  V4L2Camera* camera = nullptr;

  void Queue(std::int32_t index) {
    std::lock_guard<std::mutex> lock(mutex);
    // A record may be released after the stream has stopped or the camera is gone; its buffer is
    // then not queued.
    if (camera == nullptr || !camera->streaming_ || camera->buffers_.MMAddress(index) == nullptr) return;
    v4l2_buffer b{};
    b.type = V4L2_BUF_TYPE_VIDEO_CAPTURE;
    b.memory = V4L2_MEMORY_MMAP;
    b.index = static_cast<std::uint32_t>(index);
    camera->ioctl(VIDIOC_QBUF, &b);
  }
};

// --- V4L2Camera ---

V4L2Camera::V4L2Camera(const std::string& path)
    : V4L2Device(path), aimLed_("led_aim"), isp_(kWidth, kHeight, 160, 120, 479, 359), requeue_(new Requeue) {
  // The Requeue object is shared with the deleters of the frame records, so a record that outlives
  // the camera still finds it and sees the null pointer.
  requeue_->camera = this;
}

V4L2Camera::~V4L2Camera() {
  // Only at process exit on the device; a host test ends the grabber here.
  stop_ = true;
  if (isOpen()) {
    v4l2_buf_type type = V4L2_BUF_TYPE_VIDEO_CAPTURE;
    ioctl(VIDIOC_STREAMOFF, &type);  // wakes a grabber waiting for a frame
  }
  if (grabber_.joinable()) grabber_.join();
  {
    std::lock_guard<std::mutex> lock(requeue_->mutex);
    // Detached before the list is cleared, since dropping records runs their deleters. The lock
    // has to be released by then as well: Queue() takes the same non-recursive mutex.
    requeue_->camera = nullptr;
  }
  {
    // Records point into buffers that are about to go.
    std::lock_guard<std::recursive_mutex> lock(frameIB.mutex);
    frameIB.frames.clear();
  }
  if (isOpen()) {
    streamOff();
    close();
  }
}

int V4L2Camera::readControl(std::uint32_t id) {
  v4l2_control c{};
  c.id = id;
  return ioctl(VIDIOC_G_CTRL, &c) == 0 ? c.value : -1;
}

int V4L2Camera::writeControl(std::uint32_t id, int value) {
  v4l2_control c{};
  c.id = id;
  c.value = value;
  return ioctl(VIDIOC_S_CTRL, &c);
}

int V4L2Camera::open() {
  int r = V4L2Device::open(O_RDWR);
  if (r < 0) return r;
  r = ioctl(VIDIOC_QUERYCAP, &capability_);
  if (r != 0) return r;
  // With V4L2_CAP_DEVICE_CAPS set, device_caps describes this node, while capabilities covers the
  // whole physical device.
  const std::uint32_t caps =
      (capability_.capabilities & V4L2_CAP_DEVICE_CAPS) ? capability_.device_caps : capability_.capabilities;
  if (!(caps & V4L2_CAP_VIDEO_CAPTURE) || !(caps & V4L2_CAP_STREAMING)) return -EINVAL;

  writeControl(V4L2_CID_HFLIP, horizontalFlip_);
  writeControl(V4L2_CID_VFLIP, verticalFlip_);

  v4l2_streamparm parm{};
  parm.type = V4L2_BUF_TYPE_VIDEO_CAPTURE;
  // The current parameters are read first, so that fields not set here go back unchanged. The
  // request is for 1/100 s per frame; a refusal is ignored.
  ioctl(VIDIOC_G_PARM, &parm);
  parm.parm.capture.capturemode |= kCaptureModeBit;
  parm.parm.capture.timeperframe.numerator = 1;
  parm.parm.capture.timeperframe.denominator = 100;
  ioctl(VIDIOC_S_PARM, &parm);

  v4l2_format format{};
  format.type = V4L2_BUF_TYPE_VIDEO_CAPTURE;
  format.fmt.pix.width = kWidth;
  format.fmt.pix.height = kHeight;
  format.fmt.pix.pixelformat = kY10;
  // Everything downstream reads 640 x 480 Y10 samples: another format is refused, not read past.
  if (ioctl(VIDIOC_S_FMT, &format) != 0 || format.fmt.pix.width != kWidth || format.fmt.pix.height != kHeight ||
      format.fmt.pix.pixelformat != kY10) {
    return -EINVAL;
  }
  width_ = kWidth;
  height_ = kHeight;

  // Starting point for the automatic exposure, which reads both controls back for each frame.
  writeControl(V4L2_CID_ANALOGUE_GAIN, 64);
  writeControl(V4L2_CID_EXPOSURE, 10);

  r = streamOn();
  if (r != 0) return r;
  grabber_ = std::thread(&V4L2Camera::cameraGrabberThread, this);
  return 0;
}

int V4L2Camera::streamOn() {
  if (streaming_) return 0;
  if (buffers_.size() == 0) {
    const int r = prepareBuffers();
    if (r != 0) return r;
  }
  v4l2_buf_type type = V4L2_BUF_TYPE_VIDEO_CAPTURE;
  const int r = ioctl(VIDIOC_STREAMON, &type);
  if (r != 0) return r;
  streaming_ = true;
  return 0;
}

int V4L2Camera::streamOff() {
  int r = 0;
  if (streaming_) {
    v4l2_buf_type type = V4L2_BUF_TYPE_VIDEO_CAPTURE;
    r = ioctl(VIDIOC_STREAMOFF, &type);
    streaming_ = false;
  }
  unprepareBuffers();
  return r;
}

int V4L2Camera::prepareBuffers() {
  // Buffers of an earlier run are unmapped and freed before new ones are requested.
  unprepareBuffers();
  v4l2_requestbuffers request{};
  request.count = bufferCount_;
  request.type = V4L2_BUF_TYPE_VIDEO_CAPTURE;
  request.memory = V4L2_MEMORY_MMAP;
  // The driver may grant a different number than requested and writes it to count. A failed
  // request is treated as zero buffers and ends in -ENOMEM below.
  if (ioctl(VIDIOC_REQBUFS, &request) != 0) request.count = 0;
  std::uint32_t usable = 0;
  bool shortBuffer = false;
  for (std::uint32_t i = 0; i < request.count; ++i) {
    v4l2_buffer b{};
    b.type = V4L2_BUF_TYPE_VIDEO_CAPTURE;
    b.memory = V4L2_MEMORY_MMAP;
    b.index = i;
    void* address = nullptr;
    if (ioctl(VIDIOC_QUERYBUF, &b) == 0) {
      address = platform::mmap(nullptr, b.length, PROT_READ | PROT_WRITE, MAP_SHARED, fd(), b.m.offset);
      if (address == MAP_FAILED) address = nullptr;
    }
    // A buffer that could not be mapped still gets an entry, otherwise the later ones would move
    // to a wrong index.
    buffers_.setMMapBuffer(static_cast<std::int32_t>(i), address, address != nullptr ? b.length : 0);
    if (address != nullptr && b.length < kFrameBytes) shortBuffer = true;
    if (address != nullptr) ++usable;
  }
  // A buffer shorter than a frame would be read past its end; and the hand-over keeps up to
  // `limit` frames while a new one arrives, so the driver needs one more to fill.
  if (shortBuffer || usable < frameIB.limit + 1) {
    unprepareBuffers();
    return shortBuffer ? -EINVAL : -ENOMEM;
  }
  for (std::uint32_t i = 0; i < buffers_.size(); ++i) {
    if (buffers_.MMAddress(static_cast<int>(i)) == nullptr) continue;  // never queue an unmapped buffer
    v4l2_buffer b{};
    b.type = V4L2_BUF_TYPE_VIDEO_CAPTURE;
    b.memory = V4L2_MEMORY_MMAP;
    b.index = i;
    ioctl(VIDIOC_QBUF, &b);
  }
  return 0;
}

void V4L2Camera::unprepareBuffers() {
  if (buffers_.size() == 0) return;
  for (std::size_t i = 0; i < buffers_.size(); ++i) {
    void* address = buffers_.MMAddress(static_cast<int>(i));
    // Unmapping comes before the request for zero buffers, which tells the driver to free them.
    if (address != nullptr) platform::munmap(address, buffers_.MMBufSize(static_cast<int>(i)));
  }
  buffers_.clear();
  v4l2_requestbuffers request{};
  request.count = 0;
  request.type = V4L2_BUF_TYPE_VIDEO_CAPTURE;
  request.memory = V4L2_MEMORY_MMAP;
  ioctl(VIDIOC_REQBUFS, &request);
}

void V4L2Camera::setHorizontalFlip(int flip) {
  // While the device is closed the value is stored for the next open(); on an open device it is
  // stored only if the driver accepted it.
  if (!isOpen() || writeControl(V4L2_CID_HFLIP, flip) == 0) horizontalFlip_ = flip;
}

void V4L2Camera::setVerticalFlip(int flip) {
  if (!isOpen() || writeControl(V4L2_CID_VFLIP, flip) == 0) verticalFlip_ = flip;
}

void V4L2Camera::setStrobe(int value) { writeControl(strobeControl_, value); }

// The LED lights only if the aimer is enabled as well; switching off works in either case.
void V4L2Camera::setAimLed(bool on) { aimLed_.setState(on && useAimer_ ? 1 : 0); }

bool V4L2Camera::isAimEnabled() const { return aimLed_.state() == 1; }

void V4L2Camera::setAutoDetect(bool enable, int threshold) {
  std::lock_guard<std::mutex> lock(autoDetectMutex_);
  autoDetectEnabled_ = enable;
  // Without a reference line the next frame checked becomes the new reference, so rows from before
  // this call are not compared.
  referenceLine_.clear();
  autoDetectThreshold_ = threshold;
}

bool V4L2Camera::waitForBufferedFrame(int ms) {
  std::unique_lock<std::mutex> lock(frameMutex_);
  // True means that a notification or a spurious wake-up came within the time, so getFrameIndex()
  // may still return null. Frames published before the call do not count.
  return frameCondition_.wait_until(lock, std::chrono::steady_clock::now() + std::chrono::milliseconds(ms)) ==
         std::cv_status::no_timeout;
}

std::shared_ptr<FrameIndexStatus> V4L2Camera::getFrameIndex() { return takeNewestFrame(); }

std::shared_ptr<FrameIndexStatus> V4L2Camera::getUsedFrameIndex() {
  std::lock_guard<std::recursive_mutex> lock(frameIB.mutex);
  for (const std::shared_ptr<FrameIndexStatus>& f : frameIB.frames) {
    if (f->state == IN_USE) return f;
  }
  return nullptr;
}

void* V4L2Camera::getFrameIndexBufferPtr(int index) const { return buffers_.MMAddress(index); }

std::uint32_t V4L2Camera::getFrameIndexBufferSize(int index) const { return buffers_.MMBufSize(index); }

// Works in place and must run exactly once per dequeued frame: 0xFFC0 becomes 1023, and a second
// pass would reduce that to 15.
void V4L2Camera::PrepareFrame(int index) {
  auto* samples = static_cast<std::uint16_t*>(buffers_.MMAddress(index));
  const std::size_t n = static_cast<std::size_t>(width_) * height_;
  // The sensor puts its 10 bits in the upper bits of each word.
  for (std::size_t i = 0; i < n; ++i) samples[i] = static_cast<std::uint16_t>(samples[i] >> 6);
}

void V4L2Camera::checkAutoDetect(int index) {
  std::lock_guard<std::mutex> lock(autoDetectMutex_);
  if (!autoDetectEnabled_) return;
  const std::uint16_t* row = static_cast<const std::uint16_t*>(buffers_.MMAddress(index)) + kMotionRow * width_;
  // After a reset the first frame supplies the reference and the second only refreshes it, so the
  // third is the earliest that can report motion.
  if (referenceLine_.empty()) {
    referenceLine_.assign(row, row + width_);
    skipNextComparison = true;
    return;
  }
  int changed = 0;
  for (std::uint32_t x = 0; x < width_; ++x) {
    if (std::abs(static_cast<int>(row[x]) - static_cast<int>(referenceLine_[x])) >= kMotionStep) ++changed;
    // The reference follows each frame, so successive frames are compared and a slow drift in
    // brightness does not add up.
    referenceLine_[x] = row[x];
  }
  if (skipNextComparison) {
    skipNextComparison = false;
    return;
  }
  // More pixels than the threshold must change: with 10, it takes 11. The signal is raised with
  // autoDetectMutex_ held, so a handler running inside this call must not call setAutoDetect(),
  // which takes the same lock.
  if (changed > autoDetectThreshold_ && !autoMovementDetected_.blocked()) autoMovementDetected_();
  skipNextComparison = false;
}

// Returns 1 if a new exposure value was set, and 0 if nothing changed or only the split between
// gain and time moved. A frame whose measured mean is 0 also gives 1, and the pair stored in isp_
// is then written again.
int V4L2Camera::updateGainExposure(int index) {
  if (!autoGainExposure_) return 0;
  const int gain = readControl(V4L2_CID_ANALOGUE_GAIN);
  const int exposure = readControl(V4L2_CID_EXPOSURE);
  const int r = isp_.calculateGainExposure(static_cast<const std::uint16_t*>(buffers_.MMAddress(index)), gain, exposure);
  if (r == Isp::UNCHANGED) return 0;
  writeControl(V4L2_CID_ANALOGUE_GAIN, isp_.gain());
  writeControl(V4L2_CID_EXPOSURE, isp_.exposure());
  return r == Isp::NEW_EXPOSURE_VALUE ? 1 : 0;
}

void V4L2Camera::cameraGrabberThread() {
  // Has no effect if open() has already started the stream.
  streamOn();
  while (!stop_) grabOne();
}

bool V4L2Camera::grabOne() {
  v4l2_buffer b{};
  b.type = V4L2_BUF_TYPE_VIDEO_CAPTURE;
  b.memory = V4L2_MEMORY_MMAP;
  const int index = ioctl(VIDIOC_DQBUF, &b) == 0 ? static_cast<int>(b.index) : -1;
  if (index < 0 || buffers_.MMAddress(index) == nullptr) {
    // A short wait instead of spinning on a failing driver.
    if (!stop_) std::this_thread::sleep_for(std::chrono::milliseconds(2));
    return false;
  }
  // The shift comes first, because motion detection and exposure control both expect 10-bit
  // samples.
  PrepareFrame(index);
  // A quick test before taking the lock; checkAutoDetect() repeats it under the lock.
  if (autoDetectEnabled_) checkAutoDetect(index);
  updateGainExposure(index);
  // Read back after the adjustment, so the record carries the values in force from then on.
  const int exposure = readControl(V4L2_CID_EXPOSURE);
  const int gain = readControl(V4L2_CID_ANALOGUE_GAIN);

  std::shared_ptr<Requeue> requeue = requeue_;
  // The deleter holds its own reference to the Requeue object and returns the buffer before the
  // record is freed.
  std::shared_ptr<FrameIndexStatus> record(new FrameIndexStatus, [requeue](FrameIndexStatus* r) {
    requeue->Queue(r->index);
    delete r;
  });
  record->index = index;
  record->exposure = exposure;
  record->analogueGain = gain;
  record->width = width_;
  record->height = height_;
  record->pixels = static_cast<std::uint16_t*>(buffers_.MMAddress(index));
  // Both values come from the last measurement in isp_, which updateGainExposure() skips while
  // automatic exposure is off.
  record->topQuantileMean = isp_.topQuantileMean();
  record->maximum = isp_.maximum();
  record->state = FRESH;

  // Declared outside the locked block, so that the last reference, and with it the driver call in
  // the deleter, is dropped after frameIB.mutex is released.
  std::shared_ptr<FrameIndexStatus> removed;
  {
    std::lock_guard<std::recursive_mutex> lock(frameIB.mutex);
    auto& frames = frameIB.frames;
    // The frame being decoded stays: the second-oldest goes instead.
    if (frames.size() >= frameIB.limit && frames.size() >= 2 && frames.front()->state == IN_USE) std::swap(frames[0], frames[1]);
    frames.push_back(record);
    // Called with the lock held. The mutex is recursive, so code that runs from here on this
    // thread can take the new frame directly.
    frameIB.frameReady();
    if (frames.size() > frameIB.limit) {
      removed = frames.front();
      frames.pop_front();
    }
  }
  record.reset();
  removed.reset();  // back to the driver now, unless someone still reads it
  frameCondition_.notify_one();
  return true;
}
