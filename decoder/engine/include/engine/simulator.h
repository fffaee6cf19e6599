// Debug observer of a decode call. Nothing in the system implements it; tools may.
#pragma once

namespace DEC2DZarn {

class Simulator {
 public:
  // Phase 2 before the search of an image, 1 after it.
  virtual void OnPhase(int phase, int argument) {
    (void)phase;
    (void)argument;
  }

 protected:
  ~Simulator() = default;
};

struct Simulation {
  // The observer of the current call: the call on this thread, as handles decode side by side.
  static thread_local Simulator* simulator;
};

}  // namespace DEC2DZarn
