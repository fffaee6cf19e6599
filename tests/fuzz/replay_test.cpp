// Replays a fuzz target's seeds and kept findings through its entry, without libFuzzer: every
// configuration (release, sanitizers, the device's cross build) runs them as an ordinary test.
#include <dirent.h>
#include <sys/stat.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include <gtest/gtest.h>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size);
// The target's own folders come from a small source of each replay, so that this one compiles once.
extern const char* const kFuzzRegressions;
extern const char* const kFuzzSeeds;

// Under UBSan a report ends the replay even from a check compiled to recover (the default of
// several checks): a finding that only prints would otherwise pass.
extern "C" __attribute__((used, visibility("default"))) const char* __ubsan_default_options() {
  return "halt_on_error=1:print_stacktrace=1";
}

namespace {

std::vector<std::string> Files(const std::string& folder) {
  std::vector<std::string> files;
  if (DIR* dir = ::opendir(folder.c_str())) {
    while (const dirent* entry = ::readdir(dir)) {
      const std::string path = folder + "/" + entry->d_name;
      struct stat st;
      if (entry->d_name[0] != '.' && ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode)) files.push_back(path);
    }
    ::closedir(dir);
  }
  std::sort(files.begin(), files.end());
  return files;
}

std::vector<std::uint8_t> Bytes(const std::string& path) {
  std::vector<std::uint8_t> bytes;
  if (FILE* f = std::fopen(path.c_str(), "rb")) {
    std::uint8_t buffer[4096];
    std::size_t n;
    while ((n = std::fread(buffer, 1, sizeof buffer, f)) > 0) bytes.insert(bytes.end(), buffer, buffer + n);
    std::fclose(f);
  }
  return bytes;
}

TEST(FuzzReplay, SeedsAndFindingsRunClean) {
  // A broken oracle aborts inside the entry, which fails this test with the input's name printed.
  for (const char* folder : {kFuzzRegressions, kFuzzSeeds}) {
    for (const std::string& path : Files(folder)) {
      std::fprintf(stderr, "replay %s\n", path.c_str());
      const std::vector<std::uint8_t> bytes = Bytes(path);
      EXPECT_EQ(0, LLVMFuzzerTestOneInput(bytes.data(), bytes.size())) << path;
    }
  }
  EXPECT_FALSE(Files(kFuzzSeeds).empty()) << "no seeds in " << kFuzzSeeds;
}

}  // namespace
