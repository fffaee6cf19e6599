// Image transfer over a pty: the host side reads the frames, checks them and answers.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdint>
#include <map>
#include <memory>
#include <poll.h>
#include <thread>
#include <unistd.h>
#include <utility>
#include <vector>

#include "devices/image_transfer.h"
#include "devices/serial_port.h"
#include "hostsim_harness.h"
#include "image_host.h"

namespace image_transfer_test {

namespace {

using testkit::Bytes;
using testkit::Host;
using testkit::Received;

// Sends images through a serial port on a pseudo terminal while a simulated host on the other end
// collects the frames and replies to them. The fixture opens the port, and Send starts the host,
// runs the transfer and joins the host, after which a test may look at the collected frames. Two
// ways of sending are covered: blocks that are each answered and may be repeated, and one single
// frame with the information field and the whole image. Replies are scripted per block and
// attempt, and must be set before Send.
std::unique_ptr<FrameBuffer> Gradient() {
  std::unique_ptr<FrameBuffer> f(new FrameBuffer);
  f->width = 640;
  f->height = 480;
  // Each row starts 3 higher than the one above and wraps at 1024, so mixed-up rows show: row 1,
  // column 5 holds 5 + 3 = 8.
  for (unsigned y = 0; y < 480; ++y)
    for (unsigned x = 0; x < 640; ++x) f->samples[y * 640 + x] = static_cast<std::uint16_t>((x + 3 * y) % 1024);
  f->analogueGain = 64;
  f->exposure = 10;
  f->topQuantileMean = 600.4f;
  f->maximum = 1023;
  return f;
}

class Transfer : public ::testing::Test {
 protected:
  // The pseudo terminal has to exist before the port opens its path; the tests keep the master end
  // for the host.
  void SetUp() override {
    master = root.MakePty("/dev/ttyGS0");
    port.reset(new SerialPort(root.path("/dev/ttyGS0"), 115200, 0, 8, 0, 1000));
    ASSERT_TRUE(port->open());
  }

  // The host must be reading before the transfer starts, because the transfer waits for its
  // replies. The flag given to Run is true when the image comes in one frame. Join comes before
  // any look at the host's results.
  bool Send(Host& host, const FrameBuffer& frame, const ImageOutputSettings& s, bool trigger = false) {
    host.Run(s.transferMethod != 0);
    const bool ok = transfer.StartTransmitImage(*port, frame, s, trigger);
    host.Join();
    EXPECT_FALSE(host.broken);
    return ok;
  }

  // Declared first and so destroyed last, after the transfer and the port that use a device inside
  // it.
  testkit::HostsimRoot root;
  int master = -1;
  std::unique_ptr<SerialPort> port;
  ImageTransfer transfer;
};

TEST_F(Transfer, BlocksOfOneRowEachAcknowledged) {
  std::unique_ptr<FrameBuffer> frame = Gradient();
  ImageOutputSettings s;  // full window, steps 1, 8-bit, in blocks
  Host host(master);
  ASSERT_TRUE(Send(host, *frame, s, true));
  // The header frame is block 0, and the 480 rows follow as blocks 1 to 480.
  ASSERT_EQ(host.frames.size(), 481u);
  // The header: the information field alone, reporting 481 frames and the held trigger.
  unsigned char field[image_format::kInformationFieldSize];
  image_format::ImageInfo info;
  info.length = 307200;
  info.width = 640;
  info.height = 480;
  info.frames = 481;
  info.triggerHeld = true;
  // The expected field comes from the same function the transfer relies on, so this checks the
  // values passed in and not the byte layout.
  image_format::InformationField(s, *frame, info, field);
  EXPECT_EQ(host.frames[0].block, 0);
  EXPECT_EQ(host.frames[0].payload, Bytes(field, field + sizeof field));
  for (int b = 1; b <= 480; ++b) {
    ASSERT_EQ(host.frames[b].block, b);
    ASSERT_EQ(host.frames[b].payload.size(), 640u);
    for (int x = 0; x < 640; x += 37) ASSERT_EQ(host.frames[b].payload[x], frame->samples[(b - 1) * 640 + x] >> 2);
  }
}

TEST_F(Transfer, RepliesDecideEachFrame) {
  std::unique_ptr<FrameBuffer> frame = Gradient();
  ImageOutputSettings s;
  s.xe = 9;  // 10 x 8 samples of 10 bits: 160 bytes in 16 blocks of the image width
  s.ye = 7;
  s.bitPerPixel = 3;
  // The reply to one sending of a block, with attempts counted from 0. Sendings without an entry
  // are acknowledged.
  struct Reply {
    int block, attempt;
    char reply;
  };
  struct Case {
    const char* name;
    std::vector<Reply> replies;
    bool ok;
    std::vector<int> blocks;  // block numbers as sent
  };
  const std::vector<int> all = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16};
  // A block is sent at most three times: two NAKs still leave a last chance, the third ends the
  // transfer with false. ETB (0x17) and CAN (0x18) end it at once, while '-' makes the host stay
  // silent.
  const Case cases[] = {
      {"every block acknowledged", {}, true, all},
      {"NAK twice on block 5: sent three times", {{5, 0, 0x15}, {5, 1, 0x15}}, true,
       {0, 1, 2, 3, 4, 5, 5, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16}},
      {"a third NAK fails", {{5, 0, 0x15}, {5, 1, 0x15}, {5, 2, 0x15}}, false, {0, 1, 2, 3, 4, 5, 5, 5}},
      {"another byte is a NAK", {{2, 0, 'x'}}, true, {0, 1, 2, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16}},
      {"ETB abandons", {{3, 0, 0x17}}, false, {0, 1, 2, 3}},
      {"CAN abandons at the header", {{0, 0, 0x18}}, false, {0}},
      {"the header is repeated too", {{0, 0, 0x15}}, true,
       {0, 0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16}},
      {"silence is answered by repeating", {{16, 0, '-'}}, true, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 16}},
  };
  // All cases share one port and one transfer object, so a case that ends early must not disturb
  // the next.
  for (const Case& c : cases) {
    Host host(master);
    for (const Reply& r : c.replies) host.Answer(r.block, r.attempt, r.reply);
    EXPECT_EQ(Send(host, *frame, s), c.ok) << c.name;
    std::vector<int> blocks;
    for (const Received& r : host.frames) blocks.push_back(r.block);
    EXPECT_EQ(blocks, c.blocks) << c.name;
    // Repeats carry the same bytes.
    for (std::size_t i = 1; i < host.frames.size(); ++i) {
      if (host.frames[i].block == host.frames[i - 1].block) {
        EXPECT_EQ(host.frames[i].payload, host.frames[i - 1].payload) << c.name;
      }
    }
  }
  // 10-bit samples: (s << 6) low byte first; the last block holds the rest.
  Host host(master);
  ASSERT_TRUE(Send(host, *frame, s));
  // The second sample is 8, so it is sent as 8 << 6 = 0x0200, the bytes 00 02.
  const unsigned s00 = frame->samples[0] << 6, s10 = frame->samples[640 + 5] << 6;
  EXPECT_EQ(host.frames[1].payload[0], s00 & 0xFF);
  EXPECT_EQ(host.frames[1].payload[1], s00 >> 8);
  EXPECT_EQ(host.frames[4].payload[0], s10 & 0xFF);  // row 1, column 5: byte 30, the start of block 4
  EXPECT_EQ(host.frames[4].payload[1], s10 >> 8);
  // The frame count includes the header: 1 + 16 blocks.
  EXPECT_EQ(host.frames[0].payload[43] << 8 | host.frames[0].payload[44], 17);
}

