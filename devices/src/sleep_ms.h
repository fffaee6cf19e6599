// A pause in milliseconds that a signal does not cut short.
#pragma once

#include <cerrno>
#include <ctime>

inline void SleepMs(unsigned long ms) {
  if (ms == 0) return;
  timespec request{static_cast<time_t>(ms / 1000), static_cast<long>((ms % 1000) * 1000000L)};
  timespec remaining{};
  while (nanosleep(&request, &remaining) != 0) {
    if (errno != EINTR) return;
    request = remaining;
  }
}
