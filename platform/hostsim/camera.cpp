// The stand-in V4L2 camera: capability, parameters, format, memory-mapped buffers with the
// queue/dequeue cycle, controls, a paced frame source and injected faults.
#include "hostsim/camera.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <fcntl.h>
#include <linux/videodev2.h>
#include <map>
#include <mutex>
#include <sys/mman.h>
#include <unistd.h>

#include "device.h"
#include "imagefile/load_frame.h"

namespace hostsim {
namespace camera {
namespace {

constexpr std::uint32_t kStrobe = 0x00981901;
// The offset is only a key: QUERYBUF and DQBUF hand out i * kOffsetStep and Mmap divides it back,
// so 2097152 means buffer 2. These places must keep using the same step.
constexpr off_t kOffsetStep = 1 << 20;  // buffer i is mapped at offset i MiB
constexpr int kMaxBuffers = 8;
// Counted from stream start or the latest delivery, and used only while the camera is not stepped.
constexpr auto kFramePeriod = std::chrono::milliseconds(10);
// Inclusive limits that S_CTRL clamps to: an exposure of 300 is stored as 260. A control without
// an entry, such as kStrobe, keeps whatever value is set.
const std::map<std::uint32_t, std::pair<int, int>> kRanges = {
    {V4L2_CID_ANALOGUE_GAIN, {16, 1023}}, {V4L2_CID_EXPOSURE, {1, 260}}, {V4L2_CID_HFLIP, {0, 1}}, {V4L2_CID_VFLIP, {0, 1}}};

// One frame buffer. `queued` is true exactly while the buffer's index stands in Camera::ready, so
// code that changes one must change the other.
struct Buffer {
  void* memory = nullptr;  // anonymous mapping of `length` bytes, owned here
  std::uint32_t length = 0;
  bool queued = false;
  // Set by Mmap and cleared by Munmap. It is a flag, not a count, and while it is set REQBUFS
  // answers EBUSY.
  bool mapped = false;
};

using Clock = std::chrono::steady_clock;

// The one camera's state, shared by the reader's calls and the test controls below. Its members
// are used with `mutex` held, and the helper methods expect the caller to hold it already. A
// change that could end a wait in Dequeue or waitForDequeueCalls must notify `changed`.
struct Camera {
  Camera() { ResetControls(); }

  std::mutex mutex;
  std::condition_variable changed;
  // Set once scenes have been supplied, and from then on the environment is not consulted until
  // reset().
  bool configured = false;
  std::vector<std::vector<std::uint16_t>> scenes;
  // A negative value cycles through the scenes; otherwise it is an index, taken modulo the number
  // of scenes.
  int selected = -1;
  std::size_t next = 0;
  std::string showFile;  // READERD_HOSTSIM_CAMERA_SHOW: a file naming the scene to show, read per frame
  bool stepped = false;
  // A running total like `delivered`: in stepped mode a frame is due while released > delivered.
  long released = 0;   // frames a stepped test let through
  long delivered = 0;
  int dequeueCalls = 0;
  Faults faults;
  // The most recent entries only: a reader left running logs a few lines per frame for ever.
  std::deque<std::string> log;
  // History of accepted QBUF calls. Unlike `ready`, it keeps an index after the buffer has been
  // dequeued.
  std::deque<int> queuedOrder;
  std::map<std::uint32_t, int> controls;
  v4l2_captureparm parm{};
  bool open = false;
  int openFd = -1;
  bool streaming = false;
  Buffer buffers[kMaxBuffers];
  // Only buffers[0] to buffers[bufferCount - 1] have memory, so index checks go against this and
  // not kMaxBuffers.
  int bufferCount = 0;
  std::deque<int> ready;  // queued buffer indices, oldest first
  Clock::time_point lastFrame{};
  std::uint32_t sequence = 0;

  void Log(const std::string& line) {
    log.push_back(line);
    if (log.size() > kLogEntries) log.pop_front();
  }

  // The keys set here are also the list of known controls: G_CTRL and S_CTRL refuse any other id.
  // Gain 64 times exposure 10 is 640, the divisor in Fill, so with these defaults a scene's 10-bit
  // samples keep their level.
  void ResetControls() {
    controls = {{V4L2_CID_ANALOGUE_GAIN, 64}, {V4L2_CID_EXPOSURE, 10}, {V4L2_CID_HFLIP, 0},
                {V4L2_CID_VFLIP, 0},          {kStrobe, 0}};
  }

