// The image commands on the command road: a frame from the reading side sent to the host of the
// channel the command came on, the capture and report replies, and the line left as it was.
#include <gtest/gtest.h>
#include <termios.h>

#include <memory>
#include <string>

#include "app/image_capture.h"
#include "command_road_fixture.h"
#include "devices/gpio_keyboard.h"
#include "devices/image_format.h"
#include "image_host.h"
#include "jpeg_check.h"
#include "settings_writer.h"

namespace image_capture_test {

namespace {

using apptest::Esc;
using apptest::Send;
using apptest::TheDevice;
using testkit::Bytes;
using testkit::Host;
namespace image = zarn_configuration::configuration::output_of_image;

void Fill(FrameBuffer& f, unsigned step) {
  f.width = 640;
  f.height = 480;
  for (unsigned y = 0; y < 480; ++y)
    for (unsigned x = 0; x < 640; ++x) f.samples[y * 640 + x] = static_cast<std::uint16_t>((step * x + 3 * y) % 1024);
  f.analogueGain = 80;
  f.exposure = 260;
  f.topQuantileMean = 611.5f;
  f.maximum = 1019;
}

class ImageCommands : public ::testing::Test {
 protected:
  void SetUp() override {
    apptest::FreshReader();
    fresh.reset(new FrameBuffer);
    used.reset(new FrameBuffer);
    Fill(*fresh, 1);
    Fill(*used, 5);
    imageCapture().SetFrameSource([this](FrameBuffer& f) { ++freshCopies, f = *fresh; },
                                  [this](FrameBuffer& f) { ++usedCopies, f = *used; });
  }
  void TearDown() override { imageCapture().SetFrameSource(nullptr, nullptr); }

  // Runs a command on the channel with a host answering the transfer; answers the channel's reply.
  std::string Transfer(CommandChannel channel, const std::string& command, Host& host, bool allAtOnce = false) {
    host.Run(allAtOnce);
    const std::string reply = Send(channel, Esc(command));
    host.Join();
    EXPECT_FALSE(host.broken) << command;
    return reply;
  }

  auto& Standard() { return apptest::Tree().output_of_image.for_standard; }

