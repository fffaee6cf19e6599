// The device build's seam runs programs directly, without a shell in between.
#include <cerrno>

#include <gtest/gtest.h>

#include "platform/platform.h"

namespace platform_linux_test {

namespace {

TEST(PlatformLinux, RunProcessPassesArgumentsWithoutAShell) {
  struct Case {
    const char* path;
    std::vector<const char*> argv;
    int status;
  };
  const Case cases[] = {
      {"/bin/true", {"true"}, 0},
      {"/bin/false", {"false"}, 1},
      {"/bin/sh", {"sh", "-c", "exit 3"}, 3},
      // A shell would split this; the program sees the text whole.
      {"/usr/bin/test", {"test", "a;b c", "=", "a;b c"}, 0},
      {"/usr/bin/test", {"test", "$(false)", "=", ""}, 1},
      {"/nonexistent/program", {"program"}, -ENOENT},
  };
  for (const Case& c : cases) {
    std::vector<const char*> argv = c.argv;
    argv.push_back(nullptr);
    EXPECT_EQ(c.status, platform::runProcess(c.path, argv.data())) << c.argv.back();
  }
}

}  // namespace

}  // namespace platform_linux_test
