// A double-ended queue with its own mutex. The condition variable that wakes a consumer, and the
// mutex of that wait, belong to the owner.
#pragma once

#include <deque>
#include <mutex>
#include <utility>

template <class T>
class SafeQueue {
 public:
  SafeQueue() = default;
  SafeQueue(SafeQueue const&) = delete;
  SafeQueue& operator=(SafeQueue const&) = delete;
  virtual ~SafeQueue() { clear(); }

  void push(T item) {
    std::lock_guard<std::mutex> lock(mutex_);
    items_.push_back(std::move(item));
  }
  // Takes the front element; false when the queue is empty.
  bool pop(T& item) {
    std::lock_guard<std::mutex> lock(mutex_);
    if (items_.empty()) return false;
    item = std::move(items_.front());
    items_.pop_front();
    return true;
  }
  bool empty() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return items_.empty();
  }
  std::size_t size() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return items_.size();
  }
  // Removes every element, releasing what they hold.
  void clear() {
    std::deque<T> gone;
    {
      std::lock_guard<std::mutex> lock(mutex_);
      gone.swap(items_);
    }
  }

 private:
  mutable std::mutex mutex_;
  std::deque<T> items_;
};