TEST_F(Transfer, AllAtOnceFailsOnlyOnCancel) {
  std::unique_ptr<FrameBuffer> frame = Gradient();
  ImageOutputSettings s;
  s.transferMethod = 1;
  s.skipX = 2;
  s.skipY = 2;
  // ACK, NAK, silence and CAN in turn; only the last makes the transfer fail.
  for (const char reply : {'\x06', '\x15', '-', '\x18'}) {
    Host host(master);
    host.Answer(0, 0, reply);
    EXPECT_EQ(Send(host, *frame, s), reply != 0x18) << int(reply);
    ASSERT_EQ(host.frames.size(), 1u);  // never repeated
    const Bytes& p = host.frames[0].payload;
    // The field takes 256 bytes, followed by 320 x 240 samples of one byte.
    ASSERT_EQ(p.size(), 256u + 76800u);
    EXPECT_EQ(p[43] << 8 | p[44], 1);                       // one frame
    EXPECT_EQ(p[7] << 8 | p[8], 320);                       // width
    EXPECT_EQ(p[9] << 8 | p[10], 240);                      // height
    // With steps of 2, column 1 of image row 1 is column 2 of frame row 2.
    EXPECT_EQ(p[256 + 320 + 1], frame->samples[2 * 640 + 2] >> 2);  // row 1, column 1 of the image
  }
  // JPEG: the data is one baseline JPEG and the field says 8 bits.
  s.format = 1;
  s.quality = 90;
  s.skipX = s.skipY = 1;
  Host host(master);
  ASSERT_TRUE(Send(host, *frame, s));
  const Bytes& p = host.frames[0].payload;
  const std::uint32_t length = static_cast<std::uint32_t>(p[1]) << 24 | p[2] << 16 | p[3] << 8 | p[4];
  // The length covers the JPEG data alone, without the field.
  EXPECT_EQ(length, p.size() - 256);
  EXPECT_EQ(p[23], 8);
  EXPECT_EQ(p[24], 1);
  // A JPEG stream opens with the marker FF D8 and closes with FF D9.
  EXPECT_EQ(p[256], 0xFF);
  EXPECT_EQ(p[257], 0xD8);
  EXPECT_EQ(p[p.size() - 2], 0xFF);
  EXPECT_EQ(p[p.size() - 1], 0xD9);
  // The transfer keeps the image data without the field in front of it.
  EXPECT_EQ(transfer.output(), Bytes(p.begin() + 256, p.end()));
}

TEST_F(Transfer, NothingIsSentForABadFrameOrWindow) {
  std::unique_ptr<FrameBuffer> frame = Gradient();
  ImageOutputSettings wide;
  wide.xe = 640;
  ImageOutputSettings noStep;
  noStep.skipY = 0;
  FrameBuffer empty;  // width and height 0
  // No host is running here: a refused image must return before a byte is written, and the poll
  // below gives any stray byte 100 ms to arrive.
  EXPECT_FALSE(transfer.StartTransmitImage(*port, *frame, wide, false));
  EXPECT_FALSE(transfer.StartTransmitImage(*port, *frame, noStep, false));
  EXPECT_FALSE(transfer.StartTransmitImage(*port, empty, ImageOutputSettings(), false));
  pollfd p{master, POLLIN, 0};
  EXPECT_EQ(::poll(&p, 1, 100), 0);
}

}  // namespace

}  // namespace image_transfer_test
