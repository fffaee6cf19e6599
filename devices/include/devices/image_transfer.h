// Sends a frame to the host on a serial port: all in one frame, or in blocks of one image row's
// width that the host acknowledges one by one.
#pragma once

#include <cstdint>
#include <vector>

#include "devices/frame_buffer.h"
#include "devices/image_format.h"

class SerialPort;

class ImageTransfer {
 public:
  static constexpr unsigned char kAck = 0x06;
  static constexpr unsigned char kNak = 0x15;
  static constexpr unsigned char kEtb = 0x17;
  static constexpr unsigned char kCan = 0x18;
  static constexpr int kReplyTimeoutMs = 1000;
  static constexpr int kAttempts = 3;
  static constexpr std::size_t kPiece = 4096;

  // Converts the frame as the settings say and sends it; true when the host took it. Nothing is
  // sent for a frame or window that does not fit.
  bool StartTransmitImage(SerialPort& port, const FrameBuffer& frame, const ImageOutputSettings& settings,
                          bool triggerHeld);

  // The image data of the last transfer, as sent.
  const std::vector<unsigned char>& output() const { return output_; }

 private:
  bool StartTransmitProtocol(SerialPort& port);
  bool TransmitAllAtOnce(SerialPort& port);
  bool TransmitPartial(SerialPort& port);
  bool TransmitHeader(SerialPort& port, unsigned frames);
  bool TransmitImageBlock(SerialPort& port, std::uint16_t block, const unsigned char* data, std::size_t n);
  bool WriteFrame(SerialPort& port, std::uint16_t block, const unsigned char* field, const unsigned char* data,
                  std::size_t n);
  // Reads the host's answer to one frame: 1 taken, 0 send again, -1 abandoned.
  int Reply(SerialPort& port);
  static void JpegOutput(unsigned char byte, void* context);

  const FrameBuffer* frame_ = nullptr;
  ImageOutputSettings settings_;
  bool triggerHeld_ = false;
  image_format::ImageInfo info_;
  std::vector<unsigned char> work_;
  std::vector<unsigned char> output_;
};
