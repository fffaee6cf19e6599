#pragma once
// The write pattern of the setting executors as data: a command is a row of steps, each writing one
// setting in the banked (B) or no-bank (NB) form, in the row's order. The executors that only set
// values are rows of such a table; executors with logic of their own call ExecuteWrites too.
#include <cstdint>

#include "settings/settings.h"

namespace zarn_configuration {

class CommonUniversalCommand;

enum class WriteForm : std::uint8_t { kBanked, kNoBank };

enum class ValueSource : std::uint8_t {
  kConstant,          // the step's constant (an enumeration by its number)
  kParameter,         // parameter n's number, narrowed to the setting's width
  kParameterNonZero,  // true when parameter n's number (low 32 bits) is not zero
  kParameterTimes10,  // ten times parameter n's number
  kNegatedParameter,  // minus parameter n's number, in the setting's width
  kFactoryDefault,    // the setting's value in the comparison (factory-default) image
};

// Reaches a setting from the root of the tree (a fixed member, never a looked-up path).
using SettingAccessor = CommonPropertyHandle const& (*)(CommonPropertyHandle& root);

struct WriteStep {
  SettingAccessor setting;
  WriteForm form;
  ValueSource source;
  std::uint8_t parameter;  // counted from 0
  std::uint64_t constant;
};

struct WriteRow {
  std::uint32_t code;
  std::uint32_t subId;
  WriteStep const* steps;
  unsigned count;
};

// A sorted table of rows, looked up by code and sub-id.
struct WriteTable {
  WriteRow const* rows;
  unsigned count;
  WriteRow const* Find(std::uint32_t code, std::uint32_t subId) const;
};

// Performs the steps in order, each write complete before the next; false (the command fails) when
// a write could not be recorded.
bool ExecuteWrites(CommonPropertyHandle& root, CommonUniversalCommand const& command, WriteStep const* steps,
                   unsigned count);

// The rows of the fixed-value commands of this library.
WriteTable const& FixedValueRows();

}  // namespace zarn_configuration
