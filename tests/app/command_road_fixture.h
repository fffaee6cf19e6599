// The reader's command side on a simulated device: ptys for the USB CDC port and the UART, the
// command language with every executor, the parameter objects, and helpers that evaluate a frame on
// a thread named like one of the three channels and collect what its host receives.
#pragma once

#include <gtest/gtest.h>
#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "app/channels.h"
#include "app/factory_settings.h"
#include "app/info_objects.h"
#include "app/menu_cmd_handler.h"
#include "app/settings_files.h"
#include "commands/command_language.h"
#include "commands/composite_executors.h"
#include "commands/simple_executors.h"
#include "hostsim_harness.h"
#include "platform/platform.h"
#include "settings/settings.h"
#include "settings/tree/handles.h"

namespace apptest {

inline zarn_configuration::configuration::Handle& Tree() {
  return zarn_configuration::RootAs<zarn_configuration::configuration::Handle>();
}

struct Device {
  testkit::HostsimRoot root;
  int usb = -1;
  int uart = -1;
  std::mutex memoryMutex;
  std::vector<OutputBufferData> memoryRecords;
};

inline Device& TheDevice() {
  static Device* device = [] {
    auto* d = new Device;
    d->usb = d->root.MakePty("/dev/ttyGS0");
    d->uart = d->root.MakePty("/dev/ttyS9");
    for (char const* led : {"led_goodread", "led_error", "buzzer"}) {
      for (char const* attribute : {"/brightness", "/active_low", "/frequency"}) {
        d->root.WriteFile(std::string("/sys/class/leds/") + led + attribute, "0\n");
      }
    }
    auto& language = zarn_configuration::GetCommandLanguage();
    zarn_configuration::InstallSimpleExecutors(language.Command());
    zarn_configuration::InstallCompositeExecutors(language.Command());
    MenuCmdHandler::getInstance().setLoadSavePropertiesCallback(DoLoadProperties, DoSaveProperties);
    FactorySettings::getInstance().ConnectSetToDefault(ToDefault);
    UartSettings::getInstance();
    UsbSettings::getInstance();
    scannerInfo();
    singleMenuCmd();
    SetInterfaceCodeReader([] { return FactorySettings::getInstance().interfaceCode.load(); });
    SetMemoryReplySink([d](OutputBufferData const& r) {
      std::lock_guard<std::mutex> lock(d->memoryMutex);
      d->memoryRecords.push_back(r);
    });
    return d;
  }();
  return *device;
}

// Everything the pty master has within the wait (the reply is written before the frame ends, so
// a short wait after the last byte suffices).
inline std::string Drain(int master, int waitMs = 150) {
  std::string got;
  for (;;) {
    pollfd p{master, POLLIN, 0};
    if (::poll(&p, 1, waitMs) <= 0) return got;
    char buffer[4096];
    ssize_t const n = ::read(master, buffer, sizeof buffer);
    if (n <= 0) return got;
    got.append(buffer, static_cast<std::size_t>(n));
  }
}

// At least `want` bytes within `timeoutMs` (a loaded machine can take long over a large frame), then
// anything that follows within a short wait, so a stray extra byte still shows.
inline std::string DrainAtLeast(int master, std::size_t want, int timeoutMs = 60000) {
  std::string got;
  auto const end = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
  while (got.size() < want) {
    auto const left = std::chrono::duration_cast<std::chrono::milliseconds>(end - std::chrono::steady_clock::now()).count();
    if (left <= 0) return got;
    got += Drain(master, static_cast<int>(left < 50 ? left : 50));
  }
  return got + Drain(master, 50);
}

// Polls until done() holds, for up to a minute.
inline bool Eventually(std::function<bool()> const& done) {
  auto const end = std::chrono::steady_clock::now() + std::chrono::minutes(1);
  while (!done()) {
    if (std::chrono::steady_clock::now() > end) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  return true;
}

// A stand-in for the output multiplexer as the memory channel's reply stream.
using RecordingStream = StringOutputStream;

inline RecordingStream& MemoryStream() {
  static RecordingStream stream;
  return stream;
}

// Evaluates frames as the named channel's thread does; answers what its host received.
inline std::string Send(CommandChannel channel, std::string const& bytes) {
  Device& d = TheDevice();
  if (channel == CHANNEL_USBCOM) Drain(d.usb, 0);
  if (channel == CHANNEL_UART) Drain(d.uart, 0);
  {
    std::lock_guard<std::mutex> lock(d.memoryMutex);
    d.memoryRecords.clear();
  }
  std::thread worker([&] {
    char const* name = channel == CHANNEL_USBCOM ? "USBCOM" : channel == CHANNEL_UART ? "UART" : "MEMORY";
    platform::setThreadName(name);
    zarn_configuration::OutputStream& out = channel == CHANNEL_USBCOM ? static_cast<zarn_configuration::OutputStream&>(usbComOutputstream())
                                            : channel == CHANNEL_UART ? static_cast<zarn_configuration::OutputStream&>(uartOutputstream())
                                                                      : MemoryStream();
    SetMemoryReplyStream(&MemoryStream());
    CommandFramer framer;
    std::string frame;
    for (char c : bytes) {
      if (framer.Feed(static_cast<unsigned char>(c), frame)) EvaluateFrame(frame, out, framer.DroppedWordCommand());
    }
  });
  worker.join();
  if (channel == CHANNEL_USBCOM) return Drain(d.usb);
  if (channel == CHANNEL_UART) return Drain(d.uart);
  std::string text;
  std::lock_guard<std::mutex> lock(d.memoryMutex);
  for (OutputBufferData const& r : d.memoryRecords) {
    text.append(r.bytes.begin(), r.bytes.end());
    if (r.kind == OutputBufferData::kCodePoints) {
      for (std::uint32_t cp : r.Values()) text.push_back(static_cast<char>(cp));
    }
  }
  return text;
}

inline std::string Esc(std::string const& body) { return "\x1B" + body + "\r"; }

// Back to a first start: no files, factory defaults, factory mode off, interface 0.
inline void FreshReader() {
  Device& d = TheDevice();
  for (char const* f : {"/data/factory", "/data/settings", "/data/properties"}) ::unlink(d.root.hostPath(f).c_str());
  ::mkdir(d.root.hostPath("/data").c_str(), 0755);
  FactorySettings& f = FactorySettings::getInstance();
  f.factoryMode = false;
  f.interfaceCode = 0;
  f.model.clear();
  f.configuration.clear();
  f.serialNumber.clear();
  f.selectedLine = 0;
  for (int i = 0; i < FactorySettings::LINE_COUNT; ++i) f.CommandLine(i, FactorySettings::DEFAULT_CMD_LINES[i]);
  zarn_configuration::SetDefault();
  UartSettings::getInstance().Update();
}

inline void UniversalResponse(bool on) {
  Send(CHANNEL_USBCOM, Esc(std::string("set \"universal_response\":") + (on ? "true" : "false")));
}

}  // namespace apptest
