#include "regex_oracle.h"

#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <time.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdint>
#include <functional>
#include <regex>

namespace regex_oracle {

Match SearchAtStart(std::string const& pattern, std::string const& text) {
  std::regex re(pattern, std::regex::ECMAScript);
  std::smatch m;
  Match r;
  r.matched = std::regex_search(text, m, re, std::regex_constants::match_continuous);
  for (unsigned g = 0; g < m.size(); ++g) {
    r.groupMatched.push_back(m[g].matched);
    r.groups.push_back(m.str(g));
  }
  return r;
}

namespace {

void PutNumber(std::string& out, std::uint32_t n) { out.append(reinterpret_cast<char const*>(&n), sizeof n); }

bool TakeNumber(std::string const& in, std::size_t& at, std::uint32_t& n) {
  if (in.size() - at < sizeof n) return false;
  in.copy(reinterpret_cast<char*>(&n), sizeof n, at);
  at += sizeof n;
  return true;
}

std::string Encode(Match const& m) {
  std::string out(1, m.matched ? '\1' : '\0');
  PutNumber(out, static_cast<std::uint32_t>(m.groups.size()));
  for (std::size_t g = 0; g < m.groups.size(); ++g) {
    out.push_back(m.groupMatched[g] ? '\1' : '\0');
    PutNumber(out, static_cast<std::uint32_t>(m.groups[g].size()));
    out += m.groups[g];
  }
  return out;
}

std::optional<Match> Decode(std::string const& in) {
  Match m;
  std::size_t at = 1;
  std::uint32_t count = 0;
  if (in.empty() || !TakeNumber(in, at, count)) return std::nullopt;
  m.matched = in[0] != '\0';
  for (std::uint32_t g = 0; g < count; ++g) {
    std::uint32_t length = 0;
    if (at >= in.size()) return std::nullopt;
    bool const matched = in[at++] != '\0';
    if (!TakeNumber(in, at, length) || in.size() - at < length) return std::nullopt;
    m.groupMatched.push_back(matched);
    m.groups.push_back(in.substr(at, length));
    at += length;
  }
  return m;
}

bool WriteAll(int fd, std::string const& bytes) {
  std::size_t done = 0;
  while (done < bytes.size()) {
    ssize_t const n = write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    done += static_cast<std::size_t>(n);
  }
  return true;
}

// Reads `size` bytes, giving up once `givenUp` says so (asked every few milliseconds while nothing
// comes); without it the read waits (as the child does).
bool ReadAll(int fd, std::size_t size, std::string& out, std::function<bool()> const& givenUp = nullptr) {
  out.clear();
  while (out.size() < size) {
    if (givenUp) {
      pollfd p{fd, POLLIN, 0};
      int const ready = poll(&p, 1, 20);
      if (ready < 0 && errno == EINTR) continue;
      if (ready < 0) return false;
      if (ready == 0) {
        if (givenUp()) return false;
        continue;
      }
    }
    char buffer[4096];
    ssize_t const n = read(fd, buffer, std::min(sizeof buffer, size - out.size()));
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    out.append(buffer, static_cast<std::size_t>(n));
  }
  return true;
}

std::string Sized(std::string const& bytes) {
  std::string out;
  PutNumber(out, static_cast<std::uint32_t>(bytes.size()));
  return out + bytes;
}

// Reads one length-prefixed message.
bool ReadSized(int fd, std::string& out, std::function<bool()> const& givenUp = nullptr) {
  std::string head;
  std::uint32_t size = 0;
  std::size_t at = 0;
  return ReadAll(fd, sizeof size, head, givenUp) && TakeNumber(head, at, size) && ReadAll(fd, size, out, givenUp);
}

// The processor time a process has used (none where it cannot be read).
std::chrono::nanoseconds ProcessorTime(pid_t pid) {
  clockid_t clock;
  timespec used{};
  if (clock_getcpuclockid(pid, &clock) != 0 || clock_gettime(clock, &used) != 0) return std::chrono::nanoseconds(0);
  return std::chrono::seconds(used.tv_sec) + std::chrono::nanoseconds(used.tv_nsec);
}

// One child process answers the searches in turn; one that runs out of time is killed and the next
// search starts another (a fork per search cost more than the searches).
struct Server {
  pid_t pid = -1;
  int toChild = -1;
  int fromChild = -1;

  bool Start() {
    int requests[2], answers[2];
    if (pipe(requests) != 0) return false;
    if (pipe(answers) != 0) {
      close(requests[0]);
      close(requests[1]);
      return false;
    }
    pid = fork();
    if (pid < 0) {
      for (int fd : {requests[0], requests[1], answers[0], answers[1]}) close(fd);
      return false;
    }
    if (pid == 0) {
      close(requests[1]);
      close(answers[0]);
      std::string pattern, text;
      while (ReadSized(requests[0], pattern) && ReadSized(requests[0], text)) {
        if (!WriteAll(answers[1], Sized(Encode(SearchAtStart(pattern, text))))) break;
      }
      _exit(0);
    }
    close(requests[0]);
    close(answers[1]);
    toChild = requests[1];
    fromChild = answers[0];
    return true;
  }

  void Stop() {
    if (pid < 0) return;
    close(toChild);
    close(fromChild);
    kill(pid, SIGKILL);
    while (waitpid(pid, nullptr, 0) < 0 && errno == EINTR) {
    }
    pid = -1;
  }

  ~Server() { Stop(); }
};

}  // namespace

std::optional<Match> SearchAtStartWithin(std::string const& pattern, std::string const& text, int milliseconds) {
  static Server server;
  // Writing to a child that died must fail, not end this process.
  static bool const ignored = signal(SIGPIPE, SIG_IGN) != SIG_ERR;
  (void)ignored;
  if (server.pid < 0 && !server.Start()) return std::nullopt;
  // The child's processor time, not the wall clock: a loaded machine stretches the one and not the
  // other. The minute of wall time only ends a child that no longer runs at all.
  auto const budget = ProcessorTime(server.pid) + std::chrono::milliseconds(milliseconds);
  auto const wallLimit = std::chrono::steady_clock::now() + std::chrono::minutes(1);
  pid_t const child = server.pid;
  auto const givenUp = [&] { return ProcessorTime(child) >= budget || std::chrono::steady_clock::now() >= wallLimit; };
  std::string answer;
  if (!WriteAll(server.toChild, Sized(pattern) + Sized(text)) || !ReadSized(server.fromChild, answer, givenUp)) {
    server.Stop();
    return std::nullopt;
  }
  return Decode(answer);
}

}  // namespace regex_oracle
