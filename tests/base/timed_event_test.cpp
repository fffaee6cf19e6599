// Timer threads: fixed-rate deadlines, overlapping firings, restarts, one-shots and zero periods.
#include "base/timed_event.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

namespace timed_event_test {

namespace {

using Clock = std::chrono::steady_clock;
using namespace std::chrono_literals;

// Records when each firing started and waits until every callback thread has returned, since
// they run detached.
class Recorder {
 public:
  explicit Recorder(std::chrono::milliseconds work = 0ms) : work_(work) {}
  // A running callback still uses the mutex and counters through its captured this pointer, so the
  // recorder holds back its own destruction until running_ is zero again.
  ~Recorder() { WaitIdle(); }

  std::function<void()> Callback() {
    return [this] {
      {
        std::lock_guard<std::mutex> lock(mutex_);
        starts_.push_back(Clock::now());
        ++running_;
        maxRunning_ = std::max(maxRunning_, running_);
      }
      // The sleep lies outside the lock. Held across it, the mutex would let callbacks in one at a
      // time and maxRunning_ could never pass 1.
      std::this_thread::sleep_for(work_);
      std::lock_guard<std::mutex> lock(mutex_);
      --running_;
      // Notifying under the lock keeps WaitIdle from returning, and the destructor from destroying
      // changed_, while this call is still using it.
      changed_.notify_all();
    };
  }

  bool WaitFor(std::size_t firings, std::chrono::milliseconds limit) {
    std::unique_lock<std::mutex> lock(mutex_);
    // Only the end of a callback notifies, though starts_ grows at its beginning, so a firing may
    // be noticed later than it was recorded. A timeout gives false unless the count has been
    // reached by then.
    return changed_.wait_for(lock, limit, [&] { return starts_.size() >= firings; });
  }
  void WaitIdle() {
    std::unique_lock<std::mutex> lock(mutex_);
    changed_.wait(lock, [&] { return running_ == 0; });
  }
  std::vector<Clock::time_point> Starts() {
    std::lock_guard<std::mutex> lock(mutex_);
    return starts_;
  }
  std::size_t Count() { return Starts().size(); }
  int MaxRunning() {
    std::lock_guard<std::mutex> lock(mutex_);
    return maxRunning_;
  }

 private:
  std::chrono::milliseconds work_;
  std::mutex mutex_;
  std::condition_variable changed_;
  std::vector<Clock::time_point> starts_;
  int running_ = 0;
  int maxRunning_ = 0;
};

TEST(TimedEvent, RepeatingTimerKeepsAFixedRateWhenCallbacksOutlastThePeriod) {
  Recorder recorder(35ms);
  TimedEvent timer(10, recorder.Callback(), true);
  const Clock::time_point start = Clock::now();
  timer.Start(10);
  ASSERT_TRUE(recorder.WaitFor(30, 60s));
  timer.Stop();
  recorder.WaitIdle();

  const auto starts = recorder.Starts();
  for (std::size_t k = 1; k <= 30; ++k) {
    // The bound holds even if detached threads record out of order: k records need at least one
    // firing numbered k or higher, whose deadline is no earlier than start + 10k ms, as start was
    // read before the timer began. Firing 3 may come late, but not before 30 ms.
    EXPECT_GE(starts[k - 1] - start, std::chrono::milliseconds(10 * k)) << "firing " << k;
  }
  // Firings overlap: none waits for the previous callback to return.
  EXPECT_GT(recorder.MaxRunning(), 1);
}

TEST(TimedEvent, StartOnARunningTimerJoinsItAndClearsFired) {
  Recorder recorder;
  TimedEvent timer(5, recorder.Callback(), true);
  timer.Start(5);
  ASSERT_TRUE(recorder.WaitFor(3, 60s));
  EXPECT_TRUE(timer.Fired());
  timer.Start(60000);
  EXPECT_FALSE(timer.Fired());
  // Firings launched before the join run on detached threads that may not have started yet: the
  // timer counts them from their launch, the recorder only once they run.
  timer.WaitIdle();
  const std::size_t before = recorder.Count();
  // At the first period of 5 ms this pause would hold about twelve firings; the new period of
  // 60,000 ms puts the next deadline far outside it.
  std::this_thread::sleep_for(60ms);
  EXPECT_EQ(before, recorder.Count());
  timer.Stop();
  EXPECT_FALSE(timer.Fired());
}

TEST(TimedEvent, OneShotsZeroPeriodsAndEarlyStops) {
  struct Case {
    const char* what;
    std::int64_t period;
    bool repeat;
    bool stopAtOnce;
    std::size_t firings;
  };
  const Case cases[] = {
      {"one-shot fires once", 20, false, false, 1},
      {"zero period never fires", 0, false, false, 0},
      {"zero period repeating never fires", 0, true, false, 0},
      {"negative period never fires", -5, true, false, 0},
      {"stopped before its deadline", 100, false, true, 0},
  };
  for (const Case& c : cases) {
    Recorder recorder;
    TimedEvent timer(c.period, recorder.Callback(), c.repeat);
    timer.Start(c.period);
    if (c.stopAtOnce) timer.Stop();
    // WaitFor(0) would be satisfied at once and prove nothing, so the cases without firings rely
    // on the fixed sleep below, twice the longest deadline of 100 ms.
    if (c.firings > 0) {
      EXPECT_TRUE(recorder.WaitFor(c.firings, 60s)) << c.what;
    }
    std::this_thread::sleep_for(200ms);  // room for a firing too many
    timer.WaitIdle();
    EXPECT_EQ(c.firings, recorder.Count()) << c.what;
    EXPECT_EQ(c.firings > 0, timer.Fired()) << c.what;
    timer.Stop();
    EXPECT_FALSE(timer.Fired()) << c.what;
  }
}

TEST(TimedEvent, AnEmptyCallbackStillMarksTheExpiry) {
  TimedEvent timer(10, nullptr, false);
  timer.Start(10);
  // There is no recorder to wait on here, so the polling loop carries its own time limit.
  const Clock::time_point limit = Clock::now() + 60s;
  while (!timer.Fired() && Clock::now() < limit) std::this_thread::sleep_for(2ms);
  EXPECT_TRUE(timer.Fired());
}

}  // namespace

}  // namespace timed_event_test
