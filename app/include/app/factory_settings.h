// What identifies one manufactured reader and how it is attached to its host, the model file
// /data/factory, and the factory commands.
#pragma once

#include <atomic>
#include <cstdint>
#include <mutex>
#include <string>

#include "app/parameter_object.h"
#include "base/sigs.h"

// Holds the reader's identity, its host interface code and one command line per eCommandLine
// entry, and offers factory commands to the shared parameter-object dispatch through
// ExecuteCommand. Other threads may read the atomic fields directly, while the plain strings and
// selectedLine rely on the evaluation lock. Code that must react to a return to defaults registers
// a slot through ConnectSetToDefault.
class FactorySettings : public ParameterObject {
 public:
  // LINE_COUNT sizes both the defaults table and commandLines_, so a new line goes before it.
  enum eCommandLine { LINE_COMMON = 0, LINE_USER = 1, LINE_UART = 2, LINE_USB_HID = 3, LINE_USB_COM = 4, LINE_COUNT = 5 };
  // These codes are not line indexes: kUsbHid is 10, while LINE_USB_HID is 3.
  static constexpr unsigned char kUart = 0, kUsbCom = 9, kUsbHid = 10;
  static char const* const DEFAULT_CMD_LINES[LINE_COUNT];
  static char const* const CMD_LINE_FILTER_LIST;
  static constexpr std::uint32_t kProgramModel = 0xFFFFFFFFu;

  static FactorySettings& getInstance();
  FactorySettings();

  int ExecuteCommand(unsigned code, ParamBytes params, zarn_configuration::InputStream& in,
                     zarn_configuration::OutputStream& out) override;
  void Serialize(rapidjson::Document& document) const override;
  bool Deserialize(rapidjson::Document& document) override;
  void Deserialize(rapidjson::Value const& value) override;

  // Returns a reference, so copy the text if it must outlast a later change.
  std::string const& CommandLine(int line) const;
  bool CommandLine(int line, std::string const& text);
  static bool FilterCommandLine(ParamBytes params, std::string& text);
  bool LoadModelConfig();
  bool SaveModelConfig();

  void ConnectSetToDefault(std::function<void()> slot) { setToDefaultSignal_.connect(std::move(slot)); }

  // Read by other threads without a lock, hence atomic.
  std::atomic<bool> factoryMode{false};
  // Each atomic stands alone: a thread reading two of them can see one new value and one old.
  std::atomic<unsigned char> interfaceCode{kUart};
  std::atomic<bool> hallSensor{false};
  std::atomic<bool> externalTriggerActiveLevel{false};
  // Written only by commands under the evaluation lock and at start-up.
  std::string model;
  std::string configuration;
  std::string serialNumber;
  std::uint8_t selectedLine = 0;

 private:
  bool ExecuteProgramFactoryDefaults(ParamBytes const& params);
  bool ExecuteProgramSerialNumber(ParamBytes const& params);
  bool ExecuteInterface(unsigned char code);
  bool ExecuteCommandZW(zarn_configuration::OutputStream& out);
  bool SetLine(int line, ParamBytes const& params, bool mustStore);
  void ApplyConfiguration();

  std::mutex loaderMutex_;
  std::string commandLines_[LINE_COUNT];
  std::string const emptyLine_;
  sigs::Signal<void()> setToDefaultSignal_;
  sigs::Signal<void()> saveCustomDefaultSignal_;
  sigs::Signal<void()> loadCustomDefaultSignal_;
};
