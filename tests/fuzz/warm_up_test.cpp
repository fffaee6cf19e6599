// The warm-up runs the target once, with the whole of the seed folder's first file in name order.
#include "warm_up.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

// A recorder stands in for the fuzz target: it keeps the bytes of every call in runs, which the
// test clears before each WarmUp and then compares with the folder's expected first seed.
std::vector<std::string> runs;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  // Must hold with size 0 too, since the string below is built from this pointer.
  EXPECT_NE(nullptr, data);
  runs.emplace_back(reinterpret_cast<const char*>(data), size);
  return 0;
}

namespace fuzz_warm_up_test {

namespace {

TEST(FuzzWarmUp, RunsTheFirstSeedInNameOrderOnce) {
  char folder[] = "/tmp/readerd-warm-up-XXXXXX";
  ASSERT_NE(nullptr, ::mkdtemp(folder));
  const std::string root = folder;
  auto put = [&](const std::string& path, const std::string& bytes) {
    std::FILE* f = std::fopen((root + path).c_str(), "wb");
    ASSERT_NE(nullptr, f);
    std::fwrite(bytes.data(), 1, bytes.size(), f);
    std::fclose(f);
  };
  for (const char* dir : {"/three", "/empty_first", "/none"}) ::mkdir((root + dir).c_str(), 0755);
  put("/three/b", "second");
  // Written after "b" so that name order differs from creation order. The explicit length 7 keeps
  // the NUL and what follows it, where a plain literal would end at "fi".
  put("/three/a", std::string("fi\0rst\xff", 7));
  put("/three/c", "third");
  // An empty first file still counts as the first, so the run gets no bytes instead of moving on
  // to "later".
  put("/empty_first/0", "");
  put("/empty_first/1", "later");
  put("/three/.hidden", "never");
  struct Case {
    const char* folder;
    std::string expected;
  };
  const Case cases[] = {
      {"/three", std::string("fi\0rst\xff", 7)},
      {"/empty_first", ""},
      {"/none", ""},
      {"/missing", ""},
  };
  for (const Case& c : cases) {
    runs.clear();
    fuzz::WarmUp((root + c.folder).c_str());
    ASSERT_EQ(1u, runs.size()) << c.folder;
    EXPECT_EQ(c.expected, runs[0]) << c.folder;
  }
  for (const char* file : {"/three/a", "/three/b", "/three/c", "/three/.hidden", "/empty_first/0", "/empty_first/1"})
    ::unlink((root + file).c_str());
  // The root comes last, as rmdir removes only empty folders.
  for (const char* dir : {"/three", "/empty_first", "/none", ""}) ::rmdir((root + dir).c_str());
}

}  // namespace

}  // namespace fuzz_warm_up_test
