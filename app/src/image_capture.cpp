/*
 * Answers the image commands DE0, DE1, DE6 and DE8. DE1 and DE8 fill the shared frame buffer
 * through one of the two copy functions given to SetFrameSource and send it over a second
 * descriptor on the serial device. DE0 only acknowledges and refreshes the buffer, and DE6 writes
 * a report of the current settings. A false result from a command's method reaches the caller as
 * NOT_HANDLED.
 */
#include "app/image_capture.h"

#include <string>

#include "devices/gpio_keyboard.h"
#include "devices/image_format.h"
#include "devices/serial_port.h"

namespace {

MenuCommandItem const imageCaptureMenuCommandItem[] = {
    {CommandCode("DE0"), 0, 2}, {CommandCode("DE1"), 0, 4}, {CommandCode("DE6"), 0, 0}, {CommandCode("DE8"), 1, 4},
    {0, 0, 0},
};

const char kCaptured[] = "OK Capture\r";

}  // namespace

ImageCapture& imageCapture() {
  static ImageCapture object;
  return object;
}

// The buffer is allocated once and shared by the commands, so its contents outlast the command
// that filled it.
ImageCapture::ImageCapture() : ParameterObject(PARAMETER_IMAGE_CAPTURE, ""), frame_(new FrameBuffer) {
  SetCommandTable(imageCaptureMenuCommandItem);
}

void ImageCapture::SetFrameSource(FrameCopy fresh, FrameCopy used) {
  fresh_ = std::move(fresh);
  used_ = std::move(used);
}

int ImageCapture::ExecuteCommand(unsigned code, ParamBytes, zarn_configuration::InputStream&,
                                 zarn_configuration::OutputStream& out) {
  bool done = false;
  switch (code) {
    case CommandCode("DE0"): done = ExecuteCommandDE0(out); break;
    case CommandCode("DE1"): done = ExecuteCommandDE1(out); break;
    case CommandCode("DE6"): done = ExecuteCommandDE6(out); break;
    case CommandCode("DE8"): done = ExecuteCommandDE8(out); break;
    default: break;
  }
  return done ? HANDLED : NOT_HANDLED;
}

bool ImageCapture::ExecuteCommandDE0(zarn_configuration::OutputStream& out) {
  if (CheckInterfaceOutputStreamType(out) == CHANNEL_NONE) return false;
  // The acknowledgement goes out before the copy, so the host gets it even when no frame source is
  // set.
  out.Write(kCaptured);
  if (fresh_) fresh_(*frame_);
  return true;
}

bool ImageCapture::ExecuteCommandDE1(zarn_configuration::OutputStream& out) {
  const CommandChannel channel = CheckInterfaceOutputStreamType(out);
  switch (channel) {
    case CHANNEL_NONE: return false;
    // SendFrame knows only the UART and USB devices, so the memory channel gets the text and no
    // image.
    case CHANNEL_MEMORY: out.Write(kCaptured); return true;
    default: return SendFrame(channel, used_, false);
  }
}

bool ImageCapture::ExecuteCommandDE8(zarn_configuration::OutputStream& out) {
  const CommandChannel channel = CheckInterfaceOutputStreamType(out);
  switch (channel) {
    case CHANNEL_NONE: return false;
    case CHANNEL_MEMORY: return true;
    default: return SendFrame(channel, fresh_, true);
  }
}

bool ImageCapture::ExecuteCommandDE6(zarn_configuration::OutputStream& out) {
  out.Write(image_format::Report(image_format::CurrentSettings()).c_str());
  return true;
}

bool ImageCapture::SendFrame(CommandChannel channel, const FrameCopy& copy, bool fresh) {
  // Opening a tty applies its line settings to the line itself: the second descriptor must carry
  // the channel's own, or the channel would be left at another speed.
  const SerialPort& line = channel == CHANNEL_UART ? uartOutputstream().port() : usbComOutputstream().port();
  SerialPort port(channel == CHANNEL_UART ? "/dev/ttyS9" : "/dev/ttyGS0", line.baudrate(), line.parity(),
                  line.datasize(), line.stopbits(), ImageTransfer::kReplyTimeoutMs);
  if (!port.open()) return false;
  // A capture that brings no frame must not pass off the last one as new: the empty buffer is
  // refused.
  if (fresh) frame_->width = frame_->height = 0;
  // With fresh false the old dimensions stay, so a copy that writes nothing leaves the previous
  // frame to be sent.
  if (copy) copy(*frame_);
  const bool sent = StartTransmitImage(port);
  port.close();
  return sent;
}

bool ImageCapture::StartTransmitImage(SerialPort& port) {
  // Bit 0 of the mask is sampled once, before the transfer: a mask of 3 gives true, a mask of 2
  // false.
  const bool triggerHeld = (GpioKeyboard::keysPressed_.load() & 1u) != 0;
  return transfer_.StartTransmitImage(port, *frame_, image_format::CurrentSettings(), triggerHeld);
}
