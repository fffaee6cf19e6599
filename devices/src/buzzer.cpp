/*
 * Plays beep patterns on a sysfs buzzer from one background thread. play() copies a pattern into a
 * queue; buzzerTask() takes one beep at a time, writes its frequency and volume, then sleeps for
 * its duration or until woken. Settings observers rebuild the good-read pattern, the volume and
 * the active level. mutex_ guards the queue and the good-read pattern, wakeMutex_ the stop flag
 * and the player's wait. The player takes mutex_ while holding wakeMutex_, so no path may nest
 * them the other way round.
 */
#include "devices/buzzer.h"

#include <chrono>

#include "settings/settings.h"
#include "settings/tree/handles.h"

namespace {

const std::string kLedFolder = "/sys/class/leds/";
constexpr int kGoodReadType = 2;
constexpr int kCustomType = 128;

zarn_configuration::configuration::Handle& Tree() {
  return zarn_configuration::RootAs<zarn_configuration::configuration::Handle>();
}

}  // namespace

Buzzer& Buzzer::getInstance() {
  static Buzzer instance;
  return instance;
}

Buzzer::Buzzer()
    : name_("buzzer"),
      frequency_(kLedFolder + name_ + "/frequency"),
      brightness_(kLedFolder + name_ + "/brightness") {
  frequency_.open(File::eWrite);
  brightness_.open(File::eWrite);
  // Each pair is the value for the frequency file and a duration in milliseconds.
  presetBeeps_[0] = {{2500, 150}, {3000, 100}, {4000, 100}};
  presetBeeps_[1] = {{2000, 100}, {1500, 200}};
  presetBeeps_[2] = {{3000, 200}};
  presetBeeps_[3] = {{3500, 200}};
  presetBeeps_[4] = {{3000, 100}, {2500, 100}, {4000, 100}};
  presetBeeps_[5] = {{3000, 10}};
  // Twelve alternating beeps of 60 ms, 720 ms in all.
  for (int i = 0; i < 6; ++i) {
    presetBeeps_[6].push_back({3000, 60});
    presetBeeps_[6].push_back({2500, 60});
  }
  // The handlers run once by hand so that pattern, volume and polarity are set before the player
  // thread starts.
  OnGoodReadChanged();
  OnLoudnessChanged();
  OnSignalActiveChanged();
  auto& buzzer = Tree().indicator.buzzer;
  goodReadObserver_.Bind<Buzzer, &Buzzer::OnGoodReadChanged>(*this);
  loudnessObserver_.Bind<Buzzer, &Buzzer::OnLoudnessChanged>(*this);
  signalActiveObserver_.Bind<Buzzer, &Buzzer::OnSignalActiveChanged>(*this);
  buzzer.good_read.Push(goodReadObserver_);
  buzzer.loudness.Push(loudnessObserver_);
  buzzer.signal_active.Push(signalActiveObserver_);
  player_ = std::thread([this] { buzzerTask(); });
}

Buzzer::~Buzzer() {
  // Observers are detached before the thread and the members they write to go away.
  auto& buzzer = Tree().indicator.buzzer;
  buzzer.good_read.Delete(goodReadObserver_);
  buzzer.loudness.Delete(loudnessObserver_);
  buzzer.signal_active.Delete(signalActiveObserver_);
  {
    std::lock_guard<std::mutex> lock(wakeMutex_);
    // Set under wakeMutex_, so the player cannot test the old flag and then sleep through the
    // notification. Beeps still queued are dropped.
    stop_ = true;
    wake_.notify_all();
  }
  if (player_.joinable()) player_.join();
  // Silence comes after the join; earlier, the player could still start another tone.
  buzzerPlay(0);
}

