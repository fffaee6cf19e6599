#include "commands/universal_command.h"

#include <gtest/gtest.h>

#include "command_harness.h"

namespace zarn_configuration {
namespace universal_command_test {
namespace {

using testing_support::CountingObserver;
using testing_support::MakeLanguage;

TEST(ActionCommands, FireTheirActionOnce) {
  auto h = MakeLanguage();
  CountingObserver unhandled;
  h->evaluator.UnhandledSubject().Push(unhandled);
  CountingObserver save;
  h->T().save.Push(save);
  CountingObserver measure;
  measure.answer = false;  // a measuring action's observers cannot fail its command
  h->T().measure_read_rate_v.Push(measure);
  h->Run("\x1bZ2\r");
  EXPECT_EQ(save.calls, 1);
  h->Run("\x1b.V\r\x1b[XU8\r");  // XU8's action is not in this tree: nothing to fire, still succeeds
  EXPECT_EQ(measure.calls, 1);
  EXPECT_EQ(save.calls, 1);
  EXPECT_EQ(unhandled.calls, 0);
  // Saving that could not be done fails the command, as the word "save" does.
  save.answer = false;
  h->Run("\x1bZ2\r");
  EXPECT_EQ(save.calls, 2);
  EXPECT_EQ(unhandled.calls, 2);  // its token, then the end of the command, reach no executor
  EXPECT_TRUE(h->Manager().Backups().Empty());
}

TEST(SavedAreas, Ed0AndEd1KeepTheirTextForLaterCommands) {
  auto h = MakeLanguage();
  h->Run("\x1b[ED0'abc'[ED1Q1Q2\r");
  EXPECT_EQ(h->command.savedParameters[0].count, 3u);
  EXPECT_EQ(h->command.savedParameters[0].values[2], 'c');
  EXPECT_EQ(h->command.savedParameters[1].count, 2u);
  EXPECT_EQ(h->command.savedParameters[1].values[1], '2');
  h->Run("\x1b[ED0\r");  // no text empties area 0
  EXPECT_EQ(h->command.savedParameters[0].count, 0u);
  EXPECT_EQ(h->command.savedParameters[1].count, 2u);
  // A quoted text longer than a script can hold is refused and the area keeps what it had.
  h->Run("\x1b[ED1'" + std::string(512, 'q') + "'\r");
  EXPECT_EQ(h->command.savedParameters[1].count, 512u);
  h->Run("\x1b[ED1'" + std::string(513, 'q') + "'\r");
  EXPECT_EQ(h->command.savedParameters[1].count, 512u);
}

TEST(WritePattern, BankedWriteChangesTheCurrentBankOnly) {
  auto h = MakeLanguage();
  ASSERT_TRUE(SetBankNo(h->Manager(), 3));
  for (unsigned b = 0; b < 8; ++b) h->Bank(b).read.code39 = false;
  h->Run("\x1b" "B2\r");
  for (unsigned b = 0; b < 8; ++b) EXPECT_EQ(h->Bank(b).read.code39, b == 3) << b;
  EXPECT_TRUE(h->Manager().Backups().Empty());
}

TEST(WritePattern, NoBankWriteChangesAllEightBanksButNotTheCustomDefault) {
  auto h = MakeLanguage();
  ASSERT_TRUE(SetBankNo(h->Manager(), 3));
  h->Run("\x1bK8\r");
  for (unsigned b = 0; b < 8; ++b) EXPECT_EQ(h->Bank(b).uart.baud_rate, 38400u) << b;
  EXPECT_EQ(h->CustomDefault().uart.baud_rate, 9600u);
}

TEST(WritePattern, NoBankWriteWithTheCustomDefaultSelectedChangesOnlyThatImage) {
  auto h = MakeLanguage();
  h->Manager().SetBankToCustomDefaultFast();
  h->Run("\x1bK8\r");
  EXPECT_EQ(h->CustomDefault().uart.baud_rate, 38400u);
  for (unsigned b = 0; b < 8; ++b) EXPECT_EQ(h->Bank(b).uart.baud_rate, 9600u) << b;
  EXPECT_EQ(h->Manager().GetBank(), -1);  // the command changed no bank
}

TEST(WritePattern, ARefusedSecondWriteLeavesBothSettingsUnchanged) {
  auto h = MakeLanguage();
  CountingObserver first;
  CountingObserver refuse;
  refuse.answer = false;
  h->T().read.code39.Push(first);
  h->T().read.ean13.Push(refuse);
  h->Run("\x1b[DE9Q4\r");
  EXPECT_TRUE(h->Bank(0).read.code39);
  EXPECT_FALSE(h->Bank(0).read.ean13);
  EXPECT_EQ(refuse.calls, 2);  // refused, then told of the restored value
  EXPECT_TRUE(h->Manager().Backups().Empty());
  refuse.answer = true;
  h->Run("\x1b[DE9Q4\r");
  EXPECT_FALSE(h->Bank(0).read.code39);
  EXPECT_TRUE(h->Bank(0).read.ean13);
}

// A refused commit fails the command: at its own token the token goes to the undefined-command
// executor; ended by CR it is reported unhandled.
TEST(WritePattern, RefusedCommitIsReportedByHowTheCommandEnded) {
  auto h = MakeLanguage();
  struct Log : UndefinedCommandExecutor {
    bool Execute(char const* token, unsigned length, InputStream&, OutputStream&) override {
      seen += std::string(token, length) + "|";
      return true;
    }
    std::string seen;
  } executor;
  h->evaluator.SetUndefinedCommandExecutor(executor);
  CountingObserver unhandled;
  h->evaluator.UnhandledSubject().Push(unhandled);
  CountingObserver refuse;
  refuse.answer = false;
  h->T().level.Push(refuse);
  h->Run("\x1b[C3642\r");  // completes at its second digit
  EXPECT_EQ(executor.seen, "42||");
  EXPECT_EQ(unhandled.calls, 0);
  h->Run("\x1b[C36Q4\r");  // ended by the CR
  EXPECT_EQ(executor.seen, "42||");
  EXPECT_EQ(unhandled.calls, 1);
  EXPECT_EQ(h->Bank(0).level, 5);
  for (unsigned b = 0; b < 8; ++b) EXPECT_EQ(h->Bank(b).uart.timeout, 100) << b;
}

TEST(WritePattern, ValuesFromParametersAndDefaults) {
  auto h = MakeLanguage();
  CountingObserver code39;
  h->T().read.code39.Push(code39);
  h->Run("\x1b" "B2\r\x1b" "B2\r");
  EXPECT_EQ(code39.calls, 2);  // notified although the second write changes nothing

  h->Run("\x1b[C3642\r");
  EXPECT_EQ(h->Bank(0).level, 42);
  for (unsigned b = 0; b < 8; ++b) EXPECT_EQ(h->Bank(b).uart.timeout, 420) << b;

  h->Run("\x1b[DMPQ0Q0Q1\r");
  EXPECT_TRUE(h->Bank(0).read.ean13);
  h->Run("\x1b[DMPQ0Q0Q0\r");
  EXPECT_FALSE(h->Bank(0).read.ean13);

  h->Run("\x1bK8\r\x1bX0\r");  // back to the factory defaults
  EXPECT_EQ(h->Bank(0).level, 5);
  for (unsigned b = 0; b < 8; ++b) EXPECT_EQ(h->Bank(b).uart.baud_rate, 9600u) << b;
}

TEST(WritePattern, BankChangesSwitchAfterTheCommit) {
  auto h = MakeLanguage();
  h->Bank(3).level = 9;
  CountingObserver level;
  h->T().level.Push(level);
  h->Run("\x1b[BRA03\r");
  EXPECT_EQ(h->Manager().GetBank(), 3);
  EXPECT_EQ(level.calls, 1);  // differs between banks 0 and 3
  h->Run("\x1b[X/0\r");  // would set bank 8
  EXPECT_EQ(h->Manager().GetBank(), 3);
  for (unsigned b = 0; b < 8; ++b) EXPECT_EQ(h->Bank(b).bank, 3u) << b;
}

TEST(WritePattern, FamiliesNotBuiltYetFail) {
  auto h = MakeLanguage();
  struct Refuser : UndefinedCommandExecutor {
    bool Execute(char const* token, unsigned length, InputStream&, OutputStream&) override {
      seen += std::string(token, length) + "|";
      return false;
    }
    std::string seen;
  } executor;
  h->evaluator.SetUndefinedCommandExecutor(executor);
  h->Run("\x1b" "B3\r\x1bJ0\r\x1b*4\r");  // fixed row absent, composite, other share
  EXPECT_EQ(executor.seen, "B3||J0||*4||");
}

}  // namespace
}  // namespace universal_command_test
}  // namespace zarn_configuration
