/*
 * Checks the grammar tables against the command that interprets them, deriving most expectations
 * from the tables and pinning a few by hand. The dispatch tests send pairs of code and sub-id and
 * read from the command's reached list which table entry ran, so the list has to be cleared
 * between pairs. The schema tests start a fresh command for each probe, type the sub-id, fill the
 * earlier parameters, feed one boundary value and finish. A probe gives two answers, input
 * accepted and executor run, because some errors are refused at the character and others only at
 * the end.
 */
#include "commands/command_grammar.h"

#include <gtest/gtest.h>

#include <string>

#include "recording_command.h"

namespace zarn_configuration {
namespace command_grammar_test {
namespace {

using testing_support::Code;
using testing_support::RecordingCommand;

std::string Describe(DispatchEntry const& e) {
  char buffer[40];
  // Two 32-bit values give at most 29 characters and the terminator, so the buffer of 40 is never
  // filled.
  std::snprintf(buffer, sizeof buffer, "code %08X sub-id %X", e.code, e.subId);
  return buffer;
}

TEST(Dispatch, EveryPairReachesItsOwnExecutor) {
  unsigned count = 0;
  DispatchEntry const* table = DispatchTable(count);
  RecordingCommand command;
  for (unsigned i = 0; i < count; ++i) {
    command.reached.clear();
    bool const ran = command.Dispatch(table[i].code, table[i].subId);
    if (table[i].family == ExecutorFamily::kNoExecutor) {
      EXPECT_FALSE(ran) << Describe(table[i]);
      EXPECT_TRUE(command.reached.empty());
      continue;
    }
    EXPECT_TRUE(ran) << Describe(table[i]);
    ASSERT_EQ(command.reached.size(), 1u);
    // Comparing addresses, not fields, proves that this very table row ran and not another row
    // with the same contents.
    EXPECT_EQ(command.reached[0], &table[i]) << Describe(table[i]);
    // A code without sub-ids runs the same executor whatever sub-id value it is given.
    if (FindSubIdSchema(table[i].code) == nullptr) {
      command.reached.clear();
      EXPECT_TRUE(command.Dispatch(table[i].code, 0x4));
      ASSERT_EQ(command.reached.size(), 1u);
      EXPECT_EQ(command.reached[0], &table[i]);
    }
  }
}

TEST(Dispatch, AllowedSubIdsAndDispatchAgree) {
  unsigned count = 0;
  SubIdSchema const* schemas = SubIdTable(count);
  for (unsigned i = 0; i < count; ++i) {
    for (unsigned k = 0; k < schemas[i].allowedCount; ++k) {
      // An entry is all that is asked for; its family may still be kNoExecutor, in which case the
      // pair is allowed but runs nothing.
      EXPECT_NE(FindDispatchEntry(schemas[i].code, schemas[i].allowed[k]), nullptr)
          << std::hex << schemas[i].code << " " << schemas[i].allowed[k];
    }
  }
}

TEST(Dispatch, PairsWithoutExecutor) {
  RecordingCommand command;
  struct Case {
    char const* code;
    char const* subId;
  };
  // Near misses stand beside unknown codes: DMP runs with the sub-ids 00 and 02 but not with a
  // lone 0, and AG runs with 01 but not with 02.
  Case const cases[] = {{"ABCD", ""}, {"XYZ", ""}, {"DMP", "0"}, {"EHM", ""}, {"EGO", "1"}, {"YA", ""},
                        {"EHQ", "3"}, {"AG", "02"}, {"C22", ""}, {"$a", ""}};
  for (Case const& c : cases) {
    EXPECT_FALSE(command.Dispatch(Code(c.code), EncodeSubId(c.subId))) << c.code << " " << c.subId;
  }
  EXPECT_TRUE(command.reached.empty());
  // The omitted sub-id and the sub-id 0 are different executors.
  EXPECT_TRUE(command.Dispatch(Code("DE9"), 0));
  // Each digit is stored as its value plus 3, so a typed 0 becomes 0x3 and stays distinct from no
  // sub-id at all, which is 0.
  EXPECT_TRUE(command.Dispatch(Code("DE9"), EncodeSubId("0")));
  ASSERT_EQ(command.reached.size(), 2u);
  EXPECT_NE(command.reached[0], command.reached[1]);
  EXPECT_EQ(command.reached[1]->subId, 0x3u);
}

// Types the digits of a sub-id, so a command reaches its parameters.
void StartPair(RecordingCommand& command, DispatchEntry const& entry) {
  command.ExecuteMainCommand(entry.code);
  std::uint32_t digits[8];
  unsigned n = 0;
  // The lowest four bits hold the last digit, so the digits come out backwards and the next loop
  // sends them from the end. For 0x34 this stores '1', then '0', and the command receives 01.
  for (std::uint32_t s = entry.subId; s != 0; s >>= 4) digits[n++] = (s & 0xF) - 3 + '0';
  while (n > 0) command.Digit(static_cast<char>(digits[--n]));
}

// Fills parameters 0..i-1 with their lowest value.
void FillBefore(RecordingCommand& command, ParameterSchema const& schema, unsigned i) {
  for (unsigned k = 0; k < i; ++k) {
    ParameterShape const& p = schema.parameters[k];
    if (p.text) {
      command.Text(std::string(p.minimumCount, 'a'));
    } else {
      command.Number(static_cast<unsigned long long>(p.minimumValue));
    }
  }
}

std::string Padded(long long value, unsigned digits) {
  // Pads on the left and never cuts: 1 with four digits becomes 0001, while a value that is
  // already longer is returned as it is.
  std::string text = std::to_string(value);
  while (text.size() < digits) text.insert(text.begin(), '0');
  return text;
}

// For every code that takes parameters: the limits of every parameter's counts and range.
TEST(Schemas, BoundariesOfEveryParameter) {
  unsigned count = 0;
  DispatchEntry const* table = DispatchTable(count);
  unsigned pairs = 0;
  for (unsigned e = 0; e < count; ++e) {
    ParameterSchema const* schema = FindParameterSchema(table[e].code, table[e].subId);
    if (schema == nullptr) continue;
    ++pairs;
    for (unsigned i = 0; i < schema->count; ++i) {
      ParameterShape const& p = schema->parameters[i];
      bool const last = i + 1 == schema->count;
      bool laterOptional = true;
      // Starts at i itself, so it is true only if this parameter and all after it may be left out.
      // That is exactly when a command finished here, with nothing fed, should still run.
      for (unsigned k = i; k < schema->count; ++k) laterOptional = laterOptional && schema->parameters[k].minimumCount == 0;
      std::string const where = Describe(table[e]) + " parameter " + std::to_string(i);
      // Each probe gets its own command, because a refused value drops the state and would spoil
      // the next one. The pair returned is input accepted, then executor run.
      auto run = [&](auto&& feed) {
        RecordingCommand command;
        StartPair(command, table[e]);
        FillBefore(command, *schema, i);
        bool const accepted = feed(command);
        bool const ran = command.Finish(accepted);
        return std::make_pair(accepted, ran);
      };
      // No value at all.
      EXPECT_EQ(run([](RecordingCommand&) { return true; }).second, laterOptional) << where;
      if (p.text) {
        std::string const atMinimum(p.minimumCount, 'x');
        std::string const atMaximum(p.maximumCount, 'x');
        EXPECT_TRUE(run([&](RecordingCommand& c) { return c.Digits(atMinimum.c_str()); }).first) << where;
        EXPECT_TRUE(run([&](RecordingCommand& c) { return c.Digits(atMaximum.c_str()); }).first) << where;
        // Characters below the minimum are accepted as they come; the shortage shows only when the
        // command finishes, so the second answer is the one to look at.
        if (p.minimumCount > 0) {
          std::string const below(p.minimumCount - 1, 'x');
          EXPECT_FALSE(run([&](RecordingCommand& c) { return c.Digits(below.c_str()); }).second) << where;
        }
        // Before the last parameter, one character too many would simply open the next parameter,
        // so the upper limit can only be seen on the last one.
        if (last) {
          std::string const above(p.maximumCount + 1, 'x');
          EXPECT_FALSE(run([&](RecordingCommand& c) { return c.Digits(above.c_str()); }).first) << where;
        }
        continue;
      }
      // Number tokens at and around the range.
      EXPECT_TRUE(run([&](RecordingCommand& c) { return c.Number(p.minimumValue); }).first) << where;
      EXPECT_TRUE(run([&](RecordingCommand& c) { return c.Number(p.maximumValue); }).first) << where;
      EXPECT_FALSE(run([&](RecordingCommand& c) { return c.Number(p.maximumValue + 1); }).first) << where;
      if (p.minimumValue > 0) {
        EXPECT_FALSE(run([&](RecordingCommand& c) { return c.Number(p.minimumValue - 1); }).first) << where;
      }
      // Typed digits: the most digits complete the parameter, fewer than the least fail it.
      unsigned const most = p.maximumCount;
      // Guarantees that Padded returns exactly the maximum number of digits, which the probes
      // below depend on.
      ASSERT_LE(std::to_string(p.minimumValue).size(), most) << where;
      std::string const full = Padded(p.minimumValue, most);
      EXPECT_TRUE(run([&](RecordingCommand& c) { return c.Digits(full.c_str()); }).first) << where;
      if (p.minimumCount > 1 || (p.minimumCount == 1 && laterOptional)) {
        // Dropping one leading character leaves one digit too few: a lowest value of 1 with a
        // minimum of three digits gives 001, then 01.
        std::string const few = Padded(p.minimumValue, p.minimumCount).substr(1);
        EXPECT_FALSE(run([&](RecordingCommand& c) { return c.Digits(few.c_str()); }).second) << where;
      }
      if (last) {
        std::string const over = full + "0";
        EXPECT_FALSE(run([&](RecordingCommand& c) { return c.Digits(over.c_str()); }).first) << where;
      }
    }
  }
  // Entries without a schema are skipped silently, so a lookup that found nothing would let the
  // loop pass. The fixed total catches that.
  EXPECT_EQ(pairs, 327u);
}

TEST(Schemas, PinnedCases) {
  struct Case {
    char const* code;
    char const* subId;
    char const* typed;      // parameter characters, one by one
    long long number;       // a number token instead, when typed is null
    bool accepted;
    bool runs;
    long long value;        // the first parameter's number when it runs
  };
  // DKH refuses 8001 at its fourth digit, which completes the parameter, but accepts a lone 0,
  // which leaves it open and fails at the end. For DMP the sub-id decides the range: 2 runs after
  // 02 and is refused after 00.
  Case const cases[] = {
      {"DKH", "", "8001", 0, false, false, 0},
      {"DKH", "", "0", 0, true, false, 0},
      {"DKH", "", nullptr, 8000, true, true, 8000},
      {"DKH", "", "", 0, true, true, 65535},  // omitted: the initial number, unchecked
      {"DA1", "", "", 0, true, true, 65535},
      {"DB1", "", "", 0, true, true, 1},
      {"E8W", "", "", 0, true, true, 3},
      {"C35", "", "", 0, true, false, 0},
      {"X16", "", "", 0, true, false, 0},
      {"X16", "", "a", 0, true, true, 0},
      {"X16", "", "ab", 0, false, false, 0},
      {"DMP", "02", "1", 0, false, false, 0},
      {"DMP", "02", "2", 0, true, true, 2},
      {"DMP", "00", "1", 0, true, true, 1},
      {"DMP", "00", "2", 0, false, false, 0},
      {"BRA", "", "07", 0, true, true, 7},
      {"BRA", "", "08", 0, false, false, 0},
  };
  for (Case const& c : cases) {
    RecordingCommand command;
    command.Main(c.code);
    command.Digits(c.subId);
    bool const accepted = c.typed != nullptr ? command.Digits(c.typed) : command.Number(c.number);
    EXPECT_EQ(accepted, c.accepted) << c.code << " " << (c.typed ? c.typed : "#");
    bool const ran = command.Finish(accepted);
    EXPECT_EQ(ran, c.runs) << c.code << " " << (c.typed ? c.typed : "#");
    if (c.runs && ran) {
      EXPECT_EQ(command.Parameter(0).Number(), c.value) << c.code;
    }
  }
  // ED0 takes 512 characters one by one and refuses a 513th.
  RecordingCommand command;
  command.Main("ED0");
  EXPECT_TRUE(command.Digits(std::string(512, 'z').c_str()));
  EXPECT_FALSE(command.Digit('z'));
}

}  // namespace
}  // namespace command_grammar_test
}  // namespace zarn_configuration
