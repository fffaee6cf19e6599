#pragma once
// The composite executors over the reader's settings tree: commands that select, reset, preset or
// directly input a group of settings in one transaction.
#include <cstdint>

#include "commands/universal_command.h"

namespace zarn_configuration {

// Runs the composite executor of a code and sub-id inside the running command; false when it
// refuses or the pair has none.
bool ExecuteCompositeCommand(UniversalCommand& command, std::uint32_t code, std::uint32_t subId);

// Whether a pair of code and sub-id has a composite executor (for checks of the dispatch).
bool HasCompositeExecutor(std::uint32_t code, std::uint32_t subId);

// Hooks the composite executors into a command set built over the reader's tree; the simple ones
// are installed beside them with InstallSimpleExecutors.
void InstallCompositeExecutors(UniversalCommand& command);

}  // namespace zarn_configuration
