// Word commands over the fixture tree.
#include <gtest/gtest.h>

#include "command_harness.h"

namespace zarn_configuration {
namespace word_commands_test {
namespace {

using testing_support::CountingObserver;
using testing_support::MakeLanguage;

constexpr char kAck[] = "\x06";
constexpr char kNak[] = "\x15";

TEST(WordCommands, SetAnswersAndCommits) {
  struct Case {
    char const* line;
    char const* answer;
    unsigned char level;  // bank 0's level afterwards (factory 5)
  };
  Case const cases[] = {
      {"set \"level\":7", kAck, 7},
      {"set \"level\" : 7", kAck, 7},
      {"set -f \"level\":7", kAck, 7},
      {"set /level:7", kNak, 5},               // the colon and value join the last segment
      {"set -f /level:7", kAck, 5},            // ... so "-f" finds nothing left to skip
      {"set -f /nothing/x", kAck, 5},
      {"set -f \"nothing\":7", kAck, 5},
      {"set -f \"nothing\":[1,", kNak, 5},   // a value to skip must still be well formed
      {"set \"nothing\":7", kNak, 5},
      {"set \"\":{\"level\":8,\"nothing\":1}", kNak, 5},  // rolled back
      {"set -f \"\":{\"level\":8,\"nothing\":1}", kAck, 8},
      {"set \"level\":\"x\"", kNak, 5},
      {"set \"save\":1", kNak, 5},             // an action takes no value outside action mode
      {"set \"level\":300", kAck, 44},          // cut to the width
      {"set \"level\":7 \t", kAck, 7},
      // one member per line: a second member or anything after the value refuses the whole line
      {"set \"level\":7,\"uart/baud_rate\":4800", kNak, 5},
      {"set \"uart/baud_rate\":4800,\"level\":7", kNak, 5},
      {"set \"level\":7 \"level\":8", kNak, 5},
      {"set -f \"nothing\":7,\"level\":8", kNak, 5},
      {"set \"level\":7x", kNak, 5},
  };
  for (Case const& c : cases) {
    auto h = MakeLanguage();
    EXPECT_EQ(h->Run(std::string("\x1b") + c.line + "\r"), c.answer) << c.line;
    EXPECT_EQ(h->Bank(0).level, c.level) << c.line;
    EXPECT_EQ(h->Bank(0).uart.baud_rate, 9600u) << c.line;
    EXPECT_TRUE(h->Manager().Backups().Empty());
  }
}

TEST(WordCommands, SetBankSwitchesOrRefuses) {
  auto h = MakeLanguage();
  EXPECT_EQ(h->Run("\x1bset \"bank\":3\r"), kAck);
  EXPECT_EQ(h->Manager().GetBank(), 3);
  EXPECT_EQ(h->Run("\x1bset \"bank\":8\r"), kNak);
  EXPECT_EQ(h->Manager().GetBank(), 3);
  for (unsigned b = 0; b < 8; ++b) EXPECT_EQ(h->Bank(b).bank, 3u);
}

TEST(WordCommands, ObserverRefusalRollsBack) {
  auto h = MakeLanguage();
  CountingObserver refuse;
  refuse.answer = false;
  h->T().level.Push(refuse);
  EXPECT_EQ(h->Run("\x1bset \"level\":9\r"), kNak);
  EXPECT_EQ(h->Bank(0).level, 5);
  EXPECT_EQ(refuse.calls, 2);
}

TEST(WordCommands, GetForms) {
  auto h = MakeLanguage();
  std::string const slash = h->Run("\x1bget /uart/baud_rate\r");
  EXPECT_EQ(slash, "9600\r");
  EXPECT_EQ(h->Run("\x1bget \"uart/baud_rate\"\r"), slash);
  EXPECT_EQ(h->Run("\x1bget /uart\r"), "{\"baud_rate\":9600,\"timeout\":100}\r");
  EXPECT_EQ(h->Run("\x1bget -b /\r").find("uart"), std::string::npos);  // no no-bank values
  EXPECT_EQ(h->Run("\x1bget /nothing\r"), "\r");
  EXPECT_EQ(h->Run("\x1bget xlevel\r"), "5\r");  // the first byte after the options is not part of the path
  EXPECT_EQ(h->Run("\x1bget -d /\r"), "\r");  // nothing differs from the defaults
  EXPECT_EQ(h->Run("\x1bget /" + std::string(1024, 'a') + "\r"), kNak);
  EXPECT_EQ(h->Run("\x1bget \"level\" \r"), "5\r");
  // one path per line: a second one would be dropped without a word
  EXPECT_EQ(h->Run("\x1bget \"level\",\"uart/baud_rate\"\r"), kNak);
  EXPECT_EQ(h->Run("\x1bget \"level\" \"uart\"\r"), kNak);
  std::string const whole = h->Run("\x1bget\r");
  EXPECT_EQ(whole.front(), '{');
  EXPECT_EQ(whole.back(), '\r');
}

TEST(WordCommands, ActionWords) {
  auto h = MakeLanguage();
  CountingObserver save;
  h->T().save.Push(save);
  CountingObserver measure;
  measure.answer = false;
  h->T().measure_read_rate_v.Push(measure);
  EXPECT_EQ(h->Run("\x1bsave\r"), kAck);
  EXPECT_EQ(save.calls, 1);
  EXPECT_EQ(h->Run("\x1bmeasure_read_rate_v\r"), kAck);  // whatever its observer answers
  EXPECT_EQ(measure.calls, 1);
  save.answer = false;
  EXPECT_EQ(h->Run("\x1bsave\r"), kNak);  // an action built to fail when saving could not be done
  EXPECT_EQ(save.calls, 2);
  EXPECT_EQ(h->Run("\x1blevel:3\r"), kNak);  // an ordinary property refuses action mode
  EXPECT_EQ(h->Run("\x1bnothing\r"), kNak);
  EXPECT_EQ(h->Bank(0).level, 5);
}

}  // namespace
}  // namespace word_commands_test
}  // namespace zarn_configuration
