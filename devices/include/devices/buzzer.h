// The buzzer, an LED-class device whose frequency and brightness attributes make the tone. Beep
// patterns are queued by any thread and played by the buzzer's own thread.
#pragma once

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "devices/file.h"
#include "settings/observer.h"

class Buzzer {
 public:
  struct beep {
    int value;     // frequency in Hz; 0 is silence
    int duration;  // ms
  };
  using Pattern = std::vector<beep>;

  static Buzzer& getInstance();
  Buzzer();
  virtual ~Buzzer();
  Buzzer(const Buzzer&) = delete;
  Buzzer& operator=(const Buzzer&) = delete;

  // Queues the pattern of a type (0-6, or 128 for the custom pattern); other types are ignored.
  // The loudness setting, not the volume argument, decides the volume.
  void play(int type, int volume = 127);
  void buzzerPlay(int value);
  void setActiveLevel(int level);
  unsigned volume() const { return volume_; }

 private:
  void buzzerTask();
  bool OnGoodReadChanged();
  bool OnLoudnessChanged();
  bool OnSignalActiveChanged();

  std::mutex mutex_;  // patterns and the play queue
  std::thread player_;
  std::atomic<bool> stop_{false};
  std::condition_variable wake_;
  std::mutex wakeMutex_;
  std::string name_;
  File frequency_;
  File brightness_;
  std::atomic<unsigned> volume_{127};
  std::deque<beep> playQueue_;
  Pattern presetBeeps_[7];
  Pattern customBeep_;
  Pattern goodReadBeep_;
  std::atomic<int> activeLevel_{0};
  zarn_configuration::DelegateObserver goodReadObserver_;
  zarn_configuration::DelegateObserver loudnessObserver_;
  zarn_configuration::DelegateObserver signalActiveObserver_;
};
