/*
 * Answers identification and single-letter commands, and ties the UART and USB settings to the
 * configuration tree. ScannerInfo replies with text, much of it drawn from FactorySettings, the
 * firmware id and the chip id file. SingleMenuCmd works the buzzer, LEDs and trigger, with the
 * tree's acceptance flags deciding whether anything happens. UartSettings and UsbSettings attach
 * themselves to their tree nodes when constructed and read the tree in Update, whose result says
 * whether the values are accepted.
 */
#include "app/info_objects.h"

#include <cstdio>
#include <fcntl.h>

#include "app/channels.h"
#include "app/factory_settings.h"
#include "app/reading_hooks.h"
#include "devices/buzzer.h"
#include "devices/indicator_leds.h"
#include "platform/platform.h"
#include "settings/settings.h"
#include "settings/tree/handles.h"

namespace {

zarn_configuration::configuration::Handle& Tree() {
  return zarn_configuration::RootAs<zarn_configuration::configuration::Handle>();
}

MenuCommandItem const scannerInfoMenuCommandItem[] = {
    {CommandCode("Z1"), 0, 0},  {CommandCode("Z3"), 0, 0},  {CommandCode("ZA"), 0, 0},
    {CommandCode("YV"), 0, 0},  {CommandCode("EFK"), 1, 1}, {CommandCode("FEL"), 0, 0},
    {0, 0, 0},
};

MenuCommandItem const singleMenuCmdItem[] = {
    {'A', 0, 0}, {'B', 0, 0}, {'E', 0, 0}, {'L', 0, 0}, {'N', 0, 0}, {'O', 0, 0}, {'Y', 0, 0}, {'Z', 0, 0}, {0, 0, 0},
};

// An unknown code gives an empty string, which the callers treat differently: Z3 puts "Unknown" in
// its place, EFK passes it on as it is.
std::string InterfaceLine(unsigned char code) {
  switch (code) {
    case FactorySettings::kUsbCom: return "USB-COM\r";
    case FactorySettings::kUsbHid: return "USB-HID\r";
    case FactorySettings::kUart: return "UART\r";
    default: return std::string();
  }
}

}  // namespace

ScannerInfo& scannerInfo() {
  static ScannerInfo object;
  return object;
}

SingleMenuCmd& singleMenuCmd() {
  static SingleMenuCmd object;
  return object;
}

ScannerInfo::ScannerInfo() : ParameterObject(PARAMETER_SCANNER_INFO, "scannerinfo") {
  SetCommandTable(scannerInfoMenuCommandItem);
}

// The formatted id is kept in sid_, so later calls skip the file. If the file cannot be opened or
// does not hold four hex words, the id becomes 32 zeros; that is kept as well, so there is no
// second attempt.
bool ScannerInfo::GetSid() {
  if (!sid_.empty()) return true;
  unsigned words[4] = {0, 0, 0, 0};
  int const fd = platform::open(kChipIdPath, O_RDONLY);
  if (fd >= 0) {
    char text[51] = {};
    // At most 50 of the 51 bytes are filled, which leaves room for the terminator at index n even
    // after a full read. A failed read returns -1 and is treated as empty text.
    ssize_t const n = platform::read(fd, text, 50);
    platform::close(fd);
    text[n > 0 ? n : 0] = '\0';  // the file's bytes need not end in a NUL
    // All four words must parse: after a partial match the words already stored are zeroed again,
    // so half an id is not reported.
    if (std::sscanf(text, "%08x %08x %08x %08x", &words[0], &words[1], &words[2], &words[3]) != 4) {
      words[0] = words[1] = words[2] = words[3] = 0;
    }
  }
  // Four words of eight hex digits make 32 characters plus the terminator. The words 1, 2, 3 and 4
  // give 00000001000000020000000300000004.
  char formatted[33];
  std::snprintf(formatted, sizeof formatted, "%08x%08x%08x%08x", words[0], words[1], words[2], words[3]);
  sid_ = formatted;
  return true;
}

