// The application's timer: a period, a callback and a repeat flag. A timer thread waits for
// steady-clock deadlines; each expiry runs the callback on a new detached thread, so a slow
// callback never delays the next deadline and firings may overlap. The destructor waits for
// callbacks still running, so an owner can let the callbacks use it.
#pragma once

#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <thread>

class TimedEvent {
 public:
  TimedEvent(std::int64_t periodMs, std::function<void()> callback, bool repeat);
  ~TimedEvent();
  TimedEvent(const TimedEvent&) = delete;
  TimedEvent& operator=(const TimedEvent&) = delete;

  // (Re)starts with this period; joins a running timer first.
  void Start(std::int64_t periodMs);
  // Ends the timer thread and clears the flags. Joins: never call it from the timer's own
  // thread or from a callback.
  void Stop();

  // Set after each expiry, cleared by Start and Stop.
  bool Fired();
  // Waits until no callback thread runs any more (call after Stop to be sure none starts).
  void WaitIdle();

 private:
  void Loop();
  bool TestStop();

  std::int64_t period;
  std::function<void()> callback;
  std::condition_variable wakeCondition;
  std::mutex waitMutex;
  std::recursive_mutex flagMutex;
  std::thread timerThread;
  // Callback threads still running.
  std::mutex runningMutex;
  std::condition_variable runningDone;
  int running = 0;
  bool stopFlag = false;
  bool repeat;
  bool fired = false;
};
