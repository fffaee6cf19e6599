// The image commands: capture a frame, report the image-output settings, and send a frame to the
// host on the serial channel the command came from.
#pragma once

#include <functional>
#include <memory>

#include "app/channels.h"
#include "app/parameter_object.h"
#include "devices/frame_buffer.h"
#include "devices/image_transfer.h"

class SerialPort;

class ImageCapture : public ParameterObject {
 public:
  // Copies a frame into the buffer; a frame that is not there leaves the buffer as it was.
  using FrameCopy = std::function<void(FrameBuffer&)>;

  ImageCapture();
  int ExecuteCommand(unsigned code, ParamBytes params, zarn_configuration::InputStream& in,
                     zarn_configuration::OutputStream& out) override;

  // Where frames come from: a fresh one, and the one the decoder works on (the reading state
  // machine in the reader).
  void SetFrameSource(FrameCopy fresh, FrameCopy used);

  const FrameBuffer& frame() const { return *frame_; }

 private:
  bool ExecuteCommandDE0(zarn_configuration::OutputStream& out);
  bool ExecuteCommandDE1(zarn_configuration::OutputStream& out);
  bool ExecuteCommandDE6(zarn_configuration::OutputStream& out);
  bool ExecuteCommandDE8(zarn_configuration::OutputStream& out);
  // Opens the channel's tty a second time, with the line settings the channel runs at, and sends
  // the frame the copy gives; a fresh frame that does not come is not replaced by the last one.
  bool SendFrame(CommandChannel channel, const FrameCopy& copy, bool fresh);
  bool StartTransmitImage(SerialPort& port);

  std::unique_ptr<FrameBuffer> frame_;
  ImageTransfer transfer_;
  FrameCopy fresh_;
  FrameCopy used_;
};

ImageCapture& imageCapture();