  std::unique_ptr<FrameBuffer> fresh, used;
  int freshCopies = 0, usedCopies = 0;
};

TEST_F(ImageCommands, De8SendsAFreshFrameInBlocksOnUsbCom) {
  GpioKeyboard::keysPressed_ = 1;  // the trigger held
  Host host(TheDevice().usb);
  host.Answer(5, 0, 0x15);
  host.Answer(5, 1, 0x15);
  const std::string reply = Transfer(CHANNEL_USBCOM, "[DE8Q1", host);
  GpioKeyboard::keysPressed_ = 0;
  EXPECT_EQ(reply, "");  // nothing but the transfer on the line
  EXPECT_EQ(freshCopies, 1);
  EXPECT_EQ(usedCopies, 0);
  ASSERT_EQ(host.frames.size(), 483u);  // header, 480 blocks, block 5 twice more

  // The information field, byte for byte.
  Bytes field(256, 0);
  const unsigned char head[] = {0, 0, 0x04, 0xB0, 0x00, 0, 0, 0x02, 0x80, 0x01, 0xE0, 0, 0, 0, 0, 0x02, 0x7F, 0x01,
                                0xDF, 1, 1, 0x03, 0xFB, 8, 3, 0, 0, 0, 0, 2, 0x7F, 1, 0xDF, 1, 1,
                                0x01, 0xF4,              // gain 80 x 100 >> 4 = 500
                                0, 0, 0x13, 0xA1,        // 260 lines x 1933 / 100 = 5025 us
                                0x02, 0x64,              // 611.5 rounds to 612
                                0x01, 0xE1,              // 481 frames
                                1};                      // the trigger
  std::copy(std::begin(head), std::end(head), field.begin());
  EXPECT_EQ(host.frames[0].block, 0);
  EXPECT_EQ(host.frames[0].payload, field);

  // Every row of the fresh frame as 8-bit samples, block by block; block 5 repeated as asked.
  std::size_t i = 1;
  for (int b = 1; b <= 480; ++b) {
    for (int repeat = 0; repeat < (b == 5 ? 3 : 1); ++repeat, ++i) {
      ASSERT_EQ(host.frames[i].block, b);
      Bytes row(640);
      for (unsigned x = 0; x < 640; ++x) row[x] = static_cast<unsigned char>(fresh->samples[(b - 1) * 640 + x] >> 2);
      ASSERT_EQ(host.frames[i].payload, row) << "block " << b;
    }
  }

  // Without its Q pair the command is still being collected: nothing is captured or sent.
  EXPECT_EQ(Send(CHANNEL_USBCOM, Esc("[DE8")).find('!'), std::string::npos);
  EXPECT_EQ(freshCopies, 1);
}

TEST_F(ImageCommands, SettingsShapeThePayload) {
  struct Case {
    const char* name;
    unsigned skip;
    image::bit_per_pixel_mode::Enum bpp;
    image::output_file_format::Enum format;
    unsigned width, height, length, bppField;
  };
  const Case cases[] = {
      {"skips 2/2", 2, image::bit_per_pixel_mode::BIT_8_MODE, image::output_file_format::BMP, 320, 240, 76800, 8},
      {"10-bit", 1, image::bit_per_pixel_mode::BIT_10_MODE, image::output_file_format::BMP, 640, 480, 614400, 10},
      {"JPEG", 1, image::bit_per_pixel_mode::BIT_10_MODE, image::output_file_format::JPEG, 640, 480, 0, 8},
  };
  ASSERT_TRUE(testkit::SetSetting(Standard().data_transfer_method, image::image_transfer_type::ALL));
  ASSERT_TRUE(testkit::SetSetting(Standard().quality_of_jpeg, 90));
  for (const Case& c : cases) {
    ASSERT_TRUE(testkit::SetSetting(Standard().subsampling.skip_x, c.skip));
    ASSERT_TRUE(testkit::SetSetting(Standard().subsampling.skip_y, c.skip));
    ASSERT_TRUE(testkit::SetSetting(Standard().bit_per_pixel, c.bpp));
    ASSERT_TRUE(testkit::SetSetting(Standard().format, c.format));
    Host host(TheDevice().usb);
    Transfer(CHANNEL_USBCOM, "[DE8Q0", host, true);
    ASSERT_EQ(host.frames.size(), 1u) << c.name;
    const Bytes& p = host.frames[0].payload;
    const std::uint32_t length = static_cast<std::uint32_t>(p[1]) << 24 | p[2] << 16 | p[3] << 8 | p[4];
    EXPECT_EQ(length, p.size() - 256) << c.name;
    if (c.length != 0) {
      EXPECT_EQ(length, c.length) << c.name;
    }
    EXPECT_EQ(p[7] << 8 | p[8], static_cast<int>(c.width)) << c.name;
    EXPECT_EQ(p[9] << 8 | p[10], static_cast<int>(c.height)) << c.name;
    EXPECT_EQ(p[23], c.bppField) << c.name;
    EXPECT_EQ(p[43] << 8 | p[44], 1) << c.name;
    const unsigned s = fresh->samples[c.skip * 640 + c.skip];  // row 1, column 1 of the image
    if (c.format == image::output_file_format::JPEG) {
      // Pixels, not bytes: the decoded image against the 8-bit frame.
      Bytes decoded, eight(640 * 480);
      unsigned w = 0, h = 0;
      ASSERT_TRUE(testkit::DecodeGrey(Bytes(p.begin() + 256, p.end()), decoded, w, h));
      EXPECT_EQ(w, 640u);
      EXPECT_EQ(h, 480u);
      for (std::size_t i = 0; i < eight.size(); ++i) eight[i] = static_cast<unsigned char>(fresh->samples[i] >> 2);
      EXPECT_GE(testkit::Psnr(eight, decoded), 35.0);
    } else if (c.bpp == image::bit_per_pixel_mode::BIT_10_MODE) {
      EXPECT_EQ(p[256 + 2 * (640 + 1)], (s << 6) & 0xFF) << c.name;
      EXPECT_EQ(p[256 + 2 * (640 + 1) + 1], (s << 6) >> 8) << c.name;
    } else {
      EXPECT_EQ(p[256 + c.width + 1], s >> 2) << c.name;
    }
  }
}

TEST_F(ImageCommands, CaptureAndReportReplies) {
  // DE0 captures a fresh frame and sends nothing else.
  EXPECT_EQ(Send(CHANNEL_USBCOM, Esc("[DE0")), "OK Capture\r");
  EXPECT_EQ(freshCopies, 1);
  EXPECT_EQ(imageCapture().frame().samples[641], fresh->samples[641]);

  // On the memory channel DE1 only replies and DE8 is handled without a word; the host's lines
  // stay quiet.
  apptest::MemoryStream().text.clear();
  Send(CHANNEL_MEMORY, Esc("[DE1"));
  EXPECT_EQ(apptest::MemoryStream().text, "OK Capture\r");
  apptest::MemoryStream().text.clear();
  Send(CHANNEL_MEMORY, Esc("[DE8Q1"));
  EXPECT_EQ(apptest::MemoryStream().text, "");
  EXPECT_EQ(apptest::Drain(TheDevice().usb, 50) + apptest::Drain(TheDevice().uart, 50), "");
  EXPECT_EQ(freshCopies, 1);
  EXPECT_EQ(usedCopies, 0);

  EXPECT_EQ(Send(CHANNEL_USBCOM, Esc("[DE6")),
            ";Trim(   0,   0, 639, 479) Sub(1,1) Bp 8 Jq 65 FfBMP  TrPART Fl(0,0) Re0\r");
  ASSERT_TRUE(testkit::SetSetting(Standard().windowing.x_s, 7));
  ASSERT_TRUE(testkit::SetSetting(Standard().windowing.y_e, 99));
  ASSERT_TRUE(testkit::SetSetting(Standard().subsampling.skip_y, 3));
  ASSERT_TRUE(testkit::SetSetting(Standard().quality_of_jpeg, 90));
  ASSERT_TRUE(testkit::SetSetting(Standard().format, image::output_file_format::JPEG));
  ASSERT_TRUE(testkit::SetSetting(Standard().data_transfer_method, image::image_transfer_type::ALL));
  ASSERT_TRUE(testkit::SetSetting(Standard().order_of_image_transfer.mirror, true));
  EXPECT_EQ(Send(CHANNEL_UART, Esc("[DE6")),
            ";Trim(   7,   0, 639,  99) Sub(1,3) Bp 8 Jq 90 FfJPEG TrALL  Fl(0,0) Re0\r");
}

TEST_F(ImageCommands, RefusedFramesSendNothing) {
  apptest::UniversalResponse(true);  // so that the refusal shows
  struct Case {
    const char* name;
    unsigned width, height;
  };
  for (const Case c : {Case{"no frame yet", 0, 0}, Case{"too wide", 641, 480}, Case{"too high", 640, 481},
                       Case{"no rows", 640, 0}}) {
    fresh->width = c.width;
    fresh->height = c.height;
    EXPECT_EQ(Send(CHANNEL_USBCOM, Esc("[DE8Q1")), "\x15") << c.name;  // the refusal alone, no frame
  }
  // A window past the frame is refused the same way.
  Fill(*fresh, 1);
  ASSERT_TRUE(testkit::SetSetting(Standard().windowing.x_e, 640));
  EXPECT_EQ(Send(CHANNEL_USBCOM, Esc("[DE8Q1")), "\x15");
  ASSERT_TRUE(testkit::SetSetting(Standard().windowing.x_e, 639));
  // A capture that brings no frame does not send the last one again.
  EXPECT_EQ(Send(CHANNEL_USBCOM, Esc("[DE0")), "OK Capture\r\x06");
  imageCapture().SetFrameSource([](FrameBuffer&) {}, nullptr);
  EXPECT_EQ(Send(CHANNEL_USBCOM, Esc("[DE8Q1")), "\x15");
  apptest::UniversalResponse(false);
}

TEST_F(ImageCommands, De1OnTheUartSendsTheUsedFrameAndKeepsTheLine) {
  Send(CHANNEL_UART, Esc("[DE6"));  // the channel's port is open, as it is from start-up
  UartSettings& uart = UartSettings::getInstance();
  uart.baudrate.value = 19200;
  updateUartSettings();
  termios before{};
  ASSERT_EQ(::tcgetattr(TheDevice().uart, &before), 0);
  ASSERT_EQ(::cfgetospeed(&before), static_cast<speed_t>(B19200));

  Host host(TheDevice().uart);
  EXPECT_EQ(Transfer(CHANNEL_UART, "[DE1", host), "");
  EXPECT_EQ(usedCopies, 1);
  EXPECT_EQ(freshCopies, 0);
  ASSERT_EQ(host.frames.size(), 481u);
  EXPECT_EQ(host.frames[1].payload[3], used->samples[3] >> 2);

  termios after{};
  ASSERT_EQ(::tcgetattr(TheDevice().uart, &after), 0);
  EXPECT_EQ(::cfgetospeed(&after), static_cast<speed_t>(B19200));
  EXPECT_EQ(::cfgetispeed(&after), static_cast<speed_t>(B19200));
  EXPECT_EQ(Send(CHANNEL_UART, Esc("Z1")), "KQLM0002\r");  // and the channel goes on
  uart.baudrate.value = uart.baudrate.defaultValue;
  updateUartSettings();
}

}  // namespace

}  // namespace image_capture_test
