// libFuzzer holds every input to its time limit (scripts/fuzz: 5 s) from the first on, and a target's
// one-time set-up (the settings tree, a decoder handle, the settings images kept for the reset)
// happened inside the first input: up to 5 s on a busy core. One run of the target's first seed
// before libFuzzer starts timing builds all of it.
#include "warm_up.h"

#include <dirent.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size);

namespace fuzz {

void WarmUp(const char* seeds) {
  std::vector<std::string> names;
  if (DIR* dir = opendir(seeds)) {
    while (dirent* e = readdir(dir))
      if (e->d_name[0] != '.') names.push_back(e->d_name);
    closedir(dir);
  }
  std::sort(names.begin(), names.end());
  std::vector<std::uint8_t> bytes(1);  // never a null pointer, even for no bytes
  std::size_t size = 0;
  for (const std::string& name : names) {
    std::ifstream in(std::string(seeds) + "/" + name, std::ios::binary);
    if (!in) continue;
    std::vector<std::uint8_t> seed((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    size = seed.size();
    if (!seed.empty()) bytes = std::move(seed);
    break;
  }
  LLVMFuzzerTestOneInput(bytes.data(), size);
}

}  // namespace fuzz

#ifdef FUZZ_WARM_UP_SEEDS
extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzz::WarmUp(FUZZ_WARM_UP_SEEDS);
  return 0;
}
#endif
