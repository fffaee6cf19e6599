// Thread names are the same call on the device and on a host.
#include <pthread.h>

#include "platform/platform.h"

namespace platform {

int setThreadName(const char* name) {
  // The kernel keeps 15 characters; longer names would make the call fail.
  char shortName[16] = {};
  for (std::size_t i = 0; i + 1 < sizeof shortName && name[i] != '\0'; ++i) shortName[i] = name[i];
  return pthread_setname_np(pthread_self(), shortName);
}

bool threadName(char* buffer, std::size_t length) {
  return pthread_getname_np(pthread_self(), buffer, length) == 0;
}

}  // namespace platform
