/*
 * Converts a frame, encodes it as JPEG if asked, and sends the result over a serial port, either
 * in one frame or in numbered blocks that the host acknowledges. StartTransmitImage fills work_,
 * output_ and info_ first, because the transmit methods read them along with settings_ and frame_.
 * In the block transfer a header frame comes first, and each block waits for the host's answer
 * before the next is sent.
 */
#include "devices/image_transfer.h"

#include <thread>

#include "devices/jpeg_writer.h"
#include "devices/serial_port.h"

using image_format::kInformationFieldSize;

void ImageTransfer::JpegOutput(unsigned char byte, void* context) {
  static_cast<std::vector<unsigned char>*>(context)->push_back(byte);
}

// Keeps only a pointer to the frame, which must stay valid until the transfer returns, as
// InformationField reads it later. A window that does not fit ends the call before anything is
// sent.
bool ImageTransfer::StartTransmitImage(SerialPort& port, const FrameBuffer& frame,
                                       const ImageOutputSettings& settings, bool triggerHeld) {
  frame_ = &frame;
  settings_ = settings;
  triggerHeld_ = triggerHeld;
  info_ = image_format::ImageInfo();
  if (!image_format::ConvertImage(frame, settings, work_, info_.width, info_.height)) return false;
  if (settings.jpeg()) {
    // JpegOutput only appends, so bytes of an earlier image must go first.
    output_.clear();
    TooJpeg::writeJpeg(JpegOutput, &output_, work_.data(), static_cast<unsigned short>(info_.width),
                       static_cast<unsigned short>(info_.height), false,
                       static_cast<unsigned char>(settings.quality), false, nullptr);
  } else {
    output_ = work_;
  }
  info_.length = static_cast<std::uint32_t>(output_.size());
  info_.triggerHeld = triggerHeld;
  return StartTransmitProtocol(port);
}

bool ImageTransfer::StartTransmitProtocol(SerialPort& port) {
  return settings_.transferMethod != 0 ? TransmitAllAtOnce(port) : TransmitPartial(port);
}

// Returns 1 for taken, -1 for stop and 0 for send again; the retry loops end on the first non-zero
// answer.
int ImageTransfer::Reply(SerialPort& port) {
  const int b = port.readByte(kReplyTimeoutMs);
  if (b == kAck) return 1;
  if (b == kEtb || b == kCan) return -1;
  return 0;  // NAK, another byte or silence
}

bool ImageTransfer::WriteFrame(SerialPort& port, std::uint16_t block, const unsigned char* field,
                               const unsigned char* data, std::size_t n) {
  const std::size_t fieldSize = field != nullptr ? kInformationFieldSize : 0;
  unsigned char head[7], tail[3];
  image_format::FrameHead(block, static_cast<std::uint32_t>(fieldSize + n), head);
  // The checksum covers the field and the data, not the head.
  image_format::Checksum sum;
  if (field != nullptr) sum.Add(field, fieldSize);
  sum.Add(data, n);
  image_format::FrameTail(sum.value(), tail);
  // Write errors inside a frame are left to the host's answer.
  port.write(ByteSpan(head, sizeof head));
  if (field != nullptr) port.write(ByteSpan(field, fieldSize));
  for (std::size_t at = 0; at < n; at += kPiece) {
    const std::size_t piece = n - at < kPiece ? n - at : kPiece;
    // After a failed piece the rest is skipped but the tail is still sent, and the callers go by
    // the host's answer.
    if (port.write(ByteSpan(data + at, piece)) < 0) break;
    std::this_thread::yield();
  }
  return port.write(ByteSpan(tail, sizeof tail)) == static_cast<int>(sizeof tail);
}

bool ImageTransfer::TransmitAllAtOnce(SerialPort& port) {
  info_.frames = 1;
  unsigned char field[kInformationFieldSize];
  image_format::InformationField(settings_, *frame_, info_, field);
  WriteFrame(port, 0, field, output_.data(), output_.size());
  // One answer only: anything but a cancel counts as taken.
  return port.readByte(kReplyTimeoutMs) != kCan;
}

// The header is block 0 and carries the information field without data. A refusal from the host
// ends the attempts at once.
bool ImageTransfer::TransmitHeader(SerialPort& port, unsigned frames) {
  for (int attempt = 0; attempt < kAttempts; ++attempt) {
    info_.frames = frames;
    unsigned char field[kInformationFieldSize];
    image_format::InformationField(settings_, *frame_, info_, field);
    WriteFrame(port, 0, field, nullptr, 0);
    const int reply = Reply(port);
    if (reply != 0) return reply > 0;
  }
  return false;
}

bool ImageTransfer::TransmitImageBlock(SerialPort& port, std::uint16_t block, const unsigned char* data,
                                       std::size_t n) {
  for (int attempt = 0; attempt < kAttempts; ++attempt) {
    WriteFrame(port, block, nullptr, data, n);
    const int reply = Reply(port);
    if (reply != 0) return reply > 0;
  }
  return false;
}

bool ImageTransfer::TransmitPartial(SerialPort& port) {
  const std::size_t size = info_.width, length = output_.size();
  // Rounds up: 1000 bytes at width 640 make (1000 + 639) / 640 = 2 blocks, the second with 360
  // bytes, and 3 frames with the header. The width is at least 1 after a successful ConvertImage,
  // so the division holds.
  const std::size_t blocks = (length + size - 1) / size;
  if (!TransmitHeader(port, static_cast<unsigned>(blocks + 1))) return false;
  for (std::size_t b = 1; b <= blocks; ++b) {
    const std::size_t at = size * (b - 1);
    const std::size_t n = length - at < size ? length - at : size;
    if (!TransmitImageBlock(port, static_cast<std::uint16_t>(b), output_.data() + at, n)) return false;
  }
  return true;
}