bool ScannerInfo::ExecuteCommandEFK(ParamBytes const& params) {
  FactorySettings& factory = FactorySettings::getInstance();
  // The first parameter selects the reply; a value outside 0 to 5 returns false, which
  // ExecuteCommand turns into NOT_HANDLED.
  switch (getQValue(params, 1)) {
    case 0:
      DoStringToOutputStream(factory.model + "\r");
      return true;
    case 1:
      DoStringToOutputStream(std::string(kFirmwareId) + "\r");
      return true;
    case 2:
      DoStringToOutputStream(InterfaceLine(factory.interfaceCode));
      return true;
    case 3:
      DoStringToOutputStream("SR\r");
      return true;
    case 4:
      // Must come before sid_ is used, which is empty until the first call.
      GetSid();
      DoStringToOutputStream(sid_ + "\r");
      return true;
    case 5:
      // An empty serial number is answered with a fixed text instead of a bare carriage return.
      DoStringToOutputStream(factory.serialNumber.empty() ? std::string("no serial\r") : factory.serialNumber + "\r");
      return true;
    default:
      return false;
  }
}

int ScannerInfo::ExecuteCommand(unsigned code, ParamBytes params, zarn_configuration::InputStream&,
                                zarn_configuration::OutputStream&) {
  switch (code) {
    case CommandCode("Z1"):
      DoStringToOutputStream(std::string(kFirmwareId) + "\r");
      return HANDLED;
    case CommandCode("Z3"): {
      std::string line = InterfaceLine(FactorySettings::getInstance().interfaceCode);
      if (line.empty()) line = "Unknown\r";
      DoStringToOutputStream(std::string("Version:   ") + kFirmwareId + "\rInterface: " + line);
      return HANDLED;
    }
    case CommandCode("ZA"): {
      std::string text;
      // Printable ASCII from space to tilde: 0x7E - 0x20 + 1 = 95 characters.
      for (int c = 0x20; c <= 0x7E; ++c) text.push_back(static_cast<char>(c));
      DoStringToOutputStream(text + "\r");
      return HANDLED;
    }
    case CommandCode("YV"): {
      // A keyboard host would take the line feed as a key of its own.
      bool const dropLineFeed = GetInterfaceOutputStreamByThread() == CHANNEL_MEMORY &&
                                FactorySettings::getInstance().interfaceCode == FactorySettings::kUsbHid;
      // The first character is NUL, so the text has to stay a std::string; read as a C string it
      // would be empty. It holds 32 bytes, or 31 without the line feed, before the carriage return
      // is added.
      std::string text;
      for (int c = 0; c < 0x20; ++c) {
        if (c != 0x0A || !dropLineFeed) text.push_back(static_cast<char>(c));
      }
      DoStringToOutputStream(text + "\r");
      return HANDLED;
    }
    case CommandCode("EFK"):
      return ExecuteCommandEFK(params) ? HANDLED : NOT_HANDLED;
    case CommandCode("FEL"): {
      // Reboots the reader (never with a label's rights: ParseAll refuses it first).
      char const* const argv[] = {"/usr/bin/modeflip", nullptr};
      // The result of the process is not looked at: the command counts as handled either way.
      platform::runProcess(argv[0], argv);
      return HANDLED;
    }
    default:
      return NOT_HANDLED;
  }
}

SingleMenuCmd::SingleMenuCmd() : ParameterObject(PARAMETER_SINGLE_MENU_CMD, "singlemenucmd") {
  SetCommandTable(singleMenuCmdItem);
}

