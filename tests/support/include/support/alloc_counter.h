// Counts heap allocations made by the current thread while a counter is alive, so a test can say
// "this scope allocated nothing". Every operator new is counted; malloc, calloc and realloc are
// counted too except under AddressSanitizer, which owns those symbols.
#pragma once

#include <cstddef>

namespace testkit {

class AllocationCounter {
 public:
  AllocationCounter();
  ~AllocationCounter();
  AllocationCounter(const AllocationCounter&) = delete;
  AllocationCounter& operator=(const AllocationCounter&) = delete;

  // Allocations by this thread since construction (or the last Reset).
  std::size_t Count() const;
  void Reset();

 private:
  std::size_t start_;
};

// True when malloc-family calls are counted as well as operator new.
bool CountsMalloc();

}  // namespace testkit
