// The small parameter objects: scanner information, the one-letter commands, and the guards of
// the UART and USB CDC settings.
#pragma once

#include <cstdint>
#include <string>

#include "app/parameter_object.h"
#include "settings/observer.h"

class ScannerInfo : public ParameterObject {
 public:
  static constexpr char const* kFirmwareId = "KQLM0002";
  static constexpr char const* kChipIdPath = "/sys/devices/platform/ahb2/13540000.efuse/efuse_rw/chipid";

  ScannerInfo();
  int ExecuteCommand(unsigned code, ParamBytes params, zarn_configuration::InputStream& in,
                     zarn_configuration::OutputStream& out) override;
  bool GetSid();
  std::string const& sid() const { return sid_; }

 private:
  bool ExecuteCommandEFK(ParamBytes const& params);
  std::string sid_;
};

class SingleMenuCmd : public ParameterObject {
 public:
  SingleMenuCmd();
  int ExecuteCommand(unsigned code, ParamBytes params, zarn_configuration::InputStream& in,
                     zarn_configuration::OutputStream& out) override;
};

class UartSettings : public ParameterObject, public zarn_configuration::Observer {
 public:
  template <class T>
  struct LineParameter {
    char const* name;
    T defaultValue;
    T value;
  };

  static UartSettings& getInstance();
  UartSettings();
  ~UartSettings() override;
  // Vetoes line settings the UART cannot run with.
  bool Update() override;

  LineParameter<std::uint32_t> baudrate{"baudrate", 9600, 9600};
  LineParameter<std::uint8_t> parity{"parity", 0, 0};
  LineParameter<std::uint8_t> databits{"databits", 8, 8};
  LineParameter<std::uint8_t> stopbits{"stopbits", 0, 0};
};

class UsbSettings : public ParameterObject, public zarn_configuration::Observer {
 public:
  static UsbSettings& getInstance();
  UsbSettings();
  ~UsbSettings() override;
  // The Windows 10 driver option can never be switched on.
  bool Update() override;
};

ScannerInfo& scannerInfo();
SingleMenuCmd& singleMenuCmd();