  // Unmaps the memory whether or not a reader still has it mapped, so callers must check `mapped`
  // first where that matters. `ready` is emptied too, or Dequeue would pick an index that has no
  // memory behind it.
  void FreeBuffers() {
    for (int i = 0; i < bufferCount; ++i) {
      if (buffers[i].memory != nullptr) ::munmap(buffers[i].memory, buffers[i].length);
      buffers[i] = Buffer();
    }
    bufferCount = 0;
    ready.clear();
  }

  // The scene index the show file holds, -1 without one (a driving program steps the pictures so).
  int ShownScene() const {
    // A missing file, an unreadable number and a negative number all leave the choice to
    // `selected` or the cycle in Fill.
    if (showFile.empty()) return -1;
    FILE* f = std::fopen(showFile.c_str(), "r");
    if (f == nullptr) return -1;
    int index = -1;
    if (std::fscanf(f, "%d", &index) != 1) index = -1;
    std::fclose(f);
    return index;
  }

  // The next scene through the brightness model, into buffer i as the sensor writes it.
  void Fill(int i) {
    auto* out = static_cast<std::uint16_t*>(buffers[i].memory);
    // Bounded by the buffer as well as by the frame, because the buffer length comes from the
    // faults and may be shorter than a frame. Each sample takes two bytes.
    const std::size_t samples = std::min<std::size_t>(buffers[i].length / 2, std::size_t{kWidth} * kHeight);
    // 64-bit on purpose: a 16-bit sample times gain 1023 and exposure 260 can reach about 17
    // billion, beyond 32 bits.
    const std::int64_t gain = controls[V4L2_CID_ANALOGUE_GAIN], exposure = controls[V4L2_CID_EXPOSURE];
    const std::vector<std::uint16_t>* scene = nullptr;
    if (!scenes.empty()) {
      const int shown = ShownScene();
      // The show file wins over select(), which wins over cycling, and `next` advances only when
      // cycling. The modulo keeps a large index valid: 5 with three scenes shows scene 2.
      const std::size_t k = shown >= 0      ? static_cast<std::size_t>(shown) % scenes.size()
                            : selected >= 0 ? static_cast<std::size_t>(selected) % scenes.size()
                                            : next++ % scenes.size();
      scene = &scenes[k];
    }
    auto model = [&](std::int64_t s) {
      // Brightness grows with gain times exposure and clips at 1023. A sample of 500 at gain 128
      // and exposure 10 gives 1000, stored as 64000 because the 10 bits sit at the top of the
      // 16-bit word.
      const std::int64_t level = std::max<std::int64_t>(0, std::min<std::int64_t>(1023, s * gain * exposure / 640));
      return static_cast<std::uint16_t>(level << 6);
    };
    // The model per 10-bit level once a frame, not a division per sample (100 frames a second
    // while the reader runs).
    std::uint16_t table[1024];
    for (int s = 0; s < 1024; ++s) table[s] = model(s);
    for (std::size_t p = 0; p < samples; ++p) {
      // Without a scene, or past the end of a short one, the sensor sees black.
      const std::uint16_t s = scene != nullptr && p < scene->size() ? (*scene)[p] : 0;
      // A sample above the 10-bit range would index past the table, so it goes through the model
      // directly.
      out[p] = s < 1024 ? table[s] : model(s);
    }
  }
};

Camera& camera() {
  static Camera c;
  return c;
}

// Loads the colon-separated pictures once, with the mutex held by Open. Entries that are empty or
// fail to load are skipped; if none loads, the camera stays unconfigured and the next Open tries
// again.
bool ConfiguredFromEnvironment(Camera& c) {
  if (c.configured) return true;
  const char* files = std::getenv("READERD_HOSTSIM_CAMERA");
  if (files == nullptr || files[0] == '\0') return false;
  std::vector<std::vector<std::uint16_t>> scenes;
  std::string list(files);
  for (std::size_t at = 0; at <= list.size();) {
    std::size_t end = list.find(':', at);
    if (end == std::string::npos) end = list.size();
    std::vector<std::uint16_t> frame;
    if (end > at && imagefile::LoadCameraFrame(list.substr(at, end - at), frame)) scenes.push_back(std::move(frame));
    at = end + 1;
  }
  if (scenes.empty()) return false;
  const char* show = std::getenv("READERD_HOSTSIM_CAMERA_SHOW");
  c.showFile = show != nullptr ? show : "";
  c.scenes = std::move(scenes);
  c.configured = true;
  return true;
}

std::string Hex(std::uint32_t v) {
  char text[16];
  std::snprintf(text, sizeof text, "0x%x", v);
  return text;
}

// Sets errno and returns -1, so a method can refuse a call in one statement as a system call
// would.
int Fail(int error) {
  errno = error;
  return -1;
}

class CameraDevice : public Device {
 public:
  // Claims each path with this ten-character prefix, though Open accepts only /dev/video0 and
  // answers ENOENT for the rest.
  bool Serves(const std::string& path) const override { return path.compare(0, 10, "/dev/video") == 0; }

