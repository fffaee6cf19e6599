// readerd-host -i driven as a user's terminal drives it: the serial port it prints is answered by
// the reader, Enter presses the trigger on the named picture, Ctrl-C ends it and its root goes.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <regex>
#include <string>

namespace readerd_host_test {

namespace {

using Clock = std::chrono::steady_clock;

// How long a wait for the tool or the reader may take before the test fails with what it has: a
// sanitizer build on a busy two-core machine is many times slower than a release build.
constexpr int kBound = 60000;

// Reads fd into `got` until `pattern` matches or the time is up; the match, or empty.
std::smatch WaitFor(int fd, std::string& got, std::regex const& pattern, int ms) {
  std::smatch m;
  auto const end = Clock::now() + std::chrono::milliseconds(ms);
  while (!std::regex_search(got, m, pattern)) {
    int const left = static_cast<int>(std::chrono::duration_cast<std::chrono::milliseconds>(end - Clock::now()).count());
    if (left <= 0) return {};
    pollfd p{fd, POLLIN, 0};
    if (::poll(&p, 1, left) <= 0) continue;
    char buffer[1024];
    ssize_t const n = ::read(fd, buffer, sizeof buffer);
    if (n <= 0) {
      if (n < 0 && errno == EINTR) continue;
      return {};
    }
    got.append(buffer, static_cast<std::size_t>(n));
  }
  return m;
}

bool Exists(std::string const& path) {
  struct stat st;
  return ::stat(path.c_str(), &st) == 0;
}

TEST(ReaderdHostInteractive, PortAnswersTriggerReadsCtrlCCleansUp) {
  std::string const first = std::string(SAMPLES_DIR) + "/code39.png";
  std::string const second = std::string(SAMPLES_DIR) + "/code128.png";
  int terminal = -1;
  pid_t const pid = ::forkpty(&terminal, nullptr, nullptr, nullptr);
  ASSERT_GE(pid, 0);
  if (pid == 0) {
    ::execl(READERD_HOST, READERD_HOST, "-i", first.c_str(), second.c_str(), static_cast<char*>(nullptr));
    _exit(127);
  }
  std::string screen;
  // A match points into the screen text, which the next wait extends: take its text at once.
  std::smatch const folder = WaitFor(terminal, screen, std::regex("runs \\(pid \\d+\\) in (\\S+)"), kBound);
  ASSERT_FALSE(folder.empty()) << screen;
  std::string const root = folder[1];
  std::smatch const port = WaitFor(terminal, screen, std::regex("USB CDC port: (\\S+)"), kBound);
  ASSERT_FALSE(port.empty()) << screen;
  std::string const path = port[1];
  EXPECT_TRUE(Exists(root));

  // The user's own port, as picocom opens it.
  int const serial = ::open(path.c_str(), O_RDWR | O_NOCTTY);
  ASSERT_GE(serial, 0) << path;
  termios t{};
  ASSERT_EQ(::tcgetattr(serial, &t), 0);
  ::cfmakeraw(&t);
  ASSERT_EQ(::tcsetattr(serial, TCSANOW, &t), 0);
  std::string answers;
  ASSERT_EQ(::write(serial, "\x1bZ1\r", 4), 4);
  EXPECT_FALSE(WaitFor(serial, answers, std::regex("KQLM0002\r"), kBound).empty()) << answers;
  // The traffic is shown both ways on the terminal.
  EXPECT_FALSE(WaitFor(terminal, screen, std::regex("to host: KQLM0002<CR>"), kBound).empty()) << screen;
  EXPECT_NE(screen.find("to reader: <ESC>Z1<CR>"), std::string::npos) << screen;

  // The first press shows the first picture, the second press the second.
  char const* const expected[] = {"HOST RUN 39", "READERD-128"};
  std::string const names[] = {first, second};
  for (int press = 0; press < 2; ++press) {
    SCOPED_TRACE(press);
    answers.clear();
    ASSERT_EQ(::write(terminal, "\r", 1), 1);
    EXPECT_FALSE(WaitFor(terminal, screen, std::regex("the camera shows " + names[press]), kBound).empty()) << screen;
    EXPECT_FALSE(WaitFor(serial, answers, std::regex(expected[press]), kBound).empty()) << answers << "\n" << screen;
    ASSERT_EQ(::write(terminal, "\r", 1), 1);
    EXPECT_FALSE(WaitFor(terminal, screen, std::regex("trigger released"), kBound).empty()) << screen;
    screen.clear();
    ::usleep(1000 * 1000);  // a person's pace between presses
  }

  // Ctrl-C typed on the terminal.
  ASSERT_EQ(::write(terminal, "\x03", 1), 1);
  int status = 0;
  auto const end = Clock::now() + std::chrono::milliseconds(kBound);
  pid_t done = 0;
  while ((done = ::waitpid(pid, &status, WNOHANG)) == 0 && Clock::now() < end) {
    std::string drain;
    WaitFor(terminal, drain, std::regex("readerd ended"), 100);
  }
  if (done == 0) {
    ::kill(pid, SIGKILL);
    ::waitpid(pid, &status, 0);
  }
  EXPECT_EQ(done, pid);
  EXPECT_FALSE(Exists(root)) << root;
  ::close(serial);
  ::close(terminal);
}

}  // namespace

}  // namespace readerd_host_test