int SingleMenuCmd::ExecuteCommand(unsigned code, ParamBytes, zarn_configuration::InputStream&,
                                  zarn_configuration::OutputStream&) {
  // The flags and the LED time are read anew for each command, so a changed setting applies from
  // the next command on.
  auto& acceptance = Tree().universal_acceptance;
  unsigned const ledTime = Tree().indicator.led.good_read.time.Get();
  switch (code) {
    case 'A':
      // Replies with the ASCII ACK byte whatever the acceptance flags say.
      DoStringToOutputStream(std::string(1, '\x06'));
      return HANDLED;
    case 'B':
      // With its flag off, a command does nothing but still returns HANDLED, so it is not taken
      // for an unknown one. The LED and trigger cases below follow the same rule.
      if (acceptance.buzzer_command.Get()) Buzzer::getInstance().play(2, 127);
      return HANDLED;
    case 'E':
      if (acceptance.buzzer_command.Get()) Buzzer::getInstance().play(1, 127);
      return HANDLED;
    case 'L':
      if (acceptance.led_command.Get()) IndicatorLeds::getInstance().doAction(2, ledTime);
      return HANDLED;
    case 'N':
      if (acceptance.led_command.Get()) IndicatorLeds::getInstance().doAction(1, ledTime);
      return HANDLED;
    case 'O':
      if (acceptance.led_command.Get()) IndicatorLeds::getInstance().doAction(3, ledTime);
      return HANDLED;
    case 'Y':
      if (acceptance.trigger_command.Get()) reading_hooks::SoftwareTrigger(false);
      return HANDLED;
    case 'Z':
      if (acceptance.trigger_command.Get()) reading_hooks::SoftwareTrigger(true);
      return HANDLED;
    default:
      return NOT_HANDLED;
  }
}

UartSettings& UartSettings::getInstance() {
  static UartSettings instance;
  return instance;
}

UartSettings::UartSettings() : ParameterObject(PARAMETER_UART_SETTINGS, "uartsettings") {
  // The destructor's Delete undoes this Push, so both must name the same node.
  Tree().interface.uart.Push(*this);
}

UartSettings::~UartSettings() { Tree().interface.uart.Delete(*this); }

// Copies the four UART values out of the tree only if all of them are acceptable. The check stands
// before the first assignment, so a refusal leaves the previous set whole. For example 9600, 8, 0,
// 0 is taken, while 9600, 8, 3, 0 is refused because parity codes end at 2.
bool UartSettings::Update() {
  auto& uart = Tree().interface.uart;
  auto const rate = static_cast<std::uint32_t>(uart.baud_rate.Get());
  auto const bits = static_cast<unsigned>(uart.data_bit.Get());
  // Unsigned on purpose for the range checks: a negative value would become a very large one and
  // fail the upper bound.
  auto const parityCode = static_cast<unsigned>(uart.parity_bit.Get());
  auto const stopCode = static_cast<unsigned>(uart.stop_bit.Get());
  static std::uint32_t const rates[] = {600, 1200, 2400, 4800, 9600, 19200, 38400, 57600, 115200};
  bool rateOk = false;
  for (std::uint32_t r : rates) rateOk = rateOk || r == rate;
  if (!rateOk || (bits != 7 && bits != 8) || parityCode >= 3 || stopCode >= 2) return false;
  baudrate.value = rate;
  databits.value = static_cast<std::uint8_t>(bits);
  parity.value = static_cast<std::uint8_t>(parityCode);
  stopbits.value = static_cast<std::uint8_t>(stopCode);
  return true;
}

UsbSettings& UsbSettings::getInstance() {
  static UsbSettings instance;
  return instance;
}

UsbSettings::UsbSettings() : ParameterObject(PARAMETER_USB_SETTINGS, "usbcomsettings") {
  Tree().interface.usb_com.Push(*this);
}

UsbSettings::~UsbSettings() { Tree().interface.usb_com.Delete(*this); }

// Copies nothing; the answer is false as long as the win10_ms_driver flag is on.
bool UsbSettings::Update() { return !Tree().interface.usb_com.win10_ms_driver.enable.Get(); }
