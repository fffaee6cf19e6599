/*
 * Types characters on a USB host by writing keyboard reports to a gadget device node, and follows
 * the host's lock LEDs. write() has the current layout turn a code point into reports and queues
 * them; the writer thread drains the queue into the node. A second thread reads the LED byte from
 * the same node into ledState_, which the writer uses to neutralise Caps Lock and Num Lock around
 * each batch. Settings changes swap the layout factory through an observer.
 */
#include "devices/usb_hid_keyboard.h"

#include <fcntl.h>
#include <poll.h>

#include <chrono>

#include "platform/platform.h"
#include "settings/tree/handles.h"
#include "sleep_ms.h"

namespace {

zarn_configuration::configuration::interface::usb_hid::AbstractHandle& HidSettings() {
  return zarn_configuration::RootAs<zarn_configuration::configuration::Handle>().interface.usb_hid;
}

template <class Layout>
std::unique_ptr<HidDefault> MakeLayout() {
  return std::unique_ptr<HidDefault>(new Layout);
}

// Seven bytes of 0xFF mark a queue entry that is a pause and is not sent. The eighth byte holds
// its length in steps of 10 ms, so 25 means 250 ms.
bool IsDelayMarker(HidReport const& report) {
  for (int i = 0; i < 7; ++i) {
    if (report[i] != 0xFF) return false;
  }
  return true;
}

constexpr unsigned kUsageCapsLock = 0x39;
constexpr unsigned kUsageNumLock = 0x53;
// How long the writer waits for the host to answer a lock key, and how often it looks.
constexpr auto kLedWait = std::chrono::nanoseconds(101000000);
constexpr unsigned kLedLookMs = 1;
// A missing gadget node: the writer looks again after this pause; the LED listener after 5 s.
constexpr unsigned kReopenWriterMs = 10;
constexpr int kReopenListenerMs = 5000;
// The listener's pause after an error condition on the node without input.
constexpr int kErrorPauseMs = 100;

}  // namespace

std::map<int, UsbHidKeyboard::LayoutFactory> const UsbHidKeyboard::keyboards_ = {
    {1, MakeLayout<HidUS_00000409>},  {2, MakeLayout<HidUK_00000809>}, {3, MakeLayout<HidFr_0000040C>},
    {4, MakeLayout<HidDE_00000407>},  {5, MakeLayout<HidIT_00000410>}, {12, MakeLayout<HidNL_00000413>},
};

UsbHidKeyboard::UsbHidKeyboard(std::string const& devicePath) : File(devicePath), devicePath_(devicePath) {
  // A valid factory must be in place first: setKeyboard() calls the stored one even when the
  // configured id is not in the map.
  currentLayout_.store(keyboards_.at(1));
  // Made before the listener starts, so that the destructor can always wake it.
  if (platform::pipe(wakePipe_) != 0) wakePipe_[0] = wakePipe_[1] = -1;
  ledListenerThread_ = std::thread(&UsbHidKeyboard::ledStateListener, this);
  languageObserver_.Bind<UsbHidKeyboard, &UsbHidKeyboard::onChangeKeyboardLanguage>(*this);
  auto& language = HidSettings().keyboard.language;
  setKeyboard(static_cast<int>(language.Get()));
  language.Push(languageObserver_);
  // Started last, when the layout and the observer are in place.
  writerThread_ = std::thread(&UsbHidKeyboard::outputKeybdTask, this);
}

UsbHidKeyboard::~UsbHidKeyboard() {
  // The observer goes first, so that a settings change no longer reaches an object being torn
  // down. Both threads are joined before the pipe is closed, because the listener polls it until
  // it returns.
  HidSettings().keyboard.language.Delete(languageObserver_);
  running_.store(false);
  {
    std::lock_guard<std::mutex> lock(wakeMutex_);
    wakeCondition_.notify_one();
  }
  if (writerThread_.joinable()) writerThread_.join();
  if (wakePipe_[1] >= 0) {
    char const x = 'x';
    // The listener does not consume this byte, so whichever poll it reaches next, including the
    // pauses, ends at once.
    platform::write(wakePipe_[1], &x, 1);
  }
  if (ledListenerThread_.joinable()) ledListenerThread_.join();
  for (int& end : wakePipe_) {
    if (end >= 0) platform::close(end);
    end = -1;
  }
  queue_.clear();
}

bool UsbHidKeyboard::write(std::uint32_t codepoint) {
  HidBase::codePointChangeDirectKeyCode(HidSettings().direct_key_input.enable.Get(), codepoint);
  // Each call works on a new layout object, so nothing stored in that object carries over from one
  // character to the next. The result means that the code point was processed, not that the host
  // has received it.
  std::unique_ptr<HidDefault> layout = currentLayout_.load()();
  layout->write(codepoint, [this](HidReport const& report) { return pushKeyReportInBuffer(report); });
  return true;
}

bool UsbHidKeyboard::pushKeyReportInBuffer(HidReport const& report) {
  queue_.push(report);
  // Notified under the wait's mutex: the writer is either before its emptiness test or waiting.
  std::lock_guard<std::mutex> lock(wakeMutex_);
  wakeCondition_.notify_one();
  return true;
}

void UsbHidKeyboard::setKeyboard(int layoutId) {
  // An unknown id leaves the factory and layoutId_ as they were; the name is then simply refreshed
  // from the layout still in use.
  auto it = keyboards_.find(layoutId);
  if (it != keyboards_.end()) {
    currentLayout_.store(it->second);
    layoutId_.store(layoutId);
  }
  std::unique_ptr<HidDefault> layout = currentLayout_.load()();
  std::lock_guard<std::mutex> lock(nameMutex_);
  layoutName_ = layout->name();
}

