// Image transfer content: conversion of the window, the information field, frames and JPEG.
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "devices/frame_buffer.h"
#include "devices/image_format.h"
#include "devices/jpeg_writer.h"
#include "settings/settings.h"
#include "settings/tree/handles.h"
#include "jpeg_check.h"
#include "settings_writer.h"

namespace image_format_test {

namespace {

using namespace image_format;

// Pins down the bytes that image output is built from: converted pixels, the information field,
// checksums and frame ends, JPEG data and the text report of the settings. Each test fills an
// ImageOutputSettings, runs one conversion step on a frame and compares the result with values
// worked out by hand or recomputed from the samples. The frames come from a shared 640 x 480
// gradient that a test may overwrite, since each call returns its own copy. The settings test
// instead reads and writes the settings tree, and needs the defaults in place when it starts.
std::unique_ptr<FrameBuffer> Gradient() {
  std::unique_ptr<FrameBuffer> f(new FrameBuffer);
  f->width = 640;
  f->height = 480;
  // A sample is the mean of a horizontal and a vertical ramp, each running from 0 to 1023, so it
  // stays within ten bits: the first sample is 0 and the last is (1023 + 1023) / 2 = 1023.
  for (unsigned y = 0; y < 480; ++y)
    for (unsigned x = 0; x < 640; ++x) f->samples[y * 640 + x] = static_cast<std::uint16_t>((x * 1023 / 639 + y * 1023 / 479) / 2);
  return f;
}

TEST(ImageFormat, InformationFieldByteForByte) {
  std::unique_ptr<FrameBuffer> f = Gradient();
  f->analogueGain = 64;          // gain 4.0
  f->exposure = 10;              // 193 us
  f->topQuantileMean = 612.5f;   // rounds to 613
  f->maximum = 1000;
  ImageOutputSettings s;
  s.xs = 1;
  s.ys = 2;
  s.xe = 638;
  s.ye = 477;
  s.skipX = 3;
  s.skipY = 4;
  ImageInfo info;
  // Four different bytes, so a swapped byte order would show.
  info.length = 0x0102A3B4;
  info.width = 213;
  info.height = 119;
  info.frames = 481;
  info.triggerHeld = true;
  unsigned char field[kInformationFieldSize];
  InformationField(s, *f, info, field);
  // Bytes beyond the 46 listed in head must be zero, so a stray write further on fails the
  // comparison too.
  std::vector<unsigned char> expected(kInformationFieldSize, 0);
  // Numbers are stored high byte first: the length in bytes 1 to 4, the width 213 in 7 and 8, the
  // window end 638 = 0x027E in 15 and 16, the frame count 481 = 0x01E1 in 43 and 44. The gain is
  // stored in hundredths: 64 * 100 >> 4 = 400 = 0x0190 in bytes 35 and 36.
  const unsigned char head[] = {0,    0x01, 0x02, 0xA3, 0xB4, 0, 0,    0, 213,  0,    119, 0,    1,
                                0,    2,    0x02, 0x7E, 0x01, 0xDD, 3, 4,  0x03, 0xE8, 8,    3,
                                0,    0,    0,    0,    2,    0x7F, 1, 0xDF, 1,   1,    0x01, 0x90,
                                0,    0,    0,    193,  0x02, 0x65, 0x01, 0xE1, 1};
  std::copy(head, head + sizeof head, expected.begin());
  EXPECT_EQ(std::vector<unsigned char>(field, field + kInformationFieldSize), expected);

  // Bits per pixel by setting and format; unreadable controls come as -1.
  struct Case {
    int bitPerPixel, format;
    unsigned char bpp;
  };
  // Settings 0, 1, 2 and 3 stand for 8, 4, 1 and 10 bits, and the unknown 7 falls back to 8.
  // Format 1 reports 8 even with setting 3, because JPEG data has 8-bit samples.
  for (const Case c : {Case{0, 3, 8}, Case{1, 3, 4}, Case{2, 0, 1}, Case{3, 4, 10}, Case{3, 1, 8}, Case{7, 3, 8}}) {
    s.bitPerPixel = c.bitPerPixel;
    s.format = c.format;
    InformationField(s, *f, info, field);
    EXPECT_EQ(field[23], c.bpp) << c.bitPerPixel << "/" << c.format;
    EXPECT_EQ(field[24], c.format);
  }
  f->analogueGain = -1;
  f->exposure = -1;
  InformationField(s, *f, info, field);
  // The shift rounds down to -7 = 0xFFF9, where a division by 16 would round to -6 = 0xFFFA.
  EXPECT_EQ(field[35] << 8 | field[36], 0xFFF9);  // -100 >> 4
  // The top byte is widened to unsigned before the shift, since 0xFF << 24 does not fit an int.
  EXPECT_EQ(static_cast<std::int32_t>(static_cast<std::uint32_t>(field[37]) << 24 | field[38] << 16 | field[39] << 8 |
                                      field[40]),
            -19);
}

TEST(ImageFormat, ConvertsTheWindowWithItsSteps) {
  std::unique_ptr<FrameBuffer> f = Gradient();
  // The two extremes at the start of row 0 serve the raw layout check at the end of the test.
  f->samples[0] = 1023;
  f->samples[1] = 1;
  struct Case {
    const char* name;
    unsigned xs, ys, xe, ye, skipX, skipY;
    int bpp;
    unsigned width, height;
    std::size_t bytes;
  };
  // Window ends are inclusive, so a side counts (end - start) / step + 1 samples. Columns 10 to 20
  // in steps of 3 are 10, 13, 16 and 19, which makes 4, and the single row 5 gives 1 whatever its
  // step.
  const Case cases[] = {
      {"8-bit full window", 0, 0, 639, 479, 1, 1, 0, 640, 480, 307200},
      {"steps of two", 0, 0, 639, 479, 2, 2, 0, 320, 240, 76800},
      {"10-bit full window", 0, 0, 639, 479, 1, 1, 3, 640, 480, 614400},
      {"4-bit setting still sends a byte per sample", 0, 0, 639, 479, 1, 1, 1, 640, 480, 307200},
      {"steps that do not divide the window", 10, 5, 20, 5, 3, 7, 0, 4, 1, 4},
      {"one pixel at the far corner", 639, 479, 639, 479, 1, 1, 3, 1, 1, 2},
  };
  for (const Case& c : cases) {
    ImageOutputSettings s;
    s.xs = c.xs, s.ys = c.ys, s.xe = c.xe, s.ye = c.ye, s.skipX = c.skipX, s.skipY = c.skipY, s.bitPerPixel = c.bpp;
    std::vector<unsigned char> out;
    unsigned w = 0, h = 0;
    ASSERT_TRUE(ConvertImage(*f, s, out, w, h)) << c.name;
    EXPECT_EQ(w, c.width) << c.name;
    EXPECT_EQ(h, c.height) << c.name;
    ASSERT_EQ(out.size(), c.bytes) << c.name;
    // Every byte against the sample it came from.
    const unsigned per = c.bpp == 3 ? 2 : 1;
    for (unsigned r = 0; r < h; ++r) {
      for (unsigned k = 0; k < w; ++k) {
        // Output row r and column k map back to the frame through the window start and the steps;
        // 640 is the row pitch of the gradient frame.
        const unsigned v = f->samples[(c.ys + r * c.skipY) * 640 + c.xs + k * c.skipX];
        const std::size_t at = (static_cast<std::size_t>(r) * w + k) * per;
        if (per == 2) {
          // Ten-bit samples are shifted to the top of a 16-bit word and sent low byte first,
          // unlike the numbers of the information field.
          ASSERT_EQ(out[at] | out[at + 1] << 8, (v << 6) & 0xFFFF) << c.name << " " << r << "," << k;
        } else {
          // Eight-bit output keeps the top eight of the ten bits, so 1023 becomes 255 and values
          // below 4 become 0.
          ASSERT_EQ(out[at], v >> 2) << c.name << " " << r << "," << k;
        }
      }
    }
  }
  // The raw sample layout of 10-bit mode: 1023 -> C0 FF, 1 -> 40 00.
  ImageOutputSettings s;
  s.bitPerPixel = 3;
  s.xe = 1;
  s.ye = 0;
  std::vector<unsigned char> out;
  unsigned w, h;
  ASSERT_TRUE(ConvertImage(*f, s, out, w, h));
  EXPECT_EQ(out, (std::vector<unsigned char>{0xC0, 0xFF, 0x40, 0x00}));
}

TEST(ImageFormat, RefusesWindowsOutsideTheFrame) {
  struct Case {
    const char* name;
    unsigned frameWidth, frameHeight, xs, ys, xe, ye, skipX, skipY;
  };
  // The end 640 is already outside a frame 640 wide. A frame larger than the 640 x 480 buffer is
  // refused even when the window itself would fit, and an empty frame has no valid window at all.
  const Case cases[] = {
      {"x end past the frame", 640, 480, 0, 0, 640, 479, 1, 1},
      {"y end past the frame", 640, 480, 0, 0, 639, 480, 1, 1},
      {"x start after x end", 640, 480, 10, 0, 9, 479, 1, 1},
      {"y start after y end", 640, 480, 0, 10, 639, 9, 1, 1},
      {"x step 0", 640, 480, 0, 0, 639, 479, 0, 1},
      {"y step 0", 640, 480, 0, 0, 639, 479, 1, 0},
      {"window wider than a smaller frame", 320, 240, 0, 0, 320, 100, 1, 1},
      {"window taller than a smaller frame", 320, 240, 0, 0, 100, 240, 1, 1},
      {"empty frame", 0, 0, 0, 0, 0, 0, 1, 1},
      {"frame wider than the buffer", 641, 480, 0, 0, 639, 479, 1, 1},
      {"frame taller than the buffer", 640, 481, 0, 0, 639, 479, 1, 1},
  };
  std::unique_ptr<FrameBuffer> f = Gradient();
  for (const Case& c : cases) {
    f->width = c.frameWidth;
    f->height = c.frameHeight;
    ImageOutputSettings s;
    s.xs = c.xs, s.ys = c.ys, s.xe = c.xe, s.ye = c.ye, s.skipX = c.skipX, s.skipY = c.skipY;
    // Starts filled, so the emptiness check proves that a refused conversion clears the old
    // output.
    std::vector<unsigned char> out{1, 2, 3};
    unsigned w = 7, h = 7;
    EXPECT_FALSE(WindowFits(s, *f)) << c.name;
    EXPECT_FALSE(ConvertImage(*f, s, out, w, h)) << c.name;
    EXPECT_TRUE(out.empty()) << c.name;
  }
  // A smaller frame is walked with its own width.
  f->width = 4;
  f->height = 2;
  // Rows of a small frame lie directly behind each other, so row 1 starts at sample 4. Sample i
  // holds 4 * i and converts to i; with a pitch of 640 the second row would come out as zeros.
  for (unsigned i = 0; i < 8; ++i) f->samples[i] = static_cast<std::uint16_t>(4 * i);
  ImageOutputSettings s;
  s.xe = 3;
  s.ye = 1;
  std::vector<unsigned char> out;
  unsigned w, h;
  ASSERT_TRUE(ConvertImage(*f, s, out, w, h));
  EXPECT_EQ(out, (std::vector<unsigned char>{0, 1, 2, 3, 4, 5, 6, 7}));
}

TEST(ImageFormat, FramesCarryAWeightedChecksum) {
  Checksum abc;
  abc.Add(reinterpret_cast<const unsigned char*>("abc"), 3);
  // Each byte is weighted by its position counted from 1: 97 * 1 + 98 * 2 + 99 * 3 = 590 = 0x024E.
  // Restarting the weights for the second piece below would give 97 + 98 + 198 = 393.
  EXPECT_EQ(abc.value(), 0x024E);
  // Added in pieces, the weights run on.
  Checksum pieces;
  pieces.Add(reinterpret_cast<const unsigned char*>("a"), 1);
  pieces.Add(reinterpret_cast<const unsigned char*>("bc"), 2);
  EXPECT_EQ(pieces.value(), 0x024E);
  // Modulo 65536: 1000 bytes of 0xFF sum to 255 x 500500.
  std::vector<unsigned char> ff(1000, 0xFF);
  Checksum wrap;
  wrap.Add(ff.data(), ff.size());
  EXPECT_EQ(wrap.value(), (255u * 500500u) & 0xFFFF);

  unsigned char head[7], tail[3];
  FrameHead(0x0102, 0x00010203, head);
  FrameTail(0x024E, tail);
  // The head is 0x21, the block number in two bytes and the length in four, high byte first; the
  // tail is the checksum, also high byte first, and 0x0D.
  EXPECT_EQ(std::vector<unsigned char>(head, head + 7), (std::vector<unsigned char>{0x21, 1, 2, 0, 1, 2, 3}));
  EXPECT_EQ(std::vector<unsigned char>(tail, tail + 3), (std::vector<unsigned char>{0x02, 0x4E, 0x0D}));
}

using testkit::DecodeGrey;
using testkit::Psnr;

TEST(ImageFormat, JpegOfTheEightBitFrame) {
  std::unique_ptr<FrameBuffer> f = Gradient();
  // Some detail beside the gradient: a checkerboard of 8-pixel squares in one corner.
  for (unsigned y = 0; y < 64; ++y)
    for (unsigned x = 0; x < 64; ++x) f->samples[y * 640 + x] = ((x / 8 + y / 8) % 2) ? 900 : 100;
  for (int bitPerPixel : {0, 3}) {  // JPEG takes 8-bit samples whatever the setting
    ImageOutputSettings s;
    s.format = 1;
    s.bitPerPixel = bitPerPixel;
    std::vector<unsigned char> grey, jpeg, decoded;
    unsigned w, h;
    ASSERT_TRUE(ConvertImage(*f, s, grey, w, h));
    // One byte per pixel even with the 10-bit setting, which is what the JPEG writer is given to
    // read.
    ASSERT_EQ(grey.size(), 640u * 480u);
    // The writer hands its output over byte by byte with a context pointer, so the lambda captures
    // nothing and reaches the vector through that pointer.
    ASSERT_TRUE(TooJpeg::writeJpeg(
        [](unsigned char b, void* c) { static_cast<std::vector<unsigned char>*>(c)->push_back(b); }, &jpeg, grey.data(),
        640, 480, false, 90));
    unsigned dw = 0, dh = 0;
    ASSERT_TRUE(DecodeGrey(jpeg, decoded, dw, dh));
    EXPECT_EQ(dw, 640u);
    EXPECT_EQ(dh, 480u);
    // JPEG is lossy, so the decoded image is held to a minimum likeness instead of equal bytes.
    EXPECT_GE(Psnr(grey, decoded), 35.0);
  }
  // Quality is limited to 1-100 and a low one costs fidelity, not decodability.
  std::vector<unsigned char> grey(64 * 48, 128), jpeg, decoded;
  unsigned dw, dh;
  auto sink = [](unsigned char b, void* c) { static_cast<std::vector<unsigned char>*>(c)->push_back(b); };
  ASSERT_TRUE(TooJpeg::writeJpeg(sink, &jpeg, grey.data(), 64, 48, false, 0));
  EXPECT_TRUE(DecodeGrey(jpeg, decoded, dw, dh));
  // A zero width and missing pixels are reported by the return value.
  EXPECT_FALSE(TooJpeg::writeJpeg(sink, &jpeg, grey.data(), 0, 48, false, 90));
  EXPECT_FALSE(TooJpeg::writeJpeg(sink, &jpeg, nullptr, 64, 48, false, 90));
}

}  // namespace

namespace {

using zarn_configuration::configuration::Handle;

TEST(ImageFormat, SettingsAndTheirReport) {
  auto& standard = zarn_configuration::RootAs<Handle>().output_of_image.for_standard;
  ImageOutputSettings s = image_format::CurrentSettings();
  EXPECT_EQ(image_format::Report(s), ";Trim(   0,   0, 639, 479) Sub(1,1) Bp 8 Jq 65 FfBMP  TrPART Fl(0,0) Re0\r");

  ASSERT_TRUE(testkit::SetSetting(standard.windowing.x_s, 12));
  ASSERT_TRUE(testkit::SetSetting(standard.windowing.y_e, 300));
  ASSERT_TRUE(testkit::SetSetting(standard.subsampling.skip_x, 2));
  ASSERT_TRUE(testkit::SetSetting(standard.subsampling.skip_y, 4));
  ASSERT_TRUE(testkit::SetSetting(standard.bit_per_pixel, zarn_configuration::configuration::output_of_image::bit_per_pixel_mode::BIT_10_MODE));
  ASSERT_TRUE(testkit::SetSetting(standard.quality_of_jpeg, 100));
  ASSERT_TRUE(testkit::SetSetting(standard.format, zarn_configuration::configuration::output_of_image::output_file_format::JPEG));
  ASSERT_TRUE(testkit::SetSetting(standard.data_transfer_method, zarn_configuration::configuration::output_of_image::image_transfer_type::ALL));
  ASSERT_TRUE(testkit::SetSetting(standard.order_of_image_transfer.mirror, true));  // not applied, reads 0
  s = image_format::CurrentSettings();
  EXPECT_EQ(s.xs, 12u);
  EXPECT_EQ(s.ye, 300u);
  EXPECT_EQ(s.skipX, 2u);
  EXPECT_EQ(s.skipY, 4u);
  EXPECT_TRUE(s.jpeg());
  EXPECT_EQ(s.transferMethod, 1);
  EXPECT_EQ(image_format::Report(s), ";Trim(  12,   0, 639, 300) Sub(2,4) Bp10 Jq100 FfJPEG TrALL  Fl(0,0) Re0\r");

  struct Case {
    int format, bpp;
    const char* fragment;
  };
  // Only the format and the depth change here; the quality of 100 in the fragments is still the
  // one read from the settings above. Formats 0 and 2 are printed as RES with their number.
  for (const Case c : {Case{0, 1, "Bp 4 Jq100 FfRES0"}, Case{2, 2, "Bp 1 Jq100 FfRES2"}, Case{4, 0, "Bp 8 Jq100 FfTIFF"}}) {
    s.format = c.format;
    s.bitPerPixel = c.bpp;
    EXPECT_NE(image_format::Report(s).find(c.fragment), std::string::npos) << c.fragment;
  }
}

}  // namespace

}  // namespace image_format_test
