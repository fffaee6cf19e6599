// readerd: brings the reader up in a fixed order and then serves the USB CDC port for ever.
#include <fcntl.h>
#include <unistd.h>

#include <thread>

#include "app/channels.h"
#include "app/factory_settings.h"
#include "app/formatting_objects.h"
#include "app/image_capture.h"
#include "app/info_objects.h"
#include "app/menu_cmd_handler.h"
#include "app/menu_labels.h"
#include "app/read_barcode.h"
#include "app/reading_hooks.h"
#include "app/settings_files.h"
#include "app/storage.h"
#include "commands/command_language.h"
#include "commands/composite_executors.h"
#include "commands/simple_executors.h"
#include "devices/buzzer.h"
#include "devices/file.h"
#include "devices/gpio_keyboard.h"
#include "devices/indicator_leds.h"
#include "devices/interface_output_stream.h"
#include "formatting/formatter.h"
#include "platform/platform.h"
#include "settings/settings.h"
#include "settings/tree/handles.h"

namespace {

zarn_configuration::configuration::Handle& Tree() {
  return zarn_configuration::RootAs<zarn_configuration::configuration::Handle>();
}

unsigned char InterfaceCode() { return FactorySettings::getInstance().interfaceCode; }

// The formatter's neighbours in the reader.
class ReaderServices : public FormatterServices {
 public:
  void Push(OutputBufferData const& record) override { InterfaceOutputStream::getInstance().Push(record); }
  void IndicatorAction(int action, int durationMs) override { IndicatorLeds::getInstance().doAction(action, durationMs); }
  void PlayBuzzer(int type, int volume) override { Buzzer::getInstance().play(type, volume); }
  // The leading :: selects the function at namespace level. Without it the method would call
  // itself without end.
  unsigned char InterfaceCode() override { return ::InterfaceCode(); }
};

// Serves as the UART port hook: new line settings are carried over to the multiplexer's own port,
// which is reached only inside the WithUartPort callback.
void ApplyUartToMultiplexer(unsigned baud, unsigned parity, unsigned databits, unsigned stopbits) {
  InterfaceOutputStream::getInstance().WithUartPort([&](SerialPort& port) {
    port.setBaudrate(baud);
    port.setParity(static_cast<std::uint8_t>(parity));
    port.setDatasize(static_cast<std::uint8_t>(databits));
    port.setStopbits(static_cast<std::uint8_t>(stopbits));
  });
}

bool UartIsTerminal() {
  File probe("/dev/ttyS9");
  // O_NOCTTY keeps the device from becoming the controlling terminal of the process, and
  // O_NONBLOCK keeps the open from waiting for a carrier. A failed open counts as no terminal.
  if (!probe.open(File::eReadWrite, O_NOCTTY | O_NONBLOCK)) return false;
  bool const terminal = platform::isatty(probe.descriptor()) != 0;
  probe.close();
  return terminal;
}

}  // namespace

int main() {
  // The command language with every executor, and the objects the serial road needs; the output
  // multiplexer is reached only through getInstance(), whenever a command line first needs it.
  auto& language = zarn_configuration::GetCommandLanguage();
  zarn_configuration::InstallSimpleExecutors(language.Command());
  zarn_configuration::InstallCompositeExecutors(language.Command());
  // These four calls are made for their side effect: the first use constructs the object, and its
  // constructor installs the command table.
  scannerInfo();
  singleMenuCmd();
  dataWitchCommands();
  gs1ConversionCommands();
  // The fresh source comes first, the used one second. Both parameters have the same type, so
  // swapping them would still compile and would exchange the images that DE1 and DE8 send.
  imageCapture().SetFrameSource([](FrameBuffer& frame) { ReadBarcode::getInstance().getImage(frame); },
                                [](FrameBuffer& frame) { ReadBarcode::getInstance().getUsedImage(frame); });
  RegisterMenuParsers();
  // The formatter is given a bare pointer, so the object needs static storage to outlast each use
  // of it.
  static ReaderServices services;
  Formatter::getInstance().SetServices(&services);
  InterfaceOutputStream::SetInterfaceCodeSource(InterfaceCode);
  SetInterfaceCodeReader(InterfaceCode);
  SetMemoryReplySink([](OutputBufferData const& record) { InterfaceOutputStream::getInstance().Push(record); });
  SetCommandLineReplyStream(&InterfaceOutputStream::getInstance());
  SetMemoryReplyStream(&InterfaceOutputStream::getInstance());
  SetUartPortHook(ApplyUartToMultiplexer);
  // The ports are opened before the settings are loaded; updateUartSettings runs further down,
  // once the tree holds its values. A port that fails to open does not stop the start-up.
  usbComInputstream().port().open();
  usbComOutputstream().port().open();
  uartInputStream().port().open();
  uartOutputstream().port().open();

  // Called only to construct the two objects, so that they are attached to their tree nodes when
  // the loaded values come in.
  UartSettings::getInstance();
  UsbSettings::getInstance();
  // Has to precede any save or load request: MenuCmdHandler aborts the process when the callback
  // it needs is not set.
  MenuCmdHandler::getInstance().setLoadSavePropertiesCallback(DoLoadProperties, DoSaveProperties);
  FactorySettings::getInstance().ConnectSetToDefault(ToDefault);
  // Leftovers go before anything is read back from storage.
  Storage::RemoveLeftovers();
  FactorySettings::getInstance().LoadModelConfig();
  ParameterObject::DeserializeFromStorage();
  // A failed load is not fatal: the reader starts with the defaults instead.
  if (!LoadActiveSettings()) ToDefault();

  Buzzer::getInstance();
  GpioKeyboard& keys = GpioKeyboard::getInstance();
  keys.setKeyboardEventName("/dev/input/event0");
  keys.connectTrigger([](bool pressed) { ReadBarcode::getInstance().triggerPressedCallback(pressed); });
  // The first function answers whether menu mode is on, the second passes on a software trigger.
  // Commands reach ReadBarcode only through these hooks, so they are set before any channel is
  // served.
  reading_hooks::Set([] { return ReadBarcode::getInstance().menuMode(); },
                     [](bool on) { ReadBarcode::getInstance().softwareTrigger(on); });
  keys.connectAimWakeup([](bool pressed) { ReadBarcode::getInstance().wakeupPressedCallback(pressed); });
  if (FactorySettings::getInstance().hallSensor) {
    keys.connectHallEffect([](bool active) { ReadBarcode::getInstance().hallSensorActiveCallback(active); });
  }
  // Comes after the connect calls, so that the first key event already finds its receivers.
  keys.start();
  ReadBarcode::getInstance().setupBarcodeImager();
  updateUartSettings();
  InterfaceOutputStream& output = InterfaceOutputStream::getInstance();

  // The captured reference names the singleton, not an object on main's stack, so the detached
  // thread can go on using it.
  std::thread([&output] {
    platform::setThreadName("MEMORY");
    handle_pipe_com(memoryPipeStream().input(), output);
  }).detach();
  // Without a terminal on the UART device no thread is started for that channel.
  if (UartIsTerminal()) {
    std::thread([] {
      platform::setThreadName("UART");
      handle_uart_com(uartInputStream(), uartOutputstream());
    }).detach();
  }
  if (Tree().indicator.led.startup.enable.Get()) IndicatorLeds::getInstance().doAction(2, 100);
  if (Tree().indicator.buzzer.startup.enable.Get()) Buzzer::getInstance().play(0, 127);

  platform::setThreadName("USBCOM");
  // The USB channel runs on the main thread and keeps main from returning, which would end the
  // process and the detached threads with it.
  RunChannel(usbComInputstream(), usbComOutputstream());
}
