// A tty with its line settings, the DCD modem line and a wake pipe that lets close() end a
// reader blocked in readByte().
#pragma once

#include <atomic>
#include <cstdint>
#include <string>

#include "devices/file.h"

class SerialPort : public File {
 public:
  SerialPort() = default;
  SerialPort(const std::string& path, std::uint32_t baudrate, std::uint8_t parity,
             std::uint8_t datasize, std::uint8_t stopbits, std::uint32_t readTimeoutMs);
  ~SerialPort() override;

  bool open();
  int close();

  bool UpdateIoSettings();
  bool setBaudrate(std::uint32_t baudrate);
  bool setParity(std::uint8_t parity);
  bool setDatasize(std::uint8_t datasize);
  bool setStopbits(std::uint8_t stopbits);

  std::uint32_t baudrate() const { return baudrate_; }
  std::uint8_t parity() const { return parity_; }
  std::uint8_t datasize() const { return datasize_; }
  std::uint8_t stopbits() const { return stopbits_; }

  // 0-255, or -1 on time-out, close from another thread, or a failed read. 0xFFFF waits forever.
  int readByte(std::uint16_t timeoutMs);
  bool writeByte(unsigned char byte);
  bool setDcd(bool on);

 private:
  bool Apply();

  std::uint32_t baudrate_ = 9600;
  std::uint8_t datasize_ = 8;
  std::uint8_t parity_ = 0;
  std::uint8_t stopbits_ = 0;
  std::uint32_t readTimeoutMs_ = 1000;
  // Read by a blocked reader while another thread closes the port.
  std::atomic<int> wakeRead_{-1};
  std::atomic<int> wakeWrite_{-1};
};
