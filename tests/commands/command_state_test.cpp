#include "commands/command_state.h"

#include <gtest/gtest.h>

#include "recording_command.h"

namespace zarn_configuration {
namespace command_state_test {
namespace {

using testing_support::Code;
using testing_support::RecordingCommand;

TEST(SubIdEncoding, DigitsPlusThree) {
  EXPECT_EQ(EncodeSubId(""), 0u);
  EXPECT_EQ(EncodeSubId("0"), 0x3u);
  EXPECT_EQ(EncodeSubId("00"), 0x33u);
  EXPECT_EQ(EncodeSubId("01"), 0x34u);
  EXPECT_EQ(EncodeSubId("10"), 0x43u);
  EXPECT_EQ(EncodeSubId("2102"), 0x5435u);
}

TEST(ParameterReaderTest, NumericDigitsRangeAndDefault) {
  ParameterReader r;
  r.Initialize(0, 4, false, 0, 65535, 65535);
  EXPECT_TRUE(r.EndReading());
  EXPECT_EQ(r.Number(), 65535);  // no digit keeps the initial number

  r.Initialize(0, 4, false, 0, 65535, 65535);
  EXPECT_TRUE(r.Read('7'));
  EXPECT_TRUE(r.EndReading());
  EXPECT_EQ(r.Number(), 7);

  r.Initialize(1, 2, false, 0, 99, 0);
  EXPECT_FALSE(r.SetNumber(123));  // a number token fills the reader and is checked at once
  EXPECT_TRUE(r.IsComplete());

  r.Initialize(0, 4, false, 0, 9999, 0);
  EXPECT_TRUE(r.Read(0x41));  // "0A" is not checked as a digit: adds 17
  EXPECT_EQ(r.Number(), 17);
  EXPECT_FALSE(r.Read('-'));  // a minus sign only first and only with a sign
  EXPECT_EQ(r.Count(), 1u);
}

TEST(ParameterReaderTest, SignedDigits) {
  ParameterReader r;
  r.Initialize(0, 3, true, -99, 99, 0);
  EXPECT_TRUE(r.Read('-'));
  EXPECT_TRUE(r.Read('4'));
  EXPECT_TRUE(r.Read('2'));
  EXPECT_TRUE(r.IsComplete());
  EXPECT_EQ(r.Number(), -42);
}

TEST(ParameterReaderTest, TextIgnoresCountLimitsButNotStorage) {
  ParameterReader r;
  r.Initialize(0, 4);
  EXPECT_TRUE(r.SetString("ABCDEF", 6));
  EXPECT_EQ(r.Count(), 6u);
  EXPECT_EQ(r.Number(), 0);

  r.Initialize(0, 4);
  EXPECT_TRUE(r.Read('1'));
  EXPECT_TRUE(r.SetString("a\xAD", 2));
  ASSERT_EQ(r.Count(), 3u);
  EXPECT_EQ(r.Values()[0], 0x31);
  EXPECT_EQ(r.Values()[1], 0x61);
  EXPECT_EQ(r.Values()[2], -83);  // a high byte of a text is widened as signed

  // A text that would pass the 2,048 stored values is refused, not cut.
  std::string const big(ParameterReader::kCapacity, 'x');
  r.Initialize(0, 512);
  EXPECT_TRUE(r.Read('y'));
  EXPECT_FALSE(r.SetString(big.data(), static_cast<unsigned>(big.size())));
  EXPECT_EQ(r.Count(), 1u);
  r.Initialize(0, 512);
  EXPECT_TRUE(r.SetString(big.data(), static_cast<unsigned>(big.size())));
  EXPECT_EQ(r.Count(), ParameterReader::kCapacity);
}

TEST(ParameterReaderTest, EndReadingChecksCounts) {
  ParameterReader r;
  r.Initialize(1, 4, false, 1, 8000, 65535);
  EXPECT_FALSE(r.EndReading());  // too few digits
  r.Initialize(1, 4, false, 1, 8000, 65535);
  r.Read('0');
  EXPECT_FALSE(r.EndReading());  // out of range
  r.Initialize(1, 1);
  r.SetString("ab", 2);
  EXPECT_FALSE(r.EndReading());  // a text above its count fails where it is checked
}

// The command state over the real grammar.
struct SubIdCase {
  char const* code;
  char const* digits;
  bool end;                // still open after the digits (ended by the end of the command)
  bool accepted;           // every digit was accepted
  bool runs;               // the executor is reached
  char const* subId;       // the sub-id it runs with
};

TEST(CommandStateTest, SubIds) {
  SubIdCase const cases[] = {
      {"AG", "01", false, true, true, "01"},
      {"AG", "", true, true, true, ""},
      {"AG", "22", true, false, false, ""},
      {"DE4", "10", false, true, true, "10"},
      {"DE4", "19", true, false, false, ""},
      {"DLT", "5", true, false, false, ""},
      {"DPK", "09", false, true, true, "09"},
      {"DPK", "1", true, true, true, ""},  // the unfinished digit is dropped
      {"C21", "9", false, true, true, "9"},
      {"C21", "", true, true, true, ""},
      {"C22", "", true, true, false, ""},
      {"+I", "2", true, false, false, ""},
      {"EHM", "1", true, true, false, ""},  // 1 alone is not allowed, 01 is
      {"EHM", "01", false, true, true, "01"},
      {"DE9", "", true, true, true, ""},
      {"DE9", "0", false, true, true, "0"},
      {"DMP", "0", true, true, false, ""},
      {"EGO", "1", false, true, false, "1"},  // accepted, but no executor
      // Slot digits: a longer allowed sub-id is read on to the longest match.
      {"DPQ", "01", true, true, true, "01"},
      {"DPQ", "0102", false, true, true, "0102"},
      {"DPQ", "2104", false, true, true, "2104"},
      {"DPR", "0209", true, false, false, ""},
      {"DPR", "1209", false, true, true, "1209"},
      {"DPR", "20", true, true, true, "20"},
      {"DPR", "2002", false, true, true, "2002"},
      {"DPR", "21", true, true, true, "21"},
  };
  for (SubIdCase const& c : cases) {
    RecordingCommand command;
    command.Main(c.code);
    bool const accepted = command.Digits(c.digits);
    EXPECT_EQ(command.IsCompleted(), !c.end || !accepted) << c.code << " " << c.digits;
    command.Finish(accepted);
    EXPECT_EQ(accepted, c.accepted) << c.code << " " << c.digits;
    ASSERT_EQ(command.reached.size(), c.runs ? 1u : 0u) << c.code << " " << c.digits;
    if (c.runs) {
      EXPECT_EQ(command.reached[0]->code, Code(c.code));
      EXPECT_EQ(command.reached[0]->subId, EncodeSubId(c.subId)) << c.code << " " << c.digits;
    }
  }
}

TEST(CommandStateTest, CompletionAndRefusal) {
  RecordingCommand command;
  EXPECT_TRUE(command.IsCompleted());  // nothing started yet

  command.Main("Z2");  // no sub-id, no parameters: complete at once
  EXPECT_TRUE(command.IsCompleted());
  EXPECT_FALSE(command.Digit('1'));  // nothing takes a parameter

  command.Main("C32");  // one digit 0-9
  EXPECT_FALSE(command.IsCompleted());
  EXPECT_TRUE(command.Digit('1'));
  EXPECT_TRUE(command.IsCompleted());
  EXPECT_FALSE(command.Digit('2'));
  EXPECT_TRUE(command.End());
  EXPECT_EQ(command.Parameter(0).Number(), 1);

  command.Main("AG");
  EXPECT_FALSE(command.Number(1));  // a sub-id takes digit codes only
  EXPECT_FALSE(command.Digit('A'));  // refused, the sub-id stays open
  EXPECT_FALSE(command.IsCompleted());

  command.Main("C36");  // 1 to 2 digits, 0 to 99
  EXPECT_FALSE(command.Number(123));
  EXPECT_EQ(command.ParameterCount(), 0u);  // the command is dropped
  EXPECT_TRUE(command.IsCompleted());
  EXPECT_FALSE(command.Digit('1'));

  command.Main("ED0");
  EXPECT_TRUE(command.Text("abc"));
  EXPECT_TRUE(command.End());
  EXPECT_EQ(command.Parameter(0).Count(), 3u);

  command.Main("XYZ");  // no command at all: complete without sub-id and parameters
  EXPECT_TRUE(command.IsCompleted());
  command.reached.clear();
  EXPECT_FALSE(command.End());
  EXPECT_TRUE(command.reached.empty());
}

TEST(CommandStateTest, HandDrivenSteps) {
  RecordingCommand command;
  command.Main("DC1");  // two parameters of 0-4 digits
  EXPECT_TRUE(command.ReadParameters('5'));
  EXPECT_TRUE(command.ReadNumbers(7000));  // completes the first
  EXPECT_TRUE(command.ReadParameters('3'));
  EXPECT_TRUE(command.ReadBreak());
  EXPECT_EQ(command.Parameter(0).Number(), 7000);
  EXPECT_EQ(command.Parameter(1).Number(), 3);
  EXPECT_FALSE(command.ReadStrings("x", 1));
  bool settled = false;
  EXPECT_FALSE(command.ReadSubIds('1', settled));
}

}  // namespace
}  // namespace command_state_test
}  // namespace zarn_configuration