std::string UsbHidKeyboard::layoutName() const {
  std::lock_guard<std::mutex> lock(nameMutex_);
  return layoutName_;
}

bool UsbHidKeyboard::onChangeKeyboardLanguage() {
  int const wanted = static_cast<int>(HidSettings().keyboard.language.Get());
  setKeyboard(wanted);
  // False if the wanted id is not in the map, for example 6, since layoutId_ then keeps its
  // earlier value.
  return layoutId_.load() == wanted;
}

void UsbHidKeyboard::waitForOutputData() {
  std::unique_lock<std::mutex> lock(wakeMutex_);
  // The predicate covers spurious wake-ups and reports queued before the wait began.
  wakeCondition_.wait(lock, [this] { return !queue_.empty() || !running_.load(); });
}

void UsbHidKeyboard::WaitForLedState(KEYBOARD_LEDS mask, KEYBD_LED_STATES state) {
  auto const start = std::chrono::steady_clock::now();
  for (;;) {
    // LED_OFF is satisfied as soon as one bit of the mask is clear, LED_ON only when all are set.
    // After kLedWait the method returns without a result, so a host that reports no LEDs delays
    // typing but does not stop it.
    bool const allSet = (ledState_.load() & mask) == mask;
    if (allSet == (state == LED_ON)) return;
    if (std::chrono::steady_clock::now() - start >= kLedWait) return;
    SleepMs(kLedLookMs);
  }
}

void UsbHidKeyboard::writeStroke(unsigned char modifiers, unsigned char usage) {
  // The first eight bytes are the key press: modifiers, a reserved byte and six key slots. The
  // eight zeros after them have the form of a report with no key held.
  unsigned char const bytes[16] = {modifiers, 0, usage, 0, 0, 0, 0, 0};
  File::write(ByteSpan(bytes, sizeof bytes));
}

void UsbHidKeyboard::outputKeybdTask() {
  auto& settings = HidSettings();
  while (running_.load()) {
    waitForOutputData();
    // The wait also ends on shutdown; reports still queued are then dropped.
    if (!running_.load()) return;
    if (!isOpen() && !File::open(eWrite)) {
      // The node is missing (no gadget yet): the reports stay queued.
      SleepMs(kReopenWriterMs);
      continue;
    }
    // One snapshot serves the whole batch. ledState_ changes as the lock keys below take effect,
    // so the restoring steps must rely on the state seen before them.
    unsigned char const leds = ledState_.load();
    bool const capsOn = (leds & CAPS_LOCK) != 0;
    bool const numOff = (leds & NUM_LOCK) == 0;
    if (capsOn) {
      writeStroke(HidBase::kLeftShift, kUsageCapsLock);
      WaitForLedState(CAPS_LOCK, LED_OFF);
    }
    if (numOff) {
      writeStroke(0, kUsageNumLock);
      WaitForLedState(NUM_LOCK, LED_ON);
    }
    HidReport report;
    // Reports that arrive during the loop join the same batch, so the lock keys are toggled once
    // per batch and not for every character.
    while (queue_.pop(report)) {
      if (IsDelayMarker(report)) {
        SleepMs(report[7] * 10ul);
        continue;
      }
      File::write(ByteSpan(report.data(), report.size()));
      SleepMs(settings.transfer_interval.time.Get());
      // An all-zero report releases the keys, so the additional pause follows a finished stroke
      // and does not stretch a key press.
      if (report == HidReport{}) SleepMs(settings.inter_character_delay.time.Get());
    }
    if (capsOn) {
      writeStroke(0, kUsageCapsLock);
      WaitForLedState(CAPS_LOCK, LED_ON);
    }
    if (numOff) {
      writeStroke(0, kUsageNumLock);
      WaitForLedState(NUM_LOCK, LED_OFF);
    }
  }
}

void UsbHidKeyboard::ledStateListener() {
  // Without a pipe the thread could not be woken for the join, so it does not start listening and
  // ledState_ is not updated.
  if (wakePipe_[0] < 0) return;
  File leds(devicePath_);
  // A pause that shutdown can cut short; true means that the thread has to end.
  auto woken = [this](int timeoutMs) {
    pollfd wake{wakePipe_[0], POLLIN, 0};
    return platform::poll(&wake, 1, timeoutMs) > 0;
  };
  for (;;) {
    if (!leds.isOpen()) {
      // Non-blocking, so that opening never waits for a writer; the poll below does the waiting.
      if (!leds.open(eRead, O_NONBLOCK)) {
        if (woken(kReopenListenerMs)) return;
        continue;
      }
    }
    pollfd fds[2] = {{leds.descriptor(), POLLIN, 0}, {wakePipe_[0], POLLIN, 0}};
    if (platform::poll(fds, 2, -1) < 0) continue;
    // Shutdown takes precedence over LED input that is ready at the same time.
    if (fds[1].revents != 0) {
      leds.close();
      return;
    }
    if ((fds[0].revents & POLLIN) == 0) {
      // Only an error condition: look again a little later rather than spin on it.
      if (woken(kErrorPauseMs)) return;
      continue;
    }
    unsigned char state = 0;
    if (platform::read(leds.descriptor(), &state, 1) == 1) ledState_.store(state);
  }
}
