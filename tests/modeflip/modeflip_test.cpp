// modeflip built against a scratch folder: the "device" is a sparse file and the restart command a
// script that logs its runs. The real device and restart command are never touched.
#include "modeflip.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace modeflip_test {

namespace {

const std::string kDevice = MODEFLIP_DEVICE;
const std::string kRestart = MODEFLIP_RESTART_COMMAND;
const std::string kSandbox = kDevice.substr(0, kDevice.rfind('/'));
const std::string kRestartLog = kSandbox + "/restart.log";
constexpr off_t kDeviceSize = 0x10010000;
constexpr off_t kRegister = 0x100000CC;

std::string ReadFile(const std::string& path) {
  std::string text;
  if (FILE* f = std::fopen(path.c_str(), "rb")) {
    char buf[256];
    size_t n;
    while ((n = std::fread(buf, 1, sizeof buf, f)) > 0) text.append(buf, n);
    std::fclose(f);
  }
  return text;
}

bool Exists(const std::string& path) {
  struct stat st;
  return ::stat(path.c_str(), &st) == 0;
}

std::vector<std::string> ListSandbox() {
  std::vector<std::string> names;
  for (const char* name : {"mem", "reboot", "restart.log"})
    if (Exists(kSandbox + "/" + name)) names.push_back(name);
  return names;
}

struct Outcome {
  int status = -1;  // exit status, or -1 when the program did not exit normally
  std::string out;  // everything written to standard output
};

// Runs the test build of the program as its own process (under the emulator in the cross build).
Outcome RunProgram(const std::vector<std::string>& args) {
  std::vector<std::string> argv;
  const std::string emulator = MODEFLIP_EMULATOR;
  for (size_t at = 0; at < emulator.size();) {
    size_t end = emulator.find(' ', at);
    if (end == std::string::npos) end = emulator.size();
    if (end > at) argv.push_back(emulator.substr(at, end - at));
    at = end + 1;
  }
  argv.push_back(MODEFLIP_SANDBOXED_BINARY);
  argv.insert(argv.end(), args.begin(), args.end());
  std::vector<char*> cargv;
  for (auto& a : argv) cargv.push_back(&a[0]);
  cargv.push_back(nullptr);

  int pipefd[2];
  Outcome outcome;
  if (::pipe(pipefd) != 0) return outcome;
  std::fflush(nullptr);
  const pid_t pid = ::fork();
  if (pid == 0) {
    ::dup2(pipefd[1], 1);
    ::close(pipefd[0]);
    ::close(pipefd[1]);
    ::execvp(cargv[0], cargv.data());
    ::_exit(126);
  }
  ::close(pipefd[1]);
  char buf[256];
  ssize_t n;
  while ((n = ::read(pipefd[0], buf, sizeof buf)) > 0) outcome.out.append(buf, static_cast<size_t>(n));
  ::close(pipefd[0]);
  int wstatus = 0;
  if (pid > 0 && ::waitpid(pid, &wstatus, 0) == pid && WIFEXITED(wstatus))
    outcome.status = WEXITSTATUS(wstatus);
  return outcome;
}

// Runs the program's body in this process, with standard output caught in a file.
Outcome RunInProcess() {
  const std::string capture = kSandbox + "/stdout";
  std::fflush(stdout);
  const int saved = ::dup(1);
  const int fd = ::open(capture.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  ::dup2(fd, 1);
  ::close(fd);
  Outcome outcome;
  outcome.status = modeflip_run();
  std::fflush(stdout);
  ::dup2(saved, 1);
  ::close(saved);
  outcome.out = ReadFile(capture);
  ::unlink(capture.c_str());
  return outcome;
}

class ModeflipTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_NE("/dev/mem", kDevice);
    ASSERT_NE("/sbin/reboot", kRestart);
    ::mkdir(kSandbox.c_str(), 0700);
    TearDown();
    modeflip_test_page_size = 0;
  }
  void TearDown() override {
    for (const char* name : {"mem", "reboot", "restart.log", "stdout"})
      ::unlink((kSandbox + "/" + name).c_str());
  }

  static void MakeDevice() {
    const int fd = ::open(kDevice.c_str(), O_RDWR | O_CREAT | O_TRUNC, 0600);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(0, ::ftruncate(fd, kDeviceSize));
    ::close(fd);
  }
  static void MakeRestart(int exit_status) {
    FILE* f = std::fopen(kRestart.c_str(), "w");
    ASSERT_NE(nullptr, f);
    std::fprintf(f, "#!/bin/sh\necho run >> '%s'\nexit %d\n", kRestartLog.c_str(), exit_status);
    std::fclose(f);
    ::chmod(kRestart.c_str(), 0700);
  }

