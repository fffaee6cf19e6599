// Serial bytes as a command channel delivers them, evaluated on factory settings by the full
// command set: nothing may crash, hang or touch memory it does not own.
#include "fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz::Settings::Fresh().Evaluate(data, size);
  return 0;
}
