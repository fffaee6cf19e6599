// The image commands and their settings as a host sends them (windows, steps, bit depth, format,
// JPEG quality, transfer method), then the frame those settings cut, sample and encode.
//
// Input: bytes 0-1 frame width (1 + v % 700), bytes 2-3 frame height (1 + v % 520), byte 4 a
// pattern seed; the rest is what the host sends on USB CDC.
//
// Property: a window that does not fit the frame is refused and converts nothing; one that fits
// gives exactly the samples it covers, inside the frame; the report is one line; nothing reads or
// writes outside a buffer.
#include <cstring>
#include <memory>

#include "app_support.h"
#include "devices/frame_buffer.h"
#include "devices/image_format.h"
#include "devices/jpeg_writer.h"
#include "fuzz_support.h"

namespace {

void Count(unsigned char, void* context) { ++*static_cast<std::size_t*>(context); }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 5) return 0;
  fuzz::app::FreshReader();
  static FrameBuffer* frame = new FrameBuffer;
  frame->width = 1 + (data[0] | data[1] << 8) % 700;
  frame->height = 1 + (data[2] | data[3] << 8) % 520;
  for (unsigned i = 0; i < FrameBuffer::kSamples; i += 97) frame->samples[i] = static_cast<std::uint16_t>((i * data[4]) & 0x3FF);

  fuzz::app::Channel(CHANNEL_USBCOM).Feed(std::string(reinterpret_cast<const char*>(data + 5), size - 5));

  ImageOutputSettings const s = image_format::CurrentSettings();
  std::string const report = image_format::Report(s);
  FUZZ_CHECK(!report.empty() && report.back() == '\r' && report.find('\r') == report.size() - 1, report);
  std::vector<unsigned char> out;
  unsigned width = 0, height = 0;
  bool const fits = image_format::WindowFits(s, *frame);
  bool const converted = image_format::ConvertImage(*frame, s, out, width, height);
  FUZZ_CHECK(fits == converted, "a window that fits is refused, or one that does not is converted");
  if (!converted) {
    FUZZ_CHECK(out.empty(), "a refused window converted something");
    return 0;
  }
  FUZZ_CHECK(width >= 1 && height >= 1 && width <= frame->width && height <= frame->height,
             std::to_string(width) + "x" + std::to_string(height));
  std::size_t const bytes = std::size_t{width} * height * (s.tenBit() ? 2 : 1);
  FUZZ_CHECK(out.size() == bytes, std::to_string(out.size()) + " bytes for " + std::to_string(bytes));
  image_format::ImageInfo info;
  info.width = width;
  info.height = height;
  info.length = static_cast<std::uint32_t>(out.size());
  unsigned char field[image_format::kInformationFieldSize];
  image_format::InformationField(s, *frame, info, field);
  if (s.jpeg() && std::size_t{width} * height <= 64 * 1024) {
    std::size_t encoded = 0;
    FUZZ_CHECK(TooJpeg::writeJpeg(Count, &encoded, out.data(), static_cast<unsigned short>(width),
                                  static_cast<unsigned short>(height), false, static_cast<unsigned char>(s.quality)),
               "a converted window does not encode");
    FUZZ_CHECK(encoded > 0, "an empty JPEG");
  }
  return 0;
}
