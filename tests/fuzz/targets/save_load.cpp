// Settings changed by serial commands must survive save and load: the saved banks and custom
// default, loaded into a fresh library, save to the same text.
#include "fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz::Settings& settings = fuzz::Settings::Fresh();
  settings.Evaluate(data, size);
  fuzz::CheckSaveLoadRoundTrip(settings);
  return 0;
}
