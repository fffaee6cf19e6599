/*
 * Runs the write steps of a command against the settings tree, in order. Each step's accessor
 * picks a setting under the root, and its source gives either a number derived from the command's
 * parameters or the setting's own default bytes.
 */
#include "commands/write_pattern.h"

#include "commands/command_state.h"
#include "commands/command_tables.h"
#include "commands/setters.h"

namespace zarn_configuration {

WriteRow const* WriteTable::Find(std::uint32_t code, std::uint32_t subId) const {
  // Relies on the rows being sorted by code, then sub-id.
  return FindSorted(rows, count, code, subId);
}

namespace {

unsigned long long StepValue(CommonUniversalCommand const& command, WriteStep const& step) {
  unsigned long long const number =
      step.source == ValueSource::kConstant || step.source == ValueSource::kFactoryDefault
          ? 0
          : static_cast<unsigned long long>(command.Parameter(step.parameter).Number());
  switch (step.source) {
    case ValueSource::kConstant:
      return step.constant;
    case ValueSource::kParameter:
      return number;
    case ValueSource::kParameterNonZero:
      // Only the low 32 bits count, so 0x100000000 gives 0.
      return (number & 0xFFFFFFFFu) != 0 ? 1 : 0;
    case ValueSource::kParameterTimes10:
      return number * 10;
    case ValueSource::kNegatedParameter:
      // Unsigned wraparound: 5 becomes 2^64 - 5, the bit pattern of -5.
      return 0 - number;
    case ValueSource::kFactoryDefault:
      break;  // copied as bytes
  }
  return 0;
}

}  // namespace

bool ExecuteWrites(CommonPropertyHandle& root, CommonUniversalCommand const& command, WriteStep const* steps,
                   unsigned count) {
  for (unsigned i = 0; i < count; ++i) {
    CommonPropertyHandle const& setting = steps[i].setting(root);
    bool const noBank = steps[i].form == WriteForm::kNoBank;
    if (steps[i].source == ValueSource::kFactoryDefault) {
      if (!WriteBytes(setting, noBank, setting.CalcTempDefaultAddress(setting.Address()))) return false;
      continue;
    }
    // A failure ends the run; steps already written are not undone here.
    if (!WriteValue(setting, noBank, StepValue(command, steps[i]))) return false;
  }
  return true;
}

}  // namespace zarn_configuration
