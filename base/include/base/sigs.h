// A small signal/slot kit. Connections last for the signal's life; slots run on the emitting
// thread, in connection order, under the signal's own mutex (a slot must not emit or connect to
// the same signal). A blocked signal calls nothing.
#pragma once

#include <atomic>
#include <functional>
#include <mutex>
#include <utility>
#include <vector>

namespace sigs {

template <class Signature>
class Signal;

template <class... Args>
class Signal<void(Args...)> {
 public:
  using Slot = std::function<void(Args...)>;

  Signal() = default;
  Signal(const Signal&) = delete;
  Signal& operator=(const Signal&) = delete;

  void connect(Slot slot) {
    if (!slot) return;
    std::lock_guard<std::mutex> lock(mutex_);
    slots_.push_back(std::move(slot));
  }

  void operator()(Args... args) {
    if (blocked_) return;
    std::lock_guard<std::mutex> lock(mutex_);
    for (const Slot& slot : slots_) slot(args...);
  }

  // Answers the previous state.
  bool setBlocked(bool blocked) { return blocked_.exchange(blocked); }
  bool blocked() const { return blocked_; }

 private:
  std::mutex mutex_;
  std::vector<Slot> slots_;
  std::atomic<bool> blocked_{false};
};

}  // namespace sigs