void Buzzer::play(int type, int) {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    const Pattern* pattern = nullptr;
    // Tested before the preset range, so type 2 gives the configured good-read beep and not
    // presetBeeps_[2].
    if (type == kGoodReadType) {
      pattern = &goodReadBeep_;
    } else if (type == kCustomType) {
      pattern = &customBeep_;
    } else if (type >= 0 && type <= 6) {
      pattern = &presetBeeps_[type];
    } else {
      return;
    }
    // Appended behind what is already queued: a new pattern starts only after the remaining beeps
    // of earlier ones.
    playQueue_.insert(playQueue_.end(), pattern->begin(), pattern->end());
  }
  // Notified under the wait's mutex so the player cannot miss it between its test and its wait.
  std::lock_guard<std::mutex> lock(wakeMutex_);
  wake_.notify_all();
}

void Buzzer::buzzerPlay(int value) {
  frequency_.write(std::to_string(value));
  // Zero silences through the frequency alone and leaves the brightness as it was.
  if (value != 0) brightness_.write(std::to_string(volume_.load()));
}

void Buzzer::setActiveLevel(int level) {
  File activeLow(kLedFolder + name_ + "/active_low");
  if (activeLow.open(File::eWrite)) activeLow.write(std::to_string(level));
  activeLevel_ = level;
}

void Buzzer::buzzerTask() {
  std::unique_lock<std::mutex> wait(wakeMutex_);
  while (!stop_) {
    bool empty = true;
    beep next{0, 0};
    {
      std::lock_guard<std::mutex> lock(mutex_);
      if (!playQueue_.empty()) {
        empty = false;
        next = playQueue_.front();
        playQueue_.pop_front();
      }
    }
    if (empty) {
      buzzerPlay(0);
      // Releases wakeMutex_ while asleep. A spurious wake-up does no harm, since the loop tests
      // the flag and the queue again.
      wake_.wait(wait);
    } else {
      // A play() during the beep wakes the wait and cuts the beep short.
      buzzerPlay(next.value);
      wake_.wait_until(wait, std::chrono::steady_clock::now() + std::chrono::milliseconds(next.duration));
    }
  }
}

bool Buzzer::OnGoodReadChanged() {
  const auto& goodRead = Tree().indicator.buzzer.good_read;
  const int time = goodRead.time.Get();
  Pattern pattern;
  // When disabled the pattern stays empty, and play() then queues nothing for a good read.
  if (goodRead.enable.Get()) {
    switch (static_cast<int>(goodRead.tone.type.Get())) {
      case 0: pattern = {{3250, time}}; break;
      case 1: pattern = {{3000, time}}; break;
      case 2: pattern = {{2750, time}}; break;
      case 3: pattern = {{3000, time}, {2500, time}}; break;
      case 4: pattern = {{3000, time}, {4000, time}}; break;
      case 5: {
        const auto& manual = goodRead.tone.manual_value.Get();
        // At most two manual tones, zeros skipped: {0, 2700} becomes a single beep at 2700.
        for (unsigned i = 0; i < 2 && i < manual.count; ++i) {
          if (manual.elements[i] != 0) pattern.push_back({manual.elements[i], time});
        }
        break;
      }
      default: break;
    }
  }
  std::lock_guard<std::mutex> lock(mutex_);
  goodReadBeep_ = pattern;
  return true;
}

bool Buzzer::OnLoudnessChanged() {
  const auto& loudness = Tree().indicator.buzzer.loudness;
  std::lock_guard<std::mutex> lock(mutex_);
  switch (static_cast<int>(loudness.type.Get())) {
    case 0: volume_ = 127; break;
    case 1: volume_ = 101; break;
    case 2: volume_ = 75; break;
    case 3: volume_ = 50; break;
    // Scales a percentage to 0-127 with integer division: 40 gives 5080 / 100 = 50.
    case 4: volume_ = loudness.manual_value.Get() * 127u / 100u; break;
    default: break;
  }
  return true;
}

bool Buzzer::OnSignalActiveChanged() {
  const int active = static_cast<int>(Tree().indicator.buzzer.signal_active.Get());
  std::lock_guard<std::mutex> lock(mutex_);
  // Inverted for the active_low file: setting 1 writes 0, any other value writes 1.
  setActiveLevel(active == 1 ? 0 : 1);
  return true;
}
