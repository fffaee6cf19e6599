/*
 * Cuts a window out of a camera frame and packs its samples into bytes, and builds the head,
 * information field and tail that wrap image data on the wire. ConvertImage checks the window with
 * WindowFits before it touches a sample and reports the size it produced, which the caller hands
 * to InformationField. Numbers in head, field and tail go out high byte first, while 10-bit
 * samples are stored low byte first.
 */
#include "devices/image_format.h"

#include <cmath>
#include <cstring>

namespace image_format {
namespace {

void Put16(unsigned char* p, std::uint32_t v) {
  p[0] = static_cast<unsigned char>(v >> 8);
  p[1] = static_cast<unsigned char>(v);
}

void Put32(unsigned char* p, std::uint32_t v) {
  Put16(p, v >> 16);
  Put16(p + 2, v);
}

}  // namespace

unsigned SettingBitsPerPixel(int bitPerPixel) {
  static const unsigned char kBpp[] = {8, 4, 1, 10};
  return bitPerPixel >= 0 && bitPerPixel < 4 ? kBpp[bitPerPixel] : 8;
}

// JPEG data has 8 bits whatever the setting says.
unsigned BitsPerPixel(const ImageOutputSettings& s) { return s.jpeg() ? 8 : SettingBitsPerPixel(s.bitPerPixel); }

// Both window ends are inclusive, so xe and ye must stay below the frame size. A skip of 0 is
// refused because the loops in ConvertImage would never advance.
bool WindowFits(const ImageOutputSettings& s, const FrameBuffer& frame) {
  if (frame.width < 1 || frame.width > FrameBuffer::kWidth || frame.height < 1 || frame.height > FrameBuffer::kHeight)
    return false;
  return s.skipX >= 1 && s.skipY >= 1 && s.xs <= s.xe && s.xe < frame.width && s.ys <= s.ye && s.ye < frame.height;
}

bool ConvertImage(const FrameBuffer& frame, const ImageOutputSettings& s, std::vector<unsigned char>& out,
                  unsigned& width, unsigned& height) {
  out.clear();
  width = height = 0;
  if (!WindowFits(s, frame)) return false;
  out.reserve(1u << 20);  // 640 x 480 x 2, the largest image, fits
  const bool tenBit = s.tenBit();
  for (unsigned y = s.ys; y <= s.ye; y += s.skipY) {
    const std::uint16_t* row = frame.samples + static_cast<std::size_t>(y) * frame.width;
    unsigned columns = 0;
    for (unsigned x = s.xs; x <= s.xe; x += s.skipX, ++columns) {
      const unsigned v = row[x];
      if (tenBit) {
        // Moves the 10 bits to the top of a 16-bit word: 0x3FF becomes 0xFFC0, stored as C0 FF.
        const unsigned shifted = (v << 6) & 0xFFFF;
        out.push_back(static_cast<unsigned char>(shifted));
        out.push_back(static_cast<unsigned char>(shifted >> 8));
      } else {
        // Drops the two lowest of the 10 bits, so 1023 becomes 255.
        out.push_back(static_cast<unsigned char>(v >> 2));
      }
    }
    // Counted, not computed, so a skip that does not divide the window is still right: xs 0, xe 9
    // and skip 4 take columns 0, 4 and 8, giving 3.
    width = columns;
    ++height;
  }
  return true;
}

void InformationField(const ImageOutputSettings& s, const FrameBuffer& frame, const ImageInfo& info,
                      unsigned char field[kInformationFieldSize]) {
  // Bytes 0, 5, 6 and 25 to 28 are not set below and go out as 0.
  std::memset(field, 0, kInformationFieldSize);
  Put32(field + 1, info.length);
  Put16(field + 7, info.width);
  Put16(field + 9, info.height);
  Put16(field + 11, s.xs);
  Put16(field + 13, s.ys);
  Put16(field + 15, s.xe);
  Put16(field + 17, s.ye);
  field[19] = static_cast<unsigned char>(s.skipX);
  field[20] = static_cast<unsigned char>(s.skipY);
  Put16(field + 21, frame.maximum);
  field[23] = static_cast<unsigned char>(BitsPerPixel(s));
  field[24] = static_cast<unsigned char>(s.format);
  static const unsigned char kFixed[] = {2, 0x7F, 1, 0xDF, 1, 1};
  std::memcpy(field + 29, kFixed, sizeof kFixed);
  // Gain factor x 100 and the exposure in microseconds, on 32-bit products as the sensor values
  // come (an unreadable control is -1).
  const std::int32_t gain100 = static_cast<std::int32_t>(static_cast<std::uint32_t>(frame.analogueGain) * 100u);
  const std::int32_t exposure1933 = static_cast<std::int32_t>(static_cast<std::uint32_t>(frame.exposure) * 1933u);
  // A gain of 16 gives 1600 >> 4 = 100, that is a factor of 1.00. The -1 of an unreadable control
  // gives -100 >> 4 = -7, sent as 0xFFF9.
  Put16(field + 35, static_cast<std::uint32_t>(gain100 >> 4));
  Put32(field + 37, static_cast<std::uint32_t>(exposure1933 / 100));
  Put16(field + 41, static_cast<std::uint32_t>(std::lround(frame.topQuantileMean)));
  Put16(field + 43, info.frames);
  field[45] = info.triggerHeld ? 1 : 0;
}

// The length counts the information field and the data, but neither this head nor the tail.
void FrameHead(std::uint16_t block, std::uint32_t length, unsigned char head[7]) {
  head[0] = kFrameStart;
  Put16(head + 1, block);
  Put32(head + 3, length);
}

void FrameTail(std::uint16_t checksum, unsigned char tail[3]) {
  Put16(tail, checksum);
  tail[2] = kFrameEnd;
}

}  // namespace image_format