  // The device holds the boot-mode word at the register, little-endian, and nothing else: every
  // stretch of data in the sparse file is zero apart from those four bytes.
  static void ExpectOnlyTheWord() {
    const int fd = ::open(kDevice.c_str(), O_RDONLY);
    ASSERT_GE(fd, 0);
    struct stat st;
    ASSERT_EQ(0, ::fstat(fd, &st));
    EXPECT_EQ(kDeviceSize, st.st_size);
    bool seen_word = false;
    off_t data = ::lseek(fd, 0, SEEK_DATA);
    while (data >= 0 && data < st.st_size) {
      off_t hole = ::lseek(fd, data, SEEK_HOLE);
      if (hole < 0) hole = st.st_size;
      std::vector<unsigned char> bytes(static_cast<size_t>(hole - data));
      ASSERT_EQ(static_cast<ssize_t>(bytes.size()), ::pread(fd, bytes.data(), bytes.size(), data));
      for (size_t i = 0; i < bytes.size(); ++i) {
        const off_t at = data + static_cast<off_t>(i);
        if (at >= kRegister && at < kRegister + 4) continue;
        ASSERT_EQ(0, bytes[i]) << "byte changed at 0x" << std::hex << at;
      }
      seen_word = seen_word || (data <= kRegister && hole >= kRegister + 4);
      data = ::lseek(fd, hole, SEEK_DATA);
    }
    EXPECT_TRUE(seen_word);
    unsigned char word[4] = {};
    ASSERT_EQ(4, ::pread(fd, word, 4, kRegister));
    const unsigned char expected[4] = {0x02, 0x53, 0x57, 0x42};
    EXPECT_EQ(0, std::memcmp(expected, word, 4));
    ::close(fd);
  }

  static int RestartRuns() {
    const std::string log = ReadFile(kRestartLog);
    int runs = 0;
    for (size_t at = 0; (at = log.find("run\n", at)) != std::string::npos; at += 4) ++runs;
    return runs;
  }
};

TEST_F(ModeflipTest, WritesTheWordAndRestartsWhateverTheArguments) {
  const std::vector<std::vector<std::string>> argument_lists = {
      {}, {"--help"}, {"1", "/dev/null", "0x100000CC", ""}};
  for (const auto& args : argument_lists) {
    SCOPED_TRACE(args.size());
    MakeDevice();
    MakeRestart(0);
    ::unlink(kRestartLog.c_str());
    const Outcome run = RunProgram(args);
    EXPECT_EQ(0, run.status);
    EXPECT_EQ("", run.out);
    ExpectOnlyTheWord();
    EXPECT_EQ(1, RestartRuns());
  }
}

TEST_F(ModeflipTest, MissingDeviceFailsTheMappingWithoutRestart) {
  MakeRestart(0);
  const Outcome run = RunProgram({});
  EXPECT_EQ(255, run.status);
  EXPECT_EQ("Failed to creating mapping.\nERRNO: Bad file descriptor\n", run.out);
  EXPECT_EQ(0, RestartRuns());
  EXPECT_EQ((std::vector<std::string>{"reboot"}), ListSandbox());
}

TEST_F(ModeflipTest, FailedOrMissingRestartStillSucceeds) {
  // The switch has happened by then and nothing reads the status, so both end with 0.
  for (const bool script_present : {true, false}) {
    SCOPED_TRACE(script_present);
    MakeDevice();
    ::unlink(kRestart.c_str());
    ::unlink(kRestartLog.c_str());
    if (script_present) MakeRestart(1);
    const Outcome run = RunProgram({});
    EXPECT_EQ(0, run.status);
    EXPECT_EQ("", run.out);
    ExpectOnlyTheWord();
    EXPECT_EQ(script_present ? 1 : 0, RestartRuns());
  }
}

TEST_F(ModeflipTest, MappingFollowsThePageSize) {
  struct Row {
    unsigned long page;
    off_t base;
    size_t offset;
    size_t length;
  };
  const Row rows[] = {
      {4096, 0x10000000, 0xCC, 4096},
      {16384, 0x10000000, 0xCC, 16384},
      {65536, 0x10000000, 0xCC, 65536},
      {256, 0x10000000, 0xCC, 256},   // 0xCC + 32 = 0xEC still inside the page
      {128, 0x10000080, 0x4C, 128},
      {64, 0x100000C0, 0x0C, 64},
      {32, 0x100000C0, 0x0C, 64},     // only 20 bytes left in the page: two pages
      {16, 0x100000C0, 0x0C, 32},
  };
  const long real_page = ::sysconf(_SC_PAGESIZE);
  for (const Row& row : rows) {
    SCOPED_TRACE(row.page);
    const modeflip_mapping m = modeflip_mapping_for(row.page);
    EXPECT_EQ(row.base, m.base);
    EXPECT_EQ(row.offset, m.offset);
    EXPECT_EQ(row.length, m.length);

    // The program takes its page size through the seam: an aligned base maps the sparse file and
    // lands the word; a base the kernel cannot map is reported with the kernel's error.
    MakeDevice();
    MakeRestart(0);
    ::unlink(kRestartLog.c_str());
    modeflip_test_page_size = row.page;
    const Outcome run = RunInProcess();
    modeflip_test_page_size = 0;
    if (row.base % real_page == 0) {
      EXPECT_EQ(0, run.status);
      EXPECT_EQ("", run.out);
      ExpectOnlyTheWord();
      EXPECT_EQ(1, RestartRuns());
    } else {
      EXPECT_EQ(-1, run.status);
      EXPECT_EQ(std::string("Failed to creating mapping.\nERRNO: ") + std::strerror(EINVAL) + "\n",
                run.out);
      EXPECT_EQ(0, RestartRuns());
    }
  }
}

}  // namespace

}  // namespace modeflip_test
