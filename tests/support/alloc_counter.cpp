/*
 * Replaces the global operator new family and, outside address sanitizer builds, malloc, calloc
 * and realloc, so that a test can count heap requests on its own thread. The replacements call
 * Note, which raises a thread-local total while at least one AllocationCounter is alive. A counter
 * keeps the total it started from and reports the difference, so counters can nest. It must be
 * read and destroyed on the thread that created it.
 */
#include "support/alloc_counter.h"

#include <cstdlib>
#include <new>

#if defined(__SANITIZE_ADDRESS__)
// Address sanitizer brings its own malloc, so that family is left to it and only operator new is
// counted.
#define TESTKIT_COUNT_MALLOC 0
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define TESTKIT_COUNT_MALLOC 0
#endif
#endif
#ifndef TESTKIT_COUNT_MALLOC
#define TESTKIT_COUNT_MALLOC 1
#endif

#if TESTKIT_COUNT_MALLOC
extern "C" void* __libc_malloc(std::size_t);
extern "C" void* __libc_calloc(std::size_t, std::size_t);
extern "C" void* __libc_realloc(void*, std::size_t);
#endif

namespace {
#if TESTKIT_COUNT_MALLOC
// Goes past the malloc defined below; otherwise one operator new would count twice.
inline void* RawMalloc(std::size_t n) { return __libc_malloc(n); }
#else
inline void* RawMalloc(std::size_t n) { return std::malloc(n); }
#endif

// Plain thread-locals of trivial type: reading them never allocates.
thread_local std::size_t g_allocations = 0;
// A depth and not a flag, so the end of an inner counter does not stop an outer one.
thread_local int g_counting = 0;

inline void Note() {
  if (g_counting > 0) ++g_allocations;
}

void* AllocateOrThrow(std::size_t size) {
  Note();
  if (size == 0) size = 1;
  // The handler may free memory, so the request is tried again until it succeeds, no handler is
  // set or the handler throws.
  for (;;) {
    if (void* p = RawMalloc(size)) return p;
    std::new_handler handler = std::get_new_handler();
    if (!handler) throw std::bad_alloc();
    handler();
  }
}

void* AllocateAligned(std::size_t size, std::align_val_t align) {
  Note();
  std::size_t a = static_cast<std::size_t>(align);
  // posix_memalign refuses alignments below the size of a pointer.
  if (a < sizeof(void*)) a = sizeof(void*);
  void* p = nullptr;
  if (posix_memalign(&p, a, size ? size : 1) != 0) throw std::bad_alloc();
  return p;
}
}  // namespace

namespace testkit {

AllocationCounter::AllocationCounter() : start_(g_allocations) { ++g_counting; }
AllocationCounter::~AllocationCounter() { --g_counting; }
std::size_t AllocationCounter::Count() const { return g_allocations - start_; }
// Moves only this counter's base; the shared total stays, so an enclosing counter loses nothing.
void AllocationCounter::Reset() { start_ = g_allocations; }
bool CountsMalloc() { return TESTKIT_COUNT_MALLOC != 0; }

}  // namespace testkit

#if TESTKIT_COUNT_MALLOC
// glibc lets a program define the malloc family; forward to its own implementation.
extern "C" void* malloc(std::size_t size) {
  Note();
  return __libc_malloc(size);
}
extern "C" void* calloc(std::size_t n, std::size_t size) {
  Note();
  return __libc_calloc(n, size);
}
extern "C" void* realloc(void* p, std::size_t size) {
  Note();
  return __libc_realloc(p, size);
}
#endif

void* operator new(std::size_t size) { return AllocateOrThrow(size); }
void* operator new[](std::size_t size) { return AllocateOrThrow(size); }
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
  Note();
  return RawMalloc(size ? size : 1);
}
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept {
  Note();
  return RawMalloc(size ? size : 1);
}
void* operator new(std::size_t size, std::align_val_t a) { return AllocateAligned(size, a); }
void* operator new[](std::size_t size, std::align_val_t a) { return AllocateAligned(size, a); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
void operator delete(void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete[](void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete(void* p, std::size_t, std::align_val_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t, std::align_val_t) noexcept { std::free(p); }
