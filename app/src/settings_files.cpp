/*
 * Loads, saves and resets the device's settings, which live in two files: the exported settings
 * tree and the parameter objects' JSON. A reset restores both in memory and then runs the factory
 * command lines as one command frame, so these override the defaults. Startup loads the saved
 * settings or falls back to that reset, and the serial ports are updated at the end of both
 * startup and saving.
 */
#include "app/settings_files.h"

#include <atomic>
#include <cstdio>

#include "app/channels.h"
#include "app/factory_settings.h"
#include "app/info_objects.h"
#include "app/parameter_object.h"
#include "app/storage.h"
#include "commands/evaluator.h"
#include "platform/platform.h"
#include "settings/settings.h"

namespace {

class NullOutputStream : public zarn_configuration::OutputStream {
 public:
  using zarn_configuration::OutputStream::Write;
  bool Write(char) override { return true; }
  bool Flush() override { return true; }
};

zarn_configuration::OutputStream* commandLineReplies = nullptr;
void (*uartPortHook)(unsigned, unsigned, unsigned, unsigned) = nullptr;
std::atomic<bool> defaultsRunning{false};
std::atomic<bool> defaultsQueued{false};

// The command lines come last, or the defaults would overwrite them. defaultsRunning stops a line
// that itself asks for defaults from starting the reset again.
void RunToDefault() {
  defaultsRunning = true;
  zarn_configuration::SetDefault();
  ParameterObject::SetDefaults();
  InitCommandLines();
  defaultsRunning = false;
}

void Apply(SerialPort& port, UartSettings const& s) {
  port.setBaudrate(s.baudrate.value);
  port.setParity(s.parity.value);
  port.setDatasize(s.databits.value);
  port.setStopbits(s.stopbits.value);
}

}  // namespace

void SetCommandLineReplyStream(zarn_configuration::OutputStream* stream) { commandLineReplies = stream; }
void SetUartPortHook(void (*apply)(unsigned, unsigned, unsigned, unsigned)) { uartPortHook = apply; }

// True only if both parts load; a missing properties file fails before the parameter objects are
// touched.
bool LoadActiveSettings() {
  std::FILE* file = platform::fopen(Storage::kProperties, "rb");
  if (file == nullptr) return false;
  FileInputStream in(file);
  bool const imported = zarn_configuration::Import(in);
  std::fclose(file);
  return imported && ParameterObject::DeserializeFromStorage();
}

bool DoLoadProperties() { return LoadActiveSettings(); }

bool DoSaveProperties() {
  // Exported to memory first, so a failed export leaves the stored file as it was.
  StringOutputStream out;
  if (!zarn_configuration::Export(out)) return false;
  if (!Storage::WriteAtomically(Storage::kProperties, out.text)) return false;
  ParameterObject::SerializeToStorage();
  FactorySettings::getInstance().factoryMode = false;
  updateUartSettings();
  return true;
}

void ToDefault() {
  if (defaultsRunning) return;  // a command line asked for defaults again: they are running now
  if (!InsideFrame()) {
    RunToDefault();
    return;
  }
  // The command system is still evaluating the command that asked; run once its frame has ended.
  if (defaultsQueued.exchange(true)) return;
  DeferAfterFrame(
      [] {
        // Cleared before the run, so a later request can be queued again.
        defaultsQueued = false;
        RunToDefault();
      },
      true);
}

// Builds ESC, the common line, the line for the active interface, the user line and a carriage
// return. The user line comes last, so its commands run after the others.
std::string CommandLinesFrame() {
  FactorySettings const& factory = FactorySettings::getInstance();
  std::string frame(1, '\x1B');
  frame += factory.CommandLine(FactorySettings::LINE_COMMON);
  switch (factory.interfaceCode) {
    case FactorySettings::kUart: frame += factory.CommandLine(FactorySettings::LINE_UART); break;
    case FactorySettings::kUsbHid: frame += factory.CommandLine(FactorySettings::LINE_USB_HID); break;
    case FactorySettings::kUsbCom: frame += factory.CommandLine(FactorySettings::LINE_USB_COM); break;
    default: break;
  }
  frame += factory.CommandLine(FactorySettings::LINE_USER);
  frame += '\r';
  return frame;
}

void InitCommandLines() {
  std::string const frame = CommandLinesFrame();
  // The lines are kept data that a label may have written: they never run with a host's rights,
  // whichever channel or event starts them.
  LabelRightsScope labelRights;
  // Swallows the replies when no reply stream has been set.
  NullOutputStream none;
  zarn_configuration::MemoryInputStream in(frame.data(), static_cast<unsigned>(frame.size()));
  zarn_configuration::Evaluate(in, commandLineReplies != nullptr ? *commandLineReplies : none);
}

void updateUartSettings() {
  UartSettings const& s = UartSettings::getInstance();
  Apply(uartInputStream().port(), s);
  Apply(uartOutputstream().port(), s);
  if (uartPortHook != nullptr) uartPortHook(s.baudrate.value, s.parity.value, s.databits.value, s.stopbits.value);
}

bool LoadSettingsAtStartup() {
  Storage::RemoveLeftovers();
  // Must come before ToDefault, whose command lines are taken from FactorySettings.
  FactorySettings::getInstance().LoadModelConfig();
  ParameterObject::DeserializeFromStorage();
  bool const saved = LoadActiveSettings();
  if (!saved) ToDefault();
  updateUartSettings();
  return saved;
}
