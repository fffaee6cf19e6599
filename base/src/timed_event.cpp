/*
 * Runs a callback at deadlines, once or repeatedly, from a loop on its own thread. Start joins any
 * earlier loop before launching one that copies the settings under flagMutex. Stop reaches the
 * loop through stopFlag and waitMutex, while a separate count tracks callbacks that outlive it.
 */
#include "base/timed_event.h"

#include <chrono>

TimedEvent::TimedEvent(std::int64_t periodMs, std::function<void()> cb, bool rep)
    : period(periodMs), callback(std::move(cb)), repeat(rep) {}

TimedEvent::~TimedEvent() {
  Stop();
  WaitIdle();
}

void TimedEvent::WaitIdle() {
  std::unique_lock<std::mutex> lock(runningMutex);
  runningDone.wait(lock, [this] { return running == 0; });
}

void TimedEvent::Stop() {
  {
    // Held while the flag is set, so the notification cannot fall between the loop's flag test and
    // its wait.
    std::lock_guard<std::mutex> wait(waitMutex);
    std::lock_guard<std::recursive_mutex> flags(flagMutex);
    stopFlag = true;
    wakeCondition.notify_all();
  }
  if (timerThread.joinable()) timerThread.join();
  std::lock_guard<std::recursive_mutex> flags(flagMutex);
  // With no loop left to consume the flag, it would stay set and end the next loop at once.
  stopFlag = false;
  fired = false;
}

void TimedEvent::Start(std::int64_t periodMs) {
  Stop();
  {
    std::lock_guard<std::recursive_mutex> flags(flagMutex);
    period = periodMs;
  }
  timerThread = std::thread([this] { Loop(); });
}

bool TimedEvent::Fired() {
  std::lock_guard<std::recursive_mutex> flags(flagMutex);
  return fired;
}

bool TimedEvent::TestStop() {
  std::lock_guard<std::recursive_mutex> flags(flagMutex);
  const bool stop = stopFlag;
  stopFlag = false;
  return stop;
}

void TimedEvent::Loop() {
  using Clock = std::chrono::steady_clock;
  std::chrono::milliseconds step{};
  std::function<void()> work;
  bool repeating = false;
  Clock::time_point deadline;
  {
    std::lock_guard<std::recursive_mutex> flags(flagMutex);
    step = std::chrono::milliseconds(period);
    work = callback;
    repeating = repeat;
    // With a 100 ms step, repeating deadlines fall 100, 200 and 300 ms from here, even if one wake
    // comes at 130.
    deadline = Clock::now() + step;
  }
  std::unique_lock<std::mutex> wait(waitMutex);
  if (step.count() <= 0) {
    // A zero (or negative) period never fires: wait for the stop.
    while (!TestStop()) wakeCondition.wait(wait);
    return;
  }
  for (;;) {
    if (!repeating) deadline = Clock::now() + step;
    bool due = false;
    while (!due) {
      if (TestStop()) return;
      due = wakeCondition.wait_until(wait, deadline) == std::cv_status::timeout ||
            Clock::now() >= deadline;
    }
    if (TestStop()) return;
    if (work) {
      {
        std::lock_guard<std::mutex> lock(runningMutex);
        // Counted before the thread starts, so WaitIdle after Stop cannot miss it.
        ++running;
      }
      std::thread([this, work] {
        work();
        std::lock_guard<std::mutex> lock(runningMutex);
        --running;
        // Notifying under the lock keeps WaitIdle, and so the destructor, from returning before
        // this call is done.
        runningDone.notify_all();
      }).detach();
    }
    // Fixed rate: the next deadline follows the grid, not the end of this firing.
    deadline += step;
    {
      std::lock_guard<std::recursive_mutex> flags(flagMutex);
      fired = true;
    }
    if (!repeating) return;
  }
}
