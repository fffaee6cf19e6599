/*
 * Passes menu mode queries and software triggers to functions registered through Set; without them
 * the answer is false and triggers do nothing.
 */
#include "app/reading_hooks.h"

#include <atomic>

namespace reading_hooks {
namespace {
std::atomic<bool (*)()> menuMode{nullptr};
std::atomic<void (*)(bool)> trigger{nullptr};
}  // namespace

void Set(bool (*inMenuMode)(), void (*softwareTrigger)(bool)) {
  menuMode = inMenuMode;
  trigger = softwareTrigger;
}

bool InMenuMode() {
  // Loaded once, so the pointer tested is the one called.
  bool (*f)() = menuMode;
  return f != nullptr && f();
}

void SoftwareTrigger(bool on) {
  void (*f)(bool) = trigger;
  if (f != nullptr) f(on);
}

}  // namespace reading_hooks
