// Intrusive observer lists: nothing is allocated, an observer carries its own list link.
#pragma once

namespace zarn_configuration {

class Subject;

class Observer {
 public:
  Observer() : link_(this) {}
  Observer(Observer const&) = delete;
  Observer& operator=(Observer const&) = delete;
  // False refuses the change under way.
  virtual bool Update() = 0;
  // True while the observer stands in some subject's list.
  bool Linked() const { return link_ != this; }

 protected:
  ~Observer() = default;

 private:
  friend class Subject;
  Observer* link_;
};

// A list of observers that is itself an observer: notified last-pushed first, stopping at the
// first refusal.
class Subject : public Observer {
 public:
  Subject() : head_(this) {}
  bool Update() override;
  void Push(Observer& observer);
  void Pop();
  void Delete(Observer const& observer);
  void Clear();
  bool Empty() const { return head_ == this; }

 protected:
  ~Subject() = default;

 private:
  Observer* head_;
};

// Binds a member function of an application object. Unbound, it accepts every change.
class DelegateObserver : public Observer {
 public:
  using CallFunction = bool (*)(void* storage);
  DelegateObserver() = default;
  bool Update() override { return call_ == nullptr ? true : call_(storage_); }
  void Set(CallFunction call, void* object) {
    call_ = call;
    storage_[0] = object;
  }
  template <class T, bool (T::*Member)()>
  void Bind(T& object) {
    Set([](void* storage) { return (static_cast<T*>(static_cast<void**>(storage)[0])->*Member)(); },
        &object);
  }

 private:
  CallFunction call_ = nullptr;
  void* storage_[3] = {nullptr, nullptr, nullptr};
};

}  // namespace zarn_configuration
