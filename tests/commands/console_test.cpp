// The command language through the host console, over the reader's own settings tree.
#include "tools/console.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "commands/command_language.h"
#include "settings/tree/handles.h"
#include "support/alloc_counter.h"
#include "test_support.h"

namespace console_test {

namespace {

using namespace zarn_configuration;
using testing_support::CountingObserver;
using testing_support::SinkOutput;
using testing_support::StringOutput;

// Pipes the bytes through the console and answers what it wrote.
std::string Console(std::string const& input) {
  MemoryInputStream in(input.data(), static_cast<unsigned>(input.size()));
  StringOutput out;
  readerd_console::RunPipe(in, out);
  return out.text;
}

configuration::Handle& Tree() { return RootAs<configuration::Handle>(); }

struct ConsoleTest : ::testing::Test {
  void SetUp() override {
    GetCommandLanguage();
    SetDefault();
  }
};

TEST_F(ConsoleTest, BankIsSwitchedByASetAndRefusedAtEight) {
  EXPECT_EQ(Console("\x1bset \"bank\":3\r"), "\x06");
  EXPECT_EQ(GetBankNo(), 3);
  EXPECT_EQ(Console("\x1bset \"bank\":8\r"), "\x15");
  EXPECT_EQ(GetBankNo(), 3);
  EXPECT_EQ(Console("\x1bget /bank\r"), "3\r");
}

TEST_F(ConsoleTest, GetAfterASlashEqualsTheQuotedPath) {
  char const* const paths[] = {"code/upc_a/transmit_check_digit", "interface/uart", "bank", "read", ""};
  for (char const* path : paths) {
    std::string const slash = Console(std::string("\x1bget /") + path + "\r");
    EXPECT_EQ(Console(std::string("\x1bget \"") + path + "\"\r"), slash) << path;
    EXPECT_GT(slash.size(), 1u) << path;
    EXPECT_EQ(slash.back(), '\r');
  }
  EXPECT_EQ(Console("\x1bget /no/such/setting\r"), "\r");
  EXPECT_EQ(Console("\x1bget -ih /interface/uart\r").substr(0, 30), "{\"baud_rate\":\"BAUD_RATE_9600\",");
}

TEST_F(ConsoleTest, OverLongWordIsRefusedAndItsLineSkipped) {
  std::string const word(2049, 'a');
  EXPECT_EQ(Console("\x1b" + word + ":1\r\x1bget /bank\r"), "\x15" "0\r");
  EXPECT_EQ(Console("\x1b" + std::string(2048, 'a') + "\r"), "\x15");  // names nothing
}

TEST_F(ConsoleTest, SaveFiresTheSaveActionOnce) {
  CountingObserver save;
  Tree().save.Push(save);
  EXPECT_EQ(Console("\x1bsave\r"), "\x06");
  EXPECT_EQ(save.calls, 1);
  EXPECT_EQ(Console("\x1bZ2\r"), "");  // the code command fires it too, and answers nothing itself
  EXPECT_EQ(save.calls, 2);
  Tree().save.Delete(save);
}

TEST_F(ConsoleTest, NothingAllocatedOverTenThousandMixedCommands) {
  static char const* const mixed[] = {"\x1bset \"bank\":2\r", "\x1bget /interface/uart/baud_rate\r",
                                      "\x1bZ2\r",           "\x1b[C36Q1Q2Q3\r",
                                      "\x1bsave\r",         "\x1bset -f \"code\":{\"nothing\":[1,{}]}\r",
                                      "\x1b]ABCD'a''b'\r", "\x1bset \"bank\":0\r"};
  std::string input;
  for (int i = 0; i < 10000; ++i) input += mixed[i % 8];
  SinkOutput sink;
  MemoryInputStream in(input.data(), static_cast<unsigned>(input.size()));
  testkit::AllocationCounter counter;
  readerd_console::RunPipe(in, sink);
  EXPECT_EQ(counter.Count(), 0u);
  EXPECT_EQ(GetBankNo(), 0);
}

// A frame is one request: a command refused, or still short of its parameters, when its frame
// ends changes nothing, then or with the frames after it. Each row's frames are sent one at a time
// and the setting read after every one of them.
TEST_F(ConsoleTest, RefusedFrameActsNeitherNowNorLater) {
  std::string const dpm = "readable_medium/dpm_codes/filter_switching/mode";
  std::string const interval = "trigger/auto_detection/sleep_mode/detection_interval_time";
  struct Row {
    char const* name;
    std::string path;
    std::vector<std::string> frames;
    std::string end;  // the value after the last frame ("" = as before the first)
  } const rows[] = {
      {"missing parameter, then a code", dpm, {"\x1b[DPF\r", "\x1b[Z9\r"}, ""},
      {"missing parameter, then a digit", dpm, {"\x1b[DPF\r", "\x1bQ1\r"}, ""},
      {"too few digits, then a refused one", interval, {"\x1b[EBXQ0Q5\r", "\x1b[EBXQ0Q0Q5Q0\r"}, ""},
      {"too few digits, then the last digit", interval, {"\x1b[EBXQ0Q5\r", "\x1bQ0\r"}, ""},
      {"code still open at CR, then its digits", interval, {"\x1b]EBX\r", "\x1bQ0Q0Q5\r"}, ""},
      {"code before a word command, then its digit", interval, {"\x1b[EBXQ0Q5get /bank\r", "\x1bQ0\r"}, ""},
      {"code before a set, then its digit", interval, {"\x1b[EBXQ0Q5set \"bank\":0\r", "\x1bQ0\r"}, ""},
      {"out of range, then a valid frame", interval, {"\x1b[EBXQ0Q0Q5Q0\r", "\x1b[EBXQ0Q0Q7\r"}, "70\r"},
      {"a whole command", interval, {"\x1b[EBXQ0Q0Q5\r"}, "50\r"},
      {"a whole command before a word", interval, {"\x1b[EBXQ0Q0Q5get /bank\r"}, "50\r"},
  };
  for (Row const& row : rows) {
    SetDefault();
    Console("\x1bset \"" + dpm + "\":\"AUTO\"\r");  // so that DISABLE, its first value, shows
    std::string const get = "\x1bget /" + row.path + "\r";
    std::string const before = Console(get);
    for (std::size_t i = 0; i < row.frames.size(); ++i) {
      Console(row.frames[i]);
      std::string const expected = i + 1 == row.frames.size() && !row.end.empty() ? row.end : before;
      EXPECT_EQ(Console(get), expected) << row.name << ", after frame " << i + 1;
    }
  }
}

#ifdef READERD_CONSOLE
TEST(ConsoleProgram, PipeModeWritesTheRepliesUnchanged) {
  std::string const command = std::string("printf '\\033get /bank\\r\\033set \"bank\":9\\r' | ") + READERD_CONSOLE;
  FILE* pipe = popen(command.c_str(), "r");
  ASSERT_NE(pipe, nullptr);
  std::string out;
  char buffer[256];
  std::size_t n;
  while ((n = fread(buffer, 1, sizeof buffer, pipe)) > 0) out.append(buffer, n);
  EXPECT_EQ(pclose(pipe), 0);
  EXPECT_EQ(out, "0\r\x15");
}
#endif

}  // namespace

namespace {

// The console runs the command set the reader runs, simple executors included.
TEST_F(ConsoleTest, RunsTheSimpleExecutors) {
  EXPECT_EQ(Console("\x1b[DECQ1Q5Q0\r\x1bget /trigger/delay_time\r"), "1500\r");
}

}  // namespace

}  // namespace console_test
