// The host tools and scripts/run on bad input: each gives a message and an exit status a script
// can tell from success, and none takes an option or a missing picture for a picture to show.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

namespace bad_input_test {

namespace {

struct Result {
  int status = -1;
  std::string out, err;
};

std::string Slurp(std::string const& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

class BadInput : public ::testing::Test {
 protected:
  void SetUp() override {
    char pattern[] = "/tmp/readerd-bad-input-XXXXXX";
    ASSERT_NE(::mkdtemp(pattern), nullptr);
    dir_ = pattern;
    std::ofstream(dir_ + "/notes.png") << "not a picture\n";
    // A grey picture without any code.
    std::ofstream blank(dir_ + "/blank.pgm", std::ios::binary);
    blank << "P5\n64 48\n255\n" << std::string(64 * 48, '\xC8');
  }
  void TearDown() override {
    for (char const* f : {"notes.png", "blank.pgm", "out", "err"}) ::unlink((dir_ + "/" + f).c_str());
    ::rmdir(dir_.c_str());
  }

  // Runs COMMAND in the scratch folder (so relative names are taken from there).
  Result Run(std::string const& command) const {
    std::string const line =
        "cd '" + dir_ + "' && " + command + " </dev/null >'" + dir_ + "/out' 2>'" + dir_ + "/err'";
    Result r;
    int const raw = std::system(line.c_str());
    r.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    r.out = Slurp(dir_ + "/out");
    r.err = Slurp(dir_ + "/err");
    return r;
  }

  std::string dir_;
};

TEST_F(BadInput, EachGetsAMessageAndAnExitStatus) {
  std::string const host = READERD_HOST, decode = READERD_DECODE, console = READERD_CONSOLE;
  std::string const run = std::string(SCRIPTS_DIR) + "/run";
  struct Row {
    std::string command;
    int status;
    char const* stream;  // where the message goes: "out" or "err"
    std::string message;
  } const rows[] = {
      {host + " missing.png", 1, "err", "cannot read missing.png"},
      {host + " notes.png", 1, "err", "cannot read notes.png"},
      {host + " -i --hid missing.png", 1, "err", "cannot read missing.png"},
      {host + " --bogus blank.pgm", 2, "err", "usage: readerd-host"},
      {host, 2, "err", "usage: readerd-host"},
      {host + " --help", 0, "out", "usage: readerd-host"},
      {decode + " missing.png", 1, "err", "cannot read missing.png"},
      {decode + " blank.pgm", 1, "err", "no code found: blank.pgm"},
      {decode + " --raw blank.pgm", 1, "err", "no code found: blank.pgm"},
      {decode + " --format serial blank.pgm", 1, "err", "no code found: blank.pgm"},
      {decode + " --bogus blank.pgm", 2, "err", "usage: readerd-decode"},
      {decode + " --help", 0, "out", "usage: readerd-decode"},
      {console + " --help", 0, "out", "usage: readerd-console"},
      {console + " --bogus", 2, "err", "usage: readerd-console"},
      // scripts/run answers these before it installs or builds anything.
      {run + " missing.png", 1, "err", "cannot read missing.png"},
      {run + " -i notes.png missing.png", 1, "err", "cannot read missing.png"},
      {run + " --bogus", 2, "err", "unknown option --bogus"},
      {run + " --help", 0, "out", "scripts/run -i"},
  };
  for (Row const& row : rows) {
    SCOPED_TRACE(row.command);
    Result const r = Run(row.command);
    EXPECT_EQ(r.status, row.status);
    std::string const& text = std::string(row.stream) == "out" ? r.out : r.err;
    EXPECT_NE(text.find(row.message), std::string::npos) << "out: " << r.out << "\nerr: " << r.err;
    if (row.status != 0) {
      EXPECT_EQ(r.out.find("trigger pressed"), std::string::npos);
    }
  }
}

// A picture path relative to the caller's folder, with a ':' in its name, reaches the camera.
TEST_F(BadInput, RelativePathWithColonIsShown) {
  std::string const copy = "cp '" + std::string(SAMPLES_DIR) + "/code128.png' 'a:b.png'";
  ASSERT_EQ(Run(copy).status, 0);
  Result const r = Run(std::string(READERD_HOST) + " a:b.png");
  ::unlink((dir_ + "/a:b.png").c_str());
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_NE(r.out.find("a:b.png: trigger pressed"), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("READERD-128"), std::string::npos) << r.out;
}

}  // namespace

}  // namespace bad_input_test