  bool Open(Descriptor& d, mode_t) override {
    Camera& c = camera();
    std::lock_guard<std::mutex> lock(c.mutex);
    if (d.path != "/dev/video0" || !ConfiguredFromEnvironment(c)) {
      errno = ENOENT;
      return false;
    }
    // Opening /dev/null yields a genuine descriptor number from the kernel; the camera's data
    // never passes through it.
    d.fd = ::open("/dev/null", O_RDWR | O_CLOEXEC);
    if (d.fd < 0) return false;
    c.open = true;
    c.openFd = d.fd;
    return true;
  }

  ssize_t Read(const Descriptor&, void*, std::size_t) override { return Fail(EINVAL); }
  ssize_t Write(const Descriptor&, const void*, std::size_t) override { return Fail(EINVAL); }

  int Ioctl(const Descriptor&, unsigned long request, void* argument) override {
    // STREAMON and STREAMOFF are let through here so that they are logged before their own null
    // check refuses them.
    if (argument == nullptr && request != VIDIOC_STREAMON && request != VIDIOC_STREAMOFF) return Fail(EFAULT);
    Camera& c = camera();
    // A unique_lock, since DQBUF has to release the mutex while it waits for a frame.
    std::unique_lock<std::mutex> lock(c.mutex);
    switch (request) {
      case VIDIOC_QUERYCAP: {
        c.Log("QUERYCAP");
        auto& cap = *static_cast<v4l2_capability*>(argument);
        std::memset(&cap, 0, sizeof cap);
        std::strncpy(reinterpret_cast<char*>(cap.driver), "hostsim", sizeof cap.driver - 1);
        std::strncpy(reinterpret_cast<char*>(cap.card), "stand-in camera", sizeof cap.card - 1);
        std::uint32_t caps = (c.faults.noCapture ? 0 : V4L2_CAP_VIDEO_CAPTURE) |
                             (c.faults.noStreaming ? 0 : V4L2_CAP_STREAMING);
        if (c.faults.withoutDeviceCaps) {
          cap.capabilities = caps;
        } else {
          // The node's own capabilities are in device_caps; the word of the whole device has more.
          cap.device_caps = caps;
          cap.capabilities = V4L2_CAP_VIDEO_CAPTURE | V4L2_CAP_STREAMING | V4L2_CAP_DEVICE_CAPS;
        }
        return 0;
      }
      case VIDIOC_G_PARM: {
        c.Log("G_PARM");
        auto& p = *static_cast<v4l2_streamparm*>(argument);
        if (p.type != V4L2_BUF_TYPE_VIDEO_CAPTURE) return Fail(EINVAL);
        p.parm.capture = c.parm;
        return 0;
      }
      case VIDIOC_S_PARM: {
        auto& p = *static_cast<v4l2_streamparm*>(argument);
        c.Log("S_PARM " + Hex(p.parm.capture.capturemode) + " " + std::to_string(p.parm.capture.timeperframe.numerator) +
              "/" + std::to_string(p.parm.capture.timeperframe.denominator));
        if (p.type != V4L2_BUF_TYPE_VIDEO_CAPTURE) return Fail(EINVAL);
        c.parm = p.parm.capture;
        return 0;
      }
      case VIDIOC_S_FMT:
      case VIDIOC_G_FMT: {
        auto& f = *static_cast<v4l2_format*>(argument);
        if (request == VIDIOC_S_FMT) {
          c.Log("S_FMT " + std::to_string(f.fmt.pix.width) + "x" + std::to_string(f.fmt.pix.height) + " " +
                Hex(f.fmt.pix.pixelformat));
        } else {
          c.Log("G_FMT");
        }
        if (f.type != V4L2_BUF_TYPE_VIDEO_CAPTURE) return Fail(EINVAL);
        // The driver answers what it can do, whatever was asked.
        f.fmt.pix.width = c.faults.width;
        f.fmt.pix.height = c.faults.height;
        f.fmt.pix.pixelformat = c.faults.pixelFormat;
        f.fmt.pix.field = V4L2_FIELD_NONE;
        f.fmt.pix.bytesperline = c.faults.width * 2;
        f.fmt.pix.sizeimage = c.faults.bufferLength;
        return 0;
      }
      case VIDIOC_REQBUFS: {
        auto& r = *static_cast<v4l2_requestbuffers*>(argument);
        c.Log("REQBUFS " + std::to_string(r.count));
        if (r.type != V4L2_BUF_TYPE_VIDEO_CAPTURE || r.memory != V4L2_MEMORY_MMAP) return Fail(EINVAL);
        // Both refusals must come before FreeBuffers, which would otherwise unmap memory that a
        // stream or a reader is still using.
        if (c.streaming) return Fail(EBUSY);
        for (int i = 0; i < c.bufferCount; ++i)
          if (c.buffers[i].mapped) return Fail(EBUSY);
        c.FreeBuffers();
        // A request for 12 gets 8, and the reader learns this from r.count. A request for 0 just
        // frees the old buffers.
        const int count = std::min<int>(static_cast<int>(r.count), kMaxBuffers);
        for (int i = 0; i < count; ++i) {
          void* m = ::mmap(nullptr, c.faults.bufferLength, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
          if (m == MAP_FAILED) {
            c.FreeBuffers();
            return Fail(ENOMEM);
          }
          c.buffers[i].memory = m;
          c.buffers[i].length = c.faults.bufferLength;
          // Raised after each buffer rather than after the loop, so that FreeBuffers also releases
          // the earlier ones when a later mmap fails.
          c.bufferCount = i + 1;
        }
        r.count = static_cast<std::uint32_t>(count);
        return 0;
      }
      case VIDIOC_QUERYBUF:
      case VIDIOC_QBUF:
      case VIDIOC_DQBUF:
        return Buffers(c, lock, request, *static_cast<v4l2_buffer*>(argument));
      case VIDIOC_STREAMON:
      case VIDIOC_STREAMOFF: {
        const bool on = request == VIDIOC_STREAMON;
        c.Log(on ? "STREAMON" : "STREAMOFF");
        if (argument == nullptr) return Fail(EFAULT);
        if (*static_cast<int*>(argument) != V4L2_BUF_TYPE_VIDEO_CAPTURE) return Fail(EINVAL);
        if (on && c.bufferCount == 0) return Fail(EINVAL);
        c.streaming = on;
        if (!on) {
          // Every buffer comes back dequeued; a waiting DQBUF gives up.
          for (int i = 0; i < c.bufferCount; ++i) c.buffers[i].queued = false;
          c.ready.clear();
        }
        // Pacing starts here: without stepping, the first frame is due one period after STREAMON.
        c.lastFrame = Clock::now();
        c.changed.notify_all();
        return 0;
      }
      case VIDIOC_G_CTRL:
      case VIDIOC_S_CTRL: {
        auto& ctrl = *static_cast<v4l2_control*>(argument);
        const bool set = request == VIDIOC_S_CTRL;
        c.Log(std::string(set ? "S_CTRL " : "G_CTRL ") + Hex(ctrl.id) + (set ? " " + std::to_string(ctrl.value) : ""));
        auto it = c.controls.find(ctrl.id);
        if (it == c.controls.end()) return Fail(EINVAL);
        if (set) {
          // Like the sensor driver, values are brought into the control's range.
          auto range = kRanges.find(ctrl.id);
          it->second = range == kRanges.end() ? ctrl.value
                                              : std::max(range->second.first, std::min(range->second.second, ctrl.value));
        } else {
          // Checked after the lookup, so an unknown control still gives EINVAL and writes are
          // unaffected by this fault.
          if (c.faults.failControlReads) return Fail(EIO);
          ctrl.value = it->second;
        }
        return 0;
      }
      default:
        c.Log("ioctl " + Hex(static_cast<std::uint32_t>(request)));
        return Fail(ENOTTY);
    }
  }

  void* Mmap(const Descriptor&, void*, std::size_t length, int, int, off_t offset) override {
    Camera& c = camera();
    std::lock_guard<std::mutex> lock(c.mutex);
    const int i = static_cast<int>(offset / kOffsetStep);
    c.Log("MMAP " + std::to_string(i));
    // The range tests on i stand before buffers[i] is read. The remainder test also catches small
    // negative offsets, which the division rounds to buffer 0. A failMmap of 99 refuses every
    // buffer.
    if (offset % kOffsetStep != 0 || i < 0 || i >= c.bufferCount || length > c.buffers[i].length ||
        c.faults.failMmap == i || c.faults.failMmap == 99) {
      errno = EINVAL;
      return MAP_FAILED;
    }
    c.buffers[i].mapped = true;
    // The buffer's own memory is handed out without a new mapping, so what Fill writes is directly
    // visible to the reader.
    return c.buffers[i].memory;
  }

  // Finds the buffer by its exact start address and ignores the length. Only the flag is cleared;
  // the memory stays until FreeBuffers.
  int Munmap(void* address, std::size_t) override {
    Camera& c = camera();
    std::lock_guard<std::mutex> lock(c.mutex);
    for (int i = 0; i < c.bufferCount; ++i) {
      if (c.buffers[i].memory == address) {
        c.Log("MUNMAP " + std::to_string(i));
        c.buffers[i].mapped = false;
        return 0;
      }
    }
    return Fail(EINVAL);
  }

 private:
  int Buffers(Camera& c, std::unique_lock<std::mutex>& lock, unsigned long request, v4l2_buffer& b) {
    if (b.type != V4L2_BUF_TYPE_VIDEO_CAPTURE || b.memory != V4L2_MEMORY_MMAP) return Fail(EINVAL);
    if (request == VIDIOC_DQBUF) return Dequeue(c, lock, b);
    // An index too large for int turns negative here, which the check below refuses.
    const int i = static_cast<int>(b.index);
    c.Log(std::string(request == VIDIOC_QBUF ? "QBUF " : "QUERYBUF ") + std::to_string(i));
    if (i < 0 || i >= c.bufferCount) return Fail(EINVAL);
    if (request == VIDIOC_QUERYBUF) {
      b.length = c.buffers[i].length;
      b.m.offset = static_cast<std::uint32_t>(i * kOffsetStep);
      b.flags = c.buffers[i].queued ? V4L2_BUF_FLAG_QUEUED : 0;
      return 0;
    }
    // Refusing a second QBUF keeps an index from standing in `ready` twice.
    if (c.buffers[i].queued) return Fail(EINVAL);
    c.buffers[i].queued = true;
    c.ready.push_back(i);
    c.queuedOrder.push_back(i);
    if (c.queuedOrder.size() > kLogEntries) c.queuedOrder.pop_front();
    c.changed.notify_all();
    return 0;
  }

  // Blocks until a frame is due and a buffer is queued, then fills the oldest one. The waits
  // release the mutex, so streaming, stepping and the queue may have changed on waking and are
  // tested afresh each round.
  int Dequeue(Camera& c, std::unique_lock<std::mutex>& lock, v4l2_buffer& b) {
    // Counted and announced before any fault or wait, so that waitForDequeueCalls can tell a
    // reader has arrived here even while it blocks.
    ++c.dequeueCalls;
    c.changed.notify_all();
    if (c.faults.dequeueErrors > 0) {
      --c.faults.dequeueErrors;
      c.Log("DQBUF error");
      return Fail(EIO);
    }
    for (;;) {
      if (!c.streaming) return Fail(EINVAL);
      const bool frameDue = c.stepped ? c.released > c.delivered : Clock::now() >= c.lastFrame + kFramePeriod;
      if (frameDue && !c.ready.empty()) break;
      // With no buffer queued the frame time may already have passed, and waiting until that time
      // would return at once and spin. This case therefore waits for a notification, for 50 ms at
      // most.
      if (c.stepped || c.ready.empty()) {
        c.changed.wait_for(lock, std::chrono::milliseconds(50));
      } else {
        c.changed.wait_until(lock, c.lastFrame + kFramePeriod);
      }
    }
    const int i = c.ready.front();
    c.ready.pop_front();
    c.buffers[i].queued = false;
    // Filled at delivery and not at QBUF, so controls and scene choices made while the buffer was
    // queued already apply to this frame.
    c.Fill(i);
    ++c.delivered;
    // Measured from the actual delivery, so a slow reader does not build up a backlog of due
    // frames.
    c.lastFrame = Clock::now();
    c.Log("DQBUF " + std::to_string(i));
    b.index = static_cast<std::uint32_t>(i);
    b.bytesused = c.buffers[i].length;
    b.sequence = c.sequence++;
    b.field = V4L2_FIELD_NONE;
    b.flags = V4L2_BUF_FLAG_DONE;
    b.length = c.buffers[i].length;
    b.m.offset = static_cast<std::uint32_t>(i * kOffsetStep);
    return 0;
  }
};

}  // namespace

// Returns the camera to its unconfigured state and wakes a blocked Dequeue, which then fails with
// EINVAL. Addresses handed out by Mmap are invalid afterwards.
void reset() {
  Camera& c = camera();
  std::lock_guard<std::mutex> lock(c.mutex);
  c.FreeBuffers();
  c.configured = false;
  c.scenes.clear();
  c.selected = -1;
  c.next = 0;
  c.showFile.clear();
  c.stepped = false;
  c.released = c.delivered = 0;
  c.dequeueCalls = 0;
  c.faults = Faults();
  c.log.clear();
  c.queuedOrder.clear();
  c.ResetControls();
  c.parm = v4l2_captureparm();
  c.open = false;
  c.streaming = false;
  c.sequence = 0;
  c.changed.notify_all();
}

// All or nothing: one picture that fails to load leaves the present scenes in place. The mutex is
// not held here because setFrames takes it itself.
bool setImages(const std::vector<std::string>& paths) {
  std::vector<std::vector<std::uint16_t>> scenes;
  for (const std::string& p : paths) {
    std::vector<std::uint16_t> frame;
    if (!imagefile::LoadCameraFrame(p, frame)) return false;
    scenes.push_back(std::move(frame));
  }
  setFrames(scenes);
  return true;
}

// An empty list also counts as configured: the camera then opens and delivers black frames. The
// cycle restarts, but an index set by select() stays.
void setFrames(const std::vector<std::vector<std::uint16_t>>& scenes) {
  Camera& c = camera();
  std::lock_guard<std::mutex> lock(c.mutex);
  c.scenes = scenes;
  c.next = 0;
  c.configured = true;
}

void select(int index) {
  Camera& c = camera();
  std::lock_guard<std::mutex> lock(c.mutex);
  c.selected = index;
}

void setStepped(bool stepped) {
  Camera& c = camera();
  std::lock_guard<std::mutex> lock(c.mutex);
  c.stepped = stepped;
  // Forgets unused steps and frames delivered while running freely, so stepped mode starts with
  // nothing due.
  c.released = c.delivered;
  c.changed.notify_all();
}

// Steps add up: with 3 released and 3 delivered, step(2) lets exactly two more frames through.
void step(int frames) {
  Camera& c = camera();
  std::lock_guard<std::mutex> lock(c.mutex);
  c.released += frames;
  c.changed.notify_all();
}

// Compares with the total since reset(), so it returns at once when that many calls have already
// come. False means the time ran out.
bool waitForDequeueCalls(int calls, int timeoutMs) {
  Camera& c = camera();
  std::unique_lock<std::mutex> lock(c.mutex);
  return c.changed.wait_for(lock, std::chrono::milliseconds(timeoutMs), [&] { return c.dequeueCalls >= calls; });
}

// Replaces the whole set, including the errors still to be counted down. A new buffer length takes
// effect at the next REQBUFS.
void setFaults(const Faults& faults) {
  Camera& c = camera();
  std::lock_guard<std::mutex> lock(c.mutex);
  c.faults = faults;
}

std::vector<std::string> log() {
  Camera& c = camera();
  std::lock_guard<std::mutex> lock(c.mutex);
  return std::vector<std::string>(c.log.begin(), c.log.end());
}

std::vector<int> queued() {
  Camera& c = camera();
  std::lock_guard<std::mutex> lock(c.mutex);
  return std::vector<int>(c.queuedOrder.begin(), c.queuedOrder.end());
}

// An unknown id gives 0, the same as a control whose value is 0.
int control(std::uint32_t id) {
  Camera& c = camera();
  std::lock_guard<std::mutex> lock(c.mutex);
  auto it = c.controls.find(id);
  return it == c.controls.end() ? 0 : it->second;
}

}  // namespace camera

Device& cameraDevice() {
  static camera::CameraDevice device;
  return device;
}

}  // namespace hostsim
