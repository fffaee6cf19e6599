// The stand-in camera behind /dev/video0: a V4L2 capture device with memory-mapped buffers that
// serves 640 x 480 frames of 10-bit samples in the upper bits of 16-bit words, from image files or
// from frames a test hands it. Gain and exposure act on brightness:
//   delivered = scene x gain x exposure / (64 x 10), clipped at 1023,
// so the camera's opening pair (64, 10) shows the scene as it is. Control writes are brought into
// the sensor's ranges (gain 16-1023, exposure 1-260 lines, flips 0-1) as its driver does.
// Until it is given frames (here, or by READERD_HOSTSIM_CAMERA: image files separated by ':'),
// the device does not exist. READERD_HOSTSIM_CAMERA_SHOW names a file holding the index of the
// picture to show (read per frame); without it the pictures are shown in turn.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace hostsim {
namespace camera {

constexpr int kWidth = 640;
constexpr int kHeight = 480;

// Forgets frames, faults, controls, the log and any open state.
void reset();

// Frames served in turn (the selected one only, once select() picked one). Files are fitted into
// the frame as the host decoding tool does; false when one of them cannot be read.
bool setImages(const std::vector<std::string>& paths);
void setFrames(const std::vector<std::vector<std::uint16_t>>& scenes);  // 640 x 480 each, 0..1023
void select(int index);  // -1: in turn

// Free-running: a frame every 10 ms. Stepped: DQBUF waits until the test releases frames.
void setStepped(bool stepped);
void step(int frames = 1);
// Waits until DQBUF was entered `calls` times in all (the caller then knows the frames before it
// were handled); false on time-out.
bool waitForDequeueCalls(int calls, int timeoutMs);

struct Faults {
  bool noCapture = false;        // capabilities without video capture
  bool noStreaming = false;      // capabilities without streaming
  bool withoutDeviceCaps = false;  // the capability word has no DEVICE_CAPS bit and is used itself
  int failMmap = -1;             // buffer index whose mapping fails, -1 none, 99 every one
  std::uint32_t bufferLength = 640 * 480 * 2;
  std::uint32_t width = 640, height = 480;
  std::uint32_t pixelFormat = 0x20303159;  // 'Y10 '
  int dequeueErrors = 0;         // so many DQBUF calls fail with EIO first
  bool failControlReads = false;  // G_CTRL fails
};
void setFaults(const Faults& faults);

// The most recent entries the log and the QBUF order keep.
constexpr std::size_t kLogEntries = 4096;
// One line per ioctl or mapping, in call order (the last kLogEntries), e.g. "QUERYCAP", "S_CTRL 0x980914 0", "G_PARM",
// "S_PARM 0x1000 1/100", "S_FMT 640x480 0x20303159", "REQBUFS 5", "QUERYBUF 2", "MMAP 2",
// "QBUF 2", "STREAMON", "DQBUF 2", "G_CTRL 0x980913", "STREAMOFF", "MUNMAP 2".
std::vector<std::string> log();
void clearLog();
// Indices in QBUF order (the buffers the camera gave back).
std::vector<int> queued();

// The current value of a control (gain 0x009e0903, exposure 0x00980911, flips, strobe 0x00981901).
int control(std::uint32_t id);
void setControl(std::uint32_t id, int value);

}  // namespace camera
}  // namespace hostsim
