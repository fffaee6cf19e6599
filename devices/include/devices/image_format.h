// What an image transfer sends: the frame cut to the window and converted, the information field
// in front of it and the numbered frames that carry both.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "devices/frame_buffer.h"

// The image-output settings as they stand when a transfer starts.
struct ImageOutputSettings {
  unsigned xs = 0, ys = 0, xe = 639, ye = 479;  // inclusive window
  unsigned skipX = 1, skipY = 1;
  int bitPerPixel = 0;      // 3: 10-bit samples; otherwise 8-bit
  unsigned quality = 65;    // JPEG quality, low byte used
  int format = 3;           // 1: JPEG; otherwise the samples as they are
  int transferMethod = 0;   // nonzero: all in one frame; 0: in blocks

  bool jpeg() const { return format == 1; }
  bool tenBit() const { return bitPerPixel == 3 && !jpeg(); }
};

namespace image_format {

// The image-output settings of the reader's tree (/output_of_image/for_standard) as they stand now.
ImageOutputSettings CurrentSettings();

// The report line of the image-output settings, ending in CR; flips and photo-negative are not
// applied by the transfer and read 0.
std::string Report(const ImageOutputSettings& s);

constexpr std::size_t kInformationFieldSize = 256;
constexpr unsigned char kFrameStart = 0x21;
constexpr unsigned char kFrameEnd = 0x0D;
constexpr std::size_t kFrameOverhead = 1 + 2 + 4 + 2 + 1;

// Bits per pixel of the bit-per-pixel setting (4-bit and 1-bit are still sent as one byte per
// sample), and as the information field reports them: 8 for JPEG.
unsigned SettingBitsPerPixel(int bitPerPixel);
unsigned BitsPerPixel(const ImageOutputSettings& s);

// True when the frame has a size of 1-640 x 1-480 and the window with its steps lies inside it.
bool WindowFits(const ImageOutputSettings& s, const FrameBuffer& frame);

// Cuts and samples the window into bytes: 10-bit samples as (s << 6) low byte first, otherwise
// s >> 2. JPEG always takes 8-bit samples. Width and height are the columns and rows taken.
// False (and nothing converted) when the window does not fit the frame.
bool ConvertImage(const FrameBuffer& frame, const ImageOutputSettings& s, std::vector<unsigned char>& out,
                  unsigned& width, unsigned& height);

struct ImageInfo {
  std::uint32_t length = 0;  // bytes of image data
  unsigned width = 0, height = 0;
  unsigned frames = 1;       // frames of the transfer
  bool triggerHeld = false;
};

// The 256-byte field in front of the image data; numbers are big-endian.
void InformationField(const ImageOutputSettings& s, const FrameBuffer& frame, const ImageInfo& info,
                      unsigned char field[kInformationFieldSize]);

// Running weighted sum of a payload: byte k counts k + 1 times, modulo 65536.
class Checksum {
 public:
  void Add(const unsigned char* data, std::size_t n) {
    for (std::size_t i = 0; i < n; ++i) sum_ = static_cast<std::uint16_t>(sum_ + ++position_ * data[i]);
  }
  std::uint16_t value() const { return sum_; }

 private:
  std::uint16_t sum_ = 0;
  std::uint32_t position_ = 0;
};

// The seven bytes in front of a payload: start, block number, payload length.
void FrameHead(std::uint16_t block, std::uint32_t length, unsigned char head[7]);
// The three bytes after it: checksum and end.
void FrameTail(std::uint16_t checksum, unsigned char tail[3]);

}  // namespace image_format
