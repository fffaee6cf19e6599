// The USB HID boot keyboard: code points become key reports in the current layout, queued and
// written to the gadget node by a thread of its own at the pace the settings ask. Each burst is
// framed so that Caps Lock is off and Num Lock on at the host, and both are put back afterwards.
#pragma once

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

#include "devices/file.h"
#include "devices/hid_layouts.h"
#include "devices/safe_queue.h"
#include "settings/observer.h"

class UsbHidKeyboard : public File {
 public:
  enum KEYBOARD_LEDS { NUM_LOCK = 1, CAPS_LOCK = 2 };
  enum KEYBD_LED_STATES { LED_OFF = 0, LED_ON = 1 };
  using LayoutFactory = std::unique_ptr<HidDefault> (*)();
  // Layout id (the keyboard language setting's value) to the layout.
  static std::map<int, LayoutFactory> const keyboards_;

  explicit UsbHidKeyboard(std::string const& devicePath);
  ~UsbHidKeyboard() override;

  // Queues the reports of one code point. Always true.
  bool write(std::uint32_t codepoint);
  bool pushKeyReportInBuffer(HidReport const& report);
  // Keeps the current layout when the id has none.
  void setKeyboard(int layoutId);
  // The language setting's observer: refuses a language without a layout.
  bool onChangeKeyboardLanguage();

  int layoutId() const { return layoutId_.load(); }
  std::string layoutName() const;
  // The host's last LED report: bit 0 Num Lock, bit 1 Caps Lock.
  unsigned char ledState() const { return ledState_.load(); }

 private:
  void outputKeybdTask();
  void ledStateListener();
  void waitForOutputData();
  void WaitForLedState(KEYBOARD_LEDS mask, KEYBD_LED_STATES state);
  // A key stroke and the release after it, in one write.
  void writeStroke(unsigned char modifiers, unsigned char usage);

  std::atomic<int> layoutId_{1};
  int wakePipe_[2] = {-1, -1};
  std::atomic<unsigned char> ledState_{0};
  std::thread ledListenerThread_;
  std::atomic<LayoutFactory> currentLayout_{nullptr};
  std::thread writerThread_;
  std::condition_variable wakeCondition_;
  std::mutex wakeMutex_;
  std::atomic<bool> running_{true};
  SafeQueue<HidReport> queue_;
  mutable std::mutex nameMutex_;
  std::string layoutName_;
  zarn_configuration::DelegateObserver languageObserver_;
  std::string devicePath_;
};
