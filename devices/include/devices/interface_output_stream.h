// The one way from the reader to its host: producers on any thread queue output records, and one
// output thread writes them in order to the USB CDC port, the UART or the HID keyboard, waits out
// pauses and plays buzzer records where they stand.
//
// Used as a stream it writes straight to the current serial port from the caller's thread,
// without the queue (the replies of the memory channel and of the factory command lines).
#pragma once

#include <atomic>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "devices/safe_queue.h"
#include "devices/serial_port.h"
#include "devices/usb_hid_keyboard.h"
#include "formatting/output_record.h"
#include "settings/streams.h"

class Buzzer;

class InterfaceOutputStream : public zarn_configuration::OutputStream {
 public:
  // The factory settings' interface codes.
  static constexpr unsigned char kInterfaceUart = 0, kInterfaceUsbCdc = 9, kInterfaceUsbHid = 10;
  static constexpr unsigned kFailureBeep = 6;

  // Where the interface code comes from; read at every record and every stream write.
  using InterfaceCodeSource = unsigned char (*)();
  static void SetInterfaceCodeSource(InterfaceCodeSource source);
  static unsigned char InterfaceCode();

  static InterfaceOutputStream& getInstance();
  InterfaceOutputStream();
  explicit InterfaceOutputStream(Buzzer& buzzer);
  ~InterfaceOutputStream();

  // Queues a copy of the record; never waits for the output.
  void Push(OutputBufferData const& record);
  // Raises DCD and writes the bytes to the current serial port, the inter-character delay after
  // each byte; false when no port serves the interface or the bytes did not all go out, even after
  // one reopen.
  bool WriteSerial(std::vector<unsigned char> const& bytes);

  // Stream slots: straight to the current serial port, one reopen and retry on failure.
  bool Write(char c) override;
  // Answers 0 whatever was written, as callers of this stream have always seen it.
  unsigned Write(void const* data, unsigned size) override;
  using zarn_configuration::OutputStream::Write;
  bool Flush() override { return true; }

  // Runs f on the UART port under its lock (the line settings at start-up and after a save).
  void WithUartPort(std::function<void(SerialPort&)> const& f);
  UsbHidKeyboard& keyboard() { return keyboard_; }

 private:
  struct Port {
    Port(char const* path) : port(path, 115200, 0, 8, 0, 1000) {}
    SerialPort port;
    std::mutex lock;  // shared by the output thread and the stream slots
  };
  Port* CurrentPort();
  void outputTask();
  void Handle(OutputBufferData const& record, bool& lastSerialWriteOk);
  bool RaiseDcd(Port& port);
  // Writes bytes, reopening the port once (per record) when a write fails or comes up short.
  bool WriteAll(Port& port, unsigned char const* data, std::size_t size, bool& reopened);
  void DiscardQueued();

  Port usbCom_{"/dev/ttyGS0"};
  Port uart_{"/dev/ttyS9"};
  UsbHidKeyboard keyboard_;
  Buzzer* buzzer_;
  std::condition_variable wakeCondition_;
  std::mutex wakeMutex_;
  std::atomic<bool> running_{true};
  SafeQueue<std::shared_ptr<OutputBufferData const>> queue_;
  std::thread outputThread_;
};
