/*
 * Drives the good-read and error LEDs, each lit for a time or blinking until told otherwise.
 * doAction turns action bits into Light, Blink or Stop, which set the state under the mutex and
 * start a one-shot timer. Expire then switches the LED off or, when blinking, toggles it and
 * starts the timer again. The good-read LED also follows its invert setting through an observer.
 */
#include "devices/indicator_leds.h"

#include "settings/settings.h"
#include "settings/tree/handles.h"

namespace {

using Clock = std::chrono::steady_clock;
constexpr std::int64_t kBlinkMs = 250;

zarn_configuration::configuration::Handle& Tree() {
  return zarn_configuration::RootAs<zarn_configuration::configuration::Handle>();
}

}  // namespace

TimedIndicator::TimedIndicator() : timer_(0, [this] { Expire(); }, false) {}

void TimedIndicator::Restart(std::int64_t ms) {
  dueAt_ = Clock::now() + std::chrono::milliseconds(ms);
  timer_.Start(ms);
}

void TimedIndicator::Light(std::int64_t durationMs) {
  std::lock_guard<std::mutex> lock(mutex_);
  timer_.Stop();
  blinking_ = false;
  lit_ = SwitchOn();
  Restart(durationMs);
}

void TimedIndicator::Blink(std::int64_t onMs, std::int64_t offMs) {
  std::lock_guard<std::mutex> lock(mutex_);
  timer_.Stop();
  blinking_ = true;
  onTime_ = onMs;
  offTime_ = offMs;
  lit_ = SwitchOn();
  Restart(onTime_);
}

// The caller must hold mutex_, as Stop and Shutdown do.
void TimedIndicator::Halt() {
  timer_.Stop();
  blinking_ = false;
  // An expiry already on its way finds nothing to do.
  dueAt_ = Clock::time_point::max();
}

void TimedIndicator::Stop() {
  std::lock_guard<std::mutex> lock(mutex_);
  Halt();
  lit_ = SwitchOff();
}

void TimedIndicator::Shutdown() {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    Halt();
  }
  // Waits outside the lock, because a running Expire needs the mutex to finish and would otherwise
  // never end.
  timer_.WaitIdle();
}

void TimedIndicator::Expire() {
  // Runs on the timer's callback thread, which may restart the (finished) one-shot timer.
  std::lock_guard<std::mutex> lock(mutex_);
  // Drops an expiry that was waiting for the mutex while Light or Blink set a new time. Without
  // this test the old one would cut the new light short.
  if (Clock::now() < dueAt_) return;
  if (!blinking_) {
    lit_ = SwitchOff();
    return;
  }
  if (lit_) {
    lit_ = SwitchOff();
    Restart(offTime_);
  } else {
    lit_ = SwitchOn();
    Restart(onTime_);
  }
}

IndicatorLeds& IndicatorLeds::getInstance() {
  static IndicatorLeds instance;
  return instance;
}

IndicatorLeds::IndicatorLeds() : goodRead_("led_goodread"), error_("led_error") {
  // The polarity must be set before the Stop calls below, so that switching off drives the right
  // level.
  OnInvertChanged();
  invertObserver_.Bind<IndicatorLeds, &IndicatorLeds::OnInvertChanged>(*this);
  Tree().indicator.led.good_read.invert.Push(invertObserver_);
  goodRead_.Stop();
  error_.Stop();
}

IndicatorLeds::~IndicatorLeds() {
  Tree().indicator.led.good_read.invert.Delete(invertObserver_);
  goodRead_.Stop();
  error_.Stop();
}

bool IndicatorLeds::OnInvertChanged() {
  goodRead_.led().setActiveLevel(Tree().indicator.led.good_read.invert.Get() ? 1 : 0);
  return true;
}

// A blink uses the duration only to tell start from stop: 0 or less stops it, any other value
// blinks without end. With flash and blink bits set for the same LED, the blink is applied last
// and wins.
void IndicatorLeds::doAction(int action, std::int64_t durationMs) {
  const auto apply = [durationMs](TimedIndicator& indicator, bool blink) {
    if (durationMs <= 0) {
      indicator.Stop();
    } else if (blink) {
      indicator.Blink(kBlinkMs, kBlinkMs);
    } else {
      indicator.Light(durationMs);
    }
  };
  if (action & kErrorFlash) apply(error_, false);
  if (action & kGoodReadFlash) apply(goodRead_, false);
  if (action & kErrorBlink) apply(error_, true);
  if (action & kGoodReadBlink) apply(goodRead_, true);
}
